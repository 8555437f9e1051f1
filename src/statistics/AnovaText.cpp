/*
 * Turns a finished AnovaResults record into report text, either as formatted titles and tables at
 * a text cursor or as one tab-separated string. A Report constructor picks the title and table
 * builders by mode and keeps their strings; display and plainText then lay those strings out.
 * Post-test rows have two routes: a grid of cells for display, or direct writing into the output
 * string for a TextOnly report. Both routes share postHocLayout for the header and
 * writePostHocCells for the values, so a column must be changed in both of those together. A flag
 * word passed by reference gathers missing values along the way and decides whether a closing note
 * is added.
 */
#include "statistics/AnovaText.h"

#include "resources/ErrorStrings.h"
#include "resources/MiscStrings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"
#include "data/window/DataWindow.h"
#include "statistics/AnovaResults.h"
#include "statistics/StatsResultText.h"

#include <QTextCursor>
#include <QVector>

#include <utility>

using StatsResultText::lineEnd;

namespace AnovaText {

namespace {

// Names for the low four bits of POSTdata::flags, so the values must stay equal to those
// documented there. Bit 16 has no name here and changes no cell of a non-Holm row. NotTested
// matters just for Holm's two extra cells.
enum CompareFlags { NoStatistic = 1, NoPValue = 2, NoLimit = 4, NotTested = 8 };

QString misc(MiscStrings::MiscStringId id)
{
    return GetMiscString(id);
}

QString errorText(ErrorStrings::ErrorStringId id)
{
    return GetErrorString(id);
}

QString general(double value, int digits)
{
    return StatsResultText::number(value, digits, GeneralNotation);
}

QString count(int value)
{
    return IntlFtoa(value, 8, GeneralNotation, false);
}

// "label:  value", the separators taken from the string table.
QString caption(const QString &label, const QString &value)
{
    return label + misc(MiscStrings::Misc36) + misc(MiscStrings::Misc35) + value;
}

// A record without a window gives an empty name, so the title line still appears with nothing
// after its label.
QString windowName(const AnovaResults &results)
{
    return results.dataWindow ? results.dataWindow->getWindowName() : QString();
}

// Up to 99 groups are listed by name; from 100 on a single fixed text stands in for the list. The
// loop also stops at the end of names, so 3 groups with 2 stored names list 2 and never index past
// the vector.
QString groupNames(const QVector<QString> &names, int groups)
{
    if (groups > 99)
        return misc(MiscStrings::Misc399);
    const QString separator = misc(MiscStrings::Misc37) + misc(MiscStrings::Misc34);
    QString text;
    for (int i = 0; i < groups && i < names.size(); ++i) {
        if (i > 0)
            text += separator;
        text += names.at(i);
    }
    return text;
}

// "Factor name:  n Groups" and the line of group names.
void appendFactor(QVector<QString> &out, const QString &name, int groups, const QVector<QString> &names)
{
    const QString lf = lineEnd();
    out.append(caption(misc(MiscStrings::Misc397) + misc(MiscStrings::Misc34) + name,
                       count(groups) + misc(MiscStrings::Misc34) + misc(MiscStrings::Misc398)) +
               lf);
    out.append(groupNames(names, groups) + lf);
}

// The title lines every mode starts with: the data table and the response.
void appendSource(QVector<QString> &out, const AnovaResults &results)
{
    const QString lf = lineEnd();
    out.append(caption(misc(MiscStrings::Misc395), windowName(results)) + lf);
    if (!results.responseName.isEmpty())
        out.append(caption(misc(MiscStrings::Misc396), results.responseName) + lf);
}

// An alpha level other than 0, 1 or 2 gives an empty heading, which postHocLayout takes as a sign
// to leave that header cell out.
QString limitHeading(int alphaLevel)
{
    switch (alphaLevel) {
    case 0: return misc(MiscStrings::Misc423);
    case 1: return misc(MiscStrings::Misc424);
    // The table holds "99% CL" in two pieces.
    case 2: return misc(MiscStrings::Misc425) + misc(MiscStrings::Misc426);
    default: return QString();
    }
}

// The first line bold, the others in the cursor's format.
void insertTitles(QTextCursor &cursor, const QVector<QString> &titles, const QTextCharFormat &base)
{
    for (int i = 0; i < titles.size(); ++i) {
        if (i == 0) {
            QTextCharFormat bold = base;
            bold.setFontWeight(75);
            cursor.insertText(titles[i], bold);
        } else {
            cursor.insertText(titles[i], base);
        }
    }
    // Without this, text typed or inserted next could carry on in the bold format when there is a
    // single title line.
    cursor.setCharFormat(base);
}

// Draws one grid in the smaller label size and then restores the base format. The End move goes to
// the end of the whole document, not just of the table, so the callers' next insertText lands
// after everything the document holds; a report is therefore meant to be written at the document's
// end.
void insertTable(QTextCursor &cursor, const QTextCharFormat &base, const TextGrid &table, bool rowMajor,
                 const QVector<Qt::Alignment> &alignments, Qt::Alignment alignment, double border, double padding,
                 const QVector<bool> &html = QVector<bool>())
{
    QTextCharFormat sized = base;
    sized.setFontPointSize(StatsResultText::labelPointSize());
    cursor.setCharFormat(sized);
    generateTextTable(cursor, table, rowMajor, alignments, alignment, border, padding, html);
    cursor.movePosition(QTextCursor::End);
    cursor.setCharFormat(base);
}

// No separator is added, because the title builders end their own lines.
QString joined(const QVector<QString> &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line;
    return text;
}

} // namespace

// The threshold test is left to StatsResultText::probability; this supplies the "below" word from
// the string table, the same one PostHocWords holds for the comparison rows.
QString probValueToText(double p, int digits, double threshold)
{
    return StatsResultText::probability(p, digits, threshold, misc(MiscStrings::Misc408));
}

// Appends to out without clearing it. One entry may hold several line ends, so entries are not the
// same as lines. With a test type outside the four cases no heading is added, and the data table
// line becomes the first entry, the one insertTitles sets in bold.
void buildAnovaTitleList(const AnovaResults &results, QVector<QString> &out)
{
    const QString lf = lineEnd();
    switch (results.testType) {
    case AnovaResults::OneWay: out.append(misc(MiscStrings::Misc392) + lf); break;
    case AnovaResults::OneWayRepeated: out.append(misc(MiscStrings::Misc391) + lf); break;
    case AnovaResults::TwoWay: out.append(misc(MiscStrings::Misc393) + lf); break;
    case AnovaResults::TwoWayRepeated: out.append(misc(MiscStrings::Misc394) + lf); break;
    default: break;
    }
    appendSource(out, results);
    appendFactor(out, results.factorAName, results.numLevelsA, results.levelNamesA);
    // Factor B is described for the two-way designs alone; in the others its name and levels are
    // not part of the analysis shown.
    if (results.testType == AnovaResults::TwoWay || results.testType == AnovaResults::TwoWayRepeated)
        appendFactor(out, results.factorBName, results.numLevelsB, results.levelNamesB);
    if (results.discardedPoints != 0)
        out.append(caption(misc(MiscStrings::Misc435), count(results.discardedPoints)) + lf);
    out.append(lf + lf + misc(MiscStrings::Misc400) + lf);
}

// Status 1 gives an empty vector, which the caller reads as "skip this row". Otherwise there are
// six cells in every case: without an F test the last two are empty strings, and with status 3
// they hold the not-available text while df, SS and MS still print. withF is checked before status
// 3, so a total or error row never shows that text.
QVector<QString> buildFResultsRow(const FResults &source, const QString &name, bool withF)
{
    if (source.status == 1)
        return {};
    QVector<QString> row{name, count(source.df), general(source.ss, 8), general(source.ms, 8)};
    if (!withF) {
        row << QString() << QString();
    } else if (source.status == 3) {
        row << misc(MiscStrings::Misc38) << misc(MiscStrings::Misc38);
    } else {
        row << general(source.f, 8) << probValueToText(source.p, 5, 0.0001);
    }
    return row;
}

// Rows come out in the fixed order of the sources array, with absent ones skipped. FResults starts
// at status 1, so a source the analysis never filled drops out by itself: a one-way run that fills
// just total, factor A and error gives the header and 3 rows.
void buildAnovaTableArray(const AnovaResults &results, TextGrid &out)
{
    out.clear();
    out.append({misc(MiscStrings::Misc401), misc(MiscStrings::Misc402), misc(MiscStrings::Misc403),
                misc(MiscStrings::Misc404), misc(MiscStrings::Misc405), misc(MiscStrings::Misc406)});
    // source is a reference into results, so this array must not outlive the call.
    const struct {
        const FResults &source;
        QString name;
        bool withF;
    } sources[] = {
        {results.totalRow, misc(MiscStrings::Misc407), false},
        {results.factorARow, results.factorAName, true},
        {results.factorBRow, results.factorBName, true},
        {results.interactionRow, misc(MiscStrings::Misc409), true},
        {results.subjectsRow, misc(MiscStrings::Misc410), true},
        {results.errorRow, misc(MiscStrings::Misc411), false},
    };
    for (const auto &s : sources) {
        QVector<QString> row = buildFResultsRow(s.source, s.name, s.withF);
        if (!row.isEmpty())
            out.append(row);
    }
}

namespace {

// The words of the comparison cells, looked up once a table.
struct PostHocWords {
    QString unavailable = misc(MiscStrings::Misc40);
    QString below = misc(MiscStrings::Misc408);
    QString space = misc(MiscStrings::Misc34);
    QString to = misc(MiscStrings::Misc427);
    QString yes = misc(MiscStrings::Misc428);
    QString no = misc(MiscStrings::Misc429);
};

// A row of the grid, a string a cell.
struct GridRow {
    QVector<QString> cells;
    // The returned reference points into the vector, and the next call may move its storage.
    // Finish writing a cell before asking for another.
    QString &cell()
    {
        cells.append(QString());
        return cells.last();
    }
};

// A row written straight onto the text as outputTableAsText writes a grid
// row of `columns` cells: a tab between cells, cells past the last column
// dropped, missing ones left empty.
struct TextRow {
    TextRow(QString &text, QChar tab, int columns) : text(text), tab(tab), columns(columns) {}
    QString &text;
    QChar tab;
    int columns;
    int index = 0;
    // Takes whatever is written to a surplus cell. It is emptied at each such call so that the
    // discarded text does not pile up.
    QString dropped;
    // Within the column limit this returns the whole output text, not a separate cell, so callers
    // must append with +=; an assignment would wipe everything written so far. With 4 columns, the
    // first four calls put three tabs in between and a fifth call gets the dropped string.
    QString &cell()
    {
        if (index >= columns) {
            dropped.clear();
            return dropped;
        }
        if (index++ > 0)
            text += tab;
        return text;
    }
    void end(QChar lineEnd)
    {
        // Pads a short row with the tabs of its missing cells. With 4 columns and 2 cells written,
        // two more tabs follow; an entirely empty row gets three, since the first column has no
        // tab before it.
        for (; index < columns; ++index)
            if (index > 0)
                text += tab;
        text += lineEnd;
    }
};

// The cells of a comparison after its name, into either kind of row.
template <class Row>
void writePostHocCells(Row &out, const POSTdata &row, int &warningFlags, bool withLimits, bool holm,
                       const PostHocWords &words, StatsResultText::NumberAppender &numbers)
{
    // Writes the placeholder and records that one was used. The bit is only ever set, so a single
    // gap in any row is enough to bring the explanatory note under the table.
    const auto unavailableIn = [&](QString &cell) {
        warningFlags |= 1;
        cell += words.unavailable;
    };
    // From here on cells are asked for in header order: mean difference, statistic, p value, then
    // the limits or Holm's pair. Each branch must take exactly one cell, or later values shift
    // under the wrong heading.
    numbers.number(out.cell(), row.meanDiff, 6, GeneralNotation);
    // Values above 1000 switch from 4-digit fixed to 5-digit general notation: 12.5 and 1000
    // itself use the fixed form, 1234.5 the general one.
    if (row.flags & NoStatistic)
        unavailableIn(out.cell());
    else if (row.statistic > 1000)
        numbers.number(out.cell(), row.statistic, 5, GeneralNotation);
    else
        numbers.number(out.cell(), row.statistic, 4, FixedNotation);
    if (row.flags & NoPValue)
        unavailableIn(out.cell());
    else
        numbers.probability(out.cell(), row.pValue, 4, 0.0001, words.below);
    // critValue is the half-width of the interval here: a mean difference of 5 with critValue 2
    // shows 3 to 7. In a Holm row the same field is a probability limit instead, so the two
    // layouts must not be mixed.
    if (withLimits) {
        // The cell is fetched once and kept, because lower limit, word and upper limit share one
        // column; a second call to cell() would start a new one.
        QString &cell = out.cell();
        if (row.flags & NoLimit) {
            unavailableIn(cell);
        } else {
            numbers.number(cell, row.meanDiff - row.critValue, 5, GeneralNotation);
            cell += words.space;
            cell += words.to;
            cell += words.space;
            numbers.number(cell, row.meanDiff + row.critValue, 5, GeneralNotation);
        }
    }
    if (!holm)
        return;
    // NoLimit is tested before NotTested, so a row with both shows the placeholder and raises the
    // note. A row that is merely not tested shows a blank and raises nothing.
    if (row.flags & NoLimit)
        unavailableIn(out.cell());
    else if (row.flags & NotTested)
        out.cell() += words.space;
    else
        numbers.number(out.cell(), row.critValue, 4, GeneralNotation);
    // The verdict needs a row with no flags at all. The comparison is strict: with critValue
    // 0.025, a p value of 0.01 gives yes and 0.025 gives no. An untested comparison counts as no,
    // and any other flag leaves the cell blank.
    if (row.flags == 0)
        out.cell() += row.critValue > row.pValue ? words.yes : words.no;
    else if (row.flags & NotTested)
        out.cell() += words.no;
    else
        out.cell() += words.space;
}

// Builds one row on its own, looking up the words anew at every call, which is why the table
// builders make their own PostHocWords outside the loop. The name comes from row.comparison, so a
// row identified just by its group indexes gets an empty first cell here.
QVector<QString> postHocRow(const POSTdata &row, int &warningFlags, bool withLimits, bool holm)
{
    const PostHocWords words;
    StatsResultText::NumberAppender numbers;
    GridRow out;
    out.cells.reserve(holm ? 6 : 5);
    out.cell() = row.comparison;
    writePostHocCells(out, row, warningFlags, withLimits, holm, words, numbers);
    return out.cells;
}

} // namespace

QVector<QString> buildPostHocRow(const POSTdata &row, int &warningFlags, bool withLimits)
{
    return postHocRow(row, warningFlags, withLimits, false);
}

// Limits are off because critValue is compared with the p value in a Holm row and is no interval
// width.
QVector<QString> buildPostHocHolmRow(const POSTdata &row, int &warningFlags)
{
    return postHocRow(row, warningFlags, false, true);
}

// Report uses an empty title to mean that there is no post-test section, so a code with a table
// needs a title here as well.
QString postHocTitle(int postTest)
{
    switch (postTest) {
    case AnovaResults::TukeyHSD: return misc(MiscStrings::Misc412);
    case AnovaResults::NewmanKeuls: return misc(MiscStrings::Misc431);
    case AnovaResults::Bonferroni: return misc(MiscStrings::Misc413);
    case AnovaResults::Holm: return misc(MiscStrings::Misc414);
    case AnovaResults::Scheffe: return misc(MiscStrings::Misc432);
    case AnovaResults::FisherLSD: return misc(MiscStrings::Misc434);
    case AnovaResults::Dunnett: return misc(MiscStrings::Misc415);
    default: return QString();
    }
}

namespace {

// What a post test's table holds: its header, and whether its rows carry
// confidence limits or Holm's two cells.
struct PostHocLayout {
    QVector<QString> header;
    bool limits = true;
    bool holm = false;
};

// Relies on the post-test codes running without a gap from TukeyHSD (1) to Dunnett (7). NoPostTest
// and the negative failure codes fall outside. A new test has to lie within this range and get its
// entries in postHocLayout and postHocTitle.
bool hasPostHocTable(int postTest)
{
    return postTest >= AnovaResults::TukeyHSD && postTest <= AnovaResults::Dunnett;
}

// Decides both the header and which cells the rows write. It returns false before touching layout
// when the code has no table.
bool postHocLayout(const AnovaResults &results, PostHocLayout &layout)
{
    const int test = results.postTest;
    if (!hasPostHocTable(test))
        return false;
    // The default heading serves Tukey, Newman-Keuls and Dunnett; the switch replaces it for the
    // others, and Holm sets its own below.
    MiscStrings::MiscStringId statistic = MiscStrings::Misc418;
    switch (test) {
    case AnovaResults::NewmanKeuls: layout.limits = false; break;
    case AnovaResults::Bonferroni: statistic = MiscStrings::Misc419; break;
    case AnovaResults::Scheffe: statistic = MiscStrings::Misc433; break;
    case AnovaResults::FisherLSD:
        statistic = MiscStrings::Misc419;
        layout.limits = false;
        break;
    default: break;
    }
    layout.header = {misc(MiscStrings::Misc416), misc(MiscStrings::Misc417)};
    // Holm has a fixed six-column header and returns early, since neither the shared headings nor
    // the alpha-dependent one apply.
    if (test == AnovaResults::Holm) {
        layout.holm = true;
        layout.limits = false;
        layout.header << misc(MiscStrings::Misc419) << misc(MiscStrings::Misc420) << misc(MiscStrings::Misc421)
                      << misc(MiscStrings::Misc422);
        return true;
    }
    layout.header << misc(statistic) << misc(MiscStrings::Misc406);
    const QString heading = limitHeading(results.alphaLevel);
    // With an unknown alpha level the header has four cells while layout.limits stays true. In the
    // direct text route the rows' fifth cell then falls past the column count and is dropped.
    if (layout.limits && !heading.isEmpty())
        layout.header << heading;
    return true;
}

// The comparison table as outputTableAsText writes buildPostHocTable's grid,
// written from the record straight onto the text; false, adding nothing,
// where there is no table.
bool appendPostHocText(const AnovaResults &results, QString &text, int &warningFlags)
{
    PostHocLayout layout;
    if (!postHocLayout(results, layout))
        return false;
    const NumberSettings &settings = GetConstNumberSettings();
    // The header's length sets the width of every line, which keeps the tabs equal from row to
    // row.
    const int columns = layout.header.size();
    TextRow header(text, settings.tabChar, columns);
    for (const QString &cell : layout.header)
        header.cell() += cell;
    header.end(settings.lfChar);
    const PostHocWords words;
    StatsResultText::NumberAppender numbers;
    for (const POSTdata &row : results.postRows) {
        // A fresh TextRow for each line restarts the column index; the text behind it is the same
        // string throughout.
        TextRow line(text, settings.tabChar, columns);
        results.appendComparisonText(line.cell(), row);
        writePostHocCells(line, row, warningFlags, layout.limits, layout.holm, words, numbers);
        line.end(settings.lfChar);
    }
    return true;
}

// Room for that text: the names and a little more than the longest
// numbers a row.
int postHocTextSize(const AnovaResults &results)
{
    // An estimate in characters, used just to reserve: 80 a row for numbers and tabs plus the
    // names, so names of 7 and 9 characters count 96. If it falls short the string simply grows.
    // value() yields an empty name for an index past the list.
    int size = 256;
    for (const POSTdata &row : results.postRows)
        size += 80 + (row.first < 0 || row.second < 0
                          ? row.comparison.size()
                          : results.levelNamesA.value(row.first).size() + results.levelNamesA.value(row.second).size());
    return size;
}

} // namespace

// Clears out but not warningFlags, which is added to, so the caller sets it to 0 beforehand. On
// success the header is there even when there are no comparisons, so an empty grid means no table.
bool buildPostHocTable(const AnovaResults &results, TextGrid &out, int &warningFlags)
{
    out.clear();
    PostHocLayout layout;
    if (!postHocLayout(results, layout))
        return false;
    out.reserve(results.postRows.size() + 1);
    out.append(layout.header);
    const PostHocWords words;
    StatsResultText::NumberAppender numbers;
    for (const POSTdata &row : results.postRows) {
        GridRow cells;
        cells.cells.reserve(layout.holm ? 6 : 5);
        // Plain assignment works here because a GridRow cell is a string of its own, unlike a
        // TextRow cell.
        cells.cell() = results.comparisonText(row);
        writePostHocCells(cells, row, warningFlags, layout.limits, layout.holm, words, numbers);
        out.append(std::move(cells.cells));
    }
    return true;
}

void buildKWTitleList(const AnovaResults &results, QVector<QString> &out)
{
    const QString lf = lineEnd();
    out.append(misc(MiscStrings::Misc436) + lf);
    appendSource(out, results);
    appendFactor(out, results.factorAName, results.numLevelsA, results.levelNamesA);
    // The entries before this one end their own lines, so the two leading line ends show as blank
    // space above the table's heading.
    out.append(lf + lf + misc(MiscStrings::Misc441) + misc(MiscStrings::Misc36) + lf);
}

void buildFRTitleList(const AnovaResults &results, QVector<QString> &out)
{
    const QString lf = lineEnd();
    out.append(misc(MiscStrings::Misc443) + lf);
    appendSource(out, results);
    appendFactor(out, results.factorAName, results.numLevelsA, results.levelNamesA);
    out.append(misc(MiscStrings::Misc444) + misc(MiscStrings::Misc36) + misc(MiscStrings::Misc34) +
               count(results.maxInCell) + lf);
    out.append(lf + lf + misc(MiscStrings::Misc441) + misc(MiscStrings::Misc36) + lf);
}

namespace {

// The value cells of one source: the texts of a complete result, "." for
// statistic and probability not available (status 3), single blanks for an
// absent result (status 1). Cells that status 3 keeps come in kept.
QVector<QString> valueCells(const FResults &source, const QVector<QString> &complete, const QVector<bool> &kept)
{
    QVector<QString> cells;
    // Status 1 blanks every cell, kept or not. Under status 3 with kept {false, false, true}, the
    // first two become the placeholder and the third keeps its text. value(i) reads a missing kept
    // entry as false.
    for (int i = 0; i < complete.size(); ++i) {
        if (source.status == 1)
            cells << misc(MiscStrings::Misc34);
        else if (source.status == 3 && !kept.value(i))
            cells << misc(MiscStrings::Misc38);
        else
            cells << complete.at(i);
    }
    return cells;
}

} // namespace

// The grid is two vectors, labels and values, and is laid out with rowMajor false, so they become
// the left and right columns and not two rows. Both need the same length for labels and values to
// line up.
void buildKWTableArray(const AnovaResults &results, TextGrid &out)
{
    out.clear();
    const FResults &a = results.factorARow;
    out.append({misc(MiscStrings::Misc437), misc(MiscStrings::Misc438), misc(MiscStrings::Misc439)});
    out.append(valueCells(a, {general(a.f, 8), probValueToText(a.p, 5, 0.0001), misc(MiscStrings::Misc440)},
                          {false, false, true}));
}

// Seven labels face seven values: three from factorARow, three from factorBRow, and last
// factorARow.ms. The record's factor B row thus carries a second test result here, not a second
// factor. plainText changes the fourth and fifth labels alone.
void buildFRTableArray(const AnovaResults &results, TextGrid &out, bool plainText)
{
    out.clear();
    const FResults &a = results.factorARow;
    const FResults &b = results.factorBRow;
    out.append({misc(MiscStrings::Misc445), misc(MiscStrings::Misc446), misc(MiscStrings::Misc439),
                misc(plainText ? MiscStrings::Misc448 : MiscStrings::Misc447),
                misc(plainText ? MiscStrings::Misc450 : MiscStrings::Misc449), misc(MiscStrings::Misc402),
                misc(MiscStrings::Misc451)});
    const QString df = count(a.df) + misc(MiscStrings::Misc37) + misc(MiscStrings::Misc34) + count(b.df);
    QVector<QString> values =
        valueCells(a, {general(a.f, 8), probValueToText(a.p, 5, 0.0001), misc(MiscStrings::Misc440)},
                   {false, false, true});
    // The degrees of freedom are marked as kept, so they still show when this F or its probability
    // could not be computed.
    values += valueCells(b, {general(b.f, 8), probValueToText(b.p, 5, 0.0001), df}, {false, false, true});
    // Goes by factorARow's status but is kept, so it prints under status 3 and is blank just when
    // that result is absent.
    values += valueCells(a, {general(a.ms, 8)}, {true});
    out.append(values);
}

Report::Report(const AnovaResults &results) : Report(results, results.mode) {}

// Copies the texts out of the record, so a ViewAndText report no longer needs it afterwards. A
// TextOnly report with a comparison table keeps a pointer instead.
Report::Report(const AnovaResults &results, int mode, Use use) : mode(mode), postTest(results.postTest)
{
    switch (mode) {
    case AnovaResults::KruskalWallisMode:
        buildKWTitleList(results, titles);
        buildKWTableArray(results, table);
        break;
    case AnovaResults::FriedmanMode:
        buildFRTitleList(results, titles);
        buildFRTableArray(results, table, false);
        // Friedman needs a second grid because the labels for display contain HTML, which would
        // appear as raw tags in plain text.
        buildFRTableArray(results, plainTable, true);
        break;
    default:
        buildAnovaTitleList(results, titles);
        buildAnovaTableArray(results, table);
        // The failure codes come first and leave a note in place of a table. For NoPostTest the
        // last branch runs, and buildPostHocTable leaves the grid empty. In the TextOnly case
        // warnings stays 0 for now, as no row has been written yet.
        if (postTest == AnovaResults::PostTestTooManyGroups)
            postNote = errorText(ErrorStrings::Err57);
        else if (postTest == AnovaResults::PostTestNoMemory)
            postNote = errorText(ErrorStrings::Err56);
        else if (use == TextOnly && hasPostHocTable(postTest))
            postSource = &results;
        else
            buildPostHocTable(results, postTable, warnings);
        // Set just when there is a table to head; display and plainText both stop early on an
        // empty title.
        if (postSource || !postTable.isEmpty())
            postTitle = postHocTitle(postTest);
        break;
    }
}

void Report::display(QTextCursor &cursor, Qt::Alignment alignment) const
{
    // Taken before the first insertion, since the bold title and the smaller table text change the
    // cursor's format.
    const QTextCharFormat base = cursor.charFormat();
    const QString lf = lineEnd();
    insertTitles(cursor, titles, base);
    const QVector<Qt::Alignment> columns{Qt::AlignLeft, Qt::AlignHCenter};
    if (mode != AnovaResults::AnovaMode) {
        // The Friedman labels hold HTML subscripts.
        const QVector<bool> html =
            mode == AnovaResults::FriedmanMode ? QVector<bool>{true, false} : QVector<bool>();
        insertTable(cursor, base, table, false, columns, alignment, 0, 4, html);
        cursor.insertText(lf, base);
        return;
    }
    insertTable(cursor, base, table, true, columns, alignment, 1, 4);
    cursor.insertText(lf + lf, base);
    // A note and a table exclude each other, so the report ends here when the post test did not
    // run.
    if (!postNote.isEmpty()) {
        cursor.insertText(postNote + lf, base);
        return;
    }
    if (postTitle.isEmpty())
        return;
    cursor.insertText(postTitle + lf, base);
    insertTable(cursor, base, postTable, true, columns, alignment, 0, 8);
    cursor.insertText(lf, base);
    if (warnings != 0)
        cursor.insertText(errorText(ErrorStrings::Err54) + lf, base);
}

QString Report::plainText() const
{
    const QString lf = lineEnd();
    QString text = joined(titles);
    if (mode != AnovaResults::AnovaMode)
        return text + outputTableAsText(mode == AnovaResults::FriedmanMode ? plainTable : table, false) + lf;
    text += outputTableAsText(table, true) + lf + lf;
    if (!postNote.isEmpty())
        return text + postNote + lf;
    if (postTitle.isEmpty())
        return text;
    // The comparison rows are nearly all of the text: the head goes before
    // them in one buffer, so that they are not copied again.
    QString rows;
    // A local copy, because the method is const and a TextOnly report learns of missing values
    // while its rows are being written. The test of flags must therefore stay after
    // appendPostHocText.
    int flags = warnings;
    if (postSource) {
        // Reserved before the first append, so that a table of many thousand rows normally fills
        // one buffer without repeated reallocation.
        rows.reserve(text.size() + postTitle.size() + postHocTextSize(*postSource));
        rows += text;
        rows += postTitle;
        rows += lf;
        appendPostHocText(*postSource, rows, flags);
    } else {
        rows = outputTableAsText(postTable, true);
        rows.prepend(text + postTitle + lf);
    }
    rows += lf;
    if (flags != 0)
        rows += errorText(ErrorStrings::Err54) + lf;
    return rows;
}

void displayAnovaResults(const AnovaResults &results, QTextCursor &cursor, Qt::Alignment alignment)
{
    // The mode is fixed here and in the other named functions, whatever results.mode says;
    // displayResults and resultsText follow the record.
    Report(results, AnovaResults::AnovaMode).display(cursor, alignment);
}

QString getAnovaResults(const AnovaResults &results)
{
    // TextOnly fits because the report is a temporary that ends with this statement, so the record
    // it points to is still there.
    return Report(results, AnovaResults::AnovaMode, Report::TextOnly).plainText();
}

void displayKWResults(const AnovaResults &results, QTextCursor &cursor, Qt::Alignment alignment)
{
    Report(results, AnovaResults::KruskalWallisMode).display(cursor, alignment);
}

void displayFriedmanResults(const AnovaResults &results, QTextCursor &cursor, Qt::Alignment alignment)
{
    Report(results, AnovaResults::FriedmanMode).display(cursor, alignment);
}

QString getKWResults(const AnovaResults &results)
{
    return Report(results, AnovaResults::KruskalWallisMode).plainText();
}

QString getFriedmanResults(const AnovaResults &results)
{
    return Report(results, AnovaResults::FriedmanMode).plainText();
}

void displayResults(const AnovaResults &results, QTextCursor &cursor, Qt::Alignment alignment)
{
    Report(results).display(cursor, alignment);
}

QString resultsText(const AnovaResults &results)
{
    // Uses the default ViewAndText report, so comparison rows pass through a grid first, unlike in
    // getAnovaResults.
    return Report(results).plainText();
}

} // namespace AnovaText
