/*
 * Colours the stars and passes one answer on to the LocalReview that began the panel. Rate and
 * Close both go through Finish, and OnRemove sends -1 if no answer was given. A non-null service_
 * means an answer is still owed, so each of them clears it before reporting.
 */
#include "platform/services/LocalReviewPanel.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/services/LocalReview.h"
#include "platform/ui/Image.h"

namespace ct {

void LocalReviewPanel::OnCreate() {
    LocalPhrase::Apply(phrases, engine());
    Light(0);
}

void LocalReviewPanel::Light(int count) {
    for (size_t i = 0; i < stars.size(); ++i)
        if (Image* star = stars[i].get()) star->color = int(i) < count ? starOn : starOff;
}

// Clamped because PanelClosed takes 0 as "not now": Rate(0) reports 1 and Rate(9) reports 5.
void LocalReviewPanel::Rate(int count) { Finish(std::clamp(count, 1, 5)); }

void LocalReviewPanel::Close() { Finish(0); }

void LocalReviewPanel::Finish(int count) {
    Light(count);
    LocalReview* service = service_;
    // Cleared before the call, so that a removal or second press reached from PanelClosed finds no
    // service and reports nothing.
    service_ = nullptr;
    if (service) service->PanelClosed(count);
}

void LocalReviewPanel::OnRemove() {
    // Removed with its scene before an answer: the launch still finishes.
    LocalReview* service = service_;
    service_ = nullptr;
    if (service) service->PanelClosed(-1);
}

void LocalReviewPanel::Reflect(TypeBuilder<LocalReviewPanel>& t) {
    t.Field("stars", &LocalReviewPanel::stars)
        .Field("starOn", &LocalReviewPanel::starOn)
        .Field("starOff", &LocalReviewPanel::starOff)
        .Field("phrases", &LocalReviewPanel::phrases)
        .Operation("Light", &LocalReviewPanel::Light)
        .Operation("Rate", &LocalReviewPanel::Rate)
        .Operation("Close", &LocalReviewPanel::Close);
}

} // namespace ct
