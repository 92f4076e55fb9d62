#pragma once
// Qt draws the corner of a table (where the header row meets the header column) as a blank
// button; the program's grids show a header text there.
class QColor;
class QString;
class QTableView;

// Paints *text on the table's corner as a header cell, in *colour (the style's when the colour
// is invalid), read at each paint. Both must live as long as the table.
void PaintTableCornerText(QTableView* table, const QString* text, const QColor* colour);
