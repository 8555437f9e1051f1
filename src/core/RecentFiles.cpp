/*
 * Keeps a bounded list of recently used documents and stores it in a data stream. Adding a
 * document checks that it exists on disk, takes out an equal entry, puts the new one in front and
 * cuts the tail. Both records read into temporaries and assign them last, so an exception on the
 * way leaves the old state in place.
 */
#include "core/RecentFiles.h"

#include "core/StreamHelpers.h"

#include <QDir>

NamePathPair::NamePathPair(const QString &fullPath)
{
    const QFileInfo info(fullPath);
    if (info.exists())
        setValues(info.fileName(), info.path());
}

NamePathPair::NamePathPair(const QString &name, const QString &path) : name(name), path(path) {}

// Takes the parts as they are, without the existence check that the full-path constructor makes.
NamePathPair::NamePathPair(const QFileInfo &info) : name(info.fileName()), path(info.path()) {}

bool NamePathPair::operator==(const NamePathPair &other) const
{
    return path == other.path && name == other.name;
}

void NamePathPair::setValues(const QString &name, const QString &path)
{
    this->name = name;
    this->path = path;
}

QString NamePathPair::getName(bool withoutExtension) const
{
    if (!withoutExtension)
        return name;
    // Only the last suffix is cut: "data.v2.txt" gives "data.v2".
    return QFileInfo(QDir(path), name).completeBaseName();
}

QString NamePathPair::getFileName() const
{
    return QDir(path).filePath(name);
}

bool NamePathPair::isValid() const
{
    // Asks the file system on each call, so a pair turns invalid once its file is deleted or
    // moved.
    return !name.isEmpty() && !path.isEmpty() && QDir(path).exists(name);
}

void NamePathPair::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << name << path;
}

void NamePathPair::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    QString readName, readPath;
    stream >> readName >> readPath;
    checkReadStatus(stream);
    setValues(readName, readPath);
}

void RecentFiles::setMaxCount(int count)
{
    // A count of 50 is stored as 20 and a count of -1 as 0, which empties the list.
    maxCount = qBound(0, count, int(Limit));
    trim();
}

void RecentFiles::trim()
{
    if (list.size() > maxCount)
        list.resize(maxCount);
}

void RecentFiles::addToList(const NamePathPair &pair)
{
    if (!pair.isValid())
        return;
    // The old entry goes before the new one is put in front, so a known document moves up instead
    // of appearing twice.
    const int index = indexOf(pair);
    if (index >= 0)
        list.remove(index);
    list.prepend(pair);
    trim();
}

void RecentFiles::removeFromList(const NamePathPair &pair)
{
    const int index = indexOf(pair);
    if (index >= 0)
        list.remove(index);
}

int RecentFiles::indexOf(const NamePathPair &pair) const
{
    // An empty pair is never found, even if the public list holds one.
    return pair.isEmpty() ? -1 : list.indexOf(pair);
}

QVector<QString> RecentFiles::getNameList(bool withoutExtension) const
{
    QVector<QString> names;
    names.reserve(list.size());
    for (const NamePathPair &pair : list)
        names.append(pair.getName(withoutExtension));
    return names;
}

void RecentFiles::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << qint32(list.size());
    for (const NamePathPair &pair : list)
        pair.writeToStream(stream, 0);
}

void RecentFiles::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    qint32 count = 0;
    stream >> count;
    checkReadStatus(stream);
    // Only the first entries are kept, so a stored count never sizes memory;
    // every entry is read in full, and a missing one throws.
    QVector<NamePathPair> entries;
    entries.reserve(std::min<int>(std::max<qint32>(count, 0), Limit));
    NamePathPair pair;
    // A negative count skips the loop and gives an empty list. With 25 stored entries and a
    // maximum of 10, all 25 are read, 20 are kept and the list is then cut to 10.
    for (qint32 i = 0; i < count; ++i) {
        pair.readFromStream(stream);
        if (entries.size() < Limit)
            entries.append(pair);
    }
    if (entries.size() > maxCount)
        entries.resize(maxCount);
    list = entries;
}
