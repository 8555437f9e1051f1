#pragma once

#include "core/ProgramFault.h"

#include <QStringList>

// Keeps every internal fault the program reports, for as long as it lives,
// as the menu sweep's detector does.
struct FaultCatcher {
    QStringList faults;
    FaultCatcher()
        : saved(ProgramFault::setListener([this](const QString &what) { faults.append(what); }))
    {
    }
    ~FaultCatcher() { ProgramFault::setListener(saved); }
    FaultCatcher(const FaultCatcher &) = delete;
    FaultCatcher &operator=(const FaultCatcher &) = delete;

private:
    ProgramFault::Listener saved;
};
