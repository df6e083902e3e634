// A level put together from data, the way the scene builder writes it: every
// field named below is one a level prefab sets. Checks that the names and
// value forms reach the components and that the level runs from them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/ButtonFunction.h"
#include "level/Components.h"
#include "level/GameManager.h"
#include "level/MiniLocalization.h"
#include "platform/audio/AudioAssets.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/physics/Physics.h"
#include "platform/store/SavedData.h"
#include "platform/ui/Components.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Components.h"
#include "presentation/ChangeAlphaDimond.h"
#include "presentation/Components.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

// Builds a whole level from two JSON prefabs, a hero and the level around it, runs one frame and
// reads the results back from the components. The level names the hero and the sounds by asset
// path and its own objects by id, so every asset has to be registered under exactly that path, and
// every component type by its name, before the level is spawned. The saved settings, the chosen
// hero and the wallet are stored before the first frame, in which the manager spawns the hero and
// fills the labels. After that the test calls the manager and the buttons directly to see that
// their references lead to the right objects.
const char* kHero = R"({"objects": [
  {"id": "hero", "name": "Hero", "tag": "Player",
   "components": [{"type": "PlayerMoovement", "fields": {"addTime": 15}}]}
]})";

// The level manager's object carries its sound source and the level's
// translation table; the interface pieces are referenced by id.
const char* kLevel = R"({"objects": [
  {"id": "level", "name": "Level"},
  {"id": "gm", "name": "GameManager", "parent": "level",
   "components": [
     {"type": "AudioSource", "fields": {"playOnAwake": false}},
     {"type": "MiniLocalization", "fields": {
        "localizeCell": [{"localizeFrazes": ["Time", "Время", "Temps", "Zeit"],
                          "fieldToLocalize": {"ref": "caption", "component": "Text"}}],
        "localizeCellToScript": [{"localizeFrazes": ["Selected", "Выбран", "Choisi", "Gewählt"]}],
        "localizeGameObjectCells": [{"localizeObject": [{"ref": "flag0"}, {"ref": "flag1"},
                                                        {"ref": "flag2"}, {"ref": "flag3"}]}]}},
     {"type": "GameManager", "fields": {
        "timeToEnd": 90,
        "spawnPlayer": [{"prefab": "prefabs/test/Hero.json"}, {"prefab": "prefabs/test/Hero.json"},
                        {"prefab": "prefabs/test/Hero.json"}, {"prefab": "prefabs/test/Hero.json"}],
        "spawnPosition": {"ref": "spawn", "component": "Transform"},
        "transitionOff": {"ref": "entry"},
        "scoreText": {"ref": "score", "component": "Text"},
        "timeText": {"ref": "time", "component": "Text"},
        "dimondText": {"ref": "dimonds", "component": "Text"},
        "timeLeftColor": [255, 64, 64, 255],
        "crystalsImage": [{"ref": "c0", "component": "Image"}, {"ref": "c1", "component": "Image"},
                          {"ref": "c2", "component": "Image"}],
        "cad": {"ref": "counter", "component": "ChangeAlphaDimond"},
        "mobileInput": {"ref": "controls"},
        "musicSource": {"ref": "music", "component": "AudioSource"},
        "fruitSoundSource": {"ref": "fruit", "component": "AudioSource"},
        "soundPitchDelay": 0.7,
        "mainClip": "audio/test/theme.wav",
        "fruitSound": "audio/test/fruit.wav",
        "dimondSound": "audio/test/dimond.wav",
        "crystalSound": "audio/test/crystal.wav",
        "bonusSound": "audio/test/bonus.wav",
        "energyCrystal": "audio/test/energy.wav"}}]},
  {"id": "spawn", "name": "SpawnPoint", "parent": "level", "transform": {"position": [-4, 1, 0]}},
  {"id": "music", "name": "Music", "parent": "level",
   "components": [{"type": "AudioSource", "fields": {"clip": "audio/test/theme.wav", "loop": true}}]},
  {"id": "fruit", "name": "FruitSound", "parent": "level",
   "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]},
  {"id": "ui", "name": "Canvas", "parent": "level"},
  {"id": "entry", "name": "TransitionOff", "parent": "ui"},
  {"id": "caption", "name": "Caption", "parent": "ui", "components": [{"type": "Text", "fields": {"text": "?"}}]},
  {"id": "score", "name": "Score", "parent": "ui", "components": [{"type": "Text"}]},
  {"id": "time", "name": "Time", "parent": "ui", "components": [{"type": "Text"}]},
  {"id": "dimonds", "name": "Dimonds", "parent": "ui", "components": [{"type": "Text"}]},
  {"id": "c0", "name": "Crystal0", "parent": "ui", "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}]},
  {"id": "c1", "name": "Crystal1", "parent": "ui", "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}]},
  {"id": "c2", "name": "Crystal2", "parent": "ui", "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}]},
  {"id": "counter", "name": "DimondCounter", "parent": "ui",
   "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}},
                  {"type": "ChangeAlphaDimond", "fields": {"dimondCG": {"ref": "counter", "component": "CanvasGroup"}}}]},
  {"id": "controls", "name": "MobileInput", "parent": "ui", "active": false},
  {"id": "flag0", "name": "Flag0", "parent": "ui", "active": false},
  {"id": "flag1", "name": "Flag1", "parent": "ui", "active": false},
  {"id": "flag2", "name": "Flag2", "parent": "ui", "active": false},
  {"id": "flag3", "name": "Flag3", "parent": "ui", "active": false},
  {"id": "pause", "name": "PausePanel", "parent": "ui", "active": false},
  {"id": "buttons", "name": "ButtonFunction", "parent": "ui",
   "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}},
                  {"type": "ButtonFunction", "fields": {"pausePanel": {"ref": "pause"},
                                                        "buttonSound": "audio/test/button.wav",
                                                        "pauseSound": "audio/test/button.wav"}}]}
]})";

// The lookups below use object names, not the ids of the data: the object with id "ui" is named
// "Canvas", hence paths such as "Level/Canvas/Time".
TEST(GameManagerSceneDataTest, ALevelBuiltFromDataRuns) {
    // The access point outlives this test's engine; later tests must not see it.
    struct ForgetGM {
        // Declared before the engine, this object is destroyed after it, so the pointer is cleared
        // once the level is gone. As a destructor it also runs when an ASSERT leaves the test
        // early.
        ~ForgetGM() { GameManager::GM = nullptr; }
    } forget;
    auto engine = test::MakeBareEngine();
    InstallPhysics(*engine);
    // The prefabs give their components as type names, so each module whose types they use has to
    // register here before the spawn.
    TypeRegistry& types = engine->types();
    RegisterPhysicsComponents(types);
    RegisterAudioComponents(types);
    RegisterUIComponents(types);
    RegisterLevelComponents(types);
    RegisterPlayerComponents(types);
    RegisterPresentationComponents(types);
    engine->project().AddTag("Player");
    // Covers each sound path named in the level's data with a clip of 441 samples at 44100 Hz, a
    // hundredth of a second. A new sound in the data needs its name in this list.
    for (const char* name : {"theme", "fruit", "dimond", "crystal", "bonus", "energy", "button"})
        engine->assets().Add(std::string("audio/test/") + name + ".wav",
                             AudioClip::FromSamples(std::vector<int16_t>(441, 500), 1, 44100));
    // The level refers to the hero only by this path, in all four spawnPlayer slots, so it has to
    // be in place before the manager spawns its player.
    engine->assets().Add("prefabs/test/Hero.json", std::make_shared<Prefab>(nlohmann::json::parse(kHero)));
    auto level = std::make_shared<Prefab>(nlohmann::json::parse(kLevel));
    engine->assets().Add("prefabs/test/Level.json", level);

    Store& store = SavedData::Of(*engine);
    // The last number picks the language, counted from 0: 2 selects the third entry of each
    // translation list, "Temps" for the caption, and the third flag.
    store.WriteText("mainsettings", "1,1,2");
    // Picks a spawnPlayer slot; since all four hold the same prefab, this test shows that a hero
    // appears, not which slot it came from.
    store.WriteInt("selected", 2);
    store.WriteInt("dimond", 12);

    // The log is captured so that a failed spawn can be reported with the last line logged, which
    // is the message of the ASSERT below.
    Log::BeginCapture();
    Scene& scene = engine->NewEmptyScene("Level_3", 4);
    GameObject* root = scene.Spawn(Template(std::shared_ptr<const Prefab>(level)), {});
    ASSERT_NE(root, nullptr) << (Log::Captured().empty() ? "" : Log::Captured().back().text);
    // One frame is enough for the start hooks and the first tick of the countdown, which the
    // expected time below counts on.
    engine->Frame(1.f / 60.f);
    Log::EndCapture();

    GameManager* gm = GameManager::GM;
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->activePlayer, nullptr);
    // The position of the object "SpawnPoint", which reaches the manager as a reference to its
    // Transform.
    EXPECT_EQ(gm->activePlayer->transform().position(), (Vector3{-4, 1, 0}));
    // The level's 90 s plus the hero's addTime of 15: a field of the hero prefab reaches the
    // manager's countdown.
    EXPECT_EQ(gm->startTime, 105);
    // 105 s less the first tick is 104 s, shown as 1:44; startTime keeps the full 105.
    EXPECT_EQ(scene.Find("Level/Canvas/Time")->GetComponent<Text>()->text, "1:44");
    EXPECT_EQ(scene.Find("Level/Canvas/Caption")->GetComponent<Text>()->text, "Temps");
    // All four flags start inactive in the data, so this one was switched on by the language
    // setting, and the next check shows that its neighbour was left off.
    EXPECT_TRUE(scene.Find("Level/Canvas/Flag2")->activeSelf());
    EXPECT_FALSE(scene.Find("Level/Canvas/Flag1")->activeSelf());
    // Inactive in the data as well; the manager turns it on through its mobileInput reference.
    EXPECT_TRUE(scene.Find("Level/Canvas/MobileInput")->activeSelf());
    EXPECT_EQ(scene.Find("Level/Canvas/Dimonds")->GetComponent<Text>()->text, "12");
    // The data sets no ML field, so the manager must have found the MiniLocalization on its own
    // object. The size is asserted first because the next line indexes the list.
    ASSERT_EQ(gm->ML->localizeCellToScript.size(), 1u);
    EXPECT_EQ(gm->ML->localizeCellToScript[0].localizeFrazes[2], "Choisi");

    // The first crystal lights the first image of crystalsImage, which the data starts as
    // half-transparent black; white shows that the list kept its order.
    gm->AddCrystatls();
    EXPECT_EQ(scene.Find("Level/Canvas/Crystal0")->GetComponent<Image>()->color, Color(255, 255, 255, 255));
    // The score starts at 0 and no doubler is on, so the label shows exactly the amount added.
    gm->AddScore(25);
    EXPECT_EQ(scene.Find("Level/Canvas/Score")->GetComponent<Text>()->text, "25");

    auto* buttons = scene.Find("Level/Canvas/ButtonFunction")->GetComponent<ButtonFunction>();
    // Called on the component itself, this checks the pausePanel reference and the stop of the
    // engine's clock together.
    buttons->Pause();
    EXPECT_TRUE(scene.Find("Level/Canvas/PausePanel")->activeSelf());
    EXPECT_EQ(engine->time().TimeScale(), 0.f);
    buttons->TimeNormilize();
}

} // namespace
} // namespace ct
