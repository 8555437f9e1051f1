/*
 * Checks the list of recently used files and its name-and-path entries: how an entry is made from
 * a path, how the list orders, limits and refuses entries, and how both are stored as binary
 * records. The record builders put tags, versions and counts together by hand, so reading is
 * checked against bytes that the classes' own writers did not make. thrownKind turns a failed read
 * into a number that a data table can name, and the failure tests then look at the record to see
 * that it kept its old content. Tests that add to the list need real files, which initTestCase
 * creates once in a shared temporary folder.
 */
#include "core/MPException.h"
#include "core/RecentFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// QDataStream stores a string as a 32-bit byte length and then big-endian UTF-16, so "a.qda"
// becomes 0000000a followed by ten bytes.
QByteArray qstringBytes(const char *latin1)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QString::fromLatin1(latin1);
    return bytes;
}

// The layout is a four-byte tag, a two-byte version and the two strings. For "a.qda" and "/d" that
// is 4 + 2 + 14 + 8 = 28 bytes, and the cut-off rows below count on these positions. Another tag
// can be passed in to make a record that must be refused.
QByteArray pairRecord(const char *name, const char *path, const char *tag = "f000004a")
{
    return QByteArray::fromHex(tag) + QByteArray::fromHex("0001") + qstringBytes(name) + qstringBytes(path);
}

// The count is written as given and never compared with the entries, so a caller can build a
// record whose count is negative or too large.
QByteArray listRecord(int count, const QByteArray &entries)
{
    QByteArray bytes = QByteArray::fromHex("f000004b0001");
    // Append makes the count follow the six header bytes; without it the stream would start
    // writing at the front of them.
    QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    out << qint32(count);
    return bytes + entries;
}

template <typename Record> QByteArray bytesOf(const Record &record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << record;
    return bytes;
}

// Reads the bytes into the record: the error kind thrown, or -1 when none was.
template <typename Record> int thrownKind(const QByteArray &bytes, Record &record)
{
    // An exception of another type is not caught here and fails the test by itself. The record
    // belongs to the caller, who can inspect it after the throw.
    QDataStream in(bytes);
    try {
        in >> record;
    } catch (const MPException &e) {
        return int(e.errorId);
    }
    return -1;
}

// Names run from f0.qda upwards, so a test can tell from a name which position the entry had in
// the record. A count of zero or less gives no bytes.
QByteArray numberedEntries(int count)
{
    QByteArray entries;
    for (int i = 0; i < count; ++i)
        entries += pairRecord(qPrintable(QStringLiteral("f%1.qda").arg(i)), "/d");
    return entries;
}

} // namespace

class tst_RecentFiles : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the other slots. The files have to exist because addToList refuses an entry
    // whose file is not on disk.
    void initTestCase();
    void pairFromPath();
    void pairEquality();
    void pairNames_data();
    void pairNames();
    void pairRecordBytes();
    void pairReadFailuresKeepThePair_data();
    void pairReadFailuresKeepThePair();
    void maxCount_data();
    void maxCount();
    void addMovesToTheFront();
    void addToAFullListDropsTheOldest();
    void addRefusesMissingFiles();
    void emptyPairIsNeverFound();
    void removeFromList();
    void listRecordBytes();
    void readKeepsTheFirstEntries_data();
    void readKeepsTheFirstEntries();
    void readTakesEntriesAsStored();
    void readFailuresKeepTheList_data();
    void readFailuresKeepTheList();

private:
    // Joins the name to the folder without asking whether the file exists, so it also serves for
    // missing files.
    QString file(const QString &name) const { return folder.filePath(name); }
    // Goes through the constructor that looks on disk: for a name not created in initTestCase the
    // result is an empty pair.
    NamePathPair pair(const QString &name) const { return NamePathPair(file(name)); }

    // Shared by the tests and removed with its content when the test object is destroyed. A slot
    // that deleted one of the files would break those that run after it.
    QTemporaryDir folder;
};

void tst_RecentFiles::initTestCase()
{
    QVERIFY(folder.isValid());
    for (const char *name : {"a.qda", "b.qda", "c.qda", "d.qda", "e.qda", "A.qda"}) {
        QFile f(file(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

void tst_RecentFiles::pairFromPath()
{
    const NamePathPair existing(file(QStringLiteral("a.qda")));
    QCOMPARE(existing.getName(), QStringLiteral("a.qda"));
    QCOMPARE(existing.getPath(), folder.path());
    QCOMPARE(existing.getFileName(), file(QStringLiteral("a.qda")));
    QVERIFY(existing.isValid());

    // Given a path as text, the constructor keeps neither name nor path when the file is missing,
    // so the pair is empty and not merely invalid.
    const NamePathPair missing(file(QStringLiteral("missing.qda")));
    QVERIFY(missing.isEmpty());
    QVERIFY(!missing.isValid());

    // From file information nothing is looked up on disk.
    const NamePathPair unchecked(QFileInfo(QStringLiteral("/no/such/place/x.qpc")));
    QCOMPARE(unchecked.getName(), QStringLiteral("x.qpc"));
    QCOMPARE(unchecked.getPath(), QStringLiteral("/no/such/place"));
    QVERIFY(!unchecked.isValid());
    QVERIFY(!NamePathPair(QStringLiteral("x.qpc"), QString()).isValid());
}

void tst_RecentFiles::pairEquality()
{
    const NamePathPair a(QStringLiteral("a.qda"), QStringLiteral("/d"));
    QVERIFY(a == NamePathPair(QStringLiteral("a.qda"), QStringLiteral("/d")));
    QVERIFY(a != NamePathPair(QStringLiteral("A.qda"), QStringLiteral("/d")));
    QVERIFY(a != NamePathPair(QStringLiteral("a.qda"), QStringLiteral("/D")));
    // A pair counts as empty when both parts are missing; a path without a name is already enough
    // to make it non-empty.
    QVERIFY(NamePathPair().isEmpty());
    QVERIFY(!NamePathPair(QString(), QStringLiteral("/d")).isEmpty());
}

void tst_RecentFiles::pairNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("withoutExtension");
    QTest::newRow("last suffix only") << "report.final.qda"
                                      << "report.final";
    QTest::newRow("no suffix") << "README"
                               << "README";
    QTest::newRow("one suffix") << "plot.qpc"
                                << "plot";
}

void tst_RecentFiles::pairNames()
{
    QFETCH(QString, name);
    QFETCH(QString, withoutExtension);
    const NamePathPair pair(name, QStringLiteral("/d"));
    // The argument asks for the suffix to be dropped: false returns the name untouched, true cuts
    // at the last dot, so "report.final.qda" keeps "report.final".
    QCOMPARE(pair.getName(false), name);
    QCOMPARE(pair.getName(true), withoutExtension);
}

void tst_RecentFiles::pairRecordBytes()
{
    const NamePathPair pair(QStringLiteral("a.qda"), QStringLiteral("/d"));
    const QByteArray bytes = bytesOf(pair);
    // Read in order: tag, version 1, ten bytes of name, four bytes of path. The lengths count
    // bytes, not characters. These bytes are a stored format, so a change here means that existing
    // records are read differently.
    QCOMPARE(bytes.toHex(), QByteArray("f000004a0001"
                                       "0000000a"
                                       "0061002e007100640061"
                                       "00000004"
                                       "002f0064"));

    NamePathPair read;
    QDataStream in(bytes);
    in >> read;
    QVERIFY(read == pair);
    // The reader must stop exactly at the end of the record, since in a list the next entry
    // follows directly.
    QVERIFY(in.atEnd());

    // A null string is stored as the length ffffffff with no characters, which keeps it apart from
    // an empty string with length 0.
    QCOMPARE(bytesOf(NamePathPair()).toHex(), QByteArray("f000004a0001ffffffffffffffff"));
}

void tst_RecentFiles::pairReadFailuresKeepThePair_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    const QByteArray good = pairRecord("a.qda", "/d");
    QByteArray version2 = good;
    // Bytes 0 to 3 hold the tag and 4 to 5 the version, so byte 5 is the low byte and the version
    // becomes 0002.
    version2[5] = 2;
    QTest::newRow("another tag") << pairRecord("a.qda", "/d", "f000004b") << int(MP::WrongRecordTag);
    QTest::newRow("version 2") << version2 << int(MP::UnsupportedRecordVersion);
    QTest::newRow("path cut short") << good.left(good.size() - 1) << int(MP::ReadError);
    // Twenty bytes are the header (6), the name's length (4) and its ten bytes: the name is
    // complete and the path's length is missing.
    QTest::newRow("no path") << good.left(20) << int(MP::ReadError);
    // Three bytes cannot hold whole UTF-16 units. Here the data is long enough but malformed, and
    // it must be reported like data that ends early.
    QTest::newRow("odd name length") << QByteArray::fromHex("f000004a0001"
                                                            "00000003"
                                                            "006100"
                                                            "00000000")
                                     << int(MP::ReadError);
}

void tst_RecentFiles::pairReadFailuresKeepThePair()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    // In some rows the name is read well before the path fails. Starting from a pair with both
    // parts set shows whether such a half-read name got through.
    const NamePathPair before(QStringLiteral("kept"), QStringLiteral("/kept"));
    NamePathPair pair = before;
    QCOMPARE(thrownKind(bytes, pair), kind);
    QVERIFY(pair == before);
}

void tst_RecentFiles::maxCount_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("names");
    // The list holds e, d, c, b, a (e most recent).
    QTest::newRow("negative") << -5 << 0 << QStringList();
    QTest::newRow("above the limit") << 25 << 20
                                     << QStringList({"e.qda", "d.qda", "c.qda", "b.qda", "a.qda"});
    QTest::newRow("three keeps the newest") << 3 << 3 << QStringList({"e.qda", "d.qda", "c.qda"});
}

// Lowering the maximum trims the list at once, from the old end. Requests are clamped to 0 to 20:
// -5 becomes 0 and empties the list, 25 becomes 20 and keeps the five entries.
void tst_RecentFiles::maxCount()
{
    QFETCH(int, requested);
    QFETCH(int, stored);
    QFETCH(QStringList, names);
    RecentFiles files;
    QCOMPARE(files.getMaxCount(), 20);
    for (const char *name : {"a.qda", "b.qda", "c.qda", "d.qda", "e.qda"})
        files.addToList(pair(QLatin1String(name)));
    files.setMaxCount(requested);
    QCOMPARE(files.getMaxCount(), stored);
    QCOMPARE(QStringList(files.getNameList(false).toList()), names);
}

void tst_RecentFiles::addMovesToTheFront()
{
    RecentFiles files;
    for (const char *name : {"a.qda", "b.qda", "c.qda", "d.qda"})
        files.addToList(pair(QLatin1String(name)));
    // Each add goes to the front, so the order is d, c, b, a and b sits at index 2. Adding b again
    // moves it instead of making a second entry.
    QCOMPARE(files.indexOf(pair(QStringLiteral("b.qda"))), 2);
    files.addToList(pair(QStringLiteral("b.qda")));
    QCOMPARE(files.getNameList(false), QVector<QString>({"b.qda", "d.qda", "c.qda", "a.qda"}));
    QCOMPARE(files.getNameList(true), QVector<QString>({"b", "d", "c", "a"}));
    // A name differing only in case is another entry.
    files.addToList(pair(QStringLiteral("A.qda")));
    QCOMPARE(files.list.size(), 5);
    // The order is now A, b, d, c, a, so the lower-case entry is found at the end and not mistaken
    // for the new one at the front.
    QCOMPARE(files.indexOf(pair(QStringLiteral("a.qda"))), 4);
}

void tst_RecentFiles::addToAFullListDropsTheOldest()
{
    RecentFiles files;
    files.setMaxCount(3);
    for (const char *name : {"a.qda", "b.qda", "c.qda", "d.qda"})
        files.addToList(pair(QLatin1String(name)));
    // With room for three, the list is c, b, a before the fourth add; d goes in front and a falls
    // off the end.
    QCOMPARE(files.getNameList(false), QVector<QString>({"d.qda", "c.qda", "b.qda"}));
}

void tst_RecentFiles::addRefusesMissingFiles()
{
    RecentFiles files;
    // Four ways to be refused: a pair emptied by its constructor, a full pair whose file is
    // missing, an existing name without its path, and a default pair.
    files.addToList(pair(QStringLiteral("missing.qda")));
    files.addToList(NamePathPair(QStringLiteral("missing.qda"), folder.path()));
    files.addToList(NamePathPair(QStringLiteral("a.qda"), QString()));
    files.addToList(NamePathPair());
    QVERIFY(files.list.isEmpty());
}

void tst_RecentFiles::emptyPairIsNeverFound()
{
    RecentFiles files;
    // Appended directly because addToList would refuse it. Although an equal entry is in the list,
    // the search must answer -1, and removal, finding nothing, leaves it there.
    files.list.append(NamePathPair());
    QCOMPARE(files.indexOf(NamePathPair()), -1);
    QVERIFY(!files.isInList(NamePathPair()));
    files.removeFromList(NamePathPair());
    QCOMPARE(files.list.size(), 1);
}

void tst_RecentFiles::removeFromList()
{
    RecentFiles files;
    for (const char *name : {"a.qda", "b.qda", "c.qda"})
        files.addToList(pair(QLatin1String(name)));
    files.removeFromList(pair(QStringLiteral("b.qda")));
    QCOMPARE(files.getNameList(false), QVector<QString>({"c.qda", "a.qda"}));
    // Removing an entry that is no longer listed changes nothing. The pair is built from name and
    // path here, which must match like one built from a path.
    files.removeFromList(NamePathPair(QStringLiteral("b.qda"), folder.path()));
    QCOMPARE(files.list.size(), 2);
    QVERIFY(files.isInList(pair(QStringLiteral("a.qda"))));
    QVERIFY(!files.isInList(pair(QStringLiteral("b.qda"))));
}

void tst_RecentFiles::listRecordBytes()
{
    RecentFiles files;
    // The list is set directly so that the expected bytes do not depend on files on disk.
    files.list = {NamePathPair(QStringLiteral("x"), QStringLiteral("/")),
                  NamePathPair(QStringLiteral("y"), QStringLiteral("/"))};
    // The maximum does not appear in the bytes: a record holds tag, version, count and then the
    // entries, each with its own tag and version.
    files.setMaxCount(5);
    QCOMPARE(bytesOf(files).toHex(), QByteArray("f000004b0001"
                                                "00000002"
                                                "f000004a0001"
                                                "00000002"
                                                "0078"
                                                "00000002"
                                                "002f"
                                                "f000004a0001"
                                                "00000002"
                                                "0079"
                                                "00000002"
                                                "002f"));
    QCOMPARE(bytesOf(RecentFiles()).toHex(), QByteArray("f000004b000100000000"));
}

void tst_RecentFiles::readKeepsTheFirstEntries_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("kept");
    QTest::newRow("25 into 10") << 25 << 10 << 10;
    QTest::newRow("25 into 20") << 25 << 20 << 20;
    QTest::newRow("3 into 20") << 3 << 20 << 3;
    QTest::newRow("none") << 0 << 20 << 0;
    // A negative count is read as an empty list, not as an error.
    QTest::newRow("negative count") << -4 << 20 << 0;
}

void tst_RecentFiles::readKeepsTheFirstEntries()
{
    QFETCH(int, stored);
    QFETCH(int, maximum);
    QFETCH(int, kept);
    RecentFiles files;
    files.setMaxCount(maximum);
    // This entry must be gone afterwards, because reading replaces the list and does not add to
    // it.
    files.list.append(NamePathPair(QStringLiteral("old"), QStringLiteral("/old")));
    // Bytes after the record show where reading stopped. With 25 stored and room for 10, the other
    // 15 entries still have to be read past, or whatever follows in the stream would be misread.
    const QByteArray tail("tail");
    QDataStream in(listRecord(stored, numberedEntries(std::max(stored, 0))) + tail);
    in >> files;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(files.list.size(), kept);
    for (int i = 0; i < kept; ++i)
        QCOMPARE(files.list.at(i).getName(), QStringLiteral("f%1.qda").arg(i));
    QCOMPARE(files.getMaxCount(), maximum);
    // Every stored entry was read, and nothing after them.
    char rest[4];
    QCOMPARE(in.readRawData(rest, 4), 4);
    QCOMPARE(QByteArray(rest, 4), tail);
}

void tst_RecentFiles::readTakesEntriesAsStored()
{
    RecentFiles files;
    // Reading neither looks for the files nor drops duplicates, both of which addToList does.
    QDataStream in(listRecord(2, pairRecord("gone.qda", "/no/such") + pairRecord("gone.qda", "/no/such")));
    in >> files;
    QCOMPARE(files.list.size(), 2);
    QVERIFY(files.list.at(0) == files.list.at(1));
}

void tst_RecentFiles::readFailuresKeepTheList_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QByteArray version0 = listRecord(0, QByteArray());
    version0[5] = 0;
    // The first entry is good, so a reader that filled the list as it went would already have lost
    // the old content when the second one fails.
    QTest::newRow("entry with another tag")
        << listRecord(2, pairRecord("a", "/") + pairRecord("b", "/", "f000004e")) << int(MP::WrongRecordTag);
    QTest::newRow("list version 0") << version0 << int(MP::UnsupportedRecordVersion);
    // The two entries are used up and the third read finds no tag, which is reported as a wrong
    // tag and not as a read error. Room must not be reserved from the count alone, as it claims
    // over two billion entries.
    QTest::newRow("count larger than the entries")
        << listRecord(0x7fffffff, numberedEntries(2)) << int(MP::WrongRecordTag);
    // Eight bytes are the six of the header and half of the four-byte count.
    QTest::newRow("count cut short") << listRecord(1, QByteArray()).left(8) << int(MP::ReadError);
    // The cut applies to the entry, not the list: twelve bytes end just after the name "a", before
    // the path's length.
    QTest::newRow("entry cut short") << listRecord(1, pairRecord("a", "/").left(12)) << int(MP::ReadError);
}

void tst_RecentFiles::readFailuresKeepTheList()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    RecentFiles files;
    // Differs from the default of 20, so a failed read that reset the object would be noticed.
    files.setMaxCount(4);
    files.list.append(NamePathPair(QStringLiteral("old"), QStringLiteral("/old")));
    QCOMPARE(thrownKind(bytes, files), kind);
    QCOMPARE(files.list.size(), 1);
    QCOMPARE(files.list.at(0).getName(), QStringLiteral("old"));
    QCOMPARE(files.getMaxCount(), 4);
}

QTEST_APPLESS_MAIN(tst_RecentFiles)
#include "tst_recentfiles.moc"
