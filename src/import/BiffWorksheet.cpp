/*
 * Turns a worksheet stored as a bare sequence of BIFF records into cells of a data window, walking
 * the same bytes twice. The first pass only finds out whether the first row holds text; the second
 * needs that answer before its first cell, because a title row moves the later rows up by one.
 * There, runs of numeric cells go to a bulk routine and other records through a switch that stores
 * cells or updates formats, XF rows, code page and date system. Those settings act on the cells
 * after them, so records are taken in file order.
 */
#include "import/BiffRecords.h"
#include "import/ExcelCells.h"
#include "import/ExcelImport.h"

#include "data/window/DataWindow.h"

#include <algorithm>

namespace {
using Biff::Record;
using Biff::Reader;
using ExcelImport::Result;

constexpr int MaxRecord = 4163;
// Counts records, those taken in bulk included, between two calls of the abort callback.
constexpr int PollEvery = 4096;
// The shortest cell record, a BIFF3/4 BLANK: header and row, column and XF.
constexpr int MinCellRecord = 10;

bool isBof(quint16 type)
{
    return type == 0x0009 || type == 0x0209 || type == 0x0409 || type == 0x0809;
}
// BIFF2 records carry three attribute bytes where later ones have an XF index.
bool isBiff2Cell(quint16 type)
{
    // Holds for cell records only: 0x0003 is a BIFF2 number and 0x0203 a later one, but settings
    // such as 0x0022 also lie below 0x0100.
    return type < 0x0100;
}
int dataOffset(quint16 type)
{
    // Row and column take four bytes, then come three attribute bytes (4 + 3 = 7) or a two-byte XF
    // index (4 + 2 = 6).
    return isBiff2Cell(type) ? 7 : 6;
}

// Reads one worksheet; scan must run before read, which relies on the title flag. The file and the
// abort callback are held by reference and must outlive the reader.
class WorksheetReader
{
public:
    void setUnread(UnreadFields *fields) { cells.setUnread(fields); }
    WorksheetReader(const QByteArray &file, DataWindow *window, int startRow, int startColumn,
                    const std::function<bool()> &aborted)
        : file(file), window(window), startRow(startRow), startColumn(startColumn), aborted(aborted)
    {
    }
    // -1 failed, 0 done; the title flag is set when the first row holds text.
    int scan();
    Result read();

private:
    // Finds the format of a cell of either layout. For BIFF2 it also uses up the pending IXFE
    // index, so it has to run once for a cell, even where the format itself is not wanted.
    const EFormat &formatOf(const Record &r)
    {
        if (!isBiff2Cell(r.type)) {
            quint16 index = 0;
            r.u16(4, index);
            return formatOfXf(index);
        }
        quint8 attribute = 0;
        r.u8(4, attribute);
        // Index 63 names the XF of the IXFE record before the cell.
        const int xf = (attribute & 0x3F) == 63 ? ixfe : (attribute & 0x3F);
        // An IXFE index serves one cell; kept longer, it would reach a later cell that has index
        // 63 but no IXFE of its own.
        ixfe = 0;
        return formatOfXf(xf);
    }
    const EFormat &formatOfXf(int xf)
    {
        // An index beyond the table falls back to XF 0, so the cache is never asked for more
        // distinct indexes than there are XF rows, or for 0 when there are none.
        return xfCache.get(xf < xfRows.size() ? xf : 0);
    }
    // Goes from XF index to format number to format, with entry 0 standing in for a number out of
    // range. If XF 3 names format 7 and only 5 formats were read, the result is format 0.
    EFormat resolveXf(int xf) const
    {
        if (formats.isEmpty())
            return makeEFormat(MP::FloatType, 0, 5, 0);
        const int row = xf < xfRows.size() ? xfRows.at(xf) : 0;
        return formats.at(row < formats.size() ? row : 0);
    }
    // True when it fails.
    bool numberRecord(const Record &r)
    {
        Biff::NumberCell cell;
        if (!Biff::numberCell(r, cell))
            return true;
        // The Excel row originRow lands on startRow. With startRow 0, a first row of 4 and a
        // title, originRow is 5: Excel row 5 goes to row 0 and the title row 4 to row -1.
        lastRow = startRow + int(cell.row) - originRow;
        lastColumn = startColumn + int(cell.column) - firstColumn;
        return cells.serial(lastRow, lastColumn, cell.value, formatOfXf(cell.xf), date1904) != 0;
    }
    // Takes up to limit numeric cells at once, with the same shift of rows and columns as
    // numberRecord. A negative result is a failure, and 0 means that the next record has to be
    // read singly.
    int numberRun(Reader &records, int limit)
    {
        return Biff::storeNumberRun(records, limit, cells, startRow - originRow, startColumn - firstColumn, date1904,
                                    [this](int xf) -> const EFormat & { return formatOfXf(xf); }, lastRow, lastColumn);
    }
    // Reads a text with a length prefix of one or two bytes at lengthOffset. A later LABEL has its
    // two-byte length at 6, so its characters start at 8.
    bool text8(const Record &r, int lengthOffset, bool wideLength, QString &out)
    {
        int length = 0;
        int at = lengthOffset;
        if (wideLength) {
            quint16 v = 0;
            if (!r.u16(lengthOffset, v))
                return false;
            at += 2;
            // This length marks a text that runs to its first zero byte, or to the end of the
            // record when there is none.
            if (v == 0xFFFF) {
                const char *p = r.data + at;
                const char *end = r.data + r.length;
                length = int(std::find(p, end, '\0') - p);
            } else {
                length = v;
            }
        } else {
            quint8 v = 0;
            if (!r.u8(lengthOffset, v))
                return false;
            at += 1;
            length = v;
        }
        // A length taken from the file may exceed the record, so it is checked before the
        // characters are decoded.
        if (!r.has(at, length))
            return false;
        out = Biff::decode8(r.data + at, length, codec);
        return true;
    }
    Result record(const Record &r, bool &done);

    const QByteArray &file;
    DataWindow *window;
    ExcelCellStore cells;
    int startRow;
    int startColumn;
    const std::function<bool()> &aborted;
    bool title = false;
    QVector<EFormat> formats;
    QVector<int> xfRows;
    // The callback captures this object, so a copy of the reader would still resolve through the
    // first one. Whoever changes formats or xfRows has to call changed() afterwards.
    ExcelXfCache xfCache{[this](int xf) { return resolveXf(xf); }};
    // The index from the last IXFE record, or 0 when none is pending.
    int ixfe = 0;
    bool date1904 = false;
    // Stays null until a code page record arrives; text before that is decoded without a codec.
    QTextCodec *codec = nullptr;
    int originRow = 0;
    int firstColumn = 0;
    int firstDataRow = 0;
    // The position of the latest cell, kept because a STRING record carries none and belongs to
    // the formula before it.
    int lastRow = 0;
    int lastColumn = 0;
};

// Looks at records up to the first cell outside the first row, the end record or a BOF of another
// kind. Later records go unchecked here, so read has to test them itself.
int WorksheetReader::scan()
{
    Reader records(file, MaxRecord);
    Record r;
    // Until a DIMENSIONS record gives the first row, a cell matches only in row 65535; elsewhere
    // it ends the scan without a title.
    quint32 firstRow = 0xFFFF;
    while (true) {
        // Running out of records before one of the stopping points counts as a failure, and it is
        // found before the window is touched.
        if (records.next(r) != Reader::Got)
            return -1;
        quint16 row = 0;
        switch (r.type) {
        case 0x0000:
        case 0x0200: {
            quint16 v = 0;
            if (r.u16(0, v))
                firstRow = v;
            break;
        }
        case 0x0001:
        case 0x0201:
        case 0x0002:
        case 0x0003:
        case 0x0203:
        case 0x0005:
        case 0x0205:
        case 0x027E:
            // A cell without text leaves the flag alone, since text may still follow in the same
            // row.
            if (!r.u16(0, row) || row != firstRow)
                return 0;
            break;
        case 0x0004:
        case 0x0204:
            if (!r.u16(0, row) || row != firstRow)
                return 0;
            // One text cell is enough to make the row a title, even among numbers.
            title = true;
            break;
        case 0x0006:
        case 0x0206:
        case 0x0406: {
            if (!r.u16(0, row) || row != firstRow)
                return 0;
            const int at = dataOffset(r.type);
            // A formula result ending in FF FF is not a number, and a first byte of 0 then means
            // text. The eight bytes must be present before they are looked at.
            if (r.has(at, 8) && uchar(r.data[at + 6]) == 0xFF && uchar(r.data[at + 7]) == 0xFF && r.data[at] == 0)
                title = true;
            break;
        }
        case 0x000A:
            return 0;
        default:
            if (isBof(r.type)) {
                quint16 kind = 0;
                r.u16(2, kind);
                // Kind 0x0010 is a worksheet. Another kind ends the scan with the title as found
                // so far, just as it ends the second pass in record.
                if (kind != 0x0010 && kind != 0)
                    return 0;
            }
            break;
        }
    }
}

// Handles one record outside the numeric path. Record types it doesn't know are skipped, and done
// is set at the end record or at a BOF of another kind.
Result WorksheetReader::record(const Record &r, bool &done)
{
    // Maps the cell's Excel position to the window and remembers it for a following STRING record;
    // a record too short for both numbers changes nothing.
    const auto position = [&](int &row, int &column) {
        quint16 excelRow = 0, excelColumn = 0;
        if (!r.u16(0, excelRow) || !r.u16(2, excelColumn))
            return false;
        row = startRow + int(excelRow) - originRow;
        column = startColumn + int(excelColumn) - firstColumn;
        lastRow = row;
        lastColumn = column;
        return true;
    };
    int row = 0, column = 0;
    switch (r.type) {
    case 0x0000:
    case 0x0200: {
        quint16 first = 0, last = 0, c0 = 0, c1 = 0;
        if (!r.u16(0, first) || !r.u16(2, last) || !r.u16(4, c0) || !r.u16(6, c1))
            return ExcelImport::ReadFailed;
        originRow = first + (title ? 1 : 0);
        firstColumn = c0;
        // The row after the last is a 16-bit count, so a sheet that ends in
        // the format's last row announces 0 rows.
        qint64 end = last;
        // An empty sheet can announce 0 rows too, but its column range is empty as well. With
        // first 10, last 0 and some columns, end becomes 65536.
        if (end <= first && c1 > c0)
            end += 0x10000;
        // Sized ahead only as far as the rest of the file can hold cells, so
        // that a small file cannot ask for a large window.
        const qint64 room = (file.size() - (r.data + r.length - file.constData())) / MinCellRecord;
        const qint64 columns = std::min<qint64>(qint64(c1) - c0, room);
        // With 1000 bytes left there is room for 100 cells, so 10 columns get at most 10 rows. The
        // lower bound of 1 prevents a division by zero when no columns are announced.
        const qint64 rows = std::min(end - originRow, room / std::max<qint64>(1, columns));
        cells.reserve(qint64(startRow) + rows, qint64(startColumn) + columns);
        break;
    }
    case 0x0001:
    case 0x0201:
        if (!position(row, column))
            return ExcelImport::ReadFailed;
        cells.empty(row, column);
        break;
    case 0x0002: {
        quint16 value = 0;
        if (!position(row, column) || !r.u16(7, value))
            return ExcelImport::ReadFailed;
        if (cells.serial(row, column, value, formatOf(r), date1904))
            return ExcelImport::ReadFailed;
        break;
    }
    case 0x0003: {
        double value = 0;
        if (!position(row, column) || !r.f64(dataOffset(r.type), value))
            return ExcelImport::ReadFailed;
        if (cells.serial(row, column, value, formatOf(r), date1904))
            return ExcelImport::ReadFailed;
        break;
    }
    case 0x0004:
    case 0x0204: {
        QString text;
        if (!position(row, column) || !text8(r, r.type == 0x0004 ? 7 : 6, r.type == 0x0204, text))
            return ExcelImport::ReadFailed;
        // Text takes no format, so formatOf is not called and the pending index is dropped here
        // instead.
        if (r.type == 0x0004)
            ixfe = 0;
        if (cells.text(row, column, text))
            return ExcelImport::ReadFailed;
        break;
    }
    case 0x0005:
    case 0x0205: {
        const int at = dataOffset(r.type);
        quint8 value = 0, error = 0;
        if (!position(row, column) || !r.u8(at, value) || !r.u8(at + 1, error))
            return ExcelImport::ReadFailed;
        // Taken for the BIFF2 XF index it settles, as for every cell.
        formatOf(r);
        // The second byte tells what the first one is: an error code when it is set, otherwise a
        // truth value.
        if (error) {
            if (cells.error(row, column, Biff::errorText(value)))
                return ExcelImport::ReadFailed;
        } else if (cells.boolean(row, column, value != 0))
            return ExcelImport::ReadFailed;
        break;
    }
    case 0x0006:
    case 0x0206:
    case 0x0406: {
        const int at = dataOffset(r.type);
        if (!position(row, column) || !r.has(at, 8))
            return ExcelImport::ReadFailed;
        // Fetched before the kind of result is known, so that a BIFF2 formula with a text or
        // logical result uses up its IXFE index too.
        const EFormat &format = formatOf(r);
        const uchar *result = reinterpret_cast<const uchar *>(r.data + at);
        // A double with these two top bytes would be a NaN, which leaves the pattern free to mark
        // text, logical and error results.
        if (result[6] != 0xFF || result[7] != 0xFF) {
            double value = 0;
            r.f64(at, value);
            if (cells.serial(row, column, value, format, date1904))
                return ExcelImport::ReadFailed;
        } else if (result[0] == 0) {
            // The text itself comes in a STRING record after the formula and is stored at the
            // position remembered above.
            cells.empty(row, column);
        } else if (result[0] == 2) {
            if (cells.error(row, column, Biff::errorText(result[2])))
                return ExcelImport::ReadFailed;
        } else if (result[0] == 1) {
            if (cells.boolean(row, column, result[2] != 0))
                return ExcelImport::ReadFailed;
        }
        break;
    }
    case 0x0007:
    case 0x0207: {
        QString text;
        if (!text8(r, 0, r.type == 0x0207, text))
            return ExcelImport::ReadFailed;
        if (cells.text(lastRow, lastColumn, text))
            return ExcelImport::ReadFailed;
        break;
    }
    case 0x001E:
    case 0x041E: {
        QString text;
        // The later layout has two more bytes before the length. They are not used: a format's
        // number is its place in the order of these records, so the third one is format 2.
        if (!text8(r, r.type == 0x001E ? 0 : 2, false, text))
            return ExcelImport::ReadFailed;
        // The cap bounds the table for a file that repeats this record without end.
        if (formats.size() < 0x10000)
            formats.append(classifiedFormat(text));
        // A cell read earlier may have resolved its XF against the shorter table, so the cached
        // answers no longer hold.
        xfCache.changed();
        break;
    }
    case 0x0022: {
        quint16 v = 0;
        if (!r.u16(0, v))
            return ExcelImport::ReadFailed;
        date1904 = v != 0;
        break;
    }
    case 0x0042: {
        quint16 v = 0;
        if (!r.u16(0, v))
            return ExcelImport::ReadFailed;
        codec = Biff::codecOfCodePage(v);
        break;
    }
    case 0x002F:
        // Cells after this record would be encrypted, so the import stops with a result of its own
        // instead of a plain read failure.
        return ExcelImport::Protected;
    case 0x0043: {
        quint8 v = 0;
        if (!r.u8(2, v))
            return ExcelImport::ReadFailed;
        // In BIFF2 the format number shares its byte with flags and takes the low six bits: 0x45
        // names format 5.
        if (xfRows.size() < 0x10000)
            xfRows.append(v & 0x3F);
        xfCache.changed();
        break;
    }
    case 0x0243:
    case 0x0443: {
        quint8 v = 0;
        if (!r.u8(1, v))
            return ExcelImport::ReadFailed;
        if (xfRows.size() < 0x10000)
            xfRows.append(v);
        xfCache.changed();
        break;
    }
    case 0x0044: {
        quint16 v = 0;
        if (!r.u16(0, v))
            return ExcelImport::ReadFailed;
        ixfe = v;
        break;
    }
    case 0x000A:
        done = true;
        break;
    default:
        if (isBof(r.type)) {
            quint16 kind = 0;
            r.u16(2, kind);
            if (kind != 0x0010 && kind != 0)
                done = true;
        }
        break;
    }
    return ExcelImport::Succeeded;
}

Result WorksheetReader::read()
{
    Reader records(file, MaxRecord);
    Record r;
    firstDataRow = startRow;
    cells.setWindow(window, firstDataRow);
    int sincePoll = 0;
    bool done = false;
    while (!done) {
        if (Biff::isNumberCell(records.peekType())) {
            // The limit keeps a run from passing the next poll. At 4000 records since the last
            // one, a run may take 96.
            const int taken = numberRun(records, PollEvery - sincePoll);
            if (taken < 0)
                return ExcelImport::ReadFailed;
            sincePoll += taken;
            // With nothing taken, the record must be read singly or the loop would stand still.
            // With the count at 4096, one single read follows so that the poll below is reached.
            if (taken > 0 && sincePoll < PollEvery)
                continue;
        }
        if (records.next(r) != Reader::Got)
            return ExcelImport::ReadFailed;
        if (++sincePoll >= PollEvery) {
            sincePoll = 0;
            if (aborted && aborted())
                return ExcelImport::Cancelled;
            cells.forget();
        }
        // Numeric cells have to be caught before the switch, which has no case for 0x0203 or
        // 0x027E and would skip them.
        if (Biff::isNumberCell(r.type)) {
            if (numberRecord(r))
                return ExcelImport::ReadFailed;
            continue;
        }
        const Result result = record(r, done);
        if (result != ExcelImport::Succeeded)
            return result;
    }
    return ExcelImport::Succeeded;
}
} // namespace

namespace ExcelImport
{

Result readWorksheet(const QByteArray &file, DataWindow *window, int startRow, int startColumn,
                     const std::function<bool()> &aborted, UnreadFields *unread)
{
    if (!window)
        return ReadFailed;
    // A worksheet file must begin with its BOF.
    if (file.size() < 4 || !isBof(qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(file.constData()))))
        return ReadFailed;
    WorksheetReader reader(file, window, startRow, startColumn, aborted);
    reader.setUnread(unread);
    if (reader.scan() != 0)
        return ReadFailed;
    // Made only after the scan has passed, and kept until read returns, whatever its result.
    DataWindowNoUndo noUndo(window);
    return reader.read();
}

} // namespace ExcelImport
