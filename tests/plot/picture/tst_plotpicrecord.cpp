/*
 * Records drawing commands into a PlotPic and checks the bytes at three stages: the picture in
 * memory, the versioned record on a stream, and an older format converted both ways. Expected
 * bytes are spelled out in hex, built by a small model of the recorder, or written operand by
 * operand as a slow reference for the block-wise writer and reader. Damaged, cut and oversized
 * input must be refused without leaving half a picture. A recording runs from initPlotPic over the
 * commands to closePlotPic, which trims the spare room. Marker and bubble records are checked in
 * the same way.
 */
#include "plot/settings/RecordBytes.h"
#include "support/MPTestMain.h"
#include "support/SequentialBytes.h"

#include "core/MPException.h"
#include "plot/canvas/Plot.h"
#include "plot/picture/MarkerPt.h"
#include "plot/picture/PlotPic.h"

#include <QBuffer>
#include <QTemporaryFile>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using RecordBytes::hex;

// The data tables carry the recording code itself, so a row can hold a lambda that QFETCH hands to
// the test.
Q_DECLARE_METATYPE(std::function<void(PlotPic &)>)

using Recorder = std::function<void(PlotPic &)>;

// The slots keep everything in local variables, so none depends on what an earlier one left
// behind.
class tst_PlotPicRecord : public QObject
{
    Q_OBJECT
private slots:
    void headerIsThirtySixBytes();
    void closingTwiceOrUnstartedChangesNothing();
    void commandBytes_data();
    void commandBytes();
    void polygonBufferIsRecordedWhole();
    void polygonBufferStopsAtItsLimit();
    void polygonsAfterOthers_data();
    void polygonsAfterOthers();
    void polygonStepsAsCommandsGive_data();
    void polygonStepsAsCommandsGive();
    void recordingAgainKeepsItsRoom();
    void recordingBesideACopyTakesItsRoomAtOnce_data();
    void recordingBesideACopyTakesItsRoomAtOnce();
    void longRecordingIsExactlyAsLongAsItsCommands();
    void recordingNeverStartedWritesNothing();
    void recordingPastItsLimitStopsAndReports_data();
    void recordingPastItsLimitStopsAndReports();
    void plotShowsItsPictureIsIncomplete();
    void recordedLengthHidesUnwrittenRoom();
    void emptyPictureRecord();
    void everyCommandRoundTripsThroughTheRecord();
    void recordMatchesOperandByOperandForm_data();
    void recordMatchesOperandByOperandForm();
    void onlyWholeCommandsAreWritten_data();
    void onlyWholeCommandsAreWritten();
    void longRunsAtEveryAlignment_data();
    void longRunsAtEveryAlignment();
    void damagedLongRunsReadAsOnASequentialDevice_data();
    void damagedLongRunsReadAsOnASequentialDevice();
    void streamWithoutKnownEnd_data();
    void streamWithoutKnownEnd();
    void dataBlockComesBackWithOperandZero();
    void fillPolyAddsItsLength();
    void recordVersions_data();
    void recordVersions();
    void writingKeepsThePrecision();
    void damagedRecords_data();
    void damagedRecords();
    void everyTruncationIsRefused();
    void olderFormatToCurrent_data();
    void olderFormatToCurrent();
    void olderFormatFailures_data();
    void olderFormatFailures();
    void currentToOlderFormat_data();
    void currentToOlderFormat();
    void storedRecords_data();
    void storedRecords();
    void markerRecord();
    void markerKeepsLowSixteenBits();
    void bubbleRecords();
    void bubbleListReplacedOnlyWhole_data();
    void bubbleListReplacedOnlyWhole();
};

namespace
{

// Opcode 1 with a 16-bit 2, then opcode 2 with four doubles, 3 + 33 = 36 bytes. The rectangle is
// stored as top 2, left 1, bottom 2 + 4 = 6, right 1 + 3 = 4, low byte first.
const char *const FrameHeader = "01 02 00 02"
                                " 0000000000000040 000000000000F03F 0000000000001840 0000000000001040";

// A picture started on the frame (1, 2, 3, 4), so its header is FrameHeader.
PlotPic started()
{
    // The picture comes back still open. A caller that compares bytes() as a whole has to close it
    // first, because spare room follows the commands until then.
    PlotPic pic;
    pic.initPlotPic(QRectF(1, 2, 3, 4));
    return pic;
}

QByteArray recordBody(const Recorder &record)
{
    PlotPic pic = started();
    record(pic);
    pic.closePlotPic();
    // The header is cut off so that the rows need to spell out just the bytes of their own
    // commands.
    return pic.bytes().mid(PlotPic::HeaderBytes);
}

QByteArray streamed(const PlotPic &pic)
{
    // The result starts with ten bytes: a 4-byte tag, a 2-byte version and a 4-byte count of the
    // bytes that follow. Offsets of 10 and 6 in the tests refer to this.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    pic.writeToStream(out, 0);
    return bytes;
}

// Both numbers stay 0 when nothing was thrown, so an errorId of 0 means the read succeeded.
struct Failure {
    int errorId = 0;
    int messageId = 0;
};

// The record is taken by reference and outlives the exception, which lets the caller look at what
// a failed read left in it.
template <typename Record> Failure readFailure(QDataStream &in, Record &record)
{
    try {
        record.readFromStream(in);
    } catch (const MPException &e) {
        return {e.errorId, e.errorStringId};
    }
    return {};
}

template <typename Record> Failure readFailure(const QByteArray &bytes, Record &record)
{
    // A buffer knows its size and can go back, so this form exercises the reader's path for
    // memory. Tests that need a one-way device pass their own stream to the overload above.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    return readFailure(in, record);
}

// One of every recordable command, then the polygons.
void recordEveryCommand(PlotPic &pic)
{
    pic.PicMoveTo(10, 20);
    pic.PicLineTo(30.5, -40);
    pic.PicPenSize(3);
    pic.PicPenMode(8);
    pic.PicPenPat(-6);
    pic.PicPenNormal();
    pic.PicForeColor(71);
    pic.PicBackColor(-1);
    pic.PicFrameRect(QRectF(1, 2, 3, 4));
    pic.PicPaintRect(QRectF(5, 6, -7, 8));
    pic.PicEraseRect(QRectF(0.5, 0.25, 2, 2));
    pic.PicFillRect(QRectF(1, 1, 1, 1), 23);
    pic.PicBeginGroup();
    pic.PicEndGroup();
    pic.PicM_off(1, 2);
    pic.PicL_off(3, 4);
    pic.PicClipL_off(5, 6);
    pic.PicLinePat(2);
    pic.PicGetPen();
    pic.PicSetPen();
    pic.PicPenSet(150, 9);
    pic.PicALinePat(-2);
    pic.Picf_rect(QRectF(2, 2, 4, 4), 98);
    pic.PicAColor(7);
    pic.PicBColor();
    pic.PicBColor2();
    pic.PicSavePatOffset();
    pic.PicRestorePatOffset();
    pic.PicFrameOval(QRectF(0, 0, 10, 20));
    pic.PicPaintOval(QRectF(0, 0, 10, 20));
    pic.PicEraseOval(QRectF(0, 0, 10, 20));
    pic.PicFillOval(QRectF(0, 0, 10, 20), 14);
    pic.PicLineClip(QRectF(100, 100, 4000, 4000));
    pic.Pice_rect(QRectF(1, 2, 3, 4), -1);
    pic.PicFrameArc(QRectF(0, 0, 100, 100), 0, 90);
    pic.PicPaintArc(QRectF(0, 0, 100, 100), 90, -45);
    pic.PicEraseArc(QRectF(0, 0, 100, 100), 180, 360);
    pic.PicSaveClip();
    pic.PicClipRect(QRectF(10, 10, 50, 50));
    pic.PicRestoreClip();
    pic.PicCClipL_off(7, 8);
    pic.PicSetSolidLineEndCap(1);
    // The three points stay in the buffer after a polygon command, so the four commands below each
    // record them again: 5 + 3 * 16 = 53 bytes, and 55 for the fill polygon with its pattern.
    pic.PicInitPoly(0, 0);
    pic.PicAddPolyPt(10, 0);
    pic.PicAddPolyPt(5, 8);
    pic.PicPolyCmd(PlotPic::FramePoly);
    pic.PicPolyCmd(PlotPic::PaintPoly);
    pic.PicPolyCmd(PlotPic::ErasePoly);
    pic.PicFillPoly(-3);
}

// The record body as QDataStream writes it one operand at a time, in the
// stream's byte order: the form the record has always had.
QByteArray operandByOperand(const PlotPic &pic, QDataStream::ByteOrder order)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    // Order and precision are set here explicitly, because the reference must write full doubles
    // in the order under test and not rely on the stream's defaults.
    out.setByteOrder(order);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    const QByteArray bytes = pic.bytes();
    const char *data = bytes.constData();
    // The picture in memory is low byte first whatever the stream's order, so operands are decoded
    // from that form and then handed to the stream.
    auto i16 = [&](qint64 at) { return qFromLittleEndian<qint16>(data + at); };
    auto i32 = [&](qint64 at) { return qFromLittleEndian<qint32>(data + at); };
    auto f64 = [&](qint64 at) {
        const quint64 bits = qFromLittleEndian<quint64>(data + at);
        double v;
        // Operands follow a one-byte opcode and are seldom aligned. Copying the bits avoids
        // reading a double through a misaligned pointer.
        std::memcpy(&v, &bits, sizeof v);
        return v;
    };
    // commandLength gives no positive length at the end or for a command that isn't complete, so
    // the walk stops there and a cut tail never reaches the reference.
    for (qint64 pos = 0, n; (n = PlotPic::commandLength(data, bytes.size(), pos)) > 0; pos += n) {
        const unsigned char opcode = (unsigned char)data[pos];
        const qint64 at = pos + 1;
        out << qint8(opcode);
        // A negative value marks the polygons, whose length depends on their point count. Commands
        // without operands give 0 and match no branch, so their opcode stands alone.
        const int fixed = PlotPic::operandBytes(opcode);
        if (fixed < 0) {
            const qint32 count = i32(at);
            // The count takes 4 bytes, then 16 for each point. A fill polygon of 3 points
            // therefore has its pattern 4 + 48 = 52 bytes after the opcode.
            out << count;
            for (qint32 k = 0; k < count; ++k)
                out << f64(at + 4 + 16 * k) << f64(at + 12 + 16 * k);
            if (opcode == PlotPic::FillPoly)
                out << i16(at + 4 + 16 * qint64(count));
        } else if (fixed == 2) {
            out << i16(at);
        } else if (fixed == 4) {
            // A data block is streamed with operand 0 whatever is in memory, the rule that
            // dataBlockComesBackWithOperandZero() checks on the reader's side.
            if (opcode == PlotPic::DataBlock)
                out << qint32(0);
            else
                out << i16(at) << i16(at + 2);
        } else if (fixed == 16) {
            out << f64(at) << f64(at + 8);
        } else if (fixed >= 32) {
            // Stored top, left, bottom, right; streamed x, y, width, height.
            const double top = f64(at);
            const double left = f64(at + 8);
            // For the stored edges 2, 1, 6, 4 this writes 1, 2, 4 - 1 = 3 and 6 - 2 = 4. The
            // length stays at 32 bytes, so the byte count holds for both forms.
            out << left << top << f64(at + 24) - left << f64(at + 16) - top;
            // What follows the rectangle are 16-bit values: one pattern for a fill, two angles for
            // an arc.
            for (int k = 32; k < fixed; k += 2)
                out << i16(at + k);
        }
    }
    return body;
}

// Reads a picture record from memory in the given byte order; true when
// the read took every byte and left the stream good.
bool readsWhole(const QByteArray &record, QDataStream::ByteOrder order, PlotPic &pic)
{
    QDataStream in(record);
    // The reader takes the order from the stream, so it must be set to the one the record was
    // written in before the read starts.
    in.setByteOrder(order);
    pic.readFromStream(in);
    return in.status() == QDataStream::Ok && in.atEnd();
}

// An older picture: big-endian int16 values after each opcode.
QByteArray older(std::initializer_list<int> bytes)
{
    // The list holds int so that values above 127, such as 0xFF, can be written in braces without
    // a narrowing error.
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

} // namespace

void tst_PlotPicRecord::headerIsThirtySixBytes()
{
    PlotPic pic = started();
    pic.closePlotPic();
    QCOMPARE(pic.bytes(), hex(FrameHeader));
    // The write position is -1 before a recording, the offset of the next byte while one runs, and
    // 0 once it is closed.
    QCOMPARE(pic.getWritePos(), 0);
}

// Closing must be harmless to repeat: a picture that was not started stays unstarted, and a closed
// one is not trimmed or changed again.
void tst_PlotPicRecord::closingTwiceOrUnstartedChangesNothing()
{
    PlotPic fresh;
    fresh.closePlotPic();
    QCOMPARE(fresh.getWritePos(), -1);
    QVERIFY(fresh.bytes().isEmpty());

    PlotPic pic = started();
    pic.PicPenNormal();
    pic.closePlotPic();
    const QByteArray once = pic.bytes();
    pic.closePlotPic();
    QCOMPARE(pic.bytes(), once);
    QCOMPARE(once.size(), PlotPic::HeaderBytes + 1);
}

void tst_PlotPicRecord::commandBytes_data()
{
    QTest::addColumn<Recorder>("record");
    QTest::addColumn<QByteArray>("expected");

    // One size is stored for both directions, each as a 16-bit value with the low byte first.
    QTest::newRow("pen size") << Recorder([](PlotPic &p) { p.PicPenSize(3); }) << hex("05 0300 0300");
    QTest::newRow("pen set") << Recorder([](PlotPic &p) { p.PicPenSet(50, 3); }) << hex("1B 3200 0300");
    QTest::newRow("move to") << Recorder([](PlotPic &p) { p.PicMoveTo(1, -2); })
                             << hex("03 000000000000F03F 00000000000000C0");
    QTest::newRow("dashed line") << Recorder([](PlotPic &p) { p.PicL_off(0.5, 10); })
                                 << hex("16 000000000000E03F 0000000000002440");
    QTest::newRow("fill rect, pattern -2")
        << Recorder([](PlotPic &p) { p.PicFillRect(QRectF(1, 2, 3, 4), -2); })
        << hex("0E 0000000000000040 000000000000F03F 0000000000001840 0000000000001040 FEFF");
    // The edges are top 0, left 4, bottom 1 and right 4 - 3 = 1. The left edge stays beyond the
    // right one, as nothing swaps them.
    QTest::newRow("rect of negative width kept as given")
        << Recorder([](PlotPic &p) { p.PicFrameRect(QRectF(4, 0, -3, 1)); })
        << hex("0B 0000000000000000 0000000000001040 000000000000F03F 000000000000F03F");
    QTest::newRow("arc angles after the rect")
        << Recorder([](PlotPic &p) { p.PicFrameArc(QRectF(0, 0, 0, 0), 90, -45); })
        << hex("29 0000000000000000 0000000000000000 0000000000000000 0000000000000000 5A00 D3FF");
    QTest::newRow("colour above the palette recorded as given")
        << Recorder([](PlotPic &p) { p.PicForeColor(300); }) << hex("09 2C01");
    QTest::newRow("end cap") << Recorder([](PlotPic &p) { p.PicSetSolidLineEndCap(2); }) << hex("31 0200");
    // Clearing leaves a count of 0, yet the command is still recorded, as an opcode and four count
    // bytes.
    QTest::newRow("empty polygon buffer")
        << Recorder([](PlotPic &p) {
               p.PicInitPoly(1, 1);
               p.PicClearPoly();
               p.PicPolyCmd(PlotPic::PaintPoly);
           })
        << hex("10 00000000");
    // PicInitPoly itself puts in the first point, so the count is 1 without any PicAddPolyPt.
    // Points are stored x before y, while rectangles start with their top edge.
    QTest::newRow("one-point fill polygon")
        << Recorder([](PlotPic &p) {
               p.PicInitPoly(1, 2);
               p.PicFillPoly(5);
           })
        << hex("12 01000000 000000000000F03F 0000000000000040 0500");
    QTest::newRow("no-operand commands")
        << Recorder([](PlotPic &p) {
               p.PicPenNormal();
               p.PicBeginGroup();
               p.PicEndGroup();
               p.PicGetPen();
               p.PicSetPen();
               p.PicSaveClip();
               p.PicRestoreClip();
           })
        << hex("08 13 14 19 1A 2C 2D");
    // 18 is the fill polygon. It needs a pattern, which PicPolyCmd has no argument for, so
    // PicFillPoly is the way to record it.
    QTest::newRow("a polygon opcode of no polygon command records nothing")
        << Recorder([](PlotPic &p) { p.PicPolyCmd(18); }) << QByteArray();
}

void tst_PlotPicRecord::commandBytes()
{
    QFETCH(Recorder, record);
    QFETCH(QByteArray, expected);
    QCOMPARE(recordBody(record), expected);
}

void tst_PlotPicRecord::polygonBufferIsRecordedWhole()
{
    const QByteArray body = recordBody([](PlotPic &p) {
        p.PicInitPoly(0, 0);
        p.PicAddPolyPt(1, 0);
        p.PicAddPolyPt(0, 1);
        p.PicPolyCmd(PlotPic::PaintPoly);
        p.PicPolyCmd(PlotPic::FramePoly);
    });
    // Two polygons of 1 + 4 + 3 * 16 = 53 bytes. The second opcode is at offset 53, and apart from
    // the opcodes the halves must be equal, since the first command leaves the buffer as it was.
    QCOMPARE(body.size(), 106);
    QCOMPARE(body.at(0), char(16));
    QCOMPARE(body.at(53), char(15));
    QCOMPARE(body.mid(1, 52), body.mid(54, 52));
    QCOMPARE(body.mid(1, 4), hex("03000000"));
}

void tst_PlotPicRecord::polygonBufferStopsAtItsLimit()
{
    PlotPic pic = started();
    pic.PicInitPoly(0, 0);
    // With the starting point this offers five points more than the buffer takes. The surplus is
    // dropped silently, so the last point kept is the one numbered MaxPolyPoints - 1.
    for (int i = 1; i < PlotPic::MaxPolyPoints + 5; ++i)
        pic.PicAddPolyPt(i, i);
    QCOMPARE(pic.getPolyPoints().size(), int(PlotPic::MaxPolyPoints));
    QCOMPARE(pic.getPolyPoints().last(), QPointF(PlotPic::MaxPolyPoints - 1, PlotPic::MaxPolyPoints - 1));
    pic.PicFillPoly(1);
    pic.closePlotPic();
    // The 7 bytes are opcode 1, count 4 and pattern 2.
    QCOMPARE(pic.bytes().size(), PlotPic::HeaderBytes + 7 + 16 * PlotPic::MaxPolyPoints);
    QCOMPARE(pic.bytes().mid(PlotPic::HeaderBytes + 1, 4), hex("A4420F00")); // 1,000,100
}

void tst_PlotPicRecord::polygonsAfterOthers_data()
{
    // Each polygon as point counts; a negative count repeats the last
    // command on the points it already holds.
    QTest::addColumn<QVector<int>>("counts");
    QTest::newRow("a large one, then a small one") << QVector<int>{3000, 4};
    QTest::newRow("a small one, then a large one") << QVector<int>{4, 3000};
    QTest::newRow("the same points twice") << QVector<int>{500, -1};
    QTest::newRow("one point, growing") << QVector<int>{1, 2, 129, 130, 1000};
}

void tst_PlotPicRecord::polygonsAfterOthers()
{
    QFETCH(QVector<int>, counts);
    // Recorded twice into the same picture and once into a new one: the
    // buffer's room from earlier polygons never shows in a later one.
    auto record = [&counts](PlotPic &pic) {
        pic.initPlotPic(QRectF(0, 0, 100, 100));
        int count = 0;
        for (int k = 0; k < counts.size(); ++k) {
            if (counts.at(k) > 0) {
                count = counts.at(k);
                // The start point and the steps depend on k, so points left over from another
                // polygon would show in the comparison.
                pic.PicInitPoly(k, -k);
                for (int i = 1; i < count; ++i)
                    pic.PicAddPolyPt(k * 1000 + i, i * 0.5);
            }
            pic.PicPolyCmd(PlotPic::FramePoly);
            QCOMPARE(pic.getPolyPoints().size(), count);
        }
        pic.closePlotPic();
    };
    PlotPic kept;
    // The second recording into the same picture finds the room of the first, and must still give
    // what the fresh one gives.
    record(kept);
    record(kept);
    PlotPic fresh;
    record(fresh);
    QCOMPARE(kept.bytes(), fresh.bytes());
    QByteArray expected = fresh.bytes().left(PlotPic::HeaderBytes);
    int count = 0;
    for (int k = 0; k < counts.size(); ++k) {
        if (counts.at(k) > 0)
            count = counts.at(k);
        // A negative count records the previous polygon once more, whose points were made with k -
        // 1. In {500, -1} the second command therefore starts at (0, 0) again. The rows must not
        // begin with a negative count or put two in a row.
        const int first = counts.at(k) > 0 ? k : k - 1;
        QVector<QPointF> points{QPointF(first, -first)};
        for (int i = 1; i < count; ++i)
            points.append(QPointF(first * 1000 + i, i * 0.5));
        QByteArray command(5 + 16 * count, '\0');
        command[0] = char(PlotPic::FramePoly);
        // WritePoly puts down the count and then the points, so it starts right behind the opcode.
        PlotPic::WritePoly(command.data() + 1, points);
        expected += command;
    }
    QCOMPARE(fresh.bytes(), expected);
}

void tst_PlotPicRecord::polygonStepsAsCommandsGive_data()
{
    // Steps, one a word: iN starts a polygon of N points, aN adds N, x clears
    // the buffer, F P E record it as frame, paint or erase polygon, fN as a
    // fill polygon of pattern N; l records a line and c a colour; g asks for
    // spare room; k keeps a copy of the picture as it is, to be finished
    // apart at the end. The limit, when not -1, is set before the recording.
    // Each runs on fresh room and again on room that holds the bytes of an
    // earlier picture, which a recording must overwrite wherever it writes.
    const struct {
        // A literal table keeps the name, the steps and the limit of a case side by side; the loop
        // below turns each entry into two rows.
        const char *name;
        const char *steps;
        qint64 limit;
    } rows[] = {
        {"one polygon", "i4 F", -1},
        {"one polygon, larger than the first room", "i3000 a2000 P", -1},
        {"recorded twice, then more points", "i700 F P a5 E f3", -1},
        {"commands between the points", "i10 l a5 c F a3 l P", -1},
        {"a command before the polygon's command", "i2000 c F", -1},
        {"cleared, then new points", "i10 F x a4 P x E", -1},
        {"polygons after lines, growing the room", "l i5000 f2 l i1 F l", -1},
        {"spare room asked for in the middle", "i1000 g a3000 F", -1},
        {"a copy in the middle of the points", "i1000 k a2000 F l", -1},
        {"a copy after the command, more points", "i100 F k a50 P", -1},
        // 36 header bytes, then 5 + 16 a point, and 2 more for a fill polygon.
        {"a frame polygon just fits", "i100 F", 1641},
        {"a frame polygon one byte past the limit", "i100 F l", 1640},
        {"a fill polygon just fits", "i100 f1", 1643},
        {"a fill polygon one byte past the limit", "i100 f1", 1642},
        {"one polygon fits the limit, the next does not", "i100 F i200 P l", 3000},
        {"points past the limit, cleared, then fitting ones", "i300 x a10 F", 2000},
    };
    QTest::addColumn<QString>("steps");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("oldBytes");
    for (const auto &row : rows) {
        QTest::newRow(row.name) << QString::fromLatin1(row.steps) << row.limit << false;
        QTest::addRow("%s, over old bytes", row.name) << QString::fromLatin1(row.steps) << row.limit << true;
    }
}

// Each step of the polygon buffer gives the bytes of commands written one by
// one as the picture format has them, and the buffer holds the steps' points.
void tst_PlotPicRecord::polygonStepsAsCommandsGive()
{
    QFETCH(QString, steps);
    QFETCH(qint64, limit);
    QFETCH(bool, oldBytes);
    struct Model {
        // The model starts with the header that initPlotPic writes for the frame (1, 2, 3, 4) used
        // below, so the two must be changed together.
        QByteArray bytes = hex(FrameHeader);
        QVector<QPointF> points;
        qint64 limit = -1;
        bool failed = false;
        void append(const QByteArray &command)
        {
            // Failure sticks. With a limit of 3000, 100 points fill 1641 bytes, the next 200 would
            // need 3205 more and fail, and the 17-byte line after them is refused although it
            // would fit.
            if (failed || (limit >= 0 && bytes.size() + command.size() > limit))
                failed = true;
            else
                bytes += command;
        }
        void polygon(int opcode, int pattern)
        {
            QByteArray command(5 + 16 * points.size() + (opcode == PlotPic::FillPoly ? 2 : 0), '\0');
            command[0] = char(opcode);
            // WritePoly returns the place behind the last point, which is where the pattern of a
            // fill polygon goes.
            char *at = PlotPic::WritePoly(command.data() + 1, points);
            if (opcode == PlotPic::FillPoly)
                qToLittleEndian<qint16>(qint16(pattern), at);
            append(command);
        }
    };
    auto check = [](const PlotPic &pic, const Model &model) {
        QCOMPARE(pic.getPolyPoints(), model.points);
        // bytes() may hold spare room while the recording is open, so the comparison is cut to the
        // recorded length.
        QCOMPARE(QByteArray(pic.bytes().constData(), pic.recordedLength()), model.bytes);
        QCOMPARE(pic.hasRecordingFailed(), model.failed);
    };
    PlotPic pic;
    // A picture recorded again writes into the room it has; this one's room
    // is full of a byte no step writes.
    if (oldBytes)
        pic.setPicBytes(QByteArray(1 << 20, char(0xA5)));
    if (limit >= 0)
        pic.setByteLimit(limit);
    pic.initPlotPic(QRectF(1, 2, 3, 4));
    Model model;
    model.limit = limit;
    struct Kept {
        PlotPic pic;
        Model model;
    };
    std::vector<Kept> kept;
    int serial = 0;
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        const char kind = step.at(0).toLatin1();
        const int n = step.mid(1).toInt();
        auto add = [&](int count) {
            for (int k = 0; k < count; ++k, ++serial) {
                // The serial number runs through all steps, so no two points are equal and one
                // that is lost, doubled or misplaced shows up.
                const QPointF q(serial * 0.5, -serial - 0.25);
                if (k == 0 && kind == 'i')
                    pic.PicInitPoly(q.x(), q.y());
                else
                    pic.PicAddPolyPt(q.x(), q.y());
                // Points alone cannot break the limit in the model; a command does. 300 points
                // would need 4841 bytes, but when they are cleared and 10 others recorded, 36 +
                // 165 = 201 fit into 2000.
                model.points.append(q);
            }
        };
        switch (kind) {
        case 'i': model.points.clear(); add(n); break;
        case 'a': add(n); break;
        case 'x': pic.PicClearPoly(); model.points.clear(); break;
        case 'F': pic.PicPolyCmd(PlotPic::FramePoly); model.polygon(PlotPic::FramePoly, 0); break;
        case 'P': pic.PicPolyCmd(PlotPic::PaintPoly); model.polygon(PlotPic::PaintPoly, 0); break;
        case 'E': pic.PicPolyCmd(PlotPic::ErasePoly); model.polygon(PlotPic::ErasePoly, 0); break;
        case 'f': pic.PicFillPoly(short(n)); model.polygon(PlotPic::FillPoly, n); break;
        case 'l': {
            // The array is filled with the opcode throughout; the two doubles then overwrite all
            // but the first byte.
            QByteArray command(17, char(PlotPic::L_off));
            qToLittleEndian<double>(double(serial), command.data() + 1);
            qToLittleEndian<double>(1.0, command.data() + 9);
            pic.PicL_off(serial, 1);
            model.append(command);
            break;
        }
        case 'c': pic.PicForeColor(5); model.append(hex("09 0500")); break;
        case 'g': pic.growPlotPic(1 << 20); break;
        // The copy is taken while the recording is open, so the steps after it go on writing to a
        // picture whose bytes may be shared. The model is copied along to know what the copy
        // should hold.
        case 'k': kept.push_back({pic, model}); break;
        default: QFAIL("no such step");
        }
        check(pic, model);
        // A failed QCOMPARE inside the lambda leaves just the lambda. Without this check the loop
        // would go on and the report would not name the step.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("after step %1").arg(step)));
    }
    // Closing returns false if a command was lost to the limit, and the bytes then end with the
    // last command that fitted.
    QCOMPARE(pic.closePlotPic(), !model.failed);
    QCOMPARE(pic.bytes(), model.bytes);
    // A copy keeps the commands and points it had while the picture went
    // on, and goes on from there as the picture did. The rest of its room
    // was never written, so it is not compared.
    for (Kept &k : kept) {
        check(k.pic, k.model);
        // Recording into the copy after the original has been closed shows that both have points
        // and room of their own by now.
        k.pic.PicPolyCmd(PlotPic::PaintPoly);
        k.model.polygon(PlotPic::PaintPoly, 0);
        check(k.pic, k.model);
    }
}

void tst_PlotPicRecord::recordingAgainKeepsItsRoom()
{
    auto record = [](PlotPic &pic, int lines) {
        pic.initPlotPic(QRectF(0, 0, 100, 100));
        for (int i = 0; i < lines; ++i)
            pic.PicL_off(i, -i);
        return pic.closePlotPic();
    };
    PlotPic pic;
    QVERIFY(record(pic, 100000));
    const QByteArray first = pic.bytes();
    const QByteArray held = first; // a copy the plot's owner keeps

    // Recorded again while a copy is held: the copy keeps its bytes.
    QVERIFY(record(pic, 50000));
    // If the new recording wrote into the shared buffer, both arrays would change together, so the
    // length of pic is checked as well.
    QCOMPARE(held, first);
    QCOMPARE(pic.bytes().size(), PlotPic::HeaderBytes + 17 * 50000);

    // Recorded again with nothing held: the same memory, the same bytes as
    // a new picture gives.
    const char *memory = pic.bytes().constData();
    // These 60000 lines are more than the 50000 recorded last, so the address can stay only if the
    // picture kept room beyond its commands.
    QVERIFY(record(pic, 60000));
    QCOMPARE(static_cast<const void *>(pic.bytes().constData()), static_cast<const void *>(memory));
    PlotPic fresh;
    QVERIFY(record(fresh, 60000));
    QCOMPARE(pic.bytes(), fresh.bytes());

    // A much smaller recording gives most of the room back.
    QVERIFY(record(pic, 10));
    // Ten lines make 36 + 170 = 206 bytes, so the room may be 4 * 206 + 8192 = 9016 at most, down
    // from over a million.
    QVERIFY2(pic.bytes().capacity() <= 4 * pic.bytes().size() + 8192, qPrintable(QString::number(pic.bytes().capacity())));
    QCOMPARE(pic.bytes().size(), PlotPic::HeaderBytes + 170);
}

void tst_PlotPicRecord::recordingBesideACopyTakesItsRoomAtOnce_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("again");
    QTest::newRow("same length") << 100000 << 100000;
    QTest::newRow("shorter") << 100000 << 20000;
    // The sign is a flag: the test takes the absolute number of lines and, if it was negative,
    // passes the bytes through setPicBytes first.
    QTest::newRow("from stored bytes") << -100000 << 100000;
}

// A picture recorded again while a copy holds its bytes makes its new room
// once: the recording never moves, and its bytes are those of a new picture.
void tst_PlotPicRecord::recordingBesideACopyTakesItsRoomAtOnce()
{
    QFETCH(int, before);
    QFETCH(int, again);
    auto lines = [](PlotPic &pic, int count) {
        for (int i = 0; i < count; ++i)
            pic.PicL_off(i, -i);
    };
    PlotPic pic;
    pic.initPlotPic(QRectF(0, 0, 100, 100));
    lines(pic, std::abs(before));
    QVERIFY(pic.closePlotPic());
    if (before < 0) {
        const QByteArray stored = pic.bytes();
        PlotPic read;
        read.setPicBytes(stored);
        pic = read;
    }
    const PlotPic held = pic; // the copy an undo step keeps
    pic.initPlotPic(QRectF(0, 0, 100, 100));
    // The address is taken before the first line is recorded. If it is the same after the last
    // one, the room made by initPlotPic was large enough for them all.
    const char *memory = pic.bytes().constData();
    lines(pic, again);
    QCOMPARE(static_cast<const void *>(pic.bytes().constData()), static_cast<const void *>(memory));
    QVERIFY(pic.closePlotPic());
    PlotPic fresh;
    fresh.initPlotPic(QRectF(0, 0, 100, 100));
    lines(fresh, again);
    QVERIFY(fresh.closePlotPic());
    QCOMPARE(pic.bytes(), fresh.bytes());
    // The held copy must still have its old length, so the new recording has not touched the
    // shared bytes.
    QCOMPARE(held.bytes().size(), PlotPic::HeaderBytes + 17 * std::abs(before));
}

void tst_PlotPicRecord::longRecordingIsExactlyAsLongAsItsCommands()
{
    PlotPic pic = started();
    for (int i = 0; i < 5000; ++i)
        pic.PicL_off(i, -i);
    // During the recording the write position equals the bytes used so far, 36 + 85000, however
    // much room has been made.
    QCOMPARE(pic.getWritePos(), PlotPic::HeaderBytes + 5000 * 17);
    QVERIFY(!pic.hasRecordingFailed());
    pic.closePlotPic();
    QCOMPARE(pic.bytes().size(), PlotPic::HeaderBytes + 5000 * 17);
    // The last line starts at 36 + 4999 * 17 and holds 4999 and -4999, which shows that the growth
    // of the room moved the earlier commands without shifting the later ones.
    QCOMPARE(pic.bytes().mid(PlotPic::HeaderBytes + 4999 * 17),
             hex("16 000000000087B340 000000000087B3C0"));
}

// Without initPlotPic there is no header to record behind, so commands and polygons are dropped
// and the picture stays empty and unstarted.
void tst_PlotPicRecord::recordingNeverStartedWritesNothing()
{
    PlotPic pic;
    pic.PicL_off(1, 2);
    pic.PicFrameRect(QRectF(0, 0, 1, 1));
    pic.PicInitPoly(0, 0);
    pic.PicPolyCmd(PlotPic::PaintPoly);
    QVERIFY(pic.bytes().isEmpty());
    QCOMPARE(pic.getWritePos(), -1);
}

void tst_PlotPicRecord::recordingPastItsLimitStopsAndReports_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("kept");
    // Lines of 17 bytes after the 36-byte header.
    QTest::newRow("between two commands") << qint64(100) << 3;
    QTest::newRow("exactly three commands") << qint64(36 + 3 * 17) << 3;
    // The integer division gives 5880 whole lines, which end at byte 99996. The loop tries 10000,
    // so the limit is certain to be met.
    QTest::newRow("past a few doublings") << qint64(100000) << (100000 - 36) / 17;
}

void tst_PlotPicRecord::recordingPastItsLimitStopsAndReports()
{
    QFETCH(qint64, limit);
    QFETCH(int, kept);
    PlotPic pic;
    pic.setByteLimit(limit);
    pic.initPlotPic(QRectF(0, 0, 100, 100));
    for (int i = 0; i < 10000; ++i)
        pic.PicL_off(i, i);
    QVERIFY(pic.hasRecordingFailed());
    // Once failed, not even a command that would fit is written.
    pic.PicPenNormal();
    QVERIFY(!pic.closePlotPic());
    QCOMPARE(pic.bytes().size(), PlotPic::HeaderBytes + 17 * kept);
    // The last 17 bytes must begin with the opcode and measure as one whole command, which a line
    // cut at the limit would not.
    QCOMPARE(pic.bytes().at(pic.bytes().size() - 17), char(PlotPic::L_off));
    QCOMPARE(PlotPic::commandLength(pic.bytes().constData(), pic.bytes().size(), pic.bytes().size() - 17), qint64(17));

    // A new recording starts afresh, and so does a picture read from a record.
    pic.initPlotPic(QRectF(0, 0, 100, 100));
    pic.PicL_off(1, 1);
    QVERIFY(pic.closePlotPic());
    QVERIFY(!pic.hasRecordingFailed());
    pic.initPlotPic(QRectF(0, 0, 100, 100));
    // The limit isn't set again, yet this recording fails like the first: initPlotPic clears the
    // failure but keeps the limit.
    for (int i = 0; i < 10000; ++i)
        pic.PicL_off(i, i);
    QVERIFY(!pic.closePlotPic());
    PlotPic whole = started();
    whole.closePlotPic();
    QCOMPARE(readFailure(streamed(whole), pic).errorId, 0);
    QVERIFY(!pic.hasRecordingFailed());
}

void tst_PlotPicRecord::plotShowsItsPictureIsIncomplete()
{
    Plot plot(PlotSettings(), 1, nullptr);
    PlotPic &pic = plot.getPlotPic();
    QImage image(20, 20, QImage::Format_ARGB32);
    // drawPlotPic reports true for an incomplete picture. The image is cleared before each call so
    // that the first drawing cannot pass for the second.
    auto draw = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        return plot.drawPlotPic(&painter, QRectF(0, 0, 20, 20), 72);
    };
    pic.initPlotPic(QRectF(0, 0, 20, 20));
    pic.PicM_off(0, 5);
    pic.PicL_off(19, 5);
    QVERIFY(pic.closePlotPic());
    QVERIFY(!draw());
    // Room for the move and one line: the second line is lost, and the plot says so.
    pic.setByteLimit(PlotPic::HeaderBytes + 2 * 17);
    pic.initPlotPic(QRectF(0, 0, 20, 20));
    pic.PicM_off(0, 5);
    pic.PicL_off(19, 5);
    pic.PicL_off(19, 15);
    QVERIFY(!pic.closePlotPic());
    QVERIFY(draw());
    QCOMPARE(image.pixelColor(10, 5), QColor(Qt::black));
    // The lost line would have run down column 19 from row 5 to row 15, so its middle must still
    // be white while the kept line is drawn.
    QCOMPARE(image.pixelColor(19, 10), QColor(Qt::white));
}

void tst_PlotPicRecord::recordedLengthHidesUnwrittenRoom()
{
    PlotPic pic = started();
    pic.PicPenNormal();
    QVERIFY(pic.bytes().size() > PlotPic::HeaderBytes + 1);
    QCOMPARE(pic.recordedLength(), PlotPic::HeaderBytes + 1);
    // The record of a picture still being recorded holds only its commands.
    const QByteArray record = streamed(pic);
    // Offset 6 skips the tag and the version. The count is 0x25 = 37, header plus one byte,
    // although the array in memory is longer.
    QCOMPARE(record.mid(6, 4), hex("00000025"));
}

void tst_PlotPicRecord::emptyPictureRecord()
{
    PlotPic pic;
    QCOMPARE(streamed(pic), hex("F000002D 0002 00000000"));
    // The target already holds a picture, so the test shows that an empty record clears it and
    // doesn't leave the old bytes.
    PlotPic back = started();
    back.closePlotPic();
    QCOMPARE(readFailure(streamed(pic), back).errorId, 0);
    QVERIFY(back.bytes().isEmpty());
}

void tst_PlotPicRecord::everyCommandRoundTripsThroughTheRecord()
{
    PlotPic pic = started();
    recordEveryCommand(pic);
    pic.closePlotPic();
    const QByteArray record = streamed(pic);
    // Each command is as long in the stream as in memory, so the record is longer by just its ten
    // leading bytes.
    QCOMPARE(record.size(), 10 + pic.bytes().size());
    PlotPic back;
    QCOMPARE(readFailure(record, back).errorId, 0);
    QCOMPARE(back.bytes(), pic.bytes());
    QCOMPARE(back.getWritePos(), 0);
    // Rectangles travel as x, y, width, height in the stream's byte order.
    const int frameAt = 10 + 3;
    QCOMPARE(record.mid(frameAt, 33), hex("02 3FF0000000000000 4000000000000000 4008000000000000 4010000000000000"));
}

void tst_PlotPicRecord::recordMatchesOperandByOperandForm_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<Recorder>("record");
    QTest::addColumn<bool>("sequential");
    // The named recorder covers the range of commands; the lambdas below add values and lengths
    // that reach the block-wise code.
    const Recorder every = recordEveryCommand;
    const Recorder awkward = [](PlotPic &pic) {
        // Values whose bytes differ in every position, negatives and a long polygon.
        pic.PicMoveTo(-1.0e-300, 123456.789);
        pic.PicFillRect(QRectF(-0.1, 1e300, 3.25, -7.5), -32768);
        pic.PicFrameArc(QRectF(1.0 / 3, 2.0 / 3, 5, 6), -32767, 32767);
        pic.PicPenSet(-2, 258);
        pic.PicInitPoly(0.125, -0.125);
        for (int i = 1; i < 5000; ++i)
            pic.PicAddPolyPt(i * 0.37, -i * 1.91);
        pic.PicFillPoly(513);
    };
    const Recorder runs = [](PlotPic &pic) {
        // Runs of one two-double command longer than the writer's block, two
        // such opcodes back to back, and other commands between the runs.
        for (int i = 0; i < 40000; ++i)
            pic.PicLineTo(i * 0.731, -i * 3.07);
        pic.PicMoveTo(-5.5, 1e-7);
        pic.PicLineTo(2.25, 9.0);
        pic.PicPenSet(-2, 258);
        for (int i = 0; i < 3; ++i)
            pic.PicMoveTo(i + 0.5, -i - 0.5);
        pic.PicFillRect(QRectF(-0.1, 1e300, 3.25, -7.5), -32768);
        pic.PicLineTo(1.0 / 3, 2.0 / 3);
    };
    const Recorder longPolygon = [](PlotPic &pic) {
        // A polygon longer than the writer's block, starting inside one.
        for (int i = 0; i < 5000; ++i)
            pic.PicLineTo(i, -i * 0.5);
        pic.PicInitPoly(0.125, -0.125);
        for (int i = 1; i < 20000; ++i)
            pic.PicAddPolyPt(i * 0.37, -i * 1.91);
        pic.PicFillPoly(513);
        pic.PicPenSize(3);
    };
    QTest::newRow("every command, big-endian") << int(QDataStream::BigEndian) << every << false;
    QTest::newRow("every command, little-endian") << int(QDataStream::LittleEndian) << every << false;
    QTest::newRow("awkward values, big-endian") << int(QDataStream::BigEndian) << awkward << false;
    QTest::newRow("awkward values, little-endian") << int(QDataStream::LittleEndian) << awkward << false;
    QTest::newRow("long runs, big-endian") << int(QDataStream::BigEndian) << runs << false;
    QTest::newRow("long runs, little-endian") << int(QDataStream::LittleEndian) << runs << false;
    QTest::newRow("every command, little-endian, sequential device")
        << int(QDataStream::LittleEndian) << every << true;
    QTest::newRow("long runs, big-endian, sequential device") << int(QDataStream::BigEndian) << runs << true;
    QTest::newRow("long polygon, big-endian") << int(QDataStream::BigEndian) << longPolygon << false;
    QTest::newRow("long polygon, little-endian") << int(QDataStream::LittleEndian) << longPolygon << false;
    // Off a buffer the writer's block is sized to the picture: nothing but the
    // header, a few commands, and more than one block.
    QTest::newRow("nothing recorded, sequential device")
        << int(QDataStream::BigEndian) << Recorder([](PlotPic &) {}) << true;
    QTest::newRow("awkward values, little-endian, sequential device")
        << int(QDataStream::LittleEndian) << awkward << true;
    QTest::newRow("long polygon, big-endian, sequential device") << int(QDataStream::BigEndian) << longPolygon << true;
}

void tst_PlotPicRecord::recordMatchesOperandByOperandForm()
{
    QFETCH(int, order);
    QFETCH(Recorder, record);
    QFETCH(bool, sequential);
    const auto byteOrder = QDataStream::ByteOrder(order);
    PlotPic pic = started();
    record(pic);
    pic.closePlotPic();
    const QByteArray body = operandByOperand(pic, byteOrder);
    // Changing the byte order and the form of a rectangle leaves the length alone, so a difference
    // here points to a fault in the reference and not in the writer.
    QCOMPARE(body.size(), pic.bytes().size());

    QByteArray written;
    SequentialBytes pipe;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    // The cast gives both arms of the choice one type. The stream is bound to a device here, since
    // the device decides how the writer works.
    QDataStream out(sequential ? static_cast<QIODevice *>(&pipe) : &buffer);
    out.setByteOrder(byteOrder);
    pic.writeToStream(out, 0);
    QCOMPARE(out.status(), QDataStream::Ok);
    if (sequential)
        written = pipe.written();
    QCOMPARE(written.mid(10), body);
    // The writer must hand the stream back with the caller's byte order, because more data may
    // follow the record.
    QCOMPARE(out.byteOrder(), byteOrder);

    PlotPic back;
    QVERIFY(readsWhole(written, byteOrder, back));
    QCOMPARE(back.bytes(), pic.bytes());
}

void tst_PlotPicRecord::onlyWholeCommandsAreWritten_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<Recorder>("last");
    QTest::addColumn<int>("dropped");
    const Recorder line = [](PlotPic &p) { p.PicLineTo(0.25, -8); };
    const Recorder penSize = [](PlotPic &p) { p.PicPenSize(3); };
    const Recorder polygon = [](PlotPic &p) {
        p.PicInitPoly(1, 2);
        p.PicAddPolyPt(3, 4);
        p.PicAddPolyPt(5, 6);
        p.PicFillPoly(7);
    };
    // The order of the names is the meaning of the device number; the branches in the test compare
    // against 0, 1 and 3 and leave 2 to the else.
    const char *const devices[] = {"buffer after other bytes", "sequential device", "file opened to append",
                                   "buffer over longer bytes"};
    for (int device = 0; device < 4; ++device) {
        const auto row = [&](const char *what, const Recorder &last, int dropped) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(what, devices[device])))
                << device << last << dropped;
        };
        row("nothing cut", line, 0);
        // The numbers are bytes taken off the end: a line of 17 keeps 9, a pen size of 5 keeps its
        // opcode, the 55-byte polygon keeps 54 or, with 50 gone, just opcode and count.
        row("two doubles cut short", line, 8);
        row("opcode alone", penSize, 4);
        row("polygon without its last byte", polygon, 1);
        row("polygon count alone", polygon, 50);
    }
}

void tst_PlotPicRecord::onlyWholeCommandsAreWritten()
{
    QFETCH(int, device);
    QFETCH(Recorder, last);
    QFETCH(int, dropped);
    PlotPic whole = started();
    // Over 340000 bytes come before the cut command, so the tail is met late in a long picture and
    // not in its first few bytes.
    for (int i = 0; i < 20000; ++i)
        whole.PicLineTo(i, -i);
    whole.PicPenSet(-2, 258);
    whole.closePlotPic();
    const QByteArray lastCommand = recordBody(last);
    // setPicBytes takes the bytes as they are, which is the way to get a cut command into a
    // picture that recording would not produce.
    QByteArray kept = whole.bytes() + lastCommand.left(lastCommand.size() - dropped);
    PlotPic pic;
    pic.setPicBytes(kept);
    // With nothing dropped the last command is whole and belongs to the expected picture as well.
    if (dropped == 0)
        whole.setPicBytes(kept);

    const QByteArray before = "other bytes";
    QByteArray written;
    if (device == 0) {
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        // The record starts at offset 11, so a writer that worked from the start of the buffer
        // would overwrite these bytes.
        buffer.write(before);
        QDataStream out(&buffer);
        pic.writeToStream(out, 0);
        QCOMPARE(out.status(), QDataStream::Ok);
        // The stream must be left behind the record, or the next thing written would land inside
        // it.
        QCOMPARE(buffer.pos(), buffer.size());
    } else if (device == 1) {
        SequentialBytes pipe;
        pipe.write(before);
        QDataStream out(&pipe);
        pic.writeToStream(out, 0);
        QCOMPARE(out.status(), QDataStream::Ok);
        written = pipe.written();
    } else if (device == 3) {
        // Bytes past the written ones stay, as a buffer's write leaves them.
        written = before + QByteArray(400000, 'x');
        QBuffer buffer(&written);
        buffer.open(QIODevice::ReadWrite);
        QVERIFY(buffer.seek(before.size()));
        QDataStream out(&buffer);
        pic.writeToStream(out, 0);
        QCOMPARE(out.status(), QDataStream::Ok);
        const qint64 end = buffer.pos();
        // The record is shorter than the 400000 old bytes, so the buffer must neither grow nor
        // shrink, and the old bytes behind the record are checked before they are cut off for the
        // common comparison.
        QCOMPARE(written.size(), before.size() + 400000);
        QVERIFY(written.mid(int(end)) == QByteArray(int(written.size() - end), 'x'));
        written.truncate(int(end));
    } else {
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(before);
        file.close();
        QFile appended(file.fileName());
        // In append mode a write goes to the end of the file wherever the position is, so going
        // back to fill in the byte count would put it behind the record.
        QVERIFY(appended.open(QIODevice::WriteOnly | QIODevice::Append));
        QDataStream out(&appended);
        pic.writeToStream(out, 0);
        QCOMPARE(out.status(), QDataStream::Ok);
        appended.close();
        QVERIFY(appended.open(QIODevice::ReadOnly));
        written = appended.readAll();
    }
    QByteArray count(4, 0);
    // The expected count is that of the whole commands. If the writer counted the cut tail, a
    // reader would look for bytes that aren't there.
    qToBigEndian<qint32>(whole.bytes().size(), count.data());
    QCOMPARE(written, before + hex("F000002D 0002") + count + operandByOperand(whole, QDataStream::BigEndian));
    PlotPic back;
    QCOMPARE(readFailure(written.mid(before.size()), back).errorId, 0);
    QCOMPARE(back.bytes(), whole.bytes());
}

void tst_PlotPicRecord::longRunsAtEveryAlignment_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("lines");
    // The line that is a move instead, breaking the run; -1 for none.
    QTest::addColumn<int>("moveAt");
    for (const int order : {int(QDataStream::BigEndian), int(QDataStream::LittleEndian)}) {
        const char *name = order == QDataStream::BigEndian ? "big-endian" : "little-endian";
        const auto row = [&](const char *what, int lines, int moveAt) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(what, name))) << order << lines << moveAt;
        };
        row("unbroken run", 5000, -1);
        row("move first", 5000, 0);
        row("move among the first commands", 5000, 2);
        row("move inside the first group", 5000, 20);
        row("move at a group's last command", 5000, 34);
        row("move at the next group's first command", 5000, 35);
        row("move one before the end", 5000, 4998);
        row("move last", 5000, 4999);
        row("moves every 130 lines", 5000, -130);
        row("run just too short for blocks", 127, -1);
        row("run just long enough for blocks", 128, -1);
        row("run a group and a few over", 168, -1);
        row("run larger than the caches, move near its end", 300000, 299990);
    }
}

void tst_PlotPicRecord::longRunsAtEveryAlignment()
{
    QFETCH(int, order);
    QFETCH(int, lines);
    QFETCH(int, moveAt);
    const auto byteOrder = QDataStream::ByteOrder(order);
    // Pen sizes of three bytes before the run move its start through every
    // offset from a 32-byte boundary.
    for (int shift = 0; shift < 32; ++shift) {
        PlotPic pic = started();
        // A recorded pen size has one opcode byte and two 16-bit values, 5 bytes. As 5 and 32
        // share no factor, 0 to 31 of them put the run at 32 different offsets.
        for (int i = 0; i < shift; ++i)
            pic.PicPenSize(short(i + 1));
        for (int i = 0; i < lines; ++i) {
            // Coordinates change from line to line and mix tiny with huge values, so bytes swapped
            // in the wrong place or taken from a neighbour give another number.
            const double x = i * 0.731 - shift, y = -i * 3.07e-5 + 1e300 * (i % 3);
            const bool move = moveAt >= 0 ? i == moveAt : i % -moveAt == -moveAt - 1;
            if (move)
                pic.PicMoveTo(x, y);
            else
                pic.PicLineTo(x, y);
        }
        // A different command after the run checks that the block code hands over at the right
        // byte.
        pic.PicPenSize(9);
        pic.closePlotPic();

        QByteArray written;
        QDataStream out(&written, QIODevice::WriteOnly);
        out.setByteOrder(byteOrder);
        pic.writeToStream(out, 0);
        QCOMPARE(written.mid(10), operandByOperand(pic, byteOrder));

        PlotPic back;
        QVERIFY(readsWhole(written, byteOrder, back));
        // Comparing by hand and failing with the shift names the alignment that went wrong, which
        // a plain comparison of two long arrays would not.
        if (back.bytes() != pic.bytes())
            QFAIL(qPrintable(QStringLiteral("differs with %1 pen sizes before the run").arg(shift)));
    }
}

void tst_PlotPicRecord::damagedLongRunsReadAsOnASequentialDevice_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("refused");
    // The opcode of a line inside a run replaced: by one of another length,
    // by a move (same length) or by an unknown byte; an operand byte that
    // equals the opcode; a polygon count that swallows the rest. Each row
    // damages, one at a time, every line from first on for three groups of
    // 32 commands, so that the damage falls on every block of a group.
    QTest::newRow("pen size") << 0 << 0 << int(PlotPic::PenSize) << false;
    QTest::newRow("move") << 30 << 0 << int(PlotPic::MoveTo) << false;
    QTest::newRow("no-op") << 30 << 0 << int(PlotPic::Nop) << false;
    QTest::newRow("unknown opcode") << 30 << 0 << 0xFF << false;
    QTest::newRow("rectangle near the end") << 3900 << 0 << int(PlotPic::FrameRect) << false;
    QTest::newRow("operand byte equal to the opcode") << 30 << 5 << int(PlotPic::LineTo) << false;
    QTest::newRow("polygon past the end") << 30 << 0 << int(PlotPic::FramePoly) << true;
}

void tst_PlotPicRecord::damagedLongRunsReadAsOnASequentialDevice()
{
    QFETCH(int, first);
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(bool, refused);
    constexpr int Lines = 4000;
    PlotPic pic = started();
    for (int i = 0; i < Lines; ++i)
        pic.PicLineTo(i * 0.5, -i);
    pic.closePlotPic();
    const QByteArray record = streamed(pic);
    for (int line = first; line < first + 96; ++line) {
        QByteArray damaged = record;
        // Ten record bytes, the picture header and 17 bytes a line lead to the opcode; offset then
        // picks a byte within the line.
        const int at = 10 + PlotPic::HeaderBytes + 17 * line + offset;
        // This confirms the position worked out above before it is damaged. At another offset
        // there is an operand byte, about which nothing is claimed.
        if (offset == 0)
            QCOMPARE(int((unsigned char)damaged.at(at)), int(PlotPic::LineTo));
        damaged[at] = char(value);

        // From memory the run is read in blocks; off a device that cannot
        // go back, command by command. Both give the same picture or refuse.
        PlotPic fromMemory;
        const Failure memoryFailure = readFailure(damaged, fromMemory);
        SequentialBytes device(damaged);
        QDataStream in(&device);
        PlotPic fromDevice;
        const Failure deviceFailure = readFailure(in, fromDevice);
        const QString where = QStringLiteral("line %1").arg(line);
        // The two readers are held against each other first, in error, message and bytes, and just
        // then against the row, so a difference between them is reported as such.
        QVERIFY2(memoryFailure.errorId == deviceFailure.errorId, qPrintable(where));
        QVERIFY2(memoryFailure.messageId == deviceFailure.messageId, qPrintable(where));
        QVERIFY2(fromMemory.bytes() == fromDevice.bytes(), qPrintable(where));
        QVERIFY2(memoryFailure.errorId == (refused ? int(MP::InconsistentContents) : 0), qPrintable(where));
        QVERIFY2(fromMemory.bytes().isEmpty() == refused, qPrintable(where));
        // A damaged record that is accepted must not equal the original, or the damage would have
        // gone unnoticed.
        if (!refused)
            QVERIFY2(fromMemory.bytes() != pic.bytes(), qPrintable(where));
    }
}

void tst_PlotPicRecord::streamWithoutKnownEnd_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("cut");
    QTest::newRow("small, whole") << 3 << 0;
    QTest::newRow("several megabytes, whole") << 300000 << 0;
    QTest::newRow("several megabytes, last byte missing") << 300000 << 1;
    // The whole record is 5100046 bytes, so 1100046 are left, a little more than 1048576. The
    // reader has taken in a good part before the data ends.
    QTest::newRow("several megabytes, cut after the first megabyte") << 300000 << 4000000;
}

void tst_PlotPicRecord::streamWithoutKnownEnd()
{
    QFETCH(int, lines);
    QFETCH(int, cut);
    PlotPic pic = started();
    for (int i = 0; i < lines; ++i)
        pic.PicLineTo(i * 0.5, -i);
    pic.closePlotPic();
    const QByteArray record = streamed(pic);
    // Only the data is cut; the count in the record still promises the full length, so the reader
    // has to notice the gap and drop what it has read.
    SequentialBytes device(record.left(record.size() - cut));
    QDataStream in(&device);
    PlotPic back;
    const Failure f = readFailure(in, back);
    if (cut == 0) {
        QCOMPARE(f.errorId, 0);
        QCOMPARE(back.bytes(), pic.bytes());
    } else {
        QCOMPARE(f.errorId, int(MP::InconsistentContents));
        QVERIFY(back.bytes().isEmpty());
    }
}

void tst_PlotPicRecord::dataBlockComesBackWithOperandZero()
{
    // The count of 6 covers a 5-byte data block and one pen command. The operand 4D2 is read past
    // and kept as 0, so writing the picture again doesn't give back the same record.
    const QByteArray record = hex("F000002D 0002 00000006 2F 000004D2 08");
    PlotPic pic;
    QCOMPARE(readFailure(record, pic).errorId, 0);
    QCOMPARE(pic.bytes(), hex("2F 00000000 08"));
    QCOMPARE(streamed(pic), hex("F000002D 0002 00000006 2F 00000000 08"));
}

void tst_PlotPicRecord::fillPolyAddsItsLength()
{
    PlotPic a = started();
    a.closePlotPic();
    PlotPic b = started();
    b.PicInitPoly(0, 0);
    b.PicAddPolyPt(1, 1);
    b.PicAddPolyPt(2, 0);
    b.PicFillPoly(4);
    b.closePlotPic();
    const QByteArray ra = streamed(a);
    const QByteArray rb = streamed(b);
    // The polygon adds opcode 1, count 4, three points 48 and pattern 2.
    QCOMPARE(rb.size() - ra.size(), 55);
    QCOMPARE(rb.mid(6, 4), hex("0000005B")); // 36 + 55
    // Both records begin with the same 46 bytes, differing in the count alone, so the length of
    // the shorter one is where the added command starts.
    QCOMPARE(rb.mid(ra.size(), 5), hex("12 00000003"));
    QCOMPARE(rb.right(2), hex("0004"));
}

void tst_PlotPicRecord::recordVersions_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("errorId");
    QTest::addColumn<int>("messageId");
    // Versions 1 and 2 are accepted and the ones on either side refused. The tag is checked as
    // well and has an error of its own.
    QTest::newRow("version 1 reads as 2") << hex("F000002D 0001 00000001 08") << 0 << 0;
    QTest::newRow("version 0") << hex("F000002D 0000 00000001 08") << int(MP::UnsupportedRecordVersion) << 15;
    QTest::newRow("version 3") << hex("F000002D 0003 00000001 08") << int(MP::UnsupportedRecordVersion) << 15;
    QTest::newRow("another tag") << hex("F000002E 0002 00000001 08") << int(MP::WrongRecordTag) << 14;
}

void tst_PlotPicRecord::recordVersions()
{
    QFETCH(QByteArray, record);
    QFETCH(int, errorId);
    QFETCH(int, messageId);
    PlotPic pic;
    const Failure f = readFailure(record, pic);
    QCOMPARE(f.errorId, errorId);
    if (errorId == 0)
        QCOMPARE(pic.bytes(), hex("08"));
    else
        QCOMPARE(f.messageId, messageId);
}

void tst_PlotPicRecord::writingKeepsThePrecision()
{
    PlotPic pic = started();
    pic.PicMoveTo(0.1, 0.2);
    pic.closePlotPic();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Single precision would write each coordinate in 4 bytes and make the move 9 bytes long,
    // against the 17 in the count. The record must therefore use doubles whatever the caller has
    // set, and put the setting back.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    pic.writeToStream(out, 0);
    QCOMPARE(out.floatingPointPrecision(), QDataStream::SinglePrecision);
    QCOMPARE(bytes.size(), 10 + PlotPic::HeaderBytes + 17);
    QDataStream in(bytes);
    // The reader is given the same unsuitable setting, so it too must switch to doubles for the
    // record and restore the caller's choice.
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    PlotPic back;
    back.readFromStream(in);
    QCOMPARE(in.floatingPointPrecision(), QDataStream::SinglePrecision);
    QCOMPARE(back.bytes(), pic.bytes());
}

void tst_PlotPicRecord::damagedRecords_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("negative byte count") << hex("F000002D 0002 FFFFFFFF 08");
    QTest::newRow("byte count beyond the record") << hex("F000002D 0002 00000003 08 08");
    QTest::newRow("huge byte count") << hex("F000002D 0002 7FFFFFFF 08");
    // The record does hold all three bytes of the colour command, but the count ends after two.
    // The count decides and not the data that happens to follow.
    QTest::newRow("command straddles the count") << hex("F000002D 0002 00000002 09 0001");
    QTest::newRow("rect straddles the count")
        << hex("F000002D 0002 00000010 0B 3FF0000000000000 3FF0000000000000 3FF0000000000000 3FF0000000000000");
    // The count of 21 has room for opcode, point count and one point; the polygon claims two,
    // which would take 37.
    QTest::newRow("polygon count past the byte count")
        << hex("F000002D 0002 00000015 0F 00000002 3FF0000000000000 3FF0000000000000");
    QTest::newRow("negative polygon count") << hex("F000002D 0002 00000005 0F FFFFFFFF");
    {
        // So large that the commands' room is fresh memory, all zeros: a
        // count read from the room instead of the record is a polygon of
        // no points, and the record would be taken.
        const int padding = 48 << 20;
        QByteArray record = hex("F000002D 0002 00000000 0F FFFFFFFF") + QByteArray(padding, char(PlotPic::PenNormal));
        // The real count is written over the zeros at offset 6: five bytes of polygon start plus
        // the padding, all of it valid one-byte commands.
        qToBigEndian<qint32>(5 + padding, record.data() + 6);
        QTest::newRow("negative polygon count in a large record") << record;
    }
    QTest::newRow("fill polygon pattern past the count")
        << hex("F000002D 0002 00000005 12 00000000 0001");
}

void tst_PlotPicRecord::damagedRecords()
{
    QFETCH(QByteArray, record);
    // The picture starts out with a header in it, so an empty one after the failure shows that the
    // old content was dropped too.
    PlotPic pic = started();
    pic.closePlotPic();
    const Failure f = readFailure(record, pic);
    QCOMPARE(f.errorId, int(MP::InconsistentContents));
    QCOMPARE(f.messageId, 16);
    // Nothing half read is kept, so no zeros stand in for missing bytes.
    QVERIFY(pic.bytes().isEmpty());
}

void tst_PlotPicRecord::everyTruncationIsRefused()
{
    PlotPic pic = started();
    recordEveryCommand(pic);
    pic.closePlotPic();
    const QByteArray record = streamed(pic);
    for (int cut = 0; cut < record.size(); ++cut) {
        PlotPic back;
        const Failure f = readFailure(record.left(cut), back);
        // A cut may fall in the tag, the version, the count or a command, and the error can differ
        // with it, so the test asks just for a failure and an empty picture.
        QVERIFY2(f.errorId != 0, qPrintable(QStringLiteral("cut at %1 was read").arg(cut)));
        QVERIFY(back.bytes().isEmpty());
    }
}

void tst_PlotPicRecord::olderFormatToCurrent_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("current");
    // The version 1 becomes 2, and the edges widen from 16-bit numbers with the high byte first to
    // doubles: 0x0258 is 600, 0x0320 is 800.
    QTest::newRow("header and frame")
        << older({1, 0, 1, 2, 0, 0, 0, 0, 2, 0x58, 3, 0x20})
        << hex("01 0200 02 0000000000000000 0000000000000000 0000000000C08240 0000000000008940");
    QTest::newRow("pen pattern 5 is pattern 4") << older({7, 0, 5}) << hex("07 0400");
    // -7 is FFF9, and the result is 5 higher, -2, under opcode 1C, which is the line style.
    // Pattern 0 and the positive ones stay with opcode 7.
    QTest::newRow("pen pattern -7 is line style -2") << older({7, 0xFF, 0xF9}) << hex("1C FEFF");
    QTest::newRow("pen pattern -6 is line style -1") << older({7, 0xFF, 0xFA}) << hex("1C FFFF");
    QTest::newRow("pen pattern 0 stays") << older({7, 0, 0}) << hex("07 0000");
    QTest::newRow("pen size from height and width") << older({5, 0, 2, 0, 3}) << hex("05 0300 0300");
    // A count below 1 is read as 1, so the point's bytes are used up and the next command starts
    // in the right place. The pair is v 5, h 6 and becomes x 6, y 5.
    QTest::newRow("polygon of count 0 has one point")
        << older({16, 0, 0, 0, 5, 0, 6}) << hex("10 01000000 0000000000001840 0000000000001440");
    QTest::newRow("polygon of count -3 has one point too")
        << older({15, 0xFF, 0xFD, 0, 5, 0, 6}) << hex("0F 01000000 0000000000001840 0000000000001440");
    QTest::newRow("fill polygon with its pattern")
        << older({18, 0, 2, 0, 1, 0, 2, 0, 3, 0, 4, 0, 9})
        << hex("12 02000000 0000000000000040 000000000000F03F 0000000000001040 0000000000000840 0900");
    QTest::newRow("restore dash offset") << older({34}) << hex("22");
    // The 32-bit length 3 covers the three 9s. They are passed over and leave nothing in the
    // picture, so the pen command follows directly.
    QTest::newRow("data block skipped") << older({47, 0, 0, 0, 3, 9, 9, 9, 8}) << hex("08");
    QTest::newRow("point as v then h") << older({22, 0, 1, 0, 2}) << hex("16 0000000000000040 000000000000F03F");
    QTest::newRow("pen set") << older({27, 0, 50, 0, 9}) << hex("1B 3200 0900");
    QTest::newRow("arc") << older({41, 0, 0, 0, 0, 0, 1, 0, 1, 0, 90, 0xFF, 0xD3})
                         << hex("29 0000000000000000 0000000000000000 000000000000F03F 000000000000F03F 5A00 D3FF");
}

void tst_PlotPicRecord::olderFormatToCurrent()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, current);
    PlotPic pic;
    QVERIFY(pic.convertFromOldMPPict(old));
    QCOMPARE(pic.bytes(), current);
    QCOMPARE(pic.getWritePos(), 0);
}

void tst_PlotPicRecord::olderFormatFailures_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("kept");
    // The unknown opcode is passed over as a single byte, the 19 after it is still converted, and
    // the result is false all the same.
    QTest::newRow("opcode above 48, reading goes on") << older({8, 60, 19}) << hex("08 13");
    QTest::newRow("operand cut short") << older({8, 9, 0}) << hex("08");
    // Three points are announced and one is there. The whole polygon goes, not just its missing
    // points, and the pen command before it stays.
    QTest::newRow("polygon points cut short") << older({8, 16, 0, 3, 0, 1, 0, 2}) << hex("08");
    QTest::newRow("data block longer than the bytes") << older({8, 47, 0, 0, 0, 9, 1}) << hex("08");
    // 49 is the end cap in the current format and lies above the last opcode of the older one, so
    // nothing is recorded.
    QTest::newRow("nothing recorded") << older({49}) << QByteArray();
}

void tst_PlotPicRecord::olderFormatFailures()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, kept);
    // The picture holds a header beforehand, and the expected bytes have none, so the conversion
    // must replace what was there even when it fails.
    PlotPic pic = started();
    QVERIFY(!pic.convertFromOldMPPict(old));
    // Trimmed and closed: no replay reads past what was recorded.
    QCOMPARE(pic.bytes(), kept);
    QCOMPARE(pic.recordedLength(), kept.size());
    QCOMPARE(pic.getWritePos(), 0);
}

void tst_PlotPicRecord::currentToOlderFormat_data()
{
    QTest::addColumn<Recorder>("record");
    QTest::addColumn<QByteArray>("old");
    QTest::newRow("pattern 4 is written as 5") << Recorder([](PlotPic &p) { p.PicPenPat(4); }) << older({7, 0, 5});
    QTest::newRow("patterns 20 and 21 become 1 and 2")
        << Recorder([](PlotPic &p) { p.PicPenPat(20); p.PicPenPat(21); }) << older({7, 0, 1, 7, 0, 2});
    // A pattern without a counterpart drops its command, so the older picture goes on with the
    // pattern set before.
    QTest::newRow("patterns 22 and 23 have no older form")
        << Recorder([](PlotPic &p) { p.PicPenPat(22); p.PicPenPat(23); }) << QByteArray();
    QTest::newRow("line style -2 is pen pattern -7")
        << Recorder([](PlotPic &p) { p.PicALinePat(-2); }) << older({7, 0xFF, 0xF9});
    QTest::newRow("line style 3 stays") << Recorder([](PlotPic &p) { p.PicALinePat(3); }) << older({28, 0, 3});
    QTest::newRow("end cap dropped") << Recorder([](PlotPic &p) { p.PicSetSolidLineEndCap(1); }) << QByteArray();
    // 2.5 becomes 3 and -1.5 becomes -1, both towards the larger value. The older form writes v
    // first, so the -1 comes before the 3.
    QTest::newRow("point rounded halves upward")
        << Recorder([](PlotPic &p) { p.PicL_off(2.5, -1.5); }) << older({22, 0xFF, 0xFF, 0, 3});
    QTest::newRow("pen size as height, width") << Recorder([](PlotPic &p) { p.PicPenSize(4); }) << older({5, 0, 4, 0, 4});
    // 1e300 ends at 32767 and -40000 at -32768. Converting such values without a clamp would not
    // fit in 16 bits.
    QTest::newRow("coordinates beyond 16 bits are clamped")
        << Recorder([](PlotPic &p) { p.PicM_off(1e300, -40000); }) << older({21, 0x80, 0x00, 0x7F, 0xFF});
    QTest::newRow("coordinates that are not finite are dropped")
        << Recorder([](PlotPic &p) {
               p.PicM_off(std::numeric_limits<double>::quiet_NaN(), 1);
               p.PicFrameRect(QRectF(0, 0, std::numeric_limits<double>::infinity(), 1));
               // One point that isn't finite drops the whole polygon, and the pen command at the
               // end shows that the conversion goes on afterwards.
               p.PicInitPoly(0, std::numeric_limits<double>::infinity());
               p.PicPolyCmd(PlotPic::FramePoly);
               p.PicPenNormal();
           })
        << older({8});
    QTest::newRow("rect edges") << Recorder([](PlotPic &p) { p.PicPaintRect(QRectF(1, 2, 3, 4)); })
                                << older({12, 0, 2, 0, 1, 0, 6, 0, 4});
}

void tst_PlotPicRecord::currentToOlderFormat()
{
    QFETCH(Recorder, record);
    QFETCH(QByteArray, old);
    PlotPic pic = started();
    record(pic);
    pic.closePlotPic();
    // The header of started() in the older form: version 1 in place of 2, then the frame's edges
    // top 2, left 1, bottom 6, right 4.
    const QByteArray header = older({1, 0, 1, 2, 0, 2, 0, 1, 0, 6, 0, 4});
    QCOMPARE(pic.convertToOldMPPict(), header + old);
}

void tst_PlotPicRecord::storedRecords_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("valid");
    // Seeds of the fuzz targets are whole records; inputs that once broke a
    // reader live beside them in fail/.
    for (const char *kind : {"plotpic", "bubbles"})
        for (const char *folder : {"seeds", "fail"}) {
            const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/%1/%2").arg(QLatin1String(kind), QLatin1String(folder)));
            // The files become rows at run time, sorted by name, so a new input joins the test by
            // being put in its folder and the order stays the same from run to run.
            for (const QFileInfo &file : dir.entryInfoList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name))
                QTest::newRow(qPrintable(QStringLiteral("%1/%2/%3").arg(QLatin1String(kind), QLatin1String(folder), file.fileName())))
                    << file.filePath() << (qstrcmp(folder, "seeds") == 0);
        }
}

void tst_PlotPicRecord::storedRecords()
{
    QFETCH(QString, path);
    QFETCH(bool, valid);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (path.contains(QLatin1String("/bubbles/"))) {
        BubblePts list;
        // A recognisable old value shows whether a failed read has touched the list.
        list.scaleValues = {7};
        const Failure f = readFailure(bytes, list);
        if (valid)
            QCOMPARE(f.errorId, 0);
        if (f.errorId != 0)
            QCOMPARE(list.scaleValues, QVector<double>{7});
        // The walk and the round trips below concern pictures, so bubble lists end here.
        return;
    }
    PlotPic pic;
    const Failure f = readFailure(bytes, pic);
    if (valid)
        QCOMPARE(f.errorId, 0);
    // What was read is whole commands, streams back to the same record and
    // survives the older format.
    qint64 pos = 0;
    // The walk must end exactly at the last byte. If the read failed the picture is empty, and
    // both sides are 0.
    for (qint64 n; (n = PlotPic::commandLength(pic.bytes().constData(), pic.bytes().size(), pos)) > 0;)
        pos += n;
    QCOMPARE(pos, qint64(pic.bytes().size()));
    if (valid)
        QCOMPARE(streamed(pic), bytes);
    PlotPic back;
    // The result of the conversion isn't checked, as commands may be dropped on the way. What
    // counts is that both directions get through the data and leave a closed picture.
    back.convertFromOldMPPict(pic.convertToOldMPPict());
    QCOMPARE(back.getWritePos(), 0);
}

void tst_PlotPicRecord::markerRecord()
{
    const MarkerPt m(1.5, -2, short(7));
    const QByteArray bytes = RecordBytes::written(m);
    // Tag and version take 6 bytes, the two doubles 16 and the index 2. x comes before y, high
    // byte first.
    QCOMPARE(bytes, hex("F000002A 0001 3FF8000000000000 C000000000000000 0007"));
    MarkerPt back;
    QCOMPARE(readFailure(bytes, back).errorId, 0);
    QCOMPARE(back, m);
    QByteArray other = bytes;
    // Byte 5 is the low byte of the version, so this turns version 1 into 2, which the marker
    // reader refuses.
    other[5] = 2;
    QCOMPARE(readFailure(other, back).errorId, int(MP::UnsupportedRecordVersion));
}

void tst_PlotPicRecord::markerKeepsLowSixteenBits()
{
    // The index is kept in 16 bits: 70000 - 65536 = 4464, and 65535 has the same bits as -1.
    QCOMPARE(int(MarkerPt(1.5, 2.5, 70000).varIndex), 4464);
    QCOMPARE(int(MarkerPt(0, 0, 65535).varIndex), -1);
    QCOMPARE(int(MarkerPt(0, 0, -1).varIndex), -1);
}

void tst_PlotPicRecord::bubbleRecords()
{
    BubblePts empty;
    QCOMPARE(RecordBytes::written(empty), hex("F000002C 0001 00000000 00000000"));

    BubblePts list;
    list.bubbles.append(BubblePt(MarkerPt(1, 2, short(3)), 14.5));
    list.bubbles.append(BubblePt(MarkerPt(-1, 0, short(99)), 0.25));
    list.scaleValues = {1, 10, 100};
    const QByteArray bytes = RecordBytes::written(list);
    // The 14 bytes are tag, version and the two counts; the three scale values add 24.
    QCOMPARE(bytes.size(), 14 + 2 * BubblePt::RecordBytes + 24);
    // Offset 10 is behind tag, version and bubble count. Each bubble is a record with its own tag,
    // and the scale count follows after the last bubble.
    QCOMPARE(bytes.mid(10, 6), hex("F000002B 0001"));
    BubblePts back;
    QCOMPARE(readFailure(bytes, back).errorId, 0);
    QCOMPARE(back.bubbles, list.bubbles);
    QCOMPARE(back.scaleValues, list.scaleValues);
}

void tst_PlotPicRecord::bubbleListReplacedOnlyWhole_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("errorId");
    QTest::addColumn<int>("bubbles");
    QTest::addColumn<int>("scales");
    // A negative count is taken as no entries and is not an error, so the scale count after it is
    // still read in its place.
    QTest::newRow("negative bubble count reads on")
        << hex("F000002C 0001 FFFFFFFF 00000001 4000000000000000") << 0 << 0 << 1;
    QTest::newRow("negative scale count") << hex("F000002C 0001 00000000 80000000") << 0 << 0 << 0;
    // The bubble's own tag is right, but the marker inside it carries the bubble tag 2B where 2A
    // belongs. The error has to come out through both levels with the list unchanged.
    QTest::newRow("inner marker tag wrong")
        << hex("F000002C 0001 00000001 F000002B 0001 F000002B 0001 0000000000000000 0000000000000000 0000 "
               "0000000000000000 00000000")
        << int(MP::WrongRecordTag) << 2 << 1;
    // Such a count must fail when the data runs out, with the two old bubbles and the old scale
    // value still in place.
    QTest::newRow("bubble count beyond the stream") << hex("F000002C 0001 7FFFFFFF") << int(MP::InconsistentContents)
                                                   << 2 << 1;
    QTest::newRow("scale count beyond the stream")
        << hex("F000002C 0001 00000000 10000000 4000000000000000") << int(MP::InconsistentContents) << 2 << 1;
    QTest::newRow("cut inside a bubble") << hex("F000002C 0001 00000001 F000002B 0001 F000002A 0001 3FF0")
                                        << int(MP::InconsistentContents) << 2 << 1;
}

void tst_PlotPicRecord::bubbleListReplacedOnlyWhole()
{
    QFETCH(QByteArray, record);
    QFETCH(int, errorId);
    QFETCH(int, bubbles);
    QFETCH(int, scales);
    BubblePts list;
    // The list starts with two bubbles and one scale value, so a row that expects 2 and 1 means it
    // was left alone.
    list.bubbles = {BubblePt(MarkerPt(1, 1, short(0)), 5), BubblePt(MarkerPt(2, 2, short(1)), 6)};
    list.scaleValues = {3};
    const Failure f = readFailure(record, list);
    // Data that ends early may be noticed from the count or while reading on, so either error is
    // accepted. Other rows must give their exact error.
    if (errorId == MP::InconsistentContents)
        QVERIFY(f.errorId == MP::InconsistentContents || f.errorId == MP::ReadError);
    else
        QCOMPARE(f.errorId, errorId);
    QCOMPARE(list.bubbles.size(), bubbles);
    QCOMPARE(list.scaleValues.size(), scales);
}

MP_TEST_MAIN(tst_PlotPicRecord)
#include "tst_plotpicrecord.moc"
