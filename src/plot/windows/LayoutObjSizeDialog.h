/*
 * Keeps a copy of the size record and a copy of the page setup, which the slots change while the
 * dialog is open. The setters for unit and orientation refresh the texts that depend on them, and
 * accept is the one place that writes results outside the dialog.
 */
#pragma once

#include "core/PaperSize.h"
#include "plot/objects/LayoutObject.h"

#include <QByteArray>
#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace PlotOptionDialogs
{
struct Request;
}

// Plot Size of a layout object: the shown plot at its window's size or at a
// fixed axis or frame size with an origin, and the page's orientation.
class LayoutObjSize : public QDialog
{
    Q_OBJECT
public:
    LayoutObjSize(LayoutObjSizeRecord &record, QWidget *parent);
    ~LayoutObjSize() override;

    // Must be called again after m_paper or the unit changes, as the labels do not follow by
    // themselves.
    void setPaperSizeValues();
    void setEditValues();
    void setOrientation(bool portrait);
    void setUnits(bool centimetres);
    const LayoutObjSizeRecord &workingCopy() const { return m_working; }

public slots:
    // A clicked radio button reports true, so the English and Landscape slots invert the flag to
    // reach the shared setter.
    void receiveSetToMetric(bool checked) { setUnits(checked); }
    void receiveSetToEnglish(bool checked) { setUnits(!checked); }
    void receiveSetToPortrait(bool checked) { setOrientation(checked); }
    void receiveSetToLandscape(bool checked) { setOrientation(!checked); }
    void xOriginTextEdited(const QString &text);
    void yOriginTextEdited(const QString &text);
    void xAxisTextEdited(const QString &text);
    void yAxisTextEdited(const QString &text);
    void xFrameTextEdited(const QString &text);
    void yFrameTextEdited(const QString &text);
    void accept() override;

private:
    // These two turn typed text into stored values using the current unit; they differ in the
    // flags given to the parser.
    double origin(const QString &text) const;
    double size(const QString &text) const;

    // Owned by the caller and written only in accept, which also reads the old sizes from it.
    LayoutObjSizeRecord *m_record;
    LayoutObjSizeRecord m_working;
    PaperSize m_paper;
    // The unit on display, taken from the program at the start and handed back on OK.
    bool m_centimetres = false;
    QRadioButton *sameAsPlotButton = nullptr;
    QRadioButton *fixSizeButton = nullptr;
    QRadioButton *inchButton = nullptr;
    QRadioButton *cmButton = nullptr;
    QRadioButton *useAxisRadioButton = nullptr;
    QRadioButton *useFrameRadioButton = nullptr;
    QRadioButton *portraitButton = nullptr;
    QRadioButton *landscapeButton = nullptr;
    QLabel *xSizeLbl = nullptr;
    QLabel *ySizeLbl = nullptr;
    QLineEdit *xOriginEdit = nullptr;
    QLineEdit *yOriginEdit = nullptr;
    QLineEdit *xAxisSizeEdit = nullptr;
    QLineEdit *yAxisSizeEdit = nullptr;
    QLineEdit *xFrameSizeEdit = nullptr;
    QLineEdit *yFrameSizeEdit = nullptr;
    static QByteArray m_geometry;
};

// The plot-option runner's entry for a layout object's size record.
bool runLayoutObjSizeDialog(PlotOptionDialogs::Request &request);
