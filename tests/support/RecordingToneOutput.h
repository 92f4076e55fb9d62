#pragma once
// A tone output that records what it is asked to play, as lines "tone <Hz> <ms>",
// "silence <ms>" and "stop", in a log that outlives it. Each tone or silence ends from the
// event loop at once (automatic) or when the test calls finishCurrent().
#include "platform/ToneOutput.h"

#include <QStringList>
#include <QTimer>
#include <memory>

class RecordingToneOutput : public ToneOutput {
    Q_OBJECT
public:
    enum class Ending { Automatic, ByTest };

    explicit RecordingToneOutput(Ending ending = Ending::Automatic,
                                 std::shared_ptr<QStringList> log = std::make_shared<QStringList>())
        : ending_(ending), log_(std::move(log)) {}

    void playTone(int frequencyHz, int durationMs) override {
        record(QStringLiteral("tone %1 %2").arg(frequencyHz).arg(durationMs));
    }
    void playSilence(int durationMs) override { record(QStringLiteral("silence %1").arg(durationMs)); }
    void stop() override {
        pending_ = false;
        log_->append(QStringLiteral("stop"));
    }

    // Ends the tone or silence playing now (ByTest); false when none is.
    bool finishCurrent() {
        if (!pending_)
            return false;
        pending_ = false;
        emit finished();
        return true;
    }
    bool isPlaying() const { return pending_; }
    std::shared_ptr<QStringList> log() const { return log_; }

private:
    void record(const QString& line) {
        log_->append(line);
        pending_ = true;
        if (ending_ == Ending::Automatic)
            QTimer::singleShot(0, this, [this] { finishCurrent(); });
    }

    Ending ending_;
    std::shared_ptr<QStringList> log_;
    bool pending_ = false;
};
