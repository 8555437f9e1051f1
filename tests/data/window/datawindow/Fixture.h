#pragma once

#include "data/window/DataWindow.h"

#include <memory>

// Makes the first five columns of a window a double, a text, a float, an
// integer and a date column filled in rows 0 .. filled - 1, with row 3 of the
// first masked and row 7 of the float column empty.
inline void fillFixtureWindow(DataWindow *w, int filled = 15)
{
    DataWindowNoUndo off(w);
    const MP::DataTypes types[5] = {MP::DoubleType, MP::TextType, MP::FloatType, MP::IntegerType,
                                    MP::DateTimeType};
    for (int c = 0; c < 5; ++c)
        w->changeDataTypeCmd(c, types[c], false);
    for (int r = 0; r < filled; ++r) {
        w->setDataValueFM(r, 0, r + 0.25);
        w->setStringValueFM(r, 1, QString("t%1").arg(r));
        if (r != 7)
            w->setDataValueFM(r, 2, r * 2.5);
        w->setDataValueFM(r, 3, r * 10);
        w->setDataValueFM(r, 4, 3.0e9 + r * 86400.0);
    }
    w->getColumn(0)->setMaskBit(3);
}

// A window of 20 rows filled as above. Undo starts empty and on.
inline std::unique_ptr<DataWindow> makeFixtureWindow(int rows = 20, int filled = 15)
{
    std::unique_ptr<DataWindow> w(new DataWindow(5, rows, nullptr));
    fillFixtureWindow(w.get(), filled);
    w->clearUndoStack();
    w->setWindowChanged(false);
    return w;
}
