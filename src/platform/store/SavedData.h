#pragma once
// SavedData: the engine's access point to the saved-data store.
//
// The app opens the store (the per-user file, or --save) and installs it as this
// service; game code reaches it through its engine:
//
//   Store& prefs = SavedData::Of(engine());
//   if (!prefs.Has("dimond")) prefs.WriteInt("dimond", 50);
//
// Without an installed store (a bare test engine) Of() installs a scratch file
// that goes with the engine, so game code never has to check.
#include <memory>

#include "platform/core/SceneSystem.h"
#include "platform/store/Store.h"

namespace ct {

class Engine;

class SavedData : public EngineService {
public:
    explicit SavedData(std::unique_ptr<Store> store) : store_(std::move(store)) {}
    ~SavedData() override;
    Store& store() { return *store_; }

    /// The engine's store; installs a scratch one when none is there.
    static Store& Of(Engine& engine);
    /// Installs `store` as the engine's store (replacing one installed before).
    static Store& Install(Engine& engine, std::unique_ptr<Store> store);

    /// True once per run, the first time it is asked while the store is not
    /// saving: the menu's notice tells the player then, and only then.
    static bool TakeNotSavingNotice(Engine& engine);

private:
    std::unique_ptr<Store> store_;
    std::string scratch_;
    bool noticeGiven_ = false;
};

} // namespace ct
