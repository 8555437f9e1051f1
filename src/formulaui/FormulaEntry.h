#pragma once

#include "app/WindowBase.h"

// The Formula Entry window. Its formulas and note editor join with the
// formula windows; until then it says so.
class FormulaEntry : public WindowBase
{
    Q_OBJECT
public:
    explicit FormulaEntry(QWidget *parent);
    ~FormulaEntry() override;

signals:
    void aboutToHide();

protected:
    void closeEvent(QCloseEvent *event) override;
};
