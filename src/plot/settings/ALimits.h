#pragma once

#include <QtGlobal>

class QDataStream;

// The bounds, step and anchor of one axis with its scaling options.
class ALimits
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000036u) };
    enum : qint16 { StreamVersion = 1 };
    enum Options : short {
        FixedMin = 0x01,
        FixedMax = 0x02,
        KeepNonNegative = 0x10,
        AdjustedMin = 0x20,
        AdjustedMax = 0x40,
        KeepPositive = 0x80
    };

    ALimits() = default;
    ALimits(const ALimits &) = default;
    ALimits &operator=(const ALimits &) = default;
    virtual ~ALimits() = default;

    void setAdjustedMin(double v);
    void clearAdjustedMin();
    void setAdjustedMax(double v);
    void clearAdjustedMax();
    void clearAdjustedBoth();
    void setOptionsBit(short bits) { options = short(options | bits); }
    void clearOptionsBit(short bits) { options = short(options & ~bits); }
    void clearOptions() { options = 0; }
    bool isFixMin() const { return options & FixedMin; }
    bool isFixMax() const { return options & FixedMax; }
    bool isFixBoth() const { return isFixMin() && isFixMax(); }
    bool isAdjustedFixMin() const { return options & AdjustedMin; }
    bool isAdjustedFixMax() const { return options & AdjustedMax; }
    // The keep-sign bits do not count.
    bool isAutoScale() const { return !(options & (FixedMin | FixedMax | AdjustedMin | AdjustedMax)); }
    void setFixMin() { setOptionsBit(FixedMin); }
    void setFixMax() { setOptionsBit(FixedMax); }
    void setFixBoth() { setOptionsBit(FixedMin | FixedMax); }
    void clearFixMin() { clearOptionsBit(FixedMin); }
    void clearFixMax() { clearOptionsBit(FixedMax); }
    void clearFixBoth() { clearOptionsBit(FixedMin | FixedMax); }

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record;
    // the record is then unchanged.
    void readFromStream(QDataStream &stream);

    bool operator==(const ALimits &o) const;
    bool operator!=(const ALimits &o) const { return !(*this == o); }

    double min = 0;
    double max = 1;
    double adjustedMin = 0;
    double adjustedMax = 1;
    double majorStep = 1.0;
    double anchor = 0.0;
    short majorIntervals = 10;
    short stepUnit = 0; // date axes: 0 seconds .. 6 years
    short options = 0;
    bool autoAnchor = true;
};

// The limits of the four axes, in the order X, Y, X2, Y2.
class Limits
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000040u) };
    enum : qint16 { StreamVersion = 1 };

    Limits() = default;
    Limits(const Limits &) = default;
    Limits &operator=(const Limits &) = default;
    virtual ~Limits() = default;

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Axis by axis: the axes read before a failure keep their new values.
    void readFromStream(QDataStream &stream);

    bool operator==(const Limits &o) const { return x == o.x && y == o.y && x2 == o.x2 && y2 == o.y2; }
    bool operator!=(const Limits &o) const { return !(*this == o); }

    ALimits x;
    ALimits y;
    ALimits x2;
    ALimits y2;
};
