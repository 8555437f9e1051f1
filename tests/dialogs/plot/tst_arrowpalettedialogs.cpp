// The arrowhead editor with its preview, and the colour palette editor with
// its files and printed sheet, over a real plot where the plot takes part.

#include "TextFormatFixtures.h"

#include "shell/FileSettings.h"
#include "core/Accessors.h"
#include "core/DefaultColors.h"
#include "dialogs/plot/ArrowHeadEditor.h"
#include "dialogs/plot/ColorPaletteEditor.h"
#include "dialogs/plot/PlotBuildDialogs.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/PaletteFiles.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/build/PlotRebuild.h"
#include "plot/windows/PlotWindowMenuCommands.h"
#include "support/KeptPictures.h"
#include "support/MPTestMain.h"
#include "widgets/pickers/PatternPickers.h"
#include "widgets/controls/ColorPalettePopup.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>

namespace
{

// Entry n is built from style n, so a test can compare list[n] with ArrowHead(n).
QVector<ArrowHead> presets()
{
    QVector<ArrowHead> list;
    for (int s = 0; s < ArrowHead::StyleCount; ++s)
        list << ArrowHead(s);
    return list;
}

// The list is both input and output: the request points at it, and accepted edits are written
// back. The result is true for OK and false for Cancel. With a plot given, the change is also made
// on the plot as an undo step. The answer is in place for this one call only.
bool runArrows(QVector<ArrowHead> &list, int index, std::function<void(EditArrowHead &)> act, Plot *plot = nullptr)
{
    Answer answer(on<EditArrowHead>(std::move(act)));
    PlotOptionDialogs::Request r;
    r.kind = PlotOptionDialogs::Kind::EditArrowHeads;
    r.arrowHeads = &list;
    r.arrowIndex = index;
    r.plot = plot;
    return PlotOptionDialogs::run(r);
}

// Works as runArrows does, for the palette: colors is edited in place on OK and left alone on
// Cancel, and a plot, if given, takes the new colours too.
bool runPalette(QVector<QColor> &colors, std::function<void(EditPlotColorPalette &)> act, Plot *plot = nullptr)
{
    Answer answer(on<EditPlotColorPalette>(std::move(act)));
    PlotOptionDialogs::Request r;
    r.kind = PlotOptionDialogs::Kind::EditColorPalette;
    r.colors = &colors;
    r.plot = plot;
    return PlotOptionDialogs::run(r);
}

// The red values rise in steps of 3 from 0 to 213, so no two entries are equal and a shifted index
// shows. Alpha runs from 128 to 199, so a file or a print that dropped it would be noticed.
QVector<QColor> testPalette()
{
    QVector<QColor> colors;
    for (int i = 0; i < 72; ++i)
        colors << QColor::fromRgb(i * 3, 255 - i * 3, (i * 37) % 256, 128 + i);
    return colors;
}

// Answers the open dialog with a path while it lives.
struct OpenAnswer {
    explicit OpenAnswer(const QString &path)
    {
        setOpenFileDialogHook([path](MP::FileGroups, const QString &) { return path; });
    }
    // Clears the hook instead of putting an earlier one back, so two of these must not overlap.
    ~OpenAnswer() { setOpenFileDialogHook(nullptr); }
};

// The same for the save dialog. It uses a hook of its own, so it can live beside an OpenAnswer.
struct SaveAnswer {
    explicit SaveAnswer(const QString &path)
    {
        setSaveFileDialogHook([path](const QString &, const QString &, QString &) { return path; });
    }
    ~SaveAnswer() { setSaveFileDialogHook(nullptr); }
};

// The pixels of the preview that are painted black, as a mask image.
QImage previewOf(const ArrowHead &head)
{
    DrawArrowHead preview(head, QRect(0, 0, 100, 100));
    preview.resize(100, 100);
    // One fixed pixel format lets two grabs be compared directly. The dotted frame is part of the
    // picture; a caller that wants the head alone compares with the grab of style 0.
    return preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class tst_ArrowPaletteDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Done once, before the first test builds a plot window or asks for a dialog, since both go
    // through what is installed here.
    void initTestCase()
    {
        installPlotRebuild();
        installPlotBuildDialogs();
    }

    // ---- arrowheads

    void oneEntryList()
    {
        QVector<ArrowHead> list{ArrowHead(5)};
        list[0].length = 90;
        list[0].height = 3;
        // Starts as true so that the check fails if the answer never runs, not only if the menu is
        // visible.
        bool comboShown = true;
        QVERIFY(runArrows(list, -1, [&](EditArrowHead &d) {
            d.show();
            comboShown = d.arrowheadMenu->isVisible();
            d.defaultButton->click();
            d.accept();
        }));
        QVERIFY(!comboShown);
        QCOMPARE(list.size(), 1);
        // The style's own preset, with the odd height 13 stored even once shown.
        QCOMPARE(list[0].type, short(5));
        QCOMPARE(list[0].length, short(44));
        QCOMPARE(list[0].height, short(12));
        QCOMPARE(list[0].inset, short(40));
    }

    // An index outside the list goes to the nearest end: -1 opens entry 0, and 20 opens entry 10,
    // the last of the presets.
    void indexIsClamped_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("shown");
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("20") << 20 << 10;
        QTest::newRow("4") << 4 << 4;
    }

    void indexIsClamped()
    {
        QFETCH(int, index);
        QFETCH(int, shown);
        QVector<ArrowHead> list = presets();
        int current = -1, height = -1;
        runArrows(list, index, [&](EditArrowHead &d) {
            current = d.arrowheadMenu->currentIndex();
            height = d.heightSpinBox->value();
            d.reject();
        });
        QCOMPARE(current, shown);
        // The box shows half the stored height, rounded down: the preset height 13 of entry 10
        // appears as 6.
        QCOMPARE(height, ArrowHead(shown).height / 2);
    }

    // The boxes hold half sizes and the list gets them doubled, so 999 is stored as 1998. A height
    // of 0 is the exception and is stored as 1, while length and inset may be 0.
    void spinValuesStored_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("inset");
        QTest::addColumn<short>("storedHeight");
        QTest::addColumn<short>("storedLength");
        QTest::addColumn<short>("storedInset");
        QTest::newRow("zero height") << 0 << 5 << 5 << short(1) << short(10) << short(10);
        QTest::newRow("zero length and inset") << 4 << 0 << 0 << short(8) << short(0) << short(0);
        QTest::newRow("doubled") << 999 << 7 << 3 << short(1998) << short(14) << short(6);
    }

    void spinValuesStored()
    {
        QFETCH(int, height);
        QFETCH(int, length);
        QFETCH(int, inset);
        QFETCH(short, storedHeight);
        QFETCH(short, storedLength);
        QFETCH(short, storedInset);
        QVector<ArrowHead> list = presets();
        QVERIFY(runArrows(list, 3, [&](EditArrowHead &d) {
            d.heightSpinBox->setValue(height);
            d.lengthSpinBox->setValue(length);
            d.insetSpinBox->setValue(inset);
            d.accept();
        }));
        QCOMPARE(list[3].height, storedHeight);
        QCOMPARE(list[3].length, storedLength);
        QCOMPARE(list[3].inset, storedInset);
        QCOMPARE(list[3].type, short(3));
    }

    // Showing an entry is enough to change an odd height: 13 is shown as 6 and written back as 12.
    // Entry 10 has the same preset height but is never shown, so it keeps 13.
    void oddPresetOnlyWhenShown()
    {
        QVector<ArrowHead> list = presets();
        QCOMPARE(list[5].height, short(13));
        QCOMPARE(list[10].height, short(13));
        QVERIFY(runArrows(list, 5, [](EditArrowHead &d) { d.accept(); }));
        QCOMPARE(list[5].height, short(12));
        QCOMPARE(list[10].height, short(13));
    }

    // Moving to another entry and back must keep the 40 typed for the first one, so the dialog
    // holds edits per entry. Cancel then drops the edits of both entries, and the caller's list is
    // unchanged.
    void switchingKeepsEditsUntilCancel()
    {
        QVector<ArrowHead> list = presets();
        const QVector<ArrowHead> before = list;
        int backHeight = -1;
        QVERIFY(!runArrows(list, 1, [&](EditArrowHead &d) {
            d.heightSpinBox->setValue(40);
            d.arrowheadMenu->setCurrentIndex(2);
            d.lengthSpinBox->setValue(33);
            d.arrowheadMenu->setCurrentIndex(1);
            backHeight = d.heightSpinBox->value();
            d.reject();
        }));
        QCOMPARE(backHeight, 40);
        QCOMPARE(list, before);
    }

    void styleSevenPreviewsAsStyleTwo()
    {
        ArrowHead seven(7), two(2);
        const QImage a = previewOf(seven);
        const QImage b = previewOf(two);
        QCOMPARE(a, b);
        // One head pointing right, drawn over the dotted frame: its tip is the
        // rightmost changed column, right of the centre, and its wings give
        // the widest span of changed pixels, left of the centre.
        const QImage frameOnly = previewOf(ArrowHead(0));
        int rightmost = -1, widest = -1, widestSpan = 0;
        // The outer 3 pixels are left out on each side. A column counts where it differs from the
        // bare frame, and top and bottom mark the first and last such pixel in it.
        for (int x = 3; x < 97; ++x) {
            int top = -1, bottom = -1;
            for (int y = 3; y < 97; ++y)
                if (a.pixel(x, y) != frameOnly.pixel(x, y)) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
            // A column without any changed pixel has no part of the head and must not move
            // rightmost.
            if (top < 0)
                continue;
            rightmost = x;
            // The strict comparison keeps the leftmost of equally wide columns, which is where the
            // wings end.
            if (bottom - top > widestSpan) {
                widestSpan = bottom - top;
                widest = x;
            }
        }
        QVERIFY(rightmost > 50);
        QVERIFY(widest >= 0 && widest < 50);
        // The wings stand the shown height (6) either side of the line.
        QVERIFY2(widestSpan >= 10 && widestSpan <= 14, qPrintable(QString::number(widestSpan)));
    }

    // The dialog's preview draws the entry it opens on: five entries of
    // five styles give five different heads, none of them the bare frame.
    void previewShowsTheOpenedHead()
    {
        QVector<ArrowHead> list = presets();
        QVector<QImage> seen;
        for (int entry = 1; entry <= 5; ++entry)
            runArrows(list, entry, [&seen](EditArrowHead &d) {
                d.show();
                // Lets the shown dialog be laid out and painted before its preview is grabbed.
                QCoreApplication::processEvents();
                seen << d.arrowDisplay->grab().toImage().convertToFormat(QImage::Format_RGB32);
                d.reject();
            });
        QCOMPARE(seen.size(), 5);
        const QImage frameOnly = previewOf(ArrowHead(0));
        for (int i = 0; i < seen.size(); ++i) {
            // Images of different sizes are never equal, so the comparison with the 100 by 100
            // frame would prove nothing unless the sizes agree.
            if (seen.at(i).size() == frameOnly.size())
                QVERIFY(seen.at(i) != frameOnly);
            for (int j = i + 1; j < seen.size(); ++j)
                QVERIFY2(seen.at(i) != seen.at(j), qPrintable(QStringLiteral("entries %1 and %2").arg(i + 1).arg(j + 1)));
        }
    }

    // The edit goes to a copy of the plot's list, so a change in the plot can only come from the
    // dialog run. The window starts with an empty undo stack and unchanged, and the one step found
    // must carry 21 doubled to 42, forwards and back.
    void plotListIsOneUndoStep()
    {
        PlotWin w(1);
        Plot *plot = w.plot();
        const QVector<ArrowHead> before = plot->getPlotSettings().arrowHeads;
        QVector<ArrowHead> copy = before;
        QVERIFY(runArrows(copy, 2, [](EditArrowHead &d) {
            d.heightSpinBox->setValue(21);
            d.accept();
        }, plot));
        QCOMPARE(plot->getPlotSettings().arrowHeads.at(2).height, short(42));
        QVERIFY(w.window->isWindowChanged());
        QCOMPARE(w.window->undoStack()->count(), 1);
        w.window->undoStack()->undo();
        QCOMPARE(plot->getPlotSettings().arrowHeads, before);
        w.window->undoStack()->redo();
        QCOMPARE(plot->getPlotSettings().arrowHeads.at(2).height, short(42));
    }

    // ---- colour palette

    void defaultsThenCancel()
    {
        PlotWin w(1);
        Plot *plot = w.plot();
        // Gives the plot colours of its own without an undo step, so that the built-in defaults,
        // should they get through, can be told apart.
        plot->setColorTable(testPalette());
        QVector<QColor> colors = plot->getColorTable();
        QVERIFY(!runPalette(colors, [](EditPlotColorPalette &d) {
            // The button changes the dialog's own palette alone. After Cancel the plot, the list
            // handed in, the undo stack and the changed flag must all be as before.
            d.UseDefaultsButton->click();
            d.reject();
        }, plot));
        QCOMPARE(plot->getColorTable(), testPalette());
        QCOMPARE(colors, testPalette());
        QCOMPARE(w.window->undoStack()->count(), 0);
        QVERIFY(!w.window->isWindowChanged());
    }

    void defaultsThenOkIsOneUndoStep()
    {
        PlotWin w(1);
        Plot *plot = w.plot();
        plot->setColorTable(testPalette());
        QVector<QColor> colors = plot->getColorTable();
        QVERIFY(runPalette(colors, [](EditPlotColorPalette &d) {
            d.UseDefaultsButton->click();
            grabTo(d, QStringLiteral("color-palette"));
            d.accept();
        }, plot));
        QVector<QColor> builtIn;
        SetDefaultColorValues(builtIn);
        QCOMPARE(colors, builtIn);
        QCOMPARE(plot->getColorTable(), builtIn);
        QCOMPARE(w.window->undoStack()->count(), 1);
        QVERIFY(w.window->isWindowChanged());
        // Undo brings back the plot's own earlier palette, not the built-in one.
        w.window->undoStack()->undo();
        QCOMPARE(plot->getColorTable(), testPalette());
    }

    // Save, reset and load happen in one dialog run. The defaults in between make sure that the
    // final colours come from the file, alpha and the first eight included.
    void paletteFileRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("colours.qct"));
        QVector<QColor> colors = testPalette();
        // Save, change everything including 0 .. 7, load back.
        {
            SaveAnswer save(path);
            OpenAnswer open(path);
            QVERIFY(runPalette(colors, [](EditPlotColorPalette &d) {
                d.SaveColorsButton->click();
                d.UseDefaultsButton->click();
                d.LoadColorsButton->click();
                d.accept();
            }));
        }
        QCOMPARE(QFileInfo(path).size(), qint64(1308));
        QCOMPARE(colors, testPalette());
    }

    // Each row breaks one thing only: 71 colours under the accepted version 1, or the full 72
    // under version 2. So either check has to refuse the file without help from the other.
    void paletteFilesRefused_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("message");
        QTest::newRow("71 colours") << 71 << 1 << true;
        QTest::newRow("version 2") << 72 << 2 << true;
    }

    void paletteFilesRefused()
    {
        QFETCH(int, count);
        QFETCH(int, version);
        QFETCH(bool, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("short.qct"));
        // A false result means that the file was written. The complete file is then altered in
        // place below.
        QVERIFY(!writeColorPaletteFile(path, testPalette()));
        {
            // Only 72 colours are ever saved: fewer are made by hand.
            QFile file(path);
            // Opened for reading and writing because write-only mode would empty the file and lose
            // the part between version and count.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QDataStream out(&file);
            out << qint16(version);
            // The count is a 32-bit number directly before the colours, which fill the end of the
            // file at 11 bytes each, the size of a streamed QColor.
            QVERIFY(file.seek(PaletteFiles::FileBytes - 72 * 11 - 4));
            out << qint32(count);
            // Keeps the length in step with the count: 71 colours shorten the file by 11 bytes,
            // and 72 leave it as it is.
            QVERIFY(file.resize(PaletteFiles::FileBytes - (72 - count) * 11));
        }
        QVector<QColor> shown;
        MessageCatcher catcher;
        QVector<QColor> colors = testPalette();
        // The file holds the plain test palette, so a red entry 20 marks the colours from before
        // the load. It must survive both in the dialog, read before OK, and in the list written
        // back.
        colors[20] = Qt::red;
        {
            OpenAnswer open(path);
            QVERIFY(runPalette(colors, [&](EditPlotColorPalette &d) {
                d.LoadColorsButton->click();
                shown = d.ColorPalette->getColorList();
                d.accept();
            }));
        }
        QCOMPARE(shown.at(20), QColor(Qt::red));
        QCOMPARE(colors.at(20), QColor(Qt::red));
        QCOMPARE(!catcher.texts.isEmpty(), message);
        if (message)
            QVERIFY(catcher.texts.first().contains(QFileInfo(path).absoluteFilePath()));
    }

    void editColorsCommandIsOneUndoStep()
    {
        // The command makes the palette the application's default colours
        // and marks the style file; undo puts all three back.
        MPApplication *app = MPApplication::instance();
        // The default colours and the style flag belong to the application, which later tests
        // share, so they are noted here and put back at the end.
        const QVector<QColor> appColors = app->getDefaultColors();
        const bool styleModified = GetConstFileSettings().styleFileModified;
        app->setStyleFileModified(false);
        QVector<QColor> startDefaults = testPalette();
        // One entry differs from the plot's palette, so undo has to restore the application's own
        // colours; copying those of the plot would show at index 30.
        startDefaults[30] = Qt::green;
        app->setDefaultColors(startDefaults);
        PlotWin w(1);
        Plot *plot = w.plot();
        plot->setColorTable(testPalette());
        QVector<QColor> builtIn;
        SetDefaultColorValues(builtIn);
        {
            Answer answer(on<EditPlotColorPalette>([](EditPlotColorPalette &d) {
                d.UseDefaultsButton->click();
                d.accept();
            }));
            doPWEditColors(w.window);
        }
        QCOMPARE(plot->getColorTable(), builtIn);
        QCOMPARE(app->getDefaultColors(), builtIn);
        QVERIFY(GetConstFileSettings().styleFileModified);
        QCOMPARE(w.window->undoStack()->count(), 1);
        QVERIFY(w.window->isWindowChanged());
        w.window->undoStack()->undo();
        QCOMPARE(plot->getColorTable(), testPalette());
        QCOMPARE(app->getDefaultColors(), startDefaults);
        QVERIFY(!GetConstFileSettings().styleFileModified);
        w.window->undoStack()->redo();
        QCOMPARE(plot->getColorTable(), builtIn);
        QCOMPARE(app->getDefaultColors(), builtIn);
        QVERIFY(GetConstFileSettings().styleFileModified);
        app->setDefaultColors(appColors);
        app->setStyleFileModified(styleModified);
    }

    // Two ways to leave the command without a new palette: Cancel after pressing the defaults
    // button, and OK with nothing touched. Neither may leave an undo step or mark the window as
    // changed.
    void editColorsCommandCancelAndUnchangedOk_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("Cancel") << false;
        QTest::newRow("OK without a change") << true;
    }

    void editColorsCommandCancelAndUnchangedOk()
    {
        QFETCH(bool, accept);
        MPApplication *app = MPApplication::instance();
        const QVector<QColor> appColors = app->getDefaultColors();
        const bool styleModified = GetConstFileSettings().styleFileModified;
        PlotWin w(1);
        Plot *plot = w.plot();
        plot->setColorTable(testPalette());
        // The application's defaults already equal the plot's palette and the style file is
        // already marked, so a plain OK has nothing left to change in any of the three places.
        app->setDefaultColors(testPalette());
        app->setStyleFileModified(true);
        {
            Answer answer(on<EditPlotColorPalette>([accept](EditPlotColorPalette &d) {
                if (accept) {
                    d.accept();
                } else {
                    d.UseDefaultsButton->click();
                    d.reject();
                }
            }));
            doPWEditColors(w.window);
        }
        QCOMPARE(plot->getColorTable(), testPalette());
        QCOMPARE(w.window->undoStack()->count(), 0);
        QVERIFY(!w.window->isWindowChanged());
        app->setDefaultColors(appColors);
        app->setStyleFileModified(styleModified);
    }

    void basicColoursCarried()
    {
        // Indexes 0 .. 7 are not in the grid, yet reset and written back.
        QVector<QColor> colors = testPalette();
        QVector<QColor> builtIn;
        SetDefaultColorValues(builtIn);
        QVERIFY(runPalette(colors, [](EditPlotColorPalette &d) {
            d.UseDefaultsButton->click();
            d.accept();
        }));
        QCOMPARE(colors.mid(0, 8), builtIn.mid(0, 8));
    }

    // Prints the palette to a PDF, renders it with pdftoppm and compares pixels at computed
    // places. Without that tool the test is skipped.
    void printedSheet()
    {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QVector<QColor> colors = testPalette();
        int dpi = 0;
        QRectF page;
        EditPlotColorPalette::setPrintDialogHook([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            // Without margins the page rectangle covers the whole sheet, so positions computed
            // from it fit the rendered image. It has to be read after this call.
            printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
            dpi = printer.resolution();
            page = printer.pageRect(QPrinter::DevicePixel);
            // True stands for an accepted print dialog and lets the printing go on.
            return true;
        });
        runPalette(colors, [](EditPlotColorPalette &d) {
            d.PrintColorsButton->click();
            d.reject();
        });
        // The hook refers to local variables of this test, so it has to be gone before they are.
        EditPlotColorPalette::setPrintDialogHook(nullptr);
        QVERIFY(QFileInfo::exists(pdf));
        QProcess render;
        // Rendering at the printer's own resolution makes one image pixel equal one printer unit,
        // so no position needs scaling.
        render.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), pdf,
                                dir.filePath(QStringLiteral("page"))});
        QVERIFY(render.waitForFinished(60000));
        QDir out(dir.path());
        const QStringList pages = out.entryList({QStringLiteral("page*.png")});
        QCOMPARE(pages.size(), 1);
        const QImage image(out.filePath(pages.first()));
        // The swatch cell of colour 8 is at the square's top left, colour 71
        // at its bottom right; the square is centred on the page.
        const QPoint centre(int(page.left() + page.width() / 2), int(page.top() + page.height() / 2));
        // The square is 8 by 8 cells of 36 units, 288 on a side, so its corner lies 144 left of
        // and above the centre.
        const QPoint topLeft = centre - QPoint(144, 144);
        // Each channel may be off by up to 7, which leaves room for rounding in the print and the
        // rendering.
        auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
                   std::abs(a.blue() - b.blue()) < 8;
        };
        auto blend = [](QColor c) {
            // The printed page is white under a colour's alpha.
            const double a = c.alphaF();
            // Colour 8 has red 24 and alpha 136, about 0.533, so its expected red on paper is 12.8
            // + 119, cut to 131.
            return QColor(int(c.red() * a + 255 * (1 - a)), int(c.green() * a + 255 * (1 - a)),
                          int(c.blue() * a + 255 * (1 - a)));
        };
        // An offset of 18 is the middle of a 36 unit cell, well away from the cell borders.
        QVERIFY(near(image.pixelColor(topLeft + QPoint(18, 18)), blend(colors.at(8))));
        QVERIFY(near(image.pixelColor(topLeft + QPoint(288 - 18, 288 - 18)), blend(colors.at(71))));
        // Column 3 of row 2 tells the fill order: going row by row it is 2 * 8 + 3 = 19 cells
        // after colour 8, so colour 27. Filling by columns would put another colour here.
        QVERIFY(near(image.pixelColor(topLeft + QPoint(36 * 3 + 18, 36 * 2 + 18)), blend(colors.at(8 + 19))));
        // Outside the square the page is blank.
        QVERIFY(near(image.pixelColor(topLeft - QPoint(6, 6)), Qt::white));
        // 294 is 6 units past the far edge at 288, matching the 6 units before the near corner.
        QVERIFY(near(image.pixelColor(topLeft + QPoint(294, 294)), Qt::white));
        image.save(KeptPictures::path(QStringLiteral("color-palette-sheet.png")));
    }
};

MP_TEST_MAIN(tst_ArrowPaletteDialogs)
#include "tst_arrowpalettedialogs.moc"
