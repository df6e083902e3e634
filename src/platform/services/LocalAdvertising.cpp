/*
 * Plays a rewarded video inside the game: Load marks a unit as loaded, Show spends that mark and
 * spawns a panel, and VideoEnded closes the show. Every answer is queued in answers_ and handed
 * out by BeginFrame, so no listener runs inside these calls. One video runs at a time, described
 * by the fields that Show fills in and VideoEnded uses.
 */
#include "platform/services/LocalAdvertising.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Template.h"
#include "platform/services/LocalVideoPanel.h"

namespace ct {

void LocalAdvertising::Initialize(const std::string& gameId, bool testMode) {
    initialized_ = true;
    gameId_ = gameId;
    Log::Info("local advertising: initialised for " + gameId + (testMode ? " (test mode)" : ""));
}

void LocalAdvertising::Load(const std::string& adUnitId, IAdLoadListener* listener) {
    if (!listener) return;
    AdLoadError error = AdLoadError::Unknown;
    std::string message;
    if (!initialized_) {
        error = AdLoadError::NotInitialized;
        message = "the advertising service is not initialised";
    } else if (adUnitId.empty()) {
        error = AdLoadError::InvalidArgument;
        message = "no ad unit named";
    } else if (failingUnits.contains(adUnitId)) {
        error = AdLoadError::NoFill;
        message = "no video to show";
    } else {
        // The mark is set at once, before the answer arrives. Loading a unit twice still allows
        // one show, since the set holds it once.
        loaded_.insert(adUnitId);
        answers_.Queue(listener, [listener, adUnitId] { listener->OnAdLoaded(adUnitId); });
        return;
    }
    answers_.Queue(listener, [listener, adUnitId, error, message] { listener->OnAdFailedToLoad(adUnitId, error, message); });
}

void LocalAdvertising::Show(const std::string& adUnitId, IAdShowListener* listener) {
    if (!listener) return;
    // A failure changes no state: the load mark is erased only after the panel is found, so the
    // same unit can be shown again without another Load.
    auto fail = [&](AdShowError error, std::string message) {
        answers_.Queue(listener, [listener, adUnitId, error, message] { listener->OnShowFailure(adUnitId, error, message); });
    };
    if (!initialized_) return fail(AdShowError::NotInitialized, "the advertising service is not initialised");
    if (showing_) return fail(AdShowError::AlreadyShowing, "a video is already showing");
    if (!loaded_.contains(adUnitId)) return fail(AdShowError::NotReady, "the ad unit is not loaded");
    Scene* scene = engine_.activeScene();
    std::string error;
    std::shared_ptr<Prefab> prefab = engine_.assets().Load<Prefab>(panelPrefab, error);
    if (!scene || !prefab) return fail(AdShowError::VideoPlayerError, "no video panel: " + error);
    GameObject* panel = scene->Spawn(Template(prefab), {0, 0, 0});
    LocalVideoPanel* player = panel ? panel->GetComponent<LocalVideoPanel>() : nullptr;
    if (!player) {
        // The spawned object is of no use without its player and would otherwise stay in the
        // scene.
        if (panel) scene->Destroy(panel);
        return fail(AdShowError::VideoPlayerError, "the video panel has no LocalVideoPanel");
    }
    loaded_.erase(adUnitId);
    showing_ = true;
    showingUnit_ = adUnitId;
    showListener_ = listener;
    // The ticket is taken now, while the listener is alive. VideoEnded queues its answer under the
    // ticket, because the listener may be gone by then.
    showTicket_ = ServiceAnswers::Watch(listener);
    panel_ = panel;
    // The show's state is filled in before the panel gets its pointer to this service, because
    // VideoEnded ignores calls while showing_ is false.
    player->Begin(this, videoSeconds);
    answers_.Queue(listener, [listener, adUnitId] { listener->OnShowStart(adUnitId); });
}

LocalAdvertising::~LocalAdvertising() {
    // An open panel still has the pointer it got in Begin, so it is detached before this service
    // goes.
    if (GameObject* panel = panel_.get())
        if (auto* player = panel->GetComponent<LocalVideoPanel>()) player->Detach();
}

void LocalAdvertising::VideoEnded(AdCompletionState state, bool panelGoing) {
    // A repeated end is ignored, so one show gives at most one OnShowComplete.
    if (!showing_) return;
    showing_ = false;
    if (GameObject* panel = panel_.get(); panel && !panelGoing) panel->scene().Destroy(panel);
    panel_.reset();
    IAdShowListener* listener = showListener_;
    showListener_ = nullptr;
    std::string unit = showingUnit_;
    answers_.Queue(showTicket_, [listener, unit, state] { listener->OnShowComplete(unit, state); });
}

} // namespace ct
