#pragma once
// In-place editors laid over the cells of a table, one cell open at a time. The open cell may
// have no editor (a column that offers none). Whatever hides the open editor ends its edit:
// the cell is committed once and afterwards no cell is open. Scrolling the table or resizing
// a column ends the edit too, so an editor never stays behind with the text of a cell that
// moved away. The wheel over a list editor scrolls the table, as it does over the other cells,
// instead of stepping through the list. Esc in the open editor ends its edit without a commit:
// the cell keeps the text it had. No key typed into an editor goes on to the table or the
// dialog behind it.
#include "platform/widgets/SettingsForms.h"

#include <QObject>
#include <QString>
#include <functional>

class QTableWidget;
class QWidget;

class GridCellEditors : public QObject {
    Q_OBJECT
public:
    // Stores the open editor's value into the cell (row, column) of the table, in the table's
    // own coordinates. Called only for an open cell with an editor whose value was edited.
    using Commit = std::function<void(int row, int column, QWidget* editor)>;

    GridCellEditors(QTableWidget* table, Commit commit);

    // Makes the editor (a line edit or a combo box) one of the table's, hidden.
    void add(QWidget* editor);
    // Opens the cell: the editor (or none) lies over it, shown, focused, its text selected.
    // The editor's value at this moment counts as unedited.
    void open(QWidget* editor, int row, int column);
    // Commits the open cell and leaves it open (the editor stays where it is).
    void commit();
    // Commits the open cell, hides the editors; no cell is open afterwards.
    void end();
    // The same without the commit (Esc in the editor); Cancelled tells which cell it was.
    void cancel();

    bool isOpen() const { return Row >= 0; }
    int row() const { return Row; }
    int column() const { return Column; }
    QWidget* editor() const { return Editor; }
    // The open editor's value differs from the one it was opened with (or last committed).
    bool edited() const;

signals:
    // The edit of the cell (row, column) in the editor ended without a commit: what the dialog
    // did beside the editor while it was open is to be taken back.
    void Cancelled(int row, int column, QWidget* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideAll();
    // No cell is open afterwards, its editor hidden.
    void close();

    QTableWidget* Table;
    Commit CommitCell;
    QList<QWidget*> Editors;
    QWidget* Editor = nullptr;
    int Row = -1;
    int Column = -1;
    SettingsForms::ShownControls Unedited; // the editors as the open cell showed them
    bool Placing = false;
};
