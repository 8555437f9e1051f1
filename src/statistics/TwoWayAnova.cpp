/*
 * Sorts worksheet rows into the cells of a one-way, Kruskal-Wallis or two-way layout and computes
 * the two-way analysis of variance. CallOneWayTwoWay checks the chosen columns, drops incomplete
 * rows, turns factor values into level indexes, checks the cell counts, copies the responses into
 * the record and calls the routine for the test type. The second factor comes either from a second
 * factor column or from several response columns, one level each. The steps depend on their order:
 * level counts come before cell counts, and cell counts before the data that ComputeTwoWay reads.
 */
#include "core/NumberSettings.h"
#include "core/Accessors.h"
#include "data/columns/CellText.h"
#include "core/SortKeys.h"
#include "core/StringCompare.h"
#include "data/window/DataWindow.h"
#include "statistics/AnovaCommon.h"

#include <algorithm>

using namespace AnovaDetail;

namespace {

// Neighbouring sorted factor cells name the same level: texts by the sort's
// comparison, numbers only when exactly equal (a NaN equals nothing).
bool sameLevel(const AbstractDataColumn &column, int rowA, int rowB, bool localeAware)
{
    if (column.getDataType() == MP::TextType) {
        const QString a = column.getStringValue(rowA), b = column.getStringValue(rowB);
        // Identical texts are one level under any comparison; only the others
        // need the collation.
        return a == b || stringSortCompare(a, b, localeAware, false, Qt::CaseSensitive) == 0;
    }
    return column.getDataValue(rowA) == column.getDataValue(rowB);
}

QString levelName(const DataWindow &window, int column, int row)
{
    const AbstractDataColumn &cells = window.columnRef(column);
    if (cells.getDataType() == MP::TextType)
        return cells.getStringValue(row);
    // Numbers go through the column's own number format, so a level is named in the style of its
    // column.
    return MPDoubleToString(cells.getDataValue(row), window.getColumnNumberFormat(column), cells.getDataType());
}

SortKey keyFor(const DataWindow &window, int column)
{
    SortKey key(false, true, column, window.getColumnName(column));
    const AbstractDataColumn &cells = window.columnRef(column);
    // The key receives pointers to the column's own data and fill flags, so the column must stay
    // unchanged until the sort is done.
    key.setColumnData(cells.getDataType(), reinterpret_cast<const quint16 *>(cells.getFillPtr()),
                      cells.getDataPtr());
    return key;
}

// Level indexes along rows sorted by the column; each level's first row is kept.
int assignLevels(const AbstractDataColumn &column, const QVector<int> &sortedRows, bool localeAware,
                 QVector<int> &levelOf, QVector<int> &firstRows)
{
    // Each row is compared only with the one before it, so the rows must already be sorted by this
    // column. levelOf is indexed by position in sortedRows, not by worksheet row, and must have
    // its full size on entry, while firstRows is appended to. Rows holding 5, 5, 7, 9, 9 get
    // levels 0, 0, 1, 2, 2, leave three first rows and return 3.
    int level = -1;
    for (int i = 0; i < sortedRows.size(); ++i) {
        if (i == 0 || !sameLevel(column, sortedRows[i - 1], sortedRows[i], localeAware)) {
            ++level;
            firstRows.append(sortedRows[i]);
        }
        levelOf[i] = level;
    }
    return level + 1;
}

bool stop(ErrorStrings::ErrorStringId id)
{
    ShowErrorMessage(id);
    // The true becomes the 1 with which CallOneWayTwoWay reports failure.
    return true;
}

} // namespace

int CallOneWayTwoWay(AnovaResults &results, QVector<int> factors, QVector<int> dependents)
{
    DataWindow *window = results.dataWindow;
    if (!window)
        return 1;
    // numFactors counts the factors of the test, while factorCount below counts factor columns.
    // The two can differ: a two-way test may have one factor column and take its second factor
    // from the response columns.
    switch (results.testType) {
    case AnovaResults::TwoWay:
    case AnovaResults::TwoWayRepeated: results.numFactors = 2; break;
    case AnovaResults::KruskalWallis: results.numFactors = 1; break;
    case AnovaResults::OneWay:
        results.numFactors = 1;
        results.repeatedMeasures = false;
        break;
    default: MPBeep(); return 1;
    }
    const int factorCount = factors.size();
    const int dependentCount = dependents.size();
    for (int column : factors + dependents)
        if (!window->checkColumnIndex(column)) {
            MPBeep();
            return 1;
        }
    // One factor column goes with one or more responses, two factor columns with exactly one. A
    // one-factor test takes a single response, so Kruskal-Wallis with three response columns is
    // refused here.
    if (factorCount < 1 || factorCount > 2 || dependentCount < 1 || (dependentCount > 1 && factorCount != 1) ||
        (results.numFactors == 1 && dependentCount > 1)) {
        MPBeep();
        return 1;
    }
    const bool twoFactors = factorCount == 2;
    // Two factor columns have no subjects to repeat over.
    if (twoFactors)
        results.repeatedMeasures = false;
    results.factorAName = window->getColumnName(factors[0]);
    if (twoFactors)
        results.factorBName = window->getColumnName(factors[1]);
    // Several response columns are themselves the levels of the second factor, which then has no
    // column to be named after. It takes the user's name for a repeated-measures run, if there is
    // one, or else a fixed text.
    if (dependentCount == 1)
        results.responseName = window->getColumnName(dependents[0]);
    else
        results.factorBName = results.repeatedMeasures && !results.userFactorName.isEmpty()
                                  ? results.userFactorName
                                  : GetMiscString(MiscStrings::Misc389);
    for (int column : dependents)
        if (window->isColumnTextType(column))
            return stop(ErrorStrings::Err45);

    const int rows = window->getRowCount();
    const auto factorFilled = [&](int row) {
        for (int column : factors)
            if (!window->columnRef(column).isFilledNotMasked(row))
                return false;
        return true;
    };
    const auto dependentsFilled = [&](int row) {
        for (int column : dependents)
            if (!window->columnRef(column).isFilledNotMasked(row))
                return false;
        return true;
    };
    QVector<int> valid;
    // A row counts only if all its factor and response cells are filled and unmasked. One without
    // a factor value belongs to no cell and is skipped silently. One that has its factors but
    // lacks a response adds one to discardedPoints, however many responses are missing.
    for (int row = 0; row < rows; ++row) {
        if (!factorFilled(row))
            continue;
        if (dependentsFilled(row))
            valid.append(row);
        else
            ++results.discardedPoints;
    }
    if (valid.isEmpty())
        return stop(ErrorStrings::Err48);

    const bool localeAware = GetConstNumberSettings().localeAwareSorting;
    // Factor A is the first key, so each of its levels forms one unbroken run, as assignLevels
    // needs, and the values of a second factor form runs inside it.
    QVector<SortKey> keys;
    for (int column : factors)
        keys.append(keyFor(*window, column));
    KeyListSorter sorter(keys);
    sorter.setLocaleAwareSort(localeAware);
    // Stable, so rows of one cell keep their worksheet order: the k-th row of a
    // level is the same subject in every run.
    QVector<int> sorted = valid;
    sorter.sortRows(sorted);
    QVector<int> levelA(sorted.size());
    QVector<int> firstRowsA;
    const AbstractDataColumn &factorA = window->columnRef(factors[0]);
    results.numLevelsA = assignLevels(factorA, sorted, localeAware, levelA, firstRowsA);
    if (sorted.size() < 2 || results.numLevelsA < 2)
        return stop(ErrorStrings::Err49);

    // Factor B's levels are its distinct values over all rows, so cells of
    // different levels of A match by value.
    QVector<int> levelB(sorted.size(), 0);
    QVector<int> firstRowsB;
    if (twoFactors) {
        // The rows sorted by both factors hold each value of B in one run
        // within a level of A; the run's first row, its earliest, stands for
        // it, so only those rows are sorted again, not every row.
        const AbstractDataColumn &factorB = window->columnRef(factors[1]);
        // runOf leads from a sorted position to its run, and runFirst from the run to its first
        // row. With A levels 0, 0, 0, 1, 1 and B values x, x, y, x, y the runs are 0, 0, 1, 2, 3.
        // Only four first rows are then sorted by B, as x, x, y, y, and levelB ends as 0, 0, 1, 0,
        // 1.
        QVector<int> runOf(sorted.size());
        QVector<int> runFirst;
        for (int i = 0; i < sorted.size(); ++i) {
            if (i == 0 || levelA[i] != levelA[i - 1] || !sameLevel(factorB, sorted[i - 1], sorted[i], localeAware))
                runFirst.append(sorted[i]);
            runOf[i] = runFirst.size() - 1;
        }
        // In worksheet order, as the rows were before the sort, so that the
        // stable sort keeps each level's earliest row first.
        QVector<int> byRow = runFirst;
        std::sort(byRow.begin(), byRow.end());
        QVector<int> byB = byRow;
        QVector<SortKey> keyB{keyFor(*window, factors[1])};
        KeyListSorter sorterB(keyB);
        sorterB.setLocaleAwareSort(localeAware);
        sorterB.sortRows(byB);
        QVector<int> levelOfSortedB(byB.size());
        results.numLevelsB = assignLevels(factorB, byB, localeAware, levelOfSortedB, firstRowsB);
        if (results.numLevelsB < 2)
            return stop(ErrorStrings::Err50);
        // byRow is in ascending order and holds each run's first row once, so the binary search
        // finds its exact index without a table over all worksheet rows.
        const auto indexOf = [&byRow](int row) {
            return int(std::lower_bound(byRow.begin(), byRow.end(), row) - byRow.begin());
        };
        // The levels come back in three steps: from B's order to worksheet order, from there to
        // the order of the runs, and last from each run to all its rows.
        QVector<int> levelOfFirst(byRow.size());
        for (int p = 0; p < byB.size(); ++p)
            levelOfFirst[indexOf(byB[p])] = levelOfSortedB[p];
        QVector<int> levelOfRun(runFirst.size());
        for (int r = 0; r < runFirst.size(); ++r)
            levelOfRun[r] = levelOfFirst[indexOf(runFirst[r])];
        for (int i = 0; i < sorted.size(); ++i)
            levelB[i] = levelOfRun[runOf[i]];
    } else {
        results.numLevelsB = dependentCount;
        // A two-way test takes its second factor from the response columns:
        // one column is a single level, and its cells need not be equal.
        if (results.numFactors == 2 && results.numLevelsB < 2)
            return stop(ErrorStrings::Err50);
    }

    results.sizeNumInCell();
    for (int i = 0; i < sorted.size(); ++i) {
        if (twoFactors) {
            results.incNumInCell(levelA[i], levelB[i]);
        } else {
            // A valid row has all its responses, so it adds one value to its A level under each
            // response column.
            for (int m = 0; m < dependentCount; ++m)
                results.incNumInCell(levelA[i], m);
        }
    }
    results.maxInCell = 0;
    for (int a = 0; a < results.numLevelsA; ++a)
        for (int b = 0; b < results.numLevelsB; ++b)
            results.maxInCell = qMax(results.maxInCell, results.getNumInCell(a, b));
    // An empty cell stops every test. With two or more levels of B the counts must also be equal,
    // because ComputeTwoWay uses maxInCell as the size of each cell: counts of 3, 3, 3, 2 stop
    // here. With a single level of B, groups of 4 and 7 may stand side by side.
    bool allSingle = true;
    for (int a = 0; a < results.numLevelsA; ++a) {
        for (int b = 0; b < results.numLevelsB; ++b) {
            const int count = results.getNumInCell(a, b);
            if (count == 0)
                return stop(ErrorStrings::Err51);
            if (results.numLevelsB >= 2 && count != results.maxInCell)
                return stop(ErrorStrings::Err52);
            allSingle = allSingle && count == 1;
        }
    }
    // With one value in each cell there is no second subject to compare with, so subjects cannot
    // be separated from error. The run goes on as a plain two-way test after telling the user.
    if (results.numLevelsB >= 2 && results.repeatedMeasures && allSingle) {
        results.repeatedMeasures = false;
        results.testType = AnovaResults::TwoWay;
        ShowErrorMessage(ErrorStrings::Err53);
    }

    // Names are collected only after the last check that can stop the run, so a stopped run adds
    // none. Any row of a level could name it; the first one is used.
    for (int row : firstRowsA)
        results.levelNamesA.append(levelName(*window, factors[0], row));
    if (results.numLevelsB >= 2) {
        if (twoFactors) {
            for (int row : firstRowsB)
                results.levelNamesB.append(levelName(*window, factors[1], row));
        } else {
            for (int column : dependents)
                results.levelNamesB.append(window->getColumnName(column));
        }
    }

    results.sizeCellData();
    // Each cell written through its own running pointer and each column read
    // without a virtual call: one detach of the cells, not one a value.
    QVector<double *> next(results.numLevelsA * results.numLevelsB, nullptr);
    for (int a = 0; a < results.numLevelsA; ++a)
        for (int b = 0; b < results.numLevelsB; ++b)
            next[a * results.numLevelsB + b] = results.cellValuesToFill(a, b);
    double **cellOut = next.data();
    if (twoFactors) {
        const DataColumnRowReader cells(window->columnRef(dependents[0]));
        // Both copy loops walk the rows that were counted into the cells above, so each pointer
        // advances by just its cell's count. Following the sorted order keeps the k-th value of a
        // cell tied to the k-th row of its level.
        for (int i = 0; i < sorted.size(); ++i)
            *cellOut[levelA[i] * results.numLevelsB + levelB[i]]++ = cells.getDataValue(sorted[i]);
    } else {
        for (int m = 0; m < dependentCount; ++m) {
            const DataColumnRowReader cells(window->columnRef(dependents[m]));
            for (int i = 0; i < sorted.size(); ++i)
                *cellOut[levelA[i] * results.numLevelsB + m]++ = cells.getDataValue(sorted[i]);
        }
    }

    switch (results.testType) {
    case AnovaResults::KruskalWallis: ComputeKW(results); break;
    case AnovaResults::OneWay: ComputeOneWay(results); break;
    default:
        // Both two-way types run without a post test, whatever was chosen before.
        results.postTest = AnovaResults::NoPostTest;
        ComputeTwoWay(results);
        break;
    }
    return 0;
}

// Splits the total spread of a balanced layout, a levels by b levels with n values in each cell,
// into sums of squares for the factors, their interaction and the error. It does not check the
// layout itself and relies on CallOneWayTwoWay for equal, filled cells and at least two levels of
// each factor.
void ComputeTwoWay(AnovaResults &results)
{
    const int a = results.numLevelsA, b = results.numLevelsB, n = results.maxInCell;
    // Shifting all values by one of them changes no sum of squares but keeps digits when the
    // values are large and close together: 1000001, 1000002 and 1000004 are handled as 0, 1 and 3.
    const double origin = results.getCellData(0, 0, 0);
    const auto x = [&](int i, int j, int k) { return results.getCellData(i, j, k) - origin; };
    const double count = double(a) * b * n;
    QVector<double> meanA(a, 0.0), meanB(b, 0.0), meanCell(a * b, 0.0);
    double grand = 0.0;
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k)
                sum += x(i, j, k);
            meanCell[i * b + j] = sum / n;
            // The means first collect plain sums and are divided after the loop, A's by b * n and
            // B's by a * n, so one pass over the data serves all of them.
            meanA[i] += sum;
            meanB[j] += sum;
            grand += sum;
        }
    grand /= count;
    for (double &m : meanA)
        m /= double(b) * n;
    for (double &m : meanB)
        m /= double(a) * n;
    double ssTotal = 0.0, ssA = 0.0, ssB = 0.0;
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j)
            for (int k = 0; k < n; ++k)
                ssTotal += (x(i, j, k) - grand) * (x(i, j, k) - grand);
    for (int i = 0; i < a; ++i)
        ssA += (meanA[i] - grand) * (meanA[i] - grand);
    // Each A mean stands for b * n values, so its squared deviation is weighted by that number;
    // B's are weighted by a * n below.
    ssA *= double(b) * n;
    for (int j = 0; j < b; ++j)
        ssB += (meanB[j] - grand) * (meanB[j] - grand);
    ssB *= double(a) * n;
    const double dfA = a - 1, dfB = b - 1;
    double ssAB = 0.0, dfAB = 0.0, ssS = 0.0, dfS = 0.0, ssE = 0.0, dfE = 0.0;
    const bool repeated = n >= 2 && results.repeatedMeasures;
    // With one value per cell nothing varies inside a cell, so the interaction residual has to
    // serve as the error. Rows 0, 1 and 2, 5 have a grand mean of 2, A means 0.5 and 3.5 and B
    // means 1 and 3. That gives ssA 9, ssB 4 and ssE 1, which add up to the total of 14, with one
    // degree of freedom for error.
    if (n == 1) {
        for (int i = 0; i < a; ++i)
            for (int j = 0; j < b; ++j) {
                const double e = x(i, j, 0) - meanA[i] - meanB[j] + grand;
                ssE += e * e;
            }
        dfE = dfA * dfB;
    } else {
        for (int i = 0; i < a; ++i)
            for (int j = 0; j < b; ++j) {
                const double e = meanCell[i * b + j] - meanA[i] - meanB[j] + grand;
                ssAB += e * e;
            }
        ssAB *= n;
        dfAB = dfA * dfB;
        // Without repeated measures the error is the spread of the values around their cell means.
        // For a = 2, b = 3 and n = 4 it has 3 * 2 * 3 = 18 degrees of freedom.
        if (!repeated) {
            for (int i = 0; i < a; ++i)
                for (int j = 0; j < b; ++j)
                    for (int k = 0; k < n; ++k) {
                        const double e = x(i, j, k) - meanCell[i * b + j];
                        ssE += e * e;
                    }
            dfE = (n - 1.0) * a * b;
        } else {
            // Here the k-th value in every cell of an A level belongs to one subject, measured
            // once at each level of B. The spread inside the cells is split into differences
            // between subject means and a remainder that becomes the error. For a = 2, b = 3 and n
            // = 4 the 18 degrees of freedom split into 6 for subjects and 12 for error. If the
            // cells were filled in different row orders, the subject means would mix subjects.
            for (int i = 0; i < a; ++i)
                for (int k = 0; k < n; ++k) {
                    double subject = 0.0;
                    for (int j = 0; j < b; ++j)
                        subject += x(i, j, k);
                    subject /= b;
                    ssS += (subject - meanA[i]) * (subject - meanA[i]);
                    for (int j = 0; j < b; ++j) {
                        const double e = x(i, j, k) - meanCell[i * b + j] - subject + meanA[i];
                        ssE += e * e;
                    }
                }
            // Each subject mean stands for b values, hence the weight.
            ssS *= b;
            dfS = (n - 1.0) * a;
            dfE = (n - 1.0) * a * (b - 1.0);
        }
    }
    const double msE = meanSquare(ssE, dfE);
    // Without repeated measures ssS and dfS are still 0 here, and msS is not used below.
    const double msS = meanSquare(ssS, dfS);
    plainRow(results.totalRow, ssTotal, count - 1);
    // Under repeated measures a subject stays in one level of A, so A is judged against the spread
    // between subjects. B and the interaction vary within subjects and are tested against the
    // error, as is the subjects row itself.
    if (repeated)
        fTest(results.factorARow, ssA, dfA, msS, dfS);
    else
        fTest(results.factorARow, ssA, dfA, msE, dfE);
    fTest(results.factorBRow, ssB, dfB, msE, dfE);
    // The interaction and subjects rows are cleared first, because they are filled only when the
    // layout has them and would otherwise keep figures from an earlier run of the same record.
    results.interactionRow.clear();
    if (n > 1)
        fTest(results.interactionRow, ssAB, dfAB, msE, dfE);
    results.subjectsRow.clear();
    if (repeated)
        fTest(results.subjectsRow, ssS, dfS, msE, dfE);
    plainRow(results.errorRow, ssE, dfE);
    results.resultsValid = true;
}
