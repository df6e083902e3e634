/*
 * Runs the two-stage store review as a routine that checks once a frame whether the current stage
 * is done, so the game keeps running while the store answers.
 */
#include "services/RequestGoogleReview.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace ct {

RequestGoogleReview* RequestGoogleReview::RMG = nullptr;

void RequestGoogleReview::OnCreate() { RMG = this; }

void RequestGoogleReview::Request() {
    if (!ready) return;
    // Must come before StartRoutine, or it would stop the new attempt as well.
    StopAllRoutines();
    StartRoutine(RequestReview());
    Log::Info("request");
}

// The ready flag is read when the delayed call runs, so clearing it within that second still
// cancels the request.
void RequestGoogleReview::GoRequest() { Invoke(&RequestGoogleReview::Request, 1); }

Routine RequestGoogleReview::RequestReview() {
    _reviewManager = std::make_unique<ReviewManager>(ReviewService::Of(engine()));
    std::shared_ptr<ReviewOperation> ask = _reviewManager->RequestReviewFlow();
    while (!ask->isDone()) co_await NextFrame();
    if (ask->error != ReviewErrorCode::NoError) co_return;
    _playReviewInfo = ask->result;
    std::shared_ptr<ReviewOperation> launch = _reviewManager->LaunchReviewFlow(_playReviewInfo);
    while (!launch->isDone()) co_await NextFrame();
    _playReviewInfo.reset();
}

void RequestGoogleReview::Reflect(TypeBuilder<RequestGoogleReview>& t) {
    t.Field("ready", &RequestGoogleReview::ready)
        .Operation("Request", &RequestGoogleReview::Request)
        .Operation("GoRequest", &RequestGoogleReview::GoRequest);
}

} // namespace ct
