// The main window's lists edited in place: the broadcast-FM list's editors and the grids' clipboard keys.
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "mainwindow/frmMain.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedMessages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

// Every test sets up the shared Codeplug entries it needs first and only then calls makeWindow, so
// the grids are filled from that data; init's StartTest and cleanup's EndTest run around each data
// row.
class tst_frmMainGridEdits : public MainWindowTestCase {
    Q_OBJECT

private slots:
    // With test mode on, QStandardPaths points its writable locations at test folders, so the
    // settings written by a test stay away from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    // ------------------------------------------------------------ FM list editing

    void fmCommit_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("othersInUse"); // entries 1..99 in use besides this row's
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // "#n": language text n
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("inUse");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("cell");
        // The stored text is the frequency in eight digits at four decimals, and the cell shows
        // two: 100.1 gives 1001000, padded to "01001000", shown as "100.10".
        QTest::newRow("value") << 5 << 1 << "100.1"
                               << "" << false << 1 << "01001000"
                               << "100.10";
        // Clearing an ordinary entry takes it out of use, fills FmFreq with eight spaces and
        // empties the cell.
        QTest::newRow("cleared") << 5 << 1 << ""
                                 << "" << false << 0 << "        "
                                 << "";
        // With othersInUse 0 the edited row is the only entry in use, so clearing it is refused
        // and the entry keeps 88.00.
        QTest::newRow("last one") << 5 << 0 << ""
                                  << "Leave at least one!" << true << 1 << "00880000"
                                  << "88.00";
        // Row 100 is the vfo entry: it may not be emptied even while entry 10 is also in use.
        QTest::newRow("vfo empty") << 100 << 1 << ""
                                   << "VFO can't be null!" << true << 1 << "00880000"
                                   << "88.00";
        QTest::newRow("vfo value") << 100 << 0 << "90"
                                   << "" << false << 1 << "00900000"
                                   << "90.00";
        // Above the band: the message, then the band's top is stored.
        QTest::newRow("above the band") << 5 << 1 << "120"
                                        << "#2001" << false << 1 << "01080000"
                                        << "108.00";
    }

    // Every entry is first set out of use with FFFFFFFF, then only the edited row holds 88.00 and,
    // when othersInUse is set, entry 10 holds 90.00.
    void fmCommit() {
        QFETCH(int, row);
        QFETCH(int, othersInUse);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, refused);
        QFETCH(int, inUse);
        QFETCH(QString, stored);
        QFETCH(QString, cell);
        auto& fm = Codeplug::DataHeaderMain.FmChannels;
        for (auto& e : fm) {
            e.InUse = 0;
            e.FmFreq = QStringLiteral("FFFFFFFF");
        }
        // Grid rows count from 1 and entries from 0, so row 5 is fm[4]; fm[9] is row 10 and never
        // one of the edited rows.
        fm[row - 1].InUse = 1;
        fm[row - 1].FmFreq = QStringLiteral("00880000");
        if (othersInUse) {
            fm[9].InUse = 1;
            fm[9].FmFreq = QStringLiteral("00900000");
        }
        auto w = makeWindow();
        w->tvTreeView_NodeClick(nullptr);
        // The grids are refilled from the entries just written, so the editor opens on "88.00".
        w->ShowListByData();
        // The grid is shown so the editor placed over its cell can report itself visible.
        w->MSFlexGrid1[2]->show();
        w->SetGridCell(2, row, 1);
        w->MSFlexGrid1_DblClick(2);
        QVERIFY(w->Text2->isVisible());
        QCOMPARE(w->Text2->text(), QStringLiteral("88.00"));
        w->Text2->clear();
        QTest::keyClicks(w->Text2, typed);
        {
            ScriptedMessages messages;
            // A message given as "#2001" is looked up as language text 2001 and is not compared
            // literally.
            if (message.startsWith(QLatin1Char('#')))
                messages.expect(ModFunLang::GetLangText(message.mid(1).toLong()));
            else if (!message.isEmpty())
                messages.expect(message);
            // Return commits the edit, and any expected message must appear inside this block.
            QTest::keyClick(w->Text2, Qt::Key_Return);
        }
        QCOMPARE(int(fm[row - 1].InUse), inUse);
        QCOMPARE(fm[row - 1].FmFreq, stored);
        // After a commit, FmNo always holds the grid row number, whether or not the value was
        // taken.
        QCOMPARE(fm[row - 1].FmNo, Integer(row));
        // A refused commit leaves the editor open with what was typed.
        QCOMPARE(w->Text2->isVisible(), refused);
        if (!refused) {
            QCOMPARE(w->CellText(2, row, 1), cell);
            // An accepted commit moves the cursor one row down; from row 100, the last, it goes
            // back to row 1.
            QCOMPARE(w->GridRow(2), row == 100 ? 1 : row + 1);
        }
    }

    // Leaving the editor without typing stores nothing, also where the cell cannot show the
    // entry as stored: no message, and the entry keeps its text.
    void fmEditorLeftUntouched_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("othersInUse");
        QTest::addColumn<QString>("stored");
        // These entries hold text the cell cannot show as stored (not digits, or 120.00 above the
        // band); the test compares whatever the cell shows instead of a fixed text.
        QTest::newRow("not a number") << 5 << 1 << "0088X000";
        QTest::newRow("not a number, the only one") << 5 << 0 << "0088X000";
        QTest::newRow("not a number, vfo") << 100 << 1 << "ABCDEFGH";
        QTest::newRow("above the band") << 5 << 1 << "01200000";
        QTest::newRow("valid") << 5 << 1 << "00880000";
    }

    void fmEditorLeftUntouched() {
        QFETCH(int, row);
        QFETCH(int, othersInUse);
        QFETCH(QString, stored);
        auto& fm = Codeplug::DataHeaderMain.FmChannels;
        for (auto& e : fm)
            e.InUse = 0;
        fm[row - 1].InUse = 1;
        fm[row - 1].FmFreq = stored;
        // With 0, entry 10 is out of use and this row is the only one in use, yet Return without
        // typing gives no "Leave at least one!" message.
        fm[9].InUse = othersInUse;
        auto w = makeWindow();
        w->MSFlexGrid1[2]->show();
        w->SetGridCell(2, row, 1);
        const QString shown = w->CellText(2, row, 1);
        w->MSFlexGrid1_DblClick(2);
        QVERIFY(w->Text2->isVisible());
        QCOMPARE(w->Text2->text(), shown);
        {
            ScriptedMessages none;
            QTest::keyClick(w->Text2, Qt::Key_Return);
        }
        QVERIFY(!w->Text2->isVisible());
        QCOMPARE(int(fm[row - 1].InUse), 1);
        QCOMPARE(fm[row - 1].FmFreq, stored);
        QCOMPARE(w->CellText(2, row, 1), shown);
    }

    void fmKeyFilter() {
        auto w = makeWindow();
        w->MSFlexGrid1[2]->show();
        w->SetGridCell(2, 3, 1);
        w->MSFlexGrid1_DblClick(2);
        w->Text2->clear();
        // The editor drops the letters and the minus sign, so "1a-0.5x" arrives as "10.5".
        QTest::keyClicks(w->Text2, "1a-0.5x");
        QCOMPARE(w->Text2->text(), QStringLiteral("10.5"));
        // The FM grid itself has no clipboard keys; in the editor Ctrl+C arms Ctrl+V, which
        // shows the stored entry again.
        QTest::keyClick(w->MSFlexGrid1[2], Qt::Key_C, Qt::ControlModifier);
        // Ctrl+C on the FM grid leaves its clipboard flag unset.
        QCOMPARE(int(Codeplug::GridRowClipboard[2]), 0);
        QTest::keyClick(w->Text2, Qt::Key_V, Qt::ControlModifier);
        // Ctrl+V before a Ctrl+C in the editor changes nothing.
        QCOMPARE(w->Text2->text(), QStringLiteral("10.5"));
        QTest::keyClick(w->Text2, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(Codeplug::GridRowClipboard[2]);
        QCOMPARE(w->Text2->text(), QStringLiteral("10.5"));
        QTest::keyClick(w->Text2, Qt::Key_V, Qt::ControlModifier);
        // Once armed, Ctrl+V replaces the typed "10.5" with the cell's stored text.
        QCOMPARE(w->Text2->text(), w->CellText(2, 3, 1));
    }

    // Esc in the frequency editor ends the edit: the cell and the entry keep what they held.
    // A key the editor leaves (an arrow key) does not move the list behind it.
    void fmEditorEscape() {
        auto& fm = Codeplug::DataHeaderMain.FmChannels;
        fm[4].InUse = 1;
        fm[4].FmFreq = QStringLiteral("00880000");
        auto w = makeWindow();
        w->MSFlexGrid1[2]->show();
        w->SetGridCell(2, 5, 1);
        w->MSFlexGrid1_DblClick(2);
        w->Text2->clear();
        QTest::keyClicks(w->Text2, "95");
        // Down is left by the editor but does not reach the grid, which stays on row 5 with the
        // editor open.
        QTest::keyClick(w->Text2, Qt::Key_Down);
        QCOMPARE(w->GridRow(2), 5);
        QVERIFY(w->Text2->isVisible());
        QTest::keyClick(w->Text2, Qt::Key_Escape);
        QVERIFY(!w->Text2->isVisible());
        QCOMPARE(w->CellText(2, 5, 1), QStringLiteral("88.00"));
        // Moving to another row after Esc still stores nothing in the entry.
        w->SetGridCell(2, 6, 1);
        QCOMPARE(int(fm[4].InUse), 1);
        QCOMPARE(fm[4].FmFreq, QStringLiteral("00880000"));
    }

    void fmValueEditor() {
        auto& fm = Codeplug::DataHeaderMain.FmChannels;
        fm[2].InUse = 1;
        fm[2].FmFreq = QStringLiteral("00900000");
        fm[2].FmScan = 0;
        fm[3].InUse = 0;
        auto w = makeWindow();
        w->MSFlexGrid1[2]->show();
        w->SetGridCell(2, 3, 2);
        w->MSFlexGrid1_DblClick(2);
        QVERIFY(w->ComboRScan->isVisible());
        w->ComboRScan->setCurrentIndex(1);
        // The handler is called directly after the index is set, as a click in the list would do.
        w->ComboRScan_Click();
        QCOMPARE(fm[2].FmScan, Integer(1));
        QCOMPARE(w->CellText(2, 3, 2), w->ComboRScan->itemText(1));
        QVERIFY(!w->ComboRScan->isVisible());
        // An entry not in use has no value cell, so no editor opens there.
        w->SetGridCell(2, 4, 2);
        w->MSFlexGrid1_DblClick(2);
        QVERIFY(!w->ComboRScan->isVisible());
    }

    // ------------------------------------------------------------ clipboard keys

    void clipboardKeys_data() {
        QTest::addColumn<int>("band");
        QTest::newRow("band 0") << 0;
        QTest::newRow("band 1 ignores them") << 1;
    }

    void clipboardKeys() {
        QFETCH(int, band);
        auto w = makeWindow();
        // The band is set after the window is built, so the same filled grid meets both bands.
        ModMain::BandIndex = Integer(band);
        QTableWidget* grid = w->MSFlexGrid1[0];
        const int before = Codeplug::ChannelCount;
        // Paste before any copy does nothing.
        w->SetGridCell(0, 10, 1);
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(int(Codeplug::ChannelCount), before);
        w->SetGridCell(0, 1, 1);
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        w->SetGridCell(0, 10, 1);
        // In band 0 this pastes a copy of channel 1 into row 10 and the count grows by one; in
        // band 1 neither changes.
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        if (band == 0) {
            QCOMPARE(int(Codeplug::ChannelCount), before + 1);
            QCOMPARE(w->CellText(0, 10, 1), w->CellText(0, 1, 1));
        } else {
            QCOMPARE(int(Codeplug::ChannelCount), before);
            QCOMPARE(w->CellText(0, 10, 1), QString());
        }
    }

    void deletingKeysRevalidateOptionChannels_data() {
        QTest::addColumn<bool>("paste");
        QTest::newRow("cut") << false;
        QTest::newRow("paste of an empty clipboard") << true;
    }

    void deletingKeysRevalidateOptionChannels() {
        QFETCH(bool, paste);
        auto w = makeWindow();
        // Channel 2 is the last normal channel; the options point at it.
        Codeplug::OptionsMain.OptionChannelNo1 = 1;
        Codeplug::OptionsMain.OptionChannelNo2 = 1;
        if (paste) {
            // Copying an absent channel empties the clipboard; pasting it deletes.
            w->SetGridCell(0, 10, 1);
            // Row 10 holds no channel, so this copy leaves an empty clipboard behind.
            QTest::keyClick(w->MSFlexGrid1[0], Qt::Key_C, Qt::ControlModifier);
        }
        w->SetGridCell(0, 2, 1);
        // Ctrl+X, or pasting the empty clipboard, removes channel 2, and both option channels that
        // pointed at it are set back to 0.
        QTest::keyClick(w->MSFlexGrid1[0], paste ? Qt::Key_V : Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!ModFreDataFun::ChannelExists(2));
        QCOMPARE(w->CellText(0, 2, 1), QString());
        QCOMPARE(Codeplug::OptionsMain.OptionChannelNo1, Integer(0));
        QCOMPARE(Codeplug::OptionsMain.OptionChannelNo2, Integer(0));
    }
};

QTEST_MAIN(tst_frmMainGridEdits)
#include "tst_frmMainGridEdits.moc"
