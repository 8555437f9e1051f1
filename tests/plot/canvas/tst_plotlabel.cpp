/*
 * Measures, draws, hits, resizes, restyles and stores plot labels. Most tests place a label on a
 * new plot at a low-resolution point, which is kept as a reference position and mapped into a
 * device frame when the label is measured or drawn. Frames are compared with ones derived from the
 * rich text alone, and drawings are judged by pixels of an image filled beforehand. The record
 * tests compare bytes and then damage them. Apart from a data window with a fit, made once and
 * reused, the tests share no state.
 */
#include "PlotFixtures.h"
#include "core/ColorIndexes.h"
#include "core/Geometry.h"
#include "data/window/DataWindow.h"
#include "plot/objects/PlotLabel.h"
#include "plot/settings/RecordBytes.h"
#include "support/MPTestMain.h"

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace
{

// A 12-point label at the low-resolution point given.
PlotLabel labelAt(const Plot &plot, const QPointF &low, const QString &text = QStringLiteral("Sample"), short kind = 0)
{
    PlotLabel label;
    label.init();
    // Makes sure there is a style run, since the next statement sets the size on run 0.
    label.label.checkForEmptyStyleList();
    label.label.getStyleRun(0).setPointSize(12);
    label.setText(text);
    label.kind = kind;
    label.position = plot.MapPtLowToRef(low);
    return label;
}

// The frame without outsets, measured as the rich-text label measures it.
QRectF bareFrame(const Plot &plot, const PlotLabel &label, const QRectF &frame, double scale)
{
    // Scales a copy, so the label under test keeps its own text scale. The result has no margins
    // and no symbol area, which the tests add by hand.
    MPLabel text = label.label;
    text.setTextScale(scale);
    return text.getFrame(plot.MapPtRefToLocal(label.position, frame), nullptr, label.justification);
}

// Compares the four edges, not position and size, so an error in the width cannot hide behind a
// matching left edge.
bool near(const QRectF &a, const QRectF &b, double tolerance = 1e-9)
{
    return qAbs(a.left() - b.left()) <= tolerance && qAbs(a.top() - b.top()) <= tolerance &&
           qAbs(a.right() - b.right()) <= tolerance && qAbs(a.bottom() - b.bottom()) <= tolerance;
}

QString describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool hasColour(const QImage &image, const QRect &area, const QColor &colour)
{
    // Clipping keeps pixelColor inside the image; an area wholly outside gives an empty rectangle,
    // and the loops then find nothing. The match is exact, so a blended edge pixel does not count
    // as the colour.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// Leftmost and rightmost ink columns.
QPair<int, int> inkSpan(const QImage &image)
{
    // A blank image keeps these start values and returns (width, -1). For 600 columns the span is
    // then -601, which fails a check for a minimum width.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// A default QDataStream writes big-endian, which the tests that patch single bytes of the record
// depend on.
QByteArray labelBytes(const PlotLabel &label)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    label.writeToStream(out, 0);
    return bytes;
}

} // namespace

class tst_PlotLabel : public QObject
{
    Q_OBJECT
private slots:
    void localFrameOutsets_data();
    void localFrameOutsets();
    void symbolAreaWidensTheFrame();
    void idOutsideTheVariablesDrawsTextAlone_data();
    void idOutsideTheVariablesDrawsTextAlone();
    void legendSymbols_data();
    void symbolPastTheIntRangeStaysLeftOfTheText();
    void legendSymbols();
    void hitTests_data();
    void hitTests();
    void markerHitsOnlyTheSymbolArea();
    void resizeScalesText_data();
    void resizeScalesText();
    void attributeModes_data();
    void attributeModes();
    void singleAttributes();
    void opaqueErasesItsFrame();
    void emptyOpaqueLabelErasesNothing();
    void rotatedFrame();
    void sizesFollowThePlotResolution();
    void recordRoundTrips();
    void recordCutsRefused();
    void recordRefusesOtherVersion();

private:
    // Created by the first legendSymbols row that wants a fit and reused by later ones, so its
    // column 1 receives a single RegInfo.
    DataWindow *fitWindow = nullptr;
};

void tst_PlotLabel::localFrameOutsets_data()
{
    QTest::addColumn<double>("resolution");
    QTest::addColumn<int>("kind");
    // Left, top, right and bottom outsets.
    QTest::addColumn<QRectF>("outset");
    // The QRectF holds four separate numbers here, not a rectangle. From 100 % to 200 %, kind 1
    // grows from 1 to 2 on each side, while kind 3 shrinks from 7 to 5 device units.
    QTest::newRow("0 at 100 %") << 72.0 << 0 << QRectF(0, 0, 1, 1);
    QTest::newRow("0 at 200 %") << 144.0 << 0 << QRectF(1, 1, 1, 1);
    QTest::newRow("0 at 300 %") << 216.0 << 0 << QRectF(1, 1, 2, 2);
    QTest::newRow("1 at 100 %") << 72.0 << 1 << QRectF(1, 1, 1, 1);
    QTest::newRow("1 at 200 %") << 144.0 << 1 << QRectF(2, 2, 2, 2);
    QTest::newRow("2") << 72.0 << 2 << QRectF(21, 21, 21, 21);
    QTest::newRow("3 at 100 %") << 72.0 << 3 << QRectF(7, 7, 7, 7);
    QTest::newRow("3 at 200 %") << 144.0 << 3 << QRectF(5, 5, 5, 5);
    QTest::newRow("4 bare") << 72.0 << 4 << QRectF(0, 0, 0, 0);
    QTest::newRow("5 bare") << 144.0 << 5 << QRectF(0, 0, 0, 0);
    // Scales of 100 / 72 and 300 / 72 are not whole numbers, which puts the rule of a whole text
    // width to the test.
    QTest::newRow("4 bare at 139 %") << 100.0 << 4 << QRectF(0, 0, 0, 0);
    QTest::newRow("4 bare at 417 %") << 300.0 << 4 << QRectF(0, 0, 0, 0);
    QTest::newRow("6 bare without a symbol") << 72.0 << 6 << QRectF(0, 0, 0, 0);
}

void tst_PlotLabel::localFrameOutsets()
{
    QFETCH(double, resolution);
    QFETCH(int, kind);
    QFETCH(QRectF, outset);
    const auto plot = makePlot(1, resolution);
    const PlotLabel label = labelAt(*plot, QPointF(200, 300));
    const double scale = resolution / 72;
    // The page grows with the resolution, so the point (200, 300) lands at (400, 600) at 144.
    const QRectF frame(0, 0, 600 * scale, 600 * scale);
    const QRectF base = bareFrame(*plot, label, frame, scale);
    // Width and height of the outset are the right and bottom amounts, so they are added as they
    // stand, while left and top are negated.
    const QRectF expected = base.adjusted(-outset.x(), -outset.y(), outset.width(), outset.height());
    const QRectF r = label.getBoundingRect(plot.get(), resolution, scale, frame, kind);
    QVERIFY2(near(r, expected), qPrintable(describe(r) + " " + describe(expected)));
    // Guards against a text measured as empty, for which the comparison above could agree without
    // meaning.
    QVERIFY(base.width() > 30 * scale);
    // The text's part of the frame is whole device units wide.
    if (kind >= 4) {
        // The margin taken off is one unit, or the scale where that is larger: 1 at 72, but about
        // 1.39 at a resolution of 100. What remains must be whole exactly, with no tolerance.
        const double text = r.width() - std::max(1.0, scale);
        QVERIFY2(text == std::round(text), qPrintable(describe(r)));
    }
}

void tst_PlotLabel::symbolAreaWidensTheFrame()
{
    const auto plot = makePlot(1);
    // Variable 3 is the one the label refers to through its labelId further down.
    plot->getPlotSettings().variables[3].main.markerSize = 40;
    PlotLabel label = labelAt(*plot, QPointF(200, 300), QStringLiteral("Entry"), PlotLabel::LegendKind);
    label.labelId = 3;
    const QRectF frame(0, 0, 600, 600);
    const QRectF base = bareFrame(*plot, label, frame, 1);
    LabelInfo info;
    label.label.measureLabel(nullptr, &info);
    // A 40-point marker reaches 11 above the middle of the text.
    const double t = 11 - info.height() / 2;
    // With a text 14 high, t is 11 - 7 = 4, and the frame grows by 5 upwards and 4 downwards. A
    // text of 22 or more would leave the marker without effect on the height, so the test insists
    // on a positive t.
    QVERIFY(t > 0);
    // The symbol area adds 38 on the left. The right edge stays where the bare text ends.
    const QRectF expected = base.adjusted(-38, -(1 + t), 0, t);
    QVERIFY2(near(label.getBoundingRect(plot.get(), 72, 1, frame, 4), expected, 1e-6),
             qPrintable(describe(label.getBoundingRect(plot.get(), 72, 1, frame, 4)) + describe(expected)));
    // Asks for the symbol area alone. It shares the left edge of the full frame and is 38 wide, so
    // it ends where the text begins.
    const QRectF symbol = label.getBoundingRect(plot.get(), 72, 1, frame, PlotLabel::SymbolFrame);
    QCOMPARE(symbol.left(), expected.left());
    QCOMPARE(symbol.width(), 38.0);
    // A negative id counts no marker height.
    label.labelId = -96;
    // An id of -96 stands for variable -96 + 99 = 3, the same one with the 40-point marker, and
    // yet the height stays that of the text.
    QVERIFY(near(label.getBoundingRect(plot.get(), 72, 1, frame, 4), base.adjusted(-38, -1, 0, 0), 1e-6));
}

// Negative ids are turned into a variable by adding 99, so -100 gives -1, just below the first
// variable. The two largest magnitudes would reach far outside the array if they were used as an
// index.
void tst_PlotLabel::idOutsideTheVariablesDrawsTextAlone_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("99") << 99;
    QTest::newRow("-100") << -100;
    QTest::newRow("32000") << 32000;
    QTest::newRow("-32768") << -32768;
}

void tst_PlotLabel::idOutsideTheVariablesDrawsTextAlone()
{
    QFETCH(int, id);
    const auto plot = makePlot(1);
    PlotLabel entry = labelAt(*plot, QPointF(200, 300), QStringLiteral("Entry"), PlotLabel::LegendKind);
    entry.labelId = short(id);
    PlotLabel plain = labelAt(*plot, QPointF(200, 300), QStringLiteral("Entry"));
    const QRectF frame(0, 0, 600, 600);
    // The plain label has kind 0 and no symbol, so equal frames show that no symbol area was added
    // for the entry.
    QCOMPARE(entry.getBoundingRect(plot.get(), 72, 1, frame, 0), plain.getBoundingRect(plot.get(), 72, 1, frame, 0));
    QImage a = whiteImage(600, 600), b = whiteImage(600, 600);
    {
        // The block ends both painters before the images are compared.
        QPainter p(&a);
        entry.draw(&p, plot.get(), 72, 1, frame, 0, false, 1);
        QPainter q(&b);
        plain.draw(&q, plot.get(), 72, 1, frame, 0, false, 1);
    }
    QCOMPARE(a, b);
    // Two blank images would be equal as well, so some ink has to be there.
    QVERIFY(inkCount(a, a.rect()) > 0);
}

// Each row sets the variable's line, marker and fill and lists what may appear; whatever is not
// listed must be absent. With a line style of 8, for example, the variable's line is gone, and
// adding a fit puts the fit's line in its place.
void tst_PlotLabel::legendSymbols_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("lineStyle");
    QTest::addColumn<int>("markerShow");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("fillPattern");
    QTest::addColumn<bool>("fit");
    // What shows: "line" the variable's line, "fit" the fit's line, "marker", "swatch".
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("line plot") << 1 << 1 << 0 << 0 << 1 << 1 << 9 << false << QStringList{"line", "marker"};
    QTest::newRow("line plot without markers") << 1 << 1 << 0 << 0 << 0 << 1 << 9 << false << QStringList{"line"};
    QTest::newRow("line plot, no line") << 1 << 1 << 0 << 8 << 1 << 1 << 9 << false << QStringList{"marker"};
    QTest::newRow("line plot, no line, a fit")
        << 1 << 1 << 0 << 8 << 1 << 1 << 9 << true << QStringList{"fit", "marker"};
    QTest::newRow("scatter without a fit") << 2 << 1 << 0 << 0 << 0 << 1 << 9 << false << QStringList{"marker"};
    QTest::newRow("scatter with a fit") << 2 << 1 << 0 << 0 << 0 << 1 << 9 << true << QStringList{"fit", "marker"};
    QTest::newRow("step plot never a marker") << 20 << 1 << 0 << 0 << 2 << 1 << 9 << false << QStringList{"line"};
    QTest::newRow("bar marker is a swatch") << 1 << 1 << 0 << 0 << 1 << 21 << 9 << false
                                            << QStringList{"line", "swatch"};
    // The id -5 addresses variable -5 + 99 = 94. On the same plot type 10, id 0 gives a line
    // instead, as the last row shows.
    QTest::newRow("negative id, fill of id + 99") << 10 << 1 << -5 << 0 << 1 << 1 << 9 << false
                                                  << QStringList{"swatch"};
    QTest::newRow("negative id without fill") << 1 << 1 << -5 << 0 << 1 << 1 << 23 << false
                                              << QStringList{"line", "marker"};
    // An equation shows the fit's line although fit is false in this row; its kind alone decides
    // that.
    QTest::newRow("equation") << 1 << 4 << 0 << 0 << 1 << 1 << 9 << false << QStringList{"fit"};
    QTest::newRow("bubble legend, line only with a fit")
        << 29 << 1 << 0 << 0 << 0 << 1 << 9 << false << QStringList{"marker"};
    QTest::newRow("bubble main entry is a bubble")
        << 29 << 1 << -5 << 0 << 0 << 1 << 9 << false << QStringList{"marker"};
    QTest::newRow("column plot") << 10 << 1 << 0 << 0 << 0 << 1 << 9 << false << QStringList{"line"};
}

// Builds the variable from the row, draws a label without text, and probes three small areas
// around the symbol's centre, each placed so that one part of the symbol cannot be taken for
// another.
void tst_PlotLabel::legendSymbols()
{
    QFETCH(int, plotType);
    QFETCH(int, kind);
    QFETCH(int, id);
    QFETCH(int, lineStyle);
    QFETCH(int, markerShow);
    QFETCH(int, marker);
    QFETCH(int, fillPattern);
    QFETCH(bool, fit);
    QFETCH(QStringList, shown);
    const auto plot = makePlot(plotType);
    if (fit) {
        if (!fitWindow) {
            fitWindow = MPApplication::instance()->createNewDataWindow(3, 10, false, false);
            QVERIFY(fitWindow);
            // The fit is attached to column 1, the same column the selection below names as its
            // second.
            fitWindow->getCurveFitList(1).append(RegInfo());
        }
        PlotSelection &s = plot->getPlotSelection();
        s.m_numGroups = 1;
        s.m_dataWindowId[0] = fitWindow->getWindowId();
        s.m_numColumns[0] = 2;
        s.m_columns[0][0] = 0;
        s.m_columns[0][1] = 1;
        // Confirms that the plot finds the fit for variable 0 before anything is drawn; otherwise
        // a missing fit line could come from the setup.
        QVERIFY(plot->varCurveFitHere(0));
    }
    PlotSettings &settings = plot->getPlotSettings();
    settings.generalOptions.drawColumnFrame = false;
    // Settings go to the variable the label will look up: index 94 for id -5, and the id itself
    // when it is not negative.
    const int v = id < 0 ? id + 99 : id;
    VariableSettings &var = settings.variables[v];
    var.main.lineStyle = short(lineStyle);
    var.main.markerShow = short(markerShow);
    var.main.marker = short(marker);
    var.main.markerSize = 16;
    var.main.fillPattern = short(fillPattern);
    var.main.lineColor = 1;
    var.main.fillColor = 2;
    var.fit.lineStyle = 0;
    var.fit.lineColor = 4;
    const QColor lineColour = getColor(plot->getColorTable(), 1, MP::BlackColor);
    const QColor fillColour = getColor(plot->getColorTable(), 2, MP::BlackColor);
    const QColor fitColour = getColor(plot->getColorTable(), 4, MP::BlackColor);
    // The parts are told apart by colour alone, so the three palette entries must differ.
    QVERIFY(lineColour != fillColour && lineColour != fitColour && fillColour != fitColour);

    // The text is empty so that no glyph can put ink into the probed areas.
    PlotLabel label = labelAt(*plot, QPointF(300, 300), QString(), short(kind));
    label.labelId = short(id);
    QImage image = whiteImage(600, 600);
    {
        QPainter p(&image);
        label.draw(&p, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 0, false, 1);
    }
    LabelInfo info;
    label.label.getLabelFontInfo(nullptr, &info);
    // The symbol's centre lies 20 left of the label's point and above the baseline. With an ascent
    // of 11 the shift is 11 / 2 - 1 = 4.5, rounded to 5, which gives (280, 295).
    const QPoint c(300 - 20, 300 - qRound(info.ascent / 2 - 1));
    // Spans columns -16 to -9 from the centre, left of the marker area, so ink found here belongs
    // to a line.
    const QRect lineArea(c.x() - 16, c.y() - 1, 8, 3);
    // Covers rows -6 to -3, above the line's rows of -1 to 1, so a line through the centre is not
    // mistaken for a marker.
    const QRect markerArea(c.x() - 6, c.y() - 6, 13, 4);
    QCOMPARE(hasColour(image, lineArea, lineColour), shown.contains("line"));
    QCOMPARE(hasColour(image, lineArea, fitColour), shown.contains("fit"));
    QCOMPARE(hasColour(image, markerArea, lineColour), shown.contains("marker"));
    // The pixel lies below the line and inside the symbol. It has to show the fill colour exactly
    // when a swatch is expected.
    QCOMPARE(image.pixelColor(c + QPoint(2, 3)) == fillColour, shown.contains("swatch"));
}

// At a resolution whose symbol offsets pass the int range (a copy at the
// largest sizes), the sample is placed billions of pixels left of the text:
// none of it may wrap round onto the page. Summed as ints, the offsets
// overflowed (the sanitized build stops there).
void tst_PlotLabel::symbolPastTheIntRangeStaysLeftOfTheText()
{
    const auto plot = makePlot(1);
    VariableSettings &var = plot->getPlotSettings().variables[0];
    var.main.lineStyle = 0;
    var.main.markerShow = 1;
    // Marker 21 is the one the legend table shows as a swatch; together with the line, both parts
    // of the sample are drawn at the huge offset.
    var.main.marker = 21;
    var.main.lineColor = 1;
    const QColor lineColour = getColor(plot->getColorTable(), 1, MP::BlackColor);
    PlotLabel label = labelAt(*plot, QPointF(300, 300), QString(), 1);
    label.labelId = 0;
    QImage image = whiteImage(600, 600);
    {
        QPainter p(&image);
        // The offset of 20 units at 72 becomes 20 * 1e10 / 72, about 2.8 billion, beyond the int
        // limit of 2147483647. The scale stays 1, so the page itself remains 600 wide.
        label.draw(&p, plot.get(), 1e10, 1, QRectF(0, 0, 600, 600), 0, false, 1);
    }
    // The whole image is searched, because a wrapped coordinate could land anywhere on it.
    QVERIFY(!hasColour(image, image.rect(), lineColour));
}

// Corners count clockwise from 0 at the top left, and -1 means none. A point 3 outside the top
// right still meets the corner at 72 but misses it at 144, where 3 low-resolution units are 6 on
// the device.
void tst_PlotLabel::hitTests_data()
{
    QTest::addColumn<double>("resolution");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("inLabel");
    QTest::addColumn<int>("corner");
    QTest::newRow("inside") << 72.0 << "centre" << true << -1;
    QTest::newRow("outside") << 72.0 << "far" << false << -1;
    QTest::newRow("top-left") << 72.0 << "top-left" << true << 0;
    QTest::newRow("top-right, outside by 3") << 72.0 << "top-right-out3" << false << 1;
    QTest::newRow("bottom-right") << 72.0 << "bottom-right" << true << 2;
    QTest::newRow("bottom-left") << 72.0 << "bottom-left" << true << 3;
    QTest::newRow("200 % corner") << 144.0 << "top-left" << true << 0;
    QTest::newRow("200 % squares of 4") << 144.0 << "top-right-out3" << false << -1;
}

void tst_PlotLabel::hitTests()
{
    QFETCH(double, resolution);
    QFETCH(QString, where);
    QFETCH(bool, inLabel);
    QFETCH(int, corner);
    const auto plot = makePlot(1, resolution);
    const PlotLabel label = labelAt(*plot, QPointF(200, 300));
    // The frame is mapped back to low resolution because ptInLabel and ptInCorner take their
    // points there, whatever the plot's resolution.
    const QRectF f = plot->MapRectScreenToLow(
        label.getBoundingRect(plot.get(), resolution, resolution / 72, plot->getScreenPort(), 0));
    // At 144 an unmapped frame would be twice as wide as the text at 100 %, so this catches points
    // built in the wrong units.
    QVERIFY(qAbs(f.width() - bareFrame(*plot, label, QRectF(0, 0, 600, 600), 1).width()) < 2);
    QPointF point;
    if (where == QLatin1String("centre"))
        point = f.center();
    else if (where == QLatin1String("far"))
        point = f.bottomRight() + QPointF(20, 20);
    else if (where == QLatin1String("top-left"))
        point = f.topLeft() + QPointF(0.5, 0.5);
    else if (where == QLatin1String("top-right-out3"))
        point = QPointF(f.right() + 3, f.top() - 3);
    else if (where == QLatin1String("bottom-right"))
        point = f.bottomRight() - QPointF(0.5, 0.5);
    else
        point = QPointF(f.left() + 0.5, f.bottom() - 0.5);
    QCOMPARE(label.ptInLabel(plot.get(), point), inLabel);
    // A corner can be hit while the label is not, as 3 units outside at 72, so the two answers are
    // checked separately.
    QCOMPARE(label.ptInCorner(plot.get(), point, 0), corner);
}

void tst_PlotLabel::markerHitsOnlyTheSymbolArea()
{
    const auto plot = makePlot(1);
    PlotLabel entry = labelAt(*plot, QPointF(300, 300), QStringLiteral("Entry"), PlotLabel::LegendKind);
    // Uses the same distance of 20 to the left as the symbol's centre in legendSymbols; the second
    // point lies 10 to the right, in the text.
    const QPointF onSymbol(300 - 20, 296);
    const QPointF onText(310, 296);
    QVERIFY(entry.ptInMarker(plot.get(), onSymbol));
    QVERIFY(!entry.ptInMarker(plot.get(), onText));
    QVERIFY(entry.ptInLabel(plot.get(), onSymbol));
    entry.kind = PlotLabel::Y2LegendKind;
    QVERIFY(entry.ptInMarker(plot.get(), onSymbol));
    // An equation draws a line sample too, but its symbol area does not count as a marker to be
    // hit.
    entry.kind = PlotLabel::EquationKind;
    QVERIFY(!entry.ptInMarker(plot.get(), onSymbol));
}

// The factor is the mean of the width and height ratios: (300 / 100 + 100 / 100) / 2 = 2 turns 10
// into 20. With a width of 0 taken as 1, (20 / 1 + 1) / 2 = 10.5 gives 105.
void tst_PlotLabel::resizeScalesText_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QRectF>("oldFrame");
    QTest::addColumn<QRectF>("newFrame");
    QTest::addColumn<int>("expected");
    QTest::newRow("halved") << 10 << QRectF(0, 0, 100, 100) << QRectF(0, 0, 50, 50) << 5;
    QTest::newRow("mean of the ratios") << 10 << QRectF(0, 0, 100, 100) << QRectF(0, 0, 300, 100) << 20;
    QTest::newRow("width of 0 counts as 1") << 10 << QRectF(0, 0, 0, 100) << QRectF(0, 0, 20, 100) << 105;
    QTest::newRow("never below 1") << 10 << QRectF(0, 0, 100, 100) << QRectF(0, 0, 1, 1) << 1;
    QTest::newRow("never beyond the largest size")
        << 1000 << QRectF(0, 0, 1e-3, 1e-3) << QRectF(0, 0, 1e6, 1e6) << int(PlotLabel::MaxPointSize);
}

void tst_PlotLabel::resizeScalesText()
{
    QFETCH(int, size);
    QFETCH(QRectF, oldFrame);
    QFETCH(QRectF, newFrame);
    QFETCH(int, expected);
    const auto plot = makePlot(1);
    PlotLabel label = labelAt(*plot, QPointF(50, 50));
    // A second run shows that resizing scales each run and not just the first.
    label.label.addTextRun(QStringLiteral(" more"), label.label.getStyleRun(0));
    for (MPStyleRun &run : label.label.styleRuns)
        run.setPointSize(size);
    label.resize(plot.get(), oldFrame, newFrame);
    for (const MPStyleRun &run : label.label.styleRuns)
        QCOMPARE(run.getPointSize(), expected);
    // A width of 0 gives MapPoint nothing to divide by, so the position is checked for the other
    // rows alone.
    if (oldFrame.width() > 0) {
        const QPointF moved = MapPoint(QPointF(50, 50), oldFrame, newFrame);
        const QPointF low = plot->MapPtRefToLow(label.position);
        // The tolerance grows with the value: in the largest row, 50 moves to 50 / 1e-3 * 1e6 =
        // 5e10, where an absolute 1e-6 is finer than a double can hold.
        QVERIFY(qAbs(low.x() - moved.x()) < 1e-6 * std::max(1.0, qAbs(moved.x())));
    }
}

// Family, size, style and opacity are taken over in each of these modes; the mode decides about
// colour, rotation and justification.
void tst_PlotLabel::attributeModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<bool>("rotation");
    QTest::addColumn<bool>("justification");
    QTest::newRow("0 colour") << 0 << true << false << false;
    QTest::newRow("1 rotation and justification") << 1 << false << true << true;
    QTest::newRow("2 all three") << 2 << true << true << true;
    QTest::newRow("3 colour and rotation") << 3 << true << true << false;
    QTest::newRow("4 rotation") << 4 << false << true << false;
    QTest::newRow("5 nothing more") << 5 << false << false << false;
}

void tst_PlotLabel::attributeModes()
{
    QFETCH(int, mode);
    QFETCH(bool, colour);
    QFETCH(bool, rotation);
    QFETCH(bool, justification);
    const auto plot = makePlot(1);
    PlotLabel label = labelAt(*plot, QPointF(50, 50));
    // Gives the label two runs, so that the later count of 1 shows they were merged into one.
    label.label.addTextRun(QStringLiteral(" two"), label.label.getStyleRun(0));
    label.kind = 3;
    LAttributes a;
    a.family = QStringLiteral("DejaVu Serif");
    a.size = 17;
    a.style = LAttributes::Bold | LAttributes::Underline;
    a.color = 5;
    a.rotation = 2;
    a.justification = 1;
    a.kind = 8;
    a.opaque = true;
    label.setLabelAttributes(a, mode);
    QCOMPARE(label.label.getRunCount(), 1);
    const LAttributes read = label.getLabelAttributes();
    QCOMPARE(read.family, a.family);
    QCOMPARE(read.size, short(17));
    QCOMPARE(read.style, short(LAttributes::Bold | LAttributes::Underline));
    QVERIFY(read.opaque);
    // The kind stays at 3 although the attributes carry 8: no mode here changes what the label is.
    QCOMPARE(read.kind, short(3));
    // Compares two truths, so a row with false requires that the new value was not taken over.
    // This works because the label starts with values other than those in a.
    QCOMPARE(read.color == 5, colour);
    QCOMPARE(read.rotation == 2, rotation);
    QCOMPARE(read.justification == 1, justification);
}

void tst_PlotLabel::singleAttributes()
{
    const auto plot = makePlot(1);
    PlotLabel label = labelAt(*plot, QPointF(50, 50));
    label.label.addTextRun(QStringLiteral(" two"), label.label.getStyleRun(0));
    LAttributes a;
    // Size and colour are deliberately out of range: 0 must come back as 1, and 300 as 71.
    a.size = 0;
    a.color = 300;
    a.style = LAttributes::Italic | LAttributes::StrikeOut;
    label.setAttributeValue(4, a);
    label.setAttributeValue(6, a);
    label.setAttributeValue(5, a);
    label.setAttributeValue(9, a);
    // Both runs are checked, as a single attribute has to reach the whole text without merging its
    // runs.
    for (const MPStyleRun &run : label.label.styleRuns) {
        QCOMPARE(run.getPointSize(), 1);
        QCOMPARE(run.getColor(), short(71));
        QVERIFY(run.isItalic() && run.isStrikeout() && !run.isBold());
    }
    QCOMPARE(label.rotation, short(0));
}

void tst_PlotLabel::opaqueErasesItsFrame()
{
    const auto plot = makePlot(1);
    plot->getPlotSettings().generalOptions.backgroundColor = 5;
    const QColor back = plot->getPlotBackColor();
    // The background must differ from the black fill and from white, or erasing could not be told
    // from leaving the pixels alone.
    QVERIFY(back != Qt::black && back != Qt::white);
    PlotLabel label = labelAt(*plot, QPointF(200, 300), QStringLiteral("Opaque"));
    label.opaque = true;
    const QRectF frame(0, 0, 600, 600);
    const QRect f = label.getLocalFrame(nullptr, plot.get(), 72, 1, frame, 0).toAlignedRect();
    QImage image = whiteImage(600, 600);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        label.draw(&p, plot.get(), 72, 1, frame, 0, false, 1);
    }
    // One pixel inside the corner is erased and two pixels outside remain black, which bounds the
    // erased area to the frame.
    QCOMPARE(image.pixelColor(f.topLeft() + QPoint(1, 1)), back);
    QCOMPARE(image.pixelColor(f.topLeft() - QPoint(2, 2)), QColor(Qt::black));
    // The same drawing without the flag leaves the corner black, so the colour found before came
    // from the erasing.
    label.opaque = false;
    image.fill(Qt::black);
    {
        QPainter p(&image);
        label.draw(&p, plot.get(), 72, 1, frame, 0, false, 1);
    }
    QCOMPARE(image.pixelColor(f.topLeft() + QPoint(1, 1)), QColor(Qt::black));
}

void tst_PlotLabel::emptyOpaqueLabelErasesNothing()
{
    const auto plot = makePlot(1);
    PlotLabel label = labelAt(*plot, QPointF(200, 300), QString());
    label.opaque = true;
    QImage image = whiteImage(600, 600);
    image.fill(Qt::black);
    const QImage before = image;
    {
        QPainter p(&image);
        label.draw(&p, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 0, true, 0);
    }
    QCOMPARE(image, before);
    {
        // Passing 1 in place of 0 draws something even for an empty label. It shows that the
        // unchanged image before was no accident of the setup.
        QPainter p(&image);
        label.draw(&p, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 1, true, 0);
    }
    QVERIFY(image != before);
}

// A quarter turn must exchange width and height exactly, apart from rounding, and must turn about
// the label's point.
void tst_PlotLabel::rotatedFrame()
{
    const auto plot = makePlot(1);
    PlotLabel label = labelAt(*plot, QPointF(300, 300), QStringLiteral("Rotated text"));
    const QRectF frame(0, 0, 600, 600);
    const QRectF flat = label.getBoundingRect(plot.get(), 72, 1, frame, 4);
    label.rotation = 1;
    const QRectF turned = label.getBoundingRect(plot.get(), 72, 1, frame, 4);
    QVERIFY(qAbs(turned.width() - flat.height()) < 1e-6);
    QVERIFY(qAbs(turned.height() - flat.width()) < 1e-6);
    // Turned by -90 degrees about its point, the text rises from it.
    QVERIFY(turned.bottom() <= 300 + flat.height());
    // For a text 70 wide and 15 high the top must lie above 300 - 70 + 15 = 245, so the text
    // extends upwards by about its own width.
    QVERIFY(turned.top() < 300 - flat.width() + flat.height());
}

// Measures one label on a 72-dpi image, a 96-dpi image and a 300-dpi printer. The resolution
// handed over, not the device's own, must set the size.
void tst_PlotLabel::sizesFollowThePlotResolution()
{
    const auto plot = makePlot(1);
    PlotLabel label = labelAt(*plot, QPointF(100, 100), QStringLiteral("Hamburgefonts"));
    QFont font = label.label.getStyleRun(0).getFont();
    // 12 points at 72 dots per inch: what the plot's page assumes.
    const QImage reference = whiteImage(10, 10, 72);
    const double expected = QFontMetricsF(MPLabel::displayFont(font), &reference).horizontalAdvance(
        QStringLiteral("Hamburgefonts"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("label.pdf")));
    printer.setResolution(300);

    QImage screen96 = whiteImage(600, 600, 96);
    QImage screen72 = whiteImage(600, 600, 72);
    // Without a real difference between the two images the comparison below would pass trivially.
    QVERIFY(screen96.logicalDpiY() == 96);
    QRectF frame96, frame72, framePrinter;
    {
        QPainter p(&screen96);
        // Hands over 72 although the device reports 96. If the device's value were used, 12 points
        // would become 12 * 96 / 72 = 16 pixels, a third too wide.
        frame96 = label.getLocalFrame(&p, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 4);
        label.draw(&p, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 0, false, 1);
    }
    {
        QPainter p(&screen72);
        frame72 = label.getLocalFrame(&p, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 4);
        label.draw(&p, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 0, false, 1);
    }
    {
        QPainter p(&printer);
        // The 300 requested above must really be in force, since the factor k and the page size
        // are computed from it.
        QCOMPARE(p.device()->logicalDpiY(), 300);
        const double k = 300.0 / 72;
        framePrinter = label.getLocalFrame(&p, plot.get(), 300, k, QRectF(0, 0, 600 * k, 600 * k), 4);
    }
    // The frame is the text's width and the margin of one unit.
    QVERIFY2(qAbs(frame72.width() - 1 - expected) < 1.5, qPrintable(describe(frame72)));
    QVERIFY2(qAbs(frame96.width() - frame72.width()) < 1.5, qPrintable(describe(frame96) + describe(frame72)));
    // Dividing by 300 / 72 brings the printer's frame back to units of 72 per inch before it is
    // compared.
    QVERIFY2(qAbs(framePrinter.width() / (300.0 / 72) - frame72.width()) < 1.5, qPrintable(describe(framePrinter)));
    QVERIFY(qAbs(frame96.height() - frame72.height()) < 1.5);
    // The ink of the drawn text spans the same width on both images.
    const auto span96 = inkSpan(screen96);
    const auto span72 = inkSpan(screen72);
    QVERIFY2(qAbs((span96.second - span96.first) - (span72.second - span72.first)) <= 2,
             qPrintable(QStringLiteral("%1..%2 against %3..%4")
                            .arg(span96.first)
                            .arg(span96.second)
                            .arg(span72.first)
                            .arg(span72.second)));
    // The ink may fall short of the advance width by up to 4, since glyphs have blank space at
    // their sides. A blank image fails here too.
    QVERIFY(span72.second - span72.first > expected - 4);
}

void tst_PlotLabel::recordRoundTrips()
{
    const auto plot = makePlot(1);
    PlotLabel label = labelAt(*plot, QPointF(120.5, 80.25), QStringLiteral("Fit"), PlotLabel::EquationKind);
    // A second run with its own font makes the text part of the record carry more than one style.
    label.label.addTextRun(QStringLiteral(" = 2x"), MPStyleRun(QFont(QStringLiteral("DejaVu Sans"), 9), 3, 3));
    label.rotation = 3;
    label.justification = 2;
    label.labelId = -7;
    label.bubbleSize = 12;
    label.opaque = true;
    label.flags = 0;
    const QByteArray bytes = labelBytes(label);
    QByteArray head;
    {
        QDataStream out(&head, QIODevice::WriteOnly);
        // Spells out the head field by field: 4 bytes, seven 16-bit numbers, two doubles for the
        // position and one byte for the flag, 35 in all. A change in order or width breaks the
        // comparison even if reading and writing still agree with each other.
        out << qint32(0xF0000015) << qint16(1) << qint16(0) << qint16(3) << qint16(2) << qint16(4) << qint16(-7)
            << qint16(12) << label.position << true;
    }
    QCOMPARE(bytes.left(head.size()), head);
    QCOMPARE(bytes.mid(head.size()), RecordBytes::written(label.label));
    PlotLabel read;
    QDataStream in(bytes);
    read.readFromStream(in);
    // Reading must use up exactly what was written, as surplus bytes would be taken for the start
    // of the next record.
    QVERIFY(in.atEnd());
    QCOMPARE(read, label);
    // Writing the label again catches a field that the comparison of labels might leave out.
    QCOMPARE(labelBytes(read), bytes);
}

void tst_PlotLabel::recordCutsRefused()
{
    const auto plot = makePlot(1);
    PlotLabel label = labelAt(*plot, QPointF(10, 20), QStringLiteral("Cut me"), 1);
    label.label.addTextRun(QStringLiteral(" twice"), MPStyleRun(QFont(QStringLiteral("DejaVu Sans"), 9), 3, 3));
    const QByteArray bytes = labelBytes(label);
    // Cuts the record at each length from 0 to one byte short of complete, so every field is
    // broken off at least once. Each cut must report an error and not yield a half-filled label in
    // silence.
    for (int n = 0; n < bytes.size(); ++n) {
        PlotLabel read;
        QVERIFY2(RecordBytes::readError(bytes.left(n), read) != 0, qPrintable(QString::number(n)));
    }
}

void tst_PlotLabel::recordRefusesOtherVersion()
{
    QByteArray bytes = labelBytes(PlotLabel());
    // Byte 5 is the low half of the 16-bit number after the 4-byte head, so this turns its 1 into
    // a 2 and must give error 10.
    bytes[5] = 2;
    PlotLabel read;
    QCOMPARE(RecordBytes::readError(bytes, read), 10);
    // Byte 3 ends the head and goes from 0x15 to 0x16. Byte 5 is still altered, so getting 9
    // instead of 10 shows that the head is checked first.
    bytes[3] = 0x16;
    QCOMPARE(RecordBytes::readError(bytes, read), 9);
}

MP_TEST_MAIN(tst_PlotLabel)
#include "tst_plotlabel.moc"
