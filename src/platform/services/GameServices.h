#pragma once
// GameServices: the online game services' sign-in and leaderboards.
//
//   int h = services.AddInitializeCompleteHandler([...] { ... });
//   services.Initialize({.enableSavedGames = false, .autoSignIn = true, .autoLoadSavedGames = true});
//   services.SubmitScore(leaderboardId, score);   // at once, no answer
//
// Initialize returns at once; the initialisation-complete event fires later on
// the main loop (at the start of a later frame) and calls every handler added
// by then. A handler's owner removes it before it goes (RemoveInitializeCompleteHandler).
// Scores are submitted without waiting for the sign-in: a service that is
// not signed in simply drops them. A phone build puts the platform's game
// services behind this interface; without one, Of() installs
// LocalGameServices.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ct {

class Engine;

struct GameServicesSettings {
    bool enableSavedGames = false;
    bool autoSignIn = true;
    bool autoLoadSavedGames = true;
};

class GameServices {
public:
    virtual ~GameServices() = default;
    virtual void BeginFrame(Engine&) {}

    virtual int AddInitializeCompleteHandler(std::function<void()> handler) = 0;
    virtual void RemoveInitializeCompleteHandler(int handle) = 0;
    virtual void Initialize(const GameServicesSettings& settings) = 0;
    virtual bool isSignedIn() const = 0;
    /// Hands `score` to the high-score leaderboard `leaderboardId`.
    virtual void SubmitScore(const std::string& leaderboardId, int64_t score) = 0;
    /// The player's best on that leaderboard as this device knows it.
    virtual std::optional<int64_t> PlayerBest(const std::string& leaderboardId) const = 0;

    static GameServices& Of(Engine& engine);
    static GameServices& Install(Engine& engine, std::unique_ptr<GameServices> service);
};

} // namespace ct
