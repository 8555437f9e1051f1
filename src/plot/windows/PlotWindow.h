#pragma once

#include "shell/WindowBase.h"
#include "core/Accessors.h"
#include "core/ImageSettings.h"
#include "plot/settings/GeneralFitTable.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotSelection.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/settings/Attributes.h"
#include "plot/settings/PlotSettings.h"
#include "resources/MiscStrings.h"

#include <functional>

namespace PlotCommands
{
class AddItem;
}
class QLineF;
class QMoveEvent;
class QShowEvent;
class QScrollArea;
class QUndoCommand;
class QUndoStack;

// The document window of one plot: the canvas that holds the plot's model
// in a scroll area, the window's undo stack and the undoable build steps
// that edit the plot. Tools, rulers and menus join with the plot windows.
class PlotWindow : public WindowBase, public PlotWindowLink
{
    Q_OBJECT
public:
    enum { TextPlotType = 16, FunctionPlotType = 21, ScrollMargin = 15, RulerSize = 21 };

    PlotWindow(const PlotSettings &settings, const GeneralFitTable &fits, int plotType, QWidget *parent);
    // A copy of a plot window, with an id of its own.
    PlotWindow(const PlotWindow &source, QWidget *parent);
    ~PlotWindow() override;

    int getWindowId() const { return windowId; }
    int getLinkedWindowId() const override { return windowId; }
    // The model lives once, in the canvas; the window forwards to it.
    Plot *getPlot() const { return plot; }
    QScrollArea *getScrollArea() const { return scrollArea; }
    const PlotSettings &getPlotSettings() const { return plot->getPlotSettings(); }
    const GeneralFitTable &getGeneralFitTable() const { return generalFits; }
    // --- General fits (curvefit/) ---
    // A fit's compilation records what it read in the library's own fit.
    GeneralFitTable &getGeneralFitTable() { return generalFits; }
    // --- end of general fits ---
    const ImageSettings &getImageSettings() const { return imageSettings; }
    int getPlotType() const { return getPlotSettings().plotType; }
    // Text and function plots draw no data, so they have no variables a
    // template could repeat.
    bool plotsDataVariables() const
    {
        return getPlotType() != TextPlotType && getPlotType() != FunctionPlotType;
    }
    // The live plot mark, set by the plot builders.
    bool isActivePlot() const { return plot->isActivePlot(); }
    void setActivePlot(bool on) { plot->setActivePlot(on); }

    // The data the plot shows. A copied plot starts with an empty selection.
    PlotSelection &getPlotSelection() { return plot->getPlotSelection(); }
    const PlotSelection &getPlotSelection() const { return plot->getPlotSelection(); }
    // The hidden copies of data windows that an archived plot shows instead
    // of the live windows, by id in the order they were made.
    bool hasArchivedData() const { return plot->hasArchivedData(); }
    void addWinToArchiveList(int id) { plot->addWinToArchiveList(id); }
    QVector<int> getArchiveDataList() const { return plot->getArchiveDataList(); }
    void clearArchivedData() { plot->clearArchivedData(); }
    void closeArchivedData() { plot->closeArchivedData(); }
    void markGenFitTablePrivate() { plot->markGenFitTablePrivate(); }
    bool isGenFitTablePrivate() const { return plot->isGenFitTablePrivate(); }

    bool closeWindow(MP::SaveOptions save = MP::AskSave) override;

    // Save and Save As come from the document files, which sit above the
    // windows and install them at start-up; without them saving says it
    // cannot be done and answers that nothing was saved.
    struct SaveHooks {
        std::function<bool(PlotWindow *)> save;
        std::function<bool(PlotWindow *)> saveAs;
    };
    static void setSaveHooks(SaveHooks hooks);

    // What an activated plot hands to the application: its settings become
    // the master settings, its gallery command takes the gallery shortcut.
    void doUpdateMasterPlotSettings();
    void doUpdatePlotMenuCmdKeys();

    static bool allowAnotherPlotWindow(int extra);
    static int m_plotWinCount;
    static int m_nextRefNum;

    // What the canvas asks of its window.
    int getUndoMacroDepth() const override { return macroDepth; }
    bool isLayoutWindow() const override { return layoutWindow; }
    void buildResizePlot(const PlotDimensions &oldDims, const PlotDimensions &newDims) override;
    QByteArray saveGeneralFits() const override;
    void loadGeneralFits(const QByteArray &bytes) override;
    void pushCanvasStep(QUndoCommand *step) override { push(step); }
    // --- Plot files (docfiles/) ---
    QByteArray readGeneralFits(QDataStream &stream, int fileVersion) override;
    // The window's image-export settings, as a plot file restores them.
    void setImageSettings(const ImageSettings &settings) { imageSettings = settings; }
    // --- end of plot files ---
    void refreshToolValues() override { emit toolPanelRefresh(); }

    // The window's undo. While the no-undo flag is set every build step
    // applies at once and nothing is pushed.
    QUndoStack *undoStack() const { return stack; }
    void setNoUndo(bool on) { noUndo = on; }
    bool isNoUndo() const { return noUndo; }
    void beginUndoMacro(MiscStrings::MiscStringId id) override;
    // At the outermost macro's end the plot reports full stores.
    void endUndoMacro() override;
    void clearUndoStack();
    void setActiveUndoStack() override;
    // A frame grown (or shrunk) by the scroll margin in width and height.
    static QRectF adjustByScrollMargin(const QRectF &rect, bool grow);

    // The undoable build steps; each returns what the plot's operation does.
    bool hasUndoSteps() const override { return true; }
    void markChanged() override { setWindowChanged(true); }
    int buildAddLabel(const PlotLabel &label, int group, int position, bool select, bool report) override;
    int buildAddObject(const PlotObject &object, int group, int position, bool select, bool report) override;
    int buildAddGroup(int parent, int position, int groupClass) override;
    void buildDeleteOrderListItem(int group, int entry, bool report) override;
    void buildEditLabel(int entry, const PlotLabel &before, const PlotLabel &after) override;
    void buildEditObject(int entry, const PlotObject &before, const PlotObject &after) override;
    void buildMoveOrderListItem(int entry, const QPointF &offset, bool repaint, bool recalcGroups) override;
    void buildMovePieSegment(int entry, int segment, const QPointF &offset, bool recalc) override;
    void buildRebuildThePlot(int mode) override;
    void buildRecalcGroupFrame(int group);
    void buildResizeObject(int entry, const QRectF &oldFrame, const QRectF &newFrame, bool repaintAll,
                           bool recalcGroups) override;
    void buildSetDisplayLegend(bool on) override;
    void buildSetDisplayTitle(bool on) override;
    void buildSetDisplayFitEqn(bool on) override;
    void buildShiftListOrderItem(int group, int entry, bool up, bool toEnd) override;
    void buildTriggerUndoToolRefresh() override;
    void buildTriggerRedoToolRefresh() override;
    void buildUndoRecalcGroupFrames(int group) override;
    void buildDoRecalcGroupFrames(int group) override;
    void buildUndoRecalcGroupList(int group) override;
    void buildDoRecalcGroupList(int group) override;
    void buildUndoSetLegend(const QRectF &frame, int group) override;
    void buildSetLegend(const QRectF &frame, int group) override;
    void buildSavePlotState();
    // A selection step inside an edit's macro: undo puts the selection back.
    // Selecting is no edit, so the window is not marked changed.
    void buildSelectListItem(int entry, bool select);
    // The line is already changed; nothing while undo is off.
    void buildSetLinePosition(int entry, const QLineF &before, const QLineF &after) override;
    // items become a user group at the reserved entry; undo dissolves it.
    void buildGroupPlotItems(int parent, int entry, const QVector<int> &items, bool unselect, bool select) override;
    // The group's members go to the holding group; undo groups them again.
    void buildUngroupPlotItem(int holder, int group, bool unselect, bool select) override;

    bool hasPlotScaleControl() const override { return true; }
    double getPlotZoom() const override;
    void setPlotScaleControlDPI(double dpi) override;
    void setArrowHeadStyle(int style);

    // --- Printing (PlotWindowPrint.cpp) ---
    // Prints the plot, or the layout page, on the printer; a printer that
    // cannot be drawn on is reported to the user and answers false.
    bool printPlotWindow(QPrinter *printer);
    // File > Print: the print dialog over the plot page set-up, then the plot.
    void doPrint() override;
    // --- end of printing ---

    // --- Tool panel, bars, readouts and rulers (PlotWindowTools.cpp) ---
    class PlotToolWidget *getToolPanel() const { return toolPanel; }
    class PlotToolScrollArea *getToolArea() const { return toolArea; }
    class PlotHBarControls *getHBar() const { return hBar; }
    class PlotVBarControls *getVBar() const { return vBar; }
    // The readouts are made when first wanted: most windows never show them.
    class PlotSizeWidget *getSizeReadout() const;
    class PlotIdentWidget *getIdentReadout() const;
    // 0 corner, 1 vertical, 2 horizontal.
    class RulerWidget *getRuler(int which) const { return rulers[which]; }
    bool areToolsShown() const;
    void setToolsShown(bool on);
    void toggleToolsShown() { togglePlotTools(); }
    void setRulersShown(bool on);
    // The plot scale of the bar, in percent.
    void setPlotScale(int percent);
    // The identify, zoom and data-selection tools as this plot allows them.
    void updateToolEnableStates();

protected:
    // A changed plot asks before it closes; Save keeps it open unless the
    // save really took its changes.
    bool AcceptCloseEvent() override;

private:
    void setUpTools();
    int toolStripWidth() const;
    class PlotToolScrollArea *toolArea = nullptr;
    class PlotToolWidget *toolPanel = nullptr;
    class PlotHBarControls *hBar = nullptr;
    class PlotVBarControls *vBar = nullptr;
    mutable class PlotSizeWidget *sizeReadout = nullptr;
    mutable class PlotIdentWidget *identReadout = nullptr;
    class RulerWidget *rulers[3] = {nullptr, nullptr, nullptr};

public:
    // --- end of tool panel, bars, readouts and rulers ---

    // --- Data mouse (datamouse/) ---
    // Zoom and pan as one undo step (PlotWindowDataMouse.cpp).
    bool buildSetZoomSettings(const PlotSettings &before, const PlotSettings &after, bool pan) override;
    // The plot's settings from before to after and one rebuild, as one undo
    // step under the title; false when the window keeps no undo steps.
    bool buildSettingsStep(const PlotSettings &before, const PlotSettings &after, const QString &title);
    // The identify and size readouts follow the canvas.
    void connectReadouts();
    // --- end of data mouse ---
    // --- Window geometry, close, menu states and refresh (PlotWindowGeometry.cpp,
    // PlotWindowMenuState.cpp, PlotWindowEdit.cpp) ---
    // The keyboard state that closing and re-plotting read; a test puts its
    // own in, since offscreen reports no held keys.
    using ModifierQuery = std::function<Modifiers()>;
    static void setModifierQuery(ModifierQuery query);
    // An endUndoMacro without its begin is a fault of the caller: debug
    // builds assert, tests install a hook that records it.
    using MacroFaultHook = std::function<void()>;
    static void setMacroFaultHook(MacroFaultHook hook);
    static Modifiers queryModifiers();
    // The window size that shows the plot's window frame (or, rescaled, its
    // whole port) with the tools and rulers around it.
    QSize getPlotWindowSize(bool rescaleWindow) const;
    int getPlotToolWidgetWidth() const;
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    const Attributes &getPageBackground() const { return pageBackground; }
    // The page background of a layout window, marked changed and repainted.
    void applyPageBackground(const Attributes &attributes);
    void buildSetLayoutBackground(const Attributes &before, const Attributes &after);
    void buildUnselectListItem(int entry);
    void buildSaveSelection(int group, const QVector<int> &items);
    void buildClearSelection(int group, const QVector<int> &items);
    void buildMoveOrderListGroup(int group, const QPointF &offset);
    void adjustMenuState() override;
    void adjustPlotMenuState();
    void adjustLayoutMenuState();
    void setCurveFitMenuEnableState();
    // True when a fit to export (kinds 0 to 4 or a general fit) is plotted.
    bool setCurveFitMenuCheckState();
    bool setSpecificCurveFitMenuCheckState(int kind);
    bool doCurveFitCheck(int kind, bool checked);
    void adjustWindowPosition(bool resetPosition = false) override;
    void receiveWindowPositionMove() override;
    static QPoint m_lastWindowPosition;
    static bool m_initWindowPosition;
    void doPageSetup() override;
    void doUndo() override;
    void doRedo() override;
    void doCut(bool modifier = false) override;
    void doCopy(bool modifier = false) override;
    void doPaste(bool modifier = false) override;
    void doClear(bool modifier = false) override;
    void doSelectAll() override;
    virtual void doDuplicateSelection();
    // The embedded-object services exist on Windows only: here they answer
    // false and do nothing.
    bool isPlotOleServer() const { return false; }
    bool isPlotOleObjectInClosing() const { return false; }
    bool isPlotEmbeddedObject() const { return false; }
    void doEditOleImageSettings() {}
    void doCopyOleObject() {}

public slots:
    void receiveWindowChanged(bool value);
    void togglePlotTools();
    void setPlotToolVisible(bool visible, bool adjustMenus = true);
    void setPlotZoom(int percent);
    void setRulersVisible(bool on);
    void resetWindowSize(bool rescaleWindow = false);
    // The window takes its page's size (a page read, a new page); once it
    // has been shown, fitted to the screen as its first show fits it. No edit.
    void takePageSize();
    void extractDataClicked();
    void doUpdatePlotNow();
    void doSetDisplayLegend(bool on);
    void doSetDisplayTitle(bool on);
    void doSetDisplayEqn(bool on);
    void doSetErrorBars();
    void doSetAddValues(bool checked);
    void doSetOverlayMarkers(bool checked);
    void doExtractData();
    void auto_refresh(int windowId = -1, bool now = false, bool updateSelection = false);
    // The tool-bar buttons that follow them exist on Windows only.
    void undoAvailChanged(bool) {}
    void redoAvailChanged(bool) {}

protected:
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // A remembered window position moved back onto the screen at it, for a
    // window frame of that size.
    static QPoint keptOnScreen(QPoint position, const QSize &frame, bool endAtRightEdge);

private:
    // The rebuild of doUpdatePlotNow and auto_refresh after the re-read.
    void replotAfterReading(bool updateSelection);
    void reportUnmatchedMacroEnd();
    static MacroFaultHook macroFaultHook;
    bool notYetShown = true;
    // The window system's fitting at the first show and after a read: its
    // resizes, and the echoes of them the server sends later (the size it
    // was mapped at, then the fitted one), are no edits of the document.
    void fitToScreen();
    bool programSizing = false;
    bool fitAtShow = false;
    QVector<QSize> settledSizes;

protected:
    Attributes pageBackground;

public:
    // --- end of window geometry, close, menu states and refresh ---

signals:
    // The tool panel is to show the plot's values again.
    void toolPanelRefresh();

public slots:
    // File > Close; the modifier closes without saving.
    bool doClose(bool modifier = false) override;
    // File > Save and Save As: true when nothing was saved (cancelled,
    // refused or failed), false when saved or unchanged.
    bool doSave() override;
    bool doSaveAs() override;

protected:
    struct LayoutMode {
        // A page that only holds a file while it is read takes no window number.
        bool scratch = false;
    };
    // The page-layout window: not counted among the plot windows.
    PlotWindow(LayoutMode mode, QWidget *parent);
    // The layout page's model back to the program defaults, undo emptied.
    void resetPlotToDefaults();
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Arrow keys move a selection instead of scrolling the page.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setUpWindow(const PlotWindow *source = nullptr);
    void setUpCanvas();
    // Pushes the step, or runs its redo at once while undo is off.
    void push(QUndoCommand *command, bool marksChanged = true);
    // The same for a step that adds an item; the entry it took.
    int pushAddStep(PlotCommands::AddItem *step);

    int windowId = -1;
    Plot *plot = nullptr; // a child widget, deleted with the window
    QScrollArea *scrollArea = nullptr;
    QUndoStack *stack = nullptr;
    GeneralFitTable generalFits;
    ImageSettings imageSettings;
    bool layoutWindow = false;
    bool noUndo = false;
    int macroDepth = 0;
};
