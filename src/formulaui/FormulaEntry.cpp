#include "formulaui/FormulaEntry.h"

#include "app/MPApplication.h"
#include "app/PendingNotice.h"

#include <QCloseEvent>

FormulaEntry::FormulaEntry(QWidget *parent) : WindowBase(parent, NoWindowType)
{
    windowType = FormulaEntryType;
    setWindowTitle(MPApplication::instance()->getMiscString(MiscStrings::Misc3));
    ShowPendingNotice(this, tr("Formulas cannot be entered yet: the Formula Entry window arrives in a later "
                               "version."));
}

FormulaEntry::~FormulaEntry() = default;

void FormulaEntry::closeEvent(QCloseEvent *event)
{
    // Closing only hides the window; it lives until the program ends.
    MPApplication::instance()->do_showHideFormulaEntry(false);
    // Accepted, so that closing all windows at quit goes on past this one.
    event->accept();
}
