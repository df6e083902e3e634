/*
 * Gives each test a headless engine loaded with the game's assets, component types and project
 * tables, plus an empty scene to fill. Spawn and Block put objects into that scene, the lookups
 * fetch components from them, and Steps advances the engine. SetUp has to finish first, because
 * these helpers use the engine and scene it creates. The static access points are nulled both
 * before and after a test, so none carries a pointer into the next.
 */
#include "support/PrefabScene.h"

#include "level/CanvasObject.h"
#include "level/GameManager.h"
#include "menus/SettingFunction.h"
#include "services/RequestGoogleReview.h"
#include "level/PlayerHealth.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioAssets.h"
#include "platform/core/CoreAssets.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneReader.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderAssets.h"
#include "player/PlayerMoovement.h"
#include "support/TestEngine.h"

namespace ct::test {

void PrefabScene::SetUp() {
    EngineOptions options;
    options.headless = true;
    options.seed = 1;
    options.assetRoots = {CT_BUILD_ASSET_DIR, CT_ASSET_DIR};
    engine = std::make_unique<Engine>(options);
    RegisterCoreAssets(engine->assets());
    RegisterRenderAssets(engine->assets());
    RegisterAnimAssets(engine->assets());
    RegisterAudioAssets(engine->assets());
    engine->SetSceneFactory(std::make_unique<SceneReader>());
    InstallPhysics(*engine);
    test::RegisterEverything(*engine);
    std::string error;
    // Layer and tag names come from this load. A failure leaves SetUp at once with scene still
    // null, and GoogleTest then skips the test body.
    ASSERT_TRUE(test::LoadGameProject(*engine, error)) << error;
    ClearAccessPoints();
    scene = &engine->NewEmptyScene();
    Log::BeginCapture();
}

void PrefabScene::TearDown() {
    Log::EndCapture();
    ClearAccessPoints();
}

void PrefabScene::ClearAccessPoints() {
    // They outlive the scenes that set them (a level test in the same binary may have).
    GameManager::GM = nullptr;
    CanvasObject::CO = nullptr;
    SettingFunction::SF = nullptr;
    RequestGoogleReview::RMG = nullptr;
}

GameObject& PrefabScene::Spawn(const std::string& path, Vector2 at) {
    std::string why;
    std::shared_ptr<Prefab> prefab = engine->assets().Load<Prefab>(path, why);
    EXPECT_TRUE(prefab) << why;
    GameObject* o = prefab ? scene->Spawn(Template(prefab), {at.x, at.y, 0}) : nullptr;
    EXPECT_NE(o, nullptr) << path;
    // The failure is already recorded, so a named placeholder object only keeps the returned
    // reference valid.
    return o ? *o : scene->CreateObject("missing " + path);
}

GameObject& PrefabScene::Block(const std::string& name, Vector2 center, Vector2 size, const std::string& tag) {
    GameObject& o = scene->CreateObject(name);
    // Looked up by name in the project tables, so the project must be loaded before a block is
    // made.
    o.SetLayer(engine->project().LayerIndex("Ground"));
    if (!tag.empty()) o.SetTag(tag);
    o.transform().SetPosition({center.x, center.y, 0});
    o.AddComponent<BoxCollider2D>()->size = size;
    return o;
}

GameObject& PrefabScene::Character(Vector2 feet) { return Spawn("prefabs/Player0.json", feet); }

// These three lookups dereference the result unchecked: the object must carry the component.
PlayerMoovement& PrefabScene::Moves(GameObject& c) const { return *c.GetComponent<PlayerMoovement>(); }
PlayerHealth& PrefabScene::Health(GameObject& c) const { return *c.GetComponent<PlayerHealth>(); }
Rigidbody2D& PrefabScene::Body(GameObject& o) const { return *o.GetComponent<Rigidbody2D>(); }

// Passing the fixed step as the frame time ties each frame to one physics step.
void PrefabScene::Steps(int n) { engine->Advance(n, Time::kFixedDeltaTime); }

float PrefabScene::Now() const { return engine->time().GameTime(); }

} // namespace ct::test
