// Every plot type of the line family built from a data window and drawn
// through the order list at 144 dpi, with broken, logarithmic, reversed and
// swapped axes and error bars of every kind. Set MP_KEEP_BUILD_PICTURES to a
// folder to keep the pictures.

#include "RebuildFixtures.h"

#include "support/MPTestMain.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

using namespace AxisFixture;

namespace
{

// 50 rows: x, sin x, cos x, text, 2 + sin x, a percentage and an error
// column; a masked cell, empty cells and an infinite cell among them.
struct Fixture {
    // A lambda called on the spot fills the columns before the sheet is constructed. Column 3
    // holds zeros only to have 50 rows; makeText turns it into text afterwards.
    Sheet sheet{[] {
        QVector<QVector<double>> c(7);
        for (int i = 0; i < 50; ++i) {
            const double x = 0.25 * i;
            c[0] << x;
            c[1] << (i == 20 ? Empty : std::sin(x));
            c[2] << std::cos(x);
            c[3] << 0;
            // Between 1 and 3, so always positive, as the logarithmic Y axis needs.
            c[4] << 2 + std::sin(x);
            // Runs from 1 to 1 + 1.96 * 49 = 97.04. A probability scale has no place for 0 or 100
            // %.
            c[5] << 1 + 1.96 * i;
            // Error sizes from 0.05 to 0.13, with gaps in rows 3, 10, 17 and so on up to 45.
            c[6] << (i % 7 == 3 ? Empty : 0.05 + 0.02 * (i % 5));
        }
        return c;
    }()};
    Fixture()
    {
        sheet.makeText(3, 50);
        sheet.mask(1, 10);
        sheet.mask(0, 40);
        // An infinite cell in a column the limits do not read.
        sheet.window->changeDataType(6, MP::FloatType, false);
        // Row 45 is one of the gaps, as 45 % 7 is 3, so the fill bit is set along with the value.
        sheet.window->getColumn(6)->setDataValue(45, std::numeric_limits<double>::infinity());
        sheet.window->getColumn(6)->setFillBit(45);
        const QStringList names{"x", "sin x", "cos x", "label", "2 + sin x", "percent", "error"};
        for (int k = 0; k < names.size(); ++k)
            sheet.window->getColumn(k)->getColumnInfo().setColumnName(names.at(k));
    }
};

struct Case {
    QString name;
    int type;
    QVector<int> columns;
    QVector<int> roles;
    // Run when the plot is made and once more before the refresh, so it has to give the same
    // result when repeated.
    SettingsSetup setup;
    bool secondGroup = false; // an X2 group of cos x against 2 + sin x
};

// Markers cycle through 1 to 6 and colours through 2 to 6. The cycles differ in length, so a pair
// returns only after 30 variables: variable 6 has marker 1 again but colour 3 instead of 2.
void showMarkers(PlotSettings &s)
{
    for (int v = 0; v < s.variables.size(); ++v) {
        VariableSettings &var = s.variables[v];
        var.main.markerShow = 2;
        var.main.marker = short(1 + v % 6);
        var.main.markerSize = 6;
        var.main.lineStyle = 0;
        var.main.lineWidth = 1;
        var.main.lineColor = short(2 + v % 5);
        var.xDrop.style = var.yDrop.style = 8;
    }
}

// Switches both directions off and clears all four bar types, so a case sets only what it needs
// and a second run starts from the same state. The reference points into the settings' list and
// holds until that list is resized.
EBar &firstBar(PlotSettings &s)
{
    // The list can be empty when a setup runs, and errorBars[0] needs an element to exist.
    if (s.errorBars.isEmpty())
        s.errorBars.resize(PlotSettings::VariableSlots);
    EBar &b = s.errorBars[0];
    b.xOn = b.yOn = false;
    b.x.color = 3;
    b.y.color = 5;
    b.x.flags = b.y.flags = 0;
    b.x.upperType = b.x.lowerType = b.y.upperType = b.y.lowerType = ErrOptions::NoError;
    return b;
}

// Built anew on each call. pictures() finds its case by index, so the order must not depend on
// anything that changes between calls.
QVector<Case> cases()
{
    const QVector<int> xy{0, 1, 2};
    return {
        {"line", PlotTypes::Line, xy, {}, {}},
        {"scatter", PlotTypes::Scatter, xy, {}, {}},
        {"double Y", PlotTypes::DoubleY, {0, 1, 4}, {2}, {}},
        {"XY probability", PlotTypes::XYProbability, {5, 1}, {},
         [](PlotSettings &s) { s.generalOptions.probabilityScale = 1; }},
        {"double X", PlotTypes::DoubleX, {0, 1}, {}, {}, true},
        {"double XY", PlotTypes::DoubleXY, {0, 1, 4}, {2}, {}, true},
        {"step", PlotTypes::Step, {0, 1}, {}, [](PlotSettings &s) { s.generalOptions.stepStyle = 2; }},
        {"function", PlotTypes::Function, {0, 2}, {}, {}},
        {"broken X", PlotTypes::Line, xy, {}, [](PlotSettings &s) {
             // The fixed range ends just short of the last x, 0.25 * 49 = 12.25.
             linear(s.axisOptions.x, 0, 12, 1);
             s.axisOptions.x.limits.setFixBoth();
             breakAt(s.axisOptions.x, 4, 7, 1, 20);
         }},
        {"broken Y", PlotTypes::Line, xy, {}, [](PlotSettings &s) {
             // The break takes out the band around zero, which both curves cross again and again,
             // so their lines have to be interrupted there.
             linear(s.axisOptions.y, -1, 1, 0.5);
             s.axisOptions.y.limits.setFixBoth();
             breakAt(s.axisOptions.y, -0.2, 0.2, 0.2, 20);
         }},
        {"log Y", PlotTypes::Line, {0, 4}, {}, [](PlotSettings &s) { s.axisOptions.y.scale = Axis::Log10; }},
        {"reversed", PlotTypes::Line, xy, {}, [](PlotSettings &s) {
             s.axisOptions.x.reversed = true;
             s.axisOptions.y.reversed = true;
         }},
        {"swapped", PlotTypes::Line, xy, {}, [](PlotSettings &s) { s.axisOptions.swapAxes = true; }},
        {"error bars", PlotTypes::Scatter, {0, 1}, {}, [](PlotSettings &s) {
             EBar &b = firstBar(s);
             b.xOn = b.yOn = true;
             b.x.upperType = b.x.lowerType = ErrOptions::FixedValue;
             b.x.fixedValue = 0.1;
             b.y.upperType = ErrOptions::Percent;
             b.y.percent = 20;
             // The lower bar reads the error column with its gaps and the infinite cell, while the
             // upper one is 20 percent of the value.
             b.y.lowerType = ErrOptions::DataColumn;
             b.y.lowerColumn = 6;
         }},
        {"standard errors and deviations", PlotTypes::Scatter, {0, 1}, {}, [](PlotSettings &s) {
             EBar &b = firstBar(s);
             b.xOn = b.yOn = true;
             // Only the upper x bar is set; the lower one stays at NoError from firstBar.
             b.x.upperType = ErrOptions::StandardError;
             b.y.upperType = b.y.lowerType = ErrOptions::StdDev;
             b.y.stdDevCount = 1;
         }},
        {"error arcs", PlotTypes::Scatter, {0, 1}, {}, [](PlotSettings &s) {
             EBar &b = firstBar(s);
             b.xOn = b.yOn = true;
             b.x.upperType = b.x.lowerType = b.y.upperType = b.y.lowerType = ErrOptions::FixedValue;
             b.x.fixedValue = 0.15;
             b.y.fixedValue = 0.1;
             b.x.flags = b.y.flags = ErrOptions::ErrorArc;
         }},
        {"value labels", PlotTypes::Scatter, {0, 1}, {}, [](PlotSettings &s) {
             EBar &b = firstBar(s);
             b.yOn = true;
             b.y.upperType = ErrOptions::DataColumn;
             // Column 3 is text, so there is no number to take a bar length from.
             b.y.upperColumn = 3;
         }},
    };
}

} // namespace

class tst_PlotBuildPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }

    void pictures_data()
    {
        // The table carries only the index; the test calls cases() again to get the settings and
        // their function.
        QTest::addColumn<int>("index");
        const QVector<Case> all = cases();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all.at(i).name)) << i;
    }

    void pictures()
    {
        QFETCH(int, index);
        const Case c = cases().at(index);
        // Declared before the plot, so the sheet outlives the plot that selects from it.
        Fixture f;
        auto plot = axisPlot(c.type, [&](PlotSettings &s) {
            // Comes before the case's own setup, which can then override the markers.
            showMarkers(s);
            if (c.setup)
                c.setup(s);
        });
        PlotSelection &sel = plot->getPlotSelection();
        addGroup(sel, f.sheet, c.columns, c.roles);
        if (c.secondGroup)
            addGroup(sel, f.sheet, {2, 4}, {}, true);
        MessageCatcher catcher;
        // A new plot clears error bars and breaks; the setup comes back for a refresh.
        QVERIFY2(!plot->buildPlot(1, false, false, false, 0), qPrintable(catcher.texts.join('|')));
        if (c.setup)
            c.setup(plot->getPlotSettings());
        QVERIFY2(!plot->buildPlot(0, false, false, false, 0), qPrintable(catcher.texts.join('|')));
        // Decodes the recorded picture behind its header. It has to be complete, and each group
        // opened in it must be closed.
        const DecodedPic pic = decodePic(plot->getPlotPic().bytes(), PlotPic::HeaderBytes);
        QVERIFY(pic.whole);
        QCOMPARE(pic.unbalancedGroups, 0);
        QVERIFY(plot->checkOrderList().isEmpty());
        if (c.type != PlotTypes::Step)
            QVERIFY(!plot->getMarkerPts().isEmpty());

        // 144 / 72 gives a factor of 2, so the page of 600 by 600 becomes 1200 by 1200 pixels.
        const double dpi = 144, k = dpi / 72;
        QImage image = whiteImage(qRound(600 * k), qRound(600 * k), dpi);
        {
            // The inner block ends the painter before the image is counted and saved.
            QPainter p(&image);
            plot->drawOrderList(&p, QRectF(0, 0, 600 * k, 600 * k), dpi, k, 1, false, 1);
        }
        // The data are drawn inside the axis frame, clear of its edges.
        const QRectF axis = plot->getPlotSettings().getLoResAxis();
        // Scaled to pixels and drawn in by 8 on each side, so that the ink of the frame itself
        // cannot make an empty plot pass.
        const QRect inner = QRectF(axis.topLeft() * k, axis.bottomRight() * k).adjusted(8, 8, -8, -8).toRect();
        QVERIFY2(inkCount(image, inner) > 500, qPrintable(c.name));
        // Deleted with its contents when the test returns, so a picture lasts only if the
        // environment variable names a folder.
        QTemporaryDir dir;
        const QString keep = qEnvironmentVariable("MP_KEEP_BUILD_PICTURES");
        const QString folder = keep.isEmpty() ? dir.path() : keep;
        QDir().mkpath(folder);
        // The case name becomes the file name, "broken X" giving broken-X-144.png. replace() works
        // in place, hence the copy of the constant name.
        QVERIFY(image.save(QStringLiteral("%1/%2-144.png").arg(folder, QString(c.name).replace(' ', '-'))));
    }
};

MP_TEST_MAIN(tst_PlotBuildPictures)
#include "tst_plotbuildpictures.moc"
