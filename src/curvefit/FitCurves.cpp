/*
 * Turns a computed fit into something that can be shown: points of its curve, a one-line equation
 * label, or a tab-separated coefficient table. Sampling first checks the request, then derives one
 * ratio or step for the grid, then evaluates the model at each grid x and stores the pair in the
 * fit itself. Both text builders only read the fit and pass coefficients through one formatter,
 * which also handles the undefined marker. The coefficient vector is the shared state: parameters
 * come first, with chi-square and the correlation value in slots of their own.
 */
#include "curvefit/FitCurves.h"

#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"
#include "plot/settings/GeneralFitTable.h"
#include "curvefit/LeastSquares.h"
#include "curvefit/SplineFit.h"
#include "data/columns/RegInfo.h"
#include "formula/numerics/NumericDefs.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/settings/AxisLabelText.h"
#include "plot/settings/GeneralPlotOptions.h"
#include "plot/settings/LabelFormat.h"

#include <algorithm>
#include <cmath>

namespace
{

QString misc(int id)
{
    return GetMiscString(static_cast<MiscStrings::MiscStringId>(id));
}

QString num(double v, const LabelFormat &format, bool withAffixes = true)
{
    // The undefined marker of a result (an error of a singular fit, R of
    // data without spread) is no number to show.
    if (v == 1.79e308)
        return GetMiscString(MiscStrings::Misc44);
    QString text = myFtoa(v, format.digits, format.notation);
    AddLblOptions(text, format, withAffixes);
    return text;
}

// A slot past the end reads as zero, so a short coefficient vector gives a zero term instead of an
// out-of-range access.
double slot(const QVector<double> &c, int i)
{
    return i >= 0 && i < c.size() ? c.at(i) : 0.0;
}

// log_base(q) for the logarithmic scale kinds.
double logOf(double q, int scaleKind)
{
    switch (scaleKind) {
    case 1:
        return std::log10(q);
    case 3:
        return std::log2(q);
    default:
        return std::log(q);
    }
}

// Must choose the same base as logOf for each kind, because logGridRatio raises this base to a
// power that logOf measured.
double baseOf(int scaleKind)
{
    switch (scaleKind) {
    case 1:
        return 10.0;
    case 3:
        return 2.0;
    default:
        return M_E;
    }
}

// The smallest axis minimum treated as a start at zero.
constexpr double LogarithmicZeroStart = 5.4210107e-20;

} // namespace

double logGridRatio(double xMin, double xMax, int count, int scaleKind)
{
    // From 1 to 1000 with 4 points on kind 1 the quotient is 1000, the span 3 decades and the
    // ratio 10. If the quotient overflows or underflows, as from 1e-300 to 1e300, the logarithms
    // are subtracted instead, giving 600.
    const double quotient = xMax / xMin;
    const double decades = std::isfinite(quotient) && quotient > 0 ? logOf(quotient, scaleKind)
                                                                    : logOf(xMax, scaleKind) - logOf(xMin, scaleKind);
    return std::pow(baseOf(scaleKind), decades / (count - 1));
}

double linearGridStep(double xMin, double xMax, int count)
{
    // From 0 to 10 with 11 points the step is 1. For ends of -1.5e308 and 1.5e308 the difference
    // overflows, so each end is divided first, which gives 3e307. The count must be at least 2.
    const double step = (xMax - xMin) / (count - 1);
    return std::isfinite(step) ? step : xMax / (count - 1) - xMin / (count - 1);
}

bool calcFitPoints(RegInfo &fit, double xMin, double xMax, int scaleKind, bool shiftStart, bool probabilityX)
{
    // The wanted count comes in through fit.pointCount, and the clamped one is written back below.
    const int count = std::min<int>(fit.pointCount, MaxFitCurvePoints);
    const bool logGrid = scaleKind >= 1 && scaleKind <= 3;
    if (count < 2 || fit.type < RegInfo::Linear || fit.type > RegInfo::Power || !isDefinedNumber(xMin) ||
        !isDefinedNumber(xMax) || (logGrid && (xMin <= 0 || xMax <= 0))) {
        fit.clearAllPts();
        return true;
    }

    double ratio = 1;
    double step = 0;
    double shift = 0;
    if (logGrid) {
        ratio = logGridRatio(xMin, xMax, count, scaleKind);
    } else {
        // With a start at zero, a first sample at x = 0 would have no logarithm. Moving the whole
        // grid up by one step makes 0 to 10 with 11 points run from 1 to 11.
        step = linearGridStep(xMin, xMax, count);
        if (shiftStart || (fit.type == RegInfo::Logarithmic && xMin <= LogarithmicZeroStart))
            shift = step;
    }

    const QVector<double> &c = fit.coefficients;
    const double c0 = slot(c, 0);
    const double c1 = slot(c, 1);
    // Slot 10 holds R, never a coefficient.
    const int order = std::clamp<int>(fit.order, 0, std::min<int>(MaxPolynomialOrder, c.size() - 1));

    fit.pointCount = count;
    fit.xPoints.resize(count);
    fit.yPoints.resize(count);
    // Holds the last stored y, so that a Logarithmic sample at zero or below repeats its
    // neighbour. Before the first sample it is MPLargeNumber.
    double previous = MPLargeNumber;
    for (int i = 0; i < count; ++i) {
        const double x = logGrid ? GetSPX(xMin, ratio, i, scaleKind) : GetSPX(xMin, step, i, 0) + shift;
        double y;
        switch (fit.type) {
        case RegInfo::Linear:
            y = c1 * x + c0;
            break;
        case RegInfo::Polynomial:
            // Horner's scheme from the highest coefficient down: 1, 2, 3 at x = 2 go 3, then 8,
            // then 17. The clamped order keeps c.at(k) inside the vector.
            y = slot(c, order);
            for (int k = order - 1; k >= 0; --k)
                y = y * x + c.at(k);
            break;
        case RegInfo::Exponential:
            y = c0 * std::exp(c1 * x);
            break;
        case RegInfo::Logarithmic:
            y = x > 0 ? c1 * std::log10(x) + c0 : previous;
            break;
        // Only Power gets here, since the type was checked against Linear to Power on entry.
        default:
            y = c0 * std::pow(x, c1);
            break;
        }
        y = definedOrMarker(y);
        previous = y;
        // Only the stored x is converted, after y was computed from the unconverted one; x = 0 is
        // stored as 50.
        fit.xPoints[i] = definedOrMarker(probabilityX ? 100.0 * inorm(x) : x);
        fit.yPoints[i] = y;
    }
    return false;
}

QString fitEquationText(const RegInfo &fit, const LabelFormat &format, const CFitOptions &options, int plotType,
                        bool normalProbabilityScale)
{
    const QChar space = GetConstNumberSettings().spaceChar;
    const bool probabilityPlot = plotType == 5 || plotType == 13;
    const bool normal = probabilityPlot && normalProbabilityScale;
    const bool throughZero = fit.type == RegInfo::Linear && options.isForceZero() && !probabilityPlot;
    const double c0 = slot(fit.coefficients, 0);
    const double c1 = slot(fit.coefficients, 1);

    QString text = misc(729);
    // A line through the origin has no constant term, and its label ends here without the
    // correlation part.
    if (throughZero)
        return text + space + num(c1, format) + misc(731);
    text += space + num(c0, format) + space;
    // Linear and Logarithmic print the sign apart from the absolute value. Exponential and Power
    // print c1 with its own sign, as part of the exponent.
    const QString sign = misc(c1 >= 0 ? 738 : 739);
    switch (fit.type) {
    case RegInfo::Linear:
        text += sign + space + num(std::fabs(c1), format) + misc(normal ? 730 : 731);
        break;
    case RegInfo::Exponential:
        text += misc(732) + num(c1, format) + (normal ? misc(730) + misc(737) : misc(733));
        break;
    case RegInfo::Logarithmic:
        text += sign + num(std::fabs(c1), format) + misc(734);
        break;
    default:
        text += misc(735) + num(c1, format) + misc(737);
        break;
    }
    text += QString(3, space) + misc(options.isRSquared() ? 740 : 741) + space +
            num(std::fabs(slot(fit.coefficients, CorrelationSlot)), format, false);
    return text;
}

QString coeff_to_text(const RegInfo &fit, const GeneralFitTable &library, const LabelFormat &format,
                      const QString &header, bool rSquared, bool shortName)
{
    const NumberSettings &ns = GetConstNumberSettings();
    const QChar tab = ns.tabChar;
    const QChar nl = ns.lfChar;
    QString text;

    if (fit.isGenFitType()) {
        const int id = fit.getGenFitId();
        // An id the library does not know adds nothing here, so the text is then just the
        // correlation line.
        if (library.isValidFitId(id)) {
            const GeneralFit &f = library.getFitFromId(id);
            QString equation = f.equation.section(ns.separatorChar, 0, 0);
            enum { ShortLength = 36 };
            if (shortName && equation.size() > ShortLength)
                equation = equation.left(ShortLength) + misc(845);
            text += misc(729) + ns.spaceChar + equation + nl;
            // A fit that did not converge must not pass for one wherever
            // its numbers are shown or copied.
            if (fit.flags & RegInfo::NotConverged)
                text += misc(961) + nl;
            else if (fit.flags & RegInfo::AtRoundingLimit)
                text += misc(962) + nl;
            const bool errors = fit.flags & RegInfo::ErrorsValid;
            if (errors)
                text += tab + misc(775) + tab + misc(776) + nl;
            // Coefficients are packed without gaps while j runs over parameter numbers. With bits
            // 2 and 5 set, parameter 2 reads slot 0 and parameter 5 reads slot 1, so k advances
            // only for a set bit.
            int k = 0;
            for (int j = 1; j <= 9; ++j) {
                if (!(f.paramListPositions & (1u << j)))
                    continue;
                text += (f.variableNames.size() >= j ? f.variableNames.at(j - 1) : misc(743) + QString::number(j - 1));
                // Slot 9 holds chi-square: at most nine parameters are packed.
                text += tab + num(slot(fit.coefficients, k), format);
                if (errors)
                    text += tab + num(slot(fit.errors, k), format);
                text += nl;
                ++k;
            }
            text += misc(818) + tab + num(slot(fit.coefficients, 9), format);
            if (errors)
                text += tab + misc(772);
            text += nl;
        }
    } else {
        text += header + nl;
        // Kinds other than Polynomial have two coefficients, so their rows are 0 and 1.
        const int last = fit.type == RegInfo::Polynomial ? std::clamp<int>(fit.order, 0, MaxPolynomialOrder) : 1;
        for (int i = 0; i <= last; ++i)
            text += misc(743) + QString::number(i) + tab + num(slot(fit.coefficients, i), format) + nl;
    }
    // The value keeps its sign here, unlike in the equation label.
    text += misc(rSquared ? 745 : 746) + tab + num(slot(fit.coefficients, CorrelationSlot), format) + nl;
    return text;
}
