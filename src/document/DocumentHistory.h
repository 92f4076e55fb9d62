#pragma once
// The undo history of the open document: one line of whole documents, each step between two of
// them named after the command that made it. A step keeps the document as it became; the one
// before it is the state the step started from, so undo and redo put back every byte.
//
// A command runs, then Record(name) compares the document with the state the history stands
// at: nothing changed, no step. The origin (file name, saved copy) is kept once for all the
// states that share it, so a save, which changes it without a step, reaches all of them.
#include "core/CodeplugDocument.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

// A step's name: a language key whose text may hold "%1", and what takes its place. It is
// looked up when shown, so it follows a change of language.
struct StepName {
    // Built from a key alone or a key and its argument, as every command names its step.
    StepName(long key = 0, QString argument = QString()) : Key(key), Argument(std::move(argument)) {}
    long Key;
    QString Argument;
    QString Text() const;
};

class DocumentHistory {
public:
    // The most steps kept; the oldest go first.
    static constexpr int kMaxSteps = 100;

    // Starts again from the document as it is now, without steps.
    void Reset();
    // Adds a step when the document differs from the state the history stands at, dropping the
    // steps that could be redone. True when a step was added.
    bool Record(const StepName& name);
    // The document was saved: its origin changed without a step, and every state that shares
    // it takes the new one.
    void Saved();

    bool CanUndo() const { return Position > 0; }
    bool CanRedo() const { return Position + 1 < States.size(); }
    // The name of the step Undo or Redo would take back or make again.
    StepName UndoName() const;
    StepName RedoName() const;
    // Put the document back as it was before / after that step. False when there is none.
    bool Undo();
    bool Redo();

    // Memory held by the kept states, roughly: what a benchmark checks.
    std::size_t Bytes() const;

private:
    struct PackedWorking;
    struct PackedOrigin;
    struct State {
        std::shared_ptr<const PackedWorking> Working;
        // Shared by the states of one origin and changed in place by a save.
        std::shared_ptr<PackedOrigin> Origin;
    };
    void MoveTo(std::size_t position);

    std::vector<State> States;
    // Names[i] is the name of the step from States[i] to States[i + 1].
    std::vector<StepName> Names;
    std::size_t Position = 0;
    // The state the history stands at, unpacked, to compare the document with.
    CodeplugDocument::Working CurrentWorking;
    CodeplugDocument::Origin CurrentOrigin;
};
