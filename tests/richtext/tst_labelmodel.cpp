/*
 * Pins down how a label behaves in memory: which run answers for an index or offset, what survives
 * truncating and clearing, where lines begin and how escaped text is shortened. Helpers in the
 * unnamed namespace build runs and three-run labels, and the font family of a returned run tells a
 * test which one was picked. Table-driven tests take their rows from the slot of the same name
 * ending in _data. No label is shared between tests.
 */
#include "richtext/MPLabel.h"
#include "support/MPTestMain.h"

// The label model: runs, their lookups and clamps, line splitting and the
// reduction of escaped text. Texts in the tables are C++ literals: "\\" is one
// backslash character, "\n" the newline character.
class TestLabelModel : public QObject
{
    Q_OBJECT
private slots:
    void textConstructorStartsRunAtZero();
    void addTextRun_data();
    void addTextRun();
    void truncateTextKeepsRunAtCut();
    void truncateRunCount_data();
    void truncateRunCount();
    void styleRunIndexClamps();
    void labelRun_data();
    void labelRun();
    void runIndexFromOffset_data();
    void runIndexFromOffset();
    void runCountInRange();
    void runSettersClamp();
    void fontListInOrderOfFirstUse();
    void clearingKeepsFirstRun();
    void labelWithoutRunsGetsDefaultRun();
    void disorderedAndStrayStartsStayInsideText();
    void copyLeavesScratchFont();
    void lineSplitting_data();
    void lineSplitting();
    void reduction_data();
    void reduction();
};

namespace {
MPStyleRun run(const QString &family, int points, short color, int start)
{
    return MPStyleRun(QFont(family, points), color, start);
}

// Gives each run its own family, so a family name alone identifies the run a lookup picked.
// Callers pass 3 and 5 with seven characters: A covers 0 to 2, B covers 3 and 4, C covers 5 and 6.
MPLabel threeRuns(const QString &text, int second, int third)
{
    MPLabel label(text, run("A", 10, 7, 0));
    label.addRun(run("B", 11, 2, second));
    label.addRun(run("C", 12, 3, third));
    return label;
}
} // namespace

// The first run has to cover the text from its beginning, so both constructors override the start
// they are given: 17 and 9 become 0.
void TestLabelModel::textConstructorStartsRunAtZero()
{
    const MPLabel label("abc", run("A", 10, 2, 17));
    QCOMPARE(label.getRunCount(), 1);
    QCOMPARE(label.getStyleRun(0).start, 0);
    QCOMPARE(label.getStyleRun(0).color, short(2));
    const MPLabel empty{run("A", 10, 2, 9)};
    QCOMPARE(empty.getRunCount(), 1);
    QCOMPARE(empty.getStyleRun(0).start, 0);
}

// The text, not the number of runs, decides between replacing and appending. With empty text,
// three old runs give way to the new one at 0; with "abc" the new run is added and starts at 3,
// the old text length.
void TestLabelModel::addTextRun_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("runsBefore");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("runsAfter");
    QTest::addColumn<int>("lastStart");
    QTest::newRow("empty label with runs") << QString() << 3 << "xy" << 1 << 0;
    QTest::newRow("empty label without runs") << QString() << 0 << "xy" << 1 << 0;
    QTest::newRow("text appends a run") << "abc" << 1 << "abcxy" << 2 << 3;
    QTest::newRow("text with two runs") << "abcd" << 2 << "abcdxy" << 3 << 4;
}

void TestLabelModel::addTextRun()
{
    QFETCH(QString, before);
    QFETCH(int, runsBefore);
    QFETCH(QString, after);
    QFETCH(int, runsAfter);
    QFETCH(int, lastStart);
    MPLabel label;
    // Assigned directly, because addText would give a label without runs a default one and spoil
    // the row that starts with none.
    label.text = before;
    for (int i = 0; i < runsBefore; ++i)
        label.addRun(run("Old", 9, 1, i));
    label.addTextRun("xy", run("New", 14, 4, 42));
    QCOMPARE(label.text, after);
    QCOMPARE(label.getRunCount(), runsAfter);
    QCOMPARE(label.getStyleRuns().last().start, lastStart);
    QCOMPARE(label.getStyleRuns().last().font.family(), QString("New"));
}

// A run that starts exactly at the cut stays, although it covers no character: of the runs at 0, 3
// and 5, a cut at 3 drops only the last.
void TestLabelModel::truncateTextKeepsRunAtCut()
{
    MPLabel label = threeRuns("abcdefg", 3, 5);
    label.truncateText(3);
    QCOMPARE(label.text, QString("abc"));
    QCOMPARE(label.getRunCount(), 2);
    QCOMPARE(label.getStyleRun(1).start, 3);
}

// The argument acts as the index of the last run to keep, not as a count: 1 leaves runs 0 and 1.
// Negative values act like 0, so the first run survives.
void TestLabelModel::truncateRunCount_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("runs");
    QTest::newRow("negative keeps one") << -3 << 1;
    QTest::newRow("zero keeps one") << 0 << 1;
    QTest::newRow("one keeps two") << 1 << 2;
    QTest::newRow("short enough untouched") << 5 << 3;
}

void TestLabelModel::truncateRunCount()
{
    QFETCH(int, n);
    QFETCH(int, runs);
    MPLabel label = threeRuns("abcdefg", 3, 5);
    label.truncateRunCount(n);
    QCOMPARE(label.getRunCount(), runs);
    QCOMPARE(label.getStyleRun(0).font.family(), QString("A"));
}

// Reads clamp the index at both ends, and a write past the end lands on the last run: index 99
// replaces C with Z and the count stays 3.
void TestLabelModel::styleRunIndexClamps()
{
    MPLabel label = threeRuns("abcdefg", 3, 5);
    QCOMPARE(label.getStyleRun(-4).font.family(), QString("A"));
    QCOMPARE(label.getStyleRun(99).font.family(), QString("C"));
    label.setStyleRun(99, run("Z", 20, 5, 6));
    QCOMPARE(label.getStyleRun(2).font.family(), QString("Z"));
    QCOMPARE(label.getStyleRun(2).start, 6);
    QCOMPARE(label.getRunCount(), 3);
}

void TestLabelModel::labelRun_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("covered");
    QTest::addColumn<QString>("family");
    QTest::newRow("last run") << 1 << "ef" << "B";
    QTest::newRow("past the end") << 7 << "ef" << "B";
    QTest::newRow("first run") << 0 << "abcd" << "A";
    QTest::newRow("below zero") << -2 << "abcd" << "A";
}

void TestLabelModel::labelRun()
{
    QFETCH(int, index);
    QFETCH(QString, covered);
    QFETCH(QString, family);
    MPLabel label("abcdef", run("A", 10, 7, 0));
    label.addRun(run("B", 10, 7, 4));
    MPStyleRun out;
    QCOMPARE(label.getLabelRun(index, out), covered);
    QCOMPARE(out.font.family(), family);
}

// A run owns the offset at which it starts, so 3 answers B and not A. Offsets outside the text
// fall to the nearest end: 40 to the last run, -1 to the first.
void TestLabelModel::runIndexFromOffset_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("index");
    QTest::newRow("start") << 0 << 0;
    QTest::newRow("inside first") << 2 << 0;
    QTest::newRow("at second start") << 3 << 1;
    QTest::newRow("at third start") << 5 << 2;
    QTest::newRow("past the text") << 40 << 2;
    QTest::newRow("negative") << -1 << 0;
}

void TestLabelModel::runIndexFromOffset()
{
    QFETCH(int, offset);
    QFETCH(int, index);
    const MPLabel label = threeRuns("abcdefg", 3, 5);
    QCOMPARE(label.getRunIndexFromOffset(offset), index);
    QCOMPARE(label.getRunFromOffset(offset).font.family(), label.getStyleRun(index).font.family());
    const MPLabel single("abc", run("A", 10, 7, 0));
    QCOMPARE(single.getRunIndexFromOffset(offset), 0);
}

// The second argument is a length, not an end offset. From 3, two characters reach offset 4 and
// stay inside B; three reach 5, where C starts, so the count becomes 2. The third argument
// receives the index of the first run touched.
void TestLabelModel::runCountInRange()
{
    const MPLabel label = threeRuns("abcdefg", 3, 5);
    int first = -1;
    QCOMPARE(label.getRunCountInRange(1, 5, first), 3);
    QCOMPARE(first, 0);
    QCOMPARE(label.getRunCountInRange(3, 2, first), 1);
    QCOMPARE(first, 1);
    QCOMPARE(label.getRunCountInRange(3, 3, first), 2);
    QCOMPARE(first, 1);
}

// The setters limit what they store: colours to 0 through 71, point size to at least 1, start to
// at least 0. The constructor does not limit the colour, so -1 can enter through it.
void TestLabelModel::runSettersClamp()
{
    MPStyleRun r;
    r.setColor(-1);
    QCOMPARE(r.color, short(0));
    r.setColor(200);
    QCOMPARE(r.color, short(71));
    QCOMPARE(MPStyleRun(QFont(), -1, 0).color, short(-1));
    r.setPointSize(0);
    QCOMPARE(r.getPointSize(), 1);
    r.setStart(-6);
    QCOMPARE(r.start, 0);
    r.setFont("Fam", 14, true, true, true);
    QCOMPARE(r.getFamily(), QString("Fam"));
    QCOMPARE(r.getPointSize(), 14);
    QVERIFY(r.isBold());
    QVERIFY(r.isItalic());
    QVERIFY(r.isUnderline());
    // Oblique counts as italic too. The weights 57 and 58 fix the exact limit for bold, and
    // setting them replaces the bold state left by setFont.
    r.font.setStyle(QFont::StyleOblique);
    QVERIFY(r.isItalic());
    r.font.setWeight(57);
    QVERIFY(!r.isBold());
    r.font.setWeight(58);
    QVERIFY(r.isBold());
}

// Only the family decides whether a font is new: the second B differs in size yet adds no entry.
void TestLabelModel::fontListInOrderOfFirstUse()
{
    MPLabel label("abcdef", run("B", 10, 7, 0));
    label.addRun(run("A", 10, 7, 2));
    label.addRun(run("B", 12, 7, 3));
    label.addRun(run("C", 10, 7, 4));
    QCOMPARE(label.getFontList(), QStringList({"B", "A", "C"}));
}

// clearText and replaceText leave one run, while clear removes them all. After clear, replaceText
// therefore has to supply a run itself.
void TestLabelModel::clearingKeepsFirstRun()
{
    MPLabel label = threeRuns("abcdefg", 3, 5);
    label.clearText();
    QVERIFY(label.isEmpty());
    QCOMPARE(label.getRunCount(), 1);
    QCOMPARE(label.getStyleRun(0).font.family(), QString("A"));

    label = threeRuns("abcdefg", 3, 5);
    label.replaceText("new");
    QCOMPARE(label.text, QString("new"));
    QCOMPARE(label.getRunCount(), 1);

    label.clear();
    QVERIFY(label.isEmpty());
    QCOMPARE(label.getRunCount(), 0);
    label.replaceText("x");
    QCOMPARE(label.getRunCount(), 1);
}

void TestLabelModel::labelWithoutRunsGetsDefaultRun()
{
    MPLabel label;
    label.addText("abc");
    QCOMPARE(label.getRunCount(), 1);
    QCOMPARE(label.getStyleRun(0).color, short(7));
    QCOMPARE(label.getStyleRun(0).start, 0);
    QCOMPARE(label.getStyleRun(0).font, GetDefaultLabelFont());

    // Lookups on a label that has lost its runs answer the default run.
    MPLabel bare;
    // Setting the member directly bypasses addText and leaves text without a run. Below, out
    // starts with colour 3, so the 7 found afterwards must have been written by getLabelRun.
    bare.text = "abc";
    const MPLabel &constBare = bare;
    QCOMPARE(constBare.getStyleRun(3).color, short(7));
    MPStyleRun out(QFont(), 3, 3);
    QCOMPARE(constBare.getLabelRun(0, out), QString("abc"));
    QCOMPARE(out.color, short(7));
}

// addRun keeps runs that are out of order or outside the text. Cutting a piece by such starts must
// still give a substring of the text, possibly an empty one. The loop from -1 to 6 passes both
// ends of the five indices.
void TestLabelModel::disorderedAndStrayStartsStayInsideText()
{
    MPLabel label("abcdef", run("A", 10, 7, 0));
    label.addRun(run("B", 10, 7, 5));
    label.addRun(run("C", 10, 7, 2));
    label.addRun(run("D", 10, 7, 900));
    label.addRun(run("E", 10, 7, -40));
    MPStyleRun out;
    for (int i = -1; i < 7; ++i) {
        const QString piece = label.getLabelRun(i, out);
        QVERIFY(piece.size() <= label.text.size());
        QVERIFY(label.text.contains(piece));
    }
    QCOMPARE(label.getLabelRun(3, out), QString());
}

// Copy construction leaves currentFont behind, whereas assignment carries it over; the font
// options survive the copy.
void TestLabelModel::copyLeavesScratchFont()
{
    MPLabel label("abc", run("A", 10, 7, 0));
    label.currentFont = QFont("Scratch", 31);
    label.setFontOptions(0.3, 0.2, 0.5, "Alt");
    const MPLabel copy(label);
    QVERIFY(copy.currentFont.family() != QString("Scratch"));
    QCOMPARE(copy.getSuperScriptOffset(), 0.3);
    QCOMPARE(copy.getSubscriptOffSet(), 0.2);
    QCOMPARE(copy.getSubSuperScaling(), 0.5);
    QCOMPARE(copy.getAltFontFamily(), QString("Alt"));
    MPLabel assigned;
    assigned = label;
    QCOMPARE(assigned.currentFont.family(), QString("Scratch"));
    QVERIFY(assigned == label);
    assigned.initSubSuperAltFont();
    QCOMPARE(assigned.getSuperScriptOffset(), 0.44);
    QCOMPARE(assigned.getSubSuperScaling(), 0.77);
    QCOMPARE(assigned.getAltFontFamily(), GetDefaultAltFontFamily());
}

// A line's start is the offset of its first character, and its visible length stops before the
// break. A newline takes one character and the \r escape two, so in "a\rb" the second line starts
// at 3. Breaks at the end open no further line.
void TestLabelModel::lineSplitting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("starts");
    QTest::addColumn<QVector<int>>("visible");
    QTest::newRow("one line") << "abc" << QVector<int>{0} << QVector<int>{3};
    // Backslashes are not paired here: the second one, at offset 2, forms a break with the r after
    // it. That leaves x and one backslash visible, and y starts at 4.
    QTest::newRow("escaped backslash then r") << "x\\\\ry" << QVector<int>{0, 4} << QVector<int>{2, 1};
    QTest::newRow("newline at end") << "ab\n" << QVector<int>{0} << QVector<int>{2};
    QTest::newRow("break escape at end") << "ab\\r" << QVector<int>{0} << QVector<int>{2};
    QTest::newRow("mixed breaks at end") << "ab\n\\r\n" << QVector<int>{0} << QVector<int>{2};
    QTest::newRow("empty line between") << "ab\n\ncd" << QVector<int>{0, 3, 4} << QVector<int>{2, 0, 2};
    QTest::newRow("break escape between") << "a\\rb" << QVector<int>{0, 3} << QVector<int>{1, 1};
    QTest::newRow("breaks only") << "\n\\r\n" << QVector<int>{0} << QVector<int>{0};
    QTest::newRow("other escapes stay") << "a\\ub\\nc" << QVector<int>{0} << QVector<int>{7};
    QTest::newRow("trailing backslash") << "ab\\" << QVector<int>{0} << QVector<int>{3};
    QTest::newRow("empty") << QString() << QVector<int>{} << QVector<int>{};
}

void TestLabelModel::lineSplitting()
{
    QFETCH(QString, text);
    QFETCH(QVector<int>, starts);
    QFETCH(QVector<int>, visible);
    MPLabel label(text, MPStyleRun());
    QVector<int> lineStarts;
    // This call fills lineStarts, which getVisibleLength needs below.
    QCOMPARE(label.getLineCount(lineStarts), starts.size());
    QCOMPARE(lineStarts, starts);
    QVector<int> lengths;
    for (int line = 0; line < lineStarts.size(); ++line)
        lengths.append(label.getVisibleLength(line, lineStarts));
    QCOMPARE(lengths, visible);
}

void TestLabelModel::reduction_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("reduced");
    QTest::newRow("superscript twice") << "a\\u\\ub" << "a\\ub";
    QTest::newRow("sub replaces super") << "a\\u\\db" << "a\\db";
    QTest::newRow("font on then normal") << "a\\f\\nb" << "ab";
    QTest::newRow("already shortest") << "\\fa\\ub\\nc" << "\\fa\\ub\\nc";
    QTest::newRow("unknown pair dropped") << "a\\qb" << "ab";
    QTest::newRow("escaped backslash kept") << "a\\\\b" << "a\\\\b";
    QTest::newRow("final escape kept") << "ab\\u" << "ab\\u";
    QTest::newRow("trailing backslash dropped") << "ab\\" << "ab";
    QTest::newRow("escape moved to its character") << "\\ua\\n\\nb" << "\\ua\\nb";
    QTest::newRow("normal without state") << "\\na\\nb" << "ab";
    // A line break resets the state by itself: b needs no \n before it, and a shift wanted on the
    // next line has to be written again.
    QTest::newRow("newline resets") << "\\ua\nb" << "\\ua\nb";
    QTest::newRow("state after newline re-emitted") << "\\ua\n\\ub" << "\\ua\n\\ub";
    QTest::newRow("break escape resets") << "\\fa\\r\\fb" << "\\fa\\r\\fb";
    QTest::newRow("font kept while shift ends") << "\\f\\ua\\n\\fb" << "\\u\\fa\\n\\fb";
    QTest::newRow("font then shift") << "\\fa\\db" << "\\fa\\db";
    QTest::newRow("empty") << "" << "";
}

void TestLabelModel::reduction()
{
    QFETCH(QString, input);
    QFETCH(QString, reduced);
    QCOMPARE(MPLabel::reduceStyleString(input), reduced);
    // Reducing a text that is already reduced must change nothing.
    QCOMPARE(MPLabel::reduceStyleString(reduced), reduced);
}

MP_TEST_MAIN(TestLabelModel)
#include "tst_labelmodel.moc"
