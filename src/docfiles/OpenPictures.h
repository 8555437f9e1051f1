#pragma once

#include <QByteArray>
#include <QString>

class PlotWindow;

// The bytes of a PICT file without its 512-byte file header; empty when the
// file cannot be read or holds no picture.
QByteArray readPictFile(const QString &path);

// Places a PICT picture on the plot or layout page as a picture object the
// size of its frame, centred on the page (a larger one scaled down to the
// page, keeping its shape), as one undoable step. True when the bytes hold
// no picture with an area.
bool addPictToPlot(PlotWindow *window, const QByteArray &pict);
