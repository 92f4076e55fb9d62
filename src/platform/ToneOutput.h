#pragma once
// Where tones are heard: one tone or one silence at a time, each ending with `finished`
// from the event loop (never inside the call that started it), so a caller chains a
// melody without blocking and stays responsive while it plays.
#include <QObject>

class ToneOutput : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A tone of the frequency for the duration; a new call replaces what is playing.
    virtual void playTone(int frequencyHz, int durationMs) = 0;
    // Nothing heard for the duration, then `finished` as after a tone.
    virtual void playSilence(int durationMs) = 0;
    // Silences at once; the tone or silence that was playing never reports `finished`.
    virtual void stop() = 0;

signals:
    void finished();
};
