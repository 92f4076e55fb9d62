#include "signalling/SettingsWorkCommit.h"

#include "core/Codeplug.h"
#include "core/ModShowFreFun.h"

namespace SettingsWorkCommit {

bool CommitSettingsWork() {
    if (Codeplug::SettingsWork == Codeplug::SettingsMain)
        return false;
    Codeplug::SettingsMain = Codeplug::SettingsWork;
    ModShowFreFun::FixChannelToneRefs(); // redraws the main window through its hook
    return true;
}

} // namespace SettingsWorkCommit
