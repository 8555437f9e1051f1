/*
 * Checks that old table and label records keep their exact byte layout, convert to and from
 * MPTable and PlotLabel, and cope with damaged input. Most tests build a sample table or label,
 * write it as a record through bytesOf or getTableArray, and either compare the bytes with hex
 * literals or read them back and compare the resulting object. Others start from handwritten
 * bytes, to reach older layouts and values the writers do not produce. The font list from fonts()
 * has to be the same on the writing and the reading side, since records refer to families by
 * number. Tests that draw, or that change the default codec, also depend on the running
 * MPApplication.
 */
#include "core/TextCodecList.h"
#include "legacy/OldLabelRecords.h"
#include "legacy/OldTableRecords.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/PListObject.h"
#include "plot/objects/PlotLabel.h"
#include "richtext/MPStyleRun.h"
#include "richtext/MPTable.h"
#include "richtext/TableStyles.h"
#include "shell/MPApplication.h"
#include "support/MPTestMain.h"

#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QtTest>

// Qt Test runs the slots in declaration order, and a slot ending in _data supplies the rows for
// the slot of the same name. The slots down to colourBeyondThePalette deal with table records, the
// ones after it with label records and order list entries.
class tst_OldRecords : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cellBytes_data();
    void cellBytes();
    void emptyTableBlock();
    void olderCells_data();
    void olderCells();
    void cellConversion_data();
    void cellConversion();
    void optionFlags();
    void damagedBlocks_data();
    void damagedBlocks();
    void frameColourCodes_data();
    void frameColourCodes();
    void tableRoundTrip();
    void tableTextsInTheDefaultCodec_data();
    void tableTextsInTheDefaultCodec();
    void colourBeyondThePalette();

    void labelBytes_data();
    void labelBytes();
    void littleEndianFields();
    void orderListEntry();
    void fixedLabels_data();
    void fixedLabels();
    void labelIds_data();
    void labelIds();
    void runByteCount();
    void runColourBeyondThePalette();
    void labelRoundTrip_data();
    void labelRoundTrip();
    void lowResolutionPosition();
    void damagedLengths_data();
    void damagedLengths();
    void everyPrefixFails();
};

namespace
{

// fromHex skips characters that are not hex digits, so the literals in the tests can use spaces to
// mark field borders.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The stream keeps QDataStream's default big-endian order, so a little-endian field in the result
// comes from the record's own operator.
template <typename Record> QByteArray bytesOf(const Record &record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << record;
    return bytes;
}

// Returns the record even when the read failed. A caller that wants to tell a full read from a
// short one has to pass status.
template <typename Record> Record readOf(const QByteArray &bytes, QDataStream::Status *status = nullptr)
{
    Record record;
    QDataStream in(bytes);
    in >> record;
    if (status)
        *status = in.status();
    return record;
}

// The 17 bytes that come before the text of a default cell. With the length byte of an empty text
// this makes 18 bytes, the step between the offsets in emptyTableBlock.
const QByteArray defaultCellFixed = hex("0000000C00000702070307030702000000");

// The position in this list matters: label runs store 40 plus the index, so Times is 40 (0x28) and
// Courier 41 (0x29). Reordering the names breaks the expected bytes in the label tests.
OldMPFontList fonts()
{
    OldMPFontList list;
    list.addFontListItem(QVector<QString>{QStringLiteral("Times"), QStringLiteral("Courier"), QStringLiteral("Symbol")});
    return list;
}

// h, v and fill are packed as in the record, colour in the high byte and style or pattern in the
// low byte. For example h = 0x4705 gives line style 5 and line colour 71.
MPTableCellStyle cellStyle(const QString &family, int size, int style, int color, int align, int h, int v, int fill)
{
    MPTableCellStyle s;
    s.textFont = family;
    s.textSize = size;
    s.textStyle = style;
    s.textColor = color;
    s.textAlignment = align;
    s.hLineStyle = h & 0xFF;
    s.hLineColor = h >> 8;
    s.vLineStyle = v & 0xFF;
    s.vLineColor = v >> 8;
    s.backgroundPattern = fill & 0xFF;
    s.backgroundColor = fill >> 8;
    return s;
}

// The cells cover the edges of the format: odd and even text lengths, an empty text, a line end,
// colour and style bytes of 255, and a text longer than its length byte can count.
MPTable sampleTable()
{
    MPTable table;
    table.setTableSize(2, 3, true);
    table.setFrameStyle(MPTableFrameStyle(4, 9));
    MPTableOptions options;
    options.packRows = true;
    options.minRowSize = 14;
    options.minColumnSize = 30;
    table.setTableOptions(options);
    table.setFlags(1);
    table.setCell(0, 0, cellStyle("Times", 12, 1, 2, 1, 0x0101, 0x0203, 0x0402), QStringLiteral("abc"));
    table.setCell(0, 1, cellStyle("Courier", 9, 6, 71, 3, 0x4705, 0x0000, 0x0510), QStringLiteral("two\nlines"));
    table.setCell(0, 2, cellStyle("Symbol", 24, 7, 0, 2, 0x0703, 0x0703, 0x0702), QString());
    table.setCell(1, 0, cellStyle("Times", 1, 0, 255, 255, 0xFFFF, 0x0001, 0xFF00), QStringLiteral("x"));
    // 300 characters do not fit a one-byte length, so this cell comes back with 255 of them;
    // tableRoundTrip allows for that.
    table.setCell(1, 1, cellStyle("Courier", 72, 2, 7, 0, 0x0102, 0x0304, 0x0506), QString(300, QLatin1Char('w')));
    table.setCell(1, 2, cellStyle("Times", 10, 4, 3, 2, 0x0201, 0x0102, 0x0000), QStringLiteral("ab"));
    return table;
}

// Adds one style run for each entry of starts, each different from the others. Run 3, for
// instance, is Times (3 % 3 = 0), colour 15, 12 points, bold and italic, because the bits of i
// select bold, italic and underline. The families are those of fonts(), so a record can name them
// by list position.
PlotLabel sampleLabel(const QString &text, short id, QVector<int> starts)
{
    PlotLabel label;
    const QStringList families{"Times", "Courier", "Symbol"};
    for (int i = 0; i < starts.size(); ++i) {
        MPStyleRun run(QFont(families.at(i % 3)), short(i * 5 % 72), starts.at(i));
        run.setPointSize(9 + i);
        run.setBold(i & 1);
        run.setItalic(i & 2);
        run.setUnderline(i & 4);
        label.label.addRun(run);
    }
    label.label.addText(text);
    label.flags = 4;
    label.rotation = 2;
    label.justification = 1;
    label.kind = PlotLabel::TitleKind;
    label.labelId = id;
    label.position = QPointF(120, -35);
    label.opaque = true;
    return label;
}

} // namespace

// Writes seed files only when MP_FUZZ_SEED_DIR is set, so an ordinary run leaves nothing on disk.
// A failure here matters more than in other slots, because Qt Test skips the remaining tests when
// initTestCase fails.
void tst_OldRecords::initTestCase()
{
    // The fuzz corpus starts from these records, each after its reader byte.
    const QString seeds = qEnvironmentVariable("MP_FUZZ_SEED_DIR");
    if (seeds.isEmpty())
        return;
    const QByteArray block = Carbon_MPTable(Carbon_Point(3, 4), sampleTable(), fonts(), TableLabelOptions()).getTableArray();
    const PlotLabel label = sampleLabel(QStringLiteral("seed\rtext"), 3, {0, 2});
    // The position in this vector equals the leading byte and the number in the file name. The
    // same table block is stored under 0 and 1, so it reaches two readers.
    const QVector<QByteArray> records{
        QByteArray(1, char(0)) + block,
        QByteArray(1, char(1)) + block,
        QByteArray(1, char(2)) + bytesOf(Carbon_OLDMPLabel1()),
        QByteArray(1, char(3)) + bytesOf(Carbon_OLDMPLabel2()),
        QByteArray(1, char(4)) + bytesOf(Carbon_OLDMPLabel3(nullptr, label, fonts())),
        QByteArray(1, char(5)) + bytesOf(Carbon_OLDMPLabel(nullptr, label, fonts())),
        QByteArray(1, char(6)) + bytesOf(fonts()),
    };
    for (int i = 0; i < records.size(); ++i) {
        QFile file(QDir(seeds).filePath(QStringLiteral("records-%1").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(records.at(i));
    }
}

// The text is a length byte followed by the characters, with a zero pad when the length is odd.
// The pad keeps the whole cell even: 17 + 1 + 3 = 21 bytes for "abc" becomes 22, while "ab" needs
// 20 and gets none.
void tst_OldRecords::cellBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("empty") << QByteArray() << hex("00");
    QTest::newRow("odd length, a pad") << QByteArray("abc") << hex("0361626300");
    QTest::newRow("even length, no pad") << QByteArray("ab") << hex("026162");
}

void tst_OldRecords::cellBytes()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, tail);
    Carbon_ETbCell cell;
    cell.text = text;
    const QByteArray bytes = bytesOf(cell);
    QCOMPARE(bytes.toHex(), (defaultCellFixed + tail).toHex());
    // The computed size has to include the pad byte, or it would differ from what the stream
    // operator writes.
    QCOMPARE(cell.getSizeOf(), bytes.size());
    QDataStream::Status status;
    const Carbon_ETbCell read = readOf<Carbon_ETbCell>(bytes, &status);
    QCOMPARE(status, QDataStream::Ok);
    QCOMPARE(read.text, text);
    // Writing the read cell again catches a field that is lost in reading but not compared by name
    // here.
    QCOMPARE(bytesOf(read), bytes);
}

// Fixes the block layout: 36 header bytes, then rows * columns + 1 two-byte offsets, then the
// cells. The sizes are set directly on the record, so cells has to be resized to 2 * 3 = 6 to
// match.
void tst_OldRecords::emptyTableBlock()
{
    Carbon_MPTable table;
    table.rows = 2;
    table.columns = 3;
    table.cells.resize(6);
    const QByteArray block = table.getTableArray();
    // 36 header bytes + 7 * 2 offset bytes + 6 * 18 cell bytes = 158.
    QCOMPARE(block.size(), 158);
    // Offsets count from the start of the block. The first is 0x32 = 50, just past the offset
    // table, each next one is 18 higher, and the extra seventh one, 0x9E = 158, marks the end of
    // the block.
    QCOMPARE(block.mid(36, 14).toHex(), hex("0032 0044 0056 0068 007A 008C 009E").toHex());
    QCOMPARE(block.left(36).toHex(), hex("0000000000000000 0002 0003 0002 0007 00000000 0000 00000000 0000 0000 "
                                         "00000000 0000")
                                         .toHex());
    const Carbon_MPTable read(block, false);
    QCOMPARE(read.rows, qint16(2));
    QCOMPARE(read.cells.size(), 6);
}

// Older cells have 15 fixed bytes instead of 17, because a line takes one byte, not two. The high
// half of that byte is a colour code and the low half the style: 0x31 is code 3 with style 1,
// which reads as 0x0401 once the code is converted to colour 4.
void tst_OldRecords::olderCells_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("textColor");
    QTest::addColumn<int>("hLine");
    QTest::addColumn<int>("size");
    QTest::newRow("colour code 4, line byte 0x31") << hex("0001000A0000 04 02 31 00 00 00 05 06 07 016100") << 0
                                                    << 0x0401 << 10;
    QTest::newRow("colour code 9, line byte 0x01") << hex("0001000A0000 09 02 01 00 00 00 05 06 07 016100") << 7
                                                    << 0x0701 << 10;
    // Codes 8 and 9 both read as colour 7, and so does line code 0. Sizes of zero or below are
    // raised to 1.
    QTest::newRow("size 0") << hex("000100000000 08 02 81 00 00 00 05 06 07 016100") << 7 << 0x0701 << 1;
    QTest::newRow("size -3") << hex("0001FFFD0000 01 02 21 00 00 00 05 06 07 016100") << 2 << 0x0101 << 1;
}

void tst_OldRecords::olderCells()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, textColor);
    QFETCH(int, hLine);
    QFETCH(int, size);
    Carbon_ETbCell cell;
    QDataStream in(bytes);
    cell.readOldETbCellFromStream(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    // Being at the end shows that the pad after the one-character text was consumed. In a block, a
    // pad left unread would shift whatever is read next.
    QVERIFY(in.atEnd());
    QCOMPARE(int(cell.textStyle.textColor), textColor);
    QCOMPARE(int(cell.hLine), hLine);
    QCOMPARE(int(cell.textStyle.textSize), size);
    QCOMPARE(int(cell.dimension1), 5);
    QCOMPARE(int(cell.spare), 0);
    QCOMPARE(cell.text, QByteArray("a"));
}

// Rows give raw cells in the newer layout and the values expected after conversion. In a line word
// the high byte is the colour and the low byte the style, so 0x0503 gives colour 5 and style 3.
void tst_OldRecords::cellConversion_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("hLineColor");
    QTest::addColumn<int>("hLineStyle");
    QTest::addColumn<int>("textColor");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("hLine 0x0503") << hex("0000000C0000 07 02 0503 0703 0702 000000 00") << 5 << 3 << 7 << 12 << "";
    // The colour byte is taken as unsigned: 0xFF must arrive as 255, not as -1.
    QTest::newRow("text colour -1 is 255") << hex("0000000C0000 FF 02 0703 0703 0702 000000 00") << 7 << 3 << 255
                                           << 12 << "";
    QTest::newRow("size 0 reads as 1") << hex("000000000000 07 02 0703 0703 0702 000000 00") << 7 << 3 << 7 << 1 << "";
    QTest::newRow("size -3 reads as 1") << hex("0000FFFD0000 07 02 0703 0703 0702 000000 00") << 7 << 3 << 7 << 1
                                        << "";
    QTest::newRow("lone CR") << hex("0000000C0000 07 02 0703 0703 0702 000000 03610D6200") << 7 << 3 << 7 << 12
                             << "a\nb";
}

// Goes through both steps, stream to record and record to MPTableCell, so it does not matter to
// the test which of them clamps the size or turns a carriage return into a line feed.
void tst_OldRecords::cellConversion()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, hLineColor);
    QFETCH(int, hLineStyle);
    QFETCH(int, textColor);
    QFETCH(int, size);
    QFETCH(QString, text);
    QDataStream::Status status;
    const MPTableCell cell = readOf<Carbon_ETbCell>(bytes, &status).getTableCell(fonts());
    QCOMPARE(status, QDataStream::Ok);
    QCOMPARE(cell.style.hLineColor, hLineColor);
    QCOMPARE(cell.style.hLineStyle, hLineStyle);
    QCOMPARE(cell.style.textColor, textColor);
    QCOMPARE(cell.style.textSize, size);
    QCOMPARE(cell.text, text);
}

// Only fixedColumnSize is set before writing, and the option word is 8. Reading 8 back gives both
// fixed sizes, so a table does not keep the two apart through this record.
void tst_OldRecords::optionFlags()
{
    MPTable table;
    table.setTableSize(1, 1, true);
    MPTableOptions options;
    options.fixedColumnSize = true;
    table.setTableOptions(options);
    const Carbon_MPTable record(Carbon_Point(), table, fonts(), TableLabelOptions());
    QCOMPARE(record.optionFlags, qint16(8));
    const MPTable read = Carbon_MPTable(record.getTableArray(), false).getMPTable(fonts());
    QVERIFY(read.getTableOptions().fixedColumnSize);
    QVERIFY(read.getTableOptions().fixedRowSize);
}

// Each row spoils a valid block in one way. The row count is the big-endian word at byte 8 and the
// column count the one at byte 10, so the edits below change their high bytes only.
void tst_OldRecords::damagedBlocks_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<bool>("older");
    const QByteArray whole = Carbon_MPTable(Carbon_Point(3, 4), sampleTable(), fonts(), TableLabelOptions()).getTableArray();
    QTest::newRow("cut inside the cells") << whole.left(whole.size() - 5) << false;
    // 40 bytes hold the 36-byte header and just two of the seven offsets.
    QTest::newRow("cut inside the offsets") << whole.left(40) << false;
    QByteArray huge = whole;
    // The counts become 0x7F02 = 32514 and 0x7F03 = 32515, over a thousand million cells. The
    // reader has to compare this with the bytes at hand before it sizes anything.
    huge[8] = char(0x7F);
    huge[10] = char(0x7F);
    QTest::newRow("more cells than its bytes") << huge << false;
    QTest::newRow("more cells than its bytes, older") << huge << true;
    QByteArray negative = whole;
    // The counts become -254 and -253, whose product is a positive 64262. A check of the product
    // alone would let this pass as a plain cell count, so the signs have to be looked at too.
    negative[8] = char(0xFF);
    negative[10] = char(0xFF);
    QTest::newRow("negative counts") << negative << false;
    QByteArray oneNegative = whole;
    oneNegative[8] = char(0xFF);
    QTest::newRow("one negative count") << oneNegative << false;
}

// A damaged block gives an entirely empty table: the counts go back to zero together with the
// cells, so code looping over rows and columns never indexes an empty cells vector.
void tst_OldRecords::damagedBlocks()
{
    QFETCH(QByteArray, block);
    QFETCH(bool, older);
    const Carbon_MPTable table(block, older);
    QCOMPARE(table.rows, qint16(0));
    QCOMPARE(table.columns, qint16(0));
    QVERIFY(table.cells.isEmpty());
    QVERIFY(table.getMPTable(fonts()).isEmpty());
}

void tst_OldRecords::frameColourCodes_data()
{
    QTest::addColumn<bool>("older");
    QTest::addColumn<int>("colour");
    QTest::newRow("older layout converts") << true << 3;
    QTest::newRow("newer layout keeps") << false << 5;
}

// The same bytes are read both ways, and only the older layout converts the frame colour code, 5
// to 3. The block has no cells, so its single offset is 0x26 = 38, the end of the 36-byte header
// plus the offset itself.
void tst_OldRecords::frameColourCodes()
{
    QFETCH(bool, older);
    QFETCH(int, colour);
    const QByteArray block = hex("0000000000000000 0000 0000 0002 0005 00000000 0000 00000000 0000 0000 00000000 0000 "
                                 "0026");
    const Carbon_MPTable table(block, older);
    QCOMPARE(int(table.frame.frameColor), colour);
    QCOMPARE(table.getMPTable(fonts()).getFrameStyle().frameColor, colour);
}

// Each text gives different bytes in its codec than in UTF-8, so a conversion that ignores the
// default codec shows up in the block.
void tst_OldRecords::tableTextsInTheDefaultCodec_data()
{
    QTest::addColumn<QString>("codecName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("KOI8-R") << "KOI8-R" << QString::fromUtf8("\xd0\x94\xd0\xb0") << QByteArray("\xe4\xc1");
    QTest::newRow("EUC-JP, two bytes a character")
        << "EUC-JP" << QString::fromUtf8("\xe3\x81\x82") << QByteArray("\xa4\xa2");
    QTest::newRow("ISO-8859-1") << "ISO-8859-1" << QString::fromUtf8("\xc3\xa9") << QByteArray("\xe9");
}

// Writes and reads a table while another default codec is set. Each cell gets a digit from 2 * r +
// c, which tells the four cells apart and shows a mix-up of rows and columns.
void tst_OldRecords::tableTextsInTheDefaultCodec()
{
    QFETCH(QString, codecName);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    TextCodecList *codecs = MPApplication::instance()->getTextCodecList();
    QVERIFY(codecs);
    const int codec = codecs->getIndexFromCodecName(codecName);
    QVERIFY2(codec >= 0, qPrintable(codecName));
    const int before = codecs->getDefaultMPIndex();
    codecs->setDefaultMPCodec(codec);
    // The default codec belongs to the application and outlives this test. A failing QCOMPARE
    // returns early, so the old index is restored by a guard rather than by a last statement.
    const auto restore = qScopeGuard([&] { codecs->setDefaultMPCodec(before); });
    MPTable table;
    table.setTableSize(2, 2, true);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            MPTableCell cell = table.getCell(r, c);
            cell.text = text + QString::number(2 * r + c);
            table.setCell(r, c, cell);
        }
    const Carbon_MPTable record(Carbon_Point(), table, fonts(), TableLabelOptions());
    const QByteArray block = record.getTableArray();
    // The length byte counts encoded bytes, not characters. The EUC-JP text has one character and
    // one digit but needs a length of 3.
    for (int i = 0; i < 4; ++i)
        QVERIFY2(block.contains(char(bytes.size() + 1) + bytes + QByteArray::number(i)), qPrintable(QString::number(i)));
    const MPTable read = Carbon_MPTable(block, false).getMPTable(fonts());
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            QCOMPARE(read.getCell(r, c).text, text + QString::number(2 * r + c));
}

// Writes a full table, parses it, writes it again and converts it back. The second block must
// equal the first byte for byte, so parsing may not drop or normalise anything.
void tst_OldRecords::tableRoundTrip()
{
    const MPTable table = sampleTable();
    MPTable dimensioned = table;
    MPTableCell cell = dimensioned.getCell(0, 1);
    // The sizes go into a copy, while the loop below compares with the table that lacks them. That
    // works only as long as cell equality leaves width and height out, which is why they are
    // checked separately at the end.
    cell.cellWidth = 200;
    cell.cellHeight = 17;
    dimensioned.setCell(0, 1, cell);
    const Carbon_MPTable record(Carbon_Point(3, 4), dimensioned, fonts(), TableLabelOptions());
    QVERIFY(record.frameRect.right > record.frameRect.left);
    const QByteArray block = record.getTableArray();
    const Carbon_MPTable parsed(block, false);
    QCOMPARE(parsed.getTableArray(), block);
    QCOMPARE(parsed.origin, Carbon_Point(3, 4));
    const MPTable read = parsed.getMPTable(fonts());
    QCOMPARE(read.getRows(), 2);
    QCOMPARE(read.getColumns(), 3);
    QCOMPARE(read.getFrameStyle(), table.getFrameStyle());
    QCOMPARE(read.getTableOptions(), table.getTableOptions());
    QCOMPARE(read.getFlags(), table.getFlags());
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            MPTableCell expected = table.getCell(r, c);
            // Texts are cut to 255 bytes.
            expected.text.truncate(255);
            QVERIFY2(read.getCell(r, c) == expected, qPrintable(QStringLiteral("cell %1, %2").arg(r).arg(c)));
        }
    }
    QCOMPARE(read.getCell(0, 1).cellWidth, 200);
    QCOMPARE(read.getCell(0, 1).cellHeight, 17);
}

void tst_OldRecords::colourBeyondThePalette()
{
    // Colour bytes run to 255; the palette lookup clamps them when the cell draws.
    MPTable table;
    table.setTableSize(1, 1, true);
    // 0xC801 packs pattern 1 with background colour 0xC8 = 200, the same number as the text
    // colour.
    table.setCell(0, 0, cellStyle("Times", 24, 0, 200, 2, 0x0703, 0x0703, 0xC801), QStringLiteral("MM"));
    const MPTable read =
        Carbon_MPTable(Carbon_MPTable(Carbon_Point(), table, fonts(), TableLabelOptions()).getTableArray(), false)
            .getMPTable(fonts());
    QCOMPARE(read.getCell(0, 0).style.textColor, 200);
    QCOMPARE(read.getCell(0, 0).style.backgroundColor, 200);
    MPTable drawn = read;
    QVector<QColor> colours = read.getColorTable();
    // Magenta occurs nowhere else on the white image, so a magenta pixel proves that colour 200
    // was drawn with the last palette entry. last() needs a palette that is not empty.
    colours.last() = QColor(Qt::magenta);
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    drawn.drawTable(&p, colours, QPointF(10, 10), TableLabelOptions(), 72.0, 1.0, true);
    p.end();
    const QColor last = colours.last();
    int lastColour = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lastColour += image.pixelColor(x, y) == last ? 1 : 0;
    QVERIFY(lastColour > 0);
}

// A label with flags 1 is written as its 34 fixed bytes only. Otherwise a four-byte text length,
// the text, a four-byte run size in bytes and the runs follow.
void tst_OldRecords::labelBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");
    PlotLabel empty;
    empty.flags = 1;
    const QByteArray emptyBytes = bytesOf(Carbon_OLDMPLabel3(nullptr, empty, fonts()));
    QTest::newRow("empty form three") << emptyBytes
                                      << hex("0000000000000000 0000 0000 0000 0000 0000 00 00 0030 0000 0001 "
                                             "00000000 00000000");
    PlotLabel two = sampleLabel(QStringLiteral("hello"), 7, {0, 2});
    two.flags = 0;
    two.opaque = false;
    // A point is stored vertical first: 0xFFDD0078 is y = -35, x = 120, and without a plot both
    // positions are equal. The runs take 0x14 = 20 bytes, ten each. The second reads as start 2,
    // font 41, style 1 for bold, size 10, colour 5.
    QTest::newRow("five bytes, two runs")
        << bytesOf(Carbon_OLDMPLabel3(nullptr, two, fonts()))
        << hex("0000000000000000 0005 0002 0002 0001 0008 07 00 0030 0000 0000 FFDD0078 FFDD0078 00000005") + "hello"
               + hex("00000014 0000 0028 0000 0009 0000  0002 0029 0001 000A 0005");
}

void tst_OldRecords::labelBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes.toHex(), expected.toHex());
}

// In the latest label form rotation and position are little-endian, while fields around them stay
// big-endian. Rotation 1 is stored as 01 00, and the point (4, 3) as 03 00 04 00, but the id at
// byte 18 is 00 01.
void tst_OldRecords::littleEndianFields()
{
    PlotLabel label = sampleLabel(QStringLiteral("x"), 1, {0});
    label.rotation = 1;
    label.position = QPointF(4, 3);
    label.bubbleSize = 9;
    const QByteArray bytes = bytesOf(Carbon_OLDMPLabel(nullptr, label, fonts()));
    QCOMPARE(bytes.mid(12, 2).toHex(), QByteArray("0100"));
    QCOMPARE(bytes.mid(28, 4).toHex(), QByteArray("03000400"));
    QCOMPARE(bytes.mid(18, 2).toHex(), QByteArray("0001"));
    QCOMPARE(bytes.mid(26, 2).toHex(), QByteArray("0009"));
    QDataStream in(bytes);
    Carbon_OLDMPLabel read;
    in >> read;
    // The reader has to leave the stream big-endian, or whatever the caller reads next from it
    // would come out swapped.
    QCOMPARE(in.byteOrder(), QDataStream::BigEndian);
    QCOMPARE(read.rotation, qint16(1));
    QCOMPARE(read.position, Carbon_Point(4, 3));
}

// Flags and kind take one byte each in an order list entry, so flags 0x0106 are written as 06 and
// come back as 6. The index and the two links keep 16 bits, with -1 stored as FFFF.
void tst_OldRecords::orderListEntry()
{
    const Carbon_OBList entry(PListObject(0x0106, 2, 5, -1, -1));
    const QByteArray bytes = bytesOf(entry);
    QCOMPARE(bytes.toHex(), QByteArray("06020005ffffffff"));
    const PListObject read = readOf<Carbon_OBList>(bytes).getListObject();
    QCOMPARE(read.flags, short(6));
    QCOMPARE(read.kind, short(2));
    QCOMPARE(read.index, short(5));
    QCOMPARE(read.next, short(-1));
    QCOMPARE(read.prev, short(-1));
    // The kind byte is unsigned: 0x81 reads as 129, not as -127.
    QCOMPARE(readOf<Carbon_OBList>(hex("FE81000000000000")).getListObject().kind, short(0x81));
}

// The two oldest forms hold one style for the whole text. The rows vary the colour word, the size
// and the text, and the expected colour depends on the way the record is converted.
void tst_OldRecords::fixedLabels_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("colourWord");
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("read");
    // form 1: the first form; 2: the second through the font list; 3: the second with a family.
    QTest::newRow("empty second form") << 2 << 1 << 12 << 5 << -1 << 0 << QByteArray("ignored") << QString();
    QTest::newRow("first form, size 0, colour 205") << 1 << 0 << 0 << 205 << 2 << 1 << QByteArray("a") << "a";
    QTest::newRow("second form, 409 with a family") << 3 << 0 << 12 << 409 << 1 << 12 << QByteArray("b") << "b";
    // Colour word 5 stays 5 when converted through the font list, but becomes 7 in the next row,
    // where a family is given. The two conversions must not share their colour handling.
    QTest::newRow("second form, 5 through the list") << 2 << 0 << 12 << 5 << 5 << 12 << QByteArray("c") << "c";
    QTest::newRow("second form, 5 with a family") << 3 << 0 << 12 << 5 << 7 << 12 << QByteArray("c") << "c";
    QTest::newRow("lone CR line ends") << 1 << 0 << 10 << 33 << 7 << 10 << QByteArray("one\rtwo\r") << "one\ntwo\n";
    QTest::newRow("length past the field") << 1 << 0 << 10 << 33 << 7 << 10 << QByteArray(70, 'z')
                                           << QString(59, QLatin1Char('z'));
}

// Builds the record by hand, since a length byte larger than the field is one of the cases. The
// fields after the text are the same in both forms apart from the font word.
void tst_OldRecords::fixedLabels()
{
    QFETCH(int, form);
    QFETCH(int, flags);
    QFETCH(int, size);
    QFETCH(int, colourWord);
    QFETCH(int, colour);
    QFETCH(int, pointSize);
    QFETCH(QByteArray, text);
    QFETCH(QString, read);
    // The text field is written by hand: its length byte may claim more than the field holds.
    const int field = form == 1 ? 60 : 226;
    QByteArray bytes(field, '\0');
    bytes[0] = char(text.size());
    // Replaces as many bytes as it inserts, so the field keeps its size. For 70 characters the
    // length byte says 70 but 59 are stored, and the reader must stop at 59.
    bytes.replace(1, std::min(text.size(), field - 1), text.left(field - 1));
    QDataStream out(&bytes, QIODevice::Append);
    // Twelve words, two bytes and two more words make 30 bytes, which gives records of 90 and 256
    // bytes. The first two words are y then x, the word 3 is the style for bold and italic, and
    // the byte -3 is the label id.
    out << qint16(-5) << qint16(6) << qint16(0) << qint16(0) << qint16(flags) << qint16(1) << qint16(2)
        << qint16(form == 1 ? 0 : 41) << qint16(3) << qint16(size) << qint16(4) << qint16(colourWord) << qint8(-3)
        << qint8(0) << qint16(0) << qint16(1);
    QCOMPARE(bytes.size(), form == 1 ? 90 : 256);
    PlotLabel label;
    QDataStream::Status status;
    if (form == 1) {
        label = readOf<Carbon_OLDMPLabel1>(bytes, &status).getPlotLabel(QStringLiteral("Courier"));
    } else {
        const Carbon_OLDMPLabel2 record = readOf<Carbon_OLDMPLabel2>(bytes, &status);
        // Font 41 leads to Courier, the second entry of fonts(). The LTV12 conversion gets the
        // family as an argument instead, so both should end with the same family.
        label = form == 2 ? record.getPlotLabel(fonts()) : record.getPlotLabelLTV12(QStringLiteral("Courier"));
    }
    QCOMPARE(status, QDataStream::Ok);
    if (flags & 1) {
        // Flag 1 marks an empty label: the stored text, position and style are dropped, and a
        // default label comes back.
        QVERIFY(label == PlotLabel());
        return;
    }
    QCOMPARE(label.label.getText(), read);
    QCOMPARE(label.label.getStyleRuns().size(), 1);
    const MPStyleRun &run = label.label.getStyleRuns().first();
    QCOMPARE(int(run.getColor()), colour);
    QCOMPARE(run.getPointSize(), pointSize);
    QCOMPARE(run.getFamily(), QStringLiteral("Courier"));
    QVERIFY(run.isBold() && run.isItalic() && !run.isUnderline());
    QCOMPARE(label.flags, short(0));
    QCOMPARE(label.rotation, short(1));
    QCOMPARE(label.justification, short(2));
    QCOMPARE(label.kind, short(4));
    QCOMPARE(label.labelId, short(-3));
    QCOMPARE(label.position, QPointF(6, -5));
    QVERIFY(label.opaque);
}

// Form three has one byte for the id, the latest form two. An id that does not fit the byte
// becomes -128, not its clamped or wrapped value: 200 would otherwise turn into 127 or -56.
void tst_OldRecords::labelIds_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("third");
    QTest::addColumn<int>("latest");
    QTest::newRow("200") << 200 << -128 << 200;
    QTest::newRow("-127") << -127 << -127 << -127;
    QTest::newRow("127") << 127 << 127 << 127;
    QTest::newRow("-32768") << -32768 << -128 << -32768;
}

void tst_OldRecords::labelIds()
{
    QFETCH(int, id);
    QFETCH(int, third);
    QFETCH(int, latest);
    const PlotLabel label = sampleLabel(QStringLiteral("id"), short(id), {0});
    const QByteArray bytes = bytesOf(Carbon_OLDMPLabel3(nullptr, label, fonts()));
    QCOMPARE(int(qint8(bytes.at(18))), third);
    QCOMPARE(int(readOf<Carbon_OLDMPLabel3>(bytes).getPlotLabel(fonts()).labelId), third);
    QCOMPARE(int(readOf<Carbon_OLDMPLabel>(bytesOf(Carbon_OLDMPLabel(nullptr, label, fonts())))
                     .getPlotLabel(fonts())
                     .labelId),
             latest);
}

// The byte patched below is the last one of the big-endian run size: 34 fixed bytes, 4 for the
// text length, 6 for the text, then offset 3. Three runs take 30 bytes; with 25 the reader keeps
// 25 / 10 = 2 runs, ignores the rest and sets runCount to match, although the header still says 3.
void tst_OldRecords::runByteCount()
{
    PlotLabel label = sampleLabel(QStringLiteral("abcdef"), 0, {0, 2, 4});
    label.flags = 0;
    QByteArray bytes = bytesOf(Carbon_OLDMPLabel3(nullptr, label, fonts()));
    // The byte count says 25: two whole runs.
    bytes[34 + 4 + 6 + 3] = char(25);
    QDataStream in(bytes);
    Carbon_OLDMPLabel3 read;
    in >> read;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(read.runs.size(), 2);
    QCOMPARE(read.runCount, qint16(2));
    QCOMPARE(read.getPlotLabel(fonts()).label.getStyleRuns().size(), 2);
}

void tst_OldRecords::runColourBeyondThePalette()
{
    // A run's colour byte may name an entry past the palette; drawing clamps it to the last.
    QByteArray bytes = hex("0000000000000000 0002 0001 0000 0000 0000 00 00 0030 0000 0000 00100010 00100010 "
                           "00000002 4D4D 0000000A 0000 0028 0000 0030 00C8");
    QDataStream::Status status;
    const PlotLabel label = readOf<Carbon_OLDMPLabel3>(bytes, &status).getPlotLabel(fonts());
    QCOMPARE(status, QDataStream::Ok);
    QCOMPARE(label.label.getStyleRuns().size(), 1);
    QCOMPARE(int(label.label.getStyleRuns().first().getColor()), 200);
    QVector<QColor> colours = MPApplication::instance()->getDefaultColors();
    // The last palette entry gets a colour found nowhere else in the image, so the pixels counted
    // below can come only from the clamped run colour.
    colours.last() = QColor(Qt::magenta);
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    label.label.drawLabel(&p, colours, QPointF(20, 70), 0, 0, 1.0);
    p.end();
    int last = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            last += image.pixelColor(x, y) == colours.last() ? 1 : 0;
    // Antialiased edges blend with the white and do not match exactly, so this counts fully
    // covered pixels. The run is 48 points in size to leave plenty of them.
    QVERIFY(last > 20);
}

void tst_OldRecords::labelRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("id");
    QTest::addColumn<QVector<int>>("starts");
    QTest::newRow("several runs") << "Several runs of text" << 12 << QVector<int>{0, 3, 8, 15};
    QTest::newRow("line ends") << "one\ntwo\nthree" << -127 << QVector<int>{0, 4};
    QTest::newRow("id 127, one run") << "x" << 127 << QVector<int>{0};
}

// Passes one label through form three and through the latest form. Ids in the rows stay within
// -127 to 127, because form three would change others.
void tst_OldRecords::labelRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(int, id);
    QFETCH(QVector<int>, starts);
    const PlotLabel label = sampleLabel(text, short(id), starts);
    const OldMPFontList list = fonts();
    QDataStream::Status status;
    const PlotLabel third =
        readOf<Carbon_OLDMPLabel3>(bytesOf(Carbon_OLDMPLabel3(nullptr, label, list)), &status).getPlotLabel(list);
    QCOMPARE(status, QDataStream::Ok);
    QVERIFY(third == label);
    PlotLabel withSixth = label;
    // Set only for the latest form, so the form three comparison above runs with the default
    // bubble size.
    withSixth.bubbleSize = -4;
    const PlotLabel latest =
        readOf<Carbon_OLDMPLabel>(bytesOf(Carbon_OLDMPLabel(nullptr, withSixth, list)), &status).getPlotLabel(list);
    QCOMPARE(status, QDataStream::Ok);
    QVERIFY(latest == withSixth);
    QCOMPARE(latest.label.getStyleRuns(), label.label.getStyleRuns());
}

// The other tests pass no plot, and the low resolution position then equals the position. With a
// plot it has to be the mapped point, while the full position stays as it was.
void tst_OldRecords::lowResolutionPosition()
{
    Plot plot(MPApplication::instance()->getMasterPlotSettings(), 1, nullptr);
    PlotLabel label = sampleLabel(QStringLiteral("p"), 0, {0});
    label.position = QPointF(2000, 1000);
    const Carbon_OLDMPLabel3 record(&plot, label, fonts());
    QCOMPARE(record.position, Carbon_Point(2000, 1000));
    QCOMPARE(record.lowResPosition, Carbon_Point(plot.MapPtRefToLow(label.position)));
}

// The bytes here replace everything after the fixed part: a text length, then possibly the text
// and a run size.
void tst_OldRecords::damagedLengths_data()
{
    QTest::addColumn<bool>("latest");
    QTest::addColumn<QByteArray>("counts");
    QTest::newRow("text length past the end") << false << hex("7FFFFFFF");
    QTest::newRow("negative text length") << false << hex("FFFFFFFE");
    QTest::newRow("run count past the end") << false << hex("00000001 61 7FFFFFF0");
    // 0xFFFFFFF6 is -10, an exact multiple of the run size, so it cannot be caught as a partial
    // run; dividing it would give -1 runs.
    QTest::newRow("negative run count") << false << hex("00000001 61 FFFFFFF6");
    QTest::newRow("latest form, text past the end") << true << hex("7FFFFFFF");
    // A text length of 0 is valid and moves the reader on to the run size, 0x00100000 = 1048576
    // bytes, of which only eight are there.
    QTest::newRow("latest form, runs past the end") << true << hex("00000000 00100000");
}

void tst_OldRecords::damagedLengths()
{
    QFETCH(bool, latest);
    QFETCH(QByteArray, counts);
    PlotLabel label = sampleLabel(QString(), 0, {});
    label.flags = 0;
    QByteArray bytes = latest ? bytesOf(Carbon_OLDMPLabel(nullptr, label, fonts()))
                              : bytesOf(Carbon_OLDMPLabel3(nullptr, label, fonts()));
    const int fixed = latest ? int(Carbon_OLDMPLabel::FixedSize) : int(Carbon_OLDMPLabel3::FixedSize);
    // The eight zero bytes leave something to read after the counts, yet less than one ten-byte
    // run.
    bytes = bytes.left(fixed) + counts + QByteArray(8, '\0');
    QDataStream in(bytes);
    if (latest) {
        Carbon_OLDMPLabel read;
        in >> read;
        // The claimed length must not size the text: nothing longer than the input may be left in
        // the record, even after a failure.
        QVERIFY(read.text.size() <= bytes.size());
    } else {
        Carbon_OLDMPLabel3 read;
        in >> read;
        QVERIFY(read.runs.size() <= 1);
    }
    QVERIFY(in.status() != QDataStream::Ok);
    // Also holds for the latest form, whose little-endian fields come before the point of failure.
    // A reader that stops early must not leave the stream in the other byte order.
    QCOMPARE(in.byteOrder(), QDataStream::BigEndian);
}

namespace
{

// Reads each proper prefix, from zero bytes to one less than the whole, into a new record, and
// returns how many ended with an Ok status. Zero means that each short read was reported.
template <typename Record> int unreadPrefixes(const QByteArray &bytes)
{
    int good = 0;
    for (int n = 0; n < bytes.size(); ++n) {
        QDataStream in(bytes.left(n));
        Record record;
        in >> record;
        good += in.status() == QDataStream::Ok ? 1 : 0;
    }
    return good;
}

} // namespace

void tst_OldRecords::everyPrefixFails()
{
    const OldMPFontList list = fonts();
    const PlotLabel label = sampleLabel(QStringLiteral("prefix\ntext"), 3, {0, 4});
    QCOMPARE(unreadPrefixes<Carbon_OLDMPLabel3>(bytesOf(Carbon_OLDMPLabel3(nullptr, label, list))), 0);
    QCOMPARE(unreadPrefixes<Carbon_OLDMPLabel>(bytesOf(Carbon_OLDMPLabel(nullptr, label, list))), 0);
    QCOMPARE(unreadPrefixes<Carbon_OLDMPLabel1>(bytesOf(Carbon_OLDMPLabel1())), 0);
    QCOMPARE(unreadPrefixes<Carbon_OLDMPLabel2>(bytesOf(Carbon_OLDMPLabel2())), 0);
    QCOMPARE(unreadPrefixes<Carbon_OBList>(bytesOf(Carbon_OBList(PListObject()))), 0);
    // This cell's text has 9 characters, so the record is 17 + 1 + 9 bytes and a pad. The longest
    // prefix lacks only the pad and must still fail, so the reader may not treat the pad as
    // optional.
    QCOMPARE(unreadPrefixes<Carbon_ETbCell>(bytesOf(Carbon_ETbCell(sampleTable().getCell(0, 1), list))), 0);
    QCOMPARE(unreadPrefixes<Carbon_ETbFrame>(bytesOf(Carbon_ETbFrame())), 0);
    QCOMPARE(unreadPrefixes<Carbon_ETbTextStyle>(bytesOf(Carbon_ETbTextStyle())), 0);
    QCOMPARE(unreadPrefixes<Carbon_OLDMPSTElement>(bytesOf(Carbon_OLDMPSTElement())), 0);
    // A block cut anywhere parses to an empty table.
    const QByteArray block = Carbon_MPTable(Carbon_Point(), sampleTable(), list, TableLabelOptions()).getTableArray();
    for (int n = 0; n < block.size(); ++n)
        QVERIFY(Carbon_MPTable(block.left(n), false).cells.isEmpty());
}

// The tests use MPApplication::instance() without a null check, so the application must exist
// before they run. The moc file is included after this because the Q_OBJECT class is defined in a
// source file, not in a header.
MP_TEST_MAIN(tst_OldRecords)
#include "tst_oldrecords.moc"
