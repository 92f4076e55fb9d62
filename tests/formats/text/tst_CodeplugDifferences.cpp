// diff of codeplugs beyond their named fields: bytes without a name come as runs, one line a
// run, and the same channels stored in another order are a difference.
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

    // The same channels in another order are named as the text names the order; channels one
    // side lacks are not an order's difference.
    void storedOrderIsADifference() {
        const Document plain = TemplateDocument(1);
        Document swapped = plain;
        std::swap(swapped.Channels[0], swapped.Channels[1]);
        const QStringList lines = Lines(plain, swapped, QString());
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("unnamed.channel_order: [%1, %2")
                                         .arg(plain.Channels[0].ChannelNo)
                                         .arg(plain.Channels[1].ChannelNo)),
                 qPrintable(lines[0]));
        QVERIFY(lines[0].contains(
            QStringLiteral(" -> [%1, %2").arg(plain.Channels[1].ChannelNo).arg(plain.Channels[0].ChannelNo)));

        // A text keeps the order, so a file and its text are equal.
        const CodeplugYaml::ReadResult text = CodeplugYaml::Encode(CodeplugYaml::Decode(swapped));
        QVERIFY(text.Accepted());
        QVERIFY(CodeplugYaml::Differences(swapped, text.Result).isEmpty());

        Document fewer = plain;
        fewer.Header.ChannelCount = Integer(plain.Header.ChannelCount - 1);
        QVERIFY(Lines(plain, fewer, QStringLiteral("unnamed.channel_order")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_CodeplugDifferences)
#include "tst_CodeplugDifferences.moc"
