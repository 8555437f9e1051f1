// The walk's checks of the memory with every document closed, run by the
// walk itself on real documents of the program.

#include "SoakWalk.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "shell/MPApplication.h"
#include "shell/MenuActionIds.h"
#include "shell/ProgramSettings.h"
#include "shell/WindowLookup.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

class tst_SoakMemory : public QObject
{
    Q_OBJECT

    static MPApplication *app() { return MPApplication::instance(); }

    // The layout windows alive, the program's own and any other.
    static int layoutWindows()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return int(std::count_if(windows.cbegin(), windows.cend(),
                                 [](const QWidget *w) { return qobject_cast<const LayoutWindow *>(w); }));
    }

private slots:
    // Start-up's own timers (the splash, the first data window) go first,
    // as they do before a walk.
    void initTestCase() { QTest::qWait(3000); }

    // A step that saves the layout when a question before replacing it is
    // answered Save keeps a copy of the page as it was saved, to check the
    // file against: the page with its own canvas and tools, and its file in
    // every version, with and without its plots. On a step that closes
    // every document and measures what the program holds, that copy is the
    // walk's and must be gone by then: a page of a few large plots holds
    // more than the check allows the program to grow.
    void pageKeptForASaveOnAQuestionGoesBeforeTheCheck()
    {
        namespace M = MenuActionIds;
        Soak::Walk walk(1);
        // The first two checks with none open set the heap the others hold to.
        QVERIFY2(walk.run(149, {Soak::UndoCheck, 1}), qPrintable(walk.failure()));
        QVERIFY2(walk.run(299, {Soak::UndoCheck, 1}), qPrintable(walk.failure()));
        QCOMPARE(layoutWindows(), 1);

        constexpr int Rows = 50000;
        DataWindow *data = app()->createNewDataWindow(2, Rows, false, false);
        for (int c = 0; c < 2; ++c) {
            data->changeDataType(c, MP::DoubleType, false);
            AbstractDataColumn *column = data->getColumn(c).data();
            for (int r = 0; r < Rows; ++r) {
                column->setDataValue(r, c == 0 ? r : std::sin(r * 0.001));
                column->setFillBit(r);
            }
        }
        installPlotRebuild();
        for (int i = 0; i < 4; ++i) {
            PlotWindow *window =
                app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 1, false, false);
            Plot *plot = window->getPlot();
            PlotSelection &sel = plot->getPlotSelection();
            sel.m_numGroups = 1;
            sel.m_dataWindowId[0] = sel.m_winRef[0] = GetIdFromDataWindow(data);
            sel.m_numColumns[0] = 2;
            sel.m_columns[0][0] = 0;
            sel.m_columns[0][1] = 1;
            sel.m_startRow[0] = 0;
            sel.m_endRow[0] = Rows - 1;
            plot->buildPlot(1, false, false, false, 0);
        }
        LayoutWindow *layout = GetLayoutWindow();
        QVERIFY(layout);

        // File > New Layout over a changed page asks whether to save it; the
        // walk answers at random, so the answer is taken from step seeds
        // until one saves the page.
        bool saved = false;
        for (quint32 seed = 1; seed < 100 && !saved; ++seed) {
            Plot *page = layout->getPlot();
            if (page->countLayoutObjects() == 0)
                for (int n = 0; n < 4; ++n) {
                    page->doClearSelection(1, false);
                    page->AddPlotToLayout(n);
                }
            QCOMPARE(page->countLayoutObjects(), 4);
            layout->setWindowChanged(true);
            walk.stepIndex = 449;
            walk.rng.seed(seed);
            walk.command(FileMenuId, M::NewLayout);
            saved = std::any_of(walk.savedAsItWas.cbegin(), walk.savedAsItWas.cend(),
                                [](const auto &kept) { return kept.page != nullptr; });
            if (!saved) {
                walk.justSaved.clear();
                walk.savedBy.clear();
                walk.savedAsItWas.clear();
                walk.savedStamps.clear();
            }
        }
        QVERIFY2(saved, "no step seed answered the question with Save");

        // The step's own checks, then the one with every document closed.
        walk.afterStep();
        QVERIFY2(walk.failure().isEmpty(), qPrintable(walk.failure()));
        QCOMPARE(layoutWindows(), 1);
    }
};

// The walk runs in the whole program, as a user starts it, with its
// menus, its layout window and its start-up, at home in a folder of its own.
int main(int argc, char *argv[])
{
    QTemporaryDir home;
    Soak::setUpWalkEnvironment(home);
    int programArgc = 1;
    MPApplication app(programArgc, argv);
    tst_SoakMemory test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_soakmemory.moc"
