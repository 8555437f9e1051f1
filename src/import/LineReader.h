#pragma once

#include <QString>

#include <functional>

class QTextStream;

// The state of one reading of a text stream line by line, owned by the
// importer and handed to every call: the line being built, the block of
// characters read from the stream and the position in it.
struct TextLineReader {
    enum { BlockSize = 256000, LineLimit = 128000 };

    QString line;
    QString block;
    int position = 0;
    // Set once a line was cut at the limit; the importer warns after the import.
    bool lineTooLong = false;
    // The last character consumed, so that a CR LF pair split between two
    // blocks ends one line. Each reading keeps its own.
    QChar lastConsumed;
    // Set by nextLine once the stream gave its last line.
    bool finished = false;
    // Nothing has been read from the stream yet.
    bool atStart = true;

    // Asked every PollLines lines with the reading's pass (0, one more at
    // each rewind) and the stream's device position; true stops the
    // reading: nextLine then answers false, as at the end, until the
    // reader is made again.
    enum { PollLines = 8192 };
    std::function<bool(int pass, qint64 position)> poll;
    bool stopped = false;
    int pass = 0;
    int untilPoll = PollLines;

    // Back to the start of the stream, for a second pass.
    void rewind(QTextStream &stream);
};

// Whether a character of a line reaches the importer: every character but
// the controls that are not white space and the halves of surrogate pairs
// (the line reader judges those as pairs). Cheap for ASCII, the common case.
inline bool keptInLine(QChar c)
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

// The UTF-8 character whose first byte is at p (before end): its length,
// with its code point in code; 0 when the bytes are no UTF-8 character; -1
// when end cuts a sequence that is whole so far.
int utf8Character(const char *p, const char *end, uint &code);

// Reads the next line into reader.line: true when a line was produced and
// more may follow, false at the end. A false answer may still leave the
// characters of a last line in reader.line. A stream error ends the reading
// with an empty line. Control characters other than white space, broken
// surrogate halves and a byte-order mark at the stream's start are dropped,
// and at most LineLimit characters of a line are kept.
bool getAline(TextLineReader &reader, QTextStream &stream);

// getAline for importers: true while there is a line to process in
// reader.line, including a last line that getAline gave with false.
bool nextLine(TextLineReader &reader, QTextStream &stream);
