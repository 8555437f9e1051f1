/*
 * Checks the older font list: adding families, looking up ids and names, assigning and copying,
 * and the big-endian stream form of an item and of a whole list. Expected bytes are hex literals
 * or come from storedItem, so writing is checked against a fixed layout and not only against the
 * reader. Most list tests start from timesCourier, whose two families take ids 40 and 41. The last
 * tests cover the conversion of text sizes and styles.
 */
#include "core/Accessors.h"
#include "core/OldMPFontList.h"
#include "support/MPTestMain.h"

#include <QtTest>

class tst_OldFontList : public QObject
{
    Q_OBJECT
private slots:
    void newListAnswersDefaults();
    void addingFamilies();
    void itemBytes_data();
    void itemBytes();
    void differingIds();
    void readingCounts_data();
    void readingCounts();
    void assignmentAndCopy();
    void roundTrip();
    void everyPrefixFails();
    void sizesAndStyles_data();
    void sizesAndStyles();
};

namespace
{

// Streams the list into a fresh array: a 16-bit item count, then 264 bytes for each item.
QByteArray bytesOf(const OldMPFontList &list)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << list;
    return bytes;
}

// Builds one item by hand: a 256-byte name field with the length in byte 0 and the text from byte
// 1, two 16-bit ids and a 32-bit zero, 264 bytes in all. The name must fit in 255 bytes.
QByteArray storedItem(const QByteArray &name, qint16 fontId, qint16 lookupId)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    QByteArray field(256, '\0');
    field[0] = char(name.size());
    field.replace(1, name.size(), name);
    // Raw writing matters here: streaming the QByteArray itself would put a 32-bit length in front
    // of the field.
    out.writeRawData(field.constData(), 256);
    out << fontId << lookupId << qint32(0);
    return bytes;
}

// Times is given twice on purpose. The repeat adds no item and uses up no id, so the next id is 42
// and not 43.
OldMPFontList timesCourier()
{
    OldMPFontList list;
    list.addFontListItem(QVector<QString>{QStringLiteral("Times"), QStringLiteral("Courier"), QStringLiteral("Times")});
    return list;
}

} // namespace

void tst_OldFontList::newListAnswersDefaults()
{
    const OldMPFontList list;
    // Without this check the next comparison could pass with two empty strings.
    QVERIFY(!GetDefaultLabelFamily().isEmpty());
    QCOMPARE(list.findFontName(5), GetDefaultLabelFamily());
    // A family that is not in the list answers 1, so 1 does not prove that a family was found.
    QCOMPARE(list.findFontId(QStringLiteral("Times")), short(1));
}

void tst_OldFontList::addingFamilies()
{
    OldMPFontList list = timesCourier();
    QCOMPARE(list.getItems().size(), 2);
    QCOMPARE(list.getNextFontId(), short(42));
    QCOMPARE(list.findFontId(QStringLiteral("Courier")), short(41));
    // The lookup respects case: "times" misses "Times" and gets the fallback 1, not 40.
    QCOMPARE(list.findFontId(QStringLiteral("times")), short(1));
    QCOMPARE(list.findFontName(40), QStringLiteral("Times"));
    QCOMPARE(list.getItems().at(1).lookupId, short(41));
    // An item of a family already there changes nothing; a new one keeps its ids.
    list.addFontListItem(OldMPFontListItem(QStringLiteral("Times"), 7));
    list.addFontListItem(OldMPFontListItem(QStringLiteral("Symbol"), 3));
    QCOMPARE(list.findFontId(QStringLiteral("Times")), short(40));
    QCOMPARE(list.findFontId(QStringLiteral("Symbol")), short(3));
    // Symbol brought its own id 3, so the counter did not move.
    QCOMPARE(list.getNextFontId(), short(42));
    QCOMPARE(list.getFontFamilyList(), (QVector<QString>{"Times", "Courier", "Symbol"}));
}

void tst_OldFontList::itemBytes_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QByteArray>("bytes");
    // Length byte 6, six letters and 249 zeros fill the 256-byte field; 3 follows as both ids,
    // then the 32-bit zero.
    QTest::newRow("Symbol, 3") << "Symbol"
                               << QByteArray::fromHex("0653796D626F6C") + QByteArray(249, '\0')
                                      + QByteArray::fromHex("0003000300000000");
    // A family too long for the field is cut to 254 bytes, its length byte true.
    const QString longName(300, QLatin1Char('x'));
    QTest::newRow("300 characters") << longName
                                    << QByteArray(1, char(254)) + QByteArray(254, 'x') + QByteArray(1, '\0')
                                           + QByteArray::fromHex("0003000300000000");
}

void tst_OldFontList::itemBytes()
{
    QFETCH(QString, family);
    QFETCH(QByteArray, bytes);
    QByteArray written;
    QDataStream out(&written, QIODevice::WriteOnly);
    // The single id given to the constructor is written twice, as font id and as lookup id.
    out << OldMPFontListItem(family, 3);
    QCOMPARE(written.size(), 264);
    QCOMPARE(written.toHex(), bytes.toHex());
    QDataStream in(bytes);
    OldMPFontListItem read;
    in >> read;
    QCOMPARE(in.status(), QDataStream::Ok);
    // left(254) leaves "Symbol" whole and cuts the 300 characters to what the field could hold.
    QCOMPARE(read.familyName, family.left(254));
    QVERIFY(read.isValid());
}

// An item may carry two different ids. Name to id answers the font id 12, while id to name
// searches the lookup id 20, so asking for 12 finds nothing and gives the default font.
void tst_OldFontList::differingIds()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint16(1);
    // The item is appended straight to the array; the stream out must not write again after this.
    bytes += storedItem("Palatino", 12, 20);
    OldMPFontList list;
    QDataStream in(bytes);
    in >> list;
    QCOMPARE(list.findFontId(QStringLiteral("Palatino")), short(12));
    QCOMPARE(list.findFontName(20), QStringLiteral("Palatino"));
    QCOMPARE(list.findFontName(12), list.getDefaultFont());
}

void tst_OldFontList::readingCounts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVector<QString>>("families");
    QTest::newRow("count 0 leaves the list") << QByteArray::fromHex("0000") << QVector<QString>{"Times", "Courier"};
    QTest::newRow("negative count leaves the list")
        << QByteArray::fromHex("FFFF") << QVector<QString>{"Times", "Courier"};
    QTest::newRow("an empty name is dropped")
        << QByteArray::fromHex("0003") + storedItem("A", 50, 50) + storedItem("", 51, 51) + storedItem("C", 52, 52)
        << QVector<QString>{"A", "C"};
}

void tst_OldFontList::readingCounts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QVector<QString>, families);
    // The list starts filled, so a count that leaves it alone can be told from one that replaces
    // its items.
    OldMPFontList list = timesCourier();
    QDataStream in(bytes);
    in >> list;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(list.getFontFamilyList(), families);
    // Reading does not touch the counter: items with ids 50 and 52 still leave 42 as the next id.
    QCOMPARE(list.getNextFontId(), short(42));
}

void tst_OldFontList::assignmentAndCopy()
{
    OldMPFontList source = timesCourier();
    source.setDefaultFont(QStringLiteral("Source Family"));
    OldMPFontList target;
    target.setDefaultFont(QStringLiteral("Target Family"));
    // Assignment takes the items and the next id but keeps the target's own default font; the copy
    // constructor below takes the default font too.
    target = source;
    QCOMPARE(target.getDefaultFont(), QStringLiteral("Target Family"));
    QCOMPARE(target.getFontFamilyList(), source.getFontFamilyList());
    QCOMPARE(target.getNextFontId(), short(42));
    const OldMPFontList copy(source);
    QCOMPARE(copy.getDefaultFont(), QStringLiteral("Source Family"));
    // An empty name is ignored and the earlier default stays.
    target.setDefaultFont(QString());
    QCOMPARE(target.getDefaultFont(), QStringLiteral("Target Family"));
}

void tst_OldFontList::roundTrip()
{
    const OldMPFontList list = timesCourier();
    const QByteArray bytes = bytesOf(list);
    QCOMPARE(bytes.size(), 2 + 2 * 264);
    OldMPFontList read;
    QDataStream in(bytes);
    in >> read;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(read == list);
}

void tst_OldFontList::everyPrefixFails()
{
    const QByteArray bytes = bytesOf(timesCourier());
    // Cuts the 530 bytes at every length from 0 to 529. Each cut must set an error status, and the
    // list must never look complete.
    for (int n = 0; n < bytes.size(); ++n) {
        OldMPFontList read;
        QDataStream in(bytes.left(n));
        in >> read;
        QVERIFY2(in.status() != QDataStream::Ok, qPrintable(QString::number(n)));
        QVERIFY(read.getItems().size() < 2);
    }
}

void tst_OldFontList::sizesAndStyles_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("style");
    // Not Windows: sizes pass unchanged.
    QTest::newRow("12") << 12 << 12 << 4;
    // The style is the low three bits of the value: 16 gives 0, 12 gives 4, 0x1F gives 7, and -3,
    // which ends in binary 101, gives 5.
    QTest::newRow("16") << 16 << 16 << 0;
    QTest::newRow("0x1F") << 0x1F << 0x1F << 7;
    QTest::newRow("-3") << -3 << -3 << 5;
}

void tst_OldFontList::sizesAndStyles()
{
    QFETCH(int, value);
    QFETCH(int, size);
    QFETCH(int, style);
    QCOMPARE(int(convertToOldTextSize(short(value))), size);
    QCOMPARE(int(convertFromOldTextSize(short(value))), size);
    QCOMPARE(int(convertToOldTextStyle(short(value))), style);
    QCOMPARE(int(convertFromOldTextStyle(short(value))), style);
}

MP_TEST_MAIN(tst_OldFontList)
#include "tst_oldfontlist.moc"
