// The automation console driven in-process over a small fixture scene.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ConsoleProbe.h"
#include "app/App.h"
#include "app/Console.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/PointerEvents.h"
#include "platform/core/Log.h"
#include "platform/store/SavedData.h"
#include "platform/store/Store.h"
#include "support/TestEngine.h"

namespace ct::test {
namespace {

using Json = nlohmann::json;

// Boots a headless app with its console on for each test and loads ConsoleScene, whose "Probe"
// object carries the component most checks look at. Tests send command lines, then compare the
// JSON answers with the live objects behind them.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        CommandLine options;
        options.headless = true;
        options.console = true;
        options.scene = "ConsoleScene";
        options.savePath = dir.File("save.db");
        app = std::make_unique<App>(options, std::vector<std::string>{std::string(CT_TEST_FIXTURE_DIR) + "/console",
                                                                      CT_BUILD_ASSET_DIR, CT_ASSET_DIR});
        std::string error;
        ASSERT_TRUE(app->Boot(error)) << error;
        // The scene file names this component, so the type must be known before the scene loads,
        // yet the type registry is reached through the booted app. That fixes the order: Boot,
        // Register, LoadStartScene.
        app->engine().types().Register<ConsoleProbe>("ConsoleProbe", "Behaviour");
        ASSERT_TRUE(app->LoadStartScene(error)) << error;
        ASSERT_NE(app->console(), nullptr);
    }

    // The raw answer, for commands that are expected to fail.
    Json Run(const std::string& line) { return app->console()->Execute(line); }
    // Expects success but does not stop the test on failure: the answer is returned either way. An
    // answer without "ok" counts as a failure.
    Json Ok(const std::string& line) {
        Json a = Run(line);
        EXPECT_EQ(a.value("ok", false), true) << line << " -> " << a.dump();
        return a;
    }
    // Looks the object up again on each call, so it follows a scene that was reloaded or an object
    // that was replaced. The path must name an object that carries a ConsoleProbe.
    ConsoleProbe& Probe(const std::string& path) {
        GameObject* o = app->engine().activeScene()->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->GetComponent<ConsoleProbe>();
    }

    // Declared before the app, so it is destroyed after it: the folder that holds the save file
    // outlasts the store that has it open.
    TempDir dir;
    std::unique_ptr<App> app;
};

TEST_F(ConsoleTest, SessionLoadsAdvancesReadsWritesAndCalls) {
    Json loaded = Ok("load ConsoleScene");
    EXPECT_EQ(loaded["scene"], "ConsoleScene");

    // Headless time moves in fixed steps of 1/60 s, so 2 seconds are 120 frames however fast the
    // machine is.
    Json advanced = Ok("seconds 2");
    EXPECT_NEAR(advanced["time"].get<float>(), 2.f, 1e-3f);
    EXPECT_EQ(advanced["frame"].get<int>(), 120);
    EXPECT_NEAR(Ok("get Probe ConsoleProbe elapsed")["value"].get<float>(), 2.f, 1e-3f);

    EXPECT_EQ(Ok("get Probe ConsoleProbe speed")["value"].get<float>(), 1.5f);
    EXPECT_EQ(Ok("set Probe ConsoleProbe speed 4.25")["value"].get<float>(), 4.25f);
    EXPECT_EQ(Probe("Probe").speed, 4.25f);

    Ok("call Probe ConsoleProbe Hit");
    Ok("call Probe ConsoleProbe AddHits 3");
    // One from Hit and three from AddHits.
    EXPECT_EQ(Probe("Probe").hits, 4);
    EXPECT_EQ(Ok("get Probe ConsoleProbe hits")["value"], 4);

    // The test does not create "shots"; the command has to make the folder.
    std::string shot = dir.File("shots/one.png");
    Json saved = Ok("screenshot " + shot);
    EXPECT_FALSE(saved.contains("blank")) << "the headless renderer draws: " << saved.dump();
    std::ifstream png(shot, std::ios::binary);
    ASSERT_TRUE(png) << shot;
    char signature[8] = {};
    png.read(signature, 8);
    // A PNG file starts with a byte that is not text, followed by the letters PNG, so the
    // comparison begins at the second byte.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

/// The colour of pixel (x, y) of a PNG file, 0..255 each.
std::array<int, 3> PixelOfFile(const std::string& file, int x, int y) {
    // An unreadable file gives -1 for each channel, which no real colour can equal, so the
    // caller's comparison fails instead of the helper crashing.
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return {-1, -1, -1};
    // After the conversion a pixel is four bytes in the order red, green, blue, alpha, whatever
    // format the file had. Rows are stepped by pitch, since a row may be padded beyond width times
    // 4. The colour is copied out before the surface is freed.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
    std::array<int, 3> rgb{p[0], p[1], p[2]};
    SDL_FreeSurface(s);
    return rgb;
}

TEST_F(ConsoleTest, ScreenshotsShowTheStateAsItIsNowFromTheFirstLoadOn) {
    // Before any frame has run: the scene's camera colour, not a blank picture.
    Ok("load ConsoleBare");
    std::string first = dir.File("first.png");
    Ok("screenshot " + first);
    // The camera's 0.2, 0.4, 0.8 in bytes: 0.2 x 255 = 51, 0.4 x 255 = 102 and 0.8 x 255 = 204.
    EXPECT_EQ(PixelOfFile(first, 5, 5), (std::array<int, 3>{51, 102, 204}));

    // Headless frames draw nothing; what `set` changed after them is in the picture.
    Ok("frames 3");
    EXPECT_EQ(Ok("stats")["drawnFrames"], 0);
    Ok(R"(set "Main Camera" Camera backgroundColor [1, 0, 0, 1])");
    std::string after = dir.File("after.png");
    Ok("screenshot " + after);
    EXPECT_EQ(PixelOfFile(after, 5, 5), (std::array<int, 3>{255, 0, 0}));

    // A file that cannot be written is an error with the reason.
    std::string blocked = dir.File("blocked");
    { std::ofstream(blocked) << "x"; }
    // "blocked" is an ordinary file, so no folder of that name can be made to hold the picture.
    Json failed = Run("screenshot " + blocked + "/shot.png");
    EXPECT_EQ(failed["ok"], false);
    EXPECT_NE(failed.value("error", "").find("cannot write"), std::string::npos) << failed.dump();
}

TEST_F(ConsoleTest, StatsAverageTheFramesRunSinceTheLastAsk) {
    Ok("frames 10");
    Json stats = Ok("stats");
    EXPECT_EQ(stats["frames"], 10);
    EXPECT_GE(stats["simulationMs"].get<double>(), 0.0);
    EXPECT_EQ(stats["drawMs"].get<double>(), 0.0);
    // Asking starts a new count, so a second question with no frames in between finds 0.
    EXPECT_EQ(Ok("stats")["frames"], 0);
}

TEST_F(ConsoleTest, TimeScaleZeroFreezesGameTimeButFramesRun) {
    Ok("timescale 0");
    Json a = Ok("seconds 1");
    // "seconds" counts frames of unscaled time. If it waited for game time, it would never end at
    // scale 0.
    EXPECT_EQ(a["frame"].get<int>(), 60);
    EXPECT_EQ(Probe("Probe").elapsed, 0.f);
    Ok("timescale 0.5");
    Ok("frames 60");
    // 60 frames of 1/60 s at half speed add up to 0.5 s.
    EXPECT_NEAR(Probe("Probe").elapsed, 0.5f, 1e-3f);
}

TEST_F(ConsoleTest, UntilRunsFramesTillAFieldPassesItsTest) {
    // The limit lies between two frames on purpose: 89 frames make 1.483 s and 90 make 1.5 s. With
    // 1.5 itself, rounding in the summed time could shift the count by one.
    Json reached = Ok("until Probe ConsoleProbe elapsed >= 1.49");
    EXPECT_EQ(reached["frames"], 90);
    EXPECT_NEAR(reached["time"].get<double>(), 1.5, 1e-3);
    EXPECT_NEAR(reached["value"].get<double>(), 1.5, 1e-3);

    // Already true: no frame runs. A part of a vector, and a text compared as text.
    EXPECT_EQ(Ok("until Probe Transform position.y == 2")["frames"], 0);
    // Probe stands at [1, 2, 0], so index 0 is x and the answer's value is that one number, not
    // the whole vector.
    EXPECT_EQ(Ok("until Probe Transform position[0] < 1.5")["value"], 1.0);
    EXPECT_EQ(Ok("until Probe GameObject tag == Player")["frames"], 0);
}

// Half a second in, replaces the object "Probe" with a new one of that name whose
// probe has 7 hits.
class ProbeReplacer : public Behaviour {
public:
    float elapsed = 0;
    void OnFrame() override {
        elapsed += engine().time().DeltaTime();
        // done_ limits this to a single replacement; without it each later frame would destroy the
        // new probe and make another.
        if (elapsed < 0.5f || done_) return;
        done_ = true;
        scene().Destroy(scene().Find("Probe"));
        GameObject& fresh = scene().CreateObject("Probe");
        fresh.AddComponent<ConsoleProbe>()->hits = 7;
    }

private:
    bool done_ = false;
};

TEST_F(ConsoleTest, UntilFollowsTheObjectItNamesWhenItIsReplaced) {
    Ok("load ConsoleScene");
    app->engine().activeScene()->CreateObject("Replacer").AddComponent<ProbeReplacer>();
    // The trailing 2 is the time limit in seconds. The old probe never gets 7 hits, so the command
    // can succeed only by looking "Probe" up again by name while it waits.
    Json a = Ok("until Probe ConsoleProbe hits == 7 2");
    // Half a second is 30 frames. The margin of two leaves room for rounding in the summed time
    // and for the frame in which the new object is first seen.
    EXPECT_GE(a.value("frames", 0), 30);
    EXPECT_LE(a.value("frames", 0), 32);
    EXPECT_EQ(a["value"], 7);
}

TEST_F(ConsoleTest, UntilThatTimesOutSaysWhatItLastSaw) {
    Ok("load ConsoleScene");
    // The limit is 0.5 s here, far too short for elapsed to reach 100.
    Json late = Run("until Probe ConsoleProbe elapsed > 100 0.5");
    EXPECT_FALSE(late["ok"]);
    EXPECT_NE(late["error"].get<std::string>().find("last value"), std::string::npos) << late.dump();
    EXPECT_NEAR(Probe("Probe").elapsed, 0.5f, 1e-3f) << "the frames it waited have run";

    Json missing = Run("until Nobody ConsoleProbe hits == 1 0.1");
    EXPECT_FALSE(missing["ok"]);
    EXPECT_NE(missing["error"].get<std::string>().find("no object \"Nobody\""), std::string::npos) << missing.dump();
}

TEST_F(ConsoleTest, UntilRefusesABadTestBeforeRunningAFrame) {
    Ok("load ConsoleScene");
    // One fault per line: an unknown operator, a value that is no number, a vector part and an
    // index that do not exist, an unknown field, an ordering asked of a text, a negative time
    // limit and a missing value.
    for (const char* bad : {"until Probe ConsoleProbe elapsed ~ 1", "until Probe ConsoleProbe elapsed > abc",
                            "until Probe Transform position.w > 1", "until Probe Transform position[x] > 1",
                            "until Probe ConsoleProbe nothing > 1", "until Probe GameObject tag > 1",
                            "until Probe ConsoleProbe elapsed > 1 -3", "until Probe ConsoleProbe elapsed >"}) {
        Json a = Run(bad);
        EXPECT_FALSE(a["ok"]) << bad;
        EXPECT_TRUE(a.contains("error")) << bad;
    }
    // The probe adds up time in each frame, so an elapsed of exactly 0 shows that the refusals
    // came before any frame.
    EXPECT_EQ(Probe("Probe").elapsed, 0.f) << "no frame ran";
}

TEST_F(ConsoleTest, ReferencesUseInstanceIdsAndShowPaths) {
    GameObject* score = app->engine().activeScene()->Find("Canvas/HUD/Score");
    ASSERT_NE(score, nullptr);
    // A reference is printed as an object with the target's instance id under "ref" and its path
    // beside it for the reader.
    Json ref = Ok("get Probe ConsoleProbe target")["value"];
    EXPECT_EQ(ref["ref"].get<uint64_t>(), score->InstanceId());
    EXPECT_EQ(ref["path"], "Canvas/HUD/Score");

    // What get printed can be fed back; so can a path or an id alone.
    Ok("set Probe ConsoleProbe target {\"ref\": \"Canvas\"}");
    // "ref" takes a path as well as an id.
    EXPECT_EQ(Probe("Probe").target.get(), app->engine().activeScene()->Find("Canvas"));
    // Sends back the whole printed object, "path" included, so the extra key must not get in the
    // way.
    Ok("set Probe ConsoleProbe target " + ref.dump());
    EXPECT_EQ(Probe("Probe").target.get(), score);
    Ok("set Probe ConsoleProbe target null");
    EXPECT_EQ(Probe("Probe").target.get(), nullptr);
    EXPECT_TRUE(Ok("get Probe ConsoleProbe target")["value"].is_null());
}

TEST_F(ConsoleTest, ObjectAndTransformValuesWithoutATable) {
    EXPECT_EQ(Ok("get Probe Transform position")["value"], Json::parse("[1.0, 2.0, 0.0]"));
    Ok("set Probe Transform position [5, 6, 0]");
    EXPECT_EQ(app->engine().activeScene()->Find("Probe")->transform().position(), Vector3(5, 6, 0));

    EXPECT_EQ(Ok("get Probe GameObject tag")["value"], "Player");
    // The button's parent is active, so setting its own flag is enough to make it active in the
    // hierarchy. The quotes keep a path with a space together as one word.
    Ok("set \"Canvas/Hidden Button\" GameObject active true");
    EXPECT_TRUE(app->engine().activeScene()->Find("Canvas/Hidden Button")->activeInHierarchy());
}

TEST_F(ConsoleTest, PointerCommandsReachEveryLiveHandler) {
    EXPECT_EQ(Ok("press Canvas/HUD/Score")["handled"], Json::parse("[\"ConsoleProbe\"]"));
    Ok("release Canvas/HUD/Score");
    Ok("click Canvas/HUD/Score");
    // One of each: "click" raises the click alone and does not press and release a second time.
    ConsoleProbe& p = Probe("Canvas/HUD/Score");
    EXPECT_EQ(p.downs, 1);
    EXPECT_EQ(p.ups, 1);
    EXPECT_EQ(p.clicks, 1);

    // A disabled handler is not pressed; with no other handler that is an error.
    Ok("set Canvas/HUD/Score ConsoleProbe enabled false");
    EXPECT_FALSE(p.enabled);
    // The disabled probe is the only handler there, so nothing is left to press and the command
    // fails.
    EXPECT_FALSE(Run("press Canvas/HUD/Score")["ok"].get<bool>());
    EXPECT_EQ(p.downs, 1);
}

TEST_F(ConsoleTest, FindAndTree) {
    // Inactive objects are found too and reported as not active.
    Json hidden = Ok("find \"Canvas/Hidden Button\"");
    EXPECT_TRUE(hidden["exists"].get<bool>());
    EXPECT_FALSE(hidden["active"].get<bool>());
    EXPECT_EQ(hidden["components"], Json::parse("[\"Transform\", \"ConsoleProbe\"]"));

    Json canvas = Ok("find Canvas");
    // Direct children only, by bare name: Score, which sits below HUD, is not listed.
    EXPECT_EQ(canvas["children"], Json::parse("[\"HUD\", \"Hidden Button\"]"));

    // Asking for an object that is not there is a valid question: the answer is ok with "exists"
    // false, where "get" would report an error.
    Json missing = Ok("find Canvas/Nothing");
    EXPECT_FALSE(missing["exists"].get<bool>());

    Json tree = Ok("tree");
    // Full paths, each parent before its children, with the inactive button included.
    EXPECT_EQ(tree["objects"],
              Json::parse("[\"Probe\", \"Canvas\", \"Canvas/HUD\", \"Canvas/HUD/Score\", \"Canvas/Hidden Button\"]"));
}

TEST_F(ConsoleTest, LogReturnsLinesOnceEach) {
    // Empties the log of what start-up wrote, so the next answer holds just the two lines below.
    Ok("log");
    Log::Info("first line");
    Log::Warning("second line");
    Json lines = Ok("log")["lines"];
    EXPECT_EQ(lines, Json::parse("[\"first line\", \"warning: second line\"]"));
    EXPECT_TRUE(Ok("log")["lines"].empty());
}

TEST_F(ConsoleTest, StoreKeepsIntsAndTexts) {
    // Game code and the console share the one store the app opened.
    ASSERT_EQ(&SavedData::Of(app->engine()), app->store());
    EXPECT_EQ(app->store()->Path(), dir.File("save.db"));
    Ok("store set dimond 42");
    // A quoted value is stored without its quotes, and several bare words are kept together as one
    // text.
    Ok("store set name \"Ann Lee\"");
    Ok("store set note plain words here");
    EXPECT_EQ(app->store()->ReadInt("dimond"), 42);
    EXPECT_EQ(app->store()->ReadText("name"), "Ann Lee");
    EXPECT_EQ(app->store()->ReadText("note"), "plain words here");
    Json got = Ok("store get dimond");
    EXPECT_TRUE(got["exists"].get<bool>());
    EXPECT_EQ(got["int"], 42);

    // Values the store cannot keep are refused and the old value stays.
    EXPECT_FALSE(Run("store set dimond 4294967296")["ok"].get<bool>());
    // A fraction is not rounded to an int and an array is not kept as text; both are refused like
    // 2^32 above, which is beyond a 32-bit int.
    EXPECT_FALSE(Run("store set dimond 1.5")["ok"].get<bool>());
    EXPECT_FALSE(Run("store set dimond [1]")["ok"].get<bool>());
    EXPECT_EQ(app->store()->ReadInt("dimond"), 42);

    Ok("store delete dimond");
    EXPECT_FALSE(Ok("store get dimond")["exists"].get<bool>());
}

TEST_F(ConsoleTest, BadCommandsAreReportedAndChangeNothing) {
    struct Case {
        const char* line;
        const char* message;  // a fragment the error must contain
    };
    // The two large numbers fail at different stages. 1e39 is a valid double but exceeds the
    // largest float, about 3.4e38; 1e400 exceeds even a double, so reading the JSON already fails.
    const Case cases[] = {
        {"get Nowhere ConsoleProbe speed", "no object \"Nowhere\""},
        {"get Probe Rigidbody9 speed", "has no Rigidbody9"},
        {"get Probe ConsoleProbe speeed", "no field \"speeed\""},
        {"set Probe ConsoleProbe speed {oops", "bad JSON"},
        {"set Probe ConsoleProbe speed \"fast\"", "ConsoleProbe.speed"},
        {"set Probe ConsoleProbe speed", "missing JSON value"},
        {"set Probe ConsoleProbe target {\"ref\": 999999999}", "no object with instance id"},
        {"set Probe Transform position [1]", "Transform.position"},
        {"set Probe ConsoleProbe speed 1e39", "too large for a float"},
        {"set Probe ConsoleProbe speed 1e400", "overflow"},
        {"set Probe Transform position [10000000, 0, 0]", "outside -100000 to 100000"},
        {"set Probe Transform localScale [1, 1e30, 1]", "outside -10000 to 10000"},
        {"load ../prefabs/Player0", "not a scene name"},
        {"call Probe ConsoleProbe Explode", "no operation \"Explode\""},
        {"call Probe ConsoleProbe AddHits", "takes a int"},
        {"call Probe ConsoleProbe AddHits \"many\"", "ConsoleProbe.AddHits"},
        {"call Probe ConsoleProbe Hit 3", "takes no argument"},
        {"press \"Canvas/Hidden Button\"", "not active"},
        {"press Canvas", "handles OnPointerDown"},
        {"frames -1", "whole number"},
        {"frames lots", "whole number"},
        {"frames 99999999", "whole number"},
        {"seconds -2", "seconds"},
        {"timescale fast", "time scale"},
        {"frames", "usage: frames"},
        {"tree extra", "usage: tree"},
        {"get \"Probe ConsoleProbe speed", "unterminated"},
        {"load NoSuchScene", "NoSuchScene"},
        {"store fetch dimond", "usage: store"},
        {"jump", "unknown command \"jump\""},
    };
    for (const Case& c : cases) {
        Json a = Run(c.line);
        // Reading a key with value() throws on anything but an object, so this has to stop the
        // test first.
        ASSERT_TRUE(a.is_object()) << c.line;
        // The fallback is true, so an answer that lacks "ok" fails the check as well.
        EXPECT_FALSE(a.value("ok", true)) << c.line;
        EXPECT_NE(a.value("error", std::string()).find(c.message), std::string::npos)
            << c.line << " -> " << a.dump();
    }
    // Looked at once after all the rows: fields, scene, frame count and position must be as they
    // were at the start. A frame count of 0 also shows that the bad "frames" and "seconds" lines
    // ran nothing.
    EXPECT_EQ(Probe("Probe").speed, 1.5f);
    EXPECT_EQ(Probe("Probe").hits, 0);
    EXPECT_EQ(app->engine().activeScene()->name(), "ConsoleScene");
    EXPECT_EQ(app->engine().time().FrameCount(), 0u);
    EXPECT_EQ(app->engine().activeScene()->Find("Probe")->transform().position(), Vector3(1, 2, 0));
}

TEST_F(ConsoleTest, StreamSkipsCommentsCountsFailuresAndStopsAtQuit) {
    // Holds a comment, an empty line, an indented command, a failing one, and a command after quit
    // that must not run.
    std::istringstream in("# a comment\n\n  frames 2\nget Nowhere X y\nquit\nframes 5\n");
    std::ostringstream out;
    // The result is the number of failed commands, here the one "get".
    EXPECT_EQ(app->console()->Run(in, out), 1);
    EXPECT_TRUE(app->console()->finished());
    EXPECT_EQ(app->engine().time().FrameCount(), 2u);

    std::vector<Json> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
    // One answer each for frames, get and quit; the comment and the empty line give none.
    ASSERT_EQ(answers.size(), 3u) << out.str();
    EXPECT_TRUE(answers[0]["ok"].get<bool>());
    EXPECT_FALSE(answers[1]["ok"].get<bool>());
    EXPECT_TRUE(answers[2]["ok"].get<bool>());
    // Tested on the raw text because parsing loses the order of keys. A plain JSON object would be
    // written in alphabetical order, with "frame" ahead of "ok".
    EXPECT_EQ(out.str().rfind("{\"ok\":true", 0), 0u) << "ok comes first";
}

/// Records the drag events it gets.
class DragProbe : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::string> events;
    // The sum of all deltas, so it would come out the same if the movement arrived in several
    // steps.
    Vector2 moved;
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        events.push_back("drag");
        moved = moved + e.delta;
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
    static void Reflect(TypeBuilder<DragProbe>&) {}
};

TEST_F(ConsoleTest, DragMovesTheObjectsDragHandlersByTheGivenPixels) {
    app->engine().types().Register<DragProbe>("DragProbe", "Behaviour");
    GameObject& knob = app->engine().activeScene()->CreateObject("Knob");
    DragProbe* probe = knob.AddComponent<DragProbe>();
    Json answer = Ok("drag Knob 40 -12.5");
    EXPECT_EQ(answer["handled"], Json::parse("[\"DragProbe\"]"));
    // A single command carries out the whole gesture, in this order.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"begin", "drag", "end"}));
    EXPECT_EQ(probe->moved, (Vector2{40, -12.5f}));
    // A missing second number and a word in place of a number are both refused.
    EXPECT_FALSE(Run("drag Knob 40")["ok"].get<bool>());
    EXPECT_FALSE(Run("drag Knob left 3")["ok"].get<bool>());
    app->engine().activeScene()->CreateObject("Stone");
    EXPECT_NE(Run("drag Stone 1 1")["error"].get<std::string>().find("handles a drag"), std::string::npos);
}

TEST_F(ConsoleTest, GetReadsAnAnimatorsStateAndParameters) {
    GameObject& hero = app->engine().activeScene()->CreateObject("Hero");
    Animator* anim = hero.AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"speed", ParamType::Float, 0}, {"isJump", ParamType::Bool, 0}};
    AnimState idle, run;
    idle.name = "idle";
    run.name = "run";
    // The braces copy the states, so their names have to be set before this line.
    controller->states = {idle, run};
    anim->controller = controller;
    Ok("frames 1");
    anim->SetFloat("speed", 7);
    anim->SetBool("isJump", true);
    anim->Play("run");
    EXPECT_EQ(Ok("get Hero Animator state")["value"], "run");
    // isJump is declared with the number 0 but printed as true: the parameter's type decides the
    // JSON form.
    EXPECT_EQ(Ok("get Hero Animator parameters")["value"], Json::parse(R"({"speed": 7.0, "isJump": true})"));
    EXPECT_FALSE(Run("set Hero Animator state \"idle\"")["ok"].get<bool>()) << "read-only";
}

TEST_F(ConsoleTest, OneShotSoundsAreNamedInTheLog) {
    GameObject& speaker = app->engine().activeScene()->CreateObject("Speaker");
    // Keeps the source quiet at start, so the one sound comes from the call below.
    speaker.AddComponent<AudioSource>()->playOnAwake = false;
    Ok("frames 1");
    Ok("log");
    Ok("call Speaker AudioSource PlayOneShot \"audio/sfx/jump.wav\"");
    Json lines = Ok("log")["lines"];
    // Searches the lines instead of comparing the whole list, as other messages may stand beside
    // this one.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "sound: audio/sfx/jump.wav"), lines.end()) << lines.dump();
}

TEST(ConsoleStore, ASetThatCouldNotBeWrittenAnswersTheError) {
    // The save path is a folder: the store plays on in memory and saves nothing.
    TempDir dir;
    CommandLine options;
    options.headless = true;
    options.console = true;
    options.scene = "ConsoleScene";
    options.savePath = dir.path();
    App app(options, {std::string(CT_TEST_FIXTURE_DIR) + "/console", CT_BUILD_ASSET_DIR, CT_ASSET_DIR});
    std::string error;
    // A save path that cannot be used does not stop the app from starting.
    ASSERT_TRUE(app.Boot(error)) << error;
    ASSERT_FALSE(app.store()->Saving());
    // No scene is loaded here: store commands work without one. Deleting is a write too and has to
    // report the same failure.
    for (const char* line : {"store set dimond 5", "store delete dimond"}) {
        Json a = app.console()->Execute(line);
        EXPECT_FALSE(a["ok"].get<bool>()) << line;
        EXPECT_NE(a.value("error", "").find("not written"), std::string::npos) << a.dump();
    }
}

TEST(ConsoleFramePace, TheCommandLinesCapWinsOverALevels) {
    TempDir dir;
    CommandLine options;
    options.headless = true;
    options.console = true;
    // Differs from the level's own 60, so the rate read at the end tells which of the two won.
    options.framesPerSecond = 25;
    options.savePath = dir.File("save.db");
    App app(options, {CT_BUILD_ASSET_DIR, CT_ASSET_DIR});
    std::string error;
    ASSERT_TRUE(app.Boot(error)) << error;
    ASSERT_TRUE(app.engine().LoadSceneNow("Level_0", error)) << error;  // its manager caps at 60
    EXPECT_EQ(app.engine().time().TargetFrameRate(), 25);
}

TEST(ConsoleFormat, InvalidUtf8IsReplacedNotThrown) {
    // The byte 0xff never occurs in valid UTF-8, and the JSON library throws on such text by
    // default when it writes it out.
    Json a = {{"ok", false}, {"error", std::string("bad \xff byte")}};
    std::string line;
    EXPECT_NO_THROW(line = Console::Format(a));
    // One answer is one line, so a line break inside it would split it in two for whoever reads
    // the stream.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    Json parsed;
    EXPECT_NO_THROW(parsed = Json::parse(line));
    EXPECT_EQ(parsed["ok"], false);
}

} // namespace
} // namespace ct::test
