// SceneMeshLinks.h -- what the mesh objects and their classes reach of the layers above the scene:
// the lights chosen for an object and the tracked objects (the world), the ground height under a
// point (the level world), the navigation grid (the characters) and a building's own
// navigation-grid add (the buildings).
//
// Each layer installs its entries at its start; until it does, an entry is null and the mesh code
// goes without it: objects are drawn without their lights, no mesh hides a tracked object, copies
// "on the ground" keep their height, nothing is added to a navigation grid. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class ColMesh_t;
class SceneObject_c;

struct SceneMeshLinks_t {
  // Chooses up to 8 lights for the object from its light links and sets them for drawing.
  void (*m_pfnApplyLights)(SceneObject_c* object);
  // Gathers the lights whose bounds touch the object's box into the current light set (at most 8).
  void (*m_pfnCollectLights)(SceneObject_c* object);
  // The tracked objects (the player's characters), each with its box; the count goes out.
  SceneObject_c* const* (*m_pfnTrackedObjects)(int* count);
  // The terrain height at a world position.
  float (*m_pfnGroundHeight)(float x, float z);
  // Draws the collision mesh's triangles at the transform into layer 0 of the navigation grid, 4
  // cells per unit: height is the band's lower bound (triangles wholly below it are left out), base
  // its upper bound (0: none), and layer carries the drawing mode (4 adds the mesh, 8 takes it out).
  void (*m_pfnNavGridAddMesh)(const ColMesh_t* mesh, const D3DXMATRIX& transform, float height, float base,
                              uint32_t layer);
  // Grows the grid's three derived layers again around a cell.
  void (*m_pfnNavGridRebuildRegion)(int32_t cellX, int32_t cellZ, int32_t halfSize);
  // The navigation-grid add of the object's building in the mode (0 or 1); false when the object
  // belongs to no building.
  bool (*m_pfnBuildingNavGridAdd)(SceneObject_c* object, int mode);
};

extern SceneMeshLinks_t g_SceneMeshLinks;
