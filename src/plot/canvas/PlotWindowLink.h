#pragma once

#include "resources/MiscStrings.h"

#include <QByteArray>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QUndoCommand>
#include <QVector>

class Attributes;
class PlotDimensions;
class QDataStream;
class PlotLabel;
class PlotObject;
class PlotSettings;

// What the canvas asks of the window that holds it. The windows are built
// above the canvas, so the window hands itself in through this interface.
class PlotWindowLink
{
public:
    virtual ~PlotWindowLink() = default;

    // Open undo macros of the window; store errors wait until it is 0.
    virtual int getUndoMacroDepth() const = 0;
    virtual bool isLayoutWindow() const = 0;
    // The undoable page resize; it ends in Plot::doResizePlot.
    virtual void buildResizePlot(const PlotDimensions &oldDims, const PlotDimensions &newDims) = 0;
    // The plot's general-fit library in its stream form, and back; the
    // window holds the library. loadGeneralFits throws MPException on
    // damaged bytes and then changes nothing.
    virtual QByteArray saveGeneralFits() const = 0;
    virtual void loadGeneralFits(const QByteArray &bytes) = 0;
    // --- Plot files (docfiles/) ---
    // Reads the library as a plot record holds it (file version 21: a count
    // and bare fits; later versions: the library's record) and answers it
    // in the form saveGeneralFits gives, without taking it. Throws
    // MPException on damaged bytes; without a window nothing can read it.
    virtual QByteArray readGeneralFits(QDataStream &stream, int fileVersion);
    // --- end of plot files ---
    // The window's id in the application's window lists; -1 without one.
    virtual int getLinkedWindowId() const { return -1; }
    // An edit of the canvas as one step of the window's undo, which marks the
    // window changed. The step is owned by the callee; without a window of
    // its own it runs at once.
    virtual void pushCanvasStep(QUndoCommand *step)
    {
        step->redo();
        delete step;
    }
    // The window's tools show the plot's tool attributes and arrow style again.
    virtual void refreshToolValues() {}

    // The undoable steps that edits of the canvas go through. A window
    // without them (hasUndoSteps false) leaves the canvas to apply its
    // edits at once.
    virtual bool hasUndoSteps() const { return false; }
    virtual void beginUndoMacro(MiscStrings::MiscStringId) {}
    virtual void endUndoMacro() {}
    virtual void buildMoveOrderListItem(int, const QPointF &, bool, bool) {}
    virtual void buildUndoRecalcGroupList(int) {}
    virtual void buildDoRecalcGroupList(int) {}
    // Every group frame inside the group recomputed on undo, or on redo.
    virtual void buildUndoRecalcGroupFrames(int) {}
    virtual void buildDoRecalcGroupFrames(int) {}
    virtual void buildResizeObject(int, const QRectF &, const QRectF &, bool, bool) {}
    virtual int buildAddLabel(const PlotLabel &, int, int, bool, bool) { return -1; }
    virtual int buildAddObject(const PlotObject &, int, int, bool, bool) { return -1; }
    virtual int buildAddGroup(int, int, int) { return -1; }
    // One mouse step of a pie slice's pull-out (page units), as a step that
    // merges with the slice's previous step.
    virtual void buildMovePieSegment(int, int, const QPointF &, bool) {}
    // Mouse edits: an object changed in place (already changed when called;
    // steps of one entry merge), a line's end points, a deleted item.
    virtual void buildEditObject(int, const PlotObject &, const PlotObject &) {}
    virtual void buildSetLinePosition(int, const QLineF &, const QLineF &) {}
    virtual void buildDeleteOrderListItem(int, int, bool) {}
    // The document is changed.
    virtual void markChanged() {}
    // --- Edits of the tool panel ---
    // Replacing one label, and the refresh of the tools when the macro
    // around them is undone (pushed first) or redone (pushed last).
    virtual void buildEditLabel(int, const PlotLabel &, const PlotLabel &) {}
    virtual void buildTriggerUndoToolRefresh() {}
    virtual void buildTriggerRedoToolRefresh() {}
    // --- end of edits of the tool panel ---
    // --- Editing items (editing/) ---
    // Grouping, z-order, the display switches and a rebuild as undo steps;
    // the canvas applies them itself without a window's undo steps.
    virtual void buildGroupPlotItems(int, int, const QVector<int> &, bool, bool) {}
    virtual void buildUngroupPlotItem(int, int, bool, bool) {}
    virtual void buildShiftListOrderItem(int, int, bool, bool) {}
    virtual void buildSetDisplayLegend(bool) {}
    virtual void buildSetDisplayTitle(bool) {}
    virtual void buildSetDisplayFitEqn(bool) {}
    virtual void buildRebuildThePlot(int) {}
    // A legend's frame put back on undo (pushed first), and set on redo.
    virtual void buildUndoSetLegend(const QRectF &, int) {}
    virtual void buildSetLegend(const QRectF &, int) {}
    // --- end of editing items ---
    // --- Data mouse (datamouse/) ---
    // Zoom and pan: the plot's settings go from before to after and the plot
    // is rebuilt, as one undo step. False when the window keeps no undo
    // steps; the caller then applies the change itself.
    virtual bool buildSetZoomSettings(const PlotSettings &, const PlotSettings &, bool) { return false; }
    // --- end of data mouse ---
    // --- Plot view ---
    // The window's zoom control, which sets the canvas's resolution. Without
    // one (hasPlotScaleControl false) the canvas changes its resolution itself.
    virtual bool hasPlotScaleControl() const { return false; }
    // The zoom in percent, 100 at 72 dots per inch.
    virtual double getPlotZoom() const { return 100; }
    virtual void setPlotScaleControlDPI(double) {}
    // --- end of plot view ---
    // --- Layout page ---
    // The page background of a layout window; null for a plot window.
    virtual const Attributes *getLayoutBackground() const { return nullptr; }
    // --- end of layout page ---
};
