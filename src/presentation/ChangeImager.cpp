/*
 * Steps an image through a list of sprites with timed calls instead of a routine. BeginRepeat
 * schedules SwapSprite, which advances index until the list is used up, then cancels the timer and
 * either schedules RepeatMore or disables the component. RepeatMore starts the timer again,
 * closing the loop. Show is the one place that touches the image, and index is the state the calls
 * share.
 */
#include "presentation/ChangeImager.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace ct {

void ChangeImager::OnStart() {
    if (beginNow) BeginRepeat();
}

void ChangeImager::BeginRepeat() {
    if (sprites.empty()) {
        Log::Warning("ChangeImager on \"" + gameObject().name + "\": no sprites to cycle");
        return;
    }
    InvokeRepeating(&ChangeImager::SwapSprite, delay, repeating);
    // Shows index as it stands rather than 0, so starting again after StopRepeat in mid-cycle
    // resumes at the frame where it stopped.
    Show(index);
}

void ChangeImager::StopRepeat() { CancelInvoke(); }

void ChangeImager::SwapSprite() {
    index += 1;
    // With four sprites, indexes 1 to 3 are shown; 4 equals the size, so the cycle ends and frame
    // 0 returns.
    if (index != int(sprites.size())) {
        Show(index);
        return;
    }
    Show(0);
    index = 0;
    // Must come before Invoke below: it drops pending calls, and would take the new RepeatMore
    // with them.
    CancelInvoke();
    if (isRepeatMoreThanOnce)
        Invoke(&ChangeImager::RepeatMore, timeToNextRepeat);
    else
        SetEnabled(false);
}

void ChangeImager::RepeatMore() {
    Log::Info("next");
    index = 0;
    InvokeRepeating(&ChangeImager::SwapSprite, delay, repeating);
}

void ChangeImager::Show(int frame) {
    // An empty list or a frame past its end would read outside it; say so and keep the image.
    if (frame < 0 || frame >= int(sprites.size())) {
        Log::Warning("ChangeImager on \"" + gameObject().name + "\": no frame " + std::to_string(frame) +
                     " in sprites (" + std::to_string(sprites.size()) + " frames)");
        return;
    }
    if (sp) sp->sprite = sprites[size_t(frame)];
}

void ChangeImager::Reflect(TypeBuilder<ChangeImager>& t) {
    t.Field("delay", &ChangeImager::delay)
        .Field("repeating", &ChangeImager::repeating)
        .Field("beginNow", &ChangeImager::beginNow)
        .Field("isRepeatMoreThanOnce", &ChangeImager::isRepeatMoreThanOnce)
        .Field("timeToNextRepeat", &ChangeImager::timeToNextRepeat)
        .Field("sprites", &ChangeImager::sprites)
        .Field("sp", &ChangeImager::sp)
        .Field("index", &ChangeImager::index)
        .Operation("BeginRepeat", &ChangeImager::BeginRepeat)
        .Operation("StopRepeat", &ChangeImager::StopRepeat)
        .Operation("SwapSprite", &ChangeImager::SwapSprite)
        .Operation("RepeatMore", &ChangeImager::RepeatMore);
}

} // namespace ct
