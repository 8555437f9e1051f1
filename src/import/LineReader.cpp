/*
 * Cuts a QTextStream into lines for the importers and decodes single UTF-8 characters. nextLine
 * polls for a stop, then calls getAline, which scans the block in hand and reads one more when no
 * line end is left in it. The state between calls lives in the caller's TextLineReader, whose
 * position and lastConsumed let lines, CR LF pairs and surrogate pairs run across two blocks.
 */
#include "import/LineReader.h"

#include <QTextStream>

#include <algorithm>

namespace {

const ushort CR = 0x0D;
const ushort LF = 0x0A;

// A surrogate at i is kept when it is one half of a pair, also a pair split
// between two blocks; a lone half is no character and is dropped.
inline bool keptSurrogate(const QChar *data, int i, int size, QChar before)
{
    // A high half that ends the block is kept unseen; its low half is then judged at index 0 of
    // the next block, through before.
    if (data[i].isHighSurrogate())
        return i + 1 >= size || data[i + 1].isLowSurrogate();
    return i > 0 ? data[i - 1].isHighSurrogate() : before.isHighSurrogate();
}

// Scans the block from the reader's position, keeping what the line may hold.
// True when a line end was found; the position is then past it.
bool scanBlock(TextLineReader &reader)
{
    const QChar *data = reader.block.constData();
    const int size = reader.block.size();
    int i = reader.position;
    // A byte-order mark is dropped only as the stream's first character.
    if (reader.atStart && i < size) {
        reader.atStart = false;
        if (data[i].unicode() == 0xFEFF)
            ++i;
    }
    const QChar before = i > 0 ? data[i - 1] : reader.lastConsumed;
    int runStart = i;
    auto keepRun = [&](int end) {
        // Past the limit nothing is appended, but the scan still runs on to the line end. With
        // 127990 characters held, a run of 50 gives its first 10.
        const int room = TextLineReader::LineLimit - reader.line.size();
        const int length = std::min(end - runStart, room);
        if (length > 0)
            reader.line.append(data + runStart, length);
    };
    while (i < size) {
        const ushort u = data[i].unicode();
        if (u == CR || u == LF) {
            keepRun(i);
            if (u == CR && i + 1 < size && data[i + 1].unicode() == LF) {
                reader.lastConsumed = QChar(LF);
                i += 2;
            } else {
                reader.lastConsumed = data[i];
                ++i;
            }
            reader.position = i;
            return true;
        }
        if (!keptInLine(data[i]) && !(data[i].isSurrogate() && keptSurrogate(data, i, size, before))) {
            keepRun(i);
            runStart = i + 1;
        }
        ++i;
    }
    keepRun(size);
    // An empty block, as before the first read, has no last character to take.
    if (size > reader.position)
        reader.lastConsumed = data[size - 1];
    reader.position = size;
    return false;
}

bool atLimit(const TextLineReader &reader)
{
    return reader.line.size() >= TextLineReader::LineLimit;
}

} // namespace

int utf8Character(const char *p, const char *end, uint &code)
{
    const uchar c = uchar(*p);
    if (c < 0x80) {
        code = c;
        return 1;
    }
    int follow = 0;
    uint minimum = 0;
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
    int j = 1;
    for (; j <= follow && p + j < end; ++j) {
        const uchar f = uchar(p[j]);
        if ((f & 0xC0) != 0x80)
            return 0;
        // Each byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        code = (code << 6) | (f & 0x3F);
    }
    if (j <= follow)
        return -1;
    // The minimum refuses overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return j;
}

// lineTooLong, stopped and untilPoll outlive the rewind, so a stopped reader stays stopped in the
// second pass.
void TextLineReader::rewind(QTextStream &stream)
{
    stream.seek(0);
    ++pass;
    line.clear();
    block.clear();
    position = 0;
    lastConsumed = QChar();
    finished = false;
    atStart = true;
}

bool getAline(TextLineReader &reader, QTextStream &stream)
{
    reader.line.resize(0);
    if (reader.line.capacity() < 16385)
        reader.line.reserve(16385);
    if (reader.position == 0)
        reader.lastConsumed = QChar();
    if (scanBlock(reader)) {
        if (atLimit(reader))
            reader.lineTooLong = true;
        return true;
    }
    // The block ran out with the line already full: it is handed over cut, and what the next block
    // holds begins another line.
    if (atLimit(reader)) {
        reader.lineTooLong = true;
        return true;
    }
    reader.position = 0;
    if (stream.atEnd()) {
        reader.block.clear();
        if (stream.status() != QTextStream::Ok) {
            reader.line.clear();
            return false;
        }
        return !reader.line.isEmpty();
    }
    reader.block = stream.read(TextLineReader::BlockSize);
    if (stream.status() != QTextStream::Ok) {
        reader.block.clear();
        reader.line.clear();
        return false;
    }
    if (reader.block.isEmpty())
        return !reader.line.isEmpty();
    // A CR LF pair split between two blocks is one line end.
    if (reader.lastConsumed.unicode() == CR && reader.block.at(0).unicode() == LF)
        reader.position = 1;
    if (scanBlock(reader)) {
        if (atLimit(reader))
            reader.lineTooLong = true;
        return true;
    }
    if (atLimit(reader)) {
        reader.lineTooLong = true;
        return true;
    }
    // A block without a line end that stays under the limit counts as the stream's last. BlockSize
    // is twice LineLimit, so a full block of kept characters would have reached the limit above.
    return false;
}

bool nextLine(TextLineReader &reader, QTextStream &stream)
{
    if (reader.finished || reader.stopped) {
        reader.line.clear();
        return false;
    }
    // Counts calls, so the first poll comes at the 8192nd, before its line is read. The device
    // position runs ahead of the lines, as blocks are read whole.
    if (--reader.untilPoll <= 0) {
        reader.untilPoll = TextLineReader::PollLines;
        const QIODevice *device = stream.device();
        if (reader.poll && reader.poll(reader.pass, device ? device->pos() : 0)) {
            reader.stopped = true;
            reader.line.clear();
            return false;
        }
    }
    if (getAline(reader, stream))
        return true;
    // A last line without a line end is still answered with true; finished makes the next call
    // answer false.
    reader.finished = true;
    return !reader.line.isEmpty();
}
