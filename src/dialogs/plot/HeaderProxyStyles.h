#pragma once

#include <QProxyStyle>

#include <functional>

// Header sections of the tables of variables in dialogs: on Windows one
// light grey line closes each section at its bottom. The users set it on a
// header only on Windows; the platform query can be replaced for tests.
class ColumnHeaderProxyStyle : public QProxyStyle
{
public:
    explicit ColumnHeaderProxyStyle(std::function<bool()> isWindows = {});
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;

private:
    std::function<bool()> isWindows;
};
