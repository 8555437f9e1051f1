/*
 * Computes the regression statistics of a linear fit from the plotted data and turns them into
 * text. CalculateExtendedLinearStats gathers the points the way the plot type defines them, copies
 * the fitted line from the stored fit and may ask for a significance level. ExtendedLinearStats
 * then derives errors, t and P values and confidence limits from these inputs, all within one
 * ExtLinearRegStats. ExtLinearFitToText formats that record as tab-separated rows.
 * CopyCFParamToCalc stands apart and puts a fit's coefficients into the calculator.
 */
#include "curvefit/ExtLinearStats.h"

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"
#include "core/SortRecords.h"
#include "curvefit/FitCurves.h"
#include "curvefit/FitOptionDialogs.h"
#include "curvefit/FitResults.h"
#include "curvefit/FitResultsShared.h"
#include "plot/settings/GeneralFitTable.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "formula/Calculator.h"
#include "formula/numerics/Distributions.h"
#include "formula/numerics/NumericDefs.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/AxisLabelText.h"
#include "plot/settings/LabelFormat.h"
#include "plot/settings/PlotTypes.h"

#include <algorithm>
#include <cmath>

using namespace FitResultsShared;

namespace
{

// A division whose zero divisor gives the marker and fails the run.
struct Guard {
    // One flag serves a whole run: divide sets it, the distribution functions get its address, and
    // nothing resets it, so one failure anywhere decides the result.
    short flag = 0;
    double divide(double a, double b)
    {
        if (b == 0) {
            flag = 1;
            return MPLargeNumber;
        }
        return a / b;
    }
};

// Replaces infinity and NaN by the marker without failing the run, unlike Guard::divide.
double finiteOr(double v)
{
    return std::isfinite(v) ? v : MPLargeNumber;
}


// Two-sided P of a t value with df degrees of freedom.
double twoSidedP(double t, double df, Guard &guard)
{
    // The lower tail of the beta distribution at df / (df + t²) equals both tails of Student's t
    // together. t = 0 gives 1; t = 2.228 with 10 degrees of freedom gives about 0.05.
    return pbeta(df / (df + t * t), df / 2, 0.5, 1, 0, &guard.flag);
}



QString num(double v, const LabelFormat &format)
{
    QString text = myFtoa(v, format.digits, format.notation);
    AddLblOptions(text, format, true);
    return text;
}


} // namespace

// Returns a reference to the one remembered significance level, so assigning to the result changes
// it for later calls. It starts at 0.05 and lasts as long as the program runs.
double &extLinearConfidenceValue()
{
    static double significance = 0.05;
    return significance;
}

// Expects intercept, slope and forceZero to be set in s, and alpha and the x of each point in
// confPoints when limits are wanted. Returns 1 on failure; fields may already have been written by
// then, so their values count only after a 0.
short ExtendedLinearStats(const QVector<DataPair> &points, ExtLinearRegStats &s)
{
    const int n = points.size();
    // Two points lie exactly on a line and would leave n - 2 = 0 degrees of freedom to divide by.
    if (n < 3)
        return 1;
    Guard guard;
    const double a = s.intercept;
    const double b = s.slope;
    double sumX = 0;
    double sumY = 0;
    for (const DataPair &p : points) {
        sumX += p.x;
        sumY += p.y;
    }
    const double meanX = sumX / n;
    const double meanY = sumY / n;
    double df = 0;
    double mse = 0;
    double sxx = 0;      // about the mean, or about zero through the origin
    double sumXX = 0;
    if (s.forceZero) {
        double sumXY = 0;
        for (const DataPair &p : points) {
            sumXX += p.x * p.x;
            sumXY += p.x * p.y;
        }
        // The residuals of the best line through zero, summed directly: the
        // difference of Σy² and (Σxy)²/Σx² cancels for data away from zero.
        const double best = guard.divide(sumXY, sumXX);
        double sse = 0;
        for (const DataPair &p : points) {
            const double r = p.y - best * p.x;
            sse += r * r;
        }
        sse = finiteOr(sse);
        // Only the slope is estimated, so one degree of freedom is lost instead of two.
        df = n - 1;
        mse = sse / df;
        s.slopeStdError = finiteOr(std::sqrt(std::fabs(guard.divide(mse, sumXX))));
        s.slopeTValue = finiteOr(b / s.slopeStdError);
        s.slopeProbability = twoSidedP(s.slopeTValue, df, guard);
        // The upper 2.5 % point of t makes this a 95 % interval at all times. s.alpha affects only
        // the confidence points further down.
        s.slopeHalfWidth = qt(0.025, df, 0, 0, &guard.flag) * s.slopeStdError;
        s.stdErrorOfEstimate = std::sqrt(std::fabs(mse));
        sxx = sumXX;
    } else {
        double sse = 0;
        double ssr = 0;
        double sst = 0;
        for (const DataPair &p : points) {
            const double fitted = b * p.x + a;
            const double r = p.y - fitted;
            const double dx = p.x - meanX;
            const double dy = p.y - meanY;
            sse += r * r;
            ssr += (fitted - meanY) * (fitted - meanY);
            sst += dy * dy;
            sxx += dx * dx;
        }
        df = n - 2;
        mse = sse / df;
        // The regression has one degree of freedom, so ssr is already its mean square. If the
        // residuals sum to exactly zero, this division sets the flag and the function returns 1.
        s.fValue = finiteOr(guard.divide(ssr, mse));
        s.fProbability = pf(s.fValue, 1, df, 0, 0, &guard.flag);
        s.slopeStdError = finiteOr(std::sqrt(std::fabs(guard.divide(mse, sxx))));
        s.slopeTValue = finiteOr(b / s.slopeStdError);
        s.slopeProbability = twoSidedP(s.slopeTValue, df, guard);
        // The intercept's variance is mse · (1/n + meanX² / sxx). If all x are equal, sxx is 0 and
        // ratio is the marker, which must not enter the formula; the branch below catches it.
        const double ratio = guard.divide(meanX * meanX, sxx);
        const double interceptSE = std::sqrt(std::fabs((ratio + 1.0 / n) * mse));
        if (ratio == MPLargeNumber || !std::isfinite(interceptSE)) {
            s.interceptStdError = MPLargeNumber;
            s.interceptTValue = a / MPLargeNumber;
        } else {
            s.interceptStdError = interceptSE;
            s.interceptTValue = guard.divide(a, interceptSE);
        }
        s.interceptTValue = finiteOr(s.interceptTValue);
        s.interceptProbability = finiteOr(twoSidedP(s.interceptTValue, df, guard));
        // Compares variances per degree of freedom: with n = 10, sse = 8 and sst = 90 it is 1 - 1
        // / 10 = 0.9.
        s.adjRSquared = 1 - mse / (sst / (n - 1));
        const double t = qt(0.025, df, 0, 0, &guard.flag);
        s.slopeHalfWidth = t * s.slopeStdError;
        s.interceptHalfWidth = t * s.interceptStdError;
        s.stdErrorOfEstimate = std::sqrt(std::fabs(mse));
    }
    // Without a confidence request confPoints is empty while confPointCount still holds the fit's
    // point count, so the sizes differ and no limits are computed.
    if (s.confPoints.size() == s.confPointCount && s.confPointCount > 0) {
        const double t = qt(s.alpha / 2, df, 0, 0, &guard.flag);
        for (ConfPoint &c : s.confPoints) {
            const double x = c.x;
            const double spread = s.forceZero ? x * x : (x - meanX) * (x - meanX);
            double se = guard.divide(spread, sxx);
            // The limits are for the line itself, not for a single new observation. With n = 10,
            // meanX = 5, sxx = 40 and mse = 5, x = 7 gives sqrt((0.1 + 0.1) · 5) = 1. Through the
            // origin 1/n drops out and the band closes at x = 0.
            if (se != MPLargeNumber)
                se = finiteOr(std::sqrt(std::fabs((s.forceZero ? se : se + 1.0 / n) * mse)));
            const double fitted = b * x + a;
            c.lower = fitted - t * se;
            c.upper = fitted + t * se;
        }
    }
    return guard.flag ? 1 : 0;
}

// True means the run stopped early: no fitted points, only two rows or categories, a cancelled
// dialog or failed statistics. False is returned after success but also when there is no window or
// too little data, so it does not prove that stats was filled.
bool CalculateExtendedLinearStats(Plot *plot, int variable, const VarInfo &info, int askConfidence, const RegInfo &fit,
                                  ExtLinearRegStats &stats)
{
    MPApplication *app = MPApplication::instance();
    DataWindow *window = app ? GetDataWindowFromId(info.dataWindowId) : nullptr;
    if (!window || !plot || window->getColumnCount() < 1)
        return false;
    if (fit.pointCount == 0) {
        MPBeep();
        return true;
    }
    PlotSettings &settings = plot->getPlotSettings();
    const int type = settings.plotType;
    const bool normal = settings.isNormalProbScale();
    const int columns = window->getColumnCount();
    const AbstractDataColumn &xs = window->columnRef(std::clamp<int>(info.xColumn, 0, columns - 1));
    const AbstractDataColumn &ys = window->columnRef(std::clamp<int>(info.yColumn, 0, columns - 1));
    QVector<DataPair> points;
    int span = 0;
    if (isCategoryType(type)) {
        // Fills the plot's category list, which getGValue reads below; a true result means failure
        // and leaves no categories to visit.
        const bool failed = plot->completeGList(plot->getPlotSelection(),
                                                type == PlotTypes::DoubleYColumn || type == PlotTypes::DoubleYBar);
        span = failed ? 0 : std::max(0, int(settings.catInfo.groupCount));
        points.reserve(span);
        for (int i = 0; i < span; ++i) {
            double x = 0;
            double y = 0;
            // A true result means no value. The category is skipped but keeps its number: if the
            // second of three is missing, the x values are 1 and 3.
            if (!plot->getGValue(variable, i, x, y))
                points.append(DataPair(i + 1, y));
        }
        // The list was built only for this calculation and is emptied again, also after a failure.
        settings.catInfo.clear();
    } else {
        const int first = std::max(0, int(info.firstRow));
        int last = std::min(int(info.lastRow), window->getRowCount() - 1);
        const bool probability = type == PlotTypes::Probability;
        // A probability plot takes its x from the rank of y, so only the Y cell has to be usable
        // there.
        const auto rowUsable = [&](int r) { return usable(ys, r) && (probability || usable(xs, r)); };
        while (last >= first && !rowUsable(last))
            --last;
        if (last < first)
            return false;
        // Counts the rows up to the last usable one, gaps included, so span can be larger than the
        // number of points.
        span = last - first + 1;
        points.reserve(span);
        const bool xyNormal = type == PlotTypes::XYProbability && normal;
        for (int r = first; r <= last; ++r) {
            if (!rowUsable(r))
                continue;
            // For a probability plot this x is only a placeholder; the sorting step below
            // overwrites it.
            double x = probability ? double(r - first) : xs.getDataValue(r);
            // The column holds percentages and norm takes a fraction, so 25 is passed as 0.25.
            if (xyNormal)
                x = norm(x / 100);
            points.append(DataPair(x, ys.getDataValue(r)));
        }
    }
    if (span < 2)
        return false;
    stats.forceZero = (type == PlotTypes::Probability || type == PlotTypes::XYProbability)
                          ? false
                          : settings.fitOptions.isForceZero();
    // Set only once the points are gathered; exportFitTable takes a positive count as the sign
    // that the line and statistics fields can be used.
    stats.confPointCount = fit.pointCount;
    stats.intercept = coefficient(fit, 0);
    stats.slope = coefficient(fit, 1);
    const double c10 = coefficient(fit, 10);
    // rValue is R whichever form the fit stores: 0.81 stored as a square becomes 0.9.
    // ExtLinearFitToText relies on this when it squares the value again.
    stats.rValue = settings.fitOptions.isRSquared() ? std::sqrt(std::fabs(c10)) : c10;
    stats.confPoints.clear();
    // The line itself is known from two rows, but nothing is left to estimate errors from, so only
    // the coefficients are delivered.
    if (span == 2) {
        stats.statsUnavailable = true;
        return true;
    }
    stats.alpha = extLinearConfidenceValue();
    if (type == PlotTypes::Probability) {
        // The rank in y order gives each point its x at the middle of its share: four points get
        // 12.5, 37.5, 62.5 and 87.5, or norm of the fractions on a normal scale. Sorting must come
        // first.
        std::stable_sort(points.begin(), points.end(), DataPairSortByY());
        const int m = points.size();
        for (int k = 0; k < m; ++k) {
            const double p = (k + 0.5) / m;
            points[k].x = normal ? norm(p) : 100 * p;
        }
    }
    if (askConfidence == 1) {
        // The dialog works on a local copy, so cancelling leaves the remembered level as it was.
        // Cancelling also returns before any statistics are computed.
        double significance = extLinearConfidenceValue();
        ConfLimitDialog dialog(significance, plot);
        if (DataDialogRunner::exec(dialog) != QDialog::Accepted) {
            MPBeep();
            return true;
        }
        extLinearConfidenceValue() = significance;
        stats.alpha = significance;
        const int count = std::min<int>(fit.pointCount, fit.xPoints.size());
        // The count is set to the size of confPoints because ExtendedLinearStats computes limits
        // only when the two agree.
        stats.confPointCount = count;
        stats.confPoints.resize(count);
        for (int i = 0; i < count; ++i)
            stats.confPoints[i].x = fit.xPoints.at(i);
    }
    if (ExtendedLinearStats(points, stats) != 0) {
        stats.statsUnavailable = true;
        MPBeep();
        return true;
    }
    return false;
}

// Does not look at statsUnavailable, so a caller has to check that before using the text. Through
// the origin the intercept's statistics are replaced by a fixed text, the R rows are left out, and
// the slope's t and P stand where F and its P would be.
QString ExtLinearFitToText(const ExtLinearRegStats &s, bool showRSquared, const LabelFormat &format,
                           const QString &title)
{
    const NumberSettings &ns = GetConstNumberSettings();
    const QChar tab = ns.tabChar;
    const QChar nl = ns.lfChar;
    // Puts tabs between the cells and none after the last, then ends the line with the configured
    // line character.
    const auto row = [&](std::initializer_list<QString> cells) {
        QString line;
        bool first = true;
        for (const QString &c : cells) {
            if (!first)
                line += tab;
            line += c;
            first = false;
        }
        return line + nl;
    };
    const auto n = [&](double v) { return num(v, format); };
    QString text;
    text += row({title, misc(775), misc(781), misc(782), misc(783), misc(784), misc(785)});
    if (s.forceZero) {
        const QString na = misc(772);
        text += row({misc(773), n(s.intercept), na, na, na, na, na});
    } else {
        text += row({misc(773), n(s.intercept), n(s.interceptStdError), n(s.interceptTValue),
                     n(s.interceptProbability), n(s.intercept - s.interceptHalfWidth),
                     n(s.intercept + s.interceptHalfWidth)});
    }
    text += row({misc(774), n(s.slope), n(s.slopeStdError), n(s.slopeTValue), n(s.slopeProbability),
                 n(s.slope - s.slopeHalfWidth), n(s.slope + s.slopeHalfWidth)});
    text += row({misc(786)});
    if (!s.forceZero) {
        if (showRSquared)
            text += row({misc(778), n(s.rValue * s.rValue)});
        else
            text += row({misc(777), n(s.rValue)});
        text += row({misc(780), n(s.adjRSquared)});
    }
    text += row({misc(781), n(s.stdErrorOfEstimate)});
    if (!s.forceZero) {
        text += row({misc(787), n(s.fValue)});
        text += row({misc(783), n(s.fProbability)});
    } else {
        text += row({misc(782), n(s.slopeTValue)});
        text += row({misc(783), n(s.slopeProbability)});
    }
    return text;
}

// The memory layout depends on the kind of fit. A general fit fills just the memories of the
// parameters its model uses, plus memory 0 with coefficient 9, and leaves the others as they were.
// Other fits overwrite memories 0 to 9 with the coefficients of the same number.
void CopyCFParamToCalc(const RegInfo &fit, const GeneralFitTable &library)
{
    MPApplication *app = MPApplication::instance();
    Calculator *calc = app ? GetCalculator() : nullptr;
    if (!calc)
        return;
    if (fit.isGenFitType()) {
        const int id = fit.getGenFitId();
        if (library.isValidFitId(id)) {
            const quint32 used = generalFitParameters(library.getFitFromId(id));
            // Coefficients are packed without gaps: a model using parameters 2 and 5 puts
            // coefficient 0 into memory 2 and coefficient 1 into memory 5.
            int next = 0;
            for (int k = 1; k <= 9; ++k)
                if (used & (1u << k))
                    calc->setMemory(k, coefficient(fit, next++));
            calc->setMemory(0, coefficient(fit, 9));
        }
    } else {
        for (int k = 0; k <= 9; ++k)
            calc->setMemory(k, coefficient(fit, k));
    }
    // Reached even for a general fit whose id is not in the library; its memories stay untouched
    // but coefficient 10 is still pushed.
    calc->pushValue(coefficient(fit, 10), false);
    // Emitted after the push, so that whoever listens finds the new value on the stack.
    emit calc->StackModified();
}
