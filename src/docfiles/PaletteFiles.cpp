/*
 * Reads and writes colour palettes as a version word, a native header with its fill, a count, and
 * the colours in Qt's stream form. The two dialog commands only settle a path and hand it on to
 * the path-based functions. Those call readPalette or stream the table through an AtomicSave.
 * Reader and writer must keep the same parts in the same order, since the reader checks each part
 * before it goes on.
 */
#include "docfiles/PaletteFiles.h"

#include "shell/FileSettings.h"
#include "resources/ErrorStrings.h"
#include "resources/MiscStrings.h"
#include "core/Accessors.h"
#include "core/AtomicSave.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/FileFilters.h"
#include "docfiles/NativeHeader.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QColor>
#include <QVector>

namespace
{
const QByteArray paletteKind("marigoldPlot/plotcolorpalette-file-binary");
constexpr int paletteStreamVersion = 18;
constexpr int highestStreamVersion = 19;
constexpr qint16 paletteFileVersion = 1;

void reportRead(bool report, const QString &path)
{
    if (report)
        showPathErrorMessage(ErrorStrings::Err18, QFileInfo(path).absoluteFilePath());
}

void reportWrite(const QString &path)
{
    showPathErrorMessage(ErrorStrings::Err19, QFileInfo(path).fileName());
}

// One colour in Qt's stream form: the colour-model byte, then alpha and
// three or four components. The model byte is checked before Qt reads it,
// since Qt takes any byte for one. False when the stream ran short or the
// model is unknown.
bool readColor(QDataStream &in, QColor &color)
{
    // One model byte and five 16-bit words: 1 + 5 * 2 = 11. Qt pads the three-component models
    // with a fifth word, so the length does not depend on the model.
    enum { ColorBytes = 11 };
    char raw[ColorBytes];
    if (in.readRawData(raw, ColorBytes) != ColorBytes) {
        in.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    const int model = qint8(raw[0]);
    // Invalid is 0 and Hsl is 4, so a byte of 5 is refused, and so is 255, which is -1 as a qint8.
    if (model < int(QColor::Invalid) || model > int(QColor::Hsl))
        return false;
    // This stream reads raw in place, without a copy, so it must not outlive the array. It takes
    // the outer stream's version so that both decode alike.
    QDataStream one(QByteArray::fromRawData(raw, ColorBytes));
    one.setVersion(in.version());
    one >> color;
    return one.status() == QDataStream::Ok;
}
} // namespace

bool PaletteFiles::readPalette(QIODevice &device, QVector<QColor> &colors)
{
    QDataStream in(&device);
    in.setVersion(paletteStreamVersion);
    qint16 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok || version != paletteFileVersion)
        return true;
    int kindLength = 0;
    if (!NativeHeader::readStart(in, paletteKind, 1, highestStreamVersion, kindLength))
        return true;
    // Any platform value is accepted. The byte is read to keep the position right, and the 1 given
    // to skipFill accounts for it.
    qint8 platform = 0;
    in >> platform;
    NativeHeader::skipFill(in, kindLength, 1);
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count != ColorCount)
        return true;
    // Filled apart and assigned after the last colour, so a file that breaks off at colour 40
    // leaves the caller's table untouched.
    QVector<QColor> read(ColorCount);
    for (QColor &color : read)
        if (!readColor(in, color))
            return true;
    colors = read;
    return false;
}

bool readColorPaletteFile(const QString &path, QVector<QColor> &colors, bool report)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return true;
    if (PaletteFiles::readPalette(file, colors)) {
        reportRead(report, path);
        return true;
    }
    return false;
}

bool writeColorPaletteFile(const QString &path, const QVector<QColor> &colors)
{
    if (colors.size() != PaletteFiles::ColorCount) {
        reportWrite(path);
        return true;
    }
    AtomicSave save(path);
    // Stays false when the file cannot be opened, so one commit test and one message cover both
    // failures.
    bool written = false;
    if (save.open()) {
        QDataStream out(save.device());
        out << paletteFileVersion;
        NativeHeader::writeStart(out, paletteKind, paletteStreamVersion);
#ifdef Q_OS_WIN
        out << qint8(3);
#else
        out << qint8(1);
#endif
        NativeHeader::writeFill(out, paletteKind.size(), 1);
        out << qint32(colors.size());
        for (const QColor &color : colors)
            out << color;
        written = out.status() == QDataStream::Ok;
    }
    if (save.commit(written))
        return false;
    reportWrite(path);
    return true;
}

bool OpenColorPalette(QVector<QColor> &colors, bool report)
{
    const QString path = OpenFile(MP::ColorPaletteFiles, false);
    if (path.isEmpty())
        return true;
    return readColorPaletteFile(path, colors, report);
}

bool SavePlotColorPalette(const QVector<QColor> &colors)
{
    // Refused before the dialog: a file of another length could never be read back.
    if (colors.size() != PaletteFiles::ColorCount) {
        MPBeep();
        return true;
    }
    FileSettings &files = GetFileSettings();
    QString selected;
    const QString start = QDir(files.saveFolder).filePath(GetMiscString(MiscStrings::Misc6));
    const QString path = SaveFileDialog(nullptr, start, buildOpenFileFilterList(MP::ColorPaletteFiles), selected);
    if (path.isEmpty())
        return true;
    // The folder is stored before the write, so it is remembered even when the write fails.
    const QString folder = QFileInfo(path).absolutePath();
    if (folder != files.saveFolder)
        files.setSaveFileDefaultLocation(folder);
    return writeColorPaletteFile(path, colors);
}
