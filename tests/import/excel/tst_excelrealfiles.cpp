#include "ExcelChecks.h"
#include "ExcelWriters.h"

#include "shell/MessageCatcher.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/OpenDocuments.h"
#include "import/CompoundFile.h"
#include "import/ExcelImport.h"
#include "support/MPTestMain.h"

#include <QDateTime>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

using namespace ExcelTest;

// Files written by real spreadsheet programs (tests/import/fixtures/real,
// made by make.sh there) open as the spreadsheet program itself shows them:
// each window is compared, cell by cell, with that program's CSV of its sheet.

namespace {
// File > Open as the menu command runs it.
bool openFile(const QString &path)
{
    return OpenAFile(path, false, false, false);
}

const QString Real = QStringLiteral(MP_TEST_DATA_DIR "/../import/fixtures/real/");

struct TestSink : ExcelImport::Sink {
    TestSink()
    {
        createWindow = []() { return MPApplication::instance()->createNewDataWindow(2, 100, false, false); };
    }
    ~TestSink() { discardAll(); }
};

// One CSV line of the spreadsheet program: quotes only around fields that need them.
QStringList csvFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

QVector<QStringList> readCsv(const QString &path)
{
    QFile in(path);
    QVector<QStringList> rows;
    if (!in.open(QIODevice::ReadOnly))
        return rows;
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        rows << csvFields(line);
    }
    // The file ends with a line break; a sheet without cells gives one empty line.
    while (!rows.isEmpty() && rows.last().join(QString()).isEmpty())
        rows.removeLast();
    return rows;
}

bool isError(const QString &text)
{
    static const QStringList errors{"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"};
    return errors.contains(text);
}

// A shown number as a value and half a unit of its last shown digit.
bool shownNumber(const QString &text, double &value, double &tolerance)
{
    if (text == QLatin1String("TRUE") || text == QLatin1String("FALSE")) {
        value = text == QLatin1String("TRUE") ? 1 : 0;
        tolerance = 0;
        return true;
    }
    QString t = text;
    const bool percent = t.endsWith(QLatin1Char('%'));
    if (percent)
        t.chop(1);
    bool ok = false;
    value = t.toDouble(&ok);
    if (!ok)
        return false;
    const int e = t.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    const QString mantissa = e < 0 ? t : t.left(e);
    const int point = mantissa.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : mantissa.size() - point - 1;
    tolerance = 0.5 * std::pow(10.0, -decimals) * (e < 0 ? 1.0 : std::pow(10.0, t.mid(e + 1).toInt()));
    if (percent) {
        value /= 100;
        tolerance /= 100;
    }
    return true;
}

// A shown date, time or both as the program's seconds: since 1904 for a
// date, elapsed for a time alone.
bool shownTime(const QString &text, double &seconds)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?:(\\d{4})-(\\d{2})-(\\d{2}))? ?(?:(\\d+):(\\d{2}):(\\d{2}))?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch() || text.isEmpty())
        return false;
    seconds = 0;
    if (!m.captured(1).isEmpty()) {
        const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        seconds = double(QDate(1904, 1, 1).daysTo(day)) * 86400;
    }
    if (!m.captured(4).isEmpty())
        seconds += m.captured(4).toDouble() * 3600 + m.captured(5).toDouble() * 60 + m.captured(6).toDouble();
    return true;
}

// An empty text when the cell shows as the spreadsheet program showed it.
// An elapsed time shown in a format the program reads as a date and time
// ([h]:mm:ss, mm:ss) is a day serial of the workbook's date system.
QString compareCell(const AbstractDataColumn &column, int row, const QString &shown, bool date1904)
{
    const QString where = QStringLiteral("row %1 of %2 (\"%3\"): ").arg(row).arg(column.getColumnName()).arg(shown);
    // Error results import as empty cells.
    if (shown.isEmpty() || isError(shown))
        return column.isFilled(row) ? where + QStringLiteral("filled") : QString();
    if (!column.isFilled(row))
        return where + QStringLiteral("empty");
    if (column.getDataType() == MP::TextType)
        return column.getStringValue(row) == shown ? QString() : where + QStringLiteral("got \"%1\"").arg(column.getStringValue(row));
    const double v = column.getDataValue(row);
    double want = 0, tolerance = 0.5;
    if (column.getDataType() == MP::DateTimeType) {
        // Seconds before 1904 are rounded towards zero, one off.
        tolerance = 1;
        if (!shownTime(shown, want))
            return where + QStringLiteral("not a date or time, got %1").arg(v, 0, 'g', 17);
        const bool relative = column.getColumnInfo().getNumberFormat().getFlags() & NumberFormat::RelativeTime;
        if (!relative && !shown.contains(QLatin1Char('-')) && !date1904)
            want -= 1462.0 * 86400;
    } else if (!shownNumber(shown, want, tolerance)) {
        return where + QStringLiteral("not a number, got %1").arg(v, 0, 'g', 17);
    }
    if (std::fabs(v - want) <= tolerance + 1e-12 * std::fabs(want))
        return QString();
    return where + QStringLiteral("got %1, want %2").arg(v, 0, 'g', 17).arg(want, 0, 'g', 17);
}

bool isTitleRow(const QStringList &cells)
{
    for (const QString &cell : cells) {
        double v = 0, t = 0;
        if (cell.isEmpty() || isError(cell) || shownNumber(cell, v, t) || shownTime(cell, v))
            return false;
    }
    return !cells.isEmpty();
}

// An empty text when the window holds the CSV's sheet, but for the columns
// whose formulas the spreadsheet program recalculated.
QString compareWindow(const DataWindow *window, const QVector<QStringList> &csv, bool date1904,
                      const QVector<int> &recalculated = {})
{
    int first = 0;
    if (!csv.isEmpty() && isTitleRow(csv.first())) {
        first = 1;
        for (int c = 0; c < csv.first().size(); ++c) {
            if (c >= window->getColumnCount())
                return QStringLiteral("no column %1").arg(c);
            if (window->getColumnName(c) != csv.first().at(c))
                return QStringLiteral("column %1 is named \"%2\", not \"%3\"")
                    .arg(c).arg(window->getColumnName(c), csv.first().at(c));
        }
    }
    for (int r = first; r < csv.size(); ++r) {
        for (int c = 0; c < csv.at(r).size(); ++c) {
            if (c >= window->getColumnCount() || r - first >= window->getRowCount()) {
                if (csv.at(r).at(c).isEmpty())
                    continue;
                return QStringLiteral("no cell for row %1, column %2").arg(r - first).arg(c);
            }
            if (recalculated.contains(c))
                continue;
            const QString failure = compareCell(window->columnRef(c), r - first, csv.at(r).at(c), date1904);
            if (!failure.isEmpty())
                return failure;
        }
    }
    // Nothing beyond the sheet.
    const int rows = csv.size() - first;
    for (int c = 0; c < window->getColumnCount(); ++c)
        for (int r = rows; r < window->getRowCount(); ++r)
            if (window->columnRef(c).isFilled(r))
                return QStringLiteral("row %1 of column %2 is filled beyond the sheet").arg(r).arg(c);
    return QString();
}

// Every filled cell of a window, to tell two readings apart.
QString snapshotOf(const DataWindow *w)
{
    QString s = w->getWindowName() + QStringLiteral(" %1x%2").arg(w->getRowCount()).arg(w->getColumnCount());
    for (int c = 0; c < w->getColumnCount(); ++c) {
        const AbstractDataColumn &column = w->columnRef(c);
        s += QStringLiteral(" [%1 %2]").arg(column.getColumnName()).arg(int(column.getDataType()));
        for (int r = 0; r < w->getRowCount(); ++r)
            if (column.isFilled(r))
                s += QStringLiteral(" %1:%2").arg(r).arg(column.getDataType() == MP::TextType
                                                             ? column.getStringValue(r)
                                                             : QString::number(column.getDataValue(r), 'g', 17));
    }
    return s;
}

QByteArray readAll(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The worksheet files of the tests' writer; MP_EXCEL_WRITE_SHEETS=folder
// writes them there for make.sh and exits.
QString writerFile(int version)
{
    return QStringLiteral("writer%1.xls").arg(version);
}
QByteArray writerSheet(int version)
{
    return Biff4::worksheet(version, version == 4);
}
} // namespace

class TestExcelRealFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString folder = QString::fromLocal8Bit(qgetenv("MP_EXCEL_WRITE_SHEETS"));
        if (folder.isEmpty())
            return;
        for (int version : {2, 3, 4}) {
            QFile out(QDir(folder).filePath(writerFile(version)));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(writerSheet(version));
        }
        std::exit(0);
    }

    void realFiles_data()
    {
        QTest::addColumn<QString>("file");
        // Each window in sheet order, as "title|csv file"; a sheet without
        // cells opens none.
        QTest::addColumn<QStringList>("sheets");
        QTest::addColumn<bool>("date1904");
        // The compound file's streams, or none for a package.
        QTest::addColumn<QStringList>("streams");
        // Columns of the first window whose text formulas the producer saved
        // without their results (it recalculates on load), so its CSV shows
        // what the file does not hold.
        QTest::addColumn<QVector<int>>("recalculated");
        // What the CSV cannot say: types and formats of the first window,
        // and the cells of recalculated columns.
        QTest::addColumn<QStringList>("checks");
        // The open command's message: the error values of the Ratio column
        // are cells it could not read.
        QTest::addColumn<QStringList>("unread");
        const QStringList ratioErrors{unreadMessage({"Ratio/2", "Ratio/3"}, 2)};
        const QString measures = QStringLiteral("Messwerte Z\u00fcrich");
        const QStringList workbook{measures + QStringLiteral("|%1-") + measures + QStringLiteral(".csv"),
                                   QStringLiteral("One|%1-One.csv")};
        // Mass 0.00, Count 0.00E+00, Share 0.0%, Day yyyy-mm-dd, Clock
        // hh:mm:ss and Run [h]:mm:ss elapsed times.
        const QStringList formats{"0:type:0=" + QString::number(MP::TextType), "0:dec:1=1/2", "0:dec:2=0/3",
                                  "0:dec:3=1/3", "0:type:4=" + QString::number(MP::DateTimeType), "0:date:4=8",
                                  "0:time:5=1", "1:num:0:0=42"};
        // The spreadsheet program writes [h]:mm:ss as a format text, gnumeric
        // names the built-in elapsed format 46: both are durations.
        const QStringList calcRun{"0:time:6=1"}, gnumericRun{"0:time:6=1"};
        const QStringList texts{"0:type:8=" + QString::number(MP::TextType)};
        const auto sheetsOf = [&](const QString &base) {
            QStringList sheets;
            for (const QString &s : workbook)
                sheets << s.arg(base);
            return sheets;
        };
        const QStringList workbookStream{"Workbook"};
        QTest::newRow("spreadsheet xls, 1904")
            << "calc8.xls" << sheetsOf("calc8") << true << workbookStream << QVector<int>{8}
            << formats + calcRun + QStringList{"0:num:0:8=0", "0:num:1:8=0", "0:num:2:8=0"} << ratioErrors;
        QTest::newRow("spreadsheet xlsx, 1904")
            << "calc.xlsx" << sheetsOf("calc") << true << QStringList() << QVector<int>() << formats + calcRun + texts << ratioErrors;
        QTest::newRow("gnumeric BIFF5 Book")
            << "gnumeric5.xls" << sheetsOf("gnumeric5") << true << QStringList{"Book"} << QVector<int>() << formats + gnumericRun + texts << ratioErrors;
        QTest::newRow("gnumeric BIFF8")
            << "gnumeric8.xls" << sheetsOf("gnumeric8") << true << workbookStream << QVector<int>() << formats + gnumericRun + texts << ratioErrors;
        QTest::newRow("gnumeric dual stream")
            << "gnumeric-dual.xls" << sheetsOf("gnumeric-dual") << true << QStringList{"Book", "Workbook"}
            << QVector<int>() << formats + gnumericRun + texts << ratioErrors;
        QTest::newRow("gnumeric xlsx")
            << "gnumeric.xlsx" << sheetsOf("gnumeric") << true << QStringList() << QVector<int>() << formats + gnumericRun + texts << ratioErrors;
        QTest::newRow("long shared strings, 1900")
            << "calc8-strings.xls" << QStringList{"Strings|calc8-strings-Strings.csv"} << false << workbookStream
            << QVector<int>()
            << QStringList{"0:type:0=" + QString::number(MP::TextType), "0:type:1=" + QString::number(MP::DateTimeType),
                           "0:date:1=8", "0:time:2=1", "0:rows=300"}
            << QStringList();
    }

    // Each sheet with cells opens as a window holding what the spreadsheet
    // program shows, and the open command opens them all.
    void realFiles()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, sheets);
        QFETCH(bool, date1904);
        QFETCH(QStringList, streams);
        QFETCH(QVector<int>, recalculated);
        QFETCH(QStringList, checks);
        QFETCH(QStringList, unread);
        QFile in(Real + file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        if (!streams.isEmpty()) {
            MPIStorage storage(in);
            QVERIFY(StgOpenStorage(&storage, QIODevice::ReadOnly));
            QStringList found;
            for (const MPDirectory &entry : storage.entries())
                if (entry.name == QLatin1String("Book") || entry.name == QLatin1String("Workbook"))
                    found << entry.name;
            found.sort();
            QCOMPARE(found, streams);
            QVERIFY(in.seek(0));
        }
        TestSink sink;
        MessageCatcher messages;
        const ExcelImport::Result result = file.endsWith(QLatin1String(".xlsx")) ? ExcelImport::readPackage(in, sink)
                                                                                 : ExcelImport::readCompoundWorkbook(in, sink);
        QCOMPARE(int(result), int(ExcelImport::Succeeded));
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(sink.made.size(), sheets.size());
        for (int i = 0; i < sheets.size(); ++i) {
            const QStringList parts = sheets.at(i).split(QLatin1Char('|'));
            QCOMPARE(sink.made.at(i)->getWindowName(), parts.at(0));
            const QVector<QStringList> csv = readCsv(Real + QStringLiteral("csv/") + parts.at(1));
            QVERIFY2(!csv.isEmpty(), qPrintable(parts.at(1)));
            const QString failure = compareWindow(sink.made.at(i), csv, date1904, i == 0 ? recalculated : QVector<int>());
            QVERIFY2(failure.isEmpty(), qPrintable(parts.at(0) + QStringLiteral(": ") + failure));
        }
        const QString failure = checkWindows(sink.made, checks);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        sink.discardAll();

        const int before = DataWindow::m_dataWinCount;
        QVERIFY(!OpenAFile(Real + file, false, false, false));
        QCOMPARE(DataWindow::m_dataWinCount, before + sheets.size());
        for (int i = 0; i < sheets.size(); ++i) {
            auto *opened = qobject_cast<DataWindow *>(MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true));
            QVERIFY(opened);
            // MP_EXCEL_GRAB=folder keeps a picture of each window, to look at.
            const QString grabs = QString::fromLocal8Bit(qgetenv("MP_EXCEL_GRAB"));
            if (!grabs.isEmpty()) {
                opened->resize(1100, 320);
                QVERIFY(opened->grab().save(
                    QDir(grabs).filePath(QFileInfo(file).completeBaseName() + QLatin1Char('-') +
                                         opened->getWindowName() + QStringLiteral(".png"))));
            }
            opened->setWindowChanged(false);
            opened->closeWindow(MP::DiscardChanges);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(DataWindow::m_dataWinCount, before);
        QCOMPARE(messages.texts, unread);
    }

    void unreadCells_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *file : {"calc-unread.xlsx", "calc8-unread.xls"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }
    // The spreadsheet program's own workbook of a text and an error value
    // in a number column, durations with fractions of a second and texts
    // its xlsx writer escapes: the open command leaves the two cells
    // unfilled and says so, reads the durations as elapsed times (in whole
    // seconds) and the texts as they show.
    void unreadCells()
    {
        QFETCH(QString, file);
        opensCellsSaying(openFile, Real + file,
                         {"0:title=Mixed", "0:type:0=" + QString::number(MP::DoubleType), "0:num:0:0=1", "0:empty:1:0",
                          "0:empty:2:0", "0:num:3:0=4", "0:type:1=" + QString::number(MP::DateTimeType), "0:time:1=1",
                          "0:num:0:1=90", "0:num:1:1=5", "0:num:2:1=3600", "0:time:2=1", "0:num:0:2=129600",
                          "0:num:1:2=1", "0:num:2:2=360000", "0:text:0:3=a_x0041_b", "0:text:1:3=plain",
                          "0:text:2:3=_x005F_"},
                         {"Count/2", "Count/3"}, 2);
    }

    void corpusWorkbooks_data()
    {
        QTest::addColumn<QString>("file");
        // The windows in sheet order, by title; none when the open fails.
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("checks");
        // The import's one message; empty for none.
        QTest::addColumn<QString>("message");
        const auto notOpened = [](const QString &sheet, const QString &file, ErrorStrings::ErrorStringId why) {
            return GetErrorString(ErrorStrings::Err360).arg(sheet, file, GetErrorString(why));
        };
        // DIMENSIONS of 0 and 0 over a sheet of two titles; the formulas of
        // Sheet1 give texts in its number columns.
        QTest::newRow("sheet of wrong dimensions")
            << "3dFormulas.xls" << QStringList{"Sheet1", "S2", "Sh3"}
            << QStringList{"1:name:0=S2-A1", "1:name:1=S2-A2", "2:num:0:0=44", "2:num:2:0=66"}
            << unreadMessage({"A/5", "B/5"}, 2);
        // BIFF4 FORMULA records inside a BIFF8 stream, of numbers and a date.
        QTest::newRow("earlier FORMULA records")
            << "WrongFormulaRecordType.xls" << QStringList{"Sheet 1 - Table 1 - Table 1 - T"}
            << QStringList{"0:name:0=Sum of Numbers", "0:num:2:0=3", "0:num:2:1=2", "0:type:2=" + QString::number(MP::DateTimeType),
                           "0:num:2:2=3313699200"}
            << QString();
        QTest::newRow("macro sheet named")
            << "60405.xls" << QStringList{"MyWB"} << QStringList{"0:text:1:0=Col1"}
            << notOpened("Macro1", "60405.xls", ErrorStrings::Err361);
        // Two FORMAT records whose counts run past them.
        QTest::newRow("damaged formats")
            << "61045_govdocs1_626534.xls" << QStringList{"Sheet1"} << QStringList{"0:text:7:0= YEAR", "0:type:0=" + QString::number(MP::TextType)}
            << QString();
        // A workbook of a chart and nothing else.
        QTest::newRow("chart sheet named")
            << "64130.xls" << QStringList() << QStringList()
            << notOpened("Sheet 1", "64130.xls", ErrorStrings::Err366) + QLatin1Char('\n') +
                   GetErrorString(ErrorStrings::Err325).arg("64130.xls");
        // Write-protected only: RC4 under the default password.
        QTest::newRow("default password")
            << "50833.xls" << QStringList{"Sheet1"} << QStringList{"0:name:0=test cell value"} << QString();
        QTest::newRow("password of its own")
            << "password.xls" << QStringList() << QStringList()
            << GetErrorString(ErrorStrings::Err343).arg("password.xls");
        // BIFF5 under XOR obfuscation with the default password: the
        // sheets open as they were written.
        QTest::newRow("XOR obfuscation, default password")
            << "60284.xls" << QStringList{"Pipad", "Tpad", "Standard Value Pipads", "Standard Value T Pads", "Notes"}
            << QStringList{"0:text:2:1=PI PAD Attenuator (ver 3.2)", "0:text:8:0=Attenuation(dB)", "0:text:8:1=20.67",
                           "0:num:10:2=1", "1:text:2:1=T PAD Attenuator (ver 3.1)", "4:text:4:0=Notes:"}
            << unreadMessage({"G/21", "G/22", "G/23"}, 15);
        QTest::newRow("XOR obfuscation, password of its own")
            << "xor-encryption-abc.xls" << QStringList() << QStringList()
            << GetErrorString(ErrorStrings::Err343).arg("xor-encryption-abc.xls");
        QTest::newRow("stream cut inside a record")
            << "61300.xls" << QStringList() << QStringList()
            << GetErrorString(ErrorStrings::Err364).arg("61300.xls", GetErrorString(ErrorStrings::Err363).arg(1666).arg(22218));
    }
    // Workbooks of other programs' test suites, each showing one fault the
    // import once had: every sheet that can be read opens through the open
    // command as the spreadsheet program shows it, and the one message says
    // what was not opened and why.
    void corpusWorkbooks()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, checks);
        QFETCH(QString, message);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int before = DataWindow::m_dataWinCount;
        MessageCatcher messages;
        const bool failed = openFile(Real + QStringLiteral("corpus/") + file);
        QCOMPARE(messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(DataWindow::m_dataWinCount, before + titles.size());
        const QVector<DataWindow *> shown = takeShownWindows(titles.size());
        QStringList got;
        for (const DataWindow *w : shown)
            got << w->getWindowName();
        const QString failure = checkWindows(shown, checks);
        closeWindows(shown);
        QCOMPARE(got, titles);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Refused only when nothing of it could be read.
        QCOMPARE(failed, titles.isEmpty() && !message.contains(GetErrorString(ErrorStrings::Err325).arg(file)));
    }

    void everyPrefix_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *file : {"calc8.xls", "calc.xlsx", "calc8-strings.xls", "calc-unread.xlsx", "calc8-unread.xls",
                                 "gnumeric5.xls", "gnumeric8.xls",
                                 "gnumeric-dual.xls", "gnumeric.xlsx", "writer2.xls", "writer3.xls", "writer4.xls"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }

    // Every strict prefix of a real file: a worksheet file or a package is
    // refused; a compound file opens exactly the whole workbook or is
    // refused, and a refusal leaves no window.
    void everyPrefix()
    {
        QFETCH(QString, file);
        const QByteArray whole = readAll(Real + file);
        QVERIFY(!whole.isEmpty());
        const ExcelImport::Kind kind = ExcelImport::kindOf(whole.left(8));
        // Worksheet prefixes share one window: only their refusal is asked.
        DataWindow *scratch = nullptr;
        const auto read = [&](const QByteArray &bytes, QStringList &windows) {
            QByteArray copy = bytes;
            QBuffer buffer(&copy);
            buffer.open(QIODevice::ReadOnly);
            ExcelImport::Result result = ExcelImport::ReadFailed;
            windows.clear();
            if (kind == ExcelImport::Kind::Worksheet) {
                const bool fresh = bytes.size() == whole.size() || !scratch;
                DataWindow *window = fresh ? MPApplication::instance()->createNewDataWindow(2, 100, false, false) : scratch;
                result = ExcelImport::readWorksheet(bytes, window, 0, 0);
                if (result == ExcelImport::Succeeded)
                    windows << snapshotOf(window);
                if (window != scratch)
                    ExcelImport::discardWindow(window);
                else
                    return result;
            } else {
                TestSink sink;
                result = kind == ExcelImport::Kind::Package ? ExcelImport::readPackage(buffer, sink)
                                                            : ExcelImport::readCompoundWorkbook(buffer, sink);
                if (result != ExcelImport::Succeeded && !sink.made.isEmpty())
                    windows << QStringLiteral("a window left after a refusal");
                for (const DataWindow *w : qAsConst(sink.made))
                    windows << snapshotOf(w);
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return result;
        };
        QStringList expected;
        QCOMPARE(int(read(whole, expected)), int(ExcelImport::Succeeded));
        MessageCatcher messages;
        if (kind == ExcelImport::Kind::Worksheet)
            scratch = MPApplication::instance()->createNewDataWindow(2, 100, false, false);
        const int before = DataWindow::m_dataWinCount;
        // Each length up to 16 kB, then a stride that still meets every
        // sector's first and last byte.
        for (int length = 0; length < whole.size(); length += length < 16384 ? 1 : (length % 512 == 0 ? 1 : 97)) {
            QStringList windows;
            const ExcelImport::Result result = read(whole.left(length), windows);
            const QString where = file + QStringLiteral(" cut at %1").arg(length);
            if (result == ExcelImport::Succeeded) {
                QVERIFY2(kind == ExcelImport::Kind::Compound, qPrintable(where));
                QVERIFY2(windows == expected, qPrintable(where));
            } else {
                QVERIFY2(result == ExcelImport::ReadFailed, qPrintable(where));
                QVERIFY2(windows.isEmpty(), qPrintable(where));
            }
            QVERIFY2(DataWindow::m_dataWinCount == before, qPrintable(where));
        }
        if (scratch)
            ExcelImport::discardWindow(scratch);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void writerWorksheets_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("csv");
        QTest::newRow("BIFF2") << 2 << "writer2-writer2.csv";
        QTest::newRow("BIFF3") << 3 << "writer3-Sheet1.csv";
        QTest::newRow("BIFF4, 1904") << 4 << "writer4-Sheet1.csv";
    }

    // The writer's worksheets, checked by the spreadsheet program's reading
    // of the same bytes, import as it shows them.
    void writerWorksheets()
    {
        QFETCH(int, version);
        QFETCH(QString, csv);
        const QByteArray bytes = writerSheet(version);
        QCOMPARE(readAll(Real + writerFile(version)), bytes);
        DataWindow *window = MPApplication::instance()->createNewDataWindow(2, 100, false, false);
        QVERIFY(window);
        QCOMPARE(int(ExcelImport::readWorksheet(bytes, window, 0, 0)), int(ExcelImport::Succeeded));
        const QString failure = compareWindow(window, readCsv(Real + QStringLiteral("csv/") + csv), version == 4);
        const QString formats = checkWindows({window}, {"0:dec:1=1/2", "0:date:2=8", "0:time:3=1",
                                                        "0:type:4=" + QString::number(MP::TextType)});
        ExcelImport::discardWindow(window);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(formats.isEmpty(), qPrintable(formats));
    }
};

MP_TEST_MAIN(TestExcelRealFiles)
#include "tst_excelrealfiles.moc"
