#pragma once

#include <QString>
#include <QTextCharFormat>

#include <QVector>

#include <functional>

class ColumnSelectionInfo;
class NumberSettings;
class DataWindow;
class QListWidget;
class QPrinter;
class QTextCursor;
class QTextEdit;
class QWidget;

// What the statistics result views share: the numbers of their tables, the
// size of their text, and printing through the print dialog.
namespace StatsResultText {

// A number of a result table. Values the engine could not compute are kept
// above 1.69e308 and show as "NA"; those below -1.69e308 stand for nothing
// and leave the cell empty.
QString number(double value, int digits, int notation);
// A probability: "<threshold text>" below the threshold, else the number;
// the undefined values as in number().
QString probability(double p, int digits, double threshold, const QString &belowText);

// number() and probability() written onto the end of a text, for tables of
// tens of thousands of cells: the same characters, without a string made for
// each. Takes the number settings once; keep it for one text.
class NumberAppender
{
public:
    NumberAppender();
    void number(QString &out, double value, int digits, int notation);
    void probability(QString &out, double p, int digits, double threshold, const QString &belowText);

private:
    const NumberSettings &settings;
    // The digits of the last number, written over in place.
    QString scratch;
};

// The point size of the titles and tables of the result views, the same on
// every build.
int labelPointSize();
// The line end of result texts.
QString lineEnd();

// The format of a result view's cursor: the application's label font at the
// given size on top of the cursor's own format.
QTextCharFormat labelFormat(const QTextCharFormat &base, int pointSize);

// Lays a result view's text out unwrapped and widens the view (and so its
// dialog) to the widest line or table, within the screen, so that no number
// breaks inside itself. Called after each fill; a narrower result leaves the
// view as wide as the dialog was made.
void fitViewToResults(QTextEdit *view);

using PrintDialogHook = std::function<bool(QPrinter &)>;
// Fills a fresh, never shown document through fill and prints it on a
// printer at screen resolution after the "Print Results" dialog (or the
// hook, when set) accepts it.
void print(QWidget *parent, const std::function<void(QTextCursor &)> &fill, const PrintDialogHook &hook);

// Fills a dialog's column list with the names of the columns (all of the
// window's, in order), and makes the first column of the window's selection
// current and selected; a one-cell selection starts at the first column.
void fillColumnList(QListWidget *list, const QVector<ColumnSelectionInfo> &columns, const DataWindow &window);

// The test value typed. False for a text without a single digit, which is a
// mistake rather than 0; an empty text is 0.
bool readTestValue(const QString &typed, double &value);

} // namespace StatsResultText
