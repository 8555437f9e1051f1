#pragma once

#include <QByteArray>
#include <QDialog>

class CFitOptions;
class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QSpinBox;

// The small dialogs that ask what fits need besides the data. Each edits a
// value it holds by reference and writes it only when accepted; the window
// geometry of the last accepted one is kept for the next.

class CurveFitOptions : public QDialog
{
    Q_OBJECT
public:
    CurveFitOptions(CFitOptions &options, QWidget *parent);
    ~CurveFitOptions() override;
    QSpinBox *pointsBox() const { return numPoints; }

public slots:
    void accept() override;

private:
    CFitOptions &options;
    QSpinBox *numPoints;
    QCheckBox *r2CheckBox;
    QCheckBox *extrapolateCheckBox;
    QCheckBox *forceZeroCheckBox;
    static QByteArray m_geometry;
};

class PolynomialOrder : public QDialog
{
    Q_OBJECT
public:
    PolynomialOrder(int &order, QWidget *parent);
    ~PolynomialOrder() override;

public slots:
    void accept() override;

private:
    int &order;
    QSpinBox *polyValue;
    static QByteArray m_geometry;
};

class WgtSmoothValue : public QDialog
{
    Q_OBJECT
public:
    WgtSmoothValue(int &percent, QWidget *parent);
    ~WgtSmoothValue() override;

public slots:
    void accept() override;

private:
    int &percent;
    QSpinBox *smoothingValue;
    static QByteArray m_geometry;
};

class ConfLimitDialog : public QDialog
{
    Q_OBJECT
public:
    ConfLimitDialog(double &significance, QWidget *parent);
    ~ConfLimitDialog() override;

public slots:
    void accept() override;

private:
    double &significance;
    QLineEdit *cLimitEdit;
    static QByteArray m_geometry;
};
