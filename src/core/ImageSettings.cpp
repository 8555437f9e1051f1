/*
 * Resets, writes and reads the image export options as a versioned record, and caps the sides of
 * an export size. Writer and reader must keep the same field order and types, because the stream
 * holds no field names. The record starts with its own version, and the reader follows that number
 * for the layout.
 */
#include "core/ImageSettings.h"

#include <QDataStream>
#include <QSize>

#include <algorithm>

void SetDefaultImageExportSettings(ImageSettings &settings, int screenRatio)
{
    // Assigning a fresh object restores the defaults declared in the class, so a new field needs
    // no line here.
    settings = ImageSettings();
    settings.screenRatio = screenRatio;
}

void WriteImageExportSettings(QDataStream &stream, const ImageSettings &s, int version)
{
    if (version != 1 && version != 2)
        return;
    stream << qint16(version) << s.sameAsPlotWindow << s.useFrameSize;
    // Version 1 holds whole hundredths: a width of 412.6 is written as 413 and reads back as 413.
    if (version == 1) {
        stream << QSize(qRound(s.axisSize.width()), qRound(s.axisSize.height()))
               << QSize(qRound(s.frameSize.width()), qRound(s.frameSize.height()));
    } else {
        stream << s.axisSize << s.frameSize;
    }
    stream << qint32(s.scalePercent) << s.minimizeWhiteSpace << s.imageHasColor << s.isTransparent
           << qint32(s.screenRatio) << qint32(s.dpiIndex) << qint32(s.jpegQuality) << qint32(s.compression);
}

ImageSettings ReadImageExportSettings(QDataStream &stream, int version)
{
    ImageSettings s;
    SetDefaultImageExportSettings(s, 3);
    // Nothing is taken from the stream here, matching the writer, which puts nothing there for
    // such a version.
    if (version != 1 && version != 2)
        return s;
    qint16 stored = 0;
    stream >> stored;
    if (stored <= 0 || stored > 2)
        return s;
    stream >> s.sameAsPlotWindow >> s.useFrameSize;
    // The stored version decides the layout, so a version 1 record is read correctly when the
    // caller passes 2.
    if (stored == 1) {
        QSize axis, frame;
        stream >> axis >> frame;
        s.axisSize = QSizeF(axis);
        s.frameSize = QSizeF(frame);
    } else {
        stream >> s.axisSize >> s.frameSize;
    }
    qint32 scale = 0, ratio = 0, dpi = 0, quality = 0, compression = 0;
    stream >> scale >> s.minimizeWhiteSpace >> s.imageHasColor >> s.isTransparent >> ratio >> dpi >> quality >>
        compression;
    s.scalePercent = scale;
    s.screenRatio = ratio;
    s.dpiIndex = dpi;
    s.jpegQuality = quality;
    s.compression = compression;
    return s;
}

QSizeF boundedImageSide(const QSizeF &hundredths)
{
    // Each side is capped on its own, so 40000 by 10000 becomes 20000 by 10000; a 0 for automatic
    // stays 0.
    return QSizeF(std::min(hundredths.width(), MaxImageSideHundredths),
                  std::min(hundredths.height(), MaxImageSideHundredths));
}
