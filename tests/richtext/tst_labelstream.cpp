/*
 * Checks the binary records that labels and style runs are written to and read from. Labels built
 * in memory are written and compared with hex literals, and the same literals are altered to drive
 * the readers into their error paths. readInto turns a thrown MPException into a pair of ids, so
 * success and failure are compared in the same way. Other tests cover version 1 of the run record
 * and compare the label's text reader with Qt's. Some also draw or measure a label after reading
 * it, because stored values reach it unclamped.
 */
#include "LabelReaders.h"
#include "core/streams/StreamBounds.h"
#include "core/MPException.h"
#include "richtext/MPLabel.h"
#include "support/MPTestMain.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

// The stream forms of labels and style runs: exact bytes, round trips, and
// readers that fail cleanly on every cut, foreign tag, version and count.
Q_DECLARE_METATYPE(MPLabel)

class TestLabelStream : public QObject
{
    Q_OBJECT
private slots:
    void bytes_data();
    void bytes();
    void roundTrip_data();
    void roundTrip();
    void everyCutThrows_data();
    void everyCutThrows();
    void badRecords_data();
    void badRecords();
    void hugeCountReadsOnlyWhatIsThere();
    void textReadsAsQtReadsIt_data();
    void textReadsAsQtReadsIt();
    void storedStartsOutsideTextAreSafe();
    void versionOneRunReadsQtFontForm();
    void versionOneRunRefusesAnImpossibleFamilyCount();
    void versionOneRunSizeReadsBackAsWritten_data();
    void versionOneRunSizeReadsBackAsWritten();
    void runReadKeepsStoredColour();
    void readersKeepTheirPromises_data();
    void readersKeepTheirPromises();
};

namespace {
QFont labelFont(const QString &family, int size, bool bold, bool italic, bool underline, bool overline,
                bool strikeout)
{
    MPStyleRun run;
    run.setFont(family, size, bold, italic, underline);
    run.setOverline(overline);
    run.setStrikeout(strikeout);
    return run.font;
}

MPLabel smallLabel()
{
    return MPLabel("ab", MPStyleRun(labelFont("Times", 12, false, false, false, false, false), 7, 0));
}

// The escape is stored as a backslash and a u, so the text has seven characters and the second run
// starts at that backslash, offset 4. The constructor is used for colour -1 because setColor would
// turn it into 0.
MPLabel multiRunLabel()
{
    MPLabel label("E=mc\\u2", MPStyleRun(labelFont("Times", 12, true, false, false, false, false), 7, 0));
    label.addRun(MPStyleRun(labelFont("Sym", 10, false, true, true, true, true), -1, 4));
    label.setTextScale(2.5);
    return label;
}

QByteArray written(const MPLabel &label)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    label.writeToStream(out, 23);
    return bytes;
}

// Reads a label from bytes; the error ids of a throw, or (0, 0).
QPair<int, int> readInto(MPLabel &label, const QByteArray &bytes)
{
    QDataStream in(bytes);
    // Only MPException is turned into ids; anything else, such as std::bad_alloc, passes through
    // to the caller, and one test relies on that. What was read before the throw stays in label
    // for inspection.
    try {
        label.readFromStream(in);
    } catch (const MPException &e) {
        return {int(e.errorId), int(e.errorStringId)};
    }
    return {0, 0};
}

// One label record: tag and version, text with its length in bytes, scale as a double, number of
// runs. Each run follows with its own tag and version, family, size, five flag bytes, colour and
// start. That makes 26 bytes before the run and 33 for the run, 59 in all.
const char *smallHex = "f000001a0001"
                       "0000000400610062"
                       "3ff0000000000000"
                       "00000001"
                       "f00000160002"
                       "0000000a00540069006d00650073"
                       "000c"
                       "0000000000"
                       "0007"
                       "00000000";

// The same layout with two runs, 98 bytes. Bold is the first flag byte, set only in the first run;
// colour -1 appears as ffff.
const char *multiHex = "f000001a0001"
                       "0000000e0045003d006d0063005c00750032"
                       "4004000000000000"
                       "00000002"
                       "f00000160002"
                       "0000000a00540069006d00650073"
                       "000c"
                       "0100000000"
                       "0007"
                       "00000000"
                       "f00000160002"
                       "00000006" "00530079006d"
                       "000a"
                       "0001010101"
                       "ffff"
                       "00000004";
} // namespace

void TestLabelStream::bytes_data()
{
    QTest::addColumn<MPLabel>("label");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("one run") << smallLabel() << QByteArray(smallHex);
    QTest::newRow("two runs, scale, colour -1") << multiRunLabel() << QByteArray(multiHex);
}

void TestLabelStream::bytes()
{
    QFETCH(MPLabel, label);
    QFETCH(QByteArray, hex);
    QCOMPARE(written(label).toHex(), hex);
}

void TestLabelStream::roundTrip_data()
{
    // Borrows the rows of the byte test; the hex column is not fetched here.
    bytes_data();
}

void TestLabelStream::roundTrip()
{
    QFETCH(MPLabel, label);
    MPLabel read;
    QCOMPARE(readInto(read, written(label)), qMakePair(0, 0));
    // The checks after this one compare the last run's colour and the rewritten bytes, so a stored
    // field that operator== passed over would still show up.
    QVERIFY(read == label);
    QCOMPARE(read.getStyleRun(read.getRunCount() - 1).color, label.getStyleRun(label.getRunCount() - 1).color);
    QCOMPARE(written(read), written(label));
}

void TestLabelStream::everyCutThrows_data()
{
    QTest::addColumn<MPLabel>("label");
    // Where a record version stands: a cut there is a version fault.
    QTest::addColumn<QVector<int>>("versionOffsets");
    // The label's version follows its four-byte tag. The run's tag begins after 4 + 2 + 8 + 8 + 4
    // = 26 bytes, so its version stands at 30. With the longer text, which takes 18 bytes, that
    // becomes 40, and the next run lies 33 bytes on, at 73.
    QTest::newRow("one run") << smallLabel() << QVector<int>{4, 30};
    QTest::newRow("two runs") << multiRunLabel() << QVector<int>{4, 40, 73};
}

void TestLabelStream::everyCutThrows()
{
    QFETCH(MPLabel, label);
    QFETCH(QVector<int>, versionOffsets);
    const QByteArray bytes = written(label);
    for (int cut = 0; cut < bytes.size(); ++cut) {
        MPLabel read = smallLabel();
        // The label has contents before the read, so a failure may leave old and new values side
        // by side, which the drawing below has to cope with.
        read.text = "kept";
        const QPair<int, int> ids = readInto(read, bytes.left(cut));
        // A version takes two bytes, so a cut at its offset or one later leaves it incomplete and
        // gives (10, 15). A cut two later has the whole version and fails on the next field with
        // (9, 14).
        bool inVersion = false;
        for (int offset : versionOffsets)
            inVersion = inVersion || (cut >= offset && cut < offset + 2);
        const QPair<int, int> expected = inVersion ? qMakePair(10, 15) : qMakePair(9, 14);
        QVERIFY2(ids == expected, qPrintable(QString("cut at %1 gave %2/%3").arg(cut).arg(ids.first).arg(ids.second)));
        // The label stays usable: it measures, draws and writes.
        QImage image(64, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        read.drawLabel(&painter, QVector<QColor>(), QPointF(2, 20), 0, 0, 1.0);
        read.getSize(&painter, 0, 0);
        painter.end();
        QVERIFY(!written(read).isEmpty());
    }
}

void TestLabelStream::badRecords_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<int>("errorId");
    QTest::addColumn<int>("messageId");
    const QByteArray good(smallHex);
    QTest::newRow("run record of another class")
        << QByteArray(good).replace("f00000160002", "f000001a0002") << 9 << 14;
    QTest::newRow("label tag of another class") << QByteArray(good).replace("f000001a0001", "f00000160001") << 9 << 14;
    QTest::newRow("run version 3") << QByteArray(good).replace("f00000160002", "f00000160003") << 10 << 15;
    QTest::newRow("run version 0") << QByteArray(good).replace("f00000160002", "f00000160000") << 10 << 15;
    QTest::newRow("label version 2") << QByteArray(good).replace("f000001a0001", "f000001a0002") << 10 << 15;
    // QByteArray::replace changes every match, so the pattern includes the neighbouring scale to
    // pin down the count field.
    QTest::newRow("negative run count")
        << QByteArray(good).replace("3ff000000000000000000001", "3ff0000000000000ffffffff") << 9 << 14;
    QTest::newRow("text longer than the record")
        << QByteArray(good).replace("f000001a000100000004", "f000001a00017ffffffe") << 9 << 14;
    // The record is cut before its run count and given a count of 0, which makes a complete label
    // without runs.
    QTest::newRow("zero runs is valid")
        << QByteArray(good).left(good.indexOf("00000001f0000016")) + "00000000" << 0 << 0;
}

void TestLabelStream::badRecords()
{
    QFETCH(QByteArray, hex);
    QFETCH(int, errorId);
    QFETCH(int, messageId);
    MPLabel read;
    QCOMPARE(readInto(read, QByteArray::fromHex(hex)), qMakePair(errorId, messageId));
}

// The count promises 2147483647 runs, but bytes for only one follow. The reader has to add runs as
// it meets them: text and first run are in place when the missing second tag raises the error.
void TestLabelStream::hugeCountReadsOnlyWhatIsThere()
{
    QByteArray hex(smallHex);
    hex.replace("3ff000000000000000000001", "3ff00000000000007fffffff");
    MPLabel read;
    QCOMPARE(readInto(read, QByteArray::fromHex(hex)), qMakePair(9, 14));
    QCOMPARE(read.text, QString("ab"));
    QCOMPARE(read.getRunCount(), 1);
    QCOMPARE(read.getStyleRun(0).font.family(), QString("Times"));
}

// Lengths count bytes, so 4 means two characters. The bytes left over after some of the strings
// show whether a reader consumes too much.
void TestLabelStream::textReadsAsQtReadsIt_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<bool>("littleEndian");
    QTest::newRow("text") << QByteArray("000000040061006200ff") << false;
    QTest::newRow("text, little-endian") << QByteArray("04000000610062000000") << true;
    QTest::newRow("null") << QByteArray("ffffffff0061") << false;
    QTest::newRow("empty") << QByteArray("000000000061") << false;
    QTest::newRow("odd length") << QByteArray("0000000300610062") << false;
    QTest::newRow("one character past the end") << QByteArray("0000000600610062") << false;
    QTest::newRow("length past the end") << QByteArray("7ffffffe00610062") << false;
    QTest::newRow("length past the end, little-endian") << QByteArray("feffff7f61006200") << true;
    QTest::newRow("length cut") << QByteArray("0000") << false;
}

// The label's text reader refuses a length past the end before Qt's reader
// would allocate for it, and must leave text, stream and device as Qt's does.
void TestLabelStream::textReadsAsQtReadsIt()
{
    QFETCH(QByteArray, hex);
    QFETCH(bool, littleEndian);
    const QByteArray bytes = QByteArray::fromHex(hex);
    // Each stream gets its own buffer because the position is compared too: after the first row
    // both must stand at 8, before the two spare bytes.
    QBuffer qtBuffer, ownBuffer;
    qtBuffer.setData(bytes);
    ownBuffer.setData(bytes);
    qtBuffer.open(QIODevice::ReadOnly);
    ownBuffer.open(QIODevice::ReadOnly);
    QDataStream qtStream(&qtBuffer), ownStream(&ownBuffer);
    if (littleEndian) {
        qtStream.setByteOrder(QDataStream::LittleEndian);
        ownStream.setByteOrder(QDataStream::LittleEndian);
    }
    QString qtText = QStringLiteral("before"), ownText = QStringLiteral("before");
    qtStream >> qtText;
    readBoundedString(ownStream, ownText);
    QCOMPARE(ownText, qtText);
    // QString compares null and empty as equal, so that difference needs its own check.
    QCOMPARE(ownText.isNull(), qtText.isNull());
    QCOMPARE(ownStream.status(), qtStream.status());
    QCOMPARE(ownBuffer.pos(), qtBuffer.pos());
}

// Reading keeps starts as stored, even 1000000000 or -5 in a text of six characters, so drawing
// and measuring have to cope with them. The run at 2 follows a larger start, which breaks the
// order as well.
void TestLabelStream::storedStartsOutsideTextAreSafe()
{
    MPLabel label("abcdef", MPStyleRun(QFont("Times", 12), 7, 0));
    label.addRun(MPStyleRun(QFont("Times", 14), 2, 1000000000));
    label.addRun(MPStyleRun(QFont("Times", 9), 3, -5));
    label.addRun(MPStyleRun(QFont("Times", 9), 3, 2));
    MPLabel read;
    QCOMPARE(readInto(read, written(label)), qMakePair(0, 0));
    QCOMPARE(read.getStyleRun(1).start, 1000000000);
    QCOMPARE(read.getStyleRun(2).start, -5);
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    read.drawLabel(&painter, QVector<QColor>(), QPointF(2, 30), 2, 1, 1.0);
    QVERIFY(read.getSize(&painter, 0, 0).width() > 0);
}

// Version 1 of a run holds a QFont as Qt streams it, where version 2 has family, size and flags;
// colour and start follow in both.
void TestLabelStream::versionOneRunReadsQtFontForm()
{
    QFont font("Times", 15);
    font.setItalic(true);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << MPLabel::StreamTag << qint16(1) << QString("xy");
        out.setFloatingPointPrecision(QDataStream::DoublePrecision);
        out << 1.0 << qint32(1) << MPStyleRun::StreamTag << qint16(1) << font << qint16(4) << qint32(0);
    }
    MPLabel read;
    QCOMPARE(readInto(read, bytes), qMakePair(0, 0));
    QCOMPARE(read.getStyleRun(0).font.family(), QString("Times"));
    QCOMPARE(read.getStyleRun(0).getPointSize(), 15);
    QVERIFY(read.getStyleRun(0).isItalic());
    QCOMPARE(read.getStyleRun(0).color, short(4));
}

// The run's own form has two bytes for the size, so 40000 is expected to come back as 32767. A
// font sized in pixels reports a point size of -1 and should take the size Qt gives a font built
// with 0. For 12.5 the expected value comes from QFont itself, so its rounding is not fixed here.
void TestLabelStream::versionOneRunSizeReadsBackAsWritten_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("pointSize");
    QFont pixels("Times");
    pixels.setPixelSize(20);
    QFont huge("Times");
    huge.setPointSize(40000);
    QFont fraction("Times");
    fraction.setPointSizeF(12.5);
    QTest::newRow("pixel size") << pixels << QFont(QString(), 0).pointSize();
    QTest::newRow("past the run's form") << huge << 32767;
    QTest::newRow("fraction") << fraction << fraction.pointSize();
    QTest::newRow("points") << QFont("Times", 15) << 15;
}

// A run read from Qt's form is written in the run's own, and that must read
// back to the same run.
void TestLabelStream::versionOneRunSizeReadsBackAsWritten()
{
    QFETCH(QFont, font);
    QFETCH(int, pointSize);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << MPStyleRun::StreamTag << qint16(1) << font << qint16(4) << qint32(0);
    }
    MPStyleRun run;
    {
        QDataStream in(bytes);
        run.readFromStream(in);
    }
    QCOMPARE(run.getPointSize(), pointSize);
    // Writes a bare run, and hides the function of the same name that takes a label.
    const auto written = [](const MPStyleRun &r) {
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        r.writeToStream(stream, 0);
        return out;
    };
    MPStyleRun again;
    QDataStream in(written(run));
    again.readFromStream(in);
    QCOMPARE(written(again), written(run));
}

void TestLabelStream::versionOneRunRefusesAnImpossibleFamilyCount()
{
    // A Qt font record whose list of families (its last field) claims four
    // thousand million names in a few bytes.
    QByteArray font;
    {
        QDataStream out(&font, QIODevice::WriteOnly);
        out << QFont("Times", 15);
    }
    // An empty family list ends the record with a count of four zero bytes. Checking this first
    // stops the test if Qt's form ends otherwise, before some other field is overwritten.
    QVERIFY(font.endsWith(QByteArray(4, '\0')));
    font.chop(4);
    font.append(QByteArray::fromHex("fffffff0"));
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << MPLabel::StreamTag << qint16(1) << QString("xy");
        out.setFloatingPointPrecision(QDataStream::DoublePrecision);
        out << 1.0 << qint32(1) << MPStyleRun::StreamTag << qint16(1);
        // Written raw, because streaming the QByteArray would put its length in front of the font.
        out.writeRawData(font.constData(), font.size());
        out << qint16(4) << qint32(0);
    }
    MPLabel read;
    QPair<int, int> result;
    // readInto lets std::bad_alloc through, so it is caught here and reported as a failed test.
    try {
        result = readInto(read, bytes);
    } catch (const std::bad_alloc &) {
        QFAIL("an impossible family count ended the read with an allocation failure");
    }
    QCOMPARE(result, qMakePair(9, 14));
}

void TestLabelStream::runReadKeepsStoredColour()
{
    // The reader takes the colour as stored; only the setter clamps.
    MPLabel label("ab", MPStyleRun(QFont("Times", 12), 200, 0));
    // 200 lies above the setter's range and -3 below it; the constructor lets both through, and
    // they must come back unchanged.
    label.addRun(MPStyleRun(QFont("Times", 12), -3, 1));
    MPLabel read;
    QCOMPARE(readInto(read, written(label)), qMakePair(0, 0));
    QCOMPARE(read.getStyleRun(0).color, short(200));
    QCOMPARE(read.getStyleRun(1).color, short(-3));
}

void TestLabelStream::readersKeepTheirPromises_data()
{
    QTest::addColumn<int>("reader");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("succeeds");
    const QByteArray small = QByteArray::fromHex(smallHex);
    const QByteArray multi = QByteArray::fromHex(multiHex);
    // The run is the last thing in the record, so everything from its tag onwards is that run
    // alone.
    const QByteArray run = small.mid(small.indexOf(QByteArray::fromHex("f00000160002")));
    QTest::newRow("label") << int(LabelReaders::LabelRecord) << small << true;
    QTest::newRow("two-run label") << int(LabelReaders::LabelRecord) << multi << true;
    // Three bytes fewer leave only one of the four bytes of the second run's start.
    QTest::newRow("label cut in its second run") << int(LabelReaders::LabelRecord) << multi.left(multi.size() - 3)
                                                 << false;
    QTest::newRow("label of a huge run count")
        << int(LabelReaders::LabelRecord)
        << QByteArray::fromHex(QByteArray(smallHex).replace("3ff000000000000000000001", "3ff00000000000007fffffff"))
        << false;
    // The scale is no reason to refuse a record: neither a NaN nor, in the next row, the largest
    // finite double makes the read fail.
    QTest::newRow("label scale not a number")
        << int(LabelReaders::LabelRecord)
        << QByteArray::fromHex(QByteArray(smallHex).replace("3ff0000000000000", "7ff8000000000000")) << true;
    QTest::newRow("label scale huge")
        << int(LabelReaders::LabelRecord)
        << QByteArray::fromHex(QByteArray(smallHex).replace("3ff0000000000000", "7fefffffffffffff")) << true;
    QTest::newRow("empty input") << int(LabelReaders::LabelRecord) << QByteArray() << false;
    QTest::newRow("run") << int(LabelReaders::StyleRunRecord) << run << true;
    QTest::newRow("run cut in its start") << int(LabelReaders::StyleRunRecord) << run.left(run.size() - 1) << false;
    QTest::newRow("run of another class") << int(LabelReaders::StyleRunRecord) << small << false;
}

void TestLabelStream::readersKeepTheirPromises()
{
    QFETCH(int, reader);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, succeeds);
    const LabelReaders::Outcome outcome = LabelReaders::run(reader, bytes);
    // The promise must hold on failing rows too. Success is compared separately, so a reader that
    // refuses a good record or accepts a bad one fails the test as well.
    QVERIFY(outcome.promiseKept);
    QCOMPARE(outcome.succeeded(), succeeds);
}

MP_TEST_MAIN(TestLabelStream)
#include "tst_labelstream.moc"
