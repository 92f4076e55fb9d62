// The programming line: the program the user starts, with one process a port.
#include "cli/CliLine.h"

#include "cli/CliFleet.h"
#include "cli/CliLineLog.h"
#include "cli/CliLiveDisplay.h"
#include "cli/CliPassword.h"
#include "cli/CliPortNames.h"
#include "cli/CliTerminal.h"
#include "cli/RadioProcesses.h"
#include "core/ModFunLang.h"
#include "core/ModPreFile.h"
#include "core/ModShowFreFun.h"
#include "link/ModFun_Pro.h"
#include "platform/LockFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace CliTerminal;

namespace CliLine {
namespace {

// A port's process that ends without being asked is started again, this many times in a row
// at most before it has found a radio.
constexpr int kRestarts = 3;

enum class Result { Written, Verified, Failed, Interrupted, Read, Info };

// The log's and the JSON's word for a result.
QString resultName(Result result) {
    static const char* const names[] = {"written", "verified", "failed", "interrupted", "read", "info"};
    return QLatin1String(names[int(result)]);
}

QString resultText(Result result) {
    switch (result) {
    case Result::Written:
        return ModFunLang::GetLangText(7800);
    case Result::Verified:
        return ModFunLang::GetLangText(7801);
    case Result::Read:
        return ModFunLang::GetLangText(7802);
    case Result::Info:
        return ModFunLang::GetLangText(7803);
    case Result::Interrupted:
        return ModFunLang::GetLangText(7804);
    default:
        return ModFunLang::GetLangText(7805);
    }
}

bool isFailure(Result result) {
    return result == Result::Failed || result == Result::Interrupted;
}

QString now() {
    // ISO 8601 with the zone, so rows of a log kept across time zones stay in order.
    const QDateTime local = QDateTime::currentDateTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

QString sha256Of(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

// What tells a file saved again from the one read: its inode and its last change.
QByteArray fileStamp(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QByteArray();
    return QByteArray::number(qulonglong(st.st_dev)) + ' ' + QByteArray::number(qulonglong(st.st_ino)) + ' ' +
           QByteArray::number(qlonglong(st.st_size)) + ' ' +
           QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(st.st_mtim.tv_nsec)) + ' ' +
           QByteArray::number(qlonglong(st.st_ctim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(st.st_ctim.tv_nsec));
}

// Why a port given cannot be a line's port; "" for one that looks like a serial port.
QString portRefusal(const QString& given) {
    const QString device = CliCommands::PortDevice(given);
    if (device.isEmpty())
        return ModFunLang::GetLangText(7427).arg(given);
    const QString kind = ModFun_Pro::DeviceKindText(device);
    return kind == ModFun_Pro::PortTriedText(device) ? QString() : kind;
}

// What the row of a radio that failed says first: the pass that failed.
QString failedPassText(const QString& pass) {
    if (pass == QLatin1String("write"))
        return ModFunLang::GetLangText(7806);
    if (pass == QLatin1String("verify"))
        return ModFunLang::GetLangText(7807);
    if (pass == QLatin1String("read"))
        return ModFunLang::GetLangText(7808);
    return QStringLiteral("%1");
}

struct Radio {
    bool active = false;
    QJsonObject fleet; // its row of the fleet table: row, values, sha256
    QString serial, model, firmware;
    QString file;         // the name a read took for it, empty until its save
    int before = -1;      // the Result the radio got earlier in this run, on any port
    bool written = false; // failed after its write: not to be written again in this run
    QStringList said;
    QElapsedTimer clock;
    QString progress;
};

QString beforeName(const Radio& radio) {
    return radio.before >= 0 ? resultName(Result(radio.before)) : QString();
}

struct Port {
    QString port;
    QString label;
    Radio radio;
    QHash<int, int> counts; // by Result
    bool endedEarly = false;
    int problems = 0;  // times the port could not be used
    QString problem;   // why it cannot be used now
    int quickEnds = 0; // ends of its process in a row before it found a radio
};

class Line {
public:
    explicit Line(const CliCommands::Options& options)
        : m_options(options), m_json(options.flag(QStringLiteral("--json"))),
          m_quiet(options.flag(QStringLiteral("--quiet"))) {
        if (LiveProgress())
            m_live = std::make_unique<LiveDisplay>();
    }
    int run();

private:
    void start(int port);
    void onLine(Port& port, const WorkerLine::Line& line, const QByteArray& bytes);
    void onRadio(Port& port, const QJsonObject& event);
    void onResult(Port& port, const QJsonObject& event);
    void onDone(Port& port, const QJsonObject& event);
    void onPortProblem(Port& port, const QString& problem);
    void onFleet(Port& port, const QJsonObject& event);
    bool takeInput();
    QString inputNote();
    void onEnded(int port, const Ending& ending);
    void finish(Port& port, Result result, const QString& said, const QString& file);
    void interrupt(int count);
    void stopPorts();
    QStringList finished() const;
    void totals();
    void json(QJsonObject object);
    void say(const QString& line); // a message on standard error, after the live line
    void drawLive();
    void clearLive();

    const CliCommands::Options& m_options;
    const bool m_json;
    const bool m_quiet;
    CliLineLog::Log m_log;
    QString m_inputHash;
    QByteArray m_inputStamp;
    QString m_inputNote;                           // said once the input has changed on disk
    std::unique_ptr<QTemporaryDir> m_inputCopyDir; // a write's only
    QString m_inputCopy; // what the ports' processes write: the input as read at the start
    std::vector<Port> m_ports;
    std::unique_ptr<RadioProcesses> m_processes; // one a port, while the line runs
    bool m_stopping = false;
    bool m_logFailed = false;
    std::unique_ptr<LiveDisplay> m_live; // on a terminal
    QHash<QString, int> m_served;        // serial number -> its last Result in this run
    QSet<QString> m_written;             // serial numbers written, whatever their result
    FleetTable::Table m_fleet;           // the fleet's table, when the line writes one
};

int Line::run() {
    // A port that cannot be one stops the line before any radio is asked.
    for (const QString& given : m_options.ports()) {
        if (const QString refusal = portRefusal(given); !refusal.isEmpty()) {
            Err(refusal + QLatin1Char(' ') + ModFunLang::GetLangText(7809));
            return BadUse;
        }
    }
    if (m_options.command == QLatin1String("write") && !takeInput())
        return BadUse;
    if (CliFleet::Wanted(m_options))
        if (const int status = CliFleet::Prepare(m_options, m_fleet); status != Done)
            return status;
    if (m_options.flag(QStringLiteral("--log"))) {
        QString error;
        const QStringList more =
            CliFleet::Wanted(m_options) ? QStringList{"row"} + m_fleet.Columns : QStringList();
        if (!m_log.open(m_options.value(QStringLiteral("--log")), error, more,
                        FleetTable::AnySecret(m_fleet.Columns))) {
            Err(error);
            return BadUse;
        }
    }
    for (const QString& given : m_options.ports()) {
        Port port;
        port.port = given;
        const QString device = CliCommands::PortDevice(given);
        port.label = device.isEmpty() ? given : CliCommands::PortLabel(device);
        m_ports.push_back(std::move(port));
    }
    QStringList labels;
    for (const Port& port : m_ports)
        labels << port.label;
    if (m_json) {
        json({{"event", "start"},
              {"command", m_options.command},
              {"ports", QJsonArray::fromStringList(labels)},
              {"file", m_options.files.value(0)},
              {"sha256", m_inputHash}});
    } else if (!m_quiet) {
        say(ModFunLang::GetLangText(7810).arg(labels.join(ModFunLang::GetLangText(7811))));
    }
    m_processes = std::make_unique<RadioProcesses>(
        [this](int port, const WorkerLine::Line& line, const QByteArray& bytes) {
            onLine(m_ports[size_t(port)], line, bytes);
        },
        [this](int port, const Ending& ending) { onEnded(port, ending); },
        [this](int count) { interrupt(count); });
    for (size_t i = 0; i < m_ports.size(); ++i)
        start(int(i));
    m_processes->waitForAll();
    m_processes.reset();
    clearLive();
    totals();
    bool failed = m_logFailed;
    for (const Port& port : m_ports)
        failed = failed || port.endedEarly || port.problems > 0 ||
                 port.counts.value(int(Result::Failed)) > 0 ||
                 port.counts.value(int(Result::Interrupted)) > 0;
    return failed ? LinkFailed : Done;
}

void Line::start(int index) {
    const Port& port = m_ports[size_t(index)];
    CliCommands::Options one = m_options;
    one.given[QStringLiteral("--port")] = {port.port};
    one.given[QStringLiteral("--worker")] = {QString()};
    // What went well is this program's to say; a port's process tells only what failed.
    one.given[QStringLiteral("--quiet")] = {QString()};
    if (!m_inputCopy.isEmpty())
        one.files[0] = m_inputCopy;
    one.given.remove(QStringLiteral("--json"));
    one.given.remove(QStringLiteral("--log"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kFinishedVariable), QString::fromUtf8(FinishedList(finished())));
    CliPassword::HandOver(one, environment);
    CliFleet::HandOver(one, environment);
    m_processes->start(index, CliCommands::Arguments(one), environment);
}

void Line::onLine(Port& port, const WorkerLine::Line& line, const QByteArray& bytes) {
    using namespace WorkerLine;
    if (line.kind == Kind::Progress) {
        port.radio.progress = ProgressText(line.phase, line.percent, line.done, line.total, line.seconds);
        drawLive();
        return;
    }
    const QString text = line.kind == Kind::Other ? QString::fromUtf8(bytes).trimmed() : line.text.trimmed();
    if (line.kind == Kind::Out && text.startsWith(QLatin1String("line "))) {
        const qsizetype space = text.indexOf(QLatin1Char(' '), 5);
        const QString event = text.mid(5, space - 5);
        const QJsonObject object = QJsonDocument::fromJson(text.mid(space + 1).toUtf8()).object();
        if (event == "radio")
            onRadio(port, object);
        else if (event == "result")
            onResult(port, object);
        else if (event == "done")
            onDone(port, object);
        else if (event == "port")
            onPortProblem(port, object.value(QStringLiteral("problem")).toString());
        else if (event == "fleet")
            onFleet(port, object);
        return;
    }
    if (text.isEmpty())
        return;
    if (port.radio.active)
        port.radio.said << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')); // one line a radio
    else if (!m_json)
        say(QStringLiteral("%1: %2").arg(port.label, text));
}

void Line::onPortProblem(Port& port, const QString& problem) {
    if (!problem.isEmpty() && port.problem.isEmpty())
        ++port.problems;
    port.problem = problem;
    if (m_json)
        json({{"event", "port"}, {"port", port.label}, {"problem", problem}});
    else if (!problem.isEmpty())
        say(QStringLiteral("%1: %2").arg(port.label, problem));
}

// A radio's row of the fleet, or the end of the fleet: the table used up or the register
// failed, after which no radio is written.
void Line::onFleet(Port& port, const QJsonObject& event) {
    if (event.contains(QStringLiteral("row"))) {
        port.radio.fleet = event;
        return;
    }
    if (!m_stopping) {
        const bool usedUp = event.value(QStringLiteral("usedUp")).toBool();
        if (m_json)
            json({{"event", usedUp ? "fleet used up" : "register failed"}});
        else
            say(ModFunLang::GetLangText(usedUp ? 5656 : 5652));
    }
    stopPorts();
}

void Line::onDone(Port& port, const QJsonObject& event) {
    const QString serial = event.value(QStringLiteral("serial")).toString();
    if (m_json) {
        json({{"event", "done"}, {"time", now()}, {"port", port.label}, {"serial", serial}});
    } else if (!m_quiet) {
        say(ModFunLang::GetLangText(7812).arg(port.label, serial));
    }
}

void Line::onRadio(Port& port, const QJsonObject& event) {
    port.quickEnds = 0;
    Radio& radio = port.radio;
    radio = Radio();
    radio.active = true;
    radio.clock.start();
    radio.serial = event.value(QStringLiteral("serial")).toString();
    radio.model = event.value(QStringLiteral("model")).toString();
    radio.firmware = event.value(QStringLiteral("firmware")).toString();
    radio.file = event.value(QStringLiteral("file")).toString();
    if (!radio.serial.isEmpty())
        radio.before = m_served.value(radio.serial, -1);
    if (m_json) {
        json({{"event", "radio"},
              {"time", now()},
              {"port", port.label},
              {"serial", radio.serial},
              {"model", radio.model},
              {"firmware", radio.firmware},
              {"before", beforeName(radio)}});
    }
    drawLive();
}

void Line::onResult(Port& port, const QJsonObject& event) {
    const int status = event.value(QStringLiteral("status")).toInt(LinkFailed);
    const bool interrupted = event.value(QStringLiteral("interrupted")).toBool();
    const QString& command = m_options.command;
    Result result = Result::Failed;
    if (status == Done) {
        result = command == QLatin1String("read")             ? Result::Read
                 : command == QLatin1String("info")           ? Result::Info
                 : m_options.flag(QStringLiteral("--verify")) ? Result::Verified
                                                              : Result::Written;
    } else if (interrupted) {
        result = Result::Interrupted;
    }
    const QString file = command == QLatin1String("read")    ? event.value(QStringLiteral("file")).toString()
                         : command == QLatin1String("write") ? m_options.files.first()
                                                             : QString();
    port.radio.written = event.value(QStringLiteral("written")).toBool();
    QString message;
    if (isFailure(result)) {
        const QString said = port.radio.said.join(QLatin1Char(' '));
        // A pass that did not start because the radio had gone says so itself.
        message =
            event.value(QStringLiteral("unplugged")).toBool() ? said
            // The radio holds its codeplug: only the record of it is missing.
            : event.value(QStringLiteral("unrecorded")).toBool()
                ? ModFunLang::GetLangText(m_options.flag(QStringLiteral("--verify")) ? 7843 : 7844).arg(said)
                : failedPassText(event.value(QStringLiteral("pass")).toString()).arg(said);
    }
    finish(port, result, message, file);
}

void Line::finish(Port& port, Result result, const QString& said, const QString& file) {
    Radio& radio = port.radio;
    QStringList messages{said, inputNote()};
    messages.removeAll(QString());
    const QString message = messages.join(QLatin1Char(' '));
    radio.active = false;
    port.counts[int(result)] += 1;
    if (!radio.serial.isEmpty())
        m_served.insert(radio.serial, int(result));
    if (!radio.serial.isEmpty() && radio.written)
        m_written.insert(radio.serial);
    // Every port leaves it alone from now on: it may be moved to another.
    if (!radio.serial.isEmpty() && (!isFailure(result) || radio.written) && !m_stopping) {
        const QByteArray line = "done " + FinishedList({radio.serial}) + '\n';
        for (size_t i = 0; i < m_ports.size(); ++i)
            m_processes->send(int(i), line);
    }
    const QString seconds = QString::number(double(radio.clock.elapsed()) / 1000.0, 'f', 1);
    const QString hash = m_options.command == QLatin1String("read") && result == Result::Read ? sha256Of(file)
                         : radio.fleet.contains(QStringLiteral("sha256"))
                             ? radio.fleet.value("sha256").toString()
                         : m_options.command == QLatin1String("write") ? m_inputHash
                                                                       : QString();
    // A fleet's radio: its row and the row's values, in the table's columns.
    QStringList fleetFields;
    if (CliFleet::Wanted(m_options)) {
        const FleetTable::Values values = FleetTable::ValuesFromJson(radio.fleet.value("values").toArray());
        fleetFields << (radio.fleet.isEmpty() ? QString()
                                              : QString::number(radio.fleet.value("row").toInt()));
        for (const QString& column : m_fleet.Columns) {
            const auto cell = std::find_if(values.cbegin(), values.cend(),
                                           [&](const auto& v) { return v.first == column; });
            fleetFields << (cell == values.cend() ? QString() : cell->second);
        }
    }
    const QString time = now();
    if (m_log.isOpen() && !m_logFailed) {
        QString error;
        if (!m_log.append(QStringList{time, port.label, radio.model, radio.serial, radio.firmware, file, hash,
                                      resultName(result), seconds, message} +
                              fleetFields,
                          error)) {
            // A line whose record is lost programs no more radios.
            m_logFailed = true;
            say(error);
            stopPorts();
        }
    }
    if (m_json) {
        QJsonObject event{{"event", "result"},
                          {"time", time},
                          {"port", port.label},
                          {"model", radio.model},
                          {"serial", radio.serial},
                          {"firmware", radio.firmware},
                          {"file", file},
                          {"sha256", hash},
                          {"result", resultName(result)},
                          {"seconds", seconds.toDouble()},
                          {"message", message},
                          {"before", beforeName(radio)}};
        if (!radio.fleet.isEmpty())
            event.insert(QStringLiteral("fleet"), radio.fleet);
        json(event);
        drawLive();
        return;
    }
    if (m_quiet && !isFailure(result))
        return;
    QString what = resultText(result);
    if (isFailure(result) && !message.isEmpty())
        what += QStringLiteral(": ") + message;
    if (!radio.fleet.isEmpty())
        what += QStringLiteral("  ") + ModFunLang::GetLangText(5653).arg(radio.fleet.value("row").toInt());
    if (radio.before >= 0) {
        what += ModFunLang::GetLangText(7813).arg(resultText(Result(radio.before)));
    }
    clearLive();
    Out(QStringLiteral("%1  %2  %3  %4  %5  %6 s")
            .arg(port.label, radio.serial.isEmpty() ? ModFunLang::GetLangText(7814) : radio.serial,
                 radio.model.isEmpty() ? QStringLiteral("?") : radio.model,
                 radio.firmware.isEmpty() ? QStringLiteral("?") : radio.firmware, what, seconds));
    // The bell tells the bench without a look: once when done, three times on a failure.
    if (isatty(STDERR_FILENO)) {
        QTextStream err(stderr);
        err << (isFailure(result) ? "\a\a\a" : "\a") << Qt::flush;
    }
    drawLive();
}

void Line::onEnded(int index, const Ending& ending) {
    Port& port = m_ports[size_t(index)];
    // Said within a sentence of the line's.
    QString why = EndingText(ending);
    if (why.endsWith(QLatin1Char('.')) || why.endsWith(QChar(0x3002)))
        why.chop(1);
    if (port.radio.active) {
        QString text = ModFunLang::GetLangText(7815).arg(why);
        if (m_options.command == QLatin1String("write"))
            text += QLatin1Char(' ') + PartWrittenText(QString());
        port.radio.said << text;
        // The name its read took is free again: the process that would have saved it is gone.
        if (!port.radio.file.isEmpty() && QFileInfo(port.radio.file).size() == 0)
            QFile::remove(port.radio.file);
        finish(port, Result::Failed, port.radio.said.join(QLatin1Char(' ')), QString());
    }
    // A port's process ends when asked to; any other end is a failure of that port, whose
    // watch goes on in a new process unless it keeps ending before it finds a radio.
    if (m_stopping && ending.byItself())
        return;
    port.endedEarly = true;
    const bool again = !m_stopping && ++port.quickEnds <= kRestarts;
    if (m_json) {
        json({{"event", "port"}, {"port", port.label}, {"problem", why}, {"restarted", again}});
    } else if (again) {
        say(ModFunLang::GetLangText(7816).arg(port.label, why));
    } else {
        say(ModFunLang::GetLangText(7817).arg(port.label, why));
    }
    if (again)
        start(index);
}

void Line::interrupt(int count) {
    if (count == 1) {
        if (m_json)
            json({{"event", "stopping"}});
        else
            say(ModFunLang::GetLangText(7818));
        stopPorts();
        return;
    }
    if (count == 2) {
        if (m_json)
            json({{"event", "aborting"}});
        else
            say(ModFunLang::GetLangText(7819));
        m_processes->interrupt();
    }
}

void Line::stopPorts() {
    m_stopping = true;
    for (size_t i = 0; i < m_ports.size(); ++i)
        m_processes->askToStop(int(i));
}

QStringList Line::finished() const {
    QStringList serials;
    for (auto it = m_served.begin(); it != m_served.end(); ++it) {
        if (!isFailure(Result(it.value())) || m_written.contains(it.key()))
            serials << it.key();
    }
    return serials;
}

// The sums of a run or a port as the terminal and the JSON both give them, in order: the
// JSON's name and the terminal's words, the count.
struct Sum {
    const char* name;
    QString words;
    int count;
};

void Line::totals() {
    const QString& command = m_options.command;
    const auto sums = [&](const QHash<int, int>& counts, int problems) {
        const auto count = [&](Result result) { return counts.value(int(result)); };
        QList<Sum> list;
        if (command == QLatin1String("write")) {
            list.append(
                {"written", ModFunLang::GetLangText(7820), count(Result::Written) + count(Result::Verified)});
            if (m_options.flag(QStringLiteral("--verify")))
                list.append({"verified", ModFunLang::GetLangText(7821), count(Result::Verified)});
        } else if (command == QLatin1String("read")) {
            list.append({"read", ModFunLang::GetLangText(7822), count(Result::Read)});
        } else {
            list.append({"plugged in", ModFunLang::GetLangText(7823), count(Result::Info)});
        }
        list.append(
            {"failed", ModFunLang::GetLangText(7824), count(Result::Failed) + count(Result::Interrupted)});
        if (problems > 0)
            list.append({"port problems", ModFunLang::GetLangText(7825), problems});
        return list;
    };
    QHash<int, int> all;
    int problems = 0;
    for (const Port& port : m_ports) {
        for (auto it = port.counts.begin(); it != port.counts.end(); ++it)
            all[it.key()] += it.value();
        problems += port.problems;
    }
    if (m_json) {
        const auto object = [](const QList<Sum>& list) {
            QJsonObject o;
            for (const Sum& sum : list)
                o.insert(QLatin1String(sum.name), sum.count);
            return o;
        };
        QJsonObject perPort;
        for (const Port& port : m_ports)
            perPort.insert(port.label, object(sums(port.counts, port.problems)));
        QJsonObject event = object(sums(all, problems));
        event.insert(QStringLiteral("event"), QStringLiteral("totals"));
        event.insert(QStringLiteral("ports"), perPort);
        json(event);
        return;
    }
    const auto line = [](const QList<Sum>& list) {
        QStringList parts;
        for (const Sum& sum : list)
            parts << sum.words.arg(sum.count);
        return parts.join(ModFunLang::GetLangText(7135));
    };
    for (const Port& port : m_ports)
        Out(QStringLiteral("%1: %2").arg(port.label, line(sums(port.counts, port.problems))));
    Out(ModFunLang::GetLangText(7826).arg(line(sums(all, problems))));
}

bool Line::takeInput() {
    const QString& path = m_options.files.first();
    m_inputStamp = fileStamp(path);
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Err(ModPreFile::FileReadErrorMessage(path, file.errorString()));
        return false;
    }
    m_inputHash = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    // Every radio gets these bytes, whatever becomes of the file during the run.
    // Named after this process, so that a later line clears it when this one was killed.
    const QString prefix = QStringLiteral("km290q-line-");
    LockFiles::clearStaleFolders(QDir::tempPath(), prefix);
    m_inputCopyDir = std::make_unique<QTemporaryDir>(
        QDir(QDir::tempPath())
            .filePath(prefix + QString::number(QCoreApplication::applicationPid()) +
                      QStringLiteral("-XXXXXX")));
    QFile copy(m_inputCopyDir->filePath(QStringLiteral("input")));
    if (!m_inputCopyDir->isValid() || !copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        copy.write(bytes) != bytes.size() || !copy.flush()) {
        Err(ModPreFile::FileWriteErrorMessage(copy.fileName(), copy.errorString()));
        return false;
    }
    m_inputCopy = copy.fileName();
    return true;
}

QString Line::inputNote() {
    if (m_inputCopy.isEmpty() || !m_inputNote.isEmpty())
        return m_inputNote;
    const QString& path = m_options.files.first();
    const QByteArray stamp = fileStamp(path);
    if (stamp == m_inputStamp)
        return QString();
    // Saved again with the same bytes is no change.
    m_inputStamp = stamp;
    if (sha256Of(path) == m_inputHash)
        return QString();
    m_inputNote = ModFunLang::GetLangText(7827).arg(path, m_inputHash);
    if (m_json)
        json({{"event", "input changed"}, {"time", now()}, {"file", path}, {"sha256", m_inputHash}});
    else
        say(m_inputNote);
    return m_inputNote;
}

void Line::json(QJsonObject object) {
    clearLive();
    Out(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

void Line::say(const QString& line) {
    clearLive();
    Err(line);
}

void Line::drawLive() {
    if (!m_live)
        return;
    QStringList parts;
    for (const Port& port : m_ports) {
        if (port.radio.active)
            parts << QStringLiteral("%1 %2 %3")
                         .arg(port.label, ModShowFreFun::EscapeControls(port.radio.serial),
                              port.radio.progress);
    }
    m_live->show(parts);
}

void Line::clearLive() {
    if (m_live)
        m_live->clear();
}

} // namespace

QByteArray FinishedList(const QStringList& serials) {
    return QJsonDocument(QJsonArray::fromStringList(serials)).toJson(QJsonDocument::Compact);
}

QStringList ParseFinishedList(const QByteArray& list) {
    QStringList serials;
    for (const QJsonValue& serial : QJsonDocument::fromJson(list).array())
        serials << serial.toString();
    serials.removeAll(QString());
    return serials;
}

bool CheckOptions(const CliCommands::Options& options, QString& error) {
    const QString& command = options.command;
    // Read and write print JSON only as a line's events.
    const bool json = command != QLatin1String("read") && command != QLatin1String("write");
    if (!options.flag(QStringLiteral("--watch"))) {
        if (options.flag(QStringLiteral("--log")))
            error = ModFunLang::GetLangText(7828);
        else if (options.flag(QStringLiteral("--again")))
            error = ModFunLang::GetLangText(7829);
        else if (options.flag(QStringLiteral("--json")) && !json)
            error = ModFunLang::GetLangText(7830).arg(command);
    } else if (options.flag(QStringLiteral("--backup"))) {
        error = ModFunLang::GetLangText(7831);
    }
    return error.isEmpty();
}

int Run(const CliCommands::Options& options) {
    Line line(options);
    return line.run();
}

} // namespace CliLine
