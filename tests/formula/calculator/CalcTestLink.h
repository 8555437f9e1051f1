/*
 * Implements CalcDataLink on plain vectors, so formula code can run without a real window and its
 * effects can be checked afterwards. Tests prepare and inspect cells through direct helpers that
 * bypass the counters, while the overrides for cell access first pass guard(), which counts a
 * fault once the window is gone. Cell writes also pass wrote(), which counts them and calls a hook
 * that may close the window in mid-run. The calls of the change bracket just append a word to the
 * event log, so a test can compare their whole order.
 */
#pragma once

#include "formula/CalcDataLink.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A data window for the calculator's tests and benchmarks: columns held in
// vectors, a selection, the undo flag and a log of the change bracket. The
// "window" is a plain object; deleting it closes the window, after which any
// cell access is counted as a fault.
class CalcTestLink : public CalcDataLink
{
public:
    struct Column {
        bool text = false;
        QString name;
        std::vector<double> values;
        std::vector<QString> texts;
        // Bit 1 means the cell holds something and bit 2 that it is masked, so 3 is a filled but
        // masked cell and 0 an empty one.
        std::vector<short> fill;
    };

    CalcTestLink(int columns, int rows) : windowObject(new QObject)
    {
        for (int c = 0; c < columns; ++c)
            appendColumn(rows);
        rowTotal = rows;
    }
    // The QPointer turns null when its object is deleted, so after closeWindow() this deletes a
    // null pointer, which does nothing.
    ~CalcTestLink() override { delete windowObject.data(); }

    // ---- Set-up and inspection
    void closeWindow() { delete windowObject.data(); }
    Column &col(int c) { return columns.at(size_t(c)); }
    // Must come before putText(), because a number column has no texts and at() would throw. A
    // second call blanks the texts but leaves the fill bits as they were.
    void setTextColumn(int c)
    {
        Column &column = col(c);
        column.text = true;
        column.texts.assign(column.values.size(), QString());
    }
    void put(int row, int c, double v)
    {
        col(c).values.at(size_t(row)) = v;
        // Assigns rather than adds the bit, so a masked cell (3) becomes 1. Call mask() after
        // put(), not before.
        col(c).fill.at(size_t(row)) = 1;
    }
    void putText(int row, int c, const QString &t)
    {
        col(c).texts.at(size_t(row)) = t;
        col(c).fill.at(size_t(row)) = 1;
    }
    void mask(int row, int c) { col(c).fill.at(size_t(row)) |= 2; }
    // This and the two readers below skip guard(), so results can still be inspected after the
    // window has closed, without adding faults.
    double at(int row, int c) const { return columns.at(size_t(c)).values.at(size_t(row)); }
    bool filled(int row, int c) const { return columns.at(size_t(c)).fill.at(size_t(row)) & 1; }
    bool masked(int row, int c) const { return columns.at(size_t(c)).fill.at(size_t(row)) & 2; }
    void select(int top, int left, int bottom, int right)
    {
        selected = true;
        selection = {top, left, bottom, right};
    }

    mutable int faults = 0;  // cell accesses after the window closed
    QStringList events;      // the change bracket and growth, in order
    bool noUndo = false;
    bool refuseGrowth = false;
    int writes = 0;
    mutable int blockReads = 0; // readRows calls: runs that took the column loop
    // Called on every write, with its row and column.
    std::function<void(int, int)> onWrite;
    // The fits of the window: answers as curveFitValue does.
    std::function<int(int, int, double, double &, const QString &)> fits;

    // ---- The link
    bool isAvailable() const override { return !windowObject.isNull(); }
    void protect(AbortCheck &) override {}
    QWidget *dialogParent() const override { return nullptr; }
    // Zero after closing, although the vectors still hold their data.
    int columnCount() const override { return isAvailable() ? int(columns.size()) : 0; }
    int rowCount() const override { return isAvailable() ? rowTotal : 0; }
    void rememberSelection() override { events << QStringLiteral("remember"); }
    // Leaves block untouched when nothing is selected.
    bool selectionBlock(CalcCellBlock &block) const override
    {
        if (selected)
            block = selection;
        return selected;
    }
    void restoreSelection() override { events << QStringLiteral("restore"); }
    bool isTextColumn(int c) const override { return guard() && columns.at(size_t(c)).text; }
    int fillBits(int row, int c) const override
    {
        return guard() ? columns.at(size_t(c)).fill.at(size_t(row)) & 3 : 0;
    }
    void readRows(int c, int first, int count, double *values, unsigned char *bits) const override
    {
        ++blockReads;
        // Goes cell by cell through the guarded readers, so on a closed window each row adds two
        // faults: a count of 4 gives 8. Both arrays need room for count entries.
        for (int i = 0; i < count; ++i) {
            bits[i] = (unsigned char)fillBits(first + i, c);
            values[i] = value(first + i, c);
        }
    }
    double value(int row, int c) const override
    {
        if (!guard())
            return 0.0;
        const Column &column = columns.at(size_t(c));
        // A text column answers with its row number counted from one, so row 0 reads as 1.0 and
        // row 4 as 5.0, whatever the text is.
        return column.text ? row + 1.0 : column.values.at(size_t(row));
    }
    QString text(int row, int c) const override
    {
        return guard() && columns.at(size_t(c)).text ? columns.at(size_t(c)).texts.at(size_t(row)) : QString();
    }
    void setValue(int row, int c, double v) override
    {
        // False also when the onWrite hook has just closed the window; the write is then counted
        // but not stored.
        if (!wrote(row, c))
            return;
        col(c).values.at(size_t(row)) = v;
        col(c).fill.at(size_t(row)) = 1;
    }
    void setText(int row, int c, const QString &t) override
    {
        if (!wrote(row, c))
            return;
        col(c).texts.at(size_t(row)) = t;
        col(c).fill.at(size_t(row)) = 1;
    }
    void clearCell(int row, int c) override
    {
        if (!wrote(row, c))
            return;
        // Drops the filled and the masked bit together, so 3 becomes 0.
        col(c).fill.at(size_t(row)) &= ~3;
        col(c).values.at(size_t(row)) = 0.0;
        if (col(c).text)
            col(c).texts.at(size_t(row)).clear();
    }
    void setMasked(int row, int c, bool on) override
    {
        if (!wrote(row, c))
            return;
        short &word = col(c).fill.at(size_t(row));
        // Changes just the mask bit: a filled cell goes from 1 to 3 and back to 1, and an empty
        // one can be masked as 2.
        word = on ? short(word | 2) : short(word & ~2);
    }
    // Guarded, but neither counted in writes nor reported to onWrite.
    void setColumnName(int c, const QString &name) override
    {
        if (guard())
            col(c).name = name;
    }
    bool addColumns(int count) override
    {
        // Logged before the check, so a refused attempt shows in events too. The result is true on
        // failure, here and in addRows().
        events << QStringLiteral("addColumns %1").arg(count);
        if (!guard() || refuseGrowth)
            return true;
        for (int i = 0; i < count; ++i)
            appendColumn(rowTotal);
        return false;
    }
    bool addRows(int count) override
    {
        events << QStringLiteral("addRows %1").arg(count);
        if (!guard() || refuseGrowth)
            return true;
        rowTotal += count;
        // The new rows start empty with fill 0. Texts grow in text columns only, which keeps them
        // as long as values there.
        for (Column &column : columns) {
            column.values.resize(size_t(rowTotal), 0.0);
            column.fill.resize(size_t(rowTotal), 0);
            if (column.text)
                column.texts.resize(size_t(rowTotal));
        }
        return false;
    }
    int curveFitValue(int c, int kind, double x, double &y, const QString &name) override
    {
        if (!guard())
            return FitRefused;
        return fits ? fits(c, kind, x, y, name) : FitRefused;
    }
    bool isNoUndo() const override { return noUndo; }
    void setNoUndo(bool on) override
    {
        noUndo = on;
        // The flag is inverted in the log: setNoUndo(true) writes "undo off". It is logged even if
        // the flag does not change.
        events << (on ? QStringLiteral("undo off") : QStringLiteral("undo on"));
    }
    void openChanges() override { events << QStringLiteral("open"); }
    void markChanged() override { events << QStringLiteral("changed"); }
    void announceHeaders() override { events << QStringLiteral("headers"); }
    void announceData() override { events << QStringLiteral("data"); }
    void closeChanges() override { events << QStringLiteral("close"); }

private:
    void appendColumn(int rows)
    {
        Column column;
        column.values.assign(size_t(rows), 0.0);
        column.fill.assign(size_t(rows), 0);
        // May move the whole vector, so a reference taken from col() must not be used after
        // addColumns().
        columns.push_back(column);
    }
    bool guard() const
    {
        if (isAvailable())
            return true;
        ++faults;
        return false;
    }
    // Tells the setters whether to store. The hook runs before the store and so still sees the old
    // cell content.
    bool wrote(int row, int c)
    {
        if (!guard())
            return false;
        ++writes;
        if (onWrite)
            onWrite(row, c);
        // Asked again because the hook may have closed the window. This uses isAvailable(), not
        // guard(), so such a close adds no fault by itself.
        return isAvailable();
    }

    QPointer<QObject> windowObject;
    std::vector<Column> columns;
    int rowTotal = 0;
    bool selected = false;
    CalcCellBlock selection;
};
