#include "formula/CalcEqnList.h"

#include "app/MPApplication.h"

CalcEqnList::CalcEqnList(QObject *parent) : QObject(parent)
{
}

const CalculatorEqn &CalcEqnList::getCalculatorEqn(int index) const
{
    return eqnList.at(qBound(0, index, eqnList.size() - 1));
}

void CalcEqnList::setEqnList(const QVector<CalculatorEqn> &list)
{
    eqnList = list;
    MPApplication::instance()->updateMenus();
}

void CalcEqnList::setEqnLibrary(const QString &library)
{
    eqnLibrary = library;
    emit macroLibraryChanged();
}
