/*
 * Hands a help topic to the one opener installed for the program, or drops it without one.
 */
#include "shell/HelpTopics.h"

namespace
{
HelpTopicOpener &opener()
{
    static HelpTopicOpener installed;
    return installed;
}
} // namespace

void SetHelpTopicOpener(HelpTopicOpener installed)
{
    opener() = std::move(installed);
}

void OpenHelpTopic(HelpTopic topic)
{
    if (opener())
        opener()(topic);
}
