#pragma once

#include <QByteArray>
#include <QString>

class CProgramData;
class CalculatorEqn;
class QDataStream;

// A calculator program or macro of macro files of versions 11 to 14. The
// program bytes are the old 5-byte steps, big-endian, with the string
// constants after the end step.
class OldCalcEqn
{
public:
    enum { NameBytes = 20 };

    explicit OldCalcEqn(qint32 version = 14, bool isProgram = false);

    QDataStream &readFromStream(QDataStream &stream);

    qint32 fileVersion;
    bool isProgram;
    qint16 radianWord = 1;
    QByteArray programBytes;
    qint16 macroWord = 0;
    qint8 macroByte = 0;
    QString comment;
    QByteArray name; // NameBytes, NUL-terminated
};

QDataStream &operator>>(QDataStream &stream, OldCalcEqn &eqn);

CalculatorEqn convertOldEqn(OldCalcEqn &eqn);
// The current program of old program bytes; the bytes are put into host
// order in place.
CProgramData convertOldProgram(QByteArray &programBytes, QString &comment);
