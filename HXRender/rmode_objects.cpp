// rmode_objects.cpp -- the render-object list, reference counts, device loss and restore.
#include "HXRender/rmode_objects.h"

#include "HXRender/RenderLoadQueue.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_gamma.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"

namespace {
// Keeps all render objects on one doubly linked list and walks it to drop, rebuild or destroy
// them. Constructors and destructors maintain the links and the count, while the walks call the
// virtual methods of each object.
RenderObject_c* g_pFirstObject = nullptr;
int g_iObjectCount = 0;
}  // namespace

RenderObject_c::RenderObject_c() {
  // An object created during a walk lands in front of it and is not visited by that walk.
  m_pNext = g_pFirstObject;
  if (g_pFirstObject) g_pFirstObject->m_pPrev = this;
  g_pFirstObject = this;
  ++g_iObjectCount;
}

RenderObject_c::~RenderObject_c() {
  if (m_pPrev)
    m_pPrev->m_pNext = m_pNext;
  else if (g_pFirstObject == this)
    g_pFirstObject = m_pNext;
  if (m_pNext) m_pNext->m_pPrev = m_pPrev;
  m_pNext = m_pPrev = nullptr;
  --g_iObjectCount;
}

int32_t RenderObject_c::Release() {
  if (--m_iRefCount > 0) return m_iRefCount;
  // The object may be gone after this call, so no member is read any more.
  Destroy();
  return 0;
}

int32_t RenderObjectRelease(RenderObject_c* object) { return object ? object->Release() : 0; }

RenderObject_c* RenderGetFirstObject() { return g_pFirstObject; }
int RenderGetObjectCount() { return g_iObjectCount; }

void RenderReleaseDeviceResources() {
  if (!g_pD3DDevice) return;
  RenderLoadQueueStop();
  // The next link is read after the call, so DeviceLost must not destroy its object.
  for (RenderObject_c* object = g_pFirstObject; object; object = object->GetNext()) object->DeviceLost();
  RenderFreeQueryRing();
}

void RenderRestoreDeviceResources() {
  RenderSetGammaRamp(true, g_EngineSettings.m_fRGamma, g_EngineSettings.m_fRGammar,
                     g_EngineSettings.m_fRGammag, g_EngineSettings.m_fRGammab);
  int restored = 0;
  // Two passes over the same list put negative priorities first without sorting it.
  for (RenderObject_c* object = g_pFirstObject; object; object = object->GetNext()) {
    if (object->GetRestorePriority() >= 0) continue;
    object->DeviceFound();
    RenderDrawProgress(++restored);
  }
  for (RenderObject_c* object = g_pFirstObject; object; object = object->GetNext()) {
    if (object->GetRestorePriority() < 0) continue;
    object->DeviceFound();
    RenderDrawProgress(++restored);
  }
  // Runs after both passes, when the objects have had their chance to rebuild.
  if (RenderStateCache_c* cache = RenderGetStateCache()) cache->Apply();
  RenderForgetBufferBindings();
  RenderForgetTextureBindings();
  RenderForgetShaderBindings();
}

void RenderFreeAllObjects() {
  // An Unload may drop the last reference of another object; the extra reference keeps every
  // object alive, and the list intact, until the walk is over.
  for (RenderObject_c* object = g_pFirstObject; object; object = object->GetNext()) object->AddRef();
  for (RenderObject_c* object = g_pFirstObject; object; object = object->GetNext()) object->Unload();
  while (g_pFirstObject) {
    // Takes the head afresh each time, since a destructor may remove other objects too. The loop
    // ends only because Destroy unlinks the object.
    RenderObject_c* object = g_pFirstObject;
    while (object->m_iRefCount > 0) --object->m_iRefCount;
    object->Destroy();
  }
}
