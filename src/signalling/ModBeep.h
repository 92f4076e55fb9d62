#pragma once
// Playing a tone tip and drawing it as a bar picture.
#include "core/Codeplug.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QRect>
#include <cstdint>

class QPainter;
class ToneOutput;

namespace ModBeep {

// One pass of the document's tone tip (1 to 8) in milliseconds, pauses not counted.
std::int32_t GetToneTipLength(int item);

// One bar of the picture, in the picture's scale units: as wide as the tone's share of the
// pass and as high as its frequency, standing on a base line 50 units above the bottom.
struct ToneTipBar {
    QRect box;
    QColor colour;
};
QList<ToneTipBar> ToneTipBars(const ToneTipItem& item, double scaleWidth, double scaleHeight);
// Draws the bars of the document's tone tip; nothing when it has no length.
void DrawToneTipPicture(int item, QPainter& painter, double scaleWidth, double scaleHeight);

// Plays a tone tip through a tone output, one tone at a time from the event loop, so the
// window stays usable and a stop silences it at once.
class ToneTipPlayer : public QObject {
    Q_OBJECT
public:
    // Takes the output (the speaker when none is given).
    explicit ToneTipPlayer(ToneOutput* output = nullptr, QObject* parent = nullptr);
    ~ToneTipPlayer() override;

    // Fixes the tone tip to play, its repetitions and its pause; false when it lasts less
    // than 5 ms (nothing to play) or a tone tip is playing.
    bool PrepareToneTipPlay(int item);
    // Starts the prepared tone tip; `finished` when all its passes have sounded.
    void PlayToneTip();
    // Silences at once; `finished` does not follow.
    void StopToneTipPlay();
    bool IsPlaying() const { return playing_; }

    bool ToneTipStopFlag = false;
    int PlayItem = 0;
    std::int32_t PlayRecycleTimes = 0;
    std::int32_t PlayInterTimeMs = 0;

signals:
    void finished();

private:
    void PlayNext();

    ToneOutput* output_;
    bool playing_ = false;
    std::int32_t passes_ = 0;
    int nextTone_ = 0;
    bool inPause_ = false;
};

} // namespace ModBeep
