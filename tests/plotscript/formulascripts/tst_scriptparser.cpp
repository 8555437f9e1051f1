/*
 * Checks how script text is turned into values: the options of a command, the numbers of a
 * selection and the file name of an execute line. For commands, initPlotScriptLex first takes the
 * text and an optional place for the error position, plotScriptALG_parse then runs without
 * arguments, and getScriptParserData gives the result, so the three calls must come in that order.
 * Selections and execute lines use single functions with output parameters; GetSelRange returns
 * true on failure, while CheckForExecute returns true on success. Apart from one test, the cases
 * are table rows.
 */
#include "shell/FileSettings.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "plotscript/PlotScriptParser.h"
#include "support/MPTestMain.h"

#include <QtTest>
#include <climits>
#include <QStringList>
#include <QVector>

namespace {

// The values of a parse result by name, as text, for the table below.
QMap<QString, QString> fields(const ScriptParserData &d)
{
    const TextFormatRecord &f = d.textFormat;
    // The keys are the names that the expected pairs in options_data() refer to, so a field needs
    // an entry here before a row can check it. Numbers go through QString::number: a yes/no value
    // reads 0 or 1, and a width of 2.5 reads "2.5".
    return {{"file", d.filePath},
            {"delimiter", QString::number(f.delimiter)},
            {"other", QString(f.otherDelimiter)},
            {"skip", QString::number(f.linesSkipped)},
            {"titles", QString::number(f.readTitles)},
            {"titleFormat", f.titleFormat},
            {"dataFormat", f.dataFormat},
            {"perLine", QString::number(f.numSepChars)},
            {"row", QString::number(d.loadRow)},
            {"column", QString::number(d.loadColumn)},
            {"scale", QString::number(d.exportScale)},
            {"size", QString::number(d.exportSizeMode)},
            {"width", QString::number(d.exportWidth)},
            {"height", QString::number(d.exportHeight)},
            {"format", QString::number(d.exportImageType)},
            {"flags", QString::number(d.exportFlags)},
            {"quality", QString::number(d.jpegQuality)},
            {"tiff", QString::number(d.tiffCompression)},
            {"export", d.exportPath},
            {"window", QString::number(d.windowNumber)},
            {"winflags", QString::number(d.windowFlags)}};
}

} // namespace

// Qt Test runs each slot once for every row of the _data slot with the same name. There is no
// init() slot that resets the parser between rows, so each test that parses has to call
// initPlotScriptLex itself.
class tst_ScriptParser : public QObject
{
    Q_OBJECT

private slots:
    // Each row: a command and the values it must leave ("name=value" pairs;
    // names not listed are not checked here).
    void options_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("open file") << "open file \"data/a.txt\"" << QStringList{"file=data/a.txt"};
        QTest::newRow("equals before a value") << "open file = \"b.qda\"" << QStringList{"file=b.qda"};
        QTest::newRow("words in any case") << "OPEN File = \"B.qda\"" << QStringList{"file=B.qda"};
        // Line feeds, CR LF and tabs separate words just as blanks do, while the blank inside the
        // quotes stays part of the file name.
        QTest::newRow("options over several lines") << "loaddata\nfile\n\"x y.txt\"\r\nskip\t2\n"
                                                    << QStringList{"file=x y.txt", "skip=2"};
        QTest::newRow("loaddata delimiters and titles")
            << "loaddata file \"a.csv\" delimiter comma skip 3 read_titles no"
            << QStringList{"file=a.csv", "delimiter=4", "skip=3", "titles=0"};
        QTest::newRow("delimiter words") << "loaddata delimiter space" << QStringList{"delimiter=1"};
        QTest::newRow("special delimiter") << "loaddata delimeter special" << QStringList{"delimiter=2"};
        // A string instead of a delimiter word selects 3, and just its first character is kept:
        // "|;" leaves "|" and the ";" is dropped.
        QTest::newRow("other delimiter from a string") << "loaddata delimeter = \"|;\""
                                                       << QStringList{"delimiter=3", "other=|"};
        QTest::newRow("a later option overrides") << "loaddata delimiter tab delimiter comma skip 1 skip 4"
                                                  << QStringList{"delimiter=4", "skip=4"};
        // A negative count is corrected, not refused: the parse still succeeds with 0.
        QTest::newRow("negative skip becomes 0") << "loaddata skip -5" << QStringList{"skip=0"};
        QTest::newRow("merge position") << "loaddata position 4 2" << QStringList{"row=4", "column=2"};
        QTest::newRow("format strings") << "loaddata title_format \"a\" data_format \"v v\" del_number 2"
                                        << QStringList{"titleFormat=a", "dataFormat=v v", "perLine=2"};
        QTest::newRow("titles yes") << "loaddata read_titles true" << QStringList{"titles=1"};
        QTest::newRow("numbers per line are truncated") << "loaddata del_number 1.5" << QStringList{"perLine=1"};
        // A missing closing quote is no syntax error, so the parse returns 0 here as well.
        QTest::newRow("unterminated string runs to the end") << "open file \"abc" << QStringList{"file=abc"};
        QTest::newRow("empty text") << "" << QStringList{"file=", "row=0", "winflags=0"};

        // The command word alone sets these values. They are not all zero: the scale is 100 and
        // the TIFF compression 3, and rows that give neither option rely on that.
        QTest::newRow("export resets") << "exportpict"
                                       << QStringList{"scale=100", "size=0", "width=0", "height=0", "format=0",
                                                      "flags=0", "quality=0", "tiff=3", "export="};
        // The flags add up to 897. Bit 1 comes with the file, as in the metafile row below, and
        // 512 with transparency; 128 and 256 are left for the automatic height and the
        // centimetres. The automatic height itself reads 0, so the bit is what tells it from a
        // height never given.
        QTest::newRow("export to a file")
            << "exportpict scale 50 size fix_frame x_size 3 y_size auto units cm file \"p.png\" type png "
               "transparent yes"
            << QStringList{"scale=50", "size=2", "width=3", "height=0", "format=8", "export=p.png",
                           QStringLiteral("flags=%1").arg(1 | 128 | 256 | 512)};
        QTest::newRow("dpi gives the scale") << "exportpict dpi 144" << QStringList{"scale=200"};
        // The scale is a percentage of 72 dpi: 144 / 72 * 100 is exactly 200, while 100 / 72 * 100
        // is 138.9 and must give 139. Cutting off the fraction would give 138.
        QTest::newRow("dpi rounds") << "exportmeta dpi 100" << QStringList{"scale=139"};
        QTest::newRow("inch clears centimetres") << "exportpict units centimeter units inch" << QStringList{"flags=0"};
        // An explicit number takes back the automatic bit of an earlier "auto", so the last of the
        // two wins completely: both the width and the flags are checked.
        QTest::newRow("auto then a number") << "exportpict x_size auto x_size 2.5" << QStringList{"width=2.5", "flags=0"};
        // "no" clears the bit of its own option and leaves the others: 8 remains from
        // min_whitespace after grayscale has been taken back.
        QTest::newRow("yes then no clears the bit") << "exportpict grayscale yes min_whitespace yes grayscale no"
                                                    << QStringList{"flags=8"};
        QTest::newRow("bitmap is bmp") << "exportpict type bitmap" << QStringList{"format=4"};
        QTest::newRow("pdf") << "exportpict type pdf" << QStringList{"format=11"};
        // JPEG and TIFF words share one option but fill separate fields, so a JPEG choice leaves
        // the TIFF value at its default of 3.
        QTest::newRow("jpeg quality") << "exportpict compression jpeg_low" << QStringList{"quality=4", "tiff=3"};
        QTest::newRow("tiff compression") << "exportpict compression tiff_none" << QStringList{"tiff=0"};
        QTest::newRow("pict-only bits") << "exportpict post_pict yes hires_pict yes cmyk yes transparent_background yes"
                                        << QStringList{QStringLiteral("flags=%1").arg(2 | 4 | 32 | 512)};
        QTest::newRow("metafile hires") << "exportmeta hires yes file \"m\"" << QStringList{"flags=5", "export=m"};

        QTest::newRow("save a window") << "save_window window 2 wintype plot file \"w\""
                                       << QStringList{"window=2", "winflags=3", "file=w"};
        // Unlike most repeated options, a second wintype does not replace the first: 2 for plot
        // and 4 for data are combined to 6. In the row above, the 3 is therefore plot's 2 plus a 1
        // that another option of that command sets.
        QTest::newRow("wintype adds its bits") << "save_window wintype plot wintype data"
                                               << QStringList{"winflags=6"};
        QTest::newRow("save_window clears the file") << "save_window" << QStringList{"file=", "winflags=0"};
        QTest::newRow("close and save") << "close_options window -3 save yes" << QStringList{"window=-3", "winflags=1"};
        QTest::newRow("close without saving") << "close_options save yes save no" << QStringList{"winflags=0"};
    }

    void options()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, expected);
        // 99 is a value the lexer setup must overwrite: the first comparison shows that
        // initPlotScriptLex resets the position to -1, the second that a successful parse leaves
        // it alone.
        int errorPosition = 99;
        initPlotScriptLex(&command, &errorPosition, false);
        QCOMPARE(errorPosition, -1);
        QCOMPARE(plotScriptALG_parse(), 0);
        QCOMPARE(errorPosition, -1);
        const QMap<QString, QString> got = fields(getScriptParserData());
        for (const QString &pair : expected) {
            // The pair is split at its first "=" only, so a value may contain further ones, and
            // "file=" expects an empty text.
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            // QMap::value() gives an empty string for an unknown key, so without this check a
            // misspelt name with an empty expected value would pass.
            QVERIFY2(got.contains(name), qPrintable(name));
            QCOMPARE(got.value(name), pair.section(QLatin1Char('='), 1));
        }
    }

    // The error position is one past the character that stopped the parse.
    void syntaxErrors_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("position");
        // "scripts" has 7 characters, so the parse stopped at the end of the first word and never
        // got to "x".
        QTest::newRow("unknown start word") << "scripts x" << 7;
        QTest::newRow("unknown option") << "open bogus" << 10;
        QTest::newRow("option of another command") << "open skip 2" << 9;
        // When the text ends too early, the position is the length of the text: "open file" has 9
        // characters. "loaddata position 4" below gives 19 in the same way.
        QTest::newRow("missing value") << "open file" << 9;
        QTest::newRow("value of the wrong kind") << "open file 12" << 12;
        // Refused without an error text: the caller shows its general message.
        QTest::newRow("numbers per line above 3") << "loaddata del_number 4" << -1;
        QTest::newRow("unknown delimiter word") << "loaddata delimiter semicolon" << 28;
        QTest::newRow("position needs two numbers") << "loaddata position 4" << 19;
        QTest::newRow("yes/no expected") << "loaddata read_titles 1" << 22;
        // The option word itself is refused, before its value is looked at: 15 is the end of
        // "type", not of "png".
        QTest::newRow("type belongs to exportpict") << "exportmeta type png" << 15;
        // 1e999 does not fit in a double. It counts as an error at the end of the number and is
        // not taken as infinity.
        QTest::newRow("number too large") << "exportpict scale 1e999" << 22;
        QTest::newRow("stray character") << "open file \"a\" ;" << 15;
        QTest::newRow("save belongs to close_options") << "save_window save yes" << 16;
    }

    void syntaxErrors()
    {
        QFETCH(QString, command);
        QFETCH(int, position);
        // Starts at 0 and not at -1, so the row that expects -1 passes only if that value was
        // really written.
        int errorPosition = 0;
        initPlotScriptLex(&command, &errorPosition, false);
        QVERIFY(plotScriptALG_parse() != 0);
        QCOMPARE(errorPosition, position);
    }

    // Every parse starts from the defaults: nothing of the last parse stays.
    void eachParseStartsAfresh()
    {
        QString first = QStringLiteral("loaddata file \"a\" position 3 4 delimiter comma");
        initPlotScriptLex(&first, nullptr, false);
        QCOMPARE(plotScriptALG_parse(), 0);
        // Changes the application's own record between the parses. The first parse left comma, so
        // finding Space after the second shows that the options were copied anew. The setting is
        // not put back; the slots that follow do not look at the delimiter.
        GetTextFormatRecord().delimiter = TextFormatRecord::Space;
        QString second = QStringLiteral("open");
        initPlotScriptLex(&second, nullptr, false);
        QCOMPARE(plotScriptALG_parse(), 0);
        const ScriptParserData &data = getScriptParserData();
        QVERIFY(data.filePath.isEmpty());
        QCOMPARE(data.loadRow, 0);
        QCOMPARE(data.loadColumn, 0);
        // The text-import options start as the application's.
        QCOMPARE(data.textFormat.delimiter, int(TextFormatRecord::Space));
    }

    void directoryWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("folder");
        const FileSettings &files = GetConstFileSettings();
        // The expected folders are read from the running application's settings, so the rows hold
        // on any machine.
        QTest::newRow("home") << "home" << files.homeFolder;
        QTest::newRow("documents") << "Documents" << files.documentsFolder;
        QTest::newRow("desktop") << "desktop" << files.desktopFolder;
        QTest::newRow("application") << "app_directory" << files.applicationFolder;
        QTest::newRow("a string") << "\"/tmp/x\"" << "/tmp/x";
    }

    void directoryWords()
    {
        QFETCH(QString, word);
        QFETCH(QString, folder);
        // The folder words need their "=".
        QString command = QStringLiteral("ref_dir directory = ") + word;
        initPlotScriptLex(&command, nullptr, false);
        QCOMPARE(plotScriptALG_parse(), 0);
        QCOMPARE(getScriptParserData().filePath, folder);
    }

    void selectionRanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QVector<int>>("numbers");
        // The text is cut into tokens at blanks, commas and line ends, and the first four fill the
        // four numbers in order. A token that is no number still uses up its place and leaves 0.
        // The result is a failure only if none of the four is a number, which is why "x 5"
        // succeeds and "a b c d 5" fails.
        QTest::newRow("four numbers") << "2 5 0 1" << false << QVector<int>{2, 5, 0, 1};
        QTest::newRow("commas between") << "2, 5,0 ,1" << false << QVector<int>{2, 5, 0, 1};
        QTest::newRow("on several lines") << "2\n5\r\n0\n1\n" << false << QVector<int>{2, 5, 0, 1};
        QTest::newRow("missing numbers are 0") << "7" << false << QVector<int>{7, 0, 0, 0};
        QTest::newRow("minus one") << "-1" << false << QVector<int>{-1, 0, 0, 0};
        QTest::newRow("a word takes its place") << "1 2 x 3" << false << QVector<int>{1, 2, 0, 3};
        QTest::newRow("more than four") << "1 2 3 4 5" << false << QVector<int>{1, 2, 3, 4};
        QTest::newRow("fractions are cut") << "1.9 2.2" << false << QVector<int>{1, 2, 0, 0};
        QTest::newRow("huge numbers saturate") << "1e12 -1e12" << false << QVector<int>{INT_MAX, INT_MIN, 0, 0};
        QTest::newRow("a word first") << "rows 1 2" << false << QVector<int>{0, 1, 2, 0};
        QTest::newRow("only words") << "rows and columns" << true << QVector<int>{0, 0, 0, 0};
        QTest::newRow("empty") << "" << true << QVector<int>{0, 0, 0, 0};
        QTest::newRow("a lone sign is no number") << "- 1" << false << QVector<int>{0, 1, 0, 0};
        QTest::newRow("four numbers, spaces only") << "1 2 3 4" << false << QVector<int>{1, 2, 3, 4};
        QTest::newRow("the word all") << "all" << true << QVector<int>{0, 0, 0, 0};
        QTest::newRow("x then a number") << "x 5" << false << QVector<int>{0, 5, 0, 0};
        QTest::newRow("commas without spaces") << "1,2,3,4" << false << QVector<int>{1, 2, 3, 4};
        // "3-4" is one token and not a range or two numbers, so it leaves 0 and the 2 moves to the
        // third place.
        QTest::newRow("a bad number takes its place") << "1 3-4 2" << false << QVector<int>{1, 0, 2, 0};
        QTest::newRow("only four tokens count") << "a b c d 5" << true << QVector<int>{0, 0, 0, 0};
    }

    void selectionRanges()
    {
        QFETCH(QString, text);
        QFETCH(bool, failed);
        QFETCH(QVector<int>, numbers);
        // -7 appears in no expected row, so an output that GetSelRange leaves unset is noticed,
        // also when it reports failure: the numbers must then be 0.
        QVector<int> read(4, -7);
        QCOMPARE(GetSelRange(text, read[0], read[1], read[2], read[3]), failed);
        QCOMPARE(read, numbers);
    }

    void executeLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("recognised");
        QTest::addColumn<QString>("file");
        QTest::newRow("parenthesised") << "execute(\"a b.txt\")" << true << "a b.txt";
        QTest::newRow("bare string") << "execute \"notes/x\"" << true << "notes/x";
        QTest::newRow("word in other case") << "Execute(\"x\")" << true << "x";
        QTest::newRow("blanks inside") << " execute ( \"x\" ) " << true << "x";
        // The quotes are required and the parentheses are not, but an opened parenthesis must be
        // closed and nothing may follow it. A refused line can then still be treated as a formula.
        QTest::newRow("no quotes") << "execute(x.txt)" << false << "";
        QTest::newRow("missing parenthesis") << "execute(\"x\"" << false << "";
        QTest::newRow("text after it") << "execute(\"x\") + 1" << false << "";
        QTest::newRow("another word") << "executes(\"x\")" << false << "";
        QTest::newRow("a formula") << "c1 = c0" << false << "";
        QTest::newRow("equals before the string") << "execute = \"a\"" << false << "";
        QTest::newRow("capitals and blanks") << "EXECUTE ( \"b c\" )" << true << "b c";
    }

    void executeLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, recognised);
        QFETCH(QString, file);
        QString name;
        QCOMPARE(CheckForExecute(line, name), recognised);
        // Also compared for refused lines: name starts empty and must still be empty, so a line
        // such as execute("x") + 1 may not leave its "x" behind.
        QCOMPARE(name, file);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included here, after the class.
MP_TEST_MAIN(tst_ScriptParser)
#include "tst_scriptparser.moc"
