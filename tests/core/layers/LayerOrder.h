#pragma once

#include <QLatin1String>
#include <QString>

#include <iterator>

// The order in which the source folders stand on each other, bottom first,
// read by both layer checks (includes and links) so that they hold the same
// order. A sub-folder listed on its own is a layer of its own; the rest of a
// folder's sub-folders belong to it.
namespace layerorder
{

inline const char *const layers[] = {
    "resources",        "core",     "shell",         "data",         "formula",      "statistics",
    "widgets/controls", "richtext", "plot/settings", "plot/objects", "plot/picture", "plot/canvas",
    "plot/build",       "widgets",  "plot/windows",  "curvefit",     "import",       "docfiles",
    "plotscript",       "legacy",   "formulaui",     "dialogs/data", "dialogs/plot", "prefs",
    "commands",
};

// The rank of the layer a path (below src/, or below tests/ for test support)
// lies in, or -1 when it names no layer folder.
inline int rankOf(const QString &path)
{
    int found = -1;
    int length = 0;
    for (int rank = 0; rank < int(std::size(layers)); ++rank) {
        const QString folder = QLatin1String(layers[rank]);
        if (path.startsWith(folder + QLatin1Char('/')) && folder.size() > length) {
            found = rank;
            length = folder.size();
        }
    }
    return found;
}

} // namespace layerorder
