// The plot sections of formula scripts on real plot windows: the picture on
// the clipboard and in files, printing the plot and the page, the plot-script
// section (its overrides reset after a failed parse too, and the template of
// the saved script asked about before it is closed), and the calculator's
// load-script service. The program's start-up services are installed as the
// start-up installs them, and no section may reach a missing service's guard.

#include "ScriptTestSupport.h"

#include "shell/DataDialogRunner.h"
#include "core/AtomicSave.h"
#include "core/DataStreams.h"
#include "docfiles/PlotFile.h"
#include "formula/CalcRunServices.h"
#include "plotscript/FormulaScript.h"
#include "plot/build/PlotRebuild.h"
#include "plot/windows/LayoutWindow.h"
#include "plotscript/PlotScriptCommands.h"
#include "plotscript/PlotScriptFile.h"
#include "plotscript/PlotScriptParser.h"
#include "plotscript/PlotScriptWidget.h"
#include "plotscript/PlotScriptWindow.h"
#include "support/MPTestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QtTest>

namespace
{

// A file that cannot be opened reads as empty, so a missing file simply fails a startsWith check;
// printSections counts on this to see that nothing was printed.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the print dialog with a PDF file; how many dialogs came.
struct PrintToPdf {
    int asked = 0;
    explicit PrintToPdf(const QString &pdf)
    {
        // The hook holds this object's address and its own copy of the path, so the object must
        // stay where it is for as long as the hook is installed.
        DataDialogRunner::setHook([this, pdf](QDialog &dialog) {
            auto *print = qobject_cast<QPrintDialog *>(&dialog);
            // Another kind of dialog is left alone and not counted, so asked tells of print
            // dialogs only.
            if (!print)
                return;
            ++asked;
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            dialog.setResult(QDialog::Accepted);
        });
    }
    // Takes the hook down when the test function ends, also when a failed check returns early;
    // otherwise it would count into a destroyed object.
    ~PrintToPdf() { DataDialogRunner::setHook(nullptr); }
};

// Asks the application anew each time instead of keeping a pointer. initTestCase creates the
// window, and the callers use the result without a null check.
PlotScriptWindow *scriptWindow()
{
    return MPApplication::instance()->getPlotScriptWindow();
}

PlotScriptWidget *widget()
{
    return scriptWindow()->getScriptWidget();
}

} // namespace

class tst_ScriptPlotSections : public QObject, protected ScriptTestFixture
{
    Q_OBJECT

    QString inFolder(const QString &name) const { return QDir(folder.path()).filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(setUpScriptCase());
        // init() and most tests use these windows without creating them, so both are made once
        // here, before the first test runs.
        app()->createNewPlotScriptWin(false);
        app()->createNewLayoutWin(false);
        QVERIFY(scriptWindow());
    }
    void init()
    {
        // The script window and the parser data outlive a test, so both go back to their defaults
        // before the next test or data row; otherwise a prefix or axis override of one row could
        // decide the result of another.
        setUpScriptTest();
        scriptWindow()->resetToDefaults();
        widget()->resetDefaults();
        getScriptParserData().resetAxisVarFits();
    }
    void cleanup() { checkNoFaults(); }
    void cleanupTestCase() { tearDownScriptCase(); }

    void pictureToClipboard_data()
    {
        QTest::addColumn<QString>("script");
        // Says whether the clipboard must also hold a PDF. The last row expects none, and the test
        // checks its absence as strictly as its presence.
        QTest::addColumn<bool>("withPdf");
        QTest::newRow("#PICT") << "#PICT" << true;
        QTest::newRow("#METAFILE") << "#METAFILE" << true;
        QTest::newRow("#PICT/OPT") << "#PICT/OPT\nscale 200\n#END" << true;
        QTest::newRow("#METAFILE/OPT") << "#METAFILE/OPT\nscale 200\n#END" << false;
    }

    void pictureToClipboard()
    {
        QFETCH(QString, script);
        QFETCH(bool, withPdf);
        newPlotWindow();
        // Without this, a picture left by the preceding row would satisfy the checks even if the
        // script copied nothing.
        QApplication::clipboard()->clear();
        // runFormulaScript returns true on failure, so success is the negated result here and in
        // the tests below.
        QVERIFY(!runFormulaScript(script, 0, true, true));
        QVERIFY(messages.isEmpty());
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        const DataStreams &streams = GetConstDataStreams();
        QVERIFY(!data->data(streams.pictureMime).isEmpty());
        // A TIFF file opens with its byte order, MM for big-endian or II for little-endian, and
        // either one is accepted.
        QVERIFY(data->data(streams.tiffMime).startsWith("MM") || data->data(streams.tiffMime).startsWith("II"));
        QCOMPARE(data->data(streams.pdfMime).startsWith("%PDF"), withPdf);
    }

    void pictureToClipboardNeedsAPlot()
    {
        // No plot window is made first, so the section has nothing to copy and the run must report
        // failure.
        QVERIFY(runFormulaScript(QStringLiteral("#PICT"), 0, true, true));
    }

    void pictureToFile_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("file");
        // The first bytes expected in the file, which show that the content has the requested
        // format and not just the extension.
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("png") << "png" << "p.png" << QByteArray("\x89PNG");
        QTest::newRow("pdf") << "pdf" << "p.pdf" << QByteArray("%PDF");
        QTest::newRow("svg") << "svg" << "p.svg" << QByteArray("<?xml");
        QTest::newRow("bmp") << "bmp" << "p.bmp" << QByteArray("BM");
    }

    void pictureToFile()
    {
        QFETCH(QString, type);
        QFETCH(QString, file);
        QFETCH(QByteArray, start);
        newPlotWindow();
        // The script always names p.txt, while the rows expect the extension of the type: with
        // type png the picture must arrive in p.png.
        const QString script = QStringLiteral("#PICT/OPT\nfile \"p.txt\" type %1\n#END").arg(type);
        QVERIFY(!runFormulaScript(script, 0, true, true));
        QVERIFY(messages.isEmpty());
        QVERIFY(readAll(inFolder(file)).startsWith(start));
    }

    void printSections_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("withPlot");
        QTest::addColumn<bool>("printed");
        QTest::newRow("plot") << "#PLOT_PRINT" << true << true;
        QTest::newRow("no plot window") << "#PLOT_PRINT" << false << false;
        QTest::newRow("page layout") << "#PAGE_PRINT" << false << true;
    }

    void printSections()
    {
        QFETCH(QString, script);
        QFETCH(bool, withPlot);
        QFETCH(bool, printed);
        if (withPlot)
            newPlotWindow();
        const QString pdf = inFolder(QStringLiteral("printed.pdf"));
        // A PDF left by an earlier row would make the row without a plot window look as if it had
        // printed.
        QFile::remove(pdf);
        // Must exist before the script runs, since the print dialog comes up during the run.
        PrintToPdf printer(pdf);
        QCOMPARE(runFormulaScript(script, 0, true, true), !printed);
        // The row that fails expects no dialog at all: a missing plot has to be noticed before the
        // user is asked for a printer.
        QCOMPARE(printer.asked, printed ? 1 : 0);
        QCOMPARE(readAll(pdf).startsWith("%PDF"), printed);
    }

    // The parse had set the X limits before it stopped: a later run of the
    // window's script must not restyle its plots with them.
    void failedParseResetsOverrides()
    {
        // The limits line is valid and is taken in before bogus stops the parse, so 10 has already
        // been stored as a maximum when the run fails; it must be back at 0 afterwards.
        QVERIFY(runFormulaScript(QStringLiteral("#SCRIPT\nx axis limits 0 10\nbogus\n#END"), 0, true, true));
        const ScriptParserData &data = getScriptParserData();
        QCOMPARE(data.axes.at(0).axisBits, 0u);
        QCOMPARE(data.axes.at(0).maximum, 0.0);
    }

    // With the program's plot file writer installed, #SAVE writes the plot
    // window it names into a plot file and the window takes that file.
    void saveWritesAPlotFile()
    {
        PlotWindow *plot = newPlotWindow();
        QVERIFY(plot);
        // The name is given with .txt, but the file is expected as saved.qpc, with the extension
        // of a plot file.
        QVERIFY(!runFormulaScript(QStringLiteral("#SAVE\nwintype plot file \"saved.txt\"\n#END"), 0, true, true));
        QCOMPARE(messages, QStringList());
        const QString path = inFolder(QStringLiteral("saved.qpc"));
        QCOMPARE(plot->getFilePath(), path);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // A lower bound only, to tell a written plot from an empty or barely started file.
        QVERIFY(saved.size() > 100);
    }

    // Every road of a plot save in a script reaches the plot file writer:
    // into the named file, into the window's own file, and the save of a close.
    void plotSavesReachTheirWriter_data()
    {
        QTest::addColumn<QString>("script");
        // The file the save must end up in. Only the first row names one in its script; the other
        // two must fall back on the path the window already has.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("closes");
        QTest::newRow("#SAVE into a named file") << "#SAVE\nwintype plot file \"named.txt\"\n#END" << "named.qpc" << false;
        QTest::newRow("#SAVE into its own file") << "#SAVE\nwintype plot\n#END" << "own.qpc" << false;
        QTest::newRow("#CLOSE/OPT, saved") << "#CLOSE/OPT\nwintype plot save yes\n#END" << "own.qpc" << true;
    }

    void plotSavesReachTheirWriter()
    {
        QFETCH(QString, script);
        QFETCH(QString, file);
        QFETCH(bool, closes);
        // The closing row destroys the window during the test; a QPointer turns null then, where a
        // plain pointer would dangle.
        QPointer<PlotWindow> plot = newPlotWindow();
        QVERIFY(plot);
        // The window's own file is there already, as after an earlier save.
        QFile own(inFolder(QStringLiteral("own.qpc")));
        QVERIFY(own.open(QIODevice::WriteOnly));
        // Known old content, so that finding the plot file's leading bytes later proves the file
        // was replaced and not just left there.
        QCOMPARE(own.write("earlier"), qint64(7));
        own.close();
        AtomicSave::noteOpened(own.fileName());
        plot->setFilePath(own.fileName());
        plot->setSaveToFilePath(true);
        plot->setCurrentFileFormat(true);
        // Marked as changed so that the unchanged state checked at the end can only come from the
        // save.
        plot->setWindowChanged(true);
        QVERIFY(!runFormulaScript(script, 0, true, true));
        QCOMPARE(messages, QStringList());
        QFile saved(inFolder(file));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The current plot file's version leads it.
        QCOMPARE(saved.read(2), QByteArray::fromHex("0017"));
        // A closed window may be destroyed only when its pending deletion is carried out, so that
        // happens before the pointer is tested.
        flushDeletes();
        QCOMPARE(plot.isNull(), closes);
        if (plot)
            QVERIFY(!plot->isWindowChanged());
    }

    void parsedScriptReachesTheWindow()
    {
        // Gives the script's group real columns 1 and 2 to refer to.
        DataWindow *data = newDataWindow(3, 10);
        Q_UNUSED(data)
        runFormulaScript(QStringLiteral("#SCRIPT\nprefix \"fromscript_\"\nx axis limits 0 10\nbegin_group x 1 y 2 "
                                        "end_group\n#END"),
                         0, true, true);
        QCOMPARE(widget()->getScriptData().filePrefix, QStringLiteral("fromscript_"));
        QCOMPARE(widget()->getScriptData().groups.size(), 1);
        // The script did set X limits, yet no bit may remain: overrides last for one run, while
        // the prefix and the groups stay in the window.
        QCOMPARE(getScriptParserData().axes.at(0).axisBits, 0u);
    }

    // The window's saved script uses a template the parsed script does not name.
    void templateLeftBehind_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("report");
        QTest::addColumn<int>("answer");
        // The number of message boxes expected. A question comes only if the plot has changes and
        // the run may report; with changes but no reporting, the plot is kept rather than losing
        // them silently.
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("kept");
        QTest::newRow("unchanged: closed") << false << true << int(QMessageBox::Discard) << 0 << false;
        QTest::newRow("changed, asked, discarded") << true << true << int(QMessageBox::Discard) << 1 << false;
        QTest::newRow("changed, asked, cancelled") << true << true << int(QMessageBox::Cancel) << 1 << true;
        QTest::newRow("changed, not interactive: kept") << true << false << int(QMessageBox::Discard) << 0 << true;
    }

    void templateLeftBehind()
    {
        QFETCH(bool, changed);
        QFETCH(bool, report);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(bool, kept);
        PlotWindow *plot = newPlotWindow();
        const QPointer<PlotWindow> guard(plot);
        plot->setWindowChanged(changed);
        PlotScriptData saved;
        // Makes the plot the template of the script the window holds, which together with the file
        // path below stands for a saved script.
        saved.plotAttached = true;
        saved.attachedPlotId = plot->getWindowId();
        widget()->setAllValues(saved, false);
        scriptWindow()->setFilePath(inFolder(QStringLiteral("saved.qsc")));
        scriptWindow()->setSaveToFilePath(true);
        int asked = 0;
        // Counts the questions and gives the row's answer. It refers to local variables, so it
        // must not stay installed after this function returns; the hooks are installed again right
        // after the run.
        MPApplication::setMessageBoxHook([&](QMessageBox &) {
            ++asked;
            return answer;
        });
        runFormulaScript(QStringLiteral("#SCRIPT\nprefix \"p\"\n#END"), 0, true, report);
        installHooks();
        flushDeletes();
        QCOMPARE(asked, questions);
        QCOMPARE(!guard.isNull(), kept);
        // A kept plot must still have its changes marked, so neither the cancelled question nor
        // the silent run may have saved or cleared them.
        if (kept)
            QCOMPARE(guard->isWindowChanged(), changed);
    }

    // The same template named by the parsed script stays, unasked.
    void namedTemplateStays()
    {
        PlotWindow *plot = newPlotWindow();
        const QPointer<PlotWindow> guard(plot);
        // With changes present, an attempt to close the plot would raise a question, so the empty
        // message list below carries weight.
        plot->setWindowChanged(true);
        PlotScriptData saved;
        saved.plotAttached = true;
        saved.attachedPlotId = plot->getWindowId();
        widget()->setAllValues(saved, false);
        scriptWindow()->setFilePath(inFolder(QStringLiteral("saved.qsc")));
        scriptWindow()->setSaveToFilePath(true);
        // Hands the record over directly, without script text, so the parsed script carries the
        // same template id as the window's own.
        runParsedPlotScript(saved, true);
        flushDeletes();
        QVERIFY(guard);
        QVERIFY(messages.isEmpty());
    }

    // The calculator's sload: the named file into the plot-script window.
    void calculatorLoadsAScript()
    {
        PlotScriptData script;
        script.filePrefix = QStringLiteral("calc_");
        widget()->setAllValues(script, false);
        QVERIFY(!savePlotScriptFile(scriptWindow(), inFolder(QStringLiteral("calc.qsc"))));
        // Clears the prefix from the window, so that finding calc_ again proves it was read from
        // the file.
        widget()->resetDefaults();
        CalcRunServices services;
        // The name comes without folder or extension, so the service has to find calc.qsc in the
        // test's folder by itself.
        QVERIFY(!services.loadScript(QStringLiteral("calc")));
        QCOMPARE(widget()->getScriptData().filePrefix, QStringLiteral("calc_"));
        QVERIFY(services.loadScript(QStringLiteral("absent")));
    }
};

MP_TEST_MAIN(tst_ScriptPlotSections)
#include "tst_scriptplotsections.moc"
