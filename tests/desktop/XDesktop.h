#pragma once

// A client of the test's X server: finds the program's windows with their
// real client and frame rectangles, sends keys through xdotool and reads the
// clipboard. Nothing here waits without a bound.

#include <QHash>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

struct _XDisplay;

struct DesktopWindow {
    unsigned long id = 0;
    QString name;
    QRect client; // root coordinates, as the window manager placed it
    QRect frame;  // the decoration around it; equal to client when undecorated
};

class XDesktop
{
public:
    XDesktop();
    ~XDesktop();
    XDesktop(const XDesktop &) = delete;
    XDesktop &operator=(const XDesktop &) = delete;

    bool isOpen() const { return display != nullptr; }
    QRect screen() const;
    // Waits until a window manager has announced itself on the root window.
    bool waitForWindowManager(int timeoutMs) const;

    // The mapped, managed top-level windows of the server.
    QVector<DesktopWindow> windows() const;
    // The mapped windows that bypass the manager (menus, combo lists, tips).
    QVector<unsigned long> popups() const;
    // Waits until a window whose whole name matches is mapped and framed; an
    // empty id after the timeout.
    DesktopWindow waitForWindow(const QRegularExpression &name, int timeoutMs) const;
    DesktopWindow find(unsigned long id) const;
    // What the server shows, for the message of a failed check.
    QString describe() const;

    // Activates the window and sends the keys (xdotool names, such as "ctrl+n").
    bool activate(const DesktopWindow &window) const;
    bool keys(const QStringList &keys) const;
    bool activeWindowIs(unsigned long id) const;
    // Moves the window as a drag of its title bar would, by its client
    // area's top-left corner; where its frame lands is the manager's choice.
    bool move(const DesktopWindow &window, const QPoint &clientTopLeft) const;
    // Clicks the first pointer button at a point of the screen.
    bool clickAt(const QPoint &point) const;
    // Asks the window manager to close the window, as its close button does.
    bool closeByManager(const DesktopWindow &window) const;

    // The clipboard's text, empty when no owner answered within the time.
    QString clipboardText(int timeoutMs) const;

private:
    _XDisplay *display = nullptr;
    unsigned long ownWindow = 0;
};

// Every place the server's top-level frames take while they are shown, from
// the window manager's own messages on a connection of its own: a window
// that is mapped in one place and moved a moment later shows both places,
// however quickly it moved.
class FrameRecorder
{
public:
    FrameRecorder();
    ~FrameRecorder();
    FrameRecorder(const FrameRecorder &) = delete;
    FrameRecorder &operator=(const FrameRecorder &) = delete;

    bool isOpen() const { return display != nullptr; }
    // The rectangles the frame of a client window has had since it was
    // first mapped, in order, each change once.
    QVector<QRect> shownFrames(unsigned long client);

private:
    void drain();
    struct Track {
        QRect rect;
        bool mapped = false;
        QVector<QRect> shown;
    };
    _XDisplay *display = nullptr;
    QHash<unsigned long, Track> tracks;
};

// The program's own keys and windows, as the drivers meet them.
// Hide Window, the first entry of the Windows menu, on its first entry: the
// front window.
inline const QStringList HideFrontWindowKeys{QStringLiteral("alt"),  QStringLiteral("Left"),
                                             QStringLiteral("Left"), QStringLiteral("Down"),
                                             QStringLiteral("Right"), QStringLiteral("Return")};
// The quit's question about changed documents.
inline const QRegularExpression ExitDialogName(QStringLiteral("Save Changes"));

// Sleeps in small steps until the check holds or the time is up.
#include <QElapsedTimer>
#include <QThread>

template <typename Check> bool waitUntil(Check check, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (check())
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
}

// The main of a driver whose windows live in its own process: the program's
// own application, on the X server that run_desktop.sh started.
#define MP_DESKTOP_IN_PROCESS_MAIN(TestObject)                                                                \
    int main(int argc, char *argv[])                                                                          \
    {                                                                                                         \
        qputenv("QT_QPA_PLATFORM", "xcb");                                                                    \
        MPApplication app(argc, argv, MPApplication::StartupMode::InitOnly);                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                              \
        TestObject tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                            \
        return QTest::qExec(&tc, argc, argv);                                                                 \
    }

// Raises and activates a window of the driver's own and waits until the
// server shows it framed where it then stays: once the manager has framed it
// the window is placed by its frame, and may move once more.
#include <QTest>
#include <QWidget>
#include <QWindow>

inline bool raisedAndSettled(QWidget *window, int timeoutMs)
{
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window, timeoutMs))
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
    return waitUntil(settled, timeoutMs);
}
