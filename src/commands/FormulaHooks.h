#pragma once

// Gives the formula buffers the formula scripts that their execute() lines
// run: the plot-script reader of the line, the note reader and the script
// runner with its section commands.
void installFormulaHooks();
