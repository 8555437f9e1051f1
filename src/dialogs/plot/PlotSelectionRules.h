#pragma once

#include <QStringList>
#include <QVector>
#include <QtGlobal>

class PlotSelection;

// One group of the plot selection dialog's group list: a data window, its X
// column and its Y and Y2 columns in plot order.
struct PS_GroupData {
    enum Flags {
        HasX = 0x001, HasY = 0x002, XIsX1 = 0x010, XIsX2 = 0x020, YIsY1 = 0x040, HasY2 = 0x080,
        YIsRadius = 0x200, XIsAngle = 0x400, Y2IsMarker = 0x800
    };
    int flags = 0;
    int windowId = -1;
    int windowIndex = -1;
    qint16 numY = 0;
    qint16 numY2 = 0;
    qint16 xColumn = -1;
    QVector<qint16> y;
    QVector<qint16> y2;
};

// The column table of a plot family: the role check-box columns, their
// headings and the family's flag word.
struct PlotFamily {
    enum Flags {
        XRole = 0x0001, X2Role = 0x0002, YRole = 0x0004, Y2Role = 0x0008, AngleRadius = 0x0040, OneGroup = 0x0100,
        OneY = 0x0200, OneY2 = 0x0400, MarkerY2 = 0x0800, TwoY = 0x8000
    };
    int flags = 0;
    int roleColumns = 0;
    int xColumn = -1, x2Column = -1, yColumn = -1, y2Column = -1;
    // The role headings, then "Name" and "Position"; empty for no columns.
    QStringList headings;
    int tableColumns() const { return headings.size(); }
    int nameColumn() const { return roleColumns; }

    // polarForm 1: the polar columns are angle and radius.
    static PlotFamily of(int plotType, int polarForm);
};

// The role ticks of the column table, one entry per data column, and the
// rules by which a tick clears or spreads to other rows.
class PlotSelectionRules
{
public:
    enum Role { X = 0, X2 = 1, Y = 2, Y2 = 3, All = 6 };
    enum { MaxColumns = 1000, MaxVariables = 99, MaxGroups = 40 };
    struct RoleData {
        int flags = 0; // 1 X, 2 X2, 4 Y, 8 Y2
        int stamp = -1;
    };

    PlotSelectionRules(int plotType, int polarForm);
    const PlotFamily &family() const { return m_family; }
    int plotType() const { return m_type; }
    const RoleData &role(int row) const { return m_roles.at(row); }

    // The rows of the table now shown; ticks beyond it are ignored.
    void setRowCount(int rows) { m_rows = qBound(0, rows, int(MaxColumns)); }
    int rowCount() const { return m_rows; }
    // Every row without a role or stamp; the stamps restart.
    void clearColumnVariableData();
    // A row holds one role at most: its others go.
    void setColumnVariable(int role, int row, bool set);
    void clearAllCheckBoxControls(int role);
    // The rule of the family for a tick (on) or untick of the box at row and
    // table column; selectedRows are the rows whose names are selected, and
    // the rules may change them.
    void setCheckBoxControl(int row, int column, bool on, QVector<int> &selectedRows);
    // Whether the box at row and table column shows a tick.
    bool isTicked(int row, int column) const;
    // The ticked rows as a group; true when they form none.
    bool getGroupData(int windowIndex, int windowId, PS_GroupData &group) const;
    // Ticks a group's columns in its order, so that their stamps follow it.
    void loadGroup(const PS_GroupData &group);

private:
    QVector<int> rowsWithRole(int flag) const;
    void tickY(int role, int row, bool on, bool single, QVector<int> &selectedRows);

    int m_type;
    PlotFamily m_family;
    QVector<RoleData> m_roles;
    int m_counter = 0;
    int m_rows = 0;
};

// The dialog's groups from a selection. A group whose data window is not
// among the offered ones is left out, never put on another window.
QVector<PS_GroupData> groupsFromSelection(const PlotSelection &selection, const PlotFamily &family,
                                          const QVector<int> &windowIds);
// The selection of the first 40 groups, checked for the plot type: 0 when
// accepted, else the message id (117 to 124) that refuses them.
int selectionFromGroups(int plotType, const PlotFamily &family, const QVector<PS_GroupData> &groups,
                        const QVector<int> &windowIds, PlotSelection &selection);
