#pragma once

// Checks of the windows an import made, written as short lines so that one
// table can hold the cases of a reader:
//   "w:title=Name"        window w's title
//   "w:name:c=Text"       column c's name
//   "w:type:c=2"          column c's data type
//   "w:num:r:c=1.5"       the number in row r of column c
//   "w:text:r:c=abc"      the text in row r of column c
//   "w:empty:r:c"         row r of column c holds nothing
//   "w:date:c=8"          column c's date format code (time: "w:time:c=1", decimal: "w:dec:c=1/2")
//   "w:rows=200"          the window's row count

#include "resources/ErrorStrings.h"
#include "shell/Messages.h"
#include "shell/WindowLookup.h"
#include "shell/MessageCatcher.h"
#include "core/NumberFormat.h"
#include "data/window/DataWindow.h"
#include "import/ExcelImport.h"

#include <QFileInfo>

#include <functional>

#include <QCoreApplication>
#include <QtTest>

#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>

namespace ExcelTest
{

// An empty text when every check holds, else the first that does not.
inline QString checkWindows(const QVector<DataWindow *> &windows, const QStringList &checks)
{
    for (const QString &check : checks) {
        const int eq = check.indexOf(QLatin1Char('='));
        const QString left = eq < 0 ? check : check.left(eq);
        const QString want = eq < 0 ? QString() : check.mid(eq + 1);
        const QStringList p = left.split(QLatin1Char(':'));
        const int w = p.value(0).toInt();
        if (w < 0 || w >= windows.size())
            return check + QStringLiteral(": no window %1 (%2 made)").arg(w).arg(windows.size());
        const DataWindow *window = windows.at(w);
        const QString what = p.value(1);
        QString got;
        if (what == QLatin1String("title")) {
            got = window->getWindowName();
        } else if (what == QLatin1String("rows")) {
            got = QString::number(window->getRowCount());
        } else {
            const int c = p.last().toInt();
            if (c < 0 || c >= window->getColumnCount())
                return check + QStringLiteral(": no column %1").arg(c);
            const AbstractDataColumn &column = window->columnRef(c);
            const NumberFormat format = column.getColumnInfo().getNumberFormat();
            const int r = p.size() > 3 ? p.at(2).toInt() : 0;
            if ((what == QLatin1String("num") || what == QLatin1String("text") || what == QLatin1String("empty")) &&
                (r < 0 || r >= window->getRowCount()))
                return check + QStringLiteral(": no row %1").arg(r);
            if (what == QLatin1String("name")) {
                got = column.getColumnName();
            } else if (what == QLatin1String("type")) {
                got = QString::number(int(column.getDataType()));
            } else if (what == QLatin1String("num")) {
                if (!column.isFilled(r))
                    return check + QStringLiteral(": empty");
                const double v = column.getDataValue(r);
                if (std::fabs(v - want.toDouble()) <= 1e-9 * std::max(1.0, std::fabs(v)))
                    continue;
                got = QString::number(v, 'g', 17);
            } else if (what == QLatin1String("text")) {
                if (!column.isFilled(r))
                    return check + QStringLiteral(": empty");
                got = column.getStringValue(r);
            } else if (what == QLatin1String("empty")) {
                if (column.isFilled(r))
                    return check + QStringLiteral(": filled");
                continue;
            } else if (what == QLatin1String("date")) {
                got = QString::number(format.getDateFormat());
                if (format.getFlags() & NumberFormat::RelativeTime)
                    got += QStringLiteral(" (time)");
            } else if (what == QLatin1String("time")) {
                got = QString::number(format.getTimeFormat());
                if (!(format.getFlags() & NumberFormat::RelativeTime))
                    got += QStringLiteral(" (no time flag)");
            } else if (what == QLatin1String("dec")) {
                got = QStringLiteral("%1/%2").arg(format.getDecimalFormat()).arg(format.getDigits());
            } else {
                return check + QStringLiteral(": unknown check");
            }
        }
        if (got != want)
            return check + QStringLiteral(": got \"%1\"").arg(got);
    }
    return QString();
}

// The data windows that an open command has just shown, count of them, in
// the order shown: each is hidden once taken, so that the one shown before
// it comes to the front.
inline QVector<DataWindow *> takeShownWindows(int count)
{
    QVector<DataWindow *> shown;
    for (int i = 0; i < count; ++i) {
        auto *w = qobject_cast<DataWindow *>(FindFrontWindowOfType(DataWindowType, true, true));
        if (!w)
            break;
        w->hide();
        shown.prepend(w);
    }
    return shown;
}

inline void closeWindows(const QVector<DataWindow *> &windows)
{
    for (DataWindow *w : windows) {
        w->setWindowChanged(false);
        w->closeWindow(MP::DiscardChanges);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The message of an import that could not read count cells, the first of
// them at places ("column/row", rows from 1).
inline QString unreadMessage(const QStringList &places, int count)
{
    UnreadFields fields;
    for (int i = 0; i < count; ++i) {
        const QStringList at = places.value(i).split(QLatin1Char('/'));
        fields.add(at.value(0), at.value(1).toLongLong());
    }
    return fields.message();
}

// The open command (File > Open's OpenAFile, from the tests, which may
// call it): true on failure.
using OpenCommand = std::function<bool(const QString &)>;

// Opens the file through the open command: its windows, count of them,
// hold the checks, and it says one thing at most.
inline void opensWindowsHolding(const OpenCommand &open, const QString &path, int count, const QStringList &checks)
{
    MessageCatcher messages;
    QVERIFY(!open(path));
    QVERIFY2(messages.texts.size() <= 1, qPrintable(messages.texts.join(QLatin1Char('\n'))));
    const QVector<DataWindow *> shown = takeShownWindows(count);
    const QString failure = checkWindows(shown, checks);
    closeWindows(shown);
    QCOMPARE(shown.size(), count);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Opens the file through the open command: the sheets titled open, in
// order; the one message names each failed sheet ("sheet|why").
inline void opensSheetsSaying(const OpenCommand &open, const QString &path, const QStringList &titles,
                              const QStringList &failed)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int windows = DataWindow::m_dataWinCount;
    MessageCatcher messages;
    QCOMPARE(open(path), titles.isEmpty());
    QStringList lines;
    for (const QString &f : failed)
        lines << GetErrorString(ErrorStrings::Err320).arg(f.section('|', 0, 0), QFileInfo(path).fileName(), f.section('|', 1));
    QCOMPARE(messages.texts, QStringList{lines.join(QLatin1Char('\n'))});
    QCOMPARE(DataWindow::m_dataWinCount, windows + titles.size());
    const QVector<DataWindow *> shown = takeShownWindows(titles.size());
    QStringList got;
    for (const DataWindow *w : shown)
        got << w->getWindowName();
    closeWindows(shown);
    QCOMPARE(got, titles);
}

// Opens the file of one sheet through the open command: the checks hold,
// and the one message counts the unread cells (none: no message).
inline void opensCellsSaying(const OpenCommand &open, const QString &path, const QStringList &checks,
                             const QStringList &places, int count)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int windows = DataWindow::m_dataWinCount;
    MessageCatcher messages;
    QVERIFY(!open(path));
    QCOMPARE(messages.texts, count ? QStringList{unreadMessage(places, count)} : QStringList());
    QCOMPARE(DataWindow::m_dataWinCount, windows + 1);
    const QVector<DataWindow *> shown = takeShownWindows(1);
    const QString failure = checkWindows(shown, checks);
    closeWindows(shown);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Opens the file of one sheet through the open command: the checks hold,
// and the one message is the one given.
inline void opensOneWindowSaying(const OpenCommand &open, const QString &path, const QStringList &checks,
                                 const QString &message)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MessageCatcher messages;
    QVERIFY(!open(path));
    QCOMPARE(messages.texts, QStringList{message});
    const QVector<DataWindow *> shown = takeShownWindows(1);
    const QString failure = checkWindows(shown, checks);
    closeWindows(shown);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(failure.isEmpty(), qPrintable(failure.left(300)));
}

} // namespace ExcelTest

// Opens a workbook of sheets wider than a window through open (the test's
// way to the open command, which answers true on failure): the column
// limit's message comes once, every sheet opens without the cells past the
// limit, each with 1 in its first cell. The windows are closed.
template <typename Open>
void openWiderThanAWindow(const QString &path, int sheets, Open open)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int windows = DataWindow::m_dataWinCount;
    MessageCatcher messages;
    QVERIFY(!open(path));
    QCOMPARE(messages.texts, QStringList{GetErrorString(ErrorStrings::Err0)});
    QCOMPARE(DataWindow::m_dataWinCount, windows + sheets);
    for (int i = 0; i < sheets; ++i) {
        auto *opened = qobject_cast<DataWindow *>(FindFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(opened);
        const bool fits = opened->getColumnCount() <= DataWindow::MaxColumns;
        const double first = opened->columnRef(0).getDataValue(0);
        ExcelImport::discardWindow(opened);
        QVERIFY(fits);
        QCOMPARE(first, 1.0);
    }
}
