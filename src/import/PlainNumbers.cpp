#include "import/PlainNumbers.h"

#include "core/Accessors.h"
#include "core/AutoType.h"
#include "core/NumberSettings.h"
#include "data/window/DataWindow.h"
#include "import/TextFormatRecord.h"
#include "import/TextImport.h"
#include "import/TextImportSteps.h"

#include <QBuffer>
#include <QIODevice>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Large enough for many lines, small beside the columns it fills.
constexpr int BlockBytes = 4 << 20;

enum ByteClass : unsigned char { FieldByte, DelimiterByte, CrByte, LfByte, OtherByte };

struct ByteTable {
    unsigned char cls[256];
    ByteTable(char delimiter)
    {
        std::fill(std::begin(cls), std::end(cls), OtherByte);
        for (const char *c = "0123456789.+-eE"; *c; ++c)
            cls[uchar(*c)] = FieldByte;
        cls[uchar(delimiter)] = DelimiterByte;
        cls[uchar('\r')] = CrByte;
        cls[uchar('\n')] = LfByte;
    }
};

// The block buffer of the walks over one file: twice the block, which is the
// rest of the file when that is shorter than BlockBytes, so that a small file
// costs a small buffer (a sanitizer poisons all of one when it comes and goes).
struct LineBlocks {
    std::unique_ptr<char[]> bytes;
    qint64 block = 0;
};

// Calls line(begin, end) for each line of the device from its position, read
// in blocks; lines end at CR LF, a lone CR or a lone LF. A line longer than a
// block or a false answer of line stops the walk with false.
template <typename Line>
bool forEachLine(QIODevice &device, LineBlocks &buffer, Line line)
{
    // Left unfilled: a file touches only what it fills. A file read whole in
    // one block has no line longer than it; one that grew after its size was
    // taken may meet that limit, and is then declined.
    if (!buffer.bytes) {
        buffer.block = std::clamp<qint64>(device.size() - device.pos(), 1, BlockBytes);
        buffer.bytes.reset(new char[size_t(buffer.block) * 2]);
    }
    const qint64 block = buffer.block;
    char *const base = buffer.bytes.get();
    qint64 kept = 0;
    bool atEnd = false;
    while (!atEnd) {
        const qint64 got = device.read(base + kept, block);
        if (got < 0)
            return false;
        atEnd = got == 0 || device.atEnd();
        const char *p = base;
        const char *const end = base + kept + got;
        while (p < end) {
            const char *q = p;
            while (q < end && *q != '\n' && *q != '\r')
                ++q;
            if (q == end && !atEnd)
                break;
            // A CR at the end of what was read may be the first half of a CR LF.
            if (q + 1 == end && *q == '\r' && !atEnd)
                break;
            if (!line(p, q))
                return false;
            if (q < end && *q == '\r' && q + 1 < end && q[1] == '\n')
                ++q;
            p = q + 1;
        }
        kept = end - std::min(p, end);
        if (kept > block)
            return false;
        std::memmove(base, p, size_t(kept));
    }
    return true;
}

// The line as the line reader would give it from these bytes in the codec.
QString decodedLine(const char *begin, const char *end, QTextCodec *codec)
{
    QByteArray bytes(begin, int(end - begin));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QTextStream stream(&device);
    stream.setCodec(codec);
    stream.setAutoDetectUnicode(false);
    TextLineReader reader;
    nextLine(reader, stream);
    return reader.line;
}

// Whether the codec reads the bytes of numbers and delimiters as ASCII.
bool asciiCodec(QTextCodec *codec)
{
    static const char probe[] = "\t ,;:|@0123456789.+-eE\r\n";
    return codec && codec->toUnicode(probe) == QLatin1String(probe);
}

// Number settings under which plain decimal text reads as std::from_chars reads it.
bool plainSettings(const NumberSettings &ns, QChar delimiter)
{
    if (ns.decimalComma || ns.decimalPoint != QLatin1Char('.') || ns.minusSign != QLatin1Char('-') ||
        ns.plusSign != QLatin1Char('+') || ns.exponentChar != QLatin1Char('e') ||
        ns.upperExponentChar != QLatin1Char('E') || ns.zeroDigit != QLatin1Char('0'))
        return false;
    const QString field = QStringLiteral("0123456789.+-eE\"");
    for (const QChar c : {ns.groupSeparator, ns.currencySymbol, ns.dateSeparator, ns.timeSeparator,
                          ns.missingValueChar, ns.dayChar, ns.upperDayChar})
        if (field.contains(c))
            return false;
    return delimiter.unicode() > 0 && delimiter.unicode() < 0x80 && !field.contains(delimiter) &&
           delimiter != QLatin1Char('\r') && delimiter != QLatin1Char('\n');
}

} // namespace

bool plainDecimalValue(const char *begin, const char *end, double &value)
{
    const char *p = begin;
    if (p < end && *p == '+') {
        ++p;
        if (p < end && (*p == '-' || *p == '+'))
            return false;
    }
    if (p == end)
        return false;
    const std::from_chars_result read = std::from_chars(p, end, value, std::chars_format::general);
    return read.ec == std::errc() && read.ptr == end;
}

bool readPlainNumbers(TextImportSteps &steps, QChar delimiter, QTextCodec *codec)
{
    const TextFormatRecord &record = steps.record;
    if (record.linesSkipped != 0 || (record.numSepChars != TextFormatRecord::One &&
                                     record.numSepChars != TextFormatRecord::GeOne))
        return false;
    if (!plainSettings(steps.numbers, delimiter) || !asciiCodec(codec))
        return false;
    QIODevice *device = steps.stream.device();
    if (!device || device->isSequential() || !device->seek(0))
        return false;
    const bool runs = record.numSepChars == TextFormatRecord::GeOne;
    const char delimiterByte = char(delimiter.unicode());
    const ByteTable table(delimiterByte);
    const unsigned char *cls = table.cls;
    const MP::DataTypes numberType = GetDefaultColumnType() != MP::FloatType ? MP::DoubleType : MP::FloatType;
    LineBlocks buffer;

    // A byte-order mark of UTF-8 is no part of the first line.
    const bool utf8 = codec->mibEnum() == 106;
    auto skipMark = [&] {
        if (!device->seek(0))
            return false;
        char mark[3];
        if (utf8 && device->peek(mark, 3) == 3 && std::memcmp(mark, "\xEF\xBB\xBF", 3) == 0)
            device->read(mark, 3);
        return true;
    };
    auto decline = [&] {
        device->seek(0);
        steps.stream.seek(0);
        return false;
    };

    // First pass: lines, fields, whether every data byte belongs to a plain
    // number, and the first field of each column for its type.
    qint64 lines = 0;
    qint64 trailingEmpty = 0;
    int widest = 0;
    bool titlePending = record.readTitles;
    QString titleLine;
    std::vector<char> seen(TextImportSteps::MaxPositions, 0);
    bool plain = skipMark();
    if (plain) {
        plain = forEachLine(*device, buffer, [&](const char *b, const char *e) {
            if (e - b > TextLineReader::LineLimit)
                return false;
            ++lines;
            if (titlePending) {
                titlePending = false;
                titleLine = decodedLine(b, e, codec);
                if (titleLine.isEmpty())
                    ++trailingEmpty;
                // A title whose quote runs on into the next line is the line reader's.
                return !titleLine.contains(QLatin1Char('"')) || quotesClosed(steps, titleLine);
            }
            if (b == e) {
                ++trailingEmpty;
                return true;
            }
            trailingEmpty = 0;
            int k = 0;
            const char *field = b;
            for (const char *p = b;; ++p) {
                const unsigned char c = p < e ? cls[uchar(*p)] : (unsigned char)DelimiterByte;
                if (c == FieldByte)
                    continue;
                if (c != DelimiterByte)
                    return false;
                if (k < TextImportSteps::MaxPositions && p > field && !seen[size_t(k)] &&
                    !(p - field == 1 && *field == '.')) {
                    // The first field decides the column's type, as in the line reader.
                    int format = 0;
                    bool relative = false;
                    if (AutoTypeString(QString::fromLatin1(field, int(p - field)), format, relative) != numberType)
                        return false;
                    seen[size_t(k)] = 1;
                }
                ++k;
                if (p >= e)
                    break;
                if (runs)
                    while (p + 1 < e && *(p + 1) == delimiterByte)
                        ++p;
                field = p + 1;
            }
            widest = std::max(widest, k);
            return true;
        });
    }
    if (!plain)
        return decline();
    const qint64 rows = std::max<qint64>(0, lines - trailingEmpty - (record.readTitles ? 1 : 0));
    const int dataRows = int(std::min<qint64>(rows, qint64(DataWindow::MaxRows) + 1));
    steps.readNothing = lines == trailingEmpty && titleLine.isEmpty();
    DataWindow *window = steps.window;
    for (int k = 0; k < std::min(widest, int(TextImportSteps::MaxPositions)); ++k) {
        const int target = steps.start.column + k;
        if (seen[size_t(k)] && window->checkColumnIndex(target) && window->isColumnTextType(target))
            return decline();
    }

    const bool inPlace = steps.canFillInPlace();
    // Staging columns made in the type they take, not made as floats and
    // converted, a million rows at a time.
    const auto stagingType = [&](int k, NumberFormat &) {
        return k < int(seen.size()) && seen[size_t(k)] ? numberType : MP::FloatType;
    };
    if (!(inPlace ? steps.growWindowInPlace(dataRows, widest) : steps.growWindow(dataRows, widest, stagingType))) {
        decline();
        return true;
    }
    const int positions = steps.staging.size();
    if (record.readTitles && lines > 0)
        applyTitles(steps, titleLine);

    struct Target {
        AbstractDataColumn *column = nullptr;
        double *doubles = nullptr;
        float *floats = nullptr;
        short *fill = nullptr;
    };
    std::vector<Target> targets(static_cast<size_t>(positions));
    for (int k = 0; k < positions; ++k) {
        if (!seen[size_t(k)])
            continue;
        DataColumnPtr &column = steps.staging[k];
        if (inPlace && column->getDataType() != numberType) {
            // The window's own empty column takes the type, as the merge would give it.
            if (window->changeDataType(steps.start.column + k, numberType, false)) {
                steps.failed = true;
                continue;
            }
            column = window->getColumn(steps.start.column + k);
        } else if (!inPlace && DataWindow::changeDataColumnType(column, numberType)) {
            steps.failed = true;
            continue;
        }
        Target &t = targets[size_t(k)];
        t.column = column.data();
        t.fill = column->getFillPtr();
        if (numberType == MP::DoubleType)
            t.doubles = static_cast<double *>(column->getDataPtr());
        else
            t.floats = static_cast<float *>(column->getDataPtr());
    }

    // Second pass: every field straight into its column.
    int row = 0;
    bool titleSkipped = !record.readTitles;
    skipMark();
    forEachLine(*device, buffer, [&](const char *b, const char *e) {
        if (!titleSkipped) {
            titleSkipped = true;
            return true;
        }
        if (row >= dataRows)
            return false;
        int k = 0;
        const char *field = b;
        for (const char *p = b; p <= e && b < e; ++p) {
            if (p < e && *p != delimiterByte)
                continue;
            if (k < positions && p > field) {
                const Target &t = targets[size_t(k)];
                if (t.column && !(p - field == 1 && *field == '.')) {
                    double value = 0;
                    if (!plainDecimalValue(field, p, value)) {
                        steps.storeValue(k, row, QString::fromLatin1(field, int(p - field)));
                    } else if (t.doubles) {
                        t.doubles[row] = value;
                        t.fill[row] = short(t.fill[row] | AbstractDataColumn::FillBit);
                    } else {
                        const float narrow = float(value);
                        if (std::isfinite(narrow))
                            t.floats[row] = narrow;
                        else
                            t.column->setDataValue(row, value);
                        t.fill[row] = short(t.fill[row] | AbstractDataColumn::FillBit);
                    }
                }
            }
            ++k;
            if (runs)
                while (p + 1 < e && *(p + 1) == delimiterByte)
                    ++p;
            field = p + 1;
        }
        ++row;
        return true;
    });
    if (inPlace)
        steps.finishInPlace();
    else
        steps.merge();
    device->seek(0);
    steps.stream.seek(0);
    return true;
}
