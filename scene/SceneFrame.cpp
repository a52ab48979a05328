// SceneFrame.cpp -- collection, visibility, class updates and the double-buffered release.
#include "scene/SceneFrame.h"

#include <new>

#include "core/CallbackLists.h"
#include "core/PointerArray.h"
#include "core/MatrixMath.h"
#include "core/Profiler.h"
#include "scene/SceneObject.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"

// The step of the current frame. While it is 0 or less, SceneUpdate returns before running even
// its callbacks.
double g_SceneFrameTime = 0.0;

namespace {
// One class for each bit of the 32-bit class masks.
constexpr int kClassCount = 32;
constexpr int kMaxTickTiles = 1024;
constexpr int kMaxObjects = 1024;
constexpr int kMaxCameras = 8;
constexpr int kSceneUpdateSample = 3;
constexpr int kCurrentSection = 3;

struct TileSet_t {
  SceneTile_c* m_pTiles[kMaxTickTiles];
  int m_iCount;
};
struct ObjectList_t {
  SceneObject_c* m_pObjects[kMaxObjects];
  int m_iCount;
};

// The half being filled; the other one holds the previous tick's lists until the flip that makes
// it current again.
int g_iBuffer = 0;
// The references handed over by SceneDeferRelease, by the half of the tick they came in.
GrowArray_T<SceneObject_c*, 16> g_Deferred[2];
TileSet_t g_TileSets[2];
// Each entry owns a reference, taken in Collect and dropped in SceneFrameFlip.
ObjectList_t g_Objects[2][kClassCount];

// Raw memory: SceneCameraInfoAdd constructs records in it and SceneFrameFlip calls their
// destructors.
alignas(SceneCameraInfo_t) unsigned char g_CameraStorage[kMaxCameras][sizeof(SceneCameraInfo_t)];
uint8_t g_uCameraUseMask = 0;
SceneCameraInfo_t* g_pCameras[kMaxCameras];
int g_iCameraCount = 0;

uint32_t g_uUpdateStamp = 0;
uint32_t g_uUpdateCounter = 0;
bool g_bUpdatePaused = false;

bool HasFlag(uint32_t flags, uint32_t flag) { return (flags & flag) != 0; }

void AddVisibleTile(TileSet_t& set, SceneTile_c* tile) {
  // Several cameras may see the same tile, which must enter the set once. Past 1024 tiles, new
  // ones are dropped.
  for (int i = 0; i < set.m_iCount; ++i)
    if (set.m_pTiles[i] == tile) return;
  if (set.m_iCount < kMaxTickTiles) set.m_pTiles[set.m_iCount++] = tile;
}

// Fills the current half's lists from its tiles. The stamp must be one no object carries yet: an
// object standing in several tiles is taken at the first and skipped at the others by its stamp.
void Collect(uint32_t classMask, uint32_t stamp) {
  TileSet_t& tiles = g_TileSets[g_iBuffer];
  for (int t = 0; t < tiles.m_iCount; ++t) {
    SceneTile_c* tile = tiles.m_pTiles[t];
    for (int c = 0; c < kClassCount; ++c) {
      if (!HasFlag(classMask, 1u << c)) continue;
      ObjectList_t& list = g_Objects[g_iBuffer][c];
      for (SceneTileEntry_t* entry = tile->FirstEntry(c); entry; entry = SceneTile_c::NextEntry(entry)) {
        SceneObject_c* object = entry->m_pObject;
        if (!object || object->m_uUpdateStamp == stamp ||
            HasFlag(object->m_uFlags, SCENE_OBJECT_NOT_COLLECTED))
          continue;
        // Stamped even when the list is full, so an object that found no room isn't tried again in
        // later tiles.
        object->m_uUpdateStamp = stamp;
        if (list.m_iCount < kMaxObjects) {
          list.m_pObjects[list.m_iCount++] = object;
          object->AddRef();
        }
      }
    }
  }
}

// Finds who came and who left by marking instead of searching. With A and B in the previous list
// and B and C in the current one, A and B are marked, B is unmarked, C is told true, and A, the
// only one still marked, is told false.
void TellVisibility(int classIndex) {
  ObjectList_t& current = g_Objects[g_iBuffer][classIndex];
  ObjectList_t& previous = g_Objects[g_iBuffer ^ 1][classIndex];
  for (int i = 0; i < previous.m_iCount; ++i) previous.m_pObjects[i]->m_uFlags |= SCENE_OBJECT_TRANSIENT_MARK;
  for (int i = 0; i < current.m_iCount; ++i) {
    SceneObject_c* object = current.m_pObjects[i];
    object->m_uFlags &= ~SCENE_OBJECT_TRANSIENT_MARK;
    if (!HasFlag(object->m_uFlags, SCENE_OBJECT_VISIBLE)) {
      // The flag changes after the call, so during it the object still carries its old visibility.
      object->OnVisibilityChanged(true);
      object->m_uFlags |= SCENE_OBJECT_VISIBLE;
    }
  }
  for (int i = 0; i < previous.m_iCount; ++i) {
    SceneObject_c* object = previous.m_pObjects[i];
    if (!HasFlag(object->m_uFlags, SCENE_OBJECT_TRANSIENT_MARK)) continue;
    object->m_uFlags &= ~SCENE_OBJECT_TRANSIENT_MARK;
    object->OnVisibilityChanged(false);
    object->m_uFlags &= ~SCENE_OBJECT_VISIBLE;
  }

  SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(classIndex);
  if (!objectClass || !HasFlag(objectClass->m_uFlags, SCENE_CLASS_REPEAT_NOTIFY)) return;
  for (int i = 0; i < current.m_iCount; ++i) {
    SceneObject_c* object = current.m_pObjects[i];
    // Compares this tick's request with the last one. A request made once notifies now, is kept as
    // the previous one, notifies again next tick when it is missing, and then falls silent.
    bool now = HasFlag(object->m_uFlags, SCENE_OBJECT_NOTIFY_NOW);
    bool before = HasFlag(object->m_uFlags, SCENE_OBJECT_NOTIFY_PREVIOUS);
    if (now != before) object->OnVisibilityChanged(HasFlag(object->m_uFlags, SCENE_OBJECT_VISIBLE));
    object->m_uFlags &= ~(SCENE_OBJECT_NOTIFY_NOW | SCENE_OBJECT_NOTIFY_PREVIOUS);
    if (now) object->m_uFlags |= SCENE_OBJECT_NOTIFY_PREVIOUS;
  }
}

void UpdateClasses(bool paused) {
  for (int c = 0; c < kClassCount; ++c) {
    SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(c);
    if (!objectClass) continue;
    uint32_t flags = objectClass->m_uFlags;
    // The run-paused flag wins over the skip flag; a class with neither has its list updated
    // during a pause too, with the full frame time.
    bool skipList = HasFlag(flags, SCENE_CLASS_LIST_SKIP_PAUSED) && paused &&
                    !HasFlag(flags, SCENE_CLASS_LIST_RUN_PAUSED);
    if (!skipList && g_pSceneWorld)
      objectClass->UpdateList(g_SceneFrameTime, g_pSceneWorld->m_apClassLists[c]);
    bool skipArray =
        HasFlag(flags, SCENE_CLASS_TRACKED) && paused && !HasFlag(flags, SCENE_CLASS_TRACKED_PAUSED);
    ObjectList_t& list = g_Objects[g_iBuffer][c];
    // During a pause the collected objects that are still updated get a step of 0.
    if (!skipArray && list.m_iCount > 0)
      objectClass->UpdateArray(paused ? 0.0 : g_SceneFrameTime, list.m_pObjects, list.m_iCount);
  }
}
}  // namespace

SceneCameraInfo_t::SceneCameraInfo_t() {
  m_ViewVolume.Reset();
  D3DXMatrixIdentity(&m_Projection);
  D3DXMatrixIdentity(&m_View);
  D3DXMatrixIdentity(&m_ViewProj);
  m_ViewVolume.Build(m_ViewProj);
  m_CullSphere.Clear();
}

void SceneCameraInfo_t::Set(uint32_t classMask, const D3DXMATRIX& projection, const D3DXMATRIX& view) {
  m_Projection = projection;
  m_View = view;
  // View before projection, in the row-vector order of D3DX; the culling volume is built from the
  // product and must follow every change of it.
  MatrixMultiply(&m_ViewProj, &m_View, &m_Projection);
  m_ViewVolume.Build(m_ViewProj);
}

bool SceneCameraInfo_t::AddTile(SceneTile_c* tile) {
  if (m_iVisibleTileCount >= kMaxTiles) return false;
  m_apVisibleTiles[m_iVisibleTileCount++] = tile;
  return true;
}

void SceneSetFrameTime(double timeStep, bool clamp) {
  const double limit = 1.0 / 30.0;
  // With the clamp a step of 0.1 becomes 1/30, so a slow frame advances the scene less than real
  // time.
  g_SceneFrameTime = clamp && timeStep > limit ? limit : timeStep;
}

SceneCameraInfo_t* SceneCameraInfoAdd() {
  // When all eight are taken the latest record is returned again, so a ninth caller shares the
  // eighth's.
  if (g_iCameraCount >= kMaxCameras) return g_pCameras[g_iCameraCount - 1];
  // Fewer than eight records in use means a clear bit exists, so the search ends within the mask.
  int slot = 0;
  while (g_uCameraUseMask & (1u << slot)) ++slot;
  g_uCameraUseMask |= static_cast<uint8_t>(1u << slot);
  auto* record = new (g_CameraStorage[slot]) SceneCameraInfo_t;
  g_pCameras[g_iCameraCount++] = record;
  return record;
}

void SceneUpdate(bool paused, uint32_t classMask) {
  if (g_SceneFrameTime <= 0.0) return;
  g_bUpdatePaused = paused;
  ProfileBegin(kCurrentSection, kSceneUpdateSample);
  g_ScenePreUpdateCallbacks.Run();
  ++g_uUpdateStamp;
  ++g_uUpdateCounter;

  for (int i = 0; i < g_iCameraCount; ++i) {
    SceneCameraInfo_t* camera = g_pCameras[i];
    for (int t = 0; t < camera->m_iVisibleTileCount; ++t)
      if (camera->m_apVisibleTiles[t]) AddVisibleTile(g_TileSets[g_iBuffer], camera->m_apVisibleTiles[t]);
  }

  // A new stamp for the collection, after the callbacks have run.
  uint32_t stamp = ++g_uUpdateStamp;
  uint32_t tracked = classMask;
  for (int c = 0; c < kClassCount; ++c) {
    SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(c);
    if (!objectClass) continue;
    // Classes that aren't tracked, or whose tracking rests during a pause, are collected but not
    // told about visibility.
    if (!HasFlag(objectClass->m_uFlags, SCENE_CLASS_TRACKED) ||
        (paused && !HasFlag(objectClass->m_uFlags, SCENE_CLASS_TRACKED_PAUSED)))
      tracked &= ~(1u << c);
  }

  // The order matters: visibility compares the lists just collected, and the class updates then
  // work on objects that already know whether they are visible.
  Collect(classMask, stamp);
  for (int c = 0; c < kClassCount; ++c)
    if (HasFlag(tracked, 1u << c)) TellVisibility(c);
  UpdateClasses(paused);

  // The tiles are used up here, but the object lists stay, as the next tick compares against them.
  g_TileSets[g_iBuffer].m_iCount = 0;
  g_ScenePostUpdateCallbacks.Run();
  ProfileEnd(kCurrentSection);
}

void SceneFrameFlip() {
  // The half now current was filled before the previous flip. Its objects have served as the
  // previous list for a tick and can be let go.
  g_iBuffer ^= 1;
  g_TileSets[g_iBuffer].m_iCount = 0;
  for (ObjectList_t& list : g_Objects[g_iBuffer]) {
    // An object's destruction may reach the scene again; the list is emptied before releasing.
    int count = list.m_iCount;
    list.m_iCount = 0;
    for (int i = 0; i < count; ++i) list.m_pObjects[i]->Release();
  }
  // Each taken out of the list before its release for the same reason.
  GrowArray_T<SceneObject_c*, 16>& deferred = g_Deferred[g_iBuffer];
  // The count is read afresh each time, so a release deferred by a destructor lands in this same
  // list and is handled too.
  while (deferred.Count() > 0) {
    SceneObject_c* object = deferred[deferred.Count() - 1];
    deferred.RemoveAt(deferred.Count() - 1);
    object->Release();
  }
  // Pointers handed out by SceneCameraInfoAdd end here; cameras must be added again for each tick.
  for (int i = 0; i < g_iCameraCount; ++i) g_pCameras[i]->~SceneCameraInfo_t();
  g_iCameraCount = 0;
  g_uCameraUseMask = 0;
}

// Takes over the caller's reference. The first flip after this drains the other half, and the
// second one releases the object.
void SceneDeferRelease(SceneObject_c* object) {
  if (object) g_Deferred[g_iBuffer].Push(object);
}

void DeferredReleaseFlush() {
  // Two flips drain both halves and bring the index back to where it was; the camera records are
  // dropped as well.
  SceneFrameFlip();
  SceneFrameFlip();
}

uint32_t SceneAdvanceUpdateStamp() { return ++g_uUpdateStamp; }
uint32_t SceneGetUpdateStamp() { return g_uUpdateStamp; }
void SceneResetUpdateStamp() { g_uUpdateStamp = 0; }
uint32_t SceneGetUpdateCounter() { return g_uUpdateCounter; }
bool SceneUpdatePaused() { return g_bUpdatePaused; }
int SceneGetBufferIndex() { return g_iBuffer; }
int SceneGetVisibleTileCount(int buffer) { return g_TileSets[buffer & 1].m_iCount; }
int SceneGetCollectedCount(int buffer, int classIndex) {
  return g_Objects[buffer & 1][classIndex & 31].m_iCount;
}
SceneObject_c* SceneGetCollected(int buffer, int classIndex, int i) {
  // The index isn't checked and must be below SceneGetCollectedCount. No reference is added, so
  // the pointer is borrowed from the list.
  return g_Objects[buffer & 1][classIndex & 31].m_pObjects[i];
}
int SceneGetCameraInfoCount() { return g_iCameraCount; }
