#pragma once

// One data window kept across the inputs of a fuzz target. Making a window
// costs far more than most inputs, and a window made and dropped for every
// input leaves deferred deletions behind, which makes every run look like a
// leak to the fuzzer and costs it a full leak check. Before each input the
// window gets its first contents back by reading them as a data file (which
// replaces cells, formats and titles and keeps no history); when what it
// would write then differs from what it first wrote, a new window is made,
// so that every input starts from the same window.

#include "ReusedWindow.h"

#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QUndoStack>

#include <functional>

class ReusedDataWindow : public ReusedWindow<ReusedDataWindow, DataWindow>
{
public:
    using Fill = std::function<void(DataWindow &)>;
    // deferGrid makes the window as the application makes a hidden one, its
    // grid put off until it is first asked about.
    ReusedDataWindow(int columns, int rows, Fill fill, bool deferGrid = false)
        : columns(columns), rows(rows), deferGrid(deferGrid), fill(std::move(fill))
    {
    }

private:
    friend class ReusedWindow<ReusedDataWindow, DataWindow>;

    static QByteArray written(DataWindow *w)
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        return saveAsBinaryVersion(stream, w, DataFile::CurrentVersion) == 0 ? bytes : QByteArray();
    }

    void make()
    {
        window = new DataWindow(columns, rows, nullptr, deferGrid);
        {
            DataWindowNoUndo off(window);
            fill(*window);
        }
        window->undoStack()->clear();
        first = written(window);
    }

    // Closed as the application closes a window, not just deleted: the count
    // of open windows, which caps how many more can be made, goes down only
    // at a close, and a run checking it would see the window left behind.
    void discard()
    {
        window->setWindowChanged(false);
        if (!window->closeWindow(MP::DiscardChanges))
            delete window;
    }

    bool restore()
    {
        // The run's edits are taken back first, and the rows, columns and
        // note a read without history added go: the file read then holds no
        // more columns than the window, which keeps the window's size, and
        // brings back the note it first had.
        window->undoStack()->setIndex(0);
        window->undoStack()->clear();
        if (window->getColumnCount() > columns)
            window->DeleteColumnRange(columns, window->getColumnCount() - 1, false);
        if (window->getRowCount() > rows)
            window->setMaxRows(rows);
        if (!window->getPostedNoteText().isEmpty())
            window->putPostedNote(QString());
        QByteArray file = first;
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        bool report = false;
        int version = 0;
        if (readBinaryData(buffer, window, report, version, false) != 0)
            return false;
        window->undoStack()->clear();
        // The file holds the filled rows; the window's size is checked apart.
        return window->getRowCount() == rows && window->getColumnCount() == columns && written(window) == first;
    }

    int columns;
    int rows;
    bool deferGrid;
    Fill fill;
};
