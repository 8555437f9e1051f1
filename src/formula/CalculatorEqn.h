#pragma once

#include "formula/CProgramData.h"

// A macro: a named calculator program with its angle mode. A name that is
// the single minus sign makes a menu separator.
class CalculatorEqn : public CProgramData
{
public:
    explicit CalculatorEqn(const QString &name = QString());
    CalculatorEqn(const CProgramData &program, bool degreeMode, const QString &name);
    CalculatorEqn *clone() const override { return new CalculatorEqn(*this); }

    bool isDegreeMode() const { return degreeMode; }
    void setDegRadMode(bool degrees) { degreeMode = degrees; }
    const QString &getEqnName() const { return eqnName; }
    void setEqnName(const QString &name) { eqnName = name; }

    void writeToStream(QDataStream &stream) const;
    void readFromStream(QDataStream &stream);

private:
    bool degreeMode = true;
    QString eqnName;
};

QDataStream &operator<<(QDataStream &stream, const CalculatorEqn &eqn);
QDataStream &operator>>(QDataStream &stream, CalculatorEqn &eqn);

Q_DECLARE_METATYPE(CalculatorEqn)
