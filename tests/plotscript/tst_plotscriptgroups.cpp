/*
 * Runs whole plot scripts through the lexer and parser and checks the parse result, the messages
 * shown, the error text and position, and the selections made. Each script sits in a local string
 * that is handed to initPlotScriptLex and then read by plotScriptALG_parse, so set-up, parse and
 * inspection must stay in that order. Selections are turned into short text, which lets one table
 * row state a whole outcome. A second check compares selections field by field, because the parser
 * data outlives a single parse and could carry old values along. Smaller checks cover titles,
 * legends and the yes-or-no questions asked about plot type codes.
 */
#include "resources/ErrorStrings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "plotscript/PlotScriptParser.h"
#include "plotscript/ScriptGroups.h"
#include "SelectionFields.h"
#include "support/MPTestMain.h"

#include "shell/MessageCatcher.h"

#include <QtTest>
#include <QStringList>

namespace {

QString err(ErrorStrings::ErrorStringId id)
{
    // Expected messages are looked up by id, so a change of wording in the string table does not
    // break the rows.
    return GetErrorString(id);
}

// A selection as text: its data groups separated by " | ", each as the
// window reference, the columns and the roles, with "X2" for a marked group.
QString describe(const PlotSelection &s)
{
    // A selection with window reference -1, columns 1 and 2, roles 0 and 1 and no mark becomes
    // "w-1 c1,2 r0,1". Without data groups the result is empty.
    QStringList groups;
    for (int g = 0; g < s.groupCount(); ++g) {
        QStringList columns;
        QStringList roles;
        for (int i = 0; i < s.columnCount(g); ++i) {
            columns << QString::number(s.m_columns[g][i]);
            roles << QString::number(s.m_roleFlags[g][i]);
        }
        // The window number fills %1 first. The three strings then go in together through one
        // arg() call, and an unmarked group leaves %4 empty.
        groups << QStringLiteral("w%1 c%2 r%3%4")
                      .arg(s.m_dataWindowId[g])
                      .arg(columns.join(QLatin1Char(',')), roles.join(QLatin1Char(',')),
                           s.isX2(g) ? QStringLiteral(" X2") : QString());
    }
    return groups.join(QStringLiteral(" | "));
}

QString describeAll(const PlotScriptData &data)
{
    // Braces keep one block's selection apart from the next, while " | " separates data groups
    // inside a block. An empty result therefore means that no block was kept.
    QStringList all;
    for (const PlotSelection &s : data.groups)
        all << QLatin1Char('{') + describe(s) + QLatin1Char('}');
    return all.join(QLatin1Char(' '));
}

QString manyPairs(int count)
{
    // Each pair starts with a space, so the text can be put straight after "begin_group". A count
    // of 2 gives " x 0 y 1 x 2 y 3", and each x opens a new data group when parsed.
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral(" x %1 y %2").arg(2 * i).arg(2 * i + 1);
    return text;
}

} // namespace

class tst_PlotScriptGroups : public QObject
{
    Q_OBJECT

    MessageCatcher catcher;
    // This reference binds to a member of catcher, so catcher has to be declared before it.
    QStringList &messages = catcher.texts;

private slots:
    // Qt Test calls init() before each data row, so messages caught in one row cannot count
    // towards the next.
    void init() { messages.clear(); }

    // Each row: the plot type, the script after it, the parse result, the
    // messages shown, the error text, the text the error position follows
    // (none: no position) and the selections made.
    void groups_data()
    {
        // QFETCH in groups() must use these same names and types, and each row must supply its
        // values in this order.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("groups");
        const QStringList none;
        const QString bad = QStringLiteral("Bad column address!");

        QTest::newRow("x 1 y 2 y 3") << "line" << "begin_group x 1 y 2 y 3 end_group" << 0 << none << "" << ""
                                     << "{w-1 c1,2,3 r0,0,0}";
        // A second x closes the running data group and opens another within the same block, so one
        // selection holds both.
        QTest::newRow("two data groups") << "line" << "begin_group x 1 y 2 x 3 y 4 end_group" << 0 << none << ""
                                         << "" << "{w-1 c1,2 r0,0 | w-1 c3,4 r0,0}";
        QTest::newRow("two blocks") << "scatter" << "begin_group x 1 y 2 end_group begin_group x 5 y 6 end_group"
                                    << 0 << none << "" << "" << "{w-1 c1,2 r0,0} {w-1 c5,6 r0,0}";
        // A line plot wants an x before its ys, so the parse stops at the y. The error goes to a
        // message box here, which leaves the error text empty and the position at -1.
        QTest::newRow("y first in a line plot") << "line" << "begin_group y 2 end_group" << 1
                                                << QStringList{err(ErrorStrings::Err120)} << "" << "" << "";
        // A histogram takes no x, so here a y may open the data group that a line plot refused
        // above.
        QTest::newRow("y in a histogram") << "histogram" << "begin_group y 2 end_group" << 0 << none << "" << ""
                                          << "{w-1 c2 r0}";
        // The first x has no y when the second one arrives, which gives the same error as an x
        // followed directly by end_group.
        QTest::newRow("x 1 x 2") << "line" << "begin_group x 1 x 2 y 3 end_group" << 1
                                 << QStringList{err(ErrorStrings::Err124)} << "" << "" << "";
        QTest::newRow("a lone x") << "line" << "begin_group x 1 end_group" << 1
                                  << QStringList{err(ErrorStrings::Err124)} << "" << "" << "";
        // Ordinary ys are not enough for double_y. The next row passes because y2 stores its
        // column with role 1 beside the role 0 columns.
        QTest::newRow("double y with only ys") << "double_y" << "begin_group x 1 y 2 y 3 end_group" << 1
                                               << QStringList{err(ErrorStrings::Err122)} << "" << "" << "";
        QTest::newRow("double y with a y2") << "double_y" << "begin_group x 1 y 2 y2 3 end_group" << 0 << none
                                            << "" << "" << "{w-1 c1,2,3 r0,0,1}";
        // In a double_x plot x2 opens a data group of its own and marks it X2, and the roles stay
        // 0. In the line plot two rows below, x2 only adds a column with role 1 to the current
        // group.
        QTest::newRow("double x") << "double_x" << "begin_group x 1 y 2 x2 3 y 4 end_group" << 0 << none << ""
                                  << "" << "{w-1 c1,2 r0,0 | w-1 c3,4 r0,0 X2}";
        QTest::newRow("double x without x2") << "double_x" << "begin_group x 1 y 2 end_group" << 1
                                             << QStringList{err(ErrorStrings::Err119)} << "" << "" << "";
        QTest::newRow("x2 in a line plot is a second-kind column")
            << "line" << "begin_group x 1 x2 2 end_group" << 0 << none << "" << "" << "{w-1 c1,2 r0,1}";
        // A data group holds 100 columns. The x takes one and the range fills the other 99 with 1
        // to 99, and the rest of the range is left out without an error.
        QTest::newRow("y 1 to 200") << "scatter" << "begin_group x 0 y 1 to 200 end_group" << 0 << none << ""
                                    << "" << [] {
                                           QStringList c{"0"}, r{"0"};
                                           for (int i = 1; i < 100; ++i) {
                                               c << QString::number(i);
                                               r << QStringLiteral("0");
                                           }
                                           return QStringLiteral("{w-1 c%1 r%2}").arg(c.join(','), r.join(','));
                                       }();
        // With no x in front, the same range ends in Err123 and no selection is kept, unlike the
        // row above.
        QTest::newRow("100 ys without an x") << "histogram" << "begin_group y 1 to 200 end_group" << 1
                                             << QStringList{err(ErrorStrings::Err123)} << "" << "" << "";
        // A range may run downwards, and the columns keep the order of the script: 5 to 2 gives 5,
        // 4, 3, 2.
        QTest::newRow("y 5 to 2") << "line" << "begin_group x 1 y 5 to 2 end_group" << 0 << none << "" << ""
                                  << "{w-1 c1,5,4,3,2 r0,0,0,0,0}";
        QTest::newRow("y2 range") << "double_y" << "begin_group x 1 y 2 y2 3 to 4 end_group" << 0 << none << ""
                                  << "" << "{w-1 c1,2,3,4 r0,0,1,1}";
        // Column 1000 is out of range, while column 0 is accepted in the range row above. This
        // error opens no message box and is reported through the error text and position.
        QTest::newRow("x 1000") << "line" << "begin_group x 1000 y 1 end_group" << 1 << none << bad << "x 1000" << "";
        // After y or y2 a "to" may follow, and the expected position lies behind the next token
        // instead of behind the number. For x, x2 and the end of a range it lies directly behind
        // the number.
        QTest::newRow("y 1000, one token later") << "line" << "begin_group x 1 y 1000 end_group" << 1 << none
                                                 << bad << "y 1000 end_group" << "";
        // The script needs no end_group, since the parse fails before one would be missed.
        QTest::newRow("y2 -1, one token later") << "double_y" << "begin_group x 1 y2 -1 title \"t\"" << 1 << none
                                                << bad << "-1 title" << "";
        QTest::newRow("x2 1000") << "double_x" << "begin_group x2 1000 y 1" << 1 << none << bad << "x2 1000" << "";
        QTest::newRow("range end 1000") << "line" << "begin_group x 1 y 1 to 1000 end_group" << 1 << none << bad
                                        << "to 1000" << "";
        // The leading space belongs to the message and is part of the comparison.
        QTest::newRow("x in a histogram") << "histogram" << "begin_group x 1 y 2 end_group" << 1 << none
                                          << " This plot type does not allow x variables!" << "x 1" << "";
        // Window numbers start at 1. Window n is stored as -n, so 3 becomes w-3, and a block that
        // names no window gets w-1.
        QTest::newRow("window 0") << "line" << "begin_group window 0 x 1 y 2 end_group" << 1
                                  << QStringList{err(ErrorStrings::Err147)} << "" << "" << "";
        QTest::newRow("window before the columns") << "line" << "begin_group window 3 x 1 y 2 end_group" << 0
                                                   << none << "" << "" << "{w-3 c1,2 r0,0}";
        // A window statement in the middle of a data group leaves that group alone: y 3 still
        // joins the group of window 1. The new window counts from the next x on.
        QTest::newRow("window serves later data groups")
            << "line" << "begin_group x 1 y 2 window 2 y 3 x 4 y 5 end_group" << 0 << none << "" << ""
            << "{w-1 c1,2,3 r0,0,0 | w-2 c4,5 r0,0}";
        // A box plot has no x to open the next data group, so the window statement does it and the
        // two ys end up apart.
        QTest::newRow("window starts a data group") << "box" << "begin_group y 1 window 2 y 2 end_group" << 0
                                                    << none << "" << "" << "{w-1 c1 r0 | w-2 c2 r0}";
        // The window is not reset at end_group, so the second block uses window 4 without naming
        // it.
        QTest::newRow("window position carries to the next block")
            << "line" << "begin_group window 4 x 1 y 2 end_group begin_group x 1 y 2 end_group" << 0 << none << ""
            << "" << "{w-4 c1,2 r0,0} {w-4 c1,2 r0,0}";
        QTest::newRow("a block without columns is dropped") << "histogram" << "begin_group end_group" << 0 << none
                                                            << "" << "" << "";
        // A failed parse keeps the blocks it has already closed, and only the block with the error
        // is missing.
        QTest::newRow("earlier blocks stay") << "line" << "begin_group x 1 y 2 end_group begin_group y 3" << 1
                                             << QStringList{err(ErrorStrings::Err120)} << "" << ""
                                             << "{w-1 c1,2 r0,0}";
        QTest::newRow("group statement outside a block") << "line" << "x 1" << 1 << none << "syntax error" << "x 1"
                                                         << "";
        // The position expected here is the end of the text, because the error only shows once the
        // script has run out.
        QTest::newRow("block left open") << "line" << "begin_group x 1 y 2" << 1 << none << "syntax error" << "y 2"
                                         << "";
        QTest::newRow("a second x in a column plot") << "column" << "begin_group x 1 y 2 x 3 y 4 end_group" << 1
                                                     << QStringList{"*"} << "*" << "x 3" << "";
        QTest::newRow("a window change in a stacked column plot")
            << "stack_column" << "begin_group x 1 y 2 window 2 y 3 end_group" << 1 << QStringList{"*"} << "*" << "window 2"
            << "";
        // "*40" stands for one selection with 40 data groups, as spelling them all out would be
        // unreadable. 40 is the largest number accepted.
        QTest::newRow("40 data groups") << "line" << "begin_group" + manyPairs(40) + " end_group" << 0 << none
                                        << "" << "" << "*40";
        // manyPairs counts from 0, so the 41st pair begins with x 80, and that is where the error
        // is expected.
        QTest::newRow("a 41st data group") << "line" << "begin_group" + manyPairs(41) + " end_group" << 1
                                           << QStringList{"*"} << "*" << "x 80" << "";
    }

    void groups()
    {
        QFETCH(QString, type);
        QFETCH(QString, body);
        QFETCH(int, result);
        QFETCH(QStringList, shown);
        QFETCH(QString, error);
        QFETCH(QString, after);
        QFETCH(QString, groups);
        QString text = QStringLiteral("script plot_type ") + type + QLatin1Char(' ') + body;
        // -2 is neither a position nor the -1 for no error, so it would show if the set-up or the
        // parser never wrote the variable.
        int errorPosition = -2;
        // The lexer reads from this string and writes to this variable during the parse, so both
        // must live until it is done.
        initPlotScriptLex(&text, &errorPosition, false);
        QCOMPARE(plotScriptALG_parse(), result);
        // For the line plot with body "x 1" the text is "script plot_type line x 1". "x 1" is
        // found at 22 and is 3 long, so 25 is expected. The first match counts, so a row's search
        // text must not occur earlier in the script.
        QCOMPARE(errorPosition, after.isEmpty() ? -1 : int(text.indexOf(after) + after.size()));
        const QString errorText = getPlotScriptALG_ErrorMsg();
        // "*": a message of the parser's own, the same in the box and the error text.
        if (error == QLatin1String("*")) {
            // Without this check, an empty error text together with an empty message would pass
            // the comparison below.
            QVERIFY(!errorText.isEmpty());
            QCOMPARE(messages, QStringList{errorText});
        } else {
            QCOMPARE(errorText, error);
            QCOMPARE(messages, shown);
        }
        const PlotScriptData &data = getScriptParserData().scriptData;
        if (groups.startsWith(QLatin1Char('*'))) {
            QCOMPARE(data.groups.size(), 1);
            QCOMPARE(data.groups[0].groupCount(), groups.mid(1).toInt());
        } else {
            QCOMPARE(describeAll(data), groups);
        }
        // The working selection is closed after every block.
        if (result == 0)
            QCOMPARE(getScriptParserData().groupSelection.groupCount(), 0);
    }

    // A group after larger ones holds nothing of theirs, in its unused
    // columns and data groups too; so does the first group of the next parse.
    void groupsStartFromZero_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("more columns") << "begin_group x 1 y 2 y 3 y 4 y 5 end_group";
        QTest::newRow("more data groups")
            << "begin_group x 1 y 2 y 3 x 4 y 5 x 6 y 7 x 8 y2 9 y 10 end_group";
        QTest::newRow("an empty group after a full one") << "begin_group x 3 y 2 y 5 end_group begin_group end_group";
        QTest::newRow("40 data groups") << "begin_group" + manyPairs(40) + " end_group";
    }

    void groupsStartFromZero()
    {
        // The result of the parse is not compared here, because a script that stopped early would
        // leave a different last group and fail the field comparison.
        QFETCH(QString, before);
        PlotSelection expected;
        // What is not assigned below keeps its value from init(), including the role flags and the
        // unused slots, and the parsed group must match it there too.
        expected.init();
        expected.m_numGroups = 1;
        // A block that names no window has -1 in both fields.
        expected.m_dataWindowId[0] = expected.m_winRef[0] = -1;
        expected.m_numColumns[0] = 2;
        expected.m_columns[0][0] = 11;
        expected.m_columns[0][1] = 12;
        const QString last = QStringLiteral(" begin_group x 11 y 12 end_group");
        // The order of the two scripts matters. The first puts the larger block and the small one
        // into one parse, and the second then parses the small block alone, so it would show
        // anything the first parse left behind.
        for (const QString &text : {QStringLiteral("script plot_type line ") + before + last,
                                    QStringLiteral("script plot_type line") + last}) {
            // The lexer takes a pointer to a string that is not const, and the loop variable is
            // const, so it gets a copy that lives through the parse.
            QString script = text;
            initPlotScriptLex(&script, nullptr, false);
            plotScriptALG_parse();
            const PlotScriptData &data = getScriptParserData().scriptData;
            QVERIFY(!data.groups.isEmpty());
            // Hex text makes a differing byte readable in the failure message.
            QCOMPARE(allSelectionFields(data.groups[data.groups.size() - 1]).toHex(), allSelectionFields(expected).toHex());
        }
    }

    void titlesAndLegends()
    {
        // No plot_type is given, and the x and y statements must still be accepted.
        QString text = QStringLiteral("script begin_group title \"A\" title \"B\" legend \"l1\" legend \"l2\" x 1 y 2 "
                                      "end_group begin_group legend \"m\" x 1 y 2 end_group begin_group x 1 y 2 "
                                      "end_group");
        initPlotScriptLex(&text, nullptr, false);
        QCOMPARE(plotScriptALG_parse(), 0);
        const PlotScriptData &data = getScriptParserData().scriptData;
        const QChar separator = GetConstNumberSettings().groupSeparator;
        QCOMPARE(data.titles, (QStringList{"A", "B"}));
        // Titles become one entry each, but the legends of one block are joined into a single
        // entry. The third block has no legend and adds no entry, so an index into legends does
        // not always match the index of the block.
        QCOMPARE(data.legends, (QStringList{QStringLiteral("l1") + separator + QStringLiteral("l2"), "m"}));
        QCOMPARE(data.groups.size(), 3);
    }

    void planeSets_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("x");
        QTest::addColumn<bool>("x2");
        QTest::addColumn<bool>("y2");
        // These numbers are the values the plot type keywords carry, such as 1 for line, 3 for
        // histogram and 19 for double_xy.
        QTest::newRow("line") << 1 << true << false << false;
        QTest::newRow("histogram") << 3 << false << false << false;
        QTest::newRow("summary column") << 25 << false << false << false;
        QTest::newRow("double xy") << 19 << true << true << true;
        QTest::newRow("bubble") << 29 << true << false << true;
        // Codes that belong to no plot type, here 40 and 0, answer as the line plot does: x is
        // allowed, x2 and y2 are not.
        QTest::newRow("outside the codes") << 40 << true << false << false;
        QTest::newRow("zero") << 0 << true << false << false;
    }

    void planeSets()
    {
        QFETCH(int, type);
        QFETCH(bool, x);
        QFETCH(bool, x2);
        QFETCH(bool, y2);
        QCOMPARE(XPlot(type), x);
        QCOMPARE(X2Plot(type), x2);
        QCOMPARE(Y2Plot(type), y2);
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included here, after the class.
MP_TEST_MAIN(tst_PlotScriptGroups)
#include "tst_plotscriptgroups.moc"
