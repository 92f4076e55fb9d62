#pragma once
// The main window: menus, tool bar, navigation tree, the channel list, the second list and
// the broadcast-FM list with their in-place editors, and the status bar.
#include "core/Codeplug.h"
#include "platform/widgets/FileDialog.h"

#include <QMainWindow>
#include <QStyle>
#include <array>
#include <optional>
#include <utility>
#include <vector>

class EditCommands;
class QMimeData;
class RecentFiles;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTableWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The loaded main window, or nullptr; dialogs that redraw the lists reach it here.
    static frmMain* Instance();
    // The kept placement (frame's top-left, inner size) brought inside a screen's available
    // area, leaving room for the title bar and borders: unchanged where it fits, else moved,
    // and shrunk where the screen is smaller than when it was kept.
    static QRect FitPlacement(const QRect& kept, const QRect& available);

    // Public procedures other windows call.
    void Form_ReLoad();
    void LoadShowTree();
    void ShowListByData();
    void InitShowListContent();
    void LoadShowList();
    void ShowChannelRow(const ChannelRecord& record, int row);
    void ReShowGrid(int index, int row);
    void SaveOldGridData(int index);
    void SizeControls(int& x);
    void ShowTestDataNode(int mode);
    void ReadRMGDataFromRadio();
    void ShowCaption();
    // The save-if-modified prompt of New, Open, Read and closing: false when the command must stop
    // (Cancel, or Yes and the save did not happen).
    bool SaveIfModifiedPrompt(const QString& text);

    // A cell of grid g addressed as in a flex grid: row 0 holds the column headers, column 0
    // the row labels.
    QString CellText(int g, int row, int col) const;
    void SetCellText(int g, int row, int col, const QString& text);
    int GridRows(int g) const;
    int GridCols(int g) const;
    // The grid's current cell in the same addressing; 0 when there is none.
    int GridRow(int g) const;
    int GridCol(int g) const;
    void SetGridCell(int g, int row, int col);

    // Controls, named as the window's design names them.
    QTreeWidget* tvTreeView = nullptr;
    std::array<QTableWidget*, 3> MSFlexGrid1{};
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* ComboCTCSS = nullptr;
    QComboBox* ComboDCS = nullptr;
    QComboBox* ComboDTMF = nullptr;
    QComboBox* ComboRScan = nullptr;
    QToolBar* tbToolBar = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    QSplitter* imgSplitter = nullptr;
    QTimer* WaitTimer = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileExportChannels = nullptr;
    QAction* mnuFileImportChannels = nullptr;
    QAction* mnuFileCompare = nullptr;
    QAction* mnuFileBar0 = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileBar1 = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* MnuModel = nullptr;
    QAction* MnuModelInfo = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditCH = nullptr;
    QAction* MnuViewSetMode = nullptr;
    QAction* MnuViewRadio = nullptr;
    QAction* MnuViewDTMF = nullptr;
    QAction* MnuView2Tone = nullptr;
    QAction* MnuView5Tone = nullptr;
    QAction* MnuViewScan = nullptr;
    QAction* MnuViewKey = nullptr;
    QAction* MnuViewAlert = nullptr;
    QAction* MnuViewToneTip = nullptr;
    QAction* MnuCommBook = nullptr;
    QAction* MnuEMg = nullptr;
    QAction* mnuTestData = nullptr;
    QMenu* MnuSet = nullptr;
    QAction* MnuSetCom = nullptr;
    QAction* MnuSetLanguage = nullptr;
    QAction* MnuSetInit = nullptr;
    QMenu* mnuPro = nullptr;
    QAction* mnuProRead = nullptr;
    QAction* MnuProWrite = nullptr;
    QAction* mnuProVerify = nullptr;
    QAction* mnuProCompare = nullptr;
    QAction* mnuProCheck = nullptr;
    QAction* mnuProCheckBeforeWrite = nullptr;
    QAction* mnuProReadReset = nullptr;
    QAction* mnuProWriteReset = nullptr;
    QMenu* MnuView = nullptr;
    QAction* MnuViewToolBar = nullptr;
    QAction* MnuViewStatusBar = nullptr;
    QMenu* MnuHelp = nullptr;
    QAction* MnuHelpContent = nullptr;
    QAction* MnuHelpAbout = nullptr;
    QAction* MnuHelpAutoTest = nullptr;

    QAction* TNewFile = nullptr;
    QAction* TOpenFile = nullptr;
    QAction* TSaveFile = nullptr;
    QAction* TCommRead = nullptr;
    QAction* TCommPort = nullptr;
    QAction* TCommWrite = nullptr;
    QAction* TAbout = nullptr;
    QAction* TTest = nullptr;

    QLabel* StatusText = nullptr;
    QLabel* StatusDate = nullptr;
    QLabel* StatusTime = nullptr;

    // The file-dialog filter LoadShowTree builds, in Qt's form.
    QString FileFilter;
    // File > Open and Save As offer data files and codeplug texts, each kind with its folder.
    QList<FileDialog::Kind> CodeplugFileKinds(bool save) const;

    // Undo, redo and the commands on selected channel rows, at the top of the Edit menu.
    EditCommands* Edit = nullptr;
    // File > Recent Files.
    RecentFiles* Recent = nullptr;

    // Flags of the window.
    bool FormLoaded = false;
    bool GridInitialising = false;

public slots:
    // Commands.
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    // Opens the data file of that name as File > Open does once a file is chosen: a file that
    // cannot be opened says so and the document stays as it was. False then.
    bool OpenNamedDataFile(const QString& name);
    // True when the document was written.
    bool mnuFileSave_Click();
    bool mnuFileSaveAs_Click();
    void mnuFileExportChannels_Click();
    void mnuFileImportChannels_Click();
    void mnuFileCompare_Click();
    // File > Import channels once the file is chosen.
    void ImportChannelsFrom(const QString& name);
    // A file dropped on the window: a channel list (".csv") is imported, any other file is
    // opened as File > Open does, after the prompt about unsaved changes.
    void OpenDroppedFile(const QString& name);
    void mnuFileExit_Click();
    void MnuModelInfo_Click();
    void mnuEditCH_Click();
    void MnuViewSetMode_Click();
    void MnuViewDTMF_Click();
    void MnuView2Tone_Click();
    void MnuViewKey_Click();
    void MnuView5Tone_Click();
    void MnuViewScan_Click();
    void MnuViewAlert_Click();
    void MnuCommBook_Click();
    void MnuEMg_Click();
    void mnuTestData_Click();
    void MnuSetCom_Click();
    void MnuSetLanguage_Click();
    void MnuSetInit_Click();
    void mnuProRead_Click();
    void MnuProWrite_Click();
    void mnuProVerify_Click();
    void mnuProCompare_Click();
    void mnuProCheck_Click();
    void mnuProCheckBeforeWrite_Click();
    void MnuViewToolBar_Click();
    void MnuViewStatusBar_Click();
    void MnuHelpAbout_Click();
    void MnuHelpAutoTest_Click();
    void TTest_Click();
    void tvTreeView_NodeClick(QTreeWidgetItem* node);

    // Grid events (index = list 0, 1 or 2).
    void MSFlexGrid1_DblClick(int index);
    void MSFlexGrid1_EnterCell(int index);
    void ComboRScan_Click();

protected:
    QMenu* createPopupMenu() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The one local file a drop carries, else "".
    static QString DroppedFile(const QMimeData* data);
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void LoadToolBarIcons();
    void BuildGrids();
    void Form_Load();
    void Form_Unload();
    void HideGridEditors();
    void OpenChannelEditor();
    void SetColumnWidths();
    // Moves the channel grid's current cell and selection off the rows and columns the band
    // hides.
    void KeepChannelCellShown();
    void ShowGridOnly(int g);
    void AddTestDataNode(QTreeWidgetItem* root);
    void MSFlexGrid1_KeyDown(int index, QKeyEvent* key);
    bool Text2_KeyPress(QKeyEvent* key);
    void PlaceOverCell(QWidget* editor, int g, int row, int col, bool keepHeight);
    void RestorePlacement();
    // Wide enough for the longest node of the tree.
    int TreeWidthForTexts() const;
    void SavePlacement();
    void UpdateClock();
    QString ShownText(int g, int row, int col) const;
    // A full refresh collects the texts it sets here and then writes only those that differ
    // from what the grid shows.
    void BeginGridTexts();
    void EndGridTexts();
    // Tells a grid's headers that all its texts may have changed.
    static void AnnounceGridTexts(QTableWidget* grid);

    // Set once the window has really closed, so a repeated close unloads nothing twice.
    bool Unloaded = false;
    // A cell the redraw has not set yet holds none: it still shows its text.
    std::array<std::vector<std::optional<QString>>, 3> PendingTexts;
    std::array<QString, 3> CornerText;
    std::vector<std::pair<QAction*, QStyle::StandardPixmap>> PendingToolBarIcons;
    bool SavingGridData = false;
    // What the FM editor showed over its cell when it opened.
    QString Text2Shown;
};
