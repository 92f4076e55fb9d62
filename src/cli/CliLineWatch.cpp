// One port of the programming line, in that port's own process.
#include "cli/CliFleet.h"
#include "cli/CliLine.h"
#include "cli/CliPortNames.h"
#include "cli/CliTerminal.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModShowFreFun.h"
#include "link/ModComm.h"
#include "link/ModCommFun.h"
#include "link/ModCommSpeed.h"
#include "link/ModEMG.h"
#include "link/ModFun_Pro.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

using namespace CliTerminal;

namespace CliLine {
namespace {

// Between two looks at a port: a radio plugged is found within a second of answering, and an
// idle port costs next to nothing (a look with no radio waits for the answer three times).
constexpr int kPauseSilentMs = 100;
constexpr int kPausePluggedMs = 300;
// A radio is away (unplugged) when this many looks in a row find none: one missed look is a
// radio busy restarting or a line's hiccup, not a swap.
constexpr int kMissedLooksAway = 2;
// A radio found silent just before its verify is taken for one restarting after its write
// (many do): the verify waits this long for it to answer again.
constexpr int kRestartWaitMs = 10000;
// The look that found a radio stands for the check before its first pass when that pass starts
// within this time and nothing was sent to the radio in between: no radio is swapped faster,
// and the watch's own looks are this far apart.
constexpr int kLookServesMs = kPausePluggedMs;

// What the program that runs the line says on this process's standard input: a radio finished
// on any port ("done" lines), and, as it closes, its request to stop.
class LineInput {
public:
    explicit LineInput(std::function<void(const QString&)> onFinished)
        : m_notifier(STDIN_FILENO, QSocketNotifier::Read), m_onFinished(std::move(onFinished)) {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, &m_notifier, [this] { take(); });
    }
    bool requested() const { return m_requested || Interrupted() || Orphaned(); }
    void pause(int ms) {
        if (requested())
            return;
        QTimer::singleShot(ms, &m_pause, &QEventLoop::quit);
        m_pause.exec();
    }

private:
    void take() {
        char bytes[4096];
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR)
            return;
        if (n <= 0) {
            m_requested = true;
            m_notifier.setEnabled(false);
            m_pause.quit();
            return;
        }
        m_pending.append(bytes, n);
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            if (line.startsWith("done "))
                for (const QString& serial : ParseFinishedList(line.mid(5)))
                    m_onFinished(serial);
        }
    }

    QSocketNotifier m_notifier;
    QEventLoop m_pause;
    std::function<void(const QString&)> m_onFinished;
    QByteArray m_pending;
    bool m_requested = false;
};

struct Identity {
    bool answered = false; // a radio is there
    bool accepted = false; // and passed the model check
    QString serial, model, firmware;
    int band = -1;
    QStringList messages;
    QString portProblem; // the port itself cannot be used
    QElapsedTimer seen;  // since the look ended
};

// The serial number as text; "" for one that is erased (FF bytes) or unreadable (not one
// printable character), so that such radios are told apart by their absence alone.
QString serialText(const QString& stored) {
    const QString text = ModShowFreFun::FixStrToText(stored).trimmed();
    const bool readable = std::any_of(text.cbegin(), text.cend(),
                                      [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; });
    return readable ? text : QString();
}

Identity lookAtPort(bool force) {
    Identity id;
    ModFun_Pro::ReportedModel.clear();
    // The look reads and never writes, so a radio of another model tells its serial number
    // too: its refusal is the line's.
    ModFun_Pro::AcceptOtherModel = true;
    id.accepted = RunSession(
        +[](QObject*) { ModCommFun::ReadRadioIdentity(); }, Phase::Info);
    ModFun_Pro::AcceptOtherModel = force;
    id.messages = TakeMessages();
    id.model = ModFun_Pro::ReportedModel;
    id.seen.start();
    if (id.accepted) {
        const EmbeddedInfoRecord& info = ModEMG::EmbeddedInfo;
        id.answered = true;
        id.serial = serialText(info.SerialNumber);
        id.firmware = info.RfFirmwareText + QLatin1Char('/') + info.LcdFirmwareText;
        id.band = int(ModComm::RadioBandIndex);
        if (id.model != QLatin1String("KM290Q") && !force) {
            id.accepted = false;
            id.messages << OtherModelText(id.model);
        }
        return id;
    }
    // A session that failed without a time-out was refused by the radio's identification
    // (version, band); one that never ran could not open the port.
    const auto said = [&](long key) {
        const QString text = ModFunLang::GetLangText(key);
        return std::any_of(id.messages.cbegin(), id.messages.cend(),
                           [&](const QString& m) { return m.startsWith(text); });
    };
    const bool silent = said(2003);
    const bool ran = said(2008);
    // A port that went away during the look is no radio refused.
    const QString device = ModFun_Pro::PortDevice(ModMain::ComPortNumber);
    const bool gone = !device.isEmpty() && !QFileInfo::exists(device);
    id.answered = ran && !silent && !gone;
    if (gone)
        id.portProblem = ModFun_Pro::DeviceKindText(device);
    else if (!ran && !silent)
        id.portProblem = id.messages.join(QLatin1Char(' '));
    return id;
}

void tell(const char* event, const QJsonObject& object) {
    Out(QStringLiteral("line %1 %2")
            .arg(QLatin1String(event),
                 QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))));
}

QString passName(Phase phase) {
    switch (phase) {
    case Phase::Backup:
        return QStringLiteral("backup");
    case Phase::Write:
        return QStringLiteral("write");
    case Phase::Verify:
        return QStringLiteral("verify");
    case Phase::Read:
        return QStringLiteral("read");
    case Phase::Info:
        break;
    }
    return QStringLiteral("identify");
}

// Why a pass does not start: the radio found is not on the cable, or the line that ran this
// process is gone (it was killed), and nothing may start without it.
QString notStartedText(Phase phase, bool lineGone) {
    switch (phase) {
    case Phase::Verify:
        return ModFunLang::GetLangText(lineGone ? 7840 : 7832);
    case Phase::Read:
        return ModFunLang::GetLangText(lineGone ? 7842 : 7833);
    default:
        return ModFunLang::GetLangText(lineGone ? 7841 : 7834);
    }
}

// Why a pass does not start on the radio found: another radio answered in its place, or none
// did in time.
enum class Absent { No, Other, Silent };

// Waits in the event loop (a radio's process keeps saying it lives).
void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The radio on the cable once it answers again, after a look that found none: a radio that
// restarts after its write is silent for a few seconds.
Identity awaitRestart(bool force) {
    QElapsedTimer waited;
    waited.start();
    Identity now;
    while (!now.answered && waited.elapsed() < kRestartWaitMs && !Interrupted() && !Orphaned()) {
        pause(kPausePluggedMs);
        now = lookAtPort(force);
    }
    return now;
}

// The radios of one port in one run.
class PortWatch {
public:
    explicit PortWatch(const CliCommands::Options& options)
        : m_options(options), m_force(options.flag(QStringLiteral("--force"))),
          m_again(options.flag(QStringLiteral("--again"))) {
        for (const QString& serial : ParseFinishedList(qgetenv(kFinishedVariable)))
            finished(serial);
    }

    // A radio finished in this run, here or on another port.
    void finished(const QString& serial) { m_done.insert(serial); }

    // Opens the fleet's register when the line writes a fleet; false with the reason printed.
    bool openFleet();

    // Whether the radio that answered is one to handle now; says once when it is one already
    // done.
    bool isNew(const Identity& id);
    // Notes a look, started at `look`, that found no radio.
    void missed(const QElapsedTimer& look);
    // The radio is handled: made ready, its passes run (each checks it is still there), and
    // its result told.
    int handle(const Identity& id, int (*runOnce)(const CliCommands::Options&));

private:
    // What a radio's passes need before they start, in the options they run with (a read's own
    // file); "" or why the radio is refused.
    QString prepare(const Identity& id, CliCommands::Options& one) const;
    // A fleet's radio: its row, and the codeplug it makes for the write; false when the radio
    // is not to be written (the reason is printed).
    bool takeRow(const Identity& id, CliCommands::Options& one);
    // Its passes; the status, and the last pass that started or was refused.
    int runPasses(const Identity& id, const CliCommands::Options& one,
                  int (*runOnce)(const CliCommands::Options&), Phase& pass, Absent& absent);
    // What follows its result, before the line is told.
    void conclude(const Identity& id, const CliCommands::Options& one, int status, Phase pass, Absent absent);

    const CliCommands::Options& m_options;
    const bool m_force;
    const bool m_again;
    bool m_plugged = false; // the radio last found has not been away since
    QString m_serial;
    int m_missed = 0;     // looks in a row that found no radio
    QElapsedTimer m_away; // since the first of them started
    QSet<QString> m_done; // serial numbers finished in this run
    QSet<QString> m_toldDone;
    std::unique_ptr<CliFleet::Bench> m_fleet; // the radios' rows, when the line writes a fleet
};

bool PortWatch::openFleet() {
    if (!CliFleet::Wanted(m_options))
        return true;
    m_fleet = std::make_unique<CliFleet::Bench>();
    QString error;
    if (m_fleet->open(m_options, error))
        return true;
    Err(error);
    tell("fleet", QJsonObject{{"stop", true}});
    return false;
}

void PortWatch::missed(const QElapsedTimer& look) {
    // The absence runs from the look that first missed the radio, not from its end: a look that
    // waits out its three unanswered sends takes longer on a loaded machine, which would cut
    // the absence short and make a radio gone for long seem back from a restart.
    if (m_missed++ == 0)
        m_away = look;
}

bool PortWatch::isNew(const Identity& id) {
    const bool away = m_missed >= kMissedLooksAway;
    const qint64 awayMs = m_missed > 0 ? m_away.elapsed() : 0;
    m_missed = 0;
    const bool wasPlugged = std::exchange(m_plugged, true);
    const bool other = id.serial != std::exchange(m_serial, id.serial);
    const bool same = wasPlugged && !other;
    // A radio without a serial number is told from the one before by its absence alone.
    if (id.serial.isEmpty())
        return !same || awayMs >= kAbsentMs;
    if (!m_done.contains(id.serial))
        return !same || away; // a radio that failed is tried again when it comes back
    // One finished before this process started was not seen to go: only an absence tells.
    if (m_again && ((wasPlugged && other) || awayMs >= kAbsentMs))
        return true;
    // Back after a restart or plugged in again: it is done.
    if ((!same || away) && !m_toldDone.contains(id.serial)) {
        m_toldDone.insert(id.serial);
        tell("done", QJsonObject{{"serial", id.serial}});
    }
    return false;
}

int PortWatch::handle(const Identity& id, int (*runOnce)(const CliCommands::Options&)) {
    CliCommands::Options one = m_options;
    const QString refusal = prepare(id, one);
    const QString file = m_options.command == QLatin1String("read") ? one.files.value(0) : QString();
    // The name a read took goes with the radio, so that the line frees it if this process dies.
    tell("radio",
         QJsonObject{{"serial", id.serial}, {"model", id.model}, {"firmware", id.firmware}, {"file", file}});
    Phase pass = Phase::Info;
    Absent absent = Absent::No;
    int status = LinkFailed;
    if (!refusal.isEmpty())
        Err(refusal);
    else if (takeRow(id, one))
        status = runPasses(id, one, runOnce, pass, absent);
    conclude(id, one, status, pass, absent);
    // A fleet's radio's result is recorded before the line hears it; a write that failed before
    // its first block sent the radio nothing.
    const bool sentNothing = pass == Phase::Info || pass == Phase::Backup ||
                             (pass == Phase::Write && ModCommSpeed::BlocksDone == 0);
    bool unrecorded = false; // done, and the register could not record it
    if (QJsonObject stop; m_fleet && !m_fleet->after(status, Interrupted() && status != Done, passName(pass),
                                                     sentNothing, stop)) {
        tell("fleet", stop);
        unrecorded = status == Done;
        status = LinkFailed;
    }
    tell("result", QJsonObject{{"status", status},
                               {"interrupted", Interrupted() && status != Done},
                               {"pass", passName(pass)},
                               {"unplugged", absent != Absent::No},
                               {"unrecorded", unrecorded},
                               // Written and not verified: no port writes it again.
                               {"written", absent != Absent::No && pass == Phase::Verify},
                               {"file", file}});
    return status;
}

bool PortWatch::takeRow(const Identity& id, CliCommands::Options& one) {
    if (!m_fleet)
        return true;
    // The row goes to the line before the write: the line knows it even if this process dies
    // in the middle.
    QJsonObject row;
    const QString label = CliCommands::PortLabel(CliCommands::PortDevice(m_options.ports().value(0)));
    const bool given = m_fleet->before(id.serial, id.band, label, one, row);
    if (!row.isEmpty())
        tell("fleet", row);
    return given;
}

QString PortWatch::prepare(const Identity& id, CliCommands::Options& one) const {
    if (!id.accepted)
        return id.messages.join(QLatin1Char('\n'));
    QString noFile;
    if (m_options.command == QLatin1String("read"))
        one.files = {ReserveFileForSerial(m_options.files.first(), id.serial, &noFile)};
    return noFile;
}

int PortWatch::runPasses(const Identity& id, const CliCommands::Options& one,
                         int (*runOnce)(const CliCommands::Options&), Phase& pass, Absent& absent) {
    if (m_options.command == QLatin1String("info"))
        return Done; // the look at the port told all there is
    bool first = true;
    SetPassCheck([&](Phase phase) {
        const bool afterWrite = std::exchange(pass, phase) == Phase::Write;
        if (Interrupted())
            return QString(); // the pass itself says it was interrupted
        if (Orphaned())
            return notStartedText(phase, true);
        // The look that found the radio, just now and with no session since, is still true.
        if (std::exchange(first, false) && id.seen.isValid() && id.seen.elapsed() <= kLookServesMs)
            return QString();
        Identity now = lookAtPort(m_force);
        if (!now.answered && afterWrite)
            now = awaitRestart(m_force);
        if (now.accepted && now.serial == id.serial && now.model == id.model && now.band == id.band)
            return QString();
        absent = now.answered ? Absent::Other : Absent::Silent;
        if (afterWrite && absent == Absent::Silent)
            return ModFunLang::GetLangText(7838).arg(kRestartWaitMs / 1000);
        const QString unplugged = notStartedText(phase, false);
        return afterWrite ? unplugged + QLatin1Char(' ') + ModFunLang::GetLangText(7839) : unplugged;
    });
    const int status = runOnce(one);
    SetPassCheck({});
    return status;
}

void PortWatch::conclude(const Identity& id, const CliCommands::Options& one, int status, Phase pass,
                         Absent absent) {
    // A read's name taken and not saved to is free again.
    if (m_options.command == QLatin1String("read") && status != Done && !one.files.value(0).isEmpty() &&
        QFileInfo(one.files.first()).size() == 0)
        QFile::remove(one.files.first());
    // What answered the check is another radio: found anew. A radio silent since is told by
    // its absence, as after any radio.
    if (absent == Absent::Other)
        m_plugged = false;
    // Written and not verified, a radio is not written again for coming back: it restarted,
    // or was swapped. A radio without a serial number is known only while it stays.
    const bool written = absent != Absent::No && pass == Phase::Verify;
    if ((status == Done || written) && !id.serial.isEmpty())
        m_done.insert(id.serial);
}

} // namespace

int Watch(const CliCommands::Options& options, int (*runOnce)(const CliCommands::Options&)) {
    PortWatch port(options);
    LineInput stop([&port](const QString& serial) { port.finished(serial); });
    if (!port.openFleet())
        return LinkFailed;
    QString portProblem;
    int worst = Done;
    while (!stop.requested()) {
        QElapsedTimer look;
        look.start();
        const Identity id = lookAtPort(options.flag(QStringLiteral("--force")));
        if (id.portProblem != portProblem) {
            portProblem = id.portProblem;
            tell("port", QJsonObject{{"problem", portProblem}});
        }
        if (!id.answered) {
            port.missed(look);
            stop.pause(kPauseSilentMs);
            continue;
        }
        if (!port.isNew(id) || stop.requested()) {
            stop.pause(kPausePluggedMs);
            continue;
        }
        worst = std::max(worst, port.handle(id, runOnce));
    }
    return worst;
}

QString FileForSerial(const QString& file, const QString& serial) {
    QString name;
    for (const QChar c : serial)
        name += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') ? c : QLatin1Char('_');
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("unknown-") +
               QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return CliCommands::FileForPort(file, name);
}

QString ReserveFileForSerial(const QString& file, const QString& serial, QString* reason) {
    const QString first = FileForSerial(file, serial);
    for (int n = 1; n <= 10000; ++n) {
        // The name is taken by creating it, so no other port or earlier radio's file can be
        // chosen twice: the save then replaces only this empty file of its own.
        const QString name = n == 1 ? first : CliCommands::FileForPort(first, QString::number(n));
        QFile reserved(name);
        if (reserved.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        // A name in use, a dangling symbolic link among them, is passed over; any other failure
        // (a folder that cannot be written) would fail every next name too.
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink()) {
            *reason = ModPreFile::FileWriteErrorMessage(name, reserved.errorString());
            return QString();
        }
    }
    *reason = ModPreFile::FileWriteErrorMessage(first, qt_error_string(EEXIST));
    return QString();
}

} // namespace CliLine
