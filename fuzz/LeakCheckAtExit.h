#pragma once

// For targets whose runs fill caches that outlive the input (font measures,
// shaped glyphs, label layouts): libFuzzer takes an input that allocated more
// than it freed for a possible leak, runs it again and, when the second run
// allocates too, scans the whole heap; those scans become most of such a
// target's time. Unless the command line says otherwise, these targets ask
// for -detect_leaks=0, as scripts/fuzz does for the data-window targets:
// LeakSanitizer then checks once, when the run ends.

#include <cstring>
#include <vector>

namespace FuzzLeaks
{

// Called from LLVMFuzzerInitialize, which libFuzzer calls before it reads
// its flags.
inline void checkAtExitUnlessAsked(int *argc, char ***argv)
{
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-detect_leaks=", 14) == 0)
            return;
    static char flag[] = "-detect_leaks=0";
    static std::vector<char *> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, flag);
    args.push_back(nullptr);
    *argv = args.data();
    *argc = int(args.size()) - 1;
}

} // namespace FuzzLeaks
