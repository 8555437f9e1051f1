#pragma once

#include <QByteArray>
#include <QChar>

class QFileDevice;
class QIODevice;
class TextImportSteps;

// The bytes of an import's device, read once: a file mapped, a plain buffer
// its own bytes, another random-access device read whole. The encoding
// choice and the parallel reader both read these, so the file is never read
// twice. whole is false for a sequential device (no bytes then) or one whose
// size and bytes disagree. A large file's mapping is given back to the system
// on a thread of its own: taking down the pages of a file the threads read
// took as long as a tenth of its import, on the GUI thread.
class TextFileBytes
{
public:
    explicit TextFileBytes(QIODevice &device);
    ~TextFileBytes();
    TextFileBytes(const TextFileBytes &) = delete;
    TextFileBytes &operator=(const TextFileBytes &) = delete;

    const char *bytes = nullptr;
    qint64 length = 0;
    bool whole = false;

private:
    QByteArray held;
    QFileDevice *file = nullptr;
    uchar *mapped = nullptr;
    // The file's own mapping, made from its descriptor where the system
    // has one, so that another thread may take it down.
    void *ownMapping = nullptr;
};

// The delimited import read from the file's bytes, mapped or read once:
// a first pass over chunks of the file, one a thread, finds the records
// (quoted fields may hold delimiters and line ends) and the first field of
// each column, which gives its type; a second pass converts each chunk's
// fields straight into the columns. The cells, types, formats and messages
// are those of the line-by-line reader. True when it took the import; false,
// with nothing changed and the stream back at 0, when the file is one for
// the line reader: an encoding other than UTF-8 or a one-byte one, skipped
// lines, separators of two or three delimiters, a line at the line reader's
// length limit, a character the line reader drops, a quote never closed.
// How many of the bytes are whole UTF-8 sequences, up to a sequence that the
// end cuts (at most three bytes); -1 at the first byte that UTF-8 does not
// allow. multiByte is set by a sequence of more than one byte.
qint64 utf8Length(const char *bytes, qint64 size, bool &multiByte);
// Whether all the bytes are UTF-8 (a sequence the end cuts is not); a large
// file is checked in parts on the import's threads.
bool bytesAreUtf8(const char *bytes, qint64 length);

// file is the stream's device's bytes when the caller has them already.
bool readParallelText(TextImportSteps &steps, QChar delimiter, bool marks, const TextFileBytes *file = nullptr);

// The threads of the import: 0 (the default) as many as the process may
// use cores, and one for a small file; n, n threads (four chunks each,
// taken in turn) whatever the file's size; a negative count sends every file
// to the line reader.
void setTextImportThreads(int threads);
int textImportThreads();
// Whether the first pass walks plain lines in blocks of 32 bytes where the
// processor can (the default); false keeps it to the blocks of 16 of a
// processor that cannot.
void setTextImportWideBlocks(bool wide);
// How many imports of this process this reader took.
int parallelTextImports();
