// The worst codeplug texts the size limit lets through, each refused (or read) within 1 s and
// 100 MB in the release build: what File > Open, a drop and every command of the command line
// cost at most for a text. Each text is read in a process of its own, so that its peak memory
// is its own. Run by hand: build/release/bench_CodeplugYamlLimits.
#include "formats/text/CodeplugYaml.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kMostMs = 1000;
constexpr double kMostMb = 100;

// A text of the largest size: the head, then the piece repeated, then the tail.
QByteArray Filled(const QByteArray& head, const QByteArray& piece, const QByteArray& tail = {}) {
    QByteArray text = head;
    const qsizetype room = CodeplugYaml::kLargestText - head.size() - tail.size();
    text.reserve(CodeplugYaml::kLargestText);
    while (text.size() + piece.size() <= head.size() + room)
        text += piece;
    return text + tail;
}

// Distinct keys, each a problem of its own.
QByteArray ManyKeys(const QByteArray& head, const QByteArray& indent) {
    QByteArray text = head;
    for (int i = 0;; ++i) {
        const QByteArray line = indent + "k" + QByteArray::number(i) + ": 1\n";
        if (text.size() + line.size() > CodeplugYaml::kLargestText)
            return text;
        text += line;
    }
}

struct Case {
    const char* what;
    std::function<QByteArray()> text;
};

// A field of the process's status in kB: "VmRSS" now, "VmHWM" at its peak.
long StatusKb(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLong();
    return 0;
}

// Reads the text in a child process; the child prints its line.
bool Run(const Case& c) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        const QByteArray text = c.text();
        // The peak from here on: the text itself is the caller's, read before.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const long before = StatusKb("VmRSS");
        QElapsedTimer t;
        t.start();
        const CodeplugYaml::ReadResult result = CodeplugYaml::Encode(text);
        const QStringList lines = CodeplugYaml::ProblemLines(result, QStringLiteral("t.yaml"));
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const double mb = double(StatusKb("VmHWM") - before) / 1024;
        qsizetype longest = 0;
        for (const QString& line : lines)
            longest = std::max(longest, line.size());
        const bool within = ms < kMostMs && mb < kMostMb;
        std::printf("%-44s %8.1f ms %7.1f MB  %s, %lld lines, longest %lld characters%s\n", c.what, ms, mb,
                    result.Accepted() ? "read" : "refused", qlonglong(lines.size()), qlonglong(longest),
                    within ? "" : "  PAST THE LIMIT");
        std::fflush(stdout);
        _exit(within ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TempProgramFolder folder;
    const QByteArray head = "km290q-codeplug: 1\nband: 1\n";
    const std::vector<Case> cases = {
        {"one byte past the largest",
         [&] { return Filled(head, "# " + QByteArray(76, 'x') + "\n") + QByteArray(80, '#'); }},
        {"comments only", [&] { return Filled(head, "# " + QByteArray(76, 'x') + "\n"); }},
        {"channels: every entry no mapping", [&] { return Filled(head + "channels:\n", "  - 0\n"); }},
        {"channels: as many entries no mapping as allowed",
         [&] {
             QByteArray text = head + "channels:\n";
             for (int n = 0; n < CodeplugYaml::kMostNodes - 8; ++n)
                 text += "  - 0\n";
             return text;
         }},
        {"channels: [0, 0, ...]", [&] { return Filled(head + "channels: [", "0,", "0]\n"); }},
        {"channels: one channel listed again and again",
         [&] { return Filled(head + "channels:\n", "  - {number: 1, rx: 999}\n"); }},
        {"channels: numbers out of range", [&] { return Filled(head + "channels:\n", "  - {number: 0}\n"); }},
        {"a distinct unknown key a line", [&] { return ManyKeys(head, ""); }},
        {"options: a distinct unknown key a line", [&] { return ManyKeys(head + "options:\n", "  "); }},
        {"options: {k0: 1, k1: 1, ...}",
         [&] {
             QByteArray text = head + "options: {";
             for (int i = 0; text.size() < CodeplugYaml::kLargestText - 16; ++i)
                 text += "k" + QByteArray::number(i) + ": 1, ";
             return text + "z: 1}\n";
         }},
        {"a name of 2 MiB",
         [&] { return Filled(head + "channels:\n  - {number: 1, name: \"", "A", "\"}\n"); }},
        {"nested [[[[...]]]]",
         [&] {
             const int depth = int(CodeplugYaml::kLargestText - head.size() - 16) / 2;
             return head + "channels: " + QByteArray(depth, '[') + QByteArray(depth, ']') + "\n";
         }},
        {"nested - - - - ... on one line", [&] { return Filled(head + "channels: ", "- ", "0\n"); }},
        {"nested, one level a line",
         [&] {
             QByteArray text = head + "channels:\n";
             for (int level = 1; text.size() + level + 3 < CodeplugYaml::kLargestText; ++level)
                 text += QByteArray(level, ' ') + "- \n";
             return text;
         }},
        {"anchors and aliases", [&] { return Filled(head + "channels:\n  - &a {number: 1}\n", "  - *a\n"); }},
        {"unnamed.bytes: runs",
         [&] { return Filled(head + "unnamed:\n  bytes:\n", "  - {offset: 0x0100, hex: \"00\"}\n"); }},
        {"unnamed.bytes: runs over a named field, as many as allowed",
         [&] {
             QByteArray text = head + "unnamed:\n  bytes:\n";
             for (int n = 0; n < CodeplugYaml::kMostNodes / 5 - 8; ++n)
                 text += "  - {offset: 0x0100, hex: \"ff\"}\n";
             return text;
         }},
        {"unnamed.channel_order: [1, 1, ...]",
         [&] { return Filled(head + "unnamed:\n  channel_order: [", "1, ", "1]\n"); }},
    };
    std::printf("The worst codeplug texts of up to %lld bytes (limits %.0f ms, %.0f MB):\n",
                qlonglong(CodeplugYaml::kLargestText), kMostMs, kMostMb);
    bool within = true;
    for (const Case& c : cases)
        within = Run(c) && within;
    return within ? 0 : 1;
}
