// Times opening each signalling dialog: built, lists filled, the data shown and the first
// paint done. Run by hand on a release build; each dialog has one row in the openers table.
#include "core/Codeplug.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "signalling/Frm2Tone.h"
#include "signalling/Frm5Tone.h"
#include "signalling/FrmDTMF.h"
#include "signalling/FrmDTMFSpecial.h"
#include "signalling/FrmSpecial.h"
#include "signalling/FrmToneTips.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The time this thread ran: on a busy machine the wall time also counts other programs.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Opener {
    const char* name;
    // Builds the dialog as its menu entry or parent would (the parent, when it needs one,
    // is built beforehand and not timed).
    std::function<std::unique_ptr<QDialog>()> open;
};

// A codeplug with every DTMF, 2-tone and 5-tone code in use, so each box and row has something
// to show.
void FillSignalling() {
    DtmfData& d = Codeplug::SettingsMain.Dtmf;
    for (int i = 0; i < 16; ++i)
        d.CodeMemory[size_t(i)] = {QStringLiteral("%1AE000").arg(100 + i).leftJustified(24), 7};
    d.PttIdBegin = {QStringLiteral("123F").leftJustified(24), 4};
    d.KillCode = {QStringLiteral("99E1").leftJustified(14), 4};
    FiveToneData& f = Codeplug::SettingsMain.FiveTone;
    f.OwnId = QStringLiteral("54321 ");
    // Plain codes, message calls and own-ID calls in turn.
    const QStringList kinds{QStringLiteral("1E2%1"), QStringLiteral("E1123%1E4849"),
                            QStringLiteral("123%1D54321")};
    for (int i = 0; i < 100; ++i) {
        FiveToneCodeEntry& e = f.Codes[size_t(i)];
        e.EmptyFlag = 0;
        e.Code = kinds[i % 3].arg(i % 10 * 11, 2, 10, QLatin1Char('0')).leftJustified(40);
        e.CodeLength = Byte(e.Code.trimmed().size());
        e.StandardIndex = Byte(i % 14);
        e.Name = QStringLiteral("N%1").arg(i).leftJustified(7);
    }
    for (int i = 0; i < 32; ++i) {
        TwoToneEncodeEntry& e = Codeplug::SettingsMain.TwoTone.Entries[size_t(i)];
        e.EmptyFlag = 0;
        e.Tone1 = std::uint16_t(3000 + 100 * i);
        e.Count1 = TwoToneTimerCount(e.Tone1 / 10.0, 16);
        e.Tone2 = std::uint16_t(9000 + 100 * i);
        e.Count2 = TwoToneTimerCount(e.Tone2 / 10.0, 16);
        e.Name = FixedText(QStringLiteral("Call%1").arg(i), 7);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TempProgramFolder folder;
    ModMain::BandIndex = 1;
    ModInitData::NewDefaultData();
    SetChannelNumbers({1, 2, 3, 4, 5, 6, 7, 8});
    FillSignalling();

    FrmDTMF dtmfParent;
    Frm5Tone fiveToneParent;
    const std::vector<Opener> openers = {
        {"FrmDTMF", [] { return std::make_unique<FrmDTMF>(); }},
        {"FrmDTMFSpecial", [&dtmfParent] { return std::make_unique<FrmDTMFSpecial>(&dtmfParent); }},
        {"FrmToneTips", [] { return std::make_unique<FrmToneTips>(); }},
        {"Frm5Tone", [] { return std::make_unique<Frm5Tone>(); }},
        {"FrmSpecial", [&fiveToneParent] { return std::make_unique<FrmSpecial>(&fiveToneParent); }},
        {"Frm2Tone", [] { return std::make_unique<Frm2Tone>(); }},
    };

    std::printf("%-16s %12s %12s %12s %14s\n", "dialog", "median ms", "min ms", "max ms", "thread CPU ms");
    for (const Opener& opener : openers) {
        std::vector<double> ms;
        std::vector<double> cpu;
        for (int run = 0; run < 40; ++run) {
            QElapsedTimer t;
            const double cpuStart = ThreadCpuMs();
            t.start();
            std::unique_ptr<QDialog> dialog = opener.open();
            dialog->show();
            app.processEvents(); // the first paint
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            cpu.push_back(ThreadCpuMs() - cpuStart);
            dialog->reject();
        }
        std::sort(ms.begin(), ms.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf("%-16s %12.2f %12.2f %12.2f %14.2f\n", opener.name, ms[ms.size() / 2], ms.front(),
                    ms.back(), cpu[cpu.size() / 2]);
    }
    return 0;
}
