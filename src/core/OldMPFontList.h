#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

class QDataStream;

// One family of an old font table, with the numbers records name it by.
class OldMPFontListItem
{
public:
    OldMPFontListItem();
    OldMPFontListItem(const QString &family, short id);

    // A name that is there both as text and as stored bytes.
    bool isValid() const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    QString familyName;
    short fontId = 1;
    short lookupId = 1;
    qint32 extraValue = 0;
    // The stored name: a length byte, the name bytes, a zero byte, 256 bytes in all.
    QByteArray pascalName;
};

// The font table of the older file layouts: records store a font number, the
// table ties numbers to families.
class OldMPFontList
{
public:
    enum { FirstFontId = 40 };

    OldMPFontList();
    OldMPFontList(const OldMPFontList &other) = default;
    // The target keeps its own default family.
    OldMPFontList &operator=(const OldMPFontList &other);

    // A family not in the list yet gets the next number.
    void addFontListItem(const QString &family);
    void addFontListItem(const QVector<QString> &families);
    // Added as it is, numbers included, unless its family is there already.
    void addFontListItem(const OldMPFontListItem &item);
    bool isFontInList(const QString &family) const;
    // The family of a stored number, or the default family.
    QString findFontName(short number) const;
    // The number of a family (exact comparison), or 1.
    short findFontId(const QString &family) const;
    void clearFontList() { items.clear(); }
    void clear() { items.clear(); }
    void setDefaultFont(const QString &family);
    QString getDefaultFont() const { return defaultFamily; }
    QVector<QString> getFontFamilyList() const;
    bool isEmpty() const { return items.isEmpty(); }
    short getNextFontId() const { return nextFontId; }
    const QVector<OldMPFontListItem> &getItems() const { return items; }

    QDataStream &writeToStream(QDataStream &stream) const;
    // A count of 0 or less leaves the list as it was; items without a name are dropped.
    QDataStream &readFromStream(QDataStream &stream);

    bool operator==(const OldMPFontList &other) const;
    bool operator!=(const OldMPFontList &other) const { return !(*this == other); }

private:
    short nextFontId = FirstFontId;
    QString defaultFamily;
    QVector<OldMPFontListItem> items;
};

QDataStream &operator<<(QDataStream &stream, const OldMPFontListItem &item);
QDataStream &operator>>(QDataStream &stream, OldMPFontListItem &item);
QDataStream &operator<<(QDataStream &stream, const OldMPFontList &list);
QDataStream &operator>>(QDataStream &stream, OldMPFontList &list);

// Text sizes of old records: on Windows scaled by 96 / 72, elsewhere as they are.
short convertToOldTextSize(short size);
short convertFromOldTextSize(short size);
// Old records keep bold, italic and underline only.
short convertToOldTextStyle(short style);
short convertFromOldTextStyle(short style);
