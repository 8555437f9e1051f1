/*
 * Shows notations as rich-text labels in a one-column popup whose cells are sized to fit them. The
 * constructor measures the labels once, and paintCell then rebuilds a label for the row being
 * drawn, using the same font and colour table. The action keeps its own list of texts and passes
 * it to each widget it makes.
 */
#include "widgets/popups/NotationPopup.h"

#include "shell/MPApplication.h"
#include "core/ColorIndexes.h"
#include "core/DefaultColors.h"
#include "core/PainterSaver.h"
#include "richtext/MPLabel.h"

#include <QGuiApplication>
#include <QPainter>

namespace {
// Leaves the cell size unset, since it depends on the texts; the widget's constructor supplies it
// through setCellSize.
GridPopupWidget::Layout notationLayout(int rows)
{
    GridPopupWidget::Layout layout;
    layout.columns = 1;
    layout.cells = rows;
    layout.keys = GridPopupWidget::OneColumn;
    return layout;
}

QVector<QColor> applicationColors()
{
    // Under another kind of application object the default table is built here, so colour indexes
    // still have a table to refer to.
    if (auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        return app->getDefaultColors();
    QVector<QColor> table;
    SetDefaultColorValues(table);
    return table;
}
} // namespace

NotationWidget::NotationWidget(const QVector<QString> &list, int defaultRow, QWidget *parent)
    : GridPopupWidget(notationLayout(list.size()), defaultRow, QString(), parent)
    , texts(list)
    , font(labelFont())
    , colors(applicationColors())
{
    int width = 20;
    int height = 12;
    for (const QString &text : texts) {
        const QSize size = MPLabel(text, MPStyleRun(font, MP::BlackColor, 0)).getSize(nullptr, 0, 0);
        width = qMax(width, size.width());
        height = qMax(height, size.height());
    }
    // The largest width and height apply to all rows: a widest label of 84 and a tallest of 15
    // give cells of 94 by 17.
    setCellSize(width + 10, height + 2);
}

QFont NotationWidget::labelFont()
{
    QFont font = titleFont(12, false);
    font.setPointSize(12);
    return font;
}

void NotationWidget::paintCell(QPainter &painter, int cell, const QRectF &drawn)
{
    if (cell >= texts.size())
        return;
    short colour = MP::BlackColor;
    // Hover is passed as false because the highlight is drawn separately below, together with a
    // change of text colour.
    GridPopupMarks::markRow(painter, drawn, cell == defaultCell(), false);
    if (cell == hoverCell()) {
        GridPopupMarks::highlight(painter, drawn);
        colour = short(mapColorToIndex(colors, QGuiApplication::palette().color(QPalette::HighlightedText),
                                       MP::WhiteColor));
    }
    MPLabel label(texts.at(cell), MPStyleRun(font, colour, 0));
    // Rows are measured at 72 dpi, where a point is a pixel as on macOS
    // screens; the labels are drawn at that size on any screen.
    const double scale = 72.0 / qMax(1, logicalDpiY());
    // At 144 dpi the scale is 0.5, so a 12-point font of 24 pixels is drawn at 12, matching the
    // measured cell.
    label.setTextScale(scale);
    LabelInfo info;
    label.getLabelFontInfo(&painter, &info);
    const double top = drawn.y() + int(info.ascent) + (drawn.height() - info.lineSpacing() - 2) / 2;
    PainterSaver saver(&painter, true);
    // Clipping keeps an oversized label out of the neighbouring rows.
    painter.setClipRect(drawn);
    label.drawLabel(&painter, colors, QPointF(3, top), 0, 0, scale);
}

NotationWidgetAction::NotationWidgetAction(const QVector<QString> &list, int defaultRow, QObject *parent)
    : GridPopupAction(defaultRow, QString(), parent)
    , texts(list)
{
}

GridPopupWidget *NotationWidgetAction::makeWidget(QWidget *parent)
{
    return new NotationWidget(texts, defaultValue, parent);
}
