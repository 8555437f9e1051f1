#include "plot/canvas/Plot.h"

#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/settings/SettingsStream.h"

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <limits>
#include <utility>


const qint32 Plot::m_classHeader = qint32(0xF0000043u);
const qint16 Plot::m_classVersion = 1;

namespace
{

// The least bytes each element of a counted list takes, so that a count is
// refused before anything is sized for it.
enum {
    EntryBytes = PListObject::StreamBytes,
    HolderBytes = 2 + 6 + 2,
    LabelBytes = 6,
    ColorBytes = 11,
    MarkerBytes = 6 + 16 + 2
};

// A count within limit and within what the stream still holds.
int readCount(QDataStream &stream, qint64 elementBytes, int limit)
{
    const qint32 count = readListCount(stream, elementBytes);
    if (count > limit)
        throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
    return count;
}

QByteArray readBlock(QDataStream &stream)
{
    quint32 length = 0;
    stream >> length;
    checkReadStatus(stream);
    const QIODevice *device = stream.device();
    const qint64 left = device && !device->isSequential() ? device->bytesAvailable() : 0;
    if (length > quint32(std::numeric_limits<int>::max()) || (device && !device->isSequential() && qint64(length) > left))
        throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
    QByteArray bytes;
    // A stream that cannot tell its end gets room as the bytes arrive.
    const int chunk = 1 << 16;
    for (quint32 done = 0; done < length;) {
        const int n = int(std::min<quint32>(quint32(chunk), length - done));
        const int at = bytes.size();
        bytes.resize(at + n);
        if (stream.readRawData(bytes.data() + at, n) != n)
            throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
        done += quint32(n);
    }
    return bytes;
}

// Qt's colour reader takes the colour spec byte as it comes; a value outside
// the enumeration is undefined behaviour there, so it is refused here first.
QColor readColor(QDataStream &stream)
{
    char raw[ColorBytes];
    if (stream.readRawData(raw, ColorBytes) != ColorBytes)
        throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
    const qint8 spec = qint8(raw[0]);
    if (spec < QColor::Invalid || spec > QColor::ExtendedRgb)
        throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
    QDataStream in(QByteArray::fromRawData(raw, ColorBytes));
    in.setVersion(stream.version());
    in.setByteOrder(stream.byteOrder());
    QColor color;
    in >> color;
    checkReadStatus(in);
    return color;
}

// The many small reads of a record held in a buffer in memory go through an
// unbuffered view of the same bytes, which skips the device's read-ahead.
// When the view goes, the buffer is moved past what was read and takes the
// view's status, as if it had been read itself.
class MemoryView
{
public:
    explicit MemoryView(QDataStream &stream) : m_outer(stream)
    {
        auto *buffer = qobject_cast<QBuffer *>(stream.device());
        if (!buffer || buffer->isTransactionStarted() || !(buffer->openMode() & QIODevice::ReadOnly) ||
            (buffer->openMode() & QIODevice::Unbuffered) || stream.status() != QDataStream::Ok)
            return;
        const QByteArray &data = buffer->data();
        const qint64 at = buffer->pos();
        if (at < 0 || at > data.size())
            return;
        m_bytes = QByteArray::fromRawData(data.constData() + at, int(data.size() - at));
        m_view.setBuffer(&m_bytes);
        if (!m_view.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return;
        m_inner.setDevice(&m_view);
        m_inner.setVersion(stream.version());
        m_inner.setByteOrder(stream.byteOrder());
        m_inner.setFloatingPointPrecision(stream.floatingPointPrecision());
        m_buffer = buffer;
        m_start = at;
    }
    ~MemoryView()
    {
        if (!m_buffer)
            return;
        m_buffer->seek(m_start + m_view.pos());
        if (m_inner.status() != QDataStream::Ok)
            m_outer.setStatus(m_inner.status());
        m_inner.setDevice(nullptr);
    }
    MemoryView(const MemoryView &) = delete;
    MemoryView &operator=(const MemoryView &) = delete;

    QDataStream &stream() { return m_buffer ? m_inner : m_outer; }

private:
    QDataStream &m_outer;
    QByteArray m_bytes;
    QBuffer m_view;
    QDataStream m_inner;
    QBuffer *m_buffer = nullptr;
    qint64 m_start = 0;
};

} // namespace

void Plot::writeToStream(QDataStream &stream, int version, bool) const
{
    writeRecordHeader(stream, m_classHeader, m_classVersion);
    stream << quint8(m_plotNotBuilt) << quint8(m_showRulers) << quint8(m_showGrid);
    writePointF(stream, m_origin);
    m_plotSettings.writeToStream(stream, version);
    stream << qint32(m_orderList.size());
    for (const PListObject &item : m_orderList)
        item.writeToStream(stream);
    stream << qint32(m_objects.size());
    for (const PlotObject &holder : m_objects) {
        stream << qint16(holder.getType());
        holder.writeToStream(stream, 0);
    }
    stream << qint32(m_labels.size());
    for (const PlotLabel &label : m_labels)
        label.writeToStream(stream, 0);
    stream << qint32(m_colorTable.size());
    for (const QColor &color : m_colorTable)
        stream << color;
    m_plotDefaults.writeToStream(stream, version);
    m_plotPic.writeToStream(stream);
    stream << qint32(m_markerPts.size());
    for (const MarkerPt &point : m_markerPts)
        point.writeToStream(stream);
    m_bubblePts.writeToStream(stream);
    const QByteArray fits = m_windowLink ? m_windowLink->saveGeneralFits() : QByteArray();
    stream << quint32(fits.size());
    stream.writeRawData(fits.constData(), fits.size());
}

void Plot::readFromStream(QDataStream &outer, int)
{
    MemoryView view(outer);
    QDataStream &stream = view.stream();
    qint32 tag = 0;
    stream >> tag;
    checkReadStatus(stream);
    if (tag != m_classHeader)
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
    qint16 recordVersion = 0;
    stream >> recordVersion;
    checkReadStatus(stream);
    if (recordVersion != m_classVersion)
        throw MPException(MP::UnsupportedRecordVersion, ErrorStrings::Err15);

    // Everything is read into copies; the plot changes only once all of it
    // has been read and the order list has passed its check.
    const unsigned char notBuilt = readUByte(stream);
    const unsigned char rulers = readUByte(stream);
    const unsigned char grid = readUByte(stream);
    const QPointF origin = readPointF(stream);
    checkReadStatus(stream);
    PlotSettings settings;
    settings.readFromStream(stream);

    QVector<PListObject> list(readCount(stream, EntryBytes, OrderListMax));
    for (PListObject &item : list)
        item.readFromStream(stream);
    QVector<PlotObject> objects(readCount(stream, HolderBytes, ObjectStoreMax));
    for (PlotObject &holder : objects) {
        const short type = readInt16(stream);
        checkReadStatus(stream);
        holder.setObjectData(type);
        holder.readFromStream(stream);
    }
    QVector<PlotLabel> labels(readCount(stream, LabelBytes, LabelStoreMax));
    for (PlotLabel &label : labels)
        label.readFromStream(stream);
    if (!checkOrderList(list, objects, labels).isEmpty())
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);

    const int colorCount = readCount(stream, ColorBytes, std::numeric_limits<int>::max());
    QVector<QColor> colors;
    for (int i = 0; i < colorCount; ++i) {
        colors.append(readColor(stream));
    }
    PlotDefaults defaults;
    defaults.readFromStream(stream);
    PlotPic picture;
    picture.readFromStream(stream);
    const int markerCount = readCount(stream, MarkerBytes, std::numeric_limits<int>::max());
    QVector<MarkerPt> markers;
    for (int i = 0; i < markerCount; ++i) {
        MarkerPt point;
        point.readFromStream(stream);
        markers.append(point);
    }
    BubblePts bubbles;
    bubbles.readFromStream(stream);
    const QByteArray fits = readBlock(stream);
    if (m_windowLink)
        m_windowLink->loadGeneralFits(fits);

    m_plotNotBuilt = notBuilt != 0;
    m_showRulers = rulers != 0;
    m_showGrid = grid != 0;
    m_origin = origin;
    m_plotSettings = std::move(settings);
    m_orderList = std::move(list);
    m_objects = std::move(objects);
    m_labels = std::move(labels);
    clearOrderListErrors();
    m_colorTable = std::move(colors);
    m_plotDefaults = std::move(defaults);
    m_plotPic = std::move(picture);
    m_markerPts = std::move(markers);
    m_bubblePts = std::move(bubbles);
    resize(getPlotWidgetSize());
    updateGeometry();
    update();
}
