#pragma once

#include <QtGlobal>

class QDataStream;

// An axis break: the values omitted, where the gap sits and how the part
// after it is scaled and ticked.
class ABreakInfo
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000037u) };
    enum : qint16 { StreamVersion = 1 };

    ABreakInfo() = default;
    ABreakInfo(const ABreakInfo &) = default;
    ABreakInfo &operator=(const ABreakInfo &) = default;
    virtual ~ABreakInfo() = default;

    // postScale codes are those of the dialog (2, 3, 4 logarithmic), one
    // above the axis scale codes.
    bool isPostBreakScaleLogType() const { return isPostBreakScaleLogType(postScale); }
    static bool isPostBreakScaleLogType(int code) { return code >= 2 && code <= 4; }

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record;
    // the record is then unchanged.
    void readFromStream(QDataStream &stream);

    bool operator==(const ABreakInfo &o) const;
    bool operator!=(const ABreakInfo &o) const { return !(*this == o); }

    bool enabled = false;
    short postScale = 0;     // 0 as before, 1 linear, 2 log10, 3 ln, 4 log2
    short postScaleCode = 0; // the same in the codes of Axis::scale
    short gapStyle = 0;      // 0 plain, 1 flat, 2 slant, 3 curved
    short postMajorMethod = 0;
    short postMinorMethod = 0;
    short postStepUnit = 0;
    double omitFrom = 0;
    double omitTo = 0;
    double position = 0; // percent of the axis length; 0 the middle
    double gapWidth = 0;
    double capLength = 0;
    double postMajorStep = 0;
    double postMajorIntervals = 0;
    double postMinorIntervals = 0;
    double postAdjustedMin = 0;
};

// The breaks of the four axes, in the order X, Y, X2, Y2.
class AxisBreaks
{
public:
    AxisBreaks() = default;
    AxisBreaks(const AxisBreaks &) = default;
    AxisBreaks &operator=(const AxisBreaks &) = default;
    virtual ~AxisBreaks() = default;

    ABreakInfo x;
    ABreakInfo y;
    ABreakInfo x2;
    ABreakInfo y2;
};
