// SceneWorld.h -- the scene world: every object of the current map, one intrusive list per class,
// and the tile grid its objects' bounds are measured in.
//
// A world keeps the reference its objects are added with and drops it when it removes them. Main
// thread only.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/Memory.h"

class SceneObject_c;
struct BoundingBox_t;
struct BoundingSphere_t;
struct TileRange_t;

class SceneWorld_c : public ComObject_c {
 public:
  static constexpr int kClassCount = 32;

  // Tiles of the given size in world units, along x, y and z; no grid until Init.
  SceneWorld_c(int32_t tileX, int32_t tileY, int32_t tileZ);

  // Sets the grid size in tiles and forgets the class lists (the objects are not touched).
  virtual void Init(int32_t nx, int32_t ny, int32_t nz);
  // Links the object at the head of its class's list; the world keeps the caller's reference.
  virtual void AddObject(SceneObject_c* object);
  // Brings the tile range of an object that moved up to date.
  virtual void MoveObject(SceneObject_c* object);
  // Unlinks the object from its class's list and drops the world's reference.
  virtual void RemoveObject(SceneObject_c* object);

  // The inclusive tile range of a sphere (floor(c -/+ r) per axis) or a box (floor(min) and
  // floor(max - 0.0001), the last raised to the first), divided by the tile size toward zero;
  // not clamped to the grid.
  void SphereToTileRange(const BoundingSphere_t* sphere, TileRange_t* range) const;
  void BoxToTileRange(const BoundingBox_t* box, TileRange_t* range) const;

  QLink_T<0>* m_apClassLists[kClassCount] = {};
  int32_t m_aiTileSize[3];
  int32_t m_aiGridSize[3] = {};
};

// The current scene world, or null.
extern SceneWorld_c* g_pSceneWorld;
// The current collision world (the map world's), or null.
extern SceneWorld_c* g_pCurrentColWorld;
