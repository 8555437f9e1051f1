#pragma once

#include "core/CarbonTypes.h"
#include "core/ImageSettings.h"
#include "plot/settings/Attributes.h"
#include "plot/settings/LabelFormat.h"
#include "plot/settings/PieInfo.h"

#include <QDataStream>

class AxisOptions;
class GeneralPlotOptions;

// Plot-wide records of the version-4.2 plot and style layouts: bare fields in
// the stream's byte order (the old readers and writers leave it big-endian).
// Every field has a value after construction; a read from a cut stream keeps
// the constructed values for what it could not read.

// The six-byte drawing attributes: fill and pen pattern in the old codes,
// then the low bytes of the two colours, the thickness and the line style.
class Carbon_MPAttributes
{
public:
    enum { Size = 6 };

    Carbon_MPAttributes() = default;
    explicit Carbon_MPAttributes(const Attributes &attributes) { setAttributes(attributes); }

    void setAttributes(const Attributes &attributes);
    Attributes getAttributes() const;

    signed char mapToOldPattern(short pattern) const;
    short mapFromOldPattern(signed char code) const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint8 bytes[Size] = {0, 0, 0, 0, 0, 0};
};

// The picture-export block of plot files.
class Carbon_MPOlePictData
{
public:
    int getSizeOf() const { return 34; }
    ImageSettings getImageSettings() const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint32 unused1 = 0;
    qint16 firstMode = 0;
    qint16 unused2 = 0;
    qint16 secondMode = 0;
    qint16 unused3 = 0;
    Carbon_Point unusedPoint1;
    Carbon_Point firstSize;
    Carbon_Point secondSize;
    Carbon_Point unusedPoint2;
    qint16 unused4 = 0;
    qint8 unused5 = 0;
    qint8 unused6 = 0;
    qint8 thirdFlag = 0;
    qint8 unused7 = 0;
};

// The pie block: 99 slices in memory. Variant 1 streams 20 slices, variant 2
// ten, any other value one 2584-byte block of all 99 whose last 316 16-bit
// values are stored low byte first.
class Carbon_MPv42PieInfo
{
public:
    enum { Slots = 99, BlockBytes = 2584, BigEndianShorts = 976, BlockShorts = 1292 };

    Carbon_MPv42PieInfo();
    explicit Carbon_MPv42PieInfo(const PieInfo &info);

    PieInfo getCurrentPieInfo() const;

    QDataStream &writeToStream(QDataStream &stream, int variant) const;
    QDataStream &readFromStream(QDataStream &stream, int variant);

    Carbon_Rect pieRect{0, 0, 0, 0};
    QVector<Carbon_Rect> sliceRects;
    short a[Slots];
    short b[Slots];
    short c[Slots];
    Carbon_Point p[Slots];
    Carbon_Point q[Slots];
    Carbon_Point r[Slots];
    short last = 0;

private:
    void writeFields(QDataStream &stream, int count) const;
    void readFields(QDataStream &stream, int count);
};

// The number format: six 16-bit fields, a 20-byte prefix and suffix.
class Carbon_MPv42PRECinfo
{
public:
    enum { TextBytes = 20 };

    Carbon_MPv42PRECinfo();
    explicit Carbon_MPv42PRECinfo(const LabelFormat &format);

    LabelFormat getLabelFormat() const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    short fields[6];
    char prefix[TextBytes];
    char suffix[TextBytes];
};

// The general plot block: the four polar options, two flags and an option.
class Carbon_MPv42PlotGen
{
public:
    Carbon_MPv42PlotGen() = default;
    Carbon_MPv42PlotGen(const GeneralPlotOptions &options, bool firstFlag, bool secondFlag, short option);

    // Sets the four polar options of options.
    void getPolarOptions(GeneralPlotOptions &options) const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    short p1 = 0;
    short option = 0;
    short p2 = 0;
    short p3 = 0;
    qint8 secondFlag = 0;
    qint8 firstFlag = 0;
    short p4 = 0;
    short spare1 = 0;
    short spare2 = 0;
};

// The tick-length block: the four tick lengths, 100 and three options.
class Carbon_MPv42Extras
{
public:
    Carbon_MPv42Extras() = default;
    Carbon_MPv42Extras(const AxisOptions &axes, short option1, short option2, short option3);

    // Sets the four tick lengths of axes.
    void getTicLengths(AxisOptions &axes) const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    short ticLengths[4] = {0, 0, 0, 0};
    short hundred = 100;
    short options[3] = {0, 0, 0};
};

// The histogram block: only the low 16 bits of the flag word and the two bin
// counts are streamed; the rest travels in memory from the constructor.
class Carbon_MPV42HistInfo
{
public:
    Carbon_MPV42HistInfo() = default;
    explicit Carbon_MPV42HistInfo(const GeneralPlotOptions &options);

    // Sets the histogram options of options.
    void getHistogramOptions(GeneralPlotOptions &options) const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    short bits = 0;
    short fixedBinCount = 0;
    short binCount = 0;
    double binSize = 0;
    double binReference = 0;
    short binsAddedToMax = 0;
    short binsSubtractedFromMin = 0;
};

// The axis-scale block: eight doubles (six in the short form), read and
// ignored; written as eight times 1.0.
class Carbon_MPv42AxisScale
{
public:
    QDataStream &writeToStream(QDataStream &stream, int variant) const;
    QDataStream &readFromStream(QDataStream &stream, int variant);

    double d[8] = {1, 1, 1, 1, 1, 1, 1, 1};
};

QDataStream &operator<<(QDataStream &stream, const Carbon_MPAttributes &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPAttributes &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPOlePictData &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPOlePictData &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42PieInfo &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42PieInfo &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42PRECinfo &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42PRECinfo &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42PlotGen &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42PlotGen &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42Extras &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42Extras &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPV42HistInfo &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPV42HistInfo &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42AxisScale &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42AxisScale &record);
