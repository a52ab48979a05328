// CamCtl.cpp -- the controller base: its per-frame call and its stored tail.
#include "scene/CamCtl.h"

#include "core/Clock.h"
#include "core/Serializer.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32Window.h"

CamCtl_c::CamCtl_c() : m_dCreated(TimeGetSeconds()) {}

void CamCtl_c::RunUpdate(double dt) {
  // Derived Update methods that use m_pCamera without a test rely on this check.
  if (!m_pCamera) return;
  if (GetActiveWindow() != g_hWnd && !g_hParentWnd) return;
  Update(dt);
}

void CamCtlSerializeBase(Serializeable_c& stream, CamCtl_c* controller) {
  // The order of these transfers is the stored layout, for reading and writing alike.
  stream.TransferLabel("CamCtl_c");
  stream.TransferValue(controller->m_fSpeed);
  stream.TransferValue(controller->m_dCreated);
}

void CamCtlTransferPointer(Serializeable_c& stream, CamCtl_c*& controller) {
  SerializerTransferObject(stream, controller);
}

void* CamCtlTransferBound(Serializeable_c& stream, void* pointer, const SerializerClass_t* tag) {
  const SerializerClass_t* objectClass = nullptr;
  void* read = SerializerTransferPointer(stream, pointer, objectClass);
  // When writing, the pointer goes back unchanged, so callers can assign the result in both
  // directions.
  if (!stream.IsReading()) return pointer;
  // A null read passes without a class check, so an unbound callback stays null without an error.
  if (read && objectClass != tag) {
    stream.SetError();
    return nullptr;
  }
  return read;
}
