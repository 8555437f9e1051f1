#include "app/FramePlacement.h"

#include "app/MPApplication.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {
QPoint anchoredPlace(const QRect &meant, const QSize &frame, FrameAnchor anchor)
{
    switch (anchor) {
    case FrameAnchor::TopRight:
        return QPoint(meant.x() + meant.width() - frame.width(), meant.y());
    case FrameAnchor::BottomLeft:
        return QPoint(meant.x(), meant.y() + meant.height() - frame.height());
    case FrameAnchor::TopLeft:
        break;
    }
    return meant.topLeft();
}

// Waits for the first exposure of the window, when its frame is known.
class FramedPlacement : public QObject
{
public:
    FramedPlacement(QWidget *widget, const QRect &meant, FrameAnchor anchor)
        : QObject(widget->windowHandle()), widget(widget), meant(meant), anchor(anchor)
    {
        widget->windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && widget && widget->isVisible()) {
            const QRect frame = MPApplication::windowFrameGeometry(widget);
            const QPoint place = anchoredPlace(meant, frame.size(), anchor);
            if (frame.topLeft() != place)
                MPApplication::moveWindowFrame(widget, place);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> widget;
    QRect meant;
    FrameAnchor anchor;
};
} // namespace

void placeWindowFrame(QWidget *window, const QRect &meant, FrameAnchor anchor)
{
    if (!window)
        return;
    const bool frameKnown = MPApplication::windowFrameGeometry(window).size() != window->size() ||
                            window->testAttribute(Qt::WA_Mapped);
    if (!frameKnown)
        window->winId();
    MPApplication::moveWindowFrame(window, meant.topLeft());
    if (!frameKnown && window->windowHandle())
        new FramedPlacement(window, meant, anchor);
}
