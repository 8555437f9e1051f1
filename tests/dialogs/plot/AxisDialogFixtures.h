#pragma once

// A plot window over a small hidden data window, built through the real
// rebuild, and the dialog runner's hook that answers the axis options.

#include "shell/DataDialogRunner.h"
#include "shell/MessageCatcher.h"
#include "dialogs/plot/AxisOptionsDialog.h"
#include "plot/canvas/DataSheet.h"
#include "plot/windows/PlotWindow.h"

#include <QLineEdit>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{

// Answers every dialog the runner runs while it lives.
struct Answer {
    explicit Answer(std::function<void(QDialog &)> answer) { DataDialogRunner::setHook(std::move(answer)); }
    ~Answer() { DataDialogRunner::setHook(nullptr); }
    Answer(const Answer &) = delete;
    Answer &operator=(const Answer &) = delete;
};

// The axis dialog; any other dialog is cancelled.
inline std::function<void(QDialog &)> onAxisDialog(std::function<void(AxisOptionsDialog &)> act)
{
    return [act](QDialog &d) {
        if (auto *a = qobject_cast<AxisOptionsDialog *>(&d))
            act(*a);
        else
            d.reject();
    };
}

// Types into a field as the user does: the text and its edit signal.
inline void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// A plot window of one plot type over x 1..10 and y = 2x + 1 (and a third
// column 11 - x for second axes), built once.
struct PlotWin {
    std::unique_ptr<Sheet> sheet;
    PlotWindow *window = nullptr;
    explicit PlotWin(int type, int rows = 10, const std::function<void(PlotSettings &)> &setup = {})
    {
        QVector<double> x, y, z;
        for (int i = 0; i < rows; ++i) {
            x << i + 1;
            y << 2 * i + 3;
            z << rows + 1 - i;
        }
        sheet = std::make_unique<Sheet>(QVector<QVector<double>>{x, y, z});
        MPApplication *app = MPApplication::instance();
        window = app->createNewPlotWin(app->getMasterPlotSettings(), app->getGeneralFitTable(), type, false, false);
        PlotSelection &sel = window->getPlotSelection();
        const bool y2 = type == 7 || type == 19 || type == 29;
        addGroup(sel, *sheet, {0, 1, 2}, y2 ? QVector<int>{2} : QVector<int>{});
        if (type == 18 || type == 19)
            addGroup(sel, *sheet, {2, 1}, {}, true);
        if (setup)
            setup(plot()->getPlotSettings());
        plot()->buildPlot(1, false, false, false, 0);
        window->undoStack()->clear();
        window->setWindowChanged(false);
    }
    ~PlotWin()
    {
        if (window)
            window->closeWindow(MP::DiscardChanges);
    }
    Plot *plot() const { return window->getPlot(); }
    PlotSettings &settings() const { return plot()->getPlotSettings(); }
};

// Everything a plot shows: its settings and the stream of its items.
inline QByteArray itemsOf(const Plot &plot)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const PlotLabel &l : plot.getLabels())
        if (!l.isFree())
            l.writeToStream(out, 0);
    for (const PlotObject &o : plot.getObjects())
        if (!o.isEmpty())
            o.writeToStream(out, 0);
    return bytes;
}

} // namespace
