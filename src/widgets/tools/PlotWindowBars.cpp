/*
 * Builds two small bars for a plot window: one with the tool-panel toggle and the scale spin box,
 * the other with the button that asks for the plotted data. Nothing here acts on the plot; clicks
 * and new values leave as signals. The spin box holds the scale, and typing, stepping, the preset
 * menu and setPlotScale all go through it, so its valueChanged is the one source of
 * plotScaleChanged. The toggle only reports clicks, and its icon waits for setShowOrHide.
 */
#include "widgets/tools/PlotWindowBars.h"

#include "core/Accessors.h"
#include "core/MenuBuilders.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPixmapCache>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace
{

// Typed numbers outside the range are taken and brought to the nearest
// bound, rather than refused while typing.
class PlotScaleSpinBox : public QSpinBox
{
public:
    explicit PlotScaleSpinBox(QWidget *parent) : QSpinBox(parent) { setCorrectionMode(CorrectToNearestValue); }
    QValidator::State validate(QString &text, int &pos) const override
    {
        // The base check rules first and only its refusals get a second look: with a maximum of
        // 1000, 1500 is refused there, but it parses as an int and so stays in the box as
        // Intermediate. Letters or a number too large for an int remain Invalid.
        const QValidator::State state = QSpinBox::validate(text, pos);
        if (state != QValidator::Invalid)
            return state;
        QString digits = text;
        digits.remove(suffix());
        bool ok = false;
        digits.trimmed().toInt(&ok);
        return ok ? QValidator::Intermediate : QValidator::Invalid;
    }
    void fixup(QString &text) const override
    {
        QString digits = text;
        digits.remove(suffix());
        bool ok = false;
        // With the range of 25 to 1000, 1500% becomes 1000% and 10% becomes 25%; text that does
        // not parse is left as it was.
        const int value = digits.trimmed().toInt(&ok);
        if (ok)
            text = QString::number(qBound(minimum(), value, maximum())) + suffix();
    }
};

} // namespace

TogglePlotTools::TogglePlotTools(QWidget *parent) : QToolButton(parent)
{
    setToolTip(GetMiscString(MiscStrings::MiscStringId(469)));
    setFocusPolicy(Qt::NoFocus);
    setShowOrHide(true);
    connect(this, &QToolButton::clicked, this, &TogglePlotTools::togglePlotToolsClicked);
}

// Emits nothing, so the owner can call it from its handler of togglePlotToolsClicked without
// starting a loop.
void TogglePlotTools::setShowOrHide(bool shown)
{
    m_shown = shown;
    setIcon(GetMPIcon(MPIcons::IconId(shown ? 188 : 187)));
    setIconSize(QSize(19, 13));
}

void Ui_PlotHBarControls::setupUi(QWidget *bar)
{
    bar->setObjectName(QStringLiteral("PlotHBarControls"));
    bar->resize(87, 16);
    bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    bar->setWindowTitle(QStringLiteral("Form"));
    horizontalLayout_2 = new QHBoxLayout(bar);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 2, 0);
    frame = new QFrame(bar);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Plain);
    horizontalLayout = new QHBoxLayout(frame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(2);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    toggleButton = new TogglePlotTools(frame);
    toggleButton->setObjectName(QStringLiteral("toggleButton"));
    toggleButton->setMaximumSize(21, 13);
    toggleButton->setText(QStringLiteral("..."));
    horizontalLayout->addWidget(toggleButton);
    plotScale = new PlotScaleSpinBox(frame);
    plotScale->setObjectName(QStringLiteral("plotScale"));
    plotScale->setMinimumWidth(60);
    plotScale->setMaximumWidth(60);
    QFont font = plotScale->font();
    font.setPointSize(8);
    plotScale->setFont(font);
    // The range must come before the value: a new spin box ends at 99, so setting 100 first would
    // leave 99.
    plotScale->setRange(25, 1000);
    plotScale->setSingleStep(25);
    plotScale->setValue(100);
    plotScale->setSuffix(QStringLiteral("%"));
    plotScale->setContextMenuPolicy(Qt::CustomContextMenu);
    horizontalLayout->addWidget(plotScale);
    horizontalLayout_2->addWidget(frame);
    QMetaObject::connectSlotsByName(bar);
}

PlotHBarControls::PlotHBarControls(QWidget *parent) : QWidget(parent), ui(new Ui_PlotHBarControls)
{
    ui->setupUi(this);
    // Connected after setupUi, so the starting value of 100 is not announced as a change.
    connect(ui->plotScale, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &PlotHBarControls::receivePlotScaleChanged);
    connect(ui->plotScale, &QWidget::customContextMenuRequested, this, &PlotHBarControls::doContextMenu);
    connect(ui->toggleButton, &TogglePlotTools::clicked, this, &PlotHBarControls::togglePlotToolsClicked);
}

PlotHBarControls::~PlotHBarControls()
{
    // Frees only the struct of pointers; the widgets are children of this bar and go in the
    // QWidget destructor.
    delete ui;
}

void PlotHBarControls::setShowOrHide(bool shown)
{
    ui->toggleButton->setShowOrHide(shown);
}

// The spin box clamps the value, so 10 is stored as 25, and plotScaleChanged follows only if the
// stored value differs. Setting the current scale again is therefore silent.
void PlotHBarControls::setPlotScale(int percent)
{
    ui->plotScale->setValue(percent);
}

int PlotHBarControls::plotScale() const
{
    return ui->plotScale->value();
}

void PlotHBarControls::receivePlotScaleChanged(int value)
{
    emit plotScaleChanged(value);
}

QMenu *PlotHBarControls::buildScaleMenu()
{
    auto *menu = new QMenu(this);
    buildPlotScaleValueMenu(menu, ui->plotScale->value());
    connect(menu, &QMenu::triggered, this, &PlotHBarControls::menuTriggered);
    return menu;
}

void PlotHBarControls::doContextMenu(const QPoint &)
{
    std::unique_ptr<QMenu> menu(buildScaleMenu());
    // frameGeometry is in the parent's coordinates, so the parent does the mapping. The bottom of
    // a QRect is its last pixel row, hence the extra 1 to open just below the box.
    const QRect box = ui->plotScale->frameGeometry();
    const QPoint corner = ui->plotScale->parentWidget()->mapToGlobal(QPoint(box.left(), box.bottom()));
    menu->exec(corner + QPoint(-1, 1));
}

void PlotHBarControls::menuTriggered(QAction *action)
{
    // Entries without data carry no percentage and are passed over; the others are announced just
    // like typed values.
    if (action && action->data().isValid())
        ui->plotScale->setValue(action->data().toInt());
}

namespace
{

// Decoded once and kept in the pixmap cache, which lives as long as the
// application does, rather than read from the file for every plot window.
QIcon extractIcon()
{
    static const QString key = QStringLiteral(":/plot_window/resources/plot_window/ExtractData.png");
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap.load(key);
        QPixmapCache::insert(key, pixmap);
    }
    return QIcon(pixmap);
}

} // namespace

PlotVBarControls::PlotVBarControls(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlotVBarControls"));
    resize(16, 22);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setWindowTitle(QStringLiteral("Form"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Plain);
    auto *inner = new QVBoxLayout(frame);
    inner->setObjectName(QStringLiteral("verticalLayout_2"));
    inner->setContentsMargins(0, 0, 0, 0);
    // The frame owns the button; equal minimum and maximum sizes hold it at 14 by 20.
    m_extract = new QToolButton(frame);
    m_extract->setObjectName(QStringLiteral("extractButton"));
    m_extract->setMinimumSize(14, 20);
    m_extract->setMaximumSize(14, 20);
    m_extract->setIcon(extractIcon());
    m_extract->setIconSize(QSize(14, 20));
    inner->addWidget(m_extract);
    layout->addWidget(frame);
    connect(m_extract, &QToolButton::clicked, this, &PlotVBarControls::extractDataClicked);
}
