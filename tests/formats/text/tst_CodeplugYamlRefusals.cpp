// What the codeplug text refuses because every editor refuses it: stored values the base does
// not hold, bytes without a name that reach a named field or leave a file nothing opens.
#include "core/ModFreDataFun.h"
#include "core/ModMain.h"
#include "core/RecordCodec.h"
#include "document/ChannelRowEdits.h"
#include "formats/text/CodeplugYaml.h"
#include "support/ChannelListFixture.h"
#include "support/CodeplugYamlFixture.h"
#include "support/DataFileFixture.h"

#include <QtTest>

using CodeplugYaml::Document;

namespace {

// The tests feed codeplug texts to CodeplugYaml::Encode and check three things: which texts are
// refused and with what "file:line:column: path: reason" message, which values each whole-number
// key takes at the ends of its spans, and what an accepted text keeps. kHead opens most texts with
// the version and band 1. Run adds one run of unnamed bytes, and KeyText sets one nested key in
// flow style. Accepted results are checked in two ways: by the Differences they show against a new
// document, or by comparing the bytes DataFileBytes writes with a data file saved from the
// fixture's Codeplug tables.
const QByteArray kHead = "km290q-codeplug: 1\nband: 1\n";
// The header's channel count in a data file.
constexpr int kCountAt = 14 + RecordCodec::kSettingsRecordSize;

QByteArray Run(int offset, const QByteArray& bytes) {
    return "unnamed:\n  bytes:\n    - {offset: " + QByteArray::number(offset) + ", hex: \"" + bytes.toHex() +
           "\"}\n";
}

// One key given a value, in flow style: "two_tone.entries[].count1" is the first entry's.
QByteArray KeyText(const QStringList& parts, const QByteArray& value) {
    // Needs at least one part, since first() is taken before the size is checked. Trace for
    // {"two_tone", "entries[]", "count1"} and "5": the inner call gives "entries: [{count1: 5}]",
    // so the result is "two_tone: {entries: [{count1: 5}]}".
    QString part = parts.first();
    if (parts.size() == 1)
        return part.toUtf8() + ": " + value;
    const QByteArray inner = KeyText(parts.mid(1), value);
    // A "[]" part becomes a one-item list, so the key always lands on the first entry, which
    // Differences names ".1".
    if (part.endsWith(QLatin1String("[]")))
        return part.chopped(2).toUtf8() + ": [{" + inner + "}]";
    return part.toUtf8() + ": {" + inner + "}";
}

} // namespace

// Slots reach the fixture through ChannelListTest: RecordAt, Le16, Problems, SavedDataFile and the
// global Codeplug tables.
class tst_CodeplugYamlRefusals : public ChannelListTest {
    Q_OBJECT

private slots:
    void refusedWithPlaceAndReason_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem");
        // The count is read from the data file a new band-1 document writes; the record-0 row
        // below raises it by one.
        const QByteArray file = CodeplugYaml::DataFileBytes(CodeplugYaml::NewDocument(1));
        const int count = Le16(file, kCountAt);
        // Channel 1 is the template's fourth record, after the three special channels.
        QCOMPARE(Le16(file, RecordAt(3)), 1);

        // Each run row changes bytes that a key of the text names, so each is refused with the
        // path it reaches; the frequency row also says where to write the value instead.
        QTest::newRow("run over a channel's frequency")
            << kHead + Run(RecordAt(3) + 6, "099900000")
            << "t.yaml:5:7: unnamed.bytes.1: the bytes change channels.1.rx, which the text names: write "
               "it there";
        QTest::newRow("run over an option")
            << kHead + Run(14 + 6706, QByteArray("\x07\x00", 2))
            << "t.yaml:5:7: unnamed.bytes.1: the bytes change options.key_beep, which the text names";
        // Zeroing two bytes at offset 2 of channel 1's record leaves the channel hidden, and that
        // counts as changing channels.1.
        QTest::newRow("run that hides a channel")
            << kHead + Run(RecordAt(3) + 2, QByteArray("\x00\x00", 2))
            << "t.yaml:5:7: unnamed.bytes.1: the bytes change channels.1, which the text names";
        QTest::newRow("run over the band") << kHead + Run(8, QByteArray("\x00\x00", 2))
                                           << "t.yaml:5:7: unnamed.bytes.1: the bytes change band";
        // The two bytes set the count to 250, which is above the 203 records a data file holds;
        // the error sits on "bytes", not on the run.
        QTest::newRow("channel count past the table")
            << kHead + Run(kCountAt, QByteArray("\xfa\x00", 2))
            << "t.yaml:4:3: unnamed.bytes: 250 channels, a data file has at most 203";
        // The count's low byte becomes count + 1 and its high byte 0, which assumes the count is
        // below 255. A second run zeroes the first two bytes of record index count, the record
        // just taken into the table. The check at the top shows that channel 1's record starts
        // with its number, so these two bytes give this record channel number 0; the message
        // counts records from 1.
        QTest::newRow("a record numbered 0 taken into the table")
            << kHead + Run(kCountAt, QByteArray(1, char(count + 1)) + QByteArray(1, '\0')) +
                   "    - {offset: " + QByteArray::number(RecordAt(count)) + ", hex: \"0000\"}\n"
            << QStringLiteral("t.yaml:4:3: unnamed.bytes: record %1 has channel number 0").arg(count + 1);

        QTest::newRow("no normal channel") << kHead + "channels: []\n"
                                           << "t.yaml:3:11: channels: Leave at least one normal channel!";
        QTest::newRow("special channels only") << kHead + "channels:\n  - {number: 201, rx: 433.1}\n"
                                               << "t.yaml:4:3: channels: Leave at least one normal channel!";

        QTest::newRow("second document")
            << kHead + "---\nkm290q-codeplug: 1\n"
            << "t.yaml:4:1: a second YAML document: a codeplug text is one document";
        // An empty text and a text of comments only both fail at 1:1, because the version line is
        // missing.
        QTest::newRow("empty") << QByteArray()
                               << "t.yaml:1:1: a codeplug text begins with \"km290q-codeplug: 1\"";
        QTest::newRow("comments only") << QByteArray("# fleet\n\n# nothing yet\n")
                                       << "t.yaml:1:1: a codeplug text begins with \"km290q-codeplug: 1\"";
        const QString noAliases =
            QStringLiteral("the text does not take aliases or merge keys: write the value itself");
        // Anchors, aliases and merge keys are refused wherever they appear: on a block, on a
        // scalar inside a flow, or as "<<".
        QTest::newRow("alias of a block") << kHead + "options: &o {key_beep: off}\nkeys: *o\n"
                                          << "t.yaml:4:7: keys: " + noAliases;
        QTest::newRow("alias of a name") << kHead + "channels:\n  - {number: 7, rx: 433.1, name: &n "
                                                    "\"AB\"}\n  - {number: 8, rx: 433.1, name: *n}\n"
                                         << "t.yaml:5:34: channels.2.name: " + noAliases;
        QTest::newRow("merge key") << kHead + "options: {<<: {key_beep: off}}\n"
                                   << "t.yaml:3:11: options.<<: " + noAliases;
        // Band 0 holds channels 1-80, so 201 is refused on its number.
        QTest::newRow("special channel band 0 lacks")
            << QByteArray("km290q-codeplug: 1\nband: 0\nchannels:\n  - {number: 1, rx: 477.0}\n"
                          "  - {number: 201, rx: 477.0}\n")
            << "t.yaml:5:14: channels.201.number: band 0 has channels 1-80 only: no channel 201";
        // YAML 1.2 reads 011 as decimal 11, not octal 9, so both items name channel 11 and the
        // second is refused as a duplicate.
        QTest::newRow("channel number with a leading zero is decimal")
            << kHead + "channels:\n  - {number: 011, rx: 433.1}\n  - {number: 11, rx: 433.1}\n"
            << "t.yaml:5:14: channels.11: the channel is listed twice";

        QTest::newRow("unknown tag")
            << kHead + "options: {key_beep: !foo off}\n"
            << "t.yaml:3:21: options.key_beep: unknown tag !foo: the text takes no tags";
        // power 7 fits no list item and is not tagged !stored, so it is refused.
        QTest::newRow("value outside the list the base does not hold")
            << kHead + "channels:\n  - {number: 7, rx: 433.1, power: 7}\n"
            << "t.yaml:4:35: channels.7.power: 7: not one of high, middle, low";
        QTest::newRow("option outside its range the base does not hold")
            << kHead + "options:\n  backlight: 9\n"
            << "t.yaml:4:14: options.backlight: 9: outside 1-3";

        // A frequency is stored as text: trimming what is written would change the stored bytes.
        QTest::newRow("frequency with a control character")
            << kHead + "fm_channels:\n  - {number: 9, freq: \"0000000\\f\"}\n"
            << "t.yaml:4:23: fm_channels.1.freq: 0000000\f: not a frequency in MHz";
        // Inside quotes the spaces stay part of the value, so it is not read as 433.1; the message
        // shows the value with its spaces.
        QTest::newRow("frequency with spaces around it")
            << kHead + "channels:\n  - {number: 7, rx: \" 433.1 \"}\n"
            << "t.yaml:4:21: channels.7.rx:  433.1 : not a frequency in MHz";

        // Without a base passed to Encode, a !stored value must equal the value shown in
        // parentheses. Channel 7 is new here, so 0 is the only one taken.
        QTest::newRow("stored value on a new channel")
            << kHead + "channels:\n  - {number: 7, rx: 433.1, power: !stored 7}\n"
            << "t.yaml:4:35: channels.7.power: a stored value is kept only as the base holds it (0)";
        QTest::newRow("stored frequency on a channel the base holds")
            << kHead + "channels:\n  - {number: 1, rx: !stored \"099900000\"}\n"
            << "t.yaml:4:21: channels.1.rx: a stored value is kept only as the base holds it (\"044500000\")";
        QTest::newRow("stored option the base does not hold")
            << kHead + "options:\n  backlight: !stored 9\n"
            << "t.yaml:4:14: options.backlight: a stored value is kept only as the base holds it (0)";
    }
    // startsWith lets other problems follow the expected first one; on failure all the problems
    // are printed.
    void refusedWithPlaceAndReason() {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        const auto result = CodeplugYaml::Encode(text);
        QVERIFY(!result.Accepted());
        QVERIFY2(Problems(result).startsWith(problem), qPrintable(Problems(result)));
    }

    // Every whole number without a list holds the values its editor stores, else what its
    // field's width holds; each span's ends are taken, one past them refused, nothing wraps.
    void integerKeysHoldTheirRange_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("taken");
        // Spans are inclusive, and a key may have several with a gap between them. dtmf.pause_time
        // takes 0 and 5-75, so 1 and 4 are refused.
        const std::vector<std::pair<const char*, std::vector<std::pair<int, int>>>> ranges = {
            {"dtmf.code_memories[].length", {{0, 24}}},
            {"dtmf.kill_code.length", {{0, 14}}},
            {"dtmf.ani_mode", {{0, 1}}},
            {"dtmf.ptt_id_mode", {{0, 3}}},
            {"dtmf.own_id_length", {{3, 5}}},
            {"dtmf.separator_digit", {{10, 15}}},
            {"dtmf.group_digit", {{10, 15}, {255, 255}}},
            {"dtmf.decode_response", {{0, 2}}},
            {"dtmf.first_digit_delay", {{0, 250}}},
            {"dtmf.pre_send_delay", {{1, 250}}},
            {"dtmf.reset_time", {{0, 250}}},
            {"dtmf.post_send_delay", {{1, 250}}},
            {"dtmf.pause_time", {{0, 0}, {5, 75}}},
            {"dtmf.side_tone", {{0, 1}}},
            {"two_tone.entries[].count1", {{0, 65535}}},
            {"two_tone.entries[].count2", {{0, 65535}}},
            {"two_tone.sequence_index", {{0, 14}}},
            {"two_tone.sequence_count1", {{0, 65535}}},
            {"two_tone.sequence_count2", {{0, 65535}}},
            {"two_tone.time_tenths4", {{0, 250}}},
            {"two_tone.decode_response", {{0, 2}}},
            {"two_tone.side_tone", {{0, 1}}},
            {"two_tone.time_tenths1", {{5, 100}}},
            {"two_tone.time_tenths2", {{5, 100}}},
            {"two_tone.time_tenths3", {{5, 100}}},
            {"two_tone.step_hundreds", {{0, 20}}},
            {"five_tone.reserved", {{0, 255}}},
            {"five_tone.decode_response", {{0, 2}}},
            {"five_tone.standard", {{0, 13}}},
            {"five_tone.own_id_length", {{0, 6}}},
            {"five_tone.tone_period", {{3, 10}}},
            {"five_tone.timing5", {{0, 250}}},
            {"five_tone.timing4", {{1, 255}}},
            {"five_tone.timing6", {{1, 255}}},
            {"five_tone.value7", {{0, 0}, {5, 255}}},
            {"five_tone.first_tone_delay", {{1, 255}}},
            {"five_tone.pause_time", {{0, 255}}},
            {"five_tone.pause_code_digit", {{0, 15}}},
            {"five_tone.side_tone", {{0, 1}}},
            {"five_tone.separator_digit", {{0, 15}}},
            {"five_tone.specials[].function", {{0, 6}}},
            {"five_tone.specials[].response", {{0, 2}}},
            {"five_tone.specials[].length", {{0, 12}}},
            {"five_tone.codes[].reserved", {{0, 255}}},
            {"five_tone.codes[].standard", {{0, 13}}},
            {"five_tone.codes[].length", {{0, 40}}},
            {"five_tone.codes[].tone_period", {{3, 10}}},
            {"five_tone.ptt_id_end.tone_period", {{3, 10}}},
            {"scan.scan_mode", {{0, 1}}},
            {"scan.priority_mode", {{0, 3}}},
            {"scan.revert_channel", {{0, 7}}},
            {"scan.byte7", {{0, 255}}},
            {"scan.scan_entry_tone", {{0, 1}}},
            {"scan.byte12", {{0, 255}}},
            {"alert.alarm_type", {{0, 3}}},
            {"alert.alarm_id_type", {{0, 2}}},
            {"alert.alarm_id_code", {{0, 99}}},
            {"alert.alarm_time", {{0, 255}}},
            {"alert.alarm_tx_time", {{0, 255}}},
            {"alert.alarm_rx_time", {{0, 255}}},
            {"alert.alarm_channel_select", {{0, 1}}},
            {"alert.emergency_channel", {{0, 199}}},
            {"alert.alarm_cycle", {{0, 255}}},
            {"alert.lone_worker_auto_detect", {{0, 1}}},
            {"alert.pre_alert_time", {{1, 254}}},
            {"alert.lone_worker_time", {{5, 255}}},
            {"fm_channels[].number", {{0, 98}, {100, 100}}},
            {"contacts[].number", {{0, 127}}},
            {"tone_tips[].repeat", {{0, 10}}},
            {"tone_tips[].inter_time", {{0, 255}}},
        };
        for (const auto& [key, keySpans] : ranges) {
            // A lambda may not capture a structured binding (C++20 lets it; clang 14 does not).
            const auto& spans = keySpans;
            // A value is taken when it falls inside any one of the key's spans.
            const auto inside = [&spans](qint64 v) {
                return std::any_of(spans.begin(), spans.end(),
                                   [v](const auto& s) { return v >= s.first && v <= s.second; });
            };
            // Each span adds low - 1, low, high and high + 1, computed as qint64 so that 0 - 1 is
            // -1 and 65535 + 1 is 65536 with no wrap. Example: dtmf.group_digit gives 9 refused,
            // 10 and 15 taken, 16 and 254 refused, 255 taken and 256 refused.
            for (const auto& [low, high] : spans)
                for (qint64 v : {qint64(low) - 1, qint64(low), qint64(high), qint64(high) + 1})
                    QTest::addRow("%s %lld", key, v) << QString::fromLatin1(key) << v << inside(v);
        }
        // Far outside, where a stored byte used to wrap.
        QTest::newRow("no wrap 1000") << "alert.alarm_type" << qint64(1000) << false;
        QTest::newRow("no wrap 70000") << "two_tone.sequence_count1" << qint64(70000) << false;
    }
    void integerKeysHoldTheirRange() {
        QFETCH(QString, key);
        QFETCH(qint64, value);
        QFETCH(bool, taken);
        // A one-line text such as "dtmf: {own_id_length: 3}" after kHead.
        const QByteArray text =
            kHead + KeyText(key.split(QLatin1Char('.')), QByteArray::number(value)) + "\n";
        const auto result = CodeplugYaml::Encode(text);
        QCOMPARE(result.Accepted(), taken);
        // A refused value must be refused for its range, not for some other reason.
        if (!taken) {
            QVERIFY2(Problems(result).contains(QStringLiteral(": outside ")), qPrintable(Problems(result)));
            return;
        }
        // Stored as given: the text of what it gave holds the value.
        const QString path = QString(key).replace(QLatin1String("[]"), QLatin1String(".1"));
        // Only a difference at this path is compared. A value equal to the new document's gives no
        // difference, and the check then passes without a comparison.
        for (const auto& d : CodeplugYaml::Differences(CodeplugYaml::NewDocument(1), result.Result))
            if (d.Path == path)
                QCOMPARE(d.New, QString::number(value));
    }

    // A channel block taken out of a text is the channel deleted, as the window's Delete
    // deletes it: no record of it is left in the table, also where the text keeps the order of
    // the table's records.
    void channelLeftOutIsDeleted() {
        // An order of records a new document does not have, as a radio read back may give.
        for (int n : {3, 4})
            ModFreDataFun::AppendChannel(
                ModFreDataFun::MakeChannelRecord(Integer(n), QStringLiteral("446.10000")));
        // After channels 3 and 4 are appended, channel 1 sits at index 3. Swapping it with the
        // next record gives a table order that Decode can only keep by writing channel_order.
        QCOMPARE(Codeplug::ChannelTable[3].ChannelNo, Integer(1));
        std::swap(Codeplug::ChannelTable[3], Codeplug::ChannelTable[4]);
        const QByteArray file = SavedDataFile();
        Document base;
        RecordCodec::decodeDataFile(file, base.Header, base.Channels);
        QByteArray text = CodeplugYaml::Decode(base);
        QVERIFY(text.contains("channel_order"));
        // The newline after "1" keeps 10-19 from matching. The removal runs from this block to the
        // start of the next channel block.
        const qsizetype from = text.indexOf("  - number: 1\n");
        QVERIFY(from > 0);
        text.remove(from, text.indexOf("  - number: ", from + 1) - from);

        // With no base, where the order names a channel the new document does not hold.
        QByteArray without = text;
        // Channel 3's block is also removed, while channel_order still names it.
        const qsizetype three = without.indexOf("  - number: 3\n");
        QVERIFY(three > 0);
        without.remove(three, without.indexOf("  - number: ", three + 1) - three);
        // Encoded with no base, the order's mention of channel 3 is accepted, and no record
        // numbered 3 is left in the table.
        const auto alone = CodeplugYaml::Encode(without);
        QVERIFY2(alone.Accepted(), qPrintable(Problems(alone)));
        for (int i = 0; i < alone.Result.Header.ChannelCount; ++i)
            QVERIFY2(alone.Result.Channels[size_t(i)].ChannelNo != 3, qPrintable(QString::number(i)));

        // With the decoded file as base, leaving out channel 1 must give the same bytes as
        // deleting it in the fixture's table.
        const auto result = CodeplugYaml::Encode(text, &base);
        QVERIFY2(result.Accepted(), qPrintable(Problems(result)));
        // The memory channels stay as the text gives them, where Delete moves them off channel 1.
        const OptionsRecord given = Codeplug::OptionsMain;
        QCOMPARE(ChannelRowEdits::DeleteChannels({1}), QString());
        Codeplug::OptionsMain.OptionChannelNo1 = given.OptionChannelNo1;
        Codeplug::OptionsMain.OptionChannelNo2 = given.OptionChannelNo2;
        QCOMPARE(CodeplugYaml::DataFileBytes(result.Result), SavedDataFile());
        const Document& d = result.Result;
        // Every record counted in the header is programmed, and none is channel 1.
        for (int i = 0; i < d.Header.ChannelCount; ++i)
            QVERIFY2(d.Channels[size_t(i)].IsProgrammed() && d.Channels[size_t(i)].ChannelNo != 1,
                     qPrintable(QString::number(i)));
    }

    // A band-0 channel given its number, name and frequency holds in the rest what a new
    // channel of that band holds: the fields the band freezes are those of a channel on that
    // frequency.
    void band0ChannelTakesTheFrozenFields() {
        // Channel 2 of the new band-0 document is left out, so it is deleted.
        const auto result = CodeplugYaml::Encode("km290q-codeplug: 1\nband: 0\nchannels:\n"
                                                 "  - {number: 1, name: \"ONE\", rx: 477.0}\n"
                                                 "  - {number: 5, name: \"FIVE\", rx: 477.0}\n");
        QVERIFY2(result.Accepted(), qPrintable(Problems(result)));
        const Document fresh = CodeplugYaml::NewDocument(0);
        QStringList lines;
        for (const auto& d : CodeplugYaml::Differences(fresh, result.Result))
            lines << CodeplugYaml::DifferenceLine(d);
        // Only the name, the deletion and the new channel differ, so every other field of channel
        // 5 equals a new band-0 channel on 477.0.
        QCOMPARE(lines, QStringList({"channels.1.name: \"\" -> ONE", "channels.2: programmed -> (none)",
                                     "channels.5: (none) -> programmed"}));
    }

    // Numbers are read as YAML 1.2 reads them, in every place.
    void numbersAreDecimal() {
        // 011 is decimal in both number and channel_order, and 0o25743 is YAML 1.2's octal form,
        // which is read as an offset.
        const auto result =
            CodeplugYaml::Encode(kHead + "channels:\n  - {number: 011, rx: 433.1}\n"
                                         "unnamed:\n  channel_order: [201, 202, 203, 011]\n  bytes:\n"
                                         "    - {offset: 0o25743, hex: \"07\"}\n");
        QVERIFY2(result.Accepted(), qPrintable(Problems(result)));
        const Document& d = result.Result;
        // channel_order lists three special records and then channel 11, so the count is 4 and
        // channel 11 is record index 3.
        QCOMPARE(d.Header.ChannelCount, Integer(4));
        QCOMPARE(d.Channels[3].ChannelNo, Integer(11));
        // The octal offset must land 80 bytes into that record, where the run's byte is written.
        QCOMPARE(CodeplugYaml::DataFileBytes(d).at(RecordAt(3) + 80), '\x07');
    }

    // What decode writes comes back: stored values the base holds, runs over unnamed bytes.
    void storedValuesTheBaseHoldsAreTaken() {
        const Document base = CodeplugYaml::NewDocument(1);
        // The base holds backlight 0, the value the refusal message named, so the stored value is
        // taken.
        auto result = CodeplugYaml::Encode(kHead + "options:\n  backlight: !stored 0\n");
        QVERIFY2(result.Accepted(), qPrintable(Problems(result)));
        // Without the tag, as decode writes it and as a tool that drops tags leaves it.
        result = CodeplugYaml::Encode(kHead + "options:\n  backlight: 0  # outside 1-3\n");
        QVERIFY2(result.Accepted(), qPrintable(Problems(result)));
        QCOMPARE(result.Result.Header.Settings.Options.BacklightLevel, Integer(0));
        result = CodeplugYaml::Encode(kHead + "channels:\n  - {number: 1, rx: !stored \"044500000\"}\n");
        QVERIFY2(result.Accepted(), qPrintable(Problems(result)));
        // The record's own reserved bytes have no name.
        result = CodeplugYaml::Encode(kHead + Run(RecordAt(3) + 80, "\x01\x02"));
        QVERIFY2(result.Accepted(), qPrintable(Problems(result)));
        QCOMPARE(CodeplugYaml::DataFileBytes(result.Result).mid(RecordAt(3) + 80, 2), QByteArray("\x01\x02"));
    }
};

QTEST_GUILESS_MAIN(tst_CodeplugYamlRefusals)
#include "tst_CodeplugYamlRefusals.moc"
