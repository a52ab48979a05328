// CameraTracks.cpp -- ".ct" writers and the stored-camera fixtures.
#include "tools/CameraTracks.h"

#include <cmath>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "scene/CamCtlLookAtPlayer.h"
#include "scene/CamCtlTools.h"
#include "scene/Camera.h"
#include "scene/CameraLimits.h"

bool WriteCameraTrack(const std::string& path, uint32_t version, uint32_t frameRate,
                      const std::vector<CameraTrackKey_t>& keys) {
  Writeable_c out(path.c_str(), version);
  if (!out.Open()) return false;
  uint32_t count = static_cast<uint32_t>(keys.size());
  out.TransferValue(frameRate);
  out.TransferValue(count);
  const uint32_t keySize = version == kCameraTrackVersion11 ? 32 : 28;
  for (CameraTrackKey_t key : keys) out.Transfer(&key, keySize);
  return out.Close();
}

CameraTrackKey_t CameraTrackKeyAt(float x, float y, float z, float yaw, float pitch, float fov) {
  D3DXQUATERNION q;
  D3DXQuaternionRotationYawPitchRoll(&q, yaw, pitch, 0.0f);
  return CameraTrackKey_t{{q.x, q.y, q.z, q.w}, {x, y, z}, fov};
}

std::vector<CameraTrackKey_t> CameraTrackCircle(float cx, float cz, float radius, float height,
                                                float seconds) {
  std::vector<CameraTrackKey_t> keys;
  const int count = static_cast<int>(seconds * 25.0f);
  for (int i = 0; i < count; ++i) {
    const float a = 6.2831855f * static_cast<float>(i) / static_cast<float>(count);
    const float x = cx + radius * std::sin(a), z = cz - radius * std::cos(a);
    // Looking back at the centre: the yaw of (centre - eye).
    keys.push_back(CameraTrackKeyAt(x, height, z, std::atan2(cx - x, cz - z), 0.35f, 1.0f));
  }
  return keys;
}

float CameraFixtureGround(float, float) { return 2.0f; }

void CameraFixtureRegister() { CameraLimitsRegisterGround(CameraFixtureGround); }

namespace {
Camera_c* Fixture(const char* name, CamCtl_c* controller) {
  auto* camera = new Camera_c(name);
  camera->SetPosition(D3DXVECTOR4(3, 4, -8, 1), 0.0);
  camera->SetDirection(D3DXVECTOR4(0, -0.3f, 1, 1), 0.5);
  camera->SetFov(1.0f, 0.25);
  camera->SetClipPlanes(0.5f, 90.0f);
  camera->SetController(controller);
  return camera;
}
}  // namespace

bool WriteCameraFixtures(const std::string& path) {
  std::vector<Camera_c*> cameras;
  auto* player = new CamCtl_LookAtPlayer_c();
  player->SetDistanceLimits(3.0f, 20.0f);
  player->SetTargetPointImmediate(D3DXVECTOR4(1, 2, 3, 1));
  cameras.push_back(Fixture("player", player));
  cameras.push_back(Fixture("free", new CamCtl_FreeCamera_c()));
  cameras.push_back(Fixture("utility", new CamCtl_Utility_c()));
  auto* turntable = new CamCtl_Auto_Presentation_c();
  turntable->m_fDistance = 6.0f;
  turntable->m_fYawSpeed = 0.5f;
  cameras.push_back(Fixture("turntable", turntable));
  cameras.push_back(Fixture("lookat", new CamCtl_LookAt_c(D3DXVECTOR4(0, 0, 0, 1), 5.0f)));
  auto* behind = new CamCtl_LookAtObject_c();
  behind->m_fDistMin = 2.0f;
  behind->m_fDistMax = 12.0f;
  cameras.push_back(Fixture("behind", behind));
  cameras.push_back(Fixture("maya", new CamCtl_Maya_c()));
  cameras.push_back(Fixture("max", new CamCtl_Max_c()));
  auto* sphere = new CameraLimits_Sphere_c();
  sphere->m_fMinRadius = 5.0f;
  sphere->m_fMaxRadius = 10.0f;
  cameras[0]->AddLimits(sphere);
  auto* game = new CameraLimits_Game_c();
  game->m_fPitch = 0.5f;
  game->m_fMinHeight = 4.0f;
  game->m_fMaxHeight = 20.0f;
  game->m_pfnGround = CameraFixtureGround;
  cameras[0]->AddLimits(game);
  cameras[1]->AddLimits(new CameraLimits_Sphere_c());

  bool written = false;
  {
    Writeable_c out(path.c_str(), kCameraStreamVersion);
    if (out.Open()) {
      SerializerTransferRegistry(out, true);
      uint32_t count = static_cast<uint32_t>(cameras.size());
      out.TransferValue(count);
      for (Camera_c*& camera : cameras) SerializerTransferObject(out, camera);
      written = out.Close();
    }
  }
  for (Camera_c* camera : cameras) delete camera;
  return written;
}
