// The window registry: front-to-back order, searches, ids and positions, the
// window limits with their questions, and closing in bulk.
#include "data/grid/DataTable.h"
#include "data/grid/DataTableView.h"
#include "data/window/DataWindow.h"
#include "core/AtomicSave.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/PlotFile.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptWindow.h"
#include "support/FailingDevice.h"
#include "support/MPTestMain.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {
using WindowList = QVector<QPointer<QWidget>>;

MPApplication *app()
{
    return MPApplication::instance();
}

// Answers message boxes from a script of buttons (Ok once the script runs
// out) and keeps their texts.
struct ScriptedAnswers {
    QStringList texts;
    // Used up from the front, one per box, in the order in which the boxes appear.
    QList<QMessageBox::StandardButton> answers;
    explicit ScriptedAnswers(QList<QMessageBox::StandardButton> script = {}) : answers(std::move(script))
    {
        // The hook captures this object by address, which is why copying is deleted below and the
        // destructor has to take the hook away. The hook is a single global slot, so a second
        // instance alive at the same time would replace the first one's hook and remove it on
        // leaving.
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            texts.append(box.text());
            return int(answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst());
        });
    }
    ~ScriptedAnswers() { MPApplication::setMessageBoxHook(nullptr); }
    ScriptedAnswers(const ScriptedAnswers &) = delete;
    ScriptedAnswers &operator=(const ScriptedAnswers &) = delete;
};

// A data window whose close handling refuses, as a user's Cancel would.
class RefusingDataWindow : public DataWindow
{
public:
    // Tests build this window directly, not through the application, so it enters the registry
    // only once they pass it to addNewWindow.
    RefusingDataWindow() : DataWindow(1, 1, nullptr) {}
    // The cleanup step sets this to false; otherwise the window would survive its test and the
    // check for an empty list would fail.
    bool refuse = true;
    bool AcceptCloseEvent() override { return !refuse; }
};

// The returned pointer is not the caller's to delete: the window leaves through close and a
// deferred delete, at the latest in the cleanup after the test.
DataWindow *newData(bool show = false)
{
    return app()->createNewDataWindow(2, 3, show, false);
}

PlotWindow *newPlot(bool show = false)
{
    // Passes false as the last argument, while newPlotReporting passes true. Tests that expect a
    // question or a message at the plot limit use the latter.
    return app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 1, show, false);
}

// The order of the arguments is the order of the list, so for the stacking lists the front window
// is written last.
WindowList entries(std::initializer_list<QWidget *> windows)
{
    WindowList list;
    for (QWidget *window : windows)
        list.append(window);
    return list;
}

void flushDeletes()
{
    // A closed window is deleted through a deferred event, which Qt would otherwise handle only on
    // return to the event loop. Without this call guarded pointers would still be set, and window
    // counts and lists could still include closed windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// All tests share the one application object and its registry, so each must start without data or
// plot windows, which the cleanup step guarantees. The stacking lists run from back to front. The
// plain data and plot lists keep the order of creation.
class tst_WindowRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Made once for the whole run and not closed by the cleanup. It sits at the back of the
        // window order, which is why several tests compare that list from its second entry on.
        app()->createNewPlotScriptWin(false);
        QVERIFY(app()->getPlotScriptWindow());
    }

    // The preference broadcasts reach every live data window, hidden or shown.
    void defaultSizesReachEveryDataWindow_data()
    {
        QTest::addColumn<bool>("columns");
        QTest::newRow("row height") << false;
        QTest::newRow("column width") << true;
    }

    void defaultSizesReachEveryDataWindow()
    {
        QFETCH(bool, columns);
        QPointer<DataWindow> shown = newData(true);
        QPointer<DataWindow> hidden = newData(false);
        QVector<QVector<int>> before;
        // The order shown, then hidden, is repeated in the checking loop, where the running index
        // picks the matching entry of this list.
        for (DataWindow *window : {shown.data(), hidden.data()})
            before.append(columns ? window->getDataTable()->getColumnSizes() : window->getDataTable()->getRowSizes());

        const int size = columns ? 123 : 37;
        if (columns)
            app()->updateDWinDefaultColumnWidth(size);
        else
            app()->updateDWinDefaultRowHeight(size);

        int i = 0;
        for (DataWindow *window : {shown.data(), hidden.data()}) {
            // A table is drawn by several views, and each has headers of its own, so the new
            // default has to arrive in all of them.
            const QList<DataTableView *> panes = window->getDataTable()->findChildren<DataTableView *>();
            QVERIFY(!panes.isEmpty());
            for (DataTableView *pane : panes) {
                QHeaderView *header = columns ? pane->horizontalHeader() : pane->verticalHeader();
                QCOMPARE(header->defaultSectionSize(), size);
            }
            // Sizes the window already shows stay as they are.
            QCOMPARE(columns ? window->getDataTable()->getColumnSizes() : window->getDataTable()->getRowSizes(),
                     before.at(i++));
        }
    }

    void editorSettingsReachEveryNote_data()
    {
        QTest::addColumn<bool>("throughEditors");
        QTest::newRow("data window notes") << false;
        QTest::newRow("all editor windows") << true;
    }

    void editorSettingsReachEveryNote()
    {
        QFETCH(bool, throughEditors);
        QPointer<DataWindow> first = newData(true);
        QPointer<DataWindow> second = newData(false);
        // A reference to the application's live settings: the assignments below change what the
        // update calls read.
        MiscSettings &misc = app()->miscSettings();
        const MiscSettings saved = misc;
        misc.editorFontSize = 17;
        // Toggled instead of set to a fixed value, so there is a change to spread whatever the
        // setting was before.
        misc.showEditorLineNumbers = !misc.showEditorLineNumbers;
        if (throughEditors)
            app()->updateAllEditorWindows();
        else
            app()->updateAllDataWindowsEditArea();
        for (DataWindow *window : {first.data(), second.data()}) {
            QCOMPARE(window->getEditArea()->getEditor()->getEditorFont().pointSize(), 17);
            QCOMPARE(window->getEditArea()->getRowNumberCheckBox(), misc.showEditorLineNumbers);
        }
        misc = saved;
        // Putting the settings back changes no window by itself; this call hands the old values to
        // the open editors.
        app()->updateAllDataWindowsEditArea();
    }

    void cleanup()
    {
        // Modified windows would ask before closing. Answering Discard to each box lets them go
        // without a file dialog.
        MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Discard); });
        // Detaches the template plot so that the next test starts without one.
        app()->getPlotScriptWindow()->setAttachedPlotId(-1);
        // The braces hold copies of both lists, so windows that drop out of the registry while
        // closing do not disturb the loops.
        for (const WindowList &list : {app()->getDataWindowList(), app()->getPlotWindowList()}) {
            for (const QPointer<QWidget> &entry : list) {
                // A null entry gives a null cast and is passed over by the check that follows.
                if (auto *refusing = dynamic_cast<RefusingDataWindow *>(entry.data()))
                    refusing->refuse = false;
                if (entry)
                    entry->close();
            }
        }
        flushDeletes();
        MPApplication::setMessageBoxHook(nullptr);
        QVERIFY(app()->getDataWindowList().isEmpty());
        QVERIFY(app()->getPlotWindowList().isEmpty());
        // The count is what the plot limit is measured against, so one left too high would make
        // later tests reach the limit early.
        QCOMPARE(PlotWindow::m_plotWinCount, 0);
    }

    void newWindowsGoInFront()
    {
        DataWindow *d1 = newData();
        PlotWindow *p = newPlot();
        DataWindow *d2 = newData();
        // Skipping one entry leaves out the plot script window. The newest window, d2, stands last
        // because the end of the list is the front.
        QCOMPARE(app()->getWindowOrderList().mid(1), entries({d1, p, d2}));
        QCOMPARE(app()->getDataWindowOrderList(), entries({d1, d2}));
        QCOMPARE(app()->getDataWindowList(), entries({d1, d2}));
        QCOMPARE(app()->getPlotWindowOrderList(), entries({p}));
        QCOMPARE(app()->getDataWindowFromId(d2->getWindowId()), d2);
        QCOMPARE(app()->getPlotWindowFromId(p->getWindowId()), p);
        QVERIFY(!app()->getPlotWindowFromId(d2->getWindowId() + 1000));
        // A window of the wrong kind is answered like an unknown one, with -1.
        QCOMPARE(app()->getIdFromDataWindow(p), -1);
        QCOMPARE(app()->getIdFromPlotWindow(p), p->getWindowId());
    }

    void activationMovesToTheFrontOfAllAndOfItsKind()
    {
        DataWindow *a = newData();
        PlotWindow *p = newPlot();
        DataWindow *b = newData();
        DataWindow *c = newData();
        const WindowList before = app()->getWindowOrderList();
        app()->receiveWindowActivation(c);
        // Activating the window that is already in front changes nothing.
        QCOMPARE(app()->getWindowOrderList(), before);

        app()->receiveWindowActivation(a);
        // From a, p, b, c the activated a moves to the end and the others keep their relative
        // order, giving p, b, c, a.
        QCOMPARE(app()->getWindowOrderList().mid(1), entries({p, b, c, a}));
        QCOMPARE(app()->getDataWindowOrderList(), entries({b, c, a}));
        // Activation touches the stacking lists only; the list in order of creation stays a, b, c.
        QCOMPARE(app()->getDataWindowList(), entries({a, b, c}));
        app()->receiveWindowActivation(p);
        QCOMPARE(app()->getPlotWindowOrderList(), entries({p}));
        QCOMPARE(app()->getWindowOrderList().last(), QPointer<QWidget>(p));
        // Counting starts at zero from the front: p is number 0 and a, activated just before it,
        // is number 1.
        QCOMPARE(app()->findNthPlotOrData(1, false), a);
        // Not a window of the program: nothing moves.
        QWidget stranger;
        const WindowList now = app()->getWindowOrderList();
        app()->receiveWindowActivation(&stranger);
        app()->receiveWindowActivation(nullptr);
        QCOMPARE(app()->getWindowOrderList(), now);
    }

    void hidingAPlotMovesItToTheBack()
    {
        DataWindow *d = newData(true);
        PlotWindow *p1 = newPlot(true);
        PlotWindow *p2 = newPlot(true);
        app()->hidePlotWindow(p2);
        QVERIFY(!p2->isVisible());
        // The hidden plot goes behind everything, even the plot script window that otherwise
        // stands first.
        QCOMPARE(app()->getWindowOrderList().first(), QPointer<QWidget>(p2));
        QCOMPARE(app()->getPlotWindowOrderList(), entries({p2, p1}));
        QCOMPARE(app()->getPlotWindowList(), entries({p1, p2}));
        const WindowList before = app()->getWindowOrderList();
        app()->hidePlotWindow(p2);
        QCOMPARE(app()->getWindowOrderList(), before);
        QCOMPARE(app()->findFrontWindowOfType(PlotWindowType, true, false), p1);
        QCOMPARE(app()->findFrontWindowOfType(PlotWindowType, false, false), p1);
        // The hidden plot still counts when hidden windows are allowed, but now comes after p1.
        QCOMPARE(app()->findNthFrontWindowOfType(1, PlotWindowType, false, false), p2);
        Q_UNUSED(d)
    }

    void searches_data()
    {
        QTest::addColumn<int>("n");
        // Types are written as the numbers of MPWinType, so the rows depend on the order of that
        // enum. In these rows 0 means data windows, 7 the palette, 8 the history window and 9 any
        // type.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("visibleOnly");
        QTest::addColumn<bool>("skipFloating");
        QTest::addColumn<QString>("expected");
        // Registered in this order: d1 shown, d2 hidden, p shown, h (floating) and c (the palette).
        QTest::newRow("front of all") << 0 << 9 << false << false << "h";
        QTest::newRow("floating skipped") << 0 << 9 << false << true << "p";
        // From the front, c is never counted and h is skipped as floating, so p is number 0 and d2
        // number 1.
        QTest::newRow("second, hidden counts") << 1 << 9 << false << true << "d2";
        // With hidden windows left out, d2 drops from the count and d1 becomes number 1.
        QTest::newRow("second of the visible") << 1 << 9 << true << true << "d1";
        QTest::newRow("front data window") << 0 << 0 << false << false << "d2";
        QTest::newRow("front visible data window") << 0 << 0 << true << false << "d1";
        QTest::newRow("past the last data window") << 2 << 0 << false << false << "";
        QTest::newRow("history window") << 0 << 8 << false << false << "h";
        QTest::newRow("history skipped as floating") << 0 << 8 << false << true << "";
        QTest::newRow("palette never found") << 0 << 7 << false << false << "";
        QTest::newRow("no layout") << 0 << 2 << false << false << "";
    }

    void searches()
    {
        QFETCH(int, n);
        QFETCH(int, type);
        QFETCH(bool, visibleOnly);
        QFETCH(bool, skipFloating);
        QFETCH(QString, expected);
        // Looking up a name without an entry gives null, which is how a row says that no window is
        // to be found.
        QHash<QString, WindowBase *> windows;
        windows["d1"] = newData(true);
        windows["d2"] = newData(false);
        windows["p"] = newPlot(true);
        // The test owns these two windows, not the application, so it can delete them directly
        // while the registry still has entries for them.
        auto history = std::make_unique<WindowBase>(nullptr, HistoryType);
        auto palette = std::make_unique<WindowBase>(nullptr, ColumnFormatType);
        app()->addNewWindow(history.get(), true);
        app()->addNewWindow(palette.get(), true);
        windows["h"] = history.get();
        // The palette can be reached by this call, although the searches by order pass over it.
        QCOMPARE(app()->getSingleWindow(ColumnFormatType), palette.get());
        QCOMPARE(app()->findNthFrontWindowOfType(n, MPWinType(type), visibleOnly, skipFloating),
                 windows.value(expected));
        history.reset();
        palette.reset();
        // Deleted windows read as null and every walk passes over them.
        QCOMPARE(app()->findFrontWindowOfType(AnyWindowType, false, false), windows["p"]);
        QVERIFY(!app()->getSingleWindow(ColumnFormatType));
        // Removes the entries that became null. Until then they stay in the list, and the searches
        // have to step over them.
        app()->checkWindowOrderLists();
        for (const QPointer<QWidget> &entry : app()->getWindowOrderList())
            QVERIFY(entry);
    }

    void archivedDataWindowsAreNoAnswerOfDataSearches()
    {
        DataWindow *back = newData();
        PlotWindow *plot = newPlot();
        DataWindow *front = newData();
        front->setArchived(true);
        QCOMPARE(app()->findFrontWindowOfType(DataWindowType, false, false), back);
        // Archiving hides a data window from searches for data windows, but a search for any type
        // still finds it. This is why the plot is number 0 for findNthPlotOrData and number 1 for
        // the search over all types.
        QCOMPARE(app()->findFrontWindowOfType(AnyWindowType, false, false), front);
        QCOMPARE(app()->findNthPlotOrData(0, false), plot);
        QCOMPARE(app()->findNthPlotOrData(1, false), back);
        QVERIFY(!app()->findNthPlotOrData(2, false));
        QCOMPARE(app()->findNthFrontWindowOfType(1, AnyWindowType, false, false), plot);
        QVERIFY(app()->isArchivedDataWindow(front));
        QVERIFY(!app()->isArchivedDataWindow(back));
        QVERIFY(!app()->isArchivedDataWindow(plot));
    }

    void closingLeavesEveryListAndIdsAreNotReused()
    {
        DataWindow *d = newData();
        PlotWindow *p = newPlot();
        // The ids are read before closing, because after the flush d and p point to deleted
        // windows. Further down the two pointers are only compared, not followed.
        const int dataId = d->getWindowId();
        const int plotId = p->getWindowId();
        const int dataCount = DataWindow::m_dataWinCount;
        QVERIFY(d->close());
        QVERIFY(p->close());
        flushDeletes();
        QCOMPARE(DataWindow::m_dataWinCount, dataCount - 1);
        QVERIFY(!app()->getDataWindowFromId(dataId));
        QVERIFY(!app()->plotWindowFromIdIsValid(plotId));
        QVERIFY(app()->getDataWindowOrderList().isEmpty());
        QVERIFY(app()->getPlotWindowOrderList().isEmpty());
        for (const QPointer<QWidget> &entry : app()->getWindowOrderList())
            QVERIFY(entry && entry != d && entry != p);
        // The numbering goes on from the last id given out although that window is gone, so an old
        // id cannot come to mean a new window.
        QCOMPARE(newData()->getWindowId(), dataId + 1);
        QCOMPARE(newPlot()->getWindowId(), plotId + 1);
        // A second removal of the same id does nothing.
        app()->removeDataWindowFromAllLists(dataId);
        // The window made just above remains: a stale id must not take out a different entry.
        QCOMPARE(app()->getDataWindowList().size(), 1);
    }

    void queriesOfNothing()
    {
        QVERIFY(!app()->findFrontWindowOfType(DataWindowType, false, false));
        QVERIFY(!app()->findNthPlotOrData(0, false));
        // The casts choose between the two overloads; a bare null pointer would fit both.
        QCOMPARE(app()->getWindowType(static_cast<QWidget *>(nullptr)), NoWindowType);
        QCOMPARE(app()->getWindowType(static_cast<WindowBase *>(nullptr)), NoWindowType);
        QCOMPARE(app()->getWindowPosition(nullptr), QPoint(-1, -1));
        QVERIFY(!app()->isWindowVisible(nullptr));
        QCOMPARE(app()->getIdFromDataWindow(nullptr), -1);
        QCOMPARE(app()->getIdFromPlotWindow(nullptr), -1);
        QCOMPARE(app()->getNextDataWindowId(99, true), -1);
        QCOMPARE(app()->getNextPlotWindowID(99, true), -1);
        QCOMPARE(app()->getActivePlotWindowId(), -1);
        QCOMPARE(app()->getDisposePlot(-1), -1);
        QVERIFY(!app()->getPlotWindowFromEndPosition(0));
        QCOMPARE(app()->getPlotPositionFromLayoutList(1), -1);
        QVERIFY(!app()->isWindowChanged(nullptr));
        // The plot script window is still registered at this point, and it does not count as an
        // open document.
        QVERIFY(!app()->areAnyDocsOpen());
        QVERIFY(!app()->isAttachedScriptPlot(nullptr));
    }

    void layoutPositionsCountFromTheNewestPlot()
    {
        PlotWindow *p1 = newPlot();
        PlotWindow *p2 = newPlot();
        PlotWindow *p3 = newPlot();
        // Stacking order does not matter, only creation order.
        app()->receiveWindowActivation(p1);
        QCOMPARE(app()->getPlotWindowListCount(), 3);
        // Position 0 is the plot made last, so with three plots the oldest has position 2, even
        // though it has just been activated.
        QCOMPARE(app()->getPlotPositionFromLayoutList(p3->getWindowId()), 0);
        QCOMPARE(app()->getPlotPositionFromLayoutList(p1->getWindowId()), 2);
        QCOMPARE(app()->getPlotWindowFromEndPosition(0), p3);
        QCOMPARE(app()->getPlotWindowFromEndPosition(2), p1);
        QVERIFY(!app()->getPlotWindowFromEndPosition(3));
        QVERIFY(!app()->getPlotWindowFromEndPosition(-1));
        QVERIFY(p2->close());
        flushDeletes();
        // Positions are not stable: closing p2 moves p1 from 2 to 1, whereas its id stays the
        // same.
        QCOMPARE(app()->getPlotPositionFromLayoutList(p1->getWindowId()), 1);
        QCOMPARE(app()->getPlotWindowFromEndPosition(1), p1);
    }

    void nextWindowBehind()
    {
        DataWindow *d1 = newData(true);
        DataWindow *d2 = newData(false);
        DataWindow *d3 = newData(true);
        // The second argument says whether hidden windows count. Behind d3 that gives the hidden
        // d2 when true and the visible d1 when false.
        QCOMPARE(app()->getNextDataWindowId(d3, true), d2->getWindowId());
        QCOMPARE(app()->getNextDataWindowId(d3->getWindowId(), false), d1->getWindowId());
        // Nothing lies behind the rearmost window, and -1 says so; the search does not wrap round
        // to the front.
        QCOMPARE(app()->getNextDataWindowId(d1, true), -1);
        d2->setArchived(true);
        // An archived window is passed over even when hidden windows count.
        QCOMPARE(app()->getNextDataWindowId(d3, true), d1->getWindowId());
        PlotWindow *p1 = newPlot(false);
        PlotWindow *p2 = newPlot(true);
        QCOMPARE(app()->getNextPlotWindowID(p2, true), p1->getWindowId());
        QCOMPARE(app()->getNextPlotWindowID(p2->getWindowId(), false), -1);
    }

    void activePlotIsTheFrontMostMarkedOne()
    {
        PlotWindow *p1 = newPlot();
        PlotWindow *p2 = newPlot();
        // An unmarked plot in front of the other two, which the search for the active plot must
        // skip.
        newPlot();
        p1->setActivePlot(true);
        QCOMPARE(app()->getActivePlotWindowId(), p1->getWindowId());
        p2->setActivePlot(true);
        QCOMPARE(app()->getActivePlotWindowId(), p2->getWindowId());
        // Both plots are still marked, as marking one does not unmark the other. Stacking alone
        // decides, so activating p1 changes the answer.
        app()->receiveWindowActivation(p1);
        QCOMPARE(app()->getActivePlotWindowId(), p1->getWindowId());
    }

    void dataWindowCopies()
    {
        DataWindow *source = newData();
        source->setArchived(true);
        DataWindow *copy = app()->cloneDataWindow(source, false, true);
        QVERIFY(copy);
        QCOMPARE(copy->getWindowId(), source->getWindowId() + 1);
        QCOMPARE(copy->getColumnCount(), source->getColumnCount());
        // The archived state is carried over from the source together with its size.
        QVERIFY(copy->isArchived());
        QCOMPARE(app()->getDataWindowFromId(copy->getWindowId()), copy);

        ScriptedAnswers answers;
        const int count = DataWindow::m_dataWinCount;
        // The limit is simulated by raising the counter instead of opening that many windows. The
        // real count goes back right after the call, so windows closed later bring it down
        // correctly.
        DataWindow::m_dataWinCount = 200;
        QVERIFY(!app()->cloneDataWindow(source, false, true));
        DataWindow::m_dataWinCount = count;
        QCOMPARE(answers.texts, QStringList{QStringLiteral("Sorry, too many data windows.")});
    }

    void plotLimitOffersTheOldestDisposablePlot_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("created");
        QTest::addColumn<bool>("disposed");
        // The texts of boxes that come after the question about the plot, in order.
        QTest::addColumn<QStringList>("followingTexts");
        QTest::newRow("discard") << int(QMessageBox::Discard) << true << true << QStringList();
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false << QStringList();
        // The plot is saved to the file named in its dialog, then closed.
        QTest::newRow("save") << int(QMessageBox::Save) << true << true << QStringList();
        // The file takes no byte: the plot stays and the limit holds.
        QTest::newRow("save fails")
            << int(QMessageBox::Save) << false << false
            << QStringList{QStringLiteral("Warning, an error occurred while attempting to save the file: "
                                          "\"limit.qpc\""),
                           QStringLiteral("Sorry, too many plot windows.")};
    }

    void plotLimitOffersTheOldestDisposablePlot()
    {
        QFETCH(int, answer);
        QFETCH(bool, created);
        QFETCH(bool, disposed);
        QFETCH(QStringList, followingTexts);
        QVector<PlotWindow *> plots;
        fillToThePlotLimit(plots);
        // The oldest plot is live and the second is the script's template, so the third is the
        // oldest one that may go.
        QPointer<PlotWindow> third = plots.at(2);
        QCOMPARE(app()->getDisposePlot(-1), third->getWindowId());
        // Built now, because the text contains the plot's name and the plot may be gone after the
        // call.
        const QString question = limitQuestion(third);

        // The plot to dispose of has changes of its own to keep.
        third->setWindowChanged(true);
        installPlotFiles();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("limit.qpc"));
        setSaveFileDialogHook([path](const QString &, const QString &, QString &) { return path; });
        // Saving without a new plot as the result describes the failing row alone, so just that
        // row gets a device that fails.
        if (!created && answer == int(QMessageBox::Save))
            AtomicSave::setDeviceHook([](QIODevice *file) { return new FailingDevice(file, 100); });
        ScriptedAnswers answers({QMessageBox::StandardButton(answer)});
        PlotWindow *window = newPlotReporting();
        // Both hooks are removed before the checks, so a failed comparison cannot leave them in
        // force for the next test.
        setSaveFileDialogHook(nullptr);
        AtomicSave::setDeviceHook(nullptr);
        flushDeletes();
        QCOMPARE(window != nullptr, created);
        QCOMPARE(third.isNull(), disposed);
        QCOMPARE(answers.texts, QStringList{question} + followingTexts);
        // Holds for each row: either one plot went and one came, or neither happened.
        QCOMPARE(PlotWindow::m_plotWinCount, 50);
        QCOMPARE(QFileInfo::exists(path), answer == int(QMessageBox::Save) && created);
        if (!third.isNull())
            QVERIFY(third->isWindowChanged());
    }

    void automaticDisposalAsksNothing()
    {
        QVector<PlotWindow *> plots;
        fillToThePlotLimit(plots);
        // A changed plot would normally cause a question. With the offer turned off it is disposed
        // of with its changes, and no box appears.
        plots.at(2)->setWindowChanged(true);
        QPointer<PlotWindow> third = plots.at(2);
        app()->setOfferCloseAtPlotLimit(false);
        ScriptedAnswers answers;
        PlotWindow *window = newPlotReporting();
        app()->setOfferCloseAtPlotLimit(true);
        flushDeletes();
        QVERIFY(window);
        QVERIFY(third.isNull());
        QVERIFY(answers.texts.isEmpty());
    }

    void onlyTheFrontMostMarkedPlotIsLive()
    {
        QVector<PlotWindow *> plots;
        fillToThePlotLimit(plots);
        for (PlotWindow *plot : plots)
            plot->setActivePlot(true);
        // All fifty are marked, but only the front one, the last in the vector, counts as live.
        // The oldest therefore loses its protection and is offered first.
        QCOMPARE(app()->getDisposePlot(-1), plots.at(0)->getWindowId());
        // The argument names a plot to leave out. With the oldest excluded the answer jumps to the
        // third, as the second is still the script's template.
        QCOMPARE(app()->getDisposePlot(plots.at(0)->getWindowId()), plots.at(2)->getWindowId());
    }

    void withNothingToDisposeOfTheLimitIsReported()
    {
        PlotWindow *live = newPlot();
        PlotWindow *script = newPlot();
        live->setActivePlot(true);
        app()->getPlotScriptWindow()->setAttachedPlotId(script->getWindowId());
        // One plot is live and the other is the template, so there is none to offer.
        QCOMPARE(app()->getDisposePlot(-1), -1);
        const int count = PlotWindow::m_plotWinCount;
        PlotWindow::m_plotWinCount = 50;
        ScriptedAnswers answers;
        PlotWindow *window = newPlotReporting();
        // Set back before the checks, since the cleanup expects the count to fall to zero when the
        // two real plots close.
        PlotWindow::m_plotWinCount = count;
        QVERIFY(!window);
        QCOMPARE(answers.texts, QStringList{QStringLiteral("Sorry, too many plot windows.")});
        QCOMPARE(app()->getPlotWindowList(), entries({live, script}));
    }

    // A copy at the limit asks before it disposes of a plot, as a new plot does.
    void plotCopyAtTheLimitAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("created");
        QTest::newRow("cancel keeps every plot") << int(QMessageBox::Cancel) << false;
        QTest::newRow("discard makes room") << int(QMessageBox::Discard) << true;
    }

    void plotCopyAtTheLimitAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, created);
        QVector<PlotWindow *> plots;
        fillToThePlotLimit(plots);
        QPointer<PlotWindow> third = plots.at(2);
        third->setWindowChanged(true);
        const QString question = limitQuestion(third);
        // The source is the newest plot, so it is not itself the candidate for disposal here.
        PlotWindow *source = plots.last();
        ScriptedAnswers answers({QMessageBox::StandardButton(answer)});
        PlotWindow *copy = app()->clonePlotWindow(source, false, true);
        flushDeletes();
        QCOMPARE(answers.texts, QStringList{question});
        QCOMPARE(copy != nullptr, created);
        // The third plot goes exactly when the copy is made; Cancel leaves both sides as they
        // were.
        QCOMPARE(third.isNull(), created);
        if (copy) {
            QVERIFY(copy->getWindowId() > source->getWindowId());
            QCOMPARE(app()->getPlotWindowList().last(), QPointer<QWidget>(copy));
        }
    }

    void plotCopyNeverDisposesOfItsSource()
    {
        QVector<PlotWindow *> plots;
        fillToThePlotLimit(plots);
        // Detaching the template and unmarking the oldest plot leaves both open to disposal. The
        // oldest would be the natural choice, but it is the source of the copy, so the second has
        // to be offered instead.
        app()->getPlotScriptWindow()->setAttachedPlotId(-1);
        plots.at(0)->setActivePlot(false);
        QPointer<PlotWindow> source = plots.at(0);
        QPointer<PlotWindow> second = plots.at(1);
        const QString question = limitQuestion(second);
        ScriptedAnswers answers({QMessageBox::Discard});
        QVERIFY(app()->clonePlotWindow(source, false, true));
        flushDeletes();
        QVERIFY(source);
        QVERIFY(second.isNull());
        QCOMPARE(answers.texts, QStringList{question});
    }

    void plotCopyWithoutSource()
    {
        ScriptedAnswers answers;
        QVERIFY(!app()->clonePlotWindow(nullptr, false, true));
        QVector<PlotWindow *> plots;
        fillToThePlotLimit(plots);
        // Without a source the limit is reported and no plot is offered for disposal. Below the
        // limit, as in the first call, the failure is silent.
        QVERIFY(!app()->clonePlotWindow(nullptr, false, true));
        QCOMPARE(answers.texts, QStringList{QStringLiteral("Sorry, too many plot windows.")});
        QCOMPARE(PlotWindow::m_plotWinCount, 50);
    }

    void closeAllDataWindows_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("questions");
        QTest::newRow("nothing modified, no question") << false << int(QMessageBox::Cancel) << true << 0;
        QTest::newRow("modified, cancel") << true << int(QMessageBox::Cancel) << false << 1;
        QTest::newRow("modified, discard") << true << int(QMessageBox::Discard) << true << 1;
        // The window asks again; its save is cancelled in the file dialog,
        // silently, and the changed window stays.
        QTest::newRow("modified, save") << true << int(QMessageBox::Save) << false << 2;
    }

    void closeAllDataWindows()
    {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(int, questions);
        newData();
        // Stands in front of the plain window made before it. Closing works from the front, so a
        // refusal here leaves the plain one open too, and all three windows remain.
        DataWindow *changed = newData();
        DataWindow *archived = newData();
        archived->setArchived(true);
        changed->setWindowChanged(modified);
        QCOMPARE(app()->checkForModifiedDataWindows(), modified);
        // The script holds one answer, for the question about all windows. If the window then asks
        // for itself, that second box is answered with Ok.
        ScriptedAnswers answers({QMessageBox::StandardButton(answer)});
        setSaveFileDialogHook([](const QString &, const QString &, QString &) { return QString(); });
        QCOMPARE(app()->doCloseAllDataWindows(), closed);
        setSaveFileDialogHook(nullptr);
        flushDeletes();
        QCOMPARE(answers.texts.size(), questions);
        if (questions)
            QCOMPARE(answers.texts.first(), QStringLiteral("Some of the data windows you are about to close have "
                                                           "been modified. Do you want to save any of these?"));
        // Archived data windows stay, and are no open documents.
        if (closed)
            QCOMPARE(app()->getDataWindowList(), entries({archived}));
        else
            QCOMPARE(app()->getDataWindowList().size(), 3);
        // After a successful close the archived window is still registered, yet it does not count
        // as open.
        QCOMPARE(app()->areAnyDocsOpen(), !closed);
    }

    void aRefusedCloseStopsTheWalk()
    {
        DataWindow *back = newData();
        auto *refusing = new RefusingDataWindow;
        app()->addNewWindow(refusing, false);
        // The walk starts at the front: this window closes, the refusing one behind it stops the
        // walk, and the rearmost is not reached.
        QPointer<DataWindow> front = newData();
        QVERIFY(!app()->closeAllDataWindows(MP::DiscardChanges));
        flushDeletes();
        QVERIFY(front.isNull());
        QCOMPARE(app()->getDataWindowList(), entries({back, refusing}));
        // The option given to the bulk close was meant for that close alone and is back at its
        // default after the refusal.
        QCOMPARE(refusing->getCloseSaveOption(), MP::AskSave);
    }

    void closeAllPlotsKeepsTheScriptTemplate()
    {
        newPlot();
        PlotWindow *changed = newPlot();
        PlotWindow *script = newPlot();
        // Marked as changed on purpose: the check for modified plots must come out false until
        // another plot changes too.
        script->setWindowChanged(true);
        app()->getPlotScriptWindow()->setAttachedPlotId(script->getWindowId());
        QVERIFY(app()->isAttachedScriptPlot(script));
        QCOMPARE(app()->getScriptPlotId(), script->getWindowId());
        // The template's changes do not count.
        QVERIFY(!app()->checkForModifiedPlotWindows());
        changed->setWindowChanged(true);
        QVERIFY(app()->checkForModifiedPlotWindows());
        ScriptedAnswers answers({QMessageBox::Discard});
        QVERIFY(app()->doCloseAllPlotWindows());
        flushDeletes();
        QCOMPARE(answers.texts, QStringList{QStringLiteral("Some of the plot windows you are about to close have "
                                                           "been modified. Do you want to save any of these?")});
        QCOMPARE(app()->getPlotWindowList(), entries({script}));
        QVERIFY(!app()->areAnyDocsOpen());
    }

    void closeAllVisibleWindowsPassesOverHiddenOnes()
    {
        QPointer<DataWindow> shown = newData(true);
        QPointer<DataWindow> hidden = newData(false);
        QPointer<PlotWindow> plot = newPlot(true);
        // Works on data and plot windows alike and goes by visibility, so the hidden data window
        // survives.
        app()->doCloseAllVisibleWindows();
        flushDeletes();
        QVERIFY(shown.isNull());
        QVERIFY(plot.isNull());
        QVERIFY(hidden);
    }

private:
    // Fifty plots; the oldest is the live plot and the second the plot script's template.
    void fillToThePlotLimit(QVector<PlotWindow *> &plots)
    {
        for (int i = 0; i < 50; ++i)
            plots.append(newPlot());
        // Reaching the limit is still allowed; it is the next plot that brings up the question or
        // the message.
        QCOMPARE(PlotWindow::m_plotWinCount, 50);
        plots.at(0)->setActivePlot(true);
        app()->getPlotScriptWindow()->setAttachedPlotId(plots.at(1)->getWindowId());
    }

    // Call this while the plot still exists, since the text quotes its name.
    QString limitQuestion(const PlotWindow *plot) const
    {
        return QStringLiteral("Sorry, you cannot create any more plot windows. Do you want to save plot \"%1\" "
                              "before continuing?")
            .arg(plot->getWindowName());
    }

    PlotWindow *newPlotReporting()
    {
        // At the limit the result may be null, namely when the user cancels, the save fails or no
        // plot can be disposed of.
        return app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 2, false, true);
    }
};

MP_TEST_MAIN(tst_WindowRegistry)
#include "tst_windowregistry.moc"
