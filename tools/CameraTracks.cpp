// CameraTracks.cpp -- ".ct" writers and the stored-camera fixtures.
#include "tools/CameraTracks.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "scene/CamCtlLookAtPlayer.h"
#include "scene/CamCtlTools.h"
#include "scene/Camera.h"
#include "scene/CameraLimits.h"

// Writes camera track files from key lists, and camera streams for stored cameras. Tracks can be
// generated as a circle; a track file can also be read back and some of its keys turned into
// cameras with differing controllers. Both camera paths end in WriteCameras, which takes over the
// cameras and deletes them whether or not the write succeeds.
bool WriteCameraTrack(const std::string& path, uint32_t version, uint32_t frameRate,
                      const std::vector<CameraTrackKey_t>& keys) {
  Writeable_c out(path.c_str(), version);
  if (!out.Open()) return false;
  uint32_t count = static_cast<uint32_t>(keys.size());
  out.TransferValue(frameRate);
  out.TransferValue(count);
  // A key is four rotation floats, three position floats and the field of view, 32 bytes in all.
  // The 28-byte form leaves out the last float.
  const uint32_t keySize = version == kCameraTrackVersion11 ? 32 : 28;
  for (CameraTrackKey_t key : keys) out.Transfer(&key, keySize);
  return out.Close();
}

// Yaw turns about y and pitch about x, in radians; there is no roll.
CameraTrackKey_t CameraTrackKeyAt(float x, float y, float z, float yaw, float pitch, float fov) {
  D3DXQUATERNION q;
  D3DXQuaternionRotationYawPitchRoll(&q, yaw, pitch, 0.0f);
  return CameraTrackKey_t{{q.x, q.y, q.z, q.w}, {x, y, z}, fov};
}

// Makes 25 keys per second, rounded down, so 2 seconds give 50. The last key is one step short of
// the full turn, so a looped track doesn't repeat its first position. A duration below 0.04 gives
// an empty list.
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

// Flat ground at height 2 whatever the position, so results that depend on it can be repeated.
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

namespace {
bool WriteCameras(const std::string& path, const std::vector<Camera_c*>& cameras) {
  bool written = false;
  {
    // The inner block closes the stream's lifetime before the cameras it was given are deleted.
    Writeable_c out(path.c_str(), kCameraStreamVersion);
    if (out.Open()) {
      SerializerTransferRegistry(out, true);
      // The count goes before the objects, so a reader knows how many cameras follow.
      uint32_t count = static_cast<uint32_t>(cameras.size());
      out.TransferValue(count);
      for (Camera_c* camera : cameras) SerializerTransferObject(out, camera);
      written = out.Close();
    }
  }
  for (Camera_c* camera : cameras) delete camera;
  return written;
}
}  // namespace

// A track file that can't be opened gives no bytes, and a null result from the parser ends the
// function before any camera is made.
bool WriteCameraTrackSeed(const std::string& path, const std::string& trackFile) {
  std::ifstream in(trackFile, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CameraTrackRecord_t* track = CameraTrackParse(trackFile.c_str(), bytes.data(), bytes.size());
  if (!track) return false;
  std::vector<Camera_c*> cameras;
  const int32_t keys = track->m_iKeyCount;
  const int32_t picks = keys < 8 ? keys : 8;
  for (int32_t i = 0; i < picks; ++i) {
    // Spreads up to eight picks evenly from the first key to the last: 100 keys give 0, 14, 28,
    // 42, 56, 70, 84 and 99. A single key takes index 0, which avoids dividing by zero.
    const CameraTrackKey_t& key = track->m_pKeys[picks > 1 ? i * (keys - 1) / (picks - 1) : 0];
    const float* q = key.m_afRotation;
    // The key's rotation applied to the view axis (0, 0, 1).
    const D3DXVECTOR4 ahead(2.0f * (q[0] * q[2] + q[3] * q[1]), 2.0f * (q[1] * q[2] - q[3] * q[0]),
                            1.0f - 2.0f * (q[0] * q[0] + q[1] * q[1]), 1.0f);
    const D3DXVECTOR4 eye(key.m_afPosition[0], key.m_afPosition[1], key.m_afPosition[2], 1.0f);
    CamCtl_c* controller = nullptr;
    // The three controller kinds take turns, so a track with at least three keys covers each;
    // eight picks give three free, three look-at and two turntable cameras.
    if (i % 3 == 0) {
      controller = new CamCtl_FreeCamera_c();
    } else if (i % 3 == 1) {
      // The target lies 10 units along the view direction, the same distance the controller is
      // given.
      const D3DXVECTOR4 at(eye.x + 10.0f * ahead.x, eye.y + 10.0f * ahead.y, eye.z + 10.0f * ahead.z, 1.0f);
      controller = new CamCtl_LookAt_c(at, 10.0f);
    } else {
      auto* turntable = new CamCtl_Auto_Presentation_c();
      turntable->m_fDistance = 10.0f;
      turntable->m_fYawSpeed = 0.25f;
      controller = turntable;
    }
    auto* camera = new Camera_c(i % 3 == 0 ? "free" : i % 3 == 1 ? "lookat" : "turntable");
    camera->SetPosition(eye, 0.0);
    camera->SetDirection(ahead, 0.5);
    // A field of view that isn't positive is replaced by 1.0.
    camera->SetFov(key.m_fFov > 0.0f ? key.m_fFov : 1.0f, 0.25);
    camera->SetClipPlanes(0.5f, 900.0f);
    camera->SetController(controller);
    cameras.push_back(camera);
  }
  // Freed after the loop, because the key references point into the record.
  CameraTrackRecordFree(track);
  // A track without keys returns false and writes no file.
  return !cameras.empty() && WriteCameras(path, cameras);
}

// Covers eight controller kinds. The limits further down pick cameras by index, so the player
// camera has to stay first and the free camera second.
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
  // Set directly on the limits, so this function doesn't depend on CameraFixtureRegister having
  // run.
  game->m_pfnGround = CameraFixtureGround;
  cameras[0]->AddLimits(game);
  // This sphere keeps the radii its constructor gives it, unlike the one on the player camera.
  cameras[1]->AddLimits(new CameraLimits_Sphere_c());
  return WriteCameras(path, cameras);
}
