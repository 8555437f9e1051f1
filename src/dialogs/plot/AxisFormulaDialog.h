#pragma once

#include "plot/settings/Axis.h"

#include <QByteArray>
#include <QDialog>

class QLabel;
class QLineEdit;

// The coefficients of the formula that derives a second axis from its first
// one: X2 = A + B * X on a linear second axis, X2 = A * X^B on a
// logarithmic one. OK writes the coefficients of that form into the link;
// its kind is left alone, and Cancel writes nothing.
class AxisFormula : public QDialog
{
    Q_OBJECT
public:
    AxisFormula(ALink &link, bool isX, bool linear, QWidget *parent);
    ~AxisFormula() override;

    QLabel *formulaLabel = nullptr;
    QLineEdit *aVarEdit = nullptr;
    QLineEdit *bVarEdit = nullptr;

public slots:
    void accept() override;

private:
    ALink &link;
    bool isX;
    bool linear;
    static QByteArray m_geometry;
};
