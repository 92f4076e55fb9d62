#include "support/LinkFixture.h"

#include "core/Codeplug.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "link/ModCommSpeed.h"
#include "link/ModFun_Pro.h"
#include "support/RadioSim.h"

void ResetLinkState() {
    ModMain::LanguageIndex = 1;
    ModMain::InitCommMessages();
    ModMain::BandIndex = 0;
    ModMain::BandText = ModPreFile::GetBandText(0);
    ModMain::InitBandLimits();
    ModMain::TypedPassword.clear();
    ModCommSpeed::InitBitmapRange();
    Codeplug::DataHeaderMain = DataFileHeader{};
    Codeplug::ChannelTable = ChannelTableArray{};
    Codeplug::ChannelCount = 0;
}

void ConnectRadio(RadioSim& radio) {
    ModFun_Pro::PortDevice = [&radio](int) { return radio.device(); };
}
