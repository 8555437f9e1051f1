/*
 * Gives numbered access to six drawing attributes and streams them as a tagged record. The numbers
 * 1 to 6 follow the order in which the fields are written, and field is the one place that maps
 * them.
 */
#include "plot/settings/Attributes.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

short *Attributes::field(int index)
{
    switch (index) {
    case 1: return &fillPattern;
    case 2: return &penPattern;
    case 3: return &foreColor;
    case 4: return &backColor;
    case 5: return &lineThickness;
    case 6: return &lineStyle;
    default: return nullptr;
    }
}

int Attributes::getAttributeValue(int index) const
{
    // The cast only lets a const method share the lookup; nothing is written through the pointer.
    const short *value = const_cast<Attributes *>(this)->field(index);
    return value ? *value : -1;
}

void Attributes::setAttributeValue(int index, short value)
{
    if (short *target = field(index))
        *target = value;
}

void Attributes::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << fillPattern << penPattern << foreColor << backColor << lineThickness << lineStyle;
}

void Attributes::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // A failed read throws before the assignment and leaves the current attributes alone.
    Attributes read;
    stream >> read.fillPattern >> read.penPattern >> read.foreColor >> read.backColor >> read.lineThickness >>
        read.lineStyle;
    checkReadStatus(stream);
    *this = read;
}
