#pragma once
// MobileInput: the in-level touch-control panel. Its buttons call the
// operations below on press and release (scene wiring: move buttons call
// MooveRight / MooveLeft on press and StopCharacter on release, the jump
// button MakeJump on press and StopJump on release, the booster toggle
// OpenBoosters on click); on the desktop a KeyBinding beside each Button
// presses it from the keyboard or a gamepad.
//
// Lifecycle: the level manager shows the panel at the end of its creation, so
// OnCreate runs after the character exists; it moves the four movable buttons
// to the saved "changeController" layout ("X,Y;X,Y;X,Y;X,Y", canvas units),
// or leaves them where the scene put them when the key is absent. OnStart
// takes the character's PlayerMoovement from the level manager.
//
// A saved entry that is not two integers is logged and skipped (that button
// stays where the scene put it); one that would put its button partly off the
// canvas moves the button back inside it, with a warning. The saved text is
// never rewritten here.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerMoovement.h"

namespace ct {

template <class T> class TypeBuilder;
class ChangeRectTransform;
class Sprite;

class MobileInput : public Behaviour {
public:
    Ref<GameObject> pauseButton;
    Ref<PlayerMoovement> pm;
    /// The four movable buttons in layout order: entry i of the saved layout is button i.
    std::vector<Ref<RectTransform>> buttons = std::vector<Ref<RectTransform>>(4);
    /// The booster toggle's image while the booster panel is closed / open.
    std::shared_ptr<Sprite> up;
    std::shared_ptr<Sprite> down;
    Ref<Image> buttonImage;
    /// Slides the booster panel.
    Ref<ChangeRectTransform> crt;
    /// Anchored positions of the booster panel, open and closed.
    Vector2 targetUp;
    Vector2 targetDown;
    bool openBooster = false;

    /// Faces right (turning first when facing left), then runs right at runSpeed.
    void MooveRight();
    void MooveLeft();
    void StopCharacter();
    /// Remembers the press time (a press in the air jumps on landing within
    /// the buffer) and jumps when a jump is left.
    void MakeJump();
    void StopJump();
    /// Slides the booster panel open or shut and swaps the toggle's image.
    void OpenBoosters();

    void OnCreate() override;
    void OnStart() override;

    static void Reflect(TypeBuilder<MobileInput>& t);

private:
    void ApplyLayout(const std::string& saved);
    /// Moves a button placed off its canvas back inside it, with a warning.
    void KeepOnCanvas(size_t index, RectTransform& button);
};

} // namespace ct
