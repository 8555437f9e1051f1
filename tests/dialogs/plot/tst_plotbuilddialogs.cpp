// The duplicate-category question, the function-plot dialog and the runner
// that plot building asks them through.

#include "app/MessageCatcher.h"
#include "dialogs/plot/PlotBuildDialogs.h"
#include "plot/build/PlotOptionDialogs.h"
#include "app/WindowBase.h"
#include "support/MPTestMain.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace
{
// Set MP_KEEP_DIALOG_PICTURES to a folder to look at the dialogs.
void keepPicture(QWidget &dialog, const QString &name)
{
    const QString folder = qEnvironmentVariable("MP_KEEP_DIALOG_PICTURES");
    if (!folder.isEmpty())
        QVERIFY(dialog.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}
} // namespace

class tst_PlotBuildDialogs : public QObject
{
    Q_OBJECT

private slots:
    void duplicateCategories_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("checkedAtStart");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("answer");
        QTest::newRow("never chosen becomes 0") << -1 << 0 << -1 << 0;
        QTest::newRow("the last choice is checked") << 4 << 4 << -1 << 4;
        QTest::newRow("a new choice") << 2 << 2 << 6 << 6;
        QTest::newRow("beyond 6 checks none and keeps the code") << 9 << -1 << -1 << 9;
    }

    void duplicateCategories()
    {
        QFETCH(int, start);
        QFETCH(int, checkedAtStart);
        QFETCH(int, clicked);
        QFETCH(int, answer);
        int code = start;
        CatOptionsDialog dialog(code, nullptr);
        QCOMPARE(dialog.buttons()->checkedId(), checkedAtStart);
        keepPicture(dialog, QStringLiteral("duplicate-categories"));
        QCOMPARE(code, start < 0 ? 0 : start);
        if (clicked >= 0)
            dialog.buttons()->button(clicked)->click();
        dialog.accept();
        QCOMPARE(code, answer);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void duplicateCategoriesCancelKeepsTheCode()
    {
        int code = 3;
        CatOptionsDialog dialog(code, nullptr);
        dialog.buttons()->button(5)->click();
        dialog.reject();
        QCOMPARE(code, 3);
    }

    void functionPlot_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("replot");
        QTest::addColumn<bool>("replotAllowed");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("action");
        QTest::newRow("new plot") << "sin(X)" << false << true << 50 << true << 1;
        QTest::newRow("replot") << "X*X + 1" << true << true << 50 << true << 0;
        QTest::newRow("replot not allowed") << "X" << true << false << 50 << false << -1;
        QTest::newRow("empty formula") << "   " << false << true << 50 << false << -1;
        QTest::newRow("syntax error") << "sin(X" << false << true << 50 << false << -1;
        QTest::newRow("points kept at 2 or more") << "X" << false << true << 1 << true << 1;
        QTest::newRow("points kept below a million") << "X" << false << true << 5000000 << true << 1;
    }

    void functionPlot()
    {
        QFETCH(QString, formula);
        QFETCH(bool, replot);
        QFETCH(bool, replotAllowed);
        QFETCH(int, points);
        QFETCH(bool, accepted);
        QFETCH(int, action);
        FunctionPlotOptions options;
        options.xMin = 1;
        options.xMax = 10;
        options.points = 200;
        options.reserved = 7;
        const FunctionPlotOptions before = options;
        int mode = -1;
        MessageCatcher catcher;
        FunctionPlotDialog dialog(options, mode, replotAllowed, nullptr);
        QCOMPARE(dialog.replotButton->isEnabled(), replotAllowed);
        dialog.functionEdit->setPlainText(formula);
        dialog.xMinEdit->setText(QStringLiteral("-2.5"));
        dialog.numPointsEdit->setText(QString::number(points));
        dialog.degreeButton->setChecked(true);
        keepPicture(dialog, QStringLiteral("function-plot"));
        (replot ? dialog.replotButton : dialog.newPlotButton)->click();
        QCOMPARE(mode, action);
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        if (!accepted) {
            QCOMPARE(options, before);
            if (replotAllowed)
                QCOMPARE(catcher.texts.size(), 1);
            return;
        }
        QCOMPARE(options.function, formula);
        QCOMPARE(options.xMin, -2.5);
        QCOMPARE(options.xMax, 10.0);
        QCOMPARE(options.points, qBound(2, points, 999999));
        QCOMPARE(options.degrees, short(1));
        QCOMPARE(options.reserved, short(7));
        QVERIFY(catcher.texts.isEmpty());
    }

    void theRunnerAnswersWhereTheDialogsWould()
    {
        const PlotOptionDialogs::Runner saved = PlotOptionDialogs::setRunner([](PlotOptionDialogs::Request &r) {
            if (r.kind != PlotOptionDialogs::Kind::DuplicateCategories)
                return false;
            r.code = 5;
            return true;
        });
        PlotOptionDialogs::Request ask;
        ask.kind = PlotOptionDialogs::Kind::DuplicateCategories;
        ask.code = 1;
        QVERIFY(PlotOptionDialogs::run(ask));
        QCOMPARE(ask.code, 5);
        ask.kind = PlotOptionDialogs::Kind::PlotOptions;
        QVERIFY(!PlotOptionDialogs::run(ask));
        PlotOptionDialogs::setRunner(saved);
    }

    void withoutARunnerTheDialogsAreNotAvailable()
    {
        const PlotOptionDialogs::Runner saved = PlotOptionDialogs::setRunner({});
        MessageCatcher catcher;
        PlotOptionDialogs::Request ask;
        ask.kind = PlotOptionDialogs::Kind::AxisOptions;
        ask.code = 3;
        QVERIFY(!PlotOptionDialogs::run(ask));
        QCOMPARE(catcher.texts, QStringList{WindowBase::notYetText()});
        PlotOptionDialogs::setRunner(saved);
    }
};

MP_TEST_MAIN(tst_PlotBuildDialogs)
#include "tst_plotbuilddialogs.moc"
