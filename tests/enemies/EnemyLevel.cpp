/*
 * Gives each enemy test its own headless engine with a fixed seed, then loads a scene, builds or
 * spawns enemies and reads back what happened. SetUp must finish before Load, and Load before the
 * helpers that reach the scene, manager or player, because those dereference the active scene or
 * the static GameManager::GM unchecked. Time moves only when a test asks for steps, so counts and
 * positions can be checked between them.
 */
#include "EnemyLevel.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyHP.h"
#include "level/GameManager.h"
#include "platform/audio/AudioAssets.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/CoreAssets.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneReader.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderAssets.h"
#include "platform/anim/AnimatorController.h"
#include "platform/store/SavedData.h"
#include "support/TestEngine.h"

namespace ct::test {

void EnemyLevel::SetUp() {
    EngineOptions options;
    options.headless = true;
    options.seed = 1;
    options.assetRoots = {CT_TEST_FIXTURE_DIR "/enemies", CT_BUILD_ASSET_DIR, CT_ASSET_DIR};
    engine = std::make_unique<Engine>(options);
    RegisterCoreAssets(engine->assets());
    RegisterRenderAssets(engine->assets());
    RegisterAnimAssets(engine->assets());
    RegisterAudioAssets(engine->assets());
    engine->SetSceneFactory(std::make_unique<SceneReader>());

    std::string error;
    auto d = AudioDevice::Loopback(44100, error, 16);
    ASSERT_TRUE(d) << error;
    // Taken before the move below, which empties d. The engine owns the device from then on, and
    // this pointer only borrows it.
    device = d.get();
    engine->AddService(std::move(d));
    InstallPhysics(*engine);
    test::RegisterEverything(*engine);
    ASSERT_TRUE(test::LoadGameProject(*engine, error)) << error;

    SavedData::Of(*engine).WriteText("mainsettings", "1,1,0");
    Log::BeginCapture();
}

void EnemyLevel::TearDown() {
    Log::EndCapture();
    // The static pointer outlives this test's engine, so it is cleared here to keep the next test
    // from seeing a stale manager.
    GameManager::GM = nullptr;
}

void EnemyLevel::Load(const std::string& name) {
    // Cleared first so that the check after loading proves this scene set its own manager, not an
    // earlier one.
    GameManager::GM = nullptr;
    std::string error;
    ASSERT_TRUE(engine->LoadSceneNow(name, error)) << error;
    ASSERT_NE(GameManager::GM, nullptr);
    ASSERT_NE(GameManager::GM->activePlayer, nullptr);
    Steps(1);
    // Drops whatever sounded during the first frame, so Plays counts from the test's own actions.
    device->ClearRecentPlays();
}

EnemyLevel::Patroller EnemyLevel::MakePatroller(Vector2 feet, float speed, bool wallIsDown, int hitPoints) {
    Scene& s = scene();
    s.BeginBuilding();
    GameObject& o = s.CreateObject("Patroller");
    o.SetTag("Enemy");
    o.SetLayer(kEnemy);
    o.transform().SetPosition({feet.x, feet.y, 0});
    Rigidbody2D* rb = o.AddComponent<Rigidbody2D>();
    rb->freezeRotation = true;
    rb->gravityScale = 3;
    BoxCollider2D* box = o.AddComponent<BoxCollider2D>();
    box->size = {1, 1};
    // Lifts the unit box by half its height, putting its bottom edge at the object's position:
    // feet at y = 0 give a box from 0 to 1.
    box->offset = {0, 0.5f};
    box->friction = 0;
    GameObject& check = s.CreateObject("WallCheck", &o.transform());
    // The box reaches 0.5 to each side, so the check sits 0.1 beyond the leading face. A speed of
    // zero counts as rightward.
    const float ahead = speed < 0 ? -0.6f : 0.6f;
    check.transform().SetLocalPosition(wallIsDown ? Vector3{ahead, -0.1f, 0} : Vector3{ahead, 0.5f, 0});
    Patroller p;
    p.object = &o;
    p.enemy = o.AddComponent<Enemy>();
    p.enemy->speed = speed;
    p.enemy->whatIsWall = LayerMask::Of(kGround);
    p.enemy->wallCheck = &check.transform();
    p.enemy->wallIsDown = wallIsDown;
    p.hp = o.AddComponent<EnemyHP>();
    p.hp->enemyHitPoint = hitPoints;
    s.FinishBuilding();
    // Comes last, once the speed, wall check and hit points are all set.
    s.RunCreation(o);
    return p;
}

GameObject& EnemyLevel::SpawnPrefab(const std::string& path, Vector3 at) {
    std::string error;
    auto prefab = engine->assets().Load<Prefab>(path, error);
    EXPECT_TRUE(prefab) << error;
    GameObject* o = scene().Spawn(Template(prefab), at);
    EXPECT_NE(o, nullptr) << path;
    return *o;
}

GameObject& EnemyLevel::HiddenTemplate(const std::string& name) {
    Scene& s = scene();
    GameObject& o = s.CreateObject(name);
    o.transform().SetPosition({0, -100, 0});
    o.SetActive(false);
    return o;
}

int EnemyLevel::Count(const std::string& name) const {
    int n = 0;
    // Each match adds 1. Inactive objects are left out too, so a hidden template isn't counted
    // with its copies.
    for (const auto& o : scene().objects()) n += o->name == name && !o->destroyed() && o->activeSelf();
    return n;
}

void EnemyLevel::Steps(int n) { engine->Advance(n, Time::kFixedDeltaTime); }

float EnemyLevel::Now() const { return engine->time().GameTime(); }

int EnemyLevel::Plays(const std::string& path) const {
    int n = 0;
    for (const auto& p : device->recentPlays()) n += p.clip == path;
    return n;
}

Scene& EnemyLevel::scene() const { return *engine->activeScene(); }
GameManager& EnemyLevel::gm() const { return *GameManager::GM; }
GameObject& EnemyLevel::player() const { return *GameManager::GM->activePlayer; }

void EnemyLevel::PutPlayer(Vector3 at) {
    player().transform().SetPosition(at);
    // Without this, speed gained before the move, such as from falling, would carry on at the new
    // place.
    player().GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
}

} // namespace ct::test
