// ControlsCamera.cpp -- the controls' camera work: the restore of the player camera and the
// camera information the server receives when the view changed.
#include <cmath>

#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/WorldView.h"
#include "gameui/ControlsInput.h"
#include "net/GameClient.h"
#include "net/GameNetClientStateMessages.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"

namespace {
// Does two separate jobs for the player camera: it puts the spectator view back at a fixed
// distance and angle around its present target, and it tells the server when the view changed. The
// sending half compares the current view with the cache of what was last sent, and forgetting
// empties that cache.
constexpr float kRestoreDistance = 20.0f;
constexpr double kRestoreStep = 0.01;

struct CameraCache_t {
  D3DXVECTOR4 m_vPosition = {0, 0, 0, 0};
  D3DXVECTOR4 m_vDirection = {0, 0, 0, 0};
  float m_fHeightTerm = 0.0f;
  // Kept apart from the values, so a first view that happens to equal the zeroed cache is still
  // sent.
  bool m_bSent = false;
} g_CameraCache;

// w is left out of the comparison.
bool Same(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

void ControlsCameraRestore() {
  Camera_c* camera = CameraFind("playercamera");
  auto* controller = camera ? dynamic_cast<mqCamCtl_Spectator_c*>(camera->GetController()) : nullptr;
  // A missing camera or one under another kind of controller is left as it is.
  if (!controller) return;
  float target[4] = {};
  // The target is read before anything moves and handed back after Activate, so the view stays on
  // the same spot.
  controller->GetTargetPoint(target);
  const D3DXVECTOR4 focus(target[0], target[1], target[2], 1.0f);
  controller->SetBlendTarget(kRestoreDistance, 0.0);
  // Makes the direction one unit long (0.5 + 0.5 = 1), so the offset from the focus is exactly
  // kRestoreDistance.
  const float s = 1.0f / std::sqrt(2.0f);
  const D3DXVECTOR4 direction(0.0f, -s, -s, 0.0f);
  camera->SetDirection(direction, 0.0);
  camera->SetPosition(
      D3DXVECTOR4(focus.x + kRestoreDistance * direction.x, focus.y + kRestoreDistance * direction.y,
                  focus.z + kRestoreDistance * direction.z, 1.0f),
      0.0);
  controller->Activate();
  controller->SetTargetPoint(focus);
  controller->Update(kRestoreStep);
}

void ControlsCameraInfoForget() { g_CameraCache = CameraCache_t(); }

void ControlsCameraInfoUpdate() {
  if (!g_pGameClient || !CameraFind("playercamera")) return;
  const D3DXVECTOR4& position = WorldViewGetCameraPos();
  const D3DXVECTOR4& direction = WorldViewGetCameraDir();
  const float heightTerm = g_mWorldProjection.m[1][1];
  CameraCache_t& cache = g_CameraCache;
  // The comparison is exact, with no tolerance: the smallest movement sends again.
  if (cache.m_bSent && Same(position, cache.m_vPosition) && Same(direction, cache.m_vDirection) &&
      heightTerm == cache.m_fHeightTerm)
    return;
  cache = {position, direction, heightTerm, true};
  NetMsgCameraInfo_t message = {};
  message.m_uId = NET_MSG_CAMERA_INFO;
  message.m_iValueCount = kNetMsgCameraValues;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += g_mWorldView.m[r][k] * g_mWorldProjection.m[k][c];
      // Row r, column c goes to r * 4 + c, so row 2, column 3 is value 11; places beyond the
      // message's count are dropped.
      if (r * 4 + c < kNetMsgCameraValues) message.m_afValues[r * 4 + c] = sum;
    }
  message.m_fLast = heightTerm;
  g_pGameClient->SendMessage(&message);
}
