#pragma once

#include <QString>

// Sub- and superscript geometry of rich-text labels and their alternate font.
class LabelOptions
{
public:
    virtual ~LabelOptions() = default;

    bool linkTextToVariableColor = true;
    double superscriptOffset = 0.44;
    double subscriptOffset = 0.44;
    double subSuperSize = 0.7;
    QString alternateFont;
};
