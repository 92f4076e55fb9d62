/*
 * ResetLinkState puts the link modules' shared globals back to the values a transfer test starts
 * from. ConnectRadio makes the link's port lookup return the simulated radio's device for any port
 * number, and hands the session's reply timer to the radio.
 */
#include "support/LinkFixture.h"

#include "core/Codeplug.h"
#include "core/ModMain.h"
#include "link/ModCommSpeed.h"
#include "link/ModFun_Pro.h"
#include "support/BandFixture.h"
#include "support/RadioSim.h"

void ResetLinkState() {
    ModMain::LanguageIndex = 1;
    ModMain::InitCommMessages();
    UseBand(0);
    ModMain::TypedPassword.clear();
    ModCommSpeed::InitBitmapRange();
    Codeplug::DataHeaderMain = DataFileHeader{};
    Codeplug::ChannelTable = ChannelTableArray{};
    Codeplug::ChannelCount = 0;
}

void ConnectRadio(RadioSim& radio) {
    ModFun_Pro::PortDevice = [&radio](int) { return radio.device(); };
    radio.watchReplyTimer(ModFun_Pro::WaitTimer());
}
