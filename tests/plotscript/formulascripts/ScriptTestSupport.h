#pragma once

#include "shell/FileSettings.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "docfiles/DocumentServices.h"
#include "plot/windows/PlotWindow.h"
#include "support/FaultCatcher.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <memory>

// What the scripts' message boxes and file dialogs would have shown, so that
// no test waits for a user.
class ScriptTestFixture
{
protected:
    QStringList messages;      // as the user would read them
    QStringList dialogFolders; // start folders of the open dialogs asked for
    QString dialogAnswer;      // what the "user" picks in an open dialog

    // The scripts' reference folder during the tests; the user's own is put back at the end.
    QTemporaryDir folder;
    QString savedRefFolder;
    // Every internal fault a section reports; none is expected.
    std::unique_ptr<FaultCatcher> detector;

    static MPApplication *app() { return MPApplication::instance(); }

    // For initTestCase, init and cleanupTestCase.
    // Scripts run as in the program, with the services its start-up installs.
    bool setUpScriptCase()
    {
        MPApplication::installStartupServices();
        detector = std::make_unique<FaultCatcher>();
        installHooks();
        savedRefFolder = GetFileSettings().scriptRefFolder;
        return folder.isValid();
    }
    void setUpScriptTest()
    {
        resetState();
        GetFileSettings().scriptRefFolder = folder.path();
    }
    void tearDownScriptCase()
    {
        resetState();
        GetFileSettings().scriptRefFolder = savedRefFolder;
        detector.reset();
    }
    // For cleanup: no section reached the guard of a missing service.
    void checkNoFaults()
    {
        QVERIFY2(detector->faults.isEmpty(), qPrintable(detector->faults.join(QLatin1Char('\n'))));
        detector->faults.clear();
    }

    void installHooks()
    {
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            messages << readableText(box.text());
            return int(QMessageBox::Ok);
        });
        setOpenFileDialogHook([this](MP::FileGroups, const QString &folder) {
            dialogFolders << folder;
            return dialogAnswer;
        });
        // A save that needs a name is cancelled in its dialog.
        setSaveFileDialogHook([](const QString &, const QString &, QString &) { return QString(); });
    }

    void resetState()
    {
        messages.clear();
        dialogFolders.clear();
        dialogAnswer.clear();
        app()->closeAllDataWindows(MP::DiscardChanges);
        app()->closeAllPlotWindows(MP::DiscardChanges);
        flushDeletes();
    }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // A message box shows rich text when Qt takes it for rich text.
    static QString readableText(const QString &text)
    {
        if (!Qt::mightBeRichText(text))
            return text;
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }

    static DataWindow *newDataWindow(int columns = 10, int rows = 100)
    {
        return app()->createNewDataWindow(columns, rows, true, false);
    }

    static PlotWindow *newPlotWindow()
    {
        return app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 1, true, false);
    }

    static int liveCount(const QVector<QPointer<QWidget>> &list)
    {
        int count = 0;
        for (const QPointer<QWidget> &window : list)
            count += window ? 1 : 0;
        return count;
    }
    static int dataWindowCount() { return liveCount(GetDataWindowList()); }
    static int plotWindowCount() { return liveCount(GetPlotWindowList()); }
};
