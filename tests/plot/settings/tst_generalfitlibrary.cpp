/*
 * Checks how the general-fit library hands out its 30 id slots and how single fits and whole
 * libraries go to and from their stored bytes. The library keeps a list of fits, reached by index,
 * beside the slots, each of which holds a fit index or -1 when it is free, so one fit can answer
 * to several ids. The helpers build a library or a raw record, and the tests compare slots, fields
 * or written bytes after an operation. Stored counts are bent to the library's limits, while a
 * foreign tag or version throws.
 */
#include "core/MPException.h"
#include "plot/settings/GeneralFitTable.h"
#include "support/MPTestMain.h"

#include <QBuffer>
#include <QDataStream>

// The general-fit library: id slots, lookups, the default library and the
// stored records.
class TestGeneralFitLibrary : public QObject
{
    Q_OBJECT
private slots:
    void newLibraryIsEmpty();
    void binding_data();
    void binding();
    void lookups_data();
    void lookups();
    void fullLibraryRefusesMore();
    void equalNamesMatchTheFirst();
    void setFitReplacesEveryField();
    void defaultLibrary();
    void fitRuntimeHelpers();
    void fitBytes();
    void tableBytes();
    void versionOneKeepsThirty();
    void partialCounts_data();
    void partialCounts();
    void versionTwoIsNormalised_data();
    void versionTwoIsNormalised();
    void countsBeyondTheBytesFail();
    void foreignRecordsThrow_data();
    void foreignRecordsThrow();
};

namespace
{

using Slots = QVector<int>;

// A library of count fits named f0, f1, ... bound to ids 0, 1, ...
GeneralFitTable libraryOf(int count)
{
    GeneralFitTable table;
    // An id of -1 asks for the first free slot, so the fits land in slots 0, 1, 2 in turn. Keep
    // count at 30 or below: appendFit refuses a 31st fit, and the loop does not look at its
    // result.
    for (int i = 0; i < count; ++i)
        table.appendFit(GeneralFit(QStringLiteral("f%1").arg(i)), -1);
    return table;
}

// The index each of the first n slots holds.
Slots slotsOf(const GeneralFitTable &table, int n)
{
    Slots out;
    // Keep n at 30 or below. getFitIndexFromId moves an id past the end back to the last slot, so
    // a larger n would repeat slot 29.
    for (int id = 0; id < n; ++id)
        out << table.getFitIndexFromId(id);
    return out;
}

// Equal bytes mean that two fits agree in every stored field. The runtime values paramCount,
// paramListPositions and variableNames are not in the bytes and have to be checked on their own.
QByteArray written(const GeneralFit &fit)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << fit;
    return bytes;
}

QByteArray written(const GeneralFitTable &table)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    table.writeToStream(out);
    return bytes;
}

// A version-1 record of count fits named v0, v1, ...
QByteArray versionOneRecord(int count)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // A version-1 record ends after its fits and has no slot list, so the reader has to bind the
    // fits to ids itself.
    out << quint32(0xF000000B) << qint16(1) << quint32(count);
    for (int i = 0; i < count; ++i)
        out << GeneralFit(QStringLiteral("v%1").arg(i));
    return bytes;
}

// A version-2 record with the given fits and slots.
QByteArray versionTwoRecord(int fitCount, const QVector<qint32> &ids)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(0xF000000B) << qint16(2) << quint32(fitCount);
    for (int i = 0; i < fitCount; ++i)
        out << GeneralFit(QStringLiteral("w%1").arg(i));
    // The slot count is independent of the fit count and need not be 30, so a row can ask for a
    // short, a long or an out-of-range list.
    out << quint32(ids.size());
    for (qint32 id : ids)
        out << id;
    return bytes;
}

GeneralFitTable readTable(const QByteArray &bytes, QDataStream::Status *status = nullptr)
{
    QDataStream in(bytes);
    // The target already holds f0 and f1 in slots 0 and 1. A read that only added to it, or failed
    // without clearing it, would leave them behind.
    GeneralFitTable table = libraryOf(2);
    table.readFromStream(in);
    // The status must be taken before the stream goes out of scope. A count that the bytes cannot
    // fill shows up only here, whereas a wrong tag or version throws.
    if (status)
        *status = in.status();
    return table;
}

} // namespace

void TestGeneralFitLibrary::newLibraryIsEmpty()
{
    const GeneralFitTable table;
    QCOMPARE(table.getFitCount(), 0);
    // getNextId gives the first free slot: 0 here, and -1 once all 30 are taken.
    QCOMPARE(table.getNextId(), 0);
    QVERIFY(!table.isValidFitId(0));
    QCOMPARE(table.matchFitName(QString()), -1);
    QCOMPARE(table.getFitIndexFromId(0), -1);
    // Lookups on an empty library give an empty fit instead of failing.
    QVERIFY(table.getFit(0).name.isEmpty());
    QVERIFY(table.getFitFromId(3).equation.isEmpty());
    // A write to the fit handed out for a missing index must not show up in the next lookup or add
    // a fit.
    GeneralFitTable changed;
    changed.getFit(0).name = QStringLiteral("lost");
    QVERIFY(changed.getFit(0).name.isEmpty());
    QCOMPARE(changed.getFitCount(), 0);
}

// Each row makes one call of setFitIdForIndex(index, id). A slot that another fit holds is left
// alone: in the second row slot 5 holds fit 1, so fit 2 goes to slot 1, the first free one,
// although it already has slot 2.
void TestGeneralFitLibrary::binding_data()
{
    QTest::addColumn<Slots>("start");     // index of each of slots 0..6 before
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("id");
    QTest::addColumn<Slots>("expected");  // slots 0..6 after

    // Three fits bound 0, 1, 2 unless a row binds them otherwise.
    QTest::newRow("free slot binds the fit a second time")
        << Slots{0, 1, 2, -1, -1, -1, -1} << 2 << 5 << Slots{0, 1, 2, -1, -1, 2, -1};
    QTest::newRow("slot held by another fit: first free slot instead")
        << Slots{0, -1, 2, -1, -1, 1, -1} << 2 << 5 << Slots{0, 2, 2, -1, -1, 1, -1};
    QTest::newRow("slot already holds the fit") << Slots{0, 1, 2, -1, -1, -1, -1} << 1 << 1
                                                << Slots{0, 1, 2, -1, -1, -1, -1};
    QTest::newRow("id -1 takes the first free slot") << Slots{0, 1, 2, -1, -1, -1, -1} << 0 << -1
                                                     << Slots{0, 1, 2, 0, -1, -1, -1};
    // With three fits the valid indexes are 0 to 2. Index 3 must leave slot 4 at -1 instead of
    // storing a link to a fit that is not there.
    QTest::newRow("invalid index changes nothing") << Slots{0, 1, 2, -1, -1, -1, -1} << 3 << 4
                                                   << Slots{0, 1, 2, -1, -1, -1, -1};
    QTest::newRow("negative index changes nothing") << Slots{0, 1, 2, -1, -1, -1, -1} << -1 << 4
                                                    << Slots{0, 1, 2, -1, -1, -1, -1};
}

void TestGeneralFitLibrary::binding()
{
    QFETCH(Slots, start);
    QFETCH(int, index);
    QFETCH(int, id);
    QFETCH(Slots, expected);

    // A record is the only way to set every slot freely.
    QVector<qint32> ids(30, -1);
    for (int s = 0; s < start.size(); ++s)
        ids[s] = start.at(s);
    GeneralFitTable table = readTable(versionTwoRecord(3, ids));
    // The start is checked first, so that a slip in reading the record is not mistaken for one in
    // setFitIdForIndex.
    QCOMPARE(slotsOf(table, 7), start);

    table.setFitIdForIndex(index, id);
    QCOMPARE(slotsOf(table, 7), expected);
}

// The rows separate two treatments of an id outside 0..29. getFitIndexFromId moves it to the
// nearest end, so 45 reads slot 29 and gives fit 2, while isValidFitId and getFitNameFromId turn
// the same id down.
void TestGeneralFitLibrary::lookups_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("name");

    // Fits f0, f1, f2 with f2 also bound to slot 29 and slot 5 free.
    QTest::newRow("bound slot") << 1 << 1 << true << "f1";
    QTest::newRow("free slot") << 5 << -1 << false << "";
    QTest::newRow("45 reads slot 29") << 45 << 2 << false << "";
    QTest::newRow("slot 29") << 29 << 2 << true << "f2";
    QTest::newRow("-3 reads slot 0") << -3 << 0 << false << "";
}

void TestGeneralFitLibrary::lookups()
{
    QFETCH(int, id);
    QFETCH(int, index);
    QFETCH(bool, valid);
    QFETCH(QString, name);

    GeneralFitTable table = libraryOf(3);
    table.setFitIdForIndex(2, 29);
    QCOMPARE(table.getFitIndexFromId(id), index);
    QCOMPARE(table.isValidFitId(id), valid);
    QCOMPARE(table.getFitNameFromId(id), name);
    if (valid)
        QCOMPARE(table.getFitFromId(id).name, name);
    QCOMPARE(table.getFitIdFromIndex(-1), -1);
    // f2 sits in slots 2 and 29, and the lower of the two is reported as its id.
    QCOMPARE(table.getFitIdFromIndex(2), 2);
    QCOMPARE(table.getFitName(3), QString());
}

void TestGeneralFitLibrary::fullLibraryRefusesMore()
{
    GeneralFitTable table;
    QCOMPARE(table.appendFit(GeneralFit(QStringLiteral("first")), -1), 0);
    QCOMPARE(table.getFitIndexFromId(0), 0);
    for (int i = 1; i < 30; ++i)
        QCOMPARE(table.appendFit(GeneralFit(QStringLiteral("f%1").arg(i)), -1), i);
    QCOMPARE(table.getNextId(), -1);
    // The bytes hold every fit and all 30 slots, so comparing them shows that the refused fit left
    // a trace in neither.
    const QByteArray before = written(table);
    QCOMPARE(table.appendFit(GeneralFit(QStringLiteral("31st")), -1), -1);
    QCOMPARE(written(table), before);
}

// The search follows the order of the fits, not of the slots. Both Decay fits match, and the
// earlier one has id 7, so the result is 7 although the later one has the lower id 2. Case and
// trailing blanks count.
void TestGeneralFitLibrary::equalNamesMatchTheFirst()
{
    GeneralFitTable table;
    table.appendFit(GeneralFit(QStringLiteral("Line")), 4);
    table.appendFit(GeneralFit(QStringLiteral("Decay")), 7);
    table.appendFit(GeneralFit(QStringLiteral("Decay")), 2);
    QCOMPARE(table.matchFitName(QStringLiteral("Decay")), 7);
    QCOMPARE(table.matchFitName(QStringLiteral("decay")), -1);
    QCOMPARE(table.matchFitName(QStringLiteral("Decay ")), -1);
    QCOMPARE(table.matchFitName(QStringLiteral("Line")), 4);
}

void TestGeneralFitLibrary::setFitReplacesEveryField()
{
    GeneralFitTable table = libraryOf(2);
    GeneralFit fit(QStringLiteral("new"));
    fit.equation = QStringLiteral("m1*M0;");
    fit.usePartials = true;
    fit.weightData = true;
    fit.allowableError = 0.5;
    fit.setFitPartial(0, QStringLiteral("M0"));
    // The new contents replace fit 1 in place and id 9 is bound to it as well. Slot 1 keeps its
    // link, so both ids lead to the new fit.
    table.setFit(1, fit, 9);
    QCOMPARE(written(table.getFit(1)), written(fit));
    QCOMPARE(table.getFitIndexFromId(9), 1);
    QCOMPARE(table.getFitIndexFromId(1), 1);
    // With two fits, index 2 is one past the end. setFit does not append there, and id 3 stays
    // free.
    table.setFit(2, fit, 3);
    QCOMPARE(table.getFitCount(), 2);
    QCOMPARE(table.getFitIndexFromId(3), -1);
}

// The four fits already present must go, which is why slots 1 and 2 have to read -1 afterwards.
void TestGeneralFitLibrary::defaultLibrary()
{
    GeneralFitTable table = libraryOf(4);
    SetDefaultGeneralFitTable(table);
    QCOMPARE(table.getFitCount(), 1);
    QCOMPARE(slotsOf(table, 3), (Slots{0, -1, -1}));
    const GeneralFit &fit = table.getFitFromId(0);
    QCOMPARE(fit.name, QStringLiteral("fit 1"));
    QCOMPARE(fit.equation, QStringLiteral("m1 + m2 * M0; m1=1; m2=1;"));
    // The partials are the derivatives of m1 + m2 * M0 by m1 and by m2, hence 1 and M0, and the
    // other seven stay empty.
    QCOMPARE(fit.getFitPartial(0), QStringLiteral("1"));
    QCOMPARE(fit.getFitPartial(1), QStringLiteral("M0"));
    for (int n = 2; n < 9; ++n)
        QVERIFY(fit.getFitPartial(n).isEmpty());
    QVERIFY(!fit.usePartials);
    QVERIFY(!fit.weightData);
    QCOMPARE(fit.allowableError, 0.1);
    QCOMPARE(fit.paramCount, 2);
}

// Positions are taken modulo 32 and kept as bits of one value. Setting 1 and 35 gives bits 1 and
// 3, 0x02 + 0x08 = 0x0A, and clearing 33 removes bit 1 and leaves 0x08.
void TestGeneralFitLibrary::fitRuntimeHelpers()
{
    GeneralFit fit;
    fit.setParamListPosition(1);
    fit.setParamListPosition(35); // bit 3
    QCOMPARE(fit.paramListPositions, quint32(0x0A));
    QVERIFY(fit.testParamListPosition(3));
    QVERIFY(!fit.testParamListPosition(2));
    fit.clearParamListPosition(33); // bit 1
    QCOMPARE(fit.paramListPositions, quint32(0x08));
    fit.setParamListPosition(-1); // bit 31
    QVERIFY(fit.testParamListPosition(31));

    const QVector<QString> labels = GeneralFit::buildDefaultVarNameList();
    QCOMPARE(labels.size(), 9);
    QCOMPARE(labels.first(), QStringLiteral("m1 ="));
    QCOMPARE(labels.last(), QStringLiteral("m9 ="));
    fit.initVariableNameList();
    QCOMPARE(fit.variableNames.size(), 9);
    QCOMPARE(fit.variableNames.at(4), QStringLiteral("m5"));

    fit.setFitPartial(3, QStringLiteral("2*M0"));
    // Partials run from 0 to 8. A write to index 9 is dropped and must not lengthen the list.
    fit.setFitPartial(9, QStringLiteral("ignored"));
    QCOMPARE(fit.getFitPartial(9), QString());
    fit.clearFitPartials();
    QCOMPARE(fit.partials.size(), 9);
    QVERIFY(fit.getFitPartial(3).isEmpty());
}

void TestGeneralFitLibrary::fitBytes()
{
    GeneralFit fit(QStringLiteral("q"));
    fit.usePartials = true;
    fit.allowableError = 0.5;
    fit.equation = QStringLiteral("m1*M0;");
    fit.setFitPartial(0, QStringLiteral("M0"));
    fit.paramCount = 1;
    fit.paramListPositions = 2;
    // QDataStream writes a QString as its length in bytes and then its UTF-16 units, so the six
    // characters of the equation give the length 0x0C. A null string is FFFFFFFF alone, as for the
    // eight partials not set. paramCount and paramListPositions leave no trace.
    const QByteArray expected = QByteArray::fromHex(
        "f000000a" "0001" "01" "00" "3fe0000000000000"
        "00000002" "0071"
        "0000000c" "006d0031002a004d0030003b"
        "00000009" "00000004" "004d0030"
        "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff");
    QCOMPARE(written(fit), expected);

    GeneralFit back;
    // These runtime values would belong to the previous fit after a read, so the reader has to
    // reset them although the record does not mention them.
    back.paramCount = 5;
    back.paramListPositions = 7;
    back.initVariableNameList();
    QDataStream in(expected);
    in >> back;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(written(back), expected);
    QCOMPARE(back.paramCount, 0);
    QCOMPARE(back.paramListPositions, quint32(0));
    QVERIFY(back.variableNames.isEmpty());
}

void TestGeneralFitLibrary::tableBytes()
{
    GeneralFitTable table;
    GeneralFit fit(QStringLiteral("a"));
    fit.weightData = true;
    fit.equation = QStringLiteral("m1;");
    table.appendFit(fit, 3);
    QByteArray expected = QByteArray::fromHex(
        "f000000b" "0002" "00000001"
        "f000000a" "0001" "00" "01" "3fb999999999999a" "00000002" "0061" "00000006" "006d0031003b"
        "00000009"
        "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
        "0000001e" "ffffffffffffffffffffffff" "00000000");
    // Three free slots, the one that holds index 0 for id 3, and these 26 make up the 30 announced
    // by the count 0x1E.
    for (int i = 4; i < 30; ++i)
        expected += QByteArray::fromHex("ffffffff");
    QCOMPARE(written(table), expected);
    QCOMPARE(written(readTable(expected)), expected);
}

void TestGeneralFitLibrary::versionOneKeepsThirty()
{
    QDataStream::Status status = QDataStream::Ok;
    // Five fits more than the library can hold. The first 30 are kept, each under the id equal to
    // its index, and the surplus does not count as a read error.
    const GeneralFitTable table = readTable(versionOneRecord(35), &status);
    QCOMPARE(status, QDataStream::Ok);
    QCOMPARE(table.getFitCount(), 30);
    for (int id = 0; id < 30; ++id) {
        QCOMPARE(table.getFitIndexFromId(id), id);
        QCOMPARE(table.getFitNameFromId(id), QStringLiteral("v%1").arg(id));
    }
}

void TestGeneralFitLibrary::partialCounts_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("7 partials") << 7;
    QTest::newRow("12 partials") << 12;
}

void TestGeneralFitLibrary::partialCounts()
{
    QFETCH(int, count);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << quint32(0xF000000A) << qint16(1) << false << false;
        out.setFloatingPointPrecision(QDataStream::DoublePrecision);
        out << 0.1 << QStringLiteral("p") << QStringLiteral("m1;") << quint32(count);
        for (int i = 0; i < count; ++i)
            out << QStringLiteral("d%1").arg(i);
        out << quint32(0xABCD); // what follows the record stays unread
    }
    QDataStream in(bytes);
    GeneralFit fit;
    in >> fit;
    QCOMPARE(fit.partials.size(), 9);
    // With 7 stored, partials 7 and 8 come back empty. With 12, d9 to d11 must be read and
    // dropped, or the tail would start inside them.
    for (int i = 0; i < 9; ++i)
        QCOMPARE(fit.getFitPartial(i), i < count ? QStringLiteral("d%1").arg(i) : QString());
    quint32 tail = 0;
    in >> tail;
    QCOMPARE(tail, quint32(0xABCD));
}

void TestGeneralFitLibrary::versionTwoIsNormalised_data()
{
    QTest::addColumn<int>("fitCount");
    QTest::addColumn<QVector<qint32>>("ids");
    QTest::addColumn<int>("expectedFits");
    QTest::addColumn<Slots>("expectedSlots"); // slots 0..4 and 29

    QTest::newRow("as stored") << 3 << QVector<qint32>{2, -1, 0, 1} << 3 << Slots{2, -1, 0, 1, -1, -1};
    QTest::newRow("short id list grows to 30 free slots")
        << 2 << QVector<qint32>{1} << 2 << Slots{1, -1, -1, -1, -1, -1};
    // Two fits make only 0 and 1 valid, so the 5, the -7 and the 2 become -1 while slots 1 and 4
    // keep their links.
    QTest::newRow("ids beyond the fits are freed")
        << 2 << QVector<qint32>{5, 1, -7, 2, 0} << 2 << Slots{-1, 1, -1, -1, 0, -1};
    QVector<qint32> long40(40, -1);
    // Index 31 is good among the 40 stored fits but lies past the 30 that are kept, so slot 29 is
    // freed. Slot 35 is cut off together with its value, and slot 3 keeps 29, the last fit that
    // remains.
    long40[29] = 31;
    long40[35] = 0;
    long40[3] = 29;
    QTest::newRow("40 fits keep 30, 40 slots keep 30") << 40 << long40 << 30 << Slots{-1, -1, -1, 29, -1, -1};
}

void TestGeneralFitLibrary::versionTwoIsNormalised()
{
    QFETCH(int, fitCount);
    QFETCH(QVector<qint32>, ids);
    QFETCH(int, expectedFits);
    QFETCH(Slots, expectedSlots);

    // Starting from a failure makes the check below pass only if readTable really sets the status.
    QDataStream::Status status = QDataStream::ReadPastEnd;
    const GeneralFitTable table = readTable(versionTwoRecord(fitCount, ids), &status);
    QCOMPARE(status, QDataStream::Ok);
    QCOMPARE(table.getFitCount(), expectedFits);
    Slots seen = slotsOf(table, 5);
    seen << table.getFitIndexFromId(29);
    QCOMPARE(seen, expectedSlots);
    // A normalised library writes 30 slots.
    const QByteArray bytes = written(table);
    QDataStream back(bytes);
    GeneralFitTable again;
    again.readFromStream(back);
    QCOMPARE(written(again), bytes);
}

void TestGeneralFitLibrary::countsBeyondTheBytesFail()
{
    QByteArray bytes = versionTwoRecord(1, QVector<qint32>(30, 0));
    // A fit count of four billion in a record of a few hundred bytes.
    bytes[6] = char(0xff);
    bytes[7] = char(0xff);
    QDataStream::Status status = QDataStream::Ok;
    GeneralFitTable table = readTable(bytes, &status);
    QVERIFY(status != QDataStream::Ok);
    // The failed read leaves no fits at all, not even the two that the target of readTable started
    // with.
    QCOMPARE(table.getFitCount(), 0);
    QVERIFY(!table.isValidFitId(0));

    // An id count far beyond the bytes.
    bytes = versionTwoRecord(1, QVector<qint32>(30, 0));
    // The slot list closes the record: 30 values of four bytes with their count just before them.
    // The high byte 0x7F turns the count 0x1E into 0x7F00001E.
    const int idCountAt = bytes.size() - 30 * 4 - 4;
    bytes[idCountAt] = char(0x7f);
    table = readTable(bytes, &status);
    QVERIFY(status != QDataStream::Ok);
    QCOMPARE(table.getNextId(), 0);
}

void TestGeneralFitLibrary::foreignRecordsThrow_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("wholeTable");
    QTest::addColumn<int>("errorId");

    QTest::newRow("table tag") << QByteArray::fromHex("f000000a000200000000") << true << 9;
    QTest::newRow("table version 3") << QByteArray::fromHex("f000000b000300000000") << true << 10;
    QTest::newRow("table version 0") << QByteArray::fromHex("f000000b000000000000") << true << 10;
    // The fit records end right after the version, so the check must throw before any field is
    // read.
    QTest::newRow("fit tag") << QByteArray::fromHex("f000000b0001") << false << 9;
    QTest::newRow("fit version 2") << QByteArray::fromHex("f000000a0002") << false << 10;
}

void TestGeneralFitLibrary::foreignRecordsThrow()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, wholeTable);
    QFETCH(int, errorId);
    QDataStream in(bytes);
    try {
        if (wholeTable) {
            GeneralFitTable table;
            table.readFromStream(in);
        } else {
            GeneralFit fit;
            fit.readFromStream(in);
        }
        // QFAIL returns from the test function and throws nothing, so the handler below does not
        // see it.
        QFAIL("no exception");
    } catch (const MPException &e) {
        QCOMPARE(int(e.errorId), errorId);
    }
}

MP_TEST_MAIN(TestGeneralFitLibrary)
#include "tst_generalfitlibrary.moc"
