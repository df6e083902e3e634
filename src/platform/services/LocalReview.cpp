/*
 * Runs the rating prompt as operations that callers hold and watch for done. Requests and launches
 * that show nothing finish at the next BeginFrame; a launch that opens a panel waits in launching_
 * until PanelClosed moves it to the same queue. A stored rating stops later prompts for good,
 * while shown_ limits them within one run.
 */
#include "platform/services/LocalReview.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Template.h"
#include "platform/services/LocalReviewPanel.h"
#include "platform/services/ServiceSlot.h"
#include "platform/store/SavedData.h"

namespace ct {

ReviewService& ReviewService::Of(Engine& engine) {
    return ServiceSlot<ReviewService>::Get(engine, [&engine] { return std::make_unique<LocalReview>(engine); });
}

ReviewService& ReviewService::Install(Engine& engine, std::unique_ptr<ReviewService> service) {
    return ServiceSlot<ReviewService>::Put(engine, std::move(service));
}

LocalReview::~LocalReview() {
    // The panel got a pointer to this service in Begin and may outlive it.
    if (GameObject* panel = panel_.get())
        if (auto* p = panel->GetComponent<LocalReviewPanel>()) p->Detach();
}

bool LocalReview::Rated() { return SavedData::Of(engine_).Has(kRatingKey); }

void LocalReview::BeginFrame(Engine&) {
    std::vector<std::shared_ptr<ReviewOperation>> now;
    // The list is swapped out first, so each operation is finished once and finishing_ starts the
    // frame empty.
    now.swap(finishing_);
    for (auto& op : now) op->done = true;
}

std::shared_ptr<ReviewOperation> LocalReview::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation>();
    op->result = std::make_shared<ReviewInfo>(ReviewInfo{++flows_});
    finishing_.push_back(op);
    return op;
}

std::shared_ptr<ReviewOperation> LocalReview::LaunchReviewFlow(std::shared_ptr<ReviewInfo> info) {
    auto op = std::make_shared<ReviewOperation>();
    if (!info) {
        op->error = ReviewErrorCode::InvalidRequest;
        finishing_.push_back(op);
        return op;
    }
    // One prompt at a time; a second launch meanwhile shows nothing.
    if (launching_ || shown_ >= showsPerRun || Rated()) {
        // No error is set here, so the operation does not tell the caller that the prompt was left
        // out.
        finishing_.push_back(op);
        return op;
    }
    Scene* scene = engine_.activeScene();
    std::string error;
    std::shared_ptr<Prefab> prefab = engine_.assets().Load<Prefab>(panelPrefab, error);
    GameObject* panel = scene && prefab ? scene->Spawn(Template(prefab), {0, 0, 0}) : nullptr;
    LocalReviewPanel* rating = panel ? panel->GetComponent<LocalReviewPanel>() : nullptr;
    if (!rating) {
        // The error text is empty when the prefab loaded but there was no scene or no
        // LocalReviewPanel on it.
        Log::Warning("local review: no rating panel to show" + (error.empty() ? "" : ": " + error));
        if (panel) scene->Destroy(panel);
        op->error = ReviewErrorCode::ErrorLaunchingFlow;
        finishing_.push_back(op);
        return op;
    }
    // Counted only once a usable panel exists, so a failed launch does not use up one of
    // showsPerRun.
    ++shown_;
    // Set before Begin, so that PanelClosed finds the operation it has to finish.
    launching_ = op;
    panel_ = panel;
    rating->Begin(this);
    return op;
}

void LocalReview::PanelClosed(int stars) {
    if (stars > 0) {
        // Has(kRatingKey) is true from here on, whatever the number of stars. Closing with 0
        // stores nothing, so a later launch may ask again if showsPerRun allows.
        SavedData::Of(engine_).WriteInt(kRatingKey, stars);
        Log::Info("local review: rated " + std::to_string(stars) + " of 5");
    } else if (stars == 0) {
        Log::Info("local review: not now");
    }
    // stars < 0: the panel went with its scene and is not destroyed again.
    if (GameObject* panel = panel_.get(); panel && stars >= 0) panel->scene().Destroy(panel);
    panel_.reset();
    // The operation is finished however the panel closed, even with its scene, so a caller waiting
    // for done is not left hanging.
    if (launching_) finishing_.push_back(launching_);
    launching_.reset();
}

} // namespace ct
