#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QToolButton>
#include <QVector>

class QMenu;
class QWidgetAction;

namespace ToolPopup
{
// Runs the action alone in a parentless menu at the tool's point (54, 0),
// just right of a 51-pixel tool and level with its top; the action and the
// menu are deleted afterwards.
void run(QWidget *tool, QWidgetAction *action);
// Runs a menu at the same place.
void runMenu(QWidget *tool, QMenu *menu);
// The tool's point where its popups open.
QPoint position(QWidget *tool);
} // namespace ToolPopup

// The base of the attribute tools: a tool button that draws its own face and
// opens a popup for the area pressed. Values set from outside are only
// stored; choices made in the popups are stored and announced.
class AttributeToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit AttributeToolButton(QWidget *parent);
    QSize sizeHint() const override { return QSize(51, 24); }

protected:
    // The area pressed, or -1; areas open their popups in openArea.
    virtual int hitArea(const QPoint &point) const = 0;
    virtual void openArea(int area) = 0;
    void mousePressEvent(QMouseEvent *event) override;
};

// Two palette colours in overlapping squares, colour 1 in front.
class PlotColorTool : public AttributeToolButton
{
    Q_OBJECT
public:
    PlotColorTool(const QVector<QColor> &palette, const QString &title1, const QString &title2, QWidget *parent);
    void initValues(int color1, bool show1, int color2, bool show2);
    void setTitles(const QString &title1, QString title2);
    int color1() const { return m_color1; }
    int color2() const { return m_color2; }
    bool showColor1() const { return m_showColor1; }
    bool showColor2() const { return m_showColor2; }

public slots:
    void setColor1(int value, bool show = true);
    void setColor2(int value, bool show = true);
    void selectColor(int which);
    void receiveColor1Changed(int value);
    void receiveColor2Changed(int value);

signals:
    void color1Changed(int value);
    void color2Changed(int value);

protected:
    PlotColorTool(QWidget *parent);
    const QVector<QColor> &colors() const { return *m_palette; }
    void setPalettePointer(const QVector<QColor> *palette) { m_palette = palette; }
    int hitArea(const QPoint &point) const override;
    void openArea(int area) override { selectColor(area); }
    void paintEvent(QPaintEvent *event) override;

private:
    const QVector<QColor> *m_palette = nullptr;
    QString m_title1, m_title2;
    int m_color1 = 7, m_color2 = 0;
    bool m_showColor1 = true, m_showColor2 = true;
};

// The same with its own copy of the palette, the application's to start with.
class PlotColorTool2 : public PlotColorTool
{
    Q_OBJECT
public:
    explicit PlotColorTool2(QWidget *parent);
    void setColorPalette(const QVector<QColor> &palette);

private:
    QVector<QColor> m_ownPalette;
};

// Pen pattern in the outer frame, fill pattern in the inner box.
class PlotPatternTool : public AttributeToolButton
{
    Q_OBJECT
public:
    explicit PlotPatternTool(QWidget *parent);
    void setValues(int pattern1, int pattern2);
    void setTitles(const QString &title1, QString title2);
    int pattern1() const { return m_pattern1; }
    int pattern2() const { return m_pattern2; }

public slots:
    void setPattern1(int value) { m_pattern1 = value; }
    void setPattern2(int value) { m_pattern2 = value; }
    void selectPattern(int which);
    void receivePattern1(int value);
    void receivePattern2(int value);

signals:
    void pattern1Changed(int value);
    void pattern2Changed(int value);

protected:
    int hitArea(const QPoint &point) const override;
    void openArea(int area) override { selectPattern(area); }
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title1, m_title2;
    int m_pattern1 = 1, m_pattern2 = 0;
};

// The plot's "No Interior", "No Background" and "No Frame" switches. The
// tool keeps the states its owner gives it; a toggle is only reported.
class PlotInteriorTool : public AttributeToolButton
{
    Q_OBJECT
public:
    explicit PlotInteriorTool(QWidget *parent);
    QSize sizeHint() const override { return QSize(51, 25); }
    void setValues(bool interior, bool background, bool frame);
    void setShowInterior(bool on) { m_showInterior = on; }
    void setShowBackground(bool on) { m_showBackground = on; }
    void setShowFrame(bool frame, bool available);
    bool showInterior() const { return m_showInterior; }
    bool showBackground() const { return m_showBackground; }
    bool showFrame() const { return m_showFrame; }
    bool isFrameAvailable() const { return m_frameAvailable; }
    void doPopUpMenu();

signals:
    void showInteriorChanged(bool value);
    void showBackgroundChanged(bool value);
    void showFrameChanged(bool value);

protected:
    int hitArea(const QPoint &point) const override;
    void openArea(int) override { doPopUpMenu(); }
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_showInterior = false, m_showBackground = false, m_showFrame = false;
    bool m_frameAvailable = false;
};

// Line style in the sample area, line width through the narrow box.
class PlotLineStyleTool : public AttributeToolButton
{
    Q_OBJECT
public:
    explicit PlotLineStyleTool(QWidget *parent);
    void setValues(int style, int width);
    void setTitles(const QString &styleTitle, QString widthTitle);
    // Plotted variables take the ten plain widths only.
    void setVariableOption(bool on) { m_variableOption = on; }
    int lineStyle() const { return m_lineStyle; }
    int lineWidth() const { return m_lineWidth; }

public slots:
    void setLineStyle(int value) { m_lineStyle = value; }
    void setLineWidth(int value) { m_lineWidth = value; }
    void selectLine(int which);
    void receiveLineStyle(int value);
    void receiveLineWidth(int value);

signals:
    void lineStyleChanged(int value);
    void lineWidthChanged(int value);

protected:
    int hitArea(const QPoint &point) const override;
    void openArea(int area) override { selectLine(area); }
    void paintEvent(QPaintEvent *event) override;

private:
    int m_lineStyle = 1, m_lineWidth = 2;
    bool m_variableOption = false;
    QString m_title1, m_title2;
    QString m_noneText;
};

// Marker, marker size and count, and fill pattern of a plotted variable.
class PlotVarMarkerFillTool : public AttributeToolButton
{
    Q_OBJECT
public:
    explicit PlotVarMarkerFillTool(QWidget *parent);
    void setValues(int marker, int size, int count, int pattern);
    int marker() const { return m_marker; }
    int markerSize() const { return m_markerSize; }
    int markerCount() const { return m_markerCount; }
    int pattern() const { return m_fillPattern; }

public slots:
    void setMarker(int value) { m_marker = value; }
    void setPattern(int value) { m_fillPattern = value; }
    void doPopup(int which);
    void receiveMarker(int position);
    void receiveMarkerSize(int value);
    void receiveMarkerNum(int value);
    void receivePattern(int value);

signals:
    void markerChanged(int value);
    void markerSizeChanged(int value);
    void markerNumChanged(int value);
    void patternChanged(int value);

protected:
    int hitArea(const QPoint &point) const override;
    void openArea(int area) override { doPopup(area); }
    void paintEvent(QPaintEvent *event) override;

private:
    int m_marker = 0, m_markerSize = 0, m_markerCount = 0, m_fillPattern = 0;
    QString m_title2;
};
