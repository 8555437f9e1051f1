/*
 * Checks that PICT data becomes a picture object on a plot, whether it is added as bytes, opened
 * as a file onto the layout window or pasted from the clipboard. The tests search the plot's
 * object list for the new object, compare its bytes with the input and map its box to page
 * coordinates to check the size and place. The undo stack is counted as well: a successful
 * insertion adds one step, a refused picture none. The clipboard belongs to the whole application,
 * so the tests that fill it clear it as their last step.
 */
#include "plot/settings/GeneralFitTable.h"
#include "docfiles/OpenPictures.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/editing/PlotClipboardRecords.h"
#include "plot/objects/ImageObject.h"
#include "plot/objects/MacPictObject.h"
#include "plot/objects/MacPicture.h"
#include "docfiles/OpenDocuments.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QUndoStack>
#include <QtTest>

#include <memory>

// Qt Test runs the private slots in their declared order and pairs a slot with the one of the same
// name ending in _data, which supplies its rows. Renaming one of such a pair means renaming both.
class tst_PictOpen : public QObject
{
    Q_OBJECT
private slots:
    void fileTakesItsFrame();
    void placedOnThePage_data();
    void placedOnThePage();
    void openedOntoTheLayoutWindow();
    void refusals_data();
    void refusals();
    void pastedPicture_data();
    void pastedPicture();
    void copiedPictureObjectPastesAsItself();
};

namespace
{

// The caller owns the window, and the plot taken from it with getPlot() is used only while that
// window lives.
std::unique_ptr<PlotWindow> newPlotWindow()
{
    return std::make_unique<PlotWindow>(MPApplication::instance()->getMasterPlotSettings(), GeneralFitTable(), 1,
                                        nullptr);
}

// Returns the last match, or null if there is none. It does not check that there is just one, so a
// test that expects two pictures has to count them itself.
const MacPictObject *onlyPicture(const Plot &plot)
{
    const MacPictObject *found = nullptr;
    for (const PlotObject &object : plot.getObjects())
        if (const auto *p = dynamic_cast<const MacPictObject *>(object.getObject()))
            found = p;
    return found;
}

const ImageObject *onlyImage(const Plot &plot)
{
    const ImageObject *found = nullptr;
    for (const PlotObject &object : plot.getObjects())
        if (const auto *p = dynamic_cast<const ImageObject *>(object.getObject()))
            found = p;
    return found;
}

} // namespace

void tst_PictOpen::fileTakesItsFrame()
{
    const QByteArray pict = readPictFile(QFINDTESTDATA("fixtures/pict/palette.pict"));
    // The fixture file has 986 bytes, and readPictFile() drops the 512 bytes in front of the
    // picture, which leaves 474.
    QCOMPARE(pict.size(), 986 - 512);
    auto window = newPlotWindow();
    // addPictToPlot() returns false on success and true on refusal.
    QCOMPARE(addPictToPlot(window.get(), pict), false);
    const MacPictObject *object = onlyPicture(*window->getPlot());
    QVERIFY(object != nullptr);
    QCOMPARE(object->getPictData(), pict);
    QCOMPARE(object->getSourceFrame(), QRectF(0, 0, 40, 24));
    // The object stores its box in the plot's reference coordinates, so it is mapped back before
    // it is compared with the 40 x 24 frame.
    const QRectF low = window->getPlot()->MapRectRefToLow(object->getBox());
    QCOMPARE(low.size(), QSizeF(40, 24));
    // One undo step takes it away again.
    QCOMPARE(window->undoStack()->count(), 1);
    window->undoStack()->undo();
    QVERIFY(onlyPicture(*window->getPlot()) == nullptr);
}

// The header of a picture with the frame and nothing drawn in it.
static QByteArray emptyPicture(int width, int height)
{
    // QDataStream writes big-endian by default, as PICT needs. The words are a size, then top,
    // left, bottom and right, so the height goes before the width: 120 x 80 writes 0, 0, 80, 120.
    // The version and the end opcode follow, 13 bytes in all. The qint16 casts limit a side to
    // 32767.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint16(0) << qint16(0) << qint16(0) << qint16(height) << qint16(width) << quint16(0x1101)
        << quint8(0xFF);
    return bytes;
}

void tst_PictOpen::placedOnThePage_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSizeF>("placed");
    // Both page ratios are above 1 here (540/120 and 720/80), and the picture is not enlarged to
    // fill the page.
    QTest::newRow("a small one keeps its size") << QSize(120, 80) << QSizeF(120, 80);
    // The smaller ratio decides: 540/2000 = 0.27 against 720/1000 = 0.72, so 2000 x 1000 becomes
    // 540 x 270.
    QTest::newRow("a wide one is scaled to the page's width") << QSize(2000, 1000) << QSizeF(540, 270);
    // Here the height decides: 720/3000 = 0.24 against 540/1000 = 0.54, which gives 240 x 720.
    QTest::newRow("a tall one to the page's height") << QSize(1000, 3000) << QSizeF(240, 720);
}

// On a 540 x 720 point page the picture is centred, and a larger one scaled
// down to the page keeping its shape; the object keeps the picture's own frame.
void tst_PictOpen::placedOnThePage()
{
    QFETCH(QSize, frame);
    QFETCH(QSizeF, placed);
    auto window = newPlotWindow();
    Plot *plot = window->getPlot();
    // The page has to be set before the picture is added, because the expected size and centre are
    // worked out from it.
    plot->getPlotSettings().dimensions.portRect = QRectF(0, 0, 540, 720);
    QCOMPARE(addPictToPlot(window.get(), emptyPicture(frame.width(), frame.height())), false);
    const MacPictObject *object = onlyPicture(*plot);
    QVERIFY(object != nullptr);
    // The source frame stays unscaled even when the box is scaled, so 2000 x 1000 is still found
    // here for a box of 540 x 270.
    QCOMPARE(object->getSourceFrame(), QRectF(QPointF(0, 0), QSizeF(frame)));
    const QRectF low = plot->MapRectRefToLow(object->getBox());
    QCOMPARE(low.size(), placed);
    QCOMPARE(low.center(), QPointF(270, 360));
}

// File > Open of a PICT file with the layout window in front puts the
// picture on the page as one undo step.
void tst_PictOpen::openedOntoTheLayoutWindow()
{
    MPApplication *app = MPApplication::instance();
    LayoutWindow *layout = app->createNewLayoutWin(true);
    QVERIFY(layout);
    // OpenAFile() is given no target window, so the layout window has to be made the active one
    // first.
    app->receiveWindowActivation(layout);
    const QString path = QFINDTESTDATA("fixtures/pict/palette.pict");
    // As with addPictToPlot(), false means that the file was opened.
    QVERIFY(!OpenAFile(path, false, false, false));
    const MacPictObject *object = onlyPicture(*layout->getPlot());
    QVERIFY(object != nullptr);
    QCOMPARE(object->getPictData(), readPictFile(path));
    QCOMPARE(layout->getPlot()->MapRectRefToLow(object->getBox()).size(), QSizeF(40, 24));
    QCOMPARE(layout->undoStack()->count(), 1);
    QVERIFY(layout->isWindowChanged());
    // The test does not delete the window it got from the application. It resets it only after the
    // checks above have read its plot, undo stack and changed state.
    layout->resetToDefaults();
}

void tst_PictOpen::refusals_data()
{
    QTest::addColumn<QByteArray>("pict");
    QTest::newRow("no bytes") << QByteArray();
    // Six bytes end in the middle of the frame: by the layout in emptyPicture() a size word and
    // two of the four sides.
    QTest::newRow("cut header") << QByteArray::fromHex("000000000000");
    QTest::newRow("empty frame") << QByteArray::fromHex("0000 0000 0000 0000 0064 1101 FF");
    QTest::newRow("inverted frame") << QByteArray::fromHex("0000 0064 0064 0000 0000 1101 FF");
}

void tst_PictOpen::refusals()
{
    QFETCH(QByteArray, pict);
    auto window = newPlotWindow();
    QCOMPARE(addPictToPlot(window.get(), pict), true);
    QVERIFY(onlyPicture(*window->getPlot()) == nullptr);
    // A refusal must not leave an empty step behind that the user could undo without effect.
    QCOMPARE(window->undoStack()->count(), 0);
}

void tst_PictOpen::pastedPicture_data()
{
    // An empty pict means that no picture format is put on the clipboard, and a default QSize that
    // no image is.
    QTest::addColumn<QByteArray>("pict");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<bool>("becomesPicture");
    QTest::addColumn<QSizeF>("placed");
    const QByteArray real = readPictFile(QFINDTESTDATA("fixtures/pict/palette.pict"));
    QTest::newRow("a picture") << real << QSize() << true << QSizeF(40, 24);
    // The two sizes differ on purpose: 120 x 80 shows that the picture was taken, 30 x 20 would
    // show the image.
    QTest::newRow("a picture beside its image") << emptyPicture(120, 80) << QSize(30, 20) << true
                                                << QSizeF(120, 80);
    QTest::newRow("a large picture, scaled to the page") << emptyPicture(2000, 1000) << QSize() << true
                                                         << QSizeF(540, 270);
    QTest::newRow("an image alone stays an image") << QByteArray() << QSize(30, 20) << false << QSizeF(30, 20);
    // The picture is the one with the empty frame from refusals_data(). The paste must fall back
    // to the image instead of failing.
    QTest::newRow("a damaged picture leaves the image")
        << QByteArray::fromHex("0000 0000 0000 0000 0064 1101 FF") << QSize(30, 20) << false << QSizeF(30, 20);
}

// A picture pasted onto a plot is drawn from its own bytes and takes its
// size from its frame, as one undo step that marks the plot changed.
void tst_PictOpen::pastedPicture()
{
    QFETCH(QByteArray, pict);
    QFETCH(QSize, image);
    QFETCH(bool, becomesPicture);
    QFETCH(QSizeF, placed);
    auto window = newPlotWindow();
    Plot *plot = window->getPlot();
    plot->getPlotSettings().dimensions.portRect = QRectF(0, 0, 540, 720);
    // Cleared after the page was set, so that the changed mark checked below can only come from
    // the paste.
    window->setWindowChanged(false);
    // Not deleted here, because QClipboard::setMimeData() takes ownership of the object.
    auto *data = new QMimeData;
    if (!pict.isEmpty())
        data->setData(QLatin1String(PlotClipboardRecords::PictMime), pict);
    // A default QSize is -1 x -1 and so not valid, which leaves the image out.
    if (image.isValid()) {
        QImage pixels(image, QImage::Format_ARGB32);
        // A QImage made from a size has undefined pixels until it is filled.
        pixels.fill(Qt::red);
        data->setImageData(pixels);
    }
    QApplication::clipboard()->setMimeData(data);
    // doPaste() returns true on success, the opposite of addPictToPlot() and doCopy().
    QVERIFY(plot->doPaste());

    const MacPictObject *picture = onlyPicture(*plot);
    const ImageObject *pasted = onlyImage(*plot);
    // Together these two checks demand exactly one kind of object. They also guard the box lookup
    // below: if picture is null and both pass, pasted cannot be null.
    QCOMPARE(picture != nullptr, becomesPicture);
    QCOMPARE(pasted != nullptr, !becomesPicture);
    if (picture) {
        QCOMPARE(picture->getPictData(), pict);
        QCOMPARE(picture->getSourceFrame(), Carbon_MacPicture(pict).getPictFrame());
    }
    const QRectF low = plot->MapRectRefToLow(picture ? picture->getBox() : pasted->getBox());
    QCOMPARE(low.size(), placed);
    QCOMPARE(low.center(), QPointF(270, 360));
    QVERIFY(window->isWindowChanged());
    QCOMPARE(window->undoStack()->count(), 1);
    // A single undo has to remove whichever object was pasted, so both kinds are looked for
    // afterwards.
    window->undoStack()->undo();
    QVERIFY(onlyPicture(*plot) == nullptr);
    QVERIFY(onlyImage(*plot) == nullptr);
    QApplication::clipboard()->clear();
}

// Copying a picture object puts the plot's items on the clipboard, which
// paste back as a picture object holding the same bytes.
void tst_PictOpen::copiedPictureObjectPastesAsItself()
{
    auto window = newPlotWindow();
    Plot *plot = window->getPlot();
    const QByteArray pict = readPictFile(QFINDTESTDATA("fixtures/pict/palette.pict"));
    QVERIFY(!addPictToPlot(window.get(), pict));
    QVERIFY(!plot->doCopy());
    // Drops the step made by adding the picture, so that the count of 1 below belongs to the paste
    // alone.
    window->undoStack()->clear();
    QVERIFY(plot->doPaste());
    QCOMPARE(window->undoStack()->count(), 1);
    // The original stays on the plot beside the pasted copy, so two objects are expected and both
    // must hold the same bytes and size.
    int pictures = 0;
    for (const PlotObject &object : plot->getObjects())
        if (const auto *p = dynamic_cast<const MacPictObject *>(object.getObject())) {
            ++pictures;
            QCOMPARE(p->getPictData(), pict);
            QCOMPARE(plot->MapRectRefToLow(p->getBox()).size(), QSizeF(40, 24));
        }
    QCOMPARE(pictures, 2);
    QApplication::clipboard()->clear();
}

MP_TEST_MAIN(tst_PictOpen)
#include "tst_pictopen.moc"
