// Titles and legend entries of a rebuild, and the layout of a legend group
// inside its rectangle.

#include "RebuildFixtures.h"

#include "data/window/DataWindow.h"
#include "plot/windows/GalleryPlot.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/settings/PlotSettings.h"
#include "support/MPTestMain.h"

#include <QPainter>

using namespace AxisFixture;
using namespace RebuildFixture;

namespace
{

// Columns of a group and the slots with the second role.
struct GroupSpec {
    // Column numbers in the data window, in slot order.
    QVector<int> columns;
    // These are positions in the list above, not column numbers. With columns 1, 2, 3 and a second
    // role of 2, the slot meant is the third one, so column 3, "gamma".
    QVector<int> secondRole;
    bool x2 = false;
};

// One legend entry as the tests see it. The id is compared along with the text, because it ties
// the entry to its variable and has to survive a rebuild.
struct Entry {
    QString text;
    int id;
    bool operator==(const Entry &o) const { return text == o.text && id == o.id; }
};

// Takes the first group of the given class inside the plot group. The result is -1 when the plot
// has no such legend.
int legendGroup(const Plot &plot, int groupClass)
{
    return plot.findNthObjectOfType(plot.findPlotGroupIndex(), GroupObjectType, groupClass, 1);
}

QVector<Entry> entries(const Plot &plot, int groupClass)
{
    QVector<Entry> out;
    const int group = legendGroup(plot, groupClass);
    // The children form a chain through their next index, and an index of 0 or less ends it. A
    // missing legend starts the walk at -1, so the result is empty. The legend's frame is in the
    // same chain and is passed over because it has no label.
    for (int e = group > 0 ? plot.getGroupIndex(group) : -1; e > 0; e = plot.getOrderList().at(e).next)
        if (const PlotLabel *label = plot.getOrderListLabel(e))
            out.append({label->getText(), label->labelId});
    return out;
}

// Six named columns of ten rows.
struct Named {
    // Row i of column k holds i * (k + 1) + k, so row 3 of column 2 is 3 * 3 + 2 = 11. Column 0
    // simply counts from 0 to 9, and these are the numbers the pie shows as its categories.
    Sheet sheet{[] {
        QVector<QVector<double>> c(6);
        for (int i = 0; i < 10; ++i)
            for (int k = 0; k < 6; ++k)
                c[k] << i * (k + 1) + k;
        return c;
    }()};
    Named()
    {
        // The position in the list is the column number. Legend texts are expected to be these
        // names, so changing one changes the expected entries.
        const QStringList names{"x", "alpha", "beta", "gamma", "delta", "epsilon"};
        for (int k = 0; k < names.size(); ++k)
            sheet.window->getColumn(k)->getColumnInfo().setColumnName(names.at(k));
    }
};

// Builds a fresh plot from the groups, or returns null when the rebuild reports a failure. Callers
// have to check the pointer before using it.
std::unique_ptr<Plot> built(int type, const Sheet &sheet, const QVector<GroupSpec> &groups)
{
    auto plot = axisPlot(type);
    for (const GroupSpec &g : groups)
        addGroup(plot->getPlotSelection(), sheet, g.columns, g.secondRole);
    MessageCatcher catcher;
    // The rebuild returns true on failure, which is why the tests negate it everywhere.
    if (plot->buildPlot(1, false, false, false, 0))
        return nullptr;
    return plot;
}

// A legend group of labels with the given texts and font sizes, not placed yet.
int makeLegend(Plot &plot, const QStringList &texts, const QVector<int> &sizes = {})
{
    const int group = plot.AddGroup(1, -1, GroupObject::LegendGroup, -1);
    // The frame is added before the labels and so becomes the first child. Several tests rely on
    // that and take the group's first index as the legend box.
    plot.addLegendFrame(group);
    for (int i = 0; i < texts.size(); ++i) {
        // All labels start at the same point. Their real places come from the later call of
        // setLegend.
        const int entry = plot.hAddLbl(plot.getPlotSettings(), texts.at(i), group, 100, 100, 0, 1, PlotLabel::LegendKind);
        // An order list entry only refers to its label, so the index has to be followed into the
        // label array. When sizes are given, there must be at least one per text.
        if (!sizes.isEmpty())
            plot.getLabels()[plot.getOrderList().at(entry).index].setFontSize(sizes.at(i));
    }
    return group;
}

QVector<QRectF> entryFrames(const Plot &plot, int group)
{
    QVector<QRectF> out;
    // The kind is tested before the index is used. The index of the frame does not belong to the
    // label array, and reading it there would give the wrong object.
    for (int e = plot.getGroupIndex(group); e > 0; e = plot.getOrderList().at(e).next)
        if (plot.getOrderList().at(e).kind == PListObject::LabelKind)
            out << plot.getLabelFrame(plot.getOrderList().at(e).index, 0);
    return out;
}

} // namespace

namespace QTest
{
// Lets a failed comparison print both lists as text with the id in brackets. Without it the test
// library could only say that the values differ.
template <>
char *toString(const QVector<Entry> &entries)
{
    QStringList parts;
    for (const Entry &e : entries)
        parts << QStringLiteral("%1 (%2)").arg(e.text).arg(e.id);
    // The text is duplicated because the test library frees the returned string with delete[].
    return qstrdup(qPrintable(parts.join(QStringLiteral(", "))));
}
} // namespace QTest

// Test data columns travel as QVariant, so both list types have to be known to the meta type
// system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QVector<GroupSpec>)
Q_DECLARE_METATYPE(QVector<Entry>)

class tst_PlotTitleLegend : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, so the rebuild is in place when the first plot is built.
    void initTestCase() { installPlotRebuild(); }

    // Every plot type built through the real rebuild, its legend read back.
    void legendEntries_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<GroupSpec>>("groups");
        QTest::addColumn<QVector<Entry>>("legend");
        QTest::addColumn<QVector<Entry>>("secondLegend");
        using G = QVector<GroupSpec>;
        using E = QVector<Entry>;
        // Ids count on across the groups: the second group starts at 2, after the two Y columns of
        // the first. The X column is not listed and takes no number.
        QTest::newRow("line, two groups of X, Y1, Y2")
            << 1 << G{{{0, 1, 2}, {}}, {{0, 3, 4}, {}}} << E{{"alpha", 0}, {"beta", 1}, {"gamma", 2}, {"delta", 3}} << E{};
        QTest::newRow("scatter") << 2 << G{{{0, 1, 2}, {}}} << E{{"alpha", 0}, {"beta", 1}} << E{};
        QTest::newRow("histogram, one entry per Y column")
            << 3 << G{{{1, 2}, {}}} << E{{"alpha", -99}, {"beta", -98}} << E{};
        QTest::newRow("histogram of two groups")
            << 3 << G{{{1}, {}}, {{3}, {}}} << E{{"alpha", -99}, {"gamma", -98}} << E{};
        // The id is the number of the variable and not the position in the legend, so the only
        // entry has id 2.
        QTest::newRow("box lists only its markers") << 4 << G{{{1, 2, 3}, {2}}} << E{{"gamma", 2}} << E{};
        QTest::newRow("box with two markers")
            << 4 << G{{{1, 2, 3, 4}, {1, 3}}} << E{{"beta", 1}, {"delta", 3}} << E{};
        QTest::newRow("box without markers has no entries") << 4 << G{{{1, 2}, {}}} << E{} << E{};
        QTest::newRow("probability") << 5 << G{{{1, 2}, {}}} << E{{"alpha", 0}, {"beta", 1}} << E{};
        // Ten rows give ten categories, with ids from -99 up to -90. The texts are the values of
        // column 0 in its number format.
        QTest::newRow("pie names its categories")
            << 6 << G{{{0, 1}, {}}, }
            << E{{"0.0000", -99}, {"1.0000", -98}, {"2.0000", -97}, {"3.0000", -96}, {"4.0000", -95},
                 {"5.0000", -94}, {"6.0000", -93}, {"7.0000", -92}, {"8.0000", -91}, {"9.0000", -90}}
            << E{};
        // The numbering runs through both legends, so the entry in the second legend has id 1 and
        // does not start again at 0.
        QTest::newRow("double Y puts Y2 in its own legend") << 7 << G{{{0, 1, 2}, {2}}} << E{{"alpha", 0}} << E{{"beta", 1}};
        QTest::newRow("polar") << 8 << G{{{0, 1, 2}, {}}} << E{{"alpha", 0}, {"beta", 1}} << E{};
        QTest::newRow("stack column") << 9 << G{{{0, 1, 2}, {}}} << E{{"alpha", -99}, {"beta", -98}} << E{};
        QTest::newRow("column ids count from -99")
            << 10 << G{{{0, 1, 2, 3}, {}}} << E{{"alpha", -99}, {"beta", -98}, {"gamma", -97}} << E{};
        QTest::newRow("template draws nothing, lists nothing") << 11 << G{{{1, 2}, {}}} << E{} << E{};
        QTest::newRow("percentile lists only its markers") << 12 << G{{{1, 2, 3}, {2}}} << E{{"gamma", 2}} << E{};
        QTest::newRow("percentile without markers has no entries") << 12 << G{{{1, 2}, {}}} << E{} << E{};
        // The first column serves as X here, so "alpha" is missing and "beta" gets id 0.
        QTest::newRow("XY probability") << 13 << G{{{1, 2, 3}, {}}} << E{{"beta", 0}, {"gamma", 1}} << E{};
        QTest::newRow("horizontal bar") << 14 << G{{{0, 1, 2}, {}}} << E{{"alpha", -99}, {"beta", -98}} << E{};
        QTest::newRow("stack bar") << 15 << G{{{0, 1, 2}, {}}} << E{{"alpha", -99}, {"beta", -98}} << E{};
        QTest::newRow("text has no legend") << 16 << G{} << E{} << E{};
        // Each group shows only its first Y column, but its other columns use up ids as well. The
        // first group has three, -99 to -97, so the second starts at -96.
        QTest::newRow("high/low, one entry per group")
            << 17 << G{{{0, 1, 2, 3}, {}}, {{0, 4, 5}, {}}} << E{{"alpha", -99}, {"delta", -96}} << E{};
        QTest::newRow("double X names each group's Y")
            << 18 << G{{{0, 1}, {}}, {{0, 2}, {}, true}} << E{{"alpha", 0}, {"beta", 1}} << E{};
        QTest::newRow("double X, two Y columns on X2")
            << 18 << G{{{0, 1}, {}}, {{0, 3, 4}, {}, true}} << E{{"alpha", 0}, {"gamma", 1}, {"delta", 2}} << E{};
        // Three numbers are shared by two groups and two legends: "alpha" 0, "beta" 1 in the
        // second legend, "gamma" 2 from the group on X2.
        QTest::newRow("double XY")
            << 19 << G{{{0, 1, 2}, {2}}, {{0, 3}, {}, true}} << E{{"alpha", 0}, {"gamma", 2}} << E{{"beta", 1}};
        QTest::newRow("step") << 20 << G{{{0, 1}, {}}} << E{{"alpha", 0}} << E{};
        // The text in angle brackets is replaced in the test by the column name of the window that
        // is generated there.
        QTest::newRow("function, from its own data") << 21 << G{} << E{{"<function>", 0}} << E{};
        QTest::newRow("double Y column ids") << 22 << G{{{0, 1, 2}, {2}}} << E{{"alpha", -99}} << E{{"beta", -98}};
        QTest::newRow("double Y bar ids") << 23 << G{{{0, 1, 2}, {2}}} << E{{"alpha", -99}} << E{{"beta", -98}};
        QTest::newRow("dot") << 24 << G{{{1, 2}, {}}} << E{{"alpha", 0}, {"beta", 1}} << E{};
        QTest::newRow("summary column") << 25 << G{{{1, 2}, {}}} << E{{"alpha", -99}, {"beta", -98}} << E{};
        QTest::newRow("floating column") << 26 << G{{{0, 1, 2}, {}}} << E{{"alpha", -99}, {"beta", -98}} << E{};
        QTest::newRow("floating bar") << 27 << G{{{0, 1, 2}, {}}} << E{{"alpha", -99}, {"beta", -98}} << E{};
        QTest::newRow("fill, one entry per fill area")
            << 28 << G{{{0, 1, 2, 3}, {}}} << E{{"alpha", 0}, {"beta", 1}, {"gamma", 2}} << E{};
        // The text in angle brackets selects another check in the test, because the number of size
        // entries is known only after the build.
        QTest::newRow("bubble lists its Y, not its sizes")
            << 29 << G{{{0, 1, 2}, {2}}} << E{{"alpha", -99}} << E{{"<sizes>", 0}};
    }

    void legendEntries()
    {
        QFETCH(int, type);
        QFETCH(QVector<GroupSpec>, groups);
        QFETCH(QVector<Entry>, legend);
        QFETCH(QVector<Entry>, secondLegend);
        Named data;
        std::unique_ptr<Plot> plot;
        // Stays at -1 for all types but the function plot, and the clean-up at the end goes by
        // that.
        int functionData = -1;
        if (type == PlotTypes::Function) {
            // The function plot makes its own hidden data window.
            plot = axisPlot(type);
            FunctionPlotOptions &f = plot->getPlotSettings().generalOptions.function;
            f.function = QStringLiteral("X*X");
            f.xMin = 0;
            f.xMax = 4;
            f.points = 5;
            MessageCatcher catcher;
            // Fills the id of the new window and returns true on failure, like the rebuild. The
            // plot has to be given that id before it is built.
            QVERIFY(!buildFunctionPlotData(f, functionData));
            setFunctionPlotData(*plot, functionData);
            QVERIFY2(!plot->buildPlot(1, false, false, false, 0), qPrintable(catcher.texts.join('|')));
            const DataWindow *window = MPApplication::instance()->getDataWindowFromId(functionData);
            QVERIFY(window);
            // The Y column gets its name when the window is made, so the expected text can be
            // completed only now.
            legend[0].text = window->getColumnName(1);
            QVERIFY(!legend[0].text.isEmpty());
        } else {
            plot = axisPlot(type);
            for (const GroupSpec &g : groups)
                addGroup(plot->getPlotSelection(), data.sheet, g.columns, g.secondRole, g.x2);
            // The catcher lives only within this branch and is gone before the loop further down
            // makes its own.
            MessageCatcher catcher;
            QVERIFY2(!plot->buildPlot(1, false, false, false, 0), qPrintable(catcher.texts.join('|')));
        }
        QCOMPARE(entries(*plot, GroupObject::LegendGroup), legend);
        const QVector<Entry> second = entries(*plot, GroupObject::SecondLegendGroup);
        if (!secondLegend.isEmpty() && secondLegend.first().text == "<sizes>") {
            // The size legend holds the bubble scale values, each tied to the
            // bubbles' variable.
            const QVector<double> &scale = plot->getBubblePts().scaleValues;
            QVERIFY(!scale.isEmpty());
            QCOMPARE(second.size(), scale.size());
            for (const Entry &e : second) {
                QCOMPARE(e.id, short(secondLegend.first().id));
                QVERIFY(!e.text.isEmpty());
            }
        } else {
            QCOMPARE(second, secondLegend);
        }
        // A type without entries must have no legend group at all. An empty group would also give
        // an empty list, so the list alone does not prove it.
        if (legend.isEmpty())
            QCOMPARE(legendGroup(*plot, GroupObject::LegendGroup), -1);
        QVERIFY(plot->checkOrderList().isEmpty());
        // A refresh and a rebuild in mode 3 keep the same entries.
        const QVector<Entry> builtSecond = entries(*plot, GroupObject::SecondLegendGroup);
        for (int mode : {0, 3}) {
            MessageCatcher catcher;
            // Mode 0 is the refresh. It runs first, so the mode 3 rebuild starts from a plot that
            // has already been refreshed.
            QVERIFY(!plot->buildPlot(mode, false, false, false, 0));
            QCOMPARE(entries(*plot, GroupObject::LegendGroup), legend);
            QCOMPARE(entries(*plot, GroupObject::SecondLegendGroup), builtSecond);
        }
        // The generated window does not belong to the plot and would stay open into the next row.
        // It is looked up again by id, since it may already be gone.
        if (functionData >= 0)
            if (DataWindow *window = MPApplication::instance()->getDataWindowFromId(functionData))
                window->closeWindow(MP::DiscardChanges);
    }

    void pieEntriesNameTheCategories_data()
    {
        QTest::addColumn<bool>("textCategories");
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<QVector<Entry>>("legend");
        const double none = qQNaN();
        QTest::newRow("text categories")
            << true << QVector<double>{3, 5, 2} << QVector<Entry>{{"c0", -99}, {"c1", -98}, {"c2", -97}};
        // The category without a value is left out before ids are given. "c2" therefore moves up
        // to -98 and no gap remains.
        QTest::newRow("a category without a value has no entry")
            << true << QVector<double>{3, none, 2} << QVector<Entry>{{"c0", -99}, {"c2", -98}};
        // The two categories are 1234.5 and 1234.5 + 1265.5 = 2500.0, both large enough to show a
        // thousands separator if one were used.
        QTest::newRow("numbers in the column's format, no thousands separator")
            << false << QVector<double>{1, 4} << QVector<Entry>{{"1234.5", -99}, {"2500.0", -98}};
    }

    void pieEntriesNameTheCategories()
    {
        QFETCH(bool, textCategories);
        QFETCH(QVector<double>, values);
        QFETCH(QVector<Entry>, legend);
        QVector<double> numbers;
        for (int i = 0; i < values.size(); ++i)
            numbers << 1234.5 + 1265.5 * i;
        Sheet sheet({numbers, values});
        if (textCategories) {
            sheet.makeText(0, values.size());
        } else {
            // This is a local copy, so the changes take effect only when the format is set on the
            // column again.
            NumberFormat format = sheet.window->getColumn(0)->getColumnInfo().getNumberFormat();
            format.setDecimalFormat(1);
            format.setDigits(1);
            // The separator is switched on in the column on purpose, so its absence from the
            // legend must come from the legend code.
            format.setFlagBit(NumberFormat::ShowThousands);
            sheet.window->getColumn(0)->getColumnInfo().setNumberFormat(format);
        }
        auto plot = built(PlotTypes::Pie, sheet, {{{0, 1}, {}}});
        QVERIFY(plot);
        QCOMPARE(entries(*plot, GroupObject::LegendGroup), legend);
        // A mode-3 rebuild after a rename renews the texts in place.
        if (textCategories) {
            sheet.window->getColumn(0)->setStringValue(0, QStringLiteral("renamed"));
            MessageCatcher catcher;
            QVERIFY(!plot->buildPlot(3, false, false, false, 0));
            // Only the first text may change. All ids and the other entries are expected as they
            // were.
            QVector<Entry> renamed = legend;
            renamed[0].text = QStringLiteral("renamed");
            QCOMPARE(entries(*plot, GroupObject::LegendGroup), renamed);
        }
        QVERIFY(plot->checkOrderList().isEmpty());
    }

    void sortOrdersColumnIdsAsVariables()
    {
        auto plot = makePlot(10);
        const int group = makeLegend(*plot, {"c", "a", "b"});
        // The ids belong to "c", "a" and "b" in that order. Sorted upwards they are -99, -98, -97,
        // which gives "a", "b", "c".
        const QVector<short> ids{-97, -99, -98};
        int k = 0;
        // The counter moves only on labels. If the frame were counted too, every id would go to
        // the wrong label and the last one would lie outside the list.
        for (int e = plot->getGroupIndex(group); e > 0; e = plot->getOrderList().at(e).next)
            if (plot->getOrderList().at(e).kind == PListObject::LabelKind)
                plot->getLabels()[plot->getOrderList().at(e).index].labelId = ids.at(k++);
        plot->sortLegendText(group);
        QStringList order;
        for (int e = plot->getGroupIndex(group); e > 0; e = plot->getOrderList().at(e).next)
            if (const PlotLabel *label = plot->getOrderListLabel(e))
                order << label->getText();
        QCOMPARE(order, (QStringList{"a", "b", "c"}));
        // Sorting moves the labels only. The frame has to remain the first child, because the box
        // is found through the group's first index.
        QCOMPARE(plot->getOrderListObjectType(plot->getGroupIndex(group)), int(LegendBoxObjectType));
        QVERIFY(plot->checkOrderList().isEmpty());
    }

    // The default Y2 legend grows leftwards: its right edge stays put
    // whatever the width of the names.
    void secondLegendKeepsItsRightEdge()
    {
        // Holds the right edge for a short and a long name. Each pass builds a new plot, so
        // nothing carries over from one width to the other.
        QVector<double> rights;
        for (const QString &name : {QStringLiteral("b"), QStringLiteral("a much longer column name")}) {
            Named data;
            data.sheet.window->getColumn(2)->getColumnInfo().setColumnName(name);
            auto plot = built(7, data.sheet, {{{0, 1, 2}, {2}}});
            QVERIFY(plot);
            const int group = legendGroup(*plot, GroupObject::SecondLegendGroup);
            QVERIFY(group > 0);
            const QRectF box = plot->getLegendBox(plot->getGroupIndex(group));
            rights << box.right();
            const PlotRefs &refs = plot->getPlotDefaults().refs;
            // The right edge may not pass the end of the default area, with one unit allowed for
            // rounding. The left edge must lie before that end, which also rules out a box placed
            // wholly beyond it.
            QVERIFY(box.right() <= refs.y2LegendPos.x() + refs.y2LegendWidth + 1);
            QVERIFY(box.left() < refs.y2LegendPos.x() + refs.y2LegendWidth);
        }
        // The long name makes the box much wider. Were the left edge the fixed one, the right
        // edges would differ by far more than 10.
        QVERIFY(std::abs(rights.at(0) - rights.at(1)) <= 10);
    }

    // A rebuild in mode 3 renews the texts in place: a renamed column's entry
    // keeps where the user put it and how it looks; a dropped column's entry goes.
    void modeThreeRenewsInPlace_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");
        QTest::newRow("line, ids by variable") << 1 << 0;
        QTest::newRow("column, ids from -99") << 10 << -99;
        QTest::newRow("horizontal bar, ids from -99") << 14 << -99;
    }

    void modeThreeRenewsInPlace()
    {
        QFETCH(int, type);
        QFETCH(int, id);
        Named data;
        auto plot = built(type, data.sheet, {{{0, 1, 2}, {}}});
        QVERIFY(plot);
        // With the link switched off, the colour set by hand below is not tied to the colour of
        // the variable.
        plot->getPlotSettings().labelOptions.linkTextToVariableColor = false;
        const int group = legendGroup(*plot, GroupObject::LegendGroup);
        // Moves the legend away from its default place. Otherwise a rebuild that put it back there
        // would go unnoticed.
        plot->moveListItem(group, QPointF(40, 30), true, false, true);
        // The lookup takes 0 for the first variable in all three cases, also where the entry
        // itself carries the id -99.
        const int first = plot->findLblById(PlotLabel::LegendKind, 0);
        QVERIFY(first >= 0);
        plot->getLabels()[first].setFontColor(5);
        const QPointF place = plot->getLabels().at(first).position;
        data.sheet.window->getColumn(1)->getColumnInfo().setColumnName(QStringLiteral("renamed"));
        // Reduces the group from three columns to two. "beta" leaves the selection while its
        // column still exists in the window.
        plot->getPlotSelection().m_numColumns[0] = 2;
        MessageCatcher catcher;
        QVERIFY(!plot->buildPlot(3, false, false, false, 0));
        QCOMPARE(entries(*plot, GroupObject::LegendGroup), (QVector<Entry>{{"renamed", short(id)}}));
        // Labels are looked up anew, because an entry was removed and the old index may now mean
        // another label.
        const int again = plot->findLblById(PlotLabel::LegendKind, 0);
        QVERIFY(std::abs(plot->getLabels().at(again).position.x() - place.x()) < 1);
        QVERIFY(std::abs(plot->getLabels().at(again).position.y() - place.y()) < 1);
        QCOMPARE(plot->getLabels().at(again).getLabelAttributes().color, short(5));
    }

    void titles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        // The title is the formula with "Y = " in front of it.
        QTest::newRow("function") << 21 << "Y = sin(X) + 1";
        QTest::newRow("text") << 16 << "Title";
        // Replaced in the test by the name of the data window, which is not known when the table
        // is filled.
        QTest::newRow("line") << 1 << "<window>";
        QTest::newRow("histogram") << 3 << "<window>";
    }

    void titles()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        Named data;
        auto plot = axisPlot(type);
        plot->getPlotSettings().generalOptions.function.function = QStringLiteral("sin(X) + 1");
        // The text plot takes no data. The histogram gets a Y column alone, and the others an X
        // and a Y column.
        if (type != 16)
            addGroup(plot->getPlotSelection(), data.sheet, type == 3 ? QVector<int>{1} : QVector<int>{0, 1});
        MessageCatcher catcher;
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        if (title == "<window>")
            title = data.sheet.window->getWindowName();
        const int entry = plot->findPlotTitle();
        QVERIFY(entry > 0);
        QCOMPARE(plot->getOrderListLabel(entry)->getText(), title);
        QVERIFY(plot->getOrderList().at(entry).isVisible());
        plot->setDisplayTitle(false);
        QVERIFY(plot->getPlotSettings().displayTitle); // kept as the hide flag
        // The title stays in the order list and only becomes invisible, so its entry index can be
        // used again afterwards.
        QVERIFY(!plot->getOrderList().at(entry).isVisible());
        // A renewal in mode 3 keeps the title hidden and renews its text.
        QVERIFY(!plot->buildPlot(3, false, false, false, 0));
        // The same index shows that the title was renewed in place and not deleted and added
        // again.
        QCOMPARE(plot->findPlotTitle(), entry);
        QVERIFY(!plot->getOrderList().at(entry).isVisible());
    }

    void layout_data()
    {
        // A width of 0 asks the test to work out the width from the measured size of an entry,
        // which depends on the font.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("firstColumnRows");
        // Entries fill a column from top to bottom before the next one starts, so the rows of the
        // first column together with the number of columns describe the arrangement.
        QTest::newRow("three side by side") << QStringList{"one", "two", "three"} << 400.0 << 3 << 1;
        QTest::newRow("three in one column when narrow") << QStringList{"one", "two", "three"} << 30.0 << 1 << 3;
        // Five side by side do not fit, nor three columns (R = 2); R = 3 gives
        // two columns, which fit; R = 4 would give the same two and is skipped.
        QTest::newRow("five in two columns")
            << QStringList{"aaaa", "bbbb", "cccc", "dddd", "eeee"} << 0.0 << 2 << 3;
    }

    void layout()
    {
        QFETCH(QStringList, texts);
        QFETCH(double, width);
        QFETCH(int, columns);
        QFETCH(int, firstColumnRows);
        auto plot = makePlot(1);
        const int group = makeLegend(*plot, texts);
        // The width is measured before the legend is placed, since the rectangle depends on it.
        // The first entry can speak for the others because the computed case uses texts of four
        // letters each.
        const double one = entryFrames(*plot, group).first().width();
        // The box margins take 8 + 5 = 13. For an entry 40 wide the rectangle is 13 + 100 + 10 =
        // 123, which leaves 110: enough for two columns of 80 in all, but not for three of 120.
        if (width == 0) // room for two columns but not three
            width = 13 + 2.5 * one + 10;
        const QRectF rect(50, 60, width, 200);
        plot->setLegend(rect, group);
        const QVector<QRectF> frames = entryFrames(*plot, group);
        QVector<double> lefts;
        // Left edges are rounded before they are compared, so tiny differences within a column do
        // not count as a further column.
        for (const QRectF &f : frames)
            if (!lefts.contains(qRound(f.left())))
                lefts << qRound(f.left());
        QCOMPARE(lefts.size(), columns);
        int rowsInFirst = 0;
        for (const QRectF &f : frames)
            rowsInFirst += qRound(f.left()) == lefts.first() ? 1 : 0;
        QCOMPARE(rowsInFirst, firstColumnRows);
        QRectF all;
        for (const QRectF &f : frames)
            all = all.isNull() ? f : all.united(f);
        // The box is the entries grown by 8, 5, 5 and 3, placed at the rectangle.
        const QRectF box = plot->MapRectRefToLow(plot->getLegendBox(plot->getGroupIndex(group)));
        QVERIFY(std::abs(box.left() - (all.left() - 8)) < 0.5);
        QVERIFY(std::abs(box.top() - (all.top() - 5)) < 0.5);
        QVERIFY(std::abs(box.right() - (all.right() + 5)) < 0.5);
        QVERIFY(std::abs(box.top() - rect.top()) < 0.5);
        QVERIFY(std::abs(box.left() - rect.left()) < 0.5);
        // After the margins of 13 the columns fill the whole inner width. A single column has no
        // neighbour to spread to, so the check is left out there.
        if (columns >= 2) // the free width is spread between the columns
            QVERIFY(std::abs(all.width() - (rect.width() - 13)) < 0.5);
    }

    // Entries of different heights share a row step and are centred in it.
    void entriesCentredInTheirRows()
    {
        auto plot = makePlot(1);
        const int group = makeLegend(*plot, {"big", "small", "big", "small"}, {24, 9, 24, 9});
        // The big entry sets the column width. The rectangle below leaves 20 units beyond two such
        // columns, and its height of 8 + 80 allows 8 for the margins above and below and 80 for
        // the two rows.
        const double wide = entryFrames(*plot, group).first().width();
        // Two columns of two rows: each row holds one big and one small entry.
        plot->setLegend(QRectF(0, 0, 13 + 2 * wide + 20, 8 + 80), group);
        // Entries 0 and 1 form the first column, 2 and 3 the second. Entries 0 and 2 therefore
        // share the upper row, and 1 and 3 the lower one.
        const QVector<QRectF> f = entryFrames(*plot, group);
        QCOMPARE(f.size(), 4);
        QVERIFY(std::abs(f.at(0).left() - f.at(1).left()) < 0.5);  // a column
        QVERIFY(f.at(2).left() > f.at(0).right());                  // the next one
        QVERIFY(std::abs(f.at(1).center().y() - f.at(3).center().y()) < 1);
        QVERIFY(std::abs(f.at(0).center().y() - f.at(2).center().y()) < 1);
    }

    void emptiedLegendIsDeleted()
    {
        auto plot = makePlot(1);
        // With no texts the group contains nothing but its frame.
        const int group = makeLegend(*plot, {});
        // Resetting keeps the empty group alive. It is the placing in the next step that finds no
        // entries and deletes the group, so its index must not be used after that.
        plot->resetLegend(group, false);
        QVERIFY(plot->isValidGroupIndex(group));
        plot->setLegend(QRectF(0, 0, 100, 50), group);
        QVERIFY(!plot->isValidGroupIndex(group));
        QVERIFY(plot->checkOrderList().isEmpty());
    }

    void legendBoxAtAScale()
    {
        auto plot = makePlot(1);
        const int group = makeLegend(*plot, {"one", "two"});
        plot->setLegend(QRectF(50, 60, 300, 100), group);
        const QRectF stored = plot->getLegendBox(plot->getGroupIndex(group));
        QImage image = whiteImage(1200, 1200, 144);
        QPainter painter(&image);
        const QRectF frame(0, 0, 1200, 1200);
        // At scale 1 the result must equal the stored box exactly, without any tolerance.
        QCOMPARE(plot->calcLegendBox(&painter, group, 144, 1, frame), stored);
        // At twice the text scale into a frame twice the page size, the box
        // computed from the entries matches the stored one.
        const QRectF scaled = plot->calcLegendBox(&painter, group, 144, 2, frame);
        // The boxes must differ a little, which shows that the scaled one was computed from the
        // entries and not copied. Text widths do not grow exactly with the scale, so the width may
        // be off by 5 percent: up to 10 for a box 200 wide.
        QVERIFY(scaled != stored);
        QVERIFY(std::abs(scaled.width() - stored.width()) < stored.width() * 0.05);
        QVERIFY(std::abs(scaled.left() - stored.left()) < 20);
    }

    void hidingUnselects()
    {
        Named data;
        auto plot = built(1, data.sheet, {{{0, 1, 2}, {}}});
        QVERIFY(plot);
        const int group = legendGroup(*plot, GroupObject::LegendGroup);
        // The first child is the frame, so the entry after it is the first label.
        const int entry = plot->getOrderList().at(plot->getGroupIndex(group)).next;
        plot->doSelectListItem(entry, false);
        QVERIFY(plot->getOrderList().at(entry).isSelected());
        // The argument means hidden: true hides the legend and false shows it again.
        plot->setLegendVisibleState(true);
        QVERIFY(!plot->getOrderList().at(group).isVisible());
        // A hidden entry may not stay selected, or later commands on the selection would act on
        // something the user can't see.
        QVERIFY(!plot->getOrderList().at(entry).isSelected());
        plot->setLegendVisibleState(false);
        QVERIFY(plot->getOrderList().at(group).isVisible());
        // Showing the legend again does not bring the old selection back.
        QVERIFY(plot->getSelectedItemList(1).isEmpty());
    }
};

MP_TEST_MAIN(tst_PlotTitleLegend)
#include "tst_plottitlelegend.moc"
