#pragma once
// The program's speaker. The sound module (SoundModule.h) is loaded at the first tone;
// without it, or without an audio device, tones are silent but take their time. Either
// way this object's own clock ends each tone, so a melody lasts as long with or without
// sound.
#include "platform/ToneOutput.h"

#include <QTimer>

class Speaker : public ToneOutput {
    Q_OBJECT
public:
    explicit Speaker(QObject* parent = nullptr);
    ~Speaker() override;

    void playTone(int frequencyHz, int durationMs) override;
    void playSilence(int durationMs) override;
    void stop() override;

    // True once a tone has loaded the sound module.
    bool soundLoaded() const { return sound_ != nullptr; }

private:
    void loadSound();
    void startClock(int durationMs);

    bool triedLoading_ = false;
    ToneOutput* sound_ = nullptr; // the module's output; its own `finished` goes unheard
    QTimer done_;
};
