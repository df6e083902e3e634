#pragma once
// ChangeImager: a flip-book of one interface image through `sprites` on a
// repeating timer, resting on the first frame between cycles.
//
// With the defaults and four frames, BeginRepeat at 0 s shows frame 0, then
// 1, 2, 3 at 1, 2, 3 s, frame 0 again at 4 s (the cycle ends), "next" is logged
// at 7 s and frame 1 follows at 8 s: one cycle every 7 s.
//
// States: cycling (SwapSprite repeats), resting (RepeatMore is pending) or
// stopped (nothing pending; after the last cycle with isRepeatMoreThanOnce
// false the component also disables itself). BeginRepeat while cycling adds
// a second repeating call, so frames then advance twice per interval until
// the cycle ends. Scaled time: a pause holds the frame.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class Image;
class Sprite;

class ChangeImager : public Behaviour {
public:
    /// Seconds from the start of a cycle to its first frame change.
    float delay = 1;
    /// Seconds between the later frame changes.
    float repeating = 1;
    /// Start cycling on start.
    bool beginNow = true;
    /// Whether another cycle follows after a pause.
    bool isRepeatMoreThanOnce = true;
    /// Seconds of rest between the end of a cycle and the next.
    float timeToNextRepeat = 3;
    /// The frames in order; at least one.
    std::vector<std::shared_ptr<Sprite>> sprites;
    /// The image whose sprite is replaced.
    Ref<Image> sp;
    /// The frame shown.
    int index = 0;

    void OnStart() override;

    /// Starts the repeating SwapSprite and shows the frame at `index`.
    void BeginRepeat();
    /// Drops every pending call: the repeating SwapSprite and a pending RepeatMore.
    void StopRepeat();
    /// Next frame; after the last one, back to frame 0 and the rest (or the end).
    void SwapSprite();
    /// Logs "next" and starts the next cycle from frame 0 without touching the image.
    void RepeatMore();

    static void Reflect(TypeBuilder<ChangeImager>& t);

private:
    void Show(int frame);
};

} // namespace ct
