/*
 * Holds a working copy of six drawing attributes that three tools change through the receive
 * slots, one slot to a field, until OK assigns it to the caller's record.
 */
#pragma once

#include "plot/settings/Attributes.h"

#include <QByteArray>
#include <QDialog>

class LayoutWindow;
class PlotColorTool2;
class PlotLineStyleTool;
class PlotPatternTool;

// Background Selections: the six drawing attributes with which the layout
// page is painted, on a working copy that OK hands back.
class LayoutBackground : public QDialog
{
    Q_OBJECT
public:
    // The attributes must outlive the dialog, which keeps a pointer to them; a null window is
    // allowed.
    LayoutBackground(LayoutWindow *window, Attributes &attributes, QWidget *parent);
    ~LayoutBackground() override;

    const Attributes &workingCopy() const { return m_working; }
    PlotColorTool2 *colorTool() const { return m_colorTool; }
    PlotPatternTool *patternTool() const { return m_patternTool; }
    PlotLineStyleTool *lineStyleTool() const { return m_lineStyleTool; }

public slots:
    // The tools signal int while the fields are short, so this slot and the five after it narrow
    // the value without clamping it.
    void receiveAttribForeColor(int value) { m_working.foreColor = short(value); }
    void receiveAttribBackColor(int value) { m_working.backColor = short(value); }
    void receiveAttribPenPattern(int value) { m_working.penPattern = short(value); }
    void receiveAttribFillPattern(int value) { m_working.fillPattern = short(value); }
    void receiveAttribLineStyle(int value) { m_working.lineStyle = short(value); }
    void receiveAttribLineWidth(int value) { m_working.lineThickness = short(value); }
    void accept() override;

private:
    Attributes *m_record;
    Attributes m_working;
    PlotColorTool2 *m_colorTool = nullptr;
    PlotPatternTool *m_patternTool = nullptr;
    PlotLineStyleTool *m_lineStyleTool = nullptr;
    static QByteArray m_geometry;
};
