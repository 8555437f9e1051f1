#pragma once

#include "formula/CProgramData.h"

#include <QObject>

// The one RPN calculator of the program. Only its current program and angle
// mode exist yet; the machine and the interpreter join with the calculator.
class Calculator : public QObject
{
    Q_OBJECT
public:
    explicit Calculator(QObject *parent);

    const CProgramData &getProgram() const { return program; }
    void setProgram(const CProgramData &newProgram);
    bool isRadianMode() const { return radianMode; }
    void setDegRadMode(bool radian) { radianMode = radian; }

signals:
    void ProgramModified();

private:
    CProgramData program;
    bool radianMode = false;
};
