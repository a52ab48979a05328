// CameraRegistry.cpp -- the camera list and table, the blend slots, switching and the freeze.
#include "scene/CameraRegistry.h"

#include <cstring>

#include "core/Clock.h"
#include "core/HashTable.h"
#include "core/Memory.h"
#include "scene/CamCtl.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry_local.h"

// Keeps the cameras in two structures over the same nodes: a linked list, walked to update and
// delete them, and a hash table that finds them by name. A switch only sets weights and rates in
// the slots; CamerasUpdate then moves the weights step by step, and CameraComputeView reads them.
// Adding and clearing must change list and table together, and the slots and the current camera
// hold plain pointers that must go when the cameras do. The frozen record stands apart: holding it
// stops neither the weights nor the cameras' updates.
CameraRegistry_t g_CameraRegistry;

namespace {
StringHash_T<4096, CameraListNode_t> g_CameraHash;

// Takes the node out of the list only; the table entry and the memory are the caller's business. A
// node without a predecessor is the head, so the list start moves instead.
void Unlink(CameraListNode_t* node) {
  CameraRegistry_t& r = g_CameraRegistry;
  if (node->m_pPrev)
    node->m_pPrev->m_pNext = node->m_pNext;
  else
    r.m_pList = node->m_pNext;
  if (node->m_pNext) node->m_pNext->m_pPrev = node->m_pPrev;
}
}  // namespace

// Ownership passes with the call whatever the result: after false for a non-null camera the object
// is already deleted and the caller must not touch it.
bool CameraAdd(Camera_c* camera) {
  if (!camera) return false;
  CameraRegistry_t& r = g_CameraRegistry;
  if (g_CameraHash.Get(camera->m_szName)) {
    delete camera;
    return false;
  }
  auto* node = static_cast<CameraListNode_t*>(MemAlloc(sizeof(CameraListNode_t)));
  node->m_pCamera = camera;
  node->m_pPrev = nullptr;
  node->m_pNext = r.m_pList;
  if (r.m_pList) r.m_pList->m_pPrev = node;
  r.m_pList = node;
  // The node is already in the list here, so a failed insert has to unlink it before the memory
  // goes, or the list would keep a dangling head.
  if (g_CameraHash.Insert(node, camera->m_szName) != HASH_INSERTED) {
    Unlink(node);
    MemFree(node);
    delete camera;
    return false;
  }
  return true;
}

Camera_c* CameraFind(const char* name) {
  if (!name) return nullptr;
  CameraListNode_t* node = g_CameraHash.Get(name);
  return node ? node->m_pCamera : nullptr;
}

Camera_c* CameraLock(const char* name) {
  Camera_c* camera = CameraFind(name);
  if (camera) ++camera->m_iLockCount;
  return camera;
}

Camera_c* CameraUnlock(Camera_c* camera) {
  if (camera) --camera->m_iLockCount;
  return camera;
}

bool CameraSwitchTo(const char* name, double time) {
  Camera_c* camera = CameraFind(name);
  if (!camera) return false;
  CameraRegistry_t& r = g_CameraRegistry;
  r.m_pCurrent = camera;
  CameraSlot_t* slots = r.m_aSlots;
  // A cut drops all running fades at once and gives the camera full weight with no rate, so the
  // next frame shows it alone.
  if (time == 0.0) {
    std::memset(slots, 0, sizeof(r.m_aSlots));
    slots[0] = CameraSlot_t{camera, 1.0f, 0.0f};
    return true;
  }
  const float rate = static_cast<float>(1.0 / time);
  CameraSlot_t* own = nullptr;
  for (CameraSlot_t& slot : r.m_aSlots) {
    if (!slot.m_pCamera) continue;
    // Every used slot starts to fade out, and one that already fades faster keeps its pace. A
    // switch over 0.5 s gives a rate of 2: a slot at 0 goes to -2, one at -4 stays at -4.
    slot.m_fRate = -rate < slot.m_fRate ? -rate : slot.m_fRate;
    if (slot.m_pCamera == camera) own = &slot;
  }
  if (own) {
    // The loop above also turned the target's own slot to fading out; this turns it back up. Its
    // weight is left alone, so returning to a camera in mid-fade goes on from where it was without
    // a jump.
    own->m_fRate = own->m_fRate > rate ? own->m_fRate : rate;
    return true;
  }
  // A free slot, else the lightest one (the first on ties) gives its place up.
  CameraSlot_t* take = nullptr;
  for (CameraSlot_t& slot : r.m_aSlots) {
    if (!slot.m_pCamera) {
      take = &slot;
      break;
    }
    if (!take || slot.m_fWeight < take->m_fWeight) take = &slot;
  }
  *take = CameraSlot_t{camera, 0.0f, rate};
  return true;
}

Camera_c* CameraGetCurrent() { return g_CameraRegistry.m_pCurrent; }

// No threshold applies here, unlike in CameraComputeView, so a slot of weight 0 can win when
// nothing is heavier. In a plain blend from one full slot the old camera stays dominant until
// about halfway, although the new one is already current.
Camera_c* CameraGetDominant() {
  const CameraSlot_t* best = nullptr;
  for (const CameraSlot_t& slot : g_CameraRegistry.m_aSlots)
    if (slot.m_pCamera && (!best || slot.m_fWeight > best->m_fWeight)) best = &slot;
  return best ? best->m_pCamera : nullptr;
}

void CameraGetDominantName(char* out) {
  out[0] = 0;
  if (Camera_c* camera = CameraGetDominant()) std::memcpy(out, camera->m_szName, sizeof(camera->m_szName));
}

const CameraSlot_t* CameraGetSlots() { return g_CameraRegistry.m_aSlots; }

bool CameraGetFocus(D3DXVECTOR4* out) {
  Camera_c* camera = CameraGetDominant();
  CamCtl_c* controller = camera ? camera->GetController() : nullptr;
  float point[3];
  if (!controller || !controller->GetTargetPoint(point)) return false;
  *out = D3DXVECTOR4(point[0], point[1], point[2], 1.0f);
  return true;
}

void CamerasUpdate(double dt) {
  CameraRegistry_t& r = g_CameraRegistry;
  if (dt == -1.0) {
    const double now = TimeGetSeconds();
    if (!r.m_bTimed) {
      // Pretending that the last call was a second ago gives the first step a positive length,
      // which the clamp below cuts to 1/30.
      r.m_dLastTime = now - 1.0;
      r.m_bTimed = true;
    }
    dt = now - r.m_dLastTime;
    r.m_dLastTime = now;
  }
  // Written as a negated test so that a NaN step becomes 0 as well as a negative one.
  if (!(dt > 0.0)) dt = 0.0;
  // After a long stall a fade goes on smoothly instead of jumping: at a rate of 2, one call moves
  // a weight by at most about 0.067.
  if (dt > 1.0 / 30.0) dt = 1.0 / 30.0;
  const float step = static_cast<float>(dt);
  for (CameraSlot_t& slot : r.m_aSlots) {
    if (!slot.m_pCamera) continue;
    const float change = slot.m_fRate * step;
    slot.m_fWeight = slot.m_fWeight + change;
    // Only a weight below 0 frees the slot. One exactly at 0 stays, so a blend just started
    // survives a step of length 0.
    if (slot.m_fWeight < 0.0f)
      slot = CameraSlot_t{nullptr, 0.0f, 0.0f};
    else if (slot.m_fWeight > 1.0f)
      slot.m_fWeight = 1.0f;
  }
  // Cameras without a slot are updated too. The next pointer is read after the update, so an
  // update must not clear the registry; a camera added during the walk goes in at the head and
  // waits for the next call.
  for (CameraListNode_t* node = r.m_pList; node; node = node->m_pNext) node->m_pCamera->Update(dt);
}

// The record is handed out with whatever it held before, so the holder has to fill it before the
// next CameraComputeView.
CameraView_t* CameraFreeze() {
  CameraRegistry_t& r = g_CameraRegistry;
  if (r.m_bFrozen) return nullptr;
  r.m_bFrozen = true;
  return &r.m_Frozen;
}

bool CameraUnfreeze(CameraView_t* record) {
  CameraRegistry_t& r = g_CameraRegistry;
  if (!r.m_bFrozen || record != &r.m_Frozen) return false;
  r.m_bFrozen = false;
  return true;
}

void CameraFreezeReset() {
  CameraRegistry_t& r = g_CameraRegistry;
  r.m_bFrozen = false;
  CameraViewReset(&r.m_Frozen);
}

void CameraClearAll() {
  CameraRegistry_t& r = g_CameraRegistry;
  std::memset(r.m_aSlots, 0, sizeof(r.m_aSlots));
  // The table refers to the same nodes, so it is emptied before the loop frees them. The frozen
  // record and its held state are not touched here.
  g_CameraHash.Clear();
  while (CameraListNode_t* node = r.m_pList) {
    r.m_pList = node->m_pNext;
    delete node->m_pCamera;
    MemFree(node);
  }
  CameraViewReset(&r.m_Frame);
  r.m_pCurrent = nullptr;
}
