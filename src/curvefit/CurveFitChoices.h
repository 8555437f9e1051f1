#pragma once

// What the Curve Fit command does with its choices, apart from its dialog:
// the rows it offers for a fit kind, the fits the ticked rows get, and the
// computing of the new fits.

#include "curvefit/FitCurves.h"
#include "data/columns/RListInfo.h"

#include <QString>
#include <QVector>

class Plot;

// One plotted Y variable of the command: its column, the parameters its
// fit of the kind has (or a new one would start with) and whether it has one.
struct CurveFitRow {
    VarInfo variable;
    QString name;
    RListInfo params{0, 2, 666};
    bool hasFit = false;
};

namespace CurveFitChoices
{

// The kinds the command fits: least squares to interpolation, and the
// general fits of the plot's library.
bool isCommandKind(int kind);

// The plotted Y variables, group by group (X columns and bubble sizes left
// out), at most limit of them; a new fit starts with order and smoothing
// (thousandths).
QVector<CurveFitRow> rows(const Plot &plot, int kind, int order, int smoothing, int limit);

// Gives each row's column the fit the choice asks: a ticked row that was
// edited gets a fit of the kind with its parameters (its fit's parameters
// replaced if it had one), an unticked one loses its fit. True when a fit
// was added or set, which then must be computed. params and edited are
// indexed as rows; a row's column is the window's nearest one.
bool apply(int kind, const QVector<VarInfo> &rows, const QVector<RListInfo> &params, const QVector<bool> &ticked,
           const QVector<bool> &edited);

// Computes the fits of the kind for the plot's selection; when that fails
// the fits left without a result go.
void compute(Plot &plot, int kind);

} // namespace CurveFitChoices
