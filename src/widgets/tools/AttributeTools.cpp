/*
 * Implements small tool buttons that show a plot's colours, patterns, line style, markers and
 * interior switches, and change them through popups. A press is turned into an area number by
 * hitArea, openArea starts the matching popup, and ToolPopup runs it until it closes. A choice
 * comes back by signal while the popup is still running: the receiving slot stores it, announces
 * it and asks for a repaint. The interior tool differs, as it passes menu toggles on without
 * storing them. Painting uses the same pixel coordinates as hit testing in many places, so a
 * change to one usually needs the other checked.
 */
#include "widgets/tools/AttributeTools.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/ColorIndexes.h"
#include "core/FillPatterns.h"
#include "plot/picture/MarkerSymbols.h"
#include "widgets/controls/ColorPalettePopup.h"
#include "widgets/popups/LinePopups.h"
#include "widgets/popups/MarkerPopups.h"
#include "widgets/popups/PatternPopups.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWidgetAction>

#include <memory>

namespace
{

// Rectangles are (left, top, right, bottom) with right and bottom inside.
QRect box(int left, int top, int right, int bottom)
{
    // QRect takes both corner points as inside, so box(3, 3, 34, 16) is 32 pixels wide and 14
    // high.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A 1-pixel outline over exactly the pixels of the inclusive rectangle.
void outline(QPainter &painter, const QRect &r)
{
    // With a 1-pixel pen drawRect reaches one pixel beyond the rectangle on the right and bottom.
    // Taking one off each makes box(3, 3, 34, 16) end at exactly x = 34 and y = 16.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}

// The update area is usable when it is not inverted.
bool validUpdate(const QPaintEvent *event)
{
    const QRect r = event->rect();
    return r.right() >= r.left() && r.bottom() >= r.top();
}

// Sets a plain black pen and no smoothing, so that the one-pixel lines of a face stay sharp.
void beginFace(QPainter &painter)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// A dithered outline for the "none" pattern.
void ditherOutline(QPainter &painter, const QRect &r)
{
    QPen pen(QBrush(Qt::black, Qt::Dense4Pattern), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    outline(painter, r);
    // Back to the solid pen, because the caller goes on to draw ordinary outlines with the same
    // painter.
    painter.setPen(QPen(Qt::black, 1));
}

QString menuText(int id)
{
    return GetMenuString(MenuStrings::MenuStringId(id));
}

// The face is 51 by 24 pixels, x from 0 to 50 and y from 0 to 23. The popup position is derived
// from its width as well: 50 - 0 + 4 = 54.
const QRect ToolRect = box(0, 0, 50, 23);

} // namespace

QPoint ToolPopup::position(QWidget *tool)
{
    return tool->mapToGlobal(QPoint(ToolRect.right() - ToolRect.left() + 4, 0));
}

// Takes ownership of the action and blocks until the menu closes. Callers must connect the
// action's signals before calling, since the choice arrives during exec, and must not touch the
// action afterwards because it is deleted on return.
void ToolPopup::run(QWidget *tool, QWidgetAction *action)
{
    std::unique_ptr<QWidgetAction> owned(action);
    std::unique_ptr<QMenu> menu(new QMenu);
    menu->addAction(action);
    menu->exec(position(tool));
    // Detached first, so the menu no longer holds the action when the two are destroyed.
    menu->removeAction(action);
}

// Blocks like run, but the menu stays the caller's to delete.
void ToolPopup::runMenu(QWidget *tool, QMenu *menu)
{
    menu->exec(position(tool));
}

AttributeToolButton::AttributeToolButton(QWidget *parent) : QToolButton(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

// The normal button press is handled first. The call then returns only after the popup has closed,
// as openArea runs it to the end; a press outside the areas opens nothing.
void AttributeToolButton::mousePressEvent(QMouseEvent *event)
{
    QToolButton::mousePressEvent(event);
    const int area = hitArea(event->localPos().toPoint());
    if (area >= 0)
        openArea(area);
}

// --- colour tools ---

PlotColorTool::PlotColorTool(const QVector<QColor> &palette, const QString &title1, const QString &title2,
                             QWidget *parent)
    : AttributeToolButton(parent), m_palette(&palette), m_title1(title1), m_title2(title2)
{
}

// Leaves the palette pointer null. A subclass has to call setPalettePointer before colors() is
// used, as that dereferences the pointer; painting simply draws nothing until then.
PlotColorTool::PlotColorTool(QWidget *parent) : AttributeToolButton(parent) {}

void PlotColorTool::initValues(int color1, bool show1, int color2, bool show2)
{
    m_color1 = color1;
    m_showColor1 = show1;
    m_color2 = color2;
    m_showColor2 = show2;
}

void PlotColorTool::setTitles(const QString &title1, QString title2)
{
    m_title1 = title1;
    m_title2 = std::move(title2);
}

// The show flag does not affect the face, which is painted from the colour number either way. It
// decides whether the palette popup starts with this colour or with -1.
void PlotColorTool::setColor1(int value, bool show)
{
    m_color1 = value;
    m_showColor1 = show;
}

void PlotColorTool::setColor2(int value, bool show)
{
    m_color2 = value;
    m_showColor2 = show;
}

int PlotColorTool::hitArea(const QPoint &p) const
{
    if (!ToolRect.contains(p))
        return -1;
    // The squares overlap, and the front one must be tested first to match what is seen: (20, 10)
    // lies in both and gives 0, while (40, 10) lies only in the rear one and gives 1.
    if (box(3, 3, 34, 16).contains(p))
        return 0;
    if (box(16, 7, 47, 20).contains(p))
        return 1;
    return -1;
}

void PlotColorTool::selectColor(int which)
{
    const bool first = which == 0;
    // A colour whose show flag is off is passed as -1, so the popup is not given its number as the
    // current one.
    const int value = first ? (m_showColor1 ? m_color1 : -1) : (m_showColor2 ? m_color2 : -1);
    auto *action = new PlotColorPaletteAction(colors(), value, first ? m_title1 : m_title2, this);
    if (first)
        connect(action, &GridPopupAction::currentValueChanged, this, &PlotColorTool::receiveColor1Changed);
    else
        connect(action, &GridPopupAction::currentValueChanged, this, &PlotColorTool::receiveColor2Changed);
    ToolPopup::run(this, action);
}

// A value of -1 changes nothing. Any other choice also turns the show flag on, and both are stored
// before the signal so that a receiver reading color1() gets the new value.
void PlotColorTool::receiveColor1Changed(int value)
{
    if (value == -1)
        return;
    m_color1 = value;
    m_showColor1 = true;
    emit color1Changed(value);
    update();
}

void PlotColorTool::receiveColor2Changed(int value)
{
    if (value == -1)
        return;
    m_color2 = value;
    m_showColor2 = true;
    emit color2Changed(value);
    update();
}

void PlotColorTool::paintEvent(QPaintEvent *event)
{
    if (!validUpdate(event) || !m_palette)
        return;
    QPainter painter(this);
    beginFace(painter);
    const QRect second = box(16, 7, 47, 20);
    const QRect first = box(3, 3, 34, 16);
    // The rear square is painted first so that colour 1 covers the overlap. Each square is skipped
    // when the update area does not touch it.
    if (second.intersects(event->rect())) {
        painter.fillRect(second, getColor(colors(), m_color2, MP::WhiteColor));
        outline(painter, second);
    }
    if (first.intersects(event->rect())) {
        painter.fillRect(first, getColor(colors(), m_color1, MP::BlackColor));
        outline(painter, first);
    }
}

// The pointer is set here because the member palette does not exist yet while the base constructor
// runs. Without an application object the palette stays empty.
PlotColorTool2::PlotColorTool2(QWidget *parent) : PlotColorTool(parent)
{
    if (MPApplication *app = MPApplication::instance())
        m_ownPalette = app->getDefaultColors();
    setPalettePointer(&m_ownPalette);
}

void PlotColorTool2::setColorPalette(const QVector<QColor> &palette)
{
    // A vector that already shares its data with the own copy has the same colours, so there is
    // nothing to assign. The base keeps pointing at the member, whose address does not change, so
    // a new palette needs no new pointer.
    if (palette.isSharedWith(m_ownPalette))
        return;
    m_ownPalette = palette;
}

// --- pattern tool ---

PlotPatternTool::PlotPatternTool(QWidget *parent) : AttributeToolButton(parent) {}

void PlotPatternTool::setValues(int pattern1, int pattern2)
{
    m_pattern1 = pattern1;
    m_pattern2 = pattern2;
}

void PlotPatternTool::setTitles(const QString &title1, QString title2)
{
    m_title1 = title1;
    m_title2 = std::move(title2);
}

// The inner box is cut out of the outer one: (20, 12) gives 1 for the second pattern, (5, 5) gives
// 0 for the first, and (1, 1) gives -1.
int PlotPatternTool::hitArea(const QPoint &p) const
{
    if (!box(3, 3, 49, 23).contains(p))
        return -1;
    return box(8, 10, 45, 18).contains(p) ? 1 : 0;
}

// Pattern 1 or 2 is chosen by the area number, and the popup starts at the current value. The two
// receivers are kept apart so that each stores and announces its own pattern.
void PlotPatternTool::selectPattern(int which)
{
    const bool first = which == 0;
    auto *action = new PlotPatternWidgetAction(first ? m_pattern1 : m_pattern2, first ? m_title1 : m_title2, this);
    if (first)
        connect(action, &GridPopupAction::currentValueChanged, this, &PlotPatternTool::receivePattern1);
    else
        connect(action, &GridPopupAction::currentValueChanged, this, &PlotPatternTool::receivePattern2);
    ToolPopup::run(this, action);
}

void PlotPatternTool::receivePattern1(int value)
{
    if (value == -1)
        return;
    m_pattern1 = value;
    emit pattern1Changed(value);
    update();
}

void PlotPatternTool::receivePattern2(int value)
{
    if (value == -1)
        return;
    m_pattern2 = value;
    emit pattern2Changed(value);
    update();
}

// Works from the outside in. The first pattern fills the whole frame, then the white inner box
// covers its middle and leaves a band 3 pixels wide; the second pattern is shown in a smaller
// sample inside that box.
void PlotPatternTool::paintEvent(QPaintEvent *event)
{
    const QRect outer = box(3, 3, 47, 20);
    if (!validUpdate(event) || !outer.intersects(event->rect()))
        return;
    QPainter painter(this);
    beginFace(painter);
    painter.fillRect(outer, Qt::white);
    // Pattern 0 is not filled at all: the area stays white and gets a dithered outline in place of
    // a solid one.
    if (m_pattern1 != 0) {
        painter.fillRect(outer, getFillPattern(m_pattern1, Qt::black, Qt::white, 72, outer));
        outline(painter, outer);
    } else {
        ditherOutline(painter, outer);
    }
    const QRect inner = box(6, 6, 44, 17);
    painter.fillRect(inner, Qt::white);
    outline(painter, inner);
    // Two pixels in from the inner box on each side, which gives x from 8 to 42 and y from 8 to
    // 15.
    const QRect sample = inner.adjusted(2, 2, -2, -2);
    if (m_pattern2 != 0) {
        painter.fillRect(sample, getFillPattern(m_pattern2, Qt::black, Qt::white, 72, sample));
        outline(painter, sample);
    } else {
        ditherOutline(painter, sample);
    }
}

// --- interior tool ---

PlotInteriorTool::PlotInteriorTool(QWidget *parent) : AttributeToolButton(parent) {}

// Also makes the frame switch available. To hide that switch, setShowFrame with available false
// has to come after this call, not before it.
void PlotInteriorTool::setValues(bool interior, bool background, bool frame)
{
    m_showInterior = interior;
    m_showBackground = background;
    m_showFrame = frame;
    m_frameAvailable = true;
}

void PlotInteriorTool::setShowFrame(bool frame, bool available)
{
    m_showFrame = frame;
    m_frameAvailable = available;
}

int PlotInteriorTool::hitArea(const QPoint &p) const
{
    return box(0, 0, 50, 24).contains(p) ? 0 : -1;
}

// Builds the menu afresh from the stored states. A toggle sends the new check state straight out
// as a signal and leaves the stored state alone, so the owner must set it back through the
// setters, or the next menu shows the old tick.
void PlotInteriorTool::doPopUpMenu()
{
    std::unique_ptr<QMenu> menu(new QMenu);
    QAction *interior = menu->addAction(menuText(274));
    interior->setCheckable(true);
    interior->setChecked(m_showInterior);
    connect(interior, &QAction::triggered, this, &PlotInteriorTool::showInteriorChanged);
    QAction *background = menu->addAction(menuText(275));
    background->setCheckable(true);
    background->setChecked(m_showBackground);
    connect(background, &QAction::triggered, this, &PlotInteriorTool::showBackgroundChanged);
    // When the frame switch is not available its entry is left out, not greyed.
    if (m_frameAvailable) {
        QAction *frame = menu->addAction(menuText(276));
        frame->setCheckable(true);
        frame->setChecked(m_showFrame);
        connect(frame, &QAction::triggered, this, &PlotInteriorTool::showFrameChanged);
    }
    ToolPopup::runMenu(this, menu.get());
}

void PlotInteriorTool::paintEvent(QPaintEvent *event)
{
    if (!validUpdate(event) || !box(0, 0, 50, 24).intersects(event->rect()))
        return;
    QPainter painter(this);
    beginFace(painter);
    // Given as position and size, this is the same area as the icon's box below: 10 + 32 - 1 = 41
    // and 3 + 19 - 1 = 21.
    painter.fillRect(QRect(10, 3, 32, 19), Qt::white);
    GetMPIcon(MPIcons::IconId(184)).paint(&painter, box(10, 3, 41, 21), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

// --- line style tool ---

PlotLineStyleTool::PlotLineStyleTool(QWidget *parent) : AttributeToolButton(parent), m_noneText(menuText(265)) {}

void PlotLineStyleTool::setValues(int style, int width)
{
    m_lineStyle = style;
    m_lineWidth = width;
}

void PlotLineStyleTool::setTitles(const QString &styleTitle, QString widthTitle)
{
    m_title1 = styleTitle;
    m_title2 = std::move(widthTitle);
}

// The narrow box on the right gives 1 for the width and the sample gives 0 for the style. The
// column x = 40 between them belongs to neither and gives -1.
int PlotLineStyleTool::hitArea(const QPoint &p) const
{
    if (!ToolRect.contains(p))
        return -1;
    if (box(41, 4, 49, 19).contains(p))
        return 1;
    if (box(2, 4, 39, 19).contains(p))
        return 0;
    return -1;
}

void PlotLineStyleTool::selectLine(int which)
{
    GridPopupAction *action;
    if (which == 0) {
        action = new PlotLineStyleWidgetAction(m_lineStyle, m_title1, this);
        connect(action, &GridPopupAction::currentValueChanged, this, &PlotLineStyleTool::receiveLineStyle);
    } else {
        // The option only selects which width popup opens; both report through the same signal and
        // slot, so the rest of the path is shared.
        if (m_variableOption)
            action = new PlotLineWidthWidget2Action(m_lineWidth, m_title2, this);
        else
            action = new PlotLineWidthWidgetAction(m_lineWidth, m_title2, this);
        connect(action, &GridPopupAction::currentValueChanged, this, &PlotLineStyleTool::receiveLineWidth);
    }
    ToolPopup::run(this, action);
}

// As in the other receivers, -1 leaves the style as it was and sends no signal.
void PlotLineStyleTool::receiveLineStyle(int value)
{
    if (value == -1)
        return;
    m_lineStyle = value;
    emit lineStyleChanged(value);
    update();
}

void PlotLineStyleTool::receiveLineWidth(int value)
{
    if (value == -1)
        return;
    m_lineWidth = value;
    emit lineWidthChanged(value);
    update();
}

void PlotLineStyleTool::paintEvent(QPaintEvent *event)
{
    if (!validUpdate(event) || !ToolRect.intersects(event->rect()))
        return;
    QPainter painter(this);
    beginFace(painter);
    QFont font = GetApplicationFont();
    font.setPointSize(10);
    painter.setFont(font);
    const QRect styleRect = box(2, 4, 39, 19);
    const QRect widthRect = box(40, 4, 49, 19);
    painter.fillRect(styleRect.united(widthRect), Qt::white);
    outline(painter, styleRect);
    outline(painter, widthRect);
    // Two small arrow heads, up and down, centred on the width box.
    const int cx = widthRect.right() - 4;
    // With t = 4, b = 19 and cx = 45, the upper head is 1, 3 and 5 pixels wide on rows 7, 8 and 9,
    // and the lower one 5, 3 and 1 on rows 15, 16 and 17.
    const int t = widthRect.top(), b = widthRect.bottom();
    painter.drawPoint(cx, t + 3);
    painter.drawLine(cx - 1, t + 4, cx + 1, t + 4);
    painter.drawLine(cx - 2, t + 5, cx + 2, t + 5);
    painter.drawLine(cx - 2, b - 4, cx + 2, b - 4);
    painter.drawLine(cx - 1, b - 3, cx + 1, b - 3);
    painter.drawPoint(cx, b - 2);
    // With either value at -1 there is no single line to show, so the sample stays blank while the
    // boxes and arrow heads remain.
    if (m_lineStyle == -1 || m_lineWidth == -1)
        return;
    // Style 8 is shown as a word, not as a line.
    if (m_lineStyle == 8) {
        painter.drawText(styleRect, Qt::AlignCenter, m_noneText);
        return;
    }
    // The middle of the box: 4 + (19 - 4 + 1) / 2 = 12. The sample line runs at that height from x
    // = 5 to x = 37.
    const int y = styleRect.top() + (styleRect.bottom() - styleRect.top() + 1) / 2;
    const QRectF frame(styleRect.left() + 4, styleRect.top() + 4, styleRect.right() - styleRect.left() - 8,
                       styleRect.bottom() - styleRect.top() - 8);
    drawLineSample(painter, m_lineStyle, m_lineWidth, QPointF(styleRect.left() + 3, y),
                   QPointF(styleRect.right() - 2, y), frame);
    painter.setPen(QPen(Qt::black, 1));
}

// --- marker and fill tool ---

PlotVarMarkerFillTool::PlotVarMarkerFillTool(QWidget *parent) : AttributeToolButton(parent), m_title2(menuText(260))
{
}

void PlotVarMarkerFillTool::setValues(int marker, int size, int count, int pattern)
{
    m_marker = marker;
    m_markerSize = size;
    m_markerCount = count;
    m_fillPattern = pattern;
}

// The two boxes do not overlap, so the order of the tests does not matter. The gap from x = 22 to
// 27 gives -1.
int PlotVarMarkerFillTool::hitArea(const QPoint &p) const
{
    if (box(28, 3, 46, 19).contains(p))
        return 1;
    if (box(3, 3, 21, 19).contains(p))
        return 0;
    return -1;
}

void PlotVarMarkerFillTool::doPopup(int which)
{
    if (which == 1) {
        auto *action = new VarPatternWidgetAction(m_fillPattern, m_title2, this);
        connect(action, &GridPopupAction::currentValueChanged, this, &PlotVarMarkerFillTool::receivePattern);
        ToolPopup::run(this, action);
        return;
    }
    // The marker popup works with grid positions, not marker numbers, so the current marker is
    // converted on the way in and receiveMarker converts the choice back. One popup reports
    // marker, size and count through three separate signals.
    auto *action = new PlotVarMarkerWidgetAction(getMarkerToPosition(m_marker), m_markerSize, m_markerCount, this);
    connect(action, &PlotVarMarkerWidgetAction::markerValueChanged, this, &PlotVarMarkerFillTool::receiveMarker);
    connect(action, &PlotVarMarkerWidgetAction::markerSizeChanged, this,
            &PlotVarMarkerFillTool::receiveMarkerSize);
    connect(action, &PlotVarMarkerWidgetAction::markerNumChanged, this, &PlotVarMarkerFillTool::receiveMarkerNum);
    ToolPopup::run(this, action);
}

// The argument is a position in the popup; what is stored and announced is the marker number it
// stands for. The test for -1 comes before the conversion, so that value is never looked up.
void PlotVarMarkerFillTool::receiveMarker(int position)
{
    if (position == -1)
        return;
    m_marker = getPositionToMarker(position);
    emit markerChanged(m_marker);
    update();
}

// Unlike the marker and the pattern, the size is stored and announced as it arrives, with no value
// singled out as no choice. The count below is treated the same way.
void PlotVarMarkerFillTool::receiveMarkerSize(int value)
{
    m_markerSize = value;
    emit markerSizeChanged(value);
    update();
}

void PlotVarMarkerFillTool::receiveMarkerNum(int value)
{
    m_markerCount = value;
    emit markerNumChanged(value);
    update();
}

void PlotVarMarkerFillTool::receivePattern(int value)
{
    if (value == -1)
        return;
    m_fillPattern = value;
    emit patternChanged(value);
    update();
}

void PlotVarMarkerFillTool::paintEvent(QPaintEvent *event)
{
    if (!validUpdate(event))
        return;
    QPainter painter(this);
    beginFace(painter);
    const QRect markerRect = box(3, 3, 21, 19);
    const QRect patternRect = box(28, 3, 46, 19);
    painter.fillRect(markerRect, Qt::white);
    // Marker 21 has to be tested first, since it also lies in the range 0 to 59 of the drawn
    // markers. A number outside that range leaves the box white.
    if (m_marker == 21) {
        painter.drawText(markerRect, Qt::AlignCenter, menuText(516));
    } else if (m_marker >= 0 && m_marker <= 59) {
        // Whole-number division gives (3 + 21) / 2 = 12 and (3 + 19) / 2 = 11.
        const QPointF centre((markerRect.left() + markerRect.right()) / 2, (markerRect.top() + markerRect.bottom()) / 2);
        drawPlotMarker(&painter, m_marker, 12, centre, 100, Qt::black, Qt::black, Qt::white, true);
    }
    outline(painter, markerRect);
    painter.fillRect(patternRect, Qt::white);
    outline(painter, patternRect);
    // These two patterns appear as text on the white box. The font is set only here, after the
    // marker box is done, so marker text keeps the painter's own font.
    if (m_fillPattern == 22 || m_fillPattern == 23) {
        QFont font = GetApplicationFont();
        font.setPointSize(isWinOS() ? 10 : 12);
        painter.setFont(font);
        painter.drawText(patternRect, Qt::AlignCenter, menuText(m_fillPattern == 23 ? 263 : 261));
    } else {
        painter.fillRect(patternRect, getVarFillPattern(m_fillPattern, Qt::black, Qt::white, 72, patternRect));
        // The pattern fill covers the whole box including its edge, so the outline drawn earlier
        // has to be drawn again.
        outline(painter, patternRect);
    }
}
