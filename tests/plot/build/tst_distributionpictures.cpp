// The distribution and other XY plot types built from data windows through
// the rebuild and drawn through the order list at 144 dpi, with broken and
// logarithmic axes, both polar grids, both bubble modes and a fill plot of
// 1,000,000 rows. Set MP_KEEP_BUILD_PICTURES to a folder to keep the pictures.

#include "RebuildFixtures.h"

#include "formula/numerics/SpecialFunctions.h"
#include "support/MPTestMain.h"


#include <cmath>

using namespace AxisFixture;
using namespace RebuildFixture;

namespace
{

// Builds a plot of each listed kind from one shared set of sample columns, draws it, and checks
// that the recorded picture is well formed and that ink lands inside the axes. A table of cases
// gives the plot type, the sheet columns and an optional settings change, and pictures() runs one
// row of that table at a time. The settings change is applied twice, once while the plot is made
// and once between the first build and the refresh. A separate test stacks two filled areas over a
// million rows and searches the image for white gaps.
constexpr int Rows = 60;

// Near-normal samples with outliers and ties, negative values, sizes,
// angles and radii, a row index, a text column and missing and masked
// cells among them.
struct Fixture {
    // Neither 37 nor 23 shares a factor with 60, so each column runs through all the quantiles (k
    // + 0.5) / 60 once in shuffled order. The half step keeps the argument of norm away from 0 and
    // 1, where a normal deviate is infinite; row 0 asks for 0.5 / 60, which is about -2.39.
    Sheet sheet{[] {
        QVector<QVector<double>> c(10);
        for (int i = 0; i < Rows; ++i) {
            const double z = norm(((i * 37) % Rows + 0.5) / Rows);
            c[0] << 10 + 2 * z;
            // Rows 5 and 6 carry the outliers, and the other values stay between about 4.4 and
            // 11.6. Both outliers are above zero, so the column also works on a logarithmic axis,
            // and 25 lies in the upper part of the axis broken from 14 to 22.
            c[1] << (i == 5 ? 25 : i == 6 ? 0.5 : 8 + 1.5 * norm(((i * 23) % Rows + 0.5) / Rows));
            c[2] << double(3 + (i * 7) % 5);
            c[3] << (i == 12 ? Empty : -2 + 3 * z);
            c[4] << double((i * 41) % 101);
            c[5] << 6.0 * i;
            // Sixty steps of 6 end at 354, one turn that does not repeat its start. The radii in
            // the next column stay just above zero: 2 - 1.5 - 0.2 * 2.39 is about 0.02.
            c[6] << 2 + 1.5 * std::sin(i / 5.0) + 0.2 * z;
            c[7] << double(i);
            c[8] << 0;
            c[9] << 1 + 0.5 * std::cos(i / 7.0);
        }
        return c;
    }()};
    Fixture()
    {
        // The zeros in column 8 only gave it as many rows as the others before it becomes text.
        // The masks below name a column and then a row.
        sheet.makeText(8, Rows);
        sheet.mask(0, 3);
        sheet.mask(2, 10);
        sheet.mask(6, 20);
    }
};

// One row of the test table. The name is both the data tag and the name of the kept picture, so it
// has to be unique. Only the bubble cases fill roles, and setup may be empty, so it is tested
// before each call.
struct Case {
    QString name;
    int type;
    QVector<int> columns;
    QVector<int> roles;
    SettingsSetup setup;
};

// Gives neighbouring variables different looks by cycling through markers, colours and patterns:
// variable 3 gets marker 4, colour 5 and pattern 1. It runs before a case's own setup, which can
// then override single values, as the high low case does with the marker size.
void styleVariables(PlotSettings &s)
{
    for (int v = 0; v < s.variables.size(); ++v) {
        VariableSettings &var = s.variables[v];
        var.main.markerShow = 2;
        var.main.marker = short(1 + v % 6);
        var.main.markerSize = 6;
        var.main.lineStyle = 0;
        var.main.lineWidth = 1;
        var.main.lineColor = short(2 + v % 5);
        var.main.fillColor = short(2 + v % 5);
        var.main.fillPattern = short(1 + v % 3);
        var.xDrop.style = var.yDrop.style = 8;
    }
}

// The limits are fixed so that the build keeps the given range and the break stays inside it.
// Ticks divide the whole range by five and the part above the break by three: 0 to 26 with a break
// from 14 to 22 gives steps of 5.2 and 1.33.
void brokenY(PlotSettings &s, double min, double max, double from, double to)
{
    linear(s.axisOptions.y, min, max, (max - min) / 5);
    s.axisOptions.y.limits.setFixBoth();
    breakAt(s.axisOptions.y, from, to, (max - to) / 3, 20);
}

// Covers three variables because the summary and dot cases that use it plot three columns. Both
// halves of the Y bar are one standard deviation long.
void standardDeviations(PlotSettings &s)
{
    for (int v = 0; v < 3; ++v) {
        EBar &b = s.errorBars[v];
        b.yOn = true;
        b.y.upperType = b.y.lowerType = ErrOptions::StdDev;
        b.y.stdDevCount = 1;
        b.y.color = 1;
    }
}

QVector<Case> cases()
{
    return {
        {"histogram", PlotTypes::Histogram, {0, 1}, {}, [](PlotSettings &s) { s.addValues = true; }},
        {"box", PlotTypes::Box, {0, 1, 2}, {}, {}},
        {"box with overlaid values", PlotTypes::Box, {0, 1, 2}, {}, [](PlotSettings &s) { s.overlayMarkers = true; }},
        {"box broken Y", PlotTypes::Box, {0, 1, 2}, {}, [](PlotSettings &s) { brokenY(s, 0, 26, 14, 22); }},
        {"box log Y", PlotTypes::Box, {0, 1, 2}, {}, [](PlotSettings &s) { s.axisOptions.y.scale = Axis::Log10; }},
        {"percentile", PlotTypes::Percentile, {0, 1, 2}, {}, {}},
        {"summary column", PlotTypes::SummaryColumn, {0, 1, 3}, {}, standardDeviations},
        {"summary column broken Y", PlotTypes::SummaryColumn, {0, 1, 3}, {},
         [](PlotSettings &s) {
             standardDeviations(s);
             brokenY(s, -4, 14, 2, 6);
         }},
        {"summary column with overlaid values", PlotTypes::SummaryColumn, {0, 1, 3}, {},
         [](PlotSettings &s) { s.overlayMarkers = true; }},
        {"dot", PlotTypes::Dot, {0, 1, 2}, {}, [](PlotSettings &s) {
             GeneralPlotOptions &go = s.generalOptions;
             go.dotScatterOverlapping = go.dotScatterDuplicates = true;
             go.dotShowMean = go.dotShowMedian = true;
             go.dotOffset = 20;
             standardDeviations(s);
         }},
        {"dot broken Y", PlotTypes::Dot, {0, 1, 2}, {}, [](PlotSettings &s) {
             s.generalOptions.dotScatterDuplicates = true;
             s.generalOptions.dotDuplicatesAsLine = true;
             brokenY(s, 0, 26, 14, 22);
         }},
        {"probability normal", PlotTypes::Probability, {0, 1}, {},
         [](PlotSettings &s) { s.generalOptions.probabilityScale = 1; }},
        {"probability log Y", PlotTypes::Probability, {0, 2}, {}, [](PlotSettings &s) {
             s.generalOptions.probabilityScale = 0;
             s.axisOptions.y.scale = Axis::Log10;
         }},
        {"high low", PlotTypes::HighLow, {7, 0, 1, 2}, {}, [](PlotSettings &s) { s.variables[0].main.markerSize = 4; }},
        {"bubble diameter", PlotTypes::Bubble, {7, 0, 4}, {2}, [](PlotSettings &s) {
             s.generalOptions.maxBubbleSize = 40;
             s.generalOptions.bubbleSizeByArea = 0;
         }},
        {"bubble area", PlotTypes::Bubble, {7, 0, 4}, {2}, [](PlotSettings &s) {
             s.generalOptions.maxBubbleSize = 40;
             s.generalOptions.bubbleSizeByArea = 1;
         }},
        {"polar circle grid", PlotTypes::Polar, {5, 6}, {}, [](PlotSettings &s) {
             s.generalOptions.polarCircleGrid = 1;
             s.generalOptions.polarThetaR = 1;
         }},
        {"polar square grid", PlotTypes::Polar, {5, 6}, {}, [](PlotSettings &s) {
             s.generalOptions.polarCircleGrid = 0;
             s.generalOptions.polarThetaR = 1;
         }},
        {"fill", PlotTypes::Fill, {7, 6, 9, 0}, {}, {}},
        {"fill text X", PlotTypes::Fill, {8, 6, 9}, {}, [](PlotSettings &s) { s.variables[1].main.fillPattern = 22; }},
    };
}

} // namespace

class tst_DistributionPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }

    void pictures_data()
    {
        QTest::addColumn<int>("index");
        const QVector<Case> all = cases();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all.at(i).name)) << i;
    }

    void pictures()
    {
        QFETCH(int, index);
        // Copied, since cases() returns a temporary list. The index fits because pictures_data()
        // counts through the same list in the same order.
        const Case c = cases().at(index);
        Fixture f;
        auto plot = axisPlot(c.type, [&](PlotSettings &s) {
            styleVariables(s);
            if (c.setup)
                c.setup(s);
        });
        addGroup(plot->getPlotSelection(), f.sheet, c.columns, c.roles);
        MessageCatcher catcher;
        QVERIFY2(!plot->buildPlot(1, false, false, false, 0), qPrintable(catcher.texts.join('|')));
        // A new plot clears error bars and breaks; the setup comes back for a refresh.
        if (c.setup)
            c.setup(plot->getPlotSettings());
        QVERIFY2(!plot->buildPlot(0, false, false, false, 0), qPrintable(catcher.texts.join('|')));
        QCOMPARE(plot->lastBuilderFamily(), c.type);
        const DecodedPic pic = decodePic(plot->getPlotPic().bytes(), PlotPic::HeaderBytes);
        QVERIFY(pic.whole);
        QCOMPARE(pic.unbalancedGroups, 0);
        QVERIFY(plot->checkOrderList().isEmpty());
        const QImage image = render(*plot);
        const double k = 2;
        const QRectF axis = plot->getPlotSettings().getLoResAxis();
        // At 144 dpi a window unit is two pixels, hence k. Taking 8 pixels off each side keeps the
        // axis lines on the frame's edge out of the ink count, so an empty frame cannot pass for a
        // drawn plot.
        const QRect inner = QRectF(axis.topLeft() * k, axis.bottomRight() * k).adjusted(8, 8, -8, -8).toRect();
        QVERIFY2(inkCount(image, inner) > 500, qPrintable(c.name));
        keep(image, c.name);
    }

    // Fill areas of 1,000,000 rows are drawn whole: the first one down to
    // the axis bottom and the one stacked on it, whose outline holds twice
    // as many points as the polygon buffer, down to the first.
    void millionRowFill()
    {
        // The first curve is about one slow wave over all rows with some 175 small ripples on it,
        // and it stays between 1.5 and 6.5. The second variable adds a constant 2, so its band
        // reaches from y to y + 2.
        const int n = 1000000;
        QVector<double> x(n), y(n), top(n, 2.0);
        for (int i = 0; i < n; ++i) {
            x[i] = i;
            y[i] = 4 + 2 * std::sin(i * 6.0e-6) + 0.5 * std::sin(i * 1.1e-3);
        }
        Sheet sheet({x, y, top});
        auto plot = axisPlot(PlotTypes::Fill, [](PlotSettings &s) {
            styleVariables(s);
            for (int v = 0; v < 2; ++v) {
                s.variables[v].main.markerShow = 0;
                s.variables[v].main.fillPattern = 0;
            }
        });
        addGroup(plot->getPlotSelection(), sheet, {0, 1, 2});
        MessageCatcher catcher;
        QVERIFY2(!plot->buildPlot(1, false, false, false, 0), qPrintable(catcher.texts.join('|')));
        QVERIFY(!plot->getPlotPic().hasRecordingFailed());
        const QImage image = render(*plot);
        // Saved before the pixels are checked, so the picture is there to look at when the gap
        // count fails.
        keep(image, "fill 1000000 rows");
        const PlotSettings &s = plot->getPlotSettings();
        const QRectF port = s.dimensions.getHiResPort();
        const QRectF axis = s.getHiResAxis();
        // Image pixels per plot unit. The three helpers below share it: column and rowOf turn data
        // values into pixels, and dataX is the inverse of column.
        const double scale = image.width() / port.width();
        const ALimits &xl = s.axisOptions.x.limits, &yl = s.axisOptions.y.limits;
        const auto column = [&](double v) {
            return int((axis.left() - port.left() + (v - xl.min) / (xl.max - xl.min) * axis.width()) * scale);
        };
        const auto rowOf = [&](double v) {
            return int((axis.bottom() - port.top() - (v - yl.min) / (yl.max - yl.min) * axis.height()) * scale);
        };
        const auto dataX = [&](int px) {
            return xl.min + (px / scale - axis.left() + port.left()) / axis.width() * (xl.max - xl.min);
        };
        // The fill pattern leaves single pixels white: every 3 x 3 block
        // inside an area holds ink.
        const auto inked = [&](int px, int py) {
            for (int dx = 0; dx < 3; ++dx)
                for (int dy = 0; dy < 3; ++dy)
                    if (image.pixelColor(px + dx, py - dy) != QColor(Qt::white))
                        return true;
            return false;
        };
        int gaps = 0;
        // The blocks are three pixels wide and the step is three, so they cover the range without
        // holes between them. The margins keep them off the ends of the areas.
        for (int px = column(0) + 4; px < column(n - 1) - 6; px += 3) {
            const int i = std::clamp(int(std::lround(dataX(px + 1))), 0, n - 1);
            // The first probe starts six pixels above the axis bottom, clear of the axis line. The
            // second sits at y + 1, the middle of the stacked band, for the row under the block's
            // middle column.
            gaps += inked(px, rowOf(yl.min) - 6) ? 0 : 1;
            gaps += inked(px, rowOf(y[i] + 1)) ? 0 : 1;
        }
        QCOMPARE(gaps, 0);
    }
};

MP_TEST_MAIN(tst_DistributionPictures)
#include "tst_distributionpictures.moc"
