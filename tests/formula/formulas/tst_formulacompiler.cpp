/*
 * Compiles formula texts into step programs, runs some of them on a small in-memory table, and
 * checks the emitted steps, the computed columns and the errors. The lexer and parser are free
 * functions with shared state, so compileFormula first hands them the text, link, program and
 * error position through initFormulaLex, then calls formALG_parse and reads the step count.
 * listing turns the program into text that a table row can state. Tests that need values fill a
 * CalcTestLink, compile against it, and execute the program with runProgram on the fixture's
 * calculator.
 */
#include "../calculator/CalcTestSupport.h"

#include "formula/CProgramData.h"
#include "formula/FormulaCompiler.h"
#include "formula/FormulaLexer.h"
#include "support/MPTestMain.h"

#include <QtTest>

#include <cmath>

namespace {

// The starting values of result and errorPos are ones that no test here expects, so a field that
// the compiler failed to write shows up as a mismatch. Expected results are 0 for success and 1, 2
// or 3 for failures; an error position of -1 means that no place in the text was recorded.
struct Compiled {
    int result = -1;
    int errorPos = -2;
    int length = 0;
    CProgramData program;
};

// The text is taken by value because initFormulaLex wants a pointer to a modifiable QString, and
// the copy stays alive until the parse has ended. The parser takes no arguments: it finds the
// text, program and error position through what initFormulaLex stored, so that call has to come
// before every parse.
Compiled compileFormula(QString text, CalcDataLink *link = nullptr, bool checkOnly = false)
{
    Compiled out;
    initFormulaLex(&text, link, &out.program, &out.errorPos, checkOnly);
    out.result = formALG_parse();
    // Read straight after the parse, since the counter is shared state that the next compilation
    // changes.
    out.length = getCmd_Index();
    return out;
}

// The codes of the emitted steps, a double constant written as "d<value>".
QString listing(const Compiled &compiled)
{
    QStringList out;
    for (int i = 0; i < compiled.length; ++i) {
        const int code = compiled.program.getStepCode(i);
        // A double constant takes two steps, the code and the slot after it, so the index moves on
        // once more. Without that, the second slot would be listed as a step of its own: "1+2"
        // gives "d1 1 d2 2 30" from seven slots.
        if (code == CProgramData::DConstCode) {
            out << QStringLiteral("d%1").arg(compiled.program.getDoubleConstant(i));
            ++i;
        } else {
            out << QString::number(code);
        }
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class tst_FormulaCompiler : public QObject, protected CalcFixture
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function and every data row, so memories or modes set
    // by one formula do not reach the next.
    void init() { resetCalculator(); }

    // Steps: 1 Enter, 2 +, 4 *, 6 STOv, 7 RCLv, 30 STOP, 59 alpha, 127 genf.
    void generatedSteps_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("steps");
        // Enter separates two typed numbers, which would otherwise run together. A recalled column
        // (7) or a closed parenthesis ends the pending number itself, so "c1+2" and "(5) + 3" need
        // no Enter.
        QTest::newRow("enter between typed numbers") << "1+2" << "d1 1 d2 2 30";
        QTest::newRow("no enter after a column") << "c1+2" << "7 d2 2 30";
        QTest::newRow("assignment") << "c2 = c0 * 2" << "7 d2 4 6 30";
        // The parentheses around the target add no step and do not stop it from being assigned:
        // the value comes first and the store (6) follows.
        QTest::newRow("parenthesised column is assigned") << "(c1) = 5" << "d5 6 30";
        QTest::newRow("parentheses clear the pending number") << "(5) + 3" << "d5 d3 2 30";
        QTest::newRow("fit with a column") << "lin(c0, c1)" << "7 70 30";
        QTest::newRow("general fit") << "gen(\"f\", c0, c1)" << "7 59 127 30";
        QTest::newRow("empty") << "" << "30";
        // An omitted range is filled with wide bounds: -1e6 to 1e6 for rows, -1000 to 1000 for
        // columns. The limits always reach the statistic as four numbers, rows before columns.
        QTest::newRow("block statistic, rows omitted") << "mean([, 0:1])" << "d-1e+06 d1e+06 d0 1 d1 116 30";
        // The minus sign is a step of its own (28) after the constant, so -1 is listed as "d1 28".
        // No Enter follows it, because the number is already finished.
        QTest::newRow("block statistic, columns omitted") << "npts([-1:1, ])" << "d1 28 d1 1 d-1000 d1000 115 30";
        QTest::newRow("table") << "table(c0, c1, c2)" << "7 29 29 109 30";
        QTest::newRow("corr") << "corr(c1, c2)" << "29 29 149 30";
        QTest::newRow("mask") << "mask(c0 > 2, c1)" << "7 d2 104 106 30";
        QTest::newRow("unmask") << "unmask(1, (c1))" << "d1 107 30";
        QTest::newRow("name") << "name(\"x\", c1)" << "59 61 30";
        QTest::newRow("script") << "script()" << "102 30";
        QTest::newRow("named script") << "(script((\"s\")))" << "59 101 102 30";
        QTest::newRow("no-argument function") << "index()" << "44 30";
        QTest::newRow("column function") << "diff(c1)" << "133 30";
        // Row and column go on the stack before 125 reads the cell. In a write, the value follows
        // them and 126 ends the sequence, with no separate store step.
        QTest::newRow("read a cell") << "c1 = cell(0, -1)" << "d0 1 d1 28 125 6 30";
        QTest::newRow("write a cell") << "cell(0, 1) = 5" << "d0 1 d1 1 d5 126 30";
        // Memories have their own pair of codes, 33 to recall and 32 to store, in the places where
        // a column would use 7 and 6.
        QTest::newRow("memory") << "m3 = m2 + 1" << "33 d1 2 32 30";
    }
    void generatedSteps()
    {
        QFETCH(QString, formula);
        QFETCH(QString, steps);
        const Compiled compiled = compileFormula(formula);
        QCOMPARE(compiled.result, 0);
        QCOMPARE(listing(compiled), steps);
    }

    void generalFitKeepsItsText()
    {
        // Step 0 recalls c0. Step 1 is the text step, whose operand 0 is an index into
        // getStringValues. Step 2 is the fit, whose operand 1 is the number of the column c1.
        const Compiled compiled = compileFormula(QStringLiteral("gen(\"a*x\", c0, c1)"));
        QCOMPARE(compiled.program.getStepOperand(1), 0.0f);
        QCOMPARE(compiled.program.getStringValues().at(0), QStringLiteral("a*x"));
        QCOMPARE(compiled.program.getStepOperand(2), 1.0f);
    }

    // Each general fit keeps its own text when one is nested in another.
    void nestedGeneralFitsKeepTheirTexts()
    {
        // The inner fit is an argument of the outer one, so it is compiled first and its text "g"
        // gets index 0. The outer text "f" gets index 1, which the second text step (step 3) must
        // carry. If both used the same index, one fit would run with the other's formula.
        const Compiled compiled = compileFormula(QStringLiteral("gen(\"f\", gen(\"g\", c0, c1), c2)"));
        QCOMPARE(compiled.result, 0);
        QCOMPARE(listing(compiled), QStringLiteral("7 59 127 59 127 30"));
        QCOMPARE(compiled.program.getStringValues().at(0), QStringLiteral("g"));
        QCOMPARE(compiled.program.getStringValues().at(1), QStringLiteral("f"));
        QCOMPARE(compiled.program.getStepOperand(3), 1.0f);
    }

    // Formulas run on a five-row window: c0 = 1..5, c1 = 0.5, 1, ..., 2.5.
    void columnsProduced_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVector<double>>("expected");
        using V = QVector<double>;
        QTest::newRow("sum of typed numbers") << "c2 = 1+2" << 2 << V{3, 3, 3, 3, 3};
        // Power binds tighter than the sign, so this is -(2^2) = -4 and not 4.
        QTest::newRow("unary minus under power") << "c2 = -2^2" << 2 << V{-4, -4, -4, -4, -4};
        // Grouped from the left as (2^3)^2 = 64; grouping from the right would give 2^9 = 512.
        QTest::newRow("power is left-associative") << "c2 = 2^3^2" << 2 << V{64, 64, 64, 64, 64};
        // The factorial applies to the finished power, (2^2)! = 24; applied to the exponent first
        // it would give 2^2 = 4.
        QTest::newRow("factorial of the power") << "c2 = 2^2!" << 2 << V{24, 24, 24, 24, 24};
        QTest::newRow("unary minus then product") << "c2 = -2 * c0" << 2 << V{-2, -4, -6, -8, -10};
        QTest::newRow("product before sum") << "c2 = 2 + 3 * c0" << 2 << V{5, 8, 11, 14, 17};
        QTest::newRow("left-associative minus") << "c2 = 10 - c0 - 3" << 2 << V{6, 5, 4, 3, 2};
        QTest::newRow("division") << "c2 = c0 / 2" << 2 << V{0.5, 1, 1.5, 2, 2.5};
        QTest::newRow("modulo") << "c2 = c0 % 3" << 2 << V{1, 2, 0, 1, 2};
        QTest::newRow("conditional") << "c2 = c0 > 2 ? 10 : 20" << 2 << V{20, 20, 10, 10, 10};
        QTest::newRow("and") << "c2 = c0 >= 2 && c0 <= 4 ? 1 : 0" << 2 << V{0, 1, 1, 1, 0};
        QTest::newRow("or") << "c2 = c0 == 1 || c0 != 4 ? 1 : 0" << 2 << V{1, 1, 1, 0, 1};
        // The assignment yields its value and must run before m1 is read, so the result is (c0+1)
        // squared: 2*2 = 4 in the first row.
        QTest::newRow("memory inside") << "c2 = (m1 = c0 + 1) * m1" << 2 << V{4, 9, 16, 25, 36};
        QTest::newRow("function") << "c2 = sqrt(c0 * c0 * 4)" << 2 << V{2, 4, 6, 8, 10};
        QTest::newRow("pi") << "c2 = c0 * pi" << 2
                            << V{M_PI, 2 * M_PI, 3 * M_PI, 4 * M_PI, 5 * M_PI};
        // Averages columns 0 and 1 within each row: (1 + 0.5) / 2 = 0.75 in the first.
        QTest::newRow("row statistic over columns") << "c2 = mean(0:1)" << 2 << V{0.75, 1.5, 2.25, 3, 3.75};
        // Row bounds count from the current row, so this adds column 0 of the row above and of the
        // row itself. The first row has none above and gives 1; the second gives 1 + 2 = 3.
        QTest::newRow("block sum over neighbouring rows") << "c2 = csum([-1:0, 0:0])" << 2 << V{1, 3, 5, 7, 9};
        // A statistic of a whole column is worked out during compilation, so the program holds the
        // constant 3, the mean of 1 to 5. The link must therefore be filled before compileFormula
        // is called.
        QTest::newRow("compile-time mean") << "c2 = mean(c0)" << 2 << V{3, 3, 3, 3, 3};
    }
    void columnsProduced()
    {
        QFETCH(QString, formula);
        QFETCH(int, column);
        QFETCH(QVector<double>, expected);
        // Three columns by five rows: two hold input and the third receives the result.
        CalcTestLink link(3, 5);
        for (int r = 0; r < 5; ++r) {
            link.put(r, 0, r + 1);
            link.put(r, 1, 0.5 * (r + 1));
        }
        const Compiled compiled = compileFormula(formula, &link);
        QCOMPARE(compiled.result, 0);
        // runProgram returns true on failure, hence the negation.
        QVERIFY(!runProgram(*calc, link, compiled.program));
        for (int r = 0; r < expected.size(); ++r)
            QVERIFY2(std::fabs(link.at(r, column) - expected.at(r)) < 1e-12,
                     qPrintable(QStringLiteral("row %1: %2").arg(r).arg(link.at(r, column))));
    }

    void formulaOverTwoColumns()
    {
        CalcTestLink link(3, 4);
        const double c1[] = {0.0, 0.5, -1.0, 2.0};
        for (int r = 0; r < 4; ++r) {
            link.put(r, 0, r);
            link.put(r, 1, c1[r]);
        }
        // The expected values come from std::sin, which takes radians, so the calculator has to be
        // in that mode before the program runs.
        calc->setDegRadMode(false);
        const Compiled compiled = compileFormula(QStringLiteral("c2 = c0*2 + sin(c1)"), &link);
        QCOMPARE(compiled.result, 0);
        QVERIFY(!runProgram(*calc, link, compiled.program));
        for (int r = 0; r < 4; ++r)
            QCOMPARE(link.at(r, 2), r * 2 + std::sin(c1[r]));
    }

    void chainedAssignmentSetsBoth()
    {
        CalcTestLink link(3, 3);
        for (int r = 0; r < 3; ++r)
            link.put(r, 0, r);
        // Assignment groups from the right: c2 takes 3 first, and that value then goes on to c1.
        const Compiled compiled = compileFormula(QStringLiteral("c1 = c2 = 3"), &link);
        QCOMPARE(compiled.result, 0);
        QVERIFY(!runProgram(*calc, link, compiled.program));
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(link.at(r, 1), 3.0);
            QCOMPARE(link.at(r, 2), 3.0);
        }
    }

    // The error position is the cursor just after the offending token.
    void syntaxErrors_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("position");
        QTest::newRow("unknown word") << "a > 1" << 1;
        QTest::newRow("missing right side") << "c1 =" << 4;
        QTest::newRow("bare exponent") << "c1 = 3e" << 7;
        // The malformed number is consumed whole before it is reported: five characters before it
        // and five in it give 10.
        QTest::newRow("two points") << "c1 = 1.2.3 + 1" << 10;
        QTest::newRow("wide character") << QString("c1 = 2 %1 3").arg(QChar(215)) << 8;
        // The text argument is accepted while reading, and the call is refused only once its
        // closing parenthesis, the sixteenth character, has been read.
        QTest::newRow("string fit other than gen") << "lin(\"f\", c0, c1)" << 16;
        QTest::newRow("column out of range") << "c1000 = 1" << 5;
        QTest::newRow("unclosed call") << "c1 = sqrt(c0 +" << 14;
        // A double point fails without recording a place, so the position keeps the -1 set by
        // initFormulaLex. In the next row the bad word "a" is reported first, and its position 1
        // must survive the double point met later.
        QTest::newRow("double point") << "c1 = 1..2" << -1;
        QTest::newRow("double point while skipping") << "a 1..2" << 1;
    }
    void syntaxErrors()
    {
        QFETCH(QString, formula);
        QFETCH(int, position);
        const Compiled compiled = compileFormula(formula);
        QCOMPARE(compiled.result, 1);
        QCOMPARE(compiled.errorPos, position);
    }

    void parserStackLimit()
    {
        // Every open parenthesis waits on the parser's stack for its partner, so 12,000 of them
        // exceed it. This has to end as an ordinary failure with a recorded position, not as a
        // crash.
        const QString text = QString(12000, QLatin1Char('(')) + QStringLiteral("1");
        const Compiled compiled = compileFormula(text);
        QCOMPARE(compiled.result, 1);
        QVERIFY(compiled.errorPos > 0);
    }

    void syntaxMessages_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QString>("quoted");
        // The character just before the position is set in italics, with up to ten characters
        // ahead of it and nothing after it. For position 14 that is the "+" at index 13, with the
        // quotation starting at index 3.
        QTest::newRow("end of an unclosed call") << "c1 = sqrt(c0 +" << 14 << true << "= sqrt(c0 <i>+</i>";
        QTest::newRow("near the start") << "a > 1" << 1 << true << "<i>a</i>";
        // The quoted text is escaped because the message is markup. An unescaped "<" from the
        // formula would be taken for a tag.
        QTest::newRow("text is escaped") << "c1 = <b>" << 6 << true << "c1 = <i>&lt;</i>";
        // Position 4 lies beyond the two characters, so there is nothing to mark and the text is
        // quoted plain.
        QTest::newRow("past the end") << "c1" << 4 << true << "c1";
    }
    void syntaxMessages()
    {
        QFETCH(QString, formula);
        QFETCH(int, position);
        QFETCH(bool, detailed);
        QFETCH(QString, quoted);
        QCOMPARE(formulaSyntaxMessage(formula, position, detailed), errorText(ErrorStrings::Err85).arg(quoted));
    }

    void shortSyntaxMessage()
    {
        // Without a recorded position there is nothing to quote, so the general message is used
        // even when details are asked for. The second call has a position but asks for no details.
        QCOMPARE(formulaSyntaxMessage(QStringLiteral("c1 = 1..2"), -1, true), errorText(ErrorStrings::Err86));
        QCOMPARE(formulaSyntaxMessage(QStringLiteral("c1 ="), 4, false), errorText(ErrorStrings::Err86));
    }

    void nestingDeeperThanTheStackFails()
    {
        // Builds n nested numbers: grouped(3) is "1+(1+(1))". Each outer number waits on the stack
        // until the parenthesis to its right is finished, so n sets the depth needed.
        auto grouped = [](int n) {
            QString text = QStringLiteral("1");
            for (int i = 1; i < n; ++i)
                text = QStringLiteral("1+(%1)").arg(text);
            return text;
        };
        // 24 levels is the deepest nesting that compiles; one more fails with a message and
        // without a text position, because the grammar itself is satisfied.
        QCOMPARE(compileFormula(grouped(24)).result, 0);
        MessageCatcher catcher;
        const Compiled compiled = compileFormula(grouped(25));
        QCOMPARE(compiled.result, 1);
        QCOMPARE(compiled.errorPos, -1);
        QCOMPARE(catcher.texts, QStringList(errorText(ErrorStrings::Err82)));
    }

    void tooLongFormulaFails()
    {
        QString text = QStringLiteral("c0");
        for (int i = 0; i < 1100; ++i)
            text += QStringLiteral("+c0");
        // Installed before compiling so that the message is collected for the comparison.
        MessageCatcher catcher;
        const Compiled compiled = compileFormula(text);
        QCOMPARE(compiled.result, 1);
        QCOMPARE(catcher.texts, QStringList(errorText(ErrorStrings::Err83)));
        // Emission must stop at the limit: the step count stays below the program's capacity even
        // though parsing fails late.
        QVERIFY(compiled.length <= CProgramData::DefaultSteps - 1);
    }

    void compileTimeStatisticUsesTheSelection()
    {
        CalcTestLink link(3, 6);
        for (int r = 0; r < 6; ++r)
            link.put(r, 1, r * 10);
        // Selects rows 2 to 4 from column 1 on. Within a selection c0 means its first column, so
        // the values are 20, 30 and 40 and the constant is 30; all six rows would give 25.
        link.select(2, 1, 4, 2);
        const Compiled compiled = compileFormula(QStringLiteral("mean(c0)"), &link);
        QCOMPARE(compiled.result, 0);
        QCOMPARE(listing(compiled), QStringLiteral("d30 30"));
    }

    void compileTimeStatisticWithoutData()
    {
        // When only checking, missing data is no error: a 0 stands in for the statistic and no
        // message appears.
        QCOMPARE(listing(compileFormula(QStringLiteral("mean(c3)"), nullptr, true)), QStringLiteral("d0 30"));
        MessageCatcher catcher;
        // Outside check mode both a null link and a link of two columns, which has no c3, end with
        // result 3 and one message each.
        QCOMPARE(compileFormula(QStringLiteral("mean(c3)")).result, 3);
        CalcTestLink link(2, 3);
        QCOMPARE(compileFormula(QStringLiteral("mean(c3)"), &link).result, 3);
        QCOMPARE(catcher.texts.size(), 2);
        QCOMPARE(catcher.texts.at(0), errorText(ErrorStrings::Err84));
    }

    void macroCallOfAnUnknownName()
    {
        MessageCatcher catcher;
        const Compiled compiled = compileFormula(QStringLiteral("macro(\"NoSuchMacro\")"));
        QCOMPARE(compiled.result, 2);
        // Compilation stops at the macro step, which has code 0 and operand -1 for the name that
        // was not found. No closing STOP (30) is counted.
        QCOMPARE(compiled.length, 1);
        QCOMPARE(compiled.program.getStepCode(0), 0);
        QCOMPARE(compiled.program.getStepOperand(0), -1.0f);
        QCOMPARE(catcher.texts, QStringList(errorText(ErrorStrings::Err92)));
    }
};

// The generated meta-object code is included below because the Q_OBJECT class is defined in a
// source file; without it the test would not link.
MP_TEST_MAIN(tst_FormulaCompiler)
#include "tst_formulacompiler.moc"
