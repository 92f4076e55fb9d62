#include "support/DialogTexts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

QStringList MissingDialogTexts(const QDialog* dialog, const QStringList& exempt) {
    QStringList bad;
    if (dialog->windowTitle().isEmpty())
        bad << QStringLiteral("title");
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text().isEmpty() && !exempt.contains(label->objectName()))
            bad << label->objectName();
    for (QGroupBox* box : dialog->findChildren<QGroupBox*>())
        if (box->title().isEmpty() && !exempt.contains(box->objectName()))
            bad << box->objectName();
    // The program's buttons have names; Qt's own (a table's corner, a tab bar's arrows) have
    // no caption to check.
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text().isEmpty() && !button->objectName().isEmpty() && !qobject_cast<QToolButton*>(button) &&
            !exempt.contains(button->objectName()))
            bad << button->objectName();
    // Items are found by their text, so two equal items of one list would show the wrong one.
    for (QComboBox* combo : dialog->findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).trimmed().isEmpty() || combo->itemText(i).startsWith(QLatin1Char(' ')) ||
                combo->findText(combo->itemText(i), Qt::MatchExactly | Qt::MatchCaseSensitive) != i)
                bad << combo->objectName() + QLatin1Char('/') + QString::number(i);
    return bad;
}
