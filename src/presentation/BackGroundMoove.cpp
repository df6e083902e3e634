/*
 * Keeps a background tile near the camera by moving, copying and removing it. OnStart caches the
 * camera and tile transforms and measures the sprite; OnPhysicsStep does nothing until both
 * transforms are set. Each step then handles sideways, upward and removal tests in that order, and
 * drifts the tile last. The order matters because a sideways jump changes the x at which the upper
 * copy is laid.
 */
#include "presentation/BackGroundMoove.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "player/DecimalText.h"

namespace ct {

void BackGroundMoove::OnStart() {
    Camera* main = Camera::Main(scene());
    camer = main ? &main->transform() : nullptr;
    if (const SpriteRenderer* sprite = GetComponent<SpriteRenderer>()) {
        const Vector2 size = sprite->Bounds().size();
        lengthX = size.x;
        lengthY = size.y;
    }
    Log::Info(DecimalText(lengthX));
    bgTransform = &transform();
    if (!camer) Log::Warning("BackGroundMoove on \"" + gameObject().name + "\": no main camera to follow");
}

void BackGroundMoove::OnPhysicsStep() {
    if (!camer || !bgTransform) return;
    // The division by the whole number divider is a float one; 0 would divide by zero.
    const float parts = divider != 0 ? float(divider) : 1.f;
    // Both lambdas read the position anew at each use, so code after a jump sees the tile's new
    // place, not the one from the start of the step.
    auto C = [this] { return camer->position(); };
    auto B = [this] { return bgTransform->position(); };

    if (C().x < B().x) {
        // With lengthX 20 and divider 4, the camera must be more than 5 units to the left before
        // the tile jumps to it.
        if (C().x < B().x - lengthX / parts) bgTransform->SetPosition({C().x, B().y, 0});
    } else if (C().x > B().x + lengthX / parts) {
        bgTransform->SetPosition({C().x, B().y, 0});
    }

    if (C().y > B().y && C().y > B().y + lengthY / parts && !mooveY) {
        // With lengthY 10 and parEff -2 the copy sits 9.95 units higher, a 0.05 overlap for tiles
        // of equal height.
        if (bg) scene().Spawn(bg, {B().x, B().y + lengthY - 0.025f * std::fabs(parEff), 0});
        mooveY = true;
    }

    // With lengthY 10 and deltaSpawner 5, the tile goes once the camera is more than 15 units
    // above it.
    if (C().y - lengthY > B().y + deltaSpawner) scene().Destroy(&gameObject());

    bgTransform->Translate({0, parEff * engine().time().DeltaTime(), 0}, Space::Self);
}

void BackGroundMoove::Reflect(TypeBuilder<BackGroundMoove>& t) {
    t.Field("deltaSpawner", &BackGroundMoove::deltaSpawner)
        .Field("lengthX", &BackGroundMoove::lengthX)
        .Field("lengthY", &BackGroundMoove::lengthY)
        .Field("divider", &BackGroundMoove::divider)
        .Field("camer", &BackGroundMoove::camer)
        .Field("parEff", &BackGroundMoove::parEff)
        .Field("bg", &BackGroundMoove::bg)
        .Field("bgTransform", &BackGroundMoove::bgTransform)
        .Field("mooveY", &BackGroundMoove::mooveY);
}

} // namespace ct
