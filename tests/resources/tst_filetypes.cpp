/*
 * Checks the application's mapping between file type ids and extensions in both directions, then
 * the path functions built on it. The data functions supply rows of ids and text, and each test
 * casts the id back to the enum. Extensions are matched exactly, in lower case and without the
 * dot.
 */
#include "support/MPTestMain.h"

class tst_FileTypes : public QObject
{
    Q_OBJECT

private slots:
    void extensionsBothWays_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("extension");
        // The position in this array is the expected id, so the order matters: "qda" is 3 and
        // "qprf" is 31. Spellings such as "jpg" and "jpeg" have ids of their own, which lets each
        // one map back to itself.
        const char *const expected[] = {"txt", "csv", "dat", "qda", "qpc", "eqn", "qpl", "qsc", "qst", "qct", "xls",
                                        "xl3", "xl4", "xl5", "xl8", "xlsx", "pict", "pct", "eps", "epsf", "bmp",
                                        "gif", "jpg", "jpeg", "tif", "tiff", "png", "wmf", "emf", "svg", "pdf",
                                        "qprf"};
        for (int id = 0; id < 32; ++id)
            QTest::newRow(expected[id]) << id << QString::fromLatin1(expected[id]);
    }

    void extensionsBothWays()
    {
        QFETCH(int, id);
        QFETCH(QString, extension);
        MPApplication *app = MPApplication::instance();
        QCOMPARE(app->getFileExtension(static_cast<FileTypes::FileTypeId>(id)), extension);
        QCOMPARE(int(app->mapFileExtension(extension)), id);
        QVERIFY(app->recognizeFileExtension(extension));
    }

    void unknownExtensions_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("empty suffix") << QString();
        QTest::newRow("upper case is not folded") << "QDA";
        QTest::newRow("with the dot") << ".qda";
        QTest::newRow("foreign") << "docx";
    }

    void unknownExtensions()
    {
        QFETCH(QString, extension);
        MPApplication *app = MPApplication::instance();
        QCOMPARE(app->mapFileExtension(extension), FileTypes::NoFileType);
        // For an unknown extension the second argument comes back as the fallback.
        QCOMPARE(app->checkFileExtension(extension, FileTypes::Text), FileTypes::Text);
        QVERIFY(!app->recognizeFileExtension(extension));
    }

    void checkFileTypeFindsKnownExtension()
    {
        // The fallback differs from the expected type, so returning it would fail here.
        QCOMPARE(MPApplication::instance()->checkFileExtension(QStringLiteral("xlsx"), FileTypes::Text),
                 FileTypes::ExcelXlsx);
    }

    void idWithoutExtension()
    {
        MPApplication *app = MPApplication::instance();
        QVERIFY(app->getFileExtension(FileTypes::NoFileType).isEmpty());
        // The dot is added even when the type has no extension.
        QCOMPARE(app->addFileExtension(QStringLiteral("Name"), FileTypes::NoFileType), QStringLiteral("Name."));
    }

    void addAndReplaceExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("replaced");
        // Only the part after the last dot is replaced, so ".b" survives. A path without an
        // extension gets one appended, and "QPC" becomes the table's lower-case "qpc".
        QTest::newRow("last dot only") << "/tmp/a.b.txt" << 3 << "/tmp/a.b.qda";
        QTest::newRow("no extension") << "/tmp/data" << 31 << "/tmp/data.qprf";
        QTest::newRow("relative") << "dir/plot.QPC" << 4 << "dir/plot.qpc";
    }

    void addAndReplaceExtension()
    {
        QFETCH(QString, path);
        QFETCH(int, id);
        QFETCH(QString, replaced);
        MPApplication *app = MPApplication::instance();
        QCOMPARE(app->replaceFileExtension(path, static_cast<FileTypes::FileTypeId>(id)), replaced);
        QCOMPARE(app->addFileExtension(QStringLiteral("MP Prefs"), FileTypes::PreferencesFile),
                 QStringLiteral("MP Prefs.qprf"));
    }
};

MP_TEST_MAIN(tst_FileTypes)
#include "tst_filetypes.moc"
