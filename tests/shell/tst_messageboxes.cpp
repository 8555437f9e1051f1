/*
 * Runs the message functions of MPApplication without a user and checks what each box shows and
 * what each answer returns. A test installs a hook, usually through Answerer or Clicker, and calls
 * a function on app(); the hook receives the prepared QMessageBox, shows it, answers it and hands
 * back the result, which the function turns into a bool or a number. The hook is shared by the
 * whole process, so whoever sets it clears it at the end of its scope, and two such objects must
 * not overlap. A second hook, set through MessageAnswers, is asked earlier and replaces the box
 * altogether.
 */
#include "shell/MessageAnswerHook.h"
#include "support/MPTestMain.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace {
// What one box looked like and how it was answered.
struct Seen {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString informative;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Kept only to compare addresses; the box's parent is not owned here.
    QWidget *parent = nullptr;
};

// Answers each box the way a user would: a key pressed on the open box.
class Answerer
{
public:
    // The hook captures this, so the Answerer has to stay alive and in place as long as the hook
    // is set. Each box overwrites seen, which therefore describes the latest one.
    explicit Answerer(int key)
    {
        MPApplication::setMessageBoxHook([this, key](QMessageBox &box) {
            seen.text = box.text();
            seen.title = box.windowTitle();
            seen.icon = box.icon();
            seen.informative = box.informativeText();
            seen.buttons = box.standardButtons();
            // defaultButton() gives a button object; standardButton() turns it into the enum value
            // the tests compare with.
            seen.defaultButton = box.standardButton(box.defaultButton());
            seen.parent = box.parentWidget();
            // show() returns at once. exec() would wait in its own event loop, and the key press
            // below would not be reached.
            box.show();
            QTest::keyClick(&box, Qt::Key(key));
            // The StandardButton value of the button that the key pressed, as an int, just as
            // exec() would return it.
            return box.result();
        });
    }
    // Runs also when a failed QCOMPARE returns early from the test, so the next test does not meet
    // a hook pointing to a dead object.
    ~Answerer() { MPApplication::setMessageBoxHook(nullptr); }

    Seen seen;
};

// Presses one named button.
class Clicker
{
public:
    // For answers that no key reaches in these tests, such as Discard. The button must be one the
    // box offers, since button() returns null for any other.
    explicit Clicker(QMessageBox::StandardButton button)
    {
        MPApplication::setMessageBoxHook([button](QMessageBox &box) {
            box.show();
            box.button(button)->click();
            return box.result();
        });
    }
    ~Clicker() { MPApplication::setMessageBoxHook(nullptr); }
};

MPApplication *app()
{
    return MPApplication::instance();
}
} // namespace

class tst_MessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void errorsCarryOnlyTheirText()
    {
        Answerer answer(Qt::Key_Return);
        app()->showErrorMessage(ErrorStrings::Err2);
        QCOMPARE(answer.seen.text, QStringLiteral("Sorry, too many data windows."));
        QVERIFY(answer.seen.title.isEmpty());
        QCOMPARE(answer.seen.icon, QMessageBox::NoIcon);
        QVERIFY(answer.seen.informative.isEmpty());
        QCOMPARE(answer.seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(!answer.seen.parent);
    }

    // A string without %1 is shown as it stands and the argument is dropped.
    void errorWithArgument_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("with %1") << int(ErrorStrings::Err96) << "Bad File Path: /tmp/x.qda";
        QTest::newRow("without %1") << int(ErrorStrings::Err3) << "Sorry, too many plot windows.";
    }

    void errorWithArgument()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        Answerer answer(Qt::Key_Return);
        app()->showErrorMessage1Arg(ErrorStrings::ErrorStringId(id), QStringLiteral("/tmp/x.qda"));
        QCOMPARE(answer.seen.text, text);
    }

    void plainTextBoxes()
    {
        // One Answerer serves both boxes; the second check of the text holds only if the second
        // box replaced what the first one left in seen.
        Answerer answer(Qt::Key_Return);
        app()->showErrorMessage(QStringLiteral("Plain error"));
        QCOMPARE(answer.seen.text, QStringLiteral("Plain error"));
        app()->generalInfoMsg(QStringLiteral("Information"));
        QCOMPARE(answer.seen.text, QStringLiteral("Information"));
        QCOMPARE(answer.seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // Return presses the default button, Ok or Yes, and gives true. Escape picks Cancel or No and
    // gives false.
    void questionsAnsweredByKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("okCancel");
        QTest::addColumn<bool>("yesNo");
        QTest::newRow("return takes the default") << int(Qt::Key_Return) << true << true;
        QTest::newRow("escape refuses") << int(Qt::Key_Escape) << false << false;
    }

    void questionsAnsweredByKey()
    {
        QFETCH(int, key);
        QFETCH(bool, okCancel);
        QFETCH(bool, yesNo);
        Answerer answer(key);
        QWidget parent;
        QCOMPARE(app()->showOkCancelMsg(QStringLiteral("Go on?"), &parent), okCancel);
        QCOMPARE(answer.seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(answer.seen.defaultButton, QMessageBox::Ok);
        QCOMPARE(answer.seen.parent, &parent);
        QCOMPARE(app()->showYesNoMsg(QStringLiteral("Sure?"), &parent), yesNo);
        QCOMPARE(answer.seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(answer.seen.defaultButton, QMessageBox::Yes);
    }

    void saveQuestionsAnsweredByKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        // The answers are codes, not button values: 0 for save, 1 for cancel and 2 for discard.
        // Escape must mean cancel here, as discard would lose the changes.
        QTest::newRow("return saves") << int(Qt::Key_Return) << 0;
        QTest::newRow("escape cancels") << int(Qt::Key_Escape) << 1;
    }

    void saveQuestionsAnsweredByKey()
    {
        QFETCH(int, key);
        QFETCH(int, answer);
        Answerer answerer(key);
        // The window name goes into the text of the message. The class message below takes no
        // name, so only its beginning is compared.
        QCOMPARE(app()->showSaveWindowMessage(MiscStrings::Misc153, QStringLiteral("Data 3")), answer);
        QCOMPARE(answerer.seen.text, QStringLiteral("Save changes in \"Data 3\" before closing?"));
        QCOMPARE(answerer.seen.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QCOMPARE(answerer.seen.defaultButton, QMessageBox::Save);
        QCOMPARE(app()->showSaveWindowClassMessage(MiscStrings::Misc154), answer);
        QVERIFY(answerer.seen.text.startsWith(QStringLiteral("Some of the data windows")));
    }

    void saveQuestionsByButton_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("answer");
        QTest::newRow("save") << int(QMessageBox::Save) << 0;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << 1;
        QTest::newRow("discard") << int(QMessageBox::Discard) << 2;
    }

    void saveQuestionsByButton()
    {
        QFETCH(int, button);
        QFETCH(int, answer);
        // The hook stays set for both questions, so each of them has to map the same button to the
        // same code.
        Clicker click{QMessageBox::StandardButton(button)};
        QCOMPARE(app()->showSaveWindowMessage(MiscStrings::Misc153, QStringLiteral("x")), answer);
        QCOMPARE(app()->showSaveWindowClassMessage(MiscStrings::Misc155), answer);
    }

    // An answer hook is asked before any box is made, so the box hook never
    // sees one; it gets the text and buttons and its answer counts as the
    // button chosen.
    void answerHookComesBeforeTheBox()
    {
        int boxes = 0;
        MPApplication::setMessageBoxHook([&boxes](QMessageBox &) {
            ++boxes;
            return int(QMessageBox::Yes);
        });
        QStringList texts;
        QList<QMessageBox::StandardButtons> buttons;
        // Captured by reference below, so assigning to it later changes what the hook replies to
        // the next question.
        int answer = QMessageBox::No;
        MessageAnswers::setHook([&](const QString &text, QMessageBox::StandardButtons offered) {
            texts << text;
            buttons << offered;
            return answer;
        });
        // Both hooks refer to local variables of this test. Declared after them, unhook is
        // destroyed before them and clears the hooks even when a check fails and returns early.
        struct Unhook {
            ~Unhook()
            {
                MessageAnswers::setHook(nullptr);
                MPApplication::setMessageBoxHook(nullptr);
            }
        } unhook;
        // The hook replies No, which reads as false. With Discard as the reply, the save question
        // then returns 2.
        QVERIFY(!app()->showYesNoMsg(QStringLiteral("Sure?")));
        answer = QMessageBox::Discard;
        QCOMPARE(app()->showSaveWindowMessage(MiscStrings::Misc153, QStringLiteral("Data 3")), 2);
        // Errors go through the answer hook as well, offering Ok alone; the Discard still set as
        // the reply does no harm, as nothing is returned.
        app()->showErrorMessage(ErrorStrings::Err2);
        QCOMPARE(texts, QStringList({"Sure?", "Save changes in \"Data 3\" before closing?",
                                     "Sorry, too many data windows."}));
        QCOMPARE(buttons, QList<QMessageBox::StandardButtons>(
                              {QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Ok}));
        QCOMPARE(boxes, 0);
        // Without it the box hook answers again.
        MessageAnswers::setHook(nullptr);
        // The box hook returns Yes, so the same question that gave false above now gives true, and
        // one box is counted.
        QVERIFY(app()->showYesNoMsg(QStringLiteral("Sure?")));
        QCOMPARE(boxes, 1);
    }

    void unknownIdShowsAnEmptyBox()
    {
        Answerer answer(Qt::Key_Return);
        // Seeded so that an empty text proves a box was opened; with no box at all, the seed would
        // remain and the check would fail.
        answer.seen.text = QStringLiteral("unchanged");
        app()->showErrorMessage(ErrorStrings::ErrorStringId(100000));
        QVERIFY(answer.seen.text.isEmpty());
    }
};

MP_TEST_MAIN(tst_MessageBoxes)
#include "tst_messageboxes.moc"
