/*
 * Pins the byte layout of drawing-object records and checks how damaged, altered or older records
 * are treated. Many tests take a sample object from the fixtures, write it with bytesOf and pass
 * the bytes, whole, cut or altered, to readInto, which reports the outcome as a pair of error ids.
 * Others assemble a record by hand: tag, version, frame, the kind's own fields, type code,
 * attributes. Integers are big-endian, the QDataStream default, so byte offsets and hex literals
 * follow that order. The last tests leave the records and cover copying, the header of PICT data
 * and the proportions of source frames.
 */
#include "DrawObjectFixtures.h"
#include "plot/canvas/PlotFixtures.h"
#include "core/MPException.h"
#include "plot/settings/RecordBytes.h"
#include "support/MPTestMain.h"

#include <QBuffer>
#include <QtTest>

#include <memory>

using namespace DrawObjects;
using RecordBytes::hex;

namespace
{

// The tail of the hand-made records, 18 bytes long: the box row has 40 bytes before it and 58 in
// total. It reads back as someAttributes(), so the two must be changed together.
const QByteArray attrBytes = hex(attributesHex);

// A holder of a type code reads the bytes; the exception's ids, or (0, -1).
QPair<int, int> readInto(int type, const QByteArray &bytes, PlotObject *holder = nullptr)
{
    // Without a holder from the caller, the object read lives here and is gone on return. A test
    // that inspects the result has to pass its own holder.
    PlotObject local;
    PlotObject &h = holder ? *holder : local;
    // The kind must be set before the read, because the object of that kind does the reading. The
    // call stays outside the try, so an exception from it is not mistaken for a refused record.
    h.setObjectData(type);
    QDataStream in(bytes);
    try {
        // Bytes left over after the record go unnoticed here; a test that cares about them needs
        // its own stream and atEnd().
        h.getObject()->readFromStream(in);
    } catch (const MPException &e) {
        return qMakePair(int(e.errorId), int(e.errorStringId));
    }
    // Tests that look at the first id alone rely on 0 meaning that no exception was thrown.
    return qMakePair(0, -1);
}

// For a non-null image QDataStream writes a 32-bit 1 and then the PNG, with no length in front of
// the PNG.
QByteArray streamed(const QImage &image)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << image;
    return bytes;
}

// Most significant byte first: u32(6) gives 00 00 00 06.
QByteArray u32(quint32 v)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << v;
    return bytes;
}

// The PNG of an image whose header claims a size; its data are not valid.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = hex("89504E470D0A1A0A 0000000D 49484452");
    // Width and height come right after the IHDR name. The checksum of that chunk is written as
    // zero and IEND follows with no IDAT between, so the claimed size can be read but there are no
    // pixels to decode.
    png += u32(width) + u32(height) + hex("08060000 00 00000000 00000000 49454E44 AE426082");
    return png;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the test of the same name. As the class is declared in a .cpp file, the moc output has to be
// included at the end of it.
class tst_DrawObjectRecords : public QObject
{
    Q_OBJECT
private slots:
    void factoryMakesEveryKind_data();
    void factoryMakesEveryKind();
    void recordBytes_data();
    void recordBytes();
    void recordsRoundTrip_data();
    void recordsRoundTrip();
    void everyCutRefused_data();
    void everyCutRefused();
    void otherTagOrVersionRefused_data();
    void otherTagOrVersionRefused();
    void layoutVersion1Reads();
    void imageRecordFollowedByAnother();
    void oversizedImageRefusedBeforeDecoding_data();
    void oversizedImageRefusedBeforeDecoding();
    void pointCountsCheckedBeforeAllocation_data();
    void pointCountsCheckedBeforeAllocation();
    void bezierListsOfOtherLengthsRefused_data();
    void bezierListsOfOtherLengthsRefused();
    void arcQuadrantTakenModuloFour_data();
    void arcQuadrantTakenModuloFour();
    void readResetsBuildState();
    void copiesShareNothingWritable();
    void pictHeader_data();
    void pictHeader();
    void proportionsOfDamagedSourceFrames_data();
    void proportionsOfDamagedSourceFrames();
};

void tst_DrawObjectRecords::factoryMakesEveryKind_data()
{
    QTest::addColumn<int>("code");
    for (int code : drawingKinds)
        QTest::newRow(qPrintable(QString::number(code))) << code;
}

void tst_DrawObjectRecords::factoryMakesEveryKind()
{
    QFETCH(int, code);
    PlotObject holder;
    // A non-zero value to start from, so that the 0 expected below proves that setObjectData
    // clears the flags.
    holder.setFlags(5);
    holder.setObjectData(code);
    QCOMPARE(int(holder.getType()), code);
    QCOMPARE(holder.getFlags(), short(0));
    QCOMPARE(holder.getObject()->getAttributes(), Attributes());
    // An empty object of the kind has nothing to select; a placed plot
    // without its window still takes the room of the default 3-inch frame.
    const auto plot = squarePlot(200);
    const QRectF bounds = holder.getObject()->getBoundingRect(plot.get(), 0);
    if (code == LayoutObjectType)
        QCOMPARE(bounds.size(), QSizeF(218, 218));
    else
        QCOMPARE(bounds, QRectF(0, 0, 0, 0));
    QCOMPARE(holder.getObject()->ptInObject(plot.get(), QPointF(1, 1)), code == LayoutObjectType);
    // clone() hands over a new object, which the unique_ptr deletes.
    const std::unique_ptr<AbstractPObject> copy(holder.getObject()->clone());
    QCOMPARE(int(copy->getType()), code);
}

// The frame is stored as x, y, width and height in doubles: 4024..., 4034..., 403E... and 4044...
// are 10, 20, 30 and 40. A size of -1 marks a row whose length is not checked separately. These
// literals fix the stored format, so a change in a writer that alters them also changes what
// existing records must look like.
void tst_DrawObjectRecords::recordBytes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("size");
    const QByteArray rect = hex("4024000000000000 4034000000000000 403E000000000000 4044000000000000");
    QTest::newRow("line")
        << 1
        << (hex("F0000013 0001 3FF8000000000000 4000000000000000 4072C00000000000 4044000000000000"
                "F000001C 0001 0028 000C 0020 0002 0001") +
            attrBytes)
        << 72;
    QTest::newRow("box") << 2 << (hex("F0000011 0001") + rect + hex("0002") + attrBytes) << 58;
    QTest::newRow("rounded box") << 3 << (hex("F0000018 0001") + rect + hex("0003") + attrBytes) << 58;
    QTest::newRow("oval") << 4 << (hex("F0000014 0001") + rect + hex("0004") + attrBytes) << 58;
    QTest::newRow("arc") << 6 << (hex("F000000F 0001") + rect + hex("00000002 0006") + attrBytes) << 62;
    // After the frame come plot index 3, layout flags 1, the byte for sameAsPlotWindow (0) and the
    // one for useFrameSize (1). Six doubles follow: origin 100, 200, axis size 300, 0 and frame
    // size 400, 0. That makes 6 + 32 + 6 + 48 + 2 + 18 = 112 bytes.
    QTest::newRow("layout")
        << 15
        << (hex("F0000046 0002 3FF0000000000000 4000000000000000 4008000000000000 4010000000000000"
                "0003 0001 00 01 4059000000000000 4069000000000000 4072C00000000000 0000000000000000"
                "4079000000000000 0000000000000000 000F") +
            attrBytes)
        << 112;
    QTest::newRow("polygon")
        << 5
        << (hex("F0000017 0001 3FF0000000000000 4000000000000000 4010000000000000 4010000000000000"
                "00000003 3FF0000000000000 4000000000000000 4008000000000000 4010000000000000"
                "4014000000000000 4018000000000000 01 0005") +
            attrBytes)
        << -1;
    // Three lists, each with its own count: anchors, incoming controls, outgoing controls. The
    // reader refuses lists of different lengths, so the counts here are all 2.
    QTest::newRow("bezier")
        << 7
        << (hex("F0000010 0001 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
                "00000002 3FF0000000000000 4000000000000000 4024000000000000 4034000000000000"
                "00000002 0000000000000000 0000000000000000 4014000000000000 4018000000000000"
                "00000002 4008000000000000 4010000000000000 403E000000000000 4044000000000000 0007") +
            attrBytes)
        << -1;
    // The table's own part comes from its writer, so this row pins only what surrounds it: tag,
    // version, position, type code and attributes.
    QTest::newRow("table") << 8
                           << (hex("F0000020 0001 4059000000000000 4069000000000000") +
                               RecordBytes::written(smallTable()) + hex("0008") + attrBytes)
                           << -1;
    QTest::newRow("PICT") << 9
                          << (hex("F0000045 0001") + rect +
                              hex("0000000000000000 0000000000000000 4059000000000000 4049000000000000") +
                              u32(quint32(smallPict().size())) + smallPict() + hex("0009") + attrBytes)
                          << -1;
    QTest::newRow("image") << 16 << (hex("F000001E 0001") + rect + streamed(smallImage()) + hex("0010") + attrBytes)
                           << -1;
    // Kept in a variable because data() points into the picture; the QByteArray built below copies
    // the bytes while it is still alive.
    const QPicture picture = smallPicture();
    QTest::newRow("picture")
        << 17
        << (hex("F000001D 0001") + rect +
            hex("4024000000000000 4024000000000000 4059000000000000 4049000000000000") + u32(picture.size()) +
            QByteArray(picture.data(), int(picture.size())) + hex("0011") + attrBytes)
        << -1;
}

void tst_DrawObjectRecords::recordBytes()
{
    QFETCH(int, type);
    QFETCH(QByteArray, expected);
    QFETCH(int, size);
    const std::unique_ptr<AbstractPObject> object(sampleObject(type));
    const QByteArray bytes = bytesOf(*object);
    // Compared as spaced hex so that a failure shows the differing bytes in readable form.
    QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
    if (size >= 0)
        QCOMPARE(bytes.size(), size);
}

void tst_DrawObjectRecords::recordsRoundTrip_data()
{
    // Shares the rows of the factory test, so the test body has to fetch the column named "code".
    factoryMakesEveryKind_data();
}

void tst_DrawObjectRecords::recordsRoundTrip()
{
    QFETCH(int, code);
    const std::unique_ptr<AbstractPObject> object(sampleObject(code));
    const QByteArray bytes = bytesOf(*object);
    PlotObject holder;
    QCOMPARE(readInto(code, bytes, &holder), qMakePair(0, -1));
    // Writing the reread object again and comparing bytes covers every stored field without a
    // getter for each.
    QCOMPARE(bytesOf(*holder.getObject()).toHex(' '), bytes.toHex(' '));
    QCOMPARE(holder.getObject()->getAttributes(), someAttributes());
    // Through the holder's own record as well.
    PlotObject original(object->clone());
    original.setFlags(4);
    QByteArray held;
    {
        QDataStream out(&held, QIODevice::WriteOnly);
        original.writeToStream(out, 0);
    }
    PlotObject reread;
    // Gives the holder an object of the right kind and sets its flags to 0, so the 4 expected
    // below can only come from the stream.
    reread.setObjectData(code);
    QDataStream in(held);
    reread.readFromStream(in);
    QCOMPARE(reread.getFlags(), short(4));
    QCOMPARE(bytesOf(*reread.getObject()).toHex(' '), bytes.toHex(' '));
    QVERIFY(in.atEnd());
}

void tst_DrawObjectRecords::everyCutRefused_data()
{
    factoryMakesEveryKind_data();
}

void tst_DrawObjectRecords::everyCutRefused()
{
    QFETCH(int, code);
    const std::unique_ptr<AbstractPObject> object(sampleObject(code));
    const QByteArray bytes = bytesOf(*object);
    // Runs from the empty array to one byte short of the record; for the 58-byte box that is 0 to
    // 57. A reader that ignores a missing last byte, or fails without throwing MPException, is
    // caught here.
    for (int n = 0; n < bytes.size(); ++n) {
        if (readInto(code, bytes.left(n)).first == 0)
            QFAIL(qPrintable(QStringLiteral("a cut to %1 of %2 bytes was read").arg(n).arg(bytes.size())));
    }
}

void tst_DrawObjectRecords::otherTagOrVersionRefused_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<int>("error");
    for (int code : drawingKinds) {
        const QString name = QString::number(code);
        // Offset 3 is the low byte of the tag; 0E is the low byte of no tag written above. Error 9
        // is expected for the tag and 10 for the version.
        QTest::newRow(qPrintable(name + " tag")) << code << 3 << hex("0E") << 9;
        // Offset 4 is where the two-byte version starts. The value is 3 because the layout record
        // accepts both 1 and 2.
        QTest::newRow(qPrintable(name + " version")) << code << 4 << hex("0003") << 10;
    }
    QTest::newRow("layout version 0") << 15 << 4 << hex("0000") << 10;
}

void tst_DrawObjectRecords::otherTagOrVersionRefused()
{
    QFETCH(int, code);
    QFETCH(int, offset);
    QFETCH(QByteArray, replacement);
    QFETCH(int, error);
    const std::unique_ptr<AbstractPObject> object(sampleObject(code));
    QByteArray bytes = bytesOf(*object);
    bytes.replace(offset, replacement.size(), replacement);
    QCOMPARE(readInto(code, bytes).first, error);
}

void tst_DrawObjectRecords::layoutVersion1Reads()
{
    // Version 1 stores the last six numbers as 32-bit integers instead of doubles: 00000064 is 100
    // and 00000190 is 400. The record is therefore 24 bytes shorter than version 2, 88 instead of
    // 112.
    const QByteArray v1 = hex("F0000046 0001 3FF0000000000000 4000000000000000 4008000000000000 4010000000000000"
                              "0003 0001 00 01 00000064 000000C8 0000012C 00000000 00000190 00000000 000F") +
                          attrBytes;
    PlotObject holder;
    QCOMPARE(readInto(15, v1, &holder), qMakePair(0, -1));
    // The cast holds because readInto has just set kind 15. The pointer belongs to the holder and
    // is valid only as long as the holder keeps this object.
    const auto *layout = static_cast<const LayoutObject *>(holder.getObject());
    const LayoutObjSizeRecord &r = layout->getSizeRecord();
    QVERIFY(!r.sameAsPlotWindow);
    QVERIFY(r.useFrameSize);
    QCOMPARE(r.origin, QPointF(100, 200));
    QCOMPARE(r.axisSize, QSizeF(300, 0));
    QCOMPARE(r.frameSize, QSizeF(400, 0));
    QCOMPARE(layout->getPlotIndex(), 3);
    QCOMPARE(layout->getLayoutFlags(), 1);
    QCOMPARE(layout->getAttributes(), someAttributes());
    // It is written back as version 2, the record of the sample.
    const std::unique_ptr<AbstractPObject> sample(sampleObject(15));
    QCOMPARE(bytesOf(*layout).toHex(' '), bytesOf(*sample).toHex(' '));
}

// The image record does not store the length of its PNG, so the reader must stop exactly where the
// PNG ends. Reading one byte too many would make the box record start with a wrong tag.
void tst_DrawObjectRecords::imageRecordFollowedByAnother()
{
    const std::unique_ptr<AbstractPObject> image(sampleObject(ImageObjectType));
    const std::unique_ptr<AbstractPObject> box(sampleObject(BoxObjectType));
    const QByteArray bytes = bytesOf(*image) + bytesOf(*box);
    QDataStream in(bytes);
    ImageObject readImage{Attributes()};
    BoxObject readBox{Attributes()};
    readImage.readFromStream(in);
    readBox.readFromStream(in);
    QVERIFY(in.atEnd());
    // QImage equality requires equal formats, and the decoder may choose another one, hence the
    // conversion.
    QCOMPARE(readImage.getImage().convertToFormat(QImage::Format_ARGB32), smallImage());
    QCOMPARE(readBox.getBox(), QRectF(10, 20, 30, 40));
    QCOMPARE(readBox.getAttributes(), someAttributes());
}

// The sides 16385 and 0 are out of range, and the huge row claims about 4.6e18 pixels, a product
// that overflows 32 bits. The row with side 16384 is refused as well, as its PNG holds no pixels.
void tst_DrawObjectRecords::oversizedImageRefusedBeforeDecoding_data()
{
    QTest::addColumn<quint32>("width");
    QTest::addColumn<quint32>("height");
    QTest::addColumn<bool>("refused");
    QTest::newRow("wide") << quint32(16385) << quint32(1) << true;
    QTest::newRow("tall") << quint32(1) << quint32(16385) << true;
    QTest::newRow("huge") << quint32(0x7FFFFFFF) << quint32(0x7FFFFFFF) << true;
    QTest::newRow("no width") << quint32(0) << quint32(5) << true;
    QTest::newRow("largest side, damaged data") << quint32(16384) << quint32(1) << true;
}

void tst_DrawObjectRecords::oversizedImageRefusedBeforeDecoding()
{
    QFETCH(quint32, width);
    QFETCH(quint32, height);
    QFETCH(bool, refused);
    // The 32 zero bytes are the frame, and 00000001 is the marker QDataStream puts before a
    // non-null image.
    const QByteArray bytes = hex("F000001E 0001") + QByteArray(32, 0) + hex("00000001") + pngClaiming(width, height) +
                             hex("0010") + attrBytes;
    QCOMPARE(readInto(16, bytes).first != 0, refused);
    // The same header over a real image of that size would be decoded.
    QImage real(3, 2, QImage::Format_ARGB32);
    real.fill(Qt::green);
    // A control with the same surrounding bytes: since this one reads, the refusals above come
    // from the PNG and not from a mistake in the hand-made record.
    const QByteArray good = hex("F000001E 0001") + QByteArray(32, 0) + streamed(real) + hex("0010") + attrBytes;
    QCOMPARE(readInto(16, good).first, 0);
}

void tst_DrawObjectRecords::pointCountsCheckedBeforeAllocation_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray frame(32, 0);
    // 3B9ACA00 is 1,000,000,000 points; at 16 bytes a point that would be 16 GB, while the record
    // ends right after the count.
    QTest::newRow("polygon, a billion points") << 5 << (hex("F0000017 0001") + frame + hex("3B9ACA00"));
    QTest::newRow("polygon, negative count") << 5 << (hex("F0000017 0001") + frame + hex("FFFFFFFF 01 0005") + attrBytes);
    // Two points need 32 bytes and the record gives 16. The 37 bytes after the count would still
    // hold two points, but not also the 21 bytes of closing fields that have to follow them.
    QTest::newRow("polygon, one point more than held")
        << 5 << (hex("F0000017 0001") + frame + hex("00000002") + QByteArray(16, 0) + hex("01 0005") + attrBytes);
    QTest::newRow("bezier, anchors beyond the bytes") << 7 << (hex("F0000010 0001") + frame + hex("7FFFFFFF"));
    // The first two lists are empty, so the third count is reached. 40000000 is 2^30, and times 16
    // it wraps to 0 in 32 bits, so a size computed in that width would look harmless.
    QTest::newRow("bezier, controls beyond the bytes")
        << 7 << (hex("F0000010 0001") + frame + hex("00000000 00000000 40000000"));
}

void tst_DrawObjectRecords::pointCountsCheckedBeforeAllocation()
{
    QFETCH(int, code);
    QFETCH(QByteArray, bytes);
    QCOMPARE(readInto(code, bytes).first, int(MP::WrongRecordTag));
}

// Each count here matches the points that follow it, so the refusal must come from comparing the
// three lengths, with an error id of its own.
void tst_DrawObjectRecords::bezierListsOfOtherLengthsRefused_data()
{
    QTest::addColumn<QByteArray>("lists");
    const QByteArray point = hex("3FF0000000000000 4000000000000000");
    QTest::newRow("fewer incoming") << (hex("00000001") + point + hex("00000000") + hex("00000001") + point);
    QTest::newRow("more outgoing") << (hex("00000001") + point + hex("00000001") + point + hex("00000002") + point + point);
    QTest::newRow("no anchors, one control")
        << (hex("00000000") + hex("00000001") + point + hex("00000000"));
}

void tst_DrawObjectRecords::bezierListsOfOtherLengthsRefused()
{
    QFETCH(QByteArray, lists);
    const QByteArray bytes = hex("F0000010 0001") + QByteArray(32, 0) + lists + hex("0007") + attrBytes;
    QCOMPARE(readInto(7, bytes), qMakePair(int(MP::InconsistentContents), 16));
}

// The result is the non-negative remainder, unlike that of the C++ % operator: -1 % 4 is -1 there,
// but quadrant 3 is expected, and -6 gives 2 because -6 + 8 = 2.
void tst_DrawObjectRecords::arcQuadrantTakenModuloFour_data()
{
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<int>("quadrant");
    QTest::newRow("3") << quint32(3) << 3;
    QTest::newRow("4") << quint32(4) << 0;
    QTest::newRow("7") << quint32(7) << 3;
    QTest::newRow("-1") << quint32(0xFFFFFFFF) << 3;
    QTest::newRow("-6") << quint32(0xFFFFFFFA) << 2;
    QTest::newRow("largest") << quint32(0x7FFFFFFF) << 3;
}

void tst_DrawObjectRecords::arcQuadrantTakenModuloFour()
{
    QFETCH(quint32, stored);
    QFETCH(int, quadrant);
    const QByteArray bytes =
        hex("F000000F 0001") + QByteArray(24, 0) + hex("4059000000000000") + u32(stored) + hex("0006") + attrBytes;
    PlotObject holder;
    QCOMPARE(readInto(6, bytes, &holder), qMakePair(0, -1));
    QCOMPARE(static_cast<const ArcObject *>(holder.getObject())->getArcQuad(), quadrant);
}

void tst_DrawObjectRecords::readResetsBuildState()
{
    PolygonObject building(QPointF(5, 5), Attributes());
    QCOMPARE(building.getBuildState(), 1);
    // Started at another point than the one written, so a reader that kept its old points or
    // appended to them would fail the comparison below.
    PolygonObject read(QPointF(7, 7), Attributes());
    // The stream holds its own shared copy of the bytes, so passing a temporary is fine.
    QDataStream in(bytesOf(building));
    read.readFromStream(in);
    QCOMPARE(read.getBuildState(), 0);
    QCOMPARE(read.getPolyPoints(), QVector<QPointF>{QPointF(5, 5)});
    QCOMPARE(read.getLastPoint(), QPointF(0, 0));

    BezierObject curve(QPointF(5, 5), Attributes());
    BezierObject readCurve(QPointF(1, 1), Attributes());
    QDataStream in2(bytesOf(curve));
    readCurve.readFromStream(in2);
    QCOMPARE(readCurve.getBuildState(), 0);
    QCOMPARE(readCurve.getHitAnchor(), -1);
    QCOMPARE(readCurve.getTrackPoint(), QPointF(0, 0));
}

void tst_DrawObjectRecords::copiesShareNothingWritable()
{
    MacPictObject first(QRectF(0, 0, 10, 10), smallPict(), QRectF(0, 0, 100, 50), Attributes());
    MacPictObject second(first);
    // A copy shares the PICT bytes, shown by the equal pointers. Giving the copy another picture
    // must leave the first object's data and source frame as they were.
    QCOMPARE(second.getPictData().constData(), first.getPictData().constData());
    second.setPicture(QByteArray("other"), QRectF(1, 1, 1, 1));
    QCOMPARE(first.getPictData(), smallPict());
    QCOMPARE(first.getSourceFrame(), QRectF(0, 0, 100, 50));

    ImageObject image(QRectF(0, 0, 10, 10), smallImage(), Attributes());
    QImage other(1, 1, QImage::Format_ARGB32);
    other.fill(Qt::black);
    // setImage exchanges the two images: the caller's variable comes back holding the former one,
    // which the comparison below relies on.
    image.setImage(other);
    QCOMPARE(other, smallImage());
    QCOMPARE(image.getImage().size(), QSize(1, 1));
}

void tst_DrawObjectRecords::pictHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<int>("version");
    QTest::addColumn<QRectF>("source");
    QTest::newRow("version 2") << smallPict() << true << QRectF(0, 0, 100, 50) << -2 << QRectF(0, 0, 100, 50);
    // The header is a two-byte size followed by top, left, bottom and right. Here they are 10, 20,
    // 50 and 100, which gives x 20, y 10, width 80 and height 40.
    QTest::newRow("version 1") << hex("0000 000A 0014 0032 0064 1101 FF") << true << QRectF(20, 10, 80, 40) << -1
                               << QRectF(20, 10, 80, 40);
    // The resolutions are 16.16 fixed-point, so 00900000 is 144. The source rectangle after them,
    // 0, 0, 100, 200 in the same top-left-bottom-right order, replaces the frame as source.
    QTest::newRow("extended version 2")
        << hex("0000 0000 0000 0032 0064 0011 02FF 0C00 FFFE0000 00900000 00900000 0000 0000 0064 00C8 00000000 00FF")
        << true << QRectF(0, 0, 100, 50) << int(0xFFFE0000) << QRectF(0, 0, 200, 100);
    // With a horizontal resolution of 0 the extended header is not used: the kind falls back to -2
    // and the source to the frame.
    QTest::newRow("extended version 2 without resolution")
        << hex("0000 0000 0000 0032 0064 0011 02FF 0C00 FFFE0000 00000000 00900000 0000 0000 0064 00C8 00000000 00FF")
        << true << QRectF(0, 0, 100, 50) << -2 << QRectF(0, 0, 100, 50);
    QTest::newRow("frame only") << hex("0000 0001 0002 0003 0004") << true << QRectF(2, 1, 2, 2) << 0
                                << QRectF(2, 1, 2, 2);
    // Nine bytes, one short of size and frame, make the picture invalid. With all ten, as in the
    // row before, it is valid even though no version follows and the kind stays 0.
    QTest::newRow("cut header") << hex("0000 0001 0002 0003 00") << false << QRectF(0, 0, 0, 0) << 0
                                << QRectF();
    QTest::newRow("cut version header") << hex("0000 0000 0000 0032 0064 0011 02FF 0C00 FFFE") << true
                                        << QRectF(0, 0, 100, 50) << 0 << QRectF(0, 0, 100, 50);
}

void tst_DrawObjectRecords::pictHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(QRectF, frame);
    QFETCH(int, version);
    QFETCH(QRectF, source);
    Carbon_MacPicture picture(bytes);
    QCOMPARE(picture.isPictureValid(), valid);
    QCOMPARE(picture.getPictFrame(), frame);
    QCOMPARE(picture.getVersionKind(), version);
    QCOMPARE(picture.getSourceRect(), source);
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Declared after the image so that it is destroyed first; a painter must not outlive its paint
    // device.
    QPainter p(&image);
    // The return value is true for the invalid header and false for the valid ones, so it must not
    // be read as success.
    QCOMPARE(picture.drawPicture(&p, QRectF(2, 2, 16, 16), 1), !valid);
}

// A frame that gives no usable ratio falls back to 1. In the rounded row the corners 0.4, 0.4 and
// 100.3, 50.3 round to 0, 0 and 100, 50, so the ratio is exactly 2. The values of 1e300 must not
// pass through an int, and still give 10.
void tst_DrawObjectRecords::proportionsOfDamagedSourceFrames_data()
{
    QTest::addColumn<QRectF>("source");
    QTest::addColumn<double>("ratio");
    QTest::newRow("not a number") << QRectF(qQNaN(), 0, 10, 5) << 1.0;
    QTest::newRow("infinite height") << QRectF(0, 0, 10, qInf()) << 1.0;
    QTest::newRow("beyond an int") << QRectF(0, 0, 1e300, 1e299) << 10.0;
    QTest::newRow("rounded corners") << QRectF(0.4, 0.4, 99.9, 49.9) << 2.0;
    QTest::newRow("no height") << QRectF(0, 0, 10, 0) << 1.0;
}

void tst_DrawObjectRecords::proportionsOfDamagedSourceFrames()
{
    QFETCH(QRectF, source);
    QFETCH(double, ratio);
    QCOMPARE(PictureObject::roundedRatio(source), ratio);
    const auto plot = squarePlot(200);
    // The object's own frame is a square of 100 by 100, so a ratio other than 1 in the kind 5
    // bounds can only come from the source frame.
    MacPictObject pict(plot->MapRectLowToRef(QRectF(10, 10, 100, 100)), smallPict(), source, Attributes());
    const QRectF kind5 = pict.getBoundingRect(plot.get(), 5);
    QCOMPARE(kind5.width() / kind5.height(), ratio);
}

MP_TEST_MAIN(tst_DrawObjectRecords)
#include "tst_drawobjectrecords.moc"
