/*
 * Tests the text side of the calculator: turning lines into commands, whole texts into programs,
 * and programs back into text. A reference list of commands drives the table checks and the round
 * trips, in which text is parsed, written and parsed again until steps, strings and text agree.
 * Small wrappers around the parser supply fresh outputs, so that each test sees only what its own
 * call has set. Further tests cover comments, capacity limits, number formats, display lines and
 * the tokenizer that the parsing rests on.
 */
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "formula/CalcCommands.h"
#include "formula/Calculator.h"
#include "support/MPTestMain.h"

#include <QMessageBox>

#include <cstring>

using namespace CalcCmd;

namespace {

// The command table as the calculator's documentation gives it, one code a
// line: code|keyword|display|operand digits. An empty keyword means none of
// its own (the comparisons and the string constant).
const char *const CommandReference[] = {
    "0||;|0", "1|enter|Enter|0", "2|+| +|0", "3|-| -|0", "4|*| *|0", "5|/| /|0", "6|stov|STOv 000|3",
    "7|rclv|RCLv 000|3", "8|x<>y|x<>y|0", "9|abs|abs|0", "10|x^2|x^2|0", "11|sqrt|sqrt|0", "12|y^x|y^x|0",
    "13|r->p|r->p|0", "14|p->r|p->r|0", "15|log|log|0", "16|ln|ln|0", "17|exp|exp|0", "18|10^x|10^x|0",
    "19|->deg|->deg|0", "20|->rad|->rad|0", "21|cos|cos|0", "22|sin|sin|0", "23|tan|tan|0",
    "24|inv-cos|inv-cos|0", "25|inv-sin|inv-sin|0", "26|inv-tan|inv-tan|0", "27|1/x|1/x|0", "28|+/-|+/-|0",
    "29|const|const|0", "30|stop|STOP|0", "31|pi|pi|0", "32|sto|STO 00|2", "33|rcl|RCL 00|2",
    "34|fix|FIX 0|1", "35|sci|SCI 0|1", "36|lbl|LBL 00|2", "37|gto|GTO 00|2", "38|gtoi|GTOi 00|2",
    "39||x > y|0", "40|x<=y|x <= y|0", "41|dse|DSE 00|2", "42|stoi|STOi 00|2", "43|rcli|RCLi 00|2",
    "44|index|index|0", "45|ran#|ran#|0", "46|xeq|XEQ 00|2", "47|xeqi|XEQi 00|2", "48|rtn|RTN|0",
    "49|cm|CM|0", "50|isg|ISG 00|2", "51||x != y|0", "52||x = y|0", "53|int|int|0", "54|frac|frac|0",
    "55|size|size|0", "56|mod|mod|0", "57|peek|peek 00|2", "58|r/s|R/S|0", "59||alpha|0",
    "60|stoa|STOa 0|1", "61|ncol|Ncol 000|3", "62|rcla|RCLa 0|1", "63|prmt|prmt 0|1", "64|view|view 0|1",
    "65|test|test 0|1", "66||x >= y|0", "67||x < y|0", "68|clrv|CLRv 000|3", "69|clri|CLRi 00|2",
    "70|lin|lin 000|3", "71|poly|poly 000|3", "72|logr|logr 000|3", "73|expr|expr 000|3",
    "74|pow|pow 000|3", "75|wgt|wgt 000|3", "76|up|up|0", "77|down|down|0", "78|add|ADD 00|2",
    "79|sub|SUB 00|2", "80|mul|MUL 00|2", "81|div|DIV 00|2", "82|addi|ADDi 00|2", "83|subi|SUBi 00|2",
    "84|muli|MULi 00|2", "85|divi|DIVi 00|2", "86|spln|spln 000|3", "87|gen|gen 000|3", "88|entry|entry|0",
    "89|exit|exit|0", "90|end|end|0", "91|stor|stor 00|2", "92|rclr|rclr 00|2", "93|mv|Mv 000|3",
    "94|umv|UMv 000|3", "95|mi|Mi 00|2", "96|umi|UMi 00|2", "97|inpt|inpt 0|1", "98|abort|abort|0",
    "99|norm|norm|0", "100|inorm|inorm|0", "101|sload|sload|0", "102|srun|srun|0", "103|smh|smh 000|3",
    "104|bool|bool 0|1", "105|ifelse|ifelse|0", "106|bmv|BMv 000|3", "107|buv|BUv 000|3",
    "108|intp|intp 000|3", "109|tbl|tbl|0", "110|dconst|dconst|0", "111|cont...|cont...|0",
    "112|cmin|cmin|0", "113|cmax|cmax|0", "114|csum|csum|0", "115|npts|npts|0", "116|mean|mean|0",
    "117|median|median|0", "118|rms|rms|0", "119|std|std|0", "120|var|var|0", "121|stderr|stderr|0",
    "122|skew|skew|0", "123|kurtosis|kurtosis|0", "124|rsum|rsum 000|3", "125|getcell|getcell|0",
    "126|setcell|setcell|0", "127|genf|genf 000|3", "128|version|version|0", "129|ibase|ibase|0",
    "130|erf|erf|0", "131|erfc|erfc|0", "132|factorial|factorial|0", "133|diff|diff 000|3",
    "134|pstud|pstud|0", "135|qstud|qstud|0", "136|ptdist|ptdist|0", "137|qtdist|qtdist|0",
    "138|pdunn|pdunn|0", "139|qdunn|qdunn|0", "140|prsign|prsign|0", "141|qrsign|qrsign|0",
    "142|prsum|prsum|0", "143|qrsum|qrsum|0", "144|pchisq|pchisq|0", "145|qchisq|qchisq|0",
    "146|pfdist|pfdist|0", "147|qfdist|qfdist|0", "148|rstat|rstat 00|2", "149|corr|corr|0",
};

// One line of the list above, split into its fields. An empty keyword here stands for a null one
// in the command table.
struct Reference {
    int code;
    QString keyword;
    QString display;
    int digits;
};

QVector<Reference> references()
{
    QVector<Reference> out;
    for (const char *line : CommandReference) {
        // The split keeps empty parts, so a line without a keyword such as "39||x > y|0" still
        // gives four fields.
        const QStringList parts = QString::fromLatin1(line).split(QLatin1Char('|'));
        out.append({parts.at(0).toInt(), parts.at(1), parts.at(2), parts.at(3).toInt()});
    }
    return out;
}

const NumberSettings &ns()
{
    return GetConstNumberSettings();
}

// Parses a program that must be valid.
CProgramData compile(const QString &text, int steps = 2000, int strings = 100)
{
    // A refused text is only logged, and the returned program is then still empty, so it is the
    // caller's comparisons that fail.
    CProgramData program(steps, strings);
    QString error;
    if (Calculator::parseProgram(text, error, program))
        qWarning() << "refused line" << error;
    return program;
}

// The result is 0 for a complete command, 1 for a line that stops before its operand or
// comparison, and -1 for a refused one.
struct CmdResult {
    int result;
    int code;
    double value;
    QString text;
};

CmdResult parse(const QString &line)
{
    // The code starts at -1, which is no command, and the text starts null, so a value seen later
    // was set by the parser. The final 0 in the call below selects ordinary command lines.
    CmdResult r{0, -1, 0.0, QString()};
    r.result = Calculator::parseCmd(line, r.code, r.value, r.text, 0);
    return r;
}

} // namespace

class tst_CalcText : public QObject
{
    Q_OBJECT
private slots:
    void commandTableMatchesTheReference()
    {
        const QVector<Reference> refs = references();
        // Without this check a command missing from the list would go unnoticed, because the loop
        // only visits the listed ones.
        QCOMPARE(refs.size(), int(CommandCount));
        for (const Reference &ref : refs) {
            const CommandInfo &info = commandInfo(ref.code);
            QCOMPARE(QString::fromLatin1(info.display), ref.display);
            QCOMPARE(operandDigits(info.operand), ref.digits);
            // A null keyword is turned into an empty string before the comparison.
            QCOMPARE(info.keyword ? QString::fromLatin1(info.keyword) : QString(), ref.keyword);
        }
        // The codes run from 0 to 149. A step's code byte can hold more, so the lookup must also
        // answer for 150 and 255, with an empty display text.
        QCOMPARE(QString::fromLatin1(commandInfo(150).display), QString());
        QCOMPARE(QString::fromLatin1(commandInfo(255).display), QString());
    }

    void keywordTableHasItsEntries()
    {
        // 146 words (with the two aliases, "x" and "x<=y") before the six operators.
        QCOMPARE(keywordCount(), 146);
        QCOMPARE(findKeyword(QStringLiteral("->p")), int(ToPolar));
        QCOMPARE(findKeyword(QStringLiteral("->r")), int(ToRect));
        // The word is no entry of this table, although program text may write it before a quoted
        // string.
        QCOMPARE(findKeyword(QStringLiteral("alpha")), -1);
        QCOMPARE(findComparison(QStringLiteral("!=")), int(TestNotEqual));
        QCOMPARE(findComparison(QStringLiteral("=>")), -1);
    }

    // Every code's display text with an operand, read back by the parser,
    // gives the same command.
    void everyDisplayTextParsesBack()
    {
        // Code 0 is included: it displays as a semicolon, which the parser reads as an empty
        // comment line and so as code 0 again.
        for (const Reference &ref : references()) {
            if (ref.code == Alpha || ref.code == Const || ref.code == DConst)
                continue; // these are written with their values (below)
            // The operands fill every digit the command allows, 7, 42 or 987, so a lost digit or a
            // wrong width changes the value read back.
            const int operand = ref.digits == 0 ? 0 : ref.digits == 1 ? 7 : ref.digits == 2 ? 42 : 987;
            const QString text = Calculator::getCmdText(ref.code, float(operand), ns());
            const CmdResult r = parse(text);
            QVERIFY2(r.result == 0, qPrintable(text));
            QCOMPARE(r.code, ref.code);
            QCOMPARE(r.value, double(operand));
        }
    }

    // A program holding every code, written as text and parsed again, gives
    // the same steps, operands and strings.
    void everyCodeRoundTripsThroughProgramText()
    {
        CProgramData program;
        QVector<QString> strings(100);
        // The inner quotes and the semicolon test that the string runs from the first quote to the
        // last and is not cut off as a comment.
        strings[0] = QStringLiteral("a \"quoted\"; text");
        program.setStringValues(strings);
        int step = 0;
        for (const Reference &ref : references()) {
            // The second half is written together with the first by setDoubleConstant, so it gets
            // no step of its own here.
            if (ref.code == DConstTail)
                continue;
            if (ref.code == DConst) {
                // -0.0625 is a negative power of two, exact in binary and short in decimal, so
                // rounding cannot disturb the comparison of bytes.
                QVERIFY(program.setDoubleConstant(step, -0.0625));
                step += 2;
                continue;
            }
            // Three times the digit count gives 0, 3, 6 or 9, which fits even a one-digit operand.
            // The string step uses 0, the slot filled above.
            const float operand = ref.code == Const ? 2.5f : ref.code == Alpha ? 0.0f : float(ref.digits * 3);
            program.setStep(step++, ref.code, operand);
        }
        program.setStep(step++, DConstTail, 0.0f); // a lone second half
        // A step after the lone second half shows that the reader does not take it as part of a
        // constant.
        program.setStep(step++, Pi, 0.0f);

        const QString text = Calculator::generateProgramText(program);
        CProgramData back;
        QString error;
        QVERIFY2(!Calculator::parseProgram(text, error, back), qPrintable(error));
        QCOMPARE(back.getProgramEnd(), program.getProgramEnd());
        // Both programs have the default capacity, so the whole byte arrays can be compared, empty
        // steps included.
        QCOMPARE(back.getProgramData(), program.getProgramData());
        QCOMPARE(back.getStringValues().at(0), strings.at(0));
        QVERIFY(back.getStringValues().at(1).isNull());
        // Writing the parsed program again must give the same text, so saving repeatedly does not
        // alter it.
        QCOMPARE(Calculator::generateProgramText(back), text);
    }

    void lines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("value");
        QTest::newRow("x > y") << "x > y" << 0 << int(TestGreater) << 0.0;
        // This compact spelling is a keyword of its own. The other comparisons need blanks around
        // the operator, which is why "x>y" is refused below.
        QTest::newRow("x<=y compact") << "x<=y" << 0 << int(TestLessEqual) << 0.0;
        QTest::newRow("x>y is not a form") << "x>y" << -1 << -1 << 0.0;
        QTest::newRow("X != Y upper case") << "X != Y" << 0 << int(TestNotEqual) << 0.0;
        // The line could still become a comparison, so it counts as unfinished and not as wrong.
        QTest::newRow("x alone") << "x" << 1 << -1 << 0.0;
        QTest::newRow("x = z") << "x = z" << -1 << -1 << 0.0;
        QTest::newRow("STO 05") << "STO 05" << 0 << int(Sto) << 5.0;
        QTest::newRow("sto 5") << "sto 5" << 0 << int(Sto) << 5.0;
        // The operand is read as a number, so 5.0 is as good as 5.
        QTest::newRow("Sto 5.0") << "Sto 5.0" << 0 << int(Sto) << 5.0;
        // The number of operand digits sets the upper limit: 99 for two digits, 9 for one and 999
        // for three.
        QTest::newRow("sto 100") << "sto 100" << -1 << -1 << 0.0;
        QTest::newRow("fix 10") << "fix 10" << -1 << -1 << 0.0;
        QTest::newRow("stov 999") << "stov 999" << 0 << int(StoV) << 999.0;
        QTest::newRow("stov 1000") << "stov 1000" << -1 << -1 << 0.0;
        QTest::newRow("sto alone") << "sto" << 1 << -1 << 0.0;
        QTest::newRow("sto -1") << "sto -1" << -1 << -1 << 0.0;
        QTest::newRow("sto x") << "sto x" << -1 << -1 << 0.0;
        // The whole token must be a number; a leading number is not enough.
        QTest::newRow("sto 5abc") << "sto 5abc" << -1 << -1 << 0.0;
        QTest::newRow("tokens after a command") << "rcl 3 extra words" << 0 << int(Rcl) << 3.0;
        // Besides tabs, the no-break space and the em space separate tokens, as they may occur in
        // text pasted from elsewhere.
        QTest::newRow("tabs and no-break spaces") << QStringLiteral("\t\u00a0\u2003rcl\t\u00a04") << 0 << int(Rcl) << 4.0;
        // A bare number becomes a double constant of two steps. The keyword const is needed to get
        // the single-precision form.
        QTest::newRow("3.5 alone") << "3.5" << 0 << int(DConst) << 3.5;
        QTest::newRow("-2e3") << "-2e3" << 0 << int(DConst) << -2000.0;
        QTest::newRow(".5") << ".5" << 0 << int(DConst) << 0.5;
        QTest::newRow("-.5") << "-.5" << 0 << int(DConst) << -0.5;
        QTest::newRow("const 3.5") << "const 3.5" << 0 << int(Const) << 3.5;
        QTest::newRow("const alone") << "const" << 1 << -1 << 0.0;
        QTest::newRow("dconst 0.25") << "dconst 0.25" << 0 << int(DConst) << 0.25;
        // This and the next three begin with a digit or a sign, yet they must be found as keywords
        // and not be tried as numbers.
        QTest::newRow("1/x is a keyword") << "1/x" << 0 << int(Reciprocal) << 0.0;
        QTest::newRow("10^x is a keyword") << "10^x" << 0 << int(TenPower) << 0.0;
        QTest::newRow("- is a keyword") << "-" << 0 << int(Subtract) << 0.0;
        QTest::newRow("+/- is a keyword") << "+/-" << 0 << int(ChangeSign) << 0.0;
        QTest::newRow("->p alias") << "->p" << 0 << int(ToPolar) << 0.0;
        QTest::newRow("unknown word") << "frobnicate" << -1 << -1 << 0.0;
        // Blank and comment lines are valid and give an empty step, so they do not stop a program
        // from being parsed.
        QTest::newRow("empty") << "   " << 0 << int(Empty) << 0.0;
        QTest::newRow("comment line") << "; a note" << 0 << int(Empty) << 0.0;
    }

    void lines()
    {
        QFETCH(QString, line);
        QFETCH(int, result);
        QFETCH(int, code);
        QFETCH(double, value);
        const CmdResult r = parse(line);
        QCOMPARE(r.result, result);
        // For refused or unfinished lines the code and value columns are only fillers and are not
        // compared.
        if (result == 0) {
            QCOMPARE(r.code, code);
            QCOMPARE(r.value, value);
        }
    }

    void stringConstants_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "\"hello\"" << "hello";
        // Everything between the first and the last quote belongs to the string, so inner quotes
        // need no escape.
        QTest::newRow("inner quotes: first to last") << "\"a \"b\" c\"" << "a \"b\" c";
        // With no closing quote the line is still accepted, but the string is empty.
        QTest::newRow("one quote only") << "\"abc" << "";
    }

    void stringConstants()
    {
        QFETCH(QString, line);
        QFETCH(QString, text);
        const CmdResult r = parse(line);
        QCOMPARE(r.result, 0);
        QCOMPARE(r.code, int(Alpha));
        QCOMPARE(r.text, text);
        // The comparison above cannot tell an empty string from a null one, so this is checked
        // separately. The text was null before the call.
        QVERIFY(!r.text.isNull());
    }

    void wholeLineAsADoubleConstant()
    {
        int code = 0;
        double value = 0;
        QString text;
        // The last argument, 2, makes the parser take the whole line as one double constant, with
        // blanks allowed around it.
        QCOMPARE(Calculator::parseCmd(QStringLiteral(" 12.5 "), code, value, text, 2), 0);
        QCOMPARE(code, int(DConst));
        QCOMPARE(value, 12.5);
    }

    void programFromText()
    {
        // Seven lines become eight steps, because the bare 3.5 takes steps 1 and 2. The blank line
        // becomes the empty step 6, which leaves the store command in step 7.
        const CProgramData p = compile(QStringLiteral("pi\n3.5\nconst 3.5\nalpha \"one; two\"   ; c1\n\"three\"\n\nsto 1"));
        QCOMPARE(p.getStepCode(0), int(Pi));
        QCOMPARE(p.getStepCode(1), int(DConst));
        QCOMPARE(p.getStepCode(2), int(DConstTail));
        QCOMPARE(p.getDoubleConstant(1), 3.5);
        QCOMPARE(p.getStepCode(3), int(Const));
        QCOMPARE(p.getStepOperand(3), 3.5f);
        QCOMPARE(p.getStepCode(4), int(Alpha));
        QCOMPARE(p.getStepOperand(4), 0.0f);
        QCOMPARE(p.getStepCode(5), int(Alpha));
        // The operand of a string step is the index of its slot; the second string went to slot 1.
        QCOMPARE(p.getStepOperand(5), 1.0f);
        QCOMPARE(p.getStringValues().at(0), QStringLiteral("one; two"));
        QCOMPARE(p.getStringValues().at(1), QStringLiteral("three"));
        QCOMPARE(p.getStepCode(6), int(Empty));
        QCOMPARE(p.getStepCode(7), int(Sto));
        QCOMPARE(p.getProgramEnd(), 7);
        // One comment line per program line, without the semicolon.
        QCOMPARE(p.getProgramComments(), QStringLiteral("\n\n\n c1\n\n\n\n"));
    }

    void syntaxErrorLeavesTheProgramAndNamesTheLine()
    {
        CProgramData program = compile(QStringLiteral("pi"));
        // The bytes are kept as a value, so later changes to the program do not reach them.
        const QByteArray before = program.getProgramData();
        QString error;
        QVERIFY(Calculator::parseProgram(QStringLiteral("pi\r\nsto 100   ; too far\r\nrcl 1\r\n"), error, program));
        // The refused line is returned with its comment but without the carriage return.
        QCOMPARE(error, QStringLiteral("sto 100   ; too far"));
        QCOMPARE(program.getProgramData(), before);
        // A command that lacks its operand is only unfinished when parsed alone, but in a program
        // text it is an error.
        QVERIFY(Calculator::parseProgram(QStringLiteral("rcl 1\nsto"), error, program));
        QCOMPARE(error, QStringLiteral("sto"));
    }

    void importReportsTheLine()
    {
        QStringList texts;
        // The hook answers in place of the dialog, so the test does not wait for a user, and the
        // text of each box is recorded.
        MPApplication::setMessageBoxHook([&texts](QMessageBox &box) {
            texts.append(box.text());
            return int(QMessageBox::Ok);
        });
        CProgramData program;
        const bool failed = Calculator::importProgramText(QStringLiteral("pi\nfix 12\n"), program);
        // The hook refers to the local list. It is removed before the checks because a failing
        // check returns at once and would leave the hook with a dead reference.
        MPApplication::setMessageBoxHook(nullptr);
        QVERIFY(failed);
        QCOMPARE(texts, QStringList(QStringLiteral("Sorry, this program contains a syntax error.\nfix 12")));
        QVERIFY(!Calculator::importProgramText(QStringLiteral("pi\nfix 2\n"), program));
        QCOMPARE(program.getStepCode(1), int(Fix));
    }

    void emptyStepBeforeTheEndIsWrittenAsASemicolon()
    {
        const CProgramData p = compile(QStringLiteral("pi\n\nsto 2\n"));
        // The blank source line becomes a semicolon, so the step keeps its place when read back.
        // Steps after the end are not written, hence three lines for a program of 2000 steps.
        QCOMPARE(Calculator::generateProgramText(p), QStringLiteral("pi\n;\nSTO 02\n"));
    }

    void constantTexts_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::newRow("general") << "0.5" << "0.5\n";
        QTest::newRow("sixteen digits") << "0.1234567890123456" << "0.1234567890123456\n";
        // The limit itself still uses the general form; only values above a million switch to an
        // exponent.
        QTest::newRow("a million stays general") << "1000000" << "1000000\n";
        QTest::newRow("above a million") << "1234567.5" << "1.2345675e+06\n";
        QTest::newRow("below a millionth") << "-0.00000025" << "-2.5e-07\n";
        // Zero is below a millionth as well, but it is exempt from the exponent form.
        QTest::newRow("zero") << "0" << "0\n";
        // The single-precision constant is written with its keyword, so that reading it back does
        // not turn it into a double constant.
        QTest::newRow("single constant keeps zeros") << "const 2.5" << "const  2.500000000e+00\n";
        QTest::newRow("string") << "\"s\"" << "alpha     \"s\"\n";
    }

    void constantTexts()
    {
        QFETCH(QString, source);
        QFETCH(QString, text);
        QCOMPARE(Calculator::generateProgramText(compile(source)), text);
    }

    void commentsAreMergedAndStable()
    {
        // The end is step 2, the store command, so the last two written lines come from the
        // comments alone. The blank line between them is kept as a semicolon, while the one at the
        // very end is dropped.
        const QString source = QStringLiteral("pi    ; push pi\n; a note\nsto 1 ;   keep\n\n; trailing note\n\n");
        const CProgramData p = compile(source);
        const QString text = Calculator::generateProgramText(p);
        // Whatever blanks followed the semicolon in the source, five are written. This fixed
        // spacing keeps the text from growing each time it is saved.
        QCOMPARE(text, QStringLiteral("pi ;     push pi\n;     a note\nSTO 01 ;     keep\n;\n;     trailing note\n"));
        // Writing and reading again changes nothing more.
        const CProgramData again = compile(text);
        QCOMPARE(again.getProgramData(), p.getProgramData());
        QCOMPARE(Calculator::generateProgramText(again), text);
    }

    void sliceKeepsOneLinePerLine()
    {
        QString code, comments;
        Calculator::sliceProgramComments(QStringLiteral("  rcl 1 ; a\n\"x;y\"\n;only\n"), code, comments);
        // Code lines are trimmed and the semicolon inside the quotes does not split its line. A
        // line that is all comment leaves an empty code line, so both results keep three lines.
        QCOMPARE(code, QStringLiteral("rcl 1\n\"x;y\"\n\n"));
        // Comments keep the blanks that follow the semicolon.
        QCOMPARE(comments, QStringLiteral(" a\n\nonly\n"));
    }

    void capacityLimits()
    {
        // Lines beyond the capacity are dropped; a double constant that would
        // not fit ends the program.
        CProgramData small = compile(QStringLiteral("pi\npi\n2.5\npi"), 3, 1);
        QCOMPARE(small.getMaxSteps(), 3);
        QCOMPARE(small.getStepCode(1), int(Pi));
        // The constant 2.5 would need steps 2 and 3, but step 2 is the last. It is left empty, and
        // the final line is not moved up into it.
        QCOMPARE(small.getStepCode(2), 0);
        // Strings beyond the free slots are dropped with their steps.
        CProgramData oneSlot = compile(QStringLiteral("\"a\"\n\"b\"\npi"), 10, 1);
        QCOMPARE(oneSlot.getStringValues(), QVector<QString>{QStringLiteral("a")});
        // The second string takes no step, so the line after it moves up from step 2 to step 1.
        QCOMPARE(oneSlot.getStepCode(1), int(Pi));
    }

    void fancyNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("general") << 1234.5 << "1234.5";
        // The general form has at most twelve significant digits, so 2/3 is rounded in the last
        // place.
        QTest::newRow("twelve digits") << 2.0 / 3.0 << "0.666666666667";
        // In the exponent form 1.2345678 is rounded to four decimals. Program text keeps more
        // digits, because it has to be read back.
        QTest::newRow("large") << 12345678.0 << "1.2346e+07";
        QTest::newRow("small") << 0.00001234 << "1.234e-05";
        QTest::newRow("zero") << 0.0 << "0";
    }

    void fancyNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Calculator::FancyFtoa(value), text);
    }

    void displayLinesAndStepIndexes()
    {
        const CProgramData p = compile(QStringLiteral("pi\n0.5\n\"t\"\nconst 2\nrcl 12\n"));
        QString line;
        // The call returns the step at which the next line starts, so passing it back in walks
        // through the program line by line.
        int step = Calculator::generateCmdDisplay(0, line, p);
        QCOMPARE(line, QStringLiteral("pi"));
        step = Calculator::generateCmdDisplay(step, line, p);
        QCOMPARE(line, QStringLiteral("0.5"));
        // The constant began at step 1 and covers two steps, so the next line starts at step 3.
        QCOMPARE(step, 3);
        step = Calculator::generateCmdDisplay(step, line, p);
        QCOMPARE(line, QStringLiteral("\"t\""));
        step = Calculator::generateCmdDisplay(step, line, p);
        // Constants are shown by value only, so this line looks the same for either precision.
        QCOMPARE(line, QStringLiteral("2"));
        Calculator::generateCmdDisplay(step, line, p);
        QCOMPARE(line, QStringLiteral("RCL 12"));

        QCOMPARE(Calculator::findProgramStep(0, p), 0);
        QCOMPARE(Calculator::findProgramStep(1, p), 1);
        QCOMPARE(Calculator::findProgramStep(2, p), 1); // the pair counts once
        QCOMPARE(Calculator::findProgramStep(3, p), 2);
        QCOMPARE(Calculator::findProgramStep(5, p), 4);
        QCOMPARE(Calculator::findProgramStep(1500, p), 4); // no further than the end
    }

    void stepDisplayClampsAndPadsTheOperand()
    {
        // A raw step: the code byte followed by the float's four bytes. The float is copied in
        // because it starts at offset 1, where it is not aligned.
        char step[5] = {char(Sto), 0, 0, 0, 0};
        const float five = 5.0f;
        std::memcpy(step + 1, &five, 4);
        QCOMPARE(Calculator::getCmdText(step, ns()), QStringLiteral("STO 05"));
        // The operand is padded with zeros to the command's digit count, so 12 becomes 012 for
        // three digits.
        QCOMPARE(Calculator::getCmdText(StoV, 12.0f, ns()), QStringLiteral("STOv 012"));
        // Operands out of range are brought to the nearest limit: 250 becomes 99 for two digits,
        // and the negative one below becomes 0.
        QCOMPARE(Calculator::getCmdText(Sto, 250.0f, ns()), QStringLiteral("STO 99"));
        QCOMPARE(Calculator::getCmdText(Fix, -3.0f, ns()), QStringLiteral("FIX 0"));
        // A code past the end of the command table gives an empty text.
        QCOMPARE(Calculator::getCmdText(200, 0.0f, ns()), QString());
    }

    void tokensAndConstants_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("number");
        QTest::newRow("digit") << "7" << true;
        QTest::newRow("point then digit") << ".5" << true;
        // Which characters count as separators depends on the number settings handed to the check.
        QTest::newRow("group separator then digit") << ",5" << true;
        QTest::newRow("sign then digit") << "+5" << true;
        QTest::newRow("sign, point, digit") << "-.5" << true;
        // The letter of an exponent is the exception to the rule that a letter inside a token
        // makes it no number.
        QTest::newRow("exponent") << "1E-5" << true;
        // U+0663 is the Arabic-Indic digit three, so digits are recognised by their Unicode class
        // and not by the range 0 to 9.
        QTest::newRow("another script's digits") << QStringLiteral("\u0663") << true;
        // A sign or a point needs a digit after it; alone, the sign must stay free to be the
        // subtract command.
        QTest::newRow("sign alone") << "-" << false;
        QTest::newRow("letter first") << "e5" << false;
        QTest::newRow("letter inside") << "1/x" << false;
        QTest::newRow("point alone") << "." << false;
    }

    void tokensAndConstants()
    {
        QFETCH(QString, token);
        QFETCH(bool, number);
        QCOMPARE(Calculator::checkConstant(token.constData(), token.constData() + token.size(), ns()), number);
    }

    void tokenizerLowerCasesAndSkipsBlanks()
    {
        const QString text = QStringLiteral("  \u00a0STOv\t12 ");
        QString token;
        const QChar *end = text.constData() + text.size();
        // The returned pointer stands behind the token and is the start for the next call. Lower
        // case is what lets commands be typed in either case.
        const QChar *p = Calculator::getCmdToken(text.constData(), end, token, ns());
        QCOMPARE(token, QStringLiteral("stov"));
        p = Calculator::getCmdToken(p, end, token, ns());
        QCOMPARE(token, QStringLiteral("12"));
        // Only a blank is left, so the token must be emptied; the old "12" would look like one
        // more operand.
        Calculator::getCmdToken(p, end, token, ns());
        QVERIFY(token.isEmpty());
    }
};

MP_TEST_MAIN(tst_CalcText)
#include "tst_calctext.moc"
