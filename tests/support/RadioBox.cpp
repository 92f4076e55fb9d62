#include "support/RadioBox.h"

RadioBox::RadioBox(const QList<Radio>& radios, const QByteArray& memory, int band)
    : m_radios(radios), m_memory(memory) {
    sim.programOnThisThread = false;
    sim.band = band;
    connect(&sim, &RadioSim::frameReceived, this, &RadioBox::onFrame);
    connect(&sim, &RadioSim::handshakeUnanswered, this, [this] {
        if (m_unanswered >= 0 && ++m_unanswered == kSilentHandshakes)
            plugNext();
    });
    plugNext();
}

int RadioBox::writeSessions(int radio) const {
    int sessions = 0;
    bool wrote = false;
    for (const RadioSim::Frame& frame : frames.value(radio)) {
        if (frame.type == 'W')
            wrote = true;
        if (frame.type == 'E' && wrote) {
            ++sessions;
            wrote = false;
        }
    }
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
    if (type == 'P' && !m_writing) {
        const int stayed = radio.written ? m_endsAfterWrite : m_started++;
        if (stayed >= radio.sessions) {
            leave();
            return;
        }
    }
    frames[m_current].append(RadioSim::Frame{type, address});
    if (type == 'W') {
        if (m_blocksWritten++ == radio.pullAtBlock) {
            leave();
            return;
        }
        m_writing = true;
    } else if (type == 'E') {
        if (m_endsAfterWrite >= 0)
            ++m_endsAfterWrite;
        if (m_writing)
            m_endsAfterWrite = 0;
        m_writing = false;
    }
}

void RadioBox::leave() {
    sim.pullOut();
    memories[m_current] = sim.memory;
    m_unanswered = 0;
}

void RadioBox::plugNext() {
    m_unanswered = -1;
    ++m_current;
    if (isEmpty())
        return;
    frames.append(QList<RadioSim::Frame>());
    memories.append(QByteArray());
    m_blocksWritten = 0;
    m_endsAfterWrite = -1;
    m_started = 0;
    m_writing = false;
    sim.memory = m_memory;
    sim.model = m_radios[m_current].model;
    sim.setSerial(m_radios[m_current].serial);
    sim.plugIn();
}
