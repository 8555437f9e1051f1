#pragma once

// Shared by the text, format, arrowhead, palette and size dialog tests: an
// answer for one dialog class, and the folder the grabs are saved in.

#include "AxisDialogFixtures.h"
#include "support/KeptPictures.h"

#include <QDir>
#include <QWheelEvent>

namespace
{

// The dialog of class D gets act; any other dialog is cancelled.
template <class D>
std::function<void(QDialog &)> on(std::function<void(D &)> act)
{
    return [act](QDialog &d) {
        if (auto *dialog = qobject_cast<D *>(&d))
            act(*dialog);
        else
            d.reject();
    };
}

// Shows the widget and saves its picture; the path is printed so that it can
// be looked at.
inline QString grabTo(QWidget &widget, const QString &name)
{
    const QString folder = KeptPictures::folder();
    widget.show();
    widget.adjustSize();
    QCoreApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    widget.grab().save(path);
    qInfo("grab: %s", qPrintable(path));
    return path;
}

// One notch of the mouse wheel over a widget; true when something took it.
inline bool wheel(QWidget *widget, int delta)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    return QCoreApplication::sendEvent(widget, &event);
}

} // namespace
