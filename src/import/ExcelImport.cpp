/*
 * Sorts Excel files by their first bytes, hands each kind to its reader and turns the outcome into
 * windows and messages. A workbook reader puts its sheets into a Sink, whose list of windows
 * splits at the finished count: those before it survive a read failure, those past it are closed.
 * openExcelFile settles that list by the result before it shows a window, so a cancelled import
 * leaves none. insertExcelWorksheet reads into a staging window instead and passes on copies of
 * its columns once the reading has succeeded. Both answer true on failure.
 */
#include "import/ExcelImport.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "data/window/DecodedDataFile.h"
#include "shell/Messages.h"
#include "resources/ErrorStrings.h"
#include "import/CompoundFile.h"
#include "import/ImportedWindow.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace ExcelImport
{

Kind kindOf(const QByteArray &start)
{
    if (StgIsStorageData(start))
        return Kind::Compound;
    if (start.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return Kind::Package;
    if (start.size() >= 4) {
        const auto *p = reinterpret_cast<const uchar *>(start.constData());
        // The record header is two little-endian 16-bit numbers, type and length: the bytes 09 08
        // 10 00 give type 0x0809 and length 16, which passes. The length range keeps out data that
        // merely begins with the same two bytes.
        const quint16 type = qFromLittleEndian<quint16>(p);
        const quint16 length = qFromLittleEndian<quint16>(p + 2);
        const bool bof = type == 0x0009 || type == 0x0209 || type == 0x0409 || type == 0x0809;
        if (bof && length >= 4 && length <= 20)
            return Kind::Worksheet;
    }
    return Kind::Unknown;
}

// A null window is handed back but not listed, so the loops over made need no null test. The new
// window lies past the finished count until sheetFinished() is called, and keepFinished() would
// close it.
DataWindow *Sink::newWindow()
{
    DataWindow *window = createWindow ? createWindow() : nullptr;
    if (window)
        made.append(window);
    return window;
}

void discardWindow(DataWindow *window)
{
    // While the abort check runs, a close is taken as a request to stop.
    MPApplication *application = MPApplication::instance();
    // The old state is put back rather than set to true, because windows are discarded both during
    // an import and outside the abort check.
    const bool checking = application->isAbortChecking();
    application->setAbortChecking(false);
    window->setWindowChanged(false);
    window->closeWindow(MP::DiscardChanges);
    application->setAbortChecking(checking);
}

void Sink::sheetFailed(const QString &sheet)
{
    // The failed sheet's window lies past the finished count, so this closes it and leaves the
    // earlier sheets alone.
    keepFinished();
    ++failedSheets;
    unread.addNotice(GetErrorString(ErrorStrings::Err320).arg(sheet, fileName, reason.isEmpty() ? GetErrorString(ErrorStrings::Err323) : reason));
    // Left in place, this reason would also be given for a later sheet that failed without setting
    // one; an empty reason takes the Err323 text.
    reason.clear();
}

bool isWorkbookFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const Kind kind = kindOf(file.read(8));
    if (kind == Kind::Compound) {
        // The test of the kind has read eight bytes, and the storage has to be read from the start
        // of the file.
        file.seek(0);
        MPIStorage storage(file);
        if (!StgOpenStorage(&storage, QIODevice::ReadOnly))
            return false;
        for (const MPDirectory &entry : storage.entries())
            // As the reader takes its stream.
            if (entry.type == MPDirectory::Stream && (entry.name.startsWith(QLatin1String("Workbook"), Qt::CaseInsensitive) ||
                                                      entry.name.startsWith(QLatin1String("Book"), Qt::CaseInsensitive)))
                return true;
        return false;
    }
    return kind == Kind::Package && packageHasWorkbook(file);
}

// A file of just "PK" or of a lone tab is refused too, since a workbook cut short can begin that
// way; a tab followed by a letter passes. At most the first 65536 bytes are judged.
bool isTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(1 << 16);
    if (start.isEmpty() || kindOf(start.left(8)) != Kind::Unknown)
        return false;
    // This has to come before the control character test, because UTF-16 text in Latin letters is
    // full of zero bytes.
    if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF"))
        return true;
    // The beginnings of the signatures, which a cut workbook may be.
    if (QByteArrayLiteral("PK\x03\x04").startsWith(start) ||
        QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1").startsWith(start) ||
        (start.size() < 4 && start.at(0) == '\x09' && (start.size() == 1 || QByteArray("\x00\x02\x04\x08", 4).contains(start.at(1)))))
        return false;
    // Text holds no control characters but tabs, line and page breaks.
    for (const char c : start)
        if (uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f')
            return false;
    return true;
}

void Sink::discardAll()
{
    // With nothing counted as finished, keepFinished() closes the whole list.
    finished = 0;
    keepFinished();
}

void Sink::keepFinished()
{
    // With three windows made and two finished, the one at index 2 is closed and the list shrinks
    // to two. The resize drops the pointers to closed windows, so that the caller's loop over made
    // never meets them. The finished count must not exceed the list's size.
    for (int i = finished; i < made.size(); ++i)
        discardWindow(made.at(i));
    made.resize(finished);
}

void Sink::settle(int result)
{
    // On success nothing is touched, not even a window whose sheet was never marked as finished.
    if (result == ReadFailed)
        keepFinished();
    else if (result != Succeeded)
        discardAll();
}

QString protectedText()
{
    return QObject::tr("This workbook is password-protected and cannot be read.");
}

} // namespace ExcelImport

namespace {
using namespace ExcelImport;

MPApplication *app()
{
    return MPApplication::instance();
}

// Cancelled and NoWindow pass in silence: the user stopped the import or has already seen the
// window limit's message. A given reason replaces the general text.
void report(Result result, const QString &path, const QString &why = QString())
{
    if (!why.isEmpty() && (result == ReadFailed || result == Protected))
        ShowErrorMessage(why);
    else if (result == ReadFailed)
        showPathErrorMessage(ErrorStrings::Err18, QFileInfo(path).fileName());
    else if (result == Protected)
        ShowErrorMessage(protectedText());
}

// A file that cannot be opened gives the same empty array as an empty file, so the caller learns
// of either through the kind.
QByteArray startOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(8);
}

Result openWorksheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadFailed;
    const QByteArray bytes = file.readAll();
    DataWindow *window = app()->createNewDataWindow(2, 100, false, true);
    if (!window)
        return NoWindow;
    UnreadFields unread;
    const Result result = readWorksheet(bytes, window, 0, 0, &ImportScope::aborted, &unread);
    // A cancel ends here as well as a failure. The window has not been shown yet, so closing it
    // leaves no trace of the half-read sheet.
    if (result != Succeeded) {
        discardWindow(window);
        return result;
    }
    window->setFilePath(path);
    window->setSaveToFilePath(false);
    window->setWindowChanged(true);
    fitImportedColumns(window);
    window->showTheWindow();
    unread.report();
    return Succeeded;
}
} // namespace

bool openExcelFile(const QString &path)
{
    ImportScope scope;
    const Kind kind = kindOf(startOf(path));
    Result result = ReadFailed;
    if (kind == Kind::Worksheet) {
        result = openWorksheet(path);
    } else if (kind == Kind::Compound || kind == Kind::Package) {
        Sink sink;
        sink.createWindow = []() { return app()->createNewDataWindow(2, 100, false, true); };
        sink.aborted = &ImportScope::aborted;
        sink.fileName = QFileInfo(path).fileName();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            result = kind == Kind::Compound ? readCompoundWorkbook(file, sink) : readPackage(file, sink);
        // From here on the list holds just the windows that stay, so the loop below can show them
        // without asking for the result.
        sink.settle(result);
        for (DataWindow *window : qAsConst(sink.made)) {
            fitImportedColumns(window);
            window->showTheWindow();
        }
        // Sheets that could not be read are named, each with why; the others
        // are open. A workbook read whole that gave no window says so.
        const bool sheetsNamed = result == ReadFailed && sink.failedSheets > 0;
        if (result == Succeeded && sink.made.isEmpty())
            sink.unread.addNotice(GetErrorString(ErrorStrings::Err325).arg(sink.fileName));
        if (result == Succeeded || sheetsNamed) {
            sink.unread.report();
            // If one sheet of three failed, the two open windows make this false, a success; if no
            // window is left, it is true. A workbook read whole without a window is false too,
            // with the notice added above.
            return sink.made.isEmpty() && sheetsNamed;
        }
        // A workbook that failed as a whole says where, when its reader could tell.
        if (result == ReadFailed && !sink.reason.isEmpty()) {
            ShowErrorMessage(GetErrorString(ErrorStrings::Err364).arg(sink.fileName, sink.reason));
            return true;
        }
        if (result == Protected && !sink.reason.isEmpty()) {
            ShowErrorMessage(sink.reason);
            return true;
        }
        report(result, path, sink.why);
        return true;
    }
    report(result, path);
    return result != Succeeded;
}

bool insertExcelWorksheet(const QString &path, DataWindow *window)
{
    if (!window)
        return true;
    ImportScope scope(window);
    QFile file(path);
    Result result = ReadFailed;
    UnreadFields unread;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        const Kind kind = kindOf(bytes.left(8));
        if (kind == Kind::Compound || kind == Kind::Package) {
            // Returning here skips report(), which would add the general read warning because
            // result still holds ReadFailed.
            ShowErrorMessage(QObject::tr("A workbook cannot be inserted into a window; open it instead."));
            return true;
        }
        if (kind == Kind::Worksheet) {
            // Read aside first, so that a damaged file never touches the window.
            DataWindow staging(2, 100, nullptr, true);
            staging.setNoUndo(true);
            result = readWorksheet(bytes, &staging, 0, 0, &ImportScope::aborted, &unread);
            if (result == Succeeded) {
                // A column counts when it has data or a name of its own. With data in column 0 and
                // a changed name on an empty column 2, lastColumn is 2 and the empty column 1 goes
                // along to keep the positions. With no such column nothing is inserted, and that
                // is a success.
                int lastColumn = -1;
                for (int c = 0; c < staging.getColumnCount(); ++c)
                    if (!staging.IsColumnEmpty(c) || staging.getColumnName(c) != DataWindow::BuildDefaultColumnName(c))
                        lastColumn = c;
                const int lastRow =
                    staging.FindLastFilledRow(0, staging.getRowCount() - 1, 0, staging.getColumnCount() - 1, false);
                if (lastColumn >= 0) {
                    const DataTableCell at = window->getCurrentCell();
                    DecodedDataFile decoded;
                    decoded.version = DecodedDataFile::NewestVersion;
                    decoded.view = DWinView(at.column);
                    for (int c = 0; c <= lastColumn; ++c) {
                        // Clones are handed over because staging is destroyed at the end of this
                        // block. Each is cut to the last filled row of the whole sheet, so all
                        // have the same length: a last row of 4 gives 5 rows.
                        DataColumnPtr column(staging.getColumn(c)->clone());
                        if (column->setColumnSize(lastRow + 1)) {
                            result = ReadFailed;
                            break;
                        }
                        decoded.columns.append(column);
                    }
                    bool reportIt = true;
                    // If the call clears reportIt, the failure becomes NoWindow, for which
                    // report() shows no second message.
                    if (result == Succeeded && loadDecodedDataFile(window, decoded, reportIt, true) != 0)
                        result = reportIt ? ReadFailed : NoWindow;
                }
            }
        }
    }
    if (result == Succeeded) {
        window->showTheWindow();
        unread.report();
    }
    report(result, path);
    return result != Succeeded;
}
