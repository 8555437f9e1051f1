#include "core/AbortCheck.h"

#include "core/Accessors.h"

#include <QCoreApplication>

namespace
{

qint64 realElapsed(const QElapsedTimer &timer)
{
    return timer.elapsed();
}

AbortCheck::ElapsedSource elapsedSource = realElapsed;

// The most one event-processing turn may take.
constexpr int TurnBudgetMs = 20;

// One pass of the event loop can leave the window system's input queued for
// the next pass (a key press read from an X server is delivered only then),
// so a turn repeats the passes while they find events, within a small budget.
void processPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, TurnBudgetMs);
}

// The running checks, oldest first.
QVector<const AbortCheck *> &runningChecks()
{
    static QVector<const AbortCheck *> checks;
    return checks;
}

} // namespace

AbortCheck::AbortCheck(int maxElapsed, QObject *parent) : QObject(parent), maxElapsed(maxElapsed) {}

AbortCheck::~AbortCheck()
{
    stop();
}

void AbortCheck::start()
{
    if (!running) {
        running = true;
        runningChecks().append(this);
    }
    // Only the outermost check owns the flags; a nested one must not drop an
    // abort the user asked for while the outer computation runs.
    if (runningChecks().constFirst() == this) {
        SetAbortChecking(true);
        ClearAbortState();
    }
    checkCount = 0;
    if (timer.isValid()) {
        timer.restart();
        return;
    }
    timer.start();
    processPendingEvents();
}

void AbortCheck::stop()
{
    if (running) {
        running = false;
        runningChecks().removeOne(this);
        protectedObjects.clear();
    }
    if (runningChecks().isEmpty()) {
        SetAbortChecking(false);
        ClearAbortState();
    }
}

bool AbortCheck::checkForAbort(bool force)
{
    if (CheckAbortState())
        return true;
    if (checkCount++ < PollsBetweenChecks && !force)
        return false;
    checkCount = 0;
    if (elapsedSource(timer) > maxElapsed) {
        processPendingEvents();
        timer.restart();
    }
    return CheckAbortState();
}

void AbortCheck::protect(QObject *object)
{
    // A long run protects its window again for every program it runs (a
    // fit once per pair and pass): held once, the list stays as short as
    // the objects it names, and isInUse stays quick.
    if (object == nullptr)
        return;
    for (const QPointer<QObject> &guarded : qAsConst(protectedObjects))
        if (guarded.data() == object)
            return;
    protectedObjects.append(object);
}

bool AbortCheck::isInUse(const QObject *object)
{
    if (object == nullptr)
        return false;
    for (const AbortCheck *check : runningChecks())
        for (const QPointer<QObject> &guarded : check->protectedObjects)
            for (const QObject *o = guarded.data(); o != nullptr; o = o->parent())
                if (o == object)
                    return true;
    return false;
}

bool AbortCheck::isWatchOn()
{
    return !runningChecks().isEmpty();
}

void AbortCheck::setElapsedSource(ElapsedSource source)
{
    elapsedSource = source != nullptr ? source : realElapsed;
}
