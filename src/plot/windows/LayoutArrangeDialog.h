#pragma once

#include "plot/windows/LayoutRecords.h"

#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

// Arrange Layout: rows, columns, margins and the aspect flag of the grid in
// which the layout window places its plots. Works on a copy; the caller's
// record changes only on OK.
class ArrangeLayout : public QDialog
{
    Q_OBJECT
public:
    ArrangeLayout(PlotArrangment &arrangement, QWidget *parent);
    ~ArrangeLayout() override;

    void setUnits(bool centimetres);
    void setEditValues();
    const PlotArrangment &workingCopy() const { return m_working; }

public slots:
    void hMarginEdited(const QString &text);
    void vMarginEdited(const QString &text);
    void receiveSetToMetric(bool checked) { setUnits(checked); }
    void receiveSetToEnglish(bool checked) { setUnits(!checked); }
    void accept() override;

private:
    PlotArrangment *m_record;
    PlotArrangment m_working;
    bool m_centimetres = false;
    QLineEdit *numRowsEdit = nullptr;
    QLineEdit *numColumnsEdit = nullptr;
    QLineEdit *hMarginEdit = nullptr;
    QLineEdit *vMarginEdit = nullptr;
    QCheckBox *aspectRatioCheckBox = nullptr;
    QRadioButton *inchButton = nullptr;
    QRadioButton *cmButton = nullptr;
    static QByteArray m_geometry;
};
