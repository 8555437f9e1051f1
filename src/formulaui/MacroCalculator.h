#pragma once

#include "app/WindowBase.h"

// The macro calculator window. Its keys, program editor and trace join with
// the calculator windows; until then it says so.
class MacroCalculator : public WindowBase
{
    Q_OBJECT
public:
    explicit MacroCalculator(QWidget *parent);
    ~MacroCalculator() override;

    // The program editor follows the editor font and row-number settings;
    // until the editor is built there is nothing to restyle.
    void updateEditorFontandSize() {}
    void updateEditorRowNumbers() {}

signals:
    void aboutToHide();

protected:
    void closeEvent(QCloseEvent *event) override;
};
