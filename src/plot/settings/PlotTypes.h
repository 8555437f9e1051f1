/*
 * Numbers the plot types from 0 to 29 without gaps, the range setPlotType allows; records store
 * these numbers, so existing codes must keep their values and a new one needs MaxPlotType raised.
 */
#pragma once

// The plot-type codes of PlotSettings::plotType.
namespace PlotTypes
{
enum Code : int {
    None = 0,
    Line = 1,
    Scatter = 2,
    Histogram = 3,
    Box = 4,
    Probability = 5,
    Pie = 6,
    DoubleY = 7,
    Polar = 8,
    StackColumn = 9,
    Column = 10,
    Template = 11,
    Percentile = 12,
    XYProbability = 13,
    HorizontalBar = 14,
    StackBar = 15,
    Text = 16,
    HighLow = 17,
    DoubleX = 18,
    DoubleXY = 19,
    Step = 20,
    Function = 21,
    DoubleYColumn = 22,
    DoubleYBar = 23,
    Dot = 24,
    SummaryColumn = 25,
    FloatingColumn = 26,
    FloatingBar = 27,
    Fill = 28,
    Bubble = 29
};
} // namespace PlotTypes
