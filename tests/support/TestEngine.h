#pragma once
// A bare engine for tests: no window, no sound, fixed seed, deterministic frames.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace ct::test {

/// Engine with the project's asset roots, the core types and the scene reader;
/// no services (window, sound, physics) installed.
std::unique_ptr<Engine> MakeBareEngine();

/// Reads the game's own assets/project.json (layers, tags, collisions, build list)
/// into the engine; false with `error` when it cannot.
bool LoadGameProject(Engine& engine, std::string& error);

/// Registers every engine and game component table, as the app does.
void RegisterEverything(Engine& engine);

/// Records hook calls as "<name>:<hook>" in one shared list.
struct HookLog {
    std::vector<std::string> calls;
    bool Has(const std::string& s) const;
    /// Index of the first entry equal to `s`, or -1.
    int IndexOf(const std::string& s) const;
};

/// A temporary folder removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace ct::test
