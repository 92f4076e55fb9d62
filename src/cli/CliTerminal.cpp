#include "cli/CliTerminal.h"

#include "cli/CliPassword.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModShowFreFun.h"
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
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace CliTerminal {
namespace {

struct State {
    ProgressMode progress = ProgressMode::Auto;
    Phase phase = Phase::Read;
    QString radioName;
    QStringList messages;
    QEventLoop* loop = nullptr;
    bool ended = false;
    bool success = false;
    bool passwordRefused = false;
    bool askPassword = false;
    bool lineShown = false; // a live progress line waits for its end
    bool orphaned = false;
    pid_t parent = 0;
    QElapsedTimer clock;
    std::function<void()> onInterrupt;
};

State& state() {
    static State s;
    return s;
}

// The first Ctrl+C, SIGTERM or SIGHUP; set by the handler, read anywhere.
volatile std::sig_atomic_t receivedSignal = 0;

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

bool worker() {
    return state().progress == ProgressMode::Worker;
}

void becomeOrphan() {
    State& s = state();
    if (s.orphaned)
        return;
    s.orphaned = true;
    Err(ModFunLang::GetLangText(7409));
}

// A line to the program that runs this one; false when that program is gone.
bool sendLine(const QByteArray& line) {
    if (state().orphaned)
        return false;
    const QByteArray data = line + '\n';
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            becomeOrphan();
            return false;
        }
        done += n;
    }
    return true;
}

QByteArray escaped(const QString& text) {
    return QString(text)
        .replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .toUtf8();
}

QString unescaped(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            ++i;
            plain += text[i] == QLatin1Char('n') ? QLatin1Char('\n') : text[i];
        } else {
            plain += text[i];
        }
    }
    return plain;
}

int clampedDone() {
    return std::min<int>(ModCommSpeed::BlocksDone, ModCommSpeed::BlocksTotal);
}

void drawProgress(int percent, int done) {
    State& s = state();
    const double seconds = double(s.clock.elapsed()) / 1000.0;
    const int total = ModCommSpeed::BlocksTotal;
    if (worker()) {
        sendLine(QStringLiteral("progress %1 %2 %3 %4 %5")
                     .arg(int(s.phase))
                     .arg(percent)
                     .arg(done)
                     .arg(total)
                     .arg(seconds, 0, 'f', 1)
                     .toUtf8());
    } else if (LiveProgress()) {
        stream(stderr) << QStringLiteral("\r\033[K%1  %2")
                              .arg(s.radioName, ProgressText(s.phase, percent, done, total, seconds))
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

// Ctrl+C, SIGTERM and SIGHUP (the terminal closed): the handler notes the signal and wakes the event loop,
// which ends the session; work outside a session asks Interrupted() before it writes anything.
int interruptPipe[2] = {-1, -1};

void onSignal(int number) {
    if (receivedSignal == 0)
        receivedSignal = number;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(interruptPipe[1], &byte, 1);
}

void onInterrupt() {
    char byte;
    while (::read(interruptPipe[0], &byte, 1) > 0) {
    }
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
    sigaction(SIGHUP, &action, nullptr);
    // A program that started this one with the signals blocked still stops it with them.
    sigset_t handled;
    sigemptyset(&handled);
    sigaddset(&handled, SIGINT);
    sigaddset(&handled, SIGTERM);
    sigaddset(&handled, SIGHUP);
    sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

// One radio's process tells the program that runs it that it lives, and notices when that
// program is gone even while it has nothing else to say.
void startSignsOfLife() {
    State& s = state();
    s.parent = getppid();
    // A write to the pipe of a program that is gone fails instead of ending this process.
    std::signal(SIGPIPE, SIG_IGN);
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [] {
        if (getppid() != state().parent)
            becomeOrphan();
        else
            sendLine("alive");
    });
    timer->start(WorkerLine::kAliveMs);
}

} // namespace

QString OtherModelText(const QString& model) {
    return ModFunLang::GetLangText(7410).arg(model);
}

namespace {
// A line as the terminal shows it: a control character that came with a file's or a radio's
// text is written escaped; line breaks and tabs lay the line out.
QString printable(const QString& line) {
    QString shown;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != QLatin1Char('\n') && line[i] != QLatin1Char('\t'))
            continue;
        shown += ModShowFreFun::EscapeControls(line.mid(from, i - from));
        if (i < line.size())
            shown += line[i];
        from = i + 1;
    }
    return shown;
}
} // namespace

void Out(const QString& text) {
    const QString line = printable(text);
    if (worker()) {
        if (!sendLine("out " + escaped(line)))
            stream(stderr) << state().radioName << QStringLiteral(": ") << line << Qt::endl;
        return;
    }
    stream(stdout) << line << Qt::endl;
}

void Out(const QJsonValue& json) {
    const QJsonDocument document =
        json.isArray() ? QJsonDocument(json.toArray()) : QJsonDocument(json.toObject());
    // DEL and the C1 controls, which the JSON writer leaves raw, only stand within strings: there
    // they are written as JSON's own escapes, which every reader takes, not as a terminal's.
    QString text = QString::fromUtf8(document.toJson(QJsonDocument::Indented)).trimmed();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (const ushort c = text[i].unicode(); c >= 0x7F && c < 0xA0) {
            const QString escape = QStringLiteral("\\u%1").arg(c, 4, 16, QLatin1Char('0'));
            text.replace(i, 1, escape);
            i += escape.size() - 1;
        }
    Out(text);
}

void Err(const QString& line) {
    // The engine's messages break their lines as message boxes do.
    const QString text = printable(QString(line).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (worker()) {
        if (!sendLine("err " + escaped(text)))
            stream(stderr) << state().radioName << QStringLiteral(": ") << text << Qt::endl;
        return;
    }
    endProgressLine();
    stream(stderr) << text << Qt::endl;
}

QString PhaseText(Phase phase) {
    switch (phase) {
    case Phase::Backup:
        return ModFunLang::GetLangText(7411);
    case Phase::Write:
        return ModFunLang::GetLangText(7412);
    case Phase::Verify:
        return ModFunLang::GetLangText(7413);
    case Phase::Info:
        return ModFunLang::GetLangText(7414);
    case Phase::Read:
        break;
    }
    return ModFunLang::GetLangText(7415);
}

QString ProgressText(Phase phase, int percent, int blocksDone, int blocksTotal, double seconds) {
    // The blocks are known once the radio has said which channels it holds.
    const QString blocks =
        blocksTotal > 0
            ? QStringLiteral("  %1/%2 blocks").arg(std::min(blocksDone, blocksTotal)).arg(blocksTotal)
            : QString();
    return QStringLiteral("%1 %2%%3  %4 s")
        .arg(PhaseText(phase), -9)
        .arg(std::clamp(percent, 0, 100), 3)
        .arg(blocks)
        .arg(seconds, 0, 'f', 1);
}

void SetProgressMode(ProgressMode mode) {
    state().progress = mode;
    if (mode == ProgressMode::Worker)
        startSignsOfLife();
}

bool LiveProgress() {
    return state().progress == ProgressMode::Auto && isatty(STDERR_FILENO);
}

void SetRadioName(const QString& name) {
    state().radioName = name;
}

namespace {
// A band as the program shows it; a code it does not know, as that code.
QString bandText(int band) {
    const QString text = ModPreFile::GetBandText(band);
    return text.isEmpty() ? ModFunLang::GetLangText(7847).arg(band) : text;
}
} // namespace

void Install() {
    MessageBox::setPresenter([](const QString& text, MessageBox::Buttons buttons, MessageBox::Icon,
                                const QString&) {
        switch (buttons) {
        case MessageBox::Buttons::OkCancel:
            // The confirmation of a read or write: the command is the user's answer.
            return MessageBox::Answer::Ok;
        case MessageBox::Buttons::RetryCancel:
            // The engine has sent the frame three times already; a script cannot wait.
            state().messages.append(text);
            return MessageBox::Answer::Cancel;
        default:
            // The window's question of another model cannot be answered here: a refusal
            // that says how to go ahead takes its place.
            if (text == ModMain::BilingualText(ModMain::CommMessageTable.ModelWrongMessage)) {
                state().messages.append(OtherModelText(ModFun_Pro::ReportedModel));
                return MessageBox::Answer::Ok;
            }
            // No window shows the two bands beside it here.
            if (text == ModMain::BilingualText(ModMain::CommMessageTable.BandErrorMessage)) {
                state().messages.append(text + QLatin1Char(' ') +
                                        ModFunLang::GetLangText(7846).arg(bandText(ModFun_Pro::ReportedBand),
                                                                          bandText(ModMain::BandIndex)));
                return MessageBox::Answer::Ok;
            }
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
        .SetProgress = [](int percent) { drawProgress(percent, clampedDone()); },
        .EndTransfer =
            [](bool success) {
                State& s = state();
                s.ended = true;
                s.success = success;
                // A pass that is done shows all of its blocks.
                if (success)
                    drawProgress(100, ModCommSpeed::BlocksTotal);
                endProgressLine();
                if (s.loop)
                    s.loop->quit();
            },
        .AskPassword =
            [] {
                State& s = state();
                // Asked once: a password typed that is not the radio's is refused as one given.
                if (std::exchange(s.askPassword, false)) {
                    if (const std::optional<QString> typed = CliPassword::Ask()) {
                        ModMain::TypedPassword = *typed;
                        return;
                    }
                }
                s.passwordRefused = true;
            },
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

bool RunSession(void (*start)(QObject*), Phase phase) {
    State& s = state();
    s.ended = false;
    s.success = false;
    s.passwordRefused = false;
    s.phase = phase;
    s.clock.start();
    if (!Interrupted() && !s.orphaned) {
        start(nullptr);
        waitForEnd();
    }
    endProgressLine();
    return s.success && !Interrupted();
}

void SetPasswordPrompt(bool ask) {
    state().askPassword = ask;
}

bool PasswordRefused() {
    return state().passwordRefused;
}

bool Interrupted() {
    return receivedSignal != 0;
}

int InterruptStatus() {
    return 128 + int(receivedSignal);
}

void OnInterrupt(std::function<void()> action) {
    state().onInterrupt = std::move(action);
}

bool Orphaned() {
    return state().orphaned;
}

namespace WorkerLine {

QString SilentText() {
    return ModFunLang::GetLangText(7416).arg(kSilentMs / 1000);
}

Line Parse(const QByteArray& line) {
    Line result;
    const qsizetype space = line.indexOf(' ');
    const QByteArray word = space < 0 ? line : line.left(space);
    const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);
    if (word == "out" || word == "err") {
        result.kind = word == "out" ? Kind::Out : Kind::Err;
        result.text = unescaped(rest);
    } else if (word == "alive") {
        result.kind = Kind::Alive;
    } else if (word == "progress") {
        const QList<QByteArray> parts = rest.split(' ');
        if (parts.size() == 5) {
            result.kind = Kind::Progress;
            result.phase = Phase(parts[0].toInt());
            result.percent = parts[1].toInt();
            result.done = parts[2].toInt();
            result.total = parts[3].toInt();
            result.seconds = parts[4].toDouble();
        }
    }
    return result;
}

} // namespace WorkerLine

namespace {
std::function<QString(Phase)>& passCheck() {
    static std::function<QString(Phase)> check;
    return check;
}
} // namespace

void SetPassCheck(std::function<QString(Phase)> check) {
    passCheck() = std::move(check);
}

QString PassCheck(Phase phase) {
    return passCheck() ? passCheck()(phase) : QString();
}

QString PartWrittenText(const QString& backup) {
    const QString text = ModFunLang::GetLangText(7417);
    if (backup.isEmpty())
        return text;
    return text + QLatin1Char(' ') + ModFunLang::GetLangText(7418).arg(backup);
}

} // namespace CliTerminal
