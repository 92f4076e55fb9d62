// The tests of the window program run with its message box, as its start-up installs it;
// a test answers the boxes it expects through ScriptedMessages.
#include "platform/widgets/MessageBoxDialog.h"

#include <QCoreApplication>

namespace {
void install() {
    MessageBoxDialog::Install();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(install)
