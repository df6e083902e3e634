#pragma once
// The power-ups' test level: tests/fixtures/pickups/scenes/BonusLevel.json, a
// PickupLevel with one bonus fruit of each kind, a bonus box and the level
// manager's bonus manager, whose labels and indicators sit on a bare canvas.
#include <cmath>
#include <string>

#include "PickupLevel.h"
#include "platform/audio/AudioDevice.h"
#include "level/GameManager.h"
#include "level/PlayerHealth.h"
#include "pickups/BonusManager.h"
#include "platform/core/Scene.h"
#include "platform/store/SavedData.h"
#include "platform/ui/Text.h"
#include "player/PlayerMoovement.h"

namespace ct::test {

class BonusLevel : public PickupLevel {
protected:
    static constexpr Vector3 kTimeApple{10, 0, 0};
    static constexpr Vector3 kLifeStrawberry{20, 0, 0};
    static constexpr Vector3 kShieldCherry{30, 0, 0};
    static constexpr Vector3 kSpeedBoots{40, 0, 0};
    static constexpr Vector3 kScoreDoubler{50, 0, 0};
    /// The bonus box's middle; it stands on y = 0.
    static constexpr Vector3 kBox{70, 0.5625f, 0};

    void SetUp() override {
        PickupLevel::SetUp();
        sceneName = "BonusLevel";
    }

    /// Loads the level with `boosters` saved (nullptr: the key absent).
    void LoadWithStock(const char* boosters) {
        Store& store = SavedData::Of(*engine);
        if (boosters) store.WriteText("boosters", boosters);
        else store.Delete("boosters");
        Load();
    }

    /// Runs `seconds` of game time in physics-step frames (0.02 s each).
    void Run(float seconds) { Steps(int(std::ceil(seconds / 0.02f - 1e-3f))); }

    BonusManager& bm() const { return *gm().BM; }
    PlayerHealth& health() const { return *hero().GetComponent<PlayerHealth>(); }
    PlayerMoovement& movement() const { return *hero().GetComponent<PlayerMoovement>(); }
    std::string Stored() const { return SavedData::Of(*engine).ReadText("boosters"); }
    /// The text of the label object at `path`.
    std::string Label(const std::string& path) const { return Find(path)->GetComponent<Text>()->text; }
    bool Shown(const std::string& path) const {
        GameObject* o = engine->activeScene()->Find(path);
        return o && o->activeSelf();
    }
};

} // namespace ct::test
