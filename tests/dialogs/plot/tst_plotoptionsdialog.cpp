// The plot options dialog over real plots through the dialog runner: the
// opening page, the reading of its fields, the rebuild it asks for, Defaults,
// OK, Cancel, Preview and undo, and the master style.

#include "PlotDialogFixtures.h"

#include "dialogs/plot/PlotBuildDialogs.h"
#include "dialogs/plot/PlotOptionsDialog.h"
#include "plot/build/PlotRebuild.h"
#include "support/MPTestMain.h"
#include "widgets/pickers/Previews.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QUndoStack>

namespace
{
MPApplication *app() { return MPApplication::instance(); }

using D = PlotOptionsDialog;
using Kind = PlotOptionDialogs::Kind;

// The integer fields, by a number a data row can carry.
QLineEdit *field(D &d, int which)
{
    // The order has to match the one in stored below, since a data row names a field and its
    // stored value by one number. The index is not checked and must lie from 0 to 7.
    QLineEdit *fields[] = {d.ui.lineThicknessEdit, d.ui.markerThicknessEdit, d.ui.defaultMarkerSizeEdit,
                           d.ui.errorBarLengthEdit,  d.ui.columnOffsetEdit,    d.ui.fixedNumberEdit,
                           d.ui.referenceAngleEdit,  d.ui.dotVarOffsetEdit};
    return fields[which];
}

short stored(const GeneralPlotOptions &o, int which)
{
    // Position by position these are the record's members behind the edits in field. A new entry
    // belongs in both arrays at the same place.
    const short values[] = {o.lineThickness, o.markerThickness, o.defaultMarkerSize, o.errorBarLength,
                            o.columnOffset,  o.fixedBinCount,   o.polarReferenceAngle, o.dotOffset};
    return values[which];
}

void histogramBySize(PlotSettings &s)
{
    // The bits are assigned and not added, so the plot starts by size with nothing left of another
    // method. A click on the number of bins is then a real change.
    s.generalOptions.histogramOptions.bits = HistogramOptions::BySize | HistogramOptions::SizeChosen;
}
} // namespace

// The tests work on the application's master settings as well as on their own plot windows. Tests
// that press OK with a change compared against an opening state put the master's options back for
// those that follow.
class tst_PlotOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both installations are made once and serve the whole class: the dialog requests and the
        // rebuilds that follow them go through what is set here.
        installPlotRebuild();
        installPlotBuildDialogs();
    }

    // The focused column is a key into the table of edits in the test. An empty key stands for a
    // page on which no field has the focus.
    void opensOnThePageOfTheType_data()
    {
        QTest::addColumn<int>("plotType");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("focused");
        QTest::newRow("line") << 1 << int(D::General) << "line";
        QTest::newRow("pie") << 6 << int(D::Pie) << "";
        QTest::newRow("type 0") << 0 << int(D::General) << "line";
        QTest::newRow("column") << 10 << int(D::Bar) << "offset";
        QTest::newRow("histogram") << 3 << int(D::Histogram) << "bins";
        QTest::newRow("polar") << 8 << int(D::Polar) << "angle";
        QTest::newRow("XY probability") << 13 << int(D::Probability) << "";
        QTest::newRow("step") << 20 << int(D::Step) << "";
        QTest::newRow("dot") << 24 << int(D::Dot) << "dot";
    }

    void opensOnThePageOfTheType()
    {
        QFETCH(int, plotType);
        QFETCH(int, page);
        QFETCH(QString, focused);
        // Only the type in the settings counts.
        PlotWin w(1);
        w.settings().plotType = plotType;
        // The starting -1 is no page, so the comparisons below fail if the dialog never opened.
        int shown = -1, row = -1;
        QWidget *focus = nullptr;
        QLineEdit *expected = nullptr;
        Answer answer(onDialog<D>([&](D &d) {
            shown = d.ui.controlStack->currentIndex();
            row = d.ui.plotGroupList->currentRow();
            // focusWidget gives the child that would hold the focus in the dialog, so the check
            // does not depend on the window being active on the screen.
            focus = d.focusWidget();
            const QHash<QString, QLineEdit *> edits{{"line", d.ui.lineThicknessEdit},
                                                    {"offset", d.ui.columnOffsetEdit},
                                                    {"bins", d.ui.fixedNumberEdit},
                                                    {"angle", d.ui.referenceAngleEdit},
                                                    {"dot", d.ui.dotVarOffsetEdit}};
            // A key that is not in the table gives a null pointer, so the rows with an empty key
            // expect no focused widget at all.
            expected = edits.value(focused);
            QCOMPARE(d.windowTitle(), QStringLiteral("Plot Options"));
            d.reject();
        }));
        QVERIFY(!w.plot()->CallPlotOptionsDialog());
        QCOMPARE(shown, page);
        // List rows and stack pages share their numbers, and the opening has to set both, or the
        // list would mark another page than the one shown.
        QCOMPARE(row, page);
        QCOMPARE(focus, static_cast<QWidget *>(expected));
    }

    // The which column is the index into field and stored: 0 line thickness, 1 marker thickness, 2
    // marker size, 3 error bars, 4 column offset, 5 fixed bins, 6 angle, 7 dot offset.
    void fieldsAreClampedOnRead_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("line thickness 0") << 0 << "0" << 1;
        QTest::newRow("line thickness 20000") << 0 << "20000" << 10000;
        QTest::newRow("line thickness abc") << 0 << "abc" << 1;
        // This number is too big for 32 bits and still has to end at the upper bound of 10000, not
        // at the lower one where the text "abc" ends.
        QTest::newRow("marker thickness huge") << 1 << "99999999999999" << 10000;
        QTest::newRow("marker size -5") << 2 << "-5" << 0;
        QTest::newRow("marker size 200") << 2 << "200" << 127;
        // 32767 is the largest value of the 16-bit short that holds the length, so 40000 stops
        // there instead of wrapping to a negative number.
        QTest::newRow("error bar length saturates") << 3 << "40000" << 32767;
        QTest::newRow("error bar length negative") << 3 << "-3" << 0;
        QTest::newRow("column offset") << 4 << "150" << 100;
        QTest::newRow("fixed bins") << 5 << "0" << 1;
        QTest::newRow("fixed bins high") << 5 << "500" << 200;
        QTest::newRow("angle 720") << 6 << "720" << 0;
        // Angles are reduced by whole turns and not clamped, and the remainder keeps its sign:
        // -400 becomes -40, 370 becomes 10, 720 becomes 0, and -30 stays as it is.
        QTest::newRow("angle -400") << 6 << "-400" << -40;
        QTest::newRow("angle 370") << 6 << "370" << 10;
        QTest::newRow("angle -30") << 6 << "-30" << -30;
        QTest::newRow("dot offset") << 7 << "-1" << 0;
    }

    void fieldsAreClampedOnRead()
    {
        QFETCH(int, which);
        QFETCH(QString, text);
        QFETCH(int, value);
        PlotWin w(1);
        Answer answer(onDialog<D>([&](D &d) {
            field(d, which)->setText(text);
            d.accept();
        }));
        QVERIFY(w.plot()->CallPlotOptionsDialog());
        QCOMPARE(int(stored(w.settings().generalOptions, which)), value);
    }

    void typingAFixedCountChoosesFixedBins()
    {
        PlotWin w(3, 10, histogramBySize);
        // The count is set after the plot is built and before the dialog is, so the dialog opens
        // with 7 in the field while the method is still by size.
        w.settings().generalOptions.fixedBinCount = 7;
        int mode = 0;
        D d(w.settings(), mode, w.plot(), nullptr);
        // Filling from the record checks nothing.
        QVERIFY(d.ui.binSizeButton->isChecked());
        QVERIFY(d.ui.autoNumberButton->isChecked());
        QCOMPARE(d.ui.fixedNumberEdit->text(), QStringLiteral("7"));
        // Typing, unlike the filling above, moves two choices at once: from bin size to number of
        // bins, and from the automatic to the fixed count.
        type(d.ui.fixedNumberEdit, "12");
        QVERIFY(d.ui.numberOfBinsButton->isChecked());
        QVERIFY(d.ui.fixedNumberButton->isChecked());
        d.accept();
        // 3 is the mode for a changed histogram method, the same as in the first row of
        // rebuildFollowsTheChange_data.
        QCOMPARE(mode, 3);
        QCOMPARE(w.settings().generalOptions.fixedBinCount, short(12));
        // The bits are compared as a whole, so BySize and SizeChosen from the opening must be gone
        // and not just joined by the new ones.
        QCOMPARE(w.settings().generalOptions.histogramOptions.bits,
                 qint32(HistogramOptions::ByNumber | HistogramOptions::FixedBinCount));
    }

    void bySizeStoresOnlyItsBits()
    {
        PlotWin w(3, 10, [](PlotSettings &s) {
            // The record starts by number with three further bits set, so that switching to by
            // size has something to clear.
            s.generalOptions.histogramOptions.bits = HistogramOptions::ByNumber | HistogramOptions::ReferenceIsMiddle |
                                                     HistogramOptions::ExpandAxis | HistogramOptions::ScriptBinSize;
        });
        qint32 written = 0;
        Answer answer(onDialog<D>([&](D &d) {
            d.ui.binSizeButton->click();
            d.accept();
            // What OK writes, before the rebuild takes its part.
            written = w.settings().generalOptions.histogramOptions.bits;
        }));
        QVERIFY(w.plot()->CallPlotOptionsDialog());
        // ReferenceIsMiddle, ExpandAxis and ScriptBinSize are dropped along with ByNumber; a
        // dialog that merely added its own bits to the old ones would fail here.
        QCOMPARE(written, qint32(HistogramOptions::BySize | HistogramOptions::SizeChosen));
    }

    // The mode handed back and the rebuild asked for, by OK and by Preview.
    void rebuildFollowsTheChange_data()
    {
        // mode is the code the request brings back, while kind and refit are the pair that the
        // rebuild is called with.
        QTest::addColumn<int>("plotType");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("refit");
        QTest::newRow("histogram method") << 3 << "method" << 3 << 4 << true;
        // The same click counts differently by type: on a histogram it gives mode 3 and a
        // refitting rebuild of kind 4, on a line plot mode 1 and kind 0 without a refit. The
        // distribution rows pair up in the same way.
        QTest::newRow("line plot method") << 1 << "method" << 1 << 0 << false;
        QTest::newRow("XY probability distribution") << 13 << "distribution" << 2 << 0 << true;
        QTest::newRow("histogram distribution") << 3 << "distribution" << 1 << 0 << false;
        QTest::newRow("line thickness") << 1 << "thickness" << 1 << 0 << false;
    }

    void rebuildFollowsTheChange()
    {
        QFETCH(int, plotType);
        QFETCH(QString, change);
        QFETCH(int, mode);
        QFETCH(int, kind);
        QFETCH(bool, refit);
        // Each change runs twice, on a new plot each time: once straight to OK and once with a
        // Preview before it.
        for (const bool preview : {false, true}) {
            PlotWin w(plotType, 10, histogramBySize);
            Rebuilds rebuilds(w.plot());
            Answer answer(onDialog<D>([&](D &d) {
                if (change == "method")
                    d.ui.numberOfBinsButton->click();
                else if (change == "distribution")
                    (w.settings().generalOptions.probabilityScale ? d.ui.linearProbButton : d.ui.normalProbButton)
                        ->click();
                else
                    d.ui.lineThicknessEdit->setText("250");
                if (preview) {
                    d.ui.previewButton->click();
                    QCOMPARE(rebuilds.asked, (QVector<QPair<int, bool>>{{kind, refit}}));
                    // The list is emptied so that the check after the dialog sees what OK asks for
                    // by itself. OK still has to ask for the same rebuild, although nothing was
                    // edited since the Preview.
                    rebuilds.asked.clear();
                }
                d.accept();
            }));
            PlotOptionDialogs::Request request;
            request.kind = Kind::PlotOptions;
            request.plot = w.plot();
            QVERIFY(PlotOptionDialogs::run(request));
            QCOMPARE(request.code, mode);
            QCOMPARE(rebuilds.asked, (QVector<QPair<int, bool>>{{kind, refit}}));
            // A Preview adds no undo step of its own, so both passes end with one.
            QCOMPARE(w.window->undoStack()->count(), 1);
        }
    }

    void drawingDuplicatesAsALineDisablesScattering()
    {
        PlotWin w(24);
        int mode = 0;
        D d(w.settings(), mode, w.plot(), nullptr);
        QVERIFY(d.ui.dotScatterDuplicateButton->isEnabled());
        // The click turns the line on and the second one below turns it off again, so scattering
        // must be disabled and then offered anew within one dialog, without OK.
        d.ui.dotDrawDupesAsLineButton->click();
        QVERIFY(!d.ui.dotScatterDuplicateButton->isEnabled());
        QVERIFY(d.getWorkingOptions().dotDuplicatesAsLine);
        d.ui.dotDrawDupesAsLineButton->click();
        QVERIFY(d.ui.dotScatterDuplicateButton->isEnabled());
    }

    void stepButtonsShowTheirStyle_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("vertical start") << 1;
        QTest::newRow("horizontal midpoint") << 2;
        QTest::newRow("vertical midpoint") << 3;
        QTest::newRow("horizontal start") << 0;
    }

    void stepButtonsShowTheirStyle()
    {
        QFETCH(int, button);
        // The plot opens with style 2, so the second data row clicks the button that is already
        // chosen and must leave the style alone.
        PlotWin w(20, 10, [](PlotSettings &s) { s.generalOptions.stepStyle = 2; });
        int mode = 0;
        D d(w.settings(), mode, w.plot(), nullptr);
        QCOMPARE(d.ui.stepDisplayWidget->getCurrentStyle(), 2);
        // A button's place in this array is its style number: 0 horizontal, 1 vertical, 2
        // horizontal midpoint, 3 vertical midpoint. That number is compared with the drawing and
        // with the stored value.
        QRadioButton *buttons[] = {d.ui.horizontalStepButton, d.ui.verticalStepButton, d.ui.horizMidStepButton,
                                   d.ui.verticalMidStepButton};
        buttons[button]->click();
        QCOMPARE(d.ui.stepDisplayWidget->getCurrentStyle(), button);
        d.accept();
        QCOMPARE(w.settings().generalOptions.stepStyle, short(button));
    }

    void defaultsKeepTheFunction()
    {
        // The function part and two ordinary options are all given unusual values, so the test can
        // tell what Defaults resets from what it leaves.
        PlotWin w(21, 10, [](PlotSettings &s) {
            s.generalOptions.function.function = QStringLiteral("sin(X)*3");
            s.generalOptions.function.xMin = -4;
            s.generalOptions.function.xMax = 8;
            s.generalOptions.function.points = 55;
            s.generalOptions.lineThickness = 300;
            s.generalOptions.backgroundColor = 4;
        });
        const FunctionPlotOptions function = w.settings().generalOptions.function;
        Answer answer(onDialog<D>([](D &d) {
            d.ui.defaultsButton->click();
            // The field is read before OK: Defaults refills the page at once, and the 300 of the
            // opening shows as 100.
            QCOMPARE(d.ui.lineThicknessEdit->text(), QStringLiteral("100"));
            d.accept();
        }));
        QVERIFY(w.plot()->CallPlotOptionsDialog());
        const GeneralPlotOptions &o = w.settings().generalOptions;
        // The function is the plot's content and not a matter of style, so its text, range and
        // count survive while thickness and background go back to 100 and -1.
        QCOMPARE(o.function, function);
        QCOMPARE(o.lineThickness, short(100));
        QCOMPARE(o.backgroundColor, short(-1));
    }

    void defaultsThenCancelChangeNothing()
    {
        PlotWin w(1, 10, [](PlotSettings &s) { s.generalOptions.lineThickness = 300; });
        // This is a copy, not a reference, so it holds the opening state whatever the dialog does
        // to the plot's own record.
        const PlotSettings before = w.settings();
        Answer answer(onDialog<D>([](D &d) {
            d.ui.defaultsButton->click();
            d.reject();
        }));
        QVERIFY(!w.plot()->CallPlotOptionsDialog());
        QVERIFY(w.settings() == before);
        QCOMPARE(w.window->undoStack()->count(), 0);
    }

    // ---- OK, Cancel, Preview and undo

    void okIsOneUndoStep()
    {
        PlotWin w(1);
        const PlotSettings before = w.settings();
        const QByteArray itemsBefore = shownOf(*w.plot());
        Answer answer(onDialog<D>([](D &d) {
            // Two options are changed in one dialog, and the single undo step below has to cover
            // both.
            type(d.ui.lineThicknessEdit, "400");
            d.ui.missingDataCheck->click();
            d.accept();
        }));
        QVERIFY(w.plot()->CallPlotOptionsDialog());
        QUndoStack *stack = w.window->undoStack();
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->undoText(), QStringLiteral("Plot Options"));
        QVERIFY(w.window->isWindowChanged());
        QCOMPARE(w.settings().generalOptions.lineThickness, short(400));
        // OK writes the options to the application's master settings as well as to the plot.
        QCOMPARE(app()->getMasterPlotSettings().generalOptions.lineThickness, short(400));
        const PlotSettings after = w.settings();
        const QByteArray itemsAfter = shownOf(*w.plot());
        QVERIFY(itemsAfter != itemsBefore);
        // Settings and drawn items are both compared after undo and after redo, because a step
        // that put back the record without rebuilding the plot would pass the first check alone.
        stack->undo();
        QVERIFY(w.settings() == before);
        QCOMPARE(shownOf(*w.plot()), itemsBefore);
        stack->redo();
        QVERIFY(w.settings() == after);
        QCOMPARE(shownOf(*w.plot()), itemsAfter);
        // The master settings took the new options too and are not part of the window's undo, so
        // they are put back by hand for the tests that follow.
        app()->getMasterPlotSettings().generalOptions = before.generalOptions;
    }

    void okWithoutChangePushesNothing()
    {
        PlotWin w(1);
        Rebuilds rebuilds(w.plot());
        Answer answer(onDialog<D>([](D &d) {
            // Turning to another page is no edit. OK still answers true, but with equal options it
            // asks for no rebuild, pushes no step and leaves the window unmarked.
            d.ui.plotGroupList->setCurrentRow(4);
            d.accept();
        }));
        QVERIFY(w.plot()->CallPlotOptionsDialog());
        QCOMPARE(w.window->undoStack()->count(), 0);
        QVERIFY(!w.window->isWindowChanged());
        QVERIFY(rebuilds.asked.isEmpty());
    }

    void cancelWithoutPreviewChangesNothing()
    {
        PlotWin w(3, 10, histogramBySize);
        const PlotSettings before = w.settings();
        const QByteArray items = shownOf(*w.plot());
        Rebuilds rebuilds(w.plot());
        // The request is made by hand so that its code can be read afterwards;
        // CallPlotOptionsDialog returns just the answer.
        PlotOptionDialogs::Request request;
        request.kind = Kind::PlotOptions;
        request.plot = w.plot();
        Answer answer(onDialog<D>([](D &d) {
            d.ui.numberOfBinsButton->click();
            type(d.ui.lineThicknessEdit, "400");
            d.reject();
        }));
        QVERIFY(!PlotOptionDialogs::run(request));
        // -1 says that no mode was chosen, although a changed method would have given 3 on OK.
        QCOMPARE(request.code, -1);
        QVERIFY(w.settings() == before);
        QCOMPARE(shownOf(*w.plot()), items);
        QVERIFY(rebuilds.asked.isEmpty());
        QCOMPARE(w.window->undoStack()->count(), 0);
        QVERIFY(!w.window->isWindowChanged());
    }

    // The kind-4 preview of a new histogram method lays the plot out anew;
    // Cancel puts the settings, the layout and the items back with one build.
    void cancelAfterPreviewsRestoresTheOpening()
    {
        PlotWin w(3, 10, histogramBySize);
        const PlotSettings before = w.settings();
        const QByteArray items = shownOf(*w.plot());
        Rebuilds rebuilds(w.plot());
        int previewBuilds = -1;
        bool previewChanged = false;
        Answer answer(onDialog<D>([&](D &d) {
            d.ui.numberOfBinsButton->click();
            d.ui.previewButton->click();
            type(d.ui.lineThicknessEdit, "400");
            d.ui.previewButton->click();
            // The items are compared while the dialog is still open. Without this the test could
            // pass with a Preview that draws nothing, as there would be nothing to restore.
            previewChanged = shownOf(*w.plot()) != items;
            previewBuilds = rebuilds.asked.size();
            d.reject();
        }));
        QVERIFY(!w.plot()->CallPlotOptionsDialog());
        QVERIFY(previewChanged);
        QCOMPARE(previewBuilds, 2);
        // Two rebuilds come from the previews and the third from Cancel, which goes back to the
        // opening in one go and not preview by preview.
        QCOMPARE(rebuilds.asked.size(), 3);
        QVERIFY(w.settings() == before);
        QCOMPARE(shownOf(*w.plot()), items);
        QCOMPARE(w.window->undoStack()->count(), 0);
    }

    void previewThenOkStepsFromTheOpening()
    {
        PlotWin w(1);
        const PlotSettings before = w.settings();
        const QByteArray items = shownOf(*w.plot());
        Answer answer(onDialog<D>([](D &d) {
            type(d.ui.lineThicknessEdit, "50");
            d.ui.previewButton->click();
            // Nothing is edited between Preview and OK, so the plot already shows 50. The step is
            // still pushed because OK compares with the opening state, and undo returns there and
            // not to the previewed one.
            d.accept();
        }));
        QVERIFY(w.plot()->CallPlotOptionsDialog());
        QCOMPARE(w.window->undoStack()->count(), 1);
        QCOMPARE(w.settings().generalOptions.lineThickness, short(50));
        w.window->undoStack()->undo();
        QVERIFY(w.settings() == before);
        QCOMPARE(shownOf(*w.plot()), items);
        app()->getMasterPlotSettings().generalOptions = before.generalOptions;
    }

    void geometryKeptAfterOkOnly()
    {
        PlotWin w(1);
        QSize afterOk;
        {
            int mode = 0;
            D d(w.settings(), mode, w.plot(), nullptr);
            d.resize(610, 430);
            // The size is read back and not taken as 610 by 430, since the layout may hold the
            // dialog to a larger minimum.
            afterOk = d.size();
            d.accept();
        }
        {
            int mode = 0;
            D d(w.settings(), mode, w.plot(), nullptr);
            QCOMPARE(d.size(), afterOk);
            // A different size followed by Cancel must leave no trace, so the third dialog opens
            // at the size of the accepted one again.
            d.resize(700, 520);
            d.reject();
        }
        int mode = 0;
        D d(w.settings(), mode, w.plot(), nullptr);
        QCOMPARE(d.size(), afterOk);
    }

    void masterStyleMarksTheStyleFile_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void masterStyleMarksTheStyleFile()
    {
        QFETCH(bool, ok);
        // A full copy of the master settings is kept, because the dialog edits the application's
        // own record here and not a plot's.
        const PlotSettings saved = app()->getMasterPlotSettings();
        app()->setStyleFileModified(false);
        // This starts as true, so the check for a disabled Preview cannot pass unless the dialog
        // was opened and looked at.
        bool previewOffered = true;
        Answer answer(onDialog<D>([&](D &d) {
            previewOffered = d.ui.previewButton->isEnabled();
            type(d.ui.defaultMarkerSizeEdit, "33");
            ok ? d.accept() : d.reject();
        }));
        PlotOptionDialogs::Request request;
        request.kind = Kind::PlotOptions;
        // The request carries settings and no plot. There is nothing to draw a preview on, so the
        // button has to be disabled.
        request.settings = &app()->getMasterPlotSettings();
        QCOMPARE(PlotOptionDialogs::run(request), ok);
        QVERIFY(!previewOffered);
        // The style file counts as modified after OK and not after Cancel, even though a new
        // marker size was typed both times.
        QCOMPARE(app()->fileSettings().styleFileModified, ok);
        QCOMPARE(app()->getMasterPlotSettings().generalOptions.defaultMarkerSize,
                 short(ok ? 33 : saved.generalOptions.defaultMarkerSize));
        // The settings go back first and the flag is cleared last, so the next test meets neither
        // the 33 nor a style file marked as modified.
        app()->getMasterPlotSettings() = saved;
        app()->setStyleFileModified(false);
    }

    void pictures()
    {
        PlotWin w(1);
        int mode = 0;
        D d(w.settings(), mode, w.plot(), nullptr);
        d.show();
        // The names follow the page numbers, so a page that is added or moved has to be added or
        // moved here too.
        const QStringList names{"general", "bar", "histogram", "pie", "polar", "probability", "step", "dot"};
        for (int page = 0; page < names.size(); ++page) {
            d.ui.plotGroupList->setCurrentRow(page);
            QCOMPARE(d.ui.controlStack->currentIndex(), page);
            keepPicture(d, QStringLiteral("plot-options-") + names.at(page));
        }
        // The unit labels sit right of their fields, on the same line.
        d.ui.plotGroupList->setCurrentRow(0);
        const QWidget *edit = d.ui.lineThicknessEdit;
        // The search starts at the edit's parent and takes the first label found there, which must
        // be the unit; the text check below guards against having caught another one.
        const auto *unit = edit->parentWidget()->findChild<QLabel *>();
        QVERIFY(unit);
        QCOMPARE(unit->text(), QStringLiteral("%"));
        QVERIFY(unit->geometry().left() >= edit->geometry().right());
        // The centres may differ by up to two pixels, which allows for the different heights of a
        // label and an edit on one row.
        QVERIFY(qAbs(unit->geometry().center().y() - edit->geometry().center().y()) <= 2);
    }
};

MP_TEST_MAIN(tst_PlotOptionsDialog)
#include "tst_plotoptionsdialog.moc"
