// SceneFrame.h -- the per-tick scene update from what the cameras saw, and deferred release.
//
// Once per game tick the world view adds one camera record per view with the tiles it drew;
// SceneUpdate collects every object listed in those tiles, class by class, into per-tick lists
// that hold one reference each, tells objects that came into or went out of view, and asks
// every object class to update. The lists are double-buffered: SceneFrameFlip at the end of a
// tick releases the lists of the tick before, so an object collected in tick n stays alive
// until tick n+1 ends even when everybody else has let it go. DeferredReleaseFlush releases
// everything at once; it runs before a scene world's objects are destroyed wholesale.
//
// The lists are static and of fixed size (the deferred releases grow as needed); limits are silent (a ninth
// camera record is not made, tiles and objects past 1024 per tick are not collected). Main thread only.
#pragma once
#include <cstdint>

#include "collision/ViewFrustum.h"
#include "scene/SceneTile.h"

// One view of the world view in this tick: its matrices and view volume, the tiles it saw and
// the runs of its visible objects per class (VisibleSetGather, SceneVisibleSet.h).
struct SceneCameraInfo_t {
  static constexpr int kMaxTiles = 2048;  // every tile of the largest level world
  static constexpr int kClassCount = 32;

  // No tiles or class runs, identity matrices and the volume built from them, no distance cull.
  SceneCameraInfo_t();
  virtual ~SceneCameraInfo_t() = default;

  // Copies the projection and view, view-projection = view x projection, and builds the view
  // volume from it. The class mask is not used.
  void Set(uint32_t classMask, const D3DXMATRIX& projection, const D3DXMATRIX& view);
  // Appends a tile; false when the list is full.
  bool AddTile(SceneTile_c* tile);

  SceneTile_c* m_apVisibleTiles[kMaxTiles];
  int32_t m_iVisibleTileCount = 0;
  // For each class gathered: the first and one past the last index of its objects in the
  // visible-object array of the last gathering.
  int32_t m_aiClassRange[kClassCount][2] = {};
  ViewFrustum_t m_ViewVolume;
  uint8_t m_bDistanceCull = 0;  // objects whose box lies farther than the cull sphere's radius are left out
  BoundingSphere_t m_CullSphere;
  D3DXMATRIX m_Projection;
  D3DXMATRIX m_View;
  D3DXMATRIX m_ViewProj;
};

// The time step of the current tick, in seconds.
extern double g_SceneFrameTime;

// Sets the tick's time step; with clamp, a step above 1/30 s becomes 1/30 s.
void SceneSetFrameTime(double timeStep, bool clamp);
// A new camera record of this tick (the lowest free of 8); with 8 in use, the last one made.
SceneCameraInfo_t* SceneCameraInfoAdd();
// The tick's update of the classes in the mask (all classes: 0xFFFFFFFF).
void SceneUpdate(bool paused, uint32_t classMask);
// Whether the last update was a paused one (read by its post-update callbacks).
bool SceneUpdatePaused();
// Ends a tick: the other half's lists are released and emptied, the camera records ended.
void SceneFrameFlip();
// Both halves released: no object is held any more.
void DeferredReleaseFlush();
// Takes over a reference of the object, released when the tick after this one ends (as the
// lists' own are), so that an object taken from its world during its own update outlives it.
void SceneDeferRelease(SceneObject_c* object);

// The update stamp counter, shared with the scene world's queries, which advance it too.
uint32_t SceneAdvanceUpdateStamp();
uint32_t SceneGetUpdateStamp();
// Back to 0 (the scene module's start).
void SceneResetUpdateStamp();
// Advanced once per update.
uint32_t SceneGetUpdateCounter();

// Inspection of the current tick's state, for the world view and tests.
int SceneGetBufferIndex();
int SceneGetVisibleTileCount(int buffer);
int SceneGetCollectedCount(int buffer, int classIndex);
SceneObject_c* SceneGetCollected(int buffer, int classIndex, int i);
int SceneGetCameraInfoCount();
