/*
 * Lets a user pick a fill pattern, a notation or an arrow head from a grid popup and paints the
 * choice into the closed combo field. In all three classes showPopup builds an action from the
 * current value, connects its currentValueChanged to receiveSelectionChanged and gives it to
 * ValuePicker::runGridPopup. The notation and arrow combos look the current index up in a list
 * parallel to the rows, while the pattern combo stores its own number and keeps the index in step
 * with it.
 */
#include "widgets/pickers/PatternPickers.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/FillPatterns.h"
#include "core/PainterSaver.h"
#include "richtext/MPLabel.h"
#include "widgets/controls/ValuePicker.h"
#include "widgets/popups/NotationPopup.h"
#include "widgets/popups/PatternPopups.h"
#include "widgets/popups/ToolPopups.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <cmath>

namespace {
const int PatternCount = 24;
} // namespace

VariablePatternCombo::VariablePatternCombo(QWidget *parent)
    : QComboBox(parent)
    , title(GetMenuString(MenuStrings::Menu260))
    , noneText(GetMenuString(MenuStrings::Menu262))
    , lineText(GetMenuString(MenuStrings::Menu264))
{
    // Filling comes before connecting, so that an index change caused by adding rows cannot reach
    // the slot and overwrite the initial pattern of -1.
    ValuePicker::addPlaceholders(this, PatternCount, ValuePicker::blankText());
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VariablePatternCombo::receiveCurrentIndexChanged);
}

void VariablePatternCombo::setShowValue(bool show)
{
    if (show == showValue)
        return;
    showValue = show;
    emit showValueChanged(show);
    update();
}

// Loads a state without sending currentPatternChanged or showValueChanged, so listeners do not
// take it for a user's choice.
void VariablePatternCombo::initValues(int value, bool show)
{
    pattern = value;
    showValue = show;
    {
        // The keys step on from the pattern shown.
        const QSignalBlocker blocker(this);
        setCurrentIndex(value >= 0 && value < PatternCount ? value : -1);
    }
    update();
}

void VariablePatternCombo::receiveSelectionChanged(int value)
{
    pattern = value;
    {
        // Unblocked, setCurrentIndex could re-enter this slot: for a value of 30 the index goes to
        // -1, and the nested call would replace the stored 30 by -1. The block has to end before
        // the emit below, which it would silence too.
        const QSignalBlocker blocker(this);
        setCurrentIndex(value >= 0 && value < PatternCount ? value : -1);
    }
    emit currentPatternChanged(value);
    update();
}

QSize VariablePatternCombo::sizeHint() const
{
    return QComboBox::sizeHint() + QSize(80, 0);
}

void VariablePatternCombo::showPopup()
{
    // With showValue off the popup starts from -1 instead of the current pattern; the field is
    // painted from pattern either way.
    auto *action = new VarPatternWidgetAction(showValue ? pattern : -1, title, this);
    connect(action, &VarPatternWidgetAction::currentValueChanged, this,
            &VariablePatternCombo::receiveSelectionChanged);
    ValuePicker::runGridPopup(this, action);
}

void VariablePatternCombo::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (event->rect().isEmpty() || pattern < 0 || pattern >= PatternCount)
        return;
    const QRect field = ValuePicker::valueRect(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setFont(ValuePicker::valueFont());
    // Patterns 0 to 21 are drawn as fills, 22 and 23 as centred words.
    if (pattern >= 22) {
        painter.drawText(field, Qt::AlignCenter, pattern == 22 ? noneText : lineText);
        return;
    }
    const QRectF area(field.left(), field.top(), field.width(), field.height());
    painter.fillRect(field, getVarFillPattern(pattern, Qt::black, Qt::white, 72.0, area));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so the
    // rectangle is shrunk to keep the frame inside the field.
    painter.drawRect(field.adjusted(0, 0, -1, -1));
}

NotationCombo::NotationCombo(QWidget *parent)
    : QComboBox(parent)
{
}

NotationCombo::NotationCombo(const QVector<QString> &texts, QWidget *parent)
    : QComboBox(parent)
{
    addNotationList(texts);
}

void NotationCombo::addNotationItem(const QString &text)
{
    // The text goes in first, so that no row lacks its text even while addItem signals the index
    // change that the first row causes.
    notations << text;
    addItem(QString());
}

void NotationCombo::addNotationList(const QVector<QString> &texts)
{
    for (const QString &text : texts)
        addNotationItem(text);
}

void NotationCombo::clearNotationItems()
{
    notations.clear();
    clear();
}

void NotationCombo::showPopup()
{
    auto *action = new NotationWidgetAction(notations, currentIndex(), this);
    connect(action, &NotationWidgetAction::currentValueChanged, this, &NotationCombo::receiveSelectionChanged);
    ValuePicker::runGridPopup(this, action);
}

void NotationCombo::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    const int item = currentIndex();
    if (item < 0 || item >= notations.size())
        return;
    const QRect field = ValuePicker::valueRect(this);
    QVector<QColor> colors;
    if (auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        colors = app->getDefaultColors();
    QFont font = ValuePicker::valueFont();
    font.setPointSize(10);
    MPLabel label(notations.at(item), MPStyleRun(font, 7, 0));
    QPainter painter(this);
    // Drawn at the size it has on a 72-dpi macOS screen, like the popup's rows.
    const double scale = 72.0 / qMax(1, logicalDpiY());
    // At 96 dpi the scale is 0.75, which brings the 10-point font from about 13.3 pixels down to
    // 10.
    label.setTextScale(scale);
    LabelInfo info;
    label.getLabelFontInfo(&painter, &info);
    const double ascent = std::floor(info.ascent + 0.5);
    // The y coordinate is the baseline: the rounded ascent plus half the spare height. A 20-pixel
    // field with a line spacing of 12 adds (20 - 12 - 2) / 2 = 3 pixels.
    const QPointF origin(field.left() + 3, field.top() + ascent + (field.height() - info.lineSpacing() - 2) / 2);
    PainterSaver saver(&painter, true);
    painter.setClipRect(field);
    painter.setRenderHint(QPainter::Antialiasing, false);
    label.drawLabel(&painter, colors, origin, 0, 0, scale);
}

ArrowComboBox::ArrowComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // The style number is list position and combo row alike.
    for (int style = 0; style < ArrowHead::StyleCount; ++style) {
        heads << ArrowHead(style);
        addItem(QString());
    }
}

void ArrowComboBox::showPopup()
{
    auto *action = new ArrowWidgetAction(heads, currentIndex(), false, QString(), this);
    connect(action, &ArrowWidgetAction::currentValueChanged, this, &ArrowComboBox::receiveSelectionChanged);
    ValuePicker::runGridPopup(this, action);
}

void ArrowComboBox::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    const int style = currentIndex();
    if (style < 0 || style >= heads.size())
        return;
    const QRect edit = ValuePicker::editField(this);
    const int middle = ValuePicker::middleOf(ValuePicker::valueRect(this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPen pen(Qt::black, 1);
    painter.setPen(pen);
    painter.setBrush(Qt::black);
    QPointF start(edit.left() + 8, middle);
    QPointF end(edit.right() - 9, middle);
    heads.at(style).paintArrow(&painter, start, end, pen, 72.0);
    // The shaft uses start and end as paintArrow leaves them.
    painter.drawLine(start, end);
}
