/*
 * Draws, measures and edits the cells of a table grid from style values held in item roles, and
 * paints the frame around that grid. paint() and sizeHint() both read a cell through
 * getCellStyleFromIndex() and build the same kind of label, so text is measured and drawn alike.
 * Editing runs from createEditor() through setEditorData() to setModelData(), with a modified flag
 * deciding whether cellModified is emitted. The const delegate methods change that flag and the
 * editor pointer by emitting signals that the delegate has connected to its own slots.
 */
#include "richtext/TableCellView.h"

#include "shell/MPApplication.h"
#include "core/ColorIndexes.h"
#include "core/FillPatterns.h"
#include "core/PainterSaver.h"
#include "richtext/MPLabel.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

namespace {
QVector<QColor> applicationColors()
{
    if (auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        return app->getDefaultColors();
    return QVector<QColor>();
}

// The pattern code of the shared pattern brushes for a cell background code.
int patternOfBackground(int background)
{
    // Codes 1 and 2 mean no fill and are filtered out by paint() before this is called; the -1 for
    // anything else outside 3 to 7 becomes an empty brush there, which paints nothing.
    switch (background) {
    case 3:
        return 9;
    case 4:
        return 7;
    case 5:
        return 5;
    case 6:
        return 4;
    case 7:
        return 1;
    default:
        return -1;
    }
}

QPen linePen(const QVector<QColor> &colors, int colorIndex, int width, bool dotted)
{
    QBrush brush(getColor(colors, colorIndex, MP::BlackColor), dotted ? Qt::Dense4Pattern : Qt::SolidPattern);
    QPen pen(brush, width);
    // Flat caps end the line at its end points; the default square cap would push a 3 pixel line
    // another 1.5 pixels past them, into the neighbouring cell.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The label a cell shows: its text in one run of the cell font and colour.
MPLabel cellLabel(const QString &text, const MPTableCellStyle &style, int color, const TableLabelOptions &options)
{
    MPLabel label(text, MPStyleRun(style.getCellFont(), short(color), 0));
    label.setFontOptions(options.superScriptOffset, options.subScriptOffset, options.subSuperScaling,
                         options.altFontFamily);
    label.setTextScale(1.0);
    return label;
}

// What a line style adds to the cell's size.
int lineAllowance(int style)
{
    // The allowance is twice the thickness paint() draws: style 8 covers three rows and gets 6,
    // style 4 is two pixels wide and gets 4. Other codes get 2, even style 1, which draws no line.
    if (style == 4 || style == 5)
        return 4;
    if (style >= 6 && style <= 8)
        return 6;
    return 2;
}
} // namespace

MPTableCellStyle getCellStyleFromIndex(const QModelIndex &index)
{
    MPTableCellStyle style;
    if (!index.isValid() || !index.model())
        return style;
    using namespace TableCellRoles;
    struct Field {
        int role;
        qint32 *value;
    };
    // Pairs a role with the field it fills. The pointers aim into the local style, so the table
    // must not outlive this call.
    const Field fields[] = {{HLineStyle, &style.hLineStyle},
                            {HLineColor, &style.hLineColor},
                            {VLineStyle, &style.vLineStyle},
                            {VLineColor, &style.vLineColor},
                            {BackgroundPattern, &style.backgroundPattern},
                            {BackgroundColor, &style.backgroundColor},
                            {TextAlignment, &style.textAlignment},
                            {TextColor, &style.textColor},
                            {TextStyle, &style.textStyle},
                            {TextSize, &style.textSize}};
    for (const Field &field : fields) {
        const QVariant value = index.data(field.role);
        // A role without a value must be skipped, because toInt() on an empty QVariant gives 0 and
        // would overwrite the default.
        if (!value.isNull())
            *field.value = value.toInt();
    }
    const QVariant family = index.data(TextFont);
    if (!family.isNull())
        style.textFont = family.toString();
    return style;
}

TableEditorLineEdit::TableEditorLineEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
}

TableEditorLineEdit::~TableEditorLineEdit() = default;

void TableEditorLineEdit::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
}

TableEditorViewDelegate::TableEditorViewDelegate(const QVector<QColor> &colors, const TableLabelOptions &options,
                                                 QWidget *parent)
    : QStyledItemDelegate(parent)
    , colorTable(colors)
    , labelOptions(options)
{
    // Const methods such as createEditor() and setEditorData() cannot assign members, so they emit
    // and these slots do the assignment. Sender and receiver are the same object, so the slot has
    // run by the time the emit returns.
    connect(this, &TableEditorViewDelegate::clearModifiedFlag, this, &TableEditorViewDelegate::receiveClearModify);
    connect(this, &TableEditorViewDelegate::editorCreated, this, &TableEditorViewDelegate::receiveEditorCreated);
}

TableEditorViewDelegate::~TableEditorViewDelegate() = default;

bool TableEditorViewDelegate::isEndOfEdit(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Enter;
}

void TableEditorViewDelegate::drawItemFrame(QPainter *painter, const QRect &rect, QPen &pen) const
{
    PainterSaver saver(painter, true);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // With the 2 pixel pen from paint(), an inset of one keeps the outline inside the cell: for
    // columns 0 to 49 it covers 0, 1, 48 and 49.
    painter->drawRect(QRect(QPoint(rect.left() + 1, rect.top() + 1), QPoint(rect.right() - 1, rect.bottom() - 1)));
}

bool TableEditorViewDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && object == editor.data()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (isEndOfEdit(key)) {
            // The order matters: the commit makes the view call setModelData() while the editor
            // still exists, closing comes next, and editFinished goes last because its receiver
            // moves the current cell. Returning true keeps the key from the editor and from the
            // base class.
            emit commitData(editor.data());
            emit closeEditor(editor.data(), QAbstractItemDelegate::NoHint);
            emit editFinished(key);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void TableEditorViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const QRect r = option.rect;
    const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
    const MPTableCellStyle style = getCellStyleFromIndex(index);
    const QVariant display = index.data(Qt::DisplayRole);
    const QString text = display.isNull() ? QString() : display.toString();

    if (style.backgroundPattern != 1 && style.backgroundPattern != 2 &&
        !isWhiteColor(colorTable, style.backgroundColor)) {
        PainterSaver saver(painter, true);
        painter->setRenderHint(QPainter::Antialiasing, true);
        const int pattern = patternOfBackground(style.backgroundPattern);
        painter->fillRect(r, pattern < 0 ? QBrush()
                                         : buildPatternBrush(pattern, getColor(colorTable, style.backgroundColor,
                                                                               MP::BlackColor),
                                                             72.0));
    }

    int textColor = style.textColor;
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(r, option.palette.brush(QPalette::Current, QPalette::Highlight));
        // The label takes a colour index rather than a QColor, so the palette's highlighted text
        // colour has to be translated into an index of the table first.
        textColor = mapColorToIndex(colorTable, option.palette.color(QPalette::HighlightedText), MP::WhiteColor);
    }

    if (!text.isEmpty()) {
        PainterSaver saver(painter, true);
        painter->setClipRect(r, Qt::ReplaceClip);
        MPLabel label = cellLabel(text, style, textColor, labelOptions);
        // Cells are measured at 72 dpi; on a screen of another resolution the
        // text keeps that size so that it fits the cell.
        const QPaintDevice *device = painter->device();
        // At 96 dpi the factor is 72 / 96 = 0.75, so a 12 point font that would take 16 pixels
        // takes 12. Without a device, or with a resolution of 0, the factor is 1.0.
        const double scale = device && device->logicalDpiY() > 0 ? 72.0 / device->logicalDpiY() : 1.0;
        label.setTextScale(scale);
        LabelInfo info;
        label.getLabelFontInfo(painter, &info);
        QVector<int> starts;
        label.getLineCount(starts);
        LabelInfo first;
        label.getLineFontInfo(painter, 0, starts.size() > 1 ? starts.at(1) : label.text.size(), &first);
        // Centres the text vertically. A cell 20 pixels high at y1 = 0 with a line spacing of 12
        // and an ascent of 9 gives (20 - 12 - 2) * 0.5 + 0 + 9 = 12.
        const double y = ((y2 - y1 + 1) - info.lineSpacing() - 2) * 0.5 + y1 + int(first.ascent);
        double x = x1 + 3;
        int justification = 0;
        // The label's justification codes differ from the cell's alignment codes: 3 (centre)
        // becomes 2 and 2 (right) becomes 1. For a cell from x = 0 to 99 the anchors are 3 at the
        // left, 50 in the centre and 93 at the right.
        if (style.textAlignment == 3) {
            x = x1 + (x2 - x1 + 1) / 2;
            justification = 2;
        } else if (style.textAlignment == 2) {
            x = x2 - 6;
            justification = 1;
        }
        label.drawLabel(painter, colorTable, QPointF(x, y), justification, 0, scale);
    }

    if (index.isValid() && index.model()) {
        auto line = [&](int width, bool dotted, int color, const QLine &a, const QLine *b) {
            PainterSaver saver(painter, true);
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(linePen(colorTable, color, width, dotted));
            painter->drawLine(a);
            if (b)
                painter->drawLine(*b);
        };
        // Line codes: 2 and 3 are one pixel wide, 4 and 5 two, 6 and 7 three, with 5 and 7 dotted;
        // 8 is two thin lines with one empty row between. Lines lie on the bottom edge inside the
        // cell, which is why the 3 pixel one is centred on y2 - 1.
        switch (style.hLineStyle) {
        case 2:
        case 3:
            line(1, false, style.hLineColor, QLine(x1, y2, x2, y2), nullptr);
            break;
        case 4:
        case 5:
            line(2, style.hLineStyle == 5, style.hLineColor, QLine(x1 + 1, y2, x2, y2), nullptr);
            break;
        case 6:
        case 7:
            line(3, style.hLineStyle == 7, style.hLineColor, QLine(x1 + 1, y2 - 1, x2 - 1, y2 - 1), nullptr);
            break;
        case 8: {
            const QLine lower(x1, y2, x2, y2);
            line(1, false, style.hLineColor, QLine(x1, y2 - 2, x2, y2 - 2), &lower);
            break;
        }
        default:
            break;
        }
        // Rows taken by the horizontal line. The vertical line stops above them so the two do not
        // overlap in the corner: with y2 = 19 and style 8, t is 3 and the vertical line ends at
        // row 16.
        int t = 0;
        if (style.hLineStyle == 2 || style.hLineStyle == 3)
            t = 1;
        else if (style.hLineStyle == 4 || style.hLineStyle == 5)
            t = 2;
        else if (style.hLineStyle >= 6 && style.hLineStyle <= 8)
            t = 3;
        switch (style.vLineStyle) {
        case 2:
        case 3:
            line(1, false, style.vLineColor, QLine(x2, y1, x2, y2 - t), nullptr);
            break;
        case 4:
        case 5:
            line(2, style.vLineStyle == 5, style.vLineColor, QLine(x2, y1, x2, y2 - t), nullptr);
            break;
        case 6:
        case 7:
            line(3, style.vLineStyle == 7, style.vLineColor, QLine(x2 - 1, y1, x2 - 1, y2 - t - 1), nullptr);
            break;
        case 8: {
            const QLine outer(x2, y1, x2, y2 - t);
            line(1, false, style.vLineColor, QLine(x2 - 2, y1, x2 - 2, y2 - t), &outer);
            break;
        }
        default:
            break;
        }
    }

    if (option.state & QStyle::State_HasFocus) {
        QPen pen(option.palette.color(QPalette::Active, QPalette::Highlight), 2);
        drawItemFrame(painter, r, pen);
    }
}

QSize TableEditorViewDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const MPTableCellStyle style = getCellStyleFromIndex(index);
    const QVariant display = index.data(Qt::DisplayRole);
    const QString text = display.isNull() ? QString() : display.toString();
    const QSize size = cellLabel(text, style, style.textColor, labelOptions).getSize(nullptr, 0, 0);
    int w = size.width();
    int h = size.height();
    if (index.isValid() && !index.data(TableCellRoles::HLineStyle).isNull() &&
        !index.data(TableCellRoles::VLineStyle).isNull()) {
        h += lineAllowance(style.hLineStyle);
        w += lineAllowance(style.vLineStyle);
    }
    // Small cells get a fixed size: a width of 15 gives 25 and 16 gives 26, a height of 11 gives
    // 15 and 12 gives 16. The hint is therefore never below 25 by 15.
    return QSize(w < 16 ? 25 : w + 10, h < 12 ? 15 : h + 4);
}

QWidget *TableEditorViewDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                               const QModelIndex &index) const
{
    auto *lineEdit = new TableEditorLineEdit(parent);
    lineEdit->setObjectName(QStringLiteral("cellEditor"));
    // Announced before the editor is set up, so that isEditInProgress() and eventFilter() already
    // know it and the modified flag starts out false.
    emit editorCreated(lineEdit);
    if (index.isValid() && index.model()) {
        const QFont font = getCellStyleFromIndex(index).getCellFont();
        lineEdit->document()->setDefaultFont(font);
        QTextCursor cursor = lineEdit->textCursor();
        QTextCharFormat format = cursor.charFormat();
        format.setFont(font);
        cursor.setCharFormat(format);
        lineEdit->setTextCursor(cursor);
        lineEdit->setCurrentCharFormat(format);
    }
    // Connected after the formatting, so changes made while preparing the editor do not count as
    // typing.
    connect(lineEdit, &QTextEdit::textChanged, this, &TableEditorViewDelegate::textModified);
    return lineEdit;
}

void TableEditorViewDelegate::setEditorData(QWidget *widget, const QModelIndex &index) const
{
    auto *textEdit = qobject_cast<QTextEdit *>(widget);
    if (!textEdit)
        return;
    const QString text = index.data(Qt::EditRole).toString();
    // This emits textChanged and so sets the modified flag, which is why the flag is cleared at
    // the end and not before.
    textEdit->setPlainText(text);
    if (!text.isEmpty())
        textEdit->selectAll();
    // Filling the editor is no change of the cell.
    emit const_cast<TableEditorViewDelegate *>(this)->clearModifiedFlag();
}

void TableEditorViewDelegate::setModelData(QWidget *widget, QAbstractItemModel *model,
                                           const QModelIndex &index) const
{
    auto *textEdit = qobject_cast<QTextEdit *>(widget);
    if (!textEdit || !model)
        return;
    // Storing the text refills the open editor, which clears the flag.
    const bool changed = modified;
    model->setData(index, MPLabel::reduceStyleString(textEdit->toPlainText()), Qt::EditRole);
    // An unchanged text is stored again but not reported. cellModified goes out after setData()
    // because its receiver reads the grid as it stands then.
    if (changed) {
        auto *self = const_cast<TableEditorViewDelegate *>(this);
        emit self->cellModified(index.row(), index.column());
        emit self->clearModifiedFlag();
    }
}

void TableEditorViewDelegate::textModified()
{
    modified = true;
}

void TableEditorViewDelegate::receiveClearModify()
{
    modified = false;
}

void TableEditorViewDelegate::receiveEditorCreated(TableEditorLineEdit *created)
{
    editor = created;
    modified = false;
}

TableFrame::TableFrame(QWidget *parent)
    : QWidget(parent)
    , colorTable(applicationColors())
{
}

TableFrame::~TableFrame() = default;

void TableFrame::setFrameStyle(int value)
{
    frameStyle = value;
    update();
}

void TableFrame::setFrameColor(int value)
{
    frameColor = value;
    update();
}

void TableFrame::setColorPalette(const QVector<QColor> &colors)
{
    if (colors == colorTable)
        return;
    colorTable = colors;
    update();
}

void TableFrame::paintEvent(QPaintEvent *)
{
    // The whole widget: a partial update must not draw the frame at its own edges.
    const QRect area = rect();
    if (area.isEmpty() || frameStyle == 1)
        return;
    const QRect inner(QPoint(area.left() + 4, area.top() + 4), QPoint(area.right() - 4, area.bottom() - 4));
    QPainter painter(this);
    QPen pen(getColor(colorTable, frameColor, MP::BlackColor));
    pen.setJoinStyle(Qt::MiterJoin);
    auto rectangle = [&](const QRect &rect, int width) {
        pen.setWidth(width);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Edges on the rectangle's first and last pixels, as the corners say.
        painter.drawRect(QRectF(rect.left(), rect.top(), rect.right() - rect.left(), rect.bottom() - rect.top()));
    };
    // Styles 2, 3 and 4 are plain rectangles 1, 2 and 3 pixels wide; style 5 thickens the bottom
    // and right sides like a shadow; style 6 adds a second rectangle 2 pixels further out, for
    // which the inset of 4 leaves room.
    switch (frameStyle) {
    case 2:
    case 3:
    case 4:
        rectangle(inner, frameStyle - 1);
        break;
    case 5:
        rectangle(inner, 1);
        pen.setWidth(3);
        painter.setPen(pen);
        painter.drawLine(inner.left() + 2, inner.bottom(), inner.right(), inner.bottom());
        painter.drawLine(inner.right(), inner.top() + 2, inner.right(), inner.bottom());
        break;
    case 6:
        rectangle(inner, 1);
        rectangle(inner.adjusted(-2, -2, 2, 2), 1);
        break;
    default:
        break;
    }
}
