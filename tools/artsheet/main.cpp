// artsheet: turns one art source (.art) into a PNG sprite sheet and its JSON description.
//
//   artsheet SOURCE.art OUTDIR
//   artsheet --check SOURCE.art
//
// Writes OUTDIR/<name>.png and OUTDIR/<name>.json, <name> being the source's file name without
// ".art". --check only reads the source. Problems go to standard error as
// "file:line: error: message" and the exit status is 1 (2 for a bad command line).
#include "ArtError.h"
#include "ArtParser.h"
#include "SheetWriter.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    bool checkOnly = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0)
            checkOnly = true;
        else
            paths.emplace_back(argv[i]);
    }
    if (paths.size() != (checkOnly ? 1u : 2u)) {
        std::fprintf(stderr, "usage: artsheet SOURCE.art OUTDIR\n       artsheet --check SOURCE.art\n");
        return 2;
    }
    try {
        ArtParser parser;
        ArtSheet sheet = parser.ParseFile(paths[0]);
        if (!checkOnly)
            SheetWriter::Write(sheet, paths[1]);
    } catch (const ArtError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: error: %s\n", paths[0].c_str(), e.what());
        return 1;
    }
    return 0;
}
