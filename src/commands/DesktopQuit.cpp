// The desktop's own ways of ending the program: SIGTERM (a log-out, a
// shutdown, a plain kill) and the session manager's request to save before
// the session ends. Both go through the quit of File > Quit, so a changed
// document, shown or hidden, is asked about before it could be lost.
#include "commands/DesktopQuit.h"

#include "core/AbortCheck.h"
#include "formula/Calculator.h"
#include "shell/MPApplication.h"

#include <QSessionManager>
#include <QSocketNotifier>

#ifndef Q_OS_WIN
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace
{

#ifndef Q_OS_WIN
// The handler's end [0] and the event loop's end [1] of a socket pair: a
// signal handler may only write, so the quit itself runs from the loop.
int terminationPipe[2] = {-1, -1};

void onTermination(int)
{
    const char byte = 1;
    // Both ends never block: a signal that finds the pipe full is one the
    // loop has not read yet, and it quits once for all of them.
    const ssize_t written = ::write(terminationPipe[0], &byte, 1);
    static_cast<void>(written);
}

bool openTerminationPipe()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationPipe) != 0)
        return false;
    for (const int end : terminationPipe) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    return true;
}
#endif

// While the session's questions are open, a SIGTERM would ask them again.
bool sessionCommitRunning = false;

bool computationRunning(const MPApplication &app)
{
    const Calculator *calculator = app.getCalculator();
    return app.isAbortChecking() || AbortCheck::isWatchOn() || (calculator && calculator->getIsRunning());
}

} // namespace

void installDesktopQuitRequests(MPApplication &app)
{
#ifndef Q_OS_WIN
    if (terminationPipe[0] == -1 && openTerminationPipe()) {
        auto *notifier = new QSocketNotifier(terminationPipe[1], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
            char bytes[64];
            while (::read(terminationPipe[1], bytes, sizeof bytes) > 0) {
            }
            // While a quit asks, a second request changes nothing (doQuitApp).
            if (!sessionCommitRunning)
                emit app.sendAppQuit(true);
        });
        struct sigaction action = {};
        action.sa_handler = onTermination;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
    }
#endif

#ifndef QT_NO_SESSIONMANAGER
    // Qt's own fallback would close every window with its separate question
    // after the quit had already asked, or after the user cancelled it.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QGuiApplication::setFallbackSessionManagementEnabled(false);
    QT_WARNING_POP
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [&app](QSessionManager &manager) {
        // Without leave to ask nothing is decided here, nor while a program
        // runs: the session's end then arrives as a Quit event, which runs
        // the whole quit (MPApplication::eventFilter).
        if (sessionCommitRunning || app.isQuitInProgress() || app.isQuitDeferred() || computationRunning(app) ||
            !manager.allowsInteraction())
            return;
        // The quit's questions and saves, without ending the program: the
        // session manager ends it afterwards, or goes on when the session
        // only keeps a checkpoint.
        sessionCommitRunning = true;
        const bool cancelled = app.checkSaveForExit();
        if (!cancelled)
            app.doSavePreferences();
        sessionCommitRunning = false;
        if (cancelled)
            manager.cancel();
        manager.release();
    });
#endif
}
