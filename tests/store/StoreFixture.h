#pragma once
// Each test gets its own save file in a fresh temp folder and a captured,
// silent log.
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "store/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ct::testing {

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.Path().empty()) << "cannot make a temp folder";
        path = folder / "save.db";
        Log::SetEcho(false);
        Log::BeginCapture();
    }
    void TearDown() override {
        Log::EndCapture();
        Log::SetEcho(true);
    }

    std::unique_ptr<Store> OpenStore() {
        std::unique_ptr<Store> store = Store::Open(path);
        EXPECT_NE(store, nullptr) << "cannot open " << path;
        return store;
    }

    static bool LoggedWarning() {
        for (const LogLine& line : Log::Captured())
            if (line.level != LogLevel::Info) return true;
        return false;
    }

    TempFolder folder;
    std::string path;
};

} // namespace ct::testing
