#pragma once
// The keyboard habits of the program's lists and grids (Qt item views).
#include <QString>
#include <functional>

class QAbstractItemView;

// A Qt item view makes the row whose text starts with what is typed current ("type to find").
// No list of the program does: typing over one moves nothing, so a key never picks another
// row for the next Enter. Every view of the program is made as one of these, for example
// NoTypeToFind<QTableWidget>.
template <class View> class NoTypeToFind : public View {
public:
    using View::View;
    void keyboardSearch(const QString&) override {}
};

// The in-place editors laid over the view's cells (children of its viewport) keep their keys:
// a key an editor leaves unused (typed into a read-only box, an arrow key, Esc) would go on to
// the view, which moves its current cell, and on to the window, where Esc closes a dialog.
// Esc in an editor calls escape instead, which ends that cell's edit.
void KeepEditorKeys(QAbstractItemView* view, std::function<void()> escape);
