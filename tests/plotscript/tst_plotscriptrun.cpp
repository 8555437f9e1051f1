// Running a plot script: one plot per group with real data, plot and layout
// windows; files saved and exported, pages printed onto PDF printers, and
// the ways a run stops.

#include "ScriptRunSupport.h"

#include "core/Accessors.h"
#include "data/columns/RegInfo.h"
#include "docfiles/PlotFile.h"
#include "plot/objects/LayoutObject.h"
#include "plot/windows/LayoutRecords.h"
#include "support/MPTestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace ScriptSupport;

namespace
{

// QVERIFY returns from the function it stands in, so a failed open leaves only this helper: the
// calling test is marked failed but carries on with its next line.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that can't be opened reads as empty bytes, so a missing file shows up as a failed size or
// signature check in the calling test.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PDF's first page at 72 dpi, or a null image.
QImage renderPdf(const QString &pdf, const QString &stem)
{
    QProcess render;
    // Needs the pdftoppm tool on the search path. At 72 dpi one pixel is one PDF point, so a 612 x
    // 792 point page gives a 612 x 792 image.
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    // A tool that can't be started also ends here, because waitForFinished then returns false.
    if (!render.waitForFinished(30000) || render.exitCode() != 0)
        return QImage();
    // With -singlefile the tool writes stem.png with no page number added, which is why the name
    // can be put together here.
    return QImage(stem + QStringLiteral(".png"));
}

// Counts the pixels darker than grey 160 on the 0 to 255 scale, so white paper and pale
// anti-aliased edges stay out. The area must lie inside the image.
int darkPixels(const QImage &image, const QRect &area)
{
    int dark = 0;
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence <=. An
    // area at 0 with height 396 covers rows 0 to 395.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 160;
    return dark;
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the test of the same name. Most tests follow one pattern: build a sheet and a script,
// set the replies for the dialogs, note the open plots, call run_script and look at what is new.
// The application object, its layout window and its master settings are shared by all tests, so
// whatever a test changes there must be undone by cleanup() or by the test itself.
class tst_PlotScriptRun : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. The plot rebuild and plot file support has to be installed
    // before any script runs.
    void initTestCase()
    {
        installPlotRebuild();
        installPlotFiles();
        // The tests and cleanup() use the layout window without checking for null, so one must
        // exist from here on.
        if (!app()->getLayoutWindow())
            app()->createNewLayoutWin(false);
        // With legends and titles on by default, a plot without a legend in
        // plotsAreCopiesOfTheTemplateWindow() can only have got that from its template.
        app()->getMasterPlotSettings().displayLegend = true;
        app()->getMasterPlotSettings().displayTitle = true;
    }

    // Runs after every data row, also after one that failed and returned early, so tests needn't
    // close their own plots.
    void cleanup()
    {
        closeAllPlots();
        // Layout cells left over from one test would make a later run with printMode 1 print
        // layout pages instead of one page per plot.
        app()->getLayoutWindow()->resetToDefaults();
    }

    void savesEachPlot_data();
    void savesEachPlot();
    void overwriteIsAskedOnce_data();
    void overwriteIsAskedOnce();
    void stopsEarly_data();
    void stopsEarly();
    void printsTheLayoutWhenItsCellsAreFilled();
    void printsEachPlotWithoutLayoutCells_data();
    void printsEachPlotWithoutLayoutCells();
    void cellsFollowThePlotsTheRunMade();
    void titlesAndLegendsPerPlot();
    void legendPiecesGoOnToTheSecondLegend();
    void plotWindowLimit_data();
    void plotWindowLimit();
    void fitsGoOnlyFromTheDataTheRunUses();
    void plotsAreCopiesOfTheTemplateWindow();
    void groupsOfClosedDataWindowsUseTheFrontOne();
    void aSecondRunWaitsForTheFirst();
};

// Row order matters: the size check at the end of the test compares the row without data against
// the size kept from the row with data. takesPath says whether the plot window is tied to the
// saved file afterwards, which holds only for plot files with data.
void tst_PlotScriptRun::savesEachPlot_data()
{
    QTest::addColumn<int>("saveType");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("takesPath");
    QTest::newRow("plot files with data") << 0 << QString()
                                          << QStringList{"Untitled_1.qpc", "Untitled_2.qpc", "Untitled_3.qpc"} << true;
    QTest::newRow("plot files without data")
        << 1 << QString() << QStringList{"Untitled_1.qpc", "Untitled_2.qpc", "Untitled_3.qpc"} << false;
    QTest::newRow("PNG pictures") << 5 << "x" << QStringList{"x_1.png", "x_2.png", "x_3.png"} << false;
    // The slash in the prefix becomes an underscore, so "../x" yields ".._x_1.pdf" in the chosen
    // folder rather than "x_1.pdf" in its parent.
    QTest::newRow("a prefix naming a folder stays in the chosen one")
        << 9 << "../x" << QStringList{".._x_1.pdf", ".._x_2.pdf", ".._x_3.pdf"} << false;
}

void tst_PlotScriptRun::savesEachPlot()
{
    QFETCH(int, saveType);
    QFETCH(QString, prefix);
    QFETCH(QStringList, files);
    QFETCH(bool, takesPath);
    QTemporaryDir top;
    // The run saves into a subfolder of the temporary folder, so a file that climbed out through
    // "../" would land in top, where the test looks for strays.
    QVERIFY(QDir(top.path()).mkdir(QStringLiteral("out")));
    const QString folder = top.filePath(QStringLiteral("out"));
    Sheet sheet(columns(4, 20));
    PlotScriptData script = lineScript(sheet, 3);
    script.autoSave = true;
    script.saveType = saveType;
    script.filePrefix = prefix;
    // Holds the replies for the dialogs the run opens and records what was asked. It has to exist
    // before run_script is called.
    RunAnswers answers;
    answers.folder = folder;
    // madeSince() compares against this list, so it has to be taken right before the run.
    const QVector<PlotWindow *> before = plotWindows();
    // run_script returns true when the run was stopped, so success is the negated value.
    QVERIFY(!scriptWidget()->run_script(script, true));
    QCOMPARE(answers.messages, QStringList());
    QCOMPARE(answers.folderCaption, QStringLiteral("Please choose a folder for saving:"));
    // Picture types ask for their settings once for the whole run, not once for each of the three
    // files; the plot file types 0 and 1 don't ask.
    QCOMPARE(answers.imageSettingsAsked, saveType >= 2 ? 1 : 0);
    // The chosen folder is also remembered in the file settings.
    QCOMPARE(GetFileSettings().plotScriptFolder, folder);
    // Hidden files are listed too because names such as ".._x_1.pdf" start with a dot, which hides
    // them on Unix. Sorting by name makes the order match the expected list.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    QCOMPARE(QDir(top.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    const QVector<PlotWindow *> made = madeSince(before);
    QCOMPARE(made.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(made.at(i)->isVisible());
        QCOMPARE(made.at(i)->getHasFilePath(), takesPath);
        if (takesPath) {
            QCOMPARE(made.at(i)->getFilePath(), QDir(folder).filePath(files.at(i)));
            QVERIFY(made.at(i)->getSaveToFilePath());
        }
        // More than 100 bytes rules out an empty or unreadable file; the leading bytes then tell a
        // real PNG or PDF from a file that merely has the right ending.
        const QByteArray bytes = readFile(QDir(folder).filePath(files.at(i)));
        QVERIFY(bytes.size() > 100);
        if (saveType == 5)
            QVERIFY(bytes.startsWith("\x89PNG"));
        if (saveType == 9)
            QVERIFY(bytes.startsWith("%PDF"));
        // Setting MP_GRAB_DIR keeps the pictures for viewing, since the temporary folder goes away
        // with the test. QFile::copy doesn't replace a file that is already there.
        if (saveType == 5 && !qEnvironmentVariableIsEmpty("MP_GRAB_DIR"))
            QFile::copy(QDir(folder).filePath(files.at(i)), QDir(qEnvironmentVariable("MP_GRAB_DIR")).filePath(files.at(i)));
    }
    // A plot file with its data is bigger than the same plot without.
    if (saveType <= 1) {
        const qint64 size = QFileInfo(QDir(folder).filePath(files.first())).size();
        // Static, so that the size from the row with data survives into the next row's call of
        // this function.
        static qint64 withData = 0;
        if (saveType == 0)
            withData = size;
        else
            QVERIFY2(size < withData, qPrintable(QStringLiteral("%1 %2").arg(size).arg(withData)));
    }
}

// Both target files exist, yet the expected question names only the first: one answer covers the
// whole run.
void tst_PlotScriptRun::overwriteIsAskedOnce_data()
{
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("stopped");
    const QString question = QStringLiteral("The file \"x_1.png\" already exists, do you want to continue?");
    QTest::newRow("asked once, OK") << true << true << QStringList{question} << false;
    QTest::newRow("asked once, Cancel") << true << false << QStringList{question} << true;
    // ok is false here, so if a run from a command did ask, the answer would stop it and the row
    // would fail.
    QTest::newRow("a command never asks") << false << false << QStringList() << false;
}

void tst_PlotScriptRun::overwriteIsAskedOnce()
{
    QFETCH(bool, interactive);
    QFETCH(bool, ok);
    QFETCH(QStringList, questions);
    QFETCH(bool, stopped);
    QTemporaryDir folder;
    // The content "old" has no PNG signature, so the first bytes show later whether a file was
    // overwritten.
    writeFile(folder.filePath(QStringLiteral("x_1.png")), "old");
    writeFile(folder.filePath(QStringLiteral("x_2.png")), "old");
    Sheet sheet(columns(3, 10));
    PlotScriptData script = lineScript(sheet, 2);
    script.autoSave = true;
    script.saveType = 5;
    script.filePrefix = QStringLiteral("x");
    RunAnswers answers;
    answers.folder = folder.path();
    answers.okToMessages = ok;
    QCOMPARE(scriptWidget()->run_script(script, interactive), stopped);
    QCOMPARE(answers.messages, questions);
    // After Cancel neither file may have turned into a PNG; otherwise both must have, including
    // the second, which was never asked about.
    for (const char *name : {"x_1.png", "x_2.png"})
        QCOMPARE(readFile(folder.filePath(QLatin1String(name))).startsWith("\x89PNG"), !stopped);
}

// Each row stops the run; plotsLeft are the plots that stay open.
void tst_PlotScriptRun::stopsEarly_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("plotsLeft");
    QTest::addColumn<int>("messages");
    QTest::newRow("no groups") << "no groups" << 0 << 0;
    QTest::newRow("template gone") << "template gone" << 0 << 0;
    QTest::newRow("image settings cancelled") << "image settings" << 0 << 0;
    QTest::newRow("folder cancelled") << "folder" << 0 << 0;
    QTest::newRow("print cancelled") << "print" << 0 << 0;
    // The first group is valid, so its plot is built and stays open; the run ends at the second
    // group with one message.
    QTest::newRow("second group's check fails") << "check" << 1 << 1;
    QTest::newRow("text plot template") << "text template" << 0 << 1;
    QTest::newRow("export fails") << "export" << 1 << 1;
}

// Each cause spoils one part of a script that would otherwise run with three groups. The shared
// checks at the end compare the plots left over and the messages shown.
void tst_PlotScriptRun::stopsEarly()
{
    QFETCH(QString, cause);
    QFETCH(int, plotsLeft);
    QFETCH(int, messages);
    QTemporaryDir folder;
    Sheet sheet(columns(3, 10));
    PlotScriptData script = lineScript(sheet, 3);
    RunAnswers answers;
    answers.folder = folder.path();
    answers.printFile = folder.filePath(QStringLiteral("run.pdf"));
    // The beep count keeps growing across tests, so only the difference from here says anything.
    const int beeps = GetBeepCount();
    if (cause == "no groups") {
        script.groups.clear();
    } else if (cause == "template gone") {
        // The plot is made only to get an id, then closed, so the script refers to a template
        // window that no longer exists.
        PlotWindow *gone = newPlot(1);
        script.plotAttached = true;
        script.attachedPlotId = gone->getWindowId();
        gone->closeWindow(MP::DiscardChanges);
    } else if (cause == "image settings" || cause == "folder" || cause == "export") {
        script.autoSave = true;
        script.saveType = 5;
        answers.acceptImageSettings = cause != "image settings";
        // An empty folder name stands for a cancelled folder dialog.
        if (cause == "folder")
            answers.folder.clear();
        // This folder is never created, so writing the first picture fails. By then the first plot
        // exists, which is why one plot is left.
        if (cause == "export")
            answers.folder = folder.filePath(QStringLiteral("missing/folder"));
    } else if (cause == "print") {
        script.autoPrint = true;
        answers.acceptPrint = false;
    } else if (cause == "check") {
        QVector<PlotSelection> groups;
        for (const PlotSelection &s : script.groups)
            groups << s;
        // The sheet was made with 3 columns, so column 40 can't be plotted. Only the second group
        // is changed, to show that the check comes group by group and not for the whole script
        // beforehand.
        groups[1].m_columns[0][1] = 40;
        script.groups.clear();
        for (const PlotSelection &s : groups)
            script.groups.append(s);
    } else if (cause == "text template") {
        PlotWindow *text = newPlot(16);
        script.plotAttached = true;
        script.attachedPlotId = text->getWindowId();
        script.templatePlotType = 16;
    }
    // Taken after the branches above, so that the text plot made as a template isn't counted as a
    // plot of the run.
    const QVector<PlotWindow *> before = plotWindows();
    QVERIFY(scriptWidget()->run_script(script, true));
    QCOMPARE(madeSince(before).size(), plotsLeft);
    QCOMPARE(answers.messages.size(), messages);
    if (cause == "text template")
        QCOMPARE(answers.messages.first(), QStringLiteral("Sorry, Text plots cannot be used as templates."));
    // Cancelling the folder dialog shows no message but beeps exactly once.
    if (cause == "folder")
        QCOMPARE(GetBeepCount(), beeps + 1);
    if (cause == "print")
        QCOMPARE(answers.printTitle, QStringLiteral("Print Plot"));
}

// Six plots go onto a layout of four cells: the first page takes plots 1 to 4, the second takes 5
// and 6 and must leave its other two cells blank. The pages are then rendered and their dark
// pixels counted to prove it.
void tst_PlotScriptRun::printsTheLayoutWhenItsCellsAreFilled()
{
    QTemporaryDir folder;
    LayoutWindow *layout = app()->getLayoutWindow();
    Plot *page = layout->getPlot();
    PlotDimensions dims = page->getPlotSettings().dimensions;
    dims.windowFrame = dims.portRect = dims.plotRect = QRectF(0, 0, 612, 792);
    // Fixes the page at 612 x 792 so that the two rows of cells fall into the upper and lower half
    // of the rendered image.
    page->doResizePlot(dims, false);
    for (int n = 1; n <= 4; ++n) {
        page->doClearSelection(1, false);
        page->AddPlotToLayout(-1);
    }
    QCOMPARE(page->countLayoutObjects(), 4);
    // Gives the cells the plot places 0 to 3, so all four count as cells to be filled by the run.
    for (int n = 1; n <= 4; ++n)
        page->getNthLayoutObject(n)->setPlotIndex(n - 1);
    page->doArrangeLayout(PlotArrangment(2, 2, 25, 25, false));

    Sheet sheet(columns(7, 30));
    PlotScriptData script = lineScript(sheet, 6);
    script.autoPrint = true;
    script.printMode = 1;
    RunAnswers answers;
    answers.printFile = folder.filePath(QStringLiteral("run.pdf"));
    // The print rate is the number of plots that go onto one page, here the four cells.
    QCOMPARE(scriptWidget()->getPrintRate(script), 4);
    QVERIFY(!scriptWidget()->run_script(script, true));
    QCOMPARE(answers.printAsked, 1);
    QCOMPARE(answers.messages, QStringList());
    // One page after the 4th plot, one after the 6th; nothing else.
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name),
             (QStringList{"run.pdf", "run_2.pdf"}));
    // Cells left blank on the half-filled last page must not stay hidden in the user's layout once
    // the run is over.
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(page->getNthLayoutObject(n)->getLayoutFlags() & LayoutObject::DoNotDrawFlag, 0);

    const QImage full = renderPdf(answers.printFile, folder.filePath(QStringLiteral("full")));
    const QImage half = renderPdf(folder.filePath(QStringLiteral("run_2.pdf")), folder.filePath(QStringLiteral("half")));
    QVERIFY(!full.isNull() && !half.isNull());
    // MP_KEEP_PRINT is the start of a file name, not a folder: "-full.png" and "-half.png" are
    // appended to it directly.
    if (!qEnvironmentVariableIsEmpty("MP_KEEP_PRINT")) {
        full.save(qEnvironmentVariable("MP_KEEP_PRINT") + QStringLiteral("-full.png"));
        half.save(qEnvironmentVariable("MP_KEEP_PRINT") + QStringLiteral("-half.png"));
    }
    // Cells 1 and 2 fill the upper half of the page, 3 and 4 the lower.
    const QRect upper(0, 0, full.width(), full.height() / 2);
    // For a page 792 pixels high the upper half covers rows 0 to 395 and this one rows 396 to 791.
    const QRect lower(0, full.height() / 2, full.width(), full.height() / 2);
    const int fullLower = darkPixels(full, lower);
    QVERIFY2(darkPixels(full, upper) > 2000 && fullLower > 2000, qPrintable(QString::number(fullLower)));
    QVERIFY(darkPixels(half, upper) > 2000);
    // Compared with the full page rather than with zero, so a few stray dark pixels are allowed:
    // with 4000 in the full page's lower half, fewer than 200 may remain here.
    QVERIFY2(darkPixels(half, lower) < fullLower / 20, qPrintable(QString::number(darkPixels(half, lower))));
}

// A printed page's cells take the plots the run made, by their places among
// them, and follow those windows afterwards; a cell whose place names no
// plot of the run keeps the plot the user put there, not whichever plot
// stands at its place among all windows.
void tst_PlotScriptRun::cellsFollowThePlotsTheRunMade()
{
    QTemporaryDir folder;
    // Made in this order, so users.at(0) is the oldest window and users.at(2) the newest.
    const QVector<PlotWindow *> users{newPlot(1), newPlot(1), newPlot(1)};
    LayoutWindow *layout = app()->getLayoutWindow();
    Plot *page = layout->getPlot();
    // The oldest user plot (position 2) in cell 1, the newest (0) in cell 2.
    for (const int position : {2, 0}) {
        page->doClearSelection(1, false);
        page->AddPlotToLayout(position);
    }
    QCOMPARE(page->countLayoutObjects(), 2);
    // Gives the name of the plot a cell shows, or an empty string if there is no such cell or it
    // shows none, which then fails the comparison with a window's name.
    const auto shown = [page](int n) {
        QString name;
        const LayoutObject *cell = page->getNthLayoutObject(n);
        return cell && cell->getShownPlot(page, name) ? name : QString();
    };
    // Checks the starting point, so that the later checks measure the run and not a wrong setup.
    QCOMPARE(shown(1), users.at(0)->getWindowName());
    QCOMPARE(shown(2), users.at(2)->getWindowName());

    Sheet sheet(columns(7, 30));
    PlotScriptData script = lineScript(sheet, 2);
    script.autoPrint = true;
    script.printMode = 1;
    RunAnswers answers;
    answers.printFile = folder.filePath(QStringLiteral("run.pdf"));
    QVERIFY(!scriptWidget()->run_script(script, true));
    QCOMPARE(answers.messages, QStringList());
    const QVector<PlotWindow *> plots = plotWindows();
    // Three plots of the user's and two of the run's. The list has the oldest first, so index 4 is
    // the run's last plot.
    QCOMPARE(plots.size(), 5);
    // One page after the run's 2 plots: cell 2 (the newest's place) shows
    // the run's last plot; cell 1's place (the third newest) is a plot of
    // the user's, so it keeps the one the user put there.
    const QString user = users.at(0)->getWindowName();
    const QString last = plots.at(4)->getWindowName();
    QCOMPARE(shown(1), user);
    QCOMPARE(shown(2), last);
    // Plots made afterwards move nothing.
    newPlot(1);
    // One more window shifts every place counted from the newest by one. A cell that still went by
    // such a place would now show a different plot.
    QCOMPARE(shown(1), user);
    QCOMPARE(shown(2), last);
}

// Both print modes must give the same result here: with no cells on the layout, printMode 1 also
// prints each plot on a page of its own.
void tst_PlotScriptRun::printsEachPlotWithoutLayoutCells_data()
{
    QTest::addColumn<int>("printMode");
    QTest::newRow("print graphics") << 0;
    QTest::newRow("print layout, no cells") << 1;
}

void tst_PlotScriptRun::printsEachPlotWithoutLayoutCells()
{
    QFETCH(int, printMode);
    QTemporaryDir folder;
    Sheet sheet(columns(3, 10));
    PlotScriptData script = lineScript(sheet, 3);
    script.autoPrint = true;
    script.printMode = printMode;
    RunAnswers answers;
    answers.printFile = folder.filePath(QStringLiteral("run.pdf"));
    QVERIFY(!scriptWidget()->run_script(script, true));
    // The first page keeps the chosen file name and later pages get _2, _3 and so on before the
    // ending.
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name),
             (QStringList{"run.pdf", "run_2.pdf", "run_3.pdf"}));
    // A null image has width 0, so this also fails when the page can't be rendered.
    QVERIFY(renderPdf(folder.filePath(QStringLiteral("run_3.pdf")), folder.filePath(QStringLiteral("p"))).width() > 0);
}

// Runs the same script twice, first without and then with titles and legends, and uses the plots
// of the first run to tell what a group gets when the script has no text for it.
void tst_PlotScriptRun::titlesAndLegendsPerPlot()
{
    Sheet sheet(columns(5, 10));
    PlotScriptData script;
    script.templatePlotType = 1;
    script.groups.append(selectionOf(sheet, {0, 1, 2}));
    script.groups.append(selectionOf(sheet, {0, 3, 4}));
    // The built plots first, as the reference.
    QVector<PlotWindow *> before = plotWindows();
    QVERIFY(!scriptWidget()->run_script(script, false));
    const QVector<PlotWindow *> plain = madeSince(before);
    QCOMPARE(plain.size(), 2);
    // Taken from the second group, the one that will have no title or legend text in the second
    // run.
    const QString builtTitle = titleOf(plain.at(1)->getPlot());
    const QStringList builtLegend = legendOf(plain.at(1)->getPlot(), 1);
    QCOMPARE(builtLegend.size(), 2);

    // One title and one legend text for two groups: lists shorter than the group list are allowed,
    // and the groups beyond their end keep the built texts.
    script.titles = QStringList{"First"};
    // One string holds all the legend texts of a group. It is cut at the comma and the space after
    // it is dropped, giving "Control" and "Treated".
    script.legends = QStringList{"Control, Treated"};
    // Taken again because the plots of the first run are still open and would otherwise count as
    // new.
    before = plotWindows();
    QVERIFY(!scriptWidget()->run_script(script, false));
    const QVector<PlotWindow *> made = madeSince(before);
    QCOMPARE(made.size(), 2);
    QCOMPARE(titleOf(made.at(0)->getPlot()), QStringLiteral("First"));
    QCOMPARE(legendOf(made.at(0)->getPlot(), 1), (QStringList{"Control", "Treated"}));
    QCOMPARE(titleOf(made.at(1)->getPlot()), builtTitle);
    QCOMPARE(legendOf(made.at(1)->getPlot(), 1), builtLegend);
}

// Here tabs separate the pieces. The plot has two legends: the first uses up "a" and "b", the
// second goes on with "c", and the surplus "d" is dropped without an error.
void tst_PlotScriptRun::legendPiecesGoOnToTheSecondLegend()
{
    Sheet sheet(columns(4, 10));
    PlotScriptData script;
    script.templatePlotType = 7;
    script.groups.append(selectionOf(sheet, {0, 1, 2, 3}, {3}));
    script.legends = QStringList{"a\tb\tc\td"};
    const QVector<PlotWindow *> before = plotWindows();
    QVERIFY(!scriptWidget()->run_script(script, false));
    const QVector<PlotWindow *> made = madeSince(before);
    QCOMPARE(made.size(), 1);
    QCOMPARE(legendOf(made.first()->getPlot(), 1), (QStringList{"a", "b"}));
    QCOMPARE(legendOf(made.first()->getPlot(), 7), QStringList{"c"});
}

// What decides is whether the run saves its plots. Saved plots may be closed to make room for the
// next ones, unsaved ones may not, and a run from a command follows the same rule.
void tst_PlotScriptRun::plotWindowLimit_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("interactive");
    QTest::newRow("saved plots make room") << true << true;
    QTest::newRow("saved plots make room, from a command") << true << false;
    QTest::newRow("unsaved plots stop the run") << false << true;
    QTest::newRow("unsaved plots stop a command's run") << false << false;
}

// 40 plots of the user's and a script of 60 groups: the limit is 50.
void tst_PlotScriptRun::plotWindowLimit()
{
    QFETCH(bool, saved);
    QFETCH(bool, interactive);
    QTemporaryDir folder;
    Sheet sheet(columns(3, 5));
    // A QPointer turns null when its window is deleted, so a user's plot closed by the run is
    // noticed below instead of leaving a dangling pointer.
    QVector<QPointer<PlotWindow>> users;
    for (int i = 0; i < 40; ++i) {
        users << newPlot(1);
        // Marked as changed so that the test can also tell that the run left the flag alone.
        users.last()->setWindowChanged(true);
    }
    PlotScriptData script = lineScript(sheet, 60);
    script.autoSave = saved;
    script.saveType = 5;
    RunAnswers answers;
    answers.folder = folder.path();
    const bool offer = app()->getOfferCloseAtPlotLimit();
    app()->setOfferCloseAtPlotLimit(true);
    const bool stopped = scriptWidget()->run_script(script, interactive);
    // This setting belongs to the whole application, so it is put back before the first check: a
    // failing check returns at once and would leave it changed for later tests.
    app()->setOfferCloseAtPlotLimit(offer);
    QCOMPARE(stopped, !saved);
    for (const QPointer<PlotWindow> &user : users)
        QVERIFY(user && user->isWindowChanged());
    QVERIFY(plotWindows().size() <= 50);
    if (saved) {
        // All 60 pictures exist although only 10 windows were free beside the user's 40, so the
        // run must have closed plots it had already saved.
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.png")}).size(), 60);
        QCOMPARE(answers.messages, QStringList());
    } else {
        // The run fills the 10 free places and stops at the next group, hence "Group 11" in the
        // message. A run from a command stops at the same point but shows nothing.
        QCOMPARE(plotWindows().size(), 50);
        QCOMPARE(answers.messages.size(), interactive ? 1 : 0);
        if (interactive)
            QVERIFY2(answers.messages.first().contains(QStringLiteral("Group 11")), qPrintable(answers.messages.first()));
    }
}

// A run removes the fits of the columns it plots. Two sheets with the same fits, only one of them
// used by the script, show that the removal reaches neither other columns nor other windows.
void tst_PlotScriptRun::fitsGoOnlyFromTheDataTheRunUses()
{
    Sheet used(columns(3, 10));
    Sheet unused(columns(3, 10));
    for (Sheet *sheet : {&used, &unused}) {
        sheet->window->getCurveFitList(1).append(RegInfo());
        // Cleared after adding the fit, so that a changed flag seen after the run can only come
        // from the run.
        sheet->window->setWindowChanged(false);
        QVERIFY(sheet->window->columnHasCurveFit(1));
    }
    // A column of the used window that no group plots: an earlier plot's fit.
    used.window->getCurveFitList(2).append(RegInfo());
    used.window->setWindowChanged(false);
    PlotScriptData script = lineScript(used, 1);
    QVERIFY(!scriptWidget()->run_script(script, false));
    QVERIFY(!used.window->columnHasCurveFit(1));
    QVERIFY(used.window->columnHasCurveFit(2));
    // Losing a fit counts as a change to the data window; the sheet that wasn't used must stay
    // unchanged.
    QVERIFY(used.window->isWindowChanged());
    QVERIFY(unused.window->columnHasCurveFit(1));
    QVERIFY(!unused.window->isWindowChanged());
}

// The template's type and settings go to every plot; the template itself
// and its data stay as they were.
void tst_PlotScriptRun::plotsAreCopiesOfTheTemplateWindow()
{
    // Template and run use different sheets, so the window id in a new plot's selection shows
    // which data it really took.
    Sheet templateData(columns(3, 10));
    Sheet runData(columns(4, 10));
    PlotWindow *templatePlot = newPlot(2);
    templatePlot->getPlotSelection() = selectionOf(templateData, {0, 1});
    // Differs from the master setting made in initTestCase(), so the copies can only have it from
    // this window.
    templatePlot->getPlot()->getPlotSettings().displayLegend = false;
    // buildPlot returns true on failure, like run_script.
    QVERIFY(!templatePlot->getPlot()->buildPlot(1, false, false, false, 0));
    // A fit stored on the template's plotted column.
    templateData.window->getCurveFitList(1).append(RegInfo());
    const int templateId = templatePlot->getWindowId();
    PlotScriptData script = lineScript(runData, 2);
    script.plotAttached = true;
    script.attachedPlotId = templateId;
    script.templatePlotType = 2;
    const QVector<PlotWindow *> before = plotWindows();
    QVERIFY(!scriptWidget()->run_script(script, true));
    const QVector<PlotWindow *> made = madeSince(before);
    QCOMPARE(made.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(made.at(i)->getPlotType(), 2);
        QVERIFY(!made.at(i)->getPlotSettings().displayLegend);
        // The data must come from the script's group, not from the template's selection: plot 0
        // uses column 1 and plot 1 uses column 2 of the run's sheet.
        QCOMPARE(made.at(i)->getPlotSelection().m_dataWindowId[0], runData.id);
        QCOMPARE(int(made.at(i)->getPlotSelection().m_columns[0][1]), i + 1);
        QVERIFY(made.at(i)->isActivePlot());
    }
    // No group uses the template's data: its fits stay.
    QVERIFY(templateData.window->columnHasCurveFit(1));
    // The template window must still be open under its old id, not reused for one of the new
    // plots.
    QCOMPARE(app()->getPlotWindowFromId(templateId), templatePlot);
    QCOMPARE(templatePlot->getPlotType(), 2);
}

void tst_PlotScriptRun::groupsOfClosedDataWindowsUseTheFrontOne()
{
    Sheet data(columns(3, 10));
    PlotScriptData script = lineScript(data, 1);
    {
        // This sheet lives only to the end of the block, so the second group keeps the id of a
        // data window that is closed before the run.
        Sheet gone(columns(3, 10));
        script.groups.append(selectionOf(gone, {0, 2}));
    }
    // Asked for after the block has ended, when the front data window can no longer be the closed
    // one.
    const int front = scriptWidget()->getDataWindowId();
    QVERIFY(front != -1);
    const QVector<PlotWindow *> before = plotWindows();
    QVERIFY(!scriptWidget()->run_script(script, false));
    QCOMPARE(madeSince(before).size(), 2);
    QCOMPARE(madeSince(before).last()->getPlotSelection().m_dataWindowId[0], front);
    // The record keeps the new window.
    QCOMPARE(script.groups.at(1).m_dataWindowId[0], front);
    // Both the window id and the reference beside it must be replaced, or the record would still
    // point at the closed window in one of them.
    QCOMPARE(script.groups.at(1).m_winRef[0], front);
}

// Run pressed again while the first run's folder dialog is open.
void tst_PlotScriptRun::aSecondRunWaitsForTheFirst()
{
    QTemporaryDir folder;
    Sheet sheet(columns(3, 10));
    PlotScriptData script = lineScript(sheet, 2);
    script.autoSave = true;
    RunAnswers answers;
    bool inner = false;
    int beeps = 0;
    // Called from inside the first run, at the moment it waits for a folder. It tries a second run
    // and then returns the folder, so the first one can go on. The captured locals must outlive
    // the outer run_script call.
    setFolderDialogHook([&](const QString &, const QString &) {
        // Holds the starting count at first and the number of beeps made by the second run after
        // the subtraction below.
        beeps = GetBeepCount();
        PlotScriptData again = lineScript(sheet, 1);
        inner = scriptWidget()->run_script(again, true);
        beeps = GetBeepCount() - beeps;
        return folder.path();
    });
    const QVector<PlotWindow *> before = plotWindows();
    QVERIFY(!scriptWidget()->run_script(script, true));
    // True means that the inner run was refused; it also beeped once instead of waiting in a
    // queue.
    QVERIFY(inner);
    QCOMPARE(beeps, 1);
    // Two plots and two files belong to the outer script's two groups. The inner script's single
    // group must have added neither.
    QCOMPARE(madeSince(before).size(), 2);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

// Supplies main(). The moc output is included below because a class with Q_OBJECT is declared in
// this source file and not in a header.
MP_TEST_MAIN(tst_PlotScriptRun)
#include "tst_plotscriptrun.moc"
