/*
 * Checks the error, menu and misc string tables through the application's lookup functions. Chosen
 * entries are compared with texts written here, and then each table is compared line by line with
 * its list file, whose escapes are undone first. The last test follows error texts into message
 * boxes by way of a hook. Table numbers travel through the test data as plain ints, and lookUp
 * turns them back into the matching call.
 */
#include "core/Accessors.h"
#include "support/MPTestMain.h"

#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>

class tst_StringTables : public QObject
{
    Q_OBJECT

private:
    enum Table { Error, Menu, Misc };

    // Casts the id without a range check, so tests can ask for ids that have no entry, including
    // negative ones. A table other than Error or Menu is read as Misc.
    static QString lookUp(int table, int id)
    {
        MPApplication *app = MPApplication::instance();
        switch (table) {
        case Error:
            return app->getErrorString(static_cast<ErrorStrings::ErrorStringId>(id));
        case Menu:
            return app->getMenuString(static_cast<MenuStrings::MenuStringId>(id));
        default:
            return app->getMiscString(static_cast<MiscStrings::MiscStringId>(id));
        }
    }

    // The list form: \n, \t and \\ stand for a line break, a tab and one backslash.
    static QString unescape(const QString &text)
    {
        QString out;
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size()) {
                const QChar next = text.at(i + 1);
                if (next == QLatin1Char('n') || next == QLatin1Char('t') || next == QLatin1Char('\\')) {
                    out += next == QLatin1Char('n') ? QLatin1Char('\n')
                                                    : next == QLatin1Char('t') ? QLatin1Char('\t') : next;
                    // Steps over the escaped character. Without this, the second backslash of \\n
                    // would be read again and start a new escape with the n.
                    ++i;
                    continue;
                }
            }
            out += text.at(i);
        }
        return out;
    }

private slots:
    void texts_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        // These rows hold texts that are easily damaged: trailing blanks, inner quotes, doubled
        // ampersands, odd spellings and literal backslashes. They are expected exactly as written,
        // misspellings included.
        QTest::newRow("error 14 wrong tag") << int(Error) << 14
            << "Sorry, an error occurred while during this read operation. The data may be corrupt.";
        QTest::newRow("error 18 inner quotes and placeholder") << int(Error) << 18
            << "Warning, an error occurred while attempting to read the file: \"%1\"";
        QTest::newRow("error 62 trailing blank") << int(Error) << 62 << "Syntax error in cmd: ";
        QTest::newRow("error 0 keeps its spelling") << int(Error) << 0
            << "Sorry, you cannnot add another column to this window.";
        QTest::newRow("menu 45 undo prefix") << int(Menu) << 45 << "Undo ";
        QTest::newRow("menu 46 redo prefix") << int(Menu) << 46 << "Redo ";
        QTest::newRow("menu 124 one ampersand") << int(Menu) << 124 << "Rulers & Grids...";
        QTest::newRow("menu 126 two ampersands") << int(Menu) << 126 << "Rulers && Grids...";
        QTest::newRow("menu 456 backslash escape") << int(Menu) << 456 << "1 x 10\\u3";
        QTest::newRow("menu 300 apostrophe") << int(Menu) << 300 << "Show Comma's";
        QTest::newRow("misc 11 leading breaks and blanks") << int(Misc) << 11 << "\n\n      Empty Clipboard!";
        QTest::newRow("misc 13 three breaks, two placeholders") << int(Misc) << 13 << "\n\n\n%1 Columns x %2 Rows";
        QTest::newRow("misc 21") << int(Misc) << 21 << "Print Formula";
        QTest::newRow("misc 22") << int(Misc) << 22 << "Print Program";
        QTest::newRow("misc 34 one blank") << int(Misc) << 34 << " ";
        QTest::newRow("misc 35 two blanks") << int(Misc) << 35 << "  ";
        QTest::newRow("misc 65 copies 57") << int(Misc) << 65 << "day";
        QTest::newRow("misc 66 copies 58") << int(Misc) << 66 << "days";
        QTest::newRow("misc 166 dot") << int(Misc) << 166 << ".";
        // The expected text holds a real backslash followed by n, not a line break.
        QTest::newRow("misc 740 rich-text escapes") << int(Misc) << 740 << "R\\u2\\n=";
        QTest::newRow("misc 14 non-ASCII quotes") << int(Misc) << 14 << QString::fromUtf8("Page #%1 - \u201c%2\u201d");
    }

    void texts()
    {
        QFETCH(int, table);
        QFETCH(int, id);
        QFETCH(QString, text);
        QCOMPARE(lookUp(table, id), text);
    }

    void equalTextsStaySeparateEntries_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("errors 87 and 88") << int(Error) << 87 << 88;
        QTest::newRow("errors 117 and 128") << int(Error) << 117 << 128;
        QTest::newRow("menus 39 and 42") << int(Menu) << 39 << 42;
        QTest::newRow("menus 40 and 43") << int(Menu) << 40 << 43;
        QTest::newRow("menu 12 and 375") << int(Menu) << 12 << 375;
        QTest::newRow("menus 305 and 484") << int(Menu) << 305 << 484;
    }

    void equalTextsStaySeparateEntries()
    {
        QFETCH(int, table);
        QFETCH(int, first);
        QFETCH(int, second);
        // Two missing ids would also compare equal, since both give empty text, so the first must
        // have some.
        QVERIFY(!lookUp(table, first).isEmpty());
        QCOMPARE(lookUp(table, first), lookUp(table, second));
    }

    void missingIdsGiveEmptyText_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("id");
        QTest::newRow("error 150") << int(Error) << 150;
        QTest::newRow("error 157") << int(Error) << 157;
        QTest::newRow("menu 520") << int(Menu) << 520;
        QTest::newRow("misc 675") << int(Misc) << 675;
        // An entry listed with empty text and an id with no entry look the same to the caller.
        QTest::newRow("misc 75 listed empty") << int(Misc) << 75;
        QTest::newRow("negative id") << int(Misc) << -1;
    }

    void missingIdsGiveEmptyText()
    {
        QFETCH(int, table);
        QFETCH(int, id);
        QVERIFY(lookUp(table, id).isEmpty());
    }

    // The compiled tables must hold exactly what the committed lists say:
    // catches a list edited without regenerating the tables.
    void tablesMatchTheirLists_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("expectedEntries");
        QTest::newRow("errors") << int(Error) << "error_strings.txt" << 193;
        QTest::newRow("menus") << int(Menu) << "menu_strings.txt" << 520;
        QTest::newRow("misc") << int(Misc) << "misc_strings.txt" << 891;
    }

    void tablesMatchTheirLists()
    {
        QFETCH(int, table);
        QFETCH(QString, file);
        QFETCH(int, expectedEntries);
        QFile list(QStringLiteral(MP_STRING_LISTS_DIR "/") + file);
        QVERIFY2(list.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(list.fileName()));
        // The greedy group runs to the last quote on the line, so quotes inside a text stay part
        // of it: 18: "file: "%1"" captures file: "%1".
        const QRegularExpression line(QStringLiteral("^(\\d+): \"(.*)\"$"));
        int entries = 0;
        int lastId = -1;
        while (!list.atEnd()) {
            // Cuts off the line break. The last line needs one too, or its closing quote would be
            // cut instead and the match would fail.
            const QString raw = QString::fromUtf8(list.readLine()).chopped(1);
            const auto m = line.match(raw);
            QVERIFY2(m.hasMatch(), qPrintable(raw));
            const int id = m.captured(1).toInt();
            // Gaps between ids are allowed, but a repeated or misplaced id fails. Starting from -1
            // lets 0 be the first id.
            QVERIFY2(id > lastId, "ids in ascending order");
            lastId = id;
            QCOMPARE(lookUp(table, id), unescape(m.captured(2)));
            ++entries;
        }
        // The loop only looks up ids that are in the list, so a deleted line would go unnoticed
        // there; the count catches it.
        QCOMPARE(entries, expectedEntries);
    }

    void errorMessageBoxShowsTextWithArgument()
    {
        QString shown;
        QString title;
        // Starts with a value other than the expected NoIcon, so the comparison below passes only
        // if the hook has run.
        QMessageBox::Icon icon = QMessageBox::Warning;
        // Records what each box would show and answers Ok. It holds references to this function's
        // locals, so it must not stay installed after they are gone.
        MPApplication::setMessageBoxHook([&](QMessageBox &box) {
            shown = box.text();
            title = box.windowTitle();
            icon = box.icon();
            return int(QMessageBox::Ok);
        });
        MPApplication::instance()->showErrorMessage1Arg(ErrorStrings::Err18, QStringLiteral("a.qda"));
        // The list text ends in "%1" within quotes, so this ending shows that the argument
        // replaced the placeholder and the quotes were kept.
        QVERIFY(shown.endsWith(QStringLiteral("\"a.qda\"")));
        QVERIFY(title.isEmpty());
        QCOMPARE(icon, QMessageBox::NoIcon);

        ShowErrorMessage(ErrorStrings::Err4);
        QCOMPARE(shown, QStringLiteral("Sorry, not enough memory to fully complete this operation."));
        ShowErrorMessage(static_cast<ErrorStrings::ErrorStringId>(150));
        // The previous call left text in shown, so an empty value means the hook ran again and the
        // missing id produced a box without text.
        QVERIFY(shown.isEmpty());
        MPApplication::setMessageBoxHook(nullptr);
    }
};

MP_TEST_MAIN(tst_StringTables)
#include "tst_stringtables.moc"
