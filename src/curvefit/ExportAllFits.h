#pragma once

#include <QVector>

// The export of every least-squares and general fit of a plot into a new
// data window, one row per fit.
namespace ExportAllFits
{

// Which kinds of fit take part; they decide the columns.
enum Family { LinearFamily = 0x1, PolynomialFamily = 0x2, GeneralFamily = 0x4 };

// The family of a fit kind; 0 for the kinds that are not exported.
int familyOf(int kind);
// The string ids of the column titles, in column order; empty without a family.
QVector<int> layoutTitles(int families);

} // namespace ExportAllFits
