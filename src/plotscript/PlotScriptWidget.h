#pragma once

#include "plotscript/PlotScriptData.h"
#include "resources/MiscStrings.h"

#include <QVector>
#include <QWidget>

class Plot;
class PlotWindow;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class ScriptDataCombo;
class ScriptTemplateCombo;

// The controls of the plot-script widget, built in code.
class Ui_PlotScriptWidget
{
public:
    void setupUi(QWidget *widget);
    void retranslateUi(QWidget *widget);

    QGridLayout *gridLayout = nullptr;
    ScriptTemplateCombo *templateCombo = nullptr;
    QListWidget *groupList = nullptr;
    ScriptDataCombo *dataCombo = nullptr;
    QCheckBox *autoPrintCheckBox = nullptr;
    QComboBox *printCombo = nullptr;
    QCheckBox *autoSaveCheckBox = nullptr;
    QComboBox *saveCombo = nullptr;
    QLabel *prefixLbl = nullptr;
    QPushButton *changeButton = nullptr;
    QPushButton *setTitlesButton = nullptr;
    QLineEdit *prefixEditor = nullptr;
    QPushButton *removeButton = nullptr;
    QPushButton *setLegendButton = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *clearAllButton = nullptr;
    QPushButton *runButton = nullptr;
};

// The editor of the plot-script document. It owns the record that the
// plot-script window shows, saves and runs.
class PlotScriptWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlotScriptWidget(QWidget *parent = nullptr);
    ~PlotScriptWidget() override;

    const PlotScriptData &getScriptData() const { return data; }
    Ui_PlotScriptWidget *getForm() const { return ui; }
    // Copies the record in; with resetWindows the groups are re-pointed to
    // the data windows open now, since stored ids name those of an earlier run.
    void setAllValues(const PlotScriptData &script, bool resetWindows);
    // The defaults with the widget's own prefix; the controls are not refreshed.
    void resetDefaults();
    void updateAllControls();
    QSize minSizeHint() const { return minimumSizeHint(); }

    // The template is an open plot window that still exists.
    bool hasAttachedPlot() const;
    bool isPlotAttached(int plotId) const;
    int getAttachedPlotId() const { return data.attachedPlotId; }

    // Save-combo entries and save types: the metafile entries exist only on
    // hosts that can write them.
    int mapSaveTypeToCombo(int saveType) const;
    int mapComboToSaveType(int index) const;

    // Runs the record: false when every group was processed, true when the
    // run did not start, was cancelled or stopped at a failure.
    bool run_script(PlotScriptData &script, bool interactive);
    bool run_script(bool interactive) { return run_script(data, interactive); }

    // The runner's helpers.
    bool hasDataWindows() const;
    bool plotChoiceIsValid(const PlotScriptData &script) const;
    // Re-points the groups whose data windows are gone to the front data
    // window; true when there is no data window at all.
    bool checkScriptDataWindows(PlotScriptData &script);
    int getPrintRate(const PlotScriptData &script) const;
    // The layout cells' positions counted from the newest plot, and the
    // cells given the plots the run made (ids, oldest first) that stand at
    // those positions among them; each cell then follows its plot window.
    QVector<int> layoutCellPositions() const;
    void pointLayoutCells(const QVector<int> &positions, const QVector<int> &madeIds);
    void markEmptyLayoutCells(int filled);
    void clearEmptyLayoutCells();
    // The legend texts of one group: pieces split at tabs and at the digit
    // group separator go to the legend entries in order.
    void replaceLegendText(Plot *plot, const QString &text);
    // The parsed script settings, before and after the build.
    void checkScriptCmdSettings(Plot *plot, int &fitOption);
    void checkScriptTitles(Plot *plot);

    // Small helpers of the form.
    void setDataComboEnabled(bool on);
    int getDataWindowId() const;
    bool isDataWindowIdValid(int id) const;
    void markDataWindowReset() { dataWindowsReset = true; }
    void updateDataWindowCombo(int index);
    // Gives every group a data window open now, in the order first met.
    void resetAllGroupDataWindows();

    // Extrapolates the column step of the last two groups into selection;
    // true when it cannot (the selection is then emptied, or left alone when
    // a data window is missing).
    bool nextScriptSelection(PlotSelection &selection) const;
    // The plot selection dialog in its script form: -1 cancel or no data
    // window, 1 Repeat, 0 OK.
    int getScriptSelection(int plotType, PlotSelection &selection, bool repeatAllowed);

signals:
    void scriptModified();

public slots:
    void doRunScript();
    void doTemplateChanged(int value, bool isPlotTemplate, int refId);
    void doGroupDataChanged(int grpIndex, int winId);
    void doAddGroup();
    void doClearAll();
    void doChangeCurrentGroup();
    void doRemoveCurrentSelection();
    void doSetTitles();
    void doSetLegends();
    void doAutoPrintClicked(bool on);
    void doAutoSaveClicked(bool on);
    void doPrefixChanged(const QString &text);
    void doPrintComboChanged(int index);
    void doSaveComboChanged(int index);
    void updateScriptState();
    void doItemDoubleClicked(QListWidgetItem *current);

private:
    void init();
    void buildSelectionList();
    // index -1 adds; true when the groups changed.
    bool doChangeAdd(int index);
    void addOrChangeGroup(int index);
    // The list and the buttons after the groups changed.
    void groupsReplaced();
    // Replaces the titles or legends by the lines of the library text dialog.
    bool editTextList(QStringList &list, MiscStrings::MiscStringId title);
    void replaceGroups(const QVector<PlotSelection> &groups);
    QVector<PlotSelection> groupVector() const;

    Ui_PlotScriptWidget *ui = nullptr;
    PlotScriptData data;
    bool updating = false;
    bool dataWindowsReset = false;
    bool running = false;
    QString groupLabel;
};
