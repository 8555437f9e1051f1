// The plots on the layout page as a user meets them: a plot placed through
// Layout > Select Plot stays on the page whatever plots are made, opened or
// closed afterwards; a layout saved without its plots says which are missing
// when it is opened, and offers the group form when its plots were never
// saved.
#include "DocumentRoads.h"

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/ImageSettings.h"
#include "docfiles/ExportSettingsDialog.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/FileFilters.h"
#include "docfiles/OpenDocuments.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/LayoutObject.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"
#include "support/VectorPictures.h"

#include <QComboBox>
#include <QDataStream>
#include <QUndoStack>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace MenuActionIds;

namespace
{
LayoutWindow *layout()
{
    return GetLayoutWindow();
}


QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}




QImage pagePicture()
{
    layout()->getPlot()->update();
    QCoreApplication::processEvents();
    return layout()->getPlot()->grab().toImage();
}

// Layout > File > Save As, "Marigoldplot Layout": the page without its plots.
void saveLayoutAlone(const QString &path)
{
    SaveDialog dialog(path, buildSaveLayoutFilterList().at(0));
    chooseFileCommand(layout(), FileSaveAs);
    QCOMPARE(dialog.asked, 1);
}

// A scatter from the Gallery, saved through File > Save and placed on the
// page through Layout > Select Plot; null when a step failed.
PlotWindow *savedPlacedScatter(const QTemporaryDir &dir)
{
    PlotWindow *plot = galleryScatter(1);
    if (!plot)
        return nullptr;
    saveThroughTheMenu(plot, dir.filePath(QStringLiteral("first.qpc")));
    return placeOnLayout(plot) ? plot : nullptr;
}

// Layout > File > Save As with the filter entry naming the pattern, the
// export settings taken at the screen's size.
void exportPage(const QString &path, const QString &pattern)
{
    QString entry;
    for (const QString &e : buildSaveLayoutFilterList())
        if (e.contains(pattern))
            entry = e;
    QVERIFY(!entry.isEmpty());
    SaveDialog dialog(path, entry);
    int asked = 0;
    const ImageExportSettings::ExecHook previous = ImageExportSettings::setExecHook([&](ImageExportSettings &d) {
        ++asked;
        d.findChild<QComboBox *>(QStringLiteral("screenRatioCombo"))->setCurrentIndex(0);
        d.accept();
        return d.result();
    });
    chooseFileCommand(layout(), FileSaveAs);
    ImageExportSettings::setExecHook(previous);
    QCOMPARE(dialog.asked, 1);
    QCOMPARE(asked, 1);
}

bool isInk(QRgb p)
{
    return std::min({qRed(p), qGreen(p), qBlue(p)}) < 128;
}

bool isPaper(QRgb p)
{
    return std::min({qRed(p), qGreen(p), qBlue(p)}) >= 224;
}

// The layout page exported through File > Save As: as PNG, drawn as the
// window draws it, and as SVG, drawn by its reader at the PNG's size; the
// placed plot's frame in their pixels.
struct PlacedPages {
    QRectF frame;
    QImage window;
    QImage read;
};

// A scatter from the Gallery with a black box from the middle of its page
// to past its right and bottom edges, placed on the layout with its frame
// at the rectangle of points (a height of 0 follows the plot),
// without a frame line of its own (which would cover the box's edges); the
// page exported at the screen's size.
void placedBlackBoxExported(const QTemporaryDir &dir, const QRectF &at, PlacedPages &pages)
{
    PlotWindow *plot = galleryScatter(1);
    QVERIFY(plot);
    Plot *canvas = plot->getPlot();
    const QRectF port = canvas->getPlotSettings().dimensions.portRect;
    Attributes black;
    black.fillPattern = 1;
    black.foreColor = 7;
    black.backColor = 7;
    const QRectF over(port.center(), port.bottomRight() + QPointF(200, 200));
    plot->buildAddObject(PlotObject(new BoxObject(canvas->MapRectLowToRef(over), black)), 1, -1, false, false);
    canvas->recalcAllGroups(1);
    QVERIFY(placeOnLayout(plot));
    Plot *page = layout()->getPlot();
    LayoutObject *placed = page->getNthLayoutObject(1);
    QVERIFY(placed);
    Attributes plain = placed->getAttributes();
    plain.penPattern = 0;
    placed->setAttributes(plain);
    LayoutObjSizeRecord record;
    record.sameAsPlotWindow = false;
    record.useFrameSize = true;
    record.origin = at.topLeft() * 100 / 72;
    record.frameSize = at.size() * 100 / 72;
    placed->setSizeRecord(page, record);
    QRectF axis;
    placed->getPLObjFrame(page, axis, pages.frame);
    // The page's points are the pictures' pixels, from the page's corner.
    pages.frame.translate(-page->getPlotSettings().dimensions.portRect.topLeft());

    struct Restore {
        ImageSettings &settings;
        const ImageSettings before;
        ~Restore() { settings = before; }
    } restore{GetImageSettings(0), GetImageSettings(0)};
    ImageSettings &settings = GetImageSettings(0);
    settings.sameAsPlotWindow = true;
    settings.minimizeWhiteSpace = false;
    settings.isTransparent = false;
    settings.imageHasColor = true;
    const QString png = dir.filePath(QStringLiteral("page.png"));
    const QString svg = dir.filePath(QStringLiteral("page.svg"));
    exportPage(png, QStringLiteral("*.png"));
    exportPage(svg, QStringLiteral("*.svg"));
    pages.window = QImage(png).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!pages.window.isNull());
    QCOMPARE(pages.window.size(), (page->getPlotSettings().dimensions.portRect.size() + QSizeF(1, 1)).toSize());
    pages.read = VectorPictures::svgPicture(svg, pages.window.size());
    QVERIFY(!pages.read.isNull());
}

// How many plots a current layout file carries with it.
qint32 carriedPlots(const QString &path)
{
    QDataStream in(bytesOf(path));
    in.skipRawData(546);
    qint32 count = -1;
    in >> count;
    return count;
}
} // namespace

class tst_LayoutPlots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { startLikeTheProgram(); }

    void init()
    {
        closeEveryDocument();
        layout()->resetToDefaults();
        layout()->clearFilePath();
        layout()->setWindowChanged(false);
        layout()->clearUndoStack();
    }

    void cleanup()
    {
        init();
        layout()->hideTheWindow();
    }

    void placedPlotStaysWhateverPlotsAreMadeOrOpened()
    {
        QTemporaryDir dir;
        Boxes boxes;
        PlotWindow *first = galleryScatter(1);
        QVERIFY(first);
        saveThroughTheMenu(first, dir.filePath(QStringLiteral("first.qpc")));
        const QString firstName = first->getWindowName();
        QVERIFY(placeOnLayout(first));
        QCOMPARE(layout()->getPlot()->countLayoutObjects(), 1);
        QCOMPARE(shownLayoutPlot(1), firstName);
        const QImage before = pagePicture();

        // A plot of other data from the Gallery, then one from File > Open.
        PlotWindow *second = galleryScatter(3);
        QVERIFY(second);
        const QString secondFile = dir.filePath(QStringLiteral("second.qpc"));
        saveThroughTheMenu(second, secondFile);
        QVERIFY(!OpenAFile(secondFile, false, false, false));
        QCOMPARE(GetPlotWindowListCount(), 3);
        QCOMPARE(shownLayoutPlot(1), firstName);
        QCOMPARE(pagePicture(), before);

        // Saved without its plots and opened again, the page still shows it.
        const QString page1 = dir.filePath(QStringLiteral("page1.qpl"));
        saveLayoutAlone(page1);
        QCOMPARE(carriedPlots(page1), 0);
        layout()->resetToDefaults();
        QVERIFY(!OpenAFile(page1, false, false, false));
        QCOMPARE(shownLayoutPlot(1), firstName);
        QCOMPARE(pagePicture(), before);
        const QString page2 = dir.filePath(QStringLiteral("page2.qpl"));
        saveLayoutAlone(page2);
        QCOMPARE(bytesOf(page2), bytesOf(page1));
        QCOMPARE(boxes.texts, QStringList());

        // A plot made after the open moves nothing either, and the file
        // written then names the plot by its new position.
        QVERIFY(galleryScatter(2));
        QCOMPARE(shownLayoutPlot(1), firstName);
        const QString page3 = dir.filePath(QStringLiteral("page3.qpl"));
        saveLayoutAlone(page3);
        QVERIFY(bytesOf(page3) != bytesOf(page1));
        layout()->resetToDefaults();
        QVERIFY(!OpenAFile(page3, false, false, false));
        QCOMPARE(shownLayoutPlot(1), firstName);
    }

    // An undone delete brings the object back on the same plot, though
    // other plots were made meanwhile.
    void undoneDeleteShowsTheSamePlot()
    {
        Boxes boxes;
        PlotWindow *first = galleryScatter(1);
        QVERIFY(first);
        QVERIFY(placeOnLayout(first));
        Plot *page = layout()->getPlot();
        const int entry = page->findNthLayoutEntry(1);
        QVERIFY(entry > 0);
        layout()->buildDeleteOrderListItem(1, entry, true);
        QCOMPARE(page->countLayoutObjects(), 0);
        QVERIFY(galleryScatter(2));
        layout()->undoStack()->undo();
        QCOMPARE(page->countLayoutObjects(), 1);
        QCOMPARE(shownLayoutPlot(1), first->getWindowName());
        QCOMPARE(boxes.texts, QStringList());
    }

    // A closed plot leaves its placeholder; the layout opened again without
    // it names what is missing and the form that keeps plots.
    void openingSaysWhichPlotsAreMissing()
    {
        QTemporaryDir dir;
        Boxes boxes;
        PlotWindow *first = savedPlacedScatter(dir);
        QVERIFY(first);
        QVERIFY(galleryScatter(2));
        const QString file = dir.filePath(QStringLiteral("bare.qpl"));
        saveLayoutAlone(file);
        QCOMPARE(boxes.texts, QStringList());
        first->closeWindow(MP::DiscardChanges);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(shownLayoutPlot(1), QString());
        QCOMPARE(layout()->getPlot()->getNthLayoutObject(1)->getPlotIndex(), 1);

        layout()->resetToDefaults();
        layout()->setWindowChanged(false);
        QVERIFY(!OpenAFile(file, false, false, false));
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(QStringLiteral("Position 1")), qPrintable(boxes.texts.first()));
        QVERIFY(boxes.texts.first().contains(QStringLiteral("\"Marigoldplot Group Layout\"")));
        QCOMPARE(shownLayoutPlot(1), QString());
    }

    // A box whose plot was closed stays without a plot when the page is
    // saved and opened again, in either form: the position it last had names
    // another plot by then, which the box never showed.
    void closedPlotsBoxStaysEmpty_data()
    {
        QTest::addColumn<int>("filter");
        const int filters = buildSaveLayoutFilterList().size();
        QTest::newRow("page alone") << 0;
        QTest::newRow("group") << 1;
        QTest::newRow("older group") << filters - 1;
        QTest::newRow("oldest group") << filters - 2;
    }

    void closedPlotsBoxStaysEmpty()
    {
        QFETCH(int, filter);
        QTemporaryDir dir;
        Boxes boxes;
        PlotWindow *first = savedPlacedScatter(dir);
        QVERIFY(first);
        QVERIFY(galleryScatter(2));
        first->closeWindow(MP::DiscardChanges);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(shownLayoutPlot(1), QString());
        // Two plots made since: the closed plot's last position is the
        // older of them now.
        QVERIFY(galleryScatter(3));
        QVERIFY(galleryScatter(4));
        QVERIFY(GetPlotWindowFromEndPosition(layout()->getPlot()->getNthLayoutObject(1)->getPlotIndex()));

        const QString file = dir.filePath(QStringLiteral("page.qpl"));
        SaveDialog dialog(file, buildSaveLayoutFilterList().at(filter));
        chooseFileCommand(layout(), FileSaveAs);
        QCOMPARE(dialog.asked, 1);
        if (filter < 2)
            QCOMPARE(carriedPlots(file), qint32(0));
        layout()->resetToDefaults();
        layout()->setWindowChanged(false);
        QVERIFY(!OpenAFile(file, false, false, false));
        QCOMPARE(layout()->getPlot()->countLayoutObjects(), 1);
        QCOMPARE(shownLayoutPlot(1), QString());
        QCOMPARE(boxes.texts, QStringList());

        // Saved again, a current file writes the same page (an older one
        // keeps less than the page holds).
        if (filter < 2) {
            const QString again = dir.filePath(QStringLiteral("again.qpl"));
            SaveDialog second(again, buildSaveLayoutFilterList().at(filter));
            chooseFileCommand(layout(), FileSaveAs);
            QCOMPARE(bytesOf(again), bytesOf(file));
        }
    }

    // A page taller than the screen, opened into the window shown and then
    // into it again, is fitted to the screen each time, and neither that
    // fitting nor the window system's later resizes to the sizes the program
    // set (the page's own, then the fitted one) is an edit; the user's own
    // resize is.
    void openedPageFitsTheScreenWithoutAnEdit()
    {
        QTemporaryDir dir;
        Boxes boxes;
        QVERIFY(savedPlacedScatter(dir));
        // A window the user made taller than this screen, as on a larger one.
        const QRect screen = MPApplication::instance()->getScreenFrameFromWidget(layout());
        layout()->resize(layout()->width(), screen.height() + 150);
        const QString file = dir.filePath(QStringLiteral("page.qpl"));
        saveLayoutAlone(file);
        const QSize page = layout()->getPlotWindowSize(false);
        QVERIFY2(page.height() > screen.height(), qPrintable(QStringLiteral("page %1x%2 screen %3x%4").arg(page.width()).arg(page.height()).arg(screen.width()).arg(screen.height())));
        for (int open = 0; open < 2; ++open) {
            QVERIFY(!OpenAFile(file, false, false, false));
            QCoreApplication::processEvents();
            QVERIFY(layout()->isVisible());
            QVERIFY2(layout()->height() < screen.height(), qPrintable(QString::number(layout()->height())));
            QVERIFY(!layout()->isWindowChanged());
        }
        const QSize fitted = layout()->size();
        layout()->resize(page);
        layout()->resize(fitted);
        QVERIFY(!layout()->isWindowChanged());
        layout()->resize(fitted - QSize(20, 20));
        QVERIFY(layout()->isWindowChanged());

        // File > New Layout puts the tall default page in the shown window:
        // fitted too, and unchanged.
        layout()->setWindowChanged(false);
        layout()->clearFilePath();
        chooseFileCommand(layout(), NewLayout);
        QCoreApplication::processEvents();
        QVERIFY(layout()->isVisible());
        QVERIFY2(layout()->height() < screen.height(), qPrintable(QString::number(layout()->height())));
        QVERIFY(!layout()->isWindowChanged());
    }

    // A placed plot is cut by its box on the same pixels in the window (the
    // PNG export, drawn as the window is) and in the SVG export as a reader
    // draws it: a box edge between two pixels, which the window took whole
    // and the reader as a faint column, or not at all.
    void placedPlotIsCutOnTheSamePixelsInEveryExport_data()
    {
        QTest::addColumn<double>("right"); // of the placed frame, in points
        QTest::newRow("a third into a pixel") << 252.3;
        QTest::newRow("two thirds into a pixel") << 252.7;
        QTest::newRow("on a pixel's edge") << 252.0;
    }

    void placedPlotIsCutOnTheSamePixelsInEveryExport()
    {
        QFETCH(double, right);
        if (VectorPictures::tool("rsvg-convert").isEmpty())
            QSKIP("rsvg-convert is not installed");
        QTemporaryDir dir;
        Boxes boxes;
        PlacedPages pages;
        placedBlackBoxExported(dir, QRectF(72, 72, right - 72, 0), pages);
        if (QTest::currentTestFailed())
            return;
        const QRectF frame = pages.frame;
        const int edge = int(std::floor(frame.right()));
        const int from = int(std::ceil(frame.center().y())) + 10;
        const int to = int(std::floor(frame.bottom())) - 10;
        QVERIFY(from < to);
        // Inside the box the plot's black, past it the page.
        QVERIFY(isInk(pages.window.pixel(edge - 3, (from + to) / 2)));
        QVERIFY(isPaper(pages.window.pixel(edge + 3, (from + to) / 2)));
        QStringList differing;
        for (int y = from; y < to; ++y)
            for (int x = edge - 2; x <= edge + 2; ++x) {
                const QRgb w = pages.window.pixel(x, y), r = pages.read.pixel(x, y);
                if (isInk(w) != isInk(r) || isPaper(w) != isPaper(r))
                    differing << QStringLiteral("%1,%2 %3/%4").arg(x).arg(y).arg(qGray(w)).arg(qGray(r));
            }
        QVERIFY2(differing.isEmpty(), qPrintable(differing.mid(0, 6).join(QStringLiteral("; "))));
    }

    // A placed plot whose box holds no pixel, between two pixels' centres,
    // shows nothing of its plot in the window and in the SVG export alike.
    void placedPlotWithoutAPixelShowsNothing()
    {
        if (VectorPictures::tool("rsvg-convert").isEmpty())
            QSKIP("rsvg-convert is not installed");
        QTemporaryDir dir;
        Boxes boxes;
        PlacedPages pages;
        placedBlackBoxExported(dir, QRectF(72, 72.6, 180.3, 0.3), pages);
        if (QTest::currentTestFailed())
            return;
        const QRectF frame = pages.frame;
        QVERIFY2(frame.top() - std::floor(frame.top()) > 0.5 && frame.bottom() - std::floor(frame.top()) < 1,
                 "the box holds a pixel's centre");
        const int row = int(std::floor(frame.top()));
        QStringList inked;
        for (const QImage *picture : {&pages.window, &pages.read})
            for (int y = row - 2; y <= row + 2; ++y)
                for (int x = int(frame.left()) - 2; x <= int(frame.right()) + 2; ++x)
                    if (!isPaper(picture->pixel(x, y)))
                        inked << QStringLiteral("%1 %2,%3").arg(picture == &pages.window ? "window" : "svg").arg(x).arg(y);
        QVERIFY2(inked.isEmpty(), qPrintable(inked.mid(0, 6).join(QStringLiteral("; "))));
    }

    // Saving the page without its plots while they were never saved offers
    // the group form: Yes takes it, No saves the page alone, Cancel nothing.
    void neverSavedPlotsOfferTheGroupForm_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::addColumn<qint32>("plots");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true << qint32(1);
        QTest::newRow("no") << int(QMessageBox::No) << true << qint32(0);
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << qint32(-1);
    }

    void neverSavedPlotsOfferTheGroupForm()
    {
        QFETCH(int, answer);
        QFETCH(bool, written);
        QFETCH(qint32, plots);
        QTemporaryDir dir;
        Boxes boxes{QMessageBox::StandardButton(answer)};
        PlotWindow *first = galleryScatter(1);
        QVERIFY(first);
        QVERIFY(placeOnLayout(first));
        QVERIFY(layout()->isWindowChanged());
        const QString file = dir.filePath(QStringLiteral("page.qpl"));
        saveLayoutAlone(file);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts.first().contains(first->getWindowName()));
        QVERIFY(boxes.texts.first().contains(QStringLiteral("\"Marigoldplot Group Layout\"")));
        QCOMPARE(QFileInfo::exists(file), written);
        QCOMPARE(layout()->isWindowChanged(), !written);
        if (written) {
            QCOMPARE(carriedPlots(file), plots);
            QCOMPARE(layout()->getSavePlotsWithLayout(), plots > 0);
        }
    }
};

MP_TEST_MAIN(tst_LayoutPlots)
#include "tst_layoutplots.moc"
