/*
 * Draws the cells of a table view, supplies their line editor and decides when an edit ends.
 * Painting and tool tips both take the cell's text from initStyleOption, so the tip can tell when
 * a number was replaced by "#" signs. While an editor is open, its events pass through
 * eventFilter, which on a closing key or loss of focus emits commitData before closeEditor. The
 * view answers commitData by calling setModelData, which writes only text that was modified.
 */
#include "data/grid/DataTableViewDelegate.h"

#include "shell/MPApplication.h"
#include "data/grid/DataTableModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

void DataTableLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    selectAll();
}

void DataTableLineEdit::focusInEvent(QFocusEvent *event)
{
    // The base handler may select the text itself, as it does for Tab focus, so it runs first and
    // the mode has the last word.
    QLineEdit::focusInEvent(event);
    MPApplication *app = MPApplication::instance();
    if (app && app->isOverwriteMode())
        selectAll();
    else
        deselect();
}

DataTableViewDelegate::~DataTableViewDelegate() = default;

bool DataTableViewDelegate::isEndOfEdit(int key)
{
    switch (key) {
    // Shift+Tab arrives as Key_Backtab, and Enter is the keypad's Return. Left and Right are
    // absent, so they still move within the text.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

namespace
{
// The width the style leaves for a cell's text.
int textWidth(const QStyleOptionViewItem &option)
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // Margin is taken off both sides: a metric of 2 gives 3, so an 80-pixel cell leaves 74 for
    // text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return option.rect.width() - 2 * margin;
}
} // namespace

QString DataTableViewDelegate::fittedText(const QString &text, bool number, const QFontMetrics &metrics, int width)
{
    if (!number || text.isEmpty() || metrics.horizontalAdvance(text) <= width)
        return text;
    const int hash = std::max(metrics.horizontalAdvance(QLatin1Char('#')), 1);
    // Division rounds down so the row fits: width 50 with an 8-pixel "#" gives 6. A cell narrower
    // than one sign still shows one.
    return QString(std::max(width / hash, 1), QLatin1Char('#'));
}

void DataTableViewDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The base call must come first, since it fills in the text and font that are measured here.
    if (option->features & QStyleOptionViewItem::HasDisplay)
        option->text = fittedText(option->text, index.data(DataTableModel::NumberCellRole).toBool(),
                                  option->fontMetrics, textWidth(*option));
}

bool DataTableViewDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    if (event && view && event->type() == QEvent::ToolTip && index.isValid()) {
        QStyleOptionViewItem shown(option);
        initStyleOption(&shown, index);
        const QString full = index.data(Qt::DisplayRole).toString();
        // A cell shown as "#" tells its value in the tool tip.
        if (!full.isEmpty() && shown.text != full) {
            // Passing the cell's rectangle makes the tip vanish once the mouse leaves the cell.
            QToolTip::showText(event->globalPos(), full, view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void DataTableViewDelegate::drawItemFrame(QPainter *painter, const QRect &rect, const QPen &pen)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A 2-pixel pen straddles its line, so pulling the rectangle in by 1 keeps the whole stroke
    // inside the cell.
    painter->drawRect(rect.adjusted(1, 1, -1, -1));
    painter->restore();
}

void DataTableViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const QVariant maskValue = index.isValid() ? index.data(DataTableModel::MaskedRole) : QVariant();
    const bool masked = maskValue.isValid() && maskValue.toBool();
    QStyleOptionViewItem copy(option);
    // This is only a default: the base class replaces it when the model gives an alignment.
    copy.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    const bool current = (option.state & QStyle::State_Selected) && (option.state & QStyle::State_HasFocus);
    if (current) {
        // The current cell is never painted in the selection colour.
        copy.state &= ~QStyle::State_Selected;
        const QPalette::ColorGroup group =
            (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Base));
        painter->restore();
    }
    // Frames are drawn after this call, or the cell's own background could cover them.
    QStyledItemDelegate::paint(painter, copy, index);
    if (!index.isValid())
        return;
    // The current cell gets one frame only, black when masked, so the red one never lies under it.
    if (current)
        drawItemFrame(painter, option.rect,
                      QPen(masked ? QColor(Qt::black) : option.palette.color(QPalette::Active, QPalette::Highlight), 2));
    else if (masked)
        drawItemFrame(painter, option.rect, QPen(QColor(Qt::red), 2));
}

QWidget *DataTableViewDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    Q_UNUSED(option)
    auto *editor = new DataTableLineEdit(parent);
    if (index.isValid()) {
        const QVariant font = index.data(Qt::FontRole);
        // The model's colours are applied only when it also gives a font for the cell.
        if (font.isValid()) {
            editor->setFont(font.value<QFont>());
            QPalette palette = editor->palette();
            const QVariant text = index.data(Qt::ForegroundRole);
            if (text.isValid())
                palette.setBrush(QPalette::All, QPalette::Text, QBrush(text.value<QColor>()));
            const QVariant base = index.data(Qt::BackgroundRole);
            if (base.isValid())
                palette.setBrush(QPalette::All, QPalette::Base, QBrush(base.value<QColor>()));
            editor->setPalette(palette);
        }
    }
    // textEdited reports typing but not setText, so loading the cell's value does not count as a
    // modification.
    connect(editor, &QLineEdit::textEdited, this, &DataTableViewDelegate::cellModified);
    return editor;
}

void DataTableViewDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // An editor left as it was opened writes nothing, so no undo step.
    auto *line = qobject_cast<QLineEdit *>(editor);
    // Typing sets the modified flag and setText clears it; retyping the same value therefore still
    // writes.
    if (line && line->isModified())
        QStyledItemDelegate::setModelData(editor, model, index);
}

bool DataTableViewDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (!editor)
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::FocusOut) {
        emit commitData(editor);
        // NoHint keeps the view from opening another cell's editor by itself.
        emit closeEditor(editor, NoHint);
        // The editor must still receive its own focus loss, so the event is not consumed.
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEndOfEdit(key->key())) {
            emit commitData(editor);
            emit closeEditor(editor, NoHint);
            // Sent last, so that receivers find the value already committed when they act on the
            // key.
            emit editFinished(key->key(), key->modifiers() & Qt::ShiftModifier);
            return true;
        }
    }
    // Other keys, such as Escape, which closes without committing, keep their standard handling.
    return QStyledItemDelegate::eventFilter(object, event);
}
