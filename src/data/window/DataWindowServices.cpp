/*
 * Keeps the one set of services and the table of menu commands that data windows call upward
 * through, both created empty on first use.
 */
#include "data/window/DataWindowServices.h"

#include <QHash>

namespace {

DataWindowServices &services()
{
    static DataWindowServices installed;
    return installed;
}

QHash<int, DataWindowCommand> &commands()
{
    static QHash<int, DataWindowCommand> table;
    return table;
}

} // namespace

const DataWindowServices &dataWindowServices()
{
    return services();
}

void installDataWindowServices(DataWindowServices installed)
{
    services() = std::move(installed);
}

DataWindowCommand installDataWindowCommand(MenuActionIds::IdList id, DataWindowCommand command)
{
    DataWindowCommand previous = commands().value(id);
    commands().insert(id, std::move(command));
    return previous;
}

void runDataWindowCommand(MenuActionIds::IdList id, DataWindow *window)
{
    // An unknown id yields an empty function. Running a copy keeps the command alive even if it
    // replaces its own table entry.
    const DataWindowCommand command = commands().value(id);
    if (command)
        command(window);
}
