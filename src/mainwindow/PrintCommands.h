#pragma once
// File > Print Preview... and File > Export PDF...: the programming sheet of the document as it
// is when the command starts, in the program's language.
class QWidget;

namespace PrintCommands {

// Qt's preview of the sheet, the items to print chosen beside it; prints through the standard
// dialog, to a printer or a PDF file.
void ShowPreview(QWidget* parent);
// Every item that holds anything, written as a PDF where the user chooses.
void ExportPdf(QWidget* parent);

} // namespace PrintCommands
