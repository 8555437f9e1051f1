#pragma once

#include <functional>

// Brings the layout page up to date with the plot window of that id after a
// change on its canvas. The plot windows install it at start-up; left empty
// it does nothing.
void setLayoutPageHook(std::function<void(int plotId)> hook);
void CheckLayoutPageForUpdate(int plotId);
