#include "signalling/GridCellEditors.h"

#include "platform/widgets/ItemViewKeys.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>

GridCellEditors::GridCellEditors(QTableWidget* table, Commit commit)
    : QObject(table), Table(table), CommitCell(std::move(commit)) {
    const auto moved = [this] {
        if (!Placing)
            end();
    };
    connect(Table->verticalScrollBar(), &QScrollBar::valueChanged, this, moved);
    connect(Table->horizontalScrollBar(), &QScrollBar::valueChanged, this, moved);
    connect(Table->horizontalHeader(), &QHeaderView::sectionResized, this, moved);
    connect(Table->verticalHeader(), &QHeaderView::sectionResized, this, moved);
    KeepEditorKeys(Table, [this] { cancel(); });
}

void GridCellEditors::add(QWidget* editor) {
    editor->setParent(Table->viewport());
    editor->hide();
    Editors.append(editor);
    if (qobject_cast<QComboBox*>(editor))
        editor->installEventFilter(this);
}

bool GridCellEditors::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return false;
    QCoreApplication::sendEvent(Table->verticalScrollBar(), event);
    return true;
}

bool GridCellEditors::edited() const {
    return Editor && Unedited.Changed({Editor});
}

void GridCellEditors::hideAll() {
    for (QWidget* editor : Editors) {
        // A hidden focused editor would hand the focus on as Tab does, and a table moves its
        // current cell on Tab: the table takes the focus back first.
        if (editor->hasFocus())
            Table->setFocus();
        editor->hide();
    }
}

void GridCellEditors::open(QWidget* editor, int row, int column) {
    hideAll();
    Row = row;
    Column = column;
    Editor = editor;
    if (!editor)
        return;
    const QModelIndex index = Table->model()->index(row, column);
    {
        // Bringing the cell into view is part of opening it, not a scroll that ends the edit.
        Placing = true;
        Table->scrollTo(index);
        Placing = false;
    }
    const QRect cell = Table->visualRect(index);
    // A list keeps its own height, in the middle of the cell; a text box fills the cell.
    if (qobject_cast<QComboBox*>(editor)) {
        const int height = editor->sizeHint().height();
        editor->setGeometry(cell.left(), cell.top() + std::max(0, (cell.height() - height) / 2), cell.width(),
                            height);
    } else
        editor->setGeometry(cell);
    Unedited.Remember(Table->viewport());
    editor->show();
    editor->raise();
    editor->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->selectAll();
}

void GridCellEditors::commit() {
    if (!isOpen() || !edited())
        return;
    CommitCell(Row, Column, Editor);
    Unedited.Remember(Table->viewport());
}

void GridCellEditors::end() {
    // Closed first, so a message shown while committing cannot end the same edit twice.
    const int row = Row;
    const int column = Column;
    QWidget* editor = Editor;
    const bool wasEdited = edited();
    close();
    if (row >= 0 && editor && wasEdited)
        CommitCell(row, column, editor);
}

void GridCellEditors::cancel() {
    const int row = Row;
    const int column = Column;
    QWidget* editor = Editor;
    close();
    if (row >= 0 && editor)
        emit Cancelled(row, column, editor);
}

void GridCellEditors::close() {
    Row = Column = -1;
    Editor = nullptr;
    hideAll();
}
