/*
 * Hands the spawned character's transform to the follow camera once, on start, so a character
 * spawned later is not picked up here.
 */
#include "presentation/CameraPatrol.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/FollowCamera.h"

namespace ct {

void CameraPatrol::OnStart() {
    GameManager* gm = GameManager::GM;
    if (!gm || !gm->activePlayer) {
        Log::Warning("CameraPatrol: no spawned character to follow");
        return;
    }
    playerTransform = &gm->activePlayer->transform();
    // Without a vcam the transform is still recorded, but no camera is given a target.
    if (vcam) vcam->SetTarget(playerTransform.get());
}

void CameraPatrol::Reflect(TypeBuilder<CameraPatrol>& t) {
    t.Field("playerTransform", &CameraPatrol::playerTransform).Field("vcam", &CameraPatrol::vcam);
}

} // namespace ct
