#pragma once
// Ending: the scene after the last level (build index 24). It thanks the
// player in the saved language, shows the total score with at least five
// digits, plays its music when music is on, and returns to the menu by its
// button (BackToMenu) or by itself after `returnAfter` seconds (0: never).
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioSource;
class GameObject;
class MiniLocalization;
class Text;

class Ending : public Behaviour {
public:
    Ref<Text> totalScoreText;
    Ref<MiniLocalization> ML;
    Ref<AudioSource> musicSource;
    /// Shown while the menu loads.
    Ref<GameObject> transitionON;
    float returnAfter = 0;
    std::string menuScene = "MainMenu";

    void OnCreate() override;
    void OnStart() override;
    void BackToMenu();
    void LoadMenu();

    static void Reflect(TypeBuilder<Ending>& t);

private:
    bool leaving_ = false;
};

} // namespace ct
