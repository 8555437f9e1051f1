/*
 * Checks how curve fits are made, edited, stored as bytes, read back and kept in a column's list,
 * plus two lookups: interpolation in a table of points and finding a general fit by name. The
 * record tests share one hand-written byte layout, which is compared with what the writer gives
 * and then cut or altered to feed the reader. A second builder supplies a fit with curve points,
 * so a test can see whether points survive or are dropped.
 */
#include "ColumnTestHelpers.h"
#include "plot/settings/GeneralFitTable.h"
#include "curvefit/SplineFit.h"
#include "data/columns/DoubleDataColumn.h"
#include "data/columns/RegInfo.h"
#include "support/MPTestMain.h"

#include <cmath>

using namespace ColumnTest;

namespace
{

// Eight zero bytes are the double 0.0 in either byte order. A caller whose count may be negative
// raises it to 0 first.
QByteArray zeroDoubles(int n)
{
    return QByteArray(n * 8, '\0');
}

// The record of RegInfo(1) as made: every count and vector at its default.
QByteArray defaultPolynomialRecord()
{
    // In order: four bytes of tag, two of version, then type 1, order 2, weight column, flags,
    // display id -1 and point count, 30 bytes so far. Two vectors follow, each as a count and its
    // doubles, 11 and then 10. The last 28 bytes bring the record to 234, and tests that patch it
    // by offset depend on these sizes.
    return hex("f0000044 0001 00000001 00000002 00000000 00000000 ffffffff 00000000 0000000b") +
           zeroDoubles(11) + hex("0000000a") + zeroDoubles(10) + hex("00000000 00000000 00000000 00000000") +
           hex("00000000 00000000 00000000");
}

// A computed fit with two curve points.
RegInfo computedFit(int kind)
{
    RegInfo fit(kind);
    fit.coefficients[0] = 0.5;
    fit.errors[9] = -3;
    fit.flags = RegInfo::ErrorsValid;
    fit.displayId = 4;
    fit.pointCount = 2;
    fit.xPoints = {0.5, -3};
    fit.yPoints = {-3, 0.5};
    return fit;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is no test
// itself: it fills the table for the slot named without the ending, which then runs once per row.
class tst_CurveFitRecords : public QObject
{
    Q_OBJECT
private slots:
    void newFits_data();
    void newFits();
    void generalFitIds_data();
    void generalFitIds();
    void editableParts();
    void recordBytes();
    void weightedRecordBytes();
    void recordsReadBack_data();
    void recordsReadBack();
    void otherKindsKeepTheirSmoothingWords();
    void recordRefusals_data();
    void recordRefusals();
    void everyCutIsRefused();
    void shortVectorsAndStrayPoints_data();
    void shortVectorsAndStrayPoints();
    void fitListOfAColumn();
    void fitListAtItsEdges();
    void interpolateFitValue_data();
    void interpolateFitValue();
    void matchFitName();
};

void tst_CurveFitRecords::newFits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<double>("delta");
    QTest::addColumn<int>("iterations");
    QTest::newRow("linear") << 0 << 0.0 << 0.0 << 0;
    QTest::newRow("weighted") << 5 << 0.666 << 0.01 << 2;
    QTest::newRow("general fit 3") << 13 << 0.0 << 0.0 << 0;
}

void tst_CurveFitRecords::newFits()
{
    QFETCH(int, kind);
    QFETCH(double, fraction);
    QFETCH(double, delta);
    QFETCH(int, iterations);
    const RegInfo fit(kind);
    QCOMPARE(fit.type, kind);
    QCOMPARE(fit.order, 2);
    QCOMPARE(fit.weightColumn, 0);
    QCOMPARE(fit.coefficients, QVector<double>(11, 0.0));
    QCOMPARE(fit.errors, QVector<double>(10, 0.0));
    QCOMPARE(fit.weightInfo.smoothFraction, fraction);
    QCOMPARE(fit.weightInfo.smoothDelta, delta);
    QCOMPARE(fit.weightInfo.smoothIterations, iterations);
    QCOMPARE(fit.flags, 0);
    QCOMPARE(fit.displayId, -1);
    QCOMPARE(fit.pointCount, 0);
    QVERIFY(fit.xPoints.isEmpty() && fit.yPoints.isEmpty());
}

void tst_CurveFitRecords::generalFitIds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("general");
    QTest::addColumn<int>("id");
    QTest::newRow("9") << 9 << false << -1;
    // Kinds 10 to 39 are general fits and the id is the kind less 10, so 39 gives 29. The rows on
    // either side of that range give -1.
    QTest::newRow("10") << 10 << true << 0;
    QTest::newRow("39") << 39 << true << 29;
    QTest::newRow("40") << 40 << false << -1;
    QTest::newRow("-1") << -1 << false << -1;
}

void tst_CurveFitRecords::generalFitIds()
{
    QFETCH(int, kind);
    QFETCH(bool, general);
    QFETCH(int, id);
    QCOMPARE(RegInfo::isGenFitType(kind), general);
    QCOMPARE(RegInfo::getGenFitId(kind), id);
    const RegInfo fit(kind);
    QCOMPARE(fit.isGenFitType(), general);
    QCOMPARE(fit.getGenFitId(), id);
}

void tst_CurveFitRecords::editableParts()
{
    // The third argument is in thousandths, so 500 becomes a smoothing fraction of 0.5. The kind
    // decides whether it is used: kind 1 further down gets a default WeightInfo from the same 500.
    const RListInfo weighted(5, 3, 500);
    QCOMPARE(weighted.order, 3);
    QCOMPARE(weighted.weightColumn, 0);
    QCOMPARE(weighted.weightInfo, WeightInfo(0.5, 0.01, 2));
    QCOMPARE(weighted.coefficients, QVector<double>(11, 0.0));
    QCOMPARE(weighted.errors, QVector<double>(10, 0.0));
    QCOMPARE(weighted.flags, 0);
    QCOMPARE(RListInfo(1, 4, 500).weightInfo, WeightInfo());

    RegInfo fit = computedFit(RegInfo::Polynomial);
    fit.order = 5;
    fit.weightColumn = 2;
    const RListInfo info = fit.getRListInfo();
    QCOMPARE(info.order, 5);
    QCOMPARE(info.weightColumn, 2);
    QCOMPARE(info.coefficients, fit.coefficients);
    QCOMPARE(info.errors, fit.errors);
    QCOMPARE(info.flags, fit.flags);

    // New parameters make the computed curve stale.
    RegInfo computed = computedFit(RegInfo::Weighted);
    // The count no longer matches the two stored points. setRListInfo has to bring it to 0 and
    // empty both vectors whatever they held, while the type and the display id stay.
    computed.pointCount = 12;
    computed.setRListInfo(weighted);
    QCOMPARE(computed.pointCount, 0);
    QVERIFY(computed.xPoints.isEmpty() && computed.yPoints.isEmpty());
    QCOMPARE(computed.order, 3);
    QCOMPARE(computed.weightInfo, WeightInfo(0.5, 0.01, 2));
    QCOMPARE(computed.flags, 0);
    QCOMPARE(computed.type, qint32(RegInfo::Weighted));
    QCOMPARE(computed.displayId, 4);

    RegInfo dirty = computedFit(RegInfo::Linear);
    dirty.clearAllPts();
    QCOMPARE(dirty.pointCount, 0);
    QVERIFY(dirty.xPoints.isEmpty() && dirty.yPoints.isEmpty());
    QCOMPARE(dirty.coefficients.at(0), 0.5);
    QCOMPARE(dirty.displayId, 4);
}

// Four zero integers stand for the smoothing parameters, and empty point
// vectors end the record with two zero counts.
void tst_CurveFitRecords::recordBytes()
{
    const RegInfo fit(RegInfo::Polynomial);
    const QByteArray bytes = written([&](QDataStream &s) { fit.writeToStream(s, 9); });
    QCOMPARE(bytes, defaultPolynomialRecord());
    QCOMPARE(written([&](QDataStream &s) { s << fit; }), bytes);
}

void tst_CurveFitRecords::weightedRecordBytes()
{
    // A weighted fit stores two doubles and an integer where other kinds have five integers, 20
    // bytes either way. Here they are 0.666, 0.01 and 2, the values a new weighted fit starts
    // with. The points follow as a count and doubles for x, then the same for y.
    const RegInfo fit = computedFit(RegInfo::Weighted);
    const QByteArray expected =
        hex("f0000044 0001 00000005 00000002 00000000 00000001 00000004 00000002 0000000b 3fe0000000000000") +
        zeroDoubles(10) + hex("0000000a") + zeroDoubles(9) + hex("c008000000000000") +
        hex("3fe54fdf3b645a1d 3f847ae147ae147b 00000002") +
        hex("00000002 3fe0000000000000 c008000000000000 00000002 c008000000000000 3fe0000000000000");
    QCOMPARE(written([&](QDataStream &s) {
                 // The stream is set to four-byte floating point, yet the doubles are expected at
                 // eight bytes: the layout must not depend on how the caller set up the stream.
                 s.setFloatingPointPrecision(QDataStream::SinglePrecision);
                 s << fit;
             }),
             expected);
}

void tst_CurveFitRecords::recordsReadBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("linear") << 0;
    QTest::newRow("weighted") << 5;
    QTest::newRow("interpolate") << 9;
    QTest::newRow("general fit 29") << 39;
}

void tst_CurveFitRecords::recordsReadBack()
{
    QFETCH(int, kind);
    RegInfo fit = computedFit(kind);
    fit.coefficients.append(7); // a longer vector travels too
    const QByteArray bytes = written([&](QDataStream &s) { s << fit; });
    // The target starts as a different fit without points, so a field left unread fails the
    // comparison. Reaching the end of the data shows that reader and writer agree on the length.
    RegInfo read(RegInfo::Power);
    QDataStream in(bytes);
    in >> read;
    QVERIFY(in.status() == QDataStream::Ok);
    QVERIFY(in.atEnd());
    QVERIFY(read == fit);
}

// The sixteen bytes in place of the smoothing parameters of other kinds are
// written back as they were read.
void tst_CurveFitRecords::otherKindsKeepTheirSmoothingWords()
{
    QByteArray bytes = defaultPolynomialRecord();
    // The record ends with the sixteen smoothing bytes, one more integer and the two point counts,
    // so the bytes to replace start at 234 - 28 = 206.
    const int words = bytes.size() - 16 - 12;
    // The last two words taken as one double would be a NaN, which never equals itself, so written
    // bytes are compared and not fits.
    bytes.replace(words, 16, hex("00000001 fffffffe 7ff80000 00000003"));
    RegInfo fit;
    QDataStream in(bytes);
    in >> fit;
    QVERIFY(in.status() == QDataStream::Ok);
    QCOMPARE(written([&](QDataStream &s) { s << fit; }), bytes);
}

void tst_CurveFitRecords::recordRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("message");
    const QByteArray good = defaultPolynomialRecord();
    QByteArray version = good;
    // Byte 5 is the low byte of the two-byte version that follows the tag.
    version[5] = '\x02';
    // The first 30 bytes end just before the coefficient count. The new count of 2147483647 would
    // need about 17 GB, while only three doubles follow it.
    QByteArray hugeCount = good.left(30);
    hugeCount += hex("7fffffff") + zeroDoubles(3);
    QByteArray hugePoints = good.left(good.size() - 8);
    hugePoints += hex("7fffffff 00000000");
    QTest::newRow("column record tag") << hex("f0000004") + good.mid(4) << 9 << 14;
    QTest::newRow("version 2") << version << 10 << 15;
    QTest::newRow("2 G coefficients, 3 present") << hugeCount << 12 << 14;
    QTest::newRow("2 G x points, none present") << hugePoints << 12 << 14;
    QTest::newRow("empty") << QByteArray() << 9 << 14;
}

// Refused records leave the fit as it was; a corrupt count costs no more
// memory than the bytes that are there.
void tst_CurveFitRecords::recordRefusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    QFETCH(int, message);
    // The target already holds points and coefficients, so a reader that stored fields before it
    // met the error would be noticed.
    RegInfo fit = computedFit(RegInfo::Smooth);
    const RegInfo before = fit;
    MP_COMPARE_THROWN(readThrows(bytes, [&](QDataStream &s) { fit.readFromStream(s); }), error, message);
    QVERIFY(fit == before);
}

void tst_CurveFitRecords::everyCutIsRefused()
{
    // Kinds 0 and 5 cover both forms of the smoothing bytes. Either record has 266 bytes: 30 for
    // the head, 92 and 84 for the vectors, 20 for smoothing and 40 for the points. Lengths 0 to
    // 265 are tried, and the fit must stay untouched even when just the last byte is absent.
    for (int kind : {0, 5}) {
        const QByteArray whole = written([&](QDataStream &s) { s << computedFit(kind); });
        for (int size = 0; size < whole.size(); ++size) {
            RegInfo fit(RegInfo::Logarithmic);
            const RegInfo before = fit;
            const Thrown thrown = readThrows(whole.left(size), [&](QDataStream &s) { fit.readFromStream(s); });
            QVERIFY2(thrown.threw, qPrintable(QStringLiteral("kind %1 cut at %2 was read").arg(kind).arg(size)));
            QVERIFY(fit == before);
        }
    }
}

void tst_CurveFitRecords::shortVectorsAndStrayPoints_data()
{
    QTest::addColumn<int>("coefficients");
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("pointCount");
    QTest::addColumn<int>("xs");
    QTest::addColumn<int>("ys");
    QTest::addColumn<int>("readPoints");
    QTest::newRow("consistent") << 11 << 10 << 2 << 2 << 2 << 2;
    QTest::newRow("no coefficients, no errors") << 0 << -4 << 0 << 0 << 0 << 0;
    QTest::newRow("three coefficients") << 3 << 10 << 1 << 1 << 1 << 1;
    // The count is not cut down to the two points that are there; all points go and the count
    // becomes 0.
    QTest::newRow("point count above the points") << 11 << 10 << 5 << 2 << 2 << 0;
    QTest::newRow("x and y differ") << 11 << 10 << 2 << 2 << 1 << 0;
    QTest::newRow("negative point count") << 11 << 10 << -1 << 0 << 0 << 0;
}

// Coefficient slots the fitting code writes are always there, and curve
// points that do not pair up are dropped so the fit is computed again.
void tst_CurveFitRecords::shortVectorsAndStrayPoints()
{
    QFETCH(int, coefficients);
    QFETCH(int, errors);
    QFETCH(int, pointCount);
    QFETCH(int, xs);
    QFETCH(int, ys);
    QFETCH(int, readPoints);
    const auto count = [](int n) { return written([n](QDataStream &s) { s << qint32(n); }); };
    QByteArray bytes = hex("f0000044 0001 00000000 00000002 00000000 00000000 ffffffff") + count(pointCount);
    // Bytes of 3f make a double other than 0, which tells coefficients that were read from slots
    // that were filled up. With three coefficients, slots 3 to 10 must be 0.0.
    bytes += count(coefficients) + QByteArray(std::max(coefficients, 0) * 8, '\x3f');
    bytes += count(errors) + zeroDoubles(std::max(errors, 0));
    bytes += hex("00000000 00000000 00000000 00000000 00000000");
    bytes += count(xs) + zeroDoubles(xs) + count(ys) + zeroDoubles(ys);
    RegInfo fit;
    QDataStream in(bytes);
    in >> fit;
    QVERIFY(in.status() == QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(fit.coefficients.size(), std::max(coefficients, 11));
    QCOMPARE(fit.errors.size(), std::max(errors, 10));
    for (int i = coefficients; i < 11; ++i)
        QCOMPARE(fit.coefficients.at(i), 0.0);
    if (coefficients > 0)
        QVERIFY(fit.coefficients.at(0) != 0.0);
    QCOMPARE(fit.pointCount, readPoints);
    QCOMPARE(fit.xPoints.size(), readPoints);
    QCOMPARE(fit.yPoints.size(), readPoints);
}

void tst_CurveFitRecords::fitListOfAColumn()
{
    DoubleDataColumn column(3);
    QVector<RegInfo> &fits = column.getCurveFitList();
    fits.append(computedFit(RegInfo::Linear));
    fits.append(computedFit(RegInfo::Power));
    fits.append(computedFit(RegInfo::Power));
    QCOMPARE(column.getCurveFitCount(), 3);
    QCOMPARE(column.findCurveFitOfType(RegInfo::Power), 1);
    QCOMPARE(column.findCurveFitOfType(RegInfo::Weighted), -1);
    QVERIFY(column.hasCurveFitOfType(RegInfo::Linear));
    QVERIFY(!column.hasCurveFitOfType(RegInfo::Smooth));

    // As an argument -1 means a fit of any kind, and as a result it means none was found. No fit
    // is empty until the points of fit 1 are cleared.
    QCOMPARE(column.findEmptyCurveFitOfType(-1), -1);
    column.getCurveFit(1).clearAllPts();
    QCOMPARE(column.findEmptyCurveFitOfType(-1), 1);
    QCOMPARE(column.findEmptyCurveFitOfType(RegInfo::Power), 1);
    QCOMPARE(column.findEmptyCurveFitOfType(RegInfo::Linear), -1);

    const QSharedPointer<AbstractDataColumn> copy(column.clone());
    QCOMPARE(copy->getCurveFitCount(), 3);
    QCOMPARE(copy->getCurveFit(1).pointCount, 0);

    // Deleting clamps the index too. From Linear, emptied Power, Power, the 99 removes the last;
    // -5 then removes the first and leaves the emptied Power. The clone has its own list and keeps
    // three fits.
    column.deleteCurveFit(99);
    QCOMPARE(column.getCurveFitCount(), 2);
    QCOMPARE(column.getCurveFit(1).type, qint32(RegInfo::Power));
    QCOMPARE(column.getCurveFit(1).pointCount, 0); // the last, computed one went
    column.deleteCurveFit(-5);
    QCOMPARE(column.getCurveFitCount(), 1);
    QCOMPARE(column.getCurveFit(0).type, qint32(RegInfo::Power));
    column.clearCurveFitList();
    QCOMPARE(column.getCurveFitCount(), 0);
    QCOMPARE(copy->getCurveFitCount(), 3);
}

// Indexes are clamped, and an empty list still answers with a fit.
void tst_CurveFitRecords::fitListAtItsEdges()
{
    DoubleDataColumn column(1);
    column.getCurveFitList().append(computedFit(RegInfo::Exponential));
    column.getCurveFitList().append(computedFit(RegInfo::Logarithmic));
    QCOMPARE(column.getCurveFit(99).type, qint32(RegInfo::Logarithmic));
    QCOMPARE(column.getCurveFit(-3).type, qint32(RegInfo::Exponential));
    column.clearCurveFitList();

    // With an empty list the column answers with a default Linear fit that is not in the list. A
    // fit that is to be kept must be appended.
    RegInfo &loose = column.getCurveFit(0);
    QCOMPARE(loose.type, qint32(RegInfo::Linear));
    QCOMPARE(loose.coefficients.size(), 11);
    loose.pointCount = 40;
    loose.xPoints.resize(40);
    QCOMPARE(column.getCurveFitCount(), 0);
    // What a caller wrote there does not come back.
    QCOMPARE(column.getCurveFit(5).pointCount, 0);
    QVERIFY(column.getCurveFit(5).xPoints.isEmpty());
    column.deleteCurveFit(0);
    QCOMPARE(column.getCurveFitCount(), 0);
    QCOMPARE(column.findEmptyCurveFitOfType(-1), -1);
}

void tst_CurveFitRecords::interpolateFitValue_data()
{
    QTest::addColumn<QVector<double>>("xs");
    QTest::addColumn<QVector<double>>("ys");
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<double>("y");
    const QVector<double> xs{0, 1, 2, 4, 8};
    const QVector<double> ys{0, 10, 0, 20, 20};
    // Where the function fails, the result keeps the -99 put in before the call, so the caller's
    // value is not overwritten.
    QTest::newRow("empty tables") << QVector<double>{} << QVector<double>{} << 1.0 << true << -99.0;
    QTest::newRow("lengths differ") << xs << QVector<double>{1, 2} << 1.0 << true << -99.0;
    QTest::newRow("on a node") << xs << ys << 2.0 << false << 0.0;
    QTest::newRow("on the last node") << xs << ys << 8.0 << false << 20.0;
    QTest::newRow("between nodes") << xs << ys << 3.0 << false << 10.0;
    QTest::newRow("first interval") << xs << ys << 0.25 << false << 2.5;
    // Outside the nodes the nearest interval is extended. The first has slope 10, so x = -1 gives
    // -10, and the flat last one gives 20 at x = 9. A single node has no slope, and its y is the
    // answer at x = 10.
    QTest::newRow("below the first node") << xs << ys << -1.0 << false << -10.0;
    QTest::newRow("above the last node") << xs << ys << 9.0 << false << 20.0;
    QTest::newRow("two nodes, beyond") << QVector<double>{1, 3} << QVector<double>{1, 5} << 4.0 << false << 7.0;
    QTest::newRow("one node") << QVector<double>{2} << QVector<double>{6} << 10.0 << false << 6.0;
    QTest::newRow("three nodes, middle") << QVector<double>{0, 10, 20} << QVector<double>{0, 1, 3} << 15.0
                                         << false << 2.0;
    QTest::newRow("within 1e-12 of a node") << QVector<double>{0, 1e6, 2e6} << QVector<double>{0, 5, 0}
                                            << 1e6 + 1e-7 << false << 5.0;
}

void tst_CurveFitRecords::interpolateFitValue()
{
    QFETCH(QVector<double>, xs);
    QFETCH(QVector<double>, ys);
    QFETCH(double, x);
    QFETCH(bool, fails);
    QFETCH(double, y);
    double result = -99.0;
    // The leading colons are needed because the test method has the same name and would hide the
    // free function. True means failure.
    QCOMPARE(::interpolateFitValue(xs, ys, x, result), fails);
    QCOMPARE(result, y);
}

void tst_CurveFitRecords::matchFitName()
{
    GeneralFitTable table;
    QCOMPARE(table.matchFitName(QString()), -1);
    QCOMPARE(table.matchFitName(QStringLiteral("Line")), -1);
    // The second argument is the id that a lookup returns, not a position: Line stands first and
    // gives 4.
    table.appendFit(GeneralFit(QStringLiteral("Line")), 4);
    table.appendFit(GeneralFit(QStringLiteral("Decay")), 7);
    table.appendFit(GeneralFit(QStringLiteral("Decay")), 2);
    QCOMPARE(table.matchFitName(QStringLiteral("Line")), 4);
    QCOMPARE(table.matchFitName(QStringLiteral("Decay")), 7); // the first of that name
    QCOMPARE(table.matchFitName(QStringLiteral("decay")), -1);
    QCOMPARE(table.matchFitName(QStringLiteral("Decay ")), -1);
    QCOMPARE(table.matchFitName(QString()), -1);

    // A fit whose id slots were all freed is not found by its name.
    QByteArray bytes = written([&](QDataStream &s) { table.writeToStream(s); });
    // The last 120 bytes of the table's record hold the id slots. With all bits set they are free,
    // while the fits before them are still read, so the count stays 3.
    bytes.replace(bytes.size() - 120, 120, QByteArray(120, '\xff'));
    GeneralFitTable unbound;
    QDataStream in(bytes);
    unbound.readFromStream(in);
    QCOMPARE(unbound.getFitCount(), 3);
    QCOMPARE(unbound.matchFitName(QStringLiteral("Line")), -1);
}

MP_TEST_MAIN(tst_CurveFitRecords)
#include "tst_curvefitrecords.moc"
