// One port of the programming line, in that port's own process.
#include "cli/CliLine.h"
#include "cli/CliTerminal.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModShowFreFun.h"
#include "link/ModCommFun.h"
#include "link/ModEMG.h"
#include "link/ModFun_Pro.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

using namespace CliTerminal;

namespace CliLine {
namespace {

// Between two looks at a port: a radio plugged is found within a second of answering, and an
// idle port costs next to nothing (a look with no radio waits for the answer three times).
constexpr int kPauseSilentMs = 100;
constexpr int kPausePluggedMs = 300;

// The program's request to stop: standard input closes.
class StopRequest {
public:
    StopRequest() : m_notifier(STDIN_FILENO, QSocketNotifier::Read) {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, &m_notifier, [this] {
            char bytes[64];
            if (::read(STDIN_FILENO, bytes, sizeof bytes) > 0)
                return;
            m_requested = true;
            m_notifier.setEnabled(false);
            m_pause.quit();
        });
    }
    bool requested() const { return m_requested || Interrupted() || Orphaned(); }
    void pause(int ms) {
        if (requested())
            return;
        QTimer::singleShot(ms, &m_pause, &QEventLoop::quit);
        m_pause.exec();
    }

private:
    QSocketNotifier m_notifier;
    QEventLoop m_pause;
    bool m_requested = false;
};

struct Identity {
    bool answered = false; // a radio is there
    bool accepted = false; // and passed the model check
    QString serial, model, firmware;
    QStringList messages;
    QString portProblem; // the port itself cannot be used
};

Identity lookAtPort() {
    Identity id;
    ModFun_Pro::ReportedModel.clear();
    id.accepted = RunSession(
        +[](QObject*) { ModCommFun::ReadRadioIdentity(); }, Phase::Info);
    id.messages = TakeMessages();
    if (id.accepted) {
        const EmbeddedInfoRecord& info = ModEMG::EmbeddedInfo;
        id.answered = true;
        id.serial = ModShowFreFun::FixStrToText(info.SerialNumber).trimmed();
        id.model = ModMain::ModelCode;
        id.firmware = info.RfFirmwareText + QLatin1Char('/') + info.LcdFirmwareText;
        return id;
    }
    // A session that failed without a time-out was refused by the radio's identification
    // (model, version, band); one that never ran could not open the port.
    const auto said = [&](long key) {
        const QString text = ModFunLang::GetLangText(key);
        return std::any_of(id.messages.cbegin(), id.messages.cend(),
                           [&](const QString& m) { return m.startsWith(text); });
    };
    const bool silent = said(2003);
    const bool ran = said(2008);
    id.answered = ran && !silent;
    if (id.answered)
        id.model = ModFun_Pro::ReportedModel;
    if (!ran && !silent)
        id.portProblem = id.messages.join(QLatin1Char(' '));
    return id;
}

void tell(const char* event, const QJsonObject& object) {
    Out(QStringLiteral("line %1 %2")
            .arg(QLatin1String(event),
                 QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))));
}

} // namespace

int Watch(const CliCommands::Options& options, int (*runOnce)(const CliCommands::Options&)) {
    StopRequest stop;
    bool plugged = false;
    QString serial;
    QString portProblem;
    int worst = Done;
    while (!stop.requested()) {
        const Identity id = lookAtPort();
        if (id.portProblem != portProblem) {
            portProblem = id.portProblem;
            tell("port", QJsonObject{{"problem", portProblem}});
        }
        if (!id.answered) {
            plugged = false;
            stop.pause(kPauseSilentMs);
            continue;
        }
        // A radio is new when it answers after a silence or with another serial number.
        const bool isNew = !plugged || id.serial != serial;
        plugged = true;
        serial = id.serial;
        if (!isNew || stop.requested()) {
            stop.pause(kPausePluggedMs);
            continue;
        }
        tell("radio", QJsonObject{{"serial", id.serial}, {"model", id.model}, {"firmware", id.firmware}});
        CliCommands::Options one = options;
        if (options.command == QLatin1String("read"))
            one.files = {FileForSerial(options.files.first(), id.serial)};
        int status = Done;
        if (!id.accepted) {
            for (const QString& message : id.messages)
                Err(message);
            status = LinkFailed;
        } else if (options.command != QLatin1String("info")) {
            status = runOnce(one);
        }
        const bool interrupted = Interrupted() && status != Done;
        tell("result",
             QJsonObject{{"status", status}, {"interrupted", interrupted}, {"file", one.files.value(0)}});
        worst = std::max(worst, status);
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

} // namespace CliLine
