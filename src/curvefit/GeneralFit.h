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
