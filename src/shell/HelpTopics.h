#pragma once

#include <functional>

// The help pages that the Help buttons of dialogs and windows below the
// commands open. The commands, which know the pages, install the opener at
// start-up; until then a topic opens nothing.
enum class HelpTopic { GeneralFit, TextSpecialFormat, VariableSelection, FormulaEntry };

using HelpTopicOpener = std::function<void(HelpTopic topic)>;
void SetHelpTopicOpener(HelpTopicOpener opener);

void OpenHelpTopic(HelpTopic topic);
