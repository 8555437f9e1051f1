#pragma once

#include "core/CarbonTypes.h"
#include "legacy/plot42/OldPlotWideRecords.h"
#include "plot/settings/ABreakInfo.h"
#include "plot/settings/ALimits.h"
#include "plot/settings/ATics.h"
#include "plot/settings/Axis.h"

#include <QDataStream>

class AxisOptions;

// Axis records of the version-4.2 plot and style layouts. Every field has a
// value after construction; a cut read keeps the values it could not read.

// One tick block: two tick-mark flags, grid flags, spacing method, the
// interval count as a double and two spare words.
class Carbon_MPv42Tics
{
public:
    Carbon_MPv42Tics() = default;
    explicit Carbon_MPv42Tics(const ATics &tics);

    ATics getATics() const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    short inside = 0;
    short outside = 0;
    short gridKind = 0;
    short spacingMethod = 0;
    double intervalCount = 0;
    short spare1 = 0;
    short spare2 = 0;
};

// The stored interval count to the current 32-bit count: nearest, halves up.
qint32 oldTickCountToCurrent(double stored);

// The axis block: both tick blocks, scale code, limits and number format.
class Carbon_MPv42Axis
{
public:
    Carbon_MPv42Axis() = default;
    explicit Carbon_MPv42Axis(const Axis &axis);

    ATics getMajorATics() const { return getATics(major); }
    ATics getMinorATics() const { return getATics(minor); }
    ATics getATics(const Carbon_MPv42Tics &tics) const;
    ALimits getALimits() const;
    LabelFormat getLabelFormat() const { return format.getLabelFormat(); }
    // Every value the block holds, over a copy of base, as the plot reader
    // stores it: ticks, limits, format, scale code, options and flag.
    Axis getAxis(const Axis &base) const;

    // Selector 1 writes scale codes 2 and 3 as 1.
    QDataStream &writeToStream(QDataStream &stream, int selector) const;
    QDataStream &readFromStream(QDataStream &stream);

    Carbon_MPv42Tics major;
    Carbon_MPv42Tics minor;
    short scale = 0;
    short finalFlag = 0;
    short limitOptions = 0;
    double minimum = 0;
    double maximum = 0;
    double secondStep = 0;
    double firstStep = 0;
    short option2 = 0;
    short option3 = 0;
    Carbon_MPv42PRECinfo format;
    qint8 autoStep = 0;
    qint8 option4 = 0;
    short limitOption2 = 0;
    short spare1 = 0;
    short spare2 = 0;
};

// One axis's colour group: three colours, the tick link flag, two colours
// and the grid link flag.
class Carbon_MPv42AxisColor
{
public:
    Carbon_MPv42AxisColor() = default;
    explicit Carbon_MPv42AxisColor(const Axis &axis);

    // Sets the colour group of axis.
    void getAxisColorInfo(Axis &axis) const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    short values[7] = {0, 0, 0, 0, 0, 0, 0};
};

// The four colour groups in the order X, X2, Y, Y2.
class Carbon_MPv42AxisColorInfo
{
public:
    Carbon_MPv42AxisColorInfo() = default;
    explicit Carbon_MPv42AxisColorInfo(const AxisOptions &axes);

    // Gives the four groups to X, X2, Y and Y2.
    void getAxisColors(AxisOptions &axes) const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    Carbon_MPv42AxisColor groups[4];
};

class Carbon_MPv42ALink
{
public:
    Carbon_MPv42ALink() = default;
    explicit Carbon_MPv42ALink(const ALink &link);

    ALink getALink() const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    short type = 0;
    short spare = 0;
    double values[4] = {0, 0, 0, 0};
};

class Carbon_MPv42AxisPos
{
public:
    Carbon_MPv42AxisPos() = default;
    explicit Carbon_MPv42AxisPos(const AxisPosition &position);

    AxisPosition getAxisPosition() const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    short mode = 0;
    double percent = 0;
    double value = 0;
    Carbon_Point offset;
};

// The four positions in the order X, Y, X2, Y2.
class Carbon_MPv42AxisPosition
{
public:
    Carbon_MPv42AxisPosition() = default;
    explicit Carbon_MPv42AxisPosition(const AxisOptions &axes);

    void getAxisPositions(AxisOptions &axes) const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    Carbon_MPv42AxisPos positions[4];
};

class Carbon_MPv42AxisBreakInfo
{
public:
    Carbon_MPv42AxisBreakInfo() = default;
    explicit Carbon_MPv42AxisBreakInfo(const ABreakInfo &info);

    ABreakInfo getABreakInfo() const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    short enabled = 0;
    short values[6] = {0, 0, 0, 0, 0, 0};
    double doubles[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// The four breaks in the order X, Y, X2, Y2.
class Carbon_MPv42AxisBreaks
{
public:
    Carbon_MPv42AxisBreaks() = default;
    explicit Carbon_MPv42AxisBreaks(const AxisOptions &axes);

    void getAxisBreaks(AxisOptions &axes) const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    Carbon_MPv42AxisBreakInfo breaks[4];
};

QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42Tics &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42Tics &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42Axis &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42Axis &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42AxisColor &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42AxisColor &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42AxisColorInfo &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42AxisColorInfo &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42ALink &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42ALink &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42AxisPos &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42AxisPos &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42AxisPosition &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42AxisPosition &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42AxisBreakInfo &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42AxisBreakInfo &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42AxisBreaks &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42AxisBreaks &record);
