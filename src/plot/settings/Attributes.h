#pragma once

#include <QtGlobal>

class QDataStream;

// The six drawing attributes of a drawing object, the plot tools and the
// layout page background.
class Attributes
{
public:
    enum : qint32 { StreamTag = qint32(0xF000001Bu) };
    enum : qint16 { StreamVersion = 1, StreamBytes = 18 };

    // Index 1 fillPattern .. 6 lineStyle; -1 for any other index.
    int getAttributeValue(int index) const;
    // Any other index is ignored.
    void setAttributeValue(int index, short value);

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record.
    void readFromStream(QDataStream &stream);

    bool operator==(const Attributes &o) const
    {
        return fillPattern == o.fillPattern && penPattern == o.penPattern && foreColor == o.foreColor &&
               backColor == o.backColor && lineThickness == o.lineThickness && lineStyle == o.lineStyle;
    }
    bool operator!=(const Attributes &o) const { return !(*this == o); }

    short fillPattern = 0;   // 0 leaves the interior unpainted
    short penPattern = 1;    // 0 draws no frame or line, 1 solid foreground
    short foreColor = 7;     // colour-table index
    short backColor = 0;
    short lineThickness = 0; // thickness index 0 to 11
    short lineStyle = 0;     // dash style; 8 strokes nothing

private:
    short *field(int index);
};
