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
