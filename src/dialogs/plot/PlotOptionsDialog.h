#pragma once

#include "plot/settings/PlotSettings.h"

#include <QByteArray>
#include <QDialog>

class Plot;
class PlotDialogSession;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class StepPlotStyle;

namespace PlotOptionDialogs
{
struct Request;
}

// The plot-wide options of one plot, or of the master style, on eight pages
// (one per family of plot types). The controls edit a working copy; Preview
// writes it into the plot, OK writes it back, and Cancel after a Preview puts
// the opening options back.
class PlotOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    PlotOptionsDialog(PlotSettings &settings, int &rebuildMode, Plot *plot, QWidget *parent,
                      PlotDialogSession *session = nullptr);
    ~PlotOptionsDialog() override;

    enum Page { General, Bar, Histogram, Pie, Polar, Probability, Step, Dot };

    struct Form {
        QListWidget *plotGroupList = nullptr;
        QStackedWidget *controlStack = nullptr;
        QPushButton *defaultsButton = nullptr, *previewButton = nullptr;
        QDialogButtonBox *buttonBox = nullptr;
        QCheckBox *missingDataCheck = nullptr;
        QLineEdit *lineThicknessEdit = nullptr, *markerThicknessEdit = nullptr, *defaultMarkerSizeEdit = nullptr,
                  *errorBarLengthEdit = nullptr;
        QLineEdit *columnOffsetEdit = nullptr;
        QCheckBox *drawColumnFrameCheck = nullptr, *adjustLogBaselineCheck = nullptr,
                  *blackColumnFrameCheck = nullptr;
        QComboBox *summaryCombo = nullptr;
        QRadioButton *binSizeButton = nullptr, *numberOfBinsButton = nullptr, *autoNumberButton = nullptr,
                     *fixedNumberButton = nullptr;
        QLineEdit *fixedNumberEdit = nullptr;
        QCheckBox *drawPieFrameCheck = nullptr, *showPieValuesCheck = nullptr;
        QRadioButton *rThetaButton = nullptr, *xyButton = nullptr, *circleGridButton = nullptr,
                     *squareGridButton = nullptr, *clockwiseButton = nullptr, *counterclockwiseButton = nullptr;
        QLineEdit *referenceAngleEdit = nullptr;
        QRadioButton *linearProbButton = nullptr, *normalProbButton = nullptr;
        StepPlotStyle *stepDisplayWidget = nullptr;
        QRadioButton *horizontalStepButton = nullptr, *verticalStepButton = nullptr,
                     *horizMidStepButton = nullptr, *verticalMidStepButton = nullptr;
        QLineEdit *dotVarOffsetEdit = nullptr;
        QCheckBox *dotScatterOverlappingButton = nullptr, *dotScatterDuplicateButton = nullptr,
                  *dotDrawDupesAsLineButton = nullptr, *dotShowMeanButton = nullptr, *dotShowMedianButton = nullptr;
    };
    Form ui;

    const GeneralPlotOptions &getWorkingOptions() const { return workingOptions; }
    // Reads the controls into the working copy; answers the rebuild mode 1,
    // 2 (a new probability scale) or 3 (a new histogram method).
    int getAllControlValues();
    void setAllControlValues();
    // The page of the plot's type; moves the focus to its first field.
    int getInitialPlotPane();

public slots:
    void accept() override;
    void reject() override;
    void groupListChanged(int row);
    void groupListSelectionChanged();
    void dofixedNumberEditChanged(const QString &text);
    void doDotDrawDupsAsLine(bool checked);
    void doHorizStart(bool checked);
    void doVertStart(bool checked);
    void doHorizMiddle(bool checked);
    void doVertMiddle(bool checked);
    void doPreviewClicked(bool);
    void doSetDefaultsClicked(bool);

private:
    void buildForm();
    void init();
    void focusOk();

    PlotSettings &settings;
    int &rebuildMode;
    Plot *plot;
    PlotDialogSession *session;
    PlotSettings originalSettings;
    bool hasPlot;
    bool previewed = false;
    bool histogramMethodChanged = false;
    bool probabilityScaleChanged = false;
    GeneralPlotOptions workingOptions;
    GeneralPlotOptions originalOptions;
    static QByteArray m_geometry;
};

// Runs the dialog over the request's plot (or its settings, the master
// style): OK is one undo step of the plot, or marks the style file modified.
bool runPlotOptionsDialog(PlotOptionDialogs::Request &request);
