/*
 * Runs a text script made of loose formulas and of sections that a # header opens and #END closes.
 * runFormulaScript gathers lines into a body and hands it, with the state that tells what the text
 * is, to doFormulaScriptState, which calls the matching runner and empties the body. In these run
 * functions true means failure, and the first failure stops the script. Sections run in the order
 * written, so a later one works on what an earlier one opened, loaded or selected. The remaining
 * functions read a note file's text and apply a cell range as a data window's selection.
 */
#include "plotscript/FormulaScript.h"

#include "shell/ServiceHooks.h"
#include "shell/MenuCommands.h"
#include "shell/FileSettings.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/TextCodecList.h"
#include "core/TextFiles.h"
#include "core/TextHelpers.h"
#include "data/window/DataWindow.h"
#include "docfiles/DocumentServices.h"
#include "formula/FormulaRunners.h"
#include "plotscript/FormulaScriptCommands.h"
#include "plotscript/PlotScriptParser.h"

#include <QFileInfo>
#include <QTextCodec>

namespace {

// Which section is open, or what is pending.
enum ScriptState {
    NothingPending = 0,
    FreeFormulas = 1,
    FormulaSection = 2,
    PlotScriptSection = 3,
    DataWithTitles = 4,
    DataWithoutTitles = 5,
    CloseFront = 6,
    CloseAllVisible = 7,
    PictToClipboard = 8,
    DataFileSection = 9,
    PictOptSection = 10,
    RefDirSection = 11,
    SelectionSection = 12,
    CopySection = 13,
    MergeFileSection = 14,
    PasteSection = 15,
    PrintPlot = 16,
    PrintLayout = 17,
    OpenSection = 18,
    MetaOptSection = 19,
    MetaToClipboard = 20,
    CloseOptSection = 21,
    SaveSection = 22,
    CutSection = 23,
    ClearDataSection = 24,
    ClearSection = 25,
    // The upper bound for isOpenSection and doFormulaScriptState. A state added after ClearSection
    // has to move it, or its section is neither gathered nor run.
    LastState = ClearSection,
    // Negative, so doFormulaScriptState turns it away like any other value that is no section.
    Stop = -9999
};

// A header either opens a section (its body starting with the start word and
// a line end when there is one) or acts at once through the dispatcher.
struct HeaderWord {
    const char *word;
    int state;
    const char *startWord; // null: no start word
    bool immediate;
};

// In the order in which they are compared; only whole, exact lines match.
const HeaderWord headerWords[] = {
    {"#FORMULA", FormulaSection, nullptr, false},
    {"#SCRIPT", PlotScriptSection, "script", false},
    {"#DATA", DataWithTitles, nullptr, false},
    {"#DATA/NOTITLE", DataWithoutTitles, nullptr, false},
    {"#CLOSE", CloseFront, nullptr, true},
    {"#CLOSE/ALL", CloseAllVisible, nullptr, true},
    {"#PICT", PictToClipboard, nullptr, true},
    {"#DATAFILE", DataFileSection, "loaddata", false},
    {"#PICT/OPT", PictOptSection, "exportpict", false},
    {"#SET_DIRECTORY", RefDirSection, "ref_dir", false},
    {"#SELECTION", SelectionSection, nullptr, false},
    {"#COPY", CopySection, nullptr, false},
    {"#MERGEFILE", MergeFileSection, "loaddata", false},
    {"#PASTE", PasteSection, nullptr, false},
    {"#PLOT_PRINT", PrintPlot, nullptr, true},
    {"#PAGE_PRINT", PrintLayout, nullptr, true},
    {"#OPEN", OpenSection, "open", false},
    {"#METAFILE/OPT", MetaOptSection, "exportmeta", false},
    {"#METAFILE", MetaToClipboard, nullptr, true},
    {"#CLOSE/OPT", CloseOptSection, "close_options", false},
    {"#SAVE", SaveSection, "save_window", false},
    {"#CUT", CutSection, nullptr, false},
    {"#CLEARDATA", ClearDataSection, nullptr, false},
    {"#CLEAR", ClearSection, nullptr, false},
};

const QLatin1String endWord("#END");

const HeaderWord *findHeader(const QString &line)
{
    for (const HeaderWord &header : headerWords) {
        // The whole line is compared, case included: #DATA/NOTITLE is not taken for #DATA, and
        // #data is no header at all and ends up among the formulas.
        if (line == QLatin1String(header.word))
            return &header;
    }
    return nullptr;
}

bool runFormulaBuffer(const QString &body, int level, bool detailed, bool report)
{
    const DataWindow *window = scriptFrontDataWindow();
    // Formulas need a data window to work on; having none in front is a failure and stops the
    // script.
    if (!window)
        return true;
    return doRunFormulaBuffer(window->getWindowId(), body, level, detailed, report);
}

// The most characters a note file may bring into a formula buffer.
constexpr qint64 MaxNoteChars = 900000000;

QTextCodec *noteCodec()
{
    TextCodecList *codecs = GetTextCodecList();
    if (!codecs)
        return QTextCodec::codecForName("UTF-8");
    return codecs->getCodec(GetTextFormatRecord().readCodec);
}

void readReported(const QString &path, QString &text, bool report)
{
    // An empty note is nothing to run, not a read error.
    if (readWholeTextFile(path, text, noteCodec(), MaxNoteChars) && report && QFileInfo(path).size() > 0)
        showPathErrorMessage(ErrorStrings::Err18, path);
}

bool isOpenSection(int state)
{
    // Left out are the headers that act at once and so have no body. FreeFormulas lies below the
    // range on purpose: loose formulas have no #END, and a header must still be recognised after
    // them.
    return state >= FormulaSection && state <= LastState && state != CloseFront && state != CloseAllVisible &&
           state != PictToClipboard && state != PrintPlot && state != PrintLayout && state != MetaToClipboard;
}

} // namespace

// Runs the gathered body as the state demands and answers true on failure. Closing windows reports
// no result, so those two states count as successful.
bool doFormulaScriptState(QString &body, int state, QByteArray *buffer, int level, bool detailed, bool report)
{
    // Nothing pending counts as success, so the caller may run this at each header without first
    // asking whether formulas are waiting.
    if (state > LastState || state == NothingPending || state < 0)
        return false;
    bool failed = false;
    switch (state) {
    case FreeFormulas:
    case FormulaSection: failed = runFormulaBuffer(body, level, detailed, report); break;
    case PlotScriptSection: failed = doRunPlotScript(body, detailed, report); break;
    case DataWithTitles: failed = doExecuteLoadData(body, true); break;
    case DataWithoutTitles: failed = doExecuteLoadData(body, false); break;
    case CloseFront: RunMenuCommand(MenuActionIds::FileCloseNoSave); break;
    case CloseAllVisible: CloseAllVisibleWindows(); break;
    case PictToClipboard:
    case MetaToClipboard: failed = doExecutePICT(buffer); break;
    case DataFileSection: failed = doExecuteDataFile(body, detailed, report); break;
    case PictOptSection: failed = doExecutePICTOpt(body, buffer, detailed, report); break;
    case RefDirSection: failed = doExecuteSetRefDir(body, detailed, report); break;
    case SelectionSection: failed = doExecuteSetSelection(body, false, report); break;
    case CopySection: failed = doExecuteCopySelection(body, detailed, report); break;
    case MergeFileSection: failed = doExecuteMergeFile(body, detailed, report); break;
    case PasteSection: failed = doExecutePasteSelection(body, detailed, report); break;
    case PrintPlot: failed = doExecutePlotPrint(false); break;
    case PrintLayout: failed = doExecutePlotPrint(true); break;
    case OpenSection: failed = doExecuteOpenFile(body, detailed, report); break;
    case MetaOptSection: failed = doExecuteMetaOpt(body, detailed, report); break;
    case CloseOptSection: failed = doExecuteCloseOptions(body, detailed, report); break;
    case SaveSection: failed = doExecuteSave(body, detailed, report); break;
    case CutSection: failed = doExecuteCutSelection(body, detailed, report); break;
    case ClearDataSection: failed = doExecuteClearDataSelection(body, false, report); break;
    case ClearSection: failed = doExecuteClearSelection(body, detailed, report); break;
    default: break;
    }
    // The body is the caller's own buffer and is emptied on failure too, so no text is left over
    // for the next section.
    body.clear();
    return failed;
}

// Answers true on failure. Take the lines a formula, #DATA, one row, #END: the formula is kept as
// FreeFormulas, #DATA runs it and opens DataWithTitles, the row is added to the body, and #END
// loads it and goes back to NothingPending, so the answer is false.
bool runFormulaScript(const QString &script, int level, bool detailed, bool report)
{
    const NumberSettings &numbers = GetConstNumberSettings();
    const QChar lineEnd = numbers.lfChar;
    const QString separatorAndEnd = QString(numbers.separatorChar) + lineEnd;

    int state = NothingPending;
    QString body;
    QString raw;
    QString line;
    const QChar *position = script.constData();
    const QChar *last = position + script.size();
    while (position < last && state != Stop) {
        position = getLineFromText(raw, position, last, lineEnd, false);
        line = raw.trimmed();
        // Trimming removes tabs too, so a line of nothing but tabs is dropped even in a data
        // section and adds no empty row.
        if (line.isEmpty())
            continue;

        if (isOpenSection(state)) {
            // Within a section #END is the only word with a meaning; a line such as #COPY is taken
            // as body text there.
            if (line == endWord) {
                state = doFormulaScriptState(body, state, nullptr, level, detailed, report) ? Stop : NothingPending;
            } else if (state == DataWithTitles || state == DataWithoutTitles) {
                // A leading tab is an empty first cell: trimming it would
                // move the row's values one column to the left.
                if (raw.endsWith(numbers.crChar))
                    raw.chop(1);
                body += raw;
                body += lineEnd;
            } else {
                body += line;
                // Formula lines get the separator character before the line end, as loose formulas
                // do further down; the other sections keep plain lines.
                body += state == FormulaSection ? separatorAndEnd : QString(lineEnd);
            }
            continue;
        }

        if (line == endWord) {
            // Nothing is open for it to close: the pending lines are dropped.
            state = Stop;
            continue;
        }
        if (const HeaderWord *header = findHeader(line)) {
            // Formulas gathered so far run before the header takes effect, because the header may
            // close or change the data window they are meant for.
            if (doFormulaScriptState(body, state, nullptr, level, detailed, report)) {
                state = Stop;
                continue;
            }
            if (header->immediate) {
                // The call above returns early and leaves the body alone when nothing was pending,
                // so it is emptied here in any case.
                body.clear();
                state = doFormulaScriptState(body, header->state, nullptr, level, detailed, report) ? Stop
                                                                                                    : NothingPending;
            } else {
                // The runner gets its start word as if it had been typed: #OPEN begins the body
                // with a line reading open, and the script's lines follow.
                body = header->startWord ? QLatin1String(header->startWord) + lineEnd : QString();
                state = header->state;
            }
            continue;
        }
        body += line;
        body += separatorAndEnd;
        state = FreeFormulas;
    }

    // Also the answer for an empty script, and for one whose last section was closed or whose last
    // header acted at once.
    if (state == NothingPending)
        return false;
    // The formula lines left at the end are the script's last section: their
    // failure is the script's failure.
    if (state == FreeFormulas && !doFormulaScriptState(body, state, nullptr, level, detailed, report))
        return false;
    // Reached by a stopped script, by closing formulas that failed, and by a section left without
    // its #END, whose body has not been run.
    MPBeep();
    return true;
}

QString readExecutedNote(const QString &fileName, bool report)
{
    const FileSettings settings = GetFileSettings();
    QString path;
    QString text;
    // When the name cannot be turned into a path, the user is asked for the file instead.
    // Cancelling that dialog gives an empty text and no message.
    if (settings.ConvertFullPath(fileName, path, false)) {
        readReported(path, text, report);
        return text;
    }
    const QString chosen = OpenFile(MP::AllOpenableFiles, true);
    if (!chosen.isEmpty())
        readReported(chosen, text, report);
    return text;
}

// Selects a range in the window and hands the range really used back through the four references.
// Without such a window they stay as they were.
void doSetSelectionRange(int windowId, int &startRow, int &endRow, int &startColumn, int &endColumn)
{
    DataWindow *window = GetDataWindowFromId(windowId);
    if (!window)
        return;
    // Both are read before anything changes, since they are what the first step of the macro
    // stores.
    const DataTableCellRange previous = window->getSelectionRange();
    const DataTableCell previousCell = window->getCurrentCell();
    DataTableCellRange range;
    // A startRow of -1 stands for the whole table, whatever the other three hold: with 50 rows and
    // 4 columns the range becomes rows 0 to 49 and columns 0 to 3.
    if (startRow == -1) {
        range = DataTableCellRange(0, 0, window->getRowCount() - 1, window->getColumnCount() - 1);
    } else {
        range = DataTableCellRange(startRow, startColumn, endRow, endColumn);
        window->boundCellRange(range);
    }
    startRow = range.startRow;
    endRow = range.endRow;
    startColumn = range.startColumn;
    endColumn = range.endColumn;
    // Saving the old selection and setting the new one are grouped, so that a single undo covers
    // both.
    window->beginUndoMacro(MiscStrings::Misc148);
    window->buildSaveSelectionRange(previous, previousCell);
    window->buildSetSelectionRange(range, range.topLeft(), true);
    window->endUndoMacro();
}

bool doGetTitleSelectionRange(const QString &text, bool &title, int &startRow, int &endRow, int &startColumn,
                              int &endColumn, bool detailed, bool report)
{
    Q_UNUSED(detailed)
    if (!GetDSelRange(text, title, startRow, endRow, startColumn, endColumn))
        return false;
    // GetDSelRange has failed at this point; the result is true with or without the message.
    if (report)
        ShowErrorMessage(ErrorStrings::Err95);
    return true;
}
