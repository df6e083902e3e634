#pragma once
// The whole game in this process, as the binary runs it headless: every layer,
// the real assets and a fresh saved-data file of its own. Tests load scenes
// and drive it through the automation console.
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SavedData.h"
#include "support/TestEngine.h"

namespace ct::test {

class GameRun {
public:
    /// Boots the game with the device language `language` ("en", "ru", ...);
    /// `scene` empty starts in the project's start scene (the menu). `extraRoot`,
    /// when given, is searched for assets first (a fixture folder).
    explicit GameRun(const std::string& language = "en", const std::string& scene = "",
                     const std::string& extraRoot = "")
    {
        CommandLine options;
        options.headless = true;
        options.console = true;
        options.language = language;
        options.scene = scene;
        options.savePath = dir_.File("save.db");
        std::vector<std::string> roots{CT_BUILD_ASSET_DIR, CT_ASSET_DIR};
        if (!extraRoot.empty()) roots.insert(roots.begin(), extraRoot);
        app_ = std::make_unique<App>(options, roots);
        std::string error;
        booted_ = app_->Boot(error);
        EXPECT_TRUE(booted_) << error;
    }

    /// Loads the first scene; false (with a test failure) when it cannot be built.
    bool Start()
    {
        std::string error;
        bool ok = booted_ && app_->LoadStartScene(error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }

    Engine& engine() { return app_->engine(); }
    Scene& scene() { return *engine().activeScene(); }
    Store& store() { return SavedData::Of(engine()); }

    /// One console command; a failed one fails the test.
    nlohmann::json Run(const std::string& line)
    {
        nlohmann::json answer = app_->console()->Execute(line);
        if (!answer.is_null()) {
            EXPECT_TRUE(answer.value("ok", false)) << line << " -> " << answer.dump();
        }
        return answer;
    }

    /// Runs the console script at `path` line by line, `after` seeing each command's
    /// answer; stops at the first refused command, naming the file, line and command.
    ::testing::AssertionResult PlayFile(
        const std::string& path,
        const std::function<void(const std::string& command, const nlohmann::json& answer)>& after = {})
    {
        std::ifstream in(path);
        if (!in) return ::testing::AssertionFailure() << "cannot read " << path;
        int line = 0;
        for (std::string command; std::getline(in, command);) {
            ++line;
            nlohmann::json answer = Run(command);
            if (!answer.is_null() && !answer.value("ok", false))
                return ::testing::AssertionFailure() << path << ":" << line << ": " << command << " -> " << answer.dump();
            if (after) after(command, answer);
        }
        return ::testing::AssertionSuccess();
    }

    /// The object at `path`, or null (with a test failure).
    GameObject* Find(const std::string& path)
    {
        GameObject* o = scene().Find(path);
        if (!o) ADD_FAILURE() << "no object " << path << " in " << scene().name();
        return o;
    }

private:
    TempDir dir_;
    std::unique_ptr<App> app_;
    bool booted_ = false;
};

} // namespace ct::test
