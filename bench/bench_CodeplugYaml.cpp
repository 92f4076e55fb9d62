// Times the codeplug text of a full codeplug (every channel programmed, every list filled):
// decode and encode should each take less than 20 ms, the differences of two such codeplugs
// less than 40 ms, in the release build (the sanitizers of the test build make it several
// times slower). Run by hand: build/release/bench_CodeplugYaml.
#include "core/ModPreFile.h"
#include "core/RecordCodec.h"
#include "formats/text/CodeplugYaml.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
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
    return 0;
}
