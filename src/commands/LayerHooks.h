#pragma once

// Installs the hooks through which the lower folders (data windows, formula
// scripts, settings records, file readers) reach the commands above them.
// Runs in every start-up mode, before any window exists.
void installLayerHooks();

// Lets the folders below run a menu command by its id (shell/MenuCommands.h).
void installMenuCommandRunner();
