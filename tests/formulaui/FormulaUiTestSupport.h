#pragma once

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "data/columns/AbstractDataColumn.h"
#include "data/window/DataWindow.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/NoteFiles.h"
#include "shell/DataDialogRunner.h"
#include "formulaui/FormulaEntry.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"

#include "core/PaperSize.h"

#include <QDir>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// The one Formula Entry window of the application, shown and active.
inline FormulaEntry *formulaWindow()
{
    MPApplication *app = MPApplication::instance();
    app->do_showHideFormulaEntry(true);
    return GetFormulaEntryWindow();
}

inline editor_area *editorOf(QWidget *window, const char *name = "editorArea")
{
    return window->findChild<editor_area *>(QLatin1String(name));
}

// A shown data window whose first column holds the values.
inline DataWindow *makeDataWindow(const QVector<double> &firstColumn)
{
    DataWindow *window = MPApplication::instance()->createNewDataWindow(4, 10, true, false);
    window->changeDataType(0, MP::DoubleType, false);
    window->changeDataType(1, MP::DoubleType, false);
    window->changeDataType(2, MP::DoubleType, false);
    for (int r = 0; r < firstColumn.size(); ++r) {
        window->getColumn(0)->setDataValue(r, firstColumn.at(r));
        window->getColumn(0)->setFillBit(r);
    }
    return window;
}

// The first rows of a column: values, "_" for empty cells.
inline QString columnText(const DataWindow *window, int column, int rows)
{
    QStringList out;
    const auto data = window->getColumn(column);
    for (int r = 0; r < rows; ++r)
        out << (data->isFilled(r) ? QString::number(data->getDataValue(r), 'g', 7) : QStringLiteral("_"));
    return out.join(QLatin1Char(' '));
}

inline void closeAllDataWindows()
{
    while (WindowBase *data = FindFrontWindowOfType(DataWindowType, false, false))
        data->closeWindow(MP::DiscardChanges);
}

// Grabs a widget into the test's folder for looking at, and checks that it
// drew something the size it claims.
inline void grabToFile(QWidget *widget, const QString &folder, const QString &name)
{
    const QPixmap picture = widget->grab();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), widget->size());
    QVERIFY(picture.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// With MP_KEEP_GRABS set, the pictures of the windows stay for looking at.
inline void keepPicturesWhenAsked(QTemporaryDir &folder)
{
    folder.setAutoRemove(qEnvironmentVariableIsEmpty("MP_KEEP_GRABS"));
    if (!folder.autoRemove())
        qInfo() << "pictures in" << folder.path();
}

// Every file dialog of the program answers the path, as if the user chose it.
inline void chooseFileInDialogs(const QString &path)
{
    MPApplication::setFileDialogHook(
        [path](MPApplication::FileDialogKind, const QString &, const QString &, const QString &) { return path; });
    // The editor panels' Open and Save As ask through the note-file dialogs.
    setNoteOpenDialogHook([path](const QString &, const QString &, QString &) { return path; });
    setSaveFileDialogHook([path](const QString &, const QString &, QString &) { return path; });
}

// Puts back every hook the formula tests install.
struct FormulaHooks {
    ~FormulaHooks()
    {
        DataDialogRunner::setHook(nullptr);
        editor_area::setNoteFileOpener(nullptr);
        editor_area::setNoteFileSaver(nullptr);
        MPApplication::setMessageBoxHook(nullptr);
        MPApplication::setFileDialogHook(nullptr);
        setNoteOpenDialogHook(nullptr);
        setSaveFileDialogHook(nullptr);
        MPApplication::setNoteFileByteLimit(0);
    }
};

// Runs the window's page set-up with the dialog turning the page to landscape
// and accepting or cancelling, from a portrait text paper; the text paper's
// orientation afterwards.
inline QPageLayout::Orientation pageSetupOrientation(WindowBase *window, bool accepted)
{
    FormulaHooks hooks;
    PaperSize &paper = GetPageSetup(0);
    QPrinter portrait;
    portrait.setPageOrientation(QPageLayout::Portrait);
    paper.setLayout(portrait.pageLayout());
    bool seen = false;
    DataDialogRunner::setHook([&](QDialog &dialog) {
        auto *setup = qobject_cast<QPageSetupDialog *>(&dialog);
        if (!setup)
            return;
        seen = true;
        setup->printer()->setPageOrientation(QPageLayout::Landscape);
        dialog.setResult(accepted ? QDialog::Accepted : QDialog::Rejected);
    });
    window->doPageSetup();
    if (!seen)
        qWarning() << "no page set-up dialog";
    return paper.getOrientation();
}

// Prints the window through its print dialog into a PDF file; the dialog's
// title, empty when no print dialog came.
inline QString printToPdf(WindowBase *window, const QString &pdf)
{
    QString title;
    DataDialogRunner::setHook([&](QDialog &dialog) {
        auto *print = qobject_cast<QPrintDialog *>(&dialog);
        if (!print)
            return;
        title = dialog.windowTitle();
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        dialog.setResult(QDialog::Accepted);
    });
    window->doPrint();
    DataDialogRunner::setHook(nullptr);
    return title;
}
