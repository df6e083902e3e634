#pragma once
// SoundCue: lets an animation play a sound. An animator state's event calls
// PlaySound with a clip ("audio/sfx/rockslam.wav") on the animator's object;
// this plays it through the level manager, so the sound-effects setting
// applies, and only while the object is within `range` world units of the main
// camera's view: a trap slamming or lighting off screen stays quiet.
#include <memory>

#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioClip;

class SoundCue : public Behaviour {
public:
    /// How far outside the view (world units) the object may be and still be heard.
    float range = 2;

    void PlaySound(std::shared_ptr<AudioClip> clip);
    /// True when the object is within `range` of the main camera's view (or there is no camera).
    bool InHearing() const;

    static void Reflect(TypeBuilder<SoundCue>& t);
};

} // namespace ct
