/*
 * Stores a label's text attributes as a tagged record whose fields are written and read back in
 * one fixed order.
 */
#include "plot/settings/LAttributes.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

void LAttributes::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << style << rotation << justification << family << size << color << kind << opaque;
}

void LAttributes::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    LAttributes read;
    stream >> read.style >> read.rotation >> read.justification >> read.family >> read.size >> read.color >>
        read.kind >> read.opaque;
    // A cut stream has to fail here, before the assignment, so that the old attributes survive.
    checkReadStatus(stream);
    *this = read;
}
