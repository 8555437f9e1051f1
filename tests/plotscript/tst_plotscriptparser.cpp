/*
 * Feeds plot script commands to the parser as text and checks the return code, the error position
 * and the record the parse leaves behind. Most tests go through parse(), then read the shared
 * record from getScriptParserData(), which the field helpers turn into a map of names and texts
 * for compareFields(). Other tests call the setters directly, with SetUpScript() first where the
 * setter works on the record. That record outlives a single parse, so a test has to start from a
 * command or call that resets the fields it looks at.
 */
#include "shell/FileSettings.h"
#include "core/Accessors.h"
#include "core/ValueLists.h"
#include "plotscript/PlotScriptParser.h"
#include "support/MPTestMain.h"

#include "shell/MessageCatcher.h"
#include "widgets/pickers/LinePickers.h"

#include <QTemporaryDir>
#include <QtTest>
#include <QStringList>

namespace {

// The -2 start values match no expected outcome: the rows use 0 or 1 for the result and -1 or a
// positive number for the position. A parser that left one of them unset would therefore fail the
// comparison.
struct Outcome {
    int result = -2;
    int position = -2;
    QString error;
};

// Runs one command through the lexer and the parser and returns what they report. The fields that
// the command set are not part of the outcome; they stay in the shared record, where the next
// parse can change them.
Outcome parse(const QString &command)
{
    QString text = command;
    Outcome outcome;
    // The lexer is given addresses, not values, so text and outcome must both stay alive until the
    // parse below has returned. The position also arrives through this pointer, which is why
    // nothing assigns it here.
    initPlotScriptLex(&text, &outcome.position, false);
    outcome.result = plotScriptALG_parse();
    outcome.error = getPlotScriptALG_ErrorMsg();
    return outcome;
}

// Numbers of differing types are compared as text made here. Twelve significant digits keep 32-bit
// integers free of exponents, so -2147483648 prints in full, while 2.5 stays "2.5" and a true flag
// becomes "1".
QString num(double value)
{
    return QString::number(value, 'g', 12);
}

// The fields of the parse result by name, as text.
QMap<QString, QString> recordFields(const ScriptParserData &d)
{
    // References are enough, because the map built below holds its own strings and does not depend
    // on the record afterwards.
    const TextFormatRecord &f = d.textFormat;
    const PlotScriptData &s = d.scriptData;
    // The keys are the names used in the expected lists, so renaming one means changing the rows
    // too. Lists are joined with '|', and groups are given only as a count. Plot-wide colours,
    // lengths and thicknesses are read from axis 0.
    return {{"filePath", d.filePath},
            {"delimiter", num(f.delimiter)},
            {"otherDelimiter", num(f.otherDelimiter.unicode())},
            {"linesSkipped", num(f.linesSkipped)},
            {"readTitles", num(f.readTitles)},
            {"titleFormat", f.titleFormat},
            {"dataFormat", f.dataFormat},
            {"numSepChars", num(f.numSepChars)},
            {"loadRow", num(d.loadRow)},
            {"loadColumn", num(d.loadColumn)},
            {"exportScale", num(d.exportScale)},
            {"exportSizeMode", num(d.exportSizeMode)},
            {"exportWidth", num(d.exportWidth)},
            {"exportHeight", num(d.exportHeight)},
            {"exportImageType", num(d.exportImageType)},
            {"exportFlags", num(d.exportFlags)},
            {"jpegQuality", num(d.jpegQuality)},
            {"tiffCompression", num(d.tiffCompression)},
            {"exportPath", d.exportPath},
            {"windowNumber", num(d.windowNumber)},
            {"windowFlags", num(d.windowFlags)},
            {"bubbleScaleType", num(d.bubbleScaleType)},
            {"maxBubbleSize", num(d.maxBubbleSize)},
            {"bubbleFlags", num(d.bubbleFlags)},
            {"histogramFlags", num(d.histogramFlags)},
            {"binCount", num(d.binCount)},
            {"binSize", num(d.binSize)},
            {"binRefValue", num(d.binRefValue)},
            {"binsAdded", num(d.binsAdded)},
            {"binsSubtracted", num(d.binsSubtracted)},
            {"autoPrint", num(s.autoPrint)},
            {"autoSave", num(s.autoSave)},
            {"saveType", num(s.saveType)},
            {"printMode", num(s.printMode)},
            {"templatePlotType", num(s.templatePlotType)},
            {"filePrefix", s.filePrefix},
            {"titles", s.titles.join(QLatin1Char('|'))},
            {"legends", s.legends.join(QLatin1Char('|'))},
            {"groups", num(s.groups.size())},
            {"axis0.axisBits", num(d.axes[0].axisBits)},
            {"axis0.labelBits", num(d.axes[0].labelBits)},
            {"interiorColor", num(d.axes[0].interiorColor)},
            {"backgroundColor", num(d.axes[0].backgroundColor)},
            {"majorInsideLength", num(d.axes[0].majorInsideLength)},
            {"minorOutsideLength", num(d.axes[0].minorOutsideLength)},
            {"tickThickness", num(d.axes[0].tickThickness)},
            {"axisThickness", num(d.axes[0].axisThickness)},
            {"variables.flags", num(d.variables.flags)}};
}

// Does for one axis what recordFields() does for the record. Some break keys differ from their
// members: "shown" is enabled, "breakWidth" is gapWidth and "gapLength" is capLength, so check
// here before adding a row.
QMap<QString, QString> axisFields(const SCPAXIS &a)
{
    const ABreakInfo &b = a.breakInfo;
    return {{"axisBits", num(a.axisBits)},
            {"tickBits", num(a.tickBits)},
            {"labelBits", num(a.labelBits)},
            {"minimum", num(a.minimum)},
            {"maximum", num(a.maximum)},
            {"anchor", num(a.anchor)},
            {"position", num(a.position)},
            {"majorValue", num(a.majorValue)},
            {"minorCount", num(a.minorCount)},
            {"linkFrom", num(a.linkFrom)},
            {"linkTo", num(a.linkTo)},
            {"axisType", num(a.axisType)},
            {"axisColor", num(a.axisColor)},
            {"majorTickColor", num(a.majorTickColor)},
            {"minorTickColor", num(a.minorTickColor)},
            {"majorGridColor", num(a.majorGridColor)},
            {"minorGridColor", num(a.minorGridColor)},
            {"labelEveryNth", num(a.labelEveryNth)},
            {"labelDigits", num(a.labelDigits)},
            {"labelNotation", num(a.labelNotation)},
            {"dateFormat", num(a.dateFormat)},
            {"timeFormat", num(a.timeFormat)},
            {"intervalUnit", num(a.intervalUnit)},
            {"labelPrefix", a.labelPrefix},
            {"labelSuffix", a.labelSuffix},
            {"title", a.title},
            {"shown", num(b.enabled)},
            {"postBreakScale", num(b.postScale)},
            {"gapStyle", num(b.gapStyle)},
            {"postMajorMode", num(b.postMajorMethod)},
            {"postMinorMode", num(b.postMinorMethod)},
            {"postMajorUnit", num(b.postStepUnit)},
            {"omitFrom", num(b.omitFrom)},
            {"omitTo", num(b.omitTo)},
            {"breakPosition", num(b.position)},
            {"breakWidth", num(b.gapWidth)},
            {"gapLength", num(b.capLength)},
            {"postMajorInterval", num(b.postMajorStep)},
            {"postMajorCount", num(b.postMajorIntervals)},
            {"postMinorCount", num(b.postMinorIntervals)}};
}

// Merges the style of a variable and its curve fits into one map, so a key may not occur in both
// halves. The caller has to pass the same index from both lists, or the row mixes two variables.
QMap<QString, QString> variableFields(const SCPVAR &v, const SCPFIT &f)
{
    return {{"setBits", num(v.setBits)},
            {"fillPattern", num(v.fillPattern)},
            {"marker", num(v.marker)},
            {"markerCount", num(v.markerCount)},
            {"color", num(v.color)},
            {"fillColor", num(v.fillColor)},
            {"lineStyle", num(v.lineStyle)},
            {"lineWidth", num(v.lineWidth)},
            {"markerMode", num(v.markerMode)},
            {"markerSize", num(v.markerSize)},
            {"fitLineStyle", num(v.fitLineStyle)},
            {"fitLineWidth", num(v.fitLineWidth)},
            {"fitColor", num(v.fitColor)},
            {"dropXLineStyle", num(v.dropXLineStyle)},
            {"dropYLineWidth", num(v.dropYLineWidth)},
            {"dropYColor", num(v.dropYColor)},
            {"fitBits", num(f.fitBits)},
            {"generalFits", num(f.generalFits)},
            {"polynomialOrder", num(f.polynomialOrder)},
            {"generalParam", num(f.generalParam)},
            {"weight", num(f.weight)}};
}

// Checks only the names listed, so a field that a row leaves out may hold anything, and an empty
// list checks nothing. A failing QVERIFY2 leaves this helper but not the calling test, which is
// marked failed and carries on.
void compareFields(const QMap<QString, QString> &got, const QStringList &expected)
{
    for (const QString &pair : expected) {
        // The text is split at the first '=' only. "labelSuffix= s" gives the name labelSuffix and
        // the value " s" with its space, and "filePath=" asks for an empty value.
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        // The name is checked first because value() returns an empty string for an unknown key.
        // Without this, a mistyped name with an empty expected value would pass.
        QVERIFY2(got.contains(name), qPrintable(name));
        QVERIFY2(got.value(name) == pair.section(QLatin1Char('='), 1),
                 qPrintable(QStringLiteral("%1: got %2").arg(pair, got.value(name))));
    }
}

// "a|b" bits as a number.
QString bits(std::initializer_list<int> list)
{
    // Bit numbers must lie in 0 to 31, since a wider shift of a 32-bit value is undefined. The
    // order in the list does not matter: {0, 6} and {6, 0} both give 1 + 64 = 65.
    quint32 value = 0;
    for (int bit : list)
        value |= 1u << bit;
    // Returned as text so that it can be appended directly to an expected "name=" string.
    return num(value);
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name without that ending.
class tst_PlotScriptParser : public QObject
{
    Q_OBJECT

    MessageCatcher catcher;
    // A shorthand for the list inside catcher. Members are initialised in the order of
    // declaration, so catcher has to stay above it.
    QStringList &messages = catcher.texts;

private slots:
    // Qt Test calls this before each test function and again before each data row, so a count of
    // messages starts from zero for every row.
    void init() { messages.clear(); }

    // Each row: a command, its result, the error position and fields it leaves.
    void commandForms_data()
    {
        // The values streamed into a row must follow the order and types of these columns. That is
        // why a row without field checks still passes an empty QStringList.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("expected");

        // An empty command is valid: the result is 0, and the file path and load row have their
        // start values.
        QTest::newRow("empty") << "" << 0 << -1 << QStringList{"filePath=", "loadRow=0"};
        QTest::newRow("open") << "open file = \"d.qda\"" << 0 << -1 << QStringList{"filePath=d.qda"};

        QTest::newRow("loaddata in full")
            << "loaddata file = \"x.txt\" delimiter comma skip 2 read_titles yes" << 0 << -1
            << QStringList{"filePath=x.txt", "delimiter=4", "linesSkipped=2", "readTitles=1"};
        // Keywords are matched without regard to case; the fields must come out the same as in the
        // row above.
        QTest::newRow("loaddata in capitals")
            << "LOADDATA FILE = \"x.txt\" DELIMITER COMMA SKIP 2 READ_TITLES YES" << 0 << -1
            << QStringList{"filePath=x.txt", "delimiter=4", "linesSkipped=2", "readTitles=1"};
        // Both spellings of the keyword are accepted, and the '=' before a value is optional here,
        // as the rows around this one show.
        QTest::newRow("delimeter spelling") << "loaddata delimeter = space" << 0 << -1 << QStringList{"delimiter=1"};
        // A quoted delimiter is stored as kind 3 together with its first character. From ";x" only
        // the semicolon, character code 59, is kept.
        QTest::newRow("other delimiter") << "loaddata delimiter \";x\"" << 0 << -1
                                         << QStringList{"delimiter=3", "otherDelimiter=59"};
        // An empty string gives character 0 and is no error by itself; the loose semicolon after
        // it is. The position counts the characters up to the end of the offending token: 22 come
        // before the semicolon, so it is 23.
        QTest::newRow("empty delimiter then a semicolon") << "loaddata delimiter \"\" ;" << 1 << 23
                                                          << QStringList{"delimiter=3", "otherDelimiter=0"};
        QTest::newRow("del_number 3") << "loaddata del_number 3" << 0 << -1 << QStringList{"numSepChars=3"};
        // A value out of range fails differently from bad syntax: the result is 1, but the
        // position stays -1 and there is no error text. A caller has to test the result and not
        // the position.
        QTest::newRow("del_number 4") << "loaddata del_number 4" << 1 << -1 << QStringList{};
        QTest::newRow("del_number -1") << "loaddata del_number -1" << 1 << -1 << QStringList{};
        QTest::newRow("position") << "loaddata position = 3 = 7" << 0 << -1 << QStringList{"loadRow=3", "loadColumn=7"};
        // Numbers beyond the int range end at its limits. Converting such a double straight to int
        // is undefined in C++, so the limit has to be applied before the conversion.
        QTest::newRow("huge position saturates") << "loaddata position 1e30 -1e30" << 0 << -1
                                                 << QStringList{"loadRow=2147483647", "loadColumn=-2147483648"};
        QTest::newRow("format strings") << "loaddata title_format \"t\" data_format = \"v v\"" << 0 << -1
                                        << QStringList{"titleFormat=t", "dataFormat=v v"};

        // An automatic width is recorded as bit 6 of the flags, with the width itself at 0.
        QTest::newRow("exportpict x_size = auto")
            << "exportpict x_size = auto" << 0 << -1 << QStringList{"exportFlags=" + bits({6}), "exportWidth=0"};
        // The '=' is optional only between an option and its value. After the start word it is a
        // syntax error at character 12, the '=' itself.
        QTest::newRow("= after the start word") << "exportpict = x_size 2" << 1 << 12 << QStringList{};
        // Here x_size has a number, so bit 6 from the automatic width row is absent from the
        // expected flags, while the other switches each add to them.
        QTest::newRow("exportpict options")
            << "exportpict scale 50 size fix_axis units cm x_size 3 y_size auto file \"p\" type jpeg compression "
               "jpeg_good post_pict yes grayscale yes cmyk yes transparent_background yes hires_pict yes "
               "min_whitespace yes"
            << 0 << -1
            << QStringList{"exportScale=50", "exportSizeMode=1", "exportWidth=3", "exportImageType=6",
                           "jpegQuality=2", "exportPath=p",
                           "exportFlags=" + bits({0, 1, 2, 3, 4, 5, 7, 8, 9})};
        // The resolution is turned into a percentage of 72 dpi: 36 / 72 * 100 = 50.
        QTest::newRow("dpi") << "exportmeta dpi 36" << 0 << -1 << QStringList{"exportScale=50"};
        // Options are tied to their start word. The error is found at the option name, so the
        // position ends there (10 + 1 + 5 = 16) and "yes" is not reached.
        QTest::newRow("hires belongs to exportmeta") << "exportpict hires yes" << 1 << 16 << QStringList{};
        QTest::newRow("hires_pict belongs to exportpict") << "exportmeta hires_pict yes" << 1 << 21 << QStringList{};

        // The folder words need the '=' before them; without it the parser stops at the word.
        // folderWords() covers the accepted form.
        QTest::newRow("directory home without =") << "ref_dir directory home" << 1 << 22 << QStringList{};
        QTest::newRow("directory = a string") << "ref_dir directory = \"/t\"" << 0 << -1 << QStringList{"filePath=/t"};

        QTest::newRow("close_options save no") << "close_options save no window 2 wintype = data" << 0 << -1
                                               << QStringList{"windowFlags=4", "windowNumber=2"};
        // The flags share no bit with the row for save no: 3 is 1 | 2, while that row leaves 4
        // alone.
        QTest::newRow("close_options save yes") << "close_options save = yes wintype plot" << 0 << -1
                                                << QStringList{"windowFlags=3"};
        QTest::newRow("save_window file") << "save_window file \"w.qpc\"" << 0 << -1
                                          << QStringList{"windowFlags=1", "filePath=w.qpc"};
        QTest::newRow("save belongs to close_options") << "save_window save yes" << 1 << 16 << QStringList{};

        QTest::newRow("two start words") << "open open" << 1 << 9 << QStringList{};
        // The path is set although the command fails, because options act as soon as they are read
        // and nothing is rolled back.
        QTest::newRow("trailing text") << "open file \"a\" x" << 1 << 15 << QStringList{"filePath=a"};
        QTest::newRow("a second command") << "open file \"a\" open" << 1 << 18 << QStringList{};
        QTest::newRow("a parenthesis") << "open (file \"a\")" << 1 << 6 << QStringList{};
        QTest::newRow("an unknown word") << "script frobnicate" << 1 << 17 << QStringList{};
        // The whole of "1.2.3" is taken as one bad token, so the position is the end of the text,
        // 22, and not the second point.
        QTest::newRow("a bad number") << "exportpict scale 1.2.3" << 1 << 22 << QStringList{};
        QTest::newRow("a lone minus") << "exportpict scale -" << 1 << 18 << QStringList{};

        QTest::newRow("save_mode gif") << "script save_mode gif" << 0 << -1 << QStringList{"saveType=5"};
        QTest::newRow("save_mode pict") << "script save_mode = pict" << 0 << -1 << QStringList{"saveType=4"};
        QTest::newRow("save_mode pdf") << "script save_mode pdf" << 0 << -1 << QStringList{"saveType=9"};
        QTest::newRow("document statements")
            << "script auto_print yes print_mode layout auto_save true plot_type = double_y prefix \"plot_\""
            << 0 << -1
            << QStringList{"autoPrint=1", "printMode=1", "autoSave=1", "templatePlotType=7", "filePrefix=plot_"};
        // The start word alone resets the script fields, and the template plot type then begins at
        // 1, not 0.
        QTest::newRow("the script start") << "script" << 0 << -1
                                          << QStringList{"templatePlotType=1", "groups=0", "titles=", "saveType=0"};
        // Colours are stored 7 higher than written, so 0 becomes 7, and transparent is stored as
        // -1. Thicknesses count from 1 and end at index 9: 3 gives index 2, and 20 would give 19
        // but is cut to 9.
        QTest::newRow("plot-wide statements")
            << "script interior color transparent background color 0 major tick inside_length 12 minor tick "
               "outside_length 3 tick thickness 3 axis thickness 20 exchange_xy yes"
            << 0 << -1
            << QStringList{"interiorColor=-1", "backgroundColor=7", "majorInsideLength=12", "minorOutsideLength=3",
                           "tickThickness=" + num(mapLineWidthToScale(2)),
                           "axisThickness=" + num(mapLineWidthToScale(9)), "axis0.axisBits=" + bits({12}),
                           "axis0.labelBits=" + bits({12, 13, 14, 17, 18, 20})};
        // Each of the two words sets one bit, in different places: the first on the axis, the
        // second in the flags of the variables.
        QTest::newRow("defaults statements") << "script set_axis_options_defaults set_variable_settings_defaults"
                                             << 0 << -1
                                             << QStringList{"axis0.labelBits=" + bits({25}),
                                                            "variables.flags=" + bits({5})};
        // The size is cut to 300, and the flags hold one bit for each of the two statements, 1 | 2
        // = 3.
        QTest::newRow("bubbles") << "script bubble_scale area max_bubble_size 1000" << 0 << -1
                                 << QStringList{"bubbleScaleType=1", "maxBubbleSize=300", "bubbleFlags=3"};
        QTest::newRow("histogram counts") << "script hist_options bin_count 12 hist_options bin_ref_location edge"
                                          << 0 << -1 << QStringList{"histogramFlags=" + num(3 | 16), "binCount=12"};
        // hist_options takes one option at a time, so the word is repeated for each. The order of
        // the bit list follows no rule, as the bits are only combined.
        QTest::newRow("histogram sizes")
            << "script hist_options bin_size 2.5 hist_options expand_limits yes hist_options bins_added 2 "
               "hist_options bins_subtracted 1 hist_options bin_ref_value 0.5"
            << 0 << -1
            << QStringList{"histogramFlags=" + bits({2, 9, 5, 7, 8, 6}), "binSize=2.5", "binsAdded=2",
                           "binsSubtracted=1", "binRefValue=0.5"};
        // Switching to automatic removes the bits of the fixed size and count set before it, so
        // that bit 1 alone remains.
        QTest::newRow("histogram automatic after fixed")
            << "script hist_options bin_size 2 hist_options bin_size auto hist_options bin_count 5 hist_options "
               "bin_count auto"
            << 0 << -1 << QStringList{"histogramFlags=" + bits({1})};
        // The count ends at 32767, the largest signed 16-bit value, and does not wrap round.
        QTest::newRow("huge bin count saturates") << "script hist_options bin_count 1e9" << 0 << -1
                                                  << QStringList{"binCount=32767"};
    }

    void commandForms()
    {
        QFETCH(QString, command);
        QFETCH(int, result);
        QFETCH(int, position);
        QFETCH(QStringList, expected);
        const Outcome outcome = parse(command);
        QCOMPARE(outcome.result, result);
        QCOMPARE(outcome.position, position);
        // Error text and position go together: the text is empty exactly when the position is
        // negative. This also holds for the out-of-range del_number rows, whose result is still 1.
        QCOMPARE(outcome.error.isEmpty(), position < 0);
        if (position >= 0)
            QCOMPARE(outcome.error, QStringLiteral("syntax error"));
        // The fields are compared after failed commands too, which lets a row state what had been
        // set before the error.
        compareFields(recordFields(getScriptParserData()), expected);
    }

    void folderWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("folder");
        // The expected folders come from the settings of the running program, so no path is fixed
        // in the test.
        const FileSettings &files = GetConstFileSettings();
        QTest::newRow("home") << "home" << files.homeFolder;
        QTest::newRow("documents") << "DOCUMENTS" << files.documentsFolder;
        QTest::newRow("desktop") << "desktop" << files.desktopFolder;
        QTest::newRow("application") << "app_directory" << files.applicationFolder;
    }

    void folderWords()
    {
        QFETCH(QString, word);
        QFETCH(QString, folder);
        // The word is appended without quotes, so that the parser reads it as a keyword; in quotes
        // it would be an ordinary path.
        QCOMPARE(parse(QStringLiteral("ref_dir directory = ") + word).result, 0);
        QCOMPARE(getScriptParserData().filePath, folder);
    }

    // The image options stay from one command to the next until a start
    // word resets them; each parse renews only the file and window fields.
    void whatPersists()
    {
        // The two compression words fill separate fields, so the second does not undo the first.
        // Both are checked again further down.
        QCOMPARE(parse(QStringLiteral("exportpict type png compression jpeg_low compression tiff_zip scale 40")).result,
                 0);
        QCOMPARE(parse(QStringLiteral("open file \"a\"")).result, 0);
        // This is a reference to the live record, so the checks below see the effect of each later
        // parse without fetching it again.
        ScriptParserData &d = getScriptParserData();
        QCOMPARE(d.exportImageType, 8);
        QCOMPARE(d.exportScale, 40);
        // This start word resets the scale to 100 but leaves the image type and both compressions
        // as they were.
        QCOMPARE(parse(QStringLiteral("exportmeta")).result, 0);
        QCOMPARE(d.exportImageType, 8);
        QCOMPARE(d.jpegQuality, 4);
        QCOMPARE(d.tiffCompression, 2);
        QCOMPARE(d.exportScale, 100);
        // Here the image type and the compressions do go back to their start values. For the TIFF
        // compression that value is 3, not 0.
        QCOMPARE(parse(QStringLiteral("exportpict")).result, 0);
        QCOMPARE(d.exportImageType, 0);
        QCOMPARE(d.jpegQuality, 0);
        QCOMPARE(d.tiffCompression, 3);

        // Sets the path, the window number and the flags, so that the next command, which mentions
        // none of them, shows that a new parse renews them.
        QCOMPARE(parse(QStringLiteral("save_window window 3 file \"f\"")).result, 0);
        QCOMPARE(parse(QStringLiteral("exportmeta")).result, 0);
        QVERIFY(d.filePath.isEmpty());
        QCOMPARE(d.windowNumber, 0);
        QCOMPARE(d.windowFlags, 0u);
    }

    void scriptKeepsGoingOnlyUntilAFailure()
    {
        // Options read before the failure have acted already.
        const Outcome outcome = parse(QStringLiteral("script prefix \"p\" auto_save yes bogus"));
        QCOMPARE(outcome.result, 1);
        QCOMPARE(getScriptParserData().scriptData.filePrefix, QStringLiteral("p"));
        QVERIFY(getScriptParserData().scriptData.autoSave);
    }

    // A file statement whose script is not there fails the script; a
    // folder that is not there says so. The tests' reference folder may or
    // may not exist, so both are named here.
    void fileStatementFails_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("no such folder") << false;
        QTest::newRow("no such file") << true;
    }
    void fileStatementFails()
    {
        QFETCH(bool, folderExists);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The directory has just been made and is empty, so "gone" inside it surely does not
        // exist, whatever the machine's own folders look like.
        const QString folder = folderExists ? dir.path() : dir.filePath(QStringLiteral("gone"));
        const QString path = folder + QStringLiteral("/some.qsc");
        const Outcome outcome = parse(QStringLiteral("script file \"%1\" prefix \"q\"").arg(path));
        QCOMPARE(outcome.result, 1);
        // A missing folder gives one message, while a missing file in an existing folder fails
        // silently. The result is 1 in both cases, so only the messages tell them apart.
        QCOMPARE(messages.size(), folderExists ? 0 : 1);
        // first() needs a list that is not empty. The comparison above leaves the test if the
        // message is absent, so this line is not reached then.
        if (!folderExists)
            QVERIFY2(messages.first().contains(folder), qPrintable(messages.first()));
        // The prefix follows the file statement, so it is still empty when the failure stops the
        // parse in time.
        QVERIFY(getScriptParserData().scriptData.filePrefix.isEmpty());
        messages.clear();
        // An empty file name fails like a missing file and is not skipped as if nothing had been
        // asked.
        QCOMPARE(parse(QStringLiteral("script file \"\"")).result, 1);
    }

    void axisStatements_data()
    {
        QTest::addColumn<QString>("statements");
        // The index into the axes of the record: x is 0, y is 1, y2 is 2 and x2 is 3.
        QTest::addColumn<int>("axis");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("limits") << "x axis limits 0 100" << 0
                                << QStringList{"axisBits=1", "minimum=0", "maximum=100"};
        QTest::newRow("automatic limits") << "y axis auto" << 1 << QStringList{"axisBits=2"};
        // Dates become seconds since the start of 1 January 1904, with the month written first.
        // "1/2/1904" is one day later, 86400, and "1/3/1904" is two, 172800.
        QTest::newRow("limits as dates")
            << "x axis limits \"1/2/1904\" \"1/3/1904\"" << 0
            << QStringList{"axisBits=1", "minimum=86400", "maximum=172800"};
        // Setting the maximum to auto replaces its fixed bit, so four statements leave three bits.
        // The number 9 stays in the field, which means that the bits, not the value, tell whether
        // it applies.
        QTest::newRow("limit parts")
            << "x axis limits maximum 9 x axis limits minimum auto x axis limits anchor = 2 x axis limits "
               "maximum auto"
            << 0 << QStringList{"tickBits=" + bits({5, 7, 10}), "maximum=9", "anchor=2"};
        QTest::newRow("log2") << "y2 axis log2" << 2 << QStringList{"axisBits=" + bits({2}), "axisType=3"};
        QTest::newRow("ln") << "y2 axis ln" << 2 << QStringList{"axisType=2"};
        QTest::newRow("title colour reverse display")
            << "x2 axis title \"T\" x2 axis color 3 x2 axis reverse yes x2 axis show_axis no" << 3
            << QStringList{"axisBits=" + bits({6, 8, 11}), "title=T", "axisColor=10",
                           "tickBits=" + bits({19})};
        // The two directions exclude each other: after yes and then no, only one bit is left.
        QTest::newRow("reverse replaced") << "y axis reverse yes y axis reverse no" << 1
                                          << QStringList{"axisBits=" + bits({9})};
        // Offset and fixed position share one number but not one bit. Both bits stay set, while -2
        // from the later statement replaces 5.
        QTest::newRow("positions") << "y axis position offset 5 y axis position at -2" << 1
                                   << QStringList{"axisBits=" + bits({15, 16}), "position=-2"};
        // Unlike the direction, the tick statements do not replace one another: in and out both
        // remain set.
        QTest::newRow("ticks and grids add up")
            << "x axis major tick in x axis major tick out x axis minor tick none x axis major grid gray x axis "
               "minor grid solid"
            << 0 << QStringList{"axisBits=" + bits({17, 18, 24, 25, 29})};
        QTest::newRow("levels is major") << "y axis levels quantity fixed 5" << 1
                                         << QStringList{"tickBits=" + bits({1}), "majorValue=5"};
        // A quantity is a count, so its fraction is dropped and 5.9 gives 5. The interval in the
        // next row keeps its fraction.
        QTest::newRow("major quantity fixed") << "y axis major quantity fixed 5.9" << 1
                                              << QStringList{"tickBits=" + bits({1}), "majorValue=5"};
        QTest::newRow("interval number") << "x axis major interval 2.5" << 0
                                         << QStringList{"tickBits=" + bits({2}), "majorValue=2.5", "labelBits=0"};
        // Text with a unit is split into the number 2 and the unit code 3, and bit 11 of the label
        // bits records that a unit was given.
        QTest::newRow("interval text with a unit")
            << "x axis major interval \"2 days\"" << 0
            << QStringList{"tickBits=" + bits({2}), "majorValue=2", "labelBits=" + bits({11}), "intervalUnit=3"};
        // A clock time is a length in seconds, 1 * 3600 + 30 * 60 = 5400, and sets no unit bit.
        QTest::newRow("interval as a relative time")
            << "x axis levels interval \"1:30:00\"" << 0
            << QStringList{"tickBits=" + bits({2}), "majorValue=5400", "labelBits=0"};
        // Auto after fixed leaves both bits and the old count of 3 in place, in contrast to the
        // limits, where auto replaces the fixed bit.
        QTest::newRow("minor quantity") << "x axis minor quantity fixed 3 x axis minor quantity auto" << 0
                                        << QStringList{"tickBits=" + bits({3, 4}), "minorCount=3"};
        // The stored colour is the number plus 7, held within 0 to 71: 70 would be 77 and becomes
        // 71, -9 would be -2 and becomes 0, and 2 becomes 9.
        QTest::newRow("tick and grid colours")
            << "x axis link minor tick color x axis major tick color 0 x axis minor tick color 70 x axis major "
               "grid color -9 x axis minor grid color 2"
            << 0
            << QStringList{"tickBits=" + bits({11, 12, 16, 13, 14, 18}), "majorTickColor=7", "minorTickColor=71",
                           "majorGridColor=0", "minorGridColor=9"};
        QTest::newRow("grid colour link") << "y axis minor grid color 2 y axis link minor grid color" << 1
                                          << QStringList{"tickBits=" + bits({14, 17})};
        // On the x axis a custom link is accepted but stores nothing, so the parse succeeds and
        // the fields stay 0. The next row shows the same words taking effect on x2.
        QTest::newRow("link custom on x") << "x axis link custom 1 2" << 0
                                          << QStringList{"labelBits=0", "linkFrom=0", "linkTo=0"};
        QTest::newRow("link custom on x2") << "x2 axis link custom 1 2" << 3
                                           << QStringList{"labelBits=" + bits({24}), "linkFrom=1", "linkTo=2"};
        // An axis keeps one kind of link: the bit 24 of the custom link gives way to bit 22.
        QTest::newRow("link kinds replace") << "y2 axis link custom 1 2 y2 axis link show_ticks" << 2
                                            << QStringList{"labelBits=" + bits({22})};
        // The least number of digits depends on the format: general raises 0 to 1, while fixed, in
        // the next row, keeps 0. The upper limit is 16.
        QTest::newRow("label general 0") << "y axis label format general 0" << 1
                                         << QStringList{"tickBits=" + bits({23}), "labelDigits=1"};
        QTest::newRow("label fixed 0") << "y axis label format fixed 0" << 1 << QStringList{"labelDigits=0"};
        QTest::newRow("label fixed 20") << "y axis label format scientific 20" << 1
                                        << QStringList{"tickBits=" + bits({25}), "labelDigits=16"};
        // Format codes count from 1 in a script and from 0 in the record, so date format 1 is
        // stored as 0.
        QTest::newRow("date_format 1 9") << "y axis label date_format 1 9" << 1
                                         << QStringList{"labelBits=" + bits({8}), "dateFormat=0", "labelDigits=4"};
        QTest::newRow("time_format") << "y axis label time_format 30 20" << 1
                                     << QStringList{"labelBits=" + bits({9}), "timeFormat=9", "labelDigits=16"};
        // Values far outside the int range still have to end at the first or last code. The digits
        // are set by both the date and the time statement, so the later one decides and gives 16.
        QTest::newRow("huge format codes") << "y axis label notation -1e300 y axis label date_format 1e300 -1e300 "
                                              "y axis label time_format -1e300 1e300"
                                           << 1
                                           << QStringList{"labelNotation=0", "dateFormat=13", "timeFormat=0",
                                                          "labelDigits=16"};
        // A step of 0 would label nothing, so it is raised to 1.
        QTest::newRow("placement") << "x axis label placement every_nth 0" << 0
                                   << QStringList{"tickBits=" + bits({21}), "labelEveryNth=1"};
        QTest::newRow("notation") << "x axis label notation 9" << 0
                                  << QStringList{"tickBits=" + bits({27}), "labelNotation=4"};
        QTest::newRow("label switches")
            << "x axis label show_trailing_zeros no x axis label show_thousands yes x axis label short_date no "
               "x axis label set_suffix \" s\""
            << 0
            << QStringList{"tickBits=" + bits({29, 30}), "labelBits=" + bits({5, 2, 7}), "labelSuffix= s"};
        QTest::newRow("prefix") << "x axis label show_prefix no x axis label set_prefix \"$\"" << 0
                                << QStringList{"labelBits=" + bits({0, 6}), "labelPrefix=$"};
        // The width is cut to 400 and the position raised to 0. Neither statement shows the break;
        // that takes show_break, as in the next row.
        QTest::newRow("break width and position")
            << "x axis break width 1000 x axis break position -5" << 0
            << QStringList{"breakWidth=400", "breakPosition=0", "labelBits=0", "shown=0"};
        // The ends of the omitted range are read independently, so a plain number and a date can
        // be mixed. The gap length loses its fraction, 7.8 becoming 7.
        QTest::newRow("break shown") << "x axis break show_break yes x axis break gap_style curved x axis break "
                                        "gap_length 7.8 x axis break omit 2 \"1/2/1904\""
                                     << 0
                                     << QStringList{"labelBits=" + bits({10}), "shown=1", "gapStyle=3",
                                                    "gapLength=7", "omitFrom=2", "omitTo=86400"};
        QTest::newRow("post break")
            << "y axis break post_break interval log2 y axis break post_break major fixed 0 y axis break "
               "post_break minor fixed 4"
            << 1
            << QStringList{"postBreakScale=4", "postMajorMode=0", "postMajorCount=1", "postMinorMode=0",
                           "postMinorCount=4"};
        // The unit code is the same as for the interval of the axis, but here no label bit marks
        // it, so labelBits stays 0.
        QTest::newRow("post break interval text")
            << "y axis break post_break major interval \"3 days\"" << 1
            << QStringList{"postMajorMode=2", "postMajorInterval=3", "postMajorUnit=3", "labelBits=0"};
        // One harmless statement brings out the defaults. Several of them are not 0, so an axis
        // cannot be reset by zeroing its fields.
        QTest::newRow("break defaults") << "y axis linear" << 1
                                        << QStringList{"breakWidth=20", "gapLength=10", "postMajorMode=1",
                                                       "postMinorMode=1", "postMajorCount=1", "postMinorCount=1",
                                                       "labelDigits=7", "labelEveryNth=1", "majorValue=1"};
    }

    void axisStatements()
    {
        QFETCH(QString, statements);
        QFETCH(int, axis);
        QFETCH(QStringList, expected);
        // The start word resets the axes, so a row does not see what the row before it left.
        const Outcome outcome = parse(QStringLiteral("script ") + statements);
        QCOMPARE(outcome.result, 0);
        compareFields(axisFields(getScriptParserData().axes[axis]), expected);
    }

    void variableStatements_data()
    {
        QTest::addColumn<QString>("statements");
        // The numbers as written in a script, counted from 1; variableStatements() subtracts 1 to
        // index the lists.
        QTest::addColumn<QList<int>>("variables");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("range 3 to 5") << "variable 3 to 5 color 2" << QList<int>{3, 4, 5}
                                      << QStringList{"color=9", "setBits=" + bits({3})};
        // The neighbours on both sides of the range must keep their start values, which catches a
        // range that is one too wide.
        QTest::newRow("outside the range") << "variable 3 to 5 color 2" << QList<int>{2, 6}
                                           << QStringList{"color=0", "setBits=0"};
        QTest::newRow("range 4 to 4") << "variable 4 to 4 color 2" << QList<int>{4} << QStringList{"color=9"};
        // Variable 7 is set on its own between two ranges. It keeps only its own width, 2 stored
        // as 1, and takes nothing from the range before it or the one after it.
        QTest::newRow("range kept across a single number")
            << "variable 1 to 3 line_width 4 variable 7 line_width 2 variable 2 to 2 marker_type 1" << QList<int>{7}
            << QStringList{"lineWidth=1", "setBits=" + bits({5})};
        QTest::newRow("range kept, first part") << "variable 1 to 3 line_width 4 variable 7 line_width 2"
                                                << QList<int>{1, 3} << QStringList{"lineWidth=3"};
        // Variable numbers end at 99, so 150 changes the last variable. The listed marker sizes
        // end as well, and 20 gives the largest, 30.
        QTest::newRow("variable 150") << "variable 150 marker_size 20" << QList<int>{99}
                                      << QStringList{"markerSize=30", "setBits=" + bits({7})};
        QTest::newRow("huge marker number") << "variable 3 marker_type -1e300 variable 4 marker_type 1e300"
                                            << QList<int>{3} << QStringList{"marker=0", "setBits=" + bits({1})};
        QTest::newRow("variable 0") << "variable 0 marker_size 1" << QList<int>{1} << QStringList{"markerSize=0"};
        QTest::newRow("custom marker size") << "variable 2 marker_size custom 44" << QList<int>{2}
                                            << QStringList{"markerSize=44"};
        // The step is stored one higher than written, 3 as 4, and the mode and the count each have
        // a bit.
        QTest::newRow("every_nth") << "variable 2 show_markers every_nth 3" << QList<int>{2}
                                   << QStringList{"markerMode=4", "markerCount=4", "setBits=" + bits({2, 6})};
        // Without custom the number chooses from a list and is no amount: 11 stands for 50
        // markers. With custom, in the next row, the number itself is used and raised to at least
        // 1.
        QTest::newRow("fixed markers") << "variable 2 show_markers fixed 11" << QList<int>{2}
                                       << QStringList{"markerMode=1", "markerCount=50"};
        QTest::newRow("custom fixed markers") << "variable 2 show_markers fixed custom 0" << QList<int>{2}
                                              << QStringList{"markerMode=1", "markerCount=1"};
        QTest::newRow("percentage") << "variable 2 show_markers percentage 4" << QList<int>{2}
                                    << QStringList{"markerMode=3", "markerCount=50"};
        // No count is given, so only bit 6 for the mode is set and not bit 2 for the count.
        QTest::newRow("no markers") << "variable 2 show_markers none" << QList<int>{2}
                                    << QStringList{"markerMode=0", "setBits=" + bits({6})};
        QTest::newRow("drop line colour 0") << "variable 1 drop_line y color 0" << QList<int>{1}
                                            << QStringList{"dropYColor=7", "setBits=" + bits({16})};
        QTest::newRow("drop line styles") << "variable 1 drop_line x line_style none variable 1 drop_line y "
                                             "line_width 30"
                                          << QList<int>{1}
                                          << QStringList{"dropXLineStyle=" + num(LineStyleCombo::mapIndexToStyle(10)),
                                                         "dropYLineWidth=9", "setBits=" + bits({11, 15})};
        // Each number is moved to its stored range: pattern 30 is cut to 23, style 1 becomes index
        // 0, and colour 1 becomes 8. A line colour of -1 is an ordinary number here and gives 6,
        // not transparent.
        QTest::newRow("fill and lines") << "variable 5 fill_pattern 30 variable 5 line_style 1 variable 5 "
                                           "line_color -1 variable 5 fill_color 1"
                                        << QList<int>{5}
                                        << QStringList{"fillPattern=23", "lineStyle=0", "color=6", "fillColor=8",
                                                       "setBits=" + bits({0, 4, 3, 17})};
        QTest::newRow("curve fit styles")
            << "variable 1 curve_fit line_width 0 variable 1 curve_fit color 1 variable 1 curve_fit line_style none"
            << QList<int>{1}
            << QStringList{"fitLineWidth=0", "fitColor=8", "fitLineStyle=" + num(LineStyleCombo::mapIndexToStyle(10)),
                           "setBits=" + bits({8, 9, 10})};
        // The general fit n is bit n - 1, held within 0 to 29. So 31 gives bit 29 and 0 gives bit
        // 0; the list of general fits is separate from fitBits.
        QTest::newRow("general 31") << "add_fit 2 general 31" << QList<int>{2}
                                    << QStringList{"generalFits=" + bits({29}), "fitBits=0", "generalParam=0"};
        QTest::newRow("general 0") << "add_fit 2 general 0" << QList<int>{2} << QStringList{"generalFits=1"};
        // Fit 3 is bit 2, which has the value 4. The second number is the parameter, and bit 9 of
        // fitBits records that one was given.
        QTest::newRow("general with a parameter") << "add_fit 2 general 3 5" << QList<int>{2}
                                                  << QStringList{"generalFits=4", "fitBits=" + bits({9}),
                                                                 "generalParam=5"};
        QTest::newRow("polynomial 12") << "add_fit 2 polynomial 12" << QList<int>{2}
                                       << QStringList{"fitBits=" + bits({1}), "polynomialOrder=9"};
        QTest::newRow("weighted 150") << "add_fit 2 weighted 150" << QList<int>{2}
                                      << QStringList{"fitBits=" + bits({6}), "weight=100"};
        // Fits add up for a variable, whether they come from a range or from a single number, and
        // none of these replaces an earlier one.
        QTest::newRow("fits accumulate")
            << "add_fit 1 to 2 linear add_fit 1 to 2 log add_fit 2 power add_fit 2 exp add_fit 2 smooth add_fit 2 "
               "cubic_spline add_fit 2 interpolate"
            << QList<int>{2} << QStringList{"fitBits=" + bits({0, 3, 4, 2, 5, 7, 8})};
        QTest::newRow("fit range") << "add_fit 1 to 2 linear add_fit 1 to 2 log" << QList<int>{1}
                                   << QStringList{"fitBits=" + bits({0, 3})};
    }

    void variableStatements()
    {
        QFETCH(QString, statements);
        QFETCH(QList<int>, variables);
        QFETCH(QStringList, expected);
        QCOMPARE(parse(QStringLiteral("script ") + statements).result, 0);
        const ScriptParserData &d = getScriptParserData();
        for (int n : variables)
            compareFields(variableFields(d.variables.vars[n - 1], d.curveFits.fits[n - 1]), expected);
    }

    void colourLinks_data()
    {
        QTest::addColumn<QString>("statements");
        QTest::addColumn<uint>("flags");
        QTest::newRow("fit link no") << "variable curve_fit link_variable_color no" << 2u;
        // Each statement adds its own bit, 8 | 1 = 9. In the row after this one, yes replaces the
        // no of the same link, so 4 remains alone.
        QTest::newRow("fit link yes then drop link no")
            << "variable curve_fit link_variable_color yes variable drop_line link_variable_color no" << 9u;
        QTest::newRow("drop link replaced")
            << "variable drop_line link_variable_color no variable drop_line link_variable_color = yes" << 4u;
    }

    void colourLinks()
    {
        QFETCH(QString, statements);
        QFETCH(uint, flags);
        QCOMPARE(parse(QStringLiteral("script ") + statements).result, 0);
        // The whole flag word is compared, so a stray bit from another setting would fail the row
        // as well.
        QCOMPARE(getScriptParserData().variables.flags, flags);
    }

    // The setter returns the variable number when the two ends are equal and -1 when they form a
    // range. The stored ends are -1 when no range is active.
    void rangeValues_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("5 and 5") << 5 << 5 << 5 << -1 << -1;
        // The ends may come in either order and are stored with the lower one first.
        QTest::newRow("7 and 3") << 7 << 3 << -1 << 3 << 7;
        // A range may reach 100, although the highest variable is 99; variableNumbersClamp() shows
        // what happens with the extra number.
        QTest::newRow("0 and 150") << 0 << 150 << -1 << 1 << 100;
        // Both ends are cut to 100 and are then equal, so this counts as a single variable and not
        // as a range.
        QTest::newRow("both above") << 200 << 300 << 100 << -1 << -1;
    }

    void rangeValues()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, result);
        QFETCH(int, from);
        QFETCH(int, to);
        SetUpScript();
        QCOMPARE(SetScriptSetRangeValues(first, last), result);
        QCOMPARE(scriptParserState().rangeFirst, from);
        QCOMPARE(scriptParserState().rangeLast, to);
    }

    // The clamps of the setters, called directly.
    void setterClamps_data()
    {
        // The part number selects what is set: 7 the colour, 2 a listed marker size, 3 a marker
        // size as given, 4 the fill pattern, 5 the line style, 6 the line width, and 10, 12 and 13
        // the marker count.
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("stored");
        QTest::newRow("colour 0") << 7 << 0 << "color" << 7;
        // The last colour that fits: 64 + 7 = 71. The next row, 1000, must end at the same value,
        // and -7 is the matching lower end at 0.
        QTest::newRow("colour 64") << 7 << 64 << "color" << 71;
        QTest::newRow("colour 1000") << 7 << 1000 << "color" << 71;
        QTest::newRow("colour -7") << 7 << -7 << "color" << 0;
        QTest::newRow("colour -100") << 7 << -100 << "color" << 0;
        QTest::newRow("marker size 1") << 2 << 1 << "markerSize" << 0;
        QTest::newRow("marker size 13") << 2 << 13 << "markerSize" << 30;
        QTest::newRow("marker size -4") << 2 << -4 << "markerSize" << 0;
        QTest::newRow("custom size -4") << 3 << -4 << "markerSize" << 0;
        QTest::newRow("fixed count 11") << 10 << 11 << "markerCount" << 50;
        QTest::newRow("fixed count 0") << 10 << 0 << "markerCount" << 2;
        QTest::newRow("percentage 99") << 12 << 99 << "markerCount" << 5000;
        QTest::newRow("step 0") << 13 << 0 << "markerCount" << 2;
        QTest::newRow("line width 0") << 6 << 0 << "lineWidth" << 0;
        // Widths count from 1: 11 would give 10 and is cut to 9. A width of 0 stays at index 0
        // instead of becoming -1.
        QTest::newRow("line width 11") << 6 << 11 << "lineWidth" << 9;
        QTest::newRow("fill pattern 0") << 4 << 0 << "fillPattern" << 0;
        // The limit is on the index, before it is mapped to a style: 99 becomes index 10, the one
        // the word none gives in the statement tests.
        QTest::newRow("line style 99") << 5 << 99 << "lineStyle" << LineStyleCombo::mapIndexToStyle(10);
    }

    void setterClamps()
    {
        QFETCH(int, part);
        QFETCH(int, value);
        QFETCH(QString, field);
        QFETCH(int, stored);
        SetUpScript();
        SetScriptVariablePartLocal(4, part, value);
        const ScriptParserData &d = getScriptParserData();
        // Variable 4 is at index 3. The expected number goes through num() as well, because the
        // fields are held as text.
        QCOMPARE(variableFields(d.variables.vars[3], d.curveFits.fits[3]).value(field), num(stored));
    }

    void variableNumbersClamp()
    {
        SetUpScript();
        // Colours 1 and 2 mark the two calls: 100 ends at variable 99, index 98, with 1 + 7 = 8,
        // and -3 ends at variable 1, index 0, with 2 + 7 = 9.
        SetScriptVariablePartLocal(100, 7, 1);
        SetScriptVariablePartLocal(-3, 7, 2);
        // Parts 0 and 24 name nothing that can be set, so both calls must leave the bits of
        // variable 5 at 0.
        SetScriptVariablePartLocal(5, 24, 2);
        SetScriptVariablePartLocal(5, 0, 2);
        const ScriptParserData &d = getScriptParserData();
        QCOMPARE(d.variables.vars[98].color, qint16(8));
        QCOMPARE(d.variables.vars[0].color, qint16(9));
        QCOMPARE(d.variables.vars[4].setBits, 0u);
        // A range applies to variable 99 for 100.
        SetScriptSetRangeValues(98, 100);
        // A variable number of -1 stands for the active range, so this one call sets the width for
        // variables 98 and 99. Width 3 is stored as 2.
        SetScriptVariablePart(-1, 6, 3);
        QCOMPARE(d.variables.vars[97].lineWidth, qint16(2));
        QCOMPARE(d.variables.vars[98].lineWidth, qint16(2));
        QCOMPARE(d.variables.vars[96].lineWidth, qint16(0));
        // Without an active range -1 does nothing.
        SetScriptSetRangeValues(3, 3);
        SetScriptVariablePart(-1, 6, 5);
        // Width 5 would be stored as 4, a value used nowhere else in this test, so finding it in
        // any variable would show that the call had acted.
        for (const SCPVAR &v : d.variables.vars)
            QVERIFY(v.lineWidth != 4);
    }

    void plotWideColours()
    {
        SetUpScript();
        // For the plot-wide colours -1 means transparent and is stored unchanged. The next call
        // uses -8 because -8 + 7 is -1 as well; it has to end at 0 and must not turn into
        // transparent.
        SetScriptAllParts(1, -1);
        SetScriptAllParts(2, -8);
        // Part 10 is outside the plot-wide parts, so it must add no bit to the two checked below.
        SetScriptAllParts(10, 3);
        const SCPAXIS &a = getScriptParserData().axes[0];
        QCOMPARE(a.interiorColor, qint16(-1));
        QCOMPARE(a.backgroundColor, qint16(0));
        QCOMPARE(a.labelBits, quint32(bits({12, 13}).toUInt()));
    }

    void dpiScale_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("scale");
        QTest::newRow("72") << 72.0 << 100;
        // 0.36 / 72 * 100 is exactly half a percent and rounds up to 1. The negative half in the
        // next row also goes up, to 0, so the rule is not to round away from zero; -0.37 gives
        // about -0.51 and rounds to -1.
        QTest::newRow("half up") << 0.36 << 1;
        QTest::newRow("negative half") << -0.36 << 0;
        QTest::newRow("negative") << -0.37 << -1;
        // The scale is held to the signed 16-bit range, so a huge resolution ends at 32767 and
        // does not wrap.
        QTest::newRow("huge") << 1e12 << 32767;
        QTest::newRow("huge negative") << -1e12 << -32768;
    }

    void dpiScale()
    {
        QFETCH(double, dpi);
        QFETCH(int, scale);
        QCOMPARE(int(DPItoScale(dpi)), scale);
    }

    void saveTypes_data()
    {
        QTest::addColumn<int>("fileType");
        QTest::addColumn<int>("saveType");
        // Indexed by file type, so the order matters: type 4 gives 2, and types 2, 3 and 7 all
        // give 4. The loop bound has to match the number of entries.
        const int expected[] = {0, 1, 4, 4, 2, 5, 3, 4, 5, 8, 9, 9};
        for (int i = 0; i < 12; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i << expected[i];
        // Numbers just outside the table on either side give 0.
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("12") << 12 << 0;
    }

    void saveTypes()
    {
        QFETCH(int, fileType);
        QFETCH(int, saveType);
        QCOMPARE(SetScriptSaveType(fileType), saveType);
    }

    void resetAxisVarFitsKeepsTheRest()
    {
        // The export options are set by a command of their own, since they are not part of a
        // script. The script parsed next does not reset them, so they are still there to be
        // checked.
        QCOMPARE(parse(QStringLiteral("exportpict scale 30 file \"e\" type png")).result, 0);
        QCOMPARE(parse(QStringLiteral("script prefix \"p\" x axis log y axis title \"t\" variable 2 color 3 "
                                      "add_fit 2 linear bubble_scale area hist_options bin_count 3 "
                                      "begin_group x 1 y 2 end_group"))
                     .result,
                 0);
        ScriptParserData &d = getScriptParserData();
        // Drops what belongs to axes, variables, fits, bubbles and histogram, and keeps the
        // document settings, the groups and the export options.
        d.resetAxisVarFits();
        QCOMPARE(d.scriptData.filePrefix, QStringLiteral("p"));
        QCOMPARE(d.scriptData.groups.size(), 1);
        QCOMPARE(d.exportScale, 30);
        QCOMPARE(d.exportPath, QStringLiteral("e"));
        QCOMPARE(d.exportImageType, 8);
        QCOMPARE(d.axes[0].axisBits, 0u);
        QVERIFY(d.axes[1].title.isEmpty());
        QCOMPARE(d.variables.vars[1].setBits, 0u);
        // The lists go back to default entries but keep their length of 99. Code that indexes them
        // by variable number relies on that.
        QCOMPARE(d.variables.vars.size(), 99);
        QCOMPARE(d.curveFits.fits[1].fitBits, 0u);
        QCOMPARE(d.curveFits.fits.size(), 99);
        QCOMPARE(d.bubbleFlags, 0u);
        QCOMPARE(d.histogramFlags, 0u);
        // The default bin count is 20, so this shows a return to the defaults and not a clearing
        // to 0.
        QCOMPARE(int(d.binCount), 20);
    }

    void copyingTheRecord()
    {
        QCOMPARE(parse(QStringLiteral("script x axis title \"a\" variable 3 color 1 begin_group x 1 y 2 "
                                      "end_group")).result,
                 0);
        // Taken by value on purpose: a reference would follow the live record, which the next
        // parse resets.
        const ScriptParserData copy = getScriptParserData();
        QCOMPARE(parse(QStringLiteral("script")).result, 0);
        QVERIFY(getScriptParserData().axes[0].title.isEmpty());
        // Puts the saved record back in place of the reset one. The title, a variable and the
        // group are then checked, so the lists inside must have been copied too.
        setScriptParserData(copy);
        const ScriptParserData &d = getScriptParserData();
        QCOMPARE(d.axes[0].title, QStringLiteral("a"));
        QCOMPARE(d.variables.vars[2].color, qint16(8));
        QCOMPARE(d.scriptData.groups.size(), 1);
    }

    // A long script parses in a flat stack.
    void longScript()
    {
        // With 100000 statements, a parser whose stack grew by an entry for each one would run out
        // of room or need a great deal of memory.
        QString text = QStringLiteral("script");
        for (int i = 0; i < 100000; ++i)
            text += QStringLiteral(" x axis linear");
        // Placed last so that its value proves the parser reached the end of the text and did not
        // stop early with a good result.
        text += QStringLiteral(" prefix \"end\"");
        QCOMPARE(parse(text).result, 0);
        QCOMPARE(getScriptParserData().scriptData.filePrefix, QStringLiteral("end"));
    }
};

// The class uses Q_OBJECT in a source file and not in a header, so the moc output has to be
// included after it for the program to link.
MP_TEST_MAIN(tst_PlotScriptParser)
#include "tst_plotscriptparser.moc"
