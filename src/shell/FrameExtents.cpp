#include "shell/FrameExtents.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#ifdef MP_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#ifdef MP_HAVE_X11
namespace {
// A connection of its own, opened on first use and kept: Qt's is not reachable
// from public headers, and this one only asks and reads properties.
Display *ownDisplay()
{
    static Display *display = QGuiApplication::platformName() == QLatin1String("xcb") ? XOpenDisplay(nullptr) : nullptr;
    return display;
}

bool managerOffersRequest(Display *display)
{
    static const bool offered = [display] {
        const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
        const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        bool found = false;
        if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format,
                               &count, &after, &data) == Success &&
            data && type == XA_ATOM && format == 32) {
            const auto *atoms = reinterpret_cast<const unsigned long *>(data);
            for (unsigned long i = 0; i < count && !found; ++i)
                found = atoms[i] == request;
        }
        if (data)
            XFree(data);
        return found;
    }();
    return offered;
}

bool readExtents(Display *display, Window window, Atom extents, QMargins &margins)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && type == XA_CARDINAL && format == 32 && count == 4) {
        // Left, right, top, bottom.
        const auto *values = reinterpret_cast<const unsigned long *>(data);
        margins = QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
        found = true;
    }
    if (data)
        XFree(data);
    return found;
}

int ignoreErrors(Display *, XErrorEvent *)
{
    // A window that goes away while it is asked about has no frame to tell.
    return 0;
}
} // namespace
#endif

QMargins requestFrameExtents(QWidget *window)
{
#ifdef MP_HAVE_X11
    if (!window || !window->isWindow())
        return QMargins();
    Display *display = ownDisplay();
    if (!display || !managerOffersRequest(display))
        return QMargins();
    XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    const Window id = Window(window->winId());
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    event.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    // The manager answers at once by setting the property; a busy one is
    // given a moment, and after that the window is placed as before.
    QMargins margins;
    QElapsedTimer clock;
    clock.start();
    while (!readExtents(display, id, extents, margins) && clock.elapsed() < 250)
        QThread::msleep(2);
    XSetErrorHandler(previous);
    return margins;
#else
    Q_UNUSED(window)
    return QMargins();
#endif
}
