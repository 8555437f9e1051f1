/*
 * Checks the whole plot style: its stored record, the rules that depend on the plot type, and the
 * geometry worked out from the port rectangle. Most record tests write a style with busySettings,
 * change bytes at computed offsets and read the result with readError, which gives 0 on success or
 * the error id of the exception. The offsets rest on the fixed size of a variable record and on
 * the tags of nested records, so a change of layout has to be followed here. The geometry tests
 * set a port with initDimensions or directly and compare frames and sizes with worked values.
 */
#include "RecordBytes.h"

#include "plot/settings/DefaultPlotSettings.h"
#include "plot/settings/PlotDefaults.h"
#include "plot/settings/PlotSettings.h"
#include "support/MPTestMain.h"

#include <QtTest>

using RecordBytes::hex;
using RecordBytes::readError;
using RecordBytes::written;

namespace
{

// The tag takes four bytes and the version two, so the variable count stands at byte 6 and the
// first variable record at byte 10. The low byte of the version is byte 5, which several tests
// overwrite.
enum { Header = 6, VariablesStart = Header + 4 };

// A style with something other than a default in every part of the record.
PlotSettings busySettings()
{
    PlotSettings s(5);
    SetDefaultPlotSettings(s);
    s.plotType = 12;
    s.variables[3].main.marker = 41;
    s.variables[98].yDrop.color = 9;
    s.axisOptions.y2.limits.max = 250;
    s.axisOptions.x.breakInfo.enabled = true;
    s.axisOptions.x.labelFormat.prefix = QStringLiteral("EUR ");
    s.axisOptions.swapAxes = true;
    s.generalOptions.function.function = QStringLiteral("x^2");
    s.valueLabelFormat.digits = 7;
    s.fitLabelFormat.suffix = QString(QLatin1String(""));
    s.labelOptions.subSuperSize = 0.5;
    s.labelAttributes[8].family = QStringLiteral("Serif");
    s.labelPositions.yLabelsMoved = true;
    s.labelPositions.y2LabelsOffset = QPointF(-3, 7);
    s.errorBars[0].yOn = true;
    s.errorBars[50].x.fixedValue = 4;
    s.pieInfo.sweepAngles[2] = 90;
    s.pieInfo.segmentCount = 3;
    s.zoomed = true;
    s.zoomLimits.y.min = -4;
    s.fitOptions.polynomialOrder = 5;
    // The dimensions are stored as well, so they need values here for a round trip to test them.
    s.initDimensions(QRectF(10, 20, 600, 400));
    s.frameAttributes.lineStyle = 3;
    s.arrowHeads[4].height = 30;
    s.spareValue = -7;
    s.linkDropColor = s.displayLegend = s.overlayMarkers = s.buildFlagC = true;
    s.displayFitEquation = false;
    return s;
}

// The offset of the record after the variables, the AxisOptions record.
int axisOptionsStart(int variableCount)
{
    return VariablesStart + variableCount * VariableSettings::StreamBytes;
}

// Replaces the variables of a written record by count copies of pattern and keeps the bytes before
// and after them. The given record must hold exactly VariableSlots variables, since the place
// where its remainder starts is worked out from that number.
QByteArray withVariableCount(const QByteArray &record, qint32 count, const VariableSettings &pattern)
{
    QByteArray out = record.left(Header);
    QDataStream s(&out, QIODevice::WriteOnly | QIODevice::Append);
    s << count;
    for (qint32 i = 0; i < count; ++i) {
        VariableSettings v = pattern;
        // Numbering the copies lets the reader's result show which record ended up in which slot.
        v.main.markerCount = short(i);
        v.writeToStream(s, 0);
    }
    out += record.mid(axisOptionsStart(PlotSettings::VariableSlots));
    return out;
}

} // namespace

class tst_PlotSettings : public QObject
{
    Q_OBJECT
private slots:
    void newRecordDefaults();
    void roundTrip();
    void secondWriteEqualsFirstWithElevenBuildAttributes();
    void versionOneKeepsOverlayMarkers_data();
    void versionOneKeepsOverlayMarkers();
    void variableRecordCounts_data();
    void variableRecordCounts();
    void everyCutIsRefused();
    void failedListReadsLeaveTheOldLists();
    void nestedTagAndVersion_data();
    void nestedTagAndVersion();
    void countsAreBounded_data();
    void countsAreBounded();
    void streamedPlotTypeIsKept();
    void storedRecords_data();
    void storedRecords();

    void setPlotType_data();
    void setPlotType();
    void backgroundColours_data();
    void backgroundColours();
    void errorTypes_data();
    void errorTypes();
    void clearErrorBarSettingsKeepsLooks();
    void clearBuildSettings();
    void axisSwap_data();
    void axisSwap();

    void hiResScale_data();
    void hiResScale();
    void hiResAxis_data();
    void hiResAxis();
    void emptyPortGivesEmptyFrames();
    void pScaleKeepsSign();
    void axisLengthAndOffset_data();
    void axisLengthAndOffset();
    void newPlotRectSize_data();
    void newPlotRectSize();
    void currentPlotRectSize();
};

void tst_PlotSettings::newRecordDefaults()
{
    const PlotSettings s(7);
    QCOMPARE(s.plotType, 7);
    QCOMPARE(s.variables.size(), 99);
    QCOMPARE(s.errorBars.size(), 99);
    QCOMPARE(s.labelAttributes.size(), 11);
    QVERIFY(s.buildLabelAttributes.isEmpty());
    QCOMPARE(s.arrowHeads.size(), 11);
    QVERIFY(s.arrowHeads.at(10) == ArrowHead(0));
    QVERIFY(s.variables.at(42) == VariableSettings());
    QVERIFY(s.fitOptions == CFitOptions(100, 0, 666, 2));
    QCOMPARE(int(s.spareValue), 25);
    QVERIFY(s.displayFitEquation);
    QVERIFY(s.noIdentifyLabels);
    QVERIFY(!s.overlayMarkers);
    // A new record holds no build attributes: its stream says 0 of them.
    const QByteArray bytes = written(s);
    // The zero is searched for together with the eleven label attributes before it and the tag
    // after it, because four zero bytes alone would be found in many places.
    QVERIFY(bytes.contains(hex("0000000B") + written(LAttributes()).repeated(11) + hex("00000000 F000003D")));
}

void tst_PlotSettings::roundTrip()
{
    const PlotSettings source = busySettings();
    const QByteArray first = written(source);
    PlotSettings read(0);
    QCOMPARE(readError(first, read), 0);
    // Reading makes the build attributes eleven entries long, whatever the
    // record held; everything else comes back field for field.
    PlotSettings expected = source;
    expected.buildLabelAttributes = QVector<LAttributes>(11);
    QVERIFY(read == expected);
    QCOMPARE(written(read), written(expected));
    // The first record holds no build attributes and the second holds eleven, so the bytes must
    // differ although the styles match otherwise.
    QVERIFY(written(read) != first);
    QCOMPARE(read.axisOptions.x.labelFormat.prefix, QStringLiteral("EUR "));
    QVERIFY(!read.fitLabelFormat.suffix.isNull());
    QVERIFY(read.valueLabelFormat.prefix == source.valueLabelFormat.prefix);
}

void tst_PlotSettings::secondWriteEqualsFirstWithElevenBuildAttributes()
{
    PlotSettings source = busySettings();
    // This fills the build attributes with a copy of the eleven label attributes. The list then
    // already has the length that reading gives it, and the bytes can stay the same.
    source.clearBuildSettings();
    QCOMPARE(source.buildLabelAttributes.size(), 11);
    const QByteArray first = written(source);
    PlotSettings read(0);
    QCOMPARE(readError(first, read), 0);
    QCOMPARE(written(read), first);
}

void tst_PlotSettings::versionOneKeepsOverlayMarkers_data()
{
    QTest::addColumn<bool>("before");
    QTest::newRow("true stays") << true;
    QTest::newRow("false stays") << false;
}

void tst_PlotSettings::versionOneKeepsOverlayMarkers()
{
    QFETCH(bool, before);
    PlotSettings source = busySettings();
    // The record starts out with the opposite value, so a reader that took the flag from it would
    // be caught.
    source.overlayMarkers = !before;
    source.noIdentifyLabels = true;
    // Mixed values in the flags help to show a reader that is one byte off after the missing flag.
    source.buildFlagB = false;
    QByteArray bytes = written(source);
    // Version 1: eleven flags, overlayMarkers (fourth from the end) absent.
    bytes[5] = 1;
    // Each flag is one byte and the flags close the record, so cutting out a single byte leaves
    // the other eleven in order.
    bytes.remove(bytes.size() - 4, 1);
    PlotSettings read(0);
    read.overlayMarkers = before;
    QCOMPARE(readError(bytes, read), 0);
    QCOMPARE(read.overlayMarkers, before);
    QVERIFY(!read.buildFlagB);
    QVERIFY(read.buildFlagC);
    QVERIFY(read.noIdentifyLabels);
    QVERIFY(read.addValues == source.addValues);
    QVERIFY(read.displayLegend);
}

void tst_PlotSettings::variableRecordCounts_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("120 records") << 120;
    QTest::newRow("3 records") << 3;
    QTest::newRow("none") << 0;
}

void tst_PlotSettings::variableRecordCounts()
{
    QFETCH(int, count);
    const PlotSettings source = busySettings();
    VariableSettings pattern;
    pattern.main.marker = 17;
    const QByteArray bytes = withVariableCount(written(source), count, pattern);
    // The target has changed variables at 3 and 98. With 3 records or none these must fall back to
    // defaults and not keep their old values.
    PlotSettings read = busySettings();
    QCOMPARE(readError(bytes, read), 0);
    QCOMPARE(read.variables.size(), 99);
    // Of 120 records the first 99 are kept. The other 21 must still be read, or the axis options
    // would be looked for in the middle of them.
    for (int i = 0; i < 99; ++i) {
        if (i < count) {
            QCOMPARE(int(read.variables.at(i).main.markerCount), i);
            QCOMPARE(int(read.variables.at(i).main.marker), 17);
        } else {
            QVERIFY(read.variables.at(i) == VariableSettings());
        }
    }
    // The records after the variables were read where they stand.
    QVERIFY(read.axisOptions == source.axisOptions);
    QCOMPARE(read.plotType, source.plotType);
    QCOMPARE(read.spareValue, source.spareValue);
}

// Cuts the record at every length from 0 to one byte short of the whole and expects an exception
// each time. Beyond that, each list must be entirely old or entirely new, so a reader has to fill
// a list aside and put it in place only when it is complete. Single values may already have
// changed, and the test does not look at them.
void tst_PlotSettings::everyCutIsRefused()
{
    PlotSettings source = busySettings();
    // Short lists keep the record small enough to cut at every byte.
    source.pieInfo = PieInfo();
    for (QVector<double> *v : {&source.pieInfo.startAngles, &source.pieInfo.values})
        v->resize(2);
    const QByteArray bytes = written(source);
    // This type and its untouched lists differ from the source, so old and new contents can be
    // told apart.
    const PlotSettings old(3);
    for (int n = 0; n < bytes.size(); ++n) {
        PlotSettings target = old;
        const QByteArray cut = bytes.left(n);
        QDataStream in(cut);
        bool threw = false;
        try {
            target.readFromStream(in);
        } catch (const MPException &) {
            threw = true;
        }
        if (!threw)
            QFAIL(qPrintable(QStringLiteral("a record cut after %1 bytes was taken").arg(n)));
        // A list is either the old one or the whole new one.
        const bool listsWhole = (target.variables == old.variables || target.variables == source.variables) &&
                                (target.errorBars == old.errorBars || target.errorBars == source.errorBars) &&
                                (target.labelAttributes == old.labelAttributes ||
                                 target.labelAttributes == source.labelAttributes) &&
                                (target.arrowHeads == old.arrowHeads || target.arrowHeads == source.arrowHeads) &&
                                (target.pieInfo == old.pieInfo || target.pieInfo == source.pieInfo);
        if (!listsWhole)
            QFAIL(qPrintable(QStringLiteral("a cut after %1 bytes left a list half read").arg(n)));
    }
}

void tst_PlotSettings::failedListReadsLeaveTheOldLists()
{
    const PlotSettings source = busySettings();
    // The first 98 variable records are good, so the reader gets as far as it can before it meets
    // the wrong tag.
    QByteArray bytes = written(source);
    // The last variable record gets a wrong tag.
    bytes[VariablesStart + 98 * VariableSettings::StreamBytes + 3] = 0x77;
    PlotSettings target(2);
    SetDefaultPlotSettings(target);
    const PlotSettings before = target;
    QCOMPARE(readError(bytes, target), int(MP::WrongRecordTag));
    QVERIFY(target.variables == before.variables);
    // The variables come first in the record, so a failure there must leave the whole target as it
    // was, not just this list.
    QVERIFY(target == before);
}

void tst_PlotSettings::nestedTagAndVersion_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("error");
    const QByteArray bytes = written(busySettings());
    const int axisStart = axisOptionsStart(99);
    QByteArray tag = bytes;
    // Within a nested record the tag takes bytes 0 to 3 and the version bytes 4 and 5. Changing
    // offset 3 therefore spoils the tag, and changing offset 5 the version.
    tag[axisStart + 3] = 0x33;
    QTest::newRow("axis options tag") << tag << int(MP::WrongRecordTag);
    QByteArray version = bytes;
    version[axisStart + 5] = 3;
    QTest::newRow("axis options version") << version << int(MP::UnsupportedRecordVersion);
    QByteArray deep = bytes;
    // The search starts at the axis options, so an equal byte pattern in the variables before them
    // cannot be hit.
    const int at = bytes.indexOf(hex("F0000038 0001"), axisStart);
    deep[at + 5] = 2;
    QTest::newRow("label format inside the X axis") << deep << int(MP::UnsupportedRecordVersion);
    QByteArray pie = bytes;
    pie[bytes.indexOf(hex("F000003F 0001")) + 5] = 9;
    QTest::newRow("pie version") << pie << int(MP::UnsupportedRecordVersion);
    QByteArray outer = bytes;
    outer[5] = 3;
    QTest::newRow("settings version 3") << outer << int(MP::UnsupportedRecordVersion);
    // The same array serves two rows, which works because the row above has already taken its own
    // copy. Versions 1 and 2 are accepted, and their neighbours 0 and 3 must be refused.
    outer[5] = 0;
    QTest::newRow("settings version 0") << outer << int(MP::UnsupportedRecordVersion);
}

void tst_PlotSettings::nestedTagAndVersion()
{
    QFETCH(QByteArray, record);
    QFETCH(int, error);
    PlotSettings target(0);
    QCOMPARE(readError(record, target), error);
}

void tst_PlotSettings::countsAreBounded_data()
{
    QTest::addColumn<int>("countAt");
    QTest::addColumn<qint32>("count");
    // The offsets are worked out on one written style and used on another in the test itself. Both
    // must come from busySettings, or the patch would land in the wrong place.
    const QByteArray bytes = written(busySettings());
    // The number of arrowheads stands in the four bytes before the first arrowhead record.
    const int arrows = bytes.indexOf(hex("F000001C 0001")) - 4;
    const int pieRects = bytes.indexOf(hex("F000003F 0001")) + 6 + 32;
    QTest::newRow("variables negative") << int(Header) << qint32(-1);
    QTest::newRow("variables huge") << int(Header) << qint32(0x7FFFFFFF);
    QTest::newRow("arrowheads huge") << arrows << qint32(0x10000000);
    QTest::newRow("arrowheads negative") << arrows << qint32(-100);
    QTest::newRow("pie rectangles huge") << pieRects << qint32(0x7FFFFFF0);
}

void tst_PlotSettings::countsAreBounded()
{
    QFETCH(int, countAt);
    QFETCH(qint32, count);
    QByteArray bytes = written(busySettings());
    // Opening for reading and writing and then moving to countAt overwrites four bytes in place,
    // so the rest of the record keeps its position.
    QDataStream patch(&bytes, QIODevice::ReadWrite);
    patch.device()->seek(countAt);
    patch << count;
    PlotSettings target(0);
    // Negative and huge counts must end in the same error, which tells them apart from a record
    // with a wrong tag or version.
    QCOMPARE(readError(bytes, target), int(MP::InconsistentContents));
    QCOMPARE(RecordBytes::readMessage(bytes, target), int(ErrorStrings::Err16));
}

void tst_PlotSettings::streamedPlotTypeIsKept()
{
    PlotSettings source = busySettings();
    source.plotType = 35;
    PlotSettings read(0);
    QCOMPARE(readError(written(source), read), 0);
    // setPlotType would turn 35 into 29, but a type that comes from a record is kept as it stands.
    // Code that chooses by plot type must therefore cope with numbers above 29.
    QCOMPARE(read.plotType, 35);
    // No per-type rule reads past its cases with it.
    QVERIFY(read.CheckAxisSwap());
    read.initDimensions(QRectF(0, 0, 600, 400));
    QVERIFY(read.getHiResAxis().isValid());
}

void tst_PlotSettings::storedRecords_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("valid");
    const QDir root(QStringLiteral(MP_TEST_DATA_DIR "/plotsettings"));
    // Each stored record becomes a row of its own, and the folder it lies in decides whether it
    // has to read or to fail.
    for (const bool valid : {true, false}) {
        const QDir dir(root.filePath(valid ? QStringLiteral("valid") : QStringLiteral("fail")));
        for (const QString &name : dir.entryList({QStringLiteral("*.bin")}, QDir::Files))
            QTest::newRow(qPrintable(name)) << dir.filePath(name) << valid;
    }
}

void tst_PlotSettings::storedRecords()
{
    QFETCH(QString, path);
    QFETCH(bool, valid);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = file.readAll();
    PlotSettings read(0);
    const int error = readError(bytes, read);
    if (valid) {
        // A record stored by an earlier build still reads, and writes the same bytes.
        QCOMPARE(error, 0);
        // The comparison sets a limit on what can go into the valid folder: a version-1 record
        // would come back one flag longer, and one without eleven build attributes would grow too.
        QCOMPARE(written(read).toHex(), bytes.toHex());
    } else {
        QVERIFY(error != 0);
    }
}

// A type outside 0..29 is moved to the nearer end, so 35 becomes 29 and -2 becomes 0.
void tst_PlotSettings::setPlotType_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("kept");
    QTest::newRow("35") << 35 << 29;
    QTest::newRow("-2") << -2 << 0;
    QTest::newRow("14") << 14 << 14;
}

void tst_PlotSettings::setPlotType()
{
    QFETCH(int, given);
    QFETCH(int, kept);
    PlotSettings s;
    s.setPlotType(given);
    QCOMPARE(s.plotType, kept);
}

// The value -1 means transparent. getBackgroundColor takes the interior colour, then the
// background, then 0: for -1 and 9 it gives 9, and for -1 twice it gives 0. The other two getters
// look at one colour each and give 0 for -1.
void tst_PlotSettings::backgroundColours_data()
{
    QTest::addColumn<int>("interior");
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("plotBackground");
    QTest::addColumn<int>("plotInterior");
    QTest::newRow("interior first") << 5 << 9 << 5 << 9 << 5;
    QTest::newRow("transparent interior") << -1 << 9 << 9 << 9 << 0;
    QTest::newRow("both transparent") << -1 << -1 << 0 << 0 << 0;
}

void tst_PlotSettings::backgroundColours()
{
    QFETCH(int, interior);
    QFETCH(int, background);
    QFETCH(int, colour);
    QFETCH(int, plotBackground);
    QFETCH(int, plotInterior);
    PlotSettings s;
    s.generalOptions.interiorColor = short(interior);
    s.generalOptions.backgroundColor = short(background);
    QCOMPARE(s.getBackgroundColor(), colour);
    QCOMPARE(s.getPlotBackgroundColor(), plotBackground);
    QCOMPARE(s.getPlotInteriorColor(), plotInterior);
    QCOMPARE(s.isPlotInteriorTransparent(), interior == -1);
    QCOMPARE(s.isPlotBackgroundTransparent(), background == -1);
}

// A kind is found if the bars of the asked direction are on and the kind is either their upper or
// their lower type. Variable numbers outside 0..98 give false and must not reach into the list.
void tst_PlotSettings::errorTypes_data()
{
    QTest::addColumn<int>("variable");
    QTest::addColumn<bool>("yDirection");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("found");
    // Variable 4 shows Y bars with an upper standard error and a lower column.
    QTest::newRow("upper kind") << 4 << true << 2 << true;
    QTest::newRow("lower kind") << 4 << true << 3 << true;
    QTest::newRow("other kind") << 4 << true << 1 << false;
    QTest::newRow("X bars off") << 4 << false << 2 << false;
    QTest::newRow("variable -1") << -1 << true << 2 << false;
    QTest::newRow("variable 99") << 99 << true << 2 << false;
    QTest::newRow("variable 100000") << 100000 << true << 2 << false;
}

void tst_PlotSettings::errorTypes()
{
    QFETCH(int, variable);
    QFETCH(bool, yDirection);
    QFETCH(int, kind);
    QFETCH(bool, found);
    PlotSettings s;
    s.errorBars[4].yOn = true;
    s.errorBars[4].y.upperType = 2;
    s.errorBars[4].y.lowerType = 3;
    // The X side has a matching type but its bars stay off, so the row for the X direction shows
    // that the switch is tested and not just the type.
    s.errorBars[4].x.upperType = 2;
    QCOMPARE(s.testForErrorType(variable, yDirection, short(kind)), found);
}

void tst_PlotSettings::clearErrorBarSettingsKeepsLooks()
{
    PlotSettings s;
    SetDefaultPlotSettings(s);
    s.errorBars[7].xOn = s.errorBars[7].yOn = true;
    s.errorBars[7].y.upperColumn = 4;
    s.errorBars[7].x.percent = 12;
    s.errorBars[7].y.lowerType = 4;
    s.clearErrorBarSettings();
    // Each of the 99 entries is switched off and loses its column, not just the one changed above.
    for (const EBar &bar : qAsConst(s.errorBars)) {
        QVERIFY(!bar.xOn && !bar.yOn);
        QCOMPARE(int(bar.y.upperColumn), -1);
    }
    // Percentage, type and colour survive the clearing, so bars that are switched on again look as
    // before.
    QCOMPARE(s.errorBars.at(7).x.percent, 12.0);
    QCOMPARE(int(s.errorBars.at(7).y.lowerType), 4);
    QCOMPARE(int(s.errorBars.at(7).x.color), getDefaultColor(7));
}

void tst_PlotSettings::clearBuildSettings()
{
    PlotSettings s = busySettings();
    // Every value that clearing should reset is set to something else first. Those that must
    // survive, the builder flag and the category column, are set as well, so a reset that goes too
    // far is noticed.
    s.labelPositions.labelBuilderFlag = true;
    s.labelPositions.legendRect = QRectF(1, 1, 5, 5);
    s.catInfo.groupCount = 4;
    s.catInfo.categoryColumn = 2;
    s.buildFlagA = s.buildFlagB = s.buildFlagC = true;
    s.axisOptions.swapAxes = true;
    s.axisOptions.lastSwap = false;
    s.clearBuildSettings();
    QVERIFY(s.labelPositions.labelBuilderFlag);
    QVERIFY(!s.labelPositions.yLabelsMoved);
    QVERIFY(s.labelPositions.legendRect.isNull());
    QVERIFY(s.buildLabelAttributes == s.labelAttributes);
    QCOMPARE(s.catInfo.groupCount, 0);
    QCOMPARE(s.catInfo.categoryColumn, 2);
    QCOMPARE(int(s.pieInfo.segmentCount), 0);
    QCOMPARE(s.pieInfo.sweepAngles.at(2), 0.0);
    // lastSwap was false while swapAxes was true, so the clearing has to bring it up to date.
    QVERIFY(s.axisOptions.lastSwap);
    QVERIFY(!s.buildFlagA && !s.buildFlagB && !s.buildFlagC && !s.noIdentifyLabels);
}

// Types 14, 15, 23 and 27 count as swapped whatever swapAxes says, and setting it does not turn
// type 14 back. For a line the option decides, while types 6, 10, 19, 26 and 29 ignore it.
void tst_PlotSettings::axisSwap_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("swapAxes");
    QTest::addColumn<bool>("swapped");
    QTest::newRow("line") << 1 << false << false;
    QTest::newRow("horizontal bar") << 14 << false << true;
    QTest::newRow("stack bar") << 15 << false << true;
    QTest::newRow("double Y bar") << 23 << false << true;
    QTest::newRow("floating bar") << 27 << false << true;
    QTest::newRow("floating column") << 26 << false << false;
    QTest::newRow("line exchanged") << 1 << true << true;
    QTest::newRow("horizontal bar exchanged") << 14 << true << true;
    QTest::newRow("floating column exchanged") << 26 << true << false;
    QTest::newRow("column exchanged") << 10 << true << false;
    QTest::newRow("pie exchanged") << 6 << true << false;
    QTest::newRow("bubble exchanged") << 29 << true << false;
    QTest::newRow("double XY exchanged") << 19 << true << false;
}

void tst_PlotSettings::axisSwap()
{
    QFETCH(int, type);
    QFETCH(bool, swapAxes);
    QFETCH(bool, swapped);
    PlotSettings s(type);
    s.axisOptions.swapAxes = swapAxes;
    QCOMPARE(s.CheckAxisSwap(), swapped);
}

// The longer side is scaled towards 6000, and a factor above 1 is cut to a whole number: 6000 /
// 540 = 11.1 gives 11 and 6000 / 700 = 8.6 gives 8. Below 1 the exact fraction is used, because
// cutting 0.857 would give 0. A port without extent gives 1, which avoids a division by zero.
void tst_PlotSettings::hiResScale_data()
{
    QTest::addColumn<QRectF>("port");
    QTest::addColumn<double>("scale");
    QTest::newRow("540 x 400") << QRectF(0, 0, 540, 400) << 11.0;
    QTest::newRow("7000 x 5000") << QRectF(0, 0, 7000, 5000) << 6000.0 / 7000.0;
    QTest::newRow("600 x 600") << QRectF(0, 0, 600, 600) << 10.0;
    QTest::newRow("taller") << QRectF(0, 0, 100, 700) << 8.0;
    QTest::newRow("no extent") << QRectF(0, 0, 0, 0) << 1.0;
}

void tst_PlotSettings::hiResScale()
{
    QFETCH(QRectF, port);
    QFETCH(double, scale);
    PlotDimensions d;
    d.portRect = port;
    QCOMPARE(d.getHiResScale(), scale);
    // The scaled port starts at the origin, so 540 x 400 becomes 5940 x 4400.
    QCOMPARE(d.getHiResPort(), QRectF(0, 0, port.width() * scale, port.height() * scale));
}

void tst_PlotSettings::hiResAxis_data()
{
    QTest::addColumn<QRectF>("port");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("swapAxes");
    QTest::addColumn<int>("y2Link");
    QTest::addColumn<QRectF>("frame");
    const QRectF square(0, 0, 600, 600);
    const QRectF wide(0, 0, 600, 400);
    // The 600 x 400 port is scaled by 10 to 6000 x 4000. The frame takes two thirds of each side,
    // which is 4000 wide and 2666.7 high.
    const double h = 4000.0 * 4000 / 6000;
    QTest::newRow("square line") << square << 1 << false << 1 << QRectF(1200, 1200, 4000, 4000);
    // Type 7 gives up 5 percent of the width for the second axis even with a link type of 1, so
    // 4000 becomes 3800. A line plot does so only when the Y2 link asks for labels.
    QTest::newRow("square double Y") << square << 7 << false << 1 << QRectF(1200, 1200, 3800, 4000);
    QTest::newRow("square double XY") << square << 19 << false << 1 << QRectF(1200, 1200, 3800, 4000);
    QTest::newRow("Y2 labels") << square << 1 << false << 2 << QRectF(1200, 1200, 3800, 4000);
    QTest::newRow("pie ignores Y2 labels") << square << 6 << false << 3 << QRectF(1200, 1200, 4000, 4000);
    QTest::newRow("wide line") << wide << 1 << false << 1 << QRectF(1200, 800, 4000, h);
    // With the axes exchanged the frame keeps the port's orientation, and
    // the room for Y2 labels comes off the height.
    QTest::newRow("horizontal bar") << wide << 14 << false << 1 << QRectF(1200, 800, 4000, h);
    QTest::newRow("exchanged line with Y2 labels")
        << wide << 1 << true << 2 << QRectF(1200, 800, 4000, h * 0.95);
    // A polar plot uses the shorter side of the frame for both directions and keeps the top left
    // corner.
    QTest::newRow("polar is square") << wide << 8 << false << 1 << QRectF(1200, 800, h, h);
    QTest::newRow("text keeps the frame") << wide << 16 << false << 2 << QRectF(1200, 800, 4000, h);
}

void tst_PlotSettings::hiResAxis()
{
    QFETCH(QRectF, port);
    QFETCH(int, type);
    QFETCH(bool, swapAxes);
    QFETCH(int, y2Link);
    QFETCH(QRectF, frame);
    PlotSettings s(type);
    s.initDimensions(port);
    // These are set after initDimensions, so getHiResAxis has to take the swap and the Y2 link
    // into account at the time of the call.
    s.axisOptions.swapAxes = swapAxes;
    s.axisOptions.y2Link.type = short(y2Link);
    const QRectF axis = s.getHiResAxis();
    QVERIFY2(qAbs(axis.x() - frame.x()) < 1e-9 && qAbs(axis.y() - frame.y()) < 1e-9 &&
                 qAbs(axis.width() - frame.width()) < 1e-9 && qAbs(axis.height() - frame.height()) < 1e-9,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(axis.x()).arg(axis.y()).arg(axis.width()).arg(axis.height())));
    // The low-resolution frame is the same frame divided by the scale: 4000 / 10 gives 400 for the
    // wide line.
    const QRectF low = s.getLoResAxis();
    const double scale = s.dimensions.getHiResScale();
    QVERIFY(qAbs(low.width() - frame.width() / scale) < 1e-9);
}

void tst_PlotSettings::emptyPortGivesEmptyFrames()
{
    PlotSettings s(1);
    s.initDimensions(QRectF(0, 0, 0, 0));
    QCOMPARE(s.dimensions.getHiResScale(), 1.0);
    QVERIFY(s.dimensions.getHiResPort().isEmpty());
    QVERIFY(s.dimensions.getHiResPlot().isEmpty());
    QVERIFY(s.getHiResAxis().isEmpty());
    QVERIFY(s.getLoResAxis().isEmpty());
    const QRectF axis = s.getHiResAxis();
    // Dividing by an extent of zero would give values that are not finite, and these would spread
    // into every position worked out from the frame.
    QVERIFY(qIsFinite(axis.x()) && qIsFinite(axis.width()));
}

void tst_PlotSettings::pScaleKeepsSign()
{
    PlotDimensions d;
    d.portRect = QRectF(0, 0, 600, 400);
    // The scale of this port is 10. A negative distance must stay negative, and both values of the
    // flag take the same factor here.
    QCOMPARE(d.PScale(-10, false), -100.0);
    QCOMPARE(d.PScale(3, true), 30.0);
}

void tst_PlotSettings::axisLengthAndOffset_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QRectF>("stored");
    // Halves go up and not away from zero: -2.5 becomes -2 and 3.5 becomes 4, as adding 0.5 and
    // rounding down would give.
    QTest::newRow("halves upward") << 1 << QRectF(-2.5, 3.5, 100.4, 50.6) << QRectF(-2, 4, 100, 51);
    // Type 14 has its axes swapped, so width and height change places when the frame is stored.
    QTest::newRow("exchanged") << 14 << QRectF(0, 0, 100, 50) << QRectF(0, 0, 50, 100);
}

void tst_PlotSettings::axisLengthAndOffset()
{
    QFETCH(int, type);
    QFETCH(QRectF, frame);
    QFETCH(QRectF, stored);
    PlotSettings s(type);
    s.SetAxisLengthAndOffset(frame);
    QCOMPARE(s.GetAxisLengthAndOffset(), stored);
    // Restoring neither rounds nor swaps: 0.25 stays, and so do 2 and 3 for type 14. Values from
    // the getter can therefore be put back unchanged.
    s.RestoreAxisLengthAndOffset(QRectF(0.25, 1, 2, 3));
    QCOMPARE(s.GetAxisLengthAndOffset(), QRectF(0.25, 1, 2, 3));
}

void tst_PlotSettings::newPlotRectSize_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QRectF>("r");
    QTest::addColumn<double>("portWidth");
    QTest::addColumn<double>("portHeight");
    // A side below 30 is raised to 30, as the height of 10 here and the width of 12 in the last
    // row. The pie's width of 400 comes down to 130, which is 100 more than the raised height, and
    // the polar width comes down to 350, 50 more than its height.
    QTest::newRow("pie, short") << 6 << QRectF(5, 5, 400, 10) << 130.0 << 30.0;
    QTest::newRow("polar") << 8 << QRectF(0, 0, 400, 300) << 350.0 << 300.0;
    QTest::newRow("line, narrow") << 1 << QRectF(0, 0, 12, 200) << 30.0 << 200.0;
}

void tst_PlotSettings::newPlotRectSize()
{
    QFETCH(int, type);
    QFETCH(QRectF, r);
    QFETCH(double, portWidth);
    QFETCH(double, portHeight);
    PlotSettings s(type);
    s.initDimensions(QRectF(0, 0, 600, 400));
    const PlotDimensions before = s.dimensions;
    // The sizes come back in centimetres or inches depending on the application's setting, so the
    // test asks for it. A point is 1/72 inch, which makes 72 / 2.54 points per centimetre.
    const bool metric = MPApplication::instance()->isMetricUnits();
    const double unit = metric ? 72.0 / 2.54 : 72.0;
    const PlotSizes sizes = s.calcNewPlotRectSize(r, false);
    QCOMPARE(sizes.portWidth, portWidth / unit);
    QCOMPARE(sizes.portHeight, portHeight / unit);
    QVERIFY(sizes.axisWidth > 0 && sizes.axisWidth < sizes.portWidth);
    // The call only works out the new sizes. The stored dimensions stay as they are until
    // something else sets them.
    QVERIFY(s.dimensions == before);
}

void tst_PlotSettings::currentPlotRectSize()
{
    PlotSettings s(1);
    s.initDimensions(QRectF(0, 0, 720, 360));
    // With true the port stays the current one and the rectangle gives the axis frame in it. 720
    // points make a port 10 inches wide, and the frame lies 1 inch from the left and half an inch
    // from the top.
    const PlotSizes sizes = s.calcNewPlotRectSize(QRectF(72, 36, 144, 72), true);
    const double unit = MPApplication::instance()->isMetricUnits() ? 2.54 : 1.0;
    QCOMPARE(sizes.portWidth, 10 * unit);
    QCOMPARE(sizes.axisLeft, 1 * unit);
    QCOMPARE(sizes.axisTop, 0.5 * unit);
    QCOMPARE(sizes.axisWidth, 2 * unit);
    // Only the corner counts for the offset: 144 and 72 points are 2 inches and 1 inch, and the
    // size of the rectangle has no effect.
    QCOMPARE(s.calcNewPlotOffset(QRectF(144, 72, 1, 1)), QPointF(2 * unit, 1 * unit));
}

MP_TEST_MAIN(tst_PlotSettings)
#include "tst_plotsettings.moc"
