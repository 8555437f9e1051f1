/*
 * Keeps a curve fit's parameters, results and curve points, streams them as one record and
 * interpolates in the points. Dialogs work on an RListInfo copied out by getRListInfo and put back
 * by setRListInfo, which drops the points so that the curve is computed again. Reading builds a
 * separate fit and assigns it only after the stream has proved complete. The type field is
 * streamed first because it decides how the smoothing values are laid out.
 */
#include "data/columns/RegInfo.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

const WeightInfo WeightedFitDefaults(0.666, 0.01, 2);

// Grows with the bytes that actually arrive, so a corrupt count costs no more
// memory than the stream holds.
QVector<double> readDoubles(QDataStream &stream, qint32 count)
{
    // A count of 10000 arrives as 4096, 4096 and 1808 values. A zero or negative count gives an
    // empty vector, and a failed stream ends the loop early, leaving the caller to check the
    // status.
    constexpr qint32 Chunk = 4096;
    QVector<double> values;
    for (qint32 done = 0; done < count && stream.status() == QDataStream::Ok;) {
        const qint32 n = std::min(Chunk, count - done);
        values.resize(done + n);
        readDoubleArray(stream, values.data() + done, n);
        done += n;
    }
    return values;
}

void writeDoubles(QDataStream &stream, const QVector<double> &values)
{
    // The count goes first because the reader needs it to know how many doubles follow.
    stream << qint32(values.size());
    writeDoubleArray(stream, values.constData(), values.size());
}

// Kinds other than the weighted fit keep four integers in the place of the
// smoothing fraction and delta; their bytes travel through unchanged.
void writeSmoothingWords(QDataStream &stream, const WeightInfo &info)
{
    // Each double's 8 bytes fill two 32-bit words, which keep their order in memory.
    // readSmoothingWords must undo exactly this split.
    qint32 words[4];
    std::memcpy(words, &info.smoothFraction, sizeof(double));
    std::memcpy(words + 2, &info.smoothDelta, sizeof(double));
    for (qint32 word : words)
        stream << word;
}

void readSmoothingWords(QDataStream &stream, WeightInfo &info)
{
    // The zeros keep the doubles defined when the stream ends before all four words have arrived.
    qint32 words[4] = {};
    for (qint32 &word : words)
        stream >> word;
    std::memcpy(&info.smoothFraction, words, sizeof(double));
    std::memcpy(&info.smoothDelta, words + 2, sizeof(double));
}

} // namespace

RListInfo::RListInfo(int kind, int order, int thousandths)
    : order(order), coefficients(CoefficientCount, 0.0), errors(ErrorCount, 0.0)
{
    // For kind 5, 666 thousandths become a smoothing fraction of 0.666; other kinds leave
    // weightInfo as default-constructed.
    if (kind == RegInfo::Weighted)
        weightInfo = WeightInfo(thousandths / 1000.0, WeightedFitDefaults.smoothDelta,
                                WeightedFitDefaults.smoothIterations);
}

RegInfo::RegInfo(int kind)
    : coefficients(RListInfo::CoefficientCount, 0.0), errors(RListInfo::ErrorCount, 0.0), type(kind)
{
    if (kind == Weighted)
        weightInfo = WeightedFitDefaults;
}

RListInfo RegInfo::getRListInfo() const
{
    // These arguments do not reach the caller: every field is overwritten below. A field added to
    // RListInfo has to be copied here and in setRListInfo.
    RListInfo info(Linear, 2, 666);
    info.order = order;
    info.weightColumn = weightColumn;
    info.coefficients = coefficients;
    info.errors = errors;
    info.weightInfo = weightInfo;
    info.flags = flags;
    return info;
}

// Takes over the edited values but keeps the fit's kind and its displayId, which RListInfo does
// not carry.
void RegInfo::setRListInfo(const RListInfo &info)
{
    order = info.order;
    weightColumn = info.weightColumn;
    coefficients = info.coefficients;
    errors = info.errors;
    weightInfo = info.weightInfo;
    flags = info.flags;
    clearAllPts();
}

void RegInfo::clearAllPts()
{
    // The count and both vectors are cleared together, since readFromStream treats a disagreement
    // between them as a curve to discard.
    pointCount = 0;
    xPoints.clear();
    yPoints.clear();
}

QDataStream &RegInfo::writeToStream(QDataStream &stream, int formatVersion) const
{
    Q_UNUSED(formatVersion)
    writeRecordHeader(stream, StreamTag, StreamVersion);
    // These fields, then the coefficients, errors, smoothing values and points, form the sequence
    // readFromStream expects.
    stream << type << order << weightColumn << flags << displayId << pointCount;
    writeDoubles(stream, coefficients);
    writeDoubles(stream, errors);
    if (type == Weighted) {
        writeDouble(stream, weightInfo.smoothFraction);
        writeDouble(stream, weightInfo.smoothDelta);
    } else {
        writeSmoothingWords(stream, weightInfo);
    }
    stream << weightInfo.smoothIterations;
    writeDoubles(stream, xPoints);
    writeDoubles(stream, yPoints);
    return stream;
}

QDataStream &RegInfo::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // A throw while reading discards this local, so the fit being read into keeps its old fields.
    RegInfo read;
    qint32 count = 0;
    stream >> read.type >> read.order >> read.weightColumn >> read.flags >> read.displayId >> read.pointCount;
    stream >> count;
    read.coefficients = readDoubles(stream, count);
    stream >> count;
    read.errors = readDoubles(stream, count);
    // The type just read selects the same layout the writer chose: two doubles for the weighted
    // fit, four integers otherwise.
    if (read.type == Weighted) {
        read.weightInfo.smoothFraction = readDouble(stream);
        read.weightInfo.smoothDelta = readDouble(stream);
    } else {
        readSmoothingWords(stream, read.weightInfo);
    }
    stream >> read.weightInfo.smoothIterations;
    stream >> count;
    read.xPoints = readDoubles(stream, count);
    stream >> count;
    read.yPoints = readDoubles(stream, count);
    // Nothing read so far is known to be complete until this check, so it precedes the repairs and
    // the assignment.
    checkReadStatus(stream);

    // The fitting code writes into every coefficient and error slot without
    // resizing, so a short vector gets its missing slots as zeros.
    if (read.coefficients.size() < RListInfo::CoefficientCount)
        read.coefficients.resize(RListInfo::CoefficientCount);
    if (read.errors.size() < RListInfo::ErrorCount)
        read.errors.resize(RListInfo::ErrorCount);
    // Points that do not pair up with each other and with their count cannot
    // be drawn; the fit is recomputed from its parameters instead.
    if (read.pointCount != read.xPoints.size() || read.xPoints.size() != read.yPoints.size())
        read.clearAllPts();
    *this = read;
    return stream;
}

bool RegInfo::operator==(const RegInfo &o) const
{
    return order == o.order && weightColumn == o.weightColumn && coefficients == o.coefficients &&
           errors == o.errors && weightInfo == o.weightInfo && flags == o.flags &&
           displayId == o.displayId && type == o.type && pointCount == o.pointCount && xPoints == o.xPoints &&
           yPoints == o.yPoints;
}

QDataStream &operator<<(QDataStream &stream, const RegInfo &fit)
{
    return fit.writeToStream(stream, 0);
}

QDataStream &operator>>(QDataStream &stream, RegInfo &fit)
{
    return fit.readFromStream(stream);
}

namespace {

// The interval lo .. lo + 1 of the table that holds x (or is nearest to it).
int findInterval(const QVector<double> &xs, double x)
{
    const int n = xs.size();
    // With fewer than three points there is only interval 0, and an x below the table uses it too,
    // for extrapolation.
    if (x < xs.at(0) || n < 3)
        return 0;
    if (x > xs.at(n - 1))
        return n - 2;
    // Bisection over interval starts, so high is n - 2 and middle + 1 stays inside the table. For
    // points 0, 10, 20, 30, 40 and x = 15, middle 2 holds 20 and becomes high, then middle 1 holds
    // 10 and 15 is below 20, giving interval 1.
    int low = 0;
    int high = n - 2;
    int middle = n / 2;
    for (;;) {
        if (xs.at(middle) > x)
            high = middle;
        else if (x < xs.at(middle + 1))
            return middle;
        else
            low = middle;
        if (high - low <= 1)
            return x >= xs.at(high) ? high : low;
        middle = low + (high - low) / 2;
    }
}

} // namespace

bool interpolateFitValue(const QVector<double> &xs, const QVector<double> &ys, double x, double &y)
{
    const int n = xs.size();
    if (n == 0 || ys.size() != n)
        return true;
    // One point has no interval to follow: the curve is that point's level.
    if (n == 1) {
        y = ys.at(0);
        return false;
    }
    const int lo = findInterval(xs, x);
    const double offset = x - xs.at(lo);
    // An offset below about a trillionth of x is rounding noise, so the table's own value is
    // returned. A zero offset also comes here, so hitting a point gives its y exactly and without
    // a division.
    if (std::min(std::fabs(x), std::fabs(xs.at(lo))) >= 1e12 * std::fabs(offset))
        y = ys.at(lo);
    else
        y = ys.at(lo) + offset * (ys.at(lo + 1) - ys.at(lo)) / (xs.at(lo + 1) - xs.at(lo));
    return false;
}
