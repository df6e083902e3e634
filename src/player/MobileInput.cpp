/*
 * Places the movable touch buttons from saved text and passes button presses on to the character.
 * On creation each saved entry is parsed, applied to the button of the same index and then checked
 * against the canvas, so one bad entry does not disturb the others. The movement operations only
 * write fields of PlayerMoovement or call its methods, and its physics step does the moving. They
 * do nothing while pm is empty, which is why OnStart must find the character before presses can
 * count.
 */
#include "player/MobileInput.h"

#include "level/GameManager.h"
#include "level/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/store/SavedData.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ChangeRectTransform.h"

#include <cmath>
#include <cstdint>

namespace ct {

void MobileInput::Reflect(TypeBuilder<MobileInput>& t) {
    t.Field("pauseButton", &MobileInput::pauseButton)
        .Field("pm", &MobileInput::pm)
        .Field("buttons", &MobileInput::buttons)
        .Field("up", &MobileInput::up)
        .Field("down", &MobileInput::down)
        .Field("buttonImage", &MobileInput::buttonImage)
        .Field("crt", &MobileInput::crt)
        .Field("targetUp", &MobileInput::targetUp)
        .Field("targetDown", &MobileInput::targetDown)
        .Field("openBooster", &MobileInput::openBooster)
        .Operation("MooveRight", &MobileInput::MooveRight)
        .Operation("MooveLeft", &MobileInput::MooveLeft)
        .Operation("StopCharacter", &MobileInput::StopCharacter)
        .Operation("MakeJump", &MobileInput::MakeJump)
        .Operation("StopJump", &MobileInput::StopJump)
        .Operation("OpenBoosters", &MobileInput::OpenBoosters);
}

void MobileInput::OnCreate() {
    Store& saved = SavedData::Of(engine());
    // No saved layout: the buttons stay where the scene puts them.
    if (!saved.Has(SaveKeys::kChangeController)) return;
    ApplyLayout(saved.ReadText(SaveKeys::kChangeController));
}

void MobileInput::ApplyLayout(const std::string& saved) {
    const std::vector<std::string> entries = SaveKeys::Split(saved, ';');
    for (size_t i = 0; i < entries.size(); ++i) {
        // Buttons already placed keep their new positions. With fewer entries than buttons, the
        // loop simply ends and the remaining buttons stay put.
        if (i >= buttons.size()) {
            Log::Warning("MobileInput: saved layout \"changeController\" has " + std::to_string(entries.size()) +
                         " entries for " + std::to_string(buttons.size()) + " buttons; the rest is ignored");
            return;
        }
        const std::vector<std::string> xy = SaveKeys::Split(entries[i], ',');
        int x = 0, y = 0;
        // The size test comes first because the parses index xy[0] and xy[1]. Both numbers must
        // parse before anything is applied, so a half-valid entry such as "120,abc" moves nothing.
        if (xy.size() != 2 || !SaveKeys::ParseInt(xy[0], x) || !SaveKeys::ParseInt(xy[1], y)) {
            Log::Warning("MobileInput: saved layout \"changeController\" entry " + std::to_string(i) + " \"" +
                         entries[i] + "\" is not X,Y; that button stays where the scene puts it");
            continue;
        }
        // An empty slot still uses up its entry, which keeps later entries matched to their
        // buttons.
        if (!buttons[i]) continue;
        buttons[i]->SetAnchoredPosition({float(x), float(y)});
        // Must follow SetAnchoredPosition, since the check measures the button where it now
        // stands.
        KeepOnCanvas(i, *buttons[i]);
    }
}

// A saved position off the canvas (a damaged save, a layout made on another
// screen) would leave a button nobody can reach: it is moved back inside.
void MobileInput::KeepOnCanvas(size_t index, RectTransform& button) {
    Canvas* canvas = button.rootCanvas();
    RectTransform* area = canvas ? canvas->GetComponent<RectTransform>() : nullptr;
    // Without a canvas rectangle there is nothing to measure against, so the saved position
    // stands.
    if (!area) return;
    auto shift = [](float lo, float hi, float min, float max) {
        // Returns the move that brings lo..hi inside min..max: for -30..10 in 0..100 it is 30, for
        // 80..130 it is -30. A button as large as the canvas or larger cannot fit, so it is
        // centred instead.
        if (hi - lo >= max - min) return (min + max) / 2 - (lo + hi) / 2;
        if (lo < min) return min - lo;
        if (hi > max) return max - hi;
        return 0.f;
    };
    // Read back after the saved position was applied, so the comparison at the end tells whether
    // this method moved the button.
    const Vector2 was = button.anchoredPosition;
    // From billions of units away one float step is hundreds of units: a
    // second pass lands it exactly.
    for (int pass = 0; pass < 3; ++pass) {
        // Both rectangles are in canvas units and are measured again in each pass, because the
        // previous pass moved the button.
        const Rect c = area->canvasRect(), r = button.canvasRect();
        float dx = shift(r.xMin(), r.xMax(), c.xMin(), c.xMax());
        float dy = shift(r.yMin(), r.yMax(), c.yMin(), c.yMax());
        if (dx == 0 && dy == 0) break;
        // Canvas units to the parent's units (the button's own scale left out).
        const LayoutFrame frame = button.Frame();
        // The frame's scale includes the button's own, so dividing that out leaves the parent's.
        // With a frame scale of 1 and an own scale of 0.5, sx is 2 and a canvas shift of 30
        // becomes 15 parent units. A zero own scale falls back to 1, and a zero sx leaves that
        // axis unmoved.
        Vector3 own = button.transform().localScale();
        float sx = own.x != 0 ? frame.scale.x / own.x : 1, sy = own.y != 0 ? frame.scale.y / own.y : 1;
        Vector2 p = button.anchoredPosition;
        // Rounded to whole units, like the saved entries. A remaining shift of less than half a
        // unit can round to no move, so the pass limit is what ends the loop then.
        button.SetAnchoredPosition({std::round(p.x + (sx != 0 ? dx / sx : 0)), std::round(p.y + (sy != 0 ? dy / sy : 0))});
    }
    const Vector2 now = button.anchoredPosition;
    if (now == was) return;
    // The old position needs 64 bits: a saved 2147483647 becomes 2147483648 as a float, one more
    // than a 32-bit int holds.
    Log::Warning("MobileInput: saved layout \"changeController\" puts button " + std::to_string(index) + " at " +
                 std::to_string(int64_t(was.x)) + "," + std::to_string(int64_t(was.y)) + ", off the canvas; it is shown at " +
                 std::to_string(int(now.x)) + "," + std::to_string(int(now.y)));
}

void MobileInput::OnStart() {
    if (GameManager* gm = GameManager::GM)
        if (GameObject* player = gm->activePlayer) pm = player->GetComponent<PlayerMoovement>();
    if (pauseButton) pauseButton->SetActive(true);
}

void MobileInput::MooveRight() {
    if (!pm) return;
    if (!pm->isRight) pm->FlipCharacter();
    pm->horizontalMoove = pm->runSpeed;
}

void MobileInput::MooveLeft() {
    if (!pm) return;
    if (pm->isRight) pm->FlipCharacter();
    pm->horizontalMoove = -pm->runSpeed;
}

void MobileInput::StopCharacter() {
    // Zeroes the command whichever direction was pressed last; the body itself stops sideways at
    // the next physics step.
    if (pm) pm->horizontalMoove = 0;
}

void MobileInput::MakeJump() {
    if (!pm) return;
    // Stamped even when no jump is left. MakeJump then returns at once, and JumpReset compares
    // this time on landing: a press at 10.0 with couldown 0.35 still jumps on a landing at 10.3.
    pm->startJump = engine().time().GameTime();
    pm->MakeJump();
}

void MobileInput::StopJump() {
    // Clears only the flag. The body's velocity is untouched, so letting go early does not shorten
    // the jump.
    if (pm) pm->isJump = false;
}

void MobileInput::OpenBoosters() {
    // openBooster records the commanded state and flips on every call, even when the image or the
    // slider is unset. It starts false, so the first call slides the panel to targetUp; the scene
    // should therefore start with the panel closed.
    if (openBooster) {
        if (buttonImage) buttonImage->sprite = up;
        if (crt) crt->StartRoutine(crt->RectMoove(targetDown));
        openBooster = false;
    } else {
        if (buttonImage) buttonImage->sprite = down;
        if (crt) crt->StartRoutine(crt->RectMoove(targetUp));
        openBooster = true;
    }
}

} // namespace ct
