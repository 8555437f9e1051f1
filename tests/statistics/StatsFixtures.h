/*
 * Supplies the statistics tests with a data window to fill, a catcher for message boxes, stored
 * reference numbers and two tolerance checks. A test fills a Sheet column by column, hands get()
 * to the code it runs, and compares a snapshot() from before the run with one from after it.
 * Messages has to be alive while that code runs, and only() then turns the one text caught back
 * into its id. references() and toVector() turn the JSON reference file into columns and expected
 * values.
 */
#pragma once

#include "resources/ErrorStrings.h"
#include "shell/Messages.h"
#include "shell/MessageCatcher.h"
#include "data/window/DataWindow.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <QVector>

namespace StatsFixtures {

// An empty cell in a column given as numbers.
const double Empty = std::numeric_limits<double>::quiet_NaN();

// A data window built column by column; NaN leaves a cell empty.
class Sheet
{
public:
    // Members are built in declaration order, and off takes the raw window pointer, so window has
    // to stay declared before off. On destruction off goes first, while the window still exists.
    explicit Sheet(int columns, int rows = 100) : window(new DataWindow(columns, rows, nullptr)), off(window.get())
    {
    }
    DataWindow *get() const { return window.get(); }

    // Entry r goes to row r and a NaN entry skips its row, so {1, Empty, 3} fills rows 0 and 2.
    // Skipping does not clear: a value already in that row stays.
    void numbers(int column, const QVector<double> &values, MP::DataTypes type = MP::DoubleType,
                 const QString &name = QString())
    {
        if (window->getColumnDataType(column) != type)
            window->changeDataTypeCmd(column, type, false);
        for (int r = 0; r < values.size(); ++r)
            if (!std::isnan(values[r]))
                window->setDataValueFM(r, column, values[r]);
        if (!name.isEmpty())
            window->getColumnInfo(column).setColumnName(name);
    }
    void texts(int column, const QStringList &values, const QString &name = QString())
    {
        if (window->getColumnDataType(column) != MP::TextType)
            window->changeDataTypeCmd(column, MP::TextType, false);
        for (int r = 0; r < values.size(); ++r)
            if (!values[r].isEmpty())
                window->setStringValueFM(r, column, values[r]);
        if (!name.isEmpty())
            window->getColumnInfo(column).setColumnName(name);
    }
    void mask(int column, int row) { window->getColumn(column)->setMaskBit(row); }

    // Every cell's fill word, value and text, to show that a run left the window alone.
    QStringList snapshot() const
    {
        QStringList cells;
        for (int c = 0; c < window->getColumnCount(); ++c) {
            const AbstractDataColumn &column = window->columnRef(c);
            // Type and name make an entry of their own, so a renamed or retyped column shows up
            // even when it holds no cells.
            cells << QString::number(column.getDataType()) + column.getColumnName();
            for (int r = 0; r < window->getRowCount(); ++r)
                if (column.getFillValue(r))
                    cells << QStringLiteral("%1,%2:%3:%4:%5")
                                 .arg(c)
                                 .arg(r)
                                 .arg(column.getFillValue(r))
                                 .arg(column.getDataValue(r), 0, 'g', 17)
                                 .arg(column.getStringValue(r));
        }
        return cells;
    }

private:
    std::unique_ptr<DataWindow> window;
    DataWindowNoUndo off;
};

// The message boxes shown while it lives, by their ErrorStrings ids.
class Messages : public MessageCatcher
{
public:
    static QString text(int id)
    {
        return GetErrorString(ErrorStrings::ErrorStringId(id));
    }
    // The one message shown, as its id; 0 for none, -1 for more than one.
    int only() const
    {
        if (texts.isEmpty())
            return 0;
        if (texts.size() > 1)
            return -1;
        // The first id whose text matches wins, so of two ids with the same text the lower one is
        // returned. A text that matches none of 1 to 199 gives -2.
        for (int id = 1; id < 200; ++id)
            if (text(id) == texts.first())
                return id;
        return -2;
    }
};

inline QJsonObject references()
{
    QFile file(QStringLiteral(MP_TEST_DATA_DIR "/../statistics/data/references.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

inline QVector<double> toVector(const QJsonValue &value)
{
    QVector<double> out;
    for (const QJsonValue &v : value.toArray())
        out << v.toDouble();
    return out;
}

// The tolerance scales with the expected value: 200 at 5e-4 admits a difference of 0.1. An
// expected 0 would admit nothing but 0, so there the tolerance is absolute. A NaN result fails
// both comparisons.
inline bool relativelyClose(double actual, double expected, double tolerance)
{
    if (expected == 0.0)
        return std::fabs(actual) <= tolerance;
    return std::fabs(actual - expected) <= tolerance * std::fabs(expected);
}

} // namespace StatsFixtures

// Both macros use actual and expected twice, so pass expressions without side effects.
#define MP_COMPARE_REL(actual, expected, tolerance)                                                                  \
    QVERIFY2(StatsFixtures::relativelyClose((actual), (expected), (tolerance)),                                       \
             qPrintable(QStringLiteral("%1 vs %2").arg((actual), 0, 'g', 17).arg((expected), 0, 'g', 17)))
#define MP_COMPARE_ABS(actual, expected, tolerance)                                                                  \
    QVERIFY2(std::fabs((actual) - (expected)) <= (tolerance),                                                         \
             qPrintable(QStringLiteral("%1 vs %2").arg((actual), 0, 'g', 17).arg((expected), 0, 'g', 17)))
