/*
 * Checks the fixed lists offered for markers, plot types, number, date and time formats and
 * probability ticks, and the helpers that put such lists into a QComboBox. Lists are turned into
 * string lists first, so a failure shows up as a plain difference in text and order. The remaining
 * tests cover the greying out of combo box rows and the mapping between scale percentages and line
 * width indexes in both directions.
 */
#include "core/Accessors.h"
#include "core/ValueLists.h"
#include "resources/MPIcons.h"
#include "support/MPTestMain.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QStringListModel>

namespace {
// Copies the vector into a QStringList so that it can be compared with a braced list of literals.
QStringList texts(const QVector<QString> &list)
{
    return QStringList(list.begin(), list.end());
}

// "text=value" for each pair.
QStringList pairTexts(const MenuValueList &pairs)
{
    QStringList result;
    for (const MenuValuePair &p : pairs)
        result << GetMenuString(MenuStrings::MenuStringId(p.first)) + '=' + QString::number(p.second);
    return result;
}

// Writes rows as "text=data", the same form pairTexts() gives for pairs. The data goes through
// toString(), so an int 2 reads "2" and a row without data ends in "=".
QStringList comboItems(const QComboBox &combo)
{
    QStringList result;
    for (int i = 0; i < combo.count(); ++i)
        result << combo.itemText(i) + '=' + combo.itemData(i).toString();
    return result;
}

// The end is included: numbers(16) gives 17 strings, "0" to "16".
QStringList numbers(int last)
{
    QStringList result;
    for (int i = 0; i <= last; ++i)
        result << QString::number(i);
    return result;
}
} // namespace

class tst_ValueLists : public QObject
{
    Q_OBJECT

private slots:
    void markerDisplayLists()
    {
        const QStringList fixed{"2=2", "3=3", "4=4", "5=5", "6=6", "10=10", "15=15", "20=20", "30=30", "50=50"};
        QCOMPARE(pairTexts(getMarkerFixedNumValues()), fixed);
        // The second list is the first with two entries put in front. Their values are negative,
        // so they cannot be mistaken for a marker count.
        QCOMPARE(pairTexts(getMarkerFixedNumValues2()), QStringList({"N=-1", "All=-2"}) + fixed);
        // The value is the label times 100, which keeps fractions in an int: ".05" is stored as 5
        // and "50" as 5000.
        QCOMPARE(pairTexts(getMarkerPctValues()),
                 (QStringList{".05=5", ".1=10", ".2=20", ".5=50", "1.0=100", "2.0=200", "3.0=300", "5.0=500",
                              "10=1000", "20=2000", "30=3000", "50=5000"}));
        QCOMPARE(pairTexts(getMarkerNthValues()),
                 (QStringList{"2=2", "3=3", "4=4", "5=5", "10=10", "20=20", "30=30", "50=50", "100=100", "200=200",
                              "500=500", "1000=1000"}));
    }

    void plotTypes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("iconFile");
        // Ordered by plot type code, with code 1 in row 0. The columns are full name, short name
        // and icon file, where spaces and the slash of "High/Low" become underscores in the file
        // name.
        const char *rows[][3] = {
            {"Line Plot", "Line", "Line.png"},
            {"Scatter Plot", "Scatter", "Scatter.png"},
            {"Histogram Plot", "Histogram", "Histogram.png"},
            {"Box Plot", "Box", "Box.png"},
            {"Probability Plot", "Probability", "Probability.png"},
            {"Pie Plot", "Pie", "Pie.png"},
            {"Double Y Plot", "Double Y", "Double_Y.png"},
            {"Polar Plot", "Polar", "Polar.png"},
            {"Stack Column Plot", "Stack Column", "Stack_Column.png"},
            {"Column Plot", "Column", "Column.png"},
            {"Template Plot", "Template", "Template.png"},
            {"Percentile Plot", "Percentile", "Percentile.png"},
            {"XY Probability Plot", "XY Probability", "XY_Probability.png"},
            {"Horizontal Bar Plot", "Horizontal Bar", "Horizontal_Bar.png"},
            {"Stack Bar Plot", "Stack Bar", "Stack_Bar.png"},
            {"Text Plot", "Text", "Text.png"},
            {"High/Low Plot", "High/Low", "High_Low.png"},
            {"Double X Plot", "Double X", "Double_X.png"},
            {"Double XY Plot", "Double XY", "Double_XY.png"},
            {"Step Plot", "Step", "Step.png"},
            {"Function Plot", "Function", "Function.png"},
            {"Double Y Column Plot", "Double Y Column", "Double_Y_Column.png"},
            {"Double Y Bar Plot", "Double Y Bar", "Double_Y_Bar.png"},
            {"Dot Plot", "Dot", "Dot.png"},
            {"Summary Column Plot", "Summary Column", "Summary_Column.png"},
            {"Floating Column Plot", "Floating Column", "Floating_Column.png"},
            {"Floating Bar Plot", "Floating Bar", "Floating_Bar.png"},
            {"Fill Plot", "Fill", "Fill.png"},
            {"Bubble Plot", "Bubble", "Bubble.png"},
        };
        // Codes start at 1, hence the code - 1 index. The bound must equal the number of rows
        // above: a larger one reads past the array, a smaller one leaves the last types untested.
        for (int code = 1; code <= 29; ++code)
            QTest::newRow(rows[code - 1][1]) << code << rows[code - 1][0] << rows[code - 1][1] << rows[code - 1][2];
    }

    void plotTypes()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        QFETCH(QString, iconFile);
        QCOMPARE(getPlotTypeName(code), name);
        QCOMPARE(getShortPlotTypeName(code), shortName);
        const MPIcons icons;
        // Goes from code to icon id to resource path, so a wrong id shows up as the wrong file
        // name.
        QCOMPARE(icons.getPath(MPIcons::IconId(getPlotTypeIconId(code))),
                 ":/menu_icons/resources/gallery_menu/" + iconFile);
    }

    void plotTypesOutsideTheCodes()
    {
        // Code 0 has a full name of its own, but no short name, no icon and the icon id -1.
        QCOMPARE(getPlotTypeName(0), QStringLiteral("No Plot Type Defined"));
        QVERIFY(getShortPlotTypeName(0).isEmpty());
        QVERIFY(getPlotTypeIcon(0).isNull());
        QCOMPARE(getPlotTypeIconId(0), -1);
        // Codes past 29 and negative ones differ from 0 in one point: their full name is empty
        // too.
        for (int code : {30, -1, 1000}) {
            QVERIFY(getPlotTypeName(code).isEmpty());
            QVERIFY(getShortPlotTypeName(code).isEmpty());
            QVERIFY(getPlotTypeIcon(code).isNull());
            QCOMPARE(getPlotTypeIconId(code), -1);
        }
    }

    void numberLists()
    {
        QCOMPARE(texts(getNumberFormatList()), (QStringList{"General", "Fixed", "Scientific", "Engineering"}));
        QCOMPARE(texts(getNumberPrecisionList()), numbers(16));
        QCOMPARE(texts(getNumberNotationList()),
                 (QStringList{"1 10\\u3", "1 x 10\\u3", "1x10\\u3", "1e+3", "1E+3"}));
    }

    void dateAndTimeLists()
    {
        QCOMPARE(texts(getDateFormatList()),
                 (QStringList{"month/day/y", "m/d/y", "d-month-y", "d-m-y", "month/d/y H:M:S", "m/d/y H:M:S",
                              "d-month-y H:M:S", "d-m-y H:M:S", "y/m/d", "y/month/d", "y-month-d", "y/m/d H:M:S",
                              "y/month/d H:M:S", "y-month-d H:M:S"}));
        // The six precision lists come in pairs. Lists 2, 4 and 6 repeat lists 1, 3 and 5 and add
        // one entry with hours, minutes and seconds at the end, so the shared entries keep their
        // positions.
        const QStringList one{"month", "month/day", "month/d/y"};
        const QStringList three{"day", "day/month", "d/month/y"};
        const QStringList five{"year", "year/month", "y/month/d"};
        QCOMPARE(texts(getDatePrecisionList1()), one);
        QCOMPARE(texts(getDatePrecisionList2()), one + QStringList{"month/d/y H:M:S"});
        QCOMPARE(texts(getDatePrecisionList3()), three);
        QCOMPARE(texts(getDatePrecisionList4()), three + QStringList{"d/month/y H:M:S"});
        QCOMPARE(texts(getDatePrecisionList5()), five);
        QCOMPARE(texts(getDatePrecisionList6()), five + QStringList{"y/month/d H:M:S"});
        QCOMPARE(texts(getTimeFormatList()),
                 (QStringList{"D:H:M:S.S", "H:M:S.S", "M:S.S", "S.S", "D", "D:H", "D:H:M", "H", "H:M", "M"}));
        QCOMPARE(texts(getTimePrecisionList()), numbers(16));
    }

    void probabilityTicks()
    {
        // Pairs a string id with the tick's value. The values mirror each other around 50, as with
        // .001 and 99.999, so a tick added on one side needs its partner on the other.
        const QVector<QPair<int, double>> ticks = getProbPlotTicValues();
        QCOMPARE(ticks.size(), 17);
        QStringList labels;
        for (const auto &tick : ticks) {
            const QString text = GetMiscString(MiscStrings::MiscStringId(tick.first));
            labels << text;
            // Parses the label back into a number, which ties the displayed text to the value used
            // for the tick.
            QCOMPARE(tick.second, text.toDouble()); // the nearest double of the label
        }
        QCOMPARE(labels, (QStringList{".001", ".01", ".1", "1", "5", "10", "20", "30", "50", "70", "80", "90", "95",
                                      "99", "99.9", "99.99", "99.999"}));
    }

    void comboBoxesTakeTheLists()
    {
        QComboBox dates;
        FillComboBox(&dates, getDatePrecisionList2());
        // For a plain string list the item data is the row index, counted from 0.
        QCOMPARE(comboItems(dates), (QStringList{"month=0", "month/day=1", "month/d/y=2", "month/d/y H:M:S=3"}));
        QComboBox markers;
        FillComboBox(&markers, getMarkerFixedNumValues2());
        // Two special entries plus the ten fixed counts. With a list of pairs the item data is the
        // pair's value, not the row, so "2" sits in row 2 only by chance.
        QCOMPARE(markers.count(), 12);
        QCOMPARE(comboItems(markers).mid(0, 3), (QStringList{"N=-1", "All=-2", "2=2"}));
        QComboBox plots;
        FillPlotTypeComboBox(&plots);
        QCOMPARE(plots.count(), 29);
        QCOMPARE(plots.itemText(0), QStringLiteral("Line Plot"));
        // The data is the plot type code, one more than the row: row 0 holds code 1 and row 28
        // holds code 29.
        QCOMPARE(plots.itemData(0).toInt(), 1);
        QCOMPARE(plots.itemText(28), QStringLiteral("Bubble Plot"));
        QCOMPARE(plots.itemData(28).toInt(), 29);
    }

    void comboBoxItemsGreyOut()
    {
        QComboBox combo;
        combo.addItems({"a", "b", "c"});
        // A QComboBox uses a QStandardItemModel by default, and its items carry the enabled flag
        // read below. The check after the cast ends the test before a null model could be used.
        auto *model = qobject_cast<QStandardItemModel *>(combo.model());
        QVERIFY(model);
        SetComboBoxItemEnabled(&combo, 1, false);
        QVERIFY(model->item(0)->isEnabled());
        QVERIFY(!model->item(1)->isEnabled());
        QCOMPARE(combo.count(), 3);
        SetComboBoxItemEnabled(&combo, 1, true);
        QVERIFY(model->item(1)->isEnabled());
        // Rows 3 and -1 lie just outside the three items. Both calls must be ignored, leaving
        // every row enabled.
        SetComboBoxItemEnabled(&combo, 3, false);
        SetComboBoxItemEnabled(&combo, -1, false);
        for (int row = 0; row < 3; ++row)
            QVERIFY(model->item(row)->isEnabled());
    }

    void otherModelsAreLeftAlone()
    {
        QComboBox combo;
        // A string list model has no QStandardItem to switch off, so the call must leave the row's
        // flags as they were.
        QStringListModel model({"a", "b"});
        combo.setModel(&model);
        const Qt::ItemFlags before = model.flags(model.index(1));
        SetComboBoxItemEnabled(&combo, 1, false);
        QCOMPARE(model.flags(model.index(1)), before);
        // Nothing to compare here: the test passes if the call returns with a null combo box.
        SetComboBoxItemEnabled(nullptr, 0, false);
    }

    void lineWidthsAndScales_data()
    {
        QTest::addColumn<int>("percentage");
        QTest::addColumn<int>("lineWidth");
        QTest::newRow("100") << 100 << 0;
        // The rows sit on both sides of the steps. Width 1 starts at 125, halfway between the
        // scales 100 and 150, and lasts until 199; width 9 starts at 900, halfway between 800 and
        // 1000. Anything lower than the first step, even -5, gives 0, and 5000 still gives 9.
        QTest::newRow("124") << 124 << 0;
        QTest::newRow("-5") << -5 << 0;
        QTest::newRow("125") << 125 << 1;
        QTest::newRow("150") << 150 << 1;
        QTest::newRow("199") << 199 << 1;
        QTest::newRow("200") << 200 << 2;
        QTest::newRow("899") << 899 << 8;
        QTest::newRow("900") << 900 << 9;
        QTest::newRow("1000") << 1000 << 9;
        QTest::newRow("5000") << 5000 << 9;
    }

    void lineWidthsAndScales()
    {
        QFETCH(int, percentage);
        QFETCH(int, lineWidth);
        QCOMPARE(mapScaleToLineWidth(percentage), lineWidth);
    }

    void lineWidthsRoundTrip()
    {
        // The scale for each line width index. Steps are uneven at both ends: 150 lies between 100
        // and 200, and 900 is skipped.
        const int table[10] = {100, 150, 200, 300, 400, 500, 600, 700, 800, 1000};
        for (int index = 0; index < 10; ++index) {
            QCOMPARE(mapLineWidthToScale(index), table[index]);
            // Only scales from the table survive the trip both ways. Another one moves to its
            // table entry: 125 gives index 1, which maps back to 150.
            QCOMPARE(mapScaleToLineWidth(table[index]), index);
        }
        // Indexes on either side of 0 to 9 fall back to 100, the same scale as index 0.
        QCOMPARE(mapLineWidthToScale(10), 100);
        QCOMPARE(mapLineWidthToScale(-1), 100);
    }
};

MP_TEST_MAIN(tst_ValueLists)
#include "tst_valuelists.moc"
