// Options and keys edited in their dialogs reach the radio image, come back from it, and
// arrive in the (simulated) radio after a write.
#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModShowFreFun.h"
#include "core/RecordCodec.h"
#include "link/ModComm.h"
#include "link/ModCommFun.h"
#include "link/ModFun_Pro.h"
#include "platform/SerialComm.h"
#include "settings/FrmKey.h"
#include "settings/FrmOption.h"
#include "settings/Mod_AutoTest.h"
#include "support/ChannelTableFixture.h"
#include "support/LinkFixture.h"
#include "support/ModalDriver.h"
#include "support/RadioSim.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Edits through both dialogs as a user would: a few options, the display text, the
// password and two keys.
void EditOptionsAndKeys() {
    {
        // Each dialog lives in its own block, so it is destroyed before the next one opens.
        FrmOption options;
        options.Combo1[10]->setCurrentIndex(3);                   // key beep
        options.Combo1[11]->setCurrentText(QStringLiteral("20")); // speaker volume
        options.Combo1[29]->setCurrentIndex(0);                   // knob mode
        options.Combo1[0]->setCurrentIndex(1);                    // channel lock
        // The checkbox is clicked, not set, so the dialog reacts to it as it would to a user.
        options.Check1[0]->click();
        options.Text2->setText(QStringLiteral("2468"));
        // The three one-letter fields make up the display text that appears as "KM2" padded with
        // blanks at 0x1980.
        options.Text1[0]->setText(QStringLiteral("K"));
        options.Text1[1]->setText(QStringLiteral("M"));
        options.Text1[2]->setText(QStringLiteral("2"));
        options.CommandOK->click();
    }
    {
        FrmKey keys;
        keys.Combo1[0]->setCurrentText(QStringLiteral("MON"));
        keys.Combo2[2]->setCurrentText(QStringLiteral("TRF"));
        keys.CommandOK->click();
    }
}
// Serialises OptionsMain through RecordCodec so the record can be compared byte for byte,
// including its reserved bytes.
QByteArray OptionsBytes() {
    QByteArray bytes;
    RecordCodec::ByteWriter writer(bytes);
    RecordCodec::write(writer, Codeplug::OptionsMain);
    return bytes;
}

// The options area of the image a write would build; empty when the build fails.
QByteArray OptionsImage() {
    ModComm::ClearCommData();
    ModComm::ImageBuildOK = -1;
    ModComm::SetCommData();
    // A successful build leaves ImageBuildOK at its primed -1; zero means the build failed.
    if (!ModComm::ImageBuildOK)
        return QByteArray();
    const auto& image = ModComm::RadioImage;
    // 16 bytes from 0x1980 followed by 128 from 0x3200, 144 bytes in all.
    return QByteArray(reinterpret_cast<const char*>(&image[0x1980]), 16) +
           QByteArray(reinterpret_cast<const char*>(&image[0x3200]), 128);
}

template <typename Dialog> void PressOk() {
    Dialog dialog;
    // exec() blocks until the dialog closes, so the OK click is arranged through WhenModal before
    // exec is called.
    WhenModal<Dialog>([](Dialog* d) { d->CommandOK->click(); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

using OptionsSetter = std::function<void(OptionsRecord&)>;

} // namespace

// Registering the std::function type lets it be used as a QTest data column.
Q_DECLARE_METATYPE(OptionsSetter)

class tst_SettingsToImage : public QObject {
    Q_OBJECT
private slots:
    // Opening the options and the keys dialogs and pressing OK keeps the options record as
    // it was, byte for byte, and so the options area of the next write.
    void untouchedOkKeepsOptions_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<OptionsSetter>("set");
        QTest::newRow("defaults") << 1 << OptionsSetter([](OptionsRecord&) {});
        QTest::newRow("in the lists") << 1 << OptionsSetter([](OptionsRecord& o) {
            o.KeyBeep = 5, o.FreqStepIndex = 8, o.DisplayModeA = 2, o.SpeakerVolume = 36, o.TimeOutTimer = 30;
            o.OptionChannelNo1 = 2, o.OptionChannelNo2 = 0, o.VfoMemoryA = 1, o.ChannelLock = 1;
            o.PowerOnPasswordOn = 1, o.PowerOnPassword = QStringLiteral("2468  ");
            o.PowerOnText = QStringLiteral("KM2     ");
            o.ShortcutKeyCodes = {16, 15, 14, 13},
            o.ModeKeyCodes = {17, 16, 15, 14, 13, 12, 11, 10, 8, 7, 6, 5};
        });
        // Values no list in the dialogs offers, such as KeyBeep 255; pressing OK must not snap
        // them to list entries.
        QTest::newRow("outside the lists, from a radio") << 1 << OptionsSetter([](OptionsRecord& o) {
            o.KeyBeep = 255, o.FreqStepIndex = 200, o.DisplayModeA = 3, o.SquelchLevelA = 200;
            o.SpeakerVolume = 0, o.PowerOnPasswordOn = 7, o.ScanMethod = 9, o.ScanResumeTime = 5;
            o.AutoPowerOn = 2, o.MainSubDirection = 3, o.ChannelOption = 4, o.BacklightLevel = 255;
            o.TimeOutTimer = 200, o.AutoPowerOff = 255, o.PilotTone = 9, o.ScreenDirection = 5;
            o.MicKeyBrightness = 64, o.SpeakerSwitch = 7, o.TailEliminationMode = 6,
            o.TailEliminationFreq = 5;
            o.ShortcutKeyCodes = {1, 9, 17, 40};
            for (int i = 0; i < 12; ++i)
                o.ModeKeyCodes[size_t(i)] = Integer(30 + i);
            o.OptionChannelNo1 = 250, o.VfoMemoryA = 7, o.OptionChannelNo2 = 199, o.VfoMemoryB = 255;
            // This row also changes SettingsMain, which the test checks stays unchanged after both
            // dialogs.
            Codeplug::SettingsMain.Dtmf.SendTimeIndex = 226;
        });
        QTest::newRow("password with letters, texts as stored") << 1 << OptionsSetter([](OptionsRecord& o) {
            o.PowerOnPasswordOn = 1, o.PowerOnPassword = QStringLiteral("12A3  ");
            // A NUL inside the stored text must come back through the dialogs unchanged.
            o.PowerOnText = QStringLiteral("AB") + QChar(0) + QStringLiteral("     ");
        });
        QTest::newRow("eighth character, lower case") << 1 << OptionsSetter([](OptionsRecord& o) {
            o.PowerOnText = QStringLiteral("abcdEFGH");
            o.PowerOnPassword = QStringLiteral("1") + QChar(0) + QStringLiteral("    ");
        });
        // Band 0 is the only row not run with BandIndex 1.
        QTest::newRow("band 0, channel display locked") << 0 << OptionsSetter([](OptionsRecord& o) {
            o.ChannelLock = 1, o.DisplayModeA = 0, o.VfoMemoryA = 1, o.VfoMemoryB = 1;
        });
    }
    void untouchedOkKeepsOptions() {
        QFETCH(int, band);
        QFETCH(OptionsSetter, set);
        TempProgramFolder folder;
        Codeplug::DataHeaderMain = DataFileHeader{};
        SetChannelNumbers({3, 1, 201});
        ModMain::BandIndex = Integer(band);
        set(Codeplug::OptionsMain);
        // A pattern of multiples of 5 in the reserved bytes shows any write to them as a byte
        // difference.
        for (int i = 0; i < 100; ++i)
            Codeplug::OptionsMain.OptionsReserved[size_t(i)] = Byte(i * 5);
        const QByteArray record = OptionsBytes();
        const SettingsRecord settings = Codeplug::SettingsMain;
        const QByteArray image = OptionsImage();
        // The image build must succeed first; otherwise the final comparison would only compare
        // two empty arrays.
        QVERIFY(!image.isEmpty());
        {
            // An empty script means no message box may appear; its scope ends before the
            // comparisons.
            ScriptedMessages none;
            PressOk<FrmOption>();
            PressOk<FrmKey>();
        }
        // Comparing hex with spaces makes a failure show which bytes differ.
        QCOMPARE(OptionsBytes().toHex(' '), record.toHex(' '));
        QCOMPARE(Codeplug::SettingsMain, settings);
        QCOMPARE(OptionsImage(), image);
    }

    void optionsAndKeysTravelThroughTheImage() {
        TempProgramFolder folder;
        Codeplug::DataHeaderMain = DataFileHeader{};
        Codeplug::ChannelTable = ChannelTableArray{};
        // An empty channel table keeps the image to options and keys alone.
        Codeplug::ChannelCount = 0;
        ModMain::BandIndex = 1;
        EditOptionsAndKeys();
        const OptionsRecord edited = Codeplug::OptionsMain;
        QCOMPARE(int(edited.KeyBeep), 3);
        QCOMPARE(int(edited.DisplayModeA), 1);

        ModComm::ClearCommData();
        ModComm::ImageBuildOK = -1;
        ModComm::SetCommData();
        // ImageBuildOK still at -1 means the build succeeded.
        QCOMPARE(int(ModComm::ImageBuildOK), -1);
        const auto& image = ModComm::RadioImage;
        QCOMPARE(int(image[0x3200]), 3);
        QCOMPARE(int(image[0x3206]), 20);
        QCOMPARE(int(image[0x3207]), 1);
        QCOMPARE(int(image[0x3216]), 15);
        QCOMPARE(int(image[0x3250]), 13);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&image[0x3240]), 4), QByteArray("2468"));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&image[0x1980]), 7), QByteArray("KM2    "));
        // Bit 0x10 is the channel lock and bit 0x01 the knob mode, per the comment: 0x10 means
        // lock on, knob mode off.
        QCOMPARE(int(image[0x321B]) & 0x11, 0x10); // knob mode off, channel lock on

        // Clearing the record first proves the values read back come from the image.
        Codeplug::OptionsMain = OptionsRecord{};
        ModComm::GetOptionDataFromComm();
        const OptionsRecord& back = Codeplug::OptionsMain;
        QCOMPARE(back.ModeKeyCodes, edited.ModeKeyCodes);
        QCOMPARE(back.ShortcutKeyCodes, edited.ShortcutKeyCodes);
        QCOMPARE(back.KeyBeep, edited.KeyBeep);
        QCOMPARE(back.SpeakerVolume, edited.SpeakerVolume);
        QCOMPARE(back.ChannelLock, edited.ChannelLock);
        QCOMPARE(back.KnobMode, edited.KnobMode);
        QCOMPARE(back.PowerOnPasswordOn, edited.PowerOnPasswordOn);
        // The password is compared after FixStrToText, which turns the stored field back into the
        // typed "2468".
        QCOMPARE(ModShowFreFun::FixStrToText(back.PowerOnPassword), QStringLiteral("2468"));
        // Only the first seven characters are compared, matching the seven bytes checked at
        // 0x1980.
        QCOMPARE(back.PowerOnText.left(7), edited.PowerOnText.left(7));
    }

    void optionsAndKeysReachTheRadio() {
        TempProgramFolder folder;
        ResetLinkState();
        RadioSim radio;
        QVERIFY(radio.isReady());
        ConnectRadio(radio);

        EditOptionsAndKeys();
        // Slot 0 is set up by hand as channel 4, a number the export lists.
        ChannelRecord& channel = Codeplug::ChannelTable[0]; // one the export would list
        channel.ChannelNo = 4;
        channel.Used = 1;
        channel.RxFreq = QStringLiteral("047642500");
        channel.OffsetFreq = QStringLiteral("000000000");
        Codeplug::ChannelCount = 1;
        // Only boxes 0 and 4 are on, and the buffer is emptied first, so any count or flag after
        // the write would come from the write itself.
        Mod_AutoTest::AutoTestChecks = {1, 0, 0, 0, 1};
        Mod_AutoTest::ClearAutoTestBuffer();
        {
            // The write's confirmation box is answered first; language text 2005 is then the final
            // message the write shows.
            ScriptedMessages script{{ModMain::CommMessageTable.WriteConfirm[1]},
                                    {ModFunLang::GetLangText(2005)}};
            ModCommFun::StartWrite(nullptr);
        }
        // Reads one byte of the simulated radio's memory as an unsigned value, so it can be
        // compared with the image values.
        const auto byte = [&radio](int address) { return int(quint8(radio.memory[address])); };
        QCOMPARE(byte(0x3200), 3);
        QCOMPARE(byte(0x3206), 20);
        QCOMPARE(byte(0x3216), 15);
        QCOMPARE(byte(0x3250), 13);
        QCOMPARE(byte(0x321B) & 0x11, 0x10);
        QCOMPARE(radio.memory.mid(0x3240, 4), QByteArray("2468"));
        QCOMPARE(radio.memory.mid(0x1980, 7), QByteArray("KM2    "));
        // The serial port is closed again once the write has finished.
        QVERIFY(!ModFun_Pro::MSComm1().isOpen());
        // The production-export hooks stay quiet during a write to the radio.
        QCOMPARE(int(Mod_AutoTest::AutoTestCount), 0);
        QCOMPARE(Mod_AutoTest::AutoTestBlockFlags, decltype(Mod_AutoTest::AutoTestBlockFlags){});
    }
};

QTEST_MAIN(tst_SettingsToImage)
#include "tst_SettingsToImage.moc"
