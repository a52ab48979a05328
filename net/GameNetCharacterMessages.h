// GameNetCharacterMessages.h -- the records of the character messages: creating characters on the
// server's order or the generating client's request, the party, a character's life events (death,
// level-up, experience, removal, time-out, dissolving, resurrection, cure) and its role-playing
// values (alignment, scary points, score, group, stats, variations, spell delays).
//
// Each record begins with its u32 message id; its other members are the message's fields in wire
// declaration order (booleans as bytes in the record, bits on the wire). A character is named by
// the network id the game server gave it, -1 for none.
#pragma once
#include <cstdint>

enum GameNetCharacterMessageId_t : int32_t {
  NET_MSG_CHARACTER_PARTY_REMOVE = 19,
  NET_MSG_CHARACTER_PARTY_ADD = 20,
  NET_MSG_SET_CHILD = 21,
  NET_MSG_CHARACTER_SELECTION = 22,
  NET_MSG_CHARACTER_CREATE = 25,
  NET_MSG_CHARACTER_CREATE_MAP = 26,
  NET_MSG_CHARACTER_CREATE_GAME = 27,
  NET_MSG_CHARACTER_ALIGNMENT = 28,
  NET_MSG_CHARACTER_RESURRECT = 29,
  NET_MSG_CHARACTER_SCARYPOINTS = 30,
  NET_MSG_CHARACTER_SCORE = 31,
  NET_MSG_CHARACTER_GROUP = 36,
  NET_MSG_TEAM_SCORE = 37,
  NET_MSG_GENERATOR_CREATE_MAP = 38,
  NET_MSG_CHARACTER_HIDECORPSE = 39,
  NET_MSG_CHARACTER_DIE = 40,
  NET_MSG_CHARACTER_LEVELUP = 41,
  NET_MSG_CHARACTER_EXP = 42,
  NET_MSG_CHARACTER_MAP_GOAWAY = 43,
  NET_MSG_CHARACTER_REMOVE = 44,
  NET_MSG_CHARACTER_TIMEOUT = 45,
  NET_MSG_CHARACTER_SETLIFETIME = 46,
  NET_MSG_CHARACTER_SETTRANSPARENCY = 47,
  NET_MSG_DISSOLVE = 48,
  NET_MSG_CHARACTER_CURE = 50,
  NET_MSG_CHARACTER_DIVIDE = 74,
  NET_MSG_CHARACTER_VARIATIONS = 112,
  NET_MSG_CHARACTER_DELAYS = 113,
  NET_MSG_STAT_INCREASE = 114,
  NET_MSG_AUTOASSIGN_STATS = 196,
};

// Selection flag bits of NET_MSG_CHARACTER_SELECTION.
enum NetMsgSelectionFlag_t : uint32_t {
  NET_SELECTION_SELECTED = 2,
  NET_SELECTION_ACTIVE = 4,
  NET_SELECTION_FOCUS = 8,
};

// NET_MSG_CHARACTER_PARTY_REMOVE, NET_MSG_CHARACTER_PARTY_ADD, NET_MSG_CHARACTER_HIDECORPSE,
// NET_MSG_CHARACTER_LEVELUP, NET_MSG_CHARACTER_MAP_GOAWAY, NET_MSG_CHARACTER_REMOVE,
// NET_MSG_CHARACTER_TIMEOUT and NET_MSG_DISSOLVE: a character alone.
struct NetMsgCharacter_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
};

// A character and one integer: NET_MSG_CHARACTER_ALIGNMENT (alignment), NET_MSG_CHARACTER_RESURRECT
// (the resurrector's id), NET_MSG_CHARACTER_SCORE, NET_MSG_CHARACTER_GROUP, NET_MSG_CHARACTER_DIE
// (the killer's id), NET_MSG_CHARACTER_EXP (experience), NET_MSG_CHARACTER_CURE (not used by the
// client) and NET_MSG_AUTOASSIGN_STATS (the stat strategy).
struct NetMsgCharacterValue_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iValue;
};

// A character and one float: NET_MSG_CHARACTER_SCARYPOINTS (the change) and
// NET_MSG_CHARACTER_SETLIFETIME (seconds).
struct NetMsgCharacterFloat_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  float m_fValue;
};

struct NetMsgSetChild_t {
  uint32_t m_uId;
  int32_t m_iChild;
  int32_t m_iParent;
  uint8_t m_bAttach;  // true: the child joins the parent; false: it leaves it
};

struct NetMsgCharacterSelection_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  uint32_t m_uFlags;  // NetMsgSelectionFlag_t
};

struct NetMsgCharacterCreate_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iParent;  // -1 none
  int32_t m_iGroup;   // -1 none
  int32_t m_iAlignment;
  int32_t m_iRecord;        // of the character table
  int32_t m_iUniqueName;    // an id of the unique-name table; -1 none
  float m_afSpawnPoint[3];  // the centre of the placement search and the point the character appears at
  float m_afFacing[3];
  float m_afPosition[3];  // used without a search
  int32_t m_iChildCount;
  uint8_t m_bPartyMember;
  uint8_t m_bDugIn;
  uint8_t m_bOwnedElsewhere;
  uint8_t m_bTransform;  // replaces the character of the same id
  uint8_t m_bReplicate;  // the new character is replicated back to the server
  uint8_t m_bSearch;     // placed by a search around the spawn point, facing a random direction
  float m_fSearchRadius;
  float m_fSetupValue;  // handed to the character factory
  uint8_t m_bSetupFlag;
  uint8_t m_bDead;  // shown at once in its dead pose, without a fade-in
  uint8_t m_bUnused;
  int32_t m_iSpellSlot;
  uint8_t m_bOnMinimap;
};

struct NetMsgCharacterCreateMap_t {
  uint32_t m_uId;
  int32_t m_iCharacter;  // the client's own numbering; the server numbers from the same seed
  int32_t m_iRecord;
  int32_t m_iAppearance;  // -1 none
  char m_szItems[256];    // items besides those of the character record
};

struct NetMsgCharacterCreateGame_t {
  uint32_t m_uId;
  int32_t m_iParent;  // the requesting character
  int32_t m_iRecord;
  int32_t m_iAppearance;  // -1 none
  float m_afPosition[3];
  int32_t m_iValue;  // not read by the server
  uint8_t m_bSelfTransform;
};

struct NetMsgTeamScore_t {
  uint32_t m_uId;
  int32_t m_iTeam;    // 0 or 1
  int32_t m_iEntry;   // the group index
  uint32_t m_uScore;  // added
};

constexpr int32_t kNetMsgGeneratorRecords = 5;

struct NetMsgGeneratorCreateMap_t {
  uint32_t m_uId;
  uint8_t m_bFirstFlag;
  int32_t m_iRecordCount;
  int32_t m_aiRecords[kNetMsgGeneratorRecords];
  char m_szStartEvent[256];
  char m_szStopEvent[256];
  char m_szThirdName[256];
  char m_szFourthName[256];
  char m_szFifthName[256];
  float m_afAreaMin[3];
  float m_afAreaMax[3];
  uint8_t m_bAreaFlag;
  int32_t m_aiSettings[5];
  float m_fSetting;
  float m_fGeneratorX;
  float m_fGeneratorY;
  float m_fSettingAfter;
  uint8_t m_bPeriodFlag;
  float m_fShortestPeriod;
  float m_fLongestPeriod;
  int32_t m_iRespawnCount;
  uint8_t m_bRespawnSet;
  uint8_t m_bUseZone;
  uint8_t m_bTimeSmoothing;
  float m_afTimeSmoothing[2];
};

struct NetMsgCharacterTransparency_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  float m_fOpacity;
  float m_fTime;  // 0: at once
};

struct NetMsgCharacterDivide_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  uint8_t m_bOwnedElsewhere;
};

struct NetMsgCharacterVariations_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iSlot;  // counted from the left-hand part
  int32_t m_iVariant;
  int32_t m_iExtra;
};

struct NetMsgCharacterDelays_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iPage;
  int32_t m_iIndex;
  float m_fFirst;
  float m_fSecond;
};

struct NetMsgStatIncrease_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  uint32_t m_uStat;  // 0..5
  float m_fAmount;
};

// Enters the descriptors of these messages; false when one is refused.
bool GameNetRegisterCharacterDescriptors();
