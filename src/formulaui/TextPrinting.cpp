#include "formulaui/TextPrinting.h"

#include "shell/DataDialogRunner.h"
#include "shell/DefaultFonts.h"
#include "shell/ProgramSettings.h"
#include "core/PaperSize.h"
#include "core/PrinterSetup.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>

namespace {
constexpr int PrintPointSize = 10;
}

void runTextPageSetup(QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinterPage(printer, GetPageSetup(0));
    QPageSetupDialog dialog(&printer, parent);
    if (DataDialogRunner::exec(dialog) == QDialog::Accepted)
        GetPageSetup(0).setLayout(printer.pageLayout());
}

QTextDocument *buildTextPrintDocument(const QString &text)
{
    auto *document = new QTextDocument;
    QFont font = GetDefaultFonts().font(DefaultFonts::General);
    font.setPointSize(PrintPointSize);
    document->setDefaultFont(font);
    QTextCursor cursor(document);
    QTextCharFormat format;
    format.setFont(font);
    cursor.setCharFormat(format);
    cursor.insertText(text, format);
    return document;
}

void printTextDocument(QWidget *parent, QTextDocument &document, const QString &title)
{
    QPrinter printer(QPrinter::ScreenResolution);
    SetUpPrinterPage(printer, GetPageSetup(0));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    if (DataDialogRunner::exec(dialog) == QDialog::Accepted)
        document.print(&printer);
}
