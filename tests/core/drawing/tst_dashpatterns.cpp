/*
 * Checks the dash patterns and line widths computed for a line style or code, a resolution and a
 * pen width. A pattern is a list of dash and gap lengths in points, multiplied by a unit of
 * resolution / 72 / pen width, because QPen multiplies the entries by its width again. Unusable
 * input falls back to a plain value instead of failing. The width tests apply the same
 * points-to-dots scaling with a lower limit of 1.
 */
#include "core/DashPatterns.h"

#include <QtTest>

#include <cmath>
#include <numeric>

using Pattern = QVector<double>;

class tst_DashPatterns : public QObject
{
    Q_OBJECT

    static bool samePattern(const Pattern &a, const Pattern &b)
    {
        // Sizes are compared first so that the loop can index both lists. The tolerance of 1e-4
        // allows for expected values written with four decimals, such as 10.4167 for 5 * 300 /
        // 144.
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i)
            if (std::fabs(a[i] - b[i]) > 1e-4)
                return false;
        return true;
    }

private slots:
    void patterns_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("resolution");
        QTest::addColumn<double>("penWidth");
        QTest::addColumn<double>("unit");
        QTest::addColumn<Pattern>("pattern");
        // The unit is 72 / 72 / 1 = 1 here, so the row shows the unscaled lengths of the style.
        QTest::newRow("style 1 at screen") << 1 << 72.0 << 1.0 << 1.0 << Pattern{5, 3, 17, 7};
        QTest::newRow("style 1, 144 dpi, pen 2") << 1 << 144.0 << 2.0 << 1.0 << Pattern{5, 3, 17, 7};
        QTest::newRow("style 1, 300 dpi, pen 2")
            << 1 << 300.0 << 2.0 << 300.0 / 144 << Pattern{10.4167, 6.25, 35.4167, 14.5833};
        QTest::newRow("style 5, pen 0 counts as 1") << 5 << 144.0 << 0.0 << 2.0 << Pattern{42, 22};
        QTest::newRow("style 9") << 9 << 72.0 << 1.0 << 1.0 << Pattern{3, 3, 3, 3, 3, 6, 3, 3, 3, 2};
        // Round brackets matter: Pattern(16, 2) is sixteen entries of 2, while braces would give
        // the two entries 16 and 2.
        QTest::newRow("style 10") << 10 << 72.0 << 1.0 << 1.0 << Pattern(16, 2);
        QTest::newRow("style 7, 36 dpi") << 7 << 36.0 << 1.0 << 0.5 << Pattern{1, 2, 1, 1.5, 3.5, 1, 4.5, 1.5};
        // Styles -1 and -2 round the unit to a whole number of at least 1, so that dots stay even:
        // 300 / 72 = 4.1667 gives 4. Other styles keep the fraction.
        QTest::newRow("dots, 300 dpi, 4.1667 rounds to 4") << -1 << 300.0 << 1.0 << 4.0 << Pattern(32, 4);
        QTest::newRow("dots, unit 0.333 becomes 1") << -2 << 72.0 << 3.0 << 1.0 << Pattern(32, 1);
        QTest::newRow("dots, unit 2.5 rounds up") << -1 << 180.0 << 1.0 << 3.0 << Pattern(32, 3);
        QTest::newRow("resolution 0") << 3 << 0.0 << 1.0 << 1.0 << Pattern(8, 4);
        QTest::newRow("resolution 0, dots") << -1 << 0.0 << 2.0 << 1.0 << Pattern(32, 1);
        // Styles without dashes, and unknown ones, give one dash and one gap of a unit each: 144 /
        // 72 = 2.
        QTest::newRow("solid") << 0 << 144.0 << 1.0 << 2.0 << Pattern{2, 2};
        QTest::newRow("no line") << 8 << 144.0 << 1.0 << 2.0 << Pattern{2, 2};
        QTest::newRow("style 11") << 11 << 144.0 << 1.0 << 2.0 << Pattern{2, 2};
        QTest::newRow("style -3") << -3 << 144.0 << 1.0 << 2.0 << Pattern{2, 2};
        QTest::newRow("pen width not a number") << 1 << 72.0 << qQNaN() << 1.0 << Pattern{5, 3, 17, 7};
        QTest::newRow("infinite resolution") << 2 << qInf() << 1.0 << 1.0 << Pattern{9, 7, 9, 7};
    }

    void patterns()
    {
        QFETCH(int, style);
        QFETCH(double, resolution);
        QFETCH(double, penWidth);
        QFETCH(double, unit);
        QFETCH(Pattern, pattern);
        // No row expects -1, so a call that leaves the unit unset is noticed.
        double gotUnit = -1;
        const Pattern got = getLinePatternAndPatUnit(style, gotUnit, resolution, penWidth);
        QVERIFY2(samePattern(got, pattern), qPrintable(QString("got %1 entries, first %2").arg(got.size()).arg(got.value(0))));
        QVERIFY(std::fabs(gotUnit - unit) < 1e-9);
        QVERIFY(samePattern(getLinePattern(style, resolution, penWidth), pattern));
    }

    void dashedPatternsRepeatEvery32Units()
    {
        for (int style : {1, 2, 3, 4, 5, 6, 7, 9, 10, -1, -2}) {
            double unit = 0;
            const Pattern p = getLinePatternAndPatUnit(style, unit, 72, 1);
            // The start value must be 0.0, since an integer 0 would make accumulate sum in int.
            // The resolution and pen width above make the unit 1, so the sum is the period itself.
            QCOMPARE(std::accumulate(p.begin(), p.end(), 0.0), double(DashPatternPeriod));
            // QPen needs an even number of entries, as they are read in pairs of dash and gap.
            QVERIFY(p.size() % 2 == 0);
        }
    }

    void dashesArePointsLongAtAnyPenWidth()
    {
        // The pen multiplies entries by its width: a dash of k units is k points.
        for (double width : {1.0, 2.5, 7.0}) {
            // Entry 2 is the 17-point dash. With width 2.5 it is 17 * 600 / 72 / 2.5 = 56.67, and
            // the pen brings it back to 141.67 dots.
            const Pattern p = getLinePattern(1, 600, width);
            QVERIFY(std::fabs(p[2] * width - 17 * 600 / 72.0) < 1e-9);
        }
    }

    void lineThickness_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("resolution");
        QTest::addColumn<double>("width");
        // A hairline is a quarter of a point, which would be 0.25 dots at 72 dpi and is raised to
        // 1. At 600 dpi it is 600 / 288 = 2.08 dots.
        QTest::newRow("hairline at screen") << 0 << 72.0 << 1.0;
        QTest::newRow("hairline at 600") << 0 << 600.0 << 600 / 288.0;
        // Codes outside the known range count as one point, hence 2 dots at 144 dpi.
        QTest::newRow("unknown code 12") << 12 << 144.0 << 2.0;
        QTest::newRow("negative code") << -1 << 72.0 << 1.0;
        QTest::newRow("5 points at 144") << 9 << 144.0 << 10.0;
        QTest::newRow("3.5 points at 72") << 7 << 72.0 << 3.5;
        QTest::newRow("shadow is half a point") << 10 << 288.0 << 2.0;
        QTest::newRow("double is 3 points") << 11 << 72.0 << 3.0;
    }

    void lineThickness()
    {
        QFETCH(int, code);
        QFETCH(double, resolution);
        QFETCH(double, width);
        QVERIFY(std::fabs(getScaledLineThickness(code, resolution) - width) < 1e-9);
    }

    void penAndMarkerWidths()
    {
        QCOMPARE(getScaledPenWidth(1, 72), 1.0);
        QVERIFY(std::fabs(getScaledPenWidth(10, 300) - 41.6667) < 1e-4);
        QCOMPARE(getScaledPenWidth(0, 300), 1.0);
        // Marker thickness comes in 400ths of a point: 100 is 0.25 dots at 72 dpi and is raised to
        // 1, while 1200 is 3 points, or 12.5 dots at 300 dpi. Negative values also end at 1.
        QCOMPARE(getScaledMarkerThickness(100, 72), 1.0);
        QCOMPARE(getScaledMarkerThickness(100, 576), 2.0);
        QCOMPARE(getScaledMarkerThickness(800, 144), 4.0);
        QCOMPARE(getScaledMarkerThickness(1200, 300), 12.5);
        QCOMPARE(getScaledMarkerThickness(-400, 300), 1.0);
    }
};

QTEST_APPLESS_MAIN(tst_DashPatterns)
#include "tst_dashpatterns.moc"
