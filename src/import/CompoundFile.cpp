/*
 * Opens an OLE2 compound file and serves its scattered sectors as continuous streams. Opening
 * reads the header, then the FAT, then the directory, whose own chain is followed through the FAT.
 * A stream resolves its whole chain when it is opened: through the FAT from 4096 bytes up, below
 * that through the mini FAT, which is loaded on first need. Reads then go through a window of two
 * blocks. Streams keep a pointer to their storage and share its device, so they must not outlive
 * it, and each block read checks the device position first.
 */
#include "import/CompoundFile.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {
const unsigned char Signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// The header holds this many FAT sector numbers from byte 76 to its end: 76 + 109 * 4 = 512.
constexpr int HeaderFatEntries = 109;
constexpr int EntriesPerSector = MPIStorage::SectorSize / 4;
constexpr int DirectoryEntrySize = 128;

qint32 le32(const char *p)
{
    return qFromLittleEndian<qint32>(reinterpret_cast<const uchar *>(p));
}
quint16 le16(const char *p)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p));
}
} // namespace

bool StgIsStorageData(const QByteArray &start)
{
    return start.size() >= 8 && std::memcmp(start.constData(), Signature, 8) == 0;
}

bool StgIsStorageFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than the signature yields fewer than 8 bytes and is answered with false.
    return StgIsStorageData(file.read(8));
}

bool StgOpenStorage(MPIStorage *storage, QIODevice::OpenMode mode)
{
    return storage && storage->open(mode);
}

MPIStorage::MPIStorage(QIODevice &device) : io(device) {}

// Closes the device only if open() opened it; one that was passed in open stays open for its
// owner.
MPIStorage::~MPIStorage()
{
    if (openedDevice && io.isOpen())
        io.close();
}

bool MPIStorage::readSector(qint32 sector, char *buffer)
{
    if (!validSector(sector))
        return false;
    // The header fills the first 512 bytes, so sector 0 starts at 512 and sector 3 at 2048.
    const qint64 offset = (qint64(sector) + 1) * SectorSize;
    if (io.pos() != offset && !io.seek(offset))
        return false;
    // A last sector cut short by the end of the file passes validSector but fails here.
    return io.read(buffer, SectorSize) == SectorSize;
}

// Follows the links of a table and collects the sector numbers in order. A table of 1, 2, -2
// walked from 0 gives 0, 1, 2. A start of -2 gives an empty chain and still succeeds, so callers
// compare the length with what they need.
bool MPIStorage::walkChain(const QVector<qint32> &table, qint32 start, qint64 limit, qint64 tableLimit,
                           QVector<qint32> &chain)
{
    chain.clear();
    qint32 s = start;
    while (s != EndOfChain) {
        // Free, FAT and DIFAT markers, and numbers beyond the table, break the chain.
        if (s < 0 || s >= table.size() || s >= tableLimit)
            return false;
        // Links that form a loop would never reach the end mark; the limit stops them.
        if (chain.size() >= limit)
            return false;
        chain.append(s);
        s = table.at(s);
    }
    return true;
}

bool MPIStorage::open(QIODevice::OpenMode mode)
{
    if (!io.isOpen()) {
        if (!io.open(mode))
            return false;
        openedDevice = true;
    }
    fileSize = io.size();
    if (fileSize < SectorSize || !io.seek(0))
        return false;
    // Rounds up, so a partial last sector counts: 1300 bytes give 2 sectors after the header, the
    // second with only 276 bytes.
    sectorCount = (fileSize - SectorSize + SectorSize - 1) / SectorSize;
    char header[SectorSize];
    if (io.read(header, SectorSize) != SectorSize)
        return false;
    if (std::memcmp(header, Signature, 8) != 0)
        return false;
    // Only 512-byte sectors and 64-byte mini sectors.
    if (le16(header + 30) != 9 || le16(header + 32) != 6)
        return false;
    if (!readFat(header))
        return false;
    // Only remembered here; the mini FAT is read when the first small stream is opened.
    firstMiniFatSector = le32(header + 60);
    miniFatSectors = le32(header + 64);
    if (miniFatSectors < 0 || miniFatSectors > sectorCount)
        return false;
    return readDirectory(le32(header + 48));
}

// Builds the FAT in two steps: it lists the sectors that hold it, first from the header and then
// from the DIFAT chain, and loads them in that order. The order matters, because a sector's number
// is its index in the joined table.
bool MPIStorage::readFat(const char *header)
{
    const qint32 fatSectors = le32(header + 44);
    const qint32 firstDifat = le32(header + 68);
    const qint32 difatSectors = le32(header + 72);
    // Counts are checked against what the file can hold before any allocation.
    if (fatSectors <= 0 || fatSectors > sectorCount || difatSectors < 0 || difatSectors > sectorCount)
        return false;
    // A DIFAT sector holds 127 numbers and a link, so 110 FAT sectors need one DIFAT sector, which
    // is enough for up to 109 + 127 = 236.
    if (qint64(fatSectors) > HeaderFatEntries + qint64(difatSectors) * (EntriesPerSector - 1))
        return false;
    QVector<qint32> list;
    list.reserve(std::min<qint64>(fatSectors, HeaderFatEntries + qint64(difatSectors) * (EntriesPerSector - 1)));
    for (int i = 0; i < HeaderFatEntries && list.size() < fatSectors; ++i)
        list.append(le32(header + 76 + 4 * i));
    qint32 next = firstDifat;
    char sector[SectorSize];
    for (qint32 d = 0; d < difatSectors && list.size() < fatSectors; ++d) {
        if (!readSector(next, sector))
            return false;
        for (int i = 0; i < EntriesPerSector - 1 && list.size() < fatSectors; ++i)
            list.append(le32(sector + 4 * i));
        // The last four bytes of a DIFAT sector name the next one.
        next = le32(sector + SectorSize - 4);
    }
    if (list.size() < fatSectors)
        return false;
    fat.resize(int(qint64(fatSectors) * EntriesPerSector));
    for (int i = 0; i < fatSectors; ++i) {
        // The listed numbers come from the file unchecked; readSector refuses a negative one or
        // one past the end.
        if (!readSector(list.at(i), sector))
            return false;
        for (int k = 0; k < EntriesPerSector; ++k)
            fat[i * EntriesPerSector + k] = le32(sector + 4 * k);
    }
    return true;
}

// Reads the directory's sectors along the FAT, four entries of 128 bytes in each, and keeps the
// entries in file order.
bool MPIStorage::readDirectory(qint32 first)
{
    directory.clear();
    char sector[SectorSize];
    qint32 s = first;
    qint64 steps = 0;
    while (true) {
        // The number is also used as an index into the FAT below, hence the second test. The step
        // count ends a chain that loops.
        if (!validSector(s) || s >= fat.size() || ++steps > sectorCount)
            return false;
        if (!readSector(s, sector))
            return false;
        int used = 0;
        for (int e = 0; e < SectorSize / DirectoryEntrySize; ++e) {
            const char *p = sector + e * DirectoryEntrySize;
            const int type = uchar(p[66]);
            if (type == MPDirectory::Unused)
                break;
            ++used;
            MPDirectory entry;
            // The stored length is in bytes and includes the closing zero, so "Book" has 10. The
            // cap keeps the loop within the 64-byte name field, which the length itself follows.
            const int nameBytes = std::min<int>(le16(p + 64), 64);
            QString name;
            for (int c = 0; c + 1 < nameBytes; c += 2) {
                const ushort u = le16(p + c);
                if (u == 0)
                    break;
                name.append(QChar(u));
            }
            // A leading control character marks a stream of a property set.
            if (!name.isEmpty() && name.at(0).unicode() < 0x20)
                name.remove(0, 1);
            entry.name = name;
            entry.type = type;
            entry.leftSibling = le32(p + 68);
            entry.rightSibling = le32(p + 72);
            entry.child = le32(p + 76);
            entry.startSector = le32(p + 116);
            entry.size = le32(p + 120);
            directory.append(entry);
        }
        if (used < SectorSize / DirectoryEntrySize)
            break;
        s = fat.at(s);
        if (s == EndOfChain)
            break;
    }
    // An empty directory is a failure, so a successful open leaves at least one entry.
    return !directory.isEmpty();
}

// Loads what small streams need: the root entry's chain, whose sectors hold the mini sectors, and
// the mini FAT that links them. The work is tried once; after a failure later calls return false
// without reading again.
bool MPIStorage::loadMiniStream()
{
    if (miniLoaded)
        return miniValid;
    miniLoaded = true;
    const auto root = std::find_if(directory.cbegin(), directory.cend(),
                                   [](const MPDirectory &e) { return e.type == MPDirectory::Root; });
    // The size comes from the file and is held against the room its sectors offer before anything
    // relies on it.
    if (root == directory.cend() || root->size < 0 || root->size > sectorCount * SectorSize)
        return false;
    rootSize = root->size;
    if (!walkChain(fat, root->startSector, sectorCount, sectorCount, rootChain))
        return false;
    // The chain must cover the announced size, or mini sectors near the end would have no sector
    // behind them.
    if (qint64(rootChain.size()) * SectorSize < rootSize)
        return false;
    QVector<qint32> miniFatChain;
    if (!walkChain(fat, firstMiniFatSector, sectorCount, sectorCount, miniFatChain))
        return false;
    miniFat.resize(miniFatChain.size() * EntriesPerSector);
    char sector[SectorSize];
    for (int i = 0; i < miniFatChain.size(); ++i) {
        if (!readSector(miniFatChain.at(i), sector))
            return false;
        for (int k = 0; k < EntriesPerSector; ++k)
            miniFat[i * EntriesPerSector + k] = le32(sector + 4 * k);
    }
    miniValid = true;
    return true;
}

// Looks through the directory in file order and stops at the first match, even if that stream
// cannot be set up. The caller owns the stream it gets and must delete it; on failure the pointer
// is null.
bool MPIStorage::OpenStream(const char *name, MPIStream *&stream)
{
    stream = nullptr;
    const QString wanted = QString::fromLatin1(name);
    for (const MPDirectory &entry : qAsConst(directory)) {
        if (entry.type != MPDirectory::Stream || !entry.name.startsWith(wanted, Qt::CaseInsensitive))
            continue;
        auto *opened = new MPIStream(this);
        if (!opened->setUp(entry)) {
            delete opened;
            return false;
        }
        stream = opened;
        return true;
    }
    return false;
}

MPIStream::MPIStream(MPIStorage *storage) : storage(storage) {}

// Checks the entry and resolves its chain, so that later reads need no table. It has to succeed
// before the stream is used.
bool MPIStream::setUp(const MPDirectory &entry)
{
    if (!storage || entry.size < 0)
        return false;
    size = entry.size;
    mini = size < MPIStorage::MiniStreamCutoff;
    blockLen = mini ? MPIStorage::MiniSectorSize : MPIStorage::SectorSize;
    // Rounds up to whole blocks: 100 bytes in mini sectors of 64 need 2.
    const qint64 needed = (size + blockLen - 1) / blockLen;
    if (mini) {
        // An empty stream has no blocks, so its start sector is not looked at.
        if (size == 0)
            return true;
        if (!storage->loadMiniStream())
            return false;
        // Mini sectors must lie inside both the mini FAT and the root chain.
        const qint64 miniLimit = std::min<qint64>(storage->miniFat.size(), qint64(storage->rootChain.size()) * 8);
        // A root sector holds 512 / 64 = 8 mini sectors, which gives the limit its second bound.
        // The same bound keeps the lookup in blockOffset inside the root chain.
        if (!MPIStorage::walkChain(storage->miniFat, entry.startSector, miniLimit, miniLimit, miniChain))
            return false;
        if (miniChain.size() < needed)
            return false;
        // The root's size may end within its last sector, so each mini sector is held against it
        // as well: number 10 needs 704 bytes.
        for (qint32 m : qAsConst(miniChain))
            if ((qint64(m) + 1) * MPIStorage::MiniSectorSize > storage->rootSize)
                return false;
        // For a small stream this is the root's chain, not its own; blockOffset looks mini sectors
        // up in it.
        sectorChain = storage->rootChain;
    } else {
        if (size > storage->sectorCount * MPIStorage::SectorSize)
            return false;
        if (!MPIStorage::walkChain(storage->fat, entry.startSector, storage->sectorCount, storage->sectorCount,
                                   sectorChain))
            return false;
        if (sectorChain.size() < needed)
            return false;
    }
    // Loading the first blocks now refuses a stream whose beginning cannot be read.
    return fillWindow();
}

// Mini sector 10 lies in the root chain's sector 10 / 8 = 1, at 2 * 64 = 128 bytes. If that sector
// is number 7, the offset is 8 * 512 + 128 = 4224.
qint64 MPIStream::blockOffset(int block) const
{
    if (mini) {
        const qint32 m = miniChain.at(block);
        return (qint64(sectorChain.at(m / 8)) + 1) * MPIStorage::SectorSize + (m % 8) * MPIStorage::MiniSectorSize;
    }
    return (qint64(sectorChain.at(block)) + 1) * MPIStorage::SectorSize;
}

bool MPIStream::readBlock(int block, char *into)
{
    // Only the stream's own bytes of its last block have to be in the file.
    const qint64 wanted = std::min<qint64>(blockLen, size - qint64(block) * blockLen);
    // A stream of 5000 bytes has 392 left for block 9, which starts at 4608; for block 10 nothing
    // is left.
    if (wanted <= 0)
        return false;
    QIODevice &io = storage->io;
    const qint64 offset = blockOffset(block);
    // Another stream of the same storage may have moved the device since the last read.
    if (io.pos() != offset && !io.seek(offset))
        return false;
    return io.read(into, wanted) == wanted;
}

// Brings the block at the position into the first half of the window and the one after it into the
// second. At or past the end it returns true and leaves the window as it is, so the caller has to
// check which block is held.
bool MPIStream::fillWindow()
{
    const qint64 current = position / blockLen;
    if (current >= blockCount() || qint64(current) * blockLen >= size)
        return true;
    const int k = int(current);
    if (k == firstHalf)
        return true;
    char *data = window.data();
    if (k == secondHalf) {
        // Reading forward, the next block is already in memory and slides down, so it is not read
        // from the device twice.
        std::memcpy(data, data + blockLen, size_t(blockLen));
        firstHalf = k;
        secondHalf = -1;
    } else {
        // Both halves are disowned before the read, as a failed one may leave the buffer partly
        // overwritten.
        firstHalf = secondHalf = -1;
        if (!readBlock(k, data))
            return false;
        firstHalf = k;
    }
    if (k + 1 < blockCount() && qint64(k + 1) * blockLen < size) {
        if (!readBlock(k + 1, data + blockLen))
            return false;
        secondHalf = k + 1;
    }
    return true;
}

// Copies up to count bytes and moves the position. A request beyond the end is cut short and still
// succeeds, so callers must look at bytesRead; only a position already past the end is refused.
bool MPIStream::streamRead(void *buffer, quint32 count, quint32 &bytesRead)
{
    bytesRead = 0;
    if (position > size || position < 0)
        return false;
    const qint64 n = std::min<qint64>(count, size - position);
    if (n == 0)
        return true;
    char *out = static_cast<char *>(buffer);
    qint64 done = 0;
    while (done < n) {
        // The second test catches the case where fillWindow succeeds without loading the wanted
        // block.
        if (!fillWindow() || position / blockLen != firstHalf)
            return false;
        const qint64 offset = position % blockLen;
        qint64 chunk = std::min<qint64>(n - done, blockLen);
        // The window holds the second block only when the stream has one.
        const qint64 held = secondHalf >= 0 ? 2 * blockLen : blockLen;
        // A copy may run across the border of the two blocks but not past what is held. At offset
        // 500 with both 512-byte blocks present, 524 bytes remain, so a full 512 can go at once.
        chunk = std::min(chunk, held - offset);
        std::memcpy(out + done, window.data() + offset, size_t(chunk));
        ++copies;
        done += chunk;
        position += chunk;
        // Kept up to date inside the loop, so that a read failing midway still reports the bytes
        // it delivered.
        bytesRead = quint32(done);
    }
    return true;
}

// From the start or the current position the target may lie past the end, where streamRead then
// fails; counted from the end, a positive offset is refused. A refused seek leaves the position
// alone.
bool MPIStream::streamSeek(qint64 offset, STREAM_SEEK origin, qint64 *newPosition)
{
    qint64 target = offset;
    if (origin == SeekCurrent) {
        target = position + offset;
    } else if (origin == SeekEnd) {
        if (offset > 0)
            return false;
        target = size + offset;
    }
    if (target < 0)
        return false;
    position = target;
    // The result is not used: a block that cannot be read is reported by the streamRead that needs
    // it.
    fillWindow();
    if (newPosition)
        *newPosition = position;
    return true;
}

// Moves the position from wherever it was to the start and leaves it at the end. The contents of
// out count only when true is returned.
bool MPIStream::readAll(QByteArray &out)
{
    out.clear();
    if (!streamSeek(0, SeekSet, nullptr))
        return false;
    // The size comes from a 32-bit signed field, so the cast loses nothing.
    out.resize(int(size));
    qint64 done = 0;
    while (done < size) {
        quint32 got = 0;
        const quint32 ask = quint32(std::min<qint64>(size - done, 1 << 20));
        // A read that succeeds with no bytes would repeat forever, so it counts as a failure.
        if (!streamRead(out.data() + done, ask, got) || got == 0)
            return false;
        done += got;
    }
    return true;
}
