/*
 * Tests Beep, a ToneOutput that either plays a tone or waits through a silence and then emits
 * finished, together with its static ToneSamples renderer. Built with a default QAudioDevice, Beep
 * has no sound, but each play call still lasts its duration and reports finished later from the
 * event loop, while stop ends playback without it. ToneSamples is checked apart from any device:
 * its bytes are read back as channel 0 in -1..1 and tested for length, fade-in, fade-out, peak
 * level and identical stereo channels.
 */
#include "platform/sound/Beep.h"
#include "support/ScriptedMessages.h"

#include <QAudioFormat>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>
#include <cstring>

namespace {
QAudioFormat format(int rate, int channels, QAudioFormat::SampleFormat sampleFormat) {
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleFormat(sampleFormat);
    return f;
}

// Channel 0 of every frame, scaled to -1..1.
QList<double> firstChannel(const QByteArray& bytes, const QAudioFormat& f) {
    QList<double> values;
    // Stepping a whole frame at a time reads only the first sample of each frame, and the bound
    // drops a trailing partial frame; for float stereo a frame is 8 bytes, so the samples start at
    // bytes 0, 8, 16 and so on.
    for (qsizetype at = 0; at + f.bytesPerFrame() <= bytes.size(); at += f.bytesPerFrame()) {
        if (f.sampleFormat() == QAudioFormat::Float) {
            float v;
            std::memcpy(&v, bytes.constData() + at, sizeof v);
            values << v;
        } else {
            qint16 v;
            std::memcpy(&v, bytes.constData() + at, sizeof v);
            // Dividing by 32767 maps full-scale Int16 to ±1; -32768 comes out slightly below -1.
            values << v / 32767.0;
        }
    }
    return values;
}
} // namespace

class tst_Beep : public QObject {
    Q_OBJECT
private slots:
    // Without a device a tone is silent but lasts its duration, ends from the event loop
    // and shows no message.
    void silentOutputTakesTheDuration_data() {
        QTest::addColumn<bool>("tone");
        QTest::newRow("tone") << true;
        QTest::newRow("silence") << false;
    }
    void silentOutputTakesTheDuration() {
        QFETCH(bool, tone);
        ScriptedMessages noMessages;
        // A default QAudioDevice names no device, so Beep falls back to silent timing.
        Beep beep{QAudioDevice()};
        QVERIFY(!beep.hasSound());
        QSignalSpy finished(&beep, &ToneOutput::finished);
        QElapsedTimer clock;
        clock.start();
        if (tone)
            beep.playTone(1000, 120);
        else
            beep.playSilence(120);
        // The count is checked right after the play call to show finished is never emitted inside
        // it.
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(5000));
        // 110 rather than 120 leaves room for timer granularity.
        QVERIFY2(clock.elapsed() >= 110, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(finished.count(), 1);
    }

    void zeroDurationEndsThroughTheEventLoop() {
        Beep beep{QAudioDevice()};
        QSignalSpy finished(&beep, &ToneOutput::finished);
        beep.playTone(1000, 0);
        // Even a zero-length tone defers finished to the event loop.
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(1000));
    }

    void stopEndsWithoutFinished() {
        Beep beep{QAudioDevice()};
        QSignalSpy finished(&beep, &ToneOutput::finished);
        beep.playTone(1000, 50);
        beep.stop();
        // 300 ms is six times the tone's 50 ms, so a finished sent after stop would be caught.
        QVERIFY(!finished.wait(300));
    }

    void toneSamplesFadeInAndOut_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("sampleFormat");
        QTest::addColumn<int>("ms");
        QTest::newRow("int16 mono") << 8000 << 1 << int(QAudioFormat::Int16) << 100;
        QTest::newRow("float stereo") << 48000 << 2 << int(QAudioFormat::Float) << 100;
        QTest::newRow("very short") << 48000 << 1 << int(QAudioFormat::Int16) << 2;
    }
    void toneSamplesFadeInAndOut() {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, sampleFormat);
        QFETCH(int, ms);
        const QAudioFormat f = format(rate, channels, QAudioFormat::SampleFormat(sampleFormat));
        const QByteArray bytes = Beep::ToneSamples(1000, ms, f);
        // Example: 8000 Hz for 100 ms gives 800 frames, which is 1600 bytes of mono Int16; the
        // very short row gives 48000 × 2 / 1000 = 96 frames.
        const qsizetype frames = qsizetype(rate) * ms / 1000;
        QCOMPARE(bytes.size(), frames * f.bytesPerFrame());
        const QList<double> v = firstChannel(bytes, f);
        // No jump at either end; full strength in the middle.
        QVERIFY(qAbs(v.first()) < 0.01);
        QVERIFY(qAbs(v.last()) < 0.05);
        double peak = 0;
        for (double x : v)
            peak = std::max(peak, qAbs(x));
        // A peak between 0.3 and 0.51 holds the tone near half of full scale.
        QVERIFY2(peak > 0.3 && peak <= 0.51, qPrintable(QString::number(peak)));
        if (ms >= 20) {
            // The first milliseconds stay below the middle's strength.
            double early = 0;
            // rate / 1000 frames is one millisecond, e.g. 48 frames at 48000 Hz; the check runs
            // only from 20 ms, because a 2 ms tone has no full-strength middle to compare with.
            for (qsizetype i = 0; i < rate / 1000; ++i)
                early = std::max(early, qAbs(v[i]));
            QVERIFY(early < peak / 2);
        }
        if (channels == 2) {
            for (qsizetype at = 0; at < bytes.size(); at += f.bytesPerFrame())
                QCOMPARE(bytes.mid(at, 4), bytes.mid(at + 4, 4));
        }
    }
};

QTEST_MAIN(tst_Beep)
#include "tst_Beep.moc"
