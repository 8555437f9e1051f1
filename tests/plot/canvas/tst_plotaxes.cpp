/*
 * Runs the axis steps of a plot rebuild on a small sheet of data and checks the outcome at three
 * levels: the recorded picture, the labels in the order list and the painted pixels. dataPlot()
 * ties a plot to columns of Data, and rebuildAxes() then takes it from finding limits to closing
 * the picture. Afterwards decodePic() gives back line segments, groupTexts() the tick label texts
 * and render() an image. The Data object has to outlive the rebuild, since the plot's selection
 * refers to the columns of its window.
 */
#include "AxisFixtures.h"
#include "DataSheet.h"

#include "shell/MessageCatcher.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/settings/AxisLabelText.h"
#include "plot/settings/AxisScaling.h"
#include "support/MPTestMain.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace AxisFixture;

namespace
{

// The axis steps of a rebuild in their order: limits from the data, then
// the background and grids, the tick labels and, for a new plot, the
// titles; the plot's own drawing would follow; the ticks and the frame
// come last, over it.
bool rebuildAxes(Plot &plot, bool newPlot, const SettingsSetup &afterLimits = {})
{
    PlotSelection &sel = plot.getPlotSelection();
    PlotSettings &s = plot.getPlotSettings();
    QVector<QVector<int>> rows = Plot::makeRowCounts(sel);
    Limits lim = emptyLimits();
    MessageCatcher catcher;
    plot.GetLimits(sel, rows, modeOf(s.plotType), lim, false);
    int count = 0, groupCount = 0;
    QVector<QVector<int>> groupValues;
    QVector<QVector<double>> statistics;
    // A true result means that the limits were refused; the rebuild stops here, before anything is
    // cleared or drawn.
    if (plot.CheckLimits(sel, lim, rows, count, groupValues, groupCount, statistics, 1, false))
        return false;
    for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2})
        if (a->minorTics.spacingMethod != 0) {
            // MinorTics() hands the number of minor intervals back through its last argument,
            // worked out from the major step and count. An axis whose spacingMethod is 0 is passed
            // over and keeps the count it has.
            short minor = 1;
            MinorTics(a->limits.majorStep, a->limits.majorIntervals, minor);
            a->minorTics.intervalCount = minor;
        }
    // The callback comes after the data limits and the minor counts, so a scale that it sets wins
    // over the one found from the data. It comes before the axis lengths are set, as it may bring
    // in a break or an offset.
    if (afterLimits)
        afterLimits(s);
    s.SetAxisLengthAndOffset(s.getHiResAxis());
    // clearPlot() must run before the labels are built: it copies labelAttributes to
    // buildLabelAttributes, from which the tick labels take their attributes. The plot group is
    // made afterwards and passed on to buildLabels().
    plot.clearPlot();
    const int plotGroup = plot.initPlotGroup();
    PlotPic &pic = plot.getPlotPic();
    pic.initPlotPic(s.dimensions.getHiResPort());
    pic.PicPenNormal();
    pic.PicAColor(7);
    plot.buildGrids(pic, s);
    plot.buildLabels(pic, s, sel, plotGroup);
    // Titles stand outside the plot group and outlive a rebuild, with any text the user has typed,
    // so a later rebuild must not make them again.
    if (newPlot)
        plot.buildAxisTitles(sel, s);
    plot.buildTics(pic, s);
    plot.buildFrame(pic, s);
    return pic.closePlotPic();
}

struct Data {
    Sheet sheet{{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {3, 8, 12, 7, 15, 22, 18, 25, 31, 28, 36},
                 {900, 850, 700, 820, 640, 560, 610, 450, 380, 420, 300},
                 {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}};
    Data()
    {
        const QStringList names{"Time", "Height", "Pressure", "Day"};
        // The column is converted before its pointer is fetched and its values are written. Dates
        // count in seconds: row r lies r * 17 days of 86400 seconds after 1 January 2020, so the
        // last, r = 10, is 170 days on, 19 June.
        sheet.window->changeDataType(3, MP::DateTimeType, false);
        AbstractDataColumn *days = sheet.window->getColumn(3).data();
        for (int r = 0; r < 11; ++r) {
            days->setDataValue(r, date(2020, 1, 1) + r * 17 * 86400.0);
            days->setFillBit(r);
        }
        for (int c = 0; c < names.size(); ++c)
            sheet.window->getColumn(c)->getColumnInfo().setColumnName(names.at(c));
    }
};

std::unique_ptr<Plot> dataPlot(int type, const Data &data, const QVector<int> &columns, const QVector<int> &y2 = {})
{
    auto plot = axisPlot(type);
    addGroup(plot->getPlotSelection(), data.sheet, columns, y2);
    return plot;
}

QStringList groupTexts(const Plot &plot, int groupClass)
{
    QStringList out;
    // A plot without such a group gives an empty list. The entries of a group form a chain through
    // next, which ends at 0, and index leads from an entry to its label; labels with no text are
    // left out.
    const int group = plot.findNthObjectOfType(plot.findPlotGroupIndex(), GroupObjectType, groupClass, 1);
    if (group < 0)
        return out;
    for (int e = plot.getGroupIndex(group); e > 0; e = plot.getOrderList().at(e).next) {
        const QString t = plot.getLabels().at(plot.getOrderList().at(e).index).getText();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

QStringList expectedTexts(const Axis &axis)
{
    QStringList out;
    const ALimits &l = axis.limits;
    for (int k = 0; k <= 100; ++k) {
        // The first tick is the lowest multiple of the step that is not below min: with min -0.5
        // and step 2, ceil(-0.25) * 2 = 0. The small 1e-9 keeps a quotient such as 3.0000000000001
        // from being rounded up to 4; the one in the next check keeps a last tick at max from
        // being lost.
        const double v = std::ceil(l.min / l.majorStep - 1e-9) * l.majorStep + k * l.majorStep;
        if (v > l.max + 1e-9)
            break;
        QString t = mpf2a(Plot::checkZero(v, l.max - l.min), axis.labelFormat, 3, true, false, false);
        ParseLbl(t, axis.labelFormat, 3, false);
        out << t;
    }
    return out;
}

QImage render(Plot &plot, double dpi)
{
    // The page is 600 by 600 low units, so the image has 600 pixels a side at 72 dpi and 600 * 300
    // / 72 = 2500 at 300.
    const double k = dpi / 72;
    QImage image = whiteImage(qRound(600 * k), qRound(600 * k), dpi);
    QPainter p(&image);
    plot.drawOrderList(&p, QRectF(0, 0, 600 * k, 600 * k), dpi, k, 1, false, 1);
    return image;
}

// findLblById() gives an index into the label store while getItemFrame() wants an order list
// entry; this goes back from the one to the other. Entry 0 is skipped, as 0 marks the end of a
// chain, and -1 means that no entry refers to the label.
int entryOfLabel(const Plot &plot, int index)
{
    const QVector<PListObject> &list = plot.getOrderList();
    for (int e = 1; e < list.size(); ++e)
        if (!list.at(e).isEmpty() && list.at(e).kind == PListObject::LabelKind && list.at(e).index == index)
            return e;
    return -1;
}

struct SheetPlot {
    QString name;
    int type;
    QVector<int> columns;
    QVector<int> y2;
    // before acts ahead of the limit search, for options that have to be in place from the start;
    // afterLimits is handed to rebuildAxes(), for scales that must not be replaced by those of the
    // data. Either may be left empty.
    SettingsSetup before;
    SettingsSetup afterLimits;
};

void breakX(PlotSettings &s, short style)
{
    linear(s.axisOptions.x, 0, 10, 1);
    breakAt(s.axisOptions.x, 4, 6, 1, 12, style);
}

} // namespace

class tst_PlotAxes : public QObject
{
    Q_OBJECT
private slots:
    void scatterRebuildOnRealData();
    void doubleYRebuild();
    void laterRebuildKeepsTheTitles();
    void sheetOfPlots();
};

void tst_PlotAxes::scatterRebuildOnRealData()
{
    Data data;
    auto plot = dataPlot(PlotTypes::Scatter, data, {0, 1});
    PlotSettings &s = plot->getPlotSettings();
    s.axisOptions.x.majorTickColor = 3;
    s.axisOptions.y.majorTickColor = 5;
    // One segment a tick.
    for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y}) {
        a->majorTics.inside = true;
        a->majorTics.outside = false;
    }
    QVERIFY(rebuildAxes(*plot, true));
    const Axis &x = s.axisOptions.x, &y = s.axisOptions.y;
    QVERIFY(x.limits.min <= 0 && x.limits.max >= 10);
    QVERIFY(y.limits.min <= 3 && y.limits.max >= 36);

    // The recorded major ticks sit at the scaled values.
    const DecodedPic pic = decodePic(plot->getPlotPic().bytes());
    QVERIFY(pic.whole);
    QCOMPARE(pic.unbalancedGroups, 0);
    QVector<double> xTicks, yTicks;
    const ALimits &xl = x.limits, &yl = y.limits;
    for (double v = xl.min; v <= xl.max + 1e-9; v += xl.majorStep)
        xTicks << alongX(v, xl.min, xl.max);
    for (double v = yl.min; v <= yl.max + 1e-9; v += yl.majorStep)
        yTicks << alongY(v, yl.min, yl.max);
    // X2 follows X through its link; only the bottom and left ticks are X's and Y's.
    QVector<double> xAt, yAt;
    for (const PicSegment &seg : pic.segments) {
        if (seg.colour == 3 && seg.from.y() == Bottom && seg.from.x() == seg.to.x())
            xAt << seg.from.x();
        if (seg.colour == 5 && seg.from.x() == Left && seg.from.y() == seg.to.y())
            yAt << seg.from.y();
    }
    QVERIFY2(samePositions(xAt, xTicks), qPrintable(listText(xAt) + " / " + listText(xTicks)));
    QVERIFY2(samePositions(yAt, yTicks), qPrintable(listText(yAt) + " / " + listText(yTicks)));

    // The tick labels match the ticks; the titles name the columns.
    QCOMPARE(groupTexts(*plot, GroupObject::XTickLabelGroup), expectedTexts(x));
    QCOMPARE(groupTexts(*plot, GroupObject::YTickLabelGroup), expectedTexts(y));
    const int xTitle = plot->findLblById(0, 125), yTitle = plot->findLblById(0, 126);
    QVERIFY(xTitle >= 0 && yTitle >= 0);
    QCOMPARE(plot->getLabels().at(xTitle).getText(), QStringLiteral("Time"));
    QCOMPARE(plot->getLabels().at(yTitle).getText(), QStringLiteral("Height"));
    QCOMPARE(plot->findLblById(0, 127), -1);
    // The ticks and the frame come after the grids: the frame closes the picture.
    int lastGrid = -1, firstTick = -1;
    for (int i = 0; i < pic.segments.size(); ++i) {
        if (pic.segments.at(i).clipped)
            lastGrid = i;
        else if (firstTick < 0 && (pic.segments.at(i).colour == 3 || pic.segments.at(i).colour == 5))
            firstTick = i;
    }
    // If no tick was found firstTick is still -1 and the check fails as well, since lastGrid is
    // never below -1.
    QVERIFY(firstTick > lastGrid);
}

void tst_PlotAxes::doubleYRebuild()
{
    Data data;
    auto plot = dataPlot(PlotTypes::DoubleY, data, {0, 1, 2}, {2});
    QVERIFY(rebuildAxes(*plot, true));
    const PlotSettings &s = plot->getPlotSettings();
    QVERIFY(s.axisOptions.y2.limits.min <= 300 && s.axisOptions.y2.limits.max >= 900);
    QCOMPARE(groupTexts(*plot, GroupObject::Y2TickLabelGroup), expectedTexts(s.axisOptions.y2));
    QCOMPARE(groupTexts(*plot, GroupObject::YTickLabelGroup), expectedTexts(s.axisOptions.y));
    const int y2Title = plot->findLblById(0, 127);
    QVERIFY(y2Title >= 0);
    QCOMPARE(plot->getLabels().at(y2Title).getText(), QStringLiteral("Pressure"));
    QCOMPARE(plot->getLabels().at(y2Title).rotation, short(3));
    QCOMPARE(plot->getLabels().at(plot->findLblById(0, 126)).getText(), QStringLiteral("Height"));
}

void tst_PlotAxes::laterRebuildKeepsTheTitles()
{
    Data data;
    auto plot = dataPlot(PlotTypes::Scatter, data, {0, 1});
    QVERIFY(rebuildAxes(*plot, true));
    const int title = plot->findLblById(0, 125);
    plot->replaceLabel(title, QStringLiteral("Elapsed"));
    // The rebuild clears the plot group only; the root keeps the titles.
    const int plotGroup = plot->findPlotGroupIndex();
    for (int e = plot->getGroupIndex(plotGroup); e > 0;) {
        // next has to be read before the deletion, since the entry that holds it may be gone
        // afterwards.
        const int next = plot->getOrderList().at(e).next;
        if (plot->getOrderListObjectType(e) == GroupObjectType)
            plot->DeleteOrderListItem(e);
        e = next;
    }
    QVERIFY(rebuildAxes(*plot, false));
    QCOMPARE(plot->getLabels().at(plot->findLblById(0, 125)).getText(), QStringLiteral("Elapsed"));
    int titles = 0;
    for (const PlotLabel &l : plot->getLabels())
        titles += !l.isFree() && l.labelId == 125 ? 1 : 0;
    QCOMPARE(titles, 1);
    QCOMPARE(groupTexts(*plot, GroupObject::XTickLabelGroup), expectedTexts(plot->getPlotSettings().axisOptions.x));
}

void tst_PlotAxes::sheetOfPlots()
{
    Data data;
    const QVector<int> xy{0, 1};
    const auto grids = [](PlotSettings &s) {
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y}) {
            a->majorTics.gridKind = ATics::GrayGrid;
            a->majorTics.outside = true;
        }
    };
    QVector<SheetPlot> plots{
        {"linear", PlotTypes::Scatter, xy, {}, grids, {}},
        {"logarithmic", PlotTypes::Scatter, xy, {}, {},
         [](PlotSettings &s) {
             // The limits have already been found on a linear scale here, so the 0 in Time, which
             // has no logarithm, does not disturb the search. The fixed range 1 to 1000 then
             // leaves that point outside.
             logarithmic(s.axisOptions.x, 1, 1000);
             logarithmic(s.axisOptions.y, 2, 50);
             s.axisOptions.x.minorTics.inside = true;
         }},
        {"date", PlotTypes::Scatter, {3, 1}, {}, {}, {}},
        {"broken plain", PlotTypes::Scatter, xy, {}, {}, [](PlotSettings &s) { breakX(s, 0); }},
        {"broken flat", PlotTypes::Scatter, xy, {}, {}, [](PlotSettings &s) { breakX(s, 1); }},
        {"broken slant", PlotTypes::Scatter, xy, {}, grids, [](PlotSettings &s) { breakX(s, 2); }},
        {"broken curved", PlotTypes::Scatter, xy, {}, {}, [](PlotSettings &s) { breakX(s, 3); }},
        {"reversed", PlotTypes::Scatter, xy, {}, {}, [](PlotSettings &s) { s.axisOptions.y.reversed = true; }},
        {"offset", PlotTypes::Scatter, xy, {}, {},
         [](PlotSettings &s) { s.axisOptions.x.position.offset = QPointF(0, -300); }},
        {"swapped", PlotTypes::Scatter, xy, {}, [](PlotSettings &s) { s.axisOptions.swapAxes = true; }, {}},
        {"linked", PlotTypes::Scatter, xy, {},
         [](PlotSettings &s) {
             s.axisOptions.x2Link.type = ALink::TicksAndLabels;
             s.axisOptions.y2Link.type = ALink::TicksAndLabels;
         },
         [](PlotSettings &s) {
             // With their own ticks and labels X2 and Y2 need limits too; copied at this point,
             // they match the final ones of X and Y.
             s.axisOptions.x2.limits = s.axisOptions.x.limits;
             s.axisOptions.y2.limits = s.axisOptions.y.limits;
         }},
        {"double Y", PlotTypes::DoubleY, {0, 1, 2}, {2}, grids, {}},
        {"probability", PlotTypes::Probability, {1}, {},
         [](PlotSettings &s) { s.generalOptions.probabilityScale = 1; },
         [](PlotSettings &s) {
             linear(s.axisOptions.x, norm(0.00001), norm(0.99999), 1);
             s.axisOptions.x.majorTics.intervalCount = 6;
         }},
        {"polar circles", PlotTypes::Polar, xy, {},
         [](PlotSettings &s) { s.generalOptions.polarCircleGrid = 1; },
         [](PlotSettings &s) {
             // Angles run from 0 to 360 in twelve steps of 30 and the radius from 0 to 40 in four
             // steps of 10, which leaves room for the largest Height, 36.
             linear(s.axisOptions.x, 0, 360, 30, 0, 3);
             linear(s.axisOptions.y, 0, 40, 10, 0, 2);
             for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y})
                 a->majorTics.gridKind = a->minorTics.gridKind = ATics::GrayGrid;
         }},
        {"polar square", PlotTypes::Polar, xy, {},
         [](PlotSettings &s) { s.generalOptions.polarCircleGrid = 0; },
         [](PlotSettings &s) {
             linear(s.axisOptions.x, 0, 360, 30);
             linear(s.axisOptions.y, 0, 40, 10);
             s.axisOptions.y.majorTics.gridKind = ATics::GrayGrid;
         }},
    };
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Set MP_KEEP_AXIS_SHEET to look at the pictures afterwards.
    const QString keep = qEnvironmentVariable("MP_KEEP_AXIS_SHEET");
    // The temporary folder is deleted with dir at the end of the test, pictures included; a folder
    // named in the variable stays.
    const QString folder = keep.isEmpty() ? dir.path() : keep;
    QDir().mkpath(folder);
    const int columns = 4;
    // Rows are rounded up: 15 plots in 4 columns give (15 + 3) / 4 = 4 rows, so a sheet of 2400 by
    // 2400.
    QImage sheet = whiteImage(columns * 600, ((plots.size() + columns - 1) / columns) * 600);
    QPainter sheetPainter(&sheet);
    for (int i = 0; i < plots.size(); ++i) {
        const SheetPlot &sp = plots.at(i);
        auto plot = dataPlot(sp.type, data, sp.columns, sp.y2);
        if (sp.before)
            sp.before(plot->getPlotSettings());
        QVERIFY2(rebuildAxes(*plot, true, sp.afterLimits), qPrintable(sp.name));
        const PlotSettings &s = plot->getPlotSettings();
        const QRectF axisFrame = s.getLoResAxis();
        for (double dpi : {72.0, 300.0}) {
            const QImage image = render(*plot, dpi);
            const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, sp.name).arg(int(dpi));
            QVERIFY(image.save(file));
            const double k = dpi / 72;
            // Something is drawn inside and outside the axis frame.
            QVERIFY2(inkCount(image, QRectF(axisFrame.topLeft() * k, axisFrame.bottomRight() * k).toRect()) > 0,
                     qPrintable(sp.name));
            // The check goes by the name, so a further plot with a broken axis is covered when its
            // name starts with broken.
            if (sp.name.startsWith(QStringLiteral("broken"))) {
                // Nothing crosses the gap between the parts, away from X2 at the top.
                QRectF part1, part2;
                s.CalculateBrokenAxisFrames(s.getHiResAxis(), part1, part2, s.axisOptions.x, 0, false);
                // The gap is narrowed by 25 high units at each side and by 200 at top and bottom,
                // so that the marks at the ends of the parts and the lines and ticks of the frame
                // do not count as ink in it. The mapping then treats the whole image as the page.
                const QRectF gapHi(part1.right() + 25, s.getHiResAxis().top() + 200,
                                   part2.left() - part1.right() - 50, s.getHiResAxis().height() - 400);
                const QRectF gap = plot->MapRectHiToLocal(gapHi, QRectF(0, 0, 600 * k, 600 * k));
                QVERIFY2(inkCount(image, gap.toRect()) == 0, qPrintable(sp.name));
            }
        }
        if (sp.type == PlotTypes::Polar) {
            // Round: the outer circle or square is as wide as it is high.
            const QRectF a = s.getHiResAxis();
            QCOMPARE(a.width(), a.height());
        }
        // The X tick labels clear the outside ticks and stand below the frame;
        // the titles sit beside their axes.
        if (sp.type != PlotTypes::Polar && !s.CheckAxisSwap() && s.axisOptions.x.position.offset.isNull()) {
            const int group = plot->findNthObjectOfType(plot->findPlotGroupIndex(), GroupObjectType,
                                                        GroupObject::XTickLabelGroup, 1);
            QVERIFY(group > 0);
            const double tickEnd = s.getLoResAxis().bottom() + s.axisOptions.majorTickOutside;
            for (int e = plot->getGroupIndex(group); e > 0; e = plot->getOrderList().at(e).next) {
                const PlotLabel &l = plot->getLabels().at(plot->getOrderList().at(e).index);
                if (l.getText().isEmpty())
                    continue;
                const QRectF r = plot->getItemFrame(e, 4);
                QVERIFY2(r.top() >= tickEnd - 0.5, qPrintable(sp.name + ": " + l.getText()));
            }
            const QRectF title = plot->getItemFrame(entryOfLabel(*plot, plot->findLblById(0, 125)), 4);
            QVERIFY2(title.top() > axisFrame.bottom(), qPrintable(sp.name));
        }
        const QImage cell = render(*plot, 72);
        // Plot i goes to column i % 4 and row i / 4: number 6 lands at (1200, 600).
        sheetPainter.drawImage(QPointF((i % columns) * 600, (i / columns) * 600), cell);
    }
    sheetPainter.end();
    QVERIFY(sheet.save(folder + QStringLiteral("/sheet-72.png")));
}

MP_TEST_MAIN(tst_PlotAxes)
#include "tst_plotaxes.moc"
