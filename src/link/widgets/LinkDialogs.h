#pragma once
// The window program's answers to a radio session: the progress, password and
// radio-information dialogs.
namespace LinkDialogs {

// Makes them the session's host (LinkHost::Current).
void Install();

} // namespace LinkDialogs
