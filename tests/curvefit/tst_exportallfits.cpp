// Export All Curve Fits: the columns each mix of fit kinds gets, and the
// cells every kind fills in its row of the new data window.

#include "PlotFitFixtures.h"

#include "curvefit/ExportAllFits.h"
#include "curvefit/ExtLinearStats.h"
#include "support/MPTestMain.h"

#include <QDataStream>

#include <cmath>
#include <limits>

using namespace PlotFitFixture;

namespace
{

// Marks a cell without a number. NaN does not equal itself, so filled() has to test for it with
// isnan and not with ==.
const double None = std::numeric_limits<double>::quiet_NaN();

QString miscText(int id)
{
    return GetMiscString(static_cast<MiscStrings::MiscStringId>(id));
}

// Puts a ready-made fit record straight into the column's list, so a test can choose the numbers
// without running a fit. The returned reference points into that list: change the record through
// it before the next fit is appended to the same column, since appending may move the elements.
RegInfo &installFit(const Sheet &sheet, int column, int kind, const QVector<double> &coefficients)
{
    RegInfo fit(kind);
    fit.coefficients = coefficients;
    // Pads short lists with zeros. Slot 10 is read as R and, for general fits, slot 9 as Chi Sq.,
    // so {1, 2} becomes a full record whose R is 0.
    fit.coefficients.resize(11);
    // A point count above 0 makes the record count as computed. uncomputedLinearStatistics sets it
    // back to 0 and clears the points to get the opposite case.
    fit.pointCount = 2;
    fit.xPoints = {0, 1};
    fit.yPoints = {0, 1};
    sheet.window->getCurveFitList(column).append(fit);
    return sheet.window->getCurveFitList(column).last();
}

// Hands the library over in its stream form, so the entries the window uses have been through
// writeToStream and loadGeneralFits.
void setLibrary(PlotWindow &window, const GeneralFitTable &library)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    library.writeToStream(out);
    window.loadGeneralFits(bytes);
}

// The window the export made, closed with the test.
struct Exported {
    // Stays null when the export opened no window, so a test checks it before calling the readers
    // below, which use it unchecked.
    DataWindow *window = nullptr;
    explicit Exported(Plot &plot)
    {
        MPApplication *app = MPApplication::instance();
        // The export returns nothing here, so a new window is recognised by the list having grown,
        // and is taken from the end of the list.
        const int before = app->getDataWindowList().size();
        plot.exportFitTable();
        if (app->getDataWindowList().size() > before)
            window = qobject_cast<DataWindow *>(app->getDataWindowList().last().data());
    }
    // Runs also when a failed QVERIFY leaves the test early, so the window is closed on every
    // path.
    ~Exported()
    {
        if (window)
            window->closeWindow(MP::DiscardChanges);
    }
    // Gives the first column with this title, or -1. Looking up by title is only clear because
    // layouts() checks that no title occurs twice.
    int column(const QString &title) const
    {
        for (int c = 0; c < window->getColumnCount(); ++c)
            if (window->getColumnName(c) == title)
                return c;
        return -1;
    }
    // The column index must be valid, as it is not checked. An unfilled cell and a cell with an
    // empty string both come back as an empty string.
    QString text(int row, int column) const
    {
        return window->getColumn(column)->isFilled(row) ? window->getColumn(column)->getStringValue(row) : QString();
    }
    // NaN for an empty cell or a missing column.
    double number(int row, const QString &title) const
    {
        const int c = column(title);
        if (c < 0 || !window->getColumn(c)->isFilled(row))
            return None;
        return window->getColumn(c)->getDataValue(row);
    }
    // A title that no column bears counts as not filled, just like an empty cell, so the column
    // counts are compared separately.
    bool filled(int row, const QString &title) const { return !std::isnan(number(row, title)); }
};

VarInfo variable(const Sheet &sheet, int x, int y)
{
    VarInfo info;
    info.dataWindowId = sheet.id;
    info.xColumn = x;
    info.yColumn = y;
    info.lastRow = sheet.window->getRowCount() - 1;
    return info;
}

// Column 0 is x and the others are y. Column 1 runs close to 1 + 2x and column 2 close to 2 - x,
// but neither exactly: on a perfect line the residuals are 0 and F cannot be computed.
QVector<QVector<double>> noisyLines()
{
    return {{0, 1, 2, 3, 4}, {1, 3.2, 4.9, 7.1, 9}, {2, 1.1, 0.2, -0.8, -2.1}, {5, 4, 8, 1, 3}};
}

} // namespace

// The tests build a sheet and a plot, give columns fits either through the dialog or with
// installFit, export, and read the new window by title. Row r of that window is the r-th exported
// fit.
class tst_ExportAllFits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }

    void layouts_data()
    {
        using namespace ExportAllFits;
        QTest::addColumn<int>("families");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("first"); // the titles from column 5 on, as far as given
        // Five shared titles, four statistics, and six cells each for M0 and M1 (value, error, t,
        // P and two limits): 5 + 4 + 12 = 21.
        QTest::newRow("L") << int(LinearFamily) << 21
                           << QStringList{"Adj. R Sq", "Std. Error", "F Value", "P Value", "M0", "M0 Error"};
        // The five shared titles and M0 to M9 without errors: 5 + 10 = 15.
        QTest::newRow("P") << int(PolynomialFamily) << 15 << QStringList{"M0", "M1", "M2"};
        // No M0 here, because in a general equation M0 is the x variable. Five shared titles, Chi
        // Sq., and M1 to M9 with errors: 5 + 1 + 18 = 24.
        QTest::newRow("G") << int(GeneralFamily) << 24 << QStringList{"Chi Sq.", "M1", "M1 Error", "M2", "M2 Error"};
        // The 21 linear columns already hold M0 and M1, so the polynomial adds only M2 to M9: 21 +
        // 8 = 29.
        QTest::newRow("L and P") << int(LinearFamily | PolynomialFamily) << 29
                                 << QStringList{"Adj. R Sq", "Std. Error", "F Value", "P Value", "M0", "M0 Error"};
        // The polynomial needs just M0 beyond the general columns: 24 + 1 = 25.
        QTest::newRow("P and G") << int(PolynomialFamily | GeneralFamily) << 25
                                 << QStringList{"Chi Sq.", "M0", "M1", "M1 Error", "M2", "M2 Error"};
        // The 21 linear columns, Chi Sq., and M2 to M9 with errors: 21 + 1 + 16 = 38.
        QTest::newRow("L and G") << int(LinearFamily | GeneralFamily) << 38
                                 << QStringList{"Chi Sq.", "Adj. R Sq", "Std. Error", "F Value", "P Value", "M0"};
        // Still 38, since linear and general together already have a column for M0 to M9.
        QTest::newRow("all three") << int(LinearFamily | PolynomialFamily | GeneralFamily) << 38
                                   << QStringList{"Chi Sq.", "Adj. R Sq"};
        QTest::newRow("none") << 0 << 0 << QStringList{};
    }

    void layouts()
    {
        QFETCH(int, families);
        QFETCH(int, count);
        QFETCH(QStringList, first);
        const QVector<int> ids = ExportAllFits::layoutTitles(families);
        QCOMPARE(ids.size(), count);
        // With no family there are no titles at all, not even the shared five, and last() below
        // must not be called on an empty list.
        if (count == 0)
            return;
        QStringList titles;
        for (int id : ids)
            titles << miscText(id);
        QCOMPARE(titles.mid(0, 5), (QStringList{"Fit", "Y Data", "Data Window", "R", "R Sq"}));
        QCOMPARE(titles.mid(5, first.size()), first);
        // Every layout ends with the last coefficient.
        QVERIFY(titles.last() == QLatin1String("M9") || titles.last() == QLatin1String("M9 Error") ||
                titles.last() == QLatin1String("M1 Upper 95%"));
        // A set drops duplicates, so equal sizes mean that every title is unique.
        QCOMPARE(QSet<QString>(titles.begin(), titles.end()).size(), titles.size());
    }

    void oneLinearFit()
    {
        Sheet sheet(noisyLines());
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        {
            // The answers have to exist before selectCurveFit asks for them, and the block ends
            // them before the export.
            DialogAnswers answers;
            answers.tick({0});
            fp.plot().selectCurveFit(RegInfo::Linear);
        }
        const RegInfo *fit = fitOf(sheet, 1, RegInfo::Linear);
        QVERIFY(fit);
        ExtLinearRegStats stats;
        // A false result means the statistics could be computed; they are the reference for the
        // exported cells below.
        QVERIFY(!CalculateExtendedLinearStats(&fp.plot(), 0, variable(sheet, 0, 1), 0, *fit, stats));
        Exported out(fp.plot());
        QVERIFY(out.window);
        QCOMPARE(out.window->getColumnCount(), 21);
        QCOMPARE(out.text(0, 0), QStringLiteral("Linear"));
        QCOMPARE(out.text(0, 1), sheet.window->getColumnName(1));
        QCOMPARE(out.text(0, 2), sheet.window->getWindowName());
        QVERIFY(out.text(1, 0).isEmpty());
        // Columns 0 to 2 hold text and were compared above; the other 18 must all hold numbers.
        for (int c = 3; c < 21; ++c)
            QVERIFY2(out.filled(0, out.window->getColumnName(c)), qPrintable(out.window->getColumnName(c)));
        QCOMPARE(out.number(0, "R"), fit->coefficients.at(10));
        QCOMPARE(out.number(0, "M1 Error"), stats.slopeStdError);
        QCOMPARE(out.number(0, "M0 Lower 95%"), stats.intercept - stats.interceptHalfWidth);
        QCOMPARE(out.number(0, "F Value"), stats.fValue);
        QVERIFY(!out.window->isUndoAvailable());
    }

    void throughTheOrigin()
    {
        Sheet sheet(noisyLines());
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        // Set before the fit is made, so that the fitted line itself goes through zero.
        fp.plot().getPlotSettings().fitOptions.setForceZero(true);
        {
            DialogAnswers answers;
            answers.tick({0});
            fp.plot().selectCurveFit(RegInfo::Linear);
        }
        Exported out(fp.plot());
        QVERIFY(out.window);
        // Without a free intercept, R and the values about M0 have no entry, yet M0 itself is
        // still written, as the next list shows.
        for (const char *empty : {"R", "R Sq", "Adj. R Sq", "F Value", "P Value", "M0 Error", "M0 t Value",
                                  "M0 P Value", "M0 Lower 95%", "M0 Upper 95%"})
            QVERIFY2(!out.filled(0, empty), empty);
        for (const char *full : {"Std. Error", "M0", "M1", "M1 Error", "M1 t Value", "M1 P Value", "M1 Lower 95%",
                                 "M1 Upper 95%"})
            QVERIFY2(out.filled(0, full), full);
    }

    void linearAndPolynomial()
    {
        Sheet sheet(noisyLines());
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1, 2});
        installFit(sheet, 1, RegInfo::Linear, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0.9});
        RegInfo &poly = installFit(sheet, 2, RegInfo::Polynomial, {10, 11, 12, 13});
        // Order 3 means M0 to M3 are written. M4 stays empty although its slot exists and holds a
        // padded 0.
        poly.order = 3;
        Exported out(fp.plot());
        QVERIFY(out.window);
        QCOMPARE(out.window->getColumnCount(), 29);
        QCOMPARE(out.text(1, 0), QStringLiteral("Polynomial"));
        QCOMPARE(out.number(1, "M0"), 10.0);
        QCOMPARE(out.number(1, "M1"), 11.0);
        QCOMPARE(out.number(1, "M2"), 12.0);
        QCOMPARE(out.number(1, "M3"), 13.0);
        QVERIFY(!out.filled(1, "M4"));
        QVERIFY(!out.filled(1, "M1 Error"));
        // A written 0 from the padded slot 10, not an empty cell, which would read as NaN.
        QCOMPARE(out.number(1, "R"), 0.0);
        // The square of the R put in slot 10: 0.9 * 0.9 = 0.81.
        QCOMPARE(out.number(0, "R Sq"), 0.81);
    }

    void allThreeFamilies()
    {
        Sheet sheet(noisyLines());
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1, 2, 3});
        GeneralFitTable library;
        GeneralFit general(QStringLiteral("two of three"));
        // The equation skips m2. Coefficients are stored packed in order of use, so slot 0 (7)
        // belongs to M1 and slot 1 (8) to M3, and the errors follow the same order.
        general.equation = QStringLiteral("m1 + m3 * M0; m1 = 1; m3 = 1;");
        library.appendFit(general, 4);
        setLibrary(*fp.window, library);
        installFit(sheet, 1, RegInfo::Linear, {1, 2});
        RegInfo &poly = installFit(sheet, 2, RegInfo::Polynomial, {10, 11, 12, 13});
        poly.order = 3;
        // Library position 4 matches kind FirstGeneralFit + 4. Errors and flags are set through
        // the reference before another fit is appended to column 3.
        RegInfo &fit = installFit(sheet, 3, RegInfo::FirstGeneralFit + 4, {7, 8, 0, 0, 0, 0, 0, 0, 0, 2.5, 0.5});
        fit.errors = {0.7, 0.8};
        fit.flags = RegInfo::ErrorsValid;
        // A fit whose library entry is gone, which ended on a singular matrix.
        installFit(sheet, 3, RegInfo::FirstGeneralFit + 9, {1, 1, 0, 0, 0, 0, 0, 0, 0, 3.5, 0.5}).flags =
            RegInfo::NotConverged;
        Exported out(fp.plot());
        QVERIFY(out.window);
        QCOMPARE(out.window->getColumnCount(), 38);
        QCOMPARE(out.number(1, "M2"), 12.0);
        QCOMPARE(out.number(1, "M3"), 13.0);
        QVERIFY(!out.filled(1, "M2 Error"));
        QVERIFY(!out.filled(1, "Chi Sq."));
        QCOMPARE(out.text(2, 0), QStringLiteral("two of three"));
        QCOMPARE(out.number(2, "Chi Sq."), 2.5);
        QCOMPARE(out.number(2, "M1"), 7.0);
        QCOMPARE(out.number(2, "M1 Error"), 0.7);
        QCOMPARE(out.number(2, "M3"), 8.0);
        QCOMPARE(out.number(2, "M3 Error"), 0.8);
        QVERIFY(!out.filled(2, "M2"));
        QCOMPARE(out.text(3, 0), QStringLiteral("General (not converged)"));
        QCOMPARE(out.number(3, "Chi Sq."), 3.5);
        QCOMPARE(out.number(3, "R"), 0.5);
        // Without the equation nothing tells which M a slot belongs to, so everything after Chi
        // Sq. stays empty even though slots 0 and 1 hold 1.
        for (int c = out.column("Chi Sq.") + 1; c < 38; ++c)
            QVERIFY(!out.filled(3, out.window->getColumnName(c)));
    }

    void columnPlottedTwice()
    {
        Sheet sheet(noisyLines());
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        // The second group plots the same column again. The column has one fit, but it is exported
        // once for each time it is plotted, in rows 0 and 1.
        addGroup(fp.window->getPlotSelection(), sheet, {0, 1});
        installFit(sheet, 1, RegInfo::Exponential, {2, 0.5});
        Exported out(fp.plot());
        QVERIFY(out.window);
        // An exponential fit alone gets the 15 columns of the polynomial layout.
        QCOMPARE(out.window->getColumnCount(), 15);
        QCOMPARE(out.text(0, 0), QStringLiteral("Exponential"));
        QCOMPARE(out.text(1, 0), QStringLiteral("Exponential"));
        QVERIFY(out.text(2, 0).isEmpty());
    }

    void splinesAndSmoothingAlone()
    {
        Sheet sheet(noisyLines());
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        // Neither kind has coefficients to list, so no family is present and no window may open.
        installFit(sheet, 1, RegInfo::CubicSpline, {});
        installFit(sheet, 1, RegInfo::Weighted, {});
        Exported out(fp.plot());
        QVERIFY(!out.window);
    }

    // More fits than the window's first 100 rows: it grows first.
    void moreThanAHundredFits()
    {
        QVector<QVector<double>> columns = noisyLines();
        columns << QVector<double>{1, 2, 3, 4, 6};
        Sheet sheet(columns);
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1, 2, 3, 4});
        // Column 1 has 30 general fits and then the five from Linear to Power, which fill rows 0
        // to 34. Columns 2 to 4 have 30 each, so the last row is 35 + 90 - 1 = 124.
        for (int column = 1; column <= 4; ++column)
            for (int kind = RegInfo::FirstGeneralFit; kind <= RegInfo::LastGeneralFit; ++kind)
                installFit(sheet, column, kind, {double(column), double(kind)});
        for (int kind = RegInfo::Linear; kind <= RegInfo::Power; ++kind)
            installFit(sheet, 1, kind, {1, 2});
        Exported out(fp.plot());
        QVERIFY(out.window);
        QVERIFY(out.window->getRowCount() >= 125);
        QCOMPARE(out.text(34, 0), QStringLiteral("Power"));
        QCOMPARE(out.text(124, 0), QStringLiteral("General"));
        QCOMPARE(out.text(124, 1), sheet.window->getColumnName(4));
        // Slot 9 was padded with 0, and that 0 is written even though the library has no entry for
        // the fit.
        QCOMPARE(out.number(124, "Chi Sq."), 0.0);
        // The grown window may have exactly 125 rows, and then there is no row 125 to read.
        QCOMPARE(out.window->getRowCount() > 125 ? out.text(125, 0) : QString(), QString());
    }

    // A fit not computed yet has no statistics: those cells stay empty
    // instead of reading 0, while its coefficients are written.
    void uncomputedLinearStatistics()
    {
        Sheet sheet(noisyLines());
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        RegInfo &fit = installFit(sheet, 1, RegInfo::Linear, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0.9});
        fit.pointCount = 0;
        fit.xPoints.clear();
        fit.yPoints.clear();
        Exported out(fp.plot());
        QVERIFY(out.window);
        QCOMPARE(out.number(0, "M0"), 1.0);
        QCOMPARE(out.number(0, "M1"), 2.0);
        for (const char *empty : {"Adj. R Sq", "Std. Error", "F Value", "M0 Error", "M1 Error", "M1 P Value"})
            QVERIFY2(!out.filled(0, empty), empty);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
MP_TEST_MAIN(tst_ExportAllFits)
#include "tst_exportallfits.moc"
