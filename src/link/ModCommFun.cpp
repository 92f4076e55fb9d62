/*
 * Runs a programming session over the serial port as a chain of steps driven by replies and
 * time-outs. A command opens the port, sets LinkOperation (1 read, 2 write, 3 radio information)
 * and sends the program frame. Each accepted reply goes to CommNextStep, which moves LinkStep
 * through handshake (1), identification (2), blocks (3) and END (69). MSComm1_OnComm gathers bytes
 * into ReceiveBuffer, cuts out the reply to LastFrame and picks the check it passes;
 * WaitTimer_Timer resends an unanswered frame, then offers a restart from the handshake. Block
 * addresses come from CurrentBlockAddress passed through ModCommSpeed's ranges, and PastEnd
 * decides when END goes out.
 */
#include "link/ModCommFun.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "link/LinkHost.h"
#include "link/ModComm.h"
#include "link/ModCommSpeed.h"
#include "link/ModFun_Pro.h"
#include "link/ModPassWord.h"
#include "link/ModSetComm2.h"
#include "platform/MessageBox.h"
#include "platform/SerialComm.h"

#include <QTimer>
#include <algorithm>

using namespace ModFun_Pro;

namespace ModCommFun {

namespace {
// Last byte of the handshake, identification and block replies the checks accept, and the closing
// byte of each write frame.
constexpr char kAck = 0x06;
// ReadRadioIdentity makes this TransferEndAddress, so an operation-3 session reads every block up
// to it and no further.
constexpr long kIdentityEnd = 0x3B2F; // the last byte of the serial number

// Past the end of the image a test-mode transfer goes on with the service test block.
bool PastEnd(long& address) {
    // An unconnected hook counts as off, and radio-information sessions never go on to the test
    // block. Example: with TransferEndAddress 0x329F, the next address 0x32A0 jumps to 0x3F80, and
    // blocks continue until the address passes 0x3FBF.
    if (ModComm::ServiceTools.TestMode && ModComm::ServiceTools.TestMode() && LinkOperation != 3) {
        if (address > TransferEndAddress && address < ModComm::kTestBlockAddress)
            address = ModComm::kTestBlockAddress;
        return address > 0x3FBF;
    }
    return address > TransferEndAddress;
}

// Only a block frame sent at step 3 has an address to step back on a restart; a password request
// is excluded even when it starts with one of these letters.
bool LastFrameIsBlock() {
    return LinkStep == 3 && LastFrame.size() > 0 && (LastFrame[0] == 'R' || LastFrame[0] == 'W') &&
           !ModPassWord::IsPassWordRequest(LastFrame);
}
} // namespace

// ---------------------------------------------------------------- commands

static bool openAndConfirm(long operation, const QString& confirmation) {
    // Each session starts with these flags cleared; the image-only commands set theirs only after
    // this returns.
    ImageOnlyRead = false;
    VerifyRead = false;
    LastSessionSucceeded = false;
    LinkOperation = operation;
    // LinkOperation is set before the port opens and put back to 0 on each way out, since the
    // receive event and the time-out ignore everything while it is 0.
    if (!SetCommMode()) {
        LinkOperation = 0;
        return false;
    }
    if (MessageBox::show(confirmation, MessageBox::Buttons::OkCancel, MessageBox::Icon::Question) !=
        MessageBox::Answer::Ok) {
        // Cancel closes the port SetCommMode opened; callers clear and prepare only after a true
        // return.
        MSComm1().close();
        LinkOperation = 0;
        return false;
    }
    return true;
}

namespace {
// Unconnected host hooks make these helpers do nothing.
void runTransfer(QObject* parent) {
    if (LinkHost::Current.RunTransfer)
        LinkHost::Current.RunTransfer(parent);
}

void showProgress(int percent) {
    if (LinkHost::Current.SetProgress)
        LinkHost::Current.SetProgress(percent);
}
} // namespace

void StartRead(QObject* parent) {
    if (!openAndConfirm(1, ModMain::BilingualText(ModMain::CommMessageTable.ReadConfirm)))
        return;
    // SpeedMode 0 makes the first blocks read the channel bitmap, from which ReadNextBlock later
    // builds the skip ranges.
    ModComm::ClearCommData();
    ModCommSpeed::PrepareSpeedRead(0);
    runTransfer(parent);
}

namespace {
void startImageOnlyRead(QObject* parent, void (*prepare)(), bool verify) {
    if (!openAndConfirm(1, verify ? ModFunLang::GetLangText(7851)
                                  : ModMain::BilingualText(ModMain::CommMessageTable.ReadConfirm)))
        return;
    ModComm::ClearCommData();
    prepare();
    ImageOnlyRead = true;
    VerifyRead = verify;
    runTransfer(parent);
}
} // namespace

void StartVerifyRead(QObject* parent) {
    startImageOnlyRead(parent, &ModCommSpeed::PrepareVerifyRead, true);
}

void StartImageRead(QObject* parent) {
    startImageOnlyRead(
        parent, [] { ModCommSpeed::PrepareSpeedRead(0); }, false);
}

void StartWrite(QObject* parent) {
    if (!openAndConfirm(2, ModMain::BilingualText(ModMain::CommMessageTable.WriteConfirm)))
        return;
    ModComm::ClearCommData();
    // The build clears ImageBuildOK on a failed conversion, so it must hold -1 before SetCommData
    // runs.
    ModComm::ImageBuildOK = -1;
    ModComm::SetCommData();
    ModCommSpeed::PrepareSpeedWrite();
    if (!ModComm::ImageBuildOK) {
        // The builder has said what is wrong; nothing was sent.
        MSComm1().close();
        LinkOperation = 0;
        return;
    }
    runTransfer(parent);
}

void ReadRMGDataFromRadio() {
    LinkOperation = 3;
    if (!SetCommMode()) {
        LinkOperation = 0;
        return;
    }
    // SpeedMode -1 passes every address through unchanged, so every block is read in order up to
    // TransferEndAddress with no progress counted; no confirmation is asked.
    ModCommSpeed::SpeedMode = -1;
    SendProgramCommand();
}

void ReadRadioIdentity() {
    LinkOperation = 3;
    if (!SetCommMode()) {
        LinkOperation = 0;
        return;
    }
    // Nothing of the radio read before may pass for this one's.
    ModComm::InfoBlockImage.fill(0);
    TransferEndAddress = kIdentityEnd;
    ModCommSpeed::SpeedMode = -1;
    SendProgramCommand();
}

// ---------------------------------------------------------------- steps

void SendProgramCommand() {
    ModCommSpeed::LastShownPercent = 0;
    LinkStep = 1;
    // Every handshake, a restart included, goes back to step 1; the 3 expected bytes match the
    // "VT" and acknowledgment FindHandshakeReply looks for.
    SendFrame(ProgramFrame(), 3, false, true);
}

void SendProgramCommandAgain() {
    SendProgramCommand();
}

void SendOneByte() {
    // The 16 bytes expected are the identification size ParseIdentReply requires after the echo.
    SendFrame(QByteArray(1, '\x02'), 16, false, false);
}

void ReadNextBlock() {
    CurrentBlockAddress += ModMain::ReadBlockSize;
    CurrentBlockAddress = ModCommSpeed::GetNextRangeAddress(CurrentBlockAddress);
    // Only SpeedMode 0 returns a negative address, once the bitmap is read: skip ranges are then
    // built from it and the walk restarts from address 0 in SpeedMode 1.
    if (CurrentBlockAddress < 0) {
        ModCommSpeed::PrepareSpeedRead(1);
        CurrentBlockAddress = ModCommSpeed::GetNextRangeAddress(0);
    }
    if (PastEnd(CurrentBlockAddress)) {
        SendEndCommand();
        return;
    }
    // Only SpeedMode 1 has a BlocksTotal to count against.
    if (ModCommSpeed::SpeedMode == 1 && LinkOperation != 3)
        SetProgressByAddress();
    QByteArray frame(4, 0);
    frame[0] = 'R';
    // Address goes high byte first, then the block length; 0x1940 becomes 0x19, 0x40.
    frame[1] = char(CurrentBlockAddress / 256);
    frame[2] = char(CurrentBlockAddress % 256);
    frame[3] = char(ModMain::ReadBlockSize);
    // With 16-byte blocks this is the 22-byte W frame CheckReadReply requires.
    SendFrame(frame, int(ModMain::ReadBlockSize) + 6, false, false);
}

void WriteNextBlock() {
    CurrentBlockAddress += ModMain::WriteBlockSize;
    CurrentBlockAddress = ModCommSpeed::GetNextRangeAddress(CurrentBlockAddress);
    // Progress is counted before the end check, so the call that sends END counts too.
    SetProgressByAddress();
    if (PastEnd(CurrentBlockAddress)) {
        SendEndCommand();
        return;
    }
    QByteArray frame(22, 0);
    frame[0] = 'W';
    frame[1] = char(CurrentBlockAddress / 256);
    frame[2] = char(CurrentBlockAddress % 256);
    frame[3] = char(ModMain::WriteBlockSize);
    for (int i = 0; i < 16; ++i) {
        const long address = CurrentBlockAddress + i;
        // Test-mode addresses from 0x3F80 read the service test block; the mask keeps the index
        // within its 64 bytes.
        frame[4 + i] = char(address >= ModComm::kTestBlockAddress
                                ? ModComm::TestBlockImage[size_t((address - ModComm::kTestBlockAddress) & 63)]
                                : ModComm::RadioImage[size_t(address)]);
    }
    frame[20] = char(GetSumByte(frame, 1, 19));
    frame[21] = kAck;
    SendFrame(frame, 1, false, false);
}

void SendEndCommand() {
    // Step 69 makes the reply to END, or its time-out, end the session as a success.
    LinkStep = 69;
    SendEnd();
}

void SendEnd() {
    SendFrame(QByteArrayLiteral("END"), 1, false, false);
}

void CommNextStep() {
    WaitTimer().stop();
    switch (LinkStep) {
    case 1:
        // The handshake was answered; the single 0x02 asks for identification.
        LinkStep = 2;
        if (LinkOperation == 1 || LinkOperation == 2)
            showProgress(0);
        SendOneByte();
        break;
    case 2:
        LinkStep = 3;
        // Read and write go through the password exchange before their first block;
        // radio-information sessions read at once.
        if (LinkOperation == 1 || LinkOperation == 2)
            ModPassWord::PassWord_ReadRequest();
        else
            ReadNextBlock();
        break;
    case 3:
        if (LinkOperation == 2)
            WriteNextBlock();
        else
            ReadNextBlock();
        break;
    case 69:
        EndCommunication(true);
        break;
    default:
        break;
    }
}

void SetProgressByAddress() {
    ++ModCommSpeed::BlocksDone;
    // The + 1 keeps the divisor above zero. Example: BlocksTotal 199 and BlocksDone 50 give 5000 /
    // 200 = 25 percent; the cap holds 100 once counts pass the total.
    const int percent = std::min<int>(100, ModCommSpeed::BlocksDone * 100 / (ModCommSpeed::BlocksTotal + 1));
    if (percent != ModCommSpeed::LastShownPercent) {
        ModCommSpeed::LastShownPercent = std::int16_t(percent);
        showProgress(percent);
    }
}

// ---------------------------------------------------------------- reply checks

bool FindHandshakeReply() {
    // The pattern may sit anywhere in the buffer, after the program frame's echo unless the cable
    // gives none.
    const QByteArray pattern =
        (ModMain::NoEchoFlag ? QByteArray() : ProgramFrame()) + QByteArrayLiteral("VT") + kAck;
    const QByteArray held(reinterpret_cast<const char*>(ReceiveBuffer.data()), ReceiveCount);
    return held.contains(pattern);
}

bool ParseIdentReply(const QByteArray& chunk, Ident& ident) {
    // After the echo: I, model in bytes 1 to 7 (cut at the first 0x00 or 0xFF), band in byte 8,
    // version from bytes 9 to 12 (0x00 and 0xFF dropped wherever they are), the acknowledgment
    // last; bytes 13 and 14 are not read.
    if (chunk.size() != ReplyStart + 16 || chunk[ReplyStart] != 'I' || chunk.back() != kAck)
        return false;
    ident = Ident{};
    for (int i = 1; i <= 7; ++i) {
        const auto byte = quint8(chunk[ReplyStart + i]);
        if (byte == 0x00 || byte == 0xFF)
            break;
        ident.model += char(byte);
    }
    ident.band = quint8(chunk[ReplyStart + 8]);
    for (int i = 9; i <= 12; ++i) {
        const auto byte = quint8(chunk[ReplyStart + i]);
        if (byte != 0x00 && byte != 0xFF)
            ident.version += char(byte);
    }
    return true;
}

bool IsReplyAddressOK(long address, long length) {
    // A reply for another block or of another length is refused, so a late reply never lands at
    // the current address.
    return address == CurrentBlockAddress && length == ModMain::ReadBlockSize;
}

bool CheckReadReply(const QByteArray& chunk) {
    // Exactly the echo and one reply: anything more or less is not a reply to trust.
    if (chunk.size() != ReplyStart + 22 || chunk[ReplyStart] != 'W' || chunk.back() != kAck)
        return false;
    // The radio answers a read with a W frame; the sum check starts at its address byte.
    const long address = quint8(chunk[ReplyStart + 1]) * 256 + quint8(chunk[ReplyStart + 2]);
    if (!IsReplyAddressOK(address, quint8(chunk[ReplyStart + 3])))
        return false;
    return IsSumOK(chunk, ReplyStart + 1, 0, 0);
}

void StoreReadBlock(const QByteArray& chunk) {
    // Each of the 16 data bytes after the four-byte header goes by its address to the info block,
    // test block or image; other addresses are dropped.
    const long address = quint8(chunk[ReplyStart + 1]) * 256 + quint8(chunk[ReplyStart + 2]);
    for (int i = 0; i < 16; ++i) {
        const Byte byte = Byte(chunk[ReplyStart + 4 + i]);
        const long at = address + i;
        if (at >= ModComm::kInfoBlockAddress && at < ModComm::kInfoBlockAddress + 256)
            ModComm::InfoBlockImage[size_t(at - ModComm::kInfoBlockAddress)] = byte;
        else if (at >= ModComm::kTestBlockAddress && at < ModComm::kTestBlockAddress + 64)
            ModComm::TestBlockImage[size_t(at - ModComm::kTestBlockAddress)] = byte;
        else if (at >= 0 && at < ModComm::kImageSize)
            ModComm::RadioImage[size_t(at)] = byte;
    }
}

// ---------------------------------------------------------------- events

void MSComm1_OnComm() {
    SerialComm& comm = MSComm1();
    if (PromptDepth > 0)
        return; // read once the prompt is answered, or cleared by the next frame
    const QByteArray input = comm.input();
    // Bytes outside a session are not kept.
    if (LinkOperation == 0 || LinkStep == 0 || input.isEmpty())
        return;
    KeepReceived(input);
    // While the program frame is the last one sent, only the handshake counts, and only at step 1.
    if (LastFrame == ProgramFrame()) {
        if (LinkStep == 1 && FindHandshakeReply()) {
            CommNextStep();
        }
        return;
    }
    const QByteArray chunk = ReplyToLastFrame();
    if (chunk.isEmpty()) {
        // The rest of the reply may be a single byte.
        comm.setRThreshold(1);
        return;
    }
    // Checks run in this order: acknowledgment, identification at step 2, password, block reply at
    // step 3. A chunk none accepts is ignored and the time-out resends the frame.
    if (IsAckReply(chunk)) {
        CommNextStep();
        return;
    }
    Ident ident;
    if (LinkStep == 2 && ParseIdentReply(chunk, ident)) {
        if (CheckRadioModel(ident.model, ident.band, ident.version)) {
            CommNextStep();
        } else {
            WaitTimer().stop();
            EndCommunication(false);
        }
        return;
    }
    if (ModPassWord::PassWord_IsReplyOK(chunk)) {
        ModPassWord::PassWordStep(chunk);
        return;
    }
    if (LinkStep == 3 && CheckReadReply(chunk)) {
        StoreReadBlock(chunk);
        CommNextStep();
    }
}

void KeepReceived(const QByteArray& bytes) {
    // The newest bytes win when the buffer would overflow.
    const QByteArray tail = bytes.right(int(ReceiveBuffer.size()));
    // Example with a 512-byte buffer holding 500 bytes and 30 arriving: keep is min(500, 482) =
    // 482, so the oldest 18 go, the rest move to the front, the 30 follow and the count is 512.
    const int keep = std::min(ReceiveCount, int(ReceiveBuffer.size() - tail.size()));
    std::copy(ReceiveBuffer.begin() + (ReceiveCount - keep), ReceiveBuffer.begin() + ReceiveCount,
              ReceiveBuffer.begin());
    std::copy(tail.begin(), tail.end(), ReceiveBuffer.begin() + keep);
    ReceiveCount = keep + int(tail.size());
}

QByteArray ReplyToLastFrame() {
    // The frame's echo (none on a cable without it) and the reply are the newest bytes. What came before them
    // came late from an earlier exchange (the reply to this frame before it was sent again, held up on a
    // loaded machine) after the input was cleared, and is no part of this reply. A radio that
    // was busy while the frame went again answers each send after the last echo: the same
    // reply once for each send.
    const char* received = reinterpret_cast<const char*>(ReceiveBuffer.data());
    // Example with a four-byte echo, one-byte reply and RetryCount 1: copies 1 checks the newest 5
    // bytes for echo plus reply; failing that, copies 2 checks the newest 6 for echo plus the
    // reply twice. Only echo and one reply are returned.
    for (int copies = 1; copies <= RetryCount + 1; ++copies) {
        const int whole = ReplyStart + copies * ExpectedReplyLength;
        if (ReceiveCount < whole)
            break;
        const QByteArray newest(received + ReceiveCount - whole, whole);
        const QByteArray reply = newest.mid(ReplyStart, ExpectedReplyLength);
        if (newest.startsWith(LastFrame.left(ReplyStart)) && newest.mid(ReplyStart) == reply.repeated(copies))
            return newest.left(ReplyStart + ExpectedReplyLength);
    }
    return QByteArray();
}

void WaitTimer_Timer() {
    WaitTimer().stop();
    // A time-out while a prompt is open, or after the session has ended, is ignored.
    if (PromptDepth > 0 || LinkOperation == 0)
        return;
    // While RetryCount is below 2 the same frame goes again.
    if (RetryCount < 2) {
        ResendLastFrame();
        return;
    }
    switch (LinkStep) {
    case 1:
    case 2:
    case 3: {
        MSComm1().close();
        const bool block = LastFrameIsBlock();
        // With several cables at hand the user must know which port stayed silent.
        const QString text =
            ModFunLang::GetLangText(2003) + QStringLiteral("\r\n") +
            ModFun_Pro::PortTriedText(ModSetComm2::PortName(ModMain::ComPortNumber, MSComm1().device()));
        const auto answer =
            WithPrompt([&text] { return MessageBox::show(text, MessageBox::Buttons::RetryCancel); });
        if (answer != MessageBox::Answer::Retry) {
            EndCommunication(false);
            return;
        }
        if (block) {
            // The block that got no answer goes first after the restart, counted once.
            CurrentBlockAddress -= LastFrame[0] == 'W' ? ModMain::WriteBlockSize : ModMain::ReadBlockSize;
            // BlocksDone is taken back only where SetProgressByAddress counted the block: every
            // write, and reads in SpeedMode 1 outside operation 3. The step back makes the next
            // advance land on the same block.
            const bool counted = LastFrame[0] == 'W' || (ModCommSpeed::SpeedMode == 1 && LinkOperation != 3);
            if (counted && ModCommSpeed::BlocksDone > 0)
                --ModCommSpeed::BlocksDone;
        }
        // The port closed before the prompt must open again, or the session ends failed.
        if (!MSComm1().open()) {
            EndCommunication(false);
            return;
        }
        // The restart repeats handshake, identification and, for read and write, the password
        // before the block.
        SendProgramCommand();
        break;
    }
    case 69:
        // No reply to END still ends the session as a success.
        EndCommunication(true);
        break;
    default:
        break;
    }
}

} // namespace ModCommFun
