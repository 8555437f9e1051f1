// The fit option dialogs and the curve-fit selections dialog.

#include "PlotFitFixtures.h"

#include "plot/settings/GeneralPlotOptions.h"
#include "support/KeptPictures.h"
#include "support/MPTestMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

using namespace PlotFitFixture;

namespace
{

// Builds the fit option dialogs and the curve-fit selections dialog without a user, sets their
// widgets by object name, ends them with accept() or reject(), and compares the variables handed
// to the constructors with what should have been stored. The small dialogs are tested alone first.
// The tests of the selections dialog then build a sheet and a plot, and a DialogAnswers object,
// created before a row is checked, answers the nested order and smoothing dialogs.
// CurveFitDialog::queryModifiers is shared by the tests: the functions here stand in for the
// keyboard, and cleanup() puts back the one with no key held.
Qt::KeyboardModifiers shiftHeld()
{
    return Qt::ShiftModifier;
}

Qt::KeyboardModifiers nothingHeld()
{
    return Qt::NoModifier;
}

// The PNG of a widget, kept for looking at.
void grabTo(QWidget &w, const QString &name)
{
    // QWidget::grab() renders a widget that was never shown, so no dialog has to appear on the
    // screen for its picture.
    w.grab().save(KeptPictures::path(name));
}

} // namespace

class tst_FitDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }
    // QTest runs this after each data row, a failed one too, so a row with Shift held cannot
    // change the next one.
    void cleanup() { CurveFitDialog::queryModifiers = &nothingHeld; }

    // Each row stores a value outside the range of a spin box and names the bound it is pulled to:
    // order 12 shows as 9 and order 0 as 2, a smoothing of 150 as 100, and a point count of 1 as
    // 2.
    void spinBoxesShowClampedValues_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("order 12") << "order" << 12 << 9;
        QTest::newRow("order 0") << "order" << 0 << 2;
        QTest::newRow("150 %") << "smoothing" << 150 << 100;
        QTest::newRow("points 1") << "points" << 1 << 2;
        QTest::newRow("points 2e9") << "points" << 2000000000 << 1000000;
    }

    void spinBoxesShowClampedValues()
    {
        QFETCH(QString, dialog);
        QFETCH(int, stored);
        QFETCH(int, shown);
        // One body serves three dialogs: the order and smoothing dialogs get value, the options
        // dialog gets options.numPoints, and both start from the same stored number.
        int value = stored;
        CFitOptions options;
        options.numPoints = stored;
        std::unique_ptr<QDialog> d;
        QSpinBox *box = nullptr;
        if (dialog == QLatin1String("order")) {
            d = std::make_unique<PolynomialOrder>(value, nullptr);
            box = d->findChild<QSpinBox *>(QStringLiteral("polyValue"));
        } else if (dialog == QLatin1String("smoothing")) {
            d = std::make_unique<WgtSmoothValue>(value, nullptr);
            box = d->findChild<QSpinBox *>(QStringLiteral("smoothingValue"));
        } else {
            d = std::make_unique<CurveFitOptions>(options, nullptr);
            box = d->findChild<QSpinBox *>(QStringLiteral("numPoints"));
        }
        // QVERIFY leaves the function on failure, so a renamed spin box ends the row here and not
        // in a null dereference.
        QVERIFY(box);
        QCOMPARE(box->value(), shown);
        // Cancel writes nothing back.
        d->reject();
        // The clamped number is for display only. With order 12 the box shows 9, yet value must
        // still be 12 after the cancel.
        QCOMPARE(value, stored);
        QCOMPARE(options.numPoints, stored);
        grabTo(*d, QStringLiteral("mp_dialog_%1.png").arg(dialog));
    }

    // The dialog is given a significance and shows the confidence in percent, 100 * (1 -
    // significance): 0.05 reads 95 and 0.025 reads 97.5.
    void confidenceText_data()
    {
        QTest::addColumn<double>("significance");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.05") << 0.05 << "95";
        QTest::newRow("0.025") << 0.025 << "97.5";
    }

    void confidenceText()
    {
        QFETCH(double, significance);
        QFETCH(QString, shown);
        ConfLimitDialog d(significance, nullptr);
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("cLimitEdit"))->text(), shown);
        grabTo(d, QStringLiteral("mp_dialog_confidence.png"));
    }

    // The way back from percent to significance: 97.5 gives 1 - 0.975 = 0.025. The two ends never
    // reach 0 or 1: entering 100 stores 0.00001 and entering 0 stores 0.999999.
    void confidenceEntered_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        QTest::newRow("100") << "100" << 0.00001;
        QTest::newRow("0") << "0" << 0.999999;
        QTest::newRow("97.5") << "97.5" << 0.025;
    }

    void confidenceEntered()
    {
        QFETCH(QString, text);
        QFETCH(double, stored);
        double significance = 0.05;
        ConfLimitDialog d(significance, nullptr);
        d.findChild<QLineEdit *>(QStringLiteral("cLimitEdit"))->setText(text);
        d.accept();
        // The stored number comes from floating-point arithmetic, so it is compared with a
        // tolerance, one far smaller than the 0.00001 kept at the upper end.
        QVERIFY(qAbs(significance - stored) < 1e-12);
    }

    void optionsWrittenOnlyOnOk()
    {
        CFitOptions options;
        {
            CurveFitOptions d(options, nullptr);
            d.findChild<QSpinBox *>(QStringLiteral("numPoints"))->setValue(500);
            d.findChild<QCheckBox *>(QStringLiteral("forceZeroCheckBox"))->setChecked(true);
            d.reject();
        }
        // The cancelled dialog had two changed widgets, and the whole structure must still equal a
        // default one.
        QCOMPARE(options, CFitOptions());
        CurveFitOptions d(options, nullptr);
        d.findChild<QSpinBox *>(QStringLiteral("numPoints"))->setValue(500);
        d.findChild<QCheckBox *>(QStringLiteral("extrapolateCheckBox"))->setChecked(true);
        d.findChild<QCheckBox *>(QStringLiteral("forceZeroCheckBox"))->setChecked(true);
        d.accept();
        QCOMPARE(options.numPoints, 500);
        // The two check boxes are bits of one integer. Comparing the exact value also catches a
        // bit that neither box should have set.
        QCOMPARE(options.options, int(CFitOptions::ExtendedFit | CFitOptions::ForceZero));
    }

    // Three dialogs in a row, each destroyed before the next is built. The first is enlarged and
    // cancelled, so the second must open at the old size; the second is enlarged and accepted, so
    // the third must open enlarged.
    void geometryKeptOnlyAfterOk()
    {
        int order = 3;
        QSize first;
        {
            PolynomialOrder d(order, nullptr);
            // The starting size is read from the dialog and not fixed, so the test holds whatever
            // size it opens with.
            first = d.size();
            d.resize(first + QSize(150, 120));
            d.reject();
        }
        {
            PolynomialOrder d(order, nullptr);
            QCOMPARE(d.size(), first);
            d.resize(first + QSize(150, 120));
            d.accept();
        }
        PolynomialOrder d(order, nullptr);
        QCOMPARE(d.size(), first + QSize(150, 120));
    }

    // For the line and scatter plots the first entry of columns is the x column: {2, 0, 3} gives x
    // column 2 and rows for 0 and 3. In the bubble plot column 2, named in roles, gets no row. The
    // probability plot takes no x from its list, so both entries become rows and xColumn is 0.
    void rowsOfThePlottedVariables_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<int>>("columns");
        QTest::addColumn<QVector<int>>("roles");
        QTest::addColumn<QVector<int>>("yColumns");
        QTest::addColumn<int>("xColumn");
        QTest::newRow("line plot") << int(PlotTypes::Line) << QVector<int>{0, 1, 2, 3} << QVector<int>{}
                                   << QVector<int>{1, 2, 3} << 0;
        QTest::newRow("x column not the first") << int(PlotTypes::Scatter) << QVector<int>{2, 0, 3} << QVector<int>{}
                                                << QVector<int>{0, 3} << 2;
        QTest::newRow("bubble sizes left out") << int(PlotTypes::Bubble) << QVector<int>{0, 1, 2, 3}
                                               << QVector<int>{2} << QVector<int>{1, 3} << 0;
        QTest::newRow("probability plot") << int(PlotTypes::Probability) << QVector<int>{1, 2} << QVector<int>{}
                                          << QVector<int>{1, 2} << 0;
    }

    void rowsOfThePlottedVariables()
    {
        QFETCH(int, type);
        QFETCH(QVector<int>, columns);
        QFETCH(QVector<int>, roles);
        QFETCH(QVector<int>, yColumns);
        QFETCH(int, xColumn);
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, type, columns, roles);
        bool changed = false;
        CurveFitDialog d(&fp.plot(), RegInfo::Linear, changed, nullptr);
        // The count is compared first, so a dialog with too few rows fails here before the loop
        // asks for a row it lacks.
        QCOMPARE(d.rows(), yColumns.size());
        for (int r = 0; r < yColumns.size(); ++r) {
            QCOMPARE(d.rowVariable(r).yColumn, yColumns.at(r));
            QCOMPARE(d.rowVariable(r).xColumn, xColumn);
            QCOMPARE(d.table()->item(r, 1)->text(), sheet.window->getColumnName(yColumns.at(r)));
        }
        QCOMPARE(d.kindLabel()->text(), QStringLiteral("Linear Fit:"));
    }

    // Two groups share x column 0 and hold columns 1 to 60 and 61 to 120, 120 variables in all, of
    // which 99 get a row. Rows run on across the groups, so the last row, 98, shows column 99 from
    // the second group.
    void ninetyNineRowsAtMost()
    {
        QVector<QVector<double>> columns(121, QVector<double>{1, 2, 3});
        Sheet sheet(columns);
        MPApplication *app = MPApplication::instance();
        QPointer<PlotWindow> w =
            app->createNewPlotWin(app->getMasterPlotSettings(), app->getGeneralFitTable(), PlotTypes::Line, false, false);
        QVector<int> first{0}, second{0};
        for (int c = 1; c <= 60; ++c) {
            first << c;
            second << c + 60;
        }
        addGroup(w->getPlotSelection(), sheet, first);
        addGroup(w->getPlotSelection(), sheet, second);
        bool changed = false;
        {
            // The inner scope ends the dialog before the plot window it works on is closed.
            CurveFitDialog d(w->getPlot(), RegInfo::Linear, changed, nullptr);
            QCOMPARE(d.rows(), 99);
            QCOMPARE(d.rowVariable(98).yColumn, 99);
        }
        w->closeWindow(MP::DiscardChanges);
    }

    // order and fraction are what row 0 must hold after it is checked. Shift skips the question
    // and leaves the defaults, order 2 or fraction 0.666; cancelling the question leaves order 2
    // as well.
    void checkingAsksTheParameters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("acceptInner");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("order");
        QTest::addColumn<double>("fraction");
        QTest::newRow("polynomial asks") << 1 << false << true << 1 << 3 << 0.0;
        QTest::newRow("polynomial with shift") << 1 << true << true << 0 << 2 << 0.0;
        QTest::newRow("polynomial cancelled") << 1 << false << false << 1 << 2 << 0.0;
        QTest::newRow("weighted asks") << 5 << false << true << 1 << 2 << 0.5;
        QTest::newRow("weighted with shift") << 5 << true << true << 0 << 2 << 0.666;
        QTest::newRow("linear asks nothing") << 0 << false << true << 0 << 2 << 0.0;
    }

    void checkingAsksTheParameters()
    {
        QFETCH(int, kind);
        QFETCH(bool, shift);
        QFETCH(bool, acceptInner);
        QFETCH(int, asked);
        QFETCH(int, order);
        QFETCH(double, fraction);
        CurveFitDialog::queryModifiers = shift ? &shiftHeld : &nothingHeld;
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2});
        DialogAnswers answers;
        answers.acceptOrder = answers.acceptPercent = acceptInner;
        bool changed = false;
        CurveFitDialog d(&fp.plot(), kind, changed, nullptr);
        // The nested dialog opens and is answered inside this call, so the counters can be read on
        // the next line.
        d.table()->item(0, 1)->setCheckState(Qt::Checked);
        QCOMPARE(answers.ordersSeen + answers.smoothingsSeen, asked);
        // A cancelled question does not take the check back: the row stays checked and counts as
        // edited, with its default order.
        QCOMPARE(d.table()->item(0, 1)->checkState(), Qt::Checked);
        QVERIFY(d.isRowEdited(0));
        QVERIFY(!d.isRowEdited(1));
        QCOMPARE(d.rowParameters(0).order, order);
        QVERIFY(qAbs(d.rowParameters(0).weightInfo.smoothFraction - fraction) < 1e-12);
        // The default fraction 0.666 is 66.6 percent and is proposed rounded, as 67; cutting it
        // off would give 66.
        if (kind == RegInfo::Weighted && !shift)
            QCOMPARE(answers.proposedPercent, 67);
        // The dialog keeps the last smoothing in thousandths, so the accepted fraction 0.5 is held
        // as 500 for the next proposal.
        if (kind == RegInfo::Weighted && asked)
            QCOMPARE(d.proposedSmoothing(), 500);
    }

    void anEditedRowProposesItsOwnOrder()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2});
        DialogAnswers answers;
        answers.order = 7;
        bool changed = false;
        CurveFitDialog d(&fp.plot(), RegInfo::Polynomial, changed, nullptr);
        d.table()->item(0, 1)->setCheckState(Qt::Checked);
        QCOMPARE(answers.proposedOrder, 2);
        d.table()->item(0, 1)->setCheckState(Qt::Unchecked);
        answers.order = 4;
        d.table()->item(1, 1)->setCheckState(Qt::Checked);
        // The last order used for a row not yet edited.
        QCOMPARE(answers.proposedOrder, 7);
        // The last order used is now 4, from row 1, so a proposal of 7 can only come from row 0's
        // own parameters.
        d.table()->item(0, 1)->setCheckState(Qt::Checked);
        QCOMPARE(answers.proposedOrder, 7);
        // The answer is still 4, and it replaces the 7 that row 0 held.
        QCOMPARE(d.rowParameters(0).order, 4);
    }

    void selectAllAndDeselect_data()
    {
        QTest::addColumn<bool>("acceptOrder");
        QTest::addColumn<bool>("byKeys");
        QTest::addColumn<int>("order");
        QTest::newRow("select all") << true << false << 5;
        QTest::newRow("select all cancelled") << false << false << 2;
        QTest::newRow("control A") << true << true << 5;
    }

    void selectAllAndDeselect()
    {
        QFETCH(bool, acceptOrder);
        QFETCH(bool, byKeys);
        QFETCH(int, order);
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2, 3});
        DialogAnswers answers;
        answers.order = 5;
        answers.acceptOrder = acceptOrder;
        bool changed = false;
        CurveFitDialog d(&fp.plot(), RegInfo::Polynomial, changed, nullptr);
        if (byKeys)
            QTest::keyClick(d.table(), Qt::Key_A, Qt::ControlModifier);
        else
            d.findChild<QPushButton *>(QStringLiteral("selectButton"))->click();
        // One question serves all three rows, by the button or by the keys. When it is cancelled,
        // the rows are still checked but stay at order 2.
        QCOMPARE(answers.ordersSeen, 1);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(d.table()->item(r, 1)->checkState(), Qt::Checked);
            QCOMPARE(d.rowParameters(r).order, order);
        }
        d.findChild<QPushButton *>(QStringLiteral("deselectButton"))->click();
        for (int r = 0; r < 3; ++r)
            QCOMPARE(d.table()->item(r, 1)->checkState(), Qt::Unchecked);
        // Unchecking asks nothing, so the count stays at 1.
        QCOMPARE(answers.ordersSeen, 1);
    }

    void acceptCreatesChangesKeepsOrDeletes()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2, 3});
        RegInfo kept(RegInfo::Polynomial);
        kept.order = 4;
        kept.pointCount = 100;
        // Row r stands for column r + 1, so rows 0 and 2 start with a fit and row 1 without one.
        sheet.window->getCurveFitList(1).append(kept);
        sheet.window->getCurveFitList(3).append(kept);
        DialogAnswers answers;
        answers.order = 6;
        {
            // Untouched rows: no change reported, the fits stay as they were.
            bool changed = true;
            CurveFitDialog d(&fp.plot(), RegInfo::Polynomial, changed, nullptr);
            QCOMPARE(d.table()->item(0, 1)->checkState(), Qt::Checked);
            // The icon in the first cell marks a variable that already has a fit of this kind.
            QVERIFY(!d.table()->item(0, 0)->icon().isNull());
            QVERIFY(d.table()->item(1, 0)->icon().isNull());
            grabTo(d, QStringLiteral("mp_dialog_selections_view.png"));
            d.accept();
            QVERIFY(!changed);
            QCOMPARE(fitOf(sheet, 1, RegInfo::Polynomial)->pointCount, 100);
        }
        bool changed = false;
        CurveFitDialog d(&fp.plot(), RegInfo::Polynomial, changed, nullptr);
        d.table()->item(1, 1)->setCheckState(Qt::Checked);   // created
        d.table()->item(2, 1)->setCheckState(Qt::Unchecked); // deleted
        d.accept();
        QVERIFY(changed);
        // Row 0 was checked but not touched, so it keeps order 4 although the answers would have
        // given 6.
        QCOMPARE(fitOf(sheet, 1, RegInfo::Polynomial)->order, 4);
        QCOMPARE(fitOf(sheet, 2, RegInfo::Polynomial)->order, 6);
        QVERIFY(!fitOf(sheet, 3, RegInfo::Polynomial));
        // The order accepted for the new fit also becomes the plot's own setting.
        QCOMPARE(fp.plot().getPlotSettings().fitOptions.polynomialOrder, 6);
    }

    void onlyDeletionsReportNoChange()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1});
        sheet.window->getCurveFitList(1).append(RegInfo(RegInfo::Linear));
        // Starts as true, so accept() has to clear it: a deletion alone does not count as a
        // change, though the fit is gone.
        bool changed = true;
        CurveFitDialog d(&fp.plot(), RegInfo::Linear, changed, nullptr);
        d.findChild<QPushButton *>(QStringLiteral("deselectButton"))->click();
        d.accept();
        QVERIFY(!changed);
        QVERIFY(!fitOf(sheet, 1, RegInfo::Linear));
    }

    void aClosedWindowIsSkipped()
    {
        // On the heap, so that the sheet can be destroyed while the dialog still lists its column.
        // accept() must then pass over the checked row and report no change.
        auto *sheet = new Sheet(fourColumns());
        FitPlot fp(*sheet, PlotTypes::Line, {0, 1});
        bool changed = false;
        CurveFitDialog d(&fp.plot(), RegInfo::Linear, changed, nullptr);
        d.table()->item(0, 1)->setCheckState(Qt::Checked);
        delete sheet;
        d.accept();
        QVERIFY(!changed);
    }

    void heightRule_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("visible");
        QTest::newRow("3 rows") << 3 << 3;
        QTest::newRow("30 rows") << 30 << 10;
    }

    void heightRule()
    {
        QFETCH(int, rows);
        QFETCH(int, visible);
        // One column more than the rows wanted, because column 0 is the x column and gets no row.
        QVector<QVector<double>> columns(rows + 1, QVector<double>{1, 2, 3});
        Sheet sheet(columns);
        QVector<int> group;
        for (int c = 0; c <= rows; ++c)
            group << c;
        FitPlot fp(sheet, PlotTypes::Line, group);
        bool changed = false;
        CurveFitDialog d(&fp.plot(), RegInfo::Linear, changed, nullptr);
        // The dialog grows with its rows up to ten, then stops: 30 rows get the height of 10. The
        // expected height is worked out from the real row height, so it does not depend on the
        // font.
        QCOMPARE(d.height(), CurveFitDialog::heightFor(d.table()->rowHeight(0), visible));
        if (rows == 3)
            grabTo(d, QStringLiteral("mp_dialog_selections.png"));
    }

    void kindSevenHasNoLabel()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1});
        bool changed = false;
        CurveFitDialog d(&fp.plot(), 7, changed, nullptr);
        QVERIFY(d.kindLabel()->text().isEmpty());
        // The dialog is never shown, so isVisible() would be false for every child. isVisibleTo()
        // tells whether the button would appear along with the dialog.
        QVERIFY(!d.findChild<QPushButton *>(QStringLiteral("defineButton"))->isVisibleTo(&d));
    }
};

MP_TEST_MAIN(tst_FitDialogs)
#include "tst_fitdialogs.moc"
