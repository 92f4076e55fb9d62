// The main window's three lists: how they are built and sized, their cells, how the codeplug is
// shown in them and in the caption, their in-place editors and their keys.
#include "mainwindow/frmMain.h"

#include "core/CodeplugText.h"
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/FrmCHEdit.h"
#include "mainwindow/frmMainDesign.h"
#include "platform/MessageBox.h"
#include "platform/widgets/ItemViewKeys.h"
#include "platform/widgets/TableCornerText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

using frmMainDesign::Px;

namespace {

constexpr std::array<int, 3> kGridRows{204, 130, 101};
constexpr std::array<int, 3> kGridCols{12, 3, 3};
// The narrowest the tree or the lists may be dragged (30 twips).
constexpr int kSplitterMin = 2;

const QColor kHeaderColour(0, 0, 155);
const QColor kLabelColour(0, 0, 255);
const QColor kBandColour(250, 250, 240);

void SetTextColour(QWidget* header, const QColor& colour) {
    QPalette palette = header->palette();
    palette.setColor(QPalette::ButtonText, colour);
    header->setPalette(palette);
}

} // namespace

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

void frmMain::OpenChannelEditor() {
    const QString channel = ModShowFreFun::GetChannelLabel(ModMain::CurrentChannelNumber);
    FrmCHEdit dialog(this);
    dialog.exec();
    Edit->Record({4104, channel});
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
