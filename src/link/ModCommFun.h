#pragma once
// The link session's steps: handshake, identification, block reads and writes, "END", the
// reply checks, the step dispatcher, the port's receive event and the reply time-out; and
// the three radio commands that start a session.
#include <QByteArray>

class QObject;

namespace ModCommFun {

// ---------------------------------------------------------------- commands
// Read from radio, after the main window's save prompt: opens the port, confirms, and runs
// the session with the host's progress (LinkHost). Returns when the session has ended.
void StartRead(QObject* parent);
// Write to radio: opens the port, confirms, builds the image and runs the session.
void StartWrite(QObject* parent);
// Reads into RadioImage exactly the blocks a write of the open document would send (the
// document's channels decide which). The document stays as it is: the blocks read are
// compared, not taken. A read in all else.
void StartVerifyRead(QObject* parent);
// Reads the whole radio into RadioImage and leaves the document as it is (a comparison with
// the radio): the radio must be of the document's band, as for a verify.
void StartImageRead(QObject* parent);
// Radio information: starts the session at once; its end shows the host's radio information.
void ReadRMGDataFromRadio();
// The same session cut short after the serial number (model, band, firmware, user code and
// serial are read; the rest of EmbeddedInfo is left blank): what tells one radio from the
// next on a programming line, in a fraction of the time.
void ReadRadioIdentity();

// ---------------------------------------------------------------- steps
void SendProgramCommand();
void SendProgramCommandAgain();
void SendOneByte();
void ReadNextBlock();
void WriteNextBlock();
void SendEndCommand();
void SendEnd();
void CommNextStep();
void SetProgressByAddress();

// ---------------------------------------------------------------- reply checks
// Adds bytes received since the last frame left to ReceiveBuffer, keeping the newest.
void KeepReceived(const QByteArray& bytes);
bool FindHandshakeReply();
// The last frame's echo and its whole reply once they are in; empty until then, and while
// other bytes follow them than the same reply to the frame's earlier sends.
QByteArray ReplyToLastFrame();
struct Ident {
    QByteArray model;
    int band = 0;
    QByteArray version;
};
// The identification in a chunk; false when the chunk is not one.
bool ParseIdentReply(const QByteArray& chunk, Ident& ident);
bool IsReplyAddressOK(long address, long length);
bool CheckReadReply(const QByteArray& chunk);
void StoreReadBlock(const QByteArray& chunk);

// ---------------------------------------------------------------- events
void MSComm1_OnComm();
void WaitTimer_Timer();

} // namespace ModCommFun
