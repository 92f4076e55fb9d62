/*
 * Runs the Edit commands. The constructor puts their entries at the top of the Edit menu and gives
 * the row commands their keys in the grid. Each row command takes the channel numbers from
 * SelectedRows, has ChannelRowEdits or ChannelClipboard change the document, then calls Finish,
 * which shows a refusal or redraws the window, records one undo step and selects the rows again.
 * Every change of the history goes through UpdateActions, which refreshes the entries' texts,
 * enabled states and the title.
 */
#include "mainwindow/EditCommands.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/widgets/Module1.h"
#include "document/ChannelRowEdits.h"
#include "formats/csv/ChannelClipboard.h"
#include "platform/MessageBox.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableWidget>

namespace {
// Language keys of the texts.
constexpr long kUndo = 4100;
constexpr long kUndoStep = 4101;
constexpr long kRedo = 4102;
constexpr long kRedoStep = 4103;
constexpr long kDelete = 4106;
constexpr long kInsert = 4107;
constexpr long kMoveUp = 4108;
constexpr long kMoveDown = 4109;
constexpr long kSort = 4110;
constexpr long kSortFrequency = 4111;
constexpr long kSortName = 4112;
constexpr long kDeleteStep = 4113;
constexpr long kInsertStep = 4114;
constexpr long kMoveStep = 4115;
constexpr long kSortStep = 4116;
constexpr long kFixedPlan = 4119;
constexpr long kCut = 4120;
constexpr long kCopy = 4121;
constexpr long kPaste = 4122;
constexpr long kCutStep = 4123;
constexpr long kPasteStep = 4124;
constexpr long kNothingToPaste = 4125;
constexpr long kPasteRefused = 4126;

// With no step to name (Key 0) the bare text is shown, as "Undo"; else the named text gets the
// step's text in its argument, as "Undo" followed by the step's name.
QString ActionText(long bare, long named, const StepName& step) {
    if (step.Key == 0)
        return ModFunLang::GetLangText(bare);
    return ModFunLang::GetLangText(named).arg(step.Text());
}
} // namespace

EditCommands::EditCommands(EditWindow window) : QObject(window.Owner), Window(std::move(window)) {
    QMenu* menu = Window.Menu;
    // The entries go before the menu's first action in the order they are made, so they sit above
    // what the menu already holds; with an empty menu, value(0) gives null and insertAction
    // appends.
    QAction* first = menu->actions().value(0);
    auto item = [&](const char* name, auto slot) {
        auto* a = new QAction(menu);
        a->setObjectName(QLatin1String(name));
        menu->insertAction(first, a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    mnuEditUndo = item("mnuEditUndo", &EditCommands::mnuEditUndo_Click);
    mnuEditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuEditRedo = item("mnuEditRedo", &EditCommands::mnuEditRedo_Click);
    mnuEditRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    menu->insertSeparator(first);
    // Ctrl+C, Ctrl+X and Ctrl+V stay the grid's one-channel clipboard keys of the narrow band.
    mnuEditCut = item("mnuEditCut", &EditCommands::mnuEditCut_Click);
    mnuEditCut->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    mnuEditCopy = item("mnuEditCopy", &EditCommands::mnuEditCopy_Click);
    mnuEditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    mnuEditPaste = item("mnuEditPaste", &EditCommands::mnuEditPaste_Click);
    mnuEditPaste->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    mnuEditDelete = item("mnuEditDelete", &EditCommands::mnuEditDelete_Click);
    mnuEditDelete->setShortcut(QKeySequence::Delete);
    mnuEditInsert = item("mnuEditInsert", &EditCommands::mnuEditInsert_Click);
    mnuEditInsert->setShortcut(QKeySequence(Qt::Key_Insert));
    // The argument is the shift of the channel numbers: -1 moves the rows up, 1 down.
    mnuEditMoveUp = item("mnuEditMoveUp", [this] { mnuEditMove_Click(-1); });
    mnuEditMoveUp->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    mnuEditMoveDown = item("mnuEditMoveDown", [this] { mnuEditMove_Click(1); });
    mnuEditMoveDown->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    mnuEditSort = new QMenu(menu);
    mnuEditSort->setObjectName(QStringLiteral("mnuEditSort"));
    // The submenu's own action is the one UpdateActions enables, disables and gives a tooltip, so
    // it carries the name as well.
    mnuEditSort->menuAction()->setObjectName(QStringLiteral("mnuEditSort"));
    menu->insertMenu(first, mnuEditSort);
    // false sorts by frequency, true by name.
    mnuEditSortFrequency = mnuEditSort->addAction(QString(), this, [this] { mnuEditSort_Click(false); });
    mnuEditSortFrequency->setObjectName(QStringLiteral("mnuEditSortFrequency"));
    mnuEditSortName = mnuEditSort->addAction(QString(), this, [this] { mnuEditSort_Click(true); });
    mnuEditSortName->setObjectName(QStringLiteral("mnuEditSortName"));
    menu->insertSeparator(first);
    // The reason a command is not offered shows over its entry.
    menu->setToolTipsVisible(true);

    QTableWidget* grid = Grid();
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Whole rows are selected, which is what SelectedRows reads through selectedRows().
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The keys of the commands on rows act in the grid that shows the rows: Del pressed in the
    // tree must not delete the channels selected in the grid. The menu entries act wherever
    // the focus is.
    for (QAction* action : {mnuEditCut, mnuEditCopy, mnuEditPaste, mnuEditDelete, mnuEditInsert,
                            mnuEditMoveUp, mnuEditMoveDown}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The shortcut context is the widgets the action is added to, so the grid must hold the
        // action for its keys to fire there.
        grid->addAction(action);
    }
    // Runs last: it reaches UpdateActions, which uses every action made above.
    ResetHistory();
}

QTableWidget* EditCommands::Grid() const {
    return Window.Grid;
}

void EditCommands::ResetHistory() {
    Steps.Reset();
    UpdateActions();
}

// The step goes into the history first, so the undo entry that UpdateActions then names is this
// step.
void EditCommands::Record(const StepName& name) {
    Steps.Record(name);
    UpdateActions();
}

void EditCommands::Saved() {
    Steps.Saved();
    UpdateActions();
}

// Texts are read from the language every time, so a change of language only needs this call.
void EditCommands::UpdateActions() {
    mnuEditUndo->setText(ActionText(kUndo, kUndoStep, Steps.UndoName()));
    mnuEditUndo->setEnabled(Steps.CanUndo());
    mnuEditRedo->setText(ActionText(kRedo, kRedoStep, Steps.RedoName()));
    mnuEditRedo->setEnabled(Steps.CanRedo());
    const std::pair<QAction*, long> texts[] = {{mnuEditCut, kCut},
                                               {mnuEditCopy, kCopy},
                                               {mnuEditPaste, kPaste},
                                               {mnuEditDelete, kDelete},
                                               {mnuEditInsert, kInsert},
                                               {mnuEditMoveUp, kMoveUp},
                                               {mnuEditMoveDown, kMoveDown},
                                               {mnuEditSort->menuAction(), kSort},
                                               {mnuEditSortFrequency, kSortFrequency},
                                               {mnuEditSortName, kSortName}};
    for (const auto& [action, key] : texts)
        action->setText(ModFunLang::GetLangText(key));
    // The narrow band's channels each have their fixed frequency: nothing moves there.
    const bool planFixed = ModMain::BandIndex == 0;
    const QString why = planFixed ? ModFunLang::GetLangText(kFixedPlan) : QString();
    for (QAction* action : {mnuEditInsert, mnuEditMoveUp, mnuEditMoveDown, mnuEditSort->menuAction()}) {
        action->setEnabled(!planFixed);
        action->setToolTip(why);
    }
    // Last, after the history changed, so the title's modified mark matches it.
    Window.RedrawTitle();
}

QList<int> EditCommands::SelectedRows() const {
    QList<int> rows;
    // Ctrl+A selects the rows the band hides as well (the narrow band's special channels):
    // a command takes only the rows the user sees.
    for (const QModelIndex& index : Grid()->selectionModel()->selectedRows())
        if (!Grid()->isRowHidden(index.row()))
            rows << index.row() + 1;
    // With no selection the current row counts; with no current row (-1) the list stays empty.
    if (rows.isEmpty() && Grid()->currentRow() >= 0)
        rows << Grid()->currentRow() + 1;
    // selectedRows() follows the order of selecting, so the list is sorted: commands use its first
    // entry as the lowest channel.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A refusal is shown and nothing is redrawn, recorded or selected. Otherwise the window is redrawn
// from the document before the step is recorded, and the channels in `select` become the selected
// rows.
void EditCommands::Finish(const QString& refusal, const StepName& step, const QList<int>& select) {
    if (!refusal.isEmpty()) {
        MessageBox::show(refusal, MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        return;
    }
    Window.RedrawFromDocument();
    Record(step);
    QTableWidget* grid = Grid();
    grid->clearSelection();
    if (select.isEmpty())
        return;
    // The first channel becomes the current cell, keeping the current column or column 0 when
    // there is none; select {4, 7} makes row 3 current, then selects rows 3 and 6.
    grid->setCurrentCell(select.first() - 1, std::max(grid->currentColumn(), 0),
                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    for (int row : select)
        grid->selectionModel()->select(grid->model()->index(row - 1, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void EditCommands::mnuEditCopy_Click() {
    // Copy leaves the document as it is, so no step is recorded.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(ChannelClipboard::CopyText(SelectedRows())));
}

void EditCommands::mnuEditCut_Click() {
    const QList<int> rows = SelectedRows();
    // The text is taken before the deletion, while the rows still hold the channels.
    const QByteArray text = ChannelClipboard::CopyText(rows);
    const QString refusal = ChannelRowEdits::DeleteChannels(rows);
    // A refused cut leaves the clipboard as it was too.
    if (refusal.isEmpty())
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
    Finish(refusal, {kCutStep}, rows);
}

void EditCommands::mnuEditPaste_Click() {
    const QList<int> rows = SelectedRows();
    const QString text = QGuiApplication::clipboard()->text();
    // Nothing selected to paste at, or a clipboard of blanks only, gives one message and no step.
    if (rows.isEmpty() || text.trimmed().isEmpty()) {
        MessageBox::show(ModFunLang::GetLangText(kNothingToPaste), MessageBox::Buttons::Ok,
                         MessageBox::Icon::Warning);
        return;
    }
    // The pasted channels begin at the lowest selected channel.
    const ChannelCsv::ImportResult result = ChannelClipboard::PasteText(text, rows.first());
    if (!result.FileError.isEmpty()) {
        MessageBox::show(result.FileError, MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        return;
    }
    // Any problem refuses the whole paste: the list follows the message and nothing is stored.
    if (!result.Problems.isEmpty()) {
        MessageBox::show(ModFunLang::GetLangText(kPasteRefused) + QLatin1Char('\n') +
                             result.Problems.join(QLatin1Char('\n')),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        return;
    }
    ChannelCsv::StoreInCodeplug(result);
    // Channels set and channels added are all selected afterwards, sorted so that the lowest
    // becomes the current cell.
    QList<int> pasted = result.SetChannels + result.AddedChannels;
    std::sort(pasted.begin(), pasted.end());
    Finish({}, {kPasteStep}, pasted);
}

void EditCommands::mnuEditDelete_Click() {
    const QList<int> rows = SelectedRows();
    Finish(ChannelRowEdits::DeleteChannels(rows), {kDeleteStep}, rows);
}

void EditCommands::mnuEditInsert_Click() {
    const QList<int> rows = SelectedRows();
    // Band 0 and an empty selection do nothing, also when called without the disabled entry.
    if (ModMain::BandIndex == 0 || rows.isEmpty())
        return;
    // The blank goes in at the first selected channel, which is then the one selected.
    Finish(ChannelRowEdits::InsertBlank(rows.first()), {kInsertStep}, {rows.first()});
}

void EditCommands::mnuEditMove_Click(int by) {
    QList<int> rows = SelectedRows();
    // A move the rows cannot make does nothing and records no step.
    if (ModMain::BandIndex == 0 || !ChannelRowEdits::CanMove(rows, by))
        return;
    ChannelRowEdits::MoveChannels(rows, by);
    // The selection follows the moved channels: {3, 4} moved by -1 selects {2, 3}.
    for (int& row : rows)
        row += by;
    Finish({}, {kMoveStep}, rows);
}

void EditCommands::mnuEditSort_Click(bool byName) {
    const QList<int> rows = SelectedRows();
    if (ModMain::BandIndex == 0)
        return;
    // Only the selected channels are sorted among themselves, and the same channel numbers stay
    // selected.
    ChannelRowEdits::SortChannels(rows, byName ? ChannelRowEdits::SortKey::Name
                                               : ChannelRowEdits::SortKey::Frequency);
    Finish({}, {kSortStep}, rows);
}

void EditCommands::mnuEditUndo_Click() {
    // Undo and redo record no step; the window is redrawn only when the history had a step to go
    // to.
    if (Steps.Undo())
        ShowDocument();
}

void EditCommands::mnuEditRedo_Click() {
    if (Steps.Redo())
        ShowDocument();
}

void EditCommands::ShowDocument() {
    Window.RedrawFromDocument();
    UpdateActions();
}
