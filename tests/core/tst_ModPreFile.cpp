/*
 * Tests ModPreFile and ModInitData: the default document and its templates from the Init folder,
 * saving and opening the fixed-size data file, the messages shown when a file is refused, change
 * detection against the saved copy, and the radio-info defaults. init removes the Init folder,
 * selects band 0, clears both channel tables and builds a new default document, so no template or
 * leftover slot carries over from one test to the next. ScriptedMessages lists the message boxes a
 * test expects, in order. DocumentState snapshots the whole document, so a failed open or save can
 * be proved to change nothing.
 */
#include "core/EmbeddedInfo.h"
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModShowFreFun.h"
#include "core/RecordCodec.h"
#include "support/BandFixture.h"
#include "support/DataFileFixture.h"
#include "support/FileFailures.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QtTest>
#include <functional>
#include <sys/stat.h>

namespace {

// The model code names the template files (KM290Q_<band>.dat) and is the stamp a save writes into
// the file.
void SetBand(int band) {
    ModMain::ModelCode = QStringLiteral("KM290Q");
    UseBand(band);
}

// Reads only the first ChannelCount slots, in table order.
QList<int> TableNumbers() {
    QList<int> numbers;
    for (int i = 0; i < Codeplug::ChannelCount; ++i)
        numbers.append(Codeplug::ChannelTable[i].ChannelNo);
    return numbers;
}

using Change = std::function<void()>;
// Indexes the table by slot position, not by channel number.
ChannelRecord& Channel(int i) {
    return Codeplug::ChannelTable[i];
}
SettingsRecord& Settings() {
    return Codeplug::SettingsMain;
}

} // namespace

class tst_ModPreFile : public QObject {
    Q_OBJECT
    TempProgramFolder folder;

    QString Path(const QString& name) const { return folder.file(name); }

    // A saved file of the current document, returned as its bytes.
    QByteArray SavedFile(const QString& name) {
        ModPreFile::DataFileName = Path(name);
        if (!ModPreFile::SaveDataFile())
            return {};
        QFile f(Path(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    void WriteFile(const QString& relative, const QByteArray& bytes) { folder.write(relative, bytes); }

private slots:
    void initTestCase() {
        ModFunLang::UseLanguage(1);
        ModMain::InitCommMessages();
    }

    void init() {
        // Removing Init keeps templates written by earlier tests from changing this test's
        // defaults.
        QDir(Path(QStringLiteral("Init"))).removeRecursively();
        SetBand(0);
        // Both tables are cleared so slots past the count start empty.
        Codeplug::ChannelTable = ChannelTableArray{};
        Codeplug::ChannelTableSaved = ChannelTableArray{};
        ModInitData::NewDefaultData();
    }

    void defaultDocument_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("stored");
        // The stored RX frequency is the band's middle: 477.00000 for 476-478 MHz and 445.00000
        // for 400-490 MHz.
        QTest::newRow("band 0") << 0 << "047700000";
        QTest::newRow("band 1") << 1 << "044500000";
    }
    void defaultDocument() {
        QFETCH(int, band);
        QFETCH(QString, stored);
        SetBand(band);
        ModInitData::NewDefaultData();
        QCOMPARE(TableNumbers(), (QList<int>{201, 202, 203, 1, 2}));
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(Channel(i).Used, Integer(1));
            QCOMPARE(Channel(i).RxFreq, stored);
            // Channel 203 is the only default with Direction 1 and a 1 MHz offset; the others keep
            // a 75 kHz offset with no direction.
            const bool rt = Channel(i).ChannelNo == 203;
            QCOMPARE(Channel(i).Direction, Integer(rt ? 1 : 0));
            QCOMPARE(Channel(i).OffsetFreq, rt ? QStringLiteral("000100000") : QStringLiteral("000075000"));
        }
        QVERIFY(ModPreFile::IsUntitled);
        QCOMPARE(ModPreFile::DataFileName, QStringLiteral("new.dat"));
        QCOMPARE(ModPreFile::BookFileName, QStringLiteral("new.cb"));
        QCOMPARE(ModMain::BandIndex, Integer(band));
        QVERIFY(!ModPreFile::IsDataChanged());

        const TwoToneData& twoTone = Settings().TwoTone;
        QCOMPARE(twoTone.ToneD, std::uint16_t(20438));
        QCOMPARE(twoTone.Entries[0].EmptyFlag, Integer(0));
        QCOMPARE(twoTone.Entries[0].Count1, std::uint16_t(1865));
        QCOMPARE(twoTone.Entries[0].Count2, std::uint16_t(646));
        QCOMPARE(twoTone.Entries[1].EmptyFlag, Integer(1));
        const FmChannelEntry& fmVfo = Codeplug::DataHeaderMain.FmChannels[99];
        QCOMPARE(fmVfo.FmNo, Integer(100));
        QCOMPARE(fmVfo.FmFreq, QStringLiteral("01000000"));
        QCOMPARE(Codeplug::DataHeaderMain.FmChannels[98].FmNo, Integer(98));
        QCOMPARE(Codeplug::DataHeaderMain.Contacts[127].BookNo, Integer(127));
        QCOMPARE(Codeplug::DataHeaderMain.ToneTips[0].Tones[0].Frequency, Integer(210));
        QCOMPARE(Codeplug::DataHeaderMain.ToneTips[4].Tones[5].Length, Integer(20));
    }

    void bandMiddleUsesWholeMegahertzOfTheTop() {
        ModMain::BandText = QStringLiteral("UHF{Rx(476.0 - 477.5 MHz) Tx(476.0 - 477.5 MHz)}");
        ModMain::InitBandLimits();
        // A zero count makes InitChannelsFromBand build the default channels from an empty table.
        Codeplug::ChannelCount = 0;
        ModInitData::InitChannelsFromBand();
        QCOMPARE(TableNumbers(), (QList<int>{201, 202, 203, 1, 2}));
        // The top of 477.5 is cut to 477 whole MHz, so the middle is (477 + 476.0) / 2 = 476.5,
        // stored as "047650000".
        QCOMPARE(Channel(0).RxFreq, QStringLiteral("047650000")); // (477 + 476.0) / 2
    }

    // NewDefaultData keeps reserved bytes, scan bytes and two-tone names from the previous
    // document, but resets known options such as KeyBeep to their defaults.
    void newKeepsFieldsNoDefaultNames() {
        Settings().TwoTone.Entries[3].Name = QStringLiteral("KEEP   ");
        Settings().Options.OptionsReserved[0] = 7;
        Settings().Options.KeyBeep = 2;
        Settings().Scan.Priority2Group3 = 9; // byte 17
        ModInitData::NewDefaultData();
        QCOMPARE(Settings().Scan.Priority2Group3, Byte(9));
        QCOMPARE(Settings().TwoTone.Entries[3].Name, QStringLiteral("KEEP   "));
        QCOMPARE(Settings().Options.OptionsReserved[0], Byte(7));
        QCOMPARE(Settings().Options.KeyBeep, Integer(0));
    }

    void saveAndOpen() {
        SetBand(1);
        ModInitData::NewDefaultData();
        Channel(0).Name = QStringLiteral("FIRST");
        Codeplug::DataHeaderMain.FmChannels[0].FmFreq = QStringLiteral("00880000");
        // Appending channel 17 at 433.5 MHz raises the count from the five defaults to 6.
        ModFreDataFun::AppendChannel(ModFreDataFun::MakeChannelRecord(17, QStringLiteral("433.5")));
        // Slot 150 is set only in the saved copy; the file still holds 77 there, so slots past the
        // count are written from ChannelTableSaved.
        Codeplug::ChannelTableSaved[150].ChannelNo = 77; // a leftover behind the count
        const QByteArray file = SavedFile(QStringLiteral("doc.dat"));
        // The checks read the file layout back. The model code takes 8 bytes padded with spaces,
        // and the band is a 16-bit little-endian number at offset 8. The channel count sits at
        // 6960, and FM frequencies begin 4 bytes into the record at 6964. Channel records of 173
        // bytes start at 10636, with the name at +66 and the nine RX digits at +6.
        QCOMPARE(file.size(), 45755);
        QCOMPARE(file.left(8), QByteArray("KM290Q  "));
        QCOMPARE(Le16(file, 8), 1);
        QCOMPARE(Le16(file, 6960), 6);
        QCOMPARE(file.mid(6964 + 4, 8), QByteArray("00880000"));
        QCOMPARE(Le16(file, 10636), 201);
        QCOMPARE(file.mid(10636 + 66, 5), QByteArray("FIRST"));
        QCOMPARE(Le16(file, 10636 + 173 * 5), 17);
        QCOMPARE(file.mid(10636 + 173 * 5 + 6, 9), QByteArray("043350000"));
        QCOMPARE(Le16(file, 10636 + 173 * 150), 77);
        QVERIFY(!ModPreFile::IsUntitled);
        QVERIFY(!ModPreFile::IsDataChanged());
        // The snapshot is taken after the save, when the document counts as unchanged.
        const DocumentState saved;

        // Switching to band-0 defaults first gives the open something different to replace.
        SetBand(0);
        ModInitData::NewDefaultData();
        QVERIFY(!(DocumentState() == saved));
        int redraws = 0;
        // The hook counts list redraws; the open must redraw exactly once.
        Codeplug::ShowListByDataHook = [&] { ++redraws; };
        ModPreFile::DataFileName = Path(QStringLiteral("doc.dat"));
        QVERIFY(ModPreFile::OpenDataFile());
        Codeplug::ShowListByDataHook = nullptr;
        QCOMPARE(redraws, 1);
        QVERIFY(DocumentState() == saved);
        // The band limits come back from the file's band 1, not from the band-0 defaults loaded
        // before the open.
        QCOMPARE(ModMain::RxBandLow[1], 400.0);
        QVERIFY(!ModPreFile::IsDataChanged());
    }

    void openAnotherModel() {
        QByteArray file = SavedFile(QStringLiteral("other.dat"));
        // The foreign model code is NUL-padded, and the expected ModelCode "XR-7" shows the code
        // is read up to the NUL.
        file.replace(0, 8, QByteArray("XR-7\0   ", 8));
        PutLe16(file, 8, 1);
        WriteFile(QStringLiteral("other.dat"), file);
        ModPreFile::DataFileName = Path(QStringLiteral("other.dat"));
        // With no scripted texts, any message box would fail the test, so a foreign model opens
        // silently.
        ScriptedMessages messages; // accepted without a word
        QVERIFY(ModPreFile::OpenDataFile());
        QCOMPARE(ModMain::ModelCode, QStringLiteral("XR-7"));
        QCOMPARE(ModMain::BandIndex, Integer(1));
        QCOMPARE(ModMain::BandText, ModPreFile::GetBandText(1));
        QCOMPARE(ModMain::TxBandHigh[0], 490.0);
        // The next save stamps the program's own model again.
        QCOMPARE(SavedFile(QStringLiteral("other.dat")).left(8), QByteArray("KM290Q  "));
    }

    // A refused file is named with what is wrong with it, beside the program's own words, in
    // the chosen language.
    void openRefused_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        const QString dataError =
            QStringLiteral("File Data Error!\r\n%1\r\n").arg(Path(QStringLiteral("bad.dat")));
        // Sizes in the messages carry thousands separators, and each data error names the full
        // path of the refused file.
        const QString readError = QStringLiteral("The file cannot be read:\r\n%1\r\n%2");
        QTest::newRow("one byte short") << "short" << 1 << dataError + "45,754 bytes, a data file has 45,755";
        QTest::newRow("one byte short, Chinese")
            << "short" << 2 << dataError + QStringLiteral("45,754 字节，数据文件应为 45,755 字节");
        QTest::newRow("one byte long") << "long" << 1 << dataError + "45,756 bytes, a data file has 45,755";
        QTest::newRow("band 2") << "band2" << 1
                                << dataError +
                                       "band number 2, a data file has 0 (476-478 MHz) or 1 (400-490 MHz)";
        QTest::newRow("band 2, Chinese")
            << "band2" << 2
            << dataError + QStringLiteral("频段编号为 2，数据文件中应为 0（476-478 MHz）或 1（400-490 MHz）");
        QTest::newRow("count 204") << "count204" << 1
                                   << dataError + "204 channels, a data file has at most 203";
        QTest::newRow("count -1") << "count-1" << 1 << dataError + "-1 channels, a data file has at most 203";
        QTest::newRow("channel 0")
            << "number0" << 1
            << dataError + "record 2 has channel number 0, a data file numbers channels 1 to 203";
        QTest::newRow("channel twice, Chinese")
            << "twice" << 2 << dataError + QStringLiteral("第 3 条和第 4 条记录的信道号都是 1");
        // SystemReason comes from the test support headers and gives the reason wording the
        // program is expected to show for that errno.
        QTest::newRow("missing") << "missing" << 1
                                 << readError.arg(Path(QStringLiteral("nowhere.dat")), SystemReason(ENOENT));
        // Opened, it would wait for a writer for ever.
        QTest::newRow("a FIFO") << "fifo" << 1
                                << readError.arg(
                                       Path(QStringLiteral("fifo")),
                                       QStringLiteral("It is no ordinary file but a device, a FIFO or "
                                                      "a socket: the program reads and writes only files."));
        QTest::newRow("a folder") << "folder" << 1
                                  << readError.arg(Path(QStringLiteral("Init")),
                                                   QStringLiteral("file to open is a directory"));
    }
    void openRefused() {
        QFETCH(QString, damage);
        QFETCH(int, language);
        QFETCH(QString, message);
        // The guard switches back to English however the test ends, so a Chinese row cannot leak
        // into later tests.
        const auto english = qScopeGuard([] { ModFunLang::UseLanguage(1); });
        QByteArray file = SavedFile(QStringLiteral("good.dat"));
        QCOMPARE(file.size(), 45755);
        // RecordAt(1) is the second record, numbered 0 in the "number0" row. In the default order
        // 201, 202, 203, 1, 2, setting the third record to 1 repeats channel 1 of the fourth, as
        // the Chinese message says.
        if (damage == QLatin1String("short"))
            file.chop(1);
        else if (damage == QLatin1String("long"))
            file.append('\0');
        else if (damage == QLatin1String("band2"))
            PutLe16(file, 8, 2);
        else if (damage == QLatin1String("count204"))
            PutLe16(file, 6960, 204);
        else if (damage == QLatin1String("count-1"))
            PutLe16(file, 6960, -1);
        else if (damage == QLatin1String("number0"))
            PutLe16(file, RecordAt(1), 0);
        else if (damage == QLatin1String("twice"))
            PutLe16(file, RecordAt(2), 1);
        QString path = Path(QStringLiteral("bad.dat"));
        if (damage == QLatin1String("missing"))
            path = Path(QStringLiteral("nowhere.dat"));
        else if (damage == QLatin1String("folder"))
            path = Path(QStringLiteral("Init"));
        else if (damage == QLatin1String("fifo"))
            path = Path(QStringLiteral("fifo"));
        else
            WriteFile(QStringLiteral("bad.dat"), file);
        // Init is created for every row, so the "folder" row has a real directory to try to open.
        QDir().mkpath(Path(QStringLiteral("Init")));
        if (damage == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

        // The document is changed after the file was built, so a refused open must leave both the
        // edit and the changed state in place.
        SetBand(1);
        Channel(0).Name = QStringLiteral("EDIT ");
        QVERIFY(ModPreFile::IsDataChanged());
        const DocumentState before;
        ModPreFile::DataFileName = path;
        ModFunLang::UseLanguage(Integer(language));
        // Exactly the one expected message must appear, and done() confirms it was shown.
        ScriptedMessages messages{{message}};
        QVERIFY(!ModPreFile::OpenDataFile());
        QVERIFY(messages.done());
        QVERIFY(DocumentState() == before);
        QVERIFY(ModPreFile::IsDataChanged());
    }

    void saveFailsIntoMissingFolder() {
        ModPreFile::DataFileName = Path(QStringLiteral("no/such/folder/doc.dat"));
        Channel(1).Name = QStringLiteral("EDIT ");
        const DocumentState before;
        // The message pairs the attempted path with the system's missing-file reason.
        ScriptedMessages messages{{QStringLiteral("The file cannot be written:\r\n%1\r\n%2")
                                       .arg(ModPreFile::DataFileName, SystemReason(ENOENT))}};
        QVERIFY(!ModPreFile::SaveDataFile());
        QVERIFY(ModPreFile::IsDataChanged());
        QVERIFY(ModPreFile::IsUntitled);
        // The saved header is compared as it was before the save, proving a failed save does not
        // update the saved copy.
        QVERIFY(before.origin.SavedHeader == Codeplug::DataHeaderSaved);
    }

    void saveFailsMidWayKeepsOldFile() {
        WriteFile(QStringLiteral("old.dat"), QByteArray("OLD CONTENT"));
        ModPreFile::DataFileName = Path(QStringLiteral("old.dat"));
        Channel(1).Name = QStringLiteral("EDIT ");
        bool saved = true;
        {
            // A file-size limit makes the write fail after it began, as a full disk would.
            const FileSizeLimit limit(1000);
            // The message names the file and what the system said.
            ScriptedMessages messages{{QStringLiteral("The file cannot be written:\r\n%1\r\n%2")
                                           .arg(ModPreFile::DataFileName, SystemReason(EFBIG))}};
            saved = ModPreFile::SaveDataFile();
        }
        QVERIFY(!saved);
        // The old file's content survives a save that failed part-way.
        QCOMPARE(folder.read(QStringLiteral("old.dat")), QByteArray("OLD CONTENT"));
        QVERIFY(ModPreFile::IsDataChanged());
        // No temporary file is left behind either.
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("old.dat*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("old.dat")});
    }

    // Rows marked false show what does not count as a change: reserved bytes, text after a NUL in
    // a name, the order of the channels, code text past its stored length, and the model code.
    void modifiedCheck_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("changed");
        auto row = [](const char* name, Change c, bool changed = true) {
            QTest::newRow(name) << c << changed;
        };
        row("tone tip step", [] { Codeplug::DataHeaderMain.ToneTips[7].Tones[13].Length = 3; });
        row("channel count", [] { ModFreDataFun::DeleteChannel(2); });
        row("channel integer", [] { Channel(4).CustomCtcss = 885; });
        row("channel frequency", [] { Channel(0).RxFreq = QStringLiteral("047650000"); });
        row("channel name", [] { Channel(2).Name = QStringLiteral("RT1  "); });
        row(
            "channel reserved", [] { Channel(2).Reserved[5] = 1; }, false);
        row(
            "channel name trailing nul", [] { Channel(2).Name = QString(QChar(0)) + QStringLiteral("ABCD"); },
            false);
        row(
            "channel order", [] { std::swap(Channel(0), Channel(3)); }, false);
        row("dtmf code within length", [] {
            Settings().Dtmf.CodeMemory[2].DtmfCode = FixedText(QStringLiteral("123"), 24);
            Settings().Dtmf.CodeMemory[2].DtmfCodeLength = 3;
        });
        row("dtmf setting", [] { Settings().Dtmf.PauseTime = 0; });
        row("dtmf own id", [] { Settings().Dtmf.OwnId = QStringLiteral("12345"); });
        row("2-tone header", [] { Settings().TwoTone.StepHundreds = 4; });
        row("2-tone entry name", [] { Settings().TwoTone.Entries[31].Name = QStringLiteral("TWO    "); });
        row("5-tone setting", [] { Settings().FiveTone.SeparatorDigit = 14; });
        row("5-tone code", [] {
            Settings().FiveTone.Codes[99].Code = FixedText(QStringLiteral("12345"), 40);
            Settings().FiveTone.Codes[99].CodeLength = 5;
        });
        row(
            "5-tone code past its length", [] { Settings().FiveTone.Codes[9].Code = FixedText("9", 40); },
            false);
        row("option", [] { Settings().Options.SpeakerSwitch = 1; });
        row("key", [] { Settings().Options.ModeKeyCodes[11] = 17; });
        row("option text", [] { Settings().Options.PowerOnText = FixedText(QStringLiteral("HI"), 8); });
        row(
            "option reserved", [] { Settings().Options.OptionsReserved[1] = 4; }, false);
        row("fm frequency",
            [] { Codeplug::DataHeaderMain.FmChannels[5].FmFreq = QStringLiteral("00880000"); });
        row("fm scan", [] { Codeplug::DataHeaderMain.FmChannels[5].FmScan = 0; });
        row("contact", [] { Codeplug::DataHeaderMain.Contacts[9].BookName = FixedText("BOB", 7); });
        row("scan", [] { Settings().Scan.Priority1Group3 = 9; });
        row("alert", [] { Settings().Alert.LoneWorkerTime = 60; });
        row(
            "model code", [] { Codeplug::DataHeaderMain.ModelCode = FixedText("OTHER", 8); }, false);
    }
    void modifiedCheck() {
        QFETCH(Change, change);
        QFETCH(bool, changed);
        // A two-character code is saved first, so the "within length" row, which sets three
        // characters and length 3, is a real change.
        Settings().Dtmf.CodeMemory[2].DtmfCode = FixedText(QStringLiteral("12"), 24);
        Settings().Dtmf.CodeMemory[2].DtmfCodeLength = 2;
        ModPreFile::PrepareSavedCopy();
        QVERIFY(!ModPreFile::IsDataChanged());
        const DataFileHeader header = Codeplug::DataHeaderMain;
        const ChannelTableArray table = Codeplug::ChannelTable;
        change();
        QCOMPARE(ModPreFile::IsDataChanged(), changed);
        // Restoring the header and table makes the document unchanged again, which shows the check
        // compares values rather than keeping a sticky flag.
        Codeplug::DataHeaderMain = header;
        Codeplug::ChannelTable = table;
        QVERIFY(!ModPreFile::IsDataChanged());
    }

    void dtmfCharactersPastTheLengthDoNotCount() {
        Settings().Dtmf.CodeMemory[0].DtmfCode = FixedText(QStringLiteral("123456"), 24);
        Settings().Dtmf.CodeMemory[0].DtmfCodeLength = 3;
        ModPreFile::PrepareSavedCopy();
        // Only the first 3 characters count, so changing the 4th to 6th makes no difference, while
        // a different 3rd character does.
        Settings().Dtmf.CodeMemory[0].DtmfCode = FixedText(QStringLiteral("123999"), 24);
        QVERIFY(!ModPreFile::IsDataChanged());
        Settings().Dtmf.CodeMemory[0].DtmfCode = FixedText(QStringLiteral("124"), 24);
        QVERIFY(ModPreFile::IsDataChanged());
    }

    void templates_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("channels");
        const QList<int> defaults{201, 202, 203, 1, 2};
        // The band's own template is used as it is. The other band's template is a fallback and
        // gains the band's missing default channels. A file of the wrong size is ignored, and with
        // no file at all the defaults are used.
        QTest::newRow("own template") << 1 << "KM290Q_1.dat" << 45755 << QList<int>{201, 1, 7};
        QTest::newRow("fallback adds missing band channels")
            << 1 << "KM290Q_0.dat" << 45755 << QList<int>{201, 202, 203, 1, 2, 7};
        QTest::newRow("short template ignored") << 1 << "KM290Q_1.dat" << 45754 << defaults;
        QTest::newRow("short fallback ignored") << 0 << "KM290Q_0.dat" << 45756 << defaults;
        QTest::newRow("none") << 0 << "" << 0 << defaults;
    }
    void templates() {
        QFETCH(int, band);
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QList<int>, channels);
        if (!name.isEmpty()) {
            // A template holding channels 201, 1 and 7.
            ChannelTableArray table{};
            table[0] = ModFreDataFun::MakeChannelRecord(201, QStringLiteral("476.5"));
            table[1] = ModFreDataFun::MakeChannelRecord(1, QStringLiteral("476.5"));
            table[2] = ModFreDataFun::MakeChannelRecord(7, QStringLiteral("477.25"));
            DataFileHeader header;
            // The template's band is taken from its file name.
            header.BandIndex = name.contains(QLatin1String("_1")) ? 1 : 0;
            header.ChannelCount = 3;
            header.Settings.Options.KeyBeep = 1;
            QByteArray bytes = RecordCodec::encodeDataFile(header, table);
            // Resizing the encoded file produces the short and long rows from a valid encoding.
            bytes.resize(size);
            WriteFile(QStringLiteral("Init/") + name, bytes);
        }
        SetBand(band);
        ModInitData::NewDefaultData();
        QVERIFY(!ModPreFile::IsDataChanged());
        QVERIFY(ModPreFile::IsUntitled);
        const bool used = channels.contains(7);
        // KeyBeep 1 can only come from a template, so it shows whether the template's settings
        // were taken.
        QCOMPARE(Settings().Options.KeyBeep, Integer(used ? 1 : 0));
        if (!used) {
            QCOMPARE(TableNumbers(), channels);
            return;
        }
        QList<int> numbers = TableNumbers();
        // Both lists are sorted, so only the set of channel numbers is compared, not their order.
        std::sort(numbers.begin(), numbers.end());
        std::sort(channels.begin(), channels.end());
        QCOMPARE(numbers, channels);
        // The document keeps the band chosen by SetBand, even when the template came from the
        // other band.
        QCOMPARE(ModMain::BandIndex, Integer(band));
    }

    // A full template keeps its 203 channels; one whose numbers are not channel numbers is
    // not used at all, and the new document is the defaults.
    void fallbackTemplateChannelNumbers_data() {
        QTest::addColumn<int>("firstSpecial"); // the number the template gives its last 3 records
        QTest::addColumn<int>("count");
        // A full template numbers its records 1 to 200, then 201 to 203. Numbers 251 to 253 are
        // not channel numbers, so the whole template is dropped and only the 5 defaults remain.
        QTest::newRow("full") << 201 << kChannelSlots;
        QTest::newRow("numbers past 203") << 251 << 5;
    }
    void fallbackTemplateChannelNumbers() {
        QFETCH(int, firstSpecial);
        QFETCH(int, count);
        ChannelTableArray table{};
        for (int i = 0; i < kChannelSlots; ++i)
            table[i] =
                ModFreDataFun::MakeChannelRecord(Integer(i < 200 ? i + 1 : firstSpecial + i - 200), "476.5");
        DataFileHeader header;
        header.ChannelCount = kChannelSlots;
        WriteFile(QStringLiteral("Init/KM290Q_0.dat"), RecordCodec::encodeDataFile(header, table));
        // Band 1 has no template of its own here, so KM290Q_0.dat is used as the fallback.
        SetBand(1);
        ModInitData::NewDefaultData();
        QCOMPARE(Codeplug::ChannelCount, Integer(count));
        QVERIFY(!ModPreFile::IsDataChanged());
    }

    void builtTemplates_data() {
        QTest::addColumn<int>("band");
        QTest::newRow("band 0") << 0;
        QTest::newRow("band 1") << 1;
    }
    void builtTemplates() {
        QFETCH(int, band);
        const QString name = QStringLiteral("/Init/KM290Q_%1.dat").arg(band);
        // KM_BINARY_DIR is compiled into the test and points at the templates built with the
        // program.
        QFile built(QStringLiteral(KM_BINARY_DIR) + name);
        QVERIFY(built.open(QIODevice::ReadOnly));
        const QByteArray bytes = built.readAll();
        QCOMPARE(bytes.size(), 45755);
        QCOMPARE(Le16(bytes, 8), band);
        // The templates hold exactly the program's default document.
        SetBand(band);
        ModInitData::NewDefaultData();
        const DocumentState defaults;
        // mid(5) drops the leading "/Init", so the built file is written as
        // Init/KM290Q_<band>.dat; the defaults were snapshotted before, so loading the template
        // must give the same document.
        WriteFile(QStringLiteral("Init") + name.mid(5), bytes);
        ModInitData::NewDefaultData();
        QVERIFY(DocumentState() == defaults);
    }

    void radioInfoDefaults() {
        const QDate day(2026, 3, 5);
        // The serial number is the given day's digits in year, month, day order followed by
        // 00000001.
        ModInitData::InitRadioInfoDefaults(day);
        const EmbeddedInfoRecord& info = ModEMG::EmbeddedInfo;
        QCOMPARE(info.SerialNumber, QStringLiteral("2026030500000001"));
        QCOMPARE(info.ManufactureCode, QStringLiteral("03-1-E-1"));
        QCOMPARE(info.UserCode, QStringLiteral("001A"));
        QCOMPARE(info.ProductionDate.size(), 16);
        QCOMPARE(ModShowFreFun::FixStrToText(info.StockDate),
                 QLocale::system().toString(day, QLocale::ShortFormat));
        QCOMPARE(ModShowFreFun::FixStrToText(info.Seller), QString());
        // Fixed-size text fields keep their full length: 16 for the production date and 96 for the
        // maintenance reason.
        QCOMPARE(info.MaintenanceReason.size(), 96);
        QCOMPARE(info.RfFirmwareText, QStringLiteral("V1.00"));
        QCOMPARE(info.ModelText, QStringLiteral("KM290Q"));
    }
};

QTEST_MAIN(tst_ModPreFile)
#include "tst_ModPreFile.moc"
