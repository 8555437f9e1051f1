/*
 * Two tool buttons that open axis menus over a plot. For the options tool, buildPopUpMenu resolves
 * the axis code to live settings, copies them, and fills the menu from the copies. Menu items
 * carry small integers as action data, and the slots look the axis up again, decode those integers
 * and write to the live settings. An accepted change ends in updateAndRebuild. The item order in
 * the menu and the decoding in the slots must therefore stay in step. The swap tool changes no
 * plot settings and just emits signals.
 */
#include "widgets/tools/AxisTools.h"

#include "plot/build/PlotOptionDialogs.h"

#include "resources/MPIcons.h"
#include "resources/MenuStrings.h"
#include "resources/MiscStrings.h"
#include "shell/WindowBase.h"
#include "core/Accessors.h"
#include "core/ValueLists.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"
#include "widgets/tools/AttributeTools.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <initializer_list>
#include <memory>
#include <QAction>
#include <QVector>

namespace
{

// Plot type code with its own rules here: grid kind 1 can show as kind 2, a custom link is refused
// and reversing is disabled.
enum { PolarType = 8 };

// Takes a plain int so that callers can compute ids, as the scale menu does with 286 + code.
QString menuText(int id)
{
    return GetMenuString(MenuStrings::MenuStringId(id));
}

QString miscText(int id)
{
    return GetMiscString(MiscStrings::MiscStringId(id));
}

bool oneOf(int value, std::initializer_list<int> set)
{
    for (int v : set)
        if (v == value)
            return true;
    return false;
}

// The data value is what the slots read back to learn which item was chosen. The menu owns the
// action, and setChecked emits toggled rather than triggered, so setting the initial state runs no
// slot.
QAction *addCheckItem(QMenu *menu, const QString &text, int data, bool checked)
{
    QAction *action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setData(data);
    return action;
}

// Built from two inclusive corners: a face from (0,0) to (50,24) gives (10,3) to (41,21), which is
// 32 by 19. paintFace fills the same area using widths, 50 - 18 = 32 and 24 - 5 = 19, so change
// both together.
QRect iconRect(const QRect &face)
{
    return QRect(QPoint(face.left() + 10, face.top() + 3), QPoint(face.right() - 9, face.bottom() - 3));
}

// The face of both axis tools: the icon on white, centred in its box.
void paintFace(QPainter &painter, const QRect &face, int iconId)
{
    // The pen outlives this call, and the axis name that PlotAxisOptionsTool::paintEvent draws
    // afterwards relies on it.
    painter.setPen(QPen(Qt::black, 1));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(face.left() + 10, face.top() + 3, face.right() - face.left() - 18,
                           face.bottom() - face.top() - 5),
                     Qt::white);
    GetMPIcon(MPIcons::IconId(iconId))
        .paint(&painter, iconRect(face), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

} // namespace

// Corner points are inclusive in QRect, so this face is 51 by 25, the same as sizeHint.
PlotAxisOptionsTool::PlotAxisOptionsTool(Plot *plot, QWidget *parent)
    : QToolButton(parent), m_plot(plot), m_face(QPoint(0, 0), QPoint(50, 24))
{
    setContentsMargins(0, 0, 0, 0);
}

// Second axes count as linked unless the plot type is listed. Type 7, for example, has an
// independent Y2 but a linked X2, while type 19 has neither linked. First axes and -1 give false.
bool PlotAxisOptionsTool::isLinkedAxis(int plotType, int axis)
{
    if (axis == 2)
        return !oneOf(plotType, {7, 19, 22, 23, 29});
    if (axis == 3)
        return !oneOf(plotType, {18, 19});
    return false;
}

// Returns a pointer into the plot's own settings, so writing through it edits the plot. A non-null
// result also proves that m_plot is set, which the slots rely on before calling updateAndRebuild.
Axis *PlotAxisOptionsTool::getCurrentAxis() const
{
    if (!m_plot || m_axis < 0 || m_axis > 3)
        return nullptr;
    return m_plot->getPlotSettings().axisFromCode(m_axis);
}

ALink *PlotAxisOptionsTool::getCurrentLink() const
{
    if (!m_plot || !isLinkedAxis(m_plot->getPlotSettings().plotType, m_axis))
        return nullptr;
    AxisOptions &axes = m_plot->getPlotSettings().axisOptions;
    // isLinkedAxis accepts just 2 and 3, so anything that is not Y2 here is X2.
    return m_axis == 2 ? &axes.y2Link : &axes.x2Link;
}

// The base class runs first so that the button is in its pressed state before the menu opens. The
// local position uses the same widget coordinates as m_face.
void PlotAxisOptionsTool::mousePressEvent(QMouseEvent *event)
{
    QToolButton::mousePressEvent(event);
    if (m_face.contains(event->localPos().toPoint()))
        doPopUpMenu();
}

// Used for major and minor ticks alike; the data values 0 to 4 are decoded in doTicMenu. It reads
// m_axisCopy and dereferences m_plot, so buildPopUpMenu must have filled the copy and checked the
// plot first.
QMenu *PlotAxisOptionsTool::addTicMenu(QMenu *menu, int textId, const ATics &tics)
{
    QMenu *sub = menu->addMenu(menuText(textId));
    const PlotSettings &s = m_plot->getPlotSettings();
    // With the polar circle grid on, a stored gridKind of 1 is shown as item 2: item 1 is then
    // unchecked and disabled, and item 2 is checked.
    const bool circleGrid = s.plotType == PolarType && s.generalOptions.polarCircleGrid == 1;
    QAction *autoItem = addCheckItem(sub, menuText(290), 0, tics.spacingMethod == ATics::Automatic);
    // Automatic spacing is not offered on a logarithmic scale; doScaleMenu likewise moves the
    // ticks to FixedCount when it leaves scale code 0.
    autoItem->setEnabled(!Axis::isScaleLogType(m_axisCopy.scale));
    QAction *grid = addCheckItem(sub, menuText(291), 1, tics.gridKind == 1 && !circleGrid);
    grid->setEnabled(!circleGrid);
    addCheckItem(sub, menuText(292), 2, tics.gridKind == 2 || (circleGrid && tics.gridKind == 1));
    addCheckItem(sub, menuText(293), 3, tics.inside);
    addCheckItem(sub, menuText(294), 4, tics.outside);
    return sub;
}

// Works from snapshots in m_axisCopy and m_linkCopy, while the slots edit the live axis. The three
// flags are cleared first because the tool is reused for different axes and plots. Submenus are
// children of the returned menu and go with it.
QMenu *PlotAxisOptionsTool::buildPopUpMenu()
{
    auto *menu = new QMenu;
    m_linked = m_dateAxis = m_timeAxis = false;
    int dataAxis = -1;
    const int type = m_plot ? m_plot->getPlotSettings().plotType : 0;
    if (Axis *axis = getCurrentAxis()) {
        m_axisCopy = *axis;
        dataAxis = m_axis;
        // A linked axis is asked about its data type through its first axis, so Y2 (2) becomes 1
        // and X2 (3) becomes 0. An unlinked axis keeps its own code.
        if (ALink *link = getCurrentLink()) {
            m_linkCopy = *link;
            m_linked = true;
            dataAxis = m_axis == 2 ? 1 : 0;
        }
    }
    if (m_plot && dataAxis >= 0) {
        int format = 0;
        bool relative = false;
        // A relative type selects the time formats and any other date-time type the date formats,
        // so at most one of the two flags is set.
        if (m_plot->isAxisDataTimeType(dataAxis, format, relative)) {
            if (relative)
                m_timeAxis = true;
            else
                m_dateAxis = true;
        }
    }
    // Without a plot the caller still gets a valid but empty menu; the items below need plot
    // settings.
    if (!m_plot)
        return menu;

    QMenu *scale = menu->addMenu(menuText(279));
    // The scale code serves as data value and as text offset, so codes 0 to 3 use texts 286 to
    // 289.
    for (int code = 0; code <= 3; ++code)
        addCheckItem(scale, menuText(286 + code), code, m_axisCopy.scale == code);
    connect(scale, &QMenu::triggered, this, &PlotAxisOptionsTool::doScaleMenu);

    QAction *reverse = menu->addAction(menuText(280));
    reverse->setCheckable(true);
    reverse->setChecked(m_axisCopy.reversed);
    // Connected to the action rather than the menu because the slot needs the new checked state as
    // a bool.
    connect(reverse, &QAction::triggered, this, &PlotAxisOptionsTool::doReverseAxis);

    QAction *autoScale = menu->addAction(menuText(281));
    autoScale->setCheckable(true);
    autoScale->setChecked(m_axisCopy.limits.isAutoScale());
    connect(autoScale, &QAction::triggered, this, &PlotAxisOptionsTool::doAutoScale);

    QMenu *major = addTicMenu(menu, 282, m_axisCopy.majorTics);
    connect(major, &QMenu::triggered, this, &PlotAxisOptionsTool::doMajorTicMenu);
    QMenu *minor = addTicMenu(menu, 283, m_axisCopy.minorTics);
    connect(minor, &QMenu::triggered, this, &PlotAxisOptionsTool::doMinorTicMenu);

    // Three variants share this submenu, each with its own slot, since the same data value means
    // something different in each.
    QMenu *format = menu->addMenu(menuText(284));
    const LabelFormat &f = m_axisCopy.labelFormat;
    if (m_dateAxis) {
        const QVector<QString> names = getDateFormatList();
        // The list index is itself the stored format number, so the order of the list decides what
        // a saved value means.
        for (int i = 0; i < names.size(); ++i)
            addCheckItem(format, names.at(i), i, f.dateFormat == i);
        connect(format, &QMenu::triggered, this, &PlotAxisOptionsTool::doDateFormatMenu);
    } else if (m_timeAxis) {
        const QVector<QString> names = getTimeFormatList();
        for (int i = 0; i < names.size(); ++i)
            addCheckItem(format, names.at(i), i, f.timeFormat == i);
        connect(format, &QMenu::triggered, this, &PlotAxisOptionsTool::doTimeFormatMenu);
    } else {
        // Items 0 to 3 show notations 2, 1, 0 and 3; doNumFormatMenu holds the same order in its
        // table.
        addCheckItem(format, menuText(295), 0, f.notation == 2);
        addCheckItem(format, menuText(296), 1, f.notation == 1);
        addCheckItem(format, menuText(297), 2, f.notation == 0);
        addCheckItem(format, menuText(298), 3, f.notation == 3);
        addCheckItem(format, menuText(299), 4, f.showTrailingZeros());
        addCheckItem(format, menuText(300), 5, f.showThousnads());
        addCheckItem(format, menuText(301), 6, f.showPrefix());
        addCheckItem(format, menuText(302), 7, f.showSuffix());
        connect(format, &QMenu::triggered, this, &PlotAxisOptionsTool::doNumFormatMenu);
    }

    if (m_linked) {
        QMenu *link = menu->addMenu(menuText(285));
        const int ids[4] = {579, 580, 582, 584};
        QAction *custom = nullptr;
        // After the loop custom points at the last item, data 3, which is the one that may be
        // disabled below.
        for (int i = 0; i < 4; ++i)
            custom = addCheckItem(link, miscText(ids[i]), i, m_linkCopy.type == i);
        const PlotSettings &s = m_plot->getPlotSettings();
        // Polar plots refuse a custom link on either second axis. X2 refuses it for further types
        // as well, with types 5 and 13 refused just while the normal probability scale is on.
        bool noCustom = type == PolarType;
        if (m_axis == 3) {
            noCustom = noCustom || oneOf(type, {4, 9, 10, 12, 14, 15, 22, 23, 24, 25, 26, 27}) ||
                       (oneOf(type, {5, 13}) && s.isNormalProbScale());
        }
        custom->setEnabled(!noCustom);
        connect(link, &QMenu::triggered, this, &PlotAxisOptionsTool::doLinkMenu);
        // A linked axis offers no scale, direction or automatic limits of its own, and its ticks
        // can be edited only when the link is custom.
        scale->setEnabled(false);
        reverse->setEnabled(false);
        autoScale->setEnabled(false);
        if (m_linkCopy.type != ALink::Custom) {
            major->setEnabled(false);
            minor->setEnabled(false);
        }
    }
    // On X, types 3 and 8 lock just the scale, while the others in the first list lock automatic
    // limits too. On Y, types 3, 9 and 15 lock the scale.
    if (m_axis == 0) {
        if (oneOf(type, {3, 4, 5, 8, 9, 10, 12, 13, 14, 15, 22, 23, 24, 25, 26, 27}))
            scale->setEnabled(false);
        if (oneOf(type, {4, 5, 9, 10, 12, 13, 14, 15, 22, 23, 24, 25, 26, 27}))
            autoScale->setEnabled(false);
    } else if (m_axis == 1 && oneOf(type, {3, 9, 15})) {
        scale->setEnabled(false);
    }
    if (type == PolarType)
        reverse->setEnabled(false);
    return menu;
}

// Frees the menu with its submenus and actions once runMenu returns, so no slot may keep its
// QAction pointer.
void PlotAxisOptionsTool::doPopUpMenu()
{
    std::unique_ptr<QMenu> menu(buildPopUpMenu());
    ToolPopup::runMenu(this, menu.get());
}

// Requires a plot, which callers prove with a non-null getCurrentAxis. The flag goes to the
// rebuild as its second argument; doScaleMenu sets it for X and X2, and the other slots leave it
// false.
void PlotAxisOptionsTool::updateAndRebuild(bool firstFlag)
{
    // The axis tools are no undo steps, but the document has changed.
    m_plot->updateMasterPlotSettings();
    m_plot->markPlotChanged(true);
    emit m_plot->rebuildThePlot(0, firstFlag, false, false, 0);
}

void PlotAxisOptionsTool::doScaleMenu(QAction *action)
{
    Axis *axis = getCurrentAxis();
    if (!axis || !action || !action->data().isValid())
        return;
    const int code = action->data().toInt();
    // Picking the current scale again must leave here, otherwise the tick spacing below would be
    // reset.
    if (code == axis->scale)
        return;
    axis->scale = short(code);
    // Scale code 0 returns both tick sets to automatic spacing; codes 1 to 3 give both FixedCount.
    const short spacing = code == 0 ? short(ATics::Automatic) : short(ATics::FixedCount);
    axis->majorTics.spacingMethod = spacing;
    axis->minorTics.spacingMethod = spacing;
    updateAndRebuild(m_axis == 0 || m_axis == 3);
}

void PlotAxisOptionsTool::doMajorTicMenu(QAction *action)
{
    if (Axis *axis = getCurrentAxis())
        doTicMenu(action, axis->majorTics);
}

void PlotAxisOptionsTool::doMinorTicMenu(QAction *action)
{
    if (Axis *axis = getCurrentAxis())
        doTicMenu(action, axis->minorTics);
}

// The tics reference must belong to the live axis, as the two callers ensure, or the rebuild would
// not show the edit. The checked state read here is already the one after the click.
void PlotAxisOptionsTool::doTicMenu(QAction *action, ATics &tics)
{
    if (!getCurrentAxis() || !action || !action->data().isValid())
        return;
    const bool on = action->isChecked();
    switch (action->data().toInt()) {
    case 0:
        // Automatic spacing can be chosen but not switched off from this item, so unchecking it
        // changes nothing and skips the rebuild.
        if (!on)
            return;
        tics.spacingMethod = ATics::Automatic;
        break;
    // One field holds the grid choice, so checking item 2 replaces kind 1, and unchecking either
    // item stores 0. On a polar circle grid with kind 1, item 2 appears checked, so clicking it
    // stores 0.
    case 1: tics.gridKind = on ? short(1) : short(0); break;
    case 2: tics.gridKind = on ? short(2) : short(0); break;
    case 3: tics.inside = on; break;
    case 4: tics.outside = on; break;
    default: return;
    }
    updateAndRebuild();
}

void PlotAxisOptionsTool::doNumFormatMenu(QAction *action)
{
    Axis *axis = getCurrentAxis();
    if (!axis || !action || !action->data().isValid())
        return;
    LabelFormat &f = axis->labelFormat;
    const bool on = action->isChecked();
    // Maps the item number to the stored notation: item 0 stores 2, which the menu then shows as
    // checked. The checked state is ignored for these four, so choosing the active one again keeps
    // it.
    static const short notations[4] = {2, 1, 0, 3};
    const int data = action->data().toInt();
    if (data >= 0 && data <= 3)
        f.notation = notations[data];
    else if (data == 4)
        f.setShowTrailingZeros(on);
    else if (data == 5)
        f.setShowThousnads(on);
    else if (data == 6)
        f.setShowPrefix(on);
    else if (data == 7)
        f.setShowSuffix(on);
    else
        return;
    updateAndRebuild();
}

void PlotAxisOptionsTool::doDateFormatMenu(QAction *action)
{
    Axis *axis = getCurrentAxis();
    if (!axis || !action || !action->data().isValid())
        return;
    axis->labelFormat.dateFormat = short(action->data().toInt());
    updateAndRebuild();
}

void PlotAxisOptionsTool::doTimeFormatMenu(QAction *action)
{
    Axis *axis = getCurrentAxis();
    if (!axis || !action || !action->data().isValid())
        return;
    axis->labelFormat.timeFormat = short(action->data().toInt());
    updateAndRebuild();
}

// Works just for linked axes, because getCurrentLink is null for the others.
void PlotAxisOptionsTool::doLinkMenu(QAction *action)
{
    Axis *axis = getCurrentAxis();
    ALink *link = getCurrentLink();
    if (!axis || !link || !action || !action->data().isValid())
        return;
    const int data = action->data().toInt();
    if (data == ALink::Custom) {
        // Must be tested before the type is overwritten: the label placement is set to 1 on
        // entering the custom type, not when a custom link is merely edited again.
        if (link->type != ALink::Custom)
            axis->labelPlacement = 1;
        link->type = ALink::Custom;
        // The formula of the custom link; the rebuild follows either answer.
        PlotOptionDialogs::Request request;
        request.kind = PlotOptionDialogs::Kind::AxisFormula;
        // The request carries the live link and not m_linkCopy, so it refers to the plot's own
        // data.
        request.link = link;
        request.code = m_axis == 3 ? 1 : 0;
        request.linearAxis = axis->isScaleLinearType();
        request.plot = m_plot;
        request.parent = this;
        PlotOptionDialogs::run(request);
    } else {
        link->type = short(data);
    }
    updateAndRebuild();
}

void PlotAxisOptionsTool::doReverseAxis(bool on)
{
    Axis *axis = getCurrentAxis();
    if (!axis || on == axis->reversed)
        return;
    axis->reversed = on;
    updateAndRebuild();
}

// Acts only when switched on, by clearing both the fixed and the adjusted limits. Unchecking
// returns without a change or a rebuild.
void PlotAxisOptionsTool::doAutoScale(bool on)
{
    Axis *axis = getCurrentAxis();
    if (!axis || !on || axis->limits.isAutoScale())
        return;
    axis->limits.clearFixBoth();
    axis->limits.clearAdjustedBoth();
    updateAndRebuild();
}

// Does not call the base class, so no button frame is drawn. An empty update area, or one outside
// the face, is skipped.
void PlotAxisOptionsTool::paintEvent(QPaintEvent *event)
{
    const QRect r = event->rect();
    if (r.right() < r.left() || r.bottom() < r.top() || !r.intersects(m_face))
        return;
    QPainter painter(this);
    paintFace(painter, m_face, 186);
    static const int names[4] = {666, 669, 671, 668};
    // An axis code outside 0 to 3 leaves the icon without a name and keeps the index inside the
    // table.
    if (m_axis < 0 || m_axis > 3)
        return;
    QFont font = GetApplicationFont();
    font.setPointSize(10);
    font.setWeight(75);
    painter.setFont(font);
    painter.drawText(iconRect(m_face).adjusted(1, 1, -1, -1), Qt::AlignCenter, miscText(names[m_axis]));
}

PlotAxisSwapTool::PlotAxisSwapTool(QWidget *parent) : QToolButton(parent), m_face(QPoint(0, 0), QPoint(50, 24))
{
    setContentsMargins(0, 0, 0, 0);
}

// Stores the state for the next menu without emitting a signal, so the owner can call it in answer
// to one without causing a loop.
void PlotAxisSwapTool::setValues(bool swapXY, bool noAxis)
{
    m_swap = swapXY;
    m_noAxis = noAxis;
}

void PlotAxisSwapTool::mousePressEvent(QMouseEvent *event)
{
    QToolButton::mousePressEvent(event);
    if (m_face.contains(event->localPos().toPoint()))
        doPopUpMenu();
}

// Choosing an item does not change m_swap or m_noAxis. The owner has to call setValues after a
// signal, or the next menu shows the old check marks.
void PlotAxisSwapTool::doPopUpMenu()
{
    std::unique_ptr<QMenu> menu(new QMenu);
    QAction *swap = addCheckItem(menu.get(), menuText(277), 0, m_swap);
    // Signal to signal: the new checked state is passed on as the argument.
    connect(swap, &QAction::triggered, this, &PlotAxisSwapTool::swapXYChanged);
    QAction *none = addCheckItem(menu.get(), menuText(278), 1, m_noAxis);
    connect(none, &QAction::triggered, this, &PlotAxisSwapTool::noAxisChanged);
    ToolPopup::runMenu(this, menu.get());
}

void PlotAxisSwapTool::paintEvent(QPaintEvent *event)
{
    const QRect r = event->rect();
    if (r.right() < r.left() || r.bottom() < r.top() || !r.intersects(m_face))
        return;
    QPainter painter(this);
    paintFace(painter, m_face, 185);
}
