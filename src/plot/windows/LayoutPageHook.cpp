/*
 * Gives the canvas a callback that passes a plot id to the application's layout page check, if an
 * application exists.
 */
#include "plot/windows/LayoutPageHook.h"

#include "shell/MPApplication.h"
#include "plot/canvas/LayoutPageHook.h"

void installLayoutPageHook()
{
    setLayoutPageHook([](int plotId) {
        if (MPApplication *app = MPApplication::instance())
            app->checkLayoutPageForUpdate(plotId);
    });
}
