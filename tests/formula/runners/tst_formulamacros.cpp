/*
 * Feeds macro libraries and formula texts to FormulaMacros and compares the expanded text, the
 * stored definitions and the messages shown. The constructor reads the whole library, so a
 * MessageCatcher has to exist before the macros object if the messages of that reading are to be
 * seen. expandMacros() then works on one buffer at a time and returns an empty string on failure,
 * while the object stays ready for the next buffer. Tests with a _data slot run once for every row
 * of their table, with a fresh object each time.
 */
#include "shell/MessageCatcher.h"

#include "resources/ErrorStrings.h"
#include "shell/Messages.h"
#include "formula/FormulaMacros.h"
#include "support/MPTestMain.h"

#include <QtTest>
#include <QStringList>
#include <QVector>

namespace {

// Looks the expected message up by its id, so the tables compare with whatever wording the string
// resources hold and need no change when that wording does.
QString errorText(ErrorStrings::ErrorStringId id)
{
    return GetErrorString(id);
}

// In the C++ text "\\;" is the two characters \; which keep a separator inside a body, so sum
// yields three formulas from one definition. The lines also cover a comment, text after the end of
// a definition, a name defined twice, more parameters than a call may pass, and a last line
// without its end. The parameter x of sinh, logn and sum hides the alias x = m0 inside their
// bodies.
const QString library = QStringLiteral("; a comment line\n"
                                       "sinh(x) = ((exp(x) - exp(-x)) / 2);\n"
                                       "x = m0; text after the end is ignored\n"
                                       "OR = ||;\n"
                                       "logn(x, n) = (log(x) / log(n));\n"
                                       "sum(x) = m0 = 0\\; m0 = m0 + x\\; m0;\n"
                                       "twice = 1;\n"
                                       "twice = 2;\n"
                                       "eleven(a, b, c, d, e, f, g, h, i, j, k) = a;\n"
                                       "pick(a, b) = $1 $7 $x b;\n"
                                       "last = 99");

} // namespace

class tst_FormulaMacros : public QObject
{
    Q_OBJECT
private slots:
    void expansions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        // SINH finds sinh because names match in any case. The argument c0 comes back as "(c0 )",
        // its own parentheses added, so exp(-x) negates the whole argument and not just its first
        // term.
        QTest::newRow("arguments in parentheses, one space after words")
            << "c1 = SINH(c0)" << "c1 =((exp ((c0 ))-exp (-(c0 )))/2)";
        QTest::newRow("alias") << "x + 1" << "m0 +1";
        QTest::newRow("alias passes its arguments on") << "x(2)" << "m0 (2)";
        QTest::newRow("operator word") << "c1 < 1 or c2 > 2" << "c1 <1||c2 >2";
        QTest::newRow("two parameters") << "logn(c0, 2)" << "(log ((c0 ))/log ((2)))";
        QTest::newRow("escaped separators make several formulas") << "sum(c1)" << "m0 =0;m0 =m0 +(c1 );m0 ";
        // Redefining a name is no error: twice = 1 is read first, then twice = 2 replaces it.
        QTest::newRow("the later definition wins") << "twice" << "2";
        QTest::newRow("a last definition without its end") << "last" << "99";
        QTest::newRow("strings pass unchanged") << "name(\"x  sinh\", c1)" << "name (\"x  sinh\",c1 )";
        QTest::newRow("line ends vanish") << "c1 = 1\nc2 = 2" << "c1 =1c2 =2";
        QTest::newRow("numbers pass whole") << "1.5e-3+2E+4" << "1.5e-3+2E+4";
        QTest::newRow("malformed numbers pass to the compiler") << "3e 1.2.3" << "3e1.2.3";
        // Marks count from zero, so in "$1 $7 $x b" both $1 and b stand for the second argument.
        // With two arguments $7 has nothing to insert and $x is no number, which leaves "(2)(2)".
        QTest::newRow("unused parameter marks vanish") << "pick(1, 2)" << "(2)(2)";
        // The comma inside f(1, 2) belongs to the inner parentheses and does not split the outer
        // argument list, so logn still gets two arguments.
        QTest::newRow("nested arguments keep their parentheses") << "logn((c0), f(1, 2))"
                                                                 << "(log (((c0 )))/log ((f (1,2))))";
        QTest::newRow("a macro in an argument expands") << "logn(x, 2)" << "(log ((m0 ))/log ((2)))";
        // Arguments beyond the two named parameters are accepted and can be reached by number: $7
        // now inserts the eighth one, 8.
        QTest::newRow("ten arguments") << "pick(1,2,3,4,5,6,7,8,9,10)" << "(2)(8)(2)";
        QTest::newRow("unterminated string") << "\"abc" << "\"abc";
        QTest::newRow("empty") << "" << "";
    }

    void expansions()
    {
        QFETCH(QString, text);
        QFETCH(QString, expanded);
        // Created before the macros object, so that a complaint about the library itself would
        // fail the test too.
        MessageCatcher messages;
        FormulaMacros macros(library);
        QCOMPARE(macros.expandMacros(text), expanded);
        QCOMPARE(messages.texts, QStringList());
    }

    void expansionErrors_data()
    {
        QTest::addColumn<QString>("libraryText");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("input ends inside a call") << library << "logn(1, 2" << errorText(ErrorStrings::Err89);
        QTest::newRow("more than ten arguments") << library << "eleven(1,2,3,4,5,6,7,8,9,10,11)"
                                                 << errorText(ErrorStrings::Err90);
        // The 4100 plus signs make the single argument too long, whatever the expansion would have
        // produced from it.
        QTest::newRow("call too long for the buffer")
            << library << QStringLiteral("logn(%1, 2)").arg(QString(4100, QLatin1Char('+')))
            << errorText(ErrorStrings::Err88);
        QTest::newRow("macro expanding into itself") << "loop = loop;" << "loop" << errorText(ErrorStrings::Err89);
        // Every round puts out "1 +" before it comes back to a, so the recursion has to be stopped
        // even though output keeps growing.
        QTest::newRow("mutual recursion with output") << "a = 1 + b;\nb = a;" << "a"
                                                      << errorText(ErrorStrings::Err89);
        QTest::newRow("expansion doubling at every step") << "grow = grow grow;" << "grow"
                                                          << errorText(ErrorStrings::Err89);
        // Each use of a stays inside every bound of one expansion, and the
        // text is read on between them, but together they push back
        // millions of characters.
        QTest::newRow("expansions pushing back too much text in all")
            << QStringLiteral("a = %1;\nb = ;").arg(QStringLiteral("b ").repeated(400))
            << QStringLiteral("a ").repeated(1000) << errorText(ErrorStrings::Err89);
        // The explicit length 6 keeps the two leading NUL characters, at which a length found by
        // scanning would end the text.
        QTest::newRow("recursive definition with nameless parameter")
            << QString::fromUtf8("; a comment lin\x0e\nlogn(x,\xffn) = (log(x+(log(x) / log(n)og(d)\n\n"
                                 "logn(x, n) = (log(x)(log(xi h2\n")
            << QString::fromUtf8("\0\0logn", 6) << errorText(ErrorStrings::Err89);
        // Each expansion calls the macro again with its argument grown, until
        // the text pending reaches its bound.
        QTest::newRow("recursive call with a growing argument")
            << QStringLiteral("; a c m0;\nsinh2(v) = logn.\nsinh2(v)=  logn(v, 2+ 1c;")
            << QString::fromUtf8(" = logn\nsinh2\0u11 . .c1 = +s\xe7\xe7h", 31) << errorText(ErrorStrings::Err89);
    }

    void expansionErrors()
    {
        QFETCH(QString, libraryText);
        QFETCH(QString, text);
        QFETCH(QString, message);
        MessageCatcher messages;
        FormulaMacros macros(libraryText);
        // An empty list here shows that the library was read without complaint, so the message
        // checked below comes from the expansion.
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(macros.expandMacros(text), QString());
        QCOMPARE(messages.texts, QStringList({message}));
        // The object stays usable for the next buffer.
        QCOMPARE(macros.expandMacros(QStringLiteral("c1")), QStringLiteral("c1 "));
    }

    // A long argument used hundreds of times: the expansion, near the bound
    // on pending text, comes out whole, and a second buffer starts afresh
    // from what the first left in the evaluation buffer.
    void manyUsesOfALongArgument()
    {
        MessageCatcher messages;
        FormulaMacros macros(QStringLiteral("rep(a) = %1;").arg(QStringLiteral("a ").repeated(600)));
        const QString ones(1500, QLatin1Char('1'));
        // Each use gives the 1500 digits plus two parentheses, 600 * 1502 = 901200 characters in
        // all.
        QCOMPARE(macros.expandMacros(QStringLiteral("rep(%1)").arg(ones)),
                 QStringLiteral("(%1)").arg(ones).repeated(600));
        QCOMPARE(macros.expandMacros(QStringLiteral("rep(2)")), QStringLiteral("(2)").repeated(600));
        QCOMPARE(messages.texts, QStringList());
    }

    // Both calls fail with an empty result, but the same object reports the overflow to the user
    // just once.
    void longBufferMessageShowsOnce()
    {
        MessageCatcher messages;
        FormulaMacros macros(library);
        const QString tooLong = QStringLiteral("logn(%1)").arg(QString(5000, QLatin1Char('1')));
        QCOMPARE(macros.expandMacros(tooLong), QString());
        QCOMPARE(macros.expandMacros(tooLong), QString());
        QCOMPARE(messages.texts, QStringList({errorText(ErrorStrings::Err88)}));
    }

    void badLibraries_data()
    {
        QTest::addColumn<QString>("libraryText");
        QTest::addColumn<QStringList>("messages");
        const QStringList syntax{errorText(ErrorStrings::Err91)};
        QTest::newRow("no definition sign") << "ok = 1;\nabc(x) 2;" << syntax;
        QTest::newRow("escaped end of the last body") << "ok = 1;\nabc = 2\\" << syntax;
        QTest::newRow("parameter list not closed") << "abc(x, y" << syntax;
        // This row and the next fail without a message; the empty macro table is what shows the
        // failure.
        QTest::newRow("more than twenty parameters")
            << "ok = 1;\nf(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u) = 1;" << QStringList();
        QTest::newRow("parameter names too long")
            << QStringLiteral("f(%1, %1) = 1;").arg(QString(300, QLatin1Char('p'))) << QStringList();
        QTest::newRow("body too long") << QStringLiteral("f = %1;").arg(QString(4100, QLatin1Char('1')))
                                       << QStringList({errorText(ErrorStrings::Err88)});
    }

    // A failed reading leaves no macro defined.
    void badLibraries()
    {
        QFETCH(QString, libraryText);
        QFETCH(QStringList, messages);
        MessageCatcher catcher;
        FormulaMacros macros(libraryText);
        QCOMPARE(catcher.texts, messages);
        QVERIFY(macros.macroTable().isEmpty());
        // With no macro left, even ok, which some of the libraries define correctly before the bad
        // line, passes through as a plain word instead of becoming 1.
        QCOMPARE(macros.expandMacros(QStringLiteral("ok")), QStringLiteral("ok "));
    }

    // After its closing separator a definition ends the line, so b is not defined and reading goes
    // on with c on the next line.
    void restOfADefinitionLineIsIgnored()
    {
        FormulaMacros macros(QStringLiteral("a = 1; b = 2;\nc = 3;"));
        QCOMPARE(macros.buildNameList(), QStringList({"a", "c"}));
    }

    // Bodies are kept with parameters already replaced by $0, $1 and so on, again in any case: N
    // becomes $1 like n. Names carry the space that follows words in expanded text.
    void definitionsAreStoredSubstituted()
    {
        FormulaMacros macros(QStringLiteral("logn(x, n) = (log(x) / log(N));\nx = m0;"));
        QCOMPARE(macros.macroTable(),
                 QVector<StringPair>({{"logn ", "(log ($0)/log ($1))"}, {"x ", "m0 "}}));
    }

    // Sorting ignores case but keeps the spelling: by character code SUM would come before sinh.
    void nameList()
    {
        FormulaMacros macros(QStringLiteral("x = 1;\nSUM(a) = a;\nsinh(x) = x;"));
        QCOMPARE(macros.buildNameList(), QStringList({"sinh", "SUM", "x"}));
    }

    void matchingADefinition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("name");
        QTest::newRow("first use that matches") << "logn(c0, 2) + x" << "M0" << "x";
        QTest::newRow("definition trimmed") << "c1 + x" << "  m0 " << "x";
        QTest::newRow("no match") << "logn(c0, 2)" << "m1" << "";
        // The text names just sinh2; logn turns up when sinh2 is expanded, and its stored body,
        // marks included, equals the definition searched for.
        QTest::newRow("a macro inside an expansion") << "sinh2(c0)" << "(log ($0)/log ($1))" << "logn";
    }

    void matchingADefinition()
    {
        QFETCH(QString, text);
        QFETCH(QString, definition);
        QFETCH(QString, name);
        FormulaMacros macros(QStringLiteral("logn(x, n) = (log(x) / log(n));\nx = m0;\nsinh2(v) = logn(v, 2);"));
        QString found = QStringLiteral("stale");
        // matchMacro() returns true for a failed expansion, not for a match. Finding nothing is a
        // success that empties the name, which is why it starts out as "stale".
        QVERIFY(!macros.matchMacro(text, definition, found));
        QCOMPARE(found, name);
    }

    void matchingReportsAFailedExpansion()
    {
        MessageCatcher messages;
        FormulaMacros macros(QStringLiteral("f(a) = a;"));
        QString found;
        QVERIFY(macros.matchMacro(QStringLiteral("f(1"), QStringLiteral("nothing"), found));
        QVERIFY(found.isEmpty());
        QCOMPARE(messages.texts, QStringList({errorText(ErrorStrings::Err89)}));
    }
};

MP_TEST_MAIN(tst_FormulaMacros)
#include "tst_formulamacros.moc"
