// The Gallery, Plot and Curve Fit commands with the program's own dialogs:
// what each opens, over which settings, and what OK and Cancel leave behind.
#include "shell/MessageCatcher.h"

#include "shell/DataDialogRunner.h"
#include "shell/FileSettings.h"
#include "dialogs/plot/PlotBuildDialogs.h"
#include "shell/LibraryDialog.h"
#include "DocumentCommandTest.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>

namespace
{
// What a dialog run showed: its title, whether it had a parent, and whether
// its Preview (which needs a plot) could be pressed.
struct SeenDialog {
    QByteArray kind;
    QString title;
    bool parented = false;
    bool preview = false;
};

// Answers every dialog run through the program's runner, OK or Cancel;
// with OK the plot options' "Missing Data Breaks" is flipped first.
struct DialogAnswer {
    QVector<SeenDialog> seen;
    explicit DialogAnswer(bool ok)
    {
        DataDialogRunner::setHook([this, ok](QDialog &dialog) {
            SeenDialog one;
            one.kind = dialog.metaObject()->className();
            one.title = dialog.windowTitle();
            one.parented = dialog.parentWidget() != nullptr;
            for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
                if (button->text() == QLatin1String("Preview"))
                    one.preview = button->isEnabled();
            }
            seen.append(one);
            if (ok) {
                for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
                    if (box->text() == QLatin1String("Missing Data Breaks"))
                        box->setChecked(!box->isChecked());
                }
                dialog.accept();
            } else {
                dialog.reject();
            }
        });
    }
    ~DialogAnswer() { DataDialogRunner::setHook(nullptr); }
};
} // namespace

using namespace MenuActionIds;

class tst_PlotCommands : public DocumentCommandTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The dialogs the program installs at start-up.
        installPlotBuildDialogs();
    }

    void masterStyleDialogsWithoutAPlotInFront_data()
    {
        QTest::addColumn<int>("front"); // 0 a data window, 2 the layout window, -1 nothing
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("ok");
        const struct {
            int id;
            const char *title;
        } commands[] = {{PlotOptions, "Plot Options"},
                        {MenuActionIds::VariableSettings, "Variable Settings"},
                        {MenuActionIds::AxisOptions, "Axis Options"}};
        for (const auto &command : commands) {
            for (int front : {0, 2, -1}) {
                for (bool ok : {true, false}) {
                    const QString name = QStringLiteral("%1 over %2, %3")
                                             .arg(QLatin1String(command.title),
                                                  front == 0 ? QStringLiteral("data")
                                                             : front == 2 ? QStringLiteral("layout")
                                                                          : QStringLiteral("nothing"),
                                                  ok ? QStringLiteral("OK") : QStringLiteral("Cancel"));
                    QTest::newRow(qPrintable(name)) << front << command.id << QString::fromLatin1(command.title) << ok;
                }
            }
        }
    }

    // With no plot window in front (a plot behind the front window stays
    // untouched) the dialog edits the master style: no plot, no parent, no
    // Preview, and only OK marks the style file changed.
    void masterStyleDialogsWithoutAPlotInFront()
    {
        QFETCH(int, front);
        QFETCH(int, command);
        QFETCH(QString, title);
        QFETCH(bool, ok);
        PlotWindow *behind = newPlotWindow(2);
        QVERIFY(behind);
        const bool plotBreaks = behind->getPlot()->getPlotSettings().generalOptions.missingDataBreaks;
        if (front == 0)
            app()->createNewDataWindow(3, 10, true, true);
        else if (front == 2 && app()->getLayoutWindow())
            app()->getLayoutWindow()->showTheWindow();
        else if (front == 2)
            app()->createNewLayoutWin(true);
        // Offscreen no window manager activates a window shown again.
        if (front == 2)
            app()->moveWindowToFront(app()->getLayoutWindow());
        else
            behind->hideTheWindow();
        QCoreApplication::processEvents();
        const bool masterBreaks = app()->getMasterPlotSettings().generalOptions.missingDataBreaks;
        app()->setStyleFileModified(false);
        MessageCatcher messages;
        {
            DialogAnswer answer(ok);
            QVERIFY(chooseCommand(PlotMenuId, IdList(command)));
            QCOMPARE(answer.seen.size(), 1);
            QVERIFY(answer.seen.first().title.startsWith(title));
            QVERIFY(!answer.seen.first().parented);
            QVERIFY(!answer.seen.first().preview);
        }
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(app()->fileSettings().styleFileModified, ok);
        const bool flipped = ok && command == PlotOptions;
        QCOMPARE(app()->getMasterPlotSettings().generalOptions.missingDataBreaks, flipped ? !masterBreaks : masterBreaks);
        QCOMPARE(behind->getPlot()->getPlotSettings().generalOptions.missingDataBreaks, plotBreaks);
        if (front == 2)
            app()->getLayoutWindow()->hideTheWindow();
        app()->setStyleFileModified(false);
    }

    void plotDialogsWithAPlotInFrontEditThatPlot_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("Plot Options") << int(PlotOptions) << "Plot Options";
        QTest::newRow("Variable Settings") << int(MenuActionIds::VariableSettings) << "Variable Settings";
        QTest::newRow("Axis Options") << int(MenuActionIds::AxisOptions) << "Axis Options";
    }

    void plotDialogsWithAPlotInFrontEditThatPlot()
    {
        QFETCH(int, command);
        QFETCH(QString, title);
        PlotWindow *plot = newPlotWindow(2);
        QVERIFY(plot);
        QCoreApplication::processEvents();
        const bool plotBreaks = plot->getPlot()->getPlotSettings().generalOptions.missingDataBreaks;
        app()->setStyleFileModified(false);
        {
            DialogAnswer answer(true);
            QVERIFY(chooseCommand(PlotMenuId, IdList(command)));
            QCOMPARE(answer.seen.size(), 1);
            QVERIFY(answer.seen.first().title.startsWith(title));
            // Over a plot the dialog can preview on it.
            QVERIFY(answer.seen.first().preview);
        }
        const bool flipped = command == PlotOptions;
        QCOMPARE(plot->getPlot()->getPlotSettings().generalOptions.missingDataBreaks,
                 flipped ? !plotBreaks : plotBreaks);
        app()->setStyleFileModified(false);
    }

    void displaySwitchesWithoutAPlotDoNothing_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("Display Legend") << int(DisplayLegend);
        QTest::newRow("Display Title") << int(DisplayTitle);
        QTest::newRow("Display Equation") << int(DisplayEquation);
    }

    // With a data window in front there is nothing to show or hide: the
    // check the click flipped goes back, nothing is said, the plot behind
    // keeps what it shows.
    void displaySwitchesWithoutAPlotDoNothing()
    {
        QFETCH(int, command);
        PlotWindow *behind = newPlotWindow(2);
        QVERIFY(behind);
        app()->createNewDataWindow(3, 10, true, true);
        QCoreApplication::processEvents();
        QAction *action = app()->getMenuItemAction(IdList(command));
        QVERIFY(action && action->isCheckable());
        QMenu *menu = app()->getMenu(PlotMenuId);
        emit menu->aboutToShow();
        const bool before = action->isChecked();
        MessageCatcher messages;
        if (action->isEnabled())
            action->trigger();
        emit menu->aboutToHide();
        QCoreApplication::processEvents();
        QCOMPARE(action->isChecked(), before);
        QVERIFY(messages.texts.isEmpty());
    }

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

    // A gallery command over a data window asks which columns to plot;
    // Cancel there makes no plot.
    void galleryCommandAsksForTheColumns()
    {
        app()->createNewDataWindow(3, 10, true, true);
        MessageCatcher messages;
        {
            DialogAnswer answer(false);
            QVERIFY(chooseCommand(LinearMenuId, GalleryScatter));
            QCOMPARE(answer.seen.size(), 1);
            QCOMPARE(answer.seen.first().kind, QByteArray("PlotSelectionDialog"));
        }
        QVERIFY(messages.texts.isEmpty());
        int plots = 0;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            const auto *plot = qobject_cast<PlotWindow *>(widget);
            plots += plot && plot->getWindowType() == PlotWindowType && widget->isVisible();
        }
        QCOMPARE(plots, 0);
    }

    void labelEditingCommandsOnAPlotWithoutSelection_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("said");
        // Edit Object opens the editor of the selected item: with nothing
        // selected there is nothing to open. Text Options opens its dialog
        // on the plot's labels (cancelled here), and says nothing.
        QTest::newRow("Edit Object") << int(EditObject) << QStringList();
        QTest::newRow("Text Options") << int(TextOptions) << QStringList();
    }

    void labelEditingCommandsOnAPlotWithoutSelection()
    {
        QFETCH(int, command);
        QFETCH(QStringList, said);
        QVERIFY(newPlotWindow(2));
        MessageCatcher messages;
        DialogAnswer answer(false);
        if (command == EditObject)
            app()->Plot_EditSelectedObject();
        else
            app()->Plot_TextOptions();
        QCOMPARE(messages.texts, said);
        QCOMPARE(answer.seen.size(), command == TextOptions ? 1 : 0);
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
        QVERIFY(messages.texts.isEmpty());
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
