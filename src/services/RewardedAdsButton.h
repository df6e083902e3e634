#pragma once
// RewardedAdsButton: the menu's "watch a video for diamonds" button.
//
//   created     button disabled; one second later the video is loaded
//   loaded      the button becomes clickable
//   clicked     disabled at once; the video is shown
//   completed   rewardAmount diamonds go to the shop's wallet (AddDimond,
//               so the wallet label changes at once); one second later the
//               next video is loaded
//   anything else (a load or show failure, a skipped video, an unknown end)
//               leaves the button disabled until the menu is entered again
//
// The click handler is registered once, on the first successful load, so
// one click asks for one video however many videos were loaded before.
// Answers for another ad unit are ignored. All failures go to the log only.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/services/Advertising.h"

namespace ct {

template <class T> class TypeBuilder;
class Button;
class CharacterShop;

class RewardedAdsButton : public Behaviour, public IAdLoadListener, public IAdShowListener {
public:
    Ref<CharacterShop> CS;
    int rewardAmount = 0;
    Ref<Button> _showAdButton;
    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOSAdUnitId = "Rewarded_iOS";
    std::string _adUnitId;

    void OnCreate() override;
    void OnRemove() override;

    void LoadAd();
    void ShowAd();

    void OnAdLoaded(const std::string& adUnitId) override;
    void OnAdFailedToLoad(const std::string& adUnitId, AdLoadError error, const std::string& message) override;
    void OnShowFailure(const std::string& adUnitId, AdShowError error, const std::string& message) override;
    void OnShowStart(const std::string& adUnitId) override;
    void OnShowClick(const std::string& adUnitId) override;
    void OnShowComplete(const std::string& adUnitId, AdCompletionState state) override;

    static void Reflect(TypeBuilder<RewardedAdsButton>& t);

private:
    Routine LoadRewardAd();
    bool clickRegistered_ = false;
};

} // namespace ct
