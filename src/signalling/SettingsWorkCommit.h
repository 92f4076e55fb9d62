#pragma once
// The OK of the signalling editors that work on SettingsWork, a copy of the whole settings
// record taken when they open.
namespace SettingsWorkCommit {

// The working copy becomes the document's settings; every channel's 2-tone and 5-tone entry
// number is then pointed at an entry in use and the main window redrawn. A copy equal to the
// document's settings changes nothing, so an OK without edits leaves the channels as they are
// too. Returns whether the settings were replaced.
bool CommitSettingsWork();

} // namespace SettingsWorkCommit
