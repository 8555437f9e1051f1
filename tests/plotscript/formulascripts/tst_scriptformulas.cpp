#include "ScriptTestSupport.h"

#include "shell/FileSettings.h"
#include "core/Accessors.h"
#include "plotscript/FormulaScript.h"
#include "support/MPTestMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The value of a cell, or NaN when the cell is empty.
double cell(const DataWindow *window, int row, int column)
{
    const DataColumnPtr data = window->getColumn(column);
    return data->isFilled(row) ? data->getDataValue(row) : qQNaN();
}

QString errorText(ErrorStrings::ErrorStringId id)
{
    return MPApplication::instance()->getErrorString(id);
}
} // namespace

// Formula lines and formula sections of scripts, run by the formula runner
// on the front data window.
class tst_ScriptFormulas : public QObject, protected ScriptTestFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(setUpScriptCase()); }
    void init() { setUpScriptTest(); }
    void cleanup() { checkNoFaults(); }
    void cleanupTestCase() { tearDownScriptCase(); }

    // Each row: a script and the values it leaves in row 4 of columns 0 to 2
    // of a fresh 10 x 100 window (NaN: empty).
    void formulas_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QVector<double>>("values");
        const double empty = qQNaN();
        QTest::newRow("lines without headers") << "c0 = 1\nc1 = 2\n" << false << QVector<double>{1, 2, empty};
        QTest::newRow("CR before LF") << "c0 = 1\r\nc1 = 2\r\n" << false << QVector<double>{1, 2, empty};
        QTest::newRow("empty lines between") << "\n\nc0 = 1\n\n\nc1 = c0 + 1\n\n" << false
                                             << QVector<double>{1, 2, empty};
        QTest::newRow("two formulas on one line") << "c0 = 1; c1 = 2" << false << QVector<double>{1, 2, empty};
        QTest::newRow("formula section") << "#FORMULA\nc0 = 3\nc1 = c0 * 2\n#END" << false
                                         << QVector<double>{3, 6, empty};
        QTest::newRow("free lines, then a section")
            << "c0 = 1\n#FORMULA\nc1 = c0 + 10\n#END\nc2 = c1 + 100" << false << QVector<double>{1, 11, 111};
        QTest::newRow("a formula line in lower-case header form is a formula")
            << "#formula\nc0 = 1\n#END" << true << QVector<double>{empty, empty, empty};
        QTest::newRow("end drops the pending lines") << "c0 = 1\n#END\nc1 = 2" << true
                                                     << QVector<double>{empty, empty, empty};
        QTest::newRow("a failing formula stops before the next section")
            << "c0 = 1\nc1 = (\n#FORMULA\nc2 = 3\n#END" << true << QVector<double>{1, empty, empty};
        QTest::newRow("a failing formula section stops the script")
            << "#FORMULA\nc0 = (\n#END\nc1 = 2" << true << QVector<double>{empty, empty, empty};
        QTest::newRow("a section without end never runs") << "#FORMULA\nc0 = 1\n" << true
                                                          << QVector<double>{empty, empty, empty};
    }

    void formulas()
    {
        QFETCH(QString, script);
        QFETCH(bool, failed);
        QFETCH(QVector<double>, values);
        DataWindow *window = newDataWindow();
        QCOMPARE(runFormulaScript(script, 0, true, false), failed);
        for (int column = 0; column < values.size(); ++column) {
            const double got = cell(window, 4, column);
            QVERIFY2(qIsNaN(values.at(column)) ? qIsNaN(got) : got == values.at(column),
                     qPrintable(QStringLiteral("column %1: %2").arg(column).arg(got)));
        }
    }

    // The formula lines left at the end are the script's last section: when
    // they fail, so does the script, and the user has been told why.
    void failingLastFormulaFailsTheScript()
    {
        DataWindow *window = newDataWindow();
        QVERIFY(runFormulaScript(QStringLiteral("c0 = 1\nc1 = sqrt(c0 +\n"), 0, true, true));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(errorText(ErrorStrings::Err85).section(QLatin1Char('%'), 0, 0)),
                 qPrintable(messages.first()));
        QVERIFY(qIsNaN(cell(window, 0, 1)));
    }

    void formulasNeedADataWindow()
    {
        QVERIFY(runFormulaScript(QStringLiteral("c0 = 1"), 0, true, true));
        QVERIFY(runFormulaScript(QStringLiteral("#FORMULA\nc0 = 1\n#END"), 0, true, true));
        QVERIFY(messages.isEmpty());
    }

    // The formula runs first, then the window it ran on is closed, and the
    // next formula runs on the window behind it.
    void formulaThenClose()
    {
        DataWindow *back = newDataWindow();
        QPointer<DataWindow> front = newDataWindow();
        QVERIFY(!runFormulaScript(QStringLiteral("c0 = 5\n#CLOSE\nc1 = 7\n"), 0, true, true));
        flushDeletes();
        QVERIFY(front.isNull());
        QVERIFY(qIsNaN(cell(back, 0, 0)));
        QCOMPARE(cell(back, 0, 1), 7.0);
        QVERIFY(messages.isEmpty());
    }

    // A selection limits the rows and columns that the formulas that follow
    // work on: column numbers count from the selection's first column.
    void selectionThenFormula()
    {
        DataWindow *window = newDataWindow();
        QVERIFY(!runFormulaScript(QStringLiteral("#SELECTION\n2 3 1 2\n#END\nc0 = 9"), 0, true, true));
        QCOMPARE(cell(window, 2, 1), 9.0);
        QCOMPARE(cell(window, 3, 1), 9.0);
        QVERIFY(qIsNaN(cell(window, 1, 1)));
        QVERIFY(qIsNaN(cell(window, 4, 1)));
        QVERIFY(qIsNaN(cell(window, 2, 0)));
    }

    // Script text quoted in a syntax-error message is shown as written, not
    // taken for markup.
    void syntaxErrorQuotesTheBodyAsWritten()
    {
        newDataWindow();
        QVERIFY(runFormulaScript(QStringLiteral("#OPEN\nfile <b>\n#END"), 0, true, true));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().endsWith(QLatin1String("open file <")), qPrintable(messages.first()));
    }

    // A note that executes itself runs five levels deep at most: each level
    // adds one to the cell, and the sixth execute line is ignored.
    void executeNestingIsLimited_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("count");
        QTest::newRow("from the formula entry") << 0 << 5.0;
        QTest::newRow("already three deep") << 3 << 2.0;
        QTest::newRow("at the last level") << 5 << 0.0;
    }

    void executeNestingIsLimited()
    {
        QFETCH(int, level);
        QFETCH(double, count);
        QFile note(QDir(folder.path()).filePath(QStringLiteral("again.txt")));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write("c0 = c0 + 1\r\nexecute(\"again.txt\")\r\n");
        note.close();
        DataWindow *window = newDataWindow();
        QVERIFY(!runFormulaScript(QStringLiteral("c0 = 0\nexecute(\"again.txt\")\n"), level, true, true));
        QCOMPARE(cell(window, 0, 0), count);
        QVERIFY(dialogFolders.isEmpty());
        QVERIFY(messages.isEmpty());
    }

    // An executed note may hold sections too; a relative name resolves against
    // the folder that an earlier section set.
    void executedNoteWithSections()
    {
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("notes")));
        QFile note(QDir(folder.path()).filePath(QStringLiteral("notes/sel.txt")));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write("#SELECTION\n1 2 0 0\n#END\nc0 = 4\n");
        note.close();
        DataWindow *window = newDataWindow();
        const QString script = QStringLiteral("#SET_DIRECTORY\ndirectory \"notes\"\n#END\nexecute(\"sel.txt\")");
        QVERIFY(!runFormulaScript(script, 0, true, true));
        QCOMPARE(window->getSelectionRange(), DataTableCellRange(1, 0, 2, 0));
        QCOMPARE(cell(window, 1, 0), 4.0);
        QCOMPARE(cell(window, 2, 0), 4.0);
        QVERIFY(qIsNaN(cell(window, 3, 0)));
    }
};

MP_TEST_MAIN(tst_ScriptFormulas)
#include "tst_scriptformulas.moc"
