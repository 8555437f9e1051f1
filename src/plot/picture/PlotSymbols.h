#pragma once

#include "plot/picture/MarkerPt.h"

#include <QColor>
#include <QRectF>
#include <QVector>

class PlotSettings;
class QPainter;

// The markers in runs, each with the box of its stored positions, so that a
// repaint of a small part jumps over runs that cannot reach it. `key` is what
// the runs were made for; the owner changes it with every change of the list.
struct MarkerRuns {
    struct Run {
        int begin = 0;
        int end = 0;
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
    };
    QVector<Run> runs;
    quint64 key = 0;
    bool built = false;
};

// The marker and bubble symbols of a built plot, drawn after its picture:
// each point is mapped from the plot's high-resolution port onto the target
// and drawn with its variable's marker at a size scaled to the target.
// Colour indexes go through the clamped palette lookup.
void drawPlotSymbols(QPainter *painter, const PlotSettings &settings, const QVector<QColor> &palette,
                     const QVector<MarkerPt> &markers, const QRectF &target, double resolution,
                     MarkerRuns *runs = nullptr, quint64 key = 0);
void drawBubbleSymbols(QPainter *painter, const PlotSettings &settings, const QVector<QColor> &palette,
                       const QVector<BubblePt> &bubbles, const QRectF &target, double resolution);

// 100 when the target has the port's size, otherwise the mean of the two
// percentages, each at least 1, rounded.
int getSymbolScalePercent(const QRectF &portRect, const QRectF &target);

// The device width of a line-thickness code at a size percentage.
double getScaledPenSet(int percent, int thicknessCode, double resolution);

// The plot-area colour: the interior, else the background, else white.
QColor getBackColor(const PlotSettings &settings, const QVector<QColor> &palette);

// The part of the device a painter can still change, in its logical
// coordinates: the system clip of a partial repaint. Null when the whole
// device is open or the transform cannot be inverted. Drawing that lies wholly
// outside it can be left out without changing a pixel.
QRectF paintedArea(const QPainter *painter);
