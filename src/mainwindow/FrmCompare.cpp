/*
 * Fills the comparison window. Show copies a Comparison into the dialog and hands its rows to
 * CompareModel, a two-level tree with one block node per group and that group's rows beneath it.
 * Each change of the filter text rebuilds the model's blocks over those same rows, opens every
 * block again and rewrites the summary, which also turns Copy and the filter on or off. A source
 * button calls its own producer and shows what that producer returns. The window's size is read
 * from the user's settings when the window is built and written back whenever it closes.
 */
#include "mainwindow/FrmCompare.h"

#include "core/ModFunLang.h"
#include "platform/LocaleInfo.h"
#include "platform/UserSettingsStore.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

using DifferenceRows::Group;
using DifferenceRows::Row;
using ModFunLang::GetLangText;

namespace {
// The settings section and keys under which the window's width and height are kept between runs.
const QString kSection = QStringLiteral("Settings");
const QString kWidthKey = QStringLiteral("CompareWidth");
const QString kHeightKey = QStringLiteral("CompareHeight");
} // namespace

// The rows under a node for each block that has any; a filter hides rows without copying
// them, so that a window of every field different fills at once.
class CompareModel : public QAbstractItemModel {
public:
    using QAbstractItemModel::QAbstractItemModel;

    // One top-level node: its group, its caption with the group's name and row count, and the
    // indices into All of the rows it holds, in their original order.
    struct Block {
        Group group;
        QString header;
        QList<int> rows; // indices into the rows
    };

    // Only a pointer to the rows is kept, so the list must stay alive while the model reads it;
    // FrmCompare passes its own Shown.Rows. Starting with an empty filter makes every row visible.
    void SetRows(const QList<Row>* rows, const QStringList& headers) {
        All = rows;
        Headers = headers;
        SetFilter(QString());
    }

    // The blocks are rebuilt inside a model reset, so views drop all old indices. An empty filter
    // lets every row through. Otherwise a row passes when its group's name, its place, either
    // value or its line contains the text, ignoring case. A match on a group's name lets every row
    // of that group through, even rows whose own texts do not hold the filter.
    void SetFilter(const QString& filter) {
        beginResetModel();
        Blocks.clear();
        Shown.clear();
        std::array<QList<int>, DifferenceRows::kGroups> byGroup;
        std::array<bool, DifferenceRows::kGroups> groupMatches{};
        for (int g = 0; g < DifferenceRows::kGroups; ++g)
            groupMatches[size_t(g)] = !filter.isEmpty() && DifferenceRows::GroupName(Group(g)).contains(
                                                               filter, Qt::CaseInsensitive);
        for (int i = 0; All && i < All->size(); ++i) {
            const Row& r = (*All)[i];
            if (filter.isEmpty() || groupMatches[size_t(r.group)] ||
                r.place.contains(filter, Qt::CaseInsensitive) ||
                r.left.contains(filter, Qt::CaseInsensitive) ||
                r.right.contains(filter, Qt::CaseInsensitive) ||
                r.line.contains(filter, Qt::CaseInsensitive)) {
                // Each passing row goes both under its group and into Shown, which keeps the order
                // of All for the lines Copy takes.
                byGroup[size_t(r.group)] << i;
                Shown << i;
            }
        }
        // Blocks follow the order of the groups, not of the rows, and a group with no passing row
        // gets no node.
        for (int g = 0; g < DifferenceRows::kGroups; ++g)
            if (!byGroup[size_t(g)].isEmpty())
                Blocks << Block{
                    Group(g),
                    GetLangText(6207).arg(DifferenceRows::GroupName(Group(g))).arg(byGroup[size_t(g)].size()),
                    byGroup[size_t(g)]};
        endResetModel();
    }

    const QList<Block>& ShownBlocks() const { return Blocks; }
    // The rows let through, in their own order.
    const QList<int>& ShownRows() const { return Shown; }

    // The internal id encodes the level. 0 marks a block node, and a row node carries its block's
    // row plus one, so every row of block 0 has id 1 and parent() finds block 0 from that id
    // alone. A request past the end, or under a row node, gives an invalid index.
    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        if (!parent.isValid())
            return row >= 0 && row < Blocks.size() ? createIndex(row, column, quintptr(0)) : QModelIndex();
        if (parent.internalId() != 0 || parent.row() >= Blocks.size() || row < 0 ||
            row >= Blocks[parent.row()].rows.size())
            return {};
        return createIndex(row, column, quintptr(parent.row() + 1));
    }
    // A block has no parent; for a row node, the id minus one is its block's row, always at column
    // 0.
    QModelIndex parent(const QModelIndex& child) const override {
        if (!child.isValid() || child.internalId() == 0)
            return {};
        return createIndex(int(child.internalId() - 1), 0, quintptr(0));
    }
    // Only column 0 of a block has children, which matches parent() reporting column 0; row nodes
    // are leaves.
    int rowCount(const QModelIndex& parent) const override {
        if (!parent.isValid())
            return int(Blocks.size());
        if (parent.internalId() == 0 && parent.column() == 0)
            return int(Blocks[parent.row()].rows.size());
        return 0;
    }
    int columnCount(const QModelIndex&) const override { return 3; }
    // A block shows its caption only in column 0 and has no tooltip. A row shows its place, left
    // value and right value in columns 0 to 2, and its whole line as the tooltip in any column.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        if (index.internalId() == 0)
            return index.column() == 0 && role == Qt::DisplayRole ? Blocks[index.row()].header : QVariant();
        const Row& r = (*All)[Blocks[int(index.internalId() - 1)].rows[index.row()]];
        if (role == Qt::ToolTipRole)
            return r.line;
        switch (index.column()) {
        case 0:
            return r.place;
        case 1:
            return r.left;
        default:
            return r.right;
        }
    }
    // QStringList::value gives an empty text for a section past the end of the list.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return Headers.value(section);
        return {};
    }

private:
    const QList<Row>* All = nullptr;
    QStringList Headers;
    QList<Block> Blocks;
    QList<int> Shown;
};

// RestoreSize runs before Show, so the column widths Show sets are worked out from the restored
// size. Showing an empty comparison sets up the column headers. The summary that call writes is
// then cleared, so an empty window says nothing until a source or a comparison is given.
FrmCompare::FrmCompare(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmCompare"));
    setSizeGripEnabled(true);
    SourceRow = new QWidget(this);
    LabelSources = new QLabel(SourceRow);
    LabelSources->setObjectName(QStringLiteral("LabelSources"));
    LabelSummary = new QLabel(this);
    LabelSummary->setObjectName(QStringLiteral("LabelSummary"));
    LabelSummary->setWordWrap(true);
    TextFilter = new QLineEdit(this);
    TextFilter->setObjectName(QStringLiteral("TextFilter"));
    TextFilter->setClearButtonEnabled(true);
    ListDifferences = new QTreeView(this);
    ListDifferences->setObjectName(QStringLiteral("ListDifferences"));
    ListDifferences->setUniformRowHeights(true);
    ListDifferences->setAlternatingRowColors(true);
    ListDifferences->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListDifferences->setTextElideMode(Qt::ElideMiddle);
    Model = new CompareModel(this);
    ListDifferences->setModel(Model);
    ListDifferences->header()->setStretchLastSection(true);
    ListDifferences->header()->setSectionResizeMode(QHeaderView::Interactive);
    CommandCopy = new QPushButton(this);
    CommandCopy->setObjectName(QStringLiteral("CommandCopy"));
    CommandClose = new QPushButton(this);
    CommandClose->setObjectName(QStringLiteral("CommandClose"));

    auto* sources = new QHBoxLayout(SourceRow);
    sources->setContentsMargins(0, 0, 0, 0);
    sources->addWidget(LabelSources);
    sources->addStretch(1);
    SourceRow->setVisible(false);
    auto* top = new QHBoxLayout;
    top->addWidget(LabelSummary, 1);
    top->addWidget(TextFilter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CommandCopy);
    buttons->addWidget(CommandClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SourceRow);
    layout->addLayout(top);
    layout->addWidget(ListDifferences, 1);
    layout->addLayout(buttons);

    LabelSources->setText(GetLangText(6233));
    TextFilter->setPlaceholderText(GetLangText(6204));
    CommandCopy->setText(GetLangText(6205));
    ModFunLang::SetCloseCaption(this);

    connect(TextFilter, &QLineEdit::textChanged, this, &FrmCompare::ApplyFilter);
    connect(CommandCopy, &QPushButton::clicked, this, &FrmCompare::CopyLines);
    connect(CommandClose, &QPushButton::clicked, this, &QDialog::reject);
    // Neither button is auto-default, so Enter pressed in the filter neither closes the window nor
    // copies.
    CommandClose->setAutoDefault(false);
    CommandCopy->setAutoDefault(false);
    RestoreSize();
    Show(Comparison{});
    LabelSummary->setText(QString());
}

FrmCompare::~FrmCompare() = default;

// Each call adds buttons after those already there. A button is inserted at the count so far plus
// one, which puts it after LabelSources and ahead of the stretch: the first at 1, the second at 2.
// A source that returns nothing leaves the shown comparison as it was.
void FrmCompare::SetSources(const QList<Source>& sources) {
    for (const Source& source : sources) {
        auto* button = new QPushButton(source.Caption, SourceRow);
        button->setObjectName(source.Name);
        button->setAutoDefault(false);
        static_cast<QHBoxLayout*>(SourceRow->layout())->insertWidget(SourceButtons.size() + 1, button);
        SourceButtons << button;
        connect(button, &QPushButton::clicked, this, [this, make = source.Make] {
            if (const std::optional<Comparison> comparison = make())
                Show(*comparison);
        });
    }
    // The row is visible only when this call gave at least one source.
    SourceRow->setVisible(!sources.isEmpty());
    LabelSummary->setText(GetLangText(6235));
}

// The comparison is copied into Shown and the model is pointed at that copy, so the caller's value
// need not outlive the call. The filter already typed is kept and applied again. When the viewport
// is 100 pixels wide or less, the window's width less 40 is used instead. For example, 860 gives
// 820, so the first two columns get 328 and 246 and the last column stretches.
void FrmCompare::Show(const Comparison& comparison) {
    Shown = comparison;
    setWindowTitle(Shown.Title.isEmpty() ? GetLangText(6200) : Shown.Title);
    Model->SetRows(&Shown.Rows, {GetLangText(6203), Shown.Left, Shown.Right});
    ApplyFilter();
    const int width = ListDifferences->viewport()->width() > 100 ? ListDifferences->viewport()->width()
                                                                 : this->width() - 40;
    ListDifferences->setColumnWidth(0, width * 2 / 5);
    ListDifferences->setColumnWidth(1, width * 3 / 10);
}

// Spaces around the filter are ignored. The model reset closes every block, so all of them are
// expanded again.
void FrmCompare::ApplyFilter() {
    Model->SetFilter(TextFilter->text().trimmed());
    ListDifferences->expandAll();
    ShowSummary();
}

// With no rows at all, the comparison's own equal text is shown, or a general one when it has
// none. Otherwise the summary gives the count of all rows, or shown and all when the filter hides
// some. Advice is added only when there are rows. Copy needs at least one shown row; the filter
// needs at least one row.
void FrmCompare::ShowSummary() {
    const qsizetype all = Shown.Rows.size();
    const qsizetype shown = Model->ShownRows().size();
    QString text;
    if (all == 0)
        text = Shown.EqualText.isEmpty() ? GetLangText(6206) : Shown.EqualText;
    else if (shown == all)
        text = GetLangText(6208, 7848, all).arg(all);
    else
        text = GetLangText(6209, 7849, all).arg(shown).arg(all);
    if (all > 0 && !Shown.Advice.isEmpty())
        text += QLatin1Char(' ') + Shown.Advice;
    LabelSummary->setText(text);
    CommandCopy->setEnabled(shown > 0);
    TextFilter->setEnabled(all > 0);
}

// Follows the model's Shown list, which keeps the rows in the order they were given, not the block
// order of the view.
QStringList FrmCompare::ShownLines() const {
    QStringList lines;
    for (int i : Model->ShownRows())
        lines << Shown.Rows[i].line;
    return lines;
}

QList<Row> FrmCompare::ShownRows() const {
    // As the view reads them from the model, block by block.
    QList<Row> rows;
    for (int b = 0; b < Model->rowCount(QModelIndex()); ++b) {
        const QModelIndex block = Model->index(b, 0, QModelIndex());
        for (int r = 0; r < Model->rowCount(block); ++r) {
            Row row;
            row.group = Model->ShownBlocks()[b].group;
            row.place = Model->index(r, 0, block).data().toString();
            row.left = Model->index(r, 1, block).data().toString();
            row.right = Model->index(r, 2, block).data().toString();
            // The line comes from column 0's tooltip, which every column of a row gives alike.
            row.line = Model->index(r, 0, block).data(Qt::ToolTipRole).toString();
            rows << row;
        }
    }
    return rows;
}

void FrmCompare::CopyLines() {
    // The lines as the command line prints them, each ended by a line break.
    const QStringList lines = ShownLines();
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// A kept value is parsed by the locale's number rules; one that fails to parse or is under 200
// gives the default. The size is then capped by the available area of the parent's screen, or of
// the primary screen, less 40 by 60. For example, 2000 by 1500 kept, on a 1920 by 1040 area, opens
// at 1880 by 980.
void FrmCompare::RestoreSize() {
    const auto kept = [](const QString& key, int fallback) {
        bool ok = false;
        const double v = LocaleInfo::parseNumber(
            UserSettingsStore::getSetting(QCoreApplication::applicationName(), kSection, key), &ok);
        return ok && v >= 200 ? int(v) : fallback;
    };
    QSize size(kept(kWidthKey, kDefaultWidth), kept(kHeightKey, kDefaultHeight));
    // A size kept on a larger screen is brought inside this one, with room for the frame.
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    resize(size);
}

// Close, accept and the window's own close button all end here, so the size in use is written
// before the dialog ends.
void FrmCompare::done(int result) {
    UserSettingsStore::saveSettings(
        QCoreApplication::applicationName(), kSection,
        {{kWidthKey, QString::number(width())}, {kHeightKey, QString::number(height())}});
    QDialog::done(result);
}
