// assetcheck ASSET_DIR... -- SOURCE_DIR...
// Lists assets the game names but no folder holds ("missing") and files nothing
// reaches ("unused"). Exits 1 when something is missing.
#include <cstdio>
#include <string>
#include <vector>

#include "AssetCheck.h"

int main(int argc, char** argv) {
    std::vector<std::string> assets, sources;
    bool afterDash = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") { afterDash = true; continue; }
        (afterDash ? sources : assets).push_back(a);
    }
    if (assets.empty()) {
        std::fprintf(stderr, "usage: assetcheck ASSET_DIR... -- SOURCE_DIR...\n");
        return 2;
    }
    ct::AssetReport r = ct::AssetCheck(assets, sources).Run();
    for (const auto& [path, from] : r.missing) std::printf("missing: %s (named by %s)\n", path.c_str(), from.c_str());
    for (const auto& path : r.unused) std::printf("unused: %s\n", path.c_str());
    std::printf("%zu used, %zu missing, %zu unused\n", r.used.size(), r.missing.size(), r.unused.size());
    return r.missing.empty() ? 0 : 1;
}
