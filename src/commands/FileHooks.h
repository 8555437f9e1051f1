#pragma once

// Installs into the document files and the importers the pieces of the
// folders above them that they call: the macro and style files of the
// preferences, and the note files for the text import's format lines.
void installFileHooks();
