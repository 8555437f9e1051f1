#pragma once

#include <QHash>
#include <QIcon>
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

// The application style, with the icons of the tool bar and menu bar
// extension buttons made once. Qt's styles read those icons' picture files
// each time one is asked for, and every window's menu bar asks for one when
// it is made.
class CachedIconStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // A fresh instance of the application's present style.
    CachedIconStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    // By icon and direction, for the icon theme they were made in.
    mutable QHash<int, QIcon> icons;
    mutable QString iconTheme;
};
