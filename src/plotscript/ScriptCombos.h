#pragma once

#include "plot/canvas/PlotSelection.h"

#include <QComboBox>
#include <QPoint>

#include <functional>

class QAction;
class QMenu;

// The two choosers of the plot-script widget. Each shows one fixed caption
// item and pops up a menu instead of its list; a choice is told by a signal.

// Runs the choosers' menus: a test installs a hook that receives the menu and
// the point it would open at, and triggers an action (or none) in place of
// the user. Returns the hook that was in place.
using ScriptMenuHook = std::function<void(QMenu &menu, const QPoint &at)>;
ScriptMenuHook setScriptMenuHook(ScriptMenuHook hook);

// The template of a script's plots: a Gallery plot type or an open plot window.
class ScriptTemplateCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit ScriptTemplateCombo(QWidget *parent = nullptr);
    ~ScriptTemplateCombo() override;

    // No signal.
    void setPlotType(int type, bool usePlotRef, int refId);
    int getPlotType() const { return plotType; }
    int getRefId() const { return refId; }
    bool usePlotRef() const { return usePlotWindow; }

    void showPopup() override;

    // The Gallery's plot types in menu order (Template, Text and Function
    // plots cannot be templates and are not offered).
    static const QVector<int> &galleryPlotTypes();

signals:
    void templateChanged(int value, bool isPlotTemplate, int refId);

public slots:
    void receiveGalleryTemplateTriggered(QAction *action);
    void receivePlotTemplateTriggered(QAction *action);

private:
    QStringList shortNames;
    int plotType = 1;
    int refId = -1;
    bool usePlotWindow = false;
};

// Which data window each data group of the chosen script group reads.
class ScriptDataCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit ScriptDataCombo(QWidget *parent = nullptr);
    ~ScriptDataCombo() override;

    void setSelGroupInfo(const PlotSelection &selection) { offered = selection; }
    void clearSelGroupInfo() { offered.init(); }
    const PlotSelection &getSelGroupInfo() const { return offered; }

    void showPopup() override;

signals:
    void groupChanged(int which, int value);

public slots:
    void receiveGroupMenuTriggered(int which, QAction *action);

private:
    PlotSelection offered;
};
