/*
 * Helpers for clipboard tests: they place a binary record, text or an extra format on the system
 * clipboard, read them back, select cells in a window and build expected string bytes.
 */
#pragma once

#include "data/window/DataWindow.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QUndoStack>

namespace ClipboardTest
{

inline const QString &recordKind()
{
    static const QString kind = QStringLiteral("marigoldPlot/data-window-binary");
    return kind;
}

// Null and empty differ: a null text or record leaves its format out, while an empty non-null one
// is still offered.
inline void setClipboard(const QByteArray &record, const QString &text,
                         const QString &extraFormat = QString())
{
    auto *mime = new QMimeData;
    if (!text.isNull())
        mime->setText(text);
    if (!record.isNull())
        mime->setData(recordKind(), record);
    if (!extraFormat.isEmpty())
        mime->setData(extraFormat, QByteArray("1"));
    // The clipboard takes ownership of the mime object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

inline QByteArray clipboardRecord()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    return mime != nullptr ? mime->data(recordKind()) : QByteArray();
}

inline QString clipboardText()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    return mime != nullptr && mime->hasText() ? mime->text() : QString();
}

inline void select(DataWindow &w, int top, int left, int bottom, int right)
{
    w.setSelectionRangeCmd(DataTableCellRange(top, left, bottom, right), DataTableCell(top, left), false);
}

// The big-endian bytes of a QString as a QDataStream writes it.
inline QByteArray stringBytes(const QString &text)
{
    QByteArray out;
    // The length prefix counts bytes, not characters: "ab" gives 00 00 00 04 00 61 00 62.
    const quint32 n = quint32(text.size()) * 2;
    out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    for (const QChar c : text)
        out.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    return out;
}

} // namespace ClipboardTest
