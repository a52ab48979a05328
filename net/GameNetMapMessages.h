// GameNetMapMessages.h -- the records of the map, travel, game flow and time messages: starting a
// map and reporting it generated, travel through portals, the game's start, pause and game over,
// the game clock and time shifts, rest, teleports, portal states and the fog of war.
//
// Each record begins with its u32 message id; its other members are the message's fields in wire
// declaration order (booleans as bytes in the record, bits on the wire).
#pragma once
#include <cstdint>

enum GameNetMapMessageId_t : int32_t {
  NET_MSG_MAP = 86,
  NET_MSG_MAP_PROPERTIES = 87,
  NET_MSG_MAP_GENERATED = 88,
  NET_MSG_BEFORE_NAVIGATE = 89,
  NET_MSG_NAVIGATE_MAP_REQUEST = 90,
  NET_MSG_NAVIGATE_MAP = 91,
  NET_MSG_NAVIGATE_MAP_FORCED = 92,
  NET_MSG_START_GAME = 93,
  NET_MSG_GAME_PAUSE = 94,
  NET_MSG_PAUSE_SERVER = 95,
  NET_MSG_GAME_OVER_START = 96,
  NET_MSG_GAME_OVER_END = 97,
  NET_MSG_PORTAL_VISIT = 123,
  NET_MSG_PORTAL_SET_LOCK = 124,
  NET_MSG_GAMEPLAY_PAUSE = 148,
  NET_MSG_GAME_TIME_OF_DAY = 170,
  NET_MSG_GAME_ACTIVATE = 177,
  NET_MSG_TURN_CLOCK = 182,
  NET_MSG_TIMESHIFT = 183,
  NET_MSG_TELEPORT_REQUEST = 190,
  NET_MSG_REST = 191,
  NET_MSG_WAR_FOG_REQUEST = 192,
  NET_MSG_WAR_FOG_RESPONSE = 193,
};

// The next ids of the eight object-id tables a map starts from, in wire order.
struct NetMsgIdSeeds_t {
  int32_t m_iCharacter;
  int32_t m_iItem;
  int32_t m_iProjectile;
  int32_t m_iAttachedCast;
  int32_t m_iContainer;
  int32_t m_iLever;
  int32_t m_iGameEffect;
  int32_t m_iMover;
};

struct NetMsgMap_t {
  uint32_t m_uId;
  char m_szMapName[256];
  uint32_t m_uSeed;
  int32_t m_iEventNamespace;
  NetMsgIdSeeds_t m_Seeds;
  uint8_t m_bStaticOnly;
};

struct NetMsgMapProperties_t {
  uint32_t m_uId;
  int32_t m_iWidth;
  int32_t m_iHeight;
  float m_fValue;   // a level value plus 1024
  uint8_t m_bFlag;  // a second script file is set
  char m_szMapScript[256];
};

struct NetMsgMapGenerated_t {
  uint32_t m_uId;
  float m_afPosition[3];  // after a travel: the centre of the arrival portal's box
  uint8_t m_bTravelled;
};

struct NetMsgBeforeNavigate_t {
  uint32_t m_uId;
  char m_szMapName[256];
  char m_szTargetName[256];
};

struct NetMsgNavigateMapRequest_t {
  uint32_t m_uId;
  int32_t m_iPortal;  // -1: none
};

struct NetMsgNavigateMap_t {
  uint32_t m_uId;
  char m_szMapName[256];
  int32_t m_iPortal;
  uint32_t m_uSeed;
  int32_t m_iEventNamespace;
  NetMsgIdSeeds_t m_Seeds;
  uint8_t m_bStaticOnly;
};

// NET_MSG_NAVIGATE_MAP_FORCED, NET_MSG_START_GAME, NET_MSG_GAME_OVER_END, NET_MSG_WAR_FOG_REQUEST
// and NET_MSG_WAR_FOG_RESPONSE carry nothing; NET_MSG_GAME_PAUSE, NET_MSG_PAUSE_SERVER,
// NET_MSG_GAME_OVER_START, NET_MSG_GAMEPLAY_PAUSE, NET_MSG_GAME_ACTIVATE and NET_MSG_TURN_CLOCK
// one flag.
struct NetMsgFlag_t {
  uint32_t m_uId;
  uint8_t m_bFlag;
};

struct NetMsgGameTimeOfDay_t {
  uint32_t m_uId;
  double m_dTime;
};

struct NetMsgTimeShift_t {
  uint32_t m_uId;
  double m_dDuration;  // real seconds
  double m_dHours;     // game hours to pass
  uint8_t m_bFade;     // false from the server
};

struct NetMsgRest_t {
  uint32_t m_uId;
  int32_t m_iHours;
  uint8_t m_bSpawnMonsters;  // false from the client
};

struct NetMsgTeleportRequest_t {
  uint32_t m_uId;
  char m_szTargetName[256];
  int32_t m_iTargetId;
};

struct NetMsgPortalVisit_t {
  uint32_t m_uId;
  int32_t m_iPortal;
  int32_t m_iCharacter;
};

struct NetMsgPortalSetLock_t {
  uint32_t m_uId;
  int32_t m_iPortal;  // -1: none
  uint8_t m_bLocked;
  uint8_t m_bAnnounce;
};

// Enters the descriptors of these messages; false when one is refused.
bool GameNetRegisterMapDescriptors();
