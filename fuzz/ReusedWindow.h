#pragma once

// The frame of a window kept across the inputs of a fuzz target
// (fuzz/ReusedDataWindow.h, fuzz/ReusedPlotWindow.h). Owner makes the
// window (make), gives it its first state back and says whether that
// worked (restore) and drops it (discard); a window that cannot be restored
// is dropped and the next input gets a new one, so that every input starts
// from the same window.

#include "FuzzReaders.h"

#include <QByteArray>

template <typename Owner, typename Window> class ReusedWindow
{
public:
    // The window in its first state, with an empty history.
    Window &get()
    {
        if (!window)
            static_cast<Owner *>(this)->make();
        return *window;
    }

    // At the end of an input's run: the window's first state comes back
    // inside the run, as do the run's deferred deletions, so that a run
    // frees what it made.
    void done()
    {
        if (window && !static_cast<Owner *>(this)->restore()) {
            static_cast<Owner *>(this)->discard();
            window = nullptr;
        }
        FuzzReaders::settle();
    }

protected:
    Window *window = nullptr;
    // What the window wrote in its first state.
    QByteArray first;
};
