#include "data/window/DataWindow.h"

#include "shell/DataWindowSettings.h"
#include "core/Accessors.h"
#include "core/UsableCores.h"
#include "data/columns/CellText.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableSizeCommands.h"
#include "data/grid/WidestText.h"
#include "data/window/DataWindowFormatCommands.h"
#include "data/window/CFData.h"

#include <QUndoStack>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

enum { EmptyColumnWidth = 40, WidthMargin = 20, BoldWeight = 75, NormalWeight = 50, BoldAbove = 57 };

void setFlag(NumberFormat &format, unsigned short bit, bool on)
{
    if (on)
        format.setFlagBit(bit);
    else
        format.clearFlagBit(bit);
}

} // namespace

CFData DataWindow::getColumnSettings(int column) const
{
    CFData settings;
    if (!checkColumnIndex(column))
        return settings;
    const ColumnInfo &info = columns.at(column)->getColumnInfo();
    const QFont &font = info.getFont();
    settings.fontFamily = font.family();
    settings.pointSize = font.pointSize();
    settings.bold = font.weight() > BoldAbove;
    settings.italic = font.italic();
    settings.underline = font.underline();
    settings.textColor = info.getTextColor();
    settings.backgroundColor = info.getBackgroundColor();
    settings.columnWidth = grid() ? grid()->getColumnWidth(column) : settings.columnWidth;
    settings.alignLeft = info.getAlignment() == ColumnInfo::AlignLeft;
    settings.alignRight = info.getAlignment() == ColumnInfo::AlignRight;
    settings.alignCentre = !settings.alignLeft && !settings.alignRight;
    settings.numberType = CFData::mapMPDataTypeToCFNumberType(getColumnDataType(column), info.isRelativeTime());
    settings.numberFormat = CFData::mapMPDecimalFormatToCFNumberFormat(info.getDecimalFormat());
    settings.dateFormat = info.getDateFormat();
    settings.timeFormat = info.getTimeFormat();
    settings.digits = info.getDigits();
    settings.showThousands = info.showThousands();
    settings.showTrailingZeros = info.showTrailingZeros();
    settings.numericType = CFData::isNumericType(settings.numberType);
    return settings;
}

void DataWindow::getColumnFormatSettings(CFData &settings) const
{
    const DataTableCellRange range = getSelectionRange();
    settings = getColumnSettings(range.startColumn);
    if (range.startColumn >= range.endColumn)
        return;
    settings.common = CFData::Common();
    CFData::Common &common = settings.common;
    for (int c = range.startColumn + 1; c <= range.endColumn && checkColumnIndex(c); ++c) {
        const CFData other = getColumnSettings(c);
        common.fontFamily &= other.fontFamily == settings.fontFamily;
        common.pointSize &= other.pointSize == settings.pointSize;
        common.textColor &= other.textColor == settings.textColor;
        common.bold &= other.bold == settings.bold;
        common.underline &= other.underline == settings.underline;
        common.italic &= other.italic == settings.italic;
        common.columnWidth &= other.columnWidth == settings.columnWidth;
        common.alignment &= other.alignLeft == settings.alignLeft && other.alignCentre == settings.alignCentre &&
                            other.alignRight == settings.alignRight;
        common.backgroundColor &= other.backgroundColor == settings.backgroundColor;
        if (other.numberType != settings.numberType) {
            common.numberType = false;
            if (!CFData::isNumericType(other.numberType))
                settings.numericType = false;
        }
        common.numberFormat &= other.numberFormat == settings.numberFormat;
        common.dateFormat &= other.dateFormat == settings.dateFormat;
        common.timeFormat &= other.timeFormat == settings.timeFormat;
        common.digits &= other.digits == settings.digits;
        common.showThousands &= other.showThousands == settings.showThousands;
        common.showTrailingZeros &= other.showTrailingZeros == settings.showTrailingZeros;
    }
    if (!common.numberType && !settings.numericType) {
        common.numberFormat = false;
        common.dateFormat = false;
        common.timeFormat = false;
        common.digits = false;
    }
}

void DataWindow::applyColumnFormatSettings(CFData &settings)
{
    DataTableCellRange range = getSelectionRange();
    boundCellRange(range);
    buildApplyColumnFormatSettings(settings, range, getCurrentCell());
    settings.changeFlags = 0;
}

bool DataWindow::applyColumnFormatSettingsCmd(const CFData &settings, const DataTableCellRange &range)
{
    bool failed = false;
    for (int c = range.startColumn; c <= range.endColumn; ++c)
        failed |= setColumnStyle(settings, c);
    setWindowChanged(true);
    return failed;
}

bool DataWindow::checkDataColumnTypeChange(const CFData &settings, int column) const
{
    if (!checkColumnIndex(column) || !settings.changes(CFData::NumberGroup | CFData::NumberType))
        return false;
    return CFData::mapCFNumberTypeToMPDataType(settings.numberType) != getColumnDataType(column);
}

bool DataWindow::setColumnStyle(const CFData &settings, int column)
{
    if (!checkColumnIndex(column))
        return false;
    bool failed = false;
    if (settings.changes(CFData::NumberGroup)) {
        if (settings.changes(CFData::NumberType)) {
            const MP::DataTypes type = CFData::mapCFNumberTypeToMPDataType(settings.numberType);
            failed = changeDataTypeCmd(column, type, false) != 0;
            setFlag(getColumnInfo(column), NumberFormat::RelativeTime,
                    settings.numberType == CFData::CFTime && getColumnDataType(column) == MP::DateTimeType);
        }
        ColumnInfo &info = getColumnInfo(column);
        if (settings.changes(CFData::NumberFormatBit))
            info.setDecimalFormat(short(CFData::mapCFNumberFormatToMPDecimalFormat(settings.numberFormat)));
        if (settings.changes(CFData::DateFormat))
            info.setDateFormat(short(settings.dateFormat));
        if (settings.changes(CFData::TimeFormat))
            info.setTimeFormat(short(settings.timeFormat));
        if (settings.changes(CFData::Digits))
            info.setDigits(short(settings.digits));
        if (settings.changes(CFData::ShowThousands))
            setFlag(info, NumberFormat::ShowThousands, settings.showThousands);
        if (settings.changes(CFData::ShowTrailingZeros))
            setFlag(info, NumberFormat::ShowTrailingZeros, settings.showTrailingZeros);
    }
    ColumnInfo &info = getColumnInfo(column);
    if (settings.changes(CFData::BackgroundColor))
        info.setBackgroundColor(settings.backgroundColor);
    if (settings.changes(CFData::TextColor))
        info.setTextColor(settings.textColor);
    if (settings.changes(CFData::Alignment))
        info.setAlignment(settings.alignLeft     ? ColumnInfo::AlignLeft
                          : settings.alignCentre ? ColumnInfo::AlignCentre
                                                 : ColumnInfo::AlignRight);
    QFont font = info.getFont();
    if (settings.changes(CFData::Italic))
        font.setItalic(settings.italic);
    if (settings.changes(CFData::Underline))
        font.setUnderline(settings.underline);
    if (settings.changes(CFData::Bold))
        font.setWeight(settings.bold ? BoldWeight : NormalWeight);
    if (settings.changes(CFData::PointSize) && settings.pointSize > 0)
        font.setPointSize(settings.pointSize);
    if (settings.changes(CFData::FontFamily))
        font.setFamily(settings.fontFamily);
    info.setFont(font);
    return failed;
}

namespace {

// Evenly spread rows a bounded fit measures, the first and last among them:
// a margin beside the rows the scan ranks (extremes, most digits, nearest
// below a power of ten, longest text), which set the widths. At 2,000 their
// formatting was a sixth of a 10,000-row import.
constexpr int SampledRows = 500;
// The characters of a long text measured first: enough to pass the widest
// column in any font a column shows.
constexpr int ShownCharacters = 256;

// 2^52: a double at least this large is a whole number, and adding it to a
// smaller one that is not negative rounds that one to a whole number.
constexpr double WholeAbove = 4503599627370496.0;

// nearbyint of 0 <= x < 2^52 in the default rounding, without the library
// call that the baseline instruction set makes of it (most of a scan).
inline double nearestWhole(double x)
{
    return (x + WholeAbove) - WholeAbove;
}

// How many characters a number is likely to show: its sign, its integer
// digits and the decimals it needs up to a double's precision. A ranking,
// not a text: it finds the value with the most digits without formatting
// every row. Bounded by digitBound.
inline int digitBound(double value, int &integerDigits)
{
    const double magnitude = std::fabs(value);
    quint64 bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    // ilogb of a normal magnitude, which every one of 10 or more is.
    const int exponent = int(bits >> 52) - 1023;
    integerDigits = magnitude >= 10 ? int((exponent + 1) * 0.30103) + 1 : 1;
    return (value < 0) + std::max(14, integerDigits);
}

inline int digitScore(double value, int integerDigits)
{
    double x = std::fabs(value);
    if (x < WholeAbove) {
        double whole = nearestWhole(x);
        if (whole > x)
            whole -= 1;
        x -= whole;
    } else {
        x = 0;
    }
    const int decimals = std::max(0, 14 - integerDigits);
    int k = 0;
    // x stays below 10^13 here, inside nearestWhole's range.
    for (; k < decimals; ++k) {
        const double whole = nearestWhole(x);
        if (std::fabs(x - whole) <= 1e-14 * std::max(1.0, x))
            break;
        x *= 10;
    }
    return (value < 0) + integerDigits + k;
}

// Magnitudes outside [1e-4, 1e14) are shown as a mantissa and an exponent,
// whose digits the decimals of digitScore do not see (every value below
// 1e-14 scores 1 there): they are ranked by mantissaScore as well.
constexpr double MantissaBelow = 1e-4, MantissaFrom = 1e14;

// 10^k for k from -308 to 308, by k + 308.
std::vector<double> powersOfTen()
{
    std::vector<double> powers(617);
    for (int k = -308; k <= 308; ++k)
        powers[size_t(k + 308)] = std::pow(10.0, k);
    return powers;
}
const std::vector<double> PowersOfTen = powersOfTen();

// The digits of the exponent a magnitude that is not 0 is shown with.
inline int exponentDigits(double magnitude)
{
    return magnitude < 1e-99 || magnitude >= 1e100 ? 3 : magnitude < 1e-9 || magnitude >= 1e10 ? 2 : 1;
}

// How many characters a magnitude shown as a mantissa of at most `shown`
// digits and an exponent is likely to take: its sign, the mantissa's digits
// (as digitScore counts them, on the rounded mantissa) and the exponent's
// digits. A ranking, as digitScore is. Rounded, the mantissa of a subnormal
// leaves off the noise of its few bits.
int mantissaScore(double value, double magnitude, int shown)
{
    int exponent = int(std::floor(std::ilogb(magnitude) * 0.30102999566398120));
    const auto scaled = [&](int e) {
        // 10^-e may not be a double: below 1e-300 the magnitude is raised first.
        return e < -300 ? magnitude * 1e300 * PowersOfTen[size_t(-e - 300 + 308)] : magnitude * PowersOfTen[size_t(-e + 308)];
    };
    double mantissa = scaled(exponent);
    if (mantissa >= 10 && exponent < 308)
        mantissa = scaled(++exponent);
    const double unit = PowersOfTen[size_t(shown - 1 + 308)];
    mantissa = nearestWhole(mantissa * unit) / unit;
    if (mantissa >= 10) {
        mantissa /= 10;
        ++exponent;
    }
    const int shownExponent = std::abs(exponent);
    return (value < 0) + (shownExponent >= 100 ? 3 : shownExponent >= 10 ? 2 : 1) + digitScore(mantissa, 1);
}

// What a scan of a column's rows from..to-1 found for a bounded fit: the
// first row of each extreme, so that parts scanned apart and joined in
// order pick the rows one scan of them all would.
struct RowScan {
    int low = -1, high = -1, smallest = -1, most = -1, mostScore = -1, longest = -1, longestSize = -1;
    int mostMantissa = -1, mostMantissaScore = -1;
    double lowValue = 0, highValue = 0, smallestMagnitude = 0;
    // For a column of floating-point numbers, by places of sign and
    // magnitude (octavePlace), the row of the largest magnitude and that
    // magnitude: they hold the value nearest below each power of ten, which
    // its format may round up to a text one character longer than any other
    // of its decade (0.0999999 shown as 0.100000). Only the places that hold
    // a value, by place: a column's values lie in a few of the thousands.
    struct Near {
        int place = 0;
        int row = -1;
        double magnitude = 0;
    };
    std::vector<Near> nearPower;

    // The places of a later part join these; in a place both hold, the
    // later part's row only when its magnitude is larger.
    void joinNear(const std::vector<Near> &later)
    {
        if (later.empty())
            return;
        if (nearPower.empty()) {
            nearPower = later;
            return;
        }
        std::vector<Near> joined;
        joined.reserve(nearPower.size() + later.size());
        size_t i = 0, j = 0;
        while (i < nearPower.size() || j < later.size()) {
            if (j == later.size() || (i < nearPower.size() && nearPower[i].place < later[j].place)) {
                joined.push_back(nearPower[i++]);
            } else if (i == nearPower.size() || later[j].place < nearPower[i].place) {
                joined.push_back(later[j++]);
            } else {
                joined.push_back(later[j].magnitude > nearPower[i].magnitude ? later[j] : nearPower[i]);
                ++i;
                ++j;
            }
        }
        nearPower = std::move(joined);
    }

    void join(const RowScan &later)
    {
        joinNear(later.nearPower);
        if (later.low >= 0 && (low < 0 || later.lowValue < lowValue)) {
            low = later.low;
            lowValue = later.lowValue;
        }
        if (later.high >= 0 && (high < 0 || later.highValue > highValue)) {
            high = later.high;
            highValue = later.highValue;
        }
        if (later.smallest >= 0 && (smallest < 0 || later.smallestMagnitude < smallestMagnitude)) {
            smallest = later.smallest;
            smallestMagnitude = later.smallestMagnitude;
        }
        if (later.mostScore > mostScore) {
            most = later.most;
            mostScore = later.mostScore;
        }
        if (later.mostMantissaScore > mostMantissaScore) {
            mostMantissa = later.mostMantissa;
            mostMantissaScore = later.mostMantissaScore;
        }
        if (later.longestSize > longestSize) {
            longest = later.longest;
            longestSize = later.longestSize;
        }
    }
};

// The places a scan keeps the largest magnitude of: each of a double's
// 4,096 signs and binary exponents, split in two at the power of ten that
// its octave holds (if any). Every decade of either sign is whole octave
// places, a lower part and an upper part, so the largest magnitude below
// each power of ten is the largest of one of its places.
constexpr int OctavePlaces = 4096 * 2;

// The power of ten inside each binary octave [2^e, 2^(e+1)), by the
// exponent's bits; infinity where the octave holds none.
std::vector<double> octaveTens()
{
    std::vector<double> tens(2048, HUGE_VAL);
    for (int biased = 1; biased < 2047; ++biased) {
        const int e = biased - 1023;
        const double low = std::ldexp(1.0, e), high = std::ldexp(1.0, e + 1);
        const double ten = std::pow(10.0, std::ceil(e * 0.30102999566398120));
        if (ten >= low && ten < high)
            tens[size_t(biased)] = ten;
    }
    return tens;
}
const std::vector<double> OctaveTens = octaveTens();

// Every place's largest magnitude while a scan runs, with the places it
// touched: one table a thread, kept from scan to scan and cleared place by
// place. Made afresh for each column, its 128 KB were written, faulted in
// and walked whole again at every fit.
struct NearTable {
    std::vector<std::pair<int, double>> places = std::vector<std::pair<int, double>>(size_t(OctavePlaces), {-1, 0.0});
    // Room for every place: a scan never allocates, and so never fails
    // with the table half written.
    std::vector<unsigned short> touched = std::vector<unsigned short>(size_t(OctavePlaces));
};

NearTable &nearTable()
{
    thread_local NearTable table;
    return table;
}

// The place of a finite value that is not 0, of the given magnitude.
inline size_t octavePlace(double value, double magnitude)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const size_t signAndExponent = size_t(bits >> 52);
    return signAndExponent * 2 + (magnitude >= OctaveTens[signAndExponent & 0x7FF]);
}

// The numbers below this have at most 14 integer digits by digitBound's
// reckoning, so their bound is their sign and 14: once a row has scored
// that, they need no ilogb to be passed over.
constexpr double FourteenDigitsBelow = 70368744177664.0; // 2^46

// The extremes of a block of rows that are all filled and finite: the least
// and largest value and the least magnitude that is not 0 (HUGE_VAL when all
// are 0). False when a row is empty, infinite or not a number.
struct BlockSummary {
    double low = HUGE_VAL, high = -HUGE_VAL, smallest = HUGE_VAL;
};

bool summarise(BlockSummary &b, const short *fill, const double *values, int n)
{
    b = BlockSummary();
#if defined(__SSE2__)
    // Two rows at a time, in two lanes each: the block's rows read once.
    const __m128i fillBit = _mm_set1_epi16(AbstractDataColumn::FillBit);
    __m128i unfilled = _mm_setzero_si128();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i *>(fill + i));
        unfilled = _mm_or_si128(unfilled, _mm_cmpeq_epi16(_mm_and_si128(f, fillBit), _mm_setzero_si128()));
    }
    if (_mm_movemask_epi8(unfilled))
        return false;
    for (; i < n; ++i)
        if (!(fill[i] & AbstractDataColumn::FillBit))
            return false;
    const __m128d zero = _mm_setzero_pd(), infinity = _mm_set1_pd(HUGE_VAL);
    const __m128d magnitudeBits = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    __m128d low0 = infinity, low1 = infinity, high0 = _mm_set1_pd(-HUGE_VAL), high1 = high0;
    __m128d small0 = infinity, small1 = infinity, finite = _mm_castsi128_pd(_mm_set1_epi64x(-1));
    auto take = [&](__m128d v, __m128d &low, __m128d &high, __m128d &small) {
        // v - v is 0 only for a finite v.
        finite = _mm_and_pd(finite, _mm_cmpeq_pd(_mm_sub_pd(v, v), zero));
        low = _mm_min_pd(low, v);
        high = _mm_max_pd(high, v);
        const __m128d magnitude = _mm_and_pd(v, magnitudeBits);
        small = _mm_min_pd(small, _mm_or_pd(magnitude, _mm_and_pd(_mm_cmpeq_pd(magnitude, zero), infinity)));
    };
    i = 0;
    for (; i + 4 <= n; i += 4) {
        take(_mm_loadu_pd(values + i), low0, high0, small0);
        take(_mm_loadu_pd(values + i + 2), low1, high1, small1);
    }
    for (; i < n; ++i)
        take(_mm_set1_pd(values[i]), low0, high0, small0);
    if (_mm_movemask_pd(finite) != 3)
        return false;
    const __m128d low = _mm_min_pd(low0, low1), high = _mm_max_pd(high0, high1), small = _mm_min_pd(small0, small1);
    b.low = std::min(_mm_cvtsd_f64(low), _mm_cvtsd_f64(_mm_unpackhi_pd(low, low)));
    b.high = std::max(_mm_cvtsd_f64(high), _mm_cvtsd_f64(_mm_unpackhi_pd(high, high)));
    b.smallest = std::min(_mm_cvtsd_f64(small), _mm_cvtsd_f64(_mm_unpackhi_pd(small, small)));
    return true;
#else
    for (int i = 0; i < n; ++i) {
        const double value = values[i];
        if (!(fill[i] & AbstractDataColumn::FillBit) || !std::isfinite(value))
            return false;
        b.low = std::min(b.low, value);
        b.high = std::max(b.high, value);
        const double magnitude = std::fabs(value);
        if (magnitude > 0)
            b.smallest = std::min(b.smallest, magnitude);
    }
    return true;
#endif
}

// The first row from `from` on whose value is found (its block holds one).
template <typename Test>
int firstRow(const double *values, int from, Test found)
{
    int r = from;
    while (!found(values[r]))
        ++r;
    return r;
}

// The fewest binary places, up to most and at most 3, in which every value of a
// block is whole (0 for whole numbers, 1 for halves, ...); -1 when there
// is none. A value of p <= 3 places, times 10^p, stays exact.
int binaryPlaces(const double *values, int n, int most)
{
    for (int places = 0; places <= std::min(most, 3); ++places) {
        const double scale = double(1 << places);
        bool whole = true;
        for (int i = 0; i < n && whole; ++i) {
            const double x = std::fabs(values[i]) * scale;
            whole = x >= WholeAbove || nearestWhole(x) == x;
        }
        if (whole)
            return places;
    }
    return -1;
}

// Rows summarised at once: enough to pass a block's extremes over at the
// cost of one comparison, few enough that a block mostly lies in one place.
constexpr int BlockRows = 64;
constexpr int PlainBlocksAfterGap = 7;

// The scan of a column of numbers held as Value, read straight from its
// array: the reader's test of the column's kind at every row was most of
// a scan's cost.
template <typename Value>
void scanValues(RowScan &s, const short *fill, const Value *values, int from, int to, bool digits,
                bool rounding, int shownDigits)
{
    NearTable *table = rounding ? &nearTable() : nullptr;
    // Kept in registers for the loop: the stores to s could alias the column.
    int low = s.low, high = s.high, smallest = s.smallest, most = s.most, mostScore = s.mostScore;
    double lowValue = s.lowValue, highValue = s.highValue, smallestMagnitude = s.smallestMagnitude;
    std::pair<int, double> *nearPower = table ? table->places.data() : nullptr;
    unsigned short *touched = table ? table->touched.data() : nullptr;
    size_t touchedCount = 0;
    auto scanNear = [&](int r, double value, double magnitude) {
        const size_t place = octavePlace(value, magnitude);
        std::pair<int, double> &near = nearPower[place];
        if (near.first < 0)
            touched[touchedCount++] = (unsigned short)place;
        if (near.first < 0 || magnitude > near.second)
            near = {r, magnitude};
    };
    auto scanDigits = [&](int r, double value, double magnitude) {
        if (magnitude < FourteenDigitsBelow && (value < 0) + 14 <= mostScore)
            return;
        int integerDigits = 0;
        if (digitBound(value, integerDigits) <= mostScore)
            return;
        const int score = digitScore(value, integerDigits);
        if (score > mostScore) {
            mostScore = score;
            most = r;
        }
    };
    int mostMantissa = s.mostMantissa, mostMantissaScore = s.mostMantissaScore;
    // Called for a magnitude outside [MantissaBelow, MantissaFrom) only: the
    // test of every row stays in the loop.
    auto scanMantissa = [&](int r, double value, double magnitude) {
        // At most its sign, its exponent and every digit its mantissa shows.
        if ((value < 0) + exponentDigits(magnitude) + shownDigits <= mostMantissaScore)
            return;
        const int score = mantissaScore(value, magnitude, shownDigits);
        if (score > mostMantissaScore) {
            mostMantissaScore = score;
            mostMantissa = r;
        }
    };
    auto scanRow = [&](int r) {
        if (!(fill[r] & AbstractDataColumn::FillBit))
            return;
        const double value = double(values[r]);
        if (!std::isfinite(value))
            return;
        if (low < 0 || value < lowValue) {
            low = r;
            lowValue = value;
        }
        if (high < 0 || value > highValue) {
            high = r;
            highValue = value;
        }
        const double magnitude = std::fabs(value);
        if (magnitude > 0 && (smallest < 0 || magnitude < smallestMagnitude)) {
            smallest = r;
            smallestMagnitude = magnitude;
        }
        if (rounding && magnitude > 0)
            scanNear(r, value, magnitude);
        if (digits) {
            scanDigits(r, value, magnitude);
            if (magnitude > 0 && (magnitude < MantissaBelow || magnitude >= MantissaFrom))
                scanMantissa(r, value, magnitude);
        }
    };
    int r = from;
    if constexpr (std::is_same_v<Value, double>) {
        // Whole blocks of filled, finite rows are passed by their extremes:
        // a row of a block is looked at only where the block holds a new
        // extreme, spans places of more than one magnitude, or has a row
        // with digits still to rank. Each finds the first row as the scan
        // of every row does.
        BlockSummary b;
        // After a block with an empty or non-finite row, the next few are
        // scanned row by row without being summarised first: a column with
        // many such rows would otherwise read every block twice.
        int plainBlocks = 0;
        for (; r + BlockRows <= to; r += BlockRows) {
            const int end = r + BlockRows;
            if (plainBlocks > 0 || !summarise(b, fill + r, values + r, BlockRows)) {
                plainBlocks = plainBlocks > 0 ? plainBlocks - 1 : PlainBlocksAfterGap;
                for (int q = r; q < end; ++q)
                    scanRow(q);
                continue;
            }
            if (low < 0 || b.low < lowValue) {
                low = firstRow(values, r, [&](double v) { return v == b.low; });
                lowValue = values[low];
            }
            if (high < 0 || b.high > highValue) {
                high = firstRow(values, r, [&](double v) { return v == b.high; });
                highValue = values[high];
            }
            if (b.smallest < HUGE_VAL && (smallest < 0 || b.smallest < smallestMagnitude)) {
                smallest = firstRow(values, r, [&](double v) { return std::fabs(v) == b.smallest; });
                smallestMagnitude = b.smallest;
            }
            if (rounding) {
                // The places rise with the magnitude for either sign: a block of
                // one sign whose least and largest magnitudes share a place lies
                // in that place whole.
                const bool positive = b.low > 0, negative = b.high < 0;
                const double least = positive ? b.low : -b.high, largest = positive ? b.high : -b.low;
                const size_t place = octavePlace(positive ? b.high : b.low, largest);
                if ((positive || negative) && octavePlace(positive ? b.low : b.high, least) == place) {
                    std::pair<int, double> &near = nearPower[place];
                    if (near.first < 0)
                        touched[touchedCount++] = (unsigned short)place;
                    if (near.first < 0 || largest > near.second)
                        near = {firstRow(values, r, [&](double v) { return std::fabs(v) == largest; }), largest};
                } else {
                    for (int q = r; q < end; ++q) {
                        const double magnitude = std::fabs(values[q]);
                        if (magnitude > 0)
                            scanNear(q, values[q], magnitude);
                    }
                }
            }
            if (digits) {
                // Every row passed over at once, as scanDigits would one by one.
                const double largest = std::max(b.high, -b.low);
                const bool negative = b.low < 0;
                bool ranked = largest < FourteenDigitsBelow && negative + 14 <= mostScore;
                if (!ranked) {
                    // Or by their bound when they are all whole numbers of
                    // halves, quarters or eighths: one of those scores its sign, its integer
                    // digits and at most as many decimals as its binary places.
                    int integerDigits = 0;
                    digitBound(largest, integerDigits);
                    if (negative + integerDigits <= mostScore) {
                        const int places = binaryPlaces(values + r, BlockRows, mostScore - negative - integerDigits);
                        ranked = places >= 0 && negative + integerDigits + places <= mostScore;
                    }
                }
                if (!ranked)
                    for (int q = r; q < end; ++q)
                        scanDigits(q, values[q], std::fabs(values[q]));
                const bool mantissas = b.smallest < MantissaBelow || largest >= MantissaFrom;
                // The exponent's digits are fewest near 1 and grow away from it.
                const int widestExponent = std::max(b.smallest < HUGE_VAL ? exponentDigits(b.smallest) : 1,
                                                    exponentDigits(largest));
                if (mantissas && negative + widestExponent + shownDigits > mostMantissaScore)
                    for (int q = r; q < end; ++q) {
                        const double magnitude = std::fabs(values[q]);
                        if (magnitude > 0 && (magnitude < MantissaBelow || magnitude >= MantissaFrom))
                            scanMantissa(q, values[q], magnitude);
                    }
            }
        }
    }
    for (; r < to; ++r)
        scanRow(r);
    s.low = low;
    s.high = high;
    s.smallest = smallest;
    s.most = most;
    s.mostScore = mostScore;
    s.mostMantissa = mostMantissa;
    s.mostMantissaScore = mostMantissaScore;
    s.lowValue = lowValue;
    s.highValue = highValue;
    s.smallestMagnitude = smallestMagnitude;
    if (!table)
        return;
    // The table is left clean whether or not the places can be kept.
    struct Cleared {
        std::pair<int, double> *places;
        const unsigned short *touched;
        size_t count;
        ~Cleared()
        {
            for (size_t i = 0; i < count; ++i)
                places[touched[i]] = {-1, 0.0};
        }
    } cleared{nearPower, touched, touchedCount};
    std::sort(touched, touched + touchedCount);
    std::vector<RowScan::Near> found;
    found.reserve(touchedCount);
    for (size_t i = 0; i < touchedCount; ++i)
        found.push_back({int(touched[i]), nearPower[touched[i]].first, nearPower[touched[i]].second});
    s.joinNear(found);
}

RowScan scanRows(const AbstractDataColumn &data, int from, int to)
{
    RowScan s;
    const short *fill = data.getFillPtr();
    if (data.getDataType() == MP::TextType) {
        const QString *texts = static_cast<const QString *>(data.getDataPtr());
        for (int r = from; r < to; ++r) {
            if (!(fill[r] & AbstractDataColumn::FillBit))
                continue;
            if (texts[r].size() > s.longestSize) {
                s.longestSize = texts[r].size();
                s.longest = r;
            }
        }
        return s;
    }
    // The rows a scan is given are the column's own.
    to = std::min(to, data.getColumnSize());
    // With trailing zeros shown every value has the format's digits, so
    // its sign and magnitude alone set its length.
    const bool rounding = data.getDataType() == MP::DoubleType || data.getDataType() == MP::FloatType;
    const NumberFormat &format = data.getColumnInfo().getNumberFormat();
    const bool digits = rounding && !format.showTrailingZeros();
    // The most significant digits a mantissa shows.
    const int shownDigits = std::clamp(int(format.getDigits()), 1, 15);
    const void *values = data.getDataPtr();
    switch (ColumnRows::kindOf(data.getDataType())) {
    case ColumnRows::FloatValues:
        scanValues(s, fill, static_cast<const float *>(values), from, to, digits, rounding, shownDigits);
        break;
    case ColumnRows::IntegerValues:
        scanValues(s, fill, static_cast<const int *>(values), from, to, digits, rounding, shownDigits);
        break;
    case ColumnRows::DoubleValues:
    case ColumnRows::TextRows:
        scanValues(s, fill, static_cast<const double *>(values), from, to, digits, rounding, shownDigits);
        break;
    }
    return s;
}

// The first and last filled rows of a column's first rows; first == rows
// when none is filled.
std::pair<int, int> filledSpan(const AbstractDataColumn &data, int rows)
{
    const short *fill = data.getFillPtr();
    int firstFilled = 0, lastFilled = rows - 1;
    while (firstFilled < rows && !(fill[firstFilled] & AbstractDataColumn::FillBit))
        ++firstFilled;
    while (lastFilled > firstFilled && !(fill[lastFilled] & AbstractDataColumn::FillBit))
        --lastFilled;
    return {firstFilled, lastFilled};
}

// The rows of a column longer than a bounded fit formats in full; scanned
// is the scan of its filled rows when made beforehand.
std::vector<int> sampleRows(const AbstractDataColumn &data, int rows, bool &empty, const RowScan *scanned = nullptr)
{
    std::vector<int> picked;
    picked.reserve(SampledRows + 8);
    for (int i = 0; i < SampledRows; ++i)
        picked.push_back(int(qint64(i) * (rows - 1) / (SampledRows - 1)));
    const auto [firstFilled, lastFilled] = filledSpan(data, rows);
    empty = firstFilled == rows;
    if (empty)
        return picked;
    picked.push_back(firstFilled);
    picked.push_back(lastFilled);
    const RowScan s = scanned ? *scanned : scanRows(data, firstFilled, lastFilled + 1);
    if (data.getDataType() == MP::TextType)
        picked.push_back(s.longest);
    else
        picked.insert(picked.end(), {s.low, s.high, s.smallest, s.most, s.mostMantissa});
    for (const RowScan::Near &near : s.nearPower)
        picked.push_back(near.row);
    return picked;
}

// The rows sampleRows picks in one column, for a bounded fit of several.
struct SampledColumn
{
    std::vector<int> rows;
    bool empty = true;
    bool made = false;
};

// Rows scanned on one thread before a fit's columns are sampled on several:
// below it a thread costs more than the scan it takes.
constexpr qint64 ParallelScanRows = 1 << 18;

// The samples of the columns first..last that a bounded fit samples, each
// scanned on one of the machine's threads (the scans only read the columns).
// A column measured in full has none.
std::vector<SampledColumn> sampleColumns(const QVector<DataColumnPtr> &columns, int first, int last, int rowCount,
                                         int exactRows)
{
    std::vector<SampledColumn> samples(size_t(last - first + 1));
    std::vector<int> sampled;
    qint64 scanned = 0;
    for (int c = first; c <= last; ++c) {
        const int rows = std::min(rowCount, columns.at(c)->getColumnSize());
        if (rows > exactRows && rows > SampledRows) {
            sampled.push_back(c);
            scanned += rows;
        }
    }
    const int cores = UsableCores();
    if (cores < 2 || sampled.empty() || scanned < ParallelScanRows)
        return samples;
    // Each column's filled rows in parts, so that the threads share the
    // rows rather than the columns: five columns on four threads would
    // otherwise leave one column to scan alone at the end.
    struct Part {
        int column;
        int from;
        int to;
    };
    std::vector<Part> parts;
    std::vector<std::pair<size_t, size_t>> partsOf(sampled.size());
    for (size_t k = 0; k < sampled.size(); ++k) {
        const int c = sampled[k];
        const int rows = std::min(rowCount, columns.at(c)->getColumnSize());
        const auto [firstFilled, lastFilled] = filledSpan(*columns.at(c), rows);
        const int span = firstFilled < rows ? lastFilled + 1 - firstFilled : 0;
        const int count = int(std::clamp<qint64>(span / (ParallelScanRows / 2), 1, cores));
        partsOf[k] = {parts.size(), size_t(count)};
        for (int i = 0; i < count; ++i)
            parts.push_back({c, firstFilled + int(qint64(span) * i / count), firstFilled + int(qint64(span) * (i + 1) / count)});
    }
    std::vector<RowScan> found(parts.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < parts.size(); i = next++)
            found[i] = scanRows(*columns.at(parts[i].column), parts[i].from, parts[i].to);
    };
    const int threads = int(std::min<size_t>(parts.size(), size_t(cores)));
    std::vector<std::thread> pool;
    pool.reserve(size_t(std::max(threads - 1, 0)));
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
    for (size_t k = 0; k < sampled.size(); ++k) {
        const int c = sampled[k];
        RowScan joined;
        for (size_t i = partsOf[k].first; i < partsOf[k].first + partsOf[k].second; ++i)
            joined.join(found[i]);
        SampledColumn &sample = samples[size_t(c - first)];
        sample.rows = sampleRows(*columns.at(c), std::min(rowCount, columns.at(c)->getColumnSize()), sample.empty, &joined);
        sample.made = true;
    }
    return samples;
}

} // namespace

int DataWindow::getColumnWidth(int column, bool &empty, int exactRows) const
{
    return getColumnWidth(column, empty, exactRows, nullptr, false);
}

int DataWindow::getColumnWidth(int column, bool &empty, int exactRows, const std::vector<int> *sample,
                               bool sampleEmpty) const
{
    empty = true;
    if (!checkColumnIndex(column))
        return GetConstDataWindowDefaults().columnWidth;
    const DataColumnPtr &data = columns.at(column);
    // Measured as the cells are: the title font's glyphs, measured once for
    // all columns, give most titles' widths without laying the text out.
    WidestText title(GetConstDataWindowDefaults().columnTitleFont);
    title.add(data->getColumnName());
    const int titleWidth = title.width();
    // Made at the first filled cell: an empty column measures no text, and
    // its font is never looked up.
    std::optional<WidestText> widest;
    const bool text = data->getDataType() == MP::TextType;
    const NumberFormat format = data->getColumnInfo().getNumberFormat();
    const MP::DataTypes type = data->getDataType();
    const short *fill = data->getFillPtr();
    const int rows = std::min(rowCount, data->getColumnSize());
    bool havePrevious = false;
    double previous = 0;
    QString shown;
    auto measure = [&](int r) {
        if (r < 0 || !(fill[r] & AbstractDataColumn::FillBit))
            return;
        empty = false;
        if (!widest)
            widest.emplace(data->getColumnInfo().getFont());
        if (text) {
            // Once a text has reached the widest a column may get, the
            // column's other texts need no measuring; a long text is measured
            // on its beginning, as far as it can show.
            if (widest->width() + WidthMargin >= CFData::MaxColumnWidth)
                return;
            const QString value = data->getStringValue(r);
            for (int shown = ShownCharacters; shown < value.size() && widest->width() + WidthMargin < CFData::MaxColumnWidth;
                 shown *= 8)
                widest->add(value.left(shown));
            if (widest->width() + WidthMargin < CFData::MaxColumnWidth)
                widest->add(value);
            return;
        }
        // A repeated value shows the same text: nothing new to measure.
        const double value = data->getDataValue(r);
        if (havePrevious && (value == previous || (value != value && previous != previous)))
            return;
        havePrevious = true;
        previous = value;
        MPDoubleToText(shown, value, format, type);
        widest->add(shown);
    };
    if (rows > exactRows && rows > SampledRows) {
        bool none = sampleEmpty;
        const std::vector<int> picked = sample ? std::vector<int>() : sampleRows(*data, rows, none);
        for (const int r : sample ? *sample : picked)
            measure(r);
        empty = none;
    } else {
        for (int r = 0; r < rows; ++r)
            measure(r);
    }
    return std::min(std::max(titleWidth, widest ? widest->width() : 0) + WidthMargin, int(CFData::MaxColumnWidth));
}

bool DataWindow::autoAdjustColumnRange(int first, int last, int &firstWidth, bool emptyTo40, int exactRows)
{
    first = std::max(first, 0);
    last = std::min(last, columnCount - 1);
    if (first > last)
        return true;
    const QVector<int> oldWidths = grid()->getColumnSizes(first, last);
    QVector<int> newWidths;
    newWidths.reserve(last - first + 1);
    bool empty = false;
    const std::vector<SampledColumn> samples = sampleColumns(columns, first, last, rowCount, exactRows);
    auto widthOf = [&](int c) {
        const SampledColumn &sample = samples[size_t(c - first)];
        return getColumnWidth(c, empty, exactRows, sample.made ? &sample.rows : nullptr, sample.empty);
    };
    firstWidth = widthOf(first);
    newWidths.append(firstWidth);
    bool allEqual = true;
    for (int c = first + 1; c <= last; ++c) {
        int width = widthOf(c);
        if (emptyTo40 && empty)
            width = EmptyColumnWidth;
        allEqual &= width == firstWidth;
        newWidths.append(width);
    }
    buildAdjustColumnSize(oldWidths, newWidths, first);
    return allEqual;
}

bool DataWindow::autoAdjustColumnRange(int first, int last, bool emptyTo40)
{
    int firstWidth = 0;
    return autoAdjustColumnRange(first, last, firstWidth, emptyTo40);
}

void DataWindow::autoAdjustColumnWidth(int &width, bool &allEqual, bool emptyTo40)
{
    DataTableCellRange range = getSelectionRange();
    boundCellRange(range);
    DataTableCell cell = getCurrentCell();
    boundRowColumnIndex(cell);
    beginUndoMacro(MiscStrings::Misc143);
    buildSaveSelectionRange(range, cell);
    allEqual = autoAdjustColumnRange(range.startColumn, range.endColumn, width, emptyTo40);
    buildSetSelectionRange(range, cell, false);
    endUndoMacro();
}

void DataWindow::setColumnWidth(int width)
{
    DataTableCellRange range = getSelectionRange();
    boundCellRange(range);
    buildChangeColumnWidth(width, range, getCurrentCell());
}

namespace {

// A new default size for the grid that leaves every present size as it is.
void changeDefaultKeepingSizes(DataTable *table, bool columns, int size)
{
    const QVector<int> present = columns ? table->getColumnSizes() : table->getRowSizes();
    table->setUpdatesEnabled(false);
    if (columns) {
        table->setDefaultColumnWidth(size);
        table->setColumnSizes(present, 0, true);
    } else {
        table->setDefaultRowHeight(size);
        table->setRowSizes(present, 0, true);
    }
    table->setUpdatesEnabled(true);
}

} // namespace

void DataWindow::setDefaultRowHeight(int height)
{
    changeDefaultKeepingSizes(grid(), false, height);
}

void DataWindow::setDefaultColumnWidth(int width)
{
    changeDefaultKeepingSizes(grid(), true, width);
}

void DataWindow::buildApplyColumnFormatSettings(const CFData &settings, const DataTableCellRange &range,
                                                const DataTableCell &cell)
{
    if (noUndo) {
        DataTableCellRange bounded = range;
        boundCellRange(bounded);
        applyColumnFormatSettingsCmd(settings, bounded);
        emit DWinColumnHeaderModified(bounded.startColumn, bounded.endColumn);
        if (rowCount > 0)
            emit DWinDataModified(0, bounded.startColumn, rowCount - 1, bounded.endColumn);
        return;
    }
    // The push deletes the steps that could be redone, but only after this
    // one's conversion: their converted columns go first, so that the two
    // never take memory at once.
    for (int i = stack->index(); i < stack->count(); ++i)
        if (const auto *undone = dynamic_cast<const DWin_FormatChange *>(stack->command(i)))
            const_cast<DWin_FormatChange *>(undone)->releaseConverted();
    auto *command = new DWin_FormatChange(this, settings, range, cell);
    // Only a step without the Apply bit can merge into the one before and be gone.
    const bool applied = settings.changes(CFData::NumberGroup);
    pushCommand(command);
    // A type change that failed on one column takes the whole Apply back;
    // the window has reported the memory error.
    if (applied && command->hasFailed())
        dropLastUndoStep(stack);
}

void dropLastUndoStep(QUndoStack *stack)
{
    const int last = stack->index() - 1;
    if (last < 0)
        return;
    auto *command = const_cast<QUndoCommand *>(stack->command(last));
    command->undo();
    // An obsolete command is deleted by the stack's undo instead of being undone again.
    command->setObsolete(true);
    stack->undo();
}

void DataWindow::buildChangeColumnWidth(int width, const DataTableCellRange &range, const DataTableCell &cell)
{
    pushCommand(new DWin_ColumnWidthChange(this, width, range, cell));
}

void DataWindow::buildAdjustColumnSize(const QVector<int> &oldWidths, const QVector<int> &newWidths, int first)
{
    pushCommand(new DWin_AdjustColumnWidth(this, oldWidths, newWidths, first));
}

void DataWindow::buildVectorRowHeightChange(int firstRow, int count, const QVector<int> &oldHeights,
                                            const QVector<int> &newHeights, const DataTableCellRange &range,
                                            const DataTableCell &cell)
{
    pushCommand(new DWin_VectorRowHeightChange(this, firstRow, count, oldHeights, newHeights, range, cell));
}
