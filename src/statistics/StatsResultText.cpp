/*
 * Turns computed values into cell text and handles what the result dialogs do around that text:
 * fitting the view, printing, listing columns and reading a typed number. The free number() and
 * probability() build a NumberAppender for one call and return a new string, so both routes give
 * the same characters. Printing fills a temporary document through the caller's function and sends
 * it to the printer only once accepted. The one state kept between calls is the base width, stored
 * as a property on the view itself.
 */
#include "statistics/StatsResultText.h"

#include "resources/MiscStrings.h"
#include "shell/DefaultFonts.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"
#include "data/columns/ColumnSelectionInfo.h"
#include "data/window/DataWindow.h"

#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <QStringList>
#include <QVector>
#include <functional>

namespace StatsResultText {

namespace {
constexpr double UndefinedAbove = 1.69e308;
// The width a view was given by its form, below which a fit never goes.
constexpr char BaseWidthProperty[] = "mpResultsBaseWidth";
}

NumberAppender::NumberAppender() : settings(GetConstNumberSettings()) {}

void NumberAppender::number(QString &out, double value, int digits, int notation)
{
    // Infinities land in these two branches as well. A NaN fails both comparisons and goes on to
    // the formatter.
    if (value > UndefinedAbove) {
        out += GetMiscString(MiscStrings::Misc44);
        return;
    }
    if (value < -UndefinedAbove)
        return;
    // IntlFtoa's text, its digits written over one string.
    AssignFtoa(scratch, value, digits, notation, settings);
    RemoveTrailingZeros(scratch);
    if (settings.decimalComma)
        ExchangeCommaPeriod(scratch);
    out += scratch;
}

void NumberAppender::probability(QString &out, double p, int digits, double threshold, const QString &belowText)
{
    // The low marker is smaller than any real threshold, so it has to be ruled out first. With a
    // threshold of 0.0001, a p of 0.00005 gives belowText, while -1.79e308 goes to number() and
    // adds nothing.
    const bool undefined = p > UndefinedAbove || p < -UndefinedAbove;
    if (!undefined && p < threshold)
        out += belowText;
    else
        number(out, p, digits, GeneralNotation);
}

QString number(double value, int digits, int notation)
{
    QString out;
    NumberAppender().number(out, value, digits, notation);
    return out;
}

QString probability(double p, int digits, double threshold, const QString &belowText)
{
    QString out;
    NumberAppender().probability(out, p, digits, threshold, belowText);
    return out;
}

int labelPointSize()
{
    return 12;
}

QString lineEnd()
{
    return QString(GetConstNumberSettings().lfChar);
}

QTextCharFormat labelFormat(const QTextCharFormat &base, int pointSize)
{
    QTextCharFormat format = base;
    QFont font = GetDefaultFonts().font(DefaultFonts::General);
    font.setPointSize(pointSize);
    format.setFont(font);
    return format;
}

void fitViewToResults(QTextEdit *view)
{
    if (!view)
        return;
    // Recorded on the first call only, because the last line of this function overwrites the
    // minimum width. Read again later, it would return an earlier fit and the view could never get
    // narrower.
    if (!view->property(BaseWidthProperty).isValid())
        view->setProperty(BaseWidthProperty, view->minimumWidth());
    view->setLineWrapMode(QTextEdit::NoWrap);
    const int text = int(std::ceil(view->document()->idealWidth()));
    const int scrollBar = view->verticalScrollBar()->sizeHint().width();
    int width = text + 2 * view->frameWidth() + scrollBar;
    // The dialog may grow to the screen's width, beside the rest of its form.
    if (const QScreen *screen = view->screen()) {
        // What the window needs besides the view. On a screen 1920 wide, a window of 700 with a
        // view of 500 leaves 200 beside it, so the view may take at most 1920 - 200 - 40 = 1680.
        const int beside = view->window()->width() - view->width();
        width = std::min(width, screen->availableGeometry().width() - beside - 40);
    }
    // The base width is applied after the screen limit, so it wins even where the screen is too
    // narrow for it.
    view->setMinimumWidth(std::max(width, view->property(BaseWidthProperty).toInt()));
}

void print(QWidget *parent, const std::function<void(QTextCursor &)> &fill, const PrintDialogHook &hook)
{
    QTextEdit document;
    QTextCursor cursor = document.textCursor();
    // Set before the fill, so that text inserted without a format of its own gets the label font.
    cursor.setCharFormat(labelFormat(cursor.charFormat(), labelPointSize()));
    cursor.beginEditBlock();
    fill(cursor);
    cursor.endEditBlock();
    QPrinter printer(QPrinter::ScreenResolution);
    bool accepted = false;
    // A hook replaces the dialog entirely and may set up the printer itself; its return value
    // counts as the user's answer.
    if (hook) {
        accepted = hook(printer);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(GetMiscString(MiscStrings::Misc20));
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted)
        document.print(&printer);
}

void fillColumnList(QListWidget *list, const QVector<ColumnSelectionInfo> &columns, const DataWindow &window)
{
    QStringList names;
    names.reserve(columns.size());
    for (const ColumnSelectionInfo &info : columns)
        names.append(info.getName());
    // Names are appended to whatever the list holds, so rows match column indexes only if it was
    // empty before.
    list->addItems(names);
    list->clearSelection();
    const DataTableCellRange selection = window.getSelectionRange();
    int start = selection.isEmpty() ? 0 : selection.ordered().startColumn;
    window.boundColumnIndex(start);
    // With no columns the count is 0, and nothing is made current.
    if (start >= 0 && start < list->count()) {
        list->setCurrentRow(start);
        list->item(start)->setSelected(true);
    }
}

bool readTestValue(const QString &typed, double &value)
{
    const QString text = typed.trimmed();
    bool hasDigit = false;
    for (const QChar c : text)
        hasDigit = hasDigit || c.isDigit();
    // A text such as "abc" is refused and leaves value untouched; an empty or blank text passes on
    // to the conversion.
    if (!text.isEmpty() && !hasDigit)
        return false;
    value = IntlAtof(text);
    return true;
}

} // namespace StatsResultText
