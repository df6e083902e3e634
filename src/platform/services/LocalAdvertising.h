#pragma once
// LocalAdvertising: the rewarded videos of a build without an advertising
// network. Nothing goes online.
//
// Load answers "loaded" on the next frame once Initialize has been called
// (before it: NOT_INITIALIZED). Show puts the video panel (the prefab
// `panelPrefab`, whose root carries a LocalVideoPanel) over the active scene:
// a full-screen card that counts `videoSeconds` down and can be skipped. The
// panel's end is answered on the next frame: "completed" when the countdown
// ran out, "skipped" when the player skipped. Each load allows one show;
// showing a unit that is not loaded fails with NOT_READY.
//
// For trying the failure paths, `failingUnits` lists ad units whose loads
// fail with NO_FILL.
#include <set>
#include <string>

#include "platform/core/Object.h"
#include "platform/services/Advertising.h"
#include "platform/services/ServiceAnswers.h"

namespace ct {

class GameObject;
class LocalVideoPanel;

class LocalAdvertising : public Advertising {
public:
    explicit LocalAdvertising(Engine& engine) : engine_(engine) {}
    ~LocalAdvertising() override;

    /// Length of a local video, in real seconds.
    float videoSeconds = 5;
    std::string panelPrefab = "prefabs/services/RewardedVideo.json";
    std::set<std::string> failingUnits;

    void Initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    void Load(const std::string& adUnitId, IAdLoadListener* listener) override;
    void Show(const std::string& adUnitId, IAdShowListener* listener) override;
    void Forget(const void* listener) override { answers_.Forget(listener); }
    void BeginFrame(Engine&) override { answers_.Deliver(); }

    /// The panel's end (LocalVideoPanel calls it once). `panelGoing` when the
    /// panel is being removed with its scene: it is then not destroyed again.
    void VideoEnded(AdCompletionState state, bool panelGoing = false);
    bool showing() const { return showing_; }
    const std::string& gameId() const { return gameId_; }

private:
    Engine& engine_;
    ServiceAnswers answers_;
    bool initialized_ = false;
    std::string gameId_;
    std::set<std::string> loaded_;
    bool showing_ = false;
    std::string showingUnit_;
    IAdShowListener* showListener_ = nullptr;
    ServiceAnswers::Ticket showTicket_;
    Ref<GameObject> panel_;
};

} // namespace ct
