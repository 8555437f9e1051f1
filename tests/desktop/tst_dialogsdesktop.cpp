// Dialogs of the program living in the driver itself, on a real X server
// with a screen 1600 pixels wide, with a window manager and without one
// (MP_DESKTOP_WM=none; some managers keep a growing window on the screen
// themselves, others leave it where it grows): a dialog that grows when it
// shows its results stays on the screen, its buttons whole. Run by
// run_desktop.sh, which provides the server.

#include "XDesktop.h"

#include "plot/canvas/DataSheet.h"
#include "shell/DataDialogRunner.h"
#include "shell/MessageCatcher.h"
#include "statistics/DataWindowStatistics.h"
#include "statistics/TTestDialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QWindow>
#include <QtTest>

namespace
{

constexpr int ReactionTimeout = 15000;

// Runs the event loop until the check holds or the time is up.
template <typename Check> bool settle(Check check, int timeoutMs = ReactionTimeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!check()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class tst_DialogsDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(desktop.isOpen(), "no X server: run through run_desktop.sh");
        if (!withoutManager())
            QVERIFY2(desktop.waitForWindowManager(ReactionTimeout), "no window manager came up");
        QCOMPARE(desktop.screen().width(), 1600);
    }

    // The t-test dialog opened from the Data menu's command, placed by the
    // user with its right edge near the screen's, widens for its results on
    // Calculate: it ends inside the screen with its Calculate button whole.
    // Placed with room to its right, it grows where it stands.
    void tTestDialogGrowsInsideTheScreen_data()
    {
        QTest::addColumn<int>("gapRight");
        QTest::addColumn<bool>("moves");
        QTest::newRow("at the right edge") << 0 << true;
        QTest::newRow("ten pixels from it") << 10 << true;
        QTest::newRow("with room to grow") << 700 << false;
    }

    void tTestDialogGrowsInsideTheScreen()
    {
        QFETCH(int, gapRight);
        QFETCH(bool, moves);
        QVector<double> a, b;
        for (int i = 0; i < 12; ++i) {
            a << 1000.123456 + i * 3.3;
            b << 998.654321 + i * 2.9 + (i % 3);
        }
        Sheet sheet({a, b});
        const QRect screen = desktop.screen();
        QRect before, after, button;
        bool ran = false;
        DataDialogRunner::setHook([&](QDialog &dialog) {
            auto *t = qobject_cast<StudentT *>(&dialog);
            QVERIFY(t);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // The frame as the window system has it: the manager's, or the window itself without one.
            const auto frame = [&dialog] { return dialog.windowHandle()->frameGeometry(); };
            if (!withoutManager())
                QVERIFY(settle([&] { return frame() != dialog.geometry(); }));
            // Where the user dragged it: its frame's right edge gapRight from the screen's.
            dialog.move(screen.right() - gapRight - frame().width() + 1, screen.top() + 100);
            QVERIFY2(settle([&] { return frame().right() == screen.right() - gapRight; }),
                     qPrintable(describe(frame())));
            before = frame();
            const Ui_StudentT &form = t->form();
            for (QPushButton *group : {form.G1Button, form.G2Button}) {
                const int row = group == form.G1Button ? 0 : 1;
                form.VarGroupList->setCurrentRow(row);
                form.VarGroupList->item(row)->setSelected(true);
                group->click();
            }
            QTest::mouseClick(form.CalculateButton, Qt::LeftButton);
            QVERIFY(!form.ResultsTextEdit->toPlainText().isEmpty());
            // Grown, and placed where it stays.
            QVERIFY2(settle([&] {
                         const QRect now = frame();
                         QTest::qWait(300);
                         return now.width() > before.width() && frame() == now && (!moves || screen.contains(now));
                     }),
                     qPrintable(describe(before) + QLatin1String(" then ") + describe(frame())));
            after = frame();
            button = QRect(form.CalculateButton->mapToGlobal(QPoint(0, 0)), form.CalculateButton->size());
            ran = true;
            dialog.reject();
        });
        MessageCatcher messages;
        doStudentT(sheet.window);
        DataDialogRunner::setHook(nullptr);
        QVERIFY(ran);
        const QString seen = describe(before) + QLatin1String(" then ") + describe(after);
        QVERIFY2(screen.contains(after), qPrintable(seen));
        QVERIFY2(screen.contains(button), qPrintable(describe(button) + QLatin1String(" in ") + seen));
        QCOMPARE(after.top(), before.top());
        if (moves)
            QCOMPARE(after.right(), screen.right());
        else
            QCOMPARE(after.left(), before.left());
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
    }

private:
    static bool withoutManager() { return qgetenv("MP_DESKTOP_WM") == "none"; }

    XDesktop desktop;
};

MP_DESKTOP_IN_PROCESS_MAIN(tst_DialogsDesktop)

#include "tst_dialogsdesktop.moc"
