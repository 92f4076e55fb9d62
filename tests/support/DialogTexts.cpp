#include "support/DialogTexts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>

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
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text().isEmpty())
            bad << button->objectName();
    // Items are found by their text, so two equal items of one list would show the wrong one.
    for (QComboBox* combo : dialog->findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).trimmed().isEmpty() || combo->itemText(i).startsWith(QLatin1Char(' ')) ||
                combo->findText(combo->itemText(i), Qt::MatchExactly | Qt::MatchCaseSensitive) != i)
                bad << combo->objectName() + QLatin1Char('/') + QString::number(i);
    return bad;
}
