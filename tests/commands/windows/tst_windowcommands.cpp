// The Windows and Layout menus driven through their actions: the lists of
// data and plot windows, bringing the chosen one to the front, hiding from
// the list, the plot commands, the recent layouts and the commands that
// show and hide the tool windows.
#include "shell/DataDialogRunner.h"
#include "shell/MessageCatcher.h"
#include "data/window/DataWindow.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/ExportSettingsDialog.h"
#include "docfiles/LayoutFile.h"
#include "docfiles/OpenDocuments.h"
#include "formulaui/FormulaEntry.h"
#include "formulaui/MacroCalculator.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace MenuActionIds;

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList textsOf(MPMenuId id)
{
    QStringList texts;
    for (const QAction *action : app()->getMenu(id)->actions())
        texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

QAction *entryNamed(MPMenuId id, const QString &text)
{
    for (QAction *action : app()->getMenu(id)->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

void openWindowsMenu()
{
    emit app()->getMenu(WindowsMenuId)->aboutToShow();
}

void trigger(IdList id)
{
    QAction *action = app()->getMenuItemAction(id);
    QVERIFY(action);
    action->trigger();
}

// Shown and brought to the front, as the user would leave it.
template <class Window>
Window *front(Window *window)
{
    window->showTheWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("window did not become active");
    return window;
}

DataWindow *newData()
{
    return front(app()->createNewDataWindow(2, 3, false, false));
}

PlotWindow *newPlot(int plotType = 1)
{
    return front(
        app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), plotType, false, false));
}

// The layout window with a page of other + open positions saved as "Open
// Page", shown and unchanged, and its first other positions saved beside
// it as "Other Page", the only recent layout.
LayoutWindow *twoLayouts(const QTemporaryDir &folder, int other, int open)
{
    LayoutWindow *layout = app()->createNewLayoutWin(false);
    if (!layout)
        return nullptr;
    for (int i = 0; i < other; ++i)
        layout->addPlotToLayout(-1);
    if (saveAsBinaryLayout(layout, folder.filePath(QStringLiteral("Other Page.qpl")), MP::LayoutFileV20, false, false))
        return nullptr;
    for (int i = 0; i < open; ++i)
        layout->addPlotToLayout(-1);
    const QString path = folder.filePath(QStringLiteral("Open Page.qpl"));
    if (saveAsBinaryLayout(layout, path, MP::LayoutFileV20, false, false))
        return nullptr;
    layout->setFilePath(path);
    front(layout);
    layout->setWindowChanged(false);
    app()->getRecentLayouts().list = {NamePathPair(QStringLiteral("Other Page.qpl"), folder.path())};
    return layout;
}

// Chooses the recent layout of that name in Windows > Show Layout as a
// click does: false when the menu does not list it; shown, the messages it showed.
bool chooseRecentLayout(const QString &name, QStringList &shown)
{
    openWindowsMenu();
    QAction *entry = entryNamed(ShowLayoutMenuId, name);
    if (!entry)
        return false;
    MessageCatcher messages;
    entry->trigger();
    shown = messages.texts;
    return true;
}

QStringList namesOf(std::initializer_list<const WindowBase *> windows)
{
    QStringList names;
    for (const WindowBase *window : windows)
        names.append(window->getWindowName());
    return names;
}
} // namespace

class tst_WindowCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // As at start-up: activation keeps the window order and the menus,
        // and the documents' file services are there.
        app()->connectWindowEvents();
        app()->installStartupServices();
    }

    void cleanup()
    {
        app()->getRecentLayouts().list.clear();
        // The layout window outlives the tests: the next finds it new.
        if (LayoutWindow *layout = app()->getLayoutWindow()) {
            layout->setWindowChanged(false);
            layout->clearFilePath();
            layout->resetToDefaults();
        }
        app()->closeAllPlotWindows(MP::DiscardChanges);
        app()->closeAllDataWindows(MP::DiscardChanges);
        flushDeletes();
    }

    void choosingADataWindowBringsItToTheFront()
    {
        DataWindow *a = newData();
        DataWindow *b = newData();
        DataWindow *c = newData();
        openWindowsMenu();
        QCOMPARE(textsOf(ShowDataMenuId), namesOf({c, b, a}));
        QCOMPARE(app()->getMenuItemAction(ShowDataEntry)->text(), c->getWindowName());

        entryNamed(ShowDataMenuId, a->getWindowName())->trigger();
        QVERIFY(QTest::qWaitForWindowActive(a));
        QTRY_COMPARE(app()->getDataWindowOrderList().last(), QPointer<QWidget>(a));
        QCOMPARE(app()->findFrontWindowOfType(AnyWindowType, true, true), a);
        openWindowsMenu();
        QCOMPARE(textsOf(ShowDataMenuId), namesOf({a, c, b}));

        // A minimised window comes back at its normal size.
        b->setWindowState(Qt::WindowMinimized);
        QVERIFY(b->isWindowStateSmall());
        entryNamed(ShowDataMenuId, b->getWindowName())->trigger();
        QVERIFY(!b->isWindowStateSmall());
        QVERIFY(QTest::qWaitForWindowActive(b));
        QTRY_COMPARE(app()->getDataWindowOrderList().last(), QPointer<QWidget>(b));
    }

    // A data window that goes while its grid has the focus: the focus change
    // its going makes updates the menus for the front window, which is this
    // one until it is gone, and must find its grid gone, not half-deleted.
    void dataWindowDeletedWithItsGridFocusedUpdatesTheMenus()
    {
        DataWindow *other = newData();
        DataWindow *window = newData();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTableView *view = window->getTableView();
        QVERIFY(view);
        view->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view));
        QCOMPARE(app()->findFrontWindowBase(), static_cast<WindowBase *>(window));
        // Taken off the lists as its close takes it, then deleted with the
        // focus still in its grid (as the walk once met it after a save
        // question): the front window is the one the focus is in.
        QPointer<DataWindow> gone(window);
        app()->removeDataWindowFromAllLists(window->getWindowId());
        window->deleteLater();
        flushDeletes();
        QVERIFY(gone.isNull());
        app()->updateMenus();
        QVERIFY(app()->getDataWindowList().contains(QPointer<QWidget>(other)));
    }

    void choosingAPlotBringsItToTheFront()
    {
        PlotWindow *older = newPlot();
        PlotWindow *newer = newPlot();
        front(older);
        DataWindow *data = newData();
        openWindowsMenu();
        // Newest first, whatever the stacking.
        QCOMPARE(textsOf(ShowPlotMenuId), namesOf({newer, older}));
        entryNamed(ShowPlotMenuId, older->getWindowName())->trigger();
        QVERIFY(QTest::qWaitForWindowActive(older));
        QTRY_COMPARE(app()->getWindowOrderList().last(), QPointer<QWidget>(older));
        QVERIFY(data->isVisible());
    }

    void anEntryWhoseWindowClosedDoesNothing()
    {
        DataWindow *kept = newData();
        DataWindow *closing = newData();
        openWindowsMenu();
        QAction *stale = entryNamed(ShowDataMenuId, closing->getWindowName());
        QVERIFY(stale);
        closing->closeWindow(MP::DiscardChanges);
        flushDeletes();
        MessageCatcher messages;
        stale->trigger();
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(app()->getDataWindowList().size(), 1);
        QVERIFY(kept->isVisible());
    }

    void hidingFromTheListUsesTheWindowsOwnHide_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("Formula Entry") << int(ShowFormulaEntry);
        QTest::newRow("Macro Calculator") << int(ShowMacroCalculator);
    }

    void hidingFromTheListUsesTheWindowsOwnHide()
    {
        QFETCH(int, command);
        DataWindow *data = newData();
        trigger(IdList(command));
        WindowBase *single = command == ShowFormulaEntry ? static_cast<WindowBase *>(app()->getFormulaEntryWindow())
                                                         : app()->getMacroCalculatorWindow();
        QVERIFY(single && single->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(single));
        QSignalSpy aboutToHide(single, SIGNAL(aboutToHide()));

        openWindowsMenu();
        QCOMPARE(textsOf(HideWindowMenuId).first(), single->getWindowName());
        QCOMPARE(app()->getMenuItemAction(HideWindowEntry)->text(), single->getWindowName());
        app()->getMenuItemAction(HideWindowEntry)->trigger();
        QCOMPARE(aboutToHide.count(), 1);
        QVERIFY(!single->isVisible());
        // The keyboard goes back to the document in front.
        QVERIFY(QTest::qWaitForWindowActive(data));
        QCOMPARE(textsOf(HideWindowMenuId).first(), data->getWindowName());
    }

    void hideAllPlotsLeavesTheDocumentInFront()
    {
        DataWindow *data = newData();
        PlotWindow *first = newPlot();
        PlotWindow *second = newPlot();
        trigger(HideAllPlots);
        QVERIFY(!first->isVisible() && !second->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(data));
        QCOMPARE(app()->findFrontWindowOfType(AnyWindowType, true, true), data);
        // Hidden plots stay listed, marked as hidden.
        openWindowsMenu();
        const QString mark(2, app()->numberSettings().minusSign);
        QCOMPARE(textsOf(ShowPlotMenuId), QStringList({mark + second->getWindowName(), mark + first->getWindowName()}));

        trigger(ShowAllPlots);
        QVERIFY(first->isVisible() && second->isVisible());
    }

    void closeAllDataAsksOnceForTheChangedOnes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("Cancel closes nothing") << int(QMessageBox::Cancel) << 2;
        QTest::newRow("Don't Save closes all") << int(QMessageBox::Discard) << 0;
    }

    void closeAllDataAsksOnceForTheChangedOnes()
    {
        QFETCH(int, answer);
        QFETCH(int, left);
        newData()->setWindowChanged(true);
        newData();
        QStringList asked;
        MPApplication::setMessageBoxHook([&](QMessageBox &box) {
            asked.append(box.text());
            return answer;
        });
        trigger(CloseAllData);
        MPApplication::setMessageBoxHook(nullptr);
        QCOMPARE(asked, QStringList(app()->getMiscString(MiscStrings::Misc154)));
        flushDeletes();
        QCOMPARE(app()->getDataWindowList().size(), left);
    }

    void recentLayouts()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Page One.qpl"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a layout");
        }
        RecentFiles &recent = app()->getRecentLayouts();
        recent.addToList(NamePathPair(path));
        QCOMPARE(recent.list.size(), 1);
        LayoutWindow *layout = app()->createNewLayoutWin(false);
        QVERIFY(layout);
        openWindowsMenu();
        QCOMPARE(textsOf(ShowLayoutMenuId),
                 QStringList({layout->getWindowName(), "|", "Page One", "|", app()->getMenuString(MenuStrings::Menu34)}));

        // A file that does not open says why and stays in the list: its
        // first bytes are no layout version.
        {
            MessageCatcher messages;
            entryNamed(ShowLayoutMenuId, QStringLiteral("Page One"))->trigger();
            QCOMPARE(messages.texts, QStringList(app()->getErrorString(ErrorStrings::Err20)));
            QCOMPARE(recent.list.size(), 1);
        }
        // One that has gone says so, as a recent document does, and stays too.
        QVERIFY(QFile::remove(path));
        {
            MessageCatcher messages;
            entryNamed(ShowLayoutMenuId, QStringLiteral("Page One"))->trigger();
            QCOMPARE(messages.texts, QStringList(app()->getErrorString(ErrorStrings::Err96).arg(path)));
            QCOMPARE(recent.list.size(), 1);
            messages.texts.clear();
            // An index outside the list only beeps.
            app()->Windows_OpenRecentLayout(1);
            app()->Windows_OpenRecentLayout(-1);
            QVERIFY(messages.texts.isEmpty());
        }
        entryNamed(ShowLayoutMenuId, app()->getMenuString(MenuStrings::Menu34))->trigger();
        QVERIFY(recent.list.isEmpty());
        openWindowsMenu();
        QCOMPARE(textsOf(ShowLayoutMenuId), QStringList({layout->getWindowName()}));
    }

    void recentLayoutThatDoesNotOpen_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a layout cut short") << "cut";
        QTest::newRow("a layout whose file has gone") << "gone";
        QTest::newRow("a layout that is an empty file") << "empty";
    }

    // Chosen from Windows > Show Layout, a recent layout that does not open
    // says why, stays in the list for when it comes back or is mended, and
    // leaves the layout the user has open as it was.
    // A layout opened by File > Open into the layout window while it is
    // hidden is shown unchanged: the window fitted to the screen at its
    // first show is no edit, and opening another layout after it asks
    // nothing.
    void layoutOpenedWhileHiddenIsUnchanged()
    {
        QTemporaryDir folder;
        LayoutWindow *layout = app()->createNewLayoutWin(false);
        QVERIFY(layout);
        layout->addPlotToLayout(-1);
        layout->resize(4000, 3000);
        const QString first = folder.filePath(QStringLiteral("First Page.qpl"));
        const QString second = folder.filePath(QStringLiteral("Second Page.qpl"));
        QVERIFY(!saveAsBinaryLayout(layout, first, MP::LayoutFileV20, false, false));
        layout->addPlotToLayout(-1);
        QVERIFY(!saveAsBinaryLayout(layout, second, MP::LayoutFileV20, false, false));
        layout->setWindowChanged(false);
        layout->hide();
        MessageCatcher messages;
        QVERIFY(!OpenAFile(first, false, false, false));
        QVERIFY(layout->isVisible());
        QCOMPARE(layout->getFilePath(), first);
        QCoreApplication::processEvents();
        QVERIFY(!layout->isWindowChanged());
        QVERIFY(!OpenAFile(second, false, false, false));
        QCOMPARE(layout->getFilePath(), second);
        QCOMPARE(layout->getPlot()->countLayoutObjects(), 2);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    }

    // A changed layout asked to be saved before a recent layout replaces it,
    // and saved as a picture: the picture is written, and the page, not
    // saved, stays in the window with its changes.
    void layoutSavedAsAPictureBeforeAnotherOpensStays()
    {
        QTemporaryDir folder;
        LayoutWindow *layout = twoLayouts(folder, 1, 1);
        QVERIFY(layout);
        // A page never saved: Save asks for a name.
        layout->clearFilePath();
        layout->addPlotToLayout(-1);
        QVERIFY(layout->isWindowChanged());
        const QString picture = folder.filePath(QStringLiteral("Open Page.png"));
        setSaveFileDialogHook([picture](const QString &, const QString &, QString &) { return picture; });
        const ImageExportSettings::ExecHook before = ImageExportSettings::setExecHook([](ImageExportSettings &dialog) {
            dialog.accept();
            return int(QDialog::Accepted);
        });
        QStringList messages;
        const bool listed = chooseRecentLayout(QStringLiteral("Other Page"), messages);
        setSaveFileDialogHook(nullptr);
        ImageExportSettings::setExecHook(before);
        QVERIFY(listed);
        QVERIFY(QFileInfo(picture).size() > 0);
        QVERIFY(!layout->getHasFilePath());
        QCOMPARE(layout->getPlot()->countLayoutObjects(), 3);
        QVERIFY(layout->isWindowChanged());
    }

    void recentLayoutThatDoesNotOpen()
    {
        QFETCH(QString, damage);
        QTemporaryDir folder;
        LayoutWindow *layout = twoLayouts(folder, 2, 1);
        QVERIFY(layout);
        const QString open = folder.filePath(QStringLiteral("Open Page.qpl"));
        const QString other = folder.filePath(QStringLiteral("Other Page.qpl"));
        const int objects = layout->getPlot()->countLayoutObjects();
        QCOMPARE(objects, 3);
        {
            QFile file(other);
            if (damage == QLatin1String("gone")) {
                QVERIFY(file.remove());
            } else {
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.resize(damage == QLatin1String("cut") ? file.size() / 2 : 0));
            }
        }
        RecentFiles &recent = app()->getRecentLayouts();
        QStringList messages;
        QVERIFY(chooseRecentLayout(QStringLiteral("Other Page"), messages));
        QCOMPARE(messages.size(), 1);
        if (damage == QLatin1String("gone"))
            QCOMPARE(messages.first(), app()->getErrorString(ErrorStrings::Err96).arg(other));
        QCOMPARE(recent.list.size(), 1);
        QCOMPARE(recent.list.first().getFileName(), other);
        QCOMPARE(layout->getFilePath(), open);
        QCOMPARE(layout->getPlot()->countLayoutObjects(), objects);
    }

    // A recent layout that opens leaves the list, and the layout it
    // replaces, saved in a file of its own, takes its place there.
    void recentLayoutThatOpensListsTheOneItReplaces()
    {
        QTemporaryDir folder;
        LayoutWindow *layout = twoLayouts(folder, 1, 1);
        QVERIFY(layout);
        const QString open = folder.filePath(QStringLiteral("Open Page.qpl"));
        const QString other = folder.filePath(QStringLiteral("Other Page.qpl"));
        RecentFiles &recent = app()->getRecentLayouts();
        QStringList messages;
        QVERIFY(chooseRecentLayout(QStringLiteral("Other Page"), messages));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        QCOMPARE(layout->getFilePath(), other);
        QCOMPARE(layout->getPlot()->countLayoutObjects(), 1);
        QVERIFY(!layout->isWindowChanged());
        QCoreApplication::processEvents();
        QVERIFY(!layout->isWindowChanged());
        QCOMPARE(recent.list.size(), 1);
        QCOMPARE(recent.list.first().getFileName(), open);
        openWindowsMenu();
        QCOMPARE(textsOf(ShowLayoutMenuId),
                 QStringList({layout->getWindowName(), "|", "Open Page", "|", app()->getMenuString(MenuStrings::Menu34)}));
        // Opening the same layout again lists nothing twice.
        QVERIFY(chooseRecentLayout(QStringLiteral("Open Page"), messages));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        QCOMPARE(layout->getFilePath(), open);
        QCOMPARE(recent.list.size(), 1);
        QCOMPARE(recent.list.first().getFileName(), other);
    }

    void layoutCommandsActOnTheFrontLayout_data()
    {
        QTest::addColumn<int>("command");
        // The dialog the command opens; none for New Position, which places
        // an empty plot position on the page.
        QTest::addColumn<QString>("dialog");
        QTest::newRow("New Position") << int(NewPosition) << QString();
        QTest::newRow("Arrange Layout") << int(ArrangeLayout) << QStringLiteral("ArrangeLayout");
        QTest::newRow("Set Background") << int(SetBackground) << QStringLiteral("LayoutBackground");
    }

    void layoutCommandsActOnTheFrontLayout()
    {
        QFETCH(int, command);
        QFETCH(QString, dialog);
        DataWindow *data = newData();
        LayoutWindow *layout = app()->createNewLayoutWin(false);
        front(layout);
        QStringList opened;
        DataDialogRunner::setHook([&opened](QDialog &d) {
            opened << d.objectName();
            d.reject();
        });
        MessageCatcher messages;
        app()->getMenuItemAction(IdList(command))->trigger();
        DataDialogRunner::setHook(nullptr);
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(opened, dialog.isEmpty() ? QStringList() : QStringList(dialog));
        QCOMPARE(layout->getPlot()->countLayoutObjects(), dialog.isEmpty() ? 1 : 0);
        QVERIFY(data->isVisible());
        layout->setWindowChanged(false);
        layout->resetToDefaults();
        layout->hideTheWindow();
    }

    void renamingAWindowThatIsNoDocumentIsRefused()
    {
        newData();
        trigger(ShowFormulaEntry);
        QVERIFY(QTest::qWaitForWindowActive(app()->getFormulaEntryWindow()));
        MessageCatcher messages;
        trigger(RenameWindow);
        // A beep, and no rename.
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(app()->getFormulaEntryWindow()->getWindowName(), app()->getMiscString(MiscStrings::Misc3));
        app()->do_showHideFormulaEntry(false);
    }

    void thePlotScriptsWindowLists()
    {
        PlotWindow *line = newPlot(1);
        newPlot(16);
        newPlot(21);
        PlotWindow *scatter = newPlot(2);
        QVector<NameIdPair> plots = app()->buildScriptPlotList();
        QCOMPARE(plots.size(), 2);
        QCOMPARE(plots.at(0).name, scatter->getWindowName());
        QCOMPARE(plots.at(0).id, scatter->getWindowId());
        QCOMPARE(plots.at(1).id, line->getWindowId());

        DataWindow *back = newData();
        DataWindow *archived = newData();
        archived->setArchived(true);
        DataWindow *frontData = newData();
        QVector<NameIdPair> data = app()->buildDataWindowList();
        QCOMPARE(data.size(), 2);
        QCOMPARE(data.at(0).id, frontData->getWindowId());
        QCOMPARE(data.at(1).id, back->getWindowId());
        QCOMPARE(data.at(1).name, back->getWindowName());
    }
};

MP_TEST_MAIN(tst_WindowCommands)
#include "tst_windowcommands.moc"
