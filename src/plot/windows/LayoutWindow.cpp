#include "plot/windows/LayoutWindow.h"

#include "shell/FramePlacement.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "plot/windows/PlotLayoutDefaults.h"
#include "shell/DataDialogRunner.h"
#include "core/ProgramFault.h"
#include "plot/windows/LayoutArrangeDialog.h"
#include "plot/windows/LayoutBackgroundDialog.h"

#include <QCloseEvent>

namespace
{

LayoutWindow::SaveHooks &saveHooks()
{
    static LayoutWindow::SaveHooks hooks;
    return hooks;
}

} // namespace

LayoutWindow::LayoutWindow(QWidget *parent) : PlotWindow(LayoutMode{}, parent)
{
    windowType = LayoutWindowType;
    resetToDefaults();
    connect(MPApplication::instance(), &MPApplication::sendPlotUpdate, this, &LayoutWindow::paperSizeChanged);
}

LayoutWindow::LayoutWindow(Scratch) : PlotWindow(LayoutMode{true}, nullptr)
{
    windowType = LayoutWindowType;
    resetToDefaults();
}

LayoutWindow::~LayoutWindow() = default;

void LayoutWindow::adjustWindowPosition(bool)
{
    QWidget *top = getBaseWindowWidget();
    MPApplication *app = MPApplication::instance();
    if (!top || !app)
        return;
    setPositionPending(false);
    const QSize frame = MPApplication::windowFrameGeometry(top).size();
    QPoint p = GetDefaultWindowPositions().layoutPosition;
    if (p == QPoint(-1, -1)) {
        int px = 0;
        int py = 0;
        app->getWindowPadding(px, py);
        p = app->defaultScreenFrame().topLeft() + QPoint(px, py);
    } else if (!app->isValidWindowPosition(this, p)) {
        p = keptOnScreen(p, frame, true);
    }
    // By the outer frame, placed again once the manager has framed it, so
    // that the page comes back where it was left.
    placeWindowFrame(top, QRect(p, frame), FrameAnchor::TopLeft);
}

void LayoutWindow::setSaveHooks(SaveHooks hooks)
{
    saveHooks() = std::move(hooks);
}

void LayoutWindow::resetToDefaults()
{
    const bool wasNoUndo = isNoUndo();
    setNoUndo(true);
    resetPlotToDefaults();
    // The page is never built; its build copy of the label styles is the
    // one a read gives it, so that a saved page reads back as written.
    PlotSettings &settings = getPlot()->getPlotSettings();
    settings.buildLabelAttributes = settings.labelAttributes;
    SetDefaultLayoutBackground(pageBackground);
    setRulersVisible(getPlot()->getShowRulers());
    setPlotToolVisible(true, true);
    clearUndoStack();
    getPlot()->clearOrderListErrors();
    m_savePlotsWithLayout = false;
    clearFilePath();
    filePath.clear();
    setWindowTitle(GetMiscString(MiscStrings::Misc2));
    paperSizeChanged();
    takePageSize();
    setWindowChanged(false);
    setNoUndo(wasNoUndo);
    getPlot()->update();
}

bool LayoutWindow::checkForSaving()
{
    if (!windowChanged || closeSaveOption == MP::DiscardChanges) {
        restoreNormalState();
        return true;
    }
    if (closeSaveOption == MP::AskSave) {
        switch (ShowSaveWindowMessage(MiscStrings::Misc153, windowName, this)) {
        case 1:
            return false;
        case 2:
            restoreNormalState();
            return true;
        default:
            break;
        }
    }
    // doSave answers true when nothing was saved; one that left changes
    // behind (an image or an older version written) keeps the page too.
    if (doSave() || isWindowChanged())
        return false;
    restoreNormalState();
    return true;
}

void LayoutWindow::paperSizeChanged()
{
    const QRect paper = GetPageSetup(1).getRect();
    Plot *page = getPlot();
    PlotDimensions dims = page->getPlotSettings().dimensions;
    const QRectF rect(0, 0, paper.width(), paper.height());
    dims.windowFrame = rect;
    dims.portRect = rect;
    dims.plotRect = rect;
    page->getPlotSettings().dimensions.windowFrame = rect;
    page->doResizePlot(dims, false);
    resetWindowSize(false);
}

void LayoutWindow::setBackground(const Attributes &background)
{
    pageBackground = background;
    getPlot()->update();
}

void LayoutWindow::addPlotToLayout(int position)
{
    getPlot()->AddPlotToLayout(position);
    adjustMenuState();
}

void LayoutWindow::arrangePlots()
{
    PlotArrangment working = m_arrangement;
    ArrangeLayout dialog(working, this);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return;
    m_arrangement = working;
    getPlot()->doArrangeLayout(m_arrangement);
}

void LayoutWindow::editLayoutBackground()
{
    const Attributes before = pageBackground;
    Attributes working = pageBackground;
    LayoutBackground dialog(this, working, this);
    if (DataDialogRunner::exec(dialog) == QDialog::Accepted)
        buildSetLayoutBackground(before, working);
}

bool LayoutWindow::AcceptCloseEvent()
{
    hideTheWindow();
    return false;
}

void LayoutWindow::closeEvent(QCloseEvent *event)
{
    // The one layout window lives until the program ends; closing hides it.
    AcceptCloseEvent();
    // Accepted, so that closing all windows at quit goes on past this one.
    event->accept();
}

bool LayoutWindow::closeWindow(MP::SaveOptions save)
{
    QWidget *top = MPApplication::instance()->getWindowPtr(this);
    if (!top)
        return true;
    closeSaveOption = save;
    if (top->close())
        return true;
    closeSaveOption = MP::AskSave;
    return false;
}

bool LayoutWindow::doClose(bool)
{
    hideTheWindow();
    return true;
}

bool LayoutWindow::doSave()
{
    if (saveHooks().save)
        return saveHooks().save(this);
    // The start-up installs the layout file commands; nothing is saved without them.
    ProgramFault::report(QStringLiteral("no layout Save is installed"));
    return true;
}

bool LayoutWindow::doSaveAs()
{
    if (saveHooks().saveAs)
        return saveHooks().saveAs(this);
    // The start-up installs the layout file commands; nothing is saved without them.
    ProgramFault::report(QStringLiteral("no layout Save As is installed"));
    return true;
}
