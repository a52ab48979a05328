// LevelBuild.h -- the land description: what a map's level script and the map messages set and
// the level build reads while a map is built (the land's size and its origin slots, the static-only
// flag, the scripts, the walkable limits, the event namespace, the next ids of the client's object
// tables; the level commands of level/LandCommands.h fill it); and the splitting of item texts.
//
// One description for the process, made with its defaults at program start and kept between maps
// (a map's script changes only what it sets). Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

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

struct LandDescription_t {
  // The land in land cells (one a world unit) and its origin columns and rows, at least 1, which
  // divide it into origin slots ("landscape_main").
  int32_t m_iWidth = 256;
  int32_t m_iHeight = 256;
  int32_t m_iDivisorX = 4;
  int32_t m_iDivisorZ = 4;
  // Only the static parts of the level are placed (the map messages).
  uint8_t m_bStaticOnly = 0;
  String_T<256> m_szLevelScript;   // the "<map>.ls" last run
  String_T<256> m_szMainText;      // the fifth argument of "landscape_main", kept, not read
  String_T<256> m_szClientScript;  // "landscape_main_script": the Lua file the client runs first
  String_T<256> m_szServerScript;  // "landscape_server_script"
  uint32_t m_uMapWord = 0;
  // The running number of buildings: from the map message, one more per building script.
  int32_t m_iBuildingNumber = 0;
  int32_t m_iMapType = 0;            // "landscape_main_map_type", kept, not read
  uint8_t m_bHeightWeightMap = 1;    // read by the navigation grid
  float m_fImpassableAngle = 60.0f;  // degrees: the steepest walkable slope
  float m_fImpassableLow = -1024.0f;
  float m_fImpassableHigh = 1024.0f;
  // The smallest path region; negative for the navigation grid's own (set back by "landscape_main").
  int32_t m_iImpassableLimit = -1;
  // Given to the event handlers the level commands build; -1 for none.
  int32_t m_iEventNamespace = 0;
  int32_t m_aiNextIds[LEVEL_ID_KINDS] = {};
};
extern LandDescription_t g_LevelBuild;

// The land's width and height in land cells: "landscape_main"'s size, 256 x 256 until a script
// sets it.
void LandSize(int32_t* width, int32_t* height);

// Splits an item text at commas and semicolons into at most max descriptions (spaces around each
// are dropped, empty ones skipped, each cut to 63 characters); the count.
int32_t ParseItemList(const char* text, String64_c* list, int32_t max);
