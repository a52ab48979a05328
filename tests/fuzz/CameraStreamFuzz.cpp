// CameraStreamFuzz.cpp -- fuzz target: stored cameras on any bytes, then the cameras run.
//
// The input is a camera stream as WriteCameraFixtures (tools/CameraTracks.h) writes it: after the
// header and the registry transfer (binding the fixtures' ground function), a count (up to 16) of
// owning camera pointers with their controllers and limits. The cameras read enter the registry,
// are switched to and blended, and every controller runs a few frames, so whatever a stream sets
// meets the view computation; then the registry deletes them. Every path must end in the
// stream's error or in one of the fatal errors the readers are meant to give, and leave nothing
// behind: the target's own factories make every camera, controller and limit in a slot of its
// lists, so what a read cut short by a fatal error made is destroyed as well.
#include <cstdint>
#include <deque>
#include <set>
#include <vector>

#include "core/Serializer.h"
#include "scene/CamCtl.h"
#include "scene/CamCtlLookAtPlayer.h"
#include "scene/CamCtlStore.h"
#include "scene/CamCtlTools.h"
#include "scene/Camera.h"
#include "scene/CameraLimits.h"
#include "scene/CameraRegistry.h"
#include "tests/fuzz/FuzzStoredWorld.h"
#include "tools/CameraTracks.h"

void CameraLimitsSphereSerialize(Serializeable_c& stream, CameraLimits_Sphere_c*& limits);
void CameraLimitsGameSerialize(Serializeable_c& stream, CameraLimits_Game_c*& limits);

namespace {

// Everything the read made; a deque never moves what it holds.
std::deque<Camera_c*> g_MadeCameras;
std::deque<CamCtl_c*> g_MadeControllers;
std::deque<CameraLimits_c*> g_MadeLimits;

// Controllers and limits are made by their factory before their body runs; a camera's body makes
// the camera, in its slot.
template <typename T, typename Base_t, std::deque<Base_t*>& Made, void (*Body)(Serializeable_c&, T*&)>
void Noted(Serializeable_c& stream, T*& object) {
  Made.push_back(object);
  Body(stream, object);
}

// Factories of the engine's class names, found before the engine's own.
void RegisterNotingFactories() {
  static SerializerInstance_c<Camera_c> s_Camera("Camera_c",
                                                 FuzzInSlot<Camera_c, g_MadeCameras, Camera_c::Serialize>);
  static SerializerInstance_c<CameraLimits_Sphere_c> s_Sphere(
      "CameraLimits_Sphere_c",
      Noted<CameraLimits_Sphere_c, CameraLimits_c, g_MadeLimits, CameraLimitsSphereSerialize>);
  static SerializerInstance_c<CameraLimits_Game_c> s_Game(
      "CameraLimits_Game_c",
      Noted<CameraLimits_Game_c, CameraLimits_c, g_MadeLimits, CameraLimitsGameSerialize>);
  static SerializerInstance_c<CamCtl_FreeCamera_c> s_Free(
      "CamCtl_FreeCamera_c",
      Noted<CamCtl_FreeCamera_c, CamCtl_c, g_MadeControllers, CamCtlFreeCameraSerialize>);
  static SerializerInstance_c<CamCtl_Utility_c> s_Utility(
      "CamCtl_Utility_c", Noted<CamCtl_Utility_c, CamCtl_c, g_MadeControllers, CamCtlUtilitySerialize>);
  static SerializerInstance_c<CamCtl_Maya_c> s_Maya(
      "CamCtl_Maya_c", Noted<CamCtl_Maya_c, CamCtl_c, g_MadeControllers, CamCtlMayaSerialize>);
  static SerializerInstance_c<CamCtl_Auto_Presentation_c> s_Presentation(
      "CamCtl_Auto_Presentation_c",
      Noted<CamCtl_Auto_Presentation_c, CamCtl_c, g_MadeControllers, CamCtlAutoPresentationSerialize>);
  static SerializerInstance_c<CamCtl_LookAt_c> s_LookAt(
      "CamCtl_LookAt_c", Noted<CamCtl_LookAt_c, CamCtl_c, g_MadeControllers, CamCtlLookAtSerialize>);
  static SerializerInstance_c<CamCtl_LookAtObject_c> s_LookAtObject(
      "CamCtl_LookAtObject_c",
      Noted<CamCtl_LookAtObject_c, CamCtl_c, g_MadeControllers, CamCtlLookAtObjectSerialize>);
  static SerializerInstance_c<CamCtl_Max_c> s_Max(
      "CamCtl_Max_c", Noted<CamCtl_Max_c, CamCtl_c, g_MadeControllers, CamCtlMaxSerialize>);
  static SerializerInstance_c<CamCtl_LookAtPlayer_c> s_Player(
      "CamCtl_LookAtPlayer_c",
      Noted<CamCtl_LookAtPlayer_c, CamCtl_c, g_MadeControllers, CamCtlLookAtPlayerSerialize>);
}

// What a read cut short made, each object once: a camera takes the controller and the limits it
// had been given with it, the others go alone.
void DestroyMade() {
  const std::vector<Camera_c*> cameras = FuzzTakeMade(g_MadeCameras);
  std::set<const void*> taken;
  for (Camera_c* camera : cameras) {
    taken.insert(camera->GetController());
    for (const CameraLimitsNode_t* node = camera->GetLimits(); node; node = node->m_pNext)
      taken.insert(node->m_pLimits);
  }
  for (Camera_c* camera : cameras) delete camera;
  for (CamCtl_c* controller : FuzzTakeMade(g_MadeControllers))
    if (!taken.count(controller)) delete controller;
  for (CameraLimits_c* limits : FuzzTakeMade(g_MadeLimits))
    if (!taken.count(limits)) delete limits;
}

bool Setup() {
  FuzzStreamJumpInstall();
  RegisterNotingFactories();
  CameraFixtureRegister();
  CameraClearAll();
  CameraFreezeReset();
  return true;
}

std::vector<Camera_c*> g_Read;

void ReadCameras(Readable_c& stream) {
  SerializerTransferRegistry(stream, true);
  uint32_t count = 0;
  if (!stream.TransferValue(count) || count > 16) return;
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    Camera_c* camera = nullptr;
    // A reference to a camera read before would own it twice: only cameras made here are kept.
    if (SerializerReadObject(stream, camera) && camera) g_Read.push_back(camera);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  g_Read.clear();
  volatile bool whole = false;
  if (FuzzStoredWorldRead("fuzz.bin", data, size, kCameraStreamVersion, [&whole](Readable_c& stream) {
        ReadCameras(stream);
        whole = !stream.HasError();
      })) {
    g_Read.clear();
    DestroyMade();
  } else {
    // A read that ended handed what it made on: to the cameras and to the list read.
    g_MadeCameras.clear();
    g_MadeControllers.clear();
    g_MadeLimits.clear();
  }
  // Names may repeat: the registry deletes a second camera of a name at once.
  std::vector<Camera_c*> kept;
  for (Camera_c* camera : g_Read)
    if (CameraAdd(camera)) kept.push_back(camera);
  if (whole) {
    for (Camera_c* camera : kept) {
      CameraSwitchTo(camera->GetName(), 0.25);
      for (int i = 0; i < 3; ++i) {
        CamerasUpdate(0.02);
        CameraComputeView();
      }
      if (camera->GetController()) camera->GetController()->Activate();
    }
  }
  g_Read.clear();
  CameraClearAll();
  return 0;
}
