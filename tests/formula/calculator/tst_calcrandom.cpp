#include "formula/CalcRandom.h"

#include <QtTest>

#include <cstdlib>

// The generator must give the drand48 sequence on every platform; the C
// library's own drand48 serves as the reference where it exists.
class tst_CalcRandom : public QObject
{
    Q_OBJECT
private slots:
    // Runs first: nothing has drawn from the generator yet.
    void firstValueFromTheConstantState()
    {
        QCOMPARE(myrand(), 0.39646477376027534);
    }

    void sequenceFollowsDrand48()
    {
        // drand48 unseeded starts from the same constant state; bring it level.
        ::srand48(0);
        mysrand(0);
        for (int i = 0; i < 1000; ++i) {
            const double expected = ::drand48();
            const double got = myrand();
            QCOMPARE(got, expected);
            QVERIFY(got >= 0.0 && got < 1.0);
        }
    }

    void seedsLikeSrand48_data()
    {
        QTest::addColumn<qlonglong>("seed");
        QTest::newRow("zero") << 0LL;
        QTest::newRow("small") << 12345LL;
        QTest::newRow("negative") << -7LL;
        QTest::newRow("above 32 bits keeps the low 32") << 0x1234567890LL;
    }

    void seedsLikeSrand48()
    {
        QFETCH(qlonglong, seed);
        ::srand48(long(seed));
        mysrand(long(seed));
        QCOMPARE(myrand(), ::drand48());
        QCOMPARE(myrand(), ::drand48());
    }
};

QTEST_APPLESS_MAIN(tst_CalcRandom)
#include "tst_calcrandom.moc"
