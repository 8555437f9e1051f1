#pragma once

#include "shell/MenuActionIds.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPair>

// The keys a command may take and which command holds which key. Commands
// cannot take any key: the program offers a fixed vocabulary of key ids, and
// the preferences file stores the assignment as pairs of command and key id.
class MenuCmdKeys : public QObject
{
    Q_OBJECT
public:
    // 0 to 176 name key combinations, except 122, which names none.
    using MenuCmdKeyId = int;
    static constexpr MenuCmdKeyId NoKey = 177;
    using AssignmentTable = QHash<MenuActionIds::IdList, MenuCmdKeyId>;

    explicit MenuCmdKeys(QObject *parent);

    // The default assignment, with the platform's required pairs.
    void setToDefaults();
    // Gives each required macOS pair to its command unless that command already has a key.
    void checkMacOSRequired();
    void addMenuId(MenuActionIds::IdList command, MenuCmdKeyId key);

    QKeySequence getKeySequence(MenuCmdKeyId key) const;
    MenuCmdKeyId getKeyId(const QKeySequence &sequence) const;
    MenuCmdKeyId getMenuActionIdKeyAssignment(MenuActionIds::IdList command) const;
    // The command holding the key, or NoCommand.
    MenuActionIds::IdList getMenuIdForCmdKey(MenuCmdKeyId key) const;
    QList<MenuActionIds::IdList> getMenuActionIdList() const;
    QList<QPair<MenuActionIds::IdList, MenuCmdKeyId>> getCmdKeyAssignmentList() const;
    const AssignmentTable &getMenuActionIdTable() const { return assignments; }
    void setMenuActionIdTable(const AssignmentTable &table);
    void clearMenuActionIdTable();

    // The gallery command of a plot type (1 to 29), NoCommand for the template
    // type and for a value outside that range.
    static MenuActionIds::IdList galleryCommandForPlotType(int plotType);

private:
    QHash<MenuCmdKeyId, QKeySequence> keys;
    AssignmentTable assignments;
};
