#include "platform/sound/Beep.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {
constexpr int kFadeMs = 5;
// The stream runs this far ahead of the clock, so each tone is queued before the device
// needs it and tones follow each other without a gap.
constexpr int kLeadMs = 40;
constexpr double kVolume = 0.5;
constexpr int kFeedMs = 10;

QAudioFormat chooseFormat(const QAudioDevice& device) {
    QAudioFormat format = device.preferredFormat();
    if (format.sampleFormat() == QAudioFormat::Int16 || format.sampleFormat() == QAudioFormat::Float)
        return format;
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(format))
        return format;
    format.setSampleFormat(QAudioFormat::Float);
    return format;
}

qint64 framesOf(const QAudioFormat& format, qint64 ms) {
    return qint64(format.sampleRate()) * ms / 1000;
}
} // namespace

// The default device is looked up at the first tone: asking the sound system for it can
// take a while, and most openings of a dialog with a Play button never play.
Beep::Beep(QObject* parent) : Beep(QAudioDevice(), parent) {
    lookUpDefault_ = true;
}

Beep::Beep(const QAudioDevice& device, QObject* parent) : ToneOutput(parent) {
    done_.setSingleShot(true);
    done_.setTimerType(Qt::PreciseTimer);
    connect(&done_, &QTimer::timeout, this, &ToneOutput::finished);
    feedTimer_.setInterval(kFeedMs);
    connect(&feedTimer_, &QTimer::timeout, this, &Beep::feed);
    setDevice(device);
}

void Beep::setDevice(const QAudioDevice& device) {
    device_ = device;
    if (!device_.isNull()) {
        format_ = chooseFormat(device_);
        if (!format_.isValid() || format_.sampleRate() <= 0 || format_.channelCount() <= 0)
            device_ = QAudioDevice();
    }
}

Beep::~Beep() {
    closeSink();
}

void Beep::playTone(int frequencyHz, int durationMs) {
    if (frequencyHz > 0 && durationMs > 0 && openSink())
        queue(ToneSamples(frequencyHz, durationMs, format_));
    startTimer(durationMs);
}

void Beep::playSilence(int durationMs) {
    // A running stream gets the silence as samples, so the tone after it keeps its place.
    if (sink_ && durationMs > 0)
        queue(QByteArray(int(framesOf(format_, durationMs) * format_.bytesPerFrame()), '\0'));
    startTimer(durationMs);
}

void Beep::stop() {
    done_.stop();
    closeSink();
}

void Beep::startTimer(int durationMs) {
    done_.start(std::max(0, durationMs));
}

bool Beep::openSink() {
    if (sink_)
        return true;
    if (lookUpDefault_) {
        lookUpDefault_ = false;
        setDevice(QMediaDevices::defaultAudioOutput());
    }
    if (device_.isNull())
        return false;
    sink_ = new QAudioSink(device_, format_, this);
    sinkInput_ = sink_->start();
    if (!sinkInput_ || sink_->error() != QAudio::NoError) {
        // A device that cannot play is treated as no device for the rest of the run.
        closeSink();
        device_ = QAudioDevice();
        return false;
    }
    connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && sink_ && sink_->error() != QAudio::NoError) {
            closeSink();
            device_ = QAudioDevice();
        }
    });
    stream_.start();
    queuedFrames_ = 0;
    return true;
}

void Beep::closeSink() {
    feedTimer_.stop();
    pending_.clear();
    sinkInput_ = nullptr;
    if (sink_) {
        QAudioSink* sink = sink_;
        sink_ = nullptr;
        sink->disconnect(this);
        sink->stop();
        sink->deleteLater();
    }
}

void Beep::queue(const QByteArray& samples) {
    // Keep the stream the lead ahead of the clock: pad the time the event loop took with
    // silence; when the device already ran dry, start the count again.
    const qint64 target = framesOf(format_, stream_.elapsed() + kLeadMs);
    const qint64 missing = target - queuedFrames_;
    if (missing > framesOf(format_, kLeadMs)) {
        stream_.restart();
        queuedFrames_ = 0;
        pending_.append(QByteArray(int(framesOf(format_, kLeadMs) * format_.bytesPerFrame()), '\0'));
        queuedFrames_ += framesOf(format_, kLeadMs);
    } else if (missing > 0) {
        pending_.append(QByteArray(int(missing * format_.bytesPerFrame()), '\0'));
        queuedFrames_ += missing;
    }
    pending_.append(samples);
    queuedFrames_ += samples.size() / format_.bytesPerFrame();
    feed();
    if (!pending_.isEmpty() && !feedTimer_.isActive())
        feedTimer_.start();
}

void Beep::feed() {
    if (!sink_ || !sinkInput_) {
        feedTimer_.stop();
        return;
    }
    const qsizetype room = std::min<qsizetype>(sink_->bytesFree(), pending_.size());
    const qsizetype frame = format_.bytesPerFrame();
    const qsizetype whole = room - room % frame;
    if (whole > 0) {
        const qint64 written = sinkInput_->write(pending_.constData(), whole);
        if (written > 0)
            pending_.remove(0, written - written % frame);
    }
    if (pending_.isEmpty())
        feedTimer_.stop();
}

QByteArray Beep::ToneSamples(int frequencyHz, int durationMs, const QAudioFormat& format) {
    const qint64 frames = framesOf(format, std::max(0, durationMs));
    const int channels = format.channelCount();
    const int bytesPerSample = format.bytesPerSample();
    if (frames <= 0 || channels <= 0 || bytesPerSample <= 0)
        return {};
    QByteArray out(int(frames * channels * bytesPerSample), '\0');
    char* p = out.data();
    // Short tones fade over at most a quarter of their length each way.
    const double fadeFrames = std::min<double>(double(framesOf(format, kFadeMs)), double(frames) / 4.0);
    const double step = 2.0 * std::numbers::pi * frequencyHz / format.sampleRate();
    for (qint64 i = 0; i < frames; ++i) {
        double gain = 1.0;
        const double fromEdge = double(std::min(i, frames - 1 - i));
        if (fadeFrames > 0 && fromEdge < fadeFrames)
            gain = 0.5 - 0.5 * std::cos(std::numbers::pi * fromEdge / fadeFrames);
        const double value = kVolume * gain * std::sin(step * double(i));
        for (int c = 0; c < channels; ++c) {
            // Qt's audio formats are in the machine's own byte order.
            if (format.sampleFormat() == QAudioFormat::Float) {
                const float sample = float(value);
                std::memcpy(p, &sample, sizeof sample);
            } else {
                const qint16 sample = qint16(std::lround(value * 32767.0));
                std::memcpy(p, &sample, sizeof sample);
            }
            p += bytesPerSample;
        }
    }
    return out;
}
