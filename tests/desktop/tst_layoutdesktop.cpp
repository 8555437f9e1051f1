// The layout page on a real X server with a window manager: a plot placed
// through Layout > Select Plot stays on the page, as the server shows it,
// while plots are made from the Gallery, opened through File > Open and
// closed with their title bar's close button; once its own plot is closed
// the object is a placeholder naming the plot's last position, and no plot
// made afterwards takes its place. The windows live in this process, so
// their state can be checked beside what the screen shows. Run by
// run_desktop.sh, which provides the server.

#include "XDesktop.h"

#include "commands/handlers/DocumentRoads.h"
#include "core/Accessors.h"
#include "docfiles/DocumentServices.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/LayoutObject.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <climits>

using namespace MenuActionIds;

namespace
{

constexpr int ReactionTimeout = 15000;

LayoutWindow *layout()
{
    return GetLayoutWindow();
}

// Shown, raised and framed where it then stays.
bool inFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window, ReactionTimeout))
        return false;
    QRect last;
    const auto settled = [&] {
        QTest::qWait(150);
        const QWindow *native = window->windowHandle();
        const QRect now = native ? native->frameGeometry() : QRect();
        const bool still = native && !native->frameMargins().isNull() && now == last;
        last = now;
        return still;
    };
    return waitUntil(settled, ReactionTimeout);
}

const LayoutObject *placed()
{
    return layout()->getPlot()->getNthLayoutObject(1);
}

// What the server shows of the placed object's box on the page, the
// layout window in front.
QImage shownPage()
{
    if (!inFront(layout()) || !placed())
        return QImage();
    Plot *page = layout()->getPlot();
    page->update();
    QTest::qWait(300);
    const QRect box = page->MapRectLowToScreen(placed()->getBoundingRect(page, 0)).toAlignedRect() &
                      page->visibleRegion().boundingRect();
    const QPoint at = page->mapToGlobal(box.topLeft());
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), box.width(), box.height()).toImage();
}

// Layout > Select Plot > the plot's name, as a user picks it.
bool placeOnLayout(const PlotWindow *plot)
{
    if (!inFront(layout()) || !activate(layout()))
        return false;
    QMenu *menu = app()->getMenu(LayoutMenuId);
    emit menu->aboutToShow();
    QAction *chosen = nullptr;
    for (QAction *action : app()->getMenu(SelectPlotMenuId)->actions())
        if (action->text() == plot->getWindowName())
            chosen = action;
    if (chosen)
        chosen->trigger();
    emit menu->aboutToHide();
    QCoreApplication::processEvents();
    return chosen != nullptr;
}

QString shownName()
{
    QString name;
    return placed() && placed()->getShownPlot(layout()->getPlot(), name) ? name : QString();
}

// File > Open, the dialog answered with the path.
bool openThroughTheMenu(const QString &path)
{
    setOpenFileDialogHook([path](MP::FileGroups, const QString &) { return path; });
    const int before = GetPlotWindowListCount();
    const bool chosen = chooseCommand(FileMenuId, FileOpen);
    setOpenFileDialogHook(nullptr);
    return chosen && GetPlotWindowListCount() == before + 1;
}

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

// The texts a widget draws when it paints, as its painter hands them on.
class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(const QSize &size) : size(size) {}
    QPaintEngine *paintEngine() const override { return &engine; }
    QStringList texts() const { return engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size.width();
        case PdmHeight: return size.height();
        case PdmWidthMM: return size.width() * 254 / 960;
        case PdmHeightMM: return size.height() * 254 / 960;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        // Every other shape reaches these in the end.
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
        Type type() const override { return QPaintEngine::User; }
        QStringList texts;
    };
    QSize size;
    mutable Engine engine;
};

// What the layout page writes on itself.
QStringList pageTexts()
{
    Plot *page = layout()->getPlot();
    TextRecorder recorder(page->size());
    page->render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
    return recorder.texts();
}

int differingPixels(const QImage &a, const QImage &b)
{
    // Where the pictures are kept, both pictures of a difference.
    if (a != b && qEnvironmentVariableIsSet("MP_PICTURE_DIR")) {
        static int n = 0;
        const QDir out(qEnvironmentVariable("MP_PICTURE_DIR"));
        ++n;
        a.save(out.filePath(QStringLiteral("layout-%1-shown.png").arg(n)));
        b.save(out.filePath(QStringLiteral("layout-%1-expected.png").arg(n)));
    }
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

class tst_LayoutDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(desktop.isOpen(), "no X server: run through run_desktop.sh");
        QVERIFY2(desktop.waitForWindowManager(ReactionTimeout), "no window manager came up");
        startLikeTheProgram();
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
        QVERIFY(placeOnLayout(first));
        QCOMPARE(layout()->getPlot()->countLayoutObjects(), 1);
        QCOMPARE(shownName(), firstName);
        QVERIFY2(pageTexts().contains(firstName), qPrintable(pageTexts().join(QLatin1Char('|'))));
        const QImage before = shownPage();
        QVERIFY(!before.isNull());

        // A Gallery plot of other data, saved, then opened again through
        // File > Open: three plots, the placed one the oldest.
        PlotWindow *second = galleryScatter(3);
        QVERIFY(second);
        const QString secondFile = dir.filePath(QStringLiteral("second.qpc"));
        saveThroughTheMenu(second, secondFile);
        QCOMPARE(shownName(), firstName);
        QCOMPARE(differingPixels(shownPage(), before), 0);
        QVERIFY(openThroughTheMenu(secondFile));
        QCOMPARE(GetPlotWindowListCount(), 3);
        QCOMPARE(shownName(), firstName);
        QCOMPARE(placed()->getPlotIndex(), 2);
        QCOMPARE(differingPixels(shownPage(), before), 0);

        // Another plot closed with its title bar's button moves nothing.
        QVERIFY(closeByItsButton(desktop, second));
        QCOMPARE(GetPlotWindowListCount(), 2);
        QCOMPARE(shownName(), firstName);
        QCOMPARE(placed()->getPlotIndex(), 1);
        QCOMPARE(differingPixels(shownPage(), before), 0);

        // Its own plot closed: a placeholder naming the position it had.
        QVERIFY(closeByItsButton(desktop, first));
        QCOMPARE(GetPlotWindowListCount(), 1);
        QCOMPARE(shownName(), QString());
        QCOMPARE(placed()->getPlotIndex(), 1);
        const QString position = app()->getMiscString(MiscStrings::Misc847).arg(1);
        QCOMPARE(position, QStringLiteral("Position 1"));
        QVERIFY2(pageTexts().contains(position), qPrintable(pageTexts().join(QLatin1Char('|'))));
        const QImage placeholder = shownPage();
        QVERIFY(differingPixels(placeholder, before) > 0);

        // A plot made now stands at that position; the placeholder stays.
        QVERIFY(galleryScatter(2));
        QCOMPARE(GetPlotWindowListCount(), 2);
        QCOMPARE(shownName(), QString());
        QVERIFY(pageTexts().contains(position));
        QCOMPARE(differingPixels(shownPage(), placeholder), 0);
        QCOMPARE(boxes.texts, QStringList());
    }

private:
    XDesktop desktop;
};

MP_DESKTOP_IN_PROCESS_MAIN(tst_LayoutDesktop)

#include "tst_layoutdesktop.moc"
