#pragma once

#include "core/TextTables.h"

#include <QString>
#include <QVector>
#include <Qt>

class AnovaResults;
class FResults;
class POSTdata;
class QTextCursor;

// The result texts of the ANOVA dialog's three modes, read from a finished
// record: rich text at a cursor for the view and the printout, plain
// tab-separated text for the clipboard. Nothing here computes.
namespace AnovaText {

// "< .0001" below the threshold, else the number in general notation.
QString probValueToText(double p, int digits, double threshold);

// Analysis of variance (mode 0).
void buildAnovaTitleList(const AnovaResults &results, QVector<QString> &out);
void buildAnovaTableArray(const AnovaResults &results, TextGrid &out);
// Six cells, or none when the source is absent from the design.
QVector<QString> buildFResultsRow(const FResults &source, const QString &name, bool withF);
// The comparison table of the record's post test (1 to 7), header first;
// false, with the table empty, for any other code.
bool buildPostHocTable(const AnovaResults &results, TextGrid &out, int &warningFlags);
QVector<QString> buildPostHocRow(const POSTdata &row, int &warningFlags, bool withLimits);
QVector<QString> buildPostHocHolmRow(const POSTdata &row, int &warningFlags);
QString postHocTitle(int postTest);
void displayAnovaResults(const AnovaResults &results, QTextCursor &cursor, Qt::Alignment alignment);
QString getAnovaResults(const AnovaResults &results);

// Kruskal-Wallis (mode 1) and Friedman (mode 2).
void buildKWTitleList(const AnovaResults &results, QVector<QString> &out);
void buildFRTitleList(const AnovaResults &results, QVector<QString> &out);
void buildKWTableArray(const AnovaResults &results, TextGrid &out);
// plainText picks the clipboard form of the two F-statistic labels.
void buildFRTableArray(const AnovaResults &results, TextGrid &out, bool plainText);
void displayKWResults(const AnovaResults &results, QTextCursor &cursor, Qt::Alignment alignment);
void displayFriedmanResults(const AnovaResults &results, QTextCursor &cursor, Qt::Alignment alignment);
QString getKWResults(const AnovaResults &results);
QString getFriedmanResults(const AnovaResults &results);

// The texts of one finished result in the record's mode, built once and
// shared by the view, the printout and the clipboard.
class Report
{
public:
    // TextOnly reports are for plainText alone: their comparison rows are
    // written from the record when the text is made, so the record must
    // outlive the report unchanged.
    enum Use { ViewAndText, TextOnly };
    explicit Report(const AnovaResults &results);
    Report(const AnovaResults &results, int mode, Use use = ViewAndText);
    void display(QTextCursor &cursor, Qt::Alignment alignment) const;
    QString plainText() const;

private:
    int mode = 0;
    int postTest = 0;
    int warnings = 0;
    QVector<QString> titles;
    TextGrid table;
    TextGrid plainTable;
    QString postTitle;
    QString postNote;
    TextGrid postTable;
    const AnovaResults *postSource = nullptr;
};

// The text of the record's mode.
void displayResults(const AnovaResults &results, QTextCursor &cursor, Qt::Alignment alignment);
QString resultsText(const AnovaResults &results);

} // namespace AnovaText
