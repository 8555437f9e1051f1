#pragma once

#include <QtGlobal>

class QDataStream;

// The settings of one error-bar direction.
class ErrOptions
{
public:
    // Kinds of the upper and lower errors.
    enum Kind : short { NoError = -1, Percent = 0, FixedValue = 1, StandardError = 2, DataColumn = 3, StdDev = 4 };
    enum Flags : short { CentreText = 0x1, Linked = 0x2, ErrorArc = 0x4, CapOnly = 0x8 };

    bool operator==(const ErrOptions &o) const
    {
        return percent == o.percent && fixedValue == o.fixedValue && stdDevCount == o.stdDevCount &&
               upperType == o.upperType && lowerType == o.lowerType && upperColumn == o.upperColumn &&
               lowerColumn == o.lowerColumn && flags == o.flags && color == o.color && lineWidth == o.lineWidth;
    }
    bool operator!=(const ErrOptions &o) const { return !(*this == o); }

    double percent = 0;
    double fixedValue = 0;
    double stdDevCount = 0;
    short upperType = Percent;
    short lowerType = Percent;
    short upperColumn = 0; // -1 none
    short lowerColumn = 0;
    short flags = 0;
    short color = 0;
    short lineWidth = 0;
};

// The error bars of one variable.
class EBar
{
public:
    enum : qint32 { StreamTag = qint32(0xF000003Eu) };
    enum : qint16 { StreamVersion = 1, StreamBytes = 6 + 2 + 2 * (3 * 8 + 7 * 2) + 4 };

    EBar() = default;
    EBar(const EBar &) = default;
    EBar &operator=(const EBar &) = default;
    virtual ~EBar() = default;

    // Both directions off and no data columns; sizes, kinds and colours stay.
    void clear();

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record;
    // the record is then unchanged.
    void readFromStream(QDataStream &stream);

    bool operator==(const EBar &o) const
    {
        return xOn == o.xOn && yOn == o.yOn && x == o.x && y == o.y && dataWindowId == o.dataWindowId;
    }
    bool operator!=(const EBar &o) const { return !(*this == o); }

    bool xOn = false;
    bool yOn = false;
    ErrOptions x;
    ErrOptions y;
    qint32 dataWindowId = 0; // the window whose columns the column kinds name; -1 none
};
