/*
 * Converts general fits between an older fixed-size binary layout and the current GeneralFit and
 * GeneralFitTable. For writing, an OldGenFitTable is built from the current table and streams a
 * header followed by full-form fits; for reading, the records are streamed into an old table,
 * which convertOldGenFitTable then turns into a current one. Texts stay NUL-padded 8-bit fields in
 * the records and become QString only in that last step. The conversion takes a fit's id from
 * idSlots, which maps ids to positions in fits, so slots and list must change together.
 */
#include "legacy/OldGenFitRecords.h"

#include "core/Accessors.h"
#include "plot/settings/GeneralFitTable.h"
#include "legacy/plot42/OldRecordIO.h"

#include <algorithm>

using namespace OldRecordIO;

namespace {
// The text of a fixed field: up to its first NUL, never past the field.
QString fieldText(const QByteArray &bytes, int offset, int size)
{
    QByteArray field = bytes.mid(offset, size);
    const int end = field.indexOf('\0');
    if (end >= 0)
        field.truncate(end);
    return convToUnicodeWithDefaultCodec(field);
}

void putText(QByteArray &bytes, int offset, int size, const QString &text)
{
    // Writes through data(), which does not grow the array, so bytes must already hold offset +
    // size bytes. The limit of size - 1 leaves room for the closing NUL.
    copyByteArrayToBuffer(bytes.data() + offset, convFromUnicodeWithDefaultCodec(text, size - 1), size);
}
} // namespace

// Splits flags by byte: 0x0001 sets only specifyPartials, 0x0100 only weightData. The quint16 cast
// turns a negative word such as -1 into 65535, which sets both.
OldGenFit::OldGenFit(qint16 flags, qint32 version)
    : recordVersion(version), specifyPartials((flags & 0xFF) != 0), weightData(quint16(flags) >= 256),
      name(NameBytes, '\0'), equation(EquationBytes, '\0'), partials(PartialsAreaBytes, '\0')
{
    putText(name, 0, NameBytes, GetMiscString(MiscStrings::Misc839));
}

OldGenFit::OldGenFit(const GeneralFit &fit, qint32 version)
    : recordVersion(version), specifyPartials(fit.usePartials), weightData(fit.weightData),
      runtimeWord(qint16(fit.paramCount)), parameterMask(qint16(fit.paramListPositions)),
      allowableError(float(fit.allowableError)), name(NameBytes, '\0'), equation(EquationBytes, '\0'),
      partials(PartialsAreaBytes, '\0')
{
    putText(name, 0, NameBytes, fit.name);
    putText(equation, 0, EquationBytes, fit.equation);
    for (int j = 0; j < GeneralFit::PartialCount; ++j)
        putText(partials, j * PartialBytes, PartialBytes, fit.getFitPartial(j));
}

QDataStream &OldGenFit::writeToStream(QDataStream &stream) const
{
    // The short form lacks id, name and flags, 38 bytes in all. The record does not store its
    // version, so the reader must be set to the same one beforehand.
    if (recordVersion == 2) {
        stream << id;
        writeByteArray(stream, name.leftJustified(NameBytes, '\0', true).constData(), NameBytes);
        stream << quint16((weightData ? 0x100 : 0) | (specifyPartials ? 1 : 0));
    }
    stream << runtimeWord << parameterMask;
    // Padding or cutting to the exact width keeps the record size fixed even if a caller has
    // replaced the public arrays.
    writeByteArray(stream, equation.leftJustified(EquationBytes, '\0', true).constData(), EquationBytes);
    writeByteArray(stream, partials.leftJustified(PartialsAreaBytes, '\0', true).constData(), PartialsAreaBytes);
    writeFloat(stream, allowableError);
    return stream;
}

QDataStream &OldGenFit::readFromStream(QDataStream &stream)
{
    if (recordVersion == 2) {
        get(stream, id);
        name.resize(NameBytes);
        getBytes(stream, name.data(), NameBytes);
        // Starts from the current switches, so they survive if get leaves the word unchanged.
        quint16 flags = quint16((weightData ? 0x100 : 0) | (specifyPartials ? 1 : 0));
        get(stream, flags);
        specifyPartials = (flags & 0xFF) != 0;
        weightData = flags >= 256;
    }
    get(stream, runtimeWord);
    get(stream, parameterMask);
    equation.resize(EquationBytes);
    getBytes(stream, equation.data(), EquationBytes);
    equation[EquationBytes - 1] = '\0';
    partials.resize(PartialsAreaBytes);
    getBytes(stream, partials.data(), PartialsAreaBytes);
    getFloat(stream, allowableError);
    return stream;
}

QDataStream &operator<<(QDataStream &stream, const OldGenFit &fit)
{
    return fit.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, OldGenFit &fit)
{
    return fit.readFromStream(stream);
}

OldGenFitTable::OldGenFitTable(qint32 version) : recordVersion(version)
{
    std::fill(std::begin(idSlots), std::end(idSlots), qint16(-1));
}

OldGenFitTable::OldGenFitTable(const GeneralFitTable &table, qint32 version) : OldGenFitTable(version)
{
    const int considered = qMin(table.getFitCount(), int(SlotCount));
    for (int i = 0; i < considered; ++i) {
        const int fitId = table.getFitIdFromIndex(i);
        if (fitId < 0 || fitId >= SlotCount)
            continue;
        // The slot takes the position the fit is about to get, so this must come before the
        // append. Skipped fits make it differ from i: ids 3, 20, 5 give slot 3 = 0 and slot 5 = 1,
        // with a count of 2.
        idSlots[fitId] = qint16(fits.size());
        fits.append(OldGenFit(table.getFit(i), 2));
    }
    count = qint16(fits.size());
}

int OldGenFitTable::getFitIdFromIndex(int position) const
{
    if (position < 0 || position >= fits.size())
        return -1;
    for (int k = SlotCount - 1; k >= 0; --k)
        if (idSlots[k] == position)
            return k;
    return -1;
}

QDataStream &OldGenFitTable::writeToStream(QDataStream &stream) const
{
    if (recordVersion != 1)
        return stream;
    const int n = count;
    // The size word counts the bytes after itself: 40 + 2 * 2608 = 5256 for two fits, and 2648 for
    // none, because one empty record is written then.
    stream << qint32(HeadBytes + OldGenFit::FullSize * qMax(1, n)) << headerWord << headerShort << count;
    for (const qint16 slot : idSlots)
        stream << slot;
    if (n <= 0) {
        OldGenFit(0, 2).writeToStream(stream);
        return stream;
    }
    for (int i = 0; i < n; ++i) {
        // A count past the list writes empty fits, so the size word stays true.
        OldGenFit fit = i < fits.size() ? fits.at(i) : OldGenFit(0, 2);
        // The size word assumes full-form records, so a short-form fit in the list is written in
        // full too; only the copy is changed.
        fit.recordVersion = 2;
        fit.writeToStream(stream);
    }
    return stream;
}

QDataStream &OldGenFitTable::readFromStream(QDataStream &stream)
{
    if (recordVersion != 1)
        return stream;
    get(stream, sizeWord);
    get(stream, headerWord);
    get(stream, headerShort);
    get(stream, count);
    getArray(stream, idSlots, SlotCount);
    // A size word too small for one record, or negative, gives 0. Otherwise a trailing part of a
    // record is not counted: 5300 gives 5260 / 2608 = 2.
    const qint64 records = sizeWord < HeadBytes + OldGenFit::FullSize
                               ? 0
                               : (qint64(sizeWord) - HeadBytes) / OldGenFit::FullSize;
    fits.clear();
    // The stream check bounds the loop when the size word claims more than the file holds; the
    // record that failed is not kept.
    for (qint64 i = 0; i < records && good(stream); ++i) {
        OldGenFit fit(0, 2);
        fit.readFromStream(stream);
        if (good(stream))
            fits.append(fit);
    }
    count = qint16(fits.size());
    return stream;
}

QDataStream &operator<<(QDataStream &stream, const OldGenFitTable &table)
{
    return table.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, OldGenFitTable &table)
{
    return table.readFromStream(stream);
}

GeneralFitTable convertOldGenFitTable(const OldGenFitTable &old)
{
    GeneralFitTable table;
    table.clearFitList();
    // count and fits are public and can disagree, so only positions covered by both are converted.
    const int n = qMin(int(old.count), old.fits.size());
    for (int p = 0; p < n; ++p) {
        const OldGenFit &o = old.fits.at(p);
        GeneralFit fit{QString()};
        fit.usePartials = o.specifyPartials;
        fit.weightData = o.weightData;
        fit.allowableError = double(o.allowableError);
        fit.name = fieldText(o.name, 0, OldGenFit::NameBytes);
        fit.equation = fieldText(o.equation, 0, OldGenFit::EquationBytes - 1);
        for (int j = 0; j < GeneralFit::PartialCount; ++j)
            fit.setFitPartial(j, fieldText(o.partials, j * OldGenFit::PartialBytes, OldGenFit::PartialBytes - 1));
        fit.paramCount = o.runtimeWord;
        // Widening through qint32 copies bit 15 into the upper half: 0x8001 becomes 0xFFFF8001.
        fit.paramListPositions = quint32(qint32(o.parameterMask));
        if (table.appendFit(fit, old.getFitIdFromIndex(p)) < 0)
            break;
    }
    return table;
}
