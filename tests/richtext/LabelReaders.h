#pragma once

// The label and style-run readers run on untrusted bytes, with what each
// promises after a read checked: a run that fails to read is left as it was;
// a label, read or not, still measures, draws and writes, and what it writes
// reads back to the same bytes. Used by the stream test and the fuzz target.

#include "core/MPException.h"
#include "richtext/MPLabel.h"
#include "support/ReaderOutcome.h"

#include <QByteArray>
#include <QDataStream>
#include <QImage>
#include <QPainter>

namespace LabelReaders
{

enum Reader { LabelRecord, StyleRunRecord, ReaderCount };

inline const char *readerName(int reader)
{
    static const char *const names[ReaderCount] = {"label", "stylerun"};
    return reader >= 0 && reader < ReaderCount ? names[reader] : "";
}

inline int readerFromName(const QString &name)
{
    return MalformedInput::readerIndex(readerName, ReaderCount, name);
}

using MalformedInput::Outcome;

namespace detail
{

inline QByteArray written(const MPLabel &label)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    label.writeToStream(out, 23);
    return bytes;
}

// Every use a label read from a file meets: measuring and drawing in every
// justification and rotation, the frame, the size and the reduced text.
inline void useLabel(MPLabel &label, const QVector<QColor> &colors)
{
    QImage image(96, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int justification = 0; justification <= 2; ++justification) {
        label.getFrame(QPointF(10, 20), &painter, justification);
        label.drawLabel(&painter, colors, QPointF(48, 24), justification, justification, 1.0);
    }
    label.drawLabel(&painter, colors, QPointF(48, 24), 0, 3, 2.0);
    label.getSize(&painter, 2, 2);
    label.getSize(nullptr, 0, 0);
    MPLabel::reduceStyleString(label.getText());
}

} // namespace detail

inline Outcome run(int reader, const QByteArray &bytes)
{
    Outcome outcome;
    QDataStream in(bytes);
    if (reader == StyleRunRecord) {
        const MPStyleRun before(QFont(QStringLiteral("Times"), 12), 3, 2);
        MPStyleRun run = before;
        try {
            run.readFromStream(in);
        } catch (const MPException &) {
            outcome.threw = true;
        }
        outcome.streamOk = in.status() == QDataStream::Ok;
        if (outcome.threw)
            outcome.promiseKept = run == before;
        else if (!outcome.streamOk)
            outcome.promiseKept = false;
        return outcome;
    }
    MPLabel label(QStringLiteral("kept"), MPStyleRun(QFont(QStringLiteral("Times"), 12), 7, 0));
    try {
        label.readFromStream(in);
    } catch (const MPException &) {
        outcome.threw = true;
    }
    outcome.streamOk = in.status() == QDataStream::Ok;
    if (!outcome.threw && !outcome.streamOk)
        outcome.promiseKept = false;
    // Partly read or not, the label is usable and its written form is stable.
    static const QVector<QColor> colors{Qt::black, Qt::red, Qt::blue};
    detail::useLabel(label, colors);
    const QByteArray once = detail::written(label);
    MPLabel again;
    QDataStream back(once);
    try {
        again.readFromStream(back);
    } catch (const MPException &) {
        outcome.promiseKept = false;
        return outcome;
    }
    if (detail::written(again) != once)
        outcome.promiseKept = false;
    return outcome;
}

} // namespace LabelReaders
