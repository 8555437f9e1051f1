// The Gallery commands end to end: a data window filled through its build
// operations, the plot selection dialog driven through its widgets, and the
// plot window that results, with its title and legend. Set
// MP_KEEP_DIALOG_PICTURES to a folder to keep the plots and the dialog.

#include "shell/MessageCatcher.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "dialogs/plot/PlotSelectionDialog.h"
#include "plot/windows/GalleryPlot.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <functional>

namespace
{

using Driver = std::function<void(PlotSelectionDialog &)>;

// A failing QVERIFY leaves only this helper: the test is marked as failed but its remaining lines
// still run. Saving does not create the folder, so it has to exist.
void keepPicture(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("MP_KEEP_DIALOG_PICTURES");
    if (!folder.isEmpty())
        QVERIFY(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Runs the real dialog without blocking: the driver works its widgets, and
// the answer is whatever the dialog's own buttons made of it.
struct DialogDriver {
    // Looked up at each run, so a test can put in another driver between two commands and keep the
    // same count of runs.
    Driver drive;
    int runs = 0;
    // The runner that was in place before, given back by the destructor so that a later test does
    // not call into a destroyed driver.
    PlotOptionDialogs::Runner previous;
    DialogDriver()
    {
        // The lambda holds this object's address, so the driver must not be copied or moved while
        // it is installed.
        previous = PlotOptionDialogs::setRunner([this](PlotOptionDialogs::Request &r) {
            // Requests of another kind are neither counted nor answered here; false is returned
            // and the request stays untouched.
            if (r.kind != PlotOptionDialogs::Kind::PlotSelection)
                return false;
            ++runs;
            // The dialog reports its code through this reference. It goes into the request only
            // after the driver has finished.
            int result = 0;
            PlotSelectionDialog dialog(r.plotType, *r.windowIds, *r.selection, *r.settings, result, r.plotAllowed,
                                       r.replotAllowed, r.templateInUse, r.scriptMode, nullptr);
            if (drive)
                drive(dialog);
            r.code = result;
            // The dialog is never executed, so its result stays Rejected until one of its buttons
            // accepts it. A driver that closes nothing therefore counts as a cancel.
            return dialog.result() == QDialog::Accepted;
        });
    }
    ~DialogDriver() { PlotOptionDialogs::setRunner(previous); }
};

// A shown data window of named columns, set through its build steps.
struct LiveSheet {
    DataWindow *window = nullptr;
    explicit LiveSheet(const QStringList &names = {"time", "speed", "height"})
    {
        // One column for each name and 20 rows, the same count the cell loop below runs to.
        window = MPApplication::instance()->createNewDataWindow(int(names.size()), 20, true, false);
        for (int c = 0; c < names.size(); ++c) {
            // The type is set before the cells, since the later columns get fractions.
            window->buildChangeDataType(c, MP::DoubleType, false);
            window->buildSetColumnName(c, names.at(c));
            // Column 0 counts the rows, column 1 is a rising line and the rest fall along a
            // parabola, shifted by their index. Row 15 gives 15, 31 and, in column 2, 30 - 15 + 2
            // = 17.
            for (int r = 0; r < 20; ++r)
                window->buildCellDataChange(r, c, c == 0 ? r : c == 1 ? 2.0 * r + 1 : 30 - r * r / 15.0 + c, true);
        }
    }
    ~LiveSheet()
    {
        if (MPApplication::instance()->getDataWindowFromId(window->getWindowId()))
            window->closeWindow(MP::DiscardChanges);
    }
};

// Returns -1 when no window has this name. Passed on to setCurrentRow, that leaves the list
// without a current row.
int listRowOf(const PlotSelectionDialog &dialog, const QString &name)
{
    for (int i = 0; i < dialog.windowList->count(); ++i)
        if (dialog.windowList->item(i)->text() == name)
            return i;
    return -1;
}

// The table has one row for each column of the data window, so row 0 is "time" in the sheets used
// here. The second index is the role, such as X or Y.
void tick(PlotSelectionDialog &dialog, int row, int column)
{
    dialog.columnList->item(row, column)->setCheckState(Qt::Checked);
}

// X on row 0, Y on row 1, Add and Plot.
void plotFirstTwoColumns(PlotSelectionDialog &dialog)
{
    // No window is picked from the list, so this relies on the dialog opening with the wanted data
    // window as the current one. Add has to come before Plot, because it is Add that turns the
    // ticks into a group.
    tick(dialog, 0, 0);
    tick(dialog, 1, 1);
    dialog.addButton->click();
    dialog.plotButton->click();
}

// Finds the group object of the given class and follows the next links of its members, so the
// texts come in the order of the chain. A missing group gives an empty list.
QStringList legendTexts(const Plot &plot, int groupClass)
{
    QStringList out;
    const int group = plot.findNthObjectOfType(plot.findPlotGroupIndex(), GroupObjectType, groupClass, 1);
    // Order list entries are linked by index, and anything not above 0 ends the walk. Members that
    // are not labels are passed over.
    for (int e = group > 0 ? plot.getGroupIndex(group) : -1; e > 0; e = plot.getOrderList().at(e).next)
        if (const PlotLabel *label = plot.getOrderListLabel(e))
            out << label->getText();
    return out;
}

QString titleText(const Plot &plot)
{
    const int entry = plot.findPlotTitle();
    const PlotLabel *label = entry > 0 ? plot.getOrderListLabel(entry) : nullptr;
    return label ? label->getText() : QStringLiteral("<none>");
}

void closeAllPlots()
{
    MPApplication *app = MPApplication::instance();
    // A copy of the list, so that closing windows cannot disturb the loop. Entries that are gone
    // or are not plot windows fail the cast and are skipped.
    const auto plots = app->getPlotWindowList();
    for (const auto &p : plots)
        if (auto *w = qobject_cast<PlotWindow *>(p.data()))
            w->closeWindow(MP::DiscardChanges);
}

// Activates a window and puts it in front of the application's window order
// (the test application does not follow activation events).
bool bringToFront(QWidget *window)
{
    MPApplication::instance()->moveWindowToFront(window);
    QApplication::setActiveWindow(window);
    // Activation may arrive late, so this waits up to two seconds. The result is false on a
    // timeout, and callers have to check it.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000);
}

PlotWindow *activePlot()
{
    MPApplication *app = MPApplication::instance();
    return app->getPlotWindowFromId(app->getActivePlotWindowId());
}

} // namespace

// Each test runs a Gallery command of the application itself. Where a dialog is expected, a
// DialogDriver works it in place of a user, and the outcome is read from the active plot window.
// The driver and the sheet are locals, so they are gone before cleanup() closes the plots.
class tst_GalleryRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }
    // Runs after every test and every data row, failed ones included, so the next one starts
    // without a plot that could be offered for Replot or be archived.
    void cleanup() { closeAllPlots(); }

    void road_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("legend");
        QTest::addColumn<QStringList>("secondLegend");
        QTest::newRow("line") << 1 << QStringList{"speed", "height"} << QStringList{};
        QTest::newRow("scatter") << 2 << QStringList{"speed", "height"} << QStringList{};
        QTest::newRow("step") << 20 << QStringList{"speed", "height"} << QStringList{};
        // The second Y column gets its own legend here, so "height" moves out of the first one.
        QTest::newRow("double Y") << 7 << QStringList{"speed"} << QStringList{"height"};
    }

    void road()
    {
        QFETCH(int, type);
        QFETCH(QStringList, legend);
        QFETCH(QStringList, secondLegend);
        LiveSheet sheet;
        DialogDriver driver;
        const QString name = sheet.window->getWindowName();
        // Captures the test's locals by reference, which holds because the command runs the driver
        // before this function ends.
        driver.drive = [&](PlotSelectionDialog &dialog) {
            dialog.windowList->setCurrentRow(listRowOf(dialog, name));
            tick(dialog, 0, 0);
            if (type == 7) {
                // Double Y has a box column for each axis: "speed" is ticked in the first Y column
                // and "height" in the second.
                tick(dialog, 1, 1);
                tick(dialog, 2, 2);
            } else {
                const int nameColumn = dialog.rules().family().nameColumn();
                // Both name cells are selected first, so the single tick on row 2 applies to rows
                // 1 and 2 together. The group then holds columns 0, 1 and 2, as checked below.
                dialog.columnList->item(1, nameColumn)->setSelected(true);
                dialog.columnList->item(2, nameColumn)->setSelected(true);
                tick(dialog, 2, 1);
            }
            dialog.addButton->click();
            QCOMPARE(dialog.groupList->topLevelItemCount(), 1);
            keepPicture(dialog, QStringLiteral("selection-dialog-%1").arg(type));
            dialog.plotButton->click();
        };
        MessageCatcher catcher;
        MPApplication *app = MPApplication::instance();
        switch (type) {
        case 1: app->Gallery_Line(); break;
        case 2: app->Gallery_Scatter(); break;
        case 7: app->Gallery_DoubleY(); break;
        default: app->Gallery_Step(); break;
        }
        QCOMPARE(driver.runs, 1);
        // A message would mean that the command refused something; its text is printed with the
        // failure.
        QVERIFY2(catcher.texts.isEmpty(), qPrintable(catcher.texts.join('|')));
        PlotWindow *window = activePlot();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        const Plot &plot = *window->getPlot();
        QCOMPARE(plot.getPlotSettings().plotType, type);
        const PlotSelection &sel = plot.getPlotSelection();
        QCOMPARE(int(sel.m_numGroups), 1);
        QCOMPARE(sel.m_dataWindowId[0], sheet.window->getWindowId());
        QCOMPARE(int(sel.m_numColumns[0]), 3);
        QCOMPARE((QVector<int>{sel.m_columns[0][0], sel.m_columns[0][1], sel.m_columns[0][2]}),
                 (QVector<int>{0, 1, 2}));
        // Only the third column of the group, "height", can be on the second axis, and only for
        // double Y.
        QCOMPARE(sel.isY2(0, 2), type == 7);
        // The title comes from the name of the data window.
        QCOMPARE(titleText(plot), name);
        QCOMPARE(legendTexts(plot, GroupObject::LegendGroup), legend);
        QCOMPARE(legendTexts(plot, GroupObject::SecondLegendGroup), secondLegend);
        keepPicture(*window->getPlot(), QStringLiteral("gallery-%1").arg(type));
    }

    // Double X through the dialog as a user fills it: each group is an X1 or
    // an X2 column and its Y columns, added one by one; the legend names
    // each Y column of each group.
    void doubleXLegend_data()
    {
        QTest::addColumn<QStringList>("groups"); // "X1" or "X2", the X row, then the Y rows
        QTest::addColumn<QStringList>("legend");
        QTest::newRow("one Y each, one X") << QStringList{"X1 0 1", "X2 0 2"} << QStringList{"speed", "height"};
        QTest::newRow("one Y each, two X") << QStringList{"X1 0 2", "X2 1 3"} << QStringList{"height", "depth"};
        // The legend follows the order in which the groups were added, not X1 before X2.
        QTest::newRow("X2 first") << QStringList{"X2 0 3", "X1 1 2"} << QStringList{"depth", "height"};
        QTest::newRow("two Y on X1") << QStringList{"X1 0 1 2", "X2 0 3"} << QStringList{"speed", "height", "depth"};
        QTest::newRow("two Y on X2") << QStringList{"X1 0 1", "X2 1 2 3"} << QStringList{"speed", "height", "depth"};
        // The same column in two groups is named twice; the entries are not merged.
        QTest::newRow("one Y on both") << QStringList{"X1 0 2", "X2 1 2"} << QStringList{"height", "height"};
        QTest::newRow("three groups")
            << QStringList{"X1 0 1", "X2 0 2", "X1 1 3"} << QStringList{"speed", "height", "depth"};
    }

    void doubleXLegend()
    {
        QFETCH(QStringList, groups);
        QFETCH(QStringList, legend);
        LiveSheet sheet({"time", "speed", "height", "depth"});
        DialogDriver driver;
        const QString name = sheet.window->getWindowName();
        driver.drive = [&](PlotSelectionDialog &dialog) {
            dialog.windowList->setCurrentRow(listRowOf(dialog, name));
            const PlotFamily &family = dialog.rules().family();
            for (const QString &group : groups) {
                const QStringList parts = group.split(QLatin1Char(' '));
                // For "X2 1 2 3" the X2 box of row 1 is ticked, and rows 2 and 3 become the Y
                // columns.
                tick(dialog, parts.at(1).toInt(), parts.at(0) == QLatin1String("X2") ? family.x2Column : family.xColumn);
                // Several Y columns: their rows selected, one of them ticked.
                dialog.columnList->clearSelection();
                for (int i = 2; i < parts.size(); ++i)
                    dialog.columnList->item(parts.at(i).toInt(), family.nameColumn())->setSelected(true);
                // Ticking the first of the selected rows sets the Y box for all of them.
                tick(dialog, parts.at(2).toInt(), family.yColumn);
                dialog.addButton->click();
            }
            QCOMPARE(dialog.groupList->topLevelItemCount(), groups.size());
            keepPicture(dialog, QStringLiteral("double-x-dialog-%1").arg(QTest::currentDataTag()));
            dialog.plotButton->click();
        };
        MessageCatcher catcher;
        MPApplication::instance()->Gallery_DoubleX();
        QCOMPARE(driver.runs, 1);
        QVERIFY2(catcher.texts.isEmpty(), qPrintable(catcher.texts.join('|')));
        PlotWindow *window = activePlot();
        QVERIFY(window);
        const Plot &plot = *window->getPlot();
        QCOMPARE(plot.getPlotSettings().plotType, 18);
        const PlotSelection &sel = plot.getPlotSelection();
        QCOMPARE(int(sel.m_numGroups), groups.size());
        for (int g = 0; g < groups.size(); ++g)
            QCOMPARE(sel.isX2(g), groups.at(g).startsWith(QLatin1String("X2")));
        QCOMPARE(legendTexts(plot, GroupObject::LegendGroup), legend);
        keepPicture(*window->getPlot(), QStringLiteral("double-x-%1").arg(QTest::currentDataTag()));
        // Replotted in place with the same groups, the entries are renewed
        // from the same columns.
        QVERIFY(bringToFront(window));
        driver.drive = [&](PlotSelectionDialog &dialog) {
            QVERIFY(dialog.replotButton->isEnabled());
            dialog.replotButton->click();
        };
        MPApplication::instance()->Gallery_DoubleX();
        QCOMPARE(driver.runs, 2);
        // The command must reuse the window and not open a second one.
        QCOMPARE(activePlot(), window);
        QCOMPARE(legendTexts(*window->getPlot(), GroupObject::LegendGroup), legend);
    }

    void textPlot()
    {
        MessageCatcher catcher;
        // No driver and no sheet are set up: the text plot appears without either, and its title
        // is the plain word "Title" instead of a window's name.
        MPApplication::instance()->Gallery_Text();
        PlotWindow *window = activePlot();
        QVERIFY(window);
        QCOMPARE(window->getPlotType(), 16);
        QCOMPARE(titleText(*window->getPlot()), QStringLiteral("Title"));
        QVERIFY(catcher.texts.isEmpty());
        keepPicture(*window->getPlot(), QStringLiteral("gallery-16"));
    }

    void cancelChangesNoPlot()
    {
        LiveSheet sheet;
        DialogDriver driver;
        driver.drive = plotFirstTwoColumns;
        MessageCatcher catcher;
        MPApplication *app = MPApplication::instance();
        app->Gallery_Line();
        PlotWindow *first = activePlot();
        QVERIFY(first);
        // A copy and not a reference, since the comparison needs the state from before the second
        // command.
        const PlotSelection before = first->getPlotSelection();
        const int plots = app->getPlotWindowListCount();
        const int labels = int(first->getPlot()->getOrderList().size());
        driver.drive = [](PlotSelectionDialog &dialog) {
            // Something is changed before the cancel, so the test shows that edits in the dialog
            // are dropped, not just that an untouched dialog does nothing.
            tick(dialog, 2, 1);
            dialog.reject();
        };
        app->Gallery_Line();
        QCOMPARE(driver.runs, 2);
        QCOMPARE(app->getPlotWindowListCount(), plots);
        QCOMPARE(activePlot(), first);
        // The data is archived when another plot takes over. After a cancel the first plot must
        // still be the live one.
        QVERIFY(!first->hasArchivedData());
        QCOMPARE(first->getPlotSelection().m_columns[0][1], before.m_columns[0][1]);
        QCOMPARE(int(first->getPlotSelection().m_numColumns[0]), int(before.m_numColumns[0]));
        QCOMPARE(int(first->getPlot()->getOrderList().size()), labels);
    }

    void noDataWindowOnlyBeeps()
    {
        DialogDriver driver;
        MPApplication *app = MPApplication::instance();
        // The counter runs on through the whole program, so only its difference is compared.
        const int beeps = GetBeepCount();
        const int plots = app->getPlotWindowListCount();
        app->Gallery_Scatter();
        QCOMPARE(GetBeepCount(), beeps + 1);
        // The command stops before it asks for the dialog.
        QCOMPARE(driver.runs, 0);
        QCOMPARE(app->getPlotWindowListCount(), plots);
    }

    // Replot with the plot in front: another type clears the automatic
    // state and builds anew (mode 4), the same type renews in place (mode 3).
    void replotModes_data()
    {
        QTest::addColumn<int>("replotType");
        QTest::addColumn<bool>("zoomKept");
        QTest::addColumn<bool>("placesKept");
        QTest::newRow("same type") << 1 << true << true;
        QTest::newRow("other type") << 2 << false << false;
    }

    void replotModes()
    {
        QFETCH(int, replotType);
        QFETCH(bool, zoomKept);
        QFETCH(bool, placesKept);
        LiveSheet sheet;
        DialogDriver driver;
        driver.drive = plotFirstTwoColumns;
        MessageCatcher catcher;
        MPApplication *app = MPApplication::instance();
        app->Gallery_Line();
        PlotWindow *window = activePlot();
        QVERIFY(window);
        // Set by hand so that the two ways of replotting can be told apart: renewing in place
        // keeps it, building anew resets it.
        window->getPlot()->getPlotSettings().zoomed = true;
        QVERIFY(bringToFront(window));
        driver.drive = [&](PlotSelectionDialog &dialog) {
            QVERIFY(dialog.replotButton->isEnabled());
            dialog.replotButton->click();
        };
        const int plots = app->getPlotWindowListCount();
        replotType == 1 ? app->Gallery_Line() : app->Gallery_Scatter();
        QCOMPARE(app->getPlotWindowListCount(), plots);
        QCOMPARE(window->getPlotType(), replotType);
        QCOMPARE(window->getPlot()->getPlotSettings().zoomed, zoomKept);
        // The test does not set this flag itself. It is expected to be on after the same type is
        // renewed and off after a build with another type.
        QCOMPARE(window->getPlot()->getPlotSettings().labelPositions.xLabelsMoved, placesKept);
        QVERIFY(window->isActivePlot());
    }

    // A new plot archives the plot that was live; the old plot keeps its
    // picture of the data after the live window changes.
    void aNewPlotArchivesTheLiveOne()
    {
        LiveSheet sheet;
        DialogDriver driver;
        driver.drive = plotFirstTwoColumns;
        MessageCatcher catcher;
        MPApplication *app = MPApplication::instance();
        app->Gallery_Line();
        PlotWindow *first = activePlot();
        // With the data window in front, the second command makes a new plot from the live data
        // instead of offering the first plot for Replot.
        QVERIFY(bringToFront(sheet.window));
        app->Gallery_Scatter();
        PlotWindow *second = activePlot();
        QVERIFY(first && second && first != second);
        QVERIFY(first->hasArchivedData());
        QVERIFY(!first->isActivePlot());
        // value(0) gives 0 for an empty list, so a missing copy fails the checks below instead of
        // stopping the program.
        const int copyId = first->getArchiveDataList().value(0);
        // The old plot's selection has been turned over to the hidden copy, while the new plot
        // below reads the live window.
        QCOMPARE(first->getPlotSelection().m_dataWindowId[0], copyId);
        DataWindow *copy = app->getDataWindowFromId(copyId);
        QVERIFY(copy && copy->isArchived() && !copy->isVisible());
        QCOMPARE(second->getPlotSelection().m_dataWindowId[0], sheet.window->getWindowId());
        // An archived plot in front offers only its copies, and only Replot.
        QVERIFY(bringToFront(first));
        QVERIFY(first->isVisible());
        QCOMPARE(app->findFrontWindowOfType(AnyWindowType, true, true), static_cast<WindowBase *>(first));
        QStringList offered;
        // Both start as the opposite of what is expected, so the checks also fail if the driver
        // never ran.
        bool plotEnabled = true, replotEnabled = false;
        driver.drive = [&](PlotSelectionDialog &dialog) {
            for (int i = 0; i < dialog.windowList->count(); ++i)
                offered << dialog.windowList->item(i)->text();
            plotEnabled = dialog.plotButton->isEnabled();
            replotEnabled = dialog.replotButton->isEnabled();
            dialog.reject();
        };
        app->Gallery_Line();
        QCOMPARE(offered, QStringList{copy->getWindowName()});
        QVERIFY(!plotEnabled);
        QVERIFY(replotEnabled);
        // Closing the plot closes its copies.
        first->closeWindow(MP::DiscardChanges);
        // The plot owns its copies: once it is closed, their id no longer finds a window.
        QVERIFY(!app->getDataWindowFromId(copyId));
    }

    void templateNeedsADataPlot()
    {
        MessageCatcher catcher;
        DialogDriver driver;
        MPApplication *app = MPApplication::instance();
        // A plot window does exist, so the refusal that follows is about its kind and not about
        // having no plot at all.
        app->Gallery_Text();
        app->Gallery_Template();
        QCOMPARE(driver.runs, 0);
        QCOMPARE(catcher.texts, QStringList{QStringLiteral("Please create or load a Plot before selecting Template Plot.")});
    }
};

MP_TEST_MAIN(tst_GalleryRoad)
#include "tst_galleryroad.moc"
