/*
 * Writes Excel cells into the typed columns of a data window and reads Excel number formats as
 * EFormat values. A cell that the store's inline functions cannot put straight into a column's
 * array arrives at the Through functions, which grow the window, pass the cell to SetExcelCell or
 * count it unread, then call settle so that later cells of the column can go direct. The first
 * number or text of a column fixes its type; error values and empty cells leave it open. The array
 * pointers taken by settle hold only while the window keeps its columns, so forget must follow a
 * change made elsewhere.
 */
#include "import/ExcelCells.h"

#include "data/columns/CellText.h"
#include "data/columns/DoubleDataColumn.h"
#include "core/Accessors.h"
#include "core/NumberFormat.h"
#include "core/NumberText.h"
#include "data/window/DataWindow.h"
#include "shell/Messages.h"
#include "resources/ErrorStrings.h"
#include "import/UnreadFields.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// The window's own column, without a copy of its shared pointer: a cell costs
// no reference counting.
AbstractDataColumn &columnOf(DataWindow *window, int column)
{
    // The callers check the column against the window before they come here; the cast lets them
    // write through the const reference.
    return const_cast<AbstractDataColumn &>(window->columnRef(column));
}

// The first date or time letter of a format decides its kind, and the kind then selects the group
// of codes; later letters only add a time or a month name.
enum DateKind {
    NoDate = 0,
    DayFirst = 1,
    MonthFirst = 2,
    YearFirst = 3,
    HourFirst = 4,
    MinuteFirst = 5,
    SecondFirst = 6
};

// The same reading that ClassifyExcelFormat gives an empty or General format, for values that come
// without one, such as logical values.
const EFormat &general()
{
    static const EFormat format = makeEFormat(MP::DoubleType, 2, 255, 0);
    return format;
}

// The position of the last character of a literal that starts at i: a
// quoted or bracketed part, or an escaped character; i itself otherwise.
int literalEnd(const QString &text, int i)
{
    // An unclosed quote or bracket gives n, and so does a backslash at the very end, so callers
    // must test the position before reading there again.
    const int n = text.size();
    const ushort u = text.at(i).unicode();
    if (u == '"' || u == '[') {
        const QChar close = QLatin1Char(u == '"' ? '"' : ']');
        for (++i; i < n && text.at(i) != close; ++i) {
        }
        return i;
    }
    return u == '\\' || u == '_' ? i + 1 : i;
}

// The first date or time letter after position i, skipping literals; 0 when
// there is none before the section ends.
QChar nextDateLetter(const QString &text, int i)
{
    // Stepping from the literal's last character keeps the s of a quoted "sec" from passing for
    // seconds.
    for (; i < text.size(); i = literalEnd(text, i) + 1) {
        const QChar c = text.at(i).toLower();
        if (c == QLatin1Char(';'))
            return QChar();
        if (QStringView(u"dmyhs").contains(c))
            return c;
    }
    return QChar();
}
} // namespace

// Reads only the first section, up to a semicolon outside literals. Digit placeholders outweigh
// date letters, and a text with neither stays a Double with code 2. Digits of 255 mean that the
// format fixes no number of digits; the functions that use the format then take 7.
short ClassifyExcelFormat(const QString &text, short &code, short &digits, short &flags)
{
    code = 2;
    digits = 255;
    flags = 0;
    if (text.contains(QLatin1String("general"), Qt::CaseInsensitive))
        return MP::DoubleType;
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    if (i >= n)
        return MP::DoubleType;

    bool digitSeen = false, exponent = false, fill = false;
    int point = 0, digitCount = 0, decimals = 0;
    int kind = NoDate;
    bool monthName = false, hourPending = false, minute = false, second = false, elapsed = false;
    // Only the first call has an effect: in yyyy-mm-dd the y sets YearFirst, and the m and d that
    // follow change nothing.
    auto setKind = [&kind](int k) {
        if (kind == NoDate)
            kind = k;
    };
    for (; i < n; ++i) {
        const QChar ch = text.at(i).toLower();
        const ushort u = ch.unicode();
        if (u == ';')
            break;
        switch (u) {
        case '#':
        case '0':
        case '?':
            // Zeros after the seconds are their fraction (ss.00), not a
            // number's digits.
            if (second && u == '0')
                break;
            // Placeholders of the exponent are not counted: 0.00E+00 gives code 0 with 3 digits,
            // the ones before the E.
            if (!exponent) {
                ++digitCount;
                if (point > 0)
                    ++decimals;
            }
            digitSeen = true;
            break;
        case '%':
            // A percent adds two places, but they count only after a decimal point: 0.0% gives 1 +
            // 2 = 3 digits, while 0% gives 0 because point is still 0.
            if (digitSeen) {
                digitCount += 2;
                decimals += 2;
            }
            break;
        case '.':
            point = 1;
            break;
        case '*':
            fill = true;
            if (point != 0) {
                decimals = 255;
                point = -1;
            }
            break;
        case '/':
            // After a digit the slash makes a fraction, as in # ?/?, whose decimals are left open
            // with 255; the point of -1 keeps the later placeholders from adding to that. In d/m/y
            // no digit has been seen, and the slash is a mere separator.
            if (digitSeen) {
                decimals = 255;
                point = -1;
            }
            break;
        case 'd':
            setKind(DayFirst);
            break;
        case 'e':
            // An e counts only with a sign after it; the sign is consumed here.
            if (i + 1 < n && (text.at(i + 1) == QLatin1Char('+') || text.at(i + 1) == QLatin1Char('-'))) {
                exponent = true;
                digitSeen = true;
                ++i;
            }
            break;
        case 'h':
            setKind(HourFirst);
            hourPending = true;
            break;
        case 'm': {
            // The whole run is taken at once, since its length tells a month name (mmm) from a
            // number (mm).
            int run = 1;
            while (i + 1 < n && text.at(i + 1).toLower() == QLatin1Char('m')) {
                ++run;
                ++i;
            }
            // An m after an hour is minutes: in yyyy-mm-dd hh:mm the first mm is followed by d and
            // is a month, the second comes after h.
            if (hourPending) {
                minute = true;
            } else if (nextDateLetter(text, i + 1) == QLatin1Char('s')) {
                // Minutes before seconds, as in mm:ss, are a duration.
                setKind(MinuteFirst);
                minute = true;
            } else {
                setKind(MonthFirst);
                if (run > 2)
                    monthName = true;
                hourPending = false;
            }
            break;
        }
        case 's':
            setKind(SecondFirst);
            second = true;
            break;
        case 'y':
            setKind(YearFirst);
            break;
        case '[': {
            // [h], [mm], [ss]: elapsed hours, minutes or seconds, a duration;
            // anything else in brackets (colours, conditions) is skipped.
            const int open = i;
            i = literalEnd(text, i);
            const QString inside = text.mid(open + 1, i - open - 1).toLower();
            if (!inside.isEmpty() && inside.count(inside.at(0)) == inside.size()) {
                const QChar unit = inside.at(0);
                elapsed = elapsed || unit == QLatin1Char('h') || unit == QLatin1Char('m') || unit == QLatin1Char('s');
                if (unit == QLatin1Char('h')) {
                    setKind(HourFirst);
                    hourPending = true;
                } else if (unit == QLatin1Char('m')) {
                    setKind(MinuteFirst);
                    minute = true;
                    // Marks the format as having a time, and makes a later m minutes rather than a
                    // month.
                    hourPending = true;
                } else if (unit == QLatin1Char('s')) {
                    setKind(SecondFirst);
                    second = true;
                }
            }
            break;
        }
        case '"':
        case '\\':
        case '_':
            i = literalEnd(text, i);
            break;
        default:
            break;
        }
    }
    // Tested before the kind, so one digit placeholder makes the format a number even when date
    // letters were found.
    if (digitSeen) {
        if (exponent) {
            code = 0;
            if (!fill)
                digits = short(digitCount);
        } else {
            code = 1;
            digits = short(point != 0 ? decimals : 0);
        }
        return MP::DoubleType;
    }
    // An hour alone is enough for a time: yyyy-mm-dd hh gives code 11, yyyy-mm-dd gives 8.
    const bool withTime = minute || second || hourPending;
    switch (kind) {
    case DayFirst:
        code = withTime ? (monthName ? 6 : 7) : (monthName ? 2 : 3);
        return MP::DateTimeType;
    case MonthFirst:
        code = withTime ? (monthName ? 4 : 5) : (monthName ? 0 : 1);
        return MP::DateTimeType;
    case YearFirst:
        code = withTime ? (monthName ? 12 : 11) : (monthName ? 9 : 8);
        return MP::DateTimeType;
    case HourFirst:
        code = 1;
        // h:mm gets both flags, [h]:mm only RelativeTime, so a serial of one day or more becomes a
        // date and time under the first and stays a length of time under the second.
        flags = short(EFormat::RelativeTime | (elapsed ? 0 : EFormat::TimeOfDay));
        return MP::DateTimeType;
    case MinuteFirst:
        code = 1;
        flags = EFormat::RelativeTime;
        return MP::DateTimeType;
    case SecondFirst:
        code = 3;
        flags = EFormat::RelativeTime;
        return MP::DateTimeType;
    default:
        return MP::DoubleType;
    }
}

EFormat dateOfTimeOfDay()
{
    // Code 11 is what yyyy-mm-dd hh:mm:ss is classified as. Without RelativeTime among the flags,
    // excelDateValue applies the epoch shift.
    return makeEFormat(MP::DateTimeType, 11, 255, 0);
}

EFormat classifiedFormat(const QString &text)
{
    short code = 0, digits = 0, flags = 0;
    const short type = ClassifyExcelFormat(text, code, digits, flags);
    return makeEFormat(quint32(type), code, digits, (unsigned short)flags);
}

bool excelTextNumber(const QString &text, double &value)
{
    // Only the plain forms: no names of infinities, no hexadecimal.
    double read = 0;
    // On failure value is left as the caller had it.
    if (!ReadWholeNumberText(text, GetConstNumberSettings(), NumberTextForms::Plain, read) || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// Replaces each _xHHHH_ by its character and copies the runs between them. For _x005F_x0041_ the
// first seven characters become an underscore and the scan goes on at x0041_, so the result is the
// literal text _x0041_.
QString decodeXmlEscapes(const QString &text)
{
    auto hex = [](ushort u) -> int {
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    };
    const int n = text.size();
    QString out;
    int copied = 0;
    // An escape takes seven characters, so i + 6 must still lie within the text.
    for (int i = 0; i + 6 < n; ++i) {
        if (text.at(i) != QLatin1Char('_') || text.at(i + 1) != QLatin1Char('x') || text.at(i + 6) != QLatin1Char('_'))
            continue;
        int code = 0;
        for (int k = 2; k < 6 && code >= 0; ++k) {
            const int d = hex(text.at(i + k).unicode());
            code = d < 0 ? -1 : code * 16 + d;
        }
        if (code < 0)
            continue;
        if (out.isEmpty())
            out.reserve(n);
        out.append(text.constData() + copied, i - copied);
        out.append(QChar(ushort(code)));
        // The decoded character is never the start of another escape.
        i += 6;
        copied = i + 1;
    }
    // Any decoded escape moves copied to 7 or more, so 0 means that nothing was replaced and the
    // text can be returned as it is.
    if (copied == 0)
        return text;
    out.append(text.constData() + copied, n - copied);
    return out;
}

QString cutExcelText(QString text)
{
    if (text.size() > ExcelTextLimit) {
        int cut = ExcelTextLimit;
        // A cut between the halves of a surrogate pair would leave a broken character; the text
        // then ends one unit shorter, at 32766.
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text.truncate(cut);
    }
    return text;
}

QString keptExcelText(QString text)
{
    // The extra character makes size() exceed the limit, which is how textThrough learns that
    // something was cut. Cutting to the limit itself here would lose that message.
    if (text.size() > ExcelTextLimit + 1)
        text.truncate(ExcelTextLimit + 1);
    return text;
}

QString excelConvertDoubleToString(double value, const EFormat *format)
{
    if (!format)
        return QString();
    NumberFormat nf;
    // The format has one code for whatever its type is, so it is set for dates, times and decimals
    // alike.
    nf.setDateFormat(format->code);
    nf.setTimeFormat(format->code);
    nf.setDecimalFormat(format->code);
    // The time-of-day mark is the reader's own, no flag of a column.
    nf.setFlags(format->flags & ~EFormat::TimeOfDay);
    nf.setDigits(format->digits == 255 ? 7 : format->digits);
    return MPDoubleToString(value, nf, MP::DataTypes(format->dataType));
}

// Gives a column the type and number format of a cell. Without a format, or with ignoreFormat as
// for texts, the wanted type is Text and the code stays 255, which means no format to set. Returns
// 1 when the window or column is invalid or the type could not be changed.
short ExcelChangeColumnDataType(DataWindow *window, int column, const EFormat *format, bool ignoreFormat)
{
    if (!window || !window->checkColumnIndex(column))
        return 1;
    MP::DataTypes type = MP::TextType;
    int code = 255, digits = 255;
    bool time = false, thousands = false;
    if (format && !ignoreFormat) {
        type = MP::DataTypes(format->dataType);
        code = format->code;
        digits = format->digits;
        time = format->flags & EFormat::RelativeTime;
        thousands = format->flags & EFormat::Thousands;
    }
    const MP::DataTypes current = window->getColumnDataType(column);
    // New windows start with Double columns, so a Double cell still brings
    // its format; a Float cell on a Float column keeps the column as it is.
    if (current == type && type != MP::DoubleType)
        return 0;
    // The priority check may settle on another type than the cell's own. The column then takes
    // that type but not the cell's format, whose code belongs to the other type.
    const MP::DataTypes wanted = current == type ? type : DataWindow::CheckDataTypePriority(type, current);
    if (current != type &&
        (window->changeDataType(column, wanted, false) || window->getColumnDataType(column) != wanted))
        return 1;
    if (code == 255 || wanted != type)
        return 0;
    NumberFormat nf = window->getColumnNumberFormat(column);
    nf.clearFlagBit(NumberFormat::ShowTrailingZeros);
    if (type == MP::FloatType || type == MP::DoubleType) {
        nf.setDecimalFormat(short(code));
        nf.setDigits(short(digits == 255 ? 7 : digits));
        if (thousands)
            nf.setFlagBit(NumberFormat::ShowThousands);
        else
            nf.clearFlagBit(NumberFormat::ShowThousands);
    } else if (type == MP::DateTimeType) {
        if (time) {
            nf.setTimeFormat(short(code));
            nf.setFlagBit(NumberFormat::RelativeTime);
        } else {
            nf.setDateFormat(short(code));
            nf.clearFlagBit(NumberFormat::RelativeTime);
        }
    }
    window->getColumnInfo(column).setNumberFormat(nf);
    return 0;
}

void ExcelSetEmptyCell(DataWindow *window, int row, int column)
{
    if (!window || !window->checkRowColumnIndex(row, column))
        return;
    AbstractDataColumn &cells = columnOf(window, column);
    // The fill mark is what makes the cell empty; the 0.0 below is only the value left beneath it,
    // the same as the store's inline empty writes.
    cells.clearFillAndMask(row);
    cells.setDataValue(row, 0.0);
}

// Row firstDataRow - 1 names the column and leaves its type open. The first data cell of a column
// settles the type, and later cells are converted to it. Cells outside the window are ignored with
// 0.
short SetExcelCell(DataWindow *window, int row, int column, double value, const QString *text, int firstDataRow,
                   short *firstCells, const EFormat *format)
{
    if (!window || column < 0 || column >= window->getColumnCount())
        return 0;
    // Must come before the row check: with firstDataRow 0 the title row is -1, which that check
    // would drop.
    if (row == firstDataRow - 1) {
        window->getColumnInfo(column).setColumnName(text ? cutExcelText(*text)
                                                         : excelConvertDoubleToString(value, format));
        return 0;
    }
    if (row < 0 || row >= window->getRowCount())
        return 0;
    // Only the first 1000 columns have a flag; those beyond keep the type they have.
    if (firstCells && column < 1000 && firstCells[column]) {
        // Cleared before the change is tried, so that a failed change is not tried again for every
        // cell of the column.
        firstCells[column] = 0;
        if (ExcelChangeColumnDataType(window, column, format, text != nullptr))
            return 1;
    }
    AbstractDataColumn &cells = columnOf(window, column);
    cells.setFilledNotMasked(row);
    // Read after the type change above, since the cast below relies on the type that the column
    // has now.
    const MP::DataTypes type = cells.getDataType();
    // Most cells are numbers of a Double column: written without a virtual call.
    if (!text && type == MP::DoubleType) {
        static_cast<DoubleDataColumn &>(cells).setDataValue(row, value);
        return 0;
    }
    const bool textColumn = type == MP::TextType;
    if (text) {
        if (textColumn)
            cells.setStringValue(row, text->size() > ExcelTextLimit ? cutExcelText(*text) : *text);
        else
            cells.setDataValue(row, MPStringToDouble(*text, cells.getColumnInfo().getNumberFormat(),
                                                     cells.getDataType()));
    } else if (textColumn) {
        // A text column keeps a number as its format would show it.
        cells.setStringValue(row, excelConvertDoubleToString(value, format));
    } else {
        cells.setDataValue(row, value);
    }
    return 0;
}

// Resolves an index unless its entry already carries the current generation. changed() raises the
// generation, which outdates all entries without touching them. The index must not be negative: -1
// in lastXf stands for no answer held.
const EFormat &ExcelXfCache::lookUp(int xf)
{
    if (xf >= resolvedAt.size()) {
        resolvedAt.resize(xf + 1);
        resolved.resize(xf + 1);
    }
    if (resolvedAt.at(xf) != generation) {
        resolved[xf] = resolve(xf);
        resolvedAt[xf] = generation;
    }
    // The caller gets a reference to this copy, not into resolved, whose storage moves when it
    // grows. The next lookup of another index overwrites it.
    last = resolved.at(xf);
    lastXf = xf;
    return last;
}

void ExcelCellStore::setWindow(DataWindow *w, int firstDataRow)
{
    target = w;
    first = firstDataRow;
    // With firstDataRow 1 the title row is row 0 of the window; starting at 1 keeps the direct
    // writes away from it.
    begin = std::max(firstDataRow, 0);
    sizes.setWindow(w);
    // Every flagged column of the new window is open again, and the arrays of the old one must not
    // be written any more.
    firstCells.reset();
    forget();
}

bool ExcelCellStore::settledType(int column, MP::DataTypes &type) const
{
    // The column range is tested before the flag is read, as there are only 1000 flags. A column
    // from 1000 on is never reported as settled.
    if (!target || column < 0 || column >= std::min(target->getColumnCount(), 1000) || firstCells.data()[column])
        return false;
    type = target->getColumnDataType(column);
    return true;
}

// Leaves the cell unfilled and counts it, without fixing the type of a column that is still open.
// Title cells are ignored.
void ExcelCellStore::unreadCell(int row, int column)
{
    if (!sizes.fit(row, column, first - 1) || row < first)
        return;
    ExcelSetEmptyCell(target, row, column);
    settle(column);
    // Names are looked up only while the list still remembers them; after that the cell is merely
    // counted. The row is reported from 1: with first 1, window row 1 is data row 1.
    if (unread)
        unread->add(UnreadFields::Unread,
                    unread->count() < UnreadFields::Remembered ? target->getColumnName(column) : QString(),
                    qint64(row - first) + 1, target, column);
}

short ExcelCellStore::error(int row, int column, const QString &text)
{
    if (row < first)
        return this->text(row, column, text);
    unreadCell(row, column);
    return 0;
}

short ExcelCellStore::numberThrough(int row, int column, double value, const EFormat &format)
{
    // A cell that the window cannot be grown to hold is dropped and reported as success, so the
    // import goes on.
    if (!sizes.fit(row, column, first - 1))
        return 0;
    MP::DataTypes type = MP::TextType;
    // A date has no value in a number column, nor a plain number in a date
    // column: seconds and days are not the same thing.
    if (row >= first && settledType(column, type) && type != MP::TextType &&
        (type == MP::DateTimeType) != (format.dataType == MP::DateTimeType)) {
        unreadCell(row, column);
        return 0;
    }
    // This clears the column's first-cell flag, so the settle after it can take the arrays and the
    // next number of the column goes direct.
    const short status = SetExcelCell(target, row, column, value, nullptr, first, firstCells.data(), &format);
    settle(column);
    return status;
}

short ExcelCellStore::moment(int row, int column, double serial, bool is1904)
{
    static const EFormat format = dateOfTimeOfDay();
    return number(row, column, excelDateValue(serial, format, is1904), format);
}

short ExcelCellStore::textThrough(int row, int column, const QString &text, const EFormat *format)
{
    // An empty text (a formula's "" result) holds no value: as in an xlsx
    // sheet, the cell stays unfilled and decides nothing.
    if (text.isEmpty() && row >= first) {
        empty(row, column);
        return 0;
    }
    if (!sizes.fit(row, column, first - 1))
        return 0;
    MP::DataTypes type = MP::TextType;
    // An open column passes this test and becomes a Text column below; a settled number column is
    // not changed by a later text.
    if (row >= first && settledType(column, type) && type != MP::TextType) {
        // A number column keeps a text only when all of it is a number.
        double value = 0;
        // In a Double column "12" is stored as 12 and "abc" is counted unread; in a date column
        // both are unread.
        if (type != MP::DateTimeType && excelTextNumber(text, value))
            return number(row, column, value, general());
        unreadCell(row, column);
        return 0;
    }
    const short status = SetExcelCell(target, row, column, 0.0, &text, first, firstCells.data(), format);
    settle(column);
    // A title keeps as much, and the message names its column by the
    // name it would have had: the cut text itself would fill the message.
    if (!status && unread && row == first - 1 && text.size() > ExcelTextLimit && target->checkColumnIndex(column))
        unread->addNotice(GetErrorString(ErrorStrings::Err370)
                              .arg(DataWindow::BuildDefaultColumnName(column), QString::number(ExcelTextLimit)),
                          UnreadFields::TitleCut, target, column, 0);
    // The cell keeps the longest text a cell may hold; the rest is counted.
    if (!status && unread && row >= first && text.size() > ExcelTextLimit &&
        target->getColumnDataType(column) == MP::TextType) {
        // SetExcelCell has already cut the stored text, so the loss is seen from the length of the
        // text passed in.
        unread->setKeptLength(ExcelTextLimit);
        unread->add(UnreadFields::Cut,
                    unread->count(UnreadFields::Cut) < UnreadFields::Remembered ? target->getColumnName(column) : QString(),
                    qint64(row - first) + 1, target, column);
    }
    return status;
}

short ExcelCellStore::boolean(int row, int column, bool value)
{
    MP::DataTypes type = MP::TextType;
    // An open column does not count as Text here, so a logical value in its first cell makes it a
    // Double column with 1 or 0.
    if (row < first || (settledType(column, type) && type == MP::TextType))
        return text(row, column, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    return number(row, column, value ? 1.0 : 0.0, general());
}

void ExcelCellStore::emptyThrough(int row, int column)
{
    if (!sizes.fit(row, column, first - 1))
        return;
    // The first-cell flag is untouched, so a column may begin with empty cells and still take its
    // type from the first value.
    ExcelSetEmptyCell(target, row, column);
    settle(column);
}

// Stores the arrays of a settled column for the direct writes. It must run after any step that may
// have grown the window or changed the column's type, as the pointers would otherwise be out of
// date.
void ExcelCellStore::settle(int column)
{
    if (!target)
        return;
    const int rows = target->getRowCount();
    const int columns = target->getColumnCount();
    // The test of entries.size() also catches a call of forget, which empties the entries but
    // leaves the remembered window size.
    if (rows != settledRows || columns != settledColumns || entries.size() != size_t(columns)) {
        // Grown columns have new arrays.
        entries.assign(size_t(columns), Entry());
        entryData = entries.data();
        entryCount = columns;
        settledRows = rows;
        settledColumns = columns;
    }
    // An open column gets no entry, so its cells keep going through SetExcelCell until one fixes
    // the type.
    if (column < 0 || column >= columns || (column < 1000 && firstCells.data()[column]))
        return;
    AbstractDataColumn &cells = columnOf(target, column);
    const MP::DataTypes type = cells.getDataType();
    if (type == MP::TextType) {
        Entry &e = entries[size_t(column)];
        e.fill = cells.getFillPtr();
        e.texts = static_cast<QString *>(cells.getDataPtr());
        // The pointers start at row 0 and only the count is relative to begin: 100 rows with begin
        // 1 give 99, and the unsigned test of row - 1 < 99 accepts rows 1 to 99 and refuses row 0.
        e.textRows = std::max(0, std::min(cells.getColumnSize(), rows) - begin);
        return;
    }
    // Columns of other types, such as Float, get no entry, and their cells are written one by one
    // through SetExcelCell.
    if (type != MP::DoubleType && type != MP::DateTimeType)
        return;
    // Both hold doubles, stored alike. Writable pointers detach the arrays
    // once, here rather than per cell.
    Entry &e = entries[size_t(column)];
    e.date = type == MP::DateTimeType;
    e.fill = cells.getFillPtr();
    e.values = static_cast<double *>(cells.getDataPtr());
    e.rows = std::max(0, std::min(cells.getColumnSize(), rows) - begin);
}

bool ExcelWindowGrowth::fitGrowing(int row, int column, int titleRow)
{
    // A negative row is accepted only as the title row, which needs no row of the window.
    if (!window || (row < 0 && row != titleRow) || column < 0)
        return false;
    // A cell past the window's limits is dropped before anything grows, so
    // that one stray cell cannot fill the window out to its other limit.
    if (row >= DataWindow::MaxRows || column >= DataWindow::MaxColumns) {
        // A cell past both limits is reported for its column only.
        const bool columns = column >= DataWindow::MaxColumns;
        bool &past = columns ? columnsPast : rowsPast;
        if (!past && !(columns ? columnsRefused : rowsRefused))
            beyondLimit(columns);
        past = true;
        return false;
    }
    if (row >= 0 && row >= window->getRowCount() && !rowsRefused) {
        // Doubling keeps a sheet that announces no size linear in its rows;
        // it stops at the limit, which the cell lies within.
        const int count = window->getRowCount();
        // With 40 rows, a cell in row 40 needs one more but adds 40; a cell in row 100 adds the 61
        // it needs.
        const int wanted = std::min(std::max(row + 1 - count, count), int(DataWindow::MaxRows) - count);
        // A refusal is remembered, so that the cells that follow do not ask again.
        if (window->AddRows(wanted) != 0)
            rowsRefused = true;
    }
    if (column >= window->getColumnCount() && !columnsRefused) {
        if (window->AddColumns(column + 1 - window->getColumnCount()) != 0)
            columnsRefused = true;
    }
    // Checked anew because the growth may have been refused.
    return (row == titleRow || window->checkRowIndex(row)) && window->checkColumnIndex(column);
}

void ExcelWindowGrowth::reserve(qint64 rows, qint64 columns)
{
    if (!window)
        return;
    // An announced size of 0 becomes -1 here, which the test below treats as nothing to add.
    if (rows % DataWindow::RowBlock == 0)
        --rows;
    // Grown up to a limit, not past it: the window's own message would come
    // once a sheet, the workbook's comes once.
    if (rows > window->getRowCount() && !rowsRefused) {
        // Computed in 64 bits: the announced size may exceed an int, and the limit brings it into
        // range before the cast.
        const qint64 more = std::min<qint64>(rows, DataWindow::MaxRows) - window->getRowCount();
        if ((more > 0 && window->AddRows(int(more)) != 0) || rows > DataWindow::MaxRows) {
            // Also set when the announced size exceeds the limit: the window has then grown as far
            // as it may, and fitGrowing drops further rows without another message.
            rowsRefused = true;
            if (rows > DataWindow::MaxRows)
                beyondLimit(false);
        }
    }
    if (columns > window->getColumnCount() && !columnsRefused) {
        const qint64 more = std::min<qint64>(columns, DataWindow::MaxColumns) - window->getColumnCount();
        if ((more > 0 && window->AddColumns(int(more)) != 0) || columns > DataWindow::MaxColumns) {
            columnsRefused = true;
            if (columns > DataWindow::MaxColumns)
                beyondLimit(true);
        }
    }
}

void ExcelWindowGrowth::beyondLimit(bool columns)
{
    // The flag may belong to the workbook's reader, through shareNotices, and must then outlive
    // this object. setWindow does not reset it, which keeps the message to one per workbook.
    bool &shown = *(columns ? columnsShown : rowsShown);
    if (!shown)
        ShowErrorMessage(columns ? ErrorStrings::Err0 : ErrorStrings::Err1);
    shown = true;
}
