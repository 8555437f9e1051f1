/*
 * Creates, measures and finds the text labels of a plot and writes its axis titles. A label lives
 * in a slot of m_labels and is tied to a group by an entry of m_orderList, so some methods hand
 * out label indexes and others order list entries; the two must not be mixed. buildAxisTitles
 * picks texts through findVName and places them through hAddLbl, which maps the point and calls
 * addLbl before it files the label. The label finders return -1 when nothing matches.
 */
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "core/Geometry.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/settings/PlotTypes.h"

namespace
{

// Kinds 0, 4 and 6 take the plot's own text attributes, the others those
// the builders give generated labels.
LAttributes labelAttributesFor(const PlotSettings &settings, int index)
{
    const bool own = index == 0 || index == 4 || index == 6;
    const QVector<LAttributes> &list = own || settings.buildLabelAttributes.isEmpty()
                                           ? settings.labelAttributes
                                           : settings.buildLabelAttributes;
    // An index outside the list yields default attributes that still carry the requested kind, so
    // callers need no range check.
    if (index >= 0 && index < list.size())
        return list.at(index);
    LAttributes fallback;
    fallback.kind = short(index);
    return fallback;
}

// Rotation -1 keeps the rotation of the attributes.
LAttributes labelAttributesFor(const PlotSettings &settings, int index, short rotation)
{
    LAttributes attributes = labelAttributesFor(settings, index);
    if (rotation != -1)
        attributes.rotation = rotation;
    return attributes;
}

PlotLabel labelWith(const LAttributes &attributes, const QString &text, const QPointF &position, short kind)
{
    PlotLabel label;
    label.init();
    label.kind = kind;
    label.label.addText(text);
    label.setLabelAttributes(attributes, 2);
    label.position = position;
    return label;
}

bool isLegendKind(int kind)
{
    return kind == PlotLabel::LegendKind || kind == PlotLabel::Y2LegendKind;
}

} // namespace

// The position is stored as given, without mapping. Returns the index in m_labels, or -1 when
// nextPlotLabel yields no slot.
int Plot::addLbl(const PlotSettings &settings, const QString &text, const QPointF &position, short rotation,
                 short attributeIndex, short kind)
{
    const int index = nextPlotLabel();
    if (index < 0)
        return -1;
    m_labels[index] = makeLabel(settings, text, position, rotation, attributeIndex, kind);
    m_labels[index].flags = 0;
    return index;
}

PlotLabel Plot::makeLabel(const PlotSettings &settings, const QString &text, const QPointF &position, short rotation,
                          short attributeIndex, short kind)
{
    return labelWith(labelAttributesFor(settings, attributeIndex, rotation), text, position, kind);
}

// Measures the label hAddLbl would place for the same arguments, without taking a slot for it.
QRectF Plot::hLabelFrame(const PlotSettings &settings, const QString &text, double x, double y, short rotation,
                         short attributeIndex, short kind) const
{
    const QPointF point =
        MapPoint(QPointF(x, y), settings.dimensions.getHiResPlot(), settings.dimensions.getRefRect());
    const LAttributes attributes = labelAttributesFor(settings, attributeIndex, rotation);
    // The key has to hold what the frame depends on: with an input left out, find would return the
    // frame of a different label.
    const LabelFrameCache::Key key =
        LabelFrameCache::keyOf(getMappingStamp(), text, attributes, kind, point, m_plotSettings.labelOptions);
    if (const QRectF *kept = m_labelFrames.find(key))
        return *kept;
    const PlotLabel label = labelWith(attributes, text, point, kind);
    const QRectF frame = label.lowFrame(this, 0);
    // A label with a symbol reads the plot's variables as well: it is
    // measured each time.
    if (!label.labelHasSymbol())
        m_labelFrames.keep(key, frame);
    return frame;
}

int Plot::addLbl(const PlotSettings &settings, const QString &text, double x, double y, short rotation,
                 short attributeIndex, short kind)
{
    return addLbl(settings, text, QPointF(x, y), rotation, attributeIndex, kind);
}

// Takes a point in high resolution plot coordinates and stores it in reference coordinates.
// Returns the entry in m_orderList, not the label index, or -1 on failure.
int Plot::hAddLbl(const PlotSettings &settings, const QString &text, int group, double x, double y, short rotation,
                  short attributeIndex, short kind)
{
    // A missing group is refused rather than filed under the root.
    if (group < 0 || !isValidGroupIndex(group))
        return -1;
    const QPointF point =
        MapPoint(QPointF(x, y), settings.dimensions.getHiResPlot(), settings.dimensions.getRefRect());
    const int index = addLbl(settings, text, point, rotation, attributeIndex, kind);
    if (index < 0)
        return -1;
    const int entry = InsertObjectToOrderList(group, -1, index, PListObject::LabelKind, -1);
    // Without an entry the label would stay in m_labels outside the group, so the slot is cleared
    // again.
    if (entry < 0) {
        m_labels[index].clearLabel();
        return -1;
    }
    return entry;
}

// Returns the index in m_labels of label number n, counted from 0, among those of one kind. Legend
// labels are counted through their group, the others in the order of their slots.
int Plot::findLbl(int kind, int n) const
{
    if (isLegendKind(kind)) {
        const int group = findNthObjectOfType(1, GroupObjectType, kind == PlotLabel::LegendKind ? GroupObject::LegendGroup : GroupObject::SecondLegendGroup, 1);
        if (group <= 0)
            return -1;
        // The count passed here starts at 1. An object that is not a label gives -1 rather than a
        // search for the next one.
        const int entry = findNthObjectOfType(group, 0, -1, n + 1);
        if (!isValidOrderListIndex(entry) || m_orderList.at(entry).kind != PListObject::LabelKind)
            return -1;
        const int index = m_orderList.at(entry).index;
        return index >= 0 && index < m_labels.size() ? index : -1;
    }
    int seen = 0;
    for (int i = 0; i < m_labels.size(); ++i) {
        const PlotLabel &label = m_labels.at(i);
        if (label.isFree() || label.kind != kind)
            continue;
        if (seen++ == n)
            return i;
    }
    return -1;
}

int Plot::findLblById(int kind, short id) const
{
    for (int i = 0; i < m_labels.size(); ++i) {
        const PlotLabel &label = m_labels.at(i);
        if (label.isFree() || label.kind != kind)
            continue;
        short own = label.labelId;
        // Negative legend ids are compared 99 higher: a stored -97 answers to id 2.
        if (isLegendKind(kind) && own < 0)
            own = short(own + 99);
        if (own == id)
            return i;
    }
    return -1;
}

// Returns the name of the n-th column, counted from 1, that fits the role. Roles 1 to 3 leave out
// the first column of each group and differ in the Y2 test; roles 4 and 5 look at that first
// column and differ in the X2 test. No match gives an empty string.
QString Plot::findVName(const PlotSelection &selection, int n, int role) const
{
    int seen = 0;
    for (int g = 0; g < selection.groupCount(); ++g) {
        for (int c = 0; c < selection.columnCount(g); ++c) {
            bool counts = false;
            switch (role) {
            case 0: counts = true; break;
            case 1: counts = c != 0; break;
            case 2: counts = c != 0 && !selection.isY2(g, c); break;
            case 3: counts = c != 0 && selection.isY2(g, c); break;
            case 4: counts = c == 0 && !selection.isX2(g); break;
            case 5: counts = c == 0 && selection.isX2(g); break;
            default: break;
            }
            if (!counts || ++seen != n)
                continue;
            const MPApplication *app = MPApplication::instance();
            const DataWindow *window = app ? GetDataWindowFromId(selection.m_dataWindowId[g]) : nullptr;
            const int column = selection.m_columns[g][c];
            // A match without a window or a valid column ends the search with an empty name; later
            // columns are not tried in its place.
            if (!window || !window->checkColumnIndex(column))
                return QString();
            return window->getColumnName(column);
        }
    }
    return QString();
}

// Titles are labels of group 1 told apart by id: 126 for Y, 127 for the second Y, 125 for X and
// 124 for the second X. Pie and text plots get none.
void Plot::buildAxisTitles(const PlotSelection &selection, const PlotSettings &settings)
{
    using namespace PlotTypes;
    const int type = settings.plotType;
    if (type == Pie || type == Text)
        return;
    const PlotRefs &refs = m_plotDefaults.refs;
    const bool swapped = settings.CheckAxisSwap();
    // The title positions are reference coordinates, while hAddLbl expects high resolution ones
    // and maps them back, hence the mapping here.
    const auto add = [&](const QString &text, const QPointF &refPoint, short rotation, short id) {
        const QPointF p =
            MapPoint(refPoint, settings.dimensions.getRefRect(), settings.dimensions.getHiResPlot());
        const int entry = hAddLbl(settings, text, 1, p.x(), p.y(), rotation, 0, PlotLabel::StandardKind);
        if (entry < 0)
            return;
        PlotLabel &label = m_labels[m_orderList.at(entry).index];
        label.justification = LAttributes::Centred;
        label.labelId = id;
    };

    QString yText;
    switch (type) {
    case Histogram: yText = GetMiscString(MiscStrings::Misc711); break;
    case Box:
    case Percentile:
    case Dot:
    case SummaryColumn: yText = GetMiscString(MiscStrings::Misc712); break;
    case Probability: yText = findVName(selection, 1, 0); break;
    case DoubleY:
    case DoubleXY:
    case DoubleYColumn:
    case DoubleYBar:
    case Bubble: yText = findVName(selection, 1, 2); break;
    case Line: case Scatter: case Polar: case StackColumn: case Column: case XYProbability: case HorizontalBar:
    case StackBar: case HighLow: case DoubleX: case Step: case Function: case FloatingColumn: case FloatingBar:
    case Fill: yText = findVName(selection, 1, 1); break;
    default: yText = GetMiscString(MiscStrings::Misc714); break;
    }
    // With swapped axes the Y title goes to the bottom with rotation 0 instead of to the left with
    // rotation 1; the X title below does the reverse.
    add(yText, swapped ? refs.bottomTitlePos : refs.leftTitlePos, swapped ? 0 : 1, 126);

    if (type == DoubleY || type == DoubleXY || type == DoubleYColumn)
        add(findVName(selection, 1, 3), refs.rightTitlePos, 3, 127);
    else if (type == DoubleYBar)
        add(findVName(selection, 1, 3), refs.topTitlePos, 0, 127);

    if (type == Polar)
        return;
    QString xText;
    switch (type) {
    case Line: case Scatter: case DoubleY: case StackColumn: case Column: case HorizontalBar: case StackBar:
    case HighLow: case Step: case Function: case DoubleYColumn: case DoubleYBar: case FloatingColumn:
    case FloatingBar: case Fill: case Bubble: xText = findVName(selection, 1, 0); break;
    case Histogram: xText = GetMiscString(MiscStrings::Misc712); break;
    case Probability:
    case XYProbability: xText = GetMiscString(MiscStrings::Misc713); break;
    case DoubleX:
    case DoubleXY: xText = findVName(selection, 1, 4); break;
    // Box, percentile, dot and summary plots reach this and still get an X title label, holding
    // one blank, that can be found by its id.
    default: xText = QStringLiteral(" "); break;
    }
    add(xText, swapped ? refs.leftTitlePos : refs.bottomTitlePos, swapped ? 1 : 0, 125);
    if (type == DoubleX || type == DoubleXY)
        add(findVName(selection, 1, 5), refs.topTitlePos, 0, 124);
}

// Follows the next links from the first entry of the plot's group and returns an order list entry.
int Plot::findPlotTitle() const
{
    const int group = findPlotGroupIndex();
    if (group < 0)
        return -1;
    int entry = getGroupIndex(group);
    // The guard ends the walk after as many steps as the list has entries, so links that form a
    // ring cannot hang it.
    for (int guard = 0; entry > 0 && entry < m_orderList.size() && guard < m_orderList.size(); ++guard) {
        const PListObject &item = m_orderList.at(entry);
        if (item.kind == PListObject::LabelKind && item.index >= 0 && item.index < m_labels.size() &&
            m_labels.at(item.index).kind == PlotLabel::TitleKind)
            return entry;
        entry = item.next;
    }
    return -1;
}

void Plot::replacePlotTitle(const QString &text)
{
    const int entry = findPlotTitle();
    if (entry < 0 || m_orderList.at(entry).isEmpty())
        return;
    const int index = m_orderList.at(entry).index;
    if (index < 0 || index >= m_labels.size())
        return;
    m_labels[index].setText(text);
    update();
}

// Takes an index in m_labels, as findLbl returns it. Unlike replacePlotTitle it does not call
// update() itself.
void Plot::replaceLabel(int labelIndex, const QString &text)
{
    if (labelIndex >= 0 && labelIndex < m_labels.size())
        m_labels[labelIndex].setText(text);
}
