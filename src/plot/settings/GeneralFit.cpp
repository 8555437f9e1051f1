/*
 * Holds the texts and options of a user-defined fit and stores them as a tagged record. The
 * partial derivatives always travel as a counted list of texts, while the results of a compilation
 * are left out and reset on reading.
 */
#include "plot/settings/GeneralFit.h"

#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <QDataStream>

namespace {
constexpr quint32 GeneralFitTag = 0xF000000A;
constexpr qint16 GeneralFitVersion = 1;
} // namespace

GeneralFit::GeneralFit(const QString &fitName) : name(fitName), partials(PartialCount)
{
}

QString GeneralFit::getFitPartial(int n) const
{
    // The list is a public member and may have been given another length, so its real size is
    // tested besides the fixed limit.
    return n >= 0 && n < PartialCount && n < partials.size() ? partials.at(n) : QString();
}

void GeneralFit::setFitPartial(int n, const QString &text)
{
    if (n < 0 || n >= PartialCount)
        return;
    if (partials.size() != PartialCount)
        partials.resize(PartialCount);
    partials[n] = text;
}

void GeneralFit::clearFitPartials()
{
    partials = QVector<QString>(PartialCount);
}

void GeneralFit::setParamListPosition(int k)
{
    // The unsigned conversion keeps the shift between 0 and 31 for any k: 33 sets bit 1, and -1
    // sets bit 31.
    paramListPositions |= quint32(1) << (unsigned(k) % 32u);
}

void GeneralFit::clearParamListPosition(int k)
{
    paramListPositions &= ~(quint32(1) << (unsigned(k) % 32u));
}

bool GeneralFit::testParamListPosition(int k) const
{
    return (paramListPositions >> (unsigned(k) % 32u)) & 1u;
}

QVector<QString> GeneralFit::buildDefaultVarNameList()
{
    QVector<QString> names;
    names.reserve(PartialCount);
    for (int k = 1; k <= PartialCount; ++k)
        names.append(QStringLiteral("m%1 =").arg(k));
    return names;
}

void GeneralFit::initVariableNameList()
{
    variableNames.clear();
    variableNames.reserve(PartialCount);
    for (int k = 1; k <= PartialCount; ++k)
        variableNames.append(QStringLiteral("m%1").arg(k));
}

void GeneralFit::writeToStream(QDataStream &stream, int version) const
{
    Q_UNUSED(version)
    writeRecordHeader(stream, qint32(GeneralFitTag), GeneralFitVersion);
    stream << usePartials << weightData;
    writeDouble(stream, allowableError);
    stream << name << equation << quint32(PartialCount);
    // Going through getFitPartial writes exactly nine texts, matching the count before them,
    // whatever length the list has.
    for (int i = 0; i < PartialCount; ++i)
        stream << getFitPartial(i);
}

void GeneralFit::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, qint32(GeneralFitTag), GeneralFitVersion, GeneralFitVersion);
    stream >> usePartials >> weightData;
    allowableError = readDouble(stream);
    quint32 count = 0;
    stream >> name >> equation >> count;
    partials = QVector<QString>(PartialCount);
    // Read one by one: a corrupt count must not make us reserve memory for it.
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString text;
        stream >> text;
        // Texts beyond the ninth are read and dropped, so the stream still ends up behind this
        // record. With fewer than nine, the remaining slots stay empty.
        if (i < PartialCount)
            partials[int(i)] = text;
    }
    // These describe the equation that was just replaced, so they are cleared until the new one is
    // compiled.
    paramCount = 0;
    paramListPositions = 0;
    variableNames.clear();
}

QDataStream &operator<<(QDataStream &stream, const GeneralFit &fit)
{
    fit.writeToStream(stream);
    return stream;
}

QDataStream &operator>>(QDataStream &stream, GeneralFit &fit)
{
    fit.readFromStream(stream);
    return stream;
}
