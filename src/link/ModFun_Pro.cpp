/*
 * Drives the serial session with the radio: it owns the port and the reply timer, sends frames and
 * resends them, checks the radio's identification and ends the session. MSComm1 and WaitTimer are
 * created on first use and wired to the session's receive and timeout handlers. SetCommMode must
 * set the addresses and open the port before the first SendFrame. Each send records the frame, the
 * expected reply length and the echo offset, which the reply checks then read. EndCommunication
 * resets the shared state before it calls the host and shows the result, and a port error ends the
 * session through it unless a prompt is open.
 */
#include "link/ModFun_Pro.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "link/LinkHost.h"
#include "link/ModComm.h"
#include "link/ModCommFun.h"
#include "link/ModCommSpeed.h"
#include "link/ModEMG.h"
#include "link/ModSetComm2.h"
#include "platform/MessageBox.h"
#include "platform/SerialComm.h"
#include "platform/SerialPortList.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ModFun_Pro {

namespace {
// QPointer clears itself if the object is destroyed, so the next call to MSComm1 or WaitTimer
// creates a new one.
QPointer<SerialComm> port;
QPointer<QTimer> timer;
bool ending = false;
QString portLost; // why the port failed in the session now running

void portFailed(const QString& reason) {
    // The reason is kept only while a session step is running, so EndCommunication can report it.
    if (LinkOperation != 0 && LinkStep != 0)
        portLost = reason;
    // A port that vanished mid-session ends it; a prompt that is open ends it on its answer.
    if (LinkOperation != 0 && LinkStep != 0 && PromptDepth == 0 && !ending)
        EndCommunication(false);
}
} // namespace

const QByteArray& ProgramFrame() {
    // Built once on first call and shared by reference.
    static const QByteArray frame = QByteArrayLiteral("PROGRAM");
    return frame;
}

SerialComm& MSComm1() {
    if (!port) {
        port = new SerialComm(qApp);
        // The port is the context of both connections, so they go away when the port is destroyed.
        QObject::connect(port, &SerialComm::receiveEvent, port, [] { ModCommFun::MSComm1_OnComm(); });
        QObject::connect(port, &SerialComm::portError, port,
                         [](const QString& reason) { portFailed(reason); });
    }
    return *port;
}

QTimer& WaitTimer() {
    if (!timer) {
        timer = new QTimer(qApp);
        // Single-shot: each SendFrame restarts it, so it fires only when no reply completes within
        // 300 ms of the last send.
        timer->setInterval(kReplyTimeoutMs);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [] { ModCommFun::WaitTimer_Timer(); });
    }
    return *timer;
}

bool OpenLinkPort(SerialComm& comm) {
    const int portNumber = ModMain::ComPortNumber;
    // Closing first lets a changed port number take effect on an already open port.
    comm.close();
    comm.setDevice(PortDevice ? PortDevice(portNumber) : SerialPortList::devicePath(portNumber));
    comm.setSettings(QStringLiteral("9600,N,8,1"));
    comm.setRThreshold(1);
    return comm.open();
}

QString PortOpenErrorMessage(SerialComm::OpenFailure failure, int portNumber, const QString& device,
                             const QString& group, const QString& otherwise) {
    using Failure = SerialComm::OpenFailure;
    // Only no permission, busy and missing get their own texts; every other failure returns
    // `otherwise` unchanged.
    if (failure != Failure::Permission && failure != Failure::Busy && failure != Failure::Missing)
        return otherwise;
    const QString port = ModSetComm2::PortName(portNumber, device);
    switch (failure) {
    case Failure::Permission:
        // When the owning group is not known, the permission text names only the port and the
        // device.
        if (group.isEmpty())
            return ModFunLang::GetLangText(7250).arg(port, device);
        return ModFunLang::GetLangText(7251).arg(port, device, group);
    case Failure::Busy:
        return ModFunLang::GetLangText(7252).arg(port);
    default:
        return ModFunLang::GetLangText(7253).arg(port);
    }
}

QString DeviceKindText(const QString& device) {
    if (device.isEmpty())
        return QString();
    struct stat st {};
    const QByteArray path = QFile::encodeName(device);
    // A path that cannot be stat'ed is reported as not found.
    if (::stat(path.constData(), &st) != 0)
        return ModFunLang::GetLangText(7254).arg(device);
    if (S_ISDIR(st.st_mode))
        return ModFunLang::GetLangText(7255).arg(device);
    if (S_ISFIFO(st.st_mode))
        return ModFunLang::GetLangText(7256).arg(device);
    if (S_ISREG(st.st_mode))
        return ModFunLang::GetLangText(7257).arg(device);
    if (S_ISCHR(st.st_mode)) {
        // O_NONBLOCK keeps the open from waiting on the line, and O_NOCTTY keeps the device from
        // becoming the process's controlling terminal.
        const int fd = ::open(path.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        const bool terminal = fd >= 0 && ::isatty(fd);
        if (fd >= 0)
            ::close(fd);
        // A character device that opens but is no terminal is named as a device that is not a
        // serial port. A terminal, or a device that would not open, falls through to the plain
        // port line.
        if (fd >= 0 && !terminal)
            return ModFunLang::GetLangText(7258).arg(device);
    }
    return PortTriedText(device);
}

QString PortTriedText(const QString& port) {
    return ModFunLang::GetLangText(7259).arg(port);
}

QString PortOpenErrorMessage(const SerialComm& comm, const QString& otherwise) {
    const SerialComm::OpenFailure failure = comm.openFailure();
    // The group is looked up only for a permission failure, the one text that names it.
    const QString group =
        failure == SerialComm::OpenFailure::Permission ? SerialComm::deviceGroup(comm.device()) : QString();
    const QString message =
        PortOpenErrorMessage(failure, ModMain::ComPortNumber, comm.device(), group, otherwise);
    // The program's own text names no device and no cause: they follow it.
    const QString kind = message == otherwise ? DeviceKindText(comm.device()) : QString();
    return kind.isEmpty() ? message : message + QStringLiteral("\r\n") + kind;
}

bool SetCommMode() {
    switch (LinkOperation) {
    case 1:
        // Each case starts one block before its first address, at 0 for a read or write and at
        // 15104 (0x3B00) for the information block, with a last address of 0x3BFF for the
        // information read. Any other operation fails before the port is touched.
        TransferEndAddress = 12944;
        CurrentBlockAddress = 0 - ModMain::ReadBlockSize;
        break;
    case 2:
        TransferEndAddress = 12944;
        CurrentBlockAddress = 0 - ModMain::WriteBlockSize;
        break;
    case 3:
        TransferEndAddress = 15359;
        CurrentBlockAddress = 15104 - ModMain::ReadBlockSize;
        break;
    default:
        return false;
    }
    // Stops any pending timeout and resets the step before opening, so a new session starts from
    // step 0.
    WaitTimer().stop();
    LinkStep = 0;
    if (!OpenLinkPort(MSComm1())) {
        MessageBox::show(PortOpenErrorMessage(MSComm1(), ModFunLang::GetLangText(2002)));
        return false;
    }
    // Resets the progress display for the new session.
    ModCommSpeed::LastShownPercent = 0;
    return true;
}

void SendFrame(const QByteArray& frame, int replyLength, bool isResend, bool isHandshake) {
    SerialComm& comm = MSComm1();
    if (!comm.isOpen() && !comm.open()) {
        // A port that cannot be reopened ends the session as a failure.
        EndCommunication(false);
        return;
    }
    if (!isResend) {
        ExpectedReplyLength = replyLength;
        RetryCount = 0;
        LastFrame = frame;
        // Unless the radio does not echo, the reply starts after the echoed frame. For example,
        // "PROGRAM" with a reply of 1 gives ReplyStart 7 and a threshold of 8.
        ReplyStart = ModMain::NoEchoFlag ? 0 : int(frame.size());
    }
    ReceiveCount = 0;
    // A handshake raises a receive event for every byte; other frames wait for the echo plus the
    // whole reply.
    comm.setRThreshold(isHandshake ? 1 : ReplyStart + ExpectedReplyLength);
    // The timer starts and both buffers are cleared before output, so bytes left from an earlier
    // frame are not counted in this reply.
    WaitTimer().start();
    comm.clearOutput();
    comm.clearInput();
    if (!comm.output(frame)) {
        EndCommunication(false);
    }
}

void ResendLastFrame() {
    ++RetryCount;
    const QByteArray frame = LastFrame;
    // The handshake flag is derived again by comparing the frame with "PROGRAM", so a resent
    // "PROGRAM" keeps its one-byte threshold.
    SendFrame(frame, ExpectedReplyLength, true, frame == ProgramFrame());
}

bool IsAckReply(const QByteArray& chunk) {
    // Only frames whose whole answer is one 06 (block writes and "END") take an ack.
    return ExpectedReplyLength == 1 && chunk.size() == ReplyStart + 1 && chunk.endsWith('\x06');
}

bool CheckRadioModel(const QByteArray& model, int band, const QByteArray& version) {
    // Stopped so that time spent on the prompts below cannot fire a timeout.
    WaitTimer().stop();
    const QString radioModel = QString::fromLatin1(model);
    const QString radioVersion = QString::fromLatin1(version);
    bool ok = true;
    // Recorded before the checks, so they hold what the radio said even when the check fails.
    ReportedModel = radioModel;
    ReportedBand = band;
    const bool otherModel = radioModel != QStringLiteral("KM290Q");
    WithPrompt([&] {
        // Accepting another model also skips the version check, because the branches are
        // exclusive; the band check below still applies.
        if (otherModel && AcceptOtherModel) {
            // The user has said to go ahead with this radio anyway.
        } else if (otherModel) {
            MessageBox::show(ModMain::BilingualText(ModMain::CommMessageTable.ModelWrongMessage));
            ok = false;
        } else if (radioVersion != QStringLiteral("V100")) {
            MessageBox::show(ModMain::BilingualText(ModMain::CommMessageTable.VersionWrongMessage));
            ok = false;
        }
        // A band code the program does not know is refused for every operation; a write needs
        // the codeplug's band, and so does the read that compares the radio with a write.
        const bool needsBand = LinkOperation == 2 || ImageOnlyRead;
        // Band codes other than 0 and 1 are always refused. A write, or a verify read, also needs
        // the codeplug's band.
        if ((band != 0 && band != 1) || (needsBand && band != ModMain::BandIndex)) {
            MessageBox::show(ModMain::BilingualText(ModMain::CommMessageTable.BandErrorMessage));
            ok = false;
        }
    });
    if (ok) {
        // Only a radio that passed the check names the model (and with it template files).
        if (!otherModel)
            ModMain::ModelCode = radioModel;
        ModMain::ProgramVersionText = radioVersion;
        ModComm::RadioBandIndex = Integer(band);
        ModComm::RadioBandText = ModPreFile::GetBandText(band);
    }
    return ok;
}

void EndCommunication(bool success) {
    // Guards against reentry, for example a port error raised while the port is being closed.
    if (ending)
        return;
    ending = true;
    // Operation, verify flag and lost reason are taken before the state is reset below, since the
    // messages depend on them.
    const long operation = LinkOperation;
    const bool verify = std::exchange(VerifyRead, false);
    const QString lost = std::exchange(portLost, QString());
    LastSessionSucceeded = success;
    WaitTimer().stop();
    // The port is closed and the session marked idle before the host is told, so events arriving
    // later find no session.
    MSComm1().close();
    LinkStep = 0;
    LinkOperation = 0;
    if (LinkHost::Current.EndTransfer)
        LinkHost::Current.EndTransfer(success);
    // Only a full read becomes the document; a verify read leaves it as it is.
    if (success && operation == 1 && !ImageOnlyRead)
        TakeReadData();
    ImageOnlyRead = false;
    // Cleared before the messages, so their nested event loops cannot hit the guard.
    ending = false;
    if (success) {
        if (operation == 1)
            MessageBox::show(ModFunLang::GetLangText(verify ? 7852 : 2004));
        else if (operation == 2)
            MessageBox::show(ModFunLang::GetLangText(2005));
        else if (operation == 3) {
            // The information read decodes its block before the host shows it.
            ModEMG::DecodeRadioInfo();
            if (LinkHost::Current.ShowRadioInfo)
                LinkHost::Current.ShowRadioInfo();
        }
    } else {
        // A port gone in the middle of a verify is said with its reason and what to do, as a
        // radio that stays silent is.
        if (operation == 1 && verify && !lost.isEmpty())
            MessageBox::show(
                ModFunLang::GetLangText(7854).arg(ModFunLang::SystemReason(lost)) + QStringLiteral("\r\n") +
                PortTriedText(ModSetComm2::PortName(ModMain::ComPortNumber, MSComm1().device())));
        // A verify that lost its port shows the reason first and then this general failure text as
        // well.
        if (operation == 1)
            MessageBox::show(ModFunLang::GetLangText(verify ? 7853 : 2006));
        else if (operation == 2)
            MessageBox::show(ModFunLang::GetLangText(2007));
        else if (operation == 3)
            MessageBox::show(ModFunLang::GetLangText(2008));
    }
}

void TakeReadData() {
    // The radio's identity is taken before the data, and the document is marked untitled before
    // its saved copy is made, so a save asks for a name.
    ModComm::TakeRadioIdent();
    ModComm::GetDataFromComm();
    ModPreFile::IsUntitled = true;
    ModPreFile::DataFileName = QStringLiteral("new.dat");
    ModPreFile::PrepareSavedCopy();
    Codeplug::ShowListByData();
}

QChar FilterNameChar(unsigned char byte) {
    // Lower-case letters, like every byte that is not a digit, a capital letter or "-", become
    // blanks.
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || byte == '-')
        return QChar(byte);
    return QLatin1Char(' ');
}

bool IsChannelNoValid(int channelNo) {
    return channelNo >= 1 && channelNo <= 200;
}

unsigned char GetSumByte(const QByteArray& bytes, int first, int last) {
    // Example: with 10 bytes and last 0, bytes first..7 are summed, the two final bytes being left
    // out.
    if (last == 0)
        last = int(bytes.size()) - 3;
    // Out-of-range bounds give 0, which cannot be told apart from a real sum of 0.
    if (first < 0 || last >= bytes.size() || first > last)
        return 0;
    unsigned sum = 0;
    for (int i = first; i <= last; ++i)
        sum += static_cast<unsigned char>(bytes[i]);
    // Only the low 8 bits are kept, so the sum is modulo 256.
    return static_cast<unsigned char>(sum & 0xFF);
}

bool IsSumOK(const QByteArray& bytes, int first, int last, int sumIndex) {
    // With sumIndex 0 and last 0, the sum of first..size-3 is compared with the byte at size-2.
    if (sumIndex == 0)
        sumIndex = int(bytes.size()) - 2;
    if (sumIndex < 0 || sumIndex >= bytes.size())
        return false;
    return GetSumByte(bytes, first, last) == static_cast<unsigned char>(bytes[sumIndex]);
}

} // namespace ModFun_Pro
