#include "legacy/OldPlotFileParts.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/StreamHelpers.h"
#include "core/streams/StreamBounds.h"
#include "data/window/DataWindow.h"
#include "docfiles/PlotFile.h"
#include "plot/settings/GeneralFitTable.h"
#include "legacy/OldGenFitRecords.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/picture/MarkerPt.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace OldPlotFile {

namespace {

enum { TitleBytes = 256, NameBytes = 63 };

// A list of a million points is mostly fresh pages. Faulted in one 4 KB page
// at a time they cost far more than the writes; where the kernel allows
// transparent huge pages on request, the whole 2 MB pages inside the block
// are asked for first, and one call maps the lot. Both calls are advice: a
// kernel that refuses them leaves the block as it was.
void prefaultForWriting(const void *begin, size_t bytes)
{
#if defined(Q_OS_LINUX)
    const quintptr from = quintptr(begin);
    const quintptr to = from + bytes;
#if defined(MADV_HUGEPAGE)
    constexpr quintptr HugePage = 2 * 1024 * 1024;
    const quintptr hugeFirst = (from + HugePage - 1) & ~(HugePage - 1);
    const quintptr hugeLast = to & ~(HugePage - 1);
    if (hugeLast > hugeFirst)
        madvise(reinterpret_cast<void *>(hugeFirst), size_t(hugeLast - hugeFirst), MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_WRITE)
    constexpr quintptr Page = 4096;
    const quintptr first = (from + Page - 1) & ~(Page - 1);
    const quintptr last = to & ~(Page - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), size_t(last - first), MADV_POPULATE_WRITE);
#endif
#else
    Q_UNUSED(begin);
    Q_UNUSED(bytes);
#endif
}

// The stored words are kept raw and decoded as each point is written.
template <bool BigEndian> short storedShort(quint16 word)
{
    return short(qint16(BigEndian ? qFromBigEndian(word) : qFromLittleEndian(word)));
}

template <bool BigEndian>
void writePoints(MarkerPt *out, const quint16 *xs, const quint16 *ys, const quint16 *indexes, int n)
{
    for (int i = 0; i < n; ++i) {
        out[i].pt = QPointF(double(storedShort<BigEndian>(xs[i])), double(storedShort<BigEndian>(ys[i])));
        out[i].varIndex = storedShort<BigEndian>(indexes[i]);
    }
}

void readWords(QDataStream &stream, quint16 *words, int n)
{
    stream.readRawData(reinterpret_cast<char *>(words), 2 * n);
}

} // namespace

void readMarkerLists(QDataStream &stream, QVector<MarkerPt> &markers, int count)
{
    if (count <= 0)
        return;
    const int first = markers.size();
    // Reserved at its size, so that the resize below never rounds the block
    // up; the points are then written in place: an append a point (a
    // capacity check and a size store each) took twice as long.
    markers.reserve(first + count);
    if (count >= 65536)
        prefaultForWriting(markers.constData() + first, size_t(count) * sizeof(MarkerPt));
    markers.resize(first + count);
    MarkerPt *out = markers.data() + first;
    QIODevice *device = stream.device();
    const qint64 base = device ? device->pos() : 0;
    // A device that can seek serves the three lists side by side in chunks,
    // so that each point is made once from its three values. Otherwise the
    // x and y lists are held whole until the variable list arrives.
    const bool sideBySide = device && !device->isSequential();
    const bool bigEndian = stream.byteOrder() == QDataStream::BigEndian;
    const int chunk = sideBySide ? std::min(count, 16384) : count;
    std::vector<quint16> x(static_cast<size_t>(chunk)), y(static_cast<size_t>(chunk));
    std::vector<quint16> index(static_cast<size_t>(std::min(count, 16384)));
    int done = 0;
    while (done < count) {
        const int n = std::min(int(index.size()), count - done);
        if (sideBySide) {
            device->seek(base + 2 * qint64(done));
            readWords(stream, x.data(), n);
            device->seek(base + 2 * (qint64(count) + done));
            readWords(stream, y.data(), n);
            device->seek(base + 2 * (2 * qint64(count) + done));
        } else if (done == 0) {
            readWords(stream, x.data(), count);
            readWords(stream, y.data(), count);
        }
        readWords(stream, index.data(), n);
        if (stream.status() != QDataStream::Ok)
            break;
        const quint16 *xs = x.data() + (sideBySide ? 0 : done);
        const quint16 *ys = y.data() + (sideBySide ? 0 : done);
        if (bigEndian)
            writePoints<true>(out + done, xs, ys, index.data(), n);
        else
            writePoints<false>(out + done, xs, ys, index.data(), n);
        done += n;
    }
    // A short stream keeps the points of the whole chunks read before it ended.
    if (done < count)
        markers.resize(first + done);
    if (sideBySide && stream.status() == QDataStream::Ok)
        device->seek(base + 6 * qint64(count));
}


bool countFits(QDataStream &stream, qint64 count, qint64 itemBytes, qint64 limit)
{
    if (stream.status() != QDataStream::Ok)
        return false;
    // A sequential device cannot tell what is yet to come: only the limit holds there.
    const QIODevice *device = stream.device();
    const qint64 left = device && device->isSequential() ? std::numeric_limits<qint64>::max() : bytesLeft(stream);
    if (count < 0 || count > limit || (itemBytes > 0 && count > left / itemBytes)) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    return true;
}

QByteArray readRawBlock(QDataStream &stream, qint64 length)
{
    if (length == 0 || !countFits(stream, length, 1, std::numeric_limits<int>::max()))
        return QByteArray();
    QByteArray bytes(int(length), '\0');
    if (stream.readRawData(bytes.data(), int(length)) != int(length)) {
        stream.setStatus(QDataStream::ReadPastEnd);
        return QByteArray();
    }
    return bytes;
}

void skipBytes(QDataStream &stream, qint64 count)
{
    if (count <= 0 || stream.status() != QDataStream::Ok)
        return;
    if (!countFits(stream, count, 1, std::numeric_limits<int>::max()))
        return;
    if (stream.skipRawData(int(count)) != int(count))
        stream.setStatus(QDataStream::ReadPastEnd);
}

QString archiveTitleFromStored(const QString &title, const QString &name)
{
    const NumberSettings &settings = GetNumberSettings();
    const QChar mark = settings.archiveMark.isNull() ? QChar('@') : settings.archiveMark;
    // The mark goes between the name and the time after it; a title that
    // has it there already (as this program writes them), or that is the
    // name alone, stays as stored: otherwise every save and read of the
    // copy would add one more.
    const int at = name.size() + 1;
    if (name.isEmpty() || !title.startsWith(name) || title.size() <= at || title.at(at) == mark)
        return title;
    QString result = title;
    result.insert(at, mark);
    return result;
}

void readEntryNames(QDataStream &stream, EmbeddedEntry &entry)
{
    char title[TitleBytes] = {};
    char name[NameBytes + 1] = {};
    readByteArray(stream, title, TitleBytes);
    readByteArray(stream, name, NameBytes);
    entry.title = convToUnicodeWithDefaultCodec(p2cString(title, TitleBytes));
    entry.name = convToUnicodeWithDefaultCodec(QByteArray(name));
}

void writeEntryNames(QDataStream &stream, const QString &title, const QString &name)
{
    // The length byte holds at most 255; the field keeps a closing zero, so
    // 254 bytes remain, cut where a character ends.
    QByteArray text = convFromUnicodeWithDefaultCodec(title, TitleBytes - 2);
    const QByteArray pascal = c2pString(text);
    writePaddedByteArray(stream, pascal.constData(), pascal.size(), TitleBytes, 0);
    const QByteArray bytes = convFromUnicodeWithDefaultCodec(name, NameBytes - 1);
    writePaddedByteArray(stream, bytes.constData(), bytes.size(), NameBytes, 0);
}

DataWindow *restoreEmbeddedWindow(QDataStream &stream, const EmbeddedEntry &entry)
{
    MPApplication *app = MPApplication::instance();
    DataWindow *window = app ? app->createNewDataWindow(2, 100, false, false) : nullptr;
    if (!window)
        return nullptr;
    if (readEmbededDataFile(stream, window)) {
        // The window whose data failed goes too: nothing of a failed read stays.
        window->doClose(true);
        return nullptr;
    }
    window->setIsArchived(true);
    window->setWindowTitle(entry.title);
    if (entry.hasRange) {
        const DataTableCellRange range(entry.startRow, entry.startColumn, entry.endRow, entry.endColumn);
        window->setSelectionRangeCmd(range, range.topLeft(), true);
    }
    window->setSaveToFilePath(false);
    window->setWindowChanged(true);
    return window;
}

RestoredWindows::~RestoredWindows() { closeAll(); }

void RestoredWindows::add(DataWindow *window, int storedId)
{
    windows.append(window);
    ids.append(window->getWindowId());
    if (!idMap.contains(storedId))
        idMap.insert(storedId, window->getWindowId());
}

void RestoredWindows::closeAll()
{
    const QVector<DataWindow *> open = std::exchange(windows, {});
    for (DataWindow *window : open)
        window->doClose(true);
    ids.clear();
    idMap.clear();
}

void RestoredWindows::commit(Plot &plot, PlotSelection selection)
{
    for (const int id : ids)
        plot.addWinToArchiveList(id);
    for (int g = 0; g < selection.groupCount(); ++g) {
        const int id = idMap.value(selection.m_dataWindowId[g], 0);
        selection.m_dataWindowId[g] = id;
        selection.m_winRef[g] = id;
    }
    plot.getPlotSelection() = selection;
    windows.clear();
    ids.clear();
    idMap.clear();
}

namespace {

void installLibrary(Plot &plot, const OldGenFitTable &old)
{
    PlotWindowLink *link = plot.getWindowLink();
    if (!link)
        return;
    const GeneralFitTable table = convertOldGenFitTable(old);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    table.writeToStream(out);
    link->loadGeneralFits(bytes);
}

} // namespace

bool readOldGenFitSingle(QDataStream &stream, Plot &plot)
{
    OldGenFit fit(0, 1);
    stream >> fit;
    const quint16 flags = readUInt16(stream);
    if (stream.status() != QDataStream::Ok)
        return true;
    fit.specifyPartials = (flags & 0xFF) != 0;
    fit.weightData = flags > 255;
    const QByteArray name = convFromUnicodeWithDefaultCodec(GetMiscString(MiscStrings::Misc838), 31);
    fit.name = name + QByteArray(OldGenFit::NameBytes - name.size(), '\0');
    OldGenFitTable table(1);
    table.fits.append(fit);
    table.count = 1;
    installLibrary(plot, table);
    return false;
}

bool readOldGenFitBlock(QDataStream &stream, Plot &plot, bool wholeTable)
{
    if (!wholeTable)
        return readOldGenFitSingle(stream, plot);
    OldGenFitTable table(1);
    stream >> table;
    if (stream.status() != QDataStream::Ok)
        return true;
    installLibrary(plot, table);
    return false;
}

void writeOldGenFitTable(QDataStream &stream, const Plot &plot)
{
    GeneralFitTable library;
    if (const PlotWindowLink *link = plot.getWindowLink()) {
        QDataStream in(link->saveGeneralFits());
        library.readFromStream(in);
    }
    stream << OldGenFitTable(library, 1);
}

void addRecentFonts(const QVector<QString> &families)
{
    if (MPApplication *app = MPApplication::instance())
        app->AddRecentFontList(families, true);
}

} // namespace OldPlotFile
