#pragma once

#include "core/CarbonTypes.h"
#include "legacy/plot42/OldPlotWideRecords.h"
#include "plot/settings/ArrowHead.h"
#include "plot/objects/PlotObject.h"
#include "plot/settings/ALimits.h"
#include "plot/settings/ATics.h"
#include "plot/settings/LabelFormat.h"
#include "plot/settings/PlotDefaults.h"

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QVector>

class PlotSettings;

// Records of the oldest plot files (read only), the plot-type layouts of old
// style files and the plot entries of old layout files. Every field has a
// value after construction; a cut read keeps the values it could not read.

class Carbon_MPv10Tics
{
public:
    ATics getATics() const;
    QDataStream &readFromStream(QDataStream &stream);

    short t[7] = {0, 0, 0, 0, 0, 0, 0};
};

class Carbon_MPv10PRECinfo
{
public:
    LabelFormat getLabelFormat() const;
    QDataStream &readFromStream(QDataStream &stream);

    short kind = 0;
    short digits = 0;
    short trailingZeros = 0;
};

class Carbon_MPv10SupPRECinfo
{
public:
    enum { TextBytes = 20 };

    Carbon_MPv10SupPRECinfo();

    void getLabelSupFormat(LabelFormat &format) const;
    QDataStream &readFromStream(QDataStream &stream);

    short thousands = 0;
    short showPrefix = 0;
    short showSuffix = 0;
    char prefix[TextBytes];
    char suffix[TextBytes];
};

class Carbon_MPv10Axis
{
public:
    ATics getMajorATics() const { return major.getATics(); }
    ATics getMinorATics() const { return minor.getATics(); }
    ALimits getALimits() const;
    LabelFormat getLabelFormat() const;
    QDataStream &readFromStream(QDataStream &stream);

    Carbon_MPv10Tics major;
    Carbon_MPv10Tics minor;
    short value15 = 0;
    short value16 = 0;
    short fixedLimits = 0;
    float minimum = 0;
    float maximum = 0;
    short value20 = 0;
    short value21 = 0;
    short kind = 0;
    short digits = 0;
    short trailingZeros = 0;
    short unused[4] = {0, 0, 0, 0};
};

class Carbon_MPv10LAxis
{
public:
    QDataStream &readFromStream(QDataStream &stream);

    float minimum = 0;
    float maximum = 0;
    short options = 0;
};

class Carbon_MPv10LAxisInfo
{
public:
    QDataStream &readFromStream(QDataStream &stream);

    Carbon_MPv10LAxis axes[3];
};

class Carbon_MPOldPlotOptions
{
public:
    // Applies grid, limit mode, ticks, scale codes, limits and polar options.
    void convertOldPlotOptions(PlotSettings &settings) const;
    QDataStream &readFromStream(QDataStream &stream);

    short grid = 0;
    // X major, X minor, Y major, Y minor: second tick flag, option, length.
    short tics[4][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    short xScale = 0;
    short yScale = 0;
    short unused = 0;
    short limitMode = 0;
    short polar2 = 0;
    float xMin = 0;
    float xMax = 0;
    float yMin = 0;
    float yMax = 0;
    short polar3 = 0;
};

// A box of the oldest plot files; kinds 9 and above carry a picture.
class Carbon_OldBoxItem
{
public:
    PlotObject getPlotObject(bool thinPen, short fillColour) const;
    QDataStream &readFromStream(QDataStream &stream);

    short first = 1;
    Carbon_Rect frame{0, 0, 0, 0};
    short kind = -1;
    qint8 unused = 0;
    qint8 penKind = 0;
    short colour = 33;
    short fillKind = 0;
    QByteArray picture;
};

class Carbon_OldArrowItem
{
public:
    // heads: the plot's arrow heads; entry index + 1 for 0..2, else entry 0.
    PlotObject getPlotObject(bool thinPen, const QVector<ArrowHead> &heads) const;
    QDataStream &readFromStream(QDataStream &stream);

    short first = 1;
    Carbon_Point start;
    Carbon_Point end;
    short headIndex = -1;
    qint8 unused = 0;
    qint8 penKind = 0;
    short colour = 33;
};

// The layout of one plot type in old style files; version 2 adds a point.
class Carbon_MPPlotDefaults
{
public:
    Carbon_MPPlotDefaults();

    PlotDefaults getPlotDefaults(const PlotDefaults &base, int version) const;
    QDataStream &readFromStream(QDataStream &stream, int version);

    QVector<Carbon_Rect> rects;
    Carbon_Point points[7];
    short doubles[2] = {0, 0};
    Carbon_MPAttributes attributes;
    qint32 flags = 0;
    short unused[5] = {0, 0, 0, 0, 0};
};

// One plot of an old layout page: its number and its name in a 256-byte field.
class Carbon_LayoutPlotListItem
{
public:
    enum { NameBytes = 256, MaxNameBytes = 254 };

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    short itemNumber = -1;
    QString name;
    short plotWindowRef = 0; // filled by the layout writer, not streamed
};

// Line thickness of an old pen kind; -1 when the kind keeps the default.
short oldPenKindThickness(int penKind, bool thinPen);

QDataStream &operator>>(QDataStream &stream, Carbon_MPv10Tics &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv10PRECinfo &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv10SupPRECinfo &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv10Axis &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv10LAxis &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv10LAxisInfo &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPOldPlotOptions &record);
QDataStream &operator>>(QDataStream &stream, Carbon_OldBoxItem &record);
QDataStream &operator>>(QDataStream &stream, Carbon_OldArrowItem &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPPlotDefaults &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_LayoutPlotListItem &record);
QDataStream &operator>>(QDataStream &stream, Carbon_LayoutPlotListItem &record);
