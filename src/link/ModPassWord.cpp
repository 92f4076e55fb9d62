/*
 * Handles the radio's programming password within a read or write session. PassWord_ReadRequest
 * sends the request through SendFrame. PassWord_IsReplyOK accepts a reply only while blocks are
 * being moved and the request was the last frame sent. PassWordStep then either goes on, or asks
 * the user, stopping the reply timer and holding back session events during the prompt, and then
 * restarts the handshake or ends the session.
 */
#include "link/ModPassWord.h"

#include "core/ModMain.h"
#include "core/ModShowFreFun.h"
#include "link/LinkHost.h"
#include "link/ModCommFun.h"
#include "link/ModFun_Pro.h"

#include <QTimer>

using namespace ModFun_Pro;

namespace ModPassWord {

namespace {
QByteArray request() {
    // Three fixed bytes, the last two of which the reply must echo as the block address 0x3B10,
    // followed by the block size.
    QByteArray frame("\x52\x3B\x10", 3);
    frame += char(ModMain::ReadBlockSize);
    return frame;
}
} // namespace

void PassWord_ReadRequest() {
    SendFrame(request(), int(ModMain::ReadBlockSize) + 6, false, false);
}

bool IsPassWordRequest(const QByteArray& frame) {
    return frame == request();
}

bool PassWord_IsReplyOK(const QByteArray& reply) {
    if (LinkOperation == 3 || LinkStep != 3 || !IsPassWordRequest(LastFrame))
        return false;
    // The reply after the echo must be 22 bytes long, start with 'W' and the two address bytes,
    // and end with 06. Its checksum over the bytes from the address to the third-last must match
    // the second-last byte.
    return reply.size() == ReplyStart + 22 && reply[ReplyStart] == 'W' &&
           quint8(reply[ReplyStart + 1]) == 0x3B && quint8(reply[ReplyStart + 2]) == 0x10 &&
           reply.back() == '\x06' && IsSumOK(reply, ReplyStart + 1, 0, 0);
}

bool PassWord_Check(const QByteArray& reply) {
    QString radio;
    // Up to four characters from offset 12 of the reply, stopping at a 00 or FF byte.
    for (int i = 12; i <= 15 && ReplyStart + i < reply.size(); ++i) {
        const auto byte = quint8(reply[ReplyStart + i]);
        if (byte == 0x00 || byte == 0xFF)
            break;
        radio += QChar(byte);
    }
    radio = ModShowFreFun::FixStrToText(radio);
    // An empty password means the radio has none, so any typed password passes.
    return radio.isEmpty() || radio == ModMain::TypedPassword;
}

void PassWordStep(const QByteArray& reply) {
    if (PassWord_Check(reply)) {
        ModCommFun::CommNextStep();
        return;
    }
    WaitTimer().stop();
    if (LinkHost::Current.AskPassword)
        WithPrompt(LinkHost::Current.AskPassword);
    // The prompt runs a nested event loop, during which a port error may have ended the session.
    if (LinkOperation == 0)
        return; // the session ended meanwhile (the port failed)
    if (PassWord_Check(reply))
        ModCommFun::SendProgramCommandAgain();
    else
        EndCommunication(false);
}

} // namespace ModPassWord
