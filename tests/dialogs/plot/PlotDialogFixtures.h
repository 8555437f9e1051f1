#pragma once

// What the plot-option dialog tests share beside the axis fixtures: the
// runner's hook for one dialog class, a record of the rebuilds asked for,
// and the pictures of the dialogs.

#include "AxisDialogFixtures.h"

#include "plot/build/PlotOptionDialogs.h"
#include "support/KeptPictures.h"

#include <QDir>
#include <QPair>

namespace
{

// The dialog of class D; any other dialog is cancelled.
template <class D> std::function<void(QDialog &)> onDialog(std::function<void(D &)> act)
{
    return [act](QDialog &d) {
        if (auto *dialog = qobject_cast<D *>(&d))
            act(*dialog);
        else
            d.reject();
    };
}

// Every rebuild a plot is asked for: its kind and its refit flag.
struct Rebuilds {
    QVector<QPair<int, bool>> asked;
    QMetaObject::Connection connection;
    explicit Rebuilds(Plot *plot)
    {
        connection = QObject::connect(plot, &Plot::rebuildThePlot,
                                      [this](int kind, bool fits, bool, bool, int) { asked.append({kind, fits}); });
    }
    ~Rebuilds() { QObject::disconnect(connection); }
    Rebuilds(const Rebuilds &) = delete;
    Rebuilds &operator=(const Rebuilds &) = delete;
};

// What a plot shows: its items and the picture of its data.
inline QByteArray shownOf(Plot &plot)
{
    return itemsOf(plot) + plot.getPlotPic().bytes();
}

// The pictures go to MP_KEEP_DIALOG_PICTURES, or to the test's folder of
// kept pictures, to be looked at.
inline void keepPicture(QWidget &widget, const QString &name)
{
    QString folder = qEnvironmentVariable("MP_KEEP_DIALOG_PICTURES");
    if (folder.isEmpty())
        folder = KeptPictures::folder();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

} // namespace
