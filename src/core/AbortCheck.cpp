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
    QCoreApplication::processEvents(QEventLoop::AllEvents);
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
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        timer.restart();
    }
    return CheckAbortState();
}

void AbortCheck::protect(QObject *object)
{
    if (object != nullptr)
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
