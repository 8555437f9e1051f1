/*
 * Streams the two layout records as a tagged, versioned header followed by their fields; reading
 * must take the fields in the order they were written.
 */
#include "plot/windows/LayoutRecords.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

// The tags exceed the positive range of qint32, hence the unsigned literal and the cast.
const qint32 PlotArrangment::m_classHeader = qint32(0xF0000047u);
const qint16 PlotArrangment::m_classVersion = 1;
const qint32 LayoutPlotListItem::m_classHeader = qint32(0xF0000048u);
const qint16 LayoutPlotListItem::m_classVersion = 1;

QDataStream &PlotArrangment::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, m_classHeader, m_classVersion);
    // The casts fix each number at 16 bits in the file, whatever type the field has.
    stream << qint16(m_rows) << qint16(m_columns) << qint16(m_hMargin) << qint16(m_vMargin) << m_fixPlotAspectRatio;
    return stream;
}

QDataStream &PlotArrangment::readFromStream(QDataStream &stream)
{
    // Checked first, so a foreign record is refused before its bytes are taken for fields.
    readRecordHeader(stream, m_classHeader, m_classVersion, m_classVersion);
    qint16 rows = 0;
    qint16 columns = 0;
    qint16 hMargin = 0;
    qint16 vMargin = 0;
    stream >> rows >> columns >> hMargin >> vMargin >> m_fixPlotAspectRatio;
    m_rows = rows;
    m_columns = columns;
    m_hMargin = hMargin;
    m_vMargin = vMargin;
    return stream;
}

QDataStream &LayoutPlotListItem::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, m_classHeader, m_classVersion);
    stream << m_layoutObjectNumber << m_plotKey << m_title;
    return stream;
}

QDataStream &LayoutPlotListItem::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, m_classHeader, m_classVersion, m_classVersion);
    stream >> m_layoutObjectNumber >> m_plotKey >> m_title;
    return stream;
}
