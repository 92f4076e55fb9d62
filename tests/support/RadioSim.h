#pragma once
// A simulated radio on the master end of a pseudo-terminal: the program opens the slave
// end as its serial port. It gives the cable's echo of every byte and answers the
// programming protocol from a 16 KiB memory, on the caller's event loop. Faults can be
// injected per frame, and the line can be paced like a real serial line.
//
// A test depends on what it drives, not on how fast the machine is: the program's reply
// timer, once watched by the radio, runs out only when no byte is left on the line, however
// long a reply takes to trickle through on a loaded machine; unless a test of the time-out
// itself switches that hold-back off, so a reply that truly comes too late times out.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <deque>

class QSocketNotifier;
class QTimer;

class RadioSim : public QObject {
    Q_OBJECT
public:
    enum class FaultKind {
        Silence,      // no reply (the echo still comes: it is the cable's)
        Late,         // the reply comes the moment the watched reply timer runs out (else never)
        BadChecksum,  // the second-last reply byte is wrong
        WrongAddress, // the address low byte of a read reply is wrong
        WrongLength,  // the length byte of a read reply is wrong
        MissingAck,   // the final 06 of the reply is left out
        ExtraByte,    // a stray byte follows the reply
        Vanish,       // the port disappears when the frame arrives
        Stall,        // the whole program stands still for stallMs once the reply is queued
        PullOut,      // the radio is pulled out of the cable as the frame arrives (see pullOut)
        Overdue,      // the reply is on its way so long that it comes in after the program's
                      // next frame has left (a frame sent again), just ahead of that one's echo
        Busy,         // the reply waits for the next frame's reply and goes with it, after the
                      // next frame's echo (a busy radio answering a frame sent again twice)
    };
    // A fault hits the frames that match it, at most `times` of them. Frame types: 'P'
    // "PROGRAM", 'I' identification request, 'R' block read, 'W' block write, 'E' "END";
    // 0 matches any. address -1 matches any; atFrame counts every frame from 0.
    struct Fault {
        FaultKind kind;
        char type = 0;
        int address = -1;
        int atFrame = -1;
        int times = 1;
    };
    struct Frame {
        char type;
        int address; // -1 for frames without one
    };

    explicit RadioSim(QObject* parent = nullptr);
    ~RadioSim() override;

    bool isReady() const { return m_master >= 0; }
    // A radio is on the cable. Without one the cable still returns every byte sent, and
    // nothing answers.
    bool isPlugged() const { return m_plugged; }
    // Takes the radio off the cable: the frame arriving now and every later one go
    // unanswered, and replies not yet sent are lost.
    void pullOut();
    // Puts a radio (this memory, ident and faults) on the cable again.
    void plugIn();
    // The serial number in the information block (16 bytes from 0x3B20, 00 after the text).
    void setSerial(const QByteArray& serial);
    QString device() const { return m_device; }

    // The radio's memory, radio address = index (information block at 0x3B00).
    QByteArray memory = QByteArray(0x4000, char(0xFF));
    QByteArray model = "KM290Q";
    int band = 0;
    QByteArray version = "V100";
    bool ackEnd = true;
    bool oneBytePerWrite = false; // every byte the radio sends comes on its own
    QByteArray noiseBeforeEcho;   // sent before the echo of each "PROGRAM"
    bool echo = true;             // false: a cable that does not return the bytes sent
    // Milliseconds a byte needs on the line in each direction (0: as fast as possible).
    double byteMs = 0;
    int stallMs = 0; // a Stall fault: how long a loaded machine keeps the program from running
    // The program runs on this thread, so nothing reads the line while the radio sends: each
    // send waits until the bytes have reached the program's end. False for a program of its
    // own process, which reads them as they come.
    bool programOnThisThread = true;

    // How long a test waits for what the line must bring before it calls it a hang.
    static constexpr int kHangMs = 60000;

    // Off, the watched reply timer runs out on its own time, as in the program, also while a
    // reply is on its way: a test of the time-out itself switches it off.
    bool holdTimeOutWhileBusy = true;

    void setPassword(const QByteArray& fourBytes);
    // The program's reply timer: its time-out is held back while bytes are on the line (when
    // holdTimeOutWhileBusy), and a late reply comes when it runs out. The watch ends with the
    // radio or the timer.
    void watchReplyTimer(QTimer& timer);
    // Bytes are on their way: sent by the program and not yet taken in by the radio, or (a
    // late reply apart) still to be sent by the radio or not yet read by the program.
    bool lineBusy() const;
    void addFault(const Fault& fault) { m_faults.append(fault); }
    // Closes the line: the program's port fails.
    void vanish();

    // Bytes the radio took in and gave out (the echo included) since it was made.
    qint64 bytesIn = 0;
    qint64 bytesOut = 0;

    // Every frame received, in order.
    QList<Frame> frames;
    QList<int> addressesOf(char type) const;
    int countOf(char type) const;

signals:
    // A frame has arrived; its reply follows unless a slot pulls the radio out.
    void frameReceived(char type, int address);
    // A "PROGRAM" came while no radio is plugged.
    void handshakeUnanswered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Out {
        qint64 dueNs;
        QByteArray bytes;
    };
    void onReadable();
    void parse();
    void handleFrame(char type, const QByteArray& frame, qint64 arrivedNs);
    void queue(const QByteArray& bytes, qint64 earliestNs);
    void flushDue();
    void send(const QByteArray& bytes);
    void armTimer();
    bool takeFault(FaultKind kind, char type, int address);

    int m_master = -1;
    int m_slaveKeep = -1;
    QString m_device;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_timer = nullptr;
    QElapsedTimer m_clock;
    QByteArray m_in;
    bool m_programmed = false;
    bool m_plugged = true;
    int m_frameIndex = 0;
    qint64 m_inEndNs = 0;  // when the last byte towards the radio is through
    qint64 m_outEndNs = 0; // when the last byte towards the program is through
    std::deque<Out> m_out;
    QByteArray m_late;    // held back until the program's wait for it runs out
    QByteArray m_overdue; // held back until the program's next frame is on the line
    QByteArray m_busy;    // held back until the next reply
    QList<Fault> m_faults;
};
