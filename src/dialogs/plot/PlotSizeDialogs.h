#pragma once

#include "core/PaperSize.h"
#include "plot/build/PlotOptionDialogs.h"

#include <QDialog>

#include <functional>

class Plot;
class PlotDefaults;
class PlotSettings;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The axis origin, axis size and frame size of one plot, in inches or
// centimetres, and the paper orientation. Lengths are hundredths of an inch.
class PlotSize : public QDialog
{
    Q_OBJECT
public:
    // The largest length the entries take: 32767 points, which a page
    // side of the plot and its canvas at the highest view scale hold.
    static constexpr double MaxHundredths = 32767.0 * 100.0 / 72.0;

    PlotSize(PlotOptionDialogs::PlotSizeRecord &data, const PlotSettings &settings, QWidget *parent = nullptr);
    ~PlotSize() override;

    const PlotOptionDialogs::PlotSizeRecord &working() const { return workingSize; }
    bool isMetric() const { return metric; }

    QRadioButton *inchButton = nullptr;
    QRadioButton *cmButton = nullptr;
    QLabel *xSizeLbl = nullptr;
    QLabel *ySizeLbl = nullptr;
    QLabel *pictureLbl = nullptr;
    QCheckBox *axisOriginCheckBox = nullptr;
    QCheckBox *axisSizeCheckBox = nullptr;
    QCheckBox *frameSizeCheckBox = nullptr;
    QLineEdit *xOriginEdit = nullptr;
    QLineEdit *yOriginEdit = nullptr;
    QLineEdit *xAxisSizeEdit = nullptr;
    QLineEdit *yAxisSizeEdit = nullptr;
    QLineEdit *xFrameSizeEdit = nullptr;
    QLineEdit *yFrameSizeEdit = nullptr;
    QRadioButton *portraitButton = nullptr;
    QRadioButton *landscapeButton = nullptr;

public slots:
    void accept() override;

private:
    enum Entry { XOrigin, YOrigin, XAxis, YAxis, XFrame, YFrame, EntryCount };
    QLineEdit *entry(int which) const;
    double &valueOf(int which);
    void setPaperSizeValues();
    void setEditValues();
    void entryEdited(int which, const QString &text);

    PlotOptionDialogs::PlotSizeRecord &sizeData;
    PlotOptionDialogs::PlotSizeRecord workingSize;
    PaperSize paper;
    int plotType = 0;
    bool metric = false;
    static QByteArray m_geometry;
};

// The magnification of a plot or layout window, in percent.
class PlotViewDialog : public QDialog
{
    Q_OBJECT
public:
    PlotViewDialog(int &percent, QWidget *parent = nullptr);
    ~PlotViewDialog() override;

    QSpinBox *plotViewSpin = nullptr;
    // Runs the scale menu at a global point; tests answer it.
    using MenuHook = std::function<void(QMenu &menu, const QPoint &at)>;
    static void setMenuHook(MenuHook hook);

public slots:
    void doContextMenu(const QPoint &point);
    void menuTriggered(QAction *action);
    void accept() override;

private:
    int &percent;
    static QByteArray m_geometry;
    static MenuHook menuHook;
};

struct RulerGridData {
    bool showRulers = false;
    bool showGrid = false;
    bool metric = false;
};

// Rulers, the drawing grid and the program's unit of length.
class RulerAndGridDialog : public QDialog
{
    Q_OBJECT
public:
    RulerAndGridDialog(RulerGridData &data, QWidget *parent = nullptr);
    ~RulerAndGridDialog() override;

    QCheckBox *showRuler = nullptr;
    QCheckBox *showGrids = nullptr;
    QRadioButton *engishRadioButton = nullptr;
    QRadioButton *metriRadioButton = nullptr;

public slots:
    void accept() override;

private:
    RulerGridData &data;
    static QByteArray m_geometry;
};

// Makes the plot's layout the default of its type, or puts the built-in
// default back (choice 1).
class SaveLayoutDialog : public QDialog
{
    Q_OBJECT
public:
    SaveLayoutDialog(Plot *plot, int layoutSlot, PlotDefaults &defaults, int &choice, QWidget *parent = nullptr);
    ~SaveLayoutDialog() override;

    QPushButton *resetDefaultsButton = nullptr;

public slots:
    void resetDefaults();
    void accept() override;

private:
    Plot *plot;
    int layoutSlot;
    PlotDefaults &defaults;
    int &choice;
    static QByteArray m_geometry;
};

// The dialog runner's roads for these dialogs: each edits the request's
// records in place on OK.
bool runPlotSizeDialog(PlotOptionDialogs::Request &request);
bool runPlotViewDialog(PlotOptionDialogs::Request &request);
bool runRulerGridDialog(PlotOptionDialogs::Request &request);
bool runSaveLayoutDialog(PlotOptionDialogs::Request &request);
