// CamCtlStore.cpp -- the stored bodies of the camera controllers.
#include "core/Serializer.h"
#include "scene/CamCtlLookAtPlayer.h"
#include "scene/CamCtlStore.h"
#include "scene/CamCtlTools.h"

namespace {
// Moves camera controllers to and from a stream with one set of calls for both directions, so the
// order of the transfers is the stored layout and must not change while old data is to be read.
// Reading into a null pointer first makes the controller and sets the caller's pointer through the
// reference; a controller that exists is filled in place. The player controller leaves its layout
// to its own class.
template <typename T>
T* Made(Serializeable_c& stream, T*& controller) {
  if (stream.IsReading() && !controller) controller = new T();
  return controller;
}

// Takes the base class pointer so that the three fly controllers share one layout; the base part
// comes after the fields.
void FlyFields(Serializeable_c& stream, CamCtl_FreeCamera_c* c) {
  stream.TransferValue(c->m_vPos);
  stream.TransferValue(c->m_vForward);
  stream.TransferValue(c->m_fYaw);
  stream.TransferValue(c->m_fPitch);
  CamCtlSerializeBase(stream, c);
}
}  // namespace

void CamCtlFreeCameraSerialize(Serializeable_c& stream, CamCtl_FreeCamera_c*& c) {
  stream.TransferLabel("CamCtl_FreeCamera_c");
  FlyFields(stream, Made(stream, c));
}

void CamCtlUtilitySerialize(Serializeable_c& stream, CamCtl_Utility_c*& c) {
  stream.TransferLabel("CamCtl_Utility_c");
  // T is deduced from c, so a CamCtl_Utility_c is made here even though FlyFields sees it as its
  // base class.
  FlyFields(stream, Made(stream, c));
}

// None of the fields that CamCtl_Maya_c itself declares is transferred here, so one made by
// reading starts with their defaults, such as a distance of 1.
void CamCtlMayaSerialize(Serializeable_c& stream, CamCtl_Maya_c*& c) {
  stream.TransferLabel("CamCtl_Maya_c");
  FlyFields(stream, Made(stream, c));
}

void CamCtlAutoPresentationSerialize(Serializeable_c& stream, CamCtl_Auto_Presentation_c*& c) {
  stream.TransferLabel("CamCtl_Auto_Presentation_c");
  // The result isn't needed, since Made sets c itself. When writing, c must already point to a
  // controller, because Made leaves a null as it is.
  Made(stream, c);
  stream.TransferValue(c->m_fDistance);
  stream.TransferValue(c->m_fPitch);
  stream.TransferValue(c->m_fYaw);
  stream.TransferValue(c->m_fYawSpeed);
  stream.TransferValue(c->m_vCenter);
  CamCtlSerializeBase(stream, c);
}

void CamCtlLookAtSerialize(Serializeable_c& stream, CamCtl_LookAt_c*& c) {
  stream.TransferLabel("CamCtl_LookAt_c");
  Made(stream, c);
  stream.TransferValue(c->m_fDistance);
  stream.TransferValue(c->m_fPitch);
  stream.TransferValue(c->m_fYaw);
  stream.TransferValue(c->m_vCenter);
  CamCtlSerializeBase(stream, c);
}

void CamCtlLookAtObjectSerialize(Serializeable_c& stream, CamCtl_LookAtObject_c*& c) {
  stream.TransferLabel("CamCtl_LookAtObject_c");
  Made(stream, c);
  stream.TransferValue(c->m_vTarget);
  stream.TransferValue(c->m_fHeading);
  stream.TransferValue(c->m_fPitch);
  stream.TransferValue(c->m_fDistance);
  // Stored along with the yaw offset, so a view saved while swung aside still has its countdown to
  // the return.
  stream.TransferValue(c->m_dReturnTime);
  stream.TransferValue(c->m_fDistMin);
  stream.TransferValue(c->m_fDistMax);
  stream.TransferValue(c->m_YawOffset);
  // The function pointer passes through as void* and is cast back; the returned value replaces the
  // field.
  c->m_pfnGetPose = reinterpret_cast<CamCtlPoseQuery_t>(CamCtlTransferBound(
      stream, reinterpret_cast<void*>(c->m_pfnGetPose), &kSerializerClassOf<CamCtlPoseQueryTag_t>));
  c->m_pUser = CamCtlTransferBound(stream, c->m_pUser, &kSerializerClassOf<CamCtlUserDataTag_t>);
  CamCtlSerializeBase(stream, c);
}

void CamCtlMaxSerialize(Serializeable_c& stream, CamCtl_Max_c*& c) {
  stream.TransferLabel("CamCtl_Max_c");
  // The rotate and zoom speeds aren't transferred below, so a new controller keeps 1 and 4.
  Made(stream, c);
  stream.TransferValue(c->m_vPos);
  stream.TransferValue(c->m_fDistance);
  stream.TransferValue(c->m_fPanX);
  stream.TransferValue(c->m_fPanY);
  stream.TransferValue(c->m_afSpare);
  stream.TransferValue(c->m_fYaw);
  stream.TransferValue(c->m_fPitch);
  CamCtlSerializeBase(stream, c);
}

void CamCtlLookAtPlayerSerialize(Serializeable_c& stream, CamCtl_LookAtPlayer_c*& c) {
  // Made runs as the argument, so the object exists before the body is transferred.
  CamCtl_LookAtPlayer_c::SerializeBody(stream, Made(stream, c));
}
