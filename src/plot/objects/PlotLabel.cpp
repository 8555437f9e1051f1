/*
 * Measures, draws, hit-tests, edits and stores a text label that may carry a legend or equation
 * symbol to its left. The anchor is kept in reference coordinates and mapped at each use, so a
 * label follows its plot when the mappings change. getLocalFrame() reserves the symbol's column
 * and drawSymbol() paints into it, so their sizes have to agree. Hit tests go through lowFrame(),
 * which remembers the last frame of a label without symbol. Text options are copied from the
 * plot's settings before each measurement or drawing.
 */
#include "plot/objects/PlotLabel.h"

#include "core/ColorIndexes.h"
#include "core/DashPatterns.h"
#include "core/FillPatterns.h"
#include "core/Geometry.h"
#include "core/GeometryInline.h"
#include "core/StreamHelpers.h"
#include "plot/objects/FrameMemo.h"
#include "plot/objects/PlotHost.h"
#include "plot/objects/SelectionMarks.h"
#include "plot/settings/PlotSettings.h"

#include <QDataStream>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace
{

enum { BubblePlotType = 29, ScatterPlotType = 2, StepPlotType = 20, BarMarker = 21, NoFillPattern = 23 };

int roundHalfUp(double v)
{
    // Written as a negated comparison so that a value that is no number also ends here. Halves go
    // up: 2.5 gives 3 and -2.5 gives -2.
    if (!(v > -2e9))
        return -2000000000;
    if (v > 2e9)
        return 2000000000;
    return int(std::floor(v + 0.5));
}

// The plot types whose legend sample may show the fitted curve when the variable's own line is
// switched off.
bool fitSampleType(int t)
{
    switch (t) {
    case 1: case 5: case 7: case 13: case 17: case 18: case 19: case 20: case 21: case 28: case 29: return true;
    default: return false;
    }
}

bool markerAlwaysType(int t)
{
    return t == 2 || t == 4 || t == 12 || t == 24;
}

} // namespace

PlotLabel::PlotLabel() = default;

PlotLabel::~PlotLabel() = default;

bool PlotLabel::operator==(const PlotLabel &o) const
{
    return label == o.label && flags == o.flags && rotation == o.rotation && justification == o.justification &&
           kind == o.kind && labelId == o.labelId && bubbleSize == o.bubbleSize && position == o.position &&
           opaque == o.opaque;
}

void PlotLabel::clearLabel()
{
    // Position, rotation and kind survive. The flags become 1 here but 0 in init(), so the two
    // leave different states.
    flags = 1;
    label.clear();
}

void PlotLabel::init()
{
    flags = 0;
    rotation = 0;
    justification = 0;
    kind = 0;
    labelId = 0;
    bubbleSize = 0;
    position = QPointF(0, 0);
    label.clear();
}

void PlotLabel::setFontFamily(const QString &family)
{
    for (MPStyleRun &run : label.styleRuns)
        run.setFamily(family);
}

void PlotLabel::setFontSize(int size)
{
    for (MPStyleRun &run : label.styleRuns)
        run.setPointSize(std::min(size, int(MaxPointSize)));
}

void PlotLabel::setFontColor(int color)
{
    for (MPStyleRun &run : label.styleRuns)
        run.setColor(short(qBound(0, color, 71)));
}

void PlotLabel::setFontStyle(int bits)
{
    for (MPStyleRun &run : label.styleRuns) {
        run.setBold(bits & LAttributes::Bold);
        run.setItalic(bits & LAttributes::Italic);
        run.setUnderline(bits & LAttributes::Underline);
        run.setOverline(bits & LAttributes::Overline);
        run.setStrikeout(bits & LAttributes::StrikeOut);
    }
}

LAttributes PlotLabel::getLabelAttributes() const
{
    LAttributes a;
    // The first run speaks for the whole label, even when later runs differ. Without runs the font
    // fields keep the defaults of LAttributes.
    if (!label.styleRuns.isEmpty()) {
        const MPStyleRun &run = label.styleRuns.first();
        a.style = short((run.isBold() ? LAttributes::Bold : 0) | (run.isItalic() ? LAttributes::Italic : 0) |
                        (run.isUnderline() ? LAttributes::Underline : 0) |
                        (run.isOverline() ? LAttributes::Overline : 0) |
                        (run.isStrikeout() ? LAttributes::StrikeOut : 0));
        a.family = run.getFamily();
        a.size = short(qBound(1, run.getPointSize(), int(MaxPointSize)));
        a.color = run.getColor();
    }
    a.rotation = rotation;
    a.justification = justification;
    a.kind = kind;
    a.opaque = opaque;
    return a;
}

void PlotLabel::setLabelAttributes(const LAttributes &a, int mode)
{
    if (label.getRunCount() >= 2)
        label.truncateRunCount(0);
    else
        label.checkForEmptyStyleList();
    MPStyleRun &run = label.getStyleRun(0);
    QFont font(a.family);
    font.setPointSize(qBound(1, int(a.size), int(MaxPointSize)));
    font.setWeight((a.style & LAttributes::Bold) ? 75 : 50);
    font.setItalic(a.style & LAttributes::Italic);
    font.setUnderline(a.style & LAttributes::Underline);
    font.setOverline(a.style & LAttributes::Overline);
    font.setStrikeOut(a.style & LAttributes::StrikeOut);
    run.setFont(font);
    opaque = a.opaque;
    // The font and opaque are applied in every mode. Mode 0 adds the colour, 1 rotation and
    // justification, 2 all three, 3 colour and rotation, 4 rotation alone; any other mode adds
    // nothing.
    const bool colour = mode == 0 || mode == 2 || mode == 3;
    const bool turn = mode >= 1 && mode <= 4;
    const bool justify = mode == 1 || mode == 2;
    if (colour)
        run.setColor(a.color);
    if (turn)
        rotation = a.rotation;
    if (justify)
        justification = a.justification;
}

void PlotLabel::setAttributeValue(int which, const LAttributes &a)
{
    switch (which) {
    case 1: rotation = a.rotation; break;
    case 2: justification = a.justification; break;
    case 3: setFontFamily(a.family); break;
    case 4: setFontSize(a.size); break;
    case 5: setFontStyle(a.style); break;
    case 6: setFontColor(a.color); break;
    case 7: opaque = a.opaque; break;
    default: break;
    }
}

void PlotLabel::setLabelOptions(const LabelOptions &o)
{
    label.setFontOptions(o.superscriptOffset, o.subscriptOffset, o.subSuperSize, o.alternateFont);
}

void PlotLabel::copyTextOptions(const PlotHost *plot) const
{
    const LabelOptions &o = plot->getPlotSettings().labelOptions;
    label.setFontOptions(o.superscriptOffset, o.subscriptOffset, o.subSuperSize, o.alternateFont);
}

bool PlotLabel::labelHasSymbol() const
{
    return kind == LegendKind || kind == EquationKind || kind == Y2LegendKind;
}

int PlotLabel::symbolVariable() const
{
    if (labelId < -VariableCount || labelId >= VariableCount)
        return -1;
    // A negative id names the same variable but asks for its fill swatch: variable 3 has the ids 3
    // and 3 - VariableCount. The sum brings the second back to 3.
    return labelId < 0 ? labelId + VariableCount : labelId;
}

bool PlotLabel::drawsSymbol(const PlotHost *plot) const
{
    // An id that names none of the plot's variables draws its text alone.
    const int v = symbolVariable();
    // This test guards the unchecked variables.at() calls in getLocalFrame() and drawSymbol().
    return labelHasSymbol() && v >= 0 && v < plot->getPlotSettings().variables.size();
}

double PlotLabel::deviceTextScale(QPainter *painter, double scale)
{
    const QPaintDevice *device = painter ? painter->device() : nullptr;
    const int dpi = device ? device->logicalDpiY() : 72;
    // Qt enlarges point sizes by the device's dpi, and this takes that factor out again: a scale
    // of 2 on a 96 dpi device becomes 1.5. Without a painter 72 dpi is assumed and the scale stays
    // as it is.
    return dpi > 0 ? scale * 72.0 / dpi : scale;
}

QRectF PlotLabel::getLocalFrame(QPainter *painter, const PlotHost *plot, double resolution, double scale,
                                const QRectF &frame, int frameKind) const
{
    copyTextOptions(plot);
    const QPointF p = plot->MapPtRefToLocal(position, frame);
    const double w1 = getScaledPenWidth(1, resolution);
    const double s = resolution / 72.0;
    LabelInfo info;
    label.setTextScale(deviceTextScale(painter, scale));
    const int width = label.getLabelFontInfo(painter, &info);
    const double h = info.height();
    // The margin follows the plot's scale, not the device's.
    label.setTextScale(scale);
    QRectF r = label.getFrame(p, info, width, justification);
    label.clearTextScale();
    if (drawsSymbol(plot)) {
        const PlotSettings &settings = plot->getPlotSettings();
        const VariableSettings &var = settings.variables.at(symbolVariable());
        const bool bubbleEntry = kind == Y2LegendKind && settings.plotType == BubblePlotType;
        double extra = 0;
        if (bubbleEntry)
            extra = bubbleSize < 0 ? 0 : std::max(0.0, plot->getMarkerRadius(labelId, bubbleSize) + 4) * scale;
        else if (labelId >= 0)
            extra = std::max(0.0, std::floor((var.main.markerSize - 1) / 3.0) - 2) * scale;
        // How far the symbol reaches beyond half the text height. With extra 20 and h 24, t is 8,
        // and at scale 1 the frame grows by 9 at the top and 8 at the bottom.
        const double t = extra - h / 2;
        if (t > 0)
            r.adjust(0, -(scale + t), 0, t);
        else
            r.adjust(0, -scale, 0, 0);
        // The column left of the text: a 36 point sample line and a 2 point gap, the same lengths
        // drawSymbol() uses. Bubble entries reserve room for the largest bubble, so all of them
        // get a column of equal width.
        double m = 38 * s;
        if (bubbleEntry)
            m = std::max(0.0, 2 * plot->getMarkerRadius(labelId, settings.generalOptions.maxBubbleSize) + 4) * s;
        r.adjust(-m, 0, 0, 0);
        // The left edge has already moved out by m, so this width leaves exactly the symbol
        // column.
        if (frameKind == SymbolFrame)
            r.setWidth(m);
    }
    // The turn is made about the anchor, and mapRect() gives the upright box around the turned
    // frame, which is larger than the text at slanted angles.
    if (rotation != 0) {
        QTransform t;
        t.translate(p.x(), p.y());
        t.rotate(MPLabel::getAngle(rotation));
        t.translate(-p.x(), -p.y());
        r = t.mapRect(r);
    }
    const double a = std::trunc(w1);
    const double c = std::trunc(w1 / 2);
    switch (frameKind) {
    case 0: {
        const double grow = 2 * c + GeometryInline::wholeOddness(a);
        return QRectF(r.x() - c, r.y() - c, r.width() + grow, r.height() + grow);
    }
    case 1: return r.adjusted(-w1, -w1, w1, w1);
    case 2: return r.adjusted(-(w1 + 20), -(w1 + 20), w1 + 20, w1 + 20);
    case 3: return r.adjusted(-(w1 + 6 / s), -(w1 + 6 / s), w1 + 6 / s, w1 + 6 / s);
    default: return r;
    }
}

QRectF PlotLabel::getBoundingRect(const PlotHost *plot, double resolution, double scale, const QRectF &frame,
                                  int frameKind) const
{
    return getLocalFrame(nullptr, plot, resolution, scale, frame, frameKind);
}

void PlotLabel::draw(QPainter *painter, const PlotHost *plot, double resolution, double scale, const QRectF &frame,
                     int selectionLevel, bool onScreen, int)
{
    const QPointF exact = plot->MapPtRefToLocal(position, frame);
    const QPointF p(roundHalfUp(exact.x()), roundHalfUp(exact.y()));
    copyTextOptions(plot);
    const bool hasSymbol = drawsSymbol(plot);
    const bool showSel = selectionLevel != 0 && onScreen;
    QRectF f;
    // Measuring is skipped when nothing needs the frame. The painter is passed on so that the text
    // is measured for the device it is drawn on.
    if (hasSymbol || showSel || opaque)
        f = getLocalFrame(painter, plot, resolution, scale, frame, 0);
    // Erasing has to come before symbol and text, since the frame covers both. A label with
    // neither erases nothing.
    if (opaque && (!label.isEmpty() || hasSymbol)) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBackground(QBrush(plot->getPlotBackColor()));
        painter->eraseRect(f);
        painter->restore();
    }
    if (hasSymbol)
        drawSymbol(painter, plot, resolution, scale, p);
    if (!label.isEmpty())
        label.drawLabel(painter, plot->getColorTable(), p, justification, rotation, deviceTextScale(painter, scale));
    if (showSel)
        drawBoundingSelection(painter, f);
}

void PlotLabel::drawSwatch(QPainter *painter, const PlotHost *plot, const VariableSettings &var, double resolution,
                           const QRectF &swatch) const
{
    const QVector<QColor> &palette = plot->getColorTable();
    const GeneralPlotOptions &g = plot->getPlotSettings().generalOptions;
    const QColor fill = getColor(palette, var.main.fillColor, MP::BlackColor);
    fillPatterned(*painter, swatch, getVarFillPattern(var.main.fillPattern, fill, plot->getSymbolBackColor(), resolution, swatch));
    if (g.drawColumnFrame) {
        // The frame is drawn over the fill, in palette entry 7 or in the variable's own line
        // colour.
        const QColor line = g.blackColumnFrame ? getColor(palette, 7, MP::BlackColor)
                                               : getColor(palette, var.main.lineColor, MP::BlackColor);
        painter->setPen(QPen(QBrush(line), plot->getScaledPenSet(g.lineThickness, 0, resolution), Qt::SolidLine,
                             Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(swatch);
    }
}

void PlotLabel::drawSymbol(QPainter *painter, const PlotHost *plot, double resolution, double scale,
                           const QPointF &anchor)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const PlotSettings &settings = plot->getPlotSettings();
    const QVector<QColor> &palette = plot->getColorTable();
    const int v = symbolVariable();
    const VariableSettings &var = settings.variables.at(v);
    const QColor cp = getColor(palette, var.main.lineColor, MP::BlackColor);
    const QColor cf = getColor(palette, var.main.fillColor, MP::BlackColor);
    const double s = resolution / 72.0;

    LabelInfo info;
    label.setTextScale(deviceTextScale(painter, scale));
    const int wide = label.getLabelFontInfo(painter, &info);
    label.clearTextScale();
    const int g = roundHalfUp(2 * s);
    const int e = roundHalfUp(8 * s);
    const int m = roundHalfUp(info.ascent / 2 - s);
    const int pointSize = label.styleRuns.isEmpty() ? 12 : label.styleRuns.first().getPointSize();
    const int p = roundHalfUp(pointSize * s);
    // Half the side of the swatch, following the font size up to 8 points. At 72 dpi a 12 point
    // label gives (12 - 1) / 2 = 5.5, rounded to 6, so the swatch is 12 wide; a 24 point label is
    // held to 8.
    const int h = roundHalfUp(std::max(1.0, std::min(double(e), (p - s) / 2)));
    const int t = settings.plotType;
    const bool bubbleEntry = kind == Y2LegendKind && t == BubblePlotType;
    double sampleLength = 36;
    if (bubbleEntry)
        sampleLength = 2 * plot->getMarkerRadius(labelId, settings.generalOptions.maxBubbleSize) + 10;
    const int f = roundHalfUp(sampleLength * s) / 2;
    // The text starts this far left of the anchor: its full width when justification is 1, half of
    // it when 2. The symbol has to clear that part as well.
    const int j = justification == 1 ? wide : justification == 2 ? wide / 2 : 0;
    // Summed as doubles: at a copy's largest resolutions each part is held
    // near the int range, and their sum is not.
    const QPointF c(-(double(g) + f + j), -double(m));
    const QRectF swatch(c.x() - h, c.y() - h, 2.0 * h, 2.0 * h);

    // From here on the anchor is the origin and the axes turn with the text, so the symbol's
    // offsets need no rotation of their own.
    painter->translate(anchor);
    if (rotation != 0)
        painter->rotate(MPLabel::getAngle(rotation));

    // A bubble plot fills its bubbles with the fill colour but draws no
    // areas: its entries show the bubble, as the plot does.
    if (labelId < 0 && var.main.fillPattern != NoFillPattern && t != BubblePlotType) {
        // A swatch stands alone, without line or marker. The early return needs its own restore()
        // to balance the save() at the top.
        drawSwatch(painter, plot, var, resolution, swatch);
        painter->restore();
        return;
    }
    // Decides whether the sample shows the fit's line instead of the variable's. Equations always
    // do. Scatter legends do once a curve is fitted; the types in fitSampleType() also need the
    // variable's own line to be off.
    bool fit = kind == EquationKind;
    if (kind == LegendKind || kind == Y2LegendKind) {
        if (fitSampleType(t))
            fit = var.main.lineStyle == NoLineStyle && plot->varCurveFitHere(short(v));
        else if (t == ScatterPlotType)
            fit = plot->varCurveFitHere(short(v));
    }
    // These types have no connecting line to show. For legends of types 4, 12, 24 and 25 fit is
    // never set above, so they get no sample; types 2 and 29 get one only with a fit.
    const bool onlyWithFit = t == 2 || t == 4 || t == 12 || t == 24 || t == 25;
    const bool sample = onlyWithFit ? fit : (fit || t != BubblePlotType);
    if (sample) {
        const int style = fit ? var.fit.lineStyle : var.main.lineStyle;
        const int width = fit ? var.fit.lineWidth : var.main.lineWidth;
        const QColor colour = fit ? getColor(palette, var.fit.lineColor, MP::BlackColor) : cp;
        if (style != NoLineStyle) {
            // Cutting to whole units turns a width below 1 into 0, which Qt draws as a line one
            // pixel wide at any scale.
            const double penWidth =
                std::trunc(plot->getScaledPenSet(settings.generalOptions.lineThickness, width, resolution));
            painter->save();
            painter->setPen(QPen(QBrush(colour), penWidth, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
            // At 72 dpi with the text starting at the anchor, c.x is -20 and f is 18, so the line
            // runs from -38 to -4.
            plot->drawDashedLine(painter, style, resolution, QPointF(c.x() - f, c.y()), QPointF(c.x() + f - g, c.y()));
            painter->restore();
        }
    }
    if (kind == LegendKind || kind == Y2LegendKind) {
        // Step plots never show a marker. Bubble plots and the types in markerAlwaysType() do even
        // when markerShow is 0.
        const bool marker = markerAlwaysType(t) || (t != StepPlotType && (var.main.markerShow != 0 || t == BubblePlotType));
        if (marker) {
            if (var.main.marker == BarMarker) {
                if (var.main.fillPattern != NoFillPattern)
                    drawSwatch(painter, plot, var, resolution, swatch);
            } else {
                painter->setPen(QPen(QBrush(Qt::black),
                                     getScaledMarkerThickness(settings.generalOptions.markerThickness, resolution),
                                     Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
                // A bubble entry shows its own size, not the variable's marker size, so entries of
                // one variable can differ.
                const int size = bubbleEntry ? bubbleSize : var.main.markerSize;
                plot->drawMarkerSymbol(painter, var.main.marker, size, c, roundHalfUp(100 * s), cp, cf, Qt::white);
            }
        }
    }
    painter->restore();
}

void PlotLabel::drawBoundingSelection(QPainter *painter, QRectF rect) const
{
    painter->save();
    setSelectionPen(painter);
    painter->drawRect(rect);
    fillCornerHandles(painter, rect);
    painter->restore();
}

void PlotLabel::move(PlotHost *plot, const QPointF &point, bool relative)
{
    // The point is in low-resolution units, a distance when relative and a place otherwise. The
    // anchor is therefore converted, shifted and converted back.
    const QPointF low = relative ? plot->MapPtRefToLow(position) + point : point;
    position = plot->MapPtLowToRef(low);
}

void PlotLabel::resize(PlotHost *plot, const QRectF &oldFrame, const QRectF &newFrame)
{
    position = plot->MapPtLowToRef(MapPoint(plot->MapPtRefToLow(position), oldFrame, newFrame));
    if (label.styleRuns.isEmpty())
        return;
    // qFuzzyCompare() is unreliable against 0, hence the added 1 on both sides. A frame without
    // extent divides by 1 instead of 0.
    const double w = qFuzzyCompare(oldFrame.width() + 1, 1.0) ? 1 : oldFrame.width();
    const double h = qFuzzyCompare(oldFrame.height() + 1, 1.0) ? 1 : oldFrame.height();
    // Text has one size, so it takes the mean of both ratios: doubling the width at the same
    // height gives 1.5, and 12 points become 18. Fractions are cut off, so 11 points become 16.
    const double k = (newFrame.width() / w + newFrame.height() / h) / 2;
    for (MPStyleRun &run : label.styleRuns) {
        const double size = std::max(1.0, run.getPointSize() * k);
        // Held to what a label's size can be, and to 1 for a ratio that is no number.
        run.setPointSize(size < double(MaxPointSize) ? int(size) : (std::isnan(size) ? 1 : int(MaxPointSize)));
    }
}

QRectF PlotLabel::lowFrame(const PlotHost *plot, int frameKind) const
{
    const auto compute = [&] {
        // The frame is measured at screen resolution in the screen port and then mapped back, so
        // hits are tested against the label's screen layout.
        const double res = plot->getResolution();
        return plot->MapRectScreenToLow(
            getBoundingRect(plot, res, res / 72.0, plot->getScreenPort(), frameKind));
    };
    // Only the plain frame of a label without symbol is remembered. A symbol's frame also depends
    // on marker and bubble settings, which the memo does not hold.
    if (frameKind != 0 || labelHasSymbol())
        return compute();
    // What the measure and the maps read: a text still shared with the memo
    // is equal without comparing it.
    const quint64 stamp = plot->getMappingStamp();
    const LabelOptions &o = plot->getPlotSettings().labelOptions;
    LowFrameMemo &m = lowFrameMemo;
    const auto sameText = [](const QString &a, const QString &b) { return a.isSharedWith(b) || a == b; };
    // Every input of the measurement has to appear in this comparison; a new one left out would
    // bring back an outdated frame. Resolution, port and mappings are covered by the stamp, and a
    // stamp of 0 is never answered from the memo.
    if (stamp != 0 && m.stamp == stamp && RectFrameMemo::sameBits(m.position, position) &&
        m.rotation == rotation && m.justification == justification &&
        RectFrameMemo::sameBits(m.superOffset, o.superscriptOffset) &&
        RectFrameMemo::sameBits(m.subOffset, o.subscriptOffset) &&
        RectFrameMemo::sameBits(m.scaling, o.subSuperSize) && sameText(m.text, label.text) &&
        m.runs == label.styleRuns && sameText(m.altFamily, o.alternateFont))
        return m.frame;
    // Frame and key are replaced together. A field compared above but not stored here would make
    // the memo miss or match wrongly.
    m.frame = compute();
    m.stamp = stamp;
    m.position = position;
    m.rotation = rotation;
    m.justification = justification;
    m.text = label.text;
    m.runs = label.styleRuns;
    m.superOffset = o.superscriptOffset;
    m.subOffset = o.subscriptOffset;
    m.scaling = o.subSuperSize;
    m.altFamily = o.alternateFont;
    return m.frame;
}

bool PlotLabel::ptInLabel(const PlotHost *plot, const QPointF &point) const
{
    return lowFrame(plot, 0).contains(point);
}

int PlotLabel::ptInCorner(const PlotHost *plot, const QPointF &point, int) const
{
    return cornerSquareHit(lowFrame(plot, 0), point, 8 * 72.0 / plot->getResolution());
}

bool PlotLabel::ptInMarker(const PlotHost *plot, const QPointF &point) const
{
    // An equation has a symbol too, but its sample line does not answer as a marker.
    if (kind != LegendKind && kind != Y2LegendKind)
        return false;
    return lowFrame(plot, SymbolFrame).contains(point);
}

QDataStream &PlotLabel::writeToStream(QDataStream &stream, int option) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << flags << rotation << justification << kind << labelId << bubbleSize << position << opaque;
    label.writeToStream(stream, option);
    return stream;
}

QDataStream &PlotLabel::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // The fields are assigned only after the status check has run. The reading order is that of
    // writeToStream(), with the text's own data last.
    short f = 0, r = 0, j = 0, k = 0, id = 0, b = 0;
    QPointF p;
    bool o = false;
    stream >> f >> r >> j >> k >> id >> b >> p >> o;
    checkReadStatus(stream);
    flags = f;
    rotation = r;
    justification = j;
    kind = k;
    labelId = id;
    bubbleSize = b;
    position = p;
    opaque = o;
    label.readFromStream(stream);
    return stream;
}
