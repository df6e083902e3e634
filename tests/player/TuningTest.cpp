// The character template values of src/player/TUNING.md give the feel they
// promise: a 3.5-unit jump, a quick fall, 7 units/s on the ground.
#include <algorithm>

#include "PlayerScene.h"
#include "platform/core/Transform.h"
#include "player/PlayerMoovement.h"

namespace ct::test {
namespace {

class Tuning : public PlayerScene {
protected:
    /// Steps until the character stops rising; returns how high its feet got.
    float RiseFrom(const Character& c, float fromY, int* steps = nullptr) {
        int n = 0;
        float top = fromY;
        do {
            Steps(1);
            ++n;
            top = std::max(top, c.object->transform().position().y);
        } while (c.rb->velocity().y > 0 && n < 200);
        if (steps) *steps = n;
        return top - fromY;
    }
};

TEST_F(Tuning, GroundJumpRisesThreeAndAHalfUnitsInAboutFourTenths) {
    Floor();
    Character c = MakeCharacter({0, 0.02f});
    Steps(10);
    const float y0 = c.object->transform().position().y;

    c.pm->MakeJump();
    int steps = 0;
    const float height = RiseFrom(c, y0, &steps);

    EXPECT_NEAR(height, 3.5f, 0.15f);
    EXPECT_NEAR(steps * 0.02f, 0.39f, 0.04f);
}

TEST_F(Tuning, AirJumpAtTheTopAddsTheSameHeightAgain) {
    Floor();
    Character c = MakeCharacter({0, 0.02f});
    Steps(10);
    const float y0 = c.object->transform().position().y;
    c.pm->MakeJump();
    const float first = RiseFrom(c, y0);

    c.pm->MakeJump();
    const float second = RiseFrom(c, y0 + first);

    EXPECT_EQ(c.pm->jumpAmount, 0);
    // One jumpForce serves both jumps, so the air jump is as strong as the first.
    EXPECT_NEAR(second, first, 0.1f);
}

TEST_F(Tuning, RunsSevenUnitsASecond) {
    Floor();
    Character c = MakeCharacter({0, 0.02f});
    Steps(5);
    const float x0 = c.object->transform().position().x;
    c.pm->horizontalMoove = c.pm->runSpeed;
    Steps(50);
    EXPECT_NEAR(c.object->transform().position().x - x0, 7, 0.2f);
}

} // namespace
} // namespace ct::test
