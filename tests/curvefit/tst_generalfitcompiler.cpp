/*
 * Compiles general-fit equations into calculator programs and compares them step by step with
 * expected listings, or runs them and looks at the memories. The expected text is put together
 * from the same pieces as the program: an optional section of initial values, the model as a
 * subroutine, one derivative block for each parameter and an end step. All tests share the
 * application's calculator, so init clears its memories before each one. The compile functions and
 * runOnce return true on failure.
 */
#include "shell/MessageCatcher.h"
#include "core/AbortCheck.h"
#include "plot/settings/GeneralFit.h"
#include "curvefit/GeneralFitCompiler.h"
#include "formula/CProgramData.h"
#include "formula/Calculator.h"
#include "plot/canvas/DataSheet.h"
#include "support/MPTestMain.h"

// The general-fit compiler: the assembled program, the parameters it finds
// and its failures.
class TestGeneralFitCompiler : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void defaultFitProgram();
    void programs_data();
    void programs();
    void initialValuesRunLastFirst();
    void analyticPartials_data();
    void analyticPartials();
    void failures_data();
    void failures();
    void longestModelFitsWithoutInitialValues();
    void modelOnlyProgram();
    void stringConstantsMoveToFreeSlots();
    void unsetFieldsAreCompiledOnDemand();

private:
    // The application's one calculator, so memories set by a test stay set until init clears them.
    Calculator &calc() { return *MPApplication::instance()->getCalculator(); }
};

namespace
{

// Every step as "code:operand", a double constant as "d<value>".
QString listing(const CProgramData &program)
{
    QStringList out;
    // The index of the last step, not a count, so the loop includes it.
    const int end = program.getProgramEnd();
    for (int s = 0; s <= end; ++s) {
        const int code = program.getStepCode(s);
        // A double constant occupies two steps; the second is skipped, or half of the number would
        // be listed as a step of its own.
        if (code == CProgramData::DConstCode) {
            out << QStringLiteral("d%1").arg(program.getDoubleConstant(s));
            ++s;
        } else {
            out << QStringLiteral("%1:%2").arg(code).arg(double(program.getStepOperand(s)));
        }
    }
    return out.join(QLatin1Char(' '));
}

GeneralFit fitOf(const QString &equation, bool usePartials = false, const QStringList &partials = {})
{
    GeneralFit fit(QStringLiteral("f"));
    fit.equation = equation;
    fit.usePartials = usePartials;
    // The position in the list is the partial's index; with m1 and m2 in the model, entry 0
    // belongs to m1 and entry 1 to m2.
    for (int i = 0; i < partials.size(); ++i)
        fit.setFitPartial(i, partials.at(i));
    return fit;
}

// The numeric-difference block of parameter k.
QString numeric(int k)
{
    // The model below and above the parameter, their difference over twice
    // the step.
    return QStringLiteral("33:%1 32:90 33:%5 32:%1 46:10 32:91 33:%2 32:%1 46:10 33:91 3:0 33:%3 5:0 29:2 5:0 32:%4 "
                          "33:90 32:%1")
        .arg(k)
        .arg(60 + k)
        .arg(70 + k)
        .arg(10 + k)
        .arg(80 + k);
}

// In these listings 33:n recalls memory n and 32:n stores into it. Memory 21 is the flag for
// initial values: the prologue tests it and can jump to label 1, past them. The epilogue sets it
// to 1, ends the run and places that label.
const QString Prologue = QStringLiteral("29:0 33:21 39:0 37:1");
const QString Epilogue = QStringLiteral("29:1 32:21 30:0 36:1");

QString modelBlock(const QString &model)
{
    // The model body sits behind label 10 and is run by 46:10, so the derivative blocks can call
    // it again with changed parameters. The first call stores the result in memory 20, then 37:2
    // jumps over the body to label 2.
    return QStringLiteral("46:10 32:20 37:2 36:10 %1 48:0 36:2").arg(model);
}

// Runs the program once as the solver does.
bool runOnce(Calculator &calc, DataWindow *window, const CProgramData &program)
{
    // The check has to be started before the run that consults it.
    AbortCheck check;
    check.start();
    return calc.runCalcProgram(window, program, check, Calculator::TraceOff, Calculator::RunWithoutUndo);
}

} // namespace

void TestGeneralFitCompiler::init()
{
    calc().clearCalcMemory();
}

void TestGeneralFitCompiler::defaultFitProgram()
{
    GeneralFit fit = fitOf(QStringLiteral("m1 + m2 * M0; m1=1; m2=1;"));
    CProgramData program;
    // Any value other than 0 will do, so that the reset by the compiler becomes visible below.
    calc().setMemory(21, 7);
    MessageCatcher messages;
    QVERIFY(!extract_generalFit(nullptr, fit, program));
    QVERIFY(messages.texts.isEmpty());
    // The store into memory 2 comes before the one into memory 1: initial values are emitted in
    // reverse of the order in which they were written.
    const QString expected = QStringList{Prologue, QStringLiteral("d1 32:2"), QStringLiteral("d1 32:1"), Epilogue,
                                         modelBlock(QStringLiteral("33:1 33:2 33:0 4:0 2:0")), numeric(1), numeric(2),
                                         QStringLiteral("30:0")}
                                 .join(QLatin1Char(' '));
    QCOMPARE(listing(program), expected);
    QCOMPARE(fit.paramCount, 2);
    // Bit k stands for parameter mk, so m1 and m2 give 2 + 4 = 6.
    QCOMPARE(fit.paramListPositions, quint32(0x6));
    // The names cover m1 to m9 whatever the number of parameters in use.
    QCOMPARE(fit.variableNames.size(), 9);
    QCOMPARE(fit.variableNames.first(), QStringLiteral("m1"));
    // The next run applies the initial values.
    QCOMPARE(calc().getMemory(21), 0.0);
}

void TestGeneralFitCompiler::programs_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");
    QTest::addColumn<uint>("positions");

    // Parameters keep their own numbers even with a gap: the second block is that of m3, and the
    // positions are 2 + 8 = 0xA.
    QTest::newRow("no initial values: no prologue")
        << "m1 * M0 + m3" << QStringList{modelBlock("33:1 33:0 4:0 33:3 2:0"), numeric(1), numeric(3), "30:0"}.join(' ')
        << 2 << 0xAu;
    QTest::newRow("m1 read twice counts once")
        << "m1 * M0 + m1" << QStringList{modelBlock("33:1 33:0 4:0 33:1 2:0"), numeric(1), "30:0"}.join(' ') << 1
        << 0x2u;
    QTest::newRow("a model of one recall") << "m1" << QStringList{modelBlock("33:1"), numeric(1), "30:0"}.join(' ')
                                           << 1 << 0x2u;
    // m5 and m7 on the second line must add neither steps nor parameters, so only bit 2 is set.
    QTest::newRow("a second line is ignored")
        << "m2 * M0; m2=3;\nm5 = 1; m7" << QStringList{Prologue, "d3 32:2", Epilogue, modelBlock("33:2 33:0 4:0"),
                                                        numeric(2), "30:0"}
                                               .join(' ')
        << 1 << 0x4u;
    // m0 is the variable and m20 lies beyond m9, so both are recalled as plain memories and get no
    // derivative block. m9 alone sets bit 9, which is 0x200.
    QTest::newRow("M0 and m9, no other memory")
        << "m9 - M0 + m20" << QStringList{modelBlock("33:9 33:0 3:0 33:20 2:0"), numeric(9), "30:0"}.join(' ') << 1
        << 0x200u;
}

void TestGeneralFitCompiler::programs()
{
    QFETCH(QString, equation);
    QFETCH(QString, expected);
    QFETCH(int, count);
    QFETCH(uint, positions);

    // Seeded so that both outcomes can be told apart: rows with an initial value, recognised by
    // their semicolon, must reset it to 0, the others must leave the 5.
    calc().setMemory(21, 5);
    GeneralFit fit = fitOf(equation);
    CProgramData program;
    QVERIFY(!extract_generalFit(nullptr, fit, program));
    QCOMPARE(listing(program), expected);
    QCOMPARE(fit.paramCount, count);
    QCOMPARE(fit.paramListPositions, quint32(positions));
    // Without initial values the flag memory is left alone.
    QCOMPARE(calc().getMemory(21), equation.contains(';') ? 0.0 : 5.0);
}

void TestGeneralFitCompiler::initialValuesRunLastFirst()
{
    Sheet sheet(QVector<QVector<double>>{{1.0, 2.0}});
    GeneralFit fit = fitOf(QStringLiteral("m1 + m2 * M0; m1 = 2; m2 = m1 * 10;"));
    CProgramData program;
    QVERIFY(!extract_generalFit(sheet.window, fit, program));
    // m1 starts at 5, so m2 = m1 * 10 gives 50 when it runs first. In written order m1 would
    // already be 2 and m2 would become 20.
    calc().setMemory(1, 5);
    calc().setMemory(0, 3);
    QVERIFY(!runOnce(calc(), sheet.window, program));
    // m2 came from the m1 held before, then m1 took its own value.
    QCOMPARE(calc().getMemory(2), 50.0);
    QCOMPARE(calc().getMemory(1), 2.0);
    QCOMPARE(calc().getMemory(21), 1.0);
    // The first run stops after the initial values; later ones evaluate.
    QCOMPARE(calc().getMemory(20), 0.0);
    // Plays the solver's part for the difference quotients: for parameter k, memory 60 + k holds
    // the raised value, 80 + k the lowered one and 70 + k the step. With x = 3, m1 gives (152.5 -
    // 151.5) / 0.5 / 2 = 1, and m2 gives (152.75 - 151.25) / 0.25 / 2 = 3. These arrive in
    // memories 11 and 12.
    calc().setMemory(61, 2.5);
    calc().setMemory(81, 1.5);
    calc().setMemory(71, 0.5);
    calc().setMemory(62, 50.25);
    calc().setMemory(82, 49.75);
    calc().setMemory(72, 0.25);
    QVERIFY(!runOnce(calc(), sheet.window, program));
    // 2 + 50 * 3, worked out with the unchanged parameters.
    QCOMPARE(calc().getMemory(20), 152.0);
    QCOMPARE(calc().getMemory(11), 1.0);
    QCOMPARE(calc().getMemory(12), 3.0);
    // Each derivative block overwrites its parameter for a while and must put the old value back.
    QCOMPARE(calc().getMemory(1), 2.0);
    QCOMPARE(calc().getMemory(2), 50.0);
}

void TestGeneralFitCompiler::analyticPartials_data()
{
    QTest::addColumn<QStringList>("partials");
    QTest::addColumn<QString>("derivatives");

    // The two rows below expect the same block, since a partial of blanks counts as empty.
    const QString m2Numeric = numeric(2);
    // An analytic partial becomes just its expression and a store into memory 11 or 12, without
    // calling the model again.
    QTest::newRow("both analytic") << QStringList{"1", "M0"} << "d1 32:11 33:0 32:12";
    QTest::newRow("empty m2 partial: numeric") << QStringList{"1", ""} << "d1 32:11 " + m2Numeric;
    QTest::newRow("blank m2 partial: numeric") << QStringList{"1", "   "} << "d1 32:11 " + m2Numeric;
}

void TestGeneralFitCompiler::analyticPartials()
{
    QFETCH(QStringList, partials);
    QFETCH(QString, derivatives);
    GeneralFit fit = fitOf(QStringLiteral("m1 + m2 * M0"), true, partials);
    CProgramData program;
    MessageCatcher messages;
    QVERIFY(!extract_generalFit(nullptr, fit, program));
    const QString expected =
        QStringList{modelBlock(QStringLiteral("33:1 33:2 33:0 4:0 2:0")), derivatives, QStringLiteral("30:0")}.join(' ');
    QCOMPARE(listing(program), expected);
    QVERIFY(messages.texts.isEmpty());
}

void TestGeneralFitCompiler::failures_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QStringList>("partials");
    QTest::addColumn<QString>("message"); // empty: none

    QTest::newRow("syntax error in the model") << "m1 * * M0; m1=1;" << QStringList() << "Syntax error at: m1 *";
    QTest::newRow("syntax error in an initial value") << "m1 * M0; m1=(2;" << QStringList() << "Syntax error at:";
    // Only the first line counts, so the valid model on the second does not help.
    QTest::newRow("empty first line") << "\nm1 * M0" << QStringList() << "";
    QTest::newRow("only blanks") << "   " << QStringList() << "";
    // The equation itself is fine; the partial lacks its second operand, and that must fail
    // without any message.
    QTest::newRow("bad partial fails silently") << "m1 * M0" << QStringList{"2 +"} << "";
    // 986 recalls and 985 additions make 1971 steps for the model alone. Whole, without an initial
    // value, the program has 1996 steps; the prologue, constant, store and epilogue add 11 more.
    QString longModel = QStringLiteral("m1");
    for (int i = 0; i < 985; ++i)
        longModel += QStringLiteral("+m1");
    // Fits its own scratch program, not the whole program with the derivatives.
    QTest::newRow("overfull program fails") << longModel + "; m1=1;" << QStringList() << "";
}

void TestGeneralFitCompiler::failures()
{
    QFETCH(QString, equation);
    QFETCH(QStringList, partials);
    QFETCH(QString, message);
    GeneralFit fit = fitOf(equation, !partials.isEmpty(), partials);
    fit.paramCount = 4;
    CProgramData program;
    MessageCatcher messages;
    QVERIFY(extract_generalFit(nullptr, fit, program));
    // An empty expectation is a check of its own: the failure must then show no message at all.
    if (message.isEmpty()) {
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
    } else {
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts.first().contains(message), qPrintable(messages.texts.first()));
    }
}

void TestGeneralFitCompiler::longestModelFitsWithoutInitialValues()
{
    // The model that overfills the program with one initial value still fits without it.
    QString model = QStringLiteral("m1");
    for (int i = 0; i < 985; ++i)
        model += QStringLiteral("+m1");
    GeneralFit fit = fitOf(model);
    CProgramData program;
    QVERIFY(!extract_generalFit(nullptr, fit, program));
    // The index of the end step: 4 steps ahead of the model body, 1971 in it, 2 that close it and
    // 18 for the one derivative block.
    QCOMPARE(program.getProgramEnd(), 4 + 1971 + 2 + 18);
    QCOMPARE(program.getStepCode(program.getProgramEnd()), 30);
}

void TestGeneralFitCompiler::modelOnlyProgram()
{
    Sheet sheet(QVector<QVector<double>>{{1.0, 2.0}});
    // The initial values of 9 are there to be ignored; the result must come from the values 3 and
    // 0.5 set below.
    GeneralFit fit = fitOf(QStringLiteral("m1 * exp(m2 * M0); m1=9; m2=9;"));
    CProgramData program;
    QVERIFY(!extract_generalFitModel(sheet.window, fit, program));
    QCOMPARE(fit.paramCount, 2);
    calc().setMemory(0, 2);
    calc().setMemory(1, 3);
    calc().setMemory(2, 0.5);
    // With the flag at 0 a full program would apply its initial values and stop, so this is the
    // state in which a wrongly included section would show.
    calc().setMemory(21, 0);
    calc().setMemory(61, 77);
    QVERIFY(!runOnce(calc(), sheet.window, program));
    QCOMPARE(calc().getMemory(20), 3 * std::exp(1.0));
    // Neither the initial values nor anything above memory 20 is touched.
    QCOMPARE(calc().getMemory(1), 3.0);
    QCOMPARE(calc().getMemory(21), 0.0);
    QCOMPARE(calc().getMemory(61), 77.0);
    // The derivative memories still hold the zeros from init, so no derivative block has run.
    for (int m = 11; m <= 19; ++m)
        QCOMPARE(calc().getMemory(m), 0.0);
}

void TestGeneralFitCompiler::stringConstantsMoveToFreeSlots()
{
    // Each piece compiles into its own program; their strings must not
    // share a slot in the assembled one.
    Sheet sheet(QVector<QVector<double>>{{1.0, 2.0}, {3.0, 4.0}});
    GeneralFit fit = fitOf(QStringLiteral("m1 + 0 * gen(\"a\", c0, c1); m1 = 0 * gen(\"b\", c0, c1);"));
    CProgramData program;
    MessageCatcher messages;
    QVERIFY2(!extract_generalFit(sheet.window, fit, program), qPrintable(messages.texts.join('|')));
    // Step code 59 refers to a string by its slot, so each text is looked up through its step. If
    // both pieces kept the same slot, one text would appear twice.
    QStringList texts;
    for (int s = 0; s <= program.getProgramEnd(); ++s)
        if (program.getStepCode(s) == 59)
            texts << program.getStringValues().at(int(program.getStepOperand(s)));
    // The initial value comes before the model in the assembled program, hence "b" ahead of "a".
    QCOMPARE(texts, (QStringList{"b", "a"}));
}

void TestGeneralFitCompiler::unsetFieldsAreCompiledOnDemand()
{
    // A new fit has not been compiled, so the call has to fill in the parameter fields itself. m2
    // and m4 give 4 + 16 = 0x14.
    GeneralFit fit = fitOf(QStringLiteral("m2 * M0 + m4; m2=1;"));
    QVERIFY(!ensureGeneralFitCompiled(nullptr, fit));
    QCOMPARE(fit.paramCount, 2);
    QCOMPARE(fit.paramListPositions, quint32(0x14));
    QCOMPARE(fit.variableNames.size(), 9);

    // The product lacks its second operand; the failure must be returned to the caller and
    // reported once.
    GeneralFit broken = fitOf(QStringLiteral("m2 * ; m2=1;"));
    MessageCatcher messages;
    QVERIFY(ensureGeneralFitCompiled(nullptr, broken));
    QCOMPARE(messages.texts.size(), 1);
}

MP_TEST_MAIN(TestGeneralFitCompiler)
#include "tst_generalfitcompiler.moc"
