/*
 * Shows the colours of a colour table as a grid of small buttons, once under a tool button and
 * once as an entry inside a menu. Both classes build the grid through buildSwatchGrid and hand it
 * a callback, so a click travels from the swatch through that callback to chooseColor, which
 * stores the index and then emits the signal. The button's popup has no swatches until
 * setColorPallet is called, while the menu entry gets its colours in the constructor.
 */
#include "widgets/PlotColorWell.h"

#include "core/ColorIndexes.h"

#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

PlotColorWell::PlotColorWell(QWidget *parent)
    : QToolButton(parent)
    , popup(new QMenu(this))
{
    setPopupMode(QToolButton::InstantPopup);
    setMenu(popup);
    updateIcon();
}

PlotColorWell::~PlotColorWell() = default;

void PlotColorWell::setColorPallet(const QVector<QColor> &colors)
{
    palette = colors;
    buildPalette();
    updateIcon();
}

QWidget *PlotColorWell::buildSwatchGrid(QWidget *parent, const QVector<QColor> &colors, int highlighted,
                                        const std::function<void(int)> &chosen)
{
    auto *grid = new QWidget(parent);
    auto *layout = new QGridLayout(grid);
    layout->setSpacing(1);
    layout->setContentsMargins(4, 4, 4, 4);
    for (int i = 0; i < colors.size() && i < 72; ++i) {
        auto *swatch = new QToolButton(grid);
        swatch->setFixedSize(16, 16);
        swatch->setAutoRaise(true);
        swatch->setObjectName(QStringLiteral("colorSwatch%1").arg(i));
        connect(swatch, &QToolButton::clicked, grid, [chosen, i]() { chosen(i); });
        // The basic colours form the first row, the 8 by 8 grid below them.
        layout->addWidget(swatch, i < 8 ? 0 : 1 + (i - 8) / 8, i < 8 ? i : (i - 8) % 8);
    }
    paintSwatches(grid, colors, highlighted);
    return grid;
}

void PlotColorWell::paintSwatches(QWidget *grid, const QVector<QColor> &colors, int highlighted)
{
    for (int i = 0; i < colors.size() && i < 72; ++i) {
        // Swatches are found by the object name given in buildSwatchGrid, so both places must use
        // the same pattern. An index the grid was built without is skipped.
        auto *swatch = grid->findChild<QToolButton *>(QStringLiteral("colorSwatch%1").arg(i));
        if (!swatch)
            continue;
        QPixmap pixmap(14, 14);
        pixmap.fill(colors.at(i));
        if (i == highlighted) {
            QPainter frame(&pixmap);
            // The frame is black on light colours and white on dark ones. A pen 2 wide along 1 and
            // 13 covers 0 to 2 and 12 to 14, which just fits the 14 pixel pixmap.
            frame.setPen(QPen(colors.at(i).lightness() > 128 ? Qt::black : Qt::white, 2));
            frame.drawRect(1, 1, 12, 12);
        }
        swatch->setIcon(QIcon(pixmap));
    }
}

void PlotColorWell::buildPalette()
{
    // The popup owns the previous action, so clearing deletes it together with its grid before the
    // member takes the new one.
    popup->clear();
    grid = buildSwatchGrid(popup, palette, -1, [this](int i) {
        popup->close();
        chooseColor(i);
    });
    auto *action = new QWidgetAction(popup);
    action->setDefaultWidget(grid);
    popup->addAction(action);
}

void PlotColorWell::initValues(int value, bool isUniform)
{
    index = value;
    uniform = isUniform;
    updateIcon();
}

void PlotColorWell::chooseColor(int value)
{
    // Stored before the signal, so a receiver that asks colorIndex() gets the new value. Choosing
    // the current index again is announced too.
    initValues(value, true);
    emit colorValueChanged(value);
}

void PlotColorWell::updateIcon()
{
    QPixmap pixmap(36, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    // A mixed state keeps the painter's default empty brush, which leaves just the grey outline.
    if (uniform)
        painter.setBrush(getColor(palette, index, MP::BlackColor));
    painter.drawRect(0, 0, 35, 15);
    // The painter must let go of the pixmap before the icon is made from it.
    painter.end();
    setIcon(QIcon(pixmap));
    setIconSize(pixmap.size());
}

PlotColorPaletteAction::PlotColorPaletteAction(const QVector<QColor> &colors, int value, const QString &title,
                                               QObject *parent)
    : QWidgetAction(parent)
    , palette(colors)
    , highlighted(value)
{
    setText(title);
}

PlotColorPaletteAction::~PlotColorPaletteAction() = default;

QWidget *PlotColorPaletteAction::createWidget(QWidget *parent)
{
    return PlotColorWell::buildSwatchGrid(parent, palette, highlighted, [this, parent](int i) {
        // The menu closes as after any other choice.
        for (QWidget *w = parent; w; w = w->parentWidget())
            if (auto *menu = qobject_cast<QMenu *>(w))
                menu->close();
        chooseColor(i);
    });
}

void PlotColorPaletteAction::refreshWidgets()
{
    // One action can have a grid in several menus. Changing the icons in place keeps their buttons
    // and click connections.
    const QList<QWidget *> shown = createdWidgets();
    for (QWidget *grid : shown)
        PlotColorWell::paintSwatches(grid, palette, highlighted);
}

void PlotColorPaletteAction::setDefaultValue(int index)
{
    if (index == highlighted)
        return;
    highlighted = index;
    refreshWidgets();
}

void PlotColorPaletteAction::setColorPalette(const QVector<QColor> &colors)
{
    if (colors == palette)
        return;
    palette = colors;
    refreshWidgets();
}

void PlotColorPaletteAction::chooseColor(int index)
{
    // The frame moves first; an unchanged index repaints nothing but is still announced.
    setDefaultValue(index);
    emit currentValueChanged(index);
}
