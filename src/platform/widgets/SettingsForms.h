#pragma once
// Small building blocks shared by the edit dialogs (settings, signalling, main window).
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QStringList>
#include <initializer_list>

class QBoxLayout;
class QComboBox;
class QDialog;
class QEvent;
class QHBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace SettingsForms {

// Refills a drop-down list without raising its change signal and leaves it without a
// selection, so the first selection made afterwards is seen as a choice.
void FillCombo(QComboBox* combo, const QStringList& items);
// Puts a caption right-aligned beside its control in one row of a grid.
void AddRow(QGridLayout* grid, int row, int column, QLabel* label, QWidget* control);
// The dialog's foot row: OK and Cancel at the right, named for the caption helper; Cancel
// rejects. Returns the row, for buttons the caller puts at its left.
QHBoxLayout* AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);

// Tab (and Enter) visit the controls in the order given, as the dialog shows them.
void SetTabOrder(const QList<QWidget*>& order);

// A focus event (in or out) that is a move between the window's own controls: not the window
// losing or getting back the focus (a message box, another window) nor a list's popup. A click
// on one of the buttons given (which check the boxes themselves) does not count either.
bool FocusMovedWithinWindow(const QEvent* event, std::initializer_list<const QWidget*> clickedButtons = {});

// The box selects its whole text whenever it gets the focus, so typing replaces it.
void SelectAllOnFocus(QLineEdit* box);

// The control keeps its room in the layout while hidden, so showing and hiding it as the user
// edits moves and resizes nothing else.
void KeepPlaceWhenHidden(QWidget* control);
// Pixels a usual title bar takes beside the title: the window's icon and its three buttons.
inline constexpr int kTitleBarExtras = 140;
// The width a window needs for its whole title to show on a usual title bar, the frame's icon
// and buttons beside it.
int TitleBarWidth(const QWidget* window);
// The dialog is at least that wide; call it once the title is set.
void RoomForTitle(QWidget* dialog);

// What a dialog's lists, check boxes and text boxes show once its record is on them. A
// stored value that its control cannot show (outside the list, a text the box does not
// take) is kept on OK as long as the user leaves that control as it was shown.
class ShownControls {
public:
    ShownControls() = default;
    ShownControls(const ShownControls&) = delete;
    ShownControls& operator=(const ShownControls&) = delete;
    ~ShownControls();

    // Remembers every list, check box and text box inside the dialog as it shows now.
    void Remember(const QWidget* dialog);
    // True when one of the controls shows other than it did when remembered, or is a list in
    // which the user picked an item (the one shown included: that is a choice too).
    bool Changed(std::initializer_list<const QWidget*> controls) const;
    // The control gives a value for the record: the user changed it and, for a list, an item
    // shows (a list left empty keeps the stored value).
    bool Chosen(const QWidget* control) const;

private:
    void StopWatching();

    QHash<const QWidget*, QString> Shown;
    QSet<const QWidget*> Picked;
    QList<QMetaObject::Connection> Watching;
};

} // namespace SettingsForms
