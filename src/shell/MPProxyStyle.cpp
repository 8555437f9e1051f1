#include "shell/MPProxyStyle.h"

#include <QApplication>

// A fresh instance of the application's style: a proxy owns its base style,
// so the application's own instance cannot be handed over.
MPProxyStyle::MPProxyStyle() : QProxyStyle(QApplication::style()->objectName())
{
}

int MPProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == QStyle::PM_SmallIconSize)
        return 32;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

CachedIconStyle::CachedIconStyle() : QProxyStyle(QApplication::style()->objectName())
{
    // Styles made later from the application's name (MPProxyStyle) find the same one.
    setObjectName(baseStyle()->objectName());
}

QIcon CachedIconStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // Only these come from files alone, whatever the widget; an option may
    // ask for another direction.
    if (option || (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton))
        return QProxyStyle::standardIcon(icon, option, widget);
    if (iconTheme != QIcon::themeName()) {
        icons.clear();
        iconTheme = QIcon::themeName();
    }
    const int key = int(icon) * 2 + (QGuiApplication::isRightToLeft() ? 1 : 0);
    auto found = icons.constFind(key);
    if (found == icons.constEnd())
        found = icons.insert(key, QProxyStyle::standardIcon(icon, option, widget));
    return *found;
}
