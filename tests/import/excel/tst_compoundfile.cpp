/*
 * Builds compound-file images in memory, reads their streams back through MPIStorage and
 * MPIStream, and also opens some of them from disk through OpenAFile. The reading tests compare
 * streams with generated bytes, at sizes picked to cross the limits of the format: the mini-stream
 * cutoff, full directory sectors and the FAT list in the header. The damage tests take a
 * well-formed workbook, overwrite one link, count or size, and expect one message, an unchanged
 * window count and a quick return. A last test opens an undamaged workbook, which shows that those
 * refusals come from the damage and not from the way the files are written.
 */
#include "ExcelWriters.h"

#include "shell/MessageCatcher.h"
#include "data/window/DataWindow.h"
#include "docfiles/OpenDocuments.h"
#include "import/CompoundFile.h"
#include "resources/ErrorStrings.h"
#include "shell/Messages.h"
#include "support/MPTestMain.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

using namespace ExcelTest;

namespace {
const QString ReadWarning = QStringLiteral("Warning, an error occurred while attempting to read the file:");

// The term i / 251 keeps the bytes from repeating every 256 positions: byte 256 is one more than
// byte 0, and byte 512 two more. Neighbouring 512-byte sectors therefore differ, and a reader that
// swaps or repeats them is caught.
QByteArray pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + seed * 13 + i / 251) & 0xFF);
    return b;
}

// The whole stream of the name, or a null array when the storage or the
// stream cannot be opened.
QByteArray streamOf(const QByteArray &file, const char *name, int *blockLength = nullptr)
{
    // QBuffer works on a non-const array, so the caller's constant one is copied first.
    QByteArray copy = file;
    QBuffer buffer(&copy);
    MPIStorage storage(buffer);
    if (!StgOpenStorage(&storage, QIODevice::ReadOnly))
        return QByteArray();
    MPIStream *stream = nullptr;
    if (!storage.OpenStream(name, stream))
        return QByteArray();
    // The caller owns the stream that OpenStream hands out. Declared after the storage, it is
    // destroyed before the storage and the buffer.
    std::unique_ptr<MPIStream> owned(stream);
    // Written only once the stream is open; after a failed open the caller's variable keeps its
    // old value.
    if (blockLength)
        *blockLength = stream->blockLength();
    QByteArray out;
    if (!stream->readAll(out))
        return QByteArray();
    // A stream of no bytes comes back empty but not null, so isNull() is true only for failure, a
    // failed read included.
    return out.isNull() ? QByteArray("") : out;
}

// Runs the pending deferred deletions first, so the count is read after windows queued for
// deletion are gone.
int openWindowCount()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return DataWindow::m_dataWinCount;
}

// A workbook of one sheet whose stream is larger than the mini-stream cutoff.
QByteArray bigWorkbook()
{
    // 400 number records of 18 bytes each make 7200 bytes, above the cutoff of 4096. Each cell
    // holds its own row number, so row 399 must read as 399.
    QByteArray sheet = Biff::dimensions(0, 400, 0, 1);
    for (int r = 0; r < 400; ++r)
        sheet += Biff::number(r, 0, 0, r);
    return Biff::workbook({QStringLiteral("Data")}, QByteArray(), {sheet});
}
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row.
class TestCompoundFile : public QObject
{
    Q_OBJECT
private slots:
    void probe_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("compound");
        const QByteArray signature = QByteArray::fromHex("D0CF11E0A1B11AE1");
        QTest::newRow("7 bytes") << signature.left(7) << false;
        QTest::newRow("8 bytes") << signature << true;
        QTest::newRow("signature and anything") << signature + QByteArray("garbage") << true;
        // As long as the signature, so the refusal rests on the content and not on the length.
        QTest::newRow("other 8 bytes") << QByteArray("PK\x03\x04....") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void probe()
    {
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        const QString path = dir.filePath("probe.xls");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(start);
        // Closed before probing, because the probe opens the file by path and must find the bytes
        // on disk.
        out.close();
        QTEST(StgIsStorageFile(path), "compound");
        QVERIFY(!StgIsStorageFile(QString()));
        QVERIFY(!StgIsStorageFile(dir.filePath("missing.xls")));
    }

    // "Book" is asked for after "Workbook"; the first entry whose name begins
    // with the request wins, and storages are never taken.
    void findsStreamsByName()
    {
        const QByteArray x = pattern(100, 1), y = pattern(100, 2), z = pattern(100, 3);
        const Compound c = writeCompound({{QStringLiteral("Workbook"), QByteArray(), 1},
                                          {QStringLiteral("BOOKish"), x},
                                          {QStringLiteral("Book"), y},
                                          {QStringLiteral("Other"), z}});
        QVERIFY(streamOf(c.file, "Workbook").isNull());
        // Case is ignored and "BOOKish" stands before "Book", so the answer is x although y has
        // the exact name.
        QCOMPARE(streamOf(c.file, "Book"), x);
        QCOMPARE(streamOf(c.file, "other"), z);
        QVERIFY(streamOf(c.file, "Missing").isNull());
    }

    void readsThroughTheRightSectors_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("blockLength");
        // The cutoff itself counts as large: 4095 bytes are read in mini sectors of 64, 4096 bytes
        // in full sectors of 512.
        QTest::newRow("4095 bytes") << 4095 << 64;
        QTest::newRow("4096 bytes") << 4096 << 512;
        QTest::newRow("one byte") << 1 << 64;
        QTest::newRow("10000 bytes") << 10000 << 512;
    }
    void readsThroughTheRightSectors()
    {
        QFETCH(int, size);
        const QByteArray data = pattern(size, size);
        // A second small stream shares the mini stream, so offsets matter.
        const Compound c = writeCompound({{QStringLiteral("Pad"), pattern(200, 9)}, {QStringLiteral("Workbook"), data}});
        int blockLength = 0;
        QCOMPARE(streamOf(c.file, "Workbook", &blockLength), data);
        QTEST(blockLength, "blockLength");
    }

    void readsAtAndBeyondTheEnd()
    {
        const Compound c = writeCompound({{QStringLiteral("Workbook"), pattern(5000, 4)}});
        QByteArray copy = c.file;
        QBuffer buffer(&copy);
        MPIStorage storage(buffer);
        QVERIFY(StgOpenStorage(&storage, QIODevice::ReadOnly));
        MPIStream *raw = nullptr;
        QVERIFY(storage.OpenStream("Workbook", raw));
        std::unique_ptr<MPIStream> stream(raw);
        char out[600];
        // Starts at a value no read here returns, so the zero checked below must have been written
        // by streamRead.
        quint32 got = 99;
        qint64 at = -1;
        QVERIFY(stream->streamSeek(0, MPIStream::SeekEnd, &at));
        QCOMPARE(at, qint64(5000));
        QVERIFY(stream->streamRead(out, 10, got));
        QCOMPARE(got, quint32(0));
        // A seek from the end refuses to go past it, while the absolute seek to 5001 is accepted
        // and only the read from there fails.
        QVERIFY(!stream->streamSeek(1, MPIStream::SeekEnd, &at));
        QVERIFY(stream->streamSeek(5001, MPIStream::SeekSet, &at));
        QVERIFY(!stream->streamRead(out, 10, got));
        // Offset 500 of a block, 512 bytes: one copy out of the window.
        QVERIFY(stream->streamSeek(500, MPIStream::SeekSet, nullptr));
        // The counter is a running total, so the difference is taken. Bytes 500 to 1011 cross the
        // sector boundary at 512; copying sector by sector would take two copies, 12 bytes and
        // then 500.
        const qint64 copies = stream->copiesMade();
        QVERIFY(stream->streamRead(out, 512, got));
        QCOMPARE(got, quint32(512));
        QCOMPARE(stream->copiesMade() - copies, qint64(1));
        QCOMPARE(QByteArray(out, 512), pattern(5000, 4).mid(500, 512));
        // From the current position and back.
        QVERIFY(stream->streamSeek(-12, MPIStream::SeekCurrent, &at));
        QCOMPARE(at, qint64(1000));
        QVERIFY(!stream->streamSeek(-2000, MPIStream::SeekCurrent, &at));
    }

    // Streams large enough that their FAT entries lie in FAT sectors listed
    // by DIFAT sectors.
    void followsDifatSectors_data()
    {
        QTest::addColumn<int>("sectors");
        QTest::addColumn<int>("difat");
        // The header lists 109 FAT sectors of 128 entries, enough for 13952 sectors, so 14000 need
        // a DIFAT sector. That one lists 127 more, reaching 30208, so 31000 need a second.
        QTest::newRow("none") << 20 << 0;
        QTest::newRow("one") << 14000 << 1;
        QTest::newRow("two") << 31000 << 2;
    }
    void followsDifatSectors()
    {
        QFETCH(int, sectors);
        // Three bytes short of full, so the last sector is used only in part and the read must
        // stop at the stream size.
        const QByteArray data = pattern(sectors * 512 - 3, sectors);
        const Compound c = writeCompound({{QStringLiteral("Workbook"), data}});
        // Confirms that the file really has the DIFAT sectors the row is about; without them the
        // comparison below would prove nothing about following them.
        QTEST(c.difatSectors.size(), "difat");
        QCOMPARE(streamOf(c.file, "Workbook"), data);
    }

    void readsFullDirectorySectors_data()
    {
        QTest::addColumn<int>("streams");
        QTest::newRow("four entries, one sector") << 3;
        QTest::newRow("five entries, two sectors") << 4;
        QTest::newRow("eight entries, two full sectors") << 7;
    }
    void readsFullDirectorySectors()
    {
        QFETCH(int, streams);
        QVector<CompoundEntry> entries;
        for (int i = 0; i < streams; ++i)
            entries.append({QStringLiteral("S%1").arg(i), pattern(100 + i, i)});
        const Compound c = writeCompound(entries);
        // A directory sector holds four entries and the root takes one. Adding 3 rounds up: 3
        // streams give 7 / 4 = 1 sector, 4 streams give 8 / 4 = 2.
        QCOMPARE(c.directorySectors.size(), (streams + 1 + 3) / 4);
        for (int i = 0; i < streams; ++i)
            QCOMPARE(streamOf(c.file, qPrintable(QStringLiteral("S%1").arg(i))), pattern(100 + i, i));
    }

    // Two storages read in turn keep their own state.
    void storagesShareNothing()
    {
        const QByteArray a = pattern(9000, 5), b = pattern(9000, 6);
        QByteArray fileA = writeCompound({{QStringLiteral("Workbook"), a}}, 1).file;
        // The stream ahead of "Workbook" gives this file another layout than the first, so sector
        // tables mixed up between the storages would yield wrong bytes.
        QByteArray fileB = writeCompound({{QStringLiteral("Pad"), pattern(5000, 1)}, {QStringLiteral("Workbook"), b}}).file;
        QBuffer bufferA(&fileA), bufferB(&fileB);
        MPIStorage storageA(bufferA), storageB(bufferB);
        QVERIFY(StgOpenStorage(&storageA, QIODevice::ReadOnly));
        QVERIFY(StgOpenStorage(&storageB, QIODevice::ReadOnly));
        MPIStream *rawA = nullptr, *rawB = nullptr;
        QVERIFY(storageA.OpenStream("Workbook", rawA));
        QVERIFY(storageB.OpenStream("Workbook", rawB));
        std::unique_ptr<MPIStream> streamA(rawA), streamB(rawB);
        QByteArray readA, readB;
        // Thirteen rounds: twelve full chunks reach 8400 and the last read returns 600 bytes,
        // which is why got and not 700 is appended.
        for (int at = 0; at < 9000; at += 700) {
            char chunk[700];
            quint32 got = 0;
            QVERIFY(streamA->streamRead(chunk, 700, got));
            readA.append(chunk, int(got));
            QVERIFY(streamB->streamRead(chunk, 700, got));
            readB.append(chunk, int(got));
        }
        QCOMPARE(readA, a);
        QCOMPARE(readB, b);
    }

    // Each damage is refused with the read message, leaves no window and
    // takes no time.
    void refusesHostileContainers_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Why the message says the workbook could not be read.
        QTest::addColumn<int>("why");
        const int structure = ErrorStrings::Err368;
        const QByteArray workbook = bigWorkbook();
        // Builds a new image on each call, so no damage carries over into the next case.
        const auto base = [&]() { return writeCompound({{QStringLiteral("Workbook"), workbook}}); };
        // A workbook under the cutoff, stored in the mini stream; the mini FAT cases need one.
        const auto small = [&]() {
            return writeCompound({{QStringLiteral("Workbook"),
                                   Biff::workbook({QStringLiteral("S")}, QByteArray(), {Biff::number(0, 0, 0, 1)})}});
        };
        {
            Compound c = base();
            const QVector<int> &s = c.streamSectors.at(0);
            // The second sector points back to the first, so the chain never reaches an end.
            c.setFat(s.at(1), s.at(0));
            QTest::newRow("FAT chain loops") << c.file << structure;
        }
        {
            Compound c = writeCompound({{QStringLiteral("Workbook"), workbook},
                                        {QStringLiteral("B"), pattern(10, 1)},
                                        {QStringLiteral("C"), pattern(10, 2)}});
            // The root and three streams fill the sector's four slots, so no unused entry ends the
            // walk, and the sector names itself as its successor.
            c.setFat(c.directorySectors.at(0), c.directorySectors.at(0));
            QTest::newRow("directory of full sectors loops") << c.file << structure;
        }
        {
            Compound c = base();
            // Sector 100000 would start some 51 million bytes in, far past the end of this file.
            patch32(c.file, 76, 100000);
            QTest::newRow("FAT list beyond the file") << c.file << structure;
        }
        {
            Compound c = base();
            patch32(c.file, 48, 100000);
            QTest::newRow("directory beyond the file") << c.file << structure;
        }
        {
            Compound c = small();
            patch32(c.file, 60, 100000);
            QTest::newRow("mini FAT beyond the file") << c.file << structure;
        }
        {
            Compound c = base();
            c.setFat(c.streamSectors.at(0).at(2), 100000);
            QTest::newRow("stream chain beyond the file") << c.file << structure;
        }
        {
            Compound c = base();
            // The value -1 marks a free sector, not the end of a chain, and the chain breaks off
            // before the stream size is reached.
            c.setFat(c.streamSectors.at(0).at(2), -1);
            QTest::newRow("stream chain reaches a free sector") << c.file << structure;
        }
        {
            Compound c = writeCompound({{QStringLiteral("Workbook"), workbook}}, 110);
            // The link patched next matters only in a file that has DIFAT sectors, which the
            // argument 110 brings about even for this small workbook.
            QVERIFY(!c.difatSectors.isEmpty());
            patch32(c.file, 68, 100000);
            QTest::newRow("DIFAT link beyond the file") << c.file << structure;
        }
        // The largest signed value, a modest number that is still more sectors than the file
        // holds, and one with all bits set.
        for (const qint64 count : {qint64(0x7FFFFFFF), qint64(5000), qint64(-1)}) {
            Compound c = base();
            patch32(c.file, 72, count);
            QTest::newRow(qPrintable(QStringLiteral("DIFAT count %1").arg(count))) << c.file << structure;
            Compound d = base();
            patch32(d.file, 44, count);
            QTest::newRow(qPrintable(QStringLiteral("FAT count %1").arg(count))) << d.file << structure;
        }
        {
            Compound c = base();
            // Entry 0 is the root, so entry 1 is the workbook stream; its size is at offset 120
            // and its first sector at 116.
            patch32(c.file, c.entryOffset(1) + 120, -5);
            QTest::newRow("negative stream size") << c.file << structure;
            Compound d = base();
            patch32(d.file, d.entryOffset(1) + 120, d.file.size() + 512);
            QTest::newRow("stream size beyond the file") << d.file << structure;
        }
        {
            Compound c = small();
            patch32(c.file, c.entryOffset(1) + 116, 5000);
            QTest::newRow("mini sector beyond the mini FAT") << c.file << structure;
            Compound d = small();
            // Inside the mini FAT's 128 entries, beyond the one root sector.
            patch32(d.file, d.entryOffset(1) + 116, 60);
            // The value -2 ends the chain, so the mini FAT walk itself is in order. Mini sector 60
            // starts at byte 3840 of the mini stream, while one root sector ends at 512.
            patch32(d.file, d.miniFatEntryOffset(60), -2);
            QTest::newRow("mini sector beyond the root chain") << d.file << structure;
        }
        {
            Compound c = base();
            // The file is laid out with shifts 9 and 6, for 512 and 64 bytes; 12 and 7 would mean
            // 4096 and 128.
            patch16(c.file, 30, 12);
            QTest::newRow("sector shift 12") << c.file << structure;
            Compound d = base();
            patch16(d.file, 32, 7);
            QTest::newRow("mini shift 7") << d.file << structure;
        }
        {
            Compound c = writeCompound({{QStringLiteral("Workbook"), QByteArray(), 1}});
            // The container itself is sound here, so the reason given is the other string.
            QTest::newRow("Workbook is a storage") << c.file << int(ErrorStrings::Err367);
            Compound d = writeCompound({{QStringLiteral("Other"), workbook}});
            QTest::newRow("no workbook stream") << d.file << int(ErrorStrings::Err367);
        }
    }
    void refusesHostileContainers()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, why);
        QTemporaryDir dir;
        const QString path = dir.filePath("damaged.xls");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        const int windows = openWindowCount();
        MessageCatcher messages;
        QElapsedTimer timer;
        timer.start();
        // OpenAFile returns true on failure and false on success, as the test of the undamaged
        // file shows.
        QVERIFY(OpenAFile(path, false, false, false));
        // A loop followed without end, or work scaled to a false count, would overrun this second.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(messages.texts.size(), 1);
        // The message says what is wrong with the container.
        QCOMPARE(messages.texts.first(), GetErrorString(ErrorStrings::Err364)
                                             .arg(QStringLiteral("damaged.xls"), GetErrorString(ErrorStrings::ErrorStringId(why))));
        QCOMPARE(openWindowCount(), windows);
    }

    // The undamaged file of the damage cases opens.
    void undamagedFileOpens()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sound.xls");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Written with 110, like the DIFAT link case, so the longer route through the DIFAT is
        // also shown to open.
        out.write(writeCompound({{QStringLiteral("Workbook"), bigWorkbook()}}, 110).file);
        out.close();
        const int windows = openWindowCount();
        MessageCatcher messages;
        QVERIFY(!OpenAFile(path, false, false, false));
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(openWindowCount(), windows + 1);
        auto *w = qobject_cast<DataWindow *>(MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(w);
        // The window takes the name of the sheet, not of the file.
        QCOMPARE(w->getWindowName(), QStringLiteral("Data"));
        QCOMPARE(w->getColumn(0)->getDataValue(399), 399.0);
        // The change flag is cleared and the window closed, so that the count returns to where it
        // started.
        w->setWindowChanged(false);
        w->closeWindow(MP::DiscardChanges);
        QCOMPARE(openWindowCount(), windows);
    }
};

// The moc file has to follow the class, because Q_OBJECT is used in a source file and not in a
// header.
MP_TEST_MAIN(TestCompoundFile)
#include "tst_compoundfile.moc"
