#include "TextImportSupport.h"
#include "core/TextCodecList.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableModel.h"
#include "data/grid/DataTableView.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/OpenDocuments.h"
#include "import/ImportedWindow.h"
#include "import/ParallelText.h"
#include "import/TextImportSteps.h"
#include "shell/MessageCatcher.h"
#include "support/MPTestMain.h"

#include <QDir>
#include <QHeaderView>
#include <QDirIterator>
#include <QKeyEvent>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <cstring>

namespace {

// Everything of a window an import decides: its size, each column's name,
// type and format, each cell's fill word with its value's bits or its text,
// the posted note, and the messages the import showed.
QStringList windowState(const DataWindow *window, const QStringList &messages)
{
    QStringList state = messages;
    state << QStringLiteral("%1 x %2").arg(window->getRowCount()).arg(window->getColumnCount());
    state << window->getPostedNoteText();
    for (int c = 0; c < window->getColumnCount(); ++c) {
        const AbstractDataColumn &column = window->columnRef(c);
        const NumberFormat &format = column.getColumnInfo().getNumberFormat();
        state << QStringLiteral("%1 type %2 date %3 time %4 flags %5")
                     .arg(window->getColumnName(c))
                     .arg(int(column.getDataType()))
                     .arg(format.getDateFormat())
                     .arg(format.getTimeFormat())
                     .arg(format.getFlags());
        for (int r = 0; r < column.getColumnSize(); ++r) {
            const short fill = column.getFillValue(r);
            if (fill == 0)
                continue;
            QString cell;
            if (column.getDataType() == MP::TextType) {
                cell = column.getStringValue(r);
            } else {
                const double v = column.getDataValue(r);
                quint64 bits = 0;
                std::memcpy(&bits, &v, sizeof bits);
                cell = QString::number(bits, 16);
            }
            state << QStringLiteral("%1,%2 %3 %4").arg(r).arg(c).arg(fill).arg(cell);
        }
    }
    return state;
}

// The file opened as File > Open opens it, read with the threads given
// (negative: by the line reader); the new window's state, or the messages
// alone when no window opened.
QStringList openedState(const QString &path, int threads)
{
    setTextImportThreads(threads);
    const auto back = qScopeGuard([] { setTextImportThreads(0); });
    MessageCatcher messages;
    QWidget *before = MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true);
    if (OpenAFile(path, false, false, false))
        return QStringList{QStringLiteral("not opened")} + messages.texts;
    auto *opened = qobject_cast<DataWindow *>(MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true));
    if (!opened || opened == before)
        return QStringList{QStringLiteral("no window")} + messages.texts;
    TestWindow owner(opened);
    return windowState(opened, messages.texts);
}

// Numbers in every cell of the window, which then keeps undo, and the
// current cell inside them, where a merge goes.
void fillForMerge(DataWindow *window)
{
    for (int r = 0; r < window->getRowCount(); ++r)
        for (int c = 0; c < window->getColumnCount(); ++c)
            window->setDataValueFM(r, c, r * 10 + c);
    window->setNoUndo(false);
    window->setCurrentCellCmd(DataTableCell(4, 1), true, false);
}

// The file merged at a cell of a filled window, with the threads given; the
// window's state, then after the undo of the merge.
QStringList mergedState(const QString &path, int threads)
{
    setTextImportThreads(threads);
    const auto back = qScopeGuard([] { setTextImportThreads(0); });
    TestWindow window(3, 12);
    fillForMerge(window);
    MessageCatcher messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("unreadable")};
    bool report = true;
    const int result = readTextData(0, file, window, report, false, true);
    QStringList state = windowState(window, messages.texts);
    state << QString::number(result);
    window->undoStack()->undo();
    return state + windowState(window, QStringList());
}

// The file opened and merged in chunks on each count of threads gives what
// the line reader gives.
void compareWithLines(const QString &path, std::initializer_list<int> threadCounts, int mergeThreads)
{
    const QStringList lines = openedState(path, -1);
    for (int threads : threadCounts)
        QCOMPARE(openedState(path, threads), lines);
    QCOMPARE(mergedState(path, mergeThreads), mergedState(path, -1));
}

// A field of one of the kinds a measured or exported file holds.
QByteArray randomField(QRandomGenerator &random, char delimiter, bool &oddFile)
{
    static const char *const numbers[] = {"0", "12", "-7", "+3", "3.25", "-0.5", ".5", "5.", "1e5", "2.5E-3",
                                          "-1.5e+10", "1e400", "1e-400", "0x10", "1,5", "1.2.3", "inf", "-nan",
                                          "00012", "123456789012345678901234567890", "4.9e-324", " 12", "12 ", "1e",
                                          "$5", "1d3", "3/4", "-0", "-0.0", "123456789012345", "1234567890123456",
                                          "99999999999999.9", "1e22", "1e23", "1.5e-22", "1.5e-23", "1e+005",
                                          "1e0005", "0.30000000000000004", "9007199254740993", "9007199254740995",
                                          "1234567890123456789", "-9999999999999999999", "12345678901234567890",
                                          "1.7976931348623157e308", "1.7976931348623159e308",
                                          "2.2250738585072014e-308", "2.2250738585072011e-308", "0e999",
                                          "-84.147098480789653e-25"};
    static const char *const dates[] = {"2020/1/5", "2020/12/25 13:4:5", "1999/2/28 0:0:0", "2021/2/30",
                                        "2020/1/5 25:0:0", "2020-01-05", "1/5/2020", "12/31/1999 23:59:59",
                                        "5-Jan-2020", "2020/Jan/5", "3:04", "1:02:03", "04/05/06", "2020/1/5 3:4",
                                        "2020.1.5"};
    static const char *const words[] = {"word", "Z\xc3\xbcrich", "\xe2\x82\xac" "5", "\xe2\x80\xa2", ".", "",
                                        "x y", "N/A", "-", "5'6\"", "a\"b", "\xce\xb1\xce\xb2"};
    switch (random.bounded(10)) {
    case 0:
    case 1:
    case 2:
        return numbers[random.bounded(int(sizeof numbers / sizeof *numbers))];
    case 3:
        // Up to 20 digits: past 19 the readers hand the digits on whole.
        return QByteArray::number(random.generateDouble() * 2000 - 1000, random.bounded(2) ? 'g' : 'e',
                                  1 + random.bounded(19));
    case 4:
        return dates[random.bounded(int(sizeof dates / sizeof *dates))];
    case 5:
        return QByteArray("20") + QByteArray::number(10 + random.bounded(20)) + '/' +
               QByteArray::number(1 + random.bounded(12)) + '/' + QByteArray::number(1 + random.bounded(28)) + ' ' +
               QByteArray::number(random.bounded(24)) + ':' + QByteArray::number(random.bounded(60)) + ':' +
               QByteArray::number(random.bounded(60));
    case 6:
        return words[random.bounded(int(sizeof words / sizeof *words))];
    case 7: {
        // Quoted: delimiters, line ends and doubled quotes inside.
        static const char *const inside[] = {"a", "b c", "\"\"", "\r\n", "\n", "\r", "1", "2020/1/5"};
        QByteArray text = "\"";
        for (int i = random.bounded(4); i >= 0; --i)
            text += random.bounded(3) == 0 ? QByteArray(1, delimiter)
                                           : QByteArray(inside[random.bounded(int(sizeof inside / sizeof *inside))]);
        text += '"';
        if (random.bounded(8) == 0)
            text += "x";
        return text;
    }
    case 8:
        if (random.bounded(40) == 0) {
            oddFile = true;
            return "\x01";
        }
        if (random.bounded(30) == 0)
            return QByteArray(2001 + random.bounded(10), 'w');
        return "\"";
    default:
        return QByteArray();
    }
}

// A file of rows of random fields: mixed line ends, empty lines among the
// rows and after them, columns that keep one kind or mix kinds.
QByteArray randomFile(quint32 seed, char delimiter, bool &oddFile)
{
    QRandomGenerator random(seed);
    const int columns = 1 + random.bounded(7);
    const int rows = random.bounded(400);
    static const char *const ends[] = {"\n", "\r\n", "\r"};
    const char *end = ends[random.bounded(3)];
    QByteArray file;
    if (random.bounded(6) == 0)
        file += "\xef\xbb\xbf";
    for (int r = 0; r < rows; ++r) {
        if (random.bounded(25) == 0) {
            file += end;
            continue;
        }
        const int here = random.bounded(8) == 0 ? 1 + random.bounded(columns + 2) : columns;
        for (int c = 0; c < here; ++c) {
            if (c > 0) {
                file += delimiter;
                if (random.bounded(15) == 0)
                    file += delimiter;
            }
            file += randomField(random, delimiter, oddFile);
        }
        file += random.bounded(20) == 0 ? ends[random.bounded(3)] : end;
    }
    for (int i = random.bounded(3); i > 0; --i)
        file += end;
    if (random.bounded(4) == 0 && file.endsWith(end))
        file.chop(int(std::strlen(end)));
    return file;
}

// Lines of plain numbers, as many a line, as a measuring program writes
// them (integers, up to 19 digits, exponent forms), with now and then after
// the first lines what a line of numbers alone does not hold: an empty, quoted,
// out-of-range or text field, a shorter or longer line, an empty line, CR LF.
QByteArray randomNumberFile(quint32 seed, int fields, int lines)
{
    QRandomGenerator random(seed);
    static const char *const odd[] = {"", "\"2.5\"", "word", "1e400", "1.5x", "-", ".", " 7", "0x10"};
    QByteArray file;
    for (int l = 0; l < lines; ++l) {
        const bool plain = l < 2;
        int n = fields;
        if (!plain && random.bounded(40) == 0)
            n = 1 + random.bounded(fields + 2);
        if (!plain && random.bounded(60) == 0)
            n = 0;
        for (int k = 0; k < n; ++k) {
            if (k > 0)
                file += ',';
            if (!plain && random.bounded(50) == 0) {
                file += odd[random.bounded(int(sizeof odd / sizeof *odd))];
                continue;
            }
            switch (random.bounded(3)) {
            case 0:
                file += QByteArray::number(random.bounded(100000) - 50000);
                break;
            case 1:
                file += QByteArray::number(random.generateDouble() * 200 - 100, 'g', 1 + random.bounded(19));
                break;
            default:
                file += QByteArray::number(random.generateDouble() * 1e-3, 'e', random.bounded(19));
                break;
            }
        }
        file += !plain && random.bounded(30) == 0 ? "\r\n" : "\n";
    }
    return file;
}

// The bytes as a file in the folder; its path.
QString writtenFile(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

struct Settings {
    int delimiter;
    QChar other;
    int separators;
    bool titles;
    int skipped = 0;
};

void apply(const Settings &s)
{
    TextFormatRecord &record = GetTextFormatRecord();
    record.delimiter = s.delimiter;
    record.otherDelimiter = s.other;
    record.numSepChars = s.separators;
    record.readTitles = s.titles;
    record.linesSkipped = s.skipped;
}


// The data windows the application lists, by name, once closed windows
// have gone.
QStringList dataWindowNames()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList names;
    for (const NameIdPair &entry : MPApplication::instance()->buildDataWindowList())
        names << entry.name;
    return names;
}

// A file of numbers large enough for many abort checks in both readers:
// several chunks of the parallel reader, many polls of the line reader.
QByteArray largeNumberFile()
{
    QByteArray bytes;
    bytes.reserve(9 << 20);
    for (int r = 0; r < 400000; ++r)
        bytes += QByteArray::number(r) + ",1.25," + QByteArray::number(r % 977) + ",-3e2,\"a\"\n";
    return bytes;
}

// Watches the progress of the imports while it lives.
struct ProgressLog {
    QVector<QPair<qint64, qint64>> seen;
    // Escape is pressed at the first check at or past this share of the
    // work, when not negative.
    double escapeAt = -1;
    bool escaped = false;
    ProgressLog()
    {
        setImportProgressWatcher([this](qint64 done, qint64 total) {
            seen.append({done, total});
            if (escapeAt >= 0 && !escaped && total > 0 && double(done) >= escapeAt * double(total)) {
                escaped = true;
                QCoreApplication::postEvent(qApp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            }
        });
    }
    ~ProgressLog() { setImportProgressWatcher({}); }
    ProgressLog(const ProgressLog &) = delete;
    ProgressLog &operator=(const ProgressLog &) = delete;
};

} // namespace

class tst_ParallelText : public QObject
{
    Q_OBJECT

private slots:
    // The rows a reading is to write whole hold garbage until it does, not
    // the zeros of fresh memory: a row it misses shows in the cells compared.
    void initTestCase() { AbstractDataColumn::setUnsetRowsByte(0x5A); }
    void cleanupTestCase() { AbstractDataColumn::setUnsetRowsByte(-1); }
    void cleanup() { setTextImportThreads(0); }

    void fixturesReadAsTheLineReaderReads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<bool>("titles");
        for (const auto &[name, path] : textFixtureFiles()) {
            const int delimiter =
                path.endsWith(QLatin1String(".csv")) ? int(TextFormatRecord::Comma) : int(TextFormatRecord::Tab);
            QTest::newRow(qPrintable(name)) << path << delimiter << true;
            QTest::newRow(qPrintable(name + QLatin1String(", no titles"))) << path << delimiter << false;
        }
    }

    // Every text fixture opened through File > Open gives the same window
    // and messages whether its chunks are read on several threads or its
    // lines one by one, and the same merged into a filled window.
    void fixturesReadAsTheLineReaderReads()
    {
        QFETCH(QString, path);
        QFETCH(int, delimiter);
        QFETCH(bool, titles);
        RecordGuard guard;
        apply(Settings{delimiter, QLatin1Char(';'), TextFormatRecord::One, titles});
        if (path.contains(QLatin1String("semicolon"))) {
            guard.record.delimiter = TextFormatRecord::Other;
            guard.record.otherDelimiter = QLatin1Char(';');
        }
        compareWithLines(path, {1, 3, 8}, 3);
    }

    void randomFilesReadAsTheLineReaderReads_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<int>("separators");
        QTest::addColumn<bool>("titles");
        QTest::addColumn<int>("skipped");
        using R = TextFormatRecord;
        const int kinds[] = {R::Comma, R::Tab, R::Space, R::Other};
        for (quint32 seed = 1; seed <= 160; ++seed) {
            const int kind = kinds[seed % 4];
            const int separators = (seed / 4) % 2 ? R::GeOne : R::One;
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed)))
                << seed << kind << separators << bool((seed / 8) % 2) << int((seed / 16) % 3);
        }
    }

    // Random files of quoted fields, delimiters and line ends inside quotes,
    // CR LF and lone CR, dates, numbers of every form, empty fields and
    // fields no column reads, with lines skipped into the window's note or
    // not: the same window and messages both ways, read
    // in up to seven chunks so that records straddle the chunk starts; a file
    // the line reader must read (a dropped character, an unclosed quote) is
    // left to it.
    void randomFilesReadAsTheLineReaderReads()
    {
        QFETCH(quint32, seed);
        QFETCH(int, delimiter);
        QFETCH(int, separators);
        QFETCH(bool, titles);
        QFETCH(int, skipped);
        RecordGuard guard;
        apply(Settings{delimiter, QLatin1Char(';'), separators, titles, skipped});
        const char byte = delimiter == TextFormatRecord::Comma ? ','
                          : delimiter == TextFormatRecord::Tab ? '\t'
                          : delimiter == TextFormatRecord::Space ? ' '
                                                                  : ';';
        bool oddFile = false;
        const QByteArray bytes = randomFile(seed, byte, oddFile);
        QTemporaryDir dir;
        const QString path = writtenFile(dir, "random.txt", bytes);
        QVERIFY(!path.isEmpty());
        const QStringList lines = openedState(path, -1);
        const int taken = parallelTextImports();
        const QStringList chunked = openedState(path, 2 + int(seed % 6));
        QCOMPARE(chunked, lines);
        // Files the line reader need not read are read in chunks: all but
        // those with a dropped character or a quote that never closes, which
        // the line reader's message names.
        const bool unclosed = lines.join(QLatin1Char('\n')).contains(QLatin1String("never closed"));
        if (!oddFile && !unclosed)
            QCOMPARE(parallelTextImports(), taken + 1);
        QCOMPARE(mergedState(path, 4), mergedState(path, -1));
    }

    void numberFilesReadAsTheLineReaderReads_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("lines");
        for (quint32 seed = 1; seed <= 12; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("5 columns, seed %1").arg(seed))) << seed << 5 << 3000;
        QTest::newRow("1 column") << quint32(13) << 1 << 3000;
        // Wider than the window takes: the fields past its columns are no cells.
        QTest::newRow("1001 fields a line") << quint32(14) << int(TextImportSteps::MaxPositions) + 1 << 40;
    }

    // Files of numbers only, whose lines the chunks read on a road of their
    // own, and the lines of other shapes among them: the same window and
    // messages both ways, opened and merged.
    void numberFilesReadAsTheLineReaderReads()
    {
        QFETCH(quint32, seed);
        QFETCH(int, fields);
        QFETCH(int, lines);
        RecordGuard guard;
        apply(Settings{TextFormatRecord::Comma, QLatin1Char(';'), TextFormatRecord::One, false});
        QTemporaryDir dir;
        const QString path = writtenFile(dir, "numbers.csv", randomNumberFile(seed, fields, lines));
        QVERIFY(!path.isEmpty());
        const int taken = parallelTextImports();
        compareWithLines(path, {1, 3, 8}, 3);
        QCOMPARE(parallelTextImports(), taken + 4);
    }

    // A quoted field whose lines run over where the chunks would start, and
    // a file of one long quoted field: the chunks find the records' starts.
    void largeFileEncodingIsCheckedInParts_data()
    {
        QTest::addColumn<QByteArray>("last");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<int>("threads");
        for (int threads : {1, 2, 3, 7, 16}) {
            QTest::newRow(qPrintable(QStringLiteral("all UTF-8, %1 threads").arg(threads)))
                << QByteArray("\xe2\x82\xac\t2\n") << true << threads;
            QTest::newRow(qPrintable(QStringLiteral("one byte not UTF-8 at the end, %1 threads").arg(threads)))
                << QByteArray("\xe2\x82\t2\n") << false << threads;
        }
    }

    // A file large enough to be checked in parts on the threads: characters
    // of three bytes lie across the parts' starts and still make UTF-8, and
    // one broken character at the end makes the file Windows-1252.
    void largeFileEncodingIsCheckedInParts()
    {
        QFETCH(QByteArray, last);
        QFETCH(bool, utf8);
        QFETCH(int, threads);
        RecordGuard guard;
        apply(Settings{TextFormatRecord::Tab, QChar(), TextFormatRecord::One, false});
        guard.record.importCodec = GetTextCodecList()->utf8Index;
        // The first 64 KB are ASCII, so that no guess from them decides.
        const QByteArray line = QByteArray("\xe2\x82\xac").repeated(8) + "\t1\n";
        const QByteArray bytes = QByteArray("abcdefgh\t1\n").repeated(7000) + line.repeated(160000) + last;
        QTemporaryDir dir;
        const QString path = writtenFile(dir, "large.txt", bytes);
        QVERIFY(!path.isEmpty());
        setTextImportThreads(threads);
        MessageCatcher messages;
        QVERIFY(!OpenAFile(path, false, false, false));
        auto *opened =
            qobject_cast<DataWindow *>(MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(opened);
        TestWindow owner(opened);
        QTextCodec *codec = QTextCodec::codecForName(utf8 ? "UTF-8" : "Windows-1252");
        QCOMPARE(opened->columnRef(0).getStringValue(7000), codec->toUnicode(line.left(24)));
        QCOMPARE(opened->columnRef(0).getStringValue(167000), codec->toUnicode(last.left(last.indexOf('\t'))));
    }

    void largeFileMappingIsGivenBack_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("line reader") << -1;
        QTest::newRow("one thread") << 1;
        QTest::newRow("four threads") << 4;
    }

    // A large file opened into a new window: its grid shows every row (the
    // rows may be added while the threads write the columns), the cells are
    // whole, and once it is read the process maps the file no longer (the
    // mapping is taken down on a thread of its own).
    void largeFileMappingIsGivenBack()
    {
#if !defined(Q_OS_LINUX)
        QSKIP("the process's mappings are read from /proc");
#else
        QFETCH(int, threads);
        RecordGuard guard;
        apply(Settings{TextFormatRecord::Comma, QChar(), TextFormatRecord::One, false});
        QByteArray bytes;
        for (int r = 0; r < 150000; ++r)
            bytes += QByteArray::number(r) + ',' + QByteArray::number(r * 0.5) + ",text" + QByteArray::number(r % 10) + "\n";
        QVERIFY(bytes.size() > (2 << 20));
        QTemporaryDir dir;
        const QString path = writtenFile(dir, "mapped.csv", bytes);
        QVERIFY(!path.isEmpty());
        auto mapsFile = [&] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFile::encodeName(path));
        };
        setTextImportThreads(threads);
        QVERIFY(!OpenAFile(path, false, false, false));
        auto *opened =
            qobject_cast<DataWindow *>(MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(opened);
        TestWindow owner(opened);
        QCOMPARE(opened->getRowCount() >= 150000, true);
        QCOMPARE(opened->columnRef(1).getDataValue(149999), 149999 * 0.5);
        QCOMPARE(opened->columnRef(2).getStringValue(149999), QStringLiteral("text9"));
        DataTableView *view = opened->getDataTable()->getView(DataTable::MainView);
        QVERIFY(view);
        QCOMPARE(opened->getDataTable()->getModel()->rowCount(), opened->getRowCount());
        QCOMPARE(view->verticalHeader()->count(), opened->getRowCount());
        QTRY_VERIFY_WITH_TIMEOUT(!mapsFile(), 5000);
#endif
    }

    void plainLinesCountedInBothBlockSizes_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QByteArray>("end");
        for (bool wide : {true, false}) {
            const char *blocks = wide ? "blocks of 32" : "blocks of 16";
            QTest::newRow(qPrintable(QStringLiteral("%1, LF").arg(QLatin1String(blocks)))) << wide << QByteArray("\n");
            QTest::newRow(qPrintable(QStringLiteral("%1, CR LF").arg(QLatin1String(blocks))))
                << wide << QByteArray("\r\n");
        }
    }

    // Lines of plain numbers, which the first pass counts a block of bytes
    // at a time, of every length so that their ends fall at each place of a
    // block and a CR LF straddles blocks; a narrower line every seventh, a
    // wider one late, and an empty and a quoted line among them: the same
    // window as the line reader gives, in blocks of 32 bytes and of 16.
    void plainLinesCountedInBothBlockSizes()
    {
        QFETCH(bool, wide);
        QFETCH(QByteArray, end);
        RecordGuard guard;
        apply(Settings{TextFormatRecord::Comma, QChar(), TextFormatRecord::One, false});
        setTextImportWideBlocks(wide);
        const auto back = qScopeGuard([] { setTextImportWideBlocks(true); });
        QRandomGenerator random(wide ? 32 : 16);
        QByteArray bytes;
        for (int r = 0; r < 3000; ++r) {
            if (r == 1200) {
                bytes += end;
                continue;
            }
            const int fields = r == 2600 ? 5 : r % 7 == 0 ? 2 : 3;
            for (int k = 0; k < fields; ++k) {
                if (k > 0)
                    bytes += ',';
                bytes += r == 2800 && k == 1 ? QByteArray("\"7\"")
                                             : QByteArray::number(random.bounded(1, 1 << (1 + random.bounded(30))));
            }
            bytes += end;
        }
        QTemporaryDir dir;
        const QString path = writtenFile(dir, "plain.csv", bytes);
        QVERIFY(!path.isEmpty());
        const QStringList lines = openedState(path, -1);
        // The wide line's last cell, and the quoted one.
        QVERIFY(!lines.filter(QRegularExpression(QStringLiteral("^2600,4 \\d+ "))).isEmpty());
        QVERIFY(!lines.filter(QRegularExpression(QStringLiteral("^2800,1 \\d+ 401c000000000000$"))).isEmpty());
        const int taken = parallelTextImports();
        for (int threads : {1, 3})
            QCOMPARE(openedState(path, threads), lines);
        QCOMPARE(parallelTextImports(), taken + 2);
    }

    void quotedLinesAcrossChunkStarts()
    {
        RecordGuard guard;
        apply(Settings{TextFormatRecord::Comma, QChar(), TextFormatRecord::One, false});
        QByteArray bytes;
        for (int r = 0; r < 200; ++r)
            bytes += QByteArray::number(r) + ",\"" + QByteArray("line\n").repeated(r % 9) + "end\"," +
                     QByteArray::number(r * 0.5) + "\n";
        bytes += "\"" + QByteArray("1,2\n").repeated(300) + "\",7\n";
        QTemporaryDir dir;
        const QString path = writtenFile(dir, "quoted.csv", bytes);
        QVERIFY(!path.isEmpty());
        const QStringList lines = openedState(path, -1);
        const int taken = parallelTextImports();
        for (int threads : {2, 5, 16})
            QCOMPARE(openedState(path, threads), lines);
        QCOMPARE(parallelTextImports(), taken + 3);
        // The quoted lines joined by line feeds; the long field is one cell
        // of the last row, and the number after it the next cell.
        QVERIFY(lines.contains(QStringLiteral("4,1 1 line\nline\nline\nline\nend")));
        QVERIFY(lines.contains(QStringLiteral("200,1 1 7")));
    }

    void bytesReadAsTheLineReaderReads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("titles");
        QTest::newRow("two exports joined, each with its byte-order mark")
            << QByteArray("\xEF\xBB\xBF" "1,2\n3,4\n" "\xEF\xBB\xBF" "5,6\n7,8\n") << false;
        QTest::newRow("a mark before a field's text in a text column")
            << QByteArray("a,1\nb,2\n\xEF\xBB\xBF" "c,3\n") << false;
        QTest::newRow("a mark before a quoted number")
            << QByteArray("1,2\n\xEF\xBB\xBF\"3\",4\n") << false;
        QTest::newRow("a mark inside a number after the first row")
            << QByteArray("1,2\n3,4\xEF\xBB\xBF" "5\n") << false;
        QTest::newRow("a mark before the second title")
            << QByteArray("x,\xEF\xBB\xBFy\n1,2\n") << true;
        QTest::newRow("short decimals beside long ones in each column")
            << QByteArray("1.5,9007199254740993,-0\n123456789012345678,2.5e-3,1e23\n"
                          "+.25,5.,1E+0005\n0.00000000000000000001,-7,1e-22\n") << false;
        QTest::newRow("a mark before a date")
            << QByteArray("2020/1/5,1\n\xEF\xBB\xBF" "2020/1/6,2\n") << false;
    }

    // Files that hold byte-order marks past their first bytes, as files
    // joined from several exports do: the same window and messages from the
    // chunks as from the lines.
    void bytesReadAsTheLineReaderReads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, titles);
        RecordGuard guard;
        apply(Settings{TextFormatRecord::Comma, QChar(), TextFormatRecord::One, titles});
        guard.record.importCodec = GetTextCodecList()->utf8Index;
        QTemporaryDir dir;
        const QString path = writtenFile(dir, "joined.csv", bytes);
        QVERIFY(!path.isEmpty());
        compareWithLines(path, {1, 2, 5}, 2);
    }

    void escapeWhileReadingOpensNothing_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<double>("at");
        for (int threads : {-1, 1, 2, 4, 16}) {
            const QString reader =
                threads < 0 ? QStringLiteral("line reader") : QStringLiteral("%1 threads").arg(threads);
            QTest::newRow(qPrintable(reader + QLatin1String(", first check"))) << threads << 0.0;
            QTest::newRow(qPrintable(reader + QLatin1String(", counting"))) << threads << 0.3;
            QTest::newRow(qPrintable(reader + QLatin1String(", storing"))) << threads << 0.7;
            QTest::newRow(qPrintable(reader + QLatin1String(", at the end"))) << threads << 1.0;
        }
    }

    // Escape pressed while File > Open reads a file, at points of both
    // passes and at the last check: no window stays, the application's
    // list of data windows is as before, no message claims anything, and
    // the next open of the file reads it whole.
    void escapeWhileReadingOpensNothing()
    {
        QFETCH(int, threads);
        QFETCH(double, at);
        RecordGuard guard;
        apply(Settings{TextFormatRecord::Comma, QChar(), TextFormatRecord::One, false});
        QTemporaryDir dir;
        const QString path = writtenFile(dir, "numbers.csv", largeNumberFile());
        QVERIFY(!path.isEmpty());
        const QStringList windowsBefore = dataWindowNames();
        QWidget *frontBefore = MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true);
        setTextImportThreads(threads);
        {
            ProgressLog log;
            log.escapeAt = at;
            MessageCatcher messages;
            QVERIFY(OpenAFile(path, false, false, false));
            QVERIFY(log.escaped);
            QCOMPARE(messages.texts, QStringList());
        }
        QCOMPARE(dataWindowNames(), windowsBefore);
        QCOMPARE(MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true), frontBefore);
        QVERIFY(!QApplication::overrideCursor());

        MessageCatcher messages;
        QVERIFY(!OpenAFile(path, false, false, false));
        auto *opened =
            qobject_cast<DataWindow *>(MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(opened && opened != frontBefore);
        TestWindow owner(opened);
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(opened->columnRef(0).getDataValue(399999), 399999.0);
        QCOMPARE(opened->columnRef(4).getStringValue(0), QStringLiteral("a"));
    }

    // Inserted into a filled window, a stopped import leaves the window's
    // cells, note, undo history and changed flag as they were.
    void escapeWhileInsertingKeepsTheWindow_data()
    {
        QTest::addColumn<int>("threads");
        for (int threads : {-1, 1, 4})
            QTest::newRow(qPrintable(QStringLiteral("%1 threads").arg(threads))) << threads;
    }

    void escapeWhileInsertingKeepsTheWindow()
    {
        QFETCH(int, threads);
        RecordGuard guard;
        apply(Settings{TextFormatRecord::Comma, QChar(), TextFormatRecord::One, false});
        QTemporaryDir dir;
        const QString path = writtenFile(dir, "numbers.csv", largeNumberFile());
        QVERIFY(!path.isEmpty());
        setTextImportThreads(threads);
        TestWindow window(3, 12);
        fillForMerge(window);
        window->setWindowChanged(false);
        const QStringList before = windowState(window, QStringList());
        const int history = window->undoStack()->count();
        window->showTheWindow();
        QCOMPARE(MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true),
                 static_cast<QWidget *>(window));
        const QStringList windowsBefore = dataWindowNames();
        ProgressLog log;
        log.escapeAt = 0.7;
        MessageCatcher messages;
        // File > Insert into the front window.
        QVERIFY(InsertDataFile(path, false));
        QVERIFY(log.escaped);
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(dataWindowNames(), windowsBefore);
        QCOMPARE(windowState(window, QStringList()), before);
        QCOMPARE(window->undoStack()->count(), history);
        QVERIFY(!window->isWindowChanged());
    }

    void commandsRefuseTheWindowInsertedInto_data() { escapeWhileInsertingKeepsTheWindow_data(); }

    // The events the import runs at its checks may run a menu command (its
    // key pressed meanwhile): one on the front window, the one File > Insert
    // reads into, is refused, and the window ends as an insert alone leaves
    // it.
    void commandsRefuseTheWindowInsertedInto()
    {
        QFETCH(int, threads);
        RecordGuard guard;
        apply(Settings{TextFormatRecord::Comma, QChar(), TextFormatRecord::One, false});
        QTemporaryDir dir;
        const QString path = writtenFile(dir, "numbers.csv", largeNumberFile());
        QVERIFY(!path.isEmpty());
        setTextImportThreads(threads);
        const auto insertedInto = [&](bool commandMeanwhile) {
            TestWindow window(3, 12);
            fillForMerge(window);
            window->showTheWindow();
            bool ran = false;
            if (commandMeanwhile)
                setImportProgressWatcher([&](qint64 done, qint64 total) {
                    if (ran || 2 * done < total)
                        return;
                    ran = true;
                    MPApplication::instance()->getMenuItemAction(MenuActionIds::InsertRow)->trigger();
                });
            MessageCatcher messages;
            const bool failed = InsertDataFile(path, false);
            setImportProgressWatcher({});
            QStringList state = windowState(window, messages.texts);
            state.prepend(QString::number(window->undoStack()->count()));
            state.prepend(failed ? QStringLiteral("failed") : QStringLiteral("inserted"));
            if (commandMeanwhile && !ran)
                state.prepend(QStringLiteral("the command never ran"));
            return state;
        };
        QCOMPARE(insertedInto(true), insertedInto(false));
    }

    void progressRisesToTheEnd_data()
    {
        QTest::addColumn<int>("threads");
        for (int threads : {-1, 1, 3, 16})
            QTest::newRow(qPrintable(QStringLiteral("%1 threads").arg(threads))) << threads;
    }

    // A large file opened through File > Open reports its progress: the
    // whole is twice the file (a counting pass, a storing pass), the done
    // part never goes back and ends at the whole. Read on this thread alone
    // it passes through both halves; on several, which thread reads which
    // chunk is the system's choice, so a loaded machine may finish a pass
    // between two checks, and only a report before the end is sure.
    void progressRisesToTheEnd()
    {
        QFETCH(int, threads);
        RecordGuard guard;
        apply(Settings{TextFormatRecord::Comma, QChar(), TextFormatRecord::One, false});
        QTemporaryDir dir;
        const QByteArray bytes = largeNumberFile();
        const QString path = writtenFile(dir, "numbers.csv", bytes);
        QVERIFY(!path.isEmpty());
        setTextImportThreads(threads);
        ProgressLog log;
        MessageCatcher messages;
        QVERIFY(!OpenAFile(path, false, false, false));
        auto *opened =
            qobject_cast<DataWindow *>(MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(opened);
        TestWindow owner(opened);
        QVERIFY(log.seen.size() >= 3);
        const qint64 total = 2 * qint64(bytes.size());
        bool firstHalf = false;
        bool secondHalf = false;
        for (int i = 0; i < log.seen.size(); ++i) {
            QCOMPARE(log.seen[i].second, total);
            if (i > 0)
                QVERIFY(log.seen[i].first >= log.seen[i - 1].first);
            firstHalf = firstHalf || (log.seen[i].first > 0 && log.seen[i].first < total / 2);
            secondHalf = secondHalf || (log.seen[i].first > total / 2 && log.seen[i].first < total);
        }
        if (threads <= 1) {
            QVERIFY(firstHalf);
            QVERIFY(secondHalf);
        } else {
            QVERIFY(log.seen.first().first < total);
        }
        QCOMPARE(log.seen.last().first, total);
    }
};

MP_TEST_MAIN(tst_ParallelText)
#include "tst_paralleltext.moc"
