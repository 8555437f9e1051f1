#pragma once

#include <QPoint>

// Which floating windows were open at the last quit and where they were;
// (-1, -1) means no stored position.
class DefaultWindowPositions
{
public:
    bool formulaEntryVisible = true;
    bool macroCalculatorVisible = true;
    bool clipboardVisible = false;
    bool historyVisible = false;
    bool plotScriptVisible = false;
    bool layoutVisible = false;
    QPoint reservedPosition1{-1, -1};
    QPoint reservedPosition2{-1, -1};
    QPoint formulaEntryPosition{-1, -1};
    QPoint macroCalculatorPosition{-1, -1};
    QPoint clipboardPosition{-1, -1};
    QPoint historyPosition{-1, -1};
    QPoint plotScriptPosition{-1, -1};
    QPoint layoutPosition{-1, -1};
};

void SetDefaultWindowPositions(DefaultWindowPositions &positions);
// The present state of the six floating windows, for the preferences file.
void getWindowStateAndPosition(DefaultWindowPositions &positions);
