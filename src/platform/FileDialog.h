#pragma once
// The common Open and Save file dialogs. Every file dialog of the program goes through
// here, so tests can answer them. An empty name means the user cancelled.
#include <QString>
#include <functional>

class QWidget;

namespace FileDialog {

enum class Mode { Open, Save };

// filter is Qt's form, for example "Test Data File (*.ted)"; startName is the name or folder
// the dialog starts from.
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& startName,
                        const QString& filter);
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startName,
                        const QString& filter);

using Responder =
    std::function<QString(Mode, const QString& caption, const QString& startName, const QString& filter)>;
// Replaces the real dialogs (tests). An empty responder restores them.
void setResponder(Responder responder);

} // namespace FileDialog
