#pragma once
// LocalVideoPanel: the "video" LocalAdvertising shows, on the root of its
// panel prefab: a full-screen card with a short animated clip, a countdown
// and a skip button.
//
// Begin (called by the service right after the panel is spawned) starts the
// countdown of `seconds` real seconds (time scale does not stop it). Every
// frame the countdown label shows the whole seconds left (rounded up) and
// `progress` fills; `picture` flips through `frames` every `frameSeconds`
// and crosses the card from `pictureFrom` to `pictureTo`. When the countdown
// runs out the service hears "completed"; Skip (the skip button, Escape)
// reports "skipped". Either ends the video once; the service then removes
// the panel. A panel removed before its end (its scene unloads) reports
// "unknown".
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/services/LocalPhrase.h"

namespace ct {

template <class T> class TypeBuilder;
class Image;
class LocalAdvertising;
class RectTransform;
class Sprite;
class Text;

class LocalVideoPanel : public Behaviour {
public:
    Ref<Text> countdownText;
    Ref<Image> progress;
    Ref<Image> picture;
    std::vector<std::shared_ptr<Sprite>> frames;
    float frameSeconds = 0.1f;
    Vector2 pictureFrom;
    Vector2 pictureTo;
    /// The panel's captions in the device language.
    std::vector<LocalPhrase> phrases;

    void OnCreate() override;
    void OnFrame() override;
    void OnRemove() override;

    void Begin(LocalAdvertising* service, float seconds);
    void Skip();
    /// The service goes away first: the panel then reports nothing.
    void Detach() { service_ = nullptr; }

    float secondsLeft() const { return left_; }
    bool running() const { return service_ != nullptr && !ended_; }

    static void Reflect(TypeBuilder<LocalVideoPanel>& t);

private:
    void Show();
    void End(int state);

    LocalAdvertising* service_ = nullptr;
    float length_ = 0;
    float left_ = 0;
    float clock_ = 0;
    bool ended_ = false;
};

} // namespace ct
