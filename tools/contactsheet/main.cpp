// contactsheet: one PNG showing every given sprite sheet's frames at 3x with their tag names.
//
//   contactsheet OUT.png SHEET.json...
//
// Each SHEET.json is read with the image its meta.image names (beside it).
#include "ContactSheet.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: contactsheet OUT.png SHEET.json...\n");
        return 2;
    }
    try {
        ContactSheet sheet;
        for (int i = 2; i < argc; ++i)
            sheet.Add(argv[i]);
        sheet.Save(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contactsheet: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
