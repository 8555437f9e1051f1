// Category lists of group 0: how repeated categories combine, numeric and
// text categories, value-axis and category-axis limits, axis breaks, and
// the duplicate question's Cancel.

#include "CategoryFixtures.h"

#include "support/MPTestMain.h"

#include <cmath>
#include <limits>
#include <random>

using namespace CategoryFixture;

// The macro specialises a Qt template, so it has to stand outside any namespace and before the
// first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(QVector<double>)

namespace
{

// The (x, y) of variable 0 in every category of the plot's list.
QVector<QPointF> categoryValues(const Plot &plot)
{
    QVector<QPointF> out;
    for (int n = 0; n < plot.getPlotSettings().catInfo.groupCount; ++n) {
        double x = 0, y = 0;
        // getGValue() returns true when the category holds no value. Such a category is skipped,
        // so the result can be shorter than groupCount and a lost value shows up as a different
        // length.
        if (!plot.getGValue(0, n, x, y))
            out << QPointF(x, y);
    }
    return out;
}

// The sheet row, counted from 0, that stands for each category; for combined categories it is the
// first row of them. The list has one entry per category, and -1 would show a row that was not
// filled in.
QVector<int> categoryRows(const Plot &plot)
{
    QVector<int> out;
    for (int n = 0; n < plot.getPlotSettings().catInfo.groupCount; ++n) {
        int row = -1;
        plot.getGRow(n, row);
        out << row;
    }
    return out;
}

} // namespace

// The tests fill a small Sheet, assign its columns to group 0, the category column first, and run
// one stage of the category code on it. glistSetup(), completeGList(), catLimits() and buildPlot()
// return true on failure, so success reads as QVERIFY(!...).
class tst_CategoryGroups : public QObject
{
    Q_OBJECT

private slots:
    void repeatedCategories_data()
    {
        // The sheet is A, B, A, C with the values 1, 2, 3, 4, so only A repeats, with 1 and 3. The
        // x of an expected point is the category's number from 1, and the rows 0, 1, 3 are the
        // first rows of A, B and C.
        QTest::addColumn<int>("treatment");
        QTest::addColumn<QVector<QPointF>>("values");
        QTest::addColumn<QVector<int>>("rows");
        QTest::newRow("sum") << int(CatInfo::Sum) << QVector<QPointF>{{1, 4}, {2, 2}, {3, 4}} << QVector<int>{0, 1, 3};
        QTest::newRow("first only") << int(CatInfo::FirstOnly) << QVector<QPointF>{{1, 1}, {2, 2}, {3, 4}}
                                    << QVector<int>{0, 1, 3};
        // Counting replaces the values by the number of rows: 2 for A, 1 each for B and C.
        QTest::newRow("count") << int(CatInfo::Count) << QVector<QPointF>{{1, 2}, {2, 1}, {3, 1}}
                               << QVector<int>{0, 1, 3};
        // A becomes (1 + 3) / 2 = 2, which equals B's own value; only the x values tell the two
        // points apart.
        QTest::newRow("average") << int(CatInfo::Average) << QVector<QPointF>{{1, 2}, {2, 2}, {3, 4}}
                                 << QVector<int>{0, 1, 3};
        QTest::newRow("largest") << int(CatInfo::Largest) << QVector<QPointF>{{1, 3}, {2, 2}, {3, 4}}
                                 << QVector<int>{0, 1, 3};
        QTest::newRow("lowest") << int(CatInfo::Lowest) << QVector<QPointF>{{1, 1}, {2, 2}, {3, 4}}
                                << QVector<int>{0, 1, 3};
        // Nothing is combined here: the second A becomes a category of its own, with number 3 and
        // row 2.
        QTest::newRow("each row apart") << int(CatInfo::EachOccurrence)
                                        << QVector<QPointF>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}
                                        << QVector<int>{0, 1, 2, 3};
    }
    void repeatedCategories()
    {
        QFETCH(int, treatment);
        QFETCH(QVector<QPointF>, values);
        QFETCH(QVector<int>, rows);
        // The first column starts out empty because setTexts() turns it into a text column and
        // fills it afterwards.
        Sheet sheet{{{Empty, Empty, Empty, Empty}, {1, 2, 3, 4}}};
        setTexts(sheet, 0, {"A", "B", "A", "C"});
        // Has to exist before glistSetup() runs, which asks the question, and stay alive until the
        // count is read.
        DuplicateAnswer answer(treatment);
        auto plot = axisPlot(PlotTypes::Column);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        QVERIFY(!plot->glistSetup(plot->getPlotSelection(), 4, true, false));
        QCOMPARE(answer.asked, 1);
        // The chosen treatment is stored in the plot's settings, where a later setup can find it.
        QCOMPARE(plot->getPlotSettings().catInfo.duplicateMode, treatment);
        QCOMPARE(categoryValues(*plot), values);
        QCOMPARE(categoryRows(*plot), rows);
    }

    void theAnswerIsKeptUntilAskedAgain()
    {
        Sheet sheet{{{Empty, Empty, Empty}, {1, 2, 3}}};
        setTexts(sheet, 0, {"A", "A", "B"});
        auto plot = axisPlot(PlotTypes::Column);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        {
            // The inner block ends this answer, which puts the former runner back before the next
            // answer is installed.
            DuplicateAnswer answer(CatInfo::Sum);
            QVERIFY(!plot->glistSetup(plot->getPlotSelection(), 3, true, false));
        }
        DuplicateAnswer later(CatInfo::Count);
        // With false as third argument the question is not asked and the stored Sum stays in
        // force, although the new runner would answer Count: A is 1 + 2 = 3 and B is 3.
        QVERIFY(!plot->glistSetup(plot->getPlotSelection(), 3, false, false));
        QCOMPARE(later.asked, 0);
        QCOMPARE(categoryValues(*plot), (QVector<QPointF>{{1, 3}, {2, 3}}));
        // With true it is asked again and Count takes over: two rows of A and one of B.
        QVERIFY(!plot->glistSetup(plot->getPlotSelection(), 3, true, false));
        QCOMPARE(later.asked, 1);
        QCOMPARE(categoryValues(*plot), (QVector<QPointF>{{1, 2}, {2, 1}}));
    }

    void cancellingTheQuestionFails()
    {
        Sheet sheet{{{Empty, Empty}, {1, 2}}};
        setTexts(sheet, 0, {"A", "A"});
        // With false as second argument the runner counts the question but reports it as
        // cancelled, so the code Sum is not handed over.
        DuplicateAnswer cancel(CatInfo::Sum, false);
        auto plot = axisPlot(PlotTypes::Column);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        QVERIFY(plot->glistSetup(plot->getPlotSelection(), 2, true, false));
        QCOMPARE(cancel.asked, 1);
        // The category list is left empty, not half filled.
        QCOMPARE(plot->getPlotSettings().catInfo.groupCount, 0);
    }

    void numericCategories_data()
    {
        QTest::addColumn<QVector<double>>("categories");
        QTest::addColumn<int>("count");
        // Categories are compared with a tolerance: a difference of 1e-13 merges the two, while
        // 0.001 in the next row keeps them apart.
        QTest::newRow("1 and 1.0000000000001 are one") << QVector<double>{1.0, 1.0000000000001} << 1;
        QTest::newRow("1 and 1.001 are two") << QVector<double>{1.0, 1.001} << 2;
        QTest::newRow("-0 and 0 are one") << QVector<double>{-0.0, 0.0} << 1;
        // The infinite cell forms no category of its own, so only the 1 is counted.
        QTest::newRow("an infinite category is an empty cell") << QVector<double>{1.0, qInf()} << 1;
    }
    void numericCategories()
    {
        QFETCH(QVector<double>, categories);
        QFETCH(int, count);
        Sheet sheet{{categories, QVector<double>(categories.size(), 1.0)}};
        keepInfinities(sheet, {categories});
        // Installed for every row, since some hold duplicates and would raise the question. How
        // often it was asked is not checked, because other rows have none.
        DuplicateAnswer answer(CatInfo::Sum);
        auto plot = axisPlot(PlotTypes::Column);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        QVERIFY(!plot->glistSetup(plot->getPlotSelection(), categories.size(), true, false));
        QCOMPARE(plot->getPlotSettings().catInfo.groupCount, count);
    }

    // Texts are compared length first, but categories keep the order of
    // their first rows.
    void textCategoriesKeepTheirFirstRowOrder()
    {
        Sheet sheet{{{Empty, Empty, Empty, Empty}, {1, 2, 3, 4}}};
        setTexts(sheet, 0, {"b", "aa", "a", "b"});
        DuplicateAnswer answer(CatInfo::Sum);
        auto plot = axisPlot(PlotTypes::Column);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        QVERIFY(!plot->glistSetup(plot->getPlotSelection(), 4, true, false));
        const CatInfo &info = plot->getPlotSettings().catInfo;
        QVector<int> sorted;
        // The first part of an entry is its sheet row, so this gives the rows in the order of
        // comparison.
        for (const auto &entry : info.rows)
            sorted << entry.first;
        // Shorter texts come first and equal ones stay in row order: a (row 2), b (rows 0 and 3),
        // then aa (row 1).
        QCOMPARE(sorted, (QVector<int>{2, 0, 3, 1}));
        QCOMPARE(categoryRows(*plot), (QVector<int>{0, 1, 2}));
        // The categories are b, aa, a by first row. With Sum, b gets 1 + 4 = 5 from the rows 0 and
        // 3.
        QCOMPARE(categoryValues(*plot), (QVector<QPointF>{{1, 5}, {2, 2}, {3, 3}}));
    }

    // A value cell that is empty, masked or not finite holds no value.
    void cellsWithoutAValue()
    {
        // The first column holds four distinct categories, the second the cells without a value,
        // and the third a good value in each row to mask one of.
        Sheet sheet{{{1, 2, 3, 4}, {5, Empty, qInf(), Empty}, {1, 1, 1, 1}}};
        keepInfinities(sheet, {{}, {5, Empty, qInf()}});
        // The raw setter stores the NaN and the fill bit marks the cell as filled. It is therefore
        // rejected for its number and not for being empty.
        sheet.window->getColumn(1)->setRawDataValue(3, qQNaN());
        sheet.window->getColumn(1)->setFillBit(3);
        // The arguments are column, then row: this masks the second variable in the second
        // category.
        sheet.mask(2, 1);
        auto plot = axisPlot(PlotTypes::Column);
        addGroup(plot->getPlotSelection(), sheet, {0, 1, 2});
        QVERIFY(!plot->glistSetup(plot->getPlotSelection(), 4, false, false));
        double x = 0, y = 0;
        QVERIFY(!plot->getGValue(0, 0, x, y));
        QCOMPARE(y, 5.0);
        // In order: an empty cell, an infinite one and a filled one that is no number.
        for (int n : {1, 2, 3})
            QVERIFY2(plot->getGValue(0, n, x, y), qPrintable(QString::number(n)));
        QVERIFY(plot->getGValue(1, 1, x, y));
        // The mask affects only its own cell; the next row of the same column still has its value.
        QVERIFY(!plot->getGValue(1, 2, x, y));
    }

    // The curve fits' list: rows up to the last filled category cell, and
    // the pie legend's missing-value answer.
    void completeListFromTheData()
    {
        // The last filled category is in row 3, so the 9s in the rows 4 and 5 are not looked at.
        // Row 2 has a value but no category.
        Sheet sheet{{{1, 2, Empty, 4, Empty, Empty}, {5, Empty, 7, Empty, 9, 9}}};
        // Masks the category of row 1, which leaves the rows 0 and 3 in the list.
        sheet.mask(0, 1);
        auto plot = axisPlot(PlotTypes::Column);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        QVERIFY(!plot->completeGList(plot->getPlotSelection(), false));
        QCOMPARE(categoryRows(*plot), (QVector<int>{0, 3}));
        int row = -1;
        QVERIFY(!plot->getPGRow(0, row));
        QCOMPARE(row, 0);
        // True reports that the value is missing, yet the row is still filled in: the second
        // category is row 3, whose value cell is empty.
        QVERIFY(plot->getPGRow(1, row));
        QCOMPARE(row, 3);
        double a = 0, b = 0;
        // Follows the same convention: false together with the point (1, 5) of the first row,
        // where both cells are filled.
        QVERIFY(!plot->getXY(0, 0, 1, a, b));
        QCOMPARE(QPointF(a, b), QPointF(1, 5));
        QVERIFY(plot->getXY(0, 3, 1, a, b));
    }

    void aTextVariableIsRefused()
    {
        Sheet sheet{{{1, 2}, {1, 2}}};
        // Makes the value column text, not the category column. Text is fine for categories but
        // gives a variable no numbers to plot, so the setup has to fail.
        sheet.makeText(1, 2);
        auto plot = axisPlot(PlotTypes::Column);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        QVERIFY(plot->glistSetup(plot->getPlotSelection(), 2, false, false));
    }

    void valueLimits_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<QVector<double>>>("columns");
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        // Positive and negative values are stacked apart. The first category reaches 3 upwards and
        // -2 downwards, the second 5 + 1 = 6, which gives -2 to 6. Adding with signs would turn
        // the first into 1 and lose the lower limit.
        QTest::newRow("stacked sums") << int(PlotTypes::StackColumn)
                                      << QVector<QVector<double>>{{1, 2}, {3, 5}, {-2, 1}} << int(Axis::Linear)
                                      << -2.0 << 6.0;
        // The data starts at 5, but the limits start at 0. The next row has the same data on a log
        // axis, which has no place for 0, so there the lower limit stays 5.
        QTest::newRow("columns on a linear axis include 0")
            << int(PlotTypes::Column) << QVector<QVector<double>>{{1, 2}, {5, 9}} << int(Axis::Linear) << 0.0 << 9.0;
        QTest::newRow("columns on a log axis do not")
            << int(PlotTypes::Column) << QVector<QVector<double>>{{1, 2}, {5, 9}} << int(Axis::Log10) << 5.0 << 9.0;
        QTest::newRow("negative columns include 0 above")
            << int(PlotTypes::FloatingColumn) << QVector<QVector<double>>{{1, 2}, {-5, -9}} << int(Axis::Linear)
            << -9.0 << 0.0;
        // The first category adds up to 3 + 4 = 7. In the second only the 1 counts, since an
        // infinite sum would make the upper limit useless.
        QTest::newRow("an infinite cell is left out")
            << int(PlotTypes::StackColumn) << QVector<QVector<double>>{{1, 2}, {3, qInf()}, {4, 1}}
            << int(Axis::Linear) << 0.0 << 7.0;
    }
    void valueLimits()
    {
        QFETCH(int, type);
        QFETCH(QVector<QVector<double>>, columns);
        QFETCH(int, scale);
        QFETCH(double, min);
        QFETCH(double, max);
        Sheet sheet{columns};
        keepInfinities(sheet, columns);
        QVector<int> indexes;
        for (int c = 0; c < columns.size(); ++c)
            indexes << c;
        // CategoryPlot runs this setup after it has made the value axes linear from 0 to 10, so
        // the scale set here is not overwritten.
        CategoryPlot p(type, sheet, indexes, [scale](PlotSettings &s) { s.axisOptions.y.scale = short(scale); });
        // Starts from empty limits, so the result comes from the data and not from the 0 to 10 of
        // the axis.
        Limits lim = emptyLimits();
        p.plot->catValueLimits(lim);
        QCOMPARE(lim.y.min, min);
        QCOMPARE(lim.y.max, max);
    }

    void doubleYLimitsPerAxis()
    {
        Sheet sheet{{{1, 2}, {5, 9}, {-3, -1}}};
        // The last argument lists the positions in the column list that belong to Y2: the third
        // column goes there, the second stays on Y.
        CategoryPlot p(PlotTypes::DoubleYColumn, sheet, {0, 1, 2}, {}, {2});
        Limits lim = emptyLimits();
        p.plot->catValueLimits(lim);
        QCOMPARE(lim.y.min, 0.0);
        QCOMPARE(lim.y.max, 9.0);
        // Each axis takes 0 in for its own columns: 5 and 9 give 0 to 9 on Y, -3 and -1 give -3 to
        // 0 on Y2.
        QCOMPARE(lim.y2.min, -3.0);
        QCOMPARE(lim.y2.max, 0.0);
    }

    // A double-Y plot without Y2 variables scales Y2 as Y (and the other
    // way round) instead of failing.
    void doubleYWithOneAxisOfVariables_data()
    {
        QTest::addColumn<QVector<int>>("y2Slots");
        QTest::newRow("no Y2 variable") << QVector<int>{};
        QTest::newRow("only Y2 variables") << QVector<int>{1, 2};
    }
    void doubleYWithOneAxisOfVariables()
    {
        QFETCH(QVector<int>, y2Slots);
        // Collects the messages raised during the setup, so that a failure of catLimits() can be
        // reported with their text.
        MessageCatcher messages;
        Sheet sheet{{{1, 2}, {5, 9}, {-3, -1}}};
        auto plot = axisPlot(PlotTypes::DoubleYColumn, [](PlotSettings &s) {
            // Clears the limit options of both value axes, so that their ranges are taken from the
            // data.
            s.axisOptions.y.limits.clearOptions();
            s.axisOptions.y2.limits.clearOptions();
        });
        addGroup(plot->getPlotSelection(), sheet, {0, 1, 2}, y2Slots);
        // catLimits() needs the row counts of the selection, so they are made after the group has
        // been added.
        QVector<QVector<int>> counts = Plot::makeRowCounts(plot->getPlotSelection());
        Limits lim = emptyLimits();
        QVERIFY2(!plot->catLimits(plot->getPlotSelection(), counts, lim, 0), qPrintable(messages.texts.join('|')));
        QCOMPARE(lim.y2.min, lim.y.min);
        QCOMPARE(lim.y2.max, lim.y.max);
        // The limits may reach past the data, so they are only required to cover -3 to 9.
        QVERIFY(lim.y.min <= -3 && lim.y.max >= 9);
    }

    // The category axis: 0 .. N with the step the tick mode asks for.
    void categoryAxis_data()
    {
        QTest::addColumn<int>("categories");
        QTest::addColumn<int>("method");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("expectedStep");
        QTest::addColumn<int>("intervals");
        // A step of 3 fits 33 whole times into 100 categories; the interval count is rounded down.
        QTest::newRow("automatic, 100 categories") << 100 << int(ATics::Automatic) << 1.0 << 3 << 33;
        QTest::newRow("automatic, 10 categories") << 10 << int(ATics::Automatic) << 1.0 << 1 << 10;
        // The fraction is cut off, not rounded: 2.7 becomes 2, and 10 / 2 gives 5 intervals.
        QTest::newRow("fixed step 2.7") << 10 << int(ATics::FixedStep) << 2.7 << 2 << 5;
        // The count is only a wish: 10 / 4 = 2.5 is cut to a step of 2, which makes 5 intervals
        // instead of 4.
        QTest::newRow("fixed count of 4") << 10 << int(ATics::FixedCount) << 4.0 << 2 << 5;
        // Typed or read steps past the integers, or no number, stay whole steps.
        QTest::newRow("fixed step past the int range")
            << 10 << int(ATics::FixedStep) << 5e9 << std::numeric_limits<int>::max() << 0;
        // A step that is no number or below 1 cannot divide the axis, so both rows end up with a
        // step of 1.
        QTest::newRow("fixed step of no number") << 10 << int(ATics::FixedStep) << qQNaN() << 1 << 10;
        QTest::newRow("negative fixed step") << 10 << int(ATics::FixedStep) << -3.0 << 1 << 10;
    }
    void categoryAxis()
    {
        QFETCH(int, categories);
        QFETCH(int, method);
        QFETCH(double, step);
        QFETCH(int, expectedStep);
        QFETCH(int, intervals);
        QVector<double> x, y;
        for (int i = 0; i < categories; ++i) {
            x << i;
            y << i + 1;
        }
        Sheet sheet{{x, y}};
        auto plot = axisPlot(PlotTypes::Column, [&](PlotSettings &s) {
            s.axisOptions.x.majorTics.spacingMethod = short(method);
            s.axisOptions.x.majorTics.step = step;
            // For a fixed count the step column of the row carries the count, which belongs in a
            // setting of its own.
            if (method == ATics::FixedCount)
                s.axisOptions.x.majorTics.intervalCount = int(step);
            s.axisOptions.y.limits.clearOptions();
        });
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        QVector<QVector<int>> counts = Plot::makeRowCounts(plot->getPlotSelection());
        Limits lim = emptyLimits();
        QVERIFY(!plot->catLimits(plot->getPlotSelection(), counts, lim, 0));
        const Axis &ax = plot->getPlotSettings().axisOptions.x;
        QCOMPARE(lim.x.min, 0.0);
        QCOMPARE(lim.x.max, double(categories));
        QCOMPARE(lim.x.majorStep, double(expectedStep));
        QCOMPARE(int(lim.x.majorIntervals), intervals);
        // catLimits() also writes the range 0 to N back into the plot's settings as fixed limits,
        // besides returning it in lim.
        QVERIFY(ax.limits.isFixBoth());
        QCOMPARE(ax.limits.max, double(categories));
    }

    void categoryAxisBreak_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<double>("omitFrom");
        QTest::addColumn<double>("omitTo");
        // The start is rounded up and the end down, so 2.3 to 4.7 omits only the whole part from 3
        // to 4.
        QTest::newRow("rounded to whole categories") << 2.3 << 4.7 << true << 3.0 << 4.0;
        // The rounding comes before the exchange: 4.7 goes up to 5 and 2.3 down to 2, and only
        // then are they swapped to 2 and 5. Swapping first would give 3 and 4 as in the row above.
        QTest::newRow("rounded, then exchanged") << 4.7 << 2.3 << true << 2.0 << 5.0;
        // A break has to leave categories on both sides. One that touches 0 or N is switched off,
        // but its numbers are kept.
        QTest::newRow("starting at 0: off") << 0.0 << 4.0 << false << 0.0 << 4.0;
        QTest::newRow("ending at N: off") << 3.0 << 10.0 << false << 3.0 << 10.0;
    }
    void categoryAxisBreak()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, enabled);
        QFETCH(double, omitFrom);
        QFETCH(double, omitTo);
        QVector<double> x, y;
        for (int i = 0; i < 10; ++i) {
            x << i;
            y << i + 1;
        }
        Sheet sheet{{x, y}};
        auto plot = axisPlot(PlotTypes::Column, [&](PlotSettings &s) { breakAt(s.axisOptions.x, from, to, 1); });
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        QVector<QVector<int>> counts = Plot::makeRowCounts(plot->getPlotSelection());
        Limits lim = emptyLimits();
        QVERIFY(!plot->catLimits(plot->getPlotSelection(), counts, lim, 0));
        // The corrected break is read from the plot's settings, because catLimits() changes it
        // there.
        const ABreakInfo &b = plot->getPlotSettings().axisOptions.x.breakInfo;
        QCOMPARE(b.enabled, enabled);
        QCOMPARE(b.omitFrom, omitFrom);
        QCOMPARE(b.omitTo, omitTo);
    }

    // The part after a break gets a whole step of its own, whatever the
    // stored step or count.
    void categoryAxisBreakStep_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("postStep");
        // Whole steps as on the unbroken axis: 2.5 is cut to 2, a huge step stops at the largest
        // int, and no number gives 1.
        QTest::newRow("fixed step 2.5") << int(ATics::FixedStep) << 2.5 << 2.0;
        QTest::newRow("fixed step 1e27") << int(ATics::FixedStep) << 1e27 << double(std::numeric_limits<int>::max());
        QTest::newRow("fixed step of no number") << int(ATics::FixedStep) << qQNaN() << 1.0;
        // The break from 2 to 4 leaves 6 of the 10 categories after it, and 6 / 3 gives a step of
        // 2.
        QTest::newRow("count of 3") << int(ATics::FixedCount) << 3.0 << 2.0;
        // A tiny count makes 6 / count far larger than an int can hold, so the step has to be
        // limited before it is converted.
        QTest::newRow("count of 1e-300") << int(ATics::FixedCount) << 1e-300
                                         << double(std::numeric_limits<int>::max());
    }
    void categoryAxisBreakStep()
    {
        QFETCH(int, method);
        QFETCH(double, stored);
        QFETCH(double, postStep);
        QVector<double> x, y;
        for (int i = 0; i < 10; ++i) {
            x << i;
            y << i + 1;
        }
        Sheet sheet{{x, y}};
        auto plot = axisPlot(PlotTypes::Column, [&](PlotSettings &s) {
            // The stored number goes into both the step and the interval count, and the method
            // decides which of them is used.
            breakAt(s.axisOptions.x, 2, 4, stored);
            s.axisOptions.x.breakInfo.postMajorMethod = short(method);
            s.axisOptions.x.breakInfo.postMajorIntervals = stored;
        });
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        QVector<QVector<int>> counts = Plot::makeRowCounts(plot->getPlotSelection());
        Limits lim = emptyLimits();
        QVERIFY(!plot->catLimits(plot->getPlotSelection(), counts, lim, 0));
        const ABreakInfo &b = plot->getPlotSettings().axisOptions.x.breakInfo;
        QVERIFY(b.enabled);
        QCOMPARE(b.postMajorStep, postStep);
        // The 6 is the distance from the end of the break at 4 to the end of the axis at 10. A
        // step of 2 gives 3 intervals, the largest int gives 0.
        QCOMPARE(b.postMajorIntervals, std::trunc(6 / postStep));
    }

    // Values that differ by less than the tolerance chain as near-equals;
    // the sort still follows a strict order and the categories are those of
    // an exact grouping.
    void jitteredCategoriesGroupExactly()
    {
        const int rows = 100000, groups = 1000;
        // The fixed seed repeats the same numbers in every run with the same standard library. The
        // expected values are taken from the draws themselves, so another library's distributions
        // do not break the test.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> jitter(-1e-13, 1e-13);
        std::uniform_int_distribution<int> pick(1, groups);
        QVector<double> x(rows), y(rows, 1.0);
        QVector<int> occurrences(groups + 1, 0);
        // Entry 0 is unused since the groups start at 1, and -1 marks a group that has not been
        // drawn yet.
        QVector<int> firstRow(groups + 1, -1);
        for (int r = 0; r < rows; ++r) {
            const int k = pick(random);
            // The jitter is relative, so two values of one group differ by at most about 2e-13 of
            // their size, while neighbouring groups lie at least about 0.001 of it apart.
            x[r] = k * (1 + jitter(random));
            ++occurrences[k];
            if (firstRow[k] < 0)
                firstRow[k] = r;
        }
        Sheet sheet{{x, y}};
        DuplicateAnswer answer(CatInfo::Count);
        auto plot = axisPlot(PlotTypes::Column);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        QVERIFY(!plot->glistSetup(plot->getPlotSelection(), rows, true, false));
        QVector<int> expectedRows;
        for (int k = 1; k <= groups; ++k)
            if (firstRow[k] >= 0)
                expectedRows << firstRow[k];
        // The loop above collected the rows by group number, but the plot lists its categories by
        // first row.
        std::sort(expectedRows.begin(), expectedRows.end());
        QCOMPARE(categoryRows(*plot), expectedRows);
        for (int n = 0; n < expectedRows.size(); ++n) {
            // Rounding gets the group number back, because even at 1000 the jitter moves a value
            // by no more than about 1e-10.
            const int k = int(std::lround(x[expectedRows[n]]));
            double cx = 0, count = 0;
            QVERIFY(!plot->getGValue(0, n, cx, count));
            // In Count mode the y value is the number of rows in the category. It shows that no
            // near-equal value ended up in a neighbouring group or a category of its own.
            QCOMPARE(int(count), occurrences[k]);
        }
    }

    // The duplicate question's Cancel leaves the plot as it was built.
    void cancelKeepsThePreviousPicture()
    {
        // buildPlot() is meant to run the real rebuild here, so this has to come before the first
        // call.
        installPlotRebuild();
        MessageCatcher messages;
        Sheet sheet{{{Empty, Empty, Empty}, {1, 2, 3}}};
        setTexts(sheet, 0, {"A", "A", "B"});
        auto plot = axisPlot(PlotTypes::Column);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        {
            DuplicateAnswer answer(CatInfo::Sum);
            // The first build has to succeed with Sum, so that there is a finished picture for the
            // cancelled build to leave alone.
            QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        }
        // Keeps the picture's bytes and the length of the order list before the second build, for
        // the comparison at the end.
        const QByteArray before = plot->getPlotPic().bytes();
        const int entries = plot->getOrderList().size();
        DuplicateAnswer cancel(CatInfo::Sum, false);
        QVERIFY(plot->buildPlot(3, false, false, false, 0));
        // Shows that the build failed after reaching the question, and not for some earlier reason
        // that would leave the picture unchanged as well.
        QCOMPARE(cancel.asked, 1);
        QCOMPARE(plot->getPlotPic().bytes(), before);
        QCOMPARE(plot->getOrderList().size(), entries);
    }
};

// The test class with its Q_OBJECT macro lives in this source file, so the generated moc code has
// to be included after it.
MP_TEST_MAIN(tst_CategoryGroups)
#include "tst_categorygroups.moc"
