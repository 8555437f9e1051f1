#pragma once

#include <QToolButton>
#include <QWidget>

class QAction;
class QFrame;
class QHBoxLayout;
class QSpinBox;
class QVBoxLayout;

// The button that shows or hides a plot window's tool panel; its icon tells
// which the next click does.
class TogglePlotTools : public QToolButton
{
    Q_OBJECT
public:
    explicit TogglePlotTools(QWidget *parent);
    void setShowOrHide(bool shown);
    bool isShown() const { return m_shown; }
    QSize sizeHint() const override { return QSize(19, 13); }
    QSize minimumSizeHint() const override { return QSize(19, 13); }

signals:
    void togglePlotToolsClicked();

private:
    bool m_shown = true;
};

class Ui_PlotHBarControls
{
public:
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QFrame *frame = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    TogglePlotTools *toggleButton = nullptr;
    QSpinBox *plotScale = nullptr;
    void setupUi(QWidget *bar);
};

// The horizontal bar: the tool-panel toggle and the plot scale in percent.
class PlotHBarControls : public QWidget
{
    Q_OBJECT
public:
    explicit PlotHBarControls(QWidget *parent);
    ~PlotHBarControls() override;
    void setShowOrHide(bool shown);
    void setPlotScale(int percent);
    int plotScale() const;
    QSpinBox *scaleBox() const { return ui->plotScale; }
    TogglePlotTools *toggleButton() const { return ui->toggleButton; }
    // The preset menu for the current value; the caller runs and deletes it.
    QMenu *buildScaleMenu();

signals:
    void togglePlotToolsClicked();
    void plotScaleChanged(int value);

public slots:
    void receivePlotScaleChanged(int value);
    void doContextMenu(const QPoint &pos);
    void menuTriggered(QAction *action);

private:
    Ui_PlotHBarControls *ui;
};

// The vertical bar: one button that extracts the plotted data.
class PlotVBarControls : public QWidget
{
    Q_OBJECT
public:
    explicit PlotVBarControls(QWidget *parent);
    QToolButton *extractButton() const { return m_extract; }

signals:
    void extractDataClicked();

private:
    QToolButton *m_extract;
};
