// LevelLinks.h -- what the level builder calls in the game above it: the loading screen that shows
// the generation's progress, the portals it places, and the interface that its camera sequences
// take from the player and give back. The game's start fills the links.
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

  // Camera sequences: the game paused (true) or let go (false) for the reason, false when refused;
  // the windows' input block raised or lowered (the lowering only while it is raised) and its
  // count; the controls' camera-sequence flag.
  bool (*m_pfnGamePause)(bool pause, const char* reason);
  void (*m_pfnSetInputBlock)(bool raise);
  int32_t (*m_pfnInputBlockCount)();
  void (*m_pfnSetControlsSequence)(bool on);
  // A sequence begins: the play screen's open window is closed and the screen hidden, one more
  // sequence holding it so. One ends: one less; at none the screen and the pointer show again.
  void (*m_pfnPlayScreenSequenceBegin)();
  void (*m_pfnPlayScreenSequenceEnd)();
};
extern LevelLinks_t g_LevelLinks;
