// Closing a data window that plots show: every such plot first gets hidden,
// archived copies of its data windows and names them in its selection; other
// plots, copies and refused closes archive nothing.

#include "data/grid/DataTable.h"
#include "data/grid/DataTableModel.h"
#include "data/window/DataWindow.h"
#include "plot/windows/GalleryPlot.h"
#include "plot/canvas/PlotSelection.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"
#include "ShiftHeld.h"

#include <QAction>
#include <QMessageBox>
#include <QTableView>
#include <QPointer>
#include <QLayout>
#include <QStatusBar>

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A shown window whose column c holds row r as 10 * c + r in rows 0 to 4,
// with a name of its own for column 1.
DataWindow *dataWindow(double offset)
{
    DataWindow *window = app()->createNewDataWindow(3, 10, true, false);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 5; ++r)
            window->buildCellDataChange(r, c, offset + 10 * c + r, true);
    }
    window->buildColumnNameChange(1, QStringLiteral("Yield"));
    return window;
}

PlotWindow *plotWindow()
{
    return app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 1, true, false);
}

// Appends a group of columns 0 and 1, rows 0 to 4, taken from the window.
void addGroup(PlotWindow *plot, const DataWindow *data)
{
    PlotSelection &s = plot->getPlotSelection();
    const int g = s.m_numGroups++;
    s.m_dataWindowId[g] = s.m_winRef[g] = data->getWindowId();
    s.m_numColumns[g] = 2;
    s.m_columns[g][0] = 0;
    s.m_columns[g][1] = 1;
    s.m_startRow[g] = 0;
    s.m_endRow[g] = 4;
}

QVector<int> groupWindows(const PlotWindow *plot)
{
    QVector<int> ids;
    const PlotSelection &s = plot->getPlotSelection();
    for (int g = 0; g < s.m_numGroups; ++g)
        ids.append(s.m_dataWindowId[g]);
    return ids;
}

// Every group names the same window in both of its id fields.
bool winRefsMatch(const PlotWindow *plot)
{
    const PlotSelection &s = plot->getPlotSelection();
    for (int g = 0; g < s.m_numGroups; ++g) {
        if (s.m_winRef[g] != s.m_dataWindowId[g])
            return false;
    }
    return true;
}

// The values, names and counts that the copy must hold, as written above.
QString sameData(const DataWindow *copy, double offset)
{
    if (copy->getColumnCount() != 3 || copy->getRowCount() != 10)
        return QStringLiteral("shape");
    if (copy->getColumnName(1) != QLatin1String("Yield") || copy->getColumnName(2) != QLatin1String("C"))
        return QStringLiteral("names");
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 10; ++r) {
            const bool filled = copy->getColumn(c)->isFilledNotMasked(r);
            if (filled != (r < 5))
                return QStringLiteral("fill of %1,%2").arg(r).arg(c);
            if (filled && copy->getColumn(c)->getDataValue(r) != offset + 10 * c + r)
                return QStringLiteral("value of %1,%2").arg(r).arg(c);
        }
    }
    return QString();
}
} // namespace

class tst_DWinArchive : public QObject
{
    Q_OBJECT

    QMessageBox::StandardButton answer = QMessageBox::Discard;
    int questions = 0;

private slots:
    void init()
    {
        questions = 0;
        answer = QMessageBox::Discard;
        app()->setHidePlotOnArchive(false);
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            if (box.standardButtons() & QMessageBox::Discard) {
                ++questions;
                return int(answer);
            }
            return int(QMessageBox::Ok);
        });
    }

    void cleanup()
    {
        MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Discard); });
        app()->closeAllPlotWindows(MP::DiscardChanges);
        app()->closeAllDataWindows(MP::DiscardChanges);
        flushDeletes();
        MPApplication::setMessageBoxHook(nullptr);
        app()->setHidePlotOnArchive(false);
    }

    void everyPlotOfTheWindowIsArchived()
    {
        QPointer<DataWindow> closing = dataWindow(0);
        QPointer<DataWindow> other = dataWindow(1000);
        const int closingId = closing->getWindowId();
        const int otherId = other->getWindowId();
        // Two groups on the closing window; a plot of both windows; a plot of the other only.
        PlotWindow *twice = plotWindow();
        addGroup(twice, closing);
        addGroup(twice, closing);
        PlotWindow *both = plotWindow();
        addGroup(both, closing);
        addGroup(both, other);
        PlotWindow *untouched = plotWindow();
        addGroup(untouched, other);
        // Only one plot is the live one; the others must be archived all the same.
        both->setActivePlot(true);
        app()->setActiveWindow(untouched);

        QVERIFY(closing->isWindowChanged());
        QVERIFY(closing->closeWindow(MP::AskSave));
        flushDeletes();
        QCOMPARE(questions, 1);
        QVERIFY(closing.isNull());
        QVERIFY(app()->getDataWindowFromId(closingId) == nullptr);

        // Both groups of the first plot share one copy of the closed window.
        QVERIFY(twice->hasArchivedData());
        const QVector<int> twiceIds = groupWindows(twice);
        QCOMPARE(twiceIds.size(), 2);
        QCOMPARE(twiceIds[0], twiceIds[1]);
        QCOMPARE(twice->getArchiveDataList(), QVector<int>{twiceIds[0]});
        // The second plot has a copy of each of its windows, in group order.
        QVERIFY(both->hasArchivedData());
        const QVector<int> bothIds = groupWindows(both);
        QCOMPARE(both->getArchiveDataList(), bothIds);
        QVERIFY(!bothIds.contains(closingId) && !bothIds.contains(otherId));
        QVERIFY(bothIds[0] != twiceIds[0]);
        QVERIFY(winRefsMatch(twice) && winRefsMatch(both));
        QVERIFY(!both->isActivePlot());
        QVERIFY(both->isGenFitTablePrivate());

        const struct {
            int id;
            double offset;
        } copies[] = {{twiceIds[0], 0}, {bothIds[0], 0}, {bothIds[1], 1000}};
        for (const auto &expected : copies) {
            DataWindow *copy = app()->getDataWindowFromId(expected.id);
            QVERIFY(copy);
            QVERIFY(copy->isArchived());
            QVERIFY(!copy->isVisible());
            QVERIFY(copy->getWindowName().contains(QLatin1Char('@')));
            QCOMPARE(sameData(copy, expected.offset), QString());
        }
        // The live copy of the other window stays as it was, and so does the
        // plot that did not use the closed window.
        QVERIFY(other && !other->isArchived() && other->isVisible());
        QVERIFY(!untouched->hasArchivedData());
        QCOMPARE(groupWindows(untouched), QVector<int>{otherId});
        QVERIFY(twice->isVisible() && both->isVisible());
    }

    void hideOldPlotsPreferenceHidesTheArchivedPlot_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::newRow("preference on") << true;
        QTest::newRow("preference off") << false;
    }

    void hideOldPlotsPreferenceHidesTheArchivedPlot()
    {
        QFETCH(bool, hide);
        app()->setHidePlotOnArchive(hide);
        QPointer<DataWindow> data = dataWindow(0);
        PlotWindow *plot = plotWindow();
        addGroup(plot, data);
        PlotWindow *bystander = plotWindow();
        QVERIFY(data->doClose(true));
        flushDeletes();
        QVERIFY(plot->hasArchivedData());
        QCOMPARE(plot->isVisible(), !hide);
        QVERIFY(bystander->isVisible());
    }

    void closingAnArchivedCopyArchivesNothing()
    {
        QPointer<DataWindow> data = dataWindow(0);
        PlotWindow *plot = plotWindow();
        addGroup(plot, data);
        QVERIFY(data->doClose(true));
        flushDeletes();
        const int copyId = plot->getArchiveDataList().value(0, -1);
        QPointer<DataWindow> copy = app()->getDataWindowFromId(copyId);
        QVERIFY(copy);
        const int nextId = DataWindow::m_nextRefNum;
        const int count = DataWindow::m_dataWinCount;
        QVERIFY(copy->doClose(true));
        flushDeletes();
        QVERIFY(copy.isNull());
        QCOMPARE(DataWindow::m_nextRefNum, nextId);
        QCOMPARE(DataWindow::m_dataWinCount, count - 1);
        QCOMPARE(plot->getArchiveDataList(), QVector<int>{copyId});
        QCOMPARE(groupWindows(plot), QVector<int>{copyId});
    }

    void cancelledCloseArchivesNothing()
    {
        answer = QMessageBox::Cancel;
        QPointer<DataWindow> data = dataWindow(0);
        const int id = data->getWindowId();
        PlotWindow *plot = plotWindow();
        addGroup(plot, data);
        plot->setActivePlot(true);
        const int nextId = DataWindow::m_nextRefNum;
        QVERIFY(!data->closeWindow(MP::AskSave));
        flushDeletes();
        QCOMPARE(questions, 1);
        QVERIFY(data);
        QCOMPARE(DataWindow::m_nextRefNum, nextId);
        QVERIFY(!plot->hasArchivedData());
        QCOMPARE(groupWindows(plot), QVector<int>{id});
        QVERIFY(plot->isActivePlot());
    }

    // Closing with Shift held skips the save question, not the plots' data.
    void closeWithoutTheQuestionStillArchives()
    {
        QPointer<DataWindow> data = dataWindow(0);
        PlotWindow *plot = plotWindow();
        addGroup(plot, data);
        QVERIFY(QTest::qWaitForWindowExposed(data));
        bool closed = false;
        if (!closeWithShiftHeld(data, closed))
            QSKIP("This platform plugin does not report a held Shift key.");
        QVERIFY(closed);
        flushDeletes();
        QCOMPARE(questions, 0);
        QVERIFY(data.isNull());
        QVERIFY(plot->hasArchivedData());
        const DataWindow *copy = app()->getDataWindowFromId(groupWindows(plot).value(0));
        QVERIFY(copy);
        QCOMPARE(sameData(copy, 0), QString());
    }

    // With the grid focused, Update Plot is offered when the front plot shows this window.
    void updatePlotFollowsTheFrontPlotsSelection()
    {
        DataWindow *data = dataWindow(0);
        PlotWindow *plot = plotWindow();
        addGroup(plot, data);
        QApplication::setActiveWindow(data);
        app()->setActiveWindow(data);
        QVERIFY(QTest::qWaitForWindowActive(data));
        data->getTableView()->setFocus();
        QTRY_VERIFY(data->getTableView()->hasFocus());
        QAction *update = app()->getMenuItemAction(MenuActionIds::UpdatePlot);
        QVERIFY(update);
        update->setEnabled(false);
        data->adjustMenuState();
        QVERIFY(update->isEnabled());
        plot->getPlotSelection().clear();
        data->adjustMenuState();
        QVERIFY(!update->isEnabled());
    }

    void closingThePlotClosesItsCopies()
    {
        QPointer<DataWindow> data = dataWindow(0);
        QPointer<PlotWindow> plot = plotWindow();
        addGroup(plot, data);
        QVERIFY(data->doClose(true));
        flushDeletes();
        QPointer<DataWindow> copy = app()->getDataWindowFromId(plot->getArchiveDataList().value(0, -1));
        QVERIFY(copy);
        QVERIFY(plot->closeWindow(MP::DiscardChanges));
        flushDeletes();
        QVERIFY(plot.isNull());
        QVERIFY(copy.isNull());
    }

    void aPlotArchivedOnceKeepsItsCopies()
    {
        QPointer<DataWindow> data = dataWindow(0);
        PlotWindow *plot = plotWindow();
        addGroup(plot, data);
        QVERIFY(!archivePlot(plot));
        const QVector<int> first = plot->getArchiveDataList();
        QCOMPARE(first.size(), 1);
        plot->setActivePlot(true);
        QVERIFY(!archivePlot(plot));
        QCOMPARE(plot->getArchiveDataList(), first);
        QCOMPARE(groupWindows(plot), first);
        QVERIFY(!plot->isActivePlot());
        // The live window is still the user's, unchanged by the archiving.
        QVERIFY(data && !data->isArchived());
    }

    // The hidden copy makes its grid only when shown or asked, and then
    // holds what a copy made shown holds: the source's sizes, current cell,
    // selection and header state. Making it is no edit of the copy.
    void aHiddenCopyMakesItsGridOnDemand_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("asked") << false;
        QTest::newRow("shown") << true;
    }

    void aHiddenCopyMakesItsGridOnDemand()
    {
        QFETCH(bool, shown);
        QPointer<DataWindow> data = dataWindow(0);
        DataTable *source = data->getDataTable();
        source->setRowHeight(3, 41);
        source->setColumnWidth(2, 133);
        source->headerStateChanged(!data->getTableModel()->getHeaderIsExpanded());
        data->setSelectionRangeCmd(DataTableCellRange(1, 0, 4, 1), DataTableCell(2, 1), true);
        DataWindow *made = app()->cloneDataWindow(data, true, false);
        QVERIFY(made && !made->isGridDeferred());
        PlotWindow *plot = plotWindow();
        addGroup(plot, data);
        QVERIFY(!archivePlot(plot));
        DataWindow *copy = app()->getDataWindowFromId(plot->getArchiveDataList().value(0, -1));
        QVERIFY(copy && copy->isArchived() && !copy->isVisible());
        QVERIFY(copy->isGridDeferred());
        QCOMPARE(sameData(copy, 0), QString());
        if (shown) {
            copy->show();
            QVERIFY(QTest::qWaitForWindowExposed(copy));
            QVERIFY(copy->getTableView()->isVisible());
        }
        QCOMPARE(copy->getCurrentCell().row, made->getCurrentCell().row);
        QCOMPARE(copy->getCurrentCell().column, made->getCurrentCell().column);
        QVERIFY(!copy->isGridDeferred());
        QVERIFY(copy->getSelectionRange() == made->getSelectionRange());
        QVERIFY(copy->getSelectionRange() == data->getSelectionRange());
        QCOMPARE(copy->getDataTable()->getRowHeight(3), 41);
        QCOMPARE(copy->getDataTable()->getColumnWidth(2), 133);
        QCOMPARE(copy->getDataTable()->getRowHeight(2), made->getDataTable()->getRowHeight(2));
        QCOMPARE(copy->getTableModel()->getHeaderIsExpanded(), made->getTableModel()->getHeaderIsExpanded());
        QCOMPARE(copy->getTableModel()->rowCount(), 10);
        // The grid sits in the window's own layout, under the same menu bar.
        QVERIFY(copy->layout()->indexOf(copy->getDataTable()->parentWidget()) >= 0);
        QCOMPARE(copy->layout()->menuBar() != nullptr, made->layout()->menuBar() != nullptr);
        QCOMPARE(copy->getAnchorCell().row, made->getAnchorCell().row);
        QCOMPARE(copy->getStatusBar()->currentMessage(), made->getStatusBar()->currentMessage());
        QVERIFY(!copy->isWindowChanged());
        QCOMPARE(copy->undoStack()->count(), 0);
    }

    void archiveStopsAtAMissingWindow()
    {
        QPointer<DataWindow> data = dataWindow(0);
        PlotWindow *plot = plotWindow();
        addGroup(plot, data);
        PlotSelection &s = plot->getPlotSelection();
        s.m_dataWindowId[1] = s.m_winRef[1] = 99999;
        s.m_numGroups = 3;
        s.m_dataWindowId[2] = s.m_winRef[2] = data->getWindowId();
        QVERIFY(archivePlot(plot));
        // The group before the missing window has its copy; the one after stays linked.
        const QVector<int> ids = groupWindows(plot);
        QCOMPARE(plot->getArchiveDataList(), QVector<int>{ids[0]});
        QCOMPARE(ids[1], 99999);
        QCOMPARE(ids[2], data->getWindowId());
        QVERIFY(archivePlot(nullptr));
    }
};

MP_TEST_MAIN(tst_DWinArchive)
#include "tst_dwinarchive.moc"
