#pragma once

#include <QByteArray>

class PlotDimensions;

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
    // The plot's general-fit library in its stream form, and back. The
    // library belongs to curve fitting, above the canvas. loadGeneralFits
    // throws MPException on damaged bytes and then changes nothing.
    virtual QByteArray saveGeneralFits() const = 0;
    virtual void loadGeneralFits(const QByteArray &bytes) = 0;
    // The window's id in the application's window lists; -1 without one.
    virtual int getLinkedWindowId() const { return -1; }
};
