#include "dialogs/plot/HeaderProxyStyles.h"

#include "core/Accessors.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace
{
QPen headerLinePen()
{
    return QPen(QBrush(Qt::lightGray, Qt::SolidPattern), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

std::function<bool()> orPlatform(std::function<bool()> query)
{
    return query ? std::move(query) : [] { return isWinOS(); };
}
} // namespace

ColumnHeaderProxyStyle::ColumnHeaderProxyStyle(std::function<bool()> windows)
    : QProxyStyle(), isWindows(orPlatform(std::move(windows)))
{
}

void ColumnHeaderProxyStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                         const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_HeaderSection || !isWindows())
        return;
    painter->save();
    painter->setPen(headerLinePen());
    painter->drawLine(option->rect.bottomLeft(), option->rect.bottomRight());
    painter->restore();
}

TableEditorProxyStyle::TableEditorProxyStyle(std::function<bool()> windows)
    : QProxyStyle(), isWindows(orPlatform(std::move(windows)))
{
}

void TableEditorProxyStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                        const QWidget *widget) const
{
    const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
    if (element != CE_HeaderSection || !header) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    painter->save();
    QStyleOptionHeader grey(*header);
    grey.palette.setBrush(QPalette::All, QPalette::Base, QBrush(Qt::lightGray, Qt::SolidPattern));
    QProxyStyle::drawControl(element, &grey, painter, widget);
    painter->restore();
    if (!isWindows())
        return;
    painter->save();
    painter->setPen(headerLinePen());
    painter->drawLine(option->rect.bottomLeft(), option->rect.bottomRight());
    painter->drawLine(option->rect.topRight(), option->rect.bottomRight());
    painter->restore();
}
