/*
 * Serves the current time from a replaceable clock function held in an atomic pointer.
 */
#include "core/ProgramClock.h"

#include <atomic>

namespace
{
std::atomic<QDateTime (*)()> setClock{nullptr};
}

QDateTime programNow()
{
    // Loaded once, so the pointer tested is also the pointer called when another thread changes
    // the clock.
    QDateTime (*clock)() = setClock.load();
    return clock ? clock() : QDateTime::currentDateTime();
}

void setProgramClock(QDateTime (*clock)()) { setClock = clock; }
