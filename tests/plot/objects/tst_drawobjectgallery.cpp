/*
 * Compares renderings by ink per block rather than pixel by pixel, so that images of different
 * sizes can be set against each other. galleryPlot builds the page, drawAt renders it through the
 * plot's order list, and differingBlocks reduces two images to one share of unlike blocks. Two of
 * the tests measure that share, one between two image resolutions and one against a PDF that the
 * external pdftoppm has rasterised. The third registers two plot windows with the application,
 * which has to happen before the layout page is drawn, and counts ink in each frame. Output goes
 * to the one folder that pictureFolder hands out.
 */
#include "DrawObjectFixtures.h"
#include "plot/canvas/PlotFixtures.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Every kind of drawing object with a variety of attributes, drawn into
// pictures at 72 and 300 dpi and printed to a PDF at 600 dpi, in a temporary
// folder (kept when MP_KEEP_PICTURES is set): the pictures must show the
// same drawing at every resolution.

using namespace DrawObjects;

namespace
{

QTemporaryDir &pictureFolder()
{
    // Made on the first call and shared by every test of the run, so the pictures of all tests end
    // up side by side. The folder goes away when the program exits, unless the variable is set to
    // something that is not empty.
    static QTemporaryDir folder;
    folder.setAutoRemove(qEnvironmentVariableIsEmpty("MP_KEEP_PICTURES"));
    return folder;
}

// A 400 x 300 point page full of objects.
std::unique_ptr<Plot> galleryPlot()
{
    auto plot = squarePlot(400);
    plot->getPlotSettings().initDimensions(QRectF(0, 0, 400, 300));
    Plot &p = *plot;
    // Wraps a new object in a PlotObject and hands it to the plot; nothing in this function
    // deletes it afterwards, so each object must be passed on exactly once.
    const auto add = [&p](AbstractPObject *object) { p.doAddObject(PlotObject(object), 1, -1, -1); };
    const auto r = [&p](double x, double y, double w, double h) { return p.MapRectLowToRef(QRectF(x, y, w, h)); };
    const auto pt = [&p](double x, double y) { return p.MapPtLowToRef(QPointF(x, y)); };
    // All eleven arrowheads, the last two as two-headed dashed lines.
    for (int style = 0; style <= 10; ++style)
        add(new LineObject(style, QLineF(pt(10, 10 + 14 * style), pt(90, 10 + 14 * style)),
                           attrs(0, 1, short(style % 5 + 1), 0, short(style % 4 + 2), short(style >= 9 ? 5 : 0))));
    // Boxes: fills, gradients, dashes, double lines and shadows.
    add(new BoxObject(r(110, 10, 60, 40), attrs(2, 1, 2, 0, 3, 0)));
    add(new BoxObject(r(180, 10, 60, 40), attrs(17, 1, 1, 6, 2, 0)));
    add(new BoxObject(r(250, 10, 60, 40), attrs(0, 1, 7, 0, 3, 5)));
    add(new BoxObject(r(320, 10, 60, 40), attrs(8, 1, 7, 5, 10, 0)));
    add(new RBoxObject(r(110, 60, 60, 40), attrs(1, 1, 4, 0, 10, 0)));
    add(new RBoxObject(r(180, 60, 60, 40), attrs(0, 1, 3, 0, 11, 0)));
    add(new OvalObject(r(250, 60, 60, 40), attrs(19, 1, 2, 6, 10, 0)));
    add(new OvalObject(r(320, 60, 60, 40), attrs(12, 1, 7, 0, 11, 3)));
    // The four arcs stand 70 points apart, at x = 110, 180, 250 and 320. Only the odd quadrants
    // are filled, and only the last one is dashed.
    for (int q = 0; q <= 3; ++q)
        add(new ArcObject(r(110 + 70 * q, 110, 60, 40), q, attrs(q % 2 ? 5 : 0, 1, short(q + 1), 0, 4, q == 3 ? 2 : 0)));
    auto *polygon = new PolygonObject(attrs(14, 1, 2, 0, 5, 0));
    polygon->setPolyPoints(p.MapVectorLowToRef({{110, 170}, {170, 160}, {160, 220}, {130, 200}}));
    // The points have to be in place before this call, and the polygon is finished before it joins
    // the plot; the curve below follows the same order.
    polygon->finalizeBuildPolygon();
    add(polygon);
    auto *curve = new BezierObject(attrs(0, 1, 1, 0, 4, 0));
    // Six points make two groups of three, one group for each anchor of the curve.
    curve->setBezierPoints(p.MapVectorLowToRef({{180, 160}, {190, 200}, {200, 240}, {230, 150}, {250, 190}, {270, 230}}));
    curve->finalizeBuildBezier();
    add(curve);
    QImage image(80, 40, QImage::Format_ARGB32);
    // The factors keep each colour channel in range: red ends at 79 * 3 = 237 and green at 39 * 6
    // = 234.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            image.setPixelColor(x, y, QColor(x * 3, y * 6, 128));
    add(new ImageObject(r(290, 160, 90, 45), image, attrs(0, 1, 7, 0, 2, 0)));
    // The source of 130 x 80 goes into a box of 90 x 45, so width and height are scaled by
    // different factors. Line style 8 leaves out the frame.
    add(new PictureObject(r(290, 215, 90, 45), smallPicture(), QRectF(0, 0, 130, 80), attrs(0, 1, 7, 0, 1, 8)));
    add(new MacPictObject(r(10, 170, 80, 50), smallPict(), QRectF(0, 0, 100, 50), attrs(0, 1, 7, 0, 1, 8)));
    add(new TableObject(pt(10, 235), smallTable(), Attributes()));
    return plot;
}

QImage drawAt(Plot &plot, double resolution, int outputKind)
{
    // Pixels per point: 1 at 72 dpi, about 4.17 at 300 dpi, where the image becomes 1667 x 1250
    // pixels. The drawing rectangle keeps the unrounded size, so rounding the image does not
    // stretch the page.
    const double k = resolution / 72;
    // An image of Qt's default 72 dots per inch, as exported pictures are.
    QImage image(qRound(400 * k), qRound(300 * k), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    plot.drawOrderList(&p, QRectF(0, 0, 400 * k, 300 * k), resolution, k, 1, false, outputKind);
    // The painter has to let go of the image before it is returned.
    p.end();
    return image;
}

// Ink per block of blocks x blocks cells.
QVector<double> coverage(const QImage &image, int columns, int rows)
{
    // Cells are stored row by row. Their size may be fractional: 1667 pixels in 40 columns give
    // 41.675 pixels a column, which is why pixels are assigned by division and not by whole steps.
    QVector<double> out(columns * rows, 0);
    const double bw = double(image.width()) / columns;
    const double bh = double(image.height()) / rows;
    for (int y = 0; y < image.height(); ++y) {
        // The cap keeps the last pixels in the last row, should the division round up to the
        // number of rows.
        const int row = std::min(rows - 1, int(y / bh));
        for (int x = 0; x < image.width(); ++x) {
            // The alpha byte is forced to opaque, so only red, green and blue decide: anything but
            // pure white is ink, however faint.
            if ((image.pixel(x, y) | 0xFF000000u) != 0xFFFFFFFFu)
                out[row * columns + std::min(columns - 1, int(x / bw))] += 1;
        }
    }
    // Counts become shares of the cell's area. A cell that happened to get 42 columns of pixels
    // where the average is 41.675 can come out slightly above 1.
    for (double &v : out)
        v /= bw * bh;
    return out;
}

// The share of 40 x 30 blocks whose ink differs by more than a quarter.
double differingBlocks(const QImage &a, const QImage &b)
{
    // Both images use the same grid whatever their size in pixels, so on this page a block is
    // always 10 x 10 points and block i covers the same place in both.
    const QVector<double> ca = coverage(a, 40, 30);
    const QVector<double> cb = coverage(b, 40, 30);
    int differing = 0;
    for (int i = 0; i < ca.size(); ++i)
        differing += std::fabs(ca.at(i) - cb.at(i)) > 0.25;
    return double(differing) / ca.size();
}

int inkIn(const QImage &image, const QRect &region)
{
    int n = 0;
    // Clipping keeps pixel() inside the image; a region wholly outside leaves an empty rectangle
    // and a count of 0. QRect's right and bottom are the last pixels inside it, hence the
    // inclusive loops.
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) | 0xFF000000u) != 0xFFFFFFFFu;
    return n;
}

} // namespace

class tst_DrawObjectGallery : public QObject
{
    Q_OBJECT
private slots:
    void sameDrawingAtEveryResolution_data();
    void sameDrawingAtEveryResolution();
    void printedPageReadBack();
    void layoutPageOfTwoPlotsAndAPlaceholder();
};

void tst_DrawObjectGallery::sameDrawingAtEveryResolution_data()
{
    // The values streamed into each row must match these column types exactly, which is why the
    // resolutions are written as 300.0 and not 300.
    QTest::addColumn<double>("resolution");
    QTest::addColumn<int>("outputKind");
    QTest::newRow("300 dpi picture") << 300.0 << 1;
    QTest::newRow("300 dpi screen") << 300.0 << 0;
    QTest::newRow("144 dpi picture") << 144.0 << 1;
}

void tst_DrawObjectGallery::sameDrawingAtEveryResolution()
{
    QFETCH(double, resolution);
    QFETCH(int, outputKind);
    QVERIFY(pictureFolder().isValid());
    const auto plot = galleryPlot();
    // The reference is drawn with the row's own output kind, so that resolution is all that
    // changes between the two images.
    const QImage low = drawAt(*plot, 72, outputKind);
    const QImage high = drawAt(*plot, resolution, outputKind);
    // Row names become file names, so each row keeps its own pair: "300 dpi picture" gives
    // 300_dpi_picture_72.png and 300_dpi_picture.png.
    const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
    QVERIFY(low.save(pictureFolder().filePath(tag + "_72.png")));
    QVERIFY(high.save(pictureFolder().filePath(tag + ".png")));
    // Something of every object, and the same drawing at both resolutions.
    QVERIFY(inkIn(low, QRect(0, 0, 400, 300)) > 20000);
    // Two blank pictures would agree perfectly, so the ink count above comes first: more than
    // 20000 of the 120000 pixels. Of the 1200 blocks, at most 35 may then differ, since 36 make
    // exactly 0.03.
    const double differing = differingBlocks(low, high);
    QVERIFY2(differing < 0.03, qPrintable(QString::number(differing)));
}

void tst_DrawObjectGallery::printedPageReadBack()
{
    QVERIFY(pictureFolder().isValid());
    const QString pdf = pictureFolder().filePath("printed.pdf");
    const auto plot = galleryPlot();
    {
        // The inner block ends painter and printer, in that order, so the PDF is complete before
        // pdftoppm opens it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(600);
        // Without the full page the origin would sit at the margins, and the drawing would be
        // shifted against the reference image.
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(QSizeF(400, 300), QPageSize::Point));
        QPainter p(&printer);
        // Taken from the printer rather than from the 600 asked for, so the scale follows the
        // resolution really in force; 600 gives 8.33 dots a point.
        const double k = printer.resolution() / 72.0;
        plot->drawOrderList(&p, QRectF(0, 0, 400 * k, 300 * k), printer.resolution(), k, 1, false, 2);
    }
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                    pictureFolder().filePath("printed")});
    // False as well when the program could not be started, so the test needs pdftoppm on the path.
    // The option -singlefile keeps a page number out of the name, which makes the result
    // printed.png.
    QVERIFY(pdftoppm.waitForFinished(60000));
    QCOMPARE(pdftoppm.exitCode(), 0);
    QImage read(pictureFolder().filePath("printed.png"));
    QVERIFY(!read.isNull());
    // One pixel a point at 72 dpi: a page size changed by the printer would show up here, before
    // any blocks are compared.
    QCOMPARE(read.size(), QSize(400, 300));
    const QImage low = drawAt(*plot, 72, 2);
    // Pattern brushes go into the file as the file's own tiling patterns,
    // which the reader renders at its own scale: blocks of patterned fills
    // differ in ink, the drawing does not.
    const double differing = differingBlocks(low, read.convertToFormat(QImage::Format_ARGB32));
    // A wider limit than between two images, for the reason above: up to 119 of the 1200 blocks
    // may differ.
    QVERIFY2(differing < 0.1, qPrintable(QString::number(differing)));
}

void tst_DrawObjectGallery::layoutPageOfTwoPlotsAndAPlaceholder()
{
    QVERIFY(pictureFolder().isValid());
    MPApplication *app = MPApplication::instance();
    std::vector<std::unique_ptr<PlotWindow>> windows;
    for (int w = 0; w < 2; ++w) {
        windows.push_back(std::make_unique<PlotWindow>(app->getMasterPlotSettings(), GeneralFitTable(), 1, nullptr));
        Plot *plot = windows.back()->getPlot();
        plot->getPlotSettings().initDimensions(QRectF(0, 0, 200, 150));
        plot->doAddObject(PlotObject(new OvalObject(plot->MapRectLowToRef(QRectF(20, 20, 160, 110)),
                                                    attrs(short(1 + w), 1, short(2 + w), 0, 4, 0))),
                          1, -1, -1);
        plot->doAddObject(PlotObject(new LineObject(1, QLineF(plot->MapPtLowToRef(QPointF(10, 140)),
                                                             plot->MapPtLowToRef(QPointF(190, 10))),
                                                    attrs(0, 1, 7, 0, 4, 0))),
                          1, -1, -1);
        // The lists are given a bare pointer while the vector keeps ownership, so every window has
        // to be taken out again before the vector goes.
        app->addWindowToLists(windows.back().get(), PlotWindowType);
    }
    auto page = squarePlot(600);
    page->getPlotSettings().initDimensions(QRectF(0, 0, 600, 400));
    for (int q = 0; q < 3; ++q) {
        LayoutObjSizeRecord record;
        record.useFrameSize = true;
        // Origins are in hundredths of an inch, 100 to 72 points. The frames start at x = 20, 220
        // and 420 points, so the second origin is 220 * 100 / 72, about 305.6. Index 9 lies beyond
        // the two registered windows and gives the placeholder.
        record.origin = QPointF((20 + 200 * q) * 100.0 / 72, 50 * 100.0 / 72);
        page->doAddObject(PlotObject(new LayoutObject(QRectF(), q == 2 ? 9 : q, record, attrs(0, 1, 7, 0, 2, 0))), 1,
                          -1, -1);
    }
    QImage image(600, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    page->drawOrderList(&p, QRectF(0, 0, 600, 400), 72, 1, 1, true, 0);
    p.end();
    QVERIFY(image.save(pictureFolder().filePath("layout_page.png")));
    // Both plots drawn in their frames, the third a placeholder.
    QVERIFY(inkIn(image, QRect(60, 90, 100, 60)) > 3000);
    // The probed area lies wholly inside the oval of its plot, and more than half of its 6000
    // pixels must carry the oval's fill.
    QVERIFY(inkIn(image, QRect(260, 90, 100, 60)) > 3000);
    QVERIFY(inkIn(image, QRect(480, 110, 60, 40)) == 0);
    // Done while the windows still exist, as their ids are needed; the application outlives this
    // function and must not keep pointers to them.
    for (const auto &w : windows)
        app->removePlotWindowFromAllLists(w->getWindowId());
    if (!qEnvironmentVariableIsEmpty("MP_KEEP_PICTURES"))
        qInfo("pictures in %s", qPrintable(pictureFolder().path()));
}

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included here, after the class.
MP_TEST_MAIN(tst_DrawObjectGallery)
#include "tst_drawobjectgallery.moc"
