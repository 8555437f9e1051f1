#pragma once

#include "core/TextTables.h"

#include <QString>
#include <QVector>
#include <Qt>

class QTextCursor;
class TTestResults;

// The result text of the t-test dialog, read from a finished record with the
// test type and options it holds at the time.
namespace TTestText {

QString probValueToText(double p, int digits, double threshold);
void buildTitleList(const TTestResults &results, QVector<QString> &out);
// Column-major: the label column first.
void buildGroupTableArray(const TTestResults &results, TextGrid &out, bool twoGroups);
void buildResultsTableArray(const TTestResults &results, TextGrid &out);
// Inserts titles and tables at a cursor whose format carries the label font.
void addResultsToDisplay(const TTestResults &results, QTextCursor &cursor, Qt::Alignment tableAlignment);
// The clipboard text, before the final line end is dropped.
QString resultsText(const TTestResults &results);
// The tables are smaller than the titles.
constexpr int TablePointSize = 10;

} // namespace TTestText
