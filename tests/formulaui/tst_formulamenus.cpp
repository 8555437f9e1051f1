/*
 * Triggers the entries of a FormulaEntry window's menus and checks the text, cursor and modified
 * flags that follow. The tests share one window and one editor, fetched in initTestCase(), and
 * init() puts slot 1 and both flags in a known state before a row runs. Entries of the library
 * menu come from the application's macro list, so a test sets the library text there and then
 * reads the menu. Where a command opens a dialog, a DataDialogRunner hook that plays the user has
 * to be installed before the command is called.
 */
#include "FormulaUiTestSupport.h"

#include "shell/FileSettings.h"
#include "formula/CalcEqnList.h"
#include "shell/LibraryDialog.h"
#include "support/MPTestMain.h"

#include <QAction>
#include <QMenu>

namespace {

// Compares the whole action text exactly, so an ampersand must be given as the action stores it,
// doubled. The first match wins, and nullptr means that the menu has no such entry.
QAction *menuItem(FormulaEntry *entry, int menu, const QString &text)
{
    for (QAction *action : entry->getMenus().at(menu)->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Marks disabled entries in the text itself, so that one list comparison covers the names, their
// order and their enabled state.
QStringList menuTexts(FormulaEntry *entry, int menu)
{
    QStringList texts;
    for (const QAction *action : entry->getMenus().at(menu)->actions())
        texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
    return texts;
}

// The values index getMenus(), so their order has to stay that of the window's menus: Operators is
// 0 and Library is 5.
enum Menus { Operators, Functions, Statistics, CurveFits, Special, Library };

} // namespace

class tst_FormulaMenus : public QObject
{
    Q_OBJECT
private:
    // Both pointers are borrowed: they are set once in initTestCase() and not deleted here.
    FormulaEntry *entry = nullptr;
    editor_area *editor = nullptr;

private slots:
    void initTestCase()
    {
        entry = formulaWindow();
        editor = editorOf(entry);
    }

    // Runs before every data row as well as before every plain test. The flags are cleared last,
    // so whatever the two calls above do to them cannot leak into a test.
    void init()
    {
        entry->setFormulaText(1, QString());
        entry->selectFButton(1);
        MPApplication::instance()->setMacroFileModified(false);
        entry->setWindowChanged(false);
    }

    void insertions_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selectionStart"); // -1: the cursor at the end
        QTest::addColumn<int>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        // "x = " has 4 characters and "sqrt(" adds 5, so 9 lies between the parentheses.
        QTest::newRow("sqrt: inside the parentheses") << "x = " << -1 << int(Functions) << "sqrt" << "x = sqrt()" << 9;
        QTest::newRow("pi: after the constant") << "x = " << -1 << int(Functions) << "pi" << "x = pi" << 6;
        // Here the cursor goes behind the closing parenthesis: 4 + 7 = 11.
        QTest::newRow("index: after the call") << "x = " << -1 << int(Functions) << "index" << "x = index()" << 11;
        QTest::newRow("ran: after the call") << "x = " << -1 << int(Functions) << "ran" << "x = ran()" << 9;
        QTest::newRow("[]: inside the brackets") << "c1" << -1 << int(Operators) << "[]" << "c1[]" << 3;
        // A menu shows "&&" as one ampersand, so the action's text needs four to show two. The
        // editor gets two, which puts the cursor at 2 + 2 = 4.
        QTest::newRow("&&: shown doubled, inserted once") << "a " << -1 << int(Operators) << "&&&&" << "a &&" << 4;
        QTest::newRow("an operator: after it") << "a" << -1 << int(Operators) << "<=" << "a<=" << 3;
        // "abc" fills positions 4 to 7. "mean()" takes its place, the cursor stops at 4 + 5 = 9
        // and " + 1" stays behind it.
        QTest::newRow("a selection is replaced") << "x = abc + 1" << 4 << int(Statistics) << "mean"
                                                 << "x = mean() + 1" << 9;
        QTest::newRow("curve fit") << "" << -1 << int(CurveFits) << "spline" << "spline()" << 7;
        QTest::newRow("special") << "" << -1 << int(Special) << "execute" << "execute()" << 8;
    }

    void insertions()
    {
        QFETCH(QString, before);
        QFETCH(int, selectionStart);
        QFETCH(int, menu);
        QFETCH(QString, item);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        editor->setText(before, false);
        if (selectionStart >= 0) {
            // textCursor() returns a copy. The first setPosition() sets the anchor, the second
            // moves the position away from it, and nothing shows in the editor until
            // setTextCursor() hands the copy back.
            QTextCursor selection = editor->getEditor()->textCursor();
            selection.setPosition(selectionStart);
            selection.setPosition(selectionStart + 3, QTextCursor::KeepAnchor); // "abc"
            editor->getEditor()->setTextCursor(selection);
        } else {
            editor->setCursorPosition(before.size(), false, true);
        }
        QAction *action = menuItem(entry, menu, item);
        QVERIFY(action);
        action->trigger();
        QCOMPARE(editor->getText(), after);
        QCOMPARE(editor->getCursorPosition(), cursor);
        // A selection left behind would be overwritten by the next typed character.
        QVERIFY(!editor->getEditor()->textCursor().hasSelection());
    }

    void anInsertionIsOneUndoableEdit()
    {
        // The flags are cleared after the text is set, so the checks below can only see what the
        // menu entry did.
        editor->setText(QStringLiteral("x = abc"), true);
        entry->setWindowChanged(false);
        MPApplication::instance()->setMacroFileModified(false);
        // With everything selected, the insertion both removes "x = abc" and adds "sqrt()". A
        // single undo() has to take back both halves.
        editor->selectAll();
        menuItem(entry, Functions, QStringLiteral("sqrt"))->trigger();
        QCOMPARE(editor->getText(), QStringLiteral("sqrt()"));
        QVERIFY(entry->isWindowChanged());
        QVERIFY(MPApplication::instance()->fileSettings().macroFileModified);
        // Not stored until the slot is left.
        QCOMPARE(entry->getFormulaString(1), QString());
        editor->undo();
        QCOMPARE(editor->getText(), QStringLiteral("x = abc"));
    }

    void theLibraryMenuListsTheMacros_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QStringList>("entries");
        // The library defines b before a, yet the menu lists a first. An entry shows the bare
        // name, without the parameter list of b(x).
        QTest::newRow("sorted by name") << "b(x) = x;\na = 1;" << QStringList({"a", "b"});
        // A library with text but no definition must give the same disabled placeholder as an
        // empty one.
        QTest::newRow("no macros") << "; only a comment" << QStringList({"Empty Menu (disabled)"});
        QTest::newRow("empty text") << "" << QStringList({"Empty Menu (disabled)"});
    }

    void theLibraryMenuListsTheMacros()
    {
        QFETCH(QString, library);
        QFETCH(QStringList, entries);
        MPApplication::instance()->getMacroList()->setEqnLibrary(library);
        QCOMPARE(menuTexts(entry, Library), entries);
        // Just the first row has a macro to insert. "y = " is 4 long and "a(" adds 2, so the
        // cursor lands at 6, inside the parentheses, although a takes no argument.
        if (entries.first() == QLatin1String("a")) {
            editor->setText(QStringLiteral("y = "), false);
            editor->setCursorPosition(4, false, true);
            menuItem(entry, Library, QStringLiteral("a"))->trigger();
            QCOMPARE(editor->getText(), QStringLiteral("y = a()"));
            QCOMPARE(editor->getCursorPosition(), 6);
        }
    }

    void macrosLibraryCommandRebuildsTheMenu()
    {
        FormulaHooks hooks;
        MPApplication *app = MPApplication::instance();
        // Starts from an empty library, so that the entries found later can come only from the
        // dialog.
        app->getMacroList()->setEqnLibrary(QString());
        QCOMPARE(menuTexts(entry, Library), QStringList({"Empty Menu (disabled)"}));
        QString title;
        // QVERIFY in here returns from the lambda, not from the test. The title would then stay
        // empty and fail the comparison after the command.
        DataDialogRunner::setHook([&](QDialog &dialog) {
            auto *library = qobject_cast<LibraryDialog *>(&dialog);
            QVERIFY(library);
            title = dialog.windowTitle();
            library->getEditArea()->setText(QStringLiteral("twice(x) = 2 * x;\r\nhalf(x) = x / 2;"), false);
            library->accept();
        });
        app->setMacroFileModified(false);
        app->Macros_ShowLibrary();
        QCOMPARE(title, QStringLiteral("Edit Library"));
        // The text went in with "\r\n" and has to be stored with "\n" alone.
        QCOMPARE(app->getMacroList()->getEqnLibrary(), QStringLiteral("twice(x) = 2 * x;\nhalf(x) = x / 2;"));
        QVERIFY(app->fileSettings().macroFileModified);
        QCOMPARE(menuTexts(entry, Library), QStringList({"half", "twice"}));
        menuItem(entry, Library, QStringLiteral("twice"))->trigger();
        QCOMPARE(editor->getText(), QStringLiteral("twice()"));
    }

    void cancelledLibraryChangesNothing()
    {
        FormulaHooks hooks;
        MPApplication *app = MPApplication::instance();
        app->getMacroList()->setEqnLibrary(QStringLiteral("a = 1;"));
        app->setMacroFileModified(false);
        // Changes the text before rejecting, so that there is an edit to throw away. The cast
        // relies on Macros_ShowLibrary() opening a LibraryDialog, which the test above checks.
        DataDialogRunner::setHook([](QDialog &dialog) {
            static_cast<LibraryDialog &>(dialog).getEditArea()->setText(QStringLiteral("b = 2;"), false);
            dialog.reject();
        });
        app->Macros_ShowLibrary();
        QCOMPARE(app->getMacroList()->getEqnLibrary(), QStringLiteral("a = 1;"));
        QVERIFY(!app->fileSettings().macroFileModified);
        QCOMPARE(menuTexts(entry, Library), QStringList({"a"}));
    }
};

MP_TEST_MAIN(tst_FormulaMenus)
#include "tst_formulamenus.moc"
