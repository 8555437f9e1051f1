/*
 * Pins the application's default settings and tests the functions that convert, store or change
 * them: decimal separator, date formats, fonts, colours, image export streams and folders.
 * Defaults are read from the shared application object. Tests that change shared settings save
 * them first and put them back at the end, while the others work on local objects, so the checks
 * of defaults do not depend on the order of the tests.
 */
#include "app/DefaultColors.h"
#include "core/Accessors.h"
#include "support/MPTestMain.h"

#include <QDataStream>
#include <QTemporaryDir>

class tst_DefaultSettings : public QObject
{
    Q_OBJECT

private slots:
    void numberSettingsDefaults()
    {
        const NumberSettings &s = GetConstNumberSettings();
        const bool expectComma = qgetenv("MP_EXPECT_DECIMAL_COMMA") == "1";
        // The expected flag depends on the locale the test is started under. With the variable
        // unset there is nothing to compare with, so the test is skipped; a value other than 1
        // expects a period.
        if (!qEnvironmentVariableIsSet("MP_EXPECT_DECIMAL_COMMA"))
            QSKIP("run through CTest, which sets the locale");
        QCOMPARE(s.systemDecimalComma, expectComma);
        QCOMPARE(s.decimalComma, expectComma);
        // The characters are always the C locale's; only the flags follow the system.
        QCOMPARE(s.decimalPoint, QLatin1Char('.'));
        QCOMPARE(s.groupSeparator, QLatin1Char(','));
        QCOMPARE(s.plusSign, QLatin1Char('+'));
        QCOMPARE(s.minusSign, QLatin1Char('-'));
        QCOMPARE(s.exponentChar, QLatin1Char('e'));
        QCOMPARE(s.upperExponentChar, QLatin1Char('E'));
        QCOMPARE(s.zeroDigit, QLatin1Char('0'));
        QCOMPARE(s.oneDigit, QLatin1Char('1'));
        QCOMPARE(s.nineDigit, QLatin1Char('9'));
        QCOMPARE(s.currencySymbol, QLatin1Char('$'));
        QCOMPARE(s.timeSeparator, QLatin1Char(':'));
        QCOMPARE(s.dateSeparator, QLatin1Char('/'));
        // This character lies outside Latin-1, so it needs a QChar where the others use
        // QLatin1Char.
        QCOMPARE(s.missingValueChar, QChar(0x2022));
        QCOMPARE(s.amText, QStringLiteral("AM"));
        QCOMPARE(s.pmText, QStringLiteral("PM"));
        // One array holds month names and unit words, addressed by position. "day" stands at both
        // 12 and 20, so a word alone does not identify its place.
        QCOMPARE(s.dateWords[0], QStringLiteral("Jan"));
        QCOMPARE(s.dateWords[11], QStringLiteral("Dec"));
        QCOMPARE(s.dateWords[12], QStringLiteral("day"));
        QCOMPARE(s.dateWords[14], QStringLiteral("second"));
        QCOMPARE(s.dateWords[20], QStringLiteral("day"));
        QCOMPARE(s.dateWords[29], QStringLiteral("min"));
        QCOMPARE(s.localLineEnd, QStringLiteral("\n"));
        QVERIFY(s.promoteTwoDigitDates);
        QVERIFY(s.localeAwareSorting);
    }

    void updateDecimalSeparator()
    {
        NumberSettings &s = GetNumberSettings();
        const NumberSettings saved = s;
        // Starts from the system's separator, so that choosing the opposite is a real change
        // whatever the locale.
        s.decimalComma = s.systemDecimalComma;
        // Choosing the opposite of the system changes the flag once.
        const unsigned short opposite = s.systemDecimalComma ? 1 : 2;
        // The result tells whether the flag changed, not whether the choice was valid. On a system
        // with a decimal comma the opposite is 1, a period; otherwise it is 2, a comma. Repeating
        // a choice returns false, and 0 goes back to the system's separator.
        QVERIFY(UpdateDecimalSeparator(opposite));
        QCOMPARE(s.decimalComma, !s.systemDecimalComma);
        QVERIFY(!UpdateDecimalSeparator(opposite));
        QVERIFY(UpdateDecimalSeparator(0));
        QCOMPARE(s.decimalComma, s.systemDecimalComma);
        QVERIFY(!UpdateDecimalSeparator(0));
        s.decimalComma = false;
        // The flag is already false, so falling back to a period changes nothing and the result is
        // false.
        QVERIFY(!UpdateDecimalSeparator(7)); // any other choice means a period
        s = saved;
    }

    void defaultDateFormat_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("format");
        QTest::newRow("m/d/y") << 0 << 1;
        QTest::newRow("d-m-y") << 1 << 3;
        QTest::newRow("y/m/d") << 2 << 8;
        // An order outside the known ones gives the same format as order 0.
        QTest::newRow("unknown") << 7 << 1;
    }

    void defaultDateFormat()
    {
        QFETCH(int, order);
        QFETCH(int, format);
        QCOMPARE(int(GetDefaultDateFormat(short(order))), format);
    }

    void checkDefaultDateFormat_data()
    {
        QTest::addColumn<int>("columnType");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<int>("expected");
        QTest::newRow("date column keeps the user's format") << 2 << false << 12;
        QTest::newRow("date column of durations is reset") << 2 << true << 8;
        QTest::newRow("double column is reset") << 3 << false << 8;
    }

    // The format starts at 12, which differs from 8, the default for date order 2, so a reset
    // shows. A plain date column keeps 12; durations, or column type 3, end at 8.
    void checkDefaultDateFormat()
    {
        QFETCH(int, columnType);
        QFETCH(bool, relative);
        QFETCH(int, expected);
        DataWindowSettings s;
        s.columnType = columnType;
        s.dateOrder = 2;
        s.numberFormat.setDateFormat(12);
        if (relative)
            s.numberFormat.setFlagBit(NumberFormat::RelativeTime);
        CheckDefaultDateFormat(s);
        QCOMPARE(int(s.numberFormat.getDateFormat()), expected);
    }

    void dataWindowDefaults()
    {
        const DataWindowSettings &s = GetConstDataWindowDefaults();
        QCOMPARE(s.columnType, 3);
        // QCOMPARE needs both sides to have the same type, hence the casts to int.
        QCOMPARE(int(s.numberFormat.getDecimalFormat()), 2);
        QCOMPARE(int(s.numberFormat.getDateFormat()), 1);
        QCOMPARE(int(s.numberFormat.getDigits()), 5);
        QCOMPARE(int(s.numberFormat.getFlags()), 1);
        QCOMPARE(int(s.columnWidth), 90);
        QCOMPARE(int(s.rowHeight), 20);
        QCOMPARE(int(s.alignment), 1);
        QCOMPARE(s.textColor, QColor(Qt::black));
        QCOMPARE(s.backgroundColor, QColor(Qt::white));
        QCOMPARE(s.dataFont.pointSize(), 12);
        QCOMPARE(s.numberFont.pointSize(), 10);
        QCOMPARE(s.columnTitleFont.weight(), 75);
        QVERIFY(s.showToolBar);
        QVERIFY(!s.showColumnNumbers);
    }

    void validateSystemFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("expected");
        QTest::newRow("leading dot dropped") << ".Helvetica Neue" << "Helvetica Neue";
        QTest::newRow("several dots dropped") << "..Menlo" << "Menlo";
        QTest::newRow("plain name kept") << "Courier" << "Courier";
    }

    void validateSystemFont()
    {
        QFETCH(QString, family);
        QFETCH(QString, expected);
        QFont font;
        font.setFamily(family);
        QCOMPARE(ValidateSystemFont(font).family(), expected);
    }

    // Dropping every dot would leave no name at all, so here the family must come back unchanged.
    void validateSystemFontOfDotsOnlyKeepsFamily()
    {
        QFont font;
        font.setFamily(QStringLiteral("..."));
        QCOMPARE(ValidateSystemFont(font).family(), font.family());
    }

    void miscSettingsAndStreams()
    {
        const MiscSettings &m = MPApplication::instance()->miscSettings();
        QCOMPARE(m.otherTextSize, 36);
        QCOMPARE(m.otherMarkerSize, 5);
        QCOMPARE(m.fixedMarkerCount, 25);
        QVERIFY(m.binaryClipboard);
        QCOMPARE(m.series.finalValue, 10.0);
        QCOMPARE(m.editorFontSize, 12);
        QVERIFY(!m.editorFontFamily.isEmpty());
        const DataStreams &d = m.streams;
        QCOMPARE(d.maxStreamVersion, 19);
        // The default version is one below the highest, so the two values must not be used for one
        // another.
        QCOMPARE(d.streamVersion, 18);
        QCOMPARE(d.signature, 0xAB00EF00u);
        QCOMPARE(d.pictureMime, QStringLiteral("marigoldPlot/qpicture"));
        QCOMPARE(d.dataWindowKind, QStringLiteral("marigoldPlot/data-window-binary"));
        QCOMPARE(d.plotPointMime, QStringLiteral("marigoldPlot/plot-point-identify"));
        QCOMPARE(d.emfMime, QStringLiteral("image/x-emf"));
    }

    void colorTable()
    {
        MPApplication *app = MPApplication::instance();
        // A copy of the table, unaffected by the later setDefaultColors() calls; it serves both
        // for comparing and for restoring.
        const QVector<QColor> table = app->getDefaultColors();
        QCOMPARE(table.size(), 72);
        QCOMPARE(table.at(0), QColor(Qt::white));
        QCOMPARE(table.at(7), QColor(Qt::black));
        // Compared with 16 bits per channel, because an 8-bit comparison would miss a change in
        // the low byte, such as the 96 in CD96.
        QCOMPARE(table.at(9).rgba64(), QRgba64::fromRgba64(0xCD96, 0xEF27, 0xECDE, 0xFFFF));
        QCOMPARE(table.at(70).rgba64(), QRgba64::fromRgba64(0x2D00, 0x2D00, 0x2D00, 0xFFFF));
        // Indexes outside the table are moved to the nearest end: -5 gives entry 0 and 200 gives
        // entry 71.
        QCOMPARE(app->getADefaultColor(-5), table.at(0));
        QCOMPARE(app->getADefaultColor(200), table.at(71));

        // A table is accepted only with exactly 72 colours. With 71 or 73 the call changes
        // nothing, not even the entries that would fit.
        QVector<QColor> other(71, Qt::red);
        app->setDefaultColors(other);
        QCOMPARE(app->getDefaultColors(), table);
        other.resize(73);
        app->setDefaultColors(other);
        QCOMPARE(app->getDefaultColors(), table);
        other.resize(72);
        app->setDefaultColors(other);
        QCOMPARE(app->getADefaultColor(5), QColor(Qt::red));
        // The table belongs to the application object, so the red one must not stay behind for
        // later tests.
        app->setDefaultColors(table);
    }

    void imageSettingsVersionOneRoundsSizes()
    {
        ImageSettings s;
        SetDefaultImageExportSettings(s, 3);
        QCOMPARE(s.screenRatio, 3);
        QCOMPARE(s.scalePercent, 100);
        // Version 1 stores sizes as whole numbers, with halves going up: 400.5 comes back as 401
        // and -0.5 as 0.
        s.axisSize = QSizeF(400.5, -0.5);
        s.jpegQuality = 2;
        QByteArray bytes;
        {
            // The stream has its own block, so it is finished with the bytes before they are
            // examined.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            WriteImageExportSettings(out, s, 1);
        }
        // version, two bools, two QSize of two int32, int32, three bools, four int32
        QCOMPARE(bytes.size(), 2 + 2 + 16 + 4 + 3 + 16);
        // The first eight bytes are the version 1, the two bools and the width of the axis size.
        // QDataStream writes the high byte first, and hexadecimal 191 is 401.
        QCOMPARE(bytes.left(8), QByteArray::fromHex("0001" "01" "00" "00000191"));
        QDataStream in(bytes);
        const ImageSettings back = ReadImageExportSettings(in, 1);
        QCOMPARE(back.axisSize, QSizeF(401, 0));
        QCOMPARE(back.jpegQuality, 2);
        QCOMPARE(in.status(), QDataStream::Ok);
        // Reading must use up exactly what was written; otherwise settings stored after these in
        // the same stream would be read from the wrong place.
        QVERIFY(in.atEnd());
    }

    void imageSettingsVersionTwoKeepsSizes()
    {
        ImageSettings s;
        s.axisSize = QSizeF(400.5, -0.5);
        s.frameSize = QSizeF(12.25, 3);
        s.isTransparent = true;
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            WriteImageExportSettings(out, s, 2);
        }
        QDataStream in(bytes);
        const ImageSettings back = ReadImageExportSettings(in, 2);
        // Version 2 keeps fractions and sign. The sizes used are exact in binary, so no rounding
        // can blur the comparison.
        QCOMPARE(back.axisSize, s.axisSize);
        QCOMPARE(back.frameSize, s.frameSize);
        QVERIFY(back.isTransparent);
    }

    void imageSettingsUnknownVersion()
    {
        QByteArray empty;
        {
            QDataStream out(&empty, QIODevice::WriteOnly);
            // For a version it does not know the writer puts out nothing, not even the version
            // number.
            WriteImageExportSettings(out, ImageSettings(), 3);
        }
        QVERIFY(empty.isEmpty());

        // A stored version 3 is consumed and the rest left unread, with defaults.
        const QByteArray bytes = QByteArray::fromHex("0003" "00" "00");
        QDataStream in(bytes);
        const ImageSettings back = ReadImageExportSettings(in, 2);
        QCOMPARE(back.screenRatio, 3);
        QVERIFY(back.sameAsPlotWindow);
        // Only the two bytes of the version have been read; both bools are still in the stream.
        QCOMPARE(in.device()->pos(), qint64(2));
    }

    void fileSettingsFolders()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A copy, so the folder changes below do not reach the application's settings, which
        // fileSettingsDefaults() reads.
        FileSettings s = GetConstFileSettings();
        s.defaultFolder = dir.path();
        const QString missing = dir.filePath(QStringLiteral("missing"));
        // A folder that does not exist is replaced by defaultFolder. The second call shows that
        // the fallback is stable.
        s.setOpenFileDefaultLocation(missing);
        QCOMPARE(s.openFolder, s.defaultFolder);
        s.setOpenFileDefaultLocation(missing);
        QCOMPARE(s.openFolder, s.defaultFolder);

        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        s.scriptRefFolder = dir.path();
        // The result is true on failure. "sub" is looked up relative to the present
        // scriptRefFolder and stored as an absolute path; a name that is not found returns true
        // and leaves the folder alone.
        QVERIFY(!s.setScriptRefDirDefaultLocation(QStringLiteral("sub")));
        QCOMPARE(s.scriptRefFolder, QDir(dir.filePath(QStringLiteral("sub"))).absolutePath());
        const QString before = s.scriptRefFolder;
        QVERIFY(s.setScriptRefDirDefaultLocation(QStringLiteral("nothere")));
        QCOMPARE(s.scriptRefFolder, before);

        QString full;
        // new.qda does not exist: the last argument decides whether a missing file is acceptable.
        QVERIFY(s.ConvertFullPath(dir.filePath(QStringLiteral("new.qda")), full, true));
        QVERIFY(!s.ConvertFullPath(dir.filePath(QStringLiteral("new.qda")), full, false));
        QVERIFY(!s.ConvertFullPath(QString(), full, false));

        s.userDefaultFolder = dir.path();
        // Without a location, the open and save folders go back to defaultFolder, but the script
        // folder goes to the home directory.
        s.setUserDefaultFileLocation(QString());
        QCOMPARE(s.openFolder, s.defaultFolder);
        QCOMPARE(s.saveFolder, s.defaultFolder);
        QCOMPARE(s.scriptRefFolder, QDir::homePath());

        // Neither prefs nor inner exists yet, so both levels have to be created.
        s.preferenceFolder = dir.filePath(QStringLiteral("prefs/inner"));
        QVERIFY(!s.doesPreferenceDirExist());
        // The call returns false here, yet it has created the folder and filled in the full path,
        // so the result does not tell whether the path can be used.
        QVERIFY(!s.ConvertPrefDirPath(QStringLiteral("MP Prefs.qprf"), full));
        QVERIFY(s.doesPreferenceDirExist());
        QCOMPARE(full, dir.filePath(QStringLiteral("prefs/inner/MP Prefs.qprf")));
    }

    void fileSettingsDefaults()
    {
        const FileSettings &s = GetConstFileSettings();
        QCOMPARE(s.pathSeparator, QStringLiteral("/"));
        QCOMPARE(s.macroFileName, QStringLiteral("MP Macros"));
        QCOMPARE(s.styleFileName, QStringLiteral("MP Style"));
        QCOMPARE(s.preferencesFileName, QStringLiteral("MP Prefs"));
        // Only the end of the path is compared, since the part before it depends on the user and
        // the machine.
        QVERIFY(s.preferenceFolder.endsWith(QStringLiteral("/Marigoldplot Preferences")));
        QCOMPARE(s.macroFolder, s.preferenceFolder);
        QCOMPARE(int(s.dataExitOption), 1);
        QCOMPARE(s.openFolder, s.defaultFolder);
    }
};

MP_TEST_MAIN(tst_DefaultSettings)
#include "tst_defaultsettings.moc"
