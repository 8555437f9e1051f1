// The View popup's result actions of the curve-fit selections dialog: the
// fit at the data rows, the curve and confidence columns, the clipboard, the
// calculator and the Fit Results dialog.

#include "PlotFitFixtures.h"

#include "core/Accessors.h"
#include "core/DataStreams.h"
#include "curvefit/ExtLinearStats.h"
#include "curvefit/FitResults.h"
#include "formula/CProgramData.h"
#include "formula/Calculator.h"
#include "formula/numerics/SpecialFunctions.h"
#include "richtext/MPTableForms.h"
#include "support/KeptPictures.h"
#include "support/MPTestMain.h"

#include <QClipboard>
#include <QDataStream>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

#include <cmath>
#include <limits>

using namespace PlotFitFixture;

namespace
{

// Stands for an empty cell both in sheet input and in expected results. NaN is unequal even to
// itself, so it has to be tested with isnan.
const double Skipped = std::numeric_limits<double>::quiet_NaN();

// A column as read back from the sheet, with one value per row from row 0.
struct Column {
    QString title;
    QVector<double> values; // NaN: empty cell
};

// The columns appended after first.
QVector<Column> appended(const Sheet &sheet, int first)
{
    // Columns without any filled cell are passed over, so the result counts columns that hold
    // data. This keeps the empty companion column of the probability sheets out of the count.
    QVector<Column> out;
    DataWindow *w = sheet.window;
    for (int c = first; c < w->getColumnCount(); ++c) {
        if (w->IsColumnEmpty(c))
            continue;
        Column column;
        column.title = w->getColumnName(c);
        // Reading stops at the last filled row, and a gap or masked cell above it becomes NaN so
        // that indexes still equal rows. Cells filled in rows 0, 1 and 3 give four values with NaN
        // at index 2.
        const int last = DataWindow::FindLastFilledRowInColumn(w->getColumn(c), 0, w->getRowCount() - 1, false);
        for (int r = 0; r <= last; ++r)
            column.values << (w->getColumn(c)->isFilledNotMasked(r) ? w->getColumn(c)->getDataValue(r) : Skipped);
        out << column;
    }
    return out;
}

void compareValues(const QVector<double> &got, const QVector<double> &expected)
{
    // The sizes must agree before the loop indexes both vectors; on a mismatch QCOMPARE leaves the
    // function here.
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        // A gap needs its own branch because a difference with NaN fails every comparison, even
        // where both sides are empty. Other values may differ by 1e-12 relative to the expected
        // size, but by no less than 1e-12 absolutely: 0 allows 1e-12 and 250 allows 2.5e-10.
        if (std::isnan(expected.at(i)))
            QVERIFY2(std::isnan(got.at(i)), qPrintable(QStringLiteral("row %1: %2").arg(i).arg(got.at(i))));
        else
            QVERIFY2(std::fabs(got.at(i) - expected.at(i)) <= 1e-12 * std::max(1.0, std::fabs(expected.at(i))),
                     qPrintable(QStringLiteral("row %1: %2, not %3").arg(i).arg(got.at(i)).arg(expected.at(i))));
    }
}

void setLibrary(PlotWindow &window, const GeneralFitTable &library)
{
    // The window takes the library in its stream form, so what it gets is a snapshot; changing the
    // table afterwards has no effect on it.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    library.writeToStream(out);
    window.loadGeneralFits(bytes);
}

// A hand-made fit on the plot's Y column, as a fit command leaves it.
RegInfo &installFit(Sheet &sheet, int column, int kind, const QVector<double> &coefficients)
{
    // Coefficients are given from slot 0 and padded with zeros to 11 slots, so {4, 5} is followed
    // by nine zeros. The three curve points are fixed and not worked out from the coefficients, so
    // a test using this fit must derive its expected values from the coefficients.
    RegInfo fit(kind);
    fit.coefficients = coefficients;
    fit.coefficients.resize(11);
    fit.pointCount = 3;
    fit.xPoints = {0, 1, 2};
    fit.yPoints = {0, 1, 2};
    sheet.window->getCurveFitList(column).append(fit);
    // Refers to the entry inside the column's list, which lets a caller fill in errors and flags
    // afterwards; a later append to that list may invalidate it.
    return sheet.window->getCurveFitList(column).last();
}

QString miscText(int id)
{
    // Lets the tests name a title by number: 828 is the X column of a copied curve, 829 the
    // predicted values and 830 the residuals.
    return GetMiscString(static_cast<MiscStrings::MiscStringId>(id));
}

} // namespace

// Each test builds a Sheet and a FitPlot on it, and most then store a fit, either by hand through
// installFit or by running the fit command with prepared dialog answers. A CurveFitDialog is
// opened after that and one of its actions is called for row 0. The outcome is read where a user
// would find it: in appended columns, the undo stack, the clipboard, the calculator's memories or
// the messages.
class tst_FitResults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }

    void predictedValues_data()
    {
        // The scale column matters only for probability plots, and those rows leave x empty
        // because their x follows from the rank of y.
        QTest::addColumn<int>("plotType");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<double>>("coefficients");
        QTest::addColumn<QVector<double>>("x");
        QTest::addColumn<QVector<double>>("y");
        QTest::addColumn<bool>("residuals");
        QTest::addColumn<QVector<double>>("expected");
        const double e = Skipped;
        QVector<double> x10, y10, predicted10;
        for (int i = 0; i < 10; ++i) {
            // Row 4 has a y but no x, so its predicted value must be an empty cell while the rows
            // after it keep their places: row 3 gives 7 and row 5 gives 11.
            x10 << (i == 4 ? e : i);
            y10 << 3 * i;
            predicted10 << (i == 4 ? e : 1 + 2 * i);
        }
        QTest::newRow("line plot with an empty X row") << int(PlotTypes::Line) << 0 << int(RegInfo::Linear)
                                                       << QVector<double>{1, 2} << x10 << y10 << false
                                                       << predicted10;
        // The fit is 1 + 2 log10(x), so x = 10 predicts 3 and x = 100 predicts 5. A residual is
        // data minus prediction, giving 1 and -1; x = -1 and x = 0 have no logarithm and stay
        // empty.
        QTest::newRow("logarithmic residuals, x not above 0")
            << int(PlotTypes::Scatter) << 0 << int(RegInfo::Logarithmic) << QVector<double>{1, 2}
            << QVector<double>{-1, 0, 10, 100} << QVector<double>{5, 5, 4, 4} << true
            << QVector<double>{e, e, 4 - 3.0, 4 - 5.0};
        // Coefficients start with the constant, so 1 + 0 x + 3 x² gives 13 at x = 2. installFit
        // sets no order, so the row relies on the one a new RegInfo of this kind starts with.
        QTest::newRow("polynomial of order 2") << int(PlotTypes::Scatter) << 0 << int(RegInfo::Polynomial)
                                               << QVector<double>{1, 0, 3} << QVector<double>{0, 1, 2}
                                               << QVector<double>{0, 0, 0} << false << QVector<double>{1, 4, 13};
        // y 3, 1, 2 ranked 2nd, 0th, 1st: x = 100 (k - 0.5) / 3.
        QTest::newRow("linear probability residuals by rank")
            << int(PlotTypes::Probability) << 0 << int(RegInfo::Linear) << QVector<double>{1, 0.5}
            << QVector<double>{} << QVector<double>{3, 1, 2} << true
            << QVector<double>{3 - (1 + 0.5 * 500.0 / 6), 1 - (1 + 0.5 * 100.0 / 6), 2 - (1 + 0.5 * 50)};
        // The same ranks as in the row above, but handed to norm as fractions: 5/6, 1/6 and 1/2 in
        // place of 83.3, 16.7 and 50 percent.
        QTest::newRow("normal probability residuals by rank")
            << int(PlotTypes::Probability) << 1 << int(RegInfo::Linear) << QVector<double>{1, 0.5}
            << QVector<double>{} << QVector<double>{3, 1, 2} << true
            << QVector<double>{3 - (1 + 0.5 * norm(5.0 / 6)), 1 - (1 + 0.5 * norm(1.0 / 6)), 2 - (1 + 0.5 * norm(0.5))};
        // The three rows must hold real zeros, not gaps.
        QTest::newRow("power fit on a probability plot predicts 0")
            << int(PlotTypes::Probability) << 0 << int(RegInfo::Power) << QVector<double>{1, 2} << QVector<double>{}
            << QVector<double>{3, 1, 2} << false << QVector<double>{0, 0, 0};
    }

    void predictedValues()
    {
        QFETCH(int, plotType);
        QFETCH(int, scale);
        QFETCH(int, kind);
        QFETCH(QVector<double>, coefficients);
        QFETCH(QVector<double>, x);
        QFETCH(QVector<double>, y);
        QFETCH(bool, residuals);
        QFETCH(QVector<double>, expected);
        const bool probability = plotType == PlotTypes::Probability;
        // The probability plot's sheet carries an empty double column beside y.
        Sheet sheet(probability ? QVector<QVector<double>>{y, {Skipped}} : QVector<QVector<double>>{x, y});
        // On a probability plot the data are the y column itself, so the fit belongs to column 0;
        // otherwise column 0 is x and the fit sits on column 1.
        const int yColumn = probability ? 0 : 1;
        FitPlot fp(sheet, plotType, probability ? QVector<int>{0} : QVector<int>{0, 1});
        // The scale has to be set before the copy, since it decides which x the rank of a value
        // stands for.
        fp.plot().getPlotSettings().generalOptions.probabilityScale = short(scale);
        installFit(sheet, yColumn, kind, coefficients);
        bool changed = false;
        CurveFitDialog dialog(&fp.plot(), kind, changed, nullptr);
        QCOMPARE(dialog.rows(), 1);
        QUndoStack *stack = sheet.window->undoStack();
        // Counted after the fit and the dialog are in place, so that the copy alone accounts for
        // the one extra step.
        const int steps = stack->count();
        if (residuals)
            dialog.doCopyResidualsToDataWindow(0);
        else
            dialog.doCopyPredictedToDataWindow(0);
        const QVector<Column> added = appended(sheet, yColumn + 1);
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().title, miscText(residuals ? 830 : 829));
        compareValues(added.first().values, expected);
        QCOMPARE(stack->count(), steps + 1);
        // One undo must take the whole column away again, title and values together.
        stack->undo();
        QVERIFY(appended(sheet, yColumn + 1).isEmpty());
    }

    // The model program stores m1 + m3 x into memory 20; only the packed
    // coefficients go to memories 1 and 3, and a run leaves the memories as
    // they were.
    void generalFitAtTheRows()
    {
        Sheet sheet({{0, 1, 2}, {1, 2, 3}});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        GeneralFitTable library;
        GeneralFit general(QStringLiteral("two of three"));
        // The model skips m2, so the coefficients {4, 5} belong to m1 and m3. If the initial
        // values were applied instead, the rows would give 1, 2 and 3 rather than 4, 9 and 14.
        general.equation = QStringLiteral("m1 + m3 * M0; m1 = 1; m3 = 1;");
        library.appendFit(general, 0);
        setLibrary(*fp.window, library);
        RegInfo &fit = installFit(sheet, 1, RegInfo::FirstGeneralFit, {4, 5});
        bool changed = false;
        CurveFitDialog dialog(&fp.plot(), RegInfo::FirstGeneralFit, changed, nullptr);
        // The calculator belongs to the application, so its memories are shared with whatever else
        // runs. Filling them all with -7 shows exactly which ones the setup writes: 1 and 3 change
        // and 2 must not.
        Calculator *calc = MPApplication::instance()->getCalculator();
        for (int k = 0; k < Calculator::MemoryCount; ++k)
            calc->setMemory(k, -7);
        CProgramData program(2000, 100);
        QVERIFY(!dialog.setupCalcGeneralFitProgram(calc, sheet.window, fit, program));
        QCOMPARE(calc->getMemory(1), 4.0);
        QCOMPARE(calc->getMemory(2), -7.0);
        QCOMPARE(calc->getMemory(3), 5.0);
        // The setup has just changed memories 1 and 3. They are filled again so that the check at
        // the end sees only what buildPredictedValues leaves behind.
        for (int k = 0; k < Calculator::MemoryCount; ++k)
            calc->setMemory(k, -7);
        QVector<double> values;
        QVector<bool> skip;
        QVERIFY(!dialog.buildPredictedValues(0, sheet.window, fit, dialog.rowVariable(0), values, skip, false));
        // Traced by row: 4 + 5 * 0 = 4, 4 + 5 * 1 = 9 and 4 + 5 * 2 = 14.
        QCOMPARE(values, (QVector<double>{4, 9, 14}));
        QCOMPARE(skip, (QVector<bool>{false, false, false}));
        // These are the memories a run needs: x in 0, the parameters in 1 and 3, the result in 20.
        // Each must hold its old value again.
        for (int k : {0, 1, 3, 20})
            QCOMPARE(calc->getMemory(k), -7.0);
    }

    void generalFitThatDoesNotCompile()
    {
        Sheet sheet({{0, 1, 2}, {1, 2, 3}});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        GeneralFitTable library;
        GeneralFit general(QStringLiteral("broken"));
        // The operand between + and * is missing, so the model cannot compile.
        general.equation = QStringLiteral("m1 + * M0");
        library.appendFit(general, 0);
        setLibrary(*fp.window, library);
        installFit(sheet, 1, RegInfo::FirstGeneralFit, {4, 5});
        bool changed = false;
        CurveFitDialog dialog(&fp.plot(), RegInfo::FirstGeneralFit, changed, nullptr);
        // The counter keeps running across tests, so only its growth from here means anything.
        const int beeps = GetBeepCount();
        const int steps = sheet.window->undoStack()->count();
        // Must exist before the copy is called, as it collects the message that the failure shows.
        MessageCatcher messages;
        dialog.doCopyPredictedToDataWindow(0);
        QVERIFY(GetBeepCount() > beeps);
        QCOMPARE(messages.texts.size(), 1);
        // A failed compilation must stop before the sheet is touched, so there is neither an undo
        // step nor a column.
        QCOMPARE(sheet.window->undoStack()->count(), steps);
        QVERIFY(appended(sheet, 2).isEmpty());
    }

    void curveOnANormalProbabilityPlot()
    {
        Sheet sheet({{3, 1, 2, 7, 5}});
        FitPlot fp(sheet, PlotTypes::Probability, {0});
        fp.plot().getPlotSettings().generalOptions.probabilityScale = 1;
        DialogAnswers answers;
        // The answer has to be ready before selectCurveFit, which asks which column to fit.
        answers.tick({0});
        fp.plot().selectCurveFit(RegInfo::Linear);
        const RegInfo *fit = fitOf(sheet, 0, RegInfo::Linear);
        QVERIFY(fit && fit->pointCount > 0);
        QVector<double> xs;
        // On this scale the curve's stored x are not percentages, while the copied column is
        // expected to show percentages. inorm turns each x back into a fraction, and the factor
        // 100 makes it a percentage.
        for (double x : fit->xPoints)
            xs << 100 * inorm(x);
        const QVector<double> ys = fit->yPoints;
        bool changed = false;
        CurveFitDialog dialog(&fp.plot(), RegInfo::Linear, changed, nullptr);
        dialog.doCopyFitToDataWindow(0);
        const QVector<Column> added = appended(sheet, 1);
        QCOMPARE(added.size(), 2);
        QCOMPARE(added.at(0).title, miscText(828));
        QCOMPARE(added.at(1).title, miscText(829));
        compareValues(added.at(0).values, xs);
        compareValues(added.at(1).values, ys);
    }

    void confidenceColumns_data()
    {
        // The level is the text typed into the limit dialog, and the same text must return in the
        // titles. The cancelled row expects no titles, hence no columns.
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("97.5%") << "97.5" << true << QStringList{"X Values", "Lower CL 97.5%", "Upper CL 97.5%"};
        QTest::newRow("95%") << "95" << true << QStringList{"X Values", "Lower CL 95%", "Upper CL 95%"};
        QTest::newRow("cancelled") << "90" << false << QStringList{};
    }

    void confidenceColumns()
    {
        QFETCH(QString, level);
        QFETCH(bool, accept);
        QFETCH(QStringList, titles);
        Sheet sheet({{0, 1, 2, 3, 4}, {1, 3.2, 4.9, 7.1, 9}});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        {
            // The block ends the life of these answers before the test installs its own dialog
            // hook further down.
            DialogAnswers answers;
            answers.tick({0});
            fp.plot().selectCurveFit(RegInfo::Linear);
        }
        const RegInfo *fit = fitOf(sheet, 1, RegInfo::Linear);
        QVERIFY(fit && fit->pointCount > 0);
        bool changed = false;
        CurveFitDialog dialog(&fp.plot(), RegInfo::Linear, changed, nullptr);
        // Answers the modal dialog from inside its run. Any dialog other than the limit dialog is
        // rejected, so an unexpected one cannot leave the test waiting. The lambda refers to local
        // variables, so the hook has to be cleared before they go out of scope.
        DataDialogRunner::setHook([&](QDialog &d) {
            if (qobject_cast<ConfLimitDialog *>(&d)) {
                d.findChild<QLineEdit *>(QStringLiteral("cLimitEdit"))->setText(level);
                accept ? d.accept() : d.reject();
            } else {
                d.reject();
            }
        });
        MessageCatcher messages;
        const int steps = sheet.window->undoStack()->count();
        dialog.doCopyConfToDataWindow(0);
        DataDialogRunner::setHook(nullptr);
        // This setting outlives the test, so it is put back for the rows and tests that follow.
        // That happens before the checks, because a failing one returns at once.
        extLinearConfidenceValue() = 0.05;
        const QVector<Column> added = appended(sheet, 2);
        QCOMPARE(added.size(), titles.size());
        // Cancelling is reported with the same message as a fit that has no band, and leaves the
        // undo stack alone.
        if (!accept) {
            QCOMPARE(messages.texts, QStringList{MPApplication::instance()->getErrorString(ErrorStrings::Err139)});
            QCOMPARE(sheet.window->undoStack()->count(), steps);
            return;
        }
        QVERIFY(messages.texts.isEmpty());
        // Three columns are added, yet they form a single undo step.
        QCOMPARE(sheet.window->undoStack()->count(), steps + 1);
        for (int c = 0; c < titles.size(); ++c) {
            QCOMPARE(added.at(c).title, titles.at(c));
            // The columns follow the curve's samples, not the five data rows.
            QCOMPARE(added.at(c).values.size(), fit->pointCount);
        }
        compareValues(added.at(0).values, fit->xPoints);
        for (int i = 0; i < fit->pointCount; ++i) {
            // The comparison can be strict because the data do not lie exactly on a line, so the
            // band has some width at every sample.
            QVERIFY(added.at(1).values.at(i) < fit->yPoints.at(i));
            QVERIFY(added.at(2).values.at(i) > fit->yPoints.at(i));
            // The band is symmetric about the line.
            QCOMPARE(added.at(1).values.at(i) + added.at(2).values.at(i), 2 * fit->yPoints.at(i));
        }
    }

    // A fit over two points has no band: nothing is appended rather than
    // three empty columns titled "... 100%".
    void confidenceOfTwoPoints()
    {
        // The line passes exactly through both points, and n - 2 leaves no degrees of freedom from
        // which to estimate an error.
        Sheet sheet({{0, 1}, {1, 3}});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        {
            DialogAnswers answers;
            answers.tick({0});
            fp.plot().selectCurveFit(RegInfo::Linear);
        }
        bool changed = false;
        CurveFitDialog dialog(&fp.plot(), RegInfo::Linear, changed, nullptr);
        MessageCatcher messages;
        dialog.doCopyConfToDataWindow(0);
        QCOMPARE(messages.texts, QStringList{MPApplication::instance()->getErrorString(ErrorStrings::Err139)});
        QVERIFY(appended(sheet, 2).isEmpty());
    }

    void clipboardFormats()
    {
        // The points lie exactly on y = 1 + 2 x, which gives round coefficients and R = 1 in the
        // expected text.
        Sheet sheet({{0, 1, 2}, {1, 3, 5}});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        {
            DialogAnswers answers;
            answers.tick({0});
            fp.plot().selectCurveFit(RegInfo::Linear);
        }
        bool changed = false;
        CurveFitDialog dialog(&fp.plot(), RegInfo::Linear, changed, nullptr);
        // Emptied first so that content left by an earlier test cannot satisfy the checks.
        QGuiApplication::clipboard()->clear();
        dialog.doCopyParamToClip(0);
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime);
        // A perfect line has no extended statistics: the plain table.
        QCOMPARE(mime->text(), QStringLiteral("Y = M0 + M1*X\nM0\t1\nM1\t2\nR\t1"));
        QCOMPARE(mime->data(GetConstDataStreams().textTableKind), QByteArray(" "));
        QByteArray cells = mime->data(GetConstDataStreams().tableCellsMime);
        const MPTable table = readTableFromBuffer(cells);
        // The table has two columns, so its header row ends with a tab for the empty second cell;
        // the plain text on the clipboard carries no such tab.
        QCOMPARE(getMPTableAsText(table, false), QStringLiteral("Y = M0 + M1*X\t\nM0\t1\nM1\t2\nR\t1"));
    }

    void fitResultsDialog_data()
    {
        // The picture is only a file name under which the dialog's image is kept; nothing compares
        // it with a reference.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("picture");
        QTest::newRow("linear, extended") << int(RegInfo::Linear) << "Linear Coefficients:"
                                          << "mp_fitresults_linear.png";
        QTest::newRow("general") << int(RegInfo::FirstGeneralFit) << "General Coefficients:"
                                 << "mp_fitresults_general.png";
    }

    void fitResultsDialog()
    {
        QFETCH(int, kind);
        QFETCH(QString, label);
        QFETCH(QString, picture);
        Sheet sheet({{0, 1, 2, 3, 4}, {1, 3.2, 4.9, 7.1, 9}});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        // The linear row runs the real fit command so that extended statistics exist. The general
        // row installs a finished fit with known numbers, so the checks at the end can name them.
        if (kind == RegInfo::Linear) {
            DialogAnswers answers;
            answers.tick({0});
            fp.plot().selectCurveFit(RegInfo::Linear);
        } else {
            GeneralFitTable library;
            GeneralFit general(QStringLiteral("exponential rise"));
            general.equation = QStringLiteral("m1 * (1 - exp(-m2 * M0)); m1 = 10; m2 = 0.1;");
            library.appendFit(general, 0);
            setLibrary(*fp.window, library);
            RegInfo &fit = installFit(sheet, 1, kind, {9.5, 0.3});
            // Slot 9 is the value that the calculator button must place in memory 0.
            fit.coefficients[9] = 0.75;
            fit.errors = {0.5, 0.01};
            // The errors have to be flagged as valid as well as filled in; the copied text is
            // expected to show them.
            fit.flags = RegInfo::ErrorsValid;
        }
        bool changed = false;
        CurveFitDialog dialog(&fp.plot(), kind, changed, nullptr);
        Calculator *calc = MPApplication::instance()->getCalculator();
        // A value that no fit here produces, so the later check cannot pass on what the memory
        // held before.
        calc->setMemory(1, -7);
        QString shown;
        bool drawn = false;
        // The dialog is modal, so everything about it is inspected and clicked in here, and the
        // findings go out through shown and drawn. Both start out so that the checks fail if the
        // dialog never appears.
        DataDialogRunner::setHook([&](QDialog &d) {
            if (qobject_cast<DisplayFitResults *>(&d)) {
                shown = d.findChild<QLabel *>(QStringLiteral("tblTypeLbl"))->text();
                const QPixmap p = d.findChild<QLabel *>(QStringLiteral("tblDisplay"))->pixmap(Qt::ReturnByValue);
                drawn = !p.isNull() && p.width() > 100;
                d.adjustSize();
                d.grab().save(KeptPictures::path(picture));
                // Cleared just before the click, so what is found afterwards can only come from
                // the copy button.
                QGuiApplication::clipboard()->clear();
                // click() runs the connected slots before it returns, so both copies are finished
                // when the dialog closes.
                d.findChild<QPushButton *>(QStringLiteral("copyToClipButton"))->click();
                d.findChild<QPushButton *>(QStringLiteral("copyToCalcButton"))->click();
                d.accept();
            } else {
                d.reject();
            }
        });
        dialog.doViewResults(0);
        DataDialogRunner::setHook(nullptr);
        QCOMPARE(shown, label);
        QVERIFY(drawn);
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime && !mime->data(GetConstDataStreams().tableCellsMime).isEmpty());
        const RegInfo *fit = fitOf(sheet, 1, kind);
        // A linear fit puts M1 into memory 1; a general fit its first parameter.
        QCOMPARE(calc->getMemory(1), fit->coefficients.at(kind == RegInfo::Linear ? 1 : 0));
        if (kind == RegInfo::Linear) {
            QVERIFY(mime->text().startsWith(QStringLiteral("Y = M0 + M1*X\tValue\tStd. Error")));
        } else {
            // The second parameter's value and its error must stand in neighbouring cells, in that
            // order.
            QVERIFY(mime->text().contains(QStringLiteral("\t0.3\t0.01")));
            QCOMPARE(calc->getMemory(2), 0.3);
            QCOMPARE(calc->getMemory(0), 0.75);
        }
    }

    void rowWithoutAFitBeeps()
    {
        // The column is plotted but no fit was ever made on it, so the dialog has a row with
        // nothing to act on.
        Sheet sheet({{0, 1, 2}, {1, 3, 5}});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        bool changed = false;
        CurveFitDialog dialog(&fp.plot(), RegInfo::Linear, changed, nullptr);
        const int beeps = GetBeepCount();
        dialog.doCopyPredictedToDataWindow(0);
        dialog.doViewResults(0);
        // Exactly one beep for each of the two calls, counted from the value taken before them.
        QCOMPARE(GetBeepCount(), beeps + 2);
        QVERIFY(appended(sheet, 2).isEmpty());
    }
};

MP_TEST_MAIN(tst_FitResults)
#include "tst_fitresults.moc"
