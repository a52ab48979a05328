// GameNetLobbyMessages.h -- the records of the messages between the client and the lobby (and,
// for saving and logging out, the game server): notes, the challenge, profiles, starting, running,
// joining, finding, loading and saving games, the game, player and chat lists, logging out.
//
// Each record begins with its u32 message id; its other members are the message's fields in wire
// declaration order. A save's thumbnail never travels as an address: the two integers after its
// presence flag hold the serial and the byte count of the sender's published thumbnail buffer,
// and a receiver reads that buffer only when both match.
#pragma once
#include <cstdint>

#include "core/Sha1.h"
#include "net/ModuleClientData.h"

enum GameNetLobbyMessageId_t : int32_t {
  NET_MSG_NOTIFY = 0,
  NET_MSG_GAME_RUN = 98,
  NET_MSG_GAME_JOIN = 99,
  NET_MSG_SERVER_CHALLENGE = 132,
  NET_MSG_PROFILE_REQUEST = 133,
  NET_MSG_PROFILE_DATA = 134,
  NET_MSG_PROFILE_SAVE_STATE = 135,
  NET_MSG_GAME_START = 143,
  NET_MSG_GAME_SAVE = 144,
  NET_MSG_GAME_LOAD = 145,
  NET_MSG_PROFILE_DELETE = 146,
  NET_MSG_PROFILE_RESTART = 147,
  NET_MSG_PROFILE_AUTOSAVE = 149,
  NET_MSG_PROFILE_AUTOLOAD = 150,
  NET_MSG_LOGOUT = 151,
  NET_MSG_GAMES_REQUEST = 152,
  NET_MSG_GAMES_DATA = 153,
  NET_MSG_GAME_SEARCH = 154,
  NET_MSG_GAME_FOUND = 155,
  NET_MSG_PLIST_REQUEST = 156,
  NET_MSG_PLIST_DATA = 157,
  NET_MSG_CHATS_REQUEST = 158,
  NET_MSG_CHATS_DATA = 159,
  NET_MSG_CHAT_CLIENT_REQUEST = 160,
  NET_MSG_CHAT_CLIENT_DATA = 161,
};

// The most party entries a profile lists.
constexpr int32_t kProfilePartyEntries = 10;
// A save's thumbnail: 170 by 128 pixels of four bytes.
constexpr int32_t kThumbnailWidth = 170;
constexpr int32_t kThumbnailHeight = 128;
constexpr int32_t kThumbnailSize = kThumbnailWidth * kThumbnailHeight * 4;

// The profile save states of NET_MSG_PROFILE_SAVE_STATE.
enum ProfileSaveState_t : int32_t {
  PROFILE_SAVE_DONE = 1,
  PROFILE_SAVE_FAILED = 2,
  PROFILE_SAVE_QUICK_OR_AUTO = 4,
};

struct NetMsgNotify_t {
  uint32_t m_uId;
  uint32_t m_uNote;  // 0..24
  char m_szDetail1[256];
  char m_szDetail2[256];
};

struct NetMsgGameRun_t {
  uint32_t m_uId;
  char m_szGameName[256];
  char m_szMapName[256];
  Sha1Digest_c m_Password;
  int32_t m_iDifficulty;
  int32_t m_iPlayerSetting;
  int32_t m_iLevelSetting;
  double m_dTimeLimit;  // seconds; -1 for none
  uint8_t m_bFlag;
};

struct NetMsgGameJoin_t {
  uint32_t m_uId;
  char m_szGameName[256];
  Sha1Digest_c m_Password;
};

// The messages without fields: NET_MSG_PROFILE_REQUEST, NET_MSG_LOGOUT, NET_MSG_CHATS_REQUEST.
struct NetMsgEmpty_t {
  uint32_t m_uId;
};

struct NetMsgProfileData_t {
  uint32_t m_uId;
  char m_szName[256];  // the file name without extension
  char m_szTime[256];  // the file's time as 14 digits
  int32_t m_iValue1;
  int32_t m_iValue2;
  int32_t m_iEntryCount;
  int32_t m_aiEntries[kProfilePartyEntries];
  int32_t m_iFlagCount;  // the entry count again
  uint8_t m_abFlags[kProfilePartyEntries];
};

struct NetMsgProfileSaveState_t {
  uint32_t m_uId;
  int32_t m_iState;  // ProfileSaveState_t bits
};

// NET_MSG_SERVER_CHALLENGE, NET_MSG_GAME_START, NET_MSG_PROFILE_DELETE, NET_MSG_GAMES_REQUEST,
// NET_MSG_GAME_FOUND, NET_MSG_PLIST_REQUEST, NET_MSG_CHATS_DATA, NET_MSG_CHAT_CLIENT_REQUEST and
// NET_MSG_CHAT_CLIENT_DATA: one text.
struct NetMsgText_t {
  uint32_t m_uId;
  char m_szText[256];
};

struct NetMsgGameSave_t {
  uint32_t m_uId;
  char m_szSaveName[256];
  uint32_t m_uValue;  // 0 from the client
  uint8_t m_bLogout;  // log out after saving; false from the client
  uint8_t m_bThumbnail;
  int32_t m_iThumbnailSerial;  // 0 when absent
  int32_t m_iThumbnailSize;    // kThumbnailSize, or 0 when absent
};

struct NetMsgGameLoad_t {
  uint32_t m_uId;
  char m_szSaveName[256];
  uint32_t m_uCrc;
};

struct NetMsgProfileRestart_t {
  uint32_t m_uId;
  char m_szProfile[256];
  int32_t m_iLevel;
  char m_szMapName[256];
};

struct NetMsgProfileAutosave_t {
  uint32_t m_uId;
  float m_afPosition[3];
  uint8_t m_bPlaceParty;  // false from the client
  uint8_t m_bThumbnail;
  uint8_t m_bQuickSave;
  int32_t m_iThumbnailSerial;
  int32_t m_iThumbnailSize;
};

struct NetMsgProfileAutoload_t {
  uint32_t m_uId;
  uint32_t m_uCrc;
};

struct NetMsgGamesData_t {
  uint32_t m_uId;
  GameNetGameEntry_t m_Entry;
};

struct NetMsgGameSearch_t {
  uint32_t m_uId;
  char m_szMapName[256];  // empty: any
  int32_t m_iDifficulty;
  double m_dTime;
  uint8_t m_bFlag;
};

struct NetMsgPlistData_t {
  uint32_t m_uId;
  GameNetPlayerEntry_t m_Entry;
};

// Enters the descriptors of these messages; false when one is refused.
bool GameNetRegisterLobbyDescriptors();
