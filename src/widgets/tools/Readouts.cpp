/*
 * Provides two floating text panels and the rulers around a plot. The panels are built from the
 * same frame, label and fitting helpers; they start hidden, take their values through slots and
 * resize themselves to their rows. Their setters take a flag that puts off the resize, so that a
 * batch of values costs one layout pass at the end. A ruler keeps only its kind and scroll offset,
 * and on each paint asks the plot for its resolution and size and works out the marks again.
 */
#include "widgets/tools/Readouts.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/NumberText.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotDimensions.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace
{

// Without an application object the unit setting is not asked for, and inches are used.
bool metricUnits()
{
    MPApplication *app = MPApplication::instance();
    return app && IsMetricUnits();
}

// Both readouts: a raised panel in a margin-free layout.
QGridLayout *buildFrame(QWidget *readout, const QMargins &frameMargins)
{
    readout->setWindowTitle(QStringLiteral("Form"));
    readout->setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(readout);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(readout);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto *inner = new QVBoxLayout(frame);
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setContentsMargins(frameMargins);
    // Has no parent until addLayout below. It must be in the frame's layout before addLabel runs,
    // since that is how the labels become children of the frame.
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    inner->addLayout(grid);
    outer->addWidget(frame);
    return grid;
}

// The object name is the key that PlotSizeWidget::label() searches by; a null font leaves the
// inherited one.
QLabel *addLabel(QGridLayout *grid, const char *name, const QString &text, int row, int column,
                 Qt::Alignment alignment, const QFont *font)
{
    auto *label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    if (font)
        label->setFont(*font);
    grid->addWidget(label, row, column);
    return label;
}

// Polish, lay out again and take the size hint, so the panel follows its rows.
void fitToHint(QWidget *w)
{
    w->ensurePolished();
    // Inner layouts first, so that rows just hidden or shown count.
    const QList<QWidget *> inner = w->findChildren<QWidget *>();
    // findChildren lists a parent before its children, so walking backwards settles nested layouts
    // before those that contain them. The widget's own layout follows last, when the hints it adds
    // up are current.
    for (auto it = inner.crbegin(); it != inner.crend(); ++it) {
        if (QLayout *layout = (*it)->layout()) {
            layout->invalidate();
            layout->activate();
        }
    }
    if (w->layout()) {
        w->layout()->invalidate();
        w->layout()->activate();
    }
    w->updateGeometry();
    // resize respects the minimum size, so a PlotSizeWidget never gets smaller than 120 by 80
    // here.
    w->resize(w->sizeHint());
}

} // namespace

PlotSizeWidget::PlotSizeWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlotSizeWidget"));
    resize(120, 80);
    setMinimumSize(120, 80);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    QGridLayout *grid = buildFrame(this, QMargins(0, 0, 0, 0));
    QFont font = this->font();
    font.setPointSize(10);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter, centre = Qt::AlignCenter;
    m_units = addLabel(grid, "unitsLabel", QStringLiteral("(units)"), 0, 0, right, &font);
    addLabel(grid, "xLabel", QStringLiteral("X:"), 0, 1, centre, &font);
    addLabel(grid, "yLabel", QStringLiteral("Y:"), 0, 2, centre, &font);
    addLabel(grid, "offsetLabel", QStringLiteral("Offset:"), 1, 0, right, &font);
    m_xOffset = addLabel(grid, "xOffsetLabel", QStringLiteral("00.00"), 1, 1, centre, &font);
    m_yOffset = addLabel(grid, "yOffsetLabel", QStringLiteral("00.00"), 1, 2, centre, &font);
    addLabel(grid, "axisLabel", QStringLiteral("Axis:"), 2, 0, right, &font);
    m_xAxis = addLabel(grid, "xAxisLabel", QStringLiteral("00.00"), 2, 1, centre, &font);
    m_yAxis = addLabel(grid, "yAxisLabel", QStringLiteral("00.00"), 2, 2, centre, &font);
    addLabel(grid, "frameLabel", QStringLiteral("Frame:"), 3, 0, right, &font);
    m_xFrame = addLabel(grid, "xFrameLabel", QStringLiteral("00.00"), 3, 1, centre, &font);
    m_yFrame = addLabel(grid, "yFrameLabel", QStringLiteral("00.00"), 3, 2, centre, &font);
    move(0, 0);
    hide();
}

QLabel *PlotSizeWidget::label(const char *name) const
{
    return findChild<QLabel *>(QLatin1String(name));
}

QString PlotSizeWidget::numberText(double value)
{
    return IntlFtoa(value, 2, FixedNotation, false);
}

void PlotSizeWidget::setRow(QLabel *x, QLabel *y, const QSizeF &value)
{
    x->setText(numberText(value.width()));
    y->setText(numberText(value.height()));
}

void PlotSizeWidget::receiveOffset(const QSizeF &offset, bool updateWindowSize)
{
    m_offset = offset;
    setRow(m_xOffset, m_yOffset, offset);
    if (updateWindowSize)
        updateSize();
}

void PlotSizeWidget::receiveAxis(const QSizeF &axis, bool updateWindowSize)
{
    m_axis = axis;
    setRow(m_xAxis, m_yAxis, axis);
    if (updateWindowSize)
        updateSize();
}

void PlotSizeWidget::receiveFrame(const QSizeF &frame, bool updateWindowSize)
{
    m_frame = frame;
    setRow(m_xFrame, m_yFrame, frame);
    if (updateWindowSize)
        updateSize();
}

// Each row is set with its resize put off, so the panel is fitted once rather than three times.
void PlotSizeWidget::receiveOffsetAxisFrame(const PlotSizes &sizes, bool updateWindowSize)
{
    receiveOffset(QSizeF(sizes.axisLeft, sizes.axisTop), false);
    receiveAxis(QSizeF(sizes.axisWidth, sizes.axisHeight), false);
    receiveFrame(QSizeF(sizes.portWidth, sizes.portHeight), false);
    if (updateWindowSize)
        updateSize();
}

// The unit is read only when the panel is shown, so a change of setting appears at the next show.
// The caption alone depends on it: the numbers are displayed as they were received, without
// conversion. The fit comes before setVisible so that the panel appears at its final size.
void PlotSizeWidget::receiveSetVisible(bool isVisible)
{
    m_visible = isVisible;
    if (isVisible) {
        m_centimetres = metricUnits();
        m_units->setText(GetMiscString(MiscStrings::MiscStringId(m_centimetres ? 481 : 480)));
        updateSize();
    }
    setVisible(isVisible);
}

void PlotSizeWidget::updateSize()
{
    fitToHint(this);
}

PlotIdentWidget::PlotIdentWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlotIdentWidget"));
    resize(128, 190);
    QGridLayout *grid = buildFrame(this, QMargins(2, 0, 2, 2));
    struct RowText {
        const char *name, *text, *value;
    };
    // The entries must stay in the order of the Row enum, because the loop below stores the labels
    // by index and setValue looks them up by enum value.
    static const RowText rows[RowCount] = {
        {"xLabel", "X =", "xValue"},         {"yLabel", "Y =", "yValue"},
        {"rLabel", "R =", "rValue"},         {"thetaLabel", "\xce\xb8 =", "thetaValue"},
        {"pctLabel", "% =", "pctValue"},     {"pieLabel", "Value =", "pieValue"},
        {"x2Label", "X2 =", "x2Value"},      {"y2Label", "Y2 =", "y2Value"},
    };
    for (int row = 0; row < RowCount; ++row) {
        m_names[row] = addLabel(grid, rows[row].name, QString::fromUtf8(rows[row].text), row, 0,
                                Qt::AlignLeft | Qt::AlignVCenter, nullptr);
        m_values[row] = addLabel(grid, rows[row].value, QStringLiteral("00.000000"), row, 1,
                                 Qt::AlignLeft | Qt::AlignVCenter, nullptr);
    }
    move(0, 0);
    hide();
}

void PlotIdentWidget::setValue(int row, const QString &text, bool resize)
{
    m_values[row]->setText(text);
    if (resize)
        updateSize();
}

// The arguments do not follow the Row order: x2 and y2 come third and fourth here but are the last
// two rows.
void PlotIdentWidget::setAllValues(const QString &x, const QString &y, const QString &x2, const QString &y2,
                                   const QString &r, const QString &theta, const QString &pct, const QString &pie,
                                   bool resize)
{
    setValue(X, x, false);
    setValue(Y, y, false);
    setValue(X2, x2, false);
    setValue(Y2, y2, false);
    setValue(R, r, false);
    setValue(Theta, theta, false);
    setValue(Pct, pct, false);
    setValue(Pie, pie, false);
    if (resize)
        updateSize();
}

void PlotIdentWidget::setItemsVisible(bool x, bool y, bool x2, bool y2, bool r, bool theta, bool pct, bool pie)
{
    bool shown[RowCount];
    shown[X] = x;
    shown[Y] = y;
    shown[X2] = x2;
    shown[Y2] = y2;
    shown[R] = r;
    shown[Theta] = theta;
    shown[Pct] = pct;
    shown[Pie] = pie;
    // A name and its value are hidden together. Hidden labels take no room in the grid, so the fit
    // afterwards closes the gap.
    for (int row = 0; row < RowCount; ++row) {
        m_names[row]->setVisible(shown[row]);
        m_values[row]->setVisible(shown[row]);
    }
    updateSize();
}

void PlotIdentWidget::setAllVisible(bool on)
{
    setItemsVisible(on, on, on, on, on, on, on, on);
}

void PlotIdentWidget::updateSize()
{
    fitToHint(this);
}

void PlotIdentWidget::receiveSetVisible(bool isVisible)
{
    m_visible = isVisible;
    setVisible(isVisible);
    if (isVisible)
        updateSize();
}

// --- rulers ---

RulerWidget::RulerWidget(const Plot *plot, int kind, QWidget *parent) : QWidget(parent), m_plot(plot), m_kind(kind)
{
    // A fixed direction stays at the 21 pixels of sizeHint: both ways for the corner, the width
    // for vertical kinds and the height for horizontal ones. The other direction can stretch along
    // the plot.
    switch (kind) {
    case 0: setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); break;
    case 1:
    case 2: setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred); break;
    default: setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); break;
    }
}

void RulerWidget::offsetChanged(int value)
{
    m_offset = value;
    update();
}

bool RulerWidget::rulerScale(double resolution, bool centimetres, double &unit, int &parts)
{
    unit = 0;
    parts = 0;
    if (!std::isfinite(resolution) || resolution <= 0)
        return false;
    // The number of parts grows with the zoom so that marks do not crowd. In inches, 36 gives 4
    // parts and 72 gives 8, both 9 pixels apart. In centimetres, 100 gives a unit of about 39.4
    // pixels in 5 parts, while 2 gives about 0.79 and so returns false.
    if (centimetres) {
        unit = resolution / 2.54;
        parts = resolution < 54 ? 2 : (resolution < 90 ? 4 : 5);
    } else {
        unit = resolution;
        parts = resolution < 36 ? 2 : (resolution < 72 ? 4 : 8);
    }
    // Marks closer than a pixel would only blacken the ruler.
    return unit >= 1;
}

void RulerWidget::paintEvent(QPaintEvent *event)
{
    const QRect update = event->rect();
    if (update.right() < update.left() || update.bottom() < update.top())
        return;
    QPainter painter(this);
    const double left = 0, top = 0, right = width() - 1, bottom = height() - 1;
    QFont font = painter.font();
    font.setPointSize(9);
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 1));
    // Numbers get a white box behind them, which keeps them readable where they cross a line.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    painter.setClipRect(rect());
    painter.eraseRect(rect());
    painter.fillRect(rect(), Qt::white);

    // The corner and the strips need only their border lines and are finished here; the rulers go
    // on below.
    switch (m_kind) {
    case 0:
        painter.drawLine(QPointF(left, bottom), QPointF(right + 1, bottom));
        painter.drawLine(QPointF(right, top), QPointF(right, bottom + 1));
        return;
    case 2: painter.drawLine(QPointF(left + 1, top), QPointF(left + 1, bottom)); return;
    case 4: painter.drawLine(QPointF(left, top + 1), QPointF(right, top + 1)); return;
    default: break;
    }
    if (m_kind != 1 && m_kind != 3)
        return;
    const bool vertical = m_kind == 1;
    if (vertical)
        painter.drawLine(QPointF(right, top), QPointF(right, bottom));
    else
        painter.drawLine(QPointF(left, bottom), QPointF(right, bottom));
    // Without a plot there is no scale, so the ruler shows only its edge line.
    if (!m_plot)
        return;
    const bool centimetres = metricUnits();
    const double resolution = m_plot->getResolution();
    double unit = 0;
    int parts = 0;
    if (!rulerScale(resolution, centimetres, unit, parts))
        return;
    const QSize canvas = m_plot->getPlotWidgetSize();
    const double length = vertical ? canvas.height() : canvas.width();
    // At a resolution of 36 a centimetre is about 14 pixels; below that its number is left out.
    const bool numbers = !centimetres || resolution >= 36;
    const double w = vertical ? right : bottom; // width - 1 or height - 1 across the ruler
    // Returns the length of part mark k, measured back from the ruler's inner edge. For w = 20 and
    // 8 parts, the half mark is 8 pixels, the quarters about 6.7 and the eighths 4. Centimetres
    // and two-part inches use w / 3 throughout.
    auto minorStart = [&](int k) {
        if (centimetres || parts == 2)
            return w / 3;
        if (parts == 4)
            return k == 2 ? w / 3 : w / 5;
        if (k == 4)
            return 2 * w / 5;
        return (k == 2 || k == 6) ? w / 3 : w / 5;
    };
    // Only the units that can reach the visible part are walked.
    const double span = vertical ? height() : width();
    // With a unit of 72, an offset of 300, a span of 400 and a length of 1000, last is 13, first
    // is 3 and end is 10. Starting before the offset matters because unit 4 begins at -12, out of
    // sight, while most of its part marks are visible.
    const double last = std::floor(length / unit);
    const double first = std::max(0.0, std::floor((m_offset - unit) / unit));
    const double end = std::min(last, std::ceil((m_offset + span) / unit));
    for (double i = first; i <= end; ++i) {
        const double at = i * unit - m_offset;
        if (vertical) {
            if (i > 0)
                painter.drawLine(QPointF(left, top + at), QPointF(right, top + at));
            if (numbers)
                painter.drawText(QPointF(left + 2, top + at + 10), QString::number(qint64(i)));
            // k starts at 1 because part 0 is the unit line itself. The part marks come after the
            // number so that its white box does not cover them.
            for (int k = 1; k < parts; ++k) {
                const double y = top + at + k * unit / parts;
                painter.drawLine(QPointF(right - minorStart(k), y), QPointF(right, y));
            }
        } else {
            if (i > 0)
                painter.drawLine(QPointF(left + at, top), QPointF(left + at, bottom));
            // For a bottom of 20 the baseline is at 11, one pixel above the top of the longest
            // part mark at 12.
            if (numbers)
                painter.drawText(QPointF(left + at + 2, bottom - 2 * bottom / 5 - 1), QString::number(qint64(i)));
            for (int k = 1; k < parts; ++k) {
                const double x = left + at + k * unit / parts;
                painter.drawLine(QPointF(x, bottom - minorStart(k)), QPointF(x, bottom));
            }
        }
    }
}
