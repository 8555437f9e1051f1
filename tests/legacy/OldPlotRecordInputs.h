/*
 * Maps any byte string to one of 48 record families and runs that family's code on locals of
 * runInput(). Every family but 46 leads to a write through writesCleanly(), some only after a
 * check on the sizes or ranges of the converted values has passed. Apart from the object list, no
 * branch asks for the stream status after reading, so truncated input reaches the conversions too.
 * The flag ok gathers the outcome and is the return value.
 */
#pragma once

// What the old-plot-record fuzz target does with one input, shared with the
// test that replays the inputs kept in tests/legacy/fixtures/fail/oldplot/.
// The first byte picks a record family and its layout variant; the rest is
// read, converted to the current type, built back into a record and written.
// Returns false when a record broke its promise.

#include "legacy/plot42/Old10Records.h"
#include "legacy/plot42/OldAxisRecords.h"
#include "legacy/plot42/OldObjectRecords.h"
#include "legacy/plot42/OldPlotTypeRecords.h"
#include "legacy/plot42/OldPlotWideRecords.h"
#include "legacy/plot42/OldVariableRecords.h"
#include "plot/settings/PlotSettings.h"
#include "richtext/TableStyles.h"

#include <QBuffer>
#include <QDataStream>

namespace OldPlotRecordInputs
{

// The switch has labels for 0 to 46, and 47 falls to its default. Raising the number without
// adding a case would send the new family there as well, and any change makes kept inputs select
// other families: a first byte of 50 now means family 2.
enum { FamilyCount = 48 };

// Writes through a stream on a growing buffer; true when the write worked.
template <typename Write> bool writesCleanly(Write write)
{
    // The written bytes are dropped on return; only the stream status counts, so a record that
    // writes wrong values without an error still passes here.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    write(out);
    return out.status() == QDataStream::Ok;
}

// A first byte of 53 gives 53 % 48 = 5, so the bytes after it are read as a Carbon_MPv42PRECinfo.
// Some branches also use the length of the whole input, family byte included, as a further
// argument.
inline bool runInput(const QByteArray &input)
{
    // Without a first byte there is no family to pick, and at(0) needs a non-empty array.
    if (input.isEmpty())
        return true;
    // The cast matters where char is signed: byte 0xFF gives 255 % 48 = 15, while -1 would give a
    // negative remainder that matches no case.
    const int family = quint8(input.at(0)) % FamilyCount;
    // The stream holds its own reference to the array, so the temporary from mid(1) may go away.
    QDataStream in(input.mid(1));
    in.setByteOrder(QDataStream::BigEndian);
    bool ok = true;
    const OldMPFontList fonts;
    switch (family) {
    case 0: {
        Carbon_MPAttributes r;
        in >> r;
        const Attributes a = r.getAttributes();
        // These ranges must hold for any input bytes; when they fail, the logical and below skips
        // the write.
        ok = a.fillPattern >= 0 && a.fillPattern <= 23 && a.foreColor >= 0 && a.foreColor <= 255;
        ok = ok && writesCleanly([&](QDataStream &s) { s << Carbon_MPAttributes(a); });
        break;
    }
    case 1: {
        Carbon_MPOlePictData r;
        in >> r;
        // The conversion is run for its own sake; the record itself is written back, not one
        // rebuilt from the settings.
        const ImageSettings settings = r.getImageSettings();
        Q_UNUSED(settings);
        ok = writesCleanly([&](QDataStream &s) { s << r; });
        break;
    }
    case 2:
    case 3:
    case 4: {
        Carbon_MPv42PieInfo r;
        // The families of one record type are consecutive, so subtracting the first label gives
        // the layout variant, here 0 to 2. Reading and writing must get the same number.
        r.readFromStream(in, family - 2);
        const PieInfo info = r.getCurrentPieInfo();
        // The list must have its full number of slots however short the input was.
        ok = info.segmentRects.size() == Carbon_MPv42PieInfo::Slots;
        ok = ok && writesCleanly([&](QDataStream &s) { Carbon_MPv42PieInfo(info).writeToStream(s, family - 2); });
        break;
    }
    case 5: {
        Carbon_MPv42PRECinfo r;
        in >> r;
        const LabelFormat format = r.getLabelFormat();
        ok = format.prefix.size() <= 19 && format.suffix.size() <= 19;
        ok = ok && writesCleanly([&](QDataStream &s) { s << Carbon_MPv42PRECinfo(format); });
        break;
    }
    case 6: {
        Carbon_MPv42PlotGen r;
        in >> r;
        GeneralPlotOptions options;
        r.getPolarOptions(options);
        // The two flags and the option come straight from the record read; only the polar options
        // pass through GeneralPlotOptions.
        ok = writesCleanly([&](QDataStream &s) { s << Carbon_MPv42PlotGen(options, r.firstFlag, r.secondFlag, r.option); });
        break;
    }
    case 7: {
        Carbon_MPv42Extras r;
        in >> r;
        AxisOptions axes;
        r.getTicLengths(axes);
        ok = writesCleanly([&](QDataStream &s) { s << Carbon_MPv42Extras(axes, 0, 0, 0); });
        break;
    }
    case 8: {
        GeneralPlotOptions options;
        // The record is constructed from the options before it is read; afterwards the options
        // take its values and a new record is built from them.
        Carbon_MPV42HistInfo r(options);
        in >> r;
        r.getHistogramOptions(options);
        ok = writesCleanly([&](QDataStream &s) { s << Carbon_MPV42HistInfo(options); });
        break;
    }
    case 9:
    case 10: {
        Carbon_MPv42AxisScale r;
        r.readFromStream(in, family - 9);
        ok = writesCleanly([&](QDataStream &s) { Carbon_MPv42AxisScale().writeToStream(s, family - 9); });
        break;
    }
    case 11: {
        Carbon_MPv42Tics r;
        in >> r;
        ok = writesCleanly([&](QDataStream &s) { s << Carbon_MPv42Tics(r.getATics()); });
        break;
    }
    case 12:
    case 13: {
        Carbon_MPv42Axis r;
        in >> r;
        const Axis axis = r.getAxis(Axis());
        // The second comparison is true only for NaN, which is unequal to itself. Input bytes can
        // form a NaN step, and the first comparison would then fail although the step was carried
        // over.
        ok = axis.majorTics.step == r.firstStep || axis.majorTics.step != axis.majorTics.step;
        // Only the writer gets a variant here; families 12 and 13 read the record the same way.
        ok = ok && writesCleanly([&](QDataStream &s) { Carbon_MPv42Axis(axis).writeToStream(s, family - 12); });
        break;
    }
    case 14: {
        Carbon_MPv42AxisColorInfo r;
        in >> r;
        AxisOptions axes;
        r.getAxisColors(axes);
        ok = writesCleanly([&](QDataStream &s) { s << Carbon_MPv42AxisColorInfo(axes); });
        break;
    }
    case 15: {
        Carbon_MPv42ALink r;
        in >> r;
        ok = writesCleanly([&](QDataStream &s) { s << Carbon_MPv42ALink(r.getALink()); });
        break;
    }
    case 16: {
        Carbon_MPv42AxisPosition r;
        in >> r;
        AxisOptions axes;
        r.getAxisPositions(axes);
        ok = writesCleanly([&](QDataStream &s) { s << Carbon_MPv42AxisPosition(axes); });
        break;
    }
    case 17: {
        Carbon_MPv42AxisBreaks r;
        in >> r;
        AxisOptions axes;
        r.getAxisBreaks(axes);
        ok = writesCleanly([&](QDataStream &s) { s << Carbon_MPv42AxisBreaks(axes); });
        break;
    }
    case 18:
    case 19: {
        Carbon_MPv42VariableSettings r;
        r.readFromStream(in, family - 18);
        PlotSettings settings;
        // The variant also goes into the conversion, so it has to match the one used for reading.
        r.getVariables(settings.variables, family - 18);
        ok = writesCleanly(
            [&](QDataStream &s) { Carbon_MPv42VariableSettings(settings.variables).writeToStream(s, family - 18); });
        break;
    }
    case 20:
    case 21: {
        Carbon_MPv42ErrInfo r;
        r.readFromStream(in, family - 20);
        // The short form needs its defaults set after the read and before getEBar(). Both families
        // are then written in layout 0, whatever layout was read.
        if (family == 21)
            r.setShortFormDefaults(3);
        ok = writesCleanly([&](QDataStream &s) { Carbon_MPv42ErrInfo(r.getEBar()).writeToStream(s, 0); });
        break;
    }
    case 22: {
        Carbon_MPv10ErrInfo r;
        in >> r;
        // Odd or even input length chooses the first argument, so one family covers both values: 7
        // bytes pass 1, 8 bytes pass 0.
        ok = writesCleanly([&](QDataStream &s) { s << Carbon_MPv42ErrInfo(r.getEBar(input.size() % 2, 5)); });
        break;
    }
    case 23: {
        Carbon_MPv42ArrowHead r;
        in >> r;
        ok = writesCleanly([&](QDataStream &s) { s << Carbon_MPv42ArrowHead(r.getArrowHead()); });
        break;
    }
    case 24: {
        Carbon_MPv42LDEF r;
        in >> r;
        const LAttributes a = r.getLAttributes(fonts);
        // Both ways to get label attributes, by font list and by font name, must give a size of at
        // least 1.
        ok = a.size >= 1 && r.getLAttributesLTV12(QStringLiteral("Courier")).size >= 1;
        ok = ok && writesCleanly([&](QDataStream &s) { s << Carbon_MPv42LDEF(a, fonts); });
        break;
    }
    case 25: {
        // An object list: slots until the input ends, each converted and written back.
        const TableLabelOptions options;
        // The count of 64 bounds the work for one input; a read error or the end of the data stops
        // the loop earlier.
        for (int i = 0; i < 64 && in.status() == QDataStream::Ok && !in.atEnd(); ++i) {
            const PlotObject object = readOldPlotObject(in, fonts);
            // After one failed write the logical and skips the later writes, but the remaining
            // slots are still read and converted.
            ok = ok && writesCleanly([&](QDataStream &s) { writeOldPlotObject(s, object, fonts, options); });
        }
        break;
    }
    case 26: {
        Carbon_FunctionPlotOptions r;
        in >> r;
        // The formula field has a fixed length, which must hold after a short read too.
        ok = r.formula.size() == Carbon_FunctionPlotOptions::FormulaBytes;
        ok = ok && writesCleanly([&](QDataStream &s) { s << Carbon_FunctionPlotOptions(r.getFunctionPlotOptions()); });
        break;
    }
    case 27: {
        Carbon_DotPlotOptions r;
        in >> r;
        GeneralPlotOptions options;
        r.getDotPlotOptions(options);
        ok = writesCleanly([&](QDataStream &s) { s << Carbon_DotPlotOptions(options); });
        break;
    }
    case 28:
    case 29: {
        Carbon_MPv42VDropSettings r;
        r.readFromStream(in, family - 28);
        ok = writesCleanly([&](QDataStream &s) { r.writeToStream(s, family - 28); });
        break;
    }
    case 30: {
        Carbon_BubblePlotData r;
        in >> r;
        GeneralPlotOptions options;
        r.getBubbleOptions(options);
        const BubblePts pts = r.getBubblePts();
        // Neither list may have more entries than the input has bytes, so a large count in a small
        // record must not lead to large lists. An input of 40 bytes allows 40 bubbles at most.
        ok = pts.bubbles.size() <= input.size() && pts.scaleValues.size() <= input.size();
        ok = ok && writesCleanly([&](QDataStream &s) { s << Carbon_BubblePlotData(pts, options); });
        break;
    }
    case 31:
    case 32:
    case 33: {
        Carbon_MPv42VSelect r;
        r.readFromStream(in, family - 31);
        const PlotSelection selection = r.getPlotSelection();
        // Both the stored group number and the value computed by groupCount() must stay within 0
        // to MaxGroups.
        ok = selection.m_numGroups >= 0 && selection.m_numGroups <= PlotSelection::MaxGroups;
        ok = ok && selection.groupCount() >= 0 && selection.groupCount() <= PlotSelection::MaxGroups;
        ok = ok && writesCleanly([&](QDataStream &s) { Carbon_MPv42VSelect(selection).writeToStream(s, family - 31); });
        break;
    }
    case 34: {
        Carbon_LAxisInfo r;
        in >> r;
        ok = writesCleanly([&](QDataStream &s) { s << r; });
        break;
    }
    case 35:
    case 36:
    case 37: {
        Carbon_RegInfo r;
        // Family 37 uses the separate older reader, with its flag taken from the input length; 35
        // and 36 read layouts 0 and 2.
        if (family == 37)
            r.readFromStreamLT306(in, input.size() % 2);
        else
            r.readFromStream(in, family == 35 ? 0 : 2);
        const RegInfo fit = r.getRegInfo();
        // The point count must agree with the list that was really filled, and the list is bounded
        // by the input length.
        ok = fit.xPoints.size() <= input.size() && fit.pointCount == fit.xPoints.size();
        // Only family 36 is written in layout 2; a record from the older reader goes out in layout
        // 0.
        ok = ok && writesCleanly([&](QDataStream &s) { Carbon_RegInfo(fit).writeToStream(s, family == 36 ? 2 : 0); });
        break;
    }
    case 38: {
        Carbon_MPv10Axis r;
        in >> r;
        // The four getters run inside the writer, so this axis keeps its defaults in all other
        // fields.
        ok = writesCleanly([&](QDataStream &s) {
            Axis axis;
            axis.majorTics = r.getMajorATics();
            axis.minorTics = r.getMinorATics();
            axis.limits = r.getALimits();
            axis.labelFormat = r.getLabelFormat();
            s << Carbon_MPv42Axis(axis);
        });
        break;
    }
    case 39: {
        Carbon_MPv10SupPRECinfo sup;
        Carbon_MPv10PRECinfo prec;
        in >> prec >> sup;
        // The order counts: the first record creates the format and the second then changes it, so
        // the prefix check sees the result of both.
        LabelFormat format = prec.getLabelFormat();
        sup.getLabelSupFormat(format);
        ok = format.prefix.size() <= 19 && writesCleanly([&](QDataStream &s) { s << Carbon_MPv42PRECinfo(format); });
        break;
    }
    case 40: {
        Carbon_MPOldPlotOptions r;
        in >> r;
        PlotSettings settings;
        r.convertOldPlotOptions(settings);
        // The whole settings object is converted, but only its x axis is written back.
        ok = writesCleanly([&](QDataStream &s) { s << Carbon_MPv42Axis(settings.axisOptions.x); });
        break;
    }
    case 41: {
        Carbon_OldBoxItem r;
        in >> r;
        // The length supplies both arguments: 301 bytes give 1 and 0, 300 bytes give 0 and -1. The
        // second one ranges from -1 to 298.
        const PlotObject object = r.getPlotObject(input.size() % 2, short(input.size() % 300 - 1));
        // The picture data can't be longer than the input that carried it.
        ok = r.picture.size() <= input.size();
        ok = ok && writesCleanly([&](QDataStream &s) { writeOldPlotObject(s, object, fonts, TableLabelOptions()); });
        break;
    }
    case 42: {
        Carbon_OldArrowItem r;
        in >> r;
        const QVector<ArrowHead> heads{ArrowHead(0), ArrowHead(1), ArrowHead(6)};
        const PlotObject object = r.getPlotObject(input.size() % 2, heads);
        ok = writesCleanly([&](QDataStream &s) { writeOldPlotObject(s, object, fonts, TableLabelOptions()); });
        break;
    }
    case 43:
    case 44: {
        Carbon_MPPlotDefaults r;
        // The variant is 1 or 2 here, not counted from 0 as in the other families, and
        // getPlotDefaults() must get the same number.
        r.readFromStream(in, family - 42);
        const PlotDefaults d = r.getPlotDefaults(PlotDefaults(), family - 42);
        // Of the converted defaults only the frame attributes are written back.
        ok = writesCleanly([&](QDataStream &s) { s << Carbon_MPAttributes(d.frameAttributes); });
        break;
    }
    case 45: {
        Carbon_LayoutPlotListItem r;
        in >> r;
        ok = writesCleanly([&](QDataStream &s) { s << r; });
        break;
    }
    case 46: {
        // This family only reads: ok stays true, so it can't make the function return false.
        Carbon_MPv10LAxisInfo r;
        in >> r;
        break;
    }
    default: {
        Carbon_MPv10Tics r;
        in >> r;
        ok = writesCleanly([&](QDataStream &s) { s << Carbon_MPv42Tics(r.getATics()); });
        break;
    }
    }
    return ok;
}

} // namespace OldPlotRecordInputs
