#pragma once
// Pieces every small dialog of the main window shares.
class QBoxLayout;
class QDialog;
class QPushButton;

namespace DialogParts {

// The OK and Cancel buttons, named CommandOK and CommandCancel, right-aligned in a row.
// Neither is a default button: Enter in these dialogs never presses one.
QBoxLayout* AddOkCancel(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

} // namespace DialogParts
