#pragma once

// The layout window as the layout drivers meet it on the X server: brought
// to the front, its page as the server shows it, and File > Open chosen from
// the menu. The windows live in the driver's own process.

#include "DesktopRoads.h"

#include "plot/canvas/Plot.h"
#include "plot/objects/LayoutObject.h"
#include "plot/windows/LayoutWindow.h"
#include "support/SilentPaintDevice.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

// The server and its manager there, and the program started as it starts.
inline void startOnTheDesktop(const XDesktop &desktop)
{
    QVERIFY2(desktop.isOpen(), "no X server: run through run_desktop.sh");
    QVERIFY2(desktop.waitForWindowManager(ReactionTimeout), "no window manager came up");
    startLikeTheProgram();
}

inline LayoutWindow *layout()
{
    return GetLayoutWindow();
}

// Shown, raised and framed where it then stays.
inline bool inFront(QWidget *window)
{
    window->show();
    return raisedAndSettled(window, ReactionTimeout);
}

inline const LayoutObject *placed()
{
    return layout()->getPlot()->getNthLayoutObject(1);
}

// The placed object's box on the page, in the page's own pixels, as far as
// the window shows it.
inline QRect placedBox()
{
    Plot *page = layout()->getPlot();
    return page->MapRectLowToScreen(placed()->getBoundingRect(page, 0)).toAlignedRect() &
           page->visibleRegion().boundingRect();
}

// What the server shows of a part of the page (in the page's pixels), the
// layout window in front, once two looks a moment apart agree: on a slow
// build a window just opened may still come to the front after the layout
// window was raised, and the page may still be drawing.
template <typename Part> QImage shownOnThePage(Part part)
{
    const auto look = [&part] {
        if (!inFront(layout()))
            return QImage();
        Plot *page = layout()->getPlot();
        page->update();
        QTest::qWait(300);
        const QRect box = part();
        if (box.isEmpty())
            return QImage();
        const QPoint at = page->mapToGlobal(box.topLeft());
        return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), box.width(), box.height()).toImage();
    };
    return untilTwoLooksAgree(look);
}

// The placed object's box as the server shows it; null without one.
inline QImage shownPage()
{
    return shownOnThePage([] { return placed() ? placedBox() : QRect(); });
}

// The texts a widget draws when it paints, as its painter hands them on.
struct TextRecorder : SilentPaintEngine {
    void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
    QStringList texts;
};

// What the layout page writes on itself.
inline QStringList pageTexts()
{
    Plot *page = layout()->getPlot();
    SilentPaintDevice<TextRecorder> recorder(page->width(), page->height(), 96);
    page->render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
    return recorder.engine.texts;
}
