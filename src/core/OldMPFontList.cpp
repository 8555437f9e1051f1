/*
 * Keeps the table that ties font numbers to family names and streams it as a 16-bit count followed
 * by fixed-size items. Names pass through the default codec into a 256-byte field that is written
 * back as stored, so changing an item's familyName alone does not change what is written. Adding a
 * family by name hands out numbers from 40 upwards, while reading takes the numbers from the
 * stream. The default family and the next number are not streamed.
 */
#include "core/OldMPFontList.h"

#include "core/Accessors.h"
#include "core/StreamHelpers.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>

namespace {
enum { PascalSize = 256 };

// Leaves room for the length byte in front and the zero byte behind: 1 + 254 + 1 = 256.
enum { LongestName = PascalSize - 2 };

// A name longer than the field holds is cut at a character, never inside one,
// so that its length byte stays true.
QByteArray encodedName(const QString &family)
{
    QByteArray bytes = convFromUnicodeWithDefaultCodec(family);
    int characters = std::min<int>(family.size(), LongestName);
    // The limit counts encoded bytes, not characters, so the text is shortened by a character and
    // encoded again until it fits. 300 one-byte characters fit on the first pass at 254; 200
    // two-byte ones shrink to 127.
    while (bytes.size() > LongestName && characters > 0) {
        // The character at this index is the first one dropped; if it is a low surrogate, the cut
        // would split its pair, so the whole pair goes.
        if (characters < family.size() && family.at(characters).isLowSurrogate())
            --characters;
        bytes = convFromUnicodeWithDefaultCodec(family.left(characters));
        --characters;
    }
    return bytes.size() > LongestName ? QByteArray() : bytes;
}

QByteArray pascalNameOf(const QString &family)
{
    QByteArray field(PascalSize, '\0');
    copyByteArrayToBuffer(field.data(), c2pString(encodedName(family)), PascalSize);
    return field;
}

short roundHalfUp(double value)
{
    // Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
    return short(std::floor(value + 0.5));
}

} // namespace

OldMPFontListItem::OldMPFontListItem() : pascalName(PascalSize, '\0')
{
}

OldMPFontListItem::OldMPFontListItem(const QString &family, short id)
    : familyName(family), fontId(id), lookupId(id), pascalName(pascalNameOf(family))
{
}

bool OldMPFontListItem::isValid() const
{
    return !familyName.isEmpty() && !pascalName.isEmpty() && pascalName.at(0) != '\0';
}

QDataStream &OldMPFontListItem::writeToStream(QDataStream &stream) const
{
    // The unsigned cast keeps lengths above 127 from turning negative. The length byte counts
    // itself out, hence the + 1: "Arial" stores 5 and passes 6 bytes.
    const int length = (pascalName.isEmpty() ? 0 : quint8(pascalName.at(0))) + 1;
    writePaddedByteArray(stream, pascalName.constData(), std::min(length, PascalSize - 1), PascalSize, 0);
    stream << qint16(fontId) << qint16(lookupId) << qint32(extraValue);
    return stream;
}

QDataStream &OldMPFontListItem::readFromStream(QDataStream &stream)
{
    // Starting from zeros gives the field its full size whatever the item held before. The
    // stream's status is left for the caller to check.
    pascalName = QByteArray(PascalSize, '\0');
    readByteArray(stream, pascalName.data(), PascalSize);
    qint16 id = 0, lookup = 0;
    qint32 extra = 0;
    stream >> id >> lookup >> extra;
    fontId = id;
    lookupId = lookup;
    extraValue = extra;
    familyName = convToUnicodeWithDefaultCodec(p2cString(pascalName.constData(), PascalSize));
    return stream;
}

OldMPFontList::OldMPFontList() : defaultFamily(GetDefaultLabelFamily())
{
}

OldMPFontList &OldMPFontList::operator=(const OldMPFontList &other)
{
    if (this != &other) {
        nextFontId = other.nextFontId;
        items = other.items;
    }
    return *this;
}

void OldMPFontList::addFontListItem(const QString &family)
{
    // A known family uses up no number: adding A, B, A to a new list gives A 40 and B 41.
    if (isFontInList(family))
        return;
    items.append(OldMPFontListItem(family, nextFontId));
    ++nextFontId;
}

void OldMPFontList::addFontListItem(const QVector<QString> &families)
{
    for (const QString &family : families)
        addFontListItem(family);
}

void OldMPFontList::addFontListItem(const OldMPFontListItem &item)
{
    if (!isFontInList(item.familyName))
        items.append(item);
}

bool OldMPFontList::isFontInList(const QString &family) const
{
    for (const OldMPFontListItem &item : items)
        if (item.familyName == family)
            return true;
    return false;
}

QString OldMPFontList::findFontName(short number) const
{
    // Searches by lookupId, whereas findFontId returns fontId; the two are equal in items built
    // from a family but may differ in items read from a stream. The first match wins.
    for (const OldMPFontListItem &item : items)
        if (item.lookupId == number)
            return item.familyName;
    return defaultFamily;
}

short OldMPFontList::findFontId(const QString &family) const
{
    for (const OldMPFontListItem &item : items)
        if (item.familyName == family)
            return item.fontId;
    return 1;
}

void OldMPFontList::setDefaultFont(const QString &family)
{
    if (!family.isEmpty())
        defaultFamily = family;
}

QVector<QString> OldMPFontList::getFontFamilyList() const
{
    QVector<QString> families;
    families.reserve(items.size());
    for (const OldMPFontListItem &item : items)
        families.append(item.familyName);
    return families;
}

QDataStream &OldMPFontList::writeToStream(QDataStream &stream) const
{
    stream << qint16(items.size());
    for (const OldMPFontListItem &item : items)
        item.writeToStream(stream);
    return stream;
}

QDataStream &OldMPFontList::readFromStream(QDataStream &stream)
{
    qint16 count = 0;
    stream >> count;
    if (count <= 0 || stream.status() != QDataStream::Ok)
        return stream;
    // Cleared only once a usable count has arrived. If the stream fails later, the items read
    // before the failure stay: a count of 3 with data for one item leaves one.
    items.clear();
    for (int i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        OldMPFontListItem item;
        item.readFromStream(stream);
        // A nameless item is dropped only after its bytes are consumed, so the next item still
        // starts at the right place.
        if (item.isValid() && stream.status() == QDataStream::Ok)
            items.append(item);
    }
    return stream;
}

bool OldMPFontList::operator==(const OldMPFontList &other) const
{
    if (items.size() != other.items.size())
        return false;
    for (int i = 0; i < items.size(); ++i) {
        const OldMPFontListItem &a = items.at(i);
        const OldMPFontListItem &b = other.items.at(i);
        // Order counts, but extraValue, the stored name bytes, the default family and the next
        // number do not.
        if (a.familyName != b.familyName || a.fontId != b.fontId || a.lookupId != b.lookupId)
            return false;
    }
    return true;
}

QDataStream &operator<<(QDataStream &stream, const OldMPFontListItem &item)
{
    return item.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, OldMPFontListItem &item)
{
    return item.readFromStream(stream);
}

QDataStream &operator<<(QDataStream &stream, const OldMPFontList &list)
{
    return list.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, OldMPFontList &list)
{
    return list.readFromStream(stream);
}

short convertToOldTextSize(short size)
{
    return isWinOS() ? roundHalfUp(size * 96.0 / 72.0) : size;
}

short convertFromOldTextSize(short size)
{
    // Undoes convertToOldTextSize despite the rounding: 10 becomes 13, then 9.75, which rounds to
    // 10. The other direction may drift: an old 14 becomes 11, which is written as 15.
    return isWinOS() ? roundHalfUp(size * 72.0 / 96.0) : size;
}

short convertToOldTextStyle(short style)
{
    return short(style & 7);
}

short convertFromOldTextStyle(short style)
{
    return short(style & 7);
}
