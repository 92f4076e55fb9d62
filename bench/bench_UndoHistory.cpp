// Times the largest undo steps (a paste of 200 channels through the window, and the same as a
// bare history step) and the memory 100 of them keep. Run by hand.
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "document/DocumentHistory.h"
#include "formats/csv/ChannelClipboard.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/frmMain.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

struct Times {
    std::vector<double> ms;
    void Add(const QElapsedTimer& t) { ms.push_back(double(t.nsecsElapsed()) / 1e6); }
    void Print(const char* what) {
        std::sort(ms.begin(), ms.end());
        std::printf("%-44s median %7.3f ms, max %7.3f ms (%zu runs)\n", what, ms[ms.size() / 2], ms.back(),
                    ms.size());
    }
};

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TempProgramFolder folder;
    ModMain::InitCommMessages();
    NewFullDocument(1, 44000000);
    frmMain w;
    w.show();
    app.processEvents();

    // Two clipboards of all 200 normal channels, pasted in turn over rows 1-200.
    QList<int> rows;
    for (int n = 1; n <= kNormalChannels; ++n)
        rows << n;
    const QString first = QString::fromUtf8(ChannelClipboard::CopyText(rows));
    ChangeEveryChannel(1);
    const QString second = QString::fromUtf8(ChannelClipboard::CopyText(rows));
    w.Edit->ResetHistory();

    Times paste, undo, redo;
    for (int run = 0; run < 40; ++run) {
        QGuiApplication::clipboard()->setText(run % 2 ? first : second);
        w.MSFlexGrid1[0]->setCurrentCell(0, 0);
        QElapsedTimer t;
        t.start();
        w.Edit->mnuEditPaste_Click();
        paste.Add(t);
        app.processEvents();
        t.start();
        w.Edit->mnuEditUndo_Click();
        undo.Add(t);
        app.processEvents();
        t.start();
        w.Edit->mnuEditRedo_Click();
        redo.Add(t);
        app.processEvents();
    }
    paste.Print("paste of 200 channels (read, store, redraw)");
    undo.Print("its undo (restore, redraw)");
    redo.Print("its redo (restore, redraw)");

    // The history's own share of the largest step, and what 100 of them keep.
    for (const bool fromRadio : {false, true}) {
        DocumentHistory history;
        history.Reset();
        const std::size_t heapBefore = HeapInUse();
        Times step, back;
        for (int i = 0; i < DocumentHistory::kMaxSteps; ++i) {
            ChangeEveryChannel(i + 2);
            if (fromRadio) {
                // A read makes what it read the saved copy too: both halves of the document change.
                ModPreFile::DataFileName = QStringLiteral("new.dat");
                ModPreFile::PrepareSavedCopy();
            }
            QElapsedTimer t;
            t.start();
            history.Record({4124});
            step.Add(t);
        }
        const double kept = double(history.Bytes()) / 1e6;
        const double heap = double(HeapInUse() - heapBefore) / 1e6;
        for (int i = 0; i < 40; ++i) {
            QElapsedTimer t;
            t.start();
            history.Undo();
            back.Add(t);
        }
        std::printf("\n%s\n", fromRadio
                                  ? "100 steps each changing all 200 channels and the saved copy (a read)"
                                  : "100 steps each changing all 200 channels (a paste)");
        step.Print("history step");
        back.Print("history undo");
        std::printf("%-44s %.2f MB counted, %.2f MB more heap in use\n", "kept", kept, heap);
    }
    return 0;
}
