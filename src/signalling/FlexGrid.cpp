/*
 * Wraps a QTableWidget so that callers address cells in a grid whose row 0 and column 0 are the
 * headers. CellItem maps row 0 to horizontal header items, column 0 to vertical header items and
 * all other cells to body items shifted by one. The corner cell's text and colour live in this
 * class and are drawn by PaintTableCornerText. The constructor gives every header and body cell an
 * item, so the text and colour setters find one for each cell inside the grid.
 */
#include "signalling/FlexGrid.h"

#include "platform/widgets/TableCornerText.h"

#include <QAbstractButton>
#include <QHeaderView>

FlexGrid::FlexGrid(int rows, int cols, QWidget* parent)
    : NoTypeToFind<QTableWidget>(rows - 1, cols - 1, parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setTabKeyNavigation(false);
    for (int c = 0; c < columnCount(); ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem());
    for (int r = 0; r < rowCount(); ++r) {
        setVerticalHeaderItem(r, new QTableWidgetItem());
        for (int c = 0; c < columnCount(); ++c)
            setItem(r, c, new QTableWidgetItem());
    }
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    PaintTableCornerText(this, &CornerText, &CornerColour);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int oldRow, int oldCol) {
        // EnterCell is emitted only when the cell actually changes, not when the current cell is
        // set again.
        if (row != oldRow || col != oldCol)
            emit EnterCell();
    });
    connect(this, &QTableWidget::cellClicked, this, &FlexGrid::Click);
}

QTableWidgetItem* FlexGrid::CellItem(int row, int col) const {
    // For example, (0,2) maps to horizontal header item 1, (3,0) to vertical header item 2 and
    // (3,2) to item(2,1). A position past the end gets null from QTableWidget.
    if (row < 0 || col < 0 || (row == 0 && col == 0))
        return nullptr;
    return row == 0   ? horizontalHeaderItem(col - 1)
           : col == 0 ? verticalHeaderItem(row - 1)
                      : item(row - 1, col - 1);
}

QString FlexGrid::TextMatrix(int row, int col) const {
    if (row == 0 && col == 0)
        return CornerText;
    const QTableWidgetItem* cell = CellItem(row, col);
    return cell ? cell->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    if (row == 0 && col == 0) {
        CornerText = text;
        // The first direct QAbstractButton child is taken to be the corner button; it is repainted
        // so the new text appears at once.
        if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
            corner->update();
    } else if (QTableWidgetItem* cell = CellItem(row, col)) {
        cell->setText(text);
    }
}

void FlexGrid::SetCellForeColor(int row, int col, const QColor& colour) {
    if (row == 0 && col == 0)
        CornerColour = colour;
    else if (QTableWidgetItem* cell = CellItem(row, col))
        cell->setForeground(colour);
}

void FlexGrid::SetRowCol(int row, int col) {
    // Grid cell (1,1) is table cell (0,0); a row or column of 0 becomes -1, which lies outside the
    // body.
    setCurrentCell(row - 1, col - 1);
}

QRect FlexGrid::CellRect(int row, int col) const {
    // This uses the same shift as SetRowCol, so header positions give an invalid index and
    // therefore an empty rectangle.
    return visualRect(model()->index(row - 1, col - 1));
}
