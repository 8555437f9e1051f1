/*
 * Provides the controls that show a current colour and let the user change it: combo boxes and a
 * button that hold an index into a palette, and a button that holds a free colour. The index
 * controls open a PlotColorPaletteAction and take the pick from its currentValueChanged signal,
 * while ColorWell runs a colour dialog and takes the returned colour. initValues loads a state
 * without emitting anything, whereas picks and the other setters announce changes. When showValue
 * is off, no colour is painted, as suits a selection with differing values.
 */
#include "widgets/controls/ColorPickers.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/ColorIndexes.h"
#include "widgets/controls/ValuePicker.h"
#include "widgets/controls/ColorPalettePopup.h"

#include <QColorDialog>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>

#include <memory>

namespace {
const MPIcons::IconId WellIcon = MPIcons::ColorWell;
const MPIcons::IconId WellPressedIcon = MPIcons::IconId(48);

// Without a running MPApplication the palette is empty, and later lookups work on that empty list.
QVector<QColor> applicationPalette()
{
    if (auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        return app->getDefaultColors();
    return QVector<QColor>();
}

// Shared by every ColorWell; while it is empty, selectColor falls back to QColorDialog.
ColorWell::ColorDialogRunner &colorDialogRunner()
{
    static ColorWell::ColorDialogRunner runner;
    return runner;
}
} // namespace

void paintColorWell(QToolButton *well, QPaintEvent *event, bool show, const QColor &colour)
{
    QPainter painter(well);
    // Only the icon is drawn, not the usual tool button frame, and the colour goes on top of it.
    well->icon().paint(&painter, well->rect(), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    if (!show || event->rect().isEmpty())
        return;
    // The margins keep the icon's border visible: a 32 by 32 button gets a colour area of 18 by
    // 16. Cutting it to the event's rectangle limits the fill to what needs repainting.
    const QRect inside = well->rect().adjusted(7, 8, -7, -8).intersected(event->rect());
    if (inside.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(inside, colour);
}

ColorCombo::ColorCombo(QWidget *parent)
    : ColorCombo(GetMenuString(MenuStrings::Menu254), parent)
{
}

ColorCombo::ColorCombo(const QString &popupTitle, QWidget *parent)
    : QComboBox(parent)
    , palette(applicationPalette())
    , title(popupTitle)
{
}

void ColorCombo::setShowValue(bool show)
{
    if (show == showValue)
        return;
    showValue = show;
    emit showValueChanged(show);
    update();
}

void ColorCombo::initValues(int value, bool show)
{
    showValue = show;
    // Indexes from 0 up are replaced by their match in the palette. Negative values bypass the
    // lookup, so -1 still means no colour in paintEvent.
    colorIndex = value >= 0 ? bestColorMatch(palette, value) : value;
    update();
}

void ColorCombo::receiveSelectionChanged(int value)
{
    // A picked index is stored as it came, without the matching done in initValues.
    colorIndex = value;
    emit currentColorChanged(value);
    update();
}

void ColorCombo::showPopup()
{
    // Replaces the combo box's own list. A new action for each popup carries the current palette
    // and index, and -1 keeps a hidden value from being passed as the default.
    auto *action = new PlotColorPaletteAction(palette, showValue ? colorIndex : -1, title, this);
    connect(action, &PlotColorPaletteAction::currentValueChanged, this, &ColorCombo::receiveSelectionChanged);
    ValuePicker::runGridPopup(this, action);
}

void ColorCombo::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    const QRect field = ValuePicker::valueRect(this);
    if (event->rect().isEmpty() || !event->rect().intersects(field) || !showValue)
        return;
    QPainter painter(this);
    // Handled before the colour lookup, since -1 stands for no colour and is not a palette
    // position.
    if (colorIndex == -1) {
        paintNone(painter, field);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(field, getColor(palette, colorIndex, MP::BlackColor));
    // White would vanish into the field.
    if (isWhiteColor(palette, colorIndex)) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // Reduced by one pixel because an outline reaches one pixel beyond the rectangle's width
        // and height. Antialiasing is off to keep it sharp.
        painter.drawRect(field.adjusted(0, 0, -1, -1));
    }
}

ColorCombo2::ColorCombo2(QWidget *parent)
    : ColorCombo(GetMenuString(MenuStrings::Menu269), parent)
    , transparentText(GetMenuString(MenuStrings::Menu270))
{
}

void ColorCombo2::paintNone(QPainter &painter, const QRect &field)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::black);
    painter.setFont(ValuePicker::valueFont());
    painter.drawText(field, Qt::AlignCenter, transparentText);
}

PlotColorWell::PlotColorWell(QWidget *parent)
    : PlotColorWell(applicationPalette(), 7, true, parent)
{
}

PlotColorWell::PlotColorWell(const QVector<QColor> &colors, int value, bool show, QWidget *parent)
    : QToolButton(parent)
    , palette(colors)
    , index(value)
    , showValue(show)
{
    setIcon(GetMPIcon(WellIcon));
    // The palette opens on the press itself, not on the completed click as in ColorWell.
    connect(this, &QToolButton::pressed, this, &PlotColorWell::setColorWellPressed);
    connect(this, &QToolButton::released, this, &PlotColorWell::setColorWellReleased);
}

void PlotColorWell::setShowValue(bool show)
{
    if (show == showValue)
        return;
    showValue = show;
    emit showValueChanged(show);
}

void PlotColorWell::initValues(int value, bool show)
{
    index = value;
    showValue = show;
    setColorWellIcon(false);
    update();
}

void PlotColorWell::setColorValue(int value)
{
    if (value == index)
        return;
    index = value;
    if (!showValue) {
        showValue = true;
        // A set colour ends the hidden state, and listeners hear of that before they get the
        // colour.
        emit showValueChanged(true);
    }
    emit colorValueChanged(value);
}

void PlotColorWell::receiveColorValueChanged(int value)
{
    if (value != index)
        setColorValue(value);
    else
        emit colorValueChanged(value);
    update();
}

void PlotColorWell::selectColor()
{
    // Held without a parent, so this function alone owns the action.
    auto action = std::make_unique<PlotColorPaletteAction>(palette, showValue ? index : -1,
                                                           GetMenuString(MenuStrings::Menu254), nullptr);
    connect(action.get(), &PlotColorPaletteAction::currentValueChanged, this,
            &PlotColorWell::receiveColorValueChanged);
    QMenu menu;
    menu.addAction(action.get());
    // Blocks until the menu closes. A pick arrives through the connection above while this call is
    // still running.
    menu.exec(mapToGlobal(QPoint(0, height())));
    // Taken out of the menu before it is destroyed, so the menu is not left with a deleted action.
    menu.removeAction(action.get());
    action.reset();
    // The open menu can take the mouse release, so the released signal cannot be relied on to
    // restore the icon.
    setColorWellIcon(false);
}

void PlotColorWell::setColorWellIcon(bool pressed)
{
    setIcon(GetMPIcon(pressed ? WellPressedIcon : WellIcon));
}

void PlotColorWell::setColorWellPressed()
{
    setColorWellIcon(true);
    selectColor();
}

void PlotColorWell::setColorWellReleased()
{
    setColorWellIcon(false);
}

void PlotColorWell::paintEvent(QPaintEvent *event)
{
    paintColorWell(this, event, showValue, getColor(palette, index, MP::BlackColor));
}

ColorWell::ColorWell(QWidget *parent)
    : QToolButton(parent)
{
    setIcon(GetMPIcon(WellIcon));
    connect(this, &QToolButton::clicked, this, &ColorWell::selectColor);
    connect(this, &QToolButton::pressed, this, &ColorWell::setColorWellPressed);
    connect(this, &QToolButton::released, this, &ColorWell::setColorWellReleased);
}

void ColorWell::setColorDialogRunner(ColorDialogRunner runner)
{
    colorDialogRunner() = std::move(runner);
}

void ColorWell::setShowValue(bool show)
{
    if (show == showValue)
        return;
    showValue = show;
    emit showValueChanged(show);
}

void ColorWell::initValues(const QColor &value, bool show)
{
    colour = value;
    showValue = show;
    setColorWellIcon(false);
    update();
}

void ColorWell::setColorValue(const QColor &value)
{
    // An invalid colour is what a cancelled dialog returns; it changes nothing and emits nothing.
    if (!value.isValid() || value == colour)
        return;
    colour = value;
    if (!showValue) {
        showValue = true;
        emit showValueChanged(true);
    }
    emit colorValueChanged(value);
    update();
}

void ColorWell::selectColor()
{
    // Qt emits released before clicked, so the normal icon is already back by now. The pressed one
    // is set again for as long as the dialog is open.
    setColorWellIcon(true);
    const QColor chosen = colorDialogRunner() ? colorDialogRunner()(colour) : QColorDialog::getColor(colour);
    setColorValue(chosen);
    setColorWellIcon(false);
}

void ColorWell::setColorWellIcon(bool pressed)
{
    setIcon(GetMPIcon(pressed ? WellPressedIcon : WellIcon));
}

void ColorWell::setColorWellPressed()
{
    setColorWellIcon(true);
}

void ColorWell::setColorWellReleased()
{
    setColorWellIcon(false);
}

void ColorWell::paintEvent(QPaintEvent *event)
{
    paintColorWell(this, event, showValue, colour);
}
