#pragma once

#include <QColor>
#include <QDialog>
#include <QVector>

#include <functional>

class ColorPaletteWidget;
class QPrinter;
class QPushButton;

namespace PlotOptionDialogs
{
struct Request;
}

// The plot's 72 palette colours; the grid shows and edits 8 .. 71, every
// operation carries all of them.
class EditPlotColorPalette : public QDialog
{
    Q_OBJECT
public:
    EditPlotColorPalette(QVector<QColor> &colors, QWidget *parent = nullptr);
    ~EditPlotColorPalette() override;

    // The print dialog; tests answer it. True when printing goes ahead.
    using PrintDialogHook = std::function<bool(QPrinter &)>;
    static void setPrintDialogHook(PrintDialogHook hook);

    // The swatch sheet: one page, 8 x 8 swatches in a 288-pixel square
    // centred on the printable page.
    void printColorPalete(QPrinter *printer);

    ColorPaletteWidget *ColorPalette = nullptr;
    QPushButton *LoadColorsButton = nullptr;
    QPushButton *SaveColorsButton = nullptr;
    QPushButton *PrintColorsButton = nullptr;
    QPushButton *UseDefaultsButton = nullptr;

public slots:
    void saveColors();
    void loadColors();
    void printColors();
    void setDefaultValues();
    void accept() override;

private:
    QVector<QColor> &colors;
    static QByteArray m_geometry;
    static PrintDialogHook printHook;
};

// The colour-palette road of the dialog runner: the list edited in place on
// OK; over a plot, its palette takes the list as one undo step.
bool runEditColorPaletteDialog(PlotOptionDialogs::Request &request);
