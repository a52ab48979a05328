// LevelBuild.h -- what the level build reads while a map is built, as the map messages set it: the
// static-only flag, the event namespace, the next ids of the client's object tables; the named
// place tags the level places; and the splitting of item texts.
//
// The level commands themselves are still to come; until then this holds the state they read and
// the place tags they file. One state for the process, set by the client's map handlers. Main
// thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

// The client's object tables, in the order of the map messages' id seeds.
enum LevelIdKind_t : int32_t {
  LEVEL_ID_CHARACTER,
  LEVEL_ID_ITEM,
  LEVEL_ID_PROJECTILE,
  LEVEL_ID_ATTACHED_CAST,
  LEVEL_ID_CONTAINER,
  LEVEL_ID_LEVER,
  LEVEL_ID_GAME_EFFECT,
  LEVEL_ID_MOVER,
  LEVEL_ID_KINDS,
};

struct LevelBuildState_t {
  // Only the static parts of the level are placed.
  uint8_t m_bStaticOnly = 0;
  // Given to the event handlers the level commands build; -1 for none.
  int32_t m_iEventNamespace = 0;
  int32_t m_aiNextIds[LEVEL_ID_KINDS] = {};
};
extern LevelBuildState_t g_LevelBuild;

// Files a position under the tag's name (at most 31 characters; a tag holds up to 64 positions);
// false when the table or the tag is full.
bool PlaceTagAdd(const char* name, const D3DXVECTOR4& position);
// One of the tag's positions, chosen by the level generator; false, out untouched, for no tag.
bool PlaceTagGetRandom(const char* name, D3DXVECTOR4* out);
void PlaceTagsClear();

// Splits an item text at commas and semicolons into at most max descriptions (spaces around each
// are dropped, empty ones skipped, each cut to 63 characters); the count.
int32_t ParseItemList(const char* text, String64_c* list, int32_t max);
