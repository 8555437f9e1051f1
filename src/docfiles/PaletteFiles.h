#pragma once

#include <QColor>
#include <QString>
#include <QVector>

class QIODevice;

// Colour palette files: the native header, then the 72 colours of a plot's
// colour table with their alpha. Every command answers true when nothing was
// read or written (cancelled or refused) and false on success; a refused or
// failed file leaves the caller's colours as they were.

namespace PaletteFiles
{
enum { ColorCount = 72, FileBytes = 512 + 4 + ColorCount * 11 };

// Reads a palette from the device; true when it is not a palette of 72
// colours or runs short.
bool readPalette(QIODevice &device, QVector<QColor> &colors);
} // namespace PaletteFiles

// The open dialog, then the read. With report a refused file shows its full
// path in the read message.
bool OpenColorPalette(QVector<QColor> &colors, bool report);
// The save dialog, then the write. Only a table of 72 colours is saved: no
// other can be read back.
bool SavePlotColorPalette(const QVector<QColor> &colors);
// The same on a given path, without a dialog. A missing or unreadable file is
// refused without a message.
bool readColorPaletteFile(const QString &path, QVector<QColor> &colors, bool report);
// The file is replaced only when every byte was written; a failure shows the
// save message with the file name.
bool writeColorPaletteFile(const QString &path, const QVector<QColor> &colors);
