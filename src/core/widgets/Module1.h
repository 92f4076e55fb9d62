#pragma once
// Form localisation: a widget carries its language key as the dynamic property "Tag"
// (and its tool tip's key as "ToolTipKey"), and ApplyFormLanguage puts the texts in.
class QObject;
class QWidget;

namespace Module1 {

// Replaces the keys of a window (its own, its children's, its menus', actions' and tool
// bar buttons') by the texts of the current language. Safe to call again after a switch.
void ApplyFormLanguage(QWidget* form);
// Gives a window the current language's font (also part of ApplyFormLanguage). Setting it
// again with the same font costs nothing, so a window can take it before its controls exist
// and spare them measuring themselves a second time.
void ApplyFormFont(QWidget* form);
// Records the language key of a widget's or action's caption / tool tip. Always call them
// with a literal key: a test reads these calls to check that every key has a text.
void SetTag(QObject* object, int key);
void SetToolTipKey(QObject* object, int key);

} // namespace Module1
