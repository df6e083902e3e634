#pragma once
// The level that the health and finish tests play: the fixture scene
// tests/fixtures/level/finish_level/scenes/Level_0.json loaded by the scene
// reader, with the game's layers, tags and collision matrix, a physics world
// and a loopback sound device, so that what was played can be read back.
//
// Build list of these tests: "Level_0" .. "Level_23" at their index, then
// "Ending" at 24 (the scene after the last level) and "MainMenu". Only
// Level_0 is a real level; the others are markers that tell where a load went.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestEngine.h"
#include "level/ButtonFunction.h"
#include "level/CanvasObject.h"
#include "level/Components.h"
#include "level/Finish.h"
#include "level/GameManager.h"
#include "level/HealthBar.h"
#include "level/PlayerHealth.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioAssets.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CoreAssets.h"
#include "platform/core/CoreComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneReader.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/SavedData.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Components.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/Components.h"
#include "player/PlayerMoovement.h"
#include "presentation/Components.h"

namespace ct::test {

class FinishTestLevel : public ::testing::Test {
protected:
    using Clips = std::vector<std::string>;
    static constexpr float kFrame = 1.f / 60.f;

    std::unique_ptr<Engine> engine;
    AudioDevice* device = nullptr;
    Store* store = nullptr;

    // The level now loaded (Load() fills these in).
    Scene* scene = nullptr;
    GameManager* gm = nullptr;
    GameObject* hero = nullptr;
    PlayerHealth* health = nullptr;
    PlayerMoovement* pm = nullptr;
    Rigidbody2D* body = nullptr;
    CapsuleCollider2D* capsule = nullptr;
    Animator* anim = nullptr;
    Slider* bar = nullptr;
    Image* barFill = nullptr;
    CanvasObject* canvas = nullptr;
    Finish* finish = nullptr;
    ButtonFunction* buttons = nullptr;
    GameObject* exitOverlay = nullptr;

    void SetUp() override {
        EngineOptions options;
        options.headless = true;
        options.seed = 1;
        options.assetRoots = {CT_TEST_FIXTURE_DIR "/level/finish_level", CT_BUILD_ASSET_DIR, CT_ASSET_DIR};
        engine = std::make_unique<Engine>(options);
        TypeRegistry& types = engine->types();
        RegisterCoreComponents(types);
        RegisterCoreAssets(engine->assets());
        RegisterAnimAssets(engine->assets());
        engine->SetSceneFactory(std::make_unique<SceneReader>());
        std::string error;
        auto d = AudioDevice::Loopback(44100, error, 16);
        ASSERT_TRUE(d) << error;
        device = d.get();
        engine->AddService(std::move(d));
        InstallPhysics(*engine);
        RegisterPhysicsComponents(types);
        RegisterAnimComponents(types);
        RegisterAudioComponents(types);
        RegisterUIComponents(types);
        RegisterLevelComponents(types);
        RegisterPlayerComponents(types);
        RegisterPresentationComponents(types);

        ASSERT_TRUE(test::LoadGameProject(*engine, error)) << error;
        std::vector<std::string> scenes;
        for (int i = 0; i < 24; ++i) scenes.push_back("Level_" + std::to_string(i));
        scenes.push_back("Ending");
        scenes.push_back("MainMenu");
        engine->project().SetScenes(scenes);

        store = &SavedData::Of(*engine);
        store->WriteText("mainsettings", "1,1,0");
        Log::BeginCapture();
    }

    void TearDown() override {
        Log::EndCapture();
        // The access points outlive the test's engine; later tests must not see them.
        GameManager::GM = nullptr;
        CanvasObject::CO = nullptr;
    }

    static std::shared_ptr<AudioClip> Clip(const std::string& name) {
        return AudioClip::FromSamples(std::vector<int16_t>(2205, 800), 1, 44100, name);
    }

    /// Loads Level_0 and gives every sound a clip named after its role.
    void Load() {
        std::string error;
        ASSERT_TRUE(engine->LoadSceneNow("Level_0", error)) << error;
        Pick();
    }

    /// Takes the pointers of the level now loaded (after a reload too).
    void Pick() {
        scene = engine->activeScene();
        gm = GameManager::GM;
        ASSERT_NE(gm, nullptr);
        ASSERT_EQ(&gm->scene(), scene);
        hero = gm->activePlayer;
        ASSERT_NE(hero, nullptr);
        health = hero->GetComponent<PlayerHealth>();
        pm = hero->GetComponent<PlayerMoovement>();
        body = hero->GetComponent<Rigidbody2D>();
        capsule = hero->GetComponent<CapsuleCollider2D>();
        anim = hero->GetComponent<Animator>();
        ASSERT_TRUE(health && pm && body && capsule && anim);
        bar = scene->Find("Canvas/Health")->GetComponent<Slider>();
        barFill = scene->Find("Canvas/Health/Fill")->GetComponent<Image>();
        canvas = scene->Find("Canvas")->GetComponent<CanvasObject>();
        finish = scene->Find("Finish")->GetComponent<Finish>();
        buttons = scene->Find("ButtonFunction")->GetComponent<ButtonFunction>();
        exitOverlay = scene->Find("Canvas/TransitionOn");

        gm->dimondSound = Clip("dimond");
        gm->fruitSound = Clip("fruit");
        gm->bonusSound = Clip("bonus");
        health->damageGetSound = Clip("hurt");
        health->dethSound = Clip("deth");
        health->bonusSound = Clip("heal");
        finish->finishSound = Clip("finish");
        buttons->buttonSound = Clip("button");
    }

    /// The first frame (every start hook, the countdown's first tick), then
    /// `settle` seconds more: past the first half second, in which every hit
    /// counts as too soon after the last one, and standing on the floor.
    void Begin(float settle = 1.f) {
        engine->Frame(kFrame);
        Run(settle);
        device->ClearRecentPlays();
        Log::TakeCaptured();
    }

    void Run(float seconds) { engine->AdvanceSeconds(seconds, kFrame); }

    Clips Played() const {
        Clips out;
        for (const auto& p : device->recentPlays()) out.push_back(p.clip);
        return out;
    }
    int Plays(const std::string& clip) const {
        int n = 0;
        for (const auto& p : device->recentPlays()) n += p.clip == clip;
        return n;
    }
    static int LogCount(const std::string& line) {
        int n = 0;
        for (const LogLine& l : Log::Captured()) n += l.text == line;
        return n;
    }

    Text& Label(const std::string& path) const { return *scene->Find(path)->GetComponent<Text>(); }
    float Alpha(const std::string& path) const { return scene->Find(path)->GetComponent<CanvasGroup>()->alpha; }
    Vector2 Place(const std::string& path) const {
        return scene->Find(path)->GetComponent<RectTransform>()->anchoredPosition;
    }
};

} // namespace ct::test
