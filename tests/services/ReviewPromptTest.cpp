// The review request over the review service: the two steps, the local rating
// panel, and what never reaches the game.
#include <gtest/gtest.h>

#include "levels/GameRun.h"
#include "platform/core/Log.h"
#include "platform/services/LocalReview.h"
#include "platform/services/ReviewService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/RequestGoogleReview.h"

namespace ct::test {
namespace {

// A game with an empty scene holding only the review component.
struct ReviewRun {
    // The language given here decides the panel's texts, such as the French label checked below.
    GameRun game{"fr"};
    RequestGoogleReview* review = nullptr;

    ReviewRun()
    {
        Scene& scene = game.engine().NewEmptyScene("Level_3", 3);
        review = scene.CreateObject("Review").AddComponent<RequestGoogleReview>();
        // The component must be in the scene before this call, which runs the creation step for
        // everything there; the frame after it lets the component settle before a test uses it.
        scene.RunCreationAll();
        game.Run("frames 1");
    }
};

TEST(ReviewPrompt, ARequestShowsTheRatingPanelAndTheRatingIsKeptButNeverRead)
{
    ReviewRun run;
    // The static pointer leads to the component of the current scene, so other code can reach it
    // without a search.
    EXPECT_EQ(RequestGoogleReview::RMG, run.review);
    Log::BeginCapture();
    run.review->Request();
    EXPECT_TRUE(Log::CapturedContains("request"));
    EXPECT_EQ(run.game.scene().Find("ReviewPrompt"), nullptr);  // the store answers later
    run.game.Run("frames 2");
    GameObject* panel = run.game.scene().Find("ReviewPrompt");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(run.review->playReviewInfo(), nullptr);  // held between the two steps
    EXPECT_EQ(run.game.scene().Find("ReviewPrompt/Card/NotNow/Label")->GetComponent<Text>()->text, "Plus tard");
    run.game.Run("click ReviewPrompt/Card/Star4");
    run.game.Run("frames 2");
    EXPECT_EQ(run.game.scene().Find("ReviewPrompt"), nullptr);
    EXPECT_EQ(run.review->playReviewInfo(), nullptr);
    EXPECT_EQ(run.game.store().ReadInt(LocalReview::kRatingKey), 4);
    EXPECT_TRUE(Log::CapturedContains("rated 4 of 5"));
    Log::EndCapture();
    // Rated: later requests show nothing and end quietly.
    run.review->Request();
    // Twice the frames the first request needed, so a panel that came late would still be caught.
    run.game.Run("frames 4");
    EXPECT_EQ(run.game.scene().Find("ReviewPrompt"), nullptr);
    EXPECT_EQ(run.review->playReviewInfo(), nullptr);
}

TEST(ReviewPrompt, NotNowClosesThePanelAndTheStoreAsksAtMostOncePerRun)
{
    ReviewRun run;
    run.review->Request();
    run.game.Run("frames 2");
    ASSERT_NE(run.game.scene().Find("ReviewPrompt"), nullptr);
    run.game.Run("click ReviewPrompt/Card/NotNow");
    run.game.Run("frames 2");
    EXPECT_EQ(run.game.scene().Find("ReviewPrompt"), nullptr);
    // With no rating stored, the saved rating cannot be what keeps the second request quiet; the
    // limit per run must do it, and the count of one shown panel confirms that.
    EXPECT_FALSE(run.game.store().Has(LocalReview::kRatingKey));
    run.review->Request();
    run.game.Run("frames 4");
    EXPECT_EQ(run.game.scene().Find("ReviewPrompt"), nullptr);
    // The cast holds because this test installs no other service, so the engine still has the
    // local one.
    EXPECT_EQ(static_cast<LocalReview&>(ReviewService::Of(run.game.engine())).shown(), 1);
}

TEST(ReviewPrompt, WithReadyOffNothingIsAskedOrLogged)
{
    ReviewRun run;
    run.review->ready = false;
    Log::BeginCapture();
    run.review->Request();
    run.game.Run("frames 3");
    EXPECT_FALSE(Log::CapturedContains("request"));
    Log::EndCapture();
    EXPECT_EQ(run.game.scene().Find("ReviewPrompt"), nullptr);
}

// A store that counts the steps and answers only when told.
class SlowStore : public ReviewService {
public:
    int requests = 0, launches = 0;
    // FinishAll gives this to every open operation, launches as well as requests.
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    // Shared with the caller, so marking an operation done here is what the waiting component
    // sees.
    std::vector<std::shared_ptr<ReviewOperation>> open;

    std::shared_ptr<ReviewOperation> RequestReviewFlow() override
    {
        ++requests;
        auto op = std::make_shared<ReviewOperation>();
        // The result is filled in before the operation is done, so a reader has to wait for the
        // done flag and not for a result.
        op->result = std::make_shared<ReviewInfo>();
        open.push_back(op);
        return op;
    }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(std::shared_ptr<ReviewInfo>) override
    {
        ++launches;
        auto op = std::make_shared<ReviewOperation>();
        open.push_back(op);
        return op;
    }
    void FinishAll()
    {
        for (auto& op : open) {
            // The error is set before the done flag, so whoever sees a finished operation also
            // finds its outcome.
            op->error = requestError;
            op->done = true;
        }
        open.clear();
    }
};

TEST(ReviewPrompt, ASecondRequestWhileTheStoreIsBusyStartsOverAndAnErrorEndsSilently)
{
    ReviewRun run;
    // The engine owns the store; this pointer is only for counting and answering, and stays valid
    // while the store is installed.
    auto* store = static_cast<SlowStore*>(&ReviewService::Install(run.game.engine(), std::make_unique<SlowStore>()));
    run.review->Request();
    run.game.Run("frames 3");
    run.review->Request();  // the first attempt is dropped
    // Both requests are answered here, yet only one launch may follow. No frame runs after the
    // second Request, so it must have reached the store at once for its operation to be open now.
    store->FinishAll();
    run.game.Run("frames 2");
    EXPECT_EQ(store->requests, 2);
    EXPECT_EQ(store->launches, 1);
    // This answers the launch, the second step, after which the held info must be let go.
    store->FinishAll();
    run.game.Run("frames 2");
    EXPECT_EQ(run.review->playReviewInfo(), nullptr);

    store->requestError = ReviewErrorCode::ErrorRequestingFlow;
    run.review->Request();
    store->FinishAll();
    run.game.Run("frames 3");
    EXPECT_EQ(store->launches, 1);  // nothing launched after an error
}

TEST(ReviewPrompt, GoRequestAsksOneSecondLater)
{
    ReviewRun run;
    auto* store = static_cast<SlowStore*>(&ReviewService::Install(run.game.engine(), std::make_unique<SlowStore>()));
    run.review->GoRequest();
    // 0.9 seconds falls short of the delay and 0.9 + 0.2 = 1.1 passes it, leaving a tenth either
    // way for frame rounding.
    run.game.Run("seconds 0.9");
    EXPECT_EQ(store->requests, 0);
    run.game.Run("seconds 0.2");
    EXPECT_EQ(store->requests, 1);
}

} // namespace
} // namespace ct::test
