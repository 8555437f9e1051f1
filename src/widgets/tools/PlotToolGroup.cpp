/*
 * Runs a palette of ten buttons that selects the plot's current tool. Codes 0 to 9 each have a
 * button, but code 3 and the concrete object tools 10 to 15 share one, and m_objectTool remembers
 * which of them it stands for. Clicks, popup choices and plot signals meet in makeCurrent, which
 * updates m_currentTool, repaints the icons and emits currentToolChanged. Holding the text, line
 * or object button opens a popup, while align opens one at once. Icons are chosen from
 * m_iconTable, so it must be filled before any are set.
 */
#include "widgets/tools/PlotToolGroup.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/ArrowHead.h"
#include "widgets/controls/ColorPalettePopup.h"
#include "widgets/popups/ToolPopups.h"
#include "widgets/tools/TextAttributeMenu.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace
{

// The group's fixed size follows from this: two columns of 26 plus a one-pixel frame on both sides
// make 54, and five rows of 20 plus 2 make 102.
const QSize ButtonSize(26, 20);

// Icon ids per table row: normal, disabled, selected.
const int IconRows[16][3] = {
    {133, 133, 134}, {145, 145, 146}, {135, 135, 136}, {147, 147, 148}, {137, 137, 138}, {173, 173, 174},
    {139, 140, 141}, {159, 159, 160}, {142, 143, 144}, {175, 176, 177}, {147, 147, 148}, {151, 151, 152},
    {149, 149, 150}, {153, 153, 154}, {155, 155, 156}, {157, 157, 158},
};

QIcon icon(int id)
{
    return GetMPIcon(MPIcons::IconId(id));
}

// Code 3 means whichever object tool was used last; 10 to 15 name a particular one.
bool isObjectTool(int tool)
{
    return tool == 3 || (tool >= 10 && tool <= 15);
}

} // namespace

// The comparison is exact, so a double click made while another mouse button is held too emits
// nothing.
void PlotToolButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    QToolButton::mouseDoubleClickEvent(event);
    if (QApplication::mouseButtons() == Qt::LeftButton)
        emit buttonDblClick();
}

// Draws the label without the button panel, so pressed, current and disabled states are visible
// only through the icon chosen in setToolButtonIcon.
void PlotToolButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_ToolButtonLabel, option);
}

// Builds the fixed-size frame and grid and fills the ten button pointers. The widgets are parented
// to the group or its frame, so Qt frees them with it.
void Ui_PlotToolGroup::setupUi(QWidget *group)
{
    if (group->objectName().isEmpty())
        group->setObjectName(QStringLiteral("PlotToolGroup"));
    group->resize(54, 102);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(group->sizePolicy().hasHeightForWidth());
    group->setSizePolicy(policy);
    group->setMinimumSize(54, 102);
    group->setMaximumSize(54, 102);
    verticalLayout = new QVBoxLayout(group);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    frame = new QFrame(group);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    gridLayout = new QGridLayout(frame);
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // Holds the address of a member pointer, so that the loop below can store the new button in
    // the right member.
    struct Cell {
        PlotToolButton **button;
        const char *name;
        int row, column;
    };
    // The position follows the tool code, which is row * 2 + column: alignTool at row 3, column 1
    // is tool 7.
    const Cell cells[] = {
        {&arrowTool, "arrowTool", 0, 0},
        {&textTool, "textTool", 0, 1},
        {&lineTool, "lineTool", 1, 0},
        {&objectTool, "objectTool", 1, 1},
        {&tableTool, "tableTool", 2, 0},
        {&eraserTool, "eraserTool", 2, 1},
        {&identTool, "identTool", 3, 0},
        {&alignTool, "alignTool", 3, 1},
        {&dataTool, "dataTool", 4, 0},
        {&zoomTool, "zoomTool", 4, 1},
    };
    for (const Cell &cell : cells) {
        auto *button = new PlotToolButton(frame);
        button->setObjectName(QLatin1String(cell.name));
        button->setMinimumSize(ButtonSize);
        button->setMaximumSize(ButtonSize);
        button->setIconSize(ButtonSize);
        gridLayout->addWidget(button, cell.row, cell.column, 1, 1);
        *cell.button = button;
    }
    verticalLayout->addWidget(frame);
    // Has to come after the loop because it dereferences all ten buttons.
    retranslateUi(group);
}

void Ui_PlotToolGroup::retranslateUi(QWidget *group)
{
    group->setWindowTitle(QCoreApplication::translate("PlotToolGroup", "Form"));
    for (QToolButton *button : {arrowTool, textTool, lineTool, objectTool, tableTool, eraserTool, identTool,
                                alignTool, dataTool, zoomTool})
        button->setText(QCoreApplication::translate("PlotToolGroup", "..."));
}

// The order matters: the buttons must exist and the icon table must be filled before setAllIcons,
// which would otherwise find no rows and leave the buttons without icons. A null plot is accepted;
// the arrow style is then 0 and no plot signals are connected.
PlotToolGroup::PlotToolGroup(Plot *plot, QWidget *parent) : QWidget(parent), ui(new Ui_PlotToolGroup), m_plot(plot)
{
    ui->setupUi(this);
    setFocusPolicy(Qt::NoFocus);
    m_arrowStyle = plot ? plot->getLineToolArrowStyle() : 0;
    for (const auto &row : IconRows)
        m_iconTable.append({row[0], row[1], row[2]});
    setAllIcons();
    for (int tool = 0; tool <= 9; ++tool)
        enableTool(tool, true);

    // One row per button with the slots for its three signals, which keeps the wiring in a single
    // loop.
    struct Slots {
        PlotToolButton *button;
        void (PlotToolGroup::*pressed)();
        void (PlotToolGroup::*released)();
        void (PlotToolGroup::*clicked)();
    };
    const Slots table[] = {
        {ui->arrowTool, &PlotToolGroup::arrowPressed, &PlotToolGroup::arrowReleased, &PlotToolGroup::arrowClicked},
        {ui->textTool, &PlotToolGroup::textPressed, &PlotToolGroup::textReleased, &PlotToolGroup::textClicked},
        {ui->lineTool, &PlotToolGroup::linePressed, &PlotToolGroup::lineReleased, &PlotToolGroup::lineClicked},
        {ui->objectTool, &PlotToolGroup::objectPressed, &PlotToolGroup::objectReleased,
         &PlotToolGroup::objectClicked},
        {ui->tableTool, &PlotToolGroup::tablePressed, &PlotToolGroup::tableReleased, &PlotToolGroup::tableClicked},
        {ui->eraserTool, &PlotToolGroup::eraserPressed, &PlotToolGroup::eraserReleased,
         &PlotToolGroup::eraserClicked},
        {ui->identTool, &PlotToolGroup::identPressed, &PlotToolGroup::identReleased, &PlotToolGroup::identClicked},
        {ui->alignTool, &PlotToolGroup::alignPressed, &PlotToolGroup::alignReleased, nullptr},
        {ui->dataTool, &PlotToolGroup::dataPressed, &PlotToolGroup::dataReleased, &PlotToolGroup::dataClicked},
        {ui->zoomTool, &PlotToolGroup::zoomPressed, &PlotToolGroup::zoomReleased, &PlotToolGroup::zoomClicked},
    };
    for (const Slots &s : table) {
        connect(s.button, &QAbstractButton::pressed, this, s.pressed);
        connect(s.button, &QAbstractButton::released, this, s.released);
        // The align button has no clicked slot because it never becomes the current tool by a
        // click; its popup emits alignToolSelected instead.
        if (s.clicked)
            connect(s.button, &QAbstractButton::clicked, this, s.clicked);
    }
    connect(ui->arrowTool, &PlotToolButton::buttonDblClick, this, &PlotToolGroup::arrowDblClicked);
    connect(ui->dataTool, &PlotToolButton::buttonDblClick, this, &PlotToolGroup::dataDblClicked);
    connect(ui->zoomTool, &PlotToolButton::buttonDblClick, this, &PlotToolGroup::zoomDblClicked);
    if (plot) {
        // The way back from the plot: it can switch tools or enable them itself, and the palette
        // follows.
        connect(plot, &Plot::changeCurrentTool, this, &PlotToolGroup::receiveToolChange);
        connect(plot, &Plot::changeObjectTool, this, &PlotToolGroup::receiveObjectToolChange);
        connect(plot, &Plot::setPlotToolEnableState, this, &PlotToolGroup::receiveToolEnableState);
    }
}

PlotToolGroup::~PlotToolGroup()
{
    // Frees just the struct of pointers; the buttons are child widgets and are deleted by Qt.
    delete ui;
}

// Gives the shared object button for 3 and 10 to 15, and null for codes without a button, which
// callers must check.
QToolButton *PlotToolGroup::toolButton(int tool) const
{
    switch (tool) {
    case 0: return ui->arrowTool;
    case 1: return ui->textTool;
    case 2: return ui->lineTool;
    case 4: return ui->tableTool;
    case 5: return ui->eraserTool;
    case 6: return ui->identTool;
    case 7: return ui->alignTool;
    case 8: return ui->dataTool;
    case 9: return ui->zoomTool;
    default: return isObjectTool(tool) ? ui->objectTool : nullptr;
    }
}

// The row is the tool code, with object tools using rows 10 to 15. A disabled button takes the
// second id. Otherwise pressing swaps the normal and selected icons: the arrow rests at 134 when
// current and shows 133 while pressed, and the reverse when it is not current.
void PlotToolGroup::setToolButtonIcon(QToolButton *button, int row, bool pressed)
{
    // Also covers an icon table that has no such row, in which case the button keeps the icon it
    // has.
    if (!button || row < 0 || row >= m_iconTable.size())
        return;
    const auto &ids = m_iconTable.at(row);
    int id;
    if (!button->isEnabled())
        id = ids[1];
    else if (row == m_currentTool)
        id = pressed ? ids[0] : ids[2];
    else
        id = pressed ? ids[2] : ids[0];
    button->setIcon(icon(id));
    button->setIconSize(ButtonSize);
}

void PlotToolGroup::setToolIcon(int tool, bool pressed)
{
    // Whatever object code is passed, the shared button shows the row of m_objectTool. Callers
    // that change the object tool must therefore set that member first.
    if (isObjectTool(tool))
        setToolButtonIcon(ui->objectTool, m_objectTool, pressed);
    else if (QToolButton *button = toolButton(tool))
        setToolButtonIcon(button, tool, pressed);
}

void PlotToolGroup::setAllIcons()
{
    for (int tool = 0; tool <= 9; ++tool)
        setToolIcon(tool, false);
}

// Emits currentToolChanged even when the tool is already current, so a listener sees repeated
// clicks too.
void PlotToolGroup::makeCurrent(int tool)
{
    const int old = m_currentTool;
    // Set before the icons are painted, because setToolButtonIcon compares against it to tell the
    // old tool from the new.
    m_currentTool = tool;
    if (old != tool)
        setToolIcon(old, false);
    setToolIcon(tool, false);
    emit currentToolChanged(tool);
}

// Takes the code as it is, without checking that the tool is enabled; receiveToolChange makes that
// check for requests from the plot.
void PlotToolGroup::setCurrentTool(int tool)
{
    makeCurrent(tool);
}

void PlotToolGroup::setObjectTool(int tool)
{
    m_objectTool = tool;
    makeCurrent(tool);
}

// Codes 3 and 10 to 15 all switch the one object button.
void PlotToolGroup::enableTool(int tool, bool on)
{
    QToolButton *button = toolButton(tool);
    if (!button || tool < 0 || tool > 15)
        return;
    button->setEnabled(on);
    // When one of tools 6 to 9 is disabled while current, the arrow takes over. For zoom (9),
    // m_currentTool becomes 0, the zoom button gets its disabled icon 176, the arrow gets 134, and
    // listeners are told 0. Other tools stay current when disabled.
    if (!on && tool >= 6 && tool <= 9 && m_currentTool == tool) {
        m_currentTool = 0;
        setToolIcon(tool, false);
        setToolIcon(0, false);
        emit currentToolChanged(0);
    }
}

// A code outside 0 to 15 counts as disabled. Object codes report the state of their shared button.
bool PlotToolGroup::isToolEnabled(int tool) const
{
    QToolButton *button = (tool >= 0 && tool <= 15) ? toolButton(tool) : nullptr;
    return button && button->isEnabled();
}

// Starts from the button's top right pixel in screen coordinates. With a width of 26 and dx 2 the
// popup begins at x = 27, one pixel clear of the button; a negative dy raises it.
QPoint PlotToolGroup::popupPosition(QToolButton *button, int dx, int dy) const
{
    return button->mapToGlobal(QPoint(button->width() - 1, 0)) + QPoint(dx, dy);
}

// --- buttons ---

void PlotToolGroup::arrowPressed() { setToolIcon(0, true); }
void PlotToolGroup::arrowReleased() { setToolIcon(0, false); }
// Qt emits released before clicked, so the icon is first restored for the old state and then
// repainted here as current.
void PlotToolGroup::arrowClicked() { makeCurrent(0); }
void PlotToolGroup::arrowDblClicked() { emit arrowToolDoubleClicked(); }

// Starts a hold timer that is not cancelled on release; isTextStillDown checks the button when it
// fires, so a short press remains a plain click. With this as context, the timer does nothing once
// the group is gone.
void PlotToolGroup::textPressed()
{
    setToolIcon(1, true);
    QTimer::singleShot(HoldMilliseconds, this, &PlotToolGroup::isTextStillDown);
}
void PlotToolGroup::textReleased() { setToolIcon(1, false); }
void PlotToolGroup::textClicked() { makeCurrent(1); }

void PlotToolGroup::linePressed()
{
    setToolIcon(2, true);
    // Despite the name, the slot concerns the line button: holding it offers arrow heads for
    // lines, not the arrow tool.
    QTimer::singleShot(HoldMilliseconds, this, &PlotToolGroup::isArrowStillDown);
}
void PlotToolGroup::lineReleased() { setToolIcon(2, false); }
void PlotToolGroup::lineClicked() { makeCurrent(2); }

void PlotToolGroup::objectPressed()
{
    // Passes the remembered object tool instead of 3, so that the table row and the comparison
    // with m_currentTool agree.
    setToolIcon(m_objectTool, true);
    QTimer::singleShot(HoldMilliseconds, this, &PlotToolGroup::isObjectStillDown);
}
void PlotToolGroup::objectReleased() { setToolIcon(m_objectTool, false); }
void PlotToolGroup::objectClicked() { makeCurrent(m_objectTool); }

void PlotToolGroup::tablePressed() { setToolIcon(4, true); }
void PlotToolGroup::tableReleased() { setToolIcon(4, false); }
void PlotToolGroup::tableClicked() { makeCurrent(4); }

void PlotToolGroup::eraserPressed() { setToolIcon(5, true); }
void PlotToolGroup::eraserReleased() { setToolIcon(5, false); }
void PlotToolGroup::eraserClicked() { makeCurrent(5); }

void PlotToolGroup::identPressed() { setToolIcon(6, true); }
void PlotToolGroup::identReleased() { setToolIcon(6, false); }
void PlotToolGroup::identClicked() { makeCurrent(6); }

// Opens the popup without a hold time. Qt marks the button as down before it emits pressed, so the
// check in isAlignStillDown succeeds here.
void PlotToolGroup::alignPressed()
{
    setToolIcon(7, true);
    isAlignStillDown();
}
void PlotToolGroup::alignReleased() { setToolIcon(7, false); }

void PlotToolGroup::dataPressed() { setToolIcon(8, true); }
void PlotToolGroup::dataReleased() { setToolIcon(8, false); }
void PlotToolGroup::dataClicked() { makeCurrent(8); }
// The first click of the pair has already made the tool current, so the double click is just
// passed on.
void PlotToolGroup::dataDblClicked() { emit dataToolDoubleClicked(); }

void PlotToolGroup::zoomPressed() { setToolIcon(9, true); }
void PlotToolGroup::zoomReleased() { setToolIcon(9, false); }
void PlotToolGroup::zoomClicked() { makeCurrent(9); }
void PlotToolGroup::zoomDblClicked() { emit zoomToolDoubleClicked(); }

// --- popups ---

void PlotToolGroup::isObjectStillDown()
{
    // The hold time has passed; if the button was released meanwhile, it was an ordinary click and
    // no popup opens.
    if (!ui->objectTool->isDown())
        return;
    // The icon is put back before exec, which blocks until the menu closes.
    setToolIcon(m_objectTool, false);
    auto *action = new ObjectWidgetAction(-1, QString(), this);
    connect(action, &GridPopupAction::currentValueChanged, this, &PlotToolGroup::receiveObjectSelection);
    std::unique_ptr<QMenu> menu(new QMenu);
    menu->addAction(action);
    // The choice arrives in receiveObjectSelection while this call is still running.
    menu->exec(popupPosition(ui->objectTool, 2, -5));
    // Adding an action does not hand it to the menu, so it is deleted separately, after the menu
    // that refers to it.
    menu.reset();
    delete action;
}

void PlotToolGroup::receiveObjectSelection(int value)
{
    // Accepts the six cells 0 to 5, which become tools 10 to 15; cell 2, for example, gives tool
    // 12. Anything else, such as -1, leaves the tool unchanged.
    if (value < 0 || value > 5)
        return;
    m_objectTool = 10 + value;
    makeCurrent(m_objectTool);
}

void PlotToolGroup::isAlignStillDown()
{
    if (!ui->alignTool->isDown())
        return;
    setToolIcon(7, false);
    auto *action = new AlignWidgetAction(-1, GetMenuString(MenuStrings::MenuStringId(255)), this);
    connect(action, &GridPopupAction::currentValueChanged, this, &PlotToolGroup::receiveAlignSelection);
    std::unique_ptr<QMenu> menu(new QMenu);
    menu->addAction(action);
    menu->exec(popupPosition(ui->alignTool, 2, -19));
    menu.reset();
    delete action;
}

void PlotToolGroup::receiveAlignSelection(int value)
{
    // Translates the cell position into the code that listeners receive: cell 1 emits 2 and cell 5
    // emits 1. The value -1 emits nothing, and other values outside the table emit 0.
    static const int codes[6] = {0, 2, 5, 4, 3, 1};
    if (value == -1)
        return;
    emit alignToolSelected(value >= 0 && value < 6 ? codes[value] : 0);
}

void PlotToolGroup::isArrowStillDown()
{
    if (!ui->lineTool->isDown())
        return;
    setToolIcon(2, false);
    // One head per style, with the index equal to the style number, so the value chosen in the
    // popup can be used directly as a style.
    QVector<ArrowHead> heads(ArrowHead::StyleCount);
    for (int i = 0; i < heads.size(); ++i)
        heads[i].init(short(i));
    auto *action = new ArrowWidgetAction(heads, m_arrowStyle, true, QString(), this);
    connect(action, &GridPopupAction::currentValueChanged, this, &PlotToolGroup::receiveArrowSelected);
    std::unique_ptr<QMenu> menu(new QMenu);
    menu->addAction(action);
    menu->exec(popupPosition(ui->lineTool, 2, -3));
    menu.reset();
    delete action;
}

void PlotToolGroup::receiveArrowSelected(int value)
{
    if (value == -1)
        return;
    // Value 11 is reported but not remembered: with style 3 stored, choosing 11 emits 11 and the
    // next popup still starts from 3.
    if (value != 11)
        m_arrowStyle = value;
    emit arrowToolSelected(value);
}

void PlotToolGroup::isTextStillDown()
{
    // This popup works on the plot's selected text, so unlike the others it needs a plot as well
    // as a held button.
    if (!ui->textTool->isDown() || !m_plot)
        return;
    LAttributes attributes = m_plot->getSelectionTextAttributes();
    QStringList fonts;
    // Without an application object the font list stays empty and the menu is still built.
    if (MPApplication *app = MPApplication::instance())
        fonts = app->getRecentFonts();
    std::sort(fonts.begin(), fonts.end());
    auto *palette = new PlotColorPaletteAction(m_plot->getColorTable(), -1,
                                               GetMenuString(MenuStrings::MenuStringId(254)), nullptr);
    // Declared before the menu, so it outlives it on the stack and can still be asked about
    // changes after exec returns.
    PlotTextMenuAction popup(attributes, fonts, m_plot->isTextColorLocked(), false, parentWidget());
    std::unique_ptr<QMenu> menu(buildTextAttributeMenu(m_plot->getPlotSettings(), palette, popup));
    menu->updateGeometry();
    setToolIcon(1, false);
    menu->exec(popupPosition(ui->textTool, 2, -3));
    // The selection is touched only if something was changed, and the plot is told which attribute
    // it was.
    if (popup.isModified())
        m_plot->applyTextAttributesToSelection(popup.modifiedAttribute(), attributes);
    // The menu goes before the palette, which has no parent and so has to be deleted by hand.
    menu.reset();
    delete palette;
}

// --- canvas ---

void PlotToolGroup::receiveToolChange(int value)
{
    // A general request for the object tool is turned into the concrete one last used, since
    // m_currentTool must hold 10 to 15 for the icon to show as selected. Requests for disabled
    // tools are ignored.
    if (value == 3) {
        if (!ui->objectTool->isEnabled())
            return;
        value = m_objectTool;
    } else if (!isToolEnabled(value)) {
        return;
    }
    makeCurrent(value);
}

void PlotToolGroup::receiveObjectToolChange(int value)
{
    // Rejects the general code 3 as well, because m_objectTool must stay a concrete tool with its
    // own icon row.
    if (value < 10 || value > 15)
        return;
    m_objectTool = value;
    makeCurrent(value);
}

// Goes through enableTool so that disabling the current tool from the plot also triggers the
// fallback to the arrow.
void PlotToolGroup::receiveToolEnableState(int which, bool value)
{
    enableTool(which, value);
}
