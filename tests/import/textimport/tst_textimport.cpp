/*
 * Drives the text import from raw bytes to a finished data window and compares cells, names,
 * types, messages, notes and undo steps with values written out in each case. A test fills the
 * application's one text format record, hands bytes to the reader directly or through a written
 * file and the open command, then reads the window back as lists of strings. The record, the
 * dialog hooks, the thread count and the progress watcher are shared by the whole process, so a
 * test sets them before its import and they must be back in place for the next one. A smaller
 * group checks the decimal readers alone, bit for bit, against the standard library.
 */
#include "FailingBuffer.h"
#include "TextFuzzInput.h"
#include "TextImportSupport.h"

#include "shell/DataDialogRunner.h"
#include "shell/DataWindowSettings.h"
#include "shell/MenuActionIds.h"
#include "shell/MessageCatcher.h"
#include "core/Accessors.h"
#include "core/AutoType.h"
#include "data/columns/CellText.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableModel.h"
#include "data/grid/DataTableViewDelegate.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/OpenDocuments.h"
#include "shell/editor_area.h"
#include "core/TextCodecList.h"
#include "import/TextExport.h"
#include "import/TextInputFormatDialog.h"
#include "import/UnreadFields.h"
#include "import/PlainNumbers.h"
#include "import/ImportedWindow.h"
#include "import/ParallelText.h"
#include "support/MPTestMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QUndoStack>
#include <QTableView>
#include <QStatusBar>
#include <QHeaderView>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

Q_DECLARE_METATYPE(MP::DataTypes)

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

QString errorText(ErrorStrings::ErrorStringId id)
{
    return app()->getErrorString(id);
}

// A file of numbers whose blockth block of the plain-number reader (4 MB
// each) ends with `end` and whose next read starts with `next`: a line the
// reader has to carry from one read into the next.
QByteArray acrossBlockEnd(int block, const QByteArray &end, const QByteArray &next)
{
    // The offset at which the wanted block ends: 4194304 for block 1, 8388608 for block 2. `end`
    // must finish exactly here, or the line under test would not straddle two reads.
    const int at = block * (4 << 20);
    // 28 bytes with its CR LF, which is the unit the loop below fills the file with.
    const QByteArray line("1234567.25,-0.000123456789\r\n");
    QByteArray file;
    file.reserve(at + 64);
    // One line padded with zeros brings `end` to the block's last byte.
    while (at - file.size() - end.size() - 4 > line.size())
        file += line;
    // The 4 counts "7." and the CR LF around the zeros. The loop stops with 1 to 28 bytes left, so
    // the number of zeros is not negative. For block 1 and a 4-byte `end`, 149796 lines make
    // 4194288 bytes, this line takes 8 zeros and 12 bytes in all, and `end` fills the last 4 bytes
    // up to 4194304.
    file += "7." + QByteArray(at - file.size() - end.size() - 4, '0') + "\r\n";
    // `next` opens the following block. The closing row "8,9" shows that the reader is in step
    // again after the line it carried over.
    return file + end + next + "\r\n8,9\r\n";
}

// The state of a window that an undone or refused merge must give back.
struct WindowState {
    // Cell texts of the first rows, as stateOf() collects them, not of the whole window.
    QStringList rows;
    QStringList names;
    QVector<int> types;
    QVector<NumberFormat> formats;
    // Kept apart from `rows`, which stops at 30: in a longer window a row added or lost further
    // down shows only in this count.
    int rowCount = 0;
    int columnCount = 0;
    // Number formats are compared by date format, time format and flags, the parts an import may
    // change; the rest is compared as whole lists.
    bool operator==(const WindowState &other) const
    {
        // Must come before the loop, which indexes both lists with the same i and would run past
        // the shorter one.
        if (formats.size() != other.formats.size())
            return false;
        for (int i = 0; i < formats.size(); ++i)
            if (formats.at(i).getDateFormat() != other.formats.at(i).getDateFormat() ||
                formats.at(i).getTimeFormat() != other.formats.at(i).getTimeFormat() ||
                formats.at(i).getFlags() != other.formats.at(i).getFlags())
                return false;
        return rows == other.rows && names == other.names && types == other.types && rowCount == other.rowCount &&
               columnCount == other.columnCount;
    }
};

// Take it after the current cell is set and before the import. Comparing two of these is how the
// tests decide that an undo or a refused merge left nothing behind.
WindowState stateOf(const DataWindow *window)
{
    WindowState state;
    // Bounded to 30 rows to keep the comparison cheap. The windows compared here have their filled
    // rows at the top, well inside that range.
    state.rows = windowRows(window, std::min(window->getRowCount(), 30), window->getColumnCount());
    state.names = columnNames(window, window->getColumnCount());
    for (int c = 0; c < window->getColumnCount(); ++c) {
        state.types << int(window->getColumnDataType(c));
        state.formats << window->getColumnNumberFormat(c);
    }
    state.rowCount = window->getRowCount();
    state.columnCount = window->getColumnCount();
    return state;
}

// The bytes written as a file of the folder: its path, empty when it could
// not be written.
QString writtenFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    // A short write counts as a failure like an open that fails, so no test reads a truncated file
    // by mistake.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    // The file object closes when the function returns, which flushes the bytes before the caller
    // opens the path.
    return file.fileName();
}

// The data window in front, which an open has just made.
DataWindow *frontData()
{
    // Null when the front window is no data window, so callers check the result before they use
    // it.
    return qobject_cast<DataWindow *>(app()->findFrontWindowOfType(DataWindowType, true, true));
}

// New windows' numbers with their trailing zeros shown or not, while it lives.
struct TrailingZeros {
    // `saved` is copied from `defaults`, which works because `defaults` is declared first and is
    // therefore already bound. The object has to exist before the window is made, since a window
    // made earlier has taken its format already.
    explicit TrailingZeros(bool shown) : defaults(GetDataWindowDefaults().numberFormat), saved(defaults)
    {
        // Writes through the reference into the application's own defaults, so the change reaches
        // windows that other code creates.
        defaults.setFlags(shown ? NumberFormat::ShowTrailingZeros : 0);
    }
    // Puts the whole format back, not just the flag, also when a failed check leaves the test
    // early.
    ~TrailingZeros() { defaults = saved; }
    // A reference, not a copy: the destructor needs it to reach the defaults again.
    NumberFormat &defaults;
    const NumberFormat saved;
};

// The bytes written as a file of the folder and opened as File > Open opens
// it: the window made (null when the open failed) and the messages shown.
DataWindow *openWritten(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes,
                        QStringList &messages)
{
    const QString path = writtenFile(dir, name, bytes);
    // Catches messages from here to the end of the function, so what the caller does afterwards
    // with the window is not mixed into the list.
    MessageCatcher catcher;
    // OpenAFile answers true when it fails. On this path `messages` keeps what the caller had in
    // it.
    if (path.isEmpty() || OpenAFile(path, false, false, false))
        return nullptr;
    messages = catcher.texts;
    return frontData();
}

// A window of a number column (rows 0 to 4 hold 10 to 14), a text column
// (t0 to t4) and an integer column (rows 0 to 4 hold 0 to 4).
DataWindow *filledWindow()
{
    // Three columns and 100 rows. The callers hand the pointer straight to a TestWindow, which
    // holds it for the rest of the test.
    DataWindow *window = app()->createNewDataWindow(3, 100, false, false);
    // Stays in force until the function returns, so the type changes and the fills below all run
    // under it.
    DataWindowNoUndo off(window);
    // Column 0 is left with the type new columns take from the preferences; the merge cases look
    // that type up instead of assuming one.
    window->changeDataTypeCmd(1, MP::TextType, false);
    window->changeDataTypeCmd(2, MP::IntegerType, false);
    for (int r = 0; r < 5; ++r) {
        window->setDataValueFM(r, 0, 10 + r);
        window->setStringValueFM(r, 1, QStringLiteral("t%1").arg(r));
        window->setDataValueFM(r, 2, r);
    }
    // Clears the mark the fills have set, so that a test reading isWindowChanged() later learns
    // what the import did.
    window->setWindowChanged(false);
    return window;
}

// Two bytes a line. The row-limit cases ask for 1000001 lines, one more than a window holds, in
// about 2 MB.
QByteArray manyLines(int count)
{
    QByteArray bytes;
    bytes.reserve(count * 2);
    for (int i = 0; i < count; ++i)
        bytes += "1\n";
    return bytes;
}

// The rows of a window's block as the window shows its cells, "_" unfilled;
// with shortestNumbers numbers as the shortest text that gives them back.
QStringList shownRows(const DataWindow *window, int rows, int columns, bool shortestNumbers)
{
    QStringList shown;
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) {
            const AbstractDataColumn &column = window->columnRef(c);
            // Read for each cell, but used only once the cell is known to be filled and not a
            // text.
            const double value = column.getDataValue(r);
            const MP::DataTypes type = column.getDataType();
            // The order of the choices matters: an unfilled cell is settled before its value is
            // looked at, and a date keeps its column's format even when shortest numbers are asked
            // for. With 15 significant digits and format 'g', 1234.5 comes out as "1234.5" and 4
            // as "4".
            cells << (!column.isFilled(r)                                    ? QStringLiteral("_")
                      : type == MP::TextType                                 ? column.getStringValue(r)
                      : shortestNumbers && type != MP::DateTimeType          ? QString::number(value, 'g', 15)
                                                                             : MPDoubleToString(value, column.getColumnInfo(), type));
        }
        shown << cells.join(QLatin1Char('|'));
    }
    return shown;
}

// The short road to a decimal beside std::from_chars on the text followed
// by a tab and padding: 1 when it takes the number with from_chars' end and
// bits, 0 when it leaves it, -1 when it reads it otherwise.
int shortRoadBesideFromChars(const QByteArray &text)
{
    // The tab ends the number and the bytes behind it give a reader that looks ahead something to
    // read. They are digits on purpose: a reader that ran past the tab would get another value or
    // another end, and the comparison would show it.
    const QByteArray padded = text + '\t' + QByteArray(40, '0');
    const char *begin = padded.constData();
    double value = 0;
    // Null means the number is left to from_chars, which is an allowed answer and not a mismatch.
    const char *after = shortDecimalAt(begin, value);
    if (!after)
        return 0;
    double reference = 0;
    const std::from_chars_result read = std::from_chars(begin, begin + padded.size(), reference);
    // Compares bytes rather than values, so 0 and -0 differ and a last bit rounded the other way
    // is caught. A number that from_chars refuses but the short road took also gives -1.
    return read.ec == std::errc() && read.ptr == after && std::memcmp(&value, &reference, sizeof value) == 0
               ? 1
               : -1;
}
} // namespace

// Qt Test runs the private slots in the order they are declared. A slot named like another with
// _data behind it fills that one's table, so the two names have to change together, and each
// QFETCH must match an added column in name and type.
class tst_TextImport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so a delimiter
    // or a count of skipped lines set for one row does not reach the next. It covers the format
    // record alone; hooks and the thread count are put back by the tests themselves.
    void init() { app()->getTextFormatRecord().setDefautValues(); }

    // A file opened into a new window is read before the window makes its
    // grid: the views are made once, with the file's rows and columns, not
    // made first and then grown row by row. The window then stands as one
    // whose grid was made before the import: its cursor, selection, anchor,
    // widths, status and steps.
    void openedWindowMakesItsGridAfterTheRows_data()
    {
        QTest::addColumn<bool>("titles");
        QTest::newRow("numbers") << false;
        QTest::newRow("titled") << true;
    }

    // Imports the same file twice, once through the open command and once into a window whose grid
    // already stands, and compares everything a user could notice about the two.
    void openedWindowMakesItsGridAfterTheRows()
    {
        QFETCH(bool, titles);
        RecordGuard guard;
        guard.record.delimiter = TextFormatRecord::Comma;
        guard.record.readTitles = titles;
        QByteArray bytes = titles ? "Time,Reading,Note\n" : "";
        // Row 14 reads "14,5.18,n1": an integer, a decimal and a text, so the window gets number
        // and text columns of different widths.
        for (int r = 0; r < 400; ++r)
            bytes += QByteArray::number(r) + ',' + QByteArray::number(r * 0.37, 'g', 9) + ",n" +
                     QByteArray::number(r % 13) + '\n';
        QTemporaryDir dir;
        const QString path = writtenFile(dir, QStringLiteral("rows.csv"), bytes);
        QVERIFY(!path.isEmpty());
        // Writes the state as a list of strings, so that a failed comparison prints the entry that
        // differs and not just that something did.
        auto state = [](DataWindow *w) {
            QStringList s;
            const DataTableCell current = w->getCurrentCell();
            const DataTableCellRange range = w->getSelectionRange();
            s << QStringLiteral("%1x%2 current %3,%4 selection %5,%6-%7,%8 anchor %9,%10")
                     .arg(w->getRowCount()).arg(w->getColumnCount())
                     .arg(current.row).arg(current.column)
                     .arg(range.startRow).arg(range.startColumn).arg(range.endRow).arg(range.endColumn)
                     .arg(w->getAnchorCell().row).arg(w->getAnchorCell().column);
            const QTableView *view = w->getTableView();
            // These counts come from the view, those above from the window. A grid built before
            // the last rows arrived would show here.
            s << QStringLiteral("headers %1x%2").arg(view->verticalHeader()->count()).arg(view->horizontalHeader()->count());
            for (int c = 0; c < w->getColumnCount(); ++c)
                s << QStringLiteral("%1 %2").arg(w->getColumnName(c)).arg(view->columnWidth(c));
            s << w->getStatusBar()->currentMessage();
            s << QStringLiteral("changed %1 steps %2").arg(w->isWindowChanged()).arg(w->undoStack()->count());
            return s;
        };
        // Declared before the scope guard below, because the watcher writes into it by reference
        // and has to be gone before the vector is.
        QVector<bool> deferredAtChecks;
        // The watcher is called while rows are being read. The window being filled is not visible
        // yet, which is how it is told apart from windows already on screen, and for each call it
        // notes whether the grid is still put off.
        setImportProgressWatcher([&](qint64, qint64) {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *w = qobject_cast<DataWindow *>(top); w && !w->isVisible())
                    deferredAtChecks.append(w->isGridDeferred());
        });
        auto watcherOff = qScopeGuard([] { setImportProgressWatcher({}); });
        MessageCatcher messages;
        QVERIFY(!OpenAFile(path, false, false, false));
        TestWindow opened(frontData());
        QVERIFY(opened.window);
        // Without this the next check would pass for an import that never called the watcher.
        QVERIFY(!deferredAtChecks.isEmpty());
        QVERIFY(!deferredAtChecks.contains(false));

        // The reference window: built with its grid in the ordinary way, then filled from the same
        // file. The watcher is still on during this second import, so the checks on its findings
        // have to stand above.
        std::unique_ptr<DataWindow> gridFirst(new DataWindow(2, 100, nullptr));
        QFile file(path);
        // The last argument marks the bytes as a csv file, as the name rows.csv does for the
        // opened one.
        QCOMPARE(importBytes(file, gridFirst.get(), false, 1), 0);
        QCOMPARE(state(opened), state(gridFirst.get()));
        // Covers both imports, since the catcher has been alive since before the first.
        QVERIFY(messages.texts.isEmpty());
    }

    void delimited_data()
    {
        // In the expected rows "|" parts the cells, "_" is an unfilled cell and a leading ' marks
        // a cell of a text column. An empty `names` leaves the names unchecked; an empty `message`
        // means that no message may appear.
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<int>("separators");
        QTest::addColumn<bool>("titles");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        using R = TextFormatRecord;
        const QStringList none;
        const QString quiet;
        const QString unclosed = QStringLiteral("A double quote in this file is never closed, so its lines were "
                                                "read one by one, with the quotes as plain characters.");
        // The rows give every field of the widest line.
        QTest::newRow("space, One, two spaces") << int(R::Space) << int(R::One) << false << QByteArray("1  2\n")
                                                << QStringList{"1|_|2"} << none << quiet;
        // The same bytes as the case before: a run of spaces is now one separator, so the empty
        // middle field is gone and two fields remain.
        QTest::newRow("space, GeOne, two spaces") << int(R::Space) << int(R::GeOne) << false << QByteArray("1  2\n")
                                                  << QStringList{"1|2"} << none << quiet;
        // One space is too short to separate here, which keeps "New York" together; the two spaces
        // behind it end the field.
        QTest::newRow("space, GeTwo keeps one space") << int(R::Space) << int(R::GeTwo) << false
                                                      << QByteArray("New York  12\n") << QStringList{"'New York|12"}
                                                      << none << quiet;
        // The gap of two stays inside the first field and the gap of three separates, so the first
        // column holds the text "1  2".
        QTest::newRow("space, GeThree") << int(R::Space) << int(R::GeThree) << false << QByteArray("1  2   3\n")
                                        << QStringList{"'1  2|3"} << none << quiet;
        // A delimiter at either end of the line stands beside an empty field, so one value makes
        // three columns.
        QTest::newRow("comma around a value") << int(R::Comma) << int(R::One) << false << QByteArray(",5,\n")
                                              << QStringList{"_|5|_"} << none << quiet;
        QTest::newRow("other delimiter") << int(R::Other) << int(R::One) << false << QByteArray("1@2@3\n")
                                         << QStringList{"1|2|3"} << none << quiet;
        // The first value of a column decides its type: "abc" makes column 1 text, and the 12
        // below it stays text, while column 2 starts with 1 and holds numbers.
        QTest::newRow("a word first keeps numbers as text")
            << int(R::Tab) << int(R::One) << false << QByteArray("abc\t1\n12\t2\n") << QStringList{"'abc|1", "'12|2"}
            << none << quiet;
        // The reverse of the case above: 12 makes a number column, so the two words under it
        // cannot be stored. Their rows stay in place, which keeps -3 in row 4, and the message
        // counts rows from 1.
        QTest::newRow("a word under a number stays empty, with a message")
            << int(R::Tab) << int(R::One) << false << QByteArray("12\nabc\n\xca\xa4\n-3\n")
            << QStringList{"12", "_", "_", "-3"} << none
            << QStringLiteral("2 fields could not be read as their columns' type and were left empty, first: "
                              "\"%1\" row 2; \"%1\" row 3.")
                   .arg(DataWindow::BuildDefaultColumnName(0));
        // The empty line between values becomes row 2, but the three at the end add nothing: the
        // window has three rows, not six.
        QTest::newRow("an empty line between stays a row")
            << int(R::Tab) << int(R::One) << false << QByteArray("1\n\n2\n\n\n\n") << QStringList{"1", "_", "2"}
            << none << quiet;
        QTest::newRow("a title line alone") << int(R::Tab) << int(R::One) << true << QByteArray("A\tB\n")
                                            << QStringList() << QStringList{"A", "B"} << quiet;
        // Blanks are cut from titles but kept in data, as the cell "  x" shows. A title that is
        // empty leaves the column its default name.
        QTest::newRow("titles trimmed, data kept as it is")
            << int(R::Tab) << int(R::One) << true << QByteArray(" Time (s) \t\tC\n  x\t1\t2\n")
            << QStringList{"'  x|1|2"} << QStringList{"Time (s)", DataWindow::BuildDefaultColumnName(1), "C"} << quiet;
        // A lone point and the bullet character both stand for a missing value. Unlike a word in a
        // number column they give no message.
        QTest::newRow("missing-value mark and decimal point stay empty")
            << int(R::Tab) << int(R::One) << false << QByteArray("1\t.\n\xe2\x80\xa2\t2\n")
            << QStringList{"1|_", "_|2"} << none << quiet;
        // The comma inside the quotes does not separate, and a doubled quote inside them stands
        // for one.
        QTest::newRow("quoted comma and doubled quote")
            << int(R::Comma) << int(R::One) << false << QByteArray("\"New York, NY\",\"say \"\"hi\"\"\",3\n")
            << QStringList{"'New York, NY|'say \"hi\"|3"} << none << quiet;
        // The opening quote is never closed, so it becomes part of the text "a. Both columns then
        // start with a text, and the numbers in the second line are kept as texts too.
        QTest::newRow("an unclosed quote reads the file line by line")
            << int(R::Comma) << int(R::One) << false << QByteArray("\"a,b\n1,2\n")
            << QStringList{"'\"a|'b", "'1|'2"} << none << unclosed;
        // The two commas inside the quotes belong to the field; the two outside are one separator
        // under GeOne.
        QTest::newRow("quotes with GeOne as well")
            << int(R::Comma) << int(R::GeOne) << false << QByteArray("\"a,,b\",,1\n") << QStringList{"'a,,b|1"}
            << none << quiet;
        // A line end inside quotes does not end the row, and CR LF there is stored as one line
        // feed, so four lines of the file give two rows.
        QTest::newRow("a quoted line feed stays in its field")
            << int(R::Comma) << int(R::One) << false << QByteArray("\"a\nb\",1\r\n\"c\r\n\"\"d\"\"\",2\n")
            << QStringList{"'a\nb|1", "'c\n\"d\"|2"} << none << quiet;
        // The quoted tab does not separate and is shown as a space in the cell.
        QTest::newRow("quoted tab with Tab") << int(R::Tab) << int(R::One) << false
                                             << QByteArray("\"x\ty\"\t5\n") << QStringList{"'x y|5"} << none << quiet;
        QTest::newRow("quoted space with Space") << int(R::Space) << int(R::One) << false
                                                 << QByteArray("\"New York\" 5\n") << QStringList{"'New York|5"}
                                                 << none << quiet;
        QTest::newRow("quoted delimiter with Other")
            << int(R::Other) << int(R::One) << false << QByteArray("\"a@b\"@2\n") << QStringList{"'a@b|2"} << none << quiet;
        // Quotes alone do not make a text: a column whose quoted fields read as numbers is a
        // number column.
        QTest::newRow("quoted numbers are numbers")
            << int(R::Comma) << int(R::One) << false << QByteArray("\"1\",\"2.5\"\n\"3\",\"-4\"\n")
            << QStringList{"1|2.5", "3|-4"} << none << quiet;
        // These characters take two UTF-16 units each, and the joiner between two of them has no
        // width. The case fails if a cell is split or filtered unit by unit.
        QTest::newRow("characters beyond the basic plane and joiners")
            << int(R::Tab) << int(R::One) << false
            << QByteArray("\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x94\xac\t\xf0\xa0\x80\x80x\n")
            << QStringList{QStringLiteral("'\U0001F469\u200D\U0001F52C|'\U00020000x")} << none << quiet;
        // The second mark is an ordinary character in the middle of a text and has to come
        // through. The string literals are split after each mark because a following "a" or "c"
        // would otherwise be read as part of the hex escape.
        QTest::newRow("a byte-order mark is dropped only at the start")
            << int(R::Tab) << int(R::One) << false << QByteArray("\xef\xbb\xbf" "a\tb\xef\xbb\xbf" "c\n")
            << QStringList{QStringLiteral("'a|'b\uFEFFc")} << none << quiet;
        // U+2212 before the digits is taken as a minus, also in the first row, where it decides
        // the column's type.
        QTest::newRow("a minus sign of Unicode")
            << int(R::Tab) << int(R::One) << false << QByteArray("\xe2\x88\x92" "2.5\t1\n4\t\xe2\x88\x92" "7\n")
            << QStringList{"-2.5|1", "4|-7"} << none << quiet;
        // In a space file a quote that stands alone is data, so there is no message about an
        // unclosed quote; compare the comma case further down.
        QTest::newRow("a lone quote in a space file is an inch mark")
            << int(R::Space) << int(R::One) << false << QByteArray("12 \"\n13 \"\n") << QStringList{"12|'\"", "13|'\""}
            << none << quiet;
        // The quote after 5 is followed by a space, not by a tab, so it is kept. The last quote
        // stands before the tab and closes the field, which gives 5" x 3.
        QTest::newRow("a quote inside a quoted tab field closes it only before a tab")
            << int(R::Tab) << int(R::One) << false << QByteArray("\"5\" x 3\"\t1\n") << QStringList{"'5\" x 3|1"}
            << none << quiet;
        // Here the same lone quote opens a field that never ends, so the file is read again line
        // by line. The quote makes column 2 a text column, which is why 4 comes out as a text.
        QTest::newRow("a lone quote in a comma file opens a field, as RFC 4180 has it")
            << int(R::Comma) << int(R::One) << false << QByteArray("12,\"\n13,4\n") << QStringList{"12|'\"", "13|'4"}
            << none << unclosed;
        // A count of separators that the record does not know splits nothing: the whole line is
        // one text, with its tab shown as a space.
        QTest::newRow("no separator for another count")
            << int(R::Tab) << 7 << false << QByteArray("1\t2\n") << QStringList{"'1 2"} << none << quiet;
    }

    void delimited()
    {
        QFETCH(int, delimiter);
        QFETCH(int, separators);
        QFETCH(bool, titles);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        // A reference to the application's record; the import reads its settings from there and
        // takes none from the test directly.
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.delimiter = delimiter;
        record.numSepChars = separators;
        record.readTitles = titles;
        TestWindow window(2, 100);
        MessageCatcher messages;
        QCOMPARE(importBytes(bytes, window, false), 0);
        QCOMPARE(messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
        // Bars plus one: "1|_|2" has two bars and so three fields. With no rows, as for a title
        // line alone, the names give the width.
        const int fields = rows.isEmpty() ? names.size() : rows.first().count(QLatin1Char('|')) + 1;
        // The window starts with two columns and does not shrink, so one field still leaves two.
        QCOMPARE(window->getColumnCount(), std::max(2, fields));
        QCOMPARE(windowRows(window, rows.size(), fields), rows);
        // windowRows() looks only at the rows asked for. This count catches a row too many at the
        // end.
        QCOMPARE(filledRows(window).size(), rows.size());
        if (!names.isEmpty())
            QCOMPARE(columnNames(window, names.size()), names);
        // An import into a new window marks it as changed, but leaves no step to undo, since there
        // is no earlier state worth going back to.
        QVERIFY(window->isWindowChanged());
        QCOMPARE(window->undoStack()->count(), 0);
    }

    // 1200 values on a line fill the 1000 columns a window can hold.
    void wideLineFillsTheColumnLimit()
    {
        // Values count from 1, so the value in a column is its index plus one.
        QByteArray line;
        for (int i = 1; i <= 1200; ++i)
            line += QByteArray::number(i) + (i < 1200 ? "," : "\n");
        app()->getTextFormatRecord().readTitles = false;
        app()->getTextFormatRecord().delimiter = TextFormatRecord::Comma;
        TestWindow window(2, 100);
        MessageCatcher messages;
        // The same long line twice: the limit has to hold for each line, while the message below
        // comes once.
        QCOMPARE(importBytes(line + line, window, false, 1), 0);
        QCOMPARE(messages.texts, QStringList{errorText(ErrorStrings::Err0)});
        QCOMPARE(window->getColumnCount(), 1000);
        // Index 999 is the thousandth column and row 1 the second line. Its value 1000 shows that
        // fields 1001 to 1200 were dropped from the end and nothing was shifted.
        QCOMPARE(window->columnRef(999).getDataValue(1), 1000.0);
        QVERIFY(window->columnRef(999).isFilled(1));
    }

    void openedColumnsFitTheirWidestCell_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("titles");
        // Each fixture file runs twice. Without titles its first line becomes data, which can
        // change the column types and the widest text.
        for (const auto &[name, path] : textFixtureFiles()) {
            QTest::newRow(qPrintable(name)) << path << true;
            QTest::newRow(qPrintable(name + QLatin1String(", no titles"))) << path << false;
        }
    }

    // A file opened through File > Open gets, for each column, the width of
    // its widest shown text (title or cell, each measured whole in its own
    // font) and the margin, as far as the widest a column may be.
    void openedColumnsFitTheirWidestCell()
    {
        QFETCH(QString, path);
        QFETCH(bool, titles);
        RecordGuard guard;
        TextFormatRecord &record = app()->getTextFormatRecord();
        // The open command runs without its dialog here, so the record has to hold the right
        // delimiter for the file's kind beforehand.
        record.delimiter = path.endsWith(QLatin1String(".csv")) ? TextFormatRecord::Comma : TextFormatRecord::Tab;
        if (path.contains(QLatin1String("semicolon"))) {
            record.delimiter = TextFormatRecord::Other;
            record.otherDelimiter = QLatin1Char(';');
        }
        record.readTitles = titles;
        MessageCatcher messages;
        // Remembered so that the check below can tell a window just made from one that was already
        // in front.
        QWidget *before = frontData();
        QVERIFY(!OpenAFile(path, false, false, false));
        DataWindow *opened = frontData();
        QVERIFY(opened && opened != before);
        TestWindow owner(opened);
        const QAbstractItemModel *model = opened->getDataTable()->getModel();
        const QFontMetrics titleFont(GetConstDataWindowDefaults().columnTitleFont);
        // A text 130 pixels wide gives a column of 150; one of 990 would give 1010 and is held at
        // 999.
        constexpr int Margin = 20, Widest = 999;
        for (int c = 0; c < opened->getColumnCount(); ++c) {
            const QFontMetrics cells(opened->getColumnInfo(c).getFont());
            // The title starts the maximum, measured in the title font and not in the font of the
            // cells.
            int widest = titleFont.boundingRect(opened->getColumnName(c)).width();
            for (int r = 0; r < opened->getRowCount(); ++r) {
                // An empty cell may have no text to measure and must not take part.
                if (!opened->columnRef(c).isFilled(r))
                    continue;
                const QString text = model->data(model->index(r, c), Qt::DisplayRole).toString();
                widest = std::max(widest, cells.boundingRect(text).width());
            }
            // Compared for equality: a column wider than needed fails as well as one that cuts its
            // text.
            QCOMPARE(opened->getDataTable()->getColumnWidth(c), std::min(widest + Margin, Widest));
        }
    }

    void sampledWidthsAreThoseOfEveryRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("trailingZeros");
        // The same 10,000 rows run with and without trailing zeros, because the flag changes which
        // row has the longest text.
        QTest::newRow("10,000 rows") << 10000 << false;
        QTest::newRow("10,000 rows, zeros shown") << 10000 << true;
        QTest::newRow("200,000 rows") << 200000 << false;
    }

    // Columns of numbers as a measuring program writes them (an index,
    // readings of 6 and of 17 significant digits, a signed value of three
    // decimals, an exponent form), too long for the fit to format every
    // row: opened through File > Open, each column is as wide as formatting
    // every row makes it.
    void sampledWidthsAreThoseOfEveryRow()
    {
        QFETCH(int, rows);
        QFETCH(bool, trailingZeros);
        // Has to come before the open below, which creates the window that takes this format.
        const TrailingZeros zeros(trailingZeros);
        QByteArray bytes;
        // Row 8 reads 8, then 0.508, then a sine of 17 digits, then -1.000 and 1.20000000e-08.
        // Each column has its own way of growing wider, so no single row is the widest in all
        // five.
        for (int r = 0; r < rows; ++r)
            bytes += QByteArray::number(r) + ',' + QByteArray::number(r * 0.001 + 0.5, 'g', 6) + ',' +
                     QByteArray::number(std::sin(r * 1e-3) * 100.0, 'g', 17) + ',' +
                     QByteArray::number(-(r % 1000) / 8.0, 'f', 3) + ',' + QByteArray::number(r * 1.5e-9, 'e', 8) +
                     '\n';
        RecordGuard guard;
        guard.record.delimiter = TextFormatRecord::Comma;
        guard.record.readTitles = false;
        QTemporaryDir dir;
        QStringList messages;
        DataWindow *opened = openWritten(dir, QStringLiteral("readings.csv"), bytes, messages);
        QVERIFY(opened);
        TestWindow owner(opened);
        QCOMPARE(opened->getRowCount(), rows);
        QCOMPARE(opened->getColumnCount(), 5);
        for (int c = 0; c < 5; ++c) {
            bool empty = true;
            // The width that the open gave the column from its sample.
            const int fitted = opened->getDataTable()->getColumnWidth(c);
            // Formats every row and reports through `empty` whether the column had anything to
            // measure. It is slow, but it is the reference.
            const int everyRow = opened->getColumnWidth(c, empty);
            QVERIFY2(fitted == everyRow,
                     qPrintable(QStringLiteral("column %1: %2 fitted, %3 by every row").arg(c).arg(fitted).arg(everyRow)));
            // Guards the comparison above: two widths of a column without cells would agree and
            // prove nothing.
            QVERIFY(!empty);
        }
        QCOMPARE(messages, QStringList());
    }

    void boundedFitFindsTheWidestRow_data()
    {
        // `common` is a list parted by semicolons whose values take turns down the column, and
        // `widest` is the one value put in a single row. An empty entry in the list leaves its
        // rows empty.
        QTest::addColumn<QByteArray>("common");
        QTest::addColumn<QByteArray>("widest");
        QTest::addColumn<bool>("trailingZeros");
        // Whole numbers, then one with decimals: shown only where trailing
        // zeros are left off, and only if its run of rows is ranked one by one
        // (a larger value of its octave hides it from the other ranks).
        QTest::newRow("whole numbers, one with decimals") << QByteArray("1;22;333;4444;60") << QByteArray("55.125") << false;
        // 55.125 lies between 32 and 64 as 60 does, and 60 is the larger, so looking at the
        // largest value of that range would miss the extra decimals.
        QTest::newRow("quarters, one with eighths") << QByteArray("1;22;12.25;60") << QByteArray("55.125") << false;
        // The same trap between 4 and 8, where 7.5 is the larger value and 4.0625 the one with
        // more digits.
        QTest::newRow("halves, one with more decimals") << QByteArray("1.5;-22.5;333;7.5") << QByteArray("4.0625") << false;
        // Values just below a power of ten round up to one more digit; their
        // neighbours lie in other binary octaves, of either sign, and the
        // extremes are elsewhere.
        QTest::newRow("negative, below a power of ten") << QByteArray("-1.5;-3.25;-7.125") << QByteArray("-9.9999999")
                                                        << true;
        // 99.999999 lies below 250.5 and above 0 and -1.5, so neither end of the column's values
        // leads to it.
        QTest::newRow("both signs and 0, below a power of ten") << QByteArray("-1.5;250.5;0") << QByteArray("99.999999")
                                                               << true;
        QTest::newRow("both signs and 0, most digits") << QByteArray("-1.5;2.5;0") << QByteArray("-12.34567") << false;
        // 9.99999995 shares the range 8 to 16 with 8.1 and 12.5 and is neither the smallest nor
        // the largest in it.
        QTest::newRow("octaves around a level") << QByteArray("3.9;12.5;7.9;8.1") << QByteArray("9.99999995") << true;
        // Zero has no octave and comes with either sign, beside a wide value that is itself
        // negative and close to zero.
        QTest::newRow("0 and -0") << QByteArray("0;-0;0.5") << QByteArray("-0.0999999") << true;
        // Rows left empty among the numbers.
        QTest::newRow("empty rows") << QByteArray(";1.5;;2.25") << QByteArray("99.999999") << true;
        QTest::newRow("empty rows, no zeros") << QByteArray(";1.5;;2.25") << QByteArray("-1.0625") << false;
        QTest::newRow("near 1e-300") << QByteArray("2.5e-300;5e-300") << QByteArray("-1e-300") << true;
        QTest::newRow("near 1e300") << QByteArray("1e300;2e300") << QByteArray("-1.5e300") << true;
        // 9.99999999e99 sits just under the point where the exponent gains a third digit.
        QTest::newRow("below 1e100") << QByteArray("1e99;5e98") << QByteArray("9.99999999e99") << true;
        // Subnormal doubles all have the same exponent bits, so their size cannot be told from the
        // exponent as it can for normal ones.
        QTest::newRow("subnormals") << QByteArray("4e-320;1e-310") << QByteArray("-4e-320") << true;
        // Shown as a mantissa and an exponent: the wide one has more
        // digits in its mantissa than the others, none of them an extreme.
        QTest::newRow("subnormals, no zeros") << QByteArray("4e-320;1e-310") << QByteArray("1.2345678e-315") << false;
        QTest::newRow("small, no zeros") << QByteArray("1.5e-20;2.5e-20;1e-25") << QByteArray("1.2345e-20") << false;
        QTest::newRow("large, no zeros") << QByteArray("1.5e20;2.5e20;1e25") << QByteArray("1.2345e20") << false;
        // The wide value joins a long mantissa with an exponent of three digits. Each of the other
        // values has at most one of the two, so ranking by mantissa or by exponent alone picks the
        // wrong row.
        QTest::newRow("three exponent digits, no zeros") << QByteArray("1.2345e-50;1e-150;1e-20") << QByteArray("1.2345e-120")
                                                         << false;
        // Dates of two-digit months, days and hours are longer than those the other rows hold,
        // though their value is not unusual.
        QTest::newRow("dates") << QByteArray("2020/1/2 3:04:05;2020/2/3 4:05:06") << QByteArray("2020/12/28 23:59:59")
                               << true;
        QTest::newRow("text") << QByteArray("ab;cd") << QByteArray("a longer text") << true;
    }

    // A column long enough to be fitted from a sample and scanned in parts,
    // of values that take turns, and one wider value in a row no even
    // spread of rows falls on: opened through File > Open, the column is as
    // wide as formatting every row makes it, and wider than the same rows
    // without that one.
    void boundedFitFindsTheWidestRow()
    {
        QFETCH(QByteArray, common);
        QFETCH(QByteArray, widest);
        QFETCH(bool, trailingZeros);
        const TrailingZeros zeros(trailingZeros);
        constexpr int Rows = 300000;
        // One row in 300,000. If this number or the count of rows changes, it must still be a row
        // that an evenly spaced sample does not hit.
        constexpr int Widest = 61237;
        const QList<QByteArray> values = common.split(';');
        QByteArray bytes;
        bytes.reserve(Rows * (common.size() + 2));
        // The second column holds the same rows but the wide one.
        for (int r = 0; r < Rows; ++r) {
            // Goes into the second column in every row, also in the special one, which makes that
            // column the control for the last check.
            const QByteArray &value = values.at(r % values.size());
            bytes += (r == Widest ? widest : value) + ',' + value + '\n';
        }
        RecordGuard guard;
        guard.record.delimiter = TextFormatRecord::Comma;
        guard.record.readTitles = false;
        QTemporaryDir dir;
        QStringList messages;
        DataWindow *opened = openWritten(dir, QStringLiteral("column.csv"), bytes, messages);
        QVERIFY(opened);
        TestWindow owner(opened);
        QCOMPARE(messages, QStringList());
        QCOMPARE(opened->getRowCount(), Rows);
        bool empty = true;
        const int fitted = opened->getDataTable()->getColumnWidth(0);
        // Measures all rows of the first column as the reference. The second column is measured
        // the same way further down, so that equal widths cannot come from a wide row that was not
        // the widest at all.
        const int everyRow = opened->getColumnWidth(0, empty);
        QVERIFY(!empty);
        QCOMPARE(fitted, everyRow);
        // The wide row sets the width: without it the column is narrower.
        QVERIFY2(opened->getColumnWidth(1, empty) < everyRow, "the wide row is not the widest");
    }

    // A million rows take widths from a bounded sample of the fit-width rule;
    // the one row whose text is longest sits where no even spread of rows
    // falls, and still fits, as the titles and the first rows do.
    void millionRowImportIsReadable_data()
    {
        // `common` holds whole lines parted by semicolons and `longest` the one line placed in the
        // special row; each has three fields for the columns n, x and note.
        QTest::addColumn<QByteArray>("common");
        QTest::addColumn<QByteArray>("longest");
        QTest::addColumn<bool>("trailingZeros");
        QTest::newRow("largest magnitude") << QByteArray("7,1.25,ab") << QByteArray("8,-98765432.5,ab") << true;
        QTest::newRow("smallest magnitude") << QByteArray("7,1.25,ab") << QByteArray("8,1.5e-300,ab") << true;
        // The wide value is in the first column this time, ten digits and a sign among sevens.
        QTest::newRow("widest integer") << QByteArray("7,1.25,ab") << QByteArray("-2000000000,1.25,ab") << true;
        QTest::newRow("longest text") << QByteArray("7,1.25,ab") << QByteArray("8,1.25,a much longer text in one row")
                                      << true;
        // Neither the largest nor the smallest magnitude: the most digits,
        // which show where trailing zeros are left off.
        const QByteArray mixed("7,-100,ab;7,0.5,ab;7,100,ab");
        // In the column x, -12.3456789 lies between -100 and 100, and 0.5 is smaller in magnitude,
        // so only its digits set it apart.
        QTest::newRow("most digits") << mixed << QByteArray("8,-12.3456789,ab") << false;
        QTest::newRow("most digits, zeros shown") << mixed << QByteArray("8,-12.3456789,ab") << true;
        QTest::newRow("largest magnitude, no zeros") << mixed << QByteArray("8,-98765432.5,ab") << false;
    }
    void millionRowImportIsReadable()
    {
        QFETCH(QByteArray, common);
        QFETCH(QByteArray, longest);
        QFETCH(bool, trailingZeros);
        const TrailingZeros zeros(trailingZeros);
        constexpr int Rows = 1000000;
        // The row that holds the long line. It must stay away from the rows that an even spread
        // over a million would visit.
        constexpr int Special = 612347;
        // Short titles, so that the cells and not the titles decide the widths.
        QByteArray bytes("n,x,note\n");
        // The common lines, divided by ';', take turns.
        const QList<QByteArray> lines = common.split(';');
        bytes.reserve(bytes.size() + Rows * (common.size() + 1) + longest.size());
        for (int r = 0; r < Rows; ++r)
            bytes += (r == Special ? longest : lines.at(r % lines.size())) + '\n';
        // init() has put the defaults back, so just the two settings this file needs are given.
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.delimiter = TextFormatRecord::Comma;
        record.readTitles = true;
        TestWindow window(2, 100);
        QCOMPARE(importBytes(bytes, window, false, 1), 0);
        QCOMPARE(window->getRowCount(), Rows);
        QCOMPARE(window->undoStack()->count(), 0);
        DataTable *grid = window->getDataTable();
        const QAbstractItemModel *model = grid->getModel();
        const QStyle *style = QApplication::style();
        // What a cell loses on its two sides: the style's focus margin plus one pixel, twice. A
        // style margin of 2 gives 2 * (2 + 1) = 6.
        const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        const QFontMetrics titles(GetConstDataWindowDefaults().columnTitleFont);
        QVector<int> seen;
        // Formatting a million cells one by one would be slow. The first 40 rows take in each of
        // the common lines, and the special row and the last one are added below.
        for (int r = 0; r < 40; ++r)
            seen << r;
        seen << Special << Rows - 1;
        for (int c = 0; c < 3; ++c) {
            const int width = grid->getColumnWidth(c);
            bool empty = false;
            // The sample finds the width that measuring every row gives.
            QCOMPARE(width, std::min(window->getColumnWidth(c, empty), 2000));
            // The title has to fit too, although it is measured in another font.
            QVERIFY2(titles.boundingRect(window->getColumnName(c)).width() <= width, qPrintable(window->getColumnName(c)));
            const QFontMetrics cells(window->getColumnInfo(c).getFont());
            for (const int r : seen) {
                const QString text = model->data(model->index(r, c), Qt::DisplayRole).toString();
                // An empty text fits in any width, so it would make the next check meaningless.
                QVERIFY(!text.isEmpty());
                // fittedText() hands a text back unchanged when it has room. Any shortening makes
                // the two strings differ.
                QCOMPARE(DataTableViewDelegate::fittedText(text, true, cells, width - margins), text);
            }
        }
    }

    void csvWithoutDialogReadsTheRecordsDelimiter_data()
    {
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("rows");
        // With Tab as the delimiter the comma in "3,5" does not split the field; it is passed over
        // as a mark between digit groups, and the cell reads 35.
        QTest::newRow("Tab") << int(TextFormatRecord::Tab) << QByteArray("1\t2\n3,5\t4\n")
                             << QStringList{"1|2", "35|4"};
        QTest::newRow("Other") << int(TextFormatRecord::Other) << QByteArray("1;2\n3;4\n")
                               << QStringList{"1|2", "3|4"};
        QTest::newRow("Comma") << int(TextFormatRecord::Comma) << QByteArray("1,2\n") << QStringList{"1|2"};
    }

    // Without the dialog a csv file (a script's open, a dropped file) is read
    // with the record's delimiter, and the record is left as it was.
    void csvWithoutDialogReadsTheRecordsDelimiter()
    {
        QFETCH(int, delimiter);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, rows);
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.readTitles = false;
        record.delimiter = delimiter;
        // Set for each row but used only when the delimiter is Other.
        record.otherDelimiter = QLatin1Char(';');
        TestWindow window(2, 100);
        QCOMPARE(importBytes(bytes, window, false, 1), 0);
        QCOMPARE(filledRows(window), rows);
        // The import must not write the comma that a csv name suggests into the record, or a later
        // import would start from another delimiter.
        QCOMPARE(record.delimiter, delimiter);
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("Z\u00fcrich\t\u20ac5\n");
        QTest::newRow("UTF-8 without a mark") << text.toUtf8();
        QTest::newRow("UTF-8 with a mark") << QByteArray("\xef\xbb\xbf") + text.toUtf8();
        QTest::newRow("UTF-16 with a mark") << QTextCodec::codecForName("UTF-16BE")->fromUnicode(QChar(0xfeff) + text);
        QTest::newRow("UTF-16LE with a mark")
            << QTextCodec::codecForName("UTF-16LE")->fromUnicode(QChar(0xfeff) + text);
    }

    // A byte-order mark, or UTF-8 without one, is read as such whatever the import encoding.
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.readTitles = false;
        // Set to an encoding the bytes are not in, so that a file not recognised by its content
        // would show wrong letters.
        record.importCodec = app()->getTextCodecList()->getIndexFromCodecName(QStringLiteral("Windows-1252"));
        TestWindow window(2, 100);
        QCOMPARE(importBytes(bytes, window, false), 0);
        QCOMPARE(filledRows(window), QStringList{QStringLiteral("'Z\u00fcrich|'\u20ac5")});
    }

    // Bytes that are not UTF-8 are read in the import encoding.
    void latin1BytesKeepTheImportEncoding()
    {
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.readTitles = false;
        // The opposite of the test above: these bytes cannot be UTF-8, so now the record's
        // encoding has to be used.
        record.importCodec = app()->getTextCodecList()->getIndexFromCodecName(QStringLiteral("Windows-1252"));
        TestWindow window(2, 100);
        // Byte 80 tells Windows-1252 from Latin-1: it is the euro sign in the first and a control
        // character in the second. Byte fc cannot occur in UTF-8 at all.
        QCOMPARE(importBytes(QByteArray("Z\xfcrich\t\x80\n"), window, false), 0);
        QCOMPARE(filledRows(window), QStringList{QStringLiteral("'Z\u00fcrich|'\u20ac")});
    }

    void encodingIsCheckedOnTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("last");
        QTest::addColumn<QString>("shown");
        // Lines put halfway, and the separators between fields: the roads on
        // which the threaded reader leaves the file to the line reader, before
        // its pass over the bytes has seen the last one or without that pass.
        QTest::addColumn<QByteArray>("middle");
        QTest::addColumn<int>("separators");
        const int one = TextFormatRecord::One;
        const int two = TextFormatRecord::GeTwo;
        // The control character between x and y is one that the line reader drops, which takes the
        // file off the fast road halfway.
        const QByteArray dropped("x\x01y\t2\n");
        QTest::newRow("a Windows-1252 byte past the first 64 KB")
            << QByteArray("Z\xfcrich\t3\n") << "Z\u00fcrich" << QByteArray() << one;
        // c3 opens a sequence of two bytes and the file ends there. One missing byte is enough to
        // make the whole file something other than UTF-8.
        QTest::newRow("a UTF-8 sequence cut by the file's end") << QByteArray("x\t\xc3") << "x" << QByteArray() << one;
        QTest::newRow("UTF-8 letters past the first 64 KB")
            << QByteArray("Z\xc3\xbcrich\t3\n") << "Z\u00fcrich" << QByteArray() << one;
        QTest::newRow("a Windows-1252 byte after a character the line reader drops")
            << QByteArray("Z\xfcrich\t3\n") << "Z\u00fcrich" << dropped << one;
        QTest::newRow("UTF-8 letters after a character the line reader drops")
            << QByteArray("Z\xc3\xbcrich\t3\n") << "Z\u00fcrich" << dropped << one;
        QTest::newRow("a Windows-1252 byte between fields of two tabs")
            << QByteArray("Z\xfcrich\t3\n") << "Z\u00fcrich" << QByteArray() << two;
        QTest::newRow("UTF-8 letters between fields of two tabs")
            << QByteArray("Z\xc3\xbcrich\t3\n") << "Z\u00fcrich" << QByteArray() << two;
        // The quoted line feed makes the last field run over two lines of the file, yet it stays
        // one row of the window.
        QTest::newRow("a Windows-1252 byte inside quotes over two lines")
            << QByteArray("\"Z\xfcrich\n\"\t3\n") << "Z\u00fcrich\n" << QByteArray() << one;
    }

    // Without a mark the file is UTF-8 only when all of it is; one byte
    // that is not, however far in, makes it Windows-1252.
    void encodingIsCheckedOnTheWholeFile()
    {
        QFETCH(QByteArray, last);
        QFETCH(QString, shown);
        QFETCH(QByteArray, middle);
        QFETCH(int, separators);
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.readTitles = false;
        record.delimiter = TextFormatRecord::Tab;
        record.numSepChars = separators;
        // The encoding to use by default is UTF-8, so a reading as Windows-1252 can come only from
        // the check of the bytes.
        record.importCodec = app()->getTextCodecList()->utf8Index;
        const auto restore = qScopeGuard([&record] { record.numSepChars = TextFormatRecord::One; });
        // Under GeTwo a single tab does not separate, so each tab of the test's lines is doubled.
        const QByteArray between = separators == TextFormatRecord::GeTwo ? "\t\t" : "\t";
        QByteArray bytes;
        // 20000 lines of 5 bytes make 100000, or 120000 with doubled tabs. The last line is
        // therefore well past the first 64 KB, which a check of the file's start alone would
        // cover.
        for (int i = 0; i < 20000; ++i) {
            if (i == 10000)
                bytes += QByteArray(middle).replace("\t", between);
            bytes += "ab" + between + "1\n";
        }
        // Rows count from 0: after 20000 lines the last one is row 20000, and a line put in the
        // middle moves it to 20001.
        const int lastRow = 20000 + middle.count('\n');
        // The expected encoding follows from the case's name. Only a name that begins with "UTF-8"
        // expects UTF-8, so renaming a case can change what it checks.
        const bool utf8 = QString(QTest::currentDataTag()).startsWith(QLatin1String("UTF-8"));
        bytes += QByteArray(last).replace("\t", between);
        QTemporaryDir dir;
        QStringList messages;
        DataWindow *opened = openWritten(dir, QStringLiteral("late.txt"), bytes, messages);
        QVERIFY(opened);
        TestWindow owner(opened);
        // The row after the last is empty. In the quoted case this shows that the line feed inside
        // the quotes did not start a row of its own.
        QVERIFY(!opened->columnRef(0).isFilled(lastRow + 1));
        // Cuts the first field out of the bytes: between the outer quotes if there are any,
        // otherwise up to the tab. It uses `last` as given, before its tabs were doubled.
        const QByteArray lastText = last.startsWith('"') ? last.mid(1, last.lastIndexOf('"') - 1) : last.left(last.indexOf('\t'));
        // For a file that is not UTF-8 the expected text is made by decoding the same bytes as
        // Windows-1252; the column `shown` serves the UTF-8 cases.
        const QString expected = utf8 ? shown : QTextCodec::codecForName("Windows-1252")->toUnicode(lastText);
        QCOMPARE(opened->columnRef(0).getStringValue(lastRow), expected);
        QCOMPARE(opened->columnRef(0).getStringValue(0), QStringLiteral("ab"));
        // The row just above the last was read as usual, so the odd line did not disturb its
        // neighbour.
        QCOMPARE(opened->columnRef(1).getDataValue(lastRow - 1), 1.0);
    }

    // The import reads the file's bytes once: the encoding check and the
    // reader share them.
    void fileIsReadOnce_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("UTF-8") << QByteArray("Z\xc3\xbcrich\t1.5\n");
        QTest::newRow("Windows-1252") << QByteArray("Z\xfcrich\t1.5\n");
    }

    void fileIsReadOnce()
    {
        QFETCH(QByteArray, line);
        // A device of a buffer's bytes that counts the bytes read from it.
        struct CountingBuffer : QBuffer {
            using QBuffer::QBuffer;
            qint64 read = 0;
            // Sits below the device's own reading functions, so it counts bytes whatever call
            // asked for them, including a second pass after going back to the start.
            qint64 readData(char *data, qint64 maxSize) override
            {
                const qint64 got = QBuffer::readData(data, maxSize);
                // A failed read answers -1, which must not lower the count.
                read += std::max<qint64>(got, 0);
                return got;
            }
        };
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.readTitles = false;
        record.delimiter = TextFormatRecord::Tab;
        record.importCodec = app()->getTextCodecList()->utf8Index;
        QByteArray bytes;
        for (int i = 0; i < 5000; ++i)
            bytes += line;
        CountingBuffer device(&bytes);
        TestWindow window(2, 100);
        QCOMPARE(importBytes(device, window, false), 0);
        QCOMPARE(window->getRowCount(), 5000);
        // Both encodings give the same word, so the last row also shows that the shared bytes were
        // decoded correctly.
        QCOMPARE(window->columnRef(0).getStringValue(4999), QString::fromUtf8("Z\u00fcrich"));
        // Equal, not just at most: less would mean that bytes were left unread, twice as much that
        // the check and the reader each read the file.
        QCOMPARE(device.read, qint64(bytes.size()));
    }

    void merge_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("titles");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QVector<int>>("types");
        const QStringList defaultNames{DataWindow::BuildDefaultColumnName(0), DataWindow::BuildDefaultColumnName(1),
                                       DataWindow::BuildDefaultColumnName(2)};
        // New columns take the type of the preferences.
        int fresh = 0;
        {
            // Asks a real window for the type rather than naming one, so the cases hold with other
            // preferences. The inner scope closes that window before the test rows are made.
            TestWindow plain(2, 10);
            fresh = int(plain->getColumnDataType(0));
        }
        const QVector<int> filledTypes{fresh, MP::TextType, MP::IntegerType};
        // Three rows are put in at row 1 of column 0 alone: 11 to 14 move down to rows 4 to 7,
        // while the text and integer columns stay where they are. The empty lines at the end of
        // the file take no rows.
        QTest::newRow("above the last filled row the rows shift down")
            << QByteArray("1\n\n2\n\n\n\n") << false << 1 << 0
            << QStringList{"10|'t0|0", "1|'t1|1", "_|'t2|2", "2|'t3|3", "11|'t4|4", "12|_|_", "13|_|_", "14|_|_"}
            << defaultNames << filledTypes;
        // The current cell is row 6 and the last filled row is 4, so there is nothing to move and
        // row 5 stays empty.
        QTest::newRow("below the last filled row nothing shifts")
            << QByteArray("7\n") << false << 6 << 0
            << QStringList{"10|'t0|0", "11|'t1|1", "12|'t2|2", "13|'t3|3", "14|'t4|4", "_|_|_", "7|_|_"}
            << defaultNames << filledTypes;
        // The window's text column keeps its type, and the file's numbers are stored as the texts
        // "5" and "6".
        QTest::newRow("a number column into a text column stays text")
            << QByteArray("5\n6\n") << false << 6 << 1
            << QStringList{"10|'t0|0", "11|'t1|1", "12|'t2|2", "13|'t3|3", "14|'t4|4", "_|_|_", "_|'5|_", "_|'6|_"}
            << defaultNames << filledTypes;
        // The file's second column has no value to tell a type from, so the integer column it
        // falls on is left an integer column.
        QTest::newRow("an all-empty file column keeps the window type")
            << QByteArray("x\t\nx\t\n") << false << 5 << 1
            << QStringList{"10|'t0|0", "11|'t1|1", "12|'t2|2", "13|'t3|3", "14|'t4|4", "_|'x|_", "_|'x|_"}
            << defaultNames << filledTypes;
        // The file has two titles and starts at column 0, so the first two names change and the
        // third stays.
        QTest::newRow("titles rename the window columns")
            << QByteArray("P\tQ\n1\tw\n") << true << 5 << 0
            << QStringList{"10|'t0|0", "11|'t1|1", "12|'t2|2", "13|'t3|3", "14|'t4|4", "1|'w|_"}
            << QStringList{"P", "Q", defaultNames.at(2)} << filledTypes;
        // Four fields starting at column 1 reach column 4, which widens the window from three
        // columns to five. The rows above stay unfilled in the new columns.
        QTest::newRow("a wider file adds columns")
            << QByteArray("1\t2\t3\t4\n") << false << 5 << 1
            << QStringList{"10|'t0|0|_|_", "11|'t1|1|_|_", "12|'t2|2|_|_", "13|'t3|3|_|_", "14|'t4|4|_|_",
                           "_|'1|2|3|4"}
            << (defaultNames + QStringList{DataWindow::BuildDefaultColumnName(3), DataWindow::BuildDefaultColumnName(4)})
            // A number read into the integer column makes it a double column.
            << QVector<int>{fresh, MP::TextType, MP::DoubleType, fresh, fresh};
    }

    // A merge is one "Merge Data" step; undo gives the window back as it was.
    void merge()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, titles);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, names);
        QFETCH(QVector<int>, types);
        app()->getTextFormatRecord().readTitles = titles;
        TestWindow window(filledWindow());
        // The merge goes in at the current cell, so this line chooses the place.
        window->setCurrentCellCmd(DataTableCell(row, column), true, false);
        // Taken after the current cell is set, as the last thing before the import.
        const WindowState before = stateOf(window);
        // Steps are counted from here and not from zero, since preparing the window may have left
        // some.
        const int history = window->undoStack()->count();
        QCOMPARE(importBytes(bytes, window, true), 0);
        QCOMPARE(windowRows(window, rows.size(), names.size()), rows);
        QCOMPARE(columnNames(window, names.size()), names);
        QVector<int> merged;
        for (int c = 0; c < types.size(); ++c)
            merged << int(window->getColumnDataType(c));
        QCOMPARE(merged, types);
        QVERIFY(window->isWindowChanged());
        // One step for cells, names, types and added columns together. With several, one undo
        // would leave the window halfway.
        QCOMPARE(window->undoStack()->count(), history + 1);
        QCOMPARE(window->undoStack()->undoText(), QStringLiteral("Merge Data"));
        // The current cell stays where the user had it and does not follow the inserted rows.
        QCOMPARE(window->getCurrentCell().row, row);
        QCOMPARE(window->getCurrentCell().column, column);
        window->undoStack()->undo();
        // The comparison takes in names, types, formats and the size of the window as well as its
        // cells.
        QVERIFY(stateOf(window) == before);
    }

    void dateAndTimeFormats_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("relative");
        QTest::newRow("date") << QByteArray("2020/01/02\n2021/03/04\n") << false;
        QTest::newRow("elapsed time") << QByteArray("1:30:00\n2:00:00\n") << true;
    }

    // A date column gives the window column its date format, an elapsed
    // time its time format and the relative flag.
    void dateAndTimeFormats()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, relative);
        app()->getTextFormatRecord().readTitles = false;
        TestWindow window(filledWindow());
        // Row 6 is below the filled rows, so no cells are moved and the column's change of type is
        // what is seen.
        window->setCurrentCellCmd(DataTableCell(6, 0), true, false);
        // Kept for the part of the format that the import must leave alone.
        const NumberFormat before = window->getColumnNumberFormat(0);
        QCOMPARE(importBytes(bytes, window, true), 0);
        QCOMPARE(window->getColumnDataType(0), MP::DateTimeType);
        const NumberFormat after = window->getColumnNumberFormat(0);
        QCOMPARE(after.isRelativeTime(), relative);
        int code = 0;
        bool isRelative = false;
        // The expected code is asked of the same recognition the import relies on, for the first
        // line of the bytes. The test so checks that the code arrives in the window, not which
        // number it is.
        QCOMPARE(AutoTypeString(QString::fromLatin1(bytes.left(bytes.indexOf('\n'))), code, isRelative),
                 MP::DateTimeType);
        QCOMPARE(int(relative ? after.getTimeFormat() : after.getDateFormat()), code);
        // A date must not touch the column's time format, nor an elapsed time its date format.
        QCOMPARE(relative ? after.getDateFormat() : after.getTimeFormat(),
                 relative ? before.getDateFormat() : before.getTimeFormat());
        // The cells read as the file shows them.
        const QString first = MPDoubleToString(window->columnRef(0).getDataValue(6), after, MP::DateTimeType);
        QCOMPARE(MPStringToDouble(first, after, MP::DateTimeType), window->columnRef(0).getDataValue(6));
    }

    void skippedLinesGoToTheNote_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new window") << QString() << false << QStringLiteral("s1\ns2\ns3\n");
        QTest::newRow("into a note with text") << QStringLiteral("old") << true << QStringLiteral("old\ns1\ns2\ns3\n");
    }

    void skippedLinesGoToTheNote()
    {
        QFETCH(QString, note);
        QFETCH(bool, insert);
        QFETCH(QString, expected);
        TextFormatRecord &record = app()->getTextFormatRecord();
        // Three lines are passed over as data and go to the note instead.
        record.linesSkipped = 3;
        record.readTitles = false;
        TestWindow window(2, 100);
        // The editor and the stored text are given the same note, as they would be in a window in
        // use.
        window->getEditArea()->setText(note, true);
        window->getPostedNoteText() = note;
        // The skipped lines end in CR LF, in a lone CR and in LF. Each counts as one line, and the
        // note holds LF for all three.
        QCOMPARE(importBytes(QByteArray("s1\r\ns2\rs3\n1\t2\n"), window, insert), 0);
        // The old note has no line end of its own; one is put between it and the first line added.
        QCOMPARE(window->getPostedNoteText(), expected);
        QCOMPARE(filledRows(window), QStringList{"1|2"});
    }

    void mergedNoteIsPartOfTheStep_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<bool>("formatted");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("merged");
        const QByteArray lines("s1\ns2\n7\n8\n");
        // The skipped lines "s1" and "s2" go to the note and the values 7 and 8 to the cells.
        QTest::newRow("into an empty note") << QString() << 2 << false << lines << false << QStringLiteral("s1\ns2\n");
        QTest::newRow("into a note with text")
            << QStringLiteral("old") << 2 << false << lines << false << QStringLiteral("old\ns1\ns2\n");
        QTest::newRow("format string") << QStringLiteral("old") << 2 << true << lines << false
                                       << QStringLiteral("old\ns1\ns2\n");
        // Nothing goes to the note here, so undo and redo have no note to report either; the
        // signal counts below depend on that.
        QTest::newRow("no lines skipped") << QStringLiteral("old") << 0 << false << QByteArray("7\n8\n") << false
                                          << QStringLiteral("old");
        // Two lines are skipped and 1000001 remain, one more than fits. The note must not keep
        // lines of a merge that was refused.
        QTest::newRow("too many rows") << QStringLiteral("old") << 2 << false << "s1\ns2\n" + manyLines(1000001)
                                       << true << QStringLiteral("old");
    }

    // The lines a merge keeps in the note are part of its one step: undo
    // gives back the note and the cells exactly, redo both again, and an open
    // note editor shows each; a merge that fails leaves the note as it was.
    void mergedNoteIsPartOfTheStep()
    {
        QFETCH(QString, note);
        QFETCH(int, skipped);
        QFETCH(bool, formatted);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, fails);
        QFETCH(QString, merged);
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.linesSkipped = skipped;
        record.readTitles = false;
        // The input-format reader is another path to the same merge; "v" reads one value a line.
        if (formatted) {
            record.delimiter = TextFormatRecord::Special;
            record.dataFormat = QStringLiteral("v");
        }
        TestWindow window(filledWindow());
        // Set in the window and in its editor, because both are compared after the import, the
        // undo and the redo.
        window->getPostedNoteText() = note;
        window->getEditArea()->setText(note, true);
        window->setCurrentCellCmd(DataTableCell(6, 0), true, false);
        const WindowState before = stateOf(window);
        const int history = window->undoStack()->count();
        MessageCatcher messages;
        // 12 is the answer of an import that failed and has already shown its message.
        QCOMPARE(importBytes(bytes, window, true), fails ? 12 : 0);
        QCOMPARE(window->getPostedNoteText(), merged);
        QCOMPARE(window->getEditArea()->getText(), merged);
        // A failed merge has no step to undo, so this branch ends with the state, the note and the
        // history unchanged.
        if (fails) {
            QVERIFY(stateOf(window) == before);
            QCOMPARE(window->undoStack()->count(), history);
            return;
        }
        const WindowState after = stateOf(window);
        // Rows 6 and 7 are where the current cell put the two values.
        QCOMPARE(windowRows(window, 8, 1).mid(6), (QStringList{"7", "8"}));
        QCOMPARE(window->undoStack()->count(), history + 1);

        // Created after the merge, so it counts the signals of the undo and the redo and not that
        // of the merge.
        QSignalSpy shown(window.window, &DataWindow::DWPostedNoteChanged);
        window->undoStack()->undo();
        QVERIFY(stateOf(window) == before);
        QCOMPARE(window->getPostedNoteText(), note);
        QCOMPARE(window->getEditArea()->getText(), note);
        // An import that kept nothing in the note has no note to give back.
        QCOMPARE(shown.count(), merged == note ? 0 : 1);

        window->undoStack()->redo();
        // Redo has to bring back the cells and the note together, as undo took them away together.
        QVERIFY(stateOf(window) == after);
        QCOMPARE(window->getPostedNoteText(), merged);
        QCOMPARE(window->getEditArea()->getText(), merged);
        // One signal from the undo and one from the redo, or none when the note was not part of
        // the step.
        QCOMPARE(shown.count(), merged == note ? 0 : 2);
    }

    // Lines to skip past the end of the file end the import with nothing read.
    void skippingPastTheEnd()
    {
        TextFormatRecord &record = app()->getTextFormatRecord();
        // Far more lines than the file has. The count must neither be used as a size to reserve
        // nor turn the short file into an error.
        record.linesSkipped = 1000000000;
        TestWindow window(2, 100);
        QCOMPARE(importBytes(QByteArray("a\nb\n"), window, false), 0);
        QCOMPARE(filledRows(window), QStringList());
        // Both lines were skipped, so both are in the note even though no row was read.
        QCOMPARE(window->getPostedNoteText(), QStringLiteral("a\nb\n"));
    }

    // 1,000,001 data lines: the window could not hold them. A new window is
    // closed by the caller; an existing one stays exactly as it was.
    void rowLimitLeavesTheWindow()
    {
        app()->getTextFormatRecord().readTitles = false;
        // One skipped line gives the import something to put in the note, so the check on the note
        // at the end can fail if it is written too early.
        app()->getTextFormatRecord().linesSkipped = 1;
        const QByteArray bytes = "skipped\n" + manyLines(1000001);
        TestWindow window(filledWindow());
        window->getPostedNoteText() = QStringLiteral("note");
        window->getEditArea()->setText(QStringLiteral("note"), true);
        window->setCurrentCellCmd(DataTableCell(2, 0), true, false);
        const WindowState before = stateOf(window);
        const int history = window->undoStack()->count();
        // The count alone would not show a step that was made and undone but left for redo; the
        // index does.
        const int undoIndex = window->undoStack()->index();
        MessageCatcher messages;
        // The buffer wants bytes it may write to, and `bytes` is const and needed again for the
        // file below.
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        // Goes in as true and must come back false: the reader has shown its own message and the
        // caller is not to add another.
        bool report = true;
        // No dialog, and inserting into the window that is there. 12 says that the import failed
        // with its message shown.
        QCOMPARE(readTextData(0, buffer, window, report, false, true), 12);
        QVERIFY(!report);
        QCOMPARE(messages.texts, QStringList{errorText(ErrorStrings::Err1)});
        QVERIFY(stateOf(window) == before);
        // filledWindow() cleared the mark, so it is still clear only if the refused merge did not
        // touch the window.
        QVERIFY(!window->isWindowChanged());
        QCOMPARE(window->undoStack()->count(), history);
        QCOMPARE(window->undoStack()->index(), undoIndex);
        QCOMPARE(window->getPostedNoteText(), QStringLiteral("note"));

        // Opened as a file, the new window goes again and only the row message is shown.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("huge.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // The count of data windows before the open. The window made for the file has to be gone
        // from it again at the end.
        const int windows = DataWindow::m_dataWinCount;
        // Drops the message of the first half, so the list at the end holds those of the open
        // command alone.
        messages.texts.clear();
        QVERIFY(OpenAFile(file.fileName(), false, false, false));
        // A window closed with a deferred delete lives until the event loop runs. Sending those
        // events here makes the count below correct.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(DataWindow::m_dataWinCount, windows);
        QCOMPARE(messages.texts, QStringList{errorText(ErrorStrings::Err1)});
    }

    // A device that fails part way ends the import as the end of the file
    // would; the merge is still one undo step.
    void streamErrorMidway()
    {
        app()->getTextFormatRecord().readTitles = false;
        TestWindow window(filledWindow());
        window->setCurrentCellCmd(DataTableCell(6, 0), true, false);
        const WindowState before = stateOf(window);
        const int history = window->undoStack()->count();
        QByteArray bytes("1\n2\n3\n4\n");
        // The device gives 4 bytes, "1\n2\n", and then fails.
        FailingBuffer device(&bytes, 4);
        // The answer is 0: the rows read before the failure are kept as an ordinary import.
        QCOMPARE(importBytes(device, window, true), 0);
        // Rows 6 and 7 hold what arrived, and row 8 is empty, since the third line was never
        // delivered.
        QCOMPARE(windowRows(window, 9, 1).mid(6), (QStringList{"1", "2", "_"}));
        QCOMPARE(window->undoStack()->count(), history + 1);
        window->undoStack()->undo();
        QVERIFY(stateOf(window) == before);
    }

    // A line over the limit is cut, and the warning comes once after the import.
    void longLinesWarnOnce()
    {
        app()->getTextFormatRecord().readTitles = false;
        TestWindow window(2, 100);
        MessageCatcher messages;
        // Two lines far over the limit and a short one behind them. The short one shows that the
        // reader goes on at the next line and not in the middle of the cut one.
        const QByteArray bytes = QByteArray(200000, 'a') + "\n" + QByteArray(130000, 'b') + "\n5\n";
        QCOMPARE(importBytes(bytes, window, false), 0);
        // One message: the lines cut by the reader, then the cells cut to 2000 characters.
        QCOMPARE(messages.texts,
                 QStringList{errorText(ErrorStrings::Err22) +
                             QStringLiteral("\n2 texts were longer than 2000 characters and were cut, first: "
                                            "\"%1\" row 1; \"%1\" row 2.")
                                 .arg(DataWindow::BuildDefaultColumnName(0))});
        // The cell is shorter again than the cut line, since a cell keeps 2000 characters.
        QCOMPARE(window->columnRef(0).getStringValue(0), QString(2000, QLatin1Char('a')));
        QCOMPARE(window->columnRef(0).getStringValue(2), QStringLiteral("5"));
    }

    void hostileInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The column count expected afterwards, or -1 where the bytes give no simple number.
        QTest::addColumn<int>("columns");
        // No line has a field, so the window keeps the two columns it came with.
        QTest::newRow("a million empty lines") << QByteArray(1000000, '\n') << 2;
        // Two million empty fields stop at the limit of 1000 columns.
        QTest::newRow("two million commas") << QByteArray(2000000, ',') + "\n" << 1000;
        // No line end anywhere: a reader that waits for one has to stop at its own limit and not
        // gather the whole file as a text.
        QTest::newRow("one line of 40 MB") << QByteArray(40000000, 'q') << 2;
        // The bytes are worked out from their index, so they look random but are the same in every
        // run; byte 1 is ef, for example.
        QByteArray binary(300000, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((unsigned(i) * 7919u + unsigned(i) / 3) & 0xffu);
        QTest::newRow("binary bytes") << binary << -1;
    }

    // Hostile files import what they hold, quickly and without a crash.
    void hostileInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, columns);
        app()->getTextFormatRecord().readTitles = false;
        app()->getTextFormatRecord().delimiter = TextFormatRecord::Comma;
        TestWindow window(2, 100);
        MessageCatcher messages;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(importBytes(bytes, window, false, 1), 0);
        // A wide margin for slow machines. It catches work that grows with the square of the
        // input, not small losses.
        QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
        if (columns > 0)
            QCOMPARE(window->getColumnCount(), columns);
        // The one thing that holds for any bytes, including those whose rows cannot be foretold.
        QVERIFY(window->getRowCount() <= DataWindow::MaxRows);
    }

    void exportRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QChar>("delimiter");
        QTest::newRow("tab") << "round.txt" << QChar(QLatin1Char('\t'));
        QTest::newRow("comma") << "round.csv" << QChar(QLatin1Char(','));
    }

    // A window saved as text and opened again reads the same: values as
    // shown, titles and types.
    void exportRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QChar, delimiter);
        TestWindow source(3, 100);
        {
            // The inner scope ends before the export, so that the set-up alone runs without undo
            // steps.
            DataWindowNoUndo off(source);
            source->changeDataTypeCmd(1, MP::TextType, false);
            // A comma in the title makes the csv case quote it when it is written and take the
            // quotes off when it is read.
            source->getColumnInfo(0).setColumnName(QStringLiteral("Speed, km/h"));
            source->getColumnInfo(1).setColumnName(QStringLiteral("Town"));
            source->getColumnInfo(2).setColumnName(QStringLiteral("When"));
            // A comma, doubled quotes and a plain word: the three ways a text can be written to
            // the file.
            const QStringList towns{"New York, NY", "say \"hi\"", "Bath"};
            for (int r = 0; r < 3; ++r) {
                source->setDataValueFM(r, 0, 1.25 * (r + 1));
                source->setStringValueFM(r, 1, towns.at(r));
            }
            source->changeDataTypeCmd(2, MP::DateTimeType, false);
            NumberFormat format = source->getColumnNumberFormat(2);
            format.setDateFormat(8);
            // Without the relative flag the value is a calendar date and not an elapsed time.
            format.clearFlagBit(NumberFormat::RelativeTime);
            source->getColumnInfo(2).setNumberFormat(format);
            // Read with the very format the column shows, so the text and the value agree. Rows 1
            // and 2 of this column stay empty and test empty fields at the end of a line.
            source->setDataValueFM(0, 2, MPStringToDouble(QStringLiteral("2020/01/02"), format, MP::DateTimeType));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // Written as UTF-8; the answer 0 means that the file was saved.
        QCOMPARE(saveAsText(source, path, delimiter, app()->getTextCodecList()->utf8Index, false), 0);
        app()->getTextFormatRecord().readTitles = true;
        app()->getTextFormatRecord().delimiter =
            delimiter == QLatin1Char(',') ? TextFormatRecord::Comma : TextFormatRecord::Tab;
        QVERIFY(!OpenAFile(path, false, false, false));
        auto *reopened = qobject_cast<DataWindow *>(app()->findFrontWindowOfType(DataWindowType, true, true));
        // The source is still open, so this makes sure that the comparison is not between the
        // window and itself.
        QVERIFY(reopened && reopened != source.window);
        TestWindow owner(reopened);
        // Lists for each column its name, its type and then three cells, five entries in all.
        auto shown = [](const DataWindow *w) {
            QStringList cells;
            for (int c = 0; c < 3; ++c) {
                const AbstractDataColumn &column = w->columnRef(c);
                cells << w->getColumnName(c) << QString::number(int(column.getDataType()));
                for (int r = 0; r < 3; ++r)
                    cells << (!column.isFilled(r) ? QStringLiteral("_")
                              : column.getDataType() == MP::TextType
                                  ? column.getStringValue(r)
                                  : MPDoubleToString(column.getDataValue(r), column.getColumnInfo(), column.getDataType()));
            }
            return cells;
        };
        // Entry 1 is the type of column 0, right after its name. It is replaced below, since the
        // file holds text and cannot say which kind of number the column had.
        QStringList expected = shown(source);
        // A number column comes back as the type new columns take.
        expected[1] = QString::number(int(reopened->getColumnDataType(0)));
        QCOMPARE(shown(reopened), expected);
    }

    void realFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QChar>("other");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QVector<int>>("types");
        const QStringList names{"Town", "Date", "Speed (km/h)", "Count"};
        // Numbers are expected as the window's own format writes them, with the zeros that format
        // shows.
        const QStringList rows{QStringLiteral("New York, NY|2020/1/2|12.500|3.0000"),
                               QStringLiteral("Z\u00fcrich \"Altstadt\"|2021/3/4|7.2500|11.000"),
                               QStringLiteral("Bath|2022/12/31|-0.50000|_")};
        const QVector<int> types{MP::TextType, MP::DateTimeType, MP::DoubleType, MP::DoubleType};
        QTest::newRow("spreadsheet, comma, UTF-8") << "calc-comma-utf8.csv" << QChar() << names << rows << types;
        // The same sheet in two-byte characters: the rows expected are no different.
        QTest::newRow("spreadsheet, comma, UTF-16") << "calc-comma-utf16.csv" << QChar() << names << rows << types;
        QTest::newRow("gnumeric, comma") << "gnumeric-comma.csv" << QChar() << names << rows << types;
        // Quotes are read as quotes with every delimiter.
        QTest::newRow("spreadsheet, semicolon") << "calc-semicolon-utf8.csv" << QChar(QLatin1Char(';')) << names
                                                << rows << types;
        QTest::newRow("spreadsheet, tab") << "calc-tab-utf8.txt" << QChar(QLatin1Char('\t')) << names << rows
                                          << types;
    }

    // Files written by spreadsheet programs open through the dialog as the
    // program shows them.
    void realFiles()
    {
        QFETCH(QString, file);
        QFETCH(QChar, other);
        QFETCH(QStringList, names);
        QFETCH(QStringList, rows);
        QFETCH(QVector<int>, types);
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.readTitles = true;
        // The files are not in this encoding. Umlauts that read correctly show that the content
        // was recognised.
        record.importCodec = app()->getTextCodecList()->getIndexFromCodecName(QStringLiteral("Windows-1252"));
        // Runs in place of showing the dialog. It sets the delimiter a user would choose and
        // accepts; with no other delimiter given it leaves the choice the dialog came up with.
        DataDialogRunner::setHook([&](QDialog &dialog) {
            const Ui_TextFileInputFormat &form = static_cast<TextFileInputFormat &>(dialog).form();
            if (other == QLatin1Char('\t')) {
                form.tabDelButton->setChecked(true);
            } else if (!other.isNull()) {
                // Semicolon has no button of its own, so it goes through Other and its edit field.
                form.otherDelButton->setChecked(true);
                form.otherDelEdit->setText(QString(other));
            }
            dialog.accept();
        });
        // The second argument asks for the dialog, which the other opens in these tests leave out.
        QVERIFY(!OpenAFile(QStringLiteral(MP_TEXT_FIXTURES "/real/") + file, true, false, false));
        DataDialogRunner::setHook(nullptr);
        auto *opened = qobject_cast<DataWindow *>(app()->findFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(opened);
        TestWindow owner(opened);
        QCOMPARE(columnNames(opened, names.size()), names);
        const QStringList shown = shownRows(opened, rows.size(), names.size(), false);
        QCOMPARE(shown, rows);
        QVector<int> read;
        for (int c = 0; c < types.size(); ++c)
            read << int(opened->getColumnDataType(c));
        QCOMPARE(read, types);
        // No row below the last expected one, so the rows compared are all there are.
        QVERIFY(!opened->columnRef(0).isFilled(rows.size()));
    }

    // Files of what producers write and the import once changed without a
    // word (tests/data/import/README.md), opened through the open command
    // without the dialog:
    // every cell as the window shows it, and the import's one message.
    void faultsOpenAsWritten_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("delimiter");
        // Both producers write the same sheet; only the first value differs.
        const QStringList laterRows{QString::fromUtf8("K\u00f6ln|1903/12/31|2"),
                                    QString::fromUtf8("Gen\u00e8ve \u20ac|1900/2/28|3"),
                                    QString::fromUtf8("\u00c5rhus|1900/1/10|4")};
        // The first row is this producer's own and the three shared rows follow; nothing is lost,
        // so there is no message.
        QTest::newRow("spreadsheet, tab, Windows-1252, dates before 1904")
            << "text-calc-1252-dates.txt" << QStringList{QString::fromUtf8("Z\u00fcrich|2003/1/2|-1.5")} + laterRows
            << QString() << int(TextFormatRecord::Tab);
        // The en dash is no minus: the column is one of texts, as written.
        QTest::newRow("gnumeric, comma, Windows-1252, an en dash for the minus")
            << "text-gnumeric-1252.csv" << QStringList{QString::fromUtf8("Z\u00fcrich|2003/1/2|\u20131.5")} + laterRows
            << QString() << int(TextFormatRecord::Comma);
        // Six of the eleven values are left empty and counted, and the message names the first
        // three of them. The text beside each value says what is odd about it.
        QTest::newRow("a field is a number only when all of it is one")
            << "text-number-faults.txt"
            << QStringList{"1|plain",           "_|an error text",   "_|a letter first",
                           "_|a word after",     "_|two points",      "_|an en dash",
                           "-2.5|a minus sign",  "4|blanks around",   "1234.5|currency and groups",
                           "3.25|a mixed fraction", "_|no exponent digits"}
            << "6 fields could not be read as their columns' type and were left empty, first: \"Value\" row 2; "
               "\"Value\" row 3; \"Value\" row 4." << int(TextFormatRecord::Tab);
        // The order of year, month and day is settled for the column as a whole, so a date written
        // otherwise further down is counted as unread and not turned round.
        QTest::newRow("dates before 1904, and dates the column's order does not read")
            << "text-dates-1900s.txt"
            << QStringList{"2003/1/2", "1903/12/31", "1900/2/28", "1900/1/10", "_", "_", "_"}
            << "3 fields could not be read as their columns' type and were left empty, first: \"Date\" row 5; "
               "\"Date\" row 6; \"Date\" row 7." << int(TextFormatRecord::Tab);
        // A quote alone in a tab field is a text of one character in each row and opens nothing.
        QTest::newRow("ditto marks in a tab file") << "text-ditto-marks.txt"
                                                   << QStringList{"12|\"", "13|\"", "14|\"", "15|\""} << QString() << int(TextFormatRecord::Tab);
        // Row 1 has a tab, a doubled quote and a line feed inside one quoted field; the tab is
        // shown as a space.
        QTest::newRow("a quoted field of a tab file holds tabs, doubled quotes and line feeds")
            << "text-quoted-tabs.txt" << QStringList{"12|a b \"c\" and\nmore", "13|5\" x 3\""} << QString() << int(TextFormatRecord::Tab);
        QTest::newRow("bytes that are not UTF-8 read as Windows-1252")
            << "text-windows-1252.txt" << QStringList{"Z\u00fcrich|1", "K\u00f6ln|2", "\u20ac \u2013 |3"}
            << QString() << int(TextFormatRecord::Tab);
        // No row comes out of these bytes, so the import says so and names the encoding it tried.
        // The window itself is still made.
        QTest::newRow("a file of NUL bytes says nothing was read")
            << "text-nul-bytes.txt" << QStringList()
            << "Nothing was read from this file: its 4096 bytes hold no line of text in the encoding Unicode "
               "(UTF-8)." << int(TextFormatRecord::Tab);
        // With a single text the message has its singular wording and names the place without
        // "first".
        QTest::newRow("a cut text is named")
            << "text-long-field.txt" << QStringList{QString(2000, QLatin1Char('x')) + "|1", "short|2"}
            << "1 text was longer than 2000 characters and was cut: \"Text\" row 1." << int(TextFormatRecord::Tab);
    }

    void faultsOpenAsWritten()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        QFETCH(int, delimiter);
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.readTitles = true;
        record.delimiter = delimiter;
        // UTF-8 is the encoding to use by default; the files in Windows-1252 must be told apart by
        // their bytes.
        record.importCodec = app()->getTextCodecList()->utf8Index;
        MessageCatcher messages;
        QVERIFY(!OpenAFile(QStringLiteral(MP_TEST_DATA_DIR "/import/") + file, false, false, false));
        QCOMPARE(messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
        auto *opened = qobject_cast<DataWindow *>(app()->findFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(opened);
        // Declared before the cells are read so that the window is released even when a check
        // fails.
        TestWindow owner(opened);
        // Numbers by the shortest text that gives them back, dates as the column shows them.
        const int columns = rows.isEmpty() ? 1 : rows.first().count(QLatin1Char('|')) + 1;
        const QStringList shown = shownRows(opened, rows.size(), columns, true);
        QCOMPARE(shown, rows);
        // Looks at the row below the last expected one in each column. For the file without rows
        // that is row 0, so the window must be empty.
        for (int c = 0; c < columns; ++c)
            QVERIFY(!opened->columnRef(c).isFilled(rows.size()));
    }

    void markInsideTheFileIsNamed_data()
    {
        QTest::addColumn<int>("threads");
        // -1 turns the threaded reader off, 0 leaves the number of threads to the program and 3
        // sets it.
        QTest::newRow("line reader") << -1;
        QTest::newRow("default threads") << 0;
        QTest::newRow("three threads") << 3;
    }

    // Two exports joined into one file, each starting with its byte-order
    // mark: only the file's first mark is dropped; the second stays before
    // the 5, whose field is then no number: its cell is left empty and the
    // one message names it.
    void markInsideTheFileIsNamed()
    {
        QFETCH(int, threads);
        setTextImportThreads(threads);
        // The thread count belongs to the process and not to the record, so init() does not put it
        // back.
        const auto back = qScopeGuard([] { setTextImportThreads(0); });
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.readTitles = false;
        record.delimiter = TextFormatRecord::Comma;
        record.importCodec = app()->getTextCodecList()->utf8Index;
        QTemporaryDir dir;
        QStringList messages;
        // The string is split after each mark because the digit that follows would otherwise be
        // taken as part of the hex escape.
        DataWindow *opened = openWritten(dir, QStringLiteral("joined.csv"),
                                         QByteArray("\xEF\xBB\xBF" "1,2\n3,4\n" "\xEF\xBB\xBF" "5,6\n7,8\n"), messages);
        QVERIFY(opened);
        TestWindow owner(opened);
        QCOMPARE(messages, QStringList{QStringLiteral(
                               "1 field could not be read as its column's type and was left empty: \"A\" row 3.")});
        // The cell with the mark is empty but the 6 beside it is read, and the fifth row shows
        // that nothing follows the four lines.
        QCOMPARE(shownRows(opened, 5, 2, true), (QStringList{"1|2", "3|4", "_|6", "7|8", "_|_"}));
    }

    // A file that is not UTF-8 opens in the dialog with the encoding the
    // import takes, and reads in it.
    void dialogShowsTheEncodingTaken()
    {
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.readTitles = true;
        record.delimiter = TextFormatRecord::Tab;
        // Both codecs start as UTF-8, so the name in the dialog can come only from a look at the
        // file.
        record.importCodec = app()->getTextCodecList()->utf8Index;
        record.readCodec = record.importCodec;
        const TextCodecList &codecs = *app()->getTextCodecList();
        QString shown;
        // Reads the encoding shown before accepting, without changing it; the import then runs
        // with what the dialog offered.
        DataDialogRunner::setHook([&](QDialog &dialog) {
            shown = static_cast<TextFileInputFormat &>(dialog).form().textEncodingCombo->currentText();
            dialog.accept();
        });
        const auto unhook = qScopeGuard([] { DataDialogRunner::setHook(nullptr); });
        MessageCatcher messages;
        QVERIFY(!OpenAFile(QStringLiteral(MP_TEST_DATA_DIR "/import/text-windows-1252.txt"), true, false, false));
        // Compares the text in the box with the list's own text for the codec, so the test does
        // not depend on how the name is worded.
        QCOMPARE(shown, codecs.getText(codecs.getIndexFromCodecName(QStringLiteral("Windows-1252"))));
        QCOMPARE(messages.texts, QStringList());
        auto *opened = qobject_cast<DataWindow *>(app()->findFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(opened);
        TestWindow owner(opened);
        QCOMPARE(windowRows(opened, 3, 1), (QStringList{QString::fromUtf8("'Z\u00fcrich"), QString::fromUtf8("'K\u00f6ln"),
                                                        QString::fromUtf8("'\u20ac \u2013 ")}));
    }

    // Text with U+2212 for its minus signs, pasted into a new window: numbers.
    void pasteReadsUnicodeMinus()
    {
        TestWindow window(2, 10);
        // The minus stands once in the first row and once in the second, so it is tested both
        // where it decides the column's type and where the type is already set.
        QApplication::clipboard()->setText(QString::fromUtf8("\u22122.5\t1\n3\t\u22124\n"));
        window->doPaste(false);
        QCOMPARE(windowRows(window, 2, 2), (QStringList{"-2.5|1", "3|-4"}));
        // The cells alone would not settle it, so the types are checked as well.
        QVERIFY(window->getColumnDataType(0) != MP::TextType);
        QVERIFY(window->getColumnDataType(1) != MP::TextType);
    }

    void plainNumbersReadAsTheLineReaderReads_data()
    {
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<int>("separators");
        QTest::addColumn<bool>("titles");
        QTest::addColumn<QByteArray>("bytes");
        using R = TextFormatRecord;
        // Numbers that a reader with simple arithmetic gets wrong in the last bit: the ends of the
        // double range, subnormals, 2^53 + 1, which no double holds, and more digits than a 64-bit
        // integer has.
        QTest::newRow("hard decimals") << int(R::Comma) << int(R::One) << false
                                       << QByteArray("2.2250738585072011e-308,0.1,9007199254740993\n"
                                                     "1.7976931348623157e308,4.9e-324,123456789012345678901234567890\n"
                                                     "-0,+.5,5.\n0.30000000000000004,1e23,8.589973e9\n");
        // The first line makes three number columns. What follows is either out of range or shaped
        // like a number without being one, and both readers have to refuse the same fields.
        QTest::newRow("out of range and odd shapes")
            << int(R::Comma) << int(R::One) << false
            << QByteArray("1,2,3\n1e400,1e-400,1.2.3\ne5,-,+-5\n.,--1,1e\n");
        // A quoted title, empty fields, an empty line between rows and several at the end, all of
        // which must leave the same cells unfilled.
        QTest::newRow("titles, empty fields and lines") << int(R::Tab) << int(R::One) << true
                                                        << QByteArray("\"A\"\tZ\xc3\xbcrich\n1\t\t3\n\n\t5\n7\n\n\n");
        // Three ways to end a line in one file, a mark before the first number, and a last line
        // with no end at all.
        QTest::newRow("CR LF, lone CR and a mark") << int(R::Comma) << int(R::One) << false
                                                   << QByteArray("\xef\xbb\xbf" "1,2\r\n3,4\r5,6");
        // Spaces before the first and after the last number of a line must be treated alike by
        // both readers.
        QTest::newRow("runs of spaces") << int(R::Space) << int(R::GeOne) << false
                                        << QByteArray("  1   2\n3 4   \n");
        // The second line has 1101 fields, past the 1000 columns of a window, so both readers have
        // to cut it and give the same message.
        QTest::newRow("a wide line") << int(R::Comma) << int(R::One) << false
                                     << QByteArray("1\n") + QByteArray("1,").repeated(1100) + "2\n";
        // The file looks like plain numbers until its second line, so the block reader meets the
        // word after it has begun.
        QTest::newRow("a word in a later line") << int(R::Comma) << int(R::One) << false
                                                << QByteArray("1,2\n3,x\n");
        // Around 2^53, around 1e22, the largest power of ten that a double holds exactly, and
        // around 19 digits: the places where a quick product stops being exact.
        QTest::newRow("short decimals at the edges of their exact reading")
            << int(R::Comma) << int(R::One) << false
            << QByteArray("9007199254740992,9007199254740993,1e22,1e23\n-0,0e5,-0.000,+.5\n"
                          "1.5e-21,1.5e-22,0.0000000000000000001,0.00000000000000000001\n"
                          "123456789012345678,1E+0005,1e00005,-12.625\n");
        QTest::newRow("a first field that is no number") << int(R::Comma) << int(R::One) << false
                                                         << QByteArray("1e,2\n3,4\n");
        // The CR is the last byte of one read and the LF the first of the next. Together they are
        // one line end; counted as two they would add an empty row.
        QTest::newRow("CR LF split by the first block's end")
            << int(R::Comma) << int(R::One) << false << acrossBlockEnd(1, "1,2\r", "\n3,4");
        // "6.02" and "2e23" are one number, 6.022e23. Read apart, they would give 6.02 and a stray
        // value.
        QTest::newRow("a number split by the second block's end")
            << int(R::Comma) << int(R::One) << true << acrossBlockEnd(2, "5,6.02", "2e23");
    }

    // A file of plain numbers, which the block reader takes, gives the window
    // that the line reader gives the same file after one skipped line: every
    // cell's fill, type and bits, the names and the messages.
    void plainNumbersReadAsTheLineReaderReads()
    {
        QFETCH(int, delimiter);
        QFETCH(int, separators);
        QFETCH(bool, titles);
        QFETCH(QByteArray, bytes);
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.delimiter = delimiter;
        record.numSepChars = separators;
        record.readTitles = titles;
        // Reads the same numbers with 0 or 1 skipped lines and lists the names, the row count, the
        // types and each filled cell with its place, so that one comparison covers them all.
        auto read = [&](int skipped, const QByteArray &file, QStringList &messages) {
            record.linesSkipped = skipped;
            TestWindow window(2, 100);
            MessageCatcher catcher;
            // A list of one entry, which the check on the size at the end refuses. Two readers
            // that fail alike therefore do not pass.
            if (importBytes(file, window, false) != 0)
                return QStringList{"failed"};
            messages = catcher.texts;
            QStringList cells = columnNames(window, window->getColumnCount());
            cells << QString::number(window->getRowCount());
            for (int c = 0; c < window->getColumnCount(); ++c) {
                const AbstractDataColumn &column = window->columnRef(c);
                cells << QString::number(int(column.getDataType()));
                for (int r = 0; r < window->getRowCount(); ++r) {
                    if (!column.isFilled(r))
                        continue;
                    const double v = column.getDataValue(r);
                    // The value goes out as its 64 bits in hex, so -0 differs from 0 and no
                    // rounding of a printed decimal hides a difference.
                    quint64 bits = 0;
                    std::memcpy(&bits, &v, sizeof bits);
                    cells << QStringLiteral("%1,%2:%3").arg(r).arg(c).arg(column.getDataType() == MP::TextType
                                                                              ? column.getStringValue(r)
                                                                              : QString::number(bits, 16));
                }
            }
            return cells;
        };
        QStringList fastMessages, lineMessages;
        const QStringList fast = read(0, bytes, fastMessages);
        QByteArray skipping = bytes;
        // A mark is dropped only at the very start of a file, so the extra line has to go in
        // behind its three bytes.
        const bool mark = skipping.startsWith("\xef\xbb\xbf");
        skipping.insert(mark ? 3 : 0, "skipped\n");
        // Turns the threaded reader off for the second reading, and the line after it turns it on
        // again.
        setTextImportThreads(-1);
        const QStringList lines = read(1, skipping, lineMessages);
        setTextImportThreads(0);
        QCOMPARE(fast, lines);
        QCOMPARE(fastMessages, lineMessages);
        // More than the names and the row count, so at least some types or cells were compared.
        QVERIFY(fast.size() > 3);
    }

    // Every plain decimal converts to the double that strtod gives.
    void plainDecimalsAreExact()
    {
        // The last value is slightly more than half of the smallest subnormal, so it must round up
        // to 4.9e-324 and not down to zero. "5.", ".5" and "+7" are there for their shape.
        const char *texts[] = {"0.1", "2.2250738585072011e-308", "4.9e-324", "1.7976931348623157e308",
                               "9007199254740993", "0.30000000000000004", "123456789012345678901234567890",
                               "-1.5e-5", "5.", ".5", "+7", "1E10", "2.4703282292062328e-324"};
        for (const char *text : texts) {
            double value = 0;
            QVERIFY2(plainDecimalValue(text, text + std::strlen(text), value), text);
            const double reference = std::strtod(text, nullptr);
            // Bits are compared, as a comparison of values would take 0 and -0 for the same.
            QCOMPARE(std::memcmp(&value, &reference, sizeof value), 0);
        }
        // The text has to be a number from its first character to its last and within the range of
        // a double: "1.2.3" is refused although it starts with one, and 1e400 because it is too
        // large.
        for (const char *text : {"", "+", "-", "+-5", "1e", "1.2.3", "e5", "1e400", "0x10", "1,5"}) {
            double value = 0;
            QVERIFY2(!plainDecimalValue(text, text + std::strlen(text), value), text);
        }
    }

    void shortDecimalsReadAsFromChars_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Whether the short road takes it; where it does not, from_chars does.
        QTest::addColumn<bool>("taken");
        // `taken` is about the number at the start of the text, not the whole text: "1.2.3" is
        // taken as 1.2 and "0x10" as 0, each with its end where that number stops. "1e" is left
        // alone because an exponent without digits needs a step back, and "1e0005" because its
        // exponent has four digits.
        const struct {
            const char *text;
            bool taken;
        } rows[] = {
            {"0", true}, {"-0", true}, {"-0.0", true}, {"7", true}, {"5.", true}, {".5", true}, {"-.5", true},
            {"0.1", true}, {"0.30000000000000004", true}, {"123456789012345", true}, {"1234567890123456", true},
            {"999999999999999", true}, {"99999999999999.9", true}, {"9007199254740993", true},
            {"9007199254740995", true}, {"00000000000000012", true}, {"1.50000000e-03", true}, {"1e22", true},
            {"1e23", true}, {"1e-22", true}, {"1e-23", true}, {"123.456e-20", true}, {"1.5e-21", true},
            {"1.5e-22", true}, {"1E5", true}, {"1e+005", true}, {"1e0005", false}, {"1e", false}, {"1e+", false},
            {"1e-x", false}, {"2.5e-3", true}, {"-1.5e+10", true}, {"3.", true}, {".", false}, {"-", false},
            {"-x", false}, {"1.2.3", true}, {"0x10", true}, {"12 ", true}, {"1d3", true}, {"4.9e-324", false},
            {"1e400", false}, {"-84.147098480789653", true}, {"0.000000000000001", true},
            {"0.00000000000001", true}, {"0.0000000000000001", true}, {"1.", true}, {"12345678.1234567", true},
            {"1234567.12345678", true},
            // Nineteen digits fill a 64-bit word; twenty are from_chars'.
            {"1234567890123456789", true}, {"9999999999999999999", true}, {"-1.234567890123456789", true},
            {"12345678901234567890", false}, {"1.2345678901234567890", false},
            // The ends of the normal range; past them from_chars says so.
            {"1.7976931348623157e308", true}, {"1.7976931348623159e308", false}, {"1e308", true},
            {"2.2250738585072014e-308", true}, {"2.2250738585072011e-308", false}, {"1e-342", false},
            {"0e999", true}, {"-0.0e-999", true}, {"8.98846567431158e307", true},
        };
        for (const auto &row : rows)
            QTest::newRow(row.text) << QByteArray(row.text) << row.taken;
    }

    // The short road to a decimal gives the bits and the end that
    // std::from_chars gives, and leaves it every number it does not read:
    // more than 19 digits, an exponent of four digits, a value past the
    // normal doubles.
    void shortDecimalsReadAsFromChars()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, taken);
        // A comma, as in a csv file, ends the number, and 40 spaces follow so that reading ahead
        // stays inside the array.
        const QByteArray padded = text + ",\n" + QByteArray(40, ' ');
        const char *begin = padded.constData();
        const char *end = begin + padded.size();
        // -1 here and -2 for the reference further down: two results that were never written would
        // not match by accident.
        double value = -1;
        const char *after = shortDecimalAt(begin, value);
        // Checks the choice of road itself. A number the short road wrongly leaves would still be
        // read correctly elsewhere, only more slowly.
        QCOMPARE(after != nullptr, taken);
        // There is nothing to compare for a number left to from_chars.
        if (!after)
            return;
        double reference = -2;
        const std::from_chars_result read = std::from_chars(begin, end, reference);
        QCOMPARE(int(read.ec), 0);
        // Both must stop at the same character, since the line reader goes on from there.
        QCOMPARE(after - begin, read.ptr - begin);
        QCOMPARE(std::memcmp(&value, &reference, sizeof value), 0);
    }

    // Random decimals of every length, point place and exponent, signed or
    // not: each the short road takes has from_chars' bits, and it takes all
    // those of at most 19 digits and a power of ten from -27 to 55.
    void randomShortDecimalsReadAsFromChars()
    {
        // A fixed seed gives the same 200000 texts in each run, so a failure can be repeated.
        QRandomGenerator random(103);
        int taken = 0;
        for (int i = 0; i < 200000; ++i) {
            QByteArray text;
            if (random.bounded(3) == 0)
                text += '-';
            // From 1 to 21 digits, which goes two past the 19 the short road takes.
            const int digits = 1 + random.bounded(21);
            // Runs from -1 to `digits`: -1 is no point, 0 a point before the first digit and
            // `digits` one behind the last.
            const int point = random.bounded(digits + 2) - 1; // -1: none
            // What is expected of the short road: 1 must take it, 0 must leave it, -1 may do
            // either as long as a number it takes is right.
            int exact = -1;
            for (int d = 0; d < digits; ++d) {
                if (d == point)
                    text += '.';
                text += char('0' + random.bounded(10));
            }
            if (point == digits)
                text += '.';
            int exponent = 0;
            if (random.bounded(3) == 0) {
                // From -30 to 30, written with either letter and sometimes with a plus sign, as
                // different programs write it.
                exponent = random.bounded(61) - 30;
                text += random.bounded(2) ? 'e' : 'E';
                if (exponent >= 0 && random.bounded(2))
                    text += '+';
                text += QByteArray::number(exponent);
            }
            // Digits behind the point. For "12.345e-3" the point is at 2 of 5 digits, so the
            // fraction is 3.
            const int fraction = point < 0 ? 0 : digits - point;
            // The power of ten that goes with the digits read as a whole number: "12.345e-3" is
            // 12345 times ten to the -6.
            const int power = exponent - fraction;
            // Up to 19 digits and these powers of ten the products are never
            // unsure and the value is a normal double: every one is taken.
            exact = digits <= 19 && power >= -27 && power <= 55 ? 1 : digits <= 19 ? -1 : 0;
            const int read = shortRoadBesideFromChars(text);
            // The text itself is the failure message, which is all that is needed to try the
            // number again.
            QVERIFY2(read >= 0, text.constData());
            if (exact >= 0)
                QVERIFY2((read == 1) == bool(exact), text.constData());
            // `read` is 0 or 1 here, as -1 has already ended the test.
            taken += read;
        }
        // Makes sure that a fair share of the texts went down the short road; if it took none,
        // most of the checks above would prove nothing.
        QVERIFY(taken > 50000);
    }

    // Whole numbers past 2^53 lie between doubles, often halfway, where the
    // rounding goes to the even one: at, just below and just above each
    // halfway point, written whole, with a point and an exponent that undoes
    // it, and scaled by a power of ten, the short road gives from_chars' bits.
    void halfwayDecimalsReadAsFromChars()
    {
        QRandomGenerator random(2053);
        int taken = 0;
        for (int i = 0; i < 100000; ++i) {
            // The leading bit, 53 to 63, so the numbers have more bits than a double's 53.
            const int bits = 53 + random.bounded(11);
            // The distance between neighbouring doubles from 2^bits up to the next power: 2 for
            // bit 53, 4 for bit 54.
            const quint64 step = quint64(1) << (bits - 52);
            // A random double, plus half a step, plus -1, 0 or 1. With bit 53 and no further steps
            // the middle is 9007199254740993, halfway between ...992 and ...994. The random part
            // stays below 2^51 and so does not overflow the 64 bits.
            const quint64 n = (quint64(1) << bits) + (random.generate64() % (quint64(1) << 40)) * step +
                              step / 2 + quint64(random.bounded(3)) - 1;
            if (n >= Q_UINT64_C(10000000000000000000))
                continue;
            const QByteArray whole = QByteArray::number(n);
            // How many of the last digits go behind the point. With 3, 9007199254740993 becomes
            // 9007199254740.993e3, the same value in another form.
            const int shift = random.bounded(whole.size());
            const QByteArray texts[] = {
                whole,
                whole.left(whole.size() - shift) + '.' + whole.mid(whole.size() - shift) + 'e' +
                    QByteArray::number(shift),
                whole + 'e' + QByteArray::number(random.bounded(41) - 20),
            };
            for (const QByteArray &text : texts) {
                // Exactly 1 is asked for: each of these has at most 19 digits and must be taken,
                // not just be right when taken.
                QVERIFY2(shortRoadBesideFromChars(text) == 1, text.constData());
                ++taken;
            }
        }
        QVERIFY(taken > 100000);
    }

    // The inputs kept from fuzzing import without a crash, and an undone
    // merge gives the window back.
    void keptFuzzInputs()
    {
        const QDir folder(QStringLiteral(MP_TEXT_FIXTURES "/fail"));
        const QStringList files = folder.entryList({QStringLiteral("*.bin")}, QDir::Files);
        // An empty or misplaced folder would otherwise pass as a run without failures.
        QVERIFY(!files.isEmpty());
        MessageCatcher messages;
        for (const QString &name : files) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The kept file holds settings as well as text. The constructor is handed the record
            // for the settings, and the bytes to import are left in input.file.
            TextFuzzInput input(file.readAll(), app()->getTextFormatRecord());
            QVERIFY2(input.valid, qPrintable(name));
            TestWindow window(filledWindow());
            // Row 2 is between filled rows, so a merge also has to move cells and undo has to move
            // them back.
            window->setCurrentCellCmd(DataTableCell(2, 0), true, false);
            const WindowState before = stateOf(window);
            const int history = window->undoStack()->count();
            QBuffer buffer(&input.file);
            // The answer is not checked, since such a file may also be refused; what counts is
            // that the import returns.
            importBytes(buffer, window, input.merge);
            // A refused merge leaves no step, and undoing then would take back something else.
            if (input.merge && window->undoStack()->count() > history) {
                window->undoStack()->undo();
                QVERIFY2(stateOf(window) == before, qPrintable(name));
            }
            // init() runs once for the whole loop, so the settings of one file are cleared here
            // before the next.
            app()->getTextFormatRecord().setDefautValues();
        }
    }

    // With the dialog a csv file is read with Comma, which the record keeps.
    void csvWithDialogKeepsComma()
    {
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.readTitles = false;
        // -1 stays if the dialog never came up, and -2 means that it came up with another button
        // checked, so a failure tells the two apart.
        int shownDelimiter = -1;
        DataDialogRunner::setHook([&](QDialog &dialog) {
            auto &format = static_cast<TextFileInputFormat &>(dialog);
            shownDelimiter = format.form().commaDelButton->isChecked() ? int(TextFormatRecord::Comma) : -2;
            dialog.accept();
        });
        TestWindow window(2, 100);
        QByteArray bytes("1,2\n");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        bool report = true;
        // The first argument 1 marks a csv file. The last two ask for the dialog and for a new
        // window's import rather than a merge.
        QCOMPARE(readTextData(1, buffer, window, report, true, false), 0);
        DataDialogRunner::setHook(nullptr);
        QCOMPARE(shownDelimiter, int(TextFormatRecord::Comma));
        QCOMPARE(filledRows(window), QStringList{"1|2"});
        // The dialog was accepted, so its delimiter is kept in the record, unlike in the csv test
        // without a dialog.
        QCOMPARE(record.delimiter, int(TextFormatRecord::Comma));
    }

    // A cancelled dialog: 11, no undo step, the record as it was.
    void cancelledDialog()
    {
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.linesSkipped = 2;
        // A copy and not a reference, or the comparison at the end would be of the record with
        // itself.
        const TextFormatRecord saved = record;
        // Changes the delimiter before it cancels. Had the dialog written its choices straight
        // into the record, the check below would find them.
        DataDialogRunner::setHook([](QDialog &dialog) {
            static_cast<TextFileInputFormat &>(dialog).form().spaceDelButton->setChecked(true);
            dialog.reject();
        });
        TestWindow window(filledWindow());
        const WindowState before = stateOf(window);
        const int history = window->undoStack()->count();
        QByteArray bytes("1\t2\n");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        bool report = true;
        // 11 stands for a cancelled import, apart from the 12 of one that failed.
        QCOMPARE(readTextData(0, buffer, window, report, true, true), 11);
        DataDialogRunner::setHook(nullptr);
        QCOMPARE(window->undoStack()->count(), history);
        QVERIFY(stateOf(window) == before);
        QCOMPARE(record.delimiter, saved.delimiter);
        QCOMPARE(record.linesSkipped, saved.linesSkipped);
        QCOMPARE(record.importCodec, saved.importCodec);
    }

    // An importer that fails with a message of its own gives 12, and the open
    // command shows no second message.
    void failureShowsOneMessage()
    {
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.delimiter = TextFormatRecord::Special;
        record.readTitles = false;
        // A format that the input-format reader refuses with a message of its own.
        record.dataFormat = QStringLiteral("3v");
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("f.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1 2 3\n");
        file.close();
        const int windows = DataWindow::m_dataWinCount;
        MessageCatcher messages;
        QVERIFY(OpenAFile(file.fileName(), false, false, false));
        // Lets the window made for the file be deleted now, so that the count at the end is right.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Exactly one entry: the open command knows that the reader has already spoken.
        QCOMPARE(messages.texts, QStringList{errorText(ErrorStrings::Err25)});
        QCOMPARE(DataWindow::m_dataWinCount, windows);
    }

    // Merge Data of a tab-delimited file goes in at the current cell through
    // the dialog, as one step that undo takes back.
    // A file as wide as the window can be merges as one step whether its
    // titles rename every column, some or none: undo gives the window back
    // and redo gives the merge back, cell for cell, name for name.
    void wideMergeUndoesAndRedoes_data()
    {
        QTest::addColumn<int>("titles"); // 0 none, 1 the names the columns have, 2 every other renamed
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("texts"); // fields that make text columns
        QTest::newRow("no titles") << 0 << 0 << false;
        QTest::newRow("titles equal to the names") << 1 << 0 << false;
        QTest::newRow("every other title new") << 2 << 0 << false;
        QTest::newRow("from the text column, equal titles") << 1 << 1 << false;
        QTest::newRow("texts, no titles") << 0 << 0 << true;
        QTest::newRow("texts from the text column, every other title new") << 2 << 1 << true;
    }

    void wideMergeUndoesAndRedoes()
    {
        QFETCH(int, titles);
        QFETCH(int, column);
        QFETCH(bool, texts);
        // Reaches from the chosen column to the last one a window can have: 1000 fields from
        // column 0, 999 from column 1.
        const int fields = DataWindow::MaxColumns - column;
        const QString field = texts ? QStringLiteral("x%1") : QStringLiteral("%1");
        QStringList names;
        QByteArray titleLine;
        QByteArray line;
        for (int k = 0; k < fields; ++k) {
            // In mode 2 the even fields get new titles, n0, n2 and so on, and the odd ones the
            // names their columns have already, so renamed and unchanged columns take turns.
            const QString fileTitle = titles == 2 && k % 2 == 0 ? QStringLiteral("n%1").arg(k)
                                                                : DataWindow::BuildDefaultColumnName(column + k);
            // Without titles the window's own default names are expected, including those of the
            // columns the merge adds.
            names << (titles == 0 ? DataWindow::BuildDefaultColumnName(column + k) : fileTitle);
            const char *end = k + 1 < fields ? "\t" : "\n";
            titleLine += fileTitle.toLatin1() + end;
            line += field.arg(k + 1).toLatin1() + end;
        }
        app()->getTextFormatRecord().readTitles = titles != 0;
        TestWindow window(filledWindow());
        const int row = 6;
        window->setCurrentCellCmd(DataTableCell(row, column), true, false);
        const WindowState before = stateOf(window);
        const int history = window->undoStack()->count();
        // The title line is built in each case but goes into the file only when titles are to be
        // read.
        QCOMPARE(importBytes((titles != 0 ? titleLine : QByteArray()) + line, window, true), 0);
        QCOMPARE(window->getColumnCount(), DataWindow::MaxColumns);
        QCOMPARE(window->undoStack()->count(), history + 1);
        QStringList cells;
        QStringList expected;
        for (int k = 0; k < fields; ++k) {
            cells << cellForm(window, row, column + k);
            // Column 1 of the prepared window is a text column, so a number put there shows the '
            // of a text even when the file's fields are numbers.
            expected << (column + k == 1 || texts ? QStringLiteral("'") + field : field).arg(k + 1);
        }
        QCOMPARE(cells, expected);
        // Skips the columns left of the merge, which keep their names and are not in the list.
        QCOMPARE(columnNames(window, DataWindow::MaxColumns).mid(column), names);
        // The columns the window had keep their formats.
        for (int c = 0; c < before.formats.size(); ++c)
            QVERIFY(window->getColumnNumberFormat(c) == before.formats.at(c));
        // The state to expect of the redo, taken before the first undo.
        const WindowState merged = stateOf(window);
        window->undoStack()->undo();
        QVERIFY(stateOf(window) == before);
        window->undoStack()->redo();
        QVERIFY(stateOf(window) == merged);
        // A second undo after the redo shows that the step still holds what it needs and was not
        // used up the first time.
        window->undoStack()->undo();
        QVERIFY(stateOf(window) == before);
    }

    void cutTitlesAreNamed_data()
    {
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<QString>("titleFormat");
        QTest::addColumn<QString>("dataFormat");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("message");
        // 2500 characters are well over the limit; the 2001 below are over it by one.
        const QByteArray x(2500, 'x');
        const QByteArray y(2001, 'y');
        const QString x2000(2000, QLatin1Char('x'));
        const QString one = "1 column title was longer than 2000 characters and was cut: column A.";
        using R = TextFormatRecord;
        QTest::newRow("a title of a tab file") << int(R::Tab) << QString() << QString() << x + "\tN\na\t1\n"
                                               << QStringList{x2000, "N"} << "'a" << one;
        // The columns are named by their letters here, since a title of 2000 characters would not
        // be readable in a message.
        QTest::newRow("two titles, named by their columns")
            << int(R::Tab) << QString() << QString() << x + "\tN\t" + y + "\na\t1\t2\n"
            << QStringList{x2000, "N", QString(2000, QLatin1Char('y'))} << "'a"
            << "2 column titles were longer than 2000 characters and were cut, first: columns A; C.";
        // Exactly 2000 characters is still whole: nothing is cut and no message comes.
        QTest::newRow("a title of 2000 characters is whole")
            << int(R::Tab) << QString() << QString() << QByteArray(2000, 'z') + "\tN\n1\t2\n"
            << QStringList{QString(2000, QLatin1Char('z')), "N"} << "1" << QString();
        // The titles and the data have formats of their own in this mode, and a title read that
        // way must be cut and named as in a tab file.
        QTest::newRow("a title read by an input format")
            << int(R::Special) << "aa" << "tv" << x + " N\na\t1\n" << QStringList{x2000, "N"} << "'a" << one;
        // The title is short this time and the cell is cut, so the message names the column by its
        // title and the row by its number.
        QTest::newRow("a text read by an input format")
            << int(R::Special) << "aa" << "tv" << "T N\n" + x + "\t1\n" << QStringList{"T", "N"}
            << "'" + x2000 << "1 text was longer than 2000 characters and was cut: \"T\" row 1.";
    }

    // A column title or a text longer than a cell keeps is cut, and the
    // import's message says which.
    void cutTitlesAreNamed()
    {
        QFETCH(int, delimiter);
        QFETCH(QString, titleFormat);
        QFETCH(QString, dataFormat);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(QString, first);
        QFETCH(QString, message);
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.readTitles = true;
        record.delimiter = delimiter;
        // Set in each case but of use only to the input-format reader; the tab cases leave both
        // formats empty.
        record.titleFormat = titleFormat;
        record.dataFormat = dataFormat;
        record.importCodec = app()->getTextCodecList()->utf8Index;
        QTemporaryDir dir;
        QStringList messages;
        DataWindow *opened = openWritten(dir, QStringLiteral("titles.txt"), bytes, messages);
        QVERIFY(opened);
        TestWindow owner(opened);
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(columnNames(opened, names.size()), names);
        QCOMPARE(cellForm(opened, 0, 0), first);
    }

    void emptyResultIsTold_data()
    {
        QTest::addColumn<QString>("dataFormat");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        // The number put in is the size of the file in bytes.
        const QString nothing = "Nothing was read from this file: the input format reads no value from its %1 bytes.";
        // Eight bytes of numbers, but the format has no variable to take a value, so the file
        // counts as unread.
        QTest::newRow("a format without a variable") << "Vsw" << 0 << QByteArray("1 2\n3 4\n") << QStringList()
                                                     << nothing.arg(8);
        // Here the format does ask for a value, and the three empty lines have none to give.
        QTest::newRow("lines without a value") << "v" << 0 << QByteArray("\n\n\n") << QStringList()
                                               << nothing.arg(3);
        // There were fields, only unreadable ones. The message counts them and does not say that
        // nothing was read.
        QTest::newRow("values that are not numbers are counted instead")
            << "v" << 0 << QByteArray("a\nb\n") << QStringList()
            << "2 fields could not be read as their columns' type and were left empty, first: \"A\" row 1; "
               "\"A\" row 2.";
        // The one line went into the note, so the file did give something and no message is due.
        QTest::newRow("lines kept in the note are what the file gave")
            << "v" << 1 << QByteArray("a header\n") << QStringList() << QString();
        QTest::newRow("values read") << "vv" << 0 << QByteArray("1 2\n") << QStringList{"1|2"} << QString();
    }

    // The input-format import of a file that gives no value says so, as the
    // delimited import does.
    void emptyResultIsTold()
    {
        QFETCH(QString, dataFormat);
        QFETCH(int, skipped);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.readTitles = false;
        record.delimiter = TextFormatRecord::Special;
        record.dataFormat = dataFormat;
        record.linesSkipped = skipped;
        record.importCodec = app()->getTextCodecList()->utf8Index;
        QTemporaryDir dir;
        QStringList messages;
        DataWindow *opened = openWritten(dir, QStringLiteral("format.txt"), bytes, messages);
        QVERIFY(opened);
        TestWindow owner(opened);
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(filledRows(opened), rows);
        // A single line was skipped in that case, and this is where it has to be.
        if (skipped > 0)
            QCOMPARE(opened->getPostedNoteText(), QStringLiteral("a header\n"));
    }

    // A tool that checks each counted field against the file learns every
    // place the message counts, in the window it opened, not only the few
    // the message names.
    void recorderHearsEveryCountedField()
    {
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.readTitles = true;
        record.delimiter = TextFormatRecord::Tab;
        record.importCodec = app()->getTextCodecList()->utf8Index;
        QTemporaryDir dir;
        // One call of the recorder, kept as it came, so that the checks can run after the window
        // is complete.
        struct Place {
            UnreadFields::Kind kind;
            const DataWindow *window;
            int column;
            qint64 row;
        };
        QVector<Place> places;
        // Hears each field at the moment it is counted. It stores into local variables by
        // reference and must not outlive this function.
        UnreadFields::setRecorder([&](UnreadFields::Kind kind, const DataWindow *window, int column, qint64 row) {
            places.append(Place{kind, window, column, row});
        });
        // Covers the exits by a failed check; on the normal path the recorder is taken off right
        // after the open.
        const auto unhook = qScopeGuard([] { UnreadFields::setRecorder(nullptr); });
        QStringList messages;
        // Six data rows: the values in rows 2, 4, 5 and 6 are no numbers, and row 3 has a good
        // value beside a note that is one character too long.
        DataWindow *opened = openWritten(dir, QStringLiteral("counted.txt"),
                                         "Value\tNote\n1\tok\nx\tok\n2\t" + QByteArray(2001, 'n') +
                                             "\n#N/A\tok\n3 apples\tok\n1.2.3\tok\n",
                                         messages);
        UnreadFields::setRecorder(nullptr);
        QVERIFY(opened);
        TestWindow owner(opened);
        QCOMPARE(messages,
                 QStringList{"4 fields could not be read as their columns' type and were left empty, first: "
                             "\"Value\" row 2; \"Value\" row 4; \"Value\" row 5.\n"
                             "1 text was longer than 2000 characters and was cut: \"Note\" row 3."});
        QStringList heard;
        for (const Place &place : places) {
            // Each place carries the window the open made, so a listener can look at the cell
            // without searching for it.
            QCOMPARE(place.window, static_cast<const DataWindow *>(opened));
            heard << QStringLiteral("%1 %2 %3")
                         .arg(place.kind == UnreadFields::Cut ? "cut" : "unread")
                         .arg(place.column)
                         .arg(place.row);
            // The row as the message numbers it, from 1; an unread cell is empty.
            QCOMPARE(opened->columnRef(place.column).isFilled(int(place.row - 1)), place.kind == UnreadFields::Cut);
        }
        // The places come in the order of the rows with both kinds mixed, while the message groups
        // them by kind. Row 6 is heard although the message stops at three places.
        QCOMPARE(heard, (QStringList{"unread 0 2", "cut 1 3", "unread 0 4", "unread 0 5", "unread 0 6"}));
    }

    void insertDataKnowsWorkbooksByContent_data()
    {
        // `source` names a file to copy; when it is empty, `bytes` are written instead. The file
        // gets `name` either way, which is how content and extension are made to disagree.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("row");
        // An empty row in the table means that the file is expected to be refused.
        const QString refused;
        // A workbook under an extension other than its own.
        QTest::newRow("an xlsx workbook named .xlsm") << "calc-texts.xlsx" << QByteArray() << "book.xlsm" << refused;
        QTest::newRow("a compound-file workbook without an extension")
            << "calc-texts.xls" << QByteArray() << "book" << refused;
        QTest::newRow("a compound-file workbook named .txt") << "calc-texts.xls" << QByteArray() << "book.txt"
                                                             << refused;
        // The extension says workbook, but the bytes are plain text with a title line. The 9 falls
        // on the window's text column and so shows as a text.
        QTest::newRow("a text named .xls is inserted as text")
            << QString() << QByteArray("X\tY\n8\t9\n") << "table.xls" << "8|'9";
    }

    // Insert Data takes a file for a workbook by its bytes, as File > Open
    // does: a workbook is refused with its message and the front window is
    // left as it was; a text named as a workbook is inserted as text.
    void insertDataKnowsWorkbooksByContent()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QString, row);
        app()->getTextFormatRecord().readTitles = true;
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (!source.isEmpty())
            QVERIFY(QFile::copy(QStringLiteral(MP_TEST_DATA_DIR "/import/") + source, path));
        else
            QCOMPARE(writtenFile(dir, name, bytes), path);
        TestWindow window(filledWindow());
        // The command works on the window in front, so this one has to be shown first.
        window->showTheWindow();
        window->setCurrentCellCmd(DataTableCell(7, 0), true, false);
        const WindowState before = stateOf(window);
        const int windows = DataWindow::m_dataWinCount;
        int dialogs = 0;
        // Counts the import dialogs and accepts each. A refusal has to come before the dialog,
        // which is why the count is checked.
        DataDialogRunner::setHook([&](QDialog &dialog) {
            ++dialogs;
            dialog.accept();
        });
        // Answers the file dialog with the path of the case, so the whole menu command can run
        // without anyone choosing a file.
        setOpenFileDialogHook([&](MP::FileGroups, const QString &) { return path; });
        const auto unhook = qScopeGuard([] {
            DataDialogRunner::setHook(nullptr);
            setOpenFileDialogHook(nullptr);
        });
        MessageCatcher messages;
        QAction *insertData = app()->getMenuItemAction(MenuActionIds::FileMerge);
        QVERIFY(insertData);
        // Goes through the menu action itself, so the command's own look at the file is part of
        // the test.
        insertData->trigger();
        QCoreApplication::processEvents();
        // Neither outcome may open another window: the text goes into the one in front and the
        // workbook is not opened instead.
        QCOMPARE(DataWindow::m_dataWinCount, windows);
        if (row.isEmpty()) {
            QCOMPARE(dialogs, 0);
            // The one message says what to do with the file; a second, general one would be wrong.
            QCOMPARE(messages.texts,
                     QStringList{QStringLiteral("A workbook cannot be inserted into a window; open it instead.")});
            QVERIFY(stateOf(window) == before);
        } else {
            QCOMPARE(dialogs, 1);
            QCOMPARE(messages.texts, QStringList());
            // Row 7 is the current cell's row, below the filled ones, so it holds just the
            // inserted line.
            QCOMPARE(windowRows(window, 8, 2).at(7), row);
        }
    }

    void mergeDataCommand()
    {
        app()->getTextFormatRecord().readTitles = true;
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("m.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("X\tY\n8\t9\n");
        file.close();
        TestWindow window(filledWindow());
        window->showTheWindow();
        window->setCurrentCellCmd(DataTableCell(7, 0), true, false);
        // Taken before the import so that names as well as cells are compared after the undo,
        // since the file's titles rename two columns.
        const WindowState before = stateOf(window);
        int dialogs = 0;
        DataDialogRunner::setHook([&](QDialog &dialog) {
            ++dialogs;
            dialog.accept();
        });
        // Calls the import behind the command directly and asks for its dialog, which the hook
        // accepts with the settings it shows.
        QVERIFY(!InsertDataFile(file.fileName(), true));
        DataDialogRunner::setHook(nullptr);
        QCOMPARE(dialogs, 1);
        // The title line has named the columns and takes no row; the values land at the current
        // cell, with 9 stored as a text in the text column.
        QCOMPARE(windowRows(window, 8, 2).at(7), QStringLiteral("8|'9"));
        QCOMPARE(columnNames(window, 2), (QStringList{"X", "Y"}));
        // Uses the window's own undo command where the other tests call the stack, so the way a
        // user takes is covered as well.
        window->doUndo();
        QVERIFY(stateOf(window) == before);
    }
};

// The class with its Q_OBJECT macro is defined in this source file, so the generated moc code has
// to be included here, after the class is complete.
MP_TEST_MAIN(tst_TextImport)
#include "tst_textimport.moc"
