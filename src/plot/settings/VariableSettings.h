#pragma once

#include <QtGlobal>

class QDataStream;

// Nine looks of a variable's markers, line and fill (or of its curve fit).
class VSettings
{
public:
    // Codes of the attribute tools: 1 fill pattern .. 9 marker display,
    // 10 the marker display as one value (below).
    int getAttribute(int code) const;
    void setAttribute(int code, short value);

    bool operator==(const VSettings &o) const
    {
        return fillPattern == o.fillPattern && marker == o.marker && lineColor == o.lineColor &&
               fillColor == o.fillColor && lineStyle == o.lineStyle && lineWidth == o.lineWidth &&
               markerShow == o.markerShow && markerSize == o.markerSize && markerCount == o.markerCount;
    }
    bool operator!=(const VSettings &o) const { return !(*this == o); }

    short fillPattern = 0;
    short marker = 0;
    short lineColor = 0;
    short fillColor = 0;
    short lineStyle = 0; // 8 draws no line
    short lineWidth = 0;
    short markerShow = 0; // 0 none, 1 a count, 2 all, 3 a percentage, 4 every Nth
    short markerSize = 0;
    short markerCount = 0;
};

// A drop line from the points to an axis.
class DropSettings
{
public:
    bool operator==(const DropSettings &o) const { return style == o.style && width == o.width && color == o.color; }
    bool operator!=(const DropSettings &o) const { return !(*this == o); }

    short style = 0; // 8 no drop line
    short width = 0;
    short color = 0;
};

// The look of one plotted variable, its curve fit and its drop lines.
class VariableSettings
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000031u) };
    enum : qint16 { StreamVersion = 1, StreamBytes = 6 + 24 * 2 };

    VariableSettings() = default;
    VariableSettings(const VariableSettings &) = default;
    VariableSettings &operator=(const VariableSettings &) = default;
    virtual ~VariableSettings() = default;

    bool operator==(const VariableSettings &o) const;
    bool operator!=(const VariableSettings &o) const { return !(*this == o); }

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record;
    // the record is then unchanged.
    void readFromStream(QDataStream &stream);

    VSettings main;
    VSettings fit; // its colours, style and width draw the fitted curve
    DropSettings xDrop;
    DropSettings yDrop;

private:
    // The 24 values in their stream order.
    void values(short *out[24]);
};
