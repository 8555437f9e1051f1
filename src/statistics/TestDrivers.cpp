/*
 * Gathers values from one or two data-window columns and runs a t or Wilcoxon test on them. The
 * drivers share one path: check the columns, put the group names in the record, refuse text where
 * numbers are needed and samples that are too small, call the routine for the record's mode, and
 * end in fail or succeed, which set resultsValid. The record carries the choices in and the
 * figures out, so mode, test type, columns and options must be filled in before a call.
 */
#include "statistics/TestDrivers.h"

#include "core/Accessors.h"
#include "core/StringCompare.h"
#include "core/NumberSettings.h"
#include "data/window/DataWindow.h"
#include "statistics/RankTests.h"

namespace {

// Returns true, the drivers' sign for failure, so that a driver can report and leave in one
// statement. succeed is its counterpart and returns false.
bool fail(TTestResults &results, ErrorStrings::ErrorStringId id)
{
    results.resultsValid = false;
    ShowErrorMessage(id);
    return true;
}

bool failData(TTestResults &results)
{
    return fail(results, results.mode == TTestResults::WilcoxonMode ? ErrorStrings::Err39 : ErrorStrings::Err38);
}

bool succeed(TTestResults &results)
{
    results.resultsValid = true;
    return false;
}

int lastFilledRow(const DataWindow &window, int column)
{
    return window.FindLastFilledRow(0, window.getRowCount() - 1, column, column, false);
}

// Rows 0 .. last with a usable cell in either column, and with both.
void countRows(const DataWindow &window, int columnA, int columnB, int last, int &any, int &pairs)
{
    // any minus pairs is the number of rows filled in one column only, which the drivers report as
    // discarded. With A filled in rows 0 to 2 and B in rows 1 to 3, any is 4, pairs is 2 and two
    // points are discarded. Rows empty in both columns count nowhere.
    any = pairs = 0;
    const AbstractDataColumn &a = window.columnRef(columnA);
    const AbstractDataColumn &b = window.columnRef(columnB);
    for (int row = 0; row <= last; ++row) {
        const bool hasA = a.isFilledNotMasked(row);
        const bool hasB = b.isFilledNotMasked(row);
        any += hasA || hasB ? 1 : 0;
        pairs += hasA && hasB ? 1 : 0;
    }
}

// Both group columns exist; they name the groups.
bool namesOfTwoGroups(const DataWindow *window, TTestResults &results)
{
    if (!window || !window->checkColumnIndex(results.group1Column) ||
        !window->checkColumnIndex(results.group2Column))
        return false;
    results.group1Name = window->getColumnName(results.group1Column);
    results.group2Name = window->getColumnName(results.group2Column);
    return true;
}

} // namespace

bool TestSingleGroup(DataWindow *window, TTestResults &results)
{
    if (!window || !window->checkColumnIndex(results.group1Column))
        return true;
    const int column = results.group1Column;
    results.group1Name = window->getColumnName(column);
    if (window->isColumnTextType(column))
        return fail(results, ErrorStrings::Err35);
    const int last = lastFilledRow(*window, column);
    if (last < 0)
        return failData(results);
    QVector<double> values;
    window->gatherDataValues(values, 0, last, column);
    // A single group needs three values, while the other drivers accept two pairs or two values in
    // each group.
    if (values.size() < 3)
        return failData(results);
    short flag = 0;
    if (results.mode == TTestResults::WilcoxonMode)
        WilcoxnRankSign(values.constData(), nullptr, values.size(), results, &flag);
    else
        tstest(values.constData(), values.size(), results.testValue, results, &flag);
    return flag ? failData(results) : succeed(results);
}

bool TestPairedGroups(DataWindow *window, TTestResults &results)
{
    if (!namesOfTwoGroups(window, results))
        return true;
    const int column1 = results.group1Column;
    const int column2 = results.group2Column;
    if (window->isColumnTextType(column1))
        return fail(results, ErrorStrings::Err35);
    if (window->isColumnTextType(column2))
        return fail(results, ErrorStrings::Err36);
    // The longer column sets the range, so its rows beyond the end of the shorter one are still
    // counted as discarded.
    const int last = qMax(lastFilledRow(*window, column1), lastFilledRow(*window, column2));
    if (last < 0)
        return failData(results);
    int any = 0, pairs = 0;
    countRows(*window, column1, column2, last, any, pairs);
    if (pairs < 2)
        return failData(results);
    QVector<double> x, y;
    window->gatherPairedValues(x, y, 0, last, column1, column2);
    results.discardedPoints = any - pairs;
    // The paired routines match x and y by index, so lists of different length cannot be used.
    if (x.size() != y.size())
        return failData(results);
    bool error = false;
    if (results.mode == TTestResults::WilcoxonMode) {
        WilcoxnRankSign(x, y, results, error);
    } else {
        tptest(x, y, results, error);
        if (!error && results.doCorrelation) {
            // A column without spread has no correlation; the t test stands.
            bool correlationError = false;
            pearsn(x, y, results.correlation, results.corrProbability, correlationError);
            results.correlationFailed = correlationError;
        }
    }
    return error ? failData(results) : succeed(results);
}

bool TestUnPairedGroups(DataWindow *window, TTestResults &results)
{
    if (!namesOfTwoGroups(window, results))
        return true;
    const int column1 = results.group1Column;
    const int column2 = results.group2Column;
    if (results.mode == TTestResults::WilcoxonMode && results.testType == TTestResults::UnpairedUnequal)
        return fail(results, ErrorStrings::Err40);
    if (window->isColumnTextType(column2))
        return fail(results, ErrorStrings::Err36);
    const int last1 = lastFilledRow(*window, column1);
    const int last2 = lastFilledRow(*window, column2);
    QVector<double> group1, group2;
    bool thirdLabel = false;
    // With numbers in the first column, the two columns are two independent groups. Rows need not
    // match: five values in one and eight in the other are accepted and nothing is counted as
    // discarded.
    if (!window->isColumnTextType(column1)) {
        if (last1 >= 0)
            window->gatherDataValues(group1, 0, last1, column1);
        if (last2 >= 0)
            window->gatherDataValues(group2, 0, last2, column2);
    } else {
        // In this branch the groups are called after the two labels found in the text column, so
        // the column names set above are dropped.
        results.group1Name.clear();
        results.group2Name.clear();
        const int last = qMax(last1, last2);
        int any = 0, pairs = 0;
        if (last >= 0)
            countRows(*window, column1, column2, last, any, pairs);
        // With fewer than two complete rows both groups stay empty, and the size check below
        // reports the failure.
        if (pairs >= 2) {
            results.discardedPoints = any - pairs;
            const bool localeAware = GetConstNumberSettings().localeAwareSorting;
            const AbstractDataColumn &labels = window->columnRef(column1);
            const AbstractDataColumn &values = window->columnRef(column2);
            bool haveFirst = false, haveSecond = false;
            for (int row = 0; row <= last; ++row) {
                if (!labels.isFilledNotMasked(row) || !values.isFilledNotMasked(row))
                    continue;
                const QString label = labels.getStringValue(row);
                const double value = values.getDataValue(row);
                const auto same = [&](const QString &name) {
                    return stringSortCompare(label, name, localeAware, true, Qt::CaseSensitive) == 0;
                };
                // The first label met names group 1 and the first different one group 2, in row
                // order and not in sort order. Labels b, a, b with values 1, 2, 3 give group 1 the
                // name b with 1 and 3, and group 2 the name a with 2. The two flags, not an empty
                // name, tell whether a group has been named yet.
                if (!haveFirst || same(results.group1Name)) {
                    if (!haveFirst)
                        results.group1Name = label;
                    haveFirst = true;
                    group1.append(value);
                } else if (!haveSecond || same(results.group2Name)) {
                    if (!haveSecond)
                        results.group2Name = label;
                    haveSecond = true;
                    group2.append(value);
                } else {
                    thirdLabel = true;
                }
            }
        }
    }
    // When a group is too small and a third label was seen, the label error is reported, since
    // extra labels may be what left the group short.
    if (group1.size() < 2 || group2.size() < 2)
        return thirdLabel ? fail(results, ErrorStrings::Err37) : failData(results);
    bool error = false;
    if (results.mode == TTestResults::WilcoxonMode) {
        WilcoxnRankSum(group1, group2, results, error);
    } else {
        if (results.testType == TTestResults::UnpairedUnequal)
            tutest(group1, group2, results, error);
        else
            ttest(group1, group2, results, error);
        // The F test shares the error flag with the t test, so its failure fails the run, unlike a
        // failed correlation in the paired driver.
        if (!error && !thirdLabel && results.doFTest)
            ftest(group1, group2, results.fValue, results.fProbability, error);
    }
    // A third label fails the run even when both groups were large enough to compute. fail clears
    // resultsValid, so the figures already in the record do not count as a result.
    if (thirdLabel)
        return fail(results, ErrorStrings::Err37);
    return error ? failData(results) : succeed(results);
}
