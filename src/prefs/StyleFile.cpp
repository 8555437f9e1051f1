/*
 * Reads and writes the style that new plots start from, with PlotStyle between the stream and the
 * application. A read picks the body reader by the version word, fills a fresh PlotStyle from
 * built-in defaults and the file, and applies it only if all went well; a save takes the live
 * style and writes it through AtomicSave. Since the body has no tags, the order of colors,
 * layouts, master settings and tool attributes must be the same on both sides.
 */
#include "prefs/StyleFile.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "plot/windows/PlotLayoutDefaults.h"
#include "core/DefaultColors.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "core/AtomicSave.h"
#include "docfiles/NativeHeader.h"
#include "plot/settings/DefaultPlotSettings.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

namespace {
// Both the version written and the highest one accepted, so raising it also moves the test that
// picks readMPStyleV5.
constexpr qint16 CurrentStyleVersion = 7;
constexpr int HeaderFlagBytes = 2;
constexpr int ColorCount = 72;
constexpr int LayoutCount = 29;
// Layouts of files written before the windows grew keep their smaller frames.
constexpr qreal FrameGrowth = 15;

MPApplication *app()
{
    return MPApplication::instance();
}

QByteArray kindBytes()
{
    return GetDataStreams().styleFileKind.toLatin1();
}
} // namespace

void PlotStyle::takeCurrent()
{
    MPApplication *a = app();
    colors = a->getDefaultColors();
    layouts = a->plotLayoutDefaults();
    master = a->getMasterPlotSettings();
    hasToolAttributes = true;
    toolAttributes = a->getDefaultToolAttributes();
    arrowStyle = a->getDefaultToolArrowStyle();
}

// The marker count is touched only when its flag is set. Neither takeCurrent nor readMPStyleV5
// sets it, so a version 7 file leaves that setting alone.
void PlotStyle::apply() const
{
    MPApplication *a = app();
    a->setDefaultColors(colors);
    a->plotLayoutDefaults() = layouts;
    a->getMasterPlotSettings() = master;
    if (hasToolAttributes) {
        a->getDefaultToolAttributes() = toolAttributes;
        a->setDefaultToolArrowStyle(arrowStyle);
    }
    if (hasFixedMarkerCount)
        a->miscSettings().fixedMarkerCount = fixedMarkerCount;
}

bool readMPStyleV5(QDataStream &stream, int version, PlotStyle &style)
{
    if (version < CurrentStyleVersion)
        return true;
    int kindLength = 0;
    if (!NativeHeader::readStart(stream, kindBytes(), HeaderFlagBytes, GetDataStreams().maxStreamVersion,
                                 kindLength))
        return true;
    const bool toolsPresent = readUByte(stream) != 0;
    const bool enlarged = readUByte(stream) != 0;
    NativeHeader::skipFill(stream, kindLength, HeaderFlagBytes);
    if (stream.status() != QDataStream::Ok)
        return true;

    // The defaults go in first, so a file with 60 colors leaves entries 60 to 71 built in. The
    // loop assigns by index and relies on the vector already having its full size.
    SetDefaultColorValues(style.colors);
    qint32 count = 0;
    stream >> count;
    for (int i = 0; i < count && i < ColorCount && stream.status() == QDataStream::Ok; ++i)
        stream >> style.colors[i];
    checkReadStatus(stream);

    SetDefaultPlotLayoutValues(style.layouts);
    // Reuses count, and like the colors, layouts that the file does not hold keep their built-in
    // values.
    stream >> count;
    for (int i = 0; i < count && i < LayoutCount && stream.status() == QDataStream::Ok; ++i) {
        style.layouts[i].readFromStream(stream);
        // A frame of 400 by 300 becomes 415 by 315; setSize leaves the top left corner where it
        // was.
        if (!enlarged) {
            QRectF &frame = style.layouts[i].windowFrame;
            frame.setSize(frame.size() + QSizeF(FrameGrowth, FrameGrowth));
        }
    }
    checkReadStatus(stream);

    // Begins from built-in settings, not from the live ones, so nothing of the present master can
    // mix with the file's.
    style.master = PlotSettings(0);
    SetDefaultPlotSettings(style.master);
    style.master.readFromStream(stream);

    style.hasToolAttributes = toolsPresent;
    if (toolsPresent) {
        style.toolAttributes.readFromStream(stream);
        qint32 arrow = 0;
        stream >> arrow;
        style.arrowStyle = arrow;
    }
    return stream.status() != QDataStream::Ok;
}

int readMPStyleFile(const QString &path)
{
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return 1;
    QDataStream stream(&file);
    qint16 version = 0;
    stream >> version;
    if (stream.status() != QDataStream::Ok)
        return 1;
    if (version == 1) {
        ShowErrorMessage(ErrorStrings::Err146);
    } else if (version >= 4 && version <= CurrentStyleVersion) {
        // The bodies start every part from the built-in style; nothing of the present one is needed.
        PlotStyle style;
        bool failed = true;
        try {
            // The older reader returns an int and the newer one a bool; the comparison gives both
            // the same meaning, true for failure.
            failed = version == CurrentStyleVersion ? readMPStyleV5(stream, version, style)
                                                    : readMPStyleCarbonOther(stream, style) != 0;
        } catch (const MPException &) {
            failed = true;
        }
        if (failed)
            return 1;
        style.apply();
    } else {
        return 1;
    }
    // Reached by the version 1 branch too, although no style was applied there. completeBaseName
    // drops only the last suffix, so a file named my.plot.ext is listed as my.plot.
    FileSettings &files = GetFileSettings();
    files.styleFileHasLocation = true;
    files.styleFileName = info.completeBaseName();
    files.setStyleDefaultLocation(info.absolutePath());
    app()->setStyleFileModified(false);
    return 0;
}

int doSaveMPStyle(QDataStream &stream)
{
    stream << CurrentStyleVersion;
    if (stream.status() != QDataStream::Ok)
        return 1;
    PlotStyle style;
    style.takeCurrent();
    const QByteArray kind = kindBytes();
    NativeHeader::writeStart(stream, kind, GetDataStreams().styleFileVersion);
    // First the mark for tool attributes, then the one for enlarged frames. The second has to be
    // 1, or each save and load would add another 15 to every frame.
    stream << quint8(1) << quint8(1);
    NativeHeader::writeFill(stream, kind.size(), HeaderFlagBytes);
    // The vector's real size is stored, and it tells the reader how many entries to take.
    stream << qint32(style.colors.size());
    for (const QColor &color : qAsConst(style.colors))
        stream << color;
    stream << qint32(style.layouts.size());
    for (const PlotDefaults &layout : qAsConst(style.layouts))
        layout.writeToStream(stream);
    style.master.writeToStream(stream);
    style.toolAttributes.writeToStream(stream);
    stream << qint32(style.arrowStyle);
    return stream.status() != QDataStream::Ok ? 1 : 0;
}

int saveMPStyleFile(const QString &path)
{
    // The callback has to return true on failure, hence the comparison; saveStream's true means
    // success and becomes 0.
    return AtomicSave::saveStream(path, [](QDataStream &stream) { return doSaveMPStyle(stream) != 0; }) ? 0 : 1;
}
