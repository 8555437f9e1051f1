#pragma once

// Tells the shell's window registry the window classes of the folders above
// it (shell/WindowKinds.h). Runs in every start-up mode, before any window
// exists.
void installWindowKindHooks();
