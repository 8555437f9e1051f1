#pragma once

#include <QDataStream>
#include <QPointF>
#include <QRectF>
#include <QVector>

// Byte forms shared by the plot's tagged records. Points and rectangles are
// 64-bit doubles (x, y, then width, height) whatever precision the stream is
// set to, the same bytes a default stream writes for QPointF and QRectF.

void writePointF(QDataStream &stream, const QPointF &point);
QPointF readPointF(QDataStream &stream);
void writeRectF(QDataStream &stream, const QRectF &rect);
QRectF readRectF(QDataStream &stream);

// A stored int32 element count. Throws MPException (8, 16) when it is
// negative or when the bytes left in the stream could not hold that many
// elements of at least elementBytes each, so nothing is allocated for it.
qint32 readListCount(QDataStream &stream, qint64 elementBytes);

// A counted list of tagged records read into a fresh list of size blank
// entries: records 0 .. size - 1 replace their entries, further records are
// read and dropped. The caller swaps the result in, so a failed read leaves
// its own list as it was.
template <typename Record>
QVector<Record> readFixedRecordList(QDataStream &stream, int size, const Record &blank, qint64 recordBytes)
{
    const qint32 count = readListCount(stream, recordBytes);
    QVector<Record> list;
    list.reserve(size);
    Record record = blank;
    for (qint32 i = 0; i < count; ++i) {
        record.readFromStream(stream);
        if (i < size)
            list.append(record);
    }
    while (list.size() < size)
        list.append(blank);
    return list;
}

// Writes the count and then every record of the list.
template <typename Record> void writeRecordList(QDataStream &stream, const QVector<Record> &list, int version)
{
    stream << qint32(list.size());
    for (const Record &record : list)
        record.writeToStream(stream, version);
}
