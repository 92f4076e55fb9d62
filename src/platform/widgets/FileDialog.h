#pragma once
// The common Open and Save file dialogs. Every file dialog of the program goes through
// here, so tests can answer them. An empty name means the user cancelled.
#include <QList>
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

// A dialog offering several kinds of file, each with its own last-used folder: it starts with
// the kind of startName (by its extension; else the first kind) selected, in that kind's folder
// when startName gives none, and goes to the folder of the kind the user picks. The folder of
// the file chosen is kept for the kind its extension names (else the kind selected).
struct Kind {
    QString filter;    // "Codeplug text (*.yaml *.yml)"
    QString folderKey; // "CodeplugTextFolder"
};
QString getOpenFileName(QWidget* parent, const QString& caption, const QList<Kind>& kinds,
                        const QString& startName);
QString getSaveFileName(QWidget* parent, const QString& caption, const QList<Kind>& kinds,
                        const QString& startName);

// startPath is where the dialog would start; filter holds the kinds' filters joined by ";;".
using Responder =
    std::function<QString(Mode, const QString& caption, const QString& startPath, const QString& filter)>;
// Replaces the real dialogs (tests). An empty responder restores them.
void setResponder(Responder responder);

} // namespace FileDialog
