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

void PlotColorWell::buildPalette()
{
    popup->clear();
    grid = new QWidget(popup);
    auto *layout = new QGridLayout(grid);
    layout->setSpacing(1);
    layout->setContentsMargins(4, 4, 4, 4);
    for (int i = 0; i < palette.size() && i < 72; ++i) {
        auto *swatch = new QToolButton(grid);
        swatch->setFixedSize(16, 16);
        swatch->setAutoRaise(true);
        QPixmap pixmap(14, 14);
        pixmap.fill(palette.at(i));
        swatch->setIcon(QIcon(pixmap));
        swatch->setObjectName(QStringLiteral("colorSwatch%1").arg(i));
        connect(swatch, &QToolButton::clicked, this, [this, i]() {
            popup->close();
            chooseColor(i);
        });
        // The basic colours form the first row, the 8 by 8 grid below them.
        layout->addWidget(swatch, i < 8 ? 0 : 1 + (i - 8) / 8, i < 8 ? i : (i - 8) % 8);
    }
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
    initValues(value, true);
    emit colorValueChanged(value);
}

void PlotColorWell::updateIcon()
{
    QPixmap pixmap(36, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    if (uniform)
        painter.setBrush(getColor(palette, index, MP::BlackColor));
    painter.drawRect(0, 0, 35, 15);
    painter.end();
    setIcon(QIcon(pixmap));
    setIconSize(pixmap.size());
}
