#pragma once

#include <QString>

class QDataStream;

// Sub- and superscript geometry of rich-text labels and their alternate font.
class LabelOptions
{
public:
    enum : qint32 { StreamTag = qint32(0xF000003Bu) };
    enum : qint16 { StreamVersion = 1 };

    LabelOptions() = default;
    LabelOptions(const LabelOptions &) = default;
    LabelOptions &operator=(const LabelOptions &) = default;
    virtual ~LabelOptions() = default;

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record;
    // the record is then unchanged.
    void readFromStream(QDataStream &stream);

    bool operator==(const LabelOptions &o) const
    {
        return linkTextToVariableColor == o.linkTextToVariableColor && superscriptOffset == o.superscriptOffset &&
               subscriptOffset == o.subscriptOffset && subSuperSize == o.subSuperSize &&
               alternateFont == o.alternateFont;
    }
    bool operator!=(const LabelOptions &o) const { return !(*this == o); }

    bool linkTextToVariableColor = true;
    double superscriptOffset = 0.44; // fractions of the text size
    double subscriptOffset = 0.44;
    double subSuperSize = 0.7;
    QString alternateFont;
};

// The options of the application's plot style, which new tables take. The
// style lives above the rich text, so the commands install where to find
// it; without a source (or without the style) this is null.
using LabelOptionsSource = const LabelOptions *(*)();
void setMasterLabelOptionsSource(LabelOptionsSource source);
const LabelOptions *masterLabelOptions();
