/*
 * Tests how format strings are expanded, checked and used to import text, with the application's
 * one shared TextFormatRecord as the state behind them. Some tests call expandFormatString or
 * checkFormatString on a string directly; the others set the record to the Special delimiter, run
 * readTextData, mostly through importBytes, on a window of 2 columns and 100 rows, and compare
 * cells, titles or messages. The record has to be filled in before the import starts, since
 * importBytes is not given any format of its own.
 */
#include "TextImportSupport.h"

#include "shell/MessageCatcher.h"
#include "import/FormatStrings.h"
#include "support/MPTestMain.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QUndoStack>

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

QString errorText(ErrorStrings::ErrorStringId id)
{
    return app()->getErrorString(id);
}

// Seconds since the start of 1904, the program's time origin.
double timeValue(const QDateTime &when)
{
    // Both ends are UTC, so no daylight saving shift gets in. 2 January 2020 at 10:30 is 42370
    // days and 37800 seconds after the origin, which makes 3660805800: too large for a signed
    // 32-bit integer, but exact in a double.
    return double(QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC).secsTo(when));
}
} // namespace

// QTest pairs slots by name: a slot ending in _data fills a table, and the slot without that
// ending runs once for each row. Renaming one of a pair means renaming the other.
class tst_FormatStrings : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test function and each data row, so command characters or
    // formats changed by one row do not reach the next.
    void init() { app()->getTextFormatRecord().setDefautValues(); }

    void expansion_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("repeat") << "3(v)" << "vvv";
        // The inner group gives vv, which makes the outer body avv, and that is written twice.
        QTest::newRow("nested") << "2(a2(v))" << "avvavv";
        // A digit after f is a field width, not a repeat count, so it needs no group after it and
        // is copied along with the blank that follows.
        QTest::newRow("widths and discarded values") << "2(f5 V)" << "f5 Vf5 V";
        QTest::newRow("white space goes") << " v  a\t(b)" << "vab";
        QTest::newRow("unclosed group runs to the end") << "2(vb" << "vbvb";
        // The first parenthesis belongs to u as its delimiter character and opens no group, so
        // only 2(v) is expanded.
        QTest::newRow("delimiter takes any character") << "u(2(v)" << "u(vv";
        QTest::newRow("delimiter at the end") << "vu" << "vu";
        QTest::newRow("count 0 is one") << "0(v)" << "v";
        QTest::newRow("a 40-digit count saturates")
            << "9999999999999999999999999999999999999999(v)" << QString(10000, QLatin1Char('v'));
        // Carried out in full, this would be 10000 * 10000 * 10000 characters, so the loops have
        // to stop once the length limit is reached, at every level of nesting.
        QTest::newRow("nested counts stop at the cut")
            << "10000(10000(10000(v)))" << QString(FormatStrings::MaxExpanded, QLatin1Char('v'));
    }

    void expansion()
    {
        QFETCH(QString, format);
        QFETCH(QString, expanded);
        QElapsedTimer timer;
        timer.start();
        // The string is expanded in place, and a false result means it was accepted. The generous
        // time limit is there to catch an expansion that goes on counting after its output is
        // full.
        QVERIFY(!expandFormatString(format, false, app()->getTextFormatRecord()));
        QCOMPARE(format, expanded);
        QVERIFY(timer.elapsed() < 5000);
    }

    // The command characters are the record's: groups open and close with
    // whatever it holds, one character may both open and close (and then
    // never closes), and a command may be a character past Latin-1.
    void otherCommandCharacters_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("brackets") << "[" << "]" << "v" << "2[v3[a]]b" << "vaaavaaab";
        QTest::newRow("brackets nested past a close") << "[" << "]" << "v" << "2[[v]a]" << "vava";
        // The second bar opens a nested group instead of closing the first. Both then run to the
        // end, so the outer body is va and the result vava; had the bar closed the group, it would
        // be vva.
        QTest::newRow("one character opens and closes") << "|" << "|" << "v" << "2|v|a" << "vava";
        // The variable is U+03B1, beyond the 256 values of a byte, so commands have to be compared
        // as whole QChars.
        QTest::newRow("a variable past Latin-1") << "(" << ")" << QString(QChar(0x3b1))
                                                 << QString::fromUtf8("3(\u03b1)a") << QString::fromUtf8("\u03b1\u03b1\u03b1a");
    }

    void otherCommandCharacters()
    {
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(QString, variable);
        QFETCH(QString, format);
        QFETCH(QString, expanded);
        TextFormatRecord &record = app()->getTextFormatRecord();
        // Slots 38 and 39 hold the characters that open and close a group, slot 2 the plain
        // variable command. The table's strings must not be empty, as at(0) needs a first
        // character.
        record.formatChars[38] = open.at(0);
        record.formatChars[39] = close.at(0);
        record.formatChars[2] = variable.at(0);
        QVERIFY(!expandFormatString(format, false, record));
        QCOMPARE(format, expanded);
    }

    // Thousands of unclosed groups (found by the fuzzer) end at once.
    void deeplyNestedUnclosedGroupsEnd()
    {
        QString format = QStringLiteral("10000(") + QString(16000, QLatin1Char('(')) + QStringLiteral("3");
        QElapsedTimer timer;
        timer.start();
        // The result is not looked at: whether such a format is accepted does not matter here,
        // only that the call ends in time and its output keeps to the limit.
        expandFormatString(format, false, app()->getTextFormatRecord());
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(format.size() <= FormatStrings::MaxExpanded);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("titles");
        QTest::addColumn<int>("error");
        // Err25 stands for a bad data format and Err24 for a bad title format. Err26 is for two
        // formats that are valid alone but do not match, here one title variable against two data
        // variables.
        QTest::newRow("a count without a group") << "a" << "3v" << false << int(ErrorStrings::Err25);
        QTest::newRow("an unknown character") << "a" << "vx" << false << int(ErrorStrings::Err25);
        QTest::newRow("an unknown title character") << "a!" << "v" << true << int(ErrorStrings::Err24);
        QTest::newRow("title and data counts differ") << "a" << "vv" << true << int(ErrorStrings::Err26);
    }

    // A refused format reports its message once, and the import fails with
    // the failure report cleared.
    void refused()
    {
        QFETCH(QString, title);
        QFETCH(QString, data);
        QFETCH(bool, titles);
        QFETCH(int, error);
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.delimiter = TextFormatRecord::Special;
        record.titleFormat = title;
        record.dataFormat = data;
        record.readTitles = titles;
        TestWindow window(2, 100);
        MessageCatcher messages;
        QByteArray bytes("1 2\n");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // readTextData is called directly because importBytes keeps its report flag to itself. The
        // flag starts as true so that the check below can see it being cleared.
        bool report = true;
        QCOMPARE(readTextData(0, buffer, window, report, false, false), 12);
        QVERIFY(!report);
        // Comparing the whole list also fails if the same message is reported twice.
        QCOMPARE(messages.texts, QStringList{errorText(ErrorStrings::ErrorStringId(error))});
    }

    // Variables past the 1000th are read and dropped; the tables never grow.
    void moreVariablesThanColumns()
    {
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.readTitles = false;
        // checkFormatString is handed the expanded string, whereas the import further down gets
        // the short form from the record and expands it itself.
        QString format = QStringLiteral("1200(v)");
        QVERIFY(!expandFormatString(format, false, record));
        FormatStrings::VariableTables tables;
        bool titleStream = false;
        bool dataStream = false;
        // The return value counts all 1200 variables, although the tables stop at MaxVariables
        // entries.
        QCOMPARE(checkFormatString(QString(), format, tables, titleStream, dataStream, record), 1200);
        QCOMPARE(tables.types.size(), int(FormatStrings::MaxVariables));

        record.delimiter = TextFormatRecord::Special;
        record.dataFormat = QStringLiteral("1200(v)");
        QByteArray line;
        // The values count from 1 and the columns from 0, so the last column kept, index 999, must
        // hold 1000.
        for (int i = 1; i <= 1200; ++i)
            line += QByteArray::number(i) + ' ';
        TestWindow window(2, 100);
        MessageCatcher messages;
        QCOMPARE(importBytes(line + "\n", window, false), 0);
        QCOMPARE(window->getColumnCount(), 1000);
        QCOMPARE(window->columnRef(999).getDataValue(0), 1000.0);
        QCOMPARE(messages.texts, QStringList{errorText(ErrorStrings::Err0)});
    }

    void import_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("separators");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("rows");
        using R = TextFormatRecord;
        // A record ends with its line once the format is used up, so the 2 is dropped and the next
        // row starts with 3.
        QTest::newRow("a leading space, one value a record")
            << " v" << int(R::One) << QByteArray("1\t2\n3\n") << QStringList{"1", "3"};
        QTest::newRow("comma delimiter") << "u,vvv" << int(R::One) << QByteArray("1,2,3\n") << QStringList{"1|2|3"};
        QTest::newRow("comma, One, empty value")
            << "u,vvv" << int(R::One) << QByteArray("1,,3\n") << QStringList{"1|_|3"};
        // With GeOne the two commas count as a single separator, so 3 moves up to the second
        // column and the third stays unfilled. With One, as in the row above, the gap between them
        // is an empty value.
        QTest::newRow("comma, GeOne skips the run")
            << "u,vvv" << int(R::GeOne) << QByteArray("1,,3\n") << QStringList{"1|3|_"};
        QTest::newRow("two values") << "vv" << int(R::One) << QByteArray("1\t2\n") << QStringList{"1|2"};
        QTest::newRow("a short line") << "vv" << int(R::One) << QByteArray("1\n") << QStringList{"1|_"};
        // The leading backslash turns on stream mode, where a line end does not close the record:
        // the second v takes 2 from the next line, and 3 and 4 pair up the same way.
        QTest::newRow("stream mode takes the next line")
            << "\\vv" << int(R::One) << QByteArray("1\n2 3\n4\n") << QStringList{"1|2", "3|4"};
        QTest::newRow("fixed widths") << "f3f2" << int(R::One) << QByteArray("12345\n") << QStringList{"123|45"};
        QTest::newRow("a discarded value") << "vVv" << int(R::One) << QByteArray("1 2 3\n") << QStringList{"1|3"};
        // Here t reads on past the blank and stops at the tab, whereas a, in the next row, stops
        // at the first blank.
        QTest::newRow("text with spaces") << "tv" << int(R::One) << QByteArray("New York\t12\n")
                                          << QStringList{"'New York|12"};
        QTest::newRow("a word") << "av" << int(R::One) << QByteArray("York 12\n") << QStringList{"'York|12"};
        // The c command leaves the rest of its line unread, so the lines a and b are passed over
        // and each v reads the line below.
        QTest::newRow("continue on the next line")
            << "cv" << int(R::One) << QByteArray("a\n1\nb\n2\n") << QStringList{"1", "2"};
        QTest::newRow("skip characters") << "ssv" << int(R::One) << QByteArray("ab7\n") << QStringList{"7"};
        QTest::newRow("skip blanks") << "vwv" << int(R::GeOne) << QByteArray("1 \t 2\n") << QStringList{"1|2"};
        QTest::newRow("integers") << "l" << int(R::One) << QByteArray("42\n") << QStringList{"42"};
        // The fraction is cut off toward zero, so -3.5 gives -3 and not -4. The exponent is
        // applied first, and the comma in 1,234 is taken as a thousands separator.
        QTest::newRow("integers keep a whole number's whole part")
            << "llll" << int(R::One) << QByteArray("1e3 12.7 -3.5 1,234\n") << QStringList{"1000|12|-3|1234"};
        QTest::newRow("empty lines are records")
            << "v" << int(R::One) << QByteArray("1\n\n2\n") << QStringList{"1", "_", "2"};
    }

    void import()
    {
        QFETCH(QString, format);
        QFETCH(int, separators);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, rows);
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.delimiter = TextFormatRecord::Special;
        record.readTitles = false;
        record.numSepChars = separators;
        record.dataFormat = format;
        TestWindow window(2, 100);
        QCOMPARE(importBytes(bytes, window, false), 0);
        // The width of the compared block comes from the first expected row, 1|2|3 giving 2 + 1 =
        // 3 columns, so a table row needs at least one expected line.
        QCOMPARE(windowRows(window, rows.size(), rows.first().count(QLatin1Char('|')) + 1), rows);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<int>("code");
        // The value has a blank inside it, so a tab has to end it. The month comes first: 1/2/2020
        // is 2 January.
        QTest::newRow("k: date and time as one value")
            << "kv" << QByteArray("1/2/2020 10:30:00\t5\n")
            << timeValue(QDateTime(QDate(2020, 1, 2), QTime(10, 30), Qt::UTC)) << false << 5;
        QTest::newRow("r: y/m/d H:M:S") << "rv" << QByteArray("2020/01/02 10:30:00 5\n")
                                        << timeValue(QDateTime(QDate(2020, 1, 2), QTime(10, 30), Qt::UTC)) << false
                                        << 11;
        QTest::newRow("q: y/m/d") << "qv" << QByteArray("2021/03/04 5\n")
                                  << timeValue(QDateTime(QDate(2021, 3, 4), QTime(0, 0), Qt::UTC)) << false << 8;
        // An elapsed time is not counted from 1904: 1:30:00 is simply 3600 + 1800 = 5400 seconds.
        QTest::newRow("h: elapsed time") << "hv" << QByteArray("1:30:00 5\n") << 5400.0 << true << 1;
    }

    // Date and time letters give their column the type and format of the letter.
    void dates()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, bytes);
        QFETCH(double, value);
        QFETCH(bool, relative);
        QFETCH(int, code);
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.delimiter = TextFormatRecord::Special;
        record.readTitles = false;
        record.dataFormat = format;
        TestWindow window(2, 100);
        QCOMPARE(importBytes(bytes, window, false), 0);
        QCOMPARE(window->getColumnDataType(0), MP::DateTimeType);
        const NumberFormat shown = window->getColumnNumberFormat(0);
        QCOMPARE(shown.isRelativeTime(), relative);
        // The code in the table is a time format for relative columns and a date format for the
        // others, so the flag decides which getter it is compared with.
        QCOMPARE(int(relative ? shown.getTimeFormat() : shown.getDateFormat()), code);
        QCOMPARE(window->columnRef(0).getDataValue(0), value);
        // The 5 arrives intact only if the date letter took exactly its own text and no more.
        QCOMPARE(window->columnRef(1).getDataValue(0), 5.0);
    }

    // Titles take the title format; a title variable names its column.
    void titles()
    {
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.delimiter = TextFormatRecord::Special;
        record.readTitles = true;
        // Capital letters read a value and drop it, so A passes over "skip" and V over the 2. That
        // leaves two title variables for two data variables, and the counts agree.
        record.titleFormat = QStringLiteral("aA a");
        record.dataFormat = QStringLiteral("vVwt");
        TestWindow window(2, 100);
        QCOMPARE(importBytes(QByteArray("Speed skip Town\n1 2 Bath Spa\n"), window, false), 0);
        QCOMPARE(columnNames(window, 2), (QStringList{"Speed", "Town"}));
        QCOMPARE(windowRows(window, 1, 2), QStringList{"1|'Bath Spa"});
    }

    // Without stream mode every line is a record: 10 data lines and 2 empty
    // ones shift the rows below by 12.
    void trailingEmptyLinesAreRows()
    {
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.delimiter = TextFormatRecord::Special;
        record.readTitles = false;
        record.dataFormat = QStringLiteral("v");
        TestWindow window(2, 100);
        window->setNoUndo(false);
        // The 99 marks the old first row, and the current cell is set on it so that the insertion
        // pushes it down.
        window->buildCellDataChange(0, 0, 99.0, true);
        window->setCurrentCellCmd(DataTableCell(0, 0), true, false);
        QByteArray bytes;
        for (int i = 1; i <= 10; ++i)
            bytes += QByteArray::number(i) + '\n';
        // The tenth line already ends in a line break, so the two added here make two empty lines,
        // rows 10 and 11, and the marker lands in row 12.
        QCOMPARE(importBytes(bytes + "\n\n", window, true), 0);
        QCOMPARE(window->columnRef(0).getDataValue(12), 99.0);
        QCOMPARE(window->columnRef(0).getDataValue(9), 10.0);
        QVERIFY(!window->columnRef(0).isFilled(10));
        QVERIFY(!window->columnRef(0).isFilled(11));
        QCOMPARE(window->undoStack()->undoText(), QStringLiteral("Merge Data"));
    }

    // A format without variables imports nothing, succeeds and says so.
    void noVariablesImportsNothing()
    {
        TextFormatRecord &record = app()->getTextFormatRecord();
        record.delimiter = TextFormatRecord::Special;
        record.readTitles = false;
        // None of these commands stores anything: V reads a value and drops it, s skips a
        // character and w skips blanks.
        record.dataFormat = QStringLiteral("Vsw");
        TestWindow window(2, 100);
        MessageCatcher messages;
        QCOMPARE(importBytes(QByteArray("1 2\n"), window, false), 0);
        // filledRows gives an empty list only when no column has a filled cell, so this covers the
        // whole window.
        QCOMPARE(filledRows(window), QStringList());
        QCOMPARE(messages.texts, QStringList{errorText(ErrorStrings::Err307).arg(4)});
    }
};

MP_TEST_MAIN(tst_FormatStrings)
#include "tst_formatstrings.moc"
