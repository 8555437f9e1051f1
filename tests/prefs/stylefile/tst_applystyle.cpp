/*
 * Saves one unusual style to a file, opens it with a plot window in front and checks what the plot
 * takes from it, what it keeps and how the step is undone. The file is written once in
 * initTestCase and shared by the tests, while init puts the application's defaults back before
 * each of them. openPlot makes a window whose plot has values unlike both the defaults and the
 * file, so a value left over from any side shows up. A build hook records every requested plot
 * build in a list that the tests compare with the exact builds they expect.
 */
#include "support/MPTestMain.h"

#include "docfiles/OpenDocuments.h"
#include "plot/windows/PlotWindow.h"
#include "prefs/StyleFile.h"
#include "prefs/support/PrefsFixtures.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QUndoStack>

using namespace PrefsFixtures;

namespace
{
MPApplication *app()
{
    return MPApplication::instance();
}

enum { FunctionPlotType = 21 };

FunctionPlotOptions function(double from, double to, int points, const QString &text)
{
    FunctionPlotOptions f;
    f.xMin = from;
    f.xMax = to;
    f.points = points;
    f.degrees = 1;
    f.function = text;
    return f;
}

// A style that differs from the defaults in every part a plot takes.
void setUnusualStyle()
{
    // The table and the layouts are filled by formulas of the index, so an entry that lands in the
    // wrong place is seen. Layout 5, for example, gets the frame (15, 25, 405, 305) and no title,
    // since 5 is odd.
    QVector<QColor> colors = app()->getDefaultColors();
    for (int i = 0; i < colors.size(); ++i)
        colors[i] = QColor(i * 3 % 256, 255 - i % 256, (i * 7) % 256);
    app()->setDefaultColors(colors);
    QVector<PlotDefaults> &layouts = app()->plotLayoutDefaults();
    for (int i = 0; i < layouts.size(); ++i) {
        layouts[i].windowFrame = QRectF(10 + i, 20 + i, 400 + i, 300 + i);
        layouts[i].displayTitle = i % 2 == 0;
    }
    PlotSettings &master = app()->getMasterPlotSettings();
    master.generalOptions.backgroundColor = 5;
    // Inverted and not set to a fixed value, so that it differs from the default whichever that
    // is.
    master.displayLegend = !master.displayLegend;
    master.generalOptions.function = function(-3, 3, 77, QStringLiteral("x^2"));
    Attributes &tools = app()->getDefaultToolAttributes();
    tools.foreColor = 3;
    tools.fillPattern = 4;
    app()->setDefaultToolArrowStyle(0x01020304);
}

// The plot's own values, none of them the style's.
void setOwnValues(Plot &plot)
{
    PlotSettings &settings = plot.getPlotSettings();
    settings.generalOptions.backgroundColor = 2;
    // Differs from the style's function in range, point count and text, which lets a test tell
    // whose function a plot ended up with.
    settings.generalOptions.function = function(1, 50, 321, QStringLiteral("sin(x)"));
    QVector<QColor> colors = plot.getColorTable();
    colors[0] = QColor(1, 2, 3);
    plot.setColorTable(colors);
    plot.getToolAttributes().foreColor = 9;
    plot.setLineToolArrowStyle(7);
}

// Compares the five parts of a StyleState one by one; a part added to that type must be added here
// too, or undo could lose it unnoticed.
bool sameState(const Plot::StyleState &a, const Plot::StyleState &b)
{
    return a.settings == b.settings && a.colors == b.colors && a.defaults == b.defaults &&
           a.toolAttributes == b.toolAttributes && a.lineToolArrowStyle == b.lineToolArrowStyle;
}

// The flags of a build are held as int, so describe can print them as 0 or 1 beside the mode, as
// in (1 1 0 0 2).
struct Build {
    int mode, recalc, noTitle, isTemplate, scriptFlags;
    bool operator==(const Build &o) const
    {
        return mode == o.mode && recalc == o.recalc && noTitle == o.noTitle && isTemplate == o.isTemplate &&
               scriptFlags == o.scriptFlags;
    }
};

QByteArray describe(const QVector<Build> &builds)
{
    QStringList parts;
    for (const Build &b : builds)
        parts << QStringLiteral("(%1 %2 %3 %4 %5)")
                     .arg(b.mode)
                     .arg(b.recalc)
                     .arg(b.noTitle)
                     .arg(b.isTemplate)
                     .arg(b.scriptFlags);
    return parts.join(QLatin1Char(' ')).toLocal8Bit();
}
} // namespace

class tst_ApplyStyle : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path;
    QStringList messages;
    QVector<Build> builds;
    PlotWindow *window = nullptr;

    // A plot window of the type made from the default style, with values of its own.
    Plot &openPlot(int type)
    {
        // The plot starts from the application's master settings, so the style in force at this
        // moment decides its first look.
        window = app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), type, false,
                                         false);
        window->show();
        Plot &plot = *window->getPlot();
        setOwnValues(plot);
        // Making the window and setting its values may mark it changed and ask for builds. Both
        // records are cleared last, so that a test sees only what the style itself causes.
        window->setWindowChanged(false);
        builds.clear();
        return plot;
    }

private slots:
    void initTestCase()
    {
        path = dir.filePath(QStringLiteral("look.qst"));
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            messages << box.text();
            return int(QMessageBox::Ok);
        });
        // Takes the place of nothing in the plot's data: it notes the arguments of the build in
        // the order they come, and the tests read that order.
        Plot::setBuildHook([this](Plot &, int mode, bool recalc, bool noTitle, bool isTemplate, int flags) {
            builds.append({mode, recalc, noTitle, isTemplate, flags});
            return false;
        });
        // The style file the tests open.
        restoreDefaultPlotStyle();
        // This changes the application's own style in order to save it; init then restores the
        // defaults, so a later match with these values has to come from the file.
        setUnusualStyle();
        QCOMPARE(saveMPStyleFile(path), 0);
    }

    void init()
    {
        restoreDefaultPlotStyle();
        messages.clear();
        builds.clear();
    }

    void cleanup()
    {
        if (window)
            window->doClose(true);
        window = nullptr;
        // Deletions asked for with deleteLater are carried out now, so that no closed window lives
        // on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase() { Plot::setBuildHook(nullptr); }

    void openingAStyleAppliesItToTheFrontPlot_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("row");
        // In these rows the layout row is the plot type less one: 6 uses row 5, 21 uses row 20 and
        // 29 uses row 28.
        QTest::newRow("line plot") << 6 << 5;
        QTest::newRow("function plot") << int(FunctionPlotType) << 20;
        QTest::newRow("last type, last row") << 29 << 28;
    }

    void openingAStyleAppliesItToTheFrontPlot()
    {
        QFETCH(int, type);
        QFETCH(int, row);
        Plot &plot = openPlot(type);
        // Copied before the style is opened, since a function plot is expected to keep this value.
        const FunctionPlotOptions own = plot.getPlotSettings().generalOptions.function;

        // OpenStyleFile returns true on failure, hence the negation.
        QVERIFY(!OpenStyleFile(path, true, true));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));

        PlotSettings expected = app()->getMasterPlotSettings();
        QCOMPARE(expected.generalOptions.backgroundColor, 5); // the file's style was read
        // The master settings carry a plot type of their own, but a style must not turn one kind
        // of plot into another, so the plot's type is put into the expected copy.
        expected.plotType = type;
        if (type == FunctionPlotType)
            expected.generalOptions.function = own;
        QVERIFY(plot.getPlotSettings() == expected);
        QCOMPARE(plot.getPlotSettings().generalOptions.function.function,
                 type == FunctionPlotType ? QStringLiteral("sin(x)") : QStringLiteral("x^2"));
        QCOMPARE(plot.getColorTable(), app()->getDefaultColors());
        QVERIFY(plot.getPlotDefaults() == app()->plotLayoutDefaults().at(row));
        // Compared with numbers worked out from the row as well, because the line above would also
        // hold if the plot and the application shared a wrong layout.
        QCOMPARE(plot.getPlotDefaults().windowFrame, QRectF(10 + row, 20 + row, 400 + row, 300 + row));
        QVERIFY(plot.getToolAttributes() == app()->getDefaultToolAttributes());
        QCOMPARE(plot.getToolAttributes().foreColor, short(3));
        QCOMPARE(plot.getLineToolArrowStyle(), 0x01020304);
        // One rebuild in mode 1, with recalculation and flags 2; a second entry would mean that
        // the plot was built twice for one style.
        const QVector<Build> rebuild{{1, true, false, false, 2}};
        QVERIFY2(builds == rebuild, describe(builds).constData());
        QVERIFY(window->isWindowChanged());
        QCOMPARE(window->undoStack()->count(), 1);
    }

    void undoAndRedoOfTheStyle_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("line plot") << 6;
        QTest::newRow("function plot") << int(FunctionPlotType);
    }

    void undoAndRedoOfTheStyle()
    {
        QFETCH(int, type);
        Plot &plot = openPlot(type);
        const Plot::StyleState before = plot.getStyleState();
        QVERIFY(!OpenStyleFile(path, true, true));
        const Plot::StyleState after = plot.getStyleState();
        QVERIFY(!sameState(before, after));

        // Drops the build made by opening the style, so that the two expected entries are those of
        // the undo and the redo.
        builds.clear();
        window->undoStack()->undo();
        QVERIFY(sameState(plot.getStyleState(), before));
        QCOMPARE(plot.getToolAttributes().foreColor, short(9));
        QCOMPARE(plot.getLineToolArrowStyle(), 7);
        window->undoStack()->redo();
        QVERIFY(sameState(plot.getStyleState(), after));
        const QVector<Build> rebuilds{{1, true, false, false, 2}, {1, true, false, false, 2}};
        QVERIFY2(builds == rebuilds, describe(builds).constData());
        // A redo after the application's style changed again gives what the step gave.
        restoreDefaultPlotStyle();
        // The defaults are now the application's style. A redo that read the current style would
        // give those, so the step has to hold its own result.
        window->undoStack()->undo();
        window->undoStack()->redo();
        QVERIFY(sameState(plot.getStyleState(), after));
    }

    void aPlotIsLeftAloneWhenTheStyleIsNotApplied_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<bool>("failed");
        // The damaged file is meant to be applied but fails with one message. The start-up case
        // reads a good file without failure or message and only leaves the plot out.
        QTest::newRow("damaged file") << true << true << true;
        QTest::newRow("read at start-up") << false << false << false;
    }

    void aPlotIsLeftAloneWhenTheStyleIsNotApplied()
    {
        QFETCH(bool, damaged);
        QFETCH(bool, apply);
        QFETCH(bool, failed);
        QString file = path;
        if (damaged) {
            file = dir.filePath(QStringLiteral("cut.qst"));
            // QFile::copy does not overwrite, so a file left by an earlier pass has to go first.
            QFile::remove(file);
            QVERIFY(QFile::copy(path, file));
            QFile cut(file);
            // Three bytes off the end leave nearly all of the file readable, so the plot stays as
            // it was only if nothing is applied before the whole file has been read.
            QVERIFY(cut.resize(cut.size() - 3));
        }
        Plot &plot = openPlot(6);
        const Plot::StyleState before = plot.getStyleState();
        QCOMPARE(OpenStyleFile(file, apply, true), failed);
        QVERIFY(sameState(plot.getStyleState(), before));
        QVERIFY(builds.isEmpty());
        QVERIFY(!window->isWindowChanged());
        QCOMPARE(window->undoStack()->count(), 0);
        QCOMPARE(messages.size(), failed ? 1 : 0);
    }

    void toolAttributesBecomeTheDefaults()
    {
        Plot &plot = openPlot(6);
        // Set to 11 after openPlot, so the comparison below cannot pass on the untouched defaults.
        // The arrow style 7 comes from setOwnValues.
        plot.getToolAttributes().fillPattern = 11;
        plot.updateDefaultPlotToolAttributes();
        QVERIFY(app()->getDefaultToolAttributes() == plot.getToolAttributes());
        QCOMPARE(app()->getDefaultToolAttributes().fillPattern, short(11));
        QCOMPARE(app()->getDefaultToolArrowStyle(), 7);
    }
};

MP_TEST_MAIN(tst_ApplyStyle)
#include "tst_applystyle.moc"
