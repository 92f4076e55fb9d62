// The pairs of channels the band chart points out: both channels of each pair, judged as the
// check judges them.
#include "core/ModMain.h"
#include "report/ChartPairs.h"

#include <QtTest>

namespace {

// A channel at rx (10 Hz units), transmitting at tx, of the bandwidth (0 narrow ... 2 wide).
ChannelRecord Channel(int number, qint64 rx, qint64 tx, int bandwidth = 0, int tone = 0) {
    ChannelRecord r;
    r.ChannelNo = Integer(number);
    r.Used = 1;
    // Frequencies are stored as nine-digit zero-padded text, so 45000000 becomes "045000000".
    r.RxFreq = QStringLiteral("%1").arg(rx, 9, 10, QLatin1Char('0'));
    // A split channel has Direction 3 and its transmit frequency itself in OffsetFreq; a simplex
    // one has Direction 0 and zeros.
    r.Direction = tx == rx ? 0 : 3;
    r.OffsetFreq = QStringLiteral("%1").arg(tx == rx ? 0 : tx, 9, 10, QLatin1Char('0'));
    r.Bandwidth = Integer(bandwidth);
    // EncodeType is 1 only when a tone number is given.
    r.EncodeType = tone ? 1 : 0;
    r.EncodeCtcss = Integer(tone);
    // The name is cut to five characters: 5 gives "N5  ", 201 gives "N201 ".
    r.Name = QStringLiteral("N%1  ").arg(number).left(5);
    return r;
}

using ChartPairs::Kind;
using ChartPairs::Pair;
using Channels = QList<ChannelRecord>;
using Pairs = QList<Pair>;

} // namespace

class tst_ChartPairs : public QObject {
    Q_OBJECT
private slots:
    void find_data() {
        QTest::addColumn<Channels>("channels");
        QTest::addColumn<Pairs>("pairs");
        // Same frequency with different tones is a SameFrequency pair, listed lower number first,
        // so channels 5 and 2 become 2, 5.
        QTest::newRow("one frequency, other tone")
            << Channels{Channel(5, 45000000, 45000000, 0, 3), Channel(2, 45000000, 45000000, 0, 4)}
            << Pairs{{Kind::SameFrequency, 2, 5}};
        // Names aside, two alike channels are a duplicate, which the check names; not a clash.
        QTest::newRow("one frequency, alike")
            << Channels{Channel(1, 45000000, 45000000), Channel(2, 45000000, 45000000)} << Pairs{};
        // Units are 10 Hz, so 45000000 against 45001000 is 10 kHz. Two narrow channels that close
        // are TooClose, while 12.5 kHz apart is not.
        QTest::newRow("narrow, 10 kHz apart")
            << Channels{Channel(1, 45000000, 45000000), Channel(2, 45001000, 45001000)}
            << Pairs{{Kind::TooClose, 1, 2}};
        QTest::newRow("narrow, 12.5 kHz apart")
            << Channels{Channel(1, 45000000, 45000000), Channel(2, 45001250, 45001250)} << Pairs{};
        // 15 kHz apart still counts as TooClose when one channel is wide.
        QTest::newRow("wide beside narrow, 15 kHz apart")
            << Channels{Channel(1, 45000000, 45000000, 2), Channel(2, 45001500, 45001500, 0)}
            << Pairs{{Kind::TooClose, 1, 2}};
        // Three channels on one frequency give every pair, each in ascending order.
        QTest::newRow("three on one frequency")
            << Channels{Channel(1, 45000000, 45000000, 0, 1), Channel(2, 45000000, 45000000, 0, 2),
                        Channel(3, 45000000, 45000000, 0, 3)}
            << Pairs{{Kind::SameFrequency, 1, 2}, {Kind::SameFrequency, 1, 3}, {Kind::SameFrequency, 2, 3}};
        // A TransmitOnReceive pair names the transmitting channel first, here 7, then the one it
        // lands on.
        QTest::newRow("transmit on another's receive")
            << Channels{Channel(3, 45500000, 45500000), Channel(7, 45000000, 45500000)}
            << Pairs{{Kind::TransmitOnReceive, 7, 3}};
        QTest::newRow("a VFO on a channel's frequency")
            << Channels{Channel(1, 45000000, 45000000), Channel(201, 45000000, 45000000, 0, 9)} << Pairs{};
    }
    void find() {
        QFETCH(Channels, channels);
        QFETCH(Pairs, pairs);
        // Both the global band index and the document header are set to band 1 before Find runs.
        ModMain::BandIndex = 1;
        CodeplugYaml::Document document;
        document.Header.BandIndex = 1;
        for (qsizetype i = 0; i < channels.size(); ++i)
            document.Channels[size_t(i)] = channels[i];
        // ChannelCount tells Find how many entries of Channels to read.
        document.Header.ChannelCount = Integer(channels.size());
        QCOMPARE(ChartPairs::Find(document), pairs);
    }
};

QTEST_GUILESS_MAIN(tst_ChartPairs)
#include "tst_ChartPairs.moc"
