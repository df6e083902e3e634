/*
 * Plays a timed card: Begin sets the clocks, OnFrame advances them and redraws through Show, and
 * the video finishes through End or, when the panel is removed early, OnRemove. These paths check
 * running(), which needs a service and a video not yet ended, so one Begin leads to at most one
 * VideoEnded call.
 */
#include "platform/services/LocalVideoPanel.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/services/LocalAdvertising.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ct {

void LocalVideoPanel::OnCreate() { LocalPhrase::Apply(phrases, engine()); }

void LocalVideoPanel::Begin(LocalAdvertising* service, float seconds) {
    service_ = service;
    // A negative length counts as zero: Show then draws a full bar and the first frame completes
    // the video.
    length_ = std::max(seconds, 0.f);
    left_ = length_;
    clock_ = 0;
    ended_ = false;
    Show();
}

void LocalVideoPanel::OnFrame() {
    if (!running()) return;
    const float dt = engine().time().UnscaledDeltaTime();
    // clock_ keeps growing to choose the picture, while left_ stops at 0 so that the progress in
    // Show cannot pass 1.
    clock_ += dt;
    left_ = std::max(0.f, left_ - dt);
    Show();
    if (left_ <= 0) End(int(AdCompletionState::Completed));
}

void LocalVideoPanel::Show() {
    // The small offset absorbs float error: 3.00005 seconds left shows 3, not 4, while 2.5 still
    // rounds up to 3.
    if (countdownText) countdownText->SetText(std::to_string(int(std::ceil(left_ - 1e-4f))));
    const float done = length_ > 0 ? 1.f - left_ / length_ : 1.f;
    if (progress) progress->fillAmount = done;
    if (picture) {
        if (!frames.empty() && frameSeconds > 0) {
            // With four frames of 0.1 s, a clock_ of 0.55 is step 5, and 5 % 4 picks frame 1.
            size_t i = size_t(clock_ / frameSeconds) % frames.size();
            picture->sprite = frames[i];
        }
        if (RectTransform* rt = picture->rectTransform())
            rt->SetAnchoredPosition(pictureFrom + (pictureTo - pictureFrom) * done);
    }
}

void LocalVideoPanel::Skip() {
    if (running()) End(int(AdCompletionState::Skipped));
}

void LocalVideoPanel::End(int state) {
    ended_ = true;
    LocalAdvertising* service = service_;
    // Both marks are set before the call, so a Skip or removal triggered by VideoEnded finds
    // running() false.
    service_ = nullptr;
    if (service) service->VideoEnded(AdCompletionState(state));
}

void LocalVideoPanel::OnRemove() {
    if (!running()) return;
    ended_ = true;
    LocalAdvertising* service = service_;
    service_ = nullptr;
    // running() has already ruled out a null service.
    service->VideoEnded(AdCompletionState::Unknown, true);
}

void LocalVideoPanel::Reflect(TypeBuilder<LocalVideoPanel>& t) {
    t.Field("countdownText", &LocalVideoPanel::countdownText)
        .Field("progress", &LocalVideoPanel::progress)
        .Field("picture", &LocalVideoPanel::picture)
        .Field("frames", &LocalVideoPanel::frames)
        .Field("frameSeconds", &LocalVideoPanel::frameSeconds)
        .Field("pictureFrom", &LocalVideoPanel::pictureFrom)
        .Field("pictureTo", &LocalVideoPanel::pictureTo)
        .Field("phrases", &LocalVideoPanel::phrases)
        .Operation("Skip", &LocalVideoPanel::Skip);
}

} // namespace ct
