#pragma once

#include <QVector>
#include <QtGlobal>

class QDataStream;

// Which data a plot shows: up to 40 groups, each naming one data window by
// its reference number, up to 100 of its columns and the rows to plot. A
// plain value record, zero when made: copying copies every field.
class PlotSelection
{
public:
    enum { MaxGroups = 40, MaxColumns = 100 };
    enum : qint32 { StreamTag = qint32(0xF0000029u) };
    enum : qint16 { StreamVersion = 1 };
    // Bytes of one group in the stream form.
    enum { GroupBytes = 428 };

    // The group count becomes 0; the group fields stay as they are.
    void clear() { m_numGroups = 0; }
    // Every field zero, as a new record.
    void init();
    // True when a group in use takes its data from that window.
    bool matchDataWindowID(int refNum) const;
    // Bit 31 of the group's flags; false for a group outside the record.
    bool isX2(int group) const;
    // Bit 0 of the column's role flags; false outside the record.
    bool isY2(int group, int column) const;
    // Axis 0: the groups that are not X2 groups, axis 1: the X2 groups. True
    // when the X column of one of them holds text; count receives how many
    // groups were looked at, open or not.
    bool isXText(int axis, int &count) const;
    bool isXText(int axis) const;
    // The groups in use, kept within the record.
    int groupCount() const;
    // The columns in use of a group, kept within the record.
    int columnCount(int group) const;

    // True when a Y column (slot 1 onwards) of any group holds text.
    bool isYText() const;
    // True when a column in use of any group has its second role.
    bool hasMarkerVariable() const;
    // The first group that takes its data from the window, or -1.
    int findIndexFromDataWindowId(int refNum) const;
    // Rows from the window's cell selection when it has one, else all its rows.
    void updateSelectionInfo();
    // The ordinary refresh: groups not taken from a cell selection span all
    // the rows their window has now.
    void updateSelectionEndRow();
    // True, after an error message, when the text columns do not suit the
    // plot type.
    bool checkForTextData(int plotType) const;
    // True when a window or column the selection names is gone or out of
    // range; the selection is then emptied, with a message when report is
    // true and a beep otherwise. Row ranges beyond the window are clamped.
    bool verifyPlotSelection(bool report);
    QVector<int> getStartRowValues() const;
    void setStartRowValues(const QVector<int> &rows);

    // All 100 slots of each group in use are written; the int is not used.
    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag or version, a count above 40 or a
    // cut record; the record is then unchanged.
    void readFromStream(QDataStream &stream);

    qint16 m_numGroups = 0;
    qint32 m_dataWindowId[MaxGroups] = {};
    qint16 m_numColumns[MaxGroups] = {};
    // Slot 0 is the group's X column where the plot type has one.
    qint16 m_columns[MaxGroups][MaxColumns] = {};
    qint32 m_startRow[MaxGroups] = {};
    qint32 m_endRow[MaxGroups] = {};
    // The data window's cell selection the rows were taken from, when the
    // flag is 1.
    qint16 m_selStartColumn[MaxGroups] = {};
    qint16 m_selEndColumn[MaxGroups] = {};
    qint16 m_hasCellSelection[MaxGroups] = {};
    // Always the same id as m_dataWindowId.
    qint32 m_winRef[MaxGroups] = {};
    // Bit 31 puts the group's X column on the X2 axis.
    qint32 m_groupFlags[MaxGroups] = {};
    // Per column, bit 0: the column's second role (a Y2, marker or bubble
    // size column).
    qint16 m_roleFlags[MaxGroups][MaxColumns] = {};
};
