#pragma once

// What a reader run on untrusted bytes did, and whether it kept the promise
// it makes about a failed read. Shared by the malformed-input tests and the
// fuzz targets.

#include "core/MPException.h"

#include <QDataStream>
#include <QLatin1String>
#include <QString>

namespace MalformedInput
{

struct Outcome {
    bool threw = false;
    bool streamOk = true;
    // False when a reader broke its promise: a record changed by a read that
    // threw, a value taken from a failed stream, or a result of the wrong size
    // or type handed out.
    bool promiseKept = true;

    bool succeeded() const { return !threw && streamOk; }
};

// The reader whose name is name (as the fixture files are named), -1 for none.
inline int readerIndex(const char *(*nameOf)(int), int count, const QString &name)
{
    for (int r = 0; r < count; ++r)
        if (name == QLatin1String(nameOf(r)))
            return r;
    return -1;
}

// Reads a record into a copy of before; a read that throws must leave the
// copy as it was, and a read that fails without throwing must not be used.
template <typename Record, typename Same>
void readRecord(QDataStream &in, const Record &before, Same same, Outcome &outcome)
{
    Record record = before;
    try {
        in >> record;
    } catch (const MPException &) {
        outcome.threw = true;
    }
    outcome.streamOk = in.status() == QDataStream::Ok;
    if (outcome.threw)
        outcome.promiseKept = same(record, before);
    else if (!outcome.streamOk)
        outcome.promiseKept = false;
}

} // namespace MalformedInput
