#pragma once

#include "core/MPDefs.h"
#include "data/columns/DoubleDataColumn.h"
#include "data/window/DataWindow.h"

#include <QString>
#include <QVector>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

class UnreadFields;

// The program's reading of one Excel number format.
struct EFormat {
    quint32 dataType = MP::FloatType;
    short code = 0;
    short digits = 5;
    unsigned short flags = 0;

    // TimeOfDay: an hours format without a date and without elapsed
    // brackets (h:mm, hh:mm:ss): it shows the time within a day, so a value
    // with a date part is a date and time, not a length of time. Minutes or
    // seconds first (mm:ss.0) stay lengths of time.
    enum : unsigned short { Thousands = 0x2, RelativeTime = 0x4, TimeOfDay = 0x8 };
    bool isRelativeTime() const { return flags & RelativeTime; }
};
// What a date and time keeps of a time-of-day format when the value holds a
// date too: the year-first date with its time.
EFormat dateOfTimeOfDay();

inline EFormat makeEFormat(quint32 type, short code, short digits, unsigned short flags)
{
    EFormat f;
    f.dataType = type;
    f.code = code;
    f.digits = digits;
    f.flags = flags;
    return f;
}

// A format text: its data type (Double or Date/Time) with code, digits and flags.
short ClassifyExcelFormat(const QString &text, short &code, short &digits, short &flags);
EFormat classifiedFormat(const QString &text);
// An Excel serial date, in place, to program seconds since 1904.
// Inline, as excelDateValue: it is taken once a date cell.
inline void ConvertExcelTime(double &value, short is1904)
{
    if (!std::isfinite(value))
        return;
    if (is1904 == 0)
        value -= 1462;
    const double whole = std::trunc(value);
    const double fraction = value - whole;
    value = std::trunc(fraction * 86400.0 + whole * 86400.0 + 0.5);
}
// A number of a date column: relative times are never shifted by the epoch.
inline double excelDateValue(double serial, const EFormat &format, bool is1904)
{
    ConvertExcelTime(serial, short(format.isRelativeTime() || is1904 ? 1 : 0));
    return serial;
}
// A text cell that is wholly a number (blanks around it, U+2212 as a minus),
// as a number column keeps it; false for anything else.
bool excelTextNumber(const QString &text, double &value);
// The characters that an xlsx text writes as _xHHHH_ (_x005F_ being the
// underscore itself), decoded.
QString decodeXmlEscapes(const QString &text);
// 1 when the RK number holds an integer. Inline: it is taken once a cell.
inline short DecodeRK(qint32 rk, double &value)
{
    const bool integer = rk & 0x2;
    if (integer) {
        value = double(rk >> 2);
    } else {
        const quint64 bits = quint64(quint32(rk) & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    if (rk & 0x1)
        value /= 100.0;
    return integer ? 1 : 0;
}

// Imported texts and titles are cut to this many characters: the most a
// worksheet cell holds, so that every text of a real workbook is kept whole.
// (The 2000-character cut is text import's.)
constexpr int ExcelTextLimit = 32767;

// One flag per window column: set until the first cell fixes its type.
class ExcelFirstCells
{
public:
    ExcelFirstCells() { reset(); }
    void reset() { flags.fill(1, 1000); }
    short *data() { return flags.data(); }
    const short *data() const { return flags.constData(); }

private:
    QVector<short> flags;
};

// Stores a cell, or the column title when row is firstDataRow - 1. text may be
// null for a number. 0, or 1 when the column's type could not change.
short SetExcelCell(DataWindow *window, int row, int column, double value, const QString *text, int firstDataRow,
                   short *firstCells, const EFormat *format);
void ExcelSetEmptyCell(DataWindow *window, int row, int column);
short ExcelChangeColumnDataType(DataWindow *window, int column, const EFormat *format, bool ignoreFormat);
QString excelConvertDoubleToString(double value, const EFormat *format);

// Grows a window as cells arrive, up to its limits; each limit's message is
// shown once a workbook, after which cells beyond it are dropped.
class ExcelWindowGrowth
{
public:
    explicit ExcelWindowGrowth(DataWindow *window = nullptr) : window(window) {}
    void setWindow(DataWindow *w)
    {
        window = w;
        rowsRefused = columnsRefused = rowsPast = columnsPast = false;
    }
    // Makes the cell fit when it can; false when it lies outside the window.
    // The title row only needs its column.
    bool fit(int row, int column, int titleRow = -1)
    {
        // A cell inside the window, as nearly all are, costs two comparisons.
        if (window && window->checkRowIndex(row) && window->checkColumnIndex(column))
            return true;
        return fitGrowing(row, column, titleRow);
    }
    // Asks once for at least this many rows and columns, as a size announced by the file.
    void reserve(qint64 rows, qint64 columns);
    // Where the limits' messages are remembered, when several readers of one
    // workbook share them; the growth's own flags otherwise.
    void shareNotices(bool *rows, bool *columns)
    {
        rowsShown = rows;
        columnsShown = columns;
    }

private:
    bool fitGrowing(int row, int column, int titleRow);
    DataWindow *window;
    bool rowsRefused = false;
    bool columnsRefused = false;
    // A cell past a limit was dropped and its message shown.
    bool rowsPast = false;
    bool columnsPast = false;
    // A limit's message was shown for this workbook: its later sheets say
    // nothing more.
    bool ownRowsShown = false;
    bool ownColumnsShown = false;
    bool *rowsShown = &ownRowsShown;
    bool *columnsShown = &ownColumnsShown;
    void beyondLimit(bool columns);
};

// The cells of one window as a reader stores them, the title row being
// firstDataRow - 1. Numbers and empty cells of columns whose first cell has
// made them Double or date columns go straight into the columns' arrays, as
// SetExcelCell and ExcelSetEmptyCell would write them; every other cell, and
// any cell outside the window, goes through those functions and the window's
// growth. Each function returns what SetExcelCell returns.
class ExcelCellStore
{
public:
    void setWindow(DataWindow *w, int firstDataRow = 0);
    // Where the cells that a column of their own type cannot take are
    // counted: a text that is no number in a number column, a date in a
    // number column or a plain number in a date column, an error value. Each
    // is left unfilled.
    void setUnread(UnreadFields *fields) { unread = fields; }
    DataWindow *window() const { return target; }
    // Asks once for a size announced by the file.
    void reserve(qint64 rows, qint64 columns)
    {
        sizes.reserve(rows, columns);
        forget();
    }
    void shareNotices(bool *rows, bool *columns) { sizes.shareNotices(rows, columns); }
    // For when anything else may have changed the window's columns.
    void forget()
    {
        entries.clear();
        entryData = nullptr;
        entryCount = 0;
    }

    // A value of the format's type (program seconds for a date or time).
    // Always inlined, as serial and empty: the library's own copies would be
    // called through its symbol table, a call and a jump a cell.
    Q_ALWAYS_INLINE short number(int row, int column, double value, const EFormat &format)
    {
        // A cell cannot hold a NaN or an infinity: such bits are a damaged
        // number, which is counted rather than shown as a value.
        if (!std::isfinite(value)) {
            unreadCell(row, column);
            return 0;
        }
        if (Entry *e = direct(row, column)) {
            if (e->date != (format.dataType == MP::DateTimeType)) {
                unreadCell(row, column);
                return 0;
            }
            // Cells come row by row and columns lie apart, so the lines of
            // later rows are asked for ahead.
            prefetch(e->fill + row, PrefetchRows * sizeof(short));
            prefetch(e->values + row, PrefetchRows * sizeof(double));
            e->fill[row] = short((e->fill[row] & ~AbstractDataColumn::FillAndMaskBits) | AbstractDataColumn::FillBit);
            e->values[row] = DoubleColumnTraits::fromDouble(value);
            return 0;
        }
        return numberThrough(row, column, value, format);
    }
    // A number of the file, which a date or time format makes program time.
    Q_ALWAYS_INLINE short serial(int row, int column, double value, const EFormat &format, bool is1904)
    {
        if (format.dataType == MP::DateTimeType) {
            // A time of day on a serial of a whole day or more is a moment.
            if ((format.flags & EFormat::TimeOfDay) && std::abs(value) >= 1.0 && std::isfinite(value))
                return moment(row, column, value, is1904);
            value = excelDateValue(value, format, is1904);
        }
        return number(row, column, value, format);
    }
    // A logical value, which every reader decides here: a text column and a
    // title keep TRUE or FALSE, any other column 1 or 0 as a plain number
    // (whatever the cell's format says), which a date column counts unread.
    short boolean(int row, int column, bool value);
    // Inline for a text column's own cells, as numbers of a number column.
    Q_ALWAYS_INLINE short text(int row, int column, const QString &text, const EFormat *format = nullptr)
    {
        if (Entry *e = directText(row, column)) {
            if (!text.isEmpty() && text.size() <= ExcelTextLimit) {
                e->fill[row] = short((e->fill[row] & ~AbstractDataColumn::FillAndMaskBits) | AbstractDataColumn::FillBit);
                e->texts[row] = text;
                return 0;
            }
        }
        return textThrough(row, column, text, format);
    }
    // An error value (#DIV/0!, #N/A): its text names a column in the title
    // row; in a data row the cell is unread.
    short error(int row, int column, const QString &text);
    Q_ALWAYS_INLINE void empty(int row, int column)
    {
        if (Entry *e = direct(row, column)) {
            e->fill[row] = short(e->fill[row] & ~AbstractDataColumn::FillAndMaskBits);
            e->values[row] = 0.0;
            return;
        }
        emptyThrough(row, column);
    }

private:
    enum { PrefetchRows = 64 };
    // An address bytes beyond p, as an integer: one past an array's end asks
    // for nothing that any access uses, and a prefetch never faults.
    static void prefetch(const void *p, size_t bytes)
    {
        __builtin_prefetch(reinterpret_cast<const void *>(reinterpret_cast<quintptr>(p) + bytes), 1);
    }
    // A column's arrays from row begin on; no rows until settled. A Double
    // or date column has values and rows, a text column texts and textRows.
    struct Entry {
        short *fill = nullptr;
        double *values = nullptr;
        QString *texts = nullptr;
        int rows = 0;
        int textRows = 0;
        bool date = false;
    };
    Entry *direct(int row, int column)
    {
        if (unsigned(column) >= unsigned(entryCount))
            return nullptr;
        Entry &e = entryData[column];
        return unsigned(row - begin) < unsigned(e.rows) ? &e : nullptr;
    }
    Entry *directText(int row, int column)
    {
        if (unsigned(column) >= unsigned(entryCount))
            return nullptr;
        Entry &e = entryData[column];
        return unsigned(row - begin) < unsigned(e.textRows) ? &e : nullptr;
    }
    short textThrough(int row, int column, const QString &text, const EFormat *format);
    short numberThrough(int row, int column, double value, const EFormat &format);
    // A serial under a time-of-day format that holds a date as well.
    short moment(int row, int column, double serial, bool is1904);
    void emptyThrough(int row, int column);
    // The data type a column's first cell has given it; Text for one still open.
    bool settledType(int column, MP::DataTypes &type) const;
    void unreadCell(int row, int column);
    // Takes the column's arrays after a cell went through, when its type
    // is settled; a window that changed its size drops every array taken.
    void settle(int column);

    DataWindow *target = nullptr;
    UnreadFields *unread = nullptr;
    int first = 0;
    // The first row a column's arrays are taken from: never the title row.
    int begin = 0;
    ExcelWindowGrowth sizes;
    ExcelFirstCells firstCells;
    std::vector<Entry> entries;
    // The vector's own, read once a cell.
    Entry *entryData = nullptr;
    int entryCount = 0;
    int settledRows = -1;
    int settledColumns = -1;
};

// The formats of a reader's XF indexes, each resolved once per change of
// its tables rather than once a cell; changed() marks every one out of date.
class ExcelXfCache
{
public:
    // resolve(xf) gives the format of an index below 0x10000.
    explicit ExcelXfCache(std::function<EFormat(int)> resolve) : resolve(std::move(resolve)) {}
    void changed()
    {
        ++generation;
        lastXf = -1;
    }
    // Cells of one format mostly come in runs: the last answer is kept aside.
    const EFormat &get(int xf) { return xf == lastXf ? last : lookUp(xf); }

private:
    const EFormat &lookUp(int xf);
    std::function<EFormat(int)> resolve;
    QVector<EFormat> resolved;
    QVector<int> resolvedAt;
    // Never 0, which new entries hold.
    int generation = 1;
    int lastXf = -1;
    EFormat last;
};

QString cutExcelText(QString text);
// A cell text as a reader decodes it: a text longer than the limit keeps one
// character more, so that the cell store can cut it and say so.
QString keptExcelText(QString text);
