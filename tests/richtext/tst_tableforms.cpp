/*
 * Checks the ways a table leaves the program and comes back. Delimited text is parsed and written
 * again, the clipboard bytes are compared piece by piece and then read back whole, foreign, cut or
 * stored, and pictures are measured and compared pixel by pixel with a directly drawn table. Small
 * helpers build the expected bytes independently of the writer, so reader and writer are not just
 * tested against each other. Colors, styles and error texts come from the one application object,
 * so a test that changes its defaults must put them back.
 */
#include "shell/MessageCatcher.h"
#include "TableTestSupport.h"
#include "core/DataStreams.h"
#include "richtext/MPTableForms.h"
#include "support/MPTestMain.h"

// Tables as delimited text, as the binary clipboard form (with foreign and
// damaged data) and as a picture.
class TestTableForms : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in the order declared here. A slot whose name ends in _data
    // is not a test itself: it fills the rows for the slot named before the suffix, which then
    // runs once per row.
    void textToTable_data();
    void textToTable();
    void textBeyondTheLimits();
    void textTakesGivenStyles();
    void textFollowsTheApplicationDefaults();
    void tableToText_data();
    void tableToText();
    void binaryFormBytes();
    void binaryRoundTrip();
    void foreignData_data();
    void foreignData();
    void everyCutGivesAnEmptyTable();
    void storedBuffers_data();
    void storedBuffers();
    void pictureBounds();
    void pictureHoldsItsFrame_data();
    void pictureHoldsItsFrame();
    void pictureDrawsLikeTheTable();
    void pictureHasThePlotsSize_data();
    void pictureHasThePlotsSize();
};

using namespace TableTestSupport;

namespace {
// Builds the clipboard header by hand. QDataStream writes big-endian, and a QString as a four-byte
// length followed by two bytes per character, so a kind of 33 characters gives 4 + 4 + 66 + 4 + 2
// = 80 bytes.
QByteArray header(quint32 signature, const QString &kind, qint32 streamVersion, qint16 formatVersion)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(signature) << kind << streamVersion << formatVersion;
    return bytes;
}

// Gives the part that follows the header. The stream's own version and the version passed to the
// table must both be 18, the number the header names, or the bytes would not match what the writer
// produces.
QByteArray tableBytes(const MPTable &table)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(18);
    table.writeToStream(out, 18);
    return bytes;
}

// Styled from freshly constructed defaults, not from the application's, so two calls give equal
// cells whatever the application record holds. It has an empty cell and a text with a backslash,
// which the binary form must carry unchanged.
MPTable sample()
{
    MPTable table = TableTestSupport::table(2, 3, {"Name", "Value", "", "x\\u2", "1.5", "ok"});
    table.applyTableDefaults(MPTableDefaults());
    return table;
}

// The texts come row by row, left to right, the order in which the test rows list their expected
// cells.
QStringList texts(const MPTable &table)
{
    QStringList all;
    for (const MPTableCell &cell : table.getCells())
        all << cell.text;
    return all;
}
} // namespace

// The widest line sets the column count and shorter lines are filled up with empty cells. A line
// feed at the very end closes the last line and does not start another, while an empty line in
// between is a row.
void TestTableForms::textToTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("comma");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("two by two") << "a\tb\nc\td\n" << false << 2 << 2 << QStringList{"a", "b", "c", "d"};
    QTest::newRow("empty middle line") << "a\tb\n\nc" << false << 3 << 2 << QStringList{"a", "b", "", "", "c", ""};
    QTest::newRow("empty middle field, blanks trimmed")
        << "  a \t\t b " << false << 1 << 3 << QStringList{"a", "", "b"};
    // This row and the next differ just in the line feed: with it the field after the tab counts
    // and the table has two columns, without it the tab adds nothing and one column is left.
    QTest::newRow("tab before line feed counts a field") << "a\t\n" << false << 1 << 2 << QStringList{"a", ""};
    QTest::newRow("tab at the very end does not") << "a\t" << false << 1 << 1 << QStringList{"a"};
    QTest::newRow("ragged rows") << "a\nb\tc\td\ne\tf" << false << 3 << 3
                                 << QStringList{"a", "", "", "b", "c", "d", "e", "f", ""};
    QTest::newRow("commas when asked") << "1,2\n3,4" << true << 2 << 2 << QStringList{"1", "2", "3", "4"};
    QTest::newRow("commas are text with tabs") << "1,2\t3" << false << 1 << 2 << QStringList{"1,2", "3"};
    QTest::newRow("quotes have no meaning") << "\"a,b\",c" << true << 1 << 3 << QStringList{"\"a", "b\"", "c"};
    QTest::newRow("a line feed alone") << "\n" << false << 1 << 1 << QStringList{""};
    QTest::newRow("blanks only") << "   " << false << 1 << 1 << QStringList{""};
    // The backslashes are doubled for C++, so the text holds a backslash and the letter n, not a
    // line feed. The parser must pass such label escapes on untouched and split at the real tab
    // alone.
    QTest::newRow("escapes kept") << "x\\u2\\n\tE\\dk" << false << 1 << 2 << QStringList{"x\\u2\\n", "E\\dk"};
    QTest::newRow("empty text") << "" << false << 0 << 0 << QStringList{};
}

void TestTableForms::textToTable()
{
    QFETCH(QString, text);
    QFETCH(bool, comma);
    QFETCH(int, rows);
    QFETCH(int, columns);
    const MPTable table = textToMPTable(text, comma);
    QCOMPARE(table.getRows(), rows);
    QCOMPARE(table.getColumns(), columns);
    QTEST(texts(table), "cells");
    // A table without rows has no cell (0, 0) to ask for a style, so the empty case ends here.
    if (rows == 0) {
        QVERIFY(table.isEmpty());
        return;
    }
    // Styled by position with the application's defaults.
    const MPTableDefaults &defaults = MPApplication::instance()->tableDefaults();
    QVERIFY(table.getCellStyle(0, 0) == defaults.topLeftCellStyle);
    if (rows > 1 && columns > 1)
        QVERIFY(table.getCellStyle(1, 1) == defaults.bodyCellStyle);
    QVERIFY(table.getTableOptions() == MPTableOptions());
}

// A table takes at most 64 rows and 16 columns. Of 70 lines with 20 fields the rest is dropped,
// not wrapped: each text names its line and field, so "10.7" at (10, 7) shows that the four
// surplus fields of earlier lines did not push later cells along.
void TestTableForms::textBeyondTheLimits()
{
    QString text;
    for (int line = 0; line < 70; ++line) {
        QStringList fields;
        for (int field = 0; field < 20; ++field)
            fields << QStringLiteral("%1.%2").arg(line).arg(field);
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    const MPTable table = textToMPTable(text, false);
    QCOMPARE(table.getRows(), 64);
    QCOMPARE(table.getColumns(), 16);
    QCOMPARE(table.getCellCount(), 1024);
    QCOMPARE(table.getCellText(0, 0), QStringLiteral("0.0"));
    QCOMPARE(table.getCellText(63, 15), QStringLiteral("63.15"));
    QCOMPARE(table.getCellText(10, 7), QStringLiteral("10.7"));
}

// The application keeps the one record of table defaults that new tables
// take; a change of it reaches the next table made from text.
void TestTableForms::textFollowsTheApplicationDefaults()
{
    // This is a reference to the application's own record, so the assignments below change it for
    // the whole process.
    MPTableDefaults &defaults = MPApplication::instance()->tableDefaults();
    const MPTableDefaults saved = defaults;
    defaults.bodyCellStyle.textAlignment = 1;
    defaults.firstRowStyle.hLineStyle = 8;
    defaults.frameStyle = MPTableFrameStyle(4, 3);
    const MPTable table = textToMPTable(QStringLiteral("a\tb\nc\td\n"), false);
    // Restored before the first check, because a failing QCOMPARE returns at once and would leave
    // the changed defaults to the tests that run after this one.
    defaults = saved;
    QCOMPARE(table.getRows(), 2);
    QCOMPARE(table.getCellStyle(1, 1).textAlignment, 1);
    QCOMPARE(table.getCellStyle(0, 1).hLineStyle, 8);
    QVERIFY(table.getFrameStyle() == MPTableFrameStyle(4, 3));
}

// The overload that is handed its defaults must style from them instead of the application's
// record, for the cells as well as the frame.
void TestTableForms::textTakesGivenStyles()
{
    MPTableCellStyle body;
    body.textColor = 33;
    MPTableDefaults defaults;
    defaults.bodyCellStyle = body;
    defaults.frameStyle = MPTableFrameStyle(6, 4);
    const MPTable table = textToMPTable(QStringLiteral("a\tb\nc\td"), defaults, false);
    QVERIFY(table.getCellStyle(1, 1) == body);
    QVERIFY(table.getFrameStyle() == MPTableFrameStyle(6, 4));
    // An empty text is not styled at all.
    QVERIFY(textToMPTable(QString(), defaults, false).getFrameStyle() == MPTableFrameStyle());
}

void TestTableForms::tableToText_data()
{
    QTest::addColumn<bool>("comma");
    QTest::addColumn<QString>("text");
    QTest::newRow("tabs") << false << "a\t\tc\nd\te\tf";
    QTest::newRow("commas") << true << "a,,c\nd,e,f";
}

// Rows are joined by line feeds with none after the last, and an empty cell still gets its
// separator, as in "a,,c". That is what lets the way back find the same columns.
void TestTableForms::tableToText()
{
    QFETCH(bool, comma);
    const MPTable table = TableTestSupport::table(2, 3, {"a", "", "c", "d", "e", "f"});
    QTEST(getMPTableAsText(table, comma), "text");
    QCOMPARE(getMPTableAsText(MPTable(), comma), QString());
    // Back to a table with the same texts.
    QCOMPARE(texts(textToMPTable(getMPTableAsText(table, comma), comma)), texts(table));
}

// Takes the written buffer apart in order: signature, kind, versions, table. The expected kind is
// spelled out here, so a change of the application's string, which would make stored data
// unreadable, is noticed.
void TestTableForms::binaryFormBytes()
{
    const MPTable table = sample();
    const QByteArray bytes = writeTableToBuffer(table);
    // Skips the four signature bytes and takes the length with the 66 bytes of text; the zeros
    // passed for the other fields are never compared.
    const QByteArray kind = header(0, QStringLiteral("marigoldPlot/mptable-cells-binary"), 0, 0).mid(4, 4 + 66);
    QCOMPARE(bytes.left(4).toHex(), QByteArray("ab00ef00"));
    QCOMPARE(bytes.mid(4, kind.size()), kind);
    // Four bytes for stream version 18 (hex 12), then two bytes for format version 1.
    QCOMPARE(bytes.mid(4 + kind.size(), 6).toHex(), QByteArray("000000120001"));
    QCOMPARE(bytes.mid(4 + kind.size() + 6), tableBytes(table));
    QCOMPARE(getMPTable_BinaryClipboardFormatVersion(), 1);
}

// The flags are set to 1 so that a value other than 0 has to come through, and reading good data
// must not raise a message.
void TestTableForms::binaryRoundTrip()
{
    MessageCatcher messages;
    MPTable table = sample();
    table.setFlags(1);
    QByteArray bytes = writeTableToBuffer(table);
    const MPTable read = readTableFromBuffer(bytes);
    QVERIFY(messages.texts.isEmpty());
    QCOMPARE(read.getRows(), 2);
    QCOMPARE(read.getColumns(), 3);
    QVERIFY(read.getCells() == table.getCells());
    QCOMPARE(read.getFlags(), quint16(1));
}

// A header that does not fit is refused silently, since the data may simply belong to someone
// else. Once signature, kind and format version match, damage in what follows is reported with the
// corrupt-data text. The stream version in the header does not decide: 19 and 20 are read like 18.
void TestTableForms::foreignData_data()
{
    const DataStreams &d = MPApplication::instance()->dataStreams();
    const QByteArray body = tableBytes(sample());
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("message");
    const QString corrupt = MPApplication::instance()->getErrorString(ErrorStrings::Err14);
    QTest::newRow("the program's own") << header(d.signature, d.tableCellsMime, 18, 1) + body << true << QString();
    QTest::newRow("stream version 20 is read on") << header(d.signature, d.tableCellsMime, 20, 1) + body << true
                                                  << QString();
    QTest::newRow("stream version 19") << header(d.signature, d.tableCellsMime, 19, 1) + body << true << QString();
    QTest::newRow("another signature") << header(0xAB00EF01u, d.tableCellsMime, 18, 1) + body << false << QString();
    QTest::newRow("another kind") << header(d.signature, d.tableStylesMime, 18, 1) + body << false << QString();
    QTest::newRow("format version 2") << header(d.signature, d.tableCellsMime, 18, 2) + body << false << QString();
    QTest::newRow("nothing") << QByteArray() << false << QString();
    QTest::newRow("header only") << header(d.signature, d.tableCellsMime, 18, 1) << false << corrupt;
    QTest::newRow("another record") << header(d.signature, d.tableCellsMime, 18, 1) + QByteArray::fromHex("F00000220001")
                                    << false << corrupt;
    QByteArray wrongCount = body;
    // The cell count sits right before the first cell record.
    const int countAt = body.indexOf(QByteArray::fromHex("F00000260001")) - 4;
    // The count is a big-endian four-byte number, so its last byte holds the small values. The
    // sample has 2 x 3 = 6 cells, and 7 contradicts the rows and columns stored with it.
    wrongCount[countAt + 3] = char(7);
    QTest::newRow("cell count not rows x columns") << header(d.signature, d.tableCellsMime, 18, 1) + wrongCount
                                                   << false << corrupt;
}

// A refused buffer must leave nothing behind, neither a size nor cells nor a frame rectangle. The
// caught messages are compared as a whole list, so a second message for the same damage fails too.
void TestTableForms::foreignData()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QFETCH(QString, message);
    MessageCatcher messages;
    const MPTable table = readTableFromBuffer(bytes);
    QCOMPARE(!table.isEmpty(), readable);
    if (!readable) {
        QCOMPARE(table.getRows(), 0);
        QCOMPARE(table.getColumns(), 0);
        QCOMPARE(table.getCellCount(), 0);
        QCOMPARE(table.getFrameRect(), QRectF());
    } else {
        QVERIFY(table.getCells() == sample().getCells());
    }
    QCOMPARE(messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
}

// Cuts the buffer at each length from 0 to one byte short of the whole. A partly read table must
// never come back, however late the data ends.
void TestTableForms::everyCutGivesAnEmptyTable()
{
    MessageCatcher messages;
    const QByteArray bytes = writeTableToBuffer(sample());
    // Needed for its length alone; the zeros stand in fields of fixed size. A cut exactly there
    // already counts as damage, since the header is accepted and no table follows.
    const QByteArray kindEnd = header(0, MPApplication::instance()->dataStreams().tableCellsMime, 0, 0);
    for (int cut = 0; cut < bytes.size(); ++cut) {
        messages.texts.clear();
        QByteArray part = bytes.left(cut);
        const MPTable table = readTableFromBuffer(part);
        QVERIFY2(table.isEmpty() && table.getCellCount() == 0, qPrintable(QString::number(cut)));
        // Past the header a cut is damage, and says so once.
        QCOMPARE(messages.texts.size(), cut >= kindEnd.size() ? 1 : 0);
    }
}

// Each file becomes a row named after it, so a failure names its file, and a file added to a
// folder is tested without a change here. The prefix keeps rows from the two folders apart.
void TestTableForms::storedBuffers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("readable");
    const QDir folder(QStringLiteral(MP_TEST_DATA_DIR "/table_fixtures"));
    for (const QString &name : folder.entryList({QStringLiteral("*.bin")}, QDir::Files))
        QTest::newRow(qPrintable(name)) << folder.filePath(name) << true;
    // Inputs that once broke the reader: whatever they hold, the table that
    // comes back is whole or empty.
    const QDir fail(folder.filePath(QStringLiteral("fail")));
    for (const QString &name : fail.entryList(QDir::Files))
        QTest::newRow(qPrintable(QStringLiteral("fail/") + name)) << fail.filePath(name) << false;
}

// Whatever a file holds, the sizes must stay within 64 x 16 and the cell count must be rows times
// columns, because later code indexes cells by row and column.
void TestTableForms::storedBuffers()
{
    QFETCH(QString, path);
    QFETCH(bool, readable);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    MessageCatcher messages;
    MPTable table = readTableFromBuffer(bytes);
    QVERIFY(table.getRows() >= 0 && table.getRows() <= 64);
    QVERIFY(table.getColumns() >= 0 && table.getColumns() <= 16);
    QCOMPARE(table.getCellCount(), table.getRows() * table.getColumns());
    // False does not demand an empty table here, it just leaves out the stricter checks. For the
    // others the frame rectangle is cleared before writing, so that it cannot differ from the
    // stored bytes.
    if (readable) {
        QVERIFY(!table.isEmpty());
        QVERIFY(messages.texts.isEmpty());
        // Written again, the program's own bytes come back.
        table.setFrameRect(QRectF());
        QCOMPARE(writeTableToBuffer(table), bytes);
    }
    // No pixel is compared: drawing has to get through with any table the reader returned, the
    // empty one included.
    QImage page = LabelTestFonts::page(100, 100, 72);
    QPainter painter(&page);
    table.drawTable(&painter, table.getColorTable(), QPointF(0, 0), labelOptions(), 72, 1, true);
}

// Writing the picture also lays the table out, so its frame rectangle can be read afterwards. Two
// columns of 48 and one pixel for the frame give 97, two rows of 20 give 40.
void TestTableForms::pictureBounds()
{
    MPTable table = TableTestSupport::table(2, 2, {});
    MPTableOptions options;
    options.minColumnSize = 48;
    options.minRowSize = 20;
    table.setTableOptions(options);
    const QPicture picture = writeTableToPicture(table, MPApplication::instance()->getDefaultColors(), labelOptions());
    QCOMPARE(table.getFrameRect(), QRectF(0, 0, 97, 40));
    // QRect's second point is inclusive. The frame covers pixels 0 to 96 and 0 to 39, so the
    // bounds are one pixel larger on every side.
    QCOMPARE(picture.boundingRect(), QRect(QPoint(-1, -1), QPoint(97, 40)));
}

// Style 1 draws no frame, but its cell texts still leave ink to measure.
void TestTableForms::pictureHoldsItsFrame_data()
{
    QTest::addColumn<int>("frame");
    for (int frame = 1; frame <= 6; ++frame)
        QTest::addRow("frame style %d", frame) << frame;
}

// Wide frame pens reach past the frame rectangle on the right and at the
// bottom; the picture's bounds must still hold every pixel it draws, or a
// copied picture loses the edge of its own frame.
void TestTableForms::pictureHoldsItsFrame()
{
    QFETCH(int, frame);
    MPTable table = TableTestSupport::table(2, 2, {"a", "b", "c", "d"});
    table.setFrameStyle(MPTableFrameStyle(frame, 7));
    const QPicture picture = writeTableToPicture(table, MPApplication::instance()->getDefaultColors(), labelOptions());
    // The page has the picture's resolution, so ink and bounds are counted in the same pixels.
    // Drawing at (20, 20) leaves room above and to the left; at the origin anything drawn at
    // negative positions would be clipped and missed.
    QImage page = LabelTestFonts::page(200, 120, QPicture().logicalDpiX());
    {
        // The painter lives in a block of its own so that it has finished before the page's pixels
        // are read.
        QPainter painter(&page);
        painter.drawPicture(QPointF(20, 20), picture);
    }
    const QRect ink = LabelTestFonts::inkBox(page);
    const QRect bounds = picture.boundingRect().translated(20, 20);
    QVERIFY(ink.isValid());
    QVERIFY2(bounds.contains(ink), qPrintable(QStringLiteral("ink (%1, %2)-(%3, %4), bounds (%5, %6)-(%7, %8)")
                                                  .arg(ink.left()).arg(ink.top()).arg(ink.right()).arg(ink.bottom())
                                                  .arg(bounds.left()).arg(bounds.top()).arg(bounds.right())
                                                  .arg(bounds.bottom())));
    // The frame rectangle itself is what the layout gave.
    QVERIFY(bounds.contains(table.getFrameRect().translated(20, 20).toRect()));
}

// Column widths go in grid steps, so short texts can reach the same width even if measured a
// little differently. Long texts make such a difference visible.
void TestTableForms::pictureHasThePlotsSize_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("short cells") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("long texts") << QStringList{"a long heading", "2.5", "another row", "12345.678"};
}

// A table copied as a picture has the size it has on a plot, where it is
// laid out at 72 dots per inch.
void TestTableForms::pictureHasThePlotsSize()
{
    QFETCH(QStringList, texts);
    MPTable onPlot = TableTestSupport::table(2, 2, texts);
    // Copied before anything is drawn, because drawing stores the layout in the table. A later
    // copy would already carry the frame rectangle it is to be compared with.
    MPTable copied = onPlot;
    QImage page = LabelTestFonts::page(400, 200, 72);
    {
        QPainter painter(&page);
        onPlot.drawTable(&painter, onPlot.getColorTable(), QPointF(0, 0), labelOptions(), 72, 1, true);
    }
    writeTableToPicture(copied, MPApplication::instance()->getDefaultColors(), labelOptions());
    // Keeps the comparison below from passing on two empty rectangles.
    QVERIFY(onPlot.getFrameRect().width() > 10);
    QCOMPARE(copied.getFrameRect(), onPlot.getFrameRect());
}

// Plays the picture on one page and draws the table directly on another, then compares the two
// images pixel for pixel.
void TestTableForms::pictureDrawsLikeTheTable()
{
    QVector<QColor> colors = MPApplication::instance()->getDefaultColors();
    // One changed color makes the list differ from the defaults, so the check of the table's color
    // table shows that the given colors were taken over.
    colors[7] = QColor(0, 0, 128);
    MPTable table = sample();
    table.setFrameStyle(MPTableFrameStyle(6, 2));
    const QPicture picture = writeTableToPicture(table, colors, labelOptions());
    QCOMPARE(table.getColorTable(), colors);
    // Labels measure on the picture's own device; a page of its resolution
    // lays the table out the same way, with the text scale a plot gives
    // such a device.
    QImage fromPicture = LabelTestFonts::page(300, 120, QPicture().logicalDpiX());
    // Copied while still blank, so both pages start with the same size, resolution and background.
    QImage direct = fromPicture;
    {
        QPainter painter(&fromPicture);
        painter.drawPicture(QPointF(10, 10), picture);
    }
    {
        QPainter painter(&direct);
        painter.setPen(QPen(Qt::black, 1.0));
        MPTable copy = sample();
        copy.setFrameStyle(MPTableFrameStyle(6, 2));
        // The layout counts in 72 dots per inch while fonts are measured at the device's
        // resolution, and the scale makes up for it: on a 96 dpi device it is 72 / 96 = 0.75.
        copy.drawTable(&painter, colors, QPointF(10, 10), labelOptions(), 72, 72.0 / QPicture().logicalDpiY(), true);
    }
    QVERIFY(LabelTestFonts::inkBox(direct).isValid());
    QCOMPARE(fromPicture, direct);
}

MP_TEST_MAIN(TestTableForms)
#include "tst_tableforms.moc"
