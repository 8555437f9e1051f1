/*
 * Turns a line of plot-script text into the fields of one global ScriptParserData. ScriptLexer
 * cuts the text into tokens on demand, and CommandParser pulls them one at a time, picks the
 * command from the first word and lets that command's option method store each value as it is
 * read. A text must be handed over with initPlotScriptLex, which resets the result, before
 * plotScriptALG_parse runs; the result then stays until the next initialisation. The two selection
 * readers and CheckForExecute use a lexer of their own on the text they are given, so they leave
 * the global parse state alone.
 */
#include "plotscript/PlotScriptParser.h"

#include "app/FileSettings.h"
#include "app/MPApplication.h"
#include "core/Accessors.h"

#include <climits>
#include <cmath>

namespace {

// One lexical unit. A default-constructed token is End, which is what next() hands back once only
// white space is left.
struct Token {
    enum Kind { End, Word, Number, String, Equals, LeftParen, RightParen, Comma, Bad };
    Kind kind = End;
    QString text; // words lower-cased, strings without their quotes
    // Meaningful only when kind is Number; the other kinds leave it at 0 or hold a value that was
    // refused.
    double number = 0.0;
    int endPosition = 0; // one past the token's last character
};

// Splits a text into the tokens of the command language. White space and
// line ends separate tokens and are otherwise ignored.
class ScriptLexer
{
public:
    // Keeps a reference, not a copy, so the text must outlive the lexer and stay unchanged while
    // tokens are being read.
    explicit ScriptLexer(const QString &text) : text(text) {}

    // Each call takes up where the last one stopped. At the end of the text it returns End again
    // and again, so callers may read past the end. What cannot start a token comes back as Bad,
    // which no grammar rule accepts, and so surfaces as a syntax error.
    Token next()
    {
        Token token;
        while (pos < text.size() && text.at(pos).isSpace())
            ++pos;
        if (pos >= text.size()) {
            token.endPosition = text.size();
            return token;
        }
        const QChar c = text.at(pos);
        if (c.isLetter()) {
            const int start = pos;
            // Only a letter can start a word, but digits and underscores may follow, so x_size is
            // one token. Lower-casing here makes commands and option words case-insensitive; the
            // word lists they are compared with must therefore be in lower case.
            while (pos < text.size() && (text.at(pos).isLetterOrNumber() || text.at(pos) == QLatin1Char('_')))
                ++pos;
            token.kind = Token::Word;
            token.text = text.mid(start, pos - start).toLower();
        } else if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            readNumber(token);
        } else if (c == QLatin1Char('"')) {
            // There is no escape character: a string runs to the very next quote, across line ends
            // if need be, and cannot contain a quote itself.
            const int close = text.indexOf(QLatin1Char('"'), pos + 1);
            if (close < 0) {
                // An unclosed string swallows the rest of the text, so the error position becomes
                // the end of the text.
                pos = text.size();
                token.kind = Token::Bad;
            } else {
                token.kind = Token::String;
                token.text = text.mid(pos + 1, close - pos - 1);
                pos = close + 1;
            }
        } else {
            // Consumes the character even when it is unknown, so the lexer moves on with each
            // call.
            ++pos;
            switch (c.unicode()) {
            case '=': token.kind = Token::Equals; break;
            case '(': token.kind = Token::LeftParen; break;
            case ')': token.kind = Token::RightParen; break;
            case ',': token.kind = Token::Comma; break;
            default: token.kind = Token::Bad; break;
            }
        }
        token.endPosition = pos;
        return token;
    }

private:
    // Finds the longest prefix that forms a number and leaves pos behind it. No separator is
    // needed after it: 10cm yields the number 10 and then the word cm.
    void readNumber(Token &token)
    {
        const int start = pos;
        auto digits = [this] {
            int count = 0;
            while (pos < text.size() && text.at(pos).isDigit()) {
                ++pos;
                ++count;
            }
            return count;
        };
        if (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-'))
            ++pos;
        // Counts the digits on both sides of the point, so .5 is a number, while a lone sign or
        // point has none and becomes Bad.
        int mantissa = digits();
        if (pos < text.size() && text.at(pos) == QLatin1Char('.')) {
            ++pos;
            mantissa += digits();
        }
        if (mantissa > 0 && pos < text.size() && (text.at(pos) == QLatin1Char('e') || text.at(pos) == QLatin1Char('E'))) {
            // Remembers where the exponent letter stands. If no digit follows it, the letter is
            // given back: 1.5e+ reads as 1.5, and the next token starts at the e.
            const int mark = pos++;
            if (pos < text.size() && (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-')))
                ++pos;
            if (digits() == 0)
                pos = mark;
        }
        bool ok = false;
        token.number = mantissa > 0 ? text.mid(start, pos - start).toDouble(&ok) : 0.0;
        // A value beyond the range of double, such as 1e999, is refused here, so the number of a
        // Number token is finite.
        token.kind = ok && std::isfinite(token.number) ? Token::Number : Token::Bad;
    }

    const QString &text;
    int pos = 0;
};

// A number as an int, saturated at the int range.
int toInt(double value)
{
    // Converting a double outside the int range is undefined in C++, hence the checks before the
    // cast. Inside the range the fraction is cut off towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

// Here bit is a mask, not a bit number; the other flags keep their state.
void setBit(int &flags, int bit, bool on)
{
    flags = on ? (flags | bit) : (flags & ~bit);
}

// One command's options; any failure is a syntax error at the current token.
class CommandParser
{
public:
    CommandParser(const QString &text, ScriptParserData &data) : lexer(text), data(data) {}

    // Reads the command word, then options until End; a command without options is valid. Options
    // take effect as they are read, so after a failure data still holds those before the error,
    // and where a single-valued option is repeated the last one counts.
    bool parse(int &errorPosition)
    {
        const Token start = take();
        bool ok = start.kind == Token::Word && startCommand(start.text);
        while (ok) {
            const Token option = take();
            if (option.kind == Token::End)
                return true;
            ok = option.kind == Token::Word && parseOption(option.text);
        }
        // The offending token is the last one taken, so the position lies just behind it. For
        // "open fil" the unknown option ends at 8.
        errorPosition = current.endPosition;
        return false;
    }

private:
    enum Command { Open, LoadData, RefDir, ExportPict, ExportMeta, SaveWindow, CloseOptions };

    // All reading goes through here, because current has to follow the lexer for the error
    // position to be right.
    Token take()
    {
        current = lexer.next();
        return current;
    }

    // The value after an option word, past an optional "=".
    Token value()
    {
        Token token = take();
        if (token.kind == Token::Equals)
            token = take();
        return token;
    }

    // On failure out keeps its old value, and the same holds for the number and yes/no readers
    // below.
    bool stringValue(QString &out)
    {
        const Token token = value();
        if (token.kind != Token::String)
            return false;
        out = token.text;
        return true;
    }

    bool numberValue(double &out)
    {
        const Token token = value();
        if (token.kind != Token::Number)
            return false;
        out = token.number;
        return true;
    }

    bool yesNoValue(bool &out)
    {
        const Token token = value();
        if (token.kind != Token::Word)
            return false;
        if (token.text == QLatin1String("yes") || token.text == QLatin1String("true"))
            out = true;
        else if (token.text == QLatin1String("no") || token.text == QLatin1String("false"))
            out = false;
        else
            return false;
        return true;
    }

    // Reads into a local first, so a bad word leaves the flags untouched.
    bool flagValue(int &flags, int bit)
    {
        bool on = false;
        if (!yesNoValue(on))
            return false;
        setBit(flags, bit, on);
        return true;
    }

    // The index of the value word in the list, or -1.
    int wordValue(std::initializer_list<const char *> words, Token *token = nullptr)
    {
        // The token is handed out even when no word matches, so that a caller can go on to accept
        // a quoted string in its place without reading again.
        const Token read = value();
        if (token)
            *token = read;
        if (read.kind != Token::Word)
            return -1;
        int index = 0;
        for (const char *word : words) {
            if (read.text == QLatin1String(word))
                return index;
            ++index;
        }
        return -1;
    }

    bool startCommand(const QString &word)
    {
        static const struct {
            const char *word;
            Command command;
        } commands[] = {{"open", Open},         {"loaddata", LoadData},       {"ref_dir", RefDir},
                        {"exportpict", ExportPict}, {"exportmeta", ExportMeta}, {"save_window", SaveWindow},
                        {"close_options", CloseOptions}};
        for (const auto &entry : commands) {
            if (word == QLatin1String(entry.word)) {
                command = entry.command;
                return true;
            }
        }
        return false;
    }

    // Depends on the command set by startCommand. Returning false means the option is unknown to
    // that command or its value is bad; both are reported at the last token read.
    bool parseOption(const QString &word)
    {
        switch (command) {
        case Open:
            return word == QLatin1String("file") && stringValue(data.fileText);
        case LoadData:
            return loadDataOption(word);
        case RefDir:
            return word == QLatin1String("directory") && directoryValue();
        case ExportPict:
        case ExportMeta:
            return exportOption(word);
        case SaveWindow:
        case CloseOptions:
            return windowOption(word);
        }
        return false;
    }

    bool loadDataOption(const QString &word)
    {
        TextFormatRecord &format = data.textFormat;
        double number = 0.0;
        if (word == QLatin1String("file"))
            return stringValue(data.fileText);
        if (word == QLatin1String("delimiter") || word == QLatin1String("delimeter")) {
            Token token;
            const int index = wordValue({"tab", "space", "special", "comma"}, &token);
            if (index >= 0) {
                // Runs parallel to the word list above: the index found there selects the entry
                // here, so both must change together.
                static const int delimiters[] = {TextFormatRecord::Tab, TextFormatRecord::Space,
                                                 TextFormatRecord::Special, TextFormatRecord::Comma};
                format.delimiter = delimiters[index];
                return true;
            }
            if (token.kind != Token::String)
                return false;
            // Only the first character of the string counts, so ";|" selects the semicolon. An
            // empty string also selects Other but keeps the character already in the record.
            format.delimiter = TextFormatRecord::Other;
            if (!token.text.isEmpty())
                format.otherDelimiter = token.text.at(0);
            return true;
        }
        if (word == QLatin1String("skip")) {
            if (!numberValue(number))
                return false;
            // Negative counts become 0: skip = -3 skips nothing.
            format.linesSkipped = qMax(0, toInt(number));
            return true;
        }
        if (word == QLatin1String("position")) {
            double column = 0.0;
            // Two numbers in a row, as in position = 5 7. A comma between them is an error, since
            // value() steps over nothing but an equals sign. Nothing is stored unless both are
            // read.
            if (!numberValue(number) || !numberValue(column))
                return false;
            data.mergeRow = toInt(number);
            data.mergeColumn = toInt(column);
            return true;
        }
        if (word == QLatin1String("read_titles"))
            return yesNoValue(format.readTitles);
        if (word == QLatin1String("title_format"))
            return stringValue(format.titleFormat);
        if (word == QLatin1String("data_format"))
            return stringValue(format.dataFormat);
        if (word == QLatin1String("del_number")) {
            // Accepts the whole numbers 0 to 3 only; 1.5 or 4 is a syntax error instead of being
            // rounded or clamped.
            if (!numberValue(number) || number < 0 || number > 3 || number != std::floor(number))
                return false;
            format.numSepChars = int(number);
            return true;
        }
        return false;
    }

    // Takes one of four folder words or a quoted path. The words are resolved now, from the
    // current file settings, so the result holds a plain path in either case.
    bool directoryValue()
    {
        Token token;
        const int index = wordValue({"home", "documents", "desktop", "app_directory"}, &token);
        const FileSettings &files = GetConstFileSettings();
        switch (index) {
        case 0: data.fileText = files.homeFolder; return true;
        case 1: data.fileText = files.documentsFolder; return true;
        case 2: data.fileText = files.desktopFolder; return true;
        case 3: data.fileText = files.applicationFolder; return true;
        default: break;
        }
        if (token.kind != Token::String)
            return false;
        data.fileText = token.text;
        return true;
    }

    // Keeps size and its flag in step: auto stores 0 and sets the flag, a number clears it again.
    // After x_size=auto x_size=4.5 the width is 4.5 with the flag off.
    bool sizeValue(double &size, int noSizeBit)
    {
        const Token token = value();
        if (token.kind == Token::Number) {
            size = token.number;
            setBit(data.exportFlags, noSizeBit, false);
            return true;
        }
        if (token.kind != Token::Word || token.text != QLatin1String("auto"))
            return false;
        size = 0.0;
        setBit(data.exportFlags, noSizeBit, true);
        return true;
    }

    // Serves both export commands. The options down to file are common to both; after that
    // exportmeta knows only hires, and the rest belong to exportpict.
    bool exportOption(const QString &word)
    {
        const bool pict = command == ExportPict;
        double number = 0.0;
        int index = -1;
        if (word == QLatin1String("scale")) {
            if (!numberValue(number))
                return false;
            data.exportScale = toInt(number);
            return true;
        }
        if (word == QLatin1String("dpi")) {
            if (!numberValue(number))
                return false;
            // The scale is a percentage of 72 dpi: 72 gives 100, and 300 gives 416.67, rounded to
            // 417. It shares its field with the scale option, so the later of the two wins.
            data.exportScale = toInt(std::round(number / 72.0 * 100.0));
            return true;
        }
        if (word == QLatin1String("size")) {
            if ((index = wordValue({"same_as_plot", "fix_axis", "fix_frame"})) < 0)
                return false;
            // The index itself is stored, so the order of the words is part of the result's
            // meaning.
            data.sizeMode = index;
            return true;
        }
        if (word == QLatin1String("units")) {
            if ((index = wordValue({"inch", "cm", "centimeter"})) < 0)
                return false;
            // Both cm and centimeter have an index above 0 and set the flag; inch clears it.
            setBit(data.exportFlags, ScriptExportFlags::Centimeters, index > 0);
            return true;
        }
        if (word == QLatin1String("x_size"))
            return sizeValue(data.width, ScriptExportFlags::NoWidth);
        if (word == QLatin1String("y_size"))
            return sizeValue(data.height, ScriptExportFlags::NoHeight);
        if (word == QLatin1String("min_whitespace"))
            return flagValue(data.exportFlags, ScriptExportFlags::MinWhiteSpace);
        if (word == QLatin1String("file")) {
            if (!stringValue(data.exportFileName))
                return false;
            data.exportFlags |= ScriptExportFlags::FileGiven;
            return true;
        }
        if (!pict)
            return word == QLatin1String("hires") && flagValue(data.exportFlags, ScriptExportFlags::HiRes);
        if (word == QLatin1String("hires_pict"))
            return flagValue(data.exportFlags, ScriptExportFlags::HiRes);
        if (word == QLatin1String("post_pict"))
            return flagValue(data.exportFlags, ScriptExportFlags::PostPict);
        if (word == QLatin1String("grayscale"))
            return flagValue(data.exportFlags, ScriptExportFlags::NoColor);
        if (word == QLatin1String("cmyk"))
            return flagValue(data.exportFlags, ScriptExportFlags::Cmyk);
        if (word == QLatin1String("transparent") || word == QLatin1String("transparent_background"))
            return flagValue(data.exportFlags, ScriptExportFlags::Transparent);
        if (word == QLatin1String("type")) {
            index = wordValue({"with_data", "without_data", "pict", "macpaint", "bmp", "gif", "jpeg", "tiff", "png",
                               "svg", "metafile", "pdf", "bitmap"});
            if (index < 0)
                return false;
            // The place in the list is the format code, so new words cannot be inserted in the
            // middle. The last word, bitmap, is a synonym: its index 12 is mapped to 4, the code
            // of bmp.
            data.formatCode = index == 12 ? 4 : index;
            return true;
        }
        if (word == QLatin1String("compression")) {
            index = wordValue({"jpeg_superb", "jpeg_high", "jpeg_good", "jpeg_average", "jpeg_low", "tiff_none",
                               "tiff_packbits", "tiff_zip", "tiff_lzw"});
            if (index < 0)
                return false;
            // One list serves two settings: indexes 0 to 4 are JPEG qualities, 5 to 8 become TIFF
            // compressions 0 to 3. Thus tiff_zip, index 7, stores 2 and leaves the JPEG quality
            // alone.
            if (index < 5)
                data.jpegQuality = index;
            else
                data.tiffCompression = index - 5;
            return true;
        }
        return false;
    }

    bool windowOption(const QString &word)
    {
        double number = 0.0;
        if (word == QLatin1String("window")) {
            if (!numberValue(number))
                return false;
            data.windowNumber = toInt(number);
            return true;
        }
        if (word == QLatin1String("wintype")) {
            const int index = wordValue({"plot", "data"});
            if (index < 0)
                return false;
            // The bits add up, so giving wintype twice, once as plot and once as data, selects
            // both kinds of window.
            data.windowFlags |= index == 0 ? ScriptWindowFlags::PlotWindows : ScriptWindowFlags::DataWindows;
            return true;
        }
        if (command == SaveWindow && word == QLatin1String("file")) {
            if (!stringValue(data.fileText))
                return false;
            // The same bit serves both commands: save_window sets it when a file is named,
            // close_options sets or clears it from its save option.
            data.windowFlags |= ScriptWindowFlags::FileOrSave;
            return true;
        }
        if (command == CloseOptions && word == QLatin1String("save"))
            return flagValue(data.windowFlags, ScriptWindowFlags::FileOrSave);
        return false;
    }

    ScriptLexer lexer;
    ScriptParserData &data;
    // The last token taken; parse() reads the error position from it.
    Token current;
    Command command = Open;
};

// What one parse needs between initialisation and parsing. The text is held here as a QString of
// its own, while errorPosition points to the caller's variable, which must still exist when the
// parse runs.
struct ParserState {
    ScriptParserData data;
    QString text;
    int *errorPosition = nullptr;
};

// Created on first use and shared by all callers, so two parses cannot be under way at once.
ParserState &parserState()
{
    static ParserState state;
    return state;
}

// Reads up to four numbers from the lexer's next tokens; the first token has
// been read into `first`. True when `first` is no number.
bool readRange(ScriptLexer &lexer, Token first, int &a, int &b, int &c, int &d)
{
    int *targets[] = {&a, &b, &c, &d};
    // Cleared before anything can fail, so the targets are 0 rather than stale even when true is
    // returned.
    for (int *target : targets)
        *target = 0;
    if (first.kind != Token::Number)
        return true;
    Token token = first;
    for (int *target : targets) {
        // Commas are skipped, not counted as places: "1,,3" gives a = 1 and b = 3. The first token
        // that is neither a comma nor a number ends the range without an error, and whatever
        // follows it is ignored.
        while (token.kind == Token::Comma)
            token = lexer.next();
        if (token.kind != Token::Number)
            break;
        *target = toInt(token.number);
        token = lexer.next();
    }
    return false;
}

} // namespace

void ScriptParserData::setDefaults()
{
    *this = ScriptParserData();
    // Without an application object the text format keeps the defaults of the struct itself.
    if (MPApplication *app = MPApplication::instance())
        textFormat = app->getTextFormatRecord();
}

// Refers to the global result, which the next initPlotScriptLex overwrites; copy what has to last
// longer.
ScriptParserData &getScriptParserData()
{
    return parserState().data;
}

void initPlotScriptLex(const QString &text, int *errorPosition, bool flag)
{
    Q_UNUSED(flag)
    ParserState &state = parserState();
    state.data.setDefaults();
    state.text = text;
    state.errorPosition = errorPosition;
    // Stays -1 when the parse succeeds, so a caller can tell success from the position as well. A
    // null pointer means that no position is wanted.
    if (errorPosition)
        *errorPosition = -1;
}

// Starts at the beginning of the stored text on each call, but does not reset the result; that is
// done by initPlotScriptLex alone.
int plotScriptALG_parse()
{
    ParserState &state = parserState();
    int position = -1;
    CommandParser parser(state.text, state.data);
    const bool ok = parser.parse(position);
    if (!ok && state.errorPosition)
        *state.errorPosition = position;
    return ok ? 0 : 1;
}

bool GetSelRange(const QString &text, int &a, int &b, int &c, int &d)
{
    ScriptLexer lexer(text);
    return readRange(lexer, lexer.next(), a, b, c, d);
}

// For "title = true 3,5" the result is title true, a = 3, b = 5, c = d = 0. A bad title clause
// returns before readRange, so the four numbers then keep the caller's values.
bool GetDSelRange(const QString &text, bool &title, int &a, int &b, int &c, int &d)
{
    ScriptLexer lexer(text);
    title = false;
    Token token = lexer.next();
    if (token.kind == Token::Word && token.text == QLatin1String("title")) {
        token = lexer.next();
        if (token.kind == Token::Equals)
            token = lexer.next();
        if (token.kind != Token::Word)
            return true;
        if (token.text == QLatin1String("true"))
            title = true;
        else if (token.text != QLatin1String("false"))
            return true;
        token = lexer.next();
    }
    return readRange(lexer, token, a, b, c, d);
}

// Changes fileName only after the whole line has matched, including the closing parenthesis if one
// was opened and the absence of further tokens.
bool CheckForExecute(const QString &line, QString &fileName)
{
    ScriptLexer lexer(line);
    Token token = lexer.next();
    if (token.kind != Token::Word || token.text != QLatin1String("execute"))
        return false;
    token = lexer.next();
    const bool parenthesised = token.kind == Token::LeftParen;
    if (parenthesised)
        token = lexer.next();
    if (token.kind != Token::String)
        return false;
    const QString name = token.text;
    if (parenthesised && lexer.next().kind != Token::RightParen)
        return false;
    if (lexer.next().kind != Token::End)
        return false;
    fileName = name;
    return true;
}
