#pragma once
// The radio link's frames and session state: the port and reply timer the session drives,
// sending and resending frames, the model check and the end of a session.
#include "core/Codeplug.h"
#include "platform/SerialComm.h"
#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

class QTimer;

namespace ModFun_Pro {

// ---------------------------------------------------------------- session state
inline long LinkOperation = 0; // 0 idle, 1 read, 2 write, 3 radio information
inline Integer LinkStep = 0;   // 0 idle, 1 "PROGRAM" sent, 2 identification asked, 3 blocks, 69 "END" sent
inline long CurrentBlockAddress = 0;
inline long TransferEndAddress = 0;
inline QByteArray LastFrame;
inline int ExpectedReplyLength = 0; // the radio's reply to the last frame, echo not counted
inline int ReplyStart = 0;          // where the reply starts in the bytes received (after the echo)
inline std::array<Byte, 128> ReceiveBuffer{};
inline int ReceiveCount = 0;
inline int RetryCount = 0;
// A read that fills RadioImage and leaves the document as it is (a verify).
inline bool ImageOnlyRead = false;
// That read is a verify's: its question and its end speak of a verify.
inline bool VerifyRead = false;
// How the last session ended, for a command that goes on with what it read.
inline bool LastSessionSucceeded = false;
// Open prompts of the session: receive events and ticks wait until they are answered.
inline int PromptDepth = 0;

constexpr int kReplyTimeoutMs = 300;
const QByteArray& ProgramFrame(); // "PROGRAM"

// The serial port and the 300 ms reply timer of the session (created on first use, on the
// UI thread, wired to the session's event handlers).
SerialComm& MSComm1();
QTimer& WaitTimer();
// The device opened for a port number (tests may hand in their own resolver).
inline std::function<QString(int)> PortDevice;
// Closes the port if open, points it at ComPortNumber's device with the link's line settings
// ("9600,N,8,1", receive threshold 1) and opens it; false when it cannot be opened.
bool OpenLinkPort(SerialComm& comm);
// The message for a port that would not open: the port with its device and why (no
// permission, naming the group that owns the device; busy; not there); `otherwise` when the
// reason is not known.
QString PortOpenErrorMessage(SerialComm::OpenFailure failure, int portNumber, const QString& device,
                             const QString& group, const QString& otherwise);
// The same for the comm's last open of ComPortNumber; where the reason is not known, what
// the device is follows `otherwise` (a folder, a FIFO, a device that is no serial port).
QString PortOpenErrorMessage(const SerialComm& comm, const QString& otherwise);
// "Port tried: COM101 (ttyUSB0)": the line naming the port a failure concerns, in the chosen
// language; one text wherever a port failed.
QString PortTriedText(const QString& port);
// What a device path is, as a port: "/dev/null is a device, but not a serial port.", or
// the port tried where it looks like one; "" for no device.
QString DeviceKindText(const QString& device);
// The model and band code the radio named in its last identification, whatever the check made
// of them.
inline QString ReportedModel;
inline int ReportedBand = -1;
// A radio of another model is taken as if it were this one (the user asked for it).
inline bool AcceptOtherModel = false;

// ---------------------------------------------------------------- engine
// Sets up and opens the port for LinkOperation; false with PortOpenErrorMessage (message 2002
// when the reason is not known) when it cannot.
bool SetCommMode();
void SendFrame(const QByteArray& frame, int replyLength, bool isResend, bool isHandshake);
void ResendLastFrame();
bool IsAckReply(const QByteArray& chunk);
// Model, version and band of the identification just parsed; shows what is wrong.
bool CheckRadioModel(const QByteArray& model, int band, const QByteArray& version);
void EndCommunication(bool success);
// What a successful read ends with: the radio's band and the image become the document, an
// untitled "new.dat" whose saved copy is what was read.
void TakeReadData();

// ---------------------------------------------------------------- byte helpers
// A digit, a capital letter or "-" as itself; every other byte as a blank.
QChar FilterNameChar(unsigned char byte);
bool IsChannelNoValid(int channelNo);
// 8-bit sum of bytes first..last; last 0 means the third-last byte. 0 when first > last.
unsigned char GetSumByte(const QByteArray& bytes, int first, int last);
// That sum against the byte at sumIndex (0: the second-last byte).
bool IsSumOK(const QByteArray& bytes, int first, int last, int sumIndex);

// Runs a prompt of the session with its events held back (the prompt's nested event loop
// would otherwise run session steps).
template <typename F> auto WithPrompt(F&& prompt) {
    struct Guard {
        Guard() { ++PromptDepth; }
        ~Guard() { --PromptDepth; }
    } guard;
    return prompt();
}

} // namespace ModFun_Pro
