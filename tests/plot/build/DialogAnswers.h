#pragma once

// The plot dialogs answered by a test.

#include "plot/build/PlotOptionDialogs.h"

#include <QVector>

#include <functional>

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
