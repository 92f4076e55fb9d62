// Times frmMain::ShowListByData on a full channel table (203 channels). Run by hand.
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "mainwindow/frmMain.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
// The time this thread ran: on a busy machine the wall time also counts other programs.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TempProgramFolder folder;
    ModMain::InitCommMessages();
    ModMain::BandIndex = 1; // every row and column visible
    ModInitData::NewDefaultData();
    FillEveryChannel(40000000);
    for (int i = 0; i < kChannelSlots; ++i)
        Codeplug::ChannelTable[i].OptSignal = Integer(i % 4);
    frmMain w;
    w.show();
    app.processEvents();
    // Two tables in turn, so every cell changes at each refresh; then the same table again.
    const ChannelTableArray first = Codeplug::ChannelTable;
    ChannelTableArray second = first;
    for (ChannelRecord& r : second) {
        r.RxFreq = QStringLiteral("047%1").arg(r.ChannelNo, 6, 10, QLatin1Char('0'));
        r.Name = QStringLiteral("X%1").arg(r.ChannelNo, 4, 10, QLatin1Char('0'));
        r.ScanAdd = 0;
        r.Power = 2;
        r.EncodeType = r.DecodeType = 2;
        r.OptSignal = 0;
    }
    for (const bool alternate : {true, false}) {
        std::vector<double> ms;
        std::vector<double> cpu;
        for (int run = 0; run < 60; ++run) {
            if (alternate)
                Codeplug::ChannelTable = run % 2 ? second : first;
            QElapsedTimer t;
            const double cpuStart = ThreadCpuMs();
            t.start();
            w.ShowListByData();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            cpu.push_back(ThreadCpuMs() - cpuStart);
            app.processEvents(); // the repaint the refresh caused
        }
        std::sort(ms.begin(), ms.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf("ShowListByData, 203 channels, %s: wall median %.3f ms (min %.3f, max %.3f), "
                    "thread CPU median %.3f ms (%zu runs)\n",
                    alternate ? "every cell changing" : "same table again", ms[ms.size() / 2], ms.front(),
                    ms.back(), cpu[cpu.size() / 2], ms.size());
    }
    return 0;
}
