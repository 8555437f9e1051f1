#include "plot/settings/LabelFormat.h"

#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "core/streams/StreamBounds.h"

#include <QDataStream>

void LabelFormat::writeToStream(QDataStream &stream, int) const
{
    stream << static_cast<quint32>(StreamTag) << static_cast<qint16>(StreamVersion);
    stream << notation << dateFormat << timeFormat << digits << flags << options;
    stream << prefix << suffix;
}

void LabelFormat::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, qint32(StreamTag), StreamVersion, StreamVersion);
    // Taken only when whole, so a cut record never leaves half-read zeros.
    LabelFormat r;
    stream >> r.notation >> r.dateFormat >> r.timeFormat >> r.digits >> r.flags >> r.options;
    // Bounded: a damaged length must not reserve megabytes.
    readBoundedString(stream, r.prefix);
    readBoundedString(stream, r.suffix);
    checkReadStatus(stream);
    *this = r;
}
