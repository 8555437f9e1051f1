#pragma once

#include "core/AbortCheck.h"

#include <QtGlobal>

#include <functional>

class DataWindow;

// A window that an import has just filled gets columns wide enough for
// their titles and values, by the window's own fit-width rule, so that a
// fresh import shows no cells of "#". The rule formats every filled row;
// a column of more rows than this is measured on a bounded sample that
// holds the rows whose text can be longest (its extremes, its most digits,
// the values nearest below each power of ten, which may round up to a
// longer text, its longest text, first and last rows, rows spread evenly),
// so that fitting stays a small part of an import: formatting every row of
// 10,000 took as long as reading them.
constexpr int FitImportedExactRows = 2000;
void fitImportedColumns(DataWindow *window);

// The abort check and a busy cursor while a file is read: while the scope
// lives, Escape, Command-period, a window's close and Quit ask the import
// to stop, and the window read into is in use, so that the commands the
// events run meanwhile refuse it as they refuse a window a program works on.
class ImportScope
{
public:
    explicit ImportScope(QObject *window = nullptr);
    ~ImportScope();
    ImportScope(const ImportScope &) = delete;
    ImportScope &operator=(const ImportScope &) = delete;
    // Runs the pending events, where those requests arrive, and answers
    // whether one came.
    static bool aborted();
    // aborted() after telling the progress watcher how far the reading is:
    // done of total units of its work.
    static bool abortedAt(qint64 done, qint64 total);

private:
    // Its own, so that one started inside another long run leaves that
    // run's watch on when it ends.
    AbortCheck check;
};

// Sees the progress of every import that reports it, on the GUI thread,
// before each abort check; empty for none.
using ImportProgressWatcher = std::function<void(qint64 done, qint64 total)>;
void setImportProgressWatcher(ImportProgressWatcher watcher);
