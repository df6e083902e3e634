// The enemy gallery (assets/levels/EnemyGallery.level): every kind is in it,
// and over a long run nothing an enemy makes piles up; killed enemies and
// their shots leave the scene.
#include <map>

#include "EnemyLevel.h"
#include "enemies/BeeProjectile.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBee.h"
#include "enemies/EnemyBird.h"
#include "enemies/EnemyGhost.h"
#include "enemies/EnemyHP.h"
#include "enemies/EnemyPig.h"
#include "enemies/EnemyRino.h"
#include "enemies/EnemySnail.h"
#include "enemies/EnemyTrunk.h"
#include "enemies/EnemyTurtle.h"
#include "enemies/PlantEnemy.h"
#include "enemies/Projectile.h"
#include "level/PlayerHealth.h"
#include "platform/core/Scene.h"

namespace ct::test {
namespace {

class Gallery : public EnemyLevel {
protected:
    template <class T> int Live() const {
        int n = 0;
        for (T* t : scene().FindComponents<T>()) n += !t->gameObject().destroyed();
        return n;
    }
    int Shots() const { return Live<Projectile>() + Live<BeeProjectile>(); }
    /// Every object of the scene, hidden spent effects included.
    size_t Objects() const { return scene().objects().size(); }
};

TEST_F(Gallery, HoldsEveryKind) {
    Load("EnemyGallery");
    EXPECT_EQ(Live<EnemyPig>(), 2);
    EXPECT_EQ(Live<EnemyRino>(), 1);
    EXPECT_EQ(Live<EnemySnail>(), 1);
    EXPECT_EQ(Live<EnemyTurtle>(), 1);
    EXPECT_EQ(Live<EnemyTrunk>(), 1);
    EXPECT_EQ(Live<EnemyBee>(), 1);
    EXPECT_EQ(Live<EnemyBird>(), 1);
    EXPECT_EQ(Live<EnemyGhost>(), 1);
    EXPECT_EQ(Live<PlantEnemy>(), 1);
    for (EnemyHP* hp : scene().FindComponents<EnemyHP>()) {
        EXPECT_TRUE(hp->gameObject().CompareTag("Enemy") || hp->gameObject().CompareTag("turtle")) << hp->gameObject().name;
        EXPECT_NE(hp->GetComponent<Enemy>(), nullptr) << hp->gameObject().name;
    }
}

TEST_F(Gallery, ALongRunWithTheShootersBusyKeepsTheSceneFromGrowing) {
    Load("EnemyGallery");
    // Below the bee, in the plant's range: the shooters shoot all run long.
    player().GetComponent<PlayerHealth>()->shield = true;
    PutPlayer({100, 5, 0});  // between the plant's step and the bee's pool
    Seconds(20);
    const size_t settled = Objects();
    int mostShots = 0;
    for (int i = 0; i < 40; ++i) {
        Seconds(1);
        mostShots = std::max(mostShots, Shots());
    }
    ASSERT_EQ(scene().name(), "EnemyGallery") << "the shielded character lived through it";
    EXPECT_GT(mostShots, 0) << "the shooters did shoot";
    EXPECT_LE(mostShots, 6) << "shots burst as fast as they come";
    EXPECT_LE(Objects(), settled + 8) << "40 s later the scene holds about what it held";
}

TEST_F(Gallery, KilledEnemiesAndTheirShotsLeaveTheScene) {
    Load("EnemyGallery");
    player().GetComponent<PlayerHealth>()->shield = true;
    PutPlayer({100, 5, 0});  // between the plant's step and the bee's pool
    Seconds(4);
    for (EnemyHP* hp : scene().FindComponents<EnemyHP>()) hp->TakeDamage(100);
    Seconds(2.1f);
    EXPECT_EQ(Live<EnemyHP>(), 0) << "removed 2 s after the kill";
    EXPECT_EQ(Live<Enemy>(), 0) << "mini snails included";
    Seconds(6);
    EXPECT_EQ(Shots(), 0) << "every shot burst";
}

} // namespace
} // namespace ct::test
