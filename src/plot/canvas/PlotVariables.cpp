// Which plot types take their first column as the X variable.

#include "plot/canvas/Plot.h"

bool Plot::hasXVariable(int plotType)
{
    switch (plotType) {
    case 3: case 4: case 5: case 11: case 12: case 16: case 24: case 25: case 0: return false;
    default: return plotType > 0 && plotType <= 29;
    }
}
