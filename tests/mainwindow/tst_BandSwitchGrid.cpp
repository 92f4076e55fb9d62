// The channel grid after the band changes under it (the band dialog, undo, redo): the narrow
// band shows channels 1 to 80 and no bandwidth or power column, and the grid's current cell is
// one it shows, so Enter and the grid's keys never reach a channel the band does not have.
#include "core/ModFreDataFun.h"
#include "core/ModMain.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/FrmCHEdit.h"
#include "mainwindow/FrmModel.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
using BandChange = std::function<void(frmMain*)>;

// Band and Model..., the band chosen and the warning confirmed.
void ChooseBand(frmMain* w, int band) {
    WhenModal<FrmModel>([band](FrmModel* d) {
        d->Combo1[1]->setCurrentIndex(band);
        QTest::mouseClick(d->CommandOK, Qt::LeftButton);
    });
    ScriptedMessages warning{{ModMain::CommMessageTable.FreqClearWarning[ModMain::LanguageIndex]}};
    w->MnuModelInfo->trigger();
}
} // namespace

class tst_BandSwitchGrid : public QObject {
    Q_OBJECT
    std::unique_ptr<TempProgramAndSettingsFolder> folder;

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { folder = std::make_unique<TempProgramAndSettingsFolder>(); }
    void cleanup() { folder.reset(); }

    // Each change starts in the wide band on row 161's power cell and ends in the narrow band.
    void currentCellStaysShown_data() {
        QTest::addColumn<BandChange>("toNarrow");
        QTest::newRow("band dialog") << BandChange([](frmMain* w) { ChooseBand(w, 0); });
        QTest::newRow("redo") << BandChange([](frmMain* w) {
            ChooseBand(w, 0);
            w->Edit->mnuEditUndo->trigger();
            w->SetGridCell(0, 161, 7);
            w->Edit->mnuEditRedo->trigger();
        });
    }
    void currentCellStaysShown() {
        QFETCH(BandChange, toNarrow);
        const std::unique_ptr<frmMain> w = NewDocumentWindow(1);
        QTableWidget* grid = w->MSFlexGrid1[0];
        w->SetGridCell(0, 161, 7);
        toNarrow(w.get());
        QCOMPARE(int(ModMain::BandIndex), 0);
        QVERIFY(w->GridRow(0) >= 1 && w->GridRow(0) <= 80);
        QVERIFY(!grid->isRowHidden(grid->currentRow()));
        QVERIFY(!grid->isColumnHidden(grid->currentColumn()));
        for (const QModelIndex& index : grid->selectionModel()->selectedIndexes())
            QVERIFY(!grid->isRowHidden(index.row()));

        // Enter opens the editor of the row shown as current.
        int edited = 0;
        WhenModal<FrmCHEdit>([&edited](FrmCHEdit* d) {
            edited = ModMain::CurrentChannelNumber;
            d->reject();
        });
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(edited, w->GridRow(0));
    }
};

QTEST_MAIN(tst_BandSwitchGrid)
#include "tst_BandSwitchGrid.moc"
