#include "platform/Speaker.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <optional>

namespace {
bool multimediaInProcess() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

// Plays one tone or silence and gives the time until `finished`, or nothing when it never came.
std::optional<qint64> timeToFinished(Speaker& speaker, bool tone, int ms) {
    QSignalSpy finished(&speaker, &ToneOutput::finished);
    QElapsedTimer clock;
    clock.start();
    if (tone)
        speaker.playTone(1000, ms);
    else
        speaker.playSilence(ms);
    if (finished.count() != 0 || !finished.wait(5000) || finished.count() != 1)
        return std::nullopt;
    return clock.elapsed();
}
} // namespace

class tst_Speaker : public QObject {
    Q_OBJECT
private slots:
    // Without the sound module a tone is silent and still takes its time; nothing is shown.
    void withoutTheModuleTonesAreTimedSilence() {
        ScriptedMessages noMessages;
        TempProgramFolder elsewhere(false);
        Speaker speaker;
        const auto toneMs = timeToFinished(speaker, true, 120);
        QVERIFY(toneMs);
        QVERIFY2(*toneMs >= 110, qPrintable(QString::number(*toneMs)));
        QVERIFY(!speaker.soundLoaded());
        QVERIFY(timeToFinished(speaker, false, 30));
        QVERIFY(!multimediaInProcess());
    }

    // Qt Multimedia comes in with the first tone, not before: not with the speaker, nor a
    // silence, nor a tone of no length. The speaker's clock still ends each tone.
    void theModuleLoadsAtTheFirstTone() {
        ScriptedMessages noMessages;
        QVERIFY(!multimediaInProcess());
        Speaker speaker;
        QVERIFY(timeToFinished(speaker, false, 10));
        QVERIFY(timeToFinished(speaker, true, 0));
        QVERIFY(!multimediaInProcess());
        const auto toneMs = timeToFinished(speaker, true, 120);
        QVERIFY(speaker.soundLoaded());
        QVERIFY(multimediaInProcess());
        QVERIFY(toneMs);
        QVERIFY2(*toneMs >= 110, qPrintable(QString::number(*toneMs)));
    }

    void stopEndsWithoutFinished() {
        Speaker speaker;
        QSignalSpy finished(&speaker, &ToneOutput::finished);
        speaker.playTone(1000, 50);
        speaker.stop();
        QVERIFY(!finished.wait(300));
    }
};

QTEST_MAIN(tst_Speaker)
#include "tst_Speaker.moc"
