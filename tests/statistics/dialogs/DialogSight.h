#pragma once

// What a user sees of a dialog shown on the screen, measured on its
// geometry and on its grabbed picture: the whole frame on the screen, every
// part inside the dialog, every button's and label's text whole and drawn.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QWidget>

namespace DialogSight
{

inline QString nameOf(const QWidget *part)
{
    const QString name = part->objectName().isEmpty() ? QStringLiteral("(unnamed)") : part->objectName();
    return QString::fromLatin1(part->metaObject()->className()) + QLatin1Char(' ') + name;
}

// The parts of a scrolled view move inside its viewport, out of sight by design.
inline bool insideScrolledView(const QWidget *part, const QWidget *dialog)
{
    for (const QWidget *up = part->parentWidget(); up && up != dialog; up = up->parentWidget()) {
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(up)) {
            if (area->viewport()->isAncestorOf(part))
                return true;
        }
    }
    return false;
}

// A text as the widget draws it: "&&" is an ampersand, a lone '&' marks the shortcut.
inline QString shownText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The room a button gives its text, as its style lays the button out.
inline QRect textRoom(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle *style = button->style();
    if (qobject_cast<QCheckBox *>(button))
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
    if (qobject_cast<QRadioButton *>(button))
        return style->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    return style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

// More than one colour in the rectangle of the picture: something is drawn there.
inline bool inked(const QImage &picture, const QRect &area)
{
    const QRect inside = area.intersected(picture.rect());
    if (inside.isEmpty())
        return false;
    const QRgb first = picture.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (picture.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

// Everything a user would find cut, hidden or off the screen; empty when
// the dialog shows whole. The picture is the dialog's grab at its size.
inline QStringList faults(QWidget &dialog, const QImage &picture)
{
    QStringList found;
    const qreal ratio = picture.devicePixelRatio();
    if (picture.size() != dialog.size() * ratio)
        found << QStringLiteral("the picture is %1 x %2 for a dialog %3 x %4")
                     .arg(picture.width())
                     .arg(picture.height())
                     .arg(dialog.width())
                     .arg(dialog.height());
    if (const QScreen *screen = dialog.screen()) {
        const QRect room = screen->availableGeometry();
        if (!room.contains(dialog.frameGeometry()))
            found << QStringLiteral("the dialog at (%1, %2) %3 x %4 leaves the screen's %5 x %6")
                         .arg(dialog.frameGeometry().x())
                         .arg(dialog.frameGeometry().y())
                         .arg(dialog.frameGeometry().width())
                         .arg(dialog.frameGeometry().height())
                         .arg(room.width())
                         .arg(room.height());
    }
    const auto scaled = [ratio](const QRect &r) {
        return QRect((r.topLeft() * ratio), r.size() * ratio);
    };
    for (QWidget *part : dialog.findChildren<QWidget *>()) {
        if (!part->isVisibleTo(&dialog) || insideScrolledView(part, &dialog))
            continue;
        const QRect where(part->mapTo(&dialog, QPoint(0, 0)), part->size());
        if (!dialog.rect().contains(where))
            found << nameOf(part) + QStringLiteral(" reaches out of the dialog");
        if (auto *button = qobject_cast<QAbstractButton *>(part)) {
            const QString text = shownText(button->text());
            if (text.isEmpty())
                continue;
            const int needed = button->fontMetrics().horizontalAdvance(text);
            const QRect room = textRoom(button);
            if (room.width() < needed || room.height() < button->fontMetrics().height())
                found << QStringLiteral("%1 \"%2\" needs %3 x %4 for its text and has %5 x %6")
                             .arg(nameOf(part), text)
                             .arg(needed)
                             .arg(button->fontMetrics().height())
                             .arg(room.width())
                             .arg(room.height());
            if (!inked(picture, scaled(room.translated(where.topLeft()))))
                found << QStringLiteral("%1 \"%2\" shows no text on the picture").arg(nameOf(part), text);
        } else if (auto *label = qobject_cast<QLabel *>(part)) {
            const QString text = shownText(label->text());
            if (text.trimmed().isEmpty() || Qt::mightBeRichText(text))
                continue;
            const QRect room = label->contentsRect();
            const QSize needed = label->wordWrap()
                                     ? QSize(0, label->heightForWidth(label->width()))
                                     : label->fontMetrics().size(Qt::TextShowMnemonic, text);
            if (room.width() < needed.width() || label->height() < needed.height())
                found << QStringLiteral("%1 \"%2\" needs %3 x %4 and has %5 x %6")
                             .arg(nameOf(part), text)
                             .arg(needed.width())
                             .arg(needed.height())
                             .arg(room.width())
                             .arg(label->height());
            if (!inked(picture, scaled(room.translated(where.topLeft()))))
                found << QStringLiteral("%1 \"%2\" shows no text on the picture").arg(nameOf(part), text);
        }
    }
    return found;
}

// The words and numbers of a text in their order, whatever tabs, table
// cells or line ends stand between them.
inline QStringList words(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("[\\s\\x{2029}\\x{2028}]+")), Qt::SkipEmptyParts);
}

// What the results view shows differs from the results text: the first
// word that differs and its place, or empty when they agree.
inline QString shownDiffers(const QTextEdit *view, const QString &results)
{
    const QStringList shown = words(view->toPlainText());
    const QStringList wanted = words(results);
    for (int i = 0; i < std::max(shown.size(), wanted.size()); ++i) {
        if (shown.value(i) != wanted.value(i))
            return QStringLiteral("word %1: the view shows \"%2\", the results say \"%3\"")
                .arg(i)
                .arg(shown.value(i), wanted.value(i));
    }
    return QString();
}

} // namespace DialogSight
