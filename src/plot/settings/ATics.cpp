/*
 * Stores one tick level as a tagged record and reads it back in the same field order.
 */
#include "plot/settings/ATics.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

void ATics::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << inside << outside << gridKind << spacingMethod << intervalCount;
    writeDouble(stream, step);
}

void ATics::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // Collects the fields first, so that the live ticks change only after the status check.
    ATics read;
    stream >> read.inside >> read.outside >> read.gridKind >> read.spacingMethod >> read.intervalCount;
    read.step = readDouble(stream);
    checkReadStatus(stream);
    *this = read;
}
