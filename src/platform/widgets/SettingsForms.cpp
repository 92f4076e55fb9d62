/*
 * Helpers the edit dialogs use to lay out and wire their controls, plus ShownControls, which tells
 * a user's edits apart from the values a record put on the controls. Remember should run once the
 * record is shown: it stores each combo box, check box and line edit's state as a string, and it
 * watches combo activations. Changed and Chosen compare the controls against that snapshot. A
 * later Remember replaces the snapshot and its connections, and the destructor drops the
 * connections.
 */
#include "platform/widgets/SettingsForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace SettingsForms {

void FillCombo(QComboBox* combo, const QStringList& items) {
    // The blocker stays in force until the function returns, so clear, addItems and the final
    // setCurrentIndex(-1) all stay silent.
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
}

void AddRow(QGridLayout* grid, int row, int column, QLabel* label, QWidget* control) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);
    // Each logical column takes two grid columns, caption then control: column 1 puts the caption
    // in grid column 2 and the control in 3.
    grid->addWidget(label, row, column * 2);
    grid->addWidget(control, row, column * 2 + 1);
}

QHBoxLayout* AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    ok = new QPushButton(dialog);
    ok->setObjectName(QStringLiteral("CommandOK"));
    cancel = new QPushButton(dialog);
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    // Enter moves between the controls; it never presses a button by default.
    for (QPushButton* button : {ok, cancel}) {
        // In a QDialog a push button is autoDefault, so it would become the default button when
        // focused; turning that off keeps Enter from pressing it.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    layout->addLayout(row);
    // Only Cancel is connected here; OK is left for the caller to wire.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

void SetTabOrder(const QList<QWidget*>& order) {
    // Starting at 1 chains each widget to the one before it; a list of fewer than two widgets sets
    // nothing.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

namespace {
class SelectAllFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // The cast holds because SelectAllOnFocus installs this filter only on line edits.
            auto* box = static_cast<QLineEdit*>(watched);
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        // Returning false lets the box handle the focus event as usual.
        return false;
    }
};
} // namespace

bool FocusMovedWithinWindow(const QEvent* event, std::initializer_list<const QWidget*> clickedButtons) {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    // Window activation and popups opening or closing are not moves between controls.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    // A keyboard focus change always counts. A mouse focus change counts unless
    // QApplication::focusWidget() is one of clickedButtons, so an empty list makes every click
    // count.
    return reason != Qt::MouseFocusReason || std::find(clickedButtons.begin(), clickedButtons.end(),
                                                       QApplication::focusWidget()) == clickedButtons.end();
}

void SelectAllOnFocus(QLineEdit* box) {
    // The filter is a child of the box and goes away with it.
    box->installEventFilter(new SelectAllFilter(box));
}

void KeepPlaceWhenHidden(QWidget* control) {
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control->setSizePolicy(policy);
}

int TitleBarWidth(const QWidget* window) {
    // The window manager draws the title bold in a font of its own, which the program does not
    // know: the program's font or the window's, whichever is wider, stands in for it. Beside the
    // title sit the window's icon and three buttons.
    int title = 0;
    // Each font is a copy, so setBold changes neither the application's font nor the window's.
    for (QFont font : {QApplication::font(), window->font()}) {
        font.setBold(true);
        title = std::max(title, QFontMetrics(font).horizontalAdvance(window->windowTitle()));
    }
    // For example, a bold title 200 px wide gives 340.
    return title + kTitleBarExtras;
}

void RoomForTitle(QWidget* dialog) {
    // A larger minimum width that is already set is kept.
    dialog->setMinimumWidth(std::max(dialog->minimumWidth(), TitleBarWidth(dialog)));
}

namespace {
QString ShownState(const QWidget* control) {
    // Index and text together, so an edited text in an editable combo also counts as a change.
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return QString::number(combo->currentIndex()) + QLatin1Char('\n') + combo->currentText();
    if (const auto* box = qobject_cast<const QCheckBox*>(control))
        return QString::number(box->checkState());
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    return QString();
}
} // namespace

ShownControls::~ShownControls() {
    // The connections' lambdas hold this, so they must go before the object does.
    StopWatching();
}

void ShownControls::StopWatching() {
    for (const QMetaObject::Connection& c : Watching)
        QObject::disconnect(c);
    Watching.clear();
}

void ShownControls::Remember(const QWidget* dialog) {
    StopWatching();
    Shown.clear();
    Picked.clear();
    // findChildren searches all descendants, not only direct children.
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        // activated fires when the user picks an item, even the one already current;
        // setCurrentIndex from code does not raise it.
        if (auto* combo = qobject_cast<QComboBox*>(control))
            Watching << QObject::connect(combo, &QComboBox::activated, combo,
                                         [this, combo] { Picked.insert(combo); });
        else if (!qobject_cast<QCheckBox*>(control) && !qobject_cast<QLineEdit*>(control))
            continue;
        Shown.insert(control, ShownState(control));
    }
}

bool ShownControls::Changed(std::initializer_list<const QWidget*> controls) const {
    for (const QWidget* control : controls) {
        const auto shown = Shown.constFind(control);
        // A control that was never remembered counts as changed; an empty list gives false.
        if (shown == Shown.constEnd() || *shown != ShownState(control) || Picked.contains(control))
            return true;
    }
    return false;
}

bool ShownControls::Chosen(const QWidget* control) const {
    const auto* list = qobject_cast<const QComboBox*>(control);
    // A combo left at index -1 never gives a value, even when changed; for other controls Chosen
    // is the same as Changed.
    return Changed({control}) && (!list || list->currentIndex() >= 0);
}

} // namespace SettingsForms
