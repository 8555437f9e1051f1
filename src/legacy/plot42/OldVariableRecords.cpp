/*
 * Converts plot style settings to and from fixed-layout records and streams those records field by
 * field. Saving builds a record from current settings and calls writeToStream; loading calls
 * readFromStream and then a getter that returns current settings. Where a method takes a selector,
 * non-zero picks a shorter layout, so reading and converting must use the same one. The order of
 * the stream calls is the layout itself: a field moved in a writer must move in its reader too.
 * Values coded differently on the two sides, such as fill patterns and flag words, are translated
 * on the way.
 */
#include "legacy/plot42/OldVariableRecords.h"

#include "core/CarbonTypes.h"
#include "legacy/plot42/OldRecordIO.h"
#include "plot/settings/DefaultPlotSettings.h"

using namespace OldRecordIO;

// ---- variable block ----

short toOldVariablePattern(short pattern)
{
    // Current 20 and 21 become old 0 and 1, which leaves old 20 and 21 for current 22 and 23.
    // Current 0 and 1 pass through unchanged, so they share their old codes with 20 and 21.
    switch (pattern) {
    case 20: return 0;
    case 21: return 1;
    case 22: return 20;
    case 23: return 21;
    default: return pattern;
    }
}

short fromOldVariablePattern(short pattern)
{
    // Reverses the upper pair: 22 was stored as 20 and returns as 22. An old 0 or 1 stays, because
    // the stored value does not tell whether it came from 0 or 20, or from 1 or 21.
    switch (pattern) {
    case 20: return 22;
    case 21: return 23;
    default: return pattern;
    }
}

Carbon_MPv42VariableSettings::Carbon_MPv42VariableSettings()
{
    // The array has no initializer, so this fill gives slots beyond the supplied variables a
    // defined 0. The converting constructor delegates here first for that reason.
    for (auto &array : values)
        std::fill(array, array + Slots, short(0));
}

Carbon_MPv42VariableSettings::Carbon_MPv42VariableSettings(const QVector<VariableSettings> &variables)
    : Carbon_MPv42VariableSettings()
{
    const int count = std::min(int(Slots), variables.size());
    for (int i = 0; i < count; ++i) {
        // Index 0 feeds the even arrays and index 1 the odd ones. FillPattern is property 3, so
        // the main pattern goes to array 6 and the fit pattern to array 7.
        const VSettings *styles[2] = {&variables[i].main, &variables[i].fit};
        for (int line = 0; line < 2; ++line) {
            const VSettings &s = *styles[line];
            values[2 * Marker + line][i] = s.marker;
            values[2 * MarkerCount + line][i] = s.markerCount;
            values[2 * Colour + line][i] = s.lineColor;
            values[2 * FillPattern + line][i] = toOldVariablePattern(s.fillPattern);
            values[2 * LineStyle + line][i] = s.lineStyle;
            values[2 * LineWidth + line][i] = s.lineWidth;
            values[2 * MarkerShow + line][i] = s.markerShow;
            values[2 * MarkerSize + line][i] = s.markerSize;
        }
    }
}

VSettings Carbon_MPv42VariableSettings::getSettings(int i, int line) const
{
    VSettings s;
    // An index outside the 99 slots yields default settings instead of reading past the array.
    if (i < 0 || i >= Slots)
        return s;
    s.marker = values[2 * Marker + line][i];
    s.markerCount = values[2 * MarkerCount + line][i];
    s.lineColor = values[2 * Colour + line][i];
    // The record has no array for a fill colour, so the line colour serves for both.
    s.fillColor = s.lineColor;
    // Taken as held: after readFromStream this is a current code, but straight after the
    // converting constructor it is still an old one.
    s.fillPattern = values[2 * FillPattern + line][i];
    s.lineStyle = values[2 * LineStyle + line][i];
    s.lineWidth = values[2 * LineWidth + line][i];
    s.markerShow = values[2 * MarkerShow + line][i];
    s.markerSize = values[2 * MarkerSize + line][i];
    return s;
}

void Carbon_MPv42VariableSettings::getVariables(QVector<VariableSettings> &variables, int selector) const
{
    // The vector is not resized. Entries beyond the count keep the styles they had, so a short
    // record changes at most the first 20.
    const int count = std::min(selector != 0 ? int(ShortSlots) : int(Slots), variables.size());
    for (int i = 0; i < count; ++i) {
        variables[i].main = getVarSettings(i);
        variables[i].fit = getFitSettings(i);
    }
}

QDataStream &Carbon_MPv42VariableSettings::writeToStream(QDataStream &stream, int selector) const
{
    // Either way all 16 arrays go out, main before fit for each property. With 16-bit entries that
    // makes 3168 bytes for 99 slots and 640 for 20.
    const int count = selector != 0 ? ShortSlots : Slots;
    for (int array = 0; array < Arrays; ++array) {
        // Arrays 0 and 1 hold the markers. In the short layout marker 40 goes out as 4; in the
        // long one it stays 40.
        const bool marker = array / 2 == Marker;
        for (int i = 0; i < count; ++i) {
            // The 20-entry layout knows 36 markers; the division truncates, so -1 stays.
            const short value = (marker && selector != 0) ? short(values[array][i] % 36) : values[array][i];
            stream << value;
        }
    }
    return stream;
}

QDataStream &Carbon_MPv42VariableSettings::readFromStream(QDataStream &stream, int selector)
{
    const int count = selector != 0 ? ShortSlots : Slots;
    for (int array = 0; array < Arrays; ++array) {
        getArray(stream, values[array], count);
        // The slots this read filled hold current fill patterns from here on;
        // a reader that fills the arrays itself takes the values as stored.
        if (array / 2 == FillPattern)
            for (int i = 0; i < count; ++i)
                values[array][i] = fromOldVariablePattern(values[array][i]);
    }
    return stream;
}

// ---- error bars ----

Carbon_MPv42ErrData::Carbon_MPv42ErrData(const ErrOptions &o)
    : e1(o.percent), e2(o.fixedValue), e3(o.stdDevCount), kind(qint8(o.upperType & 0xFF)),
      secondKind(qint8(o.lowerType & 0xFF)), o3(o.upperColumn), o4(o.lowerColumn), flags(short(o.flags ^ 2)),
      color(o.color), width(o.lineWidth)
{
}

// The type bytes are signed, so a type of -1, cut to 0xFF when stored, widens back to -1 here.
ErrOptions Carbon_MPv42ErrData::getErrOptions() const
{
    ErrOptions o;
    o.percent = e1;
    o.fixedValue = e2;
    o.stdDevCount = e3;
    o.upperType = kind;
    o.lowerType = secondKind;
    o.upperColumn = o3;
    o.lowerColumn = o4;
    // The same exclusive-or as in the constructor, so it cancels out: flags 0 are stored as 2 and
    // return as 0, and the other bits pass unchanged.
    o.flags = short(flags ^ 2);
    o.color = color;
    o.lineWidth = width;
    return o;
}

QDataStream &Carbon_MPv42ErrData::writeToStream(QDataStream &stream, int selector) const
{
    writeDouble(stream, e1);
    writeDouble(stream, e2);
    writeDouble(stream, e3);
    stream << kind << secondKind << o3 << o4 << flags;
    if (selector == 0)
        stream << color << width;
    return stream;
}

QDataStream &Carbon_MPv42ErrData::readFromStream(QDataStream &stream, int selector)
{
    getDouble(stream, e1);
    getDouble(stream, e2);
    getDouble(stream, e3);
    get(stream, kind);
    get(stream, secondKind);
    get(stream, o3);
    get(stream, o4);
    get(stream, flags);
    // The short layout ends before these two fields, and reading them would eat into the next
    // record. They keep their earlier values until setShortFormDefaults sets them.
    if (selector == 0) {
        get(stream, color);
        get(stream, width);
    }
    return stream;
}

Carbon_MPv42ErrInfo::Carbon_MPv42ErrInfo(const EBar &bar)
    : xOn(bar.xOn ? 1 : 0), yOn(bar.yOn ? 1 : 0), x(bar.x), y(bar.y), value(short(bar.dataWindowId & 0xFFFF))
{
}

EBar Carbon_MPv42ErrInfo::getEBar() const
{
    EBar bar;
    bar.xOn = xOn != 0;
    bar.yOn = yOn != 0;
    bar.x = x.getErrOptions();
    bar.y = y.getErrOptions();
    bar.dataWindowId = value;
    return bar;
}

// Belongs between a short-form read and getEBar, which copies colour and width into the result
// without knowing which layout was read.
void Carbon_MPv42ErrInfo::setShortFormDefaults(int variable)
{
    x.color = y.color = short(getDefaultColor(variable));
    x.width = y.width = 0;
}

QDataStream &Carbon_MPv42ErrInfo::writeToStream(QDataStream &stream, int selector) const
{
    stream << xOn << yOn;
    x.writeToStream(stream, selector);
    y.writeToStream(stream, selector);
    // The trailing zero word fills the place of spare. The reader consumes it as well, so that a
    // following record starts at the right byte.
    stream << value << qint16(0);
    return stream;
}

QDataStream &Carbon_MPv42ErrInfo::readFromStream(QDataStream &stream, int selector)
{
    get(stream, xOn);
    get(stream, yOn);
    x.readFromStream(stream, selector);
    y.readFromStream(stream, selector);
    get(stream, value);
    get(stream, spare);
    return stream;
}

namespace {
// Builds one current error part from the oldest layout, which has a single kind and a single
// column number for both directions.
void setOldErrorPart(ErrOptions &o, short kind, float e1, float e2, short size, short partSwitch, bool plotSwitch,
                     int variable)
{
    o.upperType = kind;
    // A lower type of -1 sets the lower half apart from the upper. With kind 3 and partSwitch 1
    // the result is upper 3, lower -1; with kind 1 and partSwitch 1 both are 1, unless plotSwitch
    // is set.
    o.lowerType = (plotSwitch || (kind == 3 && partSwitch != 0)) ? short(-1) : kind;
    o.percent = double(e1);
    o.fixedValue = double(e2);
    o.stdDevCount = 1.0;
    o.upperColumn = size;
    o.lowerColumn = size;
    // This word is already in the current sense and is not inverted as in the 4.2 record. Either
    // switch clears it to 0.
    o.flags = (partSwitch == 0 && !plotSwitch) ? short(2) : short(0);
    o.color = short(getDefaultColor(variable));
    o.lineWidth = 0;
}
} // namespace

EBar Carbon_MPv10ErrInfo::getEBar(bool plotKindSwitch, int variable) const
{
    EBar bar;
    bar.xOn = xOn != 0;
    bar.yOn = yOn != 0;
    bar.dataWindowId = value;
    setOldErrorPart(bar.x, xKind, xE1, xE2, xSize, xSwitch, plotKindSwitch, variable);
    setOldErrorPart(bar.y, yKind, yE1, yE2, ySize, ySwitch, plotKindSwitch, variable);
    return bar;
}

// The fields do not come as one x block and one y block: on/off words and kinds alternate, then
// two x floats precede two y floats. This order has to stay as it is.
QDataStream &Carbon_MPv10ErrInfo::readFromStream(QDataStream &stream)
{
    get(stream, xOn);
    get(stream, yOn);
    get(stream, xKind);
    get(stream, yKind);
    get(stream, value);
    getFloat(stream, xE1);
    getFloat(stream, xE2);
    getFloat(stream, yE1);
    getFloat(stream, yE2);
    get(stream, xSize);
    get(stream, ySize);
    get(stream, xSwitch);
    get(stream, ySwitch);
    return stream;
}

// ---- arrow heads ----

Carbon_MPv42ArrowHead::Carbon_MPv42ArrowHead(const ArrowHead &head)
    : length(head.length), height(head.height), inset(head.inset), style(qint8(head.type & 0xFF))
{
}

ArrowHead Carbon_MPv42ArrowHead::getArrowHead() const
{
    // The stored dimensions, not the presets of the style.
    ArrowHead head;
    head.length = length;
    head.height = height;
    head.inset = inset;
    head.type = style;
    return head;
}

QDataStream &Carbon_MPv42ArrowHead::writeToStream(QDataStream &stream) const
{
    // The zero byte pairs with the one-byte style, which makes the record three 16-bit words and
    // two bytes, 8 bytes in all.
    stream << length << height << inset << style << qint8(0);
    return stream;
}

QDataStream &Carbon_MPv42ArrowHead::readFromStream(QDataStream &stream)
{
    get(stream, length);
    get(stream, height);
    get(stream, inset);
    get(stream, style);
    get(stream, spare);
    return stream;
}

// ---- label text attributes ----

Carbon_MPv42LDEF::Carbon_MPv42LDEF(const LAttributes &a, const OldMPFontList &fonts, short custom)
    : rotation(a.rotation), fontId(fonts.findFontId(a.family)), style(a.style), size(convertToOldTextSize(a.size)),
      color(a.color), kind(a.kind), customSize(custom)
{
    // Justification 1 sets 0x100 and 2 sets 0x10; any other value sets neither bit and reads back
    // as 0. Opaque text with justification 2 gives 0x11.
    flags = short((a.opaque ? 0x1 : 0) | (a.justification == 1 ? 0x100 : 0) | (a.justification == 2 ? 0x10 : 0));
}

// Fills what both public getters share. The family stays unset here, since one getter looks it up
// by font id and the other is handed it.
LAttributes Carbon_MPv42LDEF::common() const
{
    LAttributes a;
    a.rotation = rotation;
    a.style = short(style & 7);
    // A record filled without readFromStream may still hold a size below 1, so the floor is
    // applied here too.
    a.size = convertFromOldTextSize(size < 1 ? short(1) : size);
    a.color = color;
    a.kind = kind;
    a.opaque = flags & 0x1;
    // Bit 0x10 is tested first, so a word with both bits set reads as justification 2.
    a.justification = (flags & 0x10) ? short(2) : (flags & 0x100) ? short(1) : short(0);
    return a;
}

LAttributes Carbon_MPv42LDEF::getLAttributes(const OldMPFontList &fonts) const
{
    LAttributes a = common();
    a.family = fonts.findFontName(fontId);
    return a;
}

LAttributes Carbon_MPv42LDEF::getLAttributesLTV12(const QString &family) const
{
    LAttributes a = common();
    a.family = family;
    // Replaces the colour set by common, because these files store a colour constant where later
    // ones store a value usable as it is.
    a.color = Carbon_ConvertIndexColor(color);
    return a;
}

QDataStream &Carbon_MPv42LDEF::writeToStream(QDataStream &stream) const
{
    stream << rotation << fontId << style << size << color << kind << customSize << flags;
    return stream;
}

QDataStream &Carbon_MPv42LDEF::readFromStream(QDataStream &stream)
{
    get(stream, rotation);
    get(stream, fontId);
    get(stream, style);
    get(stream, size);
    get(stream, color);
    get(stream, kind);
    get(stream, customSize);
    get(stream, flags);
    if (size < 1)
        size = 1;
    return stream;
}

// An operator cannot be given a selector, so code that needs the short form of the first three
// records calls their stream methods itself.
MP_OLD_RECORD_OPERATORS_0(Carbon_MPv42VariableSettings)
MP_OLD_RECORD_OPERATORS_0(Carbon_MPv42ErrData)
MP_OLD_RECORD_OPERATORS_0(Carbon_MPv42ErrInfo)
MP_OLD_RECORD_OPERATORS(Carbon_MPv42ArrowHead)
MP_OLD_RECORD_OPERATORS(Carbon_MPv42LDEF)

QDataStream &operator>>(QDataStream &stream, Carbon_MPv10ErrInfo &record) { return record.readFromStream(stream); }
