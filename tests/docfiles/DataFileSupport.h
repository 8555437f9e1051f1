/*
 * Builds data windows, turns them into file bytes and back in memory, and compares what two
 * windows store, for the data-file tests. A typical path fills a window, settles it, writes it
 * with writeWindow, reads the bytes with readIntoNewWindow and hands both windows to
 * storedDifference, which reports the first mismatch as text. StoredState takes the per-column
 * part of that comparison. Files of old versions are put together by hand through Bytes and
 * oldFixture, so reading them is tested without relying on the program's own writers for the whole
 * layout.
 */
#pragma once

#include "shell/MPApplication.h"
#include "core/StreamHelpers.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableModel.h"
#include "data/window/DataWindow.h"
#include "data/window/datawindow/Fixture.h"
#include "docfiles/DataFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtTest>

#include <cstring>
#include <memory>

namespace DataFileTest
{

// A registered hidden window, closed and deleted with its owner.
struct WindowHandle {
    DataWindow *window = nullptr;
    explicit WindowHandle(DataWindow *w) : window(w) {}
    ~WindowHandle()
    {
        if (window) {
            // The changed mark goes first and the close discards, so a test may end, even through
            // a failed check, with unsaved edits in its window.
            window->setWindowChanged(false);
            window->closeWindow(MP::DiscardChanges);
        }
        // No event loop runs between test steps, so a delete posted by deleteLater has to be
        // delivered here for the window to be gone when the handle is.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DataWindow *operator->() const { return window; }
    DataWindow *get() const { return window; }
};

inline DataWindow *newWindow(int columns, int rows)
{
    return MPApplication::instance()->createNewDataWindow(columns, rows, false, false);
}

// Five typed columns filled in rows 0 .. 14, row 3 of the first masked, row 7
// of the float column empty.
inline void fillFiveTypes(DataWindow *w)
{
    fillFixtureWindow(w, 15);
}

// Gives a filled window a clean baseline: no undo steps and not changed, so that what a test sees
// afterwards comes from the step it tests.
inline void settle(DataWindow *w)
{
    w->clearUndoStack();
    w->setWindowChanged(false);
}

// Versions above 13 go through the current writer, 13 and below through the old one. A failed
// write gives an empty array, so a caller that needs the bytes checks for that.
inline QByteArray writeWindow(DataWindow *w, int version)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    const int result = version > 13 ? saveAsBinaryVersion(stream, w, version) : saveAsOldVersion(stream, w, version);
    if (result != 0)
        return QByteArray();
    return buffer.data();
}

// Reads bytes into a new window; the result code through result.
inline DataWindow *readIntoNewWindow(const QByteArray &bytes, int &result)
{
    // Two columns and 100 rows stand until a read replaces them. The window is returned after a
    // failed read too, so the caller owns it either way and can check that it was left alone.
    DataWindow *w = newWindow(2, 100);
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    bool report = true;
    int version = 0;
    result = readBinaryData(buffer, w, report, version, false);
    return w;
}

// Differs from readIntoNewWindow in the last argument, true, which merges the bytes into the given
// window at its current cell.
inline int mergeInto(DataWindow *w, const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    bool report = true;
    int version = 0;
    return readBinaryData(buffer, w, report, version, true);
}

// What a file keeps of a window: per column its type, header and its stored
// rows (fill words and value bits).
struct StoredState {
    QVector<int> types;
    QVector<ColumnInfo> headers;
    QVector<QVector<short>> fills;
    QVector<QStringList> cells;

    static StoredState of(const DataWindow *w)
    {
        StoredState s;
        // Rows past a column's own stored count are left out, as columns can differ in length and
        // a read window can have another number of rows.
        const StoredColumns stored = storedColumnsOf(w);
        for (int c = 0; c < w->getColumnCount(); ++c) {
            const AbstractDataColumn &column = w->columnRef(c);
            s.types.append(column.getDataType());
            s.headers.append(column.getColumnInfo());
            s.fills.append(column.getFillSection(0, stored.rows.at(c)));
            QStringList cells;
            for (int r = 0; r < stored.rows.at(c); ++r) {
                if (column.getDataType() == MP::TextType) {
                    cells << column.getStringValue(r);
                } else {
                    const double d = column.getDataValue(r);
                    quint64 bits;
                    // The bits of the double are compared, not its value: NaN would differ from
                    // itself and 0.0 would equal -0.0 in a comparison of values.
                    std::memcpy(&bits, &d, sizeof bits);
                    cells << QString::number(bits, 16);
                }
            }
            s.cells.append(cells);
        }
        return s;
    }
};

inline QString headerDifference(const ColumnInfo &a, const ColumnInfo &b, bool currentLayout)
{
    // The current layout must return the header whole. For an old one the fields below are
    // compared one by one, and the first that differs is named.
    if (currentLayout)
        return a == b ? QString() : QStringLiteral("header");
    if (a.getNumberFormat() != b.getNumberFormat())
        return QStringLiteral("number format");
    if (a.getColumnName() != b.getColumnName())
        return QStringLiteral("name %1 vs %2").arg(a.getColumnName(), b.getColumnName());
    if (a.getTextColor() != b.getTextColor() || a.getBackgroundColor() != b.getBackgroundColor())
        return QStringLiteral("colours");
    if (a.getFont().family() != b.getFont().family() || a.getFont().pointSize() != b.getFont().pointSize()
        || a.getFont().bold() != b.getFont().bold() || a.getFont().italic() != b.getFont().italic())
        return QStringLiteral("font");
    if (a.getAlignment() != b.getAlignment())
        return QStringLiteral("alignment");
    return QString();
}

// The first difference between what two windows store, or an empty text.
inline QString storedDifference(const DataWindow *a, const DataWindow *b, bool currentLayout)
{
    const StoredState x = StoredState::of(a);
    const StoredState y = StoredState::of(b);
    // Checked before the loop, which indexes the columns of y by the count of x.
    if (x.types.size() != y.types.size())
        return QStringLiteral("column count %1 vs %2").arg(x.types.size()).arg(y.types.size());
    for (int c = 0; c < x.types.size(); ++c) {
        if (x.types[c] != y.types[c])
            return QStringLiteral("type of column %1").arg(c);
        const QString header = headerDifference(x.headers[c], y.headers[c], currentLayout);
        if (!header.isEmpty())
            return QStringLiteral("column %1: %2").arg(c).arg(header);
        if (x.fills[c] != y.fills[c])
            return QStringLiteral("fill words of column %1").arg(c);
        if (x.cells[c] != y.cells[c])
            return QStringLiteral("cells of column %1").arg(c);
    }
    if (a->getPostedNoteText() != b->getPostedNoteText())
        return QStringLiteral("note");
    if (a->getCurrentCell() != b->getCurrentCell())
        return QStringLiteral("current cell");
    if (a->isToolWidgetShown() != b->isToolWidgetShown())
        return QStringLiteral("tool strip");
    if (a->getTableModel()->getHeaderIsExpanded() != b->getTableModel()->getHeaderIsExpanded())
        return QStringLiteral("header mode");
    const int n = a->getColumnCount();
    if (a->getDataTable()->getColumnSizes(0, n - 1) != b->getDataTable()->getColumnSizes(0, n - 1))
        return QStringLiteral("column widths");
    const int h = storedColumnsOf(a).largest;
    // With no stored rows the range would be 0 to -1, so the heights are skipped.
    if (h > 0 && a->getDataTable()->getRowSizes(0, h - 1) != b->getDataTable()->getRowSizes(0, h - 1))
        return QStringLiteral("row heights");
    return QString();
}

// Big-endian bytes of old layouts, built field by field.
struct Bytes {
    QByteArray data;
    // Holds a pointer to data and so must be declared after it. QDataStream is big-endian unless
    // told otherwise.
    QDataStream out{&data, QIODevice::WriteOnly};
    Bytes &i8(int v) { out << qint8(v); return *this; }
    Bytes &i16(int v) { out << qint16(v); return *this; }
    Bytes &i32(int v) { out << qint32(v); return *this; }
    // Streaming a float with << would take eight bytes at QDataStream's default precision; the old
    // layouts have four-byte floats.
    Bytes &f32(float v) { writeFloat(out, v); return *this; }
    Bytes &f64(double v) { writeDouble(out, v); return *this; }
    Bytes &zeros(int n) { writeEmptyBytes(out, n); return *this; }
    Bytes &name(const char *text, int size)
    {
        QByteArray field(size, '\0');
        // At most size - 1 bytes are copied, so the field ends in a zero: "alpha" in 40 bytes is 5
        // letters and 35 zeros.
        std::memcpy(field.data(), text, std::min<size_t>(strlen(text), size_t(size - 1)));
        writeByteArray(out, field.constData(), size);
        return *this;
    }
    // Streaming a QByteArray with << would put its length in front; this adds the bare bytes.
    Bytes &raw(const QByteArray &bytes) { writeByteArray(out, bytes.constData(), bytes.size()); return *this; }
};

// An old column info record: fixed format, digits 3, the title.
inline QByteArray oldColInfo(const char *title)
{
    Bytes b;
    // Eight bytes of settings and a title field of 128 make a record of 136 bytes.
    b.i8(90).i8(1).i8(1).i8(0).i8(3).i8(0).i16(0).name(title, 128);
    return b.data;
}

// A file of an old version with two columns: a float column of three rows
// (1.5, masked 2.5, 4) named "alpha" and a double column of two rows (10, 20)
// named "beta", and from version 5 the note "old note".
inline QByteArray oldFixture(int version)
{
    Bytes b;
    b.i16(version).i16(2);
    const QByteArray note("old note");
    // Each branch fills the header to 512 bytes. Versions 3 and 4 keep row counts and types inside
    // it; later ones put them right after it.
    if (version == 3) {
        b.i16(3).i16(2).zeros(2 * 8);
        b.name("alpha", 40).name("beta", 40).zeros(40 * 8);
        b.i16(0).i16(3).zeros(2 * 8).zeros(68);
    } else if (version == 4) {
        b.i16(3).i16(2).zeros(2 * 18);
        b.i16(0).i16(3).zeros(2 * 18).zeros(428);
    } else {
        b.i16(90).i16(0x0101).i16(3).i16(0).i32(note.size());
        if (version >= 8)
            b.i16(0).i8(1);
        if (version >= 9)
            b.i16(0);
        // The fill makes up for the fields added above: 21 + 491, 19 + 493 and 16 + 496 bytes all
        // give 512.
        b.zeros(version >= 9 ? 491 : version >= 8 ? 493 : 496);
        if (version >= 11)
            b.i32(3).i32(2);
        else
            b.i16(3).i16(2);
        b.i16(0).i16(3);
    }
    if (version >= 4)
        b.name("alpha", 40).name("beta", 40);
    // Three values, then a fill word for each row: 1 is filled, 3 is filled and masked.
    b.f32(1.5f).f32(2.5f).f32(4.0f).i16(1).i16(3).i16(1);
    if (version >= 6)
        b.raw(oldColInfo("alpha"));
    b.f64(10).f64(20).i16(1).i16(1);
    if (version >= 6)
        b.raw(oldColInfo("beta"));
    // The note comes last and has no length of its own here; the header holds it.
    if (version >= 5)
        b.raw(note);
    return b.data;
}

} // namespace DataFileTest
