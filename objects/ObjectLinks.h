// ObjectLinks.h -- what the world objects layer reads of the layers above it: the script
// context's current world, a character's sight radii from its character record, the play
// screen's label of a ground item and the size of the land being played.
//
// The game fills the record as it starts (game/ObjectLinksInstall.cpp); an empty link reads as
// no current world and the default sight radius. Main thread only.
#pragma once
#include <cstdint>

class GameServer_c;
class GameServerCharacter_i;
class hxItem_c;

struct ObjectLinks_t {
  // The index of the world the server scripts act on (ServerScriptSystem_c's current world), or
  // -1 for none.
  int32_t (*m_pfnScriptCurrentWorld)(GameServer_c* server) = nullptr;
  // The character record's day or night sight radius of the character, in world units.
  float (*m_pfnSightRadius)(GameServerCharacter_i* character, bool day) = nullptr;
  // Shows the ground item's name on the play screen for this frame.
  void (*m_pfnShowItemLabel)(hxItem_c* item) = nullptr;
  // The land's width and height in land cells ("landscape_main"'s size).
  void (*m_pfnLandSize)(int32_t* width, int32_t* height) = nullptr;
};

extern ObjectLinks_t g_ObjectLinks;

// The sight radius of a character without a record, and without the link.
constexpr float kObjectDefaultSightRadius = 16.0f;

inline int32_t ScriptCurrentWorld(GameServer_c* server) {
  return g_ObjectLinks.m_pfnScriptCurrentWorld ? g_ObjectLinks.m_pfnScriptCurrentWorld(server) : -1;
}
inline void ObjectShowItemLabel(hxItem_c* item) {
  if (g_ObjectLinks.m_pfnShowItemLabel) g_ObjectLinks.m_pfnShowItemLabel(item);
}
// The land's size, 256 x 256 without the link.
inline void ObjectLandSize(int32_t* width, int32_t* height) {
  *width = 256, *height = 256;
  if (g_ObjectLinks.m_pfnLandSize) g_ObjectLinks.m_pfnLandSize(width, height);
}
inline float ObjectSightRadius(GameServerCharacter_i* character, bool day) {
  return g_ObjectLinks.m_pfnSightRadius ? g_ObjectLinks.m_pfnSightRadius(character, day)
                                        : kObjectDefaultSightRadius;
}
