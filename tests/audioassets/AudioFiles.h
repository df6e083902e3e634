#pragma once
// Where the sound definitions live, found from the fixture folder the build names, so the tests run from any folder.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace audiotest {

inline std::filesystem::path AudioSourceDir()
{
    return std::filesystem::path(CT_TEST_FIXTURE_DIR).parent_path().parent_path() / "assets" / "audio";
}

// Every file in `sub` (sfx or music) whose name ends in `suffix`, sorted.
inline std::vector<std::filesystem::path> Definitions(const std::string& sub, const std::string& suffix)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(AudioSourceDir() / sub)) {
        std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

inline std::string ClipName(const std::filesystem::path& definition)
{
    std::string name = definition.filename().string();
    return name.substr(0, name.find('.'));
}

}
