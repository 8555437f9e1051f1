#pragma once

#include "core/SortRecords.h"

#include <QString>
#include <QVector>

class DataWindow;

// One row of an F table. Status: 0 computed, 1 absent, 2 without an F test
// (total and error), 3 F or P could not be computed.
class FResults
{
public:
    void clear() { *this = FResults(); }
    int status = 1;
    int df = 0;
    double ss = 0.0;
    double ms = 0.0;
    double f = 0.0;
    double p = 0.0;
};

// One post-test comparison. Flag bits: 1 no statistic (standard error 0), 2 no
// p value, 4 no critical value, 8 nothing to show as threshold, 16 Dunnett
// beyond its 50 groups. The tests name a row by its pair of groups and leave
// the text empty: a test makes tens of thousands of rows, and their texts are
// made only when shown (AnovaResults::comparisonText).
class POSTdata
{
public:
    POSTdata() = default;
    POSTdata(const QString &comparison, double meanDiff, double statistic, double pValue, double critValue,
             int flags)
        : comparison(comparison), flags(flags), meanDiff(meanDiff), statistic(statistic), pValue(pValue),
          critValue(critValue)
    {
    }
    void clear() { *this = POSTdata(); }

    QString comparison;
    // Indexes into levelNamesA of the groups compared, or -1 for a row that
    // carries its own text.
    int first = -1;
    int second = -1;
    int flags = 1;
    double meanDiff = 0.0;
    double statistic = 0.0;
    double pValue = 0.0;
    double critValue = 0.0;
};

// Rows whose p value failed first, then by ascending p value.
struct POSTdataSorter
{
    bool operator()(const POSTdata &x, const POSTdata &y) const;
};

class RTdata
{
public:
    void clear()
    {
        kind = 0;
        cells.clear();
    }
    int kind = 0;
    QString title;
    QVector<QVector<QString>> cells;
};

// Ascending by value, NaN after every number.
void sortLDPairsByValue(LDPair *first, LDPair *last);
void sortRank2DataByValue(Rank2Data *first, Rank2Data *last);

// One run of the analysis-of-variance family: the user's choices, the cells
// gathered from the worksheet, the F-table rows and the post-test rows.
class AnovaResults
{
public:
    // Test types.
    enum { NoTest = 0, OneWay = 1, OneWayRepeated = 2, TwoWay = 3, TwoWayRepeated = 4, KruskalWallis = 5,
           Friedman = 6 };
    // Modes of the dialog.
    enum { AnovaMode = 0, KruskalWallisMode = 1, FriedmanMode = 2 };
    // Post tests; the negative codes report one that did not run.
    enum { NoPostTest = 0, TukeyHSD = 1, NewmanKeuls = 2, Bonferroni = 3, Holm = 4, Scheffe = 5, FisherLSD = 6,
           Dunnett = 7, PostTestNoMemory = -1, PostTestTooManyGroups = -2 };

    AnovaResults(DataWindow *window, int mode);

    void ClearResults();

    // "first vs second" from the level names for a row named by its groups,
    // else the row's own text.
    QString comparisonText(const POSTdata &row) const;
    // The same text onto the end of out.
    void appendComparisonText(QString &out, const POSTdata &row) const;

    // Cells hold their values one after another, so a large cell beside many
    // small ones costs only its own values. Size the counts, set them, then
    // size the data.
    void sizeNumInCell();
    int getNumInCell(int a, int b) const { return numInCell.at(a * numLevelsB + b); }
    void setNumInCell(int a, int b, int count) { numInCell[a * numLevelsB + b] = count; }
    void incNumInCell(int a, int b) { ++numInCell[a * numLevelsB + b]; }
    void sizeCellData();
    double getCellData(int a, int b, int k) const { return cellData.at(cellStart.at(a * numLevelsB + b) + k); }
    void setCellData(int a, int b, int k, double value) { cellData[cellStart.at(a * numLevelsB + b) + k] = value; }
    // The values of one cell, contiguous.
    const double *cellValues(int a, int b) const { return cellData.constData() + cellStart.at(a * numLevelsB + b); }
    // The cell's values to fill, after sizeCellData: one detach, not one a value.
    double *cellValuesToFill(int a, int b) { return cellData.data() + cellStart.at(a * numLevelsB + b); }

    DataWindow *dataWindow = nullptr;
    int mode = 0;
    int testType = 0;
    int postTest = 0;
    int alphaLevel = 1;
    int controlGroup = 0;
    bool resultsValid = false;
    bool repeatedMeasures = false;
    int discardedPoints = 0;
    int numFactors = 0;
    int numLevelsA = 0;
    int numLevelsB = 0;
    int maxInCell = 0;
    QVector<int> numInCell;
    QVector<double> cellData;
    FResults totalRow;
    FResults factorARow;
    FResults factorBRow;
    FResults interactionRow;
    FResults subjectsRow;
    FResults errorRow;
    QString factorAName;
    QString factorBName;
    QString responseName;
    QString userFactorName;
    QVector<QString> levelNamesA;
    QVector<QString> levelNamesB;
    QVector<RTdata> resultTables;
    int numResultTables = 0;
    QVector<POSTdata> postRows;
    int numComparisons = 0;

private:
    QVector<qint64> cellStart;
};

// The selection-to-test mapping of the ANOVA dialog: the mode and the numbers
// of factor and dependent columns give the test type and the entry point, or
// the message that refuses the selection.
struct AnovaSelection
{
    enum Entry { Refused = 0, CallOneWayEntry = 1, CallOneWayTwoWayEntry = 2 };
    Entry entry = Refused;
    int testType = 0;
    bool repeatedMeasures = false;
    int errorId = 0; // an ErrorStrings id when refused, 0 when nothing is computed silently
};
AnovaSelection selectAnovaTest(int mode, int factorCount, int dependentCount, bool repeatedMeasures);

// Entry points; true (1) when the run stopped, after a message where there is one.
bool CallOneWay(AnovaResults &results, QVector<int> columns);
int CallOneWayTwoWay(AnovaResults &results, QVector<int> factors, QVector<int> dependents);
void ComputeOneWay(AnovaResults &results);
void ComputeKW(AnovaResults &results);
void ComputeFR(AnovaResults &results);
void ComputeTwoWay(AnovaResults &results);

// Post tests after a one-way analysis; true when the test did not run (more
// than 250 groups, or the Dunnett control choice cancelled).
bool TukeyHSDPostTest(AnovaResults &results, QVector<double> &means);
bool NewmanKeulsPostTest(AnovaResults &results, QVector<double> &means);
bool BonferroniTest(AnovaResults &results, QVector<double> &means);
bool HolmTest(AnovaResults &results, QVector<double> &means);
bool ScheffePostTest(AnovaResults &results, QVector<double> &means);
bool FisherLSDPostTest(AnovaResults &results, QVector<double> &means);
bool DunnettTest(AnovaResults &results, QVector<double> &means);
