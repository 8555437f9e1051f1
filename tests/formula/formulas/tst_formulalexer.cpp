/*
 * Checks how formula text is cut into tokens, without running the parser. Each case points the
 * shared lexer state at a text with initFormulaLex and then calls formALG_lex repeatedly; the
 * token's kind is the return value, and its number, if it has one, is left in the global
 * formALG_lval. The tokens helper writes a whole stream as one string for the table-driven tests.
 * The remaining tests call the lexer step by step to look at the cursor, the last string and the
 * error position, or change the application's number settings.
 */
#include "formula/CProgramData.h"
#include "formula/FormulaLexer.h"
#include "support/MPTestMain.h"

#include "FormulaGrammar.tab.h"

#include <QtTest>

namespace {

// "token" or "token:value" for every token up to and including END_OF_TEXT.
QString tokens(QString text)
{
    CProgramData program;
    int errorPos = 0;
    initFormulaLex(&text, static_cast<CalcDataLink *>(nullptr), &program, &errorPos, false);
    QStringList out;
    // The guard bounds the loop should the lexer never reach an end token.
    for (int guard = 0; guard < 100; ++guard) {
        // The lexer writes formALG_lval only for tokens that carry a value. Resetting it to a
        // marker before each call keeps the previous token's number from being printed again.
        formALG_lval = -99;
        const int token = formALG_lex();
        QString item = QString::number(token);
        if (formALG_lval != -99)
            item += QLatin1Char(':') + QString::number(formALG_lval);
        out << item;
        // Besides the end of text, 0 (an unusable character) and a double point also end the
        // listing.
        if (token == END_OF_TEXT || token == 0 || token == DOUBLE_POINT)
            break;
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class tst_FormulaLexer : public QObject
{
    Q_OBJECT
private slots:
    void tokenStreams_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // 259 end of text, 258 bad word, 261 number, 262 column, 263 memory, 265 compare.
        QTest::newRow("column and memory") << "C12 M7" << "262:12 263:7 259";
        // Columns go up to c999 and memories up to m99; a larger number makes the whole word bad
        // instead of being cut short.
        QTest::newRow("limits") << "c999 c1000 m99 m100" << "262:999 258 263:99 258 259";
        QTest::newRow("bare letters") << "c x a1b" << "258 258 258 259";
        QTest::newRow("case") << "COS Cos cos" << "268:21 268:21 268:21 259";
        QTest::newRow("spline aliases") << "spline spln" << "269:86 269:86 259";
        QTest::newRow("stat numbers") << "cmin kurtosis mean" << "273:0 273:11 273:4 259";
        QTest::newRow("plain keywords") << "pi macro cell table" << "266 267 274 279 259";
        QTest::newRow("word beyond w") << "xmean zeta" << "258 258 259";
        QTest::newRow("point first") << ".5" << "261:0.5 259";
        QTest::newRow("exponent") << "2e-3 1.5e+2" << "261:0.002 261:150 259";
        QTest::newRow("comparisons") << "a<=b" << "258 265:3 258 259";
        // The value tells the comparisons apart: 0 is >, 1 is >=, 2 is <, 3 is <=, 4 is == and 5
        // is !=.
        QTest::newRow("not equal, equal") << "!= == > >=" << "265:5 265:4 265:0 265:1 259";
        QTest::newRow("less then greater") << "<>" << "265:2 265:0 259";
        // Single characters come back as their own character codes. The order "=!" is no
        // comparison, so it gives 61 and 33 separately.
        QTest::newRow("single characters") << "(=!)" << "40 61 33 41 259";
        QTest::newRow("argument separator") << "1,2" << "261:1 260 261:2 259";
        // The 1 before the double point is swallowed with it and gives no number token of its own.
        QTest::newRow("double point") << "1..2" << "257";
        QTest::newRow("after a double point") << "..5" << "257";
        QTest::newRow("wide character") << QString("2%13").arg(QChar(215)) << "261:2 0";
        QTest::newRow("blank") << " \t " << "259";
        QTest::newRow("string then text") << "\"a b\"c1" << "264 262:1 259";
    }
    void tokenStreams()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(tokens(text), expected);
    }

    // A malformed number is a bad word, so the formula fails at its place.
    void malformedNumbersAreBadWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("bare exponent") << "3e";
        QTest::newRow("two points apart") << "1.2.3";
        QTest::newRow("signed exponent without digits") << "4e+";
    }
    void malformedNumbersAreBadWords()
    {
        QFETCH(QString, text);
        // One bad word covers the whole malformed number. Were "1.2.3" split into 1.2 and .3, the
        // error would be placed inside it.
        QCOMPARE(tokens(text), QStringLiteral("258 259"));
    }

    void doublePointIsConsumed()
    {
        QString text = QStringLiteral("1..2");
        CProgramData program;
        int errorPos = 0;
        initFormulaLex(&text, static_cast<CalcDataLink *>(nullptr), &program, &errorPos, false);
        QCOMPARE(formALG_lex(), int(DOUBLE_POINT));
        formALG_lval = -99;
        // Reading goes on right behind the two points, so the next token is the 2.
        QCOMPARE(formALG_lex(), int(NUMBER));
        QCOMPARE(formALG_lval, 2.0);
        QCOMPARE(formALG_lex(), int(END_OF_TEXT));
    }

    void unclosedStringRunsToTheEnd()
    {
        QString text = QStringLiteral("\"abc");
        CProgramData program;
        // Starts at a value other than -1 to show that initFormulaLex resets it.
        int errorPos = 5;
        initFormulaLex(&text, static_cast<CalcDataLink *>(nullptr), &program, &errorPos, false);
        QCOMPARE(errorPos, -1);
        QCOMPARE(formALG_lex(), int(STRING));
        QCOMPARE(FormulaState::lastString(), QStringLiteral("abc"));
        QCOMPARE(formALG_lex(), int(END_OF_TEXT));
        // The end-of-text token is delivered once; after that the lexer keeps returning 0, which a
        // Bison parser takes as the end of input.
        QCOMPARE(formALG_lex(), 0);
        QCOMPARE(formALG_lex(), 0);
    }

    void errorRecordsTheCursor()
    {
        QString text = QStringLiteral("c1 + x");
        CProgramData program;
        int errorPos = 0;
        initFormulaLex(&text, static_cast<CalcDataLink *>(nullptr), &program, &errorPos, false);
        // Two tokens, "c1" and "+", move the cursor to 4, and that is the position formALG_error
        // stores through the pointer given at the start.
        formALG_lex();
        formALG_lex();
        formALG_error(QStringLiteral("ignored"));
        QCOMPARE(errorPos, 4);
        initFormulaLex(&text, static_cast<CalcDataLink *>(nullptr), &program, &errorPos, false);
        QCOMPARE(errorPos, -1);
        QVERIFY(FormulaState::lastString().isEmpty());
    }

    void decimalCommaSettings()
    {
        NumberSettings &settings = MPApplication::instance()->numberSettings();
        // The settings belong to the application and outlive this test. They are restored before
        // the comparison because a failing QCOMPARE returns at once and would leave the comma in
        // force for later tests.
        const NumberSettings saved = settings;
        settings.decimalPoint = QLatin1Char(',');
        settings.groupSeparator = QLatin1Char(';');
        // With a decimal comma, "1,5" is one number, and the semicolon takes over as the argument
        // separator (260).
        const QString got = tokens(QStringLiteral("1,5;2"));
        settings = saved;
        QCOMPARE(got, QStringLiteral("261:1.5 260 261:2 259"));
    }
};

MP_TEST_MAIN(tst_FormulaLexer)
#include "tst_formulalexer.moc"
