/*
 * Checks the settings records for lines, arrow heads and text, both through their stored bytes and
 * through the geometry and ink of arrow heads. The byte tests compare what a record writes with
 * hex spelled out in the test, or damage those bytes and expect the read to throw a particular
 * error. The arrow tests go from preset sizes to computed wing points to pixels painted on a
 * QImage, so changing one preset can break several of them. Slots ending in _data supply rows, and
 * QtTest runs the slot they are named after once for each row.
 */
#include "RecordBytes.h"

#include "plot/settings/ArrowHead.h"
#include "plot/settings/Attributes.h"
#include "plot/settings/LAttributes.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using RecordBytes::hex;
using RecordBytes::readError;
using RecordBytes::written;

namespace
{

// The box of the pixels darker than mid gray.
QRect inkBounds(const QImage &image, const QRect &area)
{
    // Uniting a null box with a pixel gives that pixel, so the box stays null when nothing dark is
    // found, and callers read that as no ink. The area must lie inside the image, since
    // QImage::pixel is undefined outside it.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

bool near(const QPointF &a, const QPointF &b)
{
    return qAbs(a.x() - b.x()) < 1e-9 && qAbs(a.y() - b.y()) < 1e-9;
}

} // namespace

class tst_Attributes : public QObject
{
    Q_OBJECT
private slots:
    void attributeIndexes_data();
    void attributeIndexes();
    void recordBytes_data();
    void recordBytes();
    void everyCutIsRefused_data();
    void everyCutIsRefused();
    void wrongTagAndVersion();
    void emptyFamilyReadsBackEmpty();

    void presets_data();
    void presets();
    void headGeometry_data();
    void headGeometry();
    void zeroLengthLineGetsNoHead();
    void paintMovesEnds_data();
    void paintMovesEnds();
    void presetsLookRightAtTwoResolutions();
};

void tst_Attributes::attributeIndexes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("defaultValue");
    QTest::newRow("fill pattern") << 1 << 0;
    QTest::newRow("pen pattern") << 2 << 1;
    QTest::newRow("fore colour") << 3 << 7;
    QTest::newRow("back colour") << 4 << 0;
    QTest::newRow("thickness") << 5 << 0;
    QTest::newRow("line style") << 6 << 0;
    QTest::newRow("index 0") << 0 << -1;
    QTest::newRow("index 7") << 7 << -1;
}

void tst_Attributes::attributeIndexes()
{
    QFETCH(int, index);
    QFETCH(int, defaultValue);
    Attributes a;
    QCOMPARE(a.getAttributeValue(index), defaultValue);
    a.setAttributeValue(index, 23);
    const bool known = index >= 1 && index <= 6;
    // Indexes 0 and 7 lie just outside the known range: they read as -1 before and after the set,
    // and the set must leave the record equal to a fresh one.
    QCOMPARE(a.getAttributeValue(index), known ? 23 : -1);
    if (!known)
        QVERIFY(a == Attributes());
}

void tst_Attributes::recordBytes_data()
{
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<QByteArray>("expected");
    // The records in these rows open with a four-byte tag and a two-byte version, then big-endian
    // 16-bit fields. The defaults for indexes 1 to 6 are 0, 1, 7, 0, 0, 0.
    QTest::newRow("default Attributes") << written(Attributes())
                                        << hex("F0 00 00 1B 00 01 00 00 00 01 00 07 00 00 00 00 00 00");
    Attributes a;
    // Index 1 gets -60 and index 6 gets -10, stored as FFC4 and FFF6. Six different negative
    // values show a swapped field as well as a lost sign.
    for (int i = 1; i <= 6; ++i)
        a.setAttributeValue(i, short(i * 10 - 70));
    QTest::newRow("Attributes set") << written(a) << hex("F000001B 0001 FFC4 FFCE FFD8 FFE2 FFEC FFF6");
    // After the version come length, height, inset and type: 0028 000C 0020 0002 is 40, 12, 32 and
    // 2.
    QTest::newRow("ArrowHead(2)") << written(ArrowHead(2)) << hex("F0 00 00 1C 00 01 00 28 00 0C 00 20 00 02");
    QTest::newRow("ArrowHead(10)") << written(ArrowHead(10)) << hex("F000001C 0001 002C 000D 0028 000A");
    QTest::newRow("ArrowHead(12)") << written(ArrowHead(12)) << hex("F000001C 0001 0028 000C 0020 000C");
}

void tst_Attributes::recordBytes()
{
    QFETCH(QByteArray, actual);
    QFETCH(QByteArray, expected);
    // Compared as spaced hex so that a failure prints bytes that can be read against the row.
    QCOMPARE(actual.toHex(' '), expected.toHex(' '));
}

void tst_Attributes::everyCutIsRefused_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("Attributes") << 0;
    QTest::newRow("ArrowHead") << 1;
    QTest::newRow("LAttributes") << 2;
}

void tst_Attributes::everyCutIsRefused()
{
    QFETCH(int, which);
    Attributes attributes;
    attributes.lineStyle = 4;
    ArrowHead head(7);
    LAttributes text;
    text.family = QStringLiteral("Serif");
    text.opaque = true;
    const QByteArray bytes = which == 0 ? written(attributes) : which == 1 ? written(head) : written(text);
    // Runs from an empty stream to one byte short of the record, which for Attributes means 0 to
    // 17 bytes.
    for (int n = 0; n < bytes.size(); ++n) {
        const QByteArray cut = bytes.left(n);
        bool kept = false;
        if (which == 0) {
            Attributes r;
            // A cut passes only if the read threw a non-zero error id and the record still equals
            // a fresh one.
            kept = readError(cut, r) != 0 && r == Attributes();
        } else if (which == 1) {
            ArrowHead r;
            kept = readError(cut, r) != 0 && r == ArrowHead();
        } else {
            LAttributes r;
            kept = readError(cut, r) != 0 && r == LAttributes();
        }
        if (!kept)
            QFAIL(qPrintable(QStringLiteral("a cut after %1 bytes was taken").arg(n)));
    }
}

void tst_Attributes::wrongTagAndVersion()
{
    QByteArray bytes = written(ArrowHead(3));
    // Byte 5 is the low byte of the version, so the record claims version 2 while its tag stays
    // intact.
    bytes[5] = 2;
    ArrowHead head;
    QCOMPARE(readError(bytes, head), int(MP::UnsupportedRecordVersion));
    bytes = written(Attributes());
    // Changing 1B to 1C gives the tag of an ArrowHead, so a tag that is valid for another record
    // must be refused too.
    bytes[3] = 0x1C;
    Attributes a;
    QCOMPARE(readError(bytes, a), int(MP::WrongRecordTag));
    bytes = written(LAttributes());
    bytes[0] = 0;
    LAttributes l;
    QCOMPARE(readError(bytes, l), int(MP::WrongRecordTag));
}

void tst_Attributes::emptyFamilyReadsBackEmpty()
{
    LAttributes source;
    source.family = QString(QLatin1String(""));
    LAttributes read;
    // Starts with another family, so a read that left the field alone would show. A null QString
    // is also empty, hence the separate isNull check.
    read.family = QStringLiteral("Old");
    QCOMPARE(readError(written(source), read), 0);
    QVERIFY(read.family.isEmpty());
    QVERIFY(!read.family.isNull());
}

void tst_Attributes::presets_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("inset");
    // Columns are style, length, height and inset. Three size sets occur: 40/12/32, 44/16/28 and
    // 44/13/40. Style -1 has the sizes of style 0 but keeps -1 as its type.
    const int table[][4] = {{0, 40, 12, 32},  {1, 44, 16, 28},  {2, 40, 12, 32}, {3, 40, 12, 32},
                            {4, 44, 16, 28},  {5, 44, 13, 40},  {6, 44, 16, 28}, {7, 40, 12, 32},
                            {8, 40, 12, 32},  {9, 44, 16, 28},  {10, 44, 13, 40}, {11, 40, 12, 32},
                            {12, 40, 12, 32}, {-1, 40, 12, 32}};
    for (const auto &row : table)
        QTest::newRow(qPrintable(QString::number(row[0]))) << row[0] << row[1] << row[2] << row[3];
}

void tst_Attributes::presets()
{
    QFETCH(int, style);
    QFETCH(int, length);
    QFETCH(int, height);
    QFETCH(int, inset);
    const ArrowHead made(style);
    // Starts from style 5, whose sizes only style 10 shares, so for the other rows init has to
    // replace what the constructor set.
    ArrowHead changed(5);
    changed.init(short(style));
    for (const ArrowHead &h : {made, changed}) {
        QCOMPARE(int(h.length), length);
        QCOMPARE(int(h.height), height);
        QCOMPARE(int(h.inset), inset);
        QCOMPARE(int(h.type), style);
    }
}

void tst_Attributes::headGeometry_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("penWidth");
    QTest::addColumn<double>("resolution");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("i");
    // k, a and i are height, length and inset times one factor. A 1-point pen at 72 gives 1/4, so
    // 12, 40 and 32 become 3, 10 and 8. A pen of 3 gives 5/12, so the head grows by 5/3 and not by
    // 3. Width 0 at 288 gives 1, which is the 1-point factor times four, so a hairline still gets
    // a full head.
    QTest::newRow("style 2, 1 point, 72") << 2 << 1.0 << 72.0 << 3.0 << 10.0 << 8.0;
    QTest::newRow("style 2, 3 units, 72") << 2 << 3.0 << 72.0 << 5.0 << 50.0 / 3 << 40.0 / 3;
    QTest::newRow("style 2, hairline, 288") << 2 << 0.0 << 288.0 << 12.0 << 40.0 << 32.0;
    QTest::newRow("style 5, 1 point, 144") << 5 << 1.0 << 144.0 << 6.5 << 22.0 << 20.0;
}

void tst_Attributes::headGeometry()
{
    QFETCH(int, style);
    QFETCH(double, penWidth);
    QFETCH(double, resolution);
    QFETCH(double, k);
    QFETCH(double, a);
    QFETCH(double, i);
    const ArrowHead head(style);
    QPointF w1, s, w2;
    // A line along +x, then one along -y: the wings sit k either side of the
    // line, a from the tip, and the shaft ends i from the tip.
    head.CalcArrowPoints(QPointF(10, 20), QPointF(110, 20), w1, s, w2, penWidth, resolution);
    QVERIFY(near(w1, QPointF(10 + a, 20 - k)));
    QVERIFY(near(w2, QPointF(10 + a, 20 + k)));
    QVERIFY(near(s, QPointF(10 + i, 20)));
    // Seen from the tip along the line, w1 is on the left and w2 on the right, with y growing
    // downward. The second direction catches a swap that the first alone could hide.
    head.CalcArrowPoints(QPointF(0, 0), QPointF(0, -50), w1, s, w2, penWidth, resolution);
    QVERIFY(near(w1, QPointF(-k, -a)));
    QVERIFY(near(w2, QPointF(k, -a)));
    QVERIFY(near(s, QPointF(0, -i)));
}

void tst_Attributes::zeroLengthLineGetsNoHead()
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setBrush(Qt::black);
    // With both ends in one place the line has no direction, and dividing by its length would give
    // NaN. The ends must stay put and the computed points must stay finite.
    QPointF start(20, 20), end(20, 20);
    ArrowHead(1).paintArrow(&painter, start, end, QPen(Qt::black, 1), 72);
    painter.end();
    QCOMPARE(start, QPointF(20, 20));
    QCOMPARE(end, QPointF(20, 20));
    QVERIFY(inkBounds(image, image.rect()).isNull());
    QPointF w1, s, w2;
    ArrowHead(1).CalcArrowPoints(start, end, w1, s, w2, 1, 72);
    QVERIFY(qIsFinite(w1.x()) && qIsFinite(s.y()));
}

void tst_Attributes::paintMovesEnds_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("startMoves");
    QTest::addColumn<bool>("endMoves");
    QTest::addColumn<bool>("draws");
    // Styles 1 to 5 draw at the start and 6 to 10 at both ends. Styles 3 and 8 draw without moving
    // an end.
    QTest::newRow("0") << 0 << false << false << false;
    QTest::newRow("1") << 1 << true << false << true;
    QTest::newRow("2") << 2 << true << false << true;
    QTest::newRow("3") << 3 << false << false << true;
    QTest::newRow("4") << 4 << true << false << true;
    QTest::newRow("5") << 5 << true << false << true;
    QTest::newRow("6") << 6 << true << true << true;
    QTest::newRow("7") << 7 << true << true << true;
    QTest::newRow("8") << 8 << false << false << true;
    QTest::newRow("9") << 9 << true << true << true;
    QTest::newRow("10") << 10 << true << true << true;
    QTest::newRow("12") << 12 << false << false << false;
}

void tst_Attributes::paintMovesEnds()
{
    QFETCH(int, style);
    QFETCH(bool, startMoves);
    QFETCH(bool, endMoves);
    QFETCH(bool, draws);
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::black);
    QPointF start(20, 30), end(180, 30);
    ArrowHead(style).paintArrow(&painter, start, end, painter.pen(), 144);
    painter.end();
    QCOMPARE(start != QPointF(20, 30), startMoves);
    QCOMPARE(end != QPointF(180, 30), endMoves);
    if (startMoves)
        QVERIFY(start.x() > 20 && start.x() < 100 && start.y() == 30);
    if (endMoves)
        QVERIFY(end.x() < 180 && end.x() > 100 && end.y() == 30);
    // Heads are drawn at the ends only, never in the middle of the line.
    QCOMPARE(!inkBounds(image, QRect(10, 0, 40, 60)).isNull(), draws);
    // This window surrounds the far end at x = 180, where only the two-headed styles leave ink.
    QCOMPARE(!inkBounds(image, QRect(150, 0, 40, 60)).isNull(), draws && style >= 6 && style <= 10);
    QVERIFY(inkBounds(image, QRect(80, 0, 40, 60)).isNull());
}

void tst_Attributes::presetsLookRightAtTwoResolutions()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const double resolutions[] = {72, 300};
    QSizeF heads[2][11];
    for (int r = 0; r < 2; ++r) {
        const double res = resolutions[r];
        // At 300 the scale is about 4.17, so a row is int(166.67) = 166 pixels high and the pen
        // remains one point wide.
        const double scale = res / 72.0;
        const int rowHeight = int(40 * scale);
        QImage image(int(260 * scale), rowHeight * 11, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPen pen(Qt::black, scale);
        painter.setPen(pen);
        painter.setBrush(Qt::black);
        for (int style = 0; style < 11; ++style) {
            const double y = rowHeight * style + rowHeight / 2.0;
            QPointF start(30 * scale, y), end(230 * scale, y);
            // Must come before drawLine, because it moves start and end to where the shaft is to
            // stop.
            ArrowHead(style).paintArrow(&painter, start, end, pen, res);
            // The head at the start, measured before the shaft is drawn.
            heads[r][style] = inkBounds(image, QRect(0, rowHeight * style, int(130 * scale), rowHeight)).size();
            painter.drawLine(start, end);
        }
        painter.end();
        const QString path = dir.filePath(QStringLiteral("arrowheads-%1.png").arg(res));
        QVERIFY(image.save(path));
        QVERIFY(QFileInfo(path).size() > 0);
        // The temporary directory goes away with dir; naming an existing directory in this
        // variable keeps copies of the pictures.
        if (!qEnvironmentVariableIsEmpty("MP_KEEP_PICTURES"))
            image.save(QString::fromLocal8Bit(qgetenv("MP_KEEP_PICTURES")) + QStringLiteral("/arrowheads-%1.png").arg(res));
    }
    // A head grows with the resolution and keeps its shape: the height of
    // every head is larger at 300 and its width-to-height ratio holds.
    for (int style = 1; style < 11; ++style) {
        const QSizeF low = heads[0][style];
        const QSizeF high = heads[1][style];
        // The resolution grows by about 4.17. The bound of 3 and the 35 percent below leave room
        // for boxes measured in whole pixels, as a style 2 head is only about 6 pixels high at 72.
        // A head missing at 72 makes lowRatio NaN, which fails the next check.
        QVERIFY2(high.height() > 3 * low.height(), qPrintable(QString::number(style)));
        const double lowRatio = low.width() / low.height();
        const double highRatio = high.width() / high.height();
        QVERIFY2(qAbs(lowRatio - highRatio) < 0.35 * highRatio, qPrintable(QString::number(style)));
    }
    // Style 0 has no head at all.
    QVERIFY(heads[1][0].isEmpty());
}

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(tst_Attributes)
#include "tst_attributes.moc"
