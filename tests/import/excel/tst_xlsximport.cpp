/*
 * Puts small workbook packages together from raw XML, writes them to a temporary folder and opens
 * them, then compares the windows, the messages and the count of open windows with what is
 * expected. The helpers on top make cells, rows, styles and parts, so that a test can also hold
 * markup that is damaged on purpose. A data function writes its packages while Qt Test collects
 * its rows, and the test function of the same name opens them. Some tests call the reader directly
 * with a sink that owns the windows made, others go through the open command and must close what
 * it opened. The count of open windows is state the tests share, so a window left behind would
 * disturb the tests after it.
 */
#include "ExcelChecks.h"
#include "ExcelEncrypt.h"
#include "ExcelWriters.h"

#include "shell/MessageCatcher.h"
#include "core/RecentFiles.h"
#include "docfiles/OpenDocuments.h"
#include "import/ExcelImport.h"
#include "import/XlsxReader.h"
#include "support/MPTestMain.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <charconv>
#include <random>

using namespace ExcelTest;

namespace {
// File > Open as the menu command runs it.
bool openFile(const QString &path)
{
    // The result is true when the open failed, so the tests write QVERIFY(!OpenAFile(...)) for a
    // file that must open.
    return OpenAFile(path, false, false, false);
}

// Only the beginning of the message, which is why refusesPackages looks for it with contains(). It
// has no place marker, so filling in a file name there leaves it as it is.
const QString ReadWarning = QStringLiteral("Warning, an error occurred while attempting to read the file:");
using Parts = QVector<QPair<QString, QByteArray>>;

// A window given to deleteLater() lives on until its deferred delete event is handled. Those
// events are handled here before the count is read, otherwise windows already closed could still
// be in it.
int openWindowCount()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return DataWindow::m_dataWinCount;
}

// Takes the place of the open command's own sink. Its destructor discards the windows the reader
// made, so the tests keep it in an inner block and compare the window count after that block has
// ended.
struct TestSink : ExcelImport::Sink {
    TestSink()
    {
        createWindow = []() { return MPApplication::instance()->createNewDataWindow(2, 100, false, false); };
    }
    ~TestSink() { discardAll(); }
};

// Gives one cell element: c("A1", "0", "s") is <c r="A1" t="s"><v>0</v></c>. A null ref leaves out
// r, an empty type leaves out t. The value goes in unescaped, so a text with & or < must come
// already escaped.
QByteArray c(const char *ref, const QByteArray &value, const QByteArray &type = {}, int style = -1)
{
    QByteArray x = "<c";
    if (ref)
        x += QByteArray(" r=\"") + ref + "\"";
    if (!type.isEmpty())
        x += " t=\"" + type + "\"";
    // Style 0 is a real index into the cell formats and is written out; only a negative style
    // leaves the attribute away.
    if (style >= 0)
        x += " s=\"" + QByteArray::number(style) + "\"";
    // An inline string keeps its text in is/t. The other types, a shared string's index and a
    // formula's text among them, keep theirs in v.
    if (type == "inlineStr")
        return x + "><is><t>" + value + "</t></is></c>";
    return x + "><v>" + value + "</v></c>";
}
// The row number is the sheet's own and starts at 1, while the checks count data rows from 0.
QByteArray row(int r, const QByteArray &cells)
{
    return "<row r=\"" + QByteArray::number(r) + "\">" + cells + "</row>";
}
// A cell's s attribute is an index into cellXfs, not a format number: with {"0", "14", "2", "21"}
// a cell of style 1 has number format 14. Entries with slashes also say whether applyNumberFormat
// is there and which cell style they belong to.
QByteArray styles(const QStringList &cellXfs, const QVector<QPair<int, QString>> &formats = {},
                  const QStringList &cellStyleXfs = {QStringLiteral("0")})
{
    return xmlStyles(formats, cellXfs, cellStyleXfs);
}
// The list begins with the workbook part and its relations, and the sheets follow in order. Tests
// that alter p[0] or p[1], or remove the part at index 3, depend on that order.
Parts oneSheet(const QByteArray &sheet, const QStringList &strings = {}, const QByteArray &style = {},
               const QString &workbookPr = {})
{
    return package({QStringLiteral("Sheet")}, {sheet}, strings, style, workbookPr);
}
} // namespace

// The temporary folder lives as long as the test object, so a package written by a data function
// is still there when its test runs, and all files go away with the object.
class TestXlsxImport : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Gives each package a file name of its own. A data function writes its packages before the
    // first of them is opened, so a name used twice would replace an earlier row's file.
    int written = 0;

    QString write(const Parts &parts, int level = 6)
    {
        const QString path = dir.filePath(QStringLiteral("p%1.xlsx").arg(++written));
        // An empty path stands for a package that could not be written; readsPackages checks for
        // it before it opens anything.
        if (!writePackage(path, parts, level))
            return QString();
        return path;
    }

private slots:
    // Each row is a package, the number of windows it must give and the checks on them. The rows
    // without a title of text keep their first row as data; a text in the first row makes that
    // whole row the column titles.
    void readsPackages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("windows");
        // A check names window, kind, place and value, all counted from 0: "0:num:1:0=2" wants the
        // number 2 in window 0, data row 1, column 0. In the type checks 1 is a text column, 2 a
        // date column and 3 a number column.
        QTest::addColumn<QStringList>("checks");
        const QByteArray dateStyles = styles({"0", "14", "2", "21"});
        {
            // No strings are passed to oneSheet, as the shared strings part is added by hand below
            // to hold formatted runs. The runs "Hel" and "lo" must come out as "Hello", without
            // the "PH" of the phonetic run.
            Parts p = oneSheet(xmlSheet("A1:A2", row(1, c("A1", "0", "s")) + row(2, c("A2", "5"))), {}, dateStyles);
            p.append(qMakePair(QStringLiteral("xl/sharedStrings.xml"),
                      QByteArray("<sst xmlns=\"x\"><si><r><rPr><b/></rPr><t>Hel</t></r><r><t xml:space=\"preserve\">lo</t></r>"
                      "<rPh sb=\"0\" eb=\"1\"><t>PH</t></rPh></si></sst>")));
            QTest::newRow("rich runs joined, phonetic run skipped") << write(p) << 1 << QStringList{"0:name:0=Hello", "0:num:0:0=5"};
        }
        // Dates are held as seconds from the start of 1904. In the 1904 system the serial 1.5 is a
        // day and a half from there: 1.5 x 86400 = 129600. The attribute here is the word "true",
        // where the rows below use "1".
        QTest::newRow("1904 system as a word")
            << write(oneSheet(xmlSheet("A1", row(1, c("A1", "1.5", {}, 1))), {}, dateStyles, "date1904=\"true\""))
            << 1 << QStringList{"0:num:0:0=129600", "0:type:0=2"};
        {
            // Every Excel since 2013 writes an x15:workbookPr of its own in
            // an extension list: it is not the workbook's.
            Parts p = oneSheet(xmlSheet("A1", row(1, c("A1", "1.5", {}, 1))), {}, dateStyles, "date1904=\"1\"");
            // The extension's element has the same local name but no date1904. A reader that went
            // by the local name alone would take it for the workbook's and fall back to the 1900
            // system, and the cell would no longer be 129600.
            p[0].second.replace("</sheets></workbook>",
                                "</sheets><extLst><ext uri=\"{140A7094-0E35-4892-8432-C4D2E57EDEB5}\" "
                                "xmlns:x15=\"http://schemas.microsoft.com/office/spreadsheetml/2010/11/main\">"
                                "<x15:workbookPr chartTrackingRefBase=\"1\"/></ext></extLst></workbook>");
            QTest::newRow("1904 system kept past an x15:workbookPr") << write(p) << 1 << QStringList{"0:num:0:0=129600"};
            Parts q = oneSheet(xmlSheet("A1", row(1, c("A1", "1.5", {}, 1))), {}, dateStyles);
            // The other side of the row above: the prefix x stands for the workbook's own
            // namespace, so this workbookPr does count. The blank in "<sheet " keeps that
            // replacement from touching "<x:sheets>", which the one before it has just made.
            q[0].second.replace("<workbook xmlns=", "<x:workbook xmlns:x=")
                .replace("<sheets>", "<x:workbookPr date1904=\"1\"/><x:sheets>")
                .replace("<sheet ", "<x:sheet ")
                .replace("</sheets></workbook>", "</x:sheets></x:workbook>");
            QTest::newRow("prefixed workbookPr of the workbook's own namespace") << write(q) << 1 << QStringList{"0:num:0:0=129600"};
        }
        {
            // Escapes are decoded once, from left to right. "_x005F_x0000_" gives "_x0000_",
            // because the underscore that comes out of _x005F_ does not begin a new escape. Small
            // hex digits count too, and "_x12_" and "_xZZZZ_" stay as they are since they lack
            // four hex digits.
            Parts p = oneSheet(xmlSheet("A1:A3", row(1, c("A1", "0", "s")) + row(2, c("A2", "1", "s")) +
                                                     row(3, c("A3", "a_x005f_b_x000D_c_x0000_d", "inlineStr"))),
                               {"line_x000D__x000A_break", "_x005F_x0000_ and _x12_ and _xZZZZ_"});
            QTest::newRow("_xHHHH_ escapes decoded")
                << write(p) << 1
                << QStringList{"0:name:0=line\r\nbreak", "0:text:0:0=_x0000_ and _x12_ and _xZZZZ_",
                               QStringLiteral("0:text:1:0=a_b\rc") + QChar(0) + QStringLiteral("d")};
        }
        // Formats 164 to 166 are reached through styles 0 to 2. All three must give a time column,
        // also "mm:ss.0", which has no brackets, and the day and a half stays whole: 1.5 x 86400 =
        // 129600 seconds.
        QTest::newRow("durations with fractions of a second")
            << write(oneSheet(xmlSheet("A1:C1", row(1, c("A1", "1.5", {}, 0) + c("B1", "1.5", {}, 1) + c("C1", "1.5", {}, 2))), {},
                              styles({"164", "165", "166"}, {{164, "mm:ss.0"}, {165, "[h]:mm:ss.00"}, {166, "[mm]:ss.0"}})))
            << 1 << QStringList{"0:time:0=1", "0:num:0:0=129600", "0:time:1=1", "0:num:0:1=129600", "0:time:2=1", "0:num:0:2=129600"};
        // h:mm shows the time within a day: a serial with a date part is a
        // date and time (2015-07-28 07:00, 07:30), one below a day a time of day;
        // [h]:mm stays a length of time whatever its size.
        QTest::newRow("time-of-day format on dates and on times")
            << write(oneSheet(xmlSheet("A1:C2", row(1, c("A1", "42213.291666666664", {}, 0) + c("B1", "0.75", {}, 0) +
                                                          c("C1", "1.5", {}, 1)) +
                                                    row(2, c("A2", "42213.3125", {}, 0) + c("B2", "0.5", {}, 2))),
                              {}, styles({"164", "165", "20"}, {{164, "h:mm"}, {165, "[h]:mm"}})))
            << 1
            << QStringList{"0:type:0=2", "0:date:0=11", "0:num:0:0=3520911600", "0:num:1:0=3520913400",
                           "0:time:1=1", "0:num:0:1=64800", "0:num:1:1=43200", "0:time:2=1", "0:num:0:2=129600"};
        // TRUE and FALSE: 1 and 0 in a number column, whatever the cell's
        // date format; their words in a text column and in a title.
        QTest::newRow("logical values by their column")
            << write(oneSheet(xmlSheet("A1:C4", row(1, c("A1", "1", "b") + c("B1", "Word", "inlineStr") + c("C1", "0", "b")) +
                                                    row(2, c("A2", "1", "b", 1) + c("B2", "x", "inlineStr") + c("C2", "true", "b")) +
                                                    row(3, c("A3", "0", "b") + c("B3", "1", "b") + c("C3", "FALSE", "b")) +
                                                    row(4, c("A4", "TRUE", "b") + c("B4", "0", "b") + c("C4", "maybe", "b"))),
                              {}, dateStyles))
            << 1
            << QStringList{"0:name:0=TRUE", "0:name:2=FALSE", "0:type:0=3", "0:num:0:0=1", "0:num:1:0=0", "0:num:2:0=1",
                           "0:text:1:1=TRUE", "0:text:2:1=FALSE", "0:num:0:2=1", "0:num:1:2=0", "0:empty:2:2"};
        {
            // A formula's cached text comes after the formula itself.
            QByteArray sheet = xmlSheet("A1:B3", row(1, c("A1", "Name", "inlineStr") + c("B1", "N", "inlineStr")) +
                                                     row(2, c("A2", "Pear", "inlineStr") + c("B2", "2")) +
                                                     row(3, "<c r=\"A3\" t=\"str\"><f>UPPER(A2)&amp;\"!\"</f><v>PEAR!</v></c>"
                                                            "<c r=\"B3\"><f>B2*2</f><v>4</v></c>"));
            // The text of f also lies inside the cell and comes first. Only v may reach the
            // window, so A3 reads "PEAR!" and not the formula, and B3 reads 4.
            QTest::newRow("cached results of formulas")
                << write(oneSheet(sheet)) << 1 << QStringList{"0:text:1:0=PEAR!", "0:num:1:1=4"};
        }
        // With dateCompatibility="0" the date1904 attribute has no effect. Serial 1463 is then
        // 1904-01-02 of the 1900 system, one day or 86400 seconds after the start of 1904; in the
        // 1904 system it would be 1463 x 86400 = 126403200.
        QTest::newRow("date compatibility 0")
            << write(oneSheet(xmlSheet("A1", row(1, c("A1", "1463", {}, 1))), {}, dateStyles,
                              "date1904=\"1\" dateCompatibility=\"0\""))
            << 1 << QStringList{"0:num:0:0=86400"};
        {
            // The relations still point to the names in small letters, so the parts are found only
            // if names are compared without regard to case, as the packaging standard has it.
            Parts p = oneSheet(xmlSheet("A1", row(1, c("A1", "7"))));
            for (auto &part : p)
                part.first = part.first == "xl/workbook.xml" ? QStringLiteral("XL/Workbook.XML")
                                                             : part.first.replace("worksheets/sheet", "Worksheets/SHEET");
            QTest::newRow("part names in other letter case") << write(p) << 1 << QStringList{"0:num:0:0=7"};
        }
        // The file gives number 14 a format of its own, "0.00", which must not win over the
        // built-in date. Serial 36526 is 2000-01-01, 35064 days after the start of 1904: 35064 x
        // 86400 = 3029529600.
        QTest::newRow("numFmt 14 keeps the built-in")
            << write(oneSheet(xmlSheet("A1", row(1, c("A1", "36526", {}, 0))), {}, styles({"14"}, {{14, "0.00"}})))
            << 1 << QStringList{"0:type:0=2", "0:date:0=1", "0:num:0:0=3029529600"};
        // A percent format changes how the number is shown, not the number: the cell stays 0.25
        // and does not become 25.
        QTest::newRow("custom format")
            << write(oneSheet(xmlSheet("A1", row(1, c("A1", "0.25", {}, 0))), {}, styles({"164"}, {{164, "0.0%"}})))
            << 1 << QStringList{"0:type:0=3", "0:dec:0=1/3", "0:num:0:0=0.25"};
        // A sheet without cells may still give A1 as its extent, so the extent alone must not open
        // a window. "Full" is then window 0, and its only cell B2 lands in the first row and
        // column.
        QTest::newRow("empty A1 sheet opens no window")
            << write(package({"Empty", "Full"}, {xmlSheet("A1", ""), xmlSheet("B2", row(2, c("B2", "3")))}, {}, {}))
            << 1 << QStringList{"0:title=Full", "0:num:0:0=3"};
        // The text in A1 makes the first row titles, so the number in B1 becomes a title as well.
        // It is written as 3.5, not as the 3.50 its format would show. Data begins with the
        // sheet's second row.
        QTest::newRow("shared-string and number titles")
            << write(oneSheet(xmlSheet("A1:B2", row(1, c("A1", "0", "s") + c("B1", "3.5", {}, 2)) +
                                                    row(2, c("A2", "1") + c("B2", "2"))),
                              {"Name"}, dateStyles))
            << 1 << QStringList{"0:name:0=Name", "0:name:1=3.5", "0:num:0:0=1", "0:num:0:1=2"};
        // The extent's upper left corner is the window's origin: D4 is one row and one column from
        // C3 and so becomes row 1, column 1. There is no text in row 3, so it is data and the
        // column keeps the name A.
        QTest::newRow("C3 extent maps C3 to the first cell")
            << write(oneSheet(xmlSheet("C3:D4", row(3, c("C3", "1") + c("D3", "2")) + row(4, c("D4", "4")))))
            << 1 << QStringList{"0:num:0:0=1", "0:num:0:1=2", "0:num:1:1=4", "0:name:0=A"};
        // The first data cell decides the column. 36526 in a date style makes the first a date
        // column, "abc" makes the second a text column. A number arriving in a text column is
        // written as its format shows it, so 1.234 in style 2 becomes "1.23".
        QTest::newRow("date then text, text then fixed number")
            << write(oneSheet(xmlSheet("A1:B3", row(1, c("A1", "Day", "inlineStr") + c("B1", "Note", "inlineStr")) +
                                                    row(2, c("A2", "36526", {}, 1) + c("B2", "abc", "str")) +
                                                    row(3, c("A3", "x", "inlineStr") + c("B3", "1.234", {}, 2))),
                              {}, dateStyles))
            << 1
            << QStringList{"0:type:0=2", "0:num:0:0=3029529600", "0:type:1=1", "0:text:0:1=abc", "0:text:1:1=1.23"};
        // The entry itself has format 0 and switches it off, so the date format 14 of its cell
        // style holds. A reader that looked at the entry alone would give a number column.
        QTest::newRow("explicit applyNumberFormat 0 takes the cell style's")
            << write(oneSheet(xmlSheet("A1", row(1, c("A1", "36526", {}, 0))), {}, styles({"0/0/0"}, {}, {"14"})))
            << 1 << QStringList{"0:type:0=2"};
        // The reverse case: the middle field is empty, so the attribute is missing and the entry's
        // own 14 holds against the cell style's 0.
        QTest::newRow("no applyNumberFormat applies the entry's own")
            << write(oneSheet(xmlSheet("A1", row(1, c("A1", "36526", {}, 0))), {}, styles({"14//0"}, {}, {"0"})))
            << 1 << QStringList{"0:type:0=2"};
        // An error value is a text when it stands in the title row, but leaves a data cell
        // unfilled. A3 lies outside the extent A1:B2 and must be read all the same.
        QTest::newRow("error cells")
            << write(oneSheet(xmlSheet("A1:B2", row(1, c("A1", "#N/A", "e") + c("B1", "T", "inlineStr")) +
                                                    row(2, c("A2", "#DIV/0!", "e") + c("B2", "1")) +
                                                    row(3, c("A3", "2")))))
            << 1 << QStringList{"0:name:0=#N/A", "0:empty:0:0", "0:num:1:0=2"};
        // The first relation is a chart sheet and opens no window. The second target begins with a
        // slash and is taken from the package's root; joined to the workbook's folder it would
        // become xl/xl/worksheets/sheet7.xml.
        QTest::newRow("chart sheet and absolute target through the relations")
            << write({{"xl/workbook.xml", xmlWorkbook({"Chart", "Data"})},
                      {"xl/_rels/workbook.xml.rels",
                       xmlRelations({"chartsheets/sheet1.xml", "/xl/worksheets/sheet7.xml"}, {"chartsheet", "worksheet"})},
                      {"xl/chartsheets/sheet1.xml", "<chartsheet/>"},
                      {"xl/worksheets/sheet7.xml", xmlSheet("A1", row(1, c("A1", "9")))}})
            << 1 << QStringList{"0:title=Data", "0:num:0:0=9"};
        // "First" points to sheet2.xml, which holds 2, and "Second" to sheet1.xml, which holds 1.
        // Matching sheets to parts by position would swap the two values.
        QTest::newRow("reordered sheets take their own parts")
            << write({{"xl/workbook.xml", xmlWorkbook({"First", "Second"})},
                      {"xl/_rels/workbook.xml.rels", xmlRelations({"worksheets/sheet2.xml", "worksheets/sheet1.xml"})},
                      {"xl/worksheets/sheet1.xml", xmlSheet("A1", row(1, c("A1", "1")))},
                      {"xl/worksheets/sheet2.xml", xmlSheet("A1", row(1, c("A1", "2")))}})
            << 2 << QStringList{"0:title=First", "0:num:0:0=2", "1:title=Second", "1:num:0:0=1"};
        // Without relations there is nothing to follow, so the first sheet is looked for under its
        // usual name, xl/worksheets/sheet1.xml.
        QTest::newRow("no relations part: by position")
            << write({{"xl/workbook.xml", xmlWorkbook({"One"}, {}, false)},
                      {"xl/worksheets/sheet1.xml", xmlSheet("A1", row(1, c("A1", "1")))}})
            << 1 << QStringList{"0:title=One", "0:num:0:0=1"};
        {
            // The row is written with the prefix from the start, and the replacements below give
            // it to the elements xmlSheet adds. The attributes r and ref keep no prefix, as
            // attributes of such elements have none.
            QByteArray sheet = xmlSheet("A1:B2", "<x:row r=\"1\"><x:c r=\"A1\"><x:v>4</x:v></x:c></x:row>");
            sheet.replace("<worksheet xmlns=", "<x:worksheet xmlns:x=").replace("</worksheet>", "</x:worksheet>");
            sheet.replace("<dimension", "<x:dimension").replace("<sheetData>", "<x:sheetData>").replace("</sheetData>", "</x:sheetData>");
            QTest::newRow("prefixed elements") << write(oneSheet(sheet)) << 1 << QStringList{"0:num:0:0=4"};
        }
        // A one-letter element of another default namespace is no cell of
        // the sheet, nor a value of one; the cells after it are read.
        QTest::newRow("cell and value of another namespace")
            << write(oneSheet(xmlSheet("A1:D1", row(1, c("A1", "1") + "<c r=\"B1\" xmlns=\"urn:other\"><v>7</v></c>" +
                                                          "<c r=\"C1\"><v xmlns=\"urn:other\">8</v></c>" + c("D1", "4")))))
            << 1 << QStringList{"0:num:0:0=1", "0:empty:0:1", "0:empty:0:2", "0:num:0:3=4"};
        // A cell without r follows the cell before it, or begins the row, and a row without r
        // follows the row before it. Row 2 is the first and becomes data row 0, C3 lands in row 1,
        // column 2, and the unnumbered row is the sheet's fourth, data row 2.
        QTest::newRow("no dimension, cells without r")
            << write(oneSheet(xmlSheet({}, row(2, c(nullptr, "1") + c(nullptr, "2")) + row(3, c("C3", "3")) +
                                               "<row><c><v>4</v></c></row>")))
            << 1 << QStringList{"0:num:0:0=1", "0:num:0:1=2", "0:num:1:2=3", "0:num:2:0=4"};
        // "a2" has a small letter, "AAAA1" a letter too many and "B12345678" a digit too many.
        // Such cells must neither stop the sheet nor alter A1 and B1 around them.
        QTest::newRow("unusable references")
            << write(oneSheet(xmlSheet("A1:B2", row(1, c("A1", "1") + c("a2", "5") + c("AAAA1", "6") +
                                                          c("B12345678", "7") + c("B1", "2")))))
            << 1 << QStringList{"0:num:0:0=1", "0:num:0:1=2"};
        // These cells carry a written date instead of a serial, and make a date column without any
        // style. The first is a day and ten seconds after the start of 1904, 86410. The last is
        // exactly that start, so its value 0 has to be a filled cell, unlike the unreadable one
        // above it.
        QTest::newRow("d cells")
            << write(oneSheet(xmlSheet("A1:A3", row(1, c("A1", "1904-01-02T00:00:10", "d")) +
                                                    row(2, c("A2", "not a date", "d")) +
                                                    row(3, c("A3", "1904-01-01", "d")))))
            << 1 << QStringList{"0:type:0=2", "0:num:0:0=86410", "0:empty:1:0", "0:num:2:0=0"};
        // A value element without characters leaves its cell unfilled and
        // decides nothing: the column is the numbers' after it.
        QTest::newRow("empty values")
            << write(oneSheet(xmlSheet("A1:B4", row(1, c("A1", "", "str") + c("B1", "")) +
                                                    row(2, c("A2", "", "str") + c("B2", "", "n")) +
                                                    row(3, c("A3", "3") + c("B3", "4")) + row(4, c("A4", "")))))
            << 1
            << QStringList{"0:type:0=3", "0:empty:0:0", "0:empty:1:0", "0:num:2:0=3", "0:empty:3:0", "0:type:1=3",
                           "0:num:2:1=4", "0:empty:0:1", "0:empty:1:1"};
        {
            // Parts found through the relationships, none at the usual names.
            const QByteArray dated = styles({"0", "14"});
            // Targets are relative to the part that names them, here book/main.xml:
            // "cells/one.xml" is book/cells/one.xml, "/text/words.xml" starts at the root and
            // "../look.xml" is look.xml. If the styles were not found, A2 would be a plain number
            // instead of a date.
            Parts p{{"_rels/.rels", xmlRelations({"book/main.xml"}, {"officeDocument"})},
                    {"book/main.xml", xmlWorkbook({"Moved"})},
                    {"book/_rels/main.xml.rels",
                     xmlRelations({"cells/one.xml", "/text/words.xml", "../look.xml"}, {"worksheet", "sharedStrings", "styles"})},
                    {"book/cells/one.xml", xmlSheet("A1:B2", row(1, c("A1", "0", "s") + c("B1", "0", "s")) +
                                                                 row(2, c("A2", "36526", {}, 1) + c("B2", "2")))},
                    {"text/words.xml", xmlSharedStrings({"Day"})},
                    {"look.xml", dated}};
            QTest::newRow("parts through relationships")
                << write(p) << 1
                << QStringList{"0:title=Moved", "0:name:0=Day", "0:type:0=2", "0:num:0:0=3029529600", "0:num:0:1=2"};
        }
        // The extent claims 1000 columns (ALL is 676 + 12 x 26 + 12) by a million rows for a sheet
        // of two cells. The window must be sized by the cells; readsPackages allows it at most
        // 2000 rows. B500 is data row 499.
        QTest::newRow("large dimension in a small part")
            << write(oneSheet(xmlSheet("A1:ALL1000000", row(1, c("A1", "1")) + row(500, c("B500", "2")))))
            << 1 << QStringList{"0:num:0:0=1", "0:num:499:1=2"};
        {
            // The first string has 3000 characters and must come through whole.
            QStringList strings{QString(3000, QLatin1Char('s')), QStringLiteral("two")};
            Parts p = oneSheet(xmlSheet("A1:B2", row(1, c("A1", "1", "s")) + row(2, c("A2", "0", "s"))));
            // The count in the part claims two billion strings where there are two. It must not be
            // used to set memory aside, and the strings must still be found by their index.
            p.append(qMakePair(QStringLiteral("xl/sharedStrings.xml"),
                              xmlSharedStrings(strings).replace("<sst ", "<sst uniqueCount=\"2000000000\" ")));
            QTest::newRow("shared strings whole, count ignored")
                << write(p) << 1 << QStringList{"0:name:0=two", QStringLiteral("0:text:0:0=") + QString(3000, 's')};
        }
    }
    // Opens each package twice: by the reader itself, where result, time and size can be checked,
    // and then by the open command, which must give the same windows.
    void readsPackages()
    {
        QFETCH(QString, path);
        QFETCH(int, windows);
        QFETCH(QStringList, checks);
        QVERIFY(!path.isEmpty());
        const int before = openWindowCount();
        {
            // The block ends the sink's life, and with it the windows, before the count is
            // compared below.
            QFile file(path);
            TestSink sink;
            QElapsedTimer timer;
            timer.start();
            QCOMPARE(int(ExcelImport::readPackage(file, sink)), int(ExcelImport::Succeeded));
            // A bound on time as well as on rows: an extent or a string count taken at its word
            // would show here as a long wait.
            QVERIFY(timer.elapsed() < 2000);
            QCOMPARE(int(sink.made.size()), windows);
            for (DataWindow *w : qAsConst(sink.made))
                QVERIFY(w->getRowCount() <= 2000);
            // The answer is empty when all checks hold, otherwise it says which one does not. If
            // the test stops here, the sink still clears its windows on the way out.
            const QString failure = checkWindows(sink.made, checks);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        QCOMPARE(openWindowCount(), before);
        // The open command's road gives the same windows.
        opensWindowsHolding(openFile, path, windows, checks);
        QCOMPARE(openWindowCount(), before);
    }

    // Packages that must open no window at all. A limit of 0 leaves the reader's own limit for the
    // size of an inflated part in force.
    void refusesPackages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("limit");
        // What the message says: the read failure, or the sheet with why.
        QTest::addColumn<QString>("message");
        const QByteArray fine = xmlSheet("A1", row(1, c("A1", "1")));
        // Fills in the sheet's name and the reason but puts "%1" back where the file name goes.
        // The name is known only in refusesPackages, which fills it in with a second arg().
        const auto sheet = [](const QString &why) {
            return GetErrorString(ErrorStrings::Err320).arg(QStringLiteral("Sheet"), QStringLiteral("%1"), why);
        };
        QTest::newRow("no workbook part") << write({{"xl/worksheets/sheet1.xml", fine}}) << qint64(0) << ReadWarning;
        {
            QByteArray doctype = fine;
            // Adds a document type to a sheet that is otherwise in order, so the refusal can come
            // from nothing else.
            doctype.replace("<worksheet", "<!DOCTYPE w [<!ENTITY a \"aaaa\">]><worksheet");
            QTest::newRow("document type") << write(oneSheet(doctype)) << qint64(0)
                                           << sheet(GetErrorString(ErrorStrings::Err341));
            // Entities that grow a thousandfold at each step: refused unread,
            // and the message says why.
            Parts p = oneSheet(fine, {"x"});
            for (auto &part : p)
                if (part.first == QLatin1String("xl/sharedStrings.xml"))
                    part.second = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                                  "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]>"
                                  "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                  "<si><t>&lol1;</t></si></sst>";
            // The shared strings belong to the workbook as a whole, so this message names the
            // part, where the rows around it name the sheet.
            QTest::newRow("entities in the shared strings")
                << write(p) << qint64(0)
                << GetErrorString(ErrorStrings::Err340).arg(QStringLiteral("%1"), QStringLiteral("xl/sharedStrings.xml"));
        }
        // The last five characters go, which leaves the closing tag unfinished. The reason is the
        // XML parser's own text, with the line in which it stopped.
        QTest::newRow("malformed sheet") << write(oneSheet(fine.chopped(5))) << qint64(0)
                                         << sheet(GetErrorString(ErrorStrings::Err322).arg(1).arg("unclosed token"));
        {
            // The rows come to about 700,000 bytes of XML and pack down very small, so only a
            // count kept while inflating can notice them. The limit of 100000 bytes is shown in
            // the message in megabytes: 100000 / 1048576 = 0.0954.
            QByteArray rows;
            for (int r = 1; r <= 20000; ++r)
                rows += row(r, c(nullptr, "1"));
            QTest::newRow("part inflating past the limit") << write(oneSheet(xmlSheet("A1", rows))) << qint64(100000)
                                                           << sheet(GetErrorString(ErrorStrings::Err324).arg("0.0954"));
        }
    }
    // A workbook wider than a window says so once, not once a sheet.
    void widerThanAWindowSaysSoOnce()
    {
        // AMM is column 1027 (676 + 13 x 26 + 13). All three sheets are this wide, so a message
        // for each sheet would be said three times.
        const QByteArray wide = xmlSheet("A1:AMM2", row(1, c("A1", "1") + c("AMM1", "2")) + row(2, c("AMM2", "3")));
        openWiderThanAWindow(write(package({"A", "B", "C"}, {wide, wide, wide}, {}, {})), 3,
                             [](const QString &file) { return OpenAFile(file, false, false, false); });
    }

    // In both rows sheet A is in order and B is not. The column "why" holds only the reason; the
    // test puts it into the message that names the sheet and the file.
    void keepsFinishedSheets_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("why");
        const QByteArray fine = xmlSheet("A1", row(1, c("A1", "1")));
        // The relations name a part for B that the package does not hold.
        QTest::newRow("missing sheet part")
            << write({{"xl/workbook.xml", xmlWorkbook({"A", "B"})},
                      {"xl/_rels/workbook.xml.rels", xmlRelations({"worksheets/sheet1.xml", "worksheets/sheet2.xml"})},
                      {"xl/worksheets/sheet1.xml", fine}})
            << GetErrorString(ErrorStrings::Err321).arg("xl/worksheets/sheet2.xml");
        QTest::newRow("second sheet malformed") << write(package({"A", "B"}, {fine, fine.chopped(20)}, {}, {}))
                                                << GetErrorString(ErrorStrings::Err322).arg(1).arg("unclosed token");
    }
    // A sheet that cannot be read keeps the sheets before it open, and the
    // one message names it.
    void keepsFinishedSheets()
    {
        QFETCH(QString, path);
        QFETCH(QString, why);
        const int windows = openWindowCount();
        MessageCatcher messages;
        // The open counts as a success although B failed, because A did open. Compare
        // refusesPackages, where no sheet opens and the result is a failure.
        QVERIFY(!OpenAFile(path, false, false, false));
        // The whole list is compared, so a second message would fail the test as well as a wrong
        // one.
        QCOMPARE(messages.texts, QStringList{GetErrorString(ErrorStrings::Err320).arg("B", QFileInfo(path).fileName(), why)});
        QCOMPARE(openWindowCount(), windows + 1);
        auto *opened = qobject_cast<DataWindow *>(MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(opened);
        QCOMPARE(opened->getWindowName(), QStringLiteral("A"));
        QCOMPARE(opened->columnRef(0).getDataValue(0), 1.0);
        // The open command leaves its window to the user. It is removed here so that a later test
        // that asks for the front data window does not find this one.
        ExcelImport::discardWindow(opened);
    }

    // Opens each bad package by the open command: it must fail quickly, with one message, with no
    // window left and without an entry in the recent files.
    void refusesPackages()
    {
        QFETCH(QString, path);
        QFETCH(qint64, limit);
        QFETCH(QString, message);
        // The limit holds for the whole program and not for one reader. It is set back right after
        // the open and before the first check, since a failing QVERIFY leaves the function at once
        // and the small limit would then reach the tests after it.
        Xlsx::setInflatedPartLimit(limit);
        const int windows = openWindowCount();
        MessageCatcher messages;
        QElapsedTimer timer;
        timer.start();
        const bool failed = OpenAFile(path, false, false, false);
        Xlsx::setInflatedPartLimit(0);
        QVERIFY(failed);
        // Entities that were expanded instead of refused, or a part inflated to its end before its
        // size is looked at, would cost time here.
        QVERIFY(timer.elapsed() < 1000);
        QCOMPARE(messages.texts.size(), 1);
        // Fills in the file name that the data function left open as "%1".
        QVERIFY2(messages.texts.first().contains(message.arg(QFileInfo(path).fileName())), qPrintable(messages.texts.first()));
        QCOMPARE(openWindowCount(), windows);
        // A file that could not be opened must not be offered again in the list of recent files.
        QVERIFY(!MPApplication::instance()->getRecentFiles().isInList(NamePathPair(path)));
    }

    // A package cut short anywhere must be refused. The directory of a ZIP archive stands at its
    // end, so a file cut before that has its first parts whole but no list of them.
    void everyPrefixIsRefused()
    {
        const QString whole = write(oneSheet(xmlSheet("A1:A2", row(1, c("A1", "0", "s")) + row(2, c("A2", "5"))), {"T"}));
        QFile in(whole);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray file = in.readAll();
        const int windows = openWindowCount();
        // Lengths go 0, 3, 6 and so on, so the empty file is tried too and the whole file never
        // is.
        for (int length = 0; length < file.size(); length += 3) {
            const QString path = dir.filePath(QStringLiteral("cut%1.xlsx").arg(length));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file.left(length));
            out.close();
            // A new catcher for each length, so that the one message counted below belongs to this
            // file alone.
            MessageCatcher messages;
            // A true result means the refusal that is wanted; the length is printed if a piece
            // opens after all.
            QVERIFY2(OpenAFile(path, false, false, false), qPrintable(QString::number(length)));
            QCOMPARE(messages.texts.size(), 1);
            QCOMPARE(openWindowCount(), windows);
        }
        // The whole package opens and joins the recent files.
        MessageCatcher messages;
        QVERIFY(!OpenAFile(whole, false, false, false));
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(openWindowCount(), windows + 1);
        // The counterpart to refusesPackages: a file that opened does join the list.
        QVERIFY(MPApplication::instance()->getRecentFiles().isInList(NamePathPair(whole)));
        auto *w = qobject_cast<DataWindow *>(MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(w);
        QCOMPARE(w->getWindowName(), QStringLiteral("Sheet"));
        QCOMPARE(w->getColumnName(0), QStringLiteral("T"));
        w->setWindowChanged(false);
        // The window is closed without saving, so that it is gone before the next test counts
        // windows.
        w->closeWindow(MP::DiscardChanges);
    }

    // The abort check ends an import with no window left.
    void abortEndsTheImport()
    {
        // Sheet A is one cell and B is 20000 rows, so there is enough work for the check to be
        // asked several times.
        QByteArray rows;
        for (int r = 1; r <= 20000; ++r)
            rows += row(r, c(nullptr, "1"));
        const QString path = write(package({"A", "B"}, {xmlSheet("A1", row(1, c("A1", "1"))), xmlSheet("A1:A20000", rows)},
                                           {}, {}));
        const int windows = openWindowCount();
        {
            QFile file(path);
            TestSink sink;
            int polls = 0;
            // Answers no three times and yes from the fourth time on.
            sink.aborted = [&polls]() { return ++polls > 3; };
            QCOMPARE(int(ExcelImport::readPackage(file, sink)), int(ExcelImport::Cancelled));
            // A damaged sheet keeps the sheets before it; Cancel does not, so no window may remain
            // in the sink, A's included.
            QVERIFY(sink.made.isEmpty());
        }
        QCOMPARE(openWindowCount(), windows);
    }

    // A sheet part of some megabytes is inflated on a thread of its own
    // over a ring of buffers: every cell arrives, in order, however many
    // times the ring goes round; a small part is read on the parse's thread.
    void readsLargeSheetsWhole_data()
    {
        // The two sizes are there to take the two ways of reading, on the parse's thread and with
        // an inflating thread beside it. Both run through the same checks.
        QTest::addColumn<int>("rows");
        QTest::newRow("small part") << 3000;
        QTest::newRow("part of megabytes") << 120000;
    }
    void readsLargeSheetsWhole()
    {
        QFETCH(int, rows);
        // A title row, as the text column would make of the first row.
        QByteArray cells = row(1, c("A1", "N", "inlineStr") + c("B1", "Eighths", "inlineStr") + c("C1", "Word", "inlineStr"));
        // Number r stands in sheet row r + 1, below the titles. Each row can be told from its
        // neighbours: r itself, r eighths, and the shared string with index r % 3. For r = 4 these
        // are 4, 0.5 and "y".
        for (int r = 1; r <= rows; ++r) {
            const QByteArray n = QByteArray::number(r);
            cells += row(r + 1, c(QByteArray("A" + QByteArray::number(r + 1)).constData(), n) +
                                c(QByteArray("B" + QByteArray::number(r + 1)).constData(), QByteArray::number(r * 0.125, 'g', 17)) +
                                c(QByteArray("C" + QByteArray::number(r + 1)).constData(), QByteArray::number(r % 3), "s"));
        }
        // Compression level 1 instead of the usual 6. The extent counts the title row too, hence
        // rows + 1.
        const QString path = write(oneSheet(xmlSheet("A1:C" + QByteArray::number(rows + 1), cells), {"x", "y", "z"}), 1);
        QVERIFY(!path.isEmpty());
        QFile file(path);
        TestSink sink;
        QCOMPARE(int(ExcelImport::readPackage(file, sink)), int(ExcelImport::Succeeded));
        QCOMPARE(int(sink.made.size()), 1);
        DataWindow *w = sink.made.at(0);
        QVERIFY(w->getRowCount() >= rows);
        QCOMPARE(w->getColumnName(2), QStringLiteral("Word"));
        // In the order of the shared strings above, so that the same index r % 3 finds the text
        // wanted.
        const QString words[] = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
        for (int r = 1; r <= rows; ++r) {
            const int at = r - 1;
            // Plain comparison of doubles is exact here, since whole numbers and eighths of this
            // size have an exact binary form. A lost, doubled or swapped buffer would show as the
            // first row that differs.
            if (w->getColumn(0)->getDataValue(at) != r || w->getColumn(1)->getDataValue(at) != r * 0.125 ||
                w->getColumn(2)->getStringValue(at) != words[r % 3])
                QFAIL(qPrintable(QStringLiteral("row %1 differs: %2 %3 %4")
                                     .arg(r)
                                     .arg(w->getColumn(0)->getDataValue(at))
                                     .arg(w->getColumn(1)->getDataValue(at))
                                     .arg(w->getColumn(2)->getStringValue(at))));
        }
        // The data fills rows 0 to rows - 1, so the index rows is the first one past it. A filled
        // cell there would mean that something was read twice.
        QVERIFY(!w->getColumn(0)->isFilled(rows));
    }

    // Cancel inside a part inflated aside ends the import with no window,
    // and the inflating thread is stopped.
    void abortInsideALargePart()
    {
        // About 11 MB of XML in one sheet, so that it is inflated aside and is far from finished
        // when the cancel comes.
        QByteArray rows;
        for (int r = 1; r <= 200000; ++r)
            rows += row(r, c(nullptr, QByteArray::number(r)) + c(nullptr, "0.5"));
        const QString path = write(oneSheet(xmlSheet("A1:B200000", rows)), 1);
        const int windows = openWindowCount();
        {
            QFile file(path);
            TestSink sink;
            int polls = 0;
            // Yes from the ninth time on. Because the workbook has a single sheet, this falls
            // inside the reading of that part.
            sink.aborted = [&polls]() { return ++polls > 8; };
            QCOMPARE(int(ExcelImport::readPackage(file, sink)), int(ExcelImport::Cancelled));
            // Shows that the check was really asked that often and that the import did not end
            // early for another reason.
            QVERIFY(polls > 8);
            QVERIFY(sink.made.isEmpty());
        }
        // The block above has ended, so sink and file are gone and nothing may still hold a
        // window.
        QCOMPARE(openWindowCount(), windows);
    }

    // Numbers read as the general reading of the text gives them, to the
    // bit: whole numbers of every length, signs, blanks, leading zeros.
    void readsNumbersToTheBit_data()
    {
        // The value column is the number as the C++ compiler reads the same digits, which is the
        // nearest double; the text must give exactly that.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << QByteArray("36526") << 36526.0;
        QTest::newRow("negative") << QByteArray("-17") << -17.0;
        // -0.0 equals 0.0 in a comparison, so this row has a meaning only because the test
        // compares bytes and sees the sign bit.
        QTest::newRow("negative zero") << QByteArray("-0") << -0.0;
        QTest::newRow("leading zeros") << QByteArray("007") << 7.0;
        QTest::newRow("plus sign") << QByteArray("+12") << 12.0;
        QTest::newRow("blanks around") << QByteArray(" 42 ") << 42.0;
        // The largest whole number of 15 digits. It is below 2^53 = 9007199254740992, so it has an
        // exact double.
        QTest::newRow("15 digits") << QByteArray("999999999999999") << 999999999999999.0;
        // Above 2^53 doubles lie 2 apart, so this number falls midway between ...566 and ...568.
        // The tie goes to the one with the even significand, ...568.
        QTest::newRow("17 digits round") << QByteArray("12345678901234567") << 12345678901234568.0;
        QTest::newRow("past 2^53 rounds to even") << QByteArray("9007199254740993") << 9007199254740992.0;
        QTest::newRow("exponent") << QByteArray("1e3") << 1000.0;
        QTest::newRow("fraction") << QByteArray("0.1") << 0.1;
        QTest::newRow("negative fraction") << QByteArray("-2.5") << -2.5;
        // Decimals, which a reading by a product with a tenth would miss by a bit.
        QTest::newRow("three tenths") << QByteArray("0.3") << 0.3;
        QTest::newRow("15 digits of a seventh") << QByteArray("142857.142857143") << 142857.142857143;
        // The first digit that counts is the fifteenth after the point, so the zeros before it
        // must move the value without being taken for its digits.
        QTest::newRow("15 fraction digits") << QByteArray("0.000000000000001") << 0.000000000000001;
        QTest::newRow("fraction to the digit") << QByteArray("987654321.987654") << 987654321.987654;
        QTest::newRow("negative zero fraction") << QByteArray("-0.0") << -0.0;
        QTest::newRow("trailing zeros") << QByteArray("1.2500") << 1.25;
        QTest::newRow("fraction in blanks") << QByteArray(" +7.75 ") << 7.75;
        // The double right next to 0.3. A reading that stopped at 15 digits would give 0.3 itself
        // and be off by one bit.
        QTest::newRow("17 digits of a fraction") << QByteArray("0.30000000000000004") << 0.30000000000000004;
        QTest::newRow("16 digits rounding") << QByteArray("1.234567890123456") << 1.234567890123456;
        // This row and the next leave out the digits on one side of the point, which still makes a
        // number.
        QTest::newRow("no digit before the point") << QByteArray(".5") << 0.5;
        QTest::newRow("no digit after the point") << QByteArray("5.") << 5.0;
        QTest::newRow("fraction with exponent") << QByteArray("2.5E-3") << 0.0025;
    }
    void readsNumbersToTheBit()
    {
        QFETCH(QByteArray, text);
        QFETCH(double, value);
        // The 1 in A1 makes the column a number column without titles, so the text under test is
        // data row 1.
        const QString path = write(oneSheet(xmlSheet("A1:A2", row(1, c("A1", "1")) + row(2, c("A2", text)))));
        QFile file(path);
        TestSink sink;
        QCOMPARE(int(ExcelImport::readPackage(file, sink)), int(ExcelImport::Succeeded));
        QCOMPARE(int(sink.made.size()), 1);
        const AbstractDataColumn *column = sink.made.at(0)->getColumn(0).data();
        // An unfilled cell has no value worth comparing, so a text that was not read at all fails
        // here and not as a wrong number.
        QVERIFY(column->isFilled(1));
        const double got = column->getDataValue(1);
        // Compares the eight bytes, not the numbers, so that -0.0 and 0.0 count as different. 17
        // digits in the message are enough to tell any two doubles apart.
        QVERIFY2(std::memcmp(&got, &value, sizeof got) == 0, qPrintable(QString::number(got, 'g', 17)));
    }

    // Decimals of every length up to past the short reading's 15 digits, the
    // point anywhere among them, read to the same bits as std::from_chars
    // reads their text.
    void readsRandomDecimalsToTheBit()
    {
        // The seed is fixed, and the standard lays down what this engine gives for it, so a text
        // that fails once fails again in the next run.
        std::mt19937_64 random(103);
        const int count = 20000;
        QByteArray rows = row(1, c("A1", "1"));
        std::vector<QByteArray> texts;
        texts.reserve(count);
        for (int i = 0; i < count; ++i) {
            // 1 to 18 digits, which takes in lengths on both sides of 15.
            const int digits = 1 + int(random() % 18);
            QByteArray text = (random() % 4 == 0) ? "-" : "";
            for (int d = 0; d < digits; ++d)
                text += char('0' + random() % 10);
            // A place from 0 to digits. At either end no point is written, so some of the texts
            // are whole numbers.
            const int point = int(random() % (digits + 1));
            // Subtracting the digits from the size steps over a minus sign: for "-1234" with point
            // 1 the place is 5 - 4 + 1 = 2, which gives "-1.234".
            if (point > 0 && point < digits)
                text.insert(text.size() - digits + point, '.');
            texts.push_back(text);
            // Row 1 is the number 1 that makes this a number column, so text i stands in sheet row
            // i + 2 and is read back as data row i + 1.
            const QByteArray ref = "A" + QByteArray::number(i + 2);
            rows += row(i + 2, c(ref.constData(), text));
        }
        const QString path = write(oneSheet(xmlSheet("A1:A" + QByteArray::number(count + 1), rows)));
        QFile file(path);
        TestSink sink;
        QCOMPARE(int(ExcelImport::readPackage(file, sink)), int(ExcelImport::Succeeded));
        QCOMPARE(int(sink.made.size()), 1);
        const AbstractDataColumn *column = sink.made.at(0)->getColumn(0).data();
        for (int i = 0; i < count; ++i) {
            const QByteArray &text = texts[size_t(i)];
            double wanted = 0;
            // std::from_chars takes neither a plus sign nor blanks. The texts made above have
            // neither, so it must read every one of them.
            QVERIFY(std::from_chars(text.constData(), text.constData() + text.size(), wanted).ec == std::errc());
            QVERIFY2(column->isFilled(i + 1), text.constData());
            const double got = column->getDataValue(i + 1);
            QVERIFY2(std::memcmp(&got, &wanted, sizeof got) == 0,
                     qPrintable(QString::fromLatin1(text) + QStringLiteral(" read as ") + QString::number(got, 'g', 17)));
        }
    }

    // The reader is chosen by content: a package named .xls opens as one.
    void packagesOpenByContent()
    {
        const QString package = write(oneSheet(xmlSheet("A1", row(1, c("A1", "6")))));
        // The suffix is that of the older binary workbooks; the bytes are still the package's.
        const QString renamed = dir.filePath(QStringLiteral("renamed.xls"));
        QVERIFY(QFile::copy(package, renamed));
        const int windows = openWindowCount();
        MessageCatcher messages;
        QVERIFY(!OpenAFile(renamed, false, false, false));
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(openWindowCount(), windows + 1);
        auto *w = qobject_cast<DataWindow *>(MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(w);
        QCOMPARE(w->getColumn(0)->getDataValue(0), 6.0);
        w->setWindowChanged(false);
        w->closeWindow(MP::DiscardChanges);
    }

    // Every sheet that can be read opens, whichever sheets cannot; the one
    // message names each of those, with why.
    void laterSheetsSurvive_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("failed");
        const auto sheet = [](const char *v) { return xmlSheet("A1", row(1, c("A1", v))); };
        // The cut falls inside a closing tag after the cell, so the value 2 may already have been
        // read when the error is found. No window may come of it.
        const QByteArray bad = sheet("2").chopped(20);
        const QString xml = GetErrorString(ErrorStrings::Err322).arg(1).arg("unclosed token");
        // An entry in the last column is the sheet's name and the reason, parted by a bar.
        QTest::newRow("B damaged") << write(package({"A", "B", "C"}, {sheet("1"), bad, sheet("3")}, {}, {}))
                                   << QStringList{"A", "C"} << QStringList{"B|" + xml};
        QTest::newRow("A damaged") << write(package({"A", "B", "C"}, {bad, sheet("2"), sheet("3")}, {}, {}))
                                   << QStringList{"B", "C"} << QStringList{"A|" + xml};
        QTest::newRow("A and C damaged") << write(package({"A", "B", "C"}, {bad, sheet("2"), bad}, {}, {}))
                                         << QStringList{"B"} << QStringList{"A|" + xml, "C|" + xml};
        Parts missing = package({"A", "B", "C"}, {sheet("1"), sheet("2"), sheet("3")}, {}, {});
        // Index 3 is the part of sheet B, after the workbook, its relations and sheet A. The
        // relations still name it, so the reason is a missing part and not damaged XML.
        missing.removeAt(3);
        QTest::newRow("B missing") << write(missing) << QStringList{"A", "C"}
                                   << QStringList{"B|" + GetErrorString(ErrorStrings::Err321).arg("xl/worksheets/sheet2.xml")};
        // The far end of the rule: no sheet can be read, no title is expected, and both sheets are
        // still named.
        QTest::newRow("every sheet damaged") << write(package({"A", "B"}, {bad, bad}, {}, {})) << QStringList()
                                             << QStringList{"A|" + xml, "B|" + xml};
    }
    void laterSheetsSurvive()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, failed);
        opensSheetsSaying(openFile, path, titles, failed);
    }

    // A cell that its column's type cannot hold is left unfilled, and the
    // import's one message counts such cells and names the first few.
    void countsUnreadCells_data()
    {
        // The places are the column's title and the data row counted from 1, the checks count rows
        // from 0. Sheet cell A3 is thus "N/2" among the places and "0:empty:1:0" among the checks.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("checks");
        QTest::addColumn<QStringList>("places");
        QTest::addColumn<int>("count");
        const QByteArray dated = styles({"0", "14"});
        const QByteArray titles = row(1, c("A1", "N", "inlineStr") + c("B1", "D", "inlineStr"));
        // Shared string 0 is "Pear", which no number column can hold, and string 1 is "7", which
        // reads as a number.
        const auto sheet = [&](const QByteArray &rows) { return write(oneSheet(xmlSheet("A1:B9", titles + rows), {"Pear", "7"}, dated)); };
        // Being stored as text does not make a cell unreadable: the "7" of A5 and of A6 is taken
        // as the number 7. Only "Pear" and the address are counted, which makes two.
        QTest::newRow("texts in a number column")
            << sheet(row(2, c("A2", "1")) + row(3, c("A3", "0", "s")) + row(4, c("A4", "http://x.org/", "str")) +
                     row(5, c("A5", "7", "inlineStr")) + row(6, c("A6", "1", "s")))
            << QStringList{"0:num:0:0=1", "0:empty:1:0", "0:empty:2:0", "0:num:3:0=7", "0:num:4:0=7"}
            << QStringList{"N/2", "N/3"} << 2;
        // Each column is fixed by its first data cell, 1 for N and a date for D. After that a date
        // is refused in N, whether it is a serial with a date style or a written date, and the
        // plain 7 is refused in D.
        QTest::newRow("a date in a number column, a number in a date column")
            << sheet(row(2, c("A2", "1") + c("B2", "36526", {}, 1)) + row(3, c("A3", "36527", {}, 1) + c("B3", "7")) +
                     row(4, c("A4", "2000-01-01", "d")))
            << QStringList{"0:type:1=2", "0:empty:1:0", "0:empty:1:1", "0:empty:2:0"} << QStringList{"N/2", "D/2", "N/3"} << 3;
        // Four cells are counted but three places are given, as the message names only the first
        // few. "1,5" is unreadable because a workbook's numbers are written with a point in any
        // language.
        QTest::newRow("error values and unreadable values")
            << sheet(row(2, c("A2", "1")) + row(3, c("A3", "#DIV/0!", "e")) + row(4, c("A4", "#N/A", "e")) +
                     row(5, c("A5", "1,5")) + row(6, c("A6", "x", "d")))
            << QStringList{"0:empty:1:0", "0:empty:2:0", "0:empty:3:0", "0:empty:4:0"}
            << QStringList{"N/2", "N/3", "N/4"} << 4;
    }
    void countsUnreadCells()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, checks);
        QFETCH(QStringList, places);
        QFETCH(int, count);
        opensCellsSaying(openFile, path, checks, places, count);
    }

    // A cell keeps the longest text a cell may hold, 32,767 characters, and
    // the import's one message counts each text it cut, as a shared string,
    // an inline string or a formula's text result.
    void cutsLongTextsSaying_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("checks");
        QTest::addColumn<QString>("message");
        // One text exactly at the limit and one three characters past it. Cut to the limit the
        // longer one equals the other, so a single string serves for both checks.
        const QString longest(ExcelTextLimit, QLatin1Char('x'));
        const QString longer = longest + QStringLiteral("yz!");
        const QByteArray title = row(1, c("A1", "T", "inlineStr"));
        const auto sheet = [&](const QByteArray &rows) {
            return write(oneSheet(xmlSheet("A1:A4", title + rows), {longer, longest}));
        };
        const QString place = GetErrorString(ErrorStrings::Err304);
        // Both cells end up with the same text, but only the first was cut. The text that just
        // fits must not be counted, so the message is the one for a single text, at row 1.
        QTest::newRow("a shared string")
            << sheet(row(2, c("A2", "0", "s")) + row(3, c("A3", "1", "s")))
            << QStringList{"0:text:0:0=" + longest, "0:text:1:0=" + longest}
            << GetErrorString(ErrorStrings::Err302).arg(QString::number(ExcelTextLimit), place.arg("T", "1"));
        // Two texts cut, so the message for several is used, with their number and both places.
        // The short text in data row 1 shows that rows are counted with the uncut ones.
        QTest::newRow("an inline string and a formula's text")
            << sheet(row(2, c("A2", "short", "inlineStr")) + row(3, c("A3", longer.toUtf8(), "inlineStr")) +
                     row(4, c("A4", longer.toUtf8(), "str")))
            << QStringList{"0:text:0:0=short", "0:text:1:0=" + longest, "0:text:2:0=" + longest}
            << GetErrorString(ErrorStrings::Err303)
                   .arg(QString::number(2), QString::number(ExcelTextLimit),
                        place.arg("T", "2") + GetErrorString(ErrorStrings::Err305) + place.arg("T", "3"));
    }
    void cutsLongTextsSaying()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, checks);
        QFETCH(QString, message);
        opensOneWindowSaying(openFile, path, checks, message);
    }

    // A workbook opens as one by its content, whatever its name; a text
    // named as a workbook opens as text.
    void opensByContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("checks");
        const QString package = write(oneSheet(xmlSheet("A1", row(1, c("A1", "6")))));
        QFile in(package);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray zip = in.readAll();
        // The same small workbook in the older binary form, kept as a stream in a compound file.
        // The value differs from file to file (6, 8 and 5), so a check also shows which of them
        // was opened.
        const QByteArray book = writeCompound({{"Workbook", Biff::workbook({"S"}, QByteArray(), {Biff::number(0, 0, 0, 8)})}}).file;
        const QByteArray book5 =
            writeCompound({{"Book", Biff::workbook({"S"}, QByteArray(), {Biff::number(0, 0, 0, 5)}, true)}}).file;
        // None of these names is needed to know the file: the bytes are the same package each
        // time, even without a suffix or with that of an archive.
        for (const char *name : {"macros.xlsm", "template.xltx", "macros.xltm", "no suffix", "package.zip"})
            QTest::newRow(name) << QString::fromLatin1(name) << zip << QStringList{"0:num:0:0=6"};
        QTest::newRow("BIFF8 .xlt") << "template.xlt" << book << QStringList{"0:num:0:0=8"};
        QTest::newRow("BIFF5 .biff5") << "old.biff5" << book5 << QStringList{"0:num:0:0=5"};
        QTest::newRow("BIFF8 .txt") << "book.txt" << book << QStringList{"0:num:0:0=8"};
        // The bytes are plain text with tabs, so the name must not send it to the workbook reader.
        // The first line gives the titles, and the 2 stands in data row 0, column 1.
        QTest::newRow("text named xlsx") << "text.xlsx" << QByteArray("a\tb\n1\t2\n") << QStringList{"0:name:0=a", "0:num:0:1=2"};
    }
    void opensByContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, checks);
        const QString path = dir.filePath(name);
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        const int windows = openWindowCount();
        MessageCatcher messages;
        // As File > Open asks it: a workbook without an extension is not
        // asked about as a text.
        QVERIFY(!OpenAFile(path, false, true, false));
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(openWindowCount(), windows + 1);
        const QVector<DataWindow *> shown = takeShownWindows(1);
        // The result is kept and checked only after the windows are closed. A failing QVERIFY2
        // returns from the function, and the window would otherwise stay open for the tests after
        // it.
        const QString failure = checkWindows(shown, checks);
        closeWindows(shown);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A package kept encrypted in a compound file opens when the default
    // password opens it; one with a password of its own, or in a form that
    // is not read, is refused saying which.
    void readsEncryptedPackages_data()
    {
        QTest::addColumn<QString>("password");
        // The major number is in the low 16 bits and the minor in the high 16: 0x00020004 is 4.2
        // and 0x00040004 is 4.4, the agile form.
        QTest::addColumn<quint32>("version");
        QTest::addColumn<int>("message"); // -1: opens without one
        QTest::newRow("default password, 4.2") << "VelvetSweatshop" << 0x00020004u << -1;
        QTest::newRow("default password, 3.2") << "VelvetSweatshop" << 0x00020003u << -1;
        // The form is one that is read, only the password does not fit, so the message must differ
        // from that of the next row, where the password is the default but the form is not read.
        QTest::newRow("a password of its own") << "secret" << 0x00020004u << int(ErrorStrings::Err343);
        QTest::newRow("the agile form") << "VelvetSweatshop" << 0x00040004u << int(ErrorStrings::Err344);
    }
    void readsEncryptedPackages()
    {
        QFETCH(QString, password);
        QFETCH(quint32, version);
        QFETCH(int, message);
        // The plain package is written first and its bytes are then encrypted into a second file,
        // so both paths below start from a workbook known to the test.
        QFile in(write(oneSheet(xmlSheet("A1:B2", row(1, c("A1", "0", "s") + c("B1", "1", "b")) + row(2, c("A2", "5"))),
                                {"Name"})));
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QString path = dir.filePath(QStringLiteral("encrypted%1.xlsx").arg(++written));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(encryptedPackage(in.readAll(), password, version));
        out.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int windows = openWindowCount();
        MessageCatcher messages;
        const bool failed = OpenAFile(path, false, false, false);
        if (message < 0) {
            QVERIFY(!failed);
            QCOMPARE(messages.texts, QStringList());
            const QVector<DataWindow *> shown = takeShownWindows(1);
            // A1 is a text, so the first row holds titles and the logical value in B1 becomes the
            // title "TRUE".
            const QString failure = checkWindows(shown, {"0:title=Sheet", "0:name:0=Name", "0:num:0:0=5", "0:name:1=TRUE"});
            closeWindows(shown);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        } else {
            QVERIFY(failed);
            QCOMPARE(messages.texts,
                     QStringList{GetErrorString(ErrorStrings::ErrorStringId(message)).arg(QFileInfo(path).fileName())});
            QCOMPARE(openWindowCount(), windows);
        }
    }

    // A sheet without cells whose cells are a pivot table's, kept only in
    // the pivot cache, is named, and so is a macro sheet; other sheets
    // without cells say nothing.
    void namesSheetsOpeningNoWindow()
    {
        // "Pivot" has rows but no cells, and "Blank" has nothing. Only the relation added below
        // tells the first from a sheet that is simply empty.
        Parts p = package({"Data", "Pivot", "Blank"},
                          {xmlSheet("A1", row(1, c("A1", "1"))), xmlSheet({}, "<row r=\"1\"/><row r=\"2\"/>"), xmlSheet({}, "")},
                          {}, {}, {});
        // The target is relative to xl/worksheets, so "../pivotTables/pivotTable1.xml" leads to
        // the part added next.
        p.append(qMakePair(QStringLiteral("xl/worksheets/_rels/sheet2.xml.rels"),
                           xmlRelations({"../pivotTables/pivotTable1.xml"}, {"pivotTable"})));
        p.append(qMakePair(QStringLiteral("xl/pivotTables/pivotTable1.xml"), QByteArray("<pivotTableDefinition/>")));
        // A macro sheet holds macros: it opens no window, and is named.
        p[0].second = xmlWorkbook({"Data", "Pivot", "Blank", "Macros"});
        // The sheet list and the relations are replaced together, since a sheet is tied to its
        // part through both. The kind of relation is what marks the fourth as a macro sheet; its
        // part is an ordinary sheet with a cell in it.
        p[1].second = xmlRelations({"worksheets/sheet1.xml", "worksheets/sheet2.xml", "worksheets/sheet3.xml", "macrosheets/sheet1.xml"},
                                   {"worksheet", "worksheet", "worksheet", "xlMacrosheet"});
        p.append(qMakePair(QStringLiteral("xl/macrosheets/sheet1.xml"), xmlSheet("A1", row(1, c("A1", "7")))));
        const QString path = write(p);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int windows = openWindowCount();
        MessageCatcher messages;
        QVERIFY(!OpenAFile(path, false, false, false));
        // Both sheets are named in one message, a line for each and in the order of the workbook.
        // "Blank" is not in it.
        QCOMPARE(messages.texts, QStringList{GetErrorString(ErrorStrings::Err342).arg("Pivot", QFileInfo(path).fileName()) +
                                             QLatin1Char('\n') +
                                             GetErrorString(ErrorStrings::Err360).arg("Macros", QFileInfo(path).fileName(), GetErrorString(ErrorStrings::Err361))});
        QCOMPARE(openWindowCount(), windows + 1);
        const QVector<DataWindow *> shown = takeShownWindows(1);
        const QString failure = checkWindows(shown, {"0:title=Data", "0:num:0:0=1"});
        closeWindows(shown);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A workbook without a cell in any sheet says so, once.
    void emptyWorkbookSaysSo()
    {
        // One sheet gives an extent without cells, the other gives none. Both count as empty.
        const QString path = write(package({"A", "B"}, {xmlSheet("A1", ""), xmlSheet({}, "")}, {}, {}));
        const int windows = openWindowCount();
        MessageCatcher messages;
        // A workbook without cells is not a failed open, so the result is false although no window
        // comes of it and the message says why.
        QVERIFY(!OpenAFile(path, false, false, false));
        QCOMPARE(messages.texts, QStringList{GetErrorString(ErrorStrings::Err325).arg(QFileInfo(path).fileName())});
        QCOMPARE(openWindowCount(), windows);
    }

    void booleansAndReferences_data()
    {
        // Row and column are counted from 0, and -1 marks a reference that must be refused.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("A1") << QByteArray("A1") << 0 << 0;
        // Letters count in base 26 without a zero: AA is 26 + 1 = 27, which is column 26 from 0.
        QTest::newRow("AA27") << QByteArray("AA27") << 26 << 26;
        // The last cell of a sheet: XFD is 24 x 676 + 6 x 26 + 4 = 16384.
        QTest::newRow("XFD1048576") << QByteArray("XFD1048576") << 1048575 << 16383;
        // Three letters and seven digits are the most that is taken, even where a sheet has no
        // such cell: ZZZ is 26 x 676 + 26 x 26 + 26 = 18278.
        QTest::newRow("ZZZ9999999") << QByteArray("ZZZ9999999") << 9999998 << 18277;
        // Refused in turn for a small letter, row 0, wrong order, no row, four letters, eight
        // digits, dollar signs, a blank at the end, and nothing at all.
        for (const char *bad : {"a1", "A0", "1A", "A", "AAAA1", "A12345678", "$A$1", "A1 ", ""})
            QTest::newRow(bad) << QByteArray(bad) << -1 << -1;
    }
    void booleansAndReferences()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, row);
        // The local c hides the helper of the same name within this function.
        int r = -1, c = -1;
        QCOMPARE(Xlsx::cellReference(text.constData(), r, c), row >= 0);
        if (row >= 0) {
            QCOMPARE(r, row);
            QTEST(c, "column");
        }
        // The second argument is the answer for a missing or unknown word. For the four known
        // words it is set to the opposite of what is expected, so that a fallback cannot pass for
        // a reading; "yes" and a null pointer do get the fallback.
        QVERIFY(Xlsx::xmlBoolean("true", false));
        QVERIFY(Xlsx::xmlBoolean("1", false));
        QVERIFY(!Xlsx::xmlBoolean("false", true));
        QVERIFY(!Xlsx::xmlBoolean("0", true));
        QVERIFY(Xlsx::xmlBoolean("yes", true));
        QVERIFY(!Xlsx::xmlBoolean(nullptr, false));
    }
};

MP_TEST_MAIN(TestXlsxImport)
#include "tst_xlsximport.moc"
