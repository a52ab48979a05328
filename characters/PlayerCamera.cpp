// PlayerCamera.cpp -- the player camera: made on demand, pointed at a member, aligned, and its
// view test.
#include "characters/PlayerCamera.h"

#include <algorithm>
#include <cmath>

#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/LandGrid.h"
#include "characters/NPCWalker.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "core/ModuleQrnConfig.h"
#include "scene/Camera.h"
#include "scene/CameraObstructionQuery.h"
#include "scene/CameraRegistry.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kNearClip = 0.6f;
constexpr float kFarClip = 70.0f;
constexpr float kControllerRate = 16.0f;
constexpr float kPi = 3.1415927f;

// The spectator controller of the locked camera, or null.
mqCamCtl_Spectator_c* SpectatorOf(Camera_c* camera) {
  // The cast also gives null when the camera runs another kind of controller, so callers test one
  // pointer for both cases.
  return camera ? dynamic_cast<mqCamCtl_Spectator_c*>(camera->GetController()) : nullptr;
}
}  // namespace

// Locking by name serves here only as an existence test, so a camera already there is released at
// once and keeps its view and controller. Otherwise a new one is built, registered and switched
// to.
void EnsurePlayerCamera() {
  if (Camera_c* held = CameraLock(kPlayerCameraName)) {
    CameraUnlock(held);
    return;
  }
  auto* camera = new Camera_c(kPlayerCameraName);
  // The controller first: its target is the ground point at the world's centre, and the eye
  // stands back from it along the look direction at the viewing distance, so that the reset
  // below reads that distance and the look's yaw and pitch back from the camera.
  auto* spectator = new mqCamCtl_Spectator_c();
  const float distance = g_EngineSettings.m_fClCameraDistMax;
  const float half = 0.70710677f;
  // Unit length, since 0.7071 squared twice is 1: the look goes 45 degrees down, towards negative
  // z. With a distance of 10 the eye stands about 7.07 above the target and 7.07 from it along
  // positive z.
  const D3DXVECTOR4 direction(0.0f, -half, -half, 0.0f);
  float target[3];
  // Without a target point from the controller, the ground at the world's centre stands in.
  if (!spectator->GetTargetPoint(target)) {
    const D3DXVECTOR4 centre = LandGetCentreHeight();
    target[0] = centre.x, target[1] = centre.y, target[2] = centre.z;
  }
  camera->SetPosition(D3DXVECTOR4(target[0] - direction.x * distance, target[1] - direction.y * distance,
                                  target[2] - direction.z * distance, 1.0f),
                      0.0);
  camera->SetDirection(direction, 0.0);
  camera->SetFov(g_EngineSettings.m_fClCameraFov * kDegreesToRadians, 0.0);
  camera->SetClipPlanes(kNearClip, kFarClip);
  spectator->m_fSpeed = kControllerRate;
  spectator->SetBlendTarget(distance, 0.0);
  spectator->m_Yaw.m_fRate = 0.0f;
  spectator->m_fYawInput = 0.0f;
  camera->SetController(spectator);
  // Comes after the position, direction and controller are set, because activation reads them
  // back.
  spectator->Activate();
  // The switch finds the camera by its name, so it is tried only once the camera is registered.
  if (!CameraAdd(camera)) return;
  CameraSwitchTo(kPlayerCameraName, 0.0);
}

// A null character means the party's focused member; with neither, no camera is made. The id
// stored here is what PlayerCameraResetYaw later looks up, so focus first and reset the yaw
// afterwards.
void PlayerCameraFocus(NPC_c* character) {
  NPC_c* target = character ? character : PartyGetFocus();
  if (!target) return;
  EnsurePlayerCamera();
  Camera_c* camera = CameraLock(kPlayerCameraName);
  if (mqCamCtl_Spectator_c* spectator = SpectatorOf(camera)) {
    spectator->m_uFollowedId = target->m_uNetworkId;
    spectator->FocusOnActor(*target->GetPosition());
  }
  CameraUnlock(camera);
}

uint32_t PlayerCameraFollowedId() {
  Camera_c* camera = CameraLock(kPlayerCameraName);
  const mqCamCtl_Spectator_c* spectator = SpectatorOf(camera);
  // ~0u stands for no followed character. The id is copied while the camera is still locked.
  const uint32_t id = spectator ? spectator->m_uFollowedId : ~0u;
  CameraUnlock(camera);
  return id;
}

void PlayerCameraResetYaw() {
  Camera_c* camera = CameraLock(kPlayerCameraName);
  mqCamCtl_Spectator_c* spectator = SpectatorOf(camera);
  // The character is looked up anew by id, so one no longer in the table gives null and the yaw
  // stays.
  auto* followed = spectator
                       ? static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, spectator->m_uFollowedId))
                       : nullptr;
  if (followed) {
    D3DXVECTOR4 facing;
    followed->GetDirection(&facing);
    const float length = std::sqrt(facing.x * facing.x + facing.z * facing.z);
    // A facing straight up or down has no horizontal part to divide by, so the yaw is kept.
    if (std::isfinite(length) && length > 0.0f) {
      // Rounding can push the ratio just past 1, where asin would give NaN.
      float yaw = std::asin(std::clamp(facing.x / length, -1.0f, 1.0f));
      // asin covers only the half with z of 0 or more; the other half is mirrored. Facing x 1, z
      // -1 gives 0.785, then 3.142 - 0.785 = 2.356, or 135 degrees.
      if (facing.z < 0.0f) yaw = kPi - yaw;
      spectator->m_Yaw.m_fValue = yaw;
      // Value and target are set alike, with rate and time cleared, so no turn under way carries
      // the yaw off again.
      spectator->m_Yaw.m_fTarget = yaw;
      spectator->m_Yaw.m_fRate = 0.0f;
      spectator->m_Yaw.m_dTimeLeft = 0.0;
    }
  }
  CameraUnlock(camera);
}

void PlayerCameraAlign() {
  Camera_c* camera = CameraLock(kPlayerCameraName);
  if (mqCamCtl_Spectator_c* spectator = SpectatorOf(camera)) {
    // Zeroed first because the call's result is not tested.
    float focus[3] = {0.0f, 0.0f, 0.0f};
    spectator->GetTargetPoint(focus);
    const D3DXVECTOR4& eye = camera->GetPosition();
    const D3DXVECTOR4 from(eye.x, eye.y, focus[2], 1.0f);
    D3DXVECTOR4 centre = LandGetCentreHeight();
    // The controller may change the centre in place, so the differences are taken afterwards; on
    // false the yaw stays.
    if (spectator->AdjustTargetPoint(&centre)) {
      const float dx = centre.x - from.x, dy = centre.y - from.y, dz = centre.z - from.z;
      const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
      // From the centre itself there is no way to face: the yaw stays.
      if (std::isfinite(length) && length > 0.0f) {
        float yaw = std::asin(std::clamp(dx / length, -1.0f, 1.0f));
        if (dz < 0.0f) yaw = kPi - yaw;
        spectator->m_Yaw.m_fValue = yaw;
        spectator->m_Yaw.m_fTarget = yaw;
        spectator->m_Yaw.m_fRate = 0.0f;
        spectator->m_Yaw.m_dTimeLeft = 0.0;
      }
    }
  }
  CameraUnlock(camera);
}

bool CameraViewBlocked(void* object, Camera_c* camera, int32_t* direction) {
  // The untyped pointer must have been made from a SceneObject_c pointer, or this cast is
  // undefined. For null or anything but a walker the answer is false and direction is left
  // unwritten.
  if (!object || !dynamic_cast<NPC_Walker_c*>(static_cast<SceneObject_c*>(object))) return false;
  return CameraObstructionQuery(object, camera, direction);
}
