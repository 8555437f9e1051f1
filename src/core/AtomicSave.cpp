/*
 * Saves a document by writing a temporary file in the target's folder and renaming it over the
 * target once the bytes are flushed and synced. The calls run in the order open, writing through
 * device, commit; a save abandoned before commit is cleaned up by the destructor. FileSink gathers
 * the writer's bytes and keeps the errno of a refused write, which fail turns into a message. The
 * file stamps, the last failure cause, the declined flag and the two callbacks belong to the
 * process, so one save's open resets what an earlier save reported.
 */
#include "core/AtomicSave.h"

#include "core/Accessors.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The static inside the function is built at the first call, so the set-up order of static objects
// does not matter; the accessors below work the same way.
AtomicSave::DeviceHook &deviceHook()
{
    static AtomicSave::DeviceHook hook;
    return hook;
}

AtomicSave::ReplaceQuestion &replaceQuestion()
{
    static AtomicSave::ReplaceQuestion question;
    return question;
}

QString &lastFailureCause()
{
    static QString cause;
    return cause;
}

bool &lastDeclined()
{
    static bool declined = false;
    return declined;
}

// What a file on disk was when this program last read or wrote it.
struct FileStamp {
    // Device and inode reveal a file that another one was renamed over, even when size and time
    // happen to agree.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs;
    }
};

QHash<QString, FileStamp> &fileStamps()
{
    static QHash<QString, FileStamp> stamps;
    return stamps;
}

bool stampOf(const QByteArray &path, FileStamp &stamp)
{
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return false;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
#ifdef Q_OS_MACOS
    const timespec &modified = info.st_mtimespec;
#else
    const timespec &modified = info.st_mtim;
#endif
    // Seconds and nanoseconds join in one number, so two writes within the same second still
    // differ: 1 s and 500 ns give 1000000500.
    stamp.modifiedNs = qint64(modified.tv_sec) * 1000000000 + modified.tv_nsec;
    return true;
}

QString stampKey(const QString &path)
{
    // Relative and absolute spellings of one path must reach the same entry.
    return QFileInfo(path).absoluteFilePath();
}

void noteStamp(const QString &path)
{
    FileStamp stamp;
    // A file that cannot be examined loses its entry, so no stale stamp is compared later.
    if (stampOf(QFile::encodeName(path), stamp))
        fileStamps().insert(stampKey(path), stamp);
    else
        fileStamps().remove(stampKey(path));
}

// True when the file is not what it was at its last read or write here.
bool changedOnDisk(const QString &path)
{
    const auto known = fileStamps().constFind(stampKey(path));
    // A path never read or written here has nothing to compare with and counts as unchanged.
    if (known == fileStamps().constEnd())
        return false;
    FileStamp now;
    // A file that has vanished is not reported either, since a save would overwrite nothing.
    return stampOf(QFile::encodeName(path), now) && !(now == *known);
}

// The bytes of a file name the system takes at most.
int maxNameBytes(const QByteArray &folder)
{
    // pathconf answers -1 on an error or when there is no limit; that and implausibly large
    // answers fall back to NAME_MAX.
    const long limit = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
    return limit > 0 && limit < 4096 ? int(limit) : NAME_MAX;
}

// The file's own bytes, written with a buffer of their own so that a failed
// write keeps the system's error number.
class FileSink : public QIODevice
{
public:
    // Unbuffered keeps QIODevice from holding bytes of its own, so writeData sees each write at
    // once and the buffer here is the one to flush.
    explicit FileSink(int fd) : fd(fd) { open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
    // Closing does not flush: bytes still held are dropped unless commit has called flushBuffer.
    // The descriptor stays open, as AtomicSave owns it.
    ~FileSink() override { QIODevice::close(); }

    bool isSequential() const override { return false; }
    qint64 size() const override
    {
        struct stat info {};
        const qint64 onDisk = ::fstat(fd, &info) == 0 ? qint64(info.st_size) : 0;
        // Bytes still in the buffer count as written: with nothing on disk and 100 bytes held from
        // offset 0, the size is 100.
        return std::max(onDisk, bufferStart + qint64(buffer.size()));
    }
    // Writes what is held; false with the error kept when the system refuses.
    bool flushBuffer()
    {
        const char *data = buffer.constData();
        qint64 left = buffer.size();
        qint64 at = bufferStart;
        while (left > 0) {
            // pwrite may take fewer bytes than offered, so the loop advances by what was accepted
            // and offers the rest.
            const ssize_t done = ::pwrite(fd, data, size_t(left), off_t(at));
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0) {
                // A write that accepts nothing sets no errno, so it is recorded as a full disk;
                // otherwise the loop would never end.
                failure = done < 0 ? errno : ENOSPC;
                return false;
            }
            data += done;
            left -= done;
            at += done;
        }
        // The next run starts where this one ended, so a writer going straight on keeps appending
        // without another flush.
        bufferStart = at;
        buffer.clear();
        return true;
    }
    int failure = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!flushBuffer())
            return -1;
        const ssize_t done = ::pread(fd, data, size_t(maxSize), off_t(pos()));
        return done < 0 ? -1 : qint64(done);
    }
    qint64 writeData(const char *data, qint64 size) override
    {
        // After a refused write nothing more is accepted, and the first error stays the cause.
        if (failure)
            return -1;
        const qint64 at = pos();
        // The buffer holds one unbroken run. With 100 bytes held from offset 0, a write at 100 is
        // appended, while a write at 4, after a seek back, first flushes the run and starts a new
        // one there.
        if (at != bufferStart + buffer.size()) {
            if (!flushBuffer())
                return -1;
            bufferStart = at;
        }
        buffer.append(data, int(size));
        if (buffer.size() >= BufferBytes && !flushBuffer())
            return -1;
        return size;
    }

private:
    enum { BufferBytes = 1 << 18 };
    int fd;
    QByteArray buffer;
    // File offset of the buffer's first byte.
    qint64 bufferStart = 0;
};

int closeKeepingError(int fd)
{
    // close can report a write error that the system had put off, so its result matters to commit.
    return ::close(fd) == 0 ? 0 : errno;
}
} // namespace

AtomicSave::AtomicSave(const QString &path)
{
    // A link is followed: the file it names is the one replaced.
    const QFileInfo info(path);
    // Renaming over the link itself would turn the link into a plain file and leave the file it
    // names with the old contents.
    target = info.isSymLink() ? info.symLinkTarget() : path;
}

AtomicSave::~AtomicSave()
{
    // After a successful commit fd is already -1, so this leaves the saved file alone.
    discard();
}

void AtomicSave::setDeviceHook(DeviceHook hook)
{
    deviceHook() = std::move(hook);
}

void AtomicSave::setReplaceQuestion(ReplaceQuestion question)
{
    replaceQuestion() = std::move(question);
}

QString AtomicSave::temporaryPath(const QString &path)
{
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // The hash tells two long names with the same beginning apart.
    const QByteArray hash = QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(12);
    const QByteArray prefix(".~");
    const QByteArray suffix = '.' + hash + ".part";
    // The prefix takes 2 bytes and the suffix 18 (a dot, 12 hash digits, ".part"), so a limit of
    // 255 leaves 235 bytes of the name.
    int keep = maxNameBytes(folder) - prefix.size() - suffix.size();
    QByteArray head = name.left(std::max(0, keep));
    // Never end inside a character of several bytes.
    while (!head.isEmpty() && (quint8(head.at(head.size() - 1)) & 0xC0) == 0x80)
        head.chop(1);
    // The loop above removed the continuation bytes; this removes their lead byte. A name ending
    // in é (C3 A9) loses both bytes even if it was not cut, which does no harm because the hash
    // covers the whole name.
    if (!head.isEmpty() && (quint8(head.at(head.size() - 1)) & 0x80))
        head.chop(1);
    return QDir(info.absolutePath()).filePath(QFile::decodeName(prefix + head + suffix));
}

void AtomicSave::noteOpened(const QString &path)
{
    ::unlink(QFile::encodeName(temporaryPath(path)).constData());
    // The stamp describes the file as it is now, so this call belongs right after the reading.
    noteStamp(path);
}

QString AtomicSave::damagedCopyPath(const QString &path, int number)
{
    const QFileInfo info(path);
    const QString mark = number <= 1 ? QStringLiteral(" (unreadable)") : QStringLiteral(" (unreadable %1)").arg(number);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // Only the last extension is set apart: "data.tar.gz" with number 2 becomes "data.tar
    // (unreadable 2).gz".
    return QDir(info.absolutePath()).filePath(info.completeBaseName() + mark + suffix);
}

QString AtomicSave::keepDamagedCopy(const QString &path)
{
    QFile damaged(path);
    if (!damaged.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = damaged.readAll();
    // A bound keeps a folder full of copies from slowing every start.
    for (int number = 1; number < 1000; ++number) {
        const QString keep = damagedCopyPath(path, number);
        const QFileInfo info(keep);
        if (!info.exists())
            return QFile::copy(path, keep) ? keep : QString();
        // The same damage met again is kept once.
        QFile earlier(keep);
        // Comparing sizes first avoids reading earlier copies that cannot match.
        if (info.size() == bytes.size() && earlier.open(QIODevice::ReadOnly) && earlier.readAll() == bytes)
            return keep;
    }
    return QString();
}

bool AtomicSave::saveStream(const QString &path, const std::function<bool(QDataStream &)> &write)
{
    AtomicSave save(path);
    if (!save.open())
        return false;
    // The flag has the writer's sense, true for failure, and is turned round for commit. An
    // exception not derived from std::exception passes through, and the destructor of save then
    // drops the file.
    bool failed = true;
    try {
        QDataStream stream(save.device());
        failed = write(stream);
    } catch (const std::exception &) {
        failed = true;
    }
    return save.commit(!failed);
}

QString AtomicSave::causeText(int systemError)
{
    switch (systemError) {
    case 0:
        return QString();
    case ENOSPC:
    case EDQUOT:
        return GetMiscString(MiscStrings::Misc1201);
    case EACCES:
    case EPERM:
    case EROFS:
        return GetMiscString(MiscStrings::Misc1202);
    case ENAMETOOLONG:
        return GetMiscString(MiscStrings::Misc1203);
    default:
        return QString::fromLocal8Bit(std::strerror(systemError));
    }
}

QString AtomicSave::takeLastFailureCause()
{
    QString cause;
    // The swap leaves the shared text empty, so a second call gets nothing.
    cause.swap(lastFailureCause());
    return cause;
}

bool AtomicSave::takeLastDeclined()
{
    const bool declined = lastDeclined();
    lastDeclined() = false;
    return declined;
}

QString AtomicSave::errorString() const
{
    return error ? QString::fromLocal8Bit(std::strerror(error)) : QString();
}

void AtomicSave::fail(int systemError)
{
    // A writer that stopped for a reason of its own has no system cause.
    error = systemError;
    lastFailureCause() = causeText(error);
    discard();
}

void AtomicSave::discard()
{
    // The device in between was given a pointer to the sink, so it goes first.
    between.reset();
    sink.reset();
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
        // A file without a name disappears when its descriptor closes; a named one must be
        // removed.
        if (!unnamed)
            ::unlink(QFile::encodeName(tempName).constData());
    }
}

bool AtomicSave::open()
{
    lastFailureCause().clear();
    lastDeclined() = false;
    error = 0;
    userDeclined = false;
    // The question is asked before anything is created, so declining leaves no trace on disk.
    if (changedOnDisk(target) && replaceQuestion() && !replaceQuestion()(target)) {
        userDeclined = true;
        lastDeclined() = true;
        return false;
    }
    const QFileInfo info(target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // The temporary name is shortened to fit, so without this check a target name that is too long
    // would fail only at the rename, after the whole document was written.
    if (QFile::encodeName(info.fileName()).size() > maxNameBytes(folder)) {
        fail(ENAMETOOLONG);
        return false;
    }
    tempName = temporaryPath(target);
    const QByteArray temp = QFile::encodeName(tempName);
    // A file left by a save that never finished goes first.
    ::unlink(temp.constData());
    struct stat existing {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &existing) == 0;
    // A replaced file hands on its permission bits; a new one gets 0666 reduced by the process's
    // mask.
    const mode_t mode = replacing ? (existing.st_mode & 07777) : 0666;
#ifdef O_TMPFILE
    fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    // File systems without O_TMPFILE support refuse the call above, and the named file below is
    // used instead.
    unnamed = fd >= 0;
#endif
    if (fd < 0)
        fd = ::open(temp.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) {
        fail(errno);
        return false;
    }
    // The mode of the file replaced stays, whatever the process's mask.
    if (replacing)
        ::fchmod(fd, mode);
    sink.reset(new FileSink(fd));
    if (deviceHook())
        between.reset(deviceHook()(sink.get()));
    return true;
}

QIODevice *AtomicSave::device()
{
    return between ? between.get() : sink.get();
}

bool AtomicSave::commit(bool written)
{
    between.reset();
    // Covers a commit without a successful open and a second commit.
    if (fd < 0 || !sink)
        return false;
    auto *file = static_cast<FileSink *>(sink.get());
    if (!written) {
        // The writer's own failure: its device's error, if any, is the cause.
        fail(file->failure);
        return false;
    }
    // What the file still holds goes out first: the commit itself would put
    // a file in place whose last write failed (a disk that filled up).
    if (!file->flushBuffer()) {
        fail(file->failure);
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (::fsync(fd) != 0) {
        fail(errno);
        return false;
    }
    const QByteArray temp = QFile::encodeName(tempName);
    const QByteArray final = QFile::encodeName(target);
    if (unnamed) {
        // The unnamed file gets its name through its /proc entry. linkat cannot replace an
        // existing file, so it takes the temporary name first and the rename does the replacing.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) != 0) {
            fail(errno);
            return false;
        }
        // From here on the file has a name, which discard must remove after a failure.
        unnamed = false;
    }
    sink.reset();
    const int closed = closeKeepingError(fd);
    fd = -1;
    if (closed != 0 || ::rename(temp.constData(), final.constData()) != 0) {
        // errno is saved before unlink can change it. fail is not used here because fd is already
        // -1 and its discard would skip the unlink.
        const int why = closed ? closed : errno;
        ::unlink(temp.constData());
        error = why;
        lastFailureCause() = causeText(why);
        return false;
    }
    // The rename gave the target a new inode; without a new stamp the next save would take this
    // one for a foreign change.
    noteStamp(target);
    return true;
}
