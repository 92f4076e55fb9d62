#include "cli/CliChecks.h"

#include "cli/CliPortNames.h"
#include "cli/CliTable.h"
#include "cli/CliTerminal.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/SystemNames.h"
#include "formats/text/CodeplugYaml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

using namespace CliTerminal;
using CliCommands::FileKind;
using CliCommands::FileSlot;
using CliCommands::Role;

namespace CliChecks {
namespace {

// What tells a file from every other: its device and inode, or for a file not yet there the
// resolved folder and its name.
QString identity(const QString& path, int links = 0) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return QStringLiteral("inode:%1:%2").arg(st.st_dev).arg(st.st_ino);
    const QFileInfo info(path);
    // A link to a file not yet there is written through to its target.
    if (info.isSymLink() && links < 40)
        return identity(info.symLinkTarget(), links + 1);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QStringLiteral("path:") + QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) +
                                                     QLatin1Char('/') + info.fileName());
}

QString named(const FileSlot& slot) {
    return QStringLiteral("\"%1\" (%2)").arg(slot.path, slot.key);
}

// Prints why the command does not run, and that nothing was done.
bool refused(const QString& reason) {
    Err(reason + QLatin1Char(' ') + ModFunLang::GetLangText(7419));
    return false;
}

bool written(Role role) {
    return role == Role::Output || role == Role::Backup || role == Role::Log || role == Role::Register;
}

// An output written as one kind of codeplug file whose name says the other: it would be opened
// as what it is not.
QString kindProblem(const FileSlot& slot, const QString& command) {
    if (slot.role != Role::Output)
        return QString();
    if (slot.kind == FileKind::DataFile && CodeplugYaml::IsTextFileName(slot.path))
        return ModFunLang::GetLangText(3700).arg(named(slot), command);
    if (slot.kind == FileKind::Text && CodeplugYaml::IsDataFileName(slot.path))
        return ModFunLang::GetLangText(3701).arg(named(slot), command);
    return QString();
}

bool portsAllowed(const QStringList& ports) {
    for (qsizetype i = 0; i < ports.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            const QString a = CliCommands::PortDevice(ports[j]);
            const QString b = CliCommands::PortDevice(ports[i]);
            const bool same = a.isEmpty() || b.isEmpty()
                                  ? ports[i].compare(ports[j], Qt::CaseInsensitive) == 0
                                  : SameFile(a, b);
            if (same) {
                Err(ModFunLang::GetLangText(7420).arg(ports[j], ports[i]));
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool SameFile(const QString& a, const QString& b) {
    return identity(a) == identity(b);
}

bool ArgumentsHeld(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (!SystemNames::Held(argv[i])) {
            ModMain::ChooseLanguage();
            return refused(SystemNames::ArgumentProblem(argv[i]));
        }
    }
    return true;
}

bool UsageAllowed(const CliCommands::Options& options) {
    const QStringList ports = options.ports();
    for (const QString& port : ports) {
        const QString device = CliCommands::PortDevice(port);
        if (const QString problem = SystemNames::PathProblem(QFile::encodeName(device));
            !device.isEmpty() && !problem.isEmpty())
            return refused(problem);
    }
    if (!portsAllowed(ports))
        return false;
    // With several ports each port writes files of its own: every one is checked here.
    QList<FileSlot> files;
    if (ports.size() > 1) {
        for (const QString& port : ports) {
            for (const FileSlot& slot : CliCommands::FilesOf(CliCommands::ForPort(options, port))) {
                // Inputs, a log and the register are the ports' own in common.
                const bool shared =
                    (!written(slot.role) || slot.role == Role::Log || slot.role == Role::Register) &&
                    std::any_of(files.cbegin(), files.cend(),
                                [&](const FileSlot& s) { return s.key == slot.key; });
                if (!shared)
                    files.append(slot);
            }
        }
    } else {
        files = CliCommands::FilesOf(options);
    }
    for (const FileSlot& slot : files) {
        if (const QString problem = SystemNames::PathProblem(QFile::encodeName(slot.path));
            !problem.isEmpty())
            return refused(problem);
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            const FileSlot& a = files[j];
            const FileSlot& b = files[i];
            if (!written(a.role) && !written(b.role))
                continue;
            const FileSlot& output = written(b.role) ? b : a;
            const FileSlot& other = written(b.role) ? a : b;
            // One port's result over an input the others still read is never allowed.
            const bool allowed = ports.size() <= 1 && !written(other.role) && output.mayReplace &&
                                 other.key == QLatin1String(output.mayReplace);
            if (!allowed && SameFile(a.path, b.path)) {
                Err(ModFunLang::GetLangText(7421).arg(named(a), named(b)));
                return false;
            }
        }
    }
    for (const FileSlot& slot : files) {
        if (const QString problem = kindProblem(slot, options.command); !problem.isEmpty())
            return refused(problem);
    }
    for (const FileSlot& slot : files) {
        if (slot.role == Role::Backup && QFileInfo(slot.path).exists()) {
            Err(ModFunLang::GetLangText(7422).arg(slot.path));
            return false;
        }
    }
    return true;
}

} // namespace CliChecks
