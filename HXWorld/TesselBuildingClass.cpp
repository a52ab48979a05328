// TesselBuildingClass.cpp -- the class "building": each frame's roof states from the camera's
// focus, the fading roofs, and the tracked objects that keep buildings active.
#include "HXWorld/TesselBuildingInfo.h"
#include "HXWorld/TesselBuilding_local.h"
#include "HXWorld/WorldView.h"
#include "collision/GeomVector.h"
#include "collision/ViewFrustum.h"
#include "core/LinkList.h"
#include "scene/CameraRegistry.h"
#include "scene/ColWorld.h"
#include "scene/MeshParts.h"
#include "scene/SceneWorld.h"

// Gives each building a roof state every frame, chosen from the view, the focus point and the
// tracked objects. UpdateList first drops tracked objects nobody else holds, then sets the states,
// and keeps a building in m_Fading, with a reference of its own, while its roof fades. The tracked
// objects are kept both as linked nodes and as an array in the same order, so additions and
// removals have to change the two together. BuildingsRelease ends the fades first and then empties
// the list.
BuildingRoofParts_t g_BuildingRoofParts;
BuildingFrameLinks_t g_BuildingFrameLinks = {};

// What the buildings ask of the cameras and tell the lighting, in the one list of links; the game's start
// fills each.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_BuildingFrameLinks.m_pfnGetFocus),
    LINK_ENTRY(g_BuildingFrameLinks.m_pfnSetIndoor),
};
}  // namespace

namespace {

constexpr uint32_t kBuildingClassFlags = 0x158;
constexpr float kViewTestReach = 25.0f;
constexpr float kFocusHalfSide = 3.5f;
constexpr float kFocusDrop = 0.5f;
constexpr double kFinishFade = 10000.0;

TrackedObjectNode_t* g_pTrackedHead = nullptr;
TrackedObjectNode_t* g_pTrackedTail = nullptr;
// The listed objects in list order, for the callers that want them as an array.
GrowArray_T<SceneObject_c*, 16> g_TrackedArray;

TrackedObjectNode_t* FindTracked(const SceneObject_c* object) {
  for (TrackedObjectNode_t* node = g_pTrackedHead; node; node = node->m_pNext)
    if (node->m_pObject == object) return node;
  return nullptr;
}

float Distance(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return Length3(a - b); }

bool TrackedObjectInside(const BoundingBox_t& bounds) {
  for (TrackedObjectNode_t* node = g_pTrackedHead; node; node = node->m_pNext)
    if (node->m_pObject->m_pBox && !ColBoxesApart(*node->m_pObject->m_pBox, bounds)) return true;
  return false;
}

}  // namespace

TesselObjectClass_BuildingInfo_c::TesselObjectClass_BuildingInfo_c(int index,
                                                                   ObjectClassRegistrator_c* registry)
    : SceneObjectClass_c("building", index, registry) {
  m_uFlags = kBuildingClassFlags;
  g_BuildingRoofParts.m_uDefault = MeshPartMask("default");
  g_BuildingRoofParts.m_uOutdoor = MeshPartMask("outdoor");
  g_BuildingRoofParts.m_uIndoor = MeshPartMask("indoor");
  g_BuildingRoofParts.m_uRoof = MeshPartMask("roof");
}

TesselObjectClass_BuildingInfo_c::~TesselObjectClass_BuildingInfo_c() { ReleaseFading(); }

// With first null the building loop does not run, but running fades are still stepped and indoor
// is reported as false.
void TesselObjectClass_BuildingInfo_c::UpdateList(double timeStep, QLink_T<0>* first) {
  // Objects that only the list still holds have left the game.
  for (TrackedObjectNode_t* node = g_pTrackedHead; node;) {
    // Read first, because the removal frees the node.
    TrackedObjectNode_t* next = node->m_pNext;
    if (node->m_pObject->GetRefCount() == 1) TrackedObjectListRemove(node->m_pObject);
    node = next;
  }

  // The frame's camera record; before the cameras give one, the world view's matrices.
  const CameraView_t* camera = CameraComputeView();
  D3DXMATRIX viewProj;
  if (camera)
    D3DXMatrixMultiply(&viewProj, &camera->m_View, &camera->m_Projection);
  else
    D3DXMatrixMultiply(&viewProj, &g_mWorldView, &g_mWorldProjection);
  ViewFrustum_t volume;
  volume.Reset();
  volume.Build(viewProj);
  const D3DXVECTOR4 eye = camera ? CameraViewGetPosition(camera) : g_vWorldCameraPos;

  D3DXVECTOR4 focus;
  const bool hasFocus = g_BuildingFrameLinks.m_pfnGetFocus && g_BuildingFrameLinks.m_pfnGetFocus(&focus);
  // Filled only with a focus, so the test below checks hasFocus first. The box is flat: focus (10,
  // 2, 10) gives x and z from 6.5 to 13.5 and y 1.5.
  BoundingBox_t focusBox;
  if (hasFocus)
    focusBox = BoundingBox_t(
        D3DXVECTOR4(focus.x - kFocusHalfSide, focus.y - kFocusDrop, focus.z - kFocusHalfSide, 1),
        D3DXVECTOR4(focus.x + kFocusHalfSide, focus.y - kFocusDrop, focus.z + kFocusHalfSide, 1));

  int inside = 0;
  for (QLink_T<0>* link = first; link; link = link->m_pNext) {
    auto* building = dynamic_cast<TesselBuildingInfo_c*>(SceneObjectFromClassLink(link));
    if (!building) continue;
    const BoundingBox_t& bounds = building->GetCachedZoneBounds();
    const D3DXVECTOR4 centre((bounds.min.x + bounds.max.x) * 0.5f, (bounds.min.y + bounds.max.y) * 0.5f,
                             (bounds.min.z + bounds.max.z) * 0.5f, 1.0f);
    // Half the diagonal, the radius of a sphere around the box: with 15, a centre 38 from the eye
    // counts as 23 and passes the limit of 25.
    const float reach = Distance(bounds.max, bounds.min) * 0.5f;
    bool shown = Distance(eye, centre) - reach <= kViewTestReach && !BoxOutsideFrustum(volume, bounds);
    // A tracked object inside keeps a building active even when it is far off or out of view.
    if (!shown) shown = TrackedObjectInside(bounds);
    const int32_t state = !shown ? TesselBuildingInfo_c::ROOF_INACTIVE
                          : hasFocus && !ColBoxesApart(focusBox, bounds)
                              ? TesselBuildingInfo_c::ROOF_FOCUS_INSIDE
                              : TesselBuildingInfo_c::ROOF_FOCUS_OUTSIDE;
    const bool wasInside = building->GetRoofState() == TesselBuildingInfo_c::ROOF_FOCUS_INSIDE;
    building->SetRoofState(state, true);
    // Read back from the building rather than taken from state, so a fade starts on what the
    // building reports.
    const bool isInside = building->GetRoofState() == TesselBuildingInfo_c::ROOF_FOCUS_INSIDE;
    // A building whose fade runs already is stepped once a frame, not once per change.
    if (wasInside != isInside && m_Fading.Find(building) < 0) {
      // Keeps the building alive while it fades; the reference goes back when the fade ends or in
      // ReleaseFading.
      building->AddRef();
      m_Fading.Push(building);
    }
    if (state == TesselBuildingInfo_c::ROOF_FOCUS_INSIDE) ++inside;
  }

  // i stays after a removal, since another building may then fill the slot. Buildings added above
  // get their first step in this same frame.
  for (int i = 0; i < m_Fading.Count();) {
    TesselBuildingInfo_c* building = m_Fading[i];
    if (building->UpdateRoofFade(timeStep)) {
      ++i;
      continue;
    }
    m_Fading.RemoveAt(i);
    building->Release();
  }
  if (g_BuildingFrameLinks.m_pfnSetIndoor) g_BuildingFrameLinks.m_pfnSetIndoor(inside > 0);
}

// Takes one long step to end the fades now, then gives the references back. The emptied array
// makes a second call, as from the destructor after BuildingsRelease, do nothing.
void TesselObjectClass_BuildingInfo_c::ReleaseFading() {
  for (TesselBuildingInfo_c* building : m_Fading) {
    building->UpdateRoofFade(kFinishFade);
    building->Release();
  }
  m_Fading.Free();
}

void TrackedObjectListClear() {
  for (TrackedObjectNode_t* node = g_pTrackedHead; node;) {
    TrackedObjectNode_t* next = node->m_pNext;
    MemFree(node);
    node = next;
  }
  g_pTrackedHead = g_pTrackedTail = nullptr;
  g_TrackedArray.Free();
}

TrackedObjectNode_t* TrackedObjectListHead() { return g_pTrackedHead; }

void TrackedObjectListAdd(SceneObject_c* object) {
  // An object is listed once however often it is added, so a single removal takes it off.
  if (!object || FindTracked(object)) return;
  auto* node = static_cast<TrackedObjectNode_t*>(MemAlloc(sizeof(TrackedObjectNode_t)));
  object->AddRef();
  *node = {object, nullptr, g_pTrackedTail};
  if (g_pTrackedTail)
    g_pTrackedTail->m_pNext = node;
  else
    g_pTrackedHead = node;
  g_pTrackedTail = node;
  g_TrackedArray.Push(object);
}

// Does nothing for an unlisted object. The release comes last because it may destroy the object.
void TrackedObjectListRemove(SceneObject_c* object) {
  TrackedObjectNode_t* node = FindTracked(object);
  if (!node) return;
  (node->m_pPrev ? node->m_pPrev->m_pNext : g_pTrackedHead) = node->m_pNext;
  (node->m_pNext ? node->m_pNext->m_pPrev : g_pTrackedTail) = node->m_pPrev;
  MemFree(node);
  g_TrackedArray.Remove(object);
  object->Release();
}

// The pointer holds until the list next changes, which may move or free the array.
SceneObject_c* const* TrackedObjectListArray(int* count) {
  *count = g_TrackedArray.Count();
  return g_TrackedArray.Data();
}

void BuildingsRelease() {
  if (auto* buildings =
          dynamic_cast<TesselObjectClass_BuildingInfo_c*>(g_SceneObjectClasses.GetClass("building")))
    buildings->ReleaseFading();
  while (g_pTrackedHead) TrackedObjectListRemove(g_pTrackedHead->m_pObject);
}
