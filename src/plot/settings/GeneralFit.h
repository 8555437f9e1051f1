#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

class QDataStream;

// One user-defined fit: a model in M0 and the parameters m1 .. m9, with its
// initial values, optional partial derivatives and convergence tolerance.
class GeneralFit
{
public:
    enum { PartialCount = 9 };

    explicit GeneralFit(const QString &name = QString());
    virtual ~GeneralFit() = default;

    QString getFitPartial(int n) const;
    void setFitPartial(int n, const QString &text);
    // Empties the nine texts; the slots stay.
    void clearFitPartials();

    // Bit k (taken modulo 32) of paramListPositions: set when the model
    // reads parameter mk.
    void setParamListPosition(int k);
    void clearParamListPosition(int k);
    bool testParamListPosition(int k) const;

    // The result labels "m1 =" .. "m9 =".
    static QVector<QString> buildDefaultVarNameList();
    // variableNames becomes "m1" .. "m9".
    void initVariableNameList();

    const QString &getName() const { return name; }
    void setName(const QString &text) { name = text; }
    const QString &getEquation() const { return equation; }
    void setEquation(const QString &text) { equation = text; }
    bool getUsePartials() const { return usePartials; }
    void setUsePartials(bool on) { usePartials = on; }
    bool getWeightData() const { return weightData; }
    void setWeightData(bool on) { weightData = on; }
    double getAllowableError() const { return allowableError; }
    void setAllowableError(double percent) { allowableError = percent; }

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on a foreign tag or an unsupported version.
    void readFromStream(QDataStream &stream);

    bool usePartials = false;
    bool weightData = false;
    double allowableError = 0.1; // percent
    QString name;
    QString equation;
    QVector<QString> partials;
    // Results of the last compilation; never stored.
    int paramCount = 0;
    quint32 paramListPositions = 0;
    QVector<QString> variableNames;
};

QDataStream &operator<<(QDataStream &stream, const GeneralFit &fit);
QDataStream &operator>>(QDataStream &stream, GeneralFit &fit);

Q_DECLARE_METATYPE(GeneralFit)
