#pragma once

#include "formula/CalculatorEqn.h"

#include <QObject>
#include <QVector>

// The application's macro list and formula library text. The Macros-menu
// actions join with the menus.
class CalcEqnList : public QObject
{
    Q_OBJECT
public:
    explicit CalcEqnList(QObject *parent);

    int getListSize() const { return eqnList.size(); }
    // The index is clamped; callers check it against the size first.
    const CalculatorEqn &getCalculatorEqn(int index) const;
    void setEqnList(const QVector<CalculatorEqn> &list);
    const QString &getEqnLibrary() const { return eqnLibrary; }
    void setEqnLibrary(const QString &library);

signals:
    void runEqn(int which);
    void macroLibraryChanged();

private:
    QVector<CalculatorEqn> eqnList;
    QString eqnLibrary;
};
