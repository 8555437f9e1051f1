#pragma once

#include <QString>
#include <QVector>

// The t-test family and the record through which every t test and Wilcoxon
// test hands its results to a dialog. Probabilities are two-sided. Array forms
// set their 16-bit error flag to 1 on failure and never clear it; vector forms
// turn it into a bool that they only ever set to true.

class TTestGroupStats
{
public:
    int count = 0;
    double center = 0.0; // mean (t tests) or median (rank tests)
    double variance = 0.0;
    double stdDev = 0.0;
    double stdErr = 0.0;
    double uStatistic = 0.0;
    double rankSum = 0.0;
};

// Test types: 0 paired, 1 unpaired (pooled variance), 2 unpaired with unequal
// variances (t only), 3 a single group against the test value.
class TTestResults
{
public:
    enum TestType { Paired = 0, Unpaired = 1, UnpairedUnequal = 2, SingleGroup = 3 };
    enum Mode { TTestMode = 0, WilcoxonMode = 1 };

    TTestResults() { InitTTestResults(TTestMode, Paired); }

    void InitTTestResults(int mode, int testType);
    void ClearTTestResults();

    int mode = 0;
    int group1Column = -1;
    int group2Column = -1;
    bool resultsValid = false;
    int testType = 0;
    bool doCorrelation = false;
    bool doFTest = false;
    bool showGroupInfo = false;
    TTestGroupStats group1;
    TTestGroupStats group2;
    int degreesOfFreedom = 0;
    int discardedPoints = 0;
    double testValue = 0.0;
    double difference = 0.0;
    double tValue = 0.0;
    double tProbability = 0.0;
    double fValue = 0.0;
    double fProbability = 0.0;
    double correlation = 0.0;
    double corrProbability = 0.0;
    double positiveRankSum = 0.0;
    double negativeRankSum = 0.0;
    double pValue = 0.0;
    bool exactP = false;
    // Set when the correlation could not be computed (a column without
    // spread); the t test stands, the correlation and its probability do not.
    bool correlationFailed = false;
    QString group1Name;
    QString group2Name;
};

// The regularized incomplete beta function I_x(a, b); x outside 0..1, or not a
// number, sets the flag and gives 0.
double betai(double a, double b, double x, short *errorFlag);

void tstest(const double *values, int n, double testValue, TTestResults &results, short *errorFlag);
void tstest(QVector<double> values, double testValue, TTestResults &results, bool &error);
void ttest(const double *group1, int n1, const double *group2, int n2, TTestResults &results, short *errorFlag);
void ttest(QVector<double> group1, QVector<double> group2, TTestResults &results, bool &error);
void tutest(const double *group1, int n1, const double *group2, int n2, TTestResults &results, short *errorFlag);
void tutest(QVector<double> group1, QVector<double> group2, TTestResults &results, bool &error);
void tptest(const double *group1, const double *group2, int n, TTestResults &results, short *errorFlag);
void tptest(QVector<double> group1, QVector<double> group2, TTestResults &results, bool &error);
void ftest(const double *group1, int n1, const double *group2, int n2, double &f, double &probability,
           short *errorFlag);
void ftest(QVector<double> group1, QVector<double> group2, double &f, double &probability, bool &error);
// Fails when either variable has no spread: r is then not defined.
void pearsn(const double *x, const double *y, int n, double &r, double &probability, short *errorFlag);
void pearsn(QVector<double> x, QVector<double> y, double &r, double &probability, bool &error);
