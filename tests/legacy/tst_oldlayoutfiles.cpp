// Layouts of versions 16 and 17 through the real older plot streams: the
// page, its layout objects and their plots written, read back through the
// layout reader and written again; and saves that fail on the way.
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/MessageCatcher.h"
#include "core/AtomicSave.h"
#include "docfiles/LayoutFile.h"
#include "docfiles/PlotFile.h"
#include "legacy/OldPlotFile.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/LayoutObject.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "support/FailingDevice.h"
#include "support/MPTestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

MPApplication *app() { return MPApplication::instance(); }
LayoutWindow *layout() { return GetLayoutWindow(); }

// Gives a list of its own, so closing windows while walking through it does not disturb the loop.
// A pointer whose window is gone, or a widget of another type, fails the cast and is passed over.
QList<PlotWindow *> plotWindows()
{
    QList<PlotWindow *> list;
    for (const QPointer<QWidget> &w : GetPlotWindowList())
        if (auto *plot = qobject_cast<PlotWindow *>(w.data()))
            list << plot;
    return list;
}

void closePlots()
{
    for (PlotWindow *plot : plotWindows())
        plot->closeWindow(MP::DiscardChanges);
    // Deferred deletes normally wait for the event loop, which does not run between these steps.
    // Sending them here destroys the windows left to deleteLater before the test goes on to count
    // or reopen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers compare
// the content or check that there is some.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content. A failed check marks the test as failed but returns only from this
// function, so the caller runs on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// What a plot shown on the page keeps through the older layout.
struct PlotFacts {
    QString title;
    int type = 0;
    double xMax = 0, yMin = 0;
    // Exact comparison of the doubles works because the limits used here, 42, -3, 7.5 and 0.25,
    // are exact in binary.
    bool operator==(const PlotFacts &o) const
    {
        return title == o.title && type == o.type && xMax == o.xMax && yMin == o.yMin;
    }
};

// QCOMPARE calls this to print both sides of a mismatch. Qt Test frees the text with delete[], so
// it has to come from qstrdup.
char *toString(const PlotFacts &f)
{
    return qstrdup(qPrintable(QStringLiteral("%1 type %2 x max %3 y min %4").arg(f.title).arg(f.type).arg(f.xMax).arg(f.yMin)));
}

// The plots the page's layout objects show, in object order.
QVector<PlotFacts> shownPlots()
{
    QVector<PlotFacts> facts;
    Plot *page = layout()->getPlot();
    // Layout objects are counted from 1, not from 0.
    for (int n = 1; n <= page->countLayoutObjects(); ++n) {
        PlotWindow *window = GetPlotWindowFromEndPosition(page->getNthLayoutObject(n)->getPlotIndex());
        if (!window) {
            // An object without a window still gets an entry, so the list keeps one per object and
            // the comparison fails at the right place.
            facts.append(PlotFacts());
            continue;
        }
        const PlotSettings &s = window->getPlot()->getPlotSettings();
        facts.append({window->getWindowName(), s.plotType, s.axisOptions.x.limits.max, s.axisOptions.y.limits.min});
    }
    return facts;
}

// Goes through the objects in the same order as shownPlots, so entry i of both lists belongs to
// layout object i + 1.
QVector<QRectF> objectBoxes()
{
    QVector<QRectF> boxes;
    Plot *page = layout()->getPlot();
    for (int n = 1; n <= page->countLayoutObjects(); ++n)
        boxes.append(page->getNthLayoutObject(n)->getBox());
    return boxes;
}

PlotWindow *newPlot(const QString &name, int type, double xMax, double yMin)
{
    PlotWindow *window =
        app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), type, false, false);
    window->setWindowTitle(name);
    // Taken by reference, so the limits are set in the plot itself and not in a copy.
    PlotSettings &s = window->getPlot()->getPlotSettings();
    s.axisOptions.x.limits.max = xMax;
    s.axisOptions.y.limits.min = yMin;
    // Leaves the new plot unmarked, so that a change mark seen later comes from the test.
    window->setWindowChanged(false);
    return window;
}

} // namespace

class tst_OldLayoutFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before all tests. The rebuild and file functions are installed before anything is
    // saved or opened, and the one layout window made here serves every test through layout().
    void initTestCase()
    {
        installPlotRebuild();
        installPlotFiles();
        installLayoutFiles();
        OldPlotFile::installOldPlotFileHooks();
        QVERIFY(app()->createNewLayoutWin(false));
        QVERIFY(folder.isValid());
    }
    // Runs before each test and each data row. The layout window is shared, and
    // failedSaveKeepsTheOldFile leaves it marked as changed, so both the mark and the page are
    // reset.
    void init()
    {
        layout()->setWindowChanged(false);
        layout()->resetToDefaults();
    }
    // Qt Test runs this after a failed test too. The device hook is shared by the whole program,
    // and left in place it would break the saves of later tests.
    void cleanup()
    {
        AtomicSave::setDeviceHook(nullptr);
        closePlots();
    }

    void roundTripThroughTheLayoutReader_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("16") << int(MP::LayoutFileV16);
        QTest::newRow("17") << int(MP::LayoutFileV17);
    }
    void roundTripThroughTheLayoutReader()
    {
        QFETCH(int, version);
        placeTwoPlots();
        // The facts and boxes are taken before saving, while the windows still exist; after
        // closePlots there is nothing left to compare with.
        const QVector<PlotFacts> before = shownPlots();
        const QVector<QRectF> boxes = objectBoxes();
        QCOMPARE(before.size(), 2);
        const QString first = path(QStringLiteral("first%1.qpl").arg(version));
        QCOMPARE(saveAsBinaryLayout(layout(), first, MP::SaveLayoutVersions(version), true, false), 0);

        // Empties the program, so that whatever the checks find afterwards must have come from the
        // file.
        closePlots();
        layout()->resetToDefaults();
        QCOMPARE(layout()->getPlot()->countLayoutObjects(), 0);
        bool report = true;
        MP::ErrorId error = MP::NoError;
        // A successful open answers false and leaves NoError in error; both are checked.
        QVERIFY(!openLayoutDocument(first, report, error, false));
        QCOMPARE(int(error), int(MP::NoError));
        QCOMPARE(plotWindows().size(), 2);
        // The older layout keeps whole units, halves rounded upwards.
        QCOMPARE(objectBoxes().size(), boxes.size());
        for (int i = 0; i < boxes.size(); ++i) {
            const QRectF &b = boxes[i];
            // Adding 0.5 and taking the floor sends halves up for either sign: 250.5 becomes 251
            // and -2.5 becomes -2, where std::round would give -3. Each corner is rounded by
            // itself, so a box's width can change by up to one unit.
            auto whole = [](double v) { return std::floor(v + 0.5); };
            QCOMPARE(objectBoxes()[i], QRectF(QPointF(whole(b.left()), whole(b.top())),
                                              QPointF(whole(b.right()), whole(b.bottom()))));
        }
        const QVector<PlotFacts> after = shownPlots();
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(after[i], before[i]);
        // The older layout is not the current file: Save asks again.
        QVERIFY(!layout()->getSavePlotsWithLayout());

        // The first read drops what the layout cannot hold (the style runs of
        // labels marked empty, text attribute 7 taken from 1); what it gives
        // writes and reads back to the same bytes.
        const QString second = path(QStringLiteral("second%1.qpl").arg(version));
        QCOMPARE(saveAsBinaryLayout(layout(), second, MP::SaveLayoutVersions(version), true, false), 0);
        // Only the sizes must agree at this point, since the first read may change some content.
        // The exact comparison is made between the second and the third file.
        QCOMPARE(readAll(second).size(), readAll(first).size());
        closePlots();
        layout()->resetToDefaults();
        QVERIFY(!openLayoutDocument(second, report, error, false));
        const QString third = path(QStringLiteral("third%1.qpl").arg(version));
        QCOMPARE(saveAsBinaryLayout(layout(), third, MP::SaveLayoutVersions(version), true, false), 0);
        QCOMPARE(readAll(third), readAll(second));
    }

    // Both older layouts write through a file beside the target: a write
    // that fails on the way, or a file that cannot be made, leaves the
    // earlier file as it was and says so.
    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("isLayout");
        // failAt has to be smaller than the file its row writes, or the save would succeed. The
        // test makes sure of this with an ordinary save first.
        QTest::addColumn<int>("failAt");
        QTest::newRow("layout 16, in the page") << int(MP::LayoutFileV16) << true << 600;
        QTest::newRow("layout 17, in the second plot") << int(MP::LayoutFileV17) << true << 6000;
        QTest::newRow("plot 17, in the header") << 17 << false << 100;
        QTest::newRow("plot 19, near the end") << 19 << false << 2500;
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(int, version);
        QFETCH(bool, isLayout);
        QFETCH(int, failAt);
        placeTwoPlots();
        PlotWindow *plot = plotWindows().first();
        // Kind and version go into the name, such as "kept116.qpl", because all rows share one
        // folder and the check for leftovers searches by name.
        const QString file = path(QStringLiteral("kept%1%2.qpl").arg(isLayout).arg(version));
        // The whole file is longer than the point of failure.
        QCOMPARE(isLayout ? saveAsBinaryLayout(layout(), file, MP::SaveLayoutVersions(version), true, false)
                          : saveAsBinaryPlot(plot, file, version, false, false),
                 0);
        QVERIFY(readAll(file).size() > failAt);
        // The complete file is swapped for a short text, so a save that touched the target in any
        // way can be seen.
        writeAll(file, QByteArrayLiteral("the earlier file"));
        // Both marks are set so that the end of the test can show that a failed save does not
        // clear them.
        layout()->setWindowChanged(true);
        plot->setWindowChanged(true);
        // failAt is captured by value because the hook stays installed until cleanup, when this
        // function and its variables are gone.
        AtomicSave::setDeviceHook([failAt](QIODevice *target) { return new FailingDevice(target, failAt); });
        MessageCatcher messages;
        const int result = isLayout ? saveAsBinaryLayout(layout(), file, MP::SaveLayoutVersions(version), true, true)
                                    : saveAsBinaryPlot(plot, file, version, false, true);
        QCOMPARE(result, 13);
        QCOMPARE(readAll(file), QByteArrayLiteral("the earlier file"));
        // No file is left beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).filter(QFileInfo(file).fileName()).size(), 1);
        // The user is told once, not once for each stage that fails, and the message has to name
        // the file.
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().contains(QFileInfo(file).fileName()));
        QVERIFY(layout()->isWindowChanged());
        QVERIFY(plot->isWindowChanged());
    }

    void fileThatCannotBeMade_data()
    {
        QTest::addColumn<bool>("isLayout");
        QTest::addColumn<int>("version");
        QTest::newRow("layout 16") << true << int(MP::LayoutFileV16);
        QTest::newRow("plot 19") << false << 19;
    }
    void fileThatCannotBeMade()
    {
        QFETCH(bool, isLayout);
        QFETCH(int, version);
        placeTwoPlots();
        // The folder does not exist, so the save fails when its file is to be created, before any
        // content can be written.
        const QString file = path(QStringLiteral("no such folder/made.qpl"));
        MessageCatcher messages;
        const int result = isLayout ? saveAsBinaryLayout(layout(), file, MP::SaveLayoutVersions(version), true, true)
                                    : saveAsBinaryPlot(plotWindows().first(), file, version, false, true);
        QVERIFY(result != 0);
        QVERIFY(!QFile::exists(file));
        QCOMPARE(messages.texts.size(), 1);
    }

    // Layouts that broke the layout reader's fuzz run, read as it reads
    // them, the older plot readers installed: a read that fails leaves no
    // window of its own behind, one that succeeds is undone by closing its
    // plots, and neither leaves a data window.
    void storedFuzzInputs_data()
    {
        QTest::addColumn<QString>("file");
        const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/layoutfile/fail"));
        // Each stored file becomes a row under its own name, so a failure names the input that
        // caused it.
        for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(info.fileName())) << info.filePath();
    }
    void storedFuzzInputs()
    {
        QFETCH(QString, file);
        // Counted before the read, because the check at the end is that the number is the same and
        // not that it is zero.
        const int dataBefore = app()->getDataWindowList().size();
        QByteArray bytes = readAll(file);
        // readAll gives an empty array for a file it cannot open; without this check such a row
        // would test nothing.
        QVERIFY(!bytes.isEmpty());
        // The buffer works on bytes without owning it, so bytes must live as long as the buffer is
        // read.
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        bool report = false;
        int version = 0;
        MessageCatcher messages;
        const int result = readLayoutFile(buffer, layout(), report, version);
        const QList<PlotWindow *> left = plotWindows();
        // Either outcome is accepted for these inputs; what matters is what remains. The plots are
        // counted before closePlots, which would hide any that a failed read left behind.
        if (result != 0)
            QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("%1 plot windows").arg(left.size())));
        closePlots();
        QCOMPARE(app()->getDataWindowList().size(), dataBefore);
    }

private:
    QString path(const QString &name) const { return folder.filePath(name); }
    // Makes two plots that differ in type and limits and puts index 1 on the page before index 0,
    // so plots that come back in the wrong order are noticed.
    void placeTwoPlots()
    {
        newPlot(QStringLiteral("Alpha"), 1, 42, -3);
        newPlot(QStringLiteral("Beta"), 2, 7.5, 0.25);
        Plot *page = layout()->getPlot();
        page->doClearSelection(1, false);
        page->AddPlotToLayout(1);
        page->AddPlotToLayout(0);
        // The fractions are deliberate: with whole coordinates the rounding of the older layout
        // would not be tested.
        page->getNthLayoutObject(2)->move(page, QPointF(250.5, 120.25), true);
    }
    // One folder serves the whole run and is removed with this object, so files of earlier rows
    // are still there when later ones run.
    QTemporaryDir folder;
};

MP_TEST_MAIN(tst_OldLayoutFiles)
#include "tst_oldlayoutfiles.moc"
