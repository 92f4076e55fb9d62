/*
 * Plays tones through a sound module loaded at the first audible tone, while its own single-shot
 * timer ends every tone and silence with `finished`. loadSound() tries the module once per object.
 * If it loads, the module's output gets every later call, and stop() halts both the timer and that
 * output.
 */
#include "platform/Speaker.h"

#include "platform/ProgramFolder.h"
#include "platform/SoundModule.h"

#include <QDir>
#include <QLibrary>
#include <algorithm>

Speaker::Speaker(QObject* parent) : ToneOutput(parent) {
    done_.setSingleShot(true);
    done_.setTimerType(Qt::PreciseTimer);
    connect(&done_, &QTimer::timeout, this, &ToneOutput::finished);
}

Speaker::~Speaker() {
    delete sound_;
}

void Speaker::loadSound() {
    // A failed load is not tried again, so a missing module costs one lookup per object.
    if (triedLoading_)
        return;
    triedLoading_ = true;
    // The module stays loaded for the rest of the run: Qt Multimedia keeps global state.
    QLibrary module(QDir(ProgramFolder::moduleFolder()).filePath(QLatin1String(SoundModule::kFileName)));
    if (const auto make =
            reinterpret_cast<SoundModule::MakeToneOutput>(module.resolve(SoundModule::kEntryName)))
        sound_ = make();
}

void Speaker::playTone(int frequencyHz, int durationMs) {
    if (frequencyHz > 0 && durationMs > 0)
        loadSound();
    if (sound_)
        sound_->playTone(frequencyHz, durationMs);
    // The clock runs even without sound, and a negative duration counts as 0, so `finished` still
    // comes from the event loop.
    startClock(durationMs);
}

void Speaker::playSilence(int durationMs) {
    if (sound_)
        sound_->playSilence(durationMs);
    startClock(durationMs);
}

void Speaker::stop() {
    done_.stop();
    if (sound_)
        sound_->stop();
}

void Speaker::startClock(int durationMs) {
    done_.start(std::max(0, durationMs));
}
