#include "cli/CliTerminal.h"

#include "core/ModMain.h"
#include "link/LinkHost.h"
#include "link/ModCommFun.h"
#include "link/ModCommSpeed.h"
#include "link/ModFun_Pro.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace CliTerminal {
namespace {

struct State {
    ProgressMode progress = ProgressMode::Auto;
    QString radioName;
    QStringList messages;
    QEventLoop* loop = nullptr;
    bool ended = false;
    bool success = false;
    bool passwordRefused = false;
    bool interrupted = false;
    bool lineShown = false; // a live progress line waits for its end
    QElapsedTimer clock;
    std::function<void()> onInterrupt;
};

State& state() {
    static State s;
    return s;
}

QTextStream& stream(FILE* file) {
    static QTextStream out(stdout);
    static QTextStream err(stderr);
    return file == stdout ? out : err;
}

void endProgressLine() {
    if (state().lineShown) {
        stream(stderr) << Qt::endl;
        state().lineShown = false;
    }
}

void showProgress(int percent) {
    State& s = state();
    const double seconds = double(s.clock.elapsed()) / 1000.0;
    const int done = ModCommSpeed::BlocksDone;
    const int total = ModCommSpeed::BlocksTotal;
    if (s.progress == ProgressMode::Worker) {
        stream(stdout) << QStringLiteral("progress %1 %2 %3 %4")
                              .arg(percent)
                              .arg(done)
                              .arg(total)
                              .arg(seconds, 0, 'f', 1)
                       << Qt::endl;
    } else if (LiveProgress()) {
        stream(stderr)
            << QStringLiteral("\r\033[K%1  %2").arg(s.radioName, ProgressText(percent, done, total, seconds))
            << Qt::flush;
        s.lineShown = true;
    }
}

void waitForEnd() {
    State& s = state();
    if (s.ended || ModFun_Pro::LinkOperation == 0)
        return;
    QEventLoop loop;
    s.loop = &loop;
    loop.exec();
    s.loop = nullptr;
}

// Ctrl+C: the handler only wakes the event loop, which ends the session.
int interruptPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = write(interruptPipe[1], &byte, 1);
}

void onInterrupt() {
    char byte;
    while (read(interruptPipe[0], &byte, 1) > 0) {
    }
    state().interrupted = true;
    if (state().onInterrupt)
        state().onInterrupt();
    if (ModFun_Pro::LinkOperation != 0)
        ModFun_Pro::EndCommunication(false);
}

void installInterrupt() {
    if (pipe(interruptPipe) != 0)
        return;
    for (const int fd : interruptPipe)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    auto* notifier =
        new QSocketNotifier(interruptPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { onInterrupt(); });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

QString Text(const char* english, const char* chinese) {
    return ModMain::BilingualText(english, chinese);
}

void Out(const QString& line) {
    stream(stdout) << line << Qt::endl;
}

void Out(const QJsonValue& json) {
    const QJsonDocument document =
        json.isArray() ? QJsonDocument(json.toArray()) : QJsonDocument(json.toObject());
    Out(QString::fromUtf8(document.toJson(QJsonDocument::Indented)).trimmed());
}

void Err(const QString& line) {
    endProgressLine();
    // The engine's messages break their lines as message boxes do.
    stream(stderr) << QString(line).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << Qt::endl;
}

QString ProgressText(int percent, int blocksDone, int blocksTotal, double seconds) {
    // The blocks are known once the radio has said which channels it holds.
    const QString blocks =
        blocksTotal > 0 ? QStringLiteral("  %1/%2 blocks").arg(blocksDone).arg(blocksTotal) : QString();
    return QStringLiteral("%1%%2  %3 s").arg(percent, 3).arg(blocks).arg(seconds, 0, 'f', 1);
}

void SetProgressMode(ProgressMode mode) {
    state().progress = mode;
}

ProgressMode CurrentProgressMode() {
    return state().progress;
}

bool LiveProgress() {
    return state().progress == ProgressMode::Auto && isatty(STDERR_FILENO);
}

void SetRadioName(const QString& name) {
    state().radioName = name;
}

void Install() {
    MessageBox::setPresenter(
        [](const QString& text, MessageBox::Buttons buttons, MessageBox::Icon, const QString&) {
            switch (buttons) {
            case MessageBox::Buttons::OkCancel:
                // The confirmation of a read or write: the command is the user's answer.
                return MessageBox::Answer::Ok;
            case MessageBox::Buttons::RetryCancel:
                // The engine has sent the frame three times already; a script cannot wait.
                state().messages.append(text);
                return MessageBox::Answer::Cancel;
            default:
                state().messages.append(text);
                return MessageBox::escapeAnswer(buttons);
            }
        });
    LinkHost::Current = LinkHost::Host{
        .RunTransfer =
            [](QObject*) {
                ModCommFun::SendProgramCommand();
                waitForEnd();
            },
        .SetProgress = showProgress,
        .EndTransfer =
            [](bool success) {
                State& s = state();
                s.ended = true;
                s.success = success;
                endProgressLine();
                if (s.loop)
                    s.loop->quit();
            },
        .AskPassword = [] { state().passwordRefused = true; },
        .ShowRadioInfo = [] {},
    };
    installInterrupt();
}

QStringList TakeMessages() {
    return std::exchange(state().messages, {});
}

void PrintMessages() {
    for (const QString& message : TakeMessages())
        Err(message);
}

bool RunSession(void (*start)(QObject*)) {
    State& s = state();
    s.ended = false;
    s.success = false;
    s.passwordRefused = false;
    s.clock.start();
    if (!s.interrupted) {
        start(nullptr);
        waitForEnd();
    }
    endProgressLine();
    return s.success && !s.interrupted;
}

bool PasswordRefused() {
    return state().passwordRefused;
}

bool Interrupted() {
    return state().interrupted;
}

void OnInterrupt(std::function<void()> action) {
    state().onInterrupt = std::move(action);
}

} // namespace CliTerminal
