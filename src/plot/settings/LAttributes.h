#pragma once

#include <QString>

class QDataStream;

// The text attributes of a label, read from and applied to labels and tables
// in one step.
class LAttributes
{
public:
    enum : qint32 { StreamTag = qint32(0xF000003Cu) };
    enum : qint16 { StreamVersion = 1 };
    // The smallest record: a null family string.
    enum { MinStreamBytes = 6 + 6 + 4 + 6 + 1 };
    // NoText marks attributes read from a selection that holds no text.
    enum Style : short { Bold = 1, Italic = 2, Underline = 4, Overline = 8, StrikeOut = 16, NoText = 4096 };
    enum Justification : short { Left = 0, Right = 1, Centred = 2 };

    LAttributes() = default;
    LAttributes(const LAttributes &) = default;
    LAttributes &operator=(const LAttributes &) = default;
    virtual ~LAttributes() = default;

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record.
    void readFromStream(QDataStream &stream);

    bool operator==(const LAttributes &o) const
    {
        return style == o.style && rotation == o.rotation && justification == o.justification &&
               family == o.family && family.isNull() == o.family.isNull() && size == o.size &&
               color == o.color && kind == o.kind && opaque == o.opaque;
    }
    bool operator!=(const LAttributes &o) const { return !(*this == o); }

    short style = 0;         // Style bits
    short rotation = 0;      // 0 none, 1 -90, 2 -180, 3 -270 degrees
    short justification = 0; // Justification
    QString family;
    short size = 12;
    short color = 7;
    short kind = 0; // the label kind it describes
    bool opaque = false;
};
