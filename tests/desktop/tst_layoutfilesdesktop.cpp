// Layout files through File > Open on a real X server with a window
// manager. A layout opened at start, its window never shown yet, comes up on
// the screen with its page drawn and unchanged, though the window was fitted
// to a screen lower than the page; opening another asks nothing. Hidden by
// its title bar's close button, the window comes back with the page opened
// into it. A changed layout whose save question is answered by saving it as
// a picture stays in its window with its changes when another layout was to
// replace it, and the picture on disk is that page. The question and the
// export settings come up on the server as real dialogs and are answered
// there, each within a bound. The windows live in this process, so their
// state can be checked beside what the screen shows. Run by run_desktop.sh,
// which provides the server.

#include "LayoutPage.h"

#include "docfiles/ExportSettingsDialog.h"
#include "docfiles/LayoutFile.h"
#include "plot/windows/PlotWindow.h"
#include "shell/ProgramSettings.h"
#include "support/InkBounds.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QImageReader>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace MenuActionIds;

namespace
{

// The client window of a widget as the server shows it; an empty id when it
// is not mapped.
DesktopWindow onTheServer(const XDesktop &desktop, QWidget *window)
{
    DesktopWindow shown;
    waitUntil(
        [&] {
            QCoreApplication::processEvents();
            shown = desktop.find(window->winId());
            return shown.id != 0 && shown.frame != shown.client;
        },
        ReactionTimeout);
    return shown;
}

// The placed object's box as the page paints it, in the format of what the
// server showed.
QImage paintedBox(const QImage &shown)
{
    return layout()->getPlot()->grab(placedBox()).toImage().convertToFormat(shown.format());
}

// The page's part the window shows, in the page's pixels.
QRect visiblePage()
{
    return layout()->getPlot()->visibleRegion().boundingRect();
}

} // namespace

class tst_LayoutFilesDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        startOnTheDesktop(desktop);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(layout());
        plot = galleryScatter(2);
        QVERIFY(plot);
        Boxes boxes;
        saveThroughTheMenu(plot, folder.filePath(QStringLiteral("Scatter.qpc")));
        QCOMPARE(boxes.texts, QStringList());
    }

    // The program just started, its layout window made but never shown:
    // File > Open of a layout shows the window within the screen, the page
    // drawn as the page draws itself, and leaves it unchanged.
    void layoutOpenedBeforeItsWindowFirstShowsDrawsItsPage()
    {
        LayoutWindow *page = layout();
        QVERIFY(!page->isVisible());
        // Two pages, one showing the plot, one showing it twice. The page's
        // window is taller than this screen: the first show fits it.
        page->addPlotToLayout(0);
        QCOMPARE(shownLayoutPlot(1), plot->getWindowName());
        QVERIFY(!saveAsBinaryLayout(page, first, MP::LayoutFileV20, false, false));
        page->addPlotToLayout(0);
        QCOMPARE(page->getPlot()->countLayoutObjects(), 2);
        QVERIFY(!saveAsBinaryLayout(page, second, MP::LayoutFileV20, false, false));
        page->resetToDefaults();
        QCOMPARE(page->getPlot()->countLayoutObjects(), 0);
        QVERIFY(!page->isWindowChanged());
        QVERIFY(!page->isVisible());

        ModalAnswers answers(desktop, [](QWidget *) { return false; });
        openFirstAndSeeItFitted(page);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(pageTexts().contains(plot->getWindowName()), qPrintable(pageTexts().join(QLatin1Char('|'))));

        // Fitting the window to this screen was no edit: the next layout
        // opens in its place without a question, also when the server's own
        // resizes of the window (to the size it was mapped at, then to the
        // fitted one) come after the first show, as on a loaded machine.
        QCoreApplication::processEvents();
        QVERIFY(!page->isWindowChanged());
        QVERIFY(openThroughTheMenu(second));
        QCOMPARE(page->getFilePath(), second);
        QCOMPARE(page->getPlot()->countLayoutObjects(), 2);
        QCOMPARE(answers.seen, QStringList());
        QCOMPARE(answers.unanswered, QStringList());
    }

    // The layout window closed with its title bar's button hides; File >
    // Open of a layout brings it back on the screen with that page drawn.
    void layoutOpenedWhileItsWindowIsHiddenShowsIt()
    {
        LayoutWindow *page = layout();
        QVERIFY(inFront(page));
        DesktopWindow native;
        native.id = page->winId();
        QVERIFY(desktop.closeByManager(native));
        QVERIFY(waitUntil(
            [&] {
                QCoreApplication::processEvents();
                return !page->isVisible() && desktop.find(native.id).id == 0;
            },
            ReactionTimeout));

        ModalAnswers answers(desktop, [](QWidget *) { return false; });
        // A layout read into the window after its first show takes its
        // page's whole height again: it is fitted to the screen as at a
        // first show.
        openFirstAndSeeItFitted(page);
        if (QTest::currentTestFailed())
            return;
        QCoreApplication::processEvents();
        QVERIFY(!page->isWindowChanged());
        QCOMPARE(answers.seen, QStringList());
        QCOMPARE(answers.unanswered, QStringList());
    }

    // A new page with the plot placed, never saved; File > Open of a layout
    // asks to save it, and the Save dialog is answered with a picture's name:
    // the picture is written, and the page stays in the window, changed.
    void layoutSavedAsAPictureBeforeAnotherOpensStays()
    {
        QVERIFY(inFront(layout()));
        {
            // Whatever the page before holds goes.
            ModalAnswers discard(desktop, [](QWidget *dialog) {
                auto *box = qobject_cast<QMessageBox *>(dialog);
                if (!box || !box->button(QMessageBox::Discard))
                    return false;
                box->button(QMessageBox::Discard)->click();
                return true;
            });
            QVERIFY(chooseCommand(FileMenuId, NewLayout));
            QCOMPARE(discard.unanswered, QStringList());
        }
        LayoutWindow *page = layout();
        QVERIFY(!page->getHasFilePath());
        QCOMPARE(page->getPlot()->countLayoutObjects(), 0);
        // The layout to open next: an empty page.
        const QString other = folder.filePath(QStringLiteral("Other Page.qpl"));
        QVERIFY(!saveAsBinaryLayout(page, other, MP::LayoutFileV20, false, false));
        QVERIFY(inFront(page));
        QVERIFY(placeOnLayout(plot));
        QCOMPARE(page->getPlot()->countLayoutObjects(), 1);
        QVERIFY(page->isWindowChanged());
        const QImage before = shownOnThePage(visiblePage);
        QVERIFY(!before.isNull());
        QVERIFY(!inkBounds(before).isEmpty());

        const QString picture = folder.filePath(QStringLiteral("Changed Page.png"));
        SaveDialog saveAs(picture);
        const QString name = page->getWindowName();
        ModalAnswers answers(desktop, [name](QWidget *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                QAbstractButton *save = box->button(QMessageBox::Save);
                if (!save || !box->text().contains(name))
                    return false;
                save->click();
                return true;
            }
            if (qobject_cast<ImageExportSettings *>(dialog)) {
                auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
                if (!buttons || !buttons->button(QDialogButtonBox::Ok))
                    return false;
                buttons->button(QDialogButtonBox::Ok)->click();
                return true;
            }
            return false;
        });
        QVERIFY(openThroughTheMenu(other));
        QCOMPARE(answers.unanswered, QStringList());
        QCOMPARE(answers.seen.size(), 2);
        QVERIFY2(answers.seen.at(0).startsWith(QStringLiteral("message: ")), qPrintable(answers.seen.join('\n')));
        QCOMPARE(answers.seen.at(1), QStringLiteral("ImageExportSettings"));
        QCOMPARE(saveAs.asked, 1);

        // The page stays as the user left it: not replaced, not saved.
        QVERIFY(!page->getHasFilePath());
        QCOMPARE(page->getPlot()->countLayoutObjects(), 1);
        QCOMPARE(shownLayoutPlot(1), plot->getWindowName());
        QVERIFY(page->isWindowChanged());
        QCOMPARE(differingPixels(shownOnThePage(visiblePage), before), 0);

        // The picture is that page, as the standard reader reads it.
        QImageReader reader(picture);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage written = reader.read();
        QVERIFY2(!written.isNull(), qPrintable(reader.errorString()));
        QImage drawn;
        QCOMPARE(page->getPlot()->exportPlotImage(GetImageSettings(0), drawn), 0);
        QCOMPARE(written.size(), drawn.size());
        QCOMPARE(differingPixels(written.convertToFormat(QImage::Format_ARGB32),
                                 drawn.convertToFormat(QImage::Format_ARGB32)),
                 0);
        QVERIFY(!inkBounds(written).isEmpty());
    }

private:
    // File > Open of the page showing the plot: the window comes up on the
    // server within the screen, and shows the plot's box as the page paints
    // it, with the plot's ink.
    void openFirstAndSeeItFitted(LayoutWindow *page)
    {
        QVERIFY(openThroughTheMenu(first));
        QCOMPARE(page->getFilePath(), first);
        const DesktopWindow shown = onTheServer(desktop, page);
        QVERIFY2(shown.id != 0, qPrintable(desktop.describe()));
        QVERIFY2(desktop.screen().contains(shown.frame), qPrintable(desktop.describe()));
        QCOMPARE(page->getPlot()->countLayoutObjects(), 1);
        QCOMPARE(shownLayoutPlot(1), plot->getWindowName());
        const QImage box = shownPage();
        QVERIFY(!box.isNull());
        QCOMPARE(differingPixels(box, paintedBox(box)), 0);
        QVERIFY(!inkBounds(box).isEmpty());
    }

    XDesktop desktop;
    QTemporaryDir folder;
    PlotWindow *plot = nullptr;
    // A page showing the plot, and one showing it twice.
    const QString first = folder.filePath(QStringLiteral("One Plot.qpl"));
    const QString second = folder.filePath(QStringLiteral("Two Plots.qpl"));
};

MP_DESKTOP_IN_PROCESS_MAIN(tst_LayoutFilesDesktop)

#include "tst_layoutfilesdesktop.moc"
