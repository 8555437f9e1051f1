#pragma once

#include <QProxyStyle>

// Style of the menu bar and of the menus with pictures: their icons are drawn
// 32 pixels square; everything else is the application style's.
class MPProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    MPProxyStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};
