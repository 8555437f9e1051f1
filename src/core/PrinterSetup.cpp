/*
 * Applies a paper record to a printer; a custom size within Qt's fuzzy tolerance of a standard
 * page becomes that standard page.
 */
#include "core/PrinterSetup.h"

#include "core/PaperSize.h"

#include <QPageSize>
#include <QPrinter>

void SetUpPrinterPage(QPrinter &printer, const PaperSize &paper)
{
    if (paper.getId() == QPageSize::Custom)
        printer.setPageSize(QPageSize(paper.getSize(), QPageSize::Point, QString(), QPageSize::FuzzyMatch));
    else
        printer.setPageSize(QPageSize(paper.getId()));
    printer.setPageOrientation(paper.getOrientation());
}
