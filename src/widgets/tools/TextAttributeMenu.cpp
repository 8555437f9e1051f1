/*
 * Builds the text-attribute menu and carries a choice from it into the caller's LAttributes. A
 * triggered entry reaches its submenu's receiver, which decodes the entry's data, keeps the value
 * and emits its own signal; PlotTextMenuAction answers that signal by writing the attribute and
 * calling mark(). The erase-background entry has no receiver and goes straight to the popup. The
 * popup has to exist before buildTextAttributeMenu() runs, because the submenus are filled from
 * its attributes and connected to its receivers.
 */
#include "widgets/tools/TextAttributeMenu.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/MenuBuilders.h"
#include "plot/settings/PlotSettings.h"
#include "widgets/controls/ValuePicker.h"
#include "widgets/controls/ColorPalettePopup.h"

#include <QAction>
#include <QMenu>

namespace
{

QString menuText(int id)
{
    return GetMenuString(MenuStrings::MenuStringId(id));
}

} // namespace

FontMenuAction::FontMenuAction(const QString &family, const QStringList &fonts, QWidget *parent)
    : QWidget(parent), fontName(family), fontList(fonts)
{
}

// The entry's data is an index into fontList. With five fonts, 0 to 4 pick a listed font, -1 and
// data that is not a number do nothing, and any other number, such as 5 or -2, opens the font
// dialog.
void FontMenuAction::actionTriggered(QAction *action)
{
    if (!action)
        return;
    bool ok = false;
    const int index = action->data().toInt(&ok);
    if (!ok || index == -1)
        return;
    if (index >= 0 && index < fontList.size()) {
        fontName = fontList.at(index);
        changed = true;
        emit fontMenuActionTriggered(fontName);
        return;
    }
    const auto &dialog = ValuePicker::dialogs().fontSelection;
    // The dialog gets a copy, so fontName and changed stay as they were when no dialog is
    // installed, it returns false or the name comes back empty.
    QString family = fontName;
    if (!dialog || !dialog(family, nullptr) || family.isEmpty())
        return;
    if (MPApplication *app = MPApplication::instance())
        app->AddRecentFont(family, true);
    fontName = family;
    changed = true;
    emit fontMenuActionTriggered(fontName);
}

void ShortMenuAction::actionTriggered(QAction *action)
{
    if (!action)
        return;
    // Data that is not a number reads as 0. A -1 passes through unchanged and gets its meaning in
    // sizeMenuTriggered().
    value = short(action->data().toInt());
    changed = true;
    emit valueTriggered(value);
}

SizeMenuAction::SizeMenuAction(short value, QWidget *parent) : ShortMenuAction(value, parent)
{
    // Passes the base class's signal on under this class's own name; the popup connects to the
    // derived signal only.
    connect(this, &ShortMenuAction::valueTriggered, this, &SizeMenuAction::sizeMenuActionTriggered);
}

RotationMenuAction::RotationMenuAction(short value, QWidget *parent) : ShortMenuAction(value, parent)
{
    connect(this, &ShortMenuAction::valueTriggered, this, &RotationMenuAction::rotationMenuActionTriggered);
}

AlignMenuAction::AlignMenuAction(short value, QWidget *parent) : ShortMenuAction(value, parent)
{
    connect(this, &ShortMenuAction::valueTriggered, this, &AlignMenuAction::AlignMenuActionTriggered);
}

void StyleMenuAction::actionTriggered(QAction *action)
{
    if (!action)
        return;
    const int bits = action->data().toInt();
    // Exclusive or flips just the chosen bit: a value of 3 with bits 1 becomes 2, and choosing the
    // same entry again gives 3. Data 0 clears all styles at once.
    value = bits == 0 ? short(0) : short(value ^ bits);
    changed = true;
    emit styleMenuActionTriggered(value);
}

void ColorMenuAction::actionTriggered(int colour)
{
    value = short(colour);
    changed = true;
    emit colorMenuActionTriggered(value);
}

// Keeps a reference to attributes, which must outlive the popup. The receivers copy their starting
// values here, so a later direct change to the attributes does not reach them; the style receiver
// would go on toggling from its own value.
PlotTextMenuAction::PlotTextMenuAction(LAttributes &attributes, const QStringList &fonts, bool colourRestricted,
                                       bool colourDisabled, QWidget *parent)
    : QWidget(parent), fontReceiver(attributes.family, fonts, parent), sizeReceiver(attributes.size, parent),
      styleReceiver(attributes.style, parent), colorReceiver(attributes.color, parent),
      rotationReceiver(attributes.rotation, parent), alignReceiver(attributes.justification, parent),
      attribs(attributes), fontList(fonts), popupParent(parent), colourRestricted(colourRestricted),
      colourDisabled(colourDisabled)
{
    connect(&fontReceiver, &FontMenuAction::fontMenuActionTriggered, this, &PlotTextMenuAction::fontMenuTriggered);
    connect(&sizeReceiver, &SizeMenuAction::sizeMenuActionTriggered, this, &PlotTextMenuAction::sizeMenuTriggered);
    connect(&styleReceiver, &StyleMenuAction::styleMenuActionTriggered, this,
            &PlotTextMenuAction::styleMenuTriggered);
    connect(&colorReceiver, &ColorMenuAction::colorMenuActionTriggered, this,
            &PlotTextMenuAction::colorMenuTriggered);
    connect(&rotationReceiver, &RotationMenuAction::rotationMenuActionTriggered, this,
            &PlotTextMenuAction::rotationMenuTriggered);
    connect(&alignReceiver, &AlignMenuAction::AlignMenuActionTriggered, this,
            &PlotTextMenuAction::alignMenuTriggered);
}

// modified stays true once set; clearAttributeModified() resets only the attribute code.
void PlotTextMenuAction::mark(int code)
{
    modified = true;
    attribute = code;
}

void PlotTextMenuAction::fontMenuTriggered(const QString &fName)
{
    attribs.family = fName;
    mark(Font);
}

void PlotTextMenuAction::sizeMenuTriggered(short fontSize)
{
    // -1 asks for a custom size. A missing or refused dialog leaves the attributes unmarked.
    // Otherwise the size is read from GetOtherTextSize() and held within 1 to 999, so 0 becomes 1
    // and 1200 becomes 999. The size receiver still holds -1 then; the real size is in attribs.
    if (fontSize == -1) {
        const auto &dialog = ValuePicker::dialogs().customFontSize;
        if (!dialog || !dialog(popupParent))
            return;
        fontSize = short(qBound(1, GetOtherTextSize(), 999));
    }
    attribs.size = fontSize;
    mark(Size);
}

void PlotTextMenuAction::styleMenuTriggered(short style)
{
    attribs.style = style;
    mark(Style);
}

void PlotTextMenuAction::colorMenuTriggered(short color)
{
    // The receiver has already stored the colour and emitted its signal by now, so this test is
    // what keeps a disabled colour out of the attributes.
    if (colourDisabled)
        return;
    attribs.color = color;
    mark(Colour);
}

void PlotTextMenuAction::rotationMenuTriggered(short rotation)
{
    attribs.rotation = rotation;
    mark(Rotation);
}

void PlotTextMenuAction::alignMenuTriggered(short alignment)
{
    attribs.justification = alignment;
    mark(Justification);
}

void PlotTextMenuAction::eraseBackgroundTriggered(bool isChecked)
{
    attribs.opaque = isChecked;
    mark(EraseBackground);
}

// The returned menu has no parent, so the caller owns it.
QMenu *buildTextAttributeMenu(const PlotSettings &settings, PlotColorPaletteAction *colours,
                              PlotTextMenuAction &popup)
{
    const LAttributes &a = popup.attributes();
    auto *menu = new QMenu;

    QMenu *fonts = menu->addMenu(menuText(316));
    // The entries must be built from the same list that fontReceiver was given, since their data
    // is looked up there by index.
    buildRecentFontMenu(fonts, popup.fonts(), a.family);
    QObject::connect(fonts, &QMenu::triggered, &popup.fontReceiver, &FontMenuAction::actionTriggered);

    QMenu *sizes = menu->addMenu(menuText(317));
    buildTextSizeMenu(sizes, a.size);
    QObject::connect(sizes, &QMenu::triggered, &popup.sizeReceiver, &SizeMenuAction::actionTriggered);

    QMenu *styles = menu->addMenu(menuText(318));
    buildTextStyleMenu(styles, a.style);
    QObject::connect(styles, &QMenu::triggered, &popup.styleReceiver, &StyleMenuAction::actionTriggered);

    QMenu *colourMenu = menu->addMenu(menuText(319));
    // Without a palette action the colour submenu stays empty. addAction() does not take
    // ownership, so the action must be kept alive elsewhere.
    if (colours) {
        colourMenu->addAction(colours);
        QObject::connect(colours, &GridPopupAction::currentValueChanged, &popup.colorReceiver,
                         &ColorMenuAction::actionTriggered);
    }
    // A value label counts as restricted on plot type 2, for example, but not on type 6; the three
    // other kinds count on every plot type.
    const bool restrictedKind = a.kind == PlotSettings::LegendLabel || a.kind == PlotSettings::FitEquationLabel ||
                                a.kind == PlotSettings::Y2LegendLabel ||
                                (a.kind == PlotSettings::ValueLabel && settings.plotType != 6);
    // The flag is only ever raised here, so a popup constructed with colour disabled stays that
    // way whatever the label kind.
    if (popup.isColourRestricted() && restrictedKind) {
        colourMenu->setEnabled(false);
        popup.setColourDisabled(true);
    }

    QMenu *rotations = menu->addMenu(menuText(320));
    buildTextRotationMenu(rotations, a.rotation);
    QObject::connect(rotations, &QMenu::triggered, &popup.rotationReceiver, &RotationMenuAction::actionTriggered);

    QMenu *justification = menu->addMenu(menuText(321));
    buildTextJustificationMenu(justification, a.justification);
    QObject::connect(justification, &QMenu::triggered, &popup.alignReceiver, &AlignMenuAction::actionTriggered);

    QAction *erase = menu->addAction(menuText(322));
    erase->setCheckable(true);
    erase->setChecked(a.opaque);
    // triggered, unlike toggled, is not emitted by setChecked(), so showing the current state does
    // not mark the attribute as modified.
    QObject::connect(erase, &QAction::triggered, &popup, &PlotTextMenuAction::eraseBackgroundTriggered);
    return menu;
}
