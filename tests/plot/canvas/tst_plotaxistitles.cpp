/*
 * Checks how axis titles and other labels get into a plot and are found again. buildAxisTitles()
 * turns the column names of a selection into titles with the ids 124 for X2, 125 for X, 126 for Y
 * and 127 for Y2, whose wording and place depend on the plot type and on swapped axes. A label
 * lives in a store of limited size and is reached through an entry of the order list, so numbers
 * of two sorts occur: addLbl() and findLbl() give store indexes, hAddLbl() and findPlotTitle()
 * order list entries.
 */
#include "AxisFixtures.h"
#include "DataSheet.h"

#include "support/MPTestMain.h"

#include <QtTest>

using namespace AxisFixture;

namespace
{

// A window of four named columns: X in group 0 with a Y and a Y2 column,
// and an X2 group.
struct NamedData {
    Sheet sheet{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}};
    PlotSelection selection;
    NamedData()
    {
        const QStringList names{QStringLiteral("Time"), QStringLiteral("Height"), QStringLiteral("Weight"),
                                QStringLiteral("Day")};
        for (int c = 0; c < names.size(); ++c)
            sheet.window->getColumn(c)->getColumnInfo().setColumnName(names.at(c));
        // The last list names the column that goes to Y2, so group 0 holds Time as X, Height as Y
        // and Weight as Y2. The true in the next call makes Day, the X of group 1, an X2 column.
        addGroup(selection, sheet, {0, 1, 2}, {2});
        addGroup(selection, sheet, {3, 1}, {}, true);
    }
};

struct Title {
    QString text;
    short id;
    short rotation;
    QPointF position;
    int group;
};

QVector<Title> titlesOf(const Plot &plot)
{
    QVector<Title> out;
    const QVector<PListObject> &list = plot.getOrderList();
    // The search goes through the order list, not the label store, because the group that a title
    // belongs to is found from its entry. Entry 0 is not an item, and freed entries are skipped
    // before index is used.
    for (int e = 1; e < list.size(); ++e) {
        const PListObject &item = list.at(e);
        if (item.isEmpty() || item.kind != PListObject::LabelKind)
            continue;
        const PlotLabel &l = plot.getLabels().at(item.index);
        if (l.kind == PlotLabel::StandardKind && l.labelId >= 124 && l.labelId <= 127)
            out.append({l.getText(), l.labelId, l.rotation, l.position, plot.findBaseGroup(e)});
    }
    // Sorting by id frees the tests from the order in which titles are added; they can rely on X2,
    // X, Y, Y2.
    std::sort(out.begin(), out.end(), [](const Title &a, const Title &b) { return a.id < b.id; });
    return out;
}

} // namespace

class tst_PlotAxisTitles : public QObject
{
    Q_OBJECT
private slots:
    void titlesByPlotType_data();
    void titlesByPlotType();
    void swappedAxesExchangeTheTitles_data();
    void swappedAxesExchangeTheTitles();
    void columnNamesByRole_data();
    void columnNamesByRole();
    void closedWindowGivesEmptyNames();
    void findLabelsByKindAndId();
    void legendLabelsAreFoundInTheirGroup();
    void plotTitleIsFoundAndReplaced();
    void replaceLabelKeepsInsideTheStore();
    void fullStoreRefusesLabels();
    void missingGroupRefusesLabels();
    void labelTakesTheAttributesOfItsKind();
};

void tst_PlotAxisTitles::titlesByPlotType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y2");
    QTest::addColumn<QString>("x2");
    // A null string stands for a title that must not exist, which differs from the title of a
    // single blank that Box, Dot and others expect for X.
    const QString none; // no such title
    struct Row {
        int type;
        const char *y, *x, *y2, *x2;
    };
    const Row rows[] = {
        {PlotTypes::Line, "Height", "Time", nullptr, nullptr},
        {PlotTypes::Scatter, "Height", "Time", nullptr, nullptr},
        {PlotTypes::Histogram, "Count", "Range", nullptr, nullptr},
        {PlotTypes::Box, "Range", " ", nullptr, nullptr},
        {PlotTypes::Probability, "Time", "Percent", nullptr, nullptr},
        {PlotTypes::DoubleY, "Height", "Time", "Weight", nullptr},
        {PlotTypes::Polar, "Height", nullptr, nullptr, nullptr},
        {PlotTypes::StackColumn, "Height", "Time", nullptr, nullptr},
        {PlotTypes::Column, "Height", "Time", nullptr, nullptr},
        {PlotTypes::Template, "y label", " ", nullptr, nullptr},
        {PlotTypes::Percentile, "Range", " ", nullptr, nullptr},
        {PlotTypes::XYProbability, "Height", "Percent", nullptr, nullptr},
        {PlotTypes::HorizontalBar, "Height", "Time", nullptr, nullptr},
        {PlotTypes::StackBar, "Height", "Time", nullptr, nullptr},
        {PlotTypes::HighLow, "Height", "Time", nullptr, nullptr},
        {PlotTypes::DoubleX, "Height", "Time", nullptr, "Day"},
        {PlotTypes::DoubleXY, "Height", "Time", "Weight", "Day"},
        {PlotTypes::Step, "Height", "Time", nullptr, nullptr},
        {PlotTypes::Function, "Height", "Time", nullptr, nullptr},
        {PlotTypes::DoubleYColumn, "Height", "Time", "Weight", nullptr},
        {PlotTypes::DoubleYBar, "Height", "Time", "Weight", nullptr},
        {PlotTypes::Dot, "Range", " ", nullptr, nullptr},
        {PlotTypes::SummaryColumn, "Range", " ", nullptr, nullptr},
        {PlotTypes::FloatingColumn, "Height", "Time", nullptr, nullptr},
        {PlotTypes::FloatingBar, "Height", "Time", nullptr, nullptr},
        {PlotTypes::Fill, "Height", "Time", nullptr, nullptr},
        {PlotTypes::Bubble, "Height", "Time", nullptr, nullptr},
        {PlotTypes::Pie, nullptr, nullptr, nullptr, nullptr},
        {PlotTypes::Text, nullptr, nullptr, nullptr, nullptr},
    };
    const auto text = [&](const char *t) { return t ? QString::fromUtf8(t) : none; };
    for (const Row &r : rows)
        QTest::addRow("type %d", r.type) << r.type << text(r.y) << text(r.x) << text(r.y2) << text(r.x2);
}

void tst_PlotAxisTitles::titlesByPlotType()
{
    QFETCH(int, type);
    QFETCH(QString, y);
    QFETCH(QString, x);
    QFETCH(QString, y2);
    QFETCH(QString, x2);
    NamedData data;
    auto plot = axisPlot(type);
    PlotSettings &s = plot->getPlotSettings();
    const bool swapped = s.CheckAxisSwap();
    plot->buildAxisTitles(data.selection, s);
    const PlotRefs &refs = plot->getPlotDefaults().refs;
    QVector<Title> expected;
    if (!x2.isNull())
        expected.append({x2, 124, 0, refs.topTitlePos, 1});
    if (!x.isNull())
        expected.append({x, 125, short(swapped ? 1 : 0), swapped ? refs.leftTitlePos : refs.bottomTitlePos, 1});
    if (!y.isNull())
        expected.append({y, 126, short(swapped ? 0 : 1), swapped ? refs.bottomTitlePos : refs.leftTitlePos, 1});
    if (!y2.isNull()) {
        // Swapped axes send the X title to the left, so Y2 of a double Y bar plot stands at the
        // top, level, instead of on the right with rotation 3.
        const bool top = type == PlotTypes::DoubleYBar;
        expected.append({y2, 127, short(top ? 0 : 3), top ? refs.topTitlePos : refs.rightTitlePos, 1});
    }
    const QVector<Title> titles = titlesOf(*plot);
    QCOMPARE(titles.size(), expected.size());
    for (int i = 0; i < titles.size(); ++i) {
        QCOMPARE(titles.at(i).id, expected.at(i).id);
        QCOMPARE(titles.at(i).text, expected.at(i).text);
        QCOMPARE(titles.at(i).rotation, expected.at(i).rotation);
        QVERIFY(std::fabs(titles.at(i).position.x() - expected.at(i).position.x()) < 1e-6);
        QVERIFY(std::fabs(titles.at(i).position.y() - expected.at(i).position.y()) < 1e-6);
        // Entry 1 is the root group. Standing there and not in the plot group, titles survive the
        // clearing of a rebuild.
        QCOMPARE(titles.at(i).group, 1);
    }
    for (int i = 0; i < plot->getLabels().size(); ++i)
        if (!plot->getLabels().at(i).isFree())
            QCOMPARE(plot->getLabels().at(i).justification, short(LAttributes::Centred));
}

void tst_PlotAxisTitles::swappedAxesExchangeTheTitles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("swap");
    QTest::newRow("scatter") << int(PlotTypes::Scatter) << false;
    QTest::newRow("scatter, exchanged") << int(PlotTypes::Scatter) << true;
    QTest::newRow("horizontal bars lie on their side") << int(PlotTypes::HorizontalBar) << false;
}

void tst_PlotAxisTitles::swappedAxesExchangeTheTitles()
{
    QFETCH(int, type);
    QFETCH(bool, swap);
    NamedData data;
    auto plot = axisPlot(type, [&](PlotSettings &s) { s.axisOptions.swapAxes = swap; });
    const bool swapped = plot->getPlotSettings().CheckAxisSwap();
    // Two things swap the axes, the option and the type: horizontal bars are swapped with the
    // option off.
    QCOMPARE(swapped, swap || type == PlotTypes::HorizontalBar);
    plot->buildAxisTitles(data.selection, plot->getPlotSettings());
    const PlotRefs &refs = plot->getPlotDefaults().refs;
    const QVector<Title> t = titlesOf(*plot);
    QCOMPARE(t.size(), 2);
    QCOMPARE(t.at(0).text, QStringLiteral("Time"));
    QCOMPARE(t.at(0).rotation, short(swapped ? 1 : 0));
    QCOMPARE(t.at(0).position, swapped ? refs.leftTitlePos : refs.bottomTitlePos);
    QCOMPARE(t.at(1).text, QStringLiteral("Height"));
    QCOMPARE(t.at(1).rotation, short(swapped ? 0 : 1));
    QCOMPARE(t.at(1).position, swapped ? refs.bottomTitlePos : refs.leftTitlePos);
}

void tst_PlotAxisTitles::columnNamesByRole_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    // Counting starts at 1 and goes through the groups in turn: Time, Height, Weight, Day, Height
    // for role 0. Role 1 leaves out X and X2, which makes the third name the Height of group 1;
    // roles 2 to 5 take Y, Y2, X and X2 alone.
    QTest::newRow("1st of all") << 1 << 0 << "Time";
    QTest::newRow("4th of all: the X2 group's X") << 4 << 0 << "Day";
    QTest::newRow("5th of all") << 5 << 0 << "Height";
    QTest::newRow("1st but X") << 1 << 1 << "Height";
    QTest::newRow("2nd but X") << 2 << 1 << "Weight";
    QTest::newRow("3rd but X") << 3 << 1 << "Height";
    QTest::newRow("1st Y") << 1 << 2 << "Height";
    QTest::newRow("2nd Y is in group 1") << 2 << 2 << "Height";
    QTest::newRow("1st Y2") << 1 << 3 << "Weight";
    QTest::newRow("2nd Y2: none") << 2 << 3 << "";
    QTest::newRow("X") << 1 << 4 << "Time";
    QTest::newRow("X2") << 1 << 5 << "Day";
    // A count outside the list and a role that does not exist give an empty name, not an error.
    QTest::newRow("n 0") << 0 << 0 << "";
    QTest::newRow("beyond") << 9 << 0 << "";
    QTest::newRow("unknown role") << 1 << 7 << "";
}

void tst_PlotAxisTitles::columnNamesByRole()
{
    QFETCH(int, n);
    QFETCH(int, role);
    QFETCH(QString, name);
    NamedData data;
    auto plot = axisPlot(PlotTypes::Scatter);
    QCOMPARE(plot->findVName(data.selection, n, role), name);
}

void tst_PlotAxisTitles::closedWindowGivesEmptyNames()
{
    PlotSelection selection;
    {
        NamedData data;
        // The copy outlives data, whose window is gone after this block; the selection then still
        // names columns that no longer exist.
        selection = data.selection;
        // A column number beyond the window.
        selection.m_columns[1][0] = 40;
        auto plot = axisPlot(PlotTypes::DoubleX);
        // Column 40 now stands for the X of group 1, so the X2 name is empty while X of group 0
        // can still be read.
        QCOMPARE(plot->findVName(selection, 1, 5), QString());
        QCOMPARE(plot->findVName(selection, 1, 4), QStringLiteral("Time"));
    }
    auto plot = axisPlot(PlotTypes::Scatter);
    QCOMPARE(plot->findVName(selection, 1, 0), QString());
    plot->buildAxisTitles(selection, plot->getPlotSettings());
    const QVector<Title> t = titlesOf(*plot);
    // Each title is added, empty, so that the user can type one.
    QCOMPARE(t.size(), 2);
    QVERIFY(t.at(0).text.isEmpty() && t.at(1).text.isEmpty());
}

void tst_PlotAxisTitles::findLabelsByKindAndId()
{
    auto plot = axisPlot(PlotTypes::Scatter);
    const PlotSettings &s = plot->getPlotSettings();
    const int group = plot->initPlotGroup();
    QVERIFY(group > 0);
    // The labels go in with kinds 2, 3 and 2, so a and c share a kind: for findLbl(), which counts
    // from 0, they are numbers 0 and 1.
    const int a = plot->addLbl(s, QStringLiteral("a"), 10, 10, -1, 2, 2);
    const int b = plot->addLbl(s, QStringLiteral("b"), 20, 20, -1, 3, 3);
    const int c = plot->addLbl(s, QStringLiteral("c"), 30, 30, -1, 2, 2);
    QVERIFY(a >= 0 && b >= 0 && c >= 0);
    QCOMPARE(plot->findLbl(2, 0), a);
    QCOMPARE(plot->findLbl(2, 1), c);
    QCOMPARE(plot->findLbl(2, 2), -1);
    QCOMPARE(plot->findLbl(3, 0), b);
    plot->getLabels()[a].labelId = 7;
    plot->getLabels()[c].labelId = 7;
    QCOMPARE(plot->findLblById(2, 7), a);
    // Erasing a frees its place without moving the others, so c keeps its index and becomes the
    // first of its kind.
    plot->EraseLabel(a);
    QCOMPARE(plot->findLblById(2, 7), c);
    QCOMPARE(plot->findLbl(2, 0), c);
    QCOMPARE(plot->findLblById(3, 7), -1);
    // Legend ids below zero count 99 up.
    const int legend = plot->addLbl(s, QStringLiteral("legend"), 0, 0, -1, 1, 1);
    // For kind 1 a stored id below 0 is matched after adding 99: -94 answers to 5 and no longer to
    // -94. Kind 2, as c shows further down, is matched on the plain id.
    plot->getLabels()[legend].labelId = -94;
    QCOMPARE(plot->findLblById(1, 5), legend);
    QCOMPARE(plot->findLblById(1, -94), -1);
    plot->getLabels()[c].labelId = -94;
    QCOMPARE(plot->findLblById(2, -94), c);
}

void tst_PlotAxisTitles::legendLabelsAreFoundInTheirGroup()
{
    auto plot = axisPlot(PlotTypes::Scatter);
    const PlotSettings &s = plot->getPlotSettings();
    // A legend entry outside any legend group is not a legend's.
    plot->addLbl(s, QStringLiteral("stray"), 0, 0, -1, 1, 1);
    // The label has the kind but no legend group around it, so findLbl() does not see it. Further
    // down, the label "one" is number 0, though the stray one was added before it.
    QCOMPARE(plot->findLbl(1, 0), -1);
    const int legend = plot->AddGroup(1, -1, GroupObject::LegendGroup, -1);
    const int second = plot->AddGroup(1, -1, GroupObject::SecondLegendGroup, -1);
    QVERIFY(legend > 0 && second > 0);
    const int e1 = plot->hAddLbl(s, QStringLiteral("one"), legend, 0, 0, -1, 1, 1);
    const int e2 = plot->hAddLbl(s, QStringLiteral("two"), legend, 0, 0, -1, 1, 1);
    const int e3 = plot->hAddLbl(s, QStringLiteral("size"), second, 0, 0, -1, 7, 7);
    // hAddLbl() gave entries and findLbl() gives store indexes, so the entry's index is what has
    // to be compared.
    QCOMPARE(plot->findLbl(1, 0), int(plot->getOrderList().at(e1).index));
    QCOMPARE(plot->findLbl(1, 1), int(plot->getOrderList().at(e2).index));
    QCOMPARE(plot->findLbl(1, 2), -1);
    QCOMPARE(plot->findLbl(7, 0), int(plot->getOrderList().at(e3).index));
}

void tst_PlotAxisTitles::plotTitleIsFoundAndReplaced()
{
    auto plot = axisPlot(PlotTypes::Scatter);
    const PlotSettings &s = plot->getPlotSettings();
    QCOMPARE(plot->findPlotTitle(), -1);
    const int group = plot->initPlotGroup();
    QCOMPARE(plot->findPlotTitle(), -1);
    // Without a title in the plot group the call must change nothing, neither add a label nor
    // rename another.
    plot->replacePlotTitle(QStringLiteral("nothing to replace"));
    for (const PlotLabel &l : plot->getLabels())
        QVERIFY(l.isFree() || l.getText() != QStringLiteral("nothing to replace"));
    // A title elsewhere than in the plot group is not the plot title.
    plot->hAddLbl(s, QStringLiteral("elsewhere"), 1, 0, 0, -1, 8, 8);
    QCOMPARE(plot->findPlotTitle(), -1);
    plot->hAddLbl(s, QStringLiteral("x tick"), group, 0, 0, -1, 3, 3);
    const int title = plot->hAddLbl(s, QStringLiteral("Old"), group, 0, 0, -1, 8, 8);
    QCOMPARE(plot->findPlotTitle(), title);
    plot->replacePlotTitle(QStringLiteral("New"));
    QCOMPARE(plot->getLabels().at(plot->getOrderList().at(title).index).getText(), QStringLiteral("New"));
}

void tst_PlotAxisTitles::replaceLabelKeepsInsideTheStore()
{
    auto plot = axisPlot(PlotTypes::Scatter);
    const int a = plot->addLbl(plot->getPlotSettings(), QStringLiteral("a"), 0, 0, -1, 0, 0);
    plot->replaceLabel(a, QStringLiteral("b"));
    QCOMPARE(plot->getLabels().at(a).getText(), QStringLiteral("b"));
    const int size = plot->getLabels().size();
    plot->replaceLabel(-1, QStringLiteral("x"));
    // Valid indexes end at size - 1, so size itself is the first beyond the end; like -1 it must
    // leave the store as it is.
    plot->replaceLabel(size, QStringLiteral("x"));
    QCOMPARE(plot->getLabels().size(), size);
}

void tst_PlotAxisTitles::fullStoreRefusesLabels()
{
    auto plot = axisPlot(PlotTypes::Scatter);
    const PlotSettings &s = plot->getPlotSettings();
    int added = 0;
    // addLbl() answers with a negative number when the store is full, which ends the loop. The
    // check inside stops it with a failure should the limit not hold, since it would then run on.
    while (plot->addLbl(s, QStringLiteral("x"), 0, 0, -1, 0, 0) >= 0)
        QVERIFY(++added <= Plot::LabelStoreMax);
    QCOMPARE(added, int(Plot::LabelStoreMax));
    QVERIFY(plot->hasTooManyLabels());
    QCOMPARE(plot->hAddLbl(s, QStringLiteral("y"), 1, 0, 0, -1, 0, 0), -1);
    // Freeing one makes room again.
    plot->EraseLabel(17);
    // The freed place is reused, so an index kept from before an EraseLabel() may later mean
    // another label.
    QCOMPARE(plot->addLbl(s, QStringLiteral("z"), 0, 0, -1, 0, 0), 17);
}

void tst_PlotAxisTitles::missingGroupRefusesLabels()
{
    auto plot = axisPlot(PlotTypes::Scatter);
    const PlotSettings &s = plot->getPlotSettings();
    // A negative group number and one beyond the list are both refused. The label must then not be
    // stored, or be freed again, as the loop below looks for leftovers.
    QCOMPARE(plot->hAddLbl(s, QStringLiteral("a"), -1, 0, 0, -1, 0, 0), -1);
    QCOMPARE(plot->hAddLbl(s, QStringLiteral("a"), 999, 0, 0, -1, 0, 0), -1);
    // Neither left a label behind.
    for (const PlotLabel &l : plot->getLabels())
        QVERIFY(l.isFree());
}

void tst_PlotAxisTitles::labelTakesTheAttributesOfItsKind()
{
    auto plot = axisPlot(PlotTypes::Scatter);
    PlotSettings &s = plot->getPlotSettings();
    // The two sets start equal and are then made to differ, so that the source of a value shows.
    // Rotation 2 for kind 0 can come from labelAttributes alone, as buildLabelAttributes has 1
    // there; rotation 3 and size 31 for kind 3 come from buildLabelAttributes.
    s.buildLabelAttributes = s.labelAttributes;
    s.labelAttributes[0].rotation = 2;
    s.labelAttributes[0].justification = 1;
    s.buildLabelAttributes[3].rotation = 3;
    s.buildLabelAttributes[3].size = 31;
    s.buildLabelAttributes[0].rotation = 1;
    const int own = plot->addLbl(s, QStringLiteral("a"), 1, 2, -1, 0, 0);
    const int tick = plot->addLbl(s, QStringLiteral("b"), 1, 2, -1, 3, 3);
    // A rotation of -1 in the call means that of the attributes; the 1 here is taken as given and
    // overrides the 3.
    const int turned = plot->addLbl(s, QStringLiteral("c"), 1, 2, 1, 3, 3);
    QCOMPARE(plot->getLabels().at(own).rotation, short(2));
    QCOMPARE(plot->getLabels().at(own).justification, short(1));
    QCOMPARE(plot->getLabels().at(tick).rotation, short(3));
    QCOMPARE(plot->getLabels().at(tick).getLabelAttributes().size, short(31));
    QCOMPARE(plot->getLabels().at(tick).kind, short(3));
    QCOMPARE(plot->getLabels().at(turned).rotation, short(1));
    QCOMPARE(plot->getLabels().at(turned).position, QPointF(1, 2));
    // hAddLbl places in high resolution: on this page it is the reference square.
    const int entry = plot->hAddLbl(s, QStringLiteral("d"), 1, 3000, 1500, -1, 0, 0);
    QCOMPARE(plot->getLabels().at(plot->getOrderList().at(entry).index).position,
             plot->MapPtHiToRef(QPointF(3000, 1500)));
}

// The class carries Q_OBJECT and is defined in this source file, so the moc output has to be
// included here, after it; without that the link would fail.
MP_TEST_MAIN(tst_PlotAxisTitles)
#include "tst_plotaxistitles.moc"
