// CameraStreamFuzz.cpp -- fuzz target: stored cameras on any bytes, then the cameras run.
//
// The input is a camera stream as WriteCameraFixtures (tools/CameraTracks.h) writes it: after the
// header and the registry transfer (binding the fixtures' ground function), a count (up to 16) of
// owning camera pointers with their controllers and limits. The cameras read enter the registry,
// are switched to and blended, and every controller runs a few frames, so whatever a stream sets
// meets the view computation; then the registry deletes them. Every path must end in the
// stream's error or in one of the fatal errors the readers are meant to give, and leave nothing
// behind.
#include <csetjmp>
#include <cstdint>
#include <vector>

#include "core/Serializer.h"
#include "scene/CamCtl.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"
#include "tools/CameraTracks.h"

namespace {

bool Setup() {
  FuzzStreamReadInstall();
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
  auto* file = new FuzzInputFile_c("fuzz.bin", data, size);
  auto* stream = new Readable_c(file, kCameraStreamVersion);
  g_Read.clear();
  volatile bool whole = false;
  FuzzStreamReadArm();
  if (setjmp(g_FuzzStreamReturn) == 0) {
    if (stream->Open()) ReadCameras(*stream);
    whole = !stream->HasError();
    g_bFuzzStreamArmed = false;
  } else {
    g_bFuzzStreamArmed = false;
    FuzzStreamReadKeepNoted();
    g_Read.clear();
  }
  delete stream;
  delete file;
  SerializerReset();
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
