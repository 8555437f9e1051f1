// Plots exported as BMP, JPEG, TIFF, PNG, SVG and PDF, read back with Qt's
// image reader, the SVG renderer and pdftoppm; the settings asked first, the
// refusals, and failures that leave an earlier file as it was.
#include "shell/DataDialogRunner.h"
#include "shell/MenuActionIds.h"
#include "shell/MessageCatcher.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/DashPatterns.h"
#include "core/ImageSettings.h"
#include "core/AtomicSave.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/DocumentWriters.h"
#include "docfiles/ExportSettingsDialog.h"
#include "docfiles/ImageExport.h"
#include "docfiles/OpenPictures.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/editing/PlotClipboardRecords.h"
#include "plot/settings/ArrowHead.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/ImageObject.h"
#include "plot/objects/LineObject.h"
#include "plot/objects/MacPictObject.h"
#include "plot/objects/TableObject.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "support/FailingDevice.h"
#include "support/InkBounds.h"
#include "support/VectorPictures.h"
#include "commands/handlers/CommandTestSupport.h"
#include "richtext/TableTestSupport.h"
#include "support/MPTestMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <cmath>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(FileTypes::FileTypeId)

namespace
{

// A text plot holding one black box (filled with a pattern code of the
// object family, on white), or nothing, without undo.
struct BoxPlot {
    PlotWindow *window;
    QRectF box{100, 150, 200, 100}; // points on the page
    explicit BoxPlot(bool withBox = true, short fillPattern = 1)
        : window(app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 16, false,
                                         false))
    {
        if (!withBox)
            return;
        window->setNoUndo(true);
        Attributes black;
        black.fillPattern = fillPattern;
        black.foreColor = 7;
        black.backColor = fillPattern == 1 ? 7 : 0;
        Plot *plot = window->getPlot();
        window->buildAddObject(PlotObject(new BoxObject(plot->MapRectLowToRef(box), black)), 1, -1, false, false);
        plot->recalcAllGroups(1);
        window->setNoUndo(false);
    }
    ~BoxPlot()
    {
        window->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QSizeF page() const { return window->getPlot()->getPlotSettings().dimensions.portRect.size(); }
    BoxPlot(const BoxPlot &) = delete;
    BoxPlot &operator=(const BoxPlot &) = delete;
};

// A plot of a kind from a hidden data window of two columns, x and y.
struct DataPlot {
    DataWindow *data;
    PlotWindow *window;
    DataPlot(int plotType, int rows, const std::function<double(int column, int row)> &value)
        : data(app()->createNewDataWindow(2, rows, false, false))
        , window(app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), plotType, false,
                                         false))
    {
        installPlotRebuild();
        for (int c = 0; c < 2; ++c) {
            data->changeDataType(c, MP::DoubleType, false);
            AbstractDataColumn *column = data->getColumn(c).data();
            for (int r = 0; r < rows; ++r) {
                column->setDataValue(r, value(c, r));
                column->setFillBit(r);
            }
        }
        Plot *plot = window->getPlot();
        PlotSelection &sel = plot->getPlotSelection();
        sel.m_numGroups = 1;
        sel.m_dataWindowId[0] = sel.m_winRef[0] = GetIdFromDataWindow(data);
        sel.m_numColumns[0] = 2;
        sel.m_columns[0][0] = 0;
        sel.m_columns[0][1] = 1;
        sel.m_startRow[0] = 0;
        sel.m_endRow[0] = rows - 1;
        plot->buildPlot(1, false, false, false, 0);
    }
    ~DataPlot()
    {
        window->doClose(true);
        data->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DataPlot(const DataPlot &) = delete;
    DataPlot &operator=(const DataPlot &) = delete;
};

// A line plot of one sine period from a hidden 200-row data window.
struct LinePlot : DataPlot {
    LinePlot() : DataPlot(1, 200, [](int c, int r) { return c == 0 ? r : std::sin(r * 0.0314); }) {}
};

// A column plot of one value, its column filled with a pattern code of the
// variable family in black.
struct ColumnPlot : DataPlot {
    explicit ColumnPlot(short fillPattern) : DataPlot(10, 1, [](int c, int) { return c == 0 ? 1 : 10; })
    {
        Plot *plot = window->getPlot();
        for (VariableSettings &v : plot->getPlotSettings().variables) {
            v.main.fillPattern = fillPattern;
            v.main.fillColor = 7;
        }
        plot->buildPlot(1, false, false, false, 0);
    }
};

// Answers the Export Settings dialog: the step may change controls, then
// the dialog is accepted, or rejected when cancel is set.
struct DialogAnswer {
    int runs = 0;
    int kind = -1;
    ImageExportSettings::ExecHook previous;
    DialogAnswer(std::function<void(ImageExportSettings &)> step = {}, bool cancel = false)
    {
        previous = ImageExportSettings::setExecHook([this, step, cancel](ImageExportSettings &dialog) {
            ++runs;
            // The controls shown tell the kind apart.
            const bool color = !dialog.findChild<QCheckBox *>(QStringLiteral("imageHasColor"))->isHidden();
            kind = color ? 1 : 0;
            if (step)
                step(dialog);
            if (cancel)
                dialog.reject();
            else
                dialog.accept();
            return dialog.result();
        });
    }
    ~DialogAnswer() { ImageExportSettings::setExecHook(previous); }
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QString saveWarning(const QString &path)
{
    QString text = GetErrorString(ErrorStrings::Err19);
    return text.replace(QLatin1String("%1"), QFileInfo(path).fileName());
}

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

QImage pdfPage(const QString &pdf, int dpi)
{
    const QString prefix = pdf + QStringLiteral(".page");
    QProcess run;
    run.start(tool("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                  QStringLiteral("-singlefile"), pdf, prefix});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return QImage();
    return QImage(prefix + QStringLiteral(".png"));
}

// An SVG document drawn by a viewer at the given size, on white.
QImage svgPicture(const QString &svg, const QSize &size)
{
    const QString png = svg + QStringLiteral(".png");
    QProcess run;
    run.start(tool("rsvg-convert"), {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-w"),
                                     QString::number(size.width()), QStringLiteral("-h"),
                                     QString::number(size.height()), QStringLiteral("-o"), png, svg});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return QImage();
    return QImage(png);
}

// A PDF's page drawn at any resolution.
QImage pdfPicture(const QString &pdf, double dpi)
{
    const QString prefix = pdf + QStringLiteral(".page");
    QProcess run;
    run.start(tool("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi, 'f', 4), QStringLiteral("-png"),
                                  QStringLiteral("-singlefile"), pdf, prefix});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return QImage();
    return QImage(prefix + QStringLiteral(".png"));
}

// The PNG export of the settings (beside path) and the export of the type
// at path, the vector formats drawn at the PNG's size by a viewer and
// pdftoppm; false when either is missing.
bool exportBeside(PlotWindow *window, ImageSettings &settings, FileTypes::FileTypeId type, const QString &path,
                  QImage &png, QImage &drawn)
{
    const QString reference = QFileInfo(path).dir().filePath(QStringLiteral("reference.png"));
    if (saveImageFile(window, reference, FileTypes::Png, settings) || saveImageFile(window, path, type, settings))
        return false;
    png = QImage(reference).convertToFormat(QImage::Format_RGB32);
    drawn = type == FileTypes::Svg   ? svgPicture(path, png.size())
            : type == FileTypes::Pdf ? pdfPicture(path, settings.scalePercent * 72.0 / 100)
                                     : QImage(path);
    drawn = drawn.convertToFormat(QImage::Format_RGB32);
    return !png.isNull() && !drawn.isNull();
}

// The rows at which dark runs start down column x, within [from, to); a
// run already dark at from has no start there.
QVector<int> darkRunStarts(const QImage &image, int x, int from, int to)
{
    QVector<int> starts;
    bool dark = qGray(image.pixel(x, from)) < 128;
    for (int y = from + 1; y < to; ++y) {
        const bool now = qGray(image.pixel(x, y)) < 128;
        if (now && !dark)
            starts.append(y);
        dark = now;
    }
    return starts;
}

QString pdfInfo(const QString &pdf)
{
    QProcess run;
    run.start(tool("pdfinfo"), {pdf});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return QString();
    return QString::fromLatin1(run.readAllStandardOutput());
}

// The sampling factors (horizontal, vertical) of each component of a JPEG
// file's frame; empty when the file has no frame header.
QVector<QPair<int, int>> jpegSampling(const QByteArray &jpeg)
{
    QVector<QPair<int, int>> factors;
    for (int at = 2; at + 4 <= jpeg.size();) {
        if (uchar(jpeg.at(at)) != 0xFF)
            return factors;
        const int marker = uchar(jpeg.at(at + 1));
        const int length = (uchar(jpeg.at(at + 2)) << 8) | uchar(jpeg.at(at + 3));
        if (marker >= 0xC0 && marker <= 0xC2 && at + 10 <= jpeg.size()) {
            const int components = uchar(jpeg.at(at + 9));
            for (int c = 0; c < components && at + 12 + 3 * c <= jpeg.size(); ++c) {
                const int f = uchar(jpeg.at(at + 11 + 3 * c));
                factors.append({f >> 4, f & 15});
            }
            return factors;
        }
        at += 2 + length;
    }
    return factors;
}

// Save As of the plot window as the menu runs it; the file dialog's hook
// the test set and the writers installed are taken down after. True when
// it failed.
bool savePlotAsAndUnhook(PlotWindow *window)
{
    auto *layout = qobject_cast<LayoutWindow *>(window);
    const bool failed = layout ? SaveLayoutAs(layout) : SavePlotAs(window);
    setSaveFileDialogHook(nullptr);
    documentWriters() = DocumentWriters();
    PlotClipboardRecords::setExportSettingsHook(nullptr);
    return failed;
}

// Dialog steps.
void chooseScreen(ImageExportSettings &dialog, int choice)
{
    dialog.findChild<QComboBox *>(QStringLiteral("screenRatioCombo"))->setCurrentIndex(choice);
}

// Save As of the plot window to path with the format's filter, the export
// settings' screen choice made, as the menu runs it; then the file drawn by
// its reader beside the plot drawn again as it was exported, on white.
struct SavedAndRead {
    bool failed = true;
    int runs = 0; // of the settings dialog
    int percent = 0;
    QImage drawn;
    QImage read;
};

SavedAndRead saveAsAndReadBack(PlotWindow *window, const QString &path, const QString &filter,
                               const std::function<void(ImageExportSettings &)> &step, bool pdf)
{
    setSaveFileDialogHook([path, filter](const QString &, const QString &, QString &selected) {
        selected = filter;
        return path;
    });
    DialogAnswer answer(step);
    SavedAndRead out;
    out.failed = savePlotAsAndUnhook(window);
    out.runs = answer.runs;
    ImageSettings settings = GetImageSettings(0);
    out.percent = settings.scalePercent;
    settings.isTransparent = false;
    settings.imageHasColor = true;
    if (out.failed || window->getPlot()->exportPlotImage(settings, out.drawn) != 0)
        return out;
    out.drawn = out.drawn.convertToFormat(QImage::Format_RGB32);
    out.read = VectorPictures::readBack(path, pdf, out.percent * 72.0 / 100, out.drawn.size());
    return out;
}

SavedAndRead saveAsAndReadBack(PlotWindow *window, const QString &path, const QString &filter, int screen, bool pdf)
{
    return saveAsAndReadBack(
        window, path, filter, [screen](ImageExportSettings &dialog) { chooseScreen(dialog, screen); }, pdf);
}
// Where the drawing has a checker (a pixel dark or light, its right and
// lower neighbours the other, the one across its corner alike: every pixel
// of a checker of one-pixel squares, the lower right one of each square of
// two), how many such pixels there are and how many of them the reader's
// picture puts on the other side of half grey; an even tint has half of
// them so, a checker a square off all. In the drawing light is paper and
// dark below half; pdftoppm smooths the edges of the squares a little into
// their neighbours, which stay well above half.
struct CheckerMatch {
    int checkered = 0;
    int unlike = 0;
};

CheckerMatch checkerMatch(const QImage &read, const QImage &drawn)
{
    CheckerMatch match;
    const auto dark = [](const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    const auto light = [](const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) >= 224; };
    const int w = std::min(read.width(), drawn.width()) - 1, h = std::min(read.height(), drawn.height()) - 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool on = dark(drawn, x, y);
            const auto other = [&](int xx, int yy) { return on ? light(drawn, xx, yy) : dark(drawn, xx, yy); };
            const auto same = [&](int xx, int yy) { return on ? dark(drawn, xx, yy) : light(drawn, xx, yy); };
            if (!(on || light(drawn, x, y)) || !other(x + 1, y) || !other(x, y + 1) || !same(x + 1, y + 1))
                continue;
            ++match.checkered;
            if (on != dark(read, x, y))
                ++match.unlike;
        }
    return match;
}

// The image pasted onto the plot through the Paste command, as the user
// pastes a picture: true when the plot holds an image object after it.
bool pasteImage(Plot *canvas, const QImage &image)
{
    QApplication::clipboard()->setImage(image);
    if (!canvas->doPaste())
        return false;
    for (int entry = 1; entry < canvas->getOrderListSize(); ++entry)
        if (canvas->getOrderListObjectType(entry) == ImageObjectType)
            return true;
    return false;
}

} // namespace

class tst_ImageExport : public QObject
{
    Q_OBJECT

    // The screen choice that enables the other DPI list.
    static constexpr int OtherDpi = 7;

    // A table of 60 rows placed on the layout's page, saved through the
    // layout's Save As as PDF or SVG fixed to an axis frame of the inches
    // typed (Minimize White Space on), so narrow that the table's text is
    // drawn at less than a point; the file, drawn by its reader, matches
    // the window's own drawing at the export's resolution.
    void tinyTextLayoutReadsBack(bool pdf, int screenChoice, int dpiChoice, int percent, const QString &axisWidth,
                                 const QString &axisHeight)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(pdf ? QStringLiteral("page.pdf") : QStringLiteral("page.svg"));
        installImageExport();
        LayoutWindow *layout = GetLayoutWindow();
        Plot *page = layout->getPlot();
        QStringList texts;
        for (int r = 1; r <= 60; ++r)
            texts << QString::number(r) << QString::number(r * 1.3678852163e+7, 'g', 9);
        MPTable table = TableTestSupport::table(60, 2, texts, TableTestSupport::style(2, 2, 0, 7));
        table.calcTableFrame(TableTestSupport::labelOptions(), 72, 1, nullptr);
        QVERIFY(page->doAddObject(PlotObject(new TableObject(page->MapPtLowToRef(QPointF(200, 40)), table,
                                                             Attributes())),
                                  1, -1, -1) > 0);
        const SavedAndRead saved = saveAsAndReadBack(
            layout, path, pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("SVG (*.svg)"),
            [&](ImageExportSettings &dialog) {
                // Clicked and typed as a user does.
                dialog.findChild<QRadioButton *>(QStringLiteral("useInchUnits"))->click();
                dialog.findChild<QRadioButton *>(QStringLiteral("useFixedSize"))->click();
                dialog.findChild<QRadioButton *>(QStringLiteral("useAxisSize"))->click();
                for (const auto &typed : {qMakePair(QStringLiteral("axisXEdit"), axisWidth),
                                          qMakePair(QStringLiteral("axisYEdit"), axisHeight)}) {
                    auto *edit = dialog.findChild<QLineEdit *>(typed.first);
                    edit->selectAll();
                    QTest::keyClicks(edit, typed.second);
                }
                auto *whiteSpace = dialog.findChild<QCheckBox *>(QStringLiteral("minimizeWhiteSpace"));
                if (!whiteSpace->isChecked())
                    whiteSpace->click();
                chooseScreen(dialog, screenChoice);
                if (screenChoice == OtherDpi)
                    dialog.findChild<QComboBox *>(QStringLiteral("exportDpiCombo"))->setCurrentIndex(dpiChoice);
            },
            pdf);
        layout->resetToDefaults();
        QVERIFY(!saved.failed);
        QCOMPARE(saved.runs, 1);
        QCOMPARE(saved.percent, percent);
        const ImageSettings taken = GetImageSettings(0);
        QVERIFY(!taken.sameAsPlotWindow && !taken.useFrameSize);
        QCOMPARE(taken.axisSize.width(), axisWidth.toDouble() * 100);
        // The page is the table, squeezed: its text is less than a point.
        QVERIFY2(saved.drawn.width() < percent / 2 && saved.drawn.height() > 2 * saved.drawn.width(),
                 qPrintable(QStringLiteral("%1 by %2").arg(saved.drawn.width()).arg(saved.drawn.height())));
        QVERIFY(!saved.read.isNull());
        const QString difference =
            VectorPictures::difference(saved.read, saved.drawn, VectorPictures::Tolerance::atPercent(percent));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

private slots:
    void initTestCase()
    {
        if (!GetLayoutWindow())
            app()->createNewLayoutWin(false);
        QVERIFY(GetLayoutWindow());
    }

    void cleanup()
    {
        AtomicSave::setDeviceHook(nullptr);
        SetDefaultImageExportSettings(GetImageSettings(0), 3);
    }

    void bitmapsReadBack_data()
    {
        QTest::addColumn<FileTypes::FileTypeId>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("color");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("backgroundAlpha");
        QTest::addColumn<bool>("grey");
        QTest::newRow("PNG, transparent") << FileTypes::Png << "a.png" << true << true << QByteArray("png") << 0
                                          << false;
        QTest::newRow("PNG, white") << FileTypes::Png << "a.png" << false << true << QByteArray("png") << 255
                                    << false;
        QTest::newRow("TIFF, transparent") << FileTypes::Tiff << "a.tiff" << true << true << QByteArray("tiff")
                                           << 0 << false;
        QTest::newRow("BMP ignores transparency") << FileTypes::Bmp << "a.bmp" << true << true << QByteArray("bmp")
                                                  << 255 << false;
        QTest::newRow("JPEG ignores transparency") << FileTypes::Jpeg << "a.jpeg" << true << true
                                                   << QByteArray("jpeg") << 255 << false;
        QTest::newRow("PNG without colour") << FileTypes::Png << "a.png" << false << false << QByteArray("png")
                                            << 255 << true;
        QTest::newRow("TIFF without colour") << FileTypes::Tiff << "a.tiff" << false << false
                                             << QByteArray("tiff") << 255 << true;
    }

    // The image has the page's size at 72 dpi, its background as the kind
    // allows, and the box where the plot has it.
    void bitmapsReadBack()
    {
        QFETCH(FileTypes::FileTypeId, type);
        QFETCH(QString, name);
        QFETCH(bool, transparent);
        QFETCH(bool, color);
        QFETCH(QByteArray, format);
        QFETCH(int, backgroundAlpha);
        QFETCH(bool, grey);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        BoxPlot plot;
        ImageSettings settings;
        SetDefaultImageExportSettings(settings, 0);
        settings.isTransparent = transparent;
        settings.imageHasColor = color;
        MessageCatcher messages;
        QVERIFY(!saveImageFile(plot.window, path, type, settings));
        QVERIFY(messages.texts.isEmpty());
        QImageReader reader(path);
        QCOMPARE(reader.format(), format);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), (plot.page() + QSizeF(1, 1)).toSize());
        QCOMPARE(qAlpha(image.pixel(2, 2)), backgroundAlpha);
        if (backgroundAlpha)
            QVERIFY(qGray(image.pixel(2, 2)) > 245);
        QCOMPARE(image.depth() == 8 && image.isGrayscale(), grey);
        const QRect ink = inkBounds(image);
        QVERIFY(qAbs(ink.left() - qRound(plot.box.left())) <= 1);
        QVERIFY(qAbs(ink.top() - qRound(plot.box.top())) <= 1);
        QVERIFY(qAbs(ink.width() - qRound(plot.box.width())) <= 2);
        QVERIFY(qAbs(ink.height() - qRound(plot.box.height())) <= 2);
    }

    // 8X Screen: 576 dpi, stored as 22677 dots per metre, eight times the page in points.
    void eightTimesScreenThroughTheDialog()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.png"));
        BoxPlot plot;
        DialogAnswer answer([](ImageExportSettings &dialog) { chooseScreen(dialog, 6); });
        QVERIFY(!saveImageFile(plot.window, path, FileTypes::Png));
        QCOMPARE(answer.runs, 1);
        QCOMPARE(GetImageSettings(0).scalePercent, 800);
        QCOMPARE(GetImageSettings(0).screenRatio, 6);
        const QImage image(path);
        QCOMPARE(image.dotsPerMeterX(), 22677);
        QCOMPARE(image.dotsPerMeterY(), 22677);
        QCOMPARE(image.size(), (plot.page() * 8 + QSizeF(1, 1)).toSize());
        const QRect ink = inkBounds(image);
        QVERIFY(qAbs(ink.left() - qRound(plot.box.left() * 8)) <= 8);
        QVERIFY(qAbs(ink.width() - qRound(plot.box.width() * 8)) <= 8);
    }

    void cancelWritesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kept.png"));
        BoxPlot plot;
        GetImageSettings(0).jpegQuality = 2;
        DialogAnswer answer([](ImageExportSettings &dialog) { chooseScreen(dialog, 6); }, true);
        QVERIFY(saveImageFile(plot.window, path, FileTypes::Png));
        QCOMPARE(answer.runs, 1);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(GetImageSettings(0).scalePercent, 100);
        QCOMPARE(GetImageSettings(0).screenRatio, 3);
        QCOMPARE(GetImageSettings(0).jpegQuality, 2);
    }

    void typesThatCannotBeExported_data()
    {
        QTest::addColumn<FileTypes::FileTypeId>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("gif") << FileTypes::Gif << "a.gif";
        QTest::newRow("wmf") << FileTypes::Wmf << "a.wmf";
        QTest::newRow("emf") << FileTypes::Emf << "a.emf";
        QTest::newRow("a plot file") << FileTypes::PlotFile << "a.qpc";
    }

    // Refused before the dialog opens, and with given settings too.
    void typesThatCannotBeExported()
    {
        QFETCH(FileTypes::FileTypeId, type);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        BoxPlot plot;
        DialogAnswer answer;
        QCOMPARE(imageExportKind(type), -1);
        ImageSettings settings;
        QVERIFY(getImageExportSettings(type, settings));
        QVERIFY(saveImageFile(plot.window, path, type));
        QVERIFY(saveImageFile(plot.window, path, type, settings));
        QCOMPARE(answer.runs, 0);
        QVERIFY(!QFileInfo::exists(path));
    }

    void dialogKindByType_data()
    {
        QTest::addColumn<FileTypes::FileTypeId>("type");
        QTest::addColumn<int>("kind");
        QTest::newRow("bmp") << FileTypes::Bmp << 1;
        QTest::newRow("jpeg") << FileTypes::Jpeg << 2;
        QTest::newRow("jpg") << FileTypes::Jpg << 2;
        QTest::newRow("tiff") << FileTypes::Tiff << 3;
        QTest::newRow("tif") << FileTypes::Tif << 3;
        QTest::newRow("png") << FileTypes::Png << 4;
        QTest::newRow("svg") << FileTypes::Svg << 0;
        QTest::newRow("pdf") << FileTypes::Pdf << 0;
    }

    void dialogKindByType()
    {
        QFETCH(FileTypes::FileTypeId, type);
        QFETCH(int, kind);
        QCOMPARE(imageExportKind(type), kind);
        DialogAnswer answer;
        ImageSettings settings;
        QVERIFY(!getImageExportSettings(type, settings));
        QCOMPARE(answer.runs, 1);
        QCOMPARE(answer.kind, kind == 0 ? 0 : 1);
    }

    void svgAtOneUnitAPoint()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("My Plot.svg"));
        BoxPlot plot;
        ImageSettings settings;
        settings.scalePercent = 100;
        QVERIFY(!saveImageFile(plot.window, path, FileTypes::Svg, settings));
        QSvgRenderer renderer(path);
        QVERIFY(renderer.isValid());
        // One unit a point: the view box is the page's size, and so is the
        // width given in millimetres at 72 dpi.
        const QSize units = (plot.page() + QSizeF(1, 1)).toSize();
        QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), units));
        const QByteArray svg = readAll(path);
        const QRegularExpressionMatch width =
            QRegularExpression(QStringLiteral("<svg[^>]* width=\"([0-9.]+)mm\"")).match(QString::fromUtf8(svg));
        QVERIFY(width.hasMatch());
        QVERIFY(qAbs(width.captured(1).toDouble() - units.width() / 72.0 * 25.4) < 0.1);
        QVERIFY(svg.contains("<title>My Plot</title>"));
        QVERIFY(svg.contains("<desc>A Marigoldplot Plot</desc>"));
    }

    // The SVG document has the page's size in inches at every resolution;
    // the resolution is in its detail, one unit a device dot.
    void svgHasThePagesInches_data()
    {
        QTest::addColumn<int>("percent");
        for (int percent : {100, 200, 400, 800, 139})
            QTest::addRow("%d %%", percent) << percent;
    }

    void svgHasThePagesInches()
    {
        QFETCH(int, percent);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.svg"));
        BoxPlot plot;
        ImageSettings settings;
        settings.scalePercent = percent;
        QVERIFY(!saveImageFile(plot.window, path, FileTypes::Svg, settings));
        QSvgRenderer renderer(path);
        QVERIFY(renderer.isValid());
        const QByteArray svg = readAll(path);
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("<svg[^>]* width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\""))
                                                 .match(QString::fromUtf8(svg));
        QVERIFY(size.hasMatch());
        const double dotsPerPoint = percent / 100.0;
        const QSizeF points(size.captured(1).toDouble() / 25.4 * 72, size.captured(2).toDouble() / 25.4 * 72);
        // The view box is in device dots, the page and one dot more.
        const QSize units = renderer.viewBox().size();
        QVERIFY(std::abs(units.width() - (plot.page().width() * dotsPerPoint + 1)) <= 1);
        QVERIFY(std::abs(points.width() - units.width() / dotsPerPoint) < 0.01);
        QVERIFY(std::abs(points.height() - units.height() / dotsPerPoint) < 0.01);
        // The PDF's page, within the dot the view box holds more.
        QVERIFY2(std::abs(points.width() - plot.page().width()) <= 1 / dotsPerPoint + 0.6,
                 qPrintable(QStringLiteral("%1 pt wide, the page %2").arg(points.width()).arg(plot.page().width())));
        QVERIFY(std::abs(points.height() - plot.page().height()) <= 1 / dotsPerPoint + 0.6);
    }

    // A plot's title read back from the SVG export lies where the PNG
    // export draws it, to its last letter: a reader's own glyph advances
    // made a long bold title 10 pixels wider at 200 %, and a tiny one far
    // narrower. The text stays text.
    void svgTitleLettersWhereThePngHasThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("percent");
        // Sizes of fractional pixels, whose advances the window rounds.
        QTest::newRow("long bold title, 150 %") << "Data 4859 @3:39:01 PM 01/05/2026" << 21 << int(LAttributes::Bold) << 150;
        QTest::newRow("long bold title, 250 %") << "Data 4859 @3:39:01 PM 01/05/2026" << 15 << int(LAttributes::Bold) << 250;
        QTest::newRow("long plain title, 150 %") << "Data 4859 @3:39:01 PM 01/05/2026" << 17 << 0 << 150;
    }

    void svgTitleLettersWhereThePngHasThem()
    {
        QFETCH(QString, text);
        QFETCH(int, points);
        QFETCH(int, style);
        QFETCH(int, percent);
        if (tool("rsvg-convert").isEmpty())
            QSKIP("rsvg-convert (librsvg2-bin) is not installed");
        QTemporaryDir dir;
        LinePlot plot;
        Plot *p = plot.window->getPlot();
        const int entry = p->findPlotTitle();
        QVERIFY(entry >= 0);
        PlotLabel &title = p->getLabels()[p->getOrderList().at(entry).index];
        title.setText(text);
        title.setFontSize(points);
        title.setFontStyle(style);
        ImageSettings settings;
        settings.scalePercent = percent;
        const QString path = dir.filePath(QStringLiteral("p.svg"));
        QImage png, read;
        QVERIFY(exportBeside(plot.window, settings, FileTypes::Svg, path, png, read));
        const QString difference = VectorPictures::difference(read, png, VectorPictures::Tolerance::atPercent(percent));
        if (!difference.isEmpty() && qEnvironmentVariableIsSet("MP_PICTURE_DIR")) {
            const QDir out(qEnvironmentVariable("MP_PICTURE_DIR"));
            const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
            png.save(out.filePath(name + QStringLiteral("-png.png")));
            read.save(out.filePath(name + QStringLiteral("-svg.png")));
        }
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // Still one text of the title's characters, for a viewer to select.
        QString svg = QString::fromUtf8(readAll(path));
        svg.remove(QRegularExpression(QStringLiteral("<tspan [^>]*>|</tspan>")));
        QVERIFY(svg.contains(QStringLiteral("\n >") + text.toHtmlEscaped() + QStringLiteral("</text>")));
    }

    // The axis frame of an SVG export lies on the pixels of the PNG export,
    // not half a pixel off as a grey smear over two.
    void svgFrameOnThePixelsOfThePng()
    {
        QTemporaryDir dir;
        LinePlot plot;
        ImageSettings settings;
        settings.scalePercent = 100;
        QVERIFY(!saveImageFile(plot.window, dir.filePath("p.png"), FileTypes::Png, settings));
        QVERIFY(!saveImageFile(plot.window, dir.filePath("p.svg"), FileTypes::Svg, settings));
        const QImage png = QImage(dir.filePath("p.png")).convertToFormat(QImage::Format_RGB32);
        QSvgRenderer renderer(dir.filePath("p.svg"));
        QImage svg(renderer.viewBox().size(), QImage::Format_RGB32);
        svg.fill(Qt::white);
        {
            QPainter painter(&svg);
            renderer.render(&painter);
        }
        QCOMPARE(svg.size(), png.size());
        // The row of the PNG with the longest black run: a side of the frame.
        int row = -1, longest = 0, from = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0, run = 0; x < png.width(); ++x) {
                run = qGray(png.pixel(x, y)) < 64 ? run + 1 : 0;
                if (run > longest) {
                    longest = run;
                    row = y;
                    from = x - run + 1;
                }
            }
        QVERIFY(longest > 100);
        if (qEnvironmentVariableIsSet("MP_PICTURE_DIR")) {
            const QDir out(qEnvironmentVariable("MP_PICTURE_DIR"));
            png.save(out.filePath(QStringLiteral("frame-png.png")));
            svg.save(out.filePath(QStringLiteral("frame-svg.png")));
        }
        for (int dy : {-1, 0, 1}) {
            if (row + dy < 0 || row + dy >= png.height())
                continue;
            int differing = 0;
            for (int x = from + 10; x < from + longest - 10; ++x)
                differing += std::abs(qGray(png.pixel(x, row + dy)) - qGray(svg.pixel(x, row + dy))) > 100;
            QVERIFY2(differing == 0, qPrintable(QStringLiteral("row %1: %2 pixels unlike the PNG").arg(row + dy).arg(differing)));
        }
    }

    // Thin lines of an SVG or PDF export, as a viewer or pdftoppm draws
    // them at the PNG's resolution, cover the pixels of the PNG export of the
    // same page: solid, dashed and dotted, the axis frame and grid as well as
    // drawing objects. A PDF's line of one pixel on whole coordinates lay
    // between two rows, so that a fill ending there (a column over its grid
    // line) hid it on the page and not in the window.
    void thinLinesOnThePixelsOfThePng_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("style");
        // Added to the objects' coordinates, in points.
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("percent");
        for (const bool pdf : {false, true}) {
            const char *f = pdf ? "pdf" : "svg";
            for (int percent : {100, 300}) {
                QTest::addRow("%s, frame and dotted grid, %d %%", f, percent)
                    << pdf << "grid" << int(ATics::GrayGrid) << 0.0 << percent;
                QTest::addRow("%s, frame and solid grid, %d %%", f, percent)
                    << pdf << "grid" << int(ATics::SolidGrid) << 0.0 << percent;
                for (const char *content : {"line", "arrow", "box"}) {
                    QTest::addRow("%s, solid %s, %d %%", f, content, percent) << pdf << content << 0 << 0.0 << percent;
                    QTest::addRow("%s, dashed %s, %d %%", f, content, percent) << pdf << content << 5 << 0.0 << percent;
                    QTest::addRow("%s, dotted %s, %d %%", f, content, percent) << pdf << content << 10 << 0.0 << percent;
                }
            }
            // Between pixels, as a box read from a file of another resolution
            // may lie, the screen still gives each side whole pixels.
            QTest::addRow("%s, solid box off the pixels", f) << pdf << "box" << 0 << 0.3 << 100;
            QTest::addRow("%s, dashed box off the pixels", f) << pdf << "box" << 5 << 0.3 << 100;
            QTest::addRow("%s, dotted box off the pixels", f) << pdf << "box" << 10 << 0.6 << 100;
            // An area plot's outline: its top, its ends and its base. On the
            // PDF page pdftoppm smooths the edge of the area's pattern and
            // tints its gaps, which is the fill's matter and not its lines'.
            for (int percent : {100, 300})
                if (!pdf)
                    QTest::addRow("%s, area plot, %d %%", f, percent) << pdf << "area" << 0 << 0.0 << percent;
            // Two-pixel lines are on whole pixels as they are.
            QTest::addRow("%s, dashed line, 200 %%", f) << pdf << "line" << 5 << 0.0 << 200;
            QTest::addRow("%s, dotted box, 200 %%", f) << pdf << "box" << 10 << 0.0 << 200;
        }
    }

    void thinLinesOnThePixelsOfThePng()
    {
        QFETCH(bool, pdf);
        QFETCH(QString, content);
        QFETCH(int, style);
        QFETCH(double, offset);
        QFETCH(int, percent);
        if (tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the format's reader (poppler-utils, librsvg2-bin) is not installed");
        QTemporaryDir dir;
        std::unique_ptr<LinePlot> axes;
        std::unique_ptr<BoxPlot> page;
        std::unique_ptr<DataPlot> area;
        PlotWindow *window = nullptr;
        if (content == QLatin1String("area")) {
            // Steps of whole values, so that the edges run along rows and
            // columns; no tick labels, and no markers, whose circles the two
            // rasterisers smooth each their own way.
            area = std::make_unique<DataPlot>(28, 12, [](int c, int r) { return c == 0 ? r : 2 + (r / 3) % 3; });
            window = area->window;
            PlotSettings &settings = window->getPlot()->getPlotSettings();
            settings.variables[0].main.markerShow = 0;
            for (Axis *axis : {&settings.axisOptions.x, &settings.axisOptions.y}) {
                axis->majorTics.gridKind = ATics::NoGrid;
                axis->minorTics.gridKind = ATics::NoGrid;
                axis->labelPlacement = Axis::NoLabels;
            }
            QVERIFY(!window->getPlot()->buildPlot(0, false, false, false, 0));
        } else if (content == QLatin1String("grid")) {
            // The frame and its grid alone: no curve and no text, which the
            // two rasterisers smooth each their own way.
            axes = std::make_unique<LinePlot>();
            window = axes->window;
            PlotSettings &settings = window->getPlot()->getPlotSettings();
            settings.variables[0].main.lineStyle = NoLineStyle;
            settings.variables[0].main.markerShow = 0;
            for (Axis *axis : {&settings.axisOptions.x, &settings.axisOptions.y}) {
                axis->majorTics.gridKind = short(style);
                axis->minorTics.gridKind = ATics::NoGrid;
                axis->labelPlacement = Axis::NoLabels;
            }
            QVERIFY(!window->getPlot()->buildPlot(0, false, false, false, 0));
        } else {
            page = std::make_unique<BoxPlot>(false);
            window = page->window;
            Plot *plot = window->getPlot();
            Attributes thin;
            thin.lineThickness = 2; // one point: one pixel at 100 %, three at 300 %
            thin.lineStyle = short(style);
            const QRectF r(60 + offset, 80 + offset, 300, 120);
            const QLineF top(plot->MapPtLowToRef(r.topLeft()), plot->MapPtLowToRef(r.topRight()));
            PlotObject object;
            if (content == QLatin1String("line"))
                object = PlotObject(new LineObject(top, thin));
            else if (content == QLatin1String("arrow"))
                object = PlotObject(new LineObject(ArrowHead(4), top, thin));
            else
                object = PlotObject(new BoxObject(plot->MapRectLowToRef(r), thin));
            window->setNoUndo(true);
            window->buildAddObject(object, 1, -1, false, false);
            plot->recalcAllGroups(1);
            window->setNoUndo(false);
        }
        ImageSettings settings;
        settings.scalePercent = percent;
        const QString png = dir.filePath(QStringLiteral("p.png"));
        const QString svg = dir.filePath(pdf ? QStringLiteral("p.pdf") : QStringLiteral("p.svg"));
        QVERIFY(!saveImageFile(window, png, FileTypes::Png, settings));
        QVERIFY(!saveImageFile(window, svg, pdf ? FileTypes::Pdf : FileTypes::Svg, settings));
        const QImage screen = QImage(png).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!screen.isNull());
        QImage viewer;
        if (pdf) {
            // The page leaves out the raster's last row and column.
            const QImage page = pdfPicture(svg, percent * 72.0 / 100).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(page.size(), screen.size() - QSize(1, 1));
            viewer = QImage(screen.size(), QImage::Format_RGB32);
            viewer.fill(Qt::white);
            QPainter onWhite(&viewer);
            onWhite.drawImage(0, 0, page);
        } else {
            QProcess run;
            const QString drawn = dir.filePath(QStringLiteral("svg.png"));
            run.start(tool("rsvg-convert"), {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-w"),
                                             QString::number(screen.width()), QStringLiteral("-h"),
                                             QString::number(screen.height()), QStringLiteral("-o"), drawn, svg});
            QVERIFY(run.waitForFinished(60000));
            QCOMPARE(run.exitCode(), 0);
            viewer = QImage(drawn).convertToFormat(QImage::Format_RGB32);
        }
        QCOMPARE(viewer.size(), screen.size());
        if (qEnvironmentVariableIsSet("MP_PICTURE_DIR")) {
            const QDir out(qEnvironmentVariable("MP_PICTURE_DIR"));
            const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
            screen.save(out.filePath(name + QStringLiteral("-png.png")));
            const QString suffix = QFileInfo(svg).suffix();
            viewer.save(out.filePath(name + QLatin1Char('-') + suffix + QStringLiteral(".png")));
            QFile::remove(out.filePath(name + QLatin1Char('.') + suffix));
            QFile::copy(svg, out.filePath(name + QLatin1Char('.') + suffix));
        }
        const auto dark = [](const QImage &image, int x, int y) {
            return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
        };
        // Dark pixels of one image with no dark pixel of the other within a pixel.
        const auto stray = [&](const QImage &a, const QImage &b) {
            int count = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    if (!dark(a, x, y))
                        continue;
                    bool near = false;
                    for (int dy = -1; dy <= 1 && !near; ++dy)
                        for (int dx = -1; dx <= 1 && !near; ++dx)
                            near = dark(b, x + dx, y + dy);
                    count += !near;
                }
            return count;
        };
        int inked = 0;
        int differing = 0;
        int grey = 0;
        // Rows and columns the lines lie on: where one image has a line
        // along a row or column, the other has it there as well.
        // pdftoppm lays the title's glyphs by its own hinting, a row off the
        // screen's at 300 %: the frame and grid are counted within the
        // frame's blue.
        QRect counted(QPoint(0, 0), screen.size());
        if (pdf && content == QLatin1String("grid")) {
            QRect frame;
            for (int y = 0; y < screen.height(); ++y)
                for (int x = 0; x < screen.width(); ++x) {
                    const QRgb p = screen.pixel(x, y);
                    if (qBlue(p) > 150 && qRed(p) < 80 && qGreen(p) < 80)
                        frame |= QRect(x, y, 1, 1);
                }
            QVERIFY(!frame.isEmpty());
            counted &= frame.adjusted(-2, -2, 3, 3);
        }
        QVector<int> rows[2] = {QVector<int>(screen.height()), QVector<int>(screen.height())};
        QVector<int> columns[2] = {QVector<int>(screen.width()), QVector<int>(screen.width())};
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) {
                inked += dark(screen, x, y);
                const int g = qGray(viewer.pixel(x, y));
                grey += g > 48 && g < 208 && std::abs(g - qGray(screen.pixel(x, y))) > 48;
                if (!counted.contains(x, y))
                    continue;
                differing += dark(screen, x, y) != dark(viewer, x, y);
                for (int i = 0; i < 2; ++i) {
                    const bool on = dark(i == 0 ? screen : viewer, x, y);
                    rows[i][y] += on;
                    columns[i][x] += on;
                }
            }
        const auto apart = [](const QVector<int> &a, const QVector<int> &b) {
            int count = 0;
            for (int i = 0; i < a.size(); ++i)
                count += (a.at(i) >= 8 && b.at(i) < 4) || (b.at(i) >= 8 && a.at(i) < 4);
            return count;
        };
        QVERIFY2(inked > 100, qPrintable(QString::number(inked)));
        const int strayScreen = stray(screen, viewer);
        const int strayViewer = stray(viewer, screen);
        const QString figures = QStringLiteral("%1 inked, %2 differ, %3 grey, %4 and %5 stray, %6 rows and %7 columns apart")
                                    .arg(inked)
                                    .arg(differing)
                                    .arg(grey)
                                    .arg(strayScreen)
                                    .arg(strayViewer)
                                    .arg(apart(rows[0], rows[1]))
                                    .arg(apart(columns[0], columns[1]));
        // A line half a pixel off is two rows of grey, none of them dark;
        // a pixel off, a row of its own. Where the viewer smooths a slanted
        // edge (an arrow's head) a few pixels may part, and a dash may start
        // a pixel apart where the screen joins two sides.
        QVERIFY2(grey <= inked / 10, qPrintable(figures));
        QVERIFY2(strayScreen <= inked / 100 && strayViewer <= inked / 100, qPrintable(figures));
        QCOMPARE(apart(rows[0], rows[1]), 0);
        QCOMPARE(apart(columns[0], columns[1]), 0);
        if (style == 0 || style == ATics::SolidGrid)
            QVERIFY2(differing <= inked / 50, qPrintable(figures));
    }

    // A hatched box looks the same in every format at every resolution: a
    // pattern pixel is a point (whole device dots), and the SVG and PDF drawn
    // at the raster's size show the raster's pixels.
    void patternsKeepTheirPoints_data()
    {
        QTest::addColumn<FileTypes::FileTypeId>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("columns"); // a column plot's fill, or a drawn box's
        const struct {
            FileTypes::FileTypeId type;
            const char *name;
        } kinds[] = {{FileTypes::Png, "p.png"},   {FileTypes::Bmp, "p.bmp"}, {FileTypes::Tiff, "p.tiff"},
                     {FileTypes::Jpeg, "p.jpeg"}, {FileTypes::Svg, "p.svg"}, {FileTypes::Pdf, "p.pdf"}};
        // 72, 100, 288 and 1400 dpi.
        for (int percent : {100, 139, 400, 1944})
            for (const auto &k : kinds)
                QTest::addRow("box, %s, %d %%", k.name, percent)
                    << k.type << QString::fromLatin1(k.name) << percent << false;
        // The plot's own picture: its columns are filled as it replays.
        for (int percent : {100, 400})
            for (const auto &k : kinds)
                QTest::addRow("column, %s, %d %%", k.name, percent)
                    << k.type << QString::fromLatin1(k.name) << percent << true;
    }

    void patternsKeepTheirPoints()
    {
        QFETCH(FileTypes::FileTypeId, type);
        QFETCH(QString, name);
        QFETCH(int, percent);
        QFETCH(bool, columns);
        if (type == FileTypes::Svg && tool("rsvg-convert").isEmpty())
            QSKIP("rsvg-convert (librsvg2-bin) is not installed");
        if (type == FileTypes::Pdf && tool("pdftoppm").isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        QTemporaryDir dir;
        // Horizontal lines, one pattern pixel in eight, in both families.
        std::unique_ptr<BoxPlot> box;
        std::unique_ptr<ColumnPlot> column;
        if (columns)
            column = std::make_unique<ColumnPlot>(6);
        else
            box = std::make_unique<BoxPlot>(true, 10);
        PlotWindow *window = columns ? column->window : box->window;
        ImageSettings settings;
        settings.scalePercent = percent;
        settings.minimizeWhiteSpace = true;
        QImage png, drawn;
        QVERIFY(exportBeside(window, settings, type, dir.filePath(name), png, drawn));
        if (qEnvironmentVariableIsSet("MP_PICTURE_DIR")) {
            const QDir out(qEnvironmentVariable("MP_PICTURE_DIR"));
            const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
            drawn.save(out.filePath(tag + QStringLiteral("-drawn.png")));
            png.save(out.filePath(tag + QStringLiteral("-reference.png")));
        }
        // A pattern pixel is the nearest whole number of dots to a point.
        const int dots = std::max(1, int(std::lround(percent / 100.0)));
        // The box's inside, within its frame of a point and a few dots in
        // from the edges, which the vector viewers may smooth; of the
        // column, three periods of the hatch up and down from the middle,
        // across the longest hatch line there.
        const int in = 3 + 2 * int(std::ceil(percent / 100.0));
        QRect inside = inkBounds(png).adjusted(in, in, -in, -in);
        if (columns) {
            int row = -1, from = 0, longest = 0;
            for (int y = png.height() / 2 - 8 * dots; y <= png.height() / 2 + 8 * dots; ++y)
                for (int x = 0, run = 0; x < png.width(); ++x) {
                    run = qGray(png.pixel(x, y)) < 128 ? run + 1 : 0;
                    if (run > longest) {
                        longest = run;
                        row = y;
                        from = x - run + 1;
                    }
                }
            inside = QRect(from + in, row - 24 * dots, longest - 2 * in, 48 * dots);
        }
        QVERIFY(inside.width() > 20 && inside.height() > 20);
        // The page has the raster's size in dots at every resolution, the
        // PDF's without the raster's last column and row.
        QCOMPARE(drawn.size(), png.size() - (type == FileTypes::Pdf ? QSize(1, 1) : QSize(0, 0)));
        for (const QImage *image : {static_cast<const QImage *>(&png), static_cast<const QImage *>(&drawn)}) {
            const QVector<int> starts = darkRunStarts(*image, inside.center().x(), inside.top(), inside.bottom());
            QVERIFY2(starts.size() >= 3, qPrintable(QString::number(starts.size())));
            for (int i = 1; i < starts.size(); ++i)
                QVERIFY2(starts.at(i) - starts.at(i - 1) == 8 * dots,
                         qPrintable(QStringLiteral("lines %1 dots apart, not %2 (%3)")
                                        .arg(starts.at(i) - starts.at(i - 1))
                                        .arg(8 * dots)
                                        .arg(image == &png ? "the PNG" : "the export")));
        }
        int differing = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                differing += (qGray(png.pixel(x, y)) < 128) != (qGray(drawn.pixel(x, y)) < 128);
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 of %2 pixels unlike the PNG")
                                                .arg(differing)
                                                .arg(inside.width() * inside.height())));
    }

    // A dashed line's dashes keep their length in points at every
    // resolution, and the SVG and PDF drawn at the raster's size have them
    // where the PNG has them.
    void dashesKeepTheirPoints_data()
    {
        QTest::addColumn<FileTypes::FileTypeId>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("percent");
        for (int percent : {100, 400, 1944}) {
            QTest::addRow("png, %d %%", percent) << FileTypes::Png << "d.png" << percent;
            QTest::addRow("svg, %d %%", percent) << FileTypes::Svg << "d.svg" << percent;
            QTest::addRow("pdf, %d %%", percent) << FileTypes::Pdf << "d.pdf" << percent;
        }
    }

    void dashesKeepTheirPoints()
    {
        QFETCH(FileTypes::FileTypeId, type);
        QFETCH(QString, name);
        QFETCH(int, percent);
        if (tool("rsvg-convert").isEmpty() || tool("pdftoppm").isEmpty())
            QSKIP("rsvg-convert or pdftoppm is not installed");
        QTemporaryDir dir;
        BoxPlot plot(false);
        Plot *p = plot.window->getPlot();
        Attributes dashed;
        dashed.lineThickness = 2; // a point
        dashed.lineStyle = 5;
        const QLineF line(p->MapPtLowToRef(QPointF(60, 80)), p->MapPtLowToRef(QPointF(260, 80)));
        plot.window->setNoUndo(true);
        plot.window->buildAddObject(PlotObject(new LineObject(line, dashed)), 1, -1, false, false);
        p->recalcAllGroups(1);
        plot.window->setNoUndo(false);
        ImageSettings settings;
        settings.scalePercent = percent;
        settings.minimizeWhiteSpace = true;
        QImage png, drawn;
        QVERIFY(exportBeside(plot.window, settings, type, dir.filePath(name), png, drawn));
        const QString reference = dir.filePath(QStringLiteral("reference.png"));
        const double f = percent / 100.0;
        // The dashes' starts along the middle row of the line, short of its
        // last eight points, where the end may be drawn as a piece of its own.
        const int end = inkBounds(png).right() - qRound(8 * f);
        const auto dashStarts = [end](const QImage &image) {
            int row = -1, most = 0;
            for (int y = 0; y < image.height(); ++y) {
                int dark = 0;
                for (int x = 0; x < image.width(); ++x)
                    dark += qGray(image.pixel(x, y)) < 128;
                if (dark > most) {
                    most = dark;
                    row = y;
                }
            }
            QVector<int> starts;
            for (int x = 1; row >= 0 && x < std::min(end, image.width()); ++x)
                if (qGray(image.pixel(x, row)) < 128 && qGray(image.pixel(x - 1, row)) >= 128)
                    starts.append(x);
            return starts;
        };
        const QVector<int> expected = dashStarts(png);
        const QVector<int> found = dashStarts(drawn);
        QVERIFY2(expected.size() >= 5, qPrintable(QString::number(expected.size())));
        QCOMPARE(found.size(), expected.size());
        for (int i = 0; i < found.size(); ++i)
            QVERIFY2(qAbs(found.at(i) - expected.at(i)) <= 1,
                     qPrintable(QStringLiteral("dash %1 at %2, the PNG's at %3").arg(i).arg(found.at(i)).arg(expected.at(i))));
        // The same length in points as at screen resolution: the period of
        // the dashes within a dot.
        const double period = double(expected.last() - expected.first()) / (expected.size() - 1) / f;
        settings.scalePercent = 100;
        QVERIFY(!saveImageFile(plot.window, reference, FileTypes::Png, settings));
        const QImage atScreen = QImage(reference).convertToFormat(QImage::Format_RGB32);
        QVector<int> screen;
        for (int x = 1, row = inkBounds(atScreen).center().y(); x < inkBounds(atScreen).right() - 8; ++x)
            if (qGray(atScreen.pixel(x, row)) < 128 && qGray(atScreen.pixel(x - 1, row)) >= 128)
                screen.append(x);
        QVERIFY(screen.size() >= 5);
        const double screenPeriod = double(screen.last() - screen.first()) / (screen.size() - 1);
        QVERIFY2(qAbs(period - screenPeriod) <= 1.0,
                 qPrintable(QStringLiteral("%1 points a dash, %2 at 72 dpi").arg(period).arg(screenPeriod)));
    }

    // Lines and frames drawn with a pattern pen (a dashed line and a dashed
    // box of horizontal hatch, a solid frame of it) look in the SVG and PDF
    // as in the PNG at every resolution: the hatch a point a line, the
    // dashes their length in points. The SVG writer drew such a pen solid
    // and the PDF writer its hatch finer with the resolution.
    void patternPensKeepTheirPoints_data()
    {
        QTest::addColumn<FileTypes::FileTypeId>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("style");
        for (int percent : {100, 400, 1944})
            for (int style : {5, 0}) {
                QTest::addRow("svg, %d %%, style %d", percent, style) << FileTypes::Svg << "q.svg" << percent << style;
                QTest::addRow("pdf, %d %%, style %d", percent, style) << FileTypes::Pdf << "q.pdf" << percent << style;
            }
    }

    void patternPensKeepTheirPoints()
    {
        QFETCH(FileTypes::FileTypeId, type);
        QFETCH(QString, name);
        QFETCH(int, percent);
        QFETCH(int, style);
        if (tool("rsvg-convert").isEmpty() || tool("pdftoppm").isEmpty())
            QSKIP("rsvg-convert or pdftoppm is not installed");
        QTemporaryDir dir;
        BoxPlot plot(false);
        Plot *p = plot.window->getPlot();
        Attributes hatched;
        hatched.lineThickness = 9;
        hatched.lineStyle = short(style);
        hatched.penPattern = 10; // horizontal lines, one pattern pixel in eight
        const QLineF line(p->MapPtLowToRef(QPointF(60, 80)), p->MapPtLowToRef(QPointF(300, 120)));
        plot.window->setNoUndo(true);
        plot.window->buildAddObject(PlotObject(new LineObject(line, hatched)), 1, -1, false, false);
        plot.window->buildAddObject(PlotObject(new BoxObject(p->MapRectLowToRef(QRectF(80, 150, 150, 120)), hatched)),
                                    1, -1, false, false);
        p->recalcAllGroups(1);
        plot.window->setNoUndo(false);
        ImageSettings settings;
        settings.scalePercent = percent;
        settings.minimizeWhiteSpace = true;
        QImage png, drawn;
        QVERIFY(exportBeside(plot.window, settings, type, dir.filePath(name), png, drawn));
        if (qEnvironmentVariableIsSet("MP_PICTURE_DIR")) {
            const QDir out(qEnvironmentVariable("MP_PICTURE_DIR"));
            const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
            drawn.save(out.filePath(tag + QStringLiteral("-drawn.png")));
            png.save(out.filePath(tag + QStringLiteral("-reference.png")));
        }
        QCOMPARE(drawn.size(), png.size() - (type == FileTypes::Pdf ? QSize(1, 1) : QSize(0, 0)));
        // The box lies below the slanted line, whose hatch pieces a viewer
        // may place a pixel apart at a slant.
        const QRect ink = inkBounds(png);
        const int boxTop = ink.top() + (ink.height() * 2) / 5;
        int inked = 0, drawnInk = 0, boxInk = 0, differing = 0;
        for (int y = 0; y < std::min(png.height(), drawn.height()); ++y)
            for (int x = 0; x < std::min(png.width(), drawn.width()); ++x) {
                const bool a = qGray(png.pixel(x, y)) < 128;
                const bool b = qGray(drawn.pixel(x, y)) < 128;
                inked += a;
                drawnInk += b;
                if (y >= boxTop) {
                    boxInk += a;
                    differing += a != b;
                }
            }
        const QString figures = QStringLiteral("%1 dark in the PNG, %2 in the export; of the box's %3, %4 differ")
                                    .arg(inked)
                                    .arg(drawnInk)
                                    .arg(boxInk)
                                    .arg(differing);
        QVERIFY2(inked > 100 && boxInk > 50, qPrintable(figures));
        // A stroke drawn solid has eight times the hatch's ink, a finer
        // hatch as much as the PNG's but on other pixels.
        QVERIFY2(qAbs(drawnInk - inked) <= inked / 20, qPrintable(figures));
        QVERIFY2(differing <= boxInk / 20, qPrintable(figures));
        // Down the box's left side, the hatch's lines lie a point apart in
        // whole dots, where the PNG has them.
        const int dots = std::max(1, int(std::lround(percent / 100.0)));
        QVector<int> starts[2];
        for (int i = 0; i < 2; ++i) {
            const QImage &image = i == 0 ? png : drawn;
            // The box's left side is the leftmost ink below the line.
            const int top = boxTop, bottom = ink.bottom() - 4 * dots;
            int x = -1;
            for (int cx = ink.left(); cx < ink.right() && x < 0; ++cx)
                for (int y = top; y < bottom && x < 0; ++y)
                    if (qGray(image.pixel(cx, y)) < 128)
                        x = cx + dots / 2;
            QVERIFY(x >= 0);
            starts[i] = darkRunStarts(image, x, top, bottom);
        }
        QVERIFY2(starts[0].size() >= 3, qPrintable(QString::number(starts[0].size())));
        for (int i = 1; i < starts[0].size(); ++i)
            if (style == 0)
                QCOMPARE(starts[0].at(i) - starts[0].at(i - 1), 8 * dots);
        QCOMPARE(starts[1].size(), starts[0].size());
        for (int i = 0; i < starts[0].size(); ++i)
            QVERIFY2(qAbs(starts[1].at(i) - starts[0].at(i)) <= 1,
                     qPrintable(QStringLiteral("hatch line %1 at %2, the PNG's at %3")
                                    .arg(i)
                                    .arg(starts[1].at(i))
                                    .arg(starts[0].at(i))));
    }

    // File > Print keeps a pattern pixel a point at the printer's resolution
    // (whole dots): at 1200 dpi the hatch is lines eight points apart, not a
    // flat tint.
    void printedPatternKeepsItsPoints_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("600 dpi") << 600;
        QTest::newRow("1200 dpi") << 1200;
    }

    void printedPatternKeepsItsPoints()
    {
        QFETCH(int, dpi);
        if (tool("pdftoppm").isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        BoxPlot plot(true, 10);
        int dialogs = 0;
        DataDialogRunner::setHook([&](QDialog &dialog) {
            auto *print = qobject_cast<QPrintDialog *>(&dialog);
            if (!print)
                return;
            ++dialogs;
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            print->printer()->setResolution(dpi);
            dialog.setResult(QDialog::Accepted);
        });
        plot.window->show();
        QVERIFY(activate(plot.window));
        MessageCatcher messages;
        QVERIFY(chooseCommand(FileMenuId, MenuActionIds::Print));
        DataDialogRunner::setHook(nullptr);
        QCOMPARE(dialogs, 1);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(QLatin1Char('\n'))));
        // Where the box lies on the paper, then its middle at the printer's
        // resolution.
        const QImage paper = pdfPicture(pdf, 72).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!paper.isNull());
        const QRect box = inkBounds(paper);
        QVERIFY2(qAbs(box.width() - plot.box.width()) <= 2, qPrintable(QString::number(box.width())));
        const double f = dpi / 72.0;
        const QRect middle(qRound((box.center().x() - 20) * f), qRound((box.top() + 10) * f), qRound(40 * f),
                           qRound(60 * f));
        const QString prefix = pdf + QStringLiteral(".middle");
        QProcess run;
        run.start(tool("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-x"), QString::number(middle.x()),
                   QStringLiteral("-y"), QString::number(middle.y()), QStringLiteral("-W"),
                   QString::number(middle.width()), QStringLiteral("-H"), QString::number(middle.height()),
                   QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 0);
        const QImage printed = QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!printed.isNull());
        if (qEnvironmentVariableIsSet("MP_PICTURE_DIR"))
            printed.save(QDir(qEnvironmentVariable("MP_PICTURE_DIR"))
                             .filePath(QStringLiteral("printed-%1.png").arg(dpi)));
        const int dots = int(std::lround(f));
        const QVector<int> starts = darkRunStarts(printed, printed.width() / 2, 0, printed.height());
        QVERIFY2(starts.size() >= 5, qPrintable(QString::number(starts.size())));
        for (int i = 1; i < starts.size(); ++i)
            QVERIFY2(starts.at(i) - starts.at(i - 1) == 8 * dots,
                     qPrintable(QStringLiteral("lines %1 dots apart, not %2")
                                    .arg(starts.at(i) - starts.at(i - 1))
                                    .arg(8 * dots)));
        // Each line a pattern pixel high: a point.
        int dark = 0;
        for (int y = starts.at(1); y < starts.at(2); ++y)
            dark += qGray(printed.pixel(printed.width() / 2, y)) < 128;
        QCOMPARE(dark, dots);
    }

    // Copy Graph puts the same hatch on the clipboard as the PNG export of
    // the same settings.
    void copiedPatternIsTheExportsPattern_data()
    {
        QTest::addColumn<int>("choice"); // of the screen ratio
        QTest::addColumn<int>("percent");
        QTest::newRow("1X Screen") << 0 << 100;
        QTest::newRow("4X Screen") << 3 << 400;
    }

    void copiedPatternIsTheExportsPattern()
    {
        QFETCH(int, choice);
        QFETCH(int, percent);
        installImageExport();
        QTemporaryDir dir;
        BoxPlot plot(true, 13); // rising diagonals
        plot.window->getPlot()->doClearSelection(1, false);
        const ImageSettings before = GetImageSettings(1);
        DialogAnswer answer([choice](ImageExportSettings &dialog) { chooseScreen(dialog, choice); });
        plot.window->show();
        QVERIFY(activate(plot.window));
        QVERIFY(chooseCommand(EditMenuId, MenuActionIds::Copy));
        PlotClipboardRecords::setExportSettingsHook(nullptr);
        documentWriters() = DocumentWriters();
        const ImageSettings copied = GetImageSettings(1);
        GetImageSettings(1) = before;
        QCOMPARE(answer.runs, 1);
        QCOMPARE(copied.scalePercent, percent);
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasImage());
        const QImage image = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!image.isNull());
        ImageSettings settings = copied;
        settings.isTransparent = false;
        const QString reference = dir.filePath(QStringLiteral("reference.png"));
        QVERIFY(!saveImageFile(plot.window, reference, FileTypes::Png, settings));
        const QImage png = QImage(reference).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), png.size());
        const QRect inside = inkBounds(png).adjusted(3 + 2 * percent / 100, 3 + 2 * percent / 100,
                                                     -3 - 2 * percent / 100, -3 - 2 * percent / 100);
        QVERIFY(inside.width() > 20 && inside.height() > 20);
        int differing = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                differing += (qGray(png.pixel(x, y)) < 128) != (qGray(image.pixel(x, y)) < 128);
        QCOMPARE(differing, 0);
        const QVector<int> starts = darkRunStarts(image, inside.center().x(), inside.top(), inside.bottom());
        QVERIFY(starts.size() >= 3);
        QCOMPARE(starts.at(2) - starts.at(1), 8 * percent / 100);
    }

    // The page in inches is the plot's at every resolution, without the
    // last column and row of dots that the raster has; PDF/A-1b.
    void pdfPageSize_data()
    {
        QTest::addColumn<int>("percent");
        QTest::newRow("100 %") << 100;
        QTest::newRow("400 %") << 400;
        QTest::newRow("1944 %") << 1944;
    }

    void pdfPageSize()
    {
        QFETCH(int, percent);
        if (tool("pdfinfo").isEmpty())
            QSKIP("pdfinfo (poppler-utils) is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.pdf"));
        BoxPlot plot;
        ImageSettings settings;
        settings.scalePercent = percent;
        QVERIFY(!saveImageFile(plot.window, path, FileTypes::Pdf, settings));
        const QString info = pdfInfo(path);
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        // The plot's page in whole dots: the PNG's size at the same
        // resolution less its last column and row, within two dots of the
        // plot's page.
        QVERIFY(!saveImageFile(plot.window, dir.filePath(QStringLiteral("page.png")), FileTypes::Png, settings));
        const QSizeF expected =
            QSizeF(QImage(dir.filePath(QStringLiteral("page.png"))).size() - QSize(1, 1)) * (100.0 / percent);
        QVERIFY(qAbs(expected.width() - plot.page().width()) <= 200.0 / percent + 1e-9);
        QVERIFY(qAbs(expected.height() - plot.page().height()) <= 200.0 / percent + 1e-9);
        QVERIFY2(qAbs(size.captured(1).toDouble() - expected.width()) < 2e-3, qPrintable(info));
        QVERIFY2(qAbs(size.captured(2).toDouble() - expected.height()) < 2e-3, qPrintable(info));
        QVERIFY(info.contains(QStringLiteral("Title:           page")));
        const QByteArray pdf = readAll(path);
        QVERIFY(pdf.contains("pdfaid:part=\"1\""));
        QVERIFY(pdf.contains("pdfaid:conformance=\"B\""));
    }

    // The PNG, the SVG drawn by the SVG renderer and the PDF drawn by
    // pdftoppm show what is drawn at the same place of the same page.
    void threeFormatsShowTheSamePlot_data()
    {
        QTest::addColumn<bool>("linePlot");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("a box") << false << 0.005;
        // Text is drawn by three renderers: its extent may differ by a pixel or two.
        QTest::newRow("a line plot") << true << 0.01;
    }

    void threeFormatsShowTheSamePlot()
    {
        QFETCH(bool, linePlot);
        QFETCH(double, tolerance);
        if (tool("pdftoppm").isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        QTemporaryDir dir;
        std::unique_ptr<BoxPlot> box;
        std::unique_ptr<LinePlot> line;
        PlotWindow *window = nullptr;
        if (linePlot) {
            line = std::make_unique<LinePlot>();
            window = line->window;
        } else {
            box = std::make_unique<BoxPlot>();
            window = box->window;
        }
        const QSizeF page = window->getPlot()->getPlotSettings().dimensions.portRect.size();
        ImageSettings settings;
        settings.scalePercent = 200;
        QVERIFY(!saveImageFile(window, dir.filePath("p.png"), FileTypes::Png, settings));
        QVERIFY(!saveImageFile(window, dir.filePath("p.svg"), FileTypes::Svg, settings));
        QVERIFY(!saveImageFile(window, dir.filePath("p.pdf"), FileTypes::Pdf, settings));
        const QImage png(dir.filePath("p.png"));
        QSvgRenderer renderer(dir.filePath("p.svg"));
        QImage svg(renderer.viewBox().size(), QImage::Format_ARGB32_Premultiplied);
        svg.fill(Qt::white);
        {
            QPainter painter(&svg);
            renderer.render(&painter);
        }
        const QImage pdf = pdfPage(dir.filePath("p.pdf"), 144);
        QVERIFY(!png.isNull() && !svg.isNull() && !pdf.isNull());
        // The same proportions of the page.
        const double aspect = page.width() / page.height();
        for (const QImage *image : {&png, static_cast<const QImage *>(&svg), &pdf})
            QVERIFY(qAbs(double(image->width()) / image->height() - aspect) < 0.01);
        const QRectF inPng = relative(inkBounds(png), png.size());
        QVERIFY(inPng.width() > 0.1);
        QVERIFY(near(relative(inkBounds(svg), svg.size()), inPng, tolerance));
        QVERIFY(near(relative(inkBounds(pdf), pdf.size()), inPng, tolerance));
        if (qEnvironmentVariableIsSet("MP_PICTURE_DIR")) {
            QImage side(png.width() + svg.width() + pdf.width(), qMax(png.height(), qMax(svg.height(), pdf.height())),
                        QImage::Format_RGB32);
            side.fill(Qt::lightGray);
            QPainter painter(&side);
            painter.drawImage(0, 0, png);
            painter.drawImage(png.width(), 0, svg);
            painter.drawImage(png.width() + svg.width(), 0, pdf);
            painter.end();
            side.save(QDir(qEnvironmentVariable("MP_PICTURE_DIR"))
                          .filePath(QStringLiteral("png-svg-pdf-%1.png").arg(linePlot ? "line" : "box")));
        }
    }

    void failureKeepsTheEarlierFile_data()
    {
        QTest::addColumn<FileTypes::FileTypeId>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unwritableFolder");
        const struct {
            FileTypes::FileTypeId type;
            const char *name;
        } kinds[] = {{FileTypes::Png, "kept.png"}, {FileTypes::Bmp, "kept.bmp"}, {FileTypes::Jpeg, "kept.jpeg"},
                     {FileTypes::Tiff, "kept.tiff"}, {FileTypes::Svg, "kept.svg"}, {FileTypes::Pdf, "kept.pdf"}};
        for (const auto &k : kinds) {
            QTest::addRow("%s, unwritable folder", k.name) << k.type << QString::fromLatin1(k.name) << true;
            QTest::addRow("%s, write error", k.name) << k.type << QString::fromLatin1(k.name) << false;
        }
    }

    void failureKeepsTheEarlierFile()
    {
        QFETCH(FileTypes::FileTypeId, type);
        QFETCH(QString, name);
        QFETCH(bool, unwritableFolder);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QByteArray earlier("the earlier file");
        writeFile(path, earlier);
        BoxPlot plot;
        QString target = path;
        // The system's reason follows the message; a writer's own failure has none.
        QString cause;
        if (unwritableFolder) {
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
            cause = QStringLiteral(": permission denied.");
            // Permissions do not hold a privileged user back; nothing can
            // be made beside a target whose folder is a file.
            if (QFileInfo(dir.path()).isWritable()) {
                target = path + QStringLiteral("/") + name;
                cause = QStringLiteral(": %1.").arg(QString::fromLocal8Bit(std::strerror(ENOTDIR)));
            }
        } else {
            AtomicSave::setDeviceHook([](QIODevice *file) { return new FailingDevice(file, 200); });
        }
        ImageSettings settings;
        MessageCatcher messages;
        QVERIFY(saveImageFile(plot.window, target, type, settings));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(readAll(path), earlier);
        QCOMPARE(messages.texts, QStringList{saveWarning(target) + cause});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    }

    // A raster above the limit is refused with a message before it is
    // allocated, where the canvas would have said memory ran out.
    void oversizedBitmapIsRefused_data()
    {
        QTest::addColumn<FileTypes::FileTypeId>("type");
        QTest::newRow("png") << FileTypes::Png;
        QTest::newRow("bmp") << FileTypes::Bmp;
    }

    void oversizedBitmapIsRefused()
    {
        QFETCH(FileTypes::FileTypeId, type);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.png"));
        BoxPlot plot;
        ImageSettings settings;
        settings.sameAsPlotWindow = false;
        settings.useFrameSize = true;
        settings.frameSize = QSizeF(3000, 0); // 30 inches wide
        settings.scalePercent = 1944;         // 1400 dpi
        MessageCatcher messages;
        QVERIFY(saveImageFile(plot.window, path, type, settings));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts.first().contains(QStringLiteral("1024 MB")), qPrintable(messages.texts.first()));
        QVERIFY(messages.texts.first().contains(QStringLiteral("huge.png")));
        QVERIFY(messages.texts.first() != GetErrorString(ErrorStrings::Err4));
        // The vector formats have no raster to allocate.
        messages.texts.clear();
        QVERIFY(!saveImageFile(plot.window, dir.filePath(QStringLiteral("huge.pdf")), FileTypes::Pdf, settings));
        QVERIFY(messages.texts.isEmpty());
    }

    void unusableScaleIsBounded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scale.png"));
        BoxPlot plot;
        ImageSettings settings;
        settings.scalePercent = 0;
        QVERIFY(!saveImageFile(plot.window, path, FileTypes::Png, settings));
        QCOMPARE(QImage(path).size(), (plot.page() + QSizeF(1, 1)).toSize());
        QCOMPARE(settings.scalePercent, 0);
    }

    // A picture of a plot pasted onto another at a part of a pixel off the
    // page's pixels (as a layout's frame or a moved picture puts it), saved
    // as PDF through Save As and drawn by pdftoppm, keeps its fill patterns
    // on the whole pixels the window gives them: a fine checker of a table's
    // cells, of a column or of a box stays a checker, one point a square,
    // and does not turn into the even tint of tiles half a pixel off.
    void pastedPatternsStayOnWholePixels_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("screen"); // 0 for 100%, 1 for 200%
        QTest::addColumn<QPointF>("at"); // points on the page
        QTest::addColumn<double>("squeeze");
        QTest::addColumn<bool>("pdf");
        for (const char *kind : {"table cells", "column", "box"})
            for (const int screen : {0, 1}) {
                QTest::addRow("%s at %d%%, 0.35 of a pixel off, SVG", kind, 100 * (screen + 1))
                    << QString::fromLatin1(kind) << screen << QPointF(10 + 0.35 / (screen + 1), 20 + 0.4 / (screen + 1))
                    << 1.0 << false;
                // The parts of a pixel of the export's off its pixels.
                const double pixel = 1.0 / (screen + 1);
                const int percent = 100 * (screen + 1);
                QTest::addRow("%s at %d%%, 0.35 of a pixel off", kind, percent)
                    << QString::fromLatin1(kind) << screen << QPointF(10 + 0.35 * pixel, 20 + 0.4 * pixel) << 1.0 << true;
                // At 200% a point of the pattern is two pixels, which a
                // reader's smoothing of a part of a pixel's shift leaves
                // on their side of half grey.
                if (screen == 0)
                    QTest::addRow("%s at %d%%, 0.6 of a pixel off", kind, percent)
                        << QString::fromLatin1(kind) << screen << QPointF(10.6, 20.55) << 1.0 << true;
                QTest::addRow("%s at %d%%, squeezed to 0.6 of the height", kind, percent)
                    << QString::fromLatin1(kind) << screen << QPointF(10 + 0.35 * pixel, 120 + 0.4 * pixel) << 0.6 << true;
            }
    }

    void pastedPatternsStayOnWholePixels()
    {
        QFETCH(QString, kind);
        QFETCH(int, screen);
        QFETCH(QPointF, at);
        QFETCH(double, squeeze);
        QFETCH(bool, pdf);
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(pdf ? QStringLiteral("pasted.pdf") : QStringLiteral("pasted.svg"));
        installImageExport();
        // The plot copied: its patterned part black on white (pattern code
        // 5 of a table cell, 0 of a variable, 5 of an object: a checker of
        // one-pixel squares).
        std::unique_ptr<BoxPlot> boxed;
        std::unique_ptr<ColumnPlot> columns;
        PlotWindow *copied = nullptr;
        if (kind == QLatin1String("column")) {
            columns = std::make_unique<ColumnPlot>(0);
            copied = columns->window;
        } else {
            boxed = std::make_unique<BoxPlot>(kind == QLatin1String("box"), 5);
            copied = boxed->window;
        }
        Plot *source = copied->getPlot();
        if (kind == QLatin1String("table cells")) {
            // Cells of two patterns, so that each cell is filled by itself.
            const QString wide(16, QLatin1Char(' '));
            MPTable table =
                TableTestSupport::table(6, 3, {wide, wide, wide}, TableTestSupport::style(3, 3, 5, 7));
            MPTableCell sparse = table.getCell(0, 1);
            sparse.style.backgroundPattern = 3;
            table.setCell(0, 1, sparse);
            table.calcTableFrame(TableTestSupport::labelOptions(), 72, 1, nullptr);
            copied->setNoUndo(true);
            copied->buildAddObject(PlotObject(new TableObject(source->MapPtLowToRef(QPointF(100, 150)), table,
                                                              Attributes())),
                                   1, -1, false, false);
            source->recalcAllGroups(1);
            copied->setNoUndo(false);
        }
        ImageSettings copySettings;
        const QPicture picture = source->drawPlotToPicture(copySettings);
        QVERIFY(!picture.isNull());
        BoxPlot target(false);
        Plot *canvas = target.window->getPlot();
        QVERIFY(canvas->addPictureObject(picture, 1, false) > 0);
        FramedObject *pasted = nullptr;
        for (PlotObject &object : canvas->getObjects())
            if (object.getType() == PictureObjectType)
                pasted = static_cast<FramedObject *>(object.getObject());
        QVERIFY(pasted);
        const QSizeF size = QRectF(picture.boundingRect()).size();
        const QRectF placed = canvas->MapRectLowToRef(QRectF(at, QSizeF(size.width(), size.height() * squeeze)));
        pasted->setBox(placed.topLeft(), placed.bottomRight());
        canvas->recalcAllGroups(1);
        const SavedAndRead saved =
            saveAsAndReadBack(target.window, path, pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("SVG (*.svg)"),
                              screen, pdf);
        QVERIFY(!saved.failed);
        QCOMPARE(saved.percent, 100 * (screen + 1));
        QVERIFY(!saved.read.isNull());
        // The checker is there in the window's drawing, and square by square
        // in the file.
        const CheckerMatch match = checkerMatch(saved.read, saved.drawn);
        QVERIFY2(match.checkered > 500, qPrintable(QStringLiteral("%1 pixels of checker").arg(match.checkered)));
        QVERIFY2(match.unlike <= match.checkered / 50,
                 qPrintable(QStringLiteral("%1 of %2 pixels of the checker unlike in the file")
                                .arg(match.unlike).arg(match.checkered)));
        const QString difference =
            VectorPictures::difference(saved.read, saved.drawn, VectorPictures::Tolerance::atPercent(saved.percent));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Dashed lines saved as SVG through Save As, a plot's own and those of a
    // picture of a plot pasted onto another: the file holds a few elements
    // for the lines, not one for every dash (a page of a million dashes
    // made a file no reader opens), and rsvg-convert draws the dashes where
    // the window's drawing has them.
    void dashedLinesAreFewSvgElements_data()
    {
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("screen"); // 0 for 100%, 1 for 200%
        for (const bool pasted : {false, true})
            for (const int style : {5, 2, int(DottedLineStyle)})
                for (const int screen : {0, 1})
                    QTest::addRow("%s, style %d, %d%%", pasted ? "pasted picture" : "plot", style, 100 * (screen + 1))
                        << pasted << style << screen;
    }

    void dashedLinesAreFewSvgElements()
    {
        QFETCH(bool, pasted);
        QFETCH(int, style);
        QFETCH(int, screen);
        if (VectorPictures::tool("rsvg-convert").isEmpty())
            QSKIP("rsvg-convert (librsvg2-bin) is not installed");
        const int lineCount = 6;
        // The page with the dashed lines or without them, saved; its elements.
        const auto save = [&](bool withLines, const QString &path, SavedAndRead &saved) {
            BoxPlot source(false);
            Plot *p = source.window->getPlot();
            if (withLines) {
                Attributes dashed;
                dashed.lineThickness = 2; // a point
                dashed.lineStyle = short(style);
                source.window->setNoUndo(true);
                for (int i = 0; i < lineCount; ++i) {
                    const double y = 100 + 25 * i;
                    const QLineF line(p->MapPtLowToRef(QPointF(40, y)), p->MapPtLowToRef(QPointF(520, y)));
                    source.window->buildAddObject(PlotObject(new LineObject(line, dashed)), 1, -1, false, false);
                }
                p->recalcAllGroups(1);
                source.window->setNoUndo(false);
            }
            std::unique_ptr<BoxPlot> target;
            PlotWindow *saving = source.window;
            if (pasted) {
                ImageSettings copySettings;
                const QPicture picture = p->drawPlotToPicture(copySettings);
                if (picture.isNull())
                    return -1;
                target = std::make_unique<BoxPlot>(false);
                Plot *canvas = target->window->getPlot();
                if (canvas->addPictureObject(picture, 1, false) <= 0)
                    return -1;
                saving = target->window;
            }
            // Save As takes its writers down after it.
            installImageExport();
            saved = saveAsAndReadBack(saving, path, QStringLiteral("SVG (*.svg)"), screen, false);
            QFile file(path);
            if (saved.failed || !file.open(QIODevice::ReadOnly))
                return -1;
            const QByteArray svg = file.readAll();
            int elements = 0;
            for (int i = 0; i + 1 < svg.size(); ++i)
                elements += svg.at(i) == '<' && std::isalpha(uchar(svg.at(i + 1)));
            return elements;
        };
        QTemporaryDir dir;
        SavedAndRead plain, dashed;
        const int without = save(false, dir.filePath(QStringLiteral("plain.svg")), plain);
        const int with = save(true, dir.filePath(QStringLiteral("dashed.svg")), dashed);
        QVERIFY(without > 0);
        QVERIFY(with > 0);
        QCOMPARE(dashed.percent, 100 * (screen + 1));
        // The dashes the window draws: the starts of dark runs along the
        // middle row of each line, a band of dark rows.
        const QImage &drawn = dashed.drawn;
        int dashes = 0;
        for (int y = 0; y < drawn.height();) {
            const auto startsIn = [&drawn](int row) {
                int starts = 0;
                for (int x = 1; x < drawn.width(); ++x)
                    starts += qGray(drawn.pixel(x, row)) < 128 && qGray(drawn.pixel(x - 1, row)) >= 128;
                return starts;
            };
            if (startsIn(y) == 0) {
                ++y;
                continue;
            }
            int most = 0;
            for (; y < drawn.height() && startsIn(y) > 0; ++y)
                most = std::max(most, startsIn(y));
            dashes += most;
        }
        QVERIFY2(dashes >= 12 * lineCount, qPrintable(QStringLiteral("%1 dashes drawn").arg(dashes)));
        const int added = with - without;
        QVERIFY2(added <= 10 * lineCount,
                 qPrintable(QStringLiteral("%1 elements more for %2 dashes").arg(added).arg(dashes)));
        QVERIFY(!dashed.read.isNull());
        const QString difference =
            VectorPictures::difference(dashed.read, dashed.drawn, VectorPictures::Tolerance::atPercent(dashed.percent));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // An image pasted over a plot (as another program copies a picture, its
    // background clear) lets the plot show through that background, as the
    // window draws it: the file saved through Save As, drawn by its reader,
    // has the box under the image where the plot's own drawing has it.
    void pastedImageShowsThePlotUnderIt_data()
    {
        QTest::addColumn<FileTypes::FileTypeId>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("alpha"); // of the image's background
        QTest::newRow("PDF, clear") << FileTypes::Pdf << "pasted.pdf" << "PDF (*.pdf)" << 0;
        QTest::newRow("PDF, half clear") << FileTypes::Pdf << "pasted.pdf" << "PDF (*.pdf)" << 128;
        QTest::newRow("SVG, clear") << FileTypes::Svg << "pasted.svg" << "SVG (*.svg)" << 0;
    }

    void pastedImageShowsThePlotUnderIt()
    {
        QFETCH(FileTypes::FileTypeId, type);
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(int, alpha);
        const bool pdf = type == FileTypes::Pdf;
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        installImageExport();
        BoxPlot plot;
        Plot *canvas = plot.window->getPlot();
        // A page-sized picture: a blue frame round a background of light
        // grey (clear or half clear), over the black box.
        const QSizeF page = plot.page();
        QImage image(int(page.width()), int(page.height()), QImage::Format_ARGB32);
        image.fill(QColor(230, 230, 230, alpha));
        {
            QPainter painter(&image);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(QRect(0, 0, image.width(), 10), Qt::blue);
            painter.fillRect(QRect(0, image.height() - 10, image.width(), 10), Qt::blue);
        }
        QVERIFY(pasteImage(canvas, image));
        const SavedAndRead saved = saveAsAndReadBack(plot.window, path, filter, 1, pdf);
        QVERIFY(!saved.failed);
        QCOMPARE(saved.runs, 1);
        QCOMPARE(saved.percent, 200);
        const QImage &drawn = saved.drawn;
        const QImage &read = saved.read;
        QVERIFY(!read.isNull());
        // The box's middle: black in the window's drawing, and in the file.
        const QPoint middle = (plot.box.center() * 2).toPoint();
        QVERIFY2(qGray(drawn.pixel(middle)) < 128, "the plot's drawing hides its box");
        QVERIFY2(qGray(read.pixel(middle)) < 128,
                 qPrintable(QStringLiteral("the box is %1 in the file").arg(read.pixel(middle), 8, 16)));
        const QString difference =
            VectorPictures::difference(read, drawn, VectorPictures::Tolerance::atPercent(saved.percent));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // The half clear background greys the page's paper as it does on
        // the raster, not as an opaque one would.
        const QPoint paper(middle.x(), 40);
        QVERIFY(qAbs(qGray(read.pixel(paper)) - qGray(drawn.pixel(paper))) <= 8);
    }

    // An image pasted and moved part way off the page's top left corner,
    // saved through Save As and drawn by its reader, shows the part on the
    // page where the window shows it: the SVG document held the whole image
    // squeezed into the part the page cuts, its black moved.
    void imagePartlyOffThePageStaysInPlace_data()
    {
        QTest::addColumn<FileTypes::FileTypeId>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("screen");
        QTest::newRow("SVG at 100%") << FileTypes::Svg << "off.svg" << "SVG (*.svg)" << 0;
        QTest::newRow("SVG at 200%") << FileTypes::Svg << "off.svg" << "SVG (*.svg)" << 1;
        QTest::newRow("PDF at 200%") << FileTypes::Pdf << "off.pdf" << "PDF (*.pdf)" << 1;
    }

    void imagePartlyOffThePageStaysInPlace()
    {
        QFETCH(FileTypes::FileTypeId, type);
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(int, screen);
        const bool pdf = type == FileTypes::Pdf;
        if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
            QSKIP("the reader of the format is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        installImageExport();
        BoxPlot plot(false);
        Plot *canvas = plot.window->getPlot();
        // Black in its first fifth across and down, white elsewhere.
        QImage image(200, 160, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (x < 40 || y < 32)
                    image.setPixel(x, y, qRgb(0, 0, 0));
        QVERIFY(pasteImage(canvas, image));
        int entry = 1;
        while (entry < canvas->getOrderListSize() && canvas->getOrderListObjectType(entry) != ImageObjectType)
            ++entry;
        AbstractPObject *pasted = canvas->getOrderListObject(entry);
        QVERIFY(pasted);
        // Its top left corner 25.5 points left of the page and 20.5 above.
        const QRectF at = pasted->getBoundingRect(canvas, 4);
        const QRectF port = canvas->getPlotSettings().dimensions.portRect;
        pasted->move(canvas, QPointF(port.left() - 25.5 - at.left(), port.top() - 20.5 - at.top()), true);
        const SavedAndRead saved = saveAsAndReadBack(plot.window, path, filter, screen, pdf);
        QVERIFY(!saved.failed);
        QVERIFY(!saved.read.isNull());
        // The black band's inner edge within the page, in the window's drawing.
        QVERIFY(qGray(saved.drawn.pixel(QPoint(5, 5) * saved.percent / 100)) < 128);
        const QString difference =
            VectorPictures::difference(saved.read, saved.drawn, VectorPictures::Tolerance::atPercent(saved.percent));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // An image pasted larger than the page is shrunk onto it: its lines one
    // pixel wide, on even and odd pixels alike, stay in the window's drawing
    // (fainter, as averaged) as in the PDF saved through Save As and drawn
    // by pdftoppm. The window took the nearest pixel of the image, so that
    // every other line came and went with where it fell.
    void shrunkImageKeepsItsLines()
    {
        if (VectorPictures::tool("pdftoppm").isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shrunk.pdf"));
        installImageExport();
        BoxPlot plot(false);
        Plot *canvas = plot.window->getPlot();
        // Twice the page each way: black lines down a white image, ten pixels
        // apart, on odd and even columns by turns.
        const QSizeF page = plot.page();
        QImage image(int(2 * page.width()), int(2 * page.height()), QImage::Format_RGB32);
        image.fill(Qt::white);
        int lines = 0;
        for (int k = 0; 10 * k + 1 < image.width(); ++k, ++lines)
            for (int y = 0; y < image.height(); ++y)
                image.setPixel(10 * k + k % 2, y, qRgb(0, 0, 0));
        QVERIFY(pasteImage(canvas, image));
        const SavedAndRead saved = saveAsAndReadBack(plot.window, path, QStringLiteral("PDF (*.pdf)"), 0, true);
        QVERIFY(!saved.failed);
        QCOMPARE(saved.runs, 1);
        QCOMPARE(saved.percent, 100);
        const QImage &drawn = saved.drawn;
        const QImage &read = saved.read;
        QVERIFY(!read.isNull());
        // The lines across the middle row of the image's ink.
        const QRect ink = inkBounds(read, 224);
        QVERIFY2(ink.width() > page.width() / 2, qPrintable(QStringLiteral("%1 wide").arg(ink.width())));
        const auto linesAcross = [&ink](const QImage &picture) {
            int count = 0;
            bool on = false;
            for (int x = ink.left(); x <= ink.right(); ++x) {
                const QRgb p = picture.pixel(x, ink.center().y());
                const bool inked = std::min({qRed(p), qGreen(p), qBlue(p)}) < 224;
                count += inked && !on;
                on = inked;
            }
            return count;
        };
        QCOMPARE(linesAcross(read), lines);
        QCOMPARE(linesAcross(drawn), lines);
        const QString difference = VectorPictures::difference(read, drawn, VectorPictures::Tolerance::atPercent(100));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The layout's page of a long table, saved as PDF through Save As at a
    // resolution of no whole dots an inch (the dialog's other DPI), fixed
    // to an axis frame so narrow that the table's text is drawn at less than
    // a point of the device: pdftoppm draws the page as the window does,
    // rows and columns of the same size, whether the frame's height is
    // given or follows its width.
    void layoutPdfOfTinyTextAtFractionalDots_data()
    {
        QTest::addColumn<int>("dpiChoice"); // of the dialog's other DPI list
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("axisWidth"); // inches, as typed
        QTest::addColumn<QString>("axisHeight");
        const struct {
            int choice;
            int percent;
            const char *width;
            const char *height;
        } cases[] = {{3, 278, "0.15", "0"}, {3, 278, "0.1", "0.2"}, {7, 694, "0.05", "0.2"}};
        for (const auto &c : cases)
            QTest::addRow("%d%%, an axis frame %s by %s inches", c.percent, c.width, c.height)
                << c.choice << c.percent << QString::fromLatin1(c.width) << QString::fromLatin1(c.height);
    }

    void layoutPdfOfTinyTextAtFractionalDots()
    {
        QFETCH(int, dpiChoice);
        QFETCH(int, percent);
        QFETCH(QString, axisWidth);
        QFETCH(QString, axisHeight);
        if (tool("pdftoppm").isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        tinyTextLayoutReadsBack(true, OtherDpi, dpiChoice, percent, axisWidth, axisHeight);
    }

    // The same page saved as SVG, at whole and fractional dots an inch:
    // rsvg-convert draws it as the window does. The document's text was
    // laid out at 72 dots an inch whatever the export's resolution, where
    // the smallest text is a point of 72 dots, smaller than the window's.
    void layoutSvgOfTinyText_data()
    {
        QTest::addColumn<int>("screenChoice");
        QTest::addColumn<int>("dpiChoice"); // of the other DPI list, when chosen
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("axisWidth"); // inches, as typed
        QTest::addColumn<QString>("axisHeight");
        const struct {
            int screen;
            int choice;
            int percent;
            const char *width;
            const char *height;
        } cases[] = {{OtherDpi, 3, 278, "0.15", "0"}, {OtherDpi, 3, 278, "0.1", "0.2"},
                     {OtherDpi, 7, 694, "0.05", "0.2"}, {1, -1, 200, "0.15", "0"},
                     {2, -1, 300, "0.1", "0.2"},       {5, -1, 600, "0.05", "0.2"}};
        for (const auto &c : cases)
            QTest::addRow("%d%%, an axis frame %s by %s inches", c.percent, c.width, c.height)
                << c.screen << c.choice << c.percent << QString::fromLatin1(c.width) << QString::fromLatin1(c.height);
    }

    void layoutSvgOfTinyText()
    {
        QFETCH(int, screenChoice);
        QFETCH(int, dpiChoice);
        QFETCH(int, percent);
        QFETCH(QString, axisWidth);
        QFETCH(QString, axisHeight);
        if (tool("rsvg-convert").isEmpty())
            QSKIP("rsvg-convert (librsvg2-bin) is not installed");
        tinyTextLayoutReadsBack(false, screenChoice, dpiChoice, percent, axisWidth, axisHeight);
    }

    // Save As of a plot and of the layout reaches the export once installed;
    // the window keeps its name and path.
    void saveAsWritesTheImage_data()
    {
        QTest::addColumn<bool>("layout");
        QTest::newRow("plot window") << false;
        QTest::newRow("layout window") << true;
    }

    void saveAsWritesTheImage()
    {
        QFETCH(bool, layout);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("saved.png"));
        installImageExport();
        BoxPlot plot;
        PlotWindow *window = layout ? GetLayoutWindow() : plot.window;
        const QString name = window->getWindowName();
        setSaveFileDialogHook([path](const QString &, const QString &, QString &selected) {
            selected = QStringLiteral("PNG (*.png)");
            return path;
        });
        DialogAnswer answer;
        const bool failed = layout ? SaveLayoutAs(qobject_cast<LayoutWindow *>(window)) : SavePlotAs(window);
        setSaveFileDialogHook(nullptr);
        documentWriters() = DocumentWriters();
        PlotClipboardRecords::setExportSettingsHook(nullptr);
        QVERIFY(!failed);
        QCOMPARE(answer.runs, 1);
        QVERIFY(!QImage(path).isNull());
        QCOMPARE(window->getWindowName(), name);
        QVERIFY(!window->getHasFilePath());
    }

    // A PICT picture opened onto a plot is exported as itself: the PNG holds
    // the picture's pixels where the plot has it.
    void pictPictureExportsAsPng_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("direct colour") << "direct";
        QTest::newRow("palette") << "palette";
        QTest::newRow("one bit") << "twocolour";
    }

    void pictPictureExportsAsPng()
    {
        QFETCH(QString, name);
        const QString fixtures = QFINDTESTDATA("../legacy/fixtures/pict");
        QVERIFY(!fixtures.isEmpty());
        const QByteArray pict = readPictFile(fixtures + QStringLiteral("/%1.pict").arg(name));
        const QImage expected = QImage(fixtures + QStringLiteral("/%1.png").arg(name)).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!pict.isEmpty() && !expected.isNull());
        PlotWindow *window = app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 16,
                                                     false, false);
        QVERIFY(!addPictToPlot(window, pict));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pict.png"));
        ImageSettings settings;
        const bool failed = saveImageFile(window, path, FileTypes::Png, settings);
        Plot *plot = window->getPlot();
        const QRectF page = plot->getPlotSettings().dimensions.portRect;
        QRectF placed;
        for (const PlotObject &object : plot->getObjects())
            if (const auto *picture = dynamic_cast<const MacPictObject *>(object.getObject()))
                placed = plot->MapRectRefToLow(picture->getBox());
        window->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!failed);
        // The picture is centred on the page, at its own size.
        QCOMPARE(placed.size(), QSizeF(expected.size()));
        QCOMPARE(placed.center(), page.center());
        const QPoint at = placed.topLeft().toPoint();
        const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), (page.size() + QSizeF(1, 1)).toSize());
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                differing += image.pixel(at.x() + x, at.y() + y) != expected.pixel(x, y);
        QCOMPARE(differing, 0);
        // Nothing of it is drawn beyond its frame.
        QCOMPARE(image.pixel(at.x() + expected.width() + 2, at.y() + expected.height() + 2), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(at.x() - 2, at.y() - 2), qRgb(255, 255, 255));
    }

    // File > Save As takes a picture's usual names with the image entries:
    // ".jpg" is JPEG as ".jpeg" is, ".tif" TIFF as ".tiff"; a name without
    // one takes the entry's.
    void saveAsTakesThePicturesNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern"); // of the entry chosen
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow(".jpg with JPEG") << "a.jpg" << "*.jpeg" << "a.jpg" << QByteArray("jpeg");
        QTest::newRow(".JPG with JPEG") << "a.JPG" << "*.jpeg" << "a.JPG" << QByteArray("jpeg");
        QTest::newRow(".jpeg with JPEG") << "a.jpeg" << "*.jpeg" << "a.jpeg" << QByteArray("jpeg");
        QTest::newRow("no extension with JPEG") << "a" << "*.jpeg" << "a.jpeg" << QByteArray("jpeg");
        QTest::newRow(".tif with TIFF") << "a.tif" << "*.tiff" << "a.tif" << QByteArray("tiff");
        QTest::newRow(".tiff with TIFF") << "a.tiff" << "*.tiff" << "a.tiff" << QByteArray("tiff");
        QTest::newRow(".jpg with PNG") << "a.jpg" << "*.png" << "a.jpg" << QByteArray("jpeg");
    }

    void saveAsTakesThePicturesNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(QString, written);
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        installImageExport();
        BoxPlot plot;
        QString offered;
        setSaveFileDialogHook([&](const QString &, const QString &filters, QString &selected) {
            offered = filters;
            for (const QString &entry : filters.split(QStringLiteral(";;")))
                if (entry.contains(pattern))
                    selected = entry;
            return dir.filePath(name);
        });
        DialogAnswer answer([](ImageExportSettings &dialog) { chooseScreen(dialog, 0); });
        MessageCatcher messages;
        const bool failed = savePlotAsAndUnhook(plot.window);
        QVERIFY2(offered.contains(pattern), qPrintable(offered));
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(QLatin1Char('\n'))));
        QVERIFY(!failed);
        QCOMPARE(answer.runs, 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        QImageReader reader(dir.filePath(written));
        QCOMPARE(reader.format(), format);
        QCOMPARE(reader.read().size(), (plot.page() + QSizeF(1, 1)).toSize());
    }

    // JPEG at its best quality keeps every pixel's colour: a red line one
    // pixel wide stays red, and every component is sampled at full size.
    // Lower qualities keep the usual half-size colours.
    void superbJpegKeepsFullColour_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("quality"); // the dialog's choice
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("full");
        QTest::newRow("Superb, .jpeg") << "red.jpeg" << 0 << 100 << true;
        QTest::newRow("Superb, .jpg") << "red.jpg" << 0 << 100 << true;
        QTest::newRow("Superb, 4X") << "red.jpg" << 0 << 400 << true;
        QTest::newRow("High") << "red.jpeg" << 1 << 100 << false;
        QTest::newRow("Low") << "red.jpeg" << 4 << 100 << false;
    }

    void superbJpegKeepsFullColour()
    {
        QFETCH(QString, name);
        QFETCH(int, quality);
        QFETCH(int, percent);
        QFETCH(bool, full);
        QTemporaryDir dir;
        installImageExport();
        BoxPlot plot(false);
        Plot *p = plot.window->getPlot();
        Attributes red;
        red.foreColor = 2;
        red.lineThickness = 2; // a point
        const QLineF line(p->MapPtLowToRef(QPointF(60, 80)), p->MapPtLowToRef(QPointF(360, 80)));
        plot.window->setNoUndo(true);
        plot.window->buildAddObject(PlotObject(new LineObject(line, red)), 1, -1, false, false);
        p->recalcAllGroups(1);
        plot.window->setNoUndo(false);
        const QString path = dir.filePath(name);
        setSaveFileDialogHook([&](const QString &, const QString &filters, QString &selected) {
            for (const QString &entry : filters.split(QStringLiteral(";;")))
                if (entry.contains(QLatin1String("*.jpeg")))
                    selected = entry;
            return path;
        });
        DialogAnswer answer([quality, percent](ImageExportSettings &dialog) {
            chooseScreen(dialog, percent / 100 - 1); // 1X or 4X Screen
            dialog.findChild<QComboBox *>(QStringLiteral("jpegQualityCombo"))->setCurrentIndex(quality);
        });
        const bool failed = savePlotAsAndUnhook(plot.window);
        QVERIFY(!failed);
        QCOMPARE(answer.runs, 1);
        QCOMPARE(GetImageSettings(0).jpegQuality, quality);
        QCOMPARE(GetImageSettings(0).scalePercent, percent);
        const QByteArray bytes = readAll(path);
        const QVector<QPair<int, int>> sampling = jpegSampling(bytes);
        QCOMPARE(sampling.size(), 3);
        const QPair<int, int> one(1, 1);
        QCOMPARE(sampling.at(0) == one && sampling.at(1) == one && sampling.at(2) == one, full);
        const QImage image = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!image.isNull());
        const double f = percent / 100.0;
        QCOMPARE(image.size(), (plot.page() * f + QSizeF(1, 1)).toSize());
        if (!full)
            return;
        // The line's rows, as the PNG of the same page has them.
        const int x = qRound(200 * f);
        int redRows = 0;
        for (int y = qRound(70 * f); y <= qRound(90 * f); ++y) {
            const QRgb c = image.pixel(x, y);
            const bool isRed = qRed(c) > 180 && qGreen(c) < 60 && qBlue(c) < 60;
            const bool isWhite = qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230;
            QVERIFY2(isRed || isWhite, qPrintable(QStringLiteral("row %1: %2, %3, %4 is neither red nor white")
                                                      .arg(y)
                                                      .arg(qRed(c))
                                                      .arg(qGreen(c))
                                                      .arg(qBlue(c))));
            redRows += isRed;
        }
        QCOMPARE(redRows, qRound(f));
        // Along the line, every pixel is red.
        const int row = [&] {
            for (int y = qRound(70 * f); y <= qRound(90 * f); ++y)
                if (qGreen(image.pixel(x, y)) < 60)
                    return y;
            return -1;
        }();
        for (int along = qRound(70 * f); along < qRound(350 * f); ++along) {
            const QRgb c = image.pixel(along, row);
            QVERIFY2(qRed(c) > 180 && qGreen(c) < 60 && qBlue(c) < 60, qPrintable(QString::number(along)));
        }
    }

    // Copying the whole page asks the vector kind of the dialog for the
    // application's copy settings.
    void copyAsksTheSettings()
    {
        installImageExport();
        BoxPlot plot;
        plot.window->getPlot()->doClearSelection(1, false);
        DialogAnswer answer([](ImageExportSettings &dialog) { chooseScreen(dialog, 1); });
        const ImageSettings before = GetImageSettings(1);
        const bool failed = plot.window->getPlot()->doCopy();
        PlotClipboardRecords::setExportSettingsHook(nullptr);
        documentWriters() = DocumentWriters();
        QVERIFY(!failed);
        QCOMPARE(answer.runs, 1);
        QCOMPARE(answer.kind, 0);
        QCOMPARE(GetImageSettings(1).scalePercent, 200);
        GetImageSettings(1) = before;
    }
};

MP_TEST_MAIN(tst_ImageExport)
#include "tst_imageexport.moc"
