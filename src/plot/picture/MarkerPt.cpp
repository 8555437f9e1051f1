/*
 * Reads and writes plot markers, bubbles and bubble lists as nested records, each opened by a
 * header with its tag and version. A list record holds a count and its bubbles, then a count and
 * the scale values; each bubble record holds a whole marker record. The readers fill locals first
 * and assign the members last, so a read that throws leaves the object as it was.
 */
#include "plot/picture/MarkerPt.h"

#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>

namespace
{

// Counts of damaged records allocate no more than their stream could hold;
// a stream that cannot tell its end gets room as its records arrive.
qint32 readCount(QDataStream &stream, qint64 elementBytes, bool &knowsEnd)
{
    qint32 count = 0;
    stream >> count;
    checkReadStatus(stream);
    const QIODevice *device = stream.device();
    knowsEnd = device && !device->isSequential();
    // The product is taken in 64 bits because a large count would overflow 32. A count of 1000
    // bubbles at 30 bytes needs 30000 bytes still unread; zero and negative counts pass and give
    // the callers empty lists.
    if (count > 0 && knowsEnd && qint64(count) * elementBytes > device->bytesAvailable())
        throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
    return count;
}

const qint32 SequentialChunk = 4096;

} // namespace

void MarkerPt::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << pt << varIndex;
}

void MarkerPt::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    QPointF p;
    qint16 index = 0;
    stream >> p >> index;
    checkReadStatus(stream);
    pt = p;
    varIndex = index;
}

void BubblePt::writeToStream(QDataStream &stream, int option) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    MarkerPt(pt, varIndex).writeToStream(stream, option);
    writeDouble(stream, size);
}

void BubblePt::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    MarkerPt marker;
    marker.readFromStream(stream);
    const double value = readDouble(stream);
    checkReadStatus(stream);
    pt = marker.pt;
    varIndex = marker.varIndex;
    size = value;
}

void BubblePts::clear()
{
    bubbles.clear();
    scaleValues.clear();
}

void BubblePts::writeToStream(QDataStream &stream, int option) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << qint32(bubbles.size());
    for (const BubblePt &bubble : bubbles)
        bubble.writeToStream(stream, option);
    stream << qint32(scaleValues.size());
    writeDoubleArray(stream, scaleValues.constData(), scaleValues.size());
}

void BubblePts::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    bool knowsEnd = false;
    // The smallest a bubble record can be: its marker at single precision.
    const qint32 n = readCount(stream, BubblePt::RecordBytes - 8, knowsEnd);
    QVector<BubblePt> newBubbles;
    if (n > 0) {
        // Room for all n is reserved only when the count was checked against the bytes left;
        // otherwise the list starts with room for 4096 at most and grows.
        newBubbles.reserve(knowsEnd ? n : std::min(n, SequentialChunk));
        for (qint32 i = 0; i < n; ++i) {
            BubblePt bubble;
            bubble.readFromStream(stream);
            newBubbles.append(bubble);
        }
    }
    const qint32 m = readCount(stream, 8, knowsEnd);
    QVector<double> newScales;
    for (qint32 done = 0; done < m;) {
        // Without a known end 10000 values arrive as 4096, 4096 and 1808, and the status check
        // after each chunk stops a short stream before the array grows further.
        const qint32 chunk = knowsEnd ? m - done : std::min(m - done, SequentialChunk);
        newScales.resize(done + chunk);
        readDoubleArray(stream, newScales.data() + done, chunk);
        checkReadStatus(stream);
        done += chunk;
    }
    bubbles.swap(newBubbles);
    scaleValues.swap(newScales);
}
