#pragma once

// A plot window with undo for the editing tests, and the state that an undo
// must give back.

#include "shell/MPApplication.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/LineObject.h"
#include "plot/windows/PlotWindow.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QStringList>
#include <QUndoStack>

#include <functional>

// Everything an edit may change: the order list, both stores and the settings.
struct EditModel {
    QVector<PListObject> list;
    QVector<QByteArray> objects;
    QVector<PlotLabel> labels;
    PlotSettings settings;

    // A free entry or slot holds nothing, whatever its leftover fields.
    explicit EditModel(const Plot &plot)
        : list(plot.getOrderList()), labels(plot.getLabels()), settings(plot.getPlotSettings())
    {
        for (PListObject &item : list)
            if (item.isEmpty())
                item = PListObject();
        for (PlotLabel &label : labels)
            if (label.isFree())
                label = PlotLabel();
        for (const PlotObject &holder : plot.getObjects()) {
            QByteArray bytes;
            if (!holder.isEmpty()) {
                QDataStream out(&bytes, QIODevice::WriteOnly);
                holder.writeToStream(out, 0);
            }
            objects.append(bytes);
        }
    }
    bool operator==(const EditModel &o) const
    {
        return list == o.list && objects == o.objects && labels == o.labels && settings == o.settings;
    }
    bool operator!=(const EditModel &o) const { return !(*this == o); }
    // Where two states part, for a failing comparison's message.
    QString differences(const EditModel &o) const
    {
        QStringList found;
        for (int i = 0; i < qMax(list.size(), o.list.size()); ++i)
            if (list.value(i) != o.list.value(i))
                found << QStringLiteral("entry %1").arg(i);
        for (int i = 0; i < qMax(objects.size(), o.objects.size()); ++i)
            if (objects.value(i) != o.objects.value(i))
                found << QStringLiteral("object %1").arg(i);
        for (int i = 0; i < qMax(labels.size(), o.labels.size()); ++i)
            if (!(labels.value(i) == o.labels.value(i)))
                found << QStringLiteral("label %1").arg(i);
        if (settings != o.settings)
            found << QStringLiteral("settings");
        return found.join(QStringLiteral(", "));
    }
};

inline PlotLabel editTextLabel(const QString &text, const QPointF &position = QPointF(500, 600))
{
    PlotLabel label;
    label.init();
    label.setText(text);
    label.position = position;
    return label;
}

inline PlotObject editBox(const QRectF &frame)
{
    return PlotObject(new BoxObject(frame, Attributes()));
}

// A text plot window (no data) holding a box, a label and a line with an
// arrow head in the root group, with undo on.
struct EditWindow {
    PlotWindow *window;
    Plot *plot;
    int box = -1, label = -1, line = -1;
    EditWindow(int plotType = 16)
        : window(MPApplication::instance()->createNewPlotWin(MPApplication::instance()->getMasterPlotSettings(),
                                                             MPApplication::instance()->getGeneralFitTable(),
                                                             plotType, false, false)),
          plot(window->getPlot())
    {
        window->setNoUndo(true);
        box = window->buildAddObject(editBox(plot->MapRectLowToRef(QRectF(50, 60, 200, 100))), 1, -1, false, false);
        label = window->buildAddLabel(editTextLabel(QStringLiteral("text")), 1, -1, false, false);
        ArrowHead head(1);
        line = window->buildAddObject(
            PlotObject(new LineObject(head, QLineF(100, 100, 900, 700), Attributes())), 1, -1, false, false);
        plot->recalcAllGroups(1);
        window->setNoUndo(false);
        window->undoStack()->clear();
    }
    ~EditWindow()
    {
        window->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EditWindow(const EditWindow &) = delete;
    EditWindow &operator=(const EditWindow &) = delete;
};

// Answers the plot dialogs for one test and puts the runner back after it.
class DialogAnswers
{
public:
    explicit DialogAnswers(PlotOptionDialogs::Runner runner)
        : previous(PlotOptionDialogs::setRunner(
              [this, runner](PlotOptionDialogs::Request &r) {
                  kinds.append(r.kind);
                  return runner(r);
              }))
    {
    }
    ~DialogAnswers() { PlotOptionDialogs::setRunner(previous); }
    DialogAnswers(const DialogAnswers &) = delete;
    DialogAnswers &operator=(const DialogAnswers &) = delete;
    QVector<PlotOptionDialogs::Kind> kinds;

private:
    PlotOptionDialogs::Runner previous;
};
