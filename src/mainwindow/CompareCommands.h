#pragma once
// What File > Compare..., Program > Verify and Program > Compare with radio do: each finds
// the differences with the engine the command line uses (the codeplug text's differences,
// or a verify's differences of the radio images) and shows them in the compare window. None
// of them changes the document.
#include "mainwindow/FrmCompare.h"
#include "platform/widgets/FileDialog.h"

#include <QList>
#include <optional>

class QWidget;

namespace CompareCommands {

// The document against a file chosen in a file dialog offering `kinds` (the window's
// codeplug kinds): its codeplug first, the file's second, as `km290q-cli diff` takes them.
std::optional<FrmCompare::Comparison> WithFile(QWidget* parent, const QList<FileDialog::Kind>& kinds);
// The codeplug as last saved, opened or read against the document: what the edits changed.
FrmCompare::Comparison WithSaved();
// Reads the radio and compares the document with it.
std::optional<FrmCompare::Comparison> WithRadio(QWidget* parent);
// Reads what a write of the document would send back from the radio and compares it as
// Compare with radio does, the file's side first and the radio's second, with the bytes that
// no field shows, as `km290q-cli verify` counts them.
std::optional<FrmCompare::Comparison> Verify(QWidget* parent);

// The commands: File > Compare... opens the window with its sources to choose from; the other
// two show their differences when the radio was read.
void ShowCompare(QWidget* parent, const QList<FileDialog::Kind>& kinds);
void ShowVerify(QWidget* parent);
void ShowCompareWithRadio(QWidget* parent);

} // namespace CompareCommands
