#pragma once

#include "plot/settings/LAttributes.h"
#include "richtext/MPLabel.h"

#include <QPointF>
#include <QRectF>

class LabelOptions;
class PlotHost;
class QDataStream;
class QPainter;
class VariableSettings;

// One text item of a plot: a rich-text label at a point in reference
// coordinates with its rotation, justification and kind. Legend and equation
// labels draw the style symbol of the plot variable they stand for to the
// left of the text.
//
// Text is measured and drawn at sizes taken from the plot's resolution, not
// from the painter's device, so a label covers the same part of the page on
// a screen image, a picture and a printer page.
class PlotLabel
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000015u) };
    enum : qint16 { StreamVersion = 1 };
    enum Kind : short {
        StandardKind = 0,
        LegendKind = 1,
        YTickKind = 2,
        XTickKind = 3,
        EquationKind = 4,
        Y2TickKind = 5,
        NoCategoryKind = 6,
        Y2LegendKind = 7,
        TitleKind = 8,
        ValueKind = 9,
        X2TickKind = 10,
        KindCount = 11
    };
    // Frame kinds of getLocalFrame beyond the outsets 0 to 3.
    enum FrameKind { BareFrame = 4, SymbolFrame = 6 };
    enum { VariableCount = 99, MaxPointSize = 32767 };

    PlotLabel();
    PlotLabel(const PlotLabel &other) = default;
    PlotLabel &operator=(const PlotLabel &other) = default;
    virtual ~PlotLabel();

    virtual void move(PlotHost *plot, const QPointF &point, bool relative);
    virtual void resize(PlotHost *plot, const QRectF &oldFrame, const QRectF &newFrame);
    virtual void draw(QPainter *painter, const PlotHost *plot, double resolution, double scale, const QRectF &frame,
                      int selectionLevel, bool onScreen, int outputKind);
    virtual void drawBoundingSelection(QPainter *painter, QRectF rect) const;
    virtual QRectF getBoundingRect(const PlotHost *plot, double resolution, double scale, const QRectF &frame,
                                   int frameKind) const;
    virtual QDataStream &writeToStream(QDataStream &stream, int option) const;
    // Throws MPException on damaged bytes; fields read before keep their values.
    virtual QDataStream &readFromStream(QDataStream &stream);

    void clearLabel();
    void init();
    bool isFree() const { return flags & 1; }
    void setText(const QString &value) { label.replaceText(value); }
    const QString &getText() const { return label.getText(); }
    void setFontFamily(const QString &family);
    void setFontSize(int size);
    void setFontColor(int color);
    void setFontStyle(int bits);
    LAttributes getLabelAttributes() const;
    void setLabelAttributes(const LAttributes &attributes, int mode);
    void setAttributeValue(int which, const LAttributes &attributes);
    void setLabelOptions(const LabelOptions &options);
    void setSuperScriptOffset(double value) { label.setSuperScriptOffset(value); }
    void setSubScriptOffset(double value) { label.setSubScriptOffset(value); }
    void setSubSuperScaling(double value) { label.setSubSuperScaling(value); }
    void setAltFont(const QString &family) { label.setAltFont(family); }

    bool labelHasSymbol() const;
    // The variable a symbol stands for, 0 to 98; -1 when the id names none.
    int symbolVariable() const;
    bool ptInLabel(const PlotHost *plot, const QPointF &point) const;
    int ptInCorner(const PlotHost *plot, const QPointF &point, int selectionLevel) const;
    bool ptInMarker(const PlotHost *plot, const QPointF &point) const;
    QRectF getLocalFrame(QPainter *painter, const PlotHost *plot, double resolution, double scale, const QRectF &frame,
                         int frameKind) const;
    // The frame in low-resolution coordinates at the plot's resolution.
    QRectF lowFrame(const PlotHost *plot, int frameKind) const;

    // The text scale that gives a label's text scale × its point size in
    // device units whatever the device's dots per inch.
    static double deviceTextScale(QPainter *painter, double scale);

    bool operator==(const PlotLabel &o) const;
    bool operator!=(const PlotLabel &o) const { return !(*this == o); }

    // The text scale and the text options are set before each measure.
    mutable MPLabel label;
    short flags = 1;
    short rotation = 0;
    short justification = 0;
    short kind = 0;
    short labelId = 0;
    short bubbleSize = 0;
    QPointF position;
    bool opaque = false;

private:
    bool drawsSymbol(const PlotHost *plot) const;
    void copyTextOptions(const PlotHost *plot) const;
    void drawSymbol(QPainter *painter, const PlotHost *plot, double resolution, double scale, const QPointF &anchor);
    void drawSwatch(QPainter *painter, const PlotHost *plot, const VariableSettings &variable, double resolution,
                    const QRectF &swatch) const;

    // The kind-0 low-resolution frame of a label without a symbol, kept with
    // everything it was made of; hit tests ask for it over and over. A
    // symbol's frame follows the plot's variables and is not kept.
    struct LowFrameMemo {
        quint64 stamp = 0;
        QPointF position;
        short rotation = 0;
        short justification = 0;
        QString text;
        QList<MPStyleRun> runs;
        double superOffset = 0, subOffset = 0, scaling = 0;
        QString altFamily;
        QRectF frame;
    };
    mutable LowFrameMemo lowFrameMemo;
};
