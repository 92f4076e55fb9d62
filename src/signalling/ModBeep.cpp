#include "signalling/ModBeep.h"

#include "platform/Speaker.h"

#include <QPainter>
#include <cmath>

namespace ModBeep {
namespace {

const ToneTipItem& DocumentItem(int item) {
    return Codeplug::DataHeaderMain.ToneTips[std::size_t(item - 1)];
}

bool ValidItem(int item) {
    return item >= 1 && item <= kToneTipItems;
}

// Whole numbers as the picture's geometry wants them: the nearest, a half to the even one.
int Round(double value) {
    return int(std::nearbyint(value));
}

} // namespace

std::int32_t GetToneTipLength(int item) {
    if (!ValidItem(item))
        return 0;
    std::int32_t ms = 0;
    for (const ToneTipTone& tone : DocumentItem(item).Tones)
        ms += std::int32_t(tone.Length) * 10;
    return ms;
}

QList<ToneTipBar> ToneTipBars(const ToneTipItem& item, double scaleWidth, double scaleHeight) {
    const int width = Round(scaleWidth - 100);
    const int height = Round(scaleHeight - 100);
    // Lengths a file may hold below zero take no time when played, so no room either.
    double total = 0;
    for (const ToneTipTone& tone : item.Tones)
        total += std::max<int>(tone.Length, 0);
    QList<ToneTipBar> bars;
    if (total < 1)
        return bars;
    const int base = Round(scaleHeight - 50);
    int x = 50;
    for (int j = 0; j < kToneTipSteps; ++j) {
        const ToneTipTone& tone = item.Tones[std::size_t(j)];
        if (tone.Length <= 0)
            continue;
        const int w = Round(double(tone.Length) * width / total);
        const int h = Round(double(tone.Frequency) * height / 256);
        // Tone 1 (j = 0) is red, tone 2 blue, and so on.
        bars.append({QRect(x, base - h, w, h), j % 2 == 0 ? QColor(255, 0, 0) : QColor(0, 0, 255)});
        x += w;
    }
    return bars;
}

void DrawToneTipPicture(int item, QPainter& painter, double scaleWidth, double scaleHeight) {
    if (!ValidItem(item))
        return;
    for (const ToneTipBar& bar : ToneTipBars(DocumentItem(item), scaleWidth, scaleHeight)) {
        painter.setPen(bar.colour);
        painter.setBrush(bar.colour);
        painter.drawRect(bar.box);
    }
}

ToneTipPlayer::ToneTipPlayer(ToneOutput* output, QObject* parent)
    : QObject(parent), output_(output ? output : new Speaker) {
    output_->setParent(this);
    connect(output_, &ToneOutput::finished, this, &ToneTipPlayer::PlayNext);
}

ToneTipPlayer::~ToneTipPlayer() {
    StopToneTipPlay();
}

bool ToneTipPlayer::PrepareToneTipPlay(int item) {
    if (playing_ || !ValidItem(item))
        return false;
    ToneTipStopFlag = false;
    PlayItem = item;
    PlayRecycleTimes = DocumentItem(item).RecycleTimes;
    PlayInterTimeMs = std::int32_t(DocumentItem(item).InterTime) * 10;
    return GetToneTipLength(item) >= 5;
}

void ToneTipPlayer::PlayToneTip() {
    if (playing_ || !ValidItem(PlayItem))
        return;
    playing_ = true;
    passes_ = 0;
    nextTone_ = 0;
    inPause_ = false;
    PlayNext();
}

void ToneTipPlayer::StopToneTipPlay() {
    ToneTipStopFlag = true;
    if (!playing_)
        return;
    playing_ = false;
    output_->stop();
}

// Starts the next tone or pause of the pass, or ends the playing. The tones are read from
// the document as the playing goes on, so an edit is heard from the next tone on.
void ToneTipPlayer::PlayNext() {
    if (!playing_)
        return;
    // Without a tone of any length and without a pause a pass takes no time: the loop
    // goes on to the next pass at once rather than through the event loop.
    for (;;) {
        if (ToneTipStopFlag || PlayRecycleTimes <= 0)
            break;
        if (inPause_) {
            inPause_ = false;
            if (++passes_ >= PlayRecycleTimes)
                break;
            nextTone_ = 0;
        }
        const ToneTipItem& item = DocumentItem(PlayItem);
        while (nextTone_ < kToneTipSteps && item.Tones[std::size_t(nextTone_)].Length < 1)
            ++nextTone_;
        if (nextTone_ < kToneTipSteps) {
            const ToneTipTone tone = item.Tones[std::size_t(nextTone_++)];
            const int hz = int(tone.Frequency) * 10;
            const int ms = int(tone.Length) * 10;
            if (hz < 50)
                output_->playSilence(ms);
            else
                output_->playTone(hz, ms);
            return;
        }
        // The pause after each pass, also after the last one.
        inPause_ = true;
        if (PlayInterTimeMs > 0) {
            output_->playSilence(PlayInterTimeMs);
            return;
        }
    }
    playing_ = false;
    emit finished();
}

} // namespace ModBeep
