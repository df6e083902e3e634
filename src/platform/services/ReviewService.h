#pragma once
// ReviewService: the store's in-app review prompt, in two steps.
//
//   auto manager = ReviewManager(ReviewService::Of(engine));
//   auto ask = manager.RequestReviewFlow();       // wait until ask->isDone()
//   if (ask->error == ReviewErrorCode::NoError)
//       auto shown = manager.LaunchReviewFlow(ask->result);  // wait again
//
// Whether a dialog really appears, and what the player does in it, is the
// store's business: the launch only says it has finished. Operations finish
// on the main loop, at the start of a later frame, never inside the call.
// A phone build puts the store's library behind this interface; without one,
// Of() installs LocalReview.
#include <memory>

namespace ct {

class Engine;

enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow, InvalidRequest };

/// The store's grant of one review flow.
struct ReviewInfo {
    int flow = 0;
};

/// One request or launch; the service fills it in and sets done.
struct ReviewOperation {
    bool done = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::shared_ptr<ReviewInfo> result;
    bool isDone() const { return done; }
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    virtual void BeginFrame(Engine&) {}
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(std::shared_ptr<ReviewInfo> info) = 0;

    static ReviewService& Of(Engine& engine);
    static ReviewService& Install(Engine& engine, std::unique_ptr<ReviewService> service);
};

/// What the game holds for one review attempt (made anew for each).
class ReviewManager {
public:
    explicit ReviewManager(ReviewService& service) : service_(service) {}
    std::shared_ptr<ReviewOperation> RequestReviewFlow() { return service_.RequestReviewFlow(); }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(std::shared_ptr<ReviewInfo> info) {
        return service_.LaunchReviewFlow(std::move(info));
    }

private:
    ReviewService& service_;
};

} // namespace ct
