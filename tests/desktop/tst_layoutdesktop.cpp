// The layout page on a real X server with a window manager: a plot placed
// through Layout > Select Plot stays on the page, as the server shows it,
// while plots are made from the Gallery, opened through File > Open and
// closed with their title bar's close button; once its own plot is closed
// the object is a placeholder naming the plot's last position, and no plot
// made afterwards takes its place. The windows live in this process, so
// their state can be checked beside what the screen shows. Run by
// run_desktop.sh, which provides the server.

#include "LayoutPage.h"

#include "core/Accessors.h"
#include "plot/windows/PlotWindow.h"
#include "support/InkBounds.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>


using namespace MenuActionIds;

namespace
{

// The title bar's close button, through the window manager; true once the
// window is gone.
bool closeByItsButton(const XDesktop &desktop, PlotWindow *window)
{
    QPointer<PlotWindow> watched(window);
    DesktopWindow native;
    native.id = window->winId();
    if (!desktop.closeByManager(native))
        return false;
    const auto gone = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return watched.isNull() || !watched->isVisible();
    };
    return waitUntil(gone, ReactionTimeout);
}

} // namespace

class tst_LayoutDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        startOnTheDesktop(desktop);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(layout());
    }

    void placedPlotStaysUntilItsOwnPlotCloses()
    {
        QTemporaryDir dir;
        Boxes boxes;
        PlotWindow *first = galleryScatter(1);
        QVERIFY(first);
        saveThroughTheMenu(first, dir.filePath(QStringLiteral("first.qpc")));
        const QString firstName = first->getWindowName();
        QVERIFY(inFront(layout()));
        QVERIFY(placeOnLayout(first));
        QCOMPARE(layout()->getPlot()->countLayoutObjects(), 1);
        QCOMPARE(shownLayoutPlot(1), firstName);
        QVERIFY2(pageTexts().contains(firstName), qPrintable(pageTexts().join(QLatin1Char('|'))));
        const QImage before = shownPage();
        QVERIFY(!before.isNull());

        // A Gallery plot of other data, saved, then opened again through
        // File > Open: three plots, the placed one the oldest.
        PlotWindow *second = galleryScatter(3);
        QVERIFY(second);
        const QString secondFile = dir.filePath(QStringLiteral("second.qpc"));
        saveThroughTheMenu(second, secondFile);
        QCOMPARE(shownLayoutPlot(1), firstName);
        QCOMPARE(differingPixels(shownPage(), before), 0);
        QVERIFY(openThroughTheMenu(secondFile));
        QCOMPARE(GetPlotWindowListCount(), 3);
        QCOMPARE(shownLayoutPlot(1), firstName);
        QCOMPARE(placed()->getPlotIndex(), 2);
        QCOMPARE(differingPixels(shownPage(), before), 0);

        // Another plot closed with its title bar's button moves nothing.
        QVERIFY(closeByItsButton(desktop, second));
        QCOMPARE(GetPlotWindowListCount(), 2);
        QCOMPARE(shownLayoutPlot(1), firstName);
        QCOMPARE(placed()->getPlotIndex(), 1);
        QCOMPARE(differingPixels(shownPage(), before), 0);

        // Its own plot closed: a placeholder naming the position it had.
        QVERIFY(closeByItsButton(desktop, first));
        QCOMPARE(GetPlotWindowListCount(), 1);
        QCOMPARE(shownLayoutPlot(1), QString());
        QCOMPARE(placed()->getPlotIndex(), 1);
        const QString position = app()->getMiscString(MiscStrings::Misc847).arg(1);
        QCOMPARE(position, QStringLiteral("Position 1"));
        QVERIFY2(pageTexts().contains(position), qPrintable(pageTexts().join(QLatin1Char('|'))));
        const QImage placeholder = shownPage();
        QVERIFY(differingPixels(placeholder, before) > 0);

        // A plot made now stands at that position; the placeholder stays.
        QVERIFY(galleryScatter(2));
        QCOMPARE(GetPlotWindowListCount(), 2);
        QCOMPARE(shownLayoutPlot(1), QString());
        QVERIFY(pageTexts().contains(position));
        QCOMPARE(differingPixels(shownPage(), placeholder), 0);
        QCOMPARE(boxes.texts, QStringList());
    }

private:
    XDesktop desktop;
};

MP_DESKTOP_IN_PROCESS_MAIN(tst_LayoutDesktop)

#include "tst_layoutdesktop.moc"
