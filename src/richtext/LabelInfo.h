#pragma once

class QFontMetricsF;

// Vertical metrics of a label, a line or a piece of a run, in device pixels.
class LabelInfo
{
public:
    LabelInfo() = default;
    LabelInfo(double ascentValue, double descentValue, double leadingValue)
        : ascent(ascentValue)
        , descent(descentValue)
        , leading(leadingValue)
    {
    }
    explicit LabelInfo(const QFontMetricsF &metrics);
    LabelInfo(const LabelInfo &other) = default;
    LabelInfo &operator=(const LabelInfo &other) = default;
    virtual ~LabelInfo();

    // keepLarger keeps the larger of each pair of values.
    void setAllValues(const LabelInfo &other, bool keepLarger);
    void setAllValues(const QFontMetricsF &metrics, bool keepLarger);
    void setAscent(double value, bool keepLarger);
    void setAscent(const LabelInfo &other, bool keepLarger) { setAscent(other.ascent, keepLarger); }
    void setAscent(const QFontMetricsF &metrics, bool keepLarger);
    void setDescent(double value, bool keepLarger);
    void setDescent(const LabelInfo &other, bool keepLarger) { setDescent(other.descent, keepLarger); }
    void setDescent(const QFontMetricsF &metrics, bool keepLarger);
    void setLeading(double value, bool keepLarger);
    void setLeading(const LabelInfo &other, bool keepLarger) { setLeading(other.leading, keepLarger); }
    void setLeading(const QFontMetricsF &metrics, bool keepLarger);

    double lineSpacing() const { return ascent + descent + leading; }
    double height() const { return ascent + descent; }
    double drop() const { return descent + leading; }

    double ascent = 0.0;
    double descent = 0.0;
    double leading = 0.0;
};

// The escape state of one line, handed from run to run. While measuring,
// baselineShift is +1 (superscript), -1 (subscript) or 0; while drawing it is
// the displacement in pixels, negative upwards.
class LineOptions
{
public:
    explicit LineOptions(int shift = 0, int altFont = 0)
        : baselineShift(shift)
        , altFontOn(altFont)
    {
    }
    virtual ~LineOptions();

    static bool isZero(double value);
    // Equal within a relative tolerance of 1e-12.
    static bool isEqual(double a, double b);

    bool hasShift() const { return !isZero(baselineShift); }
    bool isAltFontOn() const { return !isZero(altFontOn); }
    bool isSuperscript() const { return isEqual(baselineShift, 1.0); }
    bool isSubscript() const { return isEqual(baselineShift, -1.0); }

    double baselineShift = 0.0;
    double altFontOn = 0.0;
};
