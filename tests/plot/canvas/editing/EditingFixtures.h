#pragma once

// The state that an undo of an edit must give back, and the items the
// editing tests add.

#include "plot/canvas/Plot.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/GroupObject.h"

#include <QDataStream>
#include <QStringList>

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
