#pragma once

#include "data/columns/RListInfo.h"
#include "data/columns/WeightInfo.h"

#include <QVector>

class QDataStream;

// One curve fit attached to the data column that supplied its Y values:
// kind, parameters, results, the table that shows them and the curve points.
class RegInfo
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000044u) };
    enum : qint16 { StreamVersion = 1 };
    enum Kind {
        Linear = 0,
        Polynomial = 1,
        Exponential = 2,
        Logarithmic = 3,
        Power = 4,
        Weighted = 5,
        CubicSpline = 6,
        Smooth = 8,
        Interpolate = 9,
        FirstGeneralFit = 10,
        LastGeneralFit = 39
    };
    // NotConverged: a general fit that ended on a singular matrix, kept
    // without errors; AtRoundingLimit: one that converged as closely as
    // double precision allows, short of its allowable error.
    enum Flags { ErrorsValid = 0x1, NotConverged = 0x2, AtRoundingLimit = 0x4 };

    explicit RegInfo(int kind = Linear);
    virtual ~RegInfo() = default;
    RegInfo(const RegInfo &) = default;
    RegInfo &operator=(const RegInfo &) = default;

    bool isGenFitType() const { return isGenFitType(type); }
    static bool isGenFitType(int kind) { return kind >= FirstGeneralFit && kind <= LastGeneralFit; }
    int getGenFitId() const { return getGenFitId(type); }
    static int getGenFitId(int kind) { return isGenFitType(kind) ? kind - FirstGeneralFit : -1; }

    RListInfo getRListInfo() const;
    // The fit's curve is dropped: it no longer matches the parameters.
    void setRListInfo(const RListInfo &info);
    // Marks the fit for recomputation; coefficients and table stay.
    void clearAllPts();

    QDataStream &writeToStream(QDataStream &stream, int formatVersion = 0) const;
    // Throws MPException on another tag or version or a short stream; the
    // fit keeps its fields when the read fails.
    QDataStream &readFromStream(QDataStream &stream);

    bool operator==(const RegInfo &o) const;
    bool operator!=(const RegInfo &o) const { return !(*this == o); }

    qint32 order = 2;
    qint32 weightColumn = 0;
    QVector<double> coefficients;
    QVector<double> errors;
    WeightInfo weightInfo;
    qint32 flags = 0;
    qint32 displayId = -1; // the plot's table object showing the coefficients
    qint32 type;
    qint32 pointCount = 0; // 0: the curve must be recomputed
    QVector<double> xPoints;
    QVector<double> yPoints;
};

QDataStream &operator<<(QDataStream &stream, const RegInfo &fit);
QDataStream &operator>>(QDataStream &stream, RegInfo &fit);

// Linear interpolation in a fit's curve points, extrapolating along the end
// intervals. True, leaving y alone, when the tables are empty or differ in
// length. The x points must ascend.
bool interpolateFitValue(const QVector<double> &xs, const QVector<double> &ys, double x, double &y);
