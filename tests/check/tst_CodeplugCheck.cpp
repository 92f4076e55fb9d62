// The check of a codeplug: each rule found by a minimal change to a realistic codeplug that
// triggers none, at the place the codeplug text names, and nothing else found with it; the
// band templates' two alike channels found; the pair functions the band chart shares judged at
// their edges.
#include "check/ChannelPairs.h"
#include "check/CodeplugCheck.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "formats/text/CodeplugYamlFields.h"
#include "support/ChannelListFixture.h"
#include "support/CheckFixture.h"

#include <QRegularExpression>
#include <QtTest>
#include <functional>

using CodeplugCheck::Finding;
using CodeplugCheck::Rule;
using CodeplugCheck::Severity;
using CodeplugYaml::Document;

namespace {

// One row of eachRuleFound: the band of the realistic document to start from, a change to apply to
// it, and the single rule, severity and place that the check must then report.
struct Case {
    const char* name;
    int band;
    std::function<void(Document&)> change;
    Rule rule;
    Severity level;
    const char* place;
};

// Returns the channel with that number by reference, so a change edits the document in place; the
// result of ChannelOf is dereferenced with no check of its own.
ChannelRecord& Ch(Document& d, int number) {
    return *ChannelOf(d, number);
}

// Built once as a function-local static, so the data function and the test read the same list,
// indexed by row position.
const QList<Case>& Cases() {
    static const QList<Case> cases = {
        {"duplicate channels", 1,
         [](Document& d) {
             // Channel 9 becomes a copy of channel 4 in everything except its number and name, so
             // only DuplicateChannel fires, reported at the later channel.
             ChannelRecord copy = Ch(d, 4);
             copy.ChannelNo = 9;
             copy.Name = Ch(d, 9).Name;
             Ch(d, 9) = copy;
         },
         Rule::DuplicateChannel, Severity::Warning, "channels.9.rx"},
        {"one frequency, other tones", 1,
         [](Document& d) {
             // Channel 9 gets the same receive frequency as channel 4 but a different decode and
             // squelch setting, so it counts as SameFrequency rather than as a duplicate.
             Ch(d, 9).RxFreq = Ch(d, 4).RxFreq;
             Ch(d, 9).DecodeType = 2;
             Ch(d, 9).SquelchMode = 1;
         },
         Rule::SameFrequency, Severity::Warning, "channels.9.rx"},
        {"one frequency, other transmit tone", 0,
         [](Document& d) { Ch(d, 70).RxFreq = Ch(d, 12).RxFreq, Ch(d, 70).EncodeType = 1; },
         Rule::SameFrequency, Severity::Warning, "channels.70.rx"},
        {"closer than their bandwidths", 1,
         [](Document& d) { Ch(d, 30).RxFreq = StoredFreq(446006250 + 28 * 12500 + 6250); },
         Rule::OverlappingChannels, Severity::Warning, "channels.30.rx"},
        {"wide beside narrow", 0, [](Document& d) { Ch(d, 80).Bandwidth = 2; }, Rule::OverlappingChannels,
         Severity::Warning, "channels.80.rx"},
        {"repeater tones disagree", 1, [](Document& d) { Ch(d, 200).DecodeCtcss = 10; }, Rule::RepeaterTones,
         Severity::Warning, "channels.199.encode_type"},
        // A negative index is no tone of the list, not the sender's 88.5 Hz.
        {"repeater listens for a negative tone index", 1, [](Document& d) { Ch(d, 200).DecodeCtcss = -886; },
         Rule::RepeaterTones, Severity::Warning, "channels.199.encode_type"},
        {"repeater tone on one side", 1,
         [](Document& d) {
             // Removing channel 200's receive tone makes the pair one-sided; the expected place is
             // channel 199's encode type, not the changed channel.
             Ch(d, 200).DecodeType = 0;
             Ch(d, 200).SquelchMode = 0;
         },
         Rule::RepeaterOneSidedTone, Severity::Warning, "channels.199.encode_type"},
        {"repeater input with a tone the output lacks", 0,
         [](Document& d) {
             // The change is on channel 63, yet the expected place is channel 3's encode type.
             Ch(d, 63).DecodeType = 2;
             Ch(d, 63).SquelchMode = 1;
         },
         Rule::RepeaterOneSidedTone, Severity::Warning, "channels.3.encode_type"},
        {"same name, other settings", 1, [](Document& d) { Ch(d, 17).Name = Ch(d, 5).Name; }, Rule::SameName,
         Severity::Warning, "channels.17.name"},
        {"unnamed among named", 1, [](Document& d) { Ch(d, 44).Name = FixedText("", 5); }, Rule::Unnamed,
         Severity::Note, "channels.44.name"},
        {"memory channel A not held", 1,
         [](Document& d) { d.Header.Settings.Options.OptionChannelNo1 = 149, Ch(d, 150).Used = 0; },
         Rule::MissingChannel, Severity::Warning, "options.memory_channel_a"},
        {"memory channel B not held, shown", 1,
         [](Document& d) {
             // The stored option 149 stands for channel 150, one less than the channel number, as
             // the priority entry 160 does for channel 161. With VfoMemoryB set, the missing
             // channel is an Error, where the same gap for channel A is a Warning.
             d.Header.Settings.Options.OptionChannelNo2 = 149;
             d.Header.Settings.Options.VfoMemoryB = 1;
             Ch(d, 150).Used = 0;
         },
         Rule::MissingChannel, Severity::Error, "options.memory_channel_b"},
        {"priority channel not held", 1,
         [](Document& d) {
             ScanRecord& s = d.Header.Settings.Scan;
             s.ScanMode = 1;
             s.PriorityMode = 2;
             s.Priority2Group2 = 160;
             Ch(d, 161).Used = 0;
         },
         Rule::MissingChannel, Severity::Warning, "scan.priority2_group2"},
        {"emergency channel past the band's channels", 0,
         [](Document& d) {
             d.Header.Settings.Alert.AlarmType = 1;
             d.Header.Settings.Alert.EmergencyChannel = 90;
         },
         Rule::MissingChannel, Severity::Warning, "alert.emergency_channel"},
        {"emergency channel none", 1,
         [](Document& d) {
             // With an alarm type set, emergency channel 0 names no channel and is itself a
             // MissingChannel warning.
             d.Header.Settings.Alert.AlarmType = 2;
             d.Header.Settings.Alert.EmergencyChannel = 0;
         },
         Rule::MissingChannel, Severity::Warning, "alert.emergency_channel"},
        {"scan key without scanned channels", 0,
         [](Document& d) {
             // All of channels 1 to 80 leave the scan list, so the key assigned to scan has
             // nothing to scan.
             for (int n = 1; n <= 80; ++n)
                 Ch(d, n).ScanAdd = 0;
         },
         Rule::KeyScanWithoutChannels, Severity::Warning, "keys.mode_2_p2"},
        {"call key without entries", 1,
         [](Document& d) {
             // Every source a call key could use is emptied: the first DTMF memory, all 2-tone and
             // 5-tone entries, and channel 199's optional signal. Two keys are then given key
             // codes, yet only one finding is expected, at keys.shortcut_pd.
             d.Header.Settings.Dtmf.CodeMemory[0].DtmfCodeLength = 0;
             for (TwoToneEncodeEntry& e : d.Header.Settings.TwoTone.Entries)
                 e.EmptyFlag = 1;
             for (FiveToneCodeEntry& e : d.Header.Settings.FiveTone.Codes)
                 e.EmptyFlag = 1;
             Ch(d, 199).OptSignal = 0;
             d.Header.Settings.Options.ShortcutKeyCodes[3] = 9;
             d.Header.Settings.Options.ModeKeyCodes[8] = 17;
         },
         Rule::KeyCallWithoutEntries, Severity::Warning, "keys.shortcut_pd"},
        {"scan of one channel", 1,
         [](Document& d) {
             // Only channel 1 stays in the scan list, which TooFewScanChannels reports against
             // scan.scan_mode.
             for (int n = 2; n <= 200; ++n)
                 Ch(d, n).ScanAdd = 0;
         },
         Rule::TooFewScanChannels, Severity::Warning, "scan.scan_mode"},
        {"DTMF memory empty", 1, [](Document& d) { Ch(d, 199).DtmfIndex = 5; }, Rule::EmptyEntry,
         Severity::Warning, "channels.199.dtmf_memory"},
        {"2-tone entry empty", 1, [](Document& d) { Ch(d, 12).OptSignal = 2, Ch(d, 12).TwoToneNo = 3; },
         Rule::EmptyEntry, Severity::Warning, "channels.12.two_tone_entry"},
        {"5-tone entry past the list", 1,
         [](Document& d) { Ch(d, 12).OptSignal = 3, Ch(d, 12).FiveToneNo = 400; }, Rule::EmptyEntry,
         Severity::Warning, "channels.12.five_tone_entry"},
        {"alarm ID of an empty 5-tone entry", 1,
         [](Document& d) {
             d.Header.Settings.Alert.AlarmType = 2;
             d.Header.Settings.Alert.AlarmChannelSelect = 1;
             d.Header.Settings.Alert.AlarmIdType = 2;
         },
         Rule::EmptyEntry, Severity::Warning, "alert.alarm_id_code"},
        {"DTMF PTT ID at the end, empty", 1, [](Document& d) { Ch(d, 199).DtmfPttId = 3; }, Rule::EmptyPttId,
         Severity::Warning, "channels.199.dtmf_ptt_id"},
        {"5-tone PTT ID empty", 0, [](Document& d) { Ch(d, 33).FiveTonePttId = 1; }, Rule::EmptyPttId,
         Severity::Warning, "channels.33.five_tone_ptt_id"},
        {"transmit tone on a receive-only channel", 1,
         [](Document& d) {
             Ch(d, 200).TxInhibit = 1;
             Ch(d, 200).DecodeType = 1;
         },
         Rule::IdleSetting, Severity::Note, "channels.200.encode_type"},
        {"PTT ID on a receive-only channel", 1,
         [](Document& d) { Ch(d, 199).TxInhibit = 1, Ch(d, 199).EncodeType = 0; }, Rule::IdleSetting,
         Severity::Note, "channels.199.dtmf_ptt_id"},
        {"receive tone under carrier squelch", 1, [](Document& d) { Ch(d, 200).SquelchMode = 0; },
         Rule::IdleSetting, Severity::Note, "channels.200.squelch_mode"},
        {"power-on password", 0,
         [](Document& d) {
             d.Header.Settings.Options.PowerOnPasswordOn = 1;
             d.Header.Settings.Options.PowerOnPassword = FixedText("4711", 6);
         },
         Rule::PasswordSet, Severity::Note, "power_on.password_on"},
        {"power-on password empty", 1, [](Document& d) { d.Header.Settings.Options.PowerOnPasswordOn = 1; },
         Rule::PasswordEmpty, Severity::Warning, "power_on.password"},
    };
    return cases;
}

// A place as the key list writes it: "channels.7.rx" is "channels[].rx".
QString KeyOfPlace(QString place) {
    // Only a number right after a leading "channels." is folded, so "channels.17.name" becomes
    // "channels[].name", while "keys.mode_1_p1" passes through unchanged.
    static const QRegularExpression number(QStringLiteral(R"(^channels\.\d+\.)"));
    return place.replace(number, QStringLiteral("channels[]."));
}

// Renders each finding with CodeplugCheck::Line, so a failed compare prints whole lines; no
// findings compares equal to an empty QStringList.
QStringList Lines(const QList<Finding>& findings) {
    QStringList lines;
    for (const Finding& f : findings)
        lines << CodeplugCheck::Line(f);
    return lines;
}

} // namespace

class tst_CodeplugCheck : public ChannelListTest {
    Q_OBJECT

private slots:
    // Rows for both bands; templatesHoldTwoAlikeChannels reuses this data function.
    void realisticCodeplugHasNoFinding_data() {
        QTest::addColumn<int>("band");
        QTest::newRow("band 0") << 0;
        QTest::newRow("band 1") << 1;
    }
    void realisticCodeplugHasNoFinding() {
        QFETCH(int, band);
        const Document d = RealisticDocument(band);
        // Compared as text, so any unexpected finding prints its full line on failure.
        QCOMPARE(Lines(CodeplugCheck::Check(d)), QStringList());
    }

    // The template's channels 1 and 2 are alike; the scratch channels VFO1, VFO2 and RT on the
    // same frequency are not judged against them.
    void templatesHoldTwoAlikeChannels_data() { realisticCodeplugHasNoFinding_data(); }
    void templatesHoldTwoAlikeChannels() {
        QFETCH(int, band);
        const QList<Finding> findings = CodeplugCheck::Check(TemplateDocument(band));
        QStringList places;
        for (const Finding& f : findings)
            places << f.Place + QLatin1Char(' ') + CodeplugCheck::SeverityWord(f.Level);
        // Exactly one finding: the later channel of the alike pair, at its rx place, as a warning.
        QCOMPARE(places, QStringList({"channels.2.rx warning"}));
        QCOMPARE(findings[0].What, Rule::DuplicateChannel);
        QCOMPARE(
            findings[0].Message,
            QStringLiteral("Channel 2 is a copy of channel 1: the same frequencies, tones and bandwidth."));
    }

    // Each change is found by its rule alone, at a place the codeplug text has, with a message
    // and advice.
    void eachRuleFound_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < Cases().size(); ++i)
            QTest::newRow(Cases()[i].name) << i;
    }
    void eachRuleFound() {
        QFETCH(int, index);
        const Case& c = Cases()[index];
        Document d = RealisticDocument(c.band);
        // The copy is taken after the change and compared after the check, so Check must leave the
        // document untouched.
        c.change(d);
        const Document before = d;
        const QList<Finding> findings = CodeplugCheck::Check(d);
        QVERIFY(d == before);
        // Exactly one line: the change must trigger its own rule and no other.
        QCOMPARE(Lines(findings).size(), 1);
        const Finding& f = findings.first();
        QCOMPARE(f.What, c.rule);
        QCOMPARE(f.Level, c.level);
        QCOMPARE(f.Place, QString::fromLatin1(c.place));
        QVERIFY(!f.Message.isEmpty() && !f.Advice.isEmpty());
        // A leftover '%' would mean a message argument was never filled in.
        QVERIFY(!f.Message.contains(QLatin1Char('%')));
        // No channel 0 exists to be named or added.
        QVERIFY2(!(f.Message + f.Advice).contains(QLatin1String("channel 0")),
                 qPrintable(CodeplugCheck::Line(f)));
        // The place, with any channel number folded by KeyOfPlace, must match a key in the YAML
        // field list, so every finding names a field the codeplug text has.
        bool known = false;
        for (const CodeplugYamlFields::KeyRow& row : CodeplugYamlFields::KeyRows())
            known = known || row.key == KeyOfPlace(f.Place);
        QVERIFY2(known, qPrintable(f.Place));
    }

    // The radio on a port that the codeplug cannot be written to.
    void radioOnThePort_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("places");
        // Each expected item is a place and a severity word, so "model error" is place model at
        // Error. Items are joined by commas in the order Check returns them (band before model),
        // and a matching radio adds none.
        QTest::newRow("the codeplug's radio") << "KM290Q" << 1 << "";
        QTest::newRow("another model") << "KM100" << 1 << "model error";
        QTest::newRow("another band") << "KM290Q" << 0 << "band error";
        QTest::newRow("neither") << "KM100" << 0 << "band error,model error";
    }
    void radioOnThePort() {
        QFETCH(QString, model);
        QFETCH(int, band);
        QFETCH(QString, places);
        // The radio carries a port, a model and a band; passing its address makes Check also
        // compare the radio with the band 1 codeplug.
        const CodeplugCheck::Radio radio{QStringLiteral("/dev/ttyUSB0"), model, band};
        QStringList found;
        for (const Finding& f : CodeplugCheck::Check(RealisticDocument(1), &radio))
            found << f.Place + QLatin1Char(' ') + CodeplugCheck::SeverityWord(f.Level);
        QCOMPARE(found.join(QLatin1Char(',')), places);
    }

    void findingsInChinese() {
        // The language is set back to 1 straight after the check and before the compare, so a
        // failing compare cannot leave later tests in Chinese.
        ModFunLang::UseLanguage(2);
        const QList<Finding> findings = CodeplugCheck::Check(TemplateDocument(1));
        ModFunLang::UseLanguage(1);
        QCOMPARE(findings.first().Message,
                 QString::fromUtf8("信道 2 与信道 1 完全相同：频率、亚音和带宽都一样。"));
    }

    void statusAndOrder() {
        // Builds findings that differ only in level and place, so status and ordering are judged
        // on those alone.
        const auto f = [](Severity level, const char* place) {
            return Finding{Rule::IdleSetting, level, place, {}, {}};
        };
        // ExitStatus follows the worst level: no findings or only notes give 0, any warning gives
        // 1, and any error gives 2.
        QCOMPARE(CodeplugCheck::ExitStatus({}), 0);
        QCOMPARE(CodeplugCheck::ExitStatus({f(Severity::Note, "a")}), 0);
        QCOMPARE(CodeplugCheck::ExitStatus({f(Severity::Note, "a"), f(Severity::Warning, "b")}), 1);
        QCOMPARE(CodeplugCheck::ExitStatus({f(Severity::Error, "a"), f(Severity::Warning, "b")}), 2);
        // Channel numbers compare as numbers, so 9 sorts before 10 even though "1" sorts before
        // "9" as text.
        QVERIFY(CodeplugCheck::PlaceLess("channels.9.rx", "channels.10.name"));
        QVERIFY(!CodeplugCheck::PlaceLess("channels.10.name", "channels.9.rx"));
        QVERIFY(CodeplugCheck::PlaceLess("alert.emergency_channel", "channels.1.rx"));
        QCOMPARE(CodeplugCheck::ChannelOfPlace("channels.17.name"), 17);
        // A place that is not a channel gives 0, a number no channel has.
        QCOMPARE(CodeplugCheck::ChannelOfPlace("keys.mode_1_p1"), 0);
    }

    // The pair judgements at their edges: 12.5 kHz channels 12.5 kHz apart touch, they do not
    // overlap; a duplex channel's TX on another's RX is a pair, a simplex one's is one frequency.
    void pairsAtTheirEdges_data() {
        // Bandwidth 0 is 12.5 kHz and 2 is 25 kHz. Two narrow channels overlap when their centres
        // are less than 6250 + 6250 = 12500 Hz apart, so 446018750 touches and 446018740 overlaps.
        // A wide and a narrow channel need 12500 + 6250 = 18750 Hz. With direction 2 and a 7.6 MHz
        // offset, A transmits on 439000000 - 7600000 = 431400000, which is B's receive frequency.
        QTest::addColumn<qint64>("rxA");
        QTest::addColumn<int>("bandwidthA");
        QTest::addColumn<int>("directionA");
        QTest::addColumn<qint64>("rxB");
        QTest::addColumn<int>("bandwidthB");
        QTest::addColumn<bool>("same");
        QTest::addColumn<bool>("overlapping");
        QTest::addColumn<bool>("aOnB");
        QTest::newRow("narrow, a channel apart")
            << 446006250LL << 0 << 0 << 446018750LL << 0 << false << false << false;
        QTest::newRow("narrow, 10 Hz closer")
            << 446006250LL << 0 << 0 << 446018740LL << 0 << false << true << false;
        QTest::newRow("wide and narrow, touching")
            << 446000000LL << 2 << 0 << 446018750LL << 0 << false << false << false;
        QTest::newRow("wide and narrow, overlapping")
            << 446000000LL << 2 << 0 << 446018740LL << 0 << false << true << false;
        QTest::newRow("one frequency") << 446000000LL << 0 << 0 << 446000000LL << 2 << true << false << false;
        QTest::newRow("repeater pair") << 439000000LL << 0 << 2 << 431400000LL << 0 << false << false << true;
        QTest::newRow("no frequency") << -1LL << 0 << 0 << 446000000LL << 0 << false << false << false;
    }
    void pairsAtTheirEdges() {
        QFETCH(qint64, rxA);
        QFETCH(int, bandwidthA);
        QFETCH(int, directionA);
        QFETCH(qint64, rxB);
        QFETCH(int, bandwidthB);
        ChannelRecord a = MakeChannel(1, rxA, "A");
        // A negative rxA swaps in the all-F text for the "no frequency" row, which matches
        // nothing.
        if (rxA < 0)
            a.RxFreq = QStringLiteral("FFFFFFFFF");
        a.Bandwidth = Integer(bandwidthA);
        a.Direction = Integer(directionA);
        // The offset applies only when A has a direction, so simplex rows keep transmit on
        // receive.
        a.OffsetFreq = StoredFreq(directionA ? 7600000 : 0);
        ChannelRecord b = MakeChannel(2, rxB, "B");
        b.Bandwidth = Integer(bandwidthB);
        const auto fa = ChannelPairs::FrequenciesOf(a), fb = ChannelPairs::FrequenciesOf(b);
        QTEST(ChannelPairs::SameFrequency(fa, fb), "same");
        QTEST(ChannelPairs::Overlapping(fa, fb), "overlapping");
        // Overlap is checked both ways because it must be symmetric.
        QTEST(ChannelPairs::Overlapping(fb, fa), "overlapping");
        QTEST(ChannelPairs::TransmitsOnReceive(fa, fb), "aOnB");
        // B is simplex in every row, so it never counts as transmitting on A's receive, even in
        // "one frequency", where its transmit equals A's receive.
        QVERIFY(!ChannelPairs::TransmitsOnReceive(fb, fa));
    }
};

// No widgets are needed, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(tst_CodeplugCheck)
#include "tst_CodeplugCheck.moc"
