#pragma once

#include "data/columns/WeightInfo.h"

#include <QVector>

// The part of a curve fit that the fit dialogs edit: its parameters and
// results, without its kind, its table and its curve points.
class RListInfo
{
public:
    enum { CoefficientCount = 11, ErrorCount = 10 };

    // For the weighted fit (kind 5) the smoothing fraction is given in thousandths.
    RListInfo(int kind, int order, int thousandths);
    virtual ~RListInfo() = default;
    RListInfo(const RListInfo &) = default;
    RListInfo &operator=(const RListInfo &) = default;

    qint32 order;
    qint32 weightColumn = 0;
    QVector<double> coefficients;
    QVector<double> errors;
    WeightInfo weightInfo;
    qint32 flags = 0;
};
