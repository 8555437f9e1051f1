#include "plot/objects/PListObject.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

PListObject::PListObject(short f, short k, short i, short n, short p) : flags(f), kind(k), index(i), next(n), prev(p)
{
}

PListObject::~PListObject() = default;

void PListObject::setValues(short newFlags, short newKind, short newIndex)
{
    flags = newFlags;
    kind = newKind;
    index = newIndex;
}

void PListObject::initToEmpty()
{
    flags = FreeFlag;
    kind = NoKind;
    index = -1;
}

int PListObject::getSelectionLevel() const
{
    if (!isSelected())
        return 0;
    return 2 + ((flags & Level2Flag) ? 1 : 0) - ((flags & Level1Flag) ? 0 : 1);
}

void PListObject::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << flags << kind << index << next << prev;
}

void PListObject::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    PListObject read;
    stream >> read.flags >> read.kind >> read.index >> read.next >> read.prev;
    checkReadStatus(stream);
    *this = read;
}
