// The single-instance windows (page layout, Formula Entry, macro calculator,
// plot script, clipboard, history and the column-format palette): their
// creation, showing and hiding, and the placement rules every window uses
// to stay on the screen.
#include "shell/MPApplication.h"

#include "commands/ClipboardWindow.h"
#include "shell/FrameExtents.h"
#include "shell/FramePlacement.h"
#include "commands/HistoryWindow.h"
#include "core/Accessors.h"
#include "formulaui/FormulaEntry.h"
#include "formulaui/MacroCalculator.h"
#include "plot/windows/LayoutWindow.h"
#include "plotscript/PlotScriptWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

void MPApplication::setSingleWindowFlags(WindowBase *window, bool palette)
{
    if (isWinOS()) {
        window->setWindowFlags(palette ? Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint |
                                             Qt::WindowShadeButtonHint | Qt::WindowStaysOnTopHint |
                                             Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint
                                       : Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                             Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint |
                                             Qt::WindowCloseButtonHint);
        return;
    }
    if (palette)
        window->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    else if (isMacOS())
        window->setWindowFlags(window->windowFlags() & ~Qt::WindowFullscreenButtonHint);
}

void MPApplication::createNewFormulaEntryWin()
{
    auto *window = new FormulaEntry(nullptr);
    setSingleWindowFlags(window, false);
    addNewWindow(window, false);
}

void MPApplication::createNewMacroCalculatorWin()
{
    auto *window = new MacroCalculator(nullptr);
    setSingleWindowFlags(window, false);
    addNewWindow(window, false);
}

void MPApplication::createNewPlotScriptWin(bool show)
{
    addNewWindow(new PlotScriptWindow(nullptr), show);
}

LayoutWindow *MPApplication::createNewLayoutWin(bool show)
{
    if (LayoutWindow *layout = getLayoutWindow()) {
        if (!layout->checkForSaving())
            return nullptr;
        if (!layout->getFilePath().isEmpty())
            recentLayouts.addToList(NamePathPair(layout->getFilePath()));
        layout->resetToDefaults();
        if (show)
            layout->showTheWindow();
        return layout;
    }
    auto *layout = new LayoutWindow(nullptr);
    addNewWindow(layout, show);
    return layout;
}

namespace {
// Shows a single window, or hides it and hands the focus to the front window.
template <class Window>
void showOrHide(MPApplication &app, Window *window, bool show)
{
    if (show) {
        window->showTheWindow();
        // The window classes do not place themselves yet; the screen rules
        // keep a single window reachable whatever size it was left at.
        app.validateWindowSize(window);
        app.validateWindowPosition(window);
        return;
    }
    emit window->aboutToHide();
    window->hideTheWindow();
    app.setActiveWindow(app.findFrontWindowOfType(AnyWindowType, true, true));
}
} // namespace

void MPApplication::do_showHideFormulaEntry(bool show)
{
    if (!getFormulaEntryWindow())
        createNewFormulaEntryWin();
    if (FormulaEntry *window = getFormulaEntryWindow())
        showOrHide(*this, window, show);
}

void MPApplication::do_showHideMacroCalc(bool show)
{
    if (!getMacroCalculatorWindow())
        createNewMacroCalculatorWin();
    MacroCalculator *window = getMacroCalculatorWindow();
    if (!window)
        return;
    showOrHide(*this, window, show);
}

void MPApplication::do_showHideClipboard(bool show)
{
    auto *window = qobject_cast<ClipboardWindow *>(clipboardWindow.data());
    if (!window && show) {
        window = new ClipboardWindow(nullptr);
        setSingleWindowFlags(window, false);
        addNewWindow(window, false);
    }
    if (!window) {
        setActiveWindow(findFrontWindowOfType(AnyWindowType, true, true));
        return;
    }
    showOrHide(*this, window, show);
    if (show)
        window->updateDisplayContents();
}

void MPApplication::do_showHideHistory(bool show)
{
    auto *window = qobject_cast<UndoView *>(historyWindow.data());
    if (!window && show) {
        window = new UndoView(nullptr);
        setSingleWindowFlags(window, true);
        addNewWindow(window, false);
    }
    if (!window) {
        setActiveWindow(findFrontWindowOfType(AnyWindowType, true, true));
        return;
    }
    showOrHide(*this, window, show);
    window->checkUndoViewMenu(show);
}

void MPApplication::do_showHidePlotScriptWindow(bool show)
{
    PlotScriptWindow *script = getPlotScriptWindow();
    if (!script)
        return;
    if (show)
        script->showTheWindow();
    else
        script->hideTheWindow();
}

void MPApplication::showColumnFormatPalette(bool show)
{
    QWidget *palette = columnFormatPalette;
    if (!palette)
        return;
    if (!show) {
        if (palette->isVisible()) {
            palette->setVisible(false);
            palette->lower();
        }
        return;
    }
    // Only when the user has the palette switched on, which its menu command's check shows.
    const QAction *command = getMenuItemAction(MenuActionIds::ColumnFormatting);
    if (!command || !command->isChecked() || palette->isVisible())
        return;
    palette->setVisible(true);
    // The keyboard stays with the data.
    if (WindowBase *data = findFrontWindowOfType(DataWindowType, true, false))
        data->activateWindow();
}

void MPApplication::showCurrentPalettes(MPWinType frontType)
{
    showColumnFormatPalette(frontType == DataWindowType || frontType == ColumnFormatType);
}

// ---- Placement

namespace {
QRect availableArea(const QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Margins kept free of a window on the right and at the bottom of the area.
constexpr int RightMargin = ScreenRightMargin;
constexpr int BottomMargin = ScreenBottomMargin;

QMargins frameMargins(const QWidget *window)
{
    // The widget's own frame geometry is what Qt heard when the window was
    // last configured, and may still lack the frame the manager added since;
    // the native window of a shown window asks for its margins when they
    // changed.
    const QWindow *native = window->windowHandle();
    if (native && window->isVisible())
        return native->frameMargins();
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// The frame the window manager said it will give the window, asked once.
QMargins requestedFrame(const QWidget *window)
{
    const char *const key = "mpRequestedFrame";
    const QVariantList kept = window->property(key).toList();
    if (kept.size() == 4)
        return QMargins(kept.at(0).toInt(), kept.at(1).toInt(), kept.at(2).toInt(), kept.at(3).toInt());
    auto *widget = const_cast<QWidget *>(window);
    const QMargins asked = requestFrameExtents(widget);
    if (!asked.isNull())
        widget->setProperty(key, QVariantList{asked.left(), asked.top(), asked.right(), asked.bottom()});
    return asked;
}

// Qt knows a new window's frame only once the window manager has framed it;
// until then the manager is asked what it will be, and when it cannot tell,
// another framed window of the same kind tells.
QMargins knownFrameMargins(const QWidget *window)
{
    const QMargins own = frameMargins(window);
    if (!own.isNull() || (window->isVisible() && window->testAttribute(Qt::WA_Mapped)))
        return own;
    const QMargins asked = requestedFrame(window);
    if (!asked.isNull())
        return asked;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || other->windowType() != window->windowType())
            continue;
        const QMargins margins = frameMargins(other);
        if (!margins.isNull())
            return margins;
    }
    return own;
}
} // namespace

QRect MPApplication::windowFrameGeometry(const QWidget *window)
{
    if (!window)
        return QRect();
    return window->geometry().marginsAdded(knownFrameMargins(window));
}

void MPApplication::moveWindowFrame(QWidget *window, const QPoint &frameTopLeft)
{
    if (!window)
        return;
    // The client area is placed, so the result does not depend on whether the
    // window system has told Qt the frame yet.
    const QMargins margins = knownFrameMargins(window);
    window->setGeometry(QRect(frameTopLeft + QPoint(margins.left(), margins.top()), window->size()));
}

QRect MPApplication::defaultScreenFrame() const
{
    return availableArea(nullptr);
}

QRect MPApplication::getScreenFrameFromWidget(const QWidget *widget) const
{
    const QWidget *top = widget ? widget->window() : nullptr;
    return availableArea(top ? top->screen() : nullptr);
}

QRect MPApplication::getScreenFrame(QPoint point) const
{
    return availableArea(QGuiApplication::screenAt(point));
}

void MPApplication::validateWindowSize(WindowBase *window)
{
    QWidget *widget = window ? window->getBaseWindowWidget() : nullptr;
    if (!widget)
        return;
    const QRect area = getScreenFrameFromWidget(widget);
    const QRect frame = windowFrameGeometry(widget);
    int width = frame.width();
    int height = frame.height();
    const bool narrow = width > area.width() - RightMargin;
    const bool shorten = height > area.height() - BottomMargin;
    if (!narrow && !shorten)
        return;
    if (narrow)
        width = area.width() - RightMargin;
    if (shorten)
        height = area.height() - BottomMargin;
    // The frame is what has to fit, so the title bar and borders come off the new size.
    window->setBaseWindowSize(width - (frame.width() - widget->width()), height - (frame.height() - widget->height()));
}

void MPApplication::validateWindowPosition(WindowBase *window)
{
    QWidget *widget = window ? window->getBaseWindowWidget() : nullptr;
    if (!widget)
        return;
    const QRect area = getScreenFrameFromWidget(widget);
    const QRect frame = windowFrameGeometry(widget);
    const QPoint position = frame.topLeft();
    int x = position.x();
    int y = position.y();
    if (y + frame.height() > area.bottom())
        y = area.bottom() - frame.height();
    else if (y < area.top())
        y = area.top() + BottomMargin;
    // A window taller than the area keeps its title bar on screen, where it can be moved.
    if (y < area.top())
        y = area.top();
    if (x < area.left())
        x = area.left();
    else if (x + frame.width() > area.right() - RightMargin)
        x = area.right() - RightMargin - frame.width();
    if (x != position.x() || y != position.y())
        moveWindowFrame(widget, QPoint(x, y));
}

bool MPApplication::isValidWindowPosition(WindowBase *window, const QPoint &point) const
{
    const QWidget *widget = window ? window->getBaseWindowWidget() : nullptr;
    if (!widget)
        return true;
    const QRect area = getScreenFrame(point);
    const QRect frame = windowFrameGeometry(widget);
    return point.x() >= area.left() && point.x() + frame.width() <= area.right() - RightMargin &&
           point.y() >= area.top() && point.y() + frame.height() <= area.bottom();
}

void MPApplication::getWindowPadding(int &h, int &v) const
{
    h = 20;
    v = isWinOS() ? 10 : 20;
}

void MPApplication::getWindowOffsets(int &x, int &y) const
{
    x = 20;
    y = isWinOS() ? 35 : 24;
}

void MPApplication::showWindow(WindowBase *window, bool visible)
{
    if (window)
        window->setVisible(visible);
}

QRect MPApplication::getMdiFrame() const
{
    return QRect();
}

QRect MPApplication::getMdiWindowGeometry() const
{
    return QRect();
}

void MPApplication::setMdiWindowGeometry(const QRect &saved)
{
    Q_UNUSED(saved)
}
