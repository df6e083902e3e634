#pragma once
// LocalReview: the review prompt of a build without a store. A launch shows
// a small rating panel (the prefab `panelPrefab`, with a LocalReviewPanel on
// its root) over the active scene: five stars and "not now". The launch
// finishes when the panel closes.
//
// Like a store it does not nag: it shows the panel at most `showsPerRun`
// times per run of the game and never again once the player has rated. The
// rating is kept in the saved data under kRatingKey and written to the log;
// the game never reads it. A request always succeeds; a launch beyond the
// limit finishes on the next frame without showing anything.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/services/ReviewService.h"

namespace ct {

class GameObject;

class LocalReview : public ReviewService {
public:
    static constexpr const char* kRatingKey = "services.review.rating";

    explicit LocalReview(Engine& engine) : engine_(engine) {}
    ~LocalReview() override;

    int showsPerRun = 1;
    std::string panelPrefab = "prefabs/services/ReviewPrompt.json";

    void BeginFrame(Engine&) override;
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(std::shared_ptr<ReviewInfo> info) override;

    /// The panel closed, with 1 to 5 stars or 0 for "not now".
    void PanelClosed(int stars);
    int shown() const { return shown_; }

private:
    bool Rated();

    Engine& engine_;
    int shown_ = 0;
    int flows_ = 0;
    std::shared_ptr<ReviewOperation> launching_;
    Ref<GameObject> panel_;
    // Finished at the next frame start.
    std::vector<std::shared_ptr<ReviewOperation>> finishing_;
};

} // namespace ct
