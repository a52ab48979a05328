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
// All storage is static and of fixed size; limits are silent (a ninth camera record is not
// made, tiles and objects past 1024 per tick are not collected). Main thread only.
#pragma once
#include <cstdint>

#include "scene/SceneTile.h"

// One view of the world view in this tick: the tiles it saw.
struct SceneCameraInfo_t {
  static constexpr int kMaxTiles = 1024;
  SceneTile_c* m_pTiles[kMaxTiles];
  int m_iTileCount = 0;

  // Appends a tile; false when the list is full.
  bool AddTile(SceneTile_c* tile);
};

// The time step of the current tick, in seconds.
extern double g_SceneFrameTime;

// Sets the tick's time step; with clamp, a step above 1/30 s becomes 1/30 s.
void SceneSetFrameTime(double timeStep, bool clamp);
// A new camera record of this tick (the lowest free of 8); with 8 in use, the last one made.
SceneCameraInfo_t* SceneCameraInfoAdd();
// The tick's update of the classes in the mask (all classes: 0xFFFFFFFF).
void SceneUpdate(bool paused, uint32_t classMask);
// Ends a tick: the other half's lists are released and emptied, the camera records ended.
void SceneFrameFlip();
// Both halves released: no object is held any more.
void DeferredReleaseFlush();

// The update stamp counter, shared with the scene world's queries, which advance it too.
uint32_t SceneAdvanceUpdateStamp();
uint32_t SceneGetUpdateStamp();
// Advanced once per update.
uint32_t SceneGetUpdateCounter();

// Inspection of the current tick's state, for the world view and tests.
int SceneGetBufferIndex();
int SceneGetVisibleTileCount(int buffer);
int SceneGetCollectedCount(int buffer, int classIndex);
SceneObject_c* SceneGetCollected(int buffer, int classIndex, int i);
int SceneGetCameraInfoCount();
