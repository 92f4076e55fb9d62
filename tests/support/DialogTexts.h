#pragma once
// Finds the captions and list items of a dialog that came out empty (a key missing from the
// language file) or that a list holds twice.
#include <QStringList>

class QDialog;

// Object names of the controls without a text ("title" for the window), and "list/index" of
// empty, blank-led or repeated list items. Controls named in exempt may stay empty (they have
// no text by design).
QStringList MissingDialogTexts(const QDialog* dialog, const QStringList& exempt = {});
