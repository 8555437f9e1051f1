/*
 * Checks the analysis of variance code on small sheets and on bare records, comparing rows,
 * counts, message numbers and p values with numbers worked out by hand or read from the reference
 * file. The sheet tests fill a Sheet, build an AnovaResults on it, choose a post test and go
 * through run() or runFactors(), which clear the record before they set the type. Other tests call
 * the post tests directly on a record from postRecord() and pass the means beside it. Messages
 * collects what the code reports, and a hook on DunnetControl answers its dialog; the hook
 * outlives a test, so cleanup() removes it.
 */
#include "core/NumberSettings.h"
#include "core/Accessors.h"
#include "data/columns/CellText.h"
#include "formula/numerics/Distributions.h"
#include "statistics/AnovaResults.h"
#include "statistics/DunnetControl.h"
#include "StatsFixtures.h"
#include "support/MPTestMain.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

#include <cstring>

using namespace StatsFixtures;
using Values = QVector<double>;
using Columns = QVector<int>;

// The analysis-of-variance family on real data windows: the results record,
// the one-way, rank and two-way analyses, the post tests and the control
// choice of Dunnett's test. References: tests/statistics/data/references.json.
class TestAnova : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function and data row. The hook is static and may
    // capture locals by reference, as in dunnettCancelled(), so it must not survive the test that
    // set it.
    void cleanup() { DunnetControl::setExecHook(nullptr); }
    void record();
    void sorterOrder();
    void cellsTakeOnlyTheirValues();
    void selection_data();
    void selection();

    void oneWay_data();
    void oneWay();
    void kruskalWallisTies();
    void factorNameOnlyWhenRepeated();
    void referenceOneWay();
    void columnsAgreeWithFactor_data();
    void columnsAgreeWithFactor();
    void referenceRankAnovas();

    void twoWay_data();
    void twoWay();
    void factorLevels();
    void secondFactorLevelsAcrossFirst();
    void factorCells_data();
    void factorCells();
    void repeatedOnB();
    void referenceTwoWay();

    void groupLimit();
    void rowOrders();
    void tukeyKramerError();
    void bonferroniCap();
    void holmWalk();
    void holmOrder_data();
    void holmOrder();
    void zeroErrorMarksRows();
    void dunnettControls();
    void dunnettTooManyGroups();
    void dunnettCancelled();
    void alphaLevels();
    void referencePostTests();

    void controlDialog();
};

namespace {

// A record for the post tests alone: group sizes, the error term and names.
void postRecord(AnovaResults &r, const QVector<int> &sizes, double mse, int df)
{
    // Clearing leaves postTest and alphaLevel as they were, so a caller may set the level before
    // or after this call.
    r.ClearResults();
    r.numLevelsA = sizes.size();
    r.numLevelsB = 1;
    // The counts can be sized only once both level numbers are known, and must be sized before
    // setNumInCell() writes to them.
    r.sizeNumInCell();
    for (int i = 0; i < sizes.size(); ++i) {
        r.setNumInCell(i, 0, sizes[i]);
        // Names stay unique past the alphabet by adding the index: group 25 is "Z", group 26 is
        // "A26" and group 27 is "B27".
        r.levelNamesA << QString(QChar('A' + i % 26)) + (i >= 26 ? QString::number(i) : QString());
    }
    // The error term is given freely and not derived from any data, which lets a test ask for a
    // mean square of 0.
    r.errorRow.df = df;
    r.errorRow.ms = mse;
    r.factorARow.df = sizes.size() - 1;
}

// Gives the "X vs Y" texts in stored order, so comparing the list checks both the order of the
// rows and which group is named first.
QStringList comparisons(const AnovaResults &r)
{
    QStringList out;
    for (const POSTdata &row : r.postRows)
        out << r.comparisonText(row);
    return out;
}

const QJsonObject &refs()
{
    // Loaded on first use and kept until the program ends, so the returned reference stays valid
    // for every test.
    static const QJsonObject all = references();
    return all;
}

// Columns of a sheet from the reference data.
Sheet *sheetOf(const QVector<Values> &groups)
{
    // The sheet is as long as its longest group; shorter groups leave the rest of their column
    // without values.
    int rows = 0;
    for (const Values &g : groups)
        rows = qMax(rows, g.size());
    // The caller owns the sheet and must delete it. It has at least two rows, even for groups of
    // one value such as {{1}, {2}, {4}}.
    auto *sheet = new Sheet(groups.size(), qMax(rows, 2));
    for (int c = 0; c < groups.size(); ++c)
        sheet->numbers(c, groups[c]);
    return sheet;
}

// The three methods of the rounding-times example, one column each.
QVector<Values> roundingColumns()
{
    // The reference data has one array per subject, so it is turned here: value c of each row goes
    // to column c, and row i is the same subject in all three columns.
    QVector<Values> columns(3);
    for (const QJsonValue &row : refs()["data"]["rounding"].toArray())
        for (int c = 0; c < 3; ++c)
            columns[c] << row.toArray()[c].toDouble();
    return columns;
}

// Returns what CallOneWay() returns: true when the run stopped, false when it went through. That
// is why successful runs are checked with QVERIFY(!run(...)).
bool run(AnovaResults &r, int type, const Columns &columns, bool repeated = false)
{
    // Clearing has to come first because it sets testType back to 0. The post test chosen by the
    // caller survives it.
    r.ClearResults();
    r.testType = type;
    r.repeatedMeasures = repeated;
    return CallOneWay(r, columns);
}

// Like run(), but for factor columns with dependent columns, and with an int result: 0 when the
// run went through, 1 when it stopped.
int runFactors(AnovaResults &r, int type, const Columns &factors, const Columns &dependents, bool repeated = false)
{
    r.ClearResults();
    r.testType = type;
    r.repeatedMeasures = repeated;
    return CallOneWayTwoWay(r, factors, dependents);
}

} // namespace

// Pins down the defaults of a new record and what ClearResults() resets. The other tests rely on
// both, since they set postTest first and clear afterwards.
void TestAnova::record()
{
    AnovaResults r(nullptr, AnovaResults::KruskalWallisMode);
    QCOMPARE(r.postTest, 0);
    QCOMPARE(r.alphaLevel, 1);
    QCOMPARE(r.controlGroup, 0);
    QVERIFY(!r.resultsValid && !r.repeatedMeasures);
    // Status 1 is the state of a row that no analysis has filled; later tests read it as "not part
    // of this result".
    for (const FResults *row : {&r.totalRow, &r.factorARow, &r.factorBRow, &r.interactionRow, &r.subjectsRow,
                                &r.errorRow})
        QCOMPARE(row->status, 1);
    QCOMPARE(POSTdata().flags, 1);
    // Clearing keeps the user's post test and level, and the window and mode.
    r.postTest = 4;
    r.alphaLevel = 2;
    r.testType = 3;
    r.numLevelsA = 2;
    r.controlGroup = 1;
    r.resultsValid = true;
    r.factorARow.status = 0;
    r.levelNamesA << "x";
    r.postRows << POSTdata();
    r.ClearResults();
    QCOMPARE(r.postTest, 4);
    QCOMPARE(r.alphaLevel, 2);
    QCOMPARE(r.mode, int(AnovaResults::KruskalWallisMode));
    QCOMPARE(r.testType, 0);
    QCOMPARE(r.controlGroup, 0);
    QCOMPARE(r.numLevelsA, 0);
    QVERIFY(!r.resultsValid);
    QCOMPARE(r.factorARow.status, 1);
    QVERIFY(r.levelNamesA.isEmpty() && r.postRows.isEmpty());
    // A run without a window stops at once.
    QVERIFY(CallOneWay(r, {0, 1}));
    QCOMPARE(CallOneWayTwoWay(r, {0}, {1}), 1);
}

// Rows sort by ascending p with NaN at the end. A plain "less than" on NaN is no strict weak
// ordering, which std::sort requires, so the sorter has to place NaN by a rule of its own.
void TestAnova::sorterOrder()
{
    QVector<POSTdata> rows{POSTdata("a", 0, 0, 0.3, 0, 0), POSTdata("b", 0, 0, 0.01, 0, 2),
                           POSTdata("c", 0, 0, 0.02, 0, 0), POSTdata("d", 0, 0, std::nan(""), 0, 0)};
    std::sort(rows.begin(), rows.end(), POSTdataSorter());
    QStringList order;
    for (const POSTdata &row : rows)
        order << row.comparison;
    QCOMPARE(order, (QStringList{"b", "c", "a", "d"}));
}

// The cell data holds as many values as the counts add up to, not levels times the largest count,
// and the setter and getter must agree on where each cell starts.
void TestAnova::cellsTakeOnlyTheirValues()
{
    AnovaResults r(nullptr, 0);
    r.numLevelsA = 3;
    r.numLevelsB = 1;
    r.sizeNumInCell();
    r.setNumInCell(0, 0, 3);
    r.setNumInCell(1, 0, 1);
    // Counting up twice from the zero left by sizeNumInCell() gives this group 2 values.
    r.incNumInCell(2, 0);
    r.incNumInCell(2, 0);
    r.maxInCell = 3;
    r.sizeCellData();
    // Counts of 3, 1 and 2 need 6 places; a block of 3 for each group would take 9.
    QCOMPARE(r.cellData.size(), 6);
    // The value 10 * a + k names its own cell and position, so 21 can only be group 2, second
    // value. An overlap between cells would show as a wrong number.
    for (int a = 0; a < 3; ++a)
        for (int k = 0; k < r.getNumInCell(a, 0); ++k)
            r.setCellData(a, 0, k, 10 * a + k);
    QCOMPARE(r.getCellData(0, 0, 2), 2.0);
    QCOMPARE(r.getCellData(1, 0, 0), 10.0);
    QCOMPARE(r.getCellData(2, 0, 1), 21.0);
    // Equal counts keep the layout a x maxInCell + k.
    r.setNumInCell(0, 0, 2);
    r.setNumInCell(1, 0, 2);
    r.sizeCellData();
    r.setCellData(1, 0, 1, 7);
    // With two values in group 0, group 1 starts at place 2 and its second value is at place 3.
    QCOMPARE(r.cellData.at(1 * 2 + 1), 7.0);
}

// Maps mode, column counts and the repeated switch to an analysis. In the results, entry 0 means
// nothing is run, 1 is the run on columns and 2 the run on factors; error is a message number, or
// 0 for none.
void TestAnova::selection_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("factors");
    QTest::addColumn<int>("dependents");
    QTest::addColumn<bool>("repeated");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("testType");
    QTest::addColumn<int>("error");
    // Friedman needs at least three columns, so two are refused while the next row is accepted.
    QTest::newRow("Friedman, two columns") << 2 << 0 << 2 << false << 0 << 0 << 59;
    QTest::newRow("Friedman, three columns") << 2 << 0 << 3 << false << 1 << 6 << 0;
    QTest::newRow("KW, one column") << 1 << 0 << 1 << false << 0 << 0 << 42;
    QTest::newRow("KW, columns") << 1 << 0 << 2 << false << 1 << 5 << 0;
    QTest::newRow("KW, factor without dependent") << 1 << 1 << 0 << false << 0 << 0 << 42;
    QTest::newRow("KW, factor and two dependents") << 1 << 1 << 2 << false << 0 << 0 << 60;
    QTest::newRow("KW, factor and dependent") << 1 << 1 << 1 << false << 2 << 5 << 0;
    QTest::newRow("ANOVA, one column") << 0 << 0 << 1 << false << 0 << 0 << 41;
    QTest::newRow("ANOVA, columns") << 0 << 0 << 3 << false << 1 << 1 << 0;
    QTest::newRow("ANOVA, columns repeated") << 0 << 0 << 3 << true << 1 << 2 << 0;
    QTest::newRow("ANOVA, factor alone") << 0 << 1 << 0 << false << 0 << 0 << 42;
    // The repeated switch has no effect with a single dependent column: the type stays 1, where
    // three dependents turn it from 3 into 4.
    QTest::newRow("ANOVA, factor and dependent") << 0 << 1 << 1 << true << 2 << 1 << 0;
    QTest::newRow("ANOVA, factor and dependents") << 0 << 1 << 3 << false << 2 << 3 << 0;
    QTest::newRow("ANOVA, factor and dependents repeated") << 0 << 1 << 3 << true << 2 << 4 << 0;
    QTest::newRow("ANOVA, two factors alone") << 0 << 2 << 0 << false << 0 << 0 << 43;
    QTest::newRow("ANOVA, two factors two dependents") << 0 << 2 << 2 << false << 0 << 0 << 44;
    QTest::newRow("ANOVA, two factors") << 0 << 2 << 1 << false << 2 << 3 << 0;
    // Three factors start nothing and also give no message number.
    QTest::newRow("ANOVA, three factors") << 0 << 3 << 1 << false << 0 << 0 << 0;
}

void TestAnova::selection()
{
    QFETCH(int, mode);
    QFETCH(int, factors);
    QFETCH(int, dependents);
    QFETCH(bool, repeated);
    QFETCH(int, entry);
    QFETCH(int, testType);
    QFETCH(int, error);
    const AnovaSelection s = selectAnovaTest(mode, factors, dependents, repeated);
    QCOMPARE(int(s.entry), entry);
    QCOMPARE(s.testType, testType);
    QCOMPARE(s.errorId, error);
    // The table passes repeated as false for Friedman, so an accepted selection must have switched
    // it on by itself.
    if (mode == 2 && entry != 0)
        QVERIFY(s.repeatedMeasures);
}

// Runs on one column per group, with the message number (0 for none), whether the result is valid,
// the status of the factor row and the number of post test rows.
void TestAnova::oneWay_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("testType");
    QTest::addColumn<bool>("repeated");
    QTest::addColumn<QVector<Values>>("groups");
    QTest::addColumn<int>("message");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("statusA");
    QTest::addColumn<int>("postRows");
    // Three values in three groups leave 3 - 3 = 0 error degrees of freedom, so there is no F and
    // nothing to compare. The run still counts as valid.
    QTest::newRow("one value per group") << 0 << 1 << false << QVector<Values>{{1}, {2}, {4}} << 0 << true << 3 << 0;
    // Here the error has 4 - 2 = 2 degrees of freedom but a sum of squares of 0. F stays
    // undefined, yet the pair of groups still gets its post test row.
    QTest::newRow("constant groups") << 0 << 1 << false << QVector<Values>{{2, 2}, {3, 3}} << 0 << true << 3 << 1;
    QTest::newRow("repeated, 5 and 6 values") << 0 << 2 << true
                                              << QVector<Values>{{1, 2, 3, 4, 5}, {2, 3, 4, 5, 7, 9}} << 47 << true
                                              << 0 << 1;
    // Both columns have four values, but the gaps lie on rows 2 and 3. Equal counts are not
    // enough: a repeated analysis needs the same rows filled in each column.
    QTest::newRow("repeated, empty cells on other rows")
        << 0 << 2 << true << QVector<Values>{{1, 2, Empty, 4, 5}, {2, 3, 4, Empty, 7}} << 47 << true << 0 << 1;
    // Unlike the repeated one-way analysis, which goes on as a plain one after its message,
    // Friedman stops here and leaves no valid result.
    QTest::newRow("Friedman, 5 5 6") << 2 << 6 << true
                                     << QVector<Values>{{1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}} << 58
                                     << false << 1 << 0;
    QTest::newRow("Friedman, empty cells on other rows")
        << 2 << 6 << true << QVector<Values>{{1, 2, Empty, 4}, {2, 3, 4, Empty}, {3, 1, 2, 9}} << 58 << false << 1 << 0;
    // Five equal values make the tie correction 1 - (125 - 5) / (125 - 5) = 0, so H cannot be
    // divided by it and is undefined.
    QTest::newRow("Kruskal-Wallis, all equal") << 1 << 5 << false << QVector<Values>{{4, 4}, {4, 4, 4}} << 0 << true
                                               << 3 << 0;
    // Ranks 1 and 2 give H = 12 / (2 * 3) * (1 + 4) - 3 * 3 = 1, so one value per group is enough
    // for a defined result.
    QTest::newRow("Kruskal-Wallis, one value") << 1 << 5 << false << QVector<Values>{{4}, {5}} << 0 << true << 0
                                               << 0;
    // Each subject has the same value three times and so the ranks 2, 2, 2; without any spread in
    // the ranks the statistic is undefined.
    QTest::newRow("Friedman, all tied") << 2 << 6 << true << QVector<Values>{{1, 2}, {1, 2}, {1, 2}} << 0 << true
                                        << 3 << 0;
}

void TestAnova::oneWay()
{
    QFETCH(int, mode);
    QFETCH(int, testType);
    QFETCH(bool, repeated);
    QFETCH(QVector<Values>, groups);
    QFETCH(int, message);
    QFETCH(bool, valid);
    QFETCH(int, statusA);
    QFETCH(int, postRows);
    std::unique_ptr<Sheet> sheet(sheetOf(groups));
    // Taken before the run and compared after it: the analysis may read the sheet but must not
    // change it, including when it stops.
    const QStringList before = sheet->snapshot();
    AnovaResults r(sheet->get(), mode);
    // Asked for in every row of the table; the rank analyses must still end with no post test
    // rows.
    r.postTest = AnovaResults::TukeyHSD;
    Columns columns;
    for (int c = 0; c < groups.size(); ++c)
        columns << c;
    Messages messages;
    QCOMPARE(run(r, testType, columns, repeated), !valid);
    QCOMPARE(messages.only(), message);
    QCOMPARE(r.resultsValid, valid);
    QCOMPARE(r.factorARow.status, statusA);
    QCOMPARE(r.postRows.size(), postRows);
    QCOMPARE(sheet->snapshot(), before);
    // After message 47 the record has to describe the analysis that was really run: type 1, not
    // repeated, and no subjects row.
    if (message == 47) {
        QCOMPARE(r.testType, 1);
        QVERIFY(!r.repeatedMeasures);
        QCOMPARE(r.subjectsRow.status, 1);
    }
    // Status 3 stands for an undefined statistic. Its p is 0 in each mode and must not be taken
    // for a significant result.
    if (statusA == 3) {
        // The rank statistics keep their marker, the F tests 0.
        QCOMPARE(r.factorARow.f, mode == 0 ? 0.0 : 1.79e308);
        QCOMPARE(r.factorARow.p, 0.0);
    } else if (valid) {
        // This also catches NaN, as both comparisons are then false.
        QVERIFY(r.factorARow.p >= 0.0 && r.factorARow.p <= 1.0);
    }
}

// A small case with one tie, worked by hand, followed by two columns that cannot be analysed.
void TestAnova::kruskalWallisTies()
{
    Sheet sheet(2);
    sheet.numbers(0, {1, 2});
    sheet.numbers(1, {2, 3});
    AnovaResults r(sheet.get(), AnovaResults::KruskalWallisMode);
    QVERIFY(!run(r, AnovaResults::KruskalWallis, {0, 1}));
    // Ranks 1, 2.5 | 2.5, 4: H = 1.35 / (1 - 6 / 60).
    MP_COMPARE_REL(r.factorARow.f, 1.5, 1e-12);
    QCOMPARE(r.factorARow.df, 1);
    // With one degree of freedom the upper tail of chi-square at x equals erfc(sqrt(x / 2)), so p
    // can be checked without the program's own distribution code.
    MP_COMPARE_ABS(r.factorARow.p, std::erfc(std::sqrt(1.5 / 2.0)), 1e-12);

    // Text and masked-only columns are refused.
    Sheet bad(3);
    bad.numbers(0, {1, 2});
    bad.numbers(1, {5});
    // The mask hides the only value of this column, which leaves it with none to use.
    bad.mask(1, 0);
    bad.texts(2, {"x", "y"});
    Messages messages;
    AnovaResults onBad(bad.get(), 0);
    QVERIFY(run(onBad, AnovaResults::OneWay, {0, 1}));
    QVERIFY(run(onBad, AnovaResults::OneWay, {0, 2}));
    // The messages come in the order of the two runs: 46 for the column without usable values, 45
    // for the text column.
    QCOMPARE(messages.texts, (QStringList{Messages::text(46), Messages::text(45)}));
    QVERIFY(!onBad.resultsValid);
}

// The user's factor name belongs to repeated measures only; a plain run ignores it and calls the
// factor "A". The level names come from the column names in both cases.
void TestAnova::factorNameOnlyWhenRepeated()
{
    Sheet sheet(2);
    sheet.numbers(0, {1, 2, 3}, MP::DoubleType, "Before");
    sheet.numbers(1, {2, 4, 5}, MP::DoubleType, "After");
    AnovaResults r(sheet.get(), 0);
    for (bool repeated : {false, true}) {
        // The record is reused, so it is cleared on each pass and the inputs are set after that.
        r.ClearResults();
        r.userFactorName = "Dose";
        r.repeatedMeasures = repeated;
        r.testType = repeated ? 2 : 1;
        QVERIFY(!CallOneWay(r, {0, 1}));
        QCOMPARE(r.factorAName, repeated ? QString("Dose") : QString("A"));
        QCOMPARE(r.levelNamesA, (QVector<QString>{"Before", "After"}));
        QCOMPARE(r.subjectsRow.status == 1, !repeated);
    }
}

namespace {

// Gives the exact bit pattern of a double. QCOMPARE on doubles allows a small relative difference,
// which would hide a change in the last bits. Copying the bytes with memcpy avoids reading a
// double through a pointer of another type.
quint64 bitsOf(double x)
{
    quint64 bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Turns a result row into strings so that one QCOMPARE covers the whole row, with the four doubles
// as hexadecimal bits.
QStringList rowBits(const FResults &row)
{
    return {QString::number(row.status), QString::number(row.df), QString::number(bitsOf(row.ss), 16),
            QString::number(bitsOf(row.ms), 16), QString::number(bitsOf(row.f), 16),
            QString::number(bitsOf(row.p), 16)};
}

} // namespace

void TestAnova::columnsAgreeWithFactor_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<Values>>("groups");
    QTest::addColumn<QList<QPoint>>("masked"); // (column, row)
    // Doubles near 1e9 are about 1.2e-7 apart, so fractions such as 0.1 are rounded when stored.
    // Adding the values in another order, or from another starting value, can then change the last
    // bits of a sum.
    const double big = 1e9;
    QTest::newRow("leading empty cells")
        << int(MP::DoubleType) << QVector<Values>{{Empty, Empty, 3.5, 4.25, 5}, {1, 2, 2.5}, {Empty, 7, Empty, 9.5, 8}}
        << QList<QPoint>{};
    // The masks leave {3.5, 4.25, 5}, {2.5, 3} and {6, 7, 9.5}, so two groups begin below their
    // first row and one has a gap inside.
    QTest::newRow("masked first cells")
        << int(MP::DoubleType) << QVector<Values>{{10, 3.5, 4.25, 5}, {1, 2, 2.5, 3}, {6, 7, 8, 9.5}}
        << QList<QPoint>{{0, 0}, {1, 0}, {1, 1}, {2, 2}};
    QTest::newRow("large common offset")
        << int(MP::DoubleType)
        << QVector<Values>{{Empty, big + 0.1, big + 0.2, big + 0.4}, {big + 0.3, big + 0.35, big + 0.5},
                           {big + 0.05, Empty, big + 0.15}}
        << QList<QPoint>{{1, 0}};
    QTest::newRow("integer columns") << int(MP::IntegerType)
                                     << QVector<Values>{{Empty, 3, 4, 5, 9}, {1, 2, 2, 7}, {6, 7, 8}}
                                     << QList<QPoint>{{2, 0}};
    QTest::newRow("float columns") << int(MP::FloatType)
                                   << QVector<Values>{{0.1, 0.2, 0.7}, {Empty, 0.3, 0.9, 1.1}, {0.4, 0.5, 0.6}}
                                   << QList<QPoint>{{0, 1}};
}

// The one-way run on a column per group and on a factor column over the same
// values stacked must give the same bits: the groups' values, in worksheet
// order, are the same on both roads.
void TestAnova::columnsAgreeWithFactor()
{
    QFETCH(int, type);
    QFETCH(QVector<Values>, groups);
    QFETCH(QList<QPoint>, masked);
    // The sheet holds both layouts: columns 0 to k - 1 are the groups, column k is the factor and
    // column k + 1 the stacked values.
    const int k = groups.size();
    Sheet sheet(k + 2);
    for (int c = 0; c < k; ++c)
        sheet.numbers(c, groups[c], MP::DataTypes(type));
    for (const QPoint &cell : masked)
        sheet.mask(cell.x(), cell.y());
    // Stacking goes group by group and down the rows, which keeps the order of the values inside
    // each group the same as in its column.
    Values factor, stacked;
    for (int c = 0; c < k; ++c) {
        const AbstractDataColumn &column = sheet.get()->columnRef(c);
        for (int row = 0; row < groups[c].size(); ++row)
            if (column.isFilledNotMasked(row)) {
                factor << c;
                // The value is read back from the sheet and not taken from the table, because a
                // float column holds 0.1 only to float precision and the stacked column has to
                // carry that same number.
                stacked << column.getDataValue(row);
            }
    }
    sheet.numbers(k, factor);
    sheet.numbers(k + 1, stacked);
    Columns columns;
    for (int c = 0; c < k; ++c)
        columns << c;
    Messages messages;
    AnovaResults byColumns(sheet.get(), AnovaResults::AnovaMode), byFactor(sheet.get(), AnovaResults::AnovaMode);
    byColumns.postTest = byFactor.postTest = AnovaResults::TukeyHSD;
    QVERIFY(!run(byColumns, AnovaResults::OneWay, columns));
    QCOMPARE(runFactors(byFactor, AnovaResults::OneWay, {k}, {k + 1}), 0);
    // Neither run may report anything; a message would mean that one of them had taken another
    // road.
    QCOMPARE(messages.only(), 0);
    for (int i = 0; i < k; ++i)
        QCOMPARE(byColumns.getNumInCell(i, 0), byFactor.getNumInCell(i, 0));
    QCOMPARE(rowBits(byColumns.factorARow), rowBits(byFactor.factorARow));
    QCOMPARE(rowBits(byColumns.errorRow), rowBits(byFactor.errorRow));
    QCOMPARE(rowBits(byColumns.totalRow), rowBits(byFactor.totalRow));
    // Equal rows could also be equally empty. Status 0 shows that a real F was compared.
    QCOMPARE(byColumns.factorARow.status, 0);
    // Three groups give 3 * 2 / 2 = 3 pairs.
    QCOMPARE(byColumns.postRows.size(), k * (k - 1) / 2);
    QCOMPARE(byFactor.postRows.size(), byColumns.postRows.size());
    for (int i = 0; i < byColumns.postRows.size(); ++i) {
        QCOMPARE(bitsOf(byColumns.postRows[i].meanDiff), bitsOf(byFactor.postRows[i].meanDiff));
        QCOMPARE(bitsOf(byColumns.postRows[i].pValue), bitsOf(byFactor.postRows[i].pValue));
    }
}

// Compares the one-way analysis with the reference file for equal and unequal group sizes, then
// with repeated measures. Sums and F are compared relative to their size, p values by an absolute
// difference.
void TestAnova::referenceOneWay()
{
    const QJsonObject data = refs()["data"].toObject();
    struct Case {
        const char *key;
        QVector<Values> groups;
    };
    const QVector<Case> cases{
        {"oneway", {toVector(data["ctrl"]), toVector(data["trt1"]), toVector(data["trt2"])}},
        {"oneway_unbalanced",
         {toVector(data["unbalanced"].toArray()[0]), toVector(data["unbalanced"].toArray()[1]),
          toVector(data["unbalanced"].toArray()[2])}},
    };
    for (const Case &c : cases) {
        const QJsonObject expected = refs()[c.key].toObject();
        std::unique_ptr<Sheet> sheet(sheetOf(c.groups));
        AnovaResults r(sheet->get(), 0);
        QVERIFY(!run(r, AnovaResults::OneWay, {0, 1, 2}));
        QCOMPARE(r.factorARow.df, expected["dfA"].toInt());
        QCOMPARE(r.errorRow.df, expected["dfE"].toInt());
        MP_COMPARE_REL(r.factorARow.ss, expected["ssA"].toDouble(), 1e-9);
        MP_COMPARE_REL(r.errorRow.ss, expected["ssE"].toDouble(), 1e-9);
        MP_COMPARE_REL(r.totalRow.ss, expected["ssT"].toDouble(), 1e-9);
        MP_COMPARE_REL(r.factorARow.f, expected["F"].toDouble(), 1e-9);
        MP_COMPARE_ABS(r.factorARow.p, expected["P"].toDouble(), 1e-6);
        // The total and error rows have a status of their own, 2, as they carry no F or p to show.
        QCOMPARE(r.totalRow.status, 2);
        QCOMPARE(r.errorRow.status, 2);
    }
    // Repeated: the columns of the rounding-times example, rows are subjects.
    std::unique_ptr<Sheet> sheet(sheetOf(roundingColumns()));
    AnovaResults r(sheet->get(), 0);
    QVERIFY(!run(r, AnovaResults::OneWayRepeated, {0, 1, 2}, true));
    const QJsonObject expected = refs()["oneway_repeated"].toObject();
    QCOMPARE(r.subjectsRow.df, expected["dfS"].toInt());
    QCOMPARE(r.errorRow.df, expected["dfE"].toInt());
    MP_COMPARE_REL(r.factorARow.ss, expected["ssA"].toDouble(), 1e-9);
    MP_COMPARE_REL(r.subjectsRow.ss, expected["ssS"].toDouble(), 1e-9);
    MP_COMPARE_REL(r.errorRow.ss, expected["ssE"].toDouble(), 1e-9);
    MP_COMPARE_REL(r.factorARow.f, expected["FA"].toDouble(), 1e-9);
    MP_COMPARE_ABS(r.factorARow.p, expected["PA"].toDouble(), 1e-6);
    MP_COMPARE_REL(r.subjectsRow.f, expected["FS"].toDouble(), 1e-9);
    MP_COMPARE_ABS(r.subjectsRow.p, expected["PS"].toDouble(), 1e-6);
}

// Kruskal-Wallis and Friedman against the reference file. The rank statistic is stored as f of the
// factor A row, although it is no F value.
void TestAnova::referenceRankAnovas()
{
    const QJsonObject data = refs()["data"].toObject();
    std::unique_ptr<Sheet> plants(sheetOf({toVector(data["ctrl"]), toVector(data["trt1"]), toVector(data["trt2"])}));
    AnovaResults kw(plants->get(), AnovaResults::KruskalWallisMode);
    QVERIFY(!run(kw, AnovaResults::KruskalWallis, {0, 1, 2}));
    MP_COMPARE_REL(kw.factorARow.f, refs()["kruskal"]["H"].toDouble(), 1e-9);
    MP_COMPARE_ABS(kw.factorARow.p, refs()["kruskal"]["P"].toDouble(), 1e-6);
    QCOMPARE(kw.factorARow.df, 2);

    std::unique_ptr<Sheet> sheet(sheetOf(roundingColumns()));
    AnovaResults fr(sheet->get(), AnovaResults::FriedmanMode);
    QVERIFY(!run(fr, AnovaResults::Friedman, {0, 1, 2}, true));
    const QJsonObject expected = refs()["friedman"].toObject();
    MP_COMPARE_REL(fr.factorARow.f, expected["Q"].toDouble(), 1e-9);
    MP_COMPARE_ABS(fr.factorARow.p, expected["P"].toDouble(), 1e-6);
    // Friedman uses the rows for more than one statistic: the reference W is in ms of the factor A
    // row, and the F form of the test with its p is in the factor B row.
    MP_COMPARE_REL(fr.factorARow.ms, expected["W"].toDouble(), 1e-9);
    MP_COMPARE_REL(fr.factorBRow.f, expected["F"].toDouble(), 1e-9);
    MP_COMPARE_ABS(fr.factorBRow.p, expected["PF"].toDouble(), 1e-6);
    // The F form has (3 - 1) * (22 - 1) = 42 error degrees of freedom for 3 methods and 22
    // subjects.
    QCOMPARE(fr.factorBRow.df, 42);
    QCOMPARE(fr.maxInCell, 22);
}

// Runs on factor columns. An empty factorB means that there is no second factor column. The level
// counts and discarded points are checked even when the run stops; errorDf is used only when it
// goes through.
void TestAnova::twoWay_data()
{
    QTest::addColumn<int>("testType");
    QTest::addColumn<bool>("repeated");
    QTest::addColumn<QStringList>("factorA");
    QTest::addColumn<Values>("factorB");
    QTest::addColumn<QVector<Values>>("dependents");
    QTest::addColumn<int>("message");
    QTest::addColumn<int>("levelsA");
    QTest::addColumn<int>("levelsB");
    QTest::addColumn<int>("discarded");
    QTest::addColumn<int>("errorDf");
    const QStringList a6{"p", "p", "p", "q", "q", "q"};
    // Groups of 3, 5 and 4 values leave 12 - 3 = 9 error degrees of freedom.
    QTest::newRow("unbalanced one-way")
        << 1 << false << QStringList{"x", "x", "x", "y", "y", "y", "y", "y", "z", "z", "z", "z"} << Values{}
        << QVector<Values>{{1, 2, 3, 2, 3, 4, 5, 6, 7, 8, 8, 9}} << 0 << 3 << 1 << 0 << 9;
    // Only the row with the empty value counts as discarded, not the one without a factor level.
    // Two rows are left for each level, so the error has 4 - 2 = 2 degrees of freedom.
    QTest::newRow("empty factor ignored, empty dependent discarded")
        << 1 << false << QStringList{"x", "", "x", "y", "y", "y"} << Values{} << QVector<Values>{{1, 50, 2, 3, Empty, 5}}
        << 0 << 2 << 1 << 1 << 2;
    // The cell of p and 3 has three values and the other five have two. Unequal cells stop the
    // two-way analysis with message 52, after the levels were counted.
    QTest::newRow("2 x 3 with a cell of 3") << 3 << false << QStringList{"p", "p", "p", "p", "p", "p", "p", "q", "q",
                                                                          "q", "q", "q", "q"}
                                            << Values{1, 1, 2, 2, 3, 3, 3, 1, 1, 2, 2, 3, 3}
                                            << QVector<Values>{{1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4}} << 52 << 2 << 3
                                            << 0 << 0;
    // With one value per cell there is no spread inside the cells, so the error takes the (2 - 1)
    // * (3 - 1) = 2 degrees of freedom of the interaction.
    QTest::newRow("one value per cell") << 3 << false << a6 << Values{1, 2, 3, 1, 2, 3}
                                        << QVector<Values>{{1, 4, 2, 3, 7, 5}} << 0 << 2 << 3 << 0 << 2;
    // The pairs p with 3 and q with 2 never occur, so two of the six cells are empty.
    QTest::newRow("a missing cell") << 3 << false << QStringList{"p", "p", "q", "q"} << Values{1, 2, 1, 3}
                                    << QVector<Values>{{1, 2, 3, 4}} << 51 << 2 << 3 << 0 << 0;
    // The run stops at the first factor, which is why no level of B is counted yet.
    QTest::newRow("one factor level") << 1 << false << QStringList{"p", "p"} << Values{} << QVector<Values>{{1, 2}}
                                      << 49 << 1 << 0 << 0 << 0;
    QTest::newRow("one B level") << 3 << false << QStringList{"p", "q"} << Values{1, 1} << QVector<Values>{{1, 2}}
                                 << 50 << 2 << 1 << 0 << 0;
    // Factor B from a single response column has one level, and cells of
    // unequal size that a two-way computation would read past.
    QTest::newRow("two-way on one response column") << 3 << false << QStringList{"p", "p", "p", "q"} << Values{}
                                                    << QVector<Values>{{1, 2, 3, 4}} << 50 << 2 << 1 << 0 << 0;
    QTest::newRow("repeated two-way on one response column")
        << 4 << true << QStringList{"p", "q", "q", "q"} << Values{} << QVector<Values>{{1, 2, 3, 4}} << 50 << 2 << 1
        << 0 << 0;
    QTest::newRow("no valid row") << 1 << false << QStringList{"p", "q"} << Values{}
                                  << QVector<Values>{{Empty, Empty}} << 48 << 0 << 0 << 2 << 0;
    // Three response columns make three levels of B. One row per level leaves the subjects without
    // a spread of their own; message 53 says so and the run goes on with (3 - 1) * (3 - 1) = 4
    // error degrees of freedom.
    QTest::newRow("one row per level, repeated") << 4 << true << QStringList{"p", "q", "r"} << Values{}
                                                 << QVector<Values>{{1, 2, 3}, {2, 4, 4}, {3, 3, 5}} << 53 << 3 << 3
                                                 << 0 << 4;
    // The repeated switch means nothing with a second factor column, so the result must equal that
    // of the row with one value per cell.
    QTest::newRow("two factors, repeated ticked") << 3 << true << a6 << Values{1, 2, 3, 1, 2, 3}
                                                  << QVector<Values>{{1, 4, 2, 3, 7, 5}} << 0 << 2 << 3 << 0 << 2;
}

void TestAnova::twoWay()
{
    QFETCH(int, testType);
    QFETCH(bool, repeated);
    QFETCH(QStringList, factorA);
    QFETCH(Values, factorB);
    QFETCH(QVector<Values>, dependents);
    QFETCH(int, message);
    QFETCH(int, levelsA);
    QFETCH(int, levelsB);
    QFETCH(int, discarded);
    QFETCH(int, errorDf);
    // Column 0 is factor A, column 1 is kept for factor B even when there is none, and the
    // dependents start at column 2.
    Sheet sheet(2 + dependents.size(), 20);
    sheet.texts(0, factorA, "Site");
    Columns factors{0};
    if (!factorB.isEmpty()) {
        sheet.numbers(1, factorB, MP::IntegerType, "Dose");
        factors << 1;
    }
    Columns columns;
    for (int d = 0; d < dependents.size(); ++d) {
        sheet.numbers(2 + d, dependents[d], MP::FloatType);
        columns << 2 + d;
    }
    const QStringList before = sheet.snapshot();
    AnovaResults r(sheet.get(), 0);
    r.postTest = AnovaResults::TukeyHSD;
    Messages messages;
    const int stopped = runFactors(r, testType, factors, columns, repeated);
    QCOMPARE(messages.only(), message);
    // Message 53 is only a warning; any other message goes with a stopped run.
    const bool warning = message == 53;
    QCOMPARE(stopped, message == 0 || warning ? 0 : 1);
    QCOMPARE(r.resultsValid, stopped == 0);
    QCOMPARE(r.numLevelsA, levelsA);
    QCOMPARE(r.numLevelsB, levelsB);
    QCOMPARE(r.discardedPoints, discarded);
    QCOMPARE(sheet.snapshot(), before);
    if (stopped)
        return;
    QCOMPARE(r.errorRow.df, errorDf);
    // Every row of the table that gets here with two or more levels of B has one value per cell.
    // The post test is then dropped and the type set to 3, whatever was asked for.
    if (levelsB >= 2) {
        QCOMPARE(r.postTest, 0);
        QVERIFY(!r.repeatedMeasures);
        QCOMPARE(r.testType, 3);
        // One value per cell: the interaction is the error.
        QCOMPARE(r.interactionRow.status, 1);
        QCOMPARE(r.subjectsRow.status, 1);
        // Without interaction and subjects rows, the total must split fully into A, B and error.
        MP_COMPARE_REL(r.totalRow.ss, r.factorARow.ss + r.factorBRow.ss + r.errorRow.ss, 1e-12);
    } else {
        QCOMPARE(r.postRows.size(), levelsA * (levelsA - 1) / 2);
    }
}

// Checks how factor cells become levels: texts by character code, dates by value with their names
// written in the format of the column.
void TestAnova::factorLevels()
{
    // The sorting switch is global to the program, so it is put back at the end for the tests that
    // follow.
    const bool saved = GetNumberSettings().localeAwareSorting;
    GetNumberSettings().localeAwareSorting = false;
    Sheet sheet(3);
    sheet.texts(0, {"a", "A", "a", "A"});
    sheet.numbers(1, {1, 2, 3, 4});
    sheet.numbers(2, {45000.5, 45000.5, 45001.25, 45001.25}, MP::DateTimeType);
    AnovaResults r(sheet.get(), 0);
    QCOMPARE(runFactors(r, 1, {0}, {1}), 0);
    QCOMPARE(r.numLevelsA, 2);
    // Case-sensitive by character codes: "A" orders before "a".
    QCOMPARE(r.levelNamesA, (QVector<QString>{"A", "a"}));
    // Level 1 is "a", which stands on rows 0 and 2 with the values 1 and 3, so its second value is
    // 3.
    QCOMPARE(r.getCellData(1, 0, 1), 3.0);
    QCOMPARE(runFactors(r, 1, {2}, {1}), 0);
    const NumberFormat format = sheet.get()->getColumnNumberFormat(2);
    QCOMPARE(r.levelNamesA.first(), MPDoubleToString(45000.5, format, MP::DateTimeType));
    // Makes sure that the name is a date text and not the bare number behind it.
    QVERIFY(r.levelNamesA.first() != QStringLiteral("45000.5"));
    GetNumberSettings().localeAwareSorting = saved;
}

// The second factor's levels are its values over all rows, whichever level
// of the first factor they lie in, in the same order under each; a cell holds
// its values in worksheet order.
void TestAnova::secondFactorLevelsAcrossFirst()
{
    Sheet sheet(3);
    sheet.numbers(0, {1, 2, 1, 2, 1, 2, 1, 2});
    // -0 and 0 are one level, met in another order under each level of A.
    sheet.numbers(1, {5, -0.0, 0.0, 5, 5, 0.0, -0.0, 5});
    sheet.numbers(2, {1, 2, 3, 4, 5, 6, 7, 8});
    AnovaResults r(sheet.get(), 0);
    Messages messages;
    QCOMPARE(runFactors(r, AnovaResults::TwoWay, {0, 1}, {2}), 0);
    QCOMPARE(messages.only(), 0);
    QCOMPARE(r.numLevelsA, 2);
    QCOMPARE(r.numLevelsB, 2);
    const NumberFormat format = sheet.get()->getColumnNumberFormat(1);
    QCOMPARE(r.levelNamesB, (QVector<QString>{MPDoubleToString(-0.0, format, MP::DoubleType),
                                              MPDoubleToString(5, format, MP::DoubleType)}));
    QCOMPARE(r.maxInCell, 2);
    // Order is A, then B with 0 before 5. For A = 1 the zeros stand on rows 2 and 6, giving {3,
    // 7}, and the fives on rows 0 and 4, giving {1, 5}.
    const QVector<Values> cells{{3, 7}, {1, 5}, {2, 6}, {4, 8}};
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int k = 0; k < 2; ++k)
                QCOMPARE(r.getCellData(a, b, k), cells[a * 2 + b][k]);
}

// Layouts for factorCells(), which works out the expected cells by itself from the same vectors.
void TestAnova::factorCells_data()
{
    QTest::addColumn<int>("testType");
    QTest::addColumn<Values>("factorA");
    QTest::addColumn<Values>("factorB");
    QTest::addColumn<QVector<Values>>("dependents");
    // Levels interleaved down the rows, values sharing a large offset and
    // differing in their last bits, so a value in the wrong cell or out of
    // row order changes the sums.
    const double o = 1e9;
    // The empty value belongs to level 2, so the three levels keep 3, 2 and 4 values.
    QTest::newRow("one factor, unbalanced, an empty value")
        << 1 << Values{3, 1, 2, 1, 3, 2, 1, 3, 3, 2} << Values{}
        << QVector<Values>{{o + 0.1, o + 0.7, o + 0.2, o + 0.3, o + 0.9, Empty, o + 0.35, o + 0.15, o + 0.55, o + 0.8}};
    QTest::newRow("two factors, 2 x 3, two a cell")
        << 3 << Values{2, 1, 1, 2, 1, 2, 2, 1, 1, 2, 1, 2} << Values{5, 4, 6, 4, 5, 6, 5, 4, 6, 4, 5, 6}
        << QVector<Values>{{o + 1, o + 2.5, o + 3, o + 4.25, o + 5, o + 6.5, o + 7, o + 8.75, o + 9, o + 10.5, o + 11,
                            o + 12.125}};
    QTest::newRow("one factor, three repeated measures")
        << 4 << Values{2, 1, 2, 1, 1, 2} << Values{}
        << QVector<Values>{{o + 1, o + 2, o + 4, o + 3, o + 5, o + 6.5},
                           {o + 1.5, o + 2.5, o + 3.75, o + 4, o + 6, o + 7},
                           {o + 2, o + 2.25, o + 5, o + 3.5, o + 7.5, o + 6}};
}

// Rebuilds each cell from the table by a plain search and compares it with the cell data, then
// checks a one-factor run against the same groups in columns.
void TestAnova::factorCells()
{
    QFETCH(int, testType);
    QFETCH(Values, factorA);
    QFETCH(Values, factorB);
    QFETCH(QVector<Values>, dependents);
    Sheet sheet(2 + dependents.size(), 20);
    sheet.numbers(0, factorA);
    Columns factors{0};
    if (!factorB.isEmpty()) {
        sheet.numbers(1, factorB);
        factors << 1;
    }
    Columns columns;
    for (int d = 0; d < dependents.size(); ++d) {
        sheet.numbers(2 + d, dependents[d]);
        columns << 2 + d;
    }
    AnovaResults r(sheet.get(), 0);
    QCOMPARE(runFactors(r, testType, factors, columns, testType == AnovaResults::TwoWayRepeated), 0);
    QVERIFY(r.resultsValid);

    // Each cell holds the values of its rows in row order, levels ascending.
    Values levelsA = factorA, levelsB = factorB;
    // Sorting and removing duplicates gives the levels in ascending order. Without a second factor
    // levelsB is empty and passes through unchanged.
    for (Values *levels : {&levelsA, &levelsB}) {
        std::sort(levels->begin(), levels->end());
        levels->erase(std::unique(levels->begin(), levels->end()), levels->end());
    }
    QCOMPARE(r.numLevelsA, levelsA.size());
    // Without a second factor column, each dependent column acts as one level of B.
    const int cellsB = factorB.isEmpty() ? dependents.size() : levelsB.size();
    QCOMPARE(r.numLevelsB, cellsB);
    for (int a = 0; a < levelsA.size(); ++a)
        for (int b = 0; b < cellsB; ++b) {
            Values expected;
            for (int row = 0; row < factorA.size(); ++row) {
                // With a second factor there is one dependent column and b picks its rows; without
                // it b picks the column itself.
                const double value = dependents[factorB.isEmpty() ? b : 0][row];
                if (factorA[row] == levelsA[a] && (factorB.isEmpty() || factorB[row] == levelsB[b]) &&
                    !std::isnan(value))
                    expected << value;
            }
            QCOMPARE(r.getNumInCell(a, b), expected.size());
            // The comparison is exact on purpose: QCOMPARE allows a relative difference of about
            // 1e-12, which is 0.001 at 1e9.
            for (int k = 0; k < expected.size(); ++k)
                QVERIFY2(r.getCellData(a, b, k) == expected[k], qPrintable(QString("cell %1,%2 value %3").arg(a).arg(b).arg(k)));
        }

    if (testType != AnovaResults::OneWay)
        return;
    // The same groups as columns give the same sums to the last bit.
    QVector<Values> groups(levelsA.size());
    // Each value goes to the group of its level in row order, the order in which the factor run
    // stored it.
    for (int row = 0; row < factorA.size(); ++row)
        if (!std::isnan(dependents[0][row]))
            groups[std::find(levelsA.begin(), levelsA.end(), factorA[row]) - levelsA.begin()] << dependents[0][row];
    std::unique_ptr<Sheet> byColumns(sheetOf(groups));
    AnovaResults c(byColumns->get(), 0);
    Columns all;
    for (int i = 0; i < groups.size(); ++i)
        all << i;
    QVERIFY(!run(c, AnovaResults::OneWay, all));
    // Plain equality is used again, as the two runs add the same values in the same order.
    for (const auto &[fromFactor, fromColumns] :
         {std::pair(&r.totalRow, &c.totalRow), std::pair(&r.factorARow, &c.factorARow), std::pair(&r.errorRow, &c.errorRow)}) {
        QVERIFY(fromFactor->ss == fromColumns->ss);
        QVERIFY(fromFactor->ms == fromColumns->ms);
    }
    QVERIFY(r.factorARow.f == c.factorARow.f);
    QVERIFY(r.factorARow.p == c.factorARow.p);
}

void TestAnova::repeatedOnB()
{
    // 3 levels of A, 4 subjects each, 3 repeated measures.
    Sheet sheet(4, 20);
    QStringList levels;
    QVector<Values> measures(3);
    for (int row = 0; row < 12; ++row) {
        levels << QString("L%1").arg(row % 3);
        // The row % 3 term sets the level, row * 7 % 5 shifts a whole subject, and the last term
        // bends only odd rows, so subjects react differently and the error is not 0. Row 1 at m =
        // 2 gives 2 + 2 + 2 + 1 = 7.
        for (int m = 0; m < 3; ++m)
            measures[m] << (row % 3) * 2 + m + (row * 7 % 5) + 0.25 * m * m * (row % 2);
    }
    sheet.texts(0, levels);
    for (int m = 0; m < 3; ++m)
        sheet.numbers(1 + m, measures[m]);
    AnovaResults r(sheet.get(), 0);
    // The steps of runFactors() are written out here because a factor name has to be set between
    // the clearing and the call.
    r.ClearResults();
    r.testType = AnovaResults::TwoWayRepeated;
    r.repeatedMeasures = true;
    r.userFactorName = "Time";
    QCOMPARE(CallOneWayTwoWay(r, {0}, {1, 2, 3}), 0);
    QCOMPARE(r.factorBName, QString("Time"));
    // Subjects have 3 * (4 - 1) = 9 degrees of freedom, the error 9 * (3 - 1) = 18 and the
    // interaction (3 - 1) * (3 - 1) = 4.
    QCOMPARE(r.subjectsRow.df, 9);
    QCOMPARE(r.errorRow.df, 18);
    QCOMPARE(r.interactionRow.df, 4);
    // Factor A differs between subjects and is tested against the subjects row; factor B differs
    // within them and is tested against the error row.
    MP_COMPARE_REL(r.factorARow.f, r.factorARow.ms / r.subjectsRow.ms, 1e-12);
    MP_COMPARE_REL(r.factorBRow.f, r.factorBRow.ms / r.errorRow.ms, 1e-12);
    MP_COMPARE_REL(r.totalRow.ss,
                   r.factorARow.ss + r.factorBRow.ss + r.interactionRow.ss + r.subjectsRow.ss + r.errorRow.ss, 1e-12);
    QCOMPARE(r.levelNamesB.size(), 3);
}

// Runs the same reference numbers twice: as a table with two factor columns, and with factor B
// spread over three response columns.
void TestAnova::referenceTwoWay()
{
    const QJsonArray rows = refs()["data"]["twoway"].toArray();
    Sheet sheet(6, 20);
    QStringList a;
    Values b, y;
    for (const QJsonValue &row : rows) {
        a << row.toArray()[0].toString();
        b << row.toArray()[1].toDouble();
        y << row.toArray()[2].toDouble();
    }
    sheet.texts(0, a);
    sheet.numbers(1, b, MP::IntegerType);
    sheet.numbers(2, y);
    AnovaResults r(sheet.get(), 0);
    QCOMPARE(runFactors(r, 3, {0, 1}, {2}), 0);
    const QJsonObject e = refs()["twoway_replicated"].toObject();
    MP_COMPARE_REL(r.factorARow.ss, e["ssA"].toDouble(), 1e-9);
    MP_COMPARE_REL(r.factorBRow.ss, e["ssB"].toDouble(), 1e-9);
    MP_COMPARE_REL(r.interactionRow.ss, e["ssAB"].toDouble(), 1e-9);
    MP_COMPARE_REL(r.errorRow.ss, e["ssE"].toDouble(), 1e-9);
    QCOMPARE(r.errorRow.df, e["dfE"].toInt());
    MP_COMPARE_ABS(r.factorARow.p, e["PA"].toDouble(), 1e-6);
    MP_COMPARE_ABS(r.factorBRow.p, e["PB"].toDouble(), 1e-6);
    MP_COMPARE_ABS(r.interactionRow.p, e["PAB"].toDouble(), 1e-6);

    // The same numbers repeated on B: one row per subject, B in three columns.
    QStringList subjects;
    QVector<Values> byB(3);
    // Each row at level 1 of B opens a new subject. This needs the reference rows in an order
    // where the n-th value of every B level belongs to the same n-th subject.
    for (int i = 0; i < rows.size(); ++i) {
        const int level = int(b[i]) - 1;
        if (level == 0)
            subjects << a[i];
        byB[level] << y[i];
    }
    Sheet wide(4, 20);
    wide.texts(0, subjects);
    for (int m = 0; m < 3; ++m)
        wide.numbers(1 + m, byB[m]);
    AnovaResults rep(wide.get(), 0);
    QCOMPARE(runFactors(rep, 4, {0}, {1, 2, 3}, true), 0);
    const QJsonObject er = refs()["twoway_repeated"].toObject();
    MP_COMPARE_REL(rep.subjectsRow.ss, er["ssS"].toDouble(), 1e-9);
    MP_COMPARE_REL(rep.errorRow.ss, er["ssE"].toDouble(), 1e-9);
    QCOMPARE(rep.subjectsRow.df, er["dfS"].toInt());
    QCOMPARE(rep.errorRow.df, er["dfE"].toInt());
    MP_COMPARE_ABS(rep.factorARow.p, er["PA"].toDouble(), 1e-6);
    MP_COMPARE_ABS(rep.factorBRow.p, er["PB"].toDouble(), 1e-6);
    MP_COMPARE_ABS(rep.interactionRow.p, er["PAB"].toDouble(), 1e-6);
}

// Post tests take from none up to 250 groups. A single group is no failure: the test returns false
// with no rows. Above the limit it returns true and sets postTest to -2.
void TestAnova::groupLimit()
{
    AnovaResults r(nullptr, 0);
    QVector<double> means;
    postRecord(r, {5}, 1.0, 4);
    means = {1};
    QVERIFY(!TukeyHSDPostTest(r, means));
    QCOMPARE(r.postTest, 1);
    QCOMPARE(r.numComparisons, 0);
    QVERIFY(r.postRows.isEmpty());
    // 250 groups of 3 leave 750 - 250 = 500 error degrees of freedom and give 250 * 249 / 2 =
    // 31125 rows.
    postRecord(r, QVector<int>(250, 3), 1.0, 500);
    means.resize(250);
    for (int i = 0; i < 250; ++i)
        means[i] = i * 0.01;
    QVERIFY(!FisherLSDPostTest(r, means));
    QCOMPARE(r.postRows.size(), 250 * 249 / 2);
    QCOMPARE(r.postTest, 6);
    postRecord(r, QVector<int>(251, 3), 1.0, 502);
    means.resize(251);
    QVERIFY(TukeyHSDPostTest(r, means));
    QCOMPARE(r.postTest, -2);
    QVERIFY(r.postRows.isEmpty());
    // The limit holds for Dunnett's test too; no hook is set here to answer its dialog.
    QVERIFY(DunnettTest(r, means));
    QCOMPARE(r.postTest, -2);
}

// Shows the two ways of ordering rows: by the size of the means, widest pair first, or by group
// number.
void TestAnova::rowOrders()
{
    AnovaResults r(nullptr, 0);
    QVector<double> means{5, 1, 3};
    postRecord(r, {4, 4, 4}, 1.0, 9);
    QVERIFY(!TukeyHSDPostTest(r, means));
    // From largest to smallest the means are A = 5, C = 3, B = 1. Each row names the larger mean
    // first, so every difference is positive here.
    QCOMPARE(comparisons(r), (QStringList{"A vs B", "A vs C", "C vs B"}));
    QCOMPARE(r.postRows[0].meanDiff, 4.0);
    QCOMPARE(r.postRows[2].meanDiff, 2.0);
    QVERIFY(!BonferroniTest(r, means));
    // Bonferroni goes by group number whatever the means are, so B vs C has the difference 1 - 3 =
    // -2, while its statistic stays positive.
    QCOMPARE(comparisons(r), (QStringList{"A vs B", "A vs C", "B vs C"}));
    QCOMPARE(r.postRows[2].meanDiff, -2.0);
    QVERIFY(r.postRows[2].statistic > 0);
    // Newman-Keuls: the widest pair spans all three means, the others two.
    QVERIFY(!NewmanKeulsPostTest(r, means));
    for (const POSTdata &row : r.postRows) {
        const double span = r.comparisonText(row) == "A vs B" ? 3 : 2;
        // The arguments after the statistic are one range, the number of means spanned, 9 degrees
        // of freedom, then upper tail and no logarithm.
        QCOMPARE(row.pValue, ptukey(row.statistic, 1, span, 9, 0, 0, nullptr));
        QCOMPARE(row.flags, 8);
    }
}

// With unequal sizes the error of a difference is sqrt(MSE * (1/n1 + 1/n2)), a different one for
// each pair.
void TestAnova::tukeyKramerError()
{
    AnovaResults r(nullptr, 0);
    QVector<double> means{10, 7, 4};
    postRecord(r, {2, 8, 4}, 3.0, 11);
    QVERIFY(!TukeyHSDPostTest(r, means));
    // Takes 0.95 because a new record has alphaLevel 1; three means and 11 degrees of freedom
    // belong to the record above.
    const double q = qtukey(0.95, 1, 3, 11, 1, 0, nullptr);
    // Rows: A vs C, A vs B, B vs C.
    const double se[] = {std::sqrt((0.5 + 0.25) * 3.0), std::sqrt((0.5 + 0.125) * 3.0),
                         std::sqrt((0.125 + 0.25) * 3.0)};
    for (int i = 0; i < 3; ++i) {
        // For A vs C the error is sqrt(0.75 * 3) = 1.5, so the statistic on the next line is
        // sqrt(2) * 6 / 1.5 = 5.657.
        MP_COMPARE_REL(r.postRows[i].critValue, se[i] * q / std::sqrt(2.0), 1e-12);
        MP_COMPARE_REL(r.postRows[i].statistic, std::sqrt(2.0) * std::fabs(r.postRows[i].meanDiff) / se[i], 1e-12);
    }
    // Equal sizes n: q = |d| / sqrt(MSE / n).
    postRecord(r, {5, 5, 5}, 3.0, 12);
    QVERIFY(!TukeyHSDPostTest(r, means));
    MP_COMPARE_REL(r.postRows[0].statistic, 6.0 / std::sqrt(3.0 / 5.0), 1e-12);
}

void TestAnova::bonferroniCap()
{
    AnovaResults r(nullptr, 0);
    // Four groups, m = 6; A vs B with a raw two-sided p of 0.3.
    const double t = qt(0.85, 20, 1, 0, nullptr);
    // The difference of A and B is t times its standard error sqrt(1/3 + 1/3), which gives back
    // exactly the t chosen above.
    QVector<double> means{t * std::sqrt(2.0 / 3.0), 0, 100, 200};
    postRecord(r, {3, 3, 3, 3}, 1.0, 20);
    QVERIFY(!BonferroniTest(r, means));
    QCOMPARE(r.numComparisons, 6);
    // 0.3 times 6 comparisons would be 1.8, so the adjusted p is held at 1.
    QCOMPARE(r.postRows[0].pValue, 1.0);
    QCOMPARE(r.postRows[0].flags, 0);
    // The level is shared out among 6 comparisons and two tails: 0.05 / 6 / 2 = 0.05 / 12.
    MP_COMPARE_REL(r.postRows[0].critValue, std::sqrt(2.0 / 3.0) * qt(1 - 0.05 / 12, 20, 1, 0, nullptr), 1e-12);
}

// Holm goes through the rows by ascending p, compares each with a limit that rises from step to
// step, and stops at the first that fails.
void TestAnova::holmWalk()
{
    AnovaResults r(nullptr, 0);
    // Natural order A-B, A-C, B-C with unadjusted p 0.04, (small), 0.03.
    const double se = std::sqrt(2.0 / 3.0);
    // The quantile at 1 - 0.02 leaves 0.02 in each tail, so this difference has a two-sided p of
    // 0.04; the next one gets 0.03 in the same way.
    const double dAB = qt(1 - 0.02, 20, 1, 0, nullptr) * se;
    const double dBC = qt(1 - 0.015, 20, 1, 0, nullptr) * se;
    QVector<double> means{dAB + dBC, dBC, 0};
    postRecord(r, {3, 3, 3}, 1.0, 20);
    QVERIFY(!HolmTest(r, means));
    QCOMPARE(comparisons(r), (QStringList{"A vs C", "B vs C", "A vs B"}));
    QVERIFY(r.postRows[0].pValue < 0.001);
    MP_COMPARE_ABS(r.postRows[1].pValue, 0.03, 1e-12);
    MP_COMPARE_ABS(r.postRows[2].pValue, 0.04, 1e-12);
    // For Holm critValue holds the limit for p: 0.05 / 3 for the first row and 0.05 / 2 for the
    // second.
    MP_COMPARE_REL(r.postRows[0].critValue, 0.05 / 3, 1e-15);
    MP_COMPARE_REL(r.postRows[1].critValue, 0.025, 1e-15);
    QCOMPARE(r.postRows[1].flags, 0);
    // B vs C fails with 0.03 against 0.025, so A vs B is no longer tested, though its 0.04 lies
    // below 0.05. It is marked with flag 8 and has no limit.
    QCOMPARE(r.postRows[2].flags, 8);
    QCOMPARE(r.postRows[2].critValue, 0.0);
}

void TestAnova::holmOrder_data()
{
    QTest::addColumn<QVector<int>>("sizes");
    QTest::addColumn<QVector<double>>("means");
    QTest::addColumn<QStringList>("order");
    // Equal differences give equal p values; those rows keep their natural order.
    QTest::newRow("ties") << QVector<int>{3, 3, 3, 3} << QVector<double>{0, 1, 2, 3}
                          << QStringList{"A vs D", "A vs C", "B vs D", "A vs B", "B vs C", "C vs D"};
    // An empty group fails every p of its rows: they come first, in natural order.
    QTest::newRow("failed rows first") << QVector<int>{3, 3, 3, 0} << QVector<double>{0, 1, 3, 3}
                                       << QStringList{"A vs D", "B vs D", "C vs D", "A vs C", "B vs C", "A vs B"};
    // The differences are 3 for A vs C, 2 for B vs C and 1 for A vs B, and a larger difference has
    // the smaller p.
    QTest::newRow("all distinct") << QVector<int>{3, 3, 3} << QVector<double>{0, 1, 3}
                                  << QStringList{"A vs C", "B vs C", "A vs B"};
}

void TestAnova::holmOrder()
{
    QFETCH(QVector<int>, sizes);
    QFETCH(QVector<double>, means);
    QFETCH(QStringList, order);
    AnovaResults r(nullptr, 0);
    postRecord(r, sizes, 1.0, 20);
    QVERIFY(!HolmTest(r, means));
    QCOMPARE(comparisons(r), order);
    // Whatever the order, every row keeps its own values.
    for (const POSTdata &row : r.postRows) {
        const QString text = r.comparisonText(row);
        // Works for names of one letter only: in "A vs C" the groups are characters 0 and 5.
        const int a = text.at(0).unicode() - 'A', b = text.at(5).unicode() - 'A';
        QCOMPARE(row.first, a);
        QCOMPARE(row.second, b);
        QCOMPARE(row.meanDiff, means[a] - means[b]);
        // Flag 2 marks a row whose p failed, as with the empty group, so there is no value to
        // compare. Otherwise p is twice the upper tail of t, before any adjustment.
        if (!(row.flags & 2))
            MP_COMPARE_REL(row.pValue, 2 * pt(std::fabs(row.meanDiff) / std::sqrt(2.0 / 3.0), 20, 0, 0, nullptr), 1e-12);
    }
}

// An error mean square of 0 turns the statistics into 1 / 0 or, for the equal means of B and C, 0
// / 0. The tests must still return their rows, marked by flags.
void TestAnova::zeroErrorMarksRows()
{
    AnovaResults r(nullptr, 0);
    QVector<double> means{2, 3, 3};
    postRecord(r, {2, 2, 2}, 0.0, 3);
    using Test = bool (*)(AnovaResults &, QVector<double> &);
    // The casts give all six functions one pointer type, so a single loop can call them.
    for (Test test : {Test(TukeyHSDPostTest), Test(NewmanKeulsPostTest), Test(BonferroniTest), Test(HolmTest),
                      Test(ScheffePostTest), Test(FisherLSDPostTest)}) {
        QVERIFY(!test(r, means));
        QCOMPARE(r.postRows.size(), 3);
        for (const POSTdata &row : r.postRows) {
            QVERIFY(row.flags & 1);
            QVERIFY(row.flags & 2);
            // A failed p must still be a number between 0 and 1; NaN or infinity would fail here.
            QVERIFY(row.pValue >= 0.0 && row.pValue <= 1.0);
        }
    }
}

// The chosen group is compared with each other group and is named first, even when it stands later
// in the list, as in "C vs A".
void TestAnova::dunnettControls()
{
    AnovaResults r(nullptr, 0);
    QVector<double> means{1, 2, 3, 4};
    postRecord(r, {3, 3, 3, 3}, 1.0, 8);
    for (int control : {0, 2}) {
        // The hook runs in place of the modal dialog: it picks a row, accepts and returns the
        // result, so the test needs no user.
        DunnetControl::setExecHook([control](DunnetControl &dialog) {
            dialog.variableList()->setCurrentRow(control);
            dialog.accept();
            return dialog.result();
        });
        QVERIFY(!DunnettTest(r, means));
        QCOMPARE(r.postTest, 7);
        QCOMPARE(r.controlGroup, control);
        QCOMPARE(comparisons(r), control == 0 ? (QStringList{"A vs B", "A vs C", "A vs D"})
                                              : (QStringList{"C vs A", "C vs B", "C vs D"}));
        // The difference is control minus the other group: 1 - 2 = -1 for control A and 3 - 1 = 2
        // for control C.
        QCOMPARE(r.postRows[0].meanDiff, means[control] - means[control == 0 ? 1 : 0]);
        for (const POSTdata &row : r.postRows) {
            QCOMPARE(row.flags, 0);
            QVERIFY(row.pValue >= 0.0 && row.pValue <= 1.0);
        }
    }
}

// 51 groups are below the general limit, so the test returns false and lists its 50 comparisons,
// but none of them gets a result: each row carries the flags 16, 2 and 4.
void TestAnova::dunnettTooManyGroups()
{
    AnovaResults r(nullptr, 0);
    QVector<double> means(51);
    for (int i = 0; i < 51; ++i)
        means[i] = i;
    postRecord(r, QVector<int>(51, 2), 1.0, 51);
    DunnetControl::setExecHook([](DunnetControl &dialog) {
        dialog.accept();
        return dialog.result();
    });
    QVERIFY(!DunnettTest(r, means));
    QCOMPARE(r.postRows.size(), 50);
    for (const POSTdata &row : r.postRows)
        QCOMPARE(row.flags, 16 | 2 | 4);
}

// Cancelling the choice of a control drops the post test only; the analysis of variance itself
// stays valid.
void TestAnova::dunnettCancelled()
{
    Sheet sheet(3);
    sheet.numbers(0, {1, 2, 3});
    sheet.numbers(1, {2, 3, 5});
    sheet.numbers(2, {4, 5, 7});
    AnovaResults r(sheet.get(), 0);
    r.postTest = AnovaResults::Dunnett;
    int opened = 0;
    // The counter proves that the dialog was really asked for, exactly once, so the missing rows
    // come from the cancel.
    DunnetControl::setExecHook([&opened](DunnetControl &) {
        ++opened;
        return int(QDialog::Rejected);
    });
    QVERIFY(!run(r, AnovaResults::OneWay, {0, 1, 2}));
    QCOMPARE(opened, 1);
    QVERIFY(r.resultsValid);
    QCOMPARE(r.postTest, 0);
    QVERIFY(r.postRows.isEmpty());
}

void TestAnova::alphaLevels()
{
    AnovaResults r(nullptr, 0);
    QVector<double> means{1, 2, 4};
    postRecord(r, {3, 3, 3}, 1.0, 6);
    QVector<double> widths;
    // Levels 0, 1 and 2 are the valid ones; 5 and -1 lie outside and must behave like 0.
    for (int level : {0, 1, 2, 5, -1}) {
        r.alphaLevel = level;
        QVERIFY(!TukeyHSDPostTest(r, means));
        widths << r.postRows[0].critValue;
    }
    // The critical difference grows as the level gets stricter, so the widths rise from level 0 to
    // level 2.
    QVERIFY(widths[0] < widths[1] && widths[1] < widths[2]);
    QCOMPARE(widths[3], widths[0]);
    QCOMPARE(widths[4], widths[0]);
}

// Runs every post test through the full one-way analysis and compares the p values, and where
// there is a reference also the critical values.
void TestAnova::referencePostTests()
{
    const QJsonObject data = refs()["data"].toObject();
    std::unique_ptr<Sheet> sheet(sheetOf({toVector(data["ctrl"]), toVector(data["trt1"]), toVector(data["trt2"])}));
    // The column names become the level names, and the reference file is keyed by them.
    sheet->get()->getColumnInfo(0).setColumnName("ctrl");
    sheet->get()->getColumnInfo(1).setColumnName("trt1");
    sheet->get()->getColumnInfo(2).setColumnName("trt2");
    const QJsonObject post = refs()["post"].toObject();
    const QJsonObject crit = refs()["post_crit"].toObject();
    // Turns "trt2 vs trt1" into the key "trt2|trt1". The order of the names matters, and a pair
    // that is not in the file would read as 0.
    const auto pair = [&](const AnovaResults &r, const POSTdata &row) {
        const QString text = r.comparisonText(row);
        return post[text.section(" vs ", 0, 0) + "|" + text.section(" vs ", 1, 1)].toObject();
    };
    struct Case {
        int test;
        const char *key;
        const char *critKey;
    };
    // The numbers are the postTest values. Holm (4) and Fisher (6) share a key because both report
    // p without adjustment.
    for (const Case &c : {Case{1, "tukey", "tukey"}, Case{2, "", nullptr}, Case{3, "bonferroni", "bonferroni"},
                          Case{4, "unadjusted", nullptr}, Case{5, "scheffe", "scheffe"},
                          Case{6, "unadjusted", nullptr}}) {
        AnovaResults r(sheet->get(), 0);
        r.postTest = c.test;
        QVERIFY(!run(r, AnovaResults::OneWay, {0, 1, 2}));
        QCOMPARE(r.postTest, c.test);
        QCOMPARE(r.postRows.size(), 3);
        for (const POSTdata &row : r.postRows) {
            QVERIFY2(!(row.flags & 7), qPrintable(r.comparisonText(row)));
            // Newman-Keuls has no single key: the widest pair spans three means and uses "snk3",
            // the two others span two and use "snk2".
            QString key = c.key;
            if (c.test == 2)
                key = r.comparisonText(row) == "trt2 vs trt1" ? "snk3" : "snk2";
            MP_COMPARE_ABS(row.pValue, pair(r, row)[key].toDouble(), 1e-6);
            if (c.critKey)
                MP_COMPARE_REL(row.critValue, crit[c.critKey].toDouble(), 1e-9);
        }
    }
    // Accepting without a choice takes the first row, so "ctrl" is the control.
    DunnetControl::setExecHook([](DunnetControl &dialog) {
        dialog.accept();
        return dialog.result();
    });
    AnovaResults r(sheet->get(), 0);
    r.postTest = AnovaResults::Dunnett;
    QVERIFY(!run(r, AnovaResults::OneWay, {0, 1, 2}));
    QCOMPARE(comparisons(r), (QStringList{"ctrl vs trt1", "ctrl vs trt2"}));
    MP_COMPARE_ABS(r.postRows[0].pValue, refs()["dunnett_ctrl"]["trt1"].toDouble(), 2e-5);
    MP_COMPARE_ABS(r.postRows[1].pValue, refs()["dunnett_ctrl"]["trt2"].toDouble(), 2e-5);
}

// The blocks build on each other: the group and the window size accepted in one are expected in
// the next, so their order must stay.
void TestAnova::controlDialog()
{
    AnovaResults r(nullptr, 0);
    postRecord(r, {2, 2, 2, 2}, 1.0, 4);
    {
        // OK at once: the first group.
        r.controlGroup = 3;
        DunnetControl dialog(r, nullptr);
        QCOMPARE(dialog.windowTitle(), QString("Select Control Group"));
        QCOMPARE(dialog.variableList()->count(), 4);
        QCOMPARE(dialog.variableList()->currentRow(), 0);
        dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(r.controlGroup, 0);
    }
    {
        DunnetControl dialog(r, nullptr);
        dialog.resize(300, 420);
        QListWidget *list = dialog.variableList();
        list->setCurrentRow(2);
        // Emitting the signal stands in for a double click, which has to accept the dialog like
        // the OK button.
        emit list->itemDoubleClicked(list->item(2));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(r.controlGroup, 2);
    }
    {
        // The geometry of the accepted dialog comes back; a cancel keeps it.
        DunnetControl dialog(r, nullptr);
        QCOMPARE(dialog.size(), QSize(300, 420));
        dialog.resize(280, 350);
        dialog.buttonBox()->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(r.controlGroup, 2);
    }
    {
        DunnetControl dialog(r, nullptr);
        // The size is still 300 x 420, not the 280 x 350 of the cancelled dialog.
        QCOMPARE(dialog.size(), QSize(300, 420));
        // This deselects the row but leaves it current, so accept() has to look at the selection
        // and not at the current row.
        dialog.variableList()->clearSelection();
        Messages messages;
        dialog.accept();
        QCOMPARE(messages.only(), 61);
        // A refused accept() leaves the dialog open with its starting result, which equals
        // Rejected, and the record keeps group 2.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(r.controlGroup, 2);
    }
}

MP_TEST_MAIN(TestAnova)
#include "tst_anova.moc"
