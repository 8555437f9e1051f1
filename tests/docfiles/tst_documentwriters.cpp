// The save commands of plot, layout and plot-script windows, the folder
// chooser, and the whole-text-file reader.
#include "shell/FileSettings.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "shell/MessageCatcher.h"
#include "core/Accessors.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/DocumentWriters.h"
#include "docfiles/FileFilters.h"
#include "docfiles/FolderChooser.h"
#include "docfiles/OpenDocuments.h"
#include "core/TextCodecList.h"
#include "import/TextImport.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptFile.h"
#include "plotscript/PlotScriptWindow.h"
#include "SaveAnswer.h"
#include "support/FaultCatcher.h"
#include "support/MPTestMain.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace
{
MPApplication *app()
{
    return MPApplication::instance();
}

// What an installed writer was asked to do; it writes a small file unless
// told to fail.
struct WriteRecord {
    // Counted before the outcome is known, so a test can tell a writer that failed from one that
    // was not called.
    int calls = 0;
    QString path;
    int version = 0;
    bool option = false;
    // Only the image writer sets this; it stays -1 when a document writer ran. In the same way
    // version and option keep their initial values after a picture or a plot script.
    int type = -1;
    // Can be switched between two saves of one test, as saveInPlace does, because it is read at
    // each write and not when the writers are installed.
    bool fail = false;

    // Returns true on failure, the convention the save functions follow. The call and the path are
    // recorded first, so a forced failure still shows where the write would have gone, though no
    // file appears. Without the forced failure the result comes from the disk: "written" has 7
    // bytes, and a short write or a file that cannot be opened, for example in a folder that does
    // not exist, counts as failed.
    bool write(const QString &to)
    {
        ++calls;
        path = to;
        if (fail)
            return true;
        QFile file(to);
        return !file.open(QIODevice::WriteOnly) || file.write("written") != 7;
    }
};

// Installs writers for the test's life and takes them away after.
struct InstalledWriters {
    WriteRecord record;
    explicit InstalledWriters(bool fail)
    {
        record.fail = fail;
        DocumentWriters &writers = documentWriters();
        // The fourth argument has a different meaning for plots and layouts, data for one and
        // contained plots for the other. Both land in record.option, so one data column can check
        // either.
        writers.plot = [this](PlotWindow *, const QString &path, int version, bool withData) {
            record.version = version;
            record.option = withData;
            return record.write(path);
        };
        writers.layout = [this](LayoutWindow *, const QString &path, int version, bool savePlots) {
            record.version = version;
            record.option = savePlots;
            return record.write(path);
        };
        writers.image = [this](WindowBase *, const QString &path, FileTypes::FileTypeId type) {
            record.type = type;
            return record.write(path);
        };
        // A plot script has neither version nor option, so only the path and the call count say
        // anything about its write.
        writers.plotScript = [this](PlotScriptWindow *, const QString &path) { return record.write(path); };
    }
    // Puts back an empty set of writers and not the set found at construction. The tests for
    // missing writers rely on this, whatever order the tests run in.
    ~InstalledWriters() { documentWriters() = DocumentWriters(); }
};

PlotWindow *newPlot()
{
    return app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 1, false, false);
}

// A plot is made anew on each call, while layout and script are the windows that exist already.
// Any kind other than "plot" or "layout" gives the script window, so a misspelt kind in a data row
// would quietly test plot scripts.
WindowBase *windowOfKind(const QString &kind)
{
    if (kind == QLatin1String("plot"))
        return newPlot();
    if (kind == QLatin1String("layout"))
        return GetLayoutWindow();
    return GetPlotScriptWindow();
}

// Picks the Save As command by the window's real type. A window that is neither layout nor plot is
// taken for a plot script, and qobject_cast hands over null if it is not one.
bool saveAs(WindowBase *window)
{
    if (auto *layout = qobject_cast<LayoutWindow *>(window))
        return SaveLayoutAs(layout);
    if (auto *plot = qobject_cast<PlotWindow *>(window))
        return SavePlotAs(plot);
    return SaveScriptFileAs(qobject_cast<PlotScriptWindow *>(window));
}

// The twin of saveAs for the plain Save command, which may write in place. On a window without a
// file path it has to ask for a name, and the test for missing writers uses it that way.
bool save(WindowBase *window)
{
    if (auto *layout = qobject_cast<LayoutWindow *>(window))
        return SaveLayout(layout);
    if (auto *plot = qobject_cast<PlotWindow *>(window))
        return SavePlot(plot);
    return SaveScriptFile(qobject_cast<PlotScriptWindow *>(window));
}

QString missingWriter(const char *what)
{
    return QStringLiteral("no writer of %1 is installed").arg(QLatin1String(what));
}

QString refusalText(const char *kind, const char *file, const char *suffixes)
{
    // The three-string form of arg fills the markers in one pass, so a file name that itself holds
    // something like %3 would not be filled in again.
    return QStringLiteral("The %1 cannot be saved as \"%2\": it is saved as files ending in %3.")
        .arg(QLatin1String(kind), QLatin1String(file), QLatin1String(suffixes));
}

// Builds the expected text from the program's own error table, so rewording an error does not
// break the tests. Each %1 is replaced, and a text without the marker passes through unchanged.
QString errorText(ErrorStrings::ErrorStringId id, const QString &arg)
{
    QString text = GetErrorString(id);
    text.replace(QLatin1String("%1"), arg);
    return text;
}

// A failed check in here returns only from this helper; the calling test is marked as failed but
// runs on. The file is closed when the function ends, so the bytes are there for the next reader.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Without a path the next Save must ask again, and without the changed flag the window starts as
// if untouched. A window shared by several tests needs both.
void resetWindow(WindowBase *window)
{
    window->clearFilePath();
    window->setWindowChanged(false);
}
} // namespace

class tst_DocumentWriters : public QObject
{
    Q_OBJECT

private:
    // Taken afresh before each test and written back after it, since a save changes the last
    // filter, the save folder and the recent files.
    FileSettings savedFiles;
    RecentFiles savedRecent;

private slots:
    // Creates the layout and the plot-script window only if the application has none yet.
    // windowOfKind and cleanup then use both without asking whether they exist.
    void initTestCase()
    {
        if (!GetLayoutWindow())
            app()->createNewLayoutWin(false);
        if (!GetPlotScriptWindow())
            app()->createNewPlotScriptWin(false);
        QVERIFY(GetLayoutWindow());
        QVERIFY(GetPlotScriptWindow());
    }

    void init()
    {
        savedFiles = GetConstFileSettings();
        savedRecent = app()->getRecentFiles();
    }

    void cleanup()
    {
        GetFileSettings() = savedFiles;
        app()->getRecentFiles() = savedRecent;
        resetWindow(GetLayoutWindow());
        resetWindow(GetPlotScriptWindow());
        // Plots made by newPlot are thrown away here, unsaved changes included, so that no test
        // inherits the plots of an earlier one.
        app()->closeAllPlotWindows(MP::DiscardChanges);
        // Carries out pending deleteLater requests at once, so an object released that way during
        // the test does not live on into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Without writers, which only a bare test application lacks, nothing is
    // written and the window keeps its changes and has no path: a name of the
    // wrong kind is refused to the user, a missing writer is an internal
    // fault, shown to no user and caught by the menu sweep's detector.
    void saveAsWithoutWriterWritesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fault");
        // The order matters, because the refusal names the suffixes in exactly this order after
        // the window's own one. For a plot the message ends in "qpc, bmp, jpeg, jpg, tiff, tif,
        // png, svg, pdf".
        const char *images = "bmp, jpeg, jpg, tiff, tif, png, svg, pdf";
        QTest::newRow("plot file") << "plot" << "x.qpc" << "" << missingWriter("plot files");
        QTest::newRow("plot as picture") << "plot" << "x.png" << "" << missingWriter("pictures");
        // The short names of JPEG and TIFF are the same pictures.
        QTest::newRow("plot as jpg") << "plot" << "x.jpg" << "" << missingWriter("pictures");
        QTest::newRow("layout as tif") << "layout" << "x.tif" << "" << missingWriter("pictures");
        // The joined QByteArray is a temporary that lives to the end of the whole statement, and
        // refusalText has copied its characters into a QString by then. Each row fills either
        // message or fault and leaves the other empty.
        QTest::newRow("plot as gif") << "plot" << "x.gif"
                                     << refusalText("plot", "x.gif", QByteArray("qpc, ").append(images).constData())
                                     << "";
        QTest::newRow("plot without suffix") << "plot" << "x"
                                             << refusalText("plot", "x", QByteArray("qpc, ").append(images).constData())
                                             << "";
        QTest::newRow("layout file") << "layout" << "x.qpl" << "" << missingWriter("layout files");
        QTest::newRow("layout as pdf") << "layout" << "x.pdf" << "" << missingWriter("pictures");
        // A suffix that belongs to another kind of document is refused like an unknown one: a
        // layout does not fall back to writing a plot file.
        QTest::newRow("layout as qpc") << "layout" << "x.qpc"
                                       << refusalText("layout", "x.qpc", QByteArray("qpl, ").append(images).constData())
                                       << "";
        QTest::newRow("plot script") << "script" << "x.qsc" << "" << missingWriter("plot-script files");
    }

    void saveAsWithoutWriterWritesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(QString, fault);
        QTemporaryDir dir;
        WindowBase *window = windowOfKind(kind);
        QVERIFY(window);
        // The flag has to be set beforehand, or the later check that the window is still changed
        // would prove nothing.
        window->setWindowChanged(true);
        SaveAnswer answer(dir.filePath(file), QString());
        MessageCatcher messages;
        FaultCatcher detector;
        // Plain Save is enough here. The window has no path, so the command goes on to ask for a
        // name, and asked must come out as 1.
        QVERIFY(save(window));
        QCOMPARE(answer.asked, 1);
        // An empty column stands for an empty list and not for a list holding one empty text, so a
        // stray message or fault fails the row as surely as a wrong one.
        QCOMPARE(messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(detector.faults, fault.isEmpty() ? QStringList() : QStringList{fault});
        QVERIFY(!QFileInfo::exists(dir.filePath(file)));
        QVERIFY(window->isWindowChanged());
        QVERIFY(!window->getHasFilePath());
        // Compared with the list taken in init, so this notices an added entry as well as a
        // changed order.
        QVERIFY(app()->getRecentFiles().list == savedRecent.list);
    }

    // The style is saved under the chosen name and opened from any style file;
    // a file that is not one is reported and changes nothing.
    void styleFilesSaveAndOpen()
    {
        QTemporaryDir dir;
        const QString saved = dir.filePath("look.qst");
        // The hook holds saved by reference and so must be gone before that variable is. It is
        // removed right after the one save that needs it.
        setSaveFileDialogHook([&saved](const QString &, const QString &, QString &) { return saved; });
        MessageCatcher messages;
        QVector<QColor> colors = GetDefaultColors();
        const QVector<QColor> before = colors;
        // QVector shares its data until one copy is written to, so before keeps the old colours
        // although it was copied from the same list. Index 3 is the entry followed through saving
        // and reopening.
        colors[3] = QColor(1, 2, 3);
        app()->setDefaultColors(colors);
        QVERIFY(!SaveStyleFile(true));
        setSaveFileDialogHook(nullptr);
        // The setting holds the bare name: for "look.qst" it is "look", without folder or suffix.
        QCOMPARE(GetConstFileSettings().styleFileName, QStringLiteral("look"));
        // The old colours come back before the file is opened. Otherwise the next check would find
        // QColor(1, 2, 3) in place even if opening did nothing.
        app()->setDefaultColors(before);
        QVERIFY(!OpenAFile(saved, false, false, false));
        QCOMPARE(GetDefaultColors().at(3), QColor(1, 2, 3));
        writeBytes(dir.filePath("bad.qst"), "style");
        QVERIFY(OpenAFile(dir.filePath("bad.qst"), false, false, false));
        // One message in the whole test means that saving and the first opening stayed silent and
        // only bad.qst was reported.
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().contains(QStringLiteral("bad.qst")));
        QCOMPARE(GetDefaultColors().at(3), QColor(1, 2, 3));
        // The default colours are not among the things cleanup restores, so this test puts them
        // back itself.
        app()->setDefaultColors(before);
    }

    // The entry picks the version and whether data or plots go with it;
    // older versions leave the file one that Save does not overwrite.
    void plotAndLayoutFileByEntry_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("native");
        // The older versions are the last two entries of each list, so they are counted from the
        // end and the rows still hold when picture entries are added in the middle.
        const int plots = buildSavePlotFilterList().size();
        const int layouts = buildSaveLayoutFilterList().size();
        QTest::newRow("plot") << "plot" << 0 << 23 << true << true;
        QTest::newRow("plot, picture without data") << "plot" << 1 << 23 << false << true;
        QTest::newRow("plot, 4.0") << "plot" << plots - 2 << 17 << true << false;
        QTest::newRow("plot, 4.5") << "plot" << plots - 1 << 19 << true << false;
        // Entry -1 means the dialog reported no chosen entry. The save then has to use the current
        // version with data, the same result as for entry 0.
        QTest::newRow("plot, no entry") << "plot" << -1 << 23 << true << true;
        QTest::newRow("layout without plots") << "layout" << 0 << 20 << false << true;
        QTest::newRow("group layout") << "layout" << 1 << 20 << true << true;
        QTest::newRow("layout, 4.0") << "layout" << layouts - 2 << 16 << true << false;
        QTest::newRow("layout, 4.5") << "layout" << layouts - 1 << 17 << true << false;
    }

    void plotAndLayoutFileByEntry()
    {
        QFETCH(QString, kind);
        QFETCH(int, entry);
        QFETCH(int, version);
        QFETCH(bool, option);
        QFETCH(bool, native);
        QTemporaryDir dir;
        const bool plot = kind == QLatin1String("plot");
        const QVector<QString> list = plot ? buildSavePlotFilterList() : buildSaveLayoutFilterList();
        // The text of the entry, and not its index, is what the dialog hands back, so index -1 has
        // to become an empty string here.
        const QString chosen = entry >= 0 ? list.at(entry) : QString();
        const QString path = dir.filePath(plot ? "fig.qpc" : "page.qpl");
        WindowBase *window = windowOfKind(kind);
        window->setWindowChanged(true);
        InstalledWriters writers(false);
        SaveAnswer answer(path, chosen);
        MessageCatcher messages;
        QVERIFY(!saveAs(window));
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(writers.record.calls, 1);
        QCOMPARE(writers.record.path, path);
        QCOMPARE(writers.record.version, version);
        QCOMPARE(writers.record.option, option);
        QCOMPARE(window->getFilePath(), path);
        // The window is named after the file without folder and last suffix: "fig.qpc" gives "fig"
        // and "page.qpl" gives "page".
        QCOMPARE(window->getWindowName(), QFileInfo(path).completeBaseName());
        // True only for the current version. After saving with the 4.0 or 4.5 entry the window
        // knows its path, but the flag that lets Save write there without asking is off.
        QCOMPARE(window->getSaveToFilePath(), native);
        // The chosen entry is remembered word for word, separately for plots and layouts. In the
        // row without an entry the remembered text must be empty too.
        QCOMPARE(plot ? GetConstFileSettings().lastPlotSaveFilter : GetConstFileSettings().lastLayoutSaveFilter,
                 chosen);
        // Compared as QDir and not as strings, so a trailing slash in the stored folder makes no
        // difference.
        QCOMPARE(QDir(GetConstFileSettings().saveFolder), QDir(dir.path()));
        // Layouts do not join the recent files.
        QCOMPARE(app()->getRecentFiles().isInList(NamePathPair(path)), plot);
    }

    // A name typed without an extension takes the chosen entry's, and the
    // entry's writer writes it; a name with an extension keeps it.
    void typedNameTakesTheEntrysExtension_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("image"); // the picture type, -1 for the document itself
        QTest::newRow("plot") << "plot" << "fig" << buildSavePlotFilterList().first() << "fig.qpc" << -1;
        QTest::newRow("plot, older version") << "plot" << "fig" << buildSavePlotFilterList().last() << "fig.qpc" << -1;
        QTest::newRow("plot as a picture") << "plot" << "fig" << "PNG (*.png)" << "fig.png" << int(FileTypes::Png);
        // The part after the last point counts as an extension, so "run.final" is not completed to
        // "run.final.qpc". The value -2 marks the row as a refusal, and its written column is not
        // looked at.
        QTest::newRow("plot, two points in the name")
            << "plot" << "run.final" << buildSavePlotFilterList().first() << "run.final" << -2;
        QTest::newRow("layout") << "layout" << "page" << buildSaveLayoutFilterList().first() << "page.qpl" << -1;
        // Depends on the fourth entry of the layout list being JPEG. The extension added is the
        // long form, giving "page.jpeg" and not "page.jpg".
        QTest::newRow("layout as a picture")
            << "layout" << "page" << buildSaveLayoutFilterList().at(3) << "page.jpeg" << int(FileTypes::Jpeg);
        QTest::newRow("layout, its own extension")
            << "layout" << "page.qpl" << buildSaveLayoutFilterList().first() << "page.qpl" << -1;
        QTest::newRow("plot script") << "script" << "steps" << buildScriptOpenFilterList() << "steps.qsc" << -1;
    }

    void typedNameTakesTheEntrysExtension()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, entry);
        QFETCH(QString, written);
        QFETCH(int, image);
        QTemporaryDir dir;
        WindowBase *window = windowOfKind(kind);
        window->setWindowChanged(true);
        InstalledWriters writers(false);
        SaveAnswer answer(dir.filePath(typed), entry);
        MessageCatcher messages;
        // The command runs once and its result is kept, because a second call would save again and
        // spoil the call count.
        const bool failed = saveAs(window);
        if (image == -2) {
            // An extension of no kind it writes: refused, as before.
            QVERIFY(failed);
            QCOMPARE(writers.record.calls, 0);
            return;
        }
        QVERIFY(!failed);
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(writers.record.calls, 1);
        QCOMPARE(writers.record.path, dir.filePath(written));
        QVERIFY(QFileInfo::exists(dir.filePath(written)));
        if (image >= 0) {
            // For a picture the type handed to the image writer is checked. For a document the
            // window's path and name are checked instead, since a picture does not change those.
            QCOMPARE(writers.record.type, image);
        } else {
            QCOMPARE(window->getFilePath(), dir.filePath(written));
            // Taken from the typed name, which gives the same base name with or without a suffix:
            // both "page" and "page.qpl" lead to "page".
            QCOMPARE(window->getWindowName(), QFileInfo(typed).completeBaseName());
        }
    }

    // A picture leaves the window's path and name and the recent files alone.
    void pictureKeepsTheWindowsFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("type");
        QTest::newRow("plot as png") << "plot" << "a.png" << int(FileTypes::Png);
        QTest::newRow("plot as svg") << "plot" << "a.svg" << int(FileTypes::Svg);
        QTest::newRow("layout as pdf") << "layout" << "a.pdf" << int(FileTypes::Pdf);
        QTest::newRow("layout as bmp") << "layout" << "a.bmp" << int(FileTypes::Bmp);
    }

    void pictureKeepsTheWindowsFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(int, type);
        QTemporaryDir dir;
        WindowBase *window = windowOfKind(kind);
        // Read before the save, because a new plot's name is not known in advance and must come
        // out the same.
        const QString name = window->getWindowName();
        window->setWindowChanged(true);
        InstalledWriters writers(false);
        // The entry says PNG in all rows while the file may end in svg, pdf or bmp. The type
        // expected below follows the file's suffix, so the suffix of a typed name wins over the
        // chosen entry.
        SaveAnswer answer(dir.filePath(file), QStringLiteral("PNG (*.png)"));
        QVERIFY(!saveAs(window));
        QCOMPARE(writers.record.type, type);
        QVERIFY(QFileInfo::exists(dir.filePath(file)));
        QVERIFY(!window->getHasFilePath());
        QCOMPARE(window->getWindowName(), name);
        QVERIFY(window->isWindowChanged());
        QVERIFY(!app()->getRecentFiles().isInList(NamePathPair(dir.filePath(file))));
        // The entry is remembered after a picture as well, exactly as the dialog gave it, even
        // when the suffix led to another type.
        QCOMPARE(kind == QLatin1String("plot") ? GetConstFileSettings().lastPlotSaveFilter
                                               : GetConstFileSettings().lastLayoutSaveFilter,
                 QStringLiteral("PNG (*.png)"));
    }

    // A failed write keeps the window as it was; plot scripts, whose writer
    // says nothing, are reported with the save error.
    void failedWriteKeepsTheWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("plot") << "plot" << "f.qpc" << QStringList();
        QTest::newRow("layout") << "layout" << "f.qpl" << QStringList();
        QTest::newRow("picture") << "plot" << "f.png" << QStringList();
        // The error names the file alone, "f.qsc", without its folder. The other rows expect no
        // message because for them the save command adds nothing of its own.
        QTest::newRow("plot script") << "script" << "f.qsc"
                                     << QStringList{errorText(ErrorStrings::Err19, QStringLiteral("f.qsc"))};
    }

    void failedWriteKeepsTheWindow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(QStringList, messages);
        QTemporaryDir dir;
        WindowBase *window = windowOfKind(kind);
        const QString name = window->getWindowName();
        window->setWindowChanged(true);
        InstalledWriters writers(true);
        SaveAnswer answer(dir.filePath(file), QString());
        MessageCatcher caught;
        QVERIFY(saveAs(window));
        // The writer has to be reached. Without this check a save refused earlier would pass the
        // remaining checks for the wrong reason.
        QCOMPARE(writers.record.calls, 1);
        QCOMPARE(caught.texts, messages);
        QVERIFY(window->isWindowChanged());
        QVERIFY(!window->getHasFilePath());
        QCOMPARE(window->getWindowName(), name);
        QVERIFY(!app()->getRecentFiles().isInList(NamePathPair(dir.filePath(file))));
    }

    // In place: unchanged writes nothing; a failed write of a layout or plot
    // script clears the flag so that the next Save asks, a plot keeps it.
    void saveInPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("keepsFlagOnFailure");
        QTest::newRow("plot") << "plot" << "p.qpc" << true;
        QTest::newRow("layout") << "layout" << "p.qpl" << false;
        QTest::newRow("plot script") << "script" << "p.qsc" << false;
    }

    void saveInPlace()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(bool, keepsFlagOnFailure);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        // Gives the window a real file at its path, as after an earlier save, before the path is
        // set.
        writeBytes(path, "old");
        WindowBase *window = windowOfKind(kind);
        window->setFilePath(path);
        // The path alone is not enough for a save in place; this flag must be on too. It is what
        // an older-version save leaves off and what the last part of this test watches.
        window->setSaveToFilePath(true);
        window->setWindowChanged(false);
        InstalledWriters writers(false);
        // Braces are needed: with round brackets the line would declare a function and not an
        // object. The answer is there only so that asked can be seen to stay 0.
        SaveAnswer answer{QString(), QString()};
        // An unchanged window is no failure. Save returns false and the writer is not called.
        QVERIFY(!save(window));
        QCOMPARE(writers.record.calls, 0);

        window->setWindowChanged(true);
        QVERIFY(!save(window));
        QCOMPARE(answer.asked, 0);
        QCOMPARE(writers.record.calls, 1);
        QCOMPARE(writers.record.path, path);
        if (kind == QLatin1String("plot")) {
            // Saving in place shows no entries to choose from, so the current version is used, 23
            // for plots with their data and 20 for layouts.
            QCOMPARE(writers.record.version, 23);
            QVERIFY(writers.record.option);
        } else if (kind == QLatin1String("layout")) {
            QCOMPARE(writers.record.version, 20);
        } else {
            QVERIFY(!window->isWindowChanged());
        }

        // Save skips an unchanged window, so the flag is set again or the failing writer would not
        // be reached at all.
        window->setWindowChanged(true);
        writers.record.fail = true;
        MessageCatcher caught;
        QVERIFY(save(window));
        QCOMPARE(window->getSaveToFilePath(), keepsFlagOnFailure);
        // The path survives the failure for each kind, and only the permission to overwrite it may
        // go. The window also stays changed, so the work still counts as unsaved.
        QCOMPARE(window->getFilePath(), path);
        QVERIFY(window->isWindowChanged());
    }

    void plotScriptSaveAsTakesTheFile()
    {
        QTemporaryDir dir;
        PlotScriptWindow *script = GetPlotScriptWindow();
        script->setWindowChanged(true);
        GetFileSettings().plotScriptFolder = dir.path();
        InstalledWriters writers(false);
        // The recording writer opens a QFile, which does not create missing folders. Without this
        // folder the write would fail and the save with it.
        QDir(dir.path()).mkdir(QStringLiteral("elsewhere"));
        const QString path = dir.filePath("elsewhere/run.qsc");
        SaveAnswer answer(path, QString());
        QVERIFY(!SaveScriptFileAs(script));
        // The dialog must start in the script folder from the settings. The answer then lies one
        // level deeper, so the later check can see the setting move to "elsewhere".
        QVERIFY(answer.startPath.startsWith(dir.path()));
        QVERIFY(!script->isWindowChanged());
        QCOMPARE(script->getFilePath(), path);
        QVERIFY(script->getSaveToFilePath());
        QCOMPARE(QDir(GetConstFileSettings().plotScriptFolder), QDir(dir.filePath("elsewhere")));
        QVERIFY(app()->getRecentFiles().isInList(NamePathPair(path)));
    }

    // ---- The folder chooser

    void folderChooserAsksTheHook_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("chosen") << "/tmp/chosen";
        QTest::newRow("cancelled") << "";
    }

    void folderChooserAsksTheHook()
    {
        QFETCH(QString, answer);
        QStringList asked;
        // The hook captures locals by reference. It is taken away before the first comparison,
        // because a failing QCOMPARE leaves the test at once and would leave the hook behind.
        setFolderDialogHook([&](const QString &caption, const QString &start) {
            asked << caption << start;
            return answer;
        });
        const QString chosen = GetDirectoryName(QStringLiteral("Choose a Folder"), QStringLiteral("/tmp/start"), nullptr);
        setFolderDialogHook(nullptr);
        QCOMPARE(chosen, answer);
        // Caption and start folder must reach the hook unchanged, in that order, and exactly once:
        // a second call would make the list four entries long.
        QCOMPARE(asked, (QStringList{QStringLiteral("Choose a Folder"), QStringLiteral("/tmp/start")}));
    }

    // The dialog itself, answered from a timer while it runs.
    void folderChooserDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted in a sub-folder") << true;
        QTest::newRow("cancelled") << false;
    }

    void folderChooserDialog()
    {
        QFETCH(bool, accept);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        const QString sub = QDir(dir.path()).filePath(QStringLiteral("sub"));
        QString seenCaption, seenLabel, seenFolder;
        // No real file mode is negative, so a dialog that was not seen cannot pass the mode check
        // by chance.
        int seenMode = -1;
        QFileDialog::Options seenOptions;
        QTimer timer;
        timer.setInterval(20);
        // GetDirectoryName does not return until the dialog closes, so the test has to act from
        // inside the dialog's own event loop. The timer tries every 20 ms until a file dialog is
        // the active modal widget, then stops so that the answer is given only once.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer.stop();
            seenCaption = dialog->windowTitle();
            seenLabel = dialog->labelText(QFileDialog::Accept);
            // Read before setDirectory below, so that it shows the folder the dialog opened in and
            // not the one chosen.
            seenFolder = dialog->directory().absolutePath();
            seenMode = dialog->fileMode();
            seenOptions = dialog->options();
            if (accept) {
                dialog->setDirectory(sub);
                // Queued, so the dialog closes only after this handler has returned and not in the
                // middle of it.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            } else {
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            }
        });
        timer.start();
        const QString chosen = GetDirectoryName(QStringLiteral("Pick"), dir.path(), nullptr);
        // Checked only after the dialog has closed. A failing check inside the timer's handler
        // would leave the handler alone, and the dialog would stay open.
        QCOMPARE(seenCaption, QStringLiteral("Pick"));
        QCOMPARE(seenLabel, QStringLiteral("Choose"));
        QCOMPARE(QDir(seenFolder), QDir(dir.path()));
        QCOMPARE(seenMode, int(QFileDialog::Directory));
        QVERIFY(seenOptions.testFlag(QFileDialog::ShowDirsOnly));
        QVERIFY(seenOptions.testFlag(QFileDialog::DontResolveSymlinks));
        if (accept)
            QCOMPARE(QDir(chosen), QDir(sub));
        else
            QVERIFY(chosen.isEmpty());
    }

    // ---- Whole text files

    void readTextFileDecodes_data()
    {
        const TextCodecList *codecs = GetTextCodecList();
        const int latin1 = codecs->getIndexFromCodecId(TextCodecList::Latin1Mib);
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("codec");
        QTest::addColumn<qint64>("maxChars");
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF, CR and LF become LF") << QByteArray("a\r\nb\rc\nd") << codecs->utf8Index << qint64(100)
                                                    << QStringLiteral("a\nb\nc\nd");
        // Only CR followed by LF is a pair. In the other order the LF ends one line and the CR a
        // second, empty one.
        QTest::newRow("LF then CR is two line ends") << QByteArray("a\n\rb") << codecs->utf8Index << qint64(100)
                                                     << QStringLiteral("a\n\nb");
        QTest::newRow("lone CR beside pairs") << QByteArray("a\rb\r\nc") << codecs->utf8Index << qint64(100)
                                              << QStringLiteral("a\nb\nc");
        QTest::newRow("Latin-1 as chosen") << QByteArray("\xb5m") << latin1 << qint64(100)
                                           << QStringLiteral(u"\u00b5m");
        QTest::newRow("UTF-8 as chosen") << QByteArray("\xc2\xb5m") << codecs->utf8Index << qint64(100)
                                         << QStringLiteral(u"\u00b5m");
        QTest::newRow("UTF-8 mark wins over Latin-1") << QByteArray("\xef\xbb\xbf\xc2\xb5") << latin1 << qint64(100)
                                                      << QStringLiteral(u"\u00b5");
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end. The six bytes are the mark, 00 68 for "h" and 03 bc for the Greek letter.
        QTest::newRow("UTF-16BE mark wins over Latin-1")
            << QByteArray("\xfe\xff\x00h\x03\xbc", 6) << latin1 << qint64(100) << QStringLiteral(u"h\u03bc");
        QTest::newRow("UTF-16LE mark wins over UTF-8")
            << QByteArray("\xff\xfeh\x00\r\x00\n\x00", 8) << codecs->utf8Index << qint64(100) << QStringLiteral("h\n");
        QTest::newRow("at most maxChars") << QByteArray("abcdef") << codecs->utf8Index << qint64(4)
                                          << QStringLiteral("abcd");
        // The bound counts characters before line ends are converted: of "ab", CR, LF, "cd" the
        // first three are a, b and CR. The CR becomes a line feed although its partner lies beyond
        // the bound.
        QTest::newRow("a CR at the bound ends the line") << QByteArray("ab\r\ncd") << codecs->utf8Index << qint64(3)
                                                         << QStringLiteral("ab\n");
        // Each sign takes two bytes in UTF-8, so a bound of 2 has to let four of the six bytes
        // through.
        QTest::newRow("bound in characters, not bytes") << QByteArray("\xc2\xb5\xc2\xb5\xc2\xb5") << codecs->utf8Index
                                                        << qint64(2) << QStringLiteral(u"\u00b5\u00b5");
    }

    void readTextFileDecodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, codec);
        QFETCH(qint64, maxChars);
        QFETCH(QString, text);
        QTemporaryDir dir;
        writeBytes(dir.filePath("t.txt"), bytes);
        // Starts with some text to show that a successful read replaces what was there and does
        // not append to it.
        QString read = QStringLiteral("old");
        QVERIFY(!readTextFile(dir.filePath("t.txt"), read, codec, maxChars));
        QCOMPARE(read, text);
    }

    // A CR LF pair split between two blocks of the read is one line end, and
    // a large file comes through whole.
    void readTextFileAcrossBlocks()
    {
        QTemporaryDir dir;
        // Puts the CR at index 1048575, the last byte of the first 1 << 20, and the LF at the
        // start of the next. Any block size that is a power of two up to 1 << 20 therefore splits
        // the pair.
        QByteArray bytes((1 << 20) - 1, 'x');
        bytes += "\r\n";
        bytes += QByteArray(1 << 20, 'y');
        writeBytes(dir.filePath("big.txt"), bytes);
        QString read;
        QVERIFY(!readTextFile(dir.filePath("big.txt"), read, GetTextCodecList()->utf8Index, 900000000));
        // The two bytes of the line end have become one character: 1048575 + 1 + 1048576 =
        // 2097152, one less than the bytes in the file.
        QCOMPARE(read.size(), (1 << 20) - 1 + 1 + (1 << 20));
        QCOMPARE(read.at((1 << 20) - 1), QLatin1Char('\n'));
        QCOMPARE(read.count(QLatin1Char('\n')), 1);
        QCOMPARE(read.at((1 << 20)), QLatin1Char('y'));
    }

    void readTextFileFailuresKeepTheText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty path") << "" << QByteArray();
        QTest::newRow("missing file") << "absent.txt" << QByteArray();
        QTest::newRow("empty file") << "empty.txt" << QByteArray("");
        // The three bytes are the UTF-8 mark, with no text after it. This counts as a failure just
        // like an empty file, so the caller's text is kept.
        QTest::newRow("only a byte-order mark") << "mark.txt" << QByteArray("\xef\xbb\xbf");
        QTest::newRow("a folder") << "folder" << QByteArray();
    }

    void readTextFileFailuresKeepTheText()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QString path;
        // With no name the path stays empty. "folder" becomes a real directory, "absent.txt" is
        // not created, and only the remaining names get a file with the row's bytes.
        if (!name.isEmpty()) {
            path = dir.filePath(name);
            if (name == QLatin1String("folder"))
                QDir(dir.path()).mkdir(name);
            else if (name != QLatin1String("absent.txt"))
                writeBytes(path, bytes);
        }
        QString text = QStringLiteral("kept");
        // True means failure. The text passed in must be untouched afterwards, so a caller may go
        // on using what it had.
        QVERIFY(readTextFile(path, text, GetTextCodecList()->utf8Index, 100));
        QCOMPARE(text, QStringLiteral("kept"));
    }
};

MP_TEST_MAIN(tst_DocumentWriters)
#include "tst_documentwriters.moc"
