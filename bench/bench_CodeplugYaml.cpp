// Times the codeplug text of a full codeplug (every channel programmed, every list filled):
// decode and encode should each take less than 20 ms, the differences of two such codeplugs
// less than 40 ms, in the release build (the sanitizers of the test build make it several
// times slower). Then the same as a script meets them: whole km290q-cli runs of decode and
// encode, of the full codeplug and of the band's template, each within 20 ms of the program's
// own start (km290q-cli --version). Run by hand: build/release/bench_CodeplugYaml.
#include "core/ModPreFile.h"
#include "core/RecordCodec.h"
#include "formats/text/CodeplugYaml.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Times {
    double wall;    // median elapsed
    double cpu;     // median of the thread's own processor time: what a busy machine does not add
    double slowest; // elapsed
};

// The medians and the slowest of runs of f, in milliseconds.
template <typename F> Times Time(F f) {
    std::vector<double> wall, cpu;
    for (int run = 0; run < 30; ++run) {
        QElapsedTimer t;
        t.start();
        const double c = CpuMs();
        f();
        cpu.push_back(CpuMs() - c);
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2], wall.back()};
}

void Report(const char* what, Times t, double limit) {
    std::printf("%s: median %.3f ms (processor %.3f ms), slowest %.3f ms (limit %.0f ms)%s\n", what, t.wall,
                t.cpu, t.slowest, limit, t.wall < limit ? "" : "  TOO SLOW");
}

// Every list of the header in use, with names and codes.
void FillEveryBlock() {
    SettingsRecord& s = Codeplug::SettingsMain;
    for (int i = 0; i < 16; ++i) {
        s.Dtmf.CodeMemory[size_t(i)].DtmfCode = FixedText(QString::number(1234567 + i), 24);
        s.Dtmf.CodeMemory[size_t(i)].DtmfCodeLength = 7;
    }
    for (int i = 0; i < 32; ++i) {
        TwoToneEncodeEntry& e = s.TwoTone.Entries[size_t(i)];
        e.EmptyFlag = 0;
        e.Tone1 = std::uint16_t(3000 + i);
        e.Tone2 = std::uint16_t(9000 + i);
        e.Name = FixedText(QStringLiteral("TT%1").arg(i), 7);
    }
    for (int i = 0; i < 100; ++i) {
        FiveToneCodeEntry& e = s.FiveTone.Codes[size_t(i)];
        e.EmptyFlag = 0;
        e.CodeLength = 5;
        e.Code = FixedText(QString::number(10000 + i), 40);
        e.Name = FixedText(QStringLiteral("FT%1").arg(i), 7);
    }
    for (int i = 0; i < kBookEntries; ++i) {
        BookEntry& e = Codeplug::DataHeaderMain.Contacts[size_t(i)];
        e.CallId = FixedText(QString::number(100 + i), 5);
        e.BookName = FixedText(QStringLiteral("NAME%1").arg(i), 7);
    }
    for (int i = 0; i < kFmEntries; ++i) {
        FmChannelEntry& e = Codeplug::DataHeaderMain.FmChannels[size_t(i)];
        e.InUse = 1;
        e.FmFreq = QString::number(875000 + i * 1000).rightJustified(8, QLatin1Char('0'));
    }
}

// The best and the median of whole runs of km290q-cli, in milliseconds: a busy machine only
// ever adds to a run. `before` runs ahead of each (to remove an output).
struct Runs {
    double best;
    double median;
    double cpu; // the best of the processor time the runs took, theirs and the system's for them
};

double ChildrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}
Runs TimeCli(const QStringList& arguments, const std::function<void()>& before = {}) {
    std::vector<double> ms;
    double cpu = 1e9;
    for (int run = 0; run < 21; ++run) {
        if (before)
            before();
        QProcess process;
        QElapsedTimer t;
        const double cpuBefore = ChildrenCpuMs();
        t.start();
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/km290q-cli"), arguments);
        process.waitForFinished(60000);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu = std::min(cpu, ChildrenCpuMs() - cpuBefore);
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            std::printf("km290q-cli %s failed: %s\n", qPrintable(arguments.join(QLatin1Char(' '))),
                        process.readAllStandardError().constData());
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], cpu};
}

// Above the start: by the best elapsed time, and by the processor time, which a machine busy
// with other work adds less to.
void ReportCli(const char* what, Runs runs, Runs floor) {
    const double above = runs.best - floor.best, cpuAbove = runs.cpu - floor.cpu;
    std::printf("%s: best %.1f ms, median %.1f ms, processor %.1f ms: %.1f ms above the start, processor "
                "%.1f ms (limit 20 ms)%s\n",
                what, runs.best, runs.median, runs.cpu, above, cpuAbove,
                std::min(above, cpuAbove) <= 20 ? "" : "  TOO SLOW");
}

// Decode of a data file into a new text and over its own text, and encode of the text, each
// as a whole command.
void TimeCommands(const char* what, const QByteArray& file, const QByteArray& text, Runs floor) {
    QTemporaryDir folder;
    const QString dat = folder.filePath(QStringLiteral("in.dat")),
                  yaml = folder.filePath(QStringLiteral("in.yaml")),
                  out = folder.filePath(QStringLiteral("out.yaml")),
                  written = folder.filePath(QStringLiteral("out.dat"));
    for (const auto& [path, bytes] : {std::pair{dat, file}, {yaml, text}}) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    const auto gone = [](const QString& path) { return [path] { QFile::remove(path); }; };
    std::printf("%s:\n", what);
    ReportCli("  decode into a new text", TimeCli({QStringLiteral("decode"), dat, out}, gone(out)), floor);
    // Over a text, decode first reads the text it replaces, for the comments a person wrote.
    ReportCli("  decode over its own text", TimeCli({QStringLiteral("decode"), dat, yaml}), floor);
    ReportCli("  encode", TimeCli({QStringLiteral("encode"), yaml, written}, gone(written)), floor);
}

CodeplugYaml::Document Current() {
    CodeplugYaml::Document d;
    RecordCodec::decodeDataFile(ModPreFile::DataFileBytes(), d.Header, d.Channels);
    return d;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TempProgramFolder folder;
    NewFullDocument(1, 41000000);
    FillEveryBlock();
    const CodeplugYaml::Document full = Current();
    for (int i = 0; i < kChannelSlots; ++i)
        Codeplug::ChannelTable[size_t(i)].Power = Integer(i % 3);
    Codeplug::OptionsMain.KeyBeep = 2;
    const CodeplugYaml::Document other = Current();

    CodeplugYaml::NewDocument(1); // made once a run, as the program's start makes its own
    QByteArray text;
    Report("Decode of a full codeplug", Time([&] { text = CodeplugYaml::Decode(full); }), 20);
    std::printf("  (%lld bytes, %lld lines)\n", qlonglong(text.size()), qlonglong(text.count('\n')));
    // The text itself, to look at: bench_CodeplugYaml FILE.yaml
    if (argc > 1) {
        QFile out(QString::fromLocal8Bit(argv[1]));
        if (out.open(QIODevice::WriteOnly))
            out.write(text);
    }
    Report("Encode of its text", Time([&] {
               const auto r = CodeplugYaml::Encode(text);
               if (!r.Accepted() || !(r.Result == full))
                   std::printf("not the same codeplug\n");
           }),
           20);
    qsizetype lines = 0;
    Report("Differences of two full codeplugs",
           Time([&] { lines = CodeplugYaml::Differences(full, other).size(); }), 40);
    std::printf("  (%lld differences)\n", qlonglong(lines));

    const Runs floor = TimeCli({QStringLiteral("--version")});
    std::printf("km290q-cli --version: best %.1f ms, median %.1f ms, processor %.1f ms\n", floor.best,
                floor.median, floor.cpu);
    TimeCommands("A full codeplug", CodeplugYaml::DataFileBytes(full), text, floor);
    const CodeplugYaml::Document fresh = CodeplugYaml::NewDocument(1);
    TimeCommands("The band 1 template", CodeplugYaml::DataFileBytes(fresh), CodeplugYaml::Decode(fresh),
                 floor);
    return 0;
}
