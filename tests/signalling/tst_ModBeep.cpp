/*
 * Tests ModBeep's tone-tip playing, length and picture against tone tips that SetToneTip writes
 * into the codeplug header, which init resets before each test. Playing goes through
 * ToneTipPlayer: PrepareToneTipPlay checks a tip and PlayToneTip starts it. Each tone, silence and
 * stop lands in the log of a RecordingToneOutput, so a test compares that log with the expected
 * lines. In the tone text each tone is frequency/length, and the rows show both scaled by ten, as
 * "210/10" plays "tone 2100 100". The bar and drawing tests check the boxes and colours of
 * ToneTipBars and the pixels DrawToneTipPicture paints.
 */
#include "core/Codeplug.h"
#include "signalling/ModBeep.h"
#include "support/RecordingToneOutput.h"
#include "support/ToneTipFixture.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Concatenates `times` copies of pass; zero or a negative count gives an empty list, as the rows
// that play nothing expect.
QStringList Repeat(const QStringList& pass, int times) {
    QStringList all;
    for (int i = 0; i < times; ++i)
        all << pass;
    return all;
}
} // namespace

class tst_ModBeep : public QObject {
    Q_OBJECT
private slots:
    // Each test starts from a default header, so tips set by an earlier test never carry into the
    // next.
    void init() { Codeplug::DataHeaderMain = DataFileHeader{}; }

    void playedSequence_data() {
        QTest::addColumn<QString>("tones");
        QTest::addColumn<int>("recycle");
        QTest::addColumn<int>("inter");
        QTest::addColumn<bool>("prepared");
        QTest::addColumn<QStringList>("played");
        // One pass of "210/10 100/20"; with InterTime 50 each pass ends in "silence 500", the
        // pause being scaled by ten like the lengths.
        const QStringList pass{"tone 2100 100", "tone 1000 200"};
        QTest::newRow("two passes, each with its pause")
            << "210/10 100/20" << 2 << 50 << true << Repeat(pass + QStringList{"silence 500"}, 2);
        QTest::newRow("40 Hz is a silence") << "4/10" << 1 << 0 << true << QStringList{"silence 100"};
        QTest::newRow("50 Hz sounds") << "5/10" << 1 << 0 << true << QStringList{"tone 50 100"};
        QTest::newRow("no frequency is a silence")
            << "0/10 -3/10" << 1 << 0 << true << QStringList{"silence 100", "silence 100"};
        // Tones 1 and 3 have lengths 0 and -4 and are skipped without a sound; the pause of
        // InterTime 1 still follows the single pass as "silence 10".
        QTest::newRow("tones without length pass without a pause")
            << "210/0 100/20 300/-4 210/10" << 1 << 1 << true
            << QStringList{"tone 1000 200", "tone 2100 100", "silence 10"};
        QTest::newRow("RecycleTimes 0 plays nothing") << "210/10" << 0 << 50 << true << QStringList{};
        QTest::newRow("negative RecycleTimes plays nothing") << "210/10" << -2 << 0 << true << QStringList{};
        // With no positive length PrepareToneTipPlay returns false, so the test never calls
        // PlayToneTip and the log stays empty.
        QTest::newRow("all lengths 0: nothing to play") << "210/0 100/0" << 3 << 50 << false << QStringList{};
        // The count has no 8-bit wrap: 300 passes are 300, not endless.
        QTest::newRow("300 passes") << "100/1" << 300 << 0 << true << Repeat({"tone 1000 10"}, 300);
    }
    void playedSequence() {
        QFETCH(QString, tones);
        QFETCH(int, recycle);
        QFETCH(int, inter);
        QFETCH(bool, prepared);
        QFETCH(QStringList, played);
        // Tip 2 gets the row's tones, repetitions and pause.
        SetToneTip(2, tones, recycle, inter);
        auto* output = new RecordingToneOutput;
        ModBeep::ToneTipPlayer player(output);
        QSignalSpy finished(&player, &ModBeep::ToneTipPlayer::finished);
        // Playing is started only when preparing succeeds; otherwise the log must stay empty.
        QCOMPARE(player.PrepareToneTipPlay(2), prepared);
        if (prepared) {
            player.PlayToneTip();
            // Tones end by themselves here, so QTRY_COMPARE keeps the event loop running until
            // finished has arrived exactly once.
            QTRY_COMPARE(finished.count(), 1);
            QVERIFY(!player.IsPlaying());
        }
        QCOMPARE(*output->log(), played);
    }

    // Each tone waits for the one before it to end; a stop silences the one playing and
    // no tone follows.
    void stopBeforeTheNextTone() {
        SetToneTip(1, "210/10 100/20 150/20", 5, 10);
        // With Ending::ByTest a tone lasts until finishCurrent is called, so the test decides when
        // each tone ends.
        auto* output = new RecordingToneOutput(RecordingToneOutput::Ending::ByTest);
        ModBeep::ToneTipPlayer player(output);
        QSignalSpy finished(&player, &ModBeep::ToneTipPlayer::finished);
        QVERIFY(player.PrepareToneTipPlay(1));
        player.PlayToneTip();
        QCOMPARE(*output->log(), QStringList{"tone 2100 100"});
        // Ending the first tone starts the second at once, with no pause between the tones of a
        // pass.
        QVERIFY(output->finishCurrent());
        QCOMPARE(output->log()->last(), QStringLiteral("tone 1000 200"));
        player.StopToneTipPlay();
        QCOMPARE(*output->log(), (QStringList{"tone 2100 100", "tone 1000 200", "stop"}));
        QVERIFY(!output->isPlaying());
        // Gives any queued timer or event time to run; the log staying at three lines shows that
        // nothing followed the stop.
        QTest::qWait(20);
        QCOMPARE(output->log()->size(), 3);
        // A stop does not emit finished.
        QCOMPARE(finished.count(), 0);
        QVERIFY(!player.IsPlaying());
        // Ready for the next Play.
        QVERIFY(player.PrepareToneTipPlay(1));
        // After preparing again the stop flag is clear.
        QVERIFY(!player.ToneTipStopFlag);
    }

    // The tone tip, its repetitions and its pause are fixed at Play; an edit of its tones
    // is heard from the next tone on.
    void editsDuringPlaying() {
        ToneTipItem& tip = SetToneTip(1, "210/10 100/20", 2, 10);
        auto* output = new RecordingToneOutput(RecordingToneOutput::Ending::ByTest);
        ModBeep::ToneTipPlayer player(output);
        QVERIFY(player.PrepareToneTipPlay(1));
        player.PlayToneTip();
        // Tone 2 changes from 100 to 120 while tone 1 plays and is heard as "tone 1200 200" in
        // both passes.
        tip.Tones[1].Frequency = 120;
        // These two edits are not heard: the log still has two passes, each ending in "silence
        // 100" from the InterTime 10 fixed at Play.
        tip.RecycleTimes = 1;
        tip.InterTime = 0;
        // Ends tone after tone until finishCurrent reports that nothing is left playing.
        while (output->finishCurrent()) {
        }
        QCOMPARE(*output->log(), (QStringList{"tone 2100 100", "tone 1200 200", "silence 100",
                                              "tone 2100 100", "tone 1200 200", "silence 100"}));
    }

    void toneTipLength() {
        SetToneTip(3, "210/10 0/7 100/0 100/25", 1, 0);
        // Lengths 10 + 7 + 0 + 25 = 42, times ten, give 420 ms: a silence with a length counts,
        // and a zero length adds nothing.
        QCOMPARE(ModBeep::GetToneTipLength(3), 420);
        QCOMPARE(ModBeep::GetToneTipLength(0), 0);
        QCOMPARE(ModBeep::GetToneTipLength(9), 0);
    }

    void pictureBars_data() {
        QTest::addColumn<QString>("tones");
        QTest::addColumn<QList<QRect>>("boxes");
        QTest::addColumn<QString>("colours"); // r red, b blue: odd tones red, even tones blue
        // Width 4100, height 2660: 4000 x 2560 units to share, base line at 2610.
        QTest::newRow("100 ms and 300 ms")
            << "128/10 256/30"
            << QList<QRect>{QRect(50, 2610 - 1280, 1000, 1280), QRect(1050, 2610 - 2560, 3000, 2560)} << "rb";
        // Tone 2 has no length and draws no bar, yet the third tone keeps its odd place and is
        // red; its bar starts at 1050, right after the first, and 40 stands 400 units high.
        QTest::newRow("zero lengths leave no gap")
            << "128/10 200/0 40/30" << QList<QRect>{QRect(50, 1330, 1000, 1280), QRect(1050, 2210, 3000, 400)}
            << "rr";
        // 4000 * 1/3 = 1333.3 and a half rounds to the even number.
        QTest::newRow("thirds") << "0/1 0/2"
                                << QList<QRect>{QRect(50, 2610, 1333, 0), QRect(1383, 2610, 2667, 0)} << "rb";
        QTest::newRow("no length: no bars") << "128/0" << QList<QRect>{} << "";
    }
    void pictureBars() {
        QFETCH(QString, tones);
        QFETCH(QList<QRect>, boxes);
        QFETCH(QString, colours);
        const ToneTipItem& tip = SetToneTip(1, tones, 1, 0);
        // The picture of 4100 by 2660 units that the rows' boxes are computed for.
        const QList<ModBeep::ToneTipBar> bars = ModBeep::ToneTipBars(tip, 4100, 2660);
        QList<QRect> got;
        QString gotColours;
        for (const ModBeep::ToneTipBar& bar : bars) {
            got << bar.box;
            // Any colour but red or blue shows as '?', so a wrong colour fails the string
            // comparison.
            gotColours += bar.colour == QColor(Qt::red) ? 'r' : bar.colour == QColor(Qt::blue) ? 'b' : '?';
        }
        QCOMPARE(got, boxes);
        QCOMPARE(gotColours, colours);
    }

    void halfUnitsRoundToEven() {
        // Width 4100.5 leaves 4000.5 units: rounded to 4000.
        const ToneTipItem& tip = SetToneTip(1, "100/1", 1, 0);
        QCOMPARE(ModBeep::ToneTipBars(tip, 4100.5, 2660).first().box.width(), 4000);
        // 4101.5 leaves 4001.5 units, which rounds to the even 4002.
        QCOMPARE(ModBeep::ToneTipBars(tip, 4101.5, 2660).first().box.width(), 4002);
    }

    void drawsTheBars() {
        SetToneTip(1, "256/10 256/30", 1, 0);
        // A tenth of the picture size: painter.scale(0.1, 0.1) maps the 4100 by 2660 units onto
        // 410 by 266 pixels.
        QImage image(410, 266, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter lives in its own block so that painting ends before the pixels are read.
            QPainter painter(&image);
            painter.scale(0.1, 0.1);
            ModBeep::DrawToneTipPicture(1, painter, 4100, 2660);
        }
        // Bar 1 spans units 50 to 1050, pixels 5 to 105, so x 50 is red; bar 2 spans pixels 105 to
        // 405, so x 300 is blue.
        QCOMPARE(image.pixelColor(50, 200), QColor(Qt::red));
        QCOMPARE(image.pixelColor(300, 200), QColor(Qt::blue));
        // x 2 lies in the 50-unit margin left of the bars, and y 264 lies below the base line at
        // pixel 261, so both stay white.
        QCOMPARE(image.pixelColor(2, 200), QColor(Qt::white));
        QCOMPARE(image.pixelColor(300, 264), QColor(Qt::white));
    }
};

QTEST_MAIN(tst_ModBeep)
#include "tst_ModBeep.moc"
