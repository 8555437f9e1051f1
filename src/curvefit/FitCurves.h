#pragma once

#include <QString>

class CFitOptions;
class GeneralFitTable;
class LabelFormat;
class RegInfo;

// One plotted variable as the fit code addresses it.
class VarInfo
{
public:
    VarInfo() = default;
    ~VarInfo() = default;

    qint32 dataWindowId = -1;
    qint32 xColumn = 0;
    qint32 yColumn = 0;
    qint32 firstRow = 0;
    qint32 lastRow = 0;
};

enum { MaxFitCurvePoints = 1000000 };

// The ratio of a geometric grid of count points from xMin to xMax (both above
// zero) on scale kind 1 (log10), 2 (ln) or 3 (log2), and the step of a linear
// grid; neither overflows for ends of any size.
double logGridRatio(double xMin, double xMax, int count, int scaleKind);
double linearGridStep(double xMin, double xMax, int count);

// Samples a least-squares fit (kinds 0 to 4) into pointCount curve points
// between xMin and xMax: a geometric grid for scale kinds 1 (log10), 2 (ln) and
// 3 (log2), otherwise a linear one, one step higher with shiftStart (and for a
// Logarithmic fit from zero). With probabilityX the stored x is 100·Φ(x). The
// count is clamped to 1,000,000; a count below 2, an undefined end or a
// logarithmic grid reaching zero leaves no curve (the fit stays uncomputed)
// and returns true. Undefined values are stored as the marker 1.79e308.
bool calcFitPoints(RegInfo &fit, double xMin, double xMax, int scaleKind, bool shiftStart, bool probabilityX);

// The one-line equation label of a Linear, Exponential, Logarithmic or Power
// fit, with its R (or R squared) part; numbers in the plot's equation format.
// Plot types 5 and 13 on a normal probability scale fit against norm(x).
QString fitEquationText(const RegInfo &fit, const LabelFormat &format, const CFitOptions &options, int plotType,
                        bool normalProbabilityScale);

// The tab-separated coefficient text of a fit: a general fit's equation,
// parameters (with errors when computed) and chi-square, or the header and
// M0 .. Mk of the other kinds; then the R line.
QString coeff_to_text(const RegInfo &fit, const GeneralFitTable &library, const LabelFormat &format,
                      const QString &header, bool rSquared, bool shortName);
