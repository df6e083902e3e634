// Render components as scene data sets them: through the reflection tables.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RuntimeContext.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Tilemap.h"
#include "render/RenderFixture.h"

namespace ct {
namespace {

// Each test starts with a fresh engine and an empty scene holding one object with a
// SpriteRenderer. The raw pointers are borrowed from that engine's scene; only `engine` owns
// anything here.
class RenderFields : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        engine = test::MakeRenderEngine();
        scene = &engine->NewEmptyScene();
        object = &scene->CreateObject("Thing");
        renderer = object->AddComponent<SpriteRenderer>();
    }
    /// Sets a field by name as a scene file would; returns the error, empty on success.
    std::string Set(Component& c, const std::string& field, const Json& value) {
        // The type is looked up from the component instance, so one helper serves every component.
        // A missing type or field comes back as text too, so a comparison with "" prints the
        // cause.
        const TypeInfo* type = engine->types().Find(c);
        if (!type) return "type not registered";
        const FieldInfo* f = type->FindField(field);
        if (!f) return "no field " + field;
        // The context carries the scene, which lets a value that refers to another object be
        // resolved, as the follow target below needs.
        RuntimeReadContext ctx(*scene);
        // Only a FieldError becomes text; another exception type would leave this helper and fail
        // the test.
        try {
            f->set(c, value, ctx);
        } catch (const FieldError& e) {
            return e.what();
        }
        return {};
    }
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    GameObject* object = nullptr;
    SpriteRenderer* renderer = nullptr;
    std::string error_;
};

TEST_F(RenderFields, SortingLayerTakesANameOrAWholeNumber) {
    EXPECT_EQ(Set(*renderer, "sortingLayer", "Foreground"), "");
    EXPECT_EQ(renderer->sortingLayer, "Foreground");
    // The field is a string, so a whole number is kept as its decimal text: -2 becomes "-2".
    EXPECT_EQ(Set(*renderer, "sortingLayer", -2), "");
    EXPECT_EQ(renderer->sortingLayer, "-2");
    // A fraction, a bool, an empty string and an array must each be refused before the field is
    // written: "-2" from the step above has to survive all four.
    for (const Json& bad : {Json(1.5), Json(true), Json(""), Json::array()}) {
        std::string error = Set(*renderer, "sortingLayer", bad);
        EXPECT_NE(error.find("sorting layer"), std::string::npos) << bad.dump() << ": " << error;
        EXPECT_EQ(renderer->sortingLayer, "-2") << "kept after " << bad.dump();
    }
}

TEST_F(RenderFields, SpriteByPathAndABadPathKeepsTheOldSprite) {
    // One frame, "a 0", and one tag, "a", running from frame 0 to 0, so "#a" leads to frame 0 and
    // "#b" matches nothing.
    auto sheet = SpriteSheet::Parse(R"({"frames": [{"filename": "a 0", "frame": {"x":0,"y":0,"w":4,"h":4}}],
                                        "meta": {"image": "a.png", "frameTags": [{"name": "a", "from": 0, "to": 0}]}})",
                                    "test/a.json", Texture::Solid(4, 4, {1, 1, 1}), error_);
    ASSERT_TRUE(sheet) << error_;
    // Registering the sheet under its path lets the field find it by that path.
    engine->assets().Add("test/a.json", sheet);
    EXPECT_EQ(Set(*renderer, "sprite", "test/a.json#a"), "");
    EXPECT_EQ(renderer->sprite, sheet->FrameSprite(0));
    std::string error = Set(*renderer, "sprite", "test/a.json#b");
    EXPECT_NE(error.find("no tag or frame \"b\""), std::string::npos) << error;
    EXPECT_EQ(renderer->sprite, sheet->FrameSprite(0));
    EXPECT_EQ(Set(*renderer, "drawMode", "Sliced"), "");
    EXPECT_EQ(renderer->drawMode, SpriteDrawMode::Sliced);
    // Only acceptance of the four-number array is checked, not the colour it gives.
    EXPECT_EQ(Set(*renderer, "color", Json::array({255, 255, 255, 128})), "");
}

TEST_F(RenderFields, EveryComponentIsRegisteredWithItsFields) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"SpriteRenderer", {"sprite", "color", "flipX", "sortingLayer", "orderInLayer", "drawMode", "size"}},
        {"Tilemap", {"tileset", "width", "height", "tiles", "solid", "sortingLayer"}},
        {"Camera", {"orthographicSize", "backgroundColor"}},
        {"FollowCamera", {"target", "damping", "deadZone", "useBounds", "boundsMin", "boundsMax", "amplitudeGain",
                          "frequencyGain"}},
    };
    for (const Case& c : cases) {
        const TypeInfo* t = engine->types().Find(c.type);
        // Fatal, because the next lines dereference `t`.
        ASSERT_TRUE(t) << c.type;
        EXPECT_TRUE(t->create) << c.type;
        for (const char* f : c.fields) EXPECT_TRUE(t->FindField(f)) << c.type << "." << f;
    }
    // The follow target is a transform reference, as a level sets it.
    GameObject& player = scene->CreateObject("Player");
    auto* follow = object->AddComponent<FollowCamera>();
    // A reference names the object by instance id and then the component on it; it must resolve to
    // the player's own transform, not to a copy.
    Json ref = {{"ref", player.InstanceId()}, {"component", "Transform"}};
    EXPECT_EQ(Set(*follow, "target", ref), "");
    EXPECT_EQ(follow->target.get(), &player.transform());
}

} // namespace
} // namespace ct
