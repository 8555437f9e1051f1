/*
 * Runs stored binary column inputs through the reader named by the start of each file name. The
 * data functions turn the fixture folders into test rows, with the folder deciding whether an
 * input should read. One test checks each stored file as it is; the other takes the valid ones and
 * feeds the reader their shorter prefixes.
 */
#include "ColumnReaders.h"
#include "support/MPTestMain.h"

#include <QDir>
#include <QFile>

// Every stored input under tests/data/columns_fixtures goes through its
// reader on each run: the fail/ inputs must be refused cleanly, the pass/
// inputs must read.
class tst_MalformedColumns : public QObject
{
    Q_OBJECT
private slots:
    void storedInputs_data();
    void storedInputs();
    void everyCutOfAValidInputIsRefused_data();
    void everyCutOfAValidInputIsRefused();
};

namespace
{

const QString FixtureDir = QStringLiteral(MP_TEST_DATA_DIR "/columns_fixtures/");

int readerOf(const QString &path)
{
    // The reader name is the text before the first hyphen, so "abc-short.bin" looks up "abc".
    // Without a hyphen the whole file name, extension included, is looked up.
    return ColumnReaders::readerFromName(QFileInfo(path).fileName().section(QLatin1Char('-'), 0, 0));
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened looks the same as an empty one; storedInputs() fails on either.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void tst_MalformedColumns::storedInputs_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("shouldRead");
    int rows = 0;
    for (const char *folder : {"pass", "fail"}) {
        const QDir dir(FixtureDir + QLatin1String(folder));
        for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name)) {
            QTest::newRow(qPrintable(QLatin1String(folder) + QLatin1Char('/') + info.fileName()))
                << info.filePath() << (QLatin1String(folder) == QLatin1String("pass"));
            ++rows;
        }
    }
    // Listing a missing folder gives an empty list, not an error, so this count exposes a wrong
    // fixture path.
    QVERIFY2(rows > 0, "no stored column inputs found");
}

void tst_MalformedColumns::storedInputs()
{
    QFETCH(QString, path);
    QFETCH(bool, shouldRead);
    const int reader = readerOf(path);
    QVERIFY2(reader >= 0, "file name does not start with a reader name");
    const QByteArray bytes = contentsOf(path);
    QVERIFY(!bytes.isEmpty());
    const ColumnReaders::Outcome outcome = ColumnReaders::run(reader, bytes);
    // Checked for both folders, since a refusal must keep the promise too.
    QVERIFY2(outcome.promiseKept, "a reader broke its promise");
    QCOMPARE(outcome.succeeded(), shouldRead);
}

void tst_MalformedColumns::everyCutOfAValidInputIsRefused_data()
{
    QTest::addColumn<QString>("path");
    for (const QFileInfo &info :
         QDir(FixtureDir + QStringLiteral("pass")).entryInfoList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(info.fileName())) << info.filePath();
}

// An input cut at any byte is refused, and the reader keeps its promise.
void tst_MalformedColumns::everyCutOfAValidInputIsRefused()
{
    QFETCH(QString, path);
    const int reader = readerOf(path);
    const QByteArray whole = contentsOf(path);
    // If the whole input did not read, refused cuts would prove nothing about the cutting.
    QVERIFY(ColumnReaders::run(reader, whole).succeeded());
    // A 3-byte input is cut to 0, 1 and 2 bytes. Each cut is a full reader run, so large pass/
    // files slow this test sharply.
    for (int size = 0; size < whole.size(); ++size) {
        const ColumnReaders::Outcome outcome = ColumnReaders::run(reader, whole.left(size));
        QVERIFY2(!outcome.succeeded(), qPrintable(QStringLiteral("cut at %1 read").arg(size)));
        QVERIFY2(outcome.promiseKept, qPrintable(QStringLiteral("cut at %1 broke a promise").arg(size)));
    }
}

MP_TEST_MAIN(tst_MalformedColumns)
#include "tst_malformedcolumns.moc"
