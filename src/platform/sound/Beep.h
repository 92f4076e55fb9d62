#pragma once
// The speaker: tones through the default audio output. Without an output device (or when
// it fails) the tones are silent but still take their time, so a melody lasts as long
// with or without sound; nothing is reported to the user.
#include "platform/ToneOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>

class QAudioSink;
class QIODevice;

class Beep : public ToneOutput {
    Q_OBJECT
public:
    // The system's default output device.
    explicit Beep(QObject* parent = nullptr);
    // A null device gives the silent output.
    explicit Beep(const QAudioDevice& device, QObject* parent = nullptr);
    ~Beep() override;

    void playTone(int frequencyHz, int durationMs) override;
    void playSilence(int durationMs) override;
    void stop() override;

    // True while tones reach a device (the default device counts once a tone looked it up).
    bool hasSound() const { return !device_.isNull(); }

    // The samples of one tone in the format: a sine that fades in and out over a few
    // milliseconds, so neither its start nor its end clicks.
    static QByteArray ToneSamples(int frequencyHz, int durationMs, const QAudioFormat& format);

private:
    void setDevice(const QAudioDevice& device);
    void startTimer(int durationMs);
    bool openSink();
    void closeSink();
    void queue(const QByteArray& samples);
    void feed();

    bool lookUpDefault_ = false;
    QAudioDevice device_;
    QAudioFormat format_;
    QAudioSink* sink_ = nullptr;
    QIODevice* sinkInput_ = nullptr;
    QByteArray pending_;   // samples the device had no room for yet
    QElapsedTimer stream_; // the time the stream has been running
    qint64 queuedFrames_ = 0;
    QTimer done_; // the duration of the tone: the one clock, with or without sound
    QTimer feedTimer_;
};
