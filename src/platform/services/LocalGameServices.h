#pragma once
// LocalGameServices: game services without a network. Initialize signs the
// player in at once when automatic sign-in is on, and the completion event
// fires at the start of the next frame. Every leaderboard is a high-score
// board kept in the saved data: a submitted score replaces the stored best
// only when higher (key "services.leaderboard." + id, the decimal of the
// 64-bit best), and each submission is written to the log. A submission
// while not signed in is dropped, as the online services would.
#include <map>
#include <vector>

#include "platform/services/GameServices.h"

namespace ct {

class LocalGameServices : public GameServices {
public:
    explicit LocalGameServices(Engine& engine) : engine_(engine) {}

    static std::string KeyFor(const std::string& leaderboardId) { return "services.leaderboard." + leaderboardId; }

    void BeginFrame(Engine&) override;
    int AddInitializeCompleteHandler(std::function<void()> handler) override;
    void RemoveInitializeCompleteHandler(int handle) override { handlers_.erase(handle); }
    void Initialize(const GameServicesSettings& settings) override;
    bool isSignedIn() const override { return signedIn_; }
    void SubmitScore(const std::string& leaderboardId, int64_t score) override;
    std::optional<int64_t> PlayerBest(const std::string& leaderboardId) const override;

    size_t handlerCount() const { return handlers_.size(); }

private:
    Engine& engine_;
    std::map<int, std::function<void()>> handlers_;
    int nextHandle_ = 1;
    bool signedIn_ = false;
    bool completePending_ = false;
};

} // namespace ct
