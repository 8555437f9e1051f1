#pragma once

#include "plot/settings/ABreakInfo.h"
#include "plot/settings/ALimits.h"
#include "plot/settings/ATics.h"
#include "plot/settings/LabelFormat.h"

#include <QPointF>

class QDataStream;

// Where an axis stands relative to the axis frame.
class AxisPosition
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000039u) };
    enum : qint16 { StreamVersion = 1 };
    enum Mode : short { OnFrame = 0, ByPercent = 1, AtValue = 2 };

    AxisPosition() = default;
    AxisPosition(const AxisPosition &) = default;
    AxisPosition &operator=(const AxisPosition &) = default;
    virtual ~AxisPosition() = default;

    void reset();
    void setToBase() { mode = OnFrame; }

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record;
    // the record is then unchanged.
    void readFromStream(QDataStream &stream);

    bool operator==(const AxisPosition &o) const
    {
        return mode == o.mode && percent == o.percent && value == o.value && offset == o.offset;
    }
    bool operator!=(const AxisPosition &o) const { return !(*this == o); }

    short mode = OnFrame;
    double percent = 0; // -200 .. 200 percent of the axis frame
    double value = 0;   // the perpendicular axis's value it crosses at
    QPointF offset;     // resulting displacement, high resolution
};

// How the ticks and labels of X2 (or Y2) follow X (or Y).
class ALink
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000034u) };
    enum : qint16 { StreamVersion = 1 };
    enum Type : short { NoTicks = 0, TicksOnly = 1, TicksAndLabels = 2, Custom = 3 };

    ALink() = default;
    ALink(const ALink &) = default;
    ALink &operator=(const ALink &) = default;
    virtual ~ALink() = default;

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record;
    // the record is then unchanged.
    void readFromStream(QDataStream &stream);

    bool operator==(const ALink &o) const
    {
        return type == o.type && linearA == o.linearA && powerA == o.powerA && linearB == o.linearB &&
               powerB == o.powerB;
    }
    bool operator!=(const ALink &o) const { return !(*this == o); }

    short type = TicksOnly;
    double linearA = 0; // X2 = A + B * X on a linear first axis
    double powerA = 1;  // X2 = A * X^B on a logarithmic one
    double linearB = 1;
    double powerB = 1;
};

// Everything about one axis.
class Axis
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000033u) };
    enum : qint16 { StreamVersion = 1 };
    enum Scale : short { Linear = 0, Log10 = 1, NaturalLog = 2, Log2 = 3 };
    enum Placement : short { EveryNth = 0, AutomaticLabels = 1, NoLabels = 2 };
    enum Flags : short { NoAxisFlag = 0x1 };

    Axis() = default;
    Axis(const Axis &) = default;
    Axis &operator=(const Axis &) = default;
    virtual ~Axis() = default;

    bool noAxis() const { return flags & NoAxisFlag; }
    void SetNoAxis() { setFlagsBit(NoAxisFlag); }
    void ClearNoAxis() { clearFlagsBit(NoAxisFlag); }
    void ClearAllFlags() { flags = 0; }
    void setFlagsBit(short bits) { flags = short(flags | bits); }
    void clearFlagsBit(short bits) { flags = short(flags & ~bits); }
    // Codes other than 0 .. 3 are neither linear nor logarithmic.
    bool isScaleLogType() const { return isScaleLogType(scale); }
    static bool isScaleLogType(int code) { return code >= Log10 && code <= Log2; }
    bool isScaleLinearType() const { return isScaleLinearType(scale); }
    static bool isScaleLinearType(int code) { return code == Linear; }

    // Back to automatic scaling; scale, colours, break, position, label
    // format and the fixed steps and counts stay.
    void clearAutoSettings();

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Nested records are read in place: those read before a failure keep
    // their new values.
    void readFromStream(QDataStream &stream);

    bool operator==(const Axis &o) const;
    bool operator!=(const Axis &o) const { return !(*this == o); }

    ATics majorTics;
    ATics minorTics;
    ALimits limits;
    ABreakInfo breakInfo;
    LabelFormat labelFormat;
    AxisPosition position;
    short axisColor = 1;
    short majorTickColor = 1;
    short minorTickColor = 1;
    short majorGridColor = 1;
    short minorGridColor = 1;
    bool linkTickColors = true;
    bool linkGridColors = true;
    short scale = Linear;
    short labelPlacement = AutomaticLabels;
    short labelEveryN = 1;
    short flags = 0;
    bool reversed = false;
};
