/*
 * Logs internal faults and passes each one to a single process-wide listener that callers can
 * swap.
 */
#include "core/ProgramFault.h"

#include <QtGlobal>

#include <utility>

namespace ProgramFault
{

namespace
{
Listener &slot()
{
    // Built on first use, so a report made during static initialisation finds a constructed, empty
    // listener.
    static Listener listener;
    return listener;
}
} // namespace

Listener setListener(Listener listener)
{
    return std::exchange(slot(), std::move(listener));
}

void report(const QString &what)
{
    qWarning("Internal error: %s", qPrintable(what));
    if (const Listener &listener = slot())
        listener(what);
}

} // namespace ProgramFault
