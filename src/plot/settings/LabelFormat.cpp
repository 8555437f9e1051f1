#include "plot/settings/LabelFormat.h"

#include "core/MPException.h"
#include "core/StreamHelpers.h"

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
    // Fields go straight into the record, as every reader of the stream form does.
    stream >> notation >> dateFormat >> timeFormat >> digits >> flags >> options;
    stream >> prefix >> suffix;
}
