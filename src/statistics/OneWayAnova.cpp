/*
 * Runs the tests with one factor over window columns: one-way analysis of variance with or without
 * repeated measures, Kruskal-Wallis and Friedman. CallOneWay checks and counts the columns, fills
 * the results record and chooses the test. Plain one-way analysis needs only the count and moments
 * of each group, while the other tests first have the cell values copied into the record. The
 * AnovaDetail helpers fill single table rows and start the post test, which runs after the whole
 * table is in place.
 */
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "formula/numerics/CompensatedSum.h"
#include "formula/numerics/Distributions.h"
#include "statistics/AnovaCommon.h"
#include "formula/numerics/BasicStats.h"
#include "statistics/RankTests.h"
#include "formula/numerics/StatsValues.h"
#include "statistics/TTest.h"

#include <algorithm>
#include <cmath>

using MPStats::finiteOrMarker;

namespace AnovaDetail {

// Zero or negative degrees of freedom give 0 in place of a division.
double meanSquare(double ss, double df)
{
    return df > 0 ? ss / df : 0.0;
}

// Fills a row that carries an F test. Status 3 with F and p at zero is set in advance and stands
// unless the test can be computed; status 0 marks a usable F and p.
void fTest(FResults &row, double ss, double df, double msDenominator, double dfDenominator)
{
    row.df = int(df);
    row.ss = finiteOrMarker(ss);
    row.ms = finiteOrMarker(meanSquare(ss, df));
    row.status = 3;
    row.f = row.p = 0.0;
    if (dfDenominator == 0 || msDenominator == 0 || !(df > 0))
        return;
    const double f = meanSquare(ss, df) / msDenominator;
    short flag = 0;
    // The upper tail of the F distribution comes from the incomplete beta function. With F = 3 on
    // 2 and 6 degrees of freedom the argument is 6 / (6 + 2 * 3) = 0.5, and the parameters 3 and 1
    // give p = 0.5 cubed = 0.125.
    const double p = betai(dfDenominator / 2.0, df / 2.0, dfDenominator / (dfDenominator + df * f), &flag);
    row.f = finiteOrMarker(f);
    row.p = finiteOrMarker(p);
    if (!flag && std::isfinite(f) && std::isfinite(p))
        row.status = 0;
    else
        row.f = row.p = 0.0;
}

// Fills a row that has squares but no test of its own, such as the total and the error; status 2
// marks it.
void plainRow(FResults &row, double ss, double df)
{
    row.status = 2;
    row.df = int(df);
    row.ss = finiteOrMarker(ss);
    row.ms = finiteOrMarker(meanSquare(ss, df));
    row.f = row.p = 0.0;
}

// The means must be in the order of the groups. A post test value without a case here runs
// nothing.
void runPostTest(AnovaResults &results, QVector<double> &means)
{
    switch (results.postTest) {
    case AnovaResults::TukeyHSD: TukeyHSDPostTest(results, means); break;
    case AnovaResults::NewmanKeuls: NewmanKeulsPostTest(results, means); break;
    case AnovaResults::Bonferroni: BonferroniTest(results, means); break;
    case AnovaResults::Holm: HolmTest(results, means); break;
    case AnovaResults::Scheffe: ScheffePostTest(results, means); break;
    case AnovaResults::FisherLSD: FisherLSDPostTest(results, means); break;
    case AnovaResults::Dunnett: DunnettTest(results, means); break;
    default: break;
    }
}

} // namespace AnovaDetail

using namespace AnovaDetail;

namespace {

// The valid cells of every column lie on the rows of the first column's, so
// the k-th value of each belongs to the same subject.
bool sameRows(const DataWindow &window, const QVector<int> &columns)
{
    // Comparing each column with the first is enough, since equality with the first makes them all
    // equal to one another. The list must not be empty.
    const int rows = window.getRowCount();
    const AbstractDataColumn &first = window.columnRef(columns.at(0));
    for (int i = 1; i < columns.size(); ++i) {
        const AbstractDataColumn &other = window.columnRef(columns.at(i));
        for (int row = 0; row < rows; ++row)
            if (first.isFilledNotMasked(row) != other.isFilledNotMasked(row))
                return false;
    }
    return true;
}

// A group's moments as groupMoments gives them, with its first value.
struct GroupMoments
{
    double first = 0.0;
    // The group's mean less its first value: 1001, 1002, 1003 is held as first 1001 and offset 1.
    double offset = 0.0;
    // The sum of squared deviations from the group's own mean, 2 in that example, ready to be
    // added to the error squares.
    double squares = 0.0;
};

// The filled, unmasked cells of rows 0 .. rows-1 counted, and with moments
// their moments summed on the same pass, straight from the column's storage.
int countCells(const DataColumnRowReader &cells, int rows, GroupMoments *moments)
{
    // The moments are taken about the first usable value, so it has to be found before the sums
    // can start. A column without one returns 0 and leaves the moments untouched.
    int row = 0;
    while (row < rows && !cells.isFilledNotMasked(row))
        ++row;
    if (row == rows)
        return 0;
    int n = 0;
    if (!moments) {
        for (; row < rows; ++row)
            n += cells.isFilledNotMasked(row) ? 1 : 0;
        return n;
    }
    moments->first = cells.getDataValue(row);
    GroupMomentSums sums(moments->first);
    // Starts at the row already found, so the first value is counted and summed too.
    for (; row < rows; ++row)
        if (cells.isFilledNotMasked(row)) {
            sums.add(cells.getDataValue(row));
            ++n;
        }
    sums.finish(n, moments->offset, moments->squares);
    return n;
}

// The F table from the groups' counts and moments; only repeated measures
// read the cells' values.
void oneWayTable(AnovaResults &results, const QVector<GroupMoments> &groups)
{
    const int k = results.numLevelsA;
    // The means run about the first value, so digits that all values share
    // never enter the squares.
    double origin = 0.0;
    // The first value of the first group that has any serves as the common origin.
    for (int i = 0; i < k; ++i)
        if (results.getNumInCell(i, 0) > 0) {
            origin = groups.at(i).first;
            break;
        }
    // The within sum of squares loses no digit to the offset and none to the
    // length of the sums.
    CompensatedSum total;
    double count = 0.0, ssError = 0.0;
    QVector<double> shiftedMeans(k, 0.0);
    for (int i = 0; i < k; ++i) {
        const int n = results.getNumInCell(i, 0);
        if (n == 0)
            continue;
        const GroupMoments &g = groups.at(i);
        ssError += g.squares;
        // The means about the common origin keep the digits all share out.
        shiftedMeans[i] = (g.first - origin) + g.offset;
        total.add(shiftedMeans[i] * n);
        count += n;
    }
    const double grand = count > 0 ? total.value() / count : 0.0;
    double ssA = 0.0;
    for (int i = 0; i < k; ++i)
        ssA += results.getNumInCell(i, 0) * (shiftedMeans[i] - grand) * (shiftedMeans[i] - grand);
    // Must be taken before the repeated measures branch replaces ssError. The total still has to
    // include the variation between subjects.
    const double ssTotal = ssA + ssError;
    const double dfTotal = count - 1;
    const double dfA = k - 1;
    double dfError = count - k;
    double ssSubjects = 0.0, dfSubjects = 0.0;
    // Splits the within-group squares into subjects and residual. For 1, 2, 3 and 2, 4, 3 the
    // within squares are 4; the subject means about the origin are 0.5, 2 and 2 around a grand
    // mean of 1.5, giving 3 for subjects and leaving 1 for error.
    if (results.repeatedMeasures) {
        // The count of the first group stands for all of them, so the groups must be equally long
        // and their cell values already loaded. CallOneWay sees to both.
        const int n = results.getNumInCell(0, 0);
        ssError = 0.0;
        for (int j = 0; j < n; ++j) {
            double subject = 0.0;
            for (int i = 0; i < k; ++i)
                subject += results.getCellData(i, 0, j) - origin;
            subject /= k;
            ssSubjects += (subject - grand) * (subject - grand);
            for (int i = 0; i < k; ++i) {
                // What remains of a value after its subject and group effects are removed; the
                // grand mean is added back because both effects contain it.
                const double e = results.getCellData(i, 0, j) - origin - subject - shiftedMeans[i] + grand;
                ssError += e * e;
            }
        }
        ssSubjects *= k;
        dfSubjects = n - 1;
        dfError = (n - 1.0) * (k - 1.0);
    }
    const double msError = meanSquare(ssError, dfError);
    plainRow(results.totalRow, ssTotal, dfTotal);
    fTest(results.factorARow, ssA, dfA, msError, dfError);
    // Cleared so that rows this design does not use carry nothing over from an earlier run.
    results.factorBRow.clear();
    results.interactionRow.clear();
    results.subjectsRow.clear();
    if (results.repeatedMeasures)
        fTest(results.subjectsRow, ssSubjects, dfSubjects, msError, dfError);
    plainRow(results.errorRow, ssError, dfError);
    results.resultsValid = true;
    // Post tests need an error term, which does not exist without error degrees of freedom, for
    // example with one value in each group.
    if (dfError != 0 && k > 0) {
        QVector<double> means(k);
        // Adds the origin back, so the post tests get the means on the scale of the data.
        for (int i = 0; i < k; ++i)
            means[i] = origin + shiftedMeans[i];
        runPostTest(results, means);
    }
}

} // namespace

// Returns true when nothing was computed, after a message or beep except when there is no window.
// The level counts and the factor name are already set by the time a column can be rejected.
bool CallOneWay(AnovaResults &results, QVector<int> columns)
{
    DataWindow *window = results.dataWindow;
    if (!window)
        return true;
    if (columns.isEmpty()) {
        MPBeep();
        return true;
    }
    results.numFactors = 1;
    results.numLevelsA = columns.size();
    results.numLevelsB = 1;
    results.factorAName = results.repeatedMeasures && !results.userFactorName.isEmpty()
                              ? results.userFactorName
                              : GetMiscString(MiscStrings::Misc388);
    const int rows = window->getRowCount();
    // The one-way table needs only each group's count and moments, summed on
    // the pass that counts it; the other tests read the values again.
    const bool oneWay = results.testType == AnovaResults::OneWay || results.testType == AnovaResults::OneWayRepeated;
    QVector<GroupMoments> moments(oneWay ? columns.size() : 0);
    QVector<int> counts(columns.size(), 0);
    // Every column is checked before the level names are appended, so a rejected column adds no
    // names. A column without usable cells is refused too, which keeps later divisions by the
    // group count away from zero.
    for (int i = 0; i < columns.size(); ++i) {
        const int column = columns.at(i);
        if (!window->checkColumnIndex(column)) {
            ShowErrorMessage(ErrorStrings::Err46);
            return true;
        }
        if (window->isColumnTextType(column)) {
            ShowErrorMessage(ErrorStrings::Err45);
            return true;
        }
        counts[i] = countCells(DataColumnRowReader(window->columnRef(column)), rows,
                               oneWay ? &moments[i] : nullptr);
        if (counts[i] == 0) {
            ShowErrorMessage(ErrorStrings::Err46);
            return true;
        }
    }
    for (int column : columns)
        results.levelNamesA.append(window->getColumnName(column));
    // Comes after the level counts are set and before the first setNumInCell, because it makes the
    // room those counts are stored in.
    results.sizeNumInCell();
    results.maxInCell = 0;
    for (int i = 0; i < columns.size(); ++i) {
        results.setNumInCell(i, 0, counts[i]);
        results.maxInCell = qMax(results.maxInCell, counts[i]);
    }
    if (results.repeatedMeasures && columns.size() >= 2) {
        bool equal = true;
        for (int i = 0; i + 1 < columns.size() && equal; ++i)
            equal = counts[i] == counts[i + 1];
        // Equal counts on different rows would pair values of different subjects.
        if (!equal || !sameRows(*window, columns)) {
            // An analysis of variance can go on without pairing, so it reports the problem and
            // falls back to the plain one-way test. Any other mode depends on the pairing and
            // stops. The oneWay flag stays valid through the fallback, because it covers both
            // kinds.
            if (results.mode == AnovaResults::AnovaMode) {
                ShowErrorMessage(ErrorStrings::Err47);
                results.testType = AnovaResults::OneWay;
                results.repeatedMeasures = false;
            } else {
                ShowErrorMessage(ErrorStrings::Err58);
                return true;
            }
        }
    }
    // The moments from the counting pass are sufficient here, so the cell values are neither
    // allocated nor copied.
    if (oneWay && !results.repeatedMeasures) {
        oneWayTable(results, moments);
        return false;
    }
    results.sizeCellData();
    // Read without a virtual call a cell: the gathering is most of the work.
    for (int i = 0; i < columns.size(); ++i) {
        const DataColumnRowReader cells(window->columnRef(columns.at(i)));
        double *out = results.cellValuesToFill(i, 0);
        // The filter matches the one used for counting, so k ends at counts[i] and the writes stay
        // within the cell's room.
        int k = 0;
        for (int row = 0; row < rows; ++row)
            if (cells.isFilledNotMasked(row))
                out[k++] = cells.getDataValue(row);
    }
    // Only repeated measures get here; the table reads the values just copied.
    if (oneWay) {
        oneWayTable(results, moments);
        return false;
    }
    switch (results.testType) {
    case AnovaResults::KruskalWallis: ComputeKW(results); break;
    case AnovaResults::Friedman: ComputeFR(results); break;
    default: break;
    }
    return false;
}

// Builds the same table from values already in the record, without a window. Empty groups keep
// zero moments, and skipping them avoids reading a first value that is not there.
void ComputeOneWay(AnovaResults &results)
{
    QVector<GroupMoments> groups(results.numLevelsA);
    for (int i = 0; i < results.numLevelsA; ++i) {
        const int n = results.getNumInCell(i, 0);
        if (n == 0)
            continue;
        const double *x = results.cellValues(i, 0);
        groups[i].first = x[0];
        groupMoments(x, n, groups[i].offset, groups[i].squares);
    }
    oneWayTable(results, groups);
}

// Ranks all values together and compares the rank sums of the groups. For 1, 2 and 3, 4 the rank
// sums are 3 and 7, so the sum is 9 / 2 + 49 / 2 = 29 and H = 12 * 29 / 20 - 15 = 2.4.
void ComputeKW(AnovaResults &results)
{
    const int k = results.numLevelsA;
    int total = 0;
    for (int i = 0; i < k; ++i)
        total += results.getNumInCell(i, 0);
    QVector<Rank2Data> sorted;
    sorted.reserve(total);
    for (int i = 0; i < k; ++i) {
        const int n = results.getNumInCell(i, 0);
        const double *x = results.cellValues(i, 0);
        for (int j = 0; j < n; ++j)
            sorted.append(Rank2Data(sorted.size(), i, x[j]));
    }
    sortRank2DataByValue(sorted.begin(), sorted.end());
    QVector<double> rankSums(k, 0.0);
    double tieSum = 0.0;
    for (int s = 0; s < total;) {
        // Finds the run s .. e of equal values, which all share the mean of their ranks. Indices
        // start at 0 and ranks at 1, hence the 2 added: a tie at indices 0 and 1 gets (0 + 1 + 2)
        // / 2 = 1.5.
        int e = s;
        while (e + 1 < total && sorted[e + 1].value == sorted[s].value)
            ++e;
        const double rank = (double(s) + double(e) + 2.0) / 2.0;
        for (int m = s; m <= e; ++m)
            rankSums[sorted[m].group] += rank;
        const double t = e - s + 1;
        if (t >= 2)
            tieSum += t * t * t - t;
        s = e + 1;
    }
    const double n = total;
    double sum = 0.0;
    for (int i = 0; i < k; ++i)
        sum += rankSums[i] * rankSums[i] / results.getNumInCell(i, 0);
    double h = 12.0 * sum / (n * (n + 1.0)) - 3.0 * (n + 1.0);
    // Corrects H for ties. One tied pair among four values adds 8 - 2 = 6, so the divisor is 1 - 6
    // / 60 = 0.9; with all values equal it is 0.
    h /= 1.0 - tieSum / (n * n * n - n);
    short flag = 0;
    const double p = std::isfinite(h) ? pchisq(h, k - 1.0, 0, 0, &flag) : 0.0;
    FResults &row = results.factorARow;
    // All values equal leave H as 0/0: there is nothing to test.
    row.status = flag || !std::isfinite(h) || !std::isfinite(p) ? 3 : 0;
    row.df = k - 1;
    row.ss = row.ms = 0.0;
    // The F field of the row carries H in this test, and the sums of squares are unused.
    row.f = finiteOrMarker(h);
    row.p = row.status == 3 ? 0.0 : MPStats::clampProbability(p);
    results.resultsValid = true;
}

// Ranks the k values of each subject separately and compares the rank sums of the groups. Every
// group must hold maxInCell values, with the same index meaning the same subject, since each array
// is read that far.
void ComputeFR(AnovaResults &results)
{
    const int k = results.numLevelsA;
    const int subjects = results.maxInCell;
    QVector<double> rankSums(k, 0.0), values(k), ranks(k);
    QVector<int> ties(k);
    QVector<LDPair> scratch(k);
    QVector<const double *> cells(k);
    for (int i = 0; i < k; ++i)
        cells[i] = results.cellValues(i, 0);
    double tieSum = 0.0;
    for (int j = 0; j < subjects; ++j) {
        for (int i = 0; i < k; ++i)
            values[i] = cells[i][j];
        // Each subject is ranked anew into the shared buffers. A tie entry of 0 or 1 adds nothing
        // to the correction.
        short tiesFound = 0;
        rankInto(values.constData(), k, ranks.data(), ties.data(), tiesFound, scratch);
        for (int i = 0; i < k; ++i) {
            rankSums[i] += ranks[i];
            const double t = ties[i];
            tieSum += t * t * t - t;
        }
    }
    const double n = subjects, kk = k;
    double sumSquares = 0.0;
    for (double r : rankSums)
        sumSquares += r * r;
    // Two subjects that both rank three groups 1, 2, 3 give rank sums 2, 4, 6 with squares of 56,
    // so Q = 12 * 56 / 24 - 24 = 4.
    double q = 12.0 * sumSquares / (kk * n * (kk + 1.0)) - 3.0 * n * (kk + 1.0);
    q /= 1.0 - tieSum / (n * (kk * kk * kk - kk));
    short chiFlag = 0, fFlag = 0;
    const double p = std::isfinite(q) ? pchisq(q, kk - 1.0, 0, 0, &chiFlag) : 0.0;
    // W scales Q to its largest possible value; the example gives 4 / (2 * 2) = 1, full agreement.
    const double w = q / (n * (kk - 1.0));
    // The F form of the same test. Full agreement makes the divisor zero, so F is not finite and
    // only its own row is marked with status 3.
    const double f = (n - 1.0) * q / (n * (kk - 1.0) - q);
    const double dfF = (n - 1.0) * (kk - 1.0);
    const double pF = std::isfinite(f) ? pf(f, kk - 1.0, dfF, 0, 0, &fFlag) : 0.0;
    FResults &a = results.factorARow;
    a.status = chiFlag || !std::isfinite(q) || !std::isfinite(p) ? 3 : 0;
    a.df = k - 1;
    a.ss = 0.0;
    // The fields are reused: this row carries W as its mean square and Q as its F.
    a.ms = finiteOrMarker(w);
    a.f = finiteOrMarker(q);
    a.p = a.status == 3 ? 0.0 : MPStats::clampProbability(p);
    // The second factor's row holds the F form, and its df is the denominator's, (n - 1) * (k -
    // 1).
    FResults &b = results.factorBRow;
    b.status = fFlag || !std::isfinite(f) || !std::isfinite(pF) ? 3 : 0;
    b.df = int(dfF);
    b.ss = b.ms = 0.0;
    b.f = finiteOrMarker(f);
    b.p = b.status == 3 ? 0.0 : MPStats::clampProbability(pF);
    results.resultsValid = true;
}
