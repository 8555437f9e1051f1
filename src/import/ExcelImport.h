#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

class DataWindow;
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

// Where the workbook readers put their sheets: a new hidden window per sheet,
// and the abort check polled while they read.
struct Sink {
    std::function<DataWindow *()> createWindow;
    std::function<bool()> aborted;
    // Every window made so far, in sheet order.
    QVector<DataWindow *> made;
    // The windows of made whose sheets were read to their end.
    int finished = 0;
    // The sheet whose reading failed, for the message.
    QString failedSheet;
    // A sheet met the row or the column limit and said so: the workbook's
    // later sheets say nothing more.
    bool rowLimitShown = false;
    bool columnLimitShown = false;

    DataWindow *newWindow();
    bool wasAborted() const { return aborted && aborted(); }
    // A sheet was read whole: its window stays whatever happens later.
    void sheetFinished() { finished = made.size(); }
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
                     const std::function<bool()> &aborted = {});
// An xlsx package.
Result readPackage(QIODevice &device, Sink &sink);

// The text of a failure, for the calling command; empty for none.
QString protectedText();

} // namespace ExcelImport

// The commands' entry points. A new import shows one window per sheet and
// joins nothing to the recent files itself; true on failure, after which the
// message has been shown and no window of the import is left. When a later
// sheet cannot be read the sheets before it open, the message names it and
// the answer is false.
bool openExcelFile(const QString &path);
// A BIFF2-4 worksheet into the window at its current cell as one undo step;
// a failure leaves the window as it was.
bool insertExcelWorksheet(const QString &path, DataWindow *window);
