// The tests of the window program's radio commands run the session with its dialogs, as
// its start-up installs them.
#include "link/widgets/LinkDialogs.h"

#include <QCoreApplication>

namespace {
void install() {
    LinkDialogs::Install();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(install)
