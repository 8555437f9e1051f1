#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVector>

class QDataStream;

// One compiled calculator program: 5-byte steps (a command code and a
// little-endian float operand), string constants and the comment text.
class CProgramData
{
public:
    enum { StepSize = 5, DefaultSteps = 2000, DefaultStrings = 100 };

    explicit CProgramData(int maxSteps = DefaultSteps, int maxStrings = DefaultStrings);
    virtual ~CProgramData() = default;

    int getMaxSteps() const { return maxSteps; }
    int getMaxStrings() const { return maxStrings; }
    const QVector<QString> &getStringValues() const { return stringValues; }
    const QByteArray &getProgramData() const { return programData; }
    const QString &getProgramComments() const { return programComments; }

    void setProgramData(const QByteArray &steps);
    void setStringValues(const QVector<QString> &strings);
    void setProgramComments(const QString &comments) { programComments = comments; }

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
