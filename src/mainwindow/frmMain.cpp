#include "mainwindow/frmMain.h"

#include "core/CodeplugText.h"
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "core/Mod_Show_Item.h"
#include "core/widgets/ModRidTextMenu.h"
#include "core/widgets/Module1.h"
#include "formats/CodeplugFiles.h"
#include "formats/csv/ChannelCsv.h"
#include "formats/text/CodeplugYaml.h"
#include "link/ModCommFun.h"
#include "link/ModFun_Pro.h"
#include "link/widgets/FrmComSet.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/FrmCHEdit.h"
#include "mainwindow/FrmChannelImport.h"
#include "mainwindow/FrmCommuBook.h"
#include "mainwindow/FrmLanguage.h"
#include "mainwindow/FrmModel.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/frmAbout.h"
#include "platform/LocaleInfo.h"
#include "platform/MessageBox.h"
#include "platform/UserSettingsStore.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/ItemViewKeys.h"
#include "platform/widgets/TableCornerText.h"
#include "settings/FrmAlert.h"
#include "settings/FrmKey.h"
#include "settings/FrmOption.h"
#include "settings/FrmScan.h"
#include "settings/FrmTestData.h"
#include "settings/Frm_AutoTest.h"
#include "settings/ModTestData.h"
#include "settings/Mod_AutoTest.h"
#include "signalling/Frm2Tone.h"
#include "signalling/Frm5Tone.h"
#include "signalling/FrmDTMF.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

frmMain* g_instance = nullptr;

// The program's title, under which the user's settings store keeps the window placement.
const QString kTitle = QStringLiteral("KM290Q");

// The window's design measures are in twips; a pixel is 15 of them on a 96 dpi screen.
constexpr int Px(int twips) {
    return twips / 15;
}

constexpr std::array<int, 3> kGridRows{204, 130, 101};
constexpr std::array<int, 3> kGridCols{12, 3, 3};
constexpr int kSplitterMin = 2; // 30 twips

const QColor kHeaderColour(0, 0, 155);
const QColor kLabelColour(0, 0, 255);
const QColor kBandColour(250, 250, 240);

void SetTextColour(QWidget* header, const QColor& colour) {
    QPalette palette = header->palette();
    palette.setColor(QPalette::ButtonText, colour);
    header->setPalette(palette);
}

} // namespace

frmMain* frmMain::Instance() {
    return g_instance;
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setMinimumWidth(Px(3000));
    g_instance = this;
    // The language file is read once for the whole build of the window, not again for its font.
    const ModFunLang::TextCacheScope sameTexts;
    // The language's font before the controls exist: set after them, it makes each measure
    // itself again.
    Module1::ApplyFormFont(this);
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    BuildGrids();
    // The link's reply timer: the window holds it, the link session drives it.
    WaitTimer = &ModFun_Pro::WaitTimer();
    Codeplug::ShowListByDataHook = [this] { ShowListByData(); };
    Form_Load();
    Edit = new EditCommands(
        {this, mnuEdit, MSFlexGrid1[0], [this] { ShowCaption(); }, [this] { ShowListByData(); }});
    Recent = new RecentFiles(mnuFile, mnuFileBar0, [this](const QString& name) {
        if (SaveIfModifiedPrompt(ModMain::CommMessageTable.SaveModifiedPrompt[ModMain::LanguageIndex]))
            OpenNamedDataFile(name);
    });
    // A data file or a channel list dropped on the window opens or imports it.
    setAcceptDrops(true);
}

frmMain::~frmMain() {
    if (g_instance == this) {
        g_instance = nullptr;
        Codeplug::ShowListByDataHook = nullptr;
    }
}

// ---------------------------------------------------------------- design

void frmMain::BuildMenus() {
    auto menu = [this](const char* name) {
        QMenu* m = menuBar()->addMenu(QString());
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    auto item = [this](QMenu* m, const char* name, auto slot) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    auto hidden = [](QAction* a) {
        a->setVisible(false);
        return a;
    };
    auto none = [] {};

    mnuFile = menu("mnuFile");
    Module1::SetTag(mnuFile->menuAction(), 1000);
    mnuFileNew = item(mnuFile, "mnuFileNew", &frmMain::mnuFileNew_Click);
    Module1::SetTag(mnuFileNew, 1001);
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
    MnuViewScan = hidden(item(mnuEdit, "MnuViewScan", &frmMain::MnuViewScan_Click));
    Module1::SetTag(MnuViewScan, 2401);
    MnuViewKey = item(mnuEdit, "MnuViewKey", &frmMain::MnuViewKey_Click);
    Module1::SetTag(MnuViewKey, 5002);
    MnuViewAlert = hidden(item(mnuEdit, "MnuViewAlert", &frmMain::MnuViewAlert_Click));
    Module1::SetTag(MnuViewAlert, 2601);
    MnuViewToneTip = hidden(item(mnuEdit, "MnuViewToneTip", none));
    Module1::SetTag(MnuViewToneTip, 10221);
    MnuCommBook = hidden(item(mnuEdit, "MnuCommBook", &frmMain::MnuCommBook_Click));
    Module1::SetTag(MnuCommBook, 1804);
    MnuEMg = item(mnuEdit, "MnuEMg", &frmMain::MnuEMg_Click);
    Module1::SetTag(MnuEMg, 1028);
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
    mnuProReadReset = hidden(item(mnuPro, "mnuProReadReset", none));
    Module1::SetTag(mnuProReadReset, 1043);
    mnuProWriteReset = hidden(item(mnuPro, "mnuProWriteReset", none));
    Module1::SetTag(mnuProWriteReset, 1044);

    MnuView = menu("MnuView");
    Module1::SetTag(MnuView->menuAction(), 1020);
    MnuViewToolBar = item(MnuView, "MnuViewToolBar", &frmMain::MnuViewToolBar_Click);
    Module1::SetTag(MnuViewToolBar, 1026);
    MnuViewToolBar->setCheckable(true);
    MnuViewStatusBar = item(MnuView, "MnuViewStatusBar", &frmMain::MnuViewStatusBar_Click);
    Module1::SetTag(MnuViewStatusBar, 1027);
    MnuViewStatusBar->setCheckable(true);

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
    tbToolBar = addToolBar(QString());
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setMovable(false);
    tbToolBar->setIconSize(QSize(24, 24));
    // The style's icons cost an icon-theme search and image decoding: the window shows first
    // and the toolbar takes them right after its first paint (its buttons have their size from
    // the icon size, so nothing moves).
    tbToolBar->installEventFilter(this);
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
    TCommPort = button("TCommPort", QStyle::SP_DriveNetIcon, MnuSetCom);
    TCommWrite = button("TCommWrite", QStyle::SP_ArrowUp, MnuProWrite);
    Module1::SetToolTipKey(TCommWrite, 1042);
    tbToolBar->addSeparator();
    TAbout = button("TAbout", QStyle::SP_MessageBoxInformation, MnuHelpAbout);
    Module1::SetToolTipKey(TAbout, 1052);
    tbToolBar->addSeparator();
    TTest = button("TTest", QStyle::SP_FileDialogDetailedView, nullptr);
    TTest->setCheckable(true);
    TTest->setToolTip(QStringLiteral("开关调试数据（含读写显示）"));
    connect(TTest, &QAction::triggered, this, &frmMain::TTest_Click);
}

void frmMain::LoadToolBarIcons() {
    tbToolBar->removeEventFilter(this);
    for (const auto& [action, icon] : PendingToolBarIcons)
        action->setIcon(style()->standardIcon(icon));
    PendingToolBarIcons.clear();
}

void frmMain::BuildStatusBar() {
    sbStatusBar = statusBar();
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    StatusText = new QLabel(QStringLiteral("Status"), sbStatusBar);
    StatusDate = new QLabel(sbStatusBar);
    StatusTime = new QLabel(sbStatusBar);
    sbStatusBar->addWidget(StatusText, 1);
    sbStatusBar->addPermanentWidget(StatusDate);
    sbStatusBar->addPermanentWidget(StatusTime);
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &frmMain::UpdateClock);
    clock->start(1000);
    UpdateClock();
}

void frmMain::UpdateClock() {
    const QDateTime now = QDateTime::currentDateTime();
    StatusDate->setText(QLocale::system().toString(now.date(), QLocale::ShortFormat));
    StatusTime->setText(QLocale::system().toString(now.time(), QLocale::ShortFormat));
}

void frmMain::BuildGrids() {
    imgSplitter = new QSplitter(Qt::Horizontal, this);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    imgSplitter->setChildrenCollapsible(false);
    setCentralWidget(imgSplitter);
    // A drag stops at half the window's width.
    connect(imgSplitter, &QSplitter::splitterMoved, this, [this](int pos) {
        if (pos > width() / 2)
            imgSplitter->setSizes({width() / 2, std::max(0, imgSplitter->width() - width() / 2)});
    });

    tvTreeView = new NoTypeToFind<QTreeWidget>(imgSplitter);
    tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
    tvTreeView->setHeaderHidden(true);
    tvTreeView->setMinimumWidth(kSplitterMin);
    connect(tvTreeView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { tvTreeView_NodeClick(node); });

    auto* area = new QWidget(imgSplitter);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    imgSplitter->setStretchFactor(1, 1);

    for (int g = 0; g < 3; ++g) {
        // Columns before rows: a table made with its rows, or given its rows before its
        // columns, takes more than twice as long to make.
        auto* grid = new NoTypeToFind<QTableWidget>(area);
        grid->setColumnCount(kGridCols[g] - 1);
        grid->setRowCount(kGridRows[g] - 1);
        grid->setObjectName(QStringLiteral("MSFlexGrid1_%1").arg(g));
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setWordWrap(false);
        grid->setTabKeyNavigation(false);
        {
            // The grid is not shown yet: its headers hear of the new items once, after them,
            // rather than once for each of 2,700 items.
            const QSignalBlocker quiet(grid->model());
            for (int c = 0; c < grid->columnCount(); ++c)
                grid->setHorizontalHeaderItem(c, new QTableWidgetItem());
            for (int r = 0; r < grid->rowCount(); ++r) {
                grid->setVerticalHeaderItem(r, new QTableWidgetItem());
                for (int c = 0; c < grid->columnCount(); ++c) {
                    auto* cell = new QTableWidgetItem();
                    cell->setTextAlignment(Qt::AlignCenter);
                    // Rows 2, 4, 6 ... of the grid carry the light band.
                    if ((r + 1) % 2 == 0)
                        cell->setBackground(kBandColour);
                    grid->setItem(r, c, cell);
                }
            }
        }
        AnnounceGridTexts(grid);
        // The header colours are the headers' own palettes, never a colour of each item: the
        // style keeps the sections it draws by their palette, and an item's colour would give
        // each paint a palette of its own, so every repaint would add to the style's cache.
        SetTextColour(grid->horizontalHeader(), kHeaderColour);
        SetTextColour(grid->verticalHeader(), kLabelColour);
        grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid->horizontalHeader()->setHighlightSections(false);
        grid->verticalHeader()->setHighlightSections(false);
        PaintTableCornerText(grid, &CornerText[g], &kHeaderColour);
        grid->installEventFilter(this);
        // Esc in an in-place editor leaves it: nothing is stored and the cell keeps its text.
        KeepEditorKeys(grid, [this, grid] {
            grid->setFocus();
            HideGridEditors();
        });
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this, g] { MSFlexGrid1_DblClick(g); });
        connect(grid, &QTableWidget::cellClicked, this, [this, g] { MSFlexGrid1_EnterCell(g); });
        connect(grid, &QTableWidget::currentCellChanged, this, [this, g] { MSFlexGrid1_EnterCell(g); });
        // A grid starts on its first cell, so Enter or the edit menu acts before any click.
        grid->setCurrentCell(0, 0);
        layout->addWidget(grid);
        MSFlexGrid1[g] = grid;
    }
    MSFlexGrid1[1]->hide();
    MSFlexGrid1[2]->hide();
    MSFlexGrid1[0]->horizontalHeader()->setStretchLastSection(true);
    MSFlexGrid1[1]->horizontalHeader()->setStretchLastSection(true);

    auto lineEditor = [this](const char* name, int maxLength, QWidget* over) {
        auto* edit = new QLineEdit(over);
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(maxLength);
        // Its font is set when it first shows: matching the font costs start-up time.
        // The boxes take only what their key filter lets through, also by paste or drop.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
        edit->hide();
        edit->installEventFilter(this);
        return edit;
    };
    Text1 = lineEditor("Text1", 9, MSFlexGrid1[1]->viewport());
    Text2 = lineEditor("Text2", 6, MSFlexGrid1[2]->viewport());

    auto combo = [this](const char* name, QWidget* over) {
        auto* box = new QComboBox(over);
        box->setObjectName(QLatin1String(name));
        box->hide();
        return box;
    };
    Combo1 = combo("Combo1", MSFlexGrid1[0]->viewport());
    Combo1->addItems({QStringLiteral("12.5k"), QStringLiteral("25k")});
    ComboCTCSS = combo("ComboCTCSS", MSFlexGrid1[0]->viewport());
    ComboDCS = combo("ComboDCS", MSFlexGrid1[0]->viewport());
    ComboDTMF = combo("ComboDTMF", MSFlexGrid1[0]->viewport());
    ComboRScan = combo("ComboRScan", MSFlexGrid1[2]->viewport());
    connect(ComboRScan, &QComboBox::activated, this, &frmMain::ComboRScan_Click);
}

// ---------------------------------------------------------------- cells

QString frmMain::CellText(int g, int row, int col) const {
    if (!PendingTexts[g].empty()) {
        if (const std::optional<QString>& pending = PendingTexts[g][row * kGridCols[g] + col])
            return *pending;
    }
    return ShownText(g, row, col);
}

QString frmMain::ShownText(int g, int row, int col) const {
    const QTableWidget* grid = MSFlexGrid1[g];
    if (row == 0 && col == 0)
        return CornerText[g];
    if (row == 0)
        return grid->horizontalHeaderItem(col - 1)->text();
    if (col == 0)
        return grid->verticalHeaderItem(row - 1)->text();
    return grid->item(row - 1, col - 1)->text();
}

void frmMain::SetCellText(int g, int row, int col, const QString& text) {
    if (!PendingTexts[g].empty()) {
        PendingTexts[g][row * kGridCols[g] + col] = text;
        return;
    }
    // Setting an item's text repaints it even when it does not change: skip what is already so.
    if (ShownText(g, row, col) == text)
        return;
    QTableWidget* grid = MSFlexGrid1[g];
    if (row == 0 && col == 0) {
        CornerText[g] = text;
        if (auto* corner = grid->findChild<QAbstractButton*>())
            corner->update();
    } else if (row == 0) {
        grid->horizontalHeaderItem(col - 1)->setText(text);
    } else if (col == 0) {
        grid->verticalHeaderItem(row - 1)->setText(text);
    } else {
        grid->item(row - 1, col - 1)->setText(text);
    }
}

void frmMain::BeginGridTexts() {
    for (int g = 0; g < 3; ++g) {
        PendingTexts[g].assign(size_t(kGridRows[g] * kGridCols[g]), std::nullopt);
    }
}

void frmMain::EndGridTexts() {
    for (int g = 0; g < 3; ++g) {
        std::vector<std::optional<QString>> texts;
        texts.swap(PendingTexts[g]);
        // A grid that is not on the screen (all of them while the window loads) takes its
        // texts quietly and tells its headers once, which saves start-up a good part of its
        // time; one on the screen repaints each cell that changes.
        QTableWidget* grid = MSFlexGrid1[g];
        std::optional<QSignalBlocker> quiet;
        if (!grid->isVisible())
            quiet.emplace(grid->model());
        for (int r = 0; r < kGridRows[g]; ++r)
            for (int c = 0; c < kGridCols[g]; ++c)
                if (const std::optional<QString>& text = texts[r * kGridCols[g] + c])
                    SetCellText(g, r, c, *text);
        if (quiet) {
            quiet.reset();
            AnnounceGridTexts(grid);
        }
    }
}

void frmMain::AnnounceGridTexts(QTableWidget* grid) {
    grid->horizontalHeader()->headerDataChanged(Qt::Horizontal, 0, grid->columnCount() - 1);
    grid->verticalHeader()->headerDataChanged(Qt::Vertical, 0, grid->rowCount() - 1);
}

int frmMain::GridRows(int g) const {
    return kGridRows[g];
}

int frmMain::GridCols(int g) const {
    return kGridCols[g];
}

int frmMain::GridRow(int g) const {
    return MSFlexGrid1[g]->currentRow() + 1;
}

int frmMain::GridCol(int g) const {
    return MSFlexGrid1[g]->currentColumn() + 1;
}

void frmMain::SetGridCell(int g, int row, int col) {
    MSFlexGrid1[g]->setCurrentCell(row - 1, col - 1);
}

// ---------------------------------------------------------------- load and unload

void frmMain::Form_Load() {
    const ModFunLang::TextCacheScope sameTexts;
    FormLoaded = false;
    Mod_AutoTest::AutoTestMode = 0;
    MnuHelpAutoTest->setVisible(ModTestData::FactoryMode != 0);
    Mod_AutoTest::TestMode = 0;
    TTest->setVisible(false);
    mnuTestData->setVisible(false);
    MnuView5Tone->setVisible(ModMain::ShowFiveToneFlag != 0);
    MnuView2Tone->setVisible(ModMain::ShowTwoToneFlag != 0);
    MnuViewDTMF->setVisible(ModMain::ShowDtmfFlag != 0);
    Module1::ApplyFormLanguage(this);
    MnuViewToolBar->setChecked(true);
    MnuViewStatusBar->setChecked(true);
    WaitTimer->stop();
    RestorePlacement();

    ComboCTCSS->clear();
    ComboCTCSS->addItems(ModShowFreFun::CtcssToneTexts());
    ComboDCS->clear();
    QStringList dcs;
    dcs.reserve(512);
    for (int i = 0; i < 512; ++i)
        dcs << Mod_Show_Item::DCSCodeText(i, 3) + QLatin1Char('N');
    ComboDCS->addItems(dcs);
    ComboCTCSS->hide();
    ComboDTMF->hide();
    ComboDCS->hide();
    ComboRScan->hide();

    for (int g = 0; g < 3; ++g) {
        QTableWidget* grid = MSFlexGrid1[g];
        grid->horizontalHeader()->setMinimumHeight(Px(500));
        grid->verticalHeader()->setFixedWidth(Px(600));
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    }

    ModRidTextMenu::HookNoContextMenu(Text1);
    ModRidTextMenu::HookNoContextMenu(Text2);
    LoadShowTree();
    // The tree starts wide enough for its longest node.
    const int treeWidth = TreeWidthForTexts();
    imgSplitter->setSizes({treeWidth, std::max(0, width() - treeWidth)});
    ShowListByData();
    FormLoaded = true;
}

int frmMain::TreeWidthForTexts() const {
    int treeWidth = Px(2500);
    for (QTreeWidgetItemIterator it(tvTreeView); *it; ++it)
        treeWidth = std::max(treeWidth, tvTreeView->fontMetrics().horizontalAdvance((*it)->text(0)) +
                                            2 * tvTreeView->indentation() + 16);
    return treeWidth;
}

void frmMain::Form_ReLoad() {
    const ModFunLang::TextCacheScope sameTexts;
    Module1::ApplyFormLanguage(this);
    LoadShowTree();
    // The other language's node texts may be longer: the tree widens for them, and keeps a
    // width the user gave it that is already enough.
    if (const int treeWidth = TreeWidthForTexts(); imgSplitter->sizes().value(0) < treeWidth)
        imgSplitter->setSizes({treeWidth, std::max(0, imgSplitter->width() - treeWidth)});
    ShowListByData();
    if (Edit)
        Edit->UpdateActions();
    if (Recent)
        Recent->UpdateTexts();
}

QRect frmMain::FitPlacement(const QRect& kept, const QRect& available) {
    // The window system adds the frame outside the inner size; its measures are known only once
    // the window is shown, so room is kept for a usual title bar and borders.
    const QMargins frame(8, 36, 8, 8);
    const QRect room = available.marginsRemoved(frame);
    const int width = std::min(kept.width(), room.width());
    const int height = std::min(kept.height(), room.height());
    const int left = std::clamp(kept.left(), available.left(), available.left() + room.width() - width);
    const int top = std::clamp(kept.top(), available.top(), available.top() + room.height() - height);
    return QRect(left, top, width, height);
}

void frmMain::RestorePlacement() {
    auto value = [](const char* key, int fallback) {
        bool ok = false;
        const double v = LocaleInfo::parseNumber(
            UserSettingsStore::getSetting(kTitle, QStringLiteral("Settings"), QLatin1String(key)), &ok);
        // A value something else wrote there counts as absent.
        return ok ? int(v) : fallback;
    };
    const int left = value("MainLeft", 0);
    const int top = value("MainTop", 0);
    // The screen the window was kept on, else the main one (a screen may have gone since).
    const QScreen* screen = QGuiApplication::screenAt(QPoint(left, top));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const QRect kept(left, top, value("MainWidth", available.width()),
                     value("MainHeight", available.height()));
    const QRect placement = FitPlacement(kept, available);
    resize(std::max(placement.width(), Px(3000)), std::max(placement.height(), 100));
    move(placement.topLeft());
}

void frmMain::SavePlacement() {
    if (isMinimized())
        return;
    const QPoint at = pos();
    UserSettingsStore::saveSettings(kTitle, QStringLiteral("Settings"),
                                    {{QStringLiteral("MainLeft"), QString::number(at.x())},
                                     {QStringLiteral("MainTop"), QString::number(at.y())},
                                     {QStringLiteral("MainWidth"), QString::number(width())},
                                     {QStringLiteral("MainHeight"), QString::number(height())}});
}

QMenu* frmMain::createPopupMenu() {
    // No right-click menu over the tool bar: it would hide the bar behind the View menu's check mark.
    return nullptr;
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!Unloaded) {
        // Closing must not lose a modified document silently: Yes closes only once the
        // document is saved, Cancel keeps the window open.
        if (!SaveIfModifiedPrompt(ModMain::CommMessageTable.SaveModifiedPrompt[ModMain::LanguageIndex])) {
            event->ignore();
            return;
        }
        Form_Unload();
        Unloaded = true;
    }
    event->accept();
}

void frmMain::showEvent(QShowEvent* event) {
    Unloaded = false;
    // A hidden toolbar is not painted, so it takes its icons now.
    if (tbToolBar->isHidden())
        LoadToolBarIcons();
    QMainWindow::showEvent(event);
}

void frmMain::Form_Unload() {
    ModRidTextMenu::UnhookNoContextMenu(Text1);
    ModRidTextMenu::UnhookNoContextMenu(Text2);
    // Other windows close first, the last opened first.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it != this && (*it)->isVisible())
            (*it)->close();
    SavePlacement();
    // A settings file that cannot be written stays as it was; the user is told which and why.
    ModMain::WriteSettingFlags();
    if (ModMain::SavedDecimalSeparator != QLatin1String("."))
        LocaleInfo::restoreDecimalSeparator();
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    int x = imgSplitter->sizes().value(0);
    SizeControls(x);
}

void frmMain::SizeControls(int& x) {
    const int total = imgSplitter->width();
    if (x < kSplitterMin)
        x = kSplitterMin;
    if (x > total - kSplitterMin)
        x = total - kSplitterMin;
    if (imgSplitter->sizes().value(0) != x)
        imgSplitter->setSizes({x, std::max(0, total - x - imgSplitter->handleWidth())});
    if (Text1->isVisible())
        PlaceOverCell(Text1, 1, GridRow(1), GridCol(1), false);
    if (Text2->isVisible())
        PlaceOverCell(Text2, 2, ModMain::Grid2EditRow, ModMain::Grid2EditCol, false);
    if (ComboRScan->isVisible())
        PlaceOverCell(ComboRScan, 2, ModMain::Grid2EditRow, ModMain::Grid2EditCol, true);
}

// ---------------------------------------------------------------- tree

void frmMain::LoadShowTree() {
    FileFilter = ModMain::CommMessageTable.DataFileLabel[ModMain::LanguageIndex] + QStringLiteral(" (*.dat)");
    tvTreeView->clear();
    auto* root = new QTreeWidgetItem(tvTreeView, {ModMain::ModelDisplayText});
    root->setData(0, Qt::UserRole, QStringLiteral("N0"));
    auto child = [root](const char* key, const QString& text) {
        auto* node = new QTreeWidgetItem(root, {text});
        node->setData(0, Qt::UserRole, QLatin1String(key));
    };
    child("N1", QStringLiteral("CH"));
    child("N4", ModFunLang::GetLangText(5021));
    child("N16", ModFunLang::GetLangText(5000));
    child("N9", ModFunLang::GetLangText(5028));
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
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->data(0, Qt::UserRole).toString() == QLatin1String("N14"))
            found = root->child(i);
    if (mode == 1) {
        mnuTestData->setVisible(true);
        if (!found && root)
            AddTestDataNode(root);
    } else {
        mnuTestData->setVisible(false);
        delete found;
    }
}

void frmMain::tvTreeView_NodeClick(QTreeWidgetItem* node) {
    HideGridEditors();
    Combo1->hide();
    Text1->hide();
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
    for (int i = 0; i < 3; ++i)
        MSFlexGrid1[i]->setVisible(i == g);
}

// ---------------------------------------------------------------- list display

void frmMain::ShowCaption() {
    // Unsaved changes are marked; undoing back to what was saved takes the mark away.
    const QString mark = ModPreFile::IsDataChanged() ? QStringLiteral("*") : QString();
    setWindowTitle(mark + QStringLiteral("KM290Q[") + ModMain::ModelDisplayText + QLatin1Char(':') +
                   ModMain::BandText + QStringLiteral("][") + ModFunLang::GetLangText(2012) +
                   QLatin1Char(':') + ModPreFile::DataFileName + QLatin1Char(']'));
}

void frmMain::ShowListByData() {
    const ModFunLang::TextCacheScope sameTexts;
    ShowCaption();
    QTableWidget* channels = MSFlexGrid1[0];
    channels->setUpdatesEnabled(false);
    // The texts are collected first and only the cells that change are touched.
    BeginGridTexts();
    InitShowListContent();
    for (int i = 0; i < Codeplug::ChannelCount && i < kChannelSlots; ++i)
        ShowChannelRow(Codeplug::ChannelTable[i], Codeplug::ChannelTable[i].ChannelNo);
    for (int j = 0; j < kFmEntries; ++j)
        ReShowGrid(2, j + 1);
    EndGridTexts();
    SetColumnWidths();
    channels->setUpdatesEnabled(true);
}

void frmMain::InitShowListContent() {
    GridInitialising = true;
    for (int g = 0; g < 3; ++g)
        for (int r = 0; r < kGridRows[g]; ++r)
            for (int c = 0; c < kGridCols[g]; ++c)
                SetCellText(g, r, c, QString());
    QTableWidget* channels = MSFlexGrid1[0];
    if (ModMain::BandIndex == 0 || ModMain::BandIndex == 1) {
        const bool wide = ModMain::BandIndex == 1;
        for (int c = 1; c < CodeplugText::kChannelGridColumns; ++c)
            if (CodeplugText::ChannelGridColumnWideBandOnly(c))
                channels->setColumnHidden(c - 1, !wide);
        for (int r = CodeplugText::kNarrowBandRows + 1; r < kGridRows[0]; ++r)
            if (channels->isRowHidden(r - 1) == wide)
                channels->setRowHidden(r - 1, !wide);
        KeepChannelCellShown();
    }
    LoadShowList();
    if (PendingTexts[0].empty())
        SetColumnWidths();
    for (int r = 1; r <= kChannelSlots; ++r)
        SetCellText(0, r, 0, CodeplugText::ChannelGridRowLabel(r));
    for (int r = 1; r < kFmEntries; ++r)
        SetCellText(2, r, 0, QString::number(r));
    SetCellText(2, kFmEntries, 0, QStringLiteral("VFO"));
    GridInitialising = false;
}

void frmMain::SetColumnWidths() {
    // The design widths, widened where this font needs more room for a header.
    static const std::array<int, 12> channelWidths{600, 1400, 1400, 1000, 0, 1500,
                                                   800, 1200, 1400, 1400, 0, 0};
    for (int g = 0; g < 3; ++g) {
        QTableWidget* grid = MSFlexGrid1[g];
        QHeaderView* header = grid->horizontalHeader();
        for (int c = 1; c < kGridCols[g]; ++c) {
            const int design = g == 0 ? channelWidths[c] : 1400;
            // The grid's last column has no header and nothing to show: the last column shown
            // takes the room that is left instead of it.
            if (g == 0 &&
                (c >= CodeplugText::kChannelGridColumns || CodeplugText::ChannelGridColumnNeverShown(c))) {
                grid->setColumnHidden(c - 1, true);
                continue;
            }
            const int width = std::max(Px(design), header->sectionSizeHint(c - 1) + 8);
            if (grid->isColumnHidden(c - 1) || grid->columnWidth(c - 1) == width)
                continue;
            grid->setColumnWidth(c - 1, width);
        }
    }
}

void frmMain::KeepChannelCellShown() {
    // The band can change under the grid (the band dialog, undo, redo): a hidden row left
    // current or selected would take Enter and the grid's keys to a channel the band lacks.
    QTableWidget* grid = MSFlexGrid1[0];
    QItemSelectionModel* selection = grid->selectionModel();
    for (const QModelIndex& index : selection->selectedRows())
        if (grid->isRowHidden(index.row()))
            selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    int row = grid->currentRow();
    int col = std::max(grid->currentColumn(), 0);
    if (row < 0 || (!grid->isRowHidden(row) && !grid->isColumnHidden(col)))
        return;
    while (row > 0 && grid->isRowHidden(row))
        --row;
    while (col > 0 && grid->isColumnHidden(col))
        --col;
    grid->setCurrentCell(row, col, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void frmMain::LoadShowList() {
    const QStringList headers = CodeplugText::ChannelGridHeaders();
    for (int c = 0; c < CodeplugText::kChannelGridColumns; ++c)
        SetCellText(0, 0, c, headers[c]);
    Text1->hide();
    Text2->hide();
    Combo1->hide();
    SetCellText(2, 0, 0, QStringLiteral("ID"));
    SetCellText(2, 0, 1, ModFunLang::GetLangText(1101));
    SetCellText(2, 0, 2, ModFunLang::GetLangText(1143));
    ComboRScan->clear();
    ComboRScan->addItem(ModFunLang::GetLangText(1144));
    ComboRScan->addItem(ModFunLang::GetLangText(1145));
}

void frmMain::ShowChannelRow(const ChannelRecord& record, int row) {
    if (row < 0 || row >= kGridRows[0] || !record.IsProgrammed() || row == 0)
        return;
    const QStringList cells = CodeplugText::ChannelGridCells(record);
    for (int c = 1; c < CodeplugText::kChannelGridColumns; ++c)
        SetCellText(0, row, c, cells[c - 1]);
}

// ---------------------------------------------------------------- in-place editing

void frmMain::HideGridEditors() {
    Text2->hide();
    ComboRScan->hide();
}

void frmMain::PlaceOverCell(QWidget* editor, int g, int row, int col, bool keepHeight) {
    const QRect cell = MSFlexGrid1[g]->visualRect(MSFlexGrid1[g]->model()->index(row - 1, col - 1));
    if (keepHeight)
        editor->setGeometry(cell.left(), cell.top(), cell.width(), editor->sizeHint().height());
    else
        editor->setGeometry(cell);
}

void frmMain::MSFlexGrid1_DblClick(int index) {
    const int row = GridRow(index);
    const int col = GridCol(index);
    if (index == 0) {
        if (row < 1 || col < 1)
            return;
        ModMain::GridEditRow = row;
        ModMain::GridEditCol = col;
        ModMain::CurrentChannelNumber = Integer(row);
        OpenChannelEditor();
    } else if (index == 2) {
        ModMain::Grid2EditRow = row;
        ModMain::Grid2EditCol = col;
        if (col == 1) {
            PlaceOverCell(Text2, 2, row, col, false);
            Text2->setText(CellText(2, row, col));
            Text2Shown = Text2->text();
            Text2->show();
            Text2->setFocus();
        } else if (col == 2 && !CellText(2, row, col).isEmpty()) {
            PlaceOverCell(ComboRScan, 2, row, col, true);
            const QString text = ModPubFun::FindComboText(ComboRScan, CellText(2, row, col), QString());
            ComboRScan->setCurrentIndex(ComboRScan->findText(text));
            ComboRScan->show();
            ComboRScan->setFocus();
        }
    }
}

void frmMain::MSFlexGrid1_EnterCell(int index) {
    if (!FormLoaded || GridInitialising || (index != 1 && index != 2))
        return;
    if (GridRow(index) < 1 || GridCol(index) < 1)
        return;
    SaveOldGridData(index);
}

void frmMain::ComboRScan_Click() {
    SaveOldGridData(2);
    if (MSFlexGrid1[2]->isVisible())
        MSFlexGrid1[2]->setFocus();
}

void frmMain::SaveOldGridData(int index) {
    const int row = ModMain::Grid2EditRow;
    const int col = ModMain::Grid2EditCol;
    if (index != 2 || row < 1 || col < 1 || row > kFmEntries || SavingGridData)
        return;
    // A message of the check below must not start a second commit of the same edit.
    SavingGridData = true;
    const auto done = qScopeGuard([this, row] {
        SavingGridData = false;
        if (Edit)
            Edit->Record({4105, CellText(2, row, 0)});
    });
    // Row r of the list shows entry r - 1; the last row is the VFO entry.
    FmChannelEntry& e = Codeplug::DataHeaderMain.FmChannels[row - 1];
    e.FmNo = Integer(row);
    if (col == 2) {
        if (ComboRScan->isVisible() && e.InUse == 1) {
            e.FmScan = Integer(ComboRScan->currentIndex());
            SetCellText(2, row, 2, ModPubFun::GetComboTextByIndex(ComboRScan, e.FmScan));
        }
        HideGridEditors();
        return;
    }
    // Leaving the editor with the text it opened with stores nothing: a cell shown blank (a
    // frequency that is no number) keeps what the entry holds.
    if (col != 1 || !Text2->isVisible() || Text2->text() == Text2Shown) {
        HideGridEditors();
        return;
    }
    QString t;
    if (!Text2->text().isEmpty())
        t = ModShowFreFun::FixStrToText(
            ModShowFreFun::FMFreqTextToStored(ModShowFreFun::CheckFMFreqText(Text2->text())));
    if (!t.isEmpty() && t != QLatin1String("FFFFFFFF")) {
        e.InUse = 1;
    } else {
        if (row == kFmEntries) {
            MessageBox::show(QStringLiteral("VFO can't be null!"));
            return;
        }
        int inUse = 0;
        for (int i = 0; i < kFmEntries - 1; ++i)
            if (Codeplug::DataHeaderMain.FmChannels[i].InUse == 1)
                ++inUse;
        if (inUse == 1 && e.InUse == 1) {
            MessageBox::show(QStringLiteral("Leave at least one!"));
            return;
        }
        e.InUse = 0;
    }
    e.FmFreq = t.leftJustified(8, QLatin1Char(' '), true);
    SetCellText(2, row, 1, ModShowFreFun::StoredFMFreqToText(t));
    SetCellText(2, row, 2, e.InUse == 1 ? ModPubFun::GetComboTextByIndex(ComboRScan, e.FmScan) : QString());
    HideGridEditors();
}

void frmMain::ReShowGrid(int index, int row) {
    if (index == 0) {
        if (row < 1 || row >= kGridRows[0])
            return;
        for (int i = 0; i < Codeplug::ChannelCount && i < kChannelSlots; ++i)
            if (Codeplug::ChannelTable[i].ChannelNo == row) {
                ShowChannelRow(Codeplug::ChannelTable[i], row);
                return;
            }
        for (int c = 1; c <= 10; ++c)
            SetCellText(0, row, c, QString());
    } else if (index == 2) {
        if (row < 1 || row > kFmEntries)
            return;
        const FmChannelEntry& e = Codeplug::DataHeaderMain.FmChannels[row - 1];
        const bool used = e.InUse == 1;
        SetCellText(2, row, 1,
                    used ? ModShowFreFun::StoredFMFreqToText(e.FmFreq, ModShowFreFun::NotNumeric::Blank)
                         : QString());
        SetCellText(2, row, 2, used ? ModPubFun::GetComboTextByIndex(ComboRScan, e.FmScan) : QString());
        if (Text2->isVisible()) {
            Text2->setText(CellText(2, row, 1));
            Text2Shown = Text2->text();
        }
        if (ComboRScan->isVisible())
            ComboRScan->hide();
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == tbToolBar && !PendingToolBarIcons.empty())
        QTimer::singleShot(0, this, &frmMain::LoadToolBarIcons);
    if (event->type() == QEvent::Show && (watched == Text1 || watched == Text2)) {
        auto* edit = static_cast<QWidget*>(watched);
        if (!edit->testAttribute(Qt::WA_SetFont))
            edit->setFont(QFont(QStringLiteral("Arial"), 9));
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == Text2)
            return Text2_KeyPress(key);
        for (int g = 0; g < 3; ++g) {
            if (watched != MSFlexGrid1[g])
                continue;
            if (g == 0 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                MSFlexGrid1_DblClick(0);
                return true;
            }
            // Of the grids only the channel list has clipboard keys.
            if (g == 0 && key->modifiers() == Qt::ControlModifier &&
                (key->key() == Qt::Key_C || key->key() == Qt::Key_V || key->key() == Qt::Key_X)) {
                MSFlexGrid1_KeyDown(g, key);
                Edit->Record({key->key() == Qt::Key_V ? 4117L : 4118L});
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::MSFlexGrid1_KeyDown(int index, QKeyEvent* key) {
    if (key->modifiers() != Qt::ControlModifier)
        return;
    if (index == 0 && ModMain::BandIndex != 0)
        return;
    if (index != 0 && index != 2)
        return;
    const int row = GridRow(index);
    auto& flag = Codeplug::GridRowClipboard[index];
    switch (key->key()) {
    case Qt::Key_C:
        flag = -1;
        ModFreDataFun::CopyChannelToClip(index, row);
        break;
    case Qt::Key_V:
        if (!flag)
            return;
        {
            const bool deletes = !Codeplug::ChannelClipboard.IsProgrammed();
            ModFreDataFun::PasteChannelFromClip(index, row);
            // A paste of an empty clipboard deletes the channel, as the editor's delete does.
            if (index == 0 && deletes)
                ModShowFreFun::FixChannelSelections();
        }
        ReShowGrid(index, row);
        break;
    case Qt::Key_X:
        flag = -1;
        ModFreDataFun::CutChannelToClip(index, row);
        if (index == 0)
            ModShowFreFun::FixChannelSelections();
        ReShowGrid(index, row);
        break;
    default:
        break;
    }
}

bool frmMain::Text2_KeyPress(QKeyEvent* key) {
    // The box keeps no clipboard of its own: Ctrl+C, V and X act on the list.
    if (key->modifiers() == Qt::ControlModifier &&
        (key->key() == Qt::Key_C || key->key() == Qt::Key_V || key->key() == Qt::Key_X)) {
        MSFlexGrid1_KeyDown(2, key);
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        const int next = ModMain::Grid2EditRow < kFmEntries ? ModMain::Grid2EditRow + 1 : 1;
        const int before = GridRow(2);
        SetGridCell(2, next, GridCol(2));
        // Moving the current row commits through the cell change; commit here when it did not move.
        if (GridRow(2) == before)
            SaveOldGridData(2);
        return true;
    }
    const QString text = key->text();
    if (text.size() == 1) {
        const char16_t c = text.at(0).unicode();
        if (c > 127)
            return true;
        if (c >= 32 && c != 127 && !(c >= u'0' && c <= u'9') && c != u'.')
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- commands

bool frmMain::SaveIfModifiedPrompt(const QString& text) {
    if (!ModPreFile::IsDataChanged())
        return true;
    switch (MessageBox::show(text, MessageBox::Buttons::YesNoCancel, MessageBox::Icon::Question)) {
    case MessageBox::Answer::Yes:
        // The command replaces the document: it goes on only when the document was saved.
        return mnuFileSave_Click();
    case MessageBox::Answer::No:
        return true;
    default:
        return false;
    }
}

void frmMain::mnuFileNew_Click() {
    if (!SaveIfModifiedPrompt(ModFunLang::GetIniText(QStringLiteral("MSG"), QStringLiteral("9001"), 512)))
        return;
    if (!ModMain::SkipResetConfirm &&
        MessageBox::show(ModMain::CommMessageTable.ResetWarning[ModMain::LanguageIndex],
                         MessageBox::Buttons::OkCancel, MessageBox::Icon::Warning) != MessageBox::Answer::Ok)
        return;
    ModPreFile::NewDataFile();
    Edit->Record({1001});
}

void frmMain::MnuSetInit_Click() {
    ModMain::SkipResetConfirm = -1;
    mnuFileNew_Click();
    ModMain::SkipResetConfirm = 0;
}

namespace {
// The settings keys of the folders last used for data files and for codeplug texts.
const QString kDataFileFolder = QStringLiteral("DataFileFolder");
const QString kCodeplugTextFolder = QStringLiteral("CodeplugTextFolder");
constexpr long kEveryCodeplug = 4151;
} // namespace

QList<FileDialog::Kind> frmMain::CodeplugFileKinds(bool save) const {
    const QString text = ModMain::BilingualText("Codeplug text", "写频数据文本");
    QList<FileDialog::Kind> kinds{
        {FileFilter, kDataFileFolder},
        {text + (save ? QStringLiteral(" (*.yaml)") : QStringLiteral(" (*.yaml *.yml)")),
         kCodeplugTextFolder}};
    // Either kind in one list; a file chosen there keeps its folder for its own kind.
    if (!save)
        kinds.append({ModFunLang::GetLangText(kEveryCodeplug) + QStringLiteral(" (*.dat *.yaml *.yml)"),
                      kDataFileFolder});
    return kinds;
}

void frmMain::mnuFileOpen_Click() {
    if (!SaveIfModifiedPrompt(ModMain::CommMessageTable.SaveModifiedPrompt[ModMain::LanguageIndex]))
        return;
    // The codeplug last opened or saved, of either kind, is the first of the recent files: the
    // dialog starts in its folder while it is there (else in the one last used for data files).
    const QString last = Recent->Files().value(0);
    const QString folder = last.isEmpty() ? QString() : QFileInfo(last).absolutePath();
    const QString start = !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
    const QString name = FileDialog::getOpenFileName(this, QString(), CodeplugFileKinds(false), start);
    if (!name.isEmpty())
        OpenNamedDataFile(name);
}

namespace {
constexpr long kListIsNoCodeplug = 4152;

// A channel list by its header, read from the start of the file; a device or FIFO is none.
bool IsChannelListFile(const QString& name) {
    if (!ModPreFile::NotAFileReason(name).isEmpty())
        return false;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Whole lines only, so a character cut at the end does not make the text undecodable.
    QByteArray head = file.read(64 * 1024);
    if (!file.atEnd())
        head.truncate(head.lastIndexOf('\n') + 1);
    return ChannelCsv::IsChannelList(head);
}
} // namespace

bool frmMain::OpenNamedDataFile(const QString& name) {
    // A list is no codeplug of either kind: the user is told which command takes it.
    if (IsChannelListFile(name)) {
        MessageBox::show(QStringLiteral("File Data Error!\r\n") + QDir::toNativeSeparators(name) +
                         QStringLiteral("\r\n") + ModFunLang::GetLangText(kListIsNoCodeplug));
        return false;
    }
    // The document keeps its name unless the new file was accepted.
    const QString previous = ModPreFile::DataFileName;
    ModPreFile::DataFileName = name;
    if (CodeplugFiles::Open()) {
        Edit->ResetHistory();
        Recent->Add(name);
        return true;
    }
    ModPreFile::DataFileName = previous;
    return false;
}

namespace {
// Saving over a codeplug text loses the comments a person wrote in it: asked first. Once saved,
// the text holds none of them, so it is asked before the first save only.
bool AgreedToLoseComments() {
    const QString name = ModPreFile::DataFileName;
    const QStringList lost = CodeplugFiles::CommentsLostOver(name, CodeplugFiles::BytesToSave());
    return lost.isEmpty() || MessageBox::show(ModFunLang::GetLangText(3705)
                                                  .arg(QFileInfo(name).fileName())
                                                  .arg(lost.size())
                                                  .arg(CodeplugYaml::Echoed(lost.first())),
                                              MessageBox::Buttons::OkCancel,
                                              MessageBox::Icon::Warning) == MessageBox::Answer::Ok;
}
} // namespace

bool frmMain::mnuFileSave_Click() {
    if (ModPreFile::IsUntitled)
        return mnuFileSaveAs_Click();
    const QString text = QLatin1Char('"') + QFileInfo(ModPreFile::DataFileName).fileName() +
                         QLatin1Char('"') +
                         ModMain::CommMessageTable.OverwriteConfirm[ModMain::LanguageIndex];
    if (MessageBox::show(text, MessageBox::Buttons::OkCancel, MessageBox::Icon::Question) !=
        MessageBox::Answer::Ok)
        return false;
    if (!AgreedToLoseComments() || !CodeplugFiles::Save())
        return false;
    Edit->Saved();
    Recent->Add(ModPreFile::DataFileName);
    return true;
}

bool frmMain::mnuFileSaveAs_Click() {
    // An untitled document's name is a bare one, preset in the folder last used.
    const QString name =
        FileDialog::getSaveFileName(this, QString(), CodeplugFileKinds(true), ModPreFile::DataFileName);
    if (name.isEmpty())
        return false;
    const QString previous = ModPreFile::DataFileName;
    ModPreFile::DataFileName = name;
    if (!AgreedToLoseComments() || !CodeplugFiles::Save()) {
        ModPreFile::DataFileName = previous;
        return false;
    }
    // The caption names the file the document now belongs to.
    Edit->Saved();
    Recent->Add(name);
    return true;
}

namespace {
// The settings key of the folder last used for channel lists.
const QString kChannelListFolder = QStringLiteral("ChannelListFolder");

QString ChannelListFilter() {
    return ModFunLang::GetLangText(1090) + QStringLiteral(" (*.csv)");
}
} // namespace

void frmMain::mnuFileExportChannels_Click() {
    // The list is named after the document: beside its file, or preset in the folder last used.
    const QFileInfo document(ModPreFile::DataFileName);
    const QString listName = document.completeBaseName() + QStringLiteral(".csv");
    const QString start = ModPreFile::IsUntitled ? listName : document.dir().filePath(listName);
    const QString name = FileDialog::getSaveFileName(this, ModFunLang::GetLangText(1007), kChannelListFolder,
                                                     start, ChannelListFilter());
    if (name.isEmpty())
        return;
    QString message;
    if (!ChannelCsv::ExportChannelsToFile(name, Codeplug::ChannelTable, Codeplug::ChannelCount, &message))
        MessageBox::show(message);
}

void frmMain::mnuFileImportChannels_Click() {
    const QString name = FileDialog::getOpenFileName(this, ModFunLang::GetLangText(1008), kChannelListFolder,
                                                     QString(), ChannelListFilter());
    if (!name.isEmpty())
        ImportChannelsFrom(name);
}

void frmMain::ImportChannelsFrom(const QString& name) {
    const auto read = [name](const ChannelCsv::ImportOptions& options) {
        return ChannelCsv::ImportChannelsFromFile(name, Codeplug::ChannelTable, Codeplug::ChannelCount,
                                                  options);
    };
    ChannelCsv::ImportResult first = read(ChannelCsv::ImportMode::Merge);
    if (!first.FileError.isEmpty()) {
        MessageBox::show(first.FileError, MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        return;
    }
    FrmChannelImport dialog(read, std::move(first), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.Result().Accepted())
        return;
    ChannelCsv::StoreInCodeplug(dialog.Result());
    ShowListByData();
    Edit->Record({1091});
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event) {
    const QString name = DroppedFile(event->mimeData());
    if (name.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened after the drop has ended: a prompt or a dialog must not run inside it.
    QTimer::singleShot(0, this, [this, name] { OpenDroppedFile(name); });
}

QString frmMain::DroppedFile(const QMimeData* data) {
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    return urls.size() == 1 && urls[0].isLocalFile() ? urls[0].toLocalFile() : QString();
}

void frmMain::OpenDroppedFile(const QString& name) {
    if (QFileInfo(name).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ||
        IsChannelListFile(name)) {
        ImportChannelsFrom(name);
        return;
    }
    if (SaveIfModifiedPrompt(ModMain::CommMessageTable.SaveModifiedPrompt[ModMain::LanguageIndex]))
        OpenNamedDataFile(name);
}

void frmMain::mnuFileExit_Click() {
    close();
}

void frmMain::mnuEditCH_Click() {
    MSFlexGrid1_DblClick(0);
}

namespace {
// Shows a dialog of the program modally over the main window.
template <class Dialog> void ShowModal(QWidget* owner) {
    Dialog dialog(owner);
    dialog.exec();
}
} // namespace

void frmMain::OpenChannelEditor() {
    const QString channel = ModShowFreFun::GetChannelLabel(ModMain::CurrentChannelNumber);
    ShowModal<FrmCHEdit>(this);
    Edit->Record({4104, channel});
}

void frmMain::MnuModelInfo_Click() {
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

// The radio commands: the link takes them over.
void frmMain::mnuProRead_Click() {
    if (!SaveIfModifiedPrompt(ModFunLang::GetIniText(QStringLiteral("MSG"), QStringLiteral("9001"), 512)))
        return;
    ModCommFun::StartRead(this);
    Edit->Record({1041});
}

void frmMain::MnuProWrite_Click() {
    ModCommFun::StartWrite(this);
    Edit->Record({1042});
}

void frmMain::MnuEMg_Click() {
    ReadRMGDataFromRadio();
}

void frmMain::ReadRMGDataFromRadio() {
    ModCommFun::ReadRMGDataFromRadio();
}

void frmMain::MnuViewToolBar_Click() {
    tbToolBar->setVisible(MnuViewToolBar->isChecked());
    int x = imgSplitter->sizes().value(0);
    SizeControls(x);
}

void frmMain::MnuViewStatusBar_Click() {
    sbStatusBar->setVisible(MnuViewStatusBar->isChecked());
    int x = imgSplitter->sizes().value(0);
    SizeControls(x);
}

void frmMain::TTest_Click() {
    Mod_AutoTest::TestMode = TTest->isChecked() ? 1 : 0;
    ShowTestDataNode(Mod_AutoTest::TestMode);
}
