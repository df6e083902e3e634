// Reading scene and prefab files: values, references, prefab instances, errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "SceneReaderTestProbe.h"

namespace ct {
namespace {

using test::Probe;
using test::SubProbe;

// Each test gets its own engine and its own hook record. Find and ProbeOf search the active scene,
// so a scene must be loaded before they are used.
struct SceneReaderTest : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeReaderEngine();
    test::HookLog hooks;

    void SetUp() override { Probe::log = &hooks; }
    // The engine goes first, while Probe::log still points at a live record. Left to the
    // destructor, members would die in reverse order, hooks before engine.
    void TearDown() override {
        engine.reset();
        Probe::log = nullptr;
    }

    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns a reference. After a failed load the reference is to whatever scene is active.
    Scene& Load(const std::string& name) {
        std::string error;
        EXPECT_TRUE(engine->LoadSceneNow(name, error)) << error;
        return *engine->activeScene();
    }
    // Throws when the path is missing, which GoogleTest reports as a failure of the test, instead
    // of handing back a null reference.
    GameObject& Find(const std::string& path) {
        GameObject* o = engine->activeScene()->Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    Probe& ProbeOf(const std::string& path) {
        Probe* p = Find(path).GetComponent<Probe>();
        if (!p) throw std::runtime_error("no Probe on " + path);
        return *p;
    }
};

TEST_F(SceneReaderTest, ReadsObjectSettingsAndEveryFieldForm) {
    Load("Basic");
    GameObject& gm = Find("GameManager");
    Probe& p = ProbeOf("GameManager");
    EXPECT_EQ(p.count, 3);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.label, "hello");
    EXPECT_EQ(p.v2, Vector2(1, 2));
    EXPECT_EQ(p.v3, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(p.color.r, 1.f);
    EXPECT_FLOAT_EQ(p.color.g, 0.f);
    EXPECT_FLOAT_EQ(p.color.b, 0.2f);
    EXPECT_FLOAT_EQ(p.color.a, 1.f);
    // A half turn about y is the quaternion (0, sin 90°, 0, cos 90°), so y is 1 up to rounding.
    EXPECT_NEAR(p.rot.y, 1.f, 1e-5f);  // 180 degrees about y
    // Bits 9 and 6 are the game's "Player" and "Ground" layers, giving 512 + 64 = 576.
    EXPECT_EQ(p.mask.value, (1u << 9) | (1u << 6));
    EXPECT_EQ(p.mode, test::ProbeMode::Chase);
    EXPECT_EQ(p.numbers, (std::vector<float>{1, 2.5f, 3}));

    GameObject& spawn = Find("Level/SpawnPoint");
    GameObject& enemy = Find("Enemy");
    EXPECT_EQ(p.target.get(), &spawn);
    // The field is declared as Ref<Probe>, yet it holds a SubProbe: a reference accepts a
    // component of a derived type.
    EXPECT_EQ(p.peer.get(), enemy.GetComponent<SubProbe>());
    EXPECT_EQ(p.point, &spawn.transform());
    // An empty entry keeps its place in the list, so the size is 3 and the last element is null.
    ASSERT_EQ(p.list.size(), 3u);
    EXPECT_EQ(p.list[0].get(), &spawn);
    EXPECT_EQ(p.list[1].get(), &enemy);
    EXPECT_EQ(p.list[2].get(), nullptr);
    ASSERT_TRUE(p.spawn.prefab());
    EXPECT_EQ(p.spawn.prefab()->path(), "prefabs/Saw.json");

    EXPECT_EQ(gm.tag(), "Untagged");
    EXPECT_EQ(enemy.tag(), "Enemy");
    EXPECT_EQ(enemy.layer(), 10);
    EXPECT_EQ(enemy.transform().localScale(), Vector3(-1, 1, 1));
    auto* sub = enemy.GetComponent<SubProbe>();
    // The component is switched off on its own; the object that carries it is a separate matter,
    // checked through activeSelf below.
    EXPECT_FALSE(sub->enabled);
    EXPECT_FLOAT_EQ(sub->extra, 9.f);
    EXPECT_FLOAT_EQ(sub->speed, 1.f) << "inherited field";

    // Local values: the spawn point sits under Level at (10, 0, 0).
    EXPECT_EQ(spawn.transform().localPosition(), Vector3(2, 3, 0));
    // The world position adds the parent's: 10 + 2 = 12 on x, while y stays 3.
    EXPECT_EQ(spawn.transform().position(), Vector3(12, 3, 0));

    GameObject& hidden = Find("Hidden");
    EXPECT_FALSE(hidden.activeSelf());
    // The child is inactive through its parent, which is why activeInHierarchy is asked here and
    // not activeSelf.
    EXPECT_FALSE(Find("Hidden/HiddenChild").activeInHierarchy());
    // The component exists and can be fetched, but its creation is put off until the object is
    // shown.
    EXPECT_FALSE(hidden.GetComponent<Probe>()->created());
}

TEST_F(SceneReaderTest, CreationHooksAllRunBeforeAnyStartAndSeeFieldsSet) {
    Load("Order");
    // Loading alone is not enough for this test: a frame has to run for the OnStart hooks to be
    // recorded.
    engine->Frame(1.f / 60.f);

    const std::vector<std::string> created = {"a:create", "b:create", "c:create", "c-off:create",
                                              "saw:create", "blade:create", "tip:create"};
    const std::vector<std::string> started = {"a:start", "b:start", "c:start", "saw:start", "blade:start", "tip:start"};
    // Holds the position of the latest creation hook in the record. Every start must come after
    // it, which is stricter than each object being created before its own start. The order among
    // the creations is left open.
    int lastCreate = -1;
    for (const auto& c : created) {
        ASSERT_TRUE(hooks.Has(c)) << c;
        lastCreate = std::max(lastCreate, hooks.IndexOf(c));
    }
    for (const auto& s : started) {
        ASSERT_TRUE(hooks.Has(s)) << s;
        EXPECT_GT(hooks.IndexOf(s), lastCreate) << s << " ran before every creation hook had run";
    }
    EXPECT_FALSE(hooks.Has("c-off:start")) << "a disabled behaviour does not start";
    EXPECT_FALSE(hooks.Has("d:create")) << "a hidden object is not created";

    // Each OnCreate saw its peer's label, which is set later in the file for a.
    for (const char* path : {"A", "A/B", "C", "Saw"}) EXPECT_TRUE(ProbeOf(path).sawPeerLabel) << path;

    // Showing the hidden object later creates it then.
    Find("D").SetActive(true);
    // No frame runs after SetActive, so OnCreate has to run inside that call.
    EXPECT_TRUE(hooks.Has("d:create"));
    // The peer's label was seen here too, so late creation also finds its fields and references in
    // place.
    EXPECT_TRUE(ProbeOf("D").sawPeerLabel);
}

// Two instances of one prefab are compared: "Saw 1" carries overrides and "Saw 2" does not. Any
// state shared between the instances would show up as an override or a reference leaking from one
// to the other.
TEST_F(SceneReaderTest, PrefabInstancesApplyOverridesAndScopeTheirIds) {
    Load("Prefabs");
    GameObject& saw1 = Find("Saw 1");
    GameObject& gm = Find("GM");
    GameObject& saw2 = Find("GM/Saw 2");

    // The instance keeps the prefab root's settings and takes its own name and transform.
    EXPECT_EQ(saw1.tag(), "Traps");
    EXPECT_EQ(saw1.layer(), 12);
    EXPECT_EQ(saw1.transform().position(), Vector3(5, 0, 0));
    // "Saw 2" is hidden, yet its fields and references are filled in like those of the visible
    // instance, as the checks below rely on.
    EXPECT_FALSE(saw2.activeSelf());

    Probe& root1 = *saw1.GetComponent<Probe>();
    EXPECT_FLOAT_EQ(root1.speed, 3.f) << "root override";
    EXPECT_EQ(root1.label, "saw") << "not overridden";
    Probe& tip1 = ProbeOf("Saw 1/Blade/Tip");
    EXPECT_EQ(tip1.label, "sharp");
    // Here the target is an object of the scene, outside the prefab. References written in the
    // prefab itself look up ids within their own instance, as checked further down.
    EXPECT_EQ(tip1.target.get(), &gm) << "override references use the scene's ids";
    EXPECT_EQ(ProbeOf("GM/Saw 2/Blade/Tip").label, "tip") << "the other instance keeps the prefab's value";
    // The prefab's own speed is 1, so the 3 on "Saw 1" was written to that instance and not to the
    // shared prefab.
    EXPECT_FLOAT_EQ(saw2.GetComponent<Probe>()->speed, 1.f);

    // References inside each instance point into that instance.
    GameObject& blade1 = Find("Saw 1/Blade");
    GameObject& blade2 = Find("GM/Saw 2/Blade");
    // Both instances come from the same written id, but each must resolve it to its own blade. The
    // blade's reference back to the root shows that links work upwards as well.
    EXPECT_EQ(root1.target.get(), &blade1);
    EXPECT_EQ(saw2.GetComponent<Probe>()->target.get(), &blade2);
    EXPECT_EQ(blade1.GetComponent<Probe>()->target.get(), &saw1);
    ASSERT_EQ(root1.onHit.calls.size(), 1u);
    // Targets inside event lists are resolved by the same instance-local rule as plain references.
    EXPECT_EQ(root1.onHit.calls[0].target.get(), &blade1);

    // The scene names prefab contents as "<instance>/<prefab id>", nested ones with more levels.
    Probe& g = *gm.GetComponent<Probe>();
    EXPECT_EQ(g.target.get(), &blade1);
    // This target lies two levels down, a blade inside the instance "Right", which is itself
    // inside the instance "Pair".
    EXPECT_EQ(g.peer.get(), &ProbeOf("Pair/Right/Blade"));
    ASSERT_EQ(g.list.size(), 2u);
    EXPECT_EQ(g.list[0].get(), &Find("GM/Saw 2/Blade/Tip"));
    EXPECT_EQ(g.list[1].get(), &Find("Pair/Left"));
    // An override inside the nested prefab reached its sibling instance.
    EXPECT_EQ(ProbeOf("Pair/Left").peer.get(), &ProbeOf("Pair/Right/Blade"));
    EXPECT_EQ(Find("Pair/Right").transform().position(), Vector3(2, 0, 0));
}

// The "Button" event list holds several calls, one of them with an unknown operation. Each Probe
// operation leaves its own mark: Hit raises hits, Add changes count and Aim stores an object, so
// the checks tell which calls ran and with what argument.
TEST_F(SceneReaderTest, EventListsCallOperationsWithArguments) {
    Load("Events");
    Log::BeginCapture();
    ProbeOf("Button").onHit.Invoke();
    Log::EndCapture();
    Probe& door = ProbeOf("Door");
    EXPECT_EQ(door.hits, 1);
    EXPECT_EQ(door.count, 5);
    EXPECT_EQ(door.target.get(), &Find("Button"));
    EXPECT_FALSE(Find("Lamp").activeSelf()) << "the call after the unknown one still ran";
    // The capture has already ended here, so the captured lines must stay readable after
    // EndCapture.
    EXPECT_TRUE(Log::CapturedContains("Explode")) << "unknown operations are logged";

    // A freed target is skipped; the other calls still run.
    Find("Lamp").SetActive(true);
    // Destroy does not free the object at once; the frame that follows does, and only then is the
    // event's target gone.
    engine->activeScene()->Destroy(&Find("Door"));
    engine->Frame(1.f / 60.f);
    Log::BeginCapture();
    ProbeOf("Button").onHit.Invoke();
    Log::EndCapture();
    // The lamp was switched on again above, so finding it off proves that the list went on past
    // the freed door.
    EXPECT_FALSE(Find("Lamp").activeSelf());
}

// Copies the raw characters, newlines and spaces included, because the caller counts lines and
// compares indentation. An unreadable file gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SceneReaderTest, FixtureErrorsNameFileObjectAndField) {
    struct Case {
        const char* scene;
        const char* fileOfError;  // the asset path whose file the message names
        const char* rest;
    };
    // Errors inside a prefab name the prefab's file and object first, then the instance that
    // pulled it in. The "BadPrefab" text stops at "of " because the path of the outer file comes
    // next. "PrefabLoop" must end with an error instead of recursing without end.
    const Case cases[] = {
        {"Misspelt", "scenes/Misspelt.json", ": object \"Saw 3\" (id saw3): Probe.speeed: no such field"},
        {"Malformed", "scenes/Malformed.json", ": line 6, column 3: "},
        {"BadPrefab", "prefabs/BadSaw.json",
         ": object \"Blade\" (id blade): Probe.speed: expected a number, got the string \"fast\"; in prefab instance "
         "object \"Saw 7\" (id saw7) of "},
        {"Missing", "scenes/Missing.json", ": no such scene"},
        {"PrefabLoop", "prefabs/Loop.json", ": object \"again\" (id again): prefab prefabs/Loop.json contains itself"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine->LoadSceneNow(c.scene, error)) << c.scene;
        // DisplayPath gives the form of the path that messages use, so the expected text does not
        // depend on where the fixtures lie on disk.
        std::string want = engine->assets().DisplayPath(c.fileOfError) + c.rest;
        // Only the beginning is compared, which leaves the parser free to add its own explanation
        // after the position.
        EXPECT_EQ(error.substr(0, want.size()), want) << c.scene;
    }
}

TEST_F(SceneReaderTest, MalformedFileReportsTheLineOfTheFault) {
    std::string error;
    ASSERT_FALSE(engine->LoadSceneNow("Malformed", error));
    // The fault is the missing comma before the object on line 6.
    std::string text = ReadFile(engine->assets().Resolve("scenes/Malformed.json"));
    size_t lineStart = 0;
    for (int line = 1; line < 6; ++line) lineStart = text.find('\n', lineStart) + 1;
    // The 12 characters are two spaces of indentation and the ten of {"id": "c". The brace is
    // therefore at column 3, the position the error must give. This check guards the fixture: if
    // it is edited, the expected position has to move too.
    EXPECT_EQ(text.substr(lineStart, 12), "  {\"id\": \"c\"");
    EXPECT_NE(error.find("line 6, column 3"), std::string::npos) << error;
}

// One row of the table below: the name becomes part of the test's name, the JSON becomes the scene
// file, and the message is the beginning of the expected error.
struct BadCase {
    const char* name;
    const char* json;
    const char* message;  // after "<file>: "
};

// Adds the table row to the ordinary fixture, so each row runs as a separate test with a new
// engine.
class SceneReaderBadData : public SceneReaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneReaderBadData, FailsWithAMessageAndKeepsTheSceneThatWasLoaded) {
    const BadCase& c = GetParam();
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() + "/scenes");
    // The stream is a temporary, closed at the end of this statement, so the file is fully written
    // before the engine reads it.
    std::ofstream(dir.File("scenes/Case.json")) << c.json;
    // Replaces the fixture's engine with one that searches the temporary folder first. The reader
    // fixtures remain behind it, which is how "Basic" can still be loaded on the next line.
    engine = test::MakeReaderEngine({dir.path()});
    Load("Basic");
    Scene* before = engine->activeScene();

    std::string error;
    Log::BeginCapture();
    bool ok = engine->LoadSceneNow("Case", error);
    Log::EndCapture();
    EXPECT_FALSE(ok);
    std::string want = engine->assets().DisplayPath("scenes/Case.json") + ": " + c.message;
    EXPECT_EQ(error.substr(0, want.size()), want);
    // The same pointer means that the old scene was kept, not rebuilt. The next check shows that
    // its contents are still there as well.
    EXPECT_EQ(engine->activeScene(), before);
    EXPECT_NE(engine->activeScene()->Find("GameManager"), nullptr);
}

// The number limits are separate checks. 1e39 fits a double but exceeds the largest float, about
// 3.4e38, so the field is blamed. 1e400 exceeds even a double, about 1.8e308, so the JSON parser
// fails before any object is known and no object is named. Positions stop at 100000 and scales at
// 10000, long before either. In "ParentCycle" A under B is accepted first, so B, which closes the
// loop, is reported.
const BadCase kBadCases[] = {
    {"UnknownType", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Nope"}]}]})",
     "object \"A\" (id a): unknown component type \"Nope\""},
    {"MissingRef", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe", "fields": {"target": {"ref": "ghost"}}}]}]})",
     "object \"A\" (id a): Probe.target: no object with id \"ghost\""},
    {"WrongForm", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe", "fields": {"speed": "fast"}}]}]})",
     "object \"A\" (id a): Probe.speed: expected a number, got the string \"fast\""},
    {"WrongElement", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe", "fields": {"numbers": [1, true]}}]}]})",
     "object \"A\" (id a): Probe.numbers: element 1: expected a number, got true"},
    {"MissingPrefab", R"({"objects": [{"id": "p", "name": "P", "prefab": "prefabs/Missing.json"}]})",
     "object \"P\" (id p): prefab: "},
    {"MissingParent", R"({"objects": [{"id": "a", "name": "A", "parent": "nobody"}]})",
     "object \"A\" (id a): parent: no object with id \"nobody\""},
    {"ParentCycle", R"({"objects": [{"id": "a", "name": "A", "parent": "b"}, {"id": "b", "name": "B", "parent": "a"}]})",
     "object \"B\" (id b): parent \"a\" would make the object its own ancestor"},
    {"UnknownKey", R"({"objects": [{"id": "a", "name": "A", "compnents": []}]})",
     "object \"A\" (id a): unknown key \"compnents\""},
    {"DuplicateId", R"({"objects": [{"id": "a", "name": "A"}, {"id": "a", "name": "A2"}]})",
     "object \"A2\" (id a): id \"a\" is used twice"},
    {"UnknownLayer", R"({"objects": [{"id": "a", "name": "A", "layer": "Lava"}]})",
     "object \"A\" (id a): layer: no layer named \"Lava\""},
    {"BadTransform", R"({"objects": [{"id": "a", "name": "A", "transform": {"position": "up"}}]})",
     "object \"A\" (id a): transform.position: expected [x, y, z], got the string \"up\""},
    {"BadEnum", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe", "fields": {"mode": "Fly"}}]}]})",
     "object \"A\" (id a): Probe.mode: unknown value \"Fly\" (one of Idle, Patrol, Chase)"},
    {"EventTarget", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe", "fields": {"onHit": [{"target": {"ref": "ghost"}, "operation": "Hit"}]}}]}]})",
     "object \"A\" (id a): Probe.onHit: call 0: no object with id \"ghost\""},
    {"NoComponent", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe", "fields": {"peer": {"ref": "b", "component": "Probe"}}}]}, {"id": "b", "name": "B"}]})",
     "object \"A\" (id a): Probe.peer: object \"B\" has no Probe"},
    {"WrongComponent", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe", "fields": {"point": {"ref": "a", "component": "Probe"}}}]}]})",
     "object \"A\" (id a): Probe.point: Probe on \"A\" is not a Transform"},
    {"OverridePath", R"({"objects": [{"id": "s", "name": "S", "prefab": "prefabs/Saw.json", "overrides": [{"path": "Nope", "component": "Probe", "fields": {}}]}]})",
     "object \"S\" (id s): overrides[0]: no child \"Nope\" in the prefab"},
    {"OverrideField", R"({"objects": [{"id": "s", "name": "S", "prefab": "prefabs/Saw.json", "overrides": [{"path": "Blade", "component": "Probe", "fields": {"lable": "x"}}]}]})",
     "object \"S\" (id s): Blade: Probe.lable: no such field"},
    {"FarPosition", R"({"objects": [{"id": "a", "name": "A", "transform": {"position": [10000000, 0, 0]}}]})",
     "object \"A\" (id a): transform.position: 10000000 is outside -100000 to 100000"},
    {"HugeScale", R"({"objects": [{"id": "a", "name": "A", "transform": {"scale": [1, 1e30, 1]}}]})",
     "object \"A\" (id a): transform.scale: 1e+30 is outside -10000 to 10000"},
    {"FloatOverflow", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe", "fields": {"speed": 1e39}}]}]})",
     "object \"A\" (id a): Probe.speed: the number 1e+39 is too large for a float"},
    {"FarPrefabInstance", R"({"objects": [{"id": "s", "name": "S", "prefab": "prefabs/Saw.json", "transform": {"position": [0, -3e6]}}]})",
     "object \"S\" (id s): transform.position: -3000000 is outside -100000 to 100000"},
    {"NumberBeyondADouble", R"({"objects": [{"id": "a", "name": "A", "transform": {"position": [1e400, 0]}}]})",
     "number overflow parsing '1e400'"},
    {"NoObjects", R"({"things": []})", "unknown key \"things\" (a file holds \"objects\")"},
    {"NotAnObject", R"({"objects": [42]})", "objects[0]: expected an object, got the number 42"},
};

// GoogleTest needs these names to be unique and made of letters, digits or underscores, so a new
// row's name has to follow that.
INSTANTIATE_TEST_SUITE_P(Cases, SceneReaderBadData, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneReaderTest, SpawningABadPrefabBuildsNothingThatRuns) {
    Scene& scene = engine->NewEmptyScene();
    std::string error;
    // Loading succeeds although a field in the file is wrong. The value is only checked against
    // the component's type when the prefab is spawned, so the error appears there and goes to the
    // log.
    auto prefab = engine->assets().Load<Prefab>("prefabs/BadSaw.json", error);
    ASSERT_TRUE(prefab) << error;
    const size_t before = scene.objects().size();
    Log::BeginCapture();
    GameObject* made = scene.Spawn(Template(std::shared_ptr<const Prefab>(prefab)), {1, 1, 0});
    Log::EndCapture();
    EXPECT_EQ(made, nullptr);
    EXPECT_TRUE(Log::CapturedContains("BadSaw.json: object \"Blade\" (id blade): Probe.speed"));
    // The frame gives anything left over from the failed spawn the chance to start, so the checks
    // below would catch it.
    engine->Frame(1.f / 60.f);
    EXPECT_EQ(scene.objects().size(), before);
    // A Probe labelled "ok" would leave this entry if the sound part of the prefab had been
    // created before the bad field was found.
    EXPECT_FALSE(hooks.Has("ok:create"));
    EXPECT_FALSE(hooks.Has("ok:start"));
}

} // namespace
} // namespace ct
