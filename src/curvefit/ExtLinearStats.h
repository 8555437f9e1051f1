#pragma once

#include "core/Geometry.h"

#include <QString>
#include <QVector>

class GeneralFitTable;
class LabelFormat;
class Plot;
class RegInfo;
class VarInfo;

// The confidence limits of the fitted line at one x.
struct ConfPoint {
    double x = 0;
    double lower = 0;
    double upper = 0;
};

// The extended statistics of one linear fit. Undefined results hold 1.79e308.
class ExtLinearRegStats
{
public:
    ExtLinearRegStats() = default;
    ~ExtLinearRegStats() = default;

    bool forceZero = false;
    bool statsUnavailable = false;
    qint32 confPointCount = 0;
    double intercept = 0;
    double slope = 0;
    double rValue = 0;
    double alpha = 0;
    double adjRSquared = 0;
    double stdErrorOfEstimate = 0;
    double fValue = 0;
    double fProbability = 0;
    double slopeStdError = 0;
    double slopeTValue = 0;
    double slopeProbability = 0;
    double slopeHalfWidth = 0;
    // Fields of the model with intercept; the through-origin run leaves them.
    double interceptStdError = 0;
    double interceptTValue = 0;
    double interceptProbability = 0;
    double interceptHalfWidth = 0;
    QVector<ConfPoint> confPoints;
};

// The significance of the confidence points: one value while the program
// runs, 0.05 until the confidence dialog changes it.
double &extLinearConfidenceValue();

// Gathers the plotted points of one variable and computes the record. True
// when the statistics failed (a beep, except for a span of two points);
// false also when there was nothing to compute. askConfidence 1 asks the
// confidence level and fills the confidence points.
bool CalculateExtendedLinearStats(Plot *plot, int variable, const VarInfo &info, int askConfidence, const RegInfo &fit,
                                  ExtLinearRegStats &stats);
// The statistics of the record's line over the points: 0 on success, 1 on
// failure. Sums are taken about the means, so data far from zero keep
// their digits.
short ExtendedLinearStats(const QVector<DataPair> &points, ExtLinearRegStats &stats);
// The tab-separated coefficient and goodness-of-fit table.
QString ExtLinearFitToText(const ExtLinearRegStats &stats, bool showRSquared, const LabelFormat &format,
                           const QString &title);
// A fit's coefficients into the calculator's memories, its correlation
// value into x.
void CopyCFParamToCalc(const RegInfo &fit, const GeneralFitTable &library);
