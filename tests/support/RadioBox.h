#pragma once
// A box of radios that take turns on one cable: one pseudo-terminal (a RadioSim) serves each
// radio in turn, with its own serial number, and the cable alone (it echoes, nothing answers)
// for a silence between two radios. A radio leaves when it has stayed for its sessions, or is
// pulled out in the middle of a write.
//
// A silence lasts as long as a person takes to swap radios: past the program's time-outs
// (the next radio never answers what was sent to the one before), and until the program has
// found the port silent (seven handshakes unanswered: two whole looks at the port, which the
// line takes for a radio unplugged, and the start of the next), so that a test does not
// depend on the machine's speed. A radio may also ask for a longer silence before it.
#include "support/RadioSim.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>

class RadioBox : public QObject {
    Q_OBJECT
public:
    struct Radio {
        QByteArray serial;
        // Whole sessions (each ends with "END") the radio stays for after the first session
        // that wrote to it; it is pulled out as the next session starts.
        int sessions = 1;
        // Pulled out as this write block (0 the first) arrives, unanswered; -1 never.
        int pullAtBlock = -1;
        // False for a radio that no session is to write (a line that reads or lists, a radio
        // refused): it stays for this many sessions in all, counted as they start.
        bool written = true;
        QByteArray model = "KM290Q"; // what its identification names
        // Silent for this long as the first session after its write starts (a radio that
        // restarts after programming), then back with what it holds; 0 never.
        int restartMs = 0;
        // The next radio is on the cable as the first session after this one's write
        // starts: pulled out and swapped at once.
        bool swapAfterWrite = false;
        // What it was written is lost as the first session after its write starts (a radio
        // whose memory failed): it holds what it held before.
        bool forgetsWrite = false;
        // The silence before this radio lasts at least this long.
        int silenceBeforeMs = 0;
    };

    // Every radio starts with `memory` (its serial number set) on a radio of `band`. The first
    // is plugged at once.
    RadioBox(const QList<Radio>& radios, const QByteArray& memory, int band);

    RadioSim sim;
    QString device() const { return sim.device(); }

    // Per radio of the box, in order: the frames it received and its memory when it left.
    QList<QList<RadioSim::Frame>> frames;
    QList<QByteArray> memories;
    // Sessions of a radio that wrote blocks, and that read the block at `address`.
    int writeSessions(int radio) const;
    int sessionsReading(int radio, int address) const;
    // The last radio has left and the silence after it has passed.
    bool isEmpty() const { return m_current >= m_radios.size(); }

private:
    void onFrame(char type, int address);
    void leave();
    void plugNext();
    void swap();

    static constexpr int kSilentHandshakes = 7;
    QList<Radio> m_radios;
    QByteArray m_memory;
    int m_unanswered = -1; // handshakes in the silence now; -1 while a radio is plugged
    int m_current = -1;
    int m_blocksWritten = 0;
    int m_endsAfterWrite = -1; // -1 until a write session has ended
    int m_started = 0;
    bool m_writing = false; // the session now running has written a block
    bool m_restarted = false;
    QElapsedTimer m_silence; // since the radio before left
};
