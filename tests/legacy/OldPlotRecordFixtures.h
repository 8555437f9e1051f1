/*
 * Builds axis, variable and error-bar settings from fixed formulas, and turns stream output or hex
 * text into bytes. The larger builders rest on the smaller ones: axisOptions() calls axis(), which
 * uses tics() and labelFormat(), while variables() calls style() and errorBar() calls
 * errOptions(). A seed or an offset shifts part of the numbers, so two axes or two variables that
 * were swapped would not compare equal. No state is kept between calls.
 */
#pragma once

// Current settings and objects with a value other than the default in every
// field that an old plot record carries, and byte helpers, for the old plot
// record tests.

#include "legacy/plot42/OldAxisRecords.h"
#include "legacy/plot42/OldPlotTypeRecords.h"
#include "legacy/plot42/OldPlotWideRecords.h"
#include "legacy/plot42/OldVariableRecords.h"
#include "plot/settings/AxisOptions.h"

#include <QByteArray>
#include <QDataStream>
#include <functional>

namespace OldPlotFixtures
{

using Writer = std::function<void(QDataStream &)>;

// The stream has QDataStream's default big-endian order unless the writer changes it.
inline QByteArray written(const Writer &write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    write(out);
    return bytes;
}

// Spaces may group the digits: "3d cc" gives the two bytes 3D CC.
inline QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// All six arguments are shorts, so the compiler accepts them in a wrong order; keep to pattern,
// pattern, colour, colour, thickness, style.
inline Attributes attributes(short fill, short pen, short fore, short back, short thickness, short style)
{
    Attributes a;
    a.fillPattern = fill;
    a.penPattern = pen;
    a.foreColor = fore;
    a.backColor = back;
    a.lineThickness = thickness;
    a.lineStyle = style;
    return a;
}

inline LabelFormat labelFormat()
{
    LabelFormat f;
    f.notation = 1;
    f.dateFormat = 3;
    f.timeFormat = 5;
    f.digits = 7;
    f.flags = 9;
    f.options = 0x21;
    // Both texts are well within the 19 characters that runInput() accepts for a prefix or suffix.
    f.prefix = QStringLiteral("pre");
    f.suffix = QStringLiteral("suf");
    return f;
}

inline ATics tics(int count, double step)
{
    ATics t;
    t.inside = false;
    t.outside = true;
    t.gridKind = 2;
    t.spacingMethod = 2;
    t.intervalCount = count;
    t.step = step;
    return t;
}

// Every field an axis block, colour group, position and break carry, with the
// steps and limits already as a read gives them back.
inline Axis axis(int seed)
{
    Axis a;
    a.majorTics = tics(5 + seed, 2.5);
    a.minorTics = tics(3 + seed, 2.5);
    a.limits.min = -3 - seed;
    a.limits.max = 40 + seed;
    // The adjusted limits repeat the plain ones: seed 1 gives -4 and 41 in both pairs.
    a.limits.adjustedMin = a.limits.min;
    a.limits.adjustedMax = a.limits.max;
    // This step and the interval count below repeat what majorTics received above, 2.5 and 5 +
    // seed; change them together.
    a.limits.majorStep = 2.5;
    a.limits.anchor = 0.75;
    a.limits.majorIntervals = short(5 + seed);
    a.limits.stepUnit = 3;
    a.limits.options = 0x13;
    a.limits.autoAnchor = false;
    a.labelFormat = labelFormat();
    a.scale = 3;
    a.labelPlacement = 0;
    a.labelEveryN = 4;
    a.flags = 1;
    a.reversed = true;
    // The bases lie 10 apart, so with seeds 0 to 3 the twenty colours of the four axes are all
    // different.
    a.axisColor = short(10 + seed);
    a.majorTickColor = short(20 + seed);
    a.minorTickColor = short(30 + seed);
    a.majorGridColor = short(40 + seed);
    a.minorGridColor = short(50 + seed);
    a.linkTickColors = false;
    a.linkGridColors = false;
    a.position.mode = AxisPosition::AtValue;
    a.position.percent = 12.5 + seed;
    a.position.value = -7.25;
    a.position.offset = QPointF(4 + seed, -9);
    a.breakInfo.enabled = true;
    a.breakInfo.postScale = 2;
    a.breakInfo.postScaleCode = 1;
    a.breakInfo.gapStyle = 3;
    a.breakInfo.postMajorMethod = 1;
    a.breakInfo.postMinorMethod = 2;
    a.breakInfo.postStepUnit = 4;
    // The seed moves only the start of the omitted range; it must stay below 10 for the start to
    // remain under omitTo.
    a.breakInfo.omitFrom = 10 + seed;
    a.breakInfo.omitTo = 20;
    a.breakInfo.position = 30;
    a.breakInfo.gapWidth = 4;
    a.breakInfo.capLength = 5;
    a.breakInfo.postMajorStep = 6;
    a.breakInfo.postMajorIntervals = 7;
    a.breakInfo.postMinorIntervals = 8;
    a.breakInfo.postAdjustedMin = 9;
    return a;
}

// Each axis gets its own seed, so the upper limits are 40, 41, 42 and 43 for x, y, x2 and y2.
inline AxisOptions axisOptions()
{
    AxisOptions o;
    o.x = axis(0);
    o.y = axis(1);
    o.x2 = axis(2);
    o.y2 = axis(3);
    o.majorTickInside = 9;
    o.majorTickOutside = 8;
    o.minorTickInside = 5;
    o.minorTickOutside = 4;
    return o;
}

// Each remainder keeps its field in a fixed range, with an added base where zero is left out. For
// i = 98 and offset 7 the sum is 105: fill pattern 5, marker 33, line colour 106, line width 7.
inline VSettings style(int i, int offset)
{
    VSettings s;
    s.fillPattern = short((i + offset) % 20);
    s.marker = short((i + offset) % 36);
    s.lineColor = short(1 + (i + offset) % 200);
    s.fillColor = s.lineColor;
    s.lineStyle = short((i + offset) % 9);
    s.lineWidth = short(1 + (i + offset) % 11);
    s.markerShow = short((i + offset) % 5);
    s.markerSize = short(4 + (i + offset) % 30);
    s.markerCount = short(2 + (i + offset) % 50);
    return s;
}

inline QVector<VariableSettings> variables()
{
    QVector<VariableSettings> list(99);
    for (int i = 0; i < 99; ++i) {
        // The two offsets keep main and fit apart within one entry: entry 0 has line colour 2 in
        // main and 8 in fit.
        list[i].main = style(i, 1);
        list[i].fit = style(i, 7);
        // Entry 10 gets {1, 1, 12} here and {4, 4, 15} for yDrop.
        list[i].xDrop = DropSettings{short(i % 9), short(1 + i % 5), short(2 + i)};
        list[i].yDrop = DropSettings{short((i + 3) % 9), short(2 + i % 4), short(5 + i)};
    }
    return list;
}

inline ErrOptions errOptions(int seed)
{
    ErrOptions o;
    o.percent = 5.5 + seed;
    o.fixedValue = 0.25;
    o.stdDevCount = 2;
    // Upper and lower differ in both type and column, so a mix-up of the two sides shows.
    o.upperType = ErrOptions::DataColumn;
    o.lowerType = ErrOptions::StdDev;
    o.upperColumn = short(3 + seed);
    o.lowerColumn = short(4 + seed);
    o.flags = short(ErrOptions::Linked | ErrOptions::CapOnly);
    o.color = short(12 + seed);
    o.lineWidth = 3;
    return o;
}

inline EBar errorBar()
{
    EBar bar;
    bar.xOn = true;
    bar.yOn = true;
    // The seeds give x the columns 3 and 4, and y the columns 4 and 5.
    bar.x = errOptions(0);
    bar.y = errOptions(1);
    bar.dataWindowId = -17;
    return bar;
}

} // namespace OldPlotFixtures
