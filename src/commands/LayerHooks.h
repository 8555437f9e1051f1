#pragma once

// Installs the hooks through which the lower folders (data windows, formula
// scripts, settings records, file readers) reach the commands above them.
// Runs in every start-up mode, before any window exists.
void installLayerHooks();
