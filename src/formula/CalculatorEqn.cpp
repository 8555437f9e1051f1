/*
 * Writes and reads a macro as a tagged, versioned record with the base class's program record
 * nested behind it. The stream operators only forward to writeToStream and readFromStream, so
 * these two hold the whole format. Both must keep the same field order, since nothing in the
 * stream names the fields.
 */
#include "formula/CalculatorEqn.h"

#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <QDataStream>

namespace {
constexpr quint32 MacroTag = 0xF0000009;
constexpr qint16 MacroVersion = 1;
} // namespace

CalculatorEqn::CalculatorEqn(const QString &name) : eqnName(name)
{
}

CalculatorEqn::CalculatorEqn(const CProgramData &program, bool degrees, const QString &name)
    : CProgramData(program), degreeMode(degrees), eqnName(name)
{
}

void CalculatorEqn::writeToStream(QDataStream &stream) const
{
    stream << MacroTag << MacroVersion << degreeMode << eqnName;
    CProgramData::writeToStream(stream);
}

void CalculatorEqn::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, qint32(MacroTag), MacroVersion, MacroVersion);
    stream >> degreeMode >> eqnName;
    // The program is read into a local object first, so that its parts can be handed over through
    // the setters.
    CProgramData program;
    program.readFromStream(stream);
    // The capacities follow what was read, not what the record claims.
    setStringValues(program.getStringValues());
    setProgramData(program.getProgramData());
    setProgramComments(program.getProgramComments());
}

QDataStream &operator<<(QDataStream &stream, const CalculatorEqn &eqn)
{
    eqn.writeToStream(stream);
    return stream;
}

QDataStream &operator>>(QDataStream &stream, CalculatorEqn &eqn)
{
    eqn.readFromStream(stream);
    return stream;
}
