#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVector>

class QDataStream;

// One compiled calculator program: 5-byte steps (a command code and a
// little-endian float operand), string constants and the comment text.
// A double constant takes two steps: code 110 holds bytes 0-3 of the
// little-endian double and the following code 111 bytes 4-7.
class CProgramData
{
public:
    enum { StepSize = 5, DefaultSteps = 2000, DefaultStrings = 100 };
    enum { DConstCode = 110, DConstTailCode = 111 };

    explicit CProgramData(int maxSteps = DefaultSteps, int maxStrings = DefaultStrings);
    virtual ~CProgramData() = default;
    CProgramData(const CProgramData &) = default;
    CProgramData &operator=(const CProgramData &) = default;
    virtual CProgramData *clone() const { return new CProgramData(*this); }

    int getMaxSteps() const { return maxSteps; }
    int getMaxStrings() const { return maxStrings; }
    const QVector<QString> &getStringValues() const { return stringValues; }
    const QByteArray &getProgramData() const { return programData; }
    const QString &getProgramComments() const { return programComments; }

    void initProgramData();
    void clearProgramData();
    void setProgramData(const QByteArray &steps);
    void setStringValues(const QVector<QString> &strings);
    void setProgramComments(const QString &comments) { programComments = comments; }
    void setDataAndComments(const QByteArray &steps, const QString &comments);
    // The first free (null) slot among the first maxStrings, -1 when all are taken.
    int getEmptyString() const;
    // The last step whose code is not 0; the first step when all are empty.
    int getProgramEnd() const;

    // Steps that lie in the byte array; a step outside it reads as empty.
    int stepCount() const { return programData.size() / StepSize; }
    int getStepCode(int step) const;
    float getStepOperand(int step) const;
    // The double held by the code 110 step and the step after it.
    double getDoubleConstant(int step) const;
    // Both do nothing for a step outside the byte array; setDoubleConstant
    // needs room for two steps.
    void setStep(int step, int code, float operand);
    bool setDoubleConstant(int step, double value);

    // The compact form kept by the macro file and the macro list.
    QByteArray getCompressedProgramData() const;
    QVector<QString> getCompressedStrMem() const;
    CProgramData getCompressedProgram() const;
    void loadCompressedProgram(const CProgramData &source);

    // A copy of a step array with the operands of the operand-carrying codes
    // reversed, for big-endian hosts.
    static QByteArray byteSwapProgramData(const QByteArray &steps);
    // Whether a code's operand is one of the numbers that swap.
    static bool hasSwappedOperand(int code);

    void writeToStream(QDataStream &stream) const;
    // Throws MPException on a foreign tag or an unsupported version.
    void readFromStream(QDataStream &stream);

protected:
    qint32 maxSteps;
    qint32 maxStrings;
    QVector<QString> stringValues;
    QByteArray programData;
    QString programComments;
};

QDataStream &operator<<(QDataStream &stream, const CProgramData &program);
QDataStream &operator>>(QDataStream &stream, CProgramData &program);

Q_DECLARE_METATYPE(CProgramData)
