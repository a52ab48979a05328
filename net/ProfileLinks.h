// ProfileLinks.h -- what the layers below the game read of the current player profile (or the
// default one when none is current): its difficulty, its tutorial flag, which they may clear, and
// its script-events switch.
//
// The game fills the record in when the player-profiles module starts; an empty link reads as the
// default profile's values (difficulty 1, tutorial and script events on) and clears nothing.
// Paths inside the profile's folder go through net/GameServer.h's m_pfnProfileFilePath. Main
// thread only.
#pragma once
#include <cstdint>

struct ProfileLinks_t {
  // 0 easy, 1 normal, 2 hard.
  uint32_t (*m_pfnDifficulty)() = nullptr;
  bool (*m_pfnTutorial)() = nullptr;
  void (*m_pfnClearTutorial)() = nullptr;
  // The switch of the player characters' script events: on while the tutorial runs.
  bool (*m_pfnScriptEvents)() = nullptr;
};

extern ProfileLinks_t g_ProfileLinks;

inline uint32_t ProfileDifficulty() {
  return g_ProfileLinks.m_pfnDifficulty ? g_ProfileLinks.m_pfnDifficulty() : 1;
}
inline bool ProfileTutorial() { return g_ProfileLinks.m_pfnTutorial ? g_ProfileLinks.m_pfnTutorial() : true; }
inline void ProfileClearTutorial() {
  if (g_ProfileLinks.m_pfnClearTutorial) g_ProfileLinks.m_pfnClearTutorial();
}
inline bool ProfileScriptEvents() {
  return g_ProfileLinks.m_pfnScriptEvents ? g_ProfileLinks.m_pfnScriptEvents() : true;
}
