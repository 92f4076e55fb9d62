// The main window: the lists as the document shows them, and its frame (menus, tree, tool and status bars,
// placement, typing over the lists).
#include "core/CodeplugText.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "mainwindow/FrmCHEdit.h"
#include "mainwindow/frmMain.h"
#include "platform/UserSettingsStore.h"
#include "settings/ModTestData.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {

// Looks at only the first top-level item and its direct children, matching the key kept in column
// 0 under Qt::UserRole. It returns nullptr when the tree is empty or nothing matches, so deeper
// nodes are never found.
QTreeWidgetItem* treeNode(frmMain& w, const QString& key) {
    QTreeWidgetItem* root = w.tvTreeView->topLevelItem(0);
    if (root && root->data(0, Qt::UserRole).toString() == key)
        return root;
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->data(0, Qt::UserRole).toString() == key)
            return root->child(i);
    return nullptr;
}

} // namespace

// Each test function runs between StartTest and EndTest and builds its own window through
// makeWindow. A global that a test sets before makeWindow is therefore read by that window alone.
class tst_frmMain : public MainWindowTestCase {
    Q_OBJECT

private slots:
    // Test mode sends QStandardPaths to test-only locations, so whatever the windows store goes
    // there and not into the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    // ------------------------------------------------------------ list display

    void captionAndLabels() {
        // CellText takes a grid, a row and a column, with row 0 as the header and column 0 as the
        // row labels. Channel rows 1 to 200 carry their numbers and 201 and 203 carry names. The
        // FM grid (2) numbers rows up to 99 and names row 100. Header 8 holds two texts joined by
        // CRLF.
        auto w = makeWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("KM290Q[KM290Q:") + ModMain::BandText +
                                       QStringLiteral("][") + ModFunLang::GetLangText(2012) +
                                       QStringLiteral(":new.dat]"));
        QCOMPARE(w->CellText(0, 1, 0), QStringLiteral("1"));
        QCOMPARE(w->CellText(0, 200, 0), QStringLiteral("200"));
        QCOMPARE(w->CellText(0, 201, 0), QStringLiteral("VFO1"));
        QCOMPARE(w->CellText(0, 203, 0), QStringLiteral("TRF"));
        QCOMPARE(w->CellText(2, 99, 0), QStringLiteral("99"));
        QCOMPARE(w->CellText(2, 100, 0), QStringLiteral("VFO"));
        QCOMPARE(w->CellText(0, 0, 1), ModFunLang::GetLangText(1101));
        QCOMPARE(w->CellText(0, 0, 8),
                 ModFunLang::GetLangText(1107) + "\r\n" + ModFunLang::GetLangText(1112));
        QCOMPARE(w->CellText(2, 0, 0), QStringLiteral("ID"));
    }

    // The printed grid has the rows and columns the window shows, with the same texts: each
    // shown row that holds a channel, each shown column, blank cells left out on both sides.
    void gridLinesAsTheGridShows_data() {
        // Each row pairs a band with a language, so both grid layouts and both text tables get
        // compared with the printed lines.
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("language");
        QTest::newRow("narrow band") << 0 << 1;
        QTest::newRow("wide band, Chinese") << 1 << 2;
    }
    void gridLinesAsTheGridShows() {
        QFETCH(int, band);
        QFETCH(int, language);
        UseBand(band);
        ModFunLang::UseLanguage(language);
        ModInitData::NewDefaultData();
        // A copy of the first channel is added as number 150 with other power and decode values.
        // Its slot is the old count, because the increment is a post-increment.
        ChannelRecord extra = Codeplug::ChannelTable[0];
        extra.ChannelNo = 150;
        extra.Power = 2;
        extra.DecodeType = 2;
        Codeplug::ChannelTable[size_t(Codeplug::ChannelCount++)] = extra;
        // The inner double space and the trailing spaces check that the printed name and the shown
        // name agree once runs of spaces are collapsed.
        Codeplug::ChannelTable[0].Name = QStringLiteral("A B  ");
        auto w = makeWindow();
        const QTableWidget* grid = w->MSFlexGrid1[0];
        // Joining the cells and calling simplified() collapses every run of whitespace. Blank
        // cells and column padding then drop out, so only the order of the texts is compared.
        const auto words = [](const QStringList& cells) { return cells.join(QLatin1Char(' ')).simplified(); };
        QStringList shown;
        // The loop runs to rowCount inclusive because CellText row r is table row r-1. Row 0, the
        // header, is always kept. A data row is skipped when it is hidden or column 1 is empty,
        // meaning no channel is there.
        for (int row = 0; row <= grid->rowCount(); ++row) {
            if (row > 0 && (grid->isRowHidden(row - 1) || w->CellText(0, row, 1).isEmpty()))
                continue;
            QStringList cells;
            // Column 0, the row label, is always kept, and column c is kept only if table column
            // c-1 is shown.
            for (int col = 0; col <= grid->columnCount(); ++col)
                if (col == 0 || !grid->isColumnHidden(col - 1))
                    cells << w->CellText(0, row, col).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            shown << words(cells);
        }
        QStringList printed;
        for (const QString& line : CodeplugText::ChannelGridLines())
            printed << words({line});
        QCOMPARE(printed, shown);
        // The line count stops both lists from matching merely by both being short: 3 lines in the
        // narrow band, 7 in the wide one.
        QCOMPARE(printed.size(), band == 0 ? 3 : 7);
    }

    // The window shows before the toolbar takes its icons and the in-place boxes their font:
    // both are in place by the time the user sees them.
    void toolbarIconsAndEditorFontAfterFirstShow() {
        auto w = makeWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // QIcon has no equality test, so two icons are compared as the images they render at
        // 24×24.
        const auto image = [](const QIcon& icon) { return icon.pixmap(QSize(24, 24)).toImage(); };
        // The icons arrive only after the first show, so the check polls until one is set rather
        // than reading it at once.
        QTRY_VERIFY(!w->TNewFile->icon().isNull());
        QCOMPARE(image(w->TNewFile->icon()), image(w->style()->standardIcon(QStyle::SP_FileIcon)));
        QCOMPARE(image(w->TTest->icon()), image(w->style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
        // Every toolbar entry except a separator must carry an icon.
        for (QAction* action : w->tbToolBar->actions())
            QVERIFY(action->isSeparator() || !action->icon().isNull());
        for (int g : {1, 2}) {
            QLineEdit* edit = g == 1 ? w->Text1 : w->Text2;
            // Each in-place box is checked together with its own grid (Text1 with grid 1, Text2
            // with grid 2), with both shown as they would be while editing.
            w->MSFlexGrid1[g]->show();
            edit->show();
            QCOMPARE(edit->font().family(), QStringLiteral("Arial"));
            QCOMPARE(edit->font().pointSize(), 9);
        }
    }

    // Every grid, shown or not, carries the header colours and the light band on every other
    // row, also after the list is shown again.
    void gridColours() {
        auto w = makeWindow();
        w->ShowListByData();
        // The two headers use different blues for their text. Table row 1 carries the light band
        // as far as the last column, and rows 0 and 2 have no brush, which proves the alternation.
        for (QTableWidget* grid : w->MSFlexGrid1) {
            QCOMPARE(grid->horizontalHeader()->palette().color(QPalette::ButtonText), QColor(0, 0, 155));
            QCOMPARE(grid->verticalHeader()->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
            QCOMPARE(grid->item(0, 0)->background().style(), Qt::NoBrush);
            QCOMPARE(grid->item(1, grid->columnCount() - 1)->background().color(), QColor(250, 250, 240));
            QCOMPARE(grid->item(2, 0)->background().style(), Qt::NoBrush);
        }
    }

    void channelRowsFollowTheTable() {
        // Setting the count to zero first hides every default channel, so only the two records
        // below fill the grid.
        Codeplug::ChannelCount = 0;
        ChannelRecord shown;
        shown.ChannelNo = 7;
        shown.Used = 1;
        // The cell reads the nine stored digits 047650000 as 476.50000: the leading zero is
        // dropped and the point goes after the next three digits.
        shown.RxFreq = QStringLiteral("047650000");
        shown.Name = QStringLiteral("AB   ");
        shown.EncodeType = 1;
        shown.EncodeCtcss = 60; // out of range: shown as the first tone, left alone in the document
        // A copy with Used set to 0 keeps its row, number 8, but leaves the frequency cell blank.
        ChannelRecord unused = shown;
        unused.ChannelNo = 8;
        unused.Used = 0;
        Codeplug::ChannelTable[0] = shown;
        Codeplug::ChannelTable[1] = unused;
        Codeplug::ChannelCount = 2;
        auto w = makeWindow();
        // The grid row is the record's ChannelNo (7), not its index in the table (0).
        QCOMPARE(w->CellText(0, 7, 1), QStringLiteral("476.50000"));
        QCOMPARE(w->CellText(0, 7, 3), QStringLiteral("AB"));
        QCOMPARE(w->CellText(0, 7, 9), w->ComboCTCSS->itemText(0));
        QCOMPARE(w->CellText(0, 8, 1), QString());
        // Showing the out-of-range tone never writes back, so the table still holds 60.
        QCOMPARE(Codeplug::ChannelTable[0].EncodeCtcss, Integer(60));
    }

    void bandView() {
        auto w = makeWindow();
        QTableWidget* grid = w->MSFlexGrid1[0];
        // isRowHidden takes table rows, which are the shown row numbers minus one. In the window's
        // starting band, rows past 80 and columns 5 and 7 are hidden.
        QVERIFY(grid->isRowHidden(81 - 1));
        QVERIFY(!grid->isRowHidden(80 - 1));
        QVERIFY(grid->isColumnHidden(5 - 1));
        QVERIFY(grid->isColumnHidden(7 - 1));
        // Changing BandIndex takes effect only when ShowListByData lays the grid out again. Rows
        // up to 203 then show, and columns 4 and 10 are hidden instead of 5 and 7.
        ModMain::BandIndex = 1;
        w->ShowListByData();
        QVERIFY(!grid->isRowHidden(203 - 1));
        QVERIFY(!grid->isColumnHidden(5 - 1));
        QVERIFY(!grid->isColumnHidden(7 - 1));
        QVERIFY(grid->isColumnHidden(4 - 1));
        QVERIFY(grid->isColumnHidden(10 - 1));
    }

    void fmRowsShowTheirEntry() {
        // Every FM entry is cleared, then entries 0 and 99 are filled. Entry i shows on row i+1,
        // so row 2 must stay blank.
        auto& fm = Codeplug::DataHeaderMain.FmChannels;
        for (auto& e : fm)
            e.InUse = 0;
        fm[0].InUse = 1;
        fm[0].FmFreq = QStringLiteral("01000000");
        fm[0].FmScan = 1;
        fm[99].InUse = 1;
        fm[99].FmFreq = QStringLiteral("00880000");
        // A scan value past the combo's items falls back to item 0, while 1 shows item 1. The
        // frequency digits 01000000 and 00880000 read as 100.00 and 88.00.
        fm[99].FmScan = 7; // outside the list: the first item
        auto w = makeWindow();
        QCOMPARE(w->CellText(2, 1, 1), QStringLiteral("100.00"));
        QCOMPARE(w->CellText(2, 1, 2), w->ComboRScan->itemText(1));
        QCOMPARE(w->CellText(2, 2, 1), QString());
        QCOMPARE(w->CellText(2, 100, 1), QStringLiteral("88.00"));
        QCOMPARE(w->CellText(2, 100, 2), w->ComboRScan->itemText(0));
    }

    void dcsAndCtcssLists() {
        auto w = makeWindow();
        QCOMPARE(w->ComboCTCSS->count(), 51);
        QCOMPARE(w->ComboCTCSS->itemText(50), QStringLiteral("254.1"));
        // The DCS list counts in octal: 512 = 8³ codes from 000N to 777N. Index 83 is 1·64 + 2·8 +
        // 3, which gives 123N.
        QCOMPARE(w->ComboDCS->count(), 512);
        QCOMPARE(w->ComboDCS->itemText(0), QStringLiteral("000N"));
        QCOMPARE(w->ComboDCS->itemText(83), QStringLiteral("123N"));
        QCOMPARE(w->ComboDCS->itemText(511), QStringLiteral("777N"));
    }

    // ------------------------------------------------------------ frame

    void menuVisibility_data() {
        // Each row sets factory mode and the three tone flags together: all off, or all on.
        QTest::addColumn<bool>("factory");
        QTest::addColumn<bool>("flags");
        QTest::newRow("plain") << false << false;
        QTest::newRow("factory and flags") << true << true;
    }

    void menuVisibility() {
        QFETCH(bool, factory);
        QFETCH(bool, flags);
        // The globals are set before makeWindow and reset right after it. The checks then pass
        // only if the window fixed its menus while being built, and later tests start with the
        // flags at zero.
        ModTestData::FactoryMode = factory ? -1 : 0;
        ModMain::ShowFiveToneFlag = ModMain::ShowTwoToneFlag = ModMain::ShowDtmfFlag = flags ? 1 : 0;
        auto w = makeWindow();
        ModTestData::FactoryMode = 0;
        ModMain::ShowFiveToneFlag = ModMain::ShowTwoToneFlag = ModMain::ShowDtmfFlag = 0;
        QCOMPARE(w->MnuHelpAutoTest->isVisible(), factory);
        QCOMPARE(w->MnuView5Tone->isVisible(), flags);
        QCOMPARE(w->MnuView2Tone->isVisible(), flags);
        QCOMPARE(w->MnuViewDTMF->isVisible(), flags);
        // These actions stay hidden in both modes. QVERIFY2 names the one that fails.
        for (QAction* hidden : {w->mnuFileBar0, w->mnuFilePrint, w->MnuViewRadio, w->MnuViewScan,
                                w->MnuViewAlert, w->MnuViewToneTip, w->MnuCommBook, w->mnuTestData,
                                w->mnuProReadReset, w->mnuProWriteReset, w->MnuHelpContent, w->TTest})
            QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
        QVERIFY(w->MnuViewToolBar->isChecked());
        QVERIFY(w->MnuViewStatusBar->isChecked());
        // Node N14 appears only while the test data node is switched on, and switching it on also
        // shows mnuTestData.
        QVERIFY(!treeNode(*w, QStringLiteral("N14")));
        w->ShowTestDataNode(1);
        QVERIFY(treeNode(*w, QStringLiteral("N14")));
        QVERIFY(w->mnuTestData->isVisible());
        w->ShowTestDataNode(0);
        QVERIFY(!treeNode(*w, QStringLiteral("N14")));
        // The debug switch's node survives the tree being rebuilt for a language change.
        w->TTest->trigger();
        w->Form_ReLoad();
        QVERIFY(treeNode(*w, QStringLiteral("N14")));
        w->TTest->trigger();
        QVERIFY(!treeNode(*w, QStringLiteral("N14")));
    }

    void splitterLimits() {
        auto w = makeWindow();
        w->resize(1000, 700);
        QSplitter* splitter = w->imgSplitter;
        // A drag past half the window stops at half; at the left the tree keeps a sliver.
        splitter->setSizes({900, 100});
        emit splitter->splitterMoved(900, 1);
        QCOMPARE(splitter->sizes().value(0), 500);
        // SizeControls takes its width by reference and clamps it: -50 comes back as 2, and the
        // splitter follows.
        int x = -50;
        w->SizeControls(x);
        QCOMPARE(x, 2);
        QCOMPARE(splitter->sizes().value(0), 2);
        // The window is never narrower than 3000 twips.
        w->resize(50, 700);
        QCOMPARE(w->width(), 200);
    }

    void viewToggles() {
        auto w = makeWindow();
        // The bar actions are checkable: each trigger flips both the bar and the check mark, and a
        // second trigger brings the toolbar back.
        w->MnuViewToolBar->trigger();
        QVERIFY(!w->tbToolBar->isVisible());
        QVERIFY(!w->MnuViewToolBar->isChecked());
        w->MnuViewStatusBar->trigger();
        QVERIFY(!w->sbStatusBar->isVisible());
        w->MnuViewToolBar->trigger();
        QVERIFY(w->tbToolBar->isVisible());
        // Only the View menu switches the bars: no right-click menu over them.
        QVERIFY(!static_cast<QMainWindow*>(w.get())->createPopupMenu());
    }

    void languageSwitch() {
        auto w = makeWindow();
        // The English texts are read first. After the language table is switched to 2 (Chinese in
        // the data rows below), Form_ReLoad relabels menus, tree, tooltips, headers and title.
        // Each check reads the same text id again from the new table.
        const QString englishNew = w->mnuFileNew->text();
        QCOMPARE(englishNew, ModFunLang::GetLangText(1001));
        QCOMPARE(treeNode(*w, QStringLiteral("N4"))->text(0), ModFunLang::GetLangText(5021));
        QCOMPARE(w->TOpenFile->toolTip(), ModFunLang::GetLangText(1002));
        ModFunLang::UseLanguage(2);
        w->Form_ReLoad();
        QVERIFY(w->mnuFileNew->text() != englishNew);
        QCOMPARE(w->mnuFileNew->text(), ModFunLang::GetLangText(1001));
        QCOMPARE(w->mnuFile->menuAction()->text(), ModFunLang::GetLangText(1000));
        QCOMPARE(treeNode(*w, QStringLiteral("N4"))->text(0), ModFunLang::GetLangText(5021));
        QCOMPARE(w->TOpenFile->toolTip(), ModFunLang::GetLangText(1002));
        QCOMPARE(w->CellText(0, 0, 1), ModFunLang::GetLangText(1101));
        QVERIFY(w->windowTitle().contains(ModFunLang::GetLangText(2012)));
    }

    // Every node of the tree shows whole in either language, also after a switch.
    void treeFitsItsTexts_data() {
        // The second step switches to 3 - from, so the tests go 2 → 1 and 1 → 2.
        QTest::addColumn<int>("from");
        QTest::newRow("chinese to english") << 2;
        QTest::newRow("english to chinese") << 1;
    }
    void treeFitsItsTexts() {
        QFETCH(int, from);
        ModFunLang::UseLanguage(from);
        auto w = makeWindow();
        for (int step = 0; step < 2; ++step) {
            if (step == 1) {
                ModFunLang::UseLanguage(3 - from);
                w->Form_ReLoad();
            }
            // Posted events, such as resizes queued by the reload, are delivered first so the
            // viewport width is current.
            QCoreApplication::sendPostedEvents();
            QTreeWidget* tree = w->tvTreeView;
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                // Depth counts the item itself: a top-level item has depth 1 and one indentation
                // for its branch mark.
                int depth = 1;
                for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
                    ++depth;
                // The item view draws the text inside a margin on either side.
                const int margin =
                    tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
                // The width needed is indentation × depth plus the text's advance plus both
                // margins. For example, depth 2 at 20 px indentation, 100 px of text and 2 px
                // margins needs 40 + 100 + 4 = 144 px.
                const int needed = depth * tree->indentation() +
                                   tree->fontMetrics().horizontalAdvance((*it)->text(0)) + 2 * margin;
                QVERIFY2(needed <= tree->viewport()->width(), qPrintable((*it)->text(0)));
            }
        }
    }

    void placementSurvivesRestart() {
        {
            // Closing a normal window stores its size and position for the next window.
            auto w = makeWindow();
            w->resize(600, 500);
            w->move(40, 30);
            w->close();
        }
        {
            // Closed while minimised: the placement stays as stored before.
            auto w = makeWindow();
            w->move(300, 200);
            w->showMinimized();
            w->close();
        }
        auto again = makeWindow();
        QCOMPARE(again->size(), QSize(600, 500));
        QCOMPARE(again->pos(), QPoint(40, 30));
        QCOMPARE(folder->read(QStringLiteral("Setting.ini")), QByteArray(8, '\0'));
    }

    // The window, title bar and borders included, opens inside the screen's available area:
    // at the first start, and when it was kept on a larger screen or off this one.
    void placementFitsTheScreen_data() {
        // FitPlacement treats the size as the client area and the position as the frame's
        // top-left. It allows 16 px of frame across and 44 px down. A first start in 1024×768
        // therefore gets 1008×724, and "fits exactly" ends at 16 + 992 + 16 = 1024 and 44 + 680 +
        // 44 = 768.
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("kept");
        QTest::addColumn<QRect>("placement");
        const QRect xga(0, 0, 1024, 768);
        const QRect wxga(0, 0, 1280, 800);
        const QRect panel(0, 28, 1280, 772); // a panel across the top
        // Nothing kept: the whole screen was asked for.
        QTest::newRow("first start 1024x768") << xga << xga << QRect(0, 0, 1008, 724);
        QTest::newRow("first start 1280x800") << wxga << wxga << QRect(0, 0, 1264, 756);
        QTest::newRow("first start under a panel")
            << panel << QRect(0, 0, 1280, 772) << QRect(0, 28, 1264, 728);
        QTest::newRow("fits: kept as it is") << xga << QRect(40, 30, 900, 600) << QRect(40, 30, 900, 600);
        QTest::newRow("fits exactly") << xga << QRect(16, 44, 992, 680) << QRect(16, 44, 992, 680);
        // A kept size above the maximum is cut to 1008×724, and the rectangle is moved to the
        // corner.
        QTest::newRow("kept on 1280x800, now 1024x768")
            << xga << QRect(100, 20, 1264, 756) << QRect(0, 0, 1008, 724);
        // The size is kept and the position pulled in: x = 1024 - 16 - 800 = 208 and y = 768 - 44
        // - 400 = 324.
        QTest::newRow("moved back, size kept")
            << xga << QRect(600, 500, 800, 400) << QRect(208, 324, 800, 400);
        // A negative position is raised to the area's edge. Past the right edge, x becomes 1280 -
        // 16 - 700 = 564, and y = 100 stays because 100 + 500 + 44 ≤ 800.
        QTest::newRow("left of the screen") << wxga << QRect(-300, -50, 800, 400) << QRect(0, 0, 800, 400);
        QTest::newRow("on a second screen gone")
            << wxga << QRect(1500, 100, 700, 500) << QRect(564, 100, 700, 500);
    }
    void placementFitsTheScreen() {
        QFETCH(QRect, available);
        QFETCH(QRect, kept);
        QFETCH(QRect, placement);
        QCOMPARE(frmMain::FitPlacement(kept, available), placement);
    }

    void placementKeptOnALargerScreen() {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // The stored placement is written under the same application and section the window reads
        // from. It is 400 px wider and 300 px taller than the real screen's available area.
        for (const auto& [key, value] : {std::pair{"MainLeft", 200},
                                         {"MainTop", 150},
                                         {"MainWidth", available.width() + 400},
                                         {"MainHeight", available.height() + 300}})
            UserSettingsStore::saveSetting(QStringLiteral("KM290Q"), QStringLiteral("Settings"),
                                           QLatin1String(key), QString::number(value));
        auto w = makeWindow();
        const QRect frame = w->frameGeometry();
        QVERIFY2(available.contains(frame), qPrintable(QDebug::toString(frame)));
        // The window ends up at the largest size FitPlacement allows on this screen, as if the
        // whole screen had been asked for.
        QCOMPARE(w->size(), frmMain::FitPlacement(QRect(0, 0, 99999, 99999), available).size());
    }

    // Typing into a list moves nothing: no list of the window looks for the typed text. Enter
    // on the channel list then opens the channel that was current.
    void typingMovesNoList_data() {
        QTest::addColumn<QString>("list");
        QTest::newRow("channel list") << "MSFlexGrid1_0";
        QTest::newRow("FM list") << "MSFlexGrid1_2";
        QTest::newRow("tree") << "tvTreeView";
    }

    void typingMovesNoList() {
        QFETCH(QString, list);
        // Two FM entries are filled so the FM list has a second row whose first letter can be
        // typed.
        auto& fm = Codeplug::DataHeaderMain.FmChannels;
        for (int i : {0, 1}) {
            fm[size_t(i)].InUse = 1;
            fm[size_t(i)].FmFreq = QStringLiteral("00880000");
        }
        auto w = makeWindow();
        auto* view = w->findChild<QAbstractItemView*>(list);
        QVERIFY(view);
        view->show();
        const QModelIndex first = view->model()->index(0, 0);
        // Typed: the first character of another item.
        const QModelIndex other = list == QLatin1String("tvTreeView") ? view->model()->index(1, 0, first)
                                                                      : view->model()->index(1, 0);
        const QString text = other.data().toString();
        QVERIFY(!text.isEmpty());
        view->setCurrentIndex(first);
        // Typing the first character of another item would make keyboard search jump to it, so the
        // current index must stay on the first item.
        QTest::keyClick(view, text.at(0).toLatin1());
        QCOMPARE(view->currentIndex(), first);
        // Only the channel list goes on to the Enter check.
        if (view != w->MSFlexGrid1[0])
            return;
        QString opened;
        // A zero-delay timer runs inside the modal dialog's own event loop once the dialog is up.
        // It records the dialog's class and closes it, so the key click can return.
        QTimer::singleShot(0, [&opened] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                opened = dialog->metaObject()->className();
                dialog->close();
            }
        });
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(opened, QStringLiteral("FrmCHEdit"));
        // Enter on the first channel row sets channel 1 as the current one.
        QCOMPARE(ModMain::CurrentChannelNumber, Integer(1));
    }

    void editorOpensOnTheCurrentChannel_data() {
        QTest::addColumn<int>("how"); // 0 double click, 1 Enter, 2 the edit menu before any click
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::newRow("double click") << 0 << 201 << 3;
        QTest::newRow("Enter") << 1 << 201 << 3;
        QTest::newRow("edit menu on the first cell") << 2 << 1 << 1;
    }

    void editorOpensOnTheCurrentChannel() {
        QFETCH(int, how);
        QFETCH(int, row);
        QFETCH(int, col);
        // The wide band is used so row 201 is shown, as the first two data rows need.
        ModMain::BandIndex = 1;
        auto w = makeWindow();
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                opened = dialog->metaObject()->className();
                dialog->close();
            }
        });
        // The edit menu is triggered before any cell has been chosen, so the editor must open on
        // the starting cell, row 1 and column 1.
        if (how == 2) {
            w->mnuEditCH->trigger();
        } else {
            // SetGridCell makes the cell current. A double click is then simulated by calling the
            // handler directly, while Enter goes through a real key event.
            w->SetGridCell(0, row, col);
            if (how == 1)
                QTest::keyClick(w->MSFlexGrid1[0], Qt::Key_Return);
            else
                w->MSFlexGrid1_DblClick(0);
        }
        QCOMPARE(opened, QStringLiteral("FrmCHEdit"));
        QCOMPARE(ModMain::CurrentChannelNumber, Integer(row));
        // Whichever way the editor is opened, it records both the channel and the column that were
        // current.
        QCOMPARE(ModMain::GridEditCol, col);
    }
};

QTEST_MAIN(tst_frmMain)
#include "tst_frmMain.moc"
