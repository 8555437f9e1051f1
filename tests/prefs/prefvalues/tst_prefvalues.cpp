/*
 * Checks the PrefValues record in three roles: as a binary record of versions 1 to 3, as a set of
 * built-in defaults and permitted ranges, and as the go-between that takes values from the live
 * settings and applies them again. For the format, recordBytes writes the expected bytes
 * independently of the operator under test, and readRecord reads bytes over a given starting
 * record. For applying, a test calls getCurrentValues, edits a field, calls updateNewValues and
 * looks at the live settings or at the notices sent to an observer. Those tests change state
 * shared by the whole program, so they hold a LiveSettings object that puts it back.
 */
#include "support/MPTestMain.h"
#include "import/TextFormatRecord.h"

#include "core/Accessors.h"
#include "core/MPException.h"
#include "core/TextCodecList.h"
#include "prefs/PrefValues.h"

#include <QBuffer>

namespace {
// Puts the live settings back after each test.
struct LiveSettings {
    // The members copy the live settings when the object is created, so it has to be declared
    // before a test changes anything. The destructor also runs when a failed check returns early.
    DataWindowSettings data = GetDataWindowDefaults();
    NumberSettings numbers = GetNumberSettings();
    FileSettings files = GetFileSettings();
    MiscSettings misc = MPApplication::instance()->miscSettings();
    TextFormatRecord text = MPApplication::instance()->getTextFormatRecord();
    ~LiveSettings()
    {
        GetDataWindowDefaults() = data;
        GetNumberSettings() = numbers;
        GetFileSettings() = files;
        MPApplication::instance()->miscSettings() = misc;
        MPApplication::instance()->getTextFormatRecord() = text;
        // The observers capture local variables of their test by reference, so none may stay
        // installed once that test has ended.
        PrefValues::setNoticeObserver(nullptr);
    }
};

// A column-format palette stand-in that counts its reloads.
class Palette : public WindowBase
{
    Q_OBJECT
public:
    Palette() : WindowBase(nullptr, ColumnFormatType) {}
    // Lets a test tell a palette that was really asked to reload from a notice that was merely
    // sent.
    int reloads = 0;
public slots:
    void doUpdateAllControls() { ++reloads; }
};

// Neither this function nor recordBytes nor readRecord sets a stream version, so all three use the
// same default and their bytes can be compared.
QByteArray bytesOf(const PrefValues &values)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << values;
    return bytes;
}

// A record whose every field differs from the defaults and from its neighbours.
PrefValues unusual()
{
    PrefValues v;
    v.dateOrder = 2;
    v.decimalSeparator = 1;
    v.showDWToolBar = false;
    v.showDWColumnNumbers = true;
    v.promote2DigitDates = false;
    v.autoHideOldPlots = true;
    v.autoDisposePlots = true;
    v.showPlotPaperBoundary = false;
    v.limitPlotSizeToPaperBoundary = true;
    v.defaultOpenAllFiles = true;
    v.localeAwareSorting = false;
    v.showPlotRulers = true;
    v.showPlotGrid = true;
    v.showRowNumbers = false;
    v.editorFontFamily = QStringLiteral("Editor Face");
    v.editorFontSize = 17;
    v.defaultFolder = QStringLiteral("/user/folder");
    v.builtInDefaultFolder = QStringLiteral("/built/in");
    v.readCodec = 3;
    v.saveCodec = 4;
    // Gives 0, 1, 2, 0, 1, 2. The default for each choice is 1, so the entry at index 2 differs
    // from it, and resetsOneGroupOnly relies on that one.
    for (int i = 0; i < 6; ++i)
        v.exitSaveChoices[i] = short(i % 3);
    CFData &cf = v.columnFormat;
    cf.fontFamily = QStringLiteral("Data Face");
    cf.pointSize = 13;
    cf.textColor = QColor(10, 20, 30);
    cf.bold = true;
    cf.underline = false;
    cf.italic = true;
    cf.columnWidth = 123;
    cf.alignLeft = false;
    cf.alignCentre = true;
    cf.alignRight = false;
    cf.backgroundColor = QColor(200, 210, 220);
    cf.numberType = CFData::CFTime;
    cf.numberFormat = CFData::CFEngineering;
    cf.dateFormat = 9;
    cf.timeFormat = 2;
    cf.digits = 7;
    cf.showThousands = true;
    cf.showTrailingZeros = false;
    v.rowHeight = 33;
    v.titleFontFamily = QStringLiteral("Title Face");
    return v;
}

// A record of the given version, written field by field as the format lays them out.
QByteArray recordBytes(const PrefValues &v, int version, quint32 tag = 0xF000004Cu)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << quint32(tag) << qint16(version) << qint16(v.dateOrder) << qint16(v.decimalSeparator)
      << quint8(v.showDWToolBar) << quint8(v.showDWColumnNumbers) << quint8(v.promote2DigitDates)
      << quint8(v.autoHideOldPlots) << quint8(v.autoDisposePlots) << quint8(v.showPlotPaperBoundary)
      << quint8(v.defaultOpenAllFiles) << quint8(v.localeAwareSorting) << quint8(v.showPlotRulers)
      << quint8(v.showPlotGrid);
    if (version >= 2)
        s << v.editorFontFamily << qint32(v.editorFontSize);
    // limitPlotSizeToPaperBoundary is written here and not among the ten flags above, since
    // versions 1 and 2 do not have it.
    if (version >= 3)
        s << quint8(v.limitPlotSizeToPaperBoundary) << quint8(v.showRowNumbers);
    s << v.defaultFolder << v.builtInDefaultFolder << qint32(v.readCodec) << qint32(v.saveCodec);
    for (short c : v.exitSaveChoices)
        s << qint16(c);
    const CFData &cf = v.columnFormat;
    // The column format is a record inside the record, with a tag and a version of its own. That
    // version stays 1 whatever the outer one is.
    s << quint32(0xF000004Du) << qint16(1) << cf.fontFamily << qint32(cf.pointSize) << cf.textColor
      << quint8(cf.bold) << quint8(cf.underline) << quint8(cf.italic) << qint32(cf.columnWidth)
      << quint8(cf.alignLeft) << quint8(cf.alignCentre) << quint8(cf.alignRight) << cf.backgroundColor
      << qint32(cf.numberType) << qint32(cf.numberFormat) << qint32(cf.dateFormat) << qint32(cf.timeFormat)
      << qint32(cf.digits) << quint8(cf.showThousands) << quint8(cf.showTrailingZeros);
    s << qint32(v.rowHeight) << v.titleFontFamily;
    return bytes;
}

// The stream reads over a copy of start, so a field that the record's version lacks keeps the
// value it has there.
PrefValues readRecord(const QByteArray &bytes, const PrefValues &start)
{
    PrefValues v = start;
    QDataStream in(bytes);
    in >> v;
    return v;
}
} // namespace

class tst_PrefValues : public QObject
{
    Q_OBJECT

private slots:
    void writesTheVersion3Layout()
    {
        const PrefValues v = unusual();
        // Compared as hex text, so that a mismatch is printed in readable form.
        QCOMPARE(bytesOf(v).toHex(), recordBytes(v, 3).toHex());
    }

    void readsBackWhatItWrote()
    {
        const PrefValues v = unusual();
        QVERIFY(readRecord(bytesOf(v), PrefValues()) == v);
    }

    void refusesWrongTagOrVersion_data()
    {
        QTest::addColumn<quint32>("tag");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("error");
        QTest::newRow("tag") << 0xF000004Bu << 3 << int(MP::WrongRecordTag);
        QTest::newRow("version 0") << 0xF000004Cu << 0 << int(MP::UnsupportedRecordVersion);
        QTest::newRow("version 4") << 0xF000004Cu << 4 << int(MP::UnsupportedRecordVersion);
    }

    void refusesWrongTagOrVersion()
    {
        QFETCH(quint32, tag);
        QFETCH(int, version);
        QFETCH(int, error);
        const PrefValues before = unusual();
        PrefValues v = before;
        // The body comes from default values, which differ from those in v. If the operator stored
        // anything before it threw, the last check would show it.
        QByteArray bytes = recordBytes(PrefValues(), 3, tag);
        // The version follows the four bytes of the tag, high byte first, so version 4 is stored
        // as 00 04.
        bytes[4] = char(version >> 8);
        bytes[5] = char(version);
        QDataStream in(bytes);
        try {
            in >> v;
            // Reached only if the read accepts the record. QFAIL returns from the test, so the
            // checks after the catch are not run.
            QFAIL("no exception");
        } catch (const MPException &e) {
            QCOMPARE(int(e.errorId), error);
        }
        // A refused record must leave the target as it was, because callers read into a record
        // that already holds usable values.
        QVERIFY(v == before);
    }

    void aNewRecordHoldsTheBuiltInDefaults()
    {
        LiveSettings live;
        // The live settings are moved away from the defaults first. A constructor that copied them
        // would give 2 for the date order and 77 for the row height in place of 0 and 20.
        GetDataWindowDefaults().dateOrder = 2;
        GetDataWindowDefaults().rowHeight = 77;
        GetDataWindowDefaults().columnWidth = 300;
        MPApplication::instance()->miscSettings().editorFontSize = 30;
        GetFileSettings().userDefaultFolder = QStringLiteral("/somewhere");
        GetFileSettings().macroExitOption = 2;
        const PrefValues v;
        QCOMPARE(int(v.dateOrder), 0);
        QCOMPARE(v.rowHeight, 20);
        // The one default checked here that depends on the platform: 10 points on Windows and 12
        // elsewhere.
        QCOMPARE(v.editorFontSize, isWinOS() ? 10 : 12);
        QVERIFY(v.defaultFolder.isEmpty());
        for (short c : v.exitSaveChoices)
            QCOMPARE(int(c), 1);
        QCOMPARE(v.columnFormat.columnWidth, 90);
        QVERIFY(v.columnFormat.alignRight && !v.columnFormat.alignLeft && !v.columnFormat.alignCentre);
        QCOMPARE(v.columnFormat.numberType, int(CFData::CFDouble));
        QCOMPARE(v.columnFormat.numberFormat, int(CFData::CFGeneral));
        QCOMPARE(v.columnFormat.dateFormat, 1);
        QCOMPARE(v.columnFormat.digits, 5);
        QVERIFY(v.columnFormat.showTrailingZeros && !v.columnFormat.showThousands);
        QCOMPARE(v.columnFormat.textColor, QColor(Qt::black));
        QCOMPARE(v.columnFormat.backgroundColor, QColor(Qt::white));
        QVERIFY(v.showPlotPaperBoundary && !v.autoDisposePlots && v.showRowNumbers && v.showDWToolBar);
        const TextCodecList *codecs = MPApplication::instance()->getTextCodecList();
        QCOMPARE(v.readCodec, codecs->platformDefaultIndex);
        // The two codecs have different sources: reading starts from the list's platform default,
        // saving from the system codec.
        QCOMPARE(v.saveCodec, codecs->getSystemCodec());
    }

    void resetsOneGroupOnly_data()
    {
        QTest::addColumn<int>("group");
        QTest::newRow("general") << 0;
        QTest::newRow("file") << 1;
        QTest::newRow("column") << 2;
        QTest::newRow("none") << 3;
    }

    // Group 0 resets the general values, 1 the file values and 2 the column values, while 3
    // belongs to no group and must leave the record alone. Each comparison is checked against the
    // group number, so it fails both when the chosen group is not reset and when another one is.
    void resetsOneGroupOnly()
    {
        QFETCH(int, group);
        PrefValues v = unusual();
        v.resetDefaultValues(group);
        const PrefValues defaults;
        const PrefValues edited = unusual();
        // One member of each group stands for its group.
        QCOMPARE(v.dateOrder == defaults.dateOrder, group == 0);
        QCOMPARE(v.editorFontSize == defaults.editorFontSize, group == 0);
        QCOMPARE(v.defaultFolder == defaults.defaultFolder, group == 1);
        QCOMPARE(v.exitSaveChoices[2] == defaults.exitSaveChoices[2], group == 1);
        QCOMPARE(v.rowHeight == defaults.rowHeight, group == 2);
        QCOMPARE(v.columnFormat.numberType == defaults.columnFormat.numberType, group == 2);
        if (group == 3)
            QVERIFY(v == edited);
    }

    void olderVersionsKeepWhatTheyLack_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("fontKept");
        QTest::newRow("1") << 1 << true;
        QTest::newRow("2") << 2 << false;
    }

    void olderVersionsKeepWhatTheyLack()
    {
        QFETCH(int, version);
        QFETCH(bool, fontKept);
        LiveSettings live;
        MiscSettings &misc = MPApplication::instance()->miscSettings();
        misc.editorFontFamily = QStringLiteral("Live Face");
        misc.editorFontSize = 21;
        misc.showEditorLineNumbers = false;
        // LiveSettings does not cover this setting, so the test has to put it back itself.
        MPApplication::instance()->setLimitPlotSizeToPaperBoundary(true);
        PrefValues start;
        start.getCurrentValues();
        PrefValues stored = unusual();
        // The stored values are the opposite of the live ones. Neither version 1 nor 2 has room
        // for these two fields, so the result must show the live true and false, whatever the
        // stored record held.
        stored.limitPlotSizeToPaperBoundary = false;
        stored.showRowNumbers = true;
        const PrefValues v = readRecord(recordBytes(stored, version), start);
        // Comes before the first check, since a failed check returns at once and would leave the
        // limit switched on for later tests.
        MPApplication::instance()->setLimitPlotSizeToPaperBoundary(false);
        QCOMPARE(v.editorFontFamily, fontKept ? QStringLiteral("Live Face") : stored.editorFontFamily);
        QCOMPARE(v.editorFontSize, fontKept ? 21 : stored.editorFontSize);
        QCOMPARE(v.limitPlotSizeToPaperBoundary, true);
        QCOMPARE(v.showRowNumbers, false);
        // The title font and the row height lie behind the fields that are left out. They come
        // back right only if the reader skips exactly those fields and stays in step.
        QCOMPARE(v.titleFontFamily, stored.titleFontFamily);
        QCOMPARE(v.rowHeight, stored.rowHeight);
    }

    void applyingTheLiveValuesNotifiesNothing_data()
    {
        QTest::addColumn<bool>("palette");
        QTest::newRow("without palette") << false;
        QTest::newRow("with palette") << true;
    }

    void applyingTheLiveValuesNotifiesNothing()
    {
        QFETCH(bool, palette);
        LiveSettings live;
        QList<PrefValues::Notice> notices;
        PrefValues::setNoticeObserver([&](PrefValues::Notice n, int) { notices << n; });
        Palette window;
        if (palette)
            MPApplication::instance()->addWindowToLists(&window, ColumnFormatType);
        PrefValues v;
        // The record equals the live settings, so applying it is no change and sends no notice
        // about one. Only a registered palette is told to reload, and that happens even without a
        // change.
        v.getCurrentValues();
        v.updateNewValues();
        // The window is a local object and must leave the application's lists before it is
        // destroyed. It also has to happen before the checks, which may return early.
        MPApplication::instance()->removeColumnFormatPalette();
        QCOMPARE(notices, palette ? QList<PrefValues::Notice>{PrefValues::Notice::Palette}
                                  : QList<PrefValues::Notice>{});
        QCOMPARE(window.reloads, palette ? 1 : 0);
    }

    void appliesAlignment_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("centre");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("code");
        QTest::newRow("left and centre") << true << true << false << 0;
        QTest::newRow("none") << false << false << false << 1;
        QTest::newRow("centre") << false << true << false << 2;
        QTest::newRow("centre and right") << false << true << true << 2;
    }

    // When several flags are set, left goes before centre and centre before right: left with
    // centre gives code 0, centre with right gives 2. With no flag at all the code is 1.
    void appliesAlignment()
    {
        QFETCH(bool, left);
        QFETCH(bool, centre);
        QFETCH(bool, right);
        QFETCH(int, code);
        LiveSettings live;
        PrefValues v;
        v.getCurrentValues();
        v.columnFormat.alignLeft = left;
        v.columnFormat.alignCentre = centre;
        v.columnFormat.alignRight = right;
        v.updateNewValues();
        QCOMPARE(int(GetConstDataWindowDefaults().alignment), code);
    }

    void numberTypesSurviveApplyAndRead_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("dataType");
        QTest::newRow("float") << int(CFData::CFFloat) << int(MP::FloatType);
        QTest::newRow("integer") << int(CFData::CFInteger) << int(MP::IntegerType);
        QTest::newRow("date") << int(CFData::CFDate) << int(MP::DateTimeType);
        QTest::newRow("time") << int(CFData::CFTime) << int(MP::DateTimeType);
        QTest::newRow("text") << int(CFData::CFText) << int(MP::TextType);
    }

    // Date and time both become DateTimeType, so columnType alone cannot tell them apart. Applying
    // the record must leave enough in the live settings for getCurrentValues to find the original
    // type again.
    void numberTypesSurviveApplyAndRead()
    {
        QFETCH(int, type);
        QFETCH(int, dataType);
        LiveSettings live;
        PrefValues v;
        v.getCurrentValues();
        v.columnFormat.numberType = type;
        v.updateNewValues();
        QCOMPARE(GetConstDataWindowDefaults().columnType, dataType);
        PrefValues back;
        back.getCurrentValues();
        QCOMPARE(back.columnFormat.numberType, type);
    }

    void aNewRowHeightIsPushedOnce()
    {
        LiveSettings live;
        // Fixes the starting height, so that 300 is certain to be a change.
        GetDataWindowDefaults().rowHeight = 20;
        QList<int> heights;
        PrefValues::setNoticeObserver([&](PrefValues::Notice n, int value) {
            if (n == PrefValues::Notice::RowHeight)
                heights << value;
        });
        PrefValues v;
        v.getCurrentValues();
        v.rowHeight = 300;
        v.updateNewValues();
        // The list would hold 300 twice if the height were sent a second time, and other kinds of
        // notice are filtered out above.
        QCOMPARE(heights, QList<int>{300});
        QCOMPARE(int(GetConstDataWindowDefaults().rowHeight), 300);
    }

    void changesReachTheirWindows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("notice");
        QTest::newRow("width") << "width" << int(PrefValues::Notice::ColumnWidth);
        QTest::newRow("paper") << "paper" << int(PrefValues::Notice::PaperBoundary);
        QTest::newRow("title font") << "title" << int(PrefValues::Notice::DataWindows);
        QTest::newRow("row numbers") << "rows" << int(PrefValues::Notice::EditorWindows);
        QTest::newRow("editor size") << "editor" << int(PrefValues::Notice::EditorWindows);
    }

    void changesReachTheirWindows()
    {
        QFETCH(QString, change);
        QFETCH(int, notice);
        LiveSettings live;
        QList<int> notices;
        PrefValues::setNoticeObserver([&](PrefValues::Notice n, int) { notices << int(n); });
        PrefValues v;
        // Starting from the live values leaves the one edited field as the only difference, so the
        // full list of notices can be compared and an extra one fails the test.
        v.getCurrentValues();
        if (change == QLatin1String("width"))
            v.columnFormat.columnWidth += 7;
        else if (change == QLatin1String("paper"))
            v.showPlotPaperBoundary = !v.showPlotPaperBoundary;
        else if (change == QLatin1String("title"))
            v.titleFontFamily += QStringLiteral(" Other");
        else if (change == QLatin1String("rows"))
            v.showRowNumbers = !v.showRowNumbers;
        else
            v.editorFontSize += 3;
        // The paper boundary is not part of LiveSettings either. It is remembered here and put
        // back right after the update, before the check can return.
        const bool paperBefore = MPApplication::instance()->getShowPlotPaperBoundary();
        v.updateNewValues();
        MPApplication::instance()->setShowPlotPaperBoundary(paperBefore);
        QCOMPARE(notices, QList<int>{notice});
    }

    void clampsValuesToTheControls_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("row height 0") << "rowHeight" << 0 << 10;
        QTest::newRow("row height 30000") << "rowHeight" << 30000 << 500;
        QTest::newRow("font size -5") << "editorFontSize" << -5 << 1;
        QTest::newRow("date order 7") << "dateOrder" << 7 << 2;
        QTest::newRow("digits 99") << "digits" << 99 << 16;
        QTest::newRow("width 2000") << "columnWidth" << 2000 << 999;
        QTest::newRow("width 5") << "columnWidth" << 5 << 10;
        QTest::newRow("exit choice 9") << "exit" << 9 << 2;
        QTest::newRow("kept row height") << "rowHeight" << 44 << 44;
    }

    // The ranges seen in the rows are 10 to 500 for the row height, 10 to 999 for the column
    // width, at most 16 digits, a font size of at least 1, and at most 2 for the date order and
    // the exit choices. A value inside its range, such as a height of 44, stays as it is.
    void clampsValuesToTheControls()
    {
        QFETCH(QString, field);
        QFETCH(int, stored);
        QFETCH(int, expected);
        PrefValues v;
        // Points at the chosen int field and stays null for the date order and the exit choice.
        // Those are short, so an int pointer cannot refer to them and they are set and read back
        // by name.
        int *target = nullptr;
        int shortValue = 0;
        if (field == QLatin1String("rowHeight"))
            target = &v.rowHeight;
        else if (field == QLatin1String("editorFontSize"))
            target = &v.editorFontSize;
        else if (field == QLatin1String("digits"))
            target = &v.columnFormat.digits;
        else if (field == QLatin1String("columnWidth"))
            target = &v.columnFormat.columnWidth;
        if (target) {
            *target = stored;
        } else if (field == QLatin1String("dateOrder")) {
            v.dateOrder = short(stored);
        } else {
            v.exitSaveChoices[4] = short(stored);
        }
        v.clampToControls();
        if (target)
            shortValue = *target;
        else if (field == QLatin1String("dateOrder"))
            shortValue = v.dateOrder;
        else
            shortValue = v.exitSaveChoices[4];
        QCOMPARE(shortValue, expected);
    }

    void codecsOutsideTheListTakeTheBuiltInChoice()
    {
        const TextCodecList *codecs = MPApplication::instance()->getTextCodecList();
        PrefValues v;
        // The count is one past the last valid index and -1 is one before the first, so both ends
        // of the range are tried. A bad codec is not moved to the nearest index but replaced by
        // the choice a new record would have.
        v.readCodec = codecs->count();
        v.saveCodec = -1;
        v.clampToControls();
        QCOMPARE(v.readCodec, codecs->platformDefaultIndex);
        QCOMPARE(v.saveCodec, codecs->getSystemCodec());
    }
};

// As in the other test, the moc output included below is needed because classes with Q_OBJECT are
// defined in this source file; here that covers Palette as well as the test class.
MP_TEST_MAIN(tst_PrefValues)
#include "tst_prefvalues.moc"
