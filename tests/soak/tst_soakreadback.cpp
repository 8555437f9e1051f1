// The walk's comparison of a PDF or SVG export, drawn by its standard
// reader, with the plot's own drawing: it holds for the export of the plot
// itself and for an object moved within its reach of two points, and fails
// for a plot with an object moved farther or missing.

#include "LayoutPages.h"
#include "core/ColorIndexes.h"
#include "core/DashPatterns.h"
#include "core/ImageSettings.h"
#include "data/window/DataWindow.h"
#include "docfiles/ImageExport.h"
#include "docfiles/LayoutFile.h"
#include "docfiles/PlotFile.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/ATics.h"
#include "plot/settings/Axis.h"
#include "plot/settings/AxisOptions.h"
#include "plot/settings/PlotTypes.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/LayoutObject.h"
#include "plot/objects/TableObject.h"
#include "plot/windows/LayoutRecords.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptFile.h"
#include "plotscript/PlotScriptWindow.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/WindowLookup.h"
#include "support/InkBounds.h"
#include "support/MPTestMain.h"
#include "support/VectorPictures.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

// A hidden data window of two double columns, x and y, of the values given.
struct Columns {
    DataWindow *window;
    Columns(int rows, const std::function<double(int column, int row)> &value)
        : window(app()->createNewDataWindow(2, rows, false, false))
    {
        for (int c = 0; c < 2; ++c) {
            window->changeDataType(c, MP::DoubleType, false);
            AbstractDataColumn *column = window->getColumn(c).data();
            for (int r = 0; r < rows; ++r) {
                column->setDataValue(r, value(c, r));
                column->setFillBit(r);
            }
        }
    }
    ~Columns()
    {
        window->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Columns(const Columns &) = delete;
    Columns &operator=(const Columns &) = delete;
    int rows() const { return window->getColumn(0)->getColumnSize(); }
};

// One sine period in 200 rows.
struct SineData : Columns {
    SineData() : Columns(200, [](int c, int r) { return c == 0 ? r : std::sin(r * 0.0314); }) {}
};

// The plot's one group: both columns of the data, all its rows.
void plotColumns(Plot *plot, const Columns &data)
{
    PlotSelection &sel = plot->getPlotSelection();
    sel.m_numGroups = 1;
    sel.m_dataWindowId[0] = sel.m_winRef[0] = GetIdFromDataWindow(data.window);
    sel.m_numColumns[0] = 2;
    sel.m_columns[0][0] = 0;
    sel.m_columns[0][1] = 1;
    sel.m_startRow[0] = 0;
    sel.m_endRow[0] = data.rows() - 1;
}

// A line plot of the data, titled by it, with axes, tick labels, a legend
// and a filled box at the rectangle given in points; none when it is empty.
struct SinePlot {
    PlotWindow *window;
    SinePlot(const SineData &data, const QRectF &box, int pattern = 1, short colour = 7)
        : window(app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 1, false, false))
    {
        installPlotRebuild();
        Plot *plot = window->getPlot();
        plotColumns(plot, data);
        plot->buildPlot(1, false, false, false, 0);
        if (!box.isEmpty()) {
            window->setNoUndo(true);
            Attributes black;
            black.fillPattern = short(pattern);
            black.foreColor = colour;
            black.backColor = pattern == 1 ? colour : 0;
            window->buildAddObject(PlotObject(new BoxObject(plot->MapRectLowToRef(box), black)), 1, -1, false, false);
            plot->recalcAllGroups(1);
            window->setNoUndo(false);
        }
    }
    ~SinePlot()
    {
        window->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QImage drawn(ImageSettings settings) const
    {
        settings.isTransparent = false;
        QImage image;
        return window->getPlot()->exportPlotImage(settings, image) == 0 ? image : QImage();
    }
    SinePlot(const SinePlot &) = delete;
    SinePlot &operator=(const SinePlot &) = delete;
};

const QRectF Box(120, 160, 60, 30);

// Dotted grid lines at every tick of both axes, a hundred across and forty
// down: each line two points or less from the next.
void denseDottedGrid(Plot *plot)
{
    PlotSettings &settings = plot->getPlotSettings();
    const auto gridded = [](Axis &axis, double min, double max, int intervals) {
        axis.scale = Axis::Linear;
        axis.limits.clearOptions();
        axis.limits.setFixBoth();
        axis.limits.min = min;
        axis.limits.max = max;
        axis.majorTics.spacingMethod = ATics::FixedCount;
        axis.majorTics.intervalCount = intervals / 5;
        axis.minorTics.spacingMethod = ATics::FixedCount;
        axis.minorTics.intervalCount = 5;
        axis.majorTics.gridKind = axis.minorTics.gridKind = ATics::GrayGrid;
    };
    gridded(settings.axisOptions.x, 0, 200, 100);
    gridded(settings.axisOptions.y, -1, 1, 40);
    plot->buildPlot(1, false, false, false, 0);
}

// The gray (dashed) grid lines of both axes at their widest, ten points.
void wideDashedGrid(Plot *plot)
{
    PlotSettings &settings = plot->getPlotSettings();
    settings.axisOptions.gridThickness = 1000;
    settings.axisOptions.x.majorTics.gridKind = settings.axisOptions.y.majorTics.gridKind = ATics::GrayGrid;
    plot->buildPlot(1, false, false, false, 0);
}

// The grid a pasted picture is drawn with.
enum PictureGrid { PlainGrid, DenseDottedGrid, WideDashedGrid };

// A pie of four slices (1, 2, 3 and 4) in a hidden plot window, each slice
// filled with the variable pattern given, framed in the slices' line colour
// or outlined in their own fill.
struct FourSlices {
    const Columns data{4, [](int, int r) { return r + 1; }};
    PlotWindow *window;
    FourSlices(int pattern, bool framed)
        : window(app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), PlotTypes::Pie, false, false))
    {
        installPlotRebuild();
        Plot *plot = window->getPlot();
        plotColumns(plot, data);
        PlotSettings &settings = plot->getPlotSettings();
        for (VariableSettings &v : settings.variables) {
            v.main.fillPattern = short(pattern);
            v.main.fillColor = 4;
            v.main.lineColor = 7;
        }
        settings.generalOptions.drawPieFrame = framed;
        plot->buildPlot(1, false, false, false, 0);
    }
    ~FourSlices()
    {
        window->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FourSlices(const FourSlices &) = delete;
    FourSlices &operator=(const FourSlices &) = delete;
};

// What a layout test changes in the page read back.
enum ReadChange { NoChange, FirstBoxMoved, BoxAdded, FirstBoxFollowsB, SecondBoxFollowsB };

// The one layout window, opened when there is none.
LayoutWindow *layoutWindow()
{
    if (!GetLayoutWindow())
        app()->createNewLayoutWin(false);
    return GetLayoutWindow();
}

// The export settings at the percentage given, on white; with a frame (in
// hundredths of an inch), the page squeezed into it without white space.
ImageSettings pageSettings(int percent, const QSizeF &frame)
{
    ImageSettings settings;
    settings.scalePercent = percent;
    settings.isTransparent = false;
    if (!frame.isEmpty()) {
        settings.sameAsPlotWindow = false;
        settings.useFrameSize = true;
        settings.frameSize = frame;
        settings.minimizeWhiteSpace = true;
    }
    return settings;
}

// A plot or the layout's page saved as PDF or SVG with the settings, as
// File > Save As saves it: the picture the format's reader draws of it (null
// when it draws none) and the page's own drawing. Empty when both were made,
// else what failed.
QString readBackAndDrawing(PlotWindow *window, bool pdf, ImageSettings settings, QImage &read, QImage &own)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return QStringLiteral("no temporary folder");
    const QString path = dir.filePath(pdf ? QStringLiteral("page.pdf") : QStringLiteral("page.svg"));
    if (saveImageFile(window, path, pdf ? FileTypes::Pdf : FileTypes::Svg, settings))
        return QStringLiteral("the export was not written");
    if (window->getPlot()->exportPlotImage(settings, own) != 0)
        return QStringLiteral("the page was not drawn");
    read = VectorPictures::readBack(path, pdf, settings.scalePercent * 72.0 / 100, own.size());
    return QString();
}

// That export drawn by the format's reader against the page's own drawing:
// empty when they match, to the tolerance of the percentage or to the one
// given, else what differs.
QString exportDifference(PlotWindow *window, bool pdf, ImageSettings settings,
                         const VectorPictures::Tolerance *tolerance = nullptr)
{
    QImage read, own;
    const QString failed = readBackAndDrawing(window, pdf, settings, read, own);
    if (!failed.isEmpty())
        return failed;
    return VectorPictures::difference(read, own,
                                      tolerance ? *tolerance
                                                : VectorPictures::Tolerance::atPercent(settings.scalePercent));
}

// How much ink a picture holds: each pixel's darkest channel below white,
// summed, in pixels of black.
double inkOf(const QImage &picture)
{
    const QImage in = picture.convertToFormat(QImage::Format_RGB32);
    double ink = 0;
    for (int y = 0; y < in.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        for (int x = 0; x < in.width(); ++x)
            ink += (255 - std::min(qRed(row[x]), std::min(qGreen(row[x]), qBlue(row[x])))) / 255.0;
    }
    return ink;
}

// The layout's page of lines alone, without text or curves, saved as SVG at
// the percentage and drawn by the reader, against the page's own drawing
// pixel for pixel: every pixel the one colours (darker than the paler half
// of a gray) the other colours too, and the same for the paper. The usual
// comparison forgives a line smoothed over the pixels beside it; this one
// does not.
QString svgPageDifferencePixelForPixel(LayoutWindow *layout, int percent)
{
    VectorPictures::Tolerance exact;
    exact.reach = 0;
    exact.ink = exact.paper = 192;
    exact.share = 0;
    exact.slack = 0;
    return exportDifference(layout, false, pageSettings(percent, QSizeF()), &exact);
}

// A plot of the type of the data, each variable in the look given, saved as
// PDF or SVG at the percentage: what its reader's picture has that the
// plot's own drawing has not (exportDifference).
QString plotDifference(const Columns &data, int type, const std::function<void(VSettings &)> &look, bool pdf,
                       int percent)
{
    PlotWindow *window =
        app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), type, false, false);
    installPlotRebuild();
    Plot *plot = window->getPlot();
    plotColumns(plot, data);
    for (VariableSettings &v : plot->getPlotSettings().variables)
        look(v.main);
    plot->buildPlot(1, false, false, false, 0);
    ImageSettings settings;
    settings.scalePercent = percent;
    settings.isTransparent = false;
    const QString difference = exportDifference(window, pdf, settings);
    window->doClose(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return difference;
}

// A scatter of the data, every point marked with the look given and no line
// between them, saved as PDF or SVG at the percentage (plotDifference).
QString markedScatterDifference(const Columns &data, const std::function<void(VSettings &)> &look, bool pdf,
                                int percent)
{
    return plotDifference(
        data, PlotTypes::Scatter,
        [&look](VSettings &v) {
            v.markerShow = 2;
            v.lineStyle = 8;
            look(v);
        },
        pdf, percent);
}

// A line plot of the data in the line style and width code given, without
// markers, saved as PDF or SVG at the percentage (plotDifference).
QString dashedLineDifference(const Columns &data, int style, int width, bool pdf, int percent)
{
    return plotDifference(
        data, PlotTypes::Line,
        [style, width](VSettings &v) {
            v.markerShow = 0;
            v.lineStyle = short(style);
            v.lineWidth = short(width);
        },
        pdf, percent);
}

// The plot file read into a plot window, saved as PDF or SVG with the
// settings, as File > Save As saves it, and drawn by the format's reader,
// against the plot's own drawing: empty when they match to the tolerance of the
// percentage, else what differs or what failed.
QString plotFileExportDifference(const QString &plotFile, ImageSettings settings, bool pdf = true)
{
    QTemporaryDir dir;
    QFile file(plotFile);
    if (!dir.isValid() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("no temporary folder or no plot file");
    PlotWindow *window = app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 1, false, false);
    bool report = false;
    int version = 0;
    const int read = readPlotFile(file, window, report, version);
    const QString path = dir.filePath(pdf ? QStringLiteral("plot.pdf") : QStringLiteral("plot.svg"));
    const bool failed = read != 0 || saveImageFile(window, path, pdf ? FileTypes::Pdf : FileTypes::Svg, settings);
    QImage own;
    const bool drawn = !failed && window->getPlot()->exportPlotImage(settings, own) == 0;
    window->doClose(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (read != 0)
        return QStringLiteral("the plot file was not read (%1)").arg(read);
    if (failed || !drawn)
        return QStringLiteral("the plot was not saved or not drawn");
    const QImage page = VectorPictures::readBack(path, pdf, settings.scalePercent * 72.0 / 100, own.size());
    return VectorPictures::difference(page, own, VectorPictures::Tolerance::atPercent(settings.scalePercent));
}

// The export of readBackAndDrawing inside the one green box the window's
// drawing shows, a frame's width and two pixels in from its edges (which a
// reader smooths): its fill pattern is the window's pixel for pixel, every
// pixel darker than 160 in the one darker in the other. Empty when they
// agree, else what differs or failed.
QString patternDifference(PlotWindow *window, bool pdf, ImageSettings settings)
{
    QImage read, own;
    const QString failed = readBackAndDrawing(window, pdf, settings, read, own);
    if (!failed.isEmpty())
        return failed;
    if (read.isNull())
        return QStringLiteral("the reader drew nothing");
    own = own.convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < own.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(own.constScanLine(y));
        for (int x = 0; x < own.width(); ++x)
            if (qGreen(row[x]) >= 96 && qRed(row[x]) < 64 && qBlue(row[x]) < 64)
                box |= QRect(x, y, 1, 1);
    }
    const int in = 2 + int(std::ceil(settings.scalePercent / 100.0));
    const QRect inside = box.adjusted(in, in, -in, -in);
    if (inside.width() < 24 || inside.height() < 12)
        return QStringLiteral("no green box of a few tiles of its pattern in the window's drawing (%1 by %2 pixels)")
            .arg(box.width())
            .arg(box.height());
    VectorPictures::Tolerance exact;
    exact.reach = 0;
    exact.ink = exact.paper = 160;
    exact.share = 0;
    exact.slack = 0;
    return VectorPictures::difference(read.copy(inside), own.copy(inside), exact);
}

// A table of six rows of four empty cells on the page, every cell ruled
// below and to its right with lines of the style given, framed in the
// frame's style, black: false when it was not placed.
bool addRuledTable(Plot *page, int lineStyle, int frameStyle)
{
    MPTable table;
    table.setTableSize(6, 4, true);
    MPTableCellStyle ruled;
    ruled.hLineStyle = short(lineStyle);
    ruled.vLineStyle = short(lineStyle);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            table.setCell(r, c, ruled, QString());
    table.setFrameStyle(MPTableFrameStyle(frameStyle, 7));
    // Cells of 30 by 15 points: nothing of an empty one takes room.
    MPTableOptions sized;
    sized.minColumnSize = 30;
    sized.minRowSize = 15;
    table.setTableOptions(sized);
    return page->doAddObject(PlotObject(new TableObject(page->MapPtLowToRef(QPointF(40, 40)), table, Attributes())), 1,
                             -1, -1) > 0;
}

// Of the window's narrow gaps of paper between outlines (one or two pixels
// of paper along a row or a column with ink either side), the share the
// reader's picture inks: a reader that greys a one-pixel outline over the
// pixels beside it runs outlines a pixel or two apart together.
double shareOfGapsInked(const QImage &read, const QImage &own)
{
    const QImage a = own.convertToFormat(QImage::Format_RGB32), b = read.convertToFormat(QImage::Format_RGB32);
    const VectorPictures::Tolerance t;
    const auto darkest = [](const QImage &image, int x, int y) {
        const QRgb pixel = reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
        return std::min(qRed(pixel), std::min(qGreen(pixel), qBlue(pixel)));
    };
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    const auto ink = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && darkest(a, x, y) < t.ink; };
    // Paper at x, y with ink within two pixels before it and after it along
    // the direction, and no more than two pixels of paper in between.
    const auto inGap = [&](int x, int y, int dx, int dy) {
        for (int before = 1; before <= 2; ++before)
            for (int after = 1; before + after <= 3; ++after)
                if (ink(x - before * dx, y - before * dy) && ink(x + after * dx, y + after * dy)) {
                    bool paper = true;
                    for (int k = 1 - before; k < after && paper; ++k)
                        paper = darkest(a, x + k * dx, y + k * dy) >= t.paper;
                    if (paper)
                        return true;
                }
        return false;
    };
    qint64 gaps = 0, inked = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (darkest(a, x, y) >= t.paper && (inGap(x, y, 1, 0) || inGap(x, y, 0, 1))) {
                ++gaps;
                inked += darkest(b, x, y) < t.ink;
            }
    return gaps > 0 ? double(inked) / double(gaps) : 1.0;
}

} // namespace

class tst_SoakReadBack : public QObject
{
    Q_OBJECT

private slots:
    void vectorExportsMatchTheirPlot_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QRectF>("drawnBox");
        QTest::addColumn<bool>("matches");
        for (const bool pdf : {true, false}) {
            const char *format = pdf ? "pdf" : "svg";
            for (const int percent : {100, 300}) {
                QTest::addRow("%s at %d%%, the same plot", format, percent) << pdf << percent << Box << true;
                QTest::addRow("%s at %d%%, the box 4 points right", format, percent)
                    << pdf << percent << Box.translated(4, 0) << false;
                QTest::addRow("%s at %d%%, the box 3 points down", format, percent)
                    << pdf << percent << Box.translated(0, 3) << false;
                QTest::addRow("%s at %d%%, the box 1 point left", format, percent)
                    << pdf << percent << Box.translated(-1, 0) << true;
                QTest::addRow("%s at %d%%, no box", format, percent) << pdf << percent << QRectF() << false;
            }
        }
    }

    void vectorExportsMatchTheirPlot()
    {
        QFETCH(bool, pdf);
        QFETCH(int, percent);
        QFETCH(QRectF, drawnBox);
        QFETCH(bool, matches);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ImageSettings settings;
        settings.scalePercent = percent;
        const QString path = dir.filePath(pdf ? QStringLiteral("plot.pdf") : QStringLiteral("plot.svg"));
        const SineData data;
        QImage read;
        {
            SinePlot exported(data, Box);
            QVERIFY(!saveImageFile(exported.window, path, pdf ? FileTypes::Pdf : FileTypes::Svg, settings));
            const QImage own = exported.drawn(settings);
            read = VectorPictures::readBack(path, pdf, percent * 72.0 / 100, own.size());
        }
        QVERIFY(!read.isNull());
        SinePlot other(data, drawnBox);
        const QString difference =
            VectorPictures::difference(read, other.drawn(settings), VectorPictures::Tolerance::atPercent(percent));
        if (matches)
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        else
            QVERIFY2(!difference.isEmpty(), "the moved or missing box went unseen");
    }

    // A title holding letters no font here has (a code point not yet
    // assigned, a script with no font installed): the window leaves their
    // place blank and the SVG keeps them for a machine that has the font,
    // while its reader draws a box of hex digits there. The comparison holds
    // for the same plot, and a real letter in their place is still seen.
    void lettersNoFontHasInAnSvg_data()
    {
        QTest::addColumn<QString>("exported");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<bool>("matches");
        const QString unassigned = QString::fromUcs4(U"Sine \u05cf\u05cf\u05cf\u05cf");
        const QString noFont = QString::fromUcs4(U"Sine \u0f00\u0f01\U0001e900\u0f02");
        QTest::newRow("letters not yet assigned") << unassigned << unassigned << true;
        QTest::newRow("letters of a script without a font") << noFont << noFont << true;
        QTest::newRow("real letters where the window has none")
            << QStringLiteral("Sine WWWW") << unassigned << false;
    }

    void lettersNoFontHasInAnSvg()
    {
        QFETCH(QString, exported);
        QFETCH(QString, drawn);
        QFETCH(bool, matches);
        if (VectorPictures::tool("rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ImageSettings settings;
        settings.scalePercent = 300;
        const QString path = dir.filePath(QStringLiteral("plot.svg"));
        QImage read;
        {
            const SineData data;
            data.window->setWindowTitle(exported);
            SinePlot plot(data, QRectF());
            QVERIFY(!saveImageFile(plot.window, path, FileTypes::Svg, settings));
            const QImage own = plot.drawn(settings);
            read = VectorPictures::readBack(path, false, 0, own.size());
        }
        QVERIFY(!read.isNull());
        const SineData data;
        data.window->setWindowTitle(drawn);
        SinePlot plot(data, QRectF());
        const QString difference =
            VectorPictures::difference(read, plot.drawn(settings), VectorPictures::Tolerance::atPercent(300));
        if (matches)
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        else
            QVERIFY2(!difference.isEmpty(), "the letters drawn in place of blanks went unseen");
    }

    // A plot exported at a fixed frame thinner than the reach (12 cm by a
    // third of a millimetre, three pixels high at 300%) draws the same bands
    // on the reader as on the raster, each renderer rounding their edges
    // inside a pixel its own way: it matches its own drawing, and not that
    // drawing moved 30 points along the page.
    void thinFrameExportsMatchTheirPlot_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<double>("shift"); // points along the page
        QTest::addColumn<bool>("matches");
        for (const bool pdf : {true, false}) {
            const char *format = pdf ? "pdf" : "svg";
            QTest::addRow("%s, the same plot", format) << pdf << 0.0 << true;
            QTest::addRow("%s, the drawing 30 points right", format) << pdf << 30.0 << false;
        }
    }

    void thinFrameExportsMatchTheirPlot()
    {
        QFETCH(bool, pdf);
        QFETCH(double, shift);
        QFETCH(bool, matches);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ImageSettings settings;
        settings.scalePercent = 300;
        settings.isTransparent = false;
        settings.sameAsPlotWindow = false;
        settings.useFrameSize = true;
        settings.frameSize = QSizeF(472.441, 1.22229);
        const QString path = dir.filePath(pdf ? QStringLiteral("thin.pdf") : QStringLiteral("thin.svg"));
        const SineData data;
        SinePlot plot(data, Box);
        QVERIFY(!saveImageFile(plot.window, path, pdf ? FileTypes::Pdf : FileTypes::Svg, settings));
        const QImage own = plot.drawn(settings);
        QVERIFY(own.height() <= 4 && own.width() > 1000);
        const QImage read = VectorPictures::readBack(path, pdf, 216, own.size());
        QVERIFY(!read.isNull());
        QImage moved(own.size(), QImage::Format_RGB32);
        moved.fill(Qt::white);
        QPainter painter(&moved);
        painter.drawImage(QPointF(shift * 3, 0), own);
        painter.end();
        const QString difference = VectorPictures::difference(read, moved, VectorPictures::Tolerance::atPercent(300));
        if (matches)
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        else
            QVERIFY2(!difference.isEmpty(), "the moved drawing went unseen");
    }

    // A plot exported at an axis frame a few pixels high, its frame and
    // grid lines wider than the frame, a white box over part of it: the
    // export's edge cuts the lines' width in the reader's picture as it does
    // in the window's drawing, where the box leaves no line showing.
    void thinAxisFrameExportsMatchTheirPlot_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("height"); // hundredths of an inch
        QTest::addColumn<int>("thickness"); // of the axis frame and grid lines
        for (const bool pdf : {true, false}) {
            const char *format = pdf ? "pdf" : "svg";
            const struct {
                int percent;
                double height;
                int thickness;
            } cases[] = {{400, 1.677, 1000}, {400, 1.677, 800}, {300, 1.677, 1000}};
            for (const auto &c : cases)
                QTest::addRow("%s at %d%%, an axis frame %g hundredths high, lines of %d", format, c.percent,
                              c.height, c.thickness)
                    << pdf << c.percent << c.height << c.thickness;
        }
    }

    void thinAxisFrameExportsMatchTheirPlot()
    {
        QFETCH(bool, pdf);
        QFETCH(int, percent);
        QFETCH(double, height);
        QFETCH(int, thickness);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ImageSettings settings;
        settings.scalePercent = percent;
        settings.isTransparent = false;
        settings.sameAsPlotWindow = false;
        settings.useFrameSize = false;
        settings.axisSize = QSizeF(400, height);
        const QString path = dir.filePath(pdf ? QStringLiteral("thin.pdf") : QStringLiteral("thin.svg"));
        const SineData data;
        // White, over the whole height of the page and a seventh of the
        // axis frame's width.
        SinePlot plot(data, QRectF(150, -200, 60, 1200), 1, 0);
        Plot *drawn = plot.window->getPlot();
        AxisOptions &axes = drawn->getPlotSettings().axisOptions;
        axes.axisThickness = axes.gridThickness = short(thickness);
        drawn->buildPlot(1, false, false, false, 0);
        QVERIFY(!saveImageFile(plot.window, path, pdf ? FileTypes::Pdf : FileTypes::Svg, settings));
        const QImage own = plot.drawn(settings);
        QVERIFY(own.height() < 20 && own.width() > 1000);
        const QImage read = VectorPictures::readBack(path, pdf, percent * 72.0 / 100, own.size());
        QVERIFY(!read.isNull());
        const QString difference = VectorPictures::difference(read, own, VectorPictures::Tolerance::atPercent(percent));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The layout's page exported as PDF or SVG, drawn by the reader, is its
    // own drawing: a placed plot is drawn scaled to its frame, its fill
    // pattern with it. So is a picture of the plot pasted on the page, also
    // when the export's fixed frame squeezes the page far more one way than
    // the other: its patterns keep whole pixels and its lines a pixel's width
    // on every device.
    void layoutVectorExportsMatchThePage_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QSizeF>("frame");
        QTest::addColumn<int>("grid");
        for (const bool pdf : {true, false}) {
            const char *format = pdf ? "pdf" : "svg";
            for (const int percent : {100, 300})
                for (const int pattern : {1, 12, 3})
                    QTest::addRow("%s at %d%%, fill pattern %d, placed plots", format, percent, pattern)
                        << pdf << percent << pattern << false << QSizeF() << int(PlainGrid);
            // Hundredths of an inch: the page is 558 by 738 points.
            const struct {
                const char *name;
                QSizeF size;
            } frames[] = {{"the page's size", QSizeF()},
                          {"a frame squeezed to a third of the height", QSizeF(433.071, 236.221)},
                          {"a frame squeezed to a tenth of the height", QSizeF(314.961, 78.7402)}};
            for (const int percent : {100, 139, 300})
                for (const int pattern : {12, 3})
                    for (const auto &frame : frames)
                        QTest::addRow("%s at %d%%, fill pattern %d, a pasted picture, %s", format, percent, pattern,
                                      frame.name)
                            << pdf << percent << pattern << true << frame.size << int(PlainGrid);
            // The dots of a dotted grid, squeezed to half a pixel and less,
            // with the lines closer than two pixels: each device must colour
            // the same pixels for them.
            for (const auto &frame : frames)
                QTest::addRow("%s at 100%%, a pasted picture of a dense dotted grid, %s", format, frame.name)
                    << pdf << 100 << 1 << true << frame.size << int(DenseDottedGrid);
            // The legend's frame, a filled outline, squeezed to a band
            // thinner than a pixel that holds no pixel centre: the window
            // must draw it as the reader does.
            const struct {
                int percent;
                double height;
            } thinFrames[] = {{100, 309}, {139, 252}, {200, 138}};
            for (const auto &thin : thinFrames)
                QTest::addRow("%s at %d%%, a pasted picture, its legend's frame line squeezed between pixel centres",
                              format, thin.percent)
                    << pdf << thin.percent << 12 << true << QSizeF(433.071, thin.height) << int(PlainGrid);
            // Two pictures of a plot with wide dashed grid lines, copied at
            // two resolutions and pasted over each other, squeezed so that
            // their dashes are shorter than a pixel: the window must not
            // draw the lines as stripes with white rows between that the
            // readers fill.
            const struct {
                int percent;
                double height;
            } squeezedDashes[] = {{100, 120}, {200, 30}, {200, 78.7402}, {400, 30}, {400, 78.7402}};
            for (const auto &squeezed : squeezedDashes)
                QTest::addRow("%s at %d%%, two pasted pictures of a wide dashed grid, a frame %g hundredths high",
                              format, squeezed.percent, squeezed.height)
                    << pdf << squeezed.percent << 1 << true << QSizeF(600, squeezed.height) << int(WideDashedGrid);
            QTest::addRow("%s at 100%%, a pasted picture of a dense dotted grid, a narrow frame", format)
                << pdf << 100 << 1 << true << QSizeF(100, 314.961) << int(DenseDottedGrid);
        }
    }

    void layoutVectorExportsMatchThePage()
    {
        QFETCH(bool, pdf);
        QFETCH(int, percent);
        QFETCH(int, pattern);
        QFETCH(bool, pasted);
        QFETCH(QSizeF, frame);
        QFETCH(int, grid);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        LayoutWindow *layout = layoutWindow();
        QVERIFY(layout);
        const SineData data;
        SinePlot placed(data, grid == DenseDottedGrid ? QRectF() : Box, pattern);
        if (grid == DenseDottedGrid)
            denseDottedGrid(placed.window->getPlot());
        if (grid == WideDashedGrid)
            wideDashedGrid(placed.window->getPlot());
        Plot *page = layout->getPlot();
        if (pasted) {
            // Copied at three times the screen's resolution, as a copy of
            // the plot at the export settings of the walk's failures was.
            ImageSettings copied;
            copied.scalePercent = 300;
            const QPicture picture = placed.window->getPlot()->drawPlotToPicture(copied);
            QVERIFY(page->addPictureObject(picture, 1, false) > 0);
            if (grid == WideDashedGrid) {
                // Its dashes fall between the first picture's.
                copied.scalePercent = 200;
                QVERIFY(page->addPictureObject(placed.window->getPlot()->drawPlotToPicture(copied), 1, false) > 0);
            }
        } else {
            // Twice, arranged in two rows: each frame is smaller than the plot.
            for (int i = 0; i < 2; ++i) {
                page->doClearSelection(1, false);
                page->AddPlotToLayout(0);
            }
            QCOMPARE(page->countLayoutObjects(), 2);
            page->doArrangeLayout(PlotArrangment(2, 1, 25, 25, false));
        }
        const QString difference = exportDifference(layout, pdf, pageSettings(percent, frame));
        layout->resetToDefaults();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A plot's ruled table placed on the page, the page exported as PDF or
    // SVG to a frame that squeezes the table's rows to a pixel or less: the
    // reader's picture is the window's. A cell's column rule ends a pixel
    // above its row's bottom, so in a row a pixel high nothing of it is left
    // to draw, on the window's image as in the file.
    void squeezedTableMatchesThePage_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QSizeF>("frame");
        // Hundredths of an inch: the page is 558 by 738 points.
        for (const bool pdf : {true, false}) {
            const char *format = pdf ? "pdf" : "svg";
            for (const double width : {60.0, 78.7402, 160.0})
                QTest::addRow("%s, a frame %g hundredths wide", format, width) << pdf << QSizeF(width, 0);
            // The page squeezed both ways to a frame of half an inch or
            // less: the table's frame line falls on an edge between pixels.
            const struct {
                const char *name;
                QSizeF size;
            } squeezed[] = {{"40 hundredths wide in the page's shape", QSizeF(40, 40 * 738.0 / 558)},
                            {"50 hundredths high in the page's shape", QSizeF(50 * 558.0 / 738, 50)},
                            {"40 hundredths square", QSizeF(40, 40)},
                            {"50 hundredths square", QSizeF(50, 50)}};
            for (const auto &frame : squeezed)
                QTest::addRow("%s, a frame %s", format, frame.name) << pdf << frame.size;
        }
    }

    void squeezedTableMatchesThePage()
    {
        QFETCH(bool, pdf);
        QFETCH(QSizeF, frame);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        LayoutWindow *layout = layoutWindow();
        QVERIFY(layout);
        const SineData data;
        SinePlot placed(data, QRectF());
        Plot *plot = placed.window->getPlot();
        // Forty rows of six numbers, every cell ruled below and to its right.
        MPTable table;
        table.setTableSize(40, 6, true);
        MPTableCellStyle ruled;
        ruled.hLineStyle = 2;
        ruled.vLineStyle = 2;
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 6; ++c)
                table.setCell(r, c, ruled, QString::number((r + 1) * 1.3678852163e+10 * (c + 1), 'g', 11));
        QVERIFY(plot->doAddObject(PlotObject(new TableObject(plot->MapPtLowToRef(QPointF(20, 20)), table,
                                                             Attributes())),
                                  1, -1, -1) > 0);
        Plot *page = layout->getPlot();
        page->doClearSelection(1, false);
        page->AddPlotToLayout(0);
        QCOMPARE(page->countLayoutObjects(), 1);
        const QString difference = exportDifference(layout, pdf, pageSettings(100, frame));
        layout->resetToDefaults();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A pie exported as PDF or SVG, drawn by the reader, is its own drawing:
    // a slice outlined in its own gradient is not framed in black there.
    void pieExportsMatchTheirPlot_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<bool>("framed");
        const struct {
            const char *name;
            int code;
        } fills[] = {{"a gradient left to right", 14}, {"a gradient bottom to top", 17},
                     {"a solid fill", 9}, {"a dotted pattern", 0}};
        for (const bool pdf : {true, false})
            for (const auto &fill : fills)
                for (const bool framed : {false, true})
                    QTest::addRow("%s, %s, %s", pdf ? "pdf" : "svg", fill.name, framed ? "framed" : "not framed")
                        << pdf << fill.code << framed;
    }

    void pieExportsMatchTheirPlot()
    {
        QFETCH(bool, pdf);
        QFETCH(int, pattern);
        QFETCH(bool, framed);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const FourSlices pie(pattern, framed);
        QCOMPARE(int(pie.window->getPlot()->getPlotSettings().pieInfo.segmentCount), 4);
        ImageSettings settings;
        settings.isTransparent = false;
        const QString path = dir.filePath(pdf ? QStringLiteral("pie.pdf") : QStringLiteral("pie.svg"));
        QVERIFY(!saveImageFile(pie.window, path, pdf ? FileTypes::Pdf : FileTypes::Svg, settings));
        QImage own;
        QCOMPARE(pie.window->getPlot()->exportPlotImage(settings, own), 0);
        const QImage read = VectorPictures::readBack(path, pdf, 72, own.size());
        QVERIFY(!read.isNull());
        const QString difference = VectorPictures::difference(read, own, VectorPictures::Tolerance::atPercent(100));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A scatter of hollow markers two or three pixels apart, exported as PDF
    // or SVG and drawn by the reader, is its own drawing: the window draws
    // each one-pixel outline on one column of pixels, and the export must
    // too, or the reader shades two columns half and the gaps between the
    // markers fill up. (Slanted edges as close, a triangle's, leave gaps of
    // less than a pixel that only the window's unsmoothed lines show.)
    void denseMarkersMatchTheirPlot_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("marker");
        QTest::addColumn<int>("colour");
        QTest::addColumn<int>("percent");
        const struct {
            const char *name;
            int id;
        } markers[] = {{"squares", 1}, {"diamonds", 2}};
        // A pixel half shaded in red is still lighter than ink; one in blue
        // or black is not.
        const struct {
            const char *name;
            int index;
        } colours[] = {{"red", MP::RedColor}, {"blue", MP::BlueColor}, {"black", MP::BlackColor}};
        for (const bool pdf : {true, false})
            for (const auto &marker : markers)
                for (const auto &colour : colours)
                    for (const int percent : {100, 139, 300})
                        QTest::addRow("%s, %s %s at %d%%", pdf ? "pdf" : "svg", colour.name, marker.name, percent)
                            << pdf << marker.id << colour.index << percent;
    }

    void denseMarkersMatchTheirPlot()
    {
        QFETCH(bool, pdf);
        QFETCH(int, marker);
        QFETCH(int, colour);
        QFETCH(int, percent);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        // A hundred and fifty points along a level line, two to three
        // pixels apart across the axis frame, every one marked.
        const Columns data(150, [](int c, int r) { return c == 0 ? r : 0.0; });
        const QString difference = markedScatterDifference(
            data,
            [&](VSettings &look) {
                look.marker = short(marker);
                look.lineColor = short(colour);
            },
            pdf, percent);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Circles a few pixels apart, crossing one another: where outlines cross
    // or pass less than a pixel apart the window's unsmoothed strokes leave
    // holes of a pixel or two of paper between them, which the reader's
    // smoothing shades; the export is its plot all the same.
    void crossingCirclesMatchTheirPlot_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("spacing");
        for (const bool pdf : {true, false})
            for (const int percent : {100, 200})
                for (const double spacing : {2.5, 3.5})
                    QTest::addRow("%s at %d%%, %g units apart", pdf ? "pdf" : "svg", percent, spacing)
                        << pdf << percent << spacing;
    }

    void crossingCirclesMatchTheirPlot()
    {
        QFETCH(bool, pdf);
        QFETCH(int, percent);
        QFETCH(double, spacing);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        // Eight by eight circles 18 points across, their centres a grid of
        // the spacing given (about 1.2 points to a unit), and one far off
        // that sets the axes.
        const Columns data(65, [&](int c, int r) { return r == 64 ? 400.0 : (c == 0 ? r % 8 : r / 8) * spacing; });
        const QString difference = markedScatterDifference(
            data,
            [](VSettings &look) {
                look.marker = 0;
                look.markerSize = 30;
            },
            pdf, percent);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A plot script saved with its template plot and read back draws the
    // template as the window it was saved from, pixel for pixel, and not as
    // a plot whose box lies elsewhere.
    void scriptTemplateDrawsAsSaved_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("percent");
        for (const int pattern : {1, 12})
            for (const int percent : {100, 200})
                QTest::addRow("fill pattern %d at %d%%", pattern, percent) << pattern << percent;
    }

    void scriptTemplateDrawsAsSaved()
    {
        QFETCH(int, pattern);
        QFETCH(int, percent);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("script.qps"));
        const SineData data;
        SinePlot original(data, Box, pattern);
        ImageSettings settings;
        settings.scalePercent = percent;
        settings.isTransparent = false;
        {
            PlotScriptWindow script(nullptr);
            script.setAttachedPlotId(original.window->getWindowId());
            QCOMPARE(script.getAttachedPlotId(), original.window->getWindowId());
            QVERIFY(!savePlotScriptFile(&script, path));
        }
        const QImage saved = original.drawn(settings);
        QImage moved;
        {
            SinePlot other(data, Box.translated(0, 5), pattern);
            moved = other.drawn(settings);
        }
        PlotScriptWindow read(nullptr);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        bool report = false;
        int version = 0;
        QCOMPARE(readPlotScriptFile(file, QFileInfo(path), &read, report, version), 0);
        PlotWindow *copy = GetPlotWindowFromId(read.getAttachedPlotId());
        QVERIFY(copy);
        QVERIFY(copy != original.window);
        QImage drawn;
        QCOMPARE(copy->getPlot()->exportPlotImage(settings, drawn), 0);
        copy->getPlot()->closeArchivedData();
        copy->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!saved.isNull());
        QCOMPARE(drawn.size(), saved.size());
        QVERIFY2(drawn == saved, "the template read back draws another plot");
        QVERIFY2(drawn != moved, "the drawing does not see where the box is");
    }

    // Stacked columns and bars of values either side of zero, each column
    // laid on white from the zero line outwards: the window gives the zero
    // line the pixels right of and below its coordinate, which a column
    // drawn after it covers where it stands. The PDF drawn by its reader
    // shows the line where the window does, also at a percentage whose
    // resolution is no whole number of dots (139%, 110%), where the page's
    // units are points.
    // A plot of horizontal bars, hatched on white from the zero line
    // outwards, some of them two pixels long, its page squeezed into a tall
    // narrow frame: the window gives the zero line the pixel right of its
    // coordinate, which those bars cover. The PDF drawn by its reader shows
    // the line where the window does, also at a percentage whose resolution
    // is no whole number of dots (139%, 110%), where the page is in points.
    void zeroLineUnderBarsMatches_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QSizeF>("frame"); // hundredths of an inch; none for the window's size
        const QSizeF tall(78.7402, 1200);
        QTest::newRow("139%, a tall frame") << 139 << tall;
        QTest::newRow("110%, a tall frame") << 110 << tall;
        QTest::newRow("139%, the window's size") << 139 << QSizeF();
        QTest::newRow("100%, a tall frame") << 100 << tall;
        QTest::newRow("300%, a tall frame") << 300 << tall;
    }

    void zeroLineUnderBarsMatches()
    {
        QFETCH(int, percent);
        QFETCH(QSizeF, frame);
        if (VectorPictures::tool("pdftoppm").isEmpty())
            QSKIP("the reader of the format is not installed");
        const ImageSettings settings = pageSettings(percent, frame);
        const QString difference =
            plotFileExportDifference(QStringLiteral(MP_TEST_DATA_DIR "/plotfile/bars-over-zero-line.qpc"), settings);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A plot of error ellipses two or three pixels wide and a pixel or two
    // apart, its axes squeezed into a tall narrow frame: the PDF drawn by
    // its reader (and the SVG drawn by its own) shows their outlines on the
    // columns the window does, not greyed over the pixels beside them,
    // thinner and with gaps.
    void denseErrorBarsMatchTheWindow_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QSizeF>("frame"); // hundredths of an inch
        for (const bool pdf : {true, false})
            for (const int percent : {300, 139, 100})
                QTest::addRow("%s at %d%%, a narrow frame", pdf ? "PDF" : "SVG", percent)
                    << pdf << percent << QSizeF(100, 236.22);
    }

    void denseErrorBarsMatchTheWindow()
    {
        QFETCH(bool, pdf);
        QFETCH(int, percent);
        QFETCH(QSizeF, frame);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        ImageSettings settings = pageSettings(percent, QSizeF());
        settings.sameAsPlotWindow = false;
        settings.axisSize = frame;
        const QString difference =
            plotFileExportDifference(QStringLiteral(MP_TEST_DATA_DIR "/plotfile/dense-error-bars.qpc"), settings, pdf);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A plot placed on the layout at a fractional place and size, a black
    // box over all of it: the page exported as PDF, drawn by pdftoppm, cuts
    // the plot at the very pixels the window's drawing of the page does, at
    // whole and at fractional dots an inch. Rounded to the device's units of
    // the page (points, or dots a little off the export's), an edge far
    // down the page moved a pixel or more.
    void placedPlotCutOnTheExportsPixels_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QPointF>("origin"); // of the frame, hundredths of an inch
        QTest::addColumn<QSizeF>("size");
        const struct {
            QPointF origin;
            QSizeF size;
        } places[] = {{{420.37, 610.19}, {300.31, 100.77}},
                      {{37.83, 45.61}, {688.29, 660.58}},
                      {{512.55, 333.33}, {211.17, 377.71}}};
        for (const int percent : {150, 278, 333})
            for (const auto &place : places)
                QTest::addRow("%d%%, a frame at %g,%g of %g by %g", percent, place.origin.x(), place.origin.y(),
                              place.size.width(), place.size.height())
                    << percent << place.origin << place.size;
    }

    void placedPlotCutOnTheExportsPixels()
    {
        QFETCH(int, percent);
        QFETCH(QPointF, origin);
        QFETCH(QSizeF, size);
        if (VectorPictures::tool("pdftoppm").isEmpty())
            QSKIP("pdftoppm is not installed");
        LayoutWindow *layout = layoutWindow();
        QVERIFY(layout);
        const SineData data;
        // Black far past the plot's own page on every side.
        SinePlot placed(data, QRectF(-500, -500, 2000, 2000));
        Plot *page = layout->getPlot();
        page->doClearSelection(1, false);
        page->AddPlotToLayout(0);
        QCOMPARE(page->countLayoutObjects(), 1);
        LayoutObjSizeRecord record;
        record.sameAsPlotWindow = false;
        record.useFrameSize = true;
        record.origin = origin;
        record.frameSize = size;
        record.axisSize = QSizeF(0, 0);
        page->getNthLayoutObject(1)->setSizeRecord(page, record);
        // No frame of its own around the object: the cut is the plot's edge.
        Attributes unframed;
        unframed.penPattern = 0;
        page->getNthLayoutObject(1)->setAttributes(unframed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("page.pdf"));
        ImageSettings settings = pageSettings(percent, QSizeF());
        const bool failed = saveImageFile(layout, path, FileTypes::Pdf, settings);
        QImage own;
        const int drawn = layout->getPlot()->exportPlotImage(settings, own);
        layout->resetToDefaults();
        QVERIFY(!failed);
        QCOMPARE(drawn, 0);
        // The box is where the frame is, some pixels of it on each side.
        const QRect cut = inkBounds(own);
        const QRectF frame(origin * 0.72 * percent / 100, size * 0.72 * percent / 100);
        QVERIFY2(std::fabs(cut.left() - frame.left()) <= 1 && std::fabs(cut.right() + 1 - frame.right()) <= 1 &&
                     std::fabs(cut.top() - frame.top()) <= 1 && std::fabs(cut.bottom() + 1 - frame.bottom()) <= 1,
                 qPrintable(QStringLiteral("the plot drawn at %1,%2 to %3,%4")
                                .arg(cut.left()).arg(cut.top()).arg(cut.right()).arg(cut.bottom())));
        // Read at four times the export's resolution, the frame and a few
        // pixels around it: the reader's edge in the export's pixels within
        // a quarter of one (its own rounding of a clip on a pixel's edge
        // gives it a row of its pixels more).
        constexpr int Finer = 4;
        const QRect crop(Finer * (cut.topLeft() - QPoint(4, 4)), Finer * (cut.size() + QSize(8, 8)));
        const QString prefix = path + QStringLiteral(".fine");
        const QImage read = VectorPictures::run(
            VectorPictures::tool("pdftoppm"),
            {QStringLiteral("-r"), QString::number(Finer * percent * 0.72, 'f', 4), QStringLiteral("-x"),
             QString::number(crop.x()), QStringLiteral("-y"), QString::number(crop.y()), QStringLiteral("-W"),
             QString::number(crop.width()), QStringLiteral("-H"), QString::number(crop.height()),
             QStringLiteral("-png"), QStringLiteral("-singlefile"), path, prefix},
            prefix + QStringLiteral(".png"));
        QVERIFY(!read.isNull());
        const QRect fine = inkBounds(read).translated(crop.topLeft());
        const QRectF readCut(double(fine.left()) / Finer, double(fine.top()) / Finer,
                             double(fine.width()) / Finer, double(fine.height()) / Finer);
        const QRectF windowCut(cut.left(), cut.top(), cut.width(), cut.height());
        const double off = std::max({std::fabs(readCut.left() - windowCut.left()),
                                     std::fabs(readCut.top() - windowCut.top()),
                                     std::fabs(readCut.right() - windowCut.right()),
                                     std::fabs(readCut.bottom() - windowCut.bottom())});
        QVERIFY2(off <= 1.0 / Finer + 1e-9,
                 qPrintable(QStringLiteral("pdftoppm cuts the plot at %1,%2 to %3,%4, the window at %5,%6 to %7,%8")
                                .arg(readCut.left()).arg(readCut.top()).arg(readCut.right()).arg(readCut.bottom())
                                .arg(windowCut.left()).arg(windowCut.top()).arg(windowCut.right())
                                .arg(windowCut.bottom())));
    }

    // A reader's page a pixel smaller than the drawing (the page kept in
    // whole points), with the frame's right edge in its last counted
    // column, where the drawing has it a pixel further: the edges match.
    // Without that edge in the drawing it is still missed.
    void frameEdgeAtTheLastCountedColumn_data()
    {
        QTest::addColumn<bool>("drawnHasTheEdge");
        QTest::newRow("the edge a pixel further in the drawing") << true;
        QTest::newRow("no edge in the drawing") << false;
    }

    void frameEdgeAtTheLastCountedColumn()
    {
        QFETCH(bool, drawnHasTheEdge);
        const VectorPictures::Tolerance tolerance = VectorPictures::Tolerance::atPercent(300);
        // As the plot exported at 300% by a frame of 0 by 118.11: 327 by 354
        // read, 328 by 355 drawn, the frame's right edge 6 pixels in from
        // the reader's last column.
        QImage read(327, 354, QImage::Format_RGB32);
        read.fill(Qt::white);
        QImage drawn(328, 355, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        const auto frame = [](QImage &image, int left, int top, int right, int bottom, bool rightEdge) {
            QPainter painter(&image);
            painter.setPen(QPen(Qt::blue, 1));
            painter.drawLine(left, top, right, top);
            painter.drawLine(left, bottom, right, bottom);
            painter.drawLine(left, top, left, bottom);
            if (rightEdge)
                painter.drawLine(right, top, right, bottom);
        };
        frame(read, 59, 71, 327 - 1 - tolerance.reach, 330, true);
        frame(drawn, 60, 72, 328 - 1 - tolerance.reach, 331, drawnHasTheEdge);
        const QString difference = VectorPictures::difference(read, drawn, tolerance);
        if (drawnHasTheEdge)
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        else
            QVERIFY2(!difference.isEmpty(), "the missing edge went unseen");
    }

    // A picture of lines a pixel wide on the edges between pixels, pasted on
    // the page at its own size, the page exported as SVG: the window colours
    // the pixels on one side of each edge, and so must the reader, which
    // would smooth each line over both (grid lines a few pixels apart then
    // became one pale band with none of the paper between them). Lines
    // three pixels wide at 300% have their edges within pixels the same way.
    void pastedLinesOnPixelEdgesMatchThePage_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("cap");
        for (const int percent : {100, 300})
            for (const auto &cap : {std::make_pair("square", Qt::SquareCap), std::make_pair("flat", Qt::FlatCap)})
                QTest::addRow("at %d%%, %s ends", percent, cap.first) << percent << int(cap.second);
    }

    void pastedLinesOnPixelEdgesMatchThePage()
    {
        QFETCH(int, percent);
        QFETCH(int, cap);
        if (VectorPictures::tool("rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        LayoutWindow *layout = layoutWindow();
        QVERIFY(layout);
        QPicture picture;
        {
            QPainter painter(&picture);
            painter.setPen(QPen(Qt::blue, 1, Qt::SolidLine, Qt::PenCapStyle(cap)));
            // Grid lines three and four pixels apart, and the dots of a
            // dotted one: each dot a line a pixel long.
            for (int y = 10; y <= 100; y += y % 2 == 0 ? 3 : 4)
                painter.drawLine(QPointF(10, y), QPointF(150, y));
            for (int x = 20; x <= 140; x += 30)
                for (int y = 10; y < 100; y += 2)
                    painter.drawLine(QPointF(x, y), QPointF(x, y + 1));
            // A corner of two lines (with flat ends, the end of the one
            // across would still lie within a pixel after the move that puts
            // the other on the pixels).
            painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.drawPolyline(QPolygonF({QPointF(5, 5), QPointF(155, 5), QPointF(155, 105)}));
        }
        Plot *page = layout->getPlot();
        QVERIFY(page->addPictureObject(picture, 1, false) > 0);
        const QString difference = svgPageDifferencePixelForPixel(layout, percent);
        layout->resetToDefaults();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A table of empty cells on the page, ruled with lines and framed in
    // each style, exported as SVG: the reader draws every rule and frame
    // line on the pixels the window draws it on. A line an odd number of
    // pixels wide lay centred on a pixel's edge, which the reader smoothed
    // into two gray lines where the window has one black.
    void ruledTableDrawsItsLinesOnTheWindowsPixels_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("lineStyle");
        QTest::addColumn<int>("frameStyle");
        for (const int percent : {100, 300})
            for (const int line : {2, 3, 4, 6, 8})
                for (const int frame : {2, 3, 4, 6})
                    QTest::addRow("at %d%%, lines of style %d, frame of style %d", percent, line, frame)
                        << percent << line << frame;
    }

    void ruledTableDrawsItsLinesOnTheWindowsPixels()
    {
        QFETCH(int, percent);
        QFETCH(int, lineStyle);
        QFETCH(int, frameStyle);
        if (VectorPictures::tool("rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        LayoutWindow *layout = layoutWindow();
        QVERIFY(layout);
        QVERIFY(addRuledTable(layout->getPlot(), lineStyle, frameStyle));
        const QString difference = svgPageDifferencePixelForPixel(layout, percent);
        layout->resetToDefaults();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // An export cut short, as a file system that stops a write leaves it,
    // or one that is not there: the failure names the reader's exit, the
    // first of what it wrote on its error stream and the file's size, so a
    // damaged file tells apart from a reader's own fault.
    void readerFailureSaysWhy_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("present");
        QTest::newRow("a PDF cut in half") << true << true;
        QTest::newRow("an SVG cut in half") << false << true;
        QTest::newRow("a PDF not there") << true << false;
    }

    void readerFailureSaysWhy()
    {
        QFETCH(bool, pdf);
        QFETCH(bool, present);
        const char *reader = pdf ? "pdftoppm" : "rsvg-convert";
        if (VectorPictures::tool(reader).isEmpty())
            QSKIP("the reader of the format is not installed");
        const SineData data;
        SinePlot plot(data, Box);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(pdf ? QStringLiteral("plot.pdf") : QStringLiteral("plot.svg"));
        ImageSettings settings = pageSettings(100, QSizeF());
        QVERIFY(!saveImageFile(plot.window, path, pdf ? FileTypes::Pdf : FileTypes::Svg, settings));
        QImage own;
        QCOMPARE(plot.window->getPlot()->exportPlotImage(settings, own), 0);
        // Whole, the file reads back.
        const QString whole = VectorPictures::difference(VectorPictures::readBack(path, pdf, 72, own.size()), own);
        QVERIFY2(whole.isEmpty(), qPrintable(whole));
        qint64 size = 0;
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            size = present ? file.size() / 2 : 0;
            QVERIFY(file.resize(size));
        }
        if (!present)
            QVERIFY(QFile::remove(path));
        const QString message = VectorPictures::difference(VectorPictures::readBack(path, pdf, 72, own.size()), own);
        QVERIFY2(message.startsWith(QStringLiteral("the reader drew nothing: ")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("%1 exited with code 1").arg(QLatin1String(reader))),
                 qPrintable(message));
        // Each reader's own words for a file it cannot read.
        const QString complaint = !present ? QStringLiteral("Couldn't open file")
                                  : pdf    ? QStringLiteral("Syntax Error")
                                           : QStringLiteral("XML parse error");
        QVERIFY2(message.contains(complaint), qPrintable(message));
        QVERIFY2(message.contains(present ? QStringLiteral("%1 holds %2 bytes").arg(path).arg(size)
                                          : QStringLiteral("%1 does not exist").arg(path)),
                 qPrintable(message));
        // The reason is told once, with the read it belongs to.
        QCOMPARE(VectorPictures::difference(QImage(), own), QStringLiteral("the reader drew nothing"));
    }

    // A page of two boxes, the first following plot A, the second a
    // placeholder whose position named no plot; a plot B made since puts A
    // at that position, so the page written without its plots and read back
    // shows A in the second box too. The walk leaves out only that box: a
    // read page that differs anywhere else, or in that box shows a plot its
    // position does not name, is still seen.
    void layoutReadBackLeavesOutOnlyAPlaceholderNamingAPlotNow_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("matches");
        QTest::newRow("the placeholder's position names a plot now") << int(NoChange) << true;
        QTest::newRow("and the other box moved") << int(FirstBoxMoved) << false;
        QTest::newRow("and a box added beside them") << int(BoxAdded) << false;
        QTest::newRow("and the other box shows another plot") << int(FirstBoxFollowsB) << false;
        QTest::newRow("the placeholder shows a plot its position does not name") << int(SecondBoxFollowsB) << false;
    }

    void layoutReadBackLeavesOutOnlyAPlaceholderNamingAPlotNow()
    {
        QFETCH(int, change);
        QFETCH(bool, matches);
        LayoutWindow *layout = layoutWindow();
        QVERIFY(layout);
        const SineData data;
        SinePlot a(data, QRectF());
        Plot *page = layout->getPlot();
        for (int i = 0; i < 2; ++i) {
            page->doClearSelection(1, false);
            page->AddPlotToLayout(0);
        }
        QCOMPARE(page->countLayoutObjects(), 2);
        page->doArrangeLayout(PlotArrangment(1, 2, 25, 25, false));
        LayoutObject *placeholder = page->getNthLayoutObject(2);
        placeholder->setPlotIndex(page, 1);
        QCOMPARE(placeholder->getPlotWindowId(), -1);
        SinePlot b(data, Box);
        QCOMPARE(GetPlotWindowIdAtEndPosition(1), app()->getIdFromPlotWindow(a.window));

        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(GetDataStreams().streamVersion);
            QCOMPARE(saveAsLayoutVersion(stream, layout, LayoutFile::CurrentVersion, false), int(MP::NoError));
        }
        LayoutWindow scratch{LayoutWindow::Scratch{}};
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        bool report = false;
        int version = 0;
        QCOMPARE(readLayoutFile(buffer, &scratch, report, version), int(MP::NoError));
        Plot *read = scratch.getPlot();
        QCOMPARE(read->countLayoutObjects(), 2);
        QCOMPARE(read->getNthLayoutObject(2)->getPlotWindowId(), app()->getIdFromPlotWindow(a.window));
        switch (change) {
        case FirstBoxMoved:
            read->getNthLayoutObject(1)->move(read, QPointF(0, 40), true);
            break;
        case BoxAdded: {
            Attributes black;
            black.fillPattern = 1;
            black.foreColor = black.backColor = 7;
            QVERIFY(read->doAddObject(PlotObject(new BoxObject(read->MapRectLowToRef(QRectF(20, 20, 40, 20)), black)),
                                      1, -1, -1) > 0);
            break;
        }
        case FirstBoxFollowsB:
            read->getNthLayoutObject(1)->setPlotWindowId(app()->getIdFromPlotWindow(b.window));
            break;
        case SecondBoxFollowsB:
            read->getNthLayoutObject(2)->setPlotWindowId(app()->getIdFromPlotWindow(b.window));
            break;
        default:
            break;
        }
        QImage windowPicture;
        QImage readPicture;
        const QString difference = Soak::layoutPageDifference(layout, &scratch, &windowPicture, &readPicture);
        // The read page does draw other pixels: A in the placeholder's box.
        const QString whole = Soak::pictureDifference(readPicture, windowPicture);
        layout->resetToDefaults();
        QVERIFY2(!whole.isEmpty(), "the page read back draws the window's pixels: the case is not met");
        if (matches)
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        else
            QVERIFY2(!difference.isEmpty(), "the page read back differs beyond the placeholder, unseen");
    }

    // Dashes of a pen wider than a pixel end in round caps. Where the window
    // leaves a row of paper between two dashes, the reader's picture keeps
    // it too: the zigzag of 120 rows half a unit apart packs its lines closer
    // than the comparison's reach, so no other paper lies near those rows.
    void wideDashesKeepTheirGaps_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("width"); // the line width code
        QTest::addColumn<int>("percent");
        for (const bool pdf : {true, false})
            for (const int style : {9, 3, 7, 1})
                for (const int width : {4, 6, 8, 9})
                    for (const int percent : {100, 139, 300})
                        QTest::addRow("%s, style %d, width %d at %d%%", pdf ? "pdf" : "svg", style, width,
                                      percent)
                            << pdf << style << width << percent;
    }

    void wideDashesKeepTheirGaps()
    {
        QFETCH(bool, pdf);
        QFETCH(int, style);
        QFETCH(int, width);
        QFETCH(int, percent);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        const Columns zigzag(120, [](int c, int r) { return c == 0 ? r / 2.0 : double(r % 2); });
        const QString difference = dashedLineDifference(zigzag, style, width, pdf, percent);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A table ruled with patterned lines (styles 5 and 7, a checkerboard of
    // ink and paper), exported as SVG: the reader draws the lines where the
    // window does and patterned as the window does, with about as much ink.
    // The writer stroked them in solid ink, twice the window's.
    void patternedTableLinesKeepTheirPattern_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("lineStyle");
        for (const int percent : {100, 139, 300})
            for (const int line : {5, 7})
                QTest::addRow("at %d%%, lines of style %d", percent, line) << percent << line;
    }

    void patternedTableLinesKeepTheirPattern()
    {
        QFETCH(int, percent);
        QFETCH(int, lineStyle);
        if (VectorPictures::tool("rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        LayoutWindow *layout = layoutWindow();
        QVERIFY(layout);
        // No frame: the ink on the page is the patterned rules' alone.
        QVERIFY(addRuledTable(layout->getPlot(), lineStyle, 0));
        QImage read, own;
        const QString failed = readBackAndDrawing(layout, false, pageSettings(percent, QSizeF()), read, own);
        layout->resetToDefaults();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QString difference =
            VectorPictures::difference(read, own, VectorPictures::Tolerance::atPercent(percent));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        const double drawnInk = inkOf(own), readInk = inkOf(read);
        QVERIFY(drawnInk > 0);
        QVERIFY2(std::fabs(readInk - drawnInk) <= drawnInk / 4,
                 qPrintable(QStringLiteral("%1 pixels of ink in place of %2").arg(readInk).arg(drawnInk)));
    }

    // A pasted picture whose letters are filled outlines drawn under a pen
    // without a brush, as a picture recorded elsewhere may hold them, shrunk
    // from the large size they were recorded at; the plot saved as SVG or
    // PDF: the reader draws the letters in their own pale colour, as the
    // window does. Such a pen paints nothing on the screen, but the writers
    // stroked it in its colour, and the playback drew a line a pixel wide
    // over each of its strokes made thinner than that: every letter came out
    // traced in black.
    void pastedLettersWithoutAStrokeStayUnstroked_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("percent");
        for (const bool pdf : {false, true})
            for (const int percent : {100, 300})
                QTest::addRow("%s at %d%%", pdf ? "PDF" : "SVG", percent) << pdf << percent;
    }

    void pastedLettersWithoutAStrokeStayUnstroked()
    {
        QFETCH(bool, pdf);
        QFETCH(int, percent);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        // Pale enough to be paper to the comparison: any black drawn over
        // the letters is ink that matches nothing of the window's.
        const QColor pale(0xe8, 0xf4, 0xff);
        QVERIFY(std::min(pale.red(), std::min(pale.green(), pale.blue())) >= VectorPictures::Tolerance().paper);
        QPicture picture;
        {
            QPainter painter(&picture);
            painter.setPen(QPen(QBrush(), 1));
            painter.setBrush(pale);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(120);
            const double shrink = 1 / 12.7;
            for (int line = 0; line < 8; ++line) {
                QPainterPath letters;
                letters.addText(QPointF(0, 0), font, QStringLiteral("Data 2151 -36.180"));
                painter.save();
                painter.translate(10, 20 + 12 * line);
                painter.scale(shrink, shrink);
                // One outline a letter, as such pictures hold them.
                for (const QPolygonF &piece : letters.toFillPolygons())
                    painter.drawPolygon(piece);
                painter.restore();
            }
        }
        PlotWindow *window =
            app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), PlotTypes::Scatter, false, false);
        const bool pasted = window->getPlot()->addPictureObject(picture, 1, false) > 0;
        const ImageSettings settings = pageSettings(percent, QSizeF());
        QImage read, own;
        const QString failed = readBackAndDrawing(window, pdf, settings, read, own);
        window->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(pasted);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QString difference =
            VectorPictures::difference(read, own, VectorPictures::Tolerance::atPercent(settings.scalePercent));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // The letters are there, in their tint: paper to the comparison, they
        // would not be missed if they were left out.
        const auto tinted = [](const QImage &picture) {
            const QImage in = picture.convertToFormat(QImage::Format_RGB32);
            int count = 0;
            for (int y = 0; y < in.height(); ++y) {
                const auto *row = reinterpret_cast<const QRgb *>(in.constScanLine(y));
                for (int x = 0; x < in.width(); ++x)
                    count += qBlue(row[x]) - qRed(row[x]) >= 8;
            }
            return count;
        };
        const int inOwn = tinted(own), inRead = tinted(read);
        QVERIFY2(inOwn > 0 && inRead >= inOwn / 2,
                 qPrintable(QStringLiteral("%1 tinted pixels read, %2 drawn").arg(inRead).arg(inOwn)));
    }

    // A dotted line drawn piece by piece as one-pixel strokes and pixel
    // squares by turns, all in one opaque ink: the SVG holds them in a few
    // paths, not a group a piece (a page of such lines came to 196 MB and
    // 792,927 paths, more than its reader loads), and draws what the window
    // draws.
    void dottedPiecesInOneInkStayFewPaths_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("squareFirst");
        for (const int percent : {100, 200})
            for (const bool squareFirst : {false, true})
                QTest::addRow("%d%%, %s first", percent, squareFirst ? "square" : "stroke")
                    << percent << squareFirst;
    }

    void dottedPiecesInOneInkStayFewPaths()
    {
        QFETCH(int, percent);
        QFETCH(bool, squareFirst);
        if (VectorPictures::tool("rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        const QColor ink(0, 0, 0xd4);
        constexpr int Rows = 40, PerRow = 60;
        QPicture picture;
        {
            QPainter painter(&picture);
            for (int r = 0; r < Rows; ++r)
                for (int k = 0; k < PerRow; ++k) {
                    const double x = 20 + 4 * k, y = 20 + 4 * r;
                    for (int piece = 0; piece < 2; ++piece) {
                        if ((piece == 0) == squareFirst) {
                            painter.setPen(Qt::NoPen);
                            painter.setBrush(ink);
                            QPainterPath square;
                            square.addRect(QRectF(x + 2, y, 1, 1));
                            painter.drawPath(square);
                        } else {
                            painter.setPen(QPen(ink, 0));
                            painter.setBrush(Qt::NoBrush);
                            painter.drawLine(QPointF(x, y + 0.5), QPointF(x + 1, y + 0.5));
                        }
                    }
                }
        }
        PlotWindow *window =
            app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), PlotTypes::Scatter, false, false);
        const bool pasted = window->getPlot()->addPictureObject(picture, 1, false) > 0;
        ImageSettings settings = pageSettings(percent, QSizeF());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dots.svg"));
        const bool saved = !saveImageFile(window, path, FileTypes::Svg, settings);
        QImage read, own;
        const QString failed = readBackAndDrawing(window, false, settings, read, own);
        window->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(pasted && saved);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const int paths = int(file.readAll().count("<path"));
        QVERIFY2(paths < Rows * PerRow / 10,
                 qPrintable(QStringLiteral("%1 paths for %2 pieces").arg(paths).arg(2 * Rows * PerRow)));
        const QString difference =
            VectorPictures::difference(read, own, VectorPictures::Tolerance::atPercent(settings.scalePercent));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Ovals on the page, one inside the next with a pixel of paper between
    // their outlines, exported as PDF or SVG: the reader keeps that paper
    // where the window has it. A one-pixel outline was handed to the reader
    // as the curve itself, which it greyed over the pixels either side, and
    // an outline of an odd width was moved half a pixel, as a straight line
    // is, where the window draws the band about the curve: two gaps in five
    // and more filled with ink.
    void nestedOvalsKeepThePaperBetween_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("thickness");
        for (const bool pdf : {true, false})
            for (const int percent : {100, 139, 300})
                for (const int thickness : {0, 2, 3, 4, 6})
                    QTest::addRow("%s at %d%%, lines of thickness %d", pdf ? "pdf" : "svg", percent, thickness)
                        << pdf << percent << thickness;
    }

    void nestedOvalsKeepThePaperBetween()
    {
        QFETCH(bool, pdf);
        QFETCH(int, percent);
        QFETCH(int, thickness);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        LayoutWindow *layout = layoutWindow();
        QVERIFY(layout);
        Plot *page = layout->getPlot();
        Attributes outlined;
        outlined.lineThickness = short(thickness);
        // The outlines a pen's width and a pixel apart, wider than tall.
        const double scale = percent / 100.0;
        const double pen = getScaledLineThickness(thickness, 72 * scale);
        const double step = (pen + 1) / scale;
        for (int k = 0; k < 8; ++k) {
            const double rx = 20 + k * step, ry = 10 + k * step;
            QVERIFY(page->doAddObject(PlotObject(new OvalObject(
                                          page->MapRectLowToRef(QRectF(200 - rx, 200 - ry, 2 * rx, 2 * ry)), outlined)),
                                      1, -1, -1) > 0);
        }
        QImage read, own;
        const QString failed = readBackAndDrawing(layout, pdf, pageSettings(percent, QSizeF()), read, own);
        layout->resetToDefaults();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QString difference = VectorPictures::difference(read, own, VectorPictures::Tolerance::atPercent(percent));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // The smoothing of a wide band's edges, which fall within pixels at
        // even and fractional widths, inks up to a quarter of the gaps; an
        // outline off the window's pixels inked two in five and more.
        const double inked = shareOfGapsInked(read, own);
        QVERIFY2(inked <= 1.0 / 3, qPrintable(QStringLiteral("%1 % of the gaps inked").arg(100 * inked)));
    }

    // Boxes on the page framed in a solid line, each a part of a pixel wider
    // and taller than whole pixels, exported as PDF or SVG: the reader draws
    // every side of each frame on the pixels the window does, pixel for
    // pixel. A frame was moved onto the pixels as a whole, by its top left
    // corner, which left its right and bottom sides up to a pixel off the
    // window's; the reader greyed each over two pixels, the paper beside it
    // too (a column of paper between a placed plot's frame and an axis line
    // beside it came out grey on a layout page).
    void frameSidesOnTheWindowsPixels_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("thickness");
        for (const bool pdf : {true, false})
            for (const int percent : {100, 139, 300})
                for (const int thickness : {0, 2})
                    // A point's line at 139% is no whole number of pixels,
                    // which the screen and a reader each widen their own way.
                    if (percent != 139 || thickness == 0)
                        QTest::addRow("%s at %d%%, lines of thickness %d", pdf ? "pdf" : "svg", percent,
                                      thickness)
                            << pdf << percent << thickness;
    }

    void frameSidesOnTheWindowsPixels()
    {
        QFETCH(bool, pdf);
        QFETCH(int, percent);
        QFETCH(int, thickness);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        LayoutWindow *layout = layoutWindow();
        QVERIFY(layout);
        Plot *page = layout->getPlot();
        Attributes framed;
        framed.lineThickness = short(thickness);
        // Five by four boxes, their corners and sides at fifths and sevenths
        // of a point: every part of a pixel across, at each percentage.
        for (int k = 0; k < 20; ++k) {
            const QRectF box(30 + 90 * (k % 5) + 0.2 * (k % 5), 30 + 60 * (k / 5) + 0.2 * (k / 5),
                             70 + k / 7.0, 40 + k / 5.0 + k / 7.0);
            QVERIFY(page->doAddObject(PlotObject(new BoxObject(page->MapRectLowToRef(box), framed)), 1, -1,
                                      -1) > 0);
        }
        VectorPictures::Tolerance exact;
        exact.reach = 0;
        // pdftoppm greys the pixels inside a frame's corner by a quarter.
        exact.ink = exact.paper = 160;
        exact.share = 0;
        exact.slack = 0;
        const QString difference = exportDifference(layout, pdf, pageSettings(percent, QSizeF()), &exact);
        layout->resetToDefaults();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Holes of paper in ink, a hundred of them, which the reader has filled:
    // up to three pixels each are the smoothing of strokes closer than a
    // pixel; four side by side are paper the reader lost.
    void filledHolesInInk_data()
    {
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("down");
        QTest::addColumn<bool>("matches");
        QTest::newRow("one pixel") << 1 << 1 << true;
        QTest::newRow("three across") << 3 << 1 << true;
        QTest::newRow("three down") << 1 << 3 << true;
        QTest::newRow("four across") << 4 << 1 << false;
        QTest::newRow("two by two") << 2 << 2 << false;
    }

    void filledHolesInInk()
    {
        QFETCH(int, across);
        QFETCH(int, down);
        QFETCH(bool, matches);
        QImage filled(200, 200, QImage::Format_RGB32);
        filled.fill(Qt::black);
        QImage holed = filled;
        for (int i = 0; i < 100; ++i)
            for (int y = 0; y < down; ++y)
                for (int x = 0; x < across; ++x)
                    holed.setPixel(10 + 18 * (i % 10) + x, 10 + 18 * (i / 10) + y, qRgb(255, 255, 255));
        const QString difference = VectorPictures::difference(filled, holed);
        if (matches)
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        else
            QVERIFY2(!difference.isEmpty(), "the lost paper went unseen");
    }

    // Antialiasing alone: the same edges a pixel apart in gray match.
    void smoothedEdgesMatch()
    {
        QImage sharp(200, 100, QImage::Format_RGB32);
        sharp.fill(Qt::white);
        QImage smooth = sharp;
        for (int y = 20; y < 80; ++y)
            for (int x = 50; x < 150; ++x) {
                sharp.setPixel(x, y, qRgb(0, 0, 0));
                const bool edge = x == 50 || x == 149 || y == 20 || y == 79;
                smooth.setPixel(x, y, edge ? qRgb(128, 128, 128) : qRgb(0, 0, 0));
            }
        QVERIFY2(VectorPictures::difference(smooth, sharp).isEmpty(),
                 qPrintable(VectorPictures::difference(smooth, sharp)));
    }

    // A box filled with a fill pattern in green, in the plot itself or in the
    // plot placed on the layout's page, exported as SVG or PDF: the reader
    // draws its pattern as the window does, pixel for pixel, also at a
    // percentage of no whole dots a point (at 139% a pattern pixel is one
    // dot, at 178% two). A viewer draws an SVG pattern's tile on whole
    // pixels of its own and stretches it onto the page, which at a scale a
    // hair off the document's (rsvg-convert at the export's size) turned a
    // checker into a pink blur.
    void patternFillsMatchTheWindow_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<bool>("placed");
        const struct {
            const char *name;
            int code;
        } patterns[] = {{"a checker", 5}, {"sparse dots", 7}, {"a cross hatch", 12}};
        for (const bool pdf : {false, true})
            for (const int percent : {100, 139, 178, 300})
                for (const auto &pattern : patterns)
                    for (const bool placed : {false, true})
                        QTest::addRow("%s at %d%%, %s, %s", pdf ? "pdf" : "svg", percent, pattern.name,
                                      placed ? "the plot placed on the page" : "the plot")
                            << pdf << percent << pattern.code << placed;
    }

    void patternFillsMatchTheWindow()
    {
        QFETCH(bool, pdf);
        QFETCH(int, percent);
        QFETCH(int, pattern);
        QFETCH(bool, placed);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        const SineData data;
        SinePlot plot(data, QRectF(120, 120, 120, 60), pattern, MP::GreenColor);
        PlotWindow *window = plot.window;
        LayoutWindow *layout = nullptr;
        if (placed) {
            layout = layoutWindow();
            QVERIFY(layout);
            Plot *page = layout->getPlot();
            page->doClearSelection(1, false);
            page->AddPlotToLayout(0);
            QCOMPARE(page->countLayoutObjects(), 1);
            window = layout;
        }
        ImageSettings settings;
        settings.scalePercent = percent;
        settings.isTransparent = false;
        const QString difference = patternDifference(window, pdf, settings);
        if (layout)
            layout->resetToDefaults();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A plot squeezed into a frame of 5 by 1 cm, the opaque tick labels of
    // its category axis closer together than their boxes are tall: each
    // label's box hides the label before it, but for the top row of
    // letters that the window's hinting makes a pixel taller than the
    // outlines the readers draw. The walk's comparison holds for the export
    // of that plot, and still sees a box the export lacks.
    void crowdedOpaqueTickLabelsMatchTheirPlot_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QSizeF>("frame"); // hundredths of an inch
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("boxAdded");
        const QSizeF squeezed(196.85, 39.3701), wider(236.22, 39.3701);
        QTest::newRow("PDF at 400%, 5 by 1 cm") << true << 400 << squeezed << false << false;
        QTest::newRow("PDF at 400%, 5 by 1 cm, white space cut") << true << 400 << squeezed << true << false;
        QTest::newRow("PDF at 300%, 6 by 1 cm") << true << 300 << wider << false << false;
        QTest::newRow("PDF at 278%, 5 by 1 cm") << true << 278 << squeezed << false << false;
        QTest::newRow("PDF at 100%, 5 by 1 cm") << true << 100 << squeezed << false << false;
        QTest::newRow("SVG at 400%, 5 by 1 cm") << false << 400 << squeezed << false << false;
        QTest::newRow("SVG at 278%, 5 by 1 cm") << false << 278 << squeezed << false << false;
        QTest::newRow("PDF at 400%, 5 by 1 cm, a box added since") << true << 400 << squeezed << false << true;
        QTest::newRow("SVG at 400%, 5 by 1 cm, a box added since") << false << 400 << squeezed << false << true;
    }

    void crowdedOpaqueTickLabelsMatchTheirPlot()
    {
        QFETCH(bool, pdf);
        QFETCH(int, percent);
        QFETCH(QSizeF, frame);
        QFETCH(bool, minimized);
        QFETCH(bool, boxAdded);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(QStringLiteral(MP_TEST_DATA_DIR "/plotfile/crowded-opaque-tick-labels.qpc"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        struct Opened {
            PlotWindow *window =
                app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 1, false, false);
            ~Opened()
            {
                window->doClose(true);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        } opened;
        PlotWindow *window = opened.window;
        bool report = false;
        int version = 0;
        QCOMPARE(readPlotFile(file, window, report, version), 0);
        ImageSettings settings = pageSettings(percent, frame);
        settings.minimizeWhiteSpace = minimized;
        const QString path = dir.filePath(pdf ? QStringLiteral("plot.pdf") : QStringLiteral("plot.svg"));
        QVERIFY(!saveImageFile(window, path, pdf ? FileTypes::Pdf : FileTypes::Svg, settings));
        if (boxAdded) {
            Plot *plot = window->getPlot();
            const QRectF port = plot->getPlotSettings().dimensions.portRect;
            const QRectF box(port.center() - QPointF(port.width() / 8, port.height() / 6),
                             QSizeF(port.width() / 4, port.height() / 3));
            window->setNoUndo(true);
            Attributes black;
            black.fillPattern = 1;
            black.foreColor = 7;
            black.backColor = 7;
            window->buildAddObject(PlotObject(new BoxObject(plot->MapRectLowToRef(box), black)), 1, -1, false, false);
            plot->recalcAllGroups(1);
            window->setNoUndo(false);
        }
        const QFont font = QGuiApplication::font();
        QImage read, drawn;
        const QString difference = Soak::vectorExportDifference(window, path, pdf, settings, &read, &drawn);
        QVERIFY(!drawn.isNull());
        QVERIFY(!read.isNull());
        // The comparison leaves the application's font and the window's
        // drawing as they were.
        QCOMPARE(QGuiApplication::font(), font);
        QCOMPARE(QGuiApplication::font().hintingPreference(), font.hintingPreference());
        ImageSettings onWhite = settings;
        onWhite.isTransparent = false;
        QImage again;
        QCOMPARE(window->getPlot()->exportPlotImage(onWhite, again), 0);
        const QString redrawn = Soak::pictureDifference(again, drawn);
        QVERIFY2(redrawn.isEmpty(), qPrintable(redrawn));
        if (boxAdded)
            QVERIFY2(!difference.isEmpty(), "the box the export lacks went unseen");
        else
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

MP_TEST_MAIN(tst_SoakReadBack)
#include "tst_soakreadback.moc"
