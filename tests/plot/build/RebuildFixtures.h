#pragma once

// Plots built through the real rebuild from small hidden data windows.

#include "plot/canvas/AxisFixtures.h"
#include "plot/canvas/DataSheet.h"

#include "shell/MessageCatcher.h"
#include "plot/build/PlotRebuild.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace RebuildFixture
{

// x 0..9, y = 2x + 1, and a third column 10 - x.
inline QVector<QVector<double>> tenRows()
{
    QVector<double> x, y, z;
    for (int i = 0; i < 10; ++i) {
        x << i;
        y << 2 * i + 1;
        z << 10 - i;
    }
    return {x, y, z};
}

// Labels in use that are direct members of a group, by their text.
inline QStringList memberTexts(const Plot &plot, int group)
{
    QStringList out;
    for (int e = plot.getGroupIndex(group); e > 0; e = plot.getOrderList().at(e).next)
        if (const PlotLabel *label = plot.getOrderListLabel(e))
            out << label->getText();
    return out;
}

inline int countLabelsWithId(const Plot &plot, short id)
{
    int n = 0;
    for (const PlotLabel &label : plot.getLabels())
        n += !label.isFree() && label.kind == PlotLabel::StandardKind && label.labelId == id ? 1 : 0;
    return n;
}

// A plot's page drawn at a resolution (144 dpi unless asked), as the window
// or a copy draws it.
inline QImage render(Plot &plot, const QSizeF &page = QSizeF(600, 600), double dpi = 144)
{
    const double k = dpi / 72;
    QImage image = whiteImage(qRound(page.width() * k), qRound(page.height() * k), dpi);
    QPainter p(&image);
    plot.drawOrderList(&p, QRectF(0, 0, page.width() * k, page.height() * k), dpi, k, 1, false, 1);
    return image;
}

// Saves a picture in the folder MP_KEEP_BUILD_PICTURES names, or in a
// folder that goes again.
inline void keep(const QImage &image, const QString &name)
{
    QTemporaryDir dir;
    const QString kept = qEnvironmentVariable("MP_KEEP_BUILD_PICTURES");
    const QString folder = kept.isEmpty() ? dir.path() : kept;
    QDir().mkpath(folder);
    QVERIFY(image.save(QStringLiteral("%1/%2-144.png").arg(folder, QString(name).replace(' ', '-'))));
}

} // namespace RebuildFixture
