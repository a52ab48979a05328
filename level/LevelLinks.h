// LevelLinks.h -- what the level builder calls in the game above it: the loading screen that shows
// the generation's progress, and the portals it places. The game's start fills the links.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class SceneStaticMesh_c;

struct LevelLinks_t {
  // The share of a stage of the loading screen that one step moves it on.
  void (*m_pfnLoadingSetStep)(int32_t stage, float step);
  // Moves the stage on by its step and draws the loading screen.
  void (*m_pfnLoadingRender)(int32_t stage);
  // A portal the level placed, with its gate box and the object that locks its respawn place.
  void (*m_pfnSetPortalInfo)(const char* name, const D3DXVECTOR4& minimum, const D3DXVECTOR4& maximum,
                             SceneStaticMesh_c* lock);
};
extern LevelLinks_t g_LevelLinks;
