#pragma once

#include <QDataStream>
#include <QFileInfo>
#include <QString>
#include <QVector>

#include <type_traits>

// One document on disk: its file name and the folder that holds it.
class NamePathPair
{
public:
    enum : qint32 { StreamTag = qint32(0xF000004Au) };
    enum : qint16 { StreamVersion = 1 };

    NamePathPair() = default;
    // Name and folder of an existing file or folder; an empty pair otherwise.
    explicit NamePathPair(const QString &fullPath);
    NamePathPair(const QString &name, const QString &path);
    explicit NamePathPair(const QFileInfo &info);

    // Exact, case-sensitive comparison of path and name.
    bool operator==(const NamePathPair &other) const;
    bool operator!=(const NamePathPair &other) const { return !(*this == other); }

    void setValues(const QString &name, const QString &path);
    void setName(const QString &name) { this->name = name; }
    void setPath(const QString &path) { this->path = path; }
    QString getName(bool withoutExtension = false) const;
    QString getPath() const { return path; }
    QString getFileName() const;
    bool isValid() const;
    bool isEmpty() const { return name.isEmpty() && path.isEmpty(); }

    void writeToStream(QDataStream &stream, int formatVersion = 0) const;
    // Throws MPException; the pair keeps its values when reading fails.
    void readFromStream(QDataStream &stream);

private:
    QString name;
    QString path;
};

// A most-recently-used list of documents, newest first, of at most 20.
class RecentFiles
{
public:
    enum : qint32 { StreamTag = qint32(0xF000004Bu) };
    enum : qint16 { StreamVersion = 1 };
    enum { Limit = 20 };

    RecentFiles() = default;

    void setMaxCount(int count);
    int getMaxCount() const { return maxCount; }
    // Puts an existing file at the front; a pair naming no file is refused.
    void addToList(const NamePathPair &pair);
    void removeFromList(const NamePathPair &pair);
    int indexOf(const NamePathPair &pair) const;
    bool isInList(const NamePathPair &pair) const { return indexOf(pair) >= 0; }
    QVector<QString> getNameList(bool withoutExtension) const;

    void writeToStream(QDataStream &stream, int formatVersion = 0) const;
    // Throws MPException; the list keeps its entries when reading fails.
    void readFromStream(QDataStream &stream);

    QVector<NamePathPair> list;

private:
    void trim();

    int maxCount = Limit;
};

// The stream operators of both records, as writeToStream and readFromStream.
template <typename Record, typename = std::enable_if_t<std::is_same<Record, NamePathPair>::value ||
                                                       std::is_same<Record, RecentFiles>::value>>
QDataStream &operator<<(QDataStream &stream, const Record &record)
{
    record.writeToStream(stream, 0);
    return stream;
}

template <typename Record, typename = std::enable_if_t<std::is_same<Record, NamePathPair>::value ||
                                                       std::is_same<Record, RecentFiles>::value>>
QDataStream &operator>>(QDataStream &stream, Record &record)
{
    record.readFromStream(stream);
    return stream;
}
