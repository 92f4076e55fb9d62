/*
 * Keeps the undo history as a vector of states, each state a pair of shared pointers to packed
 * snapshots of the working document and its origin. A step reuses the previous state's pointer for
 * whatever part it did not change, so an unchanged part is stored once, and MoveTo unpacks only
 * the parts whose pointers differ. CurrentWorking and CurrentOrigin mirror the state at Position
 * unpacked, so that Record can compare the live document with it. Every method but Record and
 * Saved expects Reset to have been called first; Record calls it itself on an empty history.
 */
#include "document/DocumentHistory.h"

#include "core/ModFunLang.h"

#include <QRegularExpression>
#include <set>

using CodeplugDocument::Origin;
using CodeplugDocument::PackedRecords;
using CodeplugDocument::Working;

// The removal takes "(&X)", an "&" before any character and trailing dots, e.g. "&Delete rows..."
// becomes "Delete rows".
QString StepName::Text() const {
    QString text = ModFunLang::GetLangText(Key);
    // A menu entry's caption names its step without its access key and dots.
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)|&(?=.)|\\.\\.\\.$"));
    text.remove(accessKey);
    // The argument is put in only where the text has a place for it.
    return text.contains(QLatin1String("%1")) ? text.arg(Argument) : text;
}

// The records packed; the few values beside them as they are.
struct DocumentHistory::PackedWorking {
    // The records sit behind a shared pointer so that the origin can be packed against them.
    explicit PackedWorking(const Working& w)
        : Records(std::make_shared<const PackedRecords>(w.Header, w.Channels)), ModelCode(w.ModelCode),
          BandIndex(w.BandIndex), BandText(w.BandText), RxRangeText(w.RxRangeText),
          TxRangeText(w.TxRangeText), RxBandLow(w.RxBandLow), RxBandHigh(w.RxBandHigh),
          TxBandLow(w.TxBandLow), TxBandHigh(w.TxBandHigh) {}
    // Header and channels start empty in the aggregate and are filled by the unpack; the list
    // follows the order of Working's members.
    Working Unpack() const {
        Working w{{},          {},        ModelCode,  BandIndex, BandText,  RxRangeText,
                  TxRangeText, RxBandLow, RxBandHigh, TxBandLow, TxBandHigh};
        Records->Unpack(w.Header, w.Channels);
        return w;
    }
    std::shared_ptr<const PackedRecords> Records;
    QString ModelCode;
    std::int16_t BandIndex;
    QString BandText;
    std::array<QString, 2> RxRangeText;
    std::array<QString, 2> TxRangeText;
    std::array<double, 2> RxBandLow;
    std::array<double, 2> RxBandHigh;
    std::array<double, 2> TxBandLow;
    std::array<double, 2> TxBandHigh;
};

// Records is held by value, so that Saved can overwrite an origin in place through the pointer
// every sharing state holds.
struct DocumentHistory::PackedOrigin {
    // Packed on the working copy beside it, which a saved copy mostly equals.
    PackedOrigin(const Origin& o, const PackedWorking& beside)
        : Records(o.SavedHeader, o.SavedChannels, beside.Records), DataFileName(o.DataFileName),
          IsUntitled(o.IsUntitled) {}
    Origin Unpack() const {
        Origin o{DataFileName, IsUntitled, {}, {}};
        Records.Unpack(o.SavedHeader, o.SavedChannels);
        return o;
    }
    PackedRecords Records;
    QString DataFileName;
    bool IsUntitled;
};

void DocumentHistory::Reset() {
    CurrentWorking = CodeplugDocument::CaptureWorking();
    CurrentOrigin = CodeplugDocument::CaptureOrigin();
    // The working copy is packed first, because the origin is packed against it.
    States.assign(1, {std::make_shared<const PackedWorking>(CurrentWorking), nullptr});
    States[0].Origin = std::make_shared<PackedOrigin>(CurrentOrigin, *States[0].Working);
    Names.clear();
    Position = 0;
}

bool DocumentHistory::Record(const StepName& name) {
    if (States.empty())
        Reset();
    Working working = CodeplugDocument::CaptureWorking();
    Origin origin = CodeplugDocument::CaptureOrigin();
    const bool workingChanged = !(working == CurrentWorking);
    const bool originChanged = !(origin == CurrentOrigin);
    if (!workingChanged && !originChanged)
        return false;
    // A copy of the current state's pointers, so that the part that did not change stays shared.
    State next = States[Position];
    if (workingChanged)
        next.Working = std::make_shared<const PackedWorking>(working);
    // Packed against next.Working, which is already the new working copy when that changed too.
    if (originChanged)
        next.Origin = std::make_shared<PackedOrigin>(origin, *next.Working);
    // Drops the redo states, keeping Position + 1 states and Position names, one fewer, before the
    // new pair is added.
    States.resize(Position + 1);
    Names.resize(Position);
    States.push_back(std::move(next));
    Names.push_back(name);
    // At the cap, 101 names and 102 states become 100 and 101 by dropping the oldest of each.
    if (Names.size() > std::size_t(kMaxSteps)) {
        States.erase(States.begin());
        Names.erase(Names.begin());
    }
    Position = States.size() - 1;
    // The state just recorded becomes the one later captures are compared with.
    CurrentWorking = std::move(working);
    CurrentOrigin = std::move(origin);
    return true;
}

// Adds no state, so the stamped working copy replaces the current state's own, and the new origin
// is written into the shared object.
void DocumentHistory::Saved() {
    if (States.empty())
        return;
    // A save stamps the program's model, band and version into the working header: that is no
    // change of the user's.
    Working working = CodeplugDocument::CaptureWorking();
    if (!(working == CurrentWorking)) {
        States[Position].Working = std::make_shared<const PackedWorking>(working);
        CurrentWorking = std::move(working);
    }
    CurrentOrigin = CodeplugDocument::CaptureOrigin();
    *States[Position].Origin = PackedOrigin(CurrentOrigin, *States[Position].Working);
}

StepName DocumentHistory::UndoName() const {
    // Names[Position - 1] names the step that led to the current state.
    return CanUndo() ? Names[Position - 1] : StepName{};
}

StepName DocumentHistory::RedoName() const {
    return CanRedo() ? Names[Position] : StepName{};
}

bool DocumentHistory::Undo() {
    if (!CanUndo())
        return false;
    MoveTo(Position - 1);
    return true;
}

bool DocumentHistory::Redo() {
    if (!CanRedo())
        return false;
    MoveTo(Position + 1);
    return true;
}

// Equal pointers mean the same packed snapshot, so the unpacked copy already held stays valid and
// is not unpacked again.
void DocumentHistory::MoveTo(std::size_t position) {
    const State& from = States[Position];
    const State& to = States[position];
    if (to.Working != from.Working)
        CurrentWorking = to.Working->Unpack();
    if (to.Origin != from.Origin)
        CurrentOrigin = to.Origin->Unpack();
    Position = position;
    // The whole document, also the part the step did not change: whatever changed it since
    // without a step goes too.
    CodeplugDocument::RestoreWorking(CurrentWorking);
    CodeplugDocument::RestoreOrigin(CurrentOrigin);
}

std::size_t DocumentHistory::Bytes() const {
    std::set<const void*> counted;
    // Capacity rather than size, so that room reserved but unused counts as well.
    std::size_t total = States.capacity() * sizeof(State) + Names.capacity() * sizeof(StepName);
    for (const State& s : States) {
        // The set counts each shared snapshot once, e.g. an origin shared by three states is added
        // a single time.
        if (counted.insert(s.Working.get()).second)
            total += sizeof(PackedWorking) + s.Working->Records->Bytes();
        if (counted.insert(s.Origin.get()).second)
            total += sizeof(PackedOrigin) + s.Origin->Records.Bytes();
    }
    return total;
}
