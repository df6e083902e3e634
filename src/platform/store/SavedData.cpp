/*
 * Holds the engine's store in a service and hands out references to it, making a scratch store on
 * first use if there is none. Installing over an existing store destroys the old one, so
 * references taken earlier no longer hold.
 */
#include "platform/store/SavedData.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ct {

SavedData::~SavedData() {
    // Closes the database before its files are deleted, since ~Store may still write kept values
    // to them.
    store_.reset();
    if (scratch_.empty()) return;
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(scratch_ + suffix, ec);
}

Store& SavedData::Of(Engine& engine) {
    if (SavedData* s = engine.Service<SavedData>()) return s->store();
    // A scratch file, removed with the engine: durable writes need a real file.
    static std::atomic<int> counter{0};
    // The process id separates games running side by side, the counter several engines in one
    // process.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("crystal-trail-scratch-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".db"))
                           .string();
    Log::Info("no saved-data file installed: using a scratch store for this run");
    Store& store = Install(engine, Store::Open(path));
    engine.Service<SavedData>()->scratch_ = path;
    return store;
}

Store& SavedData::Install(Engine& engine, std::unique_ptr<Store> store) {
    if (SavedData* s = engine.Service<SavedData>()) {
        s->store_ = std::move(store);
        return s->store();
    }
    auto service = std::make_unique<SavedData>(std::move(store));
    SavedData* raw = service.get();
    engine.AddService(std::move(service));
    return raw->store();
}

bool SavedData::TakeNotSavingNotice(Engine& engine) {
    // Called for its side effect: afterwards the service exists, so the pointer below is not null.
    Of(engine);
    SavedData* s = engine.Service<SavedData>();
    if (s->store_->Saving() || s->noticeGiven_) return false;
    s->noticeGiven_ = true;
    return true;
}

} // namespace ct
