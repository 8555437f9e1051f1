#include "import/ExcelImport.h"
#include "import/XlsxReader.h"

#include <QHash>
#include <QIODevice>

#include "resources/ErrorStrings.h"
#include "shell/Messages.h"

#include <unzip.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {
using ExcelImport::Result;

// minizip reads the package through the device, so no file is needed.
voidpf ZCALLBACK openDevice(voidpf opaque, const void *, int)
{
    return opaque;
}
uLong ZCALLBACK readDevice(voidpf, voidpf stream, void *buffer, uLong size)
{
    const qint64 got = static_cast<QIODevice *>(stream)->read(static_cast<char *>(buffer), qint64(size));
    return got < 0 ? 0 : uLong(got);
}
uLong ZCALLBACK writeDevice(voidpf, voidpf, const void *, uLong)
{
    return 0;
}
ZPOS64_T ZCALLBACK tellDevice(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<QIODevice *>(stream)->pos());
}
long ZCALLBACK seekDevice(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *device = static_cast<QIODevice *>(stream);
    qint64 target = qint64(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        target += device->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        target += device->size();
    if (target < 0 || target > device->size())
        return -1;
    return device->seek(target) ? 0 : -1;
}
int ZCALLBACK closeDevice(voidpf, voidpf)
{
    return 0;
}
int ZCALLBACK errorDevice(voidpf, voidpf)
{
    return 0;
}

class Package
{
public:
    explicit Package(QIODevice &device) : device(device) {}
    ~Package()
    {
        if (zip)
            unzClose(zip);
    }
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    // The end record must be whole: a cut package is refused, not read as
    // far as it goes.
    bool endRecordIsWhole()
    {
        const qint64 size = device.size();
        const qint64 tail = std::min<qint64>(size, 22 + 0xFFFF);
        if (tail < 22 || !device.seek(size - tail))
            return false;
        const QByteArray bytes = device.read(tail);
        for (int at = bytes.size() - 22; at >= 0; --at) {
            if (bytes.at(at) == 'P' && bytes.at(at + 1) == 'K' && bytes.at(at + 2) == 5 && bytes.at(at + 3) == 6) {
                const int comment = uchar(bytes.at(at + 20)) | (uchar(bytes.at(at + 21)) << 8);
                return at + 22 + comment == bytes.size();
            }
        }
        return false;
    }

    bool open()
    {
        if (!endRecordIsWhole())
            return false;
        zlib_filefunc64_def functions{};
        functions.zopen64_file = openDevice;
        functions.zread_file = readDevice;
        functions.zwrite_file = writeDevice;
        functions.ztell64_file = tellDevice;
        functions.zseek64_file = seekDevice;
        functions.zclose_file = closeDevice;
        functions.zerror_file = errorDevice;
        functions.opaque = &device;
        zip = unzOpen2_64("package", &functions);
        if (!zip)
            return false;
        // Part names are looked up in any letter case.
        int result = unzGoToFirstFile(zip);
        while (result == UNZ_OK && entries.size() < 0x10000) {
            char name[1024];
            unz_file_info64 info;
            if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
                return false;
            unz64_file_pos position;
            if (unzGetFilePos64(zip, &position) != UNZ_OK)
                return false;
            const QString key = QString::fromUtf8(name).toLower();
            if (!entries.contains(key))
                entries.insert(key, {position, qint64(info.uncompressed_size)});
            result = unzGoToNextFile(zip);
        }
        return result == UNZ_END_OF_LIST_OF_FILE && !entries.isEmpty();
    }
    bool has(const QString &name) const { return entries.contains(name.toLower()); }

    Xlsx::PartSource source(const QString &name, const std::function<bool()> &aborted)
    {
        Xlsx::PartSource part;
        const auto found = entries.constFind(name.toLower());
        if (found == entries.constEnd()) {
            part.replay = [](const Xlsx::ChunkConsumer &) { return false; };
            return part;
        }
        const Entry entry = found.value();
        part.statedSize = std::min(entry.statedSize, Xlsx::inflatedPartLimit());
        part.aborted = aborted;
        part.replay = [this, entry](const Xlsx::ChunkConsumer &consume) {
            unz64_file_pos position = entry.position;
            if (unzGoToFilePos64(zip, &position) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
                return false;
            const bool ok = entry.statedSize >= AsideBytes ? inflateAside(consume) : inflateHere(consume);
            // A damaged entry shows itself in its check sum at the end.
            const int closed = unzCloseCurrentFile(zip);
            return ok && closed == UNZ_OK;
        };
        return part;
    }

private:
    struct Entry {
        unz64_file_pos position;
        qint64 statedSize;
    };
    // Two megabytes of chunks: a chunk comes round again only once the
    // parser's core has let its lines go, so the inflater does not write
    // into lines that core still holds.
    enum { ChunkBytes = 1 << 16, AsideChunks = 32 };
    // A part this large is inflated on a thread of its own while the parser
    // reads the chunks already inflated: the two take turns over a ring of
    // buffers, and the parse waits only for what inflates slower than it.
    static constexpr qint64 AsideBytes = qint64(1) << 20;

    bool inflateHere(const Xlsx::ChunkConsumer &consume)
    {
        QByteArray buffer(ChunkBytes, Qt::Uninitialized);
        while (true) {
            const int got = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
            if (got < 0)
                return false;
            if (got == 0)
                return true;
            if (!consume(buffer.constData(), got))
                return false;
        }
    }

    bool inflateAside(const Xlsx::ChunkConsumer &consume)
    {
        std::vector<QByteArray> chunks(AsideChunks, QByteArray(ChunkBytes, Qt::Uninitialized));
        std::vector<int> lengths(AsideChunks, 0);
        for (QByteArray &chunk : chunks)
            chunk.detach();
        std::mutex lock;
        std::condition_variable turn;
        // Chunks are inflated and parsed in order; produced - consumed are ready.
        qint64 produced = 0, consumed = 0;
        bool ended = false, damaged = false, stop = false;
        // A side that waits is woken only when it has work again: the
        // inflater, faster than the parse, waits for half the chunks to be
        // free and then fills them in one go, not one chunk a wake-up.
        bool inflaterWaits = false, parserWaits = false;
        std::thread inflater([&]() {
            while (true) {
                {
                    std::unique_lock<std::mutex> held(lock);
                    if (!stop && produced - consumed >= AsideChunks) {
                        inflaterWaits = true;
                        turn.wait(held, [&]() { return stop || produced - consumed <= AsideChunks / 2; });
                        inflaterWaits = false;
                    }
                    if (stop)
                        return;
                }
                // This chunk is the parser's no longer, and not yet again.
                const int slot = int(produced % AsideChunks);
                const int got = unzReadCurrentFile(zip, chunks[size_t(slot)].data(), unsigned(ChunkBytes));
                std::lock_guard<std::mutex> held(lock);
                if (got <= 0) {
                    damaged = got < 0;
                    ended = true;
                    turn.notify_all();
                    return;
                }
                lengths[size_t(slot)] = got;
                ++produced;
                if (parserWaits)
                    turn.notify_all();
            }
        });
        // However the parse ends, the inflater is stopped and waited for.
        const auto finish = [&]() {
            {
                std::lock_guard<std::mutex> held(lock);
                stop = true;
            }
            turn.notify_all();
            if (inflater.joinable())
                inflater.join();
        };
        struct Finally {
            const std::function<void()> run;
            ~Finally() { run(); }
        } finally{finish};
        bool ok = true;
        while (true) {
            int slot = 0;
            {
                std::unique_lock<std::mutex> held(lock);
                if (produced == consumed && !ended) {
                    parserWaits = true;
                    turn.wait(held, [&]() { return produced > consumed || ended; });
                    parserWaits = false;
                }
                if (produced == consumed) {
                    ok = !damaged;
                    break;
                }
                slot = int(consumed % AsideChunks);
            }
            const bool more = consume(chunks[size_t(slot)].constData(), lengths[size_t(slot)]);
            {
                std::lock_guard<std::mutex> held(lock);
                ++consumed;
                if (inflaterWaits && produced - consumed <= AsideChunks / 2)
                    turn.notify_all();
            }
            if (!more) {
                ok = false;
                break;
            }
        }
        return ok;
    }

    QIODevice &device;
    unzFile zip = nullptr;
    QHash<QString, Entry> entries;
};
// The workbook part: the package's own relationship names it, and the
// usual name stands in where a package has none. Empty when the package
// has no workbook; false when its relationships cannot be read.
bool workbookPart(Package &package, const std::function<bool()> &aborted, QString &workbook, bool *declaresEntities = nullptr)
{
    workbook = QStringLiteral("xl/workbook.xml");
    const QString rootRelations = QStringLiteral("_rels/.rels");
    if (package.has(rootRelations)) {
        Xlsx::Tables root;
        root.relationsBase = QString();
        if (!Xlsx::parseTablePart(Xlsx::PartKind::Relations, package.source(rootRelations, aborted), root,
                                  declaresEntities))
            return false;
        const QString named = root.partsByType.value(QStringLiteral("officeDocument"));
        if (!named.isEmpty() && package.has(named))
            workbook = named;
    }
    if (!package.has(workbook))
        workbook.clear();
    return true;
}
// Whether a sheet part's relationships name a pivot table.
bool holdsPivotTable(Package &package, const QString &part, const std::function<bool()> &aborted)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    const QString relations = part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
    if (!package.has(relations))
        return false;
    Xlsx::Tables sheetRelations;
    sheetRelations.relationsBase = part.left(slash + 1);
    return Xlsx::parseTablePart(Xlsx::PartKind::Relations, package.source(relations, aborted), sheetRelations) &&
           sheetRelations.partsByType.contains(QStringLiteral("pivotTable"));
}
} // namespace

namespace ExcelImport
{

bool packageHasWorkbook(QIODevice &device)
{
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return false;
    device.seek(0);
    Package package(device);
    QString workbook;
    return package.open() && workbookPart(package, {}, workbook) && !workbook.isEmpty();
}

Result readPackage(QIODevice &device, Sink &sink)
{
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return ReadFailed;
    Package package(device);
    if (!package.open())
        return ReadFailed;
    const auto aborted = sink.aborted;
    const auto wasAborted = [&]() { return sink.wasAborted() ? Cancelled : ReadFailed; };
    // The parts are found through the relationships: the package's own to
    // the workbook, the workbook's to its sheets, strings and styles.
    // A part that declares entities is refused, and the message says so.
    const auto refusedFor = [&](const QString &part) {
        sink.why = GetErrorString(ErrorStrings::Err340).arg(sink.fileName, part);
        return ReadFailed;
    };
    QString workbook;
    bool entities = false;
    if (!workbookPart(package, aborted, workbook, &entities))
        return entities ? refusedFor(QStringLiteral("_rels/.rels")) : wasAborted();
    if (workbook.isEmpty())
        return ReadFailed;
    const int slash = workbook.lastIndexOf(QLatin1Char('/'));
    const QString folder = workbook.left(slash + 1);
    Xlsx::Tables tables;
    tables.relationsBase = folder;
    const auto tablePart = [&](Xlsx::PartKind kind, const QString &part) {
        return Xlsx::parseTablePart(kind, package.source(part, aborted), tables, &entities);
    };
    if (!tablePart(Xlsx::PartKind::Workbook, workbook))
        return entities ? refusedFor(workbook) : wasAborted();
    const QString relations = folder + QStringLiteral("_rels/") + workbook.mid(slash + 1) + QStringLiteral(".rels");
    const bool haveRelations = package.has(relations);
    if (haveRelations && !tablePart(Xlsx::PartKind::Relations, relations))
        return entities ? refusedFor(relations) : wasAborted();
    const QString strings = tables.partsByType.value(QStringLiteral("sharedStrings"), folder + QStringLiteral("sharedStrings.xml"));
    if (package.has(strings) && !tablePart(Xlsx::PartKind::SharedStrings, strings))
        return entities ? refusedFor(strings) : wasAborted();
    const QString styles = tables.partsByType.value(QStringLiteral("styles"), folder + QStringLiteral("styles.xml"));
    if (package.has(styles) && !tablePart(Xlsx::PartKind::Styles, styles))
        return entities ? refusedFor(styles) : wasAborted();

    Result result = Succeeded;
    // A sheet that cannot be read is named in the message; the others open.
    bool anyFailed = false;
    for (int n = 0; n < tables.sheets.size() && result == Succeeded; ++n) {
        const Xlsx::SheetEntry &sheet = tables.sheets.at(n);
        QString part;
        if (haveRelations) {
            const auto found = tables.relations.constFind(sheet.relationId);
            // Chart and macro sheets have no cells to read; a macro sheet,
            // which another reader may show, is named.
            if (tables.macroSheets.contains(sheet.relationId))
                sink.unread.addNotice(GetErrorString(ErrorStrings::Err360)
                                          .arg(sheet.name.isEmpty() ? QString::number(n + 1) : sheet.name, sink.fileName,
                                               GetErrorString(ErrorStrings::Err361)));
            if (found == tables.relations.constEnd() || !found.value().second)
                continue;
            part = found.value().first;
        } else {
            part = folder + QStringLiteral("worksheets/sheet%1.xml").arg(n + 1);
        }
        if (package.has(part)) {
            const int windows = sink.made.size();
            result = Xlsx::readSheet(package.source(part, aborted), tables, sheet.name, sink);
            // A sheet of no cells says nothing, unless its cells are a pivot
            // table's, which some writers keep only in the pivot cache.
            if (result == Succeeded && sink.made.size() == windows && holdsPivotTable(package, part, aborted))
                sink.unread.addNotice(GetErrorString(ErrorStrings::Err342)
                                          .arg(sheet.name.isEmpty() ? QString::number(n + 1) : sheet.name, sink.fileName));
        } else {
            sink.reason = GetErrorString(ErrorStrings::Err321).arg(part);
            result = ReadFailed;
        }
        if (result == Succeeded) {
            sink.sheetFinished();
        } else if (result == ReadFailed) {
            sink.sheetFailed(sheet.name.isEmpty() ? QStringLiteral("%1").arg(n + 1) : sheet.name);
            anyFailed = true;
            result = Succeeded;
        }
    }
    if (result == Succeeded && anyFailed)
        result = ReadFailed;
    sink.settle(result);
    return result;
}

} // namespace ExcelImport
