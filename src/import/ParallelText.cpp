#include "import/ParallelText.h"

#include "core/AutoType.h"
#include "core/DateTimeText.h"
#include "core/DateTimeValues.h"
#include "core/UsableCores.h"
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
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif
#if defined(Q_OS_UNIX)
#include <sys/mman.h>
#endif

namespace {

std::atomic<int> importThreads{0};
std::atomic<int> importsTaken{0};

// Below this a file is read on one thread: starting threads would cost more.
constexpr qint64 SmallFile = qint64(1) << 20;
constexpr int ChunksPerThread = 4;
// The most bytes a chunk of a large file holds: the abort check comes
// between chunks.
constexpr qint64 CheckedBytes = qint64(2) << 20;
constexpr qint64 MostChunks = 65536;

// Byte classes of the walk. A byte of none of them is a plain character of
// a field.
enum : quint8 { Delimiter = 1, LineEnd = 2, Dropped = 4, High = 8 };

// One-byte encodings, whose ASCII bytes are ASCII characters and whose other
// bytes are one character each: the bytes of delimiters, quotes and line ends
// are never part of another character.
bool oneByteEncoding(int mib)
{
    return mib == 3 || (mib >= 4 && mib <= 13) || (mib >= 109 && mib <= 112) || (mib >= 2250 && mib <= 2258) ||
           mib == 2027 || mib == 2084 || mib == 2088;
}

// Every byte of the 8 whose bit 7 is set, as a mask of those bits.
constexpr quint64 Ones = Q_UINT64_C(0x0101010101010101);
constexpr quint64 HighBits = Q_UINT64_C(0x8080808080808080);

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
                if (!keptInLine(chars[b]))
                    c = Dropped;
            } else if (utf8) {
                c = High;
            } else {
                const char byte = char(b);
                const QString one = codec->toUnicode(&byte, 1);
                if (one.size() != 1)
                    return false;
                chars[b] = one.at(0);
                c = keptInLine(chars[b]) ? quint8(0) : quint8(Dropped);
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

    // Whether the bytes are all ASCII, which Latin-1 reads as UTF-8 does,
    // and faster.
    static bool ascii(const char *b, const char *e)
    {
        quint64 high = 0;
        for (; e - b >= 8; b += 8) {
            quint64 word;
            std::memcpy(&word, b, 8);
            high |= word;
        }
        for (; b < e; ++b)
            high |= uchar(*b);
        return !(high & HighBits);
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
        uint code = 0;
        const int n = utf8Character(p, fileEnd, code);
        return n > 0 && keptInLine(QChar(ushort(code < 0x10000 ? code : 0xFFFD))) ? n : 0;
    }

    // Text without line ends.
    QString decode(const char *b, const char *e) const
    {
        if (utf8) {
            if (ascii(b, e))
                return QString::fromLatin1(b, int(e - b));
            // The conversion drops a byte-order mark that starts its bytes;
            // inside the file a mark is a character of the text, as the
            // stream the line reader reads gives it.
            QString text;
            while (e - b >= 3 && std::memcmp(b, "\xEF\xBB\xBF", 3) == 0) {
                text += QChar(0xFEFF);
                b += 3;
            }
            return text.isEmpty() ? QString::fromUtf8(b, int(e - b)) : text + QString::fromUtf8(b, int(e - b));
        }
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

// The texts a text column met last in a chunk, by their bytes: a text that
// comes again (a factor's levels, a unit, a name) shares the cell text made
// the first time instead of making its own, which costs an allocation a
// cell and the memory of each copy. The bytes are the file's, which outlive
// the fill.
struct TextCache {
    enum { Size = 256, LongestKey = 64 };
    struct Entry {
        const char *key = nullptr;
        int length = 0;
        QString text;
    };
    Entry entries[Size];

    static unsigned slot(const char *b, int n)
    {
        quint32 h = 2166136261u;
        for (int i = 0; i < n; ++i)
            h = (h ^ uchar(b[i])) * 16777619u;
        return (h ^ (h >> 16)) % Size;
    }
};

struct FirstField {
    const char *begin = nullptr;
    const char *end = nullptr;
    bool quoted = false;
};

// One chunk of the file: from its first record (found by the first pass) up
// to the first record that starts at or after its bound. Each on cache
// lines of its own: the threads update their chunks' counts a record.
struct alignas(64) Chunk {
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
    // A text column's recent texts, one cache a position, made at its
    // first text.
    std::vector<std::unique_ptr<TextCache>> texts;
};

// The first pass over a chunk: its records, their widest field count, the
// first field of each column; a title line names columns but types none.
inline quint64 equalBytes(quint64 word, unsigned char byte)
{
    const quint64 x = word ^ (Ones * byte);
    // Exact: no borrow runs from one byte into the next.
    return ~(((x & ~HighBits) + ~HighBits) | x | ~HighBits) & HighBits;
}
inline quint64 belowSpace(quint64 word)
{
    return ~((word & ~HighBits) + Ones * 0x60) & ~word & HighBits;
}

// The set bits of a 16-bit mask, counted inline: without the popcnt
// instruction the compiler's count is a library call a line.
inline int bitsSet16(quint64 mask)
{
    mask = mask - ((mask >> 1) & 0x5555);
    mask = (mask & 0x3333) + ((mask >> 2) & 0x3333);
    mask = (mask + (mask >> 4)) & 0x0F0F;
    return int((mask + (mask >> 8)) & 0x1F);
}

inline int bytesSet(quint64 mask)
{
    // The bits are bit 7 of their bytes: their sum is the count.
    return int((((mask >> 7) * Ones) >> 56) & 0xFF);
}

// The lines plainRun has counted, block by block: each block gives masks of
// its line feeds, delimiters and the bytes no plain line holds (a CR right
// before an LF is the line's end), one bit a byte (shift 0) or bit 7 of each
// byte (shift 3); count counts the bits of a mask.
struct PlainLines {
    const char *end;
    const char *bound;
    int typed;
    const char *line;
    int delimiters = 0;
    qint64 records = 0;
    int widest = 0;

    template <typename Count>
    Q_ALWAYS_INLINE bool block(const char *q, quint64 lf, quint64 d, quint64 odd, int shift, Count count)
    {
        while (lf) {
            const quint64 first = lf & (~lf + 1);
            const quint64 below = first - 1;
            if (odd & below)
                return false;
            const char *at = q + (qCountTrailingZeroBits(first) >> shift);
            const int fields = delimiters + count(d & below) + 1;
            if (fields > typed || at - line >= TextLineReader::LineLimit)
                return false;
            ++records;
            widest = std::max(widest, fields);
            line = at + 1;
            if (line >= bound || line >= end || *line == '\n' || *line == '\r')
                return false;
            delimiters = 0;
            const quint64 done = (first << 1) - 1;
            lf &= ~done;
            d &= ~done;
            odd &= ~done;
        }
        if (odd)
            return false;
        delimiters += count(d);
        return true;
    }
};

#if defined(__GNUC__) && defined(__x86_64__)
#define MP_WIDE_BLOCKS 1
// plainRun's walk in blocks of 32 bytes with the population count
// instruction, on processors that have them: twice as fast as the walk in
// blocks of 16.
__attribute__((target("avx2,popcnt"))) void plainRunWide(const Reading &r, const char *p, PlainLines &run)
{
    const __m256i lfs = _mm256_set1_epi8('\n'), crs = _mm256_set1_epi8('\r'), tabs = _mm256_set1_epi8('\t');
    const __m256i quotes = _mm256_set1_epi8('"'), deletes = _mm256_set1_epi8(0x7F), spaces = _mm256_set1_epi8(0x20);
    const __m256i delimiter = _mm256_set1_epi8(r.delimiter);
    const auto count = [](quint64 mask) { return __builtin_popcountll(mask); };
    for (const char *q = p; q + 32 <= run.end; q += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(q));
        const quint64 lf = quint64(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, lfs))));
        const quint64 cr = quint64(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, crs))));
        const quint64 d = quint64(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, delimiter))));
        // Signed: bytes from 0x80 on are below the space too.
        const __m256i control = _mm256_andnot_si256(_mm256_cmpeq_epi8(v, tabs), _mm256_cmpgt_epi8(spaces, v));
        const quint64 odd = quint64(unsigned(_mm256_movemask_epi8(_mm256_or_si256(
                                _mm256_or_si256(control, _mm256_cmpeq_epi8(v, deletes)), _mm256_cmpeq_epi8(v, quotes))))) &
                            ~lf & ~(cr & (lf >> 1));
        if (!run.block(q, lf, d, odd, 0, count))
            return;
    }
}

std::atomic<bool> wideAllowed{true};

bool wideBlocks()
{
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return has && wideAllowed.load(std::memory_order_relaxed);
}
#endif

// Counts the plain lines from p, a line's start: lines of printable ASCII
// and tabs (no quote) that end in LF or CR LF and have at most typed fields,
// a block of bytes at a time. Stops at the first other line (an empty one,
// one with anything the byte-by-byte walk must see, a wider one), at bound,
// or near the file's end, and answers that line's start; records and widest
// take the lines counted.
const char *plainRun(const Reading &r, const char *p, const char *bound, int typed, qint64 &records, int &widest)
{
    PlainLines run{r.fileEnd, bound, typed, p};
    const auto done = [&] {
        records += run.records;
        widest = std::max(widest, run.widest);
        return run.line;
    };
#if defined(MP_WIDE_BLOCKS)
    if (wideBlocks()) {
        plainRunWide(r, p, run);
        return done();
    }
#endif
    const char *const end = r.fileEnd;
#if defined(__SSE2__)
    const __m128i lfs = _mm_set1_epi8('\n'), crs = _mm_set1_epi8('\r'), tabs = _mm_set1_epi8('\t');
    const __m128i quotes = _mm_set1_epi8('"'), deletes = _mm_set1_epi8(0x7F), spaces = _mm_set1_epi8(0x20);
    const __m128i delimiter = _mm_set1_epi8(r.delimiter);
    const auto count = [](quint64 mask) { return bitsSet16(mask); };
    for (const char *q = p; q + 16 <= end; q += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
        const quint64 lf = quint64(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs)));
        const quint64 cr = quint64(_mm_movemask_epi8(_mm_cmpeq_epi8(v, crs)));
        const quint64 d = quint64(_mm_movemask_epi8(_mm_cmpeq_epi8(v, delimiter)));
        // Signed: bytes from 0x80 on are below the space too.
        const __m128i control = _mm_andnot_si128(_mm_cmpeq_epi8(v, tabs), _mm_cmplt_epi8(v, spaces));
        const quint64 odd = (quint64(_mm_movemask_epi8(_mm_or_si128(
                                 _mm_or_si128(control, _mm_cmpeq_epi8(v, deletes)), _mm_cmpeq_epi8(v, quotes)))) &
                             ~lf) &
                            ~(cr & (lf >> 1));
        if (!run.block(q, lf, d, odd, 0, count))
            break;
    }
#elif Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const unsigned char delimiter = uchar(r.delimiter);
    const auto count = [](quint64 mask) { return bytesSet(mask); };
    for (const char *q = p; q + 8 <= end; q += 8) {
        quint64 word;
        std::memcpy(&word, q, 8);
        const quint64 lf = equalBytes(word, '\n');
        const quint64 cr = equalBytes(word, '\r');
        const quint64 d = equalBytes(word, delimiter);
        const quint64 odd = ((belowSpace(word) & ~equalBytes(word, '\t') & ~lf) | (word & HighBits) |
                             equalBytes(word, 0x7F) | equalBytes(word, '"')) &
                            ~(cr & (lf >> 8));
        if (!run.block(q, lf, d, odd, 3, count))
            break;
    }
#endif
    return done();
}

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
    // How many leading columns have their first field: lines no wider, of
    // plain characters only, need only their fields counted.
    int typed = 0;
    while (p < c.bound) {
        if (typed > 0 && !r.runs && !(r.classOf(p) & LineEnd)) {
            qint64 counted = 0;
            int wide = 0;
            const char *after = plainRun(r, p, c.bound, typed, counted, wide);
            if (counted > 0) {
                c.records += counted;
                c.trailingEmpty = 0;
                c.allEmpty = false;
                c.widest = std::max(c.widest, wide);
                c.state.lineStart = after;
                p = after;
                continue;
            }
        }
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
        while (size_t(typed) < c.first.size() && c.first[size_t(typed)].begin)
            ++typed;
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
    // Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
    static qint64 daysFromCivil(qint64 y, int m, int d)
    {
        y -= m <= 2;
        const qint64 era = (y >= 0 ? y : y - 399) / 400;
        const qint64 yoe = y - era * 400;
        const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    }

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
        // Four-digit years of the proleptic Gregorian calendar, in UTC, as
        // CalendarDateToSeconds reckons them.
        static const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (rec.year % 4 == 0 && rec.year % 100 != 0) || rec.year % 400 == 0;
        if (rec.year < MinCalendarYear || rec.day > monthDays[rec.month - 1] + (leap && rec.month == 2))
            return false;
        const qint64 seconds = (daysFromCivil(rec.year, rec.month, rec.day) - daysFromCivil(1904, 1, 1)) * 86400 +
                               rec.hour * 3600 + rec.minute * 60 + rec.second;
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
    // The window and its column index, for the unread places' recorder.
    const DataWindow *window = nullptr;
    int windowColumn = -1;
    bool date = false;
    DateShape shape;
    // The column's rows were made unset (growForWriting): each data row is
    // made empty before its fields are stored.
    bool unset = false;

    void clear(int row) const
    {
        fill[row] = 0;
        switch (kind) {
        case ColumnRows::DoubleValues:
            static_cast<double *>(values)[row] = 0.0;
            break;
        case ColumnRows::FloatValues:
            static_cast<float *>(values)[row] = 0.0f;
            break;
        case ColumnRows::IntegerValues:
            static_cast<int *>(values)[row] = 0;
            break;
        case ColumnRows::TextRows:
            break;
        }
    }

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
        // An unset row's fill word holds whatever the allocator left.
        fill[row] =
            unset ? short(AbstractDataColumn::FillBit) : short(fill[row] | AbstractDataColumn::FillBit);
    }
};

// A number of the column's plain form standing alone in its field at p,
// read straight: a short decimal in exact arithmetic, any other with
// std::from_chars, which gives the same bits; p is then after it.
Q_ALWAYS_INLINE bool plainNumberAt(const Reading &r, const char *&p, double &value)
{
    const char *const end = r.fileEnd;
    const char c = *p;
    const char next = end - p > 1 ? p[1] : 0;
    const bool digit = c >= '0' && c <= '9';
    const bool sign = (c == '-' || c == '+') && ((next >= '0' && next <= '9') || next == '.');
    if (!digit && c != '.' && !sign)
        return false;
    // A plus sign is no part of what std::from_chars reads.
    const char *from = c == '+' ? p + 1 : p;
    const char *after = end - from >= 40 ? shortDecimalAt(from, value) : nullptr;
    if (!after) {
        const std::from_chars_result read = std::from_chars(from, end, value, std::chars_format::general);
        if (read.ec != std::errc())
            return false;
        after = read.ptr;
    }
    if (after < end && !(r.classOf(after) & (Delimiter | LineEnd)))
        return false;
    p = after;
    return true;
}

// One field of a stored row into its column, as the line reader stores it.
void storeField(const Reading &r, const Target &t, int row, const char *b, const char *e, bool quoted,
                Chunk &c, int position, qint64 windowRow)
{
    UnreadFields &unread = c.unread;
    if (r.emptyCell(b, e, quoted))
        return;
    if (t.kind == ColumnRows::TextRows && !quoted && e - b <= TextCache::LongestKey) {
        // Short unquoted texts are never cut: the cache gives the same cell.
        if (c.texts.size() <= size_t(position))
            c.texts.resize(size_t(position) + 1);
        std::unique_ptr<TextCache> &cache = c.texts[size_t(position)];
        if (!cache)
            cache.reset(new TextCache);
        const int n = int(e - b);
        TextCache::Entry &entry = cache->entries[TextCache::slot(b, n)];
        if (!entry.key || entry.length != n || std::memcmp(entry.key, b, size_t(n)) != 0) {
            entry.key = b;
            entry.length = n;
            entry.text = cellText(r.decode(b, e));
        }
        static_cast<QString *>(t.values)[row] = entry.text;
        t.fill[row] = short(t.fill[row] | AbstractDataColumn::FillBit);
        return;
    }
    if (t.kind == ColumnRows::TextRows) {
        const QString text = r.fieldText(b, e, quoted);
        if (text.size() > TextImportSteps::MaxCellText)
            unread.add(UnreadFields::Cut, t.column->getColumnName(), windowRow, t.window, t.windowColumn);
        static_cast<QString *>(t.values)[row] = cellText(text);
        t.fill[row] = short(t.fill[row] | AbstractDataColumn::FillBit);
        return;
    }
    // Plain numbers were read before the field was split (plainNumberAt).
    double value = 0;
    if (!quoted && t.date && t.shape.fast && t.shape.read(b, e, value)) {
        t.store(row, value);
        return;
    }
    storeValueCell(*t.column, row, r.fieldText(b, e, quoted), r.numbers, unread, {t.window, t.windowColumn, windowRow});
}

// The second pass over a chunk: each field of the stored rows into its
// column. The first pass has checked every byte the records hold.
void fillChunk(const Reading &r, const std::vector<Target> &targets, Chunk &c, qint64 firstRow, int dataRows,
               const TextImportSteps &steps)
{
    const char *const end = r.fileEnd;
    const char *p = c.start;
    const int positions = int(targets.size());
    auto always = [](const char *) { return true; };
    auto nothing = [](const char *, const char *) {};
    // The unset columns, by position: a row's field that the fast road
    // stores sets the whole cell, and the cells the row leaves are cleared
    // after it, so that each cell is written once.
    std::vector<const Target *> unset;
    for (const Target &t : targets)
        if (t.unset)
            unset.push_back(&t);
    const auto clearFrom = [&](int fields, int at) {
        for (auto u = unset.rbegin(); u != unset.rend() && *u - targets.data() >= fields; ++u)
            (*u)->clear(at);
    };
    // Every position a column of doubles that the reading fills whole, of
    // plain numbers: a line of one plain number a position is read on a
    // road of its own, without the general walk's tests; any other line
    // (an empty or quoted field, a text, a short or wide line) is read
    // again from its start on the general road, which writes every cell
    // the first may have written.
    std::vector<double *> plainValues;
    std::vector<short *> plainFill;
    if (r.plainNumbers && !r.runs && positions > 0 &&
        std::all_of(targets.begin(), targets.end(), [](const Target &t) {
            return t.column && t.unset && !t.date && t.kind == ColumnRows::DoubleValues;
        }))
        for (const Target &t : targets) {
            plainValues.push_back(static_cast<double *>(t.values));
            plainFill.push_back(t.fill);
        }
    const auto plainLine = [&](const char *&line, int at) {
        const char *q = line;
        for (int k = 0;; ++k) {
            double value;
            if (!plainNumberAt(r, q, value))
                return false;
            plainValues[size_t(k)][at] = DoubleColumnTraits::fromDouble(value);
            plainFill[size_t(k)][at] = short(AbstractDataColumn::FillBit);
            if (k + 1 == positions)
                break;
            if (q >= end || *q != r.delimiter)
                return false;
            ++q;
        }
        if (q < end) {
            if (!(r.classOf(q) & LineEnd))
                return false;
            q = r.pastLineEnd(q);
        }
        line = q;
        return true;
    };
    qint64 row = firstRow;
    for (qint64 j = 0; j < c.records && row < dataRows; ++j, ++row) {
        const int at = int(row);
        if (r.classOf(p) & LineEnd) {
            if (at >= 0)
                clearFrom(0, at);
            p = r.pastLineEnd(p);
            continue;
        }
        if (at >= 0 && !plainValues.empty() && plainLine(p, at))
            continue;
        for (int k = 0;; ++k) {
            const char *const begin = p;
            const Target *t = at >= 0 && k < positions && targets[size_t(k)].column ? &targets[size_t(k)] : nullptr;
            double value = 0;
            if (t && !t->date && t->kind != ColumnRows::TextRows && r.plainNumbers && plainNumberAt(r, p, value)) {
                t->store(at, value);
            } else {
                const bool quoted = r.opensQuote(p);
                if (quoted)
                    p = r.walkQuoted(p + 1, nothing, always);
                if (!p)
                    return; // the first pass walked the same bytes: never here
                while (p < end && !(r.classOf(p) & (Delimiter | LineEnd)))
                    ++p;
                if (t) {
                    if (t->unset)
                        t->clear(at);
                    storeField(r, *t, at, begin, p, quoted, c, k, steps.windowRow(at));
                }
            }
            if (p >= end || (r.classOf(p) & LineEnd)) {
                if (at >= 0)
                    clearFrom(k + 1, at);
                p = p >= end ? end : r.pastLineEnd(p);
                break;
            }
            ++p;
            if (r.runs)
                while (p < end && *p == r.delimiter)
                    ++p;
        }
    }
}

// The abort check of a pass over the chunks. This thread, the GUI one,
// asks it after each chunk it read and while it waits for the others, with
// the bytes of the chunks all threads have read; every thread looks whether
// it answered before taking its next chunk.
struct PassCheck {
    TextImportSteps &steps;
    const std::vector<Chunk> &chunks;
    int pass;
    std::atomic<qint64> done{0};
    std::atomic<bool> stopped{false};

    bool chunkRead(int i, bool asking)
    {
        const Chunk &c = chunks[size_t(i)];
        const qint64 all = done.fetch_add(c.bound - c.start, std::memory_order_relaxed) + (c.bound - c.start);
        if (asking && steps.pollAbort(pass, all))
            stopped.store(true, std::memory_order_relaxed);
        return !stopped.load(std::memory_order_relaxed);
    }
};

// Runs work(i) for each of the chunks on the threads, this one among them,
// each thread taking the next chunk not yet taken: a thread the system
// holds back leaves its later chunks to the others. With a check, the
// threads stop taking chunks once it has answered. first, when given, runs
// on this thread while the others take their first chunks.
template <typename Work>
void onThreads(int threads, int chunks, Work work, PassCheck *check = nullptr,
               const std::function<void()> &first = {})
{
    std::atomic<int> next{0};
    auto worker = [&](bool asking) {
        for (int i = next++; i < chunks; i = next++) {
            work(i);
            if (check && !check->chunkRead(i, asking))
                break;
        }
    };
    std::atomic<int> finished{0};
    std::vector<std::thread> running;
    running.reserve(size_t(std::max(std::min(threads, chunks) - 1, 0)));
    for (int i = 1; i < std::min(threads, chunks); ++i)
        running.emplace_back([&] {
            worker(false);
            finished.fetch_add(1, std::memory_order_release);
        });
    if (first)
        first();
    worker(true);
    // The chunks left are being read by the others: the checks go on while
    // they read, so that progress and a stop keep coming when this thread
    // has no chunk left, or took none.
    if (check) {
        const auto ask = [check] {
            if (!check->stopped.load(std::memory_order_relaxed) &&
                check->steps.pollAbort(check->pass, check->done.load(std::memory_order_relaxed)))
                check->stopped.store(true, std::memory_order_relaxed);
        };
        const int others = int(running.size());
        while (finished.load(std::memory_order_acquire) < others) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ask();
        }
        // The pass's end is told whichever thread read its last chunk.
        ask();
    }
    for (std::thread &t : running)
        t.join();
}

// Gives a new window's empty columns the rows that the window's growth to
// dataRows rows would give them, on the threads: making and zeroing a
// column's rows is the first touch of their memory, which one thread alone
// would do for all columns before the threads start. The growth then finds
// each column at its size. A column whose every data row the reading sets
// (written[c]) is left unset there: the reading's writes are the first
// touch. A column that cannot take the rows goes back to its size, and the
// growth meets the failure as before. True when every column has the rows
// and the window can take them: its growth then makes no memory and cannot
// fail.
bool presizeColumns(DataWindow &window, int dataRows, int threads, const std::vector<char> &written)
{
    const int rows = window.getRowCount();
    if (dataRows <= rows)
        return false;
    const int target =
        int(std::min<qint64>(qint64(rows) + DataWindow::GetAdjustedNumRows(dataRows - rows), DataWindow::MaxRows));
    const int columns = window.getColumnCount();
    std::vector<char> failed(size_t(std::max(columns, 0)), 0);
    onThreads(threads, columns, [&](int c) {
        AbstractDataColumn &column = *window.getColumn(c);
        if (column.getColumnSize() != rows)
            return;
        const bool whole = size_t(c) < written.size() && written[size_t(c)];
        if (whole ? column.growForWriting(target, 0, dataRows) : column.setColumnSize(target))
            failed[size_t(c)] = 1;
    });
    if (std::find(failed.begin(), failed.end(), 1) != failed.end()) {
        for (int c = 0; c < columns; ++c)
            window.getColumn(c)->setColumnSize(rows);
        return false;
    }
    for (int c = 0; c < columns; ++c)
        if (window.getColumn(c)->getColumnSize() != target)
            return false;
    return qint64(rows) + DataWindow::GetAdjustedNumRows(dataRows - rows) <= DataWindow::MaxRows;
}

} // namespace

// How many of the bytes are whole UTF-8 sequences, up to a sequence that the
// end cuts (at most three bytes); -1 at the first byte that UTF-8 does not
// allow. multiByte is set by a sequence of more than one byte.
qint64 utf8Length(const char *bytes, qint64 size, bool &multiByte)
{
    qint64 i = 0;
    while (i < size) {
        // ASCII runs a block at a time: plain text and numbers are most of a file.
#if defined(__SSE2__)
        while (i + 32 <= size) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i + 16));
            if (_mm_movemask_epi8(_mm_or_si128(a, b)))
                break;
            i += 32;
        }
#endif
        while (i + 8 <= size) {
            quint64 word;
            std::memcpy(&word, bytes + i, 8);
            if (word & Q_UINT64_C(0x8080808080808080))
                break;
            i += 8;
        }
        if (i >= size)
            break;
        const uchar c = uchar(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        uint code = 0;
        const int j = utf8Character(bytes + i, bytes + size, code);
        if (j < 0)
            return i;
        if (j == 0)
            return -1;
        multiByte = true;
        i += j;
    }
    return i;
}

bool bytesAreUtf8(const char *bytes, qint64 length)
{
    const int wanted = importThreads;
    int threads = wanted > 0 ? wanted : UsableCores();
    if (length < 4 * SmallFile)
        threads = 1;
    // Parts begin at a byte that starts a character: the bytes that continue
    // one stay with the part before.
    std::vector<const char *> starts(size_t(threads) + 1, bytes + length);
    starts[0] = bytes;
    for (int i = 1; i < threads; ++i) {
        const char *p = std::max(bytes + length * i / threads, starts[size_t(i - 1)]);
        for (int n = 0; n < 3 && p < bytes + length && (uchar(*p) & 0xC0) == 0x80; ++n)
            ++p;
        starts[size_t(i)] = p;
    }
    std::vector<char> valid(size_t(threads), 0);
    onThreads(threads, threads, [&](int i) {
        bool multiByte = false;
        const qint64 size = starts[size_t(i) + 1] - starts[size_t(i)];
        valid[size_t(i)] = utf8Length(starts[size_t(i)], size, multiByte) == size;
    });
    return std::all_of(valid.begin(), valid.end(), [](char v) { return v != 0; });
}

TextFileBytes::TextFileBytes(QIODevice &device)
{
    if (device.isSequential())
        return;
    if (auto *file = qobject_cast<QFileDevice *>(&device)) {
        const qint64 size = file->size();
        if (size > 0 && size < (qint64(1) << 40)) {
#if defined(Q_OS_UNIX)
            if (file->handle() >= 0) {
                void *mapping = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, file->handle(), 0);
                if (mapping != MAP_FAILED) {
                    ownMapping = mapping;
                    bytes = static_cast<const char *>(mapping);
                    length = size;
                    whole = true;
                    return;
                }
            }
#endif
            mapped = file->map(0, size);
            if (mapped) {
                this->file = file;
                bytes = reinterpret_cast<const char *>(mapped);
                length = size;
                whole = true;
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
    device.seek(0);
    bytes = held.constData();
    length = held.size();
    whole = length == device.size();
}

TextFileBytes::~TextFileBytes()
{
    if (mapped)
        file->unmap(mapped);
#if defined(Q_OS_UNIX)
    if (!ownMapping)
        return;
    const size_t size = size_t(length);
    if (length >= SmallFile) {
        try {
            std::thread([mapping = ownMapping, size] { ::munmap(mapping, size); }).detach();
            return;
        } catch (const std::system_error &) {
            // No thread to be had: the mapping goes here.
        }
    }
    ::munmap(ownMapping, size);
#endif
}

void setTextImportThreads(int threads)
{
    importThreads = threads;
}

void setTextImportWideBlocks(bool wide)
{
#if defined(MP_WIDE_BLOCKS)
    wideAllowed = wide;
#else
    Q_UNUSED(wide)
#endif
}

int textImportThreads()
{
    return importThreads;
}

int parallelTextImports()
{
    return importsTaken;
}

bool readParallelText(TextImportSteps &steps, QChar delimiter, bool marks, const TextFileBytes *given)
{
    const TextFormatRecord &record = steps.record;
    if (importThreads < 0 || record.linesSkipped < 0 ||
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

    std::optional<TextFileBytes> own;
    if (!given)
        own.emplace(*device);
    const TextFileBytes &file = given ? *given : *own;
    auto decline = [&] {
        device->seek(0);
        steps.stream.seek(0);
        return false;
    };
    // The user stopped the reading: the import is this reader's, and ends.
    auto stopped = [&] {
        device->seek(0);
        steps.stream.seek(0);
        return true;
    };
    if (!file.whole)
        return decline();
    const char *begin = file.bytes;
    r.fileEnd = begin + file.length;
    if (r.utf8 && file.length >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
        begin += 3;
    // The skipped lines are lines, not records: a quote in them opens nothing.
    std::vector<std::pair<const char *, const char *>> skippedLines;
    for (int i = 0; i < record.linesSkipped && begin < r.fileEnd; ++i) {
        const char *p = begin;
        while (p < r.fileEnd && !(r.classOf(p) & LineEnd)) {
            const int n = (r.classOf(p) & (Dropped | High)) ? r.highLength(p) : 1;
            if (n == 0)
                return decline();
            p += n;
        }
        if (p - begin >= TextLineReader::LineLimit)
            return decline();
        skippedLines.emplace_back(begin, p);
        begin = p < r.fileEnd ? r.pastLineEnd(p) : p;
    }

    // Chunks begin at a line's start; the first pass checks that each is a
    // record's start too (a quoted field may run over several lines) and
    // reads the chunk again from the right place where it is not.
    const int wanted = importThreads;
    int threads = wanted > 0 ? wanted : UsableCores();
    if (wanted == 0 && file.length < SmallFile)
        threads = 1;
    // Several chunks a thread, so that all stay busy to the end, and none
    // so large that the abort check waits long for its end.
    const qint64 span = r.fileEnd - begin;
    const int count = int(std::max<qint64>(threads > 1 ? threads * ChunksPerThread : 1,
                                           std::min<qint64>(span / CheckedBytes, MostChunks)));
    std::vector<Chunk> chunks(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Chunk &c = chunks[size_t(i)];
        if (i == 0) {
            c.start = begin;
        } else {
            const char *p = begin + span * i / count;
            while (p < r.fileEnd && !(r.classOf(p) & LineEnd))
                ++p;
            c.start = p < r.fileEnd ? r.pastLineEnd(p) : r.fileEnd;
            c.start = std::max(c.start, chunks[size_t(i - 1)].start);
        }
    }
    for (int i = 0; i < count; ++i)
        chunks[size_t(i)].bound = i + 1 < count ? chunks[size_t(i + 1)].start : r.fileEnd;
    const bool titles = record.readTitles;
    PassCheck counting{steps, chunks, 0};
    onThreads(threads, count, [&](int i) { scanChunk(r, chunks[size_t(i)], titles && i == 0); }, &counting);
    if (steps.cancelled)
        return stopped();
    for (int i = 1; i < count; ++i) {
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
    // Every byte after a mark has been walked as a whole UTF-8 character
    // or as ASCII: the whole-file check would find nothing.
    if (r.utf8)
        steps.settleEncoding = nullptr;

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
    size_t skipped = 0;
    steps.skipLines(true, [&](QString &line) {
        if (skipped >= skippedLines.size())
            return false;
        line = r.decode(skippedLines[skipped].first, skippedLines[skipped].second);
        ++skipped;
        return true;
    });

    const qint64 rows = std::max<qint64>(0, lines - trailingEmpty - (titles ? 1 : 0));
    const int dataRows = int(std::min<qint64>(rows, qint64(DataWindow::MaxRows) + 1));
    steps.readNothing = lines == trailingEmpty && record.linesSkipped == 0;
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
    const bool inPlace = steps.canFillInPlace();
    // The types the window's own columns had, which the merge would weigh.
    std::vector<MP::DataTypes> before(size_t(std::min(widest, int(TextImportSteps::MaxPositions))), MP::FloatType);
    if (inPlace) {
        // The window's columns take their types while they are short, so
        // that the rows are made once, in those types.
        const int needed = steps.start.column + widest - window->getColumnCount();
        if (needed > 0 && steps.start.column + widest <= DataWindow::MaxColumns)
            window->AddColumns(needed);
        for (int k = 0; k < int(before.size()) && steps.start.column + k < window->getColumnCount(); ++k) {
            const int target = steps.start.column + k;
            before[size_t(k)] = window->getColumnDataType(target);
            if (size_t(k) < first.size() && first[size_t(k)].begin)
                window->changeDataType(target, typeOf(k), false);
        }
    }
    // The numeric columns that the reading will store every row of, whose
    // rows are therefore made unset; each is cleared again on any road that
    // leaves rows unstored.
    std::vector<char> written;
    std::vector<AbstractDataColumn *> unsetColumns;
    bool rowsLater = false;
    if (inPlace) {
        written.assign(before.size(), 0);
        for (int k = 0; k < int(written.size()) && k < window->getColumnCount(); ++k) {
            const MP::DataTypes type = window->getColumnDataType(k);
            written[size_t(k)] = size_t(k) < first.size() && first[size_t(k)].begin && type == typeOf(k) &&
                                 ColumnRows::kindOf(type) != ColumnRows::TextRows;
        }
        // The window's new rows, which make its grid take them (a million
        // rows' headers, one thread's work), then come while the columns
        // are written.
        rowsLater = presizeColumns(*window, dataRows, threads, written) && threads > 1;
        for (int k = 0; k < int(written.size()); ++k)
            if (written[size_t(k)])
                unsetColumns.push_back(window->getColumn(k).data());
    }
    auto clearUnset = [&] {
        for (AbstractDataColumn *column : unsetColumns)
            for (int c = 0; c < window->getColumnCount(); ++c)
                if (window->getColumn(c).data() == column)
                    column->eraseColumnRange(0, -1);
        unsetColumns.clear();
    };
    // Staging columns are made in the type they take, not made as floats and
    // converted, a million rows at a time.
    const bool grown = inPlace ? steps.growWindowInPlace(dataRows, widest, rowsLater)
                               : steps.growWindow(dataRows, widest, [&](int k, NumberFormat &) { return typeOf(k); });
    if (!grown) {
        clearUnset();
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
    for (int k = 0; k < positions; ++k) {
        if (size_t(k) >= first.size() || !first[size_t(k)].begin)
            continue;
        const FirstField &f = first[size_t(k)];
        if (steps.decidePosition(k, r.fieldText(f.begin, f.end, f.quoted))) {
            steps.failed = true;
            continue;
        }
        AbstractDataColumn &column = *steps.staging[k];
        Target &t = targets[size_t(k)];
        t.column = &column;
        t.window = steps.window;
        t.windowColumn = steps.start.column + k;
        // Both arrays are the column's own before the threads write them.
        t.fill = column.getFillPtr();
        t.values = column.getDataPtr();
        t.kind = ColumnRows::kindOf(column.getDataType());
        t.date = column.getDataType() == MP::DateTimeType;
        if (t.date && !f.quoted)
            t.shape.learn(f.begin, f.end, column.getColumnInfo().getNumberFormat());
    }
    // A column made unset that is not the target it was made for (never so
    // while the decision repeats the one the column took) is cleared now.
    for (auto u = unsetColumns.begin(); u != unsetColumns.end();) {
        const auto t = std::find_if(targets.begin(), targets.end(),
                                    [&](const Target &target) { return target.column == *u; });
        if (t != targets.end() && t->kind != ColumnRows::TextRows) {
            t->unset = true;
            u = unsetColumns.erase(u);
        } else {
            ++u;
        }
    }
    clearUnset();
    for (const Target &t : targets)
        if (t.unset)
            unsetColumns.push_back(t.column);

    std::vector<qint64> firstRows(chunks.size());
    qint64 row = titles ? -1 : 0;
    for (size_t i = 0; i < chunks.size(); ++i) {
        firstRows[i] = row;
        row += chunks[i].records;
    }
    PassCheck storing{steps, chunks, 1};
    bool rowsAdded = true;
    onThreads(
        threads, count,
        [&](int i) { fillChunk(r, targets, chunks[size_t(i)], firstRows[size_t(i)], dataRows, steps); }, &storing,
        rowsLater ? std::function<void()>([&] { rowsAdded = steps.addRowsInPlace(); }) : std::function<void()>());
    if (steps.cancelled) {
        clearUnset();
        return stopped();
    }
    if (!rowsAdded) {
        // Never so while the columns have their rows: the window is left
        // with none of the file.
        for (const Target &t : targets)
            if (t.column) {
                t.column->eraseColumnRange(0, -1);
                t.column->setColumnSize(window->getRowCount());
            }
        device->seek(0);
        steps.stream.seek(0);
        return true;
    }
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
