#pragma once
// RequestGoogleReview: asks the store for its review prompt at the end of a
// finished level (GameManager::RequestGameReview calls Request when the
// results buttons appear).
//
// Request (when `ready`) stops a review attempt still under way, logs
// "request" and runs RequestReview: a new review manager asks the store for a
// review flow and waits; on any error the attempt ends silently, otherwise it
// launches the granted flow, waits until the launch has finished, and forgets
// the grant. What the player did in the store's dialog is never known here.
// GoRequest does the same one second (scaled) later. `ready` false switches
// reviews off.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/services/ReviewService.h"

namespace ct {

template <class T> class TypeBuilder;

class RequestGoogleReview : public Behaviour {
public:
    /// The instance of the scene now loaded. Set on creation; never cleared.
    static RequestGoogleReview* RMG;

    /// Requests are allowed.
    bool ready = true;

    void OnCreate() override;
    void Request();
    void GoRequest();

    /// Between the two steps: the store's grant of one flow (null otherwise).
    const std::shared_ptr<ReviewInfo>& playReviewInfo() const { return _playReviewInfo; }

    static void Reflect(TypeBuilder<RequestGoogleReview>& t);

private:
    Routine RequestReview();

    std::unique_ptr<ReviewManager> _reviewManager;
    std::shared_ptr<ReviewInfo> _playReviewInfo;
};

} // namespace ct
