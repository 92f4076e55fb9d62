/*
 * Simulates radios taking turns on one cable, all served through a single RadioSim. onFrame
 * records each frame for the current radio. On a 'P' frame it decides whether the radio swaps,
 * forgets its write, restarts or leaves; 'W' and 'E' frames keep track of writes and of sessions
 * ending. leave pulls the radio out and starts the silence. The handshake handler then plugs in
 * the next radio once enough handshakes go unanswered and that radio's silenceBeforeMs has passed.
 * frames and memories gain one entry for each radio plugged in.
 */
#include "support/RadioBox.h"

#include <QTimer>

RadioBox::RadioBox(const QList<Radio>& radios, const QByteArray& memory, int band)
    : m_radios(radios), m_memory(memory) {
    sim.programOnThisThread = false;
    sim.band = band;
    connect(&sim, &RadioSim::frameReceived, this, &RadioBox::onFrame);
    connect(&sim, &RadioSim::handshakeUnanswered, this, [this] {
        // m_unanswered is -1 while a radio is plugged in, so its handshakes are ignored; in a
        // silence nothing is done before the seventh unanswered one.
        if (m_unanswered < 0 || ++m_unanswered < kSilentHandshakes)
            return;
        const int next = m_current + 1;
        // After the last radio, plugNext runs at once and the box becomes empty. Otherwise the
        // next radio's silenceBeforeMs is checked again at each further unanswered handshake.
        if (next >= m_radios.size() || m_silence.elapsed() >= m_radios[next].silenceBeforeMs)
            plugNext();
    });
    plugNext();
}

int RadioBox::writeSessions(int radio) const {
    int sessions = 0;
    bool wrote = false;
    // value() gives an empty list for a radio index out of range, so the count is 0.
    for (const RadioSim::Frame& frame : frames.value(radio)) {
        if (frame.type == 'W')
            wrote = true;
        if (frame.type == 'E' && wrote) {
            ++sessions;
            wrote = false;
        }
    }
    // A write session cut off before its 'E' still counts: W W E R E W gives 2.
    return sessions + (wrote ? 1 : 0);
}

int RadioBox::sessionsReading(int radio, int address) const {
    int sessions = 0;
    bool read = false;
    for (const RadioSim::Frame& frame : frames.value(radio)) {
        if (frame.type == 'R' && frame.address == address)
            read = true;
        if (frame.type == 'E' && read) {
            ++sessions;
            read = false;
        }
    }
    return sessions;
}

void RadioBox::onFrame(char type, int address) {
    if (isEmpty())
        return;
    const Radio& radio = m_radios[m_current];
    // m_endsAfterWrite == 0 means a write session has ended and no session has ended since: the
    // first session after the write.
    if (type == 'P' && m_endsAfterWrite == 0 && radio.swapAfterWrite) {
        swap();
        return;
    }
    if (type == 'P' && m_endsAfterWrite == 0 && radio.forgetsWrite) {
        // The starting memory and serial are restored and the frame is then handled as an ordinary
        // one.
        sim.memory = m_memory;
        sim.setSerial(radio.serial);
    }
    // m_restarted limits this to once per radio; the frame that triggers it is not recorded.
    if (type == 'P' && m_endsAfterWrite == 0 && radio.restartMs > 0 && !m_restarted) {
        m_restarted = true;
        sim.pullOut();
        QTimer::singleShot(radio.restartMs, this, [this] { sim.plugIn(); });
        return;
    }
    if (type == 'P' && !m_writing) {
        // A written radio counts the sessions ended since its write session, and -1 before it
        // never leaves. An unwritten radio counts starts: with sessions 1 it leaves on the second
        // 'P'. With sessions 1 and a write, the counter is 0 at the end of the write session and 1
        // at the end of the next, so it leaves on the 'P' after that.
        const int stayed = radio.written ? m_endsAfterWrite : m_started++;
        if (stayed >= radio.sessions) {
            leave();
            return;
        }
    }
    frames[m_current].append(RadioSim::Frame{type, address});
    if (type == 'W') {
        // The frame is recorded before the test; a pullAtBlock of 0 pulls the radio out on its
        // first 'W'.
        if (m_blocksWritten++ == radio.pullAtBlock) {
            leave();
            return;
        }
        m_writing = true;
    } else if (type == 'E') {
        if (m_endsAfterWrite >= 0)
            ++m_endsAfterWrite;
        // Ends are counted from the write session on, and the count restarts at 0 whenever a
        // session that wrote ends.
        if (m_writing)
            m_endsAfterWrite = 0;
        m_writing = false;
    }
}

void RadioBox::leave() {
    sim.pullOut();
    memories[m_current] = sim.memory;
    m_unanswered = 0;
    m_silence.start();
}

void RadioBox::swap() {
    memories[m_current] = sim.memory;
    plugNext();
    // The next radio's first recorded frame is this 'P', since it is on the cable as that session
    // starts; the sim is not pulled out in between.
    if (!isEmpty())
        frames[m_current].append(RadioSim::Frame{'P', -1});
}

void RadioBox::plugNext() {
    // Handshake counting stays off until the next leave.
    m_unanswered = -1;
    ++m_current;
    // Past the last radio nothing is plugged in, and isEmpty holds from then on.
    if (isEmpty())
        return;
    frames.append(QList<RadioSim::Frame>());
    memories.append(QByteArray());
    m_blocksWritten = 0;
    m_endsAfterWrite = -1;
    m_started = 0;
    m_writing = false;
    m_restarted = false;
    sim.memory = m_memory;
    sim.model = m_radios[m_current].model;
    sim.setSerial(m_radios[m_current].serial);
    sim.plugIn();
}
