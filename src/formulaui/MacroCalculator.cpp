#include "formulaui/MacroCalculator.h"

#include "app/MPApplication.h"
#include "app/PendingNotice.h"

#include <QCloseEvent>

MacroCalculator::MacroCalculator(QWidget *parent) : WindowBase(parent, NoWindowType)
{
    windowType = MacroCalculatorType;
    setWindowTitle(MPApplication::instance()->getMiscString(MiscStrings::Misc4));
    ShowPendingNotice(this, tr("Macros cannot be written or run yet: the macro calculator arrives in a later "
                               "version."));
}

MacroCalculator::~MacroCalculator() = default;

void MacroCalculator::closeEvent(QCloseEvent *event)
{
    // Closing only hides the window; it lives until the program ends.
    MPApplication::instance()->do_showHideMacroCalc(false);
    // Accepted, so that closing all windows at quit goes on past this one.
    event->accept();
}
