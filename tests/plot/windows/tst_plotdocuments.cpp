// Plot windows as documents in the program as it starts: File > Save and
// Save As write the plot file, closing, quitting and the plot-window limit
// save through the window, Save As exports every picture type, File > Open
// places pictures on plots and the layout page, and copied plot groups and
// pasted pictures stay vector pictures that print as sharp as the plot.
#include "commands/ExitDialog.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "commands/MPSplash.h"
#include "shell/MenuActionIds.h"
#include "core/ImageSettings.h"
#include "core/PictureWriters.h"
#include "data/window/DataWindow.h"
#include "core/AtomicSave.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/ExportSettingsDialog.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/FramedObject.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/ImageObject.h"
#include "plot/objects/PlotLabel.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plot/windows/PlotWindowCommands.h"
#include "support/FailingDevice.h"
#include "support/InkBounds.h"
#include "support/KeptPictures.h"
#include "support/RenderedPage.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

void trigger(MenuActionIds::IdList id)
{
    QAction *action = app()->getMenuItemAction(id);
    QVERIFY(action);
    // The command runs as the menu item would, whatever state the menus
    // were last left in.
    action->setEnabled(true);
    action->trigger();
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Where the pictures of this test are kept for looking at.
QString picturesFolder()
{
    return KeptPictures::folder();
}

// Every message box answered with OK (or the given answer for a question
// that offers Save), its text kept.
struct Messages {
    QStringList texts;
    int saveAnswer = int(QMessageBox::Save);
    Messages()
    {
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            texts << box.text();
            if (box.standardButtons() & QMessageBox::Save)
                return saveAnswer;
            return int(QMessageBox::Ok);
        });
    }
    ~Messages() { MPApplication::setMessageBoxHook(nullptr); }
};

// The save dialog answered with a path and a filter entry; every answer
// counted.
struct SaveDialog {
    int runs = 0;
    SaveDialog(const QString &path, const QString &entry = QString())
    {
        setSaveFileDialogHook([this, path, entry](const QString &, const QString &filters, QString &selected) {
            ++runs;
            if (!entry.isEmpty()) {
                for (const QString &f : filters.split(QStringLiteral(";;")))
                    if (f.startsWith(entry))
                        selected = f;
            }
            return path;
        });
    }
    ~SaveDialog() { setSaveFileDialogHook(nullptr); }
};

// The Export Settings dialog accepted as it opens, at a resolution choice.
struct ExportDialog {
    int runs = 0;
    ImageExportSettings::ExecHook previous;
    explicit ExportDialog(int screenChoice = 0)
    {
        previous = ImageExportSettings::setExecHook([this, screenChoice](ImageExportSettings &dialog) {
            ++runs;
            dialog.findChild<QComboBox *>(QStringLiteral("screenRatioCombo"))->setCurrentIndex(screenChoice);
            dialog.accept();
            return dialog.result();
        });
    }
    ~ExportDialog() { ImageExportSettings::setExecHook(previous); }
};

// Every write of a document fails after a few bytes, while this lives.
struct WriteError {
    WriteError()
    {
        AtomicSave::setDeviceHook([](QIODevice *file) { return new FailingDevice(file, 300); });
    }
    ~WriteError() { AtomicSave::setDeviceHook(nullptr); }
};

void openThroughTheMenu(const QString &path)
{
    setOpenFileDialogHook([path](MP::FileGroups, const QString &) { return path; });
    trigger(MenuActionIds::FileOpen);
    setOpenFileDialogHook(nullptr);
}

// The open plot window of a file, or null.
PlotWindow *plotWithPath(const QString &path)
{
    for (const QPointer<QWidget> &entry : GetPlotWindowList())
        if (auto *window = qobject_cast<PlotWindow *>(entry.data()))
            if (window->getHasFilePath() && window->getFilePath() == path)
                return window;
    return nullptr;
}

// The window in front, as the application's menus see it; its focus
// makes its undo stack the one Edit > Undo works on.
void bringToFront(PlotWindow *window)
{
    window->showTheWindow();
    app()->receiveWindowActivation(window);
    window->setActiveUndoStack();
}

// A shown data window of a sine and a cosine.
DataWindow *newData(int rows = 40)
{
    DataWindow *data = app()->createNewDataWindow(2, rows, true, false);
    for (int r = 0; r < rows; ++r) {
        data->buildCellDataChange(r, 0, std::sin(r * 0.16), true);
        data->buildCellDataChange(r, 1, std::cos(r * 0.16) * r, true);
    }
    return data;
}

// A line plot of the data window with its title and legend, and a box, in
// front and changed; with or without grid lines.
PlotWindow *newLinePlot(const DataWindow &data, bool grid = true)
{
    PlotWindow *window = app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 1,
                                                 true, true);
    if (!window)
        return nullptr;
    PlotSelection &sel = window->getPlotSelection();
    sel.init();
    sel.m_numGroups = 1;
    sel.m_dataWindowId[0] = sel.m_winRef[0] = data.getWindowId();
    sel.m_numColumns[0] = 2;
    sel.m_columns[0][0] = 0;
    sel.m_columns[0][1] = 1;
    sel.m_startRow[0] = 0;
    sel.m_endRow[0] = data.getRowCount() - 1;
    Plot *plot = window->getPlot();
    // The X and Y axes' grids dotted grey, or none.
    for (int code = 0; code < 4; ++code)
        if (Axis *axis = plot->getPlotSettings().axisFromCode(code)) {
            axis->majorTics.gridKind = grid && code < 2 ? ATics::GrayGrid : ATics::NoGrid;
            axis->minorTics.gridKind = ATics::NoGrid;
        }
    if (plot->buildPlot(1, false, false, false, 0))
        return nullptr;
    Attributes filled;
    filled.fillPattern = 1;
    filled.foreColor = 7;
    filled.backColor = 7;
    window->buildAddObject(PlotObject(new BoxObject(plot->MapRectLowToRef(QRectF(40, 30, 60, 20)), filled)), 1, -1,
                           false, false);
    window->setWindowChanged(true);
    bringToFront(window);
    return window;
}

// An empty text plot in front.
PlotWindow *newEmptyPlot()
{
    PlotWindow *window = app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 16,
                                                 true, true);
    if (window)
        bringToFront(window);
    return window;
}

// The page drawn as an export draws it, at a resolution in percent.
QImage rendered(PlotWindow *window, int percent = 100)
{
    return renderedPage(window, percent);
}

bool isInk(QRgb c)
{
    return qAlpha(c) > 128 && qGray(c) < 160;
}

QVector<int> objectTypes(const Plot &plot)
{
    QVector<int> types;
    for (const PlotObject &holder : plot.getObjects())
        if (holder.hasData())
            types << holder.getType();
    return types;
}

int countType(const Plot &plot, int type)
{
    return int(objectTypes(plot).count(type));
}

// The entries of a group, in list order.
QVector<int> members(const Plot &plot, int group)
{
    QVector<int> entries;
    const GroupObject *g = plot.getGroupObject(group);
    const QVector<PListObject> &list = plot.getOrderList();
    for (int e = g ? g->firstMember : -1; e > 0 && e < list.size() && entries.size() < list.size(); e = list.at(e).next)
        entries << e;
    return entries;
}

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// The plot printed to a PDF file at 300 dpi, read back at 300 dpi.
QImage printedAt300(PlotWindow *window, const QString &pdf)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(300);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    if (!window->printPlotWindow(&printer))
        return QImage();
    QProcess run;
    run.start(tool("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                  QStringLiteral("-singlefile"), pdf, pdf + QStringLiteral(".page")});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return QImage();
    return QImage(pdf + QStringLiteral(".page.png")).convertToFormat(QImage::Format_RGB32);
}

// A file read back by the standard tool of its kind, as an image.
QImage readBack(const QString &path, const QString &suffix)
{
    if (suffix == QLatin1String("pdf") || suffix == QLatin1String("svg")) {
        const QString png = path + QStringLiteral(".read.png");
        QProcess run;
        if (suffix == QLatin1String("pdf"))
            run.start(tool("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), path, path + QStringLiteral(".read")});
        else
            run.start(tool("rsvg-convert"), {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), png,
                                              path});
        if (!run.waitForFinished(60000) || run.exitCode() != 0)
            return QImage();
        return QImage(png);
    }
    QImageReader reader(path);
    // The content tells the format, not the name.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

// A picture of each kind a user opens: a 120 x 60 picture, white with a
// black 40 x 20 block at (20, 10).
QByteArray pictureBytes(const QString &suffix)
{
    if (suffix == QLatin1String("svg"))
        return QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='120' height='60' "
                                 "viewBox='0 0 120 60'><rect width='120' height='60' fill='white'/>"
                                 "<rect x='20' y='10' width='40' height='20' fill='black'/></svg>");
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(20, 10, 40, 20), Qt::black);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QByteArray format = suffix == QLatin1String("jpg") ? QByteArray("jpeg")
                              : suffix == QLatin1String("tif") ? QByteArray("tiff")
                                                                : suffix.toLatin1();
    image.save(&buffer, format.constData());
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A black ellipse or box another program put on the clipboard, in the
// picture form; the picture put there.
QPicture putPictureOnClipboard(bool ellipse)
{
    QPicture picture;
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 0.5));
    painter.setBrush(Qt::black);
    if (ellipse)
        painter.drawEllipse(QRectF(100, 80, 200, 120));
    else
        painter.drawRect(QRectF(100, 80, 200, 120));
    painter.end();
    picture.setBoundingRect(QRect(100, 80, 201, 121));
    auto *mime = new QMimeData;
    mime->setData(GetDataStreams().pictureMime, writeQPictureToBuffer(picture));
    QApplication::clipboard()->setMimeData(mime);
    return picture;
}

} // namespace

class tst_PlotDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void saveAndOpenAgain_data();
    void saveAndOpenAgain();
    void exportFromSaveAs_data();
    void exportFromSaveAs();
    void openPictures_data();
    void openPictures();
    void damagedPictureLeavesThePlot_data();
    void damagedPictureLeavesThePlot();
    void copiedPlotGroupIsAPicture();
    void pastedPictureIsAPicture();
    void undonePasteKeepsItsPictureForRedo();
    void pictureObjectPrintsSharp_data();
    void pictureObjectPrintsSharp();
    void plotLimitSavesTheOldest_data();
    void plotLimitSavesTheOldest();
    void quitSavesThePlots_data();
    void quitSavesThePlots();

private:
    QTemporaryDir dir;
};

void tst_PlotDocuments::initTestCase()
{
    QVERIFY(dir.isValid());
    // The program's start-up runs to its end: the first data window comes
    // and the splash goes. A first run says nothing.
    Messages messages;
    QTRY_VERIFY_WITH_TIMEOUT(FindFrontWindowOfType(DataWindowType, false, false) != nullptr, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!app()->getSplash() || !app()->getSplash()->isVisible(), 5000);
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    QVERIFY(GetLayoutWindow());
}

void tst_PlotDocuments::cleanup()
{
    setSaveFileDialogHook(nullptr);
    setOpenFileDialogHook(nullptr);
    AtomicSave::setDeviceHook(nullptr);
    MPApplication::setMessageBoxHook(nullptr);
    // Every plot window the test made goes, without a question.
    const QVector<QPointer<QWidget>> plots = GetPlotWindowList();
    for (const QPointer<QWidget> &entry : plots)
        if (auto *window = qobject_cast<PlotWindow *>(entry.data()))
            window->closeWindow(MP::DiscardChanges);
    flushDeletes();
}

void tst_PlotDocuments::saveAndOpenAgain_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("withData");
    QTest::newRow("File > Save of a new plot") << int(MenuActionIds::FileSave) << QString() << true;
    QTest::newRow("File > Save As") << int(MenuActionIds::FileSaveAs) << QString() << true;
    QTest::newRow("File > Save As, the picture entry") << int(MenuActionIds::FileSaveAs)
                                                        << QStringLiteral("Marigoldplot Picture") << false;
}

void tst_PlotDocuments::saveAndOpenAgain()
{
    QFETCH(int, command);
    QFETCH(QString, entry);
    QFETCH(bool, withData);
    DataWindow *data = newData();
    PlotWindow *window = newLinePlot(*data);
    QVERIFY(window);
    const QImage before = rendered(window);
    const QString path = dir.filePath(QStringLiteral("kept%1.qpc").arg(command));
    Messages messages;
    {
        SaveDialog dialog(path, entry);
        trigger(MenuActionIds::IdList(command));
        QCOMPARE(dialog.runs, 1);
    }
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!window->isWindowChanged());
    QCOMPARE(window->getFilePath(), path);
    QCOMPARE(window->getWindowName(), QFileInfo(path).completeBaseName());
    QCOMPARE(window->undoStack()->count(), 0);
    // Unchanged, File > Save writes nothing and asks nothing.
    const QDateTime written = QFileInfo(path).lastModified();
    {
        SaveDialog dialog(path);
        trigger(MenuActionIds::FileSave);
        QCOMPARE(dialog.runs, 0);
    }
    QCOMPARE(QFileInfo(path).lastModified(), written);

    // Closed and opened again through File > Open, it comes back whole.
    const int id = window->getWindowId();
    QVERIFY(window->doClose(false));
    flushDeletes();
    QVERIFY(!GetPlotWindowFromId(id));
    openThroughTheMenu(path);
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    PlotWindow *reopened = plotWithPath(path);
    QVERIFY(reopened);
    QCOMPARE(reopened->getFilePath(), path);
    QCOMPARE(reopened->hasArchivedData(), withData);
    QCOMPARE(differingPixels(rendered(reopened), before), 0);
    // In its current form with its data, the next Save writes in place.
    QCOMPARE(reopened->getSaveToFilePath(), true);
    data->doClose(true);
}

void tst_PlotDocuments::exportFromSaveAs_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("layout");
    const QStringList suffixes{"bmp", "jpeg", "tiff", "png", "pdf", "svg"};
    const QStringList entries{"BMP", "JPEG", "TIFF", "PNG", "PDF", "SVG"};
    for (int i = 0; i < suffixes.size(); ++i) {
        QTest::newRow(qPrintable(QStringLiteral("plot as %1").arg(suffixes.at(i))))
            << suffixes.at(i) << entries.at(i) << false;
        QTest::newRow(qPrintable(QStringLiteral("layout as %1").arg(suffixes.at(i))))
            << suffixes.at(i) << entries.at(i) << true;
    }
}

void tst_PlotDocuments::exportFromSaveAs()
{
    QFETCH(QString, suffix);
    QFETCH(QString, entry);
    QFETCH(bool, layout);
    if (suffix == QLatin1String("pdf") && tool("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    if (suffix == QLatin1String("svg") && tool("rsvg-convert").isEmpty())
        QSKIP("rsvg-convert (librsvg2-bin) is not installed");
    DataWindow *data = newData();
    PlotWindow *plot = newLinePlot(*data);
    QVERIFY(plot);
    PlotWindow *window = plot;
    if (layout) {
        LayoutWindow *page = GetLayoutWindow();
        page->getPlot()->AddPlotToLayout(0);
        bringToFront(page);
        window = page;
    }
    const QString name = window->getWindowName();
    const bool changed = window->isWindowChanged();
    const QString path = dir.filePath(QStringLiteral("export-%1-%2.%3").arg(layout).arg(entry, suffix));
    Messages messages;
    ExportDialog settings;
    SaveDialog dialog(path, entry);
    trigger(MenuActionIds::FileSaveAs);
    QCOMPARE(dialog.runs, 1);
    QCOMPARE(settings.runs, 1);
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    // A picture is no document: the window keeps its name, its changes and
    // has no file.
    QCOMPARE(window->getWindowName(), name);
    QCOMPARE(window->isWindowChanged(), changed);
    QVERIFY(!window->getHasFilePath() || window->getFilePath() != path);
    const QImage image = readBack(path, suffix);
    QVERIFY2(!image.isNull(), qPrintable(path));
    image.save(picturesFolder() + QStringLiteral("/export-%1-%2.png").arg(layout).arg(suffix));
    // The whole page in its proportions, with the plot's ink where the
    // program draws it.
    const QImage drawn = rendered(window);
    const double aspect = double(drawn.width()) / drawn.height();
    QVERIFY(std::fabs(double(image.width()) / image.height() - aspect) < 0.01);
    const QRectF ink = relative(inkBounds(image, 160), image.size());
    const QRectF expected = relative(inkBounds(drawn, 160), drawn.size());
    QVERIFY(!expected.isEmpty());
    QVERIFY2(near(ink, expected, 0.006),
             qPrintable(QStringLiteral("ink %1,%2 %3x%4, drawn %5,%6 %7x%8")
                            .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                            .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())));
    if (layout) {
        LayoutWindow *page = GetLayoutWindow();
        page->resetToDefaults();
        page->hideTheWindow();
    }
    data->doClose(true);
}

void tst_PlotDocuments::openPictures_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("layout");
    QTest::addColumn<int>("type");
    for (const char *suffix : {"png", "jpg", "jpeg", "bmp", "tif", "tiff", "svg"}) {
        const int type = QByteArray(suffix) == "svg" ? int(PictureObjectType) : int(ImageObjectType);
        QTest::newRow(qPrintable(QStringLiteral("%1 onto a plot").arg(suffix))) << suffix << false << type;
        QTest::newRow(qPrintable(QStringLiteral("%1 onto the layout").arg(suffix))) << suffix << true << type;
    }
}

void tst_PlotDocuments::openPictures()
{
    QFETCH(QString, suffix);
    QFETCH(bool, layout);
    QFETCH(int, type);
    PlotWindow *window = layout ? GetLayoutWindow() : newEmptyPlot();
    QVERIFY(window);
    bringToFront(window);
    Plot *plot = window->getPlot();
    const QString path = dir.filePath(QStringLiteral("picture.%1").arg(suffix));
    QVERIFY(writeFile(path, pictureBytes(suffix)));
    const int steps = window->undoStack()->count();
    const int pictures = countType(*plot, type);
    Messages messages;
    openThroughTheMenu(path);
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    QCOMPARE(countType(*plot, type), pictures + 1);
    QCOMPARE(window->undoStack()->count(), steps + 1);
    QVERIFY(window->isWindowChanged());
    // Placed selected, at one point a pixel, in the middle of the page.
    const int entry = plot->findFirstSelectedItem(1);
    QVERIFY(entry > 0);
    QCOMPARE(plot->getOrderListObjectType(entry), type);
    const QRectF frame = plot->MapRectRefToLow(
        static_cast<const FramedObject *>(plot->getObjects().at(plot->getOrderList().at(entry).index).getObject())
            ->getBox());
    QCOMPARE(frame.size(), QSizeF(120, 60));
    // Drawn where it lies: its black block shows in an export of the page.
    plot->doClearSelection(1, false);
    const QImage page = rendered(window);
    page.save(picturesFolder() + QStringLiteral("/open-%1-%2.png").arg(layout).arg(suffix));
    const QPoint block = (frame.topLeft() + QPointF(40, 20)).toPoint();
    QVERIFY(isInk(page.pixel(block)));
    QVERIFY(!isInk(page.pixel(block + QPoint(30, 0))));
    // One undo takes it away again.
    trigger(MenuActionIds::Undo);
    QCOMPARE(countType(*plot, type), pictures);
    if (layout) {
        window->getPlot()->doClearSelection(1, false);
        static_cast<LayoutWindow *>(window)->resetToDefaults();
        window->hideTheWindow();
    }
}

void tst_PlotDocuments::damagedPictureLeavesThePlot_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // What the message says beside the file's name.
    QTest::addColumn<QString>("told");
    const QByteArray png = pictureBytes(QStringLiteral("png"));
    const QString read = QStringLiteral("error occurred while attempting to read");
    QTest::newRow("a png cut short") << "cut.png" << png.left(png.size() / 2) << read;
    QTest::newRow("text named jpg") << "text.jpg" << QByteArray("not a picture at all\n") << read;
    QTest::newRow("an empty tiff") << "empty.tiff" << QByteArray() << read;
    QTest::newRow("a bmp of garbage") << "garbage.bmp" << QByteArray(400, '\x7f') << read;
    QTest::newRow("an svg that is no xml") << "broken.svg" << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'")
                                           << read;
    QTest::newRow("an svg without an area")
        << "flat.svg" << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='0' height='0'/>") << read;
    QImage wide(16385, 2, QImage::Format_RGB32);
    wide.fill(Qt::white);
    QByteArray widePng;
    QBuffer buffer(&widePng);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "PNG");
    QTest::newRow("a png wider than a plot keeps") << "wide.png" << widePng
                                                   << QStringLiteral("is 16385 by 2 pixels");
}

void tst_PlotDocuments::damagedPictureLeavesThePlot()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, told);
    PlotWindow *window = newEmptyPlot();
    QVERIFY(window);
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, bytes));
    const QVector<int> before = objectTypes(*window->getPlot());
    const int steps = window->undoStack()->count();
    window->setWindowChanged(false);
    Messages messages;
    openThroughTheMenu(path);
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts.first().contains(name), qPrintable(messages.texts.first()));
    QVERIFY2(messages.texts.first().contains(told), qPrintable(messages.texts.first()));
    QCOMPARE(objectTypes(*window->getPlot()), before);
    QCOMPARE(window->undoStack()->count(), steps);
    QVERIFY(!window->isWindowChanged());
}

void tst_PlotDocuments::copiedPlotGroupIsAPicture()
{
    DataWindow *data = newData();
    PlotWindow *window = newLinePlot(*data);
    QVERIFY(window);
    Plot *plot = window->getPlot();
    // A tick label inside the plot group is selected.
    const int plotGroup = plot->findPlotGroupIndex();
    QVERIFY(plotGroup > 0);
    int label = -1;
    for (int e : members(*plot, plotGroup))
        if (label < 0 && plot->getOrderList().at(e).kind == PListObject::LabelKind)
            label = e;
    QVERIFY(label > 0);
    plot->doClearSelection(1, false);
    plot->selectListItem(label, true);
    trigger(MenuActionIds::Copy);
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    QVERIFY(mime && mime->hasFormat(GetDataStreams().plotObjectsKind));
    // Pasted into an empty plot, the plot group is one picture object at
    // the place it had.
    PlotWindow *target = newEmptyPlot();
    QVERIFY(target);
    const int steps = target->undoStack()->count();
    trigger(MenuActionIds::Paste);
    const Plot *pasted = target->getPlot();
    QCOMPARE(countType(*pasted, PictureObjectType), 1);
    QCOMPARE(countType(*pasted, ImageObjectType), 0);
    QCOMPARE(target->undoStack()->count(), steps + 1);
    data->doClose(true);
}

void tst_PlotDocuments::pastedPictureIsAPicture()
{
    // Another program's picture on the clipboard, in the picture form.
    putPictureOnClipboard(true);
    PlotWindow *window = newEmptyPlot();
    QVERIFY(window);
    const int steps = window->undoStack()->count();
    trigger(MenuActionIds::Paste);
    QCOMPARE(countType(*window->getPlot(), PictureObjectType), 1);
    QCOMPARE(countType(*window->getPlot(), ImageObjectType), 0);
    QCOMPARE(window->undoStack()->count(), steps + 1);
    // It draws as the picture it is, where it lay.
    const QImage page = rendered(window);
    QVERIFY(isInk(page.pixel(200, 140)));
    QVERIFY(!isInk(page.pixel(108, 86)));
    QVERIFY(!isInk(page.pixel(320, 140)));

    // Copied and pasted again it stays the picture it is.
    trigger(MenuActionIds::Copy);
    PlotWindow *second = newEmptyPlot();
    QVERIFY(second);
    trigger(MenuActionIds::Paste);
    QCOMPARE(countType(*second->getPlot(), PictureObjectType), 1);
    second->getPlot()->doClearSelection(1, false);
    QCOMPARE(differingPixels(rendered(second, 417), rendered(window, 417)), 0);

    // Its record keeps it in the plot file: saved, closed and opened again,
    // it draws the same pixels.
    const QString path = dir.filePath(QStringLiteral("pictured.qpc"));
    bringToFront(window);
    Messages messages;
    {
        SaveDialog dialog(path);
        trigger(MenuActionIds::FileSave);
        QCOMPARE(dialog.runs, 1);
    }
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    QVERIFY(!window->isWindowChanged());
    QVERIFY(window->doClose(false));
    flushDeletes();
    openThroughTheMenu(path);
    PlotWindow *reopened = plotWithPath(path);
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    QVERIFY(reopened);
    QCOMPARE(reopened->getFilePath(), path);
    QCOMPARE(countType(*reopened->getPlot(), PictureObjectType), 1);
    QCOMPARE(differingPixels(rendered(reopened, 417), rendered(second, 417)), 0);
}

// Edit > Undo takes a pasted picture off the page; its step keeps the
// picture, which Edit > Redo puts back as it was drawn.
void tst_PlotDocuments::undonePasteKeepsItsPictureForRedo()
{
    const QPicture picture = putPictureOnClipboard(false);
    PlotWindow *window = newEmptyPlot();
    QVERIFY(window);
    trigger(MenuActionIds::Paste);
    QCOMPARE(countType(*window->getPlot(), PictureObjectType), 1);
    window->getPlot()->doClearSelection(1, false);
    const QImage pasted = rendered(window, 417);

    trigger(MenuActionIds::Undo);
    QCOMPARE(countType(*window->getPlot(), PictureObjectType), 0);
    const QUndoStack *history = window->undoStack();
    QCOMPARE(history->index(), history->count() - 1);
    const QUndoCommand *paste = history->command(history->count() - 1);
    const PlotObject *held = nullptr;
    for (int i = 0; i < paste->childCount() && !held; ++i)
        if (const auto *add = dynamic_cast<const PlotCommands::AddItem *>(paste->child(i)))
            held = add->heldObject();
    QVERIFY(held);
    const auto *kept = dynamic_cast<const PictureObject *>(held->getObject());
    QVERIFY(kept);
    QCOMPARE(kept->getPicture().size(), picture.size());

    trigger(MenuActionIds::Redo);
    QCOMPARE(countType(*window->getPlot(), PictureObjectType), 1);
    window->getPlot()->doClearSelection(1, false);
    QCOMPARE(differingPixels(rendered(window, 417), pasted), 0);
}

void tst_PlotDocuments::pictureObjectPrintsSharp_data()
{
    QTest::addColumn<bool>("printed");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("exported at 300 dpi") << false << false << 0.02;
    QTest::newRow("printed at 300 dpi") << true << false << 0.02;
    // A dotted line's dots are whole device units of the resolution it is
    // drawn at: 17 at the picture's 1200 dpi, 4 at 300, so along a long grid
    // line the dots drift out of step with the plot's by a few pixels. The
    // grid is a fifth of the plot's ink here: a grid lost costs that much.
    QTest::newRow("exported at 300 dpi, dotted grid") << false << true << 0.10;
    QTest::newRow("printed at 300 dpi, dotted grid") << true << true << 0.10;
}

// The plot group copied from a plot, pasted into an empty plot and both
// exported or printed at 300 dpi: the picture object draws the same pixels
// as the plot, where a 72-dpi image would show blocks four pixels wide.
void tst_PlotDocuments::pictureObjectPrintsSharp()
{
    QFETCH(bool, printed);
    QFETCH(bool, grid);
    QFETCH(double, tolerance);
    if (printed && tool("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    DataWindow *data = newData();
    // The dotted grid shows whether the recorded picture keeps its dashes.
    PlotWindow *window = newLinePlot(*data, grid);
    QVERIFY(window);
    Plot *plot = window->getPlot();
    // Only the plot group: the box and the labels outside it go.
    plot->doClearSelection(1, false);
    const int plotGroup = plot->findPlotGroupIndex();
    QVERIFY(plotGroup > 0);
    const GroupObject *group = plot->getGroupObject(plotGroup);
    QVERIFY(group && group->firstMember > 0);
    plot->selectListItem(group->firstMember, true);
    trigger(MenuActionIds::Copy);
    PlotWindow *copy = newEmptyPlot();
    QVERIFY(copy);
    trigger(MenuActionIds::Paste);
    QCOMPARE(countType(*copy->getPlot(), PictureObjectType), 1);
    copy->getPlot()->doClearSelection(1, false);
    // The plot with nothing but its plot group, at 300 dpi (417 percent).
    for (int e : members(*plot, 1))
        if (e != plotGroup)
            window->buildDeleteOrderListItem(1, e, false);
    plot->doClearSelection(1, false);
    const QImage original = printed ? printedAt300(window, dir.filePath(QStringLiteral("plot.pdf")))
                                    : rendered(window, 417);
    const QImage pictured = printed ? printedAt300(copy, dir.filePath(QStringLiteral("picture.pdf")))
                                    : rendered(copy, 417);
    QVERIFY(!original.isNull());
    const QString how = printed ? QStringLiteral("printed") : QStringLiteral("exported");
    const QString kind = how + (grid ? QStringLiteral("-grid") : QString());
    original.save(picturesFolder() + QStringLiteral("/sharp-plot-%1-300dpi.png").arg(kind));
    pictured.save(picturesFolder() + QStringLiteral("/sharp-picture-%1-300dpi.png").arg(kind));
    QCOMPARE(pictured.size(), original.size());
    // Ink of one that the other has within a pixel, both ways.
    auto unmatched = [](const QImage &a, const QImage &b) {
        int ink = 0, missing = 0;
        for (int y = 1; y < a.height() - 1; ++y)
            for (int x = 1; x < a.width() - 1; ++x) {
                if (!isInk(a.pixel(x, y)))
                    continue;
                ++ink;
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx)
                        found = isInk(b.pixel(x + dx, y + dy));
                missing += !found;
            }
        return ink > 0 ? double(missing) / ink : 1.0;
    };
    const double lost = unmatched(original, pictured);
    const double added = unmatched(pictured, original);
    qInfo("%s at 300 dpi: %.4f of the plot's ink is missing from the picture, %.4f of the picture's is extra", qPrintable(how), lost,
          added);
    QVERIFY2(lost < tolerance, qPrintable(QString::number(lost)));
    QVERIFY2(added < tolerance, qPrintable(QString::number(added)));
    data->doClose(true);
}

void tst_PlotDocuments::plotLimitSavesTheOldest_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<bool>("made");
    QTest::newRow("Save") << int(QMessageBox::Save) << false << true;
    QTest::newRow("Save, the write fails") << int(QMessageBox::Save) << true << false;
    QTest::newRow("Discard") << int(QMessageBox::Discard) << false << true;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << false;
}

void tst_PlotDocuments::plotLimitSavesTheOldest()
{
    QFETCH(int, answer);
    QFETCH(bool, writeFails);
    QFETCH(bool, made);
    QPointer<PlotWindow> oldest = newEmptyPlot();
    QVERIFY(oldest);
    oldest->buildAddObject(PlotObject(new BoxObject(QRectF(10, 10, 50, 50), Attributes())), 1, -1, false, false);
    QVERIFY(oldest->isWindowChanged());
    while (PlotWindow::allowAnotherPlotWindow(0))
        QVERIFY(newEmptyPlot());
    bringToFront(qobject_cast<PlotWindow *>(GetPlotWindowList().last().data()));
    const int count = PlotWindow::m_plotWinCount;
    const QString path = dir.filePath(QStringLiteral("oldest%1.qpc").arg(answer + writeFails));
    Messages messages;
    messages.saveAnswer = answer;
    SaveDialog dialog(path);
    PlotWindow *window = nullptr;
    {
        std::unique_ptr<WriteError> error(writeFails ? new WriteError : nullptr);
        window = app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 16, true, true);
    }
    flushDeletes();
    QCOMPARE(window != nullptr, made);
    QVERIFY(!messages.texts.isEmpty());
    QVERIFY(messages.texts.first().contains(QStringLiteral("cannot create any more plot windows")));
    const bool saved = answer == int(QMessageBox::Save) && !writeFails;
    QCOMPARE(QFileInfo::exists(path), saved);
    // A plot whose save failed or that the user kept is never discarded.
    const bool kept = !made;
    QCOMPARE(!oldest.isNull(), kept);
    if (kept)
        QVERIFY(oldest->isWindowChanged());
    QCOMPARE(PlotWindow::m_plotWinCount, count);
    if (writeFails) {
        QCOMPARE(messages.texts.size(), 3);
        QVERIFY(messages.texts.at(1).contains(QFileInfo(path).fileName()));
        QCOMPARE(messages.texts.at(2), GetErrorString(ErrorStrings::Err3));
    }
}

void tst_PlotDocuments::quitSavesThePlots_data()
{
    QTest::addColumn<int>("plotOption");
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<bool>("quits");
    QTest::newRow("plots saved without asking") << 0 << false << true;
    QTest::newRow("Plots ticked in the Exit dialog") << 1 << false << true;
    QTest::newRow("saved without asking, the write fails") << 0 << true << false;
    QTest::newRow("Plots ticked, the write fails") << 1 << true << false;
}

void tst_PlotDocuments::quitSavesThePlots()
{
    QFETCH(int, plotOption);
    QFETCH(bool, writeFails);
    QFETCH(bool, quits);
    FileSettings &files = GetFileSettings();
    const FileSettings kept = files;
    files.dataExitOption = 2;
    files.plotExitOption = short(plotOption);
    files.layoutExitOption = 2;
    files.macroExitOption = 2;
    files.plotScriptExitOption = 2;
    files.styleExitOption = 2;
    DataWindow *data = newData();
    QPointer<PlotWindow> window = newLinePlot(*data);
    QVERIFY(window);
    const QString path = dir.filePath(QStringLiteral("atquit%1%2.qpc").arg(plotOption).arg(writeFails));
    int exits = 0;
    int dialogs = 0;
    MPApplication::setQuitExitHook([&exits](int) { ++exits; });
    ExitDialog::setExecHook([&dialogs](ExitDialog &dialog) {
        ++dialogs;
        dialog.accept();
        return int(QDialog::Accepted);
    });
    Messages messages;
    SaveDialog dialog(path);
    {
        std::unique_ptr<WriteError> error(writeFails ? new WriteError : nullptr);
        trigger(MenuActionIds::Quit);
    }
    MPApplication::setQuitExitHook(nullptr);
    ExitDialog::setExecHook(nullptr);
    files = kept;
    flushDeletes();
    QCOMPARE(dialogs, plotOption == 1 ? 1 : 0);
    QCOMPARE(dialog.runs, 1);
    QCOMPARE(exits, quits ? 1 : 0);
    QCOMPARE(QFileInfo::exists(path), !writeFails);
    if (writeFails) {
        // The quit is abandoned with the plot open and changed.
        QVERIFY(window);
        QVERIFY(window->isWindowChanged());
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().contains(QFileInfo(path).fileName()));
        window->closeWindow(MP::DiscardChanges);
        data->doClose(true);
    } else {
        QVERIFY(window.isNull());
        // What was saved at quit opens again.
        openThroughTheMenu(path);
        PlotWindow *reopened = plotWithPath(path);
        QVERIFY(reopened);
        QCOMPARE(reopened->getFilePath(), path);
        QVERIFY(reopened->hasArchivedData());
    }
    flushDeletes();
}

// The program as it starts, in a home folder of its own.
int main(int argc, char *argv[])
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral(".local/share")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral(".cache")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The test's own arguments are no documents for the program to open.
    int programArgc = 1;
    char *programArgv[] = {argv[0], nullptr};
    MPApplication app(programArgc, programArgv, MPApplication::StartupMode::Full);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_PlotDocuments test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plotdocuments.moc"
