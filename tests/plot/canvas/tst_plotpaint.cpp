/*
 * Builds small plots in code, paints them offscreen, prints them to PDF or exports them to TIFF,
 * and checks the result pixel by pixel. The helpers at the top make a page, put boxes, labels and
 * a recorded picture on it, and turn the plot into a QImage; the tests change one thing, render,
 * and compare single pixels or counts of a colour. Positions are given in page points and scaled
 * by resolution / 72, so one table of points serves several resolutions. Expected fill colours are
 * read from the plot's own colour table. The folder for pictures, the list of draw calls, the
 * build hook and the dialog hook are shared by the whole program, so a test that uses one must
 * clear or reset it.
 */
#include "../objects/DrawObjectFixtures.h"
#include "DataSheet.h"
#include "PlotFixtures.h"
#include "shell/DataDialogRunner.h"
#include "shell/MessageCatcher.h"
#include "shell/MPApplication.h"
#include "core/ImageSettings.h"
#include "docfiles/ImageExport.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/objects/TableObject.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"
#include "support/RenderedPage.h"

#include <QImageReader>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

// The canvas painted offscreen (QWidget::render into an image) and printed to
// a PDF read back with pdftoppm. The pictures stay in a temporary folder, kept
// when MP_KEEP_PICTURES is set.

namespace
{

// The folder is made on the first call and lives until the program ends, when the static object is
// destroyed and removes it unless auto-removal was turned off. Files of different tests land side
// by side, so their names must differ.
QTemporaryDir &pictureFolder()
{
    // A function-local static is created on first use, after the program has started, and not
    // during static initialization.
    static QTemporaryDir folder;
    folder.setAutoRemove(qEnvironmentVariableIsEmpty("MP_KEEP_PICTURES"));
    return folder;
}

// Stands in for the window behind a canvas, so that a test can switch between the ordinary and the
// layout look without creating a real one. Set layout before rendering.
class FakeWindow : public PlotWindowLink
{
public:
    int getUndoMacroDepth() const override { return 0; }
    bool isLayoutWindow() const override { return layout; }
    void buildResizePlot(const PlotDimensions &, const PlotDimensions &) override {}
    QByteArray saveGeneralFits() const override { return QByteArray(); }
    void loadGeneralFits(const QByteArray &) override {}
    bool layout = false;
};

// Draw calls seen by an object that only records them.
struct DrawCall {
    double resolution;
    double scale;
    bool showSelection;
    int mode;
};
// The list lives outside the probe, so it takes in the calls of a clone as well as of the first
// object. It keeps growing until a test clears it.
QVector<DrawCall> &drawCalls()
{
    static QVector<DrawCall> calls;
    return calls;
}

// Paints nothing; it goes into a plot like any other object and its draw method notes the
// arguments it was given. That shows what the plot passes down for the screen and for a printer
// without measuring pixels.
class ProbeObject : public AbstractPObject
{
public:
    ProbeObject() : AbstractPObject(BoxObjectType, Attributes()) {}
    AbstractPObject *clone() const override { return new ProbeObject(*this); }
    void draw(QPainter *, PlotHost *, double resolution, double scale, const QRectF &, int, bool showSelection,
              int mode, bool) override
    {
        // The order follows the fields of DrawCall: resolution, scale, showSelection, mode. The
        // first two are both doubles, so swapping them would still compile.
        drawCalls().append({resolution, scale, showSelection, mode});
    }
};

// Counts the builds a plot asks for while the object lives. The hook is static in Plot, so it
// covers every plot in the program and a second counter would replace the first.
struct BuildCounter {
    int calls = 0;
    BuildCounter()
    {
        // The lambda holds this, so the counter must stay where it is until the destructor takes
        // the hook out.
        Plot::setBuildHook([this](Plot &, int, bool, bool, bool, int) {
            ++calls;
            return false;
        });
    }
    // Without this the next build would call into a counter that no longer exists.
    ~BuildCounter() { Plot::setBuildHook(nullptr); }
};

// The page is 600 x 400 points; a transparent background shows it white.
const QRectF PageRect(0, 0, 600, 400);
// In page points, with its centre at (80, 65). Several tests probe this centre and its corners, so
// the other boxes and labels of a page are kept clear of it.
const QRectF SolidBoxRect(40, 40, 80, 50);

// The colour is an index into the plot's colour table and not an RGB value; the tests look up the
// same index to learn which pixel to expect.
Attributes solidAttributes(short colour)
{
    Attributes a;
    a.fillPattern = 1;
    a.penPattern = 1;
    a.foreColor = colour;
    a.backColor = 0;
    a.lineThickness = 2;
    return a;
}

// An empty page of 600 x 400 points in a widget of matching size. Tests that go on to add objects
// mostly ask for 72 here and change the resolution afterwards, which also exercises the rescaling
// of what is already on the page.
std::unique_ptr<Plot> pagePlot(double resolution)
{
    auto plot = makePlot(1, 72);
    plot->getPlotSettings().initDimensions(PageRect);
    plot->getPlotSettings().generalOptions.backgroundColor = -1;
    // The root group's frame has to follow the page size that was just set, and it is stored in
    // reference coordinates like the frames of the other objects.
    if (GroupObject *root = plot->getGroupObject(1))
        root->frame = plot->MapRectLowToRef(PageRect);
    // The widget size depends on the resolution, so the resize has to come second. In the other
    // order the widget would keep the 72 dpi size and a 144 dpi page would be cut off in the
    // rendered image.
    plot->ChangePlotResolution(resolution);
    plot->resize(plot->getPlotWidgetSize());
    return plot;
}

// Takes the rectangle in page points and returns the entry's index in the order list, which
// callers use to select, hide or group it.
int addBox(Plot &plot, const QRectF &lowRect, short colour, int group = 1, bool rounded = false)
{
    const QRectF r = plot.MapRectLowToRef(lowRect);
    // The cast gives both branches of the conditional one common type; pointers to two different
    // classes would not compile.
    AbstractPObject *object = rounded ? static_cast<AbstractPObject *>(new RBoxObject(r, solidAttributes(colour)))
                                      : new BoxObject(r, solidAttributes(colour));
    return plot.doAddObject(PlotObject(object), group, -1, -1);
}

// Returns an order list index like addBox. Kind and id matter only for legend entries, where the
// id counts the entries from 0.
int addLabel(Plot &plot, const QString &text, const QPointF &low, int group = 1, short kind = PlotLabel::StandardKind,
             short id = 0)
{
    PlotLabel label;
    label.init();
    // The style list is put in order before the text is set, so setText has a style to work with.
    label.label.checkForEmptyStyleList();
    label.setText(text);
    label.kind = kind;
    label.labelId = id;
    label.position = plot.MapPtLowToRef(low);
    return plot.doAddLabel(label, group, -1, -1);
}

// A line picture with a wide and a dashed curve, and markers over it.
void recordPicture(Plot &plot, int points, int markerCount = 24, double phase = 0)
{
    // Everything is laid out as fractions of the axis rectangle in high-resolution coordinates, so
    // the picture does not depend on the screen resolution. The wide curve is 0.4 of the height
    // times a sine around the middle and so stays between 0.1 and 0.9 of the height.
    PlotSettings &settings = plot.getPlotSettings();
    const QRectF axis = settings.getHiResAxis();
    PlotPic &pic = plot.getPlotPic();
    // Starts a new recording; closePlotPic ends it. The drawing calls belong between the two, and
    // a second call of this function replaces the picture instead of adding to it.
    pic.initPlotPic(settings.dimensions.getHiResPort());
    pic.PicPenNormal();
    pic.PicAColor(4);
    pic.PicPenSize(40);
    pic.PicMoveTo(axis.left(), axis.center().y());
    // The loop includes both ends, so there are points + 1 line calls. The number of calls does
    // not depend on the phase, which lets a test record a different curve of the same length.
    for (int i = 0; i <= points; ++i) {
        const double t = double(i) / points;
        pic.PicLineTo(axis.left() + t * axis.width(),
                      axis.center().y() - 0.4 * axis.height() * std::sin(12.0 * t + phase));
    }
    pic.PicPenNormal();
    pic.PicAColor(2);
    pic.PicLinePat(3);
    // The dashed curve starts 0.2 of the height above the bottom edge and rises to 0.2 + 0.6 = 0.8
    // at the right end, with a steeper slope as t grows.
    pic.PicM_off(axis.left(), axis.bottom() - 0.2 * axis.height());
    for (int i = 0; i <= points; ++i) {
        const double t = double(i) / points;
        pic.PicL_off(axis.left() + t * axis.width(), axis.bottom() - (0.2 + 0.6 * t * t) * axis.height());
    }
    // Back to a solid line before the frame is drawn; otherwise the dash pattern would still apply
    // to it.
    pic.PicLinePat(0);
    pic.PicAColor(7);
    pic.PicPenSize(10);
    pic.PicFrameRect(axis);
    pic.closePlotPic();
    // Markers get colour 3 and the curve colour 4, so a test can count the pixels of each
    // separately although the markers sit on the curve.
    VariableSettings &v = settings.variables[0];
    v.main.marker = 1;
    v.main.markerSize = 40;
    v.main.lineColor = 3;
    v.main.fillColor = 3;
    v.main.markerShow = 2;
    QVector<MarkerPt> &markers = plot.getMarkerPts();
    // Cleared first because the plot keeps its markers between calls. The list then holds
    // markerCount + 1 points on the same sine as the wide curve.
    markers.clear();
    for (int i = 0; i <= markerCount; ++i) {
        const double t = double(i) / markerCount;
        markers.append(MarkerPt(axis.left() + t * axis.width(),
                                axis.center().y() - 0.4 * axis.height() * std::sin(12.0 * t + phase), short(0)));
    }
}

// Owns the plot and remembers where each entry sits in its order list; -1 means the entry was not
// added.
struct HandPage {
    std::unique_ptr<Plot> plot;
    int solidBox = -1, roundedBox = -1, label = -1, userGroup = -1, legend = -1, plotGroup = -1, frame = -1;
};

// Boxes, a rounded box, labels, a user group, a legend and the plot frame
// with its picture and markers; some of them selected.
HandPage handPage(double resolution, bool selected)
{
    // The page is put together at 72 dpi whatever resolution was asked for, and switched at the
    // end. Pages made for 72 and 144 dpi therefore start from the same entries.
    HandPage page;
    page.plot = pagePlot(72);
    Plot &plot = *page.plot;
    page.plotGroup = plot.initPlotGroup();
    // Asks for the first plot frame inside the group that initPlotGroup has just made.
    page.frame = plot.findNthObjectOfType(page.plotGroup, PlotDataObjectType, -1, 1);
    recordPicture(plot, 400);
    plot.getPlotSettings().displayLegend = true;
    // The legend is a group inside the plot group. Its box and its two labels are added to that
    // inner group and not to the page.
    page.legend = plot.AddGroup(page.plotGroup, -1, GroupObject::LegendGroup, -1);
    plot.doAddObject(PlotObject(new LegendBoxObject(plot.MapRectLowToRef(QRectF(470, 20, 110, 50)), Attributes())),
                     page.legend, -1, -1);
    addLabel(plot, QStringLiteral("First curve"), QPointF(500, 38), page.legend, PlotLabel::LegendKind, 0);
    addLabel(plot, QStringLiteral("Second curve"), QPointF(500, 58), page.legend, PlotLabel::LegendKind, 1);
    // A group's frame is worked out from its members, so this comes after the last of them. The
    // plot group, which contains the legend, has its turn further down, once the legend's frame is
    // known.
    plot.calcGroupFrame(page.legend);
    page.solidBox = addBox(plot, SolidBoxRect, 5);
    page.roundedBox = addBox(plot, QRectF(140, 40, 80, 50), 6, 1, true);
    page.label = addLabel(plot, QStringLiteral("Painted page"), QPointF(250, 70));
    // The group's two boxes overlap: the first spans x 40 to 100 and y 320 to 360, the second
    // starts at (80, 340).
    page.userGroup = plot.AddGroup(1, -1, GroupObject::UserGroup, -1);
    addBox(plot, QRectF(40, 320, 60, 40), 2, page.userGroup);
    addBox(plot, QRectF(80, 340, 60, 40), 3, page.userGroup);
    addLabel(plot, QStringLiteral("In a group"), QPointF(150, 370), page.userGroup);
    plot.calcGroupFrame(page.userGroup);
    plot.calcGroupFrame(page.plotGroup);
    // Done last, when all indexes are known. The rounded box stays unselected on purpose, since
    // selectedItemsAlone relies on it being left out.
    if (selected) {
        for (int entry : {page.solidBox, page.label, page.userGroup, page.legend})
            plot.getOrderList()[entry].setSelected(true);
    }
    plot.ChangePlotResolution(resolution);
    plot.resize(plot.getPlotWidgetSize());
    return page;
}

// An empty region renders the whole widget. The image has the widget's size in both cases, so a
// pixel has the same coordinates in a full and in a partial picture.
QImage render(QWidget &widget, const QRegion &region = QRegion())
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // A near-black colour that is used nowhere else in the tests marks pixels the widget did not
    // touch; partialRepaintMatchesFullPaint looks for it just outside its region.
    image.fill(QColor(1, 2, 3));
    if (region.isEmpty())
        widget.render(&image);
    else
        widget.render(&image, region.boundingRect().topLeft(), region);
    return image;
}

// Outside the image: a value no colour has.
QRgb rgbAt(const QImage &image, const QPoint &p)
{
    // The mask drops the alpha byte, leaving 24 bits. 0x1000000 is one more than the largest such
    // value, so a probe outside the image fails its comparison instead of matching something by
    // chance.
    return image.valid(p) ? image.pixel(p) & 0xFFFFFF : 0x1000000;
}

// Floor and not a plain cast, which rounds towards zero: -0.5 belongs to pixel -1, while int(-0.5)
// is 0.
QPoint pixelOf(const QPointF &p)
{
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

// The plot printed on Letter paper with half-inch margins to a 300 dpi PDF,
// read back at readDpi; a null image when printing or reading failed.
QImage printAndReadBack(Plot &plot, const QString &name, int readDpi, bool gray)
{
    // The PDF and the PNG share the name and differ only in the extension, so each caller needs a
    // name of its own.
    const QString pdf = pictureFolder().filePath(name + QStringLiteral(".pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The tests compute positions from this number: one point is 300 / 72 = 4.17 device pixels.
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    if (!plot.printPlot(&printer))
        return QImage();
    // With -singlefile pdftoppm writes exactly name.png; otherwise it would append a page number
    // and the read at the end would not find the file.
    QStringList arguments{QStringLiteral("-r"), QString::number(readDpi), QStringLiteral("-png"),
                          QStringLiteral("-singlefile")};
    if (gray)
        arguments << QStringLiteral("-gray");
    arguments << pdf << pictureFolder().filePath(name);
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), arguments);
    // Also the way out when pdftoppm is not installed or takes longer than a minute. Callers
    // compare the size of the result first, and a null image of size 0 x 0 fails there.
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return QImage();
    return QImage(pictureFolder().filePath(name + QStringLiteral(".png")));
}

// A line plot of a hidden data window's two columns whose text (title,
// axis titles, tick labels) is of the size given in points.
struct TextPlot {
    // Declared before the window and destroyed after the destructor's body has run, so the columns
    // outlive the window that plots them.
    Sheet data;
    PlotWindow *window = nullptr;
    explicit TextPlot(double points) : data(columnsOfRoots())
    {
        // Installs the build hook that buildPlot needs below, so it has to come before the first
        // build.
        installPlotRebuild();
        PlotSettings style = GetMasterPlotSettings();
        for (LAttributes &a : style.labelAttributes)
            a.size = short(std::lround(points));
        // The sizes are held twice in the settings; both lists have to carry the new size for the
        // build to use it.
        style.buildLabelAttributes = style.labelAttributes;
        window = MPApplication::instance()->createNewPlotWin(style, GetGeneralFitTable(), 1, false, false);
        Plot *plot = window->getPlot();
        addGroup(plot->getPlotSelection(), data, {0, 1});
        plot->buildPlot(1, false, false, false, 0);
    }
    ~TextPlot()
    {
        window->doClose(true);
        // A deletion left to the event loop would otherwise wait, as no loop runs here. Sending
        // the deferred deletions now removes the window before the sheet goes away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The destructor closes the window, so a copy would close the same one twice.
    TextPlot(const TextPlot &) = delete;
    TextPlot &operator=(const TextPlot &) = delete;

private:
    // 24 rows: x runs from 0 to 23 * 4.5 = 103.5 and y, a scaled square root, from 0 to about
    // 1.77. The values only need to give axes with ordinary tick labels.
    static QVector<QVector<double>> columnsOfRoots()
    {
        QVector<QVector<double>> columns(2);
        for (int r = 0; r < 24; ++r) {
            columns[0].append(r * 4.5);
            columns[1].append(std::sqrt(r) * 0.37);
        }
        return columns;
    }
};

// The plot exported as File > Save As does to a TIFF file at a resolution,
// read back; a null image when either failed.
QImage exportedTiff(PlotWindow *window, const QString &path, int percent)
{
    // Starts from the default settings and changes only the scale and the background, so 400
    // percent gives an image four times as wide and as high as the default.
    ImageSettings settings;
    SetDefaultImageExportSettings(settings, 0);
    settings.scalePercent = percent;
    settings.isTransparent = false;
    // saveImageFile returns 0 for success, so any other value ends here with a null image.
    if (saveImageFile(window, path, FileTypes::Tiff, settings))
        return QImage();
    // One fixed format without alpha, so that two exports can be compared pixel for pixel. A
    // failed read gives a null image, which stays null through the conversion.
    return QImageReader(path).read().convertToFormat(QImage::Format_RGB32);
}

// These colours have no alpha byte, to match what rgbAt returns; a literal such as 0xFFB2B2B2
// would never compare equal.
const QRgb Desk = 0xB2B2B2;
const QRgb Black = 0x000000;
const QRgb White = 0xFFFFFF;
// Stands for the colour of the solid box in a table of expected pixels.
const uint BoxFill = 0xFFFFFFFFu;

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs a test with its table by
// name: foo_data fills the rows and foo runs once for each. A renamed test needs its _data slot
// renamed too, or it loses its rows.
class tst_PlotPaint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pixelsAtKnownPoints_data();
    void pixelsAtKnownPoints();
    void backgroundOfThePage_data();
    void backgroundOfThePage();
    void hiddenEntriesAndTheirMembers_data();
    void hiddenEntriesAndTheirMembers();
    void paperBoundary_data();
    void paperBoundary();
    void handBuiltPage_data();
    void handBuiltPage();
    void paintingNeverRebuilds();
    void partialRepaintMatchesFullPaint_data();
    void partialRepaintMatchesFullPaint();
    void repaintAfterChangeMatchesFullPaint_data();
    void repaintAfterChangeMatchesFullPaint();
    void selectedItemsAlone();
    void printedPageReadBack();
    void printedThinLinesReadBack();
    void printingDrawsAtPrinterResolution();
    void printFailureIsReported_data();
    void printFailureIsReported();
    void markingThePlotChanged();
    void picturesOfOlderFiles_data();
    void picturesOfOlderFiles();
    void largeTextExportsAlikeEveryTime_data();
    void largeTextExportsAlikeEveryTime();
};

void tst_PlotPaint::initTestCase()
{
    // A failure in initTestCase stops the whole run, so the other tests can count on a folder to
    // write to.
    QVERIFY(pictureFolder().isValid());
}

void tst_PlotPaint::pixelsAtKnownPoints_data()
{
    // A point on the page in points, or an offset in pixels from the screen
    // port's bottom-right corner (the shadow and the grow box do not scale).
    QTest::addColumn<double>("resolution");
    QTest::addColumn<bool>("layout");
    QTest::addColumn<bool>("fromCorner");
    QTest::addColumn<QPointF>("where");
    QTest::addColumn<uint>("expected");
    // The same rows at both resolutions. At 72 dpi the port ends at (600, 400), so the offset (40,
    // -200) is pixel (640, 200); at 144 dpi it ends at (1200, 800) and the same offset is (1240,
    // 600).
    for (const double dpi : {72.0, 144.0}) {
        const QByteArray d = QByteArray::number(dpi);
        QTest::newRow(d + " desk right") << dpi << false << true << QPointF(40, -200) << uint(Desk);
        QTest::newRow(d + " desk below") << dpi << false << true << QPointF(-200, 40) << uint(Desk);
        QTest::newRow(d + " bottom shadow") << dpi << false << true << QPointF(-100, 4) << uint(Black);
        QTest::newRow(d + " right shadow") << dpi << false << true << QPointF(4, -100) << uint(Black);
        // Together with the row above this brackets the shadow's width: black at 4 pixels from the
        // edge and desk again at 7. In a layout window it is narrower, black at 2 and desk at 4.
        QTest::newRow(d + " beyond the shadow") << dpi << false << true << QPointF(7, -100) << uint(Desk);
        QTest::newRow(d + " page") << dpi << false << false << QPointF(300, 300) << uint(White);
        QTest::newRow(d + " box fill") << dpi << false << false << SolidBoxRect.center() << uint(BoxFill);
        QTest::newRow(d + " grow box inner corner") << dpi << false << true << QPointF(0, 0) << uint(White);
        QTest::newRow(d + " grow box outer corner") << dpi << false << true << QPointF(5, 5) << uint(White);
        QTest::newRow(d + " grow box outer side") << dpi << false << true << QPointF(5, 3) << uint(White);
        QTest::newRow(d + " inside the grow box") << dpi << false << true << QPointF(2, 2) << uint(Black);
        QTest::newRow(d + " between its squares") << dpi << false << true << QPointF(4, 4) << uint(Black);
        QTest::newRow(d + " layout shadow") << dpi << true << true << QPointF(2, -100) << uint(Black);
        QTest::newRow(d + " layout beyond shadow") << dpi << true << true << QPointF(4, -100) << uint(Desk);
        // The same pixel as in the inner corner row, white there and black here: only the ordinary
        // window draws the grow box.
        QTest::newRow(d + " layout has no grow box") << dpi << true << true << QPointF(0, 0) << uint(Black);
    }
}

void tst_PlotPaint::pixelsAtKnownPoints()
{
    QFETCH(double, resolution);
    QFETCH(bool, layout);
    QFETCH(bool, fromCorner);
    QFETCH(QPointF, where);
    QFETCH(uint, expected);
    const auto plot = pagePlot(72);
    FakeWindow window;
    window.layout = layout;
    plot->setWindowLink(&window);
    addBox(*plot, SolidBoxRect, 5);
    // The box was added at 72 dpi and must move with the page: at 144 dpi its centre (80, 65) is
    // looked for at (160, 130).
    plot->ChangePlotResolution(resolution);
    plot->resize(plot->getPlotWidgetSize());
    const QImage image = render(*plot);
    // Page points are scaled without adding an origin, so the page has to start at the widget's
    // pixel (0, 0).
    const QPointF p = fromCorner ? plot->getScreenPort().bottomRight() + where : where * resolution / 72;
    // The table of rows is filled before any plot exists, so the real fill colour can only be put
    // in here. The placeholder uses the alpha byte as well and cannot be mistaken for White.
    if (expected == BoxFill)
        expected = plot->getColorTable().at(5).rgb() & 0xFFFFFF;
    // Compared as hexadecimal text so that a failure prints both colours in readable form.
    QCOMPARE(QString::number(rgbAt(image, pixelOf(p)), 16), QString::number(expected, 16));
}

void tst_PlotPaint::backgroundOfThePage_data()
{
    QTest::addColumn<int>("background");
    QTest::addColumn<bool>("layout");
    QTest::newRow("transparent") << -1 << false;
    QTest::newRow("opaque") << 3 << false;
    QTest::newRow("layout page, opaque") << 3 << true;
}

void tst_PlotPaint::backgroundOfThePage()
{
    QFETCH(int, background);
    QFETCH(bool, layout);
    const auto plot = pagePlot(72);
    FakeWindow window;
    window.layout = layout;
    plot->setWindowLink(&window);
    plot->getPlotSettings().generalOptions.backgroundColor = short(background);
    const QImage image = render(*plot);
    // A negative index means transparent, and the canvas then shows white; otherwise the plot
    // itself tells which colour the index stands for.
    const QRgb expected = background < 0 ? White : plot->getPlotBackColor().rgb() & 0xFFFFFF;
    // If the page had the desk's colour, the next check would pass even with no page drawn.
    QVERIFY(expected != Desk);
    QCOMPARE(QString::number(rgbAt(image, QPoint(300, 200)), 16), QString::number(expected, 16));
    // 20 pixels to the right of the 600 pixel page and past its shadow: the background must stop
    // at the page's edge.
    QCOMPARE(rgbAt(image, QPoint(620, 200)), Desk);
}

void tst_PlotPaint::hiddenEntriesAndTheirMembers_data()
{
    QTest::addColumn<bool>("groupVisible");
    QTest::addColumn<bool>("boxVisible");
    QTest::addColumn<bool>("drawn");
    // In the hidden group row the box itself is still marked visible, so it can only disappear
    // because its group does.
    QTest::newRow("both visible") << true << true << true;
    QTest::newRow("hidden group") << false << true << false;
    QTest::newRow("hidden member") << true << false << false;
}

void tst_PlotPaint::hiddenEntriesAndTheirMembers()
{
    QFETCH(bool, groupVisible);
    QFETCH(bool, boxVisible);
    QFETCH(bool, drawn);
    const auto plot = pagePlot(72);
    const int group = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
    const int box = addBox(*plot, SolidBoxRect, 5, group);
    // Added to the page after the group, so it follows the hidden entries in the order list. It
    // would vanish too if drawing stopped at a hidden entry or skipped too many.
    const int after = addBox(*plot, QRectF(200, 40, 50, 50), 6);
    plot->calcGroupFrame(group);
    plot->getOrderList()[group].setVisible(groupVisible);
    plot->getOrderList()[box].setVisible(boxVisible);
    QVERIFY(after > 0);
    const QImage image = render(*plot);
    const QRgb fill = plot->getColorTable().at(5).rgb() & 0xFFFFFF;
    // Compares two booleans: whether the pixel has the fill colour, and whether it should have.
    QCOMPARE(rgbAt(image, pixelOf(SolidBoxRect.center())) == fill, drawn);
    // What follows the hidden entry is drawn all the same.
    QCOMPARE(rgbAt(image, QPoint(225, 65)), plot->getColorTable().at(6).rgb() & 0xFFFFFF);
}

void tst_PlotPaint::paperBoundary_data()
{
    // Letter paper less its default margins: 558 x 738 points.
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("horizontal");
    // 550 and not a width just under 558: the test looks at column 558, which here lies 8 pixels
    // right of the page and so clear of its black shadow.
    QTest::newRow("smaller than the paper") << QSizeF(550, 400) << true << false << false;
    QTest::newRow("wider") << QSizeF(700, 400) << true << true << false;
    QTest::newRow("taller") << QSizeF(500, 850) << true << false << true;
    QTest::newRow("wider and taller") << QSizeF(700, 850) << true << true << true;
    QTest::newRow("not shown") << QSizeF(700, 850) << false << false << false;
}

void tst_PlotPaint::paperBoundary()
{
    QFETCH(QSizeF, page);
    QFETCH(bool, shown);
    QFETCH(bool, vertical);
    QFETCH(bool, horizontal);
    MPApplication *app = MPApplication::instance();
    // The setting belongs to the application and would carry over into later tests, so the old
    // value is kept.
    const bool wasShown = app->getShowPlotPaperBoundary();
    app->setShowPlotPaperBoundary(shown);
    const auto plot = pagePlot(72);
    // Replaces the 600 x 400 page of pagePlot, so the widget has to be resized again to fit.
    plot->getPlotSettings().initDimensions(QRectF(QPointF(0, 0), page));
    plot->resize(plot->getPlotWidgetSize());
    const QImage image = render(*plot);
    // Put back right after the render and before the first check, because a failing QCOMPARE
    // returns from the function at once.
    app->setShowPlotPaperBoundary(wasShown);
    const QSize paper = app->getPageSetup(1).getRect().size();
    QCOMPARE(paper, QSize(558, 738));
    // Counts the black pixels in the column at the paper's right edge, from the top to the bottom
    // of the page; the next loop does the same along its lower edge. Points outside the image
    // count as not black.
    int down = 0;
    for (int y = 0; y < int(page.height()); ++y)
        down += rgbAt(image, QPoint(paper.width(), y)) == Black;
    int across = 0;
    for (int x = 0; x < int(page.width()); ++x)
        across += rgbAt(image, QPoint(x, paper.height())) == Black;
    // A dotted line: about every other pixel, along the whole edge.
    QCOMPARE(down > page.height() / 3, vertical);
    QCOMPARE(across > page.width() / 3, horizontal);
    // The upper limit tells a dotted line from a solid one. On a page 400 high the dots number
    // about 200, which lies between 133 and 266; a solid line would give 400.
    if (vertical)
        QVERIFY(down < page.height() * 2 / 3);
}

void tst_PlotPaint::handBuiltPage_data()
{
    QTest::addColumn<double>("resolution");
    QTest::newRow("72 dpi") << 72.0;
    QTest::newRow("144 dpi") << 144.0;
}

void tst_PlotPaint::handBuiltPage()
{
    QFETCH(double, resolution);
    // Two pages that differ only in the selection, so any difference between their images comes
    // from the selection marks.
    HandPage page = handPage(resolution, true);
    HandPage plain = handPage(resolution, false);
    const QImage image = render(*page.plot);
    const QImage unselected = render(*plain.plot);
    // The resolution is part of the name, which keeps the row for 144 dpi from overwriting the
    // picture of the row for 72.
    QVERIFY(image.save(pictureFolder().filePath(QStringLiteral("page_%1.png").arg(resolution))));
    const double k = resolution / 72;
    // The selected box's corner handle inverts what is under it.
    const QPoint corner = pixelOf(SolidBoxRect.topLeft() * k);
    // Inverting flips all 24 bits: 0x123456 under the handle becomes 0xEDCBA9. The unselected page
    // supplies the colour underneath, and the mask removes the bits above 24 that ~ sets.
    QCOMPARE(rgbAt(image, corner), ~rgbAt(unselected, corner) & 0xFFFFFF);
    // Away from every handle the two pages are the same.
    const QPoint middle = pixelOf(SolidBoxRect.center() * k);
    QCOMPARE(rgbAt(image, middle), rgbAt(unselected, middle));
    QCOMPARE(rgbAt(image, middle), page.plot->getColorTable().at(5).rgb() & 0xFFFFFF);
    // The picture's curve and a marker are inside the axis rectangle.
    const QRectF axis = page.plot->MapRectHiToLocal(page.plot->getPlotSettings().getHiResAxis(),
                                                    page.plot->getScreenPort());
    // With an axis rectangle this small or empty the loops below would look at next to nothing.
    QVERIFY(axis.width() > 100 && axis.height() > 100);
    int curve = 0;
    int marker = 0;
    const QRgb curveColour = page.plot->getColorTable().at(4).rgb() & 0xFFFFFF;
    const QRgb markerColour = page.plot->getColorTable().at(3).rgb() & 0xFFFFFF;
    // Two pixels are left out on every side to keep away from the frame, which runs along the edge
    // of the axis rectangle.
    for (int y = int(axis.top()) + 2; y < int(axis.bottom()) - 2; ++y) {
        for (int x = int(axis.left()) + 2; x < int(axis.right()) - 2; ++x) {
            const QRgb c = rgbAt(image, QPoint(x, y));
            curve += c == curveColour;
            marker += c == markerColour;
        }
    }
    // The curve crosses the whole width with a wide pen, so it must give more than one pixel for
    // each column on average, even with the markers covering parts of it.
    QVERIFY2(curve > axis.width(), qPrintable(QString::number(curve)));
    QVERIFY2(marker > 50, qPrintable(QString::number(marker)));
}

void tst_PlotPaint::paintingNeverRebuilds()
{
    // Created before the page, so builds during its setup would count too, and destroyed after it,
    // so the hook is in place for the page's whole life.
    BuildCounter builds;
    HandPage page = handPage(72, true);
    Plot &plot = *page.plot;
    render(plot);
    // Each step below is a change after which the canvas must be painted differently, followed by
    // a paint: widget size, resolution, origin, and last a small region.
    plot.resize(900, 700);
    render(plot);
    plot.ChangePlotResolution(144);
    render(plot);
    plot.setOrigin(QPointF(100, 50));
    render(plot);
    render(plot, QRegion(10, 10, 50, 20));
    plot.repaint();
    QCOMPARE(builds.calls, 0);
}

void tst_PlotPaint::partialRepaintMatchesFullPaint_data()
{
    QTest::addColumn<double>("resolution");
    QTest::addColumn<QRect>("region");
    // Regions at 72 dpi, scaled with the resolution.
    for (const double dpi : {72.0, 144.0}) {
        const QByteArray d = QByteArray::number(dpi);
        // Built only to learn where the axis rectangle lies. It stays at 72 dpi in both passes,
        // since the test scales the regions itself.
        const HandPage page = handPage(72, true);
        const QRectF axis = page.plot->MapRectHiToLocal(page.plot->getPlotSettings().getHiResAxis(),
                                                        page.plot->getScreenPort());
        const QPoint c = axis.center().toPoint();
        QTest::newRow(d + " over the curve") << dpi << QRect(c.x() - 25, c.y() - 10, 50, 20);
        QTest::newRow(d + " axis corner") << dpi << QRect(axis.topLeft().toPoint() - QPoint(25, 10), QSize(50, 20));
        QTest::newRow(d + " thin strip") << dpi << QRect(c.x() - 60, c.y() - 40, 120, 2);
        QTest::newRow(d + " one pixel") << dpi << QRect(c.x() + 7, c.y() + 3, 1, 1);
        QTest::newRow(d + " label and box") << dpi << QRect(100, 60, 180, 30);
        // Reaches from (580, 380) to 50 x 30 pixels further, across the page's corner at (600,
        // 400), so it takes in page, shadow, grow box and desk.
        QTest::newRow(d + " page corner") << dpi << QRect(580, 380, 50, 30);
    }
}

void tst_PlotPaint::partialRepaintMatchesFullPaint()
{
    QFETCH(double, resolution);
    QFETCH(QRect, region);
    HandPage page = handPage(resolution, true);
    const double k = resolution / 72;
    // At 144 dpi the region (100, 60) of 180 x 30 becomes (200, 120) of 360 x 60.
    const QRect scaled(pixelOf(QPointF(region.topLeft()) * k), region.size() * k);
    // Both images come from the same plot, one after the other, so they may differ only through
    // the clipping of the second.
    const QImage full = render(*page.plot);
    const QImage part = render(*page.plot, QRegion(scaled));
    int differing = 0;
    for (int y = scaled.top(); y <= scaled.bottom(); ++y)
        for (int x = scaled.left(); x <= scaled.right(); ++x)
            differing += full.pixel(x, y) != part.pixel(x, y);
    QCOMPARE(differing, 0);
    // Only the region was painted.
    QCOMPARE(part.pixel(scaled.right() + 1, scaled.top()), qRgb(1, 2, 3));
}

// A long picture and marker list, so that a small repaint jumps over most of
// both; a change between two small repaints must show in the second.
enum PictureChange { NoChange, SameLengthPicture, MarkersMovedInPlace, NewResolution };

void tst_PlotPaint::repaintAfterChangeMatchesFullPaint_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QPointF>("where"); // in the axis rectangle, 0..1
    QTest::addColumn<QSize>("size");
    QTest::newRow("inside the frame") << int(NoChange) << QPointF(0.5, 0.5) << QSize(50, 20);
    QTest::newRow("across the frame's edge") << int(NoChange) << QPointF(0, 0.3) << QSize(50, 20);
    // At t = 0.25 the sine is sin(3) = 0.14, which puts the marker at 0.5 - 0.4 * 0.14 = 0.44 of
    // the height from the top.
    QTest::newRow("over markers") << int(NoChange) << QPointF(0.25, 0.44) << QSize(50, 20);
    QTest::newRow("over the dashed line") << int(NoChange) << QPointF(0.6, 0.7) << QSize(50, 20);
    QTest::newRow("picture of the same length") << int(SameLengthPicture) << QPointF(0.5, 0.5) << QSize(50, 20);
    // The marker of the row over markers, moved down by 0.3 of the height: 0.44 + 0.3 = 0.74. The
    // region lies where it must appear and not where it was.
    QTest::newRow("markers moved in place") << int(MarkersMovedInPlace) << QPointF(0.25, 0.745) << QSize(50, 20);
    QTest::newRow("resolution changed") << int(NewResolution) << QPointF(0.5, 0.5) << QSize(50, 20);
}

void tst_PlotPaint::repaintAfterChangeMatchesFullPaint()
{
    QFETCH(int, change);
    QFETCH(QPointF, where);
    QFETCH(QSize, size);
    std::unique_ptr<Plot> plot = pagePlot(72);
    plot->initPlotGroup();
    // 20001 points and as many markers, against a region of 50 x 20 pixels.
    recordPicture(*plot, 20000, 20000);
    plot->resize(plot->getPlotWidgetSize());
    // Worked out anew on each call, because a change of resolution moves the axis rectangle. The
    // region keeps its size in pixels.
    const auto regionAt = [&]() {
        const QRectF axis = plot->MapRectHiToLocal(plot->getPlotSettings().getHiResAxis(), plot->getScreenPort());
        const QPointF c(axis.left() + where.x() * axis.width(), axis.top() + where.y() * axis.height());
        return QRect(c.toPoint() - QPoint(size.width() / 2, size.height() / 2), size);
    };
    // This first small repaint has to come before the change, so that whatever the plot keeps from
    // a partial paint already exists when the data under it changes.
    const QImage before = render(*plot, QRegion(regionAt()));
    const int length = plot->getPlotPic().recordedLength();
    if (change == SameLengthPicture) {
        recordPicture(*plot, 20000, 20000, 1.0);
        // Makes sure the row tests what it says: with the same length, the length cannot give away
        // that the picture is a new one.
        QCOMPARE(plot->getPlotPic().recordedLength(), length);
    } else if (change == MarkersMovedInPlace) {
        // The points are changed through the reference the plot hands out. The list keeps its size
        // and no method of the plot is called to announce the change.
        const double shift = 0.3 * plot->getPlotSettings().getHiResAxis().height();
        for (MarkerPt &m : plot->getMarkerPts())
            m.pt.ry() += shift;
    } else if (change == NewResolution) {
        plot->ChangePlotResolution(144);
        plot->resize(plot->getPlotWidgetSize());
    }
    const QRect region = regionAt();
    const QImage full = render(*plot);
    const QImage part = render(*plot, QRegion(region));
    int differing = 0;
    int changed = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            differing += full.pixel(x, y) != part.pixel(x, y);
            // After a change of resolution the region can lie outside the older, smaller image, so
            // the point is checked before it is read there.
            changed += before.valid(x, y) && before.pixel(x, y) != part.pixel(x, y);
        }
    }
    QCOMPARE(differing, 0);
    // The change shows in the region: a stale picture would not pass.
    if (change != NoChange)
        QVERIFY(changed > 0);
}

void tst_PlotPaint::selectedItemsAlone()
{
    HandPage page = handPage(72, true);
    Plot &plot = *page.plot;
    // An opaque page, which the selected items alone leave out.
    plot.getPlotSettings().generalOptions.backgroundColor = 3;
    const QRgb box = plot.getColorTable().at(5).rgb() & 0xFFFFFF;
    const QRgb rounded = plot.getColorTable().at(6).rgb() & 0xFFFFFF;
    for (const bool withPlotGroup : {false, true}) {
        // A new white image for each pass, so that nothing drawn with one setting is still there
        // for the other.
        QImage image = whiteImage(600, 400);
        QPainter painter(&image);
        plot.drawSelectedItems(&painter, QRectF(0, 0, 600, 400), withPlotGroup, 72, 1, 1, 1);
        painter.end();
        // The selected box without its handles, not the rounded one.
        QCOMPARE(rgbAt(image, pixelOf(SolidBoxRect.center())), box);
        // One point inside the corner, where a selection handle would invert the colour. The pixel
        // must have been drawn on, whatever its exact colour.
        QCOMPARE(rgbAt(image, pixelOf(SolidBoxRect.topLeft() + QPointF(1, 1))) == White, false);
        // The centre of the rounded box, which spans x 140 to 220 and y 40 to 90 and is the one
        // not selected.
        QVERIFY(rgbAt(image, QPoint(180, 65)) != rounded);
        // An empty spot of the page: the opaque background set above would show here if it were
        // drawn.
        QCOMPARE(rgbAt(image, QPoint(590, 390)), White);
        // The plot group's curve only when asked for.
        const QRectF axis = plot.MapRectHiToLocal(plot.getPlotSettings().getHiResAxis(), QRectF(0, 0, 600, 400));
        const QRgb curve = plot.getColorTable().at(4).rgb() & 0xFFFFFF;
        int ink = 0;
        for (int x = int(axis.left()) + 2; x < int(axis.right()) - 2; ++x)
            for (int y = int(axis.top()) + 2; y < int(axis.bottom()) - 2; ++y)
                ink += rgbAt(image, QPoint(x, y)) == curve;
        // Colour 4 is used by the curve and by none of the boxes, so its pixels tell whether the
        // plot group was drawn.
        QCOMPARE(ink > 50, withPlotGroup);
    }
}

void tst_PlotPaint::printedPageReadBack()
{
    const auto plot = pagePlot(72);
    addBox(*plot, SolidBoxRect, 5);
    const QImage read = printAndReadBack(*plot, QStringLiteral("printed"), 72, false);
    // Letter paper at 72 dpi has one pixel to a point, so page coordinates can be used as they
    // are. A null image from a failed print stops here as well.
    QCOMPARE(read.size(), QSize(612, 792));
    // The 600 x 400 page centred on the 540 x 720 paint rectangle, 5 points
    // up and left but never further out than 5 points: x = 36 - 5, y = 36 + 160 - 5.
    const QPointF origin(31, 191);
    const QRgb fill = plot->getColorTable().at(5).rgb() & 0xFFFFFF;
    // (31 + 80, 191 + 65) = (111, 256).
    const QPoint inside = pixelOf(origin + SolidBoxRect.center());
    QCOMPARE(QString::number(rgbAt(read, inside), 16), QString::number(fill, 16));
    // The four probes lie 4 points outside and inside two opposite corners. Pen width and smoothed
    // edges fit into that margin, while a box shifted or scaled by more than about 4 points fails.
    QCOMPARE(rgbAt(read, pixelOf(origin + SolidBoxRect.topLeft() - QPointF(4, 4))), White);
    QCOMPARE(rgbAt(read, pixelOf(origin + SolidBoxRect.bottomRight() + QPointF(4, 4))), White);
    QCOMPARE(rgbAt(read, pixelOf(origin + SolidBoxRect.topLeft() + QPointF(4, 4))), fill);
    QCOMPARE(rgbAt(read, pixelOf(origin + SolidBoxRect.bottomRight() - QPointF(4, 4))), fill);
}

// Thin connected lines go to the file as polylines: every corner and every
// point between corners in its place, and no ink joining what is not joined.
void tst_PlotPaint::printedThinLinesReadBack()
{
    const auto plot = pagePlot(72);
    PlotSettings &settings = plot->getPlotSettings();
    // Only fractions of this rectangle are used: the zigzag runs between 0.3 and 0.7 of the
    // height, the second line at 0.95, and the bands in between must stay empty.
    const QRectF axis = settings.getHiResAxis();
    const double top = axis.top() + 0.3 * axis.height();
    const double bottom = axis.top() + 0.7 * axis.height();
    const int corners = 12;
    PlotPic &pic = plot->getPlotPic();
    pic.initPlotPic(settings.dimensions.getHiResPort());
    pic.PicPenNormal();
    pic.PicAColor(7);
    QVector<QPointF> zigzag;
    // 13 points for 12 strokes. Even ones lie at the bottom and odd ones at the top, so the zigzag
    // starts and ends at 0.7 of the height.
    for (int i = 0; i <= corners; ++i)
        zigzag.append(QPointF(axis.left() + axis.width() * i / corners, i % 2 ? top : bottom));
    pic.PicMoveTo(zigzag.first().x(), zigzag.first().y());
    for (const QPointF &p : zigzag)
        pic.PicLineTo(p.x(), p.y());
    // A second line that starts where the first does not end.
    pic.PicMoveTo(axis.left(), axis.bottom() - 0.05 * axis.height());
    pic.PicLineTo(axis.right(), axis.bottom() - 0.05 * axis.height());
    pic.closePlotPic();
    plot->initPlotGroup();
    // Read at the printer's own 300 dpi, so that one pixel is one device pixel and thin lines are
    // not blurred away. Gray is enough to tell ink from paper.
    const QImage read = printAndReadBack(*plot, QStringLiteral("lines"), 300, true);
    QCOMPARE(read.size(), QSize(2550, 3300));
    // Device pixels: the paint rectangle starts 150 in; the 2500 x 1667 page
    // centred on 2250 x 3000 goes 21 left and (3000 - 1666.7) / 2 - 20.8 down.
    const double f = 300 / 72.0;
    const QRectF printRect(0, 0, 600 * f, 400 * f);
    const QPointF origin(150 - 21, 150 + 646);
    // Looks for a dark pixel in a square around the point; a reach of 3 means 7 x 7 pixels, which
    // absorbs rounding in the origin. It does not check the image's bounds, so the point must lie
    // well inside.
    const auto dark = [&read](const QPointF &p, int reach) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (qGray(read.pixel(int(p.x()) + dx, int(p.y()) + dy)) < 160)
                    return true;
        return false;
    };
    for (int i = 0; i < corners; ++i) {
        const QPointF a = plot->MapPtHiToLocal(zigzag.at(i), printRect) + origin;
        const QPointF b = plot->MapPtHiToLocal(zigzag.at(i + 1), printRect) + origin;
        QVERIFY2(dark(a, 3), qPrintable(QStringLiteral("corner %1").arg(i)));
        // The middle of each stroke is checked besides its corner, since a stroke can be missing
        // while both of its corners are drawn by its neighbours.
        QVERIFY2(dark((a + b) / 2, 3), qPrintable(QStringLiteral("middle %1").arg(i)));
    }
    // Between the zigzag and the second line, and above the zigzag, nothing.
    const QPointF clearFrom = plot->MapPtHiToLocal(QPointF(axis.left(), axis.top()), printRect) + origin;
    const QPointF clearTo =
        plot->MapPtHiToLocal(QPointF(axis.right(), axis.top() + 0.25 * axis.height()), printRect) + origin;
    // This band, from 0.75 to 0.9 of the height, is where a false join would run: from the
    // zigzag's end at the right (0.7) to the second line's start at the left (0.95).
    const QPointF gapFrom =
        plot->MapPtHiToLocal(QPointF(axis.left() + 10, axis.top() + 0.75 * axis.height()), printRect) + origin;
    const QPointF gapTo =
        plot->MapPtHiToLocal(QPointF(axis.right() - 10, axis.bottom() - 0.1 * axis.height()), printRect) + origin;
    int ink = 0;
    for (const QRectF &clear : {QRectF(clearFrom, clearTo), QRectF(gapFrom, gapTo)})
        for (int y = int(clear.top()); y < int(clear.bottom()); ++y)
            for (int x = int(clear.left()); x < int(clear.right()); ++x)
                ink += qGray(read.pixel(x, y)) < 160;
    QCOMPARE(ink, 0);
    const QPointF second =
        plot->MapPtHiToLocal(QPointF(axis.center().x(), axis.bottom() - 0.05 * axis.height()), printRect) + origin;
    QVERIFY(dark(second, 3));
}

void tst_PlotPaint::printingDrawsAtPrinterResolution()
{
    const auto plot = pagePlot(144);
    plot->doAddObject(PlotObject(new ProbeObject), 1, -1, -1);
    const int table =
        plot->doAddObject(PlotObject(new TableObject(plot->MapPtLowToRef(QPointF(300, 200)), DrawObjects::smallTable(), Attributes())), 1,
                          -1, -1);
    // Drops what other draws may have recorded, so that the screen is entry 0 and the paper entry
    // 1.
    drawCalls().clear();
    render(*plot);
    // Taken after the render, when the table has been measured for the screen, and compared again
    // after printing.
    const QRectF screenFrame = plot->getOrderListObject(table)->getBoundingRect(plot.get(), 0);
    // An empty frame would make the last comparison of the test meaningless.
    QVERIFY(screenFrame.width() > 10);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pictureFolder().filePath(QStringLiteral("probe.pdf")));
    printer.setResolution(300);
    QVERIFY(plot->printPlot(&printer));
    // One call for the render and one for the print; a page drawn twice in either would show here.
    QCOMPARE(drawCalls().size(), 2);
    const DrawCall screen = drawCalls().at(0);
    QCOMPARE(screen.resolution, 144.0);
    // The scale is the resolution over 72: 144 / 72 = 2.
    QCOMPARE(screen.scale, 2.0);
    QCOMPARE(screen.showSelection, true);
    QCOMPARE(screen.mode, 0);
    const DrawCall paper = drawCalls().at(1);
    QCOMPARE(paper.resolution, 300.0);
    // Text and markers grow with the printer's resolution as they do with
    // the screen's: at 1.0 they came out a quarter of their size here.
    QCOMPARE(paper.scale, 300.0 / 72.0);
    QCOMPARE(paper.showSelection, false);
    QCOMPARE(paper.mode, 2);
    // The table measured itself for the printer and again for the screen.
    QCOMPARE(plot->getOrderListObject(table)->getBoundingRect(plot.get(), 0), screenFrame);
}

void tst_PlotPaint::printFailureIsReported_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("writable file") << true;
    QTest::newRow("folder that does not exist") << false;
}

// File > Print with the dialog answered: the printer's file is written, or
// the failure is told to the user.
void tst_PlotPaint::printFailureIsReported()
{
    QFETCH(bool, writable);
    const QString path = pictureFolder().filePath(writable ? QStringLiteral("menu.pdf")
                                                           : QStringLiteral("no such folder/plot.pdf"));
    // A file left from before would make the check for existence pass although nothing was
    // printed.
    QFile::remove(path);
    PlotWindow window(MPApplication::instance()->getMasterPlotSettings(), GeneralFitTable(), 1, nullptr);
    QString title;
    // The hook answers the print dialog from code. It refers to local variables of this test, so
    // it must be removed before the function ends.
    DataDialogRunner::setHook([&](QDialog &dialog) {
        title = dialog.windowTitle();
        auto *print = qobject_cast<QPrintDialog *>(&dialog);
        QVERIFY(print);
        // Directs the output to a PDF file, so the test neither needs nor uses a real printer.
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(path);
        dialog.setResult(QDialog::Accepted);
    });
    // Must exist before doPrint, which reports a failure while it runs.
    MessageCatcher messages;
    window.doPrint();
    // Removed before the first comparison: a failing QCOMPARE returns early and would leave a hook
    // pointing at variables that are gone.
    DataDialogRunner::setHook(nullptr);
    QCOMPARE(title, QStringLiteral("Print Plot"));
    QCOMPARE(QFile::exists(path), writable);
    QCOMPARE(messages.texts.size(), writable ? 0 : 1);
    if (!writable)
        QVERIFY2(messages.texts.first().contains(QStringLiteral("could not be printed")),
                 qPrintable(messages.texts.first()));
}

void tst_PlotPaint::markingThePlotChanged()
{
    PlotWindow window(MPApplication::instance()->getMasterPlotSettings(), GeneralFitTable(), 1, nullptr);
    QVERIFY(!window.isWindowChanged());
    // Goes through the plot and is read back from the window, in both directions: marking the plot
    // marks its window, and clearing does the same.
    window.getPlot()->markPlotChanged(true);
    QVERIFY(window.isWindowChanged());
    window.getPlot()->markPlotChanged(false);
    QVERIFY(!window.isWindowChanged());
}

void tst_PlotPaint::picturesOfOlderFiles_data()
{
    QTest::addColumn<bool>("plotPicture");
    QTest::addColumn<bool>("inPlotRect");
    QTest::newRow("plot picture over the port") << true << false;
    QTest::newRow("plot picture in the plot rectangle") << true << true;
    QTest::newRow("second picture in the plot rectangle") << false << true;
}

// A picture that paints its whole frame fills the rectangle it is drawn into.
void tst_PlotPaint::picturesOfOlderFiles()
{
    QFETCH(bool, plotPicture);
    QFETCH(bool, inPlotRect);
    // Size word, frame (0, 0, 50, 100), version 2 header, paintRect of the frame, end.
    const QByteArray pict = QByteArray::fromHex("0000 0000 0000 0032 0064 0011 02FF 0C00 FFFFFFFF"
                                                "00000000 00000000 00640000 00320000 00000000"
                                                "0031 0000 0000 0032 0064 00FF");
    const auto plot = pagePlot(72);
    plot->getPlotSettings().dimensions.plotRect = QRectF(60, 40, 400, 300);
    plot->initPlotGroup();
    // The same bytes go into one of the two picture slots while the other stays empty, so each row
    // shows that its own slot is drawn.
    plot->setOldPictures(plotPicture ? pict : QByteArray(), plotPicture ? QByteArray() : pict, inPlotRect);
    const QImage image = render(*plot);
    const QRectF plotRect =
        plot->MapRectHiToLocal(plot->getPlotSettings().dimensions.getHiResPlot(), plot->getScreenPort());
    // Keeps the probe at x = 2 further down outside the plot rectangle.
    QVERIFY(plotRect.left() >= 10);
    const QRectF into = inPlotRect ? plotRect : plot->getScreenPort();
    const int middle = int(into.center().y());
    QCOMPARE(rgbAt(image, QPoint(int(into.left()), middle)), Black);
    // The last column the rectangle touches: a right edge at 460.0 gives 459, one at 460.4 gives
    // 460.
    QCOMPARE(rgbAt(image, QPoint(int(std::ceil(into.right())) - 1, middle)), Black);
    // A picture meant for the plot rectangle must not spread over the rest of the page.
    if (inPlotRect)
        QCOMPARE(rgbAt(image, QPoint(2, middle)), White);
    // The edges alone could come from an outline, so a block of 60 x 20 pixels around the centre
    // has to hold some ink too.
    int ink = 0;
    for (int x = int(into.center().x()) - 30; x < int(into.center().x()) + 30; ++x)
        for (int y = middle - 10; y < middle + 10; ++y)
            ink += rgbAt(image, QPoint(x, y)) != White;
    QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
}

void tst_PlotPaint::largeTextExportsAlikeEveryTime_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("percent");
    // Each row a size on the export that no other row draws, so that its
    // first export is the first drawing of that size in the program; the
    // letters are 64 pixels and more there, where Qt fills them from the
    // font file's outlines.
    QTest::newRow("18 pt at 4X") << 18.0 << 400;
    // At 72 pixels to the inch the three rows come to 18 * 4 = 72, 11 * 7 = 77 and 34 * 2 = 68
    // pixels. A new row needs a product that differs from these and is not below 64.
    QTest::newRow("11 pt at 7X") << 11.0 << 700;
    QTest::newRow("34 pt at 2X") << 34.0 << 200;
}

// The plot's own text drawn large in a bitmap export has the same pixels
// whatever smaller text of its font the program drew in between: the
// window's drawing of the same plot, and text at many sizes.
void tst_PlotPaint::largeTextExportsAlikeEveryTime()
{
    QFETCH(double, points);
    QFETCH(int, percent);
    QTemporaryDir dir;
    TextPlot plot(points);
    const QString path = dir.filePath(QStringLiteral("large.tiff"));
    // The reference for all later comparisons. Nothing may draw this plot before it, or the first
    // drawing of the size would no longer be the one compared.
    const QImage first = exportedTiff(plot.window, path, percent);
    QVERIFY(!first.isNull());
    int ink = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            ink += qGray(first.pixel(x, y)) < 96;
    // Without enough dark pixels the text would be missing, and empty images would agree with each
    // other every time.
    QVERIFY2(ink > 2000, qPrintable(QString::number(ink)));
    // Writes over the same file; the first image is already in memory and not affected.
    QString differs = pixelDifference(first, exportedTiff(plot.window, path, percent));
    QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("exported again: ") + differs));

    ImageSettings screen;
    SetDefaultImageExportSettings(screen, 0);
    QImage small;
    // Draws the same plot at the default scale, so the same fonts are used at their small size. 0
    // means success.
    QCOMPARE(plot.window->getPlot()->exportPlotImage(screen, small), 0);
    differs = pixelDifference(first, exportedTiff(plot.window, path, percent));
    QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("after the plot drawn at 100 %: ") + differs));

    // The family the plot uses for its tick labels, so that the text below goes through the same
    // font as the export.
    const QFont labels(GetMasterPlotSettings().labelAttributes.at(PlotSettings::XTickLabel).family);
    QImage scratch(400, 100, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::white);
    {
        // The inner block ends the painter before the next export begins.
        QPainter painter(&scratch);
        // Whole and fractional sizes, at a position that is not on whole pixels either, to draw
        // the font's letters in many variants.
        for (double size : {4.5, 6.48, 9.0, 12.0, 15.3, 24.0, 36.0}) {
            QFont font = labels;
            font.setPointSizeF(size);
            painter.setFont(font);
            painter.drawText(QPointF(3.25, 60.5), QStringLiteral("Title 0 1 10 -5 2.5"));
        }
    }
    differs = pixelDifference(first, exportedTiff(plot.window, path, percent));
    QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("after smaller text of the font: ") + differs));
}

// The test class is declared in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included after it; without that the program would not link.
MP_TEST_MAIN(tst_PlotPaint)
#include "tst_plotpaint.moc"
