/*
 * Shows a fixed set of statistics for several data columns in two side-by-side tables with the
 * same content, so that one column can stay in view while the other table is scrolled. The
 * constructor builds the widgets, then init() fills both tables and connects the buttons. Cells
 * and copied text share valueText() and differ only in digits. The check box does not alter the
 * tables; it picks the layout that clipboardText() builds. Its state and the window geometry live
 * in static members, which accept() writes and the next dialog reads.
 */
#include "statistics/SummaryStats.h"

#include "resources/MiscStrings.h"
#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "statistics/StatsClipboard.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QStringList>
#include <QVector>

// Shared by all instances and kept for the life of the process. An empty geometry means no dialog
// has been accepted yet, and the default size stands.
bool SummaryStats::m_transposed = false;
QByteArray SummaryStats::m_geometry;

namespace {

// Also the number of consecutive string ids, starting at Misc309, from which init() takes the row
// labels; changing it needs matching strings.
constexpr int StatisticRows = 12;
// Above: a statistic that could not be computed; below the negative: no value.
constexpr double NotAvailableAbove = 1.69e308;

QTableWidget *makeTable(QWidget *parent, const QString &name, int minimumWidth)
{
    auto *table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setMinimumWidth(minimumWidth);
    table->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    table->setLineWidth(4);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    return table;
}

// The statistics' markers show as words; other values with `digits` digits.
QString valueText(double value, int digits)
{
    if (value > NotAvailableAbove)
        return GetMiscString(MiscStrings::Misc44);
    if (value < -NotAvailableAbove)
        return GetMiscString(MiscStrings::Misc34);
    return IntlFtoa(value, digits, 2, false);
}

} // namespace

SummaryStats::SummaryStats(const QStringList &titles, const QVector<QVector<double>> &values, QWidget *parent)
    : QDialog(parent), titles(titles), values(values)
{
    setWindowTitle(tr("Statistics"));
    resize(451, 400);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    splitter->setMinimumHeight(225);
    left = makeTable(splitter, QStringLiteral("leftTable"), 185);
    right = makeTable(splitter, QStringLiteral("rightTable"), 100);
    // The right table's rows are the same statistics as the left one's, so the labels are shown
    // once.
    right->verticalHeader()->hide();
    splitter->addWidget(left);
    splitter->addWidget(right);

    transposed = new QCheckBox(tr("Transposed"), this);
    transposed->setObjectName(QStringLiteral("transposedCheckBox"));
    auto *copyToLabel = new QLabel(tr("Copy To:"), this);
    copyToLabel->setObjectName(QStringLiteral("copyToLabel"));
    clipboard = new QPushButton(tr("Clipboard"), this);
    clipboard->setObjectName(QStringLiteral("clipboardButton"));
    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(transposed, 0, 1);
    grid->addWidget(copyToLabel, 1, 0);
    grid->addWidget(clipboard, 1, 1);
    auto *okColumn = new QVBoxLayout;
    okColumn->addItem(new QSpacerItem(20, 18, QSizePolicy::Minimum, QSizePolicy::Expanding));
    okColumn->addWidget(okButton);
    auto *row = new QHBoxLayout;
    row->addLayout(grid);
    row->addItem(new QSpacerItem(13, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addLayout(okColumn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(row);

    // init() uses the tables, the check box and both buttons, so it has to follow their creation.
    // The stored geometry comes last because it replaces the size set by resize() above.
    init();
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

SummaryStats::~SummaryStats() = default;

QString SummaryStats::displayText(double value)
{
    return valueText(value, 5);
}

// Copied values carry 8 digits where the tables show 5, so a paste keeps more precision than the
// view.
QString SummaryStats::copyText(double value)
{
    return valueText(value, 8);
}

void SummaryStats::init()
{
    labels.clear();
    for (int s = 0; s < StatisticRows; ++s)
        labels.append(GetMiscString(MiscStrings::MiscStringId(MiscStrings::Misc309 + s)));
    for (QTableWidget *table : {left, right}) {
        table->setRowCount(StatisticRows);
        table->setColumnCount(titles.size());
        table->setHorizontalHeaderLabels(titles);
        table->setVerticalHeaderLabels(labels);
        table->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // With a single column the second table would only repeat the first.
    if (titles.size() == 1)
        right->hide();
    for (int c = 0; c < titles.size(); ++c) {
        for (int s = 0; s < StatisticRows; ++s) {
            // A column with too few statistics, or none, gets -1.79e308, which lies below the
            // negative limit and so shows as no value.
            const double value = c < values.size() && s < values[c].size() ? values[c][s] : -1.79e308;
            auto *item = new QTableWidgetItem(displayText(value));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            left->setItem(s, c, item);
            // A table owns its items, and an item can belong to one table only, hence the clone.
            right->setItem(s, c, item->clone());
        }
    }
    left->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Fixed sections keep the user from dragging the left rows out of line with the right ones.
    left->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    left->resizeRowsToContents();
    right->resizeRowsToContents();
    // The right table starts at the second column, next to the first one on the left. Without
    // columns there is no item to scroll to.
    if (titles.size() > 0)
        right->scrollToItem(right->item(0, titles.size() > 1 ? 1 : 0));
    transposed->setChecked(m_transposed);
    connect(okButton, &QPushButton::clicked, this, &SummaryStats::accept);
    connect(clipboard, &QPushButton::clicked, this, &SummaryStats::CopyToClipboard);
}

QString SummaryStats::clipboardText() const
{
    const NumberSettings &numbers = GetConstNumberSettings();
    const QChar tab = numbers.tabChar;
    const QChar lineEnd = numbers.lfChar;
    QString text;
    // For two columns the plain layout gives 13 lines of 3 fields, one line per statistic after
    // the titles. The transposed one gives 3 lines of 13 fields, one line per data column after
    // the labels.
    if (!transposed->isChecked()) {
        text += GetMiscString(MiscStrings::Misc34);
        for (const QString &title : titles)
            text += tab + title;
        text += lineEnd;
        for (int s = 0; s < StatisticRows; ++s) {
            text += labels.value(s);
            for (int c = 0; c < titles.size(); ++c)
                text += tab + copyText(values.value(c).value(s, -1.79e308));
            text += lineEnd;
        }
    } else {
        text += GetMiscString(MiscStrings::Misc323);
        for (const QString &label : labels)
            text += tab + label;
        text += lineEnd;
        for (int c = 0; c < titles.size(); ++c) {
            text += titles[c];
            for (int s = 0; s < StatisticRows; ++s)
                text += tab + copyText(values.value(c).value(s, -1.79e308));
            text += lineEnd;
        }
    }
    removeFinalEOL(text);
    return text;
}

void SummaryStats::CopyToClipboard(bool)
{
    copyTextTableToClipboard(clipboardText());
    // With the focus on OK, pressing Space next closes the dialog instead of copying again.
    okButton->setFocus();
}

void SummaryStats::accept()
{
    // Stored only here, so a dialog that is cancelled leaves the remembered layout and geometry as
    // they were.
    m_transposed = transposed->isChecked();
    m_geometry = saveGeometry();
    QDialog::accept();
}
