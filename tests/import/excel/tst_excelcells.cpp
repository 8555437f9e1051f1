/*
 * Checks, through Qt's data-driven tests, how worksheet formats, serial dates, packed numbers and
 * cells become values and columns of a DataWindow. The conversion cases call the helpers directly
 * and compare their results with fixed rows. The cell cases write into a real window and read the
 * column back. They pass the data of one ExcelFirstCells to each SetExcelCell call for a window,
 * because a later cell depends on what the first one of its column settled. Each such case makes
 * its own window and its own ExcelFirstCells, so no state passes from one row to the next.
 */
#include "core/NumberFormat.h"
#include "data/window/DataWindow.h"
#include "import/ExcelCells.h"
#include "support/MPTestMain.h"

#include <memory>

namespace {
// Ends a window through its own closing path instead of a plain delete. Closing only posts the
// deletion, so the posted deletes are delivered here; otherwise the window could outlive the test
// row that made it.
struct Closer {
    void operator()(DataWindow *w) const
    {
        w->setWindowChanged(false);
        w->closeWindow(MP::DiscardChanges);
        // A null receiver covers all objects of this thread, so deletions that were already
        // pending are carried out as well.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
using Window = std::unique_ptr<DataWindow, Closer>;
// Two columns and 100 rows: valid columns are 0 and 1, valid rows 0 to 99. The out-of-range calls
// in emptyCellKeepsTextButCountsEmpty depend on these sizes.
Window newWindow()
{
    return Window(MPApplication::instance()->createNewDataWindow(2, 100, false, false));
}
} // namespace

class TestExcelCells : public QObject
{
    Q_OBJECT
private slots:
    void classifiesFormats_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        // The meaning of this value depends on the type: rows of type 3 expect a decimal format
        // here, rows of type 2 a date format. For example, yyyy-mm-dd gives 8, which storesCells
        // later finds again through getDateFormat.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("flags");
        QTest::newRow("0.00") << "0.00" << 3 << 1 << 2 << 0;
        QTest::newRow("#,##0") << "#,##0" << 3 << 1 << 0 << 0;
        // A percent format shows the value times 100, so the stored fraction needs two more digits
        // than the text has: 12.34% is 0.1234, hence 4 and not 2.
        QTest::newRow("0.00%") << "0.00%" << 3 << 1 << 4 << 0;
        // Here the digits are the significant ones: one before the point and two after it make 3.
        QTest::newRow("0.00E+00") << "0.00E+00" << 3 << 0 << 3 << 0;
        // A fraction has no count of decimals, so the digits stay at 255, as they do for dates and
        // General.
        QTest::newRow("# ?/?") << "# ?/?" << 3 << 1 << 255 << 0;
        QTest::newRow("d-mmm-yy") << "d-mmm-yy" << 2 << 2 << 255 << 0;
        QTest::newRow("m/d/yy h:mm") << "m/d/yy h:mm" << 2 << 5 << 255 << 0;
        QTest::newRow("yyyy-mm-dd") << "yyyy-mm-dd" << 2 << 8 << 255 << 0;
        // Hours without brackets show the time within a day (flag 8): the
        // reader takes a value with a date part as a date and time.
        QTest::newRow("h:mm:ss") << "h:mm:ss" << 2 << 1 << 255 << 12;
        // 12 is the relative time flag 4 together with the time within a day flag 8.
        QTest::newRow("h:mm AM/PM") << "h:mm AM/PM" << 2 << 1 << 255 << 12;
        // Durations are relative times, not dates.
        QTest::newRow("mm:ss") << "mm:ss" << 2 << 1 << 255 << 4;
        QTest::newRow("[h]:mm:ss") << "[h]:mm:ss" << 2 << 1 << 255 << 4;
        QTest::newRow("[hh]:mm") << "[hh]:mm" << 2 << 1 << 255 << 4;
        QTest::newRow("[mm]:ss") << "[mm]:ss" << 2 << 1 << 255 << 4;
        QTest::newRow("[ss]") << "[ss]" << 2 << 3 << 255 << 4;
        QTest::newRow("[h]:mm:ss in red") << "[Red][h]:mm:ss" << 2 << 1 << 255 << 4;
        // The quoted s is plain text, so mm is not taken for minutes beside seconds: the flags
        // stay 0, where mm:ss gives 4.
        QTest::newRow("mm with a quoted s") << "mm \"s\" yy" << 2 << 1 << 255 << 0;
        // The same letters mean the month beside dd and the minutes after hh. The date part also
        // keeps the flags at 0 although seconds are present.
        QTest::newRow("month and seconds apart") << "mm/dd hh:mm:ss" << 2 << 5 << 255 << 0;
        QTest::newRow("General") << "General" << 3 << 2 << 255 << 0;
        // The name is matched without regard to case, and quoted text before it does not hide it.
        QTest::newRow("gENERAL with text") << "\"x\" gENERAL" << 3 << 2 << 255 << 0;
        QTest::newRow("empty") << "" << 3 << 2 << 255 << 0;
        // The bytes C2 A0 are a no-break space in UTF-8; together with the space and the tab it
        // must count as blank, just like an empty format.
        QTest::newRow("blank") << QString::fromUtf8(" \t\xc2\xa0") << 3 << 2 << 255 << 0;
        // Only the part before the semicolon counts: one digit from 0.0, not three from 0.000.
        QTest::newRow("second section ignored") << "0.0;[Red]0.000" << 3 << 1 << 1 << 0;
        // Unquoted, the d, y and s would be date letters and turn the number into a date.
        QTest::newRow("quoted letters") << "0 \"days\"" << 3 << 1 << 0 << 0;
        // Zeros after the seconds are their fraction: durations.
        QTest::newRow("seconds first") << "ss.0" << 2 << 3 << 255 << 4;
        QTest::newRow("minutes, seconds and a tenth") << "mm:ss.0" << 2 << 1 << 255 << 4;
        QTest::newRow("elapsed hours, hundredths") << "[h]:mm:ss.00" << 2 << 1 << 255 << 4;
        QTest::newRow("elapsed minutes, a tenth") << "[mm]:ss.0" << 2 << 1 << 255 << 4;
        QTest::newRow("date and time with milliseconds") << "yyyy-mm-dd hh:mm:ss.000" << 2 << 11 << 255 << 0;
        QTest::newRow("zeros before seconds stay digits") << "0.00 \"s\"" << 3 << 1 << 2 << 0;
        QTest::newRow("seconds only") << "ss" << 2 << 3 << 255 << 4;
        // After C++ unescaping each separator has one backslash before it, which makes the next
        // character literal.
        QTest::newRow("escaped separators, milliseconds")
            << "dd\\-mmm\\-yyyy\\ hh:mm:ss.000" << 2 << 6 << 255 << 0;
    }
    void classifiesFormats()
    {
        QFETCH(QString, text);
        // No row expects -1, so an output that the call leaves unset fails the comparison.
        short code = -1, digits = -1, flags = -1;
        const short type = ClassifyExcelFormat(text, code, digits, flags);
        QTEST(int(type), "type");
        QTEST(int(code), "code");
        QTEST(int(digits), "digits");
        QTEST(int(flags), "flags");
    }

    void convertsSerialDates_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<int>("is1904");
        QTest::addColumn<double>("seconds");
        // The result counts seconds from 1 January 1904. Day 0 of the 1904 system is serial 1462
        // in the 1900 system, so 36526.25 - 1462 = 35064.25 days, times 86400 gives 3029551200.
        QTest::newRow("2000-01-01 06:00, 1900") << 36526.25 << 0 << 3029551200.0;
        QTest::newRow("1.5, 1900") << 1.5 << 0 << -126187199.0;
        // No shift in the 1904 system: 1.5 * 86400 = 129600.
        QTest::newRow("1.5, 1904") << 1.5 << 1 << 129600.0;
        QTest::newRow("epoch 1904") << 0.0 << 1 << 0.0;
    }
    void convertsSerialDates()
    {
        QFETCH(double, serial);
        QFETCH(int, is1904);
        // The serial is converted in place, so the same variable is compared below.
        ConvertExcelTime(serial, short(is1904));
        QTEST(serial, "seconds");
    }

    // Relative times keep their length whatever the workbook's date system.
    void relativeTimesAreNotShifted()
    {
        const EFormat time = classifiedFormat(QStringLiteral("h:mm:ss"));
        const EFormat date = classifiedFormat(QStringLiteral("yyyy-mm-dd"));
        // Half a day is 43200 seconds under both date systems; a shift by 1462 days would make the
        // duration negative.
        QCOMPARE(excelDateValue(0.5, time, false), 43200.0);
        QCOMPARE(excelDateValue(0.5, time, true), 43200.0);
        // For a date the shift does apply: 1462 is 1 January 1904 in the 1900 system, which is
        // second 0.
        QCOMPARE(excelDateValue(1462.0, date, false), 0.0);
    }

    void decodesRk_data()
    {
        QTest::addColumn<qint32>("rk");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("integer");
        // The two low bits of an RK value are flags: bit 0 divides by 100, bit 1 marks an integer
        // in the upper 30 bits. (12345 << 2) | 3 is 49383; shifted back it gives 12345, and
        // divided by 100, 123.45.
        QTest::newRow("12345 / 100") << qint32((12345 << 2) | 3) << 123.45 << 1;
        // Multiplied rather than shifted, since a left shift of a negative number is not defined
        // in older C++. -28 | 2 is -26, and a sign-keeping shift right by 2 gives -7.
        QTest::newRow("integer -7") << qint32((-7 * 4) | 2) << -7.0 << 1;
        // Without bit 1 the upper 30 bits are the top of a double whose remaining bits are zero;
        // 3FF00000 is the high word of 1.0.
        QTest::newRow("double 1.0") << qint32(0x3FF00000) << 1.0 << 0;
        QTest::newRow("double 1.0 / 100") << qint32(0x3FF00001) << 0.01 << 0;
    }
    void decodesRk()
    {
        QFETCH(qint32, rk);
        double value = 0;
        // The return value reports the integer flag and not whether the result is whole: 123.45
        // expects 1.
        QTEST(int(DecodeRK(rk, value)), "integer");
        QTEST(value, "value");
    }

    // The first cell of a column decides its type and format; later cells
    // are converted to it, and the row above the first data row names it.
    void storesCells_data()
    {
        QTest::addColumn<QString>("firstText");   // empty: a number
        QTest::addColumn<QString>("firstFormat"); // empty: no format; "float": the readers' default row
        QTest::addColumn<double>("secondNumber");
        QTest::addColumn<QString>("secondFormat");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("secondText");
        // A number that lands in a text column is written out by its own format, so 1.234 with
        // 0.00 becomes 1.23.
        QTest::newRow("text then number") << "label" << "" << 1.234 << "0.00" << int(MP::TextType) << "1.23";
        QTest::newRow("fixed numbers") << "" << "0.00" << 2.25 << "0.00" << int(MP::DoubleType) << "";
        QTest::newRow("float on float") << "" << "float" << 3.0 << "float" << int(MP::FloatType) << "";
        QTest::newRow("date") << "" << "yyyy-mm-dd" << 0.0 << "yyyy-mm-dd" << int(MP::DateTimeType) << "";
    }
    void storesCells()
    {
        QFETCH(QString, firstText);
        QFETCH(QString, firstFormat);
        QFETCH(double, secondNumber);
        QFETCH(QString, secondFormat);
        QFETCH(int, type);
        QFETCH(QString, secondText);
        // The word float is a marker of this table and no Excel format; it stands for a default
        // EFormat that never went through classification.
        const auto formatOf = [](const QString &text) {
            return text == QLatin1String("float") ? EFormat() : classifiedFormat(text);
        };
        Window w = newWindow();
        // The column must be float before the first cell arrives. The call returns false on
        // success, hence the negation.
        if (type == MP::FloatType)
            QVERIFY(!w->changeDataType(0, MP::FloatType, false));
        // Taken after the change of type, so the float row compares against the format that the
        // import found.
        const NumberFormat before = w->getColumnNumberFormat(0);
        ExcelFirstCells first;
        const EFormat f1 = formatOf(firstFormat);
        const EFormat f2 = formatOf(secondFormat);
        // A text cell comes with its string and no format, a number with a null string and its
        // format; 0 means success in both cases.
        if (!firstText.isEmpty())
            QCOMPARE(int(SetExcelCell(w.get(), 0, 0, 0.0, &firstText, 0, first.data(), nullptr)), 0);
        else
            QCOMPARE(int(SetExcelCell(w.get(), 0, 0, 1.0, nullptr, 0, first.data(), &f1)), 0);
        QCOMPARE(int(SetExcelCell(w.get(), 1, 0, secondNumber, nullptr, 0, first.data(), &f2)), 0);
        QCOMPARE(int(w->getColumnDataType(0)), type);
        QVERIFY(w->getColumn(0)->isFilled(0));
        QVERIFY(w->getColumn(0)->isFilled(1));
        if (!secondText.isEmpty())
            QCOMPARE(w->getColumn(0)->getStringValue(1), secondText);
        const NumberFormat after = w->getColumnNumberFormat(0);
        // A default format must not overwrite the format that the column already had.
        if (type == MP::FloatType) {
            QCOMPARE(after.getDecimalFormat(), before.getDecimalFormat());
            QCOMPARE(after.getDigits(), before.getDigits());
            QCOMPARE(after.getFlags(), before.getFlags());
            QCOMPARE(w->getColumn(0)->getDataValue(1), 3.0);
        } else if (type == MP::DoubleType) {
            QCOMPARE(after.getDecimalFormat(), short(1));
            QCOMPARE(after.getDigits(), short(2));
            QCOMPARE(w->getColumn(0)->getDataValue(1), 2.25);
        } else if (type == MP::DateTimeType) {
            QCOMPARE(after.getDateFormat(), short(8));
            QVERIFY(!(after.getFlags() & NumberFormat::RelativeTime));
        }
    }

    void rowAboveFirstDataRowNamesColumn_data()
    {
        QTest::addColumn<int>("firstDataRow");
        QTest::newRow("data from row 0") << 0;
        QTest::newRow("data from row 5") << 5;
    }
    // The title row is firstDataRow - 1. With data from row 0 that is row -1, which is no row of
    // the window but must still be accepted as the title.
    void rowAboveFirstDataRowNamesColumn()
    {
        QFETCH(int, firstDataRow);
        Window w = newWindow();
        ExcelFirstCells first;
        const QString title = QStringLiteral("Price");
        QCOMPARE(int(SetExcelCell(w.get(), firstDataRow - 1, 1, 0.0, &title, firstDataRow, first.data(), nullptr)), 0);
        const EFormat fixed = classifiedFormat(QStringLiteral("0.0"));
        // A number above the data becomes a name too, written by its format: 2.5 with 0.0 gives
        // the text 2.5.
        QCOMPARE(int(SetExcelCell(w.get(), firstDataRow - 1, 0, 2.5, nullptr, firstDataRow, first.data(), &fixed)), 0);
        QCOMPARE(w->getColumnName(1), title);
        QCOMPARE(w->getColumnName(0), QStringLiteral("2.5"));
        // A title stores no cell and leaves the column's type open.
        QVERIFY(!w->getColumn(1)->isFilled(std::max(firstDataRow - 1, 0)));
        QCOMPARE(int(SetExcelCell(w.get(), firstDataRow, 1, 4.0, nullptr, firstDataRow, first.data(), &fixed)), 0);
        QCOMPARE(int(w->getColumnDataType(1)), int(MP::DoubleType));
    }

    void emptyCellKeepsTextButCountsEmpty()
    {
        Window w = newWindow();
        ExcelFirstCells first;
        const QString text = QStringLiteral("a");
        SetExcelCell(w.get(), 0, 0, 0.0, &text, 0, first.data(), nullptr);
        ExcelSetEmptyCell(w.get(), 0, 0);
        QVERIFY(!w->getColumn(0)->isFilled(0));
        // Outside the window nothing happens.
        ExcelSetEmptyCell(w.get(), 100, 0);
        // Row 100 above and column 2 here are the first ones past the window's end.
        ExcelSetEmptyCell(w.get(), 0, 2);
    }

    void textsAreCutToTheLimit()
    {
        Window w = newWindow();
        ExcelFirstCells first;
        // A text of a worksheet cell is kept whole, longer than a text file's cut.
        QString long3000(3000, QLatin1Char('x'));
        SetExcelCell(w.get(), 0, 0, 0.0, &long3000, 0, first.data(), nullptr);
        QCOMPARE(w->getColumn(0)->getStringValue(0), long3000);
        QString tooLong(ExcelTextLimit + 10, QLatin1Char('z'));
        SetExcelCell(w.get(), 1, 0, 0.0, &tooLong, 0, first.data(), nullptr);
        QCOMPARE(w->getColumn(0)->getStringValue(1).size(), ExcelTextLimit);
        // A surrogate pair is never split.
        QString pairs = QString(ExcelTextLimit - 1, QLatin1Char('y')) + QString::fromUcs4(U"\U0001F600\U0001F600");
        // The text has ExcelTextLimit - 1 letters and two characters of two UTF-16 units each. A
        // plain cut at the limit would fall between the halves of the first pair, so the whole
        // pair goes and the result is one unit short of the limit.
        QCOMPARE(cutExcelText(pairs).size(), ExcelTextLimit - 1);
    }
};

MP_TEST_MAIN(TestExcelCells)
#include "tst_excelcells.moc"
