#include "platform/widgets/MessageBoxDialog.h"

#include "platform/widgets/SettingsForms.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace MessageBoxDialog {
using namespace MessageBox;

namespace {
QMessageBox::StandardButtons standardButtons(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(Icon icon) {
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Answer show(const QString& text, Buttons buttons, Icon icon, const QString& title) {
    // A long list (the problems of a refused file) would make a box taller than the screen: the
    // box shows its first lines, and all of them in its details.
    constexpr int kShownLines = 12;
    const QStringList lines = text.split(QLatin1Char('\n'));
    const bool long_ = lines.size() > kShownLines + 3;
    const QString shown =
        long_ ? lines.mid(0, kShownLines).join(QLatin1Char('\n')) + QStringLiteral("\n…") : text;
    QMessageBox box(messageIcon(icon), title.isEmpty() ? QCoreApplication::applicationName() : title, shown,
                    standardButtons(buttons), QApplication::activeWindow());
    if (long_)
        box.setDetailedText(text);
    // The box sizes itself to its text and keeps only a little room for its title, so a short
    // message would cut the title beside the frame's icon and buttons: a spacer across the
    // box's grid holds it wide enough.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins margins = grid->contentsMargins();
        grid->addItem(
            new QSpacerItem(SettingsForms::TitleBarWidth(&box) - margins.left() - margins.right(), 0),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return MessageBox::escapeAnswer(buttons);
    }
}

void Install() {
    MessageBox::setPresenter(&MessageBoxDialog::show);
}

} // namespace MessageBoxDialog
