// The four characters' animators, on the generated sheets: every flag the movement
// code sets leads to its own state, and every state shows moving art of its own.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/Texture.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

// The pixels of one sprite, to compare frames by what they show.
std::vector<uint32_t> Pixels(const Sprite& s) {
    std::vector<uint32_t> out;
    for (int y = 0; y < s.rect.h; ++y)
        for (int x = 0; x < s.rect.w; ++x) {
            Color c = s.texture->PixelAt(s.rect.x + x, s.rect.y + y);
            out.push_back(uint32_t(c.r * 255) << 24 | uint32_t(c.g * 255) << 16 | uint32_t(c.b * 255) << 8 |
                          uint32_t(c.a * 255));
        }
    return out;
}

struct Step {
    const char* state;
    std::function<void(Animator&)> set;
};

class CharacterAnimatorTest : public ::testing::TestWithParam<int> {};

TEST_P(CharacterAnimatorTest, WalksEveryStateAndEachShowsItsOwnMovingFrames) {
    auto engine = test::MakeBareEngine();
    RegisterRenderAssets(engine->assets());
    RegisterAnimAssets(engine->assets());
    RegisterAnimComponents(engine->types());
    std::string error;
    const std::string path = "anim/player" + std::to_string(GetParam()) + ".json";
    auto controller = engine->assets().Load<AnimatorController>(path, error);
    ASSERT_TRUE(controller) << error;

    GameObject& o = engine->NewEmptyScene().CreateObject("player");
    auto* sr = o.AddComponent<SpriteRenderer>();
    auto* anim = o.AddComponent<Animator>();
    anim->controller = controller;
    anim->Play("idle");

    const Step steps[] = {
        {"idle", [](Animator&) {}},
        {"run", [](Animator& a) { a.SetFloat("speed", 7); }},
        {"jump", [](Animator& a) { a.SetFloat("speed", 0); a.SetBool("isJump", true); a.SetFloat("jump", 9); }},
        {"fall", [](Animator& a) { a.SetFloat("jump", -4); }},
        {"doublejump", [](Animator& a) { a.SetFloat("jump", 8); a.SetBool("doubleJump", true); }},
        {"wallslide", [](Animator& a) { a.SetFloat("jump", -2); a.SetBool("doubleJump", false); a.SetBool("isWallJump", true); }},
        {"hit", [](Animator& a) { a.SetBool("isWallJump", false); a.SetBool("hit", true); }},
        {"death", [](Animator& a) { a.SetBool("deth", true); }},
    };
    std::set<std::vector<uint32_t>> seenBefore;
    for (const Step& step : steps) {
        step.set(*anim);
        anim->Advance(0.01f);
        ASSERT_EQ(anim->CurrentState(), step.state) << path;
        // Play the state for a while and collect what it shows.
        std::set<std::vector<uint32_t>> shown;
        for (int i = 0; i < 60; ++i) {
            ASSERT_TRUE(sr->sprite) << step.state;
            shown.insert(Pixels(*sr->sprite));
            anim->Advance(1 / 60.f);
            ASSERT_EQ(anim->CurrentState(), step.state) << path << ": left the state on its own";
        }
        EXPECT_GE(shown.size(), 2u) << path << " " << step.state << ": a still picture";
        // A state may borrow a pose (death starts from the hurt pose) but must show art of its own.
        bool someNew = false;
        for (const auto& p : shown) someNew |= !seenBefore.count(p);
        EXPECT_TRUE(someNew) << path << " " << step.state << ": shows only frames of earlier states";
        seenBefore.insert(shown.begin(), shown.end());
    }
}

INSTANTIATE_TEST_SUITE_P(Characters, CharacterAnimatorTest, ::testing::Values(0, 1, 2, 3));

} // namespace
} // namespace ct
