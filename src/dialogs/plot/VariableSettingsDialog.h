#pragma once

#include "plot/settings/PlotSettings.h"

#include <QByteArray>
#include <QColor>
#include <QDialog>
#include <QStringList>
#include <QVector>

class ColorCombo;
class LineStyleCombo;
class LineWidthCombo;
class MarkerSizeCombo;
class MarkerTypeCombo;
class Plot;
class PlotDialogSession;
class PlotSelection;
class QCheckBox;
class QDialogButtonBox;
class QListWidget;
class QPushButton;
class QTabWidget;
class ShowMarkersCombo;
class VariablePatternCombo;

namespace PlotOptionDialogs
{
struct Request;
}

// The looks of the plotted variables: markers, lines, fills, the fitted
// curve and the drop lines of one or several variables at once. A value on
// which the selected variables disagree shows blank; choosing one writes it
// to all of them.
class VariableSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    VariableSettingsDialog(PlotSettings &settings, int &rebuildMode, int variable, Plot *plot, QWidget *parent,
                           PlotDialogSession *session = nullptr);
    ~VariableSettingsDialog() override;

    enum { VariableCount = 99 };
    // The attribute codes of the pickers; ShowMarkers stands for kind and
    // number together.
    enum Code {
        FillPattern = 1,
        Marker,
        MarkerNumber,
        LineColor,
        LineStyle,
        LineWidth,
        MarkerKind,
        MarkerSize,
        FitColor,
        FitStyle,
        FitWidth,
        XDropStyle,
        XDropWidth,
        XDropColor,
        YDropStyle,
        YDropWidth,
        YDropColor,
        FillColor,
        ShowMarkers
    };
    // 0 one common value, 1 values that differ (value -1), 2 nothing to show.
    int getCurrentVariableSettings(int code, short &value) const;
    void setCurrentVariableSettings(int code, int value);
    bool isDropLineAllowed(int code) const;
    const PlotSettings &getWorkingSettings() const { return workingSettings; }

    // The names of the list rows over a plot's selection: a column per row,
    // by the plot type's rule; groups whose window is gone give none.
    static QStringList rowNames(const PlotSelection &selection, int plotType);

    struct Form {
        QListWidget *variableList = nullptr;
        QTabWidget *tabs = nullptr;
        MarkerTypeCombo *markerCombo = nullptr;
        MarkerSizeCombo *sizeCombo = nullptr;
        ShowMarkersCombo *numMarkersCombo = nullptr;
        VariablePatternCombo *fillPatternCombo = nullptr;
        LineStyleCombo *lineStyleCombo = nullptr, *fitLineStyleCombo = nullptr, *xDropStyleCombo = nullptr,
                       *yDropStyleCombo = nullptr;
        LineWidthCombo *lineWidthCombo = nullptr, *fitLineWidthCombo = nullptr, *xDropWidthCombo = nullptr,
                       *yDropWidthCombo = nullptr;
        ColorCombo *lineColorCombo = nullptr, *fillColorCombo = nullptr, *fitLineColorCombo = nullptr,
                   *xDropColorCombo = nullptr, *yDropColorCombo = nullptr;
        QCheckBox *linkFitToVarColorCheck = nullptr, *linkDropToVarColorCheck = nullptr;
        QPushButton *defaultsButton = nullptr, *previewButton = nullptr;
        QDialogButtonBox *buttonBox = nullptr;
    };
    Form ui;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void accept() override;
    void reject() override;
    void doVariableListSelectionChanged();
    void doFitLinkToVarColorClicked(bool on);
    void doDropLinkToVarColorClicked(bool on);
    void doSetDefaultsClicked(bool);
    void doPreviewClicked(bool);

private:
    void buildForm();
    void init();
    void connectPickers();
    void setControls(int code);
    void setAllControls();
    void focusOk();
    short *field(VariableSettings &v, int code) const;

    PlotSettings &settings;
    PlotSettings originalSettings;
    PlotSettings workingSettings;
    int &rebuildMode;
    int variableIndex;
    Plot *plot;
    PlotDialogSession *session;
    QVector<QColor> colorList;
    bool hasPlot;
    bool previewed = false;
    bool updating = false;
    static QByteArray m_geometry;
};

// Runs the dialog over the request's plot at the variable in code, or over
// its settings (the master style).
bool runVariableSettingsDialog(PlotOptionDialogs::Request &request);
