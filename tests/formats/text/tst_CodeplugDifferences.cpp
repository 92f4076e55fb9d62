// diff of codeplugs beyond their named fields: bytes without a name come as runs, one line a
// run, and what a radio holds the same way on both sides is no difference.
#include "core/ModMain.h"
#include "core/RecordCodec.h"
#include "formats/text/CodeplugYaml.h"
#include "support/ChannelListFixture.h"
#include "support/CodeplugYamlFixture.h"
#include "support/TempProgramFolder.h"

#include <QtTest>

using CodeplugYaml::Document;

namespace {

QStringList Lines(const Document& a, const Document& b, const QString& prefix) {
    QStringList lines;
    for (const CodeplugYaml::Difference& d : CodeplugYaml::Differences(a, b))
        if (d.Path.startsWith(prefix))
            lines << CodeplugYaml::DifferenceLine(d);
    return lines;
}

} // namespace

class tst_CodeplugDifferences : public QObject {
    Q_OBJECT
    TempProgramFolder folder;

private slots:
    void init() { ModMain::LanguageIndex = 1; }

    // A radio read with fewer channels than the one before leaves the records past the count
    // as they were: each such record is one run, not a line for each field's bytes.
    void recordsPastTheCountAreOneRunEach() {
        const Document plain = TemplateDocument(1);
        Document stale = plain;
        const int count = plain.Header.ChannelCount;
        for (int k = count; k < kChannelSlots; ++k) {
            ChannelRecord r = plain.Channels[0];
            r.ChannelNo = Integer(k);
            r.RxFreq = QStringLiteral("04%1").arg(4500000 + k * 125, 7, 10, QLatin1Char('0'));
            r.Name = QStringLiteral("C%1").arg(k, 3, 10, QLatin1Char('0')) + QChar(0);
            stale.Channels[size_t(k)] = r;
        }
        const QStringList lines = Lines(stale, plain, QStringLiteral("unnamed."));
        QCOMPARE(lines.size(), kChannelSlots - count);
        QVERIFY2(lines[0].startsWith(QStringLiteral("unnamed.0x")), qPrintable(lines[0]));
        // The run starts and ends at a differing byte.
        const QString first = lines[0].section(QStringLiteral(": "), 1);
        const QStringList sides = first.split(QStringLiteral(" -> "));
        QCOMPARE(sides.size(), 2);
        QVERIFY(sides[0].left(2) != sides[1].left(2) && sides[0].right(2) != sides[1].right(2));
        QVERIFY(Lines(stale, stale, QString()).isEmpty());
    }

    // What a radio holds the same way on both sides is no difference: the order the channels
    // are stored in (the window never shows it), the scan flag of VFO1, VFO2 and RT (no radio
    // holds one), RT as "plus" with an offset or "split" with the same bytes as its TX frequency
    // (a read takes no direction of RT). A file and its text are equal for each.
    void whatARadioHoldsAlikeIsNoDifference_data() {
        QTest::addColumn<int>("edit");
        QTest::newRow("channels in another order") << 0;
        QTest::newRow("VFO1 scanned") << 1;
        QTest::newRow("RT split on its offset's bytes") << 2;
    }
    void whatARadioHoldsAlikeIsNoDifference() {
        QFETCH(int, edit);
        const Document plain = TemplateDocument(1);
        Document other = plain;
        const auto channel = [&other](int n) -> ChannelRecord& {
            for (ChannelRecord& r : other.Channels)
                if (r.ChannelNo == n)
                    return r;
            return other.Channels[0];
        };
        if (edit == 0) {
            std::swap(other.Channels[0], other.Channels[1]);
        } else if (edit == 1) {
            channel(201).ScanAdd = Integer(1 - channel(201).ScanAdd);
        } else {
            QCOMPARE(channel(203).Direction, Integer(1));
            channel(203).Direction = 3;
        }
        QCOMPARE(Lines(plain, other, QString()), QStringList());
        const CodeplugYaml::ReadResult text = CodeplugYaml::Encode(CodeplugYaml::Decode(other));
        QVERIFY2(text.Accepted(), qPrintable(Problems(text)));
        QCOMPARE(CodeplugYaml::DataFileBytes(text.Result), CodeplugYaml::DataFileBytes(other));
        QVERIFY(CodeplugYaml::Differences(other, text.Result).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_CodeplugDifferences)
#include "tst_CodeplugDifferences.moc"
