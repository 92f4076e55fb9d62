// The parser and the help of km290q-cli, read from the command table.
#include "cli/CliCommands.h"
#include "cli/CliPortNames.h"
#include "cli/CliTerminal.h"
#include "core/ModFunLang.h"
#include "fleet/FleetRegister.h"

using namespace CliTerminal;

namespace CliCommands {

// A linear search by full name; null for a name that is not in the table.
const CommandInfo* FindCommand(const QString& name) {
    for (const CommandInfo& c : Commands()) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

const OptionInfo* FindOption(const QString& name) {
    for (const OptionInfo& o : OptionTable()) {
        if (name == QLatin1String(o.name))
            return &o;
    }
    return nullptr;
}

// The command's own options come first, in its order, then those that every command takes; names
// missing from the option table are skipped.
QList<const OptionInfo*> OptionsOf(const CommandInfo& command) {
    QList<const OptionInfo*> list;
    for (const QString& name : command.options) {
        if (const OptionInfo* o = FindOption(name))
            list.append(o);
    }
    for (const OptionInfo& o : OptionTable()) {
        if (o.everyCommand)
            list.append(&o);
    }
    return list;
}

// Lists the paths that option values and positional arguments name, each with its role; a register
// given as a server address is no file and is left out, and files beyond the command's argument
// slots are ignored.
QList<FileSlot> FilesOf(const Options& options) {
    QList<FileSlot> files;
    const CommandInfo* command = FindCommand(options.command);
    if (!command)
        return files;
    for (const OptionInfo* o : OptionsOf(*command)) {
        if (o->role != Role::Input && o->role != Role::Output && o->role != Role::Backup &&
            o->role != Role::Log && o->role != Role::Register)
            continue;
        for (const QString& path : options.given.value(QLatin1String(o->name))) {
            if (o->role == Role::Register && FleetRegister::IsServerAddress(path))
                continue;
            files.append({QLatin1String(o->name), path, o->role, o->kind, nullptr});
        }
    }
    for (qsizetype i = 0; i < command->arguments.size() && i < options.files.size(); ++i) {
        const ArgumentInfo& a = command->arguments[i];
        files.append({QLatin1String(a.name), options.files[i], a.role, a.kind, a.mayReplace});
    }
    return files;
}

bool Parse(const QStringList& arguments, Options& options, QString& error) {
    options = Options();
    if (arguments.isEmpty()) {
        error = ModFunLang::GetLangText(7400);
        return false;
    }
    options.command = arguments.first();
    qsizetype first = 1;
    // A command of two words ("fleet status").
    if (!FindCommand(options.command) && arguments.size() > 1 &&
        FindCommand(options.command + QLatin1Char(' ') + arguments[1])) {
        options.command += QLatin1Char(' ') + arguments[1];
        first = 2;
    }
    const CommandInfo* command = FindCommand(options.command);
    if (!command) {
        error = ModFunLang::GetLangText(7401).arg(options.command);
        return false;
    }
    const QList<const OptionInfo*> accepted = OptionsOf(*command);
    for (qsizetype i = first; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Everything after "--" is a file, even a name that starts with "--".
        if (argument == QLatin1String("--")) {
            options.files.append(arguments.mid(i + 1));
            break;
        }
        // Any argument not starting with "--" is a file, so "-x" is taken as a file name.
        if (!argument.startsWith(QLatin1String("--"))) {
            options.files.append(argument);
            continue;
        }
        // "--name=value" gives a value that starts with "--" too.
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? argument : argument.left(equals);
        const auto found = std::find_if(accepted.cbegin(), accepted.cend(),
                                        [&](const OptionInfo* o) { return name == QLatin1String(o->name); });
        if (found == accepted.cend()) {
            error = ModFunLang::GetLangText(7402).arg(name, options.command);
            return false;
        }
        const OptionInfo& option = **found;
        QString value;
        // A flag refuses "=value"; a value option takes the text after "=", or else the next
        // argument, unless that one starts with "--". At the end of the list the next argument is
        // empty, and the empty-value check below refuses it.
        if (!option.value) {
            if (equals >= 0) {
                error = ModFunLang::GetLangText(7403).arg(name);
                return false;
            }
        } else if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else {
            const QString next = arguments.value(i + 1);
            if (next.startsWith(QLatin1String("--"))) {
                error = ModFunLang::GetLangText(7404).arg(name, next);
                return false;
            }
            value = next;
            ++i;
        }
        if (option.value && value.isEmpty()) {
            error = ModFunLang::GetLangText(7405).arg(name);
            return false;
        }
        // A repeated option keeps each of its values, in order.
        options.given[name].append(value);
    }
    // Help and version skip the count of files and the required port.
    if (options.flag(QStringLiteral("--help")) || options.flag(QStringLiteral("--version")))
        return true;
    const qsizetype files = command->arguments.size();
    const qsizetype needed = std::count_if(command->arguments.cbegin(), command->arguments.cend(),
                                           [](const ArgumentInfo& a) { return !a.optional; });
    // With two argument slots, one of them optional, needed is 1 and files is 2: zero or three
    // files are refused. The message says there are none, exactly that many, or up to that many.
    if (options.files.size() < needed || options.files.size() > files) {
        error = files == 0        ? ModFunLang::GetLangText(7406).arg(options.command)
                : needed == files ? ModFunLang::GetLangText(7407).arg(options.command).arg(files)
                                  : ModFunLang::GetLangText(5640).arg(options.command).arg(files);
        return false;
    }
    for (const OptionInfo* o : accepted) {
        // A port option is required unless the command marks its port optional.
        if (o->role == Role::Port && !command->portOptional && !options.flag(QLatin1String(o->name))) {
            error = ModFunLang::GetLangText(7408).arg(options.command, QLatin1String(o->name));
            return false;
        }
    }
    return true;
}

// Expects a command name that Parse accepted. The copy gets this one port, and each output and
// backup path, whether an option or an argument, is renamed with the port's device path, or with
// the port's own name when no device is known.
Options ForPort(const Options& options, const QString& port) {
    Options one = options;
    one.given[QStringLiteral("--port")] = {port};
    const QString device = PortDevice(port);
    const QString named = device.isEmpty() ? port : device;
    const CommandInfo* command = FindCommand(options.command);
    for (const OptionInfo* o : OptionsOf(*command)) {
        if (o->role == Role::Output || o->role == Role::Backup) {
            for (QString& file : one.given[QLatin1String(o->name)])
                file = FileForPort(file, named);
        }
    }
    for (qsizetype i = 0; i < command->arguments.size() && i < one.files.size(); ++i) {
        const Role role = command->arguments[i].role;
        if (role == Role::Output || role == Role::Backup)
            one.files[i] = FileForPort(one.files[i], named);
    }
    // given[...] above inserts an empty list for each output or backup option that was not given;
    // those entries are dropped here.
    one.given.removeIf([](auto it) { return it.value().isEmpty(); });
    return one;
}

// Value options are written as "name=value" and files follow "--", so values and file names that
// start with "--" are parsed back unchanged.
QStringList Arguments(const Options& options) {
    QStringList arguments = options.command.split(QLatin1Char(' '));
    for (auto it = options.given.cbegin(); it != options.given.cend(); ++it) {
        const OptionInfo* o = FindOption(it.key());
        for (const QString& value : it.value()) {
            if (o && o->value)
                arguments << it.key() + QLatin1Char('=') + value;
            else
                arguments << it.key();
        }
    }
    if (!options.files.isEmpty())
        arguments << QStringLiteral("--") << options.files;
    return arguments;
}

// Options that every command takes are left out; required ones appear bare, the others in
// brackets.
QString Synopsis(const CommandInfo& command) {
    QStringList parts{QLatin1String(command.name)};
    for (const OptionInfo* o : OptionsOf(command)) {
        if (o->everyCommand)
            continue;
        const QString text =
            o->value ? QStringLiteral("%1 %2").arg(QLatin1String(o->name), QLatin1String(o->value))
                     : QLatin1String(o->name);
        // The fleet's own commands need the register; a line needs it only with --fleet.
        const bool needed =
            (o->role == Role::Port && !command.portOptional) ||
            (o->role == Role::Register && !command.options.contains(QStringLiteral("--watch")));
        parts << (needed ? text : QLatin1Char('[') + text + QLatin1Char(']'));
    }
    for (const ArgumentInfo& a : command.arguments)
        parts << (a.optional ? QStringLiteral("[%1]").arg(QLatin1String(a.name)) : QLatin1String(a.name));
    return parts.join(QLatin1Char(' '));
}

// An exact command name gives its synopsis, summary and each option that has a meaning text; the
// first word of two-word commands gives the help of each; any other name, the empty one included,
// gives the list of all commands.
QString Usage(const QString& name) {
    if (const CommandInfo* c = FindCommand(name)) {
        QString text = ModFunLang::GetLangText(7448).arg(Synopsis(*c), ModFunLang::GetLangText(c->summary));
        for (const OptionInfo* o : OptionsOf(*c)) {
            if (!o->meaning)
                continue;
            const QString option =
                o->value ? QStringLiteral("%1 %2").arg(QLatin1String(o->name), QLatin1String(o->value))
                         : QLatin1String(o->name);
            text += QStringLiteral("\n  %1\n      %2").arg(option, ModFunLang::GetLangText(o->meaning));
        }
        return text;
    }
    // The first word of commands of two ("fleet"): the help of each of them.
    QStringList group;
    for (const CommandInfo& c : Commands()) {
        if (!name.isEmpty() && QLatin1String(c.name).startsWith(name + QLatin1Char(' ')))
            group << Usage(QLatin1String(c.name));
    }
    if (!group.isEmpty())
        return group.join(QLatin1Char('\n'));
    QString text = ModFunLang::GetLangText(7449);
    for (const CommandInfo& c : Commands())
        text += QStringLiteral("  km290q-cli %1\n").arg(Synopsis(c));
    text += QStringLiteral("  km290q-cli --help | --version\n\n");
    text += ModFunLang::GetLangText(7451);
    return text;
}

} // namespace CliCommands
