// The pages of the axis options dialog: limits, position, breaks, ticks and
// grids, colours, the All tab, tick labels, and the axis formula dialog.

#include "AxisDialogFixtures.h"

#include "dialogs/plot/AxisFormulaDialog.h"
#include "dialogs/plot/PlotBuildDialogs.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/build/PlotRebuild.h"
#include "support/KeptPictures.h"
#include "support/MPTestMain.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/pickers/LinePickers.h"
#include "widgets/pickers/PatternPickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QPushButton>
#include <QTabBar>
#include <QTextDocument>

#include <cmath>

namespace
{
// A dialog open over a built plot of a type, on a tab.
struct Opened {
    // The order of the members matters. They are destroyed in reverse, so the dialog goes before
    // the plot window and the mode it was built from.
    PlotWin w;
    int mode = 0;
    std::unique_ptr<AxisOptionsDialog> d;
    // Tabs are numbered 0 for X, 1 for Y, 2 for X2, 3 for Y2 and 4 for All. The setup goes to the
    // plot window and is run once more here, so it should assign values and not add to them: a
    // second run must leave the same settings.
    Opened(int type, int tab, const std::function<void(PlotSettings &)> &setup = {}) : w(type, 10, setup)
    {
        // Calling an empty std::function throws, and the default setup is empty, hence the test.
        if (setup)
            setup(w.settings());
        // Built last, so that the controls are filled from settings the setup has already changed.
        d = std::make_unique<AxisOptionsDialog>(w.settings(), mode, tab, w.plot(), nullptr);
    }
    AxisOptionsDialog &dialog() { return *d; }
    // The plot's own settings, which the tests read after accept() or a preview. What the dialog
    // holds before that is read through getWorkingAxis(), getWorkingLink() and
    // getWorkingSettings().
    const AxisOptions &stored() const { return w.settings().axisOptions; }
    const GeneralPlotOptions &general() const { return w.settings().generalOptions; }
};

// A combo box has a QStandardItemModel unless it is given another model, and that model knows
// whether a single row can be chosen. The answer is also false when the row does not exist or the
// model is of another kind.
bool itemEnabled(QComboBox *combo, int row)
{
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    return model && model->item(row) && model->item(row)->isEnabled();
}

QStringList items(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Assigns the whole set of bits instead of adding one, so the reference location and expand bits
// end up clear. histogramBins() depends on that to see which of them the dialog sets by itself.
void bySize(PlotSettings &s, double size)
{
    s.generalOptions.histogramOptions.bits = HistogramOptions::BySize;
    s.generalOptions.binSize = size;
}

// Looks at a page: set MP_KEEP_DIALOG_PICTURES to a folder to keep it.
void keepPicture(QWidget &widget, const QString &name)
{
    // The environment variable wins when it is set; KeptPictures::folder() is only the fallback.
    const QString folder =
        qEnvironmentVariable("MP_KEEP_DIALOG_PICTURES", KeptPictures::folder());
    QDir().mkpath(folder);
    // A failed QVERIFY returns from this helper only. The test is marked as failed, but its caller
    // goes on with the next statement.
    QVERIFY(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}
} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once for each row. Q_OBJECT in a .cpp file is why the
// .moc file is included at the end.
class tst_AxisOptionsPages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so both installs are in place before any plot
    // or dialog is opened.
    void initTestCase()
    {
        installPlotRebuild();
        installPlotBuildDialogs();
    }

    // ---- Limits

    void linkedX2IsReadOnly()
    {
        Opened o(1, 2);
        AxisOptionsDialog &d = o.dialog();
        // On a line plot X2 follows X through its link, so its limits and scale can be seen but
        // not edited. Only the link itself stays open to change.
        QVERIFY(d.ui.axisMaxValueEdit->isReadOnly());
        QVERIFY(d.ui.axisMinValueEdit->isReadOnly());
        QVERIFY(!d.ui.axisMaxAutoCheck->isEnabled());
        QVERIFY(!d.ui.axisMaxAutoCheck->isChecked());
        QVERIFY(!d.ui.axisScaleCombo->isEnabled());
        QVERIFY(d.ui.axisLinkCombo->isEnabled());
        QCOMPARE(d.ui.axisLinkCombo->count(), 4);
        int formulas = 0;
        // Has to exist before the signals below are sent, since it answers the formula dialog they
        // open. It counts only AxisFormula dialogs, and rejects whatever comes up.
        Answer answer([&formulas](QDialog &dialog) {
            formulas += qobject_cast<AxisFormula *>(&dialog) != nullptr;
            dialog.reject();
        });
        // Changing the index from code does not emit activated(), so this line opens no formula.
        // The two signals that follow do, which gives the count of 2: choosing Custom again while
        // it is already chosen must open the formula again.
        d.ui.axisLinkCombo->setCurrentIndex(3);
        emit d.ui.axisLinkCombo->activated(3);
        emit d.ui.axisLinkCombo->activated(3);
        QCOMPARE(formulas, 2);
        // Cancelling the formula does not undo the choice of link.
        QCOMPARE(d.getWorkingLink().type, short(ALink::Custom));
    }

    void columnX2ShowsCustomAsTicksAndLabels()
    {
        // This plot type offers three kinds of link where the line plot offers four, and Custom is
        // the one without an item. The stored Custom is therefore shown as Ticks & Labels, and
        // accept() writes back what is shown even though nothing was touched.
        Opened o(10, 2, [](PlotSettings &s) { s.axisOptions.x2Link.type = ALink::Custom; });
        AxisOptionsDialog &d = o.dialog();
        QCOMPARE(d.ui.axisLinkCombo->count(), 3);
        QCOMPARE(d.ui.axisLinkCombo->currentText(), QStringLiteral("Ticks & Labels"));
        d.accept();
        QCOMPARE(o.stored().x2Link.type, short(ALink::TicksAndLabels));
    }

    void typingMaximumUnticksAuto()
    {
        Opened o(1, 0);
        AxisOptionsDialog &d = o.dialog();
        QVERIFY(d.ui.axisMaxAutoCheck->isChecked());
        type(d.ui.axisMaxValueEdit, "25");
        QVERIFY(!d.ui.axisMaxAutoCheck->isChecked());
        QVERIFY(d.getWorkingAxis().limits.isFixMax());
        // Going back to automatic drops the fixed flag but not the number: 25 stays in the field
        // and is still stored as limits.max.
        d.ui.axisMaxAutoCheck->click();
        QCOMPARE(d.ui.axisMaxValueEdit->text(), QStringLiteral("25"));
        d.accept();
        QVERIFY(!o.stored().x.limits.isFixMax());
        QCOMPARE(o.stored().x.limits.max, 25.0);
    }

    void logScaleLocksTicks_data()
    {
        QTest::addColumn<int>("plotType");
        // On the line plot X2 is linked and must take over the new scale. The double X and double
        // XY plots have an X2 of their own, which must keep the scale it had.
        QTest::addColumn<bool>("x2Follows");
        QTest::newRow("line") << 1 << true;
        QTest::newRow("double X") << 18 << false;
        QTest::newRow("double XY") << 19 << false;
    }

    void logScaleLocksTicks()
    {
        QFETCH(int, plotType);
        QFETCH(bool, x2Follows);
        Opened o(plotType, 0);
        AxisOptionsDialog &d = o.dialog();
        const short x2Before = o.stored().x2.scale;
        // Item 1 is the log scale. It forces ten minor intervals and locks the tick fields, and
        // the Major combo shows Fixed # although nobody chose it.
        d.ui.axisScaleCombo->setCurrentIndex(1);
        QCOMPARE(d.ui.axisTicksMinorNumEdit->text(), QStringLiteral("10"));
        QVERIFY(d.ui.axisTicksMinorNumEdit->isReadOnly());
        QVERIFY(d.ui.axisTicksMajorNumEdit->isReadOnly());
        QVERIFY(!d.ui.axisTicksMajorNumCombo->isEnabled());
        QCOMPARE(d.ui.axisTicksMajorNumCombo->currentText(), QStringLiteral("Fixed #"));
        QCOMPARE(d.getWorkingAxis().minorTics.intervalCount, 10);
        QCOMPARE(d.getWorkingSettings().axisOptions.x2.scale, x2Follows ? short(1) : x2Before);
        // Back on a linear scale the fields open again and the major ticks return to Auto. The
        // Fixed # forced by the log scale must not stay behind as if it had been chosen.
        d.ui.axisScaleCombo->setCurrentIndex(0);
        QVERIFY(d.ui.axisTicksMajorNumCombo->isEnabled());
        QVERIFY(!d.ui.axisTicksMinorNumEdit->isReadOnly());
        QCOMPARE(d.ui.axisTicksMajorNumCombo->currentText(), QStringLiteral("Auto"));
        QCOMPARE(d.getWorkingAxis().majorTics.spacingMethod, short(ATics::Automatic));
    }

    void normalProbabilityLimits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("percent");
        QTest::newRow("50 is the middle") << "50" << 50.0;
        // The ends of a normal probability scale lie at infinity, so percentages are held between
        // 0.0001 and 99.9999. A typed 0 is stored as norm(0.000001), and both 100 and 150 as
        // norm(0.999999).
        QTest::newRow("0 stays finite") << "0" << 0.0001;
        QTest::newRow("100 stays finite") << "100" << 99.9999;
        QTest::newRow("above 100 stays finite") << "150" << 99.9999;
    }

    void normalProbabilityLimits()
    {
        QFETCH(QString, typed);
        QFETCH(double, percent);
        Opened o(5, 0, [](PlotSettings &s) { s.generalOptions.probabilityScale = 1; });
        AxisOptionsDialog &d = o.dialog();
        type(d.ui.axisMinValueEdit, typed);
        // Typed above the largest minimum in the table, which is 99.9999.
        type(d.ui.axisMaxValueEdit, "99.99995");
        // Preview writes to the plot's settings and leaves the dialog open, so the field can still
        // be read back below.
        d.ui.previewButton->click();
        const double z = o.stored().x.limits.min;
        QVERIFY(std::isfinite(z));
        // The limit is stored as a normal deviate and not as the percentage: 50 becomes norm(0.5),
        // which is 0.
        QCOMPARE(z, norm(percent / 100));
        if (typed == "50") {
            QCOMPARE(z, 0.0);
            // The field goes on showing the percentage, not the stored 0.
            QCOMPARE(d.ui.axisMinValueEdit->text(), QStringLiteral("50"));
        }
    }

    void histogramBins_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("added");
        QTest::addColumn<int>("addedStored");
        // A bin size of zero or nothing becomes 1, and a negative one loses its sign, so -2.5 is
        // stored as 2.5. The bins added at the maximum are held between 0 and 32767, the largest
        // short: -4 gives 0 and 70000 gives 32767.
        QTest::newRow("zero") << "0" << 1.0 << "2" << 2;
        QTest::newRow("empty") << "" << 1.0 << "-4" << 0;
        QTest::newRow("negative") << "-2.5" << 2.5 << "70000" << 32767;
    }

    void histogramBins()
    {
        QFETCH(QString, size);
        QFETCH(double, stored);
        QFETCH(QString, added);
        QFETCH(int, addedStored);
        Opened o(3, 0, [](PlotSettings &s) { bySize(s, 2); });
        AxisOptionsDialog &d = o.dialog();
        // Neither reference location is set: the edge is chosen and kept.
        QVERIFY(d.ui.histAxisRefLocEdgeButton->isChecked());
        type(d.ui.histAxisBinSizeEdit, size);
        type(d.ui.histAxisBinsAddMaxEdit, added);
        // Typing a number of added bins selects Yes for expanding the axis, even for the row whose
        // -4 is later stored as 0.
        QVERIFY(d.ui.histAxisExpandYesButton->isChecked());
        d.accept();
        const GeneralPlotOptions &g = o.general();
        QCOMPARE(g.binSize, stored);
        // QCOMPARE needs both sides to be of the same type, hence the cast to int.
        QCOMPARE(int(g.binsAddedToMax), addedStored);
        QVERIFY(g.histogramOptions.bits & HistogramOptions::ReferenceIsEdge);
        QVERIFY(g.histogramOptions.bits & HistogramOptions::ExpandAxis);
        QVERIFY(g.histogramOptions.bits & HistogramOptions::SizeChosen);
    }

    void bubbleLevelsAndAnchor()
    {
        Opened o(29, 3);
        AxisOptionsDialog &d = o.dialog();
        // Bubble plots have a limits page of their own, the third in the stack. Its levels and
        // anchor are kept in the ordinary fields of the Y2 axis, as the checks at the end show.
        QCOMPARE(d.ui.limitsStack->currentIndex(), 2);
        type(d.ui.bubbleAxisAnchorEdit, "4");
        // Typing a number here switches the combo to Interval, so 2.5 is stored as a step between
        // levels and not as a count of them.
        type(d.ui.bubbleAxisNumLevelsEdit, "2.5");
        QCOMPARE(d.ui.bubbleAxisLevelsCombo->currentText(), QStringLiteral("Interval"));
        type(d.ui.bubbleAxisMaxSizeEdit, "1000");
        d.accept();
        QCOMPARE(o.stored().y2.limits.anchor, 4.0);
        QVERIFY(!o.stored().y2.limits.autoAnchor);
        QCOMPARE(o.stored().y2.majorTics.spacingMethod, short(ATics::FixedStep));
        QCOMPARE(o.stored().y2.majorTics.step, 2.5);
        // The largest bubble size stops at 300, so the typed 1000 is cut down.
        QCOMPARE(o.general().maxBubbleSize, short(300));
    }

    void positionNames_data()
    {
        QTest::addColumn<int>("plotType");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("line X") << 1 << 0 << QStringList{"Bottom", "% From Bottom", "At Y ="};
        QTest::newRow("line Y2") << 7 << 3 << QStringList{"Right", "% From Right", "At X ="};
        // On a horizontal bar plot X runs along the left side and Y along the bottom, so the names
        // of the sides change places. The axis named in the third choice does not: X is still
        // placed at a Y value.
        QTest::newRow("horizontal bar X") << 14 << 0 << QStringList{"Left", "% From Left", "At Y ="};
        QTest::newRow("horizontal bar Y") << 14 << 1 << QStringList{"Bottom", "% From Bottom", "At X ="};
    }

    void positionNames()
    {
        QFETCH(int, plotType);
        QFETCH(int, tab);
        QFETCH(QStringList, names);
        Opened o(plotType, tab);
        AxisOptionsDialog &d = o.dialog();
        // The extra parentheses keep the commas inside the braces from being read as further
        // arguments of the macro.
        QCOMPARE((QStringList{d.ui.axisPositionAtBaseButton->text(), d.ui.axisPositionAtPercentButton->text(),
                              d.ui.axisPositionAtValueButton->text()}),
                 names);
    }

    void positionPercentClamped()
    {
        Opened o(1, 1);
        AxisOptionsDialog &d = o.dialog();
        // Typing a percentage selects its button as well. Values beyond the plot are allowed up to
        // 200, so 350 is stored as 200.
        type(d.ui.axisPositionPercentEdit, "350");
        QVERIFY(d.ui.axisPositionAtPercentButton->isChecked());
        d.accept();
        QCOMPARE(o.stored().y.position.mode, short(AxisPosition::ByPercent));
        QCOMPARE(o.stored().y.position.percent, 200.0);
    }

    // ---- Breaks

    void omitSwitchesTheBreakOn_data()
    {
        QTest::addColumn<int>("plotType");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("line X") << 1 << 0 << true;
        QTest::newRow("line Y") << 1 << 1 << true;
        QTest::newRow("histogram") << 3 << 1 << false;
        QTest::newRow("pie") << 6 << 1 << false;
        QTest::newRow("polar") << 8 << 1 << false;
        QTest::newRow("linked X2") << 1 << 2 << false;
        QTest::newRow("bubble Y2") << 29 << 3 << false;
        QTest::newRow("box X") << 4 << 0 << false;
        QTest::newRow("percentile X") << 12 << 0 << false;
        QTest::newRow("dot X") << 24 << 0 << false;
        QTest::newRow("summary X") << 25 << 0 << false;
        // Box X refuses a break and box Y takes one, so the answer depends on the axis as well as
        // on the plot type.
        QTest::newRow("box Y") << 4 << 1 << true;
    }

    void omitSwitchesTheBreakOn()
    {
        QFETCH(int, plotType);
        QFETCH(int, tab);
        QFETCH(bool, allowed);
        Opened o(plotType, tab);
        AxisOptionsDialog &d = o.dialog();
        // A refusal may show in two ways: the field is locked, or it can be typed in and the break
        // stays off. A locked field on a row that allows breaks is a failure. The checks after the
        // branch hold for both ways.
        if (d.ui.axisBreakOmitFromEdit->isReadOnly()) {
            QVERIFY(!allowed);
        } else {
            type(d.ui.axisBreakOmitFromEdit, "3");
            type(d.ui.axisBreakOmitToEdit, "4");
        }
        QCOMPARE(d.ui.axisBreakShowBreakCheck->isChecked(), allowed);
        QCOMPARE(d.ui.axisBreakShowBreakCheck->isEnabled(), allowed);
        QCOMPARE(d.getWorkingAxis().breakInfo.enabled, allowed);
    }

    void breakFields_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<double>("storedPosition");
        QTest::addColumn<QString>("width");
        QTest::addColumn<double>("storedWidth");
        // Position 0 means automatic, and the word is recognised in capitals too; an empty field
        // gives the same 0. Other positions are held between 0 and 100 and the gap width between 0
        // and 400, so 150 is stored as 100 and a width of 500 as 400.
        QTest::newRow("capitals") << "AUTO" << 0.0 << "500" << 400.0;
        QTest::newRow("empty") << "" << 0.0 << "-3" << 0.0;
        QTest::newRow("above 100") << "150" << 100.0 << "20" << 20.0;
        QTest::newRow("below 0") << "-5" << 0.0 << "0" << 0.0;
        QTest::newRow("inside") << "37.5" << 37.5 << "400" << 400.0;
    }

    void breakFields()
    {
        QFETCH(QString, position);
        QFETCH(double, storedPosition);
        QFETCH(QString, width);
        QFETCH(double, storedWidth);
        Opened o(1, 0, [](PlotSettings &s) { s.axisOptions.x.breakInfo.position = 0; });
        AxisOptionsDialog &d = o.dialog();
        // A stored 0 is shown as the word and not as a number.
        QCOMPARE(d.ui.axisBreakPositionEdit->text(), QStringLiteral("auto"));
        // The two ends are typed the wrong way round on purpose. They are stored in rising order,
        // as 2 to 6.
        type(d.ui.axisBreakOmitFromEdit, "6");
        type(d.ui.axisBreakOmitToEdit, "2");
        type(d.ui.axisBreakPositionEdit, position);
        type(d.ui.axisBreakGapWidthEdit, width);
        d.accept();
        const ABreakInfo &b = o.stored().x.breakInfo;
        QCOMPARE(b.omitFrom, 2.0);
        QCOMPARE(b.omitTo, 6.0);
        QCOMPARE(b.position, storedPosition);
        QCOMPARE(b.gapWidth, storedWidth);
        QVERIFY(b.enabled);
    }

    void postBreakMinorShare_data()
    {
        QTest::addColumn<QString>("major");
        QTest::addColumn<QString>("minor");
        QTest::addColumn<double>("stored");
        // Major times minor intervals may not pass 1000, and the minor count is what gives way. 20
        // times 100 is 2000, so minor becomes 1000 / 20 = 50. 10 times 100 is exactly 1000 and
        // stays. With 3000 major intervals less than one is left, so it is held at 1.
        QTest::newRow("20 and 100") << "20" << "100" << 50.0;
        QTest::newRow("within 1000") << "10" << "100" << 100.0;
        QTest::newRow("3000 major keeps one") << "3000" << "2" << 1.0;
    }

    void postBreakMinorShare()
    {
        QFETCH(QString, major);
        QFETCH(QString, minor);
        QFETCH(double, stored);
        Opened o(1, 1);
        AxisOptionsDialog &d = o.dialog();
        type(d.ui.axisBreakMajorTickEdit, major);
        QCOMPARE(d.ui.axisBreakMajorTickCombo->currentText(), QStringLiteral("Fixed #"));
        type(d.ui.axisBreakMinorTickEdit, minor);
        d.accept();
        QCOMPARE(o.stored().y.breakInfo.postMinorIntervals, stored);
        // The major count is stored as typed, even when it is above 1000 by itself.
        QCOMPARE(o.stored().y.breakInfo.postMajorIntervals, major.toDouble());
    }

    void postBreakIntervalResetsTicks()
    {
        Opened o(1, 1, [](PlotSettings &s) {
            s.axisOptions.y.breakInfo.postMajorMethod = ATics::FixedCount;
            s.axisOptions.y.breakInfo.postMinorMethod = ATics::FixedCount;
        });
        AxisOptionsDialog &d = o.dialog();
        // Choosing an interval throws away the two fixed counts set up above and goes back to
        // Auto. It also switches the break on, although no range to omit has been typed.
        d.ui.axisBreakPostBreakIntervalCombo->setCurrentIndex(1);
        QCOMPARE(d.ui.axisBreakMajorTickCombo->currentText(), QStringLiteral("Auto"));
        QCOMPARE(d.ui.axisBreakMinorTickCombo->currentText(), QStringLiteral("Auto"));
        QVERIFY(d.ui.axisBreakMajorTickCombo->isEnabled());
        QVERIFY(d.getWorkingAxis().breakInfo.enabled);
        // The third choice leaves nothing to set for the ticks after the break, so their controls
        // lock. Going back to the first opens them again.
        d.ui.axisBreakPostBreakIntervalCombo->setCurrentIndex(2);
        QVERIFY(!d.ui.axisBreakMajorTickCombo->isEnabled());
        QVERIFY(d.ui.axisBreakMinorTickEdit->isReadOnly());
        d.ui.axisBreakPostBreakIntervalCombo->setCurrentIndex(0);
        QVERIFY(d.ui.axisBreakMajorTickCombo->isEnabled());
        // A log scale on the axis locks these ticks too, even though the interval chosen just
        // before had left them open.
        d.ui.axisScaleCombo->setCurrentIndex(1);
        QVERIFY(!d.ui.axisBreakMajorTickCombo->isEnabled());
    }

    // ---- Ticks & Grids, Colors and All

    void logAxisShowsFixedCount()
    {
        // The log scale is already stored when the dialog opens. This checks how the page is first
        // filled, where logScaleLocksTicks() checks the answer to a change in the combo.
        Opened o(1, 1, [](PlotSettings &s) { s.axisOptions.y.scale = Axis::Log10; });
        AxisOptionsDialog &d = o.dialog();
        QVERIFY(!d.ui.axisTicksMajorNumCombo->isEnabled());
        QVERIFY(!d.ui.axisTicksMinorNumCombo->isEnabled());
        QCOMPARE(d.ui.axisTicksMinorNumEdit->text(), QStringLiteral("10"));
    }

    void ticksAndLabelsX2WaitsForCustom()
    {
        Opened o(1, 2, [](PlotSettings &s) { s.axisOptions.x2Link.type = ALink::TicksAndLabels; });
        AxisOptionsDialog &d = o.dialog();
        // One control is tried from each of the ticks, colours and labels pages, since the link
        // locks all three.
        QVERIFY(!d.ui.axisTicksMajorTickCombo->isEnabled());
        QVERIFY(!d.ui.axisColorsAxisCombo->isEnabled());
        QVERIFY(!d.ui.axisLabelsPlacementCombo->isEnabled());
        // Custom frees the pages at once. No Answer is needed here, because setting the index from
        // code does not emit activated() and so opens no formula.
        d.ui.axisLinkCombo->setCurrentIndex(3);
        QVERIFY(d.ui.axisTicksMajorTickCombo->isEnabled());
        QVERIFY(d.ui.axisColorsAxisCombo->isEnabled());
        QVERIFY(d.ui.axisLabelsPlacementCombo->isEnabled());
    }

    void minorShare_data()
    {
        QTest::addColumn<QString>("major");
        QTest::addColumn<QString>("minor");
        QTest::addColumn<int>("stored");
        // The same limit of 1000 intervals as after a break, here for the whole axis and in whole
        // numbers: 50 times 30 is 1500, so minor becomes 1000 / 50 = 20. The minor count never
        // goes below 1, whether the major count uses up the limit or 0 was typed.
        QTest::newRow("50 and 30") << "50" << "30" << 20;
        QTest::newRow("within 1000") << "5" << "4" << 4;
        QTest::newRow("3000 major keeps one") << "3000" << "5" << 1;
        QTest::newRow("zero minor is one") << "5" << "0" << 1;
    }

    void minorShare()
    {
        QFETCH(QString, major);
        QFETCH(QString, minor);
        QFETCH(int, stored);
        Opened o(1, 1);
        AxisOptionsDialog &d = o.dialog();
        type(d.ui.axisTicksMajorNumEdit, major);
        QCOMPARE(d.ui.axisTicksMajorNumCombo->currentText(), QStringLiteral("Fixed #"));
        type(d.ui.axisTicksMinorNumEdit, minor);
        d.accept();
        QCOMPARE(o.stored().y.minorTics.intervalCount, stored);
        QCOMPARE(o.stored().y.majorTics.intervalCount, major.toInt());
    }

    void unlinkingTickColorsCopiesMajor()
    {
        // The two colours differ so that the test can tell which one survives the unlinking.
        Opened o(1, 0, [](PlotSettings &s) {
            s.axisOptions.x.linkTickColors = true;
            s.axisOptions.x.majorTickColor = 20;
            s.axisOptions.x.minorTickColor = 30;
        });
        AxisOptionsDialog &d = o.dialog();
        // While the colours are linked the minor picker shows no value of its own.
        QVERIFY(!d.ui.axisColorsMinorTickCombo->getShowValue());
        d.ui.axisColorsLinkTicksCheck->click();
        QVERIFY(d.ui.axisColorsMinorTickCombo->getShowValue());
        QVERIFY(d.ui.axisColorsMinorTickCombo->isEnabled());
        // The minor ticks start from the major colour, 20. The 30 stored before the link was
        // undone is not brought back.
        QCOMPARE(d.ui.axisColorsMinorTickCombo->getColorValue(), 20);
        d.accept();
        QCOMPARE(o.stored().x.minorTickColor, short(20));
        QVERIFY(!o.stored().x.linkTickColors);
    }

    void interiorColourAndTransparency()
    {
        // An interior colour of -1 stands for transparent.
        Opened o(1, 4, [](PlotSettings &s) { s.generalOptions.interiorColor = -1; });
        AxisOptionsDialog &d = o.dialog();
        QVERIFY(d.ui.allColorsTransparentInteriorCheck->isChecked());
        // Calls the picker's slot directly, as if colour 12 had been picked. A real colour must
        // untick Transparent without a click on the box.
        d.ui.allColorsInteriorCombo->receiveSelectionChanged(12);
        QVERIFY(!d.ui.allColorsTransparentInteriorCheck->isChecked());
        QCOMPARE(d.getWorkingSettings().generalOptions.interiorColor, short(12));
        d.ui.allColorsTransparentInteriorCheck->click();
        QCOMPARE(d.getWorkingSettings().generalOptions.interiorColor, short(-1));
        // The picker has to follow as well, or it would go on showing 12 for an interior that is
        // now transparent.
        QCOMPARE(d.ui.allColorsInteriorCombo->getColorValue(), -1);
    }

    void tickLengths_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("9") << "9" << 9;
        // Lengths are stored as a short from 1 up to 32767. Plain conversion of 70000 to 16 bits
        // would wrap round to 4464, so the value must be limited before it is narrowed.
        QTest::newRow("70000 saturates") << "70000" << 32767;
        QTest::newRow("negative") << "-8" << 1;
    }

    void tickLengths()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        Opened o(1, 4);
        AxisOptionsDialog &d = o.dialog();
        d.ui.itemGroupList->setCurrentRow(1);
        type(d.ui.allTicMinorOutLenEdit, typed);
        d.accept();
        QCOMPARE(int(o.stored().minorTickOutside), stored);
    }

    void thicknessKeepsAnUnlistedScale()
    {
        // The scale is stored as 100 for each item of the combo, so items 3 and 4 give 300 and
        // 400. 250 falls between two items and is shown as item 2.
        Opened o(1, 4, [](PlotSettings &s) { s.axisOptions.gridThickness = 250; });
        AxisOptionsDialog &d = o.dialog();
        // Item 2 of Hairline, 0.5, 1.0, ...
        QCOMPARE(d.ui.allThicknessGridCombo->currentIndex(), 2);
        // Changing another combo on the page must not write the grid combo back, which would turn
        // the 250 into 200. Only a choice in the grid combo itself may replace it.
        d.ui.allThicknessTicCombo->setCurrentIndex(3);
        QCOMPARE(d.getWorkingSettings().axisOptions.gridThickness, short(250));
        d.ui.allThicknessGridCombo->setCurrentIndex(4);
        QCOMPARE(d.getWorkingSettings().axisOptions.gridThickness, short(400));
        QCOMPARE(d.getWorkingSettings().axisOptions.tickThickness, short(300));
    }

    void circleGridHasNoGray()
    {
        // Gray is the first item of the grid combos and cannot be chosen for a circle grid. The
        // gray already stored is shown as Solid, so the combo does not rest on a disabled item.
        Opened o(8, 1, [](PlotSettings &s) {
            s.generalOptions.polarCircleGrid = 1;
            s.axisOptions.y.majorTics.gridKind = ATics::GrayGrid;
        });
        AxisOptionsDialog &d = o.dialog();
        QVERIFY(!itemEnabled(d.ui.axisTicksMajorGridCombo, 0));
        QVERIFY(!itemEnabled(d.ui.axisTicksMinorGridCombo, 0));
        QCOMPARE(d.ui.axisTicksMajorGridCombo->currentText(), QStringLiteral("Solid"));
    }

    // ---- Labels

    void digitsRow()
    {
        Opened o(1, 1);
        AxisOptionsDialog &d = o.dialog();
        d.ui.axisLabelsFormatCombo->setCurrentIndex(1);
        QCOMPARE(d.ui.axisLabelsDigitsLabel->text(), QStringLiteral("Decimals:"));
        QVERIFY(itemEnabled(d.ui.axisLabelsDigitsCombo, 0));
        // Zero decimals are valid in this format. The 0 is chosen here so that the change of
        // format below has something to correct.
        d.ui.axisLabelsDigitsCombo->setCurrentIndex(0);
        QCOMPARE(d.getWorkingAxis().labelFormat.digits, short(0));
        d.ui.axisLabelsFormatCombo->setCurrentIndex(0);
        QCOMPARE(d.ui.axisLabelsDigitsLabel->text(), QStringLiteral("Digits:"));
        // This format counts digits and needs at least one, so the 0 moves up to 1 in the combo
        // and in the working format alike.
        QCOMPARE(d.ui.axisLabelsDigitsCombo->currentIndex(), 1);
        QVERIFY(!itemEnabled(d.ui.axisLabelsDigitsCombo, 0));
        QCOMPARE(d.getWorkingAxis().labelFormat.digits, short(1));
        // The first format item is stored as notation 2: the row in the combo is not the stored
        // value.
        QCOMPARE(d.getWorkingAxis().labelFormat.notation, short(2));
    }

    void prefixTicksItsBox()
    {
        Opened o(1, 1);
        AxisOptionsDialog &d = o.dialog();
        type(d.ui.axisLabelsPrefixEdit, "$");
        QVERIFY(d.ui.axisLabelsPrefixCheck->isChecked());
        QVERIFY(d.getWorkingAxis().labelFormat.showPrefix());
        // Unticking the box only stops the prefix from being shown. The text is kept, so ticking
        // it again brings the $ back.
        d.ui.axisLabelsPrefixCheck->click();
        d.accept();
        QVERIFY(!o.stored().y.labelFormat.showPrefix());
        QCOMPARE(o.stored().y.labelFormat.prefix, QStringLiteral("$"));
    }

    void notationBits_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("bits");
        // The four notation bits exclude one another, and the first item has none of them set. The
        // stored bits are not the row number: row 3 gives 0x40 and row 4 gives 0x80.
        QTest::newRow("1 10^3") << 0 << 0;
        QTest::newRow("1 x 10^3") << 1 << 0x10;
        QTest::newRow("1e+3") << 3 << 0x40;
        QTest::newRow("1E+3") << 4 << 0x80;
    }

    void notationBits()
    {
        QFETCH(int, index);
        QFETCH(int, bits);
        // Starts with two notation bits set at once, plus the suffix bit. Setting a bit without
        // clearing the old ones would leave 0xB0 for 1E+3 instead of 0x80.
        Opened o(1, 1, [](PlotSettings &s) { s.axisOptions.y.labelFormat.options = 0x30 | LabelFormat::ShowSuffix; });
        AxisOptionsDialog &d = o.dialog();
        // A combo reports a change only when its index really changes. Moving to another row first
        // makes sure that choosing the row under test is noticed, whatever row the dialog opened
        // on.
        d.ui.axisLabelsNotationCombo->setCurrentIndex(index == 0 ? 2 : 0);
        d.ui.axisLabelsNotationCombo->setCurrentIndex(index);
        d.accept();
        // The mask leaves out the suffix bit, which the next line checks separately: a new
        // notation must not disturb the other options.
        QCOMPARE(o.stored().y.labelFormat.options & 0xF0, bits);
        QVERIFY(o.stored().y.labelFormat.showSuffix());
    }

    void datePrecision()
    {
        Opened o(1, 0);
        DataWindow *data = o.w.sheet->window;
        // The dialog inside Opened was built while the column still held numbers. A second one is
        // therefore made after the change, and that is the one tested.
        data->changeDataType(0, MP::DateTimeType, false);
        int mode = 0;
        o.w.settings().axisOptions.x.labelFormat.dateFormat = 11;
        auto d = std::make_unique<AxisOptionsDialog>(o.w.settings(), mode, 0, o.w.plot(), nullptr);
        QCOMPARE(d->dataTypeOf(0), 1);
        QCOMPARE(d->ui.labelFormatStack->currentIndex(), 1);
        QCOMPARE(d->ui.dateFormatCombo->count(), 14);
        QCOMPARE(d->ui.dateFormatCombo->currentText(), QStringLiteral("y/m/d H:M:S"));
        QCOMPARE(d->ui.datePrecisionCombo->count(), 4);
        d->ui.datePrecisionCombo->setCurrentIndex(3);
        d->accept();
        // The combo's row is not the number of digits: the last of the four precisions, row 3, is
        // stored as 6.
        QCOMPARE(o.w.settings().axisOptions.x.labelFormat.digits, short(6));
        // A new dialog has to find its way back from the stored 6 to row 3.
        AxisOptionsDialog again(o.w.settings(), mode, 0, o.w.plot(), nullptr);
        QCOMPARE(again.ui.datePrecisionCombo->currentIndex(), 3);
        again.ui.itemGroupList->setCurrentRow(4);
        again.show();
        keepPicture(again, "axis_labels_dates");
        // isHidden() asks whether the widget itself was hidden, not whether it can be seen now, so
        // the answer does not depend on which page is in front.
        QVERIFY(!again.ui.axisLabelsShortYearCheck->isHidden());
        QVERIFY(again.ui.labelPrefixFrame->isHidden());
        QVERIFY(again.ui.axisLabelsShowThousandsCheck->isHidden());
    }

    void relativeTimeFormats()
    {
        Opened o(1, 0);
        DataWindow *data = o.w.sheet->window;
        data->changeDataType(1, MP::DateTimeType, false);
        // This is a copy, so the flag takes effect only once the format is set on the column
        // again.
        NumberFormat format = data->getColumnInfo(1).getNumberFormat();
        format.setFlagBit(NumberFormat::RelativeTime);
        data->getColumnInfo(1).setNumberFormat(format);
        int mode = 0;
        AxisOptionsDialog d(o.w.settings(), mode, 1, o.w.plot(), nullptr);
        // The dialog tells three kinds of data apart: a date and time column gives 1, and the
        // relative time flag turns that into 2, with its own list of formats.
        QCOMPARE(d.dataTypeOf(1), 2);
        QCOMPARE(items(d.ui.dateFormatCombo), (QStringList{"D:H:M:S.S", "H:M:S.S", "M:S.S", "S.S", "D", "D:H", "D:H:M",
                                                           "H", "H:M", "M"}));
        // Here the rows are the digits themselves, 0 to 16, so row 7 is stored as 7. For dates row
        // 3 is stored as 6.
        QCOMPARE(d.ui.datePrecisionCombo->count(), 17);
        QCOMPARE(d.ui.datePrecisionCombo->itemText(16), QStringLiteral("16"));
        d.ui.itemGroupList->setCurrentRow(4);
        d.show();
        keepPicture(d, "axis_labels_relative_times");
        d.ui.dateFormatCombo->setCurrentIndex(3);
        d.ui.datePrecisionCombo->setCurrentIndex(7);
        d.accept();
        QCOMPARE(o.w.settings().axisOptions.y.labelFormat.timeFormat, short(3));
        QCOMPARE(o.w.settings().axisOptions.y.labelFormat.digits, short(7));
        QVERIFY(o.w.settings().axisOptions.y.labelFormat.isRelativeTime());
    }

    void everyNth_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        // At least every first label is shown, so 0 becomes 1, and 70000 stops at the largest
        // short.
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("70000 saturates") << "70000" << 32767;
    }

    void everyNth()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        Opened o(1, 1);
        AxisOptionsDialog &d = o.dialog();
        type(d.ui.axisLabelsPlacmentEdit, typed);
        // Typing the number chooses Every Nth, and it stays chosen even when the number is 1.
        QCOMPARE(d.ui.axisLabelsPlacementCombo->currentText(), QStringLiteral("Every Nth"));
        d.accept();
        QCOMPARE(o.stored().y.labelPlacement, short(Axis::EveryNth));
        QCOMPARE(int(o.stored().y.labelEveryN), stored);
    }

    void labelsPageLocked_data()
    {
        QTest::addColumn<int>("plotType");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("link");
        QTest::addColumn<bool>("open");
        QTest::newRow("no ticks link") << 1 << 2 << 0 << false;
        QTest::newRow("ticks link") << 1 << 2 << 1 << false;
        QTest::newRow("ticks and labels link") << 1 << 2 << 2 << false;
        // Of the four links only Custom gives X2 labels of its own to edit. The link column sets
        // X2 alone, so it has no part in the pie and line Y rows, which use the Y tab.
        QTest::newRow("custom link") << 1 << 2 << 3 << true;
        QTest::newRow("pie") << 6 << 1 << 0 << false;
        QTest::newRow("line Y") << 1 << 1 << 0 << true;
    }

    void labelsPageLocked()
    {
        QFETCH(int, plotType);
        QFETCH(int, tab);
        QFETCH(int, link);
        QFETCH(bool, open);
        Opened o(plotType, tab, [link](PlotSettings &s) { s.axisOptions.x2Link.type = short(link); });
        AxisOptionsDialog &d = o.dialog();
        QCOMPARE(d.ui.axisLabelsPlacementCombo->isEnabled(), open);
        QCOMPARE(d.ui.axisLabelsFormatCombo->isEnabled(), open);
        // Text fields lock by becoming read-only, while the combos are disabled, so the two are
        // asked in different ways.
        QCOMPARE(d.ui.axisLabelsPrefixEdit->isReadOnly(), !open);
    }

    // ---- the axis formula

    void formulaCoefficients_data()
    {
        QTest::addColumn<bool>("linear");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<double>("storedA");
        QTest::addColumn<double>("storedB");
        QTest::newRow("linear 0 and 2.5") << true << "0" << "2.5" << 0.0 << 2.5;
        QTest::newRow("linear empty B") << true << "3" << "" << 3.0 << 1.0;
        // A linear A may be 0, but an empty B becomes 1. In the power form neither may be 0, so
        // both become 1. Only the leading number of a field is read, which makes 1.5abc count as
        // 1.5.
        QTest::newRow("power 0 and 0") << false << "0" << "0" << 1.0 << 1.0;
        QTest::newRow("letters after the digits") << true << "1.5abc" << "2" << 1.5 << 2.0;
    }

    void formulaCoefficients()
    {
        QFETCH(bool, linear);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(double, storedA);
        QFETCH(double, storedB);
        ALink link;
        link.type = ALink::Custom;
        // The second argument chooses X2 or Y2. Passing !linear lets the rows cover both axes
        // without another column.
        AxisFormula f(link, !linear, linear, nullptr);
        f.aVarEdit->setText(a);
        f.bVarEdit->setText(b);
        f.accept();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(linear ? link.linearA : link.powerA, storedA);
        QCOMPARE(linear ? link.linearB : link.powerB, storedB);
        // The other form stays as it was.
        QCOMPARE(linear ? link.powerA : link.linearA, linear ? 1.0 : 0.0);
        QCOMPARE(link.type, short(ALink::Custom));
    }

    void formulaLabel_data()
    {
        QTest::addColumn<bool>("isX");
        QTest::addColumn<bool>("linear");
        QTest::addColumn<QString>("plain");
        QTest::newRow("X2 linear") << true << true << "X2 = A + B * X";
        QTest::newRow("X2 power") << true << false << "X2 = A * XB";
        QTest::newRow("Y2 linear") << false << true << "Y2 = A + B * Y";
        QTest::newRow("Y2 power") << false << false << "Y2 = A * YB";
    }

    void formulaLabel()
    {
        QFETCH(bool, isX);
        QFETCH(bool, linear);
        QFETCH(QString, plain);
        ALink link;
        AxisFormula f(link, isX, linear, nullptr);
        QTextDocument doc;
        // The label is rich text. Reading it through a document drops the markup, so the raised B
        // of the power form lands next to its letter as XB or YB.
        doc.setHtml(f.formulaLabel->text());
        QCOMPARE(doc.toPlainText(), plain);
        if (!linear) {
            // The plain text cannot show that the B is raised, so the markup itself is checked for
            // it.
            QVERIFY(f.formulaLabel->text().contains(QStringLiteral("font-size:18pt; vertical-align:super;\">B")));
            keepPicture(f, isX ? "axisformula_power_x2" : "axisformula_power_y2");
        } else if (isX) {
            keepPicture(f, "axisformula_linear_x2");
        }
    }

    void formulaCancelAndNegativePower()
    {
        ALink link;
        link.powerA = 2;
        {
            AxisFormula f(link, false, false, nullptr);
            f.aVarEdit->setText("7");
            f.reject();
        }
        QCOMPARE(link.powerA, 2.0);
        AxisFormula f(link, false, false, nullptr);
        // A negative A is refused with a message, unlike the 0 in formulaCoefficients(), which is
        // replaced by 1.
        f.aVarEdit->setText("-3");
        // Must be in place before accept(), which puts up the message.
        MessageCatcher catcher;
        f.accept();
        QCOMPARE(catcher.texts, QStringList{"Sorry, A must be greater than zero on a logarithmic axis"});
        // The dialog has not been accepted and the link still has its old A, so a refused value
        // leaves nothing half stored.
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QCOMPARE(link.powerA, 2.0);
    }

    // ---- what each page shows

    // Each row of the group list shows a page of its own, on an axis tab and
    // on the All tab; the linked X2 axis and the histogram and bubble plots
    // show their own limits. The pictures can be kept to look at
    // (MP_KEEP_DIALOG_PICTURES).
    void everyRowShowsItsOwnPage()
    {
        const auto shot = [](AxisOptionsDialog &d, const QString &name) {
            // Lets waiting layout and paint events run first; otherwise the picture could still
            // show the page before.
            QCoreApplication::processEvents();
            keepPicture(d, name);
            return d.grab().toImage();
        };
        // Compares each pair once, so six pages make 15 comparisons. Like any QVERIFY in a lambda,
        // a failure leaves only the lambda, and the test goes on.
        const auto allDifferent = [](const QVector<QImage> &pictures, const char *what) {
            for (int i = 0; i < pictures.size(); ++i)
                for (int j = i + 1; j < pictures.size(); ++j)
                    QVERIFY2(pictures.at(i) != pictures.at(j),
                             qPrintable(QStringLiteral("%1: rows %2 and %3 look alike").arg(QLatin1String(what)).arg(i).arg(j)));
        };
        // Kept outside the blocks because the linked, histogram and bubble limits are all compared
        // with it.
        QImage lineLimits;
        {
            Opened o(1, 0);
            AxisOptionsDialog &d = o.dialog();
            // The histogram and bubble dialogs below get the same size. Images of different sizes
            // are unequal whatever they show, so without this the comparisons would prove nothing.
            d.resize(560, 440);
            d.show();
            QVector<QImage> axisPages;
            for (int page = 0; page < 6; ++page) {
                d.ui.itemGroupList->setCurrentRow(page);
                QCOMPARE(d.ui.axisStack->currentIndex(), page);
                axisPages << shot(d, QStringLiteral("axis_line_x_page%1").arg(page));
            }
            allDifferent(axisPages, "X axis");
            lineLimits = axisPages.first();
            d.ui.axisAllTabs->setCurrentIndex(4);
            QVector<QImage> allPages;
            for (int page = 0; page < 3; ++page) {
                d.ui.itemGroupList->setCurrentRow(page);
                QCOMPARE(d.ui.allStack->currentIndex(), page);
                allPages << shot(d, QStringLiteral("axis_all_page%1").arg(page));
            }
            allDifferent(allPages, "All");
            d.ui.axisAllTabs->setCurrentIndex(2);
            // The All tab was left on its last row, so the limits row is chosen again before the
            // picture is taken.
            d.ui.itemGroupList->setCurrentRow(0);
            const QImage linkedLimits = shot(d, "axis_linked_x2_limits");
            QVERIFY(linkedLimits != lineLimits);
            d.ui.itemGroupList->setCurrentRow(3);
            QVERIFY(shot(d, "axis_linked_x2_ticks") != linkedLimits);
        }
        {
            Opened o(3, 0, [](PlotSettings &s) { bySize(s, 2); });
            o.dialog().resize(560, 440);
            o.dialog().show();
            QVERIFY(shot(o.dialog(), "axis_histogram_limits") != lineLimits);
        }
        {
            Opened o(29, 3);
            o.dialog().resize(560, 440);
            o.dialog().show();
            QVERIFY(shot(o.dialog(), "axis_bubble_limits") != lineLimits);
        }
    }
};

MP_TEST_MAIN(tst_AxisOptionsPages)
#include "tst_axisoptionspages.moc"
