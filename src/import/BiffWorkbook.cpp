#include "import/BiffDecrypt.h"
#include "import/BiffRecords.h"
#include "import/CompoundFile.h"
#include "import/ExcelCells.h"
#include "import/ExcelImport.h"

#include "data/window/DataWindow.h"
#include "resources/ErrorStrings.h"
#include "shell/Messages.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {
using Biff::Record;
using Biff::Reader;
using ExcelImport::Result;

enum Records : quint16 {
    BOF = 0x0809,
    EOF_ = 0x000A,
    BOUNDSHEET = 0x0085,
    SST = 0x00FC,
    CONTINUE = 0x003C,
    DATEMODE = 0x0022,
    CODEPAGE = 0x0042,
    FILEPASS = 0x002F,
    XF = 0x00E0,
    FORMAT = 0x041E,
    DIMENSIONS = 0x0200,
    BLANK = 0x0201,
    MULBLANK = 0x00BE,
    NUMBER = 0x0203,
    RK = 0x027E,
    MULRK = 0x00BD,
    LABEL = 0x0204,
    RSTRING = 0x00D6,
    LABELSST = 0x00FD,
    BOOLERR = 0x0205,
    FORMULA = 0x0006,
    // The earlier versions' FORMULA, of the same fields, which some
    // producers write into BIFF8 streams.
    FORMULA3 = 0x0206,
    FORMULA4 = 0x0406,
    STRING = 0x0207
};
enum Substream : quint16 { Globals = 0x0005, Worksheet = 0x0010 };
// Some producers write records longer than the format's own limits (long
// texts in one LABEL); the stream is in memory, so any length is read.
constexpr int MaxRecord = 0xFFFF;
constexpr int PollEvery = 4096;

// The bytes of a record continued in CONTINUE records, read as one run in
// which only a run of characters starts over with a flags byte.
class Continued
{
public:
    void add(const char *data, int length) { parts.append({data, length}); }
    bool bytes(char *out, qint64 n)
    {
        while (n > 0) {
            if (!settle())
                return false;
            const qint64 take = std::min<qint64>(n, parts.at(part).second - offset);
            if (out) {
                std::memcpy(out, parts.at(part).first + offset, size_t(take));
                out += take;
            }
            offset += int(take);
            n -= take;
        }
        return true;
    }
    bool u8(quint8 &v) { return bytes(reinterpret_cast<char *>(&v), 1); }
    bool u16(quint16 &v)
    {
        uchar b[2];
        if (!bytes(reinterpret_cast<char *>(b), 2))
            return false;
        v = qFromLittleEndian<quint16>(b);
        return true;
    }
    bool u32(quint32 &v)
    {
        uchar b[4];
        if (!bytes(reinterpret_cast<char *>(b), 4))
            return false;
        v = qFromLittleEndian<quint32>(b);
        return true;
    }
    // count characters, in the width the flags name; a continuation names its own.
    bool chars(int count, bool wide, QString &out)
    {
        out.clear();
        out.reserve(std::min(count, ExcelTextLimit));
        while (count > 0) {
            if (offset >= parts.at(part).second) {
                if (part + 1 >= parts.size())
                    return false;
                ++part;
                offset = 0;
                quint8 flags = 0;
                if (!u8(flags))
                    return false;
                wide = flags & 0x1;
            }
            const int width = wide ? 2 : 1;
            const int available = (parts.at(part).second - offset) / width;
            if (available == 0)
                return false;
            const int take = std::min(count, available);
            const char *p = parts.at(part).first + offset;
            const int room = std::max(0, ExcelTextLimit + 1 - out.size());
            const int keep = std::min(take, room);
            for (int i = 0; i < keep; ++i)
                out.append(wide ? QChar(qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p + 2 * i)))
                                : QChar(uchar(p[i])));
            offset += take * width;
            count -= take;
        }
        out = keptExcelText(out);
        return true;
    }

    bool atEnd() { return !settle(); }

private:
    bool settle()
    {
        while (part < parts.size() && offset >= parts.at(part).second) {
            ++part;
            offset = 0;
        }
        return part < parts.size();
    }
    QVector<QPair<const char *, int>> parts;
    int part = 0;
    int offset = 0;
};

class WorkbookReader
{
public:
    WorkbookReader(const QByteArray &stream, ExcelImport::Sink &sink, bool decrypted)
        : stream(stream), records(stream, MaxRecord), sink(sink), decrypted(decrypted)
    {
        // Built-in formats; a FORMAT record of the same index takes their place.
        const struct {
            int index;
            EFormat format;
        } builtIn[] = {{0, makeEFormat(3, 2, 255, 0)},  {1, makeEFormat(3, 1, 0, 0)},   {2, makeEFormat(3, 1, 2, 0)},
                       {3, makeEFormat(3, 1, 0, 2)},    {4, makeEFormat(3, 1, 2, 2)},   {9, makeEFormat(3, 1, 2, 0)},
                       {10, makeEFormat(3, 1, 4, 0)},   {11, makeEFormat(3, 0, 3, 0)},  {14, makeEFormat(2, 1, 255, 0)},
                       {15, makeEFormat(2, 2, 255, 0)}, {16, makeEFormat(2, 2, 255, 0)}, {17, makeEFormat(2, 0, 255, 0)},
                       {18, makeEFormat(2, 1, 255, 12)}, {19, makeEFormat(2, 1, 255, 12)}, {20, makeEFormat(2, 1, 255, 12)},
                       {21, makeEFormat(2, 1, 255, 12)}, {22, makeEFormat(2, 5, 255, 0)}, {45, makeEFormat(2, 1, 255, 4)},
                       {46, makeEFormat(2, 1, 255, 4)}, {47, makeEFormat(2, 1, 255, 4)}};
        for (const auto &b : builtIn)
            formats.insert(b.index, b.format);
        cells.setUnread(&sink.unread);
    }

    Result run();
    // The chart sheets met, for the message.
    void nameChartSheets()
    {
        if (chartSheets.size() == 1)
            sink.unread.addNotice(GetErrorString(ErrorStrings::Err360)
                                      .arg(chartSheets.first(), sink.fileName, GetErrorString(ErrorStrings::Err366)));
        else if (chartSheets.size() > 1)
            sink.unread.addNotice(GetErrorString(ErrorStrings::Err372)
                                      .arg(QLatin1Char('"') + chartSheets.join(QStringLiteral("\", \"")) + QLatin1Char('"'),
                                           sink.fileName));
    }

private:
    // The sheet being read could not be read, for the reason given.
    Result fail(Result r, ErrorStrings::ErrorStringId why = ErrorStrings::Err326)
    {
        window = nullptr;
        cells.setWindow(nullptr);
        failedSheet = sheetCounter < sheetNames.size() && !sheetNames.at(sheetCounter).isEmpty()
                          ? sheetNames.at(sheetCounter)
                          : QObject::tr("Sheet %1").arg(sheetCounter + 1);
        sink.reason = damage.isEmpty() ? GetErrorString(why) : damage;
        damage.clear();
        return r;
    }
    // A record could not be read: the stream ended, or a record is damaged.
    Result failAt(Reader::Step step)
    {
        if (step == Reader::Failed)
            cutShort();
        return fail(ExcelImport::ReadFailed, step == Reader::End ? ErrorStrings::Err327 : ErrorStrings::Err326);
    }
    // The workbook as a whole could not be read: why, for the message.
    Result workbookDamaged(Result r)
    {
        if (r == ExcelImport::ReadFailed && !damage.isEmpty())
            sink.reason = damage;
        damage.clear();
        return r;
    }
    // The record lacks a field it must hold: where it lies says what to
    // look at in the file.
    Result damaged(const Record &r)
    {
        damage = GetErrorString(ErrorStrings::Err362)
                     .arg(QStringLiteral("%1").arg(r.type, 4, 16, QLatin1Char('0')).toUpper())
                     .arg(qint64(r.data - stream.constData()) - 4);
        return ExcelImport::ReadFailed;
    }
    // The next record runs past the end of the stream, or there is none
    // where one must follow.
    Result cutShort()
    {
        damage = GetErrorString(ErrorStrings::Err363).arg(records.position()).arg(stream.size());
        return ExcelImport::ReadFailed;
    }
    // Where the sheet after the one that began at start begins, as the
    // sheet list gives it; -1 for none.
    qint64 nextSheet(qint64 start) const
    {
        qint64 next = -1;
        for (const qint64 offset : sheetOffsets)
            if (offset > start && offset + 4 <= stream.size() && (next < 0 || offset < next) &&
                qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(stream.constData() + offset)) == BOF)
                next = offset;
        return next;
    }
    bool poll()
    {
        if (++sincePoll < PollEvery)
            return false;
        sincePoll = 0;
        cells.forget();
        return sink.wasAborted();
    }
    Result skipSubstream();
    Result globalRecord(const Record &r);
    Result readSst(const Record &r);
    QString recordText(const Record &r, int offset, int count);
    int scanWorksheet(bool &empty);
    Result readWorksheet();
    Result cellRecord(const Record &r);
    static const EFormat &general()
    {
        static const EFormat format = makeEFormat(3, 2, 255, 0);
        return format;
    }
    const EFormat &formatOfXf(quint16 xf)
    {
        if (xfFormats.isEmpty())
            return general();
        return xfCache.get(xf < xfFormats.size() ? xf : 0);
    }
    EFormat resolveXf(int xf) const
    {
        const auto found = formats.constFind(xfFormats.at(xf));
        return found == formats.constEnd() ? general() : found.value();
    }
    int numberRun(int limit)
    {
        return Biff::storeNumberRun(records, limit, cells, -int(originRow), -firstColumn, date1904,
                                    [this](int xf) -> const EFormat & { return formatOfXf(quint16(xf)); }, lastRow,
                                    lastColumn);
    }
    bool cellPosition(const Record &r, int &row, int &column, quint16 &xf)
    {
        quint16 excelRow = 0, excelColumn = 0;
        if (!r.u16(0, excelRow) || !r.u16(2, excelColumn) || !r.u16(4, xf))
            return false;
        row = int(excelRow) - int(originRow);
        column = int(excelColumn) - int(firstColumn);
        lastRow = row;
        lastColumn = column;
        return true;
    }
    const QByteArray &stream;
    Reader records;
    ExcelImport::Sink &sink;
    const bool decrypted;
    int sincePoll = 0;
    bool versionKnown = false;
    bool biff5 = false;
    bool date1904 = false;
    QTextCodec *codec = nullptr;
    QHash<int, EFormat> formats;
    QVector<quint16> xfFormats;
    ExcelXfCache xfCache{[this](int xf) { return resolveXf(xf); }};
    QVector<QString> sst;
    QStringList sheetNames;
    // The stream positions of every sheet's BOF, as the sheet list gives them.
    QVector<qint64> sheetOffsets;
    QString failedSheet;
    // What was damaged, when a record said so; for the message.
    QString damage;
    // How the last scan of a worksheet ended.
    Reader::Step scanStep = Reader::Got;
    int sheetCounter = -1;
    // The sheet list's entries of any kind so far.
    int sheetEntries = 0;
    QStringList chartSheets;
    DataWindow *window = nullptr;
    ExcelCellStore cells;
    int titleFlag = 0;
    static constexpr qint64 MaxOriginRow = 0x10000 + 1;
    qint64 originRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
};

Result WorkbookReader::skipSubstream()
{
    int depth = 1;
    Record r;
    while (depth > 0) {
        switch (records.next(r)) {
        case Reader::End:
            return ExcelImport::ReadFailed;
        case Reader::Failed:
            return cutShort();
        case Reader::Got:
            break;
        }
        if (r.type == BOF || r.type == 0x0009 || r.type == 0x0209 || r.type == 0x0409)
            ++depth;
        else if (r.type == EOF_)
            --depth;
        if (poll())
            return ExcelImport::Cancelled;
    }
    return ExcelImport::Succeeded;
}

// A text of count characters at offset, in the version's string form (BIFF5
// 8-bit; BIFF8 a flags byte, then 8- or 16-bit characters). When the record
// ends first, the CONTINUE records that follow give the rest; without them
// the text is cut at the record's end.
QString WorkbookReader::recordText(const Record &r, int offset, int count)
{
    const int start = biff5 ? offset : offset + 1;
    const int inRecord = std::max(0, int(r.length) - start);
    quint8 flags = 0;
    if (!biff5)
        r.u8(offset, flags);
    const bool wide = flags & 0x1;
    const qint64 needed = qint64(count) * (wide ? 2 : 1);
    QString text;
    if (needed <= inRecord) {
        if (biff5)
            text = Biff::decode8(r.data + start, count, codec);
        else
            Biff::unicodeText(r, offset, count, text);
        return keptExcelText(text);
    }
    if (biff5) {
        QByteArray bytes(r.data + start, inRecord);
        Record more;
        while (bytes.size() < count && records.peekType() == CONTINUE && records.next(more) == Reader::Got)
            bytes.append(more.data, std::min<int>(more.length, count - bytes.size()));
        return keptExcelText(Biff::decode8(bytes.constData(), bytes.size(), codec));
    }
    Continued data;
    data.add(r.data + start, inRecord);
    Record more;
    while (records.peekType() == CONTINUE && records.next(more) == Reader::Got)
        data.add(more.data, more.length);
    // A text cut short keeps the characters that are there.
    data.chars(count, wide, text);
    return keptExcelText(text);
}

Result WorkbookReader::readSst(const Record &r)
{
    Continued data;
    if (r.length < 8)
        return damaged(r);
    data.add(r.data + 8, r.length - 8);
    quint32 unique = 0;
    r.u32(4, unique);
    while (records.peekType() == CONTINUE) {
        Record more;
        if (records.next(more) != Reader::Got)
            return cutShort();
        data.add(more.data, more.length);
    }
    // Every string takes at least three bytes, so the count cannot ask for more.
    sst.reserve(int(std::min<qint64>(unique, stream.size() / 3)));
    // A count that differs from the strings held, or CONTINUE records that
    // end early, give the strings that are there, as other readers do: a
    // count short of the strings held keeps every one of them.
    for (quint32 i = 0; i < unique || !data.atEnd(); ++i) {
        quint16 count = 0;
        quint8 flags = 0;
        quint16 runs = 0;
        quint32 extended = 0;
        if (!data.u16(count) || !data.u8(flags))
            break;
        if ((flags & 0x8) && !data.u16(runs))
            break;
        if ((flags & 0x4) && !data.u32(extended))
            break;
        QString text;
        if (!data.chars(count, flags & 0x1, text)) {
            sst.append(keptExcelText(text));
            break;
        }
        sst.append(text);
        if (!data.bytes(nullptr, qint64(runs) * 4) || !data.bytes(nullptr, qint64(extended)))
            break;
        if (poll())
            return ExcelImport::Cancelled;
    }
    return ExcelImport::Succeeded;
}

Result WorkbookReader::globalRecord(const Record &r)
{
    switch (r.type) {
    case FILEPASS:
        // A stream decrypted with the default password reads on.
        if (!decrypted)
            return ExcelImport::Protected;
        break;
    case DATEMODE: {
        quint16 v = 0;
        if (!r.u16(0, v))
            return damaged(r);
        date1904 = v != 0;
        break;
    }
    case CODEPAGE: {
        quint16 v = 0;
        if (!r.u16(0, v))
            return damaged(r);
        codec = Biff::codecOfCodePage(v);
        break;
    }
    case XF: {
        quint16 format = 0;
        if (!r.u16(2, format))
            return damaged(r);
        if (xfFormats.size() < 0x10000)
            xfFormats.append(format);
        break;
    }
    case FORMAT: {
        quint16 index = 0;
        QString text;
        if (!r.u16(0, index))
            return damaged(r);
        // A count past the record's end, as damaged files hold, keeps the
        // characters the record has: one format is not worth the workbook.
        if (biff5) {
            quint8 length = 0;
            if (!r.u8(2, length))
                return damaged(r);
            text = Biff::decode8(r.data + 3, std::min<int>(length, r.length - 3), codec);
        } else {
            quint16 length = 0;
            quint8 flags = 0;
            if (!r.u16(2, length) || !r.u8(4, flags))
                return damaged(r);
            const int room = (r.length - 5) / ((flags & 0x1) ? 2 : 1);
            Biff::unicodeText(r, 4, std::min<int>(length, room), text);
        }
        formats.insert(index, classifiedFormat(text));
        xfCache.changed();
        break;
    }
    case BOUNDSHEET: {
        quint8 type = 0, length = 0;
        if (!r.u8(5, type) || !r.u8(6, length))
            return damaged(r);
        QString name;
        if (biff5) {
            if (!r.has(7, length))
                return damaged(r);
            name = Biff::decode8(r.data + 7, length, codec);
        } else if (!Biff::unicodeText(r, 7, length, name)) {
            return damaged(r);
        }
        ++sheetEntries;
        if (type == 0 && sheetNames.size() < 0x10000)
            sheetNames.append(name);
        else if (type == 1)
            // Macro sheets hold macros, not data: they do not open, and the
            // message says so.
            sink.unread.addNotice(GetErrorString(ErrorStrings::Err360)
                                      .arg(name.isEmpty() ? QObject::tr("Sheet %1").arg(sheetEntries) : name,
                                           sink.fileName, GetErrorString(ErrorStrings::Err361)));
        else if (type == 2 && chartSheets.size() < 0x10000)
            // Nor do chart sheets, whose data lie in other sheets or in the
            // chart itself; a workbook may hold many, named in one line.
            chartSheets << (name.isEmpty() ? QObject::tr("Sheet %1").arg(sheetEntries) : name);
        quint32 offset = 0;
        if (r.u32(0, offset) && sheetOffsets.size() < 0x10000)
            sheetOffsets.append(qint64(offset));
        break;
    }
    case SST:
        return readSst(r);
    default:
        break;
    }
    return ExcelImport::Succeeded;
}

// -1 failed, else 0; empty when the worksheet holds no value at all
// (formatted blanks hold nothing, and DIMENSIONS are not trusted either
// way: producers give empty sheets one cell and full sheets none).
int WorkbookReader::scanWorksheet(bool &empty)
{
    const qint64 start = records.position();
    empty = false;
    titleFlag = 0;
    bool value = false;
    int nested = 0;
    quint32 firstRow = 0xFFFFFFFFu;
    Record r;
    int result = -1;
    bool done = false;
    while (!done) {
        scanStep = records.next(r);
        if (scanStep != Reader::Got)
            break;
        const bool bof = r.type == BOF || r.type == 0x0009 || r.type == 0x0209 || r.type == 0x0409;
        // Nothing of an embedded substream counts for the worksheet.
        if (nested > 0 && !bof && r.type != EOF_)
            continue;
        quint16 row16 = 0;
        switch (r.type) {
        case DIMENSIONS: {
            // Some producers write DIMENSIONS of 0 and 0 over a sheet that
            // holds cells: the cells decide whether it is empty.
            quint32 first = 0;
            if (biff5) {
                quint16 a = 0;
                if (!r.u16(0, a))
                    break;
                first = a;
            } else if (!r.u32(0, first)) {
                break;
            }
            firstRow = first;
            break;
        }
        case BLANK:
        case MULBLANK:
            break;
        case NUMBER:
        case BOOLERR:
        case RK:
        case MULRK:
            value = true;
            if (r.u16(0, row16) && row16 != firstRow) {
                result = 0;
                done = true;
            }
            break;
        case LABEL:
        case LABELSST:
        case RSTRING:
            value = true;
            if (r.u16(0, row16) && row16 == firstRow) {
                titleFlag = 1;
            } else {
                result = 0;
                done = true;
            }
            break;
        case FORMULA:
        case FORMULA3:
        case FORMULA4:
            // A formula whose result is the empty text stores nothing and
            // decides nothing.
            if (r.has(6, 8) && uchar(r.data[12]) == 0xFF && uchar(r.data[13]) == 0xFF && r.data[6] == 3)
                break;
            value = true;
            if (r.u16(0, row16) && row16 != firstRow) {
                result = 0;
                done = true;
            } else if (r.has(6, 8) && uchar(r.data[12]) == 0xFF && uchar(r.data[13]) == 0xFF && r.data[6] == 0) {
                titleFlag = 1;
            }
            break;
        case EOF_:
            // The end of an embedded substream, or of the worksheet.
            if (nested > 0) {
                --nested;
                break;
            }
            result = 0;
            done = true;
            empty = !value;
            break;
        case BOF:
        case 0x0009:
        case 0x0209:
        case 0x0409:
            ++nested;
            break;
        default:
            break;
        }
    }
    records.setPosition(start);
    return result;
}

Result WorkbookReader::cellRecord(const Record &r)
{
    int row = 0, column = 0;
    quint16 xf = 0;
    switch (r.type) {
    case DIMENSIONS: {
        quint32 first = 0, last = 0;
        quint16 c0 = 0, c1 = 0;
        if (biff5) {
            quint16 a = 0, b = 0;
            if (!r.u16(0, a) || !r.u16(2, b) || !r.u16(4, c0) || !r.u16(6, c1))
                return damaged(r);
            first = a;
            last = b;
        } else if (!r.u32(0, first) || !r.u32(4, last) || !r.u16(8, c0) || !r.u16(10, c1)) {
            return damaged(r);
        }
        // Cells name 16-bit rows: an origin past the last of them puts every
        // cell above the sheet whatever its size, and a larger one would take
        // the rows' arithmetic out of the int range.
        originRow = std::min<qint64>(qint64(first) + (titleFlag == 1 ? 1 : 0), MaxOriginRow);
        firstColumn = c0;
        // A size the rest of the stream cannot fill is not allocated ahead.
        const qint64 bound = std::max<qint64>(1000, records.remaining() / 4);
        cells.reserve(std::min<qint64>(qint64(last) - originRow, bound),
                       std::min<qint64>(qint64(c1) - c0, std::max<qint64>(16, records.remaining() / 4)));
        break;
    }
    case BLANK:
        if (!cellPosition(r, row, column, xf))
            return damaged(r);
        cells.empty(row, column);
        break;
    case MULBLANK: {
        quint16 excelRow = 0, excelColumn = 0;
        if (!r.u16(0, excelRow) || !r.u16(2, excelColumn) || r.length < 6)
            return damaged(r);
        const int entries = (r.length - 6) / 2;
        for (int i = 0; i < entries; ++i)
            cells.empty(int(excelRow) - int(originRow), int(excelColumn) + i - firstColumn);
        break;
    }
    case MULRK: {
        quint16 excelRow = 0, excelColumn = 0;
        if (!r.u16(0, excelRow) || !r.u16(2, excelColumn) || r.length < 6)
            return damaged(r);
        const int entries = (r.length - 6) / 6;
        bool failed = false;
        for (int i = 0; i < entries; ++i) {
            quint16 entryXf = 0;
            quint32 rk = 0;
            r.u16(4 + 6 * i, entryXf);
            r.u32(6 + 6 * i, rk);
            double value = 0;
            DecodeRK(qint32(rk), value);
            const int c = int(excelColumn) + i - firstColumn;
            lastRow = int(excelRow) - int(originRow);
            lastColumn = c;
            failed = cells.serial(lastRow, c, value, formatOfXf(entryXf), date1904) || failed;
        }
        if (failed)
            return ExcelImport::ReadFailed;
        break;
    }
    case LABEL:
    case RSTRING: {
        // The same string form in both; the formatting runs of a rich text
        // follow it and are not read.
        quint16 length = 0;
        if (!cellPosition(r, row, column, xf) || !r.u16(6, length))
            return damaged(r);
        if (cells.text(row, column, recordText(r, 8, length)))
            return ExcelImport::ReadFailed;
        break;
    }
    case LABELSST: {
        quint32 index = 0;
        if (!cellPosition(r, row, column, xf) || !r.u32(6, index))
            return damaged(r);
        if (index < quint32(sst.size()) && cells.text(row, column, sst.at(int(index))))
            return ExcelImport::ReadFailed;
        break;
    }
    case BOOLERR: {
        quint8 value = 0, error = 0;
        if (!cellPosition(r, row, column, xf) || !r.u8(6, value) || !r.u8(7, error))
            return damaged(r);
        if (error) {
            if (cells.error(row, column, Biff::errorText(value)))
                return ExcelImport::ReadFailed;
        } else if (cells.boolean(row, column, value != 0))
            return ExcelImport::ReadFailed;
        break;
    }
    case FORMULA:
    case FORMULA3:
    case FORMULA4: {
        if (!cellPosition(r, row, column, xf) || !r.has(6, 8))
            return damaged(r);
        const uchar *result = reinterpret_cast<const uchar *>(r.data + 6);
        if (result[6] != 0xFF || result[7] != 0xFF) {
            double value = 0;
            r.f64(6, value);
            if (cells.serial(row, column, value, formatOfXf(xf), date1904))
                return ExcelImport::ReadFailed;
        } else if (result[0] == 0) {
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
    case STRING: {
        quint16 length = 0;
        if (!r.u16(0, length))
            return damaged(r);
        if (cells.text(lastRow, lastColumn, recordText(r, 2, length)))
            return ExcelImport::ReadFailed;
        break;
    }
    default:
        return globalRecord(r);
    }
    return ExcelImport::Succeeded;
}

Result WorkbookReader::readWorksheet()
{
    ++sheetCounter;
    bool empty = false;
    if (scanWorksheet(empty) != 0)
        return failAt(scanStep);
    if (empty) {
        const Result skipped = skipSubstream();
        return skipped == ExcelImport::ReadFailed ? fail(skipped, ErrorStrings::Err327) : skipped;
    }
    window = sink.newWindow();
    if (!window)
        return ExcelImport::NoWindow;
    window->setNoUndo(true);
    cells.setWindow(window);
    originRow = 0;
    firstColumn = 0;
    lastRow = lastColumn = 0;
    if (sheetCounter < sheetNames.size() && !sheetNames.at(sheetCounter).isEmpty())
        window->setWindowTitle(sheetNames.at(sheetCounter));
    window->setWindowChanged(true);
    Record r;
    while (true) {
        if (Biff::isNumberCell(records.peekType())) {
            const int taken = numberRun(PollEvery - 1 - sincePoll);
            if (taken < 0)
                return fail(ExcelImport::ReadFailed);
            sincePoll += taken;
            if (taken > 0)
                continue;
        }
        const Reader::Step step = records.next(r);
        if (step != Reader::Got)
            return failAt(step);
        if (poll())
            return fail(ExcelImport::Cancelled);
        if (Biff::isNumberCell(r.type)) {
            Biff::NumberCell cell;
            if (!Biff::numberCell(r, cell))
                return fail(damaged(r));
            lastRow = int(cell.row) - int(originRow);
            lastColumn = int(cell.column) - firstColumn;
            if (cells.serial(lastRow, lastColumn, cell.value, formatOfXf(cell.xf), date1904))
                return fail(ExcelImport::ReadFailed);
            continue;
        }
        if (r.type == EOF_)
            break;
        if (r.type == BOF || r.type == 0x0009 || r.type == 0x0209 || r.type == 0x0409) {
            // An embedded chart or other substream inside the worksheet.
            const Result skipped = skipSubstream();
            if (skipped != ExcelImport::Succeeded)
                return fail(skipped, ErrorStrings::Err327);
            continue;
        }
        const Result result = cellRecord(r);
        if (result != ExcelImport::Succeeded)
            return fail(result);
    }
    window->setNoUndo(false);
    emit window->DWinColumnHeaderModified(0, window->getColumnCount() - 1);
    emit window->DWinDataModified(0, 0, window->getRowCount() - 1, window->getColumnCount() - 1);
    window = nullptr;
    cells.setWindow(nullptr);
    sink.sheetFinished();
    return ExcelImport::Succeeded;
}

Result WorkbookReader::run()
{
    Record r;
    bool first = true;
    bool anyFailed = false;
    while (true) {
        const Reader::Step step = records.next(r);
        if (step == Reader::End)
            break;
        if (step == Reader::Failed)
            return workbookDamaged(cutShort());
        if (poll())
            return ExcelImport::Cancelled;
        if (r.type != BOF) {
            // A stream must begin with its globals' BOF.
            if (first) {
                damage = GetErrorString(ErrorStrings::Err365);
                return workbookDamaged(ExcelImport::ReadFailed);
            }
            const Result result = globalRecord(r);
            if (result != ExcelImport::Succeeded)
                return workbookDamaged(result);
            continue;
        }
        quint16 version = 0, kind = 0;
        if (!r.u16(0, version) || !r.u16(2, kind))
            return workbookDamaged(damaged(r));
        if (!versionKnown) {
            versionKnown = true;
            // BIFF5 and BIFF7 write 0x0500, a chart program's workbook 0x0580.
            biff5 = version < 0x0600;
        }
        first = false;
        Result result = ExcelImport::Succeeded;
        if (kind == Worksheet) {
            const qint64 start = records.position() - 4 - r.length;
            result = readWorksheet();
            if (result == ExcelImport::ReadFailed) {
                // The sheet is named in the message; the sheets after it
                // are read from where the sheet list says they begin.
                sink.sheetFailed(failedSheet);
                anyFailed = true;
                const qint64 next = nextSheet(start);
                if (next < 0)
                    break;
                records.setPosition(next);
                continue;
            }
        } else if (kind != Globals) {
            result = skipSubstream();
        }
        if (result != ExcelImport::Succeeded)
            return workbookDamaged(result);
    }
    if (anyFailed)
        return ExcelImport::ReadFailed;
    return first ? ExcelImport::ReadFailed : ExcelImport::Succeeded;
}
} // namespace

namespace ExcelImport
{

Result readWorkbookStream(const QByteArray &stream, Sink &sink)
{
    // Shared, not copied, unless it is decrypted.
    QByteArray bytes = stream;
    const Biff::Encryption encryption = Biff::decryptWorkbook(bytes);
    if (encryption == Biff::Encryption::Password || encryption == Biff::Encryption::OtherMethod) {
        sink.reason = GetErrorString(encryption == Biff::Encryption::Password ? ErrorStrings::Err343 : ErrorStrings::Err344)
                          .arg(sink.fileName);
        sink.settle(Protected);
        return Protected;
    }
    WorkbookReader reader(bytes, sink, encryption == Biff::Encryption::Decrypted);
    const Result result = reader.run();
    reader.nameChartSheets();
    sink.settle(result);
    return result;
}

Result readCompoundWorkbook(QIODevice &device, Sink &sink)
{
    MPIStorage storage(device);
    if (!StgOpenStorage(&storage, QIODevice::ReadOnly)) {
        sink.reason = GetErrorString(ErrorStrings::Err368);
        return ReadFailed;
    }
    for (const MPDirectory &entry : storage.entries())
        if (entry.name.compare(QLatin1String("EncryptedPackage"), Qt::CaseInsensitive) == 0)
            return readEncryptedPackage(storage, sink);
    MPIStream *stream = nullptr;
    if (!storage.OpenStream("Workbook", stream) && !storage.OpenStream("Book", stream)) {
        // A stream of that name that cannot be opened lies in damaged sectors.
        bool named = false;
        for (const MPDirectory &entry : storage.entries())
            named = named || (entry.type == MPDirectory::Stream &&
                              (entry.name.startsWith(QLatin1String("Workbook"), Qt::CaseInsensitive) ||
                               entry.name.startsWith(QLatin1String("Book"), Qt::CaseInsensitive)));
        sink.reason = GetErrorString(named ? ErrorStrings::Err368 : ErrorStrings::Err367);
        return ReadFailed;
    }
    QByteArray bytes;
    const bool read = stream->readAll(bytes);
    delete stream;
    if (!read) {
        sink.reason = GetErrorString(ErrorStrings::Err368);
        return ReadFailed;
    }
    return readWorkbookStream(bytes, sink);
}

} // namespace ExcelImport
