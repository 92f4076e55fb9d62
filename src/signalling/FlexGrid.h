#pragma once
// The grids of the signalling editors: a table whose first row and first column are fixed
// (the header cells), addressed with those counted, as the editors address their cells. The
// table edits nothing itself (GridCellEditors lays the dialog's editors over its cells).
#include "platform/widgets/ItemViewKeys.h"

#include <QColor>
#include <QTableWidget>

class FlexGrid : public NoTypeToFind<QTableWidget> {
    Q_OBJECT
public:
    // rows and cols count the fixed row and column; row 0 and column 0 are the headers.
    FlexGrid(int rows, int cols, QWidget* parent = nullptr);

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    void SetCellForeColor(int row, int col, const QColor& colour);

    // The current cell, 1-based in both directions; 0 while there is none.
    int Row() const { return currentRow() + 1; }
    int Col() const { return currentColumn() + 1; }
    // Makes the cell current; EnterCell follows when that changes the current cell.
    void SetRowCol(int row, int col);

    // The cell's rectangle in the viewport.
    QRect CellRect(int row, int col) const;

signals:
    // The current cell changed, by the user or by the program.
    void EnterCell();
    // A click on a cell (also on the current one).
    void Click();

private:
    // The item of a header or body cell; none for the corner and outside the grid.
    QTableWidgetItem* CellItem(int row, int col) const;

    QString CornerText;
    QColor CornerColour;
};
