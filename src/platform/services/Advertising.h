#pragma once
// Advertising: the rewarded-video service the menu's video button talks to.
//
// A phone build puts the advertising network's SDK behind this interface;
// without one, Of() installs LocalAdvertising, which plays an in-game
// "video" and goes nowhere online.
//
//   Initialize(gameId, testMode)   once per start of the menu; no answer
//   Load(unit, listener)           answers OnAdLoaded or OnAdFailedToLoad
//   Show(unit, listener)           answers OnShowStart, then OnShowComplete
//                                  (completed, skipped or unknown) or
//                                  OnShowFailure
//
// Every answer arrives on the main loop, at the start of a later frame, never
// inside the call that asked for it. A listener that is a scene component
// gets no answer once it has been freed; any other listener calls
// Forget(itself) before it goes.
#include <memory>
#include <string>


namespace ct {

class Engine;

enum class AdCompletionState { Skipped, Completed, Unknown };
enum class AdLoadError { Unknown, NotInitialized, NoFill, Internal, InvalidArgument };
enum class AdShowError { Unknown, NotInitialized, NotReady, VideoPlayerError, AlreadyShowing, Internal };

/// The error code's name as the log shows it ("NO_FILL").
const char* AdErrorName(AdLoadError error);
const char* AdErrorName(AdShowError error);

class IAdLoadListener {
public:
    virtual ~IAdLoadListener() = default;
    virtual void OnAdLoaded(const std::string& adUnitId) = 0;
    virtual void OnAdFailedToLoad(const std::string& adUnitId, AdLoadError error, const std::string& message) = 0;
};

class IAdShowListener {
public:
    virtual ~IAdShowListener() = default;
    virtual void OnShowFailure(const std::string& adUnitId, AdShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& adUnitId) = 0;
    virtual void OnShowClick(const std::string& adUnitId) = 0;
    virtual void OnShowComplete(const std::string& adUnitId, AdCompletionState state) = 0;
};

class Advertising {
public:
    virtual ~Advertising() = default;
    /// The frame starts: queued answers are delivered here.
    virtual void BeginFrame(Engine&) {}
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    virtual void Load(const std::string& adUnitId, IAdLoadListener* listener) = 0;
    virtual void Show(const std::string& adUnitId, IAdShowListener* listener) = 0;
    /// Drops every answer still queued for `listener` (load or show).
    virtual void Forget(const void* listener) = 0;

    /// The engine's advertising service; installs LocalAdvertising when none is there.
    static Advertising& Of(Engine& engine);
    /// Installs `service` (replacing one installed before).
    static Advertising& Install(Engine& engine, std::unique_ptr<Advertising> service);
};

} // namespace ct
