/*
 * Exercises helpers that detect and convert line ends, split text into lines and turn a QString
 * into code points. For slots paired with a "_data" slot, Qt Test runs the "_data" slot first and
 * then calls the test once per row, with QFETCH reading the columns by name. The remaining slots
 * build their own input, because they need pointers into a buffer or a changed setting. State is
 * local to each slot except for the shared number settings, which one slot alters and puts back.
 */
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/TextHelpers.h"
#include "support/MPTestMain.h"

class tst_TextHelpers : public QObject
{
    Q_OBJECT
private slots:
    void tests_data();
    void tests();
    void conversions_data();
    void conversions();
    void toLocalWhereTheLineEndIsCRLF();
    void lineReading();
    void lineReadingWithTwoEnds();
    void wideStrings_data();
    void wideStrings();
};

namespace
{

enum Test { EOL, CROnly, CR, NLOnly, NL, CRNL };
// The values index the function table in conversions(), so the enumerators and that table must
// keep the same order; Normalize is 4 and picks normalizeEOL.
enum Conversion { CRNLtoNL, NLtoCRNL, CRtoNL, NLtoCR, Normalize, ToLocal, FinalEOL, RemoveFinal };

} // namespace

void tst_TextHelpers::tests_data()
{
    QTest::addColumn<QString>("text");
    // The six flags are positional and must match the order in which tests() builds its vector.
    // The "only" flags mean that the other character is absent from the text altogether, so a CR
    // LF pair clears both of them.
    QTest::addColumn<QVector<bool>>("expected"); // EOL, CR only, CR, NL only, NL, CR NL
    QTest::newRow("none") << "abc" << QVector<bool>{false, false, false, false, false, false};
    QTest::newRow("lone CR") << "a\rb" << QVector<bool>{true, true, true, false, false, false};
    QTest::newRow("lone LF") << "a\nb" << QVector<bool>{true, false, false, true, true, false};
    QTest::newRow("pair") << "a\r\nb" << QVector<bool>{true, false, true, false, true, true};
    // Both characters are present, so CR and NL are true and both "only" flags false, yet the last
    // flag stays false because a pair needs CR directly before LF.
    QTest::newRow("LF then CR is no pair")
        << "a\n\rb" << QVector<bool>{true, false, true, false, true, false};
    QTest::newRow("empty") << "" << QVector<bool>{false, false, false, false, false, false};
}

void tst_TextHelpers::tests()
{
    QFETCH(QString, text);
    QFETCH(QVector<bool>, expected);
    const QVector<bool> got{containsEOL(text),    containsCROnly(text), containsCR(text),
                            containsNLOnly(text), containsNL(text),     containsCRNL(text)};
    QCOMPARE(got, expected);
}

void tst_TextHelpers::conversions_data()
{
    // The enum travels as a plain int, which Qt Test can store in a column without a metatype
    // declaration.
    QTest::addColumn<int>("conversion");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("pairs to LF") << int(CRNLtoNL) << "a\r\nb\rc\r\n"
                                 << "a\nb\rc\n";
    // Each LF becomes CR LF whatever stands before it, so converting text that already has pairs
    // is not idempotent: "\r\n" turns into "\r\r\n".
    QTest::newRow("LF to pairs, an existing pair gains a CR") << int(NLtoCRNL) << "a\nb\r\n"
                                                              << "a\r\nb\r\r\n";
    // CR is replaced character by character, so a pair yields two LFs and the text gains an empty
    // line. Text with pairs needs the pair conversion instead.
    QTest::newRow("CR to LF") << int(CRtoNL) << "a\r\nb\r"
                              << "a\n\nb\n";
    QTest::newRow("LF to CR") << int(NLtoCR) << "a\nb\n"
                              << "a\rb\r";
    // One pair is enough to make normalising treat pairs as the line end and leave lone CRs alone.
    // Lone CRs become LF in the next row, where the text has no pair.
    QTest::newRow("normalise keeps a lone CR beside a pair") << int(Normalize) << "a\r\nb\rc"
                                                             << "a\nb\rc";
    QTest::newRow("normalise lone CRs") << int(Normalize) << "a\rb\r"
                                        << "a\nb\n";
    QTest::newRow("normalise leaves LFs") << int(Normalize) << "a\nb\n"
                                          << "a\nb\n";
    // The expected text holds only while the localLineEnd setting is LF;
    // toLocalWhereTheLineEndIsCRLF() covers the other case.
    QTest::newRow("to local on this platform is LF") << int(ToLocal) << "a\nb\n"
                                                     << "a\nb\n";
    QTest::newRow("final LF added") << int(FinalEOL) << "abc"
                                    << "abc\n";
    QTest::newRow("final LF kept") << int(FinalEOL) << "abc\n"
                                   << "abc\n";
    QTest::newRow("empty text gains one LF") << int(FinalEOL) << ""
                                             << "\n";
    QTest::newRow("final CR is not an LF") << int(FinalEOL) << "abc\r"
                                           << "abc\r\n";
    QTest::newRow("both final LFs removed") << int(RemoveFinal) << "ab\n\n"
                                            << "ab";
    QTest::newRow("one LF becomes empty") << int(RemoveFinal) << "\n"
                                          << "";
    QTest::newRow("CR of a final pair stays") << int(RemoveFinal) << "ab\r\n"
                                              << "ab\r";
    QTest::newRow("inner LF stays") << int(RemoveFinal) << "a\nb"
                                    << "a\nb";
}

void tst_TextHelpers::conversions()
{
    QFETCH(int, conversion);
    QFETCH(QString, before);
    QFETCH(QString, after);
    using Convert = QString &(*)(QString &);
    // The initialiser order follows Conversion, and nothing but the data rows checks the match.
    const Convert converts[] = {convertCRNLtoNL, convertNLtoCRNL,          convertCRtoNL, convertNLtoCR,
                                normalizeEOL,    convertNormalizedToLocal, checkFinalEOL, removeFinalEOL};
    QString text = before;
    QString &result = converts[conversion](text);
    // Comparing addresses proves that the helper edits its argument in place and returns that same
    // object, which is what lets calls be chained.
    QCOMPARE(&result, &text);
    QCOMPARE(text, after);
}

void tst_TextHelpers::toLocalWhereTheLineEndIsCRLF()
{
    // This is a reference to shared settings, so the assignment below changes what
    // convertNormalizedToLocal() sees.
    NumberSettings &settings = GetNumberSettings();
    const QString saved = settings.localLineEnd;
    settings.localLineEnd = QStringLiteral("\r\n");
    QString text = QStringLiteral("a\nb\n");
    convertNormalizedToLocal(text);
    QString noLines = QStringLiteral("ab");
    convertNormalizedToLocal(noLines);
    // The setting is restored before the comparisons because a failing QCOMPARE returns from the
    // slot at once, which would leave CR LF in place for later tests.
    settings.localLineEnd = saved;
    QCOMPARE(text, QStringLiteral("a\r\nb\r\n"));
    QCOMPARE(noLines, QStringLiteral("ab"));
}

void tst_TextHelpers::lineReading()
{
    const QString text = QStringLiteral("ab\ncd");
    // The raw pointers stay valid because text is const and outlives them; a detach or
    // reallocation would leave them dangling.
    const QChar *first = text.constData();
    const QChar *last = first + text.size();
    QString line = QStringLiteral("old");
    // The final true asks for a space in place of the consumed LF. The result points past that LF,
    // at offset 3, ready to be passed in as the next start.
    const QChar *next = getLineFromText(line, first, last, QLatin1Char('\n'), true);
    QCOMPARE(line, QStringLiteral("ab "));
    QCOMPARE(next, first + 3);
    next = getLineFromText(line, next, last, QLatin1Char('\n'), true);
    // The range ran out before an end character was found, so no space is added even though the
    // flag is true.
    QCOMPARE(line, QStringLiteral("cd"));
    QCOMPARE(next, last);

    next = getLineFromText(line, first, last, QLatin1Char('\n'), false);
    QCOMPARE(line, QStringLiteral("ab"));
    // An empty range still clears the "ab" left by the previous call, so a caller never sees a
    // stale line.
    next = getLineFromText(line, last, last, QLatin1Char('\n'), true);
    QCOMPARE(line, QString());
    QCOMPARE(next, last);

    // An end character at the very start gives an empty line.
    const QString blank = QStringLiteral("\nx");
    next = getLineFromText(line, blank.constData(), blank.constData() + 2, QLatin1Char('\n'), false);
    QCOMPARE(line, QString());
    QCOMPARE(next, blank.constData() + 1);
}

void tst_TextHelpers::lineReadingWithTwoEnds()
{
    const QString text = QStringLiteral("a;b\tc");
    const QChar *first = text.constData();
    const QChar *last = first + text.size();
    QString line;
    QStringList parts;
    // The loop ends because each call moves p past the end character or to last: offsets 2, 4 and
    // then 5 for this text. Either end character may close a part.
    for (const QChar *p = first; p != last;) {
        p = getLineFromText2(line, p, last, QLatin1Char('\t'), QLatin1Char(';'), false);
        parts << line;
    }
    QCOMPARE(parts, QStringList({"a", "b", "c"}));
}

void tst_TextHelpers::wideStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<uint>>("wide");
    QTest::newRow("empty") << QString() << QVector<uint>{0};
    QTest::newRow("ascii") << "ab" << QVector<uint>{0x61, 0x62, 0};
    // The vector has one entry per UTF-16 unit plus a terminator. This text has three units but
    // two code points, so of its four entries the last two are zero.
    QTest::newRow("surrogate pair is one code point")
        << QString::fromUtf8("a\xf0\x9f\x98\x80") << QVector<uint>{0x61, 0x1F600, 0, 0};
}

void tst_TextHelpers::wideStrings()
{
    QFETCH(QString, text);
    QFETCH(QVector<uint>, wide);
    QCOMPARE(toWideString(text), wide);
}

// The moc output is included below because a Q_OBJECT class defined in a .cpp file needs its
// meta-object code in the same translation unit.
MP_TEST_MAIN(tst_TextHelpers)
#include "tst_texthelpers.moc"
