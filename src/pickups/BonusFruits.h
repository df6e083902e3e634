#pragma once
// bonusFruits: the kinds of bonus fruit (stored in scene data by name or as
// its number, 0 to 4).
namespace ct {

enum class bonusFruits {
    timeApple = 0,      // extra level time
    lifeStrawberry = 1, // one hit point
    shieldCherry = 2,   // timed shield
    speedBoots = 3,     // timed speed boost
    scoreDoubler = 4,   // timed score doubler
};

} // namespace ct
