#include "core/CarbonTypes.h"

#include <QtTest>

class tst_CarbonTypes : public QObject
{
    Q_OBJECT
private slots:
    void pointTakesHorizontalFirst();
    void bytes_data();
    void bytes();
    void shortStreamGivesZeros_data();
    void shortStreamGivesZeros();
    void carbonArrays();
};

namespace
{

template <typename Record>
QByteArray bytesOf(const Record &record, QDataStream::ByteOrder order = QDataStream::BigEndian)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(order);
    out << record;
    return bytes;
}

template <typename Record>
Record readBack(const QByteArray &bytes, Record record, QDataStream::Status *status,
                QDataStream::ByteOrder order = QDataStream::BigEndian)
{
    QDataStream in(bytes);
    in.setByteOrder(order);
    in >> record;
    *status = in.status();
    return record;
}

template <typename Write> QByteArray written(Write write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    write(out);
    return bytes;
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

void tst_CarbonTypes::pointTakesHorizontalFirst()
{
    const Carbon_Point point(3, 7);
    QCOMPARE(point.h, qint16(3));
    QCOMPARE(point.v, qint16(7));
    QCOMPARE(bytesOf(point).toHex(), QByteArray("00070003"));
    QCOMPARE(Carbon_Point().v, qint16(0));
    QCOMPARE(Carbon_Point().h, qint16(0));
}

void tst_CarbonTypes::bytes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("littleEndian");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("rect top, left, bottom, right") << 0 << false << QByteArray::fromHex("00010002fffd8000");
    QTest::newRow("rect little-endian") << 0 << true << QByteArray::fromHex("01000200fdff0080");
    QTest::newRow("point v, h") << 1 << false << QByteArray::fromHex("7ffffff6");
    QTest::newRow("colour red, green, blue") << 2 << false << QByteArray::fromHex("12ffabcdffff");
}

void tst_CarbonTypes::bytes()
{
    QFETCH(int, kind);
    QFETCH(bool, littleEndian);
    QFETCH(QByteArray, bytes);
    const auto order = littleEndian ? QDataStream::LittleEndian : QDataStream::BigEndian;
    QDataStream::Status status = QDataStream::Ok;
    switch (kind) {
    case 0: {
        const Carbon_Rect rect(1, 2, -3, -32768);
        QCOMPARE(bytesOf(rect, order).toHex(), bytes.toHex());
        QVERIFY(readBack(bytes, Carbon_Rect(0, 0, 0, 0), &status, order) == rect);
        break;
    }
    case 1: {
        const Carbon_Point point(-10, 32767);
        QCOMPARE(bytesOf(point, order).toHex(), bytes.toHex());
        QVERIFY(readBack(bytes, Carbon_Point(), &status, order) == point);
        break;
    }
    default: {
        const Carbon_RGBColor color(0x12FF, 0xABCD, 0xFFFF);
        QCOMPARE(bytesOf(color, order).toHex(), bytes.toHex());
        QVERIFY(readBack(bytes, Carbon_RGBColor(0, 0, 0), &status, order) == color);
        break;
    }
    }
    QCOMPARE(status, QDataStream::Ok);
}

void tst_CarbonTypes::shortStreamGivesZeros_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("rect of seven bytes") << 0 << QByteArray::fromHex("00010002000300");
    QTest::newRow("rect of nothing") << 0 << QByteArray();
    QTest::newRow("point of three bytes") << 1 << QByteArray::fromHex("000100");
    QTest::newRow("colour of four bytes") << 2 << QByteArray::fromHex("00010002");
}

void tst_CarbonTypes::shortStreamGivesZeros()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QDataStream::Status status = QDataStream::Ok;
    switch (kind) {
    case 0:
        QVERIFY(readBack(bytes, Carbon_Rect(5, 5, 5, 5), &status) == Carbon_Rect(0, 0, 0, 0));
        break;
    case 1:
        QVERIFY(readBack(bytes, Carbon_Point(5, 5), &status) == Carbon_Point(0, 0));
        break;
    default:
        QVERIFY(readBack(bytes, Carbon_RGBColor(5, 5, 5), &status) == Carbon_RGBColor(0, 0, 0));
        break;
    }
    QCOMPARE(status, QDataStream::ReadPastEnd);
}

void tst_CarbonTypes::carbonArrays()
{
    const Carbon_Rect rects[] = {Carbon_Rect(1, 2, 3, 4), Carbon_Rect(-1, 0, 32767, -32768)};
    QCOMPARE(written([&](QDataStream &s) { writeCarbonRectArray(s, rects, 2); }).toHex(),
             QByteArray("0001000200030004ffff00007fff8000"));
    const Carbon_Point points[] = {Carbon_Point(3, 7), Carbon_Point(-2, 1)};
    QCOMPARE(written([&](QDataStream &s) { writeCarbonPointArray(s, points, 2); }).toHex(),
             QByteArray("000700030001fffe"));

    QDataStream rectsIn(hex("0001000200030004ffff00007fff8000"));
    Carbon_Rect readRects[2] = {Carbon_Rect(9, 9, 9, 9), Carbon_Rect(9, 9, 9, 9)};
    readCarbonRectArray(rectsIn, readRects, 2);
    QCOMPARE(rectsIn.status(), QDataStream::Ok);
    QVERIFY(readRects[0] == rects[0]);
    QVERIFY(readRects[1] == rects[1]);

    // The second point is cut short: all of it reads as zero.
    QDataStream pointsIn(hex("000700030001"));
    Carbon_Point readPoints[2] = {Carbon_Point(5, 5), Carbon_Point(5, 5)};
    readCarbonPointArray(pointsIn, readPoints, 2);
    QCOMPARE(pointsIn.status(), QDataStream::ReadPastEnd);
    QVERIFY(readPoints[0] == Carbon_Point(3, 7));
    QVERIFY(readPoints[1] == Carbon_Point(0, 0));
}

QTEST_APPLESS_MAIN(tst_CarbonTypes)
#include "tst_carbontypes.moc"
