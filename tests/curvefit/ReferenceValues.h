#pragma once

// The data and expected values computed once with R (lm, predict, nls) and
// kept in tests/curvefit/fixtures/r-reference with the script that made them.

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <limits>

namespace ReferenceValues
{

inline QString path(const QString &file)
{
    return QStringLiteral(MP_TEST_DATA_DIR "/../curvefit/fixtures/r-reference/") + file;
}

// The columns of a data file: a header line of names, then one row of
// numbers a line.
inline QHash<QString, QVector<double>> columns(const QString &file)
{
    QHash<QString, QVector<double>> out;
    QFile f(path(file));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return out;
    const QStringList names = lines.first().simplified().split(QLatin1Char(' '));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).simplified().split(QLatin1Char(' '));
        if (cells.size() != names.size())
            return {};
        for (int c = 0; c < cells.size(); ++c) {
            bool ok = false;
            out[names.at(c)] << cells.at(c).toDouble(&ok);
            if (!ok)
                return {};
        }
    }
    return out;
}

// references.txt: "name value" lines, "#" lines are comments.
inline const QHash<QString, double> &values()
{
    static const QHash<QString, double> table = [] {
        QHash<QString, double> out;
        QFile f(path(QStringLiteral("references.txt")));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return out;
        for (const QString &line :
             QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList cells = line.simplified().split(QLatin1Char(' '));
            bool ok = false;
            const double v = cells.size() == 2 ? cells.at(1).toDouble(&ok) : 0.0;
            if (ok)
                out.insert(cells.at(0), v);
        }
        return out;
    }();
    return table;
}

// A missing name gives NaN, which no comparison accepts.
inline double value(const QString &name)
{
    return values().value(name, std::numeric_limits<double>::quiet_NaN());
}

} // namespace ReferenceValues
