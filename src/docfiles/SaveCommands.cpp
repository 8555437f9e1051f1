// Save and Save As of data, plot and layout windows, and the saves of the
// macro library and the style.

#include "shell/FileSettings.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/NumberSettings.h"
#include "core/Accessors.h"
#include "core/ProgramFault.h"
#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/DocumentWriters.h"
#include "docfiles/FileFilters.h"
#include "docfiles/LayoutFile.h"
#include "core/TextCodecList.h"
#include "import/TextExport.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "import/TextFormatRecord.h"

#include "core/AtomicSave.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {
// The values are compared with what ShowSaveWindowMessage returns, so they must stay equal to its
// answers. AnswerSave is not named in the switch of AskSaveCurrentMacroFile, where every answer
// but cancel and discard leads to a save.
enum SaveAnswer { AnswerSave = 0, AnswerCancel = 1, AnswerDiscard = 2 };

MPApplication *app()
{
    return MPApplication::instance();
}

// A file name the window kind cannot write: nothing is written, the user is
// told which names can be, and the window keeps its changes.
bool refuseSuffix(const QString &kind, const QString &fileName, const QString &suffixes)
{
    ShowErrorMessage(
        QObject::tr("The %1 cannot be saved as \"%2\": it is saved as files ending in %3.").arg(kind, fileName, suffixes));
    // True means nothing was saved, so a caller can hand this result straight on.
    return true;
}

// Metafiles count as pictures on Windows only. Elsewhere a wmf or emf name fails this test,
// reaches the native type check in saveDocumentAs and is refused there. A type added here belongs
// in imageSuffixes too, since that text tells the user what can be written.
bool isImageType(FileTypes::FileTypeId type)
{
    switch (type) {
    case FileTypes::Bmp:
    case FileTypes::Jpg:
    case FileTypes::Jpeg:
    case FileTypes::Tif:
    case FileTypes::Tiff:
    case FileTypes::Png:
    case FileTypes::Svg:
    case FileTypes::Pdf:
        return true;
    case FileTypes::Wmf:
    case FileTypes::Emf:
        return isWinOS();
    default:
        return false;
    }
}

QString imageSuffixes()
{
    return isWinOS() ? QStringLiteral("bmp, jpeg, jpg, tiff, tif, png, svg, pdf, wmf, emf")
                     : QStringLiteral("bmp, jpeg, jpg, tiff, tif, png, svg, pdf");
}

bool writePlotFile(PlotWindow *window, const QString &path, int version, bool withData)
{
    const auto &writer = documentWriters().plot;
    // An empty slot in the writer table is reported and counts as a failed save, so the window is
    // not marked as stored.
    return writer ? writer(window, path, version, withData) : documentWriterMissing("plot files");
}

// A layout written without its plots, while some of them were never saved
// anywhere, could never show them again: the group form is offered. False
// when the user cancels.
bool offerGroupLayout(LayoutWindow *window, bool &savePlots)
{
    const QStringList unsaved = unsavedLayoutPlots(window);
    if (unsaved.isEmpty())
        return true;
    QMessageBox box(window);
    box.setText(GetMiscString(MiscStrings::Misc1207).arg(unsaved.join(QStringLiteral(", "))));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (MPApplication::execMessageBox(box)) {
    case QMessageBox::Yes:
        // savePlots is the caller's variable and only this answer changes it. No carries on with
        // the plots left out.
        savePlots = true;
        return true;
    case QMessageBox::No:
        return true;
    // Escape is tied to Cancel above, so dismissing the box stops the save as well.
    default:
        return false;
    }
}

bool writeLayoutFile(LayoutWindow *window, const QString &path, int version, bool savePlots)
{
    // Only the current version written without plots needs the question. savePlots is a copy, so a
    // Yes affects this one write and not the window's own setting. Cancelling returns true, just
    // as a failed write does, and the writer is not reached.
    if (version == MP::LayoutFileV20 && !savePlots && !offerGroupLayout(window, savePlots))
        return true;
    const auto &writer = documentWriters().layout;
    return writer ? writer(window, path, version, savePlots) : documentWriterMissing("layout files");
}

bool writeImage(WindowBase *window, const QString &path, FileTypes::FileTypeId type)
{
    const auto &writer = documentWriters().image;
    return writer ? writer(window, path, type) : documentWriterMissing("pictures");
}

// Runs the save dialog of a plot or layout window: the chosen path, its type
// (txt when the suffix is unknown or missing) and the chosen entry.
QString chooseSavePath(WindowBase *window, const QVector<QString> &list, QString &selected,
                       FileTypes::FileTypeId &type)
{
    FileSettings &files = GetFileSettings();
    const QString path = SaveFileDialog(window, defaultSavePath(window, files.saveFolder), mergeFilterList(list),
                                        selected, true);
    if (path.isEmpty())
        return path;
    const QFileInfo chosen(path);
    type = app()->checkFileExtension(chosen.suffix().toLower(), FileTypes::Text);
    // The folder is remembered once a path is chosen, so the change stays even when the suffix is
    // refused or the write fails later. On a cancelled dialog neither the folder nor the type is
    // touched.
    if (chosen.absolutePath() != files.saveFolder)
        files.setSaveFileDefaultLocation(chosen.absolutePath());
    return path;
}

// An empty selection matches no entry. The range test lets callers pass a computed place such as
// list.size() - 2 without checking the length of the list first.
bool isEntry(const QString &selected, const QVector<QString> &list, int index)
{
    return !selected.isEmpty() && index >= 0 && index < list.size() && selected == list.at(index);
}
// What Save As of a plot or a layout chooses between. Entries by place: the
// document, its variant without contents at `bareEntry`, the images, then
// the two older versions.
struct DocumentSaveAs {
    QVector<QString> list;
    // Refers to the filter kept in the shared settings. saveDocumentAs can assign through it
    // although it receives the struct as const, which is how the choice outlives the call.
    QString &lastFilter;
    FileTypes::FileTypeId nativeType;
    QString kind;
    QString suffix;
    // Picking this entry passes false as the writer's last argument. It is 1 for plots, but 0 for
    // layouts, where the plain layout is the form without its plots.
    int bareEntry;
    int current, older, oldest;
    bool addToRecentFiles;
};

// Returns true when nothing was saved, as the writers do.
template <class Window, class Writer>
bool saveDocumentAs(Window *window, const DocumentSaveAs &as, Writer write)
{
    if (!window)
        return true;
    QString selected = as.lastFilter;
    FileTypes::FileTypeId type = FileTypes::Text;
    const QString path = chooseSavePath(window, as.list, selected, type);
    if (path.isEmpty())
        return true;
    // The suffix alone decides on a picture: fig.png typed while the plot entry is selected still
    // writes a picture. The window's path is left as it was, so a later Save does not aim at the
    // picture.
    if (isImageType(type)) {
        if (writeImage(window, path, type))
            return true;
        as.lastFilter = selected;
        return false;
    }
    if (type != as.nativeType)
        return refuseSuffix(as.kind, QFileInfo(path).fileName(), as.suffix + QStringLiteral(", ") + imageSuffixes());
    // These defaults hold for a selection that matches none of the places tested below, including
    // an empty one: the current version with its contents.
    int version = as.current;
    bool withContents = true;
    bool native = true;
    if (isEntry(selected, as.list, as.bareEntry)) {
        withContents = false;
    } else if (isEntry(selected, as.list, as.list.size() - 2)) {
        // The older versions are found from the end of the list, so the number of image entries
        // before them does not matter. With six entries, index 4 gives older and index 5 gives
        // oldest.
        version = as.older;
        native = false;
    } else if (isEntry(selected, as.list, as.list.size() - 1)) {
        version = as.oldest;
        native = false;
    }
    if (write(window, path, version, withContents))
        return true;
    window->setFilePath(path);
    // False for an older version makes saveDocument send the next changed Save to the dialog,
    // instead of rewriting that file in the current version. Path and flag are set only after the
    // writer succeeds.
    window->setSaveToFilePath(native);
    as.lastFilter = selected;
    if (as.addToRecentFiles)
        app()->getRecentFiles().addToList(NamePathPair(path));
    return false;
}
} // namespace

// Hands AtomicSave the question to put before a file is replaced. The callback returns true only
// for Yes, and it looks up the active window each time it runs, not when it is installed.
void installSaveQuestions()
{
    AtomicSave::setReplaceQuestion([](const QString &path) {
        QMessageBox box(QApplication::activeWindow());
        box.setText(GetMiscString(MiscStrings::Misc1205).arg(QFileInfo(path).fileName()));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Keeping the other program's file is the safe answer.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return MPApplication::execMessageBox(box) == QMessageBox::Yes;
    });
}

// One table for the whole program, created on first use and returned by reference so that other
// code can fill its slots. The save functions look a writer up at each call and cope with an empty
// slot.
DocumentWriters &documentWriters()
{
    static DocumentWriters writers;
    return writers;
}

bool documentWriterMissing(const char *what)
{
    ProgramFault::report(QStringLiteral("no writer of %1 is installed").arg(QLatin1String(what)));
    return true;
}

QString defaultSavePath(const WindowBase *window, const QString &folder)
{
    if (window->getHasFilePath()) {
        const QFileInfo file(window->getFilePath());
        // Only the last suffix is dropped: run.1.qda is offered as run.1 in the same folder.
        return QDir(file.absolutePath()).filePath(file.completeBaseName());
    }
    // The window name has to be cleaned first, because a slash in it would be taken as a folder:
    // a/b is offered as a_b.
    return QDir(folder).filePath(validateFileName(window->getWindowName()));
}

// Chooses between no write, a write to the known file and the dialog. False covers both a finished
// save and nothing to do; true comes from the callbacks when they fail or are cancelled.
bool saveDocument(WindowBase *window, const std::function<bool(const QString &path)> &inPlace,
                  const std::function<bool()> &saveAs)
{
    if (!window)
        return false;
    // A document never saved has nothing on disk to be up to date with; nor
    // has one whose path is only known, as the start-up layout's and script's
    // are before their first save.
    const bool pathOnly = !window->getSaveToFilePath() && !QFileInfo::exists(window->getFilePath());
    // Tested before the change flag, so an untouched new document still gets the dialog.
    if (!window->getHasFilePath() || pathOnly)
        return saveAs();
    if (!window->isWindowChanged())
        return false;
    // Writing in place needs a path flagged as the native form and a file that is still there. A
    // changed window whose file was saved as text or in an older version, or has since been
    // removed, goes to Save As.
    if (window->getSaveToFilePath() && QFileInfo::exists(window->getFilePath()))
        return inPlace(window->getFilePath());
    return saveAs();
}

// Each forbidden character becomes an underscore, so the length stays the same but different names
// can meet: a/b and a:b both give a_b. An empty name stays empty. On Windows "Run 1/2?" becomes
// "Run 1_2_", elsewhere "Run 1_2?".
QString validateFileName(const QString &name)
{
    QString valid = name;
    const QString forbidden = isWinOS() ? QStringLiteral(":/\\?<>*|\"") : QStringLiteral(":/");
    for (const QChar c : forbidden)
        valid.replace(c, QLatin1Char('_'));
    return valid;
}

bool SaveData(DataWindow *window)
{
    return saveDocument(
        window,
        [window](const QString &path) {
            // Must come before the writer, so that text still in the edit area can be part of what
            // is saved.
            window->getEditAreaText();
            // saveAsBinary reports success as 0; the comparison turns that into the
            // true-for-failure result used here.
            return saveAsBinary(window, path, MP::DataFileV14, true) != 0;
        },
        [window] { return SaveDataAs(window); });
}

bool SaveDataAs(DataWindow *window)
{
    if (!window)
        return true;
    FileSettings &files = GetFileSettings();
    const QVector<QString> list = buildSaveDataFilterList();
    QString selected = files.lastDataSaveFilter;
    window->getEditAreaText();
    const QString path = SaveFileDialog(window, defaultSavePath(window, files.saveFolder), mergeFilterList(list),
                                        selected, true);
    if (path.isEmpty())
        return true;
    const QFileInfo chosen(path);
    // Text is the fallback type, so a name with no suffix or an unknown one is written as text.
    // The refusal further down is for suffixes that are known but belong to something else, such
    // as png.
    const FileTypes::FileTypeId type = app()->checkFileExtension(chosen.suffix().toLower(), FileTypes::Text);
    const int entry = matchSelectedFilter(selected, list);
    if (chosen.absolutePath() != files.saveFolder)
        files.setSaveFileDefaultLocation(chosen.absolutePath());

    if (type == FileTypes::Text || type == FileTypes::CommaSeparated) {
        const NumberSettings &numbers = GetConstNumberSettings();
        // The delimiter follows the selected entry and not the suffix; all entries but
        // DataSaveComma use tabChar.
        const QChar delimiter = entry == DataSaveComma ? numbers.groupSeparator : numbers.tabChar;
        const TextCodecList *codecs = GetTextCodecList();
        // The codec from the text format record applies unless the entry names UTF-8 or UTF-16
        // itself.
        int codec = GetTextFormatRecord().saveCodec;
        if (entry == DataSaveUtf8)
            codec = codecs->utf8Index;
        else if (entry == DataSaveUtf16)
            codec = codecs->utf16Index;
        if (saveAsText(window, path, delimiter, codec, true) != 0)
            return true;
        window->setFilePath(path);
        // The path is kept for naming, but a later Save of changes asks again and does not
        // overwrite the text file with binary data.
        window->setSaveToFilePath(false);
    } else if (type == FileTypes::DataFile) {
        const int version = entry == DataSaveOldNative ? MP::DataFileV13 : MP::DataFileV14;
        if (saveAsBinary(window, path, version, true) != 0)
            return true;
        window->setFilePath(path);
        // Save in place writes DataFileV14. A file chosen as DataFileV13 is therefore not flagged,
        // or the next Save would change its version unasked.
        window->setSaveToFilePath(version == MP::DataFileV14);
    } else {
        return refuseSuffix(QObject::tr("data window"), chosen.fileName(), QStringLiteral("qda, txt, csv"));
    }
    // Reached only after a successful write, so a refused or failed save leaves the remembered
    // filter and the recent files alone.
    files.lastDataSaveFilter = selected;
    app()->getRecentFiles().addToList(NamePathPair(path));
    return false;
}

bool SavePlot(PlotWindow *window)
{
    return saveDocument(
        window, [window](const QString &path) { return writePlotFile(window, path, MP::PlotFileV23, true); },
        [window] { return SavePlotAs(window); });
}

bool SavePlotAs(PlotWindow *window)
{
    // Entries by place: the current plot, the picture, the images, then 4.0 and 4.5.
    return saveDocumentAs(window,
                          {buildSavePlotFilterList(), GetFileSettings().lastPlotSaveFilter, FileTypes::PlotFile,
                           QObject::tr("plot"), QStringLiteral("qpc"), 1, MP::PlotFileV23, MP::PlotFileV17,
                           MP::PlotFileV19, true},
                          writePlotFile);
}

bool SaveLayout(LayoutWindow *window)
{
    return saveDocument(
        window,
        [window](const QString &path) {
            const bool failed = writeLayoutFile(window, path, MP::LayoutFileV20, window->getSavePlotsWithLayout());
            // A cancelled question about unsaved plots arrives here as a failure too. Clearing the
            // flag makes the next Save of the changed layout open the dialog.
            if (failed)
                window->setSaveToFilePath(false);
            return failed;
        },
        [window] { return SaveLayoutAs(window); });
}

bool SaveLayoutAs(LayoutWindow *window)
{
    // Entries by place: the layout, the group layout, the images, then 4.0 and 4.5.
    return saveDocumentAs(window,
                          {buildSaveLayoutFilterList(), GetFileSettings().lastLayoutSaveFilter,
                           FileTypes::LayoutFile, QObject::tr("layout"), QStringLiteral("qpl"), 0,
                           MP::LayoutFileV20, MP::LayoutFileV16, MP::LayoutFileV17, false},
                          writeLayoutFile);
}

// With ask false the known folder and name are used without a dialog, provided the folder still
// exists and the name is not empty. Returns true when the user cancels or the write fails.
bool SaveMacroFile(bool ask)
{
    FileSettings &files = GetFileSettings();
    const QString start = QDir(files.macroFolder).filePath(files.macroFileName);
    QString path;
    if (!ask && QFileInfo(files.macroFolder).isDir() && !files.macroFileName.isEmpty()) {
        path = app()->addFileExtension(start, FileTypes::MacroFile);
    } else {
        QString selected;
        path = SaveFileDialog(nullptr, start, buildOpenFileFilterList(MP::MacroFiles), selected);
        if (path.isEmpty())
            return true;
    }
    const auto &writer = settingsFiles().saveMacros;
    // A missing writer and a failed one give the same message. The settings below stay untouched,
    // so the library still counts as modified.
    if (!writer || writer(path) != 0) {
        ShowErrorMessage1Arg(ErrorStrings::Err19, QFileInfo(path).fileName());
        return true;
    }
    const QFileInfo saved(path);
    files.setMacroDefaultLocation(saved.absolutePath());
    // The name is stored without its suffix, which is why addFileExtension is needed when the path
    // is built again.
    files.macroFileName = saved.completeBaseName();
    files.macroFileHasLocation = true;
    app()->setMacroFileModified(false);
    return false;
}

// True tells the caller that the matter is not settled: the user cancelled, or the save itself
// failed or was cancelled. An unmodified library returns false without a question.
bool AskSaveCurrentMacroFile()
{
    const FileSettings &files = GetConstFileSettings();
    if (!files.macroFileModified)
        return false;
    switch (ShowSaveWindowMessage(MiscStrings::Misc153, files.macroFileName, nullptr)) {
    case AnswerDiscard:
        return false;
    case AnswerCancel:
        return true;
    default:
        // A library that has never been saved or given a location goes through the dialog.
        return SaveMacroFile(!files.macroFileHasLocation);
    }
}

// Follows the same steps as SaveMacroFile with the style's own folder, name and flags; a change to
// one usually concerns the other.
bool SaveStyleFile(bool ask)
{
    FileSettings &files = GetFileSettings();
    const QString start = QDir(files.styleFolder).filePath(files.styleFileName);
    QString path;
    if (!ask && QFileInfo(files.styleFolder).isDir() && !files.styleFileName.isEmpty()) {
        path = app()->addFileExtension(start, FileTypes::StyleFile);
    } else {
        QString selected;
        path = SaveFileDialog(nullptr, start, buildOpenFileFilterList(MP::StyleFiles), selected);
        if (path.isEmpty())
            return true;
    }
    const auto &writer = settingsFiles().saveStyle;
    if (!writer || writer(path) != 0) {
        ShowErrorMessage1Arg(ErrorStrings::Err19, QFileInfo(path).fileName());
        return true;
    }
    const QFileInfo saved(path);
    files.setStyleDefaultLocation(saved.absolutePath());
    files.styleFileName = saved.completeBaseName();
    files.styleFileHasLocation = true;
    app()->setStyleFileModified(false);
    return false;
}

// Unlike the macro library, a modified style is saved without a question first. A dialog appears
// if the style has no location yet, or if SaveStyleFile finds its folder or name unusable.
bool AskSaveCurrentStyleFile()
{
    if (!GetConstFileSettings().styleFileModified)
        return false;
    return SaveStyleFile(!GetConstFileSettings().styleFileHasLocation);
}
