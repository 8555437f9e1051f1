/*
 * Turns a t-test record into titles and one or two tables, either as formatted text at a cursor or
 * as a plain string. Both outputs start from the same three builders, so screen, printer and
 * clipboard carry the same figures and differ only in how the pieces are joined. No statistics are
 * computed here: the test type and the option flags in the record decide which titles, columns and
 * rows appear.
 */
#include "statistics/TTestText.h"

#include "core/Accessors.h"
#include "core/NumberText.h"
#include "statistics/StatsResultText.h"
#include "statistics/TTest.h"

#include <QTextCursor>

using StatsResultText::lineEnd;

namespace TTestText {

namespace {

QString number(double value)
{
    return StatsResultText::number(value, 6, GeneralNotation);
}

QString caption(MiscStrings::MiscStringId id, const QString &value)
{
    return GetMiscString(id) + GetMiscString(MiscStrings::Misc36) + GetMiscString(MiscStrings::Misc35) + value;
}

bool twoGroups(const TTestResults &results)
{
    return results.testType != TTestResults::SingleGroup;
}

} // namespace

QString probValueToText(double p, int digits, double threshold)
{
    return StatsResultText::probability(p, digits, threshold, GetMiscString(MiscStrings::Misc345));
}

// Appends to the list without clearing it, unlike the table builders. Each entry brings its own
// line end, and entry 0 is the one addResultsToDisplay sets in bold. That is why the default case
// still adds an empty line: without it the caption of group 1 would move to index 0 and turn bold.
void buildTitleList(const TTestResults &results, QVector<QString> &out)
{
    const QString lf = lineEnd();
    switch (results.testType) {
    case TTestResults::SingleGroup: out.append(GetMiscString(MiscStrings::Misc324) + lf); break;
    case TTestResults::Paired: out.append(GetMiscString(MiscStrings::Misc325) + lf); break;
    case TTestResults::Unpaired: out.append(GetMiscString(MiscStrings::Misc326) + lf); break;
    case TTestResults::UnpairedUnequal: out.append(GetMiscString(MiscStrings::Misc327) + lf); break;
    default: out.append(lf); break;
    }
    out.append(caption(MiscStrings::Misc328, results.group1Name) + lf);
    if (results.testType == TTestResults::SingleGroup) {
        out.append(caption(MiscStrings::Misc330, number(results.testValue)) + lf);
        return;
    }
    QString entry = caption(MiscStrings::Misc329, results.group2Name) + lf;
    // The discarded count joins the entry of group 2 instead of becoming one of its own, and is
    // left out when it is zero. The list therefore has three entries for every test type.
    if (results.discardedPoints != 0)
        entry += caption(MiscStrings::Misc331, IntlFtoa(results.discardedPoints, 6, GeneralNotation, false)) + lf;
    out.append(entry);
}

void buildGroupTableArray(const TTestResults &results, TextGrid &out, bool two)
{
    out.clear();
    out.append({QString(), GetMiscString(MiscStrings::Misc332), GetMiscString(MiscStrings::Misc333),
                GetMiscString(MiscStrings::Misc334), GetMiscString(MiscStrings::Misc335),
                GetMiscString(MiscStrings::Misc336)});
    // Each group gives one column of six cells that match the six labels above by position, with
    // the group name beside the empty first label. A new statistic needs its label and its value
    // at the same index.
    const auto column = [](const QString &name, const TTestGroupStats &g) {
        return QVector<QString>{name, IntlFtoa(g.count, 6, GeneralNotation, false), number(g.center),
                                number(g.variance), number(g.stdDev), number(g.stdErr)};
    };
    out.append(column(results.group1Name, results.group1));
    if (two)
        out.append(column(results.group2Name, results.group2));
}

void buildResultsTableArray(const TTestResults &results, TextGrid &out)
{
    out.clear();
    QVector<QString> labels{GetMiscString(MiscStrings::Misc337), GetMiscString(MiscStrings::Misc338),
                            GetMiscString(MiscStrings::Misc339), GetMiscString(MiscStrings::Misc340)};
    QVector<QString> values{number(results.difference),
                            IntlFtoa(results.degreesOfFreedom, 6, GeneralNotation, false), number(results.tValue),
                            probValueToText(results.tProbability, 6, 0.0001)};
    // Labels and values grow in step, from four rows to six when an extra test applies. A flag
    // that does not fit the type adds nothing: a paired test with doFTest still set from an
    // unpaired run keeps its four rows, unless doCorrelation is set too.
    const bool unpaired =
        results.testType == TTestResults::Unpaired || results.testType == TTestResults::UnpairedUnequal;
    if (results.doCorrelation && results.testType == TTestResults::Paired) {
        labels << GetMiscString(MiscStrings::Misc341) << GetMiscString(MiscStrings::Misc342);
        // Without spread in a column r is not defined.
        if (results.correlationFailed)
            values << GetMiscString(MiscStrings::Misc44) << GetMiscString(MiscStrings::Misc44);
        else
            values << number(results.correlation) << probValueToText(results.corrProbability, 6, 0.0001);
    } else if (results.doFTest && unpaired) {
        labels << GetMiscString(MiscStrings::Misc343) << GetMiscString(MiscStrings::Misc344);
        values << number(results.fValue) << probValueToText(results.fProbability, 6, 0.0001);
    }
    out.append(labels);
    out.append(values);
}

void addResultsToDisplay(const TTestResults &results, QTextCursor &cursor, Qt::Alignment tableAlignment)
{
    const QTextCharFormat base = cursor.charFormat();
    const QString lf = lineEnd();
    QVector<QString> titles;
    buildTitleList(results, titles);
    QTextCharFormat bold = base;
    bold.setFontWeight(75);
    for (int i = 0; i < titles.size(); ++i)
        cursor.insertText(titles[i], i == 0 ? bold : base);
    cursor.insertText(lf, base);
    QTextCharFormat small = base;
    small.setFontPointSize(TablePointSize);
    // generateTextTable is given no format of its own, so the smaller font is put on the cursor
    // instead.
    cursor.setCharFormat(small);
    const QVector<Qt::Alignment> alignments{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter};
    TextGrid table;
    if (results.showGroupInfo) {
        buildGroupTableArray(results, table, twoGroups(results));
        generateTextTable(cursor, table, false, alignments, tableAlignment, 1, 4, QVector<bool>());
        // Moving to the end of the document makes the next insertion land after the table,
        // wherever generateTextTable leaves the cursor.
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(lf + lf, small);
    }
    // The builder clears the grid first, so the one that held the group table can be used again.
    buildResultsTableArray(results, table);
    generateTextTable(cursor, table, false, alignments, tableAlignment, 1, 4, QVector<bool>());
    cursor.movePosition(QTextCursor::End);
}

// Follows addResultsToDisplay piece by piece: titles, an empty line, the group table if wanted
// with two line ends after it, then the results table. A change of order in one function needs the
// same change in the other, or the clipboard no longer matches the screen.
QString resultsText(const TTestResults &results)
{
    const QString lf = lineEnd();
    QVector<QString> titles;
    buildTitleList(results, titles);
    QString text;
    for (const QString &title : titles)
        text += title;
    text += lf;
    TextGrid table;
    if (results.showGroupInfo) {
        buildGroupTableArray(results, table, twoGroups(results));
        text += outputTableAsText(table, false) + lf + lf;
    }
    buildResultsTableArray(results, table);
    text += outputTableAsText(table, false);
    return text;
}

} // namespace TTestText
