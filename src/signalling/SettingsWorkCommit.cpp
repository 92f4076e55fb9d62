#include "signalling/SettingsWorkCommit.h"

#include "core/Codeplug.h"
#include "core/ModShowFreFun.h"

namespace SettingsWorkCommit {

void CommitSettingsWork() {
    Codeplug::SettingsMain = Codeplug::SettingsWork;
    ModShowFreFun::FixChannelToneRefs();
}

} // namespace SettingsWorkCommit
