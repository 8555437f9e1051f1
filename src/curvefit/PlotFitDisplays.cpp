// The equation labels and coefficient tables that show a plot's fits, the
// links between fits and their displays, and the recalculation of fits.

#include "curvefit/PlotFitDisplays.h"

#include "core/Accessors.h"
#include "curvefit/FitCurves.h"
#include "curvefit/GeneralFitCompiler.h"
#include "plot/settings/GeneralFitTable.h"
#include "curvefit/PlotFitWalk.h"
#include "plot/canvas/FitLabelGroup.h"
#include "plot/canvas/OrderListWalk.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/TableObject.h"
#include "plot/windows/PlotWindow.h"
#include "resources/MiscStrings.h"
#include "richtext/MPTableForms.h"

#include <QApplication>

#include <algorithm>

using FitLabelGroup::fitLabelGroup;
using PlotFitWalk::forEachVariableColumn;
using PlotFitWalk::MaxFitVariables;

namespace
{

// The mark a rebuild sets on the generated texts it is about to replace.
enum { MarkedLabelFlag = 0x2, EquationAttributes = 4, FitTableDrop = 24, FitTableGap = 4 };

// Decides what a fit's displayId means: for these kinds it is an object slot holding a table, for
// the others an index into the labels. Code that follows a displayId has to ask this first, as the
// same number is valid in both stores.
bool isTableKind(int kind)
{
    return kind == RegInfo::Polynomial || RegInfo::isGenFitType(kind);
}

// Null unless the slot holds a table still marked as a fit table. A displayId whose slot has since
// gone to another object, or whose table has lost the mark, thus finds nothing.
const TableObject *fitTableAt(const Plot &plot, int slot)
{
    const QVector<PlotObject> &objects = plot.getObjects();
    if (slot < 0 || slot >= objects.size() || objects.at(slot).getType() != TableObjectType)
        return nullptr;
    const auto *table = static_cast<const TableObject *>(objects.at(slot).getObject());
    return table && table->getTable().isCurveFitTable() ? table : nullptr;
}

// The order-list entry that holds an object slot, or -1.
int entryOfObject(const Plot &plot, int slot)
{
    // The search starts at entry 1, so a found entry is above 0 and callers may test for that.
    const QVector<PListObject> &list = plot.getOrderList();
    for (int e = 1; e < list.size(); ++e)
        if (!list.at(e).isEmpty() && list.at(e).kind == PListObject::ObjectKind && list.at(e).index == slot)
            return e;
    return -1;
}

const GeneralFitTable &libraryOf(const Plot &plot)
{
    // Static, because a reference to it is returned and must stay valid after the call.
    static const GeneralFitTable none;
    const auto *window = qobject_cast<const PlotWindow *>(plot.getPlotWindow());
    return window ? window->getGeneralFitTable() : none;
}

// Where a new fit table of the rectangle's size goes: at the rectangle, or
// further down, below every shown label and fit table it would cover (the
// equation label of an earlier fit, the legend), so that none is drawn over.
QPointF clearOfLabels(const Plot &plot, QRectF place)
{
    // The place moves straight down and keeps its x. A table at top 100 that meets a frame
    // reaching from 120 to 160 goes to 164, the frame's bottom plus the gap, and is then tested
    // against all frames again, since it may now cover another.
    QVector<QRectF> taken;
    const QVector<PListObject> &list = plot.getOrderList();
    for (int e = 1; e < list.size(); ++e) {
        const PListObject &item = list.at(e);
        if (item.isEmpty() || !item.isVisible())
            continue;
        if (item.kind == PListObject::LabelKind || (item.kind == PListObject::ObjectKind && fitTableAt(plot, item.index)))
            taken.append(plot.getListItemFrame(e, 0, false));
    }
    // Each step passes the lowest of the frames hit, so the walk ends after
    // at most one step per frame.
    for (int step = 0; step <= taken.size(); ++step) {
        double below = place.top();
        for (const QRectF &frame : qAsConst(taken))
            if (frame.isValid() && frame.intersects(place))
                below = std::max(below, frame.bottom() + FitTableGap);
        if (below == place.top())
            break;
        place.moveTop(below);
    }
    return place.topLeft();
}

} // namespace

// Finds or creates the group that takes the equation labels, and the frame below which place
// stacks new ones. When the group exists but the lookup finds no member, the default frame stays.
FitLabelPlacer::FitLabelPlacer(Plot &p, const PlotSettings &s) : plot(p), settings(s)
{
    frame = QRectF(DefaultX, DefaultY, DefaultWidth, DefaultHeight);
    group = fitLabelGroup(plot);
    if (group > 0) {
        if (plot.findNthObjectOfType(group, 0, -1, 1) > 0) {
            plot.calcGroupFrame(group);
            QRectF low = plot.getListItemFrame(group, 4, false);
            // Cutting 36 off the left edge moves the centre, where place puts new labels, 18 to
            // the right in these units.
            low.adjust(36, 0, 0, 0);
            frame = plot.MapRectLowToRef(low);
        }
        return;
    }
    // Without a valid plot group the new group is added with -1 as its next entry.
    const int plotGroup = plot.findPlotGroupIndex();
    const int next = plot.isValidOrderListIndex(plotGroup) ? plot.getOrderList().at(plotGroup).next : -1;
    group = plot.AddGroup(plotGroup, next, GroupObject::FitEquationGroup, -1);
}

// The stored id counts just when that label is in use, is an equation and carries this variable's
// number. A slot since reused for another text gives -1, and place then makes a new label instead
// of overwriting that text.
int FitLabelPlacer::fitLabel(const Plot &plot, const RegInfo &fit, int variable)
{
    const QVector<PlotLabel> &labels = plot.getLabels();
    const int id = fit.displayId;
    if (id < 0 || id >= labels.size())
        return -1;
    const PlotLabel &label = labels.at(id);
    return !label.isFree() && label.kind == PlotLabel::EquationKind && label.labelId == variable ? id : -1;
}

// Returns the label's index, which fits the displayId of a fit shown as a label, or -1 when no
// label could be made.
int FitLabelPlacer::place(const RegInfo &fit, int variable, const QString &text)
{
    QVector<PlotLabel> &labels = plot.getLabels();
    int id = fitLabel(plot, fit, variable);
    if (id >= 0) {
        // Refreshed where the user left it; no longer marked for removal.
        labels[id].setText(text);
        labels[id].flags = short(labels[id].flags & ~MarkedLabelFlag);
    } else {
        // Counted before use, so the first new label lies one LabelStep below the frame and the
        // second two. Refreshed labels are not counted, as they keep their place.
        ++made;
        const QPointF at(frame.x() + frame.width() / 2, frame.y() + frame.height() + LabelStep * made);
        id = plot.addLbl(settings, text, at, -1, EquationAttributes, PlotLabel::EquationKind);
        // A label without an entry in the order list would be in use but belong to no group, so a
        // failed insertion frees it again.
        if (id >= 0 && plot.InsertObjectToOrderList(group, -1, id, PListObject::LabelKind, -1) < 0) {
            labels[id].clearLabel();
            id = -1;
        }
        if (id < 0)
            return -1;
    }
    // Set on both paths: fitLabel compares this number when it looks for the label at the next
    // refresh.
    labels[id].labelId = short(variable);
    if (settings.labelOptions.linkTextToVariableColor && variable >= 0 && variable < settings.variables.size())
        labels[id].setFontColor(settings.variables.at(variable).main.lineColor);
    return id;
}

// Returns the object slot of the fit's table, for use as its displayId, or -1 when the text gives
// an empty table or the object cannot be added. A table already shown is refilled in place;
// otherwise a new one is styled and placed.
int Plot::doCoeffToPlotTable(const PlotSettings &settings, const RegInfo &fit, const LabelFormat &format,
                             int variableIndex)
{
    // A fit read from a file knows its parameters only once compiled.
    if (auto *window = qobject_cast<PlotWindow *>(getPlotWindow()); window && fit.isGenFitType()
        && window->getGeneralFitTable().isValidFitId(fit.getGenFitId()))
        ensureGeneralFitCompiled(nullptr, window->getGeneralFitTable().getFitFromId(fit.getGenFitId()));
    const QString text = coeff_to_text(fit, libraryOf(*this), format, GetMiscString(MiscStrings::Misc742),
                                       settings.fitOptions.isRSquared(), true);
    const TableObject *existing = fitTableAt(*this, fit.displayId);
    // A table that no order-list entry holds is treated as absent, and a new one is made.
    const int existingEntry = existing ? entryOfObject(*this, fit.displayId) : -1;
    if (existingEntry < 0)
        existing = nullptr;
    MPTableDefaults defaults;
    if (existing) {
        // The new contents take over the styles of the table they replace; the settings below
        // apply to a first table only.
        defaults = existing->getTable().getTableDefaults();
    } else {
        const LAttributes attributes = settings.labelAttributes.size() > EquationAttributes
                                           ? settings.labelAttributes.at(EquationAttributes)
                                           : LAttributes();
        // A table takes the variable's fit line colour when linked, where an equation label takes
        // its main line colour. An index outside the variables falls back to the attributes'
        // colour.
        const bool linked = settings.labelOptions.linkTextToVariableColor;
        const int colour = linked && variableIndex >= 0 && variableIndex < settings.variables.size()
                               ? settings.variables.at(variableIndex).fit.lineColor
                               : attributes.color;
        // The style shared by the corner, first row, first column and body; each is copied from it
        // and then changed where it differs.
        MPTableCellStyle base;
        if (!attributes.family.isEmpty())
            base.textFont = attributes.family;
        base.textSize = attributes.size;
        base.textColor = colour;
        base.textAlignment = 2;
        base.hLineStyle = 4;
        base.hLineColor = colour;
        base.vLineStyle = 1;
        base.vLineColor = colour;
        defaults.topLeftCellStyle = base;
        defaults.topLeftCellStyle.textAlignment = 3;
        defaults.firstRowStyle = base;
        defaults.firstColumnStyle = base;
        defaults.firstColumnStyle.hLineStyle = 2;
        defaults.firstColumnStyle.vLineStyle = 4;
        defaults.bodyCellStyle = base;
        defaults.bodyCellStyle.hLineStyle = 2;
        defaults.bodyCellStyle.vLineStyle = 3;
        defaults.frameStyle = MPTableFrameStyle(6, colour);
    }
    MPTable table = textToMPTable(text, defaults, false);
    // The mark has to be set on the new table before it replaces the old one, since fitTableAt
    // finds fit tables by it.
    table.setCurveFitTable(true);
    if (table.isEmpty())
        return -1;
    if (existing) {
        // Kept where it stands, with its attributes; the new table carries no
        // old mark, so the rebuild keeps it.
        TableObject *object = static_cast<TableObject *>(m_objects[fit.displayId].getObject());
        object->getTable() = table;
        recalcTableFrame(existingEntry, 72);
        return fit.displayId;
    }
    const QRectF axis = settings.getLoResAxis();
    // Counts the fit tables on show to stagger a new one: with two present it starts 48 below the
    // top of the axis area, centred across it. clearOfLabels then moves it further down if
    // something is in the way.
    int tables = 0;
    for (int slot = 0; slot < m_objects.size(); ++slot)
        if (fitTableAt(*this, slot) && entryOfObject(*this, slot) > 0)
            ++tables;
    const QRectF size = table.calcTableFrame(TableLabelOptions(settings.labelOptions), 72, 1, nullptr);
    const QPointF corner = clearOfLabels(*this, QRectF(QPointF(axis.x() + axis.width() / 2 - size.width() / 2,
                                                               axis.y() + FitTableDrop * tables),
                                                       size.size()));
    PlotObject holder(new TableObject(MapPtLowToRef(corner), table, Attributes()));
    const int entry = doAddObject(holder, 1, -1, -1, false);
    if (entry < 0 || !isValidOrderListIndex(entry))
        return -1;
    recalcTableFrame(entry, 72);
    // doAddObject gives an order-list entry, but a displayId is an object slot, so the entry is
    // translated.
    return m_orderList.at(entry).index;
}

// Deletes the entry of one fit table wherever it lies below the group, going down into nested
// groups. Does nothing when the slot holds no fit table.
void Plot::clearCurveFitTables(int group, int objectSlot)
{
    QVector<int> walking;
    // A std::function, so that the lambda can call itself by name for nested groups.
    std::function<bool(int)> search = [&](int g) {
        bool done = false;
        OrderListWalk::walkMembers(m_orderList, getGroupObject(g), g, walking, [&](int member) {
            const PListObject &item = m_orderList.at(member);
            if (item.kind == PListObject::ObjectKind && item.index == objectSlot && fitTableAt(*this, objectSlot)) {
                // Unmarked before the deletion, so that the object is no longer a fit table by the
                // time its entry goes, as clearCurveFitLabels does with a label's kind.
                static_cast<TableObject *>(m_objects[objectSlot].getObject())->getTable().setCurveFitTable(false);
                DeleteOrderListItem(member);
                done = true;
            } else if (isValidGroupIndex(member)) {
                done = search(member);
            }
            // Ends the walk at every level once the entry is deleted, because the deletion changes
            // the list being walked.
            return !done;
        });
        return done;
    };
    search(group);
}

// Removes the display of one fit from the plot, reading displayId as a slot or a label index by
// kind. The fit itself is not touched here and keeps its displayId; clearRegId resets that.
void Plot::clearCurveFitLabels(int kind, int displayId)
{
    if (isTableKind(kind)) {
        clearCurveFitTables(1, displayId);
    } else {
        const int group = fitLabelGroup(*this);
        int found = -1;
        // The walk just notes the member. Deleting it inside the walk would change the chain being
        // followed.
        if (group > 0)
            OrderListWalk::walkChain(m_orderList, getGroupIndex(group), [&](int member) {
                const PListObject &item = m_orderList.at(member);
                if (item.kind == PListObject::LabelKind && item.index == displayId && displayId >= 0 &&
                    displayId < m_labels.size() && !m_labels.at(displayId).isFree())
                    found = member;
                return found < 0;
            });
        if (found > 0) {
            // No longer a fit's label, so erasing it detaches no fit.
            m_labels[displayId].kind = PlotLabel::StandardKind;
            m_labels[displayId].labelId = -1;
            DeleteOrderListItem(found);
        }
    }
    markPlotChanged(true);
    update();
}

// The opposite direction to clearCurveFitLabels: given a display, it makes the fit that points to
// it forget it. The table flag is needed because label 3 and object 3 are different displays with
// the same number.
void Plot::clearRegId(int slot, bool table)
{
    if (slot < 0)
        return;
    bool found = false;
    forEachVariableColumn(m_plotSelection, m_plotSettings.plotType, false, false, -1,
                          [&](DataWindow &window, int column) {
                              for (RegInfo &fit : window.getCurveFitList(column)) {
                                  // The return leaves this column alone; the columns after it are
                                  // still visited and stop here at their first fit.
                                  if (found)
                                      return;
                                  if (fit.displayId == slot && isTableKind(fit.type) == table) {
                                      fit.displayId = -1;
                                      found = true;
                                  }
                              }
                          });
}

void Plot::doClearEmptyFits(int kind)
{
    forEachVariableColumn(m_plotSelection, m_plotSettings.plotType, true, true, MaxFitVariables,
                          [&](DataWindow &window, int column) {
                              // Deleting a fit shifts the ones behind it, so the search starts
                              // afresh after each deletion until it finds none.
                              for (int f = window.findCurveFitOfType(column, kind, true); f >= 0;
                                   f = window.findCurveFitOfType(column, kind, true))
                                  window.deleteColumnCurveFit(column, f, true);
                          });
}

// There is no separate dirty flag: a fit without points is what doRecalcDirtyCurveFits takes as
// due. A kind of -1 marks fits of every kind.
void Plot::doMarkCurveFitDirty(int kind)
{
    forEachVariableColumn(m_plotSelection, m_plotSettings.plotType, true, true, MaxFitVariables,
                          [&](DataWindow &window, int column) {
                              for (RegInfo &fit : window.getCurveFitList(column))
                                  if (kind == -1 || fit.type == kind)
                                      fit.clearAllPts();
                          });
}

// Works in two stages: the first collects which kinds have a fit without a complete curve, the
// second runs the builder once per such kind over the whole selection. With clearAll the points
// are dropped first, so that every fit counts as due except general fits missing from the library.
void Plot::doRecalcDirtyCurveFits(bool clearAll)
{
    bool dirty[RegInfo::LastGeneralFit + 1] = {};
    bool any = false;
    const GeneralFitTable &library = libraryOf(*this);
    forEachVariableColumn(m_plotSelection, m_plotSettings.plotType, true, true, -1, [&](DataWindow &window, int column) {
        QVector<RegInfo> &fits = window.getCurveFitList(column);
        // Kinds no driver computes, as a damaged file may hold, go.
        for (int f = fits.size() - 1; f >= 0; --f) {
            const int kind = fits.at(f).type;
            if (kind < RegInfo::Linear || kind > RegInfo::LastGeneralFit || kind == 7)
                window.deleteColumnCurveFit(column, f, true);
        }
        for (RegInfo &fit : fits) {
            // A general fit the library no longer knows keeps its curve.
            if (fit.isGenFitType() && !library.isValidFitId(fit.getGenFitId()))
                continue;
            if (clearAll)
                fit.clearAllPts();
            // Also due when the stored count and the point arrays disagree, so a curve with 100
            // announced points and 80 x values is computed anew.
            if (fit.pointCount == 0 || fit.xPoints.size() != fit.pointCount || fit.yPoints.size() != fit.pointCount) {
                dirty[fit.type] = true;
                any = true;
            }
        }
    });
    if (!any)
        return;
    PlotSettings &s = m_plotSettings;
    PlotSelection &sel = m_plotSelection;
    bool failed = false;
    for (int kind : {RegInfo::Linear, RegInfo::Polynomial, RegInfo::Power, RegInfo::Exponential, RegInfo::Logarithmic})
        if (dirty[kind])
            failed = buildLeastSquaredFit(s, sel, kind) || failed;
    if (dirty[RegInfo::Weighted])
        failed = buildLowessFit(s, sel) || failed;
    for (int kind : {RegInfo::CubicSpline, RegInfo::Smooth, RegInfo::Interpolate})
        if (dirty[kind])
            failed = buildSplineFitFit(s, sel, kind) || failed;
    // General fits whose id the library no longer knows keep what they hold.
    for (int kind = RegInfo::FirstGeneralFit; kind <= RegInfo::LastGeneralFit; ++kind)
        if (dirty[kind])
            failed = buildGeneralFit(s, sel, kind) || failed;
    // A failed builder may leave fits without a curve, and these are removed for every kind, not
    // just the failing one.
    if (failed)
        doClearEmptyFits(-1);
}

// Closes a refresh: place has taken the mark off the labels it refreshed, so texts still marked
// belong to no current fit and go. Run before the labels are refreshed, it would remove those as
// well.
void Plot::clearUnrefreshedFitDisplays()
{
    const int group = fitLabelGroup(*this);
    if (group > 0) {
        clearMarkedText(group);
        // An emptied group goes too; the next FitLabelPlacer creates one when it finds none.
        if (isGroupEmpty(group))
            DeleteOrderListItem(group);
    }
    clearOldFitTables(1);
    // Fits whose display went forget it.
    forEachVariableColumn(m_plotSelection, m_plotSettings.plotType, true, true, -1, [&](DataWindow &window, int column) {
        for (RegInfo &fit : window.getCurveFitList(column)) {
            if (fit.displayId < 0)
                continue;
            // A table counts as shown when it is still a fit table and has an order-list entry, a
            // label when its slot is in use. Forgetting the others keeps a later object in the
            // same slot from being taken for the fit's display.
            const bool shown = isTableKind(fit.type)
                                   ? fitTableAt(*this, fit.displayId) && entryOfObject(*this, fit.displayId) > 0
                                   : fit.displayId < m_labels.size() && !m_labels.at(fit.displayId).isFree();
            if (!shown)
                fit.displayId = -1;
        }
    });
}
