#include "import/ParallelText.h"

#include "core/AutoType.h"
#include "core/DateTimeText.h"
#include "core/DateTimeValues.h"
#include "data/columns/DoubleDataColumn.h"
#include "data/columns/FloatDataColumn.h"
#include "data/columns/LongDataColumn.h"
#include "data/window/DataWindow.h"
#include "import/PlainNumbers.h"
#include "import/TextFormatRecord.h"
#include "import/TextImport.h"
#include "import/TextImportSteps.h"

#include <QBuffer>
#include <QFileDevice>
#include <QTextCodec>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <thread>
#include <typeinfo>
#include <vector>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace {

std::atomic<int> importThreads{0};
std::atomic<int> importsTaken{0};

// Below this a file is read on one thread: starting threads would cost more.
constexpr qint64 SmallFile = qint64(1) << 20;

// Byte classes of the walk. A byte of none of them is a plain character of
// a field.
enum : quint8 { Delimiter = 1, LineEnd = 2, Dropped = 4, High = 8 };

// Whether the line reader keeps the character in a line.
bool keptChar(QChar c)
{
    const ushort u = c.unicode();
    if (u >= 0x20 && u < 0x7F)
        return true;
    if (u < 0x80)
        return u >= 0x09 && u <= 0x0D;
    if (u < 0xA0)
        return u == 0x85;
    return !c.isSurrogate();
}

// One-byte encodings, whose ASCII bytes are ASCII characters and whose other
// bytes are one character each: the bytes of delimiters, quotes and line ends
// are never part of another character.
bool oneByteEncoding(int mib)
{
    return mib == 3 || (mib >= 4 && mib <= 13) || (mib >= 109 && mib <= 112) || (mib >= 2250 && mib <= 2258) ||
           mib == 2027 || mib == 2084 || mib == 2088;
}

// What every chunk reads, fixed before the threads start.
struct Reading {
    const char *fileEnd = nullptr;
    quint8 cls[256] = {};
    char delimiter = '\t';
    bool runs = false;
    bool marks = false;
    bool utf8 = true;
    bool plainNumbers = false;
    QChar chars[256];
    QByteArray point;
    QByteArray missing;
    NumberSettings numbers;

    bool set(QTextCodec *codec, QChar delimiterChar)
    {
        if (!codec || delimiterChar.unicode() == 0 || delimiterChar.unicode() >= 0x80 ||
            delimiterChar == QLatin1Char('"') || delimiterChar == QLatin1Char('\r') ||
            delimiterChar == QLatin1Char('\n'))
            return false;
        const int mib = codec->mibEnum();
        utf8 = mib == 106;
        if (!utf8 && !oneByteEncoding(mib))
            return false;
        delimiter = char(delimiterChar.unicode());
        for (int b = 0; b < 256; ++b) {
            quint8 c = 0;
            if (b < 0x80) {
                chars[b] = QChar(ushort(b));
                if (!keptChar(chars[b]))
                    c = Dropped;
            } else if (utf8) {
                c = High;
            } else {
                const char byte = char(b);
                const QString one = codec->toUnicode(&byte, 1);
                if (one.size() != 1)
                    return false;
                chars[b] = one.at(0);
                c = keptChar(chars[b]) ? quint8(0) : quint8(Dropped);
            }
            cls[b] = c;
        }
        if (!utf8) {
            const char probe[] = "\t ,;:|@0123456789.+-eE\"\r\n";
            if (codec->toUnicode(probe) != QLatin1String(probe))
                return false;
        }
        cls[uchar(delimiter)] = Delimiter;
        cls[uchar('\r')] = LineEnd;
        cls[uchar('\n')] = LineEnd;
        point = encoded(numbers.decimalPoint);
        missing = encoded(numbers.missingValueChar);
        return true;
    }

    QByteArray encoded(QChar c) const
    {
        if (utf8)
            return QString(c).toUtf8();
        for (int b = 0; b < 256; ++b)
            if (chars[b] == c)
                return QByteArray(1, char(b));
        return QByteArray();
    }

    quint8 classOf(const char *p) const { return cls[uchar(*p)]; }
    bool fieldEndsAt(const char *p) const { return p >= fileEnd || (classOf(p) & (Delimiter | LineEnd)); }
    const char *pastLineEnd(const char *p) const
    {
        return *p == '\r' && p + 1 < fileEnd && p[1] == '\n' ? p + 2 : p + 1;
    }

    // The length of the character whose first byte (not ASCII) is at p; 0
    // when it is no whole UTF-8 character or one the line reader drops.
    int highLength(const char *p) const
    {
        if (!utf8)
            return cls[uchar(*p)] & Dropped ? 0 : 1;
        const uchar c = uchar(*p);
        int follow = 0;
        uint minimum = 0;
        uint code = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            minimum = 0x80;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            minimum = 0x800;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            minimum = 0x10000;
            code = c & 0x07;
        } else {
            return 0;
        }
        if (fileEnd - p <= follow)
            return 0;
        for (int j = 1; j <= follow; ++j) {
            const uchar f = uchar(p[j]);
            if ((f & 0xC0) != 0x80)
                return 0;
            code = (code << 6) | (f & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
            (code >= 0x80 && code < 0xA0 && code != 0x85))
            return 0;
        return follow + 1;
    }

    // Text without line ends.
    QString decode(const char *b, const char *e) const
    {
        if (utf8)
            return QString::fromUtf8(b, int(e - b));
        QString text(int(e - b), Qt::Uninitialized);
        QChar *out = text.data();
        for (const char *p = b; p < e; ++p)
            *out++ = chars[uchar(*p)];
        return text;
    }

    // Appends text whose line ends (CR LF, CR, LF) each become one LF, as
    // the lines of a record are joined.
    void appendJoined(QString &text, const char *b, const char *e) const
    {
        const char *from = b;
        for (const char *p = b; p < e;) {
            if (*p != '\r' && *p != '\n') {
                ++p;
                continue;
            }
            text += decode(from, p);
            text += QLatin1Char('\n');
            p = *p == '\r' && p + 1 < e && p[1] == '\n' ? p + 2 : p + 1;
            from = p;
        }
        text += decode(from, e);
    }

    // Walks a quoted field from just after its opening quote to just after
    // its closing one, handing each run of its text to run(begin, end) and
    // each line end inside to line(at); nullptr when the file ends inside.
    template <typename Run, typename Line>
    const char *walkQuoted(const char *p, Run run, Line line) const
    {
        const char *from = p;
        while (p < fileEnd) {
            if (*p != '"') {
                const quint8 c = classOf(p);
                if (c & LineEnd) {
                    if (!line(p))
                        return nullptr;
                    p = pastLineEnd(p);
                } else if (c & High) {
                    const int n = highLength(p);
                    if (n == 0 && !line(nullptr))
                        return nullptr;
                    p += std::max(n, 1);
                } else if (c & Dropped) {
                    if (!line(nullptr))
                        return nullptr;
                    ++p;
                } else {
                    ++p;
                }
                continue;
            }
            if (p + 1 < fileEnd && p[1] == '"') {
                run(from, p + 1);
                p += 2;
                from = p;
                continue;
            }
            if (!marks || fieldEndsAt(p + 1)) {
                run(from, p);
                return p + 1;
            }
            ++p; // an inch mark inside the text
        }
        return nullptr;
    }

    bool opensQuote(const char *p) const { return p < fileEnd && *p == '"' && !(marks && fieldEndsAt(p + 1)); }

    // A field's text as the line reader's split gives it.
    QString fieldText(const char *b, const char *e, bool quoted) const
    {
        if (!quoted)
            return decode(b, e);
        QString text;
        const char *rest = walkQuoted(
            b + 1, [&](const char *from, const char *to) { appendJoined(text, from, to); },
            [](const char *) { return true; });
        if (rest && rest < e)
            text += decode(rest, e);
        return text;
    }

    // Whether a field leaves its cell unfilled (isEmptyCell).
    bool emptyCell(const char *b, const char *e, bool quoted) const
    {
        if (quoted)
            return isEmptyCell(fieldText(b, e, true), numbers);
        const qint64 n = e - b;
        return n == 0 || (n == point.size() && std::memcmp(b, point.constData(), size_t(n)) == 0) ||
               (n == missing.size() && std::memcmp(b, missing.constData(), size_t(n)) == 0);
    }
};

// Where a walk is and why it stopped.
struct WalkState {
    const char *lineStart = nullptr;
    // A character the line reader drops, or a line at its length limit.
    bool lineReader = false;
    // The file ended inside a quoted field.
    bool unclosed = false;
};

// Walks one record from p (before the file's end), calling field(k, begin,
// end, quoted) for each of its fields; answers the position after the
// record's line end, nullptr when the file is the line reader's (the state
// says why). empty is set for a line with nothing on it.
template <typename Field>
const char *walkRecord(const Reading &r, const char *p, WalkState &state, bool &empty, Field field)
{
    const char *const end = r.fileEnd;
    auto lineEnds = [&](const char *at) {
        if (!at || at - state.lineStart >= TextLineReader::LineLimit) {
            state.lineReader = true;
            return false;
        }
        state.lineStart = r.pastLineEnd(at);
        return true;
    };
    empty = r.classOf(p) & LineEnd;
    if (empty) {
        state.lineStart = r.pastLineEnd(p);
        return state.lineStart;
    }
    for (int k = 0;; ++k) {
        const char *const begin = p;
        const bool quoted = r.opensQuote(p);
        if (quoted) {
            p = r.walkQuoted(
                p + 1, [](const char *, const char *) {}, lineEnds);
            if (!p) {
                if (!state.lineReader)
                    state.unclosed = true;
                return nullptr;
            }
        }
        for (;;) {
            while (p < end && !(r.classOf(p) & (Delimiter | LineEnd | Dropped | High)))
                ++p;
            if (p >= end || (r.classOf(p) & (Delimiter | LineEnd)))
                break;
            const int n = (r.classOf(p) & High) ? r.highLength(p) : 0;
            if (n == 0) {
                state.lineReader = true;
                return nullptr;
            }
            p += n;
        }
        field(k, begin, p, quoted);
        if (p >= end || (r.classOf(p) & LineEnd)) {
            if (p - state.lineStart >= TextLineReader::LineLimit) {
                state.lineReader = true;
                return nullptr;
            }
            state.lineStart = p >= end ? end : r.pastLineEnd(p);
            return state.lineStart;
        }
        ++p;
        if (r.runs)
            while (p < end && *p == r.delimiter)
                ++p;
    }
}

struct FirstField {
    const char *begin = nullptr;
    const char *end = nullptr;
    bool quoted = false;
};

// One chunk of the file: from its first record (found by the first pass) up
// to the first record that starts at or after its bound.
struct Chunk {
    const char *start = nullptr;
    const char *bound = nullptr;
    const char *next = nullptr;
    qint64 records = 0;
    qint64 trailingEmpty = 0;
    bool allEmpty = true;
    int widest = 0;
    // The first field of each column that is not empty, in this chunk.
    std::vector<FirstField> first;
    WalkState state;
    bool failed = false;
    UnreadFields unread;
};

// The first pass over a chunk: its records, their widest field count, the
// first field of each column; a title line names columns but types none.
void scanChunk(const Reading &r, Chunk &c, bool titleFirst)
{
    c.records = c.trailingEmpty = 0;
    c.allEmpty = true;
    c.widest = 0;
    c.first.clear();
    c.failed = false;
    c.state = WalkState();
    c.state.lineStart = c.start;
    const char *p = c.start;
    bool typing = !titleFirst;
    while (p < c.bound) {
        bool empty = false;
        int count = 0;
        const char *next = walkRecord(r, p, c.state, empty, [&](int k, const char *b, const char *e, bool quoted) {
            count = k + 1;
            if (!typing || k >= TextImportSteps::MaxPositions)
                return;
            if (size_t(k) >= c.first.size())
                c.first.resize(size_t(k) + 1);
            FirstField &f = c.first[size_t(k)];
            if (!f.begin && !r.emptyCell(b, e, quoted))
                f = FirstField{b, e, quoted};
        });
        if (!next) {
            c.failed = true;
            c.next = nullptr;
            return;
        }
        typing = true;
        ++c.records;
        if (empty) {
            ++c.trailingEmpty;
        } else {
            c.trailingEmpty = 0;
            c.allEmpty = false;
            c.widest = std::max(c.widest, count);
        }
        p = next;
    }
    c.next = p;
}

// The reading of a date column's fields, when its first field is all digits
// in the order year, month, day (and hours, minutes, seconds): a field of
// the same separators is read straight, others as the line reader reads them.
struct DateShape {
    bool fast = false;
    char first = 0;
    char second = 0;
    bool time = false;

    static bool digits(const char *&p, const char *e, int least, int most, int &value)
    {
        value = 0;
        int n = 0;
        while (p < e && n < most && *p >= '0' && *p <= '9') {
            value = value * 10 + (*p++ - '0');
            ++n;
        }
        return n >= least && !(p < e && *p >= '0' && *p <= '9');
    }

    // Splits year/month/day [h:m:s]; false for any other form.
    bool split(const char *p, const char *e, DateTimeRec &rec, char &sep1, char &sep2, bool &withTime) const
    {
        int y = 0, mo = 0, d = 0;
        if (!digits(p, e, 4, 4, y) || p >= e)
            return false;
        sep1 = *p++;
        if (!digits(p, e, 1, 2, mo) || p >= e)
            return false;
        sep2 = *p++;
        if (!digits(p, e, 1, 2, d))
            return false;
        withTime = p < e;
        int h = 0, mi = 0, s = 0;
        if (withTime) {
            if (*p++ != ' ' || !digits(p, e, 1, 2, h) || p >= e || *p++ != ':' || !digits(p, e, 1, 2, mi) ||
                p >= e || *p++ != ':' || !digits(p, e, 1, 2, s) || p != e)
                return false;
        }
        if ((sep1 != '/' && sep1 != '-' && sep1 != '.') || (sep2 != '/' && sep2 != '-' && sep2 != '.'))
            return false;
        rec.year = y;
        rec.month = mo;
        rec.day = d;
        rec.hour = h;
        rec.minute = mi;
        rec.second = s;
        return true;
    }

    void learn(const char *b, const char *e, const NumberFormat &format)
    {
        DateTimeRec rec;
        fast = !format.isRelativeTime() && format.getDateFormat() >= 8 && format.getDateFormat() <= 13 &&
               split(b, e, rec, first, second, time);
    }

    bool read(const char *b, const char *e, double &value) const
    {
        DateTimeRec rec;
        char sep1 = 0, sep2 = 0;
        bool withTime = false;
        if (!split(b, e, rec, sep1, sep2, withTime) || sep1 != first || sep2 != second || withTime != time)
            return false;
        if (rec.month < 1 || rec.month > 12 || rec.day < 1 || rec.hour > 23 || rec.minute > 59 || rec.second > 59)
            return false;
        qint64 seconds = 0;
        if (!CalendarDateToSeconds(rec, seconds))
            return false;
        value = double(seconds);
        return true;
    }
};

// Where the second pass writes one column's cells.
struct Target {
    AbstractDataColumn *column = nullptr;
    short *fill = nullptr;
    void *values = nullptr;
    ColumnRows::Kind kind = ColumnRows::DoubleValues;
    bool date = false;
    DateShape shape;

    void store(int row, double value) const
    {
        switch (kind) {
        case ColumnRows::DoubleValues:
            static_cast<double *>(values)[row] = DoubleColumnTraits::fromDouble(value);
            break;
        case ColumnRows::FloatValues:
            static_cast<float *>(values)[row] = FloatColumnTraits::fromDouble(value);
            break;
        case ColumnRows::IntegerValues:
            static_cast<int *>(values)[row] = LongColumnTraits::fromDouble(value);
            break;
        case ColumnRows::TextRows:
            return;
        }
        fill[row] = short(fill[row] | AbstractDataColumn::FillBit);
    }
};

// A plain decimal number standing alone in its field, read straight.
inline bool plainField(const char *b, const char *e, double &value)
{
    if (b >= e)
        return false;
    const char c = *b;
    const char next = e - b > 1 ? b[1] : 0;
    const bool start = (c >= '0' && c <= '9') || c == '.' ||
                       ((c == '-' || c == '+') && ((next >= '0' && next <= '9') || next == '.'));
    return start && plainDecimalValue(b, e, value);
}

// The second pass over a chunk: each field of the stored rows into its column.
void fillChunk(const Reading &r, const std::vector<Target> &targets, Chunk &c, qint64 firstRow, int dataRows,
               const TextImportSteps &steps)
{
    WalkState state;
    state.lineStart = c.start;
    const char *p = c.start;
    const int positions = int(targets.size());
    qint64 row = firstRow;
    for (qint64 j = 0; j < c.records && row < dataRows; ++j, ++row) {
        bool empty = false;
        const int at = int(row);
        p = walkRecord(r, p, state, empty, [&](int k, const char *b, const char *e, bool quoted) {
            if (at < 0 || k >= positions)
                return;
            const Target &t = targets[size_t(k)];
            if (!t.column || r.emptyCell(b, e, quoted))
                return;
            if (t.kind == ColumnRows::TextRows) {
                const QString text = r.fieldText(b, e, quoted);
                if (text.size() > TextImportSteps::MaxCellText)
                    c.unread.add(UnreadFields::Cut, t.column->getColumnName(), steps.windowRow(at));
                static_cast<QString *>(t.values)[at] = cellText(text);
                t.fill[at] = short(t.fill[at] | AbstractDataColumn::FillBit);
                return;
            }
            double value = 0;
            if (!quoted && (t.date ? t.shape.fast && t.shape.read(b, e, value)
                                   : r.plainNumbers && plainField(b, e, value))) {
                t.store(at, value);
                return;
            }
            storeValueCell(*t.column, at, r.fieldText(b, e, quoted), r.numbers, c.unread, steps.windowRow(at));
        });
        if (!p)
            return; // the first pass walked the same bytes: never here
    }
}

// The cores this process may run on.
int usableCores()
{
#ifdef Q_OS_LINUX
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1, QThread::idealThreadCount());
}

// Runs work(i) for each chunk, the first on this thread.
template <typename Work>
void onThreads(int chunks, Work work)
{
    std::vector<std::thread> threads;
    threads.reserve(size_t(std::max(chunks - 1, 0)));
    for (int i = 1; i < chunks; ++i)
        threads.emplace_back([&work, i] { work(i); });
    if (chunks > 0)
        work(0);
    for (std::thread &t : threads)
        t.join();
}

// The bytes of the import's device, mapped when it is a file.
class FileBytes
{
public:
    explicit FileBytes(QIODevice &device)
    {
        if (auto *file = qobject_cast<QFileDevice *>(&device)) {
            const qint64 size = file->size();
            if (size > 0 && size < (qint64(1) << 40)) {
                mapped = file->map(0, size);
                if (mapped) {
                    this->file = file;
                    bytes = reinterpret_cast<const char *>(mapped);
                    length = size;
                    return;
                }
            }
        }
        // A buffer's own bytes; a device made on a buffer may read otherwise.
        auto *buffer = qobject_cast<QBuffer *>(&device);
        if (buffer && typeid(*buffer) == typeid(QBuffer))
            held = buffer->data();
        else if (device.seek(0))
            held = device.readAll();
        bytes = held.constData();
        length = held.size();
    }
    ~FileBytes()
    {
        if (mapped)
            file->unmap(mapped);
    }
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;

    const char *bytes = nullptr;
    qint64 length = 0;

private:
    QByteArray held;
    QFileDevice *file = nullptr;
    uchar *mapped = nullptr;
};

} // namespace

void setTextImportThreads(int threads)
{
    importThreads = threads;
}

int textImportThreads()
{
    return importThreads;
}

int parallelTextImports()
{
    return importsTaken;
}

bool readParallelText(TextImportSteps &steps, QChar delimiter, bool marks)
{
    const TextFormatRecord &record = steps.record;
    if (importThreads < 0 || record.linesSkipped != 0 ||
        (record.numSepChars != TextFormatRecord::One && record.numSepChars != TextFormatRecord::GeOne))
        return false;
    QIODevice *device = steps.stream.device();
    if (!device || device->isSequential())
        return false;
    Reading r;
    r.numbers = steps.numbers;
    if (!r.set(steps.stream.codec(), delimiter))
        return false;
    r.runs = record.numSepChars == TextFormatRecord::GeOne;
    r.marks = marks;
    r.plainNumbers = plainNumberSettings(r.numbers, delimiter);

    const FileBytes file(*device);
    auto decline = [&] {
        device->seek(0);
        steps.stream.seek(0);
        return false;
    };
    if (file.length != device->size())
        return decline();
    const char *begin = file.bytes;
    r.fileEnd = begin + file.length;
    if (r.utf8 && file.length >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
        begin += 3;

    // Chunks begin at a line's start; the first pass checks that each is a
    // record's start too (a quoted field may run over several lines) and
    // reads the chunk again from the right place where it is not.
    const int wanted = importThreads;
    int threads = wanted > 0 ? wanted : usableCores();
    if (wanted == 0 && file.length < SmallFile)
        threads = 1;
    std::vector<Chunk> chunks(static_cast<size_t>(threads));
    const qint64 span = r.fileEnd - begin;
    for (int i = 0; i < threads; ++i) {
        Chunk &c = chunks[size_t(i)];
        if (i == 0) {
            c.start = begin;
        } else {
            const char *p = begin + span * i / threads;
            while (p < r.fileEnd && !(r.classOf(p) & LineEnd))
                ++p;
            c.start = p < r.fileEnd ? r.pastLineEnd(p) : r.fileEnd;
            c.start = std::max(c.start, chunks[size_t(i - 1)].start);
        }
    }
    for (int i = 0; i < threads; ++i)
        chunks[size_t(i)].bound = i + 1 < threads ? chunks[size_t(i + 1)].start : r.fileEnd;
    const bool titles = record.readTitles;
    onThreads(threads, [&](int i) { scanChunk(r, chunks[size_t(i)], titles && i == 0); });
    for (int i = 1; i < threads; ++i) {
        const Chunk &before = chunks[size_t(i - 1)];
        if (before.failed)
            return decline();
        Chunk &c = chunks[size_t(i)];
        if (c.start != before.next) {
            c.start = before.next;
            scanChunk(r, c, false);
        }
    }
    if (chunks.back().failed)
        return decline();

    qint64 lines = 0;
    qint64 trailingEmpty = 0;
    int widest = 0;
    std::vector<FirstField> first;
    for (const Chunk &c : chunks) {
        lines += c.records;
        trailingEmpty = c.allEmpty ? trailingEmpty + c.records : c.trailingEmpty;
        widest = std::max(widest, c.widest);
        if (first.size() < c.first.size())
            first.resize(c.first.size());
        for (size_t k = 0; k < c.first.size(); ++k)
            if (!first[k].begin && c.first[k].begin)
                first[k] = c.first[k];
    }

    // From here on the import is this reader's.
    ++importsTaken;
    const qint64 rows = std::max<qint64>(0, lines - trailingEmpty - (titles ? 1 : 0));
    const int dataRows = int(std::min<qint64>(rows, qint64(DataWindow::MaxRows) + 1));
    steps.readNothing = lines == trailingEmpty;
    DataWindow *window = steps.window;
    auto typeOf = [&](int k) {
        if (size_t(k) >= first.size() || !first[size_t(k)].begin)
            return MP::FloatType;
        const FirstField &f = first[size_t(k)];
        int format = 0;
        bool relative = false;
        const MP::DataTypes type = AutoTypeString(r.fieldText(f.begin, f.end, f.quoted), format, relative);
        const int target = steps.start.column + k;
        return window->checkColumnIndex(target) && window->isColumnTextType(target) ? MP::TextType : type;
    };
    // Staging columns made in the type they take, not made as floats and
    // converted, a million rows at a time.
    const bool inPlace = steps.canFillInPlace();
    const bool grown = inPlace ? steps.growWindowInPlace(dataRows, widest)
                               : steps.growWindow(dataRows, widest, [&](int k, NumberFormat &) { return typeOf(k); });
    if (!grown) {
        device->seek(0);
        steps.stream.seek(0);
        return true;
    }
    const int positions = steps.staging.size();
    if (titles && lines > 0) {
        const Chunk &c = chunks.front();
        WalkState state;
        state.lineStart = c.start;
        bool empty = false;
        const char *end = walkRecord(r, c.start, state, empty, [](int, const char *, const char *, bool) {});
        // The title's text without its line end.
        if (end > c.start && end[-1] == '\n')
            end -= end - 1 > c.start && end[-2] == '\r' ? 2 : 1;
        else if (end > c.start && end[-1] == '\r')
            --end;
        QString title;
        r.appendJoined(title, c.start, end);
        applyTitles(steps, title);
    }

    std::vector<Target> targets(static_cast<size_t>(positions));
    std::vector<MP::DataTypes> before(size_t(positions), MP::FloatType);
    for (int k = 0; k < positions; ++k) {
        if (size_t(k) >= first.size() || !first[size_t(k)].begin)
            continue;
        const int target = steps.start.column + k;
        before[size_t(k)] = window->getColumnDataType(target);
        const FirstField &f = first[size_t(k)];
        if (steps.decidePosition(k, r.fieldText(f.begin, f.end, f.quoted))) {
            steps.failed = true;
            continue;
        }
        AbstractDataColumn &column = *steps.staging[k];
        Target &t = targets[size_t(k)];
        t.column = &column;
        // Both arrays are the column's own before the threads write them.
        t.fill = column.getFillPtr();
        t.values = column.getDataPtr();
        t.kind = ColumnRows::kindOf(column.getDataType());
        t.date = column.getDataType() == MP::DateTimeType;
        if (t.date && !f.quoted)
            t.shape.learn(f.begin, f.end, column.getColumnInfo().getNumberFormat());
    }

    std::vector<qint64> firstRows(chunks.size());
    qint64 row = titles ? -1 : 0;
    for (size_t i = 0; i < chunks.size(); ++i) {
        firstRows[i] = row;
        row += chunks[i].records;
    }
    onThreads(threads, [&](int i) {
        fillChunk(r, targets, chunks[size_t(i)], firstRows[size_t(i)], dataRows, steps);
    });
    for (const Chunk &c : chunks)
        steps.unread.append(c.unread);

    if (inPlace) {
        // The window's own column took the file's type; the merge would give
        // it the type of both.
        for (int k = 0; k < positions; ++k) {
            const Target &t = targets[size_t(k)];
            if (!t.column)
                continue;
            const MP::DataTypes merged = CheckDataPriority(t.column->getDataType(), before[size_t(k)]);
            if (merged != t.column->getDataType() && window->changeDataType(steps.start.column + k, merged, false))
                steps.failed = true;
        }
        steps.finishInPlace();
    } else {
        steps.merge();
    }
    device->seek(0);
    steps.stream.seek(0);
    return true;
}
