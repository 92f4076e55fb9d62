#include "support/RadioSim.h"

#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {
const QByteArray kProgram = QByteArrayLiteral("PROGRAM");
const QByteArray kEnd = QByteArrayLiteral("END");
constexpr char kAck = 0x06;

char sum8(const QByteArray& bytes, int first, int last) {
    unsigned sum = 0;
    for (int i = first; i <= last; ++i)
        sum += quint8(bytes[i]);
    return char(sum & 0xFF);
}

// Bytes waiting to be read on a terminal, 0 for a closed one.
int waiting(int fd) {
    int count = 0;
    return fd >= 0 && ::ioctl(fd, FIONREAD, &count) == 0 ? count : 0;
}
} // namespace

RadioSim::RadioSim(QObject* parent) : QObject(parent) {
    // A paced line wakes for each byte: sleeps end when asked, not up to 50 us later.
    prctl(PR_SET_TIMERSLACK, 1UL);
    m_clock.start();
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return;
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_device = QString::fromLocal8Bit(ptsname(m_master));
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Holding the slave open keeps the master readable while the program's port is closed.
    m_slaveKeep = ::open(ptsname(m_master), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slaveKeep >= 0) {
        termios raw{};
        tcgetattr(m_slaveKeep, &raw);
        cfmakeraw(&raw);
        tcsetattr(m_slaveKeep, TCSANOW, &raw);
    }
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &RadioSim::onReadable);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &RadioSim::flushDue);
}

RadioSim::~RadioSim() {
    vanish();
}

void RadioSim::vanish() {
    if (m_notifier)
        m_notifier->setEnabled(false);
    if (m_master >= 0)
        ::close(m_master);
    if (m_slaveKeep >= 0)
        ::close(m_slaveKeep);
    m_master = m_slaveKeep = -1;
    m_out.clear();
    m_late.clear();
    m_overdue.clear();
    m_busy.clear();
}

void RadioSim::pullOut() {
    m_plugged = false;
    m_programmed = false;
    m_in.clear();
    m_late.clear();
    m_overdue.clear();
    m_busy.clear();
    // Bytes still on their way go too, as on a line cut mid-byte.
    m_out.clear();
    m_outEndNs = 0;
}

void RadioSim::plugIn() {
    m_plugged = true;
    m_in.clear();
}

void RadioSim::setSerial(const QByteArray& serial) {
    for (int i = 0; i < 16; ++i)
        memory[0x3B20 + i] = i < serial.size() ? serial[i] : char(0);
}

void RadioSim::watchReplyTimer(QTimer& timer) {
    timer.installEventFilter(this);
}

bool RadioSim::lineBusy() const {
    if (m_master < 0)
        return false;
    // The program reads the slave end that m_slaveKeep holds open too: what waits there is
    // what the program has not read yet.
    return waiting(m_master) > 0 || waiting(m_slaveKeep) > 0 || !m_out.empty();
}

bool RadioSim::eventFilter(QObject* watched, QEvent* event) {
    auto* timer = qobject_cast<QTimer*>(watched);
    if (!timer || event->type() != QEvent::Timer ||
        static_cast<QTimerEvent*>(event)->timerId() != timer->timerId())
        return false;
    if (holdTimeOutWhileBusy && lineBusy())
        return true; // a reply on its way: the timer runs another round
    if (!m_late.isEmpty() && m_master >= 0) {
        send(m_late);
        m_late.clear();
    }
    return false;
}

void RadioSim::setPassword(const QByteArray& fourBytes) {
    for (int i = 0; i < 4; ++i)
        memory[0x3B18 + i] = i < fourBytes.size() ? fourBytes[i] : char(0);
}

QList<int> RadioSim::addressesOf(char type) const {
    QList<int> list;
    for (const Frame& frame : frames)
        if (frame.type == type)
            list.append(frame.address);
    return list;
}

int RadioSim::countOf(char type) const {
    return int(addressesOf(type).size());
}

void RadioSim::onReadable() {
    char chunk[512];
    const qint64 now = m_clock.nsecsElapsed();
    for (;;) {
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        if (n <= 0)
            break;
        const QByteArray bytes(chunk, int(n));
        bytesIn += n;
        if (!m_overdue.isEmpty()) {
            queue(m_overdue, now);
            m_overdue.clear();
        }
        // The cable returns every byte as it passes; on a paced line byte k is through
        // byteMs after byte k-1.
        const qint64 byteNs = qint64(std::llround(byteMs * 1e6));
        for (char byte : bytes) {
            m_inEndNs = std::max(m_inEndNs, now) + byteNs;
            if (echo)
                queue(QByteArray(1, byte), m_inEndNs);
        }
        m_in += bytes;
        if (!m_plugged) {
            // Only the cable is there: a handshake goes unanswered.
            qsizetype at;
            while ((at = m_in.indexOf(kProgram)) >= 0) {
                m_in.remove(0, at + kProgram.size());
                emit handshakeUnanswered();
            }
            m_in = m_in.right(kProgram.size() - 1);
            continue;
        }
        if (bytes.startsWith('P') && !noiseBeforeEcho.isEmpty()) {
            // Noise that reaches the program ahead of the echo.
            m_out.push_front(Out{now, noiseBeforeEcho});
        }
        parse();
    }
    armTimer();
}

void RadioSim::parse() {
    for (;;) {
        if (m_in.isEmpty())
            return;
        if (m_in.startsWith(kProgram)) {
            const QByteArray frame = m_in.left(7);
            m_in.remove(0, 7);
            handleFrame('P', frame, m_inEndNs);
            continue;
        }
        if (kProgram.startsWith(m_in))
            return; // wait for the rest of "PROGRAM"
        const char first = m_in[0];
        int length = 0;
        char type = 0;
        if (m_programmed) {
            if (first == 0x02) {
                type = 'I';
                length = 1;
            } else if (first == 'R') {
                type = 'R';
                length = 4;
            } else if (first == 'W') {
                type = 'W';
                length = 22;
            }
        }
        if (first == 'E' && kEnd.startsWith(m_in.left(3))) {
            type = 'E'; // "END" is taken in any state
            length = 3;
        }
        if (!type) {
            m_in.remove(0, 1); // not understood: the radio drops it
            continue;
        }
        if (m_in.size() < length)
            return;
        const QByteArray frame = m_in.left(length);
        m_in.remove(0, length);
        handleFrame(type, frame, m_inEndNs);
    }
}

bool RadioSim::takeFault(FaultKind kind, char type, int address) {
    for (Fault& fault : m_faults) {
        if (fault.kind != kind || fault.times <= 0)
            continue;
        if (fault.type && fault.type != type)
            continue;
        if (fault.address >= 0 && fault.address != address)
            continue;
        if (fault.atFrame >= 0 && m_frameIndex < fault.atFrame)
            continue;
        --fault.times;
        return true;
    }
    return false;
}

void RadioSim::handleFrame(char type, const QByteArray& frame, qint64 arrivedNs) {
    const int address = (type == 'R' || type == 'W') ? (quint8(frame[1]) << 8) | quint8(frame[2]) : -1;
    frames.append(Frame{type, address});
    // Every fault kind is looked at, so a frame may carry several.
    const bool vanishNow = takeFault(FaultKind::Vanish, type, address);
    const bool silent = takeFault(FaultKind::Silence, type, address);
    const bool late = takeFault(FaultKind::Late, type, address);
    const bool badSum = takeFault(FaultKind::BadChecksum, type, address);
    const bool wrongAddress = takeFault(FaultKind::WrongAddress, type, address);
    const bool wrongLength = takeFault(FaultKind::WrongLength, type, address);
    const bool missingAck = takeFault(FaultKind::MissingAck, type, address);
    const bool extra = takeFault(FaultKind::ExtraByte, type, address);
    const bool stall = takeFault(FaultKind::Stall, type, address);
    const bool pull = takeFault(FaultKind::PullOut, type, address);
    const bool overdue = takeFault(FaultKind::Overdue, type, address);
    const bool busy = takeFault(FaultKind::Busy, type, address);
    ++m_frameIndex;
    if (vanishNow) {
        vanish();
        return;
    }
    if (pull)
        pullOut();
    else
        emit frameReceived(type, address);
    if (!m_plugged)
        return;

    QByteArray reply;
    switch (type) {
    case 'P':
        m_programmed = true;
        reply = QByteArrayLiteral("VT") + kAck;
        break;
    case 'I': {
        reply = QByteArray(16, char(0));
        reply[0] = 'I';
        for (int i = 0; i < 7; ++i)
            reply[1 + i] = i < model.size() ? model[i] : char(0xFF);
        reply[8] = char(band);
        for (int i = 0; i < 4; ++i)
            reply[9 + i] = i < version.size() ? version[i] : char(0xFF);
        reply[15] = kAck;
        break;
    }
    case 'R': {
        const int length = quint8(frame[3]);
        reply = frame.left(4);
        reply[0] = 'W';
        for (int i = 0; i < length; ++i)
            reply += memory[(address + i) & 0x3FFF];
        reply += sum8(reply, 1, reply.size() - 1);
        reply += kAck;
        break;
    }
    case 'W': {
        if (sum8(frame, 1, 19) != frame[20] || frame[21] != kAck)
            return; // a damaged frame is not acknowledged
        for (int i = 0; i < 16; ++i)
            memory[(address + i) & 0x3FFF] = frame[4 + i];
        reply = QByteArray(1, kAck);
        break;
    }
    case 'E':
        m_programmed = false;
        if (!ackEnd)
            return;
        reply = QByteArray(1, kAck);
        break;
    default:
        return;
    }
    if (silent)
        return;
    if (badSum && reply.size() >= 2)
        reply[reply.size() - 2] = char(reply[reply.size() - 2] ^ 0x5A);
    if (wrongAddress && type == 'R')
        reply[2] = char(reply[2] ^ 0x10);
    if (wrongLength && type == 'R')
        reply[3] = char(0x0F);
    if (missingAck)
        reply.chop(1);
    if (extra)
        reply += char(0x00);
    if (late) {
        m_late += reply;
        return;
    }
    if (overdue) {
        m_overdue += reply;
        return;
    }
    if (busy) {
        m_busy += reply;
        return;
    }
    reply.prepend(m_busy);
    m_busy.clear();
    const qint64 byteNs = qint64(std::llround(byteMs * 1e6));
    queue(reply, arrivedNs + byteNs);
    if (stall)
        QThread::msleep(unsigned(stallMs));
}

void RadioSim::queue(const QByteArray& bytes, qint64 earliestNs) {
    // The line towards the program carries one byte at a time.
    const qint64 byteNs = qint64(std::llround(byteMs * 1e6));
    for (char byte : bytes) {
        qint64 due = earliestNs;
        if (byteNs > 0)
            due = std::max(earliestNs, m_outEndNs + byteNs);
        m_outEndNs = std::max(m_outEndNs, due);
        // A late reply may sit in the queue ahead of bytes due earlier.
        auto at = std::upper_bound(m_out.begin(), m_out.end(), due,
                                   [](qint64 value, const Out& out) { return value < out.dueNs; });
        if (!oneBytePerWrite && at != m_out.begin() && std::prev(at)->dueNs == due)
            std::prev(at)->bytes += byte;
        else
            m_out.insert(at, Out{due, QByteArray(1, byte)});
        earliestNs = due;
    }
}

void RadioSim::armTimer() {
    if (m_out.empty() || m_master < 0)
        return;
    const qint64 waitNs = m_out.front().dueNs - m_clock.nsecsElapsed();
    // The last part of a wait is slept in flushDue: timer ticks are whole milliseconds.
    m_timer->start(std::max<int>(0, int(waitNs / 1000000) - 1));
}

void RadioSim::flushDue() {
    if (oneBytePerWrite && waiting(m_slaveKeep) > 0) {
        // The next byte goes once the program has taken the one before, so it sees each byte
        // on its own however busy the machine is.
        m_timer->start(1);
        return;
    }
    if (!m_out.empty()) {
        // The last part of a wait is slept, not spun: a thread that spins is the first one a busy
        // machine stops for a whole time slice, and the line with it.
        const qint64 wait = m_out.front().dueNs - m_clock.nsecsElapsed();
        if (wait > 0 && wait < 2000000) {
            const timespec pause{0, long(wait)};
            nanosleep(&pause, nullptr);
        }
    }
    const qint64 now = m_clock.nsecsElapsed();
    QByteArray bytes;
    while (!m_out.empty() && m_out.front().dueNs <= now && m_master >= 0) {
        bytes += m_out.front().bytes;
        m_out.pop_front();
        if (oneBytePerWrite)
            break;
    }
    if (!bytes.isEmpty() && m_master >= 0)
        send(bytes);
    armTimer();
}

void RadioSim::send(const QByteArray& bytes) {
    const int before = waiting(m_slaveKeep);
    const ssize_t written = ::write(m_master, bytes.constData(), size_t(bytes.size()));
    if (written <= 0)
        return;
    bytesOut += written;
    if (m_slaveKeep < 0 || !programOnThisThread)
        return;
    // The kernel hands the bytes over to the slave end a moment later: once they are there, a
    // look at the line cannot miss them. Nothing reads the slave end meanwhile (the program
    // runs on this thread).
    QElapsedTimer handOver;
    handOver.start();
    while (waiting(m_slaveKeep) < before + written && !handOver.hasExpired(1000)) {
    }
}
