/*
 * Checks the plot script lexer token by token, without the parser: keywords, numbers, strings,
 * stray characters, the end of the text and the error report. A test hands a string to
 * initPlotScriptLex and then calls plotScriptALG_lex repeatedly. Each call returns a token code,
 * with a number or keyword value in plotScriptALG_lval and string text in plotScriptLastString.
 * That state is shared, so it must be read before the next token is fetched. The helper lexAll
 * does this for a whole text and turns it into a list that a table row can state. GetDSelRange,
 * which reads an optional title clause and up to four numbers, is checked as well.
 */
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "plotscript/PlotScriptParser.h"
#include "support/MPTestMain.h"

#include <QtTest>
#include <QStringList>
#include <QVector>

namespace {

// Every keyword of the language with its token code and value.
struct KeywordRow {
    const char *word;
    // Several words may share a code. They are synonyms when the value is the same too, as with
    // "bitmap" and "bmp", and otherwise choices of one class, as with "pdf" and "png".
    int code;
    // Compared with the lexer's value where hasValue() accepts the code. For other codes it is 0,
    // and the lexer must report 0 as well.
    int value;
};

// The spellings "delimeter" and "delimiter" are both keywords and give the same token, so scripts
// may use either.
const KeywordRow keywordRows[] = {
    {"x", 261, 0},
    {"y", 262, 0},
    {"y2", 263, 0},
    {"x2", 264, 0},
    {"false", 267, 0},
    {"no", 267, 0},
    {"true", 267, 1},
    {"yes", 267, 1},
    {"to", 269, 0},
    {"at", 270, 0},
    {"prefix", 271, 0},
    {"script", 272, 0},
    {"file", 273, 0},
    {"auto_print", 274, 0},
    {"print_mode", 275, 0},
    {"layout", 276, 1},
    {"show_page", 276, 1},
    {"single", 276, 0},
    {"auto_save", 277, 0},
    {"save_mode", 278, 0},
    {"bitmap", 279, 4},
    {"bmp", 279, 4},
    {"gif", 279, 5},
    {"jpeg", 279, 6},
    {"macpaint", 279, 3},
    {"metafile", 279, 10},
    {"pdf", 279, 11},
    {"pict", 279, 2},
    {"png", 279, 8},
    {"svg", 279, 9},
    {"tiff", 279, 7},
    {"with_data", 279, 0},
    {"without_data", 279, 1},
    {"plot_type", 280, 0},
    {"bar", 281, 14},
    {"box", 281, 4},
    {"bubble", 281, 29},
    {"column", 281, 10},
    {"dot", 281, 24},
    {"double_x", 281, 18},
    {"double_xy", 281, 19},
    {"double_y", 281, 7},
    {"double_ybar", 281, 23},
    {"double_ycolumn", 281, 22},
    {"fill", 281, 28},
    {"floating_bar", 281, 27},
    {"floating_column", 281, 26},
    {"hilo", 281, 17},
    {"histogram", 281, 3},
    {"line", 281, 1},
    {"percentile", 281, 12},
    {"pie", 281, 6},
    {"polar", 281, 8},
    {"probability", 281, 5},
    {"scatter", 281, 2},
    {"stack_bar", 281, 15},
    {"stack_column", 281, 9},
    {"step", 281, 20},
    {"summary_column", 281, 25},
    {"xy_probability", 281, 13},
    {"begin_group", 282, 0},
    {"end_group", 283, 0},
    {"title", 284, 0},
    {"legend", 285, 0},
    {"window", 286, 0},
    {"axis", 287, 0},
    {"limits", 288, 0},
    {"auto", 289, 0},
    {"linear", 290, 0},
    {"log", 291, 0},
    {"ln", 292, 0},
    {"log2", 293, 0},
    {"reverse", 294, 0},
    {"show_axis", 295, 0},
    {"exchange_xy", 296, 0},
    {"position", 297, 0},
    {"offset", 298, 0},
    {"default", 299, 0},
    {"interior", 300, 0},
    {"background", 301, 0},
    {"inside_length", 302, 0},
    {"outside_length", 303, 0},
    {"thickness", 304, 0},
    {"transparent", 305, 0},
    {"transparent_background", 305, 0},
    {"major", 306, 0},
    {"minor", 307, 0},
    {"tick", 308, 0},
    {"grid", 309, 0},
    {"quantity", 310, 0},
    {"in", 311, 0},
    {"out", 312, 0},
    {"both", 313, 0},
    {"none", 314, 0},
    {"gray", 315, 0},
    {"solid", 316, 0},
    {"fixed", 317, 0},
    {"interval", 318, 0},
    {"maximum", 319, 0},
    {"minimum", 320, 0},
    {"anchor", 321, 0},
    {"link", 322, 0},
    {"color", 323, 0},
    {"custom", 324, 0},
    {"no_ticks_labels", 325, 0},
    {"show_ticks", 326, 0},
    {"show_ticks_labels", 327, 0},
    {"label", 328, 0},
    {"placement", 329, 0},
    {"every_nth", 330, 0},
    {"line_color", 331, 0},
    {"fill_color", 332, 0},
    {"format", 333, 0},
    {"general", 334, 0},
    {"scientific", 335, 0},
    {"engineering", 336, 0},
    {"date_format", 337, 0},
    {"time_format", 338, 0},
    {"notation", 339, 0},
    {"show_trailing_zeros", 340, 0},
    {"show_thousands", 341, 0},
    {"show_prefix", 342, 0},
    {"show_suffix", 343, 0},
    {"set_prefix", 344, 0},
    {"set_suffix", 345, 0},
    {"short_date", 346, 0},
    {"break", 347, 0},
    {"show_break", 348, 0},
    {"omit", 349, 0},
    {"width", 350, 0},
    {"gap_style", 351, 0},
    {"gap_length", 352, 0},
    {"post_break", 353, 0},
    {"plain", 354, 0},
    {"flat", 355, 0},
    {"slant", 356, 0},
    {"curved", 357, 0},
    {"variable", 358, 0},
    {"marker_type", 359, 0},
    {"marker_size", 360, 0},
    {"show_markers", 361, 0},
    {"fill_pattern", 362, 0},
    {"line_style", 363, 0},
    {"line_width", 364, 0},
    {"all", 365, 0},
    {"percentage", 366, 0},
    {"curve_fit", 367, 0},
    {"link_variable_color", 368, 0},
    {"drop_line", 369, 0},
    {"set_axis_options_defaults", 370, 0},
    {"set_variable_settings_defaults", 371, 0},
    {"add_fit", 372, 0},
    {"power", 373, 0},
    {"exp", 374, 0},
    {"smooth", 375, 0},
    {"cubic_spline", 376, 0},
    {"interpolate", 377, 0},
    {"polynomial", 378, 0},
    {"weighted", 379, 0},
    {"bubble_scale", 380, 0},
    {"diameter", 381, 0},
    {"area", 382, 0},
    {"levels", 383, 0},
    {"max_bubble_size", 384, 0},
    {"hist_options", 385, 0},
    {"bin_size", 386, 0},
    {"bin_count", 387, 0},
    {"bin_ref_value", 388, 0},
    {"bin_ref_location", 389, 0},
    {"middle", 390, 0},
    {"edge", 391, 0},
    {"expand_limits", 392, 0},
    {"bins_added", 393, 0},
    {"bins_subtracted", 394, 0},
    {"exportpict", 395, 0},
    {"scale", 396, 0},
    {"post_pict", 397, 0},
    {"hires_pict", 398, 0},
    {"type", 399, 0},
    {"dpi", 400, 0},
    {"size", 401, 0},
    {"fix_axis", 402, 1},
    {"fix_frame", 402, 2},
    {"same_as_plot", 402, 0},
    {"x_size", 403, 0},
    {"y_size", 404, 0},
    {"units", 405, 0},
    {"centimeter", 406, 1},
    {"cm", 406, 1},
    {"inch", 406, 0},
    {"exportmeta", 407, 0},
    {"hires", 408, 0},
    {"min_whitespace", 409, 0},
    {"grayscale", 410, 0},
    {"cmyk", 411, 0},
    {"compression", 412, 0},
    {"jpeg_average", 413, 3},
    {"jpeg_good", 413, 2},
    {"jpeg_high", 413, 1},
    {"jpeg_low", 413, 4},
    {"jpeg_superb", 413, 0},
    {"tiff_lzw", 414, 3},
    {"tiff_none", 414, 0},
    {"tiff_packbits", 414, 1},
    {"tiff_zip", 414, 2},
    {"close_options", 415, 0},
    {"save", 416, 0},
    {"plot", 417, 0},
    {"data", 418, 0},
    {"wintype", 419, 0},
    {"save_window", 420, 0},
    {"ref_dir", 421, 0},
    {"directory", 422, 0},
    {"home", 423, 0},
    {"desktop", 424, 0},
    {"documents", 425, 0},
    {"app_directory", 426, 0},
    {"loaddata", 427, 0},
    {"open", 428, 0},
    {"delimeter", 429, 0},
    {"delimiter", 429, 0},
    {"comma", 430, 4},
    {"space", 430, 1},
    {"special", 430, 2},
    {"tab", 430, 0},
    {"del_number", 431, 0},
    {"skip", 432, 0},
    {"read_titles", 433, 0},
    {"title_format", 434, 0},
    {"data_format", 435, 0},
    {"execute", 436, 0},
};

// Token codes with a value: the value classes and numbers.
bool hasValue(int code)
{
    // This list steers both lexAll() and keywords(). If a new code carries values but is not
    // added, lexAll() leaves the value out and keywords() expects 0, which fails for a value other
    // than 0.
    switch (code) {
    case 265:
    case 267:
    case 276:
    case 279:
    case 281:
    case 305:
    case 402:
    case 406:
    case 413:
    case 414:
    case 429:
    case 430: return true;
    default: return false;
    }
}

// The tokens of a text as "code", "code:value" for valued tokens and
// "code'text'" for strings, up to the first 0 (which is listed).
QStringList lexAll(QString text)
{
    // The text is taken by value, so this function owns the string that the lexer reads while the
    // loop runs.
    int position = 0;
    initPlotScriptLex(&text, &position, false);
    QStringList tokens;
    // The limit ends the loop even if the lexer never returns 0. The list then lacks its final "0"
    // and the comparison fails instead of hanging.
    for (int guard = 0; guard < 1000; ++guard) {
        // Set anew before each token, so a valued token whose value was not written shows up as
        // -12345 instead of repeating the one before.
        plotScriptALG_lval = -12345;
        const int code = plotScriptALG_lex();
        QString entry = QString::number(code);
        // Numbers are printed with the default six significant digits, so 1.5e-3 appears as
        // "265:0.0015" and a keyword such as pdf as "279:11".
        if (hasValue(code))
            entry += QLatin1Char(':') + QString::number(plotScriptALG_lval);
        else if (code == 266)
            entry += QLatin1Char('\'') + plotScriptLastString() + QLatin1Char('\'');
        tokens << entry;
        // The 0 is added to the list before the loop stops, so a row can check that the end code
        // 258 comes first.
        if (code == 0)
            break;
    }
    return tokens;
}

// Restores the number settings a test changed.
class NumberSettingsGuard
{
public:
    // The settings are global and must be copied before the test changes them, so the guard has to
    // be created first.
    NumberSettingsGuard() : saved(GetConstNumberSettings()) {}
    // A failed QCOMPARE returns from the test function at once. The destructor still runs then, so
    // the tests that follow get the old settings back.
    ~NumberSettingsGuard() { GetNumberSettings() = saved; }

private:
    // Held by value, because a reference would follow the change and there would be nothing to
    // restore.
    NumberSettings saved;
};

} // namespace

class tst_PlotScriptLexer : public QObject
{
    Q_OBJECT

private slots:
    void keywords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("value");
        // Each word is tried in lower case, in upper case and in a third spelling, as keywords are
        // read without regard to case.
        for (const KeywordRow &row : keywordRows) {
            const QString word = QString::fromLatin1(row.word);
            // Only the first letter changes, so "begin_group" becomes "Begin_group".
            const QString capital = word.left(1).toUpper() + word.mid(1);
            QTest::newRow(qPrintable(word)) << word << row.code << row.value;
            QTest::newRow(qPrintable(word.toUpper())) << word.toUpper() << row.code << row.value;
            // For "x" or "y2" the capital and the upper-case spelling are the same, "X" or "Y2".
            // The third row then gets a name ending in " mixed", which keeps the row names
            // distinct.
            if (capital != word.toUpper())
                QTest::newRow(qPrintable(capital)) << capital << row.code << row.value;
            else
                QTest::newRow(qPrintable(word + QStringLiteral(" mixed")))
                    << word.left(1) + word.mid(1).toUpper() << row.code << row.value;
        }
    }

    void keywords()
    {
        QFETCH(QString, word);
        QFETCH(int, code);
        QFETCH(int, value);
        QString text = word;
        int position = 0;
        initPlotScriptLex(&text, &position, false);
        // The -1 shows whether the lexer writes the value even for a keyword that has none, where
        // 0 is expected.
        plotScriptALG_lval = -1;
        QCOMPARE(plotScriptALG_lex(), code);
        QCOMPARE(plotScriptALG_lval, hasValue(code) ? double(value) : 0.0);
        // The end must follow directly, which proves that the whole word was taken. Reading
        // "double_xy" as "double_x" would leave a letter over.
        QCOMPARE(plotScriptALG_lex(), 258);
    }

    void tokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens");
        // Even an empty text gives 258 once before the first 0.
        QTest::newRow("empty") << "" << QStringList{"258", "0"};
        QTest::newRow("white space") << " \t\r\n\f\v" << QStringList{"258", "0"};
        // The no-break space, the em space and the next-line character count as white space, not
        // as stray characters.
        QTest::newRow("unicode spaces") << QString::fromUtf8("\u00a0\u2003\u0085") << QStringList{"258", "0"};
        QTest::newRow("script file") << "Script File = \"a.qsc\""
                                     << QStringList{"272", "273", "268", "266'a.qsc'", "258", "0"};
        // A string with no closing quote runs to the end of the text and is still returned as a
        // string, without an error from the lexer.
        QTest::newRow("unclosed string") << "file \"abc def" << QStringList{"273", "266'abc def'", "258", "0"};
        QTest::newRow("empty string") << "\"\"" << QStringList{"266''", "258", "0"};
        // The backslash is an ordinary character, so the quote after it ends the string as a\. The
        // b is an unknown word, and the last quote opens another string that is empty at the end
        // of the text.
        QTest::newRow("no escapes in strings") << "\"a\\\"b\"" << QStringList{"266'a\\'", "257", "266''", "258", "0"};
        QTest::newRow("x2 is a keyword") << "x2" << QStringList{"264", "258", "0"};
        // Underscores and digits belong to the word, so x_2 is one unknown word and not the
        // keyword x followed by something else.
        QTest::newRow("x_2 is no keyword") << "x_2" << QStringList{"257", "258", "0"};
        QTest::newRow("X3 is no keyword") << "X3" << QStringList{"257", "258", "0"};
        QTest::newRow("non-ASCII first letter") << QString::fromUtf8("\u00e9tiquette") << QStringList{"257", "258", "0"};
        // The accented letter is part of the word too. Otherwise the first word would be read as
        // the keyword title, as the second one is.
        QTest::newRow("non-ASCII letter inside") << QString::fromUtf8("title\u00e9 title")
                                                 << QStringList{"257", "284", "258", "0"};
        // The minus sign belongs to the number here because it follows the exponent letter.
        QTest::newRow("one number with an exponent") << "1.5e-3" << QStringList{"265:0.0015", "258", "0"};
        QTest::newRow("signed numbers") << "+2 -0.5 .25" << QStringList{"265:2", "265:-0.5", "265:0.25", "258", "0"};
        // A letter that cannot continue the number ends it, and the rest is read as a word of its
        // own.
        QTest::newRow("number then word") << "12abc" << QStringList{"265:12", "257", "258", "0"};
        // Digits of other scripts count by their digit value, so Arabic-Indic one and two read as
        // 12.
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0661\u0662") << QStringList{"265:12", "258", "0"};
        QTest::newRow("parentheses and equals") << "(=)" << QStringList{"259", "268", "260", "258", "0"};
        // Each stray character gives its own 257, and the lexer goes on after it. The comma is
        // among them while the period is the decimal point.
        QTest::newRow("stray characters") << "; , #" << QStringList{"257", "257", "257", "258", "0"};
        QTest::newRow("value keywords") << "yes No pdf Layout double_xy tiff_zip comma cm"
                                        << QStringList{"267:1", "267:0", "279:11", "276:1", "281:19", "414:2",
                                                       "430:4", "406:1", "258", "0"};
        // A number that does not read as a whole is no number at all.
        QTest::newRow("3-4") << "3-4" << QStringList{"257", "258", "0"};
        // The sign stands alone because of the space, so it is stray and the 1 is read as a
        // positive number.
        QTest::newRow("a lone minus") << "- 1" << QStringList{"257", "265:1", "258", "0"};
        QTest::newRow("1.2.3") << "1.2.3" << QStringList{"257", "258", "0"};
        // An exponent letter without digits spoils the number, so not even the 1 in front of it is
        // returned.
        QTest::newRow("1e") << "1e" << QStringList{"257", "258", "0"};
        // The value does not fit into a double, and the lexer returns 257 instead of an infinite
        // number.
        QTest::newRow("out of range") << "1e999" << QStringList{"257", "258", "0"};
    }

    void tokens()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        QCOMPARE(lexAll(text), tokens);
    }

    void endRepeatsZero()
    {
        QString text = QStringLiteral("x");
        // The position pointer may be null when the caller does not want an error position.
        initPlotScriptLex(&text, nullptr, false);
        QCOMPARE(plotScriptALG_lex(), 261);
        QCOMPARE(plotScriptALG_lex(), 258);
        // The end code 258 comes only once, and a reader that asks again keeps getting 0.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(plotScriptALG_lex(), 0);
    }

    // Under a decimal comma numbers read with the comma, and a period stops them.
    void decimalComma_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("1,5") << "1,5" << QStringList{"265:1.5", "258", "0"};
        QTest::newRow("exponent") << "-2,5E2" << QStringList{"265:-250", "258", "0"};
        // The period splits the text into the number 1, a stray character and the number 5, where
        // the default setting would give one number, 1.5.
        QTest::newRow("a period is a stray character") << "1.5" << QStringList{"265:1", "257", "265:5", "258", "0"};
        // As with 1.2.3 under a decimal point, the whole run is taken and rejected as one token.
        QTest::newRow("two commas") << "1,5,2" << QStringList{"257", "258", "0"};
    }

    void decimalComma()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        // Declared before the setting is changed, so that it saves the old decimal point.
        NumberSettingsGuard guard;
        // Set before lexAll() prepares the lexer, so the comma is in force for the whole text.
        GetNumberSettings().decimalPoint = QLatin1Char(',');
        QCOMPARE(lexAll(text), tokens);
    }

    void errorReport()
    {
        QString text = QStringLiteral("open file");
        // Starts at a value other than -1, so the next check proves that initPlotScriptLex resets
        // the caller's variable.
        int position = 5;
        initPlotScriptLex(&text, &position, false);
        QCOMPARE(position, -1);
        QCOMPARE(plotScriptALG_lex(), 428);
        plotScriptALG_error(QStringLiteral("oops"));
        // The error position is the end of the last token read, here behind the four letters of
        // "open". The lexer writes it through the pointer given at the start, so the variable must
        // still exist then.
        QCOMPARE(position, 4);
        QCOMPARE(getPlotScriptALG_ErrorMsg(), QStringLiteral("oops"));
        // Preparing the next text clears the message, so an old error cannot be taken for a new
        // one.
        initPlotScriptLex(&text, &position, false);
        QCOMPARE(getPlotScriptALG_ErrorMsg(), QString());
    }

    void titledRanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("none");
        QTest::addColumn<bool>("titles");
        QTest::addColumn<QVector<int>>("numbers");
        QTest::newRow("title = yes") << "title = yes 1 1 10 3" << false << true << QVector<int>{1, 1, 10, 3};
        // The equals sign is optional, the keyword may be capitalised, and numbers missing from
        // the text are returned as 0.
        QTest::newRow("title without =") << "Title false 2 3" << false << false << QVector<int>{2, 3, 0, 0};
        // After title a yes-or-no word is required. With anything else nothing is read: the
        // function returns true, the title flag is false and the four numbers are 0, even though a
        // 5 stands in the text.
        QTest::newRow("title then a number") << "title 5" << true << false << QVector<int>{0, 0, 0, 0};
        QTest::newRow("title = and a word") << "title = maybe 1" << true << false << QVector<int>{0, 0, 0, 0};
        QTest::newRow("no title clause") << "4 5 6 7" << false << false << QVector<int>{4, 5, 6, 7};
        // Commas between the numbers are skipped, though the lexer returns each one as a stray
        // character.
        QTest::newRow("commas after the clause") << "title true 1, 2, 3, 4" << false << true
                                                 << QVector<int>{1, 2, 3, 4};
    }

    void titledRanges()
    {
        QFETCH(QString, text);
        QFETCH(bool, none);
        QFETCH(bool, titles);
        QFETCH(QVector<int>, numbers);
        // -7 occurs in no row, so a number that GetDSelRange leaves unwritten fails the
        // comparison.
        QVector<int> read(4, -7);
        // Starting from the opposite of the expected flag shows that the function sets it in each
        // case, also when nothing can be read.
        bool withTitles = !titles;
        // The return value is true when no range could be read, so true means failure here.
        QCOMPARE(GetDSelRange(text, withTitles, read[0], read[1], read[2], read[3]), none);
        QCOMPARE(withTitles, titles);
        QCOMPARE(read, numbers);
    }

    // The reader works on the caller's own buffer, not a copy of it.
    void readsTheBufferInPlace()
    {
        QString text = QStringLiteral("open file");
        initPlotScriptLex(&text, nullptr, false);
        QCOMPARE(plotScriptALG_lex(), 428);
        // "file" is overwritten with "to" and two spaces after "open" has been read. The length
        // stays the same, so the lexer's place in the text stays valid.
        text[5] = QLatin1Char('t');
        text[6] = QLatin1Char('o');
        text[7] = QLatin1Char(' ');
        text[8] = QLatin1Char(' ');
        // 269 is the code of "to". A lexer with a copy of its own would still find "file" and
        // return 273. The caller must therefore keep the string alive and unchanged until reading
        // is done.
        QCOMPARE(plotScriptALG_lex(), 269);
    }
};

MP_TEST_MAIN(tst_PlotScriptLexer)
#include "tst_plotscriptlexer.moc"
