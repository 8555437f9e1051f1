#include "docfiles/OpenDocuments.h"

#include "shell/FileSettings.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/AtomicSave.h"
#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/DocumentWriters.h"
#include "docfiles/LayoutFile.h"
#include "docfiles/OpenPictures.h"
#include "docfiles/PlotFile.h"
#include "import/ExcelImport.h"
#include "import/TextImport.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

DataWindow *frontDataWindow()
{
    return qobject_cast<DataWindow *>(FindFrontWindowOfType(DataWindowType, true, true));
}

// The shared frame of the data and text openers: a merge goes into the front
// data window, anything else into a new hidden window shown only once read.
template <typename Read>
bool openIntoDataWindow(const QString &path, bool &report, bool merge, bool printIt, bool native,
                        const QString &windowPath, Read read)
{
    if (merge) {
        if (DataWindow *window = frontDataWindow()) {
            if (read(window))
                return true;
            if (!window->getHasFilePath()) {
                window->setFilePath(windowPath);
                window->setSaveToFilePath(false);
            }
            window->showTheWindow();
            return false;
        }
    }
    Q_UNUSED(path)
    DataWindow *window = app()->createNewDataWindow(2, 100, false, true);
    if (!window) {
        report = false;
        return true;
    }
    if (read(window)) {
        window->closeWindow(MP::DiscardChanges);
        return true;
    }
    window->setFilePath(windowPath);
    window->setSaveToFilePath(native);
    window->showTheWindow();
    if (printIt)
        window->doPrint();
    return false;
}

// The file name of a message: the name alone, without its folder.
QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

void reportFailure(const QString &path, MP::ErrorId error, bool report)
{
    if (!report || error == MP::NoWindow)
        return;
    if (error == MP::UnsupportedFileVersion)
        ShowErrorMessage(ErrorStrings::Err20);
    else
        showPathErrorMessage(ErrorStrings::Err18, fileNameOf(path));
}

bool isPictureType(int type)
{
    switch (type) {
    case FileTypes::Pict:
    case FileTypes::Pct:
    case FileTypes::Bmp:
    case FileTypes::Jpg:
    case FileTypes::Jpeg:
    case FileTypes::Tif:
    case FileTypes::Tiff:
    case FileTypes::Png:
    case FileTypes::Svg:
        return true;
    default:
        return false;
    }
}

// The plot-script file into the plot-script window, by its installed opener.
bool openPlotScriptDocument(const QString &path, bool &report, MP::ErrorId &error, bool show)
{
    const auto &opener = documentReaders().plotScript;
    if (!opener) {
        error = MP::UnsupportedFileVersion;
        return true;
    }
    return opener(path, report, error, show);
}

// The macro library from the file; true on failure.
bool readMacros(const QString &path, bool append)
{
    const auto &reader = settingsFiles().readMacros;
    return !reader || reader(path, append);
}
// The type a file opens as: by its extension, except that a workbook opens
// as one whatever its name and a text named as a workbook opens as text.
// excelName tells whether the name was a workbook's.
int typeByNameAndContent(const QString &path, const QString &suffix, bool workbook, bool &excelName)
{
    int type = app()->checkFileExtension(suffix, FileTypes::Text);
    excelName = type >= FileTypes::Excel && type <= FileTypes::ExcelXlsx;
    if (type <= FileTypes::TextData && !excelName && workbook)
        type = FileTypes::Excel;
    else if (excelName && ExcelImport::isTextFile(path))
        type = FileTypes::Text;
    return type;
}

} // namespace

DocumentReaders &documentReaders()
{
    static DocumentReaders readers;
    return readers;
}

SettingsFiles &settingsFiles()
{
    static SettingsFiles files;
    return files;
}

bool OpenBinaryDataFile(const QString &path, bool &report, MP::ErrorId &error, bool merge, bool printIt)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    DataWindow *front = merge ? frontDataWindow() : nullptr;
    // Decoded before any window is made, so that a damaged file never shows one.
    DecodedDataFile decoded;
    const int decodedResult = decodeDataFile(file, front ? front->getCurrentCell().column : 0, decoded);
    if (decodedResult != 0) {
        error = MP::ErrorId(decodedResult);
        return true;
    }
    return openIntoDataWindow(path, report, front != nullptr, printIt, true, path, [&](DataWindow *window) {
        const int result = loadDecodedDataFile(window, decoded, report, front != nullptr);
        error = MP::ErrorId(result);
        return result != 0;
    });
}

bool OpenTextDataFile(int fileType, const QString &path, bool knownSuffix, bool &report, bool showDialog, bool merge,
                      bool printIt)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QString windowPath = knownSuffix ? path : app()->addFileExtension(path, FileTypes::Text);
    return openIntoDataWindow(path, report, merge, printIt, false, windowPath, [&](DataWindow *window) {
        file.seek(0);
        const int result = readTextData(fileType, file, window, report, showDialog, merge);
        // A cancelled format dialog opens nothing: the new window goes again
        // (the front one stays as it was), and there is nothing to report.
        if (result == MP::CancelledByUser)
            report = false;
        return result != 0;
    });
}

bool OpenAFile(const QString &path, bool showTextDialog, bool confirmNoSuffix, bool printIt)
{
    if (path.isEmpty())
        return true;
    bool report = true;
    MP::ErrorId error = MP::ErrorId(14);
    const QFileInfo info(path);
    if (!info.isFile()) {
        reportFailure(path, error, report);
        return true;
    }
    const QString suffix = info.suffix().toLower();
    // A workbook without an extension opens as one, without the question.
    const bool workbook = ExcelImport::isWorkbookFile(path);
    if (confirmNoSuffix && suffix.isEmpty() && !workbook) {
        QString question = GetMiscString(MiscStrings::Misc156);
        question.replace(QLatin1String("%1"), info.fileName());
        if (!ShowOkCancelMsg(question))
            return true;
    }
    bool excelName = false;
    const int type = typeByNameAndContent(path, suffix, workbook, excelName);
    bool failed = true;
    switch (type) {
    case FileTypes::Text:
    case FileTypes::CommaSeparated:
    case FileTypes::TextData:
        failed = OpenTextDataFile(type, path, app()->recognizeFileExtension(suffix) && !excelName, report,
                                  showTextDialog, false, printIt);
        break;
    case FileTypes::DataFile:
        failed = OpenBinaryDataFile(path, report, error, false, printIt);
        break;
    case FileTypes::PlotFile: {
        int result = 0;
        failed = OpenPlotFile(path, report, result, printIt);
        error = MP::ErrorId(result);
        break;
    }
    case FileTypes::MacroFile:
        if (!AskSaveCurrentMacroFile()) {
            failed = readMacros(path, false);
            if (failed)
                showPathErrorMessage(ErrorStrings::Err18, path);
        }
        report = false;
        break;
    case FileTypes::LayoutFile:
        failed = OpenLayoutFile(path, report, error, true);
        break;
    case FileTypes::PlotScriptFile:
        failed = openPlotScriptDocument(path, report, error, true);
        break;
    case FileTypes::StyleFile:
        // Its failure is reported below, with the others.
        failed = OpenStyleFile(path, true, false);
        break;
    case FileTypes::Excel:
    case FileTypes::Excel3:
    case FileTypes::Excel4:
    case FileTypes::Excel5:
    case FileTypes::Excel8:
    case FileTypes::ExcelXlsx:
        // At the data-window limit the first sheet's window is refused with its
        // message. The reader is chosen by the file's content, which reports its own failure.
        failed = openExcelFile(path);
        report = false;
        break;
    default:
        if (isPictureType(type)) {
            const WindowBase *front = FindFrontWindowOfType(AnyWindowType, true, true);
            const bool plotInFront =
                front && (front->getWindowType() == PlotWindowType || front->getWindowType() == LayoutWindowType);
            // The layout window is a plot window too: its page takes the picture.
            auto *target = plotInFront ? static_cast<PlotWindow *>(const_cast<WindowBase *>(front)) : nullptr;
            if (target && (type == FileTypes::Pict || type == FileTypes::Pct)) {
                failed = addPictToPlot(target, readPictFile(path));
            } else if (target && type == FileTypes::Svg) {
                failed = addSvgFileToPlot(target, path);
            } else if (target) {
                failed = addImageFileToPlot(target, path, report);
            }
            // A plot shown on the layout page is drawn there again.
            if (target && !failed && front->getWindowType() == PlotWindowType)
                app()->setLayoutNeedsUpdate(true);
            if (!target) {
                ShowErrorMessage(ErrorStrings::Err27);
                report = false;
            }
        }
        break;
    }
    if (!failed) {
        // A later save over it asks when another program has replaced it by
        // then; what a killed save of it left goes now.
        AtomicSave::noteOpened(path);
        const bool listed = type <= FileTypes::PlotFile || type == FileTypes::PlotScriptFile
                            || (type >= FileTypes::Excel && type <= FileTypes::ExcelXlsx);
        if (listed)
            app()->getRecentFiles().addToList(NamePathPair(path));
        return false;
    }
    reportFailure(path, error, report);
    return true;
}

bool OpenFileList(QStringList &paths, bool printIt)
{
    if (paths.isEmpty())
        return true;
    bool failed = false;
    bool first = true;
    for (const QString &path : qAsConst(paths)) {
        failed = OpenAFile(path, first, true, printIt);
        if (failed)
            break;
        first = false;
    }
    MPApplication *application = app();
    if (application->isLayoutUpdateNeeded())
        application->receiveUpdateLayout();
    return failed;
}

bool InsertDataFile(const QString &path, bool showDialog)
{
    if (path.isEmpty())
        return true;
    bool report = true;
    MP::ErrorId error = MP::ErrorId(14);
    bool failed = true;
    const QFileInfo info(path);
    if (info.isFile()) {
        const QString suffix = info.suffix().toLower();
        bool excelName = false;
        const int type = typeByNameAndContent(path, suffix, ExcelImport::isWorkbookFile(path), excelName);
        if (type == FileTypes::DataFile)
            failed = OpenBinaryDataFile(path, report, error, true, false);
        else if (type <= FileTypes::TextData)
            failed = OpenTextDataFile(type, path, app()->recognizeFileExtension(suffix) && !excelName, report,
                                      showDialog, true, false);
        else if (type >= FileTypes::Excel && type <= FileTypes::ExcelXlsx) {
            DataWindow *front = frontDataWindow();
            failed = front ? insertExcelWorksheet(path, front) : openExcelFile(path);
            report = false;
        }
    }
    if (failed)
        reportFailure(path, error, report);
    return failed;
}

bool OpenMacroFile(const QString &path, bool append, bool reportError)
{
    if (path.isEmpty())
        return true;
    if (!append && AskSaveCurrentMacroFile())
        return true;
    if (!readMacros(path, append))
        return false;
    if (reportError)
        ShowErrorMessage1Arg(ErrorStrings::Err18, path);
    return true;
}

bool OpenStyleFile(const QString &path, bool applyToActivePlot, bool reportError)
{
    const auto &reader = settingsFiles().readStyle;
    if (!reader || reader(path) != 0) {
        if (reportError)
            ShowErrorMessage1Arg(ErrorStrings::Err18, path);
        return true;
    }
    if (applyToActivePlot)
        if (auto *window = qobject_cast<PlotWindow *>(FindFrontWindowOfType(PlotWindowType, true, true)))
            window->getPlot()->applyStyleUpdate();
    return false;
}

bool OpenLayoutFile(const QString &path, bool &flag, MP::ErrorId &error, bool show)
{
    return openLayoutDocument(path, flag, error, show);
}

bool OpenPlotScriptFile(const QString &path, bool &flag, MP::ErrorId &error, bool show)
{
    return openPlotScriptDocument(path, flag, error, show);
}

bool ExecuteLoadScript(const QString &path)
{
    if (path.isEmpty()) {
        MPBeep();
        return true;
    }
    // A copy: resolving a path must not change the application's folders.
    const FileSettings files = GetConstFileSettings();
    QString full;
    if (!files.ConvertFullPath(path, full, true)) {
        showPathErrorMessage(ErrorStrings::Err96, full.isEmpty() ? path : full);
        return true;
    }
    QString resolved;
    if (!files.ConvertFullPath(app()->replaceFileExtension(full, FileTypes::PlotScriptFile), resolved, false))
        return true;
    return OpenAFile(resolved, true, true, false);
}
