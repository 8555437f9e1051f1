#pragma once

#include "plot/settings/LAttributes.h"

#include <QStringList>
#include <QWidget>

class PlotColorPaletteAction;
class PlotSettings;
class QAction;
class QMenu;

// The receivers of the text-attribute menu's submenus. They are never shown;
// each keeps its value and whether a choice arrived.
class FontMenuAction : public QWidget
{
    Q_OBJECT
public:
    FontMenuAction(const QString &family, const QStringList &fonts, QWidget *parent);
    void setFontName(const QString &family) { fontName = family; }
    void setFontList(const QStringList &fonts) { fontList = fonts; }
    const QString &getFontName() const { return fontName; }
    bool isChanged() const { return changed; }
public slots:
    void actionTriggered(QAction *action);
signals:
    void fontMenuActionTriggered(const QString &fName);

private:
    QString fontName;
    QStringList fontList;
    bool changed = false;
};

// Size, rotation and justification take the entry's data as it is.
class ShortMenuAction : public QWidget
{
    Q_OBJECT
public:
    ShortMenuAction(short value, QWidget *parent) : QWidget(parent), value(value) {}
    short getValue() const { return value; }
    bool isChanged() const { return changed; }
public slots:
    void actionTriggered(QAction *action);
signals:
    void valueTriggered(short value);

protected:
    short value;
    bool changed = false;
};

class SizeMenuAction : public ShortMenuAction
{
    Q_OBJECT
public:
    SizeMenuAction(short value, QWidget *parent);
signals:
    void sizeMenuActionTriggered(short value);
};

class RotationMenuAction : public ShortMenuAction
{
    Q_OBJECT
public:
    RotationMenuAction(short value, QWidget *parent);
signals:
    void rotationMenuActionTriggered(short value);
};

class AlignMenuAction : public ShortMenuAction
{
    Q_OBJECT
public:
    AlignMenuAction(short value, QWidget *parent);
signals:
    void AlignMenuActionTriggered(short value);
};

// Data 0 is plain; any other entry toggles its bit.
class StyleMenuAction : public QWidget
{
    Q_OBJECT
public:
    StyleMenuAction(short value, QWidget *parent) : QWidget(parent), value(value) {}
    short getValue() const { return value; }
public slots:
    void actionTriggered(QAction *action);
signals:
    void styleMenuActionTriggered(short value);

private:
    short value;
    bool changed = false;
};

class ColorMenuAction : public QWidget
{
    Q_OBJECT
public:
    ColorMenuAction(short value, QWidget *parent) : QWidget(parent), value(value) {}
    short getValue() const { return value; }
public slots:
    void actionTriggered(int value);
signals:
    void colorMenuActionTriggered(short value);

private:
    short value;
    bool changed = false;
};

// Writes one menu choice into the caller's text attributes and remembers
// which attribute it was: 0 none, 1 rotation, 2 justification, 3 font,
// 4 size, 5 style, 6 colour, 7 erase background.
class PlotTextMenuAction : public QWidget
{
    Q_OBJECT
public:
    enum Attribute { NoAttribute = 0, Rotation, Justification, Font, Size, Style, Colour, EraseBackground };
    PlotTextMenuAction(LAttributes &attributes, const QStringList &fonts, bool colourRestricted, bool colourDisabled,
                       QWidget *parent);

    LAttributes &attributes() const { return attribs; }
    const QStringList &fonts() const { return fontList; }
    bool isColourRestricted() const { return colourRestricted; }
    bool isColourDisabled() const { return colourDisabled; }
    void setColourDisabled(bool on) { colourDisabled = on; }
    bool isModified() const { return modified; }
    int modifiedAttribute() const { return attribute; }

    FontMenuAction fontReceiver;
    SizeMenuAction sizeReceiver;
    StyleMenuAction styleReceiver;
    ColorMenuAction colorReceiver;
    RotationMenuAction rotationReceiver;
    AlignMenuAction alignReceiver;

public slots:
    void fontMenuTriggered(const QString &fName);
    void sizeMenuTriggered(short fontSize);
    void styleMenuTriggered(short style);
    void colorMenuTriggered(short color);
    void rotationMenuTriggered(short rotation);
    void alignMenuTriggered(short alignment);
    void eraseBackgroundTriggered(bool isChecked);
    void clearAttributeModified() { attribute = NoAttribute; }

private:
    void mark(int code);

    LAttributes &attribs;
    QStringList fontList;
    QWidget *popupParent;
    int attribute = NoAttribute;
    bool colourRestricted;
    bool colourDisabled;
    bool modified = false;
};

// The menu of the held text tool, over the popup's attributes: font, size,
// style, colour (the palette action), rotation, justification and erase
// background, each connected to the popup's receivers. The colour submenu is
// disabled, and the popup told so, for a colour-restricted popup on legend,
// fit-equation and second-legend labels and, outside pie plots, value labels.
QMenu *buildTextAttributeMenu(const PlotSettings &settings, PlotColorPaletteAction *colours,
                              PlotTextMenuAction &popup);
