/*
 * Checks the starting values of the program's settings and the functions that fill, convert, read
 * and write them, from number formats and fonts to image export, folders and plot layout. Most
 * tests call one getter or setter and compare the fields with literals. The number settings and
 * the default colour table are shared by the whole process, so the tests that change them keep a
 * copy and put it back before they end. The folder tests work on local copies and temporary
 * directories instead. One test depends on the environment: the decimal comma flags are compared
 * with a variable that the test runner has to set.
 */
#include "shell/DefaultWindowPositions.h"
#include "plot/windows/PlotLayoutDefaults.h"
#include "core/Accessors.h"
#include "core/DefaultColors.h"
#include "plot/settings/Attributes.h"
#include "support/MPTestMain.h"

#include <QDataStream>
#include <QTemporaryDir>

// Qt Test calls the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name without that ending, which then runs once per row
// and reads its columns with QFETCH. The column names and types in both slots must therefore
// agree.
class tst_DefaultSettings : public QObject
{
    Q_OBJECT

private slots:
    void numberSettingsDefaults()
    {
        const NumberSettings &s = GetConstNumberSettings();
        // An unset variable reads as empty and so as "no comma". On a system with a decimal comma
        // that would be the wrong expectation, which is why the test is skipped below rather than
        // run with a guess.
        const bool expectComma = qgetenv("MP_EXPECT_DECIMAL_COMMA") == "1";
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
        // This character lies outside Latin-1, so it is given by its code point while the others
        // can use QLatin1Char.
        QCOMPARE(s.missingValueChar, QChar(0x2022));
        QCOMPARE(s.amText, QStringLiteral("AM"));
        QCOMPARE(s.pmText, QStringLiteral("PM"));
        // The array mixes month names with words for units of time, and a word can occur more than
        // once: "day" is at 12 and again at 20. Readers depend on the index, so the samples pin
        // positions at both ends of the months and further along.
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
        // This is the writable object that the other tests read through GetConstNumberSettings.
        // The copy below is put back in the last step, or the changed flag would carry over into
        // them.
        NumberSettings &s = GetNumberSettings();
        const NumberSettings saved = s;
        // Starting from the system's own flag makes the first call below a real change on any
        // locale.
        s.decimalComma = s.systemDecimalComma;
        // Choosing the opposite of the system changes the flag once.
        const unsigned short opposite = s.systemDecimalComma ? 1 : 2;
        // The return value tells whether the flag changed. With a system period, opposite is 2 and
        // the flag goes from false to true; with a system comma, opposite is 1 and it goes from
        // true to false. The same choice a second time finds nothing to change and returns false.
        QVERIFY(UpdateDecimalSeparator(opposite));
        QCOMPARE(s.decimalComma, !s.systemDecimalComma);
        QVERIFY(!UpdateDecimalSeparator(opposite));
        // Choice 0 follows the system, so it undoes the opposite choice and then has no more to
        // do.
        QVERIFY(UpdateDecimalSeparator(0));
        QCOMPARE(s.decimalComma, s.systemDecimalComma);
        QVERIFY(!UpdateDecimalSeparator(0));
        // Setting the flag to a period first makes the result the same on either kind of system:
        // an unknown choice gives a period too, so nothing changes.
        s.decimalComma = false;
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
        // An order that is not known gets the same format as order 0.
        QTest::newRow("unknown") << 7 << 1;
    }

    void defaultDateFormat()
    {
        QFETCH(int, order);
        QFETCH(int, format);
        // The function takes a short and the table holds ints. Both are cast because QCOMPARE
        // needs the same type on its two sides.
        QCOMPARE(int(GetDefaultDateFormat(short(order))), format);
    }

    void checkDefaultDateFormat_data()
    {
        QTest::addColumn<int>("columnType");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<int>("expected");
        // The expected 12 is the format set before the call, so it means "kept". The expected 8 is
        // the default for date order 2, so it means "reset".
        QTest::newRow("date column keeps the user's format") << 2 << false << 12;
        QTest::newRow("date column of durations is reset") << 2 << true << 8;
        QTest::newRow("double column is reset") << 3 << false << 8;
    }

    void checkDefaultDateFormat()
    {
        QFETCH(int, columnType);
        QFETCH(bool, relative);
        QFETCH(int, expected);
        DataWindowSettings s;
        s.columnType = columnType;
        // Order 2 has the default format 8, as defaultDateFormat shows. The format set next must
        // differ from it, or a reset could not be told from a kept value.
        s.dateOrder = 2;
        s.numberFormat.setDateFormat(12);
        if (relative)
            s.numberFormat.setFlagBit(NumberFormat::RelativeTime);
        // The settings are changed in place. Whether the format survives depends on the column
        // type together with the RelativeTime flag: a date column keeps it only while that flag is
        // off.
        CheckDefaultDateFormat(s);
        QCOMPARE(int(s.numberFormat.getDateFormat()), expected);
    }

    void dataWindowDefaults()
    {
        const DataWindowSettings &s = GetConstDataWindowDefaults();
        // Type 3 is the double column of checkDefaultDateFormat, so a new data window starts with
        // numbers rather than dates.
        QCOMPARE(s.columnType, 3);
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
        // On the font weight scale from 0 to 99, 75 is QFont::Bold.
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

    void validateSystemFontOfDotsOnlyKeepsFamily()
    {
        QFont font;
        font.setFamily(QStringLiteral("..."));
        // Dropping the leading dots, as in the rows above, would leave an empty family here. The
        // name is then kept as it was, and the result is compared with the font's own family
        // rather than with the literal.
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
        // The family depends on the fonts of the machine, so the test asks only that there is one.
        QVERIFY(!m.editorFontFamily.isEmpty());
        const DataStreams &d = m.streams;
        QCOMPARE(d.maxStreamVersion, 19);
        // The version in use is one below the highest one, so the two fields cannot stand in for
        // each other.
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
        // This copy serves twice: as the value that refused tables must leave untouched, and as
        // the table to put back at the end.
        const QVector<QColor> table = app->getDefaultColors();
        QCOMPARE(table.size(), 72);
        QCOMPARE(table.at(0), QColor(Qt::white));
        QCOMPARE(table.at(7), QColor(Qt::black));
        // The entries have 16 bits per channel. Comparing rgba64 catches a table that was cut down
        // to 8 bits, where 0xCD96 would come back as 0xCDCD.
        QCOMPARE(table.at(9).rgba64(), QRgba64::fromRgba64(0xCD96, 0xEF27, 0xECDE, 0xFFFF));
        QCOMPARE(table.at(70).rgba64(), QRgba64::fromRgba64(0x2D00, 0x2D00, 0x2D00, 0xFFFF));
        // An index out of range is moved to the nearest end: -5 reads entry 0 and 200 reads entry
        // 71, the last of 72.
        QCOMPARE(app->getADefaultColor(-5), table.at(0));
        QCOMPARE(app->getADefaultColor(200), table.at(71));

        // One entry too few and, after the resize, one too many are both refused without a
        // message, and the old table stays whole. A table of exactly 72 is accepted.
        QVector<QColor> other(71, Qt::red);
        app->setDefaultColors(other);
        QCOMPARE(app->getDefaultColors(), table);
        other.resize(73);
        app->setDefaultColors(other);
        QCOMPARE(app->getDefaultColors(), table);
        // The first 71 entries are still red, but the last one was added by the resize and is a
        // default QColor. The check therefore reads entry 5 and not the last.
        other.resize(72);
        app->setDefaultColors(other);
        QCOMPARE(app->getADefaultColor(5), QColor(Qt::red));
        // The application object outlives this test, so the red table must not stay in it.
        app->setDefaultColors(table);
    }

    void imageSettingsVersionOneRoundsSizes()
    {
        ImageSettings s;
        SetDefaultImageExportSettings(s, 3);
        QCOMPARE(s.screenRatio, 3);
        QCOMPARE(s.scalePercent, 100);
        // Version 1 stores whole numbers, so both sides are chosen as halves. Halves go upwards:
        // 400.5 becomes 401 and -0.5 becomes 0, not -1.
        s.axisSize = QSizeF(400.5, -0.5);
        s.jpegQuality = 2;
        QByteArray bytes;
        {
            // The inner block ends the stream before the bytes are looked at.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            WriteImageExportSettings(out, s, 1);
        }
        // version, two bools, two QSize of two int32, int32, three bools, four int32
        QCOMPARE(bytes.size(), 2 + 2 + 16 + 4 + 3 + 16);
        // QDataStream writes big-endian. The first two bytes are the version 1, the next two are
        // the bools, and 0x00000191 is 401, the rounded width that opens the first size.
        QCOMPARE(bytes.left(8), QByteArray::fromHex("0001" "01" "00" "00000191"));
        QDataStream in(bytes);
        const ImageSettings back = ReadImageExportSettings(in, 1);
        QCOMPARE(back.axisSize, QSizeF(401, 0));
        QCOMPARE(back.jpegQuality, 2);
        QCOMPARE(in.status(), QDataStream::Ok);
        // Together with the status this shows that the reader takes exactly the 43 bytes the
        // writer made: one field too many would read past the end, one too few would leave bytes
        // behind.
        QVERIFY(in.atEnd());
    }

    void imageSettingsVersionTwoKeepsSizes()
    {
        ImageSettings s;
        // The same halves as in the version 1 test. Version 2 stores the sizes as floating point,
        // so they come back unrounded.
        s.axisSize = QSizeF(400.5, -0.5);
        s.frameSize = QSizeF(12.25, 3);
        // True is the opposite of what SetDefaultImageExportSettings gives, so a reader that
        // skipped the field would be noticed.
        s.isTransparent = true;
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            WriteImageExportSettings(out, s, 2);
        }
        QDataStream in(bytes);
        const ImageSettings back = ReadImageExportSettings(in, 2);
        QCOMPARE(back.axisSize, s.axisSize);
        QCOMPARE(back.frameSize, s.frameSize);
        QVERIFY(back.isTransparent);
    }

    void imageSettingsUnknownVersion()
    {
        QByteArray empty;
        {
            QDataStream out(&empty, QIODevice::WriteOnly);
            // For a version it does not know the writer adds nothing, not even the version number,
            // so a caller gets an empty record instead of a broken one.
            WriteImageExportSettings(out, ImageSettings(), 3);
        }
        QVERIFY(empty.isEmpty());

        // A stored version 3 is consumed and the rest left unread, with defaults.
        const QByteArray bytes = QByteArray::fromHex("0003" "00" "00");
        QDataStream in(bytes);
        const ImageSettings back = ReadImageExportSettings(in, 2);
        QCOMPARE(back.screenRatio, 3);
        QVERIFY(back.sameAsPlotWindow);
        // Two bytes are the version number alone. A caller that reads on after this must expect
        // the rest of the record to be still in the stream.
        QCOMPARE(in.device()->pos(), qint64(2));
    }

    void fileSettingsFolders()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A copy, so the folders set below do not reach the shared settings that later tests
        // compare with the defaults.
        FileSettings s = GetConstFileSettings();
        s.defaultFolder = dir.path();
        const QString missing = dir.filePath(QStringLiteral("missing"));
        // A folder that does not exist is replaced by defaultFolder. The second call starts with
        // that fallback already in place and must end there again.
        s.setOpenFileDefaultLocation(missing);
        QCOMPARE(s.openFolder, s.defaultFolder);
        s.setOpenFileDefaultLocation(missing);
        QCOMPARE(s.openFolder, s.defaultFolder);

        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        s.scriptRefFolder = dir.path();
        // The relative name is found under dir, where both scriptRefFolder and defaultFolder
        // point, and is stored as an absolute path. The return value is true for failure, so
        // success reads as a negated check.
        QVERIFY(!s.setScriptRefDirDefaultLocation(QStringLiteral("sub")));
        QCOMPARE(s.scriptRefFolder, QDir(dir.filePath(QStringLiteral("sub"))).absolutePath());
        const QString before = s.scriptRefFolder;
        // On failure the folder set before is kept; there is no fallback to defaultFolder as there
        // is for the open folder.
        QVERIFY(s.setScriptRefDirDefaultLocation(QStringLiteral("nothere")));
        QCOMPARE(s.scriptRefFolder, before);

        QString full;
        // The file new.qda does not exist. With the last argument true the call returns true for
        // that; with false the same path returns false, as a file about to be created needs. An
        // empty path also returns false in that mode.
        QVERIFY(s.ConvertFullPath(dir.filePath(QStringLiteral("new.qda")), full, true));
        QVERIFY(!s.ConvertFullPath(dir.filePath(QStringLiteral("new.qda")), full, false));
        QVERIFY(!s.ConvertFullPath(QString(), full, false));

        s.userDefaultFolder = dir.path();
        // An empty name takes back the user's own folder. Opening and saving return to
        // defaultFolder, but the script folder goes to the home directory, so the three do not end
        // up in the same place.
        s.setUserDefaultFileLocation(QString());
        QCOMPARE(s.openFolder, s.defaultFolder);
        QCOMPARE(s.saveFolder, s.defaultFolder);
        QCOMPARE(s.scriptRefFolder, QDir::homePath());

        s.preferenceFolder = dir.filePath(QStringLiteral("prefs/inner"));
        // The order matters here: asking for a path inside the preference folder creates the
        // folder, with its missing parent "prefs", so its absence has to be checked first.
        QVERIFY(!s.doesPreferenceDirExist());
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
        // The front part of the path differs from user to user, so just the end is compared here.
        QVERIFY(s.preferenceFolder.endsWith(QStringLiteral("/Marigoldplot Preferences")));
        QCOMPARE(s.macroFolder, s.preferenceFolder);
        QCOMPARE(int(s.dataExitOption), 1);
        QCOMPARE(s.openFolder, s.defaultFolder);
    }

    // The file dialogs start in the Documents folder where there is one,
    // else at home.
    void defaultFolderIsOneThatExists_data()
    {
        QTest::addColumn<bool>("documentsExists");
        QTest::newRow("with a Documents folder") << true;
        QTest::newRow("without one") << false;
    }
    void defaultFolderIsOneThatExists()
    {
        QFETCH(bool, documentsExists);
        // A temporary home lets the test decide whether a Documents folder exists, whatever the
        // real home holds.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        if (documentsExists)
            QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // QStandardPaths and QDir::homePath look at HOME at the time of the call, so the change
        // must come before SetDefaultFileSettings.
        qputenv("HOME", home.path().toLocal8Bit());
        // Where the names of the user's standard folders would be kept: none.
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
        FileSettings s;
        SetDefaultFileSettings(s);
        // The environment is put back before the first comparison. A failing QCOMPARE returns from
        // the function at once and would otherwise leave the temporary home in place for the tests
        // that follow.
        qputenv("HOME", oldHome);
        // qgetenv gives an empty value for a variable that was not set, so such a variable is
        // removed again instead of being set to an empty string.
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        const QString expected = documentsExists ? home.filePath(QStringLiteral("Documents")) : home.path();
        QCOMPARE(s.defaultFolder, expected);
        QCOMPARE(s.openFolder, expected);
        QCOMPARE(s.saveFolder, expected);
        // The chosen folder must be a real directory, not just the expected string.
        QVERIFY(QFileInfo(s.openFolder).isDir());
    }

    void fileSettingsFoldersFollowTheSystem()
    {
        const FileSettings &s = GetConstFileSettings();
        // The preferences live in the generic configuration folder, as on macOS.
        QCOMPARE(s.preferenceFolder, QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation).first() +
                                         QStringLiteral("/Marigoldplot Preferences"));
        QCOMPARE(s.preferenceFolderName, QStringLiteral("Marigoldplot Preferences"));
        QCOMPARE(s.preferencesFolder, s.preferenceFolder);
        QCOMPARE(s.styleFolder, s.preferenceFolder);
        // The help and manual ship in the program's own data folder.
        const QString data = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/marigoldplot"))
                                 .absolutePath();
        // absolutePath resolves the ".." in data: a program in /opt/mp/bin has its data in
        // /opt/mp/share/marigoldplot.
        QCOMPARE(s.helpFolder, data + QStringLiteral("/help"));
        QCOMPARE(s.tutorialPage, data + QStringLiteral("/help/tutorials/guidedtr/guided_tour_overview.htm"));
        QCOMPARE(s.manualPath, data + QStringLiteral("/Manuals/Marigoldplot Manual.pdf"));
        QCOMPARE(s.applicationFolder, QCoreApplication::applicationDirPath());
        QCOMPARE(s.plotScriptFolder, s.saveFolder);
        QCOMPARE(s.scriptRefFolder, s.defaultFolder);
        QVERIFY(s.userDefaultFolder.isEmpty());
        QVERIFY(s.macroFileHasLocation);
        QVERIFY(!s.macroFileModified);
    }

    void windowPositionDefaults()
    {
        DefaultWindowPositions p;
        // These three start with values that differ from the defaults, so the checks show that
        // SetDefaultWindowPositions writes the fields and does not merely find them right.
        p.formulaEntryVisible = false;
        p.historyVisible = true;
        p.layoutPosition = QPoint(3, 4);
        SetDefaultWindowPositions(p);
        QVERIFY(p.formulaEntryVisible);
        QVERIFY(p.macroCalculatorVisible);
        QVERIFY(!p.clipboardVisible);
        QVERIFY(!p.historyVisible);
        QVERIFY(!p.plotScriptVisible);
        QVERIFY(!p.layoutVisible);
        // All eight positions, the two reserved ones included, must hold (-1, -1), and (3, 4) must
        // be gone from layoutPosition.
        for (const QPoint &point : {p.reservedPosition1, p.reservedPosition2, p.formulaEntryPosition,
                                    p.macroCalculatorPosition, p.clipboardPosition, p.historyPosition,
                                    p.plotScriptPosition, p.layoutPosition})
            QCOMPARE(point, QPoint(-1, -1));
    }

    void layoutBackground()
    {
        Attributes a;
        // A new Attributes starts with foreColor 7. The layout background changes that to 1 and
        // leaves penPattern at 1, so the state before the call is checked as well.
        QCOMPARE(a.penPattern, short(1));
        QCOMPARE(a.foreColor, short(7));
        SetDefaultLayoutBackground(a);
        QCOMPARE(a.fillPattern, short(0));
        QCOMPARE(a.penPattern, short(1));
        QCOMPARE(a.foreColor, short(1));
        QCOMPARE(a.backColor, short(0));
        QCOMPARE(a.lineThickness, short(0));
        QCOMPARE(a.lineStyle, short(8));
    }

    void plotDefaultsFromTheScreen_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        // The columns w and h are the plot size expected for a screen of width by height. The plot
        // types in the test derive their rectangles from these two numbers.
        QTest::newRow("1024 x 768") << 1024 << 768 << 540.0 << 540.0;
        QTest::newRow("500 x 250") << 500 << 250 << 398.0 << 281.0;
        QTest::newRow("700 x 400") << 700 << 400 << 500.0 << 400.0;
    }

    void plotDefaultsFromTheScreen()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, w);
        QFETCH(double, h);
        // The first argument counts plot types from 0. Type 0 uses the whole w by h for both port
        // and plot, and the window frame is 15 larger in both directions: 555 by 555 for the first
        // row.
        const PlotDefaults line = getPlotDefaults(0, width, height);
        QCOMPARE(line.portRect, QRectF(0, 0, w, h));
        QCOMPARE(line.plotRect, line.portRect);
        QCOMPARE(line.windowFrame, QRectF(0, 0, w + 15, h + 15));
        QCOMPARE(line.refs.legendPos, QPointF(1200, 150));
        QCOMPARE(line.refs.y2LegendPos, QPointF(5000, 150));
        QCOMPARE(line.refs.y2LegendWidth, 360.0);
        const PlotDefaults pie = getPlotDefaults(5, width, height);
        // A pie gives up 100 in height, and its plot another 100 in width. For 1024 x 768 the port
        // is 540 by 440 and the plot 440 by 440.
        QCOMPARE(pie.portRect, QRectF(0, 0, w, h - 100));
        QCOMPARE(pie.plotRect, QRectF(0, 0, w - 100, h - 100));
        QCOMPARE(pie.refs.legendPos, QPointF(5400, 600));
        QCOMPARE(pie.refs.y2LegendWidth, 0.0);
        const PlotDefaults polar = getPlotDefaults(7, width, height);
        // A polar plot takes its width from h, not from w. The 500 x 250 row shows the difference:
        // w is 398 and h is 281, so the port is 281 by 231 and the plot starts at x 50 and is 206
        // wide.
        QCOMPARE(polar.portRect, QRectF(0, 0, h, h - 50));
        QCOMPARE(polar.plotRect, QRectF(50, 0, h - 75, h - 50));
        QCOMPARE(polar.refs.legendPos, QPointF(800, 150));
        const PlotDefaults bubble = getPlotDefaults(28, width, height);
        // A bubble plot loses width but no height: 298 by 281 for the same row.
        QCOMPARE(bubble.plotRect, QRectF(0, 0, w - 100, h));
        QCOMPARE(bubble.refs.y2LegendPos, QPointF(7000, 1200));
        QCOMPARE(bubble.refs.y2LegendWidth, 800.0);
    }

    void plotDefaultsByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QPointF>("title");
        QTest::addColumn<QPointF>("leftTitle");
        QTest::addColumn<int>("frameStyle");
        QTest::newRow("line") << 1 << QPointF(3200, 1000) << QPointF(400, 3200) << 0;
        QTest::newRow("text") << 16 << QPointF(3000, 1000) << QPointF(400, 3200) << 0;
        // The rows with a doubled axis have the title at y 600 instead of 1000. The text row moves
        // it in x, and the bubble row moves the left title instead.
        QTest::newRow("double X") << 18 << QPointF(3200, 600) << QPointF(400, 3200) << 0;
        QTest::newRow("double XY") << 19 << QPointF(3200, 600) << QPointF(400, 3200) << 0;
        QTest::newRow("step") << 20 << QPointF(3200, 1000) << QPointF(400, 3200) << 0;
        QTest::newRow("double Y bar") << 23 << QPointF(3200, 600) << QPointF(400, 3200) << 0;
        QTest::newRow("bubble") << 29 << QPointF(3200, 1000) << QPointF(600, 3200) << 8;
    }

    void plotDefaultsByType()
    {
        QFETCH(int, type);
        QFETCH(QPointF, title);
        QFETCH(QPointF, leftTitle);
        QFETCH(int, frameStyle);
        // The table numbers the types from 1 and getPlotDefaults from 0, so row 29 asks for index
        // 28, the bubble plot of the test above.
        const PlotDefaults d = getPlotDefaults(type - 1, 1024, 768);
        QCOMPARE(d.refs.titlePos, title);
        QCOMPARE(d.refs.leftTitlePos, leftTitle);
        QCOMPARE(d.refs.bottomTitlePos, QPointF(3200, 5850));
        QCOMPARE(d.refs.topTitlePos, QPointF(3200, 800));
        QCOMPARE(d.refs.rightTitlePos, QPointF(5650, 3200));
        QCOMPARE(d.refs.legendWidth, 360.0);
        QCOMPARE(d.frameAttributes.fillPattern, short(8));
        QCOMPARE(d.frameAttributes.penPattern, short(1));
        QCOMPARE(d.frameAttributes.foreColor, short(7));
        QCOMPARE(d.frameAttributes.lineThickness, short(2));
        QCOMPARE(int(d.frameAttributes.lineStyle), frameStyle);
        QVERIFY(!d.displayTitle && !d.displayLegend && !d.addValues);
    }

    void plotLayoutTable()
    {
        // The table starts with the wrong size on purpose: SetDefaultPlotLayoutValues brings it to
        // 29 entries, one per index of getPlotDefaults. Entries 5 and 28 must match the pie and
        // bubble values.
        QVector<PlotDefaults> table(3);
        SetDefaultPlotLayoutValues(table);
        QCOMPARE(table.size(), 29);
        QCOMPARE(table.at(5).refs.legendPos, QPointF(5400, 600));
        QCOMPARE(table.at(28).refs.y2LegendWidth, 800.0);

        // Resetting differs from setting in that it keeps the number of entries. An empty table
        // stays empty and one of two stays at two.
        QVector<PlotDefaults> empty;
        ResetDefaultPlotLayoutValues(empty);
        QVERIFY(empty.isEmpty());
        QVector<PlotDefaults> short2(2);
        // Changed first, so the reset has something to undo.
        short2[1].displayLegend = true;
        ResetDefaultPlotLayoutValues(short2);
        QCOMPARE(short2.size(), 2);
        QVERIFY(!short2.at(1).displayLegend);
        QCOMPARE(short2.at(1).refs.legendPos, QPointF(1200, 150));
    }

    void imageSettingsDefaults()
    {
        ImageSettings s;
        // These three fields are moved away from their defaults, so the function has to overwrite
        // them.
        s.sameAsPlotWindow = false;
        s.compression = 0;
        s.scalePercent = 300;
        SetDefaultImageExportSettings(s, 3);
        QVERIFY(s.sameAsPlotWindow);
        QVERIFY(!s.useFrameSize);
        QCOMPARE(s.axisSize, QSizeF(400, 0));
        QCOMPARE(s.frameSize, QSizeF(500, 0));
        QCOMPARE(s.scalePercent, 100);
        QVERIFY(!s.minimizeWhiteSpace);
        QVERIFY(s.imageHasColor);
        QVERIFY(!s.isTransparent);
        QCOMPARE(s.screenRatio, 3);
        QCOMPARE(s.dpiIndex, 0);
        QCOMPARE(s.jpegQuality, 0);
        QCOMPARE(s.compression, 1);
    }
};

// The class with Q_OBJECT is declared in a source file, so the code moc generates for it has to be
// included after it. Without that the program would not link.
MP_TEST_MAIN(tst_DefaultSettings)
#include "tst_defaultsettings.moc"
