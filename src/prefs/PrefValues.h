#pragma once

#include "data/window/CFData.h"

#include <QDataStream>
#include <QString>
#include <functional>

class DataWindowSettings;

// The settings that the Preferences dialog edits and the preferences file
// keeps, gathered from the application's settings groups into one copyable
// record. It holds nothing between runs: it is filled from the live settings,
// edited or read, and applied back.
class PrefValues
{
public:
    enum : quint32 { StreamTag = 0xF000004Cu };
    enum : qint16 { StreamVersion = 3 };
    enum PreferenceGroup { GeneralGroup = 0, FileGroup = 1, ColumnGroup = 2 };

    // The notices that applying a record sends to the open windows; tests
    // watch them through the observer.
    enum class Notice { RowHeight, ColumnWidth, PaperBoundary, DataWindows, EditorWindows, Palette };
    using NoticeObserver = std::function<void(Notice notice, int value)>;
    static void setNoticeObserver(NoticeObserver observer);

    // The built-in defaults of all three groups, not the live settings.
    PrefValues();
    PrefValues(const PrefValues &) = default;
    PrefValues &operator=(const PrefValues &) = default;
    virtual ~PrefValues() = default;

    bool operator==(const PrefValues &other) const;
    bool operator!=(const PrefValues &other) const { return !(*this == other); }

    // Any other group value changes nothing.
    void resetDefaultValues(int group);
    void getCurrentValues();
    // Applies every member and tells the windows about what changed.
    void updateNewValues() const;
    void setCFValues(const DataWindowSettings &settings);

    QDataStream &writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException for another tag or version before changing anything.
    // Members that an older version lacks keep their values.
    QDataStream &readFromStream(QDataStream &stream);

    // Brings every member into the range its dialog control offers; codec
    // indexes outside the application's list take the built-in choice.
    void clampToControls();

    short dateOrder = 0;
    short decimalSeparator = 0;
    bool showDWToolBar = true;
    bool showDWColumnNumbers = false;
    bool promote2DigitDates = true;
    bool autoHideOldPlots = false;
    bool autoDisposePlots = false;
    bool showPlotPaperBoundary = true;
    bool limitPlotSizeToPaperBoundary = false;
    bool defaultOpenAllFiles = false;
    bool localeAwareSorting = true;
    bool showPlotRulers = false;
    bool showPlotGrid = false;
    bool showRowNumbers = true;
    QString editorFontFamily;
    int editorFontSize = 12;
    QString defaultFolder;
    QString builtInDefaultFolder;
    int readCodec = 0;
    int saveCodec = 0;
    short exitSaveChoices[6] = {1, 1, 1, 1, 1, 1};
    CFData columnFormat;
    int rowHeight = 20;
    QString titleFontFamily;
};

// The column-format record's stream form (tag 0xF000004D, version 1): the
// fields from the font family to the trailing zeros, no flags.
void WriteCFDataRecord(QDataStream &stream, const CFData &data);
// Throws MPException for another tag or version.
void ReadCFDataRecord(QDataStream &stream, CFData &data);

// Value limits of the preference controls.
namespace PrefLimits {
constexpr int MinRowHeight = 10;
constexpr int MaxRowHeight = 500;
constexpr int MinColumnWidth = 10;
constexpr int MaxColumnWidth = 999;
constexpr int MinFontSize = 1;
constexpr int MaxFontSize = 999;
constexpr int MaxDigits = 16;
} // namespace PrefLimits

inline QDataStream &operator<<(QDataStream &stream, const PrefValues &values)
{
    return values.writeToStream(stream, 0);
}

inline QDataStream &operator>>(QDataStream &stream, PrefValues &values)
{
    return values.readFromStream(stream);
}
