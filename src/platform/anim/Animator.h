#pragma once
// Animator: plays the states of an AnimatorController on its object's
// SpriteRenderer, driven by named parameters.
//
// It advances in OnFrame by scaled frame time, so a pause (time scale 0) holds
// it. A disabled animator holds its pose; enabling it again starts over from
// the entry state (that is how a gate "opens" when its animator is switched on).
// Animation events call the named operation on every component of the
// animator's object that has one, once per pass over their time.
// Setting a parameter the controller lacks is logged once and otherwise ignored.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Reflection.h"

namespace ct {

class Sprite;

class Animator : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller;
    /// Playback speed multiplier.
    float speed = 1;

    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;

    /// Jumps to a state by name, from its start.
    void Play(const std::string& state);
    /// Name of the playing state (empty without a controller).
    std::string CurrentState() const;
    /// Seconds into the playing state, and passes over it (1 = one pass).
    float StateTime() const { return stateTime_; }
    float NormalizedTime() const;
    /// The sprite the animator shows now.
    const std::shared_ptr<Sprite>& CurrentSprite() const { return sprite_; }

    /// Advances by `dt` seconds (OnFrame does this with the frame time).
    void Advance(float dt);

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

    static void Reflect(TypeBuilder<Animator>& t);

private:
    int Param(const std::string& name) const;
    void Enter(int state);
    void Apply(float previousTime);
    bool ConditionsHold(const AnimTransition& t) const;
    void ConsumeTriggers(const AnimTransition& t);
    const std::shared_ptr<Sprite>& SpriteAt(const AnimState& s, float t) const;
    void Ready();

    std::vector<float> values_;
    mutable std::vector<std::string> warned_;
    int state_ = -1;
    float stateTime_ = 0;
    std::shared_ptr<Sprite> sprite_;
    const AnimatorController* readyFor_ = nullptr;
    // The tag SpriteAt found last (its sheet held, so the index stays its own).
    mutable std::shared_ptr<const SpriteSheet> tagSheet_;
    mutable std::string tagName_;
    mutable size_t tagIndex_ = 0;
    mutable uint32_t wrapTurns_ = 0;  // whole passes over the tag SpriteAt found last
};

/// Registers Animator with the reflection.
void RegisterAnimComponents(TypeRegistry& types);

} // namespace ct
