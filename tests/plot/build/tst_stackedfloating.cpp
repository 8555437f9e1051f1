// Stacked and floating columns: segment order and extent, zero lines,
// empty and non-finite cells, value labels and the fill pattern of line
// variables.

#include "CategoryFixtures.h"

#include "support/MPTestMain.h"

using namespace CategoryFixture;

// Makes the nested vector known to Qt's meta-type system, so addColumn and QFETCH can carry a
// whole table. The outer vector holds columns, the inner ones hold rows, and column 0 holds the
// category.
Q_DECLARE_METATYPE(QVector<QVector<double>>)

namespace
{

// A value axis from -2 to 8: 400 units a value unit, 0 at 4400.
void minus2To8(PlotSettings &s)
{
    linear(s.axisOptions.y, -2, 8, 1);
}

// Page coordinates grow downward, so a larger value gives a smaller result: with 0 at 4400, Y(5)
// is 2400 and Y(-2) is Bottom, 5200.
double Y(double v)
{
    return Bottom - 400 * (v + 2);
}

// Column 0 is included, because the plot takes its category column from the same list as its
// variables.
QVector<int> allColumns(const QVector<QVector<double>> &columns)
{
    QVector<int> out;
    for (int c = 0; c < columns.size(); ++c)
        out << c;
    return out;
}

} // namespace

// Each test fills a Sheet, builds a CategoryPlot with a setup function for the axis and options,
// then runs stacked() or floating(). Labels and changed settings are read only after that call,
// since they are results of the build.
class tst_StackedFloating : public QObject
{
    Q_OBJECT

private slots:
    void stacked_data()
    {
        // The expected strings give left edge, top edge, width, height and variable index, in
        // drawing order. For 3, -2 and 5 the last variable spans 0 to 5 (height 2000), the first
        // continues from 5 to 8 (height 1200), and -2 hangs below zero on its own (height 800).
        QTest::addColumn<QVector<QVector<double>>>("columns");
        QTest::addColumn<QStringList>("expected");
        // The last variable lies next to the zero line.
        QTest::newRow("3, -2 and 5") << QVector<QVector<double>>{{1}, {3}, {-2}, {5}}
                                     << QStringList{rect(Left, Y(5), 4000, 2000, 2), rect(Left, Y(0), 4000, 800, 1),
                                                    rect(Left, Y(8), 4000, 1200, 0)};
        QTest::newRow("all zeros draw nothing") << QVector<QVector<double>>{{1}, {0}, {0}} << QStringList{};
        // The skipped variable keeps its index: the segments are numbered 2 and 0, and the first
        // variable starts at 1, directly on top of the last.
        QTest::newRow("an empty cell adds nothing")
            << QVector<QVector<double>>{{1}, {2}, {Empty}, {1}}
            << QStringList{rect(Left, Y(1), 4000, 400, 2), rect(Left, Y(3), 4000, 800, 0)};
        QTest::newRow("an infinite cell counts as empty")
            << QVector<QVector<double>>{{1}, {2}, {qInf()}, {1}}
            << QStringList{rect(Left, Y(1), 4000, 400, 2), rect(Left, Y(3), 4000, 800, 0)};
    }
    void stacked()
    {
        QFETCH(QVector<QVector<double>>, columns);
        QFETCH(QStringList, expected);
        Sheet sheet{columns};
        keepInfinities(sheet, columns);
        CategoryPlot p(PlotTypes::StackColumn, sheet, allColumns(columns), minus2To8);
        QCOMPARE(rects(p.stacked()), expected);
    }

    void stackedZeroLine_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("Y minimum 0: none") << 0.0 << false;
        QTest::newRow("Y from -2") << -2.0 << true;
    }
    void stackedZeroLine()
    {
        QFETCH(double, min);
        QFETCH(bool, drawn);
        Sheet sheet{{{1}, {3}}};
        CategoryPlot p(PlotTypes::StackColumn, sheet, {0, 1}, [min](PlotSettings &s) { linear(s.axisOptions.y, min, 8, 1); });
        // For a minimum of -2 the zero line starts 4000 * 2 / 10 = 800 units above Bottom. For a
        // minimum of 0 it would coincide with Bottom, where no separate line is expected.
        const double zero = Bottom - 4000 * (0 - min) / (8 - min);
        QCOMPARE(p.stacked().contains(QStringLiteral("M %1 %2").arg(Left).arg(zero)), drawn);
    }

    void stackedLabelsSitInsideTheSegments()
    {
        Sheet sheet{{{1}, {3}, {-2}}};
        CategoryPlot p(PlotTypes::StackColumn, sheet, {0, 1, 2}, [](PlotSettings &s) {
            minus2To8(s);
            s.addValues = true;
        });
        p.stacked();
        const auto first = p.valueLabels(80), second = p.valueLabels(81);
        QCOMPARE(first.size(), 1);
        QCOMPARE(second.size(), 1);
        QCOMPARE(first.at(0)->getText(), QStringLiteral("3"));
        QCOMPARE(second.at(0)->getText(), QStringLiteral("-2"));
        const PlotDimensions &d = p.settings().dimensions;
        // Label positions are kept in reference coordinates and must be mapped to the plot
        // rectangle before they can be compared with Y(3). The added 7 scaled units move the label
        // down from the segment's top edge, into the segment.
        const double top = MapPoint(first.at(0)->position, d.getRefRect(), d.getHiResPlot()).y();
        QCOMPARE(top, Y(3) + d.PScale(7, true));
    }

    // Pattern 23 on the first variable must not take it out of the stack: both variables still
    // give a rectangle, and the build writes the pattern back as 0.
    void stackedPlotsHaveNoLineVariables()
    {
        Sheet sheet{{{1}, {3}, {2}}};
        CategoryPlot p(PlotTypes::StackColumn, sheet, {0, 1, 2},
                       [](PlotSettings &s) { s.variables[0].main.fillPattern = 23; });
        QCOMPARE(rects(p.stacked()).size(), 2);
        QCOMPARE(int(p.settings().variables[0].main.fillPattern), 0);
    }

    void floating_data()
    {
        QTest::addColumn<QVector<QVector<double>>>("columns");
        QTest::addColumn<QStringList>("expected");
        // The boundaries are used in order of value, not of column: 1 to 4 and 4 to 7, each 3 *
        // 400 = 1200 units high. Pairing the columns as they stand would make the second segment
        // reach from 1 to 7.
        QTest::newRow("4, 1 and 7") << QVector<QVector<double>>{{1}, {4}, {1}, {7}}
                                    << QStringList{rect(Left, Y(4), 4000, 1200, 1), rect(Left, Y(7), 4000, 1200, 0)};
        QTest::newRow("equal values draw nothing") << QVector<QVector<double>>{{1}, {3}, {3}} << QStringList{};
        QTest::newRow("one variable draws nothing") << QVector<QVector<double>>{{1}, {3}} << QStringList{};
        // Equality is tested on the values, not on the rounded page positions: this pair differs,
        // so it gives a rectangle even though its height rounds to 0.
        QTest::newRow("0 and 1e-12 are drawn")
            << QVector<QVector<double>>{{1}, {0}, {1e-12}} << QStringList{rect(Left, Y(0), 4000, 0, 0)};
        // An empty cell is no boundary: no segment reaches down to 0.
        QTest::newRow("an empty cell is left out")
            << QVector<QVector<double>>{{1}, {4}, {Empty}, {7}} << QStringList{rect(Left, Y(7), 4000, 1200, 0)};
        QTest::newRow("one present value draws nothing")
            << QVector<QVector<double>>{{1}, {4}, {Empty}} << QStringList{};
        QTest::newRow("an infinite cell counts as empty")
            << QVector<QVector<double>>{{1}, {4}, {qInf()}, {7}} << QStringList{rect(Left, Y(7), 4000, 1200, 0)};
    }
    void floating()
    {
        QFETCH(QVector<QVector<double>>, columns);
        QFETCH(QStringList, expected);
        Sheet sheet{columns};
        keepInfinities(sheet, columns);
        CategoryPlot p(PlotTypes::FloatingColumn, sheet, allColumns(columns), minus2To8);
        QCOMPARE(rects(p.floating()), expected);
    }

    // Floating labels mark boundaries, not segments, so three values give three labels for two
    // segments. They stay in column order and share one list, 80, which leaves 81 empty.
    void floatingLabels()
    {
        Sheet sheet{{{1}, {4}, {1}, {7}}};
        CategoryPlot p(PlotTypes::FloatingColumn, sheet, {0, 1, 2, 3}, [](PlotSettings &s) {
            minus2To8(s);
            s.addValues = true;
        });
        p.floating();
        const auto labels = p.valueLabels(80);
        QStringList texts;
        QVector<short> alignments;
        for (const PlotLabel *l : labels) {
            texts << l->getText();
            alignments << l->justification;
        }
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(texts, (QStringList{"4", "1", "7"}));
        // 1 below its boundary, 4 and 7 above theirs.
        QCOMPARE(alignments, (QVector<short>{0, 1, 0}));
        QVERIFY(p.valueLabels(81).isEmpty());
    }

    // The value scale is still set on the Y axis options; the bar type lays it along the page, so
    // the value range becomes the rectangle's width and the category its height.
    void floatingBarsLieAlongThePage()
    {
        Sheet sheet{{{1}, {1}, {4}}};
        CategoryPlot p(PlotTypes::FloatingBar, sheet, {0, 1, 2}, minus2To8);
        // Value -2 .. 8 from the left: 1 at 1200 + 1200, 4 at 1200 + 2400.
        QCOMPARE(rects(p.floating()), QStringList{rect(2400, Top, 1200, 4000, 0)});
    }
};

MP_TEST_MAIN(tst_StackedFloating)
#include "tst_stackedfloating.moc"
