// The plots on the layout page as a user meets them: a plot placed through
// Layout > Select Plot stays on the page whatever plots are made, opened or
// closed afterwards; a layout saved without its plots says which are missing
// when it is opened, and offers the group form when its plots were never
// saved.
#include "DocumentRoads.h"

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/FileFilters.h"
#include "docfiles/OpenDocuments.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/LayoutObject.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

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
