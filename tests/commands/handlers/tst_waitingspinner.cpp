// The busy indicator shown while macros run.
#include "widgets/WaitingSpinnerWidget.h"

#include <QtTest>

// Checks the busy indicator through its public calls: starting, stopping, placement, effect on the
// parent, stepping, fading and painting. Each test builds its own spinner, so no state passes from
// one to the next. The constructor takes the parent, then whether to centre on it, then whether to
// disable it while spinning. Ring geometry and step time come out as plain arithmetic on the
// settings, so most expected values are exact numbers.
class tst_WaitingSpinner : public QObject
{
    Q_OBJECT

private slots:
    void startShowsStopHides()
    {
        // The parent is declared before the spinner so that the spinner is destroyed first and
        // leaves its parent. In the other order the parent's destructor would delete a child that
        // lives on the stack.
        QWidget parent;
        parent.resize(300, 200);
        WaitingSpinnerWidget spinner(&parent, true, false);
        parent.show();
        QVERIFY(!spinner.isSpinning());
        QVERIFY(!spinner.isVisible());
        spinner.start();
        QVERIFY(spinner.isSpinning());
        QVERIFY(spinner.isVisible());
        spinner.stop();
        QVERIFY(!spinner.isSpinning());
        QVERIFY(!spinner.isVisible());
        QCOMPARE(spinner.currentLine(), 0);
    }

    void centresOnItsParentAndFollowsItsSize()
    {
        QWidget parent;
        parent.resize(300, 200);
        WaitingSpinnerWidget spinner(&parent, true, false);
        parent.show();
        // Ring radius 10 and lines of 10: 40 pixels square.
        QCOMPARE(spinner.size(), QSize(40, 40));
        spinner.start();
        // Centred means half the space left over: (300 - 40) / 2 = 130 across and (200 - 40) / 2 =
        // 80 down.
        QCOMPARE(spinner.pos(), QPoint(130, 80));
        parent.resize(100, 100);
        QCoreApplication::processEvents();
        QCOMPARE(spinner.pos(), QPoint(30, 30));
        // No events run after this setter, so it has to resize and centre by itself: 2 x (20 + 10)
        // = 60 square, placed at (100 - 60) / 2 = 20.
        spinner.setInnerRadius(20);
        QCOMPARE(spinner.size(), QSize(60, 60));
        QCOMPARE(spinner.pos(), QPoint(20, 20));
    }

    void notCentredStaysWhereItIs()
    {
        QWidget parent;
        parent.resize(300, 200);
        WaitingSpinnerWidget spinner(&parent, false, false);
        spinner.move(5, 6);
        spinner.start();
        QCOMPARE(spinner.pos(), QPoint(5, 6));
    }

    void disablesItsParentOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("disableParent");
        QTest::addColumn<bool>("parentEnabledBefore");
        QTest::addColumn<bool>("enabledWhileSpinning");
        QTest::newRow("left enabled") << false << true << true;
        QTest::newRow("disabled while spinning") << true << true << false;
        QTest::newRow("a disabled parent stays disabled") << true << false << false;
    }

    void disablesItsParentOnlyWhenAsked()
    {
        QFETCH(bool, disableParent);
        QFETCH(bool, parentEnabledBefore);
        QFETCH(bool, enabledWhileSpinning);
        QWidget parent;
        parent.setEnabled(parentEnabledBefore);
        WaitingSpinnerWidget spinner(&parent, true, disableParent);
        spinner.start();
        QCOMPARE(parent.isEnabled(), enabledWhileSpinning);
        spinner.stop();
        // Stopping restores the state found at the start instead of simply enabling: in the third
        // row the parent was disabled before and must still be.
        QCOMPARE(parent.isEnabled(), parentEnabledBefore);
    }

    void turnsOneLineAStepWhileEventsRun()
    {
        WaitingSpinnerWidget spinner(nullptr, false, false);
        spinner.setNumberOfLines(4);
        spinner.setRevolutionsPerSecond(25.0);
        // 1000 ms over 4 lines at 25 turns a second.
        QCOMPARE(spinner.stepInterval(), 10);
        spinner.start();
        // The step comes from a timer, so the check keeps running events until the line has moved.
        // Which line it then sees is a matter of timing, hence only the range is checked.
        QTRY_VERIFY(spinner.currentLine() != 0);
        QVERIFY(spinner.currentLine() < 4);
        spinner.stop();
        QCOMPARE(spinner.currentLine(), 0);
    }

    void stepIntervalIsAtLeastOneMillisecond()
    {
        WaitingSpinnerWidget spinner;
        spinner.setNumberOfLines(100);
        spinner.setRevolutionsPerSecond(1000.0);
        // 1000 ms over 100 lines at 1000 turns is 0.01 ms, which as a whole number would be 0, and
        // a timer of 0 fires on every pass of the event loop.
        QCOMPARE(spinner.stepInterval(), 1);
    }

    void trailFadesFromFullToTheMinimum_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<double>("opacity");
        // 11 lines, a trail over half the ring (5 lines), minimum 10 %:
        // each line behind the brightest loses 0.9 / 6 = 0.15.
        QTest::newRow("brightest") << 0 << 1.0;
        QTest::newRow("one behind") << 1 << 0.85;
        QTest::newRow("end of the trail") << 5 << 0.25;
        // The slope would give 1 - 6 x 0.15 = 0.1 here as well, so the trail meets the minimum
        // without a jump.
        QTest::newRow("past the trail") << 6 << 0.1;
        QTest::newRow("far behind") << 10 << 0.1;
    }

    void trailFadesFromFullToTheMinimum()
    {
        QFETCH(int, distance);
        QFETCH(double, opacity);
        // Steps of 0.15 have no exact binary form, so the values are compared within a tolerance.
        QVERIFY(qAbs(WaitingSpinnerWidget::lineOpacity(distance, 11, 50.0, 10.0) - opacity) < 1e-12);
    }

    void settersKeepValuesInRange()
    {
        WaitingSpinnerWidget spinner;
        spinner.setRoundness(150.0);
        spinner.setTrailFadePercentage(-5.0);
        spinner.setNumberOfLines(0);
        spinner.setRevolutionsPerSecond(0.0);
        QCOMPARE(spinner.roundness(), 100.0);
        QCOMPARE(spinner.trailFadePercentage(), 0.0);
        // Line count and speed both divide in the step time, so neither may stay at zero.
        QCOMPARE(spinner.numberOfLines(), 1);
        QVERIFY(spinner.revolutionsPersSecond() > 0.0);
    }

    void paintsWithoutAParent()
    {
        WaitingSpinnerWidget spinner(nullptr, false, false);
        spinner.setColor(Qt::red);
        spinner.start();
        const QImage image = spinner.grab().toImage();
        bool reddish = false;
        for (int y = 0; y < image.height() && !reddish; ++y)
            for (int x = 0; x < image.width() && !reddish; ++x)
                reddish = qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 100;
        QVERIFY(reddish);
    }
};

QTEST_MAIN(tst_WaitingSpinner)
#include "tst_waitingspinner.moc"
