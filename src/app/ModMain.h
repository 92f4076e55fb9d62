#pragma once
// Start-up: the one place that knows every subsystem. It prepares the process-wide settings
// (core/ModMain.h), connects the hooks through which lower layers reach the ones above, and
// shows the main window.
#include "core/ModMain.h"

namespace ModMain {

// The entry point: prepares every setting, then loads and shows the main window, and opens
// the data file when one is given, as File > Open does.
void Main(const QString& dataFile = QString());
// Everything Main does before the main window: the settings, files and tables of a run.
void StartUp();
// Registers the upper layers' parts with the hooks of the lower ones (the message box with
// the messages, the radio dialogs with the session, the built-in tone-tip texts with the
// language look-up, the production export with the image build).
void ConnectLayers();

} // namespace ModMain
