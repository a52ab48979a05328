// LevelLinks.h -- what the level builder calls in the game above it: the loading screen that shows
// the generation's progress. The game's start fills the links.
#pragma once
#include <cstdint>

struct LevelLinks_t {
  // The share of a stage of the loading screen that one step moves it on.
  void (*m_pfnLoadingSetStep)(int32_t stage, float step);
  // Moves the stage on by its step and draws the loading screen.
  void (*m_pfnLoadingRender)(int32_t stage);
};
extern LevelLinks_t g_LevelLinks;
