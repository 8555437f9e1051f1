// File > Save as a user meets it: a document never saved goes through Save
// As, a file another program replaced is not overwritten without a question,
// long names save again and again, a failed save says why, and what a killed
// save left goes with the next save or open.
#include "DocumentRoads.h"

#include "shell/DataDialogRunner.h"
#include "shell/FileSettings.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "core/AtomicSave.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/OpenDocuments.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptWindow.h"
#include "support/MPTestMain.h"

#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace MenuActionIds;

namespace
{

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Another program writes the file: other bytes, and a later time.
void replaceOnDisk(const QString &path, const QByteArray &bytes)
{
    const QDateTime before = QFileInfo(path).lastModified();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    file.close();
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(before.addSecs(5), QFileDevice::FileModificationTime));
}

// The front window's File > Save, chosen as the menu does.
void chooseSave(QWidget *window)
{
    chooseFileCommand(window, FileSave);
}

// A data window filled with a few values, changed and never saved.
DataWindow *filledDataWindow()
{
    DataWindow *window = app()->createNewDataWindow(2, 20, true, true);
    for (int row = 0; row < 10; ++row) {
        window->buildCellDataChange(row, 0, row + 1, true);
        window->buildCellDataChange(row, 1, (row + 1) * (row + 1), true);
    }
    return window;
}


QStringList folderEntries(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}
} // namespace

class tst_SaveCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { startLikeTheProgram(); }

    void init()
    {
        closeEveryDocument();
        if (LayoutWindow *layout = GetLayoutWindow()) {
            layout->resetToDefaults();
            layout->clearFilePath();
            layout->setWindowChanged(false);
            layout->hideTheWindow();
        }
    }

    void cleanup()
    {
        setSaveFileDialogHook(nullptr);
        init();
    }

    // Save on a document that was never saved opens Save As, whether or not
    // the document counts as changed; a second Save of the saved, unchanged
    // document does nothing.
    void saveOfANewDocumentAsksForAName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("plot made by the Gallery") << "plot" << "graph.qpc";
        QTest::newRow("layout") << "layout" << "page.qpl";
        QTest::newRow("data window") << "data" << "table.qda";
        QTest::newRow("unchanged data window") << "fresh data" << "empty.qda";
        QTest::newRow("plot script") << "script" << "steps.qsc";
    }

    void saveOfANewDocumentAsksForAName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QTemporaryDir dir;
        Boxes boxes;
        WindowBase *window = nullptr;
        if (kind == QLatin1String("plot")) {
            window = galleryScatter(1);
        } else if (kind == QLatin1String("layout")) {
            window = GetLayoutWindow();
            window->showTheWindow();
        } else if (kind == QLatin1String("data")) {
            window = filledDataWindow();
        } else if (kind == QLatin1String("fresh data")) {
            window = app()->createNewDataWindow(3, 10, true, true);
            QVERIFY(!window->isWindowChanged());
        } else {
            window = GetPlotScriptWindow();
            window->showTheWindow();
        }
        QVERIFY(window);
        QVERIFY(!window->getHasFilePath());
        const QString path = dir.filePath(file);
        {
            SaveDialog dialog(path);
            chooseSave(window);
            QCOMPARE(dialog.asked, 1);
        }
        QCOMPARE(boxes.texts, QStringList());
        QVERIFY(QFileInfo(path).size() > 0);
        QCOMPARE(window->getFilePath(), path);
        QVERIFY(!window->isWindowChanged());

        const QByteArray saved = bytesOf(path);
        const QDateTime stamp = QFileInfo(path).lastModified();
        SaveDialog again(dir.filePath(QStringLiteral("other")));
        chooseSave(window);
        QCOMPARE(again.asked, 0);
        QCOMPARE(bytesOf(path), saved);
        QCOMPARE(QFileInfo(path).lastModified(), stamp);
        QCOMPARE(boxes.texts, QStringList());
        if (kind == QLatin1String("layout") || kind == QLatin1String("script"))
            window->hideTheWindow();
    }

    // A file that another program replaced since it was saved or opened here
    // is kept unless the user answers Yes; No is the default.
    void replacedFileIsKeptUnlessTheUserSaysYes_data()
    {
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("replace");
        QTest::newRow("saved here, keep the other") << false << false;
        QTest::newRow("saved here, replace it") << false << true;
        QTest::newRow("opened, keep the other") << true << false;
        QTest::newRow("opened, replace it") << true << true;
    }

    void replacedFileIsKeptUnlessTheUserSaysYes()
    {
        QFETCH(bool, opened);
        QFETCH(bool, replace);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shared.qda"));
        Boxes firstSave;
        DataWindow *window = filledDataWindow();
        saveThroughTheMenu(window, path);
        QVERIFY(!window->isWindowChanged());
        QCOMPARE(firstSave.texts, QStringList());
        if (opened) {
            window->closeWindow(MP::DiscardChanges);
            QVERIFY(!OpenAFile(path, false, false, false));
            window = qobject_cast<DataWindow *>(app()->findFrontWindowOfType(DataWindowType, true, true));
            QVERIFY(window);
        }
        const QByteArray other("written by another program");
        replaceOnDisk(path, other);
        window->buildCellDataChange(0, 0, 42, true);

        Boxes boxes(replace ? QMessageBox::Yes : QMessageBox::No);
        SaveDialog dialog(dir.filePath(QStringLiteral("elsewhere.qda")));
        chooseSave(window);
        QCOMPARE(dialog.asked, 0);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(QStringLiteral("changed by another program")),
                 qPrintable(boxes.texts.first()));
        QVERIFY(boxes.texts.first().contains(QStringLiteral("shared.qda")));
        QCOMPARE(boxes.defaults.first(), QMessageBox::No);
        if (!replace) {
            QCOMPARE(bytesOf(path), other);
            QVERIFY(window->isWindowChanged());
            return;
        }
        QVERIFY(bytesOf(path) != other);
        QVERIFY(!window->isWindowChanged());
        // What was written is the window: it reads back with the new value.
        window->closeWindow(MP::DiscardChanges);
        QVERIFY(!OpenAFile(path, false, false, false));
        auto *back = qobject_cast<DataWindow *>(app()->findFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(back);
        QCOMPARE(back->getColumn(0)->getDataValue(0), 42.0);
        // Saved here again, the file is this program's own: no question.
        back->buildCellDataChange(1, 0, 7, true);
        Boxes quiet;
        chooseSave(back);
        QCOMPARE(quiet.texts, QStringList());
        QVERIFY(!back->isWindowChanged());
    }

    // Every name the file dialog takes saves, and saves again, with nothing
    // left beside it.
    void longNamesSaveAgainAndAgain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("249 bytes") << QString(245, QLatin1Char('a')) + QStringLiteral(".qda");
        QTest::newRow("250 bytes") << QString(246, QLatin1Char('b')) + QStringLiteral(".qda");
        QTest::newRow("255 bytes") << QString(251, QLatin1Char('c')) + QStringLiteral(".qda");
        QTest::newRow("254 bytes of two-byte letters") << QString(125, QChar(0xe9)) + QStringLiteral(".qda");
        QTest::newRow("255 bytes ending in a two-byte letter")
            << QString(249, QLatin1Char('d')) + QString(1, QChar(0xe9)) + QStringLiteral(".qda");
    }

    void longNamesSaveAgainAndAgain()
    {
        QFETCH(QString, name);
        QVERIFY(QFile::encodeName(name).size() <= 255);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        DataWindow *window = filledDataWindow();
        Boxes boxes;
        SaveDialog dialog(path);
        chooseSave(window);
        for (int time = 2; time <= 4; ++time) {
            window->buildCellDataChange(0, 0, time, true);
            chooseSave(window);
            QCOMPARE(boxes.texts, QStringList());
            QVERIFY(!window->isWindowChanged());
        }
        QCOMPARE(dialog.asked, 1);
        QCOMPARE(folderEntries(dir), QStringList{name});
    }

    // A save that fails says why, after the usual text, and the document
    // keeps its changes.
    void aFailedSaveNamesItsCause()
    {
        QTemporaryDir dir;
        const QString name = QString(252, QLatin1Char('x')) + QStringLiteral(".qda");
        DataWindow *window = filledDataWindow();
        Boxes boxes;
        SaveDialog dialog(dir.filePath(name));
        chooseSave(window);
        const QString expected = GetErrorString(ErrorStrings::Err19).arg(name) + QStringLiteral(": the name is too long.");
        QCOMPARE(boxes.texts, QStringList{expected});
        QVERIFY(window->isWindowChanged());
        QVERIFY(!window->getHasFilePath());
        QCOMPARE(folderEntries(dir), QStringList());
    }

    // A save killed on a system without unnamed files leaves its file under
    // the document's temporary name; the next save or open removes it.
    void whatAKilledSaveLeftGoes_data()
    {
        QTest::addColumn<bool>("byOpen");
        QTest::newRow("next open") << true;
        QTest::newRow("next save") << false;
    }

    void whatAKilledSaveLeftGoes()
    {
        QFETCH(bool, byOpen);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kept.qda"));
        Boxes boxes;
        DataWindow *window = filledDataWindow();
        saveThroughTheMenu(window, path);
        const QString left = AtomicSave::temporaryPath(path);
        QCOMPARE(QFileInfo(left).absolutePath(), QFileInfo(path).absolutePath());
        {
            QFile partial(left);
            QVERIFY(partial.open(QIODevice::WriteOnly));
            partial.write("half a document");
        }
        QCOMPARE(folderEntries(dir).size(), 2);
        if (byOpen) {
            window->closeWindow(MP::DiscardChanges);
            QVERIFY(!OpenAFile(path, false, false, false));
        } else {
            window->buildCellDataChange(0, 0, 9, true);
            chooseSave(window);
            QVERIFY(!window->isWindowChanged());
        }
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(folderEntries(dir), QStringList{QStringLiteral("kept.qda")});
    }
};

MP_TEST_MAIN(tst_SaveCommands)
#include "tst_savecommands.moc"
