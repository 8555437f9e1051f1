#pragma once

#include <QToolButton>
#include <QVector>
#include <QWidget>

#include <array>

class Plot;
class QFrame;
class QGridLayout;
class QVBoxLayout;

// A tool button that reports left-button double clicks on its own.
class PlotToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit PlotToolButton(QWidget *parent = nullptr) : QToolButton(parent) {}

signals:
    void buttonDblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // The icon alone, with no bevel: the buttons sit edge to edge in the
    // group's frame. Painted here rather than through a style sheet, which
    // every new plot window would parse and apply again for each button.
    void paintEvent(QPaintEvent *event) override;
};

// The form of the drawing-tool palette: ten buttons in two columns.
class Ui_PlotToolGroup
{
public:
    QVBoxLayout *verticalLayout = nullptr;
    QFrame *frame = nullptr;
    QGridLayout *gridLayout = nullptr;
    PlotToolButton *arrowTool = nullptr;
    PlotToolButton *textTool = nullptr;
    PlotToolButton *lineTool = nullptr;
    PlotToolButton *objectTool = nullptr;
    PlotToolButton *tableTool = nullptr;
    PlotToolButton *eraserTool = nullptr;
    PlotToolButton *identTool = nullptr;
    PlotToolButton *alignTool = nullptr;
    PlotToolButton *dataTool = nullptr;
    PlotToolButton *zoomTool = nullptr;

    void setupUi(QWidget *group);
    void retranslateUi(QWidget *group);
};

// The palette of drawing tools of a plot window. Tool ids: 0 arrow, 1 text,
// 2 line, 3 the current object tool, 4 table, 5 eraser, 6 identify, 7 align
// (a popup, never current), 8 data selection, 9 zoom, 10-15 the object tools.
class PlotToolGroup : public QWidget
{
    Q_OBJECT
public:
    PlotToolGroup(Plot *plot, QWidget *parent);
    ~PlotToolGroup() override;

    int currentTool() const { return m_currentTool; }
    int objectTool() const { return m_objectTool; }
    int arrowStyle() const { return m_arrowStyle; }
    // The button of a tool id (3 and 10-15 the object button), null for others.
    QToolButton *toolButton(int tool) const;

    void setCurrentTool(int tool);
    void setObjectTool(int tool);
    void enableTool(int tool, bool on);
    bool isToolEnabled(int tool) const;
    void setAllIcons();
    void setToolIcon(int tool, bool pressed);
    void setToolButtonIcon(QToolButton *button, int row, bool pressed);

    // How long a text, line or object button is held before its popup opens.
    static constexpr int HoldMilliseconds = 500;

signals:
    void currentToolChanged(int value);
    void alignToolSelected(int value);
    void arrowToolSelected(int value);
    // The double clicks that the canvas acts on: select all, unmask, unzoom.
    void arrowToolDoubleClicked();
    void dataToolDoubleClicked();
    void zoomToolDoubleClicked();

public slots:
    void arrowPressed();
    void arrowReleased();
    void arrowClicked();
    void arrowDblClicked();
    void textPressed();
    void textReleased();
    void textClicked();
    void linePressed();
    void lineReleased();
    void lineClicked();
    void objectPressed();
    void objectReleased();
    void objectClicked();
    void tablePressed();
    void tableReleased();
    void tableClicked();
    void eraserPressed();
    void eraserReleased();
    void eraserClicked();
    void identPressed();
    void identReleased();
    void identClicked();
    void alignPressed();
    void alignReleased();
    void dataPressed();
    void dataReleased();
    void dataClicked();
    void dataDblClicked();
    void zoomPressed();
    void zoomReleased();
    void zoomClicked();
    void zoomDblClicked();

    void isObjectStillDown();
    void receiveObjectSelection(int value);
    void isAlignStillDown();
    void receiveAlignSelection(int value);
    void isArrowStillDown();
    void receiveArrowSelected(int value);
    void isTextStillDown();

    void receiveToolChange(int value);
    void receiveObjectToolChange(int value);
    void receiveToolEnableState(int which, bool value);

private:
    void makeCurrent(int tool);
    QPoint popupPosition(QToolButton *button, int dx, int dy) const;

    Ui_PlotToolGroup *ui;
    Plot *m_plot;
    QVector<std::array<int, 3>> m_iconTable;
    int m_currentTool = 0;
    int m_objectTool = 10;
    int m_arrowStyle = 0;
};
