#include "PlotFitFixtures.h"
#include "PlotFitFuzzBody.h"
#include "support/MPTestMain.h"

#include <QDir>
#include <QMessageBox>

// The stored inputs of the plot-fit fuzz target run through it again: the
// order list stays sound and no curve keeps a value that is not finite. Each
// runs on plots as the program makes them and on the plain axes of the
// target's plots, where it may have been found.
class TestPlotFitFuzzInputs : public QObject
{
    Q_OBJECT
    static bool sameFits(const Plot::FitState &a, const Plot::FitState &b)
    {
        if (a.columns.size() != b.columns.size())
            return false;
        for (int c = 0; c < a.columns.size(); ++c)
            if (a.columns[c].windowId != b.columns[c].windowId || a.columns[c].column != b.columns[c].column ||
                a.columns[c].fits != b.columns[c].fits)
                return false;
        return true;
    }
private slots:
    void initTestCase() { installPlotRebuild(); }
    // Before each test: the plot fixtures' builds leave no hook behind them.
    void init()
    {
        MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Ok); });
    }
    void cleanupTestCase() { MPApplication::setMessageBoxHook(nullptr); }

    void storedInputs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("plainAxes");
        const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/../curvefit/data/plotfitfuzz"));
        const QStringList names = dir.entryList({"*.bin"}, QDir::Files, QDir::Name);
        QVERIFY(!names.isEmpty());
        for (const QString &name : names) {
            QTest::newRow(qPrintable(name)) << dir.filePath(name) << false;
            QTest::newRow(qPrintable(name + QStringLiteral(" plain axes"))) << dir.filePath(name) << true;
        }
    }

    void storedInputs()
    {
        QFETCH(QString, path);
        QFETCH(bool, plainAxes);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.isEmpty());
        PlotFitFuzz::stopOnFailure() = false;
        PlotFitFuzz::failureCount() = 0;
        // New plots start from the master settings.
        PlotSettings &master = GetMasterPlotSettings();
        const PlotSettings saved = master;
        if (plainAxes)
            PlotFitFuzz::plainAxes(master);
        PlotFitFuzz::runOne(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        master = saved;
        QCOMPARE(PlotFitFuzz::failureCount(), 0);
    }

    // The fuzz target's bound on wide point counts leaves the counts within
    // it as they are and brings every other one within it, sign kept.
    void boundedPointCounts_data()
    {
        QTest::addColumn<qint64>("wide");
        QTest::addColumn<bool>("kept");
        for (qint64 w : {0, 1, 2, 3, -1, -2, 199, int(PlotFitFuzz::FuzzCountLimit), -int(PlotFitFuzz::FuzzCountLimit)})
            QTest::newRow(qPrintable(QString::number(w))) << w << true;
        for (qint64 w : {qint64(PlotFitFuzz::FuzzCountLimit) + 1, qint64(1000000), qint64(INT32_MAX), qint64(-1000001),
                         qint64(INT32_MIN)})
            QTest::newRow(qPrintable(QString::number(w))) << w << false;
    }
    void boundedPointCounts()
    {
        QFETCH(qint64, wide);
        QFETCH(bool, kept);
        const uint32_t bits = uint32_t(int32_t(wide));
        const uint8_t bytes[4] = {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
        PlotFitFuzz::Input unbounded{bytes, 4};
        QCOMPARE(qint64(unbounded.pointCount()), wide);
        PlotFitFuzz::Input bounded{bytes, 4, PlotFitFuzz::FuzzCountLimit};
        const int count = bounded.pointCount();
        if (kept)
            QCOMPARE(qint64(count), wide);
        else
            QVERIFY2(std::abs(count) <= PlotFitFuzz::FuzzCountLimit && (count == 0 || (count < 0) == (wide < 0)),
                     qPrintable(QString::number(count)));
    }

    // The fits the target adds without the dialog are those the dialog
    // adds, accepted with the same rows ticked and shift held (the plot's
    // order and smoothing): a ticked row that had a fit keeps it, an
    // unticked one loses it, and a column plotted twice (column 2, rows 1
    // and 3) ends as its last row says. Column 1 has a fit of the kind
    // before.
    void fitsAsTheAcceptedDialog_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("ticks");
        QTest::newRow("linear, rows 0 and 2") << int(RegInfo::Linear) << 0b0101;
        QTest::newRow("linear, none") << int(RegInfo::Linear) << 0;
        QTest::newRow("polynomial, rows 1 and 2") << int(RegInfo::Polynomial) << 0b0110;
        QTest::newRow("exponential, column 2 twice") << int(RegInfo::Exponential) << 0b1010;
        QTest::newRow("weighted, all") << int(RegInfo::Weighted) << 0b1111;
        QTest::newRow("cubic spline, row 3") << int(RegInfo::CubicSpline) << 0b1000;
        QTest::newRow("interpolate, rows 1 and 3") << int(RegInfo::Interpolate) << 0b1010;
    }
    void fitsAsTheAcceptedDialog()
    {
        QFETCH(int, kind);
        QFETCH(int, ticks);
        using namespace PlotFitFixture;
        CurveFitDialog::queryModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2, 3});
        QVERIFY(fp.window);
        init();
        addGroup(fp.window->getPlotSelection(), sheet, {0, 2});
        Plot &plot = fp.plot();
        plot.getPlotSettings().fitOptions.polynomialOrder = 3;
        plot.getPlotSettings().fitOptions.smoothing = 400;
        DialogAnswers answers;
        answers.tick({0});
        plot.selectCurveFit(kind);
        QVERIFY(fitOf(sheet, 1, kind));
        const Plot::FitState before = plot.getFitState();
        answers.onSelections = [ticks](CurveFitDialog &c) {
            QCOMPARE(c.rows(), 4);
            for (int r = 0; r < c.rows(); ++r)
                c.table()->item(r, 1)->setCheckState((ticks >> r) & 1 ? Qt::Checked : Qt::Unchecked);
        };
        plot.selectCurveFit(kind);
        const Plot::FitState dialog = plot.getFitState();
        fp.window->undoStack()->undo();
        QVERIFY(sameFits(plot.getFitState(), before));
        PlotFitFuzz::fitAsAccepted(plot, kind, ticks);
        const Plot::FitState direct = plot.getFitState();
        CurveFitDialog::queryModifiers = &QGuiApplication::queryKeyboardModifiers;
        QVERIFY(sameFits(direct, dialog));
        QCOMPARE(direct.labels.size(), dialog.labels.size());
        QCOMPARE(direct.orderList.size(), dialog.orderList.size());
        QCOMPARE(direct.options, dialog.options);
        // One step undoes the direct one too.
        fp.window->undoStack()->undo();
        QVERIFY(sameFits(plot.getFitState(), before));
    }

    // Inputs from a fixed generator beside the stored ones, each through the
    // Curve Fit dialog and, read as the fuzz target reads them, mostly
    // through fits added as the accepted dialog adds them.
    void generatedInputs_data()
    {
        QTest::addColumn<bool>("byChoice");
        QTest::newRow("dialog") << false;
        QTest::newRow("dialog or accepted fits") << true;
    }
    void generatedInputs()
    {
        QFETCH(bool, byChoice);
        PlotFitFuzz::stopOnFailure() = false;
        PlotFitFuzz::failureCount() = 0;
        quint32 state = 12345;
        for (int run = 0; run < 300; ++run) {
            QByteArray bytes(160, '\0');
            for (char &b : bytes) {
                state = state * 1664525u + 1013904223u;
                b = char(state >> 24);
            }
            PlotFitFuzz::runOne(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()),
                                PlotFitFuzz::PlotWindows(), 0, byChoice);
        }
        QCOMPARE(PlotFitFuzz::failureCount(), 0);
    }
};

MP_TEST_MAIN(TestPlotFitFuzzInputs)
#include "tst_plotfitfuzzinputs.moc"
