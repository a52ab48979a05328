// CameraSerialize.cpp -- the stored forms of cameras and of their limits.
#include <cstring>

#include "core/Serializer.h"
#include "scene/CamCtl.h"
#include "scene/Camera.h"
#include "scene/CameraLimits.h"

namespace {
// Reads an owned object of a family: a reference to one the stream carried before would give
// the object two owners, so it is the stream's error.
template <typename T>
T* ReadOwned(Serializeable_c& stream) {
  T* object = nullptr;
  const bool made = SerializerReadObject(stream, object);
  // A null reference passes through as null without an error. A repeated object is not deleted
  // here, since whoever read it first owns it.
  if (object && !made) {
    stream.SetError();
    return nullptr;
  }
  return object;
}
}  // namespace

// One function serves both directions, so the order of the transfers is the stored format and must
// be the same in the writing and reading branches. Writing needs a non-null camera.
void Camera_c::Serialize(Serializeable_c& stream, Camera_c*& camera) {
  stream.TransferLabel("Camera_c");
  char name[32] = {};
  if (!stream.IsReading()) std::memcpy(name, camera->m_szName, sizeof(name));
  stream.TransferString(name, sizeof(name));
  // The name has to be read first because the constructor takes it. A camera passed in for reading
  // is filled in place and keeps the name it has.
  if (stream.IsReading() && !camera) camera = new Camera_c(name);
  stream.TransferValue(camera->m_Fov);
  stream.TransferValue(camera->m_Direction);
  stream.TransferValue(camera->m_Eye);
  stream.TransferValue(camera->m_Up);
  stream.TransferValue(camera->m_fFar);
  stream.TransferValue(camera->m_fNear);
  stream.TransferValue(camera->m_iLockCount);

  if (!stream.IsReading()) {
    CamCtlTransferPointer(stream, camera->m_pController);
    uint32_t count = 0;
    for (const CameraLimitsNode_t* node = camera->m_pLimits; node; node = node->m_pNext) ++count;
    // The count goes ahead of the limits because the reader needs it to know how many to take.
    stream.TransferValue(count);
    for (CameraLimitsNode_t* node = camera->m_pLimits; node; node = node->m_pNext)
      CameraLimitsTransferPointer(stream, node->m_pLimits);
    return;
  }

  // Reading goes through ReadOwned instead of the transfer used for writing, so that a shared
  // controller is refused. A null one leaves the camera's controller as it was.
  if (CamCtl_c* controller = ReadOwned<CamCtl_c>(stream)) camera->SetController(controller);
  uint32_t count = 0;
  stream.TransferValue(count);
  // Each limit takes at least its id and a label.
  if (!stream.CheckCount(count, 8)) return;
  // An error ends the loop but keeps the limits added so far. Nothing is returned, so a caller
  // learns of the failure from the stream.
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i)
    if (CameraLimits_c* limits = ReadOwned<CameraLimits_c>(stream)) camera->AddLimits(limits);
}

void CameraLimitsSphereSerialize(Serializeable_c& stream, CameraLimits_Sphere_c*& limits) {
  if (stream.IsReading() && !limits) limits = new CameraLimits_Sphere_c();
  stream.TransferLabel("CameraLimits_Sphere_c");
  // The radii are stored ahead of the centre, unlike the order of the members in the class;
  // swapping these lines would misread existing data.
  stream.TransferValue(limits->m_fMinRadius);
  stream.TransferValue(limits->m_fMaxRadius);
  stream.TransferValue(limits->m_vCentre);
}

void CameraLimitsGameSerialize(Serializeable_c& stream, CameraLimits_Game_c*& limits) {
  if (stream.IsReading() && !limits) limits = new CameraLimits_Game_c();
  stream.TransferLabel("CameraLimits_Game_c");
  // Apply never reads this value, but it has its place in the stored form, and leaving it out
  // would shift all that follows.
  stream.TransferValue(limits->m_uReserved);
  stream.TransferValue(limits->m_fPitch);
  stream.TransferValue(limits->m_fMinHeight);
  stream.TransferValue(limits->m_fMaxHeight);
  // The function travels as a reference to a registered object, so CameraLimitsRegisterGround must
  // have run before a limit that names it is read. If none results, Apply leaves out the height
  // band.
  CameraLimitsTransferGround(stream, limits->m_pfnGround);
}
