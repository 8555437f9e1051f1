/*
 * Paints header sections in two passes: the base style draws the section from an option copy with
 * a changed palette, then two edge lines go on top where the platform query answers true. Other
 * elements pass unchanged to the base style.
 */
#include "richtext/TableEditorProxyStyle.h"

#include "core/Accessors.h"

#include <QPainter>
#include <QStyleOptionHeader>

QPen headerSectionLinePen()
{
    return QPen(QBrush(Qt::lightGray, Qt::SolidPattern), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// An empty function is replaced by isWinOS(), so drawControl can call isWindows without testing
// it.
TableEditorProxyStyle::TableEditorProxyStyle(std::function<bool()> windows)
    : QProxyStyle(), isWindows(windows ? std::move(windows) : [] { return isWinOS(); })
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
    painter->setPen(headerSectionLinePen());
    // Drawn after the base style, which would otherwise paint over the lines.
    painter->drawLine(option->rect.bottomLeft(), option->rect.bottomRight());
    painter->drawLine(option->rect.topRight(), option->rect.bottomRight());
    painter->restore();
}
