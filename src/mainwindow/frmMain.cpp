// The main window's construction, loading and closing, its placement, its events and the status
// bar. The grids and their keys, the file commands, the radio commands, and the menus with the
// tree are in frmMainGrid.cpp, frmMainFiles.cpp, frmMainRadio.cpp and frmMainMenus.cpp.
#include "mainwindow/frmMain.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModShowFreFun.h"
#include "core/Mod_Show_Item.h"
#include "core/widgets/ModRidTextMenu.h"
#include "core/widgets/Module1.h"
#include "link/ModFun_Pro.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/FrmCHEdit.h"
#include "mainwindow/FrmLanguage.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/frmMainDesign.h"
#include "platform/LocaleInfo.h"
#include "platform/UserSettingsStore.h"
#include "settings/ModTestData.h"
#include "settings/Mod_AutoTest.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>

using frmMainDesign::Px;

namespace {

frmMain* g_instance = nullptr;

// The program's title, under which the user's settings store keeps the window placement.
const QString kTitle = QStringLiteral("KM290Q");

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
    connect(tvTreeView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { tvTreeView_NodeClick(node); });
    // The link's reply timer: the window holds it, the link session drives it.
    WaitTimer = &ModFun_Pro::WaitTimer();
    Codeplug::ShowListByDataHook = [this] { ShowListByData(); };
    FrmCHEdit::ChannelStoredHook = [this](int channelNo) { ReShowGrid(0, channelNo); };
    FrmLanguage::LanguageChangedHook = [this] { Form_ReLoad(); };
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
        FrmCHEdit::ChannelStoredHook = nullptr;
        FrmLanguage::LanguageChangedHook = nullptr;
    }
}

void frmMain::BuildStatusBar() {
    sbStatusBar = statusBar();
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    StatusText = new QLabel(QStringLiteral("Status"), sbStatusBar);
    Module1::SetTag(StatusText, 7313);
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
