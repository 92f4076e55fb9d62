#include "app/ModMain.h"

#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModModel.h"
#include "core/ModPreFile.h"
#include "core/ModPrintEnglish.h"
#include "link/LinkDialogs.h"
#include "link/ModCommSpeed.h"
#include "link/ModSetComm2.h"
#include "mainwindow/frmMain.h"
#include "platform/LocaleInfo.h"
#include "platform/MessageBoxDialog.h"
#include "settings/ModTestData.h"
#include "settings/Mod_AutoTest.h"
#include "signalling/ModRBTone.h"

namespace ModMain {

void ConnectLayers() {
    MessageBoxDialog::Install();
    LinkDialogs::Install();
    ModRBTone::ConnectLanguageTexts();
    Mod_AutoTest::ConnectServiceTools();
}

void StartUp() {
    ConnectLayers();
    Mod_AutoTest::InitAutoTestFlags();
    ModCommSpeed::InitBitmapRange();
    NoEchoFlag = 0;
    BuildSwitch = 0;
    SkipResetConfirm = 0;

    // Numbers are read and written with "." inside this program only; the user's own
    // setting is left alone, so there is nothing to broadcast.
    UserLcid = static_cast<std::int32_t>(LocaleInfo::userDefaultLcid());
    SavedDecimalSeparator = LocaleInfo::userDecimalSeparator();
    if (SavedDecimalSeparator != QLatin1String("."))
        LocaleInfo::useDotDecimalSeparator();

    ChooseLanguage();
    CurrentChannelNumber = 0;
    TypedPassword.clear();
    FmLowLimit = 76.0;
    FmHighLimit = 108.0;
    ModelCode = ProgramModelCode;
    BandText = ModPreFile::GetBandText(0);
    BandIndex = 0;
    ProgramVersionText = QStringLiteral("V100");
    ModelDisplayText = ModModel::GetModelName(ModelCode);
    InitBandLimits();
    ReadBlockSize = 16;
    WriteBlockSize = 16;
    IsNT60 = 0; // no system here keeps its serial ports out of the list

    ReadSetupFile();
    if (IsNT60 != 1 && !ModSetComm2::IsSerialPortPresent(ComPortNumber))
        ComPortNumber = static_cast<std::int16_t>(ModSetComm2::GetFirstSerialPort());
    WriteSetupFile();

    ClearGridEditState();
    ModInitData::NewDefaultData();
    ModInitData::InitRadioInfoDefaults();
    InitCommMessages();
    ModFunLang::InitCloseHelpCaptions();
    ModPrintEnglish::InitPrintListCaptions();
    ModTestData::InitTestMode();

    ReadSettingFlags();
    ShowFiveToneFlag = 0;
    ShowTwoToneFlag = 0;
    ShowDtmfFlag = 0;
    ReservedFlag = 0;
}

void Main() {
    StartUp();
    auto* window = new frmMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

} // namespace ModMain
