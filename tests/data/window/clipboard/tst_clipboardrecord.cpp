/*
 * Checks the binary clipboard record against bytes spelled out in hex and feeds altered records to
 * its reader. preamble, headerBytes and expectedRecord put a record together without the window's
 * own writer, so a layout change made alike in writer and reader still shows up. makeSourceWindow
 * holds the content those bytes describe, while makeTarget supplies the window that pastes go
 * into. binaryPasteToWindow and getClipboardRowColumnNum return true when they refuse a record,
 * and a refusal must leave their target untouched.
 */
#include "shell/MessageCatcher.h"
#include "data/window/datawindow/WindowState.h"
#include "ClipboardTestHelpers.h"
#include "data/window/DataWindowClipboard.h"
#include "support/MPTestMain.h"

#include <QDir>
#include <QFile>

#include <memory>

using namespace ClipboardTest;

// The binary clipboard record: its exact bytes, and its reader fed damaged
// and hostile records, which must leave the window as it was.
class TestClipboardRecord : public QObject
{
    Q_OBJECT
private slots:
    void writesExactBytes();
    void readsBackIntoWindow();
    void refusedRecordsChangeNothing_data();
    void refusedRecordsChangeNothing();
    void everyTruncationIsRefused();
    void storedFailuresAreRefused();
    void rowColumnCountOfRecord_data();
    void rowColumnCountOfRecord();
};

namespace
{

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Fields 1 to 4 of a record of the given format version.
QByteArray preamble(qint16 format = 3, const QString &kind = recordKind(), const char *signature = "AB00EF00")
{
    // The version goes out high byte first, so 3 becomes 00 03. Callers append the column count,
    // the row count (4 bytes each) and the one-byte titles flag; the parameters let a test spoil
    // one field and keep the rest valid.
    QByteArray out = hex(signature) + stringBytes(kind) + hex("00000012");
    out.append(char(format >> 8)).append(char(format & 0xff));
    return out;
}

// A header record: name, black on white, the font, right aligned, a number
// format of fixed notation with 3 digits.
QByteArray headerBytes(const QString &name)
{
    // These bytes and the ColumnInfo built by header() describe the same settings, so a change in
    // one needs the same change in the other.
    return hex("F00000020001") + stringBytes(name) + hex("01FFFF000000000000000001FFFFFFFFFFFFFFFF0000") +
           stringBytes("Arial") + hex("000C000000") + hex("0001") + hex("F0000001000100010000000000030000");
}

// Setting font, alignment and format explicitly keeps the expected bytes independent of the
// defaults a new column would get.
ColumnInfo header(const QString &name)
{
    NumberFormat format;
    format.setDecimalFormat(1);
    format.setDigits(3);
    ColumnInfo info(format, name);
    info.setFont(QFont("Arial", 12));
    info.setAlignment(ColumnInfo::AlignRight);
    return info;
}

// Two columns of three rows: a float column (1.5, 2.0 masked, empty) and a
// text column ("a", empty, "b").
std::unique_ptr<DataWindow> makeSourceWindow()
{
    std::unique_ptr<DataWindow> w(new DataWindow(2, 3, nullptr));
    {
        DataWindowNoUndo off(w.get());
        // The types are set first so that the values below go into a float and a text column. The
        // cells at row 2 of the first and row 1 of the second are not written and stay empty.
        w->changeDataTypeCmd(0, MP::FloatType, false);
        w->changeDataTypeCmd(1, MP::TextType, false);
        w->getColumn(0)->setColumnInfo(header("X"));
        w->getColumn(1)->setColumnInfo(header("Y"));
        w->setDataValueFM(0, 0, 1.5);
        w->setDataValueFM(1, 0, 2.0);
        w->getColumn(0)->setMaskBit(1);
        w->setStringValueFM(0, 1, "a");
        w->setStringValueFM(2, 1, "b");
    }
    w->clearUndoStack();
    return w;
}

QByteArray expectedRecord(bool titles)
{
    // Counts of 2 columns and 3 rows and the titles flag come first, then one type word per column
    // (0 float, 1 text), then the columns. Each has its header, a tag, its row count, its values
    // and a 16-bit state per row: 1 filled, 3 filled and masked, 0 empty. The floats 3FC00000 and
    // 40000000 are 1.5 and 2.0. An empty cell still takes up a value, zero for the float and a
    // null string (FFFFFFFF) for the text.
    return preamble() + hex("00000002") + hex("00000003") + hex(titles ? "01" : "00") +
           hex("0000000000000001") + headerBytes("X") + hex("F00000030001") + hex("00000003") +
           hex("3FC000004000000000000000") + hex("000100030000") + headerBytes("Y") + hex("F00000070001") +
           hex("00000003") + stringBytes("a") + hex("FFFFFFFF") + stringBytes("b") + hex("000100000001");
}

std::unique_ptr<DataWindow> makeTarget()
{
    std::unique_ptr<DataWindow> w(new DataWindow(3, 10, nullptr));
    {
        DataWindowNoUndo off(w.get());
        for (int r = 0; r < 4; ++r)
            w->setDataValueFM(r, 0, r + 100.0);
    }
    w->clearUndoStack();
    // Filling the column marks the window as changed, so the flag is reset for expectRefused to
    // test it.
    w->setWindowChanged(false);
    return w;
}

// Pastes the record and checks that it failed and changed nothing at all.
void expectRefused(QByteArray record)
{
    MessageCatcher messages;
    auto w = makeTarget();
    const WindowState before = WindowState::of(*w);
    // True means refused. The checks after it cover the cells, the undo stack and the changed
    // flag, so a reader that applies part of a record before finding the fault fails here.
    QVERIFY(w->binaryPasteToWindow(record, false, false));
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
    QCOMPARE(w->undoStack()->count(), 0);
    QVERIFY(!w->isWindowChanged());
}

} // namespace

void TestClipboardRecord::writesExactBytes()
{
    auto w = makeSourceWindow();
    // The headers are written with or without titles; the two expected records differ in the flag
    // byte alone. The second call also passes its corners in reverse order.
    QCOMPARE(w->binaryCopyToBuffer(0, 0, 2, 1, false).toHex(), expectedRecord(false).toHex());
    QCOMPARE(w->binaryCopyToBuffer(DataTableCell(2, 1), DataTableCell(0, 0), true).toHex(),
             expectedRecord(true).toHex());
    // Corners outside the window are brought inside it.
    QCOMPARE(w->binaryCopyToBuffer(DataTableCellRange(-4, -1, 50, 9), false).toHex(),
             expectedRecord(false).toHex());
}

void TestClipboardRecord::readsBackIntoWindow()
{
    MessageCatcher messages;
    auto w = makeTarget();
    // Pasting at row 1, column 1 moves record row n to window row n + 1: the masked 2.0 arrives in
    // row 2, the empty float in row 3 and "b" in row 3 of the next column.
    select(*w, 1, 1, 1, 1);
    QByteArray record = expectedRecord(false);
    QVERIFY(!w->binaryPasteToWindow(record, true, true));
    // Float onto double keeps the wider double, and so the window's format;
    // the name comes with the titles choice.
    QCOMPARE(w->getColumnDataType(1), MP::DoubleType);
    QCOMPARE(w->getColumnName(1), QString("X"));
    QCOMPARE(w->getColumnNumberFormat(1), w->getColumnNumberFormat(0));
    QCOMPARE(w->getColumn(1)->getDataValue(1), 1.5);
    QVERIFY(w->getColumn(1)->isMasked(2));
    QCOMPARE(w->getColumn(1)->getDataValue(2), 2.0);
    QVERIFY(!w->getColumn(1)->isFilled(3));
    // Text onto double becomes text, and then the record's format comes too.
    QCOMPARE(w->getColumnDataType(2), MP::TextType);
    QCOMPARE(w->getColumnNumberFormat(2).getDigits(), short(3));
    QCOMPARE(w->getColumnName(2), QString("Y"));
    QCOMPARE(w->getColumn(2)->getStringValue(3), QString("b"));
    QVERIFY(!w->getColumn(2)->isFilled(2));
    // Column A is left alone, and the pasted block is selected.
    QCOMPARE(w->getColumn(0)->getDataValue(1), 101.0);
    QCOMPARE(w->getSelectionRange(), DataTableCellRange(1, 1, 3, 2));
    QCOMPARE(w->getCurrentCell(), DataTableCell(1, 1));
    QVERIFY(messages.texts.isEmpty());
}

void TestClipboardRecord::refusedRecordsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("record");
    // What follows the titles flag in a record of one float cell: type, header, tag, row count 1,
    // the value 1.0 and the state "filled". With counts of 1 and 1 before it, only the field a row
    // alters gives cause for refusal.
    const QByteArray oneFloat =
        hex("00000000") + headerBytes("X") + hex("F0000003000100000001") + hex("3F800000") + hex("0001");
    QTest::newRow("format version 2") << preamble(2) + hex("000000010000000100") + oneFloat;
    QTest::newRow("other kind") << preamble(3, "marigoldPlot/data-file-binary") + hex("000000010000000100") +
                                       oneFloat;
    QTest::newRow("other signature") << preamble(3, recordKind(), "AB00EF01") + hex("000000010000000100") +
                                            oneFloat;
    QTest::newRow("empty") << QByteArray();
    // 3E9 is 1001. Further down, 3E8 is 1000, which is refused because the record holds the type
    // of a single column.
    QTest::newRow("1001 columns") << preamble() + hex("000003E90000000100") + oneFloat;
    QTest::newRow("negative columns") << preamble() + hex("FFFFFFFF0000000100") + oneFloat;
    QTest::newRow("1,000,001 rows") << preamble() + hex("00000001000F424100") + oneFloat;
    QTest::newRow("negative rows") << preamble() + hex("00000001FFFFFFFF00") + oneFloat;
    // F4240 is 1,000,000, one less than the count two rows up, but the bytes that follow hold only
    // one value.
    QTest::newRow("a million rows in a few bytes") << preamble() + hex("00000001000F424000") + oneFloat;
    QTest::newRow("more columns than types") << preamble() + hex("000003E80000000100") + oneFloat;
    // mid(4) drops the valid type word so that 5 can stand in its place.
    QTest::newRow("type 5") << preamble() + hex("000000010000000100") + hex("00000005") + oneFloat.mid(4);
    // The record announces 2 rows and its column 1. The 11 zero bytes are more than a second value
    // and state would need, so the refusal cannot come merely from running out of data.
    QTest::newRow("rows differ from column record")
        << preamble() + hex("000000010000000200") + oneFloat + hex("0000000000000000000000");
    QTest::newRow("wrong column tag") << preamble() + hex("000000010000000100") + hex("00000000") +
                                             headerBytes("X") + hex("F0000004000100000001") +
                                             hex("3F800000") + hex("0001");
}

void TestClipboardRecord::refusedRecordsChangeNothing()
{
    QFETCH(QByteArray, record);
    expectRefused(record);
}

void TestClipboardRecord::everyTruncationIsRefused()
{
    const QByteArray record = expectedRecord(false);
    // Runs from no bytes at all to one byte short. The later cuts fall in the second column, when
    // the first is already complete, and even then nothing of the first may appear in the window.
    for (int n = 0; n < record.size(); ++n) {
        expectRefused(record.left(n));
        // A failed check in expectRefused returns from that helper only, so the loop has to ask
        // and then stop with the length that failed.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QString("refusal failed when cut to %1 bytes").arg(n)));
    }
}

// Records that once broke the reader stay here; each must be refused.
void TestClipboardRecord::storedFailuresAreRefused()
{
    const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/clipboard_fixtures/fail"));
    const QStringList files = dir.entryList({QStringLiteral("*.bin")}, QDir::Files);
    // Without this check a wrong or empty directory would let the test pass with no record tried.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        if (name.startsWith(QStringLiteral("text-"))) {
            // Text fixtures must paste without crashing; they are not refused.
            MessageCatcher messages;
            auto w = makeTarget();
            w->textPasteToWindow(QString::fromUtf8(bytes), false, false);
            // Undoing the paste also runs the way back for whatever the text put into the window.
            w->undoStack()->undo();
            continue;
        }
        expectRefused(bytes);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(name));
    }
}

void TestClipboardRecord::rowColumnCountOfRecord_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // The counts are stored columns first (7, then 0C = 12) but returned rows first. No column
    // data follows, so the counts must be readable without any.
    QTest::newRow("7 columns of 12 rows") << preamble() + hex("000000070000000C00") << false << 12 << 7;
    QTest::newRow("format 2 leaves counts") << preamble(2) + hex("000000070000000C00") << true << -1 << -1;
    QTest::newRow("foreign kind") << preamble(3, "text/plain") + hex("000000070000000C00") << true << -1
                                  << -1;
    QTest::newRow("short") << hex("AB00EF") << true << -1 << -1;
}

void TestClipboardRecord::rowColumnCountOfRecord()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, refused);
    QFETCH(int, rows);
    QFETCH(int, columns);
    // Starting both at -1 shows that a refused record leaves the caller's variables as they were.
    int r = -1;
    int c = -1;
    QCOMPARE(getClipboardRowColumnNum(record, r, c), refused);
    QCOMPARE(r, rows);
    QCOMPARE(c, columns);
}

MP_TEST_MAIN(TestClipboardRecord)
#include "tst_clipboardrecord.moc"
