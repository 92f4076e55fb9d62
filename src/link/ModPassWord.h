#pragma once
// The radio's programming password: read before every read or write of the codeplug and
// checked against the one the user typed in this run.
#include <QByteArray>

namespace ModPassWord {

// Asks the radio for the block 0x3B10 that holds the password.
void PassWord_ReadRequest();
bool IsPassWordRequest(const QByteArray& frame);
// The reply to that request (never during the radio-information read).
bool PassWord_IsReplyOK(const QByteArray& reply);
// The radio has no password, or it is the one typed.
bool PassWord_Check(const QByteArray& reply);
// After an accepted reply: go on, or ask for the password and start again or give up.
void PassWordStep(const QByteArray& reply);

} // namespace ModPassWord
