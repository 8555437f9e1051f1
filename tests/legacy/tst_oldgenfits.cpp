/*
 * Checks the older general fit records against bytes built by fullFit and tableHead, and their way
 * to and from the current table. A GeneralFit goes into an OldGenFit or a library into an
 * OldGenFitTable, which is streamed out, read back and turned into a GeneralFitTable by
 * convertOldGenFitTable. A table ties fits to ids through 16 slots: the slot number is the id and
 * its value is the position of the fit. When a table is read, its size word and not its stored
 * count decides how many records follow.
 */
#include "plot/settings/GeneralFitTable.h"
#include "legacy/OldGenFitRecords.h"
#include "legacy/OldMacroFixtures.h"
#include "support/MPTestMain.h"

#include <QDataStream>
#include <QtTest>

// Qt Test calls each _data slot before the slot of the same name and runs that test once per row.
class tst_OldGenFits : public QObject
{
    Q_OBJECT
private slots:
    void fullFormBytes();
    void shortFormBytes();
    void flagsWord_data();
    void flagsWord();
    void emptyFit();
    void fixedFieldsAreCut();
    void emptyTableWrittenAndRead();
    void tableFromLibrary_data();
    void tableFromLibrary();
    void sizeWordGivesTheFits_data();
    void sizeWordGivesTheFits();
    void idFromIndex_data();
    void idFromIndex();
    void conversion();
    void conversionIds();
    void conversionStopsAtTheLimit();
    void roundTripThroughOldLayout();
    void otherVersionsHaveNoStreamForm();
    void everyPrefixFails();
};

namespace
{

using namespace OldMacroFixtures;

// Serves single fits and whole tables alike; the result stays empty when the record writes
// nothing.
template <typename T> QByteArray written(const T &record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << record;
    return bytes;
}

// Fills partials 0, 1 and the last one, 8, so that a shifted or shortened array of partials shows.
// The error 0.25 is exact as a 32-bit float and survives the older form unchanged.
GeneralFit sampleFit(const QString &name)
{
    GeneralFit fit(name);
    fit.usePartials = true;
    fit.weightData = false;
    fit.allowableError = 0.25;
    fit.equation = QStringLiteral("m1+m2*M0");
    fit.setFitPartial(0, QStringLiteral("1"));
    fit.setFitPartial(1, QStringLiteral("M0"));
    fit.setFitPartial(8, QStringLiteral("last"));
    fit.paramCount = 2;
    fit.paramListPositions = 3;
    return fit;
}

// Names each fit after its position, so that a test can tell which fits were kept. The list is
// cleared first so that positions start at 0, as the assertion expects.
GeneralFitTable libraryWithIds(const QVector<int> &ids)
{
    GeneralFitTable table;
    table.clearFitList();
    for (int i = 0; i < ids.size(); ++i) {
        const int index = table.appendFit(GeneralFit(QStringLiteral("fit %1").arg(i)), ids.at(i));
        Q_ASSERT(index == i);
    }
    return table;
}

} // namespace

void tst_OldGenFits::fullFormBytes()
{
    const OldGenFit fit(sampleFit(QStringLiteral("Line")), 2);
    // The id takes 4 bytes, the name 32, the flags 2 and two 16-bit words 4; the equation follows
    // at 42 and nine partials of 256 bytes at 298. They end at 2602, and the allowable error lies
    // in what remains up to 2608.
    QCOMPARE(fit.getSizeof(), 2608);
    // The flags word 0x0001 has partials in its low byte and no weighting in its high byte.
    // 3e800000 is 0.25 as a big-endian float.
    const QByteArray expected = fullFit(0, "Line", 0x0001, 2, 3, "m1+m2*M0", {"1", "M0", {}, {}, {}, {}, {}, {}, "last"},
                                        QByteArray::fromHex("3e800000"));
    QCOMPARE(expected.size(), 2608);
    QCOMPARE(written(fit), expected);
}

// Version 1 of a single fit leaves out the first 38 bytes, which are id, name and flags: 2608 - 38
// = 2570.
void tst_OldGenFits::shortFormBytes()
{
    GeneralFit current = sampleFit(QStringLiteral("Short"));
    current.usePartials = false;
    // Weighting is on here but off in the record that reads the bytes, so a flag carried over by
    // mistake would show.
    current.weightData = true;
    const OldGenFit fit(current, 1);
    QCOMPARE(fit.getSizeof(), 2570);
    const QByteArray bytes = written(fit);
    // No id, name or flags: the runtime words come first.
    QCOMPARE(bytes, fullFit(0, {}, 0, 2, 3, "m1+m2*M0", {"1", "M0", {}, {}, {}, {}, {}, {}, "last"},
                            QByteArray::fromHex("3e800000"))
                        .mid(38));

    OldGenFit back(0, 1);
    QDataStream in(bytes);
    in >> back;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(back.runtimeWord, qint16(2));
    // The equation is kept as a padded field, so the comparison takes its eight characters and the
    // NUL that ends them.
    QCOMPARE(back.equation.left(9), QByteArray("m1+m2*M0\0", 9));
    QCOMPARE(back.allowableError, 0.25f);
    // The short form carries no flags; the ones given at construction stay.
    QVERIFY(!back.specifyPartials);
    QVERIFY(!back.weightData);
}

void tst_OldGenFits::flagsWord_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<bool>("partials");
    QTest::addColumn<bool>("weight");
    QTest::newRow("none") << 0x0000 << false << false;
    QTest::newRow("partials") << 0x0001 << true << false;
    QTest::newRow("weight") << 0x0100 << false << true;
    QTest::newRow("both") << 0x0101 << true << true;
    // Any bit in a byte turns its flag on: 0x00FE has a low byte other than zero, so partials are
    // on and weighting is off.
    QTest::newRow("any low byte") << 0x00FE << true << false;
    QTest::newRow("any high byte") << 0x8000 << false << true;
}

void tst_OldGenFits::flagsWord()
{
    QFETCH(int, word);
    QFETCH(bool, partials);
    QFETCH(bool, weight);

    OldGenFit read(0, 2);
    // Only the flags word matters here; id 7 is there to show that the field before it was read in
    // step.
    QByteArray bytes = fullFit(7, "F", word, 0, 0, "M0", {});
    QDataStream in(bytes);
    in >> read;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(read.id, 7);
    QCOMPARE(read.specifyPartials, partials);
    QCOMPARE(read.weightData, weight);

    // The constructor from a header flags word reads it the same way.
    const OldGenFit made{qint16(word), 2};
    QCOMPARE(made.specifyPartials, partials);
    QCOMPARE(made.weightData, weight);

    // Written back, each flag is 0 or 1 in its byte.
    const QByteArray out = written(read);
    // The flags lie at 36, after the 4-byte id and the 32-byte name. A word read as 0x00FE goes
    // back as 0x0001, and 0x8000 as 0x0100.
    QCOMPARE(out.mid(36, 2), be16((weight ? 0x100 : 0) | (partials ? 1 : 0)));
}

// A fit made without arguments streams in the full form and already carries a name.
void tst_OldGenFits::emptyFit()
{
    const OldGenFit fit;
    QCOMPARE(written(fit), fullFit(0, "Untitled Fit", 0, 0, 0, {}, {}));
}

// Writing cuts each text so that a NUL still fits: 31 characters for the name, 255 for the
// equation and for a partial. Reading treats them differently: a full name field gives all 32
// characters, while equations and partials stop at 255.
void tst_OldGenFits::fixedFieldsAreCut()
{
    GeneralFit current(QString(40, QLatin1Char('n')));
    current.equation = QString(300, QLatin1Char('e'));
    current.setFitPartial(3, QString(260, QLatin1Char('p')));
    const QByteArray bytes = written(OldGenFit(current, 2));
    QCOMPARE(bytes.mid(4, 32), QByteArray(31, 'n') + QByteArray(1, '\0'));
    QCOMPARE(bytes.mid(42, 256), QByteArray(255, 'e') + QByteArray(1, '\0'));
    QCOMPARE(bytes.mid(298 + 3 * 256, 256), QByteArray(255, 'p') + QByteArray(1, '\0'));
    // The partial after the long one must stay zero, which shows that the cut text did not run
    // into it.
    QCOMPARE(bytes.mid(298 + 4 * 256, 256), QByteArray(256, '\0'));

    // A stored equation of 256 non-NUL bytes reads as 255 characters.
    QByteArray stored = fullFit(0, QByteArray(32, 'N'), 0, 0, 0, {}, {});
    // Both replacements put 256 bytes in place of 256, so the record keeps its length and the
    // later fields stay where they are.
    stored.replace(42, 256, QByteArray(256, 'E'));
    stored.replace(298, 256, QByteArray(256, 'P'));
    OldGenFitTable table;
    QByteArray file = tableHead(2648, 1, {0}) + stored;
    QDataStream in(file);
    in >> table;
    QCOMPARE(in.status(), QDataStream::Ok);
    const GeneralFitTable converted = convertOldGenFitTable(table);
    QCOMPARE(converted.getFit(0).equation, QString(255, QLatin1Char('E')));
    QCOMPARE(converted.getFit(0).getFitPartial(0), QString(255, QLatin1Char('P')));
    // The name field is 32 bytes and ends at its end.
    QCOMPARE(converted.getFit(0).name, QString(32, QLatin1Char('N')));
}

// An empty table still writes one blank record. Its stored count is 0 but its size word is 40 +
// 2608 = 2648, so reading it back gives one untitled fit.
void tst_OldGenFits::emptyTableWrittenAndRead()
{
    const OldGenFitTable empty(1);
    const QByteArray bytes = written(empty);
    QCOMPARE(bytes, tableHead(2648, 0, {}) + fullFit(0, "Untitled Fit", 0, 0, 0, {}, {}));

    OldGenFitTable read(1);
    QDataStream in(bytes);
    in >> read;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(read.count, qint16(1));
    QCOMPARE(read.fits.size(), 1);
    // No slot names this fit, so it has no id in the older table; the conversion then gives it the
    // first free one, 0.
    QCOMPARE(read.getFitIdFromIndex(0), -1);

    const GeneralFitTable converted = convertOldGenFitTable(read);
    QCOMPARE(converted.getFitCount(), 1);
    QCOMPARE(converted.getFit(0).name, QStringLiteral("Untitled Fit"));
    QCOMPARE(converted.getFitIdFromIndex(0), 0);
}

void tst_OldGenFits::tableFromLibrary_data()
{
    QTest::addColumn<QVector<int>>("ids");
    QTest::addColumn<QVector<int>>("idSlots");
    QTest::addColumn<QStringList>("names");
    // Slots exist for ids 0 to 15 only, so the fit with id 20 is left out. The others close up:
    // "fit 2" moves to position 1, and slot 5 therefore holds 1 and not 2.
    QTest::newRow("ids 3, 20, 5") << QVector<int>{3, 20, 5}
                                  << QVector<int>{-1, -1, -1, 0, -1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}
                                  << QStringList{"fit 0", "fit 2"};
    QVector<int> twenty;
    QStringList sixteen;
    QVector<int> inOrder;
    for (int i = 0; i < 20; ++i)
        twenty << i;
    for (int i = 0; i < 16; ++i) {
        sixteen << QStringLiteral("fit %1").arg(i);
        inOrder << i;
    }
    // Ids equal positions here, so the first 16 fits fill all the slots in order and the last four
    // are dropped.
    QTest::newRow("20 fits") << twenty << inOrder << sixteen;
    // Only the first 16 fits are looked at, even when later ones have small ids.
    QVector<int> late{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 16, 17, 18, 19, 15, 14, 1};
    // Positions 14 and 15 have the ids 15 and 14, so slot 15 holds 0 and slot 14 holds 1. Id 1
    // would fit a slot, but its fit stands at position 16.
    QTest::newRow("small id past 16") << late
                                      << QVector<int>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 0}
                                      << QStringList{"fit 14", "fit 15"};
    QTest::newRow("empty library") << QVector<int>{} << QVector<int>(16, -1) << QStringList{};
}

void tst_OldGenFits::tableFromLibrary()
{
    QFETCH(QVector<int>, ids);
    QFETCH(QVector<int>, idSlots);
    QFETCH(QStringList, names);

    const GeneralFitTable library = libraryWithIds(ids);
    const OldGenFitTable old(library, 1);
    QCOMPARE(old.count, qint16(names.size()));
    QCOMPARE(old.fits.size(), names.size());
    for (int k = 0; k < 16; ++k)
        QCOMPARE(int(old.idSlots[k]), idSlots.at(k));
    QCOMPARE(old.headerWord, 1);
    QCOMPARE(old.headerShort, qint16(0));

    const QByteArray bytes = written(old);
    // The size word counts the bytes after it.
    QCOMPARE(bytes.size(), 4 + 40 + 2608 * qMax(1, names.size()));
    QCOMPARE(bytes.left(44), tableHead(40 + 2608 * qMax(1, names.size()), names.size(), idSlots));
    // Record p starts at 44 + 2608 * p, and its name lies 4 bytes further on, after the id.
    for (int p = 0; p < names.size(); ++p)
        QCOMPARE(bytes.mid(44 + 2608 * p + 4, 32), field(names.at(p).toLatin1(), 32));
}

void tst_OldGenFits::sizeWordGivesTheFits_data()
{
    QTest::addColumn<qint64>("sizeWord");
    QTest::addColumn<int>("storedCount");
    QTest::addColumn<int>("recordsInFile");
    QTest::addColumn<int>("fitsRead");
    // The number read is (size word - 40) / 2608 without the remainder. For two fits the size word
    // is 5256, and the stored count of 7 is replaced by 2.
    QTest::newRow("two fits, count 7") << qint64(40 + 2 * 2608) << 7 << 2 << 2;
    QTest::newRow("two fits, count 0") << qint64(40 + 2 * 2608) << 0 << 2 << 2;
    QTest::newRow("one and a bit") << qint64(40 + 2608 + 100) << 3 << 1 << 1;
    // One byte less than the 2648 that a single record needs, so none is read.
    QTest::newRow("below one fit") << qint64(2647) << 1 << 0 << 0;
    QTest::newRow("zero") << qint64(0) << 0 << 0 << 0;
    // A negative size word counts as no fits; it is not a read error.
    QTest::newRow("negative") << qint64(-5000) << 2 << 0 << 0;
}

void tst_OldGenFits::sizeWordGivesTheFits()
{
    QFETCH(qint64, sizeWord);
    QFETCH(int, storedCount);
    QFETCH(int, recordsInFile);
    QFETCH(int, fitsRead);

    QByteArray bytes = tableHead(sizeWord, storedCount, {1, 0});
    for (int i = 0; i < recordsInFile; ++i)
        bytes += fullFit(i, "fit " + QByteArray::number(i), 0, 0, 0, "M0", {});
    // Bytes beyond the records make sure that the reader stops by its own count and not at the end
    // of the data.
    bytes += "tail";
    OldGenFitTable read(1);
    QDataStream in(bytes);
    in >> read;
    QCOMPARE(in.status(), QDataStream::Ok);
    // The size word is kept as it was stored, even where it is negative or no whole number of
    // records.
    QCOMPARE(read.sizeWord, qint32(sizeWord));
    QCOMPARE(int(read.count), fitsRead);
    QCOMPARE(read.fits.size(), fitsRead);
    // Exactly the records the size word names were taken.
    QCOMPARE(in.device()->pos(), qint64(44 + 2608 * fitsRead));
    for (int i = 0; i < fitsRead; ++i)
        QCOMPARE(read.fits.at(i).id, i);
}

void tst_OldGenFits::idFromIndex_data()
{
    QTest::addColumn<QVector<int>>("idSlots");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("id");
    QTest::newRow("one slot") << QVector<int>{-1, -1, 0} << 0 << 2;
    // Slots 0, 4 and 15 all name position 1; the answer is 15, not the first match.
    QTest::newRow("highest slot wins") << QVector<int>{1, -1, -1, -1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1}
                                       << 1 << 15;
    QTest::newRow("no slot") << QVector<int>{1, 1} << 0 << -1;
    // Unused slots hold -1 as well, so a plain search for position -1 would find one of them. It
    // must answer -1, meaning no id.
    QTest::newRow("negative position") << QVector<int>{0} << -1 << -1;
    // Slot 2 does name position 2, but the table has only two fits, so the slot is not believed.
    QTest::newRow("past the list") << QVector<int>{0, 1, 2} << 2 << -1;
}

void tst_OldGenFits::idFromIndex()
{
    QFETCH(QVector<int>, idSlots);
    QFETCH(int, position);
    QFETCH(int, id);
    OldGenFitTable table(1);
    table.fits = {OldGenFit(), OldGenFit()};
    // The count is a field of its own and has to be set along with the list.
    table.count = 2;
    for (int k = 0; k < idSlots.size(); ++k)
        table.idSlots[k] = qint16(idSlots.at(k));
    QCOMPARE(table.getFitIdFromIndex(position), id);
}

void tst_OldGenFits::conversion()
{
    // runtime word -2 and mask 0x8001 are widened with their sign.
    QByteArray bytes = tableHead(40 + 2608, 1, {-1, 0})
                       + fullFit(9, "Decay", 0x0101, 0xFFFE, 0x8001, "m1*exp(-m2*M0)",
                                 {"exp(-m2*M0)", "-m1*M0*exp(-m2*M0)", {}, {}, {}, {}, {}, {}, "z"},
                                 QByteArray::fromHex("3f000000"));
    OldGenFitTable old(1);
    QDataStream in(bytes);
    in >> old;
    QCOMPARE(in.status(), QDataStream::Ok);
    const GeneralFitTable table = convertOldGenFitTable(old);
    QCOMPARE(table.getFitCount(), 1);
    // The id comes from slot 1, which names position 0. The 9 stored in the record itself plays no
    // part.
    QCOMPARE(table.getFitIdFromIndex(0), 1);
    const GeneralFit &fit = table.getFit(0);
    QCOMPARE(fit.name, QStringLiteral("Decay"));
    QVERIFY(fit.usePartials);
    QVERIFY(fit.weightData);
    QCOMPARE(fit.allowableError, 0.5);
    QCOMPARE(fit.equation, QStringLiteral("m1*exp(-m2*M0)"));
    QCOMPARE(fit.getFitPartial(0), QStringLiteral("exp(-m2*M0)"));
    QCOMPARE(fit.getFitPartial(1), QStringLiteral("-m1*M0*exp(-m2*M0)"));
    QCOMPARE(fit.getFitPartial(2), QString());
    QCOMPARE(fit.getFitPartial(8), QStringLiteral("z"));
    QCOMPARE(fit.paramCount, -2);
    // 0x8001 is negative as a 16-bit value, so widening fills the upper half with ones.
    QCOMPARE(fit.paramListPositions, quint32(0xFFFF8001u));
}

void tst_OldGenFits::conversionIds()
{
    // Positions 0 and 2 are named by idSlots 4 and 0; position 1 by none and
    // takes the first id free after the named ones are bound in order.
    OldGenFitTable old(1);
    old.fits = {OldGenFit(), OldGenFit(), OldGenFit()};
    old.count = 3;
    // Slot 4 gives position 0 the id 4, and slot 0 claims id 0 for position 2. The slots left
    // alone name no fit.
    old.idSlots[4] = 0;
    old.idSlots[0] = 2;
    const GeneralFitTable table = convertOldGenFitTable(old);
    QCOMPARE(table.getFitCount(), 3);
    QCOMPARE(table.getFitIdFromIndex(0), 4);
    QCOMPARE(table.getFitIdFromIndex(1), 0);
    // Slot 0 is taken by then: position 2 moves to the next free id.
    QCOMPARE(table.getFitIdFromIndex(2), 1);
}

// Reading takes all 32 records the size word names; only the conversion stops, and it keeps the
// first 30 in their order.
void tst_OldGenFits::conversionStopsAtTheLimit()
{
    QByteArray bytes = tableHead(40 + 2608 * 32, 32, {});
    for (int i = 0; i < 32; ++i)
        bytes += fullFit(0, "fit " + QByteArray::number(i), 0, 0, 0, {}, {});
    OldGenFitTable old(1);
    QDataStream in(bytes);
    in >> old;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(old.fits.size(), 32);
    const GeneralFitTable table = convertOldGenFitTable(old);
    QCOMPARE(table.getFitCount(), 30);
    QCOMPARE(table.getFit(29).name, QStringLiteral("fit 29"));
}

void tst_OldGenFits::roundTripThroughOldLayout()
{
    GeneralFitTable library;
    library.clearFitList();
    // The ids 6 and 2 are below 16, so both fits are kept, and they run against the order of
    // positions, so a mix-up of id and position would show.
    library.appendFit(sampleFit(QStringLiteral("first")), 6);
    GeneralFit second = sampleFit(QStringLiteral("second"));
    second.usePartials = false;
    second.weightData = true;
    // 0.125 is a power of two and passes through the 32-bit float without loss, which lets the
    // errors be compared exactly.
    second.allowableError = 0.125;
    library.appendFit(second, 2);

    QByteArray bytes = written(OldGenFitTable(library, 1));
    OldGenFitTable read(1);
    QDataStream in(bytes);
    in >> read;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    const GeneralFitTable back = convertOldGenFitTable(read);
    QCOMPARE(back.getFitCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const GeneralFit &a = library.getFit(i);
        const GeneralFit &b = back.getFit(i);
        QCOMPARE(back.getFitIdFromIndex(i), library.getFitIdFromIndex(i));
        QCOMPARE(b.name, a.name);
        QCOMPARE(b.usePartials, a.usePartials);
        QCOMPARE(b.weightData, a.weightData);
        QCOMPARE(b.allowableError, a.allowableError);
        QCOMPARE(b.equation, a.equation);
        for (int j = 0; j < 9; ++j)
            QCOMPARE(b.getFitPartial(j), a.getFitPartial(j));
        QCOMPARE(b.paramCount, a.paramCount);
        QCOMPARE(b.paramListPositions, a.paramListPositions);
    }
}

void tst_OldGenFits::otherVersionsHaveNoStreamForm()
{
    for (const qint32 version : {0, 2, -1}) {
        OldGenFitTable table(version);
        QCOMPARE(written(table), QByteArray());
        // These bytes are a valid version 1 table, so a reader that overlooked the version would
        // take them and move the position.
        QByteArray bytes = tableHead(2648, 1, {0}) + fullFit(0, "x", 0, 0, 0, {}, {});
        QDataStream in(bytes);
        in >> table;
        QCOMPARE(in.device()->pos(), qint64(0));
        QVERIFY(table.fits.isEmpty());
    }
}

void tst_OldGenFits::everyPrefixFails()
{
    const QByteArray whole = tableHead(40 + 2 * 2608, 2, {0, 1}) + fullFit(0, "a", 1, 0, 0, "M0", {})
                             + fullFit(0, "b", 0, 0, 0, "M0", {});
    // Cuts fall at each byte of the 44-byte head and a little beyond, then every 97 bytes, then at
    // each byte again near the end. With 5260 bytes in all, the steps go 64, 161 and so on up to
    // 5205, and from there one by one to 5259.
    for (int cut = 0; cut < whole.size(); cut += (cut < 64 || whole.size() - cut < 64) ? 1 : 97) {
        OldGenFitTable table(1);
        QDataStream in(whole.left(cut));
        in >> table;
        QVERIFY2(in.status() != QDataStream::Ok, qPrintable(QString::number(cut)));
        // A cut table may keep the first record but must never show both.
        QVERIFY(table.fits.size() < 2);
    }
}

MP_TEST_MAIN(tst_OldGenFits)
#include "tst_oldgenfits.moc"
