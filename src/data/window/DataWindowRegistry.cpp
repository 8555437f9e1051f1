// The application's data windows: their creation within the program's limit,
// the redraws and defaults that reach every open one, the curve fits they
// store, and the list of them for the script window's choices.
#include "shell/MPApplication.h"
#include "shell/ShellServices.h"

#include "data/window/DataWindow.h"

#include <numeric>

namespace {
constexpr int MaxDataWindows = 200;
} // namespace

DataWindow *MPApplication::createNewDataWindow(int columns, int rows, bool show, bool reportErrors)
{
    if (DataWindow::m_dataWinCount >= MaxDataWindows) {
        if (reportErrors)
            showErrorMessage(ErrorStrings::Err2);
        return nullptr;
    }
    // A hidden window, as an import's, makes its grid when it is first
    // shown or asked about, at the size it has by then.
    auto *window = new DataWindow(columns, rows, nullptr, !show);
    addNewWindow(window, show);
    return window;
}

DataWindow *MPApplication::cloneDataWindow(const DataWindow *source, bool show, bool reportErrors)
{
    if (!source || DataWindow::m_dataWinCount >= MaxDataWindows) {
        if (source && reportErrors)
            showErrorMessage(ErrorStrings::Err2);
        return nullptr;
    }
    // A hidden copy makes its grid when it is first shown or asked about.
    auto *window = new DataWindow(*source, nullptr, !show);
    addNewWindow(window, show);
    return window;
}

void MPApplication::updateDataWindow(QPointer<QWidget> window)
{
    updateDataWindow(qobject_cast<DataWindow *>(window.data()));
}

void MPApplication::updateDataWindow(DataWindow *window)
{
    if (window && !window->isArchived())
        window->update();
}

void MPApplication::updateAllDataWindows()
{
    const QVector<QPointer<QWidget>> windows = dataWindowOrderList;
    for (const QPointer<QWidget> &entry : windows)
        updateDataWindow(entry);
}

namespace {
template <typename Action>
void forEachLiveDataWindow(const QVector<QPointer<QWidget>> &list, Action action)
{
    const QVector<QPointer<QWidget>> windows = list;
    for (const QPointer<QWidget> &entry : windows) {
        if (auto *window = qobject_cast<DataWindow *>(entry.data()))
            action(window);
    }
}
} // namespace

void MPApplication::updateDWinDefaultRowHeight(int height)
{
    forEachLiveDataWindow(dataWindowOrderList, [height](DataWindow *window) { window->setDefaultRowHeight(height); });
}

void MPApplication::updateDWinDefaultColumnWidth(int width)
{
    forEachLiveDataWindow(dataWindowOrderList, [width](DataWindow *window) { window->setDefaultColumnWidth(width); });
}

void MPApplication::updateAllDataWindowsEditArea()
{
    forEachLiveDataWindow(dataWindowOrderList, [](DataWindow *window) {
        window->updateEditAreaFontandSize();
        window->updateEditAreaRowNumbers();
    });
}

void ClearColumnFits(DataWindow *window, const QVector<int> &columns, bool undoable)
{
    bool lost = false;
    for (int column : columns) {
        if (column >= 0 && column < window->getColumnCount() && window->columnHasCurveFit(column)) {
            window->deleteColumnCurveFits(column, undoable);
            lost = true;
        }
    }
    // Lost fits are a change of the window, so that closing it asks about saving.
    if (lost)
        window->setWindowChanged(true);
}

void ClearDataWindowFits(DataWindow *window, bool undoable)
{
    QVector<int> all(window->getColumnCount());
    std::iota(all.begin(), all.end(), 0);
    ClearColumnFits(window, all, undoable);
}

void MPApplication::clearFit(bool undoable)
{
    forEachLiveDataWindow(dataWindowOrderList, [undoable](DataWindow *window) {
        if (!window->isArchived())
            ClearDataWindowFits(window, undoable);
    });
    // The plot builders will call this before a build from a new selection;
    // the front plot's own fits join then.
}

QVector<NameIdPair> MPApplication::buildDataWindowList() const
{
    QVector<NameIdPair> list;
    for (int i = dataWindowOrderList.size() - 1; i >= 0; --i) {
        const auto *data = qobject_cast<DataWindow *>(dataWindowOrderList.at(i).data());
        if (data && !data->isArchived())
            list.append(NameIdPair(data->getWindowName(), data->getWindowId()));
    }
    return list;
}
