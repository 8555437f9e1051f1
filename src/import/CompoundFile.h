#pragma once

#include <QIODevice>
#include <QString>
#include <QVector>

#include <array>

class MPIStream;

// One directory entry as the storage keeps it.
struct MPDirectory {
    QString name;
    qint32 type = 0;
    qint32 startSector = -2;
    qint32 size = 0;
    qint32 rightSibling = -1;
    qint32 leftSibling = -1;
    qint32 child = -1;

    enum Type { Unused = 0, Storage = 1, Stream = 2, Root = 5 };
};

// The program's read-only reader of OLE2 compound files. Every sector number
// it takes from the file is checked against the file's own sector count, and
// every chain walk ends after as many steps as the file has sectors, so a
// damaged or hostile container is refused instead of read as data.
class MPIStorage
{
public:
    enum : int { SectorSize = 512, MiniSectorSize = 64, MiniStreamCutoff = 4096 };
    enum : qint32 { FreeSector = -1, EndOfChain = -2, FatSector = -3, DifatSector = -4 };

    explicit MPIStorage(QIODevice &device);
    ~MPIStorage();
    MPIStorage(const MPIStorage &) = delete;
    MPIStorage &operator=(const MPIStorage &) = delete;

    // The header, the FAT and the directory; false for anything that is not
    // a sound compound file. Opens the device when it is not open yet.
    bool open(QIODevice::OpenMode mode);
    // The first stream entry whose name begins with name, in any letter case.
    bool OpenStream(const char *name, MPIStream *&stream);

    const QVector<MPDirectory> &entries() const { return directory; }
    qint64 fileSectorCount() const { return sectorCount; }
    QIODevice &device() const { return io; }

private:
    friend class MPIStream;
    // Reads a whole sector; a short read is a failure.
    bool readSector(qint32 sector, char *buffer);
    bool validSector(qint64 sector) const { return sector >= 0 && sector < sectorCount; }
    // The chain from start through the table, at most limit entries long.
    static bool walkChain(const QVector<qint32> &table, qint32 start, qint64 limit, qint64 tableLimit,
                          QVector<qint32> &chain);
    bool readFat(const char *header);
    bool readDirectory(qint32 first);
    bool loadMiniStream();

    QIODevice &io;
    bool openedDevice = false;
    qint64 fileSize = 0;
    qint64 sectorCount = 0;
    QVector<qint32> fat;
    QVector<MPDirectory> directory;
    qint32 firstMiniFatSector = -2;
    qint32 miniFatSectors = 0;
    bool miniLoaded = false;
    bool miniValid = false;
    QVector<qint32> miniFat;
    QVector<qint32> rootChain;
    qint64 rootSize = 0;
};

// A stream of a storage, read sequentially or from a position through a
// window of two consecutive blocks.
class MPIStream
{
public:
    enum STREAM_SEEK { SeekSet = 0, SeekCurrent = 1, SeekEnd = 2 };

    explicit MPIStream(MPIStorage *storage);
    qint64 getStreamSize() const { return size; }
    bool streamRead(void *buffer, quint32 count, quint32 &bytesRead);
    bool streamSeek(qint64 offset, STREAM_SEEK origin, qint64 *newPosition);
    bool isMini() const { return mini; }
    int blockLength() const { return blockLen; }
    // Copies made out of the window since the stream opened.
    qint64 copiesMade() const { return copies; }
    // The whole stream from its start; false when any block cannot be read.
    bool readAll(QByteArray &out);

private:
    friend class MPIStorage;
    bool setUp(const MPDirectory &entry);
    qint64 blockOffset(int block) const;
    bool readBlock(int block, char *into);
    bool fillWindow();
    int blockCount() const { return mini ? miniChain.size() : sectorChain.size(); }

    MPIStorage *storage;
    bool mini = false;
    QVector<qint32> sectorChain;
    QVector<qint32> miniChain;
    std::array<char, 2 * MPIStorage::SectorSize> window{};
    int firstHalf = -1;
    int secondHalf = -1;
    int blockLen = MPIStorage::SectorSize;
    qint64 size = 0;
    qint64 position = 0;
    qint64 copies = 0;
};

// Whether the file starts with the compound-file signature.
bool StgIsStorageFile(const QString &path);
bool StgIsStorageData(const QByteArray &start);
bool StgOpenStorage(MPIStorage *storage, QIODevice::OpenMode mode);
