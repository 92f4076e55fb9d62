// The parser and the help of km290q-cli, read from the command table.
#include "cli/CliCommands.h"
#include "cli/CliPortNames.h"
#include "cli/CliTerminal.h"
#include "core/ModFunLang.h"
#include "fleet/FleetRegister.h"

using namespace CliTerminal;

namespace CliCommands {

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
        error = Text("No command given.", "没有给出命令。");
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
        error = Text("Unknown command \"%1\".", "未知命令“%1”。").arg(options.command);
        return false;
    }
    const QList<const OptionInfo*> accepted = OptionsOf(*command);
    for (qsizetype i = first; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) {
            options.files.append(arguments.mid(i + 1));
            break;
        }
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
            error = Text("Unknown option \"%1\" for %2.", "%2 命令没有选项“%1”。").arg(name, options.command);
            return false;
        }
        const OptionInfo& option = **found;
        QString value;
        if (!option.value) {
            if (equals >= 0) {
                error = Text("The option %1 takes no value.", "选项 %1 不带值。").arg(name);
                return false;
            }
        } else if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else {
            const QString next = arguments.value(i + 1);
            if (next.startsWith(QLatin1String("--"))) {
                error = Text("The option %1 needs a value, not the option %2 (a value that starts with -- is "
                             "given as %1=VALUE).",
                             "选项 %1 需要一个值，而不是选项 %2（以 -- 开头的值请写成 %1=值）。")
                            .arg(name, next);
                return false;
            }
            value = next;
            ++i;
        }
        if (option.value && value.isEmpty()) {
            error = Text("The option %1 needs a value.", "选项 %1 需要一个值。").arg(name);
            return false;
        }
        options.given[name].append(value);
    }
    if (options.flag(QStringLiteral("--help")) || options.flag(QStringLiteral("--version")))
        return true;
    const qsizetype files = command->arguments.size();
    const qsizetype needed = std::count_if(command->arguments.cbegin(), command->arguments.cend(),
                                           [](const ArgumentInfo& a) { return !a.optional; });
    if (options.files.size() < needed || options.files.size() > files) {
        error =
            files == 0 ? Text("%1 takes no file.", "%1 命令不带文件参数。").arg(options.command)
            : needed == files
                ? Text("%1 needs %2 file(s).", "%1 命令需要 %2 个文件参数。").arg(options.command).arg(files)
                : ModFunLang::GetLangText(5640).arg(options.command).arg(files);
        return false;
    }
    for (const OptionInfo* o : accepted) {
        if (o->role == Role::Port && !options.flag(QLatin1String(o->name))) {
            error = Text("%1 needs %2.", "%1 命令需要 %2。").arg(options.command, QLatin1String(o->name));
            return false;
        }
    }
    return true;
}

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
    one.given.removeIf([](auto it) { return it.value().isEmpty(); });
    return one;
}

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

QString Synopsis(const CommandInfo& command) {
    QStringList parts{QLatin1String(command.name)};
    for (const OptionInfo* o : OptionsOf(command)) {
        if (o->everyCommand)
            continue;
        const QString text =
            o->value ? QStringLiteral("%1 %2").arg(QLatin1String(o->name), QLatin1String(o->value))
                     : QLatin1String(o->name);
        // The fleet's own commands need the register; a line needs it only with --fleet.
        const bool needed = o->role == Role::Port ||
                            (o->role == Role::Register && !command.options.contains(QStringLiteral("--watch")));
        parts << (needed ? text : QLatin1Char('[') + text + QLatin1Char(']'));
    }
    for (const ArgumentInfo& a : command.arguments)
        parts << (a.optional ? QStringLiteral("[%1]").arg(QLatin1String(a.name)) : QLatin1String(a.name));
    return parts.join(QLatin1Char(' '));
}

QString Usage(const QString& name) {
    if (const CommandInfo* c = FindCommand(name)) {
        QString text = Text("Usage: km290q-cli %1\n\n%2\n", "用法：km290q-cli %1\n\n%2\n")
                           .arg(Synopsis(*c), Text(c->summary, c->summaryChinese));
        for (const OptionInfo* o : OptionsOf(*c)) {
            if (!o->meaning)
                continue;
            const QString option =
                o->value ? QStringLiteral("%1 %2").arg(QLatin1String(o->name), QLatin1String(o->value))
                         : QLatin1String(o->name);
            text += QStringLiteral("\n  %1\n      %2").arg(option, Text(o->meaning, o->meaningChinese));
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
    QString text = Text("Usage:\n", "用法：\n");
    for (const CommandInfo& c : Commands())
        text += QStringLiteral("  km290q-cli %1\n").arg(Synopsis(c));
    text += QStringLiteral("  km290q-cli --help | --version\n\n");
    text += Text(
        "PORT is a device path (/dev/ttyUSB0) or a port name as \"ports\" lists it (COM101).\n"
        "Several --port options (info, read, write, verify) work on every radio at once; read then\n"
        "names each file after its port (OUT-ttyUSB0.dat), as write --backup does.\n"
        "With --watch (info, read, write) the command runs on as a programming line: each radio\n"
        "plugged into a port is listed, read or written once a run, one line a radio (--again: once\n"
        "more after an absence of 4 s; a radio without a serial number is new after such an absence);\n"
        "read names each file after the radio's serial number (OUT-SN0001.dat, never replacing a\n"
        "file: OUT-SN0001-2.dat ...). --log LINE.csv appends a row a radio,\n"
        "--json prints one JSON object a line; Ctrl+C ends the line after the radios in progress\n"
        "(exit status 0, or 3 when a radio failed).\n"
        "Every command takes --quiet (only errors), --help and --version; \"km290q-cli COMMAND --help\"\n"
        "describes its options.\n\n"
        "Exit status:\n"
        "  0  done\n"
        "  1  verify found differences\n"
        "  2  bad use, or a file that cannot be used (nothing is sent to any radio)\n"
        "  3  a port or a radio failed\n"
        "With several ports the status is the worst of theirs.",
        "PORT 是设备路径（/dev/ttyUSB0）或 ports 列出的端口名（COM101）。\n"
        "给出多个 --port（info、read、write、verify）时同时处理每台对讲机；read 按端口给每个文件命名\n"
        "（OUT-ttyUSB0.dat），write --backup 也是如此。\n"
        "用 --watch（info、read、write）时命令作为写频流水线持续运行：接入端口的每台对讲机\n"
        "每次运行列出、读取或写入一次，每台一行（--again：离开 4 秒后再处理一次；没有序列号的对讲机\n"
        "离开这么久后才算新的）；read 按对讲机的序列号给文件命名（OUT-SN0001.dat，从不替换文件：\n"
        "OUT-SN0001-2.dat ……）。\n"
        "--log LINE.csv 为每台对讲机追加一行，--json 每行打印一个 JSON 对象；按 Ctrl+C\n"
        "在进行中的对讲机完成后结束流水线（退出状态 0，有对讲机失败时为 3）。\n"
        "每个命令都接受 --quiet（只打印错误）、--help 和 --version；“km290q-cli 命令 "
        "--help”说明它的选项。\n\n"
        "退出状态：\n"
        "  0  完成\n"
        "  1  verify 发现不同\n"
        "  2  用法错误，或文件无法使用（不向任何对讲机发送数据）\n"
        "  3  端口或对讲机出错\n"
        "多个端口时取其中最差的状态。");
    return text;
}

} // namespace CliCommands
