// GameNetWorldObjectMessages.h -- the records of the messages of a map's interactive objects and of
// sight: the zones, spawn places, containers, place tags, levers and movers that the generating
// client reports to the game server, hits on containers, lever clicks and mover states during
// play, checkpoints and destroyed containers from the server, and what a character has seen.
//
// Each record begins with its u32 message id; its other members are the message's fields in wire
// declaration order (booleans as bytes in the record, bits on the wire). Ids are network ids; a
// box is its minimum and maximum corner; angles are degrees about the vertical axis.
#pragma once
#include <cstdint>

#include "net/GameNetTypes.h"

enum GameNetWorldObjectMessageId_t : int32_t {
  NET_MSG_TRIGGER_ZONE_CREATE = 61,
  NET_MSG_TRAP_ZONE_CREATE = 62,
  NET_MSG_SPAWNPLACE_CREATE = 63,
  NET_MSG_SPAWNPLACE_CHECKPOINT = 64,
  NET_MSG_CONTAINER_CREATE = 65,
  NET_MSG_CONTAINER_DESTROYED = 66,
  NET_MSG_CONTAINER_DESTROY_SILENT = 67,
  NET_MSG_CONTAINER_HIT = 68,
  NET_MSG_PLACE_TAG_CREATE = 69,
  NET_MSG_LEVER_CREATE = 70,
  NET_MSG_LEVER_CLICK = 71,
  NET_MSG_MOVER_CREATE = 72,
  NET_MSG_MOVER_STATE = 73,
  NET_MSG_SEE_CHARACTER = 76,
  NET_MSG_SEE_ITEM = 77,
  NET_MSG_SEE_MAP = 78,
};

// The spawn place flags the level builder sets: always bit 0, bit 9 with an attached object.
constexpr int32_t kSpawnPlaceFlagPlaced = 0x1;
constexpr int32_t kSpawnPlaceFlagAttached = 0x200;

struct NetMsgTriggerZoneCreate_t {
  uint32_t m_uId;
  GameNetEvent_t m_EnterEvent;  // argument: the map's event namespace, or -1
  GameNetEvent_t m_LeaveEvent;
  float m_afBoxMin[3];
  float m_afBoxMax[3];  // the minimum plus the box size
  float m_afPosition[3];
  float m_fAngle;
  float m_fScale;  // the client sends 1 when its setting is not above 0
  uint8_t m_bFlag;
};

struct NetMsgTrapZoneCreate_t {
  uint32_t m_uId;
  float m_afFirst[3];
  float m_afSecond[3];
  float m_afThird[3];
  char m_szName[256];
  float m_fValue;
};

struct NetMsgSpawnPlaceCreate_t {
  uint32_t m_uId;
  int32_t m_iNumber;  // counts up by one per spawn place
  float m_afBoxMin[3];
  float m_afBoxMax[3];
  float m_afPosition[3];
  float m_fAngle;
  int32_t m_iFlags;
  char m_szAttached[256];  // empty without kSpawnPlaceFlagAttached
};

struct NetMsgSpawnPlaceCheckpoint_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  float m_afPosition[3];  // not used by the client
};

struct NetMsgContainerCreate_t {
  uint32_t m_uId;
  float m_afBoxMin[3];
  float m_afBoxMax[3];
  int32_t m_iContainer;  // not read by the server
  char m_szName[256];    // the generation list of the loot (the server keeps 63 characters)
  char m_szContents[256];  // the script event of the break
};

struct NetMsgContainerDestroyed_t {
  uint32_t m_uId;
  int32_t m_iContainer;
  int32_t m_iCharacter;  // the destroyer
};

struct NetMsgContainerDestroySilent_t {
  uint32_t m_uId;
  int32_t m_iContainer;
};

struct NetMsgContainerHit_t {
  uint32_t m_uId;
  int32_t m_iContainer;
  int32_t m_iHitter;
};

struct NetMsgPlaceTagCreate_t {
  uint32_t m_uId;
  float m_afPosition[3];
  char m_szName[256];
};

struct NetMsgLeverCreate_t {
  uint32_t m_uId;
  float m_afBoxMin[3];
  float m_afBoxMax[3];
  int32_t m_iLever;        // not read by the server
  GameNetEvent_t m_Event;  // argument: the event namespace, or -1
};

struct NetMsgLeverClick_t {
  uint32_t m_uId;
  int32_t m_iLever;
  int32_t m_iCharacter;
};

struct NetMsgMoverCreate_t {
  uint32_t m_uId;
  float m_afBoxMin[3];
  float m_afBoxMax[3];
  int32_t m_iMover;  // not read by the server
};

struct NetMsgMoverState_t {
  uint32_t m_uId;
  int32_t m_iMover;
  int32_t m_iState;
};

// NET_MSG_SEE_CHARACTER and NET_MSG_SEE_ITEM (a record index of the character or item table) and
// NET_MSG_SEE_MAP (a map number of maps.csv).
struct NetMsgSee_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iRecord;
};

// Enters the descriptors of these messages; false when one is refused.
bool GameNetRegisterWorldObjectDescriptors();
