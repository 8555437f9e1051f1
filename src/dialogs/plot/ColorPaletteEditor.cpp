/*
 * Lets the user load, save, print or reset a colour list in a palette grid and hands the result
 * back on OK. The grid widget holds the working list: loading and defaults replace it, saving and
 * printing read it, and accept copies it into the vector the constructor was given.
 * runEditColorPaletteDialog edits a copy of the request's list, writes it back on OK and, over a
 * plot whose table has the same size, applies it and records the undo step.
 */
#include "dialogs/plot/ColorPaletteEditor.h"

#include "shell/DataDialogRunner.h"
#include "dialogs/plot/OkCancelBox.h"
#include "resources/MiscStrings.h"
#include "core/Accessors.h"
#include "core/DefaultColors.h"
#include "dialogs/plot/PlotEditStep.h"
#include "docfiles/PaletteFiles.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"
#include "widgets/controls/ColorPalettePopup.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QColor>
#include <QVector>

// Shared by all instances and filled by accept, so the next dialog opens where the last accepted
// one stood.
QByteArray EditPlotColorPalette::m_geometry;
EditPlotColorPalette::PrintDialogHook EditPlotColorPalette::printHook;

// The dialog keeps a reference to c, so the caller's vector must outlive it.
EditPlotColorPalette::EditPlotColorPalette(QVector<QColor> &c, QWidget *parent) : QDialog(parent), colors(c)
{
    setWindowTitle(tr("Edit Color Palette"));
    resize(419, 217);
    auto *layout = new QHBoxLayout(this);
    ColorPalette = new ColorPaletteWidget(this);
    ColorPalette->setMinimumSize(193, 193);
    ColorPalette->setColorList(colors);
    layout->addWidget(ColorPalette, 0, Qt::AlignTop);
    auto *right = new QVBoxLayout;
    auto button = [this, right](const QString &text) {
        auto *b = new QPushButton(text, this);
        // Push buttons in a QDialog are auto-default otherwise, and Enter could then press one of
        // these instead of OK.
        b->setAutoDefault(false);
        right->addWidget(b);
        return b;
    };
    LoadColorsButton = button(tr("Load Colors..."));
    SaveColorsButton = button(tr("Save Colors..."));
    PrintColorsButton = button(tr("Print Colors..."));
    UseDefaultsButton = button(tr("Use Default Colors"));
    right->addStretch();
    auto *box = okCancelBox(this);
    right->addWidget(box);
    layout->addLayout(right);
    connect(UseDefaultsButton, &QPushButton::clicked, this, &EditPlotColorPalette::setDefaultValues);
    connect(PrintColorsButton, &QPushButton::clicked, this, &EditPlotColorPalette::printColors);
    connect(SaveColorsButton, &QPushButton::clicked, this, &EditPlotColorPalette::saveColors);
    connect(LoadColorsButton, &QPushButton::clicked, this, &EditPlotColorPalette::loadColors);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

EditPlotColorPalette::~EditPlotColorPalette() = default;

void EditPlotColorPalette::setPrintDialogHook(PrintDialogHook hook)
{
    printHook = std::move(hook);
}

void EditPlotColorPalette::saveColors()
{
    SavePlotColorPalette(ColorPalette->getColorList());
}

void EditPlotColorPalette::loadColors()
{
    // The grid takes the list when OpenColorPalette returns false; a true return leaves the grid
    // as it was.
    QVector<QColor> loaded;
    if (!OpenColorPalette(loaded, true)) {
        ColorPalette->setColorList(loaded);
        ColorPalette->update();
    }
}

void EditPlotColorPalette::printColors()
{
    QPrinter printer(QPrinter::ScreenResolution);
    bool go = false;
    if (printHook) {
        go = printHook(printer);
    } else {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(GetMiscString(MiscStrings::Misc26));
        go = DataDialogRunner::exec(dialog) == QDialog::Accepted;
    }
    if (go)
        printColorPalete(&printer);
}

void EditPlotColorPalette::printColorPalete(QPrinter *printer)
{
    QPainter painter;
    if (!painter.begin(printer))
        return;
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    // Half of 288 is 144: a page area starting at 20 and 760 wide gives 20 + 380 - 144 = 256,
    // which becomes 236 for the painter once the margin of 20 is taken off below.
    const int left = int(page.left() + page.width() * 0.5 - 144);
    const int top = int(page.top() + page.height() * 0.5 - 144);
    // The page rectangle is measured from the paper's corner, the painter
    // from the printable area's.
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    const QPoint origin(int(page.left() - paper.left()), int(page.top() - paper.top()));
    const QRect square(left - origin.x(), top - origin.y(), 288, 288);
    painter.setPen(QPen(Qt::black, 1));
    painter.eraseRect(square);
    // A one-pixel pen draws the right and bottom edges one pixel past the rectangle, so it is
    // shrunk to stay inside the square.
    painter.drawRect(square.adjusted(0, 0, -1, -1));
    const QVector<QColor> &list = ColorPalette->getColorList();
    // Swatch i shows entry i + 8, eight to a row: i = 10 is entry 18 at column 2, row 1, offset
    // (72, 36). A short list ends the sheet early.
    for (int i = 0; i < 64 && i + 8 < list.size(); ++i) {
        const QRect cell(square.left() + (i % 8) * 36, square.top() + (i / 8) * 36, 36, 36);
        painter.fillRect(cell, list.at(i + 8));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    painter.end();
}

void EditPlotColorPalette::setDefaultValues()
{
    QVector<QColor> table;
    SetDefaultColorValues(table);
    ColorPalette->setColorList(table);
    ColorPalette->update();
}

void EditPlotColorPalette::accept()
{
    if (ColorPalette->getColorList() != colors)
        colors = ColorPalette->getColorList();
    m_geometry = saveGeometry();
    QDialog::accept();
}

bool runEditColorPaletteDialog(PlotOptionDialogs::Request &request)
{
    if (!request.colors)
        return false;
    Plot *plot = request.plot;
    // Built before the plot is changed; on Cancel or a size mismatch it is dropped unrecorded.
    std::unique_ptr<PlotEditStep> step;
    if (plot)
        step = std::make_unique<PlotEditStep>(*plot, MiscStrings::Misc563);
    QVector<QColor> edited = *request.colors;
    EditPlotColorPalette dialog(edited, request.parent);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return false;
    *request.colors = edited;
    if (plot && edited.size() == plot->getColorTable().size()) {
        plot->setColorTable(edited);
        PlotEditStep::record(std::move(step));
        plot->update();
    }
    return true;
}
