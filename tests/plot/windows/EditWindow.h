#pragma once

// A plot window with undo for the editing tests.

#include "plot/canvas/editing/EditingFixtures.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "plot/objects/LineObject.h"
#include "plot/windows/PlotWindow.h"

#include <QCoreApplication>
#include <QUndoStack>

// A text plot window (no data) holding a box, a label and a line with an
// arrow head in the root group, with undo on.
struct EditWindow {
    PlotWindow *window;
    Plot *plot;
    int box = -1, label = -1, line = -1;
    EditWindow(int plotType = 16)
        : window(MPApplication::instance()->createNewPlotWin(GetMasterPlotSettings(),
                                                             GetGeneralFitTable(),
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
