#pragma once
// The common Open and Save file dialogs. Every file dialog of the program goes through
// here, so tests can answer them. An empty name means the user cancelled.
#include <QString>
#include <functional>

class QWidget;

namespace FileDialog {

enum class Mode { Open, Save };

// filter is Qt's form, for example "Test Data File (*.ted)". folderKey names the kind of
// file: the user's settings store keeps the folder last used for it under that key.
// startName is the file the document came from (the dialog starts beside it, its name
// preset), a bare name to preset, or nothing. Without a file to start beside, the dialog
// starts in the folder last used for the kind, else in the user's home folder.
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folderKey,
                        const QString& startName, const QString& filter);
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folderKey,
                        const QString& startName, const QString& filter);

// startPath is where the dialog would start.
using Responder =
    std::function<QString(Mode, const QString& caption, const QString& startPath, const QString& filter)>;
// Replaces the real dialogs (tests). An empty responder restores them.
void setResponder(Responder responder);

} // namespace FileDialog
