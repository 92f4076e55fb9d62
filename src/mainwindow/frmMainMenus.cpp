// The main window's menus, tool bar and navigation tree, and the commands that open the program's
// dialogs from them.
#include "mainwindow/frmMain.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/widgets/Module1.h"
#include "link/widgets/FrmComSet.h"
#include "mainwindow/CheckCommands.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/FrmBandChart.h"
#include "mainwindow/FrmCommuBook.h"
#include "mainwindow/FrmLanguage.h"
#include "mainwindow/FrmModel.h"
#include "mainwindow/PrintCommands.h"
#include "mainwindow/frmAbout.h"
#include "settings/FrmAlert.h"
#include "settings/FrmKey.h"
#include "settings/FrmOption.h"
#include "settings/FrmScan.h"
#include "settings/FrmTestData.h"
#include "settings/Frm_AutoTest.h"
#include "settings/Mod_AutoTest.h"
#include "signalling/Frm2Tone.h"
#include "signalling/Frm5Tone.h"
#include "signalling/FrmDTMF.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>

// ---------------------------------------------------------------- design

void frmMain::BuildMenus() {
    // Each menu is added to the menu bar with an empty title, and the menu and its action get the
    // same object name.
    auto menu = [this](const char* name) {
        QMenu* m = menuBar()->addMenu(QString());
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    // The slot is taken as auto, so it may be a member function pointer or a lambda. The
    // connection uses this as its context, so it ends when the window is destroyed. The action
    // starts with empty text.
    auto item = [this](QMenu* m, const char* name, auto slot) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // It returns the same action, so it can wrap a call to item() in one expression.
    auto hidden = [](QAction* a) {
        a->setVisible(false);
        return a;
    };
    // A slot that does nothing, for entries that are built but never shown.
    auto none = [] {};

    mnuFile = menu("mnuFile");
    Module1::SetTag(mnuFile->menuAction(), 1000);
    mnuFileNew = item(mnuFile, "mnuFileNew", &frmMain::mnuFileNew_Click);
    Module1::SetTag(mnuFileNew, 1001);
    // The shortcut is set on the action itself, so the key and the menu entry run the same slot.
    mnuFileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFileOpen = item(mnuFile, "mnuFileOpen", &frmMain::mnuFileOpen_Click);
    Module1::SetTag(mnuFileOpen, 1002);
    mnuFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileSave = item(mnuFile, "mnuFileSave", &frmMain::mnuFileSave_Click);
    Module1::SetTag(mnuFileSave, 1003);
    mnuFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFileSaveAs = item(mnuFile, "mnuFileSaveAs", &frmMain::mnuFileSaveAs_Click);
    Module1::SetTag(mnuFileSaveAs, 1004);
    mnuFileExportChannels = item(mnuFile, "mnuFileExportChannels", &frmMain::mnuFileExportChannels_Click);
    Module1::SetTag(mnuFileExportChannels, 1007);
    mnuFileImportChannels = item(mnuFile, "mnuFileImportChannels", &frmMain::mnuFileImportChannels_Click);
    Module1::SetTag(mnuFileImportChannels, 1008);
    mnuFileCompare = item(mnuFile, "mnuFileCompare", &frmMain::mnuFileCompare_Click);
    Module1::SetTag(mnuFileCompare, 6228);
    mnuFileCompare->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // The print entries call PrintCommands with the window as their parent. No member keeps them,
    // so their tags are set on the returned actions.
    QAction* preview = item(mnuFile, "mnuFilePrintPreview", [this] { PrintCommands::ShowPreview(this); });
    Module1::SetTag(preview, 7756);
    preview->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Module1::SetTag(item(mnuFile, "mnuFileExportPdf", [this] { PrintCommands::ExportPdf(this); }), 7757);
    // This separator is hidden together with the print entry after it. Export PDF and Exit are
    // then parted by the single visible separator, mnuFileBar1, rather than by two separators with
    // nothing between them.
    mnuFileBar0 = hidden(mnuFile->addSeparator());
    mnuFileBar0->setObjectName(QStringLiteral("mnuFileBar0"));
    // The print list has no behaviour of its own; the entry stays hidden.
    mnuFilePrint = hidden(item(mnuFile, "mnuFilePrint", none));
    Module1::SetTag(mnuFilePrint, 1005);
    mnuFileBar1 = mnuFile->addSeparator();
    mnuFileBar1->setObjectName(QStringLiteral("mnuFileBar1"));
    mnuFileExit = item(mnuFile, "mnuFileExit", &frmMain::mnuFileExit_Click);
    Module1::SetTag(mnuFileExit, 1006);

    MnuModel = menu("MnuModel");
    Module1::SetTag(MnuModel->menuAction(), 1060);
    MnuModelInfo = item(MnuModel, "MnuModelInfo", &frmMain::MnuModelInfo_Click);
    Module1::SetTag(MnuModelInfo, 1061);

    mnuEdit = menu("mnuEdit");
    Module1::SetTag(mnuEdit->menuAction(), 1010);
    mnuEditCH = item(mnuEdit, "mnuEditCH", &frmMain::mnuEditCH_Click);
    Module1::SetTag(mnuEditCH, 1011);
    MnuViewSetMode = item(mnuEdit, "MnuViewSetMode", &frmMain::MnuViewSetMode_Click);
    Module1::SetTag(MnuViewSetMode, 1021);
    // A hidden placeholder with no behaviour that still takes its tag.
    MnuViewRadio = hidden(item(mnuEdit, "MnuViewRadio", none));
    Module1::SetTag(MnuViewRadio, 1022);
    // The signalling editors follow flags that start-up clears; their editors are opened
    // from here once they exist in this program.
    MnuViewDTMF = item(mnuEdit, "MnuViewDTMF", &frmMain::MnuViewDTMF_Click);
    Module1::SetTag(MnuViewDTMF, 1023);
    MnuView2Tone = item(mnuEdit, "MnuView2Tone", &frmMain::MnuView2Tone_Click);
    Module1::SetTag(MnuView2Tone, 1024);
    MnuView5Tone = item(mnuEdit, "MnuView5Tone", &frmMain::MnuView5Tone_Click);
    Module1::SetTag(MnuView5Tone, 1025);
    // Scan is hidden in the menu, but tvTreeView_NodeClick still calls MnuViewScan_Click directly
    // for the tree key N10.
    MnuViewScan = hidden(item(mnuEdit, "MnuViewScan", &frmMain::MnuViewScan_Click));
    Module1::SetTag(MnuViewScan, 2401);
    MnuViewKey = item(mnuEdit, "MnuViewKey", &frmMain::MnuViewKey_Click);
    Module1::SetTag(MnuViewKey, 5002);
    MnuViewAlert = hidden(item(mnuEdit, "MnuViewAlert", &frmMain::MnuViewAlert_Click));
    Module1::SetTag(MnuViewAlert, 2601);
    MnuViewToneTip = hidden(item(mnuEdit, "MnuViewToneTip", none));
    Module1::SetTag(MnuViewToneTip, 10221);
    // The communication book is hidden here, but it stays reachable through MnuCommBook_Click for
    // the tree key N8.
    MnuCommBook = hidden(item(mnuEdit, "MnuCommBook", &frmMain::MnuCommBook_Click));
    Module1::SetTag(MnuCommBook, 1804);
    MnuEMg = item(mnuEdit, "MnuEMg", &frmMain::MnuEMg_Click);
    Module1::SetTag(MnuEMg, 1028);
    // Test data starts hidden. ShowTestDataNode shows it when the test mode is turned on and hides
    // it again when it is turned off.
    mnuTestData = hidden(item(mnuEdit, "mnuTestData", &frmMain::mnuTestData_Click));
    Module1::SetTag(mnuTestData, 8001);

    MnuSet = menu("MnuSet");
    Module1::SetTag(MnuSet->menuAction(), 1030);
    MnuSetCom = item(MnuSet, "MnuSetCom", &frmMain::MnuSetCom_Click);
    Module1::SetTag(MnuSetCom, 1031);
    MnuSetLanguage = item(MnuSet, "MnuSetLanguage", &frmMain::MnuSetLanguage_Click);
    Module1::SetTag(MnuSetLanguage, 1032);
    MnuSetInit = item(MnuSet, "MnuSetInit", &frmMain::MnuSetInit_Click);
    Module1::SetTag(MnuSetInit, 1033);

    mnuPro = menu("mnuPro");
    Module1::SetTag(mnuPro->menuAction(), 1040);
    mnuProRead = item(mnuPro, "mnuProRead", &frmMain::mnuProRead_Click);
    Module1::SetTag(mnuProRead, 1041);
    MnuProWrite = item(mnuPro, "MnuProWrite", &frmMain::MnuProWrite_Click);
    Module1::SetTag(MnuProWrite, 1042);
    mnuProVerify = item(mnuPro, "mnuProVerify", &frmMain::mnuProVerify_Click);
    Module1::SetTag(mnuProVerify, 6229);
    mnuProVerify->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    mnuProCompare = item(mnuPro, "mnuProCompare", &frmMain::mnuProCompare_Click);
    Module1::SetTag(mnuProCompare, 6230);
    mnuProCheck = item(mnuPro, "mnuProCheck", &frmMain::mnuProCheck_Click);
    Module1::SetTag(mnuProCheck, 7704);
    mnuProCheckBeforeWrite = item(mnuPro, "mnuProCheckBeforeWrite", &frmMain::mnuProCheckBeforeWrite_Click);
    Module1::SetTag(mnuProCheckBeforeWrite, 7712);
    // setCheckable must come before setChecked: an action that is not checkable ignores
    // setChecked, so the stored setting would not show.
    mnuProCheckBeforeWrite->setCheckable(true);
    mnuProCheckBeforeWrite->setChecked(CheckCommands::CheckBeforeWrite());
    mnuProReadReset = hidden(item(mnuPro, "mnuProReadReset", none));
    Module1::SetTag(mnuProReadReset, 1043);
    mnuProWriteReset = hidden(item(mnuPro, "mnuProWriteReset", none));
    Module1::SetTag(mnuProWriteReset, 1044);

    MnuView = menu("MnuView");
    Module1::SetTag(MnuView->menuAction(), 1020);
    MnuViewToolBar = item(MnuView, "MnuViewToolBar", &frmMain::MnuViewToolBar_Click);
    Module1::SetTag(MnuViewToolBar, 1026);
    // These two entries are checkable. Their slots read the check state to show or hide the tool
    // bar and the status bar.
    MnuViewToolBar->setCheckable(true);
    MnuViewStatusBar = item(MnuView, "MnuViewStatusBar", &frmMain::MnuViewStatusBar_Click);
    Module1::SetTag(MnuViewStatusBar, 1027);
    MnuViewStatusBar->setCheckable(true);
    // The chart is created once as a child of the window and then found again with findChild, so
    // repeated clicks reuse it. Its callback moves the channel list to the chosen channel, column
    // 2. Both numbers count from 1, so channel 5 selects table cell (4, 1). refresh() runs before
    // show(), so the chart reflects the current codeplug.
    Module1::SetTag(item(MnuView, "MnuViewBandChart",
                         [this] {
                             auto* chart = findChild<FrmBandChart*>();
                             if (!chart)
                                 chart = new FrmBandChart([this](int channel) { SetGridCell(0, channel, 2); },
                                                          this);
                             chart->refresh();
                             chart->show();
                             chart->raise();
                         }),
                    7758);

    MnuHelp = menu("MnuHelp");
    Module1::SetTag(MnuHelp->menuAction(), 1050);
    // There is no help viewer here: the entry stays hidden.
    MnuHelpContent = hidden(item(MnuHelp, "MnuHelpContent", none));
    Module1::SetTag(MnuHelpContent, 1051);
    MnuHelpAbout = item(MnuHelp, "MnuHelpAbout", &frmMain::MnuHelpAbout_Click);
    Module1::SetTag(MnuHelpAbout, 1052);
    MnuHelpAutoTest = item(MnuHelp, "MnuHelpAutoTest", &frmMain::MnuHelpAutoTest_Click);
    Module1::SetTag(MnuHelpAutoTest, 1053);
}

void frmMain::BuildToolBar() {
    // The tool bar cannot be dragged away, and its icon size is fixed at 24×24 before any button
    // is added.
    tbToolBar = addToolBar(QString());
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setMovable(false);
    tbToolBar->setIconSize(QSize(24, 24));
    // The style's icons cost an icon-theme search and image decoding: the window shows first
    // and the toolbar takes them right after its first paint (its buttons have their size from
    // the icon size, so nothing moves).
    tbToolBar->installEventFilter(this);
    // Each button is queued in PendingToolBarIcons without an icon. When same is given, the
    // button's trigger fires that menu action, so the button and the menu share one slot. The
    // button's own check state is not linked to it.
    auto button = [this](const char* name, QStyle::StandardPixmap icon, QAction* same) {
        QAction* a = tbToolBar->addAction(QString());
        PendingToolBarIcons.emplace_back(a, icon);
        a->setObjectName(QLatin1String(name));
        if (same)
            connect(a, &QAction::triggered, same, &QAction::trigger);
        return a;
    };
    TNewFile = button("TNewFile", QStyle::SP_FileIcon, mnuFileNew);
    Module1::SetToolTipKey(TNewFile, 1001);
    TOpenFile = button("TOpenFile", QStyle::SP_DialogOpenButton, mnuFileOpen);
    Module1::SetToolTipKey(TOpenFile, 1002);
    TSaveFile = button("TSaveFile", QStyle::SP_DialogSaveButton, mnuFileSave);
    Module1::SetToolTipKey(TSaveFile, 1003);
    tbToolBar->addSeparator();
    TCommRead = button("TCommRead", QStyle::SP_ArrowDown, mnuProRead);
    Module1::SetToolTipKey(TCommRead, 1041);
    // Unlike its neighbours, the port button gets no tool-tip key here.
    TCommPort = button("TCommPort", QStyle::SP_DriveNetIcon, MnuSetCom);
    TCommWrite = button("TCommWrite", QStyle::SP_ArrowUp, MnuProWrite);
    Module1::SetToolTipKey(TCommWrite, 1042);
    tbToolBar->addSeparator();
    TAbout = button("TAbout", QStyle::SP_MessageBoxInformation, MnuHelpAbout);
    Module1::SetToolTipKey(TAbout, 1052);
    tbToolBar->addSeparator();
    // The test button has no menu twin. It is checkable, and TTest_Click reads its check state.
    TTest = button("TTest", QStyle::SP_FileDialogDetailedView, nullptr);
    TTest->setCheckable(true);
    TTest->setToolTip(QStringLiteral("开关调试数据（含读写显示）"));
    connect(TTest, &QAction::triggered, this, &frmMain::TTest_Click);
}

void frmMain::LoadToolBarIcons() {
    // The filter is removed first, so later tool-bar events no longer reach this window's filter.
    tbToolBar->removeEventFilter(this);
    // Each queued action takes the current style's standard icon. Clearing the list afterwards
    // makes a second call do nothing.
    for (const auto& [action, icon] : PendingToolBarIcons)
        action->setIcon(style()->standardIcon(icon));
    PendingToolBarIcons.clear();
}

QMenu* frmMain::createPopupMenu() {
    // No right-click menu over the tool bar: it would hide the bar behind the View menu's check mark.
    return nullptr;
}

void frmMain::mnuEditCH_Click() {
    // This acts as a double-click on the channel list at its current cell. MSFlexGrid1_DblClick
    // returns early when no cell is current, because the row or column is then below 1.
    MSFlexGrid1_DblClick(0);
}

namespace {
// Shows a dialog of the program modally over the main window.
template <class Dialog> void ShowModal(QWidget* owner) {
    // The dialog lives on the stack. exec() blocks until it closes, and it is destroyed when this
    // returns.
    Dialog dialog(owner);
    dialog.exec();
}
} // namespace

void frmMain::MnuModelInfo_Click() {
    // The exec() result is not checked, so the edit is recorded with its tag whether the dialog
    // was accepted or cancelled. The same holds for each Record call below.
    ShowModal<FrmModel>(this);
    Edit->Record({1061});
}

void frmMain::MnuViewSetMode_Click() {
    ShowModal<FrmOption>(this);
    Edit->Record({1021});
}

void frmMain::MnuViewDTMF_Click() {
    ShowModal<FrmDTMF>(this);
    Edit->Record({1023});
}

void frmMain::MnuView2Tone_Click() {
    ShowModal<Frm2Tone>(this);
    Edit->Record({1024});
}

void frmMain::MnuViewKey_Click() {
    ShowModal<FrmKey>(this);
    Edit->Record({5002});
}

void frmMain::MnuView5Tone_Click() {
    ShowModal<Frm5Tone>(this);
    Edit->Record({1025});
}

void frmMain::MnuViewScan_Click() {
    ShowModal<FrmScan>(this);
    Edit->Record({2401});
}

void frmMain::MnuViewAlert_Click() {
    ShowModal<FrmAlert>(this);
    Edit->Record({2601});
}

void frmMain::MnuCommBook_Click() {
    ShowModal<FrmCommuBook>(this);
    Edit->Record({1804});
}

void frmMain::mnuTestData_Click() {
    // Test data, port, language, about and auto test record nothing through Edit.
    ShowModal<FrmTestData>(this);
}

void frmMain::MnuSetCom_Click() {
    ShowModal<FrmComSet>(this);
}

void frmMain::MnuSetLanguage_Click() {
    ShowModal<FrmLanguage>(this);
}

void frmMain::MnuHelpAbout_Click() {
    ShowModal<frmAbout>(this);
}

void frmMain::MnuHelpAutoTest_Click() {
    ShowModal<Frm_AutoTest>(this);
}

void frmMain::MnuViewToolBar_Click() {
    tbToolBar->setVisible(MnuViewToolBar->isChecked());
    // The splitter's current first size is passed by reference. SizeControls clamps it to between
    // kSplitterMin and the splitter width minus kSplitterMin, then places any open in-place editor
    // over its cell again. With a width of 400, an x of 150 stays 150, while an x of 399 becomes
    // 398.
    int x = imgSplitter->sizes().value(0);
    SizeControls(x);
}

void frmMain::MnuViewStatusBar_Click() {
    sbStatusBar->setVisible(MnuViewStatusBar->isChecked());
    int x = imgSplitter->sizes().value(0);
    SizeControls(x);
}

void frmMain::TTest_Click() {
    // The check state maps to test mode 1 (checked) or 0 (unchecked). ShowTestDataNode then adds
    // or removes the test tree node and the menu entry.
    Mod_AutoTest::TestMode = TTest->isChecked() ? 1 : 0;
    ShowTestDataNode(Mod_AutoTest::TestMode);
}

// ---------------------------------------------------------------- tree

void frmMain::LoadShowTree() {
    // The filter is the data-file label for the current language index followed by " (*.dat)". A
    // label "Data" gives "Data (*.dat)".
    FileFilter = ModMain::CommMessageTable.DataFileLabel[ModMain::LanguageIndex] + QStringLiteral(" (*.dat)");
    // The tree is rebuilt from scratch. Nodes are told apart by the key in Qt::UserRole, not by
    // their text, so tvTreeView_NodeClick works in any language.
    tvTreeView->clear();
    auto* root = new QTreeWidgetItem(tvTreeView, {ModMain::ModelDisplayText});
    root->setData(0, Qt::UserRole, QStringLiteral("N0"));
    auto child = [root](const char* key, const QString& text) {
        auto* node = new QTreeWidgetItem(root, {text});
        node->setData(0, Qt::UserRole, QLatin1String(key));
    };
    // The channel node's text is the fixed "CH" and does not come from the language table.
    child("N1", QStringLiteral("CH"));
    child("N4", ModFunLang::GetLangText(5021));
    child("N16", ModFunLang::GetLangText(5000));
    child("N9", ModFunLang::GetLangText(5028));
    // The test node is added at load only when test mode is already 1. Otherwise ShowTestDataNode
    // adds it later.
    if (Mod_AutoTest::TestMode == 1)
        AddTestDataNode(root);
    root->setExpanded(true);
}

void frmMain::AddTestDataNode(QTreeWidgetItem* root) {
    auto* node = new QTreeWidgetItem(root, {ModFunLang::GetLangText(8000)});
    node->setData(0, Qt::UserRole, QStringLiteral("N14"));
}

void frmMain::ShowTestDataNode(int mode) {
    QTreeWidgetItem* root = tvTreeView->topLevelItem(0);
    QTreeWidgetItem* found = nullptr;
    // The scan looks for the N14 child among the root's children and keeps the last match. It does
    // nothing when the tree has no root.
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->data(0, Qt::UserRole).toString() == QLatin1String("N14"))
            found = root->child(i);
    if (mode == 1) {
        mnuTestData->setVisible(true);
        // The node is added only when it is absent, so turning test mode on twice adds no
        // duplicate.
        if (!found && root)
            AddTestDataNode(root);
    } else {
        mnuTestData->setVisible(false);
        // Deleting a QTreeWidgetItem removes it from its tree, and deleting a null pointer does
        // nothing when the node is absent.
        delete found;
    }
}

void frmMain::tvTreeView_NodeClick(QTreeWidgetItem* node) {
    // Every in-place editor is hidden first, so none is left over a grid that is about to hide or
    // while a dialog is open.
    HideGridEditors();
    Combo1->hide();
    Text1->hide();
    // A null node gives an empty key, which matches no branch, so the click does nothing further.
    const QString key = node ? node->data(0, Qt::UserRole).toString() : QString();
    if (key == QLatin1String("N1"))
        ShowGridOnly(0);
    else if (key == QLatin1String("N2"))
        ShowGridOnly(1);
    else if (key == QLatin1String("N3"))
        ShowGridOnly(2);
    else if (key == QLatin1String("N4"))
        MnuViewSetMode_Click();
    else if (key == QLatin1String("N5"))
        MnuViewDTMF_Click();
    else if (key == QLatin1String("N6"))
        MnuView2Tone_Click();
    else if (key == QLatin1String("N7"))
        MnuView5Tone_Click();
    else if (key == QLatin1String("N8"))
        MnuCommBook_Click();
    else if (key == QLatin1String("N9"))
        MnuEMg_Click();
    else if (key == QLatin1String("N10"))
        MnuViewScan_Click();
    else if (key == QLatin1String("N11"))
        MnuViewAlert_Click();
    else if (key == QLatin1String("N14"))
        mnuTestData_Click();
    else if (key == QLatin1String("N16"))
        MnuViewKey_Click();
}

void frmMain::ShowGridOnly(int g) {
    // Only grid g stays visible. An index outside 0 to 2 would hide all three.
    for (int i = 0; i < 3; ++i)
        MSFlexGrid1[i]->setVisible(i == g);
}
