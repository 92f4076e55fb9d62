/*
 * Starts the program in a fixed order: hooks connected first, then flags, constants and the setup
 * file, then the document and caption tables and the setting flags, and only after all that the
 * main window is built, with a given data file opened last.
 */
#include "app/ModMain.h"

#include "core/ModFunLang.h"
#include "core/ModPrintEnglish.h"
#include "link/ModCommSpeed.h"
#include "link/ModSetComm2.h"
#include "link/widgets/LinkDialogs.h"
#include "mainwindow/frmMain.h"
#include "platform/widgets/MessageBoxDialog.h"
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
    PrepareConstants();

    ReadSetupFile();
    // When the saved port is absent (and IsNT60 is not 1), the first present port replaces it
    // before the setup file is written back, so the file keeps the replacement.
    if (IsNT60 != 1 && !ModSetComm2::IsSerialPortPresent(ComPortNumber))
        ComPortNumber = static_cast<std::int16_t>(ModSetComm2::GetFirstSerialPort());
    WriteSetupFile();

    PrepareDocument();
    ModFunLang::InitCloseHelpCaptions();
    ModPrintEnglish::InitPrintListCaptions();
    ModTestData::InitTestMode();

    ReadSettingFlags();
    ShowFiveToneFlag = 0;
    ShowTwoToneFlag = 0;
    ShowDtmfFlag = 0;
    ReservedFlag = 0;
}

void Main(const QString& dataFile) {
    StartUp();
    auto* window = new frmMain;
    // Nothing else keeps this pointer, so closing the window frees it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    if (!dataFile.isEmpty())
        window->OpenNamedDataFile(dataFile);
}

} // namespace ModMain
