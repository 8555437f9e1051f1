// The File menu: the Recent Files submenu, program texts in and out, and the
// note-file reading they rely on.
#include "shell/MessageCatcher.h"
#include "CommandTestSupport.h"
#include "docfiles/DocumentServices.h"
#include "shell/FileSettings.h"
#include "formula/Calculator.h"
#include "support/MPTestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>

#include <cerrno>
#include <cstring>

namespace {
// Expected messages are looked up in the program's own string tables, so a change of wording there
// does not break the comparisons here.
QString errorText(ErrorStrings::ErrorStringId id)
{
    return app()->getErrorString(id);
}

// Opening with WriteOnly cuts an existing file to nothing, so writing a name twice leaves only the
// later bytes. Empty input still creates the file and returns true, because the 0 bytes written
// equal the size asked for; a short write returns false.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Answers the program's file dialogs with prepared paths, empty for Cancel.
struct DialogAnswers {
    // Used up from the front, one path per dialog. A test that triggers a command twice must queue
    // two paths, or the second dialog is cancelled.
    QStringList paths;
    // Filled before the answer is chosen, so a cancelled dialog is counted too.
    QList<MPApplication::FileDialogKind> kinds;
    DialogAnswers()
    {
        // The hook is global and holds a pointer to this object, so it must not outlast it; the
        // destructor clears it.
        MPApplication::setFileDialogHook([this](MPApplication::FileDialogKind kind, const QString &, const QString &,
                                                const QString &) {
            kinds.append(kind);
            return paths.isEmpty() ? QString() : paths.takeFirst();
        });
    }
    ~DialogAnswers() { MPApplication::setFileDialogHook(nullptr); }
    // A copy would clear the hook in its own destructor while the first object still expected to
    // answer, and the hook would go on filling only the first.
    DialogAnswers(const DialogAnswers &) = delete;
    DialogAnswers &operator=(const DialogAnswers &) = delete;
};

// Separators become "|", so one list comparison covers the texts, their order and the grouping.
QStringList entryTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}
} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot it is named after, and the helpers stay outside the slots so that they are
// not run as tests.
class tst_FileCommands : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and removed with the test object. Files stay from one test to the next,
    // so a test must not count on a name being free unless no other test writes it.
    QTemporaryDir folder;

    // Stops the whole run on failure: QVERIFY returns without a value and so cannot be used in a
    // function that returns a string.
    QString makeFile(const QString &name, const QByteArray &bytes = "x")
    {
        const QString path = folder.filePath(name);
        if (!writeBytes(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The signal is sent by hand, so the menu's handlers run without a menu appearing on the
    // screen. Submenu texts are read only after this call.
    void openFileMenu()
    {
        emit app()->getMenu(FileMenuId)->aboutToShow();
    }

    // Events are processed after the signal, so work the handlers posted is done before the test
    // makes its next check.
    void closeFileMenu()
    {
        emit app()->getMenu(FileMenuId)->aboutToHide();
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip every test in the class, since none can write its
        // files.
        QVERIFY(folder.isValid());
    }

    // Runs before each test and before each row of a data-driven one. The application object is
    // shared, so a list, program or limit left by one test would otherwise reach the next.
    void init()
    {
        app()->getRecentFiles().list.clear();
        app()->getCalculator()->clearProgram();
        // 0 selects the default limit, not a limit of no bytes: with it set here, the last test
        // still reads at least 64 MB.
        MPApplication::setNoteFileByteLimit(0);
    }

    // ---- Recent Files

    void emptyListShowsOneDisabledEntry()
    {
        openFileMenu();
        const QMenu *recent = app()->getMenu(RecentFilesMenuId);
        QCOMPARE(entryTexts(recent), QStringList{QStringLiteral("No Recent Files")});
        QVERIFY(!recent->actions().first()->isEnabled());
        closeFileMenu();
    }

    void entriesThenSeparatorThenClearHistory()
    {
        // Newest first, as the list keeps them.
        for (const char *name : {"first.qda", "second.qpc", "third.txt"})
            app()->getRecentFiles().addToList(NamePathPair(makeFile(QString::fromLatin1(name))));
        openFileMenu();
        // Full paths were added, but the entries show only file names, and the later tests find
        // their entries by these names.
        const QStringList expected = {QStringLiteral("third.txt"), QStringLiteral("second.qpc"),
                                      QStringLiteral("first.qda"), QStringLiteral("|"),
                                      QStringLiteral("Clear History")};
        QCOMPARE(entryTexts(app()->getMenu(RecentFilesMenuId)), expected);
        closeFileMenu();
    }

    void deletedRecentFileReportsBadFilePath()
    {
        const QString kept = makeFile(QStringLiteral("kept.qda"));
        const QString gone = makeFile(QStringLiteral("gone.qda"));
        app()->getRecentFiles().addToList(NamePathPair(kept));
        app()->getRecentFiles().addToList(NamePathPair(gone));
        // Removed only once it is in the list and before the menu opens, so the entry leads to a
        // path that no longer exists.
        QVERIFY(QFile::remove(gone));
        MessageCatcher messages;
        openFileMenu();
        QAction *entry = menuEntry(RecentFilesMenuId, QStringLiteral("gone.qda"));
        QVERIFY(entry);
        entry->trigger();
        closeFileMenu();
        // Comparing whole lists also proves that there was exactly one message, and that it gives
        // the full path rather than the name shown in the menu.
        QCOMPARE(messages.texts, QStringList{QStringLiteral("Bad File Path: %1").arg(gone)});
        // The entry stays, in its place.
        QCOMPARE(app()->getRecentFiles().list.size(), 2);
        // The missing file was added last and so stands first; dropping it or moving it down would
        // put kept.qda here.
        QCOMPARE(app()->getRecentFiles().list.first().getFileName(), gone);
    }

    void existingRecentFileGoesToTheDocumentReader()
    {
        const QString path = makeFile(QStringLiteral("present.qda"));
        app()->getRecentFiles().addToList(NamePathPair(path));
        MessageCatcher messages;
        openFileMenu();
        menuEntry(RecentFilesMenuId, QStringLiteral("present.qda"))->trigger();
        closeFileMenu();
        // The file is no data file: the reader reports it by name, not as a bad path.
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(!messages.texts.first().startsWith(QStringLiteral("Bad File Path")));
        QVERIFY(messages.texts.first().contains(QStringLiteral("present.qda")));
    }

    void clearHistoryEmptiesTheList()
    {
        app()->getRecentFiles().addToList(NamePathPair(makeFile(QStringLiteral("one.qda"))));
        openFileMenu();
        menuEntry(RecentFilesMenuId, QStringLiteral("Clear History"))->trigger();
        closeFileMenu();
        QVERIFY(app()->getRecentFiles().list.isEmpty());
        // Opened again because the submenu is checked as well as the list: old entries could still
        // be showing after the list was emptied.
        openFileMenu();
        QCOMPARE(entryTexts(app()->getMenu(RecentFilesMenuId)), QStringList{QStringLiteral("No Recent Files")});
        closeFileMenu();
    }

    // With one file in the list, 0 is the only valid index. The rows test its two neighbours: -1,
    // and 1, which equals the count.
    void recentIndexOutsideTheListOpensNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("below") << -1;
        QTest::newRow("count") << 1;
    }

    void recentIndexOutsideTheListOpensNothing()
    {
        QFETCH(int, index);
        app()->getRecentFiles().addToList(NamePathPair(makeFile(QStringLiteral("only.qda"))));
        MessageCatcher messages;
        app()->File_OpenRecentFile(index);
        // Silence proves that nothing was opened: the file holds the single byte x, which the
        // document reader would have reported.
        QVERIFY(messages.texts.isEmpty());
    }

    // Checked after a full opening and closing, so it covers the state the menu leaves behind and
    // not just the state at the start.
    void closeVariantsAreBothVisibleWhileTheMenuIsClosed()
    {
        openFileMenu();
        closeFileMenu();
        QVERIFY(app()->getMenuItemAction(MenuActionIds::FileClose)->isVisible());
        QVERIFY(app()->getMenuItemAction(MenuActionIds::FileCloseNoSave)->isVisible());
    }

    // ---- Program text

    void importReplacesTheProgram()
    {
        const QString path = makeFile(QStringLiteral("program.txt"), "pi\r\nsto 5\r\n");
        DialogAnswers dialogs;
        dialogs.paths = QStringList{path};
        MessageCatcher messages;
        QVERIFY(chooseCommand(ImportMenuId, MenuActionIds::ImportProgramText));
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(dialogs.kinds, QList<MPApplication::FileDialogKind>{MPApplication::FileDialogKind::Open});
        // Both sides are program texts generated from parsed programs, so the file's CR LF line
        // ends and its last line end do not matter, only the commands.
        QCOMPARE(app()->getCalculator()->generateProgramText(), Calculator::generateProgramText([] {
                     CProgramData expected;
                     QString error;
                     Calculator::parseProgram(QStringLiteral("pi\nsto 5"), error, expected);
                     return expected;
                 }()));
        // The folder of the chosen file is where the next dialog starts.
        QCOMPARE(app()->fileSettings().openFolder, folder.path());
    }

    void importFailuresLeaveTheProgram_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("byteLimit");
        QTest::addColumn<QString>("message");
        QTest::newRow("syntax error") << QByteArray("pi\nsto\n") << qint64(0) << errorText(ErrorStrings::Err81);
        // The message contains the file name, so the test has to write its bytes under bad.txt.
        QTest::newRow("empty file") << QByteArray() << qint64(0)
                                    << errorText(ErrorStrings::Err18).arg(QStringLiteral("bad.txt"));
        // Larger than memory is allowed to hold: refused before anything is read.
        QTest::newRow("too large") << QByteArray("pi\nsto 5\n") << qint64(4) << errorText(ErrorStrings::Err4);
    }

    void importFailuresLeaveTheProgram()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, byteLimit);
        QFETCH(QString, message);
        Calculator *calc = app()->getCalculator();
        CProgramData original;
        QString error;
        // parseProgram returns true on an error, hence the negation. This program shares no line
        // with the rows' texts, so even a partly imported "pi" would show in the final comparison.
        QVERIFY(!Calculator::parseProgram(QStringLiteral("1\nsto 2"), error, original));
        calc->setProgram(original);
        const QString before = calc->generateProgramText();
        MPApplication::setNoteFileByteLimit(byteLimit);
        DialogAnswers dialogs;
        dialogs.paths = QStringList{makeFile(QStringLiteral("bad.txt"), bytes)};
        MessageCatcher messages;
        app()->getMenuItemAction(MenuActionIds::ImportProgramText)->trigger();
        QCOMPARE(messages.texts.size(), 1);
        // Only the start is compared, since the message may go on with details after the usual
        // text.
        QVERIFY2(messages.texts.first().startsWith(message), qPrintable(messages.texts.first()));
        QCOMPARE(calc->generateProgramText(), before);
    }

    void cancelledImportChangesNothing()
    {
        DialogAnswers dialogs;
        MessageCatcher messages;
        const QString before = app()->getCalculator()->generateProgramText();
        app()->getMenuItemAction(MenuActionIds::ImportProgramText)->trigger();
        // Shows that the dialog really was asked, so the missing message comes from cancelling and
        // not from a command that never ran.
        QCOMPARE(dialogs.kinds.size(), 1);
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(app()->getCalculator()->generateProgramText(), before);
    }

    void exportWritesTheProgramText()
    {
        CProgramData program;
        QString error;
        QVERIFY(!Calculator::parseProgram(QStringLiteral("pi\nsto 5"), error, program));
        app()->getCalculator()->setProgram(program);
        const QString target = folder.filePath(QStringLiteral("out/exported.txt"));
        // A subfolder makes the saveFolder check below meaningful, as it differs from the folder
        // the import tests use.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("out")));
        DialogAnswers dialogs;
        dialogs.paths = QStringList{target};
        MessageCatcher messages;
        app()->getMenuItemAction(MenuActionIds::ExportProgramText)->trigger();
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(dialogs.kinds, QList<MPApplication::FileDialogKind>{MPApplication::FileDialogKind::Save});
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), app()->getCalculator()->generateProgramText());
        QCOMPARE(app()->fileSettings().saveFolder, QFileInfo(target).absolutePath());
    }

    // Export > Program Text and Export > Macros save as every document does:
    // a name the file dialog takes saves (however long), a save that fails
    // says why after the usual text and leaves the library changed.
    void exportSavesOrSaysWhy_data()
    {
        // Stored as int because a column's type must be known to Qt's meta-type system; the test
        // casts it back to trigger the command.
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cause");
        // 246 + 4 gives 250 bytes, within the 255 that common file systems allow for a name; 252 +
        // 4 below gives 256, one too many.
        const QString longName = QString(246, QLatin1Char('p')) + QStringLiteral(".txt");
        const QString tooLong = QString(252, QLatin1Char('q')) + QStringLiteral(".txt");
        const QString missing = QStringLiteral("missing/folder/x.txt");
        // The system's own wording, which can depend on the locale, so it is fetched and decoded
        // rather than written out.
        const QString noFolder = QString::fromLocal8Bit(std::strerror(ENOENT));
        const QString nameTooLong = app()->getMiscString(MiscStrings::Misc1203);
        QTest::newRow("program text, 250 bytes") << int(MenuActionIds::ExportProgramText) << longName << QString();
        QTest::newRow("program text, no folder") << int(MenuActionIds::ExportProgramText) << missing << noFolder;
        QTest::newRow("program text, too long") << int(MenuActionIds::ExportProgramText) << tooLong << nameTooLong;
        QTest::newRow("macros, 250 bytes") << int(MenuActionIds::ExportMacros) << longName << QString();
        QTest::newRow("macros, no folder") << int(MenuActionIds::ExportMacros) << missing << noFolder;
        QTest::newRow("macros, too long") << int(MenuActionIds::ExportMacros) << tooLong << nameTooLong;
    }

    void exportSavesOrSaysWhy()
    {
        QFETCH(int, command);
        QFETCH(QString, name);
        QFETCH(QString, cause);
        // A new folder for each row, so the listings below can be compared exactly.
        QTemporaryDir dir;
        const QString target = dir.filePath(name);
        DialogAnswers dialogs;
        dialogs.paths = QStringList{target, target};
        // Both dialog hooks give the same target, so the loop works whichever one a command asks.
        setSaveFileDialogHook([&](const QString &, const QString &, QString &) { return target; });
        // Set beforehand so that the outcome shows: a successful macro export clears it and a
        // failed one leaves it.
        app()->setMacroFileModified(true);
        const FileSettings saved = app()->fileSettings();
        MessageCatcher messages;
        // Twice: the second save replaces what the first wrote.
        for (int time = 0; time < 2; ++time)
            app()->getMenuItemAction(MenuActionIds::IdList(command))->trigger();
        // Cleared before the checks, because a failing one returns at once and the hook refers to
        // this function's local variables.
        setSaveFileDialogHook(nullptr);
        const bool macros = command == MenuActionIds::ExportMacros;
        if (cause.isEmpty()) {
            QCOMPARE(messages.texts, QStringList());
            // Hidden files are listed too, so a leftover working file would fail the test.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
            QVERIFY(QFileInfo(target).size() > 0);
            QVERIFY(!macros || !app()->fileSettings().macroFileModified);
        } else {
            const QString text = errorText(ErrorStrings::Err19).arg(QFileInfo(target).fileName());
            // Passing both arguments in one call fills the places in a single pass, so a percent
            // sign in the first text is not taken for a place.
            const QString expected = app()->getMiscString(MiscStrings::Misc1204).arg(text, cause);
            QCOMPARE(messages.texts, QStringList({expected, expected}));
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList());
            QVERIFY(!macros || app()->fileSettings().macroFileModified);
        }
        app()->fileSettings() = saved;
        // The settings were copied while the flag was set, so restoring them sets it again.
        app()->setMacroFileModified(false);
    }

    // ---- Reading note texts

    void readNoteText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("maxChars");
        QTest::addColumn<QString>("text");
        // CR LF counts as one line end and a lone CR as another, so three different endings give
        // three LFs.
        QTest::newRow("line ends become LF") << QByteArray("a\r\nb\rc\n") << qint64(100) << QStringLiteral("a\nb\nc\n");
        // Cutting six characters to four still counts as Read, not as a failure.
        QTest::newRow("at most maxChars") << QByteArray("abcdef") << qint64(4) << QStringLiteral("abcd");
        QTest::newRow("UTF-8 text") << QByteArray("\xc2\xb5m") << qint64(100) << QStringLiteral(u"\u00b5m");
        // The length is given because the text contains zero bytes; without it the array would end
        // after the two-byte mark.
        QTest::newRow("UTF-16 with byte-order mark")
            << QByteArray("\xfe\xff\x00h\x00i", 6) << qint64(100) << QStringLiteral("hi");
    }

    void readNoteText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, maxChars);
        QFETCH(QString, text);
        QString read = QStringLiteral("old");
        QCOMPARE(MPApplication::readNoteText(makeFile(QStringLiteral("note.txt"), bytes), read, maxChars),
                 MPApplication::NoteReadResult::Read);
        QCOMPARE(read, text);
    }

    void readNoteTextFailuresKeepTheText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("byteLimit");
        QTest::addColumn<int>("result");
        // An empty name tells the test to write no file and to use absent.txt, which no test here
        // creates.
        QTest::newRow("missing file") << QString() << QByteArray() << qint64(0)
                                      << int(MPApplication::NoteReadResult::Unreadable);
        QTest::newRow("empty file") << QStringLiteral("empty.txt") << QByteArray() << qint64(0)
                                    << int(MPApplication::NoteReadResult::Unreadable);
        QTest::newRow("one byte over the limit") << QStringLiteral("big.txt") << QByteArray(11, 'a') << qint64(10)
                                                 << int(MPApplication::NoteReadResult::TooLarge);
    }

    void readNoteTextFailuresKeepTheText()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, byteLimit);
        QFETCH(int, result);
        const QString path = name.isEmpty() ? folder.filePath(QStringLiteral("absent.txt")) : makeFile(name, bytes);
        MPApplication::setNoteFileByteLimit(byteLimit);
        QString text = QStringLiteral("old");
        QCOMPARE(int(MPApplication::readNoteText(path, text, 100)), result);
        QCOMPARE(text, QStringLiteral("old"));
    }

    // Together with the 11-byte row above, this fixes the limit as inclusive: 10 bytes pass a
    // limit of 10 and 11 do not.
    void fileAtTheLimitIsRead()
    {
        MPApplication::setNoteFileByteLimit(10);
        QString text;
        QCOMPARE(MPApplication::readNoteText(makeFile(QStringLiteral("ten.txt"), QByteArray(10, 'a')), text, 100),
                 MPApplication::NoteReadResult::Read);
        QCOMPARE(text, QString(10, QLatin1Char('a')));
    }

    void defaultLimitHoldsAProgramTextAndStaysBelowTheRequestedCap()
    {
        // The limit is well above any program text and below the 900,000,000
        // characters asked for, whose text alone would take 1.8 GB.
        QVERIFY(MPApplication::getNoteFileByteLimit() >= qint64(64) * 1024 * 1024);
        QVERIFY(MPApplication::getNoteFileByteLimit() < qint64(900000000));
    }
};

MP_TEST_MAIN(tst_FileCommands)
#include "tst_filecommands.moc"
