/*
 * Opens the plot's option dialogs and applies what they return. The methods fill a Request, most
 * with pointers to local copies, run it and return false when it is not accepted. Accepted changes
 * then go through a style step, a resize step or direct setters, and an accepted dialog without
 * changes mostly ends without a step. Request::code works both ways: it can carry a value in and
 * an answer out. The plot size arithmetic stands apart in a function that works on a copy of the
 * settings.
 */
#include "shell/MPApplication.h"
#include "core/Geometry.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotWindowLink.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace
{

// The two minimum sides are in points, 72 to the inch, and keep a size of zero or less from
// collapsing the page or the axes.
enum { PieType = 6, PolarType = 8, MinAxisSide = 30, MinPageSide = 50 };

// The request points at the plot's live settings. A caller that wants a draft has to replace
// r.settings before running it, as callTextOptionsDialog does.
PlotOptionDialogs::Request request(Plot &plot, PlotOptionDialogs::Kind kind)
{
    PlotOptionDialogs::Request r;
    r.kind = kind;
    r.plot = &plot;
    r.settings = &plot.getPlotSettings();
    r.parent = plot.getPlotWindow();
    return r;
}

bool nearZero(double v)
{
    return std::fabs(v) < 1e-12;
}

// A rectangle scaled about the origin.
QRectF scaled(const QRectF &r, double sx, double sy)
{
    return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
}

// The page and plot rectangles that a plot size record asks for, from the
// dimensions now. Lengths of the record are hundredths of an inch.
PlotDimensions plotSizeDimensions(const PlotSettings &settings, const PlotOptionDialogs::PlotSizeRecord &rec,
                                  const bool flags[3])
{
    // dims refers into this copy, so work.getLoResAxis() reflects each change made to dims below
    // while the caller's settings stay as they are. The three steps run as page, axis size, axis
    // offset, because each one measures the axis that the step before it left.
    PlotSettings work = settings;
    PlotDimensions &dims = work.dimensions;
    const int type = settings.plotType;
    if (flags[2]) {
        const QRectF oldPort = dims.portRect;
        // Hundredths of an inch become points: 850 gives 612.
        double w = rec.pageSize.width() * 72 / 100;
        double h = rec.pageSize.height() * 72 / 100;
        // A side left at zero follows the other in the old proportions: a 600 by 400 page with
        // height 300 gets width 450. If both are zero, the minimum side applies.
        if (nearZero(w) && oldPort.height() > 0)
            w = h * oldPort.width() / oldPort.height();
        else if (nearZero(h) && oldPort.width() > 0)
            h = w * oldPort.height() / oldPort.width();
        w = std::max(w, double(MinPageSide));
        h = std::max(h, double(MinPageSide));
        // Pie and polar pages take their width from the height and ignore the width asked for; a
        // pie page 400 high becomes 500 wide.
        if (type == PieType)
            w = h + 100;
        else if (type == PolarType)
            w = h + 50;
        const QRectF page(0, 0, w, h);
        // The plot is mapped from the old page to the new one, so it keeps its relative place.
        // portRect is replaced afterwards because the mapping needs the old page.
        dims.plotRect = MapRect(dims.plotRect, oldPort, page);
        dims.portRect = page;
    }
    if (flags[1]) {
        const QRectF oldAxis = work.getLoResAxis();
        double w = rec.axisSize.width() * 72 / 100;
        double h = rec.axisSize.height() * 72 / 100;
        const QRectF plotRect = dims.plotRect;
        if (nearZero(w) && plotRect.height() > 0)
            w = h * plotRect.width() / plotRect.height();
        else if (nearZero(h) && plotRect.width() > 0)
            h = w * plotRect.height() / plotRect.width();
        w = std::max(w, double(MinAxisSide));
        h = std::max(h, double(MinAxisSide));
        // Pie and polar axes are square, with the height deciding.
        if (type == PieType || type == PolarType)
            w = h;
        // An axis without extent gives no scale factor, so the size request is then passed over.
        if (oldAxis.width() > 0 && oldAxis.height() > 0) {
            const double sx = w / oldAxis.width();
            const double sy = h / oldAxis.height();
            if (flags[2]) {
                // The page stays; the plot grows about the axis's corner.
                dims.plotRect = scaled(dims.plotRect, sx, sy);
                // Scaling about the origin moves the axis corner too. The second getLoResAxis()
                // call already sees the scaled plotRect, so the difference is the way back to the
                // old corner.
                const QPointF shift = oldAxis.topLeft() - work.getLoResAxis().topLeft();
                dims.plotRect.translate(shift);
            } else {
                // With no page size asked for, the page grows with the axis: an axis going from
                // 300 to 450 wide makes a 600 wide page 900. The page is held to its minimum
                // before the plot is mapped into it, so the plot fits the page really used.
                const QRectF oldPort = dims.portRect;
                QRectF page = scaled(oldPort, sx, sy);
                page.setWidth(std::max(page.width(), double(MinPageSide)));
                page.setHeight(std::max(page.height(), double(MinPageSide)));
                dims.plotRect = MapRect(dims.plotRect, oldPort, page);
                dims.portRect = page;
            }
        }
    }
    if (flags[0]) {
        const QPointF offset(rec.axisOffset.x() * 72 / 100, rec.axisOffset.y() * 72 / 100);
        // The move comes last and changes no size, so the corner ends where the record puts it
        // even after the page and axis steps.
        dims.plotRect.translate(offset - work.getLoResAxis().topLeft());
    }
    return dims;
}

} // namespace

// Static, so without an application object all plots share these three choices: axis origin, axis
// size and page size, in that order.
bool Plot::plotSizeFlags[3] = {false, false, false};

bool Plot::CallPlotOptionsDialog()
{
    PlotOptionDialogs::Request r = request(*this, PlotOptionDialogs::Kind::PlotOptions);
    return PlotOptionDialogs::run(r);
}

bool Plot::CallVariableSettingsDialog(int variable)
{
    PlotOptionDialogs::Request r = request(*this, PlotOptionDialogs::Kind::VariableSettings);
    r.code = variable;
    return PlotOptionDialogs::run(r);
}

bool Plot::CallErrorBarDialog()
{
    PlotOptionDialogs::Request r = request(*this, PlotOptionDialogs::Kind::ErrorBars);
    return PlotOptionDialogs::run(r);
}

// The dialog works on a copy of the settings and on one change mask per label kind. After
// acceptance the settings go in first, then the masks are applied to existing labels, then groups
// are recalculated or the plot is rebuilt.
bool Plot::callTextOptionsDialog()
{
    PlotSettings working = m_plotSettings;
    QVector<int> masks;
    PlotOptionDialogs::Request r = request(*this, PlotOptionDialogs::Kind::TextOptions);
    r.settings = &working;
    r.labelMasks = &masks;
    if (!PlotOptionDialogs::run(r))
        return false;
    const int rebuild = r.code;
    const bool anyMask = std::any_of(masks.cbegin(), masks.cend(), [](int m) { return m != 0; });
    // Accepting without a change must not leave an empty undo step behind.
    if (working == m_plotSettings && !anyMask && rebuild == 0)
        return true;
    // The macro joins the settings step and the label edits into one undo. It is closed further
    // down under the same condition, and no return may be added between the two.
    if (m_windowLink && m_windowLink->hasUndoSteps())
        m_windowLink->beginUndoMacro(MiscStrings::Misc548);
    // working is captured by value because the step can run again on redo, long after this method
    // has returned.
    pushStyleStateStep([this, working] {
        m_plotSettings = working;
        updateMasterPlotSettings();
    });
    applyTextOptionMasks(masks, working);
    if (anyMask || rebuild == 1)
        recalcAllGroups(1);
    // Answer 2 asks for a full rebuild; answer 1 was met above by recalculating the groups.
    if (rebuild == 2)
        emit rebuildThePlot(2, true, false, false, 0);
    if (m_windowLink && m_windowLink->hasUndoSteps())
        m_windowLink->endUndoMacro();
    else
        markPlotChanged(true);
    update();
    return true;
}

bool Plot::ValueLabelFormatDialog()
{
    LabelFormat format = m_plotSettings.valueLabelFormat;
    // The flag is cleared first and set again only for a date axis, so a number format does not
    // carry it.
    format.setIsRelativeTime(false);
    int dateFormat = 0;
    bool relative = false;
    const bool dates = isAxisDataTimeType(1, dateFormat, relative);
    if (dates)
        format.setIsRelativeTime(relative);
    PlotOptionDialogs::Request r =
        request(*this, dates ? PlotOptionDialogs::Kind::DateFormat : PlotOptionDialogs::Kind::NumberFormat);
    r.format = &format;
    r.relativeTime = dates && relative;
    if (!PlotOptionDialogs::run(r))
        return false;
    // The dialog edited a local copy; the plot is rebuilt only if the result differs from the
    // stored format.
    if (!(format == m_plotSettings.valueLabelFormat))
        pushStyleStateStep([this, format] {
            m_plotSettings.valueLabelFormat = format;
            updateMasterPlotSettings();
            emit rebuildThePlot(0, false, false, false, 0);
        });
    return true;
}

bool Plot::EqnLabelFormatDialog()
{
    LabelFormat format = m_plotSettings.fitLabelFormat;
    PlotOptionDialogs::Request r = request(*this, PlotOptionDialogs::Kind::NumberFormat);
    r.format = &format;
    if (!PlotOptionDialogs::run(r))
        return false;
    // Same pattern as the value label format, but for the labels of fitted curves, and the rebuild
    // is asked for with other arguments.
    if (!(format == m_plotSettings.fitLabelFormat))
        pushStyleStateStep([this, format] {
            m_plotSettings.fitLabelFormat = format;
            updateMasterPlotSettings();
            emit rebuildThePlot(0, true, false, false, 0);
        });
    return true;
}

bool Plot::PlotSizeDialog()
{
    MPApplication *app = MPApplication::instance();
    // Remembered because the orientation can change while the dialog is open; a difference at the
    // end is announced to the application even when no size flag is set.
    const auto orientation = app ? app->getPageSetup(0).getOrientation() : QPageLayout::Portrait;
    // The application keeps the three choices between uses; without one the
    // canvas does.
    bool *kept[3] = {&plotSizeFlags[0], &plotSizeFlags[1], &plotSizeFlags[2]};
    if (app) {
        MiscSettings &misc = app->miscSettings();
        kept[0] = &misc.plotSizeAxisOrigin;
        kept[1] = &misc.plotSizeAxisSize;
        kept[2] = &misc.plotSizeFrameSize;
    }
    PlotOptionDialogs::PlotSizeRecord rec;
    rec.setAxisOffset = *kept[0];
    rec.setAxisSize = *kept[1];
    rec.setPageSize = *kept[2];
    const QRectF axis = m_plotSettings.getLoResAxis();
    const QRectF &port = m_plotSettings.dimensions.portRect;
    // The reverse of the conversion in plotSizeDimensions, so 612 points are shown as 850
    // hundredths of an inch and come back as 612.
    rec.axisOffset = axis.topLeft() * 100 / 72;
    rec.axisSize = axis.size() * 100 / 72;
    rec.pageSize = port.size() * 100 / 72;
    PlotOptionDialogs::Request r = request(*this, PlotOptionDialogs::Kind::PlotSize);
    r.plotSize = &rec;
    if (!PlotOptionDialogs::run(r))
        return false;
    const bool flags[3] = {rec.setAxisOffset, rec.setAxisSize, rec.setPageSize};
    // The ticks are kept for the next use on acceptance alone; a cancelled dialog leaves the old
    // ones.
    for (int i = 0; i < 3; ++i)
        *kept[i] = flags[i];
    if (flags[0] || flags[1] || flags[2]) {
        // The whole change is one page-resize step, so that one undo puts
        // page and plot back.
        const PlotDimensions oldDims = m_plotSettings.dimensions;
        const PlotDimensions newDims = plotSizeDimensions(m_plotSettings, rec, flags);
        if (m_windowLink)
            m_windowLink->buildResizePlot(oldDims, newDims);
        else
            doResizePlot(newDims, true);
    }
    if (app && app->getPageSetup(0).getOrientation() != orientation)
        emit app->sendPlotUpdate();
    return true;
}

bool Plot::ShowPlotViewDialog()
{
    // Zoom is read from and written to the window only when it has a scale control; otherwise the
    // canvas resolution is used for both.
    PlotWindowLink *window = m_windowLink && m_windowLink->hasPlotScaleControl() ? m_windowLink : nullptr;
    PlotOptionDialogs::Request r = request(*this, PlotOptionDialogs::Kind::PlotView);
    // 72 dpi is 100 percent, so a resolution of 144 shows as 200, and an answer of 150 gives 108
    // dpi below.
    r.code = qRound(window ? window->getPlotZoom() : m_resolution * 100 / 72);
    if (!PlotOptionDialogs::run(r))
        return false;
    // The answer is held to 25 to 1000 percent whatever the dialog returned.
    const int percent = std::clamp(r.code, 25, 1000);
    const double dpi = percent * 72.0 / 100;
    if (window)
        window->setPlotScaleControlDPI(dpi);
    else
        ChangePlotResolution(dpi);
    return true;
}

bool Plot::RulerGridDialog()
{
    MPApplication *app = MPApplication::instance();
    // The dialog changes these local flags, so cancelling leaves rulers, grid and units alone. The
    // unit belongs to the application and is dropped when there is none.
    bool rulers = m_showRulers;
    bool grid = m_showGrid;
    bool metric = app && app->isMetricUnits();
    PlotOptionDialogs::Request r = request(*this, PlotOptionDialogs::Kind::RulerGrid);
    r.showRulers = &rulers;
    r.showGrid = &grid;
    r.metric = &metric;
    if (!PlotOptionDialogs::run(r))
        return false;
    setShowGrid(grid);
    setShowRulers(rulers);
    if (app)
        app->setEnglishOrMetric(metric);
    updateMasterPlotSettings();
    update();
    return true;
}

bool Plot::saveLayoutDialog()
{
    PlotDefaults defaults = m_plotDefaults;
    const int row = defaultsRow(m_plotSettings.plotType);
    PlotOptionDialogs::Request r = request(*this, PlotOptionDialogs::Kind::SaveLayout);
    r.defaults = &defaults;
    // code takes the row of this plot type in and brings the answer out, where 1 means rebuild
    // now; row keeps the original number for the update below.
    r.code = row;
    if (!PlotOptionDialogs::run(r))
        return false;
    const bool rebuild = r.code == 1;
    if (MPApplication *app = MPApplication::instance()) {
        QVector<PlotDefaults> &rows = app->plotLayoutDefaults();
        if (row >= 0 && row < rows.size()) {
            // A new vector of rows: assigning into the shared one trips a
            // false store-overflow warning of the compiler.
            QVector<PlotDefaults> changed;
            changed.reserve(rows.size());
            for (int i = 0; i < rows.size(); ++i)
                changed.append(i == row ? defaults : rows.at(i));
            rows.swap(changed);
        }
        app->setStyleFileModified(true);
    }
    if (!rebuild) {
        // Saving the layout changes the style alone: the plot's record now
        // describes the layout it already has, which is no edit of the plot.
        m_plotDefaults = defaults;
        return true;
    }
    // The style step rebuilds on undo and redo; a dialog that asked for no
    // rebuild still gets the new layout from the next one.
    pushStyleStateStep([this, defaults, rebuild] {
        m_plotDefaults = defaults;
        if (rebuild)
            emit rebuildThePlot(1, true, false, false, 2);
    });
    return true;
}

void Plot::doRemoveCurveFit(int varId)
{
    // -1 stands for no variable. Without a fit on the variable nothing is deleted and no rebuild
    // is asked for.
    if (varId == -1 || !varCurveFitHere(short(varId)))
        return;
    varCurveFitDelete(short(varId), true);
    emit rebuildThePlot(0, false, false, false, 0);
}
