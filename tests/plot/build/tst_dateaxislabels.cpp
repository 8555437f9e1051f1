// Automatic date axes built through the real rebuild from a date column:
// the tick labels the drawing lays out never overlap, and an axis that
// spans hours shows times. Set MP_KEEP_BUILD_PICTURES to a folder to keep
// the plots.

#include "RebuildFixtures.h"

#include "core/DateTimeValues.h"
#include "core/Geometry.h"
#include "support/MPTestMain.h"

#include <QRegularExpression>

using namespace AxisFixture;
using namespace RebuildFixture;

namespace
{

struct TickLabel {
    QString text;
    QRectF frame;
};

QVector<TickLabel> tickLabels(const Plot &plot, int groupClass)
{
    QVector<TickLabel> out;
    const int group = plot.findNthObjectOfType(plot.findPlotGroupIndex(), GroupObjectType, groupClass, 1);
    for (int e = group > 0 ? plot.getGroupIndex(group) : -1; e > 0; e = plot.getOrderList().at(e).next) {
        const PListObject &item = plot.getOrderList().at(e);
        if (item.kind != PListObject::LabelKind)
            continue;
        const PlotLabel &label = plot.getLabels().at(item.index);
        if (!label.getText().isEmpty())
            out.append({label.getText(), plot.getLabelFrame(item.index, 0)});
    }
    return out;
}

// A new plot made the page's size as the plot size dialog makes it, and
// rebuilt.
void resized(Plot &plot, double width, double height)
{
    PlotDimensions dims = plot.getPlotSettings().dimensions;
    const QRectF port(0, 0, width, height);
    dims.plotRect = MapRect(dims.plotRect, dims.portRect, port);
    dims.portRect = port;
    plot.doResizePlot(dims, false);
    QVERIFY(!plot.buildPlot(0, false, false, false, 0));
    QCOMPARE(plot.getPlotSettings().dimensions.portRect, port);
}

// Six rows: dates from the start over the span in five steps in the X
// (axis code 0) or the Y column, squares of the row number in the other.
struct DateSheet {
    Sheet sheet;
    DateSheet(double start, double span, int axisCode) : sheet(columns(start, span, axisCode))
    {
        const int dateColumn = axisCode == 0 ? 0 : 1;
        const QVector<double> dates = columns(start, span, axisCode).at(dateColumn);
        sheet.window->changeDataType(dateColumn, MP::DateTimeType, false);
        for (int r = 0; r < dates.size(); ++r) {
            sheet.window->getColumn(dateColumn)->setDataValue(r, dates.at(r));
            sheet.window->getColumn(dateColumn)->setFillBit(r);
        }
    }
    static QVector<QVector<double>> columns(double start, double span, int axisCode)
    {
        QVector<QVector<double>> out(2);
        for (int r = 0; r <= 5; ++r) {
            out[axisCode == 0 ? 0 : 1] << start + r * span / 5;
            out[axisCode == 0 ? 1 : 0] << r * r;
        }
        return out;
    }
};

} // namespace

class tst_DateAxisLabels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }

    void labelsNeverOverlap_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("span");
        QTest::addColumn<int>("axisCode");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        const double midnight = date(2021, 3, 1), morning = midnight + 9.5 * 3600;
        struct Span {
            const char *name;
            double start, span;
        };
        const Span spans[] = {
            {"20 minutes", morning, 20 * 60},
            {"6 hours from midnight", midnight, 6 * 3600},
            {"6 hours", morning, 6 * 3600},
            {"1 day", midnight, 86400},
            {"3 days", morning, 3 * 86400},
            {"5 months", midnight, 150 * 86400},
            {"8 years", midnight, 8 * 365.25 * 86400},
        };
        struct Page {
            const char *name;
            double width, height;
        };
        const Page pages[] = {{"narrow", 300, 300}, {"wide", 800, 500}, {"tall", 400, 700}};
        for (const Span &s : spans)
            for (int axisCode : {0, 1})
                for (const Page &p : pages)
                    QTest::addRow("%s %s %s", s.name, axisCode == 0 ? "X" : "Y", p.name)
                        << s.start << s.span << axisCode << p.width << p.height;
    }

    // The labels the drawing lays out stand apart, neighbours read
    // differently, and on an axis within a day each says the time.
    void labelsNeverOverlap()
    {
        QFETCH(double, start);
        QFETCH(double, span);
        QFETCH(int, axisCode);
        QFETCH(double, width);
        QFETCH(double, height);
        DateSheet data(start, span, axisCode);
        auto plot = makePlot(PlotTypes::Scatter);
        addGroup(plot->getPlotSelection(), data.sheet, {0, 1});
        MessageCatcher catcher;
        QVERIFY2(!plot->buildPlot(1, false, false, false, 0), qPrintable(catcher.texts.join('|')));
        resized(*plot, width, height);
        QVERIFY2(!catcher.texts.size(), qPrintable(catcher.texts.join('|')));
        keep(render(*plot, QSizeF(width, height)), QString::fromUtf8(QTest::currentDataTag()));

        const QVector<TickLabel> labels =
            tickLabels(*plot, axisCode == 0 ? GroupObject::XTickLabelGroup : GroupObject::YTickLabelGroup);
        QStringList texts;
        for (const TickLabel &l : labels)
            texts << l.text;
        const QString shown = texts.join(QStringLiteral(" | "));
        QVERIFY2(labels.size() >= 2, qPrintable(shown));
        for (int i = 0; i < labels.size(); ++i)
            for (int j = i + 1; j < labels.size(); ++j)
                QVERIFY2(!labels.at(i).frame.intersects(labels.at(j).frame),
                         qPrintable(QStringLiteral("%1 and %2 overlap: %3")
                                        .arg(labels.at(i).text, labels.at(j).text, shown)));
        for (int i = 1; i < texts.size(); ++i)
            QVERIFY2(texts.at(i) != texts.at(i - 1), qPrintable(shown));
        // Thinned labels stay on every Nth tick: evenly spaced, but for
        // months of their own lengths.
        const auto centre = [&](int i) {
            return axisCode == 0 ? labels.at(i).frame.center().x() : labels.at(i).frame.center().y();
        };
        const double first = centre(1) - centre(0);
        for (int i = 2; i < labels.size(); ++i)
            QVERIFY2(std::fabs(centre(i) - centre(i - 1) - first) < 0.5 + 0.1 * std::fabs(first), qPrintable(shown));
        if (span < 86400) {
            static const QRegularExpression time(QStringLiteral("\\b\\d{1,2}:\\d\\d\\b"));
            for (const QString &t : texts)
                QVERIFY2(time.match(t).hasMatch(), qPrintable(shown));
            QVERIFY2(shown.contains(QStringLiteral("Mar/1 ")), qPrintable(shown));
            // Data from midnight keep their midnight label however thinned.
            if (std::fmod(start, 86400) == 0)
                QVERIFY2(texts.contains(QStringLiteral("Mar/1 0:00")), qPrintable(shown));
        }
    }

    // Dates far past the calendar's ends (seconds past the 64-bit range)
    // still build their axis; after its last day each label is that day.
    void datesPastTheCalendar_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("every");
        QTest::newRow("1e19 seconds") << 1e19 << QStringLiteral("Dec/31/290000000");
        QTest::newRow("-1e19 seconds") << -1e19 << QString();
    }
    void datesPastTheCalendar()
    {
        QFETCH(double, start);
        QFETCH(QString, every);
        DateSheet data(start, std::fabs(start) / 10, 0);
        auto plot = makePlot(PlotTypes::Scatter);
        addGroup(plot->getPlotSelection(), data.sheet, {0, 1});
        MessageCatcher catcher;
        QVERIFY2(!plot->buildPlot(1, false, false, false, 0), qPrintable(catcher.texts.join('|')));
        const QVector<TickLabel> labels = tickLabels(*plot, GroupObject::XTickLabelGroup);
        QVERIFY(!labels.isEmpty());
        if (!every.isEmpty())
            for (const TickLabel &l : labels)
                QCOMPARE(l.text, every);
    }

    // Labels on every Nth tick stay as the user set them, crowded or not;
    // the rebuild thins only automatic labels.
    void everyNthLabelsStayAsSet_data()
    {
        QTest::addColumn<int>("placement");
        QTest::addColumn<int>("everyN");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("every tick") << int(Axis::EveryNth) << 1
                                    << QStringList{"Feb/28 23:00", "Mar/1 0:00", "1:00", "2:00", "3:00", "4:00",
                                                   "5:00", "6:00"};
        QTest::newRow("every third") << int(Axis::EveryNth) << 3
                                     << QStringList{"Feb/28 23:00", "Mar/1 2:00", "5:00"};
        QTest::newRow("automatic") << int(Axis::AutomaticLabels) << 1
                                   << QStringList{"Mar/1 0:00", "2:00", "4:00", "6:00"};
    }

    void everyNthLabelsStayAsSet()
    {
        QFETCH(int, placement);
        QFETCH(int, everyN);
        QFETCH(QStringList, expected);
        DateSheet data(date(2021, 3, 1), 6 * 3600, 0);
        auto plot = makePlot(PlotTypes::Scatter);
        addGroup(plot->getPlotSelection(), data.sheet, {0, 1});
        MessageCatcher catcher;
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        resized(*plot, 300, 300);
        Axis &x = plot->getPlotSettings().axisOptions.x;
        x.labelPlacement = short(placement);
        x.labelEveryN = short(everyN);
        QVERIFY(!plot->buildPlot(0, false, false, false, 0));
        QStringList texts;
        for (const TickLabel &l : tickLabels(*plot, GroupObject::XTickLabelGroup))
            texts << l.text;
        QCOMPARE(texts, expected);
        QCOMPARE(plot->getPlotSettings().axisOptions.x.labelPlacement, short(placement));
        QCOMPARE(plot->getPlotSettings().axisOptions.x.labelEveryN, short(everyN));
    }
};

MP_TEST_MAIN(tst_DateAxisLabels)
#include "tst_dateaxislabels.moc"
