/*
 * Checks the page description PaperSize and the painter guard PainterSaver. The paper tests cover
 * the defaults, the printable rectangle worked out from size, orientation and margins, and the
 * 38-byte stream record: its exact bytes, the clamping on writing, and the rejection of bad input.
 * They share letterRecord, the record of a default paper, which the bad-record rows alter one
 * place at a time. The guard tests run on a PaintedImage, whose pen colour shows which save level
 * the painter is at.
 */
#include "core/MPException.h"
#include "core/PainterSaver.h"
#include "core/PaperSize.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <climits>

namespace
{

// Serializes through the stream operator into memory. QDataStream writes big-endian by default,
// which the expected hex strings rely on.
QByteArray bytesOf(const PaperSize &paper)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << paper;
    return bytes;
}

// Six header bytes, with the tag first and the version after it, then eight 32-bit fields: page
// id, orientation, width, height, and the left, top, right and bottom margins. Here 0x264 is 612
// and 0x318 is 792 points, so the whole is 6 + 8 * 4 = 38 bytes.
const QByteArray letterRecord = QByteArray::fromHex("f000004e0001"
                                                    "00000002"
                                                    "00000000"
                                                    "00000264"
                                                    "00000318"
                                                    "00000000"
                                                    "00000000"
                                                    "00000000"
                                                    "00000000");

// Size is compared beside the page id because a paper can carry a size that differs from the one
// its id implies.
bool samePaper(const PaperSize &a, const PaperSize &b)
{
    return a.getId() == b.getId() && a.getOrientation() == b.getOrientation() && a.getSize() == b.getSize() &&
           a.getMargins() == b.getMargins();
}

// A painter its caller saved with a red pen and then set to green; a guard
// must never pop that save.
struct PaintedImage {
    // The image must be declared before the painter: the painter is built on its address and,
    // being destroyed first, stops painting while the image still exists.
    QImage image{4, 4, QImage::Format_ARGB32};
    QPainter painter{&image};

    PaintedImage()
    {
        painter.setPen(Qt::red);
        painter.save();
        painter.setPen(Qt::green);
    }
    QColor pen() const { return painter.pen().color(); }
    // Pops the caller's save: true when it was still there to pop.
    bool callersSaveIntact()
    {
        painter.restore();
        return pen() == QColor(Qt::red);
    }
};

} // namespace

// Lets QMargins be a test data column. The macro has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(QMargins)

class tst_PaperSize : public QObject
{
    Q_OBJECT
private slots:
    void defaultIsLetterPortrait();
    void printableArea_data();
    void printableArea();
    void explicitOrientationIgnoresTheStoredOne();
    void setLayoutTakesThePrinterPage();
    void recordBytes();
    void recordStaysReadable();
    void ownSizeSurvivesTheRecord();
    void badRecordsThrowAndKeepTheValues_data();
    void badRecordsThrowAndKeepTheValues();
    void painterSaverRestoresOnce();
    void painterSaverWithoutSaveTouchesNothing();
    void painterSaverSavesOnlyOnce();
};

void tst_PaperSize::defaultIsLetterPortrait()
{
    // 612 by 792 points is 8.5 by 11 inches at 72 points per inch.
    const PaperSize paper;
    QCOMPARE(paper.getId(), QPageSize::Letter);
    QCOMPARE(paper.getOrientation(), QPageLayout::Portrait);
    QCOMPARE(paper.getSize(), QSize(612, 792));
    QVERIFY(paper.getMargins().isNull());
}

void tst_PaperSize::printableArea_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<double>("widthInches");
    // With four zero margins the rectangle keeps 27 points from the edges. QRect built from two
    // points includes both corners, so the right one is 612 - 27 - 1 = 584 and the width 584 - 27
    // + 1 = 558, or 7.75 inches.
    QTest::newRow("portrait, no margins")
        << int(QPageLayout::Portrait) << QMargins() << QRect(QPoint(27, 27), QPoint(584, 764)) << 7.75;
    QTest::newRow("landscape, no margins")
        << int(QPageLayout::Landscape) << QMargins() << QRect(QPoint(27, 27), QPoint(764, 584)) << 738 / 72.0;
    // One non-zero margin is enough to leave the 27-point default. The others are then raised to
    // at least 20: left 10 becomes 20, while right 36 stays and gives 612 - 36 - 1 = 575.
    QTest::newRow("small and zero margins are raised to 20")
        << int(QPageLayout::Portrait) << QMargins(10, 0, 36, 0) << QRect(QPoint(20, 20), QPoint(575, 771))
        << 556 / 72.0;
    QTest::newRow("large margins kept") << int(QPageLayout::Portrait) << QMargins(72, 36, 72, 36)
                                        << QRect(QPoint(72, 36), QPoint(539, 755)) << 6.5;
}

void tst_PaperSize::printableArea()
{
    QFETCH(int, orientation);
    QFETCH(QMargins, margins);
    QFETCH(QRect, rect);
    QFETCH(double, widthInches);
    const PaperSize paper(QPageSize::Letter, QPageLayout::Orientation(orientation), margins);
    QCOMPARE(paper.getRect(), rect);
    QCOMPARE(paper.getWidth(), rect.width());
    QCOMPARE(paper.getHeight(), rect.height());
    QCOMPARE(paper.getWidthInches(), widthInches);
    QCOMPARE(paper.getHeightInches(), rect.height() / 72.0);
}

// The orientation passed to getRect decides which side is the width, so a landscape paper can
// still be asked for its portrait rectangle.
void tst_PaperSize::explicitOrientationIgnoresTheStoredOne()
{
    const PaperSize paper(QPageSize::Letter, QPageLayout::Landscape, QMargins());
    QCOMPARE(paper.getRect(QPageLayout::Portrait), QRect(QPoint(27, 27), QPoint(584, 764)));
    QCOMPARE(paper.getRect(QPageLayout::Landscape), QRect(QPoint(27, 27), QPoint(764, 584)));
}

void tst_PaperSize::setLayoutTakesThePrinterPage()
{
    PaperSize paper;
    paper.setLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 20, 30, 40),
                                QPageLayout::Point));
    QCOMPARE(paper.getId(), QPageSize::A4);
    // The size stays in portrait order although the layout is landscape; the swap happens in
    // getRect. The margins are taken over as given, without being turned.
    QCOMPARE(paper.getSize(), QSize(595, 842));
    QCOMPARE(paper.getMargins(), QMargins(10, 20, 30, 40));
    QCOMPARE(paper.getOrientation(), QPageLayout::Landscape);
}

void tst_PaperSize::recordBytes()
{
    // Comparing hex text makes a mismatch readable in the failure message.
    QCOMPARE(bytesOf(PaperSize()).toHex(), letterRecord.toHex());
    PaperSize custom;
    // The record holds the raw values: width 500 (0x1f4) before height 700 (0x2bc) despite
    // landscape, margin 10 not raised to 20, and -1 as ffffffff.
    custom.setSize(QSize(500, 700), QPageLayout::Landscape, QPageSize::Custom);
    custom.setMargins(QMargins(10, 0, 36, -1));
    const QByteArray bytes = bytesOf(custom);
    QCOMPARE(bytes.size(), 38);
    QCOMPARE(bytes.toHex(), QByteArray("f000004e0001"
                                       "0000001e"
                                       "00000001"
                                       "000001f4"
                                       "000002bc"
                                       "0000000a"
                                       "00000000"
                                       "00000024"
                                       "ffffffff"));
}

void tst_PaperSize::recordStaysReadable()
{
    // Values no page has are written as the nearest the reader accepts.
    PaperSize odd;
    // The writer clamps to what the reader takes: width -5 becomes 0, height 2000000 becomes
    // 1000000 (0xf4240), margins are held within plus or minus 1000000, and a page id past the
    // last known one becomes Custom, 0x1e.
    odd.setSize(QSize(-5, 2000000), QPageLayout::Landscape,
                QPageSize::PageSizeId(QPageSize::LastPageSize + 2));
    odd.setMargins(QMargins(INT_MIN, 0, INT_MAX, 0));
    QCOMPARE(bytesOf(odd).toHex(), QByteArray("f000004e0001"
                                              "0000001e"
                                              "00000001"
                                              "00000000"
                                              "000f4240"
                                              "fff0bdc0"
                                              "00000000"
                                              "000f4240"
                                              "00000000"));
    PaperSize read;
    // The stream keeps its own shared copy of the bytes, so the temporary array may go away after
    // this line.
    QDataStream in(bytesOf(odd));
    in >> read;
    QCOMPARE(read.getSize(), QSize(0, 1000000));
    QCOMPARE(read.getMargins(), QMargins(-1000000, 0, 1000000, 0));
    // Negative margins count as none set beside the set ones.
    QCOMPARE(read.getRect(QPageLayout::Landscape).topLeft(), QPoint(20, 20));
}

// A Letter id with a size of 500 by 700 must come back with that size, not with the one looked up
// from the id. The target starts with another id, orientation, size and margins, so a field the
// reader skipped would show.
void tst_PaperSize::ownSizeSurvivesTheRecord()
{
    PaperSize written;
    written.setSize(QSize(500, 700), QPageLayout::Landscape, QPageSize::Letter);
    written.setMargins(QMargins(1, 2, 3, 4));
    PaperSize read(QPageSize::A3, QPageLayout::Portrait, QMargins());
    QDataStream in(bytesOf(written));
    in >> read;
    QCOMPARE(in.status(), QDataStream::Ok);
    // The reader must consume exactly its own record, or whatever follows in the stream would be
    // read from the wrong place.
    QVERIFY(in.atEnd());
    QVERIFY(samePaper(read, written));
    QCOMPARE(read.getSize(), QSize(500, 700));
}

void tst_PaperSize::badRecordsThrowAndKeepTheValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("message");
    // Overwrites one field of a good record, numbered from 0 after the six header bytes; field 3,
    // the height, starts at byte 18. The value needs eight hex digits, or the record would change
    // length and fail for another reason.
    auto withField = [](int field, const char *value) {
        QByteArray bytes = letterRecord;
        bytes.replace(6 + 4 * field, 4, QByteArray::fromHex(value));
        return bytes;
    };
    QByteArray otherVersion = letterRecord;
    // Byte 5 is the low byte of the version, and byte 3 below is the last byte of the tag.
    otherVersion[5] = 2;
    QByteArray otherTag = letterRecord;
    otherTag[3] = 0x4d;
    QTest::newRow("version 2") << otherVersion << int(MP::UnsupportedRecordVersion) << 15;
    QTest::newRow("another tag") << otherTag << int(MP::WrongRecordTag) << 14;
    // 30 bytes end after the top margin, so the reader runs out at the right one.
    QTest::newRow("cut in the margins") << letterRecord.left(30) << int(MP::ReadError) << 14;
    QTest::newRow("cut after the version") << letterRecord.left(6) << int(MP::ReadError) << 14;
    // Without any bytes the tag check fails first, so the error is a wrong tag and not a read
    // error as in the two rows above.
    QTest::newRow("empty") << QByteArray() << int(MP::WrongRecordTag) << 14;
    QTest::newRow("unknown page id") << withField(0, "00000200") << int(MP::InconsistentContents) << 14;
    QTest::newRow("negative page id") << withField(0, "ffffffff") << int(MP::InconsistentContents) << 14;
    QTest::newRow("orientation 2") << withField(1, "00000002") << int(MP::InconsistentContents) << 14;
    // fffffce8 is -792 as a signed 32-bit number. The id, orientation and width before it are
    // valid, so the reader must not store them until the whole record has passed.
    QTest::newRow("negative height") << withField(3, "fffffce8") << int(MP::InconsistentContents) << 14;
    QTest::newRow("huge margin") << withField(7, "7fffffff") << int(MP::InconsistentContents) << 14;
    QTest::newRow("huge negative margin") << withField(4, "80000000") << int(MP::InconsistentContents) << 14;
}

void tst_PaperSize::badRecordsThrowAndKeepTheValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(int, message);
    // Differs from the Letter record in id, orientation, size and margins, so a partly applied
    // record cannot go unnoticed.
    const PaperSize before(QPageSize::A5, QPageLayout::Landscape, QMargins(5, 6, 7, 8));
    PaperSize paper = before;
    QDataStream in(bytes);
    try {
        paper.readFromStream(in);
        // QFAIL records the failure and returns from the test, so it does not end up in the catch
        // block.
        QFAIL("the record was accepted");
    } catch (const MPException &e) {
        QCOMPARE(int(e.errorId), kind);
        QCOMPARE(int(e.errorStringId), message);
    }
    QVERIFY(samePaper(paper, before));
}

void tst_PaperSize::painterSaverRestoresOnce()
{
    PaintedImage p;
    {
        PainterSaver guard(&p.painter, true);
        QVERIFY(guard.isSaved());
        p.painter.setPen(Qt::blue);
        guard.restore();
        QCOMPARE(p.pen(), QColor(Qt::green));
        p.painter.setPen(Qt::yellow);
        // The first restore went back to green and used up the guard's save. This one must do
        // nothing: popping again would take the caller's save and turn the pen red. The same holds
        // for the destructor at the end of the block.
        guard.restore();
        QCOMPARE(p.pen(), QColor(Qt::yellow));
    }
    QCOMPARE(p.pen(), QColor(Qt::yellow));
    QVERIFY(p.callersSaveIntact());
}

// A guard built with false owns no save, so neither restore nor its destructor may pop one.
// Calling save later makes it own one, and the destructor then brings the pen back from blue to
// green.
void tst_PaperSize::painterSaverWithoutSaveTouchesNothing()
{
    PaintedImage p;
    {
        PainterSaver guard(&p.painter, false);
        QVERIFY(!guard.isSaved());
        guard.restore();
    }
    QCOMPARE(p.pen(), QColor(Qt::green));
    {
        PainterSaver guard(&p.painter, false);
        guard.save();
        p.painter.setPen(Qt::blue);
    }
    QCOMPARE(p.pen(), QColor(Qt::green));
    QVERIFY(p.callersSaveIntact());
}

// If the second save pushed another level, the destructor's single pop would stop at blue. Green
// afterwards shows that the state from construction was restored.
void tst_PaperSize::painterSaverSavesOnlyOnce()
{
    PaintedImage p;
    {
        PainterSaver guard(&p.painter, true);
        p.painter.setPen(Qt::blue);
        guard.save(); // already saved: no second level
        p.painter.setPen(Qt::yellow);
    }
    QCOMPARE(p.pen(), QColor(Qt::green));
    QVERIFY(p.callersSaveIntact());
}

QTEST_MAIN(tst_PaperSize)
#include "tst_papersize.moc"
