// The text options dialog over a real plot: the remembered kinds, shared
// values, the change masks and the rebuild value; what OK does to the labels
// on the plot, its undo step, and Cancel.

#include "TextFormatFixtures.h"

#include "dialogs/plot/PlotBuildDialogs.h"
#include "dialogs/plot/TextOptionsDialog.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/build/PlotRebuild.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "support/MPTestMain.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/controls/FontSizeCombo.h"
#include "widgets/controls/FontStyleCombo.h"
#include "widgets/controls/RecentFontComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>

namespace
{

// A run of the dialog over bare settings through the runner.
struct Run {
    // The dialog edits this copy in place, so after a run it holds the outcome while the start
    // settings stay as they were for comparison.
    PlotSettings settings;
    // One entry for each label kind, 11 in all, whose bits say which attributes were changed for
    // that kind.
    QVector<int> masks;
    // The rebuild value handed back. The tests below expect 0 for a colour change or for
    // unlinking, 1 for a changed percentage and 2 for linking text to the variable colour.
    int code = -1;
    bool accepted = false;
};

// Runs the dialog without a plot. The request points into the local result, which is filled before
// it is returned, and the masks, code and settings come back after Cancel as well.
Run runOver(const PlotSettings &start, std::function<void(TextOptionsDialog &)> act)
{
    Run run;
    run.settings = start;
    Answer answer(on<TextOptionsDialog>(std::move(act)));
    PlotOptionDialogs::Request r;
    r.kind = PlotOptionDialogs::Kind::TextOptions;
    r.settings = &run.settings;
    r.labelMasks = &run.masks;
    run.accepted = PlotOptionDialogs::run(r);
    run.code = r.code;
    return run;
}

// Sets every box either way, so kinds ticked when the dialog opened are cleared unless listed.
// kindBox() may give null for a kind without a box, and such a kind is skipped.
void only(TextOptionsDialog &d, std::initializer_list<int> kinds)
{
    for (int k = 0; k < TextOptionsDialog::KindCount; ++k)
        if (QCheckBox *box = d.kindBox(k))
            box->setChecked(std::find(kinds.begin(), kinds.end(), k) != kinds.end());
}

// Kinds come out in rising order, so the expected lists must be written in that order.
QVector<int> checkedKinds(TextOptionsDialog &d)
{
    QVector<int> kinds;
    for (int k = 0; k < TextOptionsDialog::KindCount; ++k)
        if (d.kindBox(k) && d.kindBox(k)->isChecked())
            kinds << k;
    return kinds;
}

// Changes each of the seven attributes once, as the user would.
void changeAllSeven(TextOptionsDialog &d, const LAttributes &now)
{
    // Each new value is chosen by looking at the present one, because picking the same value again
    // would be no change. With colour 3 the helper picks 4, with any other colour it picks 3.
    d.fontComboBox->chooseFontFamily(now.family == QLatin1String("Serif") ? QStringLiteral("Sans Serif")
                                                                          : QStringLiteral("Serif"));
    d.sizeComboBox->chooseFontSize(now.size + 3);
    // Stands in for an entry of the style menu: the combo box reads the style from the action's
    // data. It can live on the stack because it is used only during the call below.
    QAction bold;
    bold.setData(int(LAttributes::Bold));
    d.styleCombobox->receiveMenuTriggered(&bold);
    d.colorComboBox->receiveSelectionChanged(now.color == 3 ? 4 : 3);
    d.justificationComboBox->setCurrentIndex(now.justification == 2 ? 1 : 2);
    d.rotationComboBox->setCurrentIndex(now.rotation == 1 ? 2 : 1);
    d.eraseBackgroundCheckBox->setChecked(!now.opaque);
}

// Gives an index, not a reference, since the list can change between calls. Free slots are passed
// over although they may still carry a kind; -1 means there is no such label.
int firstLabelOfKind(const Plot &plot, int kind)
{
    const QVector<PlotLabel> &labels = plot.getLabels();
    for (int i = 0; i < labels.size(); ++i)
        if (!labels.at(i).isFree() && labels.at(i).kind == kind)
            return i;
    return -1;
}

} // namespace

// The first tests run the dialog over bare settings and check what it hands back. The later ones
// open it from a plot and check what became of the labels and the undo stack. Results are gathered
// in the callbacks and compared after the dialog has closed.
class tst_TextOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installPlotRebuild();
        installPlotBuildDialogs();
    }

    // Qt Test calls init() before every test function and data row. The ticked kinds outlive a
    // dialog, so without this reset the outcome would depend on which test ran before.
    void init() { TextOptionsDialog::resetInitialSelection(); }

    // ---- the dialog alone

    void checkedKindsAreRemembered()
    {
        // Three openings in a row: the first finds only kind 0 ticked and accepts 1 and 8, the
        // second finds those and cancels with 0 and 4, and the third must still find 1 and 8.
        const PlotSettings start(1);
        QVector<int> first, second, third;
        runOver(start, [&](TextOptionsDialog &d) {
            first = checkedKinds(d);
            only(d, {1, 8});
            d.accept();
        });
        runOver(start, [&](TextOptionsDialog &d) {
            second = checkedKinds(d);
            only(d, {0, 4});
            d.reject();
        });
        runOver(start, [&](TextOptionsDialog &d) {
            third = checkedKinds(d);
            d.reject();
        });
        QCOMPARE(first, QVector<int>{0});
        QCOMPARE(second, (QVector<int>{1, 8}));
        QCOMPARE(third, (QVector<int>{1, 8}));
    }

    void sharedValuesAndMasks()
    {
        PlotSettings start(1);
        // The two kinds differ in size but agree in family and justification. The dialog should
        // therefore show no size, reported as -1, and the shared justification 2.
        start.labelAttributes[1].size = 9;
        start.labelAttributes[8].size = 12;
        start.labelAttributes[1].family = start.labelAttributes[8].family = QStringLiteral("Serif");
        start.labelAttributes[1].justification = start.labelAttributes[8].justification = 2;
        int shownSize = 0;
        int shownJustification = -1;
        bool sizeEnabled = false;
        const Run run = runOver(start, [&](TextOptionsDialog &d) {
            only(d, {1, 8});
            shownSize = d.sizeComboBox->fontSize();
            shownJustification = d.justificationComboBox->currentIndex();
            // A blank size box must stay usable, as it is the way to give both kinds one size.
            sizeEnabled = d.sizeComboBox->isEnabled();
            grabTo(d, QStringLiteral("text-options-two-kinds"));
            d.sizeComboBox->chooseFontSize(14);
            d.accept();
        });
        QVERIFY(run.accepted);
        QCOMPARE(shownSize, -1);
        QCOMPARE(shownJustification, 2);
        QVERIFY(sizeEnabled);
        // The cast is needed because QCOMPARE wants both sides of the same type and the stored
        // size is a short.
        QCOMPARE(run.settings.labelAttributes.at(1).size, short(14));
        QCOMPARE(run.settings.labelAttributes.at(8).size, short(14));
        QCOMPARE(run.masks.size(), 11);
        // Only the size bit of the two ticked kinds may be set. Attributes that were merely shown,
        // such as the differing sizes or the common family, must not count as changes.
        for (int k = 0; k < 11; ++k)
            QCOMPARE(run.masks.at(k), (k == 1 || k == 8) ? int(TextOptionsDialog::SizeBit) : 0);
        QCOMPARE(run.settings.labelAttributes.at(0), start.labelAttributes.at(0));
    }

    void noKindDisablesAndBlanks()
    {
        // All of these start at values the checks below reject, so they pass only if the callback
        // read the real controls.
        bool anyEnabled = true;
        int justification = 0, rotation = 0, size = 0;
        QString family = QStringLiteral("x");
        bool erase = true;
        runOver(PlotSettings(1), [&](TextOptionsDialog &d) {
            only(d, {});
            anyEnabled = d.fontComboBox->isEnabled() || d.sizeComboBox->isEnabled() ||
                         d.styleCombobox->isEnabled() || d.colorComboBox->isEnabled() ||
                         d.justificationComboBox->isEnabled() || d.rotationComboBox->isEnabled() ||
                         d.eraseBackgroundCheckBox->isEnabled();
            // With no kind ticked there is no value to show: the lists have no current entry,
            // which Qt reports as index -1, and the erase box is clear.
            justification = d.justificationComboBox->currentIndex();
            rotation = d.rotationComboBox->currentIndex();
            size = d.sizeComboBox->fontSize();
            family = d.fontComboBox->currentText();
            erase = d.eraseBackgroundCheckBox->isChecked();
            grabTo(d, QStringLiteral("text-options-no-kind"));
            d.reject();
        });
        QVERIFY(!anyEnabled);
        QCOMPARE(justification, -1);
        QCOMPARE(rotation, -1);
        QCOMPARE(size, -1);
        QVERIFY(family.isEmpty());
        QVERIFY(!erase);
    }

    // Kind 6 has no place in the selection: the button ticks the ten others, and a size chosen
    // afterwards must leave the mask and attributes of kind 6 alone.
    void selectAllLeavesKindSix()
    {
        PlotSettings start(1);
        QVector<int> kinds;
        const Run run = runOver(start, [&](TextOptionsDialog &d) {
            d.selectAllLabelsButton->click();
            kinds = checkedKinds(d);
            d.sizeComboBox->chooseFontSize(20);
            d.accept();
        });
        QCOMPARE(kinds, (QVector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9, 10}));
        QCOMPARE(run.masks.at(6), 0);
        QCOMPARE(run.settings.labelAttributes.at(6), start.labelAttributes.at(6));
        QCOMPARE(run.settings.labelAttributes.at(10).size, short(20));
    }

    void defaultsResetEveryKind()
    {
        PlotSettings start(1);
        // Gives all kinds a size and style to be reset, so the comparison with the defaults below
        // has something to prove.
        for (LAttributes &a : start.labelAttributes) {
            a.size = 31;
            a.style = LAttributes::Italic;
        }
        start.labelOptions.superscriptOffset = 0.1;
        QVector<int> kindsAfter;
        const Run run = runOver(start, [&](TextOptionsDialog &d) {
            // Only two kinds are ticked, yet the button resets all 11, kind 6 included, and leaves
            // the ticks as they were.
            only(d, {4, 9});
            d.defaultsButton->click();
            kindsAfter = checkedKinds(d);
            d.accept();
        });
        QCOMPARE(kindsAfter, (QVector<int>{4, 9}));
        for (int k = 0; k < 11; ++k) {
            QCOMPARE(run.settings.labelAttributes.at(k), getDefaultLAttributes(k));
            // A reset sets its own bit beside all the attribute bits. defaultsReduceToOneRun and
            // sevenEditsKeepRichText show what the extra bit decides on the plot.
            QVERIFY(run.masks.at(k) & TextOptionsDialog::ResetBit);
            QCOMPARE(run.masks.at(k) & TextOptionsDialog::AllAttributes, int(TextOptionsDialog::AllAttributes));
        }
        QCOMPARE(run.settings.labelOptions.superscriptOffset, getDefaultLabelOptions().superscriptOffset);
    }

    // Changing every attribute by hand fills the same attribute bits as the Defaults button, but
    // must not look like a reset, because a reset also discards formatting inside a label.
    void sevenEditsAreNoReset()
    {
        PlotSettings start(1);
        const Run run = runOver(start, [&](TextOptionsDialog &d) {
            only(d, {1});
            changeAllSeven(d, start.labelAttributes.at(1));
            d.accept();
        });
        QCOMPARE(run.masks.at(1), int(TextOptionsDialog::AllAttributes));
        QCOMPARE(run.masks.at(1) & TextOptionsDialog::ResetBit, 0);
    }

    // The entry takes whole percentages and stores them as fractions: 37 becomes 0.37. 600 is cut
    // to 500 and stored as 5.0, -20 becomes 0, and text that is no whole number, such as "12.5",
    // also counts as 0.
    void percentFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        QTest::newRow("decimal") << "12.5" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("above 500") << "600" << 5.0;
        QTest::newRow("negative") << "-20" << 0.0;
        QTest::newRow("whole") << "37" << 0.37;
    }

    void percentFields()
    {
        QFETCH(QString, text);
        QFETCH(double, stored);
        PlotSettings start(1);
        // The same conversion the other way: a stored 0.7 must open as "70".
        start.labelOptions.subSuperSize = 0.7;
        QString shownSize;
        const Run run = runOver(start, [&](TextOptionsDialog &d) {
            shownSize = d.subSupSizeEdit->text();
            type(d.superEdit, text);
            d.accept();
        });
        QCOMPARE(shownSize, QStringLiteral("70"));
        QCOMPARE(run.settings.labelOptions.superscriptOffset, stored);
        // Every row expects the value 1, including those whose text could not be read and ended up
        // as 0.
        QCOMPARE(run.code, 1);
    }

    // The mask column is for kind 0. Linking and unlinking change no attribute, so they leave it
    // at 0 and show only in the code and the stored option.
    void rebuildValue_data()
    {
        QTest::addColumn<bool>("linkBefore");
        QTest::addColumn<bool>("linkAfter");
        QTest::addColumn<bool>("colourOnly");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("mask0");
        QTest::newRow("colour alone") << false << false << true << 0 << int(TextOptionsDialog::ColorBit);
        QTest::newRow("link on") << false << true << false << 2 << 0;
        QTest::newRow("link off") << true << false << false << 0 << 0;
    }

    void rebuildValue()
    {
        QFETCH(bool, linkBefore);
        QFETCH(bool, linkAfter);
        QFETCH(bool, colourOnly);
        QFETCH(int, code);
        QFETCH(int, mask0);
        PlotSettings start(1);
        start.labelOptions.linkTextToVariableColor = linkBefore;
        const Run run = runOver(start, [&](TextOptionsDialog &d) {
            // Only kind 0 is ticked, since init() reset the selection and the test does not change
            // it. The colour goes to 5, or to 6 if it is 5 already, so the choice is always a
            // change.
            if (colourOnly)
                d.colorComboBox->receiveSelectionChanged(start.labelAttributes.at(0).color == 5 ? 6 : 5);
            d.linkTextCheckBox->setChecked(linkAfter);
            d.accept();
        });
        QCOMPARE(run.code, code);
        QCOMPARE(run.masks.at(0), mask0);
        QCOMPARE(run.settings.labelOptions.linkTextToVariableColor, linkAfter);
    }

    void wheelChangesNothing()
    {
        bool same = false;
        runOver(PlotSettings(1), [&](TextOptionsDialog &d) {
            d.show();
            // Index 1 has an entry before it, so a turn of the wheel that got through would have
            // somewhere to go.
            d.justificationComboBox->setCurrentIndex(1);
            d.rotationComboBox->setCurrentIndex(1);
            const int sizeBefore = d.sizeComboBox->fontSize();
            const QString familyBefore = d.fontComboBox->currentText();
            const QString altBefore = d.altFontCombo->currentText();
            const int styleBefore = d.styleCombobox->currentIndex();
            const int colourBefore = d.colorComboBox->getColorValue();
            for (QComboBox *c : std::initializer_list<QComboBox *>{d.altFontCombo, d.fontComboBox, d.sizeComboBox,
                                                                   d.styleCombobox, d.colorComboBox,
                                                                   d.justificationComboBox, d.rotationComboBox}) {
                // A delta of 120 is one notch. Down, up and down again leaves one notch over, so a
                // list that did react cannot end where it began by the turns cancelling out.
                wheel(c, -120);
                wheel(c, 120);
                wheel(c, -120);
            }
            same = d.justificationComboBox->currentIndex() == 1 && d.rotationComboBox->currentIndex() == 1 &&
                   d.sizeComboBox->fontSize() == sizeBefore && d.fontComboBox->currentText() == familyBefore &&
                   d.altFontCombo->currentText() == altBefore && d.styleCombobox->currentIndex() == styleBefore &&
                   d.colorComboBox->getColorValue() == colourBefore;
            d.reject();
        });
        QVERIFY(same);
    }

    // ---- the opener over a plot

    void okIsOneUndoStep()
    {
        PlotWin w(1);
        Plot *plot = w.plot();
        const int legend = firstLabelOfKind(*plot, PlotLabel::LegendKind);
        QVERIFY(legend >= 0);
        // Settings and label are copied, because OK changes both in place and undo has to be
        // compared with the state before.
        const PlotSettings before = plot->getPlotSettings();
        const PlotLabel labelBefore = plot->getLabels().at(legend);
        const QByteArray itemsBefore = itemsOf(*plot);
        Answer answer(on<TextOptionsDialog>([](TextOptionsDialog &d) {
            only(d, {1});
            // Two attributes are changed so that the undo count of 1 shows they share a single
            // step.
            d.sizeComboBox->chooseFontSize(23);
            d.rotationComboBox->setCurrentIndex(1);
            d.accept();
        }));
        QVERIFY(plot->callTextOptionsDialog());
        QCOMPARE(plot->getPlotSettings().labelAttributes.at(1).size, short(23));
        // The settings hold the size for future labels and the label's style run holds what is
        // drawn, so both are checked.
        QCOMPARE(plot->getLabels().at(legend).label.getStyleRun(0).getPointSize(), 23);
        QCOMPARE(plot->getLabels().at(legend).rotation, short(1));
        QVERIFY(w.window->isWindowChanged());
        QCOMPARE(w.window->undoStack()->count(), 1);
        w.window->undoStack()->undo();
        QVERIFY(plot->getPlotSettings().labelAttributes == before.labelAttributes);
        QVERIFY(plot->getPlotSettings().labelOptions == before.labelOptions);
        // The label is looked up again instead of reusing the old index, since undo may have put
        // the list back in another order.
        const PlotLabel &undone = plot->getLabels().at(firstLabelOfKind(*plot, PlotLabel::LegendKind));
        QCOMPARE(undone.label.getStyleRun(0).getPointSize(), labelBefore.label.getStyleRun(0).getPointSize());
        QCOMPARE(undone.rotation, labelBefore.rotation);
        QCOMPARE(itemsOf(*plot), itemsBefore);
        w.window->undoStack()->redo();
        QCOMPARE(plot->getLabels().at(legend).label.getStyleRun(0).getPointSize(), 23);
    }

    void cancelChangesNothing()
    {
        PlotWin w(1);
        Plot *plot = w.plot();
        const PlotSettings before = plot->getPlotSettings();
        const QByteArray itemsBefore = itemsOf(*plot);
        Answer answer(on<TextOptionsDialog>([](TextOptionsDialog &d) {
            // Makes wide changes first, ending with the Defaults button, so that Cancel has
            // something to discard in every kind.
            d.selectAllLabelsButton->click();
            d.sizeComboBox->chooseFontSize(30);
            d.defaultsButton->click();
            d.reject();
        }));
        QVERIFY(!plot->callTextOptionsDialog());
        QVERIFY(plot->getPlotSettings() == before);
        QCOMPARE(itemsOf(*plot), itemsBefore);
        QVERIFY(!w.window->isWindowChanged());
        QCOMPARE(w.window->undoStack()->count(), 0);
    }

    // The last three columns say which edits must reach the label. With linking on, legend and
    // value labels keep their colour, though the pie's value label takes it. Standard labels are
    // never turned, and value labels take neither alignment nor rotation.
    void colourReachesKindsByLink_data()
    {
        QTest::addColumn<int>("plotType");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("coloured");
        QTest::addColumn<bool>("aligned");
        QTest::addColumn<bool>("turned");
        QTest::newRow("standard, linked") << 1 << 0 << true << true << true << false;
        QTest::newRow("legend, linked") << 1 << 1 << true << false << true << true;
        QTest::newRow("legend, unlinked") << 1 << 1 << false << true << true << true;
        QTest::newRow("title, linked") << 1 << 8 << true << true << true << true;
        QTest::newRow("Y tick, linked") << 1 << 2 << true << true << true << true;
        QTest::newRow("value, linked") << 1 << 9 << true << false << false << false;
        QTest::newRow("value, unlinked") << 1 << 9 << false << true << false << false;
        QTest::newRow("pie value, linked") << 6 << 9 << true << true << false << false;
    }

    // Each kind of label takes colour, alignment and rotation by its own
    // rules; the label stands for one of that kind on the plot.
    void colourReachesKindsByLink()
    {
        QFETCH(int, plotType);
        QFETCH(int, kind);
        QFETCH(bool, linked);
        QFETCH(bool, coloured);
        QFETCH(bool, aligned);
        QFETCH(bool, turned);
        // The pie row also starts from a window of type 1 and gets its plot type through the
        // settings, so the labels are those of the type 1 plot.
        PlotWin w(plotType == 6 ? 1 : plotType);
        Plot *plot = w.plot();
        plot->getPlotSettings().plotType = plotType;
        plot->getPlotSettings().labelOptions.linkTextToVariableColor = linked;
        int slot = firstLabelOfKind(*plot, kind);
        // A plot may have no label of the wanted kind. The title is then given that kind, since
        // the rules under test go by the label's kind.
        if (slot < 0) {
            slot = firstLabelOfKind(*plot, PlotLabel::TitleKind);
            QVERIFY(slot >= 0);
            plot->getLabels()[slot].kind = short(kind);
        }
        const PlotLabel before = plot->getLabels().at(slot);
        // The three new values are chosen to differ from the label's present ones. Otherwise an
        // edit that was rightly ignored would still compare as applied.
        const short colour = before.label.getStyleRun(0).getColor() == 5 ? 6 : 5;
        const short justification = before.justification == 2 ? 1 : 2;
        const short rotation = before.rotation == 1 ? 2 : 1;
        Answer answer(on<TextOptionsDialog>([&](TextOptionsDialog &d) {
            only(d, {kind == 6 ? 0 : kind});
            d.colorComboBox->receiveSelectionChanged(colour);
            d.justificationComboBox->setCurrentIndex(justification);
            d.rotationComboBox->setCurrentIndex(rotation);
            d.accept();
        }));
        QVERIFY(plot->callTextOptionsDialog());
        const PlotLabel &after = plot->getLabels().at(slot);
        // Compares two booleans, so a row expecting false fails if the edit did reach the label.
        QCOMPARE(after.label.getStyleRun(0).getColor() == colour, coloured);
        QCOMPARE(after.justification == justification, aligned);
        QCOMPARE(after.rotation == rotation, turned);
    }

    void sevenEditsKeepRichText()
    {
        PlotWin w(1);
        Plot *plot = w.plot();
        const int legend = firstLabelOfKind(*plot, PlotLabel::LegendKind);
        QVERIFY(legend >= 0);
        PlotLabel &label = plot->getLabels()[legend];
        // In C++ source the doubled backslash is one character, so the text is four long: Y, a
        // backslash, d and 1.
        label.setText(QStringLiteral("Y\\d1"));
        MPStyleRun second = label.label.getStyleRun(0);
        // The second run begins after the Y and is three points smaller, which gives the label
        // mixed formatting that the edits could destroy.
        second.setStart(1);
        second.setPointSize(second.getPointSize() - 3);
        label.label.addRun(second);
        // Checks the setup: if the runs had merged, the later count of 2 would prove nothing about
        // the dialog.
        QCOMPARE(label.label.getRunCount(), 2);
        // Copied before the dialog opens, because OK overwrites these attributes and the checks
        // below need the old ones.
        const LAttributes now = plot->getPlotSettings().labelAttributes.at(1);
        Answer answer(on<TextOptionsDialog>([&](TextOptionsDialog &d) {
            only(d, {1});
            changeAllSeven(d, now);
            d.accept();
        }));
        QVERIFY(plot->callTextOptionsDialog());
        const PlotLabel &after = plot->getLabels().at(legend);
        QCOMPARE(after.label.getRunCount(), 2);
        QCOMPARE(after.getText(), QStringLiteral("Y\\d1"));
        // The run boundary survives, but the new size applies to both runs, so the second loses
        // its three-point difference and ends at the chosen size.
        QCOMPARE(after.label.getStyleRun(1).getPointSize(), now.size + 3);
        // Bold is toggled, not set, so the run's font must be the opposite of the old attribute.
        QVERIFY(after.label.getStyleRun(1).getFont().bold() != ((now.style & LAttributes::Bold) != 0));
        QCOMPARE(after.opaque, !now.opaque);
    }

    // The counterpart of sevenEditsKeepRichText: the Defaults button sets the reset bit, and the
    // label must come back with a single run.
    void defaultsReduceToOneRun()
    {
        PlotWin w(1);
        Plot *plot = w.plot();
        const int legend = firstLabelOfKind(*plot, PlotLabel::LegendKind);
        QVERIFY(legend >= 0);
        PlotLabel &label = plot->getLabels()[legend];
        MPStyleRun second = label.label.getStyleRun(0);
        second.setStart(1);
        // The second run has the same style as the first and differs only in where it starts; it
        // is the number of runs that counts here.
        label.label.addRun(second);
        Answer answer(on<TextOptionsDialog>([](TextOptionsDialog &d) {
            only(d, {1});
            d.defaultsButton->click();
            d.accept();
        }));
        QVERIFY(plot->callTextOptionsDialog());
        QCOMPARE(plot->getLabels().at(legend).label.getRunCount(), 1);
    }
};

MP_TEST_MAIN(tst_TextOptionsDialog)
#include "tst_textoptionsdialog.moc"
