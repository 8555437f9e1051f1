// The Curve Fit menu's commands, run as the menu runs them with a plot
// window in front: each must reach the fits of that window's plot.

#include "PlotFitFixtures.h"

#include "curvefit/GeneralFitLibraryDialog.h"
#include "support/MPTestMain.h"

#include <QAction>

using namespace PlotFitFixture;

namespace
{

// Calls the application's fit commands with a chosen plot window in front and checks what they
// leave behind: fits in the sheet, plot settings, undo steps or a new data window. Each test
// builds a sheet and a plot, brings the window to the front, and sets up the answers to the
// dialogs before the command, because the command opens them while it runs. A hook set on
// DataDialogRunner is shared state and is taken off again after the command.
MPApplication *app()
{
    return MPApplication::instance();
}

using Command = void (MPApplication::*)();

// A linear fit of the plot's first variable, made on the plot itself.
void addLinearFit(FitPlot &fp)
{
    DialogAnswers answers;
    // Chosen before the call below, which opens the selections dialog and returns only when it has
    // been answered.
    answers.tick({0});
    fp.plot().selectCurveFit(RegInfo::Linear);
}

// The menu's commands work on the front shown plot window.
void bringToFront(PlotWindow *window)
{
    window->showTheWindow();
    // The activation is handed to the application directly, so the test need not wait for the
    // window system to send it.
    app()->receiveWindowActivation(window);
}

} // namespace

// Lets a pointer to a member function travel through a test data column. The macro specializes a
// template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Command)

class tst_FitMenuCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }

    void fitCommandFitsTheFrontPlot_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("kind");
        QTest::newRow("Linear") << Command(&MPApplication::Fit_Linear) << int(RegInfo::Linear);
        QTest::newRow("Polynomial") << Command(&MPApplication::Fit_Polynomial) << int(RegInfo::Polynomial);
        QTest::newRow("Weighted") << Command(&MPApplication::Fit_Weighted) << int(RegInfo::Weighted);
    }

    void fitCommandFitsTheFrontPlot()
    {
        QFETCH(Command, command);
        QFETCH(int, kind);
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1});
        QVERIFY(fp.window);
        bringToFront(fp.window);
        DialogAnswers answers;
        answers.tick({0});
        (app()->*command)();
        QCOMPARE(answers.selectionsSeen, 1);
        const RegInfo *fit = fitOf(sheet, 1, kind);
        QVERIFY(fit);
        QVERIFY(fit->pointCount > 0);
        // The whole command must be a single undo step.
        QCOMPARE(fp.window->undoStack()->count(), 1);
    }

    void optionsCommandSetsThePlotsFitOptions()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1});
        QVERIFY(fp.window);
        addLinearFit(fp);
        // The fit starts with 100 points, so the 40 expected at the end shows that the command
        // also recalculated an existing fit.
        QCOMPARE(fitOf(sheet, 1, RegInfo::Linear)->pointCount, 100);
        bringToFront(fp.window);
        int seen = 0;
        DataDialogRunner::setHook([&seen](QDialog &d) {
            auto *points = d.findChild<QSpinBox *>(QStringLiteral("numPoints"));
            // A dialog without this box is not the options dialog; it is cancelled so that the
            // command can go on.
            if (!points) {
                d.reject();
                return;
            }
            ++seen;
            points->setValue(40);
            d.accept();
        });
        app()->Fit_Options();
        // The hook holds a reference to the local variable seen and must not outlive this
        // function.
        DataDialogRunner::setHook(nullptr);
        QCOMPARE(seen, 1);
        QCOMPARE(fp.plot().getPlotSettings().fitOptions.numPoints, 40);
        QCOMPARE(fitOf(sheet, 1, RegInfo::Linear)->pointCount, 40);
    }

    void editGeneralOpensThePlotsLibrary()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1});
        QVERIFY(fp.window);
        bringToFront(fp.window);
        int seen = 0;
        DataDialogRunner::setHook([&seen](QDialog &d) {
            if (qobject_cast<GeneralFitLibraryDialog *>(&d))
                ++seen;
            d.reject();
        });
        QAction edit;
        // The command reads its choice from the action's data; -1 opens the library dialog.
        edit.setData(-1);
        app()->Fit_GeneralMenu(&edit);
        DataDialogRunner::setHook(nullptr);
        QCOMPARE(seen, 1);
        // A cancelled library dialog leaves no undo step.
        QCOMPARE(fp.window->undoStack()->count(), 0);
    }

    void exportAllMakesTheFitTable()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1});
        QVERIFY(fp.window);
        addLinearFit(fp);
        bringToFront(fp.window);
        const int before = app()->getDataWindowList().size();
        app()->Fit_ExportAll();
        QCOMPARE(app()->getDataWindowList().size(), before + 1);
        // The new table is the last one in the list of windows.
        auto *table = qobject_cast<DataWindow *>(app()->getDataWindowList().last().data());
        QVERIFY(table);
        QCOMPARE(table->getColumn(0)->getStringValue(0), QStringLiteral("Linear"));
        QCOMPARE(table->getColumn(1)->getStringValue(0), sheet.window->getColumnName(1));
        table->closeWindow(MP::DiscardChanges);
    }
};

MP_TEST_MAIN(tst_FitMenuCommands)
#include "tst_fitmenucommands.moc"
