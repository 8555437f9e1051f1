/*
 * Runs formula texts, notes and single formulas against a real data window and compares the
 * resulting columns, the messages and the calculator's state. init() gives every test row a fresh
 * window, cleared calculator memory and an empty macro library; cleanup() closes the window. Most
 * tests go through runBuffer(), which names the window by its id, and then read the cells back
 * with columnText(). The run functions return true on failure, so a successful run is checked with
 * a negation. The calculator, the macro list and the script hooks belong to the application and
 * are shared by all tests, so what a test changes there has to be put back.
 */
#include "RunnerTestSupport.h"

#include "formula/CalcCommands.h"
#include "formula/FormulaRunners.h"
#include "formula/FormulaScriptHooks.h"
#include "support/FaultCatcher.h"
#include "support/MPTestMain.h"

#include "docfiles/DocumentServices.h"

#include <QTemporaryDir>
#include <QUndoStack>

namespace {

// The window every formula table runs on: c0 and c1 hold four rows.
const QStringList sampleColumns = {QStringLiteral("1 2 3 4"), QStringLiteral("0 0.5 -1 2")};

// The quoted piece is inserted as it stands, so callers pass it already escaped and with its
// italic tags.
QString syntaxAt(const QString &quoted)
{
    return QStringLiteral("<qt>Syntax error at: %1</qt>").arg(quoted);
}

// QVERIFY returns from the enclosing function on failure, which is why this helper returns void.
// The local QFile closes when the helper ends, so the text is on disk before a formula reads it.
void writeNote(const QTemporaryDir &folder, const QString &name, const QByteArray &text)
{
    QFile file(folder.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// QTemporaryDir::path() has no slash at its end, so one is added to make a folder prefix. init()
// does not reset this setting, so a test that reads notes sets its own folder.
void useFolder(const QTemporaryDir &folder)
{
    MPApplication::instance()->fileSettings().scriptRefFolder = folder.path() + QLatin1Char('/');
}

} // namespace

class tst_FormulaRunners : public QObject
{
    Q_OBJECT
private:
    // The calculator holds a pointer to this object from initTestCase() to cleanupTestCase(), so
    // it must stay at the same address in between.
    FakeServices services;
    Calculator *calc = nullptr;
    // Made anew by init() and null again after cleanup(), so no test can reach the window of the
    // one before.
    DataWindow *window = nullptr;

    // Returns true on failure. The level counts the execute lines already taken; the two flags ask
    // for detailed messages and for messages to be shown rather than just a beep.
    bool runBuffer(const QString &text, int level = 0)
    {
        return doRunFormulaBuffer(window->getWindowId(), text, level, true, true);
    }

private slots:
    void initTestCase()
    {
        calc = MPApplication::instance()->getCalculator();
        calc->setRunServices(&services);
    }
    // The calculator outlives this test object, so its pointer to the services is taken back
    // before they are destroyed.
    void cleanupTestCase() { calc->setRunServices(nullptr); }

    void init()
    {
        // Assigning a fresh value resets the recorded views without moving the object the
        // calculator points to.
        services = FakeServices();
        // The trigonometric rows expect radians, for example sin(0.5) = 0.4794255.
        calc->setDegRadMode(false);
        // Memories are shared by all runs; the execute tests, for one, count in memory 7 from
        // zero.
        calc->clearCalcMemory();
        // An empty library keeps the macros of libraryMacrosRun() from rewriting the formulas of
        // later tests.
        MPApplication::instance()->getMacroList()->setEqnLibrary(QString());
        window = makeWindow(sampleColumns);
    }
    // Qt Test calls this after a failed test as well, so a failure does not leave its window open.
    void cleanup()
    {
        closeWindow(window);
        window = nullptr;
    }

    // Each formula writes column 2 (or the column named) from c0 = 1 2 3 4
    // and c1 = 0 0.5 -1 2; the expected texts are worked out by hand.
    void formulasProduceColumns_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("+") << "c2 = c0 + c1" << 2 << "1 2.5 2 6";
        QTest::newRow("-") << "c2 = c0 - c1" << 2 << "1 1.5 4 2";
        QTest::newRow("*") << "c2 = c0 * c1" << 2 << "0 1 -3 8";
        QTest::newRow("/") << "c2 = c0 / 4" << 2 << "0.25 0.5 0.75 1";
        QTest::newRow("%") << "c2 = c0 % 3" << 2 << "1 2 0 1";
        QTest::newRow("^") << "c2 = c0 ^ 2" << 2 << "1 4 9 16";
        QTest::newRow("!") << "c2 = c0!" << 2 << "1 2 6 24";
        QTest::newRow("unary minus") << "c2 = -c0" << 2 << "-1 -2 -3 -4";
        QTest::newRow("unary plus") << "c2 = +c1" << 2 << "0 0.5 -1 2";
        QTest::newRow("^ before *, * before +") << "c2 = 1 + c0 * 2 ^ 2" << 2 << "5 9 13 17";
        // The power binds tighter than the sign: for c0 = 2 the result is -(2 ^ 2) = -4, not 4.
        QTest::newRow("^ before unary minus") << "c2 = -c0 ^ 2" << 2 << "-1 -4 -9 -16";
        QTest::newRow("parentheses") << "c2 = (1 + c0) * 2" << 2 << "4 6 8 10";
        QTest::newRow(">") << "c2 = c0 > 2" << 2 << "0 0 1 1";
        QTest::newRow(">=") << "c2 = c0 >= 2" << 2 << "0 1 1 1";
        QTest::newRow("<") << "c2 = c0 < 2" << 2 << "1 0 0 0";
        QTest::newRow("<=") << "c2 = c0 <= 2" << 2 << "1 1 0 0";
        QTest::newRow("==") << "c2 = c0 == 3" << 2 << "0 0 1 0";
        QTest::newRow("!=") << "c2 = c0 != 3" << 2 << "1 1 0 1";
        // Comparisons bind tighter than &&, so no parentheses are needed: the rows with 2 and 3
        // satisfy both sides.
        QTest::newRow("&&") << "c2 = c0 > 1 && c0 < 4" << 2 << "0 1 1 0";
        QTest::newRow("||") << "c2 = c0 < 2 || c0 > 3" << 2 << "1 0 0 1";
        QTest::newRow("?:") << "c2 = c0 > 2 ? 10 : 20" << 2 << "20 20 10 10";
        QTest::newRow("pi") << "c2 = pi * c0" << 2 << "3.141593 6.283185 9.424778 12.56637";
        QTest::newRow("sqrt") << "c2 = sqrt(c0)" << 2 << "1 1.414214 1.732051 2";
        QTest::newRow("abs") << "c2 = abs(c1)" << 2 << "0 0.5 1 2";
        QTest::newRow("int") << "c2 = int(c0 * 1.5)" << 2 << "1 3 4 6";
        QTest::newRow("fract") << "c2 = fract(c0 * 1.5)" << 2 << "0.5 0 0.5 0";
        QTest::newRow("exp") << "c2 = exp(c1)" << 2 << "1 1.648721 0.3678794 7.389056";
        QTest::newRow("ln") << "c2 = ln(c0)" << 2 << "0 0.6931472 1.098612 1.386294";
        // log is to base 10 and ln is the natural one: log(10) = 1 in the first row.
        QTest::newRow("log") << "c2 = log(c0 * 10)" << 2 << "1 1.30103 1.477121 1.60206";
        QTest::newRow("sin") << "c2 = sin(c1)" << 2 << "0 0.4794255 -0.841471 0.9092974";
        QTest::newRow("cos") << "c2 = cos(c1)" << 2 << "1 0.8775826 0.5403023 -0.4161468";
        QTest::newRow("tan") << "c2 = tan(c1)" << 2 << "0 0.5463025 -1.557408 -2.18504";
        // The last row passes exactly 1, the edge of the domain, and expects half of pi; invcos
        // gives 0 there.
        QTest::newRow("invsin") << "c2 = invsin(c1 / 2)" << 2 << "0 0.2526803 -0.5235988 1.570796";
        QTest::newRow("invcos") << "c2 = invcos(c1 / 2)" << 2 << "1.570796 1.318116 2.094395 0";
        QTest::newRow("invtan") << "c2 = invtan(c1)" << 2 << "0 0.4636476 -0.7853982 1.107149";
        QTest::newRow("erf") << "c2 = erf(c1)" << 2 << "0 0.5204999 -0.8427008 0.9953223";
        QTest::newRow("erfc") << "c2 = erfc(c1)" << 2 << "1 0.4795001 1.842701 0.004677735";
        QTest::newRow("rsum") << "c2 = rsum(c0)" << 2 << "1 3 6 10";
        QTest::newRow("mean of a column") << "c2 = c0 - mean(c0)" << 2 << "-1.5 -0.5 0.5 1.5";
        // Adding 0 * c0 leaves the statistic unchanged while giving the expression a term that is
        // read row by row; the same number is then expected in all four rows.
        QTest::newRow("npts") << "c2 = npts(c0) + 0 * c0" << 2 << "4 4 4 4";
        QTest::newRow("csum") << "c2 = csum(c0) + 0 * c0" << 2 << "10 10 10 10";
        QTest::newRow("cmin cmax") << "c2 = cmax(c1) - cmin(c1) + 0 * c0" << 2 << "3 3 3 3";
        // Sorted, c1 is -1 0 0.5 2; with an even count the two middle values are averaged, (0 +
        // 0.5) / 2 = 0.25.
        QTest::newRow("median") << "c2 = median(c1) + 0 * c0" << 2 << "0.25 0.25 0.25 0.25";
        // The sum of squared deviations from 2.5 is 5 and is divided by n - 1 = 3. std is the root
        // of that, and stderr divides std by the root of 4.
        QTest::newRow("var") << "c2 = var(c0) + 0 * c0" << 2 << "1.666667 1.666667 1.666667 1.666667";
        QTest::newRow("std") << "c2 = std(c0) + 0 * c0" << 2 << "1.290994 1.290994 1.290994 1.290994";
        QTest::newRow("stderr") << "c2 = stderr(c0) + 0 * c0" << 2 << "0.6454972 0.6454972 0.6454972 0.6454972";
        QTest::newRow("rms") << "c2 = rms(c0) + 0 * c0" << 2 << "2.738613 2.738613 2.738613 2.738613";
        // Given a range of columns instead of one column, the statistic runs across each row: the
        // second row is (2 + 0.5) / 2 = 1.25.
        QTest::newRow("row statistic over columns") << "c2 = mean(0 : 1)" << 2 << "0.5 1.25 1 3";
        QTest::newRow("row sum over columns") << "c2 = csum(0 : 1)" << 2 << "1 2.5 2 6";
        // The row range is relative to the current row and the column range is not. The first row
        // has none before it, so the sum there is 1 alone; the next ones are 1 + 2, 2 + 3 and 3 +
        // 4.
        QTest::newRow("block: a moving window of rows")
            << "c2 = csum([-1:0, 0:0]) + 0 * c0" << 2 << "1 3 5 7";
        // An empty row range takes in all rows: c0 adds up to 10 and c1 to 1.5.
        QTest::newRow("block: all rows of two columns") << "c2 = csum([, 0:1]) + 0 * c0" << 2 << "11.5 11.5 11.5 11.5";
        // The row comes first, then the column, both from zero: cell(3, 1) is the 2 at the end of
        // c1.
        QTest::newRow("cell read") << "c2 = cell(3, 1) + c0" << 2 << "3 4 5 6";
        QTest::newRow("cell write") << "cell(1, 0) = 9" << 0 << "1 9 3 4";
        QTest::newRow("mask") << "mask(c0 > 2, c1)" << 1 << "0 0.5 -1M 2M";
        // The mask covers the last two rows of c0, and the second formula leaves their result
        // cells empty instead of computing from the masked values.
        QTest::newRow("masked rows are skipped") << "mask(c0 > 2, c0); c2 = c0 * 2" << 2 << "2 4 _ _";
        // Everything is masked first, then the rows with c0 below 3 are released, which leaves the
        // last two masked.
        QTest::newRow("unmask") << "mask(c0 > 0, c1); unmask(c0 < 3, c1)" << 1 << "0 0.5 -1M 2M";
        QTest::newRow("empty rows are skipped") << "c2 = c0 * 0 + 1; c3 = c2 * 3" << 3 << "3 3 3 3";
        QTest::newRow("memory") << "m5 = 3; c2 = c0 + m5" << 2 << "4 5 6 7";
        QTest::newRow("two formulas") << "c2 = c0; c3 = c2 + 1" << 3 << "2 3 4 5";
        QTest::newRow("empty formulas between separators") << ";; c2 = 1 + c0 ;;" << 2 << "2 3 4 5";
        // Looks the first argument up in c0 and interpolates linearly in c1: 1.5 lies halfway
        // between 1 and 2, so the result is halfway between 0 and 0.5.
        QTest::newRow("table look-up") << "c2 = table(c0 / 2 + 1, c0, c1)" << 2 << "0.25 0.5 -0.25 -1";
    }

    void formulasProduceColumns()
    {
        QFETCH(QString, formula);
        QFETCH(int, column);
        QFETCH(QString, expected);
        MessageCatcher messages;
        QVERIFY(!runBuffer(formula));
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(columnText(window, column, 4), expected);
    }

    // The library's kinds of macro: alias, operator word, function with
    // parameters, and a macro that expands into several formulas.
    void libraryMacrosRun_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("expected");
        // x expands on both sides, so the first formula stores 2 in memory 0 and the second
        // multiplies by it.
        QTest::newRow("alias") << "x = 2; c2 = c0 * x" << 2 << "2 4 6 8";
        QTest::newRow("alias passes its arguments on") << "c2 = root(c0 * 4)" << 2 << "2 2.828427 3.464102 4";
        QTest::newRow("operator word") << "c2 = c0 < 2 OR c0 > 3" << 2 << "1 0 0 1";
        QTest::newRow("parameters") << "c2 = logn(c0, 2)" << 2 << "0 1 1.584963 2";
        // half() receives the whole difference in parentheses, so v / 2 halves all of it:
        // (1.648721 - 0.606531) / 2 = 0.521095 for c1 = 0.5. Bare substitution would halve only
        // the second term.
        QTest::newRow("nested macros") << "c2 = SINH(c1)" << 2 << "0 0.5210953 -1.175201 3.62686";
        // The call expands into "m0 = 0", an addition run over the rows of c0, and a bare m0.
        // Memory 0 then holds 1 + 2 + 3 + 4 = 10 for the formula that follows.
        QTest::newRow("one macro, three formulas") << "sum(c0); c2 = m0 + 0 * c0" << 2 << "10 10 10 10";
    }

    void libraryMacrosRun()
    {
        QFETCH(QString, formula);
        QFETCH(int, column);
        QFETCH(QString, expected);
        // Set here because init() has just emptied the library; the next init() empties it again.
        MPApplication::instance()->getMacroList()->setEqnLibrary(
            QStringLiteral("; formula library\n"
                           "x = m0;\n"
                           "root = sqrt;\n"
                           "OR = ||;\n"
                           "logn(x, n) = (log(x) / log(n));\n"
                           "half(v) = v / 2;\n"
                           "sinh(x) = half(exp(x) - exp(-x));\n"
                           "sum(x) = m0 = 0\\; m0 = m0 + x\\; m0;\n"));
        MessageCatcher messages;
        // x is m0 here, so the first formula stores into memory 0.
        QVERIFY(!runBuffer(formula));
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(columnText(window, column, 4), expected);
    }

    void calculatorMacroRunsOnTheFrontWindow()
    {
        CalcEqnList *list = MPApplication::instance()->getMacroList();
        // The macro list is the application's own, so its content is kept and put back at the end
        // of the test.
        const QVector<CalculatorEqn> saved = list->getEqnList();
        // The program recalls column 0, multiplies by 10 and stores into column 3; macro() finds
        // it by its title.
        list->setEqnList({CalculatorEqn(compile(QStringLiteral("rclv 0\n10\n*\nstov 3")), false,
                                        QStringLiteral("Tenfold"))});
        MessageCatcher messages;
        QVERIFY(!runBuffer(QStringLiteral("macro(\"Tenfold\")")));
        QCOMPARE(columnText(window, 3, 4), QStringLiteral("10 20 30 40"));
        QVERIFY(runBuffer(QStringLiteral("macro(\"Missing\")")));
        QCOMPARE(messages.texts, QStringList({errorText(ErrorStrings::Err92)}));
        list->setEqnList(saved);
    }

    void bareExpressionShowsItsValue_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<double>("value");
        QTest::newRow("sum") << "2 + 3" << 5.0;
        QTest::newRow("column statistic") << "mean(c0)" << 2.5;
        QTest::newRow("number") << "7" << 7.0;
    }

    void bareExpressionShowsItsValue()
    {
        QFETCH(QString, formula);
        QFETCH(double, value);
        // A marker value in memory 0, to show below that displaying a result does not go through
        // this memory at the user's expense.
        calc->setMemory(0, 42);
        MessageCatcher messages;
        QVERIFY(!runBuffer(formula));
        QCOMPARE(services.views, 1);
        QCOMPARE(services.lastTitle, QStringLiteral("Formula:"));
        QCOMPARE(services.lastLabels, QStringList({QStringLiteral("Result = ")}));
        QCOMPARE(services.lastValues, QVector<double>({value}));
        QCOMPARE(calc->getMemory(0), 42.0);
        // The value also stays on top of the calculator's stack, where it can be used further.
        QCOMPARE(calc->getStackValue(0), value);
    }

    // The counterpart of the bare expressions: a formula that stores, names or masks something, or
    // holds nothing, opens no result view.
    void statementsShowNothing_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::newRow("assignment") << "c2 = c0 * 2";
        QTest::newRow("memory") << "m1 = 4";
        QTest::newRow("name") << "name(\"x\", c2)";
        QTest::newRow("mask") << "mask(c0 > 3, c0)";
        QTest::newRow("cell store") << "cell(0, 0) = 1";
        QTest::newRow("empty") << " ";
    }

    void statementsShowNothing()
    {
        QFETCH(QString, formula);
        MessageCatcher messages;
        QVERIFY(!runBuffer(formula));
        QCOMPARE(services.views, 0);
        QVERIFY(messages.texts.isEmpty());
    }

    void nameStatementNamesTheColumn()
    {
        QVERIFY(!runBuffer(QStringLiteral("name(\"Speed\", c2)")));
        QCOMPARE(window->getColumnName(2), QStringLiteral("Speed"));
    }

    void syntaxErrors_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("message");
        // The quote ends at the character where reading failed, set in italics. Here it reaches
        // ten characters further back, so the leading "c1 " is dropped.
        QTest::newRow("ends after an operator") << "c1 = sqrt(c0 +" << syntaxAt("= sqrt(c0 <i>+</i>");
        QTest::newRow("unknown word") << "c1 = foo(c0)" << syntaxAt("c1 = fo<i>o</i>");
        QTest::newRow("column out of range") << "c1000 = 1" << syntaxAt("c100<i>0</i>");
        QTest::newRow("exponent without digits") << "c1 = 3e + c0" << syntaxAt("c1 = 3<i>e</i>");
        QTest::newRow("two points in a number") << "c1 = 1.2.3" << syntaxAt("c1 = 1.2.<i>3</i>");
        // This error yields the general message without a quote, although detailed messages are
        // asked for.
        QTest::newRow("double point") << "c1 = 2..5" << errorText(ErrorStrings::Err86);
        QTest::newRow("markup in the formula is escaped")
            << "c1 = c0 <b> 2" << syntaxAt("c1 = c0 &lt;<i>b</i>");
    }

    void syntaxErrors()
    {
        QFETCH(QString, formula);
        QFETCH(QString, message);
        MessageCatcher messages;
        // Runs one formula directly, with no macro expansion, so the quote shows the text as
        // typed. The last flag leaves the calculator's own program alone.
        QVERIFY(doRunFormula(window, formula, true, true, false));
        QCOMPARE(messages.texts, QStringList({message}));
    }

    // The buffer runs the expanded text, whose tokens have lost the white
    // space between them, line ends included.
    void bufferQuotesTheExpandedText()
    {
        MessageCatcher messages;
        QVERIFY(runBuffer(QStringLiteral("c1 = 1\nc2 = 2")));
        QCOMPARE(messages.texts, QStringList({syntaxAt("c1 =1c<i>2</i>")}));
        // The text is rejected before anything runs: even the assignment to c1 at its start has no
        // effect.
        QCOMPARE(columnText(window, 1, 4), QStringLiteral("0 0.5 -1 2"));
    }

    void shortMessagesAndBeeps()
    {
        MessageCatcher messages;
        const QString bad = QStringLiteral("c1 = sqrt(c0 +");
        // The first flag off replaces the quote by the general message; the second one off, below,
        // shows no message at all. Both runs still report failure.
        QVERIFY(doRunFormulaBuffer(window->getWindowId(), bad, 0, false, true));
        QCOMPARE(messages.texts, QStringList({errorText(ErrorStrings::Err86)}));
        QVERIFY(doRunFormulaBuffer(window->getWindowId(), bad, 0, true, false));
        QCOMPARE(messages.texts.size(), 1); // only a beep
    }

    // Formulas before the failing one keep their results, since c2 is filled; those after it do
    // not run, since c1 is unchanged.
    void failureStopsTheBuffer()
    {
        MessageCatcher messages;
        QVERIFY(runBuffer(QStringLiteral("c2 = 1 + c0; c3 = ; c1 = 0")));
        QCOMPARE(columnText(window, 2, 4), QStringLiteral("2 3 4 5"));
        QCOMPARE(columnText(window, 1, 4), QStringLiteral("0 0.5 -1 2"));
        QCOMPARE(messages.texts.size(), 1);
    }

    void failingLastFormulaIsAFailure()
    {
        MessageCatcher messages;
        QVERIFY(runBuffer(QStringLiteral("c2 = 1; c3 = c0 +")));
        // Two good formulas come first and the last one reads a column beyond the window's four,
        // so earlier successes must not hide the final failure.
        QVERIFY(runBuffer(QStringLiteral("c2 = 1; c3 = 1; c2 = c99")));
    }

    void runIsOneUndoStep()
    {
        QUndoStack *stack = window->undoStack();
        // Counted relative to the state after set-up, so steps that filling the window may have
        // left on the stack do not matter.
        const int before = stack->count();
        QVERIFY(!runBuffer(QStringLiteral("c2 = c0 * 2")));
        QCOMPARE(stack->count(), before + 1);
        QCOMPARE(stack->text(stack->count() - 1), QStringLiteral("Formula"));
        stack->undo();
        QCOMPARE(columnText(window, 2, 4), QStringLiteral("_ _ _ _"));
        stack->redo();
        QCOMPARE(columnText(window, 2, 4), QStringLiteral("2 4 6 8"));
    }

    void showProgramMakesItTheCalculatorsProgram()
    {
        QVERIFY(!doRunFormula(window, QStringLiteral("c2 = c0 * 2"), true, true, true));
        // c0 * 2 begins by recalling a column, so the first step tells this program apart. The
        // constant formula below recalls none, and the unchanged step shows that it did not
        // replace the program.
        QCOMPARE(calc->getProgram().getStepCode(0), int(CalcCmd::RclV));
        QVERIFY(!doRunFormula(window, QStringLiteral("c3 = 1"), true, true, false));
        QCOMPARE(calc->getProgram().getStepCode(0), int(CalcCmd::RclV));
    }

    void noWindow()
    {
        MessageCatcher messages;
        // A null window is a failure reported by the return value alone, without a message.
        QVERIFY(doRunFormula(nullptr, QStringLiteral("c1 = 1"), true, true, false));
        QVERIFY(messages.texts.isEmpty());
        // An empty buffer runs nothing and is no failure.
        QVERIFY(!doRunFormulaBuffer(window->getWindowId(), QString(), 0, true, true));
    }

    void parseOnly_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("failed");
        QTest::newRow("statistic without a window") << "mean(c0)" << false;
        QTest::newRow("macro call") << "macro(\"Smooth\")" << false;
        QTest::newRow("assignment") << "c2 = c0 * 2" << false;
        QTest::newRow("syntax error") << "c2 = * 2" << true;
    }

    // doParseFormula() follows the same convention, true for failure. Column 2 staying empty
    // matters for the valid assignment, which would have filled it had it run.
    void parseOnly()
    {
        QFETCH(QString, formula);
        QFETCH(bool, failed);
        MessageCatcher messages;
        QCOMPARE(doParseFormula(formula, true, true), failed);
        // Nothing ran.
        QCOMPARE(columnText(window, 2, 4), QStringLiteral("_ _ _ _"));
    }

    void sections_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("empty") << "" << QStringList();
        // Four separators give empty or blank pieces as well, and just the two with content
        // remain, without their outer spaces.
        QTest::newRow("trimmed, empty pieces dropped") << " a = 1 ;; b ; " << QStringList({"a = 1", "b"});
    }

    void sections()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, sections);
        QCOMPARE(getFormulaSections(text, QLatin1Char(';')).toList(), sections);
    }

    void parserErrorMessage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QString>("message");
        // The quote takes the characters at indexes 4 to 24, so position 25 itself is left out,
        // and the line end at index 10 appears as a space.
        QTest::newRow("twenty before, line ends as spaces")
            << "abcdefghij\nklmnopqrstuvwxyz" << 25 << true << syntaxAt("efghij klmnopqrstuvwx");
        QTest::newRow("near the start") << "a<b" << 2 << true << syntaxAt("a&lt;");
        // A negative position means the place is not known, and the message falls back to the
        // general form.
        QTest::newRow("unknown place") << "abc" << -1 << true << errorText(ErrorStrings::Err86);
        QTest::newRow("short form") << "abc" << 2 << false << errorText(ErrorStrings::Err86);
    }

    void parserErrorMessage()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(bool, detailed);
        QFETCH(QString, message);
        MessageCatcher messages;
        showParserErrorMsg(text, position, detailed, true);
        QCOMPARE(messages.texts, QStringList({message}));
        // With messages switched off the list must not grow, so it still holds the one from the
        // call above.
        showParserErrorMsg(text, position, detailed, false);
        QCOMPARE(messages.texts.size(), 1);
    }

    void executeOfAnEmptyNoteRunsNothing()
    {
        QTemporaryDir folder;
        QFile empty(folder.filePath(QStringLiteral("empty.txt")));
        // Opening for writing creates the file. It has to exist, because a missing note would
        // bring up the file dialog.
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        MPApplication::instance()->fileSettings().scriptRefFolder = folder.path() + QLatin1Char('/');
        MessageCatcher messages;
        // execute is accepted with and without parentheses, and an empty note counts as success,
        // so c2 is still computed.
        QVERIFY(!runBuffer(QStringLiteral("execute(\"empty.txt\"); execute \"empty.txt\"; c2 = c0")));
        QCOMPARE(columnText(window, 2, 4), QStringLiteral("1 2 3 4"));
        QVERIFY(messages.texts.isEmpty());
    }

    // Every execute line taken raises the level; lines above level 4 are skipped.
    void executeLevels_data()
    {
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("count");
        const QString six = QStringLiteral("execute(\"count.txt\");").repeated(6);
        // The level rises with each line taken, not just with nesting: the lines run at levels 0
        // to 4, and the sixth meets level 5 and is skipped.
        QTest::newRow("six at level 0 run five") << six << 0 << 5.0;
        QTest::newRow("six at level 3 run two") << six << 3 << 2.0;
        // The outer line is taken at level 3, so the note runs at level 4 and its own execute line
        // still counts once. Starting at 4, the inner line would meet level 5.
        QTest::newRow("nested note at level 3") << "execute(\"nest.txt\")" << 3 << 1.0;
        QTest::newRow("nested note at level 4") << "execute(\"nest.txt\")" << 4 << 0.0;
    }

    void executeLevels()
    {
        QFETCH(QString, buffer);
        QFETCH(int, level);
        QFETCH(double, count);
        QTemporaryDir folder;
        // One note ends its line with a carriage return and line feed, the other with a line feed
        // alone; both have to be read.
        writeNote(folder, QStringLiteral("count.txt"), "m7 = m7 + 1\r\n");
        writeNote(folder, QStringLiteral("nest.txt"), "execute(\"count.txt\")\n");
        useFolder(folder);
        MessageCatcher messages;
        // Skipped lines are no failure, so the run succeeds even when nothing was counted.
        QVERIFY(!runBuffer(buffer, level));
        QCOMPARE(calc->getMemory(7), count);
        QVERIFY(messages.texts.isEmpty());
    }

    void missingNoteIsChosenByTheUser()
    {
        QTemporaryDir folder;
        writeNote(folder, QStringLiteral("chosen.txt"), "c3 = c0 * 3\n");
        useFolder(folder);
        int asked = 0;
        // The hook answers in place of the file dialog. It refers to local variables, so it is
        // removed right after the run.
        setOpenFileDialogHook([&](MP::FileGroups, const QString &) {
            ++asked;
            return folder.filePath(QStringLiteral("chosen.txt"));
        });
        QVERIFY(!runBuffer(QStringLiteral("execute(\"gone.txt\")")));
        setOpenFileDialogHook(nullptr);
        QCOMPARE(asked, 1);
        QCOMPARE(columnText(window, 3, 4), QStringLiteral("3 6 9 12"));
    }

    void failingNoteEndsTheBuffer()
    {
        QTemporaryDir folder;
        writeNote(folder, QStringLiteral("bad.txt"), "c3 = c0 *\n");
        useFolder(folder);
        MessageCatcher messages;
        // The failure inside the note becomes the failure of the outer buffer: c2 is not computed,
        // and the error is reported once, not again by the caller.
        QVERIFY(runBuffer(QStringLiteral("execute(\"bad.txt\"); c2 = c0")));
        QCOMPARE(columnText(window, 2, 4), QStringLiteral("_ _ _ _"));
        QCOMPARE(messages.texts.size(), 1);
    }

    void noteLinesEndAtTheSeparator()
    {
        MessageCatcher messages;
        // In a note each line holds one formula and the rest after a separator is ignored, so c3
        // stays empty. In a buffer the same separator would start another formula.
        QVERIFY(!doRunFormulaNote(QStringLiteral("c2 = c0 ; c3 = c0\nc1 = c0 * 0"), 0, true, true));
        QCOMPARE(columnText(window, 2, 4), QStringLiteral("1 2 3 4"));
        QCOMPARE(columnText(window, 3, 4), QStringLiteral("_ _ _ _"));
        QCOMPARE(columnText(window, 1, 4), QStringLiteral("0 0 0 0"));
    }

    void executeBeyondTheLevelLimitIsIgnored()
    {
        MessageCatcher messages;
        // At level 5 no execute line is taken; the file is never looked for.
        QVERIFY(!runBuffer(QStringLiteral("execute(\"no such file\"); c2 = c0"), 5));
        QCOMPARE(columnText(window, 2, 4), QStringLiteral("1 2 3 4"));
        QVERIFY(messages.texts.isEmpty());
    }

    // Without the hooks the start-up installs, notes and execute() lines run
    // nothing: they fail and report the missing hook.
    void withoutScriptHooksNothingRuns()
    {
        // A copy of the installed hooks, because formulaScriptHooks() returns a reference and the
        // next line overwrites what it refers to.
        const FormulaScriptHooks installed = formulaScriptHooks();
        formulaScriptHooks() = FormulaScriptHooks();
        FaultCatcher faults;
        MessageCatcher messages;
        int asked = 0;
        setOpenFileDialogHook([&](MP::FileGroups, const QString &) {
            ++asked;
            return QString();
        });
        // The results are kept and checked later: a failing QVERIFY would leave the function at
        // once, before the hooks are put back for the other tests.
        const bool noteFailed = doRunFormulaNote(QStringLiteral("c2 = c0"), 0, true, true);
        const bool bufferFailed = runBuffer(QStringLiteral("execute(\"gone.txt\"); c3 = c0"));
        setOpenFileDialogHook(nullptr);
        formulaScriptHooks() = installed;
        QVERIFY(noteFailed);
        QVERIFY(bufferFailed);
        // The run fails before any file is looked for, so the missing note does not bring up the
        // dialog.
        QCOMPARE(asked, 0);
        QCOMPARE(columnText(window, 2, 4), QStringLiteral("_ _ _ _"));
        QCOMPARE(columnText(window, 3, 4), QStringLiteral("_ _ _ _"));
        // One fault for the note and one for the execute line; the c3 formula after that line does
        // not run.
        QCOMPARE(faults.faults.size(), 2);
    }
};

MP_TEST_MAIN(tst_FormulaRunners)
#include "tst_formularunners.moc"
