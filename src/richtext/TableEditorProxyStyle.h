#pragma once

#include <QPen>
#include <QProxyStyle>

#include <functional>

// The light grey one-pixel line that closes header sections on Windows; the
// header style of the dialogs' variable tables draws it too.
QPen headerSectionLinePen();

// Header sections of the table editor's grid: a light grey Base, and on
// Windows a light grey line at the bottom and the right of each section. The
// editor sets it on its headers only on Windows; the platform query can be
// replaced for tests.
class TableEditorProxyStyle : public QProxyStyle
{
public:
    explicit TableEditorProxyStyle(std::function<bool()> isWindows = {});
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;

private:
    std::function<bool()> isWindows;
};
