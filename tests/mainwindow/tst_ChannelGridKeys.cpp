// The channel grid as a user drives it: after the band changes under it (the band dialog,
// undo, redo) the grid's current cell is one the band shows, so Enter and the grid's keys never
// reach a channel the band does not have; the Edit commands on its rows refuse in the chosen
// language, naming the channels concerned, and change nothing.
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/FrmCHEdit.h"
#include "mainwindow/FrmModel.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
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

class tst_ChannelGridKeys : public FolderPerTest {
    Q_OBJECT

private slots:
    void init() { NewFolder(); }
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

    // Ctrl+A in the narrow band takes the rows it shows: copied and pasted back on row 1, the
    // channels come back as they were, without the special channels the band does not show.
    void selectAllTakesTheShownRows() {
        const std::unique_ptr<frmMain> w = NewDocumentWindow(0);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTableWidget* grid = w->MSFlexGrid1[0];
        grid->setFocus();
        const QByteArray before = ModPreFile::DataFileBytes();
        w->SetGridCell(0, 1, 1);
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
        const QStringList lines =
            QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[1].startsWith(QStringLiteral("1\t")) && lines[2].startsWith(QStringLiteral("2\t")));
        const QRect row1 = grid->visualRect(grid->model()->index(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row1.center());
        QTest::keyClick(grid, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(ModPreFile::DataFileBytes(), before);
        QCOMPARE(w->CellText(0, 3, 1), QString());
    }

    // The new document's normal channels are 1 and 2: deleting or cutting both is refused.
    void everyNormalChannelSelected_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("message");
        const QString english = QStringLiteral(
            "Leave at least one normal channel! The selection holds every normal channel (1, 2).");
        const QString chinese =
            QStringLiteral("请至少保留一个普通信道！所选的行包含了全部普通信道（1, 2）。");
        QTest::newRow("delete, English") << 1 << QKeySequence(Qt::Key_Delete) << english;
        QTest::newRow("cut, English") << 1 << QKeySequence(Qt::SHIFT | Qt::Key_Delete) << english;
        QTest::newRow("delete, Chinese") << 2 << QKeySequence(Qt::Key_Delete) << chinese;
        QTest::newRow("cut, Chinese") << 2 << QKeySequence(Qt::SHIFT | Qt::Key_Delete) << chinese;
    }
    void everyNormalChannelSelected() {
        QFETCH(int, language);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, message);
        const std::unique_ptr<frmMain> window = NewDocumentWindow(1);
        frmMain& w = *window;
        ModFunLang::UseLanguage(language);
        w.Form_ReLoad();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTableWidget* grid = w.MSFlexGrid1[0];
        grid->setFocus();
        const QByteArray before = ModPreFile::DataFileBytes();
        w.SetGridCell(0, 1, 1);
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        {
            ScriptedMessages script{{message}};
            QTest::keyClick(grid, Qt::Key(keys[0].key()), keys[0].keyboardModifiers());
        }
        QCOMPARE(ModPreFile::DataFileBytes(), before);
        QCOMPARE(w.CellText(0, 2, 1), w.CellText(0, 1, 1));
        QVERIFY(!w.CellText(0, 1, 1).isEmpty());
    }
};

QTEST_MAIN(tst_ChannelGridKeys)
#include "tst_ChannelGridKeys.moc"
