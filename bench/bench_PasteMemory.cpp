// The window's memory over many pastes of 200 rows: once the undo history is at its cap, each
// paste drops its oldest step, so the heap in use should stay flat. Prints the heap in use and
// what the history counts every 25 pastes. Run by hand, on a release build.
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "document/DocumentHistory.h"
#include "formats/csv/ChannelClipboard.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/frmMain.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QTableWidget>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

double HeapInUseMiB() {
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// Every normal channel changed, as the text the grid's Copy gives of all of them.
QString ChangedCopy(int round) {
    ChangeEveryChannel(round);
    QList<int> rows;
    for (int n = 1; n <= kNormalChannels; ++n)
        rows << n;
    return QString::fromUtf8(ChannelClipboard::CopyText(rows));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int pastes = argc > 1 ? std::atoi(argv[1]) : 300;
    TempProgramFolder folder;
    ModMain::InitCommMessages();
    NewFullDocument(1, 44000000);
    // Two clipboards that differ in every row, so each paste is a step of 200 channels.
    const QString copies[2] = {ChangedCopy(1), ChangedCopy(2)};
    ModInitData::NewDefaultData();
    FillEveryChannel(44000000);
    frmMain w;
    w.show();
    app.processEvents();
    w.Edit->ResetHistory();

    std::printf("%6s %14s %16s\n", "pastes", "heap (MiB)", "history (MB)");
    const double start = HeapInUseMiB();
    double atCap = 0;
    for (int paste = 1; paste <= pastes; ++paste) {
        QGuiApplication::clipboard()->setText(copies[paste % 2]);
        w.MSFlexGrid1[0]->setCurrentCell(0, 0);
        w.Edit->mnuEditPaste_Click();
        app.processEvents();
        if (paste == DocumentHistory::kMaxSteps)
            atCap = HeapInUseMiB();
        if (paste % 25 == 0 || paste == 1)
            std::printf("%6d %14.2f %16.2f\n", paste, HeapInUseMiB() - start,
                        double(w.Edit->History().Bytes()) / 1e6);
    }
    if (pastes > DocumentHistory::kMaxSteps)
        std::printf("after the cap (%d steps): %.1f KiB a paste\n", DocumentHistory::kMaxSteps,
                    (HeapInUseMiB() - atCap) * 1024.0 / (pastes - DocumentHistory::kMaxSteps));
    return 0;
}
