/*
 * Carries out the grid's row commands by rewriting the ChannelNo of records in
 * Codeplug::ChannelTable; a record never changes its place in the table, only its number. IndexOf
 * finds a record by number, and a negative place means the number is blank. Every command that
 * renumbers ends with FixChannelSelections, and a refusal comes back as a language text with
 * nothing changed.
 */
#include "document/ChannelRowEdits.h"

#include "core/ChannelRules.h"
#include "core/Codeplug.h"
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModShowFreFun.h"

#include <algorithm>
#include <vector>

namespace ChannelRowEdits {
namespace {

int IndexOf(int number) {
    return ModFreDataFun::FindChannelIndex(Codeplug::ChannelTable, Codeplug::ChannelCount, Integer(number));
}

// The two rows change places, a blank row included.
void SwapNumbers(int a, int b) {
    // Both places are looked up before either write, since after the first write IndexOf(b) would
    // find the row just renumbered to b.
    const int ia = IndexOf(a);
    const int ib = IndexOf(b);
    if (ia >= 0)
        Codeplug::ChannelTable[size_t(ia)].ChannelNo = Integer(b);
    if (ib >= 0)
        Codeplug::ChannelTable[size_t(ib)].ChannelNo = Integer(a);
}

bool IsNormal(int number) {
    return number >= 1 && number <= kNormalChannels;
}

} // namespace

QString DeleteChannels(const QList<int>& numbers) {
    QList<int> gone;
    for (int n : numbers)
        if (!ChannelRules::IsSpecialChannel(n) && IndexOf(n) >= 0)
            gone << n;
    // The normal channels the table holds, counted to see whether the deletion would leave none.
    int normal = 0;
    for (int i = 0; i < UsedChannelSlots(Codeplug::ChannelCount); ++i)
        if (IsNormal(Codeplug::ChannelTable[size_t(i)].ChannelNo))
            ++normal;
    // An empty deletion passes; with 3 normal channels, deleting all 3 is refused and none goes.
    if (!gone.isEmpty() && gone.size() >= normal)
        return ChannelRules::LeaveOneNormalChannelText() +
               ModFunLang::GetLangText(7200).arg(ChannelRules::ChannelNumbersText(gone));
    for (int n : gone)
        ModFreDataFun::DeleteChannel(Integer(n));
    ModShowFreFun::FixChannelSelections();
    return {};
}

QString InsertBlank(int number) {
    if (!IsNormal(number))
        return {};
    // The first unused number at or after the given one; e.g. insert at 5 with 5, 6, 7 used: free
    // is 8.
    int free = number;
    while (free <= kNormalChannels && IndexOf(free) >= 0)
        ++free;
    if (free > kNormalChannels)
        return ModFunLang::GetLangText(7201);
    // From the highest down, so each target is already vacant: 7 becomes 8, 6 becomes 7, 5 becomes
    // 6, and 5 is left blank.
    for (int n = free - 1; n >= number; --n)
        Codeplug::ChannelTable[size_t(IndexOf(n))].ChannelNo = Integer(n + 1);
    ModShowFreFun::FixChannelSelections();
    return {};
}

bool CanMove(const QList<int>& numbers, int by) {
    return !numbers.isEmpty() && std::all_of(numbers.begin(), numbers.end(),
                                             [by](int n) { return IsNormal(n) && IsNormal(n + by); });
}

void MoveChannels(const QList<int>& numbers, int by) {
    if (!CanMove(numbers, by))
        return;
    QList<int> order = numbers;
    std::sort(order.begin(), order.end());
    // Up takes the rows from the top, down from the bottom, so a block moves as one.
    if (by > 0)
        std::reverse(order.begin(), order.end());
    // E.g. rows 3 and 4 down (+1): swapping 4 and 5 first, then 3 and 4, leaves the pair at 4 and
    // 5; swapping 3 first would pull it apart again.
    for (int n : order)
        SwapNumbers(n, n + by);
    ModShowFreFun::FixChannelSelections();
}

void SortChannels(const QList<int>& numbers, SortKey key) {
    QList<int> rows;
    for (int n : numbers)
        if (IsNormal(n))
            rows << n;
    // Fewer than two normal rows chosen sorts every normal number instead.
    if (rows.size() < 2) {
        rows.clear();
        for (int n = 1; n <= kNormalChannels; ++n)
            rows << n;
    }
    std::sort(rows.begin(), rows.end());
    // held and places run in step: held[k] is the number of the record at places[k].
    std::vector<int> held;   // the numbers that hold a channel, ascending
    std::vector<int> places; // the channels' places in the table
    for (int n : rows)
        if (const int i = IndexOf(n); i >= 0) {
            held.push_back(n);
            places.push_back(i);
        }
    const auto sortKey = [key](int i) {
        const ChannelRecord& r = Codeplug::ChannelTable[size_t(i)];
        if (key == SortKey::Name)
            return r.Name.trimmed();
        // A frequency that is no number goes last.
        return ModShowFreFun::IsStoredFreqNumeric(r.RxFreq) ? r.RxFreq : QStringLiteral("~");
    };
    std::vector<int> sorted = places;
    // Stable, so records with equal keys keep their table order; the k-th record in key order
    // takes the k-th smallest held number. E.g. held {2, 5}, names B at place 0 and A at place 1:
    // A gets 2 and B gets 5.
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return sortKey(a) < sortKey(b); });
    for (size_t k = 0; k < sorted.size(); ++k)
        Codeplug::ChannelTable[size_t(sorted[k])].ChannelNo = Integer(held[k]);
    ModShowFreFun::FixChannelSelections();
}

} // namespace ChannelRowEdits
