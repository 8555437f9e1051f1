#pragma once

// Installs what the data windows and their grids ask of the dialogs, the
// statistics, the document files, the plot windows and the macro list.
void installDataWindowHooks();
