// mapsheet: the level maps `mapshot` drew, in one labelled PNG.
//
//   mapsheet OUT.png MAP.png...
#include "MapSheet.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mapsheet OUT.png MAP.png...\n");
        return 2;
    }
    try {
        MapSheet sheet;
        for (int i = 2; i < argc; ++i) sheet.Add(argv[i]);
        sheet.Save(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mapsheet: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
