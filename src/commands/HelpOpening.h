#pragma once

#include <QUrl>

#include <functional>

// How the Help commands (MPApplication::openHelpFile) hand a page to the
// desktop. The opener answers true
// when it handed the page on; it calls failed, then or later, when the
// desktop could not open it after all. Either way the program then shows the
// page in its own help window.
using HelpOpener = std::function<bool(const QUrl &url, const std::function<void()> &failed)>;
// Replaces the desktop's opener; an empty one restores it.
void setHelpOpener(HelpOpener opener);
