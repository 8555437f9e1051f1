#pragma once

#include "core/Geometry.h"

#include <QPair>
#include <QVector>

class DataWindow;

// The category grouping of the last build of a category plot. Copied with
// the plot settings, never streamed with them.
class CatInfo
{
public:
    enum { VariableSlots = 99 };
    // How repeated category names combine.
    enum DuplicateMode {
        EachOccurrence = 0,
        FirstOnly = 1,
        Sum = 2,
        Average = 3,
        Largest = 4,
        Lowest = 5,
        Count = 6
    };

    // Forgets the build's rows, groups and window; the window id, the
    // duplicate choices, the category column and the per-variable arrays stay.
    void clear();

    qint32 dataWindowId = -1;
    qint32 variableCount = 0;
    qint32 groupCount = 0;
    qint32 duplicateMode = EachOccurrence;
    qint32 duplicateAnswer = -1; // -1 never asked
    qint32 categoryColumn = -1;
    qint32 variableColumns[VariableSlots] = {};
    bool doubleYMode[VariableSlots] = {};
    // (data row, non-zero when the next entry is of the same category)
    QVector<QPair<qint32, qint32>> rows;
    // (first data row, index of the first entry in rows)
    QVector<QPair<qint32, qint32>> groups;
    DataWindow *dataWindow = nullptr; // not owned
};

// The points of a fill plot while it is built.
class FillData
{
public:
    void clear();

    qint32 count = 0;
    QVector<QVector<FillDataPair>> pairs;
};
