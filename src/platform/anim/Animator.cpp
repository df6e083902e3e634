/*
 * Plays a state machine described by a controller. Advance moves the state's time on each frame,
 * lets Apply write the sprite, the tracks and the due events, and then takes at most one
 * transition, which goes through Enter and applies the new state at time 0. Parameters of every
 * type are held as floats in values_, in the order of the controller's parameters, so one index
 * serves both. Ready must run before values_ is used, as it rebuilds that list whenever the
 * controller has changed.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RuntimeContext.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteSheet.h"

namespace ct {

namespace {
// Seconds by which a one-shot clip may fall short of its end, or of an event, and still count as
// having reached it.
constexpr float kEndTolerance = 1e-4f;
} // namespace

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Operation("Play", &Animator::Play)
        .Operation("SetTrigger", &Animator::SetTrigger);
}

void RegisterAnimComponents(TypeRegistry& types) { types.Register<Animator>("Animator", "Behaviour"); }

void Animator::Ready() {
    // Cheap to call from everywhere, since it does nothing while the controller is the same. After
    // a swap state_ is -1, and Advance stands still until Play, OnCreate or OnEnable enters a
    // state.
    if (readyFor_ == controller.get()) return;
    readyFor_ = controller.get();
    values_.clear();
    warned_.clear();
    state_ = -1;
    if (!controller) return;
    for (const AnimParam& p : controller->parameters) values_.push_back(p.defaultValue);
}

// Gives -1 for an unknown name, and the setters then change nothing.
int Animator::Param(const std::string& name) const {
    int i = controller ? controller->FindParam(name) : -1;
    // Once per name is enough to find a typo without flooding the log.
    if (i < 0 && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.push_back(name);
        Log::Warning("Animator on \"" + gameObject().name + "\": no parameter \"" + name + "\"");
    }
    return i;
}

void Animator::SetBool(const std::string& name, bool value) {
    Ready();
    // Booleans and triggers are stored as 1 or 0 and read back against 0.5.
    if (int i = Param(name); i >= 0) values_[size_t(i)] = value ? 1.f : 0.f;
}
void Animator::SetFloat(const std::string& name, float value) {
    Ready();
    if (int i = Param(name); i >= 0) values_[size_t(i)] = value;
}
void Animator::SetInteger(const std::string& name, int value) { SetFloat(name, float(value)); }
void Animator::SetTrigger(const std::string& name) { SetBool(name, true); }
void Animator::ResetTrigger(const std::string& name) { SetBool(name, false); }
bool Animator::GetBool(const std::string& name) const { return GetFloat(name) > 0.5f; }
float Animator::GetFloat(const std::string& name) const {
    // Asks the controller directly, so a missing name reads as 0 without a warning. The size test
    // covers a controller whose values Ready has not yet filled in.
    int i = controller ? controller->FindParam(name) : -1;
    return (i >= 0 && size_t(i) < values_.size()) ? values_[size_t(i)] : 0.f;
}

std::string Animator::CurrentState() const {
    return (controller && state_ >= 0) ? controller->states[size_t(state_)].name : std::string();
}

float Animator::NormalizedTime() const {
    if (!controller || state_ < 0) return 0;
    float len = controller->states[size_t(state_)].length;
    // stateTime_ is not wrapped, so a loop of 1 s reads 2.5 after 2.5 s. A state without length
    // counts as complete at once, which lets exit times up to 1 pass.
    return len > 0 ? stateTime_ / len : 1.f;
}

void Animator::Play(const std::string& state) {
    Ready();
    if (!controller) return;
    int s = controller->FindState(state);
    if (s < 0) {
        Log::Warning("Animator on \"" + gameObject().name + "\": no state \"" + state + "\"");
        return;
    }
    // Naming the current state restarts it from 0.
    Enter(s);
}

void Animator::OnCreate() {
    Ready();
    if (controller) Enter(controller->entry);
}

void Animator::OnEnable() {
    Ready();
    // Enabling starts again at the entry state; the place reached before is not resumed. Parameter
    // values are kept.
    if (controller) Enter(controller->entry);
}

void Animator::OnFrame() { Advance(engine().time().DeltaTime()); }

void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0;
    // The previous time of -1 lies before the clip, so an event at time 0 counts as just crossed
    // and is run on entry.
    Apply(-1.f);
}

bool Animator::ConditionsHold(const AnimTransition& t) const {
    // A negative exitTime means that time plays no part. The small allowance keeps a rounded
    // 0.99995 from missing an exit at 1.
    if (t.exitTime >= 0 && NormalizedTime() + 1e-4f < t.exitTime) return false;
    for (const AnimCondition& c : t.conditions) {
        float v = values_[size_t(c.param)];
        switch (c.op) {
        case '>': if (!(v > c.value)) return false; break;
        case '<': if (!(v < c.value)) return false; break;
        // Any other operator compares truth values: a value of 1 matches a wanted 1, and 0 matches
        // a wanted 0.
        default: if ((v > 0.5f) != (c.value > 0.5f)) return false; break;
        }
    }
    return true;
}

// Clears just the triggers named by the transition taken. A trigger that no transition has used
// stays set and can fire in a later state.
void Animator::ConsumeTriggers(const AnimTransition& t) {
    for (const AnimCondition& c : t.conditions)
        if (controller->parameters[size_t(c.param)].type == ParamType::Trigger) values_[size_t(c.param)] = 0;
}

void Animator::Advance(float dt) {
    Ready();
    if (!controller || state_ < 0) return;
    float before = stateTime_;
    stateTime_ += dt * speed * controller->states[size_t(state_)].speed;
    // Applied before the transitions are looked at, so the last keys and events of a state are not
    // lost when it is left in the same frame.
    Apply(before);
    // One transition per advance; any-state ones first.
    for (int pass = 0; pass < 2; ++pass) {
        // Within a pass the list order decides: the first transition whose conditions hold wins.
        for (const AnimTransition& t : controller->transitions) {
            bool fromAny = t.from < 0;
            if ((pass == 0) != fromAny) continue;
            // An any-state transition into the current state is skipped; otherwise a condition
            // that stays true would restart that state on every frame.
            if (fromAny ? t.to == state_ : t.from != state_) continue;
            if (!ConditionsHold(t)) continue;
            // Cleared before Enter, because Enter runs events that may set a trigger again.
            ConsumeTriggers(t);
            Enter(t.to);
            return;
        }
    }
}

const std::shared_ptr<Sprite>& Animator::SpriteAt(const AnimState& s, float t) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::shared_ptr<Sprite> none;
    const SpriteSheet* sheet = controller->sheet.get();
    if (!sheet) return none;
    const std::string* tag = &s.tag;
    if (!s.blendParam.empty()) {
        float v = values_[size_t(controller->FindParam(s.blendParam))];
        // The last entry whose threshold is not above the value wins, so thresholds should rise:
        // with 0, 0.5 and 1, a value of 0.7 takes the second. If s.tag is empty, the first entry
        // serves values below every threshold.
        for (const auto& bt : s.blendTags)
            if (bt.first <= v + 1e-6f || tag->empty()) tag = &bt.second;
    }
    if (tag->empty()) return none;
    // The search by name is repeated only when the sheet or the tag changes; otherwise tagIndex_
    // is used again.
    if (tagSheet_.get() != sheet || tagName_ != *tag) {
        const SheetTag* found = sheet->FindTag(*tag);
        if (!found) return none;
        tagSheet_ = controller->sheet;
        tagName_ = *tag;
        tagIndex_ = size_t(found - sheet->tags().data());
    }
    const std::vector<TagFrame>& frames = sheet->TagFramesAt(tagIndex_);
    if (frames.empty()) return none;
    float total = sheet->TagDurationAt(tagIndex_);
    if (total <= 0) return frames.front().sprite;
    if (s.loop || !s.blendParam.empty()) t = math::WrapTime(t, total, wrapTurns_);
    // Walks the frames by taking off their durations: for 0.1, 0.1 and 0.2 s, a time of 0.25
    // leaves 0.15, then 0.05, and gives the third. A time past the end holds the last frame.
    for (const TagFrame& f : frames) {
        if (t < f.duration) return f.sprite;
        t -= f.duration;
    }
    return frames.back().sprite;
}

void Animator::Apply(float previousTime) {
    const AnimState& s = controller->states[size_t(state_)];
    const float t = stateTime_;

    // The renderer is written only when the sprite changes. If SpriteAt finds none, the picture
    // already shown stays.
    if (const auto& sprite = SpriteAt(s, t); sprite && sprite != sprite_) {
        sprite_ = sprite;
        if (auto* sr = GetComponent<SpriteRenderer>()) sr->sprite = sprite_;
    }

    const float len = s.length;
    // A one-shot clip counts as finished within a hair of its end: frame times add up
    // in floats (37 x 0.02 s is 0.7399998), and its last keys must still land.
    auto local = [&](float time) {
        if (s.loop && len > 0) return math::WrapTime(time, len);
        return time >= len - kEndTolerance ? len : time;
    };

    for (const AnimTrack& track : s.tracks) {
        // An empty target means this object; a named one that can't be found skips the track.
        GameObject* target = track.target.empty() ? &gameObject()
                                                  : [&]() -> GameObject* {
                                                        Transform* tr = transform().Find(track.target);
                                                        return tr ? &tr->gameObject() : nullptr;
                                                    }();
        if (!target) continue;
        float v = track.Evaluate(local(t));
        switch (track.property) {
        case TrackProperty::Alpha:
            if (auto* sr = target->GetComponent<SpriteRenderer>()) sr->color.a = v;
            break;
        case TrackProperty::Active: target->SetActive(v > 0.5f); break;
        case TrackProperty::Enabled:
            if (auto* b = dynamic_cast<Behaviour*>(target->GetComponent(track.component))) b->SetEnabled(v > 0.5f);
            break;
        }
        // A track may just have switched off this object or a parent. The remaining tracks and all
        // events of this step are then dropped.
        if (!gameObject().activeInHierarchy()) return;
    }

    if (s.events.empty()) return;
    // Gathered before any is run, so an operation that enters another state can't alter which
    // events belong to this step.
    std::vector<const AnimEvent*> due;
    for (const AnimEvent& e : s.events) {
        if (s.loop && len > 0) {
            // Every pass crosses the event once.
            float firstK = std::floor((previousTime - e.time) / len) + 1;
            // With a length of 1, an event at 0.25 and a step from 0.9 to 2.3, firstK is 1, and
            // the passes at 1.25 and 2.25 add the event twice. The lower limit of 0 rules out
            // passes before the clip began.
            for (float k = std::max(firstK, 0.f); e.time + k * len <= t + 1e-6f; k += 1) {
                if (e.time + k * len > previousTime) due.push_back(&e);
            }
        } else if (e.time > previousTime && e.time <= t + kEndTolerance) {
            due.push_back(&e);
        }
    }
    for (const AnimEvent* e : due) {
        bool handled = false;
        // The size is read afresh on each turn, since an operation may change the component list.
        // Each component offering the operation gets the call, not just the first.
        for (size_t i = 0; i < gameObject().components().size(); ++i) {
            Component* c = gameObject().components()[i].get();
            const TypeInfo* type = c->Type();
            const OperationInfo* op = type ? type->FindOperation(e->operation) : nullptr;
            if (!op) continue;
            handled = true;
            RuntimeReadContext ctx(scene());
            // A FieldError is logged here and ends just this call; the other receivers and events
            // still get their turn.
            try {
                op->call(*c, e->argument, ctx);
            } catch (const FieldError& err) {
                Log::Error("animation event " + e->operation + ": " + err.what());
            }
        }
        if (!handled)
            Log::Warning("animation event \"" + e->operation + "\" on \"" + gameObject().name + "\" has no receiver");
    }
}

} // namespace ct
