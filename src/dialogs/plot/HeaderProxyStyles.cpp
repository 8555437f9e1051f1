/*
 * Lets the base style draw a header control first, then, where the platform query says yes, draws
 * a line over the bottom edge of a header section.
 */
#include "dialogs/plot/HeaderProxyStyles.h"

#include "core/Accessors.h"
#include "richtext/TableEditorProxyStyle.h"

#include <QPainter>
#include <QStyleOption>

namespace
{
std::function<bool()> orPlatform(std::function<bool()> query)
{
    // Calling an empty std::function throws, so a missing query is replaced here and drawControl
    // can call isWindows without a check.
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
    painter->setPen(headerSectionLinePen());
    painter->drawLine(option->rect.bottomLeft(), option->rect.bottomRight());
    painter->restore();
}
