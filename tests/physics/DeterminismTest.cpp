// Two runs of the same scene must agree to the last bit, events included:
// nothing may depend on where objects happen to live in memory.
#include <sstream>

#include "PhysicsTestEngine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"

namespace ct::test {
namespace {

std::string RunPile(int padding) {
    auto engine = MakePhysicsEngine();
    Scene& scene = engine->NewEmptyScene();
    // Unrelated objects first, so the pile's objects sit at other addresses.
    for (int i = 0; i < padding; ++i) scene.CreateObject("Padding");
    std::ostringstream log;
    GameObject& ground = scene.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f});
    ground.AddComponent<BoxCollider2D>()->size = {12, 1};
    std::vector<GameObject*> pile;
    for (int i = 0; i < 24; ++i) {
        GameObject& o = scene.CreateObject("P" + std::to_string(i));
        o.transform().SetPosition({float(i % 6) * 1.1f - 3 + (i / 6) * 0.3f, 1.f + float(i / 6) * 1.2f});
        o.AddComponent<Rigidbody2D>();
        if (i % 2) o.AddComponent<CircleCollider2D>()->radius = 0.45f;
        else o.AddComponent<BoxCollider2D>()->size = {0.9f, 0.9f};
        o.AddComponent<ContactProbe>();
        pile.push_back(&o);
    }
    engine->Advance(150, Time::kFixedDeltaTime);
    log.precision(9);
    for (GameObject* o : pile) {
        Vector3 p = o->transform().position();
        log << o->name << " " << p.x << " " << p.y;
        for (const auto& e : o->GetComponent<ContactProbe>()->entries) log << " " << e.kind << ":" << e.other;
        log << "\n";
    }
    return log.str();
}

TEST(PhysicsDeterminism, TheSameSceneRunsTheSameWherever) {
    std::string first = RunPile(0);
    EXPECT_EQ(first, RunPile(7));
    EXPECT_EQ(first, RunPile(31));
    EXPECT_NE(first.find("enter:Ground"), std::string::npos);
}

} // namespace
} // namespace ct::test
