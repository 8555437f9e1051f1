#include "PlotFitFixtures.h"
#include "PlotFitFuzzBody.h"
#include "support/MPTestMain.h"

#include <QDataStream>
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
    // Fits as they are written, so that two holding the same NaN compare equal.
    static QByteArray fitBytes(const QVector<RegInfo> &fits)
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        for (const RegInfo &fit : fits)
            fit.writeToStream(stream);
        return bytes;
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
                                PlotFitFuzz::Windows(), 0, byChoice);
        }
        QCOMPARE(PlotFitFuzz::failureCount(), 0);
    }

    // The data windows the fuzz target keeps across inputs give the fits a
    // new window gives: each input runs as the target reads it on a new
    // data window, then twice on a kept one of its size that an earlier run
    // left with every cell filled, every third masked and a fit on every
    // column (and which comes back with the empty cells and fit lists of a
    // new window), the second time on the window the first run left; its
    // plot ends with the same fits and fit labels each time, and every kept
    // window whose grid the run did not ask for comes back to its first
    // state.
    void keptDataWindows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/../curvefit/data/plotfitfuzz"));
        for (const QString &name : dir.entryList({"*.bin"}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTest::newRow(qPrintable(name)) << file.readAll();
        }
        quint32 state = 987654321u;
        for (int run = 0; run < 40; ++run) {
            QByteArray bytes(160, '\0');
            for (char &b : bytes) {
                state = state * 1664525u + 1013904223u;
                b = char(state >> 24);
            }
            QTest::newRow(qPrintable(QStringLiteral("generated %1").arg(run))) << bytes;
        }
    }
    void keptDataWindows()
    {
        QFETCH(QByteArray, bytes);
        PlotFitFuzz::stopOnFailure() = false;
        PlotFitFuzz::failureCount() = 0;
        PlotFitFuzz::KeptDataWindows kept;
        PlotFitFuzz::Input in{reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())};
        const int columns = 1 + in.number(6);
        const int rows = 1 + in.number(40);
        DataWindow *left = kept.get(columns, rows);
        QVERIFY(left);
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                left->getColumn(c)->setDataValue(r, 7.5);
                left->getColumn(c)->setFillBit(r);
                if (r % 3 == 1)
                    left->getColumn(c)->setMaskBit(r);
            }
            left->getCurveFitList(c).append(RegInfo(RegInfo::Linear));
        }
        kept.done(left);
        QCOMPARE(kept.get(columns, rows), left);
        DataWindow *fresh = MPApplication::instance()->createNewDataWindow(columns, rows, false, false);
        QVERIFY(fresh);
        for (int c = 0; c < columns; ++c) {
            QVERIFY(left->getCurveFitList(c).isEmpty());
            for (int r = 0; r < rows; ++r)
                QCOMPARE(left->getColumn(c)->getFillValue(r), fresh->getColumn(c)->getFillValue(r));
        }
        fresh->closeWindow(MP::DiscardChanges);
        kept.done(left);
        QVector<Plot::FitState> ends;
        for (int run = 0; run < 3; ++run) {
            PlotFitFuzz::Windows windows;
            windows.done = [&ends](PlotWindow *window) {
                ends.append(window->getPlot()->getFitState());
                window->closeWindow(MP::DiscardChanges);
            };
            if (run > 0) {
                windows.data = [&kept](int columns, int rows) { return kept.get(columns, rows); };
                windows.dataDone = [&kept](DataWindow *window) { kept.done(window); };
            }
            PlotFitFuzz::runOne(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()), windows,
                                PlotFitFuzz::FuzzCountLimit, true);
        }
        const int dropped = kept.dropped();
        kept.closeAll();
        QCOMPARE(PlotFitFuzz::failureCount(), 0);
        QCOMPARE(dropped, 0);
        if (ends.isEmpty())
            return;
        QCOMPARE(ends.size(), 3);
        for (int run = 1; run < 3; ++run) {
            const Plot::FitState &a = ends[0], &b = ends[run];
            QCOMPARE(b.columns.size(), a.columns.size());
            for (int c = 0; c < a.columns.size(); ++c) {
                QCOMPARE(b.columns[c].column, a.columns[c].column);
                QVERIFY2(fitBytes(b.columns[c].fits) == fitBytes(a.columns[c].fits),
                         qPrintable(QStringLiteral("run %1, column %2").arg(run).arg(c)));
            }
            QCOMPARE(b.labels.size(), a.labels.size());
            QCOMPARE(b.orderList.size(), a.orderList.size());
        }
    }
};

MP_TEST_MAIN(TestPlotFitFuzzInputs)
#include "tst_plotfitfuzzinputs.moc"
