/*
 * Holds a page's id, orientation, size and margins, derives the printable rectangle from them and
 * streams them as a tagged record of eight 32-bit integers. The size is kept as for portrait, and
 * getRect exchanges the sides for landscape, so a size passed in must not be turned already. Raw
 * margins are stored; defaults and minimums apply only when the rectangle is computed.
 */
#include "core/PaperSize.h"

#include "core/Accessors.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <algorithm>
#include <climits>

namespace
{

// Qt indexes a table by the id, so an id it does not know must not reach it.
bool isKnownId(qint64 id)
{
    return id >= 0 && id <= QPageSize::LastPageSize;
}

QSize pointsOf(QPageSize::PageSizeId id)
{
    return isKnownId(id) ? QPageSize::sizePoints(id) : QSize();
}

int toInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// Page sides run from 0, margins may be negative (they count as unset then).
bool isStorableSide(qint32 value)
{
    return value >= 0 && value <= PaperSize::MaximumPoints;
}

bool isStorableMargin(qint32 value)
{
    return value >= -PaperSize::MaximumPoints && value <= PaperSize::MaximumPoints;
}

// The writer keeps every field inside what the reader accepts.
qint32 storedSide(int value)
{
    // The -1 sides of a default QSize are stored as 0.
    return std::clamp<qint32>(value, 0, PaperSize::MaximumPoints);
}

qint32 storedMargin(int value)
{
    return std::clamp<qint32>(value, -PaperSize::MaximumPoints, PaperSize::MaximumPoints);
}

} // namespace

PaperSize::PaperSize(QPageSize::PageSizeId id, QPageLayout::Orientation orientation, const QMargins &margins)
    : id(id), orientation(orientation), size(pointsOf(id)), margins(margins)
{
}

void PaperSize::setLayout(const QPageLayout &layout)
{
    const QPageSize pageSize = layout.pageSize();
    id = pageSize.id();
    size = pageSize.sizePoints();
    margins = layout.marginsPoints();
    orientation = layout.orientation();
    if (isWinOS() && id == QPageSize::Custom && orientation == QPageLayout::Landscape) {
        // A custom landscape size may come with its sides already turned, and getRect would turn
        // them again. 792 x 612 is therefore tried as 612 x 792, which matches Letter; without a
        // match, size and id stay as given.
        const QSize exchanged(size.height(), size.width());
        const QPageSize matched(exchanged, QString(), QPageSize::FuzzyMatch);
        if (matched.isValid() && matched.id() != QPageSize::Custom) {
            size = exchanged;
            id = matched.id();
        }
    }
}

void PaperSize::setSize(QPageSize::PageSizeId id, QPageLayout::Orientation orientation)
{
    this->id = id;
    size = pointsOf(id);
    this->orientation = orientation;
}

void PaperSize::setSize(const QSize &points, QPageLayout::Orientation orientation, QPageSize::PageSizeId id)
{
    size = points;
    this->orientation = orientation;
    this->id = id;
}

QMargins PaperSize::effectiveMargins() const
{
    // Only when all four are zero does the default apply: 0, 0, 0, 10 gives 20 on every side, not
    // 27.
    if (margins.isNull())
        return QMargins(DefaultMargin, DefaultMargin, DefaultMargin, DefaultMargin);
    return QMargins(std::max<int>(margins.left(), MinimumMargin), std::max<int>(margins.top(), MinimumMargin),
                    std::max<int>(margins.right(), MinimumMargin),
                    std::max<int>(margins.bottom(), MinimumMargin));
}

QRect PaperSize::getRect(QPageLayout::Orientation pageOrientation) const
{
    const bool landscape = pageOrientation == QPageLayout::Landscape;
    // The sums are done in 64 bits because setSize accepts sides of any size; toInt then clamps
    // the result.
    const qint64 width = landscape ? size.height() : size.width();
    const qint64 height = landscape ? size.width() : size.height();
    const QMargins m = effectiveMargins();
    // QRect's second corner is inclusive, hence the - 1. Portrait Letter, 612 x 792 with no
    // margins set, runs from 27 to 584 across and 27 to 764 down, which is 558 x 738. Margins keep
    // their sides when the page turns.
    return QRect(QPoint(m.left(), m.top()),
                 QPoint(toInt(width - 1 - m.right()), toInt(height - 1 - m.bottom())));
}

void PaperSize::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    const bool landscape = orientation == QPageLayout::Landscape;
    // The field order must match the indexes used in readFromStream; an id outside Qt's table is
    // written as Custom.
    stream << qint32(isKnownId(id) ? id : QPageSize::Custom) << qint32(landscape ? 1 : 0)
           << storedSide(size.width()) << storedSide(size.height()) << storedMargin(margins.left())
           << storedMargin(margins.top()) << storedMargin(margins.right()) << storedMargin(margins.bottom());
}

void PaperSize::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // Everything goes into a local array first, so a failed read or check throws before a member
    // changes.
    qint32 v[8] = {};
    for (qint32 &field : v)
        stream >> field;
    checkReadStatus(stream);
    // Fields 2 and 3 are the sides, 4 to 7 the margins. Each is checked by itself; the size is not
    // compared with the id.
    const bool sane = isKnownId(v[0]) && (v[1] == QPageLayout::Portrait || v[1] == QPageLayout::Landscape) &&
                      std::all_of(v + 2, v + 4, isStorableSide) &&
                      std::all_of(v + 4, v + 8, isStorableMargin);
    if (!sane)
        throw MPException(MP::InconsistentContents, ErrorStrings::Err14);
    id = QPageSize::PageSizeId(v[0]);
    orientation = QPageLayout::Orientation(v[1]);
    size = QSize(v[2], v[3]);
    margins = QMargins(v[4], v[5], v[6], v[7]);
}
