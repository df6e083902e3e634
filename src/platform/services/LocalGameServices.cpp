/*
 * Keeps sign-in state, completion handlers and best scores on the device. Initialize only sets
 * flags; the next BeginFrame runs the handlers. Scores pass through SubmitScore, which compares
 * them with PlayerBest before writing to the saved data.
 */
#include "platform/services/LocalGameServices.h"

#include "platform/core/Log.h"
#include "platform/services/ServiceSlot.h"
#include "platform/store/SavedData.h"

namespace ct {

GameServices& GameServices::Of(Engine& engine) {
    return ServiceSlot<GameServices>::Get(engine, [&engine] { return std::make_unique<LocalGameServices>(engine); });
}

GameServices& GameServices::Install(Engine& engine, std::unique_ptr<GameServices> service) {
    return ServiceSlot<GameServices>::Put(engine, std::move(service));
}

int LocalGameServices::AddInitializeCompleteHandler(std::function<void()> handler) {
    int handle = nextHandle_++;
    handlers_[handle] = std::move(handler);
    return handle;
}

void LocalGameServices::Initialize(const GameServicesSettings& settings) {
    // Turning autoSignIn off does not sign out a player who is already signed in.
    if (settings.autoSignIn) signedIn_ = true;
    completePending_ = true;
}

void LocalGameServices::BeginFrame(Engine&) {
    if (!completePending_) return;
    // Cleared before the handlers run, so a handler that calls Initialize gets another event next
    // frame instead of losing it.
    completePending_ = false;
    // Handlers may remove themselves (or others) while the event runs.
    std::vector<int> handles;
    // Handlers added during the event are not in this list and wait for the next one.
    for (const auto& [h, fn] : handlers_) handles.push_back(h);
    for (int h : handles) {
        auto it = handlers_.find(h);
        if (it == handlers_.end()) continue;
        // A copy is called, because a handler that removes itself would destroy the stored
        // function while it runs.
        std::function<void()> fn = it->second;
        fn();
    }
}

void LocalGameServices::SubmitScore(const std::string& leaderboardId, int64_t score) {
    if (!signedIn_) {
        Log::Info("leaderboard " + leaderboardId + ": not signed in, score " + std::to_string(score) + " dropped");
        return;
    }
    Log::Info("leaderboard " + leaderboardId + ": submitted " + std::to_string(score));
    std::optional<int64_t> best = PlayerBest(leaderboardId);
    // An equal score is not written again.
    if (best && *best >= score) return;
    SavedData::Of(engine_).WriteText(KeyFor(leaderboardId), std::to_string(score));
}

std::optional<int64_t> LocalGameServices::PlayerBest(const std::string& leaderboardId) const {
    Store& store = SavedData::Of(engine_);
    const std::string key = KeyFor(leaderboardId);
    if (!store.Has(key)) return std::nullopt;
    try {
        size_t used = 0;
        const std::string text = store.ReadText(key);
        long long v = std::stoll(text, &used);
        // The whole text must be a number: "12x" parses as 12 but uses 2 of 3 characters, so it is
        // turned down. Text without digits or out of range throws and ends at the same warning.
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    Log::Warning("leaderboard " + leaderboardId + ": the stored best is not a number; it counts as none");
    return std::nullopt;
}

} // namespace ct
