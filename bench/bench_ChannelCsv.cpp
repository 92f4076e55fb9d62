// Times the export and the import of a full channel list (200 channels and the three special
// ones); each should take less than 20 ms in the release build (the sanitizers of the test
// build make it several times slower). Run by hand.
#include "core/ChannelCsv.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "support/BandFixture.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The median and the slowest of runs of f, in milliseconds.
template <typename F> std::pair<double, double> Time(F f) {
    std::vector<double> ms;
    for (int run = 0; run < 40; ++run) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void Report(const char* what, std::pair<double, double> ms) {
    std::printf("%s: median %.3f ms, slowest %.3f ms (limit 20 ms)%s\n", what, ms.first, ms.second,
                ms.first < 20 ? "" : "  TOO SLOW");
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TempProgramFolder folder;
    UseBand(1);
    ModInitData::NewDefaultData();
    FillEveryChannel(41000000);
    for (int i = 0; i < kChannelSlots; ++i)
        Codeplug::ChannelTable[i].DecodeCtcss = Integer((i + 7) % 51);

    QByteArray csv;
    Report("Export, 203 channels",
           Time([&] { csv = ChannelCsv::ExportChannels(Codeplug::ChannelTable, Codeplug::ChannelCount); }));
    Report("Import of the unedited export, 203 channels", Time([&] {
               ChannelCsv::ImportChannels(csv, Codeplug::ChannelTable, Codeplug::ChannelCount,
                                          ChannelCsv::ImportMode::Replace);
           }));
    // Every channel new: each row is parsed and judged in full.
    ChannelTableArray empty{};
    Report("Import into an empty table, 203 channels", Time([&] {
               const auto r = ChannelCsv::ImportChannels(csv, empty, 0, ChannelCsv::ImportMode::Merge);
               if (!r.Accepted())
                   std::printf("refused: %s\n", qPrintable(r.Problems.value(0)));
           }));
    return 0;
}
