#pragma once

#include <QString>

class QDataStream;

// The number or date format of axis tick labels, value labels and fit labels.
class LabelFormat
{
public:
    enum : quint32 { StreamTag = 0xF0000038u };
    enum : qint16 { StreamVersion = 1 };

    enum Flags : short { TrailingZeros = 0x1, Thousands = 0x2, RelativeTime = 0x4, IntlNumber = 0x8 };
    enum Options : short {
        ShowPrefix = 0x1,
        ShowSuffix = 0x2,
        ShortYear = 0x4,
        // Exponent styles; none set is the "1 10\u3" form.
        TimesTenSpaced = 0x10, // "1 x 10\u3"
        TimesTen = 0x20,       // "1x10\u3"
        LowerE = 0x40,         // "1e+3"
        UpperE = 0x80,         // "1E+3"
        ExponentStyles = 0xF0
    };

    LabelFormat() = default;
    LabelFormat(const LabelFormat &) = default;
    LabelFormat &operator=(const LabelFormat &) = default;
    virtual ~LabelFormat() = default;

    bool showTrailingZeros() const { return flags & TrailingZeros; }
    bool showThousnads() const { return flags & Thousands; }
    bool isRelativeTime() const { return flags & RelativeTime; }
    bool isIntlNumber() const { return flags & IntlNumber; }
    bool showPrefix() const { return options & ShowPrefix; }
    bool showSuffix() const { return options & ShowSuffix; }
    bool useShortYear() const { return options & ShortYear; }

    void setShowTrailingZeros(bool on) { setFlag(flags, TrailingZeros, on); }
    void setShowThousnads(bool on) { setFlag(flags, Thousands, on); }
    void setIsRelativeTime(bool on) { setFlag(flags, RelativeTime, on); }
    void setIsIntlNumber(bool on) { setFlag(flags, IntlNumber, on); }
    void setShowPrefix(bool on) { setFlag(options, ShowPrefix, on); }
    void setShowSuffix(bool on) { setFlag(options, ShowSuffix, on); }
    void setUseShortYear(bool on) { setFlag(options, ShortYear, on); }
    void setOptionsBit(short bits) { options = static_cast<short>(options | bits); }
    void clearOptionsBit(short bits) { options = static_cast<short>(options & ~bits); }

    // The int argument is ignored; the record has one layout.
    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag or an unknown version.
    void readFromStream(QDataStream &stream);

    bool operator==(const LabelFormat &o) const
    {
        return notation == o.notation && dateFormat == o.dateFormat && timeFormat == o.timeFormat &&
               digits == o.digits && flags == o.flags && options == o.options && prefix == o.prefix &&
               suffix == o.suffix;
    }
    bool operator!=(const LabelFormat &o) const { return !(*this == o); }

    short notation = 2;   // 0 scientific, 1 fixed, 2 general, 3 engineering
    short dateFormat = 0; // date format code 0 to 13
    short timeFormat = 0; // relative-time format code 0 to 9
    short digits = 4;     // digits of numbers; precision of dates and times
    short flags = 0;
    short options = 0;
    QString prefix;
    QString suffix;

private:
    static void setFlag(short &field, short bit, bool on)
    {
        field = static_cast<short>(on ? (field | bit) : (field & ~bit));
    }
};
