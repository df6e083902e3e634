/*
 * Builds the small physics world that the character tests run in: an empty scene with the game's
 * layers and tags, filled from code with blocks, enemies and a fully wired character. SetUp
 * creates the engine and scene, and the helpers then add objects to whatever scene points to, so a
 * test that opens another scene must update that pointer. MakeCharacter hands back raw pointers
 * into the scene, and AddStompBox needs such a character to attach to. Time moves only when a test
 * calls Steps.
 */
#include "PlayerScene.h"

#include <fstream>
#include <sstream>

#include "enemies/Components.h"
#include "level/Components.h"
#include "level/GameManager.h"
#include "level/PlayerHealth.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/CoreAssets.h"
#include "platform/core/CoreComponents.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneReader.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Components.h"
#include "player/Components.h"
#include "player/PlayerMoovement.h"
#include "player/Stomper.h"
#include "support/TestEngine.h"

namespace ct::test {

namespace {

/// The character animator's parameters, without art.
std::shared_ptr<AnimatorController> CharacterController() {
    // A new controller for each character, so no two of them share one.
    auto c = std::make_shared<AnimatorController>();
    for (const char* f : {"speed", "jump"}) c->parameters.push_back({f, ParamType::Float, 0});
    for (const char* b : {"isJump", "doubleJump", "isWallJump", "hit", "deth"})
        c->parameters.push_back({b, ParamType::Bool, 0});
    // One named state without any art gives the animator something to be in while tests read its
    // parameters.
    AnimState idle;
    idle.name = "idle";
    c->states.push_back(idle);
    return c;
}

} // namespace

void PlayerScene::SetUp() {
    // The bare test engine, with this folder's fixture scenes first in the asset roots.
    EngineOptions options;
    options.headless = true;
    options.seed = 1;
    options.assetRoots = {CT_TEST_FIXTURE_DIR "/player", CT_BUILD_ASSET_DIR, CT_ASSET_DIR};
    engine = std::make_unique<Engine>(options);
    // Component types are registered before the project and scene are set up, so that what follows
    // can use them.
    RegisterCoreComponents(engine->types());
    RegisterCoreAssets(engine->assets());
    engine->SetSceneFactory(std::make_unique<SceneReader>());
    InstallPhysics(*engine);
    RegisterPhysicsComponents(engine->types());
    RegisterAnimComponents(engine->types());
    RegisterUIComponents(engine->types());
    RegisterLevelComponents(engine->types());
    RegisterEnemiesComponents(engine->types());
    RegisterPlayerComponents(engine->types());

    // The game's own layers, tags and collision matrix.
    std::string error;
    ASSERT_TRUE(test::LoadGameProject(*engine, error)) << error;

    // The previous test's level is gone; so is its manager.
    GameManager::GM = nullptr;
    // The engine owns the scene; this pointer only refers to it and must be renewed after opening
    // another.
    scene = &engine->NewEmptyScene();
    Log::BeginCapture();
}

void PlayerScene::TearDown() {
    Log::EndCapture();
    GameManager::GM = nullptr;
}

GameObject& PlayerScene::Block(const std::string& name, Vector2 center, Vector2 size, int layer,
                               const std::string& tag) {
    GameObject& o = scene->CreateObject(name);
    o.SetLayer(layer);
    if (tag != "Untagged") o.SetTag(tag);
    o.transform().SetPosition(center);
    o.AddComponent<BoxCollider2D>()->size = size;
    return o;
}

EnemyProbe& PlayerScene::Enemy(Vector2 center, Vector2 size, int hitPoints) {
    GameObject& o = Block("Enemy", center, size, kEnemy, "Enemy");
    // The probe on top of the layer and tag is what makes this an enemy; a plain Block with both
    // is ignored by the character.
    EnemyProbe* hp = o.AddComponent<EnemyProbe>();
    hp->enemyHitPoint = hitPoints;
    return *hp;
}

// The object's origin is at the feet, and the collider and checks are placed relative to that.
// References are filled in after the components are added, so creation is held back until
// everything is wired.
Character PlayerScene::MakeCharacter(Vector2 feet, const CharacterTuning& tuning) {
    Character c;
    scene->BeginBuilding();
    GameObject& o = scene->CreateObject("Player");
    o.SetTag("Player");
    o.SetLayer(kPlayer);
    o.transform().SetPosition(feet);

    c.rb = o.AddComponent<Rigidbody2D>();
    c.rb->gravityScale = tuning.gravityScale;
    c.rb->freezeRotation = true;

    c.capsule = o.AddComponent<CapsuleCollider2D>();
    c.capsule->size = tuning.capsuleSize;
    // Raised by half its height, so the underside is at the origin: a capsule 1.6 high gets an
    // offset of 0.8 and spans 0 to 1.6.
    c.capsule->offset = {0, tuning.capsuleSize.y / 2};
    // No friction: pressing into a wall must not hold the character up.
    c.capsule->friction = 0;

    c.anim = o.AddComponent<Animator>();
    c.anim->controller = CharacterController();
    c.health = o.AddComponent<PlayerHealth>();
    c.pm = o.AddComponent<PlayerMoovement>();
    // Added after the movement component and given the same body, whose velocities it records for
    // the tests.
    c.recorder = o.AddComponent<StepRecorder>();
    c.recorder->rb = c.rb;

    GameObject& groundCheck = scene->CreateObject("GroundCheck", &o.transform());
    groundCheck.transform().SetLocalPosition({0, 0, 0});
    GameObject& wallCheck = scene->CreateObject("WallCheck", &o.transform());
    // Half way up the capsule, so that the wall ray starts at the middle of the body and not at
    // the floor.
    wallCheck.transform().SetLocalPosition({0, tuning.capsuleSize.y / 2, 0});

    c.pm->runSpeed = tuning.runSpeed;
    c.pm->jumpForce = tuning.jumpForce;
    c.pm->wallSlideSpeed = tuning.wallSlideSpeed;
    c.pm->checkRadius = tuning.checkRadius;
    c.pm->wallCheckDistance = tuning.wallCheckDistance;
    // Only this layer counts as ground or wall, so a block meant to be stood on must have it.
    c.pm->whatIsGround = LayerMask::Of(kGround);
    c.pm->groundCheck = &groundCheck.transform();
    c.pm->wallCheck = &wallCheck.transform();

    scene->FinishBuilding();
    // Runs after the fields above are set, so that start-up code finds its body, checks and
    // tuning.
    scene->RunCreation(o);
    c.object = &o;
    return c;
}

// The box is a child without a body of its own, so its contacts belong to the character's body. It
// shares the player layer and hence the same collision rules.
Stomper& PlayerScene::AddStompBox(const Character& c, float below) {
    GameObject& feet = scene->CreateObject("StompBox", &c.object->transform());
    feet.SetLayer(kPlayer);
    feet.transform().SetLocalPosition({0, 0, 0});
    CapsuleCollider2D* box = feet.AddComponent<CapsuleCollider2D>();
    box->direction = CapsuleDirection2D::Horizontal;
    box->size = {0.6f, 0.2f};
    // The box is 0.2 high, so its underside lies exactly `below` under the feet: 0.05 gives an
    // offset of 0.05 and a span from -0.05 to 0.15.
    box->offset = {0, 0.1f - below};
    box->friction = 0;
    return *feet.AddComponent<Stomper>();
}

GameObject& PlayerScene::EffectTemplate(const std::string& name) {
    GameObject& o = scene->CreateObject(name);
    // Far below the play area and inactive, so the template itself neither shows nor takes part.
    o.transform().SetPosition({0, -100});
    o.SetActive(false);
    return o;
}

int PlayerScene::Copies(const std::string& name) const {
    int n = 0;
    // Objects already marked as destroyed may still be listed, so they are left out.
    for (const auto& o : scene->objects()) n += o->name == name && !o->destroyed();
    // Takes off the template, which has the same name. The result is right only while that
    // template exists; without it an empty scene gives -1.
    return n - 1;
}

// Each frame lasts one fixed time step, so n frames are n physics steps: 50 of them make one
// second.
void PlayerScene::Steps(int n) { engine->Advance(n, Time::kFixedDeltaTime); }

float PlayerScene::Now() const { return engine->time().GameTime(); }

} // namespace ct::test
