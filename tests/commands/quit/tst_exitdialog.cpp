// The Exit dialog on its own: its form, its keys, its buttons and its timer.
#include "commands/quit/ExitDialogReading.h"
#include "support/MPTestMain.h"

#include <QLabel>
#include <QTimer>

// Tests ExitDialog without the quit around it. The dialog is built on an ExitSettings record,
// shows it as six check boxes, and writes the boxes back to that record when OK is clicked. The
// tests therefore compare two things: the boxes, read through shownSettings, and the record the
// caller keeps. Letters such as "DP" stand for records on both sides. The last test runs the
// dialog modally, with its timer cut short.
class tst_ExitDialog : public QObject
{
    Q_OBJECT
private slots:
    void keysToggleAndNoneClears_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("P twice leaves Plots") << "PP" << "DP" << "DP" << false;
        // All six flip once, so the result is the complement: D, L and S go off, P, M and T come
        // on.
        QTest::newRow("each letter flips its box") << "DPLMST" << "DLS" << "PMT" << false;
        QTest::newRow("other letters change nothing") << "XQZ" << "DT" << "DT" << false;
        // The character 0x7f only marks the Delete key in this table; the test loop turns it into
        // a real key press.
        QTest::newRow("Delete saves nothing") << "\x7f" << "DPLMST" << "" << true;
    }

    void keysToggleAndNoneClears()
    {
        QFETCH(QString, keys);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, accepted);
        ExitSettings record = settingsOf(before);
        ExitDialog dialog(record, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The keys reach the dialog from whichever box has the focus.
        dialog.checkBox(2)->setFocus();
        for (const QChar key : keys) {
            // The target is looked up again for each key, since a key may move the focus. With no
            // focus widget the dialog gets the key itself.
            QWidget *target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
            if (key == QChar(0x7f))
                QTest::keyClick(target, Qt::Key_Delete);
            else
                QTest::keyClick(target, key.toLatin1());
        }
        // An open dialog that nobody has answered has the result Rejected, so false here means
        // that no key has accepted it.
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        if (accepted) {
            // Delete changes the record and accepts in one step, so the record is checked and OK
            // is not needed.
            QCOMPARE(record, settingsOf(after));
            return;
        }
        QCOMPARE(shownSettings(dialog), settingsOf(after));
        // Only OK writes the boxes back.
        QCOMPARE(record, settingsOf(before));
        dialogButton(dialog, QDialogButtonBox::Ok)->click();
        QCOMPARE(record, settingsOf(after));
    }

    void theFormAsBuilt()
    {
        ExitSettings record;
        ExitDialog dialog(record, nullptr);
        QCOMPARE(dialog.objectName(), QStringLiteral("ExitDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Save Changes"));
        QCOMPARE(dialog.size(), QSize(294, 153));
        const QStringList names{"saveData", "savePlots", "saveLayout", "saveMacros", "saveScript", "saveStyle"};
        const QStringList texts{"Data", "Plots", "Layout", "Macros", "Script", "Style"};
        for (int i = 0; i < 6; ++i) {
            // The index is the contract: shownSettings reads the boxes by the same numbers, so a
            // changed order would mix up the categories.
            QCOMPARE(dialog.checkBox(i)->objectName(), names.at(i));
            QCOMPARE(dialog.checkBox(i)->text(), texts.at(i));
        }
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("saveNone"))->text(), QStringLiteral("None"));
    }

    void aSentenceSaysWhatIsAsked()
    {
        ExitSettings record = settingsOf("DM");
        ExitDialog dialog(record, nullptr);
        const auto *prompt = dialog.findChild<QLabel *>(QStringLiteral("promptLabel"));
        QVERIFY(prompt);
        QCOMPARE(prompt->text(), QStringLiteral("Some documents have unsaved changes. The checked ones are saved "
                                                "before quitting; None quits without saving any."));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Above the boxes, and all of it in view.
        QVERIFY(prompt->geometry().bottom() < dialog.checkBox(0)->geometry().top());
        QVERIFY(dialog.rect().contains(prompt->geometry()));
        // The text wraps, so the height it needs depends on the width it got; a lower label would
        // cut off the last lines.
        QVERIFY(prompt->height() >= prompt->heightForWidth(prompt->width()));
        const QImage picture = dialog.grab().toImage();
        QVERIFY(!picture.isNull());
        const QString folder = qEnvironmentVariable("MP_PICTURE_DIR");
        if (!folder.isEmpty())
            QVERIFY(picture.save(folder + QStringLiteral("/exitdialog.png")));
    }

    // Left unanswered past its minute, the question stays open with the
    // choices as they were, and the answer given later counts.
    void anUnansweredDialogKeepsAsking()
    {
        ExitSettings record = settingsOf("DP");
        ExitDialog dialog(record, nullptr);
        QTimer *timer = dialog.timeoutTimer();
        // The timer already runs after construction, before the dialog is shown or executed.
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 60000);
        QCOMPARE(timer->timerType(), Qt::CoarseTimer);
        // The minute made short; the dialog runs modally as the quit runs it.
        timer->start(50);
        bool shownAfterTimeout = false;
        // Queued before exec, which blocks until the dialog is answered. At 400 ms the 50 ms timer
        // has long fired, so the lambda sees the dialog after its timeout, and then unchecks Data
        // and clicks OK, leaving "P".
        QTimer::singleShot(400, &dialog, [&] {
            shownAfterTimeout = !timer->isActive() && dialog.isVisible();
            dialog.checkBox(0)->click();
            dialogButton(dialog, QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(shownAfterTimeout);
        QCOMPARE(record, settingsOf("P"));
    }
};

MP_TEST_MAIN(tst_ExitDialog)
#include "tst_exitdialog.moc"
