// A radio read whose every field holds a value outside the program's lists: the grid, the
// production export and every dialog show it without harm, an OK in each changes nothing,
// and the next write gives the radio back exactly what it held.
#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "link/ModComm.h"
#include "mainwindow/FrmCHEdit.h"
#include "mainwindow/frmMain.h"
#include "settings/FrmAlert.h"
#include "settings/FrmKey.h"
#include "settings/FrmOption.h"
#include "settings/FrmScan.h"
#include "settings/Mod_AutoTest.h"
#include "signalling/Frm2Tone.h"
#include "signalling/FrmDTMF.h"
#include "support/LinkFixture.h"
#include "support/ModalDriver.h"
#include "support/RadioMemoryFixture.h"
#include "support/RadioSim.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

namespace {
// Counts the dialogs that ClickOkWhenShown has answered. The test resets it before the dialog loop
// and compares it with the number of dialogs opened.
int DialogsShown = 0;

// Arranges for the next modal Dialog to be counted and closed by a mouse click on its OK button.
// It is called before the action that opens the dialog.
template <typename Dialog> void ClickOkWhenShown() {
    WhenModal<Dialog>([](Dialog* dialog) {
        ++DialogsShown;
        QTest::mouseClick(dialog->CommandOK, Qt::LeftButton);
    });
}
} // namespace

class tst_UntouchedRadioRead : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // The service tools are connected once, for both language rows.
        Mod_AutoTest::ConnectServiceTools();
    }

    void readShowOkWrite_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 1;
        QTest::newRow("Chinese") << 2;
    }
    void readShowOkWrite() {
        QFETCH(int, language);
        TempProgramAndSettingsFolder folder;
        ResetLinkState();
        ModFunLang::UseLanguage(language);
        ModMain::InitCommMessages();
        // The saved copies are made equal to the current data, so the read finds nothing unsaved.
        // The script then needs only the read confirmation and language text 2004.
        Codeplug::DataHeaderSaved = Codeplug::DataHeaderMain; // nothing to save before the read
        Codeplug::ChannelTableSaved = Codeplug::ChannelTable;
        RadioSim radio;
        QVERIFY(radio.isReady());
        radio.band = 1; // every grid row shows
        radio.memory = RadioMemoryOutsideLists();
        // A copy of the radio's memory before any read or write. Every comparison after the write
        // is made against it.
        const QByteArray held = radio.memory;
        ConnectRadio(radio);

        frmMain main;
        main.show();
        {
            ScriptedMessages script{{ModMain::CommMessageTable.ReadConfirm[language]},
                                    {ModFunLang::GetLangText(2004)}};
            main.mnuProRead_Click();
        }
        // After the read, ChannelCount is three more than the channels RadioMemoryChannels lists,
        // and a fresh read counts as unchanged.
        QCOMPARE(int(Codeplug::ChannelCount), int(RadioMemoryChannels().size()) + 3);
        QCOMPARE(int(Codeplug::OptionsMain.TimeOutTimer), 200);
        QVERIFY(!ModPreFile::IsDataChanged());
        // The grid shows the values it has texts for; the others leave their cells empty.
        QCOMPARE(main.CellText(0, 1, 7), QString());                     // power 3
        QCOMPARE(main.CellText(0, 1, 8), ModFunLang::GetLangText(1206)); // tone type 3
        QCOMPARE(main.CellText(0, 2, 8), QStringLiteral("62.5"));        // CTCSS 52: the first tone
        QCOMPARE(main.CellText(0, 3, 9), QStringLiteral("D000N"));       // DCS 1030

        // Copies of the records as read; every OK below must leave the live data equal to them.
        const ChannelTableArray channels = Codeplug::ChannelTable;
        const DataFileHeader header = Codeplug::DataHeaderMain;

        // The production export lists every channel from the same records.
        Mod_AutoTest::AutoTestMode = -1;
        Mod_AutoTest::AutoTestChecks = {1, 0, 0, 0, 1};
        ModComm::ClearCommData();
        ModComm::ImageBuildOK = -1;
        ModComm::SetCommData();
        // The mode goes back to 0 so later commands act normally.
        Mod_AutoTest::AutoTestMode = 0;
        QCOMPARE(int(ModComm::ImageBuildOK), -1);
        QCOMPARE(int(Mod_AutoTest::AutoTestCount), int(RadioMemoryChannels().size()));
        QVERIFY(!Mod_AutoTest::BuildEPMText().isEmpty());

        DialogsShown = 0;
        {
            ScriptedMessages none;
            // For each channel, its row is selected by channel number and Return opens the channel
            // editor, which ClickOkWhenShown then closes with OK.
            for (int i = 0; i < Codeplug::ChannelCount; ++i) {
                ClickOkWhenShown<FrmCHEdit>();
                main.SetGridCell(0, channels[size_t(i)].ChannelNo, 1);
                QTest::keyClick(main.MSFlexGrid1[0], Qt::Key_Return);
            }
            ClickOkWhenShown<FrmOption>();
            main.MnuViewSetMode_Click();
            ClickOkWhenShown<FrmKey>();
            main.MnuViewKey_Click();
            ClickOkWhenShown<FrmScan>();
            main.MnuViewScan_Click();
            ClickOkWhenShown<FrmAlert>();
            main.MnuViewAlert_Click();
            ClickOkWhenShown<FrmDTMF>();
            main.MnuViewDTMF_Click();
            ClickOkWhenShown<Frm2Tone>();
            main.MnuView2Tone_Click();
        }
        // One editor per channel plus the six settings dialogs, and still no change to the
        // channels, the header or the changed flag.
        QCOMPARE(DialogsShown, Codeplug::ChannelCount + 6);
        QVERIFY(Codeplug::ChannelTable == channels);
        QCOMPARE(Codeplug::DataHeaderMain, header);
        QVERIFY(!ModPreFile::IsDataChanged());

        // The first 0x3300 bytes are filled with 0xEE. After the write, a 16-byte block still all
        // 0xEE was not written, and any other block must equal what the radio held.
        radio.memory.replace(0, 0x3300, QByteArray(0x3300, char(0xEE)));
        {
            ScriptedMessages script{{ModMain::CommMessageTable.WriteConfirm[language]},
                                    {ModFunLang::GetLangText(2005)}};
            main.MnuProWrite_Click();
        }
        for (int a = 0; a < 0x3300; a += 16) {
            const QByteArray block = radio.memory.mid(a, 16);
            if (block != QByteArray(16, char(0xEE)))
                QCOMPARE(block.toHex(' '), held.mid(a, 16).toHex(' '));
        }
        // These two ranges must come back whole. A block left unwritten here would still hold 0xEE
        // and fail the comparison, which the loop above would have skipped.
        QCOMPARE(radio.memory.mid(0x1900, 0x90), held.mid(0x1900, 0x90));
        QCOMPARE(radio.memory.mid(0x3200, 0xA0), held.mid(0x3200, 0xA0));
        // Channel n sits at (n - 1) * 32, so channel 1 is at 0 and channel 3 at 64. Each radio
        // channel must be written back byte for byte.
        for (int n : RadioMemoryChannels())
            QCOMPARE(radio.memory.mid((n - 1) * 32, 32).toHex(' '), held.mid((n - 1) * 32, 32).toHex(' '));
        main.close();
    }
};

QTEST_MAIN(tst_UntouchedRadioRead)
#include "tst_UntouchedRadioRead.moc"
