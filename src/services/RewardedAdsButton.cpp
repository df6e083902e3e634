/*
 * Cycles a rewarded video through load, click, show and payout, with the button clickable only
 * while a loaded video waits. The advertising service drives the steps by calling back into this
 * object, which passes itself as listener to both Load and Show. A completed video starts the next
 * cycle.
 */
#include "services/RewardedAdsButton.h"

#include "menus/CharacterShop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"

namespace ct {

void RewardedAdsButton::OnCreate() {
    _adUnitId = _androidAdUnitId;
    if (_showAdButton) _showAdButton->interactable = false;
    StartRoutine(LoadRewardAd());
}

Routine RewardedAdsButton::LoadRewardAd() {
    co_await Seconds(1);
    LoadAd();
}

void RewardedAdsButton::LoadAd() {
    Log::Info("Loading Ad: " + _adUnitId);
    Advertising::Of(engine()).Load(_adUnitId, this);
}

void RewardedAdsButton::OnAdLoaded(const std::string& adUnitId) {
    Log::Info("Ad Loaded: " + adUnitId);
    if (adUnitId != _adUnitId || !_showAdButton) return;
    // Each completed video leads to another load. Without this flag the second load would add a
    // second handler, and one click would call ShowAd twice.
    if (!clickRegistered_) {
        // The handler is found by text, so these names must match the registered class and the
        // ShowAd operation in Reflect.
        _showAdButton->onClick.Add(&gameObject(), "RewardedAdsButton", "ShowAd");
        clickRegistered_ = true;
    }
    _showAdButton->interactable = true;
}

void RewardedAdsButton::OnAdFailedToLoad(const std::string& adUnitId, AdLoadError error, const std::string& message) {
    Log::Info("Error loading Ad Unit " + adUnitId + ": " + AdErrorName(error) + " - " + message);
}

void RewardedAdsButton::ShowAd() {
    // Disabled before the request, so a second click cannot ask for the same video again.
    if (_showAdButton) _showAdButton->interactable = false;
    Advertising::Of(engine()).Show(_adUnitId, this);
}

void RewardedAdsButton::OnShowFailure(const std::string& adUnitId, AdShowError error, const std::string& message) {
    Log::Info("Error showing Ad Unit " + adUnitId + ": " + AdErrorName(error) + " - " + message);
}

void RewardedAdsButton::OnShowStart(const std::string&) {}

void RewardedAdsButton::OnShowClick(const std::string&) {}

void RewardedAdsButton::OnShowComplete(const std::string& adUnitId, AdCompletionState state) {
    // A skipped video also ends here, but with another state, so it pays nothing and loads
    // nothing.
    if (adUnitId != _adUnitId || state != AdCompletionState::Completed) return;
    Log::Info("Rewarded video completed: " + adUnitId);
    if (CS) CS->AddDimond(rewardAmount);
    // Drops a load still waiting out its second, so only the new one remains.
    StopAllRoutines();
    StartRoutine(LoadRewardAd());
}

void RewardedAdsButton::OnRemove() {
    if (Button* b = _showAdButton.get()) b->onClick.calls.clear();
    // The service was given this object as a listener; forgetting both roles keeps late answers
    // from reaching a removed component.
    Advertising::Of(engine()).Forget(static_cast<IAdLoadListener*>(this));
    Advertising::Of(engine()).Forget(static_cast<IAdShowListener*>(this));
}

void RewardedAdsButton::Reflect(TypeBuilder<RewardedAdsButton>& t) {
    t.Field("CS", &RewardedAdsButton::CS)
        .Field("rewardAmount", &RewardedAdsButton::rewardAmount)
        .Field("_showAdButton", &RewardedAdsButton::_showAdButton)
        .Field("_androidAdUnitId", &RewardedAdsButton::_androidAdUnitId)
        .Field("_iOSAdUnitId", &RewardedAdsButton::_iOSAdUnitId)
        .Field("_adUnitId", &RewardedAdsButton::_adUnitId)
        .Operation("ShowAd", &RewardedAdsButton::ShowAd)
        .Operation("LoadAd", &RewardedAdsButton::LoadAd);
}

} // namespace ct
