#include "core/TextFiles.h"

#include <QFile>
#include <QTextCodec>
#include <QTextDecoder>

#include <limits>
#include <memory>
#include <new>

#include <unistd.h>

namespace {
qint64 availableMemory()
{
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : -1;
}
} // namespace

bool readWholeTextFile(const QString &path, QString &text, QTextCodec *codec, qint64 maxChars)
{
    enum { ChunkBytes = 1 << 20 };
    if (path.isEmpty() || maxChars <= 0)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    if (!codec)
        codec = QTextCodec::codecForName("UTF-8");
    // A QString holds at most INT_MAX characters.
    maxChars = qMin<qint64>(maxChars, std::numeric_limits<int>::max() - 1);
    // Each character takes at least one byte of the file and two of memory,
    // with room for the string to grow.
    const qint64 chars = qMin(file.size(), maxChars);
    const qint64 available = availableMemory();
    if (available >= 0 && chars * 3 > available)
        return true;
    QString read;
    try {
        std::unique_ptr<QTextDecoder> decoder;
        while (read.size() < maxChars) {
            const QByteArray chunk = file.read(ChunkBytes);
            if (chunk.isEmpty())
                break;
            if (!decoder)
                decoder.reset(QTextCodec::codecForUtfText(chunk, codec)->makeDecoder());
            read += decoder->toUnicode(chunk);
        }
        if (file.error() != QFileDevice::NoError)
            return true;
        if (read.size() > maxChars)
            read.truncate(int(maxChars));
        read.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        read.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    } catch (const std::bad_alloc &) {
        return true;
    }
    if (read.isEmpty())
        return true;
    text = std::move(read);
    return false;
}
