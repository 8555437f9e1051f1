// Feeds arbitrary bytes to the table readers that take what other programs
// may put on the clipboard: the whole binary table form (first byte even) and
// a table record after a valid header (odd), so that the fuzzer reaches the
// cell readers. A read must give either a table whose grid is whole
// (rows * columns cells, within 64 x 16) or an empty one; a table that comes
// back is then laid out and drawn, and written and read back unchanged.

#include "FuzzReaders.h"
#include "core/DataStreams.h"
#include "richtext/MPTableForms.h"

#include <QDataStream>
#include <QImage>
#include <QPainter>

namespace
{

QByteArray validHeader()
{
    const DataStreams &d = MPApplication::instance()->dataStreams();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(d.signature) << d.tableCellsMime << qint32(d.streamVersion) << qint16(1);
    return bytes;
}

struct Outcome {
    bool promiseKept = true;
};

Outcome run(int reader, const QByteArray &bytes)
{
    Outcome outcome;
    QByteArray buffer = reader == 1 ? validHeader() + bytes : bytes;
    MPTable table = readTableFromBuffer(buffer);
    if (table.isEmpty())
        return outcome;
    if (table.getRows() < 0 || table.getRows() > 64 || table.getColumns() < 0 || table.getColumns() > 16 ||
        table.getCellCount() != table.getRows() * table.getColumns()) {
        outcome.promiseKept = false;
        return outcome;
    }
    QImage page(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&page);
    table.drawTable(&painter, table.getColorTable(), QPointF(0, 0), TableLabelOptions(), 72.0, 1.0, true);
    painter.end();
    QByteArray again = writeTableToBuffer(table);
    const MPTable back = readTableFromBuffer(again);
    if (back.getCells() != table.getCells() || back.getRows() != table.getRows())
        outcome.promiseKept = false;
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzReaders::startUnattendedApplication();
    return FuzzReaders::runOneInput(data, size, 2, run);
}
