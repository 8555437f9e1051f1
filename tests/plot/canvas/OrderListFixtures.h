#pragma once

// Small order lists for the tests of selection, frames, hit testing and
// snapshots: items are placed in points on a 600 x 600 page.

#include "PlotFixtures.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/PlotLabel.h"

#include <QString>

inline int addBox(Plot &plot, const QRectF &low, int group = 1)
{
    return plot.doAddObject(PlotObject(new BoxObject(plot.MapRectLowToRef(low), Attributes())), group, -1, -1);
}

inline int addText(Plot &plot, const QPointF &low, const QString &text, int group = 1, short kind = 0)
{
    PlotLabel label;
    label.init();
    label.setText(text);
    label.kind = kind;
    label.position = plot.MapPtLowToRef(low);
    return plot.doAddLabel(label, group, -1, -1);
}

// The kind-4 frame of an entry: a box's own rectangle.
inline QRectF boxOf(const Plot &plot, int entry)
{
    return plot.getListItemFrame(entry, 4, false);
}

inline QRectF groupFrame(Plot &plot, int group)
{
    return plot.getGroupObject(group)->frame;
}
