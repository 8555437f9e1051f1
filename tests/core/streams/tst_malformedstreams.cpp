/*
 * Runs stored and shortened inputs through StreamReaders::run and checks each Outcome. The part of
 * a file name before the first hyphen picks the reader, and the folder says whether the read must
 * succeed. The second test takes a few good inputs and tries every shorter prefix of each, which
 * must fail without touching the target.
 */
#include "StreamReaders.h"
#include "support/MPTestMain.h"

#include <QDir>
#include <QFile>

// Every stored input under tests/data/streams goes through its reader on each
// run: the fail/ inputs must be refused cleanly, the pass/ inputs must read.
class tst_MalformedStreams : public QObject
{
    Q_OBJECT
private slots:
    void storedInputs_data();
    void storedInputs();
    void everyReaderRefusesEveryCutOfAValidInput_data();
    void everyReaderRefusesEveryCutOfAValidInput();
};

void tst_MalformedStreams::storedInputs_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("shouldRead");
    int rows = 0;
    for (const char *folder : {"pass", "fail"}) {
        const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/streams/") + QLatin1String(folder));
        for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name)) {
            QTest::newRow(qPrintable(QLatin1String(folder) + QLatin1Char('/') + info.fileName()))
                << info.filePath() << (QLatin1String(folder) == QLatin1String("pass"));
            ++rows;
        }
    }
    // Without this check an empty or misplaced data folder would leave the test with no rows and
    // nothing checked.
    QVERIFY2(rows > 0, "no stored stream inputs found");
}

void tst_MalformedStreams::storedInputs()
{
    QFETCH(QString, path);
    QFETCH(bool, shouldRead);
    // For papersize-letter.bin the section before the first hyphen is papersize, so a reader name
    // cannot itself contain a hyphen.
    const int reader =
        StreamReaders::readerFromName(QFileInfo(path).fileName().section(QLatin1Char('-'), 0, 0));
    QVERIFY2(reader >= 0, "file name does not start with a reader name");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const StreamReaders::Outcome outcome = StreamReaders::run(reader, file.readAll());
    QVERIFY2(outcome.promiseKept, "a failed read changed what it promised to keep");
    QCOMPARE(outcome.succeeded(), shouldRead);
}

void tst_MalformedStreams::everyReaderRefusesEveryCutOfAValidInput_data()
{
    QTest::addColumn<QString>("path");
    // Only inputs that are incomplete at every shorter length suit this list. The carbon readers
    // go on to the end of the input and accept a cut between records, even an empty input, so
    // their files would fail the test.
    for (const char *name : {"papersize-letter.bin", "papersize-custom-landscape.bin",
                             "namepathpair-null-strings.bin", "recentfiles-25-entries.bin"})
        QTest::newRow(name) << QStringLiteral(MP_TEST_DATA_DIR "/streams/pass/") + QLatin1String(name);
}

// A record cut at any byte is refused and leaves its target as it was.
void tst_MalformedStreams::everyReaderRefusesEveryCutOfAValidInput()
{
    QFETCH(QString, path);
    const int reader =
        StreamReaders::readerFromName(QFileInfo(path).fileName().section(QLatin1Char('-'), 0, 0));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    // The whole input must read first; otherwise the refusals below could have some other cause
    // than the cut.
    QVERIFY(StreamReaders::run(reader, whole).succeeded());
    // Sizes run from 0, the empty input, to one byte short of the whole.
    for (int size = 0; size < whole.size(); ++size) {
        const StreamReaders::Outcome outcome = StreamReaders::run(reader, whole.left(size));
        QVERIFY2(!outcome.succeeded(), qPrintable(QStringLiteral("cut at %1 read").arg(size)));
        QVERIFY2(outcome.promiseKept, qPrintable(QStringLiteral("cut at %1 changed the target").arg(size)));
    }
}

MP_TEST_MAIN(tst_MalformedStreams)
#include "tst_malformedstreams.moc"
