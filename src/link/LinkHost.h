#pragma once
// What a radio session asks of the program around it. The window program answers with its
// progress, password and radio-information dialogs, the command line with terminal text and
// its options; the session does not know which. Messages go through MessageBox::show.
#include <functional>

class QObject;

namespace LinkHost {

struct Host {
    // Runs the read or write that is set up and ready: starts the session (with
    // ModCommFun::SendProgramCommand), shows its progress and returns when it has ended.
    std::function<void(QObject* parent)> RunTransfer;
    // The share of the transfer done, 0 to 100.
    std::function<void(int percent)> SetProgress;
    // The session has ended, as a success or not: RunTransfer may return.
    std::function<void(bool success)> EndTransfer;
    // The radio holds a password other than ModMain::TypedPassword: ask for it and leave the
    // answer in TypedPassword (unchanged when the user gives none).
    std::function<void()> AskPassword;
    // The radio information has been read and decoded into EmbeddedInfo.
    std::function<void()> ShowRadioInfo;
};

// The host of this program's sessions; an empty part does nothing.
inline Host Current;

} // namespace LinkHost
