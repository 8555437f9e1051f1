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

// Header sections of the table editor's grid: a light grey Base, and on
// Windows a light grey line at the bottom and the right of each section.
class TableEditorProxyStyle : public QProxyStyle
{
public:
    explicit TableEditorProxyStyle(std::function<bool()> isWindows = {});
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;

private:
    std::function<bool()> isWindows;
};
