#include "plot/canvas/Plot.h"

#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/settings/SettingsStream.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "data/columns/RegInfo.h"
#include "data/grid/DataTable.h"
#include "data/window/DataWindow.h"
#include "plot/objects/TableObject.h"

#include <QBuffer>
#include <QHash>
#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <limits>
#include <utility>


const qint32 Plot::m_classHeader = qint32(0xF0000043u);
const qint16 Plot::m_classVersion = 1;

namespace
{
Plot::EmbeddedDataStreams &embeddedStreams()
{
    static Plot::EmbeddedDataStreams streams;
    return streams;
}
} // namespace

void Plot::setEmbeddedDataStreams(EmbeddedDataStreams streams)
{
    embeddedStreams() = std::move(streams);
}

QByteArray PlotWindowLink::readGeneralFits(QDataStream &, int)
{
    throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
}

namespace
{

// The least bytes each element of a counted list takes, so that a count is
// refused before anything is sized for it.
enum {
    EntryBytes = PListObject::StreamBytes,
    HolderBytes = 2 + 6 + 2,
    LabelBytes = 6,
    ColorBytes = 11,
    MarkerBytes = 6 + 16 + 2,
    // The colour table every colour index of a plot refers to.
    ColorTableSize = 72
};

// A count within limit and within what the stream still holds.
int readCount(QDataStream &stream, qint64 elementBytes, int limit)
{
    const qint32 count = readListCount(stream, elementBytes);
    if (count > limit)
        throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
    return count;
}

bool knownColorKind(char kind)
{
    return qint8(kind) >= QColor::Invalid && qint8(kind) <= QColor::ExtendedRgb;
}

// Qt's colour reader takes the byte of the colour's kind as it comes; a value outside
// the enumeration is undefined behaviour there, so it is refused here first,
// and the colour read past as a whole.
QColor readColor(QDataStream &stream)
{
    // Streams of Qt 4 and later hold a colour in ColorBytes: it is read in
    // place once its first byte is looked at.
    char kind = 0;
    QIODevice *device = stream.device();
    if (stream.version() >= QDataStream::Qt_4_0 && device && stream.status() == QDataStream::Ok &&
        device->peek(&kind, 1) == 1) {
        if (!knownColorKind(kind)) {
            stream.skipRawData(ColorBytes);
            throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
        }
        QColor color;
        stream >> color;
        if (stream.status() != QDataStream::Ok)
            throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
        return color;
    }
    // Older streams hold fewer bytes of a colour, read from the record's
    // ColorBytes.
    char raw[ColorBytes];
    if (stream.readRawData(raw, ColorBytes) != ColorBytes || !knownColorKind(raw[0]))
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

namespace
{
// A window of an embedded entry, as written: the stored id is its place in
// the list from 1, so that the same plot always gives the same bytes; the
// selection written beside it is renumbered the same way.
struct EmbeddedEntry {
    DataWindow *window = nullptr;
    int id = 0;
    QString title;
    bool hasRange = false;
    qint32 startRow = 0, endRow = 0, startColumn = 0, endColumn = 0;
};

// A selection of a data window counts as a range to restore only when it
// spans more than one cell.
bool isRange(const DataTableCellRange &range)
{
    return range.startRow != range.endRow || range.startColumn != range.endColumn;
}

void writeEntry(QDataStream &stream, const EmbeddedEntry &entry, int version,
                const std::function<void(QDataStream &, DataWindow *)> &writeData)
{
    stream << entry.title << qint32(entry.id) << quint8(entry.hasRange) << entry.startRow << entry.endRow
           << entry.startColumn << entry.endColumn;
    writeData(stream, entry.window);
    const DataWindow *window = entry.window;
    const int fitted = window->countColumnsWithFits();
    stream << qint32(fitted);
    if (fitted == 0)
        return;
    for (int c = 0; c < window->getColumnCount(); ++c) {
        if (!window->columnHasCurveFit(c))
            continue;
        const QVector<RegInfo> &fits = window->getCurveFitList(c);
        stream << qint32(c) << qint32(fits.size());
        for (const RegInfo &fit : fits)
            fit.writeToStream(stream, version);
    }
}

// The windows a plot read so far, closed again when the read fails.
class RestoredWindows
{
public:
    ~RestoredWindows()
    {
        if (kept)
            return;
        MPApplication *app = MPApplication::instance();
        for (const int id : qAsConst(ids))
            if (DataWindow *window = app ? GetDataWindowFromId(id) : nullptr)
                window->doClose(true);
    }
    void keep() { kept = true; }
    QVector<int> ids;
    QHash<qint32, int> idMap;

private:
    bool kept = false;
};

[[noreturn]] void failEmbedded()
{
    throw MPException(MP::InconsistentContents, ErrorStrings::Err11);
}

qint32 readInt32(QDataStream &stream)
{
    qint32 value = 0;
    stream >> value;
    checkReadStatus(stream);
    return value;
}

// One entry's window and fits; the window is in restored once it exists.
void readEntry(QDataStream &stream, RestoredWindows &restored)
{
    QString title;
    stream >> title;
    checkReadStatus(stream);
    const qint32 storedId = readInt32(stream);
    const bool hasRange = readUByte(stream) != 0;
    DataTableCellRange range;
    range.startRow = readInt32(stream);
    range.endRow = readInt32(stream);
    range.startColumn = readInt32(stream);
    range.endColumn = readInt32(stream);

    MPApplication *app = MPApplication::instance();
    DataWindow *window = app ? app->createNewDataWindow(2, 100, false, false) : nullptr;
    if (!window)
        failEmbedded();
    // The window goes with the others on any failure, its own read included.
    restored.ids.append(window->getWindowId());
    if (embeddedStreams().read(stream, window))
        failEmbedded();
    window->setIsArchived(true);
    restored.idMap.insert(storedId, window->getWindowId());
    window->setWindowTitle(title);
    if (hasRange) {
        window->boundCellRange(range);
        if (DataTable *grid = window->getDataTable())
            grid->setSelectionRange(range, DataTableCell(range.startRow, range.startColumn), true);
    }

    const qint32 fitted = readInt32(stream);
    if (fitted < 0 || fitted > DataWindow::MaxColumns)
        failEmbedded();
    bool outside = false;
    for (int i = 0; i < fitted; ++i) {
        const qint32 column = readInt32(stream);
        const qint32 count = readInt32(stream);
        if (count < 0 || count > Plot::MaxFitsPerColumn)
            failEmbedded();
        QVector<RegInfo> fits;
        fits.reserve(count);
        for (int k = 0; k < count; ++k) {
            RegInfo fit(0);
            fit.readFromStream(stream);
            checkReadStatus(stream);
            fits.append(fit);
        }
        // A list for a column the window lacks fails the read once the rest
        // of the entry is read.
        if (column < 0 || column >= window->getColumnCount())
            outside = true;
        else
            window->getCurveFitList(column) = fits;
    }
    if (outside)
        failEmbedded();
}
} // namespace

void Plot::writeToStream(QDataStream &stream, int version, bool saveData) const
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
        holder.writeToStream(stream, version);
    }
    stream << qint32(m_labels.size());
    for (const PlotLabel &label : m_labels)
        label.writeToStream(stream, version);
    stream << qint32(m_colorTable.size());
    for (const QColor &color : m_colorTable)
        stream << color;
    m_plotDefaults.writeToStream(stream, version);
    m_plotPic.writeToStream(stream);
    m_bubblePts.writeToStream(stream);
    stream << qint32(m_markerPts.size());
    for (const MarkerPt &point : m_markerPts)
        point.writeToStream(stream);
    stream << quint8(m_genFitTablePrivate);
    // The library's own record, as the window keeps it.
    const QByteArray fits = m_windowLink ? m_windowLink->saveGeneralFits() : QByteArray();
    stream.writeRawData(fits.constData(), fits.size());

    const EmbeddedDataStreams &streams = embeddedStreams();
    const bool embed = streams.write && saveData && (m_plotSelection.groupCount() > 0 || hasArchivedData());
    stream << quint8(embed);
    if (!embed)
        return;

    // The windows: the archived copies, or else those of the selection.
    MPApplication *app = MPApplication::instance();
    const bool fromArchive = !m_archiveDataList.isEmpty();
    QVector<int> ids;
    if (fromArchive) {
        ids = m_archiveDataList;
    } else {
        for (int g = 0; g < m_plotSelection.groupCount(); ++g)
            if (!ids.contains(m_plotSelection.m_dataWindowId[g]))
                ids.append(m_plotSelection.m_dataWindowId[g]);
    }
    QVector<EmbeddedEntry> entries;
    QHash<int, int> written;
    for (const int id : qAsConst(ids)) {
        DataWindow *window = app ? GetDataWindowFromId(id) : nullptr;
        if (!window || window->getColumnCount() <= 0)
            continue;
        EmbeddedEntry entry;
        entry.window = window;
        entry.id = entries.size() + 1;
        if (fromArchive) {
            entry.title = window->getWindowName();
            const DataTableCellRange range = window->getSelectionRange();
            entry.hasRange = window->hasSelection() && isRange(range);
            if (entry.hasRange) {
                entry.startRow = range.startRow;
                entry.endRow = range.endRow;
                entry.startColumn = range.startColumn;
                entry.endColumn = range.endColumn;
            }
        } else {
            entry.title = window->getArchiveTitle();
            // A range that is not to be restored is stored as zeros, as
            // the archived copy writes it, so that the bytes stay the same.
            const int g = m_plotSelection.findIndexFromDataWindowId(id);
            if (g >= 0 && m_plotSelection.m_hasCellSelection[g] != 0) {
                entry.hasRange = true;
                entry.startRow = m_plotSelection.m_startRow[g];
                entry.endRow = m_plotSelection.m_endRow[g];
                entry.startColumn = m_plotSelection.m_selStartColumn[g];
                entry.endColumn = m_plotSelection.m_selEndColumn[g];
            }
        }
        written.insert(id, entry.id);
        entries.append(entry);
    }
    PlotSelection selection = m_plotSelection;
    for (int g = 0; g < selection.groupCount(); ++g) {
        selection.m_dataWindowId[g] = written.value(m_plotSelection.m_dataWindowId[g], 0);
        selection.m_winRef[g] = written.value(m_plotSelection.m_winRef[g], 0);
    }
    selection.writeToStream(stream, version);
    stream << qint32(entries.size());
    for (const EmbeddedEntry &entry : qAsConst(entries))
        writeEntry(stream, entry, version, streams.write);
}

void Plot::readFromStream(QDataStream &outer, int version)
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
    PListObject::readList(stream, list.data(), list.size());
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

    // The palette popup and every colour index of the plot reach entry 71.
    quint32 colorCount = 0;
    stream >> colorCount;
    checkReadStatus(stream);
    if (colorCount != quint32(ColorTableSize))
        throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
    QVector<QColor> colors;
    colors.reserve(int(colorCount));
    for (quint32 i = 0; i < colorCount; ++i)
        colors.append(readColor(stream));
    PlotDefaults defaults;
    defaults.readFromStream(stream);
    PlotPic picture;
    picture.readFromStream(stream);
    BubblePts bubbles;
    bubbles.readFromStream(stream);
    const int markerCount = readCount(stream, MarkerBytes, std::numeric_limits<int>::max());
    QVector<MarkerPt> markers;
    for (int i = 0; i < markerCount; ++i) {
        MarkerPt point;
        point.readFromStream(stream);
        markers.append(point);
    }
    const bool fitTablePrivate = readUByte(stream) != 0;
    checkReadStatus(stream);
    if (!m_windowLink)
        throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
    const QByteArray fits = m_windowLink->readGeneralFits(stream, version);

    const bool embedded = readUByte(stream) != 0;
    checkReadStatus(stream);
    RestoredWindows restored;
    PlotSelection selection;
    if (embedded) {
        if (!embeddedStreams().read)
            failEmbedded();
        selection.readFromStream(stream);
        const qint32 count = readInt32(stream);
        if (count < 0 || count > MaxEmbeddedWindows)
            failEmbedded();
        for (int i = 0; i < count; ++i)
            readEntry(stream, restored);
    }
    m_windowLink->loadGeneralFits(fits);
    restored.keep();

    Record record;
    record.notBuilt = notBuilt != 0;
    record.showRulers = rulers != 0;
    record.showGrid = grid != 0;
    record.origin = origin;
    record.settings = std::move(settings);
    record.orderList = std::move(list);
    record.objects = std::move(objects);
    record.labels = std::move(labels);
    record.colors = std::move(colors);
    record.defaults = std::move(defaults);
    record.picture = std::move(picture);
    record.markers = std::move(markers);
    record.bubbles = std::move(bubbles);
    record.fitTablePrivate = fitTablePrivate;
    takeRecord(std::move(record));
    if (embedded) {
        for (const int id : qAsConst(restored.ids))
            addWinToArchiveList(id);
        for (int g = 0; g < selection.groupCount(); ++g) {
            const int id = restored.idMap.value(selection.m_dataWindowId[g], 0);
            selection.m_dataWindowId[g] = id;
            selection.m_winRef[g] = id;
        }
        m_plotSelection = selection;
    }
}

Plot::Record Plot::record() const
{
    Record record;
    record.notBuilt = m_plotNotBuilt;
    record.showRulers = m_showRulers;
    record.showGrid = m_showGrid;
    record.origin = m_origin;
    record.settings = m_plotSettings;
    record.orderList = m_orderList;
    record.objects = m_objects;
    record.labels = m_labels;
    record.colors = m_colorTable;
    record.defaults = m_plotDefaults;
    record.picture = m_plotPic;
    record.markers = m_markerPts;
    record.bubbles = m_bubblePts;
    record.fitTablePrivate = m_genFitTablePrivate;
    return record;
}

void Plot::takeRecord(Record record)
{
    m_plotNotBuilt = record.notBuilt;
    m_showRulers = record.showRulers;
    m_showGrid = record.showGrid;
    m_origin = record.origin;
    m_plotSettings = std::move(record.settings);
    m_orderList = std::move(record.orderList);
    m_objects = std::move(record.objects);
    m_labels = std::move(record.labels);
    clearOrderListErrors();
    m_colorTable = std::move(record.colors);
    m_plotDefaults = std::move(record.defaults);
    m_plotPic = std::move(record.picture);
    m_markerPts = std::move(record.markers);
    m_bubblePts = std::move(record.bubbles);
    m_genFitTablePrivate = record.fitTablePrivate;
    clearArchivedData();
    m_plotSelection.clear();
    if (MPApplication *app = MPApplication::instance())
        app->AddRecentFontList(buildFontFamilyList(), true);
    resize(getPlotWidgetSize());
    updateGeometry();
    update();
}

QVector<QString> Plot::buildFontFamilyList() const
{
    QVector<QString> families;
    const auto add = [&families](const QString &family) {
        if (!families.contains(family))
            families.append(family);
    };
    families.append(m_plotSettings.labelOptions.alternateFont);
    for (const LAttributes &attributes : m_plotSettings.labelAttributes)
        add(attributes.family);
    for (const PlotLabel &label : m_labels)
        if (!label.isFree())
            for (const QString &family : label.label.getFontList())
                add(family);
    for (const PlotObject &holder : m_objects) {
        if (holder.getType() != TableObjectType)
            continue;
        if (const auto *table = dynamic_cast<const TableObject *>(holder.getObject()))
            for (const QString &family : table->getTable().getFontList())
                add(family);
    }
    return families;
}
