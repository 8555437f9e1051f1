/*
 * Looks at the X desktop from the outside, over Xlib connections of its own, and acts on it as a
 * user or a pager would. Window lists are built afresh on each call: the tree below the root is
 * walked for managed clients, and each viewable one is given its name, its own rectangle and that
 * of its frame. Activating, moving, clicking and typing go through xdotool, while closing and
 * reading the clipboard speak the X protocols directly. A separate recorder listens to the root
 * from its construction on and replays the queued events into a history of rectangles per
 * top-level window.
 */
#include "XDesktop.h"

#include <QProcess>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{

// Prefers the UTF-8 name and falls back to the older WM_NAME, read in the local encoding, when the
// first is missing, empty or of another type. A window with neither gives an empty string.
QString windowName(Display *display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QString name;
    // The length is counted in 32-bit units, so 1024 reads at most 4096 bytes of title. The count
    // that comes back is in items, which for UTF-8 text are bytes.
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && type == utf8)
        name = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
    if (data != nullptr)
        XFree(data);
    if (name.isEmpty()) {
        char *plain = nullptr;
        if (XFetchName(display, window, &plain) && plain != nullptr) {
            name = QString::fromLocal8Bit(plain);
            XFree(plain);
        }
    }
    return name;
}

// Window managers put WM_STATE on the client windows they look after, so its presence tells a
// client from a frame or a popup. The value is not looked at. The call also succeeds for a
// property that does not exist, which is why the type has to be checked as well.
bool isManaged(Display *display, Window window)
{
    const Atom state = XInternAtom(display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const bool found = XGetWindowProperty(display, window, state, 0, 2, False, AnyPropertyType, &type, &format, &count,
                                          &after, &data) == Success &&
                       type != None;
    if (data != nullptr)
        XFree(data);
    return found;
}

// The window's rectangle in root coordinates with its border included, or a null one when the
// window is gone.
QRect rootRect(Display *display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return QRect();
    int x = 0, y = 0;
    Window child = 0;
    // This gives the root position of the corner inside the border, so the border is taken off
    // again. With a border of 5, a corner at 105,55 and a size of 200x100, the result is 100,50
    // 210x110.
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
    const int border = attributes.border_width;
    return QRect(x - border, y - border, attributes.width + 2 * border, attributes.height + 2 * border);
}

// IsViewable also asks that every ancestor is mapped; a client mapped inside a hidden frame does
// not count.
bool isViewable(Display *display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The managed client windows below a window, depth first.
void collectClients(Display *display, Window window, QVector<Window> &out, int depth)
{
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        // A managed window ends the descent, so its inner windows are not listed. Others are
        // searched further, since a frame holds its client one or more levels down; starting from
        // depth 0 at the root, the fifth level is the last one looked at.
        if (isManaged(display, children[i]))
            out.append(children[i]);
        else if (depth < 4)
            collectClients(display, children[i], out, depth + 1);
    }
    if (children != nullptr)
        XFree(children);
}

// The window manager's frame: the ancestor that is a child of the root.
Window frameOf(Display *display, Window client)
{
    // Climbs parent by parent until the next one up is the root. A client that no manager has
    // wrapped is its own frame, and so is the answer when a query fails or 16 steps do not reach
    // the root.
    Window current = client;
    for (int guard = 0; guard < 16; ++guard) {
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, current, &root, &parent, &children, &count))
            return client;
        if (children != nullptr)
            XFree(children);
        if (parent == root || parent == 0)
            return current;
        current = parent;
    }
    return client;
}

// Xlib's default handler ends the process on a protocol error, so one window closing between two
// requests would end the test run.
int ignoreErrors(Display *, XErrorEvent *)
{
    // Windows come and go while they are read; a vanished one is skipped.
    return 0;
}

} // namespace

XDesktop::XDesktop()
{
    display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    // The handler holds for the whole process, not only for this connection.
    XSetErrorHandler(ignoreErrors);
    // Never mapped, so it does not show up on the desktop. It exists to receive the clipboard's
    // answer in clipboardText().
    ownWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
}

XDesktop::~XDesktop()
{
    if (display == nullptr)
        return;
    XDestroyWindow(display, ownWindow);
    XCloseDisplay(display);
}

QRect XDesktop::screen() const
{
    return display ? rootRect(display, DefaultRootWindow(display)) : QRect();
}

// A manager following the EWMH convention announces itself by this property on the root window,
// holding one window id. It is polled until it appears or the time is up.
bool XDesktop::waitForWindowManager(int timeoutMs) const
{
    if (!display)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    return waitUntil(
        [&] {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char *data = nullptr;
            const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                                  &type, &format, &count, &after, &data) == Success &&
                               data != nullptr && count == 1;
            if (data != nullptr)
                XFree(data);
            return found;
        },
        timeoutMs);
}

QVector<DesktopWindow> XDesktop::windows() const
{
    QVector<DesktopWindow> result;
    if (!display)
        return result;
    // A round trip to the server, so that the requests sent so far on this connection are handled
    // before the tree is read.
    XSync(display, False);
    QVector<Window> clients;
    collectClients(display, DefaultRootWindow(display), clients, 0);
    for (Window client : clients) {
        if (!isViewable(display, client))
            continue;
        DesktopWindow window;
        window.id = client;
        window.name = windowName(display, client);
        window.client = rootRect(display, client);
        window.frame = rootRect(display, frameOf(display, client));
        result.append(window);
    }
    return result;
}

// Menus, tooltips and the like set override_redirect to keep the manager out, so they stay direct
// children of the root and are missing from windows(). Looking one level deep is therefore enough.
QVector<unsigned long> XDesktop::popups() const
{
    QVector<unsigned long> result;
    if (!display)
        return result;
    XSync(display, False);
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return result;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect &&
            attributes.map_state == IsViewable)
            result.append(children[i]);
    }
    if (children != nullptr)
        XFree(children);
    return result;
}

// Takes a new list each time. A window that is gone, hidden or not managed yet gives a default
// DesktopWindow, which callers tell by its id of 0.
DesktopWindow XDesktop::find(unsigned long id) const
{
    for (const DesktopWindow &window : windows())
        if (window.id == id)
            return window;
    return DesktopWindow();
}

DesktopWindow XDesktop::waitForWindow(const QRegularExpression &name, int timeoutMs) const
{
    // The pattern has to cover the whole title: "Plot" does not find "Plot 1".
    const QRegularExpression whole(QRegularExpression::anchoredPattern(name.pattern()));
    DesktopWindow found;
    waitUntil(
        [&] {
            for (const DesktopWindow &window : windows()) {
                // Frame and client rectangles differ once the manager has put its decoration
                // around the window. Waiting for that keeps a caller from getting geometry that is
                // about to change; a window left undecorated runs into the timeout.
                if (whole.match(window.name).hasMatch() && window.frame != window.client) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

QString XDesktop::describe() const
{
    QStringList lines;
    for (const DesktopWindow &w : windows())
        lines << QStringLiteral("\"%1\" client %2,%3 %4x%5 frame %6,%7 %8x%9")
                     .arg(w.name)
                     .arg(w.client.x())
                     .arg(w.client.y())
                     .arg(w.client.width())
                     .arg(w.client.height())
                     .arg(w.frame.x())
                     .arg(w.frame.y())
                     .arg(w.frame.width())
                     .arg(w.frame.height());
    return lines.isEmpty() ? QStringLiteral("no windows") : lines.join(QLatin1String("; "));
}

namespace
{
bool runTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    // Also false when the tool could not be started, so a missing xdotool reads as a failed action
    // rather than a hang.
    if (!tool.waitForFinished(15000)) {
        tool.kill();
        tool.waitForFinished(1000);
        return false;
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}
} // namespace

bool XDesktop::activate(const DesktopWindow &window) const
{
    if (window.id == 0)
        return false;
    const QString id = QString::number(window.id);
    if (!runTool({QStringLiteral("windowactivate"), id}))
        return false;
    // The tool's success means only that the request was made. The manager decides when the window
    // gets the focus, so its own record of the active window is awaited.
    return waitUntil([&] { return activeWindowIs(window.id); }, 10000);
}

bool XDesktop::activeWindowIs(unsigned long id) const
{
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    unsigned long value = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && count == 1)
        value = *reinterpret_cast<unsigned long *>(data);
    if (data != nullptr)
        XFree(data);
    return value == id;
}

// Asks the manager to close the window, as a click on its close button would. True means the
// message went out, not that the window is gone: the program may still put up a question first.
bool XDesktop::closeByManager(const DesktopWindow &window) const
{
    if (!display || window.id == 0)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.id;
    event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    // From a pager: the manager acts without checking the user's last input time.
    event.xclient.data.l[1] = 2;
    // Sent to the root with the substructure masks, because that is where the manager listens for
    // such requests.
    const bool sent = XSendEvent(display, DefaultRootWindow(display), False,
                                 SubstructureRedirectMask | SubstructureNotifyMask, &event) != 0;
    // Xlib buffers its output; without the flush the message could stay unsent until some later
    // call.
    XFlush(display);
    return sent;
}

bool XDesktop::move(const DesktopWindow &window, const QPoint &clientTopLeft) const
{
    if (window.id == 0)
        return false;
    return runTool({QStringLiteral("windowmove"), QString::number(window.id), QString::number(clientTopLeft.x()),
                    QString::number(clientTopLeft.y())});
}

// The point is in screen coordinates. Button 1 is pressed only if the pointer could be moved
// first.
bool XDesktop::clickAt(const QPoint &point) const
{
    return runTool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())}) &&
           runTool({QStringLiteral("click"), QStringLiteral("1")});
}

bool XDesktop::keys(const QStringList &keys) const
{
    // All keys go to one run of the tool, in order and 60 ms apart, and reach whichever window has
    // the focus.
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")};
    arguments << keys;
    return runTool(arguments);
}

// Asks the clipboard's owner to write its text as UTF-8 into a property of the own window, waits
// for the notice that it did, then reads the property. No owner, a refusal and a timeout all give
// an empty string, just as an empty text does.
QString XDesktop::clipboardText(int timeoutMs) const
{
    if (!display)
        return QString();
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom target = XInternAtom(display, "MP_DESKTOP_TEST", False);
    // Clears what an earlier request may have left, so that old text cannot be taken for the new
    // answer.
    XDeleteProperty(display, ownWindow, target);
    XConvertSelection(display, clipboard, utf8, target, ownWindow, CurrentTime);
    XFlush(display);
    bool answered = false;
    bool refused = false;
    waitUntil(
        [&] {
            XEvent event;
            // Takes only this type of event off the queue and does not block when there is none,
            // which lets the wait keep to its timeout.
            while (XCheckTypedWindowEvent(display, ownWindow, SelectionNotify, &event)) {
                answered = true;
                refused = event.xselection.property == None;
            }
            return answered;
        },
        timeoutMs);
    if (!answered || refused)
        return QString();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QString text;
    // Passing True deletes the property once it has been read to its end. Only 8-bit data is taken
    // as text, so an owner that announces a transfer in pieces, which comes as format 32, yields
    // an empty string.
    if (XGetWindowProperty(display, ownWindow, target, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 8)
        text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
    if (data != nullptr)
        XFree(data);
    return text;
}

// Has its own connection, so these events do not mix with those XDesktop reads. The sync makes the
// server take up the selection before the constructor returns; windows created after that are
// followed from their first event.
FrameRecorder::FrameRecorder()
{
    display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
}

FrameRecorder::~FrameRecorder()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

void FrameRecorder::drain()
{
    XSync(display, False);
    const Window root = DefaultRootWindow(display);
    // XNextEvent would block on an empty queue, so it is called only while events are pending.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case CreateNotify:
            if (event.xcreatewindow.parent == root) {
                const XCreateWindowEvent &e = event.xcreatewindow;
                // The position in these events is already the outer corner, so unlike in
                // rootRect() only the size has the border added.
                tracks[e.window].rect = QRect(e.x, e.y, e.width + 2 * e.border_width, e.height + 2 * e.border_width);
            }
            break;
        case ConfigureNotify:
            if (event.xconfigure.event == root) {
                const XConfigureEvent &e = event.xconfigure;
                Track &track = tracks[e.window];
                track.rect = QRect(e.x, e.y, e.width + 2 * e.border_width, e.height + 2 * e.border_width);
                // Changes to a hidden window update its rectangle but are not recorded as shown. A
                // mapped window has at least one entry, since MapNotify adds it, so last() has
                // something to return.
                if (track.mapped && track.shown.last() != track.rect)
                    track.shown.append(track.rect);
            }
            break;
        case MapNotify:
            if (event.xmap.event == root) {
                Track &track = tracks[event.xmap.window];
                track.mapped = true;
                // Shown again where it was last seen, a window adds no entry. Mapped at A, moved
                // to B, hidden, moved back to A and mapped again, it has the history A, B, A.
                if (track.shown.isEmpty() || track.shown.last() != track.rect)
                    track.shown.append(track.rect);
            }
            break;
        case UnmapNotify:
            if (event.xunmap.event == root)
                tracks[event.xunmap.window].mapped = false;
            break;
        default:
            break;
        }
    }
}

// The rectangles at which the client's frame was visible, oldest first, without repeats in a row.
// The frame is looked up at the time of the call, after the queue is drained, and one with no
// recorded events gives an empty list.
QVector<QRect> FrameRecorder::shownFrames(unsigned long client)
{
    if (!display || client == 0)
        return {};
    drain();
    return tracks.value(frameOf(display, client)).shown;
}
