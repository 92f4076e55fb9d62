// The codeplug as a YAML text: decode then encode gives back the same file byte for byte, a
// hand edit changes what it edits and nothing else, every refusal names its line, column and
// path, a partial text takes the rest from its base, and the differences name fields.
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/RecordCodec.h"
#include "formats/text/CodeplugYaml.h"
#include "formats/text/CodeplugYamlFields.h"
#include "support/ChannelListFixture.h"
#include "support/CodeplugYamlFixture.h"
#include "support/DataFileFixture.h"

#include <QRandomGenerator>
#include <QtTest>

using CodeplugYaml::Document;

namespace {

// Fills a fresh Document's header and channel array from a data file's bytes through RecordCodec,
// so a test can compare a file with what its text gives back.
Document FromBytes(const QByteArray& bytes) {
    Document d;
    RecordCodec::decodeDataFile(bytes, d.Header, d.Channels);
    return d;
}

// Builds a Document from SavedDataFile's bytes, so it reflects whatever the preceding
// LoadTemplate, AddOddChannels or option edits left in the program's state.
Document Saved() {
    return FromBytes(SavedDataFile());
}

// Random bytes over everything but what makes a file one the program opens: the model, band and
// channel count, and each record's channel number (kept as the template's, unique).
QByteArray RandomFile(int band, quint32 seed) {
    // Loading the band's template first gives the bytes the band's size and a valid header before
    // they are randomized.
    LoadTemplate(band);
    QByteArray bytes = SavedDataFile();
    QRandomGenerator random(seed);
    const int header = RecordCodec::kDataFileHeaderSize;
    // Every byte from offset 14 to the end is replaced; the first 14 bytes stay as the template
    // wrote them, and the same seed always gives the same file.
    for (int i = 14; i < bytes.size(); ++i)
        bytes[i] = char(random.bounded(256));
    // The channel count sits right after the 14 leading bytes and the settings record; it holds 0
    // here and gets its final value once the numbers are written.
    PutLe16(bytes, 14 + RecordCodec::kSettingsRecordSize, 0); // the count, set below
    int count = 0;
    // Each number goes into the first two bytes of the next record: record k starts at
    // kDataFileHeaderSize + k * kChannelRecordSize, so 201, 202 and 203 fill records 0 to 2 and
    // channel 1 lands in record 3. The numbers are unique, and count ends at 11.
    for (int n : {201, 202, 203, 1, 2, 3, 7, 40, 80, 150, 200}) {
        PutLe16(bytes, header + count * RecordCodec::kChannelRecordSize, n);
        ++count;
    }
    // The count is written as 11, so only the eleven numbered records are held and the random
    // bytes after them lie past the count.
    PutLe16(bytes, 14 + RecordCodec::kSettingsRecordSize, count);
    return bytes;
}

// Gives the codeplug's YAML text for a document.
QByteArray Text(const Document& d) {
    return CodeplugYaml::Decode(d);
}

// Encodes a text into a document; with no base it is read onto the band's new document, and with a
// base the text's omissions are filled from that base.
CodeplugYaml::ReadResult Read(const QByteArray& text, const Document* base = nullptr) {
    return CodeplugYaml::Encode(text, base);
}

} // namespace

class tst_CodeplugYaml : public ChannelListTest {
    Q_OBJECT

private slots:
    // Gives five rows per band: the template, the template with AddOddChannels applied on top of
    // it, and three seeded random files.
    void roundTripGivesTheSameFile_data() {
        QTest::addColumn<QByteArray>("file");
        for (int band : {0, 1}) {
            LoadTemplate(band);
            QTest::addRow("band %d template", band) << SavedDataFile();
            AddOddChannels();
            QTest::addRow("band %d, values outside lists and odd stored flags", band) << SavedDataFile();
            for (quint32 seed : {1u, 2u, 3u})
                QTest::addRow("band %d, random document %u", band, seed) << RandomFile(band, seed);
        }
    }
    // Decodes the file to text, encodes it back onto the original as base, and requires the same
    // bytes, no differences, and the same text on a second decode.
    void roundTripGivesTheSameFile() {
        QFETCH(QByteArray, file);
        const Document original = FromBytes(file);
        const QByteArray text = Text(original);
        // Values outside the lists must appear without a "!stored" tag;
        // storedValuesComeBackWithTheirComment shows how they are marked instead.
        QVERIFY(!text.contains("!stored"));
        // Values no person's form holds come back onto the file that holds them.
        const auto result = Read(text, &original);
        QVERIFY2(result.Accepted(), qPrintable(Problems(result)));
        QCOMPARE(CodeplugYaml::DataFileBytes(result.Result), file);
        QVERIFY(CodeplugYaml::Differences(FromBytes(file), result.Result).isEmpty());
        // The text of what it gave is the same text.
        QCOMPARE(Text(result.Result), text);
    }

    // What a file holds against today's rules comes back from its text with no base, marked as
    // kept; the same value typed by a person, or a kept value edited, is refused.
    void keptValuesComeBackWithoutABase_data() {
        // The edit column picks the switch case below; typed holds a line the text must contain,
        // and asTyped is that line as a person would change it. An empty typed row checks only the
        // round trip without a base.
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("edit");
        QTest::addColumn<QByteArray>("typed"); // a line of the text a person changes
        QTest::addColumn<QByteArray>("asTyped");
        QTest::newRow("squelch level 57")
            << 1 << 0 << QByteArray("squelch_level_a: 57") << QByteArray("squelch_level_a: 56");
        QTest::newRow("FM scan flag 2") << 1 << 1 << QByteArray() << QByteArray();
        QTest::newRow("VFO1 read without scan") << 1 << 2 << QByteArray() << QByteArray();
        QTest::newRow("RT read back as split on its offset")
            << 1 << 3 << QByteArray("offset: 10.00000") << QByteArray("offset: 10.00125");
        QTest::newRow("memory channels naming a channel not held") << 1 << 4 << QByteArray() << QByteArray();
        QTest::newRow("band 0, a channel on a free frequency") << 0 << 5 << QByteArray() << QByteArray();
    }
    void keptValuesComeBackWithoutABase() {
        QFETCH(int, band);
        QFETCH(int, edit);
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, asTyped);
        Document d = TemplateDocument(band);
        // Finds a channel by its number, falling back to the first record when no record holds
        // that number.
        const auto channel = [&d](int n) -> ChannelRecord& {
            for (ChannelRecord& r : d.Channels)
                if (r.ChannelNo == n)
                    return r;
            return d.Channels[0];
        };
        OptionsRecord& options = d.Header.Settings.Options;
        switch (edit) {
        case 0:
            // A squelch level of 57 is held here against the rules the text applies; the typed row
            // changes it to 56, and the text must refuse that.
            options.SquelchLevelA = 57;
            break;
        case 1:
            d.Header.FmChannels[3].FmScan = 2;
            break;
        case 2:
            // Flips VFO1's scan flag between 0 and 1.
            channel(201).ScanAdd = Integer(1 - channel(201).ScanAdd);
            break;
        case 3:
            // Direction 3 with offset bytes 001000000 makes RT appear as "offset: 10.00000";
            // moving it to 10.00125 by hand must be refused.
            channel(203).Direction = 3;
            channel(203).OffsetFreq = QStringLiteral("001000000");
            break;
        case 4:
            // Deleting channel 1 and then pointing both memory channels at 1 leaves them naming a
            // channel the document no longer holds.
            ModFreDataFun::DeleteChannel(d.Channels, d.Header.ChannelCount, 1);
            options.OptionChannelNo1 = options.OptionChannelNo2 = 1;
            break;
        default:
            // Band 0's frequencies are fixed, as the refusal rows show, so 476.12345 on channel 1
            // can come back only as a kept value.
            channel(1).RxFreq = QStringLiteral("047612345");
            break;
        }
        const QByteArray text = Text(d);
        const auto result = Read(text);
        QVERIFY2(result.Accepted(), qPrintable(Problems(result)));
        // With no base, the text alone must reproduce the edited document byte for byte; the kept
        // values carry what the band's new document would lack.
        QCOMPARE(CodeplugYaml::DataFileBytes(result.Result), CodeplugYaml::DataFileBytes(d));
        if (typed.isEmpty())
            return;
        QVERIFY2(text.contains(typed), text.constData());
        // Replacing the marked line with a person's version of it must be refused, even though the
        // rest of the text is unchanged.
        QVERIFY(!Read(QByteArray(text).replace(typed, asTyped)).Accepted());
        // The value without its mark is judged as typed: refused on the new document.
        const qsizetype kept = text.indexOf("\nkept:");
        QVERIFY(kept > 0);
        QVERIFY(!Read(text.left(kept + 1)).Accepted());
    }

    void normalTextHasNoUnnamedBytes() {
        for (int band : {0, 1}) {
            LoadTemplate(band);
            // A template's text holds no unnamed runs, and its first lines are a document marker,
            // the format version and the band.
            const QByteArray text = Text(Saved());
            QVERIFY2(!text.contains("unnamed"), text.constData());
            QVERIFY(text.startsWith("---\nkm290q-codeplug: 1\nband: "));
        }
    }

    void handEditChangesThoseFieldsOnly() {
        // Loads a data file from the build tree's Init folder, so the document is a real saved
        // file rather than a template.
        ModPreFile::LoadDataFile(QStringLiteral(KM_BINARY_DIR "/Init/KM290Q_1.dat"));
        const Document before = Saved();
        QByteArray text = Text(before);
        // Channel 2 as a text editor changes it.
        const qsizetype at = text.indexOf("- number: 2\n");
        QVERIFY(at > 0);
        const qsizetype rx = text.indexOf("rx: ", at);
        const qsizetype name = text.indexOf("name: ", at);
        // Each replacement runs from the key to the end of its line, so the rest of the text stays
        // as it was.
        text.replace(rx, text.indexOf('\n', rx) - rx, "rx: 433.16250");
        text.replace(name, text.indexOf('\n', name) - name, "name: \"BRAV7\"");
        const auto result = Read(text);
        QVERIFY2(result.Accepted(), qPrintable(Problems(result)));
        const auto differences = CodeplugYaml::Differences(before, result.Result);
        QStringList lines;
        for (const auto& d : differences)
            lines << CodeplugYaml::DifferenceLine(d);
        // The differences are listed name first, then rx, and the old name is empty while the old
        // rx is 445.00000.
        QCOMPARE(lines,
                 QStringList({"channels.2.name: \"\" -> BRAV7", "channels.2.rx: 445.00000 -> 433.16250"}));
        // Byte for byte: the record's name and frequency, nothing else.
        const QByteArray a = CodeplugYaml::DataFileBytes(before);
        const QByteArray b = CodeplugYaml::DataFileBytes(result.Result);
        int first = -1, last = -1;
        // Both files have the same size, since the edit changes only field values.
        for (int i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) {
                first = first < 0 ? i : first;
                last = i;
            }
        // The first differing byte lies past the header, and the first and last differing bytes
        // fall in the same record: with header H and record size R, bytes H+R+5 and H+R+30 both
        // give record 1.
        QVERIFY(first >= RecordCodec::kDataFileHeaderSize);
        QCOMPARE((first - RecordCodec::kDataFileHeaderSize) / RecordCodec::kChannelRecordSize,
                 (last - RecordCodec::kDataFileHeaderSize) / RecordCodec::kChannelRecordSize);
    }

    void refusalNamesLineColumnAndPath_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem");
        const QByteArray head = "km290q-codeplug: 1\nband: 1\n";
        QTest::newRow("frequency outside the band")
            << head + "channels:\n  - number: 7\n    rx: 999.16250\n"
            << "t.yaml:5:9: channels.7.rx: 999.16250: outside the band's limits (400.00000-490.00000 MHz)";
        QTest::newRow("channel the band lacks")
            << QByteArray("km290q-codeplug: 1\nband: 0\nchannels:\n  - number: 81\n    rx: 476.5\n")
            << "t.yaml:4:13: channels.81.number: band 0 has channels 1-80 only: no channel 81";
        QTest::newRow("frozen band 0 frequency moved")
            << QByteArray("km290q-codeplug: 1\nband: 0\nchannels:\n  - number: 1\n    rx: 476.1\n")
            << "t.yaml:5:9: channels.1.rx: 476.10000: the frequencies of this band are fixed";
        QTest::newRow("name the radio cannot show")
            << head + "channels:\n  - number: 7\n    rx: 433.1\n    name: \"A_B\"\n"
            << "t.yaml:6:11: channels.7.name: A_B: a name holds only the characters "
               "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ- and the space (not _)";
        QTest::newRow("unknown key") << head + "options:\n  key_beeps: off\n"
                                     << "t.yaml:4:3: options.key_beeps: unknown key";
        QTest::newRow("wrong type") << head + "options:\n  key_beep: [1, 2]\n"
                                    << "t.yaml:4:13: options.key_beep: a single value is needed";
        QTest::newRow("value outside its list")
            << head + "channels:\n  - number: 7\n    rx: 433.1\n    power: max\n"
            << "t.yaml:6:12: channels.7.power: max: not one of high, middle, low";
        // Only the start of the message is compared, since the YAML parser's own wording follows
        // "not YAML: ".
        QTest::newRow("YAML syntax") << head + "options: [\n"
                                     << "t.yaml:4:1: not YAML: ";
        QTest::newRow("not a codeplug text")
            << QByteArray("a: 1\n") << "t.yaml:1:1: a codeplug text begins with \"km290q-codeplug: 1\"";
        QTest::newRow("later version") << QByteArray("km290q-codeplug: 2\n")
                                       << "t.yaml:1:18: km290q-codeplug: a whole number 1 to 1 is needed";
        // The length is given because the bytes hold a NUL, which would otherwise end the literal
        // early.
        QTest::newRow("binary")
            << QByteArray("km290q\0\x01", 8)
            << "t.yaml: This is not a codeplug text: it is binary data or not UTF-8 text.";
    }
    void refusalNamesLineColumnAndPath() {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        const auto result = Read(text);
        QVERIFY(!result.Accepted());
        // A prefix match lets a message carry more text after the part a row pins down.
        QVERIFY2(Problems(result).startsWith(problem), qPrintable(Problems(result)));
    }

    // The Chinese reasons name the radio with the program's one word for it.
    void refusalInChinese_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem");
        const QByteArray head = "km290q-codeplug: 1\nband: 1\nchannels:\n  - number: 7\n    rx: 433.1\n";
        QTest::newRow("small letters") << head + "    name: \"ab\"\n"
                                       << "t.yaml:6:11: channels.7.name: ab: 名称只能包含字符 "
                                          "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ- 和空格（不能有 ab）";
        QTest::newRow("offset too large")
            << head + "    duplex: plus\n    offset: 95\n"
            << "t.yaml:7:13: channels.7.offset: 95.00000: 超过对讲机的最大频差（90.00000 MHz）";
        QTest::newRow("tone not in the list")
            << head + "    decode_ctcss: 61\n"
            << "t.yaml:6:19: channels.7.decode_ctcss: 61: 不是对讲机亚音列表中的频率（62.5 ... 254.1 Hz）或 "
               "\"custom\"";
    }
    void refusalInChinese() {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        // Language 2 gives the Chinese reasons, and here the whole message must match exactly.
        ModFunLang::UseLanguage(2);
        QCOMPARE(Problems(Read(text)), problem);
    }

    void everyProblemListedUpToAHundred() {
        // All 150 channels are out of the band, giving one problem per channel; channel n sits on
        // line n + 3, after the three head lines.
        QByteArray text = "km290q-codeplug: 1\nband: 1\nchannels:\n";
        for (int n = 1; n <= 150; ++n)
            text += "  - {number: " + QByteArray::number(n) + ", rx: 999}\n";
        const auto result = Read(text);
        // Only kProblemsListed problems are kept and the rest are counted: 150 problems, 100
        // listed, so 50 more.
        QCOMPARE(result.Problems.size(), CodeplugYaml::kProblemsListed);
        QCOMPARE(result.MoreProblems, 50);
        const QStringList lines = CodeplugYaml::ProblemLines(result, QStringLiteral("t.yaml"));
        QCOMPARE(lines.size(), CodeplugYaml::kProblemsListed + 1);
        QCOMPARE(lines.last(), QStringLiteral("and 50 more"));
        QVERIFY(lines[99].startsWith(QStringLiteral("t.yaml:103:")));
    }

    void partialTextTakesTheRestFromItsBase() {
        const QByteArray text = "km290q-codeplug: 1\nband: 1\nchannels:\n"
                                "  - {number: 5, rx: 433.5, name: \"FIVE\"}\n"
                                "  - {number: 9, rx: 440.0125, duplex: plus, offset: 5}\n";
        // On the band's new document.
        auto result = Read(text);
        QVERIFY2(result.Accepted(), qPrintable(Problems(result)));
        const Document fresh = CodeplugYaml::NewDocument(1);
        QStringList lines;
        // Unnamed runs are skipped here, because records left past the count by deletion differ
        // from the new document only as bytes.
        for (const auto& d : CodeplugYaml::Differences(fresh, result.Result))
            if (!d.Path.startsWith(QLatin1String("unnamed."))) // the records Delete leaves past the count
                lines << CodeplugYaml::DifferenceLine(d);
        // The channels it leaves out are deleted as the window's Delete deletes them, which moves
        // the memory channels off them.
        QCOMPARE(lines,
                 QStringList({"options.memory_channel_a: 1 -> 9", "options.memory_channel_b: 1 -> 9",
                              "channels.1: programmed -> (none)", "channels.2: programmed -> (none)",
                              "channels.5: (none) -> programmed", "channels.9: (none) -> programmed"}));

        // On a base: what the text leaves out is the base's, its options and, when the text lists
        // no channels, its channels; a channel the text lists holds a new channel's values in the
        // fields it leaves out.
        LoadTemplate(1);
        // The key beep is set in the program's state before Saved, so the base carries the value
        // 3.
        Codeplug::OptionsMain.KeyBeep = 3;
        Document base = Saved();
        // Record 3 holds channel 1 in the template, after 201, 202 and 203.
        base.Channels[3].Power = 2; // channel 1
        result = Read(text, &base);
        QVERIFY2(result.Accepted(), qPrintable(Problems(result)));
        QCOMPARE(result.Result.Header.Settings.Options.KeyBeep, Integer(3));
        // The text lists only channels 5 and 9, so channel 1 is deleted and record 3 now holds
        // channel 5.
        QCOMPARE(result.Result.Channels[3].ChannelNo, Integer(5)); // channel 1 is no longer listed
        // A text with options but no channels keeps the base's channels, so channel 1's power of 2
        // survives.
        result = Read("km290q-codeplug: 1\noptions: {key_beep: off}\n", &base);
        QVERIFY2(result.Accepted(), qPrintable(Problems(result)));
        QCOMPARE(result.Result.Header.Settings.Options.KeyBeep, Integer(0));
        QCOMPARE(result.Result.Channels[3].Power, Integer(2));
        // A listed channel takes a new channel's values for the fields it omits: power falls to 0,
        // and the name is padded with spaces to five characters.
        result = Read("km290q-codeplug: 1\nchannels:\n  - {number: 1, rx: 445.0, name: \"ONE\"}\n", &base);
        QVERIFY2(result.Accepted(), qPrintable(Problems(result)));
        QCOMPARE(result.Result.Channels[3].Power, Integer(0));
        QCOMPARE(result.Result.Channels[3].Name, QStringLiteral("ONE  "));
        // A band other than the base's is refused.
        QVERIFY(!Read("km290q-codeplug: 1\nband: 0\n", &base).Accepted());
    }

    // AddOddChannels stores a power of 7 and an rx that is not a number. The text keeps both, as a
    // plain value followed by a comment and as a quoted string.
    void storedValuesComeBackWithTheirComment() {
        LoadTemplate(1);
        AddOddChannels();
        const QString text = QString::fromUtf8(Text(Saved()));
        QVERIFY2(text.contains(QStringLiteral("power: 7  # outside the list (high, middle, low)")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("rx: \"12AB56789\"")));
        // No local tag, which YAML libraries refuse with their defaults.
        QVERIFY(!text.contains(QLatin1Char('!')));
    }

    // Each row gives bytes and the expected Content; detection looks at the content alone, with no
    // file name.
    void contentIsToldApartByContent_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("content");
        LoadTemplate(1);
        QTest::newRow("data file") << SavedDataFile() << int(CodeplugYaml::Content::DataFile);
        QTest::newRow("text") << QByteArray("km290q-codeplug: 1\n") << int(CodeplugYaml::Content::Text);
        // A byte-order mark, comment lines, a document marker and a quoted key with a space before
        // its colon still count as a codeplug text.
        QTest::newRow("text after comments")
            << QByteArray("\xef\xbb\xbf# fleet\n\n---\n\"km290q-codeplug\" : 1\n")
            << int(CodeplugYaml::Content::Text);
        QTest::newRow("keys sorted by a tool")
            << QByteArray("band: 1\nkm290q-codeplug: 1\n") << int(CodeplugYaml::Content::Text);
        // The version key counts only at the top level; nested under another key it does not, and
        // invalid UTF-8 such as Latin-1 is neither kind.
        QTest::newRow("other text") << QByteArray("name: x\nnote:\n  km290q-codeplug: 1\n")
                                    << int(CodeplugYaml::Content::Neither);
        QTest::newRow("Latin-1") << QByteArray("name: \xe9t\xe9\n") << int(CodeplugYaml::Content::Neither);
        QTest::newRow("short binary") << QByteArray("\0\0\0", 3) << int(CodeplugYaml::Content::Neither);
    }
    void contentIsToldApartByContent() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, content);
        QCOMPARE(int(CodeplugYaml::ContentOf(bytes)), content);
    }

    // The README's key list is the table the text is read and written by.
    void readmeListsTheKeys() {
        QFile readme(QStringLiteral(KM_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        const QString begin = QStringLiteral("<!-- codeplug keys -->\n");
        // If the begin marker is missing, indexOf gives -1 and from becomes begin.size() - 1,
        // which fails the check below.
        const qsizetype from = text.indexOf(begin) + begin.size();
        const qsizetype to = text.indexOf(QStringLiteral("<!-- end of codeplug keys -->"));
        QVERIFY(from >= begin.size() && to >= from);
        QString table = QStringLiteral("| key | values | meaning |\n|---|---|---|\n");
        for (const auto& row : CodeplugYamlFields::KeyRows())
            table += QStringLiteral("| `%1` | %2 | %3 |\n").arg(row.key, row.values, row.meaning);
        // On a mismatch, the table as it should be is written to the temporary folder, and the
        // failure message names that file.
        if (text.mid(from, to - from) != table) {
            QFile expected(QDir::temp().filePath(QStringLiteral("codeplug-keys.md")));
            if (expected.open(QIODevice::WriteOnly))
                expected.write(table.toUtf8());
            QFAIL(qPrintable(
                QStringLiteral("the README's key list differs from the table: %1").arg(expected.fileName())));
        }
    }

    void keyListHoldsEveryField() {
        const auto rows = CodeplugYamlFields::KeyRows();
        QStringList keys;
        for (const auto& r : rows)
            keys << r.key;
        // Spot checks cover the top-level keys, option, key and power-on fields, channel fields,
        // nested lists and the unnamed bytes.
        for (const char* key : {"km290q-codeplug", "band", "options.key_beep", "keys.mode_1_p1",
                                "power_on.text", "channels[].rx", "channels[].decode_dcs",
                                "five_tone.codes[].code", "tone_tips[].tones[].hz", "unnamed.bytes"})
            QVERIFY2(keys.contains(QLatin1String(key)), key);
        // removeDuplicates returns how many entries it removed, so 0 means every key appears once.
        QCOMPARE(keys.removeDuplicates(), 0);
    }
};

// The tests run with a non-GUI application object.
QTEST_GUILESS_MAIN(tst_CodeplugYaml)
#include "tst_CodeplugYaml.moc"
