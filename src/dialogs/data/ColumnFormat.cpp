/*
 * Runs the palette that shows and changes the column formats of the front data window.
 * doUpdateAllControls loads the settings of the selection into cfData, and setAllControlValues
 * copies them to the controls with updatingControls raised, so that handlers ignore signals set
 * off by the loading. Font, style, colour and alignment changes go out at once through applyNow,
 * while the column width is set directly on the window. Choices in the number group only set bits
 * in cfData.changeFlags and wait for NumberFormatApply. A reload for the same window and selection
 * carries those waiting choices over.
 */
#include "dialogs/data/ColumnFormat.h"

#include "shell/MenuCommands.h"
#include "shell/FramePlacement.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "widgets/pickers/CVSpinBox.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/controls/RecentFontComboBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each button has an off and an on picture, but the spacing differs: a style's on picture follows
// its off picture (49, 50), while an alignment's is three further on (55, 58). Use the names, not
// arithmetic.
enum IconIds {
    BoldOff = 49, BoldOn = 50, ItalicOff = 51, ItalicOn = 52, UnderlineOff = 53, UnderlineOn = 54,
    LeftOff = 55, CentreOff = 56, RightOff = 57, LeftOn = 58, CentreOn = 59, RightOn = 60
};
// Each value is the first of a run of consecutive menu strings whose length is the matching count
// below. The runs touch: 223 + 4 = 227 and 227 + 14 = 241, so too large a count would show strings
// of the next run.
enum MenuStringIds { NumberFormats = 223, DateFormats = 227, TimeFormats = 241 };
// DigitsChoices counts the item for zero as well, so the 17 items are 0 to 16.
enum { NumberFormatCount = 4, DateFormatCount = 14, TimeFormatCount = 4, DigitsChoices = 17 };
enum { PaletteWidth = 265, PaletteHeight = 456, ScreenMargin = 20, TitleAllowance = 24 };
enum { WellWidth = 48, WellHeight = 26 };

void setButtonIcon(QToolButton *button, int id)
{
    button->setIcon(GetMPIcon(MPIcons::IconId(id)));
    // Which picture is shown, for whoever needs to know without comparing pixels.
    button->setProperty("iconId", id);
}

// The button is made without a parent. It gets one, and with it an owner, when its layout becomes
// part of a group box.
QToolButton *iconButton(const char *name, int icon, const QString &tip)
{
    auto *button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip);
    setButtonIcon(button, icon);
    return button;
}

QLabel *rightLabel(const char *name, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

// The third state is needed to show a selection whose columns disagree. switchChanged keeps the
// user from choosing it by hand.
QCheckBox *triStateBox(const char *name, const QString &text)
{
    auto *box = new QCheckBox(text);
    box->setObjectName(QLatin1String(name));
    box->setTristate(true);
    return box;
}

} // namespace

ColumnFormat::ColumnFormat(QWidget *parent)
    : WindowBase(parent, ColumnFormatType)
{
    // The order matters: the controls must exist before the filter and the digits are set up, and
    // the signals are connected last. Adding the first item to an empty combo box makes it
    // current, which would otherwise reach the handlers and be recorded as a user's choice.
    buildForm();
    for (QWidget *combo : {static_cast<QWidget *>(FontListCombo), static_cast<QWidget *>(NumberTypeCombo),
                           static_cast<QWidget *>(NumberFormatCombo)})
        combo->installEventFilter(this);
    // Item n stands for n digits, so the index can be stored and restored without parsing the
    // text.
    for (int digits = 0; digits < DigitsChoices; ++digits)
        NumberDigitsCombo->addItem(QString::number(digits));
    setAttribute(Qt::WA_DeleteOnClose);
    makeConnections();
}

// Unchecks the menu command before the application drops the palette. The application object may
// already be gone at shutdown, hence the null test here and in checkColumnFormatMenu.
ColumnFormat::~ColumnFormat()
{
    checkColumnFormatMenu(false);
    if (MPApplication *app = MPApplication::instance())
        app->removeColumnFormatPalette();
}

void ColumnFormat::buildForm()
{
    setObjectName(QStringLiteral("ColumnFormat"));
    resize(PaletteWidth, PaletteHeight);

    FontListCombo = new RecentFontComboBox;
    FontListCombo->setObjectName(QStringLiteral("FontListCombo"));
    SizeCombo = new CVSpinBox;
    SizeCombo->setObjectName(QStringLiteral("SizeCombo"));
    SizeCombo->setRange(CFData::MinFontSize, CFData::MaxFontSize);
    FontColorWell = new ColorWell;
    FontColorWell->setObjectName(QStringLiteral("FontColorWell"));
    // The well's picture fills the button, with the swatch inside its frame.
    FontColorWell->setFixedSize(WellWidth, WellHeight);
    BoldStyleButton = iconButton("BoldStyleButton", BoldOff, tr("Bold"));
    UnderlineStyleButton = iconButton("UnderlineStyleButton", UnderlineOff, tr("Underline"));
    ItalicStyleButton = iconButton("ItalicStyleButton", ItalicOff, tr("Italic"));

    auto *fontGroup = new QGroupBox(tr("Font"));
    auto *fontGrid = new QGridLayout(fontGroup);
    fontGrid->addWidget(rightLabel("FontListLabel", tr("Name:"), FontListCombo), 0, 0);
    fontGrid->addWidget(FontListCombo, 0, 1, 1, 3);
    fontGrid->addWidget(rightLabel("SizeLabel", tr("Size:"), SizeCombo), 1, 0);
    fontGrid->addWidget(SizeCombo, 1, 1);
    fontGrid->addWidget(rightLabel("FontColorLabel", tr("Color:"), FontColorWell), 1, 2);
    fontGrid->addWidget(FontColorWell, 1, 3);
    auto *styles = new QHBoxLayout;
    for (QToolButton *button : {BoldStyleButton, UnderlineStyleButton, ItalicStyleButton})
        styles->addWidget(button);
    styles->addStretch();
    fontGrid->addWidget(rightLabel("StyleLabel", tr("Style:"), BoldStyleButton), 2, 0);
    fontGrid->addLayout(styles, 2, 1, 1, 3);
    fontGrid->setColumnStretch(1, 1);

    ColumnWidthCombo = new CVSpinBox;
    ColumnWidthCombo->setObjectName(QStringLiteral("ColumnWidthCombo"));
    ColumnWidthCombo->setRange(CFData::MinColumnWidth, CFData::MaxColumnWidth);
    // Starts from the default width of a fresh CFData. No handler is connected yet, so no data
    // window is resized by it.
    ColumnWidthCombo->setValue(CFData().columnWidth);
    AutoWidthButton = new QPushButton(tr("Auto"));
    AutoWidthButton->setObjectName(QStringLiteral("AutoWidthButton"));
    AlignLeftButton = iconButton("AlignLeftButton", LeftOff, tr("Align Left"));
    AlignCenterButton = iconButton("AlignCenterButton", CentreOff, tr("Align Center"));
    AlignRightButton = iconButton("AlignRightButton", RightOff, tr("Align Right"));
    BackgroundColorWell = new ColorWell;
    BackgroundColorWell->setObjectName(QStringLiteral("BackgroundColorWell"));
    BackgroundColorWell->setFixedSize(WellWidth, WellHeight);

    auto *alignGroup = new QGroupBox(tr("Alignment, Color and Width"));
    auto *alignGrid = new QGridLayout(alignGroup);
    alignGrid->addWidget(rightLabel("ColumnWidthLabel", tr("Column Width:"), ColumnWidthCombo), 0, 0, 1, 2);
    alignGrid->addWidget(ColumnWidthCombo, 0, 2, 1, 2);
    alignGrid->addWidget(AutoWidthButton, 0, 4);
    auto *aligns = new QHBoxLayout;
    for (QToolButton *button : {AlignLeftButton, AlignCenterButton, AlignRightButton})
        aligns->addWidget(button);
    aligns->addStretch();
    alignGrid->addLayout(aligns, 1, 0, 1, 3);
    alignGrid->addWidget(rightLabel("BackgroundColorWellLabel", tr("Color:"), BackgroundColorWell), 1, 3);
    alignGrid->addWidget(BackgroundColorWell, 1, 4);

    NumberTypeCombo = new QComboBox;
    NumberTypeCombo->setObjectName(QStringLiteral("NumberTypeCombo"));
    // The items stand in the order of the CFData number type codes, because the index is stored as
    // cfData.numberType and the code is used as the index. A new or moved entry must change both
    // together.
    NumberTypeCombo->addItems({tr("Float"), tr("Double"), tr("Integer"), tr("Date"), tr("Time"), tr("Text")});
    NumberFormatCombo = new QComboBox;
    NumberFormatCombo->setObjectName(QStringLiteral("NumberFormatCombo"));
    // These items are only the starting content. fillFormatCombo replaces them with date, time or
    // number formats as the type demands.
    for (int i = 0; i < NumberFormatCount; ++i)
        NumberFormatCombo->addItem(GetMenuString(MenuStrings::MenuStringId(NumberFormats + i)));
    NumberDigitsCombo = new QComboBox;
    NumberDigitsCombo->setObjectName(QStringLiteral("NumberDigitsCombo"));
    NumberDigitsLabel = rightLabel("NumberDigitsLabel", tr("Digits:"), NumberDigitsCombo);
    // Wide enough for each of its texts, so that the group does not jump when it changes.
    int labelWidth = 0;
    for (MiscStrings::MiscStringId id : {MiscStrings::Misc150, MiscStrings::Misc151, MiscStrings::Misc152})
        labelWidth = std::max(labelWidth, NumberDigitsLabel->fontMetrics().horizontalAdvance(GetMiscString(id)));
    // Adds the margin on both sides and two spare pixels: a widest text of 90 with a margin of 0
    // gives 92.
    NumberDigitsLabel->setMinimumWidth(labelWidth + NumberDigitsLabel->margin() * 2 + 2);
    ShowThousandsCheckBox = triStateBox("ShowThousandsCheckBox", tr("Show Thousands Separator"));
    ShowTrailingZerosCheckBox = triStateBox("ShowTrailingZerosCheckBox", tr("Show Trailing Zeros"));
    ApplyButton = new QPushButton(tr("Apply"));
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));

    auto *numberGroup = new QGroupBox(tr("Number Type and Formatting"));
    auto *numberGrid = new QGridLayout(numberGroup);
    numberGrid->addWidget(rightLabel("NumberTypeLabel", tr("Type:"), NumberTypeCombo), 0, 0);
    numberGrid->addWidget(NumberTypeCombo, 0, 1);
    numberGrid->addWidget(rightLabel("NumberFormatLabel", tr("Format:"), NumberFormatCombo), 1, 0);
    numberGrid->addWidget(NumberFormatCombo, 1, 1);
    numberGrid->addWidget(NumberDigitsLabel, 2, 0);
    numberGrid->addWidget(NumberDigitsCombo, 2, 1);
    numberGrid->addWidget(ShowThousandsCheckBox, 3, 0, 1, 2);
    numberGrid->addWidget(ShowTrailingZerosCheckBox, 4, 0, 1, 2);
    auto *applyRow = new QHBoxLayout;
    applyRow->addStretch();
    applyRow->addWidget(ApplyButton);
    numberGrid->addLayout(applyRow, 5, 0, 1, 2);
    numberGrid->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fontGroup);
    layout->addWidget(alignGroup);
    layout->addWidget(numberGroup);
    layout->addStretch();
}

// Must run once, after buildForm has made every control. A second run would connect each signal
// twice, and a style click would then toggle the style and toggle it back.
void ColumnFormat::makeConnections()
{
    connect(FontListCombo, &RecentFontComboBox::currentFontFamilyChanged, this, &ColumnFormat::FontFamilyChanged);
    connect(SizeCombo, qOverload<int>(&QSpinBox::valueChanged), this, &ColumnFormat::FontSizeChanged);
    // Qt sends pressed, released and clicked in that order for a full click, and no clicked when
    // the mouse is let go outside the button. The first two therefore only change the picture, and
    // the third changes the data.
    const auto buttons = [this](QToolButton *button, void (ColumnFormat::*pressed)(),
                                void (ColumnFormat::*released)(), void (ColumnFormat::*clicked)()) {
        connect(button, &QToolButton::pressed, this, pressed);
        connect(button, &QToolButton::released, this, released);
        connect(button, &QToolButton::clicked, this, clicked);
    };
    buttons(BoldStyleButton, &ColumnFormat::BoldStyleButtonPressed, &ColumnFormat::BoldStyleButtonReleased,
            &ColumnFormat::BoldStyleButtonClicked);
    buttons(UnderlineStyleButton, &ColumnFormat::UnderlineStyleButtonPressed,
            &ColumnFormat::UnderlineStyleButtonReleased, &ColumnFormat::UnderlineStyleButtonClicked);
    buttons(ItalicStyleButton, &ColumnFormat::ItalicStyleButtonPressed, &ColumnFormat::ItalicStyleButtonReleased,
            &ColumnFormat::ItalicStyleButtonClicked);
    buttons(AlignLeftButton, &ColumnFormat::AlignLeftButtonPressed, &ColumnFormat::AlignLeftButtonReleased,
            &ColumnFormat::AlignLeftButtonClicked);
    buttons(AlignCenterButton, &ColumnFormat::AlignCenterButtonPressed, &ColumnFormat::AlignCenterButtonReleased,
            &ColumnFormat::AlignCenterButtonClicked);
    buttons(AlignRightButton, &ColumnFormat::AlignRightButtonPressed, &ColumnFormat::AlignRigntButtonReleased,
            &ColumnFormat::AlignRightButtonClicked);
    connect(ColumnWidthCombo, qOverload<int>(&QSpinBox::valueChanged), this, &ColumnFormat::AlignColumnWidthChanged);
    connect(AutoWidthButton, &QPushButton::clicked, this, &ColumnFormat::AutoColumnWidthClicked);
    connect(FontColorWell, &ColorWell::colorValueChanged, this, &ColumnFormat::FontColorChanged);
    connect(BackgroundColorWell, &ColorWell::colorValueChanged, this, &ColumnFormat::BackgroundColorChanged);
    connect(NumberTypeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ColumnFormat::NumberTypeChanged);
    connect(NumberFormatCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ColumnFormat::NumberFormatChanged);
    connect(NumberDigitsCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ColumnFormat::NumberDigitsChanged);
    connect(ShowThousandsCheckBox, &QCheckBox::stateChanged, this, &ColumnFormat::NumberShowThousandsChanged);
    connect(ShowTrailingZerosCheckBox, &QCheckBox::stateChanged, this,
            &ColumnFormat::NumberShowTrailingZerosChanged);
    connect(ApplyButton, &QPushButton::clicked, this, &ColumnFormat::NumberFormatApply);
}

// Gives null when there is no application object, no window is found, or the window found is not a
// DataWindow. Callers look it up afresh for each action instead of keeping it, since the front
// window can change between two clicks.
DataWindow *ColumnFormat::frontDataWindow() const
{
    MPApplication *app = MPApplication::instance();
    return app ? qobject_cast<DataWindow *>(FindFrontWindowOfType(DataWindowType, true, false)) : nullptr;
}

// Swallows the mouse wheel over the three combo boxes that have this filter, so that scrolling
// across the palette can't change a font, type or format by accident. Other events and objects go
// on to the base class.
bool ColumnFormat::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::Wheel &&
        (object == FontListCombo || object == NumberTypeCombo || object == NumberFormatCombo))
        return true;
    return WindowBase::eventFilter(object, event);
}

void ColumnFormat::adjustMenuState() {}

// Changes made here belong to the data window, so its undo stack is the one made active. A hidden
// palette leaves the active stack alone.
void ColumnFormat::setActiveUndoStack()
{
    if (!isVisible())
        return;
    if (DataWindow *data = frontDataWindow())
        data->setActiveUndoStack();
}

// Puts the palette to the left of the front data window with their tops level, then moves it as
// far as needed to stay on that window's screen. Without a data window it stays where it is. The
// argument has no effect.
void ColumnFormat::adjustWindowPosition(bool)
{
    MPApplication *app = MPApplication::instance();
    DataWindow *data = frontDataWindow();
    if (!app || !data)
        return;
    const QRect palette = MPApplication::windowFrameGeometry(this);
    const QRect front = MPApplication::windowFrameGeometry(data->getBaseWindowWidget());
    const QRect screen = app->getScreenFrameFromWidget(data);
    int padding = 0, vertical = 0;
    app->getWindowPadding(padding, vertical);
    // With the front window's left edge at 400, a palette 265 wide and a padding of 5, x is 130.
    int x = front.left() - palette.width() - padding;
    int y = front.top();
    // A palette that would run past the bottom is moved up: a top of 700 and a height of 456 reach
    // 1156, so on a screen ending at 1000 y becomes 544. If the data window starts above the
    // screen, the palette goes 24 pixels below the screen's top instead.
    if (front.top() + palette.height() > screen.bottom())
        y = screen.bottom() - palette.height();
    else if (front.top() < screen.top())
        y = screen.top() + TitleAllowance;
    // A front window at 100 gives 100 - 265 - 5 = -170, which becomes 0 on a screen that starts at
    // 0. On the right, ScreenMargin pixels stay free.
    if (x < screen.left())
        x = screen.left();
    else if (x + palette.width() > screen.right() - ScreenMargin)
        x = screen.right() - ScreenMargin - palette.width();
    // By its outer frame, right edge kept: the frame is not known before the
    // first show, and the palette must not cover the data window.
    placeWindowFrame(this, QRect(QPoint(x, y), palette.size()), FrameAnchor::TopRight);
}

void ColumnFormat::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    // Placed on the first show only, so that a palette the user has moved comes back where it was
    // left.
    if (firstShow) {
        firstShow = false;
        adjustWindowPosition(false);
    }
}

// Runs the ColumnFormatting menu command in place of a plain close. The answer is false on every
// call, so closeEvent ignores each close event, and the title bar's close button acts through the
// same command as the menu.
bool ColumnFormat::AcceptCloseEvent()
{
    RunMenuCommand(MenuActionIds::ColumnFormatting, false);
    return false;
}

void ColumnFormat::closeEvent(QCloseEvent *event)
{
    if (!AcceptCloseEvent())
        event->ignore();
}

// menuChecked is set even if the application or the menu item can't be found, so it holds the last
// state asked for and not the state of the menu.
void ColumnFormat::checkColumnFormatMenu(bool checked)
{
    menuChecked = checked;
    if (MPApplication *app = MPApplication::instance()) {
        if (QAction *command = app->getMenuItemAction(MenuActionIds::ColumnFormatting))
            command->setChecked(checked);
    }
}

// Reads the settings of the current selection and shows them. A hidden palette, or one without a
// data window, keeps its old cfData and controls, so it needs another call once it is visible.
void ColumnFormat::doUpdateAllControls()
{
    DataWindow *data = frontDataWindow();
    if (!data || !isVisible())
        return;
    CFData fresh;
    data->getColumnFormatSettings(fresh);
    // The flags mark changes made in the palette, and freshly read settings have none yet.
    fresh.changeFlags = 0;
    const DataTableCellRange selection = data->getSelectionRange();
    // The window reloads after every change it carries out; number changes
    // waiting for Apply stay while the selection does.
    if (data == loadedWindow && selection == loadedRange)
        keepWaitingNumberChanges(fresh);
    // Replaced only now, because keepWaitingNumberChanges still reads the old cfData. With another
    // window or selection the waiting choices are dropped here, so they can't be applied to
    // columns they were not meant for.
    cfData = fresh;
    loadedWindow = data;
    loadedRange = selection;
    setAllControlValues();
}

// Copies the number choices that still wait for Apply from cfData into the newly read settings.
// Suppose the user picks 4 digits and then clicks Bold: Bold goes out, the window reloads with its
// own 2 digits, and this puts back the 4 with its Digits bit, so Apply still sends it. Bits
// outside the number group are not carried over.
void ColumnFormat::keepWaitingNumberChanges(CFData &fresh) const
{
    const quint32 waiting = cfData.changeFlags;
    const auto keep = [&](quint32 bit, auto field, bool CFData::Common::*flag) {
        if (!(waiting & bit))
            return;
        fresh.*field = cfData.*field;
        // The waiting choice is one value for the whole selection, so it must be shown as common
        // even if the columns themselves differ. Without this the control would go blank.
        fresh.common.*flag = true;
        fresh.changeFlags |= bit;
    };
    keep(CFData::NumberType, &CFData::numberType, &CFData::Common::numberType);
    keep(CFData::NumberFormatBit, &CFData::numberFormat, &CFData::Common::numberFormat);
    keep(CFData::DateFormat, &CFData::dateFormat, &CFData::Common::dateFormat);
    keep(CFData::TimeFormat, &CFData::timeFormat, &CFData::Common::timeFormat);
    keep(CFData::Digits, &CFData::digits, &CFData::Common::digits);
    keep(CFData::ShowThousands, &CFData::showThousands, &CFData::Common::showThousands);
    keep(CFData::ShowTrailingZeros, &CFData::showTrailingZeros, &CFData::Common::showTrailingZeros);
}

// Sends one change to the front data window without the number choices that are still waiting. The
// caller must have stored the new value in cfData first, since the settings sent are a copy of it.
// With no data window nothing is sent and the bits stay set.
void ColumnFormat::applyNow(quint32 bits)
{
    cfData.changeFlags |= bits;
    DataWindow *data = frontDataWindow();
    if (!data)
        return;
    // Only this change goes out; number changes keep waiting for Apply.
    CFData change = cfData;
    // With Digits waiting and Bold clicked, cfData holds both bits but the copy holds Bold alone.
    // Being a copy, it also stays unchanged if the window reloads the palette during the call.
    change.changeFlags = bits;
    data->applyColumnFormatSettings(change);
    // What has been sent must not go out again with Apply. Only these bits are cleared, so waiting
    // number choices survive, including those a reload has just put back.
    cfData.changeFlags &= ~bits;
}

void ColumnFormat::doApplyFormatChanges()
{
    if (DataWindow *data = frontDataWindow())
        data->applyColumnFormatSettings(cfData);
}

// Copies cfData to every control. A value that the selected columns don't share shows as a blank
// combo box, an off picture or a half-checked box. updatingControls has to stay raised throughout,
// or setting a control would call its handler and write the loaded value back as a change.
void ColumnFormat::setAllControlValues()
{
    updatingControls = true;
    const CFData::Common &common = cfData.common;
    if (common.fontFamily)
        FontListCombo->setCurrentFont(QFont(cfData.fontFamily));
    else
        FontListCombo->setCurrentIndex(-1);
    SizeCombo->initValues(cfData.pointSize, common.pointSize);
    FontColorWell->initValues(cfData.textColor, common.textColor);
    setBoldStyleButtonIcon(common.bold && cfData.bold);
    setUnderlineStyleButtonIcon(common.underline && cfData.underline);
    setItalicStyleButtonIcon(common.italic && cfData.italic);
    ColumnWidthCombo->initValues(cfData.columnWidth, common.columnWidth);
    setAlignLeftButtonIcon(common.alignment && cfData.alignLeft);
    setAlignCenterButtonIcon(common.alignment && cfData.alignCentre);
    setAlignRightButtonIcon(common.alignment && cfData.alignRight);
    BackgroundColorWell->initValues(cfData.backgroundColor, common.backgroundColor);
    // An index of -1 leaves the combo box empty, and the handlers treat it as no choice.
    NumberTypeCombo->setCurrentIndex(common.numberType ? cfData.numberType : -1);
    // Comes after the type has been shown and fills the format and digits controls to suit it. It
    // puts updatingControls back to true when it ends, which the check boxes below rely on.
    setUpFormatAndDigits();
    const auto switchState = [](bool common, bool on) {
        return !common ? Qt::PartiallyChecked : on ? Qt::Checked : Qt::Unchecked;
    };
    ShowThousandsCheckBox->setCheckState(switchState(common.showThousands, cfData.showThousands));
    ShowTrailingZerosCheckBox->setCheckState(switchState(common.showTrailingZeros, cfData.showTrailingZeros));
    updatingControls = false;
}

// ---- Changes that take effect at once

void ColumnFormat::FontChanged(const QFont &font)
{
    // Only the family is taken from the font. Size and style have controls of their own.
    FontFamilyChanged(font.family());
}

void ColumnFormat::FontFamilyChanged(const QString &family)
{
    if (updatingControls)
        return;
    // The value and its common flag are stored before applyNow copies cfData. Marking it common is
    // right because one family now goes to the whole selection.
    cfData.fontFamily = family;
    cfData.common.fontFamily = true;
    applyNow(CFData::FontFamily);
}

void ColumnFormat::FontSizeChanged(int size)
{
    if (updatingControls)
        return;
    cfData.common.pointSize = true;
    cfData.pointSize = size;
    applyNow(CFData::PointSize);
}

void ColumnFormat::FontColorChanged(QColor colour)
{
    // An invalid colour is not a choice and leaves both cfData and the data window as they were.
    if (updatingControls || !colour.isValid())
        return;
    cfData.textColor = colour;
    cfData.common.textColor = true;
    applyNow(CFData::TextColor);
}

void ColumnFormat::BackgroundColorChanged(QColor colour)
{
    if (updatingControls || !colour.isValid())
        return;
    cfData.backgroundColor = colour;
    cfData.common.backgroundColor = true;
    applyNow(CFData::BackgroundColor);
}

void ColumnFormat::setBoldStyleButtonIcon(bool on) { setButtonIcon(BoldStyleButton, on ? BoldOn : BoldOff); }
void ColumnFormat::setUnderlineStyleButtonIcon(bool on)
{
    setButtonIcon(UnderlineStyleButton, on ? UnderlineOn : UnderlineOff);
}
void ColumnFormat::setItalicStyleButtonIcon(bool on) { setButtonIcon(ItalicStyleButton, on ? ItalicOn : ItalicOff); }
void ColumnFormat::setAlignLeftButtonIcon(bool on) { setButtonIcon(AlignLeftButton, on ? LeftOn : LeftOff); }
void ColumnFormat::setAlignCenterButtonIcon(bool on) { setButtonIcon(AlignCenterButton, on ? CentreOn : CentreOff); }
void ColumnFormat::setAlignRightButtonIcon(bool on) { setButtonIcon(AlignRightButton, on ? RightOn : RightOff); }

void ColumnFormat::setAllAlignButtonIconsOff()
{
    setAlignLeftButtonIcon(false);
    setAlignCenterButtonIcon(false);
    setAlignRightButtonIcon(false);
}

void ColumnFormat::setAllAlignButtonIcons()
{
    setAlignLeftButtonIcon(cfData.alignLeft);
    setAlignCenterButtonIcon(cfData.alignCentre);
    setAlignRightButtonIcon(cfData.alignRight);
}

// Changes the picture only and leaves cfData alone, so a press that is not completed has nothing
// to undo. A button that is neither Bold nor Underline is taken as Italic.
void ColumnFormat::stylePressed(QToolButton *button, bool style)
{
    // The picture a click would give.
    if (button == BoldStyleButton)
        setBoldStyleButtonIcon(style);
    else if (button == UnderlineStyleButton)
        setUnderlineStyleButtonIcon(style);
    else
        setItalicStyleButtonIcon(style);
}

// style refers to a field of cfData, so toggling it changes what applyNow copies and sends. It has
// to be toggled first. With bold off, a press shows picture 50, the release goes back to 49, and
// the click sets bold to true, shows 50 and sends it.
void ColumnFormat::styleClicked(QToolButton *button, bool &style, quint32 bit)
{
    style = !style;
    stylePressed(button, style);
    applyNow(bit);
}

void ColumnFormat::BoldStyleButtonPressed() { stylePressed(BoldStyleButton, !cfData.bold); }
void ColumnFormat::BoldStyleButtonReleased() { stylePressed(BoldStyleButton, cfData.bold); }
void ColumnFormat::BoldStyleButtonClicked() { styleClicked(BoldStyleButton, cfData.bold, CFData::Bold); }
void ColumnFormat::UnderlineStyleButtonPressed() { stylePressed(UnderlineStyleButton, !cfData.underline); }
void ColumnFormat::UnderlineStyleButtonReleased() { stylePressed(UnderlineStyleButton, cfData.underline); }
void ColumnFormat::UnderlineStyleButtonClicked()
{
    styleClicked(UnderlineStyleButton, cfData.underline, CFData::Underline);
}
void ColumnFormat::ItalicStyleButtonPressed() { stylePressed(ItalicStyleButton, !cfData.italic); }
void ColumnFormat::ItalicStyleButtonReleased() { stylePressed(ItalicStyleButton, cfData.italic); }
void ColumnFormat::ItalicStyleButtonClicked() { styleClicked(ItalicStyleButton, cfData.italic, CFData::Italic); }

// Previews the alignment as if the click had happened, with one picture on and the other two off.
// The release handlers call setAllAlignButtonIcons, which brings back the pictures that match
// cfData.
void ColumnFormat::alignPressed(QToolButton *button)
{
    setAllAlignButtonIconsOff();
    if (button == AlignLeftButton)
        setAlignLeftButtonIcon(true);
    else if (button == AlignCenterButton)
        setAlignCenterButtonIcon(true);
    else
        setAlignRightButtonIcon(true);
}

void ColumnFormat::alignClicked(Align align)
{
    const bool held = align == Left ? cfData.alignLeft : align == Centre ? cfData.alignCentre : cfData.alignRight;
    if (held)
        return;
    // The three flags are assigned together so that exactly one is true afterwards. Setting only
    // the new one would leave the old alignment on beside it.
    cfData.alignLeft = align == Left;
    cfData.alignCentre = align == Centre;
    cfData.alignRight = align == Right;
    setAllAlignButtonIcons();
    applyNow(CFData::Alignment);
}

void ColumnFormat::AlignLeftButtonPressed() { alignPressed(AlignLeftButton); }
void ColumnFormat::AlignLeftButtonReleased() { setAllAlignButtonIcons(); }
void ColumnFormat::AlignLeftButtonClicked() { alignClicked(Left); }
void ColumnFormat::AlignCenterButtonPressed() { alignPressed(AlignCenterButton); }
void ColumnFormat::AlignCenterButtonReleased() { setAllAlignButtonIcons(); }
void ColumnFormat::AlignCenterButtonClicked() { alignClicked(Centre); }
void ColumnFormat::AlignRightButtonPressed() { alignPressed(AlignRightButton); }
void ColumnFormat::AlignRigntButtonReleased() { setAllAlignButtonIcons(); }
void ColumnFormat::AlignRightButtonClicked() { alignClicked(Right); }

// Bypasses applyNow and changeFlags: the width goes straight to the window through its own call,
// so no width bit is left for Apply to send.
void ColumnFormat::AlignColumnWidthChanged(int width)
{
    if (updatingControls)
        return;
    cfData.common.columnWidth = true;
    cfData.columnWidth = width;
    if (DataWindow *data = frontDataWindow())
        data->setColumnWidth(width);
}

void ColumnFormat::AutoColumnWidthClicked()
{
    DataWindow *data = frontDataWindow();
    if (!data)
        return;
    // Locals carry the width and the shared flag through the call, and the results are stored in
    // cfData afterwards. A reload during the call therefore can't overwrite them.
    int width = cfData.columnWidth;
    bool allSame = true;
    data->autoAdjustColumnWidth(width, allSame, false);
    cfData.columnWidth = width;
    cfData.common.columnWidth = allSame;
    // Shows the new width with updatingControls raised, so the spin box can't send it back through
    // AlignColumnWidthChanged as a fixed width.
    setAllControlValues();
}

// ---- The number group: recorded here, written by Apply

void ColumnFormat::blankAndDisable(QComboBox *combo)
{
    combo->setCurrentIndex(-1);
    combo->setEnabled(false);
}

// Fits the format list, the digits label and the digits list to the number type in cfData. It runs
// both while loading and after the user picks a type. A selection with mixed types still gets the
// number formats if numericType is set; otherwise both combo boxes are blanked and disabled.
void ColumnFormat::setUpFormatAndDigits()
{
    const bool digitsCommon = cfData.common.digits;
    // The earlier state is saved and restored, not simply cleared, because setAllControlValues
    // calls this in the middle of its own update. Called from NumberTypeChanged, it returns to
    // false.
    const bool wasUpdating = updatingControls;
    updatingControls = true;
    bool selectDigits = true;
    if (cfData.common.numberType) {
        switch (cfData.numberType) {
        case CFData::CFFloat:
        case CFData::CFDouble:
            setUpDigitsFormatCombo();
            NumberDigitsCombo->setEnabled(true);
            break;
        case CFData::CFInteger:
        case CFData::CFText:
            NumberDigitsLabel->setText(GetMiscString(MiscStrings::Misc151));
            blankAndDisable(NumberFormatCombo);
            blankAndDisable(NumberDigitsCombo);
            // Keeps the line near the end from selecting a digits value again in a combo box that
            // has just been blanked.
            selectDigits = false;
            break;
        case CFData::CFDate:
            setUpDateFormatCombo();
            NumberDigitsLabel->setText(GetMiscString(MiscStrings::Misc152));
            blankAndDisable(NumberDigitsCombo);
            selectDigits = false;
            break;
        case CFData::CFTime:
            setUpTimeFormatCombo();
            NumberDigitsLabel->setText(GetMiscString(MiscStrings::Misc151));
            NumberDigitsCombo->setEnabled(true);
            break;
        default:
            break;
        }
    } else if (cfData.numericType) {
        setUpDigitsFormatCombo();
        NumberDigitsCombo->setEnabled(true);
    } else {
        NumberDigitsLabel->setText(GetMiscString(MiscStrings::Misc150));
        blankAndDisable(NumberFormatCombo);
        blankAndDisable(NumberDigitsCombo);
        selectDigits = false;
    }
    // The digits value doubles as the item index, so 4 selects the fifth item. If the columns
    // differ in digits, the list stays enabled but empty.
    if (selectDigits)
        NumberDigitsCombo->setCurrentIndex(digitsCommon ? cfData.digits : -1);
    updatingControls = wasUpdating;
}

// Refills the format list from a run of menu strings and selects the stored format. The caller
// must have raised updatingControls, since clearing and adding items changes the current index
// several times.
void ColumnFormat::fillFormatCombo(int firstMenuString, int count, bool common, int value)
{
    NumberFormatCombo->clear();
    NumberFormatCombo->setEnabled(true);
    NumberFormatCombo->setCurrentIndex(-1);
    for (int i = 0; i < count; ++i)
        NumberFormatCombo->addItem(GetMenuString(MenuStrings::MenuStringId(firstMenuString + i)));
    // Needed even for a blank result, because adding the first item may have made it current. A
    // value outside the run gives -1: a stored 5 is valid among the 14 date formats but blank
    // among the 4 time formats.
    NumberFormatCombo->setCurrentIndex(common && value >= 0 && value < count ? value : -1);
}

void ColumnFormat::setUpDigitsFormatCombo()
{
    fillFormatCombo(NumberFormats, NumberFormatCount, cfData.common.numberFormat, cfData.numberFormat);
    setUpDigitsLabel();
}

void ColumnFormat::setUpDateFormatCombo()
{
    fillFormatCombo(DateFormats, DateFormatCount, cfData.common.dateFormat, cfData.dateFormat);
}

void ColumnFormat::setUpTimeFormatCombo()
{
    fillFormatCombo(TimeFormats, TimeFormatCount, cfData.common.timeFormat, cfData.timeFormat);
}

// Misc150 is used when the shared format is fixed or scientific, and Misc151 for the others or
// when the columns differ. It must run again whenever numberFormat changes, as
// NumberDecimalFormatChanged does.
void ColumnFormat::setUpDigitsLabel()
{
    const bool decimals = cfData.common.numberFormat &&
                          (cfData.numberFormat == CFData::CFFixed || cfData.numberFormat == CFData::CFScientific);
    NumberDigitsLabel->setText(GetMiscString(decimals ? MiscStrings::Misc150 : MiscStrings::Misc151));
}

// Records the type for Apply and refits the controls below it. Number, date and time formats have
// separate fields, so choosing Fixed, then Date, then Double again shows Fixed once more.
void ColumnFormat::NumberTypeChanged(int index)
{
    if (updatingControls || index == -1)
        return;
    cfData.changeFlags |= CFData::NumberType;
    cfData.common.numberType = true;
    cfData.numberType = index;
    setUpFormatAndDigits();
}

// One combo box serves three kinds of format, so the current number type decides which field the
// index belongs to. Integer and Text have no formats, and their combo box is disabled.
void ColumnFormat::NumberFormatChanged(int index)
{
    if (updatingControls || index == -1)
        return;
    switch (cfData.numberType) {
    case CFData::CFFloat:
    case CFData::CFDouble:
        NumberDecimalFormatChanged(index);
        break;
    case CFData::CFDate:
        NumberDateFormatChanged(index);
        break;
    case CFData::CFTime:
        NumberTimeFormatChanged(index);
        break;
    default:
        break;
    }
}

// Stores a chosen index, marks it common and sets its bit, but sends nothing to the data window.
// It returns false when the signal came from loading or from a cleared list, so that callers can
// skip follow-up work.
bool ColumnFormat::recordChoice(int index, int &field, bool &common, quint32 bit)
{
    if (updatingControls || index == -1)
        return false;
    field = index;
    common = true;
    cfData.changeFlags |= bit;
    return true;
}

void ColumnFormat::NumberDecimalFormatChanged(int index)
{
    if (recordChoice(index, cfData.numberFormat, cfData.common.numberFormat, CFData::NumberFormatBit))
        setUpDigitsLabel();
}

void ColumnFormat::NumberDateFormatChanged(int index)
{
    recordChoice(index, cfData.dateFormat, cfData.common.dateFormat, CFData::DateFormat);
}

void ColumnFormat::NumberTimeFormatChanged(int index)
{
    recordChoice(index, cfData.timeFormat, cfData.common.timeFormat, CFData::TimeFormat);
}

void ColumnFormat::NumberDigitsChanged(int index)
{
    // The item index is the digits value.
    recordChoice(index, cfData.digits, cfData.common.digits, CFData::Digits);
}

// Records a check box change for Apply. value and common refer to fields of cfData, so writing
// them changes what is sent later.
void ColumnFormat::switchChanged(QCheckBox *box, int state, bool &value, bool &common, quint32 bit)
{
    if (updatingControls)
        return;
    common = true;
    cfData.changeFlags |= bit;
    // A click moves a three-state box from unchecked to partly checked to checked and round again.
    // A click on an unchecked box therefore arrives here as partly checked; raising it to checked
    // emits stateChanged again, and that nested call stores true in value. This outer call has to
    // leave value alone.
    if (state == Qt::PartiallyChecked) {
        // Undecided only as loaded: a click makes it checked.
        box->setCheckState(Qt::Checked);
        return;
    }
    value = state == Qt::Checked;
}

void ColumnFormat::NumberShowThousandsChanged(int state)
{
    switchChanged(ShowThousandsCheckBox, state, cfData.showThousands, cfData.common.showThousands,
                  CFData::ShowThousands);
}

void ColumnFormat::NumberShowTrailingZerosChanged(int state)
{
    switchChanged(ShowTrailingZerosCheckBox, state, cfData.showTrailingZeros, cfData.common.showTrailingZeros,
                  CFData::ShowTrailingZeros);
}

// Sends the waiting number choices to the front data window. Without a window it returns before
// touching the flags, so the choices go on waiting.
void ColumnFormat::NumberFormatApply()
{
    // Tested before NumberGroup is added below, since after that the flags could no longer be zero
    // and Apply would send settings that nobody had changed.
    if (updatingControls || cfData.changeFlags == 0)
        return;
    DataWindow *data = frontDataWindow();
    if (!data)
        return;
    cfData.changeFlags |= CFData::NumberGroup;
    data->applyColumnFormatSettings(cfData);
}
