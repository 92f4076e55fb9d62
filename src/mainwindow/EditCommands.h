#pragma once
// The main window's Edit commands that act on the document as a whole: undo and redo of every
// change, and the commands on the selected rows of the channel grid (cut, copy, paste, delete;
// in the wide band also insert, move and sort). Every command that changes the document is
// one undo step.
#include "document/DocumentHistory.h"

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QTableWidget;

// What the commands need of the window they serve, which the window fills in.
struct EditWindow {
    QObject* Owner = nullptr;                 // owns the commands
    QMenu* Menu = nullptr;                    // the Edit menu, whose top takes the entries
    QTableWidget* Grid = nullptr;             // the channel grid
    std::function<void()> RedrawTitle;        // the title, which marks a modified document
    std::function<void()> RedrawFromDocument; // redraws the window from the document
};

class EditCommands : public QObject {
    Q_OBJECT
public:
    // Puts its entries at the top of the window's Edit menu.
    explicit EditCommands(EditWindow window);

    // Starts the history again from the document as it is (a file opened, the window made).
    void ResetHistory();
    // Makes what a command changed one undo step of that name; nothing changed, no step.
    void Record(const StepName& name);
    // The document was saved.
    void Saved();
    // Texts, enabled states and tooltips after a change or a change of language.
    void UpdateActions();
    DocumentHistory& History() { return Steps; }

    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditRedo = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditDelete = nullptr;
    QAction* mnuEditInsert = nullptr;
    QAction* mnuEditMoveUp = nullptr;
    QAction* mnuEditMoveDown = nullptr;
    QMenu* mnuEditSort = nullptr;
    QAction* mnuEditSortFrequency = nullptr;
    QAction* mnuEditSortName = nullptr;

    void mnuEditUndo_Click();
    void mnuEditRedo_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditDelete_Click();
    void mnuEditInsert_Click();
    void mnuEditMove_Click(int by);
    void mnuEditSort_Click(bool byName);

    // The channel numbers of the channel grid's selected rows that it shows (the current one
    // when none is selected), ascending.
    QList<int> SelectedRows() const;

private:
    QTableWidget* Grid() const;
    // Redraws the window from the document after undo, redo or a command on rows.
    void ShowDocument();
    // A command's refusal, or the step it made, the rows then selected.
    void Finish(const QString& refusal, const StepName& step, const QList<int>& select);

    EditWindow Window;
    DocumentHistory Steps;
};
