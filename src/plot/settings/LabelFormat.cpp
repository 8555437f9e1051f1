#include "plot/settings/LabelFormat.h"

#include "core/MPException.h"

#include <QDataStream>

void LabelFormat::writeToStream(QDataStream &stream, int) const
{
    stream << static_cast<quint32>(StreamTag) << static_cast<qint16>(StreamVersion);
    stream << notation << dateFormat << timeFormat << digits << flags << options;
    stream << prefix << suffix;
}

void LabelFormat::readFromStream(QDataStream &stream)
{
    quint32 tag = 0;
    qint16 version = 0;
    stream >> tag;
    if (tag != StreamTag)
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
    stream >> version;
    if (version != StreamVersion)
        throw MPException(MP::UnsupportedRecordVersion, ErrorStrings::Err15);
    // Fields go straight into the record, as every reader of the stream form does.
    stream >> notation >> dateFormat >> timeFormat >> digits >> flags >> options;
    stream >> prefix >> suffix;
}
