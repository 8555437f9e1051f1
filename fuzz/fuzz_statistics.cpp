// Builds a small data window from the input (column types, fill and mask
// bits, NaN, infinite and huge values, text factors) and runs every analysis
// of variance and rank test, with a post test the input picks, and the three
// test drivers on it.
// A probability that is shown must lie in 0..1 unless its row is marked; the
// window must come out unchanged. The Dunnett control is chosen by the input.

#include "FuzzReaders.h"
#include "ReusedDataWindow.h"

#include "data/window/DataWindow.h"
#include "statistics/AnovaResults.h"
#include "statistics/DunnetControl.h"
#include "statistics/TestDrivers.h"

#include <QApplication>
#include <QListWidget>

#include <cmath>
#include <map>
#include <memory>

namespace {

struct Input {
    const uint8_t *data;
    size_t size;
    size_t at = 0;
    uint8_t next() { return at < size ? data[at++] : 0; }
};

bool probability(double p)
{
    return p >= 0.0 && p <= 1.0;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkRow(const FResults &row)
{
    if (row.status == 0)
        check(probability(row.p));
}

void checkAnova(const AnovaResults &r)
{
    if (!r.resultsValid)
        return;
    for (const FResults *row : {&r.totalRow, &r.factorARow, &r.factorBRow, &r.interactionRow, &r.subjectsRow,
                                &r.errorRow})
        checkRow(*row);
    for (const POSTdata &row : r.postRows)
        if (!(row.flags & 2))
            check(probability(row.pValue));
}

void checkTTest(const TTestResults &r)
{
    if (!r.resultsValid)
        return;
    if (r.mode == 0) {
        check(probability(r.tProbability));
        if (r.doFTest && r.testType != 3 && r.testType != 0)
            check(probability(r.fProbability));
        if (r.doCorrelation && r.testType == 0 && !r.correlationFailed)
            check(probability(r.corrProbability));
    } else {
        check(probability(r.pValue));
    }
}

QStringList snapshot(const DataWindow &window)
{
    QStringList cells;
    for (int c = 0; c < window.getColumnCount(); ++c) {
        const AbstractDataColumn &column = window.columnRef(c);
        for (int r = 0; r < window.getRowCount(); ++r)
            cells << QString::number(column.getFillValue(r)) + QLatin1Char(':') +
                         QString::number(column.getDataValue(r), 'g', 17) + column.getStringValue(r);
    }
    return cells;
}

double valueOf(uint8_t kind, uint8_t small)
{
    switch (kind % 8) {
    case 0: return std::nan("");
    case 1: return HUGE_VAL;
    case 2: return -HUGE_VAL;
    case 3: return 1e300 * (small % 2 ? 1 : -1);
    case 4: return 1e9 + small % 4;
    default: return double(small % 7) - 2.0;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in{data, size};
    const int columns = 2 + in.next() % 5;
    const int rows = 1 + in.next() % 24;
    // One window of each size serves every input of that size, given its
    // first contents back after each (fuzz/ReusedDataWindow.h): making a
    // window costs far more than the tests on it.
    static std::map<std::pair<int, int>, std::unique_ptr<ReusedDataWindow>> windows;
    std::unique_ptr<ReusedDataWindow> &reused = windows[{columns, rows}];
    if (!reused)
        reused = std::make_unique<ReusedDataWindow>(columns, rows, [](DataWindow &) {});
    DataWindow &window = reused->get();
    {
        DataWindowNoUndo off(&window);
        for (int c = 0; c < columns; ++c) {
            const MP::DataTypes type = MP::DataTypes(in.next() % 5);
            if (type != MP::FloatType)
                window.changeDataTypeCmd(c, type, false);
            AbstractDataColumn &column = *window.getColumn(c);
            for (int r = 0; r < rows; ++r) {
                const uint8_t bits = in.next();
                if (!(bits & 1))
                    continue;
                const uint8_t small = in.next();
                if (type == MP::TextType)
                    column.setStringValue(r, QString(QChar(u"aAbB\u00e9c"[small % 6])));
                else if ((bits & 4) && (type == MP::DoubleType || type == MP::DateTimeType))
                    column.setRawDataValue(r, valueOf(bits >> 3, small));
                else
                    column.setDataValue(r, valueOf(bits >> 3, small));
                column.setFillBit(r);
                if (bits & 2)
                    column.setMaskBit(r);
            }
        }
    }
    const uint8_t control = in.next();
    DunnetControl::setExecHook([control](DunnetControl &dialog) {
        if (control == 255)
            return int(QDialog::Rejected);
        dialog.variableList()->setCurrentRow(control % qMax(1, dialog.variableList()->count()));
        dialog.accept();
        return dialog.result();
    });
    const QStringList before = snapshot(window);

    QVector<int> all;
    for (int c = 0; c < columns; ++c)
        all << c;
    // One mode and one post test an input: a message box costs much under
    // the sanitizers, and the input chooses well enough.
    {
        const int mode = in.next() % 3;
        const int post = in.next() % 8;
        AnovaResults r(&window, mode);
        {
            const int types[] = {1, 2, 5, 6};
            for (int type : types) {
                r.ClearResults();
                r.postTest = post;
                r.alphaLevel = in.next() % 4;
                r.testType = type;
                r.repeatedMeasures = type == 2 || type == 6;
                CallOneWay(r, all.mid(in.next() % 2));
                checkAnova(r);
            }
            const int factorTypes[] = {1, 3, 4, 5};
            for (int type : factorTypes) {
                r.ClearResults();
                r.postTest = post;
                r.testType = type;
                r.repeatedMeasures = type == 4 || (in.next() & 1);
                const int split = 1 + in.next() % 2;
                CallOneWayTwoWay(r, all.mid(0, split), all.mid(split, 1 + in.next() % 3));
                checkAnova(r);
                check(r.testType == 5 || r.testType == 1 || r.postTest == 0 || !r.resultsValid);
            }
        }
    }
    for (int mode = 0; mode < 2; ++mode) {
        for (int type = 0; type < 4; ++type) {
            TTestResults t;
            t.InitTTestResults(mode, type);
            t.group1Column = in.next() % columns;
            t.group2Column = in.next() % columns;
            t.doFTest = t.doCorrelation = true;
            t.testValue = valueOf(in.next(), in.next());
            if (type == 3)
                TestSingleGroup(&window, t);
            else if (type == 0)
                TestPairedGroups(&window, t);
            else
                TestUnPairedGroups(&window, t);
            checkTTest(t);
        }
    }
    check(snapshot(window) == before);
    DunnetControl::setExecHook(nullptr);
    reused->done();
    return 0;
}
