#pragma once

#include "core/MPDefs.h"
#include "data/columns/DoubleDataColumn.h"
#include "data/window/DataWindow.h"

#include <QString>
#include <QVector>

// The program's reading of one Excel number format.
struct EFormat {
    quint32 dataType = MP::FloatType;
    short code = 0;
    short digits = 5;
    unsigned short flags = 0;

    enum : unsigned short { Thousands = 0x2, RelativeTime = 0x4 };
    bool isRelativeTime() const { return flags & RelativeTime; }
};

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
void ConvertExcelTime(double &value, short is1904);
// A number of a date column: relative times are never shifted by the epoch.
double excelDateValue(double serial, const EFormat &format, bool is1904);
// 1 when the RK number holds an integer.
short DecodeRK(qint32 rk, double &value);

// One flag per window column: set until the first cell fixes its type.
class ExcelFirstCells
{
public:
    ExcelFirstCells() { reset(); }
    void reset() { flags.fill(1, 1000); }
    short *data() { return flags.data(); }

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

// Numbers of Double columns whose type the first cell has settled, written
// straight into the column's arrays as SetExcelCell would write them. A column
// is looked up again whenever it or the window's row count changed. store()
// is false for anything else, which then goes through SetExcelCell.
class ExcelNumberCells
{
public:
    void setWindow(DataWindow *w, int titleRow = -1)
    {
        window = w;
        title = titleRow;
        entries.clear();
    }
    bool store(int row, int column, double value, const short *firstCells)
    {
        if (!window || row == title || column < 0 || column >= window->getColumnCount())
            return false;
        if (column >= entries.size() || entries.at(column).of != &window->columnRef(column) ||
            entries.at(column).windowRows != window->getRowCount()) {
            if (!settle(column, firstCells))
                return false;
        }
        Entry &e = entries[column];
        if (!e.direct || unsigned(row) >= unsigned(e.rows))
            return false;
        e.fill[row] = short((e.fill[row] & ~AbstractDataColumn::FillAndMaskBits) | AbstractDataColumn::FillBit);
        e.values[row] = DoubleColumnTraits::fromDouble(value);
        return true;
    }

private:
    struct Entry {
        const AbstractDataColumn *of = nullptr;
        int windowRows = -1;
        bool direct = false;
        int rows = 0;
        short *fill = nullptr;
        double *values = nullptr;
    };
    bool settle(int column, const short *firstCells);
    DataWindow *window = nullptr;
    int title = -1;
    QVector<Entry> entries;
};

// Grows a window as cells arrive, up to its limits; each limit's message is
// shown once, after which cells beyond it are dropped.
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

private:
    bool fitGrowing(int row, int column, int titleRow);
    DataWindow *window;
    bool rowsRefused = false;
    bool columnsRefused = false;
    // A cell past a limit was dropped and its message shown.
    bool rowsPast = false;
    bool columnsPast = false;
};

// Imported texts and titles are cut to this many characters.
constexpr int ExcelTextLimit = 2000;
QString cutExcelText(QString text);
