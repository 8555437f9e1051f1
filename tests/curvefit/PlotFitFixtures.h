#pragma once

// Plot windows over small hidden data windows, built through the real
// rebuild, and the dialog hook that answers the fit dialogs.

#include "plot/canvas/DataSheet.h"

#include "shell/DataDialogRunner.h"
#include "shell/MessageCatcher.h"
#include "curvefit/CurveFitDialog.h"
#include "curvefit/FitOptionDialogs.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/TableObject.h"
#include "plot/windows/PlotWindow.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QUndoStack>

#include <functional>

namespace PlotFitFixture
{

// A plot window of one type over one sheet, built once.
struct FitPlot {
    QPointer<PlotWindow> window;
    FitPlot(const Sheet &sheet, int type, const QVector<int> &columns, const QVector<int> &roleSlots = {})
    {
        MPApplication *app = MPApplication::instance();
        window = app->createNewPlotWin(app->getMasterPlotSettings(), app->getGeneralFitTable(), type, false, false);
        if (!window)
            return;
        if (!columns.isEmpty())
            addGroup(window->getPlotSelection(), sheet, columns, roleSlots);
        {
            // A build of data its type cannot show tells so: not asked here.
            MessageCatcher quiet;
            plot().buildPlot(1, false, false, false, 0);
        }
        window->setWindowChanged(false);
    }
    ~FitPlot()
    {
        if (window)
            window->closeWindow(MP::DiscardChanges);
    }
    FitPlot(const FitPlot &) = delete;
    FitPlot &operator=(const FitPlot &) = delete;
    Plot &plot() const { return *window->getPlot(); }
};

// Answers the dialogs the fit commands open; counts those it saw.
struct DialogAnswers {
    // The selections dialog: what to do with it before OK or Cancel.
    std::function<void(CurveFitDialog &)> onSelections;
    bool acceptSelections = true;
    int order = 3;
    bool acceptOrder = true;
    int percent = 50;
    bool acceptPercent = true;
    int selectionsSeen = 0, ordersSeen = 0, smoothingsSeen = 0, rowsSeen = -1;
    int proposedOrder = -1, proposedPercent = -1;
    DialogAnswers()
    {
        DataDialogRunner::setHook([this](QDialog &d) {
            if (auto *c = qobject_cast<CurveFitDialog *>(&d)) {
                ++selectionsSeen;
                rowsSeen = c->rows();
                if (onSelections)
                    onSelections(*c);
                acceptSelections ? c->accept() : c->reject();
            } else if (qobject_cast<PolynomialOrder *>(&d)) {
                ++ordersSeen;
                auto *box = d.findChild<QSpinBox *>(QStringLiteral("polyValue"));
                proposedOrder = box->value();
                box->setValue(order);
                acceptOrder ? d.accept() : d.reject();
            } else if (qobject_cast<WgtSmoothValue *>(&d)) {
                ++smoothingsSeen;
                auto *box = d.findChild<QSpinBox *>(QStringLiteral("smoothingValue"));
                proposedPercent = box->value();
                box->setValue(percent);
                acceptPercent ? d.accept() : d.reject();
            } else {
                d.reject();
            }
        });
    }
    ~DialogAnswers() { DataDialogRunner::setHook(nullptr); }
    DialogAnswers(const DialogAnswers &) = delete;
    DialogAnswers &operator=(const DialogAnswers &) = delete;
    // Ticks the rows on the selections dialog.
    void tick(std::initializer_list<int> rows)
    {
        const QVector<int> list(rows);
        onSelections = [list](CurveFitDialog &c) {
            for (int r : list)
                c.table()->item(r, 1)->setCheckState(Qt::Checked);
        };
    }
};

inline const RegInfo *fitOf(const Sheet &sheet, int column, int kind)
{
    const int f = sheet.window->findCurveFitOfType(column, kind, false);
    return f < 0 ? nullptr : &sheet.window->getCurveFitList(column).at(f);
}

// The equation labels in use, by variable.
inline QVector<const PlotLabel *> equationLabels(const Plot &plot)
{
    QVector<const PlotLabel *> out;
    for (const PlotLabel &label : plot.getLabels())
        if (!label.isFree() && label.kind == PlotLabel::EquationKind)
            out << &label;
    return out;
}

// Fit tables linked into the order list.
inline QVector<const TableObject *> fitTables(const Plot &plot)
{
    QVector<const TableObject *> out;
    const QVector<PListObject> &list = plot.getOrderList();
    for (int e = 1; e < list.size(); ++e) {
        if (list.at(e).isEmpty() || list.at(e).kind != PListObject::ObjectKind)
            continue;
        const int slot = list.at(e).index;
        if (slot < 0 || slot >= plot.getObjects().size() || plot.getObjects().at(slot).getType() != TableObjectType)
            continue;
        const auto *table = static_cast<const TableObject *>(plot.getObjects().at(slot).getObject());
        if (table->getTable().isCurveFitTable())
            out << table;
    }
    return out;
}

// x 0..9 and three Y columns: 2x + 1, 10 - x and x squared + 1.
inline QVector<QVector<double>> fourColumns()
{
    QVector<double> x, a, b, c;
    for (int i = 0; i < 10; ++i) {
        x << i;
        a << 2 * i + 1;
        b << 10 - i;
        c << i * i + 1;
    }
    return {x, a, b, c};
}

} // namespace PlotFitFixture
