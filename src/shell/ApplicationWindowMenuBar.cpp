// A new window joins the registry: its place in the lists and, for the
// windows that show the menus, a menu bar of its own over the shared menus;
// a single window's flags as the desktop frames it.
#include "shell/MPApplication.h"
#include "shell/ShellServices.h"
#include "core/Accessors.h"

#include <QActionEvent>
#include <QLayout>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {
// A window's menu bar that lays out its titles once for a size. A bar
// measures every title's text again at each layout, and a new window's
// showing asked for three of them: for its layout's height, for its first
// size and for its showing, all at one size. Its first size and its
// showing now keep the layout made for that size, so long as no title,
// font, style or direction has changed since.
class WindowMenuBar : public QMenuBar
{
public:
    using QMenuBar::QMenuBar;

    // Lays the titles out now, at the size the bar will show with: the
    // window's width and the height the titles need, which the bars before
    // it found (the titles and the font are the same for all of them).
    void layOutFor(int width)
    {
        static int knownHeight = 0;
        resize(width, knownHeight > 0 ? knownHeight : height());
        const int needed = heightForWidth(width);
        if (needed != height()) {
            resize(width, needed);
            QResizeEvent sized(size(), QSize());
            QMenuBar::resizeEvent(&sized);
            knownHeight = needed;
        }
        laidOut = size();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        if (event->size() == laidOut)
            return;
        QMenuBar::resizeEvent(event);
        laidOut = size();
    }
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Show && size() == laidOut)
            return QWidget::event(event);
        if (event->type() == QEvent::LayoutDirectionChange)
            laidOut = QSize();
        const bool handled = QMenuBar::event(event);
        if (event->type() == QEvent::Show)
            laidOut = size();
        return handled;
    }
    void actionEvent(QActionEvent *event) override
    {
        laidOut = QSize();
        QMenuBar::actionEvent(event);
    }
    void changeEvent(QEvent *event) override
    {
        laidOut = QSize();
        QMenuBar::changeEvent(event);
    }

private:
    QSize laidOut;
};
} // namespace

bool carriesMenuBar(MPWinType type)
{
    return type >= DataWindowType && type <= ClipboardType;
}

void MPApplication::addNewWindow(WindowBase *window, bool show)
{
    if (!window)
        return;
    const MPWinType type = window->getWindowType();
    if (carriesMenuBar(type))
        installWindowMenuBar(window);
    addWindowToLists(QPointer<QWidget>(window), type);
    if (show)
        window->showTheWindow();
    else
        window->hideTheWindow();
    if (isFloatingWindowType(type))
        window->adjustWindowPosition(false);
}

void MPApplication::addWindowToLists(QPointer<QWidget> window, MPWinType type)
{
    if (!window)
        return;
    if (type != ColumnFormatType)
        windowOrderList.append(window);
    switch (type) {
    case DataWindowType: {
        dataWindowOrderList.append(window);
        dataWindowList.append(window);
        const int id = getIdFromDataWindow(window);
        if (id != -1)
            dataWindowIds.insert(id, window);
        break;
    }
    case PlotWindowType: {
        plotWindowOrderList.append(window);
        plotWindowList.append(window);
        const int id = getIdFromPlotWindow(window);
        if (id != -1)
            plotWindowIds.insert(id, window);
        break;
    }
    case LayoutWindowType:
        layoutWindow = window;
        break;
    case FormulaEntryType:
        formulaEntryWindow = window;
        break;
    case MacroCalculatorType:
        macroCalculatorWindow = window;
        break;
    case PlotScriptType:
        plotScriptWindow = window;
        break;
    case ClipboardType:
        clipboardWindow = window;
        break;
    case ColumnFormatType:
        columnFormatPalette = window;
        break;
    case HistoryType:
        historyWindow = window;
        break;
    default:
        break;
    }
}

QMenuBar *MPApplication::getWindowMenuBar(const QWidget *window)
{
    return window ? window->findChild<QMenuBar *>(QStringLiteral("windowMenuBar"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void MPApplication::installWindowMenuBar(WindowBase *window)
{
    if (!menuBar || getWindowMenuBar(window))
        return;
    auto *bar = new WindowMenuBar(window);
    bar->setObjectName(QStringLiteral("windowMenuBar"));
    // In the window whatever the desktop offers, so it is always there to be seen.
    bar->setNativeMenuBar(false);
    // The same menus, through their title actions, in the application bar's order.
    bar->addActions(menuBar->actions());
    QLayout *layout = window->layout();
    if (!layout) {
        layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->setMenuBar(bar);
    // The bar spans the window: laid out at that width now, its layout
    // holds when the window shows at that width.
    const QMargins margins = layout->contentsMargins();
    bar->layOutFor(window->width() - margins.left() - margins.right());
}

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
