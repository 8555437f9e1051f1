#pragma once

#include <QString>
#include <QtGlobal>

class QDataStream;

// The grid in which Arrange Layout places the plots of the page: rows,
// columns, the margins inside each cell in hundredths of an inch, and
// whether each plot keeps its own proportions.
class PlotArrangment
{
public:
    static const qint32 m_classHeader;
    static const qint16 m_classVersion;

    PlotArrangment(short rows, short columns, short hMargin, short vMargin, bool fixAspect)
        : m_rows(rows), m_columns(columns), m_hMargin(hMargin), m_vMargin(vMargin), m_fixPlotAspectRatio(fixAspect)
    {
    }

    // The version argument is the file version being written; the record
    // is the same in all of them.
    virtual QDataStream &writeToStream(QDataStream &stream, int version) const;
    // Throws MPException (9, 14) on another tag and (10, 15) on another
    // version, before any field changes.
    virtual QDataStream &readFromStream(QDataStream &stream);

    bool operator==(const PlotArrangment &o) const
    {
        return m_rows == o.m_rows && m_columns == o.m_columns && m_hMargin == o.m_hMargin &&
               m_vMargin == o.m_vMargin && m_fixPlotAspectRatio == o.m_fixPlotAspectRatio;
    }

    short m_rows;
    short m_columns;
    short m_hMargin;
    short m_vMargin;
    bool m_fixPlotAspectRatio;
};

// One plot that a layout file carries: the page's layout object that shows
// it (from 1), the plot window's position when written (its id once read),
// and the plot window's title.
class LayoutPlotListItem
{
public:
    static const qint32 m_classHeader;
    static const qint16 m_classVersion;

    LayoutPlotListItem(int layoutObjectNumber = -1, int plotKey = -1, const QString &title = QString())
        : m_layoutObjectNumber(layoutObjectNumber), m_plotKey(plotKey), m_title(title)
    {
    }

    QDataStream &writeToStream(QDataStream &stream, int version) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint32 m_layoutObjectNumber;
    qint32 m_plotKey;
    QString m_title;
};
