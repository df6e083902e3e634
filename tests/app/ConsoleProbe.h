/*
 * Counts calls and sums frame time in public fields, so a test can compare the console's answers
 * with what really reached the component. Reflect publishes the handlers and some of the fields by
 * name; the pointer counters stay out of it and are read from the object itself.
 */
#pragma once
// A test component that records what the console does to it.
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace ct::test {

class ConsoleProbe : public Behaviour {
public:
    float speed = 0;
    int hits = 0;
    float elapsed = 0;
    int downs = 0, ups = 0, clicks = 0;
    Ref<GameObject> target;

    // Adds up scaled game time, so it stands still at time scale 0.
    void OnFrame() override { elapsed += engine().time().DeltaTime(); }
    void Hit() { ++hits; }
    void AddHits(int n) { hits += n; }
    void OnPointerDown() { ++downs; }
    void OnPointerUp() { ++ups; }
    void OnPointerClick() { ++clicks; }

    static void Reflect(TypeBuilder<ConsoleProbe>& t) {
        t.Field("speed", &ConsoleProbe::speed)
            .Field("hits", &ConsoleProbe::hits)
            .Field("elapsed", &ConsoleProbe::elapsed)
            .Field("target", &ConsoleProbe::target)
            .Operation("Hit", &ConsoleProbe::Hit)
            .Operation("AddHits", &ConsoleProbe::AddHits)
            .Operation("OnPointerDown", &ConsoleProbe::OnPointerDown)
            .Operation("OnPointerUp", &ConsoleProbe::OnPointerUp)
            .Operation("OnPointerClick", &ConsoleProbe::OnPointerClick);
    }
};

} // namespace ct::test
