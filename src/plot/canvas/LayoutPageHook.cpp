/*
 * Keeps one callback for the whole program in a function-local static, which exists from its first
 * use on.
 */
#include "plot/canvas/LayoutPageHook.h"

namespace
{
std::function<void(int)> &hookSlot()
{
    static std::function<void(int)> hook;
    return hook;
}
} // namespace

void setLayoutPageHook(std::function<void(int plotId)> hook)
{
    hookSlot() = std::move(hook);
}

void CheckLayoutPageForUpdate(int plotId)
{
    if (const std::function<void(int)> &hook = hookSlot())
        hook(plotId);
}
