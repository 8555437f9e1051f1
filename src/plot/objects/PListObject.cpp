/*
 * Keeps one order-list entry as five shorts and moves it to and from a 16-byte stream record: a
 * 4-byte tag, a 2-byte version, then the five fields in a fixed order. Writing and both ways of
 * reading share that layout, so a change to it must be made in all three and in StreamBytes. Both
 * readers fill temporaries first and assign them only once every check has passed.
 */
#include "plot/objects/PListObject.h"

#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <QByteArray>
#include <QDataStream>
#include <QVector>
#include <QtEndian>

#include <algorithm>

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
    // Assigning the whole word also clears the selected, visible and level bits; next and prev
    // keep their old links.
    flags = FreeFlag;
    kind = NoKind;
    index = -1;
}

int PListObject::getSelectionLevel() const
{
    if (!isSelected())
        return 0;
    // Selected with neither level bit gives 2 + 0 - 1 = 1, either bit alone gives 2, both give 3.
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

void PListObject::readList(QDataStream &stream, PListObject *entries, int count)
{
    if (count <= 0 || entries == nullptr)
        return;
    QByteArray bytes(count * StreamBytes, Qt::Uninitialized);
    // A failed read returns -1 and counts as 0 bytes. A short one is not rejected here, so a bad
    // tag or version in an earlier complete entry is still reported first.
    const int got = std::max(stream.readRawData(bytes.data(), bytes.size()), 0);
    const bool big = stream.byteOrder() == QDataStream::BigEndian;
    const auto get16 = [big](const char *at) { return big ? qFromBigEndian<qint16>(at) : qFromLittleEndian<qint16>(at); };
    QVector<PListObject> read(count);
    for (int i = 0; i < count; ++i) {
        const char *at = bytes.constData() + i * StreamBytes;
        // May be negative once the data has run out: with 20 bytes got, entry 1 has 4 left and
        // entry 2 has -12.
        const int left = got - i * StreamBytes;
        // The checks of readRecordHeader and checkReadStatus, in their order:
        // a tag cut short reads as zero, so it is another tag.
        const qint32 tag = left < 4 ? 0 : (big ? qFromBigEndian<qint32>(at) : qFromLittleEndian<qint32>(at));
        if (tag != StreamTag)
            throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
        if (left < 6)
            throw MPException(MP::ReadError, ErrorStrings::Err14);
        if (get16(at + 4) != StreamVersion)
            throw MPException(MP::UnsupportedRecordVersion, ErrorStrings::Err15);
        if (left < StreamBytes)
            throw MPException(MP::ReadError, ErrorStrings::Err14);
        PListObject &entry = read[i];
        entry.flags = get16(at + 6);
        entry.kind = get16(at + 8);
        entry.index = get16(at + 10);
        entry.next = get16(at + 12);
        entry.prev = get16(at + 14);
    }
    std::copy(read.cbegin(), read.cend(), entries);
}
