// Every category plot type built from a data window with repeated text
// categories, negative, empty and masked values, and drawn through the
// order list at 144 dpi: value labels, a log value axis, a broken category
// axis, reversed axes, error bars of each kind, line variables and drop
// lines. Set MP_KEEP_BUILD_PICTURES to a folder to keep the pictures.

#include "CategoryFixtures.h"

#include "support/MPTestMain.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

using namespace CategoryFixture;

namespace
{

// 14 rows: a text category column with repeats, three value columns (the
// second with negative values), a positive column, a numeric category and
// two error columns; empty and masked cells among them.
struct Fixture {
    // The cases pick their columns by number, counted from 0 in this order: 1 to 3 are the plain
    // values, 4 is the positive column for the log axis, 5 the numeric category, 6 and 7 the error
    // amounts. Column 0 is left empty because the constructor writes texts into it.
    Sheet sheet{{{},
                 {3, 5, 2, 4, 6, 1, 3, 2, 5, 4, 2, 3, 1, 4},
                 {-1, 2, 3, -2, 1, Empty, 2, 1, -1, 3, 2, 1, 2, 1},
                 {2, 1, 4, 3, 2, 1, 5, 2, 3, 1, 2, 4, 3, 2},
                 {10, 40, 200, 15, 80, 500, 30, 60, 25, 120, 45, 90, 300, 20},
                 {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7},
                 {0.5, 0.3, 0.2, 0.4, 0.6, 0.1, 0.3, 0.2, 0.5, 0.4, 0.2, 0.3, 0.1, 0.4},
                 {1, 1.5, 0.5, 1, 2, 0.5, 1, 1.5, 0.5, 1, 2, 0.5, 1, 1.5}},
                14};
    Fixture()
    {
        // North stands in rows 1, 5 and 11, so a sum over duplicates gives it a wheat value of 3 +
        // 6 + 2 = 11.
        setTexts(sheet, 0, {"North", "South", "East", "West", "North", "Centre", "South", "East", "Hills", "Coast",
                            "North", "Lakes", "Coast", "Isles"});
        sheet.mask(1, 7);
        const QStringList names{"region", "wheat", "change", "barley", "yield", "week", "error", "spread"};
        for (int k = 0; k < names.size(); ++k)
            sheet.window->getColumn(k)->getColumnInfo().setColumnName(names.at(k));
    }
};

// columns lists sheet columns with the category first. roles lists positions in that list, not
// sheet columns: {2} with {0, 1, 4} means yield. An empty setup leaves the look that colourful()
// gives.
struct Case {
    QString name;
    int type;
    QVector<int> columns;
    QVector<int> roles;
    SettingsSetup setup;
};

void colourful(PlotSettings &s)
{
    for (int v = 0; v < s.variables.size(); ++v) {
        VariableSettings &var = s.variables[v];
        // Patterns cycle through 0, 3 and 7 and colours through 2 to 7, so variable 4 gets pattern
        // 3 and colour 6, and variable 6 looks like variable 0 again. Pattern 23, which turns a
        // variable into a line, is not among them, so a case that wants a line has to set it
        // afterwards.
        var.main.fillPattern = short(v % 3 == 0 ? 0 : (v % 3 == 1 ? 3 : 7));
        var.main.fillColor = short(2 + v % 6);
        var.main.lineColor = short(2 + v % 6);
        var.main.lineStyle = 0;
        var.main.lineWidth = 2;
        var.main.marker = short(1 + v % 6);
        var.main.markerSize = 6;
        var.main.markerShow = 0;
        var.xDrop.style = var.yDrop.style = 8;
    }
    s.generalOptions.columnOffset = 20;
    s.generalOptions.drawColumnFrame = true;
}

EBar &firstBar(PlotSettings &s)
{
    // The list is sized just once, so a second call on the same settings keeps the other bars. The
    // returned reference points into the list and would dangle after a later resize.
    if (s.errorBars.isEmpty())
        s.errorBars.resize(PlotSettings::VariableSlots);
    EBar &b = s.errorBars[0];
    b.xOn = false;
    b.yOn = true;
    b.y.color = 1;
    b.y.lineWidth = 1;
    b.y.flags = 0;
    // Both halves are switched off first, so a case gets just the halves it turns on itself.
    b.y.upperType = b.y.lowerType = ErrOptions::NoError;
    return b;
}

QVector<Case> cases()
{
    const QVector<int> three{0, 1, 2, 3};
    return {
        {"column", PlotTypes::Column, three, {}, {}},
        {"column value labels", PlotTypes::Column, three, {}, [](PlotSettings &s) { s.addValues = true; }},
        {"column log axis", PlotTypes::Column, {0, 4}, {}, [](PlotSettings &s) { s.axisOptions.y.scale = Axis::Log10; }},
        {"column broken categories", PlotTypes::Column, three, {}, [](PlotSettings &s) {
             breakAt(s.axisOptions.x, 3.4, 5.6, 1, 20);
         }},
        {"column reversed", PlotTypes::Column, three, {}, [](PlotSettings &s) {
             s.axisOptions.x.reversed = true;
             s.axisOptions.y.reversed = true;
         }},
        {"column line variable and drops", PlotTypes::Column, three, {}, [](PlotSettings &s) {
             // Variables count from 0 after the category, so this is barley, drawn as a line with
             // a marker on every point.
             s.variables[2].main.fillPattern = 23;
             s.variables[2].main.markerShow = 2;
             s.variables[0].yDrop.style = 1;
             s.variables[0].yDrop.color = 4;
         }},
        {"column error bars", PlotTypes::Column, {0, 1, 3}, {}, [](PlotSettings &s) {
             EBar &b = firstBar(s);
             b.y.upperType = ErrOptions::DataColumn;
             // This is a sheet column number, so spread supplies the amounts although it is not in
             // the plotted group.
             b.y.upperColumn = 7;
             b.y.lowerType = ErrOptions::Percent;
             b.y.percent = 20;
         }},
        {"column deviations and errors", PlotTypes::Column, {0, 1, 3}, {}, [](PlotSettings &s) {
             EBar &b = firstBar(s);
             b.y.upperType = b.y.lowerType = ErrOptions::StdDev;
             b.y.stdDevCount = 1;
             // firstBar() must have run before this, because it gives the list its size. Bar 1
             // gets its flags, width and types here, as firstBar() resets bar 0 alone.
             ErrOptions &second = s.errorBars[1].y;
             s.errorBars[1].yOn = true;
             second.flags = 0;
             second.lineWidth = 1;
             second.upperType = second.lowerType = ErrOptions::StandardError;
             second.color = 3;
         }},
        {"column error arcs", PlotTypes::Column, {0, 1, 3}, {}, [](PlotSettings &s) {
             EBar &b = firstBar(s);
             b.y.upperType = b.y.lowerType = ErrOptions::FixedValue;
             b.y.fixedValue = 0.8;
             b.y.flags = ErrOptions::ErrorArc;
         }},
        {"horizontal bar", PlotTypes::HorizontalBar, three, {}, [](PlotSettings &s) { s.addValues = true; }},
        {"double Y column", PlotTypes::DoubleYColumn, {0, 1, 4}, {2}, {}},
        {"double Y bar", PlotTypes::DoubleYBar, {0, 1, 4, 3}, {2}, [](PlotSettings &s) {
             s.variables[2].main.fillPattern = 23;
             s.variables[2].main.markerShow = 2;
         }},
        {"stack column", PlotTypes::StackColumn, three, {}, [](PlotSettings &s) { s.addValues = true; }},
        {"stack bar reversed", PlotTypes::StackBar, three, {}, [](PlotSettings &s) { s.axisOptions.x.reversed = true; }},
        {"floating column", PlotTypes::FloatingColumn, three, {}, [](PlotSettings &s) { s.addValues = true; }},
        {"floating bar", PlotTypes::FloatingBar, three, {}, {}},
        {"pie", PlotTypes::Pie, {0, 1}, {}, [](PlotSettings &s) { s.addValues = true; }},
        {"pie values", PlotTypes::Pie, {5, 2}, {}, [](PlotSettings &s) {
             // Week runs from 1 to 7 twice, so this pie has numeric duplicates. Summed, week 1
             // gives -1 + 1 = 0 and week 3 gives 3 + 3 = 6.
             s.addValues = true;
             s.generalOptions.showPieValues = true;
             s.generalOptions.drawPieFrame = true;
         }},
    };
}

} // namespace

class tst_CategoryPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }

    void pictures_data()
    {
        // Passing just the index spares Case a metatype declaration. It works because cases()
        // builds the same list in the same order on each call.
        QTest::addColumn<int>("index");
        const QVector<Case> all = cases();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all.at(i).name)) << i;
    }

    void pictures()
    {
        QFETCH(int, index);
        const Case c = cases().at(index);
        // Declared before the plot, the fixture is destroyed after it, so the data window outlives
        // the plot that was built from it.
        Fixture f;
        auto plot = axisPlot(c.type, [&](PlotSettings &s) {
            colourful(s);
            if (c.setup)
                c.setup(s);
        });
        addGroup(plot->getPlotSelection(), f.sheet, c.columns, c.roles);
        MessageCatcher catcher;
        // The answer for duplicate categories has to be in place before the first build, since the
        // region and week columns both repeat. buildPlot() returns nonzero on failure, and the
        // caught messages then explain it.
        DuplicateAnswer answer(CatInfo::Sum);
        // A new plot resets its defaults, error bars and breaks; the setup
        // comes back for a refresh.
        QVERIFY2(!plot->buildPlot(1, false, false, false, 0), qPrintable(catcher.texts.join('|')));
        // The order matters: colourful() gives variable 2 pattern 7, which would wipe out the 23
        // of the line variable cases if it ran after the setup.
        colourful(plot->getPlotSettings());
        if (c.setup)
            c.setup(plot->getPlotSettings());
        QVERIFY2(!plot->buildPlot(0, false, false, false, 0), qPrintable(catcher.texts.join('|')));
        QVERIFY(plot->checkOrderList().isEmpty());
        const DecodedPic pic = decodePic(plot->getPlotPic().bytes(), PlotPic::HeaderBytes);
        QVERIFY(pic.whole);
        QCOMPARE(pic.unbalancedGroups, 0);

        // The scale is 144 / 72 = 2, so the page of 600 units becomes an image of 1200 pixels a
        // side.
        const double dpi = 144, k = dpi / 72;
        QImage image = whiteImage(qRound(600 * k), qRound(600 * k), dpi);
        {
            QPainter p(&image);
            plot->drawOrderList(&p, QRectF(0, 0, 600 * k, 600 * k), dpi, k, 1, false, 1);
        }
        QTemporaryDir dir;
        const QString keep = qEnvironmentVariable("MP_KEEP_BUILD_PICTURES");
        // The temporary folder goes away with dir at the end of the test, so pictures last only
        // when the variable names a folder.
        const QString folder = keep.isEmpty() ? dir.path() : keep;
        QDir().mkpath(folder);
        QVERIFY(image.save(QStringLiteral("%1/%2-144.png").arg(folder, QString(c.name).replace(' ', '-'))));
        // Columns, bars or slices cover a good part of the plot.
        const QRectF area = c.type == PlotTypes::Pie
                                ? plot->MapRectRefToLow(plot->getPlotSettings().pieInfo.pieRect)
                                : plot->getPlotSettings().getLoResAxis();
        // The corners are scaled to pixels, then 8 pixels are cut from each side so that the frame
        // lines at the edge do not count as ink.
        const QRect inner = QRectF(area.topLeft() * k, area.bottomRight() * k).adjusted(8, 8, -8, -8).toRect();
        // The bar is one fortieth of the area: an inner part of 800 by 600 pixels needs more than
        // 12000 inked ones.
        QVERIFY2(inkCount(image, inner) > inner.width() * inner.height() / 40, qPrintable(c.name));
    }
};

MP_TEST_MAIN(tst_CategoryPictures)
#include "tst_categorypictures.moc"
