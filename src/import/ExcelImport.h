#pragma once

#include "import/UnreadFields.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

class DataWindow;
class MPIStorage;
class QIODevice;

// The Excel readers and what they share with the commands that call them.
namespace ExcelImport
{

enum Result : int {
    Succeeded = 0,
    ReadFailed = 1, // damaged, cut or foreign: the read message
    Protected = 2,  // password-protected workbook
    Cancelled = 3,  // the abort check was answered
    NoWindow = 4    // the window limit, whose message has been shown
};

enum class Kind { Compound, Package, Worksheet, Unknown };
// The kind of a file by its first bytes: the compound-file signature, a zip
// entry header, or a BIFF2-4 worksheet's first BOF record.
Kind kindOf(const QByteArray &start);
// A file whose bytes are a workbook whatever its name: a compound file with
// a "Workbook" or "Book" stream, or a package with a workbook part.
bool isWorkbookFile(const QString &path);
// A file named as a workbook that is text: its first bytes are of no Excel
// kind, and its beginning holds no zero byte (a cut workbook does) unless
// a UTF-16 byte-order mark starts it. An empty file is not.
bool isTextFile(const QString &path);

// Where the workbook readers put their sheets: a new hidden window per sheet,
// and the abort check polled while they read.
struct Sink {
    std::function<DataWindow *()> createWindow;
    std::function<bool()> aborted;
    // Every window made so far, in sheet order.
    QVector<DataWindow *> made;
    // The windows of made whose sheets were read to their end.
    int finished = 0;
    // Why the sheet being read could not be read, set by the reader.
    QString reason;
    // Why the whole workbook could not be read, when the reader can say more
    // than that it failed: the message in place of the read warning.
    QString why;
    // One sentence for each sheet that could not be read, and the fields
    // that the sheets read could not keep: the import's message.
    UnreadFields unread;
    int failedSheets = 0;
    // A sheet met the row or the column limit and said so: the workbook's
    // later sheets say nothing more.
    bool rowLimitShown = false;
    bool columnLimitShown = false;

    DataWindow *newWindow();
    bool wasAborted() const { return aborted && aborted(); }
    // A sheet was read whole: its window stays whatever happens later.
    void sheetFinished() { finished = made.size(); }
    // A sheet could not be read: its window goes, and the message names it
    // with the reason; the workbook's later sheets are read.
    void sheetFailed(const QString &sheet);
    // The file's name, for the message.
    QString fileName;
    // Closes every window made, discarding it.
    void discardAll();
    // Closes the window of an unfinished sheet; after a failed read the
    // sheets already read stay.
    void keepFinished();
    // What a reader's result leaves: every window on success, the finished
    // sheets after a read failure, none after a cancel or a refusal.
    void settle(int result);
};

// Closes a window of an import that failed, without asking.
void discardWindow(DataWindow *window);

// BIFF5/8 workbooks, from a compound file or from the workbook stream itself.
Result readCompoundWorkbook(QIODevice &device, Sink &sink);
Result readWorkbookStream(const QByteArray &stream, Sink &sink);
// A BIFF2-4 worksheet into the window from a start cell.
Result readWorksheet(const QByteArray &file, DataWindow *window, int startRow, int startColumn,
                     const std::function<bool()> &aborted = {}, UnreadFields *unread = nullptr);
// An xlsx package.
Result readPackage(QIODevice &device, Sink &sink);
// An xlsx package kept encrypted in a compound file: read when the default
// password opens it, else Protected with the reason in the sink's why.
Result readEncryptedPackage(MPIStorage &storage, Sink &sink);
// True when the package holds a workbook part.
bool packageHasWorkbook(QIODevice &device);

// The text of a failure, for the calling command; empty for none.
QString protectedText();

} // namespace ExcelImport

// The commands' entry points. A new import shows one window per sheet and
// joins nothing to the recent files itself; true on failure, after which the
// message has been shown and no window of the import is left. When a sheet
// cannot be read the others open, the message names it and the answer is
// false.
bool openExcelFile(const QString &path);
// A BIFF2-4 worksheet into the window at its current cell as one undo step;
// a failure leaves the window as it was.
bool insertExcelWorksheet(const QString &path, DataWindow *window);
