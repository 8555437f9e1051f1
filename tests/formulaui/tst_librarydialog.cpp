/*
 * Checks LibraryDialog as an editor working on a string that belongs to its caller: accepting
 * writes the edited text into that string, and cancelling leaves it alone. Several tests build the
 * dialog on a local string, press real buttons or keys and then compare the string. The note test
 * instead goes through the application's command and answers the dialog from a hook, and the last
 * test follows the help command to the URL it opens. Files and pictures go to one temporary folder
 * shared by the tests.
 */
#include "FormulaUiTestSupport.h"

#include "shell/FileSettings.h"
#include "shell/MessageCatcher.h"
#include "shell/LibraryDialog.h"
#include "support/MPTestMain.h"

#include <QDialogButtonBox>
#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Finds the button by its standard role, so the label and its translation do not matter.
QPushButton *okButton(QDialog &dialog)
{
    return dialog.findChild<QDialogButtonBox *>(QStringLiteral("OkCancelBox"))->button(QDialogButtonBox::Ok);
}

QPushButton *cancelButton(QDialog &dialog)
{
    return dialog.findChild<QDialogButtonBox *>(QStringLiteral("OkCancelBox"))->button(QDialogButtonBox::Cancel);
}

// Records the URLs the program hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
    // The handler is registered for the whole process and is called by name, so "open" must remain
    // a slot that takes one QUrl.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Gives file URLs back to the desktop once the catcher goes out of scope.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
public slots:
    void open(const QUrl &url) { urls << url; }
};

// Opening with WriteOnly empties an existing file, so rows can reuse a name. The bytes go out
// untranslated, which keeps "\r\n" as it is, and the file is closed on return, ready to be read. A
// failed check leaves this helper but not the test that called it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

} // namespace

class tst_LibraryDialog : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        keepPicturesWhenAsked(folder);
    }

    void okWritesTheTextBackWithPlainLineEnds()
    {
        // One line end of each kind. "\r\n" has to become a single "\n", not two.
        QString text = QStringLiteral("a = 1;\r\nb = 2;\rc = 3;");
        LibraryDialog dialog(text, QString(), nullptr);
        dialog.show();
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(text, QStringLiteral("a = 1;\nb = 2;\nc = 3;"));
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("keypad Enter accepts") << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                              << int(QDialog::Accepted) << "xy";
        // -1 stands for a dialog that is still open. It differs from both Rejected (0) and
        // Accepted (1).
        QTest::newRow("Return breaks the line") << int(Qt::Key_Return) << int(Qt::NoModifier) << -1 << "xy";
        QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << int(Qt::NoModifier) << int(QDialog::Rejected)
                                        << "xy";
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, result);
        QFETCH(QString, text);
        QString caller = QStringLiteral("xy");
        LibraryDialog dialog(caller, QString(), nullptr);
        // A new dialog already has the result 0, the same as Rejected. Without this line, a key
        // that does nothing would look like a cancel.
        dialog.setResult(-1);
        dialog.show();
        simple_editor *editor = dialog.getEditArea()->getEditor();
        // Puts the break of the Return row behind "xy"; the check below expects "xy\n".
        editor->moveCursor(QTextCursor::End);
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(dialog.result(), result);
        QCOMPARE(caller, text);
        // Return changes the edit area alone: the caller's string is still "xy", as it is written
        // on accepting.
        if (result == -1) {
            QCOMPARE(dialog.getEditArea()->getText(), QStringLiteral("xy\n"));
            QVERIFY(dialog.isVisible());
        }
    }

    void cancelAfterOpeningAFileKeepsTheString()
    {
        FormulaHooks hooks;
        const QString path = folder.filePath(QStringLiteral("library.txt"));
        writeFile(path, "from the file\r\n");
        // The choice has to be in place before Ctrl+O asks for a file.
        chooseFileInDialogs(path);
        QString caller = QStringLiteral("kept");
        LibraryDialog dialog(caller, QString(), nullptr);
        dialog.show();
        // The file's text replaces "kept" in the edit area, with its "\r\n" turned into "\n".
        // Cancelling then has a real change to discard.
        QTest::keyClick(dialog.getEditArea()->getEditor(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialog.getEditArea()->getText(), QStringLiteral("from the file\n"));
        QTest::mouseClick(cancelButton(dialog), Qt::LeftButton);
        QCOMPARE(caller, QStringLiteral("kept"));
    }

    void unfitFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("byteLimit");
        // 64 bytes against a limit of 32, so the size alone is the reason to refuse.
        QTest::newRow("larger than the bound") << QByteArray(64, 'a') << qint64(32);
        // The length is passed because the data has zero bytes: measured as a C string it would
        // end after 4 of its 8 bytes.
        QTest::newRow("not text") << QByteArray("PK\x03\x04\x00\x00\x01\x02", 8) << qint64(0);
    }

    void unfitFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, byteLimit);
        FormulaHooks hooks;
        MessageCatcher messages;
        // The limit is static and belongs to the application, not to the dialog, so it is set
        // before the file is opened.
        MPApplication::setNoteFileByteLimit(byteLimit);
        const QString path = folder.filePath(QStringLiteral("unfit.bin"));
        writeFile(path, bytes);
        chooseFileInDialogs(path);
        QString caller = QStringLiteral("kept");
        LibraryDialog dialog(caller, QString(), nullptr);
        dialog.show();
        QTest::keyClick(dialog.getEditArea()->getEditor(), Qt::Key_O, Qt::ControlModifier);
        // A refusal gives exactly one message and leaves the edit area as it was.
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(dialog.getEditArea()->getText(), QStringLiteral("kept"));
    }

    void titles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none given") << "" << "Edit Library";
        QTest::newRow("given") << "Edit Script Titles" << "Edit Script Titles";
    }

    void titles()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QString text;
        // The title is complete after construction, so the dialog need not be shown.
        LibraryDialog dialog(text, title, nullptr);
        QCOMPARE(dialog.windowTitle(), shown);
    }

    // Three dialogs follow one another, and the size has to outlive them. The first accepts at 610
    // x 505. The second opens with that size, is changed to 400 x 300 and cancelled. The third
    // must open at 610 x 505 again. The size is read before any show(), so restoring it is the
    // constructor's work.
    void geometryOfOkIsRestored()
    {
        QString text;
        {
            LibraryDialog dialog(text, QString(), nullptr);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            grabToFile(&dialog, folder.path(), QStringLiteral("library-dialog"));
            dialog.resize(610, 505);
            dialog.accept();
        }
        {
            LibraryDialog dialog(text, QString(), nullptr);
            QCOMPARE(dialog.size(), QSize(610, 505));
            dialog.resize(400, 300);
            dialog.reject(); // a cancelled dialog keeps the saved one
        }
        LibraryDialog dialog(text, QString(), nullptr);
        QCOMPARE(dialog.size(), QSize(610, 505));
    }

    void editTextStoresTheApplicationsNote_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void editTextStoresTheApplicationsNote()
    {
        QFETCH(bool, accepted);
        FormulaHooks hooks;
        MPApplication *app = MPApplication::instance();
        // getNoteText() returns a reference, so this assignment changes the application's own
        // note.
        app->getNoteText() = QStringLiteral("old note");
        QString title;
        DataDialogRunner::setHook([&](QDialog &dialog) {
            title = dialog.windowTitle();
            static_cast<LibraryDialog &>(dialog).getEditArea()->setText(QStringLiteral("new note"), false);
            if (accepted)
                dialog.accept();
            else
                dialog.reject();
        });
        app->Edit_EditNote();
        QCOMPARE(title, QStringLiteral("Edit Text"));
        QCOMPARE(app->getNoteText(), accepted ? QStringLiteral("new note") : QStringLiteral("old note"));
    }

    void helpOpensOnlyAnInstalledPage()
    {
        MPApplication *app = MPApplication::instance();
        FileSettings &settings = app->fileSettings();
        // The settings belong to the application and outlive the test, so the folder is put back
        // at the end.
        const QString savedFolder = settings.helpFolder;
        UrlCatcher urls;
        MessageCatcher messages;
        // This folder does not exist yet. The first call therefore finds no page, opens no URL and
        // gives one message that names the file.
        settings.helpFolder = folder.filePath(QStringLiteral("help"));
        app->Help_FormulaEntry();
        QCOMPARE(urls.urls.size(), 0);
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().contains(QStringLiteral("idh_formulasyntax.htm")));

        // mkpath() creates both missing levels, "help" and "wkfentry" in it.
        QVERIFY(QDir().mkpath(settings.helpFolder + QStringLiteral("/wkfentry")));
        const QString page = settings.helpFolder + QStringLiteral("/wkfentry/idh_formulasyntax.htm");
        writeFile(page, "<html></html>");
        // The second request comes from the button in the formula window instead of the
        // application's command, and must lead to the same page.
        QTest::mouseClick(button(formulaWindow(), "helpButton"), Qt::LeftButton);
        QCOMPARE(urls.urls, QList<QUrl>({QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath())}));
        // Still the one message from the first call: opening an installed page reports nothing.
        QCOMPARE(messages.texts.size(), 1);
        settings.helpFolder = savedFolder;
    }

private:
    static QPushButton *button(QWidget *window, const char *name)
    {
        return window->findChild<QPushButton *>(QLatin1String(name));
    }
};

MP_TEST_MAIN(tst_LibraryDialog)
#include "tst_librarydialog.moc"
