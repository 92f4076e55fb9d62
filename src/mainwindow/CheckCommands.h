#pragma once
// Program > Check and the check before a write: the findings of the check over the codeplug a
// save or a write would take now, shown in the check window. Nothing of the document changes.
#include "check/CodeplugCheck.h"

class frmMain;

namespace CheckCommands {

// The findings of the document as a write would send it.
QList<CodeplugCheck::Finding> CheckDocument();

// Program > Check: the window with the findings, left open beside the main window; a
// double-click goes to the finding's channel in the grid or opens the dialog of its field.
void ShowCheck(frmMain* owner);

// Before a write: true when the write goes ahead. With the setting off (as it is at first), or
// with nothing above a note, it does at once; else the findings are shown, and the user goes on
// or not.
bool AllowWrite(frmMain* owner);

// "Check before writing to the radio", kept in the user's settings; off by default.
bool CheckBeforeWrite();
void SetCheckBeforeWrite(bool on);

// Goes to a finding's place: the channel's row in the grid, or the dialog of the field.
void GoTo(frmMain* owner, const QString& place);

} // namespace CheckCommands
