/*
 * Builds Excel streams record by record in memory and checks what the importer makes of them:
 * titles, column types, cells, messages and the windows left open. Functions ending in _data list
 * inputs with expected results, and the function of the same name runs once per row. Workbook
 * streams go straight to readWorkbookStream with a TestSink, or through the open command inside a
 * compound file. Single worksheets go to readWorksheet with a window made first. The application's
 * window count is shared between tests, so TestSink and Window discard what a test opened, even
 * when a check returns early.
 */
#include "ExcelChecks.h"
#include "ExcelInputs.h"
#include "ExcelWriters.h"

#include "shell/MessageCatcher.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/OpenDocuments.h"
#include "import/ExcelImport.h"
#include "import/UnreadFields.h"
#include "support/MPTestMain.h"

#include <limits>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUndoStack>

#include <ctime>

using namespace ExcelTest;
namespace B = ExcelTest::Biff;
namespace B4 = ExcelTest::Biff4;

namespace {
// File > Open as the menu command runs it.
bool openFile(const QString &path)
{
    // The result is true when the open failed, so callers name it "failed" or negate it.
    return OpenAFile(path, false, false, false);
}

// Looked for inside the shown message rather than compared with the whole of it, so text added
// around it does not matter.
const QString ReadWarning = QStringLiteral("Warning, an error occurred while attempting to read the file:");

// Counts the application's data windows. Tests take this number before an import and compare it
// afterwards to show that nothing was left behind.
int openWindowCount()
{
    // A closed window may still wait for its deferred deletion, which the event loop would
    // normally carry out. Running those deletions first keeps such a window from being counted as
    // open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return DataWindow::m_dataWinCount;
}

// Collects the windows that a workbook import makes, in sheet order, in "made". It owns them for
// the test: they disappear when the sink leaves its scope, so anything about them must be checked
// before that.
struct TestSink : ExcelImport::Sink {
    TestSink()
    {
        // Each sheet starts in a window of 2 columns and 100 rows. The row and column counts in
        // the checks below follow from this starting size, such as 100 rows when nothing made the
        // window grow.
        createWindow = []() { return MPApplication::instance()->createNewDataWindow(2, 100, false, false); };
    }
    // Runs on early returns from QVERIFY and QCOMPARE too, so a failed check does not leave
    // windows that would upset the counts of later tests.
    ~TestSink() { discardAll(); }
};

// Puts bytes into the test's temporary folder and gives the path for the open command. The file
// lives only as long as the QTemporaryDir, so the caller must keep that object until the import is
// over.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    // The file is closed, and its buffer written out, when this object goes out of scope at the
    // return, so the caller can open the path at once.
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    return path;
}

// Packs a whole number as an RK value, the four-byte number form of the format. The two lowest
// bits are flags, which leaves 30 bits for a signed number; the largest value used here, 65535,
// fits easily.
qint32 rkOf(int v)
{
    // Bit 1 marks an integer and bit 0 a division by 100. For 5 this gives (5 << 2) | 2 = 22. A
    // test that wants the division sets both bits by hand, as in (12345 << 2) | 3 for 123.45.
    return qint32((v << 2) | 2);
}

// An SST of two strings: the first continued in the same width, the second
// switching to two-byte characters in its continuation.
QByteArray continuedSst()
{
    Bytes first;
    // After the two counts, the first string declares 8 one-byte characters but only "abcd" lies
    // in this record, so the reader must go on into the next one.
    first.u32(2).u32(2).u16(8).u8(0).latin1(QStringLiteral("abcd"));
    Bytes second;
    // A string split across records repeats its width flag at the start of the continuation, here
    // 0 for one byte, and that byte is not part of the text. The second string then starts in the
    // same record, with 2 of its 4 characters.
    second.u8(0).latin1(QStringLiteral("efgh")).u16(4).u8(0).latin1(QStringLiteral("ij"));
    Bytes third;
    // The flag 1 switches the rest of the second string to two-byte characters. A reader that kept
    // the first width would take four one-byte characters instead of two and garble the text.
    third.u8(1).utf16(QString::fromUtf8("\xc4\xb8l"));
    return B::record(0x00FC, first) + B::record(0x003C, second) + B::record(0x003C, third);
}

// A BIFF8 cell record cut short or claiming more than it holds.
QByteArray longLabel()
{
    // The length field says 500 characters, but only the five of "short" follow. The reader must
    // stop at the end of the record and keep those five.
    return B::record(0x0204, Bytes().u16(0).u16(0).u16(0).u16(500).u8(0).latin1(QStringLiteral("short")));
}

// Owns one data window for the length of a scope and closes it on the way out, also after a failed
// check. The pointer may be null, for instance when the front window found was not a data window.
struct Window {
    DataWindow *w;
    explicit Window(DataWindow *w) : w(w) {}
    ~Window()
    {
        if (w) {
            // Clearing the changed mark and discarding changes lets the window close without
            // asking whether to save it.
            w->setWindowChanged(false);
            w->closeWindow(MP::DiscardChanges);
        }
        // Carries out the deferred deletion now, so that the next search for the front window or
        // the next window count no longer meets this one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// What a window holds, to tell whether an undo restored it exactly.
QString snapshot(const DataWindow *w)
{
    // Starts with the size, so a window that grew and was not shrunk back differs even if its
    // cells are the same.
    QString s = QStringLiteral("%1x%2 ").arg(w->getRowCount()).arg(w->getColumnCount());
    for (int c = 0; c < w->getColumnCount(); ++c) {
        const AbstractDataColumn &column = w->columnRef(c);
        // Name, type and date format are part of the text because an import can change them as
        // well as the cells; an undo that restored the values alone would be noticed.
        s += QStringLiteral("[%1 %2 %3]").arg(column.getColumnName()).arg(int(column.getDataType()))
                 .arg(column.getColumnInfo().getNumberFormat().getDateFormat());
        // Only filled cells are written, each with its row, so an empty cell differs from one
        // holding 0. Seventeen significant digits tell any two different finite doubles apart,
        // which makes the comparison of texts an exact one.
        for (int r = 0; r < w->getRowCount(); ++r)
            if (column.isFilled(r))
                s += QStringLiteral(" %1:%2").arg(r).arg(column.getDataType() == MP::TextType
                                                             ? column.getStringValue(r)
                                                             : QString::number(column.getDataValue(r), 'g', 17));
    }
    return s;
}

// One column of 65,536 rows, NUMBER and RK by turns: every row the format
// holds, read past many polls of the abort check.
QByteArray fullColumn()
{
    QByteArray cells;
    // Odd rows hold the row number as RK and even rows hold it plus a half as NUMBER: row 4095
    // gives 4095 and row 4096 gives 4096.5. A row that was skipped or written twice would shift
    // these values and show up.
    for (int r = 0; r < 65536; ++r)
        cells += (r % 2) ? B::rk(r, 0, 0, rkOf(r)) : B::number(r, 0, 0, r + 0.5);
    return cells;
}
// The rows checked are the first, the last two and the pair around 4096, so that each place is
// seen with both kinds of record.
const QStringList FullColumnChecks = {"0:num:0:0=0.5", "0:num:4095:0=4095", "0:num:4096:0=4096.5",
                                      "0:num:65534:0=65534.5", "0:num:65535:0=65535"};

// A small complete worksheet: the titles x and y over the rows 1, 10 and 2, 20. It is imported
// whole, cut at each length and inserted into a filled window by different tests.
QByteArray biff4Sheet()
{
    return B4::bof() + B4::dimensions(0, 3, 0, 2) + B4::label(0, 0, QStringLiteral("x")) +
           B4::label(0, 1, QStringLiteral("y")) + B4::number(1, 0, 0, 1) + B4::number(1, 1, 0, 10) +
           B4::number(2, 0, 0, 2) + B4::number(2, 1, 0, 20) + B::eof();
}
} // namespace

// Most expectations are texts for checkWindows, such as 0:num:1:0=2: window 0 holds 2 in row 1,
// column 0, all counted from 0. Checks of a whole column, such as name, type or date, give only
// window and column. The helpers return an empty text on success and otherwise say what differed.
class TestExcelWorkbooks : public QObject
{
    Q_OBJECT
private slots:
    void readsWorkbookStreams_data()
    {
        QTest::addColumn<QByteArray>("stream");
        // The number of windows, not of sheets: a sheet without cells opens none.
        QTest::addColumn<int>("windows");
        QTest::addColumn<QStringList>("checks");
        const QStringList abc = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        // The empty sheet B opens no window, so C is window 1 in the checks although it is the
        // third sheet.
        QTest::newRow("second of three sheets empty")
            << B::workbook(abc, QByteArray(),
                           {B::dimensions(0, 2, 0, 1) + B::number(0, 0, 0, 1) + B::number(1, 0, 0, 2),
                            B::dimensions(0, 0, 0, 0), B::dimensions(0, 1, 0, 1) + B::number(0, 0, 0, 5)})
            << 2 << QStringList{"0:title=A", "1:title=C", "0:num:1:0=2", "1:num:0:0=5"};
        // A first row of texts over numbers gives the column titles and is not kept as data. The
        // numbers of the file's row 1 are therefore found in row 0 of the window.
        QTest::newRow("LABELSST titles over numbers")
            << B::workbook({"S"}, B::sst({"x", "y"}),
                           {B::dimensions(0, 2, 0, 2) + B::labelSst(0, 0, 0) + B::labelSst(0, 1, 1) +
                            B::number(1, 0, 0, 1.5) + B::number(1, 1, 0, 2.5)})
            << 1 << QStringList{"0:name:0=x", "0:name:1=y", "0:num:0:0=1.5", "0:num:0:1=2.5"};
        // A cell names its style by the position of the XF record, so style 1 means format 21 and
        // style 2 format 14. Half a day as a time is 43200 seconds. A date in the 1900 system is
        // moved by 1462 days to the program's own start: (36526.25 - 1462) * 86400 = 3029551200.
        QTest::newRow("built-in formats 21 and 14, 1900 system")
            << B::workbook({"S"}, B::xf(0) + B::xf(21) + B::xf(14),
                           {B::number(0, 0, 1, 0.5) + B::number(0, 1, 2, 36526.25)})
            << 1
            << QStringList{"0:type:0=2", "0:time:0=1", "0:num:0:0=43200", "0:type:1=2", "0:date:1=1",
                           "0:num:0:1=3029551200"};
        QTest::newRow("format 5 is General")
            << B::workbook({"S"}, B::xf(0) + B::xf(5), {B::number(0, 0, 1, 3.25)}) << 1
            << QStringList{"0:type:0=3", "0:dec:0=2/7", "0:num:0:0=3.25"};
        // Loose records of real producers: a text longer than its record
        // is read on in the CONTINUE records after it, or cut at the
        // record's end; a shared-string table gives the strings it holds.
        const QByteArray dims = B::dimensions(0, 2, 0, 2);
        // A number in the second row makes the text above it a title. The cases that add this
        // record therefore look for their text with "name" and for the 1 in row 0.
        const QByteArray below = B::number(1, 0, 0, 1);
        QTest::newRow("LABEL cut at its record's end")
            << B::workbook({"S"}, QByteArray(), {dims + longLabel() + below}) << 1
            << QStringList{"0:name:0=short", "0:num:0:0=1"};
        // The text declares 8 characters, 4 in the LABEL record and 4 in the CONTINUE record. The
        // continuation opens with its own width flag, here 1, so one text holds characters of both
        // widths.
        QTest::newRow("LABEL continued")
            << B::workbook({"S"}, QByteArray(),
                           {dims + B::record(0x0204, Bytes().u16(0).u16(0).u16(0).u16(8).u8(0).latin1("abcd")) +
                            B::record(0x003C, Bytes().u8(1).utf16(QString::fromUtf8("ef\xc4\xb8h"))) + below})
            << 1 << QStringList{QString::fromUtf8("0:name:0=abcdef\xc4\xb8h"), "0:num:0:0=1"};
        // BIFF5 texts have no width flag, neither in the LABEL nor in the continuation. The bytes
        // of the CONTINUE record are all text, and skipping one would lose the "e".
        QTest::newRow("BIFF5 LABEL continued")
            << B::workbook({"S"}, QByteArray(),
                           {B::dimensions(0, 2, 0, 2, true) + B::record(0x0204, Bytes().u16(0).u16(0).u16(0).u16(8).latin1("abcd")) +
                            B::record(0x003C, Bytes().latin1("efgh")) + below},
                           true)
            << 1 << QStringList{"0:name:0=abcdefgh", "0:num:0:0=1"};
        // The whole text must arrive from one record of more than 12000 bytes; any fixed buffer or
        // lower limit on a record's size in the reader would cut it.
        QTest::newRow("BIFF5 LABEL longer than 10000 bytes")
            << B::workbook({"S"}, QByteArray(),
                           {B::dimensions(0, 2, 0, 2, true) +
                            B::record(0x0204, Bytes().u16(0).u16(0).u16(0).u16(12000).latin1(QString(12000, QLatin1Char('w')))) +
                            below},
                           true)
            << 1 << QStringList{"0:name:0=" + QString(12000, QLatin1Char('w')), "0:num:0:0=1"};
        // After the four characters come a count of one formatting run and the run itself. These
        // bytes belong to the record but must not end up in the text.
        QTest::newRow("BIFF8 rich text")
            << B::workbook({"S"}, QByteArray(),
                           {dims + B::record(0x00D6, Bytes().u16(0).u16(0).u16(0).u16(4).u8(0).latin1("rich").u16(1).u16(0).u16(0)) + below})
            << 1 << QStringList{"0:name:0=rich", "0:num:0:0=1"};
        const QByteArray sstSheet = B::dimensions(0, 2, 0, 1) + B::labelSst(0, 0, 0) + B::number(1, 0, 0, 1);
        // The table announces more than two thousand million strings and holds one. The reader has
        // to stop where the data ends and must not reserve memory by the announced count.
        QTest::newRow("SST count beyond its data")
            << B::workbook({"S"}, B::record(0x00FC, Bytes().u32(0x7FFFFFFF).u32(0x7FFFFFFF).u16(1).u8(0).latin1("a")),
                           {sstSheet})
            << 1 << QStringList{"0:name:0=a", "0:num:0:0=1"};
        // The flag 4 says that extra data follows the text, with a size of 0xFFFFFFFF bytes.
        // Skipping that far must neither wrap around nor cost the string already read.
        QTest::newRow("SST extended data of 4 GB")
            << B::workbook({"S"}, B::record(0x00FC, Bytes().u32(1).u32(1).u16(1).u8(4).u32(0xFFFFFFFF).latin1("a")),
                           {sstSheet})
            << 1 << QStringList{"0:name:0=a", "0:num:0:0=1"};
        // The second string declares 9 characters and has 2 left in the record, with no
        // continuation. It is kept as "bc", and the index of the string before it stays right.
        QTest::newRow("SST string cut by the record's end")
            << B::workbook({"S"}, B::record(0x00FC, Bytes().u32(2).u32(2).u16(1).u8(0).latin1("a").u16(9).u8(0).latin1("bc")),
                           {B::dimensions(0, 2, 0, 2) + B::labelSst(0, 0, 0) + B::labelSst(0, 1, 1) + B::number(1, 0, 0, 1)})
            << 1 << QStringList{"0:name:0=a", "0:name:1=bc"};
        QTest::newRow("SST continued, same and other width")
            << B::workbook({"S"}, continuedSst(),
                           {B::dimensions(0, 2, 0, 2) + B::labelSst(0, 0, 0) + B::labelSst(0, 1, 1) + B::number(1, 0, 0, 1)})
            << 1 << QStringList{"0:name:0=abcdefgh", QString::fromUtf8("0:name:1=ij\xc4\xb8l")};
        // The chart has its own BOF and EOF inside the sheet. Its 9 must not land in column 1, and
        // its EOF must not end the sheet: the 2 after it still belongs to the window.
        QTest::newRow("embedded chart")
            << B::workbook({"S"}, QByteArray(),
                           {B::number(0, 0, 0, 1) + B::obj(5) + B::bof(0x0600, 0x0020) + B::number(0, 1, 0, 9) +
                            B::eof() + B::number(1, 0, 0, 2)})
            << 1 << QStringList{"0:num:1:0=2", "0:empty:0:1"};
        // Blank cells carry formatting but no content. Sheet A therefore opens no window, and
        // window 0 is sheet B.
        QTest::newRow("a sheet of blanks in a one-cell DIMENSIONS is empty")
            << B::workbook({"A", "B"}, QByteArray(),
                           {B::dimensions(0, 1, 0, 1) + B::blank(0, 0) + B::mulBlank(1, 0, 2), B::number(0, 0, 0, 5)})
            << 1 << QStringList{"0:title=B", "0:num:0:0=5"};
        // DIMENSIONS of 0 and 0 that some producers write over cells.
        QTest::newRow("a sheet of cells in a DIMENSIONS of none")
            << B::workbook({"A", "B"}, QByteArray(),
                           {B::dimensions(0, 0, 0, 0) + B::label(0, 0, QStringLiteral("t")) + B::number(1, 0, 0, 4),
                            B::number(0, 0, 0, 5)})
            << 2 << QStringList{"0:title=A", "0:name:0=t", "0:num:0:0=4", "1:title=B"};
        // The third argument is the kind of result: 0 a text that follows in a STRING record, 1 a
        // Boolean, 2 an error value and 3 an empty text. An empty text does not count as content,
        // so sheet A opens no window.
        QTest::newRow("a sheet of one empty-text formula is empty")
            << B::workbook({"A", "B"}, QByteArray(), {B::formulaSpecial(0, 0, 3, 0), B::number(0, 0, 0, 5)})
            << 1 << QStringList{"0:title=B", "0:num:0:0=5"};
        QTest::newRow("embedded chart before the cells")
            << B::workbook({"S"}, QByteArray(),
                           {B::obj(5) + B::bof(0x0600, 0x0020) + B::eof() + B::number(0, 0, 0, 3)})
            << 1 << QStringList{"0:title=S", "0:num:0:0=3"};
        // A record header takes four bytes, so one to three left over at the end cannot start a
        // record. They are ignored and do not make the stream count as damaged.
        for (int spare = 1; spare <= 3; ++spare)
            QTest::newRow(qPrintable(QStringLiteral("%1 spare bytes").arg(spare)))
                << B::workbook({"S"}, QByteArray(), {B::number(0, 0, 0, 4)}) + QByteArray(spare, '\0') << 1
                << QStringList{"0:num:0:0=4"};
        // The third value, (12345 << 2) | 3, is an integer to be divided by 100 and gives 123.45.
        // The MULBLANK comes after the two numbers of row 1 and empties those cells again.
        QTest::newRow("MULRK and MULBLANK")
            << B::workbook({"S"}, QByteArray(),
                           {B::mulRk(0, 0, {{0, rkOf(7)}, {0, rkOf(8)}, {0, qint32((12345 << 2) | 3)}}) +
                            B::number(1, 0, 0, 1) + B::number(1, 1, 0, 1) + B::mulBlank(1, 0, 2)})
            << 1 << QStringList{"0:num:0:0=7", "0:num:0:1=8", "0:num:0:2=123.45", "0:empty:1:0", "0:empty:1:1"};
        // The last argument tells an error value from a Boolean. The Boolean is stored as the
        // number 1, while the error leaves its cell empty and the import still succeeds.
        QTest::newRow("BOOLERR values and errors")
            << B::workbook({"S"}, QByteArray(), {B::boolErr(0, 0, 1, 0) + B::boolErr(1, 0, 7, 1)}) << 1
            << QStringList{"0:num:0:0=1", "0:empty:1:0"};
        // The text result of the second formula lies in the STRING record after it, so the reader
        // must remember the cell until that record comes. Column 2 becomes a text column through
        // it, while column 0 stays one of numbers.
        QTest::newRow("FORMULA results")
            << B::workbook({"S"}, QByteArray(),
                           {B::number(0, 0, 0, 0) + B::formulaNumber(1, 0, 0, 2.5) + B::formulaSpecial(1, 2, 0, 0) +
                            B::string(QStringLiteral("hi")) + B::formulaSpecial(2, 0, 1, 1) +
                            B::formulaSpecial(3, 0, 2, 7)})
            << 1 << QStringList{"0:num:1:0=2.5", "0:type:2=1", "0:text:1:2=hi", "0:num:2:0=1", "0:empty:3:0"};
        // A shared or array formula's record lies between a text result and
        // its STRING record.
        QTest::newRow("STRING after SHRFMLA and ARRAY")
            << B::workbook({"S"}, QByteArray(),
                           {B::number(0, 0, 0, 0) + B::formulaSpecial(0, 1, 0, 0) + B::record(0x04BC, QByteArray(10, '\0')) +
                            B::string(QStringLiteral("shared")) + B::formulaSpecial(1, 1, 0, 0) +
                            B::record(0x0221, QByteArray(14, '\0')) + B::string(QStringLiteral("array"))})
            << 1 << QStringList{"0:num:0:0=0", "0:type:1=1", "0:text:0:1=shared", "0:text:1:1=array"};
        // With the 1904 system the serial already counts from the program's own start, so no days
        // are taken off: 1.5 * 86400 = 129600.
        QTest::newRow("DATEMODE 1")
            << B::workbook({"S"}, B::dateMode(1) + B::xf(0) + B::xf(14), {B::number(0, 0, 1, 1.5)}) << 1
            << QStringList{"0:num:0:0=129600", "0:type:0=2"};
        QTest::newRow("BIFF5 texts and formats")
            << B::workbook({"Old"}, B::format(170, QStringLiteral("0.000"), true) + B::xf(0) + B::xf(170),
                           {B::dimensions(0, 2, 0, 1, true) + B::label(0, 0, QStringLiteral("t"), true) +
                            B::number(1, 0, 1, 2.5)},
                           true)
            << 1 << QStringList{"0:title=Old", "0:name:0=t", "0:num:0:0=2.5", "0:dec:0=1/3"};
        // BIFF5 texts are bytes in the workbook's code page. Byte 0xC0 is a Cyrillic capital A in
        // code page 1251 and would be an accented Latin letter in 1252, so the record has to be
        // obeyed.
        QTest::newRow("BIFF5 code page")
            << B::workbook({"Old"}, B::record(0x0042, Bytes().u16(1251)),
                           {B::dimensions(0, 2, 0, 1, true) + B::label(0, 0, QString(QChar(0xC0)), true) +
                            B::number(1, 0, 0, 1)},
                           true)
            << 1 << QStringList{QString::fromUtf8("0:name:0=\xd0\x90")};
        {
            // Style-rich workbooks: XF and FORMAT tables past 511 and 127 entries.
            QByteArray globals;
            // The formats get the numbers 200 to 329, and the last of them is the only date
            // format.
            for (int i = 0; i < 130; ++i)
                globals += B::format(200 + i, i == 129 ? QStringLiteral("yyyy-mm-dd") : QStringLiteral("0.0"));
            // Style 550 is the only one that points at format 329. The cell becomes a date only if
            // both tables are kept to their full length: (36526 - 1462) * 86400 = 3029529600.
            for (int i = 0; i < 600; ++i)
                globals += B::xf(i == 550 ? 329 : 0);
            QTest::newRow("XF 550 and FORMAT 130")
                << B::workbook({"S"}, globals, {B::number(0, 0, 550, 36526)}) << 1
                << QStringList{"0:type:0=2", "0:date:0=8", "0:num:0:0=3029529600"};
        }
        // DIMENSIONS promises one cell, but the next one lies in row 150. The window starts with
        // 100 rows and grows to 200 to hold it, so the announced size is a hint and not a limit.
        QTest::newRow("cells beyond DIMENSIONS")
            << B::workbook({"S"}, QByteArray(), {B::dimensions(0, 1, 0, 1) + B::number(0, 0, 0, 1) +
                                                 B::number(150, 3, 0, 7)})
            << 1 << QStringList{"0:num:150:3=7", "0:rows=200"};
        // A column written to before the window grows keeps taking its cells after.
        QTest::newRow("numbers of a column before and after the window grows")
            << B::workbook({"S"}, QByteArray(),
                           {B::dimensions(0, 2, 0, 1) + B::number(0, 0, 0, 1) + B::rk(1, 0, 0, rkOf(2)) +
                            B::number(300, 0, 0, 3) + B::number(2, 0, 0, 4) + B::number(0, 4, 0, 6) +
                            B::mulRk(3, 0, {{0, rkOf(5)}, {0, rkOf(7)}})})
            << 1
            << QStringList{"0:num:0:0=1", "0:num:1:0=2", "0:num:300:0=3", "0:num:2:0=4", "0:num:0:4=6",
                           "0:num:3:0=5", "0:num:3:1=7", "0:empty:4:0"};
        // Seconds and days are not the same thing: the number is unread.
        QTest::newRow("a date column leaves a later General number unfilled")
            << B::workbook({"S"}, B::xf(0) + B::xf(14), {B::number(0, 0, 1, 1.5) + B::number(1, 0, 0, 36526)})
            << 1 << QStringList{"0:type:0=2", "0:num:0:0=-126187199", "0:empty:1:0"};
        // The table declares one string and holds three. The cells refer to the strings 1 and 2 as
        // well, so the reader must go on while there is data and not stop at the declared count.
        QTest::newRow("SST holding more strings than it declares")
            << B::workbook({"S"}, B::record(0x00FC, Bytes().u32(3).u32(1).u16(1).u8(0).latin1("a").u16(1).u8(0).latin1("b")
                                                        .u16(2).u8(0).latin1("cd")),
                           {B::dimensions(0, 2, 0, 3) + B::labelSst(0, 0, 0) + B::labelSst(0, 1, 1) + B::labelSst(0, 2, 2) +
                            B::number(1, 0, 0, 1)})
            << 1 << QStringList{"0:name:0=a", "0:name:1=b", "0:name:2=cd"};
        // A duration is elapsed time, so the 1462 days between the date systems are not taken off:
        // 1.5 * 86400 = 129600, even in a workbook of the 1900 system.
        QTest::newRow("built-in 47 given as a format text is a duration")
            << B::workbook({"S"}, B::format(47, QStringLiteral("mm:ss.0")) + B::xf(0) + B::xf(47),
                           {B::number(0, 0, 1, 1.5)})
            << 1 << QStringList{"0:type:0=2", "0:time:0=1", "0:num:0:0=129600"};
        // Built-in 20 is h:mm, a time of day: a serial with a date part under
        // it is a date and time (2015-07-28 07:00), one below a day a time.
        QTest::newRow("built-in h:mm on a date and on a time")
            << B::workbook({"S"}, B::xf(0) + B::xf(20),
                           {B::number(0, 0, 1, 42213.291666666664) + B::number(0, 1, 1, 0.75)})
            << 1 << QStringList{"0:type:0=2", "0:date:0=11", "0:num:0:0=3520911600", "0:time:1=1", "0:num:0:1=64800"};
        // A text that is wholly a number is stored as that number, and the column keeps its type.
        // The numbers after it check that the change of record kind did not disturb the column.
        QTest::newRow("numbers, a text, then numbers of one column")
            << B::workbook({"S"}, QByteArray(),
                           {B::number(0, 0, 0, 1) + B::number(1, 0, 0, 2) + B::label(2, 0, QStringLiteral("7.5")) +
                            B::number(3, 0, 0, 4) + B::rk(4, 0, 0, rkOf(5))})
            << 1 << QStringList{"0:type:0=3", "0:num:1:0=2", "0:num:2:0=7.5", "0:num:3:0=4", "0:num:4:0=5"};
        // The later record wins: the blank clears the 2 already stored in row 1 and leaves its
        // neighbours as they were.
        QTest::newRow("a blank over a number of a filled column")
            << B::workbook({"S"}, QByteArray(),
                           {B::number(0, 0, 0, 1) + B::number(1, 0, 0, 2) + B::blank(1, 0) + B::number(2, 0, 0, 3)})
            << 1 << QStringList{"0:num:0:0=1", "0:empty:1:0", "0:num:2:0=3"};
        // The records switch between a date column and a number column, so anything the reader
        // remembers about the column last written must not carry over to the other. One day more
        // adds 86400: 3029529600, then 3029616000.
        QTest::newRow("a date and a number column, row by row")
            << B::workbook({"S"}, B::xf(0) + B::xf(14),
                           {B::number(0, 0, 1, 36526) + B::number(0, 1, 0, 0.5) + B::number(1, 0, 1, 36527) +
                            B::rk(1, 1, 0, rkOf(3)) + B::number(2, 0, 1, 36528) + B::number(2, 1, 0, 4.5)})
            << 1
            << QStringList{"0:type:0=2", "0:type:1=3", "0:num:0:0=3029529600", "0:num:1:0=3029616000",
                           "0:num:2:0=3029702400", "0:num:1:1=3", "0:num:2:1=4.5"};
        // Neither value can stand in a number column. Both cells stay empty, and the import still
        // succeeds.
        QTest::newRow("not a number and an infinity after numbers")
            << B::workbook({"S"}, QByteArray(),
                           {B::number(0, 0, 0, 1) + B::number(1, 0, 0, qQNaN()) + B::number(2, 0, 0, qInf())})
            << 1 << QStringList{"0:num:0:0=1", "0:empty:1:0", "0:empty:2:0"};
        QTest::newRow("65,536 rows, NUMBER and RK by turns")
            << B::workbook({"S"}, QByteArray(), {B::dimensions(0, 65536, 0, 1) + fullColumn()}) << 1
            << FullColumnChecks;
        // The substreams follow the order of the sheet list, a chart first and then S. Counting
        // only worksheets would pair the wrong name and content; the expected 3, not the chart's
        // 1, shows that they match.
        QTest::newRow("chart and macro substreams are passed over")
            << B::bof(0x0600, 0x0005) + B::boundSheet("Chart", 2) + B::boundSheet("S") + B::eof() +
                   B::bof(0x0600, 0x0020) + B::number(0, 0, 0, 1) + B::eof() + B::bof(0x0600, 0x0010) +
                   B::number(0, 0, 0, 3) + B::eof()
            << 1 << QStringList{"0:title=S", "0:num:0:0=3"};
    }
    // Reads the same stream twice, first directly and then through a file and the open command. A
    // difference between the two ways therefore shows as a failure of the second half.
    void readsWorkbookStreams()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, windows);
        QFETCH(QStringList, checks);
        // The inner scope ends the sink, and with it the windows, before the count is taken again.
        const int before = openWindowCount();
        {
            TestSink sink;
            QCOMPARE(int(ExcelImport::readWorkbookStream(stream, sink)), int(ExcelImport::Succeeded));
            QCOMPARE(int(sink.made.size()), windows);
            const QString failure = checkWindows(sink.made, checks);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        QCOMPARE(openWindowCount(), before);
        // The open command's road gives the same windows.
        QTemporaryDir dir;
        opensWindowsHolding(openFile, writeFile(dir, "book.xls", writeCompound({{"Workbook", stream}}).file), windows, checks);
        QCOMPARE(openWindowCount(), before);
    }

    // Fields that do not lie inside their record fail the workbook; the
    // window of the sheet being read goes, those of finished sheets stay.
    void refusesBrokenStreams_data()
    {
        QTest::addColumn<QByteArray>("stream");
        // How many windows the sink still holds after the failure, that is, the sheets finished
        // before the damage.
        QTest::addColumn<int>("kept");
        const QByteArray good = B::number(0, 0, 0, 1);
        // The name declares 40 characters in a record that holds 2. This fails while the sheet
        // list is read, before any sheet has a window.
        QTest::newRow("BOUNDSHEET name beyond its record")
            << B::bof(0x0600, 5) + B::record(0x0085, Bytes().u32(0).u8(0).u8(0).u8(40).u8(0).latin1("ab")) + B::eof() << 0;
        // The first sheet is complete and its window stays. The NUMBER record of the second holds
        // a row and a column but no style and no value.
        QTest::newRow("NUMBER cut short") << B::workbook({"S"}, QByteArray(), {good, B::record(0x0203, Bytes().u16(0).u16(0))}) << 1;
        QTest::newRow("stream ends inside a worksheet")
            << B::workbook({"S"}, QByteArray(), {good}) + B::bof(0x0600, 0x0010) + good << 1;
        // Three bytes less cut into the last record, so the only sheet is never finished and its
        // window goes.
        QTest::newRow("record longer than the stream") << B::workbook({"S"}, QByteArray(), {good}).chopped(3) << 0;
        QTest::newRow("no BOF") << good + B::eof() << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void refusesBrokenStreams()
    {
        QFETCH(QByteArray, stream);
        const int windows = openWindowCount();
        // The time limit catches a reader that loops or reserves too much on damaged lengths
        // instead of refusing them at once.
        QElapsedTimer timer;
        timer.start();
        {
            TestSink sink;
            QCOMPARE(int(ExcelImport::readWorkbookStream(stream, sink)), int(ExcelImport::ReadFailed));
            QTEST(int(sink.made.size()), "kept");
        }
        QVERIFY(timer.elapsed() < 1000);
        QCOMPARE(openWindowCount(), windows);
    }

    // The workbook stream is taken from "Workbook", else from "Book"; a
    // protected workbook says so.
    void opensCompoundWorkbooks_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Text expected in the message of a refused file; empty when the file opens. The column
        // "partly" below is the whole message of a file that opens without some of its sheets.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("checks");
        QTest::addColumn<QString>("partly");
        const QByteArray biff5 = B::workbook({"Five"}, QByteArray(), {B::number(0, 0, 0, 5)}, true);
        // The two streams hold different titles and numbers, so the dual-stream case shows which
        // of them was read.
        const QByteArray biff8 = B::workbook({"Eight"}, QByteArray(), {B::number(0, 0, 0, 8)});
        QTest::newRow("BIFF5 Book") << writeCompound({{"Book", biff5}}).file << QString() << QStringList{"0:title=Five", "0:num:0:0=5"} << QString();
        QTest::newRow("dual stream") << writeCompound({{"Book", biff5}, {"Workbook", biff8}}).file << QString()
                                     << QStringList{"0:title=Eight", "0:num:0:0=8"} << QString();
        // XOR obfuscation under the default password opens, in both
        // versions; another password's key and verifier say it needs that.
        const QByteArray cells = B::number(0, 0, 0, 1.5) + B::label(0, 1, QStringLiteral("plain text"));
        // The same cells in the BIFF5 form of a text. A number beside the text keeps row 0 from
        // becoming a title row, so the text is checked as a cell.
        const QByteArray cells5 = B::number(0, 0, 0, 1.5) + B::label(0, 1, QStringLiteral("plain text"), true);
        QTest::newRow("BIFF8 XOR, default password")
            << writeCompound({{"Workbook", B::xorObfuscated(B::workbook({"Eight"}, QByteArray(), {cells}), false)}}).file
            << QString() << QStringList{"0:title=Eight", "0:num:0:0=1.5", "0:text:0:1=plain text"} << QString();
        QTest::newRow("BIFF5 XOR, default password")
            << writeCompound({{"Book", B::xorObfuscated(B::workbook({"Five"}, QByteArray(), {cells5}, true), true)}}).file
            << QString() << QStringList{"0:title=Five", "0:num:0:0=1.5", "0:text:0:1=plain text"} << QString();
        // The key and verifier of "abc".
        QTest::newRow("BIFF8 XOR, password of its own")
            << writeCompound({{"Workbook", B::xorObfuscated(B::workbook({"S"}, QByteArray(), {cells}), false, 0x514A, 0xCC1A)}}).file
            << GetErrorString(ErrorStrings::Err343).arg("book.xls") << QStringList() << QString();
        QTest::newRow("BIFF5 XOR, password of its own")
            << writeCompound({{"Book", B::xorObfuscated(B::workbook({"S"}, QByteArray(), {cells5}, true), true, 0x514A, 0xCC1A)}}).file
            << GetErrorString(ErrorStrings::Err343).arg("book.xls") << QStringList() << QString();
        // A FILEPASS of a type not read.
        QTest::newRow("FILEPASS of another type")
            << writeCompound({{"Workbook", B::workbook({"S"}, B::record(0x002F, Bytes().u16(2).u16(0).u16(0).data),
                                                       {B::number(0, 0, 0, 1)})}}).file
            << GetErrorString(ErrorStrings::Err344).arg("book.xls") << QStringList() << QString();
        // An encrypted xlsx package in a form not read says so (the forms
        // read are tested with the xlsx reader).
        QTest::newRow("encrypted package")
            << writeCompound({{"EncryptionInfo", QByteArray(200, 'i')}, {"EncryptedPackage", QByteArray(5000, 'e')}}).file
            << GetErrorString(ErrorStrings::Err344).arg("book.xls") << QStringList() << QString();
        // A sheet that cannot be read keeps the sheets before it, and the
        // message names it.
        const QByteArray cutNumber = B::record(0x0203, Bytes().u16(0).u16(0));
        // Kept in a variable because the expected message names the place of the damaged record,
        // which is found by searching these very bytes.
        const QByteArray broken = B::workbook({"A", "B"}, QByteArray(), {B::number(0, 0, 0, 1), cutNumber});
        QTest::newRow("second sheet broken")
            << writeCompound({{"Workbook", broken}}).file << QString() << QStringList{"0:title=A", "0:num:0:0=1"}
            << GetErrorString(ErrorStrings::Err320).arg(
                   "B", "book.xls", GetErrorString(ErrorStrings::Err362).arg("0203").arg(broken.indexOf(cutNumber)));
        // The sheet list names only A, while a second worksheet begins after it. With no title to
        // give, the message calls it "Sheet 2".
        QTest::newRow("ends inside a worksheet")
            << writeCompound({{"Workbook", B::workbook({"A"}, QByteArray(), {B::number(0, 0, 0, 1)}) +
                                               B::bof(0x0600, 0x0010) + B::number(0, 0, 0, 1)}}).file
            << QString() << QStringList{"0:title=A", "0:num:0:0=1"}
            << GetErrorString(ErrorStrings::Err320).arg("Sheet 2", "book.xls", GetErrorString(ErrorStrings::Err327));
        // A text named as a workbook opens as text.
        QTest::newRow("text named xls") << QByteArray("a\tb\n1\t2\n") << QString()
                                        << QStringList{"0:name:0=a", "0:name:1=b", "0:num:0:0=1", "0:num:0:1=2"} << QString();
        // The length 9 is given because a QByteArray made from a plain literal would stop at the
        // zero byte, and the case would then test a shorter and harmless text.
        QTest::newRow("a zero byte: not text") << QByteArray("a\tb\n1\0\t2\n", 9) << ReadWarning << QStringList() << QString();
    }
    void opensCompoundWorkbooks()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QFETCH(QStringList, checks);
        QFETCH(QString, partly);
        QTemporaryDir dir;
        const QString path = writeFile(dir, "book.xls", file);
        const int windows = openWindowCount();
        MessageCatcher messages;
        const bool failed = OpenAFile(path, false, false, false);
        // A message is expected exactly when the open fails. Files that open in part count as
        // opened and are checked further down.
        QCOMPARE(failed, !message.isEmpty());
        if (failed) {
            QCOMPARE(messages.texts.size(), 1);
            // Only a part of the message is compared, as the refusal may say more around it.
            QVERIFY2(messages.texts.first().contains(message), qPrintable(messages.texts.first()));
            QCOMPARE(openWindowCount(), windows);
            return;
        }
        QCOMPARE(messages.texts, partly.isEmpty() ? QStringList() : QStringList{partly});
        QCOMPARE(openWindowCount(), windows + 1);
        // The holder closes the window when the function ends, also when one of the checks after
        // it fails.
        Window opened(qobject_cast<DataWindow *>(
            MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true)));
        const QString failure = checkWindows({opened.w}, checks);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Every sheet that can be read opens, whichever sheets cannot; the one
    // message names each of those, with why.
    void laterSheetsSurvive_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("titles");
        // One entry for each sheet not opened, as its title, a bar and the reason. The title is
        // what the message must name and the reason what it must give for it.
        QTest::addColumn<QStringList>("failed");
        // A NUMBER record of four bytes, with a row and a column but no style or value. It damages
        // its own sheet and leaves the record borders intact.
        const QByteArray cut = B::record(0x0203, Bytes().u16(0).u16(0));
        const QStringList abc{"A", "B", "C"};
        const QString ends = GetErrorString(ErrorStrings::Err327);
        // One number in the first cell, enough to give a sheet its window.
        const auto n = [](double v) { return B::number(0, 0, 0, v); };
        // The message names the record cut short by where it lies.
        const auto damaged = [&](const QByteArray &stream, int which) {
            int at = -1;
            // Starts at -1 so that the first search begins at 0, and each further one begins a
            // byte past the last hit. With "which" 1 it gives the second damaged record, as needed
            // for sheet C when A is damaged too.
            for (int i = 0; i <= which; ++i)
                at = stream.indexOf(cut, at + 1);
            return GetErrorString(ErrorStrings::Err362).arg(QStringLiteral("0203")).arg(at);
        };
        const QByteArray b = B::workbook(abc, QByteArray(), {n(1), cut, n(3)});
        QTest::newRow("B damaged") << b << QStringList{"A", "C"} << QStringList{"B|" + damaged(b, 0)};
        const QByteArray a = B::workbook(abc, QByteArray(), {cut, n(2), n(3)});
        QTest::newRow("A damaged") << a << QStringList{"B", "C"} << QStringList{"A|" + damaged(a, 0)};
        const QByteArray ac = B::workbook(abc, QByteArray(), {cut, n(2), cut});
        QTest::newRow("A and C damaged") << ac << QStringList{"B"}
                                         << QStringList{"A|" + damaged(ac, 0), "C|" + damaged(ac, 1)};
        // A substream opened in B and never closed takes C's records as its own.
        QTest::newRow("B never ends") << B::workbook(abc, QByteArray(), {n(1), n(2) + B::bof(0x0600, 0x0020), n(3)})
                                      << QStringList{"A", "C"} << QStringList{"B|" + ends};
        // A record whose length runs past the stream: the sheet list still
        // says where C begins.
        const QByteArray longRecord("\x03\x02\xff\xff", 4);
        // The false length covers sheet C as well, so walking from record to record cannot reach
        // it. The expected message gives the record's place and the size of the stream it runs
        // past.
        const QByteArray past = B::workbook(abc, QByteArray(), {n(1), longRecord, n(3)});
        QTest::newRow("B's first record longer than the stream")
            << past << QStringList{"A", "C"}
            << QStringList{"B|" + GetErrorString(ErrorStrings::Err363).arg(past.indexOf(longRecord)).arg(past.size())};
        // With every sheet damaged there is no window at all, and both sheets still have to be
        // named with the places of their own records.
        const QByteArray every = B::workbook({"A", "B"}, QByteArray(), {cut, cut});
        QTest::newRow("every sheet damaged") << every << QStringList()
                                             << QStringList{"A|" + damaged(every, 0), "B|" + damaged(every, 1)};
    }
    void laterSheetsSurvive()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, failed);
        QTemporaryDir dir;
        opensSheetsSaying(openFile, writeFile(dir, "book.xls", writeCompound({{"Workbook", stream}}).file), titles, failed);
    }

    // A cell that its column's type cannot hold is left unfilled, and the
    // import's one message counts such cells and names the first few.
    void countsUnreadCells_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("checks");
        // Places read as title and row, such as N/2. The row is counted from 1 below the title
        // row, so a cell in row 2 of the file, counted from 0, is N/2 in the message and row 1 in
        // the checks.
        QTest::addColumn<QStringList>("places");
        QTest::addColumn<int>("count");
        // Style 0 is General and style 1 a date. The last argument but one of a number picks
        // between them.
        const QByteArray formats = B::xf(0) + B::xf(14);
        const QByteArray title = B::dimensions(0, 8, 0, 2) + B::label(0, 0, QStringLiteral("N")) + B::label(0, 1, QStringLiteral("D"));
        const auto sheet = [&](const QByteArray &cells) { return B::workbook({"S"}, formats, {title + cells}); };
        // "3 apples" and "1.2.3" begin like numbers, but a text is taken only when the whole of it
        // is one. The 5 after them shows that the column stays a number column.
        QTest::newRow("texts in a number column")
            << sheet(B::number(1, 0, 0, 1) + B::label(2, 0, QStringLiteral("Pear")) + B::label(3, 0, QStringLiteral("3 apples")) +
                     B::label(4, 0, QStringLiteral("1.2.3")) + B::number(5, 0, 0, 5))
            << QStringList{"0:num:0:0=1", "0:empty:1:0", "0:empty:2:0", "0:empty:3:0", "0:num:4:0=5"}
            << QStringList{"N/2", "N/3", "N/4"} << 3;
        // Blanks around a number and the typographic minus sign are accepted, and so is an
        // exponent: 1e3 gives 1000. No cell is unread, so no message is expected.
        QTest::newRow("texts wholly numbers")
            << sheet(B::number(1, 0, 0, 1) + B::label(2, 0, QStringLiteral(" ") + QChar(0x2212) + QStringLiteral("2.5 ")) + B::label(3, 0, QStringLiteral("1e3")))
            << QStringList{"0:num:1:0=-2.5", "0:num:2:0=1000"} << QStringList() << 0;
        // The first number of a column decides whether it holds dates or plain numbers. The serial
        // 36527 is then refused in N and the 7 in D, as days and seconds would otherwise be mixed
        // in one column.
        QTest::newRow("a date in a number column, a number in a date column")
            << sheet(B::number(1, 0, 0, 1) + B::number(1, 1, 1, 36526) + B::number(2, 0, 1, 36527) + B::number(2, 1, 0, 7))
            << QStringList{"0:type:1=2", "0:empty:1:0", "0:empty:1:1", "0:num:0:1=3029529600"}
            << QStringList{"N/2", "D/2"} << 2;
        // Even a text that looks like a date is not turned into one; the cell stays empty and is
        // counted.
        QTest::newRow("a text in a date column")
            << sheet(B::number(1, 1, 1, 36526) + B::label(2, 1, QStringLiteral("2000-01-02")))
            << QStringList{"0:empty:1:1"} << QStringList{"D/2"} << 1;
        // Both ways of storing an error, as a cell and as a formula's result, are counted. The
        // last record has the same form as the first error but is a Boolean, so it is stored as 1.
        QTest::newRow("error values")
            << sheet(B::number(1, 0, 0, 1) + B::boolErr(2, 0, 0x07, 1) + B::formulaSpecial(3, 0, 2, 0x2A) + B::boolErr(4, 0, 1, 0))
            << QStringList{"0:empty:1:0", "0:empty:2:0", "0:num:3:0=1"} << QStringList{"N/2", "N/3"} << 2;
        // The bits of a NaN (as a real file's NUMBER record holds them) and
        // of an infinity as a formula's result: no cell holds either.
        QTest::newRow("damaged numbers")
            << sheet(B::number(1, 0, 0, std::numeric_limits<double>::quiet_NaN()) + B::number(2, 0, 0, 2) +
                     B::formulaNumber(3, 0, 0, std::numeric_limits<double>::infinity()))
            << QStringList{"0:empty:0:0", "0:num:1:0=2", "0:empty:2:0"} << QStringList{"N/1", "N/3"} << 2;
        // Booleans as cells (BOOLERR) and as formula results: a number
        // column holds 1 and 0, a text column and a title TRUE and FALSE, a
        // date column neither.
        QTest::newRow("Booleans")
            << B::workbook({"S"}, formats,
                           {B::dimensions(0, 4, 0, 3) + B::label(0, 0, QStringLiteral("N")) + B::label(0, 1, QStringLiteral("D")) +
                            B::boolErr(0, 2, 1, 0) + B::number(1, 0, 0, 5) + B::number(1, 1, 1, 36526) +
                            B::label(1, 2, QStringLiteral("x")) + B::boolErr(2, 0, 1, 0) + B::boolErr(2, 1, 1, 0) +
                            B::boolErr(2, 2, 1, 0) + B::formulaSpecial(3, 0, 1, 0) + B::formulaSpecial(3, 1, 1, 0) +
                            B::formulaSpecial(3, 2, 1, 0) + B::formulaSpecial(4, 0, 1, 1)})
            << QStringList{"0:name:2=TRUE", "0:num:0:0=5", "0:num:1:0=1", "0:num:2:0=0", "0:num:3:0=1", "0:text:0:2=x",
                           "0:text:1:2=TRUE", "0:text:2:2=FALSE", "0:empty:1:1", "0:empty:2:1"}
            << QStringList{"D/2", "D/3"} << 2;
        // Five cells are unread, but the message names three places. The count must still be 5.
        QTest::newRow("more than the first few")
            << sheet(B::number(1, 0, 0, 1) + B::label(2, 0, "a") + B::label(3, 0, "b") + B::label(4, 0, "c") +
                     B::label(5, 0, "d") + B::label(6, 0, "e"))
            << QStringList{"0:empty:5:0"} << QStringList{"N/2", "N/3", "N/4"} << 5;
    }
    void countsUnreadCells()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, checks);
        QFETCH(QStringList, places);
        QFETCH(int, count);
        QTemporaryDir dir;
        opensCellsSaying(openFile, writeFile(dir, "cells.xls", writeCompound({{"Workbook", stream}}).file), checks, places, count);
    }

    // A title and a cell longer than a cell holds keep 32,767 characters,
    // and the one message names both: the title by its column. A tool that
    // checks each counted place against the file learns both places.
    void cutTextsSaying()
    {
        QStringList recorded;
        // The recorder is called for each counted place and stores kind, presence of a window,
        // column and row as one text.
        UnreadFields::setRecorder([&](UnreadFields::Kind kind, const DataWindow *window, int column, qint64 row) {
            recorded << QStringLiteral("%1:%2:%3:%4").arg(int(kind)).arg(window != nullptr).arg(column).arg(row);
        });
        // The recorder is set for the whole program and refers to the local list above. Taking it
        // away on every way out keeps a later import from writing to a list that no longer exists.
        const auto unhook = qScopeGuard([] { UnreadFields::setRecorder(nullptr); });
        const QString longest(ExcelTextLimit, QLatin1Char('x'));
        // Three characters over the limit, and none of them an x, so a cut at the wrong place
        // shows in the comparison.
        const QString longer = longest + QStringLiteral("yz!");
        QTemporaryDir dir;
        const QString path = writeFile(
            dir, "long.xls",
            writeCompound({{"Workbook", B::workbook({"S"}, QByteArray(),
                                                    {B::dimensions(0, 2, 0, 2) + B::label(0, 0, longer) + B::label(0, 1, "T") +
                                                     B::label(1, 0, "short") + B::label(1, 1, longer)})}})
                .file);
        // The message has two lines. The title is named by the column letter A, since its own text
        // is the one that was cut; the cell is named by its title and row, T and 1.
        opensOneWindowSaying(openFile, path, {"0:name:0=" + longest, "0:name:1=T", "0:text:0:0=short", "0:text:0:1=" + longest},
                    GetErrorString(ErrorStrings::Err370).arg("A", QString::number(ExcelTextLimit)) + QLatin1Char('\n') +
                        GetErrorString(ErrorStrings::Err302)
                            .arg(QString::number(ExcelTextLimit), GetErrorString(ErrorStrings::Err304).arg("T", "1")));
        // Columns are counted from 0, while the row is 0 for a title and counts from 1 for cells.
        // The cut cell in the second column and first row is therefore 1:1.
        QCOMPARE(recorded, (QStringList{QStringLiteral("%1:1:0:0").arg(int(UnreadFields::TitleCut)),
                                        QStringLiteral("%1:1:1:1").arg(int(UnreadFields::Cut))}));
    }

    // Macro and chart sheets do not open, and the one message names them:
    // the chart sheets, of which a workbook may hold many, in one line.
    void namesSheetsNotOpened()
    {
        QTemporaryDir dir;
        // The type 2 stands for a chart sheet and 1 for a macro sheet. The macro sheet lies
        // between the charts, so naming the charts in one line means gathering them across it.
        const QByteArray globals = B::boundSheet("Chart A", 2) + B::boundSheet("Macros", 1) + B::boundSheet("Chart B", 2);
        const QString path =
            writeFile(dir, "book.xls", writeCompound({{"Workbook", B::workbook({"S"}, globals, {B::number(0, 0, 0, 3)})}}).file);
        // The macro sheet has its own line with a reason and comes first; the line of the chart
        // sheets follows.
        opensOneWindowSaying(openFile, path, {"0:title=S", "0:num:0:0=3"},
                             GetErrorString(ErrorStrings::Err360).arg("Macros", "book.xls", GetErrorString(ErrorStrings::Err361)) +
                                 QLatin1Char('\n') +
                                 GetErrorString(ErrorStrings::Err372).arg("\"Chart A\", \"Chart B\"", "book.xls"));
    }

    void widerThanAWindowSaysSoOnce_data()
    {
        QTest::addColumn<QByteArray>("stream");
        // Sheets that announce 1200 columns, and sheets whose cells lie past
        // the 1000th without saying so.
        const QByteArray announced = B::dimensions(0, 1, 0, 1200) + B::number(0, 0, 0, 1) + B::number(0, 1100, 0, 2);
        // Without DIMENSIONS the reader learns of the width only when it meets a cell past the
        // limit. Each sheet has two such cells, so a message for each cell would show as well as
        // one for each sheet.
        const QByteArray unannounced = B::number(0, 0, 0, 1) + B::number(0, 1100, 0, 2) + B::number(0, 1150, 0, 3);
        QTest::newRow("announced") << B::workbook({"A", "B", "C"}, QByteArray(), {announced, announced, announced});
        QTest::newRow("cells past the limit")
            << B::workbook({"A", "B", "C"}, QByteArray(), {unannounced, unannounced, unannounced});
    }
    // A workbook wider than a window opens its sheets without the cells past
    // the 1000th column and says so once, not once a sheet.
    void widerThanAWindowSaysSoOnce()
    {
        QFETCH(QByteArray, stream);
        QTemporaryDir dir;
        // The number 3 is the count of windows expected: all three sheets open, each without its
        // far cells.
        openWiderThanAWindow(writeFile(dir, "wide.xls", writeCompound({{"Workbook", stream}}).file), 3,
                             [](const QString &file) { return OpenAFile(file, false, false, false); });
    }

    // A cut compound file either opens the whole workbook or is refused, with
    // one message and no window.
    void everyPrefixOfACompoundFile()
    {
        const QByteArray stream = B::workbook({"A", "B"}, B::sst({"t"}),
                                              {B::labelSst(0, 0, 0) + B::number(1, 0, 0, 1), B::number(0, 0, 0, 2)});
        const QByteArray file = writeCompound({{"Workbook", stream}}).file;
        QTemporaryDir dir;
        const int windows = openWindowCount();
        // Each length below 600 is tried, which covers the 512-byte header of a compound file and
        // some bytes after it. The steps of 7 after that keep the number of files and imports
        // small.
        for (int length = 0; length < file.size(); length += (length < 600 ? 1 : 7)) {
            const QString path = writeFile(dir, QStringLiteral("cut%1.xls").arg(length), file.left(length));
            MessageCatcher messages;
            // A true result is a refusal. The other branch accepts a cut file only if both sheets
            // opened, never just one of them.
            if (OpenAFile(path, false, false, false)) {
                QCOMPARE(messages.texts.size(), 1);
                QCOMPARE(openWindowCount(), windows);
            } else {
                QCOMPARE(openWindowCount(), windows + 2);
                // Each pass closes the window it finds before the next one searches, so the second
                // pass gets the other window.
                for (int i = 0; i < 2; ++i) {
                    Window opened(qobject_cast<DataWindow *>(
                        MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true)));
                }
            }
        }
    }

    void readsWorksheets_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("checks");
        QTest::newRow("text titles over numbers") << biff4Sheet()
                                                  << QStringList{"0:name:0=x", "0:name:1=y", "0:num:0:0=1", "0:num:1:1=20"};
        // A first row of numbers is data and not titles: the column keeps its letter A, and the 5
        // stays in row 0.
        QTest::newRow("first row of numbers")
            << B4::bof() + B4::number(0, 0, 0, 5) + B4::number(1, 0, 0, 6) + B::eof()
            << QStringList{"0:name:0=A", "0:num:0:0=5", "0:num:1:0=6"};
        // The title comes from a formula whose text lies in the STRING record after it, so the
        // text has to be waited for before the first row is judged.
        QTest::newRow("formula text and STRING as title")
            << B4::bof() + B4::dimensions(0, 2, 0, 1) + B4::formulaText(0, 0) + B4::string(QStringLiteral("T")) +
                   B4::number(1, 0, 0, 3) + B::eof()
            << QStringList{"0:name:0=T", "0:num:0:0=3"};
        // In a worksheet file the chart's BOF ends the reading, unlike in a workbook stream, where
        // an embedded chart is passed over. The 2 after it must not appear.
        QTest::newRow("chart BOF ends the sheet")
            << B4::bof() + B4::number(0, 0, 0, 1) + B::bof(0, 0x0020, 0x0409) + B4::number(1, 0, 0, 2) + B::eof()
            << QStringList{"0:num:0:0=1", "0:empty:1:0"};
        {
            QByteArray xfs;
            for (int i = 0; i < 41; ++i)
                xfs += B4::xf2(i == 40 ? 1 : 0);
            // A BIFF2 cell has only six bits for its style. The value 63 means that the true index
            // is in the IXFE record before the cell, here 40, the one style with the date format.
            // The result is (1463 - 1462) * 86400 = 86400.
            QTest::newRow("BIFF2 attribute 63 and IXFE")
                << B4::bof(0x0009) + B4::format2(QStringLiteral("General")) + B4::format2(QStringLiteral("yyyy-mm-dd")) +
                       xfs + B4::ixfe(40) + B4::number2(0, 0, 63, 1463) + B4::number2(1, 0, 0, 1463) + B::eof()
                << QStringList{"0:type:0=2", "0:date:0=8", "0:num:0:0=86400"};
        }
        {
            QByteArray styles;
            for (int i = 0; i < 130; ++i)
                styles += B4::format(i == 129 ? QStringLiteral("yyyy-mm-dd") : QStringLiteral("0.0"));
            for (int i = 0; i < 520; ++i)
                styles += B4::xf(i == 515 ? 129 : 0);
            // BIFF4 formats have no number of their own here and are known by position: style 515
            // points at the format at position 129, the only date. A table that stopped at 128
            // formats or 512 styles would lose it.
            QTest::newRow("128th FORMAT and 512th XF")
                << B4::bof() + styles + B4::number(0, 0, 515, 1463) + B::eof()
                << QStringList{"0:type:0=2", "0:date:0=8", "0:num:0:0=86400"};
        }
        QTest::newRow("DIMENSIONS of 200 rows")
            << B4::bof() + B4::dimensions(0, 200, 0, 1) + B4::number(199, 0, 0, 1) + B::eof()
            << QStringList{"0:rows=200", "0:num:199:0=1"};
        // An elapsed time is not moved between the date systems: 0.75 * 86400 = 64800, with no
        // 1462 days taken off.
        QTest::newRow("elapsed time in the 1900 system")
            << B4::bof() + B4::format(QStringLiteral("h:mm:ss")) + B4::xf(0) + B4::number(0, 0, 0, 0.75) + B::eof()
            << QStringList{"0:num:0:0=64800", "0:time:0=1"};
        QTest::newRow("cells beyond DIMENSIONS")
            << B4::bof() + B4::dimensions(0, 1, 0, 1) + B4::number(0, 0, 0, 1) + B4::number(120, 2, 0, 4) + B::eof()
            << QStringList{"0:num:120:2=4"};
        QTest::newRow("numbers, a text, then numbers of one column")
            << B4::bof() + B4::number(0, 0, 0, 1) + B4::number(1, 0, 0, 2) + B4::label(2, 0, QStringLiteral("7.5")) +
                   B4::number(3, 0, 0, 4) + B::rk(4, 0, 0, rkOf(5)) + B::eof()
            << QStringList{"0:type:0=3", "0:num:1:0=2", "0:num:2:0=7.5", "0:num:3:0=4", "0:num:4:0=5"};
        QTest::newRow("65,536 rows, NUMBER and RK by turns")
            << B4::bof() + B4::dimensions(0, 65536, 0, 1) + fullColumn() + B::eof() << FullColumnChecks;
        // The cell in row 250 makes the window grow between two writes to the same column. The 4
        // written to row 2 afterwards shows that the reader does not hold on to the column's
        // earlier storage.
        QTest::newRow("numbers of a column before and after the window grows")
            << B4::bof() + B4::dimensions(0, 2, 0, 1) + B4::number(0, 0, 0, 1) + B4::number(1, 0, 0, 2) +
                   B4::number(250, 0, 0, 3) + B4::number(2, 0, 0, 4) + B::eof()
            << QStringList{"0:num:0:0=1", "0:num:1:0=2", "0:num:250:0=3", "0:num:2:0=4", "0:empty:3:0"};
    }
    void readsWorksheets()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, checks);
        Window w(MPApplication::instance()->createNewDataWindow(2, 100, false, false));
        QCOMPARE(int(ExcelImport::readWorksheet(file, w.w, 0, 0)), int(ExcelImport::Succeeded));
        const QString failure = checkWindows({w.w}, checks);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The window is sized ahead from DIMENSIONS only as far as the rest of
    // the file can hold cells; a last row of 65535 wraps the 16-bit count to 0.
    void sizesTheWindowFromWhatTheFileHolds_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QByteArray full;
        for (int r = 0; r < 0x10000; ++r)
            full += B4::number(r, 0, 0, r);
        // 0x10000 rows do not fit into 16 bits and are written as 0. The cells themselves still
        // make the window grow, to 65600 rows for the 65536 needed, while the one column fits the
        // two it starts with.
        QTest::newRow("rows up to the last, announced as 0")
            << B4::bof() + B4::dimensions(0, 0x10000, 0, 1) + full + B::eof() << 65600 << 2;
        // Sixty thousand rows of 200 columns are announced in a file with one cell. The window
        // keeps its 100 rows and 2 columns, since the few bytes left cannot hold such a sheet.
        QTest::newRow("a large size in a small file")
            << B4::bof() + B4::dimensions(0, 60000, 0, 200) + B4::number(0, 0, 0, 1) + B::eof() << 100 << 2;
        QTest::newRow("an empty sheet") << B4::bof() + B4::dimensions(0, 0, 0, 0) + B::eof() << 100 << 2;
    }
    void sizesTheWindowFromWhatTheFileHolds()
    {
        QFETCH(QByteArray, file);
        Window w(MPApplication::instance()->createNewDataWindow(2, 100, false, false));
        QCOMPARE(int(ExcelImport::readWorksheet(file, w.w, 0, 0)), int(ExcelImport::Succeeded));
        QTEST(w.w->getRowCount(), "rows");
        QTEST(w.w->getColumnCount(), "columns");
        // Only the case with the full column grows this far, and only it has a value in the last
        // row to check.
        if (w.w->getRowCount() > 0x10000) {
            const QString failure = checkWindows({w.w}, {"0:num:0:0=0", "0:num:65535:0=65535"});
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
    }

    // Every strict prefix of a worksheet file is refused, with one message
    // and no window; the whole file opens.
    void everyPrefixOfAWorksheet()
    {
        const QByteArray file = biff4Sheet();
        QTemporaryDir dir;
        const int windows = openWindowCount();
        // Starts with the empty file and stops one byte short of the whole. Even a file that lacks
        // just the end of its closing record has to be refused.
        for (int length = 0; length < file.size(); ++length) {
            const QString path = writeFile(dir, QStringLiteral("cut%1.xl4").arg(length), file.left(length));
            MessageCatcher messages;
            QVERIFY2(OpenAFile(path, false, false, false), qPrintable(QString::number(length)));
            QCOMPARE(messages.texts.size(), 1);
            QVERIFY2(openWindowCount() == windows, qPrintable(QString::number(length)));
        }
        const QString path = writeFile(dir, QStringLiteral("whole.xl4"), file);
        QVERIFY(!OpenAFile(path, false, false, false));
        Window opened(qobject_cast<DataWindow *>(
            MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true)));
        QCOMPARE(opened.w->getWindowName(), QStringLiteral("whole"));
        // Opening a file is not an edit, so the new window must have nothing to undo.
        QVERIFY(opened.w->undoStack()->count() == 0);
    }

    // An insert is one undoable step at the current cell; undo restores the
    // window exactly, and a failed insert changes nothing.
    void insertsAsOneUndoStep()
    {
        Window w(MPApplication::instance()->createNewDataWindow(3, 100, false, false));
        // The undo stack is what this test looks at, so undo has to be on before the window is
        // filled.
        w.w->setNoUndo(false);
        // One value stands in the column left of the insert and one in a column that the insert
        // renames. Both must survive the insert's undo.
        w.w->setDataValueFM(0, 0, 9);
        w.w->setDataValueFM(5, 2, 7);
        // Filling the cells is a change too. Clearing the mark here lets the check after the
        // failed insert show that the insert itself changed nothing.
        w.w->setWindowChanged(false);
        // The insert begins at the current cell, here row 1 and column 1, so x and y become the
        // names of columns 1 and 2 and the number 20 lands in row 2, column 2.
        w.w->setCurrentCellCmd(DataTableCell(1, 1), true, false);
        w.w->showTheWindow();
        const QString before = snapshot(w.w);
        const int steps = w.w->undoStack()->count();
        QTemporaryDir dir;
        {
            MessageCatcher messages;
            // Two bytes are missing from the end, so the failure comes after all the cells have
            // been read. The window must nevertheless be as it was, with no undo step and no
            // changed mark.
            QVERIFY(insertExcelWorksheet(writeFile(dir, "cut.xl4", biff4Sheet().chopped(2)), w.w));
            QCOMPARE(messages.texts.size(), 1);
            QCOMPARE(snapshot(w.w), before);
            QCOMPARE(w.w->undoStack()->count(), steps);
            QVERIFY(!w.w->isWindowChanged());
        }
        QVERIFY(!insertExcelWorksheet(writeFile(dir, "sheet.xl4", biff4Sheet()), w.w));
        // New column names and new cells together count as one step, so a single undo below has to
        // take back both.
        QCOMPARE(w.w->undoStack()->count(), steps + 1);
        QCOMPARE(w.w->undoStack()->undoText(), QStringLiteral("Merge Data"));
        const QString failure = checkWindows({w.w}, {"0:name:1=x", "0:name:2=y", "0:num:1:1=1", "0:num:2:2=20",
                                                    "0:num:0:0=9"});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(w.w->isWindowChanged());
        w.w->undoStack()->undo();
        QCOMPARE(snapshot(w.w), before);
    }

    // A cell past the window's limits is dropped with one message, before
    // the window grows towards it; the cells within the limits stay.
    void dropsCellsPastTheLimits_data()
    {
        QTest::addColumn<bool>("workbook");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("checks");
        // The far cells lie in the last possible row and past the column limit. They must be
        // dropped before the window grows for their row, and the 3 that follows them must still be
        // read.
        QTest::newRow("BIFF8, last row, last column")
            << true
            << B::workbook({"S"}, QByteArray(),
                           {B::dimensions(0, 4095, 0, 3) + B::number(0, 0, 0, 1) + B::rk(65535, 65535, 0, rkOf(5)) +
                            B::rk(65535, 1200, 0, rkOf(6)) + B::number(1, 2, 0, 3)})
            << QStringList{"0:num:0:0=1", "0:num:1:2=3", "0:rows=1000"};
        // Columns are counted from 0, so column 1000 is the first one past a limit of 1000. Row
        // 60000 would be allowed by itself, yet the window stays at 100 rows because its cells are
        // dropped.
        QTest::newRow("BIFF4, column 1000")
            << false
            << B4::bof() + B4::number(0, 0, 0, 1) + B4::number(60000, 1000, 0, 2) + B4::number(60000, 4000, 0, 2) +
                   B4::number(2, 1, 0, 4) + B::eof()
            << QStringList{"0:num:0:0=1", "0:num:2:1=4", "0:rows=100"};
    }
    void dropsCellsPastTheLimits()
    {
        QFETCH(bool, workbook);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, checks);
        MessageCatcher messages;
        QElapsedTimer timer;
        timer.start();
        if (workbook) {
            TestSink sink;
            QCOMPARE(int(ExcelImport::readWorkbookStream(bytes, sink)), int(ExcelImport::Succeeded));
            QCOMPARE(sink.made.size(), 1);
            QVERIFY(sink.made.first()->getColumnCount() <= 3);
            const QString failure = checkWindows(sink.made, checks);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        } else {
            Window w(MPApplication::instance()->createNewDataWindow(2, 100, false, false));
            QCOMPARE(int(ExcelImport::readWorksheet(bytes, w.w, 0, 0)), int(ExcelImport::Succeeded));
            QCOMPARE(w.w->getColumnCount(), 2);
            const QString failure = checkWindows({w.w}, checks);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        // Two cells are dropped in each case, and together they give one message.
        QCOMPARE(messages.texts.size(), 1);
        // Making a window as large as the far cells suggest would take much longer, so the limit
        // also shows that it was not tried.
        QVERIFY(timer.elapsed() < 1000);
    }

    // Inputs that once broke a reader or took too long, kept by the fuzz runs.
    void storedFailingInputs()
    {
        const QDir folder(QStringLiteral(MP_TEST_DATA_DIR "/../import/fixtures/fail"));
        const QStringList names = folder.entryList({QStringLiteral("excel-*.bin")}, QDir::Files);
        // An empty or absent folder is no failure, but the skip leaves a note in the test's
        // output.
        if (names.isEmpty())
            QSKIP("no stored failing inputs");
        // Inputs may well cause messages. They are caught here, and none is compared, since only
        // the result and the time matter.
        MessageCatcher messages;
        for (const QString &name : names) {
            QFile in(folder.filePath(name));
            QVERIFY(in.open(QIODevice::ReadOnly));
            // Processor time does not count waiting for other programs, so a busy machine does not
            // fail the test.
            const std::clock_t start = std::clock();
            QVERIFY2(runInput(in.readAll()), qPrintable(name));
            // Processor time, within the fuzz runs' own limit: some inputs
            // rightly make a window of millions of cells.
            QVERIFY2(double(std::clock() - start) / CLOCKS_PER_SEC < 10, qPrintable(name));
        }
    }
};

// The test class is declared in a source file, so the code that Qt's moc generates for its slots
// has to be included here, after the class.
MP_TEST_MAIN(TestExcelWorkbooks)
#include "tst_excelworkbooks.moc"
