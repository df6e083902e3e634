// levelbuild: turns one level source (assets/levels/<Name>.level) into its scene file.
//
//   levelbuild [--assets DIR] SOURCE.level OUT.json
//   levelbuild --check [--assets DIR] SOURCE.level
//
// With --assets, every prefab the source names must exist under DIR. --check
// only reads the source. Problems go to standard error as
// "file:line: error: message" with exit status 1 (2 for a bad command line);
// nothing is written then, so the last good scene stays in place.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LevelError.h"
#include "LevelSource.h"
#include "PrefabCheck.h"
#include "SceneWriter.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: levelbuild [--assets DIR] SOURCE.level OUT.json\n"
                 "       levelbuild --check [--assets DIR] SOURCE.level\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool checkOnly = false;
    std::string assetDir;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) {
            checkOnly = true;
        } else if (std::strcmp(argv[i], "--assets") == 0) {
            if (++i == argc) return Usage();
            assetDir = argv[i];
        } else {
            paths.emplace_back(argv[i]);
        }
    }
    if (paths.size() != (checkOnly ? 1u : 2u)) return Usage();

    const std::string& source = paths[0];
    try {
        std::ifstream in(source, std::ios::binary);
        if (!in) throw levelbuild::LevelError(source, 0, "cannot be read");
        std::stringstream text;
        text << in.rdbuf();
        levelbuild::LevelSource level = levelbuild::ParseLevel(text.str(), source);
        if (!assetDir.empty()) {
            levelbuild::CheckPrefabsExist(level, assetDir);
            levelbuild::CheckMusicExists(level, assetDir);
        }
        if (checkOnly) return 0;

        const std::string out = paths[1];
        // Compact: the game reads it, people read the .level source (a third of the size indented).
        const std::string scene = levelbuild::WriteScene(level).dump() + "\n";
        std::filesystem::path target(out);
        if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
        // Written beside the target and renamed, so the game never reads half a scene.
        const std::string partial = out + ".partial";
        {
            std::ofstream o(partial, std::ios::binary | std::ios::trunc);
            o << scene;
            if (!o) throw levelbuild::LevelError(out, 0, "cannot be written");
        }
        std::filesystem::rename(partial, out);
    } catch (const levelbuild::LevelError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: error: %s\n", source.c_str(), e.what());
        return 1;
    }
    return 0;
}
