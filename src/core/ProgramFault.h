#pragma once

#include <QString>

#include <functional>

// A road the program never takes when it runs for a user: a service that the
// start-up installs is missing, or a command reached a window that does not
// carry it. A hit is the program's own fault, so it is not put to the user as
// a message: it is logged as an internal error and told to the listener,
// which the menu sweep and the tests install to fail on it.
namespace ProgramFault
{
using Listener = std::function<void(const QString &what)>;
// Gives the listener in place before, so that a test can put it back.
Listener setListener(Listener listener);
// Logs "Internal error: <what>" and tells the listener.
void report(const QString &what);
} // namespace ProgramFault
