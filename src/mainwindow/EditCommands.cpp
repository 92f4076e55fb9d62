#include "mainwindow/EditCommands.h"

#include "core/ModFunLang.h"
#include "core/ModPreFile.h"
#include "core/widgets/Module1.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QMenu>

namespace {
// Language keys of the texts.
constexpr long kUndo = 4100;
constexpr long kUndoStep = 4101;
constexpr long kRedo = 4102;
constexpr long kRedoStep = 4103;

QString ActionText(long bare, long named, const StepName& step) {
    if (step.Key == 0)
        return ModFunLang::GetLangText(bare);
    return ModFunLang::GetLangText(named).arg(step.Text());
}
} // namespace

EditCommands::EditCommands(frmMain* window) : QObject(window), Window(window) {
    QMenu* menu = window->mnuEdit;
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
    ResetHistory();
}

void EditCommands::ResetHistory() {
    Steps.Reset();
    UpdateActions();
}

void EditCommands::Record(const StepName& name) {
    Steps.Record(name);
    UpdateActions();
}

void EditCommands::Saved() {
    Steps.Saved();
    UpdateActions();
}

void EditCommands::UpdateActions() {
    mnuEditUndo->setText(ActionText(kUndo, kUndoStep, Steps.UndoName()));
    mnuEditUndo->setEnabled(Steps.CanUndo());
    mnuEditRedo->setText(ActionText(kRedo, kRedoStep, Steps.RedoName()));
    mnuEditRedo->setEnabled(Steps.CanRedo());
    Window->ShowCaption();
}

void EditCommands::mnuEditUndo_Click() {
    if (Steps.Undo())
        ShowDocument();
}

void EditCommands::mnuEditRedo_Click() {
    if (Steps.Redo())
        ShowDocument();
}

void EditCommands::ShowDocument() {
    Window->ShowListByData();
    UpdateActions();
}
