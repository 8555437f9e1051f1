/*
 * Writes the linear, polynomial and general fits of a plot into a new data window. exportFitTable
 * walks the plotted variables twice with forEachFitVariable: the first pass collects the fit
 * families and counts the rows, the second fills them through ExportRow. The families choose the
 * columns in layoutTitles before the window exists. Most values then find their column by title
 * text, so a value whose title is not in the layout is dropped. A linear fit's statistics are
 * computed anew by CalculateExtendedLinearStats.
 */
#include "curvefit/ExportAllFits.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "curvefit/ExtLinearStats.h"
#include "curvefit/FitCurves.h"
#include "curvefit/FitResults.h"
#include "curvefit/FitResultsShared.h"
#include "plot/settings/GeneralFitTable.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"
#include "plot/windows/PlotWindow.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ExportAllFits
{

// A kind outside the three families gives 0, which adds no bit to the family mask and keeps the
// fit out of both the row count and the table.
int familyOf(int kind)
{
    if (kind == 0)
        return LinearFamily;
    if (kind >= 1 && kind <= 4)
        return PolynomialFamily;
    if (RegInfo::isGenFitType(kind))
        return GeneralFamily;
    return 0;
}

QVector<int> layoutTitles(int families)
{
    const bool l = families & LinearFamily;
    const bool p = families & PolynomialFamily;
    const bool g = families & GeneralFamily;
    if (!l && !p && !g)
        return {};
    // The first three ids head the text columns and the next two head columns 3 and 4, which
    // exportFitTable fills by position. They have to stay in front in every layout.
    QVector<int> titles = {788, 789, 790, 791, 792};
    const auto range = [&titles](int first, int last) {
        for (int id = first; id <= last; ++id)
            titles << id;
    };
    // Puts the two ids of each k side by side: k = 2 adds 809 and 820, k = 9 adds 816 and 827.
    const auto withErrors = [&titles] {
        for (int k = 2; k <= 9; ++k)
            titles << 807 + k << 818 + k;
    };
    // Polynomials need no test of their own here: 797 and 803 lie within 793 to 808, and
    // withErrors brings 809 to 816.
    if (l && g) {
        titles << 817;
        range(793, 808);
        withErrors();
    } else if (l) {
        range(793, 808);
        if (p)
            range(809, 816);
    } else if (p && g) {
        titles << 817 << 797 << 803 << 804;
        withErrors();
    } else if (p) {
        titles << 797 << 803;
        range(809, 816);
    } else {
        titles << 817 << 803 << 819;
        withErrors();
    }
    return titles;
}

} // namespace ExportAllFits

using namespace FitResultsShared;

namespace
{

enum { MaxVariables = 99, FirstRows = 100 };



// The plotted Y variables as the fits number them, each with its group's
// window and columns: visit(variable number, window, info).
void forEachFitVariable(const Plot &plot, const std::function<void(int, DataWindow &, const VarInfo &)> &visit)
{
    const MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    const PlotSelection &sel = plot.getPlotSelection();
    const bool xFirst = plot.hasXVariable();
    const int type = plot.getPlotSettings().plotType;
    // Runs on across the groups and advances only for a visited column.
    // CalculateExtendedLinearStats hands this number to getGValue, so a change in what is skipped
    // below also changes which variable is read there.
    int counted = 0;
    for (int g = 0; g < sel.groupCount(); ++g) {
        DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        if (!window || window->getColumnCount() < 1)
            continue;
        const int columns = window->getColumnCount();
        VarInfo info;
        info.dataWindowId = sel.m_dataWindowId[g];
        // Column numbers of the selection are clamped to the window, so column 7 of a five-column
        // window becomes 4. Without an X variable, or with an empty group, xColumn is 0.
        info.xColumn = xFirst && sel.columnCount(g) > 0 ? std::clamp<int>(sel.m_columns[g][0], 0, columns - 1) : 0;
        info.firstRow = sel.m_startRow[g];
        info.lastRow = sel.m_endRow[g];
        for (int j = 0; j < sel.columnCount(g); ++j) {
            if (j == 0 && xFirst)
                continue;
            if (type == PlotTypes::Bubble && sel.isY2(g, j))
                continue;
            // Ends the walk for the remaining groups too, so the variable numbers stay within 0 to
            // 98.
            if (counted >= MaxVariables)
                return;
            info.yColumn = std::clamp<int>(sel.m_columns[g][j], 0, columns - 1);
            visit(counted++, *window, info);
        }
    }
}

// The output window's cells, addressed by column title.
class ExportRow
{
public:
    // Keeps references to the window and the title map, so both must outlive the row object.
    ExportRow(DataWindow &w, const QHash<QString, int> &c, int r) : window(w), columns(c), row(r) {}
    void text(int column, const QString &value)
    {
        window.getColumn(column)->setStringValue(row, value);
        window.getColumn(column)->setFillBit(row);
    }
    void number(int column, double value)
    {
        // Refuses the three text columns and anything past the last column, so a number cannot
        // land in a text cell.
        if (column < 3 || column >= window.getColumnCount())
            return;
        // Infinity and NaN are never stored; 1.79e308 takes their place.
        window.getColumn(column)->setDataValue(row, std::isfinite(value) ? value : 1.79e308);
        window.getColumn(column)->setFillBit(row);
    }
    void number(const QString &title, double value)
    {
        const auto it = columns.constFind(title);
        if (it != columns.constEnd())
            number(it.value(), value);
    }

private:
    DataWindow &window;
    const QHash<QString, int> &columns;
    int row;
};

} // namespace

void Plot::exportFitTable()
{
    using namespace ExportAllFits;
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    int families = 0;
    int fitCount = 0;
    // This pass must accept the same fits as the filling pass below, because its count sizes the
    // window and its families decide the columns.
    forEachFitVariable(*this, [&](int, DataWindow &window, const VarInfo &info) {
        for (const RegInfo &fit : window.getCurveFitList(info.yColumn)) {
            const int family = familyOf(fit.type);
            families |= family;
            if (family)
                ++fitCount;
        }
    });
    // A plot without an exportable fit ends here, before a window is created.
    const QVector<int> titles = layoutTitles(families);
    if (titles.isEmpty())
        return;
    DataWindow *out = app->createNewDataWindow(titles.size(), FirstRows, true, true);
    if (!out)
        return;
    // Every fit gets its row: the window grows before anything is written.
    if (fitCount > out->getRowCount() && out->AddRows(fitCount - out->getRowCount()) != 0) {
        out->closeWindow(MP::DiscardChanges);
        return;
    }
    const LabelFormat &format = m_plotSettings.fitLabelFormat;
    QHash<QString, int> byTitle;
    const int columnCount = std::min<int>(titles.size(), out->getColumnCount());
    for (int c = 0; c < columnCount; ++c) {
        out->changeDataType(c, c <= 2 ? MP::TextType : MP::DoubleType, true);
        NumberFormat number = out->getColumnNumberFormat(c);
        number.setDecimalFormat(format.notation);
        number.setDigits(format.digits);
        // Only the two lowest flag bits come from the plot's label format; the column keeps its
        // others. Column flags 0x6 with label flags 0x1 give 0x5.
        number.setFlags(static_cast<unsigned short>((number.getFlags() & ~0x3u) | (unsigned(format.flags) & 0x3u)));
        ColumnInfo &column = out->getColumnInfo(c);
        column.setNumberFormat(number);
        column.setColumnName(misc(titles.at(c)));
        // If two ids have the same text, the title leads to the leftmost of their columns.
        if (!byTitle.contains(misc(titles.at(c))))
            byTitle.insert(misc(titles.at(c)), c);
    }
    const bool hasChi = families & GeneralFamily;
    const bool rSquared = m_plotSettings.fitOptions.isRSquared();
    // Stays null when the plot window is not a PlotWindow. General fits then get the fallback name
    // and no parameter values.
    const GeneralFitTable *library = nullptr;
    if (const auto *window = qobject_cast<const PlotWindow *>(getPlotWindow()))
        library = &window->getGeneralFitTable();
    const QString m = misc(743);
    const QString error = QLatin1Char(' ') + misc(776);

    int row = 0;
    forEachFitVariable(*this, [&](int variable, DataWindow &window, const VarInfo &info) {
        // A copy: the statistics may rebuild category lists of the plot.
        const QVector<RegInfo> fits = window.getCurveFitList(info.yColumn);
        for (const RegInfo &fit : fits) {
            const int family = familyOf(fit.type);
            // The row check holds the writing inside the window even if this pass meets more fits
            // than the first one counted. Skipped fits do not advance row, so they leave no blank
            // lines.
            if (!family || row >= out->getRowCount())
                continue;
            ExportRow cells(*out, byTitle, row++);
            ExtLinearRegStats stats;
            bool computed = false;
            QString name;
            if (fit.type == RegInfo::Linear) {
                // With 0 for askConfidence no dialog opens. The return value is not used, since
                // false does not tell a finished run from one without points.
                CalculateExtendedLinearStats(this, variable, info, 0, fit, stats);
                // The record is filled only once points were gathered.
                computed = stats.confPointCount > 0;
                name = misc(753);
            } else if (family == PolynomialFamily) {
                name = misc(753 + fit.type);
            } else {
                const int id = fit.getGenFitId();
                name = library && library->isValidFitId(id) ? library->getFitFromId(id).name : misc(758);
                // Its numbers must not pass for a fit's in the exported table either.
                if (fit.flags & RegInfo::NotConverged)
                    name = misc(963).arg(name);
            }
            cells.text(0, name);
            cells.text(1, window.getColumnName(info.yColumn));
            cells.text(2, window.getWindowName());
            // Coefficient 10 holds R or its square, depending on the fit options, and column 3
            // gets R, column 4 the square. A stored 0.81 with isRSquared gives 0.9 and 0.81; a
            // stored 0.9 without it gives the same pair.
            const double c10 = coefficient(fit, 10);
            if (!(fit.type == RegInfo::Linear && stats.forceZero)) {
                cells.number(3, rSquared ? std::sqrt(c10) : c10);
                cells.number(4, rSquared ? c10 : c10 * c10);
            }
            if (hasChi && family == GeneralFamily)
                cells.number(misc(817), coefficient(fit, 9));
            if (fit.type == RegInfo::Linear) {
                // A line forced through zero has no intercept statistics, F value or adjusted
                // value, so those cells stay unfilled while the slope's are still written.
                const bool full = computed && !stats.forceZero && !stats.statsUnavailable;
                const bool slopeStats = computed && !stats.statsUnavailable;
                if (full) {
                    cells.number(misc(793), stats.adjRSquared);
                    cells.number(misc(795), stats.fValue);
                    cells.number(misc(796), stats.fProbability);
                    cells.number(misc(798), stats.interceptStdError);
                    cells.number(misc(799), stats.interceptTValue);
                    cells.number(misc(800), stats.interceptProbability);
                    cells.number(misc(801), stats.intercept - stats.interceptHalfWidth);
                    cells.number(misc(802), stats.intercept + stats.interceptHalfWidth);
                }
                if (slopeStats) {
                    cells.number(misc(794), stats.stdErrorOfEstimate);
                    cells.number(misc(804), stats.slopeStdError);
                    cells.number(misc(805), stats.slopeTValue);
                    cells.number(misc(806), stats.slopeProbability);
                    cells.number(misc(807), stats.slope - stats.slopeHalfWidth);
                    cells.number(misc(808), stats.slope + stats.slopeHalfWidth);
                }
                // The coefficients are exported even when the statistics could not be computed;
                // they then come straight from the stored fit.
                cells.number(misc(797), computed ? stats.intercept : coefficient(fit, 0));
                cells.number(misc(803), computed ? stats.slope : coefficient(fit, 1));
            } else if (family == PolynomialFamily) {
                // Only the Polynomial kind has a variable order: order 3 writes coefficients 0 to
                // 3. The other kinds of the family write just 0 and 1.
                const int last = fit.type == RegInfo::Polynomial ? std::clamp<int>(fit.order, 2, 9) : 1;
                for (int k = 0; k <= last; ++k)
                    cells.number(m + QString::number(k), coefficient(fit, k));
            } else if (library && library->isValidFitId(fit.getGenFitId())) {
                const quint32 params = generalFitParameters(library->getFitFromId(fit.getGenFitId()));
                const bool errors = fit.flags & RegInfo::ErrorsValid;
                // Coefficients are stored without gaps, while the titles carry the parameter
                // number. A model using parameters 1 and 3 has them in coefficients 0 and 1, so
                // next advances only for a used parameter. The errors follow the same packing.
                int next = 0;
                for (int k = 1; k <= 9; ++k) {
                    if (!(params & (1u << k)))
                        continue;
                    cells.number(m + QString::number(k), coefficient(fit, next));
                    if (errors)
                        cells.number(m + QString::number(k) + error,
                                     next < fit.errors.size() ? fit.errors.at(next) : 1.79e308);
                    ++next;
                }
            }
        }
    });
    out->autoAdjustColumnRange(0, out->getColumnCount() - 1, false);
    // Leaves the finished table with an empty undo stack, so undo cannot take it apart step by
    // step.
    out->clearUndoStack();
}
