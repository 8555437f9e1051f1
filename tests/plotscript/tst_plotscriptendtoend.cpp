// The plot-script pieces joined: a formula script's plot-script section run
// on real data windows with its overrides and a fit, the calculator's srun
// running the window's script, and a script saved with Save As and read
// back through the start-up file's path with its template plot.

#include "ScriptRunSupport.h"

#include "shell/FileSettings.h"
#include "core/AbortCheck.h"
#include "data/columns/RegInfo.h"
#include "docfiles/OpenDocuments.h"
#include "docfiles/PlotFile.h"
#include "formula/CalcRunServices.h"
#include "formula/Calculator.h"
#include "plotscript/FormulaScript.h"
#include "formula/calculator/CalcTestLink.h"
#include "plot/canvas/Plot.h"
#include "plotscript/PlotScriptCommands.h"
#include "plotscript/PlotScriptFile.h"
#include "plotscript/PlotScriptParser.h"
#include "support/MPTestMain.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace ScriptSupport;

namespace
{

// A shown data window: x = 1 .. rows in column 0, y = k * x + k in column k.
DataWindow *dataWindow(int columnCount, int rows)
{
    DataWindow *w = app()->createNewDataWindow(columnCount, rows, true, false);
    DataWindowNoUndo off(w);
    for (int c = 0; c < columnCount; ++c) {
        w->changeDataType(c, MP::DoubleType, false);
        for (int r = 0; r < rows; ++r) {
            w->getColumn(c)->setDataValue(r, c == 0 ? r + 1.0 : c * (r + 1.0) + c);
            w->getColumn(c)->setFillBit(r);
        }
    }
    w->clearUndoStack();
    w->setWindowChanged(false);
    return w;
}

void closeAllDataWindows()
{
    app()->closeAllDataWindows(MP::DiscardChanges);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What one script statement sets, read from a parse of its own.
ScriptParserData parsedAlone(const QString &statement)
{
    ScriptParserData &data = getScriptParserData();
    data.resetAxisVarFits();
    QString text = QStringLiteral("script ") + statement;
    int position = -1;
    initPlotScriptLex(&text, &position, false);
    const bool failed = plotScriptALG_parse() != 0;
    ScriptParserData copy = data;
    data.resetAxisVarFits();
    if (failed)
        qFatal("statement refused: %s", qPrintable(statement));
    return copy;
}

bool labelShown(const Plot *plot, const QString &text)
{
    for (const PlotLabel &label : plot->getLabels())
        if (label.getText() == text)
            return true;
    return false;
}

// The script's record without the template's window id, which a reopened
// file gives anew.
QByteArray recordBytes(PlotScriptData script)
{
    script.attachedPlotId = -1;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    script.writeToStream(stream);
    return bytes;
}

} // namespace

class tst_PlotScriptEndToEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    QString savedRefFolder;
    QString savedPrefFolder;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        installPlotRebuild();
        installPlotFiles();
        installPlotScriptFiles();
        installPlotScriptCommands();
        app()->getMasterPlotSettings().displayTitle = true;
        app()->getMasterPlotSettings().displayLegend = true;
        savedRefFolder = GetFileSettings().scriptRefFolder;
        savedPrefFolder = GetFileSettings().preferenceFolder;
        GetFileSettings().scriptRefFolder = folder.path();
        QVERIFY(scriptWindow());
    }
    void init()
    {
        scriptWindow()->resetToDefaults();
        scriptWidget()->resetDefaults();
        scriptWindow()->setWindowChanged(false);
        getScriptParserData().resetAxisVarFits();
    }
    void cleanup()
    {
        MPApplication::setMessageBoxHook(nullptr);
        setSaveFileDialogHook(nullptr);
        scriptWindow()->resetToDefaults();
        scriptWindow()->setWindowChanged(false);
        closeAllPlots();
        closeAllDataWindows();
    }
    void cleanupTestCase()
    {
        GetFileSettings().scriptRefFolder = savedRefFolder;
        GetFileSettings().preferenceFolder = savedPrefFolder;
    }

    void formulaScriptRunsWithOverrides();
    void calculatorRunsTheWindowsScript();
    void savedScriptReopensAtStartUp();
    void saveOfANeverSavedScriptAsksForAName_data();
    void saveOfANeverSavedScriptAsksForAName();
};

// Three groups of one window, with X limits, a log Y axis, the first
// variable's colour and marker, a linear fit of it and both axis titles.
void tst_PlotScriptEndToEnd::formulaScriptRunsWithOverrides()
{
    RunAnswers answers;
    DataWindow *data = dataWindow(4, 20);
    const QVector<PlotWindow *> before = plotWindows();
    const QString script = QStringLiteral("#SCRIPT\n"
                                          "plot_type line\n"
                                          "x axis limits 0 10\n"
                                          "y axis log\n"
                                          "x axis title \"Dose\"\n"
                                          "y axis title \"Response\"\n"
                                          "variable 1 color 3\n"
                                          "variable 1 marker_type 4\n"
                                          "add_fit 1 linear\n"
                                          "begin_group x 0 y 1 title \"first\" end_group\n"
                                          "begin_group x 0 y 2 title \"second\" end_group\n"
                                          "begin_group x 0 y 3 title \"third\" end_group\n"
                                          "#END");
    const bool failed = runFormulaScript(script, 0, true, true);
    QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.messages.join(" | ")));
    QVERIFY(!failed);

    const ScriptParserData colour = parsedAlone(QStringLiteral("variable 1 color 3"));
    const ScriptParserData marker = parsedAlone(QStringLiteral("variable 1 marker_type 4"));
    const QVector<PlotWindow *> made = madeSince(before);
    QCOMPARE(made.size(), 3);
    const QStringList titles{"first", "second", "third"};
    QStringList seen;
    for (PlotWindow *window : made) {
        const Plot *plot = window->getPlot();
        const PlotSettings &s = plot->getPlotSettings();
        QVERIFY(s.axisOptions.x.limits.isFixBoth());
        QCOMPARE(s.axisOptions.x.limits.min, 0.0);
        QCOMPARE(s.axisOptions.x.limits.max, 10.0);
        QCOMPARE(s.axisOptions.y.scale, short(Axis::Log10));
        QCOMPARE(s.axisOptions.x.scale, short(Axis::Linear));
        const VariableSettings &first = s.variables.at(0);
        QCOMPARE(first.main.lineColor, colour.variables.vars.at(0).color);
        QCOMPARE(first.main.marker, marker.variables.vars.at(0).marker);
        // Titles after the build, on their own labels.
        const int xTitle = plot->findLblById(0, 125);
        QVERIFY(xTitle >= 0);
        QCOMPARE(plot->getLabels().at(xTitle).getText(), QStringLiteral("Dose"));
        QVERIFY(labelShown(plot, QStringLiteral("Response")));
        seen << titleOf(plot);
        // The fit is stored on the group's one Y column, and a later plot of
        // the same window leaves it there.
        const int yColumn = window->getPlotSelection().m_columns[0][1];
        const QVector<RegInfo> fits = data->getCurveFitList(yColumn);
        QCOMPARE(fits.size(), 1);
        QCOMPARE(fits.first().type, qint32(RegInfo::Linear));
    }
    seen.sort();
    QCOMPARE(seen, titles);

    // The run is over: nothing of it restyles a later plot.
    const ScriptParserData &after = getScriptParserData();
    for (const SCPAXIS &axis : after.axes)
        QCOMPARE(axis.axisBits, 0u);
    QCOMPARE(after.variables.vars.at(0).setBits, 0u);
    // The window holds the parsed script, its groups and titles.
    QCOMPARE(scriptWidget()->getScriptData().groups.size(), 3);
    QCOMPARE(scriptWidget()->getScriptData().titles, titles);

    if (!qEnvironmentVariableIsEmpty("MP_GRAB_DIR")) {
        made.first()->resize(800, 760);
        made.first()->grab().save(QDir(qEnvironmentVariable("MP_GRAB_DIR")).filePath("formula_run_plot.png"));
    }
}

// srun in a calculator program runs what the plot-script window holds, with
// no override of an earlier formula script left on it.
void tst_PlotScriptEndToEnd::calculatorRunsTheWindowsScript()
{
    RunAnswers answers;
    Sheet sheet(columns(3, 10));
    PlotScriptData script = lineScript(sheet, 2);
    script.titles = QStringList{"one", "two"};
    scriptWidget()->setAllValues(script, false);
    // A failed formula script leaves its X limits behind nowhere.
    QVERIFY(runFormulaScript(QStringLiteral("#SCRIPT\nx axis limits 0 3\nbogus\n#END"), 0, true, false));
    const QVector<PlotWindow *> before = plotWindows();

    Calculator calc(nullptr);
    CalcRunServices services;
    calc.setRunServices(&services);
    CalcTestLink link(1, 1);
    AbortCheck check(500);
    check.start();
    QString error;
    CProgramData program;
    QVERIFY(!Calculator::parseProgram(QStringLiteral("srun"), error, program));
    QVERIFY(!calc.runCalcProgram(link, program, check, 0, 1));
    check.stop();

    const QVector<PlotWindow *> made = madeSince(before);
    QCOMPARE(made.size(), 2);
    QStringList seen;
    for (PlotWindow *window : made) {
        seen << titleOf(window->getPlot());
        QVERIFY(!window->getPlot()->getPlotSettings().axisOptions.x.limits.isFixMax());
    }
    seen.sort();
    QCOMPARE(seen, QStringList({"one", "two"}));
}

// Save As, the window back to its defaults, then the start-up file read
// from the preferences folder: the same record and its template plot.
void tst_PlotScriptEndToEnd::savedScriptReopensAtStartUp()
{
    RunAnswers answers;
    Sheet sheet(columns(5, 12));
    PlotWindow *templatePlot = newPlot(1);
    templatePlot->getPlot()->getPlotSettings().axisOptions.y.scale = Axis::Log10;

    PlotScriptData script;
    script.plotAttached = true;
    script.attachedPlotId = templatePlot->getWindowId();
    script.filePrefix = QStringLiteral("dose");
    script.titles = QStringList{"Dose \"low\"", "Dose \"mid\"", "\"high\" dose"};
    script.legends = QStringList{"Control, Treated"};
    for (int g = 0; g < 3; ++g)
        script.groups.append(selectionOf(sheet, {0, g + 1}));
    scriptWidget()->setAllValues(script, true);
    const QByteArray saved = recordBytes(scriptWidget()->getScriptData());

    QDir prefs(folder.path());
    QVERIFY(prefs.mkpath(QStringLiteral("prefs")));
    prefs.cd(QStringLiteral("prefs"));
    GetFileSettings().preferenceFolder = prefs.path();
    const QString path =
        prefs.filePath(app()->addFileExtension(app()->getMiscString(MiscStrings::Misc17), FileTypes::PlotScriptFile));
    int namesAsked = 0;
    setSaveFileDialogHook([&](const QString &, const QString &, QString &) {
        ++namesAsked;
        return path;
    });
    QVERIFY(!scriptWindow()->doSaveAs());
    QCOMPARE(namesAsked, 1);
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!scriptWindow()->isWindowChanged());

    scriptWindow()->resetToDefaults();
    templatePlot->closeWindow(MP::DiscardChanges);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(plotWindows().isEmpty());
    QVERIFY(scriptWidget()->getScriptData().groups.isEmpty());
    QVERIFY(!scriptWidget()->getScriptData().plotAttached);

    app()->openStartupFiles();
    QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.messages.join(" | ")));
    const PlotScriptData reopened = scriptWidget()->getScriptData();
    QCOMPARE(recordBytes(reopened), saved);
    QCOMPARE(scriptWindow()->getFilePath(), path);
    QVERIFY(!scriptWindow()->isWindowChanged());
    PlotWindow *reopenedTemplate = app()->getPlotWindowFromId(scriptWindow()->getAttachedPlotId());
    QVERIFY(reopenedTemplate);
    QCOMPARE(reopened.attachedPlotId, reopenedTemplate->getWindowId());
    QCOMPARE(reopenedTemplate->windowTitle().remove(QStringLiteral("[*]")), QFileInfo(path).completeBaseName());
    QCOMPARE(reopenedTemplate->getPlot()->getPlotSettings().axisOptions.y.scale, short(Axis::Log10));

    if (!qEnvironmentVariableIsEmpty("MP_GRAB_DIR")) {
        scriptWindow()->resize(700, 500);
        scriptWindow()->showTheWindow();
        QCoreApplication::processEvents();
        scriptWindow()->grab().save(QDir(qEnvironmentVariable("MP_GRAB_DIR")).filePath("script_window_reopened.png"));
    }
    scriptWindow()->hide();
}

// File > Save of a script never saved asks for a name and writes it there,
// also when the start-up gave the window its start-up file's name and no
// such file was there; a second Save of the saved, unchanged script writes
// nothing.
void tst_PlotScriptEndToEnd::saveOfANeverSavedScriptAsksForAName_data()
{
    QTest::addColumn<bool>("startUpName");
    QTest::newRow("no name") << false;
    QTest::newRow("start-up name, no file there") << true;
}

void tst_PlotScriptEndToEnd::saveOfANeverSavedScriptAsksForAName()
{
    QFETCH(bool, startUpName);
    RunAnswers answers;
    QDir prefs(folder.path());
    const QString prefsName = QStringLiteral("empty prefs %1").arg(QTest::currentDataTag());
    QVERIFY(prefs.mkpath(prefsName));
    prefs.cd(prefsName);
    GetFileSettings().preferenceFolder = prefs.path();
    scriptWindow()->clearFilePath();
    if (startUpName) {
        app()->openStartupFiles();
        QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.messages.join(" | ")));
        QVERIFY(scriptWindow()->getHasFilePath());
        QVERIFY(!QFileInfo::exists(scriptWindow()->getFilePath()));
    }
    PlotScriptData script;
    script.filePrefix = QStringLiteral("dose");
    script.titles = QStringList{"first"};
    scriptWidget()->setAllValues(script, false);
    QVERIFY(!scriptWindow()->isWindowChanged());
    scriptWindow()->showTheWindow();
    // Offscreen no window manager brings a window shown to the front; the
    // start-up may have shown others after it.
    app()->moveWindowToFront(scriptWindow());
    QApplication::setActiveWindow(scriptWindow());
    QVERIFY(QTest::qWaitFor([] { return QApplication::activeWindow() == scriptWindow(); }, 2000));

    const QString path = QDir(folder.path()).filePath(QStringLiteral("steps %1.qsc").arg(QTest::currentDataTag()));
    int namesAsked = 0;
    setSaveFileDialogHook([&](const QString &, const QString &, QString &) {
        ++namesAsked;
        return path;
    });
    // Chosen as the menu does: the File menu sets its entries as it opens.
    QMenu *file = app()->getMenu(FileMenuId);
    QAction *save = app()->getMenuItemAction(MenuActionIds::FileSave);
    QVERIFY(file && save && file->actions().contains(save));
    const auto chooseSave = [file, save] {
        emit file->aboutToShow();
        QVERIFY(save->isEnabled() && save->isVisible());
        save->trigger();
        emit file->aboutToHide();
        QCoreApplication::processEvents();
    };
    chooseSave();
    QCOMPARE(namesAsked, 1);
    QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.messages.join(" | ")));
    QCOMPARE(scriptWindow()->getFilePath(), path);
    QVERIFY(!scriptWindow()->isWindowChanged());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    written.close();
    QVERIFY(!bytes.isEmpty());
    const QDateTime stamp = QFileInfo(path).lastModified();

    chooseSave();
    QCOMPARE(namesAsked, 1);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), bytes);
    QCOMPARE(QFileInfo(path).lastModified(), stamp);

    // What was written is the script.
    scriptWindow()->resetToDefaults();
    bool report = true;
    MP::ErrorId error = MP::NoError;
    QVERIFY(!OpenPlotScriptFile(path, report, error, false));
    QCOMPARE(scriptWidget()->getScriptData().filePrefix, QStringLiteral("dose"));
    QCOMPARE(scriptWidget()->getScriptData().titles, QStringList{"first"});
    scriptWindow()->hide();
}

MP_TEST_MAIN(tst_PlotScriptEndToEnd)
#include "tst_plotscriptendtoend.moc"
