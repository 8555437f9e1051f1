/*
 * Edits the page's colours, patterns and line style with three attribute tools that work on a copy
 * of the caller's attributes. Each tool is filled from the copy and then connected, and from there
 * a change it signals goes straight into the matching field through a receive slot. OK therefore
 * has nothing left to read from the tools: it writes the copy to the caller's record and closes.
 * Cancel drops the copy.
 */
#include "plot/windows/LayoutBackgroundDialog.h"

#include "core/Accessors.h"
#include "resources/MenuStrings.h"
#include "plot/windows/LayoutWindow.h"
#include "widgets/tools/AttributeTools.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

// Lasts for the run of the program and is replaced only on OK, so a cancelled dialog does not
// change where the next one opens.
QByteArray LayoutBackground::m_geometry;

LayoutBackground::LayoutBackground(LayoutWindow *window, Attributes &attributes, QWidget *parent)
    : QDialog(parent), m_record(&attributes), m_working(attributes)
{
    setObjectName(QStringLiteral("LayoutBackground"));
    setWindowTitle(tr("Background Selections"));
    resize(255, 156);
    auto *outer = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    outer->addLayout(form);
    // Builds the label itself, because addRow with plain text would create one without an object
    // name.
    const auto row = [this, form](const char *name, const QString &text, QWidget *field) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        form->addRow(l, field);
    };
    m_colorTool = new PlotColorTool2(this);
    m_colorTool->setObjectName(QStringLiteral("colorTool"));
    m_patternTool = new PlotPatternTool(this);
    m_patternTool->setObjectName(QStringLiteral("patternTool"));
    m_lineStyleTool = new PlotLineStyleTool(this);
    m_lineStyleTool->setObjectName(QStringLiteral("lineStyleTool"));
    row("colorLabel", tr("Color:"), m_colorTool);
    row("patternLabel", tr("Pattern:"), m_patternTool);
    row("styleLabel", tr("Style:"), m_lineStyleTool);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &LayoutBackground::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LayoutBackground::reject);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);

    // The window may be null; the colour tool then gets no palette from here.
    if (window)
        m_colorTool->setColorPalette(window->getPlot()->getColorTable());
    m_colorTool->setTitles(GetMenuString(MenuStrings::Menu257), GetMenuString(MenuStrings::Menu258));
    // As with the other two tools, the start values are set before the signals are connected, so
    // filling the tool cannot write to the working copy.
    m_colorTool->initValues(m_working.foreColor, true, m_working.backColor, true);
    connect(m_colorTool, &PlotColorTool::color1Changed, this, &LayoutBackground::receiveAttribForeColor);
    connect(m_colorTool, &PlotColorTool::color2Changed, this, &LayoutBackground::receiveAttribBackColor);
    m_patternTool->setValues(m_working.penPattern, m_working.fillPattern);
    m_patternTool->setTitles(GetMenuString(MenuStrings::Menu259), GetMenuString(MenuStrings::Menu260));
    connect(m_patternTool, &PlotPatternTool::pattern1Changed, this, &LayoutBackground::receiveAttribPenPattern);
    connect(m_patternTool, &PlotPatternTool::pattern2Changed, this, &LayoutBackground::receiveAttribFillPattern);
    m_lineStyleTool->setValues(m_working.lineStyle, m_working.lineThickness);
    connect(m_lineStyleTool, &PlotLineStyleTool::lineStyleChanged, this, &LayoutBackground::receiveAttribLineStyle);
    connect(m_lineStyleTool, &PlotLineStyleTool::lineWidthChanged, this, &LayoutBackground::receiveAttribLineWidth);
}

LayoutBackground::~LayoutBackground() = default;

void LayoutBackground::accept()
{
    *m_record = m_working;
    m_geometry = saveGeometry();
    QDialog::accept();
}
