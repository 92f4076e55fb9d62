/*
 * Tests how CodeplugText renders the codeplug as text: the channel grid, the per-field lists for
 * options and channels, and the difference and presence lines used to compare a file with the
 * radio. Before each test, init starts a fresh default document with English and band 1, inside a
 * temporary program folder that lives as long as the test object. The data-driven tests store a
 * field setter as a function pointer in each row. They apply it to a record and look up the shown
 * value by the field's caption. Several tests also compare the record before and after rendering,
 * to prove that rendering leaves it untouched.
 */
#include "core/CodeplugText.h"
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "support/BandFixture.h"
#include "support/TempProgramFolder.h"

#include <QtTest>

using CodeplugText::Field;
using OptionSetter = void (*)(OptionsRecord&);
using ChannelSetter = void (*)(ChannelRecord&);
// QTest rows can hold only registered types, so both setter pointer types must be declared as
// metatypes before they are used as columns.
Q_DECLARE_METATYPE(OptionSetter)
Q_DECLARE_METATYPE(ChannelSetter)

namespace {

// Finds the table slot by channel number through FindChannelIndex, not by position, and returns a
// reference into the live table, so edits change the document itself.
ChannelRecord& channel(int number) {
    return Codeplug::ChannelTable[size_t(ModPreFile::FindChannelIndex(Integer(number)))];
}

// A linear scan that returns the first field with that caption, so a duplicate caption would hide
// its later twin.
QString valueOf(const QList<Field>& fields, const QString& name) {
    for (const Field& field : fields)
        if (field.name == name)
            return field.value;
    // The marker text makes a missing or renamed caption fail the compare with a readable name
    // instead of matching an empty expected value.
    return QStringLiteral("<no field %1>").arg(name);
}

} // namespace

class tst_CodeplugText : public QObject {
    Q_OBJECT
    TempProgramFolder folder;

private slots:
    // The band is set before NewDefaultData because the default document's frequencies depend on
    // the band.
    void init() {
        ModFunLang::UseLanguage(1);
        UseBand(1);
        ModInitData::NewDefaultData();
    }

    // The wide band shows bandwidth and power and every row; the cells read as the grid's,
    // a tone index past the list included (the grid shows the first tone for it).
    void gridLinesWideBand() {
        // DecodeType 1 with DecodeCtcss 60 is a tone index past the list; the expected grid shows
        // 62.5 for it, the first tone.
        ChannelRecord& first = channel(1);
        first.RxFreq = QStringLiteral("047600625");
        first.Name = QStringLiteral("HOME ");
        first.Power = 2;
        first.DecodeType = 1;
        first.DecodeCtcss = 60;
        // Marking channel 2 unused drops its row, which is why the expected grid goes straight
        // from channel 1 to VFO1.
        channel(2).Used = 0;
        // The copy lets the test prove that ChannelGridLines only reads the channel.
        const ChannelRecord kept = first;
        const QStringList lines = CodeplugText::ChannelGridLines();
        // Stored digits "047600625" show as 476.00625, the TX column repeats RX because no offset
        // direction is set, the name loses its trailing space, and Power 2 reads Low while the
        // defaults read High.
        QCOMPARE(lines, QStringList({
                            "CH    RX Frequency  TX Frequency  Channel Name  Bandwidth  Scan Add  Power  "
                            "CTCSS/DCS Decode  CTCSS/DCS Encode",
                            "1     476.00625     476.00625     HOME          12.5KHz    Yes       Low    62.5"
                            "              None",
                            "VFO1  445.00000     445.00000                   12.5KHz    Yes       High   None"
                            "              None",
                            "VFO2  445.00000     445.00000                   12.5KHz    Yes       High   None"
                            "              None",
                            "TRF   445.00000     446.00000                   12.5KHz    Yes       High   None"
                            "              None",
                        }));
        QCOMPARE(first, kept);
    }

    // The narrow band hides bandwidth, power and the rows past 80; Chinese captions take two
    // columns a character, so the cells below them line up.
    void gridLinesNarrowBandInChinese() {
        // init built a band-1 document, so the band-0 defaults must be rebuilt; the language
        // switch comes after that, which shows the captions are picked when the grid is drawn.
        UseBand(0);
        ModInitData::NewDefaultData();
        ModFunLang::UseLanguage(2);
        QCOMPARE(CodeplugText::ChannelGridLines(),
                 QStringList({
                     "信道  接收频率   发射频率   信道名称  扫描添加  亚音 解码  亚音 编码",
                     "1     477.00000  477.00000            是        无         无",
                     "2     477.00000  477.00000            是        无         无",
                 }));
    }

    // Rows cover a value inside a list, the first list item, values above and below the list
    // (shown as raw numbers), a memory channel shown one-based (11 gives 12), a channel index with
    // no channel (shown raw), key codes addressed by array slot, and fixed texts with trailing
    // spaces trimmed.
    void optionFields_data() {
        QTest::addColumn<OptionSetter>("set");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("list item") << OptionSetter([](OptionsRecord& o) { o.SquelchLevelA = 3; })
                                   << "Squelch level A"
                                   << "3";
        QTest::newRow("first item") << OptionSetter([](OptionsRecord& o) { o.ChannelLock = 1; })
                                    << "Channel lock"
                                    << "Locked";
        QTest::newRow("past the list")
            << OptionSetter([](OptionsRecord& o) { o.TimeOutTimer = 200; }) << "TOT"
            << "200";
        QTest::newRow("below the list")
            << OptionSetter([](OptionsRecord& o) { o.KeyBeep = -1; }) << "Key beep"
            << "-1";
        QTest::newRow("memory channel")
            << OptionSetter([](OptionsRecord& o) { o.OptionChannelNo2 = 11; }) << "Memory channel B"
            << "12";
        QTest::newRow("no such channel")
            << OptionSetter([](OptionsRecord& o) { o.OptionChannelNo1 = 250; }) << "Memory channel A"
            << "250";
        QTest::newRow("number list") << OptionSetter([](OptionsRecord& o) { o.SpeakerVolume = 99; })
                                     << "Speaker volume"
                                     << "99";
        QTest::newRow("mode key") << OptionSetter([](OptionsRecord& o) { o.ModeKeyCodes[7] = 14; })
                                  << "Key mode 2 P2"
                                  << "DIR";
        QTest::newRow("key code past the list")
            << OptionSetter([](OptionsRecord& o) { o.ShortcutKeyCodes[3] = 30; }) << "Shortcut keys PD"
            << "30";
        QTest::newRow("password on") << OptionSetter([](OptionsRecord& o) { o.PowerOnPasswordOn = 1; })
                                     << "Power-on password"
                                     << "On";
        QTest::newRow("password") << OptionSetter([](OptionsRecord& o) { o.PowerOnPassword = "1234  "; })
                                  << "Power-on password digits"
                                  << "1234";
        QTest::newRow("power-on display")
            << OptionSetter([](OptionsRecord& o) { o.PowerOnText = "HI-1   "; }) << "Power-on display"
            << "HI-1";
    }
    // Runs on a default-constructed OptionsRecord rather than the document, so each row sees only
    // the one field its setter changed.
    void optionFields() {
        QFETCH(OptionSetter, set);
        QFETCH(QString, name);
        QFETCH(QString, value);
        OptionsRecord options;
        set(options);
        const QList<Field> fields = CodeplugText::OptionFields(options);
        QCOMPARE(valueOf(fields, name), value);
        // The list shown only (display mode B) is no option of the record.
        QCOMPARE(fields.size(), 30 + 3 + 16);
    }

    // With the band-1 default RX of 445.00000 and offset "000500000" (5 MHz), Direction 2 shows "-
    // 5.00000" and Direction 1 computes TX as 445 + 5 = 450.00000. 512 + 0754 (octal) shows as
    // D754I, tone index 51 shows 251.1, and any index past its list is shown raw.
    void channelFields_data() {
        QTest::addColumn<ChannelSetter>("set");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("offset") << ChannelSetter([](ChannelRecord& r) {
            r.Direction = 2;
            r.OffsetFreq = "000500000";
        }) << "Offset"
                                << "- 5.00000";
        QTest::newRow("transmit from offset") << ChannelSetter([](ChannelRecord& r) {
            r.Direction = 1;
            r.OffsetFreq = "000500000";
        }) << "TX Frequency"
                                              << "450.00000";
        QTest::newRow("inverted code")
            << ChannelSetter([](ChannelRecord& r) { r.EncodeDcs = 512 + 0754; }) << "CTCSS/DCS Encode DCS"
            << "D754I";
        QTest::newRow("own tone") << ChannelSetter([](ChannelRecord& r) { r.DecodeCtcss = 51; })
                                  << "CTCSS/DCS Decode CTCSS"
                                  << "251.1";
        QTest::newRow("tone past the list")
            << ChannelSetter([](ChannelRecord& r) { r.DecodeCtcss = 60; }) << "CTCSS/DCS Decode CTCSS"
            << "60";
        QTest::newRow("code past the list")
            << ChannelSetter([](ChannelRecord& r) { r.DecodeDcs = 1030; }) << "CTCSS/DCS Decode DCS"
            << "1030";
        QTest::newRow("bandwidth past the list")
            << ChannelSetter([](ChannelRecord& r) { r.Bandwidth = 3; }) << "Bandwidth"
            << "3";
        QTest::newRow("busy lock past the list")
            << ChannelSetter([](ChannelRecord& r) { r.BusyLock = 5; }) << "Busy Lock"
            << "5";
        QTest::newRow("2-tone signal")
            << ChannelSetter([](ChannelRecord& r) { r.OptSignal = 2; }) << "Optional Signal"
            << "2Tone";
        QTest::newRow("frequency no number")
            << ChannelSetter([](ChannelRecord& r) { r.RxFreq = "04X500000"; }) << "RX Frequency"
            << "04X500000";
    }
    void channelFields() {
        QFETCH(ChannelSetter, set);
        QFETCH(QString, name);
        QFETCH(QString, value);
        // Works on a copy of channel 1, so the rows never change the live table.
        ChannelRecord record = channel(1);
        set(record);
        const ChannelRecord kept = record;
        QCOMPARE(valueOf(CodeplugText::ChannelFields(record), name), value);
        // Proves that ChannelFields only reads the record.
        QCOMPARE(record, kept);
    }

    void lines_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("English")
            << 1
            << QStringList{"channel VFO1: RX Frequency: 476.00625 in the file, 476.01250 in the radio",
                           "channel 12: in the file, not in the radio",
                           "option: in the radio, not in the file",
                           "address 0x19A0: 0x0F in the file, 0x00 in the radio"};
        QTest::newRow("Chinese") << 2
                                 << QStringList{
                                        "信道 VFO1：接收频率：文件中为 476.00625，对讲机中为 476.01250",
                                        "信道 12：文件中有，对讲机中没有", "功能设置：对讲机中有，文件中没有",
                                        "地址 0x19A0：文件中为 0x0F，对讲机中为 0x00"};
    }
    void lines() {
        QFETCH(int, language);
        QFETCH(QStringList, lines);
        ModFunLang::UseLanguage(language);
        // Captions come from keys 1101 and 1103 in the current language, so the expected lines
        // follow the row's language.
        const QList<Field> file{{ModFunLang::GetLangText(1101), "476.00625"},
                                {ModFunLang::GetLangText(1103), "A"}};
        // file and radio differ only in the first field's value, so FieldDifferences gives exactly
        // one line; ChannelSubject(201) is shown as VFO1.
        QList<Field> radio = file;
        radio[0].value = "476.01250";
        const QStringList shown =
            CodeplugText::FieldDifferences(CodeplugText::ChannelSubject(201), file, radio) +
            QStringList{CodeplugText::PresenceLine(CodeplugText::ChannelSubject(12), true),
                        CodeplugText::PresenceLine(CodeplugText::OptionSubject(), false),
                        CodeplugText::BytesDifferenceLine(0x19A0, QByteArray(1, 0x0F), QByteArray(1, 0x00))};
        QCOMPARE(shown, lines);
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application object, since CodeplugText only
// produces strings.
QTEST_GUILESS_MAIN(tst_CodeplugText)
#include "tst_CodeplugText.moc"
