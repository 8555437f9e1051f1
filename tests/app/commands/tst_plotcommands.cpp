// The Gallery, Plot and Curve Fit commands whose plots, dialogs and fits are
// not built yet: each says so, none does nothing in silence.
#include "../MessageCatcher.h"

#include "app/DataDialogRunner.h"
#include "formulaui/LibraryDialog.h"
#include "DocumentCommandTest.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <QSignalSpy>

using namespace MenuActionIds;

class tst_PlotCommands : public DocumentCommandTest
{
    Q_OBJECT

private slots:
    void templateNeedsAPlotWithVariables_data()
    {
        QTest::addColumn<int>("plotType");
        QTest::addColumn<QString>("message");
        const QString needPlot = app()->getErrorString(ErrorStrings::Err143);
        QTest::newRow("no plot") << -1 << needPlot;
        QTest::newRow("text plot") << 16 << needPlot;
        QTest::newRow("function plot") << 21 << needPlot;
        // A scatter plot is repeated on new data; without a data window to
        // offer the command only beeps.
        QTest::newRow("scatter plot") << 2 << QString();
    }

    void templateNeedsAPlotWithVariables()
    {
        QFETCH(int, plotType);
        QFETCH(QString, message);
        if (plotType >= 0)
            QVERIFY(newPlotWindow(plotType));
        MessageCatcher messages;
        app()->Gallery_Template();
        QCOMPARE(messages.texts, message.isEmpty() ? QStringList{} : QStringList{message});
    }

    void galleryCommandsSayTheyAreNotReady()
    {
        app()->createNewDataWindow(3, 10, true, true);
        MessageCatcher messages;
        QVERIFY(chooseCommand(LinearMenuId, GalleryScatter));
        QCOMPARE(messages.texts, QStringList{notYetText()});
    }

    void labelEditingCommandsOnAPlotWithoutSelection_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("said");
        // Edit Object opens the editor of the selected item: with nothing
        // selected there is nothing to open. Text Options opens its dialog,
        // which this program has not installed.
        QTest::newRow("Edit Object") << int(EditObject) << QStringList();
        QTest::newRow("Text Options") << int(TextOptions) << QStringList{notYetText()};
    }

    void labelEditingCommandsOnAPlotWithoutSelection()
    {
        QFETCH(int, command);
        QFETCH(QStringList, said);
        QVERIFY(newPlotWindow(2));
        MessageCatcher messages;
        if (command == EditObject)
            app()->Plot_EditSelectedObject();
        else
            app()->Plot_TextOptions();
        QCOMPARE(messages.texts, said);
    }

    void updatePlotOverADataWindowHasNothingToSay()
    {
        app()->createNewDataWindow(3, 10, true, true);
        MessageCatcher messages;
        // No plot shows the data yet, so there is nothing to refresh.
        app()->Plot_UpdatePlot();
        QVERIFY(messages.texts.isEmpty());
    }

    void updatePlotOverAPlotWithoutDataDoesNothing()
    {
        PlotWindow *plot = newPlotWindow(2);
        QVERIFY(plot);
        MessageCatcher messages;
        QSignalSpy builds(plot->getPlot(), &Plot::rebuildThePlot);
        app()->Plot_UpdatePlot();
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(builds.count(), 0);
    }

    void curveFitChecksGoBack()
    {
        QVERIFY(newPlotWindow(2));
        QAction *fit = app()->getMenuItemAction(FitSmooth);
        QVERIFY(fit->isCheckable());
        const bool before = fit->isChecked();
        MessageCatcher messages;
        fit->trigger();
        QCOMPARE(fit->isChecked(), before);
        // A plot without data has nothing to fit and no fit to show.
        QVERIFY(!messages.texts.contains(notYetText()));
    }

    void generalFitEntriesByTheirData_data()
    {
        QTest::addColumn<int>("data");
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("libraryDialogs");
        QTest::newRow("library") << -2 << 0 << 1;
        // Without a plot window neither the library nor a fit has anything
        // to work on: a beep, no words.
        QTest::newRow("edit general") << -1 << 0 << 0;
        QTest::newRow("a fit") << 0 << 0 << 0;
        QTest::newRow("other negative") << -3 << 0 << 0;
    }

    void generalFitEntriesByTheirData()
    {
        QFETCH(int, data);
        QFETCH(int, messages);
        QFETCH(int, libraryDialogs);
        QAction entry(QStringLiteral("entry"));
        entry.setCheckable(true);
        entry.setData(data);
        entry.setChecked(true);
        MessageCatcher catcher;
        int dialogs = 0;
        // The formula library's editor, cancelled.
        DataDialogRunner::setHook([&dialogs](QDialog &dialog) {
            dialogs += qobject_cast<LibraryDialog *>(&dialog) != nullptr;
            dialog.reject();
        });
        app()->Fit_GeneralMenu(&entry);
        DataDialogRunner::setHook(nullptr);
        QCOMPARE(catcher.texts.size(), messages);
        QCOMPARE(dialogs, libraryDialogs);
        // Only a fit is attached, and none can be yet: its check goes back.
        QCOMPARE(entry.isChecked(), data < 0);
    }
};

MP_TEST_MAIN(tst_PlotCommands)
#include "tst_plotcommands.moc"
