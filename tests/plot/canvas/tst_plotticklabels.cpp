/*
 * Checks where a plot places its axis tick labels and what they say, by building real plots and
 * reading the result back out of the plot's label store. Most tests hand a settings callback to
 * buildLabelsOf, which runs the label builder once on a 6000 by 6000 picture. groupLabels then
 * walks the finished group in list order, and readAxis reduces it to texts and distances from the
 * start corner label. Expected number texts mostly go through the same formatting calls as the
 * plot, so a test fails on a wrong choice or position of labels rather than on number style. The
 * remaining tests call single functions directly: the label offset, the category text lookup, the
 * frame measurement and the frame cache.
 */
#include "AxisFixtures.h"
#include "DataSheet.h"

#include "core/Geometry.h"
#include "plot/canvas/LabelFrameCache.h"
#include "plot/settings/AxisLabelText.h"
#include "plot/settings/DateAxisScaling.h"
#include "support/MPTestMain.h"

#include <QFontMetricsF>
#include <QtTest>

using namespace AxisFixture;

namespace
{

// One label as read back from a plot: a copy, so it stays valid after the plot is gone.
struct Made {
    QString text;
    QPointF at; // high resolution
    short kind;
};

// The labels of a tick-label group in order; the first is the empty label
// at the start corner.
QVector<Made> groupLabels(const Plot &plot, int plotGroup, int groupClass)
{
    QVector<Made> out;
    const int group = plot.findNthObjectOfType(plotGroup, GroupObjectType, groupClass, 1);
    // A group that was not built gives an empty list, so callers can test for absence without a
    // special value.
    if (group < 0)
        return out;
    const QVector<PListObject> &list = plot.getOrderList();
    int entry = plot.getGroupIndex(group);
    // An index of zero or less ends the chain. The guard limits the walk to as many steps as the
    // list has entries, so a chain that loops back on itself ends too.
    for (int guard = 0; entry > 0 && guard < list.size(); ++guard) {
        const PListObject &item = list.at(entry);
        if (item.kind == PListObject::LabelKind) {
            const PlotLabel &l = plot.getLabels().at(item.index);
            // The stored position is mapped to high resolution here, so all comparisons in the
            // tests are made in the same units as the axis frame.
            out.append({l.getText(), plot.MapPtRefToHi(l.position), l.kind});
        }
        entry = item.next;
    }
    return out;
}

// Makes the text a tick label should show: the value is formatted first, then ParseLbl rewrites
// that string in place. The tests pass kind 3 for numbers and 2 for dates.
QString text(double v, const LabelFormat &format, int kind = 3, bool log = false)
{
    QString t = mpf2a(v, format, kind, true, false, false);
    ParseLbl(t, format, kind, log);
    return t;
}

QStringList texts(const QVector<double> &values, const LabelFormat &format, int kind = 3, bool log = false)
{
    QStringList out;
    for (double v : values)
        out << text(v, format, kind, log);
    return out;
}

// The non-empty labels, with their distance along the axis from the start
// corner label.
void readAxis(const QVector<Made> &labels, bool horizontal, QStringList &names, QVector<double> &along)
{
    names.clear();
    along.clear();
    if (labels.isEmpty())
        return;
    // The first label is empty but marks the start of the axis, so it serves as the origin and the
    // loop starts at 1.
    const QPointF corner = labels.first().at;
    for (int i = 1; i < labels.size(); ++i) {
        // The label that closes the axis is empty as well; skipping it keeps names and distances
        // at matching indices.
        if (labels.at(i).text.isEmpty())
            continue;
        names << labels.at(i).text;
        // Y grows downwards on the page, so the difference is turned round for a vertical axis and
        // distances count upwards from the corner.
        along << (horizontal ? labels.at(i).at.x() - corner.x() : corner.y() - labels.at(i).at.y());
    }
}

using Texts = QStringList;
using PlotChange = std::function<void(Plot &)>;

// A finished plot with the number of the group its labels were built into. The plot is owned here,
// so references into it last only as long as this object.
struct Built {
    std::unique_ptr<Plot> plot;
    int plotGroup = -1;
};

// Builds the labels of a fresh plot of the given type. The plot group has to exist before
// buildLabels is called, since the label groups go into it, and the picture is open for the whole
// build.
Built buildLabelsOf(int type, const SettingsSetup &setup, const PlotSelection &selection = PlotSelection())
{
    Built b;
    b.plot = axisPlot(type, setup);
    // The selection is stored in the plot and also passed to buildLabels below, so both routes see
    // the same columns.
    b.plot->getPlotSelection() = selection;
    b.plotGroup = b.plot->initPlotGroup();
    PlotPic pic;
    pic.initPlotPic(QRectF(0, 0, 6000, 6000));
    b.plot->buildLabels(pic, b.plot->getPlotSettings(), selection, b.plotGroup);
    pic.closePlotPic();
    return b;
}

// Turns axis values into distances. The shift is added before the factor is applied: with factor
// 400 and shift 5, the value -4 becomes (-4 + 5) * 400 = 400.
QVector<double> scaled(const QVector<double> &values, double factor, double shift = 0)
{
    QVector<double> out;
    for (double v : values)
        out << (v + shift) * factor;
    return out;
}

} // namespace

// QFETCH and addColumn need the type known to Qt's meta-type system, and the macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(PlotChange)

class tst_PlotTickLabels : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test; a slot with the suffix _data is not a test itself
    // but fills the table of rows for the slot of the same name.
    void numberLabels_data();
    void numberLabels();
    void noLabelsRemovesTheGroup();
    void categoryLabelsSitBetweenTheTicks();
    void boxPlotLabelsAreColumnNames();
    void textXLabelsAreCellTexts();
    void dateAndRelativeTimeLabels();
    void crowdedNumbersAreThinned_data();
    void crowdedNumbersAreThinned();
    void subDayStepsShowTheTime_data();
    void subDayStepsShowTheTime();
    void probabilityLabels();
    void polarAngleLabelsSkipTheRadiusSector_data();
    void polarAngleLabelsSkipTheRadiusSector();
    void squarePolarLabelsAreMirrored();
    void reversedBrokenAxisLabelsItsSecondPartFirst();
    void labelOffsetForEverySideAndRotation_data();
    void labelOffsetForEverySideAndRotation();
    void movedGroupIsPutBack_data();
    void movedGroupIsPutBack();
    void fullStoreStopsTheAxis();
    void categoryTextsNeverReadOutside_data();
    void categoryTextsNeverReadOutside();
    void groupsByAxis_data();
    void groupsByAxis();
    void frameMeasuredAgainAfterAChange_data();
    void frameMeasuredAgainAfterAChange();
    void everyFrameOfARebuildStaysKept();
};

void tst_PlotTickLabels::numberLabels_data()
{
    QTest::addColumn<SettingsSetup>("setup");
    QTest::addColumn<int>("groupClass");
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QVector<double>>("along");
    QTest::addColumn<bool>("logarithmic");
    // Ten steps share an axis of 4000 units, so one step is 400. Labels stand on the even values,
    // which keeps 0 among them, and not on -5, -3 and so on as counting from the low end would
    // give.
    QTest::newRow("-5..5 step 1 labels every second, through 0")
        << SettingsSetup([](PlotSettings &s) { linear(s.axisOptions.x, -5, 5, 1); }) << 4
        << QVector<double>{-4, -2, 0, 2, 4} << scaled({-4, -2, 0, 2, 4}, 400, 5) << false;
    QTest::newRow("every third on 0..10")
        << SettingsSetup([](PlotSettings &s) {
               linear(s.axisOptions.x, 0, 10, 1);
               s.axisOptions.x.labelPlacement = Axis::EveryNth;
               s.axisOptions.x.labelEveryN = 3;
           })
        << 4 << QVector<double>{0, 3, 6, 9} << scaled({0, 3, 6, 9}, 400) << false;
    // An interval of 0 must not stop the walk or divide by zero; every tick gets its label, as
    // with 1.
    QTest::newRow("every 0th counts as every one")
        << SettingsSetup([](PlotSettings &s) {
               linear(s.axisOptions.x, 0, 10, 5);
               s.axisOptions.x.labelPlacement = Axis::EveryNth;
               s.axisOptions.x.labelEveryN = 0;
           })
        << 4 << QVector<double>{0, 5, 10} << scaled({0, 5, 10}, 400) << false;
    QTest::newRow("Y 0..10 step 2")
        << SettingsSetup([](PlotSettings &s) { linear(s.axisOptions.y, 0, 10, 2); }) << 5
        << QVector<double>{0, 2, 4, 6, 8, 10} << scaled({0, 2, 4, 6, 8, 10}, 400) << false;
    // The start corner stays at the bottom while the values run down from the top, so 0 lies 4000
    // from the corner and 10 lies on it.
    QTest::newRow("reversed Y counts from the top")
        << SettingsSetup([](PlotSettings &s) {
               linear(s.axisOptions.y, 0, 10, 5);
               s.axisOptions.y.reversed = true;
           })
        << 5 << QVector<double>{0, 5, 10} << QVector<double>{4000, 2000, 0} << false;
    // Three decades share 4000 units, so each takes 4000 / 3.
    QTest::newRow("log 1..1000: the decades")
        << SettingsSetup([](PlotSettings &s) { logarithmic(s.axisOptions.x, 1, 1000); }) << 4
        << QVector<double>{1, 10, 100, 1000} << QVector<double>{0, 4000.0 / 3, 8000.0 / 3, 4000} << true;
    // On a log axis the position is the share of the logarithmic span: ln(2) / ln(2.5) is about
    // 0.756, which puts 4 at about 3026 of 4000.
    QTest::newRow("log 2..5: level 1 labels 2 and 4")
        << SettingsSetup([](PlotSettings &s) { logarithmic(s.axisOptions.x, 2, 5); }) << 4
        << QVector<double>{2, 4} << QVector<double>{0, std::log(2.0) / std::log(2.5) * 4000} << true;
    QTest::newRow("log 1.1..1.15: a single candidate")
        << SettingsSetup([](PlotSettings &s) { logarithmic(s.axisOptions.x, 1.1, 1.15); }) << 4
        << QVector<double>{1.1} << QVector<double>{0} << true;
    // No tenth lies between 1.51 and 1.59, so there is no round value to label and the two limits
    // are labelled instead.
    QTest::newRow("log 1.51..1.59 between tenths: only the ends")
        << SettingsSetup([](PlotSettings &s) {
               logarithmic(s.axisOptions.x, 1.51, 1.59);
               s.axisOptions.x.limits.setAdjustedMin(1);
           })
        << 4 << QVector<double>{1.51, 1.59} << QVector<double>{0, 4000} << true;
    // A zero step would never reach the end of the axis, so the expected result is no labelled
    // tick at all.
    QTest::newRow("step 0 beeps: no labels")
        << SettingsSetup([](PlotSettings &s) { linear(s.axisOptions.x, 0, 10, 0); }) << 4 << QVector<double>{}
        << QVector<double>{} << false;
}

// Compares both the texts and the positions of one axis, and then the empty labels at its two
// ends.
void tst_PlotTickLabels::numberLabels()
{
    QFETCH(SettingsSetup, setup);
    QFETCH(int, groupClass);
    QFETCH(QVector<double>, values);
    QFETCH(QVector<double>, along);
    QFETCH(bool, logarithmic);
    Built b = buildLabelsOf(PlotTypes::Scatter, setup);
    const PlotSettings &s = b.plot->getPlotSettings();
    const bool horizontal = groupClass == 4;
    // The format is read from the built plot, so the expected texts follow whatever format the
    // settings really hold.
    const LabelFormat &format = horizontal ? s.axisOptions.x.labelFormat : s.axisOptions.y.labelFormat;
    QStringList names;
    QVector<double> at;
    const QVector<Made> labels = groupLabels(*b.plot, b.plotGroup, groupClass);
    readAxis(labels, horizontal, names, at);
    QCOMPARE(names, texts(values, format, 3, logarithmic));
    QVERIFY2(samePositions(at, along), qPrintable(listText(at) + " / " + listText(along)));
    // The row with step 0 may leave no group at all, so the checks of the end labels apply only
    // when there are labels.
    if (!labels.isEmpty()) {
        // Empty labels at both ends of the axis.
        QVERIFY(labels.first().text.isEmpty());
        QVERIFY(labels.last().text.isEmpty());
        for (const Made &m : labels)
            QCOMPARE(m.kind, short(horizontal ? PlotLabel::XTickKind : PlotLabel::YTickKind));
    }
}

// Switching the labels off must take away the whole X group and leave the Y group alone.
void tst_PlotTickLabels::noLabelsRemovesTheGroup()
{
    Built b = buildLabelsOf(PlotTypes::Scatter, [](PlotSettings &s) {
        linear(s.axisOptions.x, 0, 10, 1);
        s.axisOptions.x.labelPlacement = Axis::NoLabels;
    });
    QCOMPARE(b.plot->findNthObjectOfType(b.plotGroup, GroupObjectType, GroupObject::XTickLabelGroup, 1), -1);
    QVERIFY(b.plot->findNthObjectOfType(b.plotGroup, GroupObjectType, GroupObject::YTickLabelGroup, 1) > 0);
    // The label store can hold freed entries, whose kind no longer means anything; only entries in
    // use are checked.
    for (const PlotLabel &l : b.plot->getLabels())
        QVERIFY(l.isFree() || l.kind != PlotLabel::XTickKind);
}

// A category stands for the space between two ticks, so its name belongs in the middle. Four
// categories on 4000 units take 1000 each, which gives 500, 1500, 2500 and 3500.
void tst_PlotTickLabels::categoryLabelsSitBetweenTheTicks()
{
    Sheet sheet({{0, 0, 0, 0}, {5, 6, 7, 8}});
    // The X column is turned into text, with cells that read c0, c1 and so on by row, so a label
    // shows which row it was taken from.
    sheet.makeText(0, 4);
    PlotSelection sel;
    addGroup(sel, sheet, {0, 1});
    Built b = buildLabelsOf(PlotTypes::Column, [](PlotSettings &s) {
        linear(s.axisOptions.x, 0, 4, 1);
        CatInfo &c = s.catInfo;
        c.groupCount = 4;
        c.duplicateMode = CatInfo::EachOccurrence;
        c.rows = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    }, sel);
    QStringList names;
    QVector<double> at;
    readAxis(groupLabels(*b.plot, b.plotGroup, 4), true, names, at);
    QCOMPARE(names, (QStringList{"c0", "c1", "c2", "c3"}));
    QVERIFY2(samePositions(at, {500, 1500, 2500, 3500}), qPrintable(listText(at)));

    // Repeated categories: the group list names the rows.
    Built g = buildLabelsOf(PlotTypes::Column, [](PlotSettings &s) {
        linear(s.axisOptions.x, 0, 2, 1);
        CatInfo &c = s.catInfo;
        c.groupCount = 2;
        c.duplicateMode = CatInfo::Sum;
        // The second entry here is row 2, so taking names in the order of this list would give c2.
        // The expected c1 shows that the group list was followed.
        c.rows = {{0, 1}, {2, 0}, {1, 1}, {3, 0}};
        c.groups = {{0, 0}, {1, 2}};
    }, sel);
    readAxis(groupLabels(*g.plot, g.plotGroup, 4), true, names, at);
    QCOMPARE(names, (QStringList{"c0", "c1"}));
    int row = -1;
    // With the category data emptied there is no group 0 to look up, and the call has to report
    // that instead of reading the list.
    g.plot->getPlotSettings().catInfo = CatInfo();
    QVERIFY(!g.plot->getGRow(0, row));
}

// Box plots name their ticks after the selected columns, counted on through all groups of the
// selection.
void tst_PlotTickLabels::boxPlotLabelsAreColumnNames()
{
    Sheet sheet({{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    const QStringList names{"North", "South", "East", "West"};
    for (int c = 0; c < 4; ++c)
        sheet.window->getColumn(c)->getColumnInfo().setColumnName(names.at(c));
    PlotSelection sel;
    // Of the three columns, the one at index 1 gets the Y2 role, so South is expected to be
    // missing from the labels.
    addGroup(sel, sheet, {0, 1, 2}, {1});
    addGroup(sel, sheet, {3});
    Built b = buildLabelsOf(PlotTypes::Box, [](PlotSettings &s) { linear(s.axisOptions.x, 0, 3, 1); }, sel);
    QStringList got;
    QVector<double> at;
    readAxis(groupLabels(*b.plot, b.plotGroup, 4), true, got, at);
    // The Y2-role column is not a box of its own.
    QCOMPARE(got, (QStringList{"North", "East", "West"}));
    // Three boxes share 4000 units, and each name stands in the middle of its third: about 667,
    // 2000 and 3333.
    QVERIFY2(samePositions(at, scaled({0.5, 1.5, 2.5}, 4000.0 / 3)), qPrintable(listText(at)));
    // A column without an index hands the name to the next group.
    sel.m_columns[0][2] = -1;
    const PlotSettings &s = b.plot->getPlotSettings();
    QCOMPARE(b.plot->getALabel(0, s, sel, 3, 0, s.axisOptions.x.labelFormat, 1), QStringLiteral("West"));
    QCOMPARE(b.plot->getALabel(0, s, sel, 3, 0, s.axisOptions.x.labelFormat, 5), QString());
}

// A text X column on a scatter plot labels each tick with the cell of that row instead of a
// number.
void tst_PlotTickLabels::textXLabelsAreCellTexts()
{
    Sheet sheet({{0, 0, 0}, {5, 6, 7}});
    sheet.makeText(0, 3);
    // The masked row is the one holding c1, which is why the result jumps from c0 to c2.
    sheet.mask(0, 1);
    PlotSelection sel;
    addGroup(sel, sheet, {0, 1});
    Built b = buildLabelsOf(PlotTypes::Scatter, [](PlotSettings &s) { linear(s.axisOptions.x, 0, 4, 1); }, sel);
    QStringList got;
    QVector<double> at;
    readAxis(groupLabels(*b.plot, b.plotGroup, 4), true, got, at);
    // Rows are counted from 1; the masked row and rows beyond the data give nothing.
    QCOMPARE(got, (QStringList{"c0", "c2"}));
    // One axis unit is 1000 here. Row 0 belongs to value 1 and row 2 to value 3, so the labels
    // stand at 1000 and 3000; the ticks at 0 and 4 have no row.
    QVERIFY2(samePositions(at, {1000, 3000}), qPrintable(listText(at)));
}

// Date columns must be labelled as dates, both as calendar dates and as relative time.
void tst_PlotTickLabels::dateAndRelativeTimeLabels()
{
    // Date values are in seconds, so a day is 86400.
    const double day = 86400;
    const double start = date(2021, 3, 1);
    Sheet sheet({{0, 0, 0}, {1, 2, 3}});
    sheet.window->changeDataType(0, MP::DateTimeType, false);
    // A new type is a new column object.
    AbstractDataColumn *column = sheet.window->getColumn(0).data();
    for (int r = 0; r < 3; ++r) {
        column->setDataValue(r, start + r * day);
        // A value alone does not make the cell count; the fill bit marks it as holding data.
        column->setFillBit(r);
    }
    PlotSelection sel;
    addGroup(sel, sheet, {0, 1});
    const QVector<double> days{start, start + day, start + 2 * day};
    // The order matters: the flag set for the second pass is never cleared, so the plain dates
    // have to come first.
    for (bool relative : {false, true}) {
        if (relative)
            column->getColumnInfo().setFlagBit(NumberFormat::RelativeTime);
        Built b = buildLabelsOf(PlotTypes::Scatter, [&](PlotSettings &s) {
            linear(s.axisOptions.x, start, start + 2 * day, 1, start);
            s.axisOptions.x.limits.stepUnit = 3;
        }, sel);
        LabelFormat format = b.plot->getPlotSettings().axisOptions.x.labelFormat;
        // Changes only the local copy of the format, so the expected texts are made the way the
        // column's flag asks while the plot's own settings stay as they were built.
        format.setIsRelativeTime(relative);
        QStringList got;
        QVector<double> at;
        readAxis(groupLabels(*b.plot, b.plotGroup, 4), true, got, at);
        QCOMPARE(got, texts(days, format, 2));
        // Guards against dates printed as bare numbers: the start value formatted with the number
        // kind must not turn up.
        QVERIFY(!got.contains(text(start, format, 3)));
        QVERIFY2(samePositions(at, {0, 2000, 4000}), qPrintable(listText(at)));
    }
}

void tst_PlotTickLabels::crowdedNumbersAreThinned_data()
{
    QTest::addColumn<int>("groupClass");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QStringList>("expected");
    // Without expected texts: fewer labels than this.
    QTest::addColumn<int>("fewerThan");
    // Every how many ticks the count of ticks alone labels.
    QTest::addColumn<int>("countEvery");
    // The only row with exact texts. Its 0 for fewerThan is not used, since a non-empty expected
    // list takes the other branch of the test.
    QTest::newRow("room for every second") << 4 << QString() << 9 << -5.0 << 5.0 << QStringList{"-4", "-2", "0", "2", "4"}
                                           << 0 << 2;
    // The count alone would label -4, -2, 0, 2 and 4, which is five texts, so fewer than five
    // shows that their width was taken into account.
    QTest::newRow("long texts on X") << 4 << QStringLiteral(" kilometres per hour") << 9 << -5.0 << 5.0 << QStringList()
                                     << 5 << 2;
    QTest::newRow("a tall font on Y") << 5 << QString() << 60 << -5.0 << 5.0 << QStringList() << 5 << 2;
    // Two thousand and one ticks, which the count alone thins to every
    // 101st, twenty labels: the texts thin them further.
    QTest::newRow("a long axis on X") << 4 << QString() << 9 << -1000.0 << 1000.0 << QStringList() << 20 << 101;
    QTest::newRow("a long axis on Y") << 5 << QString() << 24 << -1000.0 << 1000.0 << QStringList() << 20 << 101;
    QTest::newRow("a long axis of long texts") << 4 << QStringLiteral(" km/h") << 9 << -1000.0 << 1000.0 << QStringList()
                                               << 20 << 101;
    // Zero at either end: labels on one side of it only.
    QTest::newRow("a long axis from zero") << 4 << QStringLiteral(" km/h") << 9 << 0.0 << 2000.0 << QStringList()
                                           << 20 << 101;
    // The multiples of 101 from 0 down to -1919 make twenty labels, so fewer than twenty proves
    // that the text size thinned them further.
    QTest::newRow("a long axis up to zero") << 5 << QString() << 24 << -2000.0 << 0.0 << QStringList() << 20
                                            << 101;
    QTest::newRow("a long axis of very long texts")
        << 4 << QStringLiteral(" kilometres per hour") << 12 << -1000.0 << 1000.0 << QStringList() << 20 << 101;
}

// Automatic labels that would run into each other stand on every Nth
// tick, N as small as the texts allow, zero among them: the labels set to
// stand on every Nth tick, and those on every (N-1)th run into each other.
void tst_PlotTickLabels::crowdedNumbersAreThinned()
{
    QFETCH(int, groupClass);
    QFETCH(QString, suffix);
    QFETCH(int, pointSize);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QStringList, expected);
    QFETCH(int, fewerThan);
    QFETCH(int, countEvery);
    const bool horizontal = groupClass == 4;
    // Texts and frames are filled in pairs, so index i means the same label in both. They are
    // copies, because the plot they come from is destroyed when the lambda returns.
    struct Laid {
        QStringList texts;
        QVector<QRectF> frames;
    };
    // everyN 0 asks for the automatic labels.
    const auto lay = [&](int everyN) {
        Built b = buildLabelsOf(PlotTypes::Scatter, [&](PlotSettings &s) {
            // One table drives both directions; the same settings go to X or Y depending on the
            // group class.
            Axis &a = horizontal ? s.axisOptions.x : s.axisOptions.y;
            linear(a, low, high, 1);
            a.labelFormat.suffix = suffix;
            a.labelFormat.setShowSuffix(!suffix.isEmpty());
            if (everyN > 0) {
                a.labelPlacement = Axis::EveryNth;
                a.labelEveryN = short(everyN);
            }
            for (QVector<LAttributes> *list : {&s.labelAttributes, &s.buildLabelAttributes})
                if (list->size() > PlotLabel::YTickKind)
                    (*list)[horizontal ? PlotLabel::XTickKind : PlotLabel::YTickKind].size = short(pointSize);
        });
        const Plot &plot = *b.plot;
        Laid out;
        const int group = plot.findNthObjectOfType(b.plotGroup, GroupObjectType, groupClass, 1);
        for (int e = group > 0 ? plot.getGroupIndex(group) : -1; e > 0; e = plot.getOrderList().at(e).next) {
            const PListObject &item = plot.getOrderList().at(e);
            // The empty labels at the ends are left out, as their frames would count as neighbours
            // of the first and last text.
            if (item.kind == PListObject::LabelKind && !plot.getLabels().at(item.index).getText().isEmpty()) {
                out.texts << plot.getLabels().at(item.index).getText();
                out.frames << plot.getLabelFrame(item.index, 0);
            }
        }
        return out;
    };
    const Laid automatic = lay(0);
    const QStringList &texts = automatic.texts;
    if (!expected.isEmpty())
        QCOMPARE(texts, expected);
    else // thinner than the count alone makes them
        QVERIFY2(texts.size() >= 2 && texts.size() < fewerThan, qPrintable(texts.join(' ')));
    // However far the labels are thinned, zero has to stay among them.
    QVERIFY2(texts.contains(QStringLiteral("0") + suffix), qPrintable(texts.join(' ')));
    for (int i = 1; i < automatic.frames.size(); ++i)
        QVERIFY2(!automatic.frames.at(i).intersects(automatic.frames.at(i - 1)), qPrintable(texts.join(' ')));
    // Cuts the suffix off and reads the number back, so that the spacing can be compared by value.
    const auto valueOf = [&](int i) { return texts.at(i).chopped(suffix.size()).toDouble(); };
    // All gaps must equal the first one; a label dropped in the middle to make room would show up
    // here.
    for (int i = 2; i < texts.size(); ++i)
        QCOMPARE(valueOf(i) - valueOf(i - 1), valueOf(1) - valueOf(0));

    // The ticks are 1 apart.
    const int every = qRound(valueOf(1) - valueOf(0));
    // The texts may only thin the labels further, never below what the count of ticks already asks
    // for.
    QVERIFY(every >= countEvery);
    // Asking for this interval explicitly must pick the same ticks, so the automatic choice and
    // the fixed one count from the same place.
    QCOMPARE(lay(every).texts, texts);
    // When the count alone decided the interval, nothing says that closer labels would collide, so
    // the last check does not apply.
    if (every == countEvery)
        return;
    // Here every is larger than countEvery, which is at least 2, so every - 1 cannot become 0 and
    // ask for automatic labels by mistake.
    const Laid closer = lay(every - 1);
    // Labels also count as crowded when they nearly touch. At 9 points the gap is 4.5 units: a
    // frame ending at 100 and one starting at 103 are too close, because 103 < 104.5.
    const double gap = pointSize / 2.0;
    bool crowded = false;
    for (int i = 1; i < closer.frames.size() && !crowded; ++i) {
        const QRectF &a = closer.frames.at(i - 1), &b = closer.frames.at(i);
        // Taking the larger start and the smaller end makes the test independent of which label
        // comes first; Y labels run up the page, so their order is opposite to that of the
        // coordinates.
        crowded = horizontal ? std::max(a.left(), b.left()) < std::min(a.right(), b.right()) + gap
                             : std::max(a.top(), b.top()) < std::min(a.bottom(), b.bottom()) + gap;
    }
    QVERIFY2(crowded, qPrintable(closer.texts.join(' ')));
}

void tst_PlotTickLabels::subDayStepsShowTheTime_data()
{
    QTest::addColumn<double>("step");
    // As the rows show, the units are 0 for seconds, 1 for minutes, 2 for hours, 3 for days, 5 for
    // months and 6 for years.
    QTest::addColumn<short>("unit");
    // Counts the intervals, so each row expects one text more than this number.
    QTest::addColumn<int>("steps");
    QTest::addColumn<short>("dateFormat");
    QTest::addColumn<short>("digits");
    QTest::addColumn<QStringList>("expected");
    // The first label carries the date and the ones after it on the same day only the time.
    QTest::newRow("two-hour steps")
        << 2.0 << short(2) << 3 << short(0) << short(4) << QStringList{"Mar/1 0:00", "2:00", "4:00", "6:00"};
    QTest::newRow("ten-minute steps")
        << 10.0 << short(1) << 2 << short(3) << short(4) << QStringList{"1-3 0:00", "0:10", "0:20"};
    // Steps of 30 seconds would give equal texts for neighbouring ticks if only hours and minutes
    // were shown, so all labels get seconds.
    QTest::newRow("half-minute steps show seconds")
        << 30.0 << short(0) << 2 << short(0) << short(4) << QStringList{"Mar/1 0:00:00", "0:00:30", "0:01:00"};
    QTest::newRow("year first shows the day")
        << 6.0 << short(2) << 2 << short(8) << short(4) << QStringList{"2021/3/1 0:00", "6:00", "12:00"};
    QTest::newRow("all date fields keep the year")
        << 6.0 << short(2) << 2 << short(4) << short(6) << QStringList{"Mar/1/2021 0:00", "6:00", "12:00"};
    // Three steps of 12 hours reach into the next day, and the label at midnight names the new
    // date before the time goes on alone.
    QTest::newRow("a new day shows its date")
        << 12.0 << short(2) << 3 << short(0) << short(4) << QStringList{"Mar/1 0:00", "12:00", "Mar/2 0:00", "12:00"};
    QTest::newRow("day steps show the date alone")
        << 1.0 << short(3) << 2 << short(0) << short(4) << QStringList{"Mar/1", "Mar/2", "Mar/3"};
    QTest::newRow("day steps of a year-first format show the day")
        << 1.0 << short(3) << 2 << short(8) << short(4) << QStringList{"2021/3/1", "2021/3/2", "2021/3/3"};
    QTest::newRow("month steps of a day-first format show the month")
        << 1.0 << short(5) << 2 << short(2) << short(1) << QStringList{"1-Mar", "1-Apr", "1-May"};
    // Without the year all three labels would read Mar/1, although the format itself does not show
    // it.
    QTest::newRow("year steps show the year")
        << 1.0 << short(6) << 2 << short(0) << short(4) << QStringList{"Mar/1/2021", "Mar/1/2022", "Mar/1/2023"};
    // Twelve months come to the same ticks as one year, so the rule has to look at the length of
    // the step and not only at its unit.
    QTest::newRow("twelve-month steps show the year")
        << 12.0 << short(5) << 2 << short(0) << short(4) << QStringList{"Mar/1/2021", "Mar/1/2022", "Mar/1/2023"};
}

// An axis of dates labels its ticks down to the field its step changes:
// the time when the ticks are less than a day apart.
void tst_PlotTickLabels::subDayStepsShowTheTime()
{
    QFETCH(double, step);
    QFETCH(short, unit);
    QFETCH(int, steps);
    QFETCH(short, dateFormat);
    QFETCH(short, digits);
    QFETCH(QStringList, expected);
    const double start = date(2021, 3, 1);
    int status = 0;
    // Seconds can simply be added: two steps of 30 end 60 after the start. The other units go
    // through the calendar function, since months and years differ in length.
    const double end = unit == 0 ? start + step * steps : CountFromDate(start, steps, step, unit, status);
    Sheet sheet({{0, 0}, {1, 2}});
    sheet.window->changeDataType(0, MP::DateTimeType, false);
    AbstractDataColumn *column = sheet.window->getColumn(0).data();
    for (int r = 0; r < 2; ++r) {
        column->setDataValue(r, r == 0 ? start : end);
        column->setFillBit(r);
    }
    PlotSelection sel;
    addGroup(sel, sheet, {0, 1});
    Built b = buildLabelsOf(PlotTypes::Scatter, [&](PlotSettings &s) {
        linear(s.axisOptions.x, start, end, step, start);
        s.axisOptions.x.limits.stepUnit = unit;
        s.axisOptions.x.labelFormat.dateFormat = dateFormat;
        s.axisOptions.x.labelFormat.digits = digits;
    }, sel);
    QStringList got;
    QVector<double> at;
    readAxis(groupLabels(*b.plot, b.plotGroup, 4), true, got, at);
    // Exact strings are compared here, not the output of the formatting helpers, because the
    // choice of date fields is what is being tested.
    QCOMPARE(got, expected);
    // The axis's own format is left as the user set it.
    QCOMPARE(b.plot->getPlotSettings().axisOptions.x.labelFormat.dateFormat, dateFormat);
    QCOMPARE(b.plot->getPlotSettings().axisOptions.x.labelFormat.digits, digits);
}

// A probability axis has a fixed list of percentages instead of evenly spaced ticks; the interval
// count decides whether the outermost pair is labelled.
void tst_PlotTickLabels::probabilityLabels()
{
    for (int count : {6, 16}) {
        Built b = buildLabelsOf(PlotTypes::Probability, [&](PlotSettings &s) {
            s.generalOptions.probabilityScale = 1;
            linear(s.axisOptions.x, -5, 5, 1);
            s.axisOptions.x.majorTics.intervalCount = count;
        });
        QStringList got;
        QVector<double> at;
        readAxis(groupLabels(*b.plot, b.plotGroup, 4), true, got, at);
        // The full list has 17 entries. For any count other than 16, mid(1, 15) drops .001 at the
        // front and 99.999 at the end.
        QStringList expected{".001", ".01", ".1", "1", "5", "10", "20", "30", "50",
                             "70", "80", "90", "95", "99", "99.9", "99.99", "99.999"};
        if (count != 16)
            expected = expected.mid(1, 15);
        // The texts go through the same rewriting as the plot's labels, so a format that changes
        // the look of numbers does not break the comparison.
        for (QString &t : expected)
            ParseLbl(t, b.plot->getPlotSettings().axisOptions.x.labelFormat, 3, false);
        QCOMPARE(got, expected);
        // Exact places are not checked, only that the labels never run backwards along the axis.
        QVERIFY(std::is_sorted(at.begin(), at.end()));
    }
}

void tst_PlotTickLabels::polarAngleLabelsSkipTheRadiusSector_data()
{
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<bool>("radiusOff");
    QTest::addColumn<QVector<double>>("values");
    // The missing angles are 150 and 180. Clockwise, 180 and 210 are missing instead: 210
    // clockwise is drawn where 150 lies counter-clockwise, up and to the left, so the same part of
    // the page stays free for the radius labels.
    QTest::newRow("counter-clockwise") << false << false
                                       << QVector<double>{0, 30, 60, 90, 120, 210, 240, 270, 300, 330};
    QTest::newRow("clockwise") << true << false << QVector<double>{0, 30, 60, 90, 120, 150, 240, 270, 300, 330};
    // Without a radius axis nothing needs the room, and all twelve angles appear. 360 gets no
    // label of its own, as it falls on 0.
    QTest::newRow("radius axis off")
        << false << true << QVector<double>{0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330};
}

// Checks the texts first and the places on the circle second. The comparison of texts returns on a
// mismatch, so indexing values by label afterwards stays in range.
void tst_PlotTickLabels::polarAngleLabelsSkipTheRadiusSector()
{
    QFETCH(bool, clockwise);
    QFETCH(bool, radiusOff);
    QFETCH(QVector<double>, values);
    Built b = buildLabelsOf(PlotTypes::Polar, [&](PlotSettings &s) {
        s.generalOptions.polarCircleGrid = 1;
        s.generalOptions.polarClockwise = clockwise;
        s.generalOptions.polarReferenceAngle = 0;
        linear(s.axisOptions.x, 0, 360, 30);
        linear(s.axisOptions.y, 0, 10, 5);
        if (radiusOff)
            s.axisOptions.y.SetNoAxis();
    });
    const PlotSettings &s = b.plot->getPlotSettings();
    // Placing angle labels leaves this flag set; a later build of ordinary labels uses it to tell
    // that stored positions no longer apply.
    QVERIFY(s.labelPositions.labelBuilderFlag);
    const QVector<Made> labels = groupLabels(*b.plot, b.plotGroup, 4);
    QStringList got;
    // Empty texts are kept here on purpose: labels around a circle have no start or end corner, so
    // an empty one would be an error.
    for (const Made &m : labels)
        got << m.text;
    QCOMPARE(got, texts(values, s.axisOptions.x.labelFormat));
    // Around the centre at 1.2 times the radius, the centre lifted by the text.
    QPointF centre(3200, 3200);
    // Side 5 stands for the centre of the frame. Only the height is taken from the result, as it
    // depends on the font, while x must be the exact centre.
    const QPointF anchor = b.plot->setAxisLabelOffset(b.plot->getPlotSettings(), 5, PlotLabel::XTickKind);
    QCOMPARE(anchor.x(), centre.x());
    centre = anchor;
    for (int i = 0; i < labels.size(); ++i) {
        // Degrees become radians. At 90 degrees counter-clockwise the label lies 2400 straight
        // above the centre, which is a smaller y; clockwise it lies below.
        const double a = values.at(i) / 180 * M_PI;
        const QPointF expected(centre.x() + 2400 * std::cos(a),
                               centre.y() + (clockwise ? 1 : -1) * 2400 * std::sin(a));
        QVERIFY(QLineF(labels.at(i).at, expected).length() < 1e-6);
    }
}

// On a square grid the radius runs both ways from the centre, so each value but 0 is labelled
// twice. The second label is negative, or positive again when polarThetaR is set.
void tst_PlotTickLabels::squarePolarLabelsAreMirrored()
{
    for (int thetaR : {0, 1}) {
        Built b = buildLabelsOf(PlotTypes::Polar, [&](PlotSettings &s) {
            s.generalOptions.polarCircleGrid = 0;
            s.generalOptions.polarThetaR = short(thetaR);
            linear(s.axisOptions.y, 0, 10, 5);
            s.axisOptions.y.labelPlacement = Axis::EveryNth;
            s.axisOptions.y.labelEveryN = 1;
        });
        QStringList got;
        QVector<double> at;
        readAxis(groupLabels(*b.plot, b.plotGroup, 4), true, got, at);
        // The X group shows radius values on this kind of plot, so its texts follow the format of
        // the Y axis.
        const LabelFormat &f = b.plot->getPlotSettings().axisOptions.y.labelFormat;
        const QStringList mirrored = thetaR ? texts({5, 10}, f) : texts({-5, -10}, f);
        QCOMPARE(got, (QStringList{text(0, f), text(5, f), mirrored.at(0), text(10, f), mirrored.at(1)}));
        // From the left corner: the centre, then out both ways.
        QVERIFY2(samePositions(at, {2000, 3000, 1000, 4000, 0}), qPrintable(listText(at)));
    }
}

// An axis with a break is labelled part by part; reversing it swaps the order of the parts but not
// the order of values within each.
void tst_PlotTickLabels::reversedBrokenAxisLabelsItsSecondPartFirst()
{
    for (bool reversed : {false, true}) {
        Built b = buildLabelsOf(PlotTypes::Scatter, [&](PlotSettings &s) {
            Axis &x = s.axisOptions.x;
            linear(x, 0, 100, 20);
            x.reversed = reversed;
            x.labelPlacement = Axis::EveryNth;
            x.labelEveryN = 1;
            breakAt(x, 40, 60, 20);
        });
        const PlotSettings &s = b.plot->getPlotSettings();
        QRectF part1, part2;
        // The frames of the two parts come from the settings themselves, so the check holds for
        // whatever gap the break leaves.
        s.CalculateBrokenAxisFrames(s.getHiResAxis(), part1, part2, s.axisOptions.x, 0, false);
        const QVector<Made> labels = groupLabels(*b.plot, b.plotGroup, 4);
        QStringList got;
        for (const Made &m : labels)
            if (!m.text.isEmpty())
                got << m.text;
        const LabelFormat &f = s.axisOptions.x.labelFormat;
        QCOMPARE(got, reversed ? texts({60, 80, 100, 0, 20, 40}, f) : texts({0, 20, 40, 60, 80, 100}, f));
        // One start corner, on the part labelled first; each part has its end label.
        int empties = 0;
        for (const Made &m : labels)
            empties += m.text.isEmpty() ? 1 : 0;
        // Three in all: one start corner for the whole axis and one end label for each of the two
        // parts.
        QCOMPARE(empties, 3);
        QVERIFY(labels.first().text.isEmpty());
        // A reversed part runs from its right end: 60 sits at the right of part 2.
        QCOMPARE(labels.at(1).at.x() - labels.first().at.x(), reversed ? part2.width() : 0.0);
        // No label, empty ones included, may lie to the right of both parts; the small margin only
        // allows for rounding.
        for (const Made &m : labels)
            QVERIFY(m.at.x() <= std::max(part1.right(), part2.right()) + 1e-9);
    }
}

void tst_PlotTickLabels::labelOffsetForEverySideAndRotation_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("rotation");
    for (int side = 0; side <= 6; ++side)
        for (int rotation = 0; rotation <= 3; ++rotation)
            QTest::addRow("side %d, rotation %d", side, rotation) << side << rotation;
}

// Compares the offset of the first label with a table worked out from font metrics, for each side
// and quarter turn.
void tst_PlotTickLabels::labelOffsetForEverySideAndRotation()
{
    QFETCH(int, side);
    QFETCH(int, rotation);
    auto plot = axisPlot(PlotTypes::Scatter);
    PlotSettings &s = plot->getPlotSettings();
    // The offset function works on the build copy of the attributes, so the copy has to be filled
    // before an entry of it can be changed.
    s.buildLabelAttributes = s.labelAttributes;
    LAttributes &a = s.buildLabelAttributes[PlotLabel::YTickKind];
    a.rotation = short(rotation);
    a.size = 24;
    a.style = LAttributes::Bold;
    // No side gives 7 as its result, so a value still at 7 afterwards means the justification was
    // left alone.
    a.justification = 7;
    s.axisOptions.majorTickOutside = 7;
    // Metrics in points, on a device of 72 dots per inch; ten units a point here.
    QFont font(a.family);
    font.setPointSize(24);
    font.setWeight(75);
    // One pixel is enough, as the image only lends its resolution to the metrics: 72 / 0.0254 is
    // about 2835 dots per metre.
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    const QFontMetricsF m(font, &device);
    // E is the distance from the middle of the text down to its baseline, so adding it to y
    // centres a level text on the tick.
    const double A = 10 * m.ascent(), D = 10 * m.descent(), E = (A - D) / 2;
    // The gap is one and a half times the tick length, cut to a whole point in integer arithmetic:
    // 7 * 3 / 2 is 10, not 10.5, which makes 100 units.
    const double g = 10 * ((7 * 3) / 2);
    const double L = Left, T = Top, R = Right, B = Bottom;
    QPointF expected;
    int justification = 7;
    switch (side) {
    case 1:
        // Left of the frame. Level text needs only the gap, but a turned one lies with its descent
        // or its ascent towards the axis, and so moves out by D or by A as well.
        expected = QVector<QPointF>{{L - g, B + E}, {L - g - D, B}, {L - g, B - E}, {L - g - A, B}}.at(rotation);
        justification = QVector<int>{1, 2, 0, 2}.at(rotation);
        break;
    case 2:
        // Below the frame the roles change: level text moves down by its ascent to clear the gap,
        // and turned text is centred on the tick sideways by E.
        expected = QVector<QPointF>{{L, B + g + A}, {L + E, B + g}, {L, B + g + D}, {L - E, B + g}}.at(rotation);
        justification = QVector<int>{2, 1, 2, 0}.at(rotation);
        break;
    case 3:
        expected = QVector<QPointF>{{R + g, B + E}, {R + g + A, B}, {R + g, B - E}, {R + g + D, B}}.at(rotation);
        justification = QVector<int>{0, 2, 1, 2}.at(rotation);
        break;
    case 4:
        expected = QVector<QPointF>{{L, T - g - D}, {L + E, T - g}, {L, T - g - A}, {L - E, T - g}}.at(rotation);
        justification = QVector<int>{2, 0, 2, 1}.at(rotation);
        break;
    case 5:
        // The centre takes no account of the rotation: the same point and the same justification
        // hold for all four.
        expected = QPointF((L + R) / 2, (T + B) / 2 + E);
        justification = 2;
        break;
    // Sides 0 and 6 are outside the known range; the expected point stays at the origin and the
    // justification at 7.
    default: break;
    }
    const QPointF got = plot->setAxisLabelOffset(s, side, PlotLabel::YTickKind);
    QVERIFY2(QLineF(got, expected).length() < 1e-6,
             qPrintable(QStringLiteral("%1,%2").arg(got.x()).arg(got.y())));
    // The function has a second result besides its return value: it writes the justification that
    // suits the side into the build attributes.
    QCOMPARE(int(s.buildLabelAttributes[PlotLabel::YTickKind].justification), justification);
    // Kinds without tick labels get nothing and change nothing.
    const PlotSettings before = s;
    QCOMPARE(plot->setAxisLabelOffset(s, side, PlotLabel::StandardKind), QPointF(0, 0));
    QVERIFY(s.buildLabelAttributes == before.buildLabelAttributes);
}

void tst_PlotTickLabels::movedGroupIsPutBack_data()
{
    QTest::addColumn<int>("axisCode");
    QTest::addColumn<QPointF>("stored");
    QTest::addColumn<bool>("builderFlag");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Y inside the port") << 1 << QPointF(700, 4000) << false << true;
    // A place this far off a page of 6000 units cannot be meant, so the labels go back to their
    // standard place.
    QTest::newRow("Y far outside") << 1 << QPointF(-90000, 4000) << false << false;
    QTest::newRow("X inside the port") << 0 << QPointF(1500, 5800) << false << true;
    // The stored place is well inside the page, but the flag says that it dates from angle labels,
    // so it is dropped.
    QTest::newRow("X while polar labels were placed") << 0 << QPointF(1500, 5800) << true << false;
    QTest::newRow("Y2 inside the port") << 2 << QPointF(5500, 5000) << false << true;
    QTest::newRow("X2 inside the port") << 3 << QPointF(1400, 600) << false << true;
    QTest::newRow("X2 far outside") << 3 << QPointF(1400, 60000) << false << false;
}

// Labels the user has moved keep their place in a new build if that place is usable; otherwise the
// standard offset for the side is taken.
void tst_PlotTickLabels::movedGroupIsPutBack()
{
    QFETCH(int, axisCode);
    QFETCH(QPointF, stored);
    QFETCH(bool, builderFlag);
    QFETCH(bool, kept);
    const QPointF offset(40, -30);
    // The lists here and below are indexed by the axis code, in the order X, Y, Y2, X2, and have
    // to stay in step with each other.
    const int groupClass = QVector<int>{4, 5, 6, 12}.at(axisCode);
    const int side = QVector<int>{2, 1, 3, 4}.at(axisCode);
    Built b = buildLabelsOf(PlotTypes::DoubleXY, [&](PlotSettings &s) {
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2})
            linear(*a, 0, 10, 5);
        AxisLabelPositions &p = s.labelPositions;
        p.labelBuilderFlag = builderFlag;
        axisOf(s, axisCode).position.offset = offset;
        switch (axisCode) {
        case 0: p.xLabelsMoved = true, p.xLabelsOffset = stored; break;
        case 1: p.yLabelsMoved = true, p.yLabelsOffset = stored; break;
        case 2: p.y2LabelsMoved = true, p.y2LabelsOffset = stored; break;
        default: p.x2LabelsMoved = true, p.x2LabelsOffset = stored; break;
        }
    });
    PlotSettings &s = b.plot->getPlotSettings();
    const QVector<Made> labels = groupLabels(*b.plot, b.plotGroup, groupClass);
    QVERIFY(labels.size() > 2);
    // The axis's own offset is added in both cases, so a moved axis carries its labels along
    // whether or not their stored place was kept.
    const QPointF expected =
        (kept ? stored : b.plot->setAxisLabelOffset(s, side, QVector<int>{3, 2, 5, 10}.at(axisCode))) + offset;
    QVERIFY2(QLineF(labels.first().at, expected).length() < 1e-6,
             qPrintable(QStringLiteral("%1,%2").arg(labels.first().at.x()).arg(labels.first().at.y())));
    // The flag is cleared by the build, so a stored place is refused only once after angle labels.
    QVERIFY(!s.labelPositions.labelBuilderFlag);
}

// When the label store runs full in the middle of an axis, the builder must stop and report it.
void tst_PlotTickLabels::fullStoreStopsTheAxis()
{
    auto plot = axisPlot(PlotTypes::Scatter, [](PlotSettings &s) { linear(s.axisOptions.y, 0, 100, 1); });
    const int plotGroup = plot->initPlotGroup();
    PlotSettings &s = plot->getPlotSettings();
    // Fills the store until addLbl refuses with a negative result, so the test does not depend on
    // its size.
    while (plot->addLbl(s, QStringLiteral("filler"), 0, 0, -1, 0, 0) >= 0) {
    }
    // Exactly five entries become free, fewer than the Y axis needs for its 0 to 100 range, so the
    // store fills up while ticks are being labelled.
    for (int i = 0; i < 5; ++i)
        plot->EraseLabel(i);
    PlotPic pic;
    pic.initPlotPic(QRectF(0, 0, 6000, 6000));
    plot->buildLabels(pic, s, PlotSelection(), plotGroup);
    pic.closePlotPic();
    QVERIFY(plot->hasTooManyLabels());
    int ticks = 0;
    for (const PlotLabel &l : plot->getLabels())
        ticks += !l.isFree() && (l.kind == PlotLabel::YTickKind || l.kind == PlotLabel::XTickKind) ? 1 : 0;
    // Each freed entry was used once and nothing was written beyond them. The empty corner label
    // has a tick kind too, so it is part of this count.
    QCOMPARE(ticks, 5);
}

void tst_PlotTickLabels::categoryTextsNeverReadOutside_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("categories");
    QTest::addColumn<int>("rowListSize");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("closeWindow");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no categories") << int(PlotTypes::Column) << 0 << 0 << 0 << 0.5 << false << "";
    // The value is limited to the categories there are: 7.5 with three of them gives the last, and
    // -4 in the next row gives the first.
    QTest::newRow("a value beyond the categories takes the last") << int(PlotTypes::Column) << 3 << 3 << 0 << 7.5
                                                                    << false << "c2";
    QTest::newRow("a negative value takes the first") << int(PlotTypes::Column) << 3 << 3 << 0 << -4.0 << false
                                                      << "c0";
    // The count claims nine categories but the list holds three. Value 5 passes the count and
    // would read past the list, so an empty text is expected.
    QTest::newRow("a count larger than the list") << int(PlotTypes::Column) << 9 << 3 << 0 << 5.0 << false << "";
    QTest::newRow("a row beyond the window") << int(PlotTypes::Column) << 3 << 3 << 100000 << 1.0 << false << "";
    QTest::newRow("a closed window") << int(PlotTypes::Column) << 3 << 3 << 0 << 1.0 << true << "";
    QTest::newRow("text X beyond the rows") << int(PlotTypes::Scatter) << 0 << 0 << 0 << 40.0 << false << "";
    // Rows are counted from 1 on such an axis, so value 0 has no cell.
    QTest::newRow("text X at row 0") << int(PlotTypes::Scatter) << 0 << 0 << 0 << 0.0 << false << "";
    QTest::newRow("text X, closed window") << int(PlotTypes::Scatter) << 0 << 0 << 0 << 1.0 << true << "";
}

// Looks up single label texts with settings or data that do not fit together; the answer has to be
// an empty text or the nearest category.
void tst_PlotTickLabels::categoryTextsNeverReadOutside()
{
    QFETCH(int, type);
    QFETCH(int, categories);
    QFETCH(int, rowListSize);
    QFETCH(int, firstRow);
    QFETCH(double, value);
    QFETCH(bool, closeWindow);
    QFETCH(QString, expected);
    // Held by pointer so that the sheet can be destroyed in the middle of the test while the
    // selection still refers to it.
    auto sheet = std::make_unique<Sheet>(QVector<QVector<double>>{{0, 0, 0}, {1, 2, 3}});
    sheet->makeText(0, 3);
    PlotSelection sel;
    addGroup(sel, *sheet, {0, 1});
    sel.m_endRow[0] = 2;
    auto plot = axisPlot(type, [&](PlotSettings &s) {
        s.catInfo.groupCount = categories;
        for (int i = 0; i < rowListSize; ++i)
            s.catInfo.rows.append({firstRow + i, 0});
    });
    // Closing comes after the plot and the selection are set up, so the lookup meets a window that
    // existed when it was selected.
    if (closeWindow)
        sheet.reset();
    const PlotSettings &s = plot->getPlotSettings();
    QCOMPARE(plot->getALabel(0, s, sel, 1, 0, s.axisOptions.x.labelFormat, value), expected);
}

void tst_PlotTickLabels::groupsByAxis_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("x2Link");
    QTest::addColumn<int>("y2Link");
    QTest::addColumn<QVector<int>>("classes");
    QTest::newRow("scatter") << int(PlotTypes::Scatter) << 1 << 1 << QVector<int>{5, 4};
    // Link type 2 brings labels on the second axis where type 1 brings none. The order is fixed
    // too: Y, Y2, X, X2.
    QTest::newRow("scatter with labelled links") << int(PlotTypes::Scatter) << 2 << 2 << QVector<int>{5, 6, 4, 12};
    QTest::newRow("double Y") << int(PlotTypes::DoubleY) << 1 << 1 << QVector<int>{5, 6, 4};
    QTest::newRow("double X") << int(PlotTypes::DoubleX) << 1 << 1 << QVector<int>{5, 4, 12};
    // The plot type outranks the link: the Y2 link asks for labels, yet no group of class 6 is
    // built.
    QTest::newRow("bubble never labels Y2") << int(PlotTypes::Bubble) << 1 << 3 << QVector<int>{5, 4};
    QTest::newRow("circle-grid polar has no second axes") << int(PlotTypes::Polar) << 2 << 2 << QVector<int>{5, 4};
}

// Compares the list of group classes as a whole, so a missing group, an extra one and a wrong
// order all fail.
void tst_PlotTickLabels::groupsByAxis()
{
    QFETCH(int, type);
    QFETCH(int, x2Link);
    QFETCH(int, y2Link);
    QFETCH(QVector<int>, classes);
    Built b = buildLabelsOf(type, [&](PlotSettings &s) {
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2})
            linear(*a, 0, 10, 5);
        s.axisOptions.x2Link.type = short(x2Link);
        s.axisOptions.y2Link.type = short(y2Link);
        s.generalOptions.polarCircleGrid = 1;
    });
    QVector<int> got;
    const QVector<PListObject> &list = b.plot->getOrderList();
    // Following next stays on the level of the axis groups and does not enter them; entries that
    // are not groups give no object and are passed over.
    for (int e = b.plot->getGroupIndex(b.plotGroup); e > 0; e = list.at(e).next)
        if (const GroupObject *g = b.plot->getGroupObject(e))
            got << g->groupClass;
    QCOMPARE(got, classes);
}

void tst_PlotTickLabels::frameMeasuredAgainAfterAChange_data()
{
    QTest::addColumn<PlotChange>("change");
    const auto tickAttributes = [](const std::function<void(LAttributes &)> &edit) {
        // The edit is captured by value, because the returned function lives in the test table
        // long after this lambda's argument is gone.
        return PlotChange([edit](Plot &plot) {
            PlotSettings &s = plot.getPlotSettings();
            // Both lists are changed, the user's and the build copy, so it does not matter which
            // one the measurement reads. A list too short to hold the entry is skipped.
            for (QVector<LAttributes> *list : {&s.labelAttributes, &s.buildLabelAttributes})
                if (list->size() > PlotLabel::XTickKind)
                    edit((*list)[PlotLabel::XTickKind]);
        });
    };
    QTest::newRow("size") << tickAttributes([](LAttributes &a) { a.size = 40; });
    QTest::newRow("bold") << tickAttributes([](LAttributes &a) { a.style = LAttributes::Bold; });
    QTest::newRow("rotation") << tickAttributes([](LAttributes &a) { a.rotation = 1; });
    QTest::newRow("justification") << tickAttributes([](LAttributes &a) { a.justification = LAttributes::Right; });
}

// A tick label's frame, measured once and kept for the next rebuild, is
// measured again when the plot's text attributes change: the plot that
// changed gives the frame a plot made with the change gives.
void tst_PlotTickLabels::frameMeasuredAgainAfterAChange()
{
    QFETCH(PlotChange, change);
    const QString text = QStringLiteral("-12345.5");
    const auto frameOf = [&](const Plot &plot) {
        return plot.hLabelFrame(plot.getPlotSettings(), text, 2000, 5400, -1, PlotLabel::XTickKind,
                                PlotLabel::XTickKind);
    };
    auto plot = axisPlot(PlotTypes::Scatter);
    const QRectF before = frameOf(*plot);
    // A repeated call without a change must give the same frame, whether it is measured again or
    // taken from the kept ones.
    QCOMPARE(frameOf(*plot), before);
    change(*plot);
    const QRectF after = frameOf(*plot);
    // This plot is changed before its first measurement, so its frame cannot come from an earlier
    // state of its own.
    auto fresh = axisPlot(PlotTypes::Scatter);
    change(*fresh);
    QCOMPARE(after, frameOf(*fresh));
    // Without this check a change that has no effect on the frame would let an outdated one pass
    // unnoticed.
    QVERIFY(after != before);
}

// A rebuild measures the frame of every tick value of up to four axes, each
// broken in two parts: kept together, the next rebuild finds each of them,
// the first axis's as well as the last one's.
void tst_PlotTickLabels::everyFrameOfARebuildStaysKept()
{
    const int perAxis = AxisWalk::MaxMajorSteps + 2;
    // Four axes times two parts times the ticks of one part is the most that a single rebuild can
    // ask for.
    const int count = 4 * 2 * perAxis;
    LabelFrameCache cache;
    const LAttributes attributes;
    const auto keyOf = [&](int i) {
        // Keys of different parts may share text and place: entries 0 and perAxis both have the
        // text 0 at x 0 and differ only in the number i / perAxis, which must be enough to keep
        // them apart.
        return LabelFrameCache::keyOf(7, QString::number(i % perAxis), attributes, short(i / perAxis),
                                      QPointF(i % perAxis, 100), LabelOptions());
    };
    // Everything is stored before anything is looked up, so an entry pushed out by a later one
    // would be found missing.
    for (int i = 0; i < count; ++i)
        cache.keep(keyOf(i), QRectF(i, 0, 10, 12));
    // Samples the places where loss is most likely: the first entries, the start of the second
    // part, the middle and the very last.
    for (int i : {0, 1, perAxis, count / 2, count - 1}) {
        const QRectF *kept = cache.find(keyOf(i));
        // A missing entry gives a null pointer; the check returns from the test before the pointer
        // is used in the next line.
        QVERIFY2(kept, qPrintable(QString::number(i)));
        QCOMPARE(*kept, QRectF(i, 0, 10, 12));
    }
}

// The class with Q_OBJECT is defined in a source file, so the code that moc generates for it has
// to be included after the class, at the end.
MP_TEST_MAIN(tst_PlotTickLabels)
#include "tst_plotticklabels.moc"
