/*
 * Orders records by value or text and flags duplicate categories. The returned orders use exact
 * values, with the index breaking ties in several of them, because near-equality is not transitive
 * and would not give std::sort a valid order. The value sorts therefore sort exactly first and
 * then put runs of near-equal neighbours into index order. The category sorts end with a pass that
 * flags tied neighbours. Duplicate flags are only set here, never cleared, so they must be zero
 * before a sort.
 */
#include "core/SortRecords.h"

#include "core/StringCompare.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {
// -1, 0 or +1 in a total order of doubles: numbers by value (-0 equal to +0),
// then NaN, all NaNs equal.
int compareValues(double a, double b)
{
    const bool nanA = std::isnan(a);
    const bool nanB = std::isnan(b);
    if (nanA || nanB)
        return nanA == nanB ? 0 : (nanA ? 1 : -1);
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool byValueThenIndex(double va, int ia, double vb, int ib, bool indexDescending)
{
    if (const int c = compareValues(va, vb))
        return c < 0;
    // With distinct indexes no two records are equivalent, so the unstable std::sort still gives
    // one definite result.
    return indexDescending ? ia > ib : ia < ib;
}

void markSmallerIndex(CategorySet &a, CategorySet &b)
{
    // Equal indexes mean a record compared with itself, which must not become its own duplicate.
    if (a.index != b.index)
        (a.index < b.index ? a : b).duplicate = 1;
}

// Calls f(runFirst, runLast) for each maximal run of neighbours that tie.
template <typename T, typename Tie, typename Run>
void forEachTiedRun(T *first, T *last, Tie tie, Run run)
{
    for (T *runFirst = first; runFirst != last;) {
        T *runLast = runFirst + 1;
        // Each element is tested against its neighbour, not against the first of the run. So 1, 1
        // + 0.8e-12 and 1 + 1.6e-12 form one run although its two ends are not nearly equal.
        while (runLast != last && tie(*(runLast - 1), *runLast))
            ++runLast;
        if (runLast - runFirst > 1)
            run(runFirst, runLast);
        runFirst = runLast;
    }
}

// Within each run of near-equal values, index order.
template <typename T>
void orderNearEqualRuns(T *first, T *last, bool indexDescending)
{
    forEachTiedRun(first, last, [](const T &a, const T &b) { return NearlyEqualValues(a.value, b.value); },
                   [indexDescending](T *runFirst, T *runLast) {
                       std::sort(runFirst, runLast, [indexDescending](const T &a, const T &b) {
                           return indexDescending ? a.index > b.index : a.index < b.index;
                       });
                   });
}

// Marks every member of a run of tied neighbours but the last one.
template <typename Tie>
void markRuns(CategorySet *first, CategorySet *last, Tie tie)
{
    forEachTiedRun(first, last, tie, [](CategorySet *runFirst, CategorySet *runLast) {
        // The last member stays unmarked; as tied records stand in ascending index order, that is
        // the one with the highest index.
        for (CategorySet *c = runFirst; c != runLast - 1; ++c)
            c->duplicate = 1;
    });
}

void **probeTable = nullptr;
const int ProbeCount = 51;
} // namespace

bool NearlyEqualValues(double a, double b)
{
    // The values may differ by one part in 1e12 of the smaller magnitude: 1e12 and 1e12 + 1 are
    // nearly equal, 1e12 and 1e12 + 2 are not. The first test is needed for equal infinities,
    // whose difference is NaN. Zero is near only to zero, and NaN to nothing.
    return a == b || std::fmin(std::fabs(a), std::fabs(b)) >= 1e12 * std::fabs(a - b);
}

bool LDPairBiLevelOnValueSorter::operator()(const LDPair &a, const LDPair &b) const
{
    return byValueThenIndex(a.value, a.index, b.value, b.index, false);
}

bool LDPairBiLevelOnValueSorterIndexDescending::operator()(const LDPair &a, const LDPair &b) const
{
    return byValueThenIndex(a.value, a.index, b.value, b.index, true);
}

bool StringPairNameSorter::operator()(const StringPair &a, const StringPair &b) const
{
    return compareStrings(a.name, b.name, lengthFirst, cs) < 0;
}

bool StringPairValueSorter::operator()(const StringPair &a, const StringPair &b) const
{
    return compareStrings(a.value, b.value, lengthFirst, cs) < 0;
}

bool CategorySetValueSorter::operator()(CategorySet &a, CategorySet &b) const
{
    // Marks as a side effect of comparing, hence the non-const parameters. The flag plays no part
    // in the order returned, so it may change while the sort runs.
    if (NearlyEqualValues(a.value, b.value))
        markSmallerIndex(a, b);
    return byValueThenIndex(a.value, a.index, b.value, b.index, false);
}

bool CategorySetTextSorter::operator()(CategorySet &a, CategorySet &b) const
{
    if (const int c = compareStrings(a.text, b.text, lengthFirst, cs))
        return c < 0;
    markSmallerIndex(a, b);
    return a.index < b.index;
}

bool FillDataPairSortByX::operator()(const FillDataPair &a, const FillDataPair &b) const
{
    // Records with equal x are equivalent, so std::sort may leave them in any order; NaN goes
    // last.
    return compareValues(a.x, b.x) < 0;
}

bool DataPairSortByX::operator()(const DataPair &a, const DataPair &b) const
{
    return compareValues(a.x, b.x) < 0;
}

bool DataPairSortByY::operator()(const DataPair &a, const DataPair &b) const
{
    return compareValues(a.y, b.y) < 0;
}

void SortLDPairsOnValue(LDPair *first, LDPair *last, bool indexDescending)
{
    // The flag turns round only the index order among ties; values ascend in both cases.
    if (indexDescending)
        std::sort(first, last, LDPairBiLevelOnValueSorterIndexDescending());
    else
        std::sort(first, last, LDPairBiLevelOnValueSorter());
    orderNearEqualRuns(first, last, indexDescending);
}

void SortCategorySetsOnValue(CategorySet *first, CategorySet *last)
{
    std::sort(first, last, CategorySetValueSorter());
    // Must come before the marking, which spares the last of a run. Three values of 5 with indexes
    // 3, 1, 2 are put in order 1, 2, 3; then 1 and 2 are marked and 3 is kept.
    orderNearEqualRuns(first, last, false);
    markRuns(first, last, [](const CategorySet &a, const CategorySet &b) { return NearlyEqualValues(a.value, b.value); });
}

void SortCategorySetsOnText(CategorySet *first, CategorySet *last, Qt::CaseSensitivity cs, bool lengthFirst)
{
    // Equal texts are already in index order: text equality is transitive.
    std::sort(first, last, CategorySetTextSorter(cs, lengthFirst));
    // Uses the same case and length rules as the sort, so that texts equal under them are already
    // neighbours.
    markRuns(first, last, [cs, lengthFirst](const CategorySet &a, const CategorySet &b) {
        return compareStrings(a.text, b.text, lengthFirst, cs) == 0;
    });
}

double MPtrunc(double v)
{
    double integral;
    // Cuts toward zero: -2.7 gives -2. Infinities and NaN come back unchanged.
    std::modf(v, &integral);
    return integral;
}

void MemAlert()
{
}

void MemTest()
{
    // Allocates 51 blocks of 51 null pointers and frees them again below. A failed block is stored
    // as null, which delete[] accepts. The blocks are held as void * and must be cast back to
    // their allocated type before they are deleted.
    if (!probeTable) {
        probeTable = new (std::nothrow) void *[ProbeCount]();
        if (probeTable)
            for (int i = 0; i < ProbeCount; ++i)
                probeTable[i] = new (std::nothrow) void *[ProbeCount]();
    }
    if (!probeTable)
        return;
    // The blocks are zero-filled and hold no allocations of their own.
    for (int i = ProbeCount - 1; i >= 0; --i)
        delete[] static_cast<void **>(probeTable[i]);
    delete[] probeTable;
    // Reset so that the next call allocates a new table instead of using the freed one.
    probeTable = nullptr;
}
