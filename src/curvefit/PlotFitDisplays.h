#pragma once

#include <QRectF>
#include <QString>

class Plot;
class PlotSettings;
class RegInfo;

// Places the equation labels of one run of the least-squares driver: the
// fit-label group is found or made once, and the labels made in the run
// stack below its frame.
class FitLabelPlacer
{
public:
    enum { DefaultX = 1200, DefaultY = 0, DefaultWidth = 4000, DefaultHeight = 1200, LabelStep = 320 };
    FitLabelPlacer(Plot &plot, const PlotSettings &settings);
    // False when the group could not be made.
    bool ready() const { return group > 0; }
    // Refreshes the fit's label or makes one; the label's index or -1.
    int place(const RegInfo &fit, int variable, const QString &text);
    // The label the fit names, when it is one of its equation labels; -1 otherwise.
    static int fitLabel(const Plot &plot, const RegInfo &fit, int variable);

private:
    Plot &plot;
    const PlotSettings &settings;
    int group = -1;
    QRectF frame;
    int made = 0;
};
