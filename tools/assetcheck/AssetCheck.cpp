/*
 * Walks from root paths to every asset they reach and sorts the result into used, missing and
 * unused. Run seeds a work list from project.json scene names and from literals in the sources,
 * then resolves each path with Find and reads the followed JSON files for more. What Available
 * lists but the walk never reached becomes the unused set. Paths are compared as plain strings
 * with forward slashes and no '#' part, so each producer must deliver that form.
 */
#include "AssetCheck.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

namespace ct {

namespace fs = std::filesystem;

namespace {

// The pattern in LiteralsIn repeats these folder names, so a new kind has to be added in both
// places.
const char* const kKinds[] = {"sprites/", "audio/", "anim/", "prefabs/", "fonts/", "scenes/"};

bool LooksLikeAsset(const std::string& s) {
    for (const char* k : kKinds)
        if (s.rfind(k, 0) == 0) return true;
    return false;
}

// With no '#', find gives npos and substr keeps the whole string; "sprites/a.json#run" becomes
// "sprites/a.json".
std::string Strip(const std::string& s) { return s.substr(0, s.find('#')); }

// A file that cannot be opened yields an empty string, which the callers' parsing turns into no
// paths.
std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Collect(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (LooksLikeAsset(s)) out.insert(Strip(s));
    } else if (j.is_array() || j.is_object()) {
        // Iterating an object visits its values only, so a path used as a key is not collected.
        for (const auto& e : j) Collect(e, out);
    }
}

bool IsFollowed(const std::string& path) {
    // Files whose contents name further assets.
    return path.ends_with(".json") && (path.rfind("scenes/", 0) == 0 || path.rfind("prefabs/", 0) == 0 ||
                                       path.rfind("anim/", 0) == 0);
}

} // namespace

AssetCheck::AssetCheck(std::vector<std::string> assetDirs, std::vector<std::string> sourceDirs)
    : assetDirs_(std::move(assetDirs)), sourceDirs_(std::move(sourceDirs)) {}

std::set<std::string> AssetCheck::PathsIn(const std::string& jsonText) {
    std::set<std::string> out;
    // The false argument turns off exceptions: malformed text gives a discarded value and so an
    // empty set.
    nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (!j.is_discarded()) Collect(j, out);
    return out;
}

std::set<std::string> AssetCheck::LiteralsIn(const std::string& sourceText) {
    std::set<std::string> out;
    // The quote must close right after the path, so a literal with a space, '<', '>' or '*' in it
    // does not match.
    static const std::regex literal("\"((sprites|audio|anim|prefabs|fonts|scenes)/[^\"\\s<>*]+)\"");
    std::istringstream lines(sourceText);
    std::string line;
    while (std::getline(lines, line)) {
        size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;  // a comment's example
        for (auto it = std::sregex_iterator(line.begin(), line.end(), literal); it != std::sregex_iterator(); ++it)
            out.insert(Strip((*it)[1].str()));
    }
    return out;
}

std::set<std::string> AssetCheck::Available() const {
    std::set<std::string> out;
    for (const std::string& dir : assetDirs_) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
            if (!e.is_regular_file()) continue;
            // generic_string uses '/' on each platform, as the folder prefixes and the paths in
            // JSON do.
            std::string rel = fs::relative(e.path(), dir).generic_string();
            if (!LooksLikeAsset(rel)) continue;
            // A sheet's image travels with its JSON; the JSON is what is named.
            if (rel.rfind("sprites/", 0) == 0 && rel.ends_with(".png") &&
                fs::exists(fs::path(e.path()).replace_extension(".json")))
                continue;
            if (rel.ends_with(".md")) continue;
            out.insert(rel);
        }
    }
    return out;
}

// Folders are tried in the order given and the first that holds the file wins; an empty result
// means none does.
std::string AssetCheck::Find(const std::string& path) const {
    for (const std::string& dir : assetDirs_) {
        fs::path p = fs::path(dir) / path;
        if (fs::is_regular_file(p)) return p.string();
    }
    return {};
}

AssetReport AssetCheck::Run() const {
    AssetReport report;
    std::vector<std::pair<std::string, std::string>> queue;  // path, named by

    for (const std::string& dir : assetDirs_) {
        fs::path project = fs::path(dir) / "project.json";
        if (!fs::is_regular_file(project)) continue;
        nlohmann::json j = nlohmann::json::parse(ReadFile(project.string()), nullptr, false);
        // A scene listed as "town" is queued as "scenes/town.json".
        if (j.is_object() && j.contains("scenes") && j["scenes"].is_array())
            for (const auto& s : j["scenes"])
                if (s.is_string()) queue.push_back({"scenes/" + s.get<std::string>() + ".json", "project.json"});
    }
    for (const std::string& dir : sourceDirs_) {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
            if (!e.is_regular_file()) continue;
            std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            for (const std::string& p : LiteralsIn(ReadFile(e.path().string())))
                queue.push_back({p, e.path().generic_string()});
        }
    }

    while (!queue.empty()) {
        auto [path, from] = queue.back();
        queue.pop_back();
        // A path is handled once, which ends the walk when two prefabs name each other. For a
        // missing path it also keeps the first namer taken from the queue.
        if (report.used.count(path) || report.missing.count(path)) continue;
        std::string file = Find(path);
        if (file.empty()) {
            report.missing[path] = from;
            continue;
        }
        report.used.insert(path);
        if (IsFollowed(path))
            for (const std::string& p : PathsIn(ReadFile(file))) queue.push_back({p, path});
    }

    for (const std::string& a : Available())
        if (!report.used.count(a)) report.unused.insert(a);
    return report;
}

} // namespace ct
