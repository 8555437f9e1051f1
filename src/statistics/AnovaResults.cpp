/*
 * Holds the data side of the analyses: clearing and sizing the result arrays, ordering comparison
 * rows, wording the compared pairs and choosing the test to run. Cell values lie in one flat array
 * that cellStart divides into cells, so numInCell has to be sized and counted before
 * sizeCellData() is called. selectAnovaTest() stands apart from the results object: it turns mode
 * and column counts into an entry and a test type, or an error id.
 */
#include "statistics/AnovaResults.h"

#include "core/Accessors.h"
#include "resources/ErrorStrings.h"
#include "formula/numerics/StatsValues.h"

#include <algorithm>

// Puts rows with flag bit 2 ahead of the others, which follow by P. Two failed rows count as
// equal; returning true for them both ways would break the strict ordering that sorting needs.
bool POSTdataSorter::operator()(const POSTdata &x, const POSTdata &y) const
{
    const bool xFailed = (x.flags & 2) != 0;
    const bool yFailed = (y.flags & 2) != 0;
    if (xFailed || yFailed)
        return xFailed && !yFailed;
    return MPStats::valueLess(x.pValue, y.pValue);
}

// Sorts the half-open range, so last points one past the end. Pairs with equal values may end up
// in any order.
void sortLDPairsByValue(LDPair *first, LDPair *last)
{
    std::sort(first, last, [](const LDPair &a, const LDPair &b) { return MPStats::valueLess(a.value, b.value); });
}

void sortRank2DataByValue(Rank2Data *first, Rank2Data *last)
{
    std::sort(first, last,
              [](const Rank2Data &a, const Rank2Data &b) { return MPStats::valueLess(a.value, b.value); });
}

AnovaResults::AnovaResults(DataWindow *window, int mode) : dataWindow(window), mode(mode) {}

// Empties what a run produces. The window, mode, postTest and alphaLevel stay, but
// repeatedMeasures and userFactorName go, so a caller sets those two afterwards.
void AnovaResults::ClearResults()
{
    testType = 0;
    resultsValid = false;
    repeatedMeasures = false;
    controlGroup = 0;
    discardedPoints = numFactors = numLevelsA = numLevelsB = maxInCell = 0;
    numInCell.clear();
    cellData.clear();
    cellStart.clear();
    for (FResults *row : {&totalRow, &factorARow, &factorBRow, &interactionRow, &subjectsRow, &errorRow})
        row->clear();
    factorAName.clear();
    factorBName.clear();
    responseName.clear();
    userFactorName.clear();
    levelNamesA.clear();
    levelNamesB.clear();
    resultTables.clear();
    postRows.clear();
    numResultTables = 0;
    numComparisons = 0;
}

namespace {

// " vs ", looked up once for the thousands of rows of a table.
const QString &versus()
{
    static const QString separator =
        GetMiscString(MiscStrings::Misc34) + GetMiscString(MiscStrings::Misc390) + GetMiscString(MiscStrings::Misc34);
    return separator;
}

} // namespace

QString AnovaResults::comparisonText(const POSTdata &row) const
{
    // A negative index marks a row that carries its own text; otherwise the names come from
    // levelNamesA, where an index past the end gives an empty name.
    if (row.first < 0 || row.second < 0)
        return row.comparison;
    QString text;
    // Reserves the full length at once, so the three appends need no further allocation.
    text.reserve(levelNamesA.value(row.first).size() + versus().size() + levelNamesA.value(row.second).size());
    appendComparisonText(text, row);
    return text;
}

// Appends straight to the caller's string, which spares a temporary string per row when a long
// table is built.
void AnovaResults::appendComparisonText(QString &out, const POSTdata &row) const
{
    if (row.first < 0 || row.second < 0) {
        out += row.comparison;
        return;
    }
    out += levelNamesA.value(row.first);
    out += versus();
    out += levelNamesA.value(row.second);
}

void AnovaResults::sizeNumInCell()
{
    // One counter per combination of levels, set to zero: 3 levels of A and 2 of B give 6.
    numInCell.fill(0, numLevelsA * numLevelsB);
}

void AnovaResults::sizeCellData()
{
    const int cells = numLevelsA * numLevelsB;
    // Start offsets are running totals of the counts: counts 2, 0, 3 give 0, 2, 2, 5 and room for
    // five values. Cell c runs from cellStart[c] up to cellStart[c + 1]; the additional last entry
    // closes the final cell, and an empty cell has equal bounds.
    cellStart.resize(cells + 1);
    qint64 total = 0;
    for (int c = 0; c < cells; ++c) {
        cellStart[c] = total;
        total += numInCell.at(c);
    }
    cellStart[cells] = total;
    cellData.fill(0.0, int(total));
}

AnovaSelection selectAnovaTest(int mode, int factorCount, int dependentCount, bool repeatedMeasures)
{
    AnovaSelection s;
    s.repeatedMeasures = repeatedMeasures;
    // Sets the message alone and leaves entry as constructed, which the dialog reads as refused.
    const auto refuse = [&](int id) {
        s.errorId = id;
        return s;
    };
    const auto run = [&](AnovaSelection::Entry entry, int type) {
        s.entry = entry;
        s.testType = type;
        return s;
    };
    // Friedman needs at least three dependents and always counts as repeated measures, whatever
    // the caller passed.
    if (mode == AnovaResults::FriedmanMode) {
        if (dependentCount < 3)
            return refuse(ErrorStrings::Err59);
        s.repeatedMeasures = true;
        return run(AnovaSelection::CallOneWayEntry, AnovaResults::Friedman);
    }
    if (mode == AnovaResults::KruskalWallisMode) {
        // Without a factor, at least two dependents are needed; with one factor, exactly one.
        if (factorCount == 0)
            return dependentCount < 2 ? refuse(ErrorStrings::Err42)
                                      : run(AnovaSelection::CallOneWayEntry, AnovaResults::KruskalWallis);
        if (factorCount == 1) {
            if (dependentCount < 1)
                return refuse(ErrorStrings::Err42);
            if (dependentCount > 1)
                return refuse(ErrorStrings::Err60);
            return run(AnovaSelection::CallOneWayTwoWayEntry, AnovaResults::KruskalWallis);
        }
        // Two or more factors are turned down without an error id; the dialog's limit of one
        // factor keeps users from getting here.
        return s;
    }
    if (mode != AnovaResults::AnovaMode)
        return s;
    if (factorCount == 0)
        return dependentCount < 2 ? refuse(ErrorStrings::Err41)
                                  : run(AnovaSelection::CallOneWayEntry,
                                        repeatedMeasures ? AnovaResults::OneWayRepeated : AnovaResults::OneWay);
    if (factorCount == 1) {
        if (dependentCount < 1)
            return refuse(ErrorStrings::Err42);
        if (dependentCount == 1)
            return run(AnovaSelection::CallOneWayTwoWayEntry, AnovaResults::OneWay);
        // Several dependents beside one factor make a two-way test: one factor and three
        // dependents give TwoWay, or TwoWayRepeated with repeated measures.
        return run(AnovaSelection::CallOneWayTwoWayEntry,
                   repeatedMeasures ? AnovaResults::TwoWayRepeated : AnovaResults::TwoWay);
    }
    // Both factors are columns here, so exactly one dependent is accepted and repeatedMeasures
    // doesn't affect the test type.
    if (factorCount == 2) {
        if (dependentCount < 1)
            return refuse(ErrorStrings::Err43);
        if (dependentCount > 1)
            return refuse(ErrorStrings::Err44);
        return run(AnovaSelection::CallOneWayTwoWayEntry, AnovaResults::TwoWay);
    }
    return s;
}
