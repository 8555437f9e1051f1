// The walk's comparison of a PDF or SVG export, drawn by its standard
// reader, with the plot's own drawing: it holds for the export of the plot
// itself and for an object moved within its reach of two points, and fails
// for a plot with an object moved farther or missing.

#include "core/ImageSettings.h"
#include "data/window/DataWindow.h"
#include "docfiles/ImageExport.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/BoxObject.h"
#include "plot/windows/PlotWindow.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/WindowLookup.h"
#include "support/MPTestMain.h"
#include "support/VectorPictures.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

// One sine period in a hidden data window of 200 rows, x and y.
struct SineData {
    DataWindow *window = app()->createNewDataWindow(2, 200, false, false);
    SineData()
    {
        for (int c = 0; c < 2; ++c) {
            window->changeDataType(c, MP::DoubleType, false);
            AbstractDataColumn *column = window->getColumn(c).data();
            for (int r = 0; r < 200; ++r) {
                column->setDataValue(r, c == 0 ? r : std::sin(r * 0.0314));
                column->setFillBit(r);
            }
        }
    }
    ~SineData()
    {
        window->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    SineData(const SineData &) = delete;
    SineData &operator=(const SineData &) = delete;
};

// A line plot of the data, titled by it, with axes, tick labels, a legend
// and a filled box at the rectangle given in points; none when it is empty.
struct SinePlot {
    PlotWindow *window;
    SinePlot(const SineData &data, const QRectF &box)
        : window(app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 1, false, false))
    {
        installPlotRebuild();
        Plot *plot = window->getPlot();
        PlotSelection &sel = plot->getPlotSelection();
        sel.m_numGroups = 1;
        sel.m_dataWindowId[0] = sel.m_winRef[0] = GetIdFromDataWindow(data.window);
        sel.m_numColumns[0] = 2;
        sel.m_columns[0][0] = 0;
        sel.m_columns[0][1] = 1;
        sel.m_startRow[0] = 0;
        sel.m_endRow[0] = 199;
        plot->buildPlot(1, false, false, false, 0);
        if (!box.isEmpty()) {
            window->setNoUndo(true);
            Attributes black;
            black.fillPattern = 1;
            black.foreColor = 7;
            black.backColor = 7;
            window->buildAddObject(PlotObject(new BoxObject(plot->MapRectLowToRef(box), black)), 1, -1, false, false);
            plot->recalcAllGroups(1);
            window->setNoUndo(false);
        }
    }
    ~SinePlot()
    {
        window->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QImage drawn(ImageSettings settings) const
    {
        settings.isTransparent = false;
        QImage image;
        return window->getPlot()->exportPlotImage(settings, image) == 0 ? image : QImage();
    }
    SinePlot(const SinePlot &) = delete;
    SinePlot &operator=(const SinePlot &) = delete;
};

const QRectF Box(120, 160, 60, 30);

} // namespace

class tst_SoakReadBack : public QObject
{
    Q_OBJECT

private slots:
    void vectorExportsMatchTheirPlot_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QRectF>("drawnBox");
        QTest::addColumn<bool>("matches");
        for (const bool pdf : {true, false}) {
            const char *format = pdf ? "pdf" : "svg";
            for (const int percent : {100, 300}) {
                QTest::addRow("%s at %d%%, the same plot", format, percent) << pdf << percent << Box << true;
                QTest::addRow("%s at %d%%, the box 4 points right", format, percent)
                    << pdf << percent << Box.translated(4, 0) << false;
                QTest::addRow("%s at %d%%, the box 3 points down", format, percent)
                    << pdf << percent << Box.translated(0, 3) << false;
                QTest::addRow("%s at %d%%, the box 1 point left", format, percent)
                    << pdf << percent << Box.translated(-1, 0) << true;
                QTest::addRow("%s at %d%%, no box", format, percent) << pdf << percent << QRectF() << false;
            }
        }
    }

    void vectorExportsMatchTheirPlot()
    {
        QFETCH(bool, pdf);
        QFETCH(int, percent);
        QFETCH(QRectF, drawnBox);
        QFETCH(bool, matches);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ImageSettings settings;
        settings.scalePercent = percent;
        const QString path = dir.filePath(pdf ? QStringLiteral("plot.pdf") : QStringLiteral("plot.svg"));
        const SineData data;
        QImage read;
        {
            SinePlot exported(data, Box);
            QVERIFY(!saveImageFile(exported.window, path, pdf ? FileTypes::Pdf : FileTypes::Svg, settings));
            const QImage own = exported.drawn(settings);
            read = pdf ? VectorPictures::pdfPage(path, percent * 72.0 / 100) : VectorPictures::svgPicture(path, own.size());
        }
        QVERIFY(!read.isNull());
        SinePlot other(data, drawnBox);
        const QString difference =
            VectorPictures::difference(read, other.drawn(settings), VectorPictures::Tolerance::atPercent(percent));
        if (matches)
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        else
            QVERIFY2(!difference.isEmpty(), "the moved or missing box went unseen");
    }

    // Antialiasing alone: the same edges a pixel apart in gray match.
    void smoothedEdgesMatch()
    {
        QImage sharp(200, 100, QImage::Format_RGB32);
        sharp.fill(Qt::white);
        QImage smooth = sharp;
        for (int y = 20; y < 80; ++y)
            for (int x = 50; x < 150; ++x) {
                sharp.setPixel(x, y, qRgb(0, 0, 0));
                const bool edge = x == 50 || x == 149 || y == 20 || y == 79;
                smooth.setPixel(x, y, edge ? qRgb(128, 128, 128) : qRgb(0, 0, 0));
            }
        QVERIFY2(VectorPictures::difference(smooth, sharp).isEmpty(),
                 qPrintable(VectorPictures::difference(smooth, sharp)));
    }
};

MP_TEST_MAIN(tst_SoakReadBack)
#include "tst_soakreadback.moc"
