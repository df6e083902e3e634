/*
 * Boots a headless engine with physics and a loopback sound device, then loads a fixture scene on
 * demand and gives pickup tests the means to move the character and count effects. SetUp builds
 * the engine and registers what scenes need, but no level exists until a test calls Load, which
 * sets the wallet, loads the scene and runs one frame. gm() and hero() dereference
 * GameManager::GM, so they need a successful Load first. That pointer is global state shared
 * between tests, which is why both Load and TearDown clear it.
 */
#include "PickupLevel.h"

#include <fstream>
#include <sstream>

#include "level/Components.h"
#include "level/GameManager.h"
#include "pickups/Components.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioAssets.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/CoreAssets.h"
#include "platform/core/CoreComponents.h"
#include "platform/core/Log.h"
#include "platform/core/SceneReader.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Components.h"
#include "platform/render/RenderAssets.h"
#include "platform/store/SavedData.h"
#include "platform/ui/Components.h"
#include "player/Components.h"
#include "presentation/Components.h"
#include "support/TestEngine.h"

namespace ct::test {

void PickupLevel::SetUp() {
    EngineOptions options;
    options.headless = true;
    options.seed = 1;
    options.assetRoots = {CT_TEST_FIXTURE_DIR "/pickups", CT_BUILD_ASSET_DIR, CT_ASSET_DIR};
    engine = std::make_unique<Engine>(options);
    RegisterCoreAssets(engine->assets());
    RegisterRenderAssets(engine->assets());
    RegisterAnimAssets(engine->assets());
    RegisterAudioAssets(engine->assets());
    engine->SetSceneFactory(std::make_unique<SceneReader>());

    std::string error;
    auto d = AudioDevice::Loopback(44100, error, 16);
    ASSERT_TRUE(d) << error;
    // The raw pointer is kept before ownership moves to the engine, so it is valid only while the
    // engine lives.
    device = d.get();
    engine->AddService(std::move(d));
    InstallPhysics(*engine);

    test::RegisterEverything(*engine);

    // The game's own layers, tags and collision matrix.
    ASSERT_TRUE(test::LoadGameProject(*engine, error)) << error;

    SavedData::Of(*engine).WriteText("mainsettings", "1,1,0");
    Log::BeginCapture();
}

void PickupLevel::TearDown() {
    Log::EndCapture();
    // The access point outlives the engine; the next test must not see it.
    GameManager::GM = nullptr;
}

void PickupLevel::Load(int dimonds) {
    // Cleared first, so that the null check after loading proves this load made a manager, not an
    // earlier one.
    GameManager::GM = nullptr;
    // Saved before the scene loads, so that the level starts with this amount.
    SavedData::Of(*engine).WriteInt("dimond", dimonds);
    std::string error;
    ASSERT_TRUE(engine->LoadSceneNow(sceneName, error)) << error;
    ASSERT_NE(GameManager::GM, nullptr);
    ASSERT_NE(GameManager::GM->activePlayer, nullptr);
    // The first frame may play sounds of its own; they are cleared so that Plays counts from zero.
    Steps(1);
    device->ClearRecentPlays();
}

void PickupLevel::MoveHeroTo(Vector3 at) {
    hero().transform().SetPosition(at);
    // Without this, speed from earlier motion would carry the character off the point during the
    // step.
    hero().GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    Steps(1);
}

void PickupLevel::Steps(int n) { engine->Advance(n, Time::kFixedDeltaTime); }

int PickupLevel::Plays(const std::string& path) const {
    int n = 0;
    for (const auto& p : device->recentPlays()) n += p.clip == path;
    return n;
}

int PickupLevel::Sparkles() const {
    int n = 0;
    for (const auto& o : engine->activeScene()->objects()) n += o->name == "Sparkle" && !o->destroyed();
    return n;
}

GameObject* PickupLevel::Find(const std::string& path) const {
    GameObject* o = engine->activeScene()->Find(path);
    return o && !o->destroyed() ? o : nullptr;
}

GameObject& PickupLevel::Intruder(const std::string& tag) {
    Scene& scene = *engine->activeScene();
    // The tag, body and collider are all in place before RunCreation starts the object.
    scene.BeginBuilding();
    GameObject& o = scene.CreateObject("Intruder " + tag);
    if (!tag.empty()) o.SetTag(tag);
    // Twenty units above kAway, so it does not overlap a character waiting there.
    o.transform().SetPosition(kAway + Vector3{0, 20, 0});
    o.AddComponent<Rigidbody2D>()->gravityScale = 0;
    o.AddComponent<BoxCollider2D>()->size = {0.8f, 1.6f};
    scene.FinishBuilding();
    scene.RunCreation(o);
    return o;
}

GameManager& PickupLevel::gm() const { return *GameManager::GM; }
GameObject& PickupLevel::hero() const { return *GameManager::GM->activePlayer; }

} // namespace ct::test
