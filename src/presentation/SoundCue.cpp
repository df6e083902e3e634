/*
 * Gates a sound by the enabled flag and by distance from the camera's view, then passes the clip
 * to the level manager; with no manager nothing plays.
 */
#include "presentation/SoundCue.h"

#include "level/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

namespace ct {

bool SoundCue::InHearing() const {
    const Camera* camera = Camera::Main(scene());
    if (!camera) return true;
    Bounds2D view = camera->ViewBounds();
    // The margin is added on each side: with range 2, a view from 0 to 10 hears objects from -2 to
    // 12.
    view.min -= Vector2{range, range};
    view.max += Vector2{range, range};
    return view.Contains(transform().position().xy());
}

void SoundCue::PlaySound(std::shared_ptr<AudioClip> clip) {
    if (!enabled || !InHearing()) return;
    if (GameManager* gm = GameManager::GM) gm->PlaySound(std::move(clip));
}

void SoundCue::Reflect(TypeBuilder<SoundCue>& t) {
    t.Field("range", &SoundCue::range).Operation("PlaySound", &SoundCue::PlaySound);
}

} // namespace ct
