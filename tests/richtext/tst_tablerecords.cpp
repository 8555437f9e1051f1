/*
 * Checks the table records in three ways: bytes against hand-written hex, writing and reading
 * back, and reading damaged input. The data slots build records through written() or tableRecord()
 * and often pair them with a Reader, a callback that reads one record type. readWith() runs such a
 * callback and turns an MPException into a plain Throw value that a test can compare. The
 * remaining tests work on an MPTable in memory: size limits, index clamping, styles by position,
 * flags and fonts. Some tests depend on state shared through MPApplication, namely the default
 * colours and the label options.
 */
#include "core/DefaultColors.h"
#include "plot/settings/PlotSettings.h"
#include "core/MPException.h"
#include "richtext/MPTable.h"
#include "support/MPTestMain.h"

#include <functional>

// The table's value records and the table record: defaults, exact bytes,
// round trips, and readers that refuse cut, foreign and impossible records
// without touching the table's grid.
class TestTableRecords : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots by name and calls the slot with the suffix _data first to
    // fill the rows of its partner. The two names must change together, or the test runs without
    // its rows and QFETCH finds no data.
    void recordBytes_data();
    void recordBytes();
    void defaultLooks_data();
    void defaultLooks();
    void cellFontBits_data();
    void cellFontBits();
    void roundTrip_data();
    void roundTrip();
    void everyCutThrows_data();
    void everyCutThrows();
    void badTableRecords_data();
    void badTableRecords();
    void badStyleRecords_data();
    void badStyleRecords();
    void cellReadClearsDimensions();
    void versionOneTableHasNoFlags();
    void readTableTakesApplicationColours();
    void labelOptionsFollowCurrentStyle();
    void tableSize_data();
    void tableSize();
    void checkedAccess_data();
    void checkedAccess();
    void defaultsByPosition();
    void reportedDefaults_data();
    void reportedDefaults();
    void styleRecordCarriesOptions();
    void wholeTableSetters();
    void curveFitFlags();
    void fontListInFirstOrder();
    void frameThickness_data();
    void frameThickness();
};

namespace {
// Spaces only group the fields for the reader and are removed before decoding.
QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// Takes any record type that has writeToStream(stream, version). The stream version is fixed at 18
// so that the bytes compared with hex literals do not follow the default of the Qt in use;
// readWith() sets the same number.
template <class Record>
QByteArray written(const Record &record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(18);
    record.writeToStream(out, 18);
    return bytes;
}

// The bytes of a cell style with default fields except the three that the
// default table styles change.
QByteArray styleHex(int alignment, int hLine, int vLine)
{
    // Each int becomes eight hex digits, high byte first, as QDataStream writes it: 4 gives "4",
    // then "00000004", then the bytes 00 00 00 04. The 0000000A before the font is a length in
    // bytes, five UTF-16 letters of two bytes each. The whole style comes to 60 bytes. Changing a
    // default in MPTableCellStyle means changing these literals too.
    return hex("F0000021 0001 0000000A 0041 0072 0069 0061 006C 0000000C 00000000 00000007") +
           QByteArray::fromHex(QByteArray::number(alignment, 16).rightJustified(8, '0')) +
           QByteArray::fromHex(QByteArray::number(hLine, 16).rightJustified(8, '0')) + hex("00000007") +
           QByteArray::fromHex(QByteArray::number(vLine, 16).rightJustified(8, '0')) + hex("00000007 00000002 00000007");
}

// The order of calls matters. setTableSize() empties the cells and resets the frame rectangle, so
// it comes first, and applyTableDefaults() replaces the frame style, so setFrameStyle() comes
// after it. Cells (0,1) and (1,0) keep no text, which puts both filled and empty strings into the
// record.
MPTable smallTable()
{
    MPTable table;
    table.setTableSize(2, 2, true);
    table.applyTableDefaults(MPTableDefaults());
    table.setCellText(0, 0, QStringLiteral("x"));
    table.setCellText(1, 1, QStringLiteral("E=mc\\u2"));
    table.setFrameRect(QRectF(0, 0, 100, 40));
    table.setFrameStyle(MPTableFrameStyle(5, 3));
    MPTableOptions options;
    options.minRowSize = 10;
    options.packColumns = true;
    table.setTableOptions(options);
    table.setFlags(3);
    return table;
}

// A reader run on bytes: what it does to a target of a known start.
using Reader = std::function<void(QDataStream &)>;

// The default values mean that the reader returned normally; the two ids count only when thrown is
// true.
struct Throw {
    bool thrown = false;
    int errorId = 0;
    int stringId = 0;
};

// Only MPException is caught. Any other exception type leaves this function and fails the test, so
// a reader has to report bad input through MPException.
Throw readWith(const QByteArray &bytes, const Reader &reader)
{
    QDataStream in(bytes);
    in.setVersion(18);
    Throw result;
    try {
        reader(in);
    } catch (const MPException &error) {
        result.thrown = true;
        result.errorId = error.errorId;
        result.stringId = error.errorStringId;
    }
    return result;
}

// A table record with chosen counts; the cells that follow are default ones.
QByteArray tableRecord(qint16 version, qint32 rows, qint32 columns, qint32 count, int cellsWritten)
{
    // Nothing is checked here: rows, columns, count and the number of cells really written are
    // independent, so a caller can make them contradict each other. The parameter types are part
    // of the format, since QDataStream writes a qint16 as two bytes and a qint32 as four.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(18);
    // The four zeros are doubles, eight bytes each, and stand where the frame rectangle is stored.
    // Writing them as 0 instead of 0.0 would shorten the record and shift every later field.
    out << MPTable::StreamTag << version << 0.0 << 0.0 << 0.0 << 0.0 << rows << columns;
    MPTableFrameStyle().writeToStream(out, 18);
    MPTableOptions().writeToStream(out, 18);
    // The flags field exists from version 2 on; a version 1 record goes straight from the options
    // to the cell count.
    if (version >= 2)
        out << qint16(0);
    out << count;
    for (int i = 0; i < cellsWritten; ++i)
        MPTableCell(MPTableCellStyle(), QStringLiteral("c%1").arg(i)).writeToStream(out, 18);
    return bytes;
}

// A 1 x 3 grid with a marked first cell. Its shape differs from smallTable(), so a reader that
// fails halfway but has already stored rows, columns or cells shows up in checkOldGrid().
MPTable oldTable()
{
    MPTable table;
    table.setTableSize(1, 3, true);
    table.setCellText(0, 0, QStringLiteral("old"));
    return table;
}

// A failing QCOMPARE returns from this function only and marks the test as failed. Callers that go
// on afterwards must ask QTest::currentTestFailed(), as everyCutThrows() does.
void checkOldGrid(const MPTable &table)
{
    QCOMPARE(table.getRows(), 1);
    QCOMPARE(table.getColumns(), 3);
    QCOMPARE(table.getCellCount(), 3);
    QCOMPARE(table.getCellText(0, 0), QStringLiteral("old"));
}
} // namespace

// Needed so that a Reader can be a test column and be fetched with QFETCH. The macro specialises a
// Qt template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(std::function<QByteArray()>)

void TestTableRecords::recordBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("default cell style") << written(MPTableCellStyle())
                                        << hex("F0000021 0001 0000000A 0041 0072 0069 0061 006C"
                                               "0000000C 00000000 00000007 00000003 00000003 00000007"
                                               "00000003 00000007 00000002 00000007");
    // The 14 bytes are a 4-byte tag, a 2-byte version and two 4-byte ints, style 2 and colour 7.
    QTest::newRow("default frame style: 14 bytes") << written(MPTableFrameStyle())
                                                   << hex("F0000022 0001 00000002 00000007");
    // The 18 bytes are tag 4, version 2, two sizes of 4 and four bools of 1. The size -1 appears
    // as FFFFFFFF. Only the column options are set, so the bools read 00 01 00 01 and a swap of a
    // row option with a column option changes the bytes.
    MPTableOptions options;
    options.minRowSize = 5;
    options.minColumnSize = -1;
    options.packColumns = true;
    options.fixedColumnSize = true;
    QTest::newRow("options: 18 bytes") << written(options)
                                       << hex("F0000024 0001 00000005 FFFFFFFF 00 01 00 01");
    // Nested records keep their own tag and version. The order is top-left, first row, first
    // column, body, then the frame style; since the four styles differ in alignment or lines,
    // swapping two of them breaks the comparison.
    QTest::newRow("default table styles")
        << written(MPTableDefaults())
        << hex("F0000023 0001") + styleHex(2, 4, 4) + styleHex(3, 4, 3) + styleHex(2, 3, 4) + styleHex(3, 3, 3) +
               hex("F0000022 0001 00000002 00000007");
    QTest::newRow("style record")
        << written(MPTableStyleRec())
        << hex("F0000025 0001 F0000023 0001") + styleHex(2, 4, 4) + styleHex(3, 4, 3) + styleHex(2, 3, 4) +
               styleHex(3, 3, 3) + hex("F0000022 0001 00000002 00000007") +
               hex("F0000024 0001 00000000 00000000 00 00 00 00");
    // The width 9 and height 4 are set so that they would be seen if they were written; the
    // expected bytes end with the text.
    MPTableCell cell(MPTableCellStyle(), QStringLiteral("a"));
    cell.cellWidth = 9;
    cell.cellHeight = 4;
    QTest::newRow("cell: dimensions not written")
        << written(cell) << hex("F0000026 0001") + styleHex(3, 3, 3) + hex("00000002 0061");
    // FFFFFFFF is the length QDataStream writes for a null QString. An empty string that is not
    // null would give 00000000, so the two are different records even though both show no text.
    QTest::newRow("empty cell text is a null string")
        << written(MPTableCell()) << hex("F0000026 0001") + styleHex(3, 3, 3) + hex("FFFFFFFF");

    // Shows the full version 2 layout: frame rectangle as x, y, width and height in doubles
    // (4059... is 100, 4044... is 40), rows, columns, frame style, options, 16-bit flags, cell
    // count, then the cells. tableRecord() builds the same layout by hand, so the two must be kept
    // in step.
    MPTable table;
    table.setTableSize(1, 1, true);
    table.setCellText(0, 0, QStringLiteral("a"));
    table.setFrameRect(QRectF(0, 0, 100, 40));
    table.setFlags(1);
    QTest::newRow("one-cell table")
        << written(table)
        << hex("F0000027 0002 0000000000000000 0000000000000000 4059000000000000 4044000000000000"
               "00000001 00000001 F0000022 0001 00000002 00000007"
               "F0000024 0001 00000000 00000000 00 00 00 00 0001 00000001 F0000026 0001") +
               styleHex(3, 3, 3) + hex("00000002 0061");
}

void TestTableRecords::recordBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    // Comparing spaced hex instead of raw bytes makes a failure message readable.
    QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
}

void TestTableRecords::defaultLooks_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("hLine");
    QTest::addColumn<int>("vLine");
    QTest::newRow("top-left") << 0 << 2 << 4 << 4;
    QTest::newRow("first row") << 1 << 3 << 4 << 3;
    QTest::newRow("first column") << 2 << 2 << 3 << 4;
    QTest::newRow("body") << 3 << 3 << 3 << 3;
}

void TestTableRecords::defaultLooks()
{
    QFETCH(int, which);
    QFETCH(int, alignment);
    QFETCH(int, hLine);
    QFETCH(int, vLine);
    const MPTableDefaults defaults;
    const MPTableCellStyle *styles[] = {&defaults.topLeftCellStyle, &defaults.firstRowStyle,
                                        &defaults.firstColumnStyle, &defaults.bodyCellStyle};
    // Starting from a default style and changing three fields makes the comparison cover the other
    // fields as well: they must equal the plain defaults.
    MPTableCellStyle expected;
    expected.textAlignment = alignment;
    expected.hLineStyle = hLine;
    expected.vLineStyle = vLine;
    QVERIFY(*styles[which] == expected);
    QCOMPARE(defaults.frameStyle.frameStyle, 2);
    QCOMPARE(defaults.frameStyle.frameColor, 7);
}

void TestTableRecords::cellFontBits_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("overline");
    QTest::addColumn<bool>("strikeOut");
    // The bits are 1 bold, 2 italic, 4 underline, 8 overline and 16 strike-out. So 31 sets all
    // five, 10 is 2 + 8, and 4 | 16 | 64 gives underline and strike-out because 64 has no effect.
    QTest::newRow("all five") << 31 << true << true << true << true << true;
    QTest::newRow("32 is plain") << 32 << false << false << false << false << false;
    QTest::newRow("bold only") << 1 << true << false << false << false << false;
    QTest::newRow("italic and overline") << 10 << false << true << false << true << false;
    QTest::newRow("underline and strike, high bit ignored") << (4 | 16 | 64) << false << false << true << false
                                                            << true;
}

void TestTableRecords::cellFontBits()
{
    QFETCH(int, bits);
    MPTableCellStyle style;
    style.textFont = QStringLiteral("Times");
    style.textSize = 14;
    style.textStyle = bits;
    const QFont font = style.getCellFont();
    QCOMPARE(font.family(), QStringLiteral("Times"));
    QCOMPARE(font.pointSize(), 14);
    // 75 is the value of QFont::Bold on the weight scale from 0 to 99.
    QTEST(font.weight() == 75, "bold");
    QTEST(font.italic(), "italic");
    QTEST(font.underline(), "underline");
    QTEST(font.overline(), "overline");
    QTEST(font.strikeOut(), "strikeOut");
}

void TestTableRecords::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Reader>("reader");

    MPTableCellStyle style;
    // The accented letters go through the UTF-16 string path, and almost every field gets a value
    // other than its default, so a field that is skipped or read in the wrong order makes the
    // comparison fail. The colour -4 checks that a negative int keeps its sign.
    style.textFont = QStringLiteral("Hélvé");
    style.textSize = 9;
    style.textStyle = 21;
    style.textColor = 40;
    style.textAlignment = 1;
    style.hLineStyle = 8;
    style.hLineColor = 2;
    style.vLineStyle = 1;
    style.vLineColor = -4;
    style.backgroundPattern = 6;
    style.backgroundColor = 71;
    // The lambda captures the style by copy because it runs in roundTrip(), after this function
    // and its locals are gone. The same holds for the captures below.
    QTest::newRow("cell style") << written(style) << Reader([style](QDataStream &in) {
        MPTableCellStyle read;
        read.readFromStream(in);
        QVERIFY(read == style);
    });
    MPTableDefaults defaults(style, MPTableCellStyle(), style, MPTableCellStyle(), MPTableFrameStyle(6, 12));
    QTest::newRow("defaults") << written(defaults) << Reader([defaults](QDataStream &in) {
        MPTableDefaults read;
        read.readFromStream(in);
        QVERIFY(read == defaults);
    });
    MPTableOptions options;
    options.minRowSize = 999;
    options.minColumnSize = 35;
    options.packRows = true;
    options.fixedRowSize = true;
    const MPTableStyleRec record(defaults, options);
    QTest::newRow("style record") << written(record) << Reader([record](QDataStream &in) {
        MPTableStyleRec read;
        read.readFromStream(in);
        QVERIFY(read == record);
    });
    const MPTable table = smallTable();
    // Compares field by field through the getters. The colour table is left out on purpose of the
    // comparison: it does not travel with the record, as readTableTakesApplicationColours() shows.
    QTest::newRow("table") << written(table) << Reader([table](QDataStream &in) {
        MPTable read;
        read.readFromStream(in);
        QCOMPARE(read.getRows(), 2);
        QCOMPARE(read.getColumns(), 2);
        QCOMPARE(read.getFrameRect(), QRectF(0, 0, 100, 40));
        QVERIFY(read.getFrameStyle() == table.getFrameStyle());
        QVERIFY(read.getTableOptions() == table.getTableOptions());
        QCOMPARE(read.getFlags(), quint16(3));
        QVERIFY(read.getCells() == table.getCells());
    });
}

void TestTableRecords::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Reader, reader);
    QDataStream in(bytes);
    in.setVersion(18);
    reader(in);
    // Reading equal values is not enough. The status shows that no read ran past the end, and
    // atEnd() that the reader took every byte; leftover bytes would shift whatever follows the
    // record in a larger stream.
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
}

void TestTableRecords::everyCutThrows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Reader>("reader");
    QTest::newRow("cell style") << written(MPTableCellStyle()) << Reader([](QDataStream &in) {
        MPTableCellStyle().readFromStream(in);
    });
    QTest::newRow("defaults") << written(MPTableDefaults()) << Reader([](QDataStream &in) {
        MPTableDefaults().readFromStream(in);
    });
    QTest::newRow("style record") << written(MPTableStyleRec()) << Reader([](QDataStream &in) {
        MPTableStyleRec().readFromStream(in);
    });
    QTest::newRow("cell") << written(MPTableCell(MPTableCellStyle(), QStringLiteral("ab"))) << Reader([](QDataStream &in) {
        MPTableCell().readFromStream(in);
    });
    // The table: whatever the cut, the old grid stays.
    QTest::newRow("table keeps its grid") << written(smallTable()) << Reader([](QDataStream &in) {
        // The table lives inside the callback, so each cut starts from a fresh old grid. The
        // exception is thrown again after the check because readWith() must still see it to fill
        // the Throw.
        MPTable table = oldTable();
        try {
            table.readFromStream(in);
        } catch (...) {
            checkOldGrid(table);
            throw;
        }
    });
}

void TestTableRecords::everyCutThrows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Reader, reader);
    // Tries each proper prefix, from zero bytes to one byte short; the full record is left to
    // roundTrip().
    for (int cut = 0; cut < bytes.size(); ++cut) {
        const Throw result = readWith(bytes.left(cut), reader);
        // checkOldGrid() can only mark the failure, not stop this loop. Without this test the loop
        // would run on and the message would not name the first bad cut.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("grid changed at cut %1").arg(cut)));
        QVERIFY2(result.thrown, qPrintable(QStringLiteral("cut at %1").arg(cut)));
        // Each error id must come with its own string. Both pairs are accepted since a cut can
        // fall inside the version number, where a short read may be reported as a bad version and
        // not as a bad record.
        const bool tagFault = result.errorId == MP::WrongRecordTag && result.stringId == ErrorStrings::Err14;
        const bool versionFault =
            result.errorId == MP::UnsupportedRecordVersion && result.stringId == ErrorStrings::Err15;
        QVERIFY2(tagFault || versionFault, qPrintable(QStringLiteral("cut at %1").arg(cut)));
    }
}

void TestTableRecords::badTableRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("errorId");
    QTest::addColumn<int>("stringId");
    QTest::newRow("version 3") << tableRecord(3, 1, 1, 1, 1) << int(MP::UnsupportedRecordVersion)
                               << int(ErrorStrings::Err15);
    QTest::newRow("version 0") << tableRecord(0, 1, 1, 1, 1) << int(MP::UnsupportedRecordVersion)
                               << int(ErrorStrings::Err15);
    QTest::newRow("foreign tag") << written(MPTableFrameStyle()) << int(MP::WrongRecordTag) << int(ErrorStrings::Err14);
    QTest::newRow("count above rows x columns") << tableRecord(2, 1, 1, 2, 2) << int(MP::WrongRecordTag)
                                                << int(ErrorStrings::Err14);
    QTest::newRow("count below rows x columns") << tableRecord(2, 2, 2, 3, 3) << int(MP::WrongRecordTag)
                                                << int(ErrorStrings::Err14);
    QTest::newRow("negative count") << tableRecord(2, 1, 1, -1, 0) << int(MP::WrongRecordTag)
                                    << int(ErrorStrings::Err14);
    // 64 x 16 is an allowed size of 1024 cells, so only the count is wrong. It must be refused
    // before it is used to reserve memory or drive a loop.
    QTest::newRow("huge count, no cells") << tableRecord(2, 64, 16, 0x7FFFFFFF, 0) << int(MP::WrongRecordTag)
                                          << int(ErrorStrings::Err14);
    // Rows, columns and count agree here and the cells are present, so the limit of 64 rows alone
    // has to refuse the record. setTableSize() clamps such a size, but the reader must not. The
    // next row does the same for 16 columns.
    QTest::newRow("65 rows") << tableRecord(2, 65, 1, 65, 65) << int(MP::WrongRecordTag) << int(ErrorStrings::Err14);
    QTest::newRow("17 columns") << tableRecord(2, 1, 17, 17, 17) << int(MP::WrongRecordTag)
                                << int(ErrorStrings::Err14);
    // -2 x -3 is 6, which matches the count, so checking the product is not enough; each dimension
    // needs its own range check.
    QTest::newRow("negative rows and columns") << tableRecord(2, -2, -3, 6, 6) << int(MP::WrongRecordTag)
                                               << int(ErrorStrings::Err14);
    // 65536 x 65536 is 2 to the power 32, which becomes 0 in 32-bit arithmetic and would match the
    // count of 0. The range check has to come before the multiplication.
    QTest::newRow("cell count wraps rows x columns") << tableRecord(2, 65536, 65536, 0, 0) << int(MP::WrongRecordTag)
                                                     << int(ErrorStrings::Err14);
}

void TestTableRecords::badTableRecords()
{
    QFETCH(QByteArray, bytes);
    MPTable table = oldTable();
    // The table is captured by reference so that its grid can be examined after the failed read.
    const Throw result = readWith(bytes, [&table](QDataStream &in) { table.readFromStream(in); });
    QVERIFY(result.thrown);
    QTEST(result.errorId, "errorId");
    QTEST(result.stringId, "stringId");
    checkOldGrid(table);
}

void TestTableRecords::badStyleRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<int>("errorId");
    QTest::addColumn<int>("stringId");
    QByteArray version2 = written(MPTableCellStyle());
    // Bytes 0 to 3 are the tag and bytes 4 and 5 the version, high byte first, so byte 5 turns
    // version 1 into 2.
    version2[5] = 2;
    const Reader styleReader = [](QDataStream &in) { MPTableCellStyle().readFromStream(in); };
    QTest::newRow("cell style version 2") << version2 << styleReader << int(MP::UnsupportedRecordVersion)
                                          << int(ErrorStrings::Err15);
    QTest::newRow("frame style to the cell-style reader")
        << written(MPTableFrameStyle()) << styleReader << int(MP::WrongRecordTag) << int(ErrorStrings::Err14);
    QTest::newRow("cell style to the options reader")
        << written(MPTableCellStyle()) << Reader([](QDataStream &in) { MPTableOptions().readFromStream(in); })
        << int(MP::WrongRecordTag) << int(ErrorStrings::Err14);
    // A style record contains a defaults record right after its own tag and version. The defaults
    // reader must judge the first tag and not search for one that fits.
    QTest::newRow("style record to the defaults reader")
        << written(MPTableStyleRec()) << Reader([](QDataStream &in) { MPTableDefaults().readFromStream(in); })
        << int(MP::WrongRecordTag) << int(ErrorStrings::Err14);
    // A string length counts bytes and UTF-16 needs two per unit, so 3 is impossible. All three
    // bytes are present, which makes this corrupt data and not a cut record.
    QByteArray oddString = hex("F0000021 0001 00000003 0041 00");
    QTest::newRow("odd string length") << oddString << styleReader << int(MP::WrongRecordTag)
                                       << int(ErrorStrings::Err14);
}

void TestTableRecords::badStyleRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Reader, reader);
    const Throw result = readWith(bytes, reader);
    QVERIFY(result.thrown);
    QTEST(result.errorId, "errorId");
    QTEST(result.stringId, "stringId");
}

void TestTableRecords::cellReadClearsDimensions()
{
    MPTableCell source(MPTableCellStyle(), QStringLiteral("t"));
    const QByteArray bytes = written(source);
    MPTableCell cell;
    // The dimensions are not in the record, so the reader must set them to 0 itself; otherwise a
    // reused cell would keep sizes measured for its former text.
    cell.cellWidth = 12;
    cell.cellHeight = 30;
    QDataStream in(bytes);
    cell.readFromStream(in);
    QCOMPARE(cell.cellWidth, 0);
    QCOMPARE(cell.cellHeight, 0);
    QCOMPARE(cell.text, QStringLiteral("t"));
}

void TestTableRecords::versionOneTableHasNoFlags()
{
    MPTable table;
    // A version 1 record has no flags to read, so the value set before must survive: 2 stays 2. A
    // reader that took two bytes for flags anyway would be out of step from the cell count on.
    table.setFlags(2);
    QDataStream in(tableRecord(1, 1, 2, 2, 2));
    in.setVersion(18);
    table.readFromStream(in);
    QVERIFY(in.atEnd());
    QCOMPARE(table.getFlags(), quint16(2));
    QCOMPARE(table.getCellText(0, 1), QStringLiteral("c1"));
}

void TestTableRecords::readTableTakesApplicationColours()
{
    MPTable written1 = smallTable();
    // The writer's 72 green entries and the reader's 3 red ones both differ from the expected
    // result, so neither a stored table nor the reader's former one can pass for the application's
    // default colours.
    QVector<QColor> odd(72, Qt::green);
    written1.setColorTable(odd);
    const QByteArray bytes = written(written1);
    MPTable read;
    read.setColorTable(QVector<QColor>(3, Qt::red));
    QDataStream in(bytes);
    read.readFromStream(in);
    QCOMPARE(read.getColorTable(), MPApplication::instance()->getDefaultColors());
}

void TestTableRecords::labelOptionsFollowCurrentStyle()
{
    // A reference into the settings shared by the whole application, so the changes below affect
    // any test that runs later until they are undone.
    LabelOptions &current = MPApplication::instance()->getMasterPlotSettings().labelOptions;
    const LabelOptions saved = current;
    const TableLabelOptions before;
    QCOMPARE(before.superScriptOffset, 0.44);
    QCOMPARE(before.subScriptOffset, 0.44);
    QCOMPARE(before.subSuperScaling, 0.7);
    QCOMPARE(before.altFontFamily, current.alternateFont);
    current.superscriptOffset = 0.3;
    current.subscriptOffset = 0.2;
    current.subSuperSize = 0.5;
    current.alternateFont = QStringLiteral("Courier");
    const TableLabelOptions after;
    // Restored before the comparisons because a failing QCOMPARE returns at once and would leave
    // the changed settings behind. It also shows that the values were copied when the object was
    // constructed: it still holds 0.3 after the settings have gone back.
    current = saved;
    QCOMPARE(after.superScriptOffset, 0.3);
    QCOMPARE(after.subScriptOffset, 0.2);
    QCOMPARE(after.subSuperScaling, 0.5);
    QCOMPARE(after.altFontFamily, QStringLiteral("Courier"));
}

void TestTableRecords::tableSize_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("expectedRows");
    QTest::addColumn<int>("expectedColumns");
    // Sizes are clamped to 0 to 64 rows and 0 to 16 columns, each on its own: -3 x 4 becomes 0 x
    // 4, which has no cells but still reports 4 columns.
    QTest::newRow("beyond the limits") << 100 << 20 << 64 << 16;
    QTest::newRow("negative rows") << -3 << 4 << 0 << 4;
    QTest::newRow("at the limits") << 64 << 16 << 64 << 16;
    QTest::newRow("small") << 3 << 2 << 3 << 2;
}

void TestTableRecords::tableSize()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, expectedRows);
    QFETCH(int, expectedColumns);
    MPTable table;
    // Text and a frame rectangle are set first so that the second setTableSize() has something to
    // discard; afterwards each cell must equal a default one and the rectangle must be null.
    table.setTableSize(1, 1, true);
    table.setCellText(0, 0, QStringLiteral("gone"));
    table.setFrameRect(QRectF(0, 0, 5, 5));
    table.setTableSize(rows, columns, true);
    QCOMPARE(table.getRows(), expectedRows);
    QCOMPARE(table.getColumns(), expectedColumns);
    QCOMPARE(table.getCellCount(), expectedRows * expectedColumns);
    QCOMPARE(table.getFrameRect(), QRectF());
    for (const MPTableCell &cell : table.getCells())
        QVERIFY(cell == MPTableCell());
}

void TestTableRecords::checkedAccess_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("index");
    // In the 3 x 4 table row and column are clamped separately, then index = row * 4 + column. (5,
    // 7) becomes (2, 3) and gives 11, (1, 9) becomes (1, 3) and gives 7, (-4, 2) becomes (0, 2)
    // and gives 2.
    QTest::newRow("past both ends") << 5 << 7 << 11;
    QTest::newRow("negative") << -1 << -1 << 0;
    QTest::newRow("column past the end") << 1 << 9 << 7;
    QTest::newRow("inside") << 2 << 1 << 9;
    QTest::newRow("negative row, inside column") << -4 << 2 << 2;
}

void TestTableRecords::checkedAccess()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, index);
    MPTable table;
    table.setTableSize(3, 4, true);
    // Each cell holds its own index as text, so the text that comes back tells which cell was
    // reached.
    for (int i = 0; i < 12; ++i)
        table.setCell(i / 4, i % 4, MPTableCellStyle(), QString::number(i));
    QCOMPARE(table.getCheckedIndex(row, column), index);
    QCOMPARE(table.getCheckedCell(row, column).text, QString::number(index));
    QCOMPARE(table.getCellText(row, column), QString::number(index));
    table.setCellText(row, column, QStringLiteral("new"));
    QCOMPARE(table.getCell(index / 4, index % 4).text, QStringLiteral("new"));

    // With no cells there is nothing to clamp to: reading gives a default cell, and writing is
    // ignored and does not create one.
    MPTable empty;
    QVERIFY(empty.getCheckedCell(row, column) == MPTableCell());
    empty.setCellText(row, column, QStringLiteral("x"));
    QCOMPARE(empty.getCellCount(), 0);
}

void TestTableRecords::defaultsByPosition()
{
    MPTable table;
    table.setTableSize(2, 2, true);
    for (int i = 0; i < 4; ++i)
        table.setCellText(i / 2, i % 2, QString::number(i));
    MPTableCellStyle a, b, c, d;
    // The text sizes 1 to 4 only tell the styles apart. In a 2 x 2 table each cell takes a
    // different one: corner, first row, first column, body. The texts must survive the change of
    // style.
    a.textSize = 1;
    b.textSize = 2;
    c.textSize = 3;
    d.textSize = 4;
    table.applyTableDefaults(MPTableDefaults(a, b, c, d, MPTableFrameStyle(6, 9)));
    QVERIFY(table.getCellStyle(0, 0) == a);
    QVERIFY(table.getCellStyle(0, 1) == b);
    QVERIFY(table.getCellStyle(1, 0) == c);
    QVERIFY(table.getCellStyle(1, 1) == d);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(table.getCellText(i / 2, i % 2), QString::number(i));
    QVERIFY(table.getFrameStyle() == MPTableFrameStyle(6, 9));
}

void TestTableRecords::reportedDefaults_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("no cells") << 0 << 0;
    QTest::newRow("one cell") << 1 << 1;
    QTest::newRow("two by two") << 2 << 2;
}

void TestTableRecords::reportedDefaults()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    MPTable table;
    table.setTableSize(rows, columns, true);
    // Cell i gets colour 10 + i, so a reported colour names its source cell. With 0 x 0 the body
    // never runs, which also keeps the division by columns from dividing by zero.
    for (int i = 0; i < rows * columns; ++i) {
        MPTableCellStyle style;
        style.textColor = 10 + i;
        table.setCell(i / columns, i % columns, style, QString());
    }
    table.setFrameStyle(MPTableFrameStyle(4, 2));
    const MPTableDefaults reported = table.getTableDefaults();
    QVERIFY(reported.frameStyle == MPTableFrameStyle(4, 2));
    const MPTableDefaults builtIn;
    // Each entry holds the cell index a style is taken from and the built-in colour to expect when
    // the table is empty.
    const int expected[4][2] = {{0, builtIn.topLeftCellStyle.textColor},
                                {1, builtIn.firstRowStyle.textColor},
                                {columns, builtIn.firstColumnStyle.textColor},
                                {columns + 1, builtIn.bodyCellStyle.textColor}};
    const MPTableCellStyle *got[] = {&reported.topLeftCellStyle, &reported.firstRowStyle,
                                     &reported.firstColumnStyle, &reported.bodyCellStyle};
    for (int i = 0; i < 4; ++i) {
        // An index past the last cell falls back to the last one. For 2 x 2 the indexes 0, 1, 2, 3
        // give colours 10 to 13; for 1 x 1 the indexes 0, 1, 1, 2 all become 0 and give 10. For an
        // empty table the index is -1 and is not used.
        const int index = std::min(expected[i][0], rows * columns - 1);
        QCOMPARE(got[i]->textColor, rows * columns == 0 ? expected[i][1] : 10 + index);
    }
}

void TestTableRecords::styleRecordCarriesOptions()
{
    MPTable table;
    // 2 x 3 has at least one cell for each of the four positions, so the record read back from the
    // cells can equal the one applied. In a single-row table the first column and body styles
    // would have no cell to be kept in.
    table.setTableSize(2, 3, true);
    MPTableOptions options;
    options.fixedColumnSize = true;
    options.minColumnSize = 20;
    MPTableCellStyle body;
    body.backgroundPattern = 5;
    MPTableDefaults defaults;
    defaults.bodyCellStyle = body;
    table.applyTableStyleRecord(MPTableStyleRec(defaults, options));
    QVERIFY(table.getTableOptions() == options);
    QVERIFY(table.getCellStyle(1, 2) == body);
    QVERIFY(table.getTableStyleRecord() == MPTableStyleRec(defaults, options));
}

void TestTableRecords::wholeTableSetters()
{
    MPTable table;
    table.setTableSize(2, 3, true);
    table.applyTableDefaults(MPTableDefaults());
    table.setTextFont(QStringLiteral("Courier"));
    table.setTextSize(20);
    table.setTextStyle(3);
    table.setTextColor(5);
    table.setTextAlignment(1);
    for (const MPTableCell &cell : table.getCells()) {
        QCOMPARE(cell.style.textFont, QStringLiteral("Courier"));
        QCOMPARE(cell.style.textSize, 20);
        QCOMPARE(cell.style.textStyle, 3);
        QCOMPARE(cell.style.textColor, 5);
        QCOMPARE(cell.style.textAlignment, 1);
    }
    // Lines stay as the defaults gave them.
    QCOMPARE(table.getCellStyle(0, 0).hLineStyle, 4);
}

void TestTableRecords::curveFitFlags()
{
    MPTable table;
    // Bit 1 is the curve fit flag and bit 2 the old one. Setting the second gives 1 + 2 = 3,
    // clearing the first leaves 2, so neither setter may overwrite the whole value. clearTable()
    // resets both.
    table.setFlags(1);
    table.setCurveFitTableOld(true);
    QCOMPARE(table.getFlags(), quint16(3));
    QVERIFY(table.isCurveFitTable());
    table.setCurveFitTable(false);
    QCOMPARE(table.getFlags(), quint16(2));
    QVERIFY(table.isCurveFitTableOld());
    table.setTableSize(1, 1, true);
    table.clearTable();
    QCOMPARE(table.getFlags(), quint16(0));
    QVERIFY(table.isEmpty());
}

void TestTableRecords::fontListInFirstOrder()
{
    MPTable table;
    table.setTableSize(1, 3, true);
    // The repeated family must be listed once, at the place where it first occurs.
    const char *families[] = {"Arial", "Symbol", "Arial"};
    for (int i = 0; i < 3; ++i) {
        MPTableCellStyle style;
        style.textFont = QLatin1String(families[i]);
        table.setCell(0, i, style, QString());
    }
    QCOMPARE(table.getFontList(), QStringList({QStringLiteral("Arial"), QStringLiteral("Symbol")}));
}

void TestTableRecords::frameThickness_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("thickness");
    // Pairs of frame style and thickness. Only styles 2, 3, 4 and 6 have one; the others listed,
    // including the negative style, give 0.
    const int cases[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 0}, {6, 3}, {7, 0}, {-1, 0}};
    for (const auto &c : cases)
        QTest::newRow(qPrintable(QString::number(c[0]))) << c[0] << c[1];
}

void TestTableRecords::frameThickness()
{
    QFETCH(int, style);
    MPTable table;
    table.setFrameStyle(MPTableFrameStyle(style, 7));
    QTEST(table.getFrameThickness(), "thickness");
}

// The moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file and
// not in a header.
MP_TEST_MAIN(TestTableRecords)
#include "tst_tablerecords.moc"
