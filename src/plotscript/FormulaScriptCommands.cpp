#include "plotscript/FormulaScriptCommands.h"

#include "shell/FileSettings.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/DataStreams.h"
#include "core/Geometry.h"
#include "core/PictureWriters.h"
#include "core/ProgramFault.h"
#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/DocumentWriters.h"
#include "docfiles/ImageExport.h"
#include "docfiles/OpenDocuments.h"
#include "formula/CalcRunServices.h"
#include "formula/FormulaRunners.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptParser.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPicture>

#include <cmath>

namespace {

MPApplication *app()
{
    return MPApplication::instance();
}

PlotWindow *frontVisiblePlotWindow()
{
    return qobject_cast<PlotWindow *>(FindFrontWindowOfType(PlotWindowType, true, true));
}

// Parses a section body as one command into the global parse result; true
// after a syntax error, which has been reported.
bool parseBody(const QString &body, bool detailed, bool report)
{
    int errorPosition = -1;
    // The reader works on this copy in place until the parse is over.
    QString text = body;
    initPlotScriptLex(&text, &errorPosition, false);
    if (plotScriptALG_parse() == 0)
        return false;
    showParserErrorMsg(body, errorPosition, detailed, report);
    return true;
}

// A script path made absolute against the reference folder; false when it
// does not exist (or, with checkFolder, when its folder does not).
bool scriptPath(const QString &path, QString &fullPath, bool checkFolder)
{
    const FileSettings files = GetConstFileSettings();
    return files.ConvertFullPath(path, fullPath, checkFolder);
}

// The file a data or open section names, or the one the user picks when it
// does not exist; empty when none.
QString namedOrChosenFile(const QString &text, MP::FileGroups group)
{
    QString path;
    if (scriptPath(text, path, false))
        return path;
    return OpenFile(group, true);
}

// A service the program installs at start-up is missing (only a bare test
// application runs without it): the section fails rather than claim what
// did not happen.
bool missingService(const char *what)
{
    ProgramFault::report(QStringLiteral("formula script: no %1 is installed").arg(QLatin1String(what)));
    return true;
}

enum class ClipboardOperation { Copy, Cut, Clear };

void runClipboardOperation(DataWindow *window, ClipboardOperation operation, bool titles)
{
    switch (operation) {
    case ClipboardOperation::Copy: window->doDWinCopy(titles); break;
    case ClipboardOperation::Cut: window->doDWinCut(titles); break;
    case ClipboardOperation::Clear: window->doDWinClear(titles); break;
    }
}

// Reads a selection body with its optional title clause and selects the
// range in the front data window; the window, or null on failure.
DataWindow *selectTitledRange(const QString &body, bool &titles, ErrorStrings::ErrorStringId syntaxError, bool report)
{
    int startRow = 0, endRow = 0, startColumn = 0, endColumn = 0;
    if (GetDSelRange(body, titles, startRow, endRow, startColumn, endColumn)) {
        if (report)
            ShowErrorMessage(syntaxError);
        return nullptr;
    }
    DataWindow *window = scriptFrontDataWindow();
    if (window)
        doSetSelectionRange(window->getWindowId(), startRow, endRow, startColumn, endColumn);
    return window;
}

bool runOnSelection(const QString &body, ClipboardOperation operation, bool report)
{
    bool titles = false;
    DataWindow *window = selectTitledRange(body, titles, ErrorStrings::Err95, report);
    if (!window || !window->hasSelection())
        return true;
    runClipboardOperation(window, operation, titles);
    return false;
}

// Parses a "#SAVE" or "#CLOSE/OPT" section body and finds the window it
// names; null after a syntax error or when there is no such window.
WindowBase *parseNamedWindow(const QString &body, bool detailed, bool report)
{
    if (parseBody(body, detailed, report))
        return nullptr;
    const ScriptParserData &data = getScriptParserData();
    const int n = data.windowNumber > 0 ? data.windowNumber - 1 : 0;
    const bool plots = data.windowFlags & ScriptWindowFlags::PlotWindows;
    const bool datas = data.windowFlags & ScriptWindowFlags::DataWindows;
    if (plots != datas)
        return FindNthFrontWindowOfType(n, plots ? PlotWindowType : DataWindowType, true, true);
    return app()->findNthPlotOrData(n, false);
}

// The window's own save; true when it failed, was cancelled, or left the
// window with changes, which means nothing was saved.
bool saveWindowItself(WindowBase *window)
{
    return window->doSave() || window->isWindowChanged();
}

// Writes a plot window as a plot file with its data, or a data window as a
// current data file; true on failure, which the writer has reported.
bool writeWindowFile(WindowBase *window, const QString &path, bool report)
{
    if (auto *data = qobject_cast<DataWindow *>(window))
        return saveAsBinary(data, path, MP::DataFileV14, report) != 0;
    if (auto *plot = qobject_cast<PlotWindow *>(window)) {
        if (const auto &writer = documentWriters().plot)
            return writer(plot, path, MP::PlotFileV23, true);
    }
    return missingService("plot file writer");
}

// The picture of the front plot to the clipboard, or as TIFF into the buffer.
bool copyPlotPicture(const ImageSettings &settings, QByteArray *buffer, bool withPdf)
{
    PlotWindow *window = frontVisiblePlotWindow();
    if (!window || !window->getPlot())
        return true;
    ImageSettings drawn = settings;
    const QPicture picture = window->getPlot()->drawPlotToPicture(drawn, 0);
    const QByteArray bytes = writeQPictureToBuffer(picture);
    if (bytes.isEmpty())
        return true;
    const double resolution = 72.0 * settings.scalePercent / 100.0;
    const QByteArray tiff = writeQPictureToTiff(picture, resolution, WhiteBackground);
    if (tiff.isEmpty())
        return true;
    if (buffer) {
        *buffer = tiff;
        return false;
    }
    const DataStreams &streams = GetConstDataStreams();
    auto *data = new QMimeData;
    data->setData(streams.pictureMime, bytes);
    data->setData(streams.tiffMime, tiff);
    if (withPdf) {
        const QByteArray pdf = writePictureAsPDF(picture, resolution);
        if (!pdf.isEmpty())
            data->setData(streams.pdfMime, pdf);
    }
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setMimeData(data);
    return false;
}

bool exportPlotFile(const ScriptParserData &data, FileTypes::FileTypeId type, const ImageSettings &settings)
{
    if (data.exportPath.isEmpty())
        return true;
    QString path;
    if (!scriptPath(data.exportPath, path, true)) {
        showPathErrorMessage(ErrorStrings::Err96, path.isEmpty() ? data.exportPath : path);
        return true;
    }
    path = app()->replaceFileExtension(path, type);
    PlotWindow *window = frontVisiblePlotWindow();
    if (!window)
        return true;
    if (type == FileTypes::Emf) {
        // This platform has no metafile writer: nothing can be written.
        showPathErrorMessage(ErrorStrings::Err19, path);
        return true;
    }
    ImageSettings written = settings;
    return saveImageFile(window, path, type, written);
}

bool runExportSection(const QString &body, bool pict, QByteArray *buffer, bool detailed, bool report)
{
    if (parseBody(body, detailed, report))
        return true;
    ScriptParserData &data = getScriptParserData();
    FileTypes::FileTypeId type = FileTypes::Emf;
    const ImageSettings settings = buildScriptExportSettings(data, pict, type);
    if (!(data.exportFlags & ScriptExportFlags::FileGiven))
        return copyPlotPicture(settings, buffer, pict);
    return exportPlotFile(data, type, settings);
}

} // namespace

ImageSettings buildScriptExportSettings(ScriptParserData &data, bool pict, FileTypes::FileTypeId &type)
{
    ImageSettings settings;
    SetDefaultImageExportSettings(settings, 3);
    settings.scalePercent = data.exportScale;
    settings.minimizeWhiteSpace = data.exportFlags & ScriptExportFlags::MinWhiteSpace;

    const quint32 flags = data.exportFlags;
    const bool widthUsable = !(flags & ScriptExportFlags::NoWidth) && std::fabs(data.exportWidth) > 1e-12;
    const bool heightUsable = !(flags & ScriptExportFlags::NoHeight) && std::fabs(data.exportHeight) > 1e-12;
    if ((data.exportSizeMode == 1 || data.exportSizeMode == 2) && (widthUsable || heightUsable)) {
        if (flags & ScriptExportFlags::Centimeters) {
            data.exportWidth = cmToin(data.exportWidth);
            data.exportHeight = cmToin(data.exportHeight);
        }
        const QSizeF size(data.exportWidth * 100.0, data.exportHeight * 100.0);
        settings.sameAsPlotWindow = false;
        settings.useFrameSize = data.exportSizeMode == 2;
        (settings.useFrameSize ? settings.frameSize : settings.axisSize) = size;
    }

    if (!pict) {
        type = FileTypes::Emf;
        return settings;
    }
    const bool withFile = flags & ScriptExportFlags::FileGiven;
    const bool color = !(flags & ScriptExportFlags::NoColor);
    const bool transparent = flags & ScriptExportFlags::Transparent;
    switch (data.exportImageType) {
    case 4:
        type = FileTypes::Bmp;
        if (withFile)
            settings.imageHasColor = color;
        break;
    case 5:
    case 8:
        type = FileTypes::Png;
        if (withFile) {
            if (data.exportImageType == 8)
                settings.imageHasColor = color;
            settings.isTransparent = transparent;
        }
        break;
    case 6:
        type = FileTypes::Jpeg;
        if (withFile) {
            settings.imageHasColor = color;
            settings.jpegQuality = data.jpegQuality;
        }
        break;
    case 7:
        type = FileTypes::Tiff;
        if (withFile) {
            settings.imageHasColor = color;
            settings.isTransparent = transparent;
            settings.compression = data.tiffCompression != 0 ? 1 : 0;
        }
        break;
    case 9: type = FileTypes::Svg; break;
    case 11: type = FileTypes::Pdf; break;
    default: type = FileTypes::Tiff; break;
    }
    return settings;
}

bool doExecuteLoadData(const QString &body, bool titles)
{
    if (body.isEmpty())
        return true;
    DataWindow *window = app()->createNewDataWindow(10, 100, true, true);
    if (!window)
        return true;
    const DataWindowNoUndo noUndo(window);
    window->buildSetCurrentCell(DataTableCell(0, 0), true, true);
    const bool failed = window->doLoadTextData(body, titles);
    window->setWindowChanged(true);
    return failed;
}

namespace {
// The data file a data-file section names (or the user picks), read with the
// section's text options; empty when the section failed or nothing was chosen.
QString dataFileOfSection(const QString &body, bool detailed, bool report)
{
    if (parseBody(body, detailed, report))
        return QString();
    const ScriptParserData &data = getScriptParserData();
    GetTextFormatRecord() = data.textFormat;
    return namedOrChosenFile(data.filePath, MP::MergeDataFiles);
}
} // namespace

bool doExecuteDataFile(const QString &body, bool detailed, bool report)
{
    const QString path = dataFileOfSection(body, detailed, report);
    if (path.isEmpty())
        return true;
    return OpenAFile(path, false, false, false);
}

bool doExecuteMergeFile(const QString &body, bool detailed, bool report)
{
    const QString path = dataFileOfSection(body, detailed, report);
    if (path.isEmpty())
        return true;
    const ScriptParserData &data = getScriptParserData();
    DataTableCell cell(data.loadRow, data.loadColumn);
    DataWindow *window = scriptFrontDataWindow();
    if (!window)
        return true;
    window->boundRowColumnIndex(cell);
    window->buildSetCurrentCell(cell, true, true);
    return InsertDataFile(path, false);
}

bool doExecuteOpenFile(const QString &body, bool detailed, bool report)
{
    if (parseBody(body, detailed, report))
        return true;
    const QString path = namedOrChosenFile(getScriptParserData().filePath, MP::AllOpenableFiles);
    if (path.isEmpty())
        return true;
    return OpenAFile(path, true, false, false);
}

bool doExecuteSetRefDir(const QString &body, bool detailed, bool report)
{
    if (parseBody(body, detailed, report))
        return true;
    const QString folder = getScriptParserData().filePath;
    if (!SetRefDir(folder))
        return false;
    // Later sections would resolve their paths against the wrong folder.
    showPathErrorMessage(ErrorStrings::Err97, folder);
    return true;
}

bool doExecuteSetSelection(const QString &body, bool detailed, bool report)
{
    Q_UNUSED(detailed)
    int startRow = 0, endRow = 0, startColumn = 0, endColumn = 0;
    if (GetSelRange(body, startRow, endRow, startColumn, endColumn)) {
        if (report)
            ShowErrorMessage(ErrorStrings::Err94);
        return true;
    }
    const DataWindow *window = scriptFrontDataWindow();
    if (!window)
        return true;
    doSetSelectionRange(window->getWindowId(), startRow, endRow, startColumn, endColumn);
    return false;
}

bool doExecuteCopySelection(const QString &body, bool detailed, bool report)
{
    Q_UNUSED(detailed)
    return runOnSelection(body, ClipboardOperation::Copy, report);
}

bool doExecuteCutSelection(const QString &body, bool detailed, bool report)
{
    Q_UNUSED(detailed)
    return runOnSelection(body, ClipboardOperation::Cut, report);
}

bool doExecuteClearSelection(const QString &body, bool detailed, bool report)
{
    Q_UNUSED(detailed)
    return runOnSelection(body, ClipboardOperation::Clear, report);
}

bool doExecutePasteSelection(const QString &body, bool detailed, bool report)
{
    Q_UNUSED(detailed)
    if (body.trimmed().isEmpty()) {
        DataWindow *window = scriptFrontDataWindow();
        if (!window)
            return true;
        window->doDWinPaste(false);
        return false;
    }
    bool titles = false;
    DataWindow *window = selectTitledRange(body, titles, ErrorStrings::Err95, report);
    if (!window)
        return true;
    window->doDWinPaste(titles);
    return false;
}

bool doExecuteClearDataSelection(const QString &body, bool detailed, bool report)
{
    Q_UNUSED(detailed)
    bool titles = false;
    DataWindow *window = selectTitledRange(body, titles, ErrorStrings::Err94, report);
    if (!window || !window->hasSelection())
        return true;
    window->clearDataInSelection();
    return false;
}

bool doExecutePICT(QByteArray *buffer)
{
    ImageSettings settings;
    SetDefaultImageExportSettings(settings, 3);
    return copyPlotPicture(settings, buffer, true);
}

bool doExecutePICTOpt(const QString &body, QByteArray *buffer, bool detailed, bool report)
{
    return runExportSection(body, true, buffer, detailed, report);
}

bool doExecuteMetaOpt(const QString &body, bool detailed, bool report)
{
    return runExportSection(body, false, nullptr, detailed, report);
}

bool doExecuteSave(const QString &body, bool detailed, bool report)
{
    WindowBase *window = parseNamedWindow(body, detailed, report);
    if (!window)
        return true;
    const ScriptParserData &data = getScriptParserData();
    if (!(data.windowFlags & ScriptWindowFlags::FileOrSave) || data.filePath.isEmpty()) {
        return saveWindowItself(window);
    }
    QString path;
    if (!scriptPath(data.filePath, path, true)) {
        showPathErrorMessage(ErrorStrings::Err96, path.isEmpty() ? data.filePath : path);
        return true;
    }
    const bool plot = window->getWindowType() == PlotWindowType;
    path = app()->replaceFileExtension(path, plot ? FileTypes::PlotFile : FileTypes::DataFile);
    if (writeWindowFile(window, path, report))
        return true;
    window->setFilePath(path);
    window->setCurrentFileFormat(true);
    window->setSaveToFilePath(true);
    app()->getRecentFiles().addToList(NamePathPair(path));
    return false;
}

bool doExecuteCloseOptions(const QString &body, bool detailed, bool report)
{
    WindowBase *window = parseNamedWindow(body, detailed, report);
    if (!window)
        return true;
    const ScriptParserData &data = getScriptParserData();
    const bool save = data.windowFlags & ScriptWindowFlags::FileOrSave;
    // Saved first, so that a save that does not happen keeps the window and
    // its changes instead of closing it regardless. An unchanged window
    // loses nothing by closing.
    if (save && window->isWindowChanged() && saveWindowItself(window))
        return true;
    return !window->closeWindow(save ? MP::DoSave : MP::DiscardChanges);
}

bool doExecutePlotPrint(bool layout)
{
    WindowBase *window = layout ? static_cast<WindowBase *>(GetLayoutWindow()) : frontVisiblePlotWindow();
    if (!window)
        return true;
    window->doPrint();
    return false;
}

bool doRunPlotScript(const QString &body, bool detailed, bool report)
{
    ScriptParserData &data = getScriptParserData();
    // A parse that stopped part-way has set overrides already; they must not
    // restyle the plots of a later run from the window.
    if (parseBody(body, detailed, report)) {
        data.resetAxisVarFits();
        return true;
    }
    const auto &run = plotScriptServices().runParsed;
    const bool failed = run ? run(data.scriptData, report) : missingService("plot script runner");
    data.resetAxisVarFits();
    return failed;
}
