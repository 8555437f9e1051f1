/*
 * Mirrors the clipboard in a floating window with a read-only text view and a painting widget, one
 * of them shown at a time. Each dataChanged signal runs updateDisplayContents, which picks a
 * format, stores the content in the display or writes a text, and switches between the two through
 * showDisplay or showText. The display keeps a flag and a value for each kind of content, and
 * paintEvent and sizeHint choose by the flags, so a flag and its value are set together, after
 * clearDisplayType. Closing hides the window and leaves it in use.
 */
#include "commands/ClipboardWindow.h"

#include "shell/FloatingPlacement.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/DataStreams.h"
#include "core/PictureWriters.h"
#include "core/TextHelpers.h"
#include "data/window/DataWindowClipboard.h"
#include "richtext/MPTableForms.h"
#include "plot/settings/PlotSettings.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

namespace {
// Read from the settings at each call, so the next measuring or painting follows a changed option.
TableLabelOptions currentTableLabelOptions()
{
    return TableLabelOptions(GetMasterPlotSettings().labelOptions);
}

// The scale that fits a w x h content into W x H; content only shrinks.
QSizeF fittedSize(double w, double h, double W, double H)
{
    if (w <= W && h <= H)
        return QSizeF(w, h);
    // A height of 0 has no ratio and counts as square, as does a ratio close to 0, which keeps the
    // divisions by r below finite.
    double r = h != 0.0 ? w / h : 1.0;
    if (std::fabs(r) <= 1e-12)
        r = 1.0;
    double newWidth = 0.0;
    double newHeight = 0.0;
    // The longer side takes its limit first and the other follows from the ratio; if that
    // overshoots, the other limit rules instead. 400 x 300 into 200 x 100 first gives 200 x 150,
    // then a height of 100 and a width of 133.3.
    if (w < h) {
        newHeight = H;
        newWidth = H * r;
        if (newWidth > W) {
            newWidth = W;
            newHeight = W / r;
        }
    } else {
        newWidth = W;
        newHeight = W / r;
        if (newHeight > H) {
            newHeight = H;
            newWidth = H * r;
        }
    }
    return QSizeF(newWidth, newHeight);
}

// Scales the painter before calling draw, which therefore works in the content's own units. The
// scale stays on the painter, so the callers save and restore around this.
void drawFitted(QPainter &painter, const QRectF &bounds, double W, double H, const std::function<void()> &draw)
{
    const double w = bounds.width();
    const double h = bounds.height();
    const QSizeF size = fittedSize(w, h, W, H);
    // A side that truncates to 0 keeps the scale 1, which avoids dividing by zero for an empty
    // picture.
    const double sx = int(w) == 0 ? 1.0 : size.width() / w;
    const double sy = int(h) == 0 ? 1.0 : size.height() / h;
    painter.scale(sx, sy);
    draw();
}
} // namespace

// ---- ClipboardDisplay

ClipboardDisplay::ClipboardDisplay(QWidget *parent)
    : QWidget(parent)
{
}

void ClipboardDisplay::displayPicture(const QPicture &content)
{
    clearDisplayType();
    picture = content;
    showsPicture = true;
    update();
}

void ClipboardDisplay::displayImage(const QImage &content)
{
    clearDisplayType();
    image = content;
    showsImage = true;
    update();
}

void ClipboardDisplay::displayMPTable(const MPTable &content)
{
    clearDisplayType();
    table = content;
    showsTable = true;
    // Measured before updateGeometry, because sizeHint answers from the table's frame.
    table.calcTableFrame(currentTableLabelOptions(), 72.0, 1.0, nullptr);
    updateGeometry();
    update();
}

// Releases the content whose flag is set, so content stored without its flag would stay in memory.
// Requests no repaint itself.
void ClipboardDisplay::clearDisplayType()
{
    if (showsImage)
        image = QImage();
    if (showsPicture)
        picture = QPicture();
    if (showsTable)
        table.clearTable();
    showsTable = showsImage = showsPicture = false;
}

QRectF ClipboardDisplay::RescaleFrameToFit(const QRectF &content, const QRectF &space)
{
    return QRectF(QPointF(0, 0), fittedSize(content.width(), content.height(), space.width(), space.height()));
}

QSize ClipboardDisplay::sizeHint() const
{
    if (showsTable)
        return QSize(qRound(table.getFrameRect().width()), qRound(table.getFrameRect().height()));
    if (showsImage)
        return image.size();
    if (showsPicture)
        return picture.boundingRect().size();
    return QSize(200, 100);
}

void ClipboardDisplay::paintEvent(QPaintEvent *event)
{
    const QRect area = event->rect();
    // QRect's right edge is left + width - 1, so an empty area, such as width 0 at left 0 with its
    // right edge at -1, ends here before a painter is opened.
    if (area.left() > area.right() || area.top() > area.bottom())
        return;
    const double W = width();
    const double H = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QBrush(Qt::black), 1));
    if (showsTable) {
        table.drawTable(&painter, GetDefaultColors(), QPointF(0, 0),
                        currentTableLabelOptions(), 72.0, 1.0, true);
    } else if (showsPicture) {
        painter.save();
        const QRect bounds = picture.boundingRect();
        // The painter is already scaled when this runs, so the shift is in picture units: bounds
        // starting at (10, 20) move to (0, 0) whatever the scale.
        drawFitted(painter, bounds, W, H, [&] {
            painter.translate(-bounds.topLeft());
            painter.drawPicture(0, 0, picture);
        });
        painter.restore();
    } else if (showsImage) {
        painter.save();
        drawFitted(painter, image.rect(), W, H, [&] { painter.drawImage(0, 0, image); });
        painter.restore();
    } else {
        painter.drawLine(QPointF(0, 0), QPointF(W, H));
        painter.drawLine(QPointF(0, H), QPointF(W, 0));
    }
}

// ---- ClipboardWindow

ClipboardWindow::ClipboardWindow(QWidget *parent)
    : WindowBase(parent, NoWindowType)
{
    windowType = ClipboardType;
    positionPending = true;
    layout = new QVBoxLayout;
    textView = new QTextEdit(this);
    display = new ClipboardDisplay(this);
    setWindowTitle(GetMiscString(MiscStrings::Misc5));
    installEventFilter(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(textView);
    layout->addWidget(display);
    layout->setContentsMargins(4, 4, 4, 4);
    setLayout(layout);
    textView->setPlainText(GetMiscString(MiscStrings::Misc11));
    textView->setReadOnly(true);
    textView->setTabStopDistance(40.0);
    display->hide();
    // The connection holds while the window is hidden too, so the contents go on following the
    // clipboard.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &ClipboardWindow::receiveClipboardChanged);
}

void ClipboardWindow::receiveClipboardChanged()
{
    updateDisplayContents();
}

// Drops the display's content as well, so a large image is not kept in memory behind the text.
void ClipboardWindow::showText(const QString &text)
{
    display->clearDisplayType();
    display->hide();
    textView->setPlainText(text);
    textView->show();
}

void ClipboardWindow::showDisplay()
{
    textView->hide();
    textView->clear();
    display->show();
}

// The first test that holds decides alone, from the picture format down to plain text. If its
// content then turns out empty, no later format is tried and the fallback text at the end appears.
void ClipboardWindow::updateDisplayContents()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard owns the mime data, so the pointer is used within this call and not stored.
    const QMimeData *data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    const DataStreams &streams = GetConstDataStreams();
    bool shown = false;
    if (data) {
        const QStringList formats = data->formats();
        if (formats.contains(streams.pictureMime)) {
            const QPicture picture = readQPictureFromBuffer(data->data(streams.pictureMime));
            if (!picture.isNull()) {
                display->clearDisplayType();
                // A picture or image can be stored directly; a table goes through displayMPTable,
                // which also measures it.
                display->picture = picture;
                display->showsPicture = true;
                showDisplay();
                shown = true;
            }
        } else if (data->hasImage()) {
            const QImage image = clipboard->image(QClipboard::Clipboard);
            if (!image.isNull()) {
                display->clearDisplayType();
                display->image = image;
                display->showsImage = true;
                showDisplay();
                shown = true;
            }
        } else if (formats.contains(streams.dataWindowKind)) {
            QByteArray record = data->data(streams.dataWindowKind);
            int rows = 0;
            int columns = 0;
            // The counts are used when the result is false. The first arg fills the
            // lowest-numbered place marker with the columns, the second the next one with the
            // rows.
            if (!getClipboardRowColumnNum(record, rows, columns)) {
                showText(GetMiscString(MiscStrings::Misc13).arg(columns).arg(rows));
                shown = true;
            }
        } else if (formats.contains(streams.tableCellsMime)) {
            QByteArray bytes = data->data(streams.tableCellsMime);
            const MPTable table = readTableFromBuffer(bytes);
            if (!table.isEmpty()) {
                display->displayMPTable(table);
                showDisplay();
                shown = true;
            }
        } else if (formats.contains(streams.tableStylesMime)) {
            showText(GetMiscString(MiscStrings::Misc12));
            shown = true;
        } else if (formats.contains(streams.textTableKind) && data->hasText()) {
            // Text that carries the table mark is parsed into cells; without the mark it falls to
            // the last branch and is shown as text.
            QString text = data->text();
            const MPTable table = textToMPTable(normalizeEOL(text), false);
            if (!table.isEmpty()) {
                display->displayMPTable(table);
                showDisplay();
                shown = true;
            }
        } else if (data->hasText()) {
            QString text = data->text();
            const NumberSettings &numbers = GetConstNumberSettings();
            normalizeEOL(text).replace(numbers.tabChar, numbers.spaceChar);
            showText(text);
            shown = true;
        }
    }
    if (!shown)
        showText(GetMiscString(MiscStrings::Misc11));
    update();
}

// The hiding happens here. The false answer makes closeEvent ignore the event, and an ignored
// close does not set off WA_DeleteOnClose.
bool ClipboardWindow::AcceptCloseEvent()
{
    MPApplication::instance()->do_showHideClipboard(false);
    return false;
}

void ClipboardWindow::closeEvent(QCloseEvent *event)
{
    if (!AcceptCloseEvent())
        event->ignore();
}

// Hides the window as AcceptCloseEvent does, but answers true to the caller of the command.
bool ClipboardWindow::doClose(bool)
{
    MPApplication::instance()->do_showHideClipboard(false);
    return true;
}

void ClipboardWindow::adjustMenuState() {}

// False lets each event go on to the window, without asking the base class's filter.
bool ClipboardWindow::eventFilter(QObject *, QEvent *)
{
    return false;
}

void ClipboardWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (positionPending && testAttribute(Qt::WA_WState_Created)) {
        // Cleared before the calls below, so a show event they might cause does not size and place
        // the window again. Later shows keep the place the user gave it.
        positionPending = false;
        setBaseWindowSize(300, 200);
        MPApplication::instance()->validateWindowSize(this);
        adjustWindowPosition(false);
    }
}

// The argument has no effect: the place comes from the default window positions either way.
void ClipboardWindow::adjustWindowPosition(bool)
{
    placeFloatingWindow(this, GetDefaultWindowPositions().clipboardPosition);
}

// Nothing here is a document: true, as for any save that did not happen.
bool ClipboardWindow::doSave()
{
    MPBeep();
    return true;
}

bool ClipboardWindow::doSaveAs()
{
    MPBeep();
    return true;
}

void ClipboardWindow::doPageSetup()
{
    MPBeep();
}

void ClipboardWindow::doPrint()
{
    MPBeep();
}

void ClipboardWindow::doCut(bool)
{
    MPBeep();
}

// Copying changes the clipboard, so its dataChanged signal comes back to this window, which then
// shows just the copied part.
void ClipboardWindow::doCopy(bool)
{
    // A part of the text shown, selected, becomes the whole clipboard.
    if (textView->isVisible() && textView->textCursor().hasSelection())
        textView->copy();
    else
        MPBeep();
}

void ClipboardWindow::doPaste(bool)
{
    MPBeep();
}

void ClipboardWindow::doClear(bool)
{
    MPBeep();
}

void ClipboardWindow::doFind(bool)
{
    MPBeep();
}

// Works on whatever the text view shows, including the messages written by showText.
void ClipboardWindow::doSelectAll()
{
    if (textView->isVisible())
        textView->selectAll();
    else
        MPBeep();
}
