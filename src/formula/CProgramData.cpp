#include "formula/CProgramData.h"

#include "core/MPException.h"

#include <QDataStream>

namespace {
constexpr quint32 ProgramTag = 0xF0000008;
constexpr qint16 ProgramVersion = 1;
} // namespace

CProgramData::CProgramData(int steps, int strings)
    : maxSteps(steps), maxStrings(strings), stringValues(qMax(0, strings)),
      programData(qMax(0, steps) * StepSize, '\0')
{
}

void CProgramData::setProgramData(const QByteArray &steps)
{
    programData = steps;
    maxSteps = steps.size() / StepSize;
}

void CProgramData::setStringValues(const QVector<QString> &strings)
{
    stringValues = strings;
    maxStrings = strings.size();
}

void CProgramData::writeToStream(QDataStream &stream) const
{
    // Steps are stored little-endian as they are held; the program is only
    // built for little-endian hosts.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "calculator steps are stored little-endian");
    stream << ProgramTag << ProgramVersion << maxSteps << maxStrings << stringValues << programData
           << programComments;
}

void CProgramData::readFromStream(QDataStream &stream)
{
    quint32 tag = 0;
    qint16 version = 0;
    stream >> tag;
    if (tag != ProgramTag)
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
    stream >> version;
    if (version != ProgramVersion)
        throw MPException(MP::UnsupportedRecordVersion, ErrorStrings::Err15);
    stream >> maxSteps >> maxStrings >> stringValues >> programData >> programComments;
}

QDataStream &operator<<(QDataStream &stream, const CProgramData &program)
{
    program.writeToStream(stream);
    return stream;
}

QDataStream &operator>>(QDataStream &stream, CProgramData &program)
{
    program.readFromStream(stream);
    return stream;
}
