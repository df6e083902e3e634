// Each field codec reads its file forms, writes its canonical form, and reads
// that back to the same value; wrong forms fail with a message saying why.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Prefab.h"
#include "platform/core/RuntimeContext.h"
#include "SceneReaderTestProbe.h"

namespace ct {
namespace {

using test::Probe;

// Runs codecs over tables of Json inputs. Each table row holds a helper instantiated for one C++
// type: RoundTrip returns the canonical form and ReadError returns the text of the failure, and a
// loop compares the result with the row. The fixture supplies a scene with known objects,
// components and one asset, so reference rows have something to resolve. Further tests look at
// what the tables cannot show: which component was found, what a failed read leaves behind, and
// records and floats that need no scene.
class Token : public Asset {};

// Object A carries one Probe, and its child B carries two, so rows can ask for a second component
// on B and for a missing one on A. The raw pointers belong to the scene inside the engine and are
// filled anew by SetUp for each test.
struct CodecTest : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeReaderEngine();
    Scene* scene = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;

    void SetUp() override {
        scene = &engine->NewEmptyScene();
        a = &scene->CreateObject("A");
        b = &scene->CreateObject("B", &a->transform());
        a->AddComponent<Probe>();
        b->AddComponent<Probe>();
        b->AddComponent<Probe>();
        // Stored ready-made under its key, so the "tokens/one" rows resolve without a loader.
        // "tokens/two" is left out on purpose: the error row for it expects the complaint about a
        // missing loader.
        engine->assets().Add("tokens/one", std::make_shared<Token>());
    }
    // The numeric instance id is the form the writer is expected to produce, so this serves both
    // as an input and as the expected output for references given by path.
    Json Id(GameObject* o) { return Json{{"ref", o->InstanceId()}}; }
    // Index counts from zero and is left out when it is zero, as in the canonical form. Id(b,
    // "Probe", 1) means the second Probe on B, while Id(a, "Probe") has no "index" key at all.
    Json Id(GameObject* o, const char* component, int index = 0) {
        Json j = Id(o);
        j["component"] = component;
        if (index) j["index"] = index;
        return j;
    }
};

/// Reads `in`, writes the value, reads that again and writes it once more.
/// Returns the first written form; fails the test when the second differs.
template <class T>
Json RoundTrip(const Json& in, Scene& scene) {
    // Reading needs the scene to turn ids and paths into objects; writing works from the value
    // alone.
    RuntimeReadContext r(scene);
    RuntimeWriteContext w;
    T value{};
    Codec<T>::Read(in, value, r);
    Json once = Codec<T>::Write(value, w);
    T again{};
    // Reads the canonical form rather than the input, into a fresh value, so nothing left from the
    // first read can hide a key the writer dropped.
    Codec<T>::Read(once, again, r);
    Json twice = Codec<T>::Write(again, w);
    // A non-fatal check: the first form is still returned, and the caller goes on to compare it
    // with the row.
    EXPECT_EQ(once, twice) << "not stable: " << in.dump();
    return once;
}

// Returns the message of the FieldError that the read throws. Input that is accepted yields "(no
// error)", which matches no expected message, so the row fails and prints it. Another exception
// type is not caught here and fails the whole test.
template <class T>
std::string ReadError(const Json& in, Scene& scene) {
    RuntimeReadContext r(scene);
    T value{};
    try {
        Codec<T>::Read(in, value, r);
    } catch (const FieldError& e) {
        return e.what();
    }
    return "(no error)";
}

struct Row {
    const char* label;
    // The std::function hides the codec's type, which lets rows for int, Color or Template share
    // one array.
    std::function<Json(const Json&, Scene&)> run;
    Json in;
    Json out;
};

TEST_F(CodecTest, ValuesRoundTrip) {
    // Rows whose two forms differ show a conversion. Colour 255, 0, 0 is scaled to 1, 0, 0 and
    // gains alpha 1; hex alpha 80 is 128, so 128 / 255, about 0.502. Euler 180 degrees about y
    // gives x, y, z, w = 0, sin 90, 0, cos 90 = 0, 1, 0, 0. The two layer names give bits 6 and 9,
    // 64 + 512 = 576, and a mask of -1 is written unsigned as 4294967295.
    const Row rows[] = {
        {"int", RoundTrip<int>, 42, 42},
        {"int written as 3.0", RoundTrip<int>, 3.0, 3},
        {"negative int", RoundTrip<int>, -7, -7},
        {"float", RoundTrip<float>, 2.5, 2.5},
        {"float from int", RoundTrip<float>, 3, 3.0},
        {"bool", RoundTrip<bool>, true, true},
        {"string", RoundTrip<std::string>, "Déjà vu", "Déjà vu"},
        {"Vector2", RoundTrip<Vector2>, Json::array({1, -2}), Json::array({1.0, -2.0})},
        {"Vector2 object", RoundTrip<Vector2>, Json{{"x", 1}, {"y", 2}}, Json::array({1.0, 2.0})},
        {"Vector3", RoundTrip<Vector3>, Json::array({1, 2, 3}), Json::array({1.0, 2.0, 3.0})},
        {"Vector3 from two", RoundTrip<Vector3>, Json::array({1, 2}), Json::array({1.0, 2.0, 0.0})},
        {"Color 0..1", RoundTrip<Color>, Json::array({1, 0.5, 0, 0.25}), Json::array({1.0, 0.5, 0.0, 0.25})},
        {"Color 0..255", RoundTrip<Color>, Json::array({255, 0, 0}), Json::array({1.0, 0.0, 0.0, 1.0})},
        {"Color hex", RoundTrip<Color>, "#ff000080", Json::array({1.0, 0.0, 0.0, 128 / 255.f})},
        {"Quaternion", RoundTrip<Quaternion>, Json::array({0, 0, 0, 1}), Json::array({0.0, 0.0, 0.0, 1.0})},
        {"Quaternion euler", RoundTrip<Quaternion>, Json{{"euler", {0, 180, 0}}}, Json::array({0.0, 1.0, 0.0, 0.0})},
        {"LayerMask bits", RoundTrip<LayerMask>, 512, 512},
        {"LayerMask names", RoundTrip<LayerMask>, Json::array({"Ground", "Player"}), (1 << 6) | (1 << 9)},
        {"LayerMask everything", RoundTrip<LayerMask>, -1, 0xffffffffu},
        {"floats", RoundTrip<std::vector<float>>, Json::array({1, 2}), Json::array({1.0, 2.0})},
        {"json", RoundTrip<Json>, Json{{"free", {1, "two"}}}, Json{{"free", {1, "two"}}}},
        {"template none", RoundTrip<Template>, nullptr, nullptr},
        {"template prefab", RoundTrip<Template>, Json{{"prefab", "prefabs/Saw.json"}}, Json{{"prefab", "prefabs/Saw.json"}}},
        {"asset", RoundTrip<std::shared_ptr<Token>>, "tokens/one", "tokens/one"},
        {"asset none", RoundTrip<std::shared_ptr<Token>>, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Json out = row.run(row.in, *scene);
        // Arrays of equal length are compared number by number with a tolerance, because float
        // arithmetic may leave a tiny remainder where the table says 0, as with the cosine of 90
        // degrees. An array row here must hold only numbers, since get<double> throws on an object
        // or null. Arrays of different lengths go to the exact comparison below and fail there.
        if (row.out.is_array() && out.is_array() && row.out.size() == out.size()) {
            for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i].get<double>(), row.out[i].get<double>(), 1e-6);
        } else {
            EXPECT_EQ(out, row.out);
        }
    }
}

TEST_F(CodecTest, ReferencesRoundTrip) {
    // Paths become instance ids on writing, and a component reference read without a component
    // name gains one from its type. An event call without "component" stays without it. The
    // expected forms hold objects and nulls, so this table is compared exactly, without the
    // numeric tolerance.
    const Row rows[] = {
        {"object", RoundTrip<Ref<GameObject>>, Id(b), Id(b)},
        {"object by path", RoundTrip<Ref<GameObject>>, Json{{"ref", "A/B"}}, Id(b)},
        {"no object", RoundTrip<Ref<GameObject>>, nullptr, nullptr},
        {"raw object", RoundTrip<GameObject*>, Id(a), Id(a)},
        {"component named", RoundTrip<Ref<Probe>>, Id(a, "Probe"), Id(a, "Probe")},
        {"component by type", RoundTrip<Ref<Probe>>, Id(a), Id(a, "Probe")},
        {"second of two", RoundTrip<Ref<Probe>>, Id(b, "Probe", 1), Id(b, "Probe", 1)},
        {"transform", RoundTrip<Transform*>, Id(b, "Transform"), Id(b, "Transform")},
        {"template object", RoundTrip<Template>, Id(a), Id(a)},
        {"objects", RoundTrip<std::vector<Ref<GameObject>>>, Json::array({Id(a), nullptr, Id(b)}),
         Json::array({Id(a), nullptr, Id(b)})},
        {"event list", RoundTrip<EventList>,
         Json::array({{{"target", Id(a)}, {"component", "Probe"}, {"operation", "Aim"}, {"argument", Id(b)}},
                      {{"target", Id(b)}, {"operation", "Hit"}}}),
         Json::array({{{"target", Id(a)}, {"component", "Probe"}, {"operation", "Aim"}, {"argument", Id(b)}},
                      {{"target", Id(b)}, {"operation", "Hit"}}})},
        {"event argument by path", RoundTrip<EventList>,
         Json::array({{{"target", Id(a)}, {"operation", "Aim"}, {"argument", {{"ref", "A/B"}}}}}),
         Json::array({{{"target", Id(a)}, {"operation", "Aim"}, {"argument", Id(b)}}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.run(row.in, *scene), row.out);
    }
    // The component reference resolves to that very component.
    RuntimeReadContext r(*scene);
    Ref<Probe> second;
    Codec<Ref<Probe>>::Read(Id(b, "Probe", 1), second, r);
    // Equal Json only shows that reading and writing agree with each other; comparing pointers
    // shows that index 1 really picked the second Probe.
    EXPECT_EQ(second.get(), b->GetComponents<Probe>()[1]);
}

TEST_F(CodecTest, EnumFieldsTakeNamesOrNumbers) {
    const TypeInfo* info = engine->types().Find("Probe");
    // Goes through the reflected field, whose set and get work on the component with Json, rather
    // than calling a codec directly.
    const FieldInfo* mode = info->FindField("mode");
    // Must stop the test here, because the pointer is dereferenced below.
    ASSERT_NE(mode, nullptr);
    Probe& p = *a->GetComponent<Probe>();
    RuntimeReadContext r(*scene);
    RuntimeWriteContext w;
    mode->set(p, "Patrol", r);
    EXPECT_EQ(p.mode, test::ProbeMode::Patrol);
    EXPECT_EQ(mode->get(p, w), "Patrol");
    // A number is accepted on reading, but the name is what gets written: 2 comes back as "Chase".
    mode->set(p, 2, r);
    EXPECT_EQ(mode->get(p, w), "Chase");
    EXPECT_THROW(mode->set(p, "Fly", r), FieldError);
    EXPECT_EQ(p.mode, test::ProbeMode::Chase) << "a bad value keeps the old one";
}

TEST_F(CodecTest, WrongFormsSayWhatWasExpected) {
    struct Bad {
        const char* label;
        std::function<std::string(const Json&, Scene&)> run;
        Json in;
        const char* message;
    };
    // Entries in lists and calls are numbered from zero, so the bad "x" in [1, "x"] is reported as
    // element 1. 4294967296 is 2 to the power 32, past the largest 32-bit int, 2147483647. Asking
    // A for Probe index 1 fails because its only Probe has index 0. Most reference rows name A by
    // path, so the expected texts do not depend on an instance id.
    const Bad rows[] = {
        {"int from string", ReadError<int>, "3", "expected a whole number, got the string \"3\""},
        {"int from fraction", ReadError<int>, 2.5, "expected a whole number, got the number 2.5"},
        {"int too big", ReadError<int>, 4294967296LL, "the number 4294967296 is out of range for an int"},
        {"float from bool", ReadError<float>, true, "expected a number, got true"},
        {"bool from number", ReadError<bool>, 1, "expected true or false, got the number 1"},
        {"string from null", ReadError<std::string>, nullptr, "expected a string, got null"},
        {"Vector2 short", ReadError<Vector2>, Json::array({1}), "expected [x, y], got an array of 1"},
        {"Vector3 long", ReadError<Vector3>, Json::array({1, 2, 3, 4}), "expected [x, y, z], got an array of 4"},
        {"Vector3 bad key", ReadError<Vector3>, Json{{"x", 1}, {"q", 2}}, "unknown key \"q\" in [x, y, z]"},
        {"Vector3 element", ReadError<Vector3>, Json::array({1, "a"}), "expected a number, got the string \"a\""},
        {"Color hex", ReadError<Color>, "#12", "expected a colour \"#rrggbb\", got the string \"#12\""},
        {"Quaternion zero", ReadError<Quaternion>, Json::array({0, 0, 0, 0}), "a rotation cannot be a zero quaternion"},
        {"Quaternion short", ReadError<Quaternion>, Json::array({0, 0, 1}),
         "expected [x, y, z, w] or {\"euler\": [x, y, z]}, got an array of 3"},
        {"LayerMask name", ReadError<LayerMask>, Json::array({"Lava"}), "no layer named \"Lava\""},
        {"LayerMask number", ReadError<LayerMask>, Json::array({40}), "layer 40 is out of range 0..31"},
        {"list element", ReadError<std::vector<int>>, Json::array({1, "x"}), "element 1: expected a whole number, got the string \"x\""},
        {"list form", ReadError<std::vector<int>>, 5, "expected an array, got the number 5"},
        {"ref form", ReadError<Ref<GameObject>>, "A", "expected {\"ref\": <instance id>}, got the string \"A\""},
        {"ref unknown", ReadError<Ref<GameObject>>, Json{{"ref", 999999}}, "no object with instance id 999999 in scene \"Test\""},
        {"component missing", ReadError<Ref<Probe>>, Json{{"ref", "A"}, {"component", "SubProbe"}}, "object \"A\" has no SubProbe"},
        {"component unknown", ReadError<Ref<Probe>>, Json{{"ref", "A"}, {"component", "Nope"}}, "unknown component type \"Nope\""},
        {"component index", ReadError<Ref<Probe>>, Json{{"ref", "A"}, {"component", "Probe"}, {"index", 1}},
         "object \"A\" has no Probe number 1"},
        {"template form", ReadError<Template>, 3, "expected a template {\"prefab\": \"<path>\"} or {\"ref\": \"<id>\"}, got the number 3"},
        {"template missing", ReadError<Template>, Json{{"prefab", "prefabs/None.json"}}, "prefabs/None.json"},
        {"asset missing", ReadError<std::shared_ptr<Token>>, "tokens/two", "\"tokens/two\": no loader for this kind of asset"},
        {"event list form", ReadError<EventList>, Json::object(), "expected a list of calls, got an object"},
        {"event no operation", ReadError<EventList>, Json::array({{{"target", {{"ref", "A"}}}}}), "call 0: needs an \"operation\" name"},
        {"event bad key", ReadError<EventList>, Json::array({{{"target", {{"ref", "A"}}}, {"operation", "Hit"}, {"args", 1}}}),
         "call 0: unknown key \"args\""},
        {"event bad component", ReadError<EventList>,
         Json::array({{{"target", {{"ref", "A"}}}, {"component", "Nope"}, {"operation", "Hit"}}}),
         "call 0: unknown component type \"Nope\""},
    };
    for (const Bad& row : rows) {
        SCOPED_TRACE(row.label);
        std::string got = row.run(row.in, *scene);
        // Searches for a fragment, so a message may carry more context around it; the missing
        // template row checks only that the path is named. The full text is printed on failure.
        EXPECT_NE(got.find(row.message), std::string::npos) << got;
    }
}

TEST_F(CodecTest, FailedReadLeavesTheFieldAsItWas) {
    RuntimeReadContext r(*scene);
    std::vector<int> v = {1, 2, 3};
    // The 4 is valid and comes before the bad element, so a reader that filled the vector in place
    // would already have changed it. The result has to be built aside and stored only once every
    // element has been read.
    EXPECT_THROW(Codec<std::vector<int>>::Read(Json::array({4, "x"}), v, r), FieldError);
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
    EventList list;
    list.Add(a, "", "Hit");
    EXPECT_THROW(Codec<EventList>::Read(Json::array({{{"target", {{"ref", 123456789}}}, {"operation", "Hit"}}}), list, r),
                 FieldError);
    // Stops before calls[0] is touched if the list was emptied.
    ASSERT_EQ(list.calls.size(), 1u);
    EXPECT_EQ(list.calls[0].target.get(), a);
}

} // namespace
} // namespace ct

namespace ct {
namespace {

// The defaults are the values from before the read, so a field that was overwritten or reset shows
// up at once.
struct RowForTest {
    std::string text = "kept";
    int count = 1;
    // Ties each Json key to a member; the record test relies on exactly these two keys.
    static void Reflect(StructBuilder<RowForTest>& b) { b.Field("text", &RowForTest::text).Field("count", &RowForTest::count); }
};

// Lets a record be read without a scene. Every reference resolves to null, which is enough because
// the record has only a string and an int.
class NoRefs : public ReadContext {
public:
    using ReadContext::ReadContext;
    GameObject* ResolveObject(const Json&) override { return nullptr; }
};

TEST(RecordCodecTest, BadKeyLeavesTheWholeRecordAsItWas) {
    AssetDatabase assets;
    Project project;
    TypeRegistry types;
    NoRefs ctx(assets, project, types);
    RowForTest row;
    // "text" is valid and "count" is not, so keeping "kept" shows that one bad key also holds back
    // the good ones.
    EXPECT_THROW(Codec<RowForTest>::Read(Json::parse(R"({"text": "new", "count": "many"})"), row, ctx), FieldError);
    EXPECT_EQ(row.text, "kept");
    EXPECT_EQ(row.count, 1);
    Codec<RowForTest>::Read(Json::parse(R"({"count": 3})"), row, ctx);
    EXPECT_EQ(row.count, 3);
    EXPECT_EQ(row.text, "kept") << "keys not given keep their value";
}

TEST(RecordCodecTest, FloatsAreWrittenAsTheShortestDecimal) {
    // Floats and vectors contain no object references, so the answer given here has no effect on
    // the results.
    struct W : WriteContext {
        Json RefTo(const GameObject*) override { return nullptr; }
    } w;
    // Widened to double, -19.62f is about -19.6200008 and would be dumped with all those digits.
    // The writer has to pick the short decimal that still reads back as the same float.
    EXPECT_EQ(Codec<float>::Write(-19.62f, w).dump(), "-19.62");
    EXPECT_EQ(Codec<float>::Write(0.1f, w).dump(), "0.1");
    // Vector elements follow the same rule, and a whole number keeps its decimal point: 0 is
    // written as 0.0.
    EXPECT_EQ(Codec<Vector2>::Write({0, -19.62f}, w).dump(), "[0.0,-19.62]");
}

} // namespace
} // namespace ct
